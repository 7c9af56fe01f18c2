// The name tables. All of them are constant data; the only state is the per-thread buffer that
// holds the formatted text for a language without a name. They live in the core, whose own dumps
// name the values of its headers, and every layer above uses them.
#define VANTU_UNIT "VantuNames"

#include "VantuNames.h"

#include <cstdio>

#include "tesmo/tesmo.h"

namespace {

// One array serves both as the default answer of a failed lookup and as the filler for holes
// inside the tables, so a hole and a value past the end give the same pointer and the same text.
// It has to stay declared ahead of the tables that name it.
constexpr const char kUnknownType[] = "Unknown Type";
// The shorter fallback, passed to Dense by L_GetStyleStateName alone; the other lookups answer
// kUnknownType.
constexpr const char kUnknown[] = "Unknown";

// Looks a value up in a table that holds the names of `first`, `first`+1, ... in order. The
// subtraction wraps for values below `first`, so they fall out of range like every value past the
// end, negative ones included.
template <size_t N>
const char* Dense(const char* const (&names)[N], uint32_t value, uint32_t first = 0,
                  const char* unknown = kUnknownType) {
    // With `first` = 1, value 4 gives index 3, the fourth name, while value 0 wraps to 0xFFFFFFFF
    // and fails the test below. The unsigned type is what lets one comparison cover both ends of
    // the range; a signed index would need a second test against zero.
    const uint32_t index = value - first;
    // N comes from the array itself, so appending a name extends the range without another edit.
    // Inserting or removing one in the middle shifts the names of all later values, and nothing
    // here notices; keep a hole open with kUnknownType instead.
    return index < N ? names[index] : unknown;
}

// A value with its name, for sets whose numbers lie too far apart to index an array. The name
// points to a string literal, so entries own nothing and tables of them can be constexpr.
struct NamedValue {
    uint32_t value;
    const char* name;
};

// Compares the value with the entries one by one from the top, so the order of a table matters
// only if a value occurs twice, where the first entry would win. The cost grows with the table,
// which is acceptable for tables of at most a few dozen entries.
template <size_t N> const char* Sparse(const NamedValue (&names)[N], uint32_t value) {
    for (const NamedValue& entry : names)
        if (entry.value == value) return entry.name;
    // Reached when no entry equals the value exactly. Nothing is matched by mask or by nearest
    // number, so a gap between two listed values ends here too.
    return kUnknownType;
}

// clang-format off
constexpr const char* const kLineStyleNames[] = {
    "L_LS_INSIDE_CELL",
    "L_LS_NOSET",
    "L_LS_NO",
    "L_LS_SIMPLE",
    "L_LS_DOUBLE",
    "L_LS_DASH",
    "L_LS_DOTTED",
};
// Positions 1 and 2 combine to 3 as bits do: bold (1) with italic (2) is L_FS_BOLDITALIC (3). Keep
// that order if callers build the value from the two.
constexpr const char* const kFontStyleNames[] = {
    "L_FS_NONE",
    "L_FS_BOLD",
    "L_FS_ITALIC",
    "L_FS_BOLDITALIC",
};
constexpr const char* const kUnderlineNames[] = {
    "L_UL_NONE",
    "L_UL_SINGLE",
    "L_UL_DOUBLE",
};
constexpr const char* const kStrikethroughNames[] = {
    "L_ST_NONE",
    "L_ST_SINGLE",
};
// This table starts at value 1, not 0: L_GetSuperScriptName passes `first` = 1, so 1 is L_SU_NONE,
// 4 is L_SU_DROPCAP, and 0 has no name. Adding an entry in front for zero would require changing
// that call as well.
constexpr const char* const kSuperScriptNames[] = {
    "L_SU_NONE",
    "L_SU_SUBSCRIPT",
    "L_SU_SUPERSCRIPT",
    "L_SU_DROPCAP",
};
constexpr const char* const kTextDirectionNames[] = {
    "L_TD_DEFAULT",
    "L_TD_LEFT2RIGHT",
    "L_TD_RIGHT2LEFT",
    "L_TD_TOP2DOWN_ROWS_RIGHT",
    "L_TD_TOP2DOWN_ROWS_LEFT",
    "L_TD_TOP2DOWN_CHROT_CW_ROWS_LEFT",
    "L_TD_DOWN2TOP_CHROT_CCW_ROWS_RIGHT",
};
// The two lock states are not neighbours of the states they resemble: 3 is L_FLOW_LOCK and 4 is
// L_FLOW_NONELOCK, so the lock cannot be read as a bit added to the first three values.
constexpr const char* const kFlowTypeNames[] = {
    "L_FLOW_NONE",
    "L_FLOW_FLOW",
    "L_FLOW_FIXED",
    "L_FLOW_LOCK",
    "L_FLOW_NONELOCK",
};
// Zero means that no alignment was set, which is a different answer from left alignment, value 1.
constexpr const char* const kAlignmentNames[] = {
    "L_ALIGN_NOSET",
    "L_ALIGN_LEFT",
    "L_ALIGN_CENTERED",
    "L_ALIGN_RIGHT",
    "L_ALIGN_JUSTIFIED",
    "L_ALIGN_DECIMAL",
};
constexpr const char* const kLineSpacingTypeNames[] = {
    "L_LST_SINGLE",
    "L_LST_DOUBLE",
    "L_LST_ONEANDHALF",
    "L_LST_ATLEAST",
    "L_LST_EXACTLY",
    "L_LST_MULTIPLE",
};
constexpr const char* const kBulletsTypeNames[] = {
    "L_BULT_NONE",
    "L_BULT_BULLET",
    "L_BULT_NUMBER",
    "L_BULT_SMALLROMAN",
    "L_BULT_CAPROMAN",
    "L_BULT_SMALLLETTER",
    "L_BULT_CAPLETTER",
    "L_BULT_KATAKANA",
    "L_BULT_ASIANNUMBER",
};
constexpr const char* const kBulletsSpaceNames[] = {
    "L_BULS_NONE",
    "L_BULS_TAB",
    "L_BULS_SPACE",
};
// The values are positions in this list, not character codes: 5 is L_BULC_CHECK_MARK, and the code
// point of a bullet character would fall out of range.
constexpr const char* const kBulletsChrNames[] = {
    "L_BULC_BULLET",
    "L_BULC_WHITE_BULLET",
    "L_BULC_BLACK_SMALL_SQUARE",
    "L_BULC_LOWER_RIGHT_SHADOWED_WHITE_SQUARE",
    "L_BULC_TRIANGULAR_BULLET",
    "L_BULC_CHECK_MARK",
    "L_BULC_ASTERISK_OPERATOR",
    "L_BULC_MINUS_SIGN",
    "L_BULC_BLACK_DIAMOND_SUIT",
};
constexpr const char* const kBulletsFormatNames[] = {
    "L_BULF_NONE",
    "L_BULF_ENDPARENTHESES",
    "L_BULF_BEGINENDPARENTHESES",
    "L_BULF_DOT",
};
constexpr const char* const kStartParNames[] = {
    "L_SP_NEWPAGE",
    "L_SP_NEWCOLUMN",
    "L_SP_CONTINUE",
};
constexpr const char* const kLeadingCharNames[] = {
    "L_LEADER_NOT",
    "L_LEADER_DOTTED",
    "L_LEADER_HYPHENATED",
    "L_LEADER_SINGLE_LINE",
    "L_LEADER_HEAVY_LINE",
};
constexpr const char* const kDropCapTypeNames[] = {
    "L_DROP_NONE",
    "L_DROP_DROPPED",
    "L_DROP_INMARGIN",
};
constexpr const char* const kRelativeNames[] = {
    "L_RELTO_MARGIN",
    "L_RELTO_PAGE",
    "L_RELTO_PARAGRAPH",
};
// Families are numbered 0 to 5 here. The Windows FF_ constants keep the family in the upper four
// bits (FF_SWISS is 0x20), so such a value must be shifted down by four before the lookup; 0x20
// itself is out of range, 2 is L_FF_SWISS.
constexpr const char* const kFontFamilyNames[] = {
    "L_FF_DONTCARE",
    "L_FF_ROMAN",
    "L_FF_SWISS",
    "L_FF_MODERN",
    "L_FF_SCRIPT",
    "L_FF_DECORATIVE",
};
// The names share the prefix L_FP_ with kFontPropertyNames, but the numbering is separate: 1 is
// L_FP_FIXED here and L_FP_SERIF there. A value sent to the wrong getter therefore yields a
// plausible but wrong name.
constexpr const char* const kFontPitchNames[] = {
    "L_FP_DEFAULT",
    "L_FP_FIXED",
    "L_FP_VARIABLE",
};
// The corners are bits; the values between them name no corner.
constexpr const char* const kRectCornerNames[] = {
    "L_RC_NONE",                // 0
    "L_RC_TOPLEFT",             // 1
    "L_RC_TOPRIGHT",            // 2
    kUnknownType,               // 3
    "L_RC_BOTTOMLEFT",          // 4
    kUnknownType,               // 5
    kUnknownType,               // 6
    kUnknownType,               // 7
    "L_RC_BOTTOMRIGHT",         // 8
};
// The numbers in the names are not the values. L_P_5 stands at 8, L_P_50 at 14 and L_P_90 at 19,
// so looking up 50 runs past the last entry, 21, and finds no name, while looking up 10 gives
// L_P_20.
constexpr const char* const kPatternTypeNames[] = {
    "L_P_UNKNOWN",
    "L_P_NONE",
    "L_P_VERTICAL",
    "L_P_HORIZONTAL",
    "L_P_FDIAGONAL",
    "L_P_BDIAGONAL",
    "L_P_CROSS",
    "L_P_DIAGCROSS",
    "L_P_5",
    "L_P_10",
    "L_P_20",
    "L_P_25",
    "L_P_30",
    "L_P_40",
    "L_P_50",
    "L_P_60",
    "L_P_70",
    "L_P_75",
    "L_P_80",
    "L_P_90",
    "L_P_GRADHORIZONTAL",
    "L_P_GRADVERTICAL",
};
// The plain kinds and their PREDOC counterparts lie eight apart: text 0 and 8, table 1 and 9,
// graphics 2 and 10. An entry inserted among the first eight would break that distance as well as
// the names after it.
constexpr const char* const kZoneTypeNames[] = {
    "L_ZONE_TEXT",
    "L_ZONE_TABLE",
    "L_ZONE_GRAPHICS",
    "L_ZONE_MULTICOL",
    "L_ZONE_REVERSETEXT",
    "L_ZONE_IGNORE",
    "L_ZONE_AUTO",
    "L_ZONE_FRAME",
    "L_ZONE_PREDOC_TEXT",
    "L_ZONE_PREDOC_TABLE",
    "L_ZONE_PREDOC_GRAPHICS",
    "L_ZONE_FORM",
};
constexpr const char* const kZoneOriginNames[] = {
    "L_ZO_AUTODETECT",
    "L_ZO_MANUAL",
};
// There is no entry for "not set": a zeroed field reads as L_D_VERTICAL.
constexpr const char* const kDirectionNames[] = {
    "L_D_VERTICAL",
    "L_D_HORIZONTAL",
};
// The order differs from that of the zone types: 1 is a picture here but a table in
// kZoneTypeNames, and 2 is a table here but graphics there. The two sets of values cannot be
// exchanged.
constexpr const char* const kAreaTypeNames[] = {
    "L_AREA_TEXT",
    "L_AREA_PIC",
    "L_AREA_TABLE",
};
// Only 0 has a name, and that name, L_CT_UNKNOWN, is distinct from the "Unknown Type" text that 1
// and higher values get.
constexpr const char* const kColletionTypeNames[] = {
    "L_CT_UNKNOWN",
};
constexpr const char* const kFieldCodeTypeNames[] = {
    "L_FC_NONE",
    "L_FC_PAGENUMBER",
    "L_FC_REFERENCED",
};
constexpr const char* const kPicTypeNames[] = {
    "L_PIC_COLOR",
    "L_PIC_GRAY",
    "L_PIC_HALFTONE",
    "L_PIC_LINEART",
    "L_PIC_LOGO",
};
// Headers and footers occur in three pairs with values of their own: 5 and 6 plain, 15 and 16 for
// the document, 18 and 19 for the page. Code that handles one pair does not cover the others.
constexpr const char* const kGroupTypeNames[] = {
    "L_GT_UNKNOWN",
    "L_GT_TITLE",
    "L_GT_SUBTITLE",
    "L_GT_HEADING",
    "L_GT_BODY",
    "L_GT_HEADER",
    "L_GT_FOOTER",
    "L_GT_CAPTION",
    "L_GT_OUTLINE",
    "L_GT_TABLEOFCONTENTS",
    "L_GT_QUOTATION",
    "L_GT_PICTUREWCAP",
    "L_GT_TABLEWCAP",
    "L_GT_TABLE",
    "L_GT_PICTURE",
    "L_GT_DOC_HEADER",
    "L_GT_DOC_FOOTER",
    "L_GT_AREA",
    "L_GT_PG_HEADER",
    "L_GT_PG_FOOTER",
};
constexpr const char* const kCellTypeNames[] = {
    "L_CELLTYP_TEXT",
    "L_CELLTYP_DATE",
    "L_CELLTYP_TIME",
    "L_CELLTYP_NUMBER",
    "L_CELLTYP_CURRENCY",
};
// The last entry, 3, is L_SS_DEFAULT; zero is L_SS_MANUALLYCREATED, so a zeroed field does not
// read as the default state.
constexpr const char* const kStyleStateNames[] = {
    "L_SS_MANUALLYCREATED",
    "L_SS_FORMATTERCREATED",
    "L_SS_FORMATTERCREATED_HEADING",
    "L_SS_DEFAULT",
};
constexpr const char* const kHdrFooterTypeNames[] = {
    "L_HDRFOO_HEADER",
    "L_HDRFOO_FOOTER",
};
// Starts at value 1, and the names follow three bits: first page 1, odd pages 2, even pages 4.
// Thus 5 (4 + 1) is L_WHERE_EVEN_AND_FIRSTPAGE and 7 is L_WHERE_EVERYWHERE. Zero, with no bit set,
// names no place and is out of range because the getter passes `first` = 1.
constexpr const char* const kWhereVisibleTypeNames[] = {
    "L_WHERE_FIRSTPAGE",
    "L_WHERE_ODDPAGE",
    "L_WHERE_ODD_AND_FIRSTPAGE",
    "L_WHERE_EVENPAGE",
    "L_WHERE_EVEN_AND_FIRSTPAGE",
    "L_WHERE_ODD_AND_EVENPAGE",
    "L_WHERE_EVERYWHERE",
};
constexpr const char* const kRenderTableTypeNames[] = {
    "L_RT_TABBED",
    "L_RT_TABLE",
};
// The four square modes, 3 to 6, and the four tight modes, 7 to 10, list their sides in the same
// order, so a tight mode is its square counterpart plus 4. The square filler stands apart at 12,
// after L_WRAP_IRREGULAR.
constexpr const char* const kWrappingModeNames[] = {
    "L_WRAP_NONE",
    "L_WRAP_THROUGH",
    "L_WRAP_TOPANDBOTTOM",
    "L_WRAP_SQUARE_BOTHSIDE",
    "L_WRAP_SQUARE_LEFT",
    "L_WRAP_SQUARE_RIGHT",
    "L_WRAP_SQUARE_LARGESTSIDE",
    "L_WRAP_TIGHT_BOTHSIDE",
    "L_WRAP_TIGHT_LEFT",
    "L_WRAP_TIGHT_RIGHT",
    "L_WRAP_TIGHT_LARGESTSIDE",
    "L_WRAP_IRREGULAR",
    "L_WRAP_SQUARE_BOTHSIDE_FILLER",
};
// The first three values agree in meaning with kStartParNames (page, column, continue), but the
// sets are separate: 3 is L_SSTART_EVEN_PAGE here and has no name there.
constexpr const char* const kSectionStartNames[] = {
    "L_SSTART_NEW_PAGE",
    "L_SSTART_NEW_COLUMN",
    "L_SSTART_CONTINUOUS",
    "L_SSTART_EVEN_PAGE",
    "L_SSTART_ODD_PAGE",
    "L_SSTART_NEW_FILE",
    "L_SSTART_CONTINUOUS_FILLER",
};
constexpr const char* const kVertAlignmentNames[] = {
    "L_VALIGN_TOP",
    "L_VALIGN_MIDDLE",
    "L_VALIGN_BOTTOM",
};
constexpr const char* const kTableTypeNames[] = {
    "L_TT_NO",
    "L_TT_TABLE",
    "L_TT_TABLEINDEX",
    "L_TT_TABLEOFCONTENTS",
    "L_TT_TABLEOFFIGURE",
};
constexpr const char* const kFrameTypeNames[] = {
    "L_FT_FRAME",
    "L_FT_ZONE",
    "L_FT_PREDOC_FRAME",
    "L_FT_FORMZONE",
};
// The value counts quarter turns, not degrees: 3 is L_RO_270, while 90 is out of range.
constexpr const char* const kRotationNames[] = {
    "L_RO_0",
    "L_RO_90",
    "L_RO_180",
    "L_RO_270",
};
constexpr const char* const kFormTypeNames[] = {
    "L_FOT_NONE",
    "L_FOT_COMB",
    "L_FOT_MULTILINE",
};
constexpr const char* const kLangGroupNames[] = {
    "LG_EURO",
    "LG_ASIAN",
    "LG_ARABIC",
};

// Indexed by L_OBJTYPE. The output rule line (46) has no name of its own.
constexpr const char* const kObjTypeNames[] = {
    "OBJTYP_NOOBJ",             // 0
    "OBJTYP_PAGEHDR",           // 1
    "OBJTYP_STORAGEHDR",        // 2
    "OBJTYP_USERDEFINED",       // 3
    "OBJTYP_PPHYSICALPAGE",     // 4
    "OBJTYP_PZONE",             // 5
    "OBJTYP_PIMAGE",            // 6
    "OBJTYP_PTABLE",            // 7
    "OBJTYP_PCELL",             // 8
    "OBJTYP_PRULELINE",         // 9
    "OBJTYP_PWORDINFO",         // 10
    "OBJTYP_PFONT",             // 11
    "OBJTYP_PFRAME",            // 12
    "OBJTYP_LAREA",             // 13
    "OBJTYP_LARTICLE",          // 14
    "OBJTYP_LCELL",             // 15
    "OBJTYP_LCHARSTYLE",        // 16
    "OBJTYP_LCOLLECTION",       // 17
    "OBJTYP_LCOLUMN",           // 18
    "OBJTYP_LCROSSREF",         // 19
    "OBJTYP_LFIELDCODE",        // 20
    "OBJTYP_LFONT",             // 21
    "OBJTYP_LFRAMED",           // 22
    "OBJTYP_LGROUP",            // 23
    "OBJTYP_LLOGICALPAGE",      // 24
    "OBJTYP_LMULTICOLUMN",      // 25
    "OBJTYP_LPARA",             // 26
    "OBJTYP_LPARASTYLE",        // 27
    "OBJTYP_LPICTURE",          // 28
    "OBJTYP_LRULELINE",         // 29
    "OBJTYP_LTABLE",            // 30
    "OBJTYP_LTEXTLINE",         // 31
    "OBJTYP_DCHARSTYLE",        // 32
    "OBJTYP_DCOLLECTION",       // 33
    "OBJTYP_DFONT",             // 34
    "OBJTYP_DGROUPATTR",        // 35
    "OBJTYP_DHDRFOOTER",        // 36
    "OBJTYP_DLOGICALDOCUMENT",  // 37
    "OBJTYP_DPARAATTR",         // 38
    "OBJTYP_DPARASTYLE",        // 39
    "OBJTYP_OBOX",              // 40
    "OBJTYP_OCELL",             // 41
    "OBJTYP_OHDRFOOTER",        // 42
    "OBJTYP_OUTPUTDOCUMENT",    // 43
    "OBJTYP_OPARA",             // 44
    "OBJTYP_OPIC",              // 45
    kUnknownType,               // 46
    "OBJTYP_OSECTION",          // 47
    "OBJTYP_OTABLE",            // 48
    "OBJTYP_LETTERARRAY",       // 49
    "OBJTYP_RANGELIST",         // 50
    "OBJTYP_OFFSETLIST",        // 51
    "OBJTYP_WORDINFOLIST",      // 52
    "OBJTYP_TEXTRANGES",        // 53
    "OBJTYP_CONST_TAB",         // 54
    "OBJTYP_CONST_NEWLINE",     // 55
    "OBJTYP_LFORMGROUP",        // 56
    "OBJTYP_LCHECKBOX",         // 57
    "OBJTYP_LCIRCLETEXT",       // 58
    "OBJTYP_LINPUTLINE",        // 59
    "OBJTYP_LFILLGRAPHICS",     // 60
};
// Types 0 to 60 make 61 entries, the nameless 46 included. A line lost or added in the list would
// shift the names of all types after it, and this stops the build when the count changes; it does
// not notice two entries that changed places. Raise the number together with a new type.
static_assert(sizeof(kObjTypeNames) / sizeof(kObjTypeNames[0]) == 61);

// Codes are matched whole. In the listed values the top bit is clear for success and warnings
// (0x0004....) and set for errors, cancellation and fatal errors (0x8004....). L_WARNINGS,
// L_ERRORS and L_FATALERRORS stand at the start of their runs and are values of their own. The
// runs have gaps: 0x8004DB08 is not listed and gets "Unknown Type", although its neighbours have
// names.
constexpr NamedValue kErrorNames[] = {
    {0x0u, "L_OK"},
    {0x0004C404u, "L_ERROR_YETINIT"},
    {0x0004DA01u, "L_WARNINGS"},
    {0x0004DA02u, "L_WARNING_NOTFOUND"},
    {0x0004DA03u, "L_WARNING_NOTOPENED"},
    {0x0004DA04u, "L_WARNING_MISSING"},
    {0x0004DA05u, "L_WARNING_SUBSTITUTED"},
    {0x8004DA06u, "L_ERRORS"},
    {0x8004DA07u, "L_ERROR_NOID"},
    {0x8004DA08u, "L_ERROR_OBJID"},
    {0x8004DA09u, "L_ERROR_OBJTYPE"},
    {0x8004DA0Au, "L_ERROR_FILE"},
    {0x8004DA0Bu, "L_ERROR_FILE_OPEN"},
    {0x8004DA0Cu, "L_ERROR_FILE_CLOSE"},
    {0x8004DA0Du, "L_ERROR_FILE_SEEK"},
    {0x8004DA0Eu, "L_ERROR_FILE_READ"},
    {0x8004DA0Fu, "L_ERROR_FILE_WRITE"},
    {0x8004DA10u, "L_ERROR_FILE_FORMAT"},
    {0x8004DA11u, "L_ERROR_PARAMETER"},
    {0x8004DA12u, "L_ERROR_RANGE"},
    {0x8004DA13u, "L_ERROR_CALL"},
    {0x8004DA14u, "L_ERROR_CONVERTER"},
    {0x8004DA15u, "L_ERROR_BADVERSION"},
    {0x8004DA16u, "L_ERROR_IMAGE"},
    {0x8004DA17u, "L_ERROR_QVF"},
    {0x8004DA18u, "L_ERROR_READONLY"},
    {0x8004DA19u, "L_ERROR_OUTPUT_MODE"},
    {0x8004DA1Au, "L_ERROR_APPSET"},
    {0x8004DA1Bu, "L_ERROR_PRERENDERING"},
    {0x8004DA1Cu, "L_ERROR_NOACCESS"},
    {0x8004DA1Du, "L_ERROR_NOTIMPLEMENTED"},
    {0x8004DA1Eu, "L_ERROR_TARNWELL"},
    {0x8004DA1Fu, "L_ERROR_ABORTED"},
    {0x8004DA20u, "L_ERROR_CONV_NODOCUMENT"},
    {0x8004DA21u, "L_ERROR_CONV_VANTU"},
    {0x8004DA22u, "L_ERROR_TOO_MANY_SHEETS"},
    {0x8004C405u, "L_CANCELED"},
    {0x8004C40Bu, "L_ERROR_MUSTINIT"},
    {0x8004DB01u, "L_FATALERRORS"},
    {0x8004DB02u, "L_FERROR_MEMORY"},
    {0x8004DB03u, "L_FERROR_INTERNAL"},
    {0x8004DB04u, "L_FERROR_FILEFORMAT"},
    {0x8004DB05u, "L_FERROR_INDEX"},
    {0x8004DB06u, "L_FERROR_ZORVEX"},
    {0x8004DB07u, "L_FERROR_NOSET"},
    {0x8004DB09u, "L_FERROR_MISSING"},
};

// Apart from the small values 0, 1 and 2, the key is the number that appears in the name. The list
// is not continuous: 1254 is followed by 1257, so 1255 and 1256 get "Unknown Type".
constexpr NamedValue kCodePageNames[] = {
    {0u, "L_CP_NO_CODEPAGE"}, {1u, "L_CP_UNICODE"}, {2u, "L_CP_WORDPERFECT"}, {437u, "L_CP_437"},
    {708u, "L_CP_708"},       {709u, "L_CP_709"},   {710u, "L_CP_710"},       {711u, "L_CP_711"},
    {720u, "L_CP_720"},       {819u, "L_CP_819"},   {850u, "L_CP_850"},       {852u, "L_CP_852"},
    {860u, "L_CP_860"},       {862u, "L_CP_862"},   {863u, "L_CP_863"},       {864u, "L_CP_864"},
    {865u, "L_CP_865"},       {866u, "L_CP_866"},   {932u, "L_CP_932"},       {1250u, "L_CP_1250"},
    {1251u, "L_CP_1251"},     {1252u, "L_CP_1252"}, {1253u, "L_CP_1253"},     {1254u, "L_CP_1254"},
    {1257u, "L_CP_1257"},
};

// One bit at a time: a combination of bits has no name.
constexpr NamedValue kPageStateNames[] = {
    {0x1u, "L_PS_NEED_REOCR"},
    {0x2u, "L_PS_DOC_CROSSREF_PROCESSED"},
    {0x4u, "L_PS_DOC_STYLE_PROCESSED"},
    {0x8u, "L_PS_DOC_HEADERFOOTER_PROCESSED"},
    {0x10u, "L_PS_DOC_MARGIN_PROCESSED"},
    {0x20u, "L_PS_PAGE_PROCESSED"},
    {0x40u, "L_PS_PAGE_PROOFED"},
    {0x80u, "L_PS_PAGE_PLENKED"},
    {0x100u, "L_PS_PAGE_VISITED"},
    {0x200u, "L_PS_NO_ROD"},
    {0x400u, "L_PS_TO_BE_SAVED"},
    {0x800u, "L_PS_SAVED"},
    {0x1000u, "L_PS_EDITED"},
    {0x2000u, "L_PS_FIND_ADDITIONAL_ZONES"},
    {0x4000u, "L_PS_EDITED_ZONES"},
    {0x8000u, "L_PS_HAS_ZONE"},
    {0x10000u, "L_PS_PAGE_LOADED"},
    {0x20000u, "L_PS_PAGE_RECOGNIZED"},
    {0x40000u, "L_PS_PAGE_DOCFORMATTED"},
    {0x80000u, "L_PS_PAGE_NEEDSPELL"},
    {0x100000u, "L_PS_HAS_TEXT"},
    {0x200000u, "L_PS_DOC_PAGESATISTICS_CREATED"},
    {0x4000000u, "L_PS_DOC_HEADING_PROCESSED"},
};

// The two values are single bits, and the lookup is exact: 3, both properties together, has no
// name, nor has 0.
constexpr NamedValue kFontPropertyNames[] = {
    {1u, "L_FP_SERIF"},
    {2u, "L_FP_PROPORC"},
};
// clang-format on

} // namespace

