// Text dumps: values, records and identifier lists appended to a readable 8-bit text.
//
// Every function appends to `dst`, a zero-terminated text, and keeps `*remaining`: the size of the
// buffer minus the length of the text already in it (set it to the buffer's size when the text is
// empty). The functions need no initialised library, take no lock, keep no state and never fail.
//
// A dump is made of pieces, appended in order:
// - fixed pieces, numbers and the caller's 8-bit texts are appended only while *remaining is above
//   80; otherwise nothing is appended and *remaining becomes 0. A piece that would not leave room
//   for the terminator is cut to *remaining - 1 characters.
// - texts converted from 16-bit strings to UTF-8 are appended whole when *remaining, read as a
//   signed 32-bit number, exceeds their length, and otherwise left out with *remaining unchanged.
// So the text and its terminator always stay within the buffer the caller describes, and a dump
// that runs short is a prefix of the full dump. The library trusts `*remaining` (it cannot check
// it) and the terminator of the text already in `dst`, which it reads only when it has something
// to append. A null `dst` or `remaining` makes a call do nothing.
//
// Signed and unsigned numbers print with "%d" (an unsigned value of 2^31 or more prints negative);
// colours, masks and hexadecimal fields print in lower-case hexadecimal without a prefix.
// Enumeration values print as their names (VantuNames.h), "Unknown Type" for values without one.
// The language of a character format may be formatted into the calling thread's name buffer.
#pragma once

#include <cstddef>
#include <string>

#include "VantuRecords.h"
#include "VantuTypes.h"

class CLLocalIdList;
class CLObjIdList;
class CLTextlikeList;
class CLBoxList;

extern "C" {

// ---- texts and scalars -----------------------------------------------------------------------------
// Appends the caller's 8-bit text (a C string / a std::string) as a fixed piece.
VANTU_API void L_AddStr(char* dst, const char* text, size_t* remaining); // null text counts as ""
VANTU_API void L_AddString(char* dst, const std::string& text, size_t* remaining);
// In UTF-8, whole or not at all.
VANTU_API void L_AddWStr(char* dst, const VWCHAR* text, size_t* remaining);
// Every unit narrowed to its low byte, up to the first unit whose low byte is 0.
VANTU_API void L_AddWString(char* dst, const std::u16string& text, size_t* remaining);
VANTU_API void L_AddIntStr(char* dst, int32_t value, size_t* remaining);
VANTU_API void L_AddUIntStr(char* dst, uint32_t value, size_t* remaining);
VANTU_API void L_AddHexUIntStr(char* dst, uint32_t value, size_t* remaining);
VANTU_API void L_AddColorStr(char* dst, uint32_t color, size_t* remaining);
VANTU_API void L_AddBoolStr(char* dst, int value, size_t* remaining); // "TRUE" for any non-zero value

// ---- geometry and decoration -----------------------------------------------------------------------
// Each appends the record's fields, enumeration values by name.
VANTU_API void L_AddPageSizeStr(char* dst, _LS_PAGESIZE size, size_t* remaining);
// Printed as ( left, top, right, bottom ), which is not the stored order.
VANTU_API void L_AddMarginStr(char* dst, _LS_MARGIN margin, size_t* remaining);
VANTU_API void L_AddRectStr(char* dst, tagRECT rect, size_t* remaining);
VANTU_API void L_AddPositionStr(char* dst, _LS_POSITION position, size_t* remaining);
VANTU_API void L_AddCountRangeStr(char* dst, _LS_COUNTRANGE range, size_t* remaining);
VANTU_API void L_AddColumnSizeStr(char* dst, _LS_COLUMNSIZE size, size_t* remaining);
VANTU_API void L_AddSize(char* dst, tagSIZE size, size_t* remaining);
VANTU_API void L_AddRoundCornerStr(char* dst, _LS_ROUNDCORNER corner, size_t* remaining);
VANTU_API void L_AddShadowStr(char* dst, _LS_SHADOW shadow, size_t* remaining);
VANTU_API void L_AddPatternStr(char* dst, _LS_PATTERN pattern, size_t* remaining);
VANTU_API void L_AddLineAttrStr(char* dst, _LS_LINEATTR line, size_t* remaining);
VANTU_API void L_AddRelativeToStr(char* dst, _LS_RELATIVETO relative, size_t* remaining);
VANTU_API void L_AddObjIdStr(char* dst, _LS_OBJID id, size_t* remaining);
VANTU_API void L_AddAnchorStr(char* dst, _LS_ANCHOR anchor, size_t* remaining);
// The rectangles are printed only when the array is there and the count is positive; the array
// must then hold `count` rectangles.
VANTU_API void L_AddShapeStr(char* dst, size_t* remaining, _LS_SHAPE shape);

// ---- format records --------------------------------------------------------------------------------
// Each appends the record's fields, enumeration values by name.
VANTU_API void L_AddLineSpaceingStr(char* dst, _LS_LINESPACING spacing, size_t* remaining);
VANTU_API void L_AddPaginationStr(char* dst, _LS_PAGINATION pagination, size_t* remaining);
VANTU_API void L_AddDropCap(char* dst, size_t* remaining, _LS_DROPCAP dropCap);
VANTU_API void L_AddTabStr(char* dst, _LS_TAB tab, size_t* remaining);
// The face name may be null (printed as an empty name).
VANTU_API void L_AddFontAttrStr(char* dst, _LS_FONTATTR font, size_t* remaining);
// Prefix, suffix and separator are read up to their first 0 unit, three units at most.
VANTU_API void L_AddBulletsStr(char* dst, size_t* remaining, _LS_BULLETS bullets);
VANTU_API void L_AddPFontStr(char* dst, size_t* remaining, _LS_PFONT font);
VANTU_API void L_AddCharAttrStr(char* dst, size_t* remaining, _LS_CHARATTR attr);
// The tabs are printed only when the array is there and the count is positive; the array must then
// hold `tabCount` tabs.
VANTU_API void L_AddParAttrStr(char* dst, size_t* remaining, _LS_PARATTR attr);
VANTU_API void L_AddLetterStr(char* dst, size_t* remaining, _LS_LETTER letter);
// One line: the index, the letter as UTF-8 and its fields in fixed-width columns.
VANTU_API void L_AddLetterStrIdx(char* dst, size_t* remaining, int32_t index, _LS_LETTER letter);

// ---- identifier lists -----------------------------------------------------------------------------
// "{", every identifier followed by ",", "}": {3,5,} and {} for an empty list. The entries print
// as they stand, without asking whether their objects still exist, and the lists stay unchanged.
VANTU_API void L_AddLocalIdListStr(char* dst, const CLLocalIdList& list, size_t* remaining);
// Each identifier as L_AddObjIdStr prints it, in the slot of the list's own storage.
VANTU_API void L_AddObjIdListStr(char* dst, const CLObjIdList& list, size_t* remaining);
// The identifiers of an output paragraph's text, as L_AddObjIdListStr prints them.
VANTU_API void L_AddTextlikeListStr(char* dst, const CLTextlikeList& list, size_t* remaining);
// Every entry in ascending key order as "(" box id "," reserved "," reserved "," relative-to
// paragraph id ")" followed by ","; the rule-line id is not printed.
VANTU_API void L_AddBoxListStr(char* dst, const CLBoxList& list, size_t* remaining);

} // extern "C"
