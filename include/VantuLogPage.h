// The logical page (the L_LPG family): the page's rebuilt layout, its geometry, and the
// character formats of its letters.
//
// A page file holds at most one logical page; its page header creates it (L_PGAddLogicalPage), after
// the physical page, whose letters it formats. Every function takes the logical page's identifier
// first and returns L_OK or the code of the failure; L_ERROR_MUSTINIT while the library is not
// initialised. A null pointer where a result must be written is L_ERROR_PARAMETER. The functions that
// change the page refuse a read-only file with L_ERROR_READONLY and change nothing.
//
// Letters and ranges. The letters belong to the physical page; a letter range {first, last} is
// half-open (the letters first .. last - 1). The letter functions here edit the physical page's
// letters and keep the formats with them: inserted letters take the format of the letters around
// them, appended letters (also an insert at or after the end) start with no format set, deleted
// letters take their formats with them.
//
// Formats. Every letter carries one character format (_LS_CHARATTR: a set mask and twelve fields),
// a page font and a page character style. The Set functions give every letter of a range one value;
// letters beyond the last are ignored, a negative bound is L_FERROR_INTERNAL, and a size or scale
// below 1 is L_ERROR_PARAMETER with no format changed, also for a range without letters. Letters of
// equal formats are kept together in runs, so the formats of a page cost what its distinct stretches
// cost.
//
// Walking. L_LPGInitTextRunIterator (or ...InRange) starts the page's own walk; each
// L_LPGNextTextRun gives the next piece (a stretch of letters of one format, cut further by the rules
// of L_LPGSetEndOfTextRun and L_LPGSetEndOfTextRunBeforeMakeUp, which stay set for the page) with
// found 1, and found 0 with {-1, -1} at the end. The GetTextRun functions then read the last piece;
// before the first piece or after the runs ran out they give no text or format, null ids and is-set
// 0, and the make-up functions give L_FERROR_INTERNAL. A walk is over once the page's formats or
// letters change: start it again. Walking a page that you have not opened (L_LPGOpenLLogicalPage)
// records the warning L_WARNING_NOTOPENED and goes on. Texts handed back are copies in the calling
// thread's result buffer: valid until that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the page object ------------------------------------------------------------------------------
// Opens the page once more (keep it open while you work on it) / closes it again; closing a page
// that you did not open does nothing.
VANTU_API RECERR L_LPGOpenLLogicalPage(_LS_OBJID page);
VANTU_API RECERR L_LPGCloseLLogicalPage(_LS_OBJID page);
// Deletes the page with every object of its lists and its formats, and takes it out of its page.
VANTU_API RECERR L_LPGDeleteLLogicalPage(_LS_OBJID page);
// Takes the page out of its page header and parks its identifier (L_GetFromScratch).
VANTU_API RECERR L_LPGSave(_LS_OBJID page);

// In 1/1440 inch; a new page is 12240 x 15840 with margins 0. Sizes are stored as given.
VANTU_API RECERR L_LPGSetPageSize(_LS_OBJID page, _LS_PAGESIZE size);
VANTU_API RECERR L_LPGGetPageSize(_LS_OBJID page, _LS_PAGESIZE* size);
// A negative side is stored as 0 and reported with L_ERROR_PARAMETER "negative margins".
VANTU_API RECERR L_LPGSetMargin(_LS_OBJID page, _LS_MARGIN margin);
VANTU_API RECERR L_LPGGetMargin(_LS_OBJID page, _LS_MARGIN* margin);
// The ideal page size of the rebuilt layout, the displacement of its containment and the page
// number (a new page: 0 x 0, (0, 0), 0). Files older than version 0x1010 keep none of the three.
VANTU_API RECERR L_LPGSetLogicalPageSize(_LS_OBJID page, _LS_PAGESIZE size);
VANTU_API RECERR L_LPGGetLogicalPageSize(_LS_OBJID page, _LS_PAGESIZE* size);
VANTU_API RECERR L_LPGSetDisplacement(_LS_OBJID page, int32_t x, int32_t y);
VANTU_API RECERR L_LPGGetDisplacement(_LS_OBJID page, int32_t* x, int32_t* y);
VANTU_API RECERR L_LPGSetPageNumber(_LS_OBJID page, int32_t number);
VANTU_API RECERR L_LPGGetPageNumber(_LS_OBJID page, int32_t* number);

