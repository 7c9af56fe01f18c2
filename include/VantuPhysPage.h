// The physical page (the L_PPG family): the page as recognition found it, its size, margins,
// rotation and alternatives, and its recognised letters.
//
// A page file holds at most one physical page; its page header creates it (L_PGAddPhysicalPage,
// L_PGAddEmptyPhysicalPage). Every function takes the page's identifier first and returns L_OK or the
// code of the failure; L_ERROR_MUSTINIT while the library is not initialised. A null pointer where a
// result must be written, or null letters with a count, is L_ERROR_PARAMETER. The functions that
// change the page refuse a read-only file with L_ERROR_READONLY and change nothing.
//
// Letters are 40-byte _LS_LETTER records in reading order, addressed by position 0 .. count - 1; a
// letter range {first, last} is half-open (the letters first .. last - 1). Positions and ranges out of
// bounds are L_ERROR_PARAMETER ("Wrong range"). The text ranges and anchors that the page's other
// objects hold follow every insertion and deletion. Letters and alternatives handed back are copies
// in the calling thread's result buffer: valid until that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the page object ------------------------------------------------------------------------------
// Opens the page once more (keep it open while you work on it) / closes it again; closing a page
// that you did not open does nothing.
VANTU_API RECERR L_PPGOpenLPhysicalPage(_LS_OBJID page);
VANTU_API RECERR L_PPGCloseLPhysicalPage(_LS_OBJID page);
// Deletes the page with its letters, ranges, anchors and every child, and takes it out of its page.
VANTU_API RECERR L_PPGDeleteLPhysicalPage(_LS_OBJID page);

// In 1/1440 inch; a new page is 12240 x 15840. The size is stored as given.
VANTU_API RECERR L_PPGSetPageSize(_LS_OBJID page, _LS_PAGESIZE size);
VANTU_API RECERR L_PPGGetPageSize(_LS_OBJID page, _LS_PAGESIZE* size);
// A negative margin is L_ERROR_PARAMETER and keeps the old margins; a new page has all four 0.
VANTU_API RECERR L_PPGSetMargin(_LS_OBJID page, _LS_MARGIN margin);
VANTU_API RECERR L_PPGGetMargin(_LS_OBJID page, _LS_MARGIN* margin);
// Stored as given. Files older than version 0x1001 do not keep it.
VANTU_API RECERR L_PPGSetRotation(_LS_OBJID page, _LE_ROTATION rotation);
VANTU_API RECERR L_PPGGetRotation(_LS_OBJID page, _LE_ROTATION* rotation);
// A counted array of 16-bit values that the library carries without reading them; a negative count is
// L_ERROR_PARAMETER. Files older than version 0x1030 do not keep them. The getter gives null and 0
// for none.
VANTU_API RECERR L_PPGSetAlternatives(_LS_OBJID page, const uint16_t* values, int32_t count);
VANTU_API RECERR L_PPGGetAlternatives(_LS_OBJID page, const uint16_t** values, uint32_t* count);

// ---- letters --------------------------------------------------------------------------------------
// Inserts count (>= 1) letters after the letter at position: -1 inserts in front, the letter count
// appends. The new letters join the text ranges that hold the letter at position and go on after it;
// an append joins none.
VANTU_API RECERR L_PPGInsertAfterLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                         int32_t count);
// Inserts count (>= 1) letters before the letter at position (0 .. letter count); they join the text
// ranges that begin at position.
VANTU_API RECERR L_PPGInsertBeforeLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                          int32_t count);
// Appends count (>= 1) letters; no text range or anchor changes.
VANTU_API RECERR L_PPGAddLetters(_LS_OBJID page, const _LS_LETTER* letters, int32_t count);
// Removes the letters of the range: 0 <= first <= last <= letter count, first below the count.
VANTU_API RECERR L_PPGDeleteLetters(_LS_OBJID page, _LS_COUNTRANGE range);
// Overwrites count letters in place from position (which must name a letter).
VANTU_API RECERR L_PPGModifyLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                    int32_t count);
// Replaces every letter by a copy of count (>= 0) letters. Text ranges and anchors keep their values.
VANTU_API RECERR L_PPGSetLetters(_LS_OBJID page, const _LS_LETTER* letters, int32_t count);
// A copy of all letters (null for none) and their count.
VANTU_API RECERR L_PPGGetLetters(_LS_OBJID page, const _LS_LETTER** letters, uint32_t* count);
VANTU_API RECERR L_PPGGetNumberOfLetters(_LS_OBJID page, uint32_t* count);
// A copy of the letters of a range and their number; an empty range gives null and 0.
VANTU_API RECERR L_PPGGetLettersRange(_LS_OBJID page, _LS_COUNTRANGE range, const _LS_LETTER** letters,
                                      uint32_t* count);
// The make-up bits of one letter: replaced, read, ORed in.
VANTU_API RECERR L_PPGSetMakeUpBits(_LS_OBJID page, int32_t position, uint32_t bits);
VANTU_API RECERR L_PPGGetMakeUpBits(_LS_OBJID page, int32_t position, uint32_t* bits);
VANTU_API RECERR L_PPGAddMakeUpBits(_LS_OBJID page, int32_t position, uint32_t bits);
// Gives every letter of the range the rectangle and, when baseline is not null, the baseline.
VANTU_API RECERR L_PPGSetRect(_LS_OBJID page, _LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline);

} // extern "C"
