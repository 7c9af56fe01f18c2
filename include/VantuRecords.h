// Plain records of the exported interface: geometry, lines and decoration, letters and the
// text-format records.
//
// Every record here crosses the interface by value, so its field order and widths are fixed:
// natural C alignment except where a record says it is packed, and every size is checked below.
// Lengths on a page are in 1/1440 inch. None of these records owns memory except through the
// arrays that a holder hands out (shape rectangles, paragraph tabs, font names).
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuTypes.h"

// ---- geometry -----------------------------------------------------------------------------------

// tagRECT and tagSIZE are the platform's, as the kernel image library takes them.
#include "tesmo/geometry.h"

// A bounding rectangle with a counted array of rectangles; count 0 means no array.
struct _LS_SHAPE {
    tagRECT bound;
    int32_t count;
    tagRECT* rects;
};
static_assert(sizeof(_LS_SHAPE) == 32);

struct _LS_PAGESIZE {
    int32_t width;
    int32_t height;
};
static_assert(sizeof(_LS_PAGESIZE) == 8);

// Note the order: top, bottom, right, left.
struct _LS_MARGIN {
    int32_t top;
    int32_t bottom;
    int32_t right;
    int32_t left;
};
static_assert(sizeof(_LS_MARGIN) == 16);

struct _LS_POSITION {
    int32_t x;
    int32_t y;
};
static_assert(sizeof(_LS_POSITION) == 8);

// Inclusive for table cells (row or column range), half-open [first, last) for letter ranges.
struct _LS_COUNTRANGE {
    int32_t first;
    int32_t last;
};
static_assert(sizeof(_LS_COUNTRANGE) == 8);

// The width of one column and the space after it.
struct _LS_COLUMNSIZE {
    int32_t width;
    int32_t spaceAfter;
};
static_assert(sizeof(_LS_COLUMNSIZE) == 8);

// Two reference kinds in stored order.
struct _LS_RELATIVETO {
    _LE_RELATIVE first;
    _LE_RELATIVE second;
};
static_assert(sizeof(_LS_RELATIVETO) == 8);

// The object an item is anchored to. Packed: the identifier sits at byte 4, the record is 12 bytes.
#pragma pack(push, 4)
struct _LS_ANCHOR {
    _LE_FLOWTYPE type;
    _LS_OBJID object;
};
#pragma pack(pop)
static_assert(sizeof(_LS_ANCHOR) == 12);
static_assert(offsetof(_LS_ANCHOR, object) == 4);

// ---- lines and decoration -----------------------------------------------------------------------

struct _LS_LINEATTR {
    _LE_LINESTYLE style;
    int32_t width;
    uint32_t color;
};
static_assert(sizeof(_LS_LINEATTR) == 12);

struct _LS_BORDER {
    _LS_LINEATTR top;
    _LS_LINEATTR bottom;
    _LS_LINEATTR left;
    _LS_LINEATTR right;
};
static_assert(sizeof(_LS_BORDER) == 48);

// The four sides of a border and the two inner lines of a table grid. A line whose style is below
// 2 leaves the grid line it addresses unchanged.
struct _LS_BORDERSTYLE {
    _LS_LINEATTR top;
    _LS_LINEATTR bottom;
    _LS_LINEATTR left;
    _LS_LINEATTR right;
    _LS_LINEATTR innerVertical;
    _LS_LINEATTR innerHorizontal;
};
static_assert(sizeof(_LS_BORDERSTYLE) == 72);

struct _LS_SHADOW {
    _LE_RECTCORNER corner;
    int32_t size;
};
static_assert(sizeof(_LS_SHADOW) == 8);

struct _LS_PATTERN {
    _LE_PATTERNTYPE type;
    uint32_t color;
};
static_assert(sizeof(_LS_PATTERN) == 8);

struct _LS_ROUNDCORNER {
    _LE_RECTCORNER corners; // a set of corner bits
    int32_t radius;
};
static_assert(sizeof(_LS_ROUNDCORNER) == 8);

// ---- letters ------------------------------------------------------------------------------------

// One recognised character. The aux fields are carried as they are, never interpreted.
struct _LS_LETTER {
    tagRECT rect;
    uint16_t code; // one UTF-16 unit; 9 is a tab, 10 a new line
    uint16_t aux16;
    uint8_t aux8a;
    uint8_t aux8b;
    uint32_t aux32a;
    uint32_t makeUp;
    int16_t baseline;
    uint32_t aux32b;
};
static_assert(sizeof(_LS_LETTER) == 40);
static_assert(offsetof(_LS_LETTER, code) == 16 && offsetof(_LS_LETTER, aux8a) == 20);
static_assert(offsetof(_LS_LETTER, aux32a) == 24 && offsetof(_LS_LETTER, makeUp) == 28);
static_assert(offsetof(_LS_LETTER, baseline) == 32 && offsetof(_LS_LETTER, aux32b) == 36);

// ---- character format ---------------------------------------------------------------------------

struct _LS_CHARATTR {
    uint32_t set;
    int32_t size; // 1000 = default
    _LE_FONTSTYLE style;
    _LE_UNDERLINE under;
    _LE_STRIKETHROUGH strike;
    _LE_SUPERSCRIPT subSuper;
    uint32_t fColor;
    uint32_t bColor;
    LANGUAGES lang;
    int32_t spacing;
    int32_t scale; // 1000 = default
    _LE_TEXTDIRECTION direction;
    uint32_t variant;
};
static_assert(sizeof(_LS_CHARATTR) == 52);

