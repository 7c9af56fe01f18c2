// The default records that new objects start from.
//
// These defaults mark no field as set and use the reserved colours that mean "no explicit colour";
// the defaults handed to callers (explicit colours, every field set) are a different family.
#pragma once

#include <cstdint>

#include "VantuRecords.h"

namespace vantu {

// No explicit colour: the default foreground of character formats and the default line colour.
inline constexpr uint32_t kColorDefaultFore = 0x80000000u;
// No explicit colour: the default background of character formats, pages, boxes, cells and text
// lines, the default pattern colour and the filler colour of pictures.
inline constexpr uint32_t kColorDefaultBack = 0xFF000002u;
// What both reserved colours become where a real colour is needed to fill an image area.
inline constexpr uint32_t kColorFill = 0xFFFFFFu;

_LS_CHARATTR DefaultCharFormat();
// No tabs: the array is null and the count 0.
_LS_PARATTR DefaultParaFormat();
_LS_MARGIN DefaultMargin();
_LS_LINEATTR DefaultLineAttr();
_LS_PAGESIZE DefaultPageSize();
_LS_LETTER DefaultLetter();
_LS_PFONT DefaultPFont();
_LS_LINENUMBERINGATTR DefaultLineNumberingAttr();
_LS_OLINENUMBERINGATTR DefaultOLineNumberingAttr();

} // namespace vantu
