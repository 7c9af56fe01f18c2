// Enumerations of the exported interface.
//
// Every enumeration is a 32-bit unsigned type: records store these values as u32 fields, and
// callers outside this library pass them across the interface as such. The values are fixed by
// stored files and by callers; never renumber them. A value outside an enumeration is not an
// error by itself: stored fields hold whatever a caller set, and the name functions (VantuNames.h)
// answer "Unknown Type" for it.
#pragma once

#include <cstdint>

// Style of a rule line or a border.
enum _LE_LINESTYLE : uint32_t {
    L_LS_INSIDE_CELL = 0,
    L_LS_NOSET = 1,
    L_LS_NO = 2,
    L_LS_SIMPLE = 3,
    L_LS_DOUBLE = 4,
    L_LS_DASH = 5,
    L_LS_DOTTED = 6,
};
static_assert(sizeof(_LE_LINESTYLE) == 4);

// Weight and slant of a character format.
enum _LE_FONTSTYLE : uint32_t {
    L_FS_NONE = 0,
    L_FS_BOLD = 1,
    L_FS_ITALIC = 2,
    L_FS_BOLDITALIC = 3,
};
static_assert(sizeof(_LE_FONTSTYLE) == 4);

// Underlining of a character format.
enum _LE_UNDERLINE : uint32_t {
    L_UL_NONE = 0,
    L_UL_SINGLE = 1,
    L_UL_DOUBLE = 2,
};
static_assert(sizeof(_LE_UNDERLINE) == 4);

// Strikethrough of a character format.
enum _LE_STRIKETHROUGH : uint32_t {
    L_ST_NONE = 0,
    L_ST_SINGLE = 1,
};
static_assert(sizeof(_LE_STRIKETHROUGH) == 4);

// Sub- and superscript; the values start at 1, 0 names nothing.
enum _LE_SUPERSCRIPT : uint32_t {
    L_SU_NONE = 1,
    L_SU_SUBSCRIPT = 2,
    L_SU_SUPERSCRIPT = 3,
    L_SU_DROPCAP = 4,
};
static_assert(sizeof(_LE_SUPERSCRIPT) == 4);

// Reading direction of text and the rotation of its characters.
enum _LE_TEXTDIRECTION : uint32_t {
    L_TD_DEFAULT = 0,
    L_TD_LEFT2RIGHT = 1,
    L_TD_RIGHT2LEFT = 2,
    L_TD_TOP2DOWN_ROWS_RIGHT = 3,
    L_TD_TOP2DOWN_ROWS_LEFT = 4,
    L_TD_TOP2DOWN_CHROT_CW_ROWS_LEFT = 5,
    L_TD_DOWN2TOP_CHROT_CCW_ROWS_RIGHT = 6,
};
static_assert(sizeof(_LE_TEXTDIRECTION) == 4);

// How an anchored object moves with the text.
enum _LE_FLOWTYPE : uint32_t {
    L_FLOW_NONE = 0,
    L_FLOW_FLOW = 1,
    L_FLOW_FIXED = 2,
    L_FLOW_LOCK = 3,
    L_FLOW_NONELOCK = 4,
};
static_assert(sizeof(_LE_FLOWTYPE) == 4);

// Horizontal alignment of a paragraph or a tab.
enum _LE_ALIGNMENT : uint32_t {
    L_ALIGN_NOSET = 0,
    L_ALIGN_LEFT = 1,
    L_ALIGN_CENTERED = 2,
    L_ALIGN_RIGHT = 3,
    L_ALIGN_JUSTIFIED = 4,
    L_ALIGN_DECIMAL = 5,
};
static_assert(sizeof(_LE_ALIGNMENT) == 4);

// How a paragraph's line spacing is measured.
enum _LE_LINESPACINGTYPE : uint32_t {
    L_LST_SINGLE = 0,
    L_LST_DOUBLE = 1,
    L_LST_ONEANDHALF = 2,
    L_LST_ATLEAST = 3,
    L_LST_EXACTLY = 4,
    L_LST_MULTIPLE = 5,
};
static_assert(sizeof(_LE_LINESPACINGTYPE) == 4);

