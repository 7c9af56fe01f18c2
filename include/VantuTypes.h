// Basic types of the exported interface: identifiers, result codes, object types.
//
// Every type here has a fixed width because callers outside this library link against it:
// identifiers are 64-bit, result codes signed 32-bit, 16-bit text is char16_t (never wchar_t,
// which is 4 bytes on this platform).
#pragma once

#include <cstddef>
#include <cstdint>

#define VANTU_API __attribute__((visibility("default")))

// One 16-bit text unit; strings are zero-terminated arrays of it.
typedef char16_t VWCHAR;

// Object identifier: slot in bits 0-15, page number in bits 16-31, local id in bits 32-63.
typedef uint64_t _LS_OBJID;

// Result code: negative is an error, 0 success, positive a warning.
typedef int32_t RECERR;

// Handle of a cursor that a caller created on a list of an object; opaque and pointer-sized. The
// library checks every handle it is given against the cursors it handed out.
typedef void* L_ITERATOR;

typedef uint32_t _LE_LOGINDENT;
typedef uint32_t _LE_ERRORLEVEL;

struct _LS_TIME {
    uint32_t hour;
    uint32_t minute;
    uint32_t second;
};
static_assert(sizeof(_LS_TIME) == 12);

// Composition and decomposition of identifiers.
inline constexpr uint16_t VantuIdSlot(_LS_OBJID id) { return static_cast<uint16_t>(id & 0xFFFFu); }
inline constexpr uint16_t VantuIdPage(_LS_OBJID id) { return static_cast<uint16_t>((id >> 16) & 0xFFFFu); }
inline constexpr uint32_t VantuIdLocal(_LS_OBJID id) { return static_cast<uint32_t>(id >> 32); }
inline constexpr _LS_OBJID VantuMakeId(uint16_t slot, uint16_t page, uint32_t local) {
    return static_cast<_LS_OBJID>(slot) | (static_cast<_LS_OBJID>(page) << 16) | (static_cast<_LS_OBJID>(local) << 32);
}

// Page numbers with a fixed meaning inside a storage.
#define L_PAGE_VIRTUAL ((uint16_t)0xFFFE)
#define L_PAGE_OUTPUTDOC ((uint16_t)0xFFFF)

// Local ids that stand for a tab and a new line; they name no object.
#define L_LOCALID_TAB ((uint32_t)0xFFFFFFFFu)
#define L_LOCALID_NEWLINE ((uint32_t)0xFFFFFFFEu)

// The version new files are written with.
#define L_VANTU_VERSION ((uint32_t)0x2005)

// ---- result codes --------------------------------------------------------------------------
#define L_OK ((RECERR)0)
#define L_ERROR_YETINIT ((RECERR)0x0004C404)
#define L_WARNINGS ((RECERR)0x0004DA01)
#define L_WARNING_NOTFOUND ((RECERR)0x0004DA02)
#define L_WARNING_NOTOPENED ((RECERR)0x0004DA03)
#define L_WARNING_MISSING ((RECERR)0x0004DA04)
#define L_WARNING_SUBSTITUTED ((RECERR)0x0004DA05)
#define L_ERRORS ((RECERR)0x8004DA06)
#define L_ERROR_NOID ((RECERR)0x8004DA07)
#define L_ERROR_OBJID ((RECERR)0x8004DA08)
#define L_ERROR_OBJTYPE ((RECERR)0x8004DA09)
#define L_ERROR_FILE ((RECERR)0x8004DA0A)
#define L_ERROR_FILE_OPEN ((RECERR)0x8004DA0B)
#define L_ERROR_FILE_CLOSE ((RECERR)0x8004DA0C)
#define L_ERROR_FILE_SEEK ((RECERR)0x8004DA0D)
#define L_ERROR_FILE_READ ((RECERR)0x8004DA0E)
#define L_ERROR_FILE_WRITE ((RECERR)0x8004DA0F)
#define L_ERROR_FILE_FORMAT ((RECERR)0x8004DA10)
#define L_ERROR_PARAMETER ((RECERR)0x8004DA11)
#define L_ERROR_RANGE ((RECERR)0x8004DA12)
#define L_ERROR_CALL ((RECERR)0x8004DA13)
#define L_ERROR_CONVERTER ((RECERR)0x8004DA14)
#define L_ERROR_BADVERSION ((RECERR)0x8004DA15)
#define L_ERROR_IMAGE ((RECERR)0x8004DA16)
#define L_ERROR_QVF ((RECERR)0x8004DA17)
#define L_ERROR_READONLY ((RECERR)0x8004DA18)
#define L_ERROR_OUTPUT_MODE ((RECERR)0x8004DA19)
#define L_ERROR_APPSET ((RECERR)0x8004DA1A)
#define L_ERROR_PRERENDERING ((RECERR)0x8004DA1B)
#define L_ERROR_NOACCESS ((RECERR)0x8004DA1C)
#define L_ERROR_NOTIMPLEMENTED ((RECERR)0x8004DA1D)
#define L_ERROR_TARNWELL ((RECERR)0x8004DA1E)
#define L_ERROR_ABORTED ((RECERR)0x8004DA1F)
#define L_ERROR_CONV_NODOCUMENT ((RECERR)0x8004DA20)
#define L_ERROR_CONV_VANTU ((RECERR)0x8004DA21)
#define L_ERROR_TOO_MANY_SHEETS ((RECERR)0x8004DA22)
#define L_CANCELED ((RECERR)0x8004C405)
#define L_ERROR_MUSTINIT ((RECERR)0x8004C40B)
#define L_FATALERRORS ((RECERR)0x8004DB01)
#define L_FERROR_MEMORY ((RECERR)0x8004DB02)
#define L_FERROR_INTERNAL ((RECERR)0x8004DB03)
#define L_FERROR_FILEFORMAT ((RECERR)0x8004DB04)
#define L_FERROR_INDEX ((RECERR)0x8004DB05)
#define L_FERROR_ZORVEX ((RECERR)0x8004DB06)
#define L_FERROR_NOSET ((RECERR)0x8004DB07)
#define L_FERROR_MISSING ((RECERR)0x8004DB09)

