// Default records, bullet texts, zone-kind and text-direction converters, and the tab-order router.
//
// Every function here is free: none takes the library's lock or writes a trace, and all but the
// bullet functions and the tab-order router work without an initialised library.
//
// Two families of defaults:
// - L_GetDefault*Format and the other L_GetDef* functions that return nothing give the values the
//   library's own new objects start from: no field marked as set, the reserved colours that mean
//   "no explicit colour", indents of 720.
// - L_GetDefCharFormat, L_GetDefParaFormat and L_GetDefFontAttr give callers a complete format:
//   every field marked as set, explicit black on white, zero indents, left-to-right text.
// Each writes the whole record. A null record pointer writes nothing (L_ERROR_PARAMETER where the
// function returns a code).
//
// The bullet functions hand out a copy in the calling thread's result buffer, valid until that
// thread's next call of a function that hands back text or letters.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

// The recognition engine's zone kinds: 0 text, 1 table, 2 graphics, 3 automatic, 4 ignored,
// 5 form, 6 to 8 further text kinds. Any other value is accepted and read as graphics.
enum ZONETYPE : uint32_t {};
static_assert(sizeof(ZONETYPE) == 4);

// The recognition engine's image rotation; 1 to 4 are the four orientations.
enum IMG_ROTATE : uint32_t {};
static_assert(sizeof(IMG_ROTATE) == 4);

extern "C" {

// ---- defaults of the library's own objects ----------------------------------------------------------
// The character format a new object starts from: no field marked as set, the reserved colours.
VANTU_API void L_GetDefaultCharFormat(_LS_CHARATTR* format);
// No tabs: the array pointer is null and the count 0.
VANTU_API void L_GetDefaultParaFormat(_LS_PARATTR* format);
VANTU_API void L_GetDefMargin(_LS_MARGIN* margin);
VANTU_API void L_GetDefLineAttr(_LS_LINEATTR* line);
// 8.5 by 11 inches.
VANTU_API void L_GetDefPageSize(_LS_PAGESIZE* size);
// A space with every other field 0.
VANTU_API void L_GetDefLetter(_LS_LETTER* letter);
VANTU_API void L_GetDefPFont(_LS_PFONT* font);
// value1 -1: no line numbering.
VANTU_API void L_GetDefLineNumberingAttr(_LS_LINENUMBERINGATTR* attr);
VANTU_API void L_GetDefOLineNumberingAttr(_LS_OLINENUMBERINGATTR* attr);

// ---- defaults for callers -------------------------------------------------------------------------
// A complete character format: every field marked as set, explicit black on white.
VANTU_API RECERR L_GetDefCharFormat(_LS_CHARATTR* format);
// No tabs; the drop cap is all zero.
VANTU_API RECERR L_GetDefParaFormat(_LS_PARATTR* format);
// The name points at a constant text of the library ("Times New Roman"); never free or change it.
VANTU_API RECERR L_GetDefFontAttr(_LS_FONTATTR* font);

} // extern "C"

// The functions below carry C++ names (their argument types are part of the symbol).

// The bullet or number text of a paragraph: prefix, the bullet character or the numbers of levels
// 0 to `level` joined by the separator, then suffix (prefix, suffix and separator up to their
// first 0 unit, at most 3 units each). The number of the last level is the record's number when
// that is above 0; every other number comes from `numbers`, which must then hold level + 1
// entries (null is L_ERROR_PARAMETER when one is needed). Roman numbers take 1 to 3999, letters 1
// to 26; anything else is L_ERROR_PARAMETER. A bullet type above 8 is L_ERROR_PARAMETER.
// Needs an initialised library (L_ERROR_MUSTINIT). On failure *text is not written.
VANTU_API RECERR L_Bullets2Str(const _LS_BULLETS* bullets, const VWCHAR** text, const int* numbers);

// The same text laid out as letters across the record's origRect, each letter at least two units
// wide, followed by a tab or space letter when the bullet space asks for one. An empty text, a
// rectangle too narrow, a layout outside 32-bit coordinates or a bullet space above 2 is
// L_ERROR_PARAMETER. On failure *letters is null and *count 0.
VANTU_API RECERR L_Bullets2Letters(const _LS_BULLETS* bullets, _LS_LETTER** letters, int* count,
                                   const int* numbers);

// An engine zone kind (with the pre-document flag) as a zone type. Always L_OK for valid pointers.
VANTU_API RECERR L_ConvertOCRZoneType2VantuZoneType(ZONETYPE kind, int predoc, _LE_ZONETYPE* type);

// A zone type as an engine zone kind: *predoc is set to 0 or 1; *kind is left unchanged for the
// frame type, the form type and any value above it. Always L_OK for valid pointers.
VANTU_API RECERR L_ConvertVantuZoneType2OcrZoneType(_LE_ZONETYPE type, int* predoc, ZONETYPE* kind);

// The five layout flags of a text direction (1 to 6) under an image rotation (1 to 4); any other
// direction or rotation leaves the flags untouched. Always L_OK.
VANTU_API RECERR L_GetTextDirectionAttribute(_LE_TEXTDIRECTION direction, IMG_ROTATE rotation, bool& f1,
                                             bool& f2, bool& f3, bool& f4, bool& f5);

// Set the tab-order neighbour of a logical table or form object through its family's setter, with
// that setter's result. Any other object type, the null identifier, an identifier without an
// object and an uninitialised library give L_ERROR_OBJTYPE.
VANTU_API RECERR L_LSetPrevTab(_LS_OBJID object, _LS_OBJID neighbour);
VANTU_API RECERR L_LSetNextTab(_LS_OBJID object, _LS_OBJID neighbour);