// Kind of bullet or numbering of a list paragraph.
enum _LE_BULLETSTYPE : uint32_t {
    L_BULT_NONE = 0,
    L_BULT_BULLET = 1,
    L_BULT_NUMBER = 2,
    L_BULT_SMALLROMAN = 3,
    L_BULT_CAPROMAN = 4,
    L_BULT_SMALLLETTER = 5,
    L_BULT_CAPLETTER = 6,
    L_BULT_KATAKANA = 7,
    L_BULT_ASIANNUMBER = 8,
};
static_assert(sizeof(_LE_BULLETSTYPE) == 4);

// What separates a bullet from the paragraph text.
enum _LE_BULLETSSPACE : uint32_t {
    L_BULS_NONE = 0,
    L_BULS_TAB = 1,
    L_BULS_SPACE = 2,
};
static_assert(sizeof(_LE_BULLETSSPACE) == 4);

// The bullet character of a bulleted paragraph.
enum _LE_BULLETSCHR : uint32_t {
    L_BULC_BULLET = 0,
    L_BULC_WHITE_BULLET = 1,
    L_BULC_BLACK_SMALL_SQUARE = 2,
    L_BULC_LOWER_RIGHT_SHADOWED_WHITE_SQUARE = 3,
    L_BULC_TRIANGULAR_BULLET = 4,
    L_BULC_CHECK_MARK = 5,
    L_BULC_ASTERISK_OPERATOR = 6,
    L_BULC_MINUS_SIGN = 7,
    L_BULC_BLACK_DIAMOND_SUIT = 8,
};
static_assert(sizeof(_LE_BULLETSCHR) == 4);

// Parentheses and dots around a paragraph number.
enum _LE_BULLETSFORMAT : uint32_t {
    L_BULF_NONE = 0,
    L_BULF_ENDPARENTHESES = 1,
    L_BULF_BEGINENDPARENTHESES = 2,
    L_BULF_DOT = 3,
};
static_assert(sizeof(_LE_BULLETSFORMAT) == 4);

// Where a paragraph starts.
enum _LE_STARTPAR : uint32_t {
    L_SP_NEWPAGE = 0,
    L_SP_NEWCOLUMN = 1,
    L_SP_CONTINUE = 2,
};
static_assert(sizeof(_LE_STARTPAR) == 4);

// Leader drawn up to a tab stop.
enum _LE_LEADINGCHAR : uint32_t {
    L_LEADER_NOT = 0,
    L_LEADER_DOTTED = 1,
    L_LEADER_HYPHENATED = 2,
    L_LEADER_SINGLE_LINE = 3,
    L_LEADER_HEAVY_LINE = 4,
};
static_assert(sizeof(_LE_LEADINGCHAR) == 4);

// Placement of a drop capital.
enum _LE_DROPCAPTYPE : uint32_t {
    L_DROP_NONE = 0,
    L_DROP_DROPPED = 1,
    L_DROP_INMARGIN = 2,
};
static_assert(sizeof(_LE_DROPCAPTYPE) == 4);

// What a position is measured from.
enum _LE_RELATIVE : uint32_t {
    L_RELTO_MARGIN = 0,
    L_RELTO_PAGE = 1,
    L_RELTO_PARAGRAPH = 2,
};
static_assert(sizeof(_LE_RELATIVE) == 4);

// Generic family of a font.
enum _LE_FONTFAMILY : uint32_t {
    L_FF_DONTCARE = 0,
    L_FF_ROMAN = 1,
    L_FF_SWISS = 2,
    L_FF_MODERN = 3,
    L_FF_SCRIPT = 4,
    L_FF_DECORATIVE = 5,
};
static_assert(sizeof(_LE_FONTFAMILY) == 4);

// Pitch of a font.
enum _LE_FONTPITCH : uint32_t {
    L_FP_DEFAULT = 0,
    L_FP_FIXED = 1,
    L_FP_VARIABLE = 2,
};
static_assert(sizeof(_LE_FONTPITCH) == 4);

// Corners of a rectangle; the values are bits.
enum _LE_RECTCORNER : uint32_t {
    L_RC_NONE = 0,
    L_RC_TOPLEFT = 1,
    L_RC_TOPRIGHT = 2,
    L_RC_BOTTOMLEFT = 4,
    L_RC_BOTTOMRIGHT = 8,
};
static_assert(sizeof(_LE_RECTCORNER) == 4);