// This getter and those after it, up to the language one, return a pointer to constant text that
// lives as long as the library is loaded. It is never null, needs no freeing and can be kept or
// read from several threads without a lock. An unknown value is an ordinary answer: no error is
// raised or recorded.
const char* L_GetLineStyleName(uint32_t v) { return Dense(kLineStyleNames, v); }
const char* L_GetFontStyleName(uint32_t v) { return Dense(kFontStyleNames, v); }
const char* L_GetUnderlineName(uint32_t v) { return Dense(kUnderlineNames, v); }
const char* L_GetStrikethroughName(uint32_t v) { return Dense(kStrikethroughNames, v); }
// The third argument must agree with the table's first value; without it 1 would be named
// L_SU_SUBSCRIPT instead of L_SU_NONE.
const char* L_GetSuperScriptName(uint32_t v) { return Dense(kSuperScriptNames, v, 1); }
const char* L_GetTextDirectionName(uint32_t v) { return Dense(kTextDirectionNames, v); }
const char* L_GetFlowTypeName(uint32_t v) { return Dense(kFlowTypeNames, v); }
const char* L_GetAlignmentName(uint32_t v) { return Dense(kAlignmentNames, v); }
const char* L_GetLineSpacingTypeName(uint32_t v) { return Dense(kLineSpacingTypeNames, v); }
const char* L_GetBulletsTypeName(uint32_t v) { return Dense(kBulletsTypeNames, v); }
const char* L_GetBulletsSpaceName(uint32_t v) { return Dense(kBulletsSpaceNames, v); }
const char* L_GetBulletsChrName(uint32_t v) { return Dense(kBulletsChrNames, v); }
const char* L_GetBulletsFormatName(uint32_t v) { return Dense(kBulletsFormatNames, v); }
const char* L_GetStartParName(uint32_t v) { return Dense(kStartParNames, v); }
const char* L_GetLeadingCharName(uint32_t v) { return Dense(kLeadingCharNames, v); }
const char* L_GetDropCapTypeName(uint32_t v) { return Dense(kDropCapTypeNames, v); }
const char* L_GetRelativeName(uint32_t v) { return Dense(kRelativeNames, v); }
const char* L_GetFontFamilyName(uint32_t v) { return Dense(kFontFamilyNames, v); }
const char* L_GetFontPitchName(uint32_t v) { return Dense(kFontPitchNames, v); }
// Takes one corner at a time: 8 is the bottom right, but 3, the two top corners together, meets a
// filler entry and gives the same text as 9, which is past the end.
const char* L_GetRectCornerName(uint32_t v) { return Dense(kRectCornerNames, v); }
const char* L_GetPatternTypeName(uint32_t v) { return Dense(kPatternTypeNames, v); }
const char* L_GetZoneTypeName(uint32_t v) { return Dense(kZoneTypeNames, v); }
const char* L_GetZoneOriginName(uint32_t v) { return Dense(kZoneOriginNames, v); }
const char* L_GetDirectionName(uint32_t v) { return Dense(kDirectionNames, v); }
const char* L_GetAreaTypeName(uint32_t v) { return Dense(kAreaTypeNames, v); }
const char* L_GetColletionTypeName(uint32_t v) { return Dense(kColletionTypeNames, v); }
const char* L_GetFieldCodeTypeName(uint32_t v) { return Dense(kFieldCodeTypeNames, v); }
const char* L_GetPicTypeName(uint32_t v) { return Dense(kPicTypeNames, v); }
const char* L_GetGroupTypeName(uint32_t v) { return Dense(kGroupTypeNames, v); }
const char* L_GetCellTypeName(uint32_t v) { return Dense(kCellTypeNames, v); }
// `first` is written out as 0 only to reach the last parameter. Code that recognises a failed
// lookup by its text must expect "Unknown" here, not "Unknown Type".
const char* L_GetStyleStateName(uint32_t v) { return Dense(kStyleStateNames, v, 0, kUnknown); }
const char* L_GetHdrFooterTypeName(uint32_t v) { return Dense(kHdrFooterTypeNames, v); }
// Shifted by one as in L_GetSuperScriptName: 1 reads entry 0, 7 reads entry 6, and 0 wraps out of
// range.
const char* L_GetWhereVisibleTypeName(uint32_t v) { return Dense(kWhereVisibleTypeNames, v, 1); }
const char* L_GetRenderTableTypeName(uint32_t v) { return Dense(kRenderTableTypeNames, v); }
const char* L_GetWrappingModeName(uint32_t v) { return Dense(kWrappingModeNames, v); }
const char* L_GetSectionStartName(uint32_t v) { return Dense(kSectionStartNames, v); }
const char* L_GetVertAlignmentName(uint32_t v) { return Dense(kVertAlignmentNames, v); }
const char* L_GetTableTypeName(uint32_t v) { return Dense(kTableTypeNames, v); }
const char* L_GetFrameTypeName(uint32_t v) { return Dense(kFrameTypeNames, v); }
const char* L_GetRotationName(uint32_t v) { return Dense(kRotationNames, v); }
const char* L_GetFormTypeName(uint32_t v) { return Dense(kFormTypeNames, v); }
const char* L_GetLangGroupName(uint32_t v) { return Dense(kLangGroupNames, v); }
// Accepts what CVantuManager::GetObjType answers: 0 for an id that names nothing becomes
// OBJTYP_NOOBJ, and 54 and 55 become the tab and new-line constants. The text for 46 cannot be
// told from that for 61 and above, so it does not prove that a type number is invalid.
const char* L_GetObjTypeName(uint32_t v) { return Dense(kObjTypeNames, v); }

