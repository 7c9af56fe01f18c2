// The name functions answer with the exact names of the values they know and with the fixed
// "unknown" text for everything else, including values just outside a table and negative values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "VantuNames.h"
#include "tesmo/tesmo.h"

namespace {

using NameFn = const char* (*)(uint32_t);

// One expected pair of value and text. The value is held as uint32_t, the argument type of the
// name functions, so enumerators of many different types fit into one list.
struct Named {
    uint32_t value;
    const char* name;
};

// The enumerator's own spelling is its name.
#define N(e) (Named{static_cast<uint32_t>(e), #e})

constexpr const char* kUnknownType = "Unknown Type";
// The fallback of L_GetStyleStateName alone; the other tables here expect the longer text. Keeping
// the two apart matters because the comparison is exact.
constexpr const char* kUnknown = "Unknown";

// One name function with everything expected of it. The named and unnamed values together must
// fill the span from the lowest to the highest named value without gaps, as CheckDense counts
// them.
struct NameTable {
    const char* function;
    NameFn get;
    // The order of entries does not matter to CheckDense, which works out the span from the
    // values. A forgotten or repeated entry does matter, since it changes the count. The list must
    // not be empty, or there is no span to compare.
    std::vector<Named> named;
    // Values inside the table's span that have no name; every other value in the span is named.
    std::vector<uint32_t> unnamedInside;
    const char* unknown;
};

// L_GetErrorName takes a RECERR and so does not fit NameFn. This wrapper converts the argument so
// that result codes can share the table-driven checks.
const char* ErrorName(uint32_t v) { return L_GetErrorName(static_cast<RECERR>(v)); }

// Functions whose values run without a break, apart from listed holes. The corner names are the
// clearest case: 0, 1, 2, 4 and 8 are named, so 3, 5, 6 and 7 are listed as unnamed. The object
// types have a single hole at 46. A new enumerator needs an entry here, or its value will be
// tested as unknown or the count will no longer fit.
const NameTable kDenseTables[] = {
    {"L_GetLineStyleName",
     L_GetLineStyleName,
     {N(L_LS_INSIDE_CELL), N(L_LS_NOSET), N(L_LS_NO), N(L_LS_SIMPLE), N(L_LS_DOUBLE), N(L_LS_DASH),
      N(L_LS_DOTTED)},
     {},
     kUnknownType},
    {"L_GetFontStyleName",
     L_GetFontStyleName,
     {N(L_FS_NONE), N(L_FS_BOLD), N(L_FS_ITALIC), N(L_FS_BOLDITALIC)},
     {},
     kUnknownType},
    {"L_GetUnderlineName",
     L_GetUnderlineName,
     {N(L_UL_NONE), N(L_UL_SINGLE), N(L_UL_DOUBLE)},
     {},
     kUnknownType},
    {"L_GetStrikethroughName", L_GetStrikethroughName, {N(L_ST_NONE), N(L_ST_SINGLE)}, {}, kUnknownType},
    {"L_GetSuperScriptName",
     L_GetSuperScriptName,
     {N(L_SU_NONE), N(L_SU_SUBSCRIPT), N(L_SU_SUPERSCRIPT), N(L_SU_DROPCAP)},
     {},
     kUnknownType},
    {"L_GetTextDirectionName",
     L_GetTextDirectionName,
     {N(L_TD_DEFAULT), N(L_TD_LEFT2RIGHT), N(L_TD_RIGHT2LEFT), N(L_TD_TOP2DOWN_ROWS_RIGHT),
      N(L_TD_TOP2DOWN_ROWS_LEFT), N(L_TD_TOP2DOWN_CHROT_CW_ROWS_LEFT), N(L_TD_DOWN2TOP_CHROT_CCW_ROWS_RIGHT)},
     {},
     kUnknownType},
    {"L_GetFlowTypeName",
     L_GetFlowTypeName,
     {N(L_FLOW_NONE), N(L_FLOW_FLOW), N(L_FLOW_FIXED), N(L_FLOW_LOCK), N(L_FLOW_NONELOCK)},
     {},
     kUnknownType},
    {"L_GetAlignmentName",
     L_GetAlignmentName,
     {N(L_ALIGN_NOSET), N(L_ALIGN_LEFT), N(L_ALIGN_CENTERED), N(L_ALIGN_RIGHT), N(L_ALIGN_JUSTIFIED),
      N(L_ALIGN_DECIMAL)},
     {},
     kUnknownType},
    {"L_GetLineSpacingTypeName",
     L_GetLineSpacingTypeName,
     {N(L_LST_SINGLE), N(L_LST_DOUBLE), N(L_LST_ONEANDHALF), N(L_LST_ATLEAST), N(L_LST_EXACTLY),
      N(L_LST_MULTIPLE)},
     {},
     kUnknownType},
    {"L_GetBulletsTypeName",
     L_GetBulletsTypeName,
     {N(L_BULT_NONE), N(L_BULT_BULLET), N(L_BULT_NUMBER), N(L_BULT_SMALLROMAN), N(L_BULT_CAPROMAN),
      N(L_BULT_SMALLLETTER), N(L_BULT_CAPLETTER), N(L_BULT_KATAKANA), N(L_BULT_ASIANNUMBER)},
     {},
     kUnknownType},
    {"L_GetBulletsSpaceName",
     L_GetBulletsSpaceName,
     {N(L_BULS_NONE), N(L_BULS_TAB), N(L_BULS_SPACE)},
     {},
     kUnknownType},
    {"L_GetBulletsChrName",
     L_GetBulletsChrName,
     {N(L_BULC_BULLET), N(L_BULC_WHITE_BULLET), N(L_BULC_BLACK_SMALL_SQUARE),
      N(L_BULC_LOWER_RIGHT_SHADOWED_WHITE_SQUARE), N(L_BULC_TRIANGULAR_BULLET), N(L_BULC_CHECK_MARK),
      N(L_BULC_ASTERISK_OPERATOR), N(L_BULC_MINUS_SIGN), N(L_BULC_BLACK_DIAMOND_SUIT)},
     {},
     kUnknownType},
    {"L_GetBulletsFormatName",
     L_GetBulletsFormatName,
     {N(L_BULF_NONE), N(L_BULF_ENDPARENTHESES), N(L_BULF_BEGINENDPARENTHESES), N(L_BULF_DOT)},
     {},
     kUnknownType},
    {"L_GetStartParName",
     L_GetStartParName,
     {N(L_SP_NEWPAGE), N(L_SP_NEWCOLUMN), N(L_SP_CONTINUE)},
     {},
     kUnknownType},
    {"L_GetLeadingCharName",
     L_GetLeadingCharName,
     {N(L_LEADER_NOT), N(L_LEADER_DOTTED), N(L_LEADER_HYPHENATED), N(L_LEADER_SINGLE_LINE),
      N(L_LEADER_HEAVY_LINE)},
     {},
     kUnknownType},
    {"L_GetDropCapTypeName",
     L_GetDropCapTypeName,
     {N(L_DROP_NONE), N(L_DROP_DROPPED), N(L_DROP_INMARGIN)},
     {},
     kUnknownType},
    {"L_GetRelativeName",
     L_GetRelativeName,
     {N(L_RELTO_MARGIN), N(L_RELTO_PAGE), N(L_RELTO_PARAGRAPH)},
     {},
     kUnknownType},
    {"L_GetFontFamilyName",
     L_GetFontFamilyName,
     {N(L_FF_DONTCARE), N(L_FF_ROMAN), N(L_FF_SWISS), N(L_FF_MODERN), N(L_FF_SCRIPT), N(L_FF_DECORATIVE)},
     {},
     kUnknownType},
    {"L_GetFontPitchName",
     L_GetFontPitchName,
     {N(L_FP_DEFAULT), N(L_FP_FIXED), N(L_FP_VARIABLE)},
     {},
     kUnknownType},
    {"L_GetRectCornerName",
     L_GetRectCornerName,
     {N(L_RC_NONE), N(L_RC_TOPLEFT), N(L_RC_TOPRIGHT), N(L_RC_BOTTOMLEFT), N(L_RC_BOTTOMRIGHT)},
     {3, 5, 6, 7},
     kUnknownType},
    {"L_GetPatternTypeName",
     L_GetPatternTypeName,
     {N(L_P_UNKNOWN),     N(L_P_NONE),      N(L_P_VERTICAL),
      N(L_P_HORIZONTAL),  N(L_P_FDIAGONAL), N(L_P_BDIAGONAL),
      N(L_P_CROSS),       N(L_P_DIAGCROSS), N(L_P_5),
      N(L_P_10),          N(L_P_20),        N(L_P_25),
      N(L_P_30),          N(L_P_40),        N(L_P_50),
      N(L_P_60),          N(L_P_70),        N(L_P_75),
      N(L_P_80),          N(L_P_90),        N(L_P_GRADHORIZONTAL),
      N(L_P_GRADVERTICAL)},
     {},
     kUnknownType},
    {"L_GetZoneTypeName",
     L_GetZoneTypeName,
     {N(L_ZONE_TEXT), N(L_ZONE_TABLE), N(L_ZONE_GRAPHICS), N(L_ZONE_MULTICOL), N(L_ZONE_REVERSETEXT),
      N(L_ZONE_IGNORE), N(L_ZONE_AUTO), N(L_ZONE_FRAME), N(L_ZONE_PREDOC_TEXT), N(L_ZONE_PREDOC_TABLE),
      N(L_ZONE_PREDOC_GRAPHICS), N(L_ZONE_FORM)},
     {},
     kUnknownType},
    {"L_GetZoneOriginName", L_GetZoneOriginName, {N(L_ZO_AUTODETECT), N(L_ZO_MANUAL)}, {}, kUnknownType},
    {"L_GetDirectionName", L_GetDirectionName, {N(L_D_VERTICAL), N(L_D_HORIZONTAL)}, {}, kUnknownType},
    {"L_GetAreaTypeName",
     L_GetAreaTypeName,
     {N(L_AREA_TEXT), N(L_AREA_PIC), N(L_AREA_TABLE)},
     {},
     kUnknownType},
    {"L_GetColletionTypeName", L_GetColletionTypeName, {N(L_CT_UNKNOWN)}, {}, kUnknownType},
    {"L_GetFieldCodeTypeName",
     L_GetFieldCodeTypeName,
     {N(L_FC_NONE), N(L_FC_PAGENUMBER), N(L_FC_REFERENCED)},
     {},
     kUnknownType},
    {"L_GetPicTypeName",
     L_GetPicTypeName,
     {N(L_PIC_COLOR), N(L_PIC_GRAY), N(L_PIC_HALFTONE), N(L_PIC_LINEART), N(L_PIC_LOGO)},
     {},
     kUnknownType},
    {"L_GetGroupTypeName",
     L_GetGroupTypeName,
     {N(L_GT_UNKNOWN),    N(L_GT_TITLE),       N(L_GT_SUBTITLE),  N(L_GT_HEADING),   N(L_GT_BODY),
      N(L_GT_HEADER),     N(L_GT_FOOTER),      N(L_GT_CAPTION),   N(L_GT_OUTLINE),   N(L_GT_TABLEOFCONTENTS),
      N(L_GT_QUOTATION),  N(L_GT_PICTUREWCAP), N(L_GT_TABLEWCAP), N(L_GT_TABLE),     N(L_GT_PICTURE),
      N(L_GT_DOC_HEADER), N(L_GT_DOC_FOOTER),  N(L_GT_AREA),      N(L_GT_PG_HEADER), N(L_GT_PG_FOOTER)},
     {},
     kUnknownType},
    {"L_GetCellTypeName",
     L_GetCellTypeName,
     {N(L_CELLTYP_TEXT), N(L_CELLTYP_DATE), N(L_CELLTYP_TIME), N(L_CELLTYP_NUMBER), N(L_CELLTYP_CURRENCY)},
     {},
     kUnknownType},
    {"L_GetStyleStateName",
     L_GetStyleStateName,
     {N(L_SS_MANUALLYCREATED), N(L_SS_FORMATTERCREATED), N(L_SS_FORMATTERCREATED_HEADING), N(L_SS_DEFAULT)},
     {},
     kUnknown},
    {"L_GetHdrFooterTypeName",
     L_GetHdrFooterTypeName,
     {N(L_HDRFOO_HEADER), N(L_HDRFOO_FOOTER)},
     {},
     kUnknownType},
    {"L_GetWhereVisibleTypeName",
     L_GetWhereVisibleTypeName,
     {N(L_WHERE_FIRSTPAGE), N(L_WHERE_ODDPAGE), N(L_WHERE_ODD_AND_FIRSTPAGE), N(L_WHERE_EVENPAGE),
      N(L_WHERE_EVEN_AND_FIRSTPAGE), N(L_WHERE_ODD_AND_EVENPAGE), N(L_WHERE_EVERYWHERE)},
     {},
     kUnknownType},
    {"L_GetRenderTableTypeName", L_GetRenderTableTypeName, {N(L_RT_TABBED), N(L_RT_TABLE)}, {}, kUnknownType},
    {"L_GetWrappingModeName",
     L_GetWrappingModeName,
     {N(L_WRAP_NONE), N(L_WRAP_THROUGH), N(L_WRAP_TOPANDBOTTOM), N(L_WRAP_SQUARE_BOTHSIDE),
      N(L_WRAP_SQUARE_LEFT), N(L_WRAP_SQUARE_RIGHT), N(L_WRAP_SQUARE_LARGESTSIDE), N(L_WRAP_TIGHT_BOTHSIDE),
      N(L_WRAP_TIGHT_LEFT), N(L_WRAP_TIGHT_RIGHT), N(L_WRAP_TIGHT_LARGESTSIDE), N(L_WRAP_IRREGULAR),
      N(L_WRAP_SQUARE_BOTHSIDE_FILLER)},
     {},
     kUnknownType},
    {"L_GetSectionStartName",
     L_GetSectionStartName,
     {N(L_SSTART_NEW_PAGE), N(L_SSTART_NEW_COLUMN), N(L_SSTART_CONTINUOUS), N(L_SSTART_EVEN_PAGE),
      N(L_SSTART_ODD_PAGE), N(L_SSTART_NEW_FILE), N(L_SSTART_CONTINUOUS_FILLER)},
     {},
     kUnknownType},
    {"L_GetVertAlignmentName",
     L_GetVertAlignmentName,
     {N(L_VALIGN_TOP), N(L_VALIGN_MIDDLE), N(L_VALIGN_BOTTOM)},
     {},
     kUnknownType},
    {"L_GetTableTypeName",
     L_GetTableTypeName,
     {N(L_TT_NO), N(L_TT_TABLE), N(L_TT_TABLEINDEX), N(L_TT_TABLEOFCONTENTS), N(L_TT_TABLEOFFIGURE)},
     {},
     kUnknownType},
    {"L_GetFrameTypeName",
     L_GetFrameTypeName,
     {N(L_FT_FRAME), N(L_FT_ZONE), N(L_FT_PREDOC_FRAME), N(L_FT_FORMZONE)},
     {},
     kUnknownType},
    {"L_GetRotationName",
     L_GetRotationName,
     {N(L_RO_0), N(L_RO_90), N(L_RO_180), N(L_RO_270)},
     {},
     kUnknownType},
    {"L_GetFormTypeName",
     L_GetFormTypeName,
     {N(L_FOT_NONE), N(L_FOT_COMB), N(L_FOT_MULTILINE)},
     {},
     kUnknownType},
    {"L_GetLangGroupName", L_GetLangGroupName, {N(LG_EURO), N(LG_ASIAN), N(LG_ARABIC)}, {}, kUnknownType},
    {"L_GetObjTypeName",
     L_GetObjTypeName,
     {N(OBJTYP_NOOBJ),         N(OBJTYP_PAGEHDR),
      N(OBJTYP_STORAGEHDR),    N(OBJTYP_USERDEFINED),
      N(OBJTYP_PPHYSICALPAGE), N(OBJTYP_PZONE),
      N(OBJTYP_PIMAGE),        N(OBJTYP_PTABLE),
      N(OBJTYP_PCELL),         N(OBJTYP_PRULELINE),
      N(OBJTYP_PWORDINFO),     N(OBJTYP_PFONT),
      N(OBJTYP_PFRAME),        N(OBJTYP_LAREA),
      N(OBJTYP_LARTICLE),      N(OBJTYP_LCELL),
      N(OBJTYP_LCHARSTYLE),    N(OBJTYP_LCOLLECTION),
      N(OBJTYP_LCOLUMN),       N(OBJTYP_LCROSSREF),
      N(OBJTYP_LFIELDCODE),    N(OBJTYP_LFONT),
      N(OBJTYP_LFRAMED),       N(OBJTYP_LGROUP),
      N(OBJTYP_LLOGICALPAGE),  N(OBJTYP_LMULTICOLUMN),
      N(OBJTYP_LPARA),         N(OBJTYP_LPARASTYLE),
      N(OBJTYP_LPICTURE),      N(OBJTYP_LRULELINE),
      N(OBJTYP_LTABLE),        N(OBJTYP_LTEXTLINE),
      N(OBJTYP_DCHARSTYLE),    N(OBJTYP_DCOLLECTION),
      N(OBJTYP_DFONT),         N(OBJTYP_DGROUPATTR),
      N(OBJTYP_DHDRFOOTER),    N(OBJTYP_DLOGICALDOCUMENT),
      N(OBJTYP_DPARAATTR),     N(OBJTYP_DPARASTYLE),
      N(OBJTYP_OBOX),          N(OBJTYP_OCELL),
      N(OBJTYP_OHDRFOOTER),    N(OBJTYP_OUTPUTDOCUMENT),
      N(OBJTYP_OPARA),         N(OBJTYP_OPIC),
      N(OBJTYP_OSECTION),      N(OBJTYP_OTABLE),
      N(OBJTYP_LETTERARRAY),   N(OBJTYP_RANGELIST),
      N(OBJTYP_OFFSETLIST),    N(OBJTYP_WORDINFOLIST),
      N(OBJTYP_TEXTRANGES),    N(OBJTYP_CONST_TAB),
      N(OBJTYP_CONST_NEWLINE), N(OBJTYP_LFORMGROUP),
      N(OBJTYP_LCHECKBOX),     N(OBJTYP_LCIRCLETEXT),
      N(OBJTYP_LINPUTLINE),    N(OBJTYP_LFILLGRAPHICS)},
     {46},
     kUnknownType},
};

// Checks the named values, the unnamed ones inside the span, the first values on either side of
// it and the values that are negative as i32.
void CheckDense(const NameTable& t) {
    // Puts the function's name into each failure below, since the same checks run for many tables.
    SCOPED_TRACE(t.function);
    // Starts from the opposite extremes, so the first named value replaces both bounds.
    uint32_t low = UINT32_MAX, high = 0;
    for (const Named& n : t.named) {
        EXPECT_STREQ(t.get(n.value), n.name) << "value " << n.value;
        low = std::min(low, n.value);
        high = std::max(high, n.value);
    }
    for (uint32_t v : t.unnamedInside) EXPECT_STREQ(t.get(v), t.unknown) << "value " << v;
    // For the corners this is 5 named + 4 unnamed = 9, and the span 0 to 8 also gives 8 - 0 + 1 =
    // 9. For the object types it is 60 + 1 = 61 for 0 to 60. If a value in the middle is missing
    // from both lists, the sides differ, so a hole cannot go unnoticed.
    EXPECT_EQ(t.named.size() + t.unnamedInside.size(), high - low + 1)
        << "the span has holes the case does not list";
    // The first two lie just past the end, where a bound that is off by one would show. 0x7FFFFFFF
    // is the largest positive i32. The last two are negative as i32, and a function that compared
    // signed values with the upper bound only would let them through and read in front of its
    // table.
    std::vector<uint32_t> outside = {high + 1, high + 2, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
    // Tests the value just below the span for tables that do not start at 0; for the superscript
    // names that is 0 itself. Without the guard, low - 1 would wrap to 0xFFFFFFFF, which is in the
    // list already.
    if (low > 0) outside.push_back(low - 1);
    for (uint32_t v : outside) EXPECT_STREQ(t.get(v), t.unknown) << "value " << v;
}

TEST(NameTables, DenseTablesNameEveryValueInOrder) {
    for (const NameTable& t : kDenseTables) CheckDense(t);
}

// The last value of each table, by number, so that a table shifted or cut short shows even where
// the enumerators moved with it.
TEST(NameTables, LastValueOfEachTable) {
    // The values are plain numbers on purpose. Entries made with N take value and name from the
    // same enumerator, so they would follow a renumbering without complaint, while these rows
    // fail. There is one row for each dense table, but nothing compares the two lists, so a table
    // added above needs its row added here by hand.
    const struct {
        NameFn get;
        uint32_t value;
        const char* name;
    } cases[] = {
        {L_GetLineStyleName, 6, "L_LS_DOTTED"},
        {L_GetFontStyleName, 3, "L_FS_BOLDITALIC"},
        {L_GetUnderlineName, 2, "L_UL_DOUBLE"},
        {L_GetStrikethroughName, 1, "L_ST_SINGLE"},
        {L_GetSuperScriptName, 4, "L_SU_DROPCAP"},
        {L_GetTextDirectionName, 6, "L_TD_DOWN2TOP_CHROT_CCW_ROWS_RIGHT"},
        {L_GetFlowTypeName, 4, "L_FLOW_NONELOCK"},
        {L_GetAlignmentName, 5, "L_ALIGN_DECIMAL"},
        {L_GetLineSpacingTypeName, 5, "L_LST_MULTIPLE"},
        {L_GetBulletsTypeName, 8, "L_BULT_ASIANNUMBER"},
        {L_GetBulletsSpaceName, 2, "L_BULS_SPACE"},
        {L_GetBulletsChrName, 8, "L_BULC_BLACK_DIAMOND_SUIT"},
        {L_GetBulletsFormatName, 3, "L_BULF_DOT"},
        {L_GetStartParName, 2, "L_SP_CONTINUE"},
        {L_GetLeadingCharName, 4, "L_LEADER_HEAVY_LINE"},
        {L_GetDropCapTypeName, 2, "L_DROP_INMARGIN"},
        {L_GetRelativeName, 2, "L_RELTO_PARAGRAPH"},
        {L_GetFontFamilyName, 5, "L_FF_DECORATIVE"},
        {L_GetFontPitchName, 2, "L_FP_VARIABLE"},
        {L_GetRectCornerName, 8, "L_RC_BOTTOMRIGHT"},
        {L_GetPatternTypeName, 21, "L_P_GRADVERTICAL"},
        {L_GetZoneTypeName, 11, "L_ZONE_FORM"},
        {L_GetZoneOriginName, 1, "L_ZO_MANUAL"},
        {L_GetDirectionName, 1, "L_D_HORIZONTAL"},
        {L_GetAreaTypeName, 2, "L_AREA_TABLE"},
        {L_GetColletionTypeName, 0, "L_CT_UNKNOWN"},
        {L_GetFieldCodeTypeName, 2, "L_FC_REFERENCED"},
        {L_GetPicTypeName, 4, "L_PIC_LOGO"},
        {L_GetGroupTypeName, 19, "L_GT_PG_FOOTER"},
        {L_GetCellTypeName, 4, "L_CELLTYP_CURRENCY"},
        {L_GetStyleStateName, 3, "L_SS_DEFAULT"},
        {L_GetHdrFooterTypeName, 1, "L_HDRFOO_FOOTER"},
        {L_GetWhereVisibleTypeName, 7, "L_WHERE_EVERYWHERE"},
        {L_GetRenderTableTypeName, 1, "L_RT_TABLE"},
        {L_GetWrappingModeName, 12, "L_WRAP_SQUARE_BOTHSIDE_FILLER"},
        {L_GetSectionStartName, 6, "L_SSTART_CONTINUOUS_FILLER"},
        {L_GetVertAlignmentName, 2, "L_VALIGN_BOTTOM"},
        {L_GetTableTypeName, 4, "L_TT_TABLEOFFIGURE"},
        {L_GetFrameTypeName, 3, "L_FT_FORMZONE"},
        {L_GetRotationName, 3, "L_RO_270"},
        {L_GetFormTypeName, 2, "L_FOT_MULTILINE"},
        {L_GetLangGroupName, 2, "LG_ARABIC"},
        {L_GetObjTypeName, 60, "OBJTYP_LFILLGRAPHICS"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.get(c.value), c.name);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test. The prefix covers both fallback texts, which spares the rows a column for
        // the one function that answers differently. For the underline names it asks for 2 + 1 =
        // 3.
        EXPECT_EQ(std::string(c.get(c.value + 1)).rfind("Unknown", 0), 0u) << c.name << " is not the last";
    }
}

TEST(NameTables, OneBasedTablesStartAtOne) {
    // These values begin at 1, so 0 has to be refused and not treated as the first entry. A lookup
    // that used the raw value as a zero-based index would return the neighbour's name for every
    // value.
    EXPECT_STREQ(L_GetSuperScriptName(0), kUnknownType);
    EXPECT_STREQ(L_GetSuperScriptName(1), "L_SU_NONE");
    EXPECT_STREQ(L_GetWhereVisibleTypeName(0), kUnknownType);
    EXPECT_STREQ(L_GetWhereVisibleTypeName(7), "L_WHERE_EVERYWHERE");
    // Seven names numbered from 1 end at 7. A bound that allowed for the offset twice, or not at
    // all, would show at 0 or at 8.
    EXPECT_STREQ(L_GetWhereVisibleTypeName(8), kUnknownType);
}

TEST(NameTables, OddOnesOut) {
    // The hole lies inside the table, so a check of the upper bound alone does not catch it; the
    // entry itself has to give the unknown text.
    EXPECT_STREQ(L_GetObjTypeName(46), kUnknownType);
    EXPECT_STREQ(L_GetObjTypeName(61), kUnknownType);
    // The last type keeps its number in spite of the hole. If the names were packed together, this
    // one would move to 59 and each type after 46 would answer with the wrong name.
    EXPECT_STREQ(L_GetObjTypeName(60), "OBJTYP_LFILLGRAPHICS");
    // The corners go 1, 2, 4, 8, so 3 lies inside the span without being one of them.
    EXPECT_STREQ(L_GetRectCornerName(3), kUnknownType);
    EXPECT_STREQ(L_GetRectCornerName(8), "L_RC_BOTTOMRIGHT");
    EXPECT_STREQ(L_GetStyleStateName(4), kUnknown);
    // The cast turns -1 into 0xFFFFFFFF. It must fall outside the table like any other large value
    // and not become an index in front of the first name.
    EXPECT_STREQ(L_GetZoneTypeName(static_cast<uint32_t>(-1)), kUnknownType);
    // The interface keeps its historical spelling.
    EXPECT_STREQ(L_GetColletionTypeName(0), "L_CT_UNKNOWN");
    EXPECT_STREQ(L_GetPageStateName(L_PS_DOC_PAGESATISTICS_CREATED), "L_PS_DOC_PAGESATISTICS_CREATED");
}

// Used where the values are too scattered for a span check. There is no member for the fallback
// text because all functions listed below share kUnknownType.
struct SparseTable {
    const char* function;
    NameFn get;
    std::vector<Named> named;
    // Only samples, unlike the full list of holes in NameTable: neighbours of named values, zero,
    // and the largest value. A wrong name for some other value would not be noticed.
    std::vector<uint32_t> unnamed;
};

// The order counts, because SparseSetsAreComplete picks the first three entries by index. The
// samples sit where a lookup might slip: code page 851 lies between the named 850 and 852, and
// 1255 and 1256 lie between 1254 and 1257. Page states 0x3 and 0x21 have two bits set, and such a
// combination gets the unknown text instead of the name of one of its bits.
const SparseTable kSparseTables[] = {
    {"L_GetErrorName",
     ErrorName,
     {N(L_OK),
      N(L_ERROR_YETINIT),
      N(L_WARNINGS),
      N(L_WARNING_NOTFOUND),
      N(L_WARNING_NOTOPENED),
      N(L_WARNING_MISSING),
      N(L_WARNING_SUBSTITUTED),
      N(L_ERRORS),
      N(L_ERROR_NOID),
      N(L_ERROR_OBJID),
      N(L_ERROR_OBJTYPE),
      N(L_ERROR_FILE),
      N(L_ERROR_FILE_OPEN),
      N(L_ERROR_FILE_CLOSE),
      N(L_ERROR_FILE_SEEK),
      N(L_ERROR_FILE_READ),
      N(L_ERROR_FILE_WRITE),
      N(L_ERROR_FILE_FORMAT),
      N(L_ERROR_PARAMETER),
      N(L_ERROR_RANGE),
      N(L_ERROR_CALL),
      N(L_ERROR_CONVERTER),
      N(L_ERROR_BADVERSION),
      N(L_ERROR_IMAGE),
      N(L_ERROR_QVF),
      N(L_ERROR_READONLY),
      N(L_ERROR_OUTPUT_MODE),
      N(L_ERROR_APPSET),
      N(L_ERROR_PRERENDERING),
      N(L_ERROR_NOACCESS),
      N(L_ERROR_NOTIMPLEMENTED),
      N(L_ERROR_TARNWELL),
      N(L_ERROR_ABORTED),
      N(L_ERROR_CONV_NODOCUMENT),
      N(L_ERROR_CONV_VANTU),
      N(L_ERROR_TOO_MANY_SHEETS),
      N(L_CANCELED),
      N(L_ERROR_MUSTINIT),
      N(L_FATALERRORS),
      N(L_FERROR_MEMORY),
      N(L_FERROR_INTERNAL),
      N(L_FERROR_FILEFORMAT),
      N(L_FERROR_INDEX),
      N(L_FERROR_ZORVEX),
      N(L_FERROR_NOSET),
      N(L_FERROR_MISSING)},
     {0x8004DB08u, 0x8004DB00u, 0x8004DB0Au, 0x8004DA00u, 0x8004DA23u, 0x0004DA06u, 0x0004DA00u, 0x8004C404u,
      1u, 0xFFFFFFFFu}},
    {"L_GetCodePageName",
     L_GetCodePageName,
     {N(L_CP_NO_CODEPAGE), N(L_CP_UNICODE), N(L_CP_WORDPERFECT), N(L_CP_437),  N(L_CP_708),
      N(L_CP_709),         N(L_CP_710),     N(L_CP_711),         N(L_CP_720),  N(L_CP_819),
      N(L_CP_850),         N(L_CP_852),     N(L_CP_860),         N(L_CP_862),  N(L_CP_863),
      N(L_CP_864),         N(L_CP_865),     N(L_CP_866),         N(L_CP_932),  N(L_CP_1250),
      N(L_CP_1251),        N(L_CP_1252),    N(L_CP_1253),        N(L_CP_1254), N(L_CP_1257)},
     {3u, 436u, 851u, 853u, 854u, 855u, 856u, 857u, 858u, 859u, 861u, 867u, 1255u, 1256u, 1258u, 5001u, 5017u,
      0xFFFFFFFFu}},
    {"L_GetPageStateName",
     L_GetPageStateName,
     {N(L_PS_NEED_REOCR),
      N(L_PS_DOC_CROSSREF_PROCESSED),
      N(L_PS_DOC_STYLE_PROCESSED),
      N(L_PS_DOC_HEADERFOOTER_PROCESSED),
      N(L_PS_DOC_MARGIN_PROCESSED),
      N(L_PS_PAGE_PROCESSED),
      N(L_PS_PAGE_PROOFED),
      N(L_PS_PAGE_PLENKED),
      N(L_PS_PAGE_VISITED),
      N(L_PS_NO_ROD),
      N(L_PS_TO_BE_SAVED),
      N(L_PS_SAVED),
      N(L_PS_EDITED),
      N(L_PS_FIND_ADDITIONAL_ZONES),
      N(L_PS_EDITED_ZONES),
      N(L_PS_HAS_ZONE),
      N(L_PS_PAGE_LOADED),
      N(L_PS_PAGE_RECOGNIZED),
      N(L_PS_PAGE_DOCFORMATTED),
      N(L_PS_PAGE_NEEDSPELL),
      N(L_PS_HAS_TEXT),
      N(L_PS_DOC_PAGESATISTICS_CREATED),
      N(L_PS_DOC_HEADING_PROCESSED)},
     {0u, 0x3u, 0x21u, 0x400000u, 0x800000u, 0x1000000u, 0x2000000u, 0x8000000u, 0x80000000u, 0xFFFFFFFFu}},
    {"L_GetFontPropertyName",
     L_GetFontPropertyName,
     {N(L_FP_SERIF), N(L_FP_PROPORC)},
     {0u, 3u, 4u, 0xFFFFFFFFu}},
};

TEST(NameTables, SparseSetsNameOnlyTheirValues) {
    for (const SparseTable& t : kSparseTables) {
        SCOPED_TRACE(t.function);
        for (const Named& n : t.named)
            EXPECT_STREQ(t.get(n.value), n.name) << std::hex << "value 0x" << n.value;
        // The fallback must match exactly here. The hex output lets a failing value be compared
        // directly with the table, where most samples are written that way.
        for (uint32_t v : t.unnamed) EXPECT_STREQ(t.get(v), kUnknownType) << std::hex << "value 0x" << v;
    }
}

TEST(NameTables, SparseSetsAreComplete) {
    // Every result code, code page and page-state bit of the interface has its name.
    EXPECT_EQ(kSparseTables[0].named.size(), 46u);
    // The sizes are those of the lists in this test, counted by hand. They catch an entry lost
    // while editing; whether the functions know the names is checked by the test above. A new code
    // page or state therefore needs both an entry and a higher number. The fourth table has no
    // such count.
    EXPECT_EQ(kSparseTables[1].named.size(), 25u);
    EXPECT_EQ(kSparseTables[2].named.size(), 23u);
    EXPECT_STREQ(L_GetErrorName(L_FERROR_MISSING), "L_FERROR_MISSING");
    EXPECT_STREQ(L_GetCodePageName(1257), "L_CP_1257");
    // 1255 falls into the gap before 1257, the highest code page listed, so being below the last
    // value is not enough to get a name.
    EXPECT_STREQ(L_GetCodePageName(1255), kUnknownType);
}

TEST(LanguageNames, FixedIdsAndEngineNames) {
    EXPECT_STREQ(L_GetLanguageName(LANG_NO), "LANG_NO");
    EXPECT_STREQ(L_GetLanguageName(LANG_AUTO), "LANG_AUTO");
    // Ids the engine names give its own text; the others below 127 are formatted like any id.
    int named = 0;
    for (uint32_t id = 0; id < 127; ++id) {
        // Cleared on each round, so a name left from the previous id cannot be mistaken for this
        // one. The call's result is not looked at; a null name is the only sign that the engine
        // has no text for the id.
        CHR_LANGINFO info{};
        ChrGetLanguageInfo(id, &info);
        // The longest text is 14 + 2 + 8 + 1 = 25 characters plus the terminating zero, so 32
        // bytes are enough for any id.
        char expected[32];
        std::snprintf(expected, sizeof expected, "Unknown Type (0x%08x)", id);
        if (info.name) {
            // Compares pointers, not characters: the function has to return the engine's own
            // string and not a copy of it. The other branch compares characters, because there the
            // text comes from a different buffer.
            EXPECT_EQ(L_GetLanguageName(id), info.name) << "id " << id;
            ++named;
        } else {
            EXPECT_STREQ(L_GetLanguageName(id), expected) << "id " << id;
        }
    }
    // If the engine named nothing, each round would take the other branch and the loop would still
    // pass. This makes sure the first branch was really tested.
    EXPECT_GT(named, 0);
}

TEST(LanguageNames, UnnamedIdsAreFormattedWhole) {
    // 127 is the first id after the range of the loop above. The texts fix the format: eight
    // digits, padded with zeros, in lower case. The two ids with the top bit set show that the
    // number is printed as unsigned and in full, without a sign or a cut.
    const struct {
        LANGUAGES id;
        const char* text;
    } cases[] = {
        {127, "Unknown Type (0x0000007f)"},
        {0x12345678, "Unknown Type (0x12345678)"},
        {0x80000000u, "Unknown Type (0x80000000)"},
        {0xFFFFFFFDu, "Unknown Type (0xfffffffd)"},
    };
    for (const auto& c : cases) EXPECT_STREQ(L_GetLanguageName(c.id), c.text);
}

TEST(LanguageNames, NextUnnamedIdOverwritesTheTextOnlyOnTheSameThread) {
    // Keeps the pointer and takes no copy, since the test is about how long the text behind it
    // stays the same.
    const char* first = L_GetLanguageName(0x12345678);
    ASSERT_STREQ(first, "Unknown Type (0x12345678)");
    // Named ids leave the formatted text alone.
    L_GetLanguageName(LANG_NO);
    EXPECT_STREQ(first, "Unknown Type (0x12345678)");

    // The other thread formats an id of its own. If both threads shared one buffer, the text
    // behind first would change to 0xabcdef01.
    std::thread other([] { EXPECT_STREQ(L_GetLanguageName(0xABCDEF01u), "Unknown Type (0xabcdef01)"); });
    // Joining first makes sure the other thread has finished writing; without it, the check below
    // could pass merely because it ran too early.
    other.join();
    EXPECT_STREQ(first, "Unknown Type (0x12345678)");

    const char* second = L_GetLanguageName(200);
    // The same buffer is used again on this thread, so the old pointer stays valid but now shows
    // the new text: 200 is 0xc8. A caller who needs two such names at once has to copy the first
    // before asking for the second.
    EXPECT_EQ(second, first);
    EXPECT_STREQ(first, "Unknown Type (0x000000c8)");
}

} // namespace