// Fill pattern of a shading; the numbered ones are percentages of coverage.
enum _LE_PATTERNTYPE : uint32_t {
    L_P_UNKNOWN = 0,
    L_P_NONE = 1,
    L_P_VERTICAL = 2,
    L_P_HORIZONTAL = 3,
    L_P_FDIAGONAL = 4,
    L_P_BDIAGONAL = 5,
    L_P_CROSS = 6,
    L_P_DIAGCROSS = 7,
    L_P_5 = 8,
    L_P_10 = 9,
    L_P_20 = 10,
    L_P_25 = 11,
    L_P_30 = 12,
    L_P_40 = 13,
    L_P_50 = 14,
    L_P_60 = 15,
    L_P_70 = 16,
    L_P_75 = 17,
    L_P_80 = 18,
    L_P_90 = 19,
    L_P_GRADHORIZONTAL = 20,
    L_P_GRADVERTICAL = 21,
};
static_assert(sizeof(_LE_PATTERNTYPE) == 4);

// Kind of a zone on the physical page.
enum _LE_ZONETYPE : uint32_t {
    L_ZONE_TEXT = 0,
    L_ZONE_TABLE = 1,
    L_ZONE_GRAPHICS = 2,
    L_ZONE_MULTICOL = 3,
    L_ZONE_REVERSETEXT = 4,
    L_ZONE_IGNORE = 5,
    L_ZONE_AUTO = 6,
    L_ZONE_FRAME = 7,
    L_ZONE_PREDOC_TEXT = 8,
    L_ZONE_PREDOC_TABLE = 9,
    L_ZONE_PREDOC_GRAPHICS = 10,
    L_ZONE_FORM = 11,
};
static_assert(sizeof(_LE_ZONETYPE) == 4);

// Whether a zone was found by the engine or drawn by hand.
enum _LE_ZONEORIGIN : uint32_t {
    L_ZO_AUTODETECT = 0,
    L_ZO_MANUAL = 1,
};
static_assert(sizeof(_LE_ZONEORIGIN) == 4);

// Orientation of a rule line.
enum _LE_DIRECTION : uint32_t {
    L_D_VERTICAL = 0,
    L_D_HORIZONTAL = 1,
};
static_assert(sizeof(_LE_DIRECTION) == 4);

// Content of a logical area.
enum _LE_AREATYPE : uint32_t {
    L_AREA_TEXT = 0,
    L_AREA_PIC = 1,
    L_AREA_TABLE = 2,
};
static_assert(sizeof(_LE_AREATYPE) == 4);

// Kind of a collection.
enum _LE_COLLECTIONTYPE : uint32_t {
    L_CT_UNKNOWN = 0,
};
static_assert(sizeof(_LE_COLLECTIONTYPE) == 4);

// Kind of a field code.
enum _LE_FIELDCODETYPE : uint32_t {
    L_FC_NONE = 0,
    L_FC_PAGENUMBER = 1,
    L_FC_REFERENCED = 2,
};
static_assert(sizeof(_LE_FIELDCODETYPE) == 4);

// Colour kind of a picture.
enum _LE_PICTYPE : uint32_t {
    L_PIC_COLOR = 0,
    L_PIC_GRAY = 1,
    L_PIC_HALFTONE = 2,
    L_PIC_LINEART = 3,
    L_PIC_LOGO = 4,
};
static_assert(sizeof(_LE_PICTYPE) == 4);

// Role of a group of paragraphs in the document.
enum _LE_GROUPTYPE : uint32_t {
    L_GT_UNKNOWN = 0,
    L_GT_TITLE = 1,
    L_GT_SUBTITLE = 2,
    L_GT_HEADING = 3,
    L_GT_BODY = 4,
    L_GT_HEADER = 5,
    L_GT_FOOTER = 6,
    L_GT_CAPTION = 7,
    L_GT_OUTLINE = 8,
    L_GT_TABLEOFCONTENTS = 9,
    L_GT_QUOTATION = 10,
    L_GT_PICTUREWCAP = 11,
    L_GT_TABLEWCAP = 12,
    L_GT_TABLE = 13,
    L_GT_PICTURE = 14,
    L_GT_DOC_HEADER = 15,
    L_GT_DOC_FOOTER = 16,
    L_GT_AREA = 17,
    L_GT_PG_HEADER = 18,
    L_GT_PG_FOOTER = 19,
};
static_assert(sizeof(_LE_GROUPTYPE) == 4);

// Content kind of a table cell.
enum _LE_CELLTYPE : uint32_t {
    L_CELLTYP_TEXT = 0,
    L_CELLTYP_DATE = 1,
    L_CELLTYP_TIME = 2,
    L_CELLTYP_NUMBER = 3,
    L_CELLTYP_CURRENCY = 4,
};
static_assert(sizeof(_LE_CELLTYPE) == 4);