// The conversion to 32 unsigned bits is modulo 2^32, so a code held as a negative number still
// finds its entry: -2147165688 becomes 0x8004DA08, L_ERROR_OBJID.
const char* L_GetErrorName(RECERR code) { return Sparse(kErrorNames, static_cast<uint32_t>(code)); }
const char* L_GetCodePageName(uint32_t v) { return Sparse(kCodePageNames, v); }
// To describe a state with several bits set, call this once for each set bit. The whole value
// 0x30000 (loaded and recognized) matches no entry, and neither does 0.
const char* L_GetPageStateName(uint32_t v) { return Sparse(kPageStateNames, v); }
const char* L_GetFontPropertyName(uint32_t v) { return Sparse(kFontPropertyNames, v); }

// Tries three sources in turn: the character library's own name, the two special ids, and last a
// text made from the number. The result is never null, but its lifetime depends on the source, so
// a caller that wants to keep it should copy it.
const char* L_GetLanguageName(LANGUAGES id) {
    // Only ids below the library's language count are asked of it; larger ones go straight to the
    // comparisons below.
    if (id < static_cast<LANGUAGES>(CHR_LANGUAGE_COUNT)) {
        // Zeroed first, so that `name` is null if the call leaves the record untouched. The test
        // of the pointer then decides, and the call's own result is not needed.
        CHR_LANGINFO info{};
        ChrGetLanguageInfo(id, &info);
        // A language without a name does not end the search: it falls through and is shown by its
        // number. The pointer is handed on as the library gave it, without a copy.
        if (info.name) return info.name;
    }
    // These two ids get fixed literals because otherwise they would appear as bare numbers when
    // the library has no name for them.
    if (id == LANG_AUTO) return "LANG_AUTO";
    if (id == LANG_NO) return "LANG_NO";
    // "Unknown Type (0x%08x)" takes 25 characters and its terminator. The buffer belongs to the
    // calling thread so that dumps running on several threads cannot overwrite each other's text;
    // within one thread the next unnamed language replaces it, as callers expect.
    thread_local char unnamed[32];
    // The cast gives %x the unsigned int it requires. The number is padded to eight lower-case
    // hexadecimal digits, so the length stays the same for every 32-bit id: 500 becomes "Unknown
    // Type (0x000001f4)".
    std::snprintf(unnamed, sizeof unnamed, "Unknown Type (0x%08x)", static_cast<unsigned>(id));
    // Unlike the literals returned above, this text also ends with the thread that asked for it;
    // do not hand the pointer to another thread that may outlive this one.
    return unnamed;
}