// ---- letters --------------------------------------------------------------------------------------
// Replaces the make-up bits of the physical page's letter at `position` (which must name a letter).
VANTU_API RECERR L_LPGSetMakeUpBits(_LS_OBJID page, int32_t position, uint32_t bits);
// After the letter at `position` (-1: in front); at or after the last letter the letters are appended.
VANTU_API RECERR L_LPGInsertAfterLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                         int32_t count);
// Before the letter at `position`; at or after the letter count the letters are appended.
VANTU_API RECERR L_LPGInsertBeforeLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                          int32_t count);
VANTU_API RECERR L_LPGAddLetters(_LS_OBJID page, const _LS_LETTER* letters, int32_t count);
VANTU_API RECERR L_LPGDeleteLetters(_LS_OBJID page, _LS_COUNTRANGE range);
// Overwrites letters in place; their formats stay.
VANTU_API RECERR L_LPGModifyLetters(_LS_OBJID page, int32_t position, const _LS_LETTER* letters,
                                    int32_t count);

// ---- formatting a letter range ------------------------------------------------------------------------
// A page character style / page font by identifier (the null identifier clears it).
VANTU_API RECERR L_LPGSetLCharStyle(_LS_OBJID page, _LS_COUNTRANGE range, _LS_OBJID style);
// The fields flagged in the format's set mask; the other fields keep their values.
VANTU_API RECERR L_LPGSetCharFormat(_LS_OBJID page, _LS_COUNTRANGE range, _LS_CHARATTR format);
// Clears the bits from the set mask; the values stay.
VANTU_API RECERR L_LPGClearCharFormatSetBits(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t bits);
VANTU_API RECERR L_LPGSetLFontId(_LS_OBJID page, _LS_COUNTRANGE range, _LS_OBJID font);
// One field each, marked set. The style replaces the present one when `replace` is not 0, and is
// ORed into it otherwise (a style not set counts as 0).
VANTU_API RECERR L_LPGSetFontSize(_LS_OBJID page, _LS_COUNTRANGE range, int32_t size);
VANTU_API RECERR L_LPGSetFontStyle(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t style, uint32_t replace);
VANTU_API RECERR L_LPGSetUnderline(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t underline);
VANTU_API RECERR L_LPGSetForegroundColor(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t color);
VANTU_API RECERR L_LPGSetBackgroundColor(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t color);
VANTU_API RECERR L_LPGSetStrikethrough(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t strikethrough);
VANTU_API RECERR L_LPGSetSubSuperScript(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t subSuper);
VANTU_API RECERR L_LPGSetLanguage(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t language);
VANTU_API RECERR L_LPGSetCharSpacing(_LS_OBJID page, _LS_COUNTRANGE range, int32_t spacing);
VANTU_API RECERR L_LPGSetFontScale(_LS_OBJID page, _LS_COUNTRANGE range, int32_t scale);
VANTU_API RECERR L_LPGSetTextDirection(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t direction);
VANTU_API RECERR L_LPGSetFontVariant(_LS_OBJID page, _LS_COUNTRANGE range, uint32_t variant);