// Who made a style.
enum _LE_STYLESTATE : uint32_t {
    L_SS_MANUALLYCREATED = 0,
    L_SS_FORMATTERCREATED = 1,
    L_SS_FORMATTERCREATED_HEADING = 2,
    L_SS_DEFAULT = 3,
};
static_assert(sizeof(_LE_STYLESTATE) == 4);

// Header or footer.
enum _LE_HDRFOOTERTYPE : uint32_t {
    L_HDRFOO_HEADER = 0,
    L_HDRFOO_FOOTER = 1,
};
static_assert(sizeof(_LE_HDRFOOTERTYPE) == 4);

// Pages on which a header or footer shows; the values start at 1, 0 names nothing.
enum _LE_WHEREVISIBLETYPE : uint32_t {
    L_WHERE_FIRSTPAGE = 1,
    L_WHERE_ODDPAGE = 2,
    L_WHERE_ODD_AND_FIRSTPAGE = 3,
    L_WHERE_EVENPAGE = 4,
    L_WHERE_EVEN_AND_FIRSTPAGE = 5,
    L_WHERE_ODD_AND_EVENPAGE = 6,
    L_WHERE_EVERYWHERE = 7,
};
static_assert(sizeof(_LE_WHEREVISIBLETYPE) == 4);

// How a table is written out.
enum _LE_RENDERTABLETYPE : uint32_t {
    L_RT_TABBED = 0,
    L_RT_TABLE = 1,
};
static_assert(sizeof(_LE_RENDERTABLETYPE) == 4);

// How text flows around a box.
enum _LE_WRAPPINGMODE : uint32_t {
    L_WRAP_NONE = 0,
    L_WRAP_THROUGH = 1,
    L_WRAP_TOPANDBOTTOM = 2,
    L_WRAP_SQUARE_BOTHSIDE = 3,
    L_WRAP_SQUARE_LEFT = 4,
    L_WRAP_SQUARE_RIGHT = 5,
    L_WRAP_SQUARE_LARGESTSIDE = 6,
    L_WRAP_TIGHT_BOTHSIDE = 7,
    L_WRAP_TIGHT_LEFT = 8,
    L_WRAP_TIGHT_RIGHT = 9,
    L_WRAP_TIGHT_LARGESTSIDE = 10,
    L_WRAP_IRREGULAR = 11,
    L_WRAP_SQUARE_BOTHSIDE_FILLER = 12,
};
static_assert(sizeof(_LE_WRAPPINGMODE) == 4);

// Where a section starts.
enum _LE_SECTIONSTART : uint32_t {
    L_SSTART_NEW_PAGE = 0,
    L_SSTART_NEW_COLUMN = 1,
    L_SSTART_CONTINUOUS = 2,
    L_SSTART_EVEN_PAGE = 3,
    L_SSTART_ODD_PAGE = 4,
    L_SSTART_NEW_FILE = 5,
    L_SSTART_CONTINUOUS_FILLER = 6,
};
static_assert(sizeof(_LE_SECTIONSTART) == 4);

// Vertical alignment inside a cell or a box.
enum _LE_VERTALIGNMENT : uint32_t {
    L_VALIGN_TOP = 0,
    L_VALIGN_MIDDLE = 1,
    L_VALIGN_BOTTOM = 2,
};
static_assert(sizeof(_LE_VERTALIGNMENT) == 4);

// Kind of a table.
enum _LE_TABLETYPE : uint32_t {
    L_TT_NO = 0,
    L_TT_TABLE = 1,
    L_TT_TABLEINDEX = 2,
    L_TT_TABLEOFCONTENTS = 3,
    L_TT_TABLEOFFIGURE = 4,
};
static_assert(sizeof(_LE_TABLETYPE) == 4);

// Kind of a frame.
enum _LE_FRAMETYPE : uint32_t {
    L_FT_FRAME = 0,
    L_FT_ZONE = 1,
    L_FT_PREDOC_FRAME = 2,
    L_FT_FORMZONE = 3,
};
static_assert(sizeof(_LE_FRAMETYPE) == 4);

// Rotation in steps of 90 degrees.
enum _LE_ROTATION : uint32_t {
    L_RO_0 = 0,
    L_RO_90 = 1,
    L_RO_180 = 2,
    L_RO_270 = 3,
};
static_assert(sizeof(_LE_ROTATION) == 4);

