// The paragraphs of a logical page (the L_LP family): the object itself, and its text.
//
// A paragraph is made by its parent (L_LAAddLPara, L_LAInsertLPara, ...). It keeps no letters of its
// own: its text is a stretch [first, last) of the physical page's letters (its region), which follows
// every insertion and deletion of letters made anywhere on the page. Every function takes the
// paragraph's identifier first and returns L_OK or the code of the failure (L_ERROR_MUSTINIT while the
// library is not initialised, L_ERROR_OBJID for an identifier that names nothing, L_ERROR_OBJTYPE for
// an object that is not a paragraph). A null pointer where a result must be written, or where text or
// letters must be read, is L_ERROR_PARAMETER. Changes on a file opened read-only are refused with
// L_ERROR_READONLY and change nothing.
//
// Positions. L_LPSetTextRegion and L_LPGetTextRegion use page letter positions. Every other function
// counts from the region's first letter: a range (f, l) names the paragraph's letters f .. l - 1
// and needs 0 <= f, l <= the paragraph's length (else L_ERROR_PARAMETER "Wrong text region") and
// f <= l (else L_ERROR_PARAMETER "Wrong range"). A paragraph without a region reads as the empty
// region (0, 0); reading it records L_ERROR_RANGE "Null Range Id" as the last error and succeeds.
//
// Inserting (text, letters, copies). At least one letter must be inserted ("Wrong range"). A
// negative position puts the letters in front of the paragraph's first letter, a position p below
// the length after its letter p, and any larger position after its last letter: always inside the
// paragraph. Into an empty paragraph the letters go at its region's place (appended to the page
// when that is the page's end), and the paragraph's region becomes exactly those letters; no other
// paragraph takes them in. Letters made from text are default letters (L_GetDefLetter) carrying
// the text's units as codes.
//
// Strings and letters handed back lie in the calling thread's result buffer, valid until that
// thread's next call that hands back data there (the copy and move functions use it too).
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the paragraph ----------------------------------------------------------------------------------
// Opens the paragraph once more / closes it again (closing a paragraph you did not open does nothing).
VANTU_API RECERR L_LPOpenLPara(_LS_OBJID para);
VANTU_API RECERR L_LPCloseLPara(_LS_OBJID para);
// Deletes the paragraph with its children; its letters stay on the page.
VANTU_API RECERR L_LPDeleteLPara(_LS_OBJID para);
// Takes the paragraph out of its parent and parks it for an insert-this call; it keeps its text.
VANTU_API RECERR L_LPSave(_LS_OBJID para);

// ---- the region -------------------------------------------------------------------------------------
// The page letters [first, last) become the paragraph's text: 0 <= first <= last <= the page's letter
// count, else L_ERROR_RANGE "Too small or big value" and the old region stays.
VANTU_API RECERR L_LPSetTextRegion(_LS_OBJID para, _LS_COUNTRANGE region);
VANTU_API RECERR L_LPGetTextRegion(_LS_OBJID para, _LS_COUNTRANGE* region);
// Appends one new-line letter (code 10) to the page's letters and makes it the paragraph's only
// text; the letters the paragraph held stay on the page, outside it.
VANTU_API RECERR L_LPMakeEmptyPara(_LS_OBJID para);

// ---- reading ----------------------------------------------------------------------------------------
// The codes of the letters, ended by a zero unit.
VANTU_API RECERR L_LPGetText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_LPGetTextPart(_LS_OBJID para, const VWCHAR** text, _LS_COUNTRANGE part);
// Copies of the letters of the range (last - first of them), null for an empty range.
VANTU_API RECERR L_LPGetLetters(_LS_OBJID para, const _LS_LETTER** letters, _LS_COUNTRANGE part);

// ---- editing ----------------------------------------------------------------------------------------
// Deletes the letters of the range from the page, with the runs left empty.
VANTU_API RECERR L_LPDeleteText(_LS_OBJID para, _LS_COUNTRANGE part);
VANTU_API RECERR L_LPInsertText(_LS_OBJID para, const VWCHAR* text, int32_t position);
VANTU_API RECERR L_LPInsertLetters(_LS_OBJID para, const _LS_LETTER* letters, int32_t count,
                                   int32_t position);