// ---- paragraph format ---------------------------------------------------------------------------

struct _LS_LINESPACING {
    _LE_LINESPACINGTYPE type;
    int32_t value1;
    int32_t value2;
};
static_assert(sizeof(_LS_LINESPACING) == 12);

// prefix, suffix and separator hold up to three units and a terminating 0.
struct _LS_BULLETS {
    VWCHAR character;
    _LE_BULLETSTYPE type;
    VWCHAR prefix[4];
    VWCHAR suffix[4];
    VWCHAR separator[4];
    _LE_BULLETSSPACE space;
    int32_t level;
    int32_t number;
    tagRECT origRect;
    int32_t extra; // carried, not interpreted
};
static_assert(sizeof(_LS_BULLETS) == 64);
static_assert(offsetof(_LS_BULLETS, type) == 4 && offsetof(_LS_BULLETS, prefix) == 8);
static_assert(offsetof(_LS_BULLETS, space) == 32 && offsetof(_LS_BULLETS, origRect) == 44);

struct _LS_PAGINATION {
    _LE_STARTPAR start;
    uint32_t flag1; // boolean
    uint32_t flag2; // boolean
};
static_assert(sizeof(_LS_PAGINATION) == 12);

struct _LS_DROPCAP {
    _LE_DROPCAPTYPE Type;
    int32_t SizeInLine;
    int32_t Distance;
    int32_t CharNumber;
    int32_t FontSize;
};
static_assert(sizeof(_LS_DROPCAP) == 20);

struct _LS_TAB {
    int32_t position;
    _LE_ALIGNMENT alignment;
    _LE_LEADINGCHAR leader;
};
static_assert(sizeof(_LS_TAB) == 12);

// The holder owns the tab array and keeps it sorted ascending by position.
struct _LS_PARATTR {
    uint32_t set;
    _LE_ALIGNMENT alignment;
    int32_t firstLineIndent;
    int32_t leftIndent;
    int32_t rightIndent;
    int32_t spaceBefore; // never negative
    int32_t spaceAfter;  // never negative
    _LS_LINESPACING lineSpacing;
    _LS_BULLETS bullets;
    _LS_PAGINATION pagination;
    _LS_DROPCAP dropCap;
    _LS_TAB* tabs;
    int32_t tabCount;
};
static_assert(sizeof(_LS_PARATTR) == 152);
static_assert(offsetof(_LS_PARATTR, bullets) == 40 && offsetof(_LS_PARATTR, dropCap) == 116);
static_assert(offsetof(_LS_PARATTR, tabs) == 136 && offsetof(_LS_PARATTR, tabCount) == 144);

// ---- fonts --------------------------------------------------------------------------------------

// name points at the holder's string or at a copy in the caller's result buffer.
struct _LS_FONTATTR {
    const VWCHAR* name;
    _LE_FONTFAMILY family;
    _LE_FONTPITCH pitch;
};
static_assert(sizeof(_LS_FONTATTR) == 16);

// The physical font measured on a page. The aux fields are carried, never interpreted.
struct _LS_PFONT {
    uint8_t smallCaps;
    uint8_t style;
    uint16_t highCount; // number of high letters
    uint16_t highSize;  // high letter size
    uint16_t lowCount;  // number of low letters
    uint16_t lowSize;   // low letter size
    uint16_t aux1;
    uint16_t aux2;
    int16_t aux3;
    uint32_t bColor;
    uint32_t fColor;
    uint8_t slant; // italicness
    uint8_t boldness;
    uint32_t underline;     // boolean
    uint32_t strikethrough; // boolean
    _LE_SUPERSCRIPT subSuper;
    uint32_t auxFlag; // boolean
    uint32_t aux4;
    uint32_t aux5;
    uint32_t aux6;
};
static_assert(sizeof(_LS_PFONT) == 56);
static_assert(offsetof(_LS_PFONT, aux3) == 14 && offsetof(_LS_PFONT, bColor) == 16);
static_assert(offsetof(_LS_PFONT, slant) == 24 && offsetof(_LS_PFONT, underline) == 28);
static_assert(offsetof(_LS_PFONT, aux4) == 44 && offsetof(_LS_PFONT, aux6) == 52);

// ---- line numbering -----------------------------------------------------------------------------

struct _LS_LINENUMBERINGATTR {
    int32_t value1; // negative: no line numbering
    int32_t value2;
    uint32_t flag; // boolean
};
static_assert(sizeof(_LS_LINENUMBERINGATTR) == 12);

// Packed to 4 bytes: the identifier sits at byte 60, the record is 68 bytes.
#pragma pack(push, 4)
struct _LS_OLINENUMBERINGATTR {
    int32_t value1;
    uint32_t flag;         // boolean
    _LS_CHARATTR charAttr; // the character format of the line numbers
    _LS_OBJID objectId;
};
#pragma pack(pop)
static_assert(sizeof(_LS_OLINENUMBERINGATTR) == 68);
static_assert(offsetof(_LS_OLINENUMBERINGATTR, objectId) == 60);