// ---- object types --------------------------------------------------------------------------
typedef enum {
    OBJTYP_NOOBJ = 0,
    OBJTYP_PAGEHDR = 1,
    OBJTYP_STORAGEHDR = 2,
    OBJTYP_USERDEFINED = 3,
    OBJTYP_PPHYSICALPAGE = 4,
    OBJTYP_PZONE = 5,
    OBJTYP_PIMAGE = 6,
    OBJTYP_PTABLE = 7,
    OBJTYP_PCELL = 8,
    OBJTYP_PRULELINE = 9,
    OBJTYP_PWORDINFO = 10,
    OBJTYP_PFONT = 11,
    OBJTYP_PFRAME = 12,
    OBJTYP_LAREA = 13,
    OBJTYP_LARTICLE = 14,
    OBJTYP_LCELL = 15,
    OBJTYP_LCHARSTYLE = 16,
    OBJTYP_LCOLLECTION = 17,
    OBJTYP_LCOLUMN = 18,
    OBJTYP_LCROSSREF = 19,
    OBJTYP_LFIELDCODE = 20,
    OBJTYP_LFONT = 21,
    OBJTYP_LFRAMED = 22,
    OBJTYP_LGROUP = 23,
    OBJTYP_LLOGICALPAGE = 24,
    OBJTYP_LMULTICOLUMN = 25,
    OBJTYP_LPARA = 26,
    OBJTYP_LPARASTYLE = 27,
    OBJTYP_LPICTURE = 28,
    OBJTYP_LRULELINE = 29,
    OBJTYP_LTABLE = 30,
    OBJTYP_LTEXTLINE = 31,
    OBJTYP_DCHARSTYLE = 32,
    OBJTYP_DCOLLECTION = 33,
    OBJTYP_DFONT = 34,
    OBJTYP_DGROUPATTR = 35,
    OBJTYP_DHDRFOOTER = 36,
    OBJTYP_DLOGICALDOCUMENT = 37,
    OBJTYP_DPARAATTR = 38,
    OBJTYP_DPARASTYLE = 39,
    OBJTYP_OBOX = 40,
    OBJTYP_OCELL = 41,
    OBJTYP_OHDRFOOTER = 42,
    OBJTYP_OUTPUTDOCUMENT = 43,
    OBJTYP_OPARA = 44,
    OBJTYP_OPIC = 45,
    // 46: the output rule line; it has no name of its own.
    OBJTYP_OSECTION = 47,
    OBJTYP_OTABLE = 48,
    OBJTYP_LETTERARRAY = 49,
    OBJTYP_RANGELIST = 50,
    OBJTYP_OFFSETLIST = 51,
    OBJTYP_WORDINFOLIST = 52,
    OBJTYP_TEXTRANGES = 53,
    OBJTYP_CONST_TAB = 54,
    OBJTYP_CONST_NEWLINE = 55,
    OBJTYP_LFORMGROUP = 56,
    OBJTYP_LCHECKBOX = 57,
    OBJTYP_LCIRCLETEXT = 58,
    OBJTYP_LINPUTLINE = 59,
    OBJTYP_LFILLGRAPHICS = 60,
    L_OBJTYPE_FORCE32 = 0x7FFFFFFF
} L_OBJTYPE;
static_assert(sizeof(L_OBJTYPE) == 4);

// The output rule line's type value.
#define L_OBJTYPE_ORULELINE ((L_OBJTYPE)46)