// ---- walking the formats ----------------------------------------------------------------------------
// Starts the page's own walk over all letters / over the letters of `range` (not checked).
VANTU_API RECERR L_LPGInitTextRunIterator(_LS_OBJID page);
VANTU_API RECERR L_LPGInitTextRunIteratorInRange(_LS_OBJID page, _LS_COUNTRANGE range);
// A piece also ends after a letter with any of the make-up bits (0: off) and, when `stopAfterTab` is
// not 0, after each tab letter.
VANTU_API RECERR L_LPGSetEndOfTextRun(_LS_OBJID page, uint32_t makeUpBits, uint32_t stopAfterTab);
// A piece also ends before a letter with any of the make-up bits (0: off).
VANTU_API RECERR L_LPGSetEndOfTextRunBeforeMakeUp(_LS_OBJID page, uint32_t makeUpBits);
VANTU_API RECERR L_LPGNextTextRun(_LS_OBJID page, _LS_COUNTRANGE* range, uint32_t* found);

// The piece's text, its whole character format, and its page font and page character style (each
// with the page's slot; 0 when the piece has none, and before or after the walk).
VANTU_API RECERR L_LPGGetTextRunText(_LS_OBJID page, const VWCHAR** text);
VANTU_API RECERR L_LPGGetTextRunFormat(_LS_OBJID page, _LS_CHARATTR* format);
VANTU_API RECERR L_LPGGetTextRunFontId(_LS_OBJID page, _LS_OBJID* font);
VANTU_API RECERR L_LPGGetTextRunLCharStyle(_LS_OBJID page, _LS_OBJID* style);
// One field of the piece's format, and whether it is set (`isSet` may be null).
VANTU_API RECERR L_LPGGetTextRunFontSize(_LS_OBJID page, int32_t* size, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunFontStyle(_LS_OBJID page, uint32_t* style, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunUnderline(_LS_OBJID page, uint32_t* underline, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunStrikethrough(_LS_OBJID page, uint32_t* strikethrough, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunForegroundColor(_LS_OBJID page, uint32_t* color, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunBackgroundColor(_LS_OBJID page, uint32_t* color, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunSubSuperScript(_LS_OBJID page, uint32_t* subSuper, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunLanguage(_LS_OBJID page, uint32_t* language, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunCharSpacing(_LS_OBJID page, int32_t* spacing, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunFontScale(_LS_OBJID page, int32_t* scale, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunTextDirection(_LS_OBJID page, uint32_t* direction, uint32_t* isSet);
VANTU_API RECERR L_LPGGetTextRunFontVariant(_LS_OBJID page, uint32_t* variant, uint32_t* isSet);
// The make-up bits of the piece's last letter (nothing is written for an empty piece) / first letter.
VANTU_API RECERR L_LPGGetTextRunMakeUpBits(_LS_OBJID page, uint32_t* bits);
VANTU_API RECERR L_LPGGetTextRunFirstMakeUpBits(_LS_OBJID page, uint32_t* bits);


// ---- the page's area-like list: its areas, columns, multi-columns, rule lines and framed boxes ------
// Add appends a new child, Insert puts it right after `after` (first for a null `after`; a sibling
// that is not listed, or whose object is gone, is refused and nothing is made); the new child stays
// open once. The InsertThis functions are one and the same call: the object a save function parked
// goes back after `after`, whatever its kind; a refused one stays parked, and an object never
// becomes its own ancestor (L_ERROR_PARAMETER). The walk gives each child with its object type, and
// the null identifier with type 0 at the end; a null handle walks with the list's own cursor.
// Walking a page that you have not opened records the warning L_WARNING_NOTOPENED and goes on.
VANTU_API _LS_OBJID L_LPGAddLArea(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLArea(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLArea(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLColumn(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLMultiColumn(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLRuleLine(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisLFramed(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGCreateArealikeIterator(_LS_OBJID page, L_ITERATOR* it);
VANTU_API RECERR L_LPGDeleteArealikeIterator(_LS_OBJID page, L_ITERATOR it);
VANTU_API RECERR L_LPGInitArealikeIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd);
VANTU_API RECERR L_LPGNextArealikeId(_LS_OBJID page, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_LPGPrevArealikeId(_LS_OBJID page, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it);
VANTU_API RECERR L_LPGChangeArealikeOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LPGGetNumberOfArealike(_LS_OBJID page, int32_t* count);

} // extern "C"