// Kind of a form field.
enum _LE_FORMTYPE : uint32_t {
    L_FOT_NONE = 0,
    L_FOT_COMB = 1,
    L_FOT_MULTILINE = 2,
};
static_assert(sizeof(_LE_FORMTYPE) == 4);

// Script group of a language.
enum _LE_LANGGROUP : uint32_t {
    LG_EURO = 0,
    LG_ASIAN = 1,
    LG_ARABIC = 2,
};
static_assert(sizeof(_LE_LANGGROUP) == 4);

// Code pages for 8-bit text. The numbered ones carry the number of the code page itself.
enum _LE_CODEPAGE : uint32_t {
    L_CP_NO_CODEPAGE = 0,
    L_CP_UNICODE = 1,
    L_CP_WORDPERFECT = 2,
    L_CP_437 = 437,
    L_CP_708 = 708,
    L_CP_709 = 709,
    L_CP_710 = 710,
    L_CP_711 = 711,
    L_CP_720 = 720,
    L_CP_819 = 819,
    L_CP_850 = 850,
    L_CP_852 = 852,
    L_CP_860 = 860,
    L_CP_862 = 862,
    L_CP_863 = 863,
    L_CP_864 = 864,
    L_CP_865 = 865,
    L_CP_866 = 866,
    L_CP_932 = 932,
    L_CP_1250 = 1250,
    L_CP_1251 = 1251,
    L_CP_1252 = 1252,
    L_CP_1253 = 1253,
    L_CP_1254 = 1254,
    L_CP_1257 = 1257,
};
static_assert(sizeof(_LE_CODEPAGE) == 4);

// States of a page. A page state is a combination of these bits, stored as a u32.
enum _LE_PAGESTATE : uint32_t {
    L_PS_NEED_REOCR = 0x1,
    L_PS_DOC_CROSSREF_PROCESSED = 0x2,
    L_PS_DOC_STYLE_PROCESSED = 0x4,
    L_PS_DOC_HEADERFOOTER_PROCESSED = 0x8,
    L_PS_DOC_MARGIN_PROCESSED = 0x10,
    L_PS_PAGE_PROCESSED = 0x20,
    L_PS_PAGE_PROOFED = 0x40,
    L_PS_PAGE_PLENKED = 0x80,
    L_PS_PAGE_VISITED = 0x100,
    L_PS_NO_ROD = 0x200,
    L_PS_TO_BE_SAVED = 0x400,
    L_PS_SAVED = 0x800,
    L_PS_EDITED = 0x1000,
    L_PS_FIND_ADDITIONAL_ZONES = 0x2000,
    L_PS_EDITED_ZONES = 0x4000,
    L_PS_HAS_ZONE = 0x8000,
    L_PS_PAGE_LOADED = 0x10000,
    L_PS_PAGE_RECOGNIZED = 0x20000,
    L_PS_PAGE_DOCFORMATTED = 0x40000,
    L_PS_PAGE_NEEDSPELL = 0x80000,
    L_PS_HAS_TEXT = 0x100000,
    L_PS_DOC_PAGESATISTICS_CREATED = 0x200000,
    L_PS_DOC_HEADING_PROCESSED = 0x4000000,
};
static_assert(sizeof(_LE_PAGESTATE) == 4);

// Properties of a font.
enum _LE_FONTPROPERTY : uint32_t {
    L_FP_SERIF = 1,
    L_FP_PROPORC = 2,
};
static_assert(sizeof(_LE_FONTPROPERTY) == 4);

// Counters of a page's recognition statistics, by index.
enum _LE_STATISTICS : uint32_t {
    L_ST_REJECTED_CHAR = 0,
    L_ST_SUSPECT_WORD = 1,
    L_ST_CHAR = 2,
    L_ST_WORD = 3,
    L_ST_REC_TIME = 4,
    L_ST_ZONE = 5,
    L_ST_TABLE = 6,
    L_ST_GRAPHICS = 7,
};
static_assert(sizeof(_LE_STATISTICS) == 4);

// The recognition engine's language identifier. The engine's own languages are 0 to 126; the two
// values below stand for no language and for detection by the engine.
typedef uint32_t LANGUAGES;
#define LANG_NO ((LANGUAGES)0xFFFFFFFFu)
#define LANG_AUTO ((LANGUAGES)0xFFFFFFFEu)