// Default letters carrying the text's units overwrite the letters from the position on (0 to the
// length); units past the paragraph's end are dropped.
VANTU_API RECERR L_LPModifyText(_LS_OBJID para, int32_t position, const VWCHAR* text);
// Inserts copies of the letters of a range of the source paragraph (of any page of the storage;
// another kind of object is L_ERROR_OBJTYPE) / and then deletes them from the source. A move into
// the middle of its own source range is refused ("Wrong text region") before anything changes.
VANTU_API RECERR L_LPCopyText(_LS_OBJID para, _LS_OBJID source, _LS_COUNTRANGE part, int32_t position);
VANTU_API RECERR L_LPMoveText(_LS_OBJID para, _LS_OBJID source, _LS_COUNTRANGE part, int32_t position);
// Every letter of the range gets the rectangle and, when the pointer is not null, the baseline.
VANTU_API RECERR L_LPSetRect(_LS_OBJID para, _LS_COUNTRANGE part, tagRECT rect, const int16_t* baseline);

// ---- character formats: the runs over the paragraph's text --------------------------------------------
// The logical page keeps the character formats as runs over its letters; these functions see the
// runs that lie on the paragraph's text. A walk (one per paragraph, shared by its callers, in memory
// only) yields run pieces as relative ranges: L_LPInitTextRunIterator starts it over the whole
// paragraph, L_LPSetTextRunIteratorPosition over a part; a walk function on a paragraph without a
// walk starts one itself. L_LPNextTextRun gives the next piece with found 1, and (-1, -1) with found
// 0 after the last. The getters read the run of the last piece found: before the first piece of a
// walk and after its last there is none, and they leave the value as it was with isSet 0 (null
// identifiers; the make-up getters fail with L_FERROR_INTERNAL). With resolve not 0 a field the run
// does not set comes from the run's page character style, then from the character style of the
// paragraph's style, else it is the default of L_GetDefaultCharFormat with isSet 0. The end rules
// are the page's: they cut the walks of every paragraph of the page. Walking a paragraph you did
// not open records the warning L_WARNING_NOTOPENED and goes on.
VANTU_API RECERR L_LPInitTextRunIterator(_LS_OBJID para);
VANTU_API RECERR L_LPSetTextRunIteratorPosition(_LS_OBJID para, _LS_COUNTRANGE part);
VANTU_API RECERR L_LPSetEndOfTextRun(_LS_OBJID para, uint32_t makeUpBits, uint32_t endAfterTab);
VANTU_API RECERR L_LPSetEndOfTextRunBeforeMakeUp(_LS_OBJID para, uint32_t makeUpBits);
VANTU_API RECERR L_LPNextTextRun(_LS_OBJID para, _LS_COUNTRANGE* part, uint32_t* found);
VANTU_API RECERR L_LPGetTextRunText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_LPGetTextRunFormat(_LS_OBJID para, _LS_CHARATTR* format, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunFontSize(_LS_OBJID para, int32_t* size, uint32_t* isSet, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunFontStyle(_LS_OBJID para, uint32_t* style, uint32_t* isSet, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunUnderline(_LS_OBJID para, uint32_t* underline, uint32_t* isSet,
                                         uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunStrikethrough(_LS_OBJID para, uint32_t* strike, uint32_t* isSet,
                                             uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunForegroundColor(_LS_OBJID para, uint32_t* color, uint32_t* isSet,
                                               uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunBackgroundColor(_LS_OBJID para, uint32_t* color, uint32_t* isSet,
                                               uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunSubSuperScript(_LS_OBJID para, uint32_t* subSuper, uint32_t* isSet,
                                              uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunLanguage(_LS_OBJID para, uint32_t* language, uint32_t* isSet,
                                        uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunCharSpacing(_LS_OBJID para, int32_t* spacing, uint32_t* isSet,
                                           uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunFontScale(_LS_OBJID para, int32_t* scale, uint32_t* isSet, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunTextDirection(_LS_OBJID para, uint32_t* direction, uint32_t* isSet,
                                             uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunFontVariant(_LS_OBJID para, uint32_t* variant, uint32_t* isSet,
                                           uint32_t resolve);
// The run's page font, resolved through the same styles with resolve; null when none is found.
VANTU_API RECERR L_LPGetTextRunLFontId(_LS_OBJID para, _LS_OBJID* font, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunLCharStyle(_LS_OBJID para, _LS_OBJID* style);
// For a page opened through its storage, the logical document's view: the document character
// style that lists the run's page character style; the run's format completed (without defaults,
// the variant never) from that style and from the paragraph attribute's style's character style;
// the document font that lists the run's page font; the font's name, family and pitch ("Arial", 0,
// 0 when there is none). On a page of no storage: null, the resolved format, the page font, and
// the page font's attributes (the record left as it was without one).
VANTU_API RECERR L_LPGetTextRunDCharStyle(_LS_OBJID para, _LS_OBJID* style);
VANTU_API RECERR L_LPGetTextRunDCharFormat(_LS_OBJID para, _LS_CHARATTR* format);
VANTU_API RECERR L_LPGetTextRunDFontId(_LS_OBJID para, _LS_OBJID* font, uint32_t resolve);
VANTU_API RECERR L_LPGetTextRunDFontAttr(_LS_OBJID para, _LS_FONTATTR* attr);
// Make-up bits of the piece's last letter (not written for an empty piece) / first letter.
VANTU_API RECERR L_LPGetTextRunMakeUpBits(_LS_OBJID para, uint32_t* bits);
VANTU_API RECERR L_LPGetTextRunFirstMakeUpBits(_LS_OBJID para, uint32_t* bits);

// Each applies a value to every run of the part (cutting runs at its ends and joining runs that
// became equal), setting the field's bit; the paragraph's record does not change. A size or scale
// below 1 is refused with L_ERROR_PARAMETER "negative font size after" before any run changes,
// also for a part without letters. L_LPSetFontStyle with replace 0 adds the style's bits to each
// run's style. Fonts and character styles are kept as their local ids, unchecked; the null
// identifier unlinks.
VANTU_API RECERR L_LPSetFontSize(_LS_OBJID para, _LS_COUNTRANGE part, int32_t size);
VANTU_API RECERR L_LPSetFontStyle(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t style, uint32_t replace);
VANTU_API RECERR L_LPSetUnderline(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t underline);
VANTU_API RECERR L_LPSetStrikethrough(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t strikethrough);
VANTU_API RECERR L_LPSetSubSuperScript(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t subSuper);
VANTU_API RECERR L_LPSetForegroundColor(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t color);
VANTU_API RECERR L_LPSetBackgroundColor(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t color);
VANTU_API RECERR L_LPSetLanguage(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t language);
VANTU_API RECERR L_LPSetCharSpacing(_LS_OBJID para, _LS_COUNTRANGE part, int32_t spacing);
VANTU_API RECERR L_LPSetFontScale(_LS_OBJID para, _LS_COUNTRANGE part, int32_t scale);
VANTU_API RECERR L_LPSetTextDirection(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t direction);
VANTU_API RECERR L_LPSetFontVariant(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t variant);
// ORs the mask in and takes the fields whose bits it holds.
VANTU_API RECERR L_LPSetCharFormat(_LS_OBJID para, _LS_COUNTRANGE part, _LS_CHARATTR format);
// Clears the bits; the values stay.
VANTU_API RECERR L_LPClearCharFormatSetBits(_LS_OBJID para, _LS_COUNTRANGE part, uint32_t mask);
VANTU_API RECERR L_LPSetLCharStyle(_LS_OBJID para, _LS_COUNTRANGE part, _LS_OBJID style);
VANTU_API RECERR L_LPSetFontId(_LS_OBJID para, _LS_COUNTRANGE part, _LS_OBJID font);
// Replaces the make-up bits of the paragraph's letter 0 <= position < length, else
// L_ERROR_PARAMETER "Wrong char Position".
VANTU_API RECERR L_LPSetMakeUpBits(_LS_OBJID para, int32_t position, uint32_t bits);

// ---- paragraph formats ----------------------------------------------------------------------------------
// Two formats, each with a mask of set fields and its own tabs: the original one, reached whole,
// and the current one. A whole-format setter ORs the mask in and takes only the flagged fields
// (with 0x400 a sorted copy of the tabs); it checks every value first, so a refusal (a negative
// space before or after, "negative space befor" / "negative space after"; a negative tab count,
// "negative number of tab") changes nothing. Clearing bits keeps the values and the tabs. Tabs
// are kept ascending by position, equal positions in the order given or added. Every tab array
// handed out is a copy in the calling thread's result buffer (null and 0 when there are none).
VANTU_API RECERR L_LPSetOrigParFormat(_LS_OBJID para, _LS_PARATTR format);
VANTU_API RECERR L_LPClearOrigParFormatSetBits(_LS_OBJID para, uint32_t bits);
VANTU_API RECERR L_LPGetOrigParFormat(_LS_OBJID para, _LS_PARATTR* format);
VANTU_API RECERR L_LPSetParFormat(_LS_OBJID para, _LS_PARATTR format);
VANTU_API RECERR L_LPClearParFormatSetBits(_LS_OBJID para, uint32_t bits);
// With resolve, the fields whose bits are clear (and the tabs while 0x400 is clear) come from the
// paragraph's style and the style's mask is ORed in. A style that is gone is unlinked (in memory).
VANTU_API RECERR L_LPGetParFormat(_LS_OBJID para, _LS_PARATTR* format, int32_t resolve);
// On a page opened through its storage, for a paragraph with a document paragraph attribute: that
// attribute's format completed from its document paragraph style; otherwise L_LPGetParFormat with
// resolve.
VANTU_API RECERR L_LPGetDParaFormat(_LS_OBJID para, _LS_PARATTR* format);
VANTU_API RECERR L_LPSetAlignment(_LS_OBJID para, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_LPSetFirstLineIndent(_LS_OBJID para, int32_t indent);
VANTU_API RECERR L_LPSetLeftIndent(_LS_OBJID para, int32_t indent);
VANTU_API RECERR L_LPSetRightIndent(_LS_OBJID para, int32_t indent);
VANTU_API RECERR L_LPSetSpaceBefore(_LS_OBJID para, int32_t space);
VANTU_API RECERR L_LPSetSpaceAfter(_LS_OBJID para, int32_t space);
VANTU_API RECERR L_LPSetLineSpacing(_LS_OBJID para, _LS_LINESPACING spacing);
VANTU_API RECERR L_LPSetBullets(_LS_OBJID para, _LS_BULLETS bullets);
VANTU_API RECERR L_LPSetPagination(_LS_OBJID para, _LS_PAGINATION pagination);
// A set field gives its value and isSet 1; otherwise isSet 0 and, with inherit, the paragraph
// style's value and 1 when the style sets it; else the value stays as it was.
VANTU_API RECERR L_LPGetAlignment(_LS_OBJID para, _LE_ALIGNMENT* alignment, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetFirstLineIndent(_LS_OBJID para, int32_t* indent, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetLeftIndent(_LS_OBJID para, int32_t* indent, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetRightIndent(_LS_OBJID para, int32_t* indent, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetSpaceBefore(_LS_OBJID para, int32_t* space, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetSpaceAfter(_LS_OBJID para, int32_t* space, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetLineSpacing(_LS_OBJID para, _LS_LINESPACING* spacing, uint32_t* isSet,
                                    int32_t inherit);
VANTU_API RECERR L_LPGetBullets(_LS_OBJID para, _LS_BULLETS* bullets, uint32_t* isSet, int32_t inherit);
VANTU_API RECERR L_LPGetPagination(_LS_OBJID para, _LS_PAGINATION* pagination, uint32_t* isSet,
                                   int32_t inherit);
// The tab setters set bit 0x400 (a count of 0 leaves no tabs); the getters ignore the bit.
VANTU_API RECERR L_LPSetOrigTabs(_LS_OBJID para, const _LS_TAB* tabs, int32_t count);
VANTU_API RECERR L_LPGetOrigTabs(_LS_OBJID para, _LS_TAB** tabs, int32_t* count);
VANTU_API RECERR L_LPSetTabs(_LS_OBJID para, const _LS_TAB* tabs, int32_t count);
VANTU_API RECERR L_LPGetTabs(_LS_OBJID para, _LS_TAB** tabs, int32_t* count);
// Adding, deleting and clearing tabs leave the mask alone. A delete removes the first tab at the
// tab's position; with none there, the warning L_WARNING_NOTFOUND "Tab Not Found" and L_OK.
VANTU_API RECERR L_LPAddTab(_LS_OBJID para, _LS_TAB tab);
VANTU_API RECERR L_LPDeleteTab(_LS_OBJID para, _LS_TAB tab);
VANTU_API RECERR L_LPDeleteAllTabs(_LS_OBJID para);
// One tab cursor per paragraph, shared by its callers: past the last tab found is 0 and the tab
// stays as it was.
VANTU_API RECERR L_LPInitTabIterator(_LS_OBJID para);
VANTU_API RECERR L_LPNextTab(_LS_OBJID para, _LS_TAB* tab, uint32_t* found);
// The page paragraph style the paragraph takes unset fields from (its local id is kept, unchecked;
// null unlinks) / the stored link on the paragraph's page, null when none.
VANTU_API RECERR L_LPSetLParaStyle(_LS_OBJID para, _LS_OBJID style);
VANTU_API RECERR L_LPGetLParaStyle(_LS_OBJID para, _LS_OBJID* style);

} // extern "C"
#include "VantuLogParaContent.h"
