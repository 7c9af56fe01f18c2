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

} // extern "C"
#include "VantuLogParaContent.h"
