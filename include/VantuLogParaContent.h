// What a paragraph holds besides its text and formats, and the text lines, cross references and
// field codes themselves (the L_LP content functions and the L_LTL, L_LCR and L_LFC families).
//
// A paragraph lists its text elements (text lines and form objects), its field codes and its cross
// references. Children made by the add and insert functions come back open; close them with their
// family's close function. Insert functions compare only the local part of `after` (0: first); an
// `after` the list does not hold is L_ERROR_OBJID "Id not Search", one whose object is gone loses
// its entry and is L_ERROR_PARAMETER "Object was deleted"; a refused insert makes nothing. The
// insert-this functions (one and the same under six names) take the parked identifier of the
// paragraph's file, whatever object it names, except the paragraph itself or an object above it
// (L_ERROR_PARAMETER); one of another file or page is L_ERROR_OBJID "Bad Page id.", and every
// refusal parks the object again.
//
// Walks: create (a null out-pointer does nothing), init (fromEnd: from the last entry), next and
// previous, delete; the null handle is the list's own cursor, shared with the walks of the
// paragraph's text lines. On a paragraph the caller has not opened they record the warning
// L_WARNING_NOTOPENED "Object Not Opend" and go on. Entries whose object is gone are dropped. At the
// end: the null identifier with type 0 or the range (-1, -1). Field codes and cross references come
// with their letter range relative to the paragraph's first letter, not clamped.
//
// Ranges of text lines, cross references and field codes are half-open ranges of the page's letters
// (0 <= first <= last <= letter count, else L_ERROR_RANGE "Too small or big value", nothing
// changed). From file version 0x1010 a range that was never set reads (0, 0) and records
// L_ERROR_RANGE "Null Range Id" as the last error; in older files it reads (-1, -1). A cross
// reference marks its first and last letter with make-up bits 0x2000 and 0x4000, a field code with
// 0x800 and 0x1000; a new range takes the old one's marks off, and so does deleting.
//
// A cross reference targets a field code, a paragraph, a picture or a table (anything else, the
// null identifier included, is L_ERROR_PARAMETER "Bad obj Type", nothing changed); the target counts
// the cross references pointing at it, a counter that never goes below 0.
//
// Strings and rectangles handed back lie in the calling thread's result buffer, valid until that
// thread's next call that hands back data there. A null pointer where a result must be written is
// L_ERROR_PARAMETER, except where said otherwise.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- the paragraph's text elements ------------------------------------------------------------------
// The identifier of the new child, 0 on failure (the code is the last error). The form groups'
// add and insert functions need their family's class: until it is there they fail with
// L_FERROR_INTERNAL and make nothing.
VANTU_API _LS_OBJID L_LPAddLTextLine(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLTextLine(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLTextLine(_LS_OBJID para, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPAddLFormGroup(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLFormGroup(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLFormGroup(_LS_OBJID para, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPAddLCheckBox(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLCheckBox(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLCheckBox(_LS_OBJID para, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPAddLCircleText(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLCircleText(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLCircleText(_LS_OBJID para, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPAddLInputLine(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLInputLine(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLInputLine(_LS_OBJID para, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPAddLFillGraphics(_LS_OBJID para);
VANTU_API _LS_OBJID L_LPInsertLFillGraphics(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPInsertThisLFillGraphics(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_LPCreateTextElementIterator(_LS_OBJID para, L_ITERATOR* iterator);
VANTU_API RECERR L_LPDeleteTextElementIterator(_LS_OBJID para, L_ITERATOR iterator);
VANTU_API RECERR L_LPInitTextElementIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPNextTextElement(_LS_OBJID para, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LPPrevTextElement(_LS_OBJID para, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LPChangeTextElementOrder(_LS_OBJID para, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LPGetNumberOfTextElement(_LS_OBJID para, uint32_t* count);
// 1 when a text element is a form object (types 56 to 60), else 0; moves the list's own cursor.
VANTU_API RECERR L_LPIsFormInPara(_LS_OBJID para, uint32_t* result);

// ---- field codes and cross references of the paragraph ---------------------------------------------
// A new field code over the paragraph-relative letters of the range.
VANTU_API _LS_OBJID L_LPAddLFieldCode(_LS_OBJID para, _LS_COUNTRANGE range);
VANTU_API RECERR L_LPCreateLFieldCodeIterator(_LS_OBJID para, L_ITERATOR* iterator);
VANTU_API RECERR L_LPDeleteLFieldCodeIterator(_LS_OBJID para, L_ITERATOR iterator);
VANTU_API RECERR L_LPInitLFieldCodeIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPNextLFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id,
                                    L_ITERATOR iterator);
VANTU_API RECERR L_LPPrevLFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id,
                                    L_ITERATOR iterator);
VANTU_API RECERR L_LPGetNumberOfLFieldCode(_LS_OBJID para, uint32_t* count);
// A new cross reference without range or target.
VANTU_API _LS_OBJID L_LPAddLCrossRef(_LS_OBJID para);
VANTU_API RECERR L_LPCreateLCrossRefIterator(_LS_OBJID para, L_ITERATOR* iterator);
VANTU_API RECERR L_LPDeleteLCrossRefIterator(_LS_OBJID para, L_ITERATOR iterator);
VANTU_API RECERR L_LPInitLCrossRefIterator(_LS_OBJID para, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPNextLCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id,
                                     L_ITERATOR iterator);
VANTU_API RECERR L_LPPrevLCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* id,
                                     L_ITERATOR iterator);
VANTU_API RECERR L_LPGetNumberOfLCrossRef(_LS_OBJID para, uint32_t* count);

// ---- word infos over the paragraph's letters --------------------------------------------------------
// Restarts the physical page's one word-info walk over the paragraph's letters (a paragraph with the
// range (0, 0) walks the whole page). Next gives a word info touching the paragraph with its range
// made relative and clamped to the paragraph; the null identifier at the end.
VANTU_API RECERR L_LPInitPWordInfoIterator(_LS_OBJID para);
VANTU_API RECERR L_LPNextPWordInfoId(_LS_OBJID para, _LS_OBJID* id, _LS_COUNTRANGE* range);

// ---- links and values ---------------------------------------------------------------------------
// The document paragraph attribute is kept as given; previous and next paragraph may lie on other
// pages. A link to an object that no longer exists reads as 0 and is forgotten.
VANTU_API RECERR L_LPSetDParaAttrId(_LS_OBJID para, _LS_OBJID attr);
VANTU_API RECERR L_LPGetDParaAttrId(_LS_OBJID para, _LS_OBJID* attr);
VANTU_API RECERR L_LPSetNextLPara(_LS_OBJID para, _LS_OBJID next);
VANTU_API RECERR L_LPGetNextLPara(_LS_OBJID para, _LS_OBJID* next);
VANTU_API RECERR L_LPSetPrevLPara(_LS_OBJID para, _LS_OBJID prev);
VANTU_API RECERR L_LPGetPrevLPara(_LS_OBJID para, _LS_OBJID* prev);
// The drop cap of the current paragraph format; the getter with `resolve` falls back on the
// paragraph style's. `isSet` may be null; the record is untouched when nothing is found.
VANTU_API RECERR L_LPSetDropCap(_LS_OBJID para, _LS_DROPCAP dropCap);
VANTU_API RECERR L_LPGetDropCap(_LS_OBJID para, _LS_DROPCAP* dropCap, uint32_t* isSet, int32_t resolve);
VANTU_API RECERR L_LPGetCrossRefCounter(_LS_OBJID para, uint32_t* count);
VANTU_API RECERR L_LPSetSparse(_LS_OBJID para, uint32_t sparse);
VANTU_API RECERR L_LPGetSparse(_LS_OBJID para, uint32_t* sparse);
// The rectangles of a shape with a count above 0 come back in the result buffer, else null.
VANTU_API RECERR L_LPSetShape(_LS_OBJID para, _LS_SHAPE shape);
VANTU_API RECERR L_LPGetShape(_LS_OBJID para, _LS_SHAPE* shape);
VANTU_API RECERR L_LPSetTextShape(_LS_OBJID para, _LS_SHAPE shape);
VANTU_API RECERR L_LPGetTextShape(_LS_OBJID para, _LS_SHAPE* shape);
// Both outputs may be null.
VANTU_API RECERR L_LPSetPixelRange(_LS_OBJID para, int32_t top, int32_t bottom);
VANTU_API RECERR L_LPGetPixelRange(_LS_OBJID para, int32_t* top, int32_t* bottom);

// ---- text lines ---------------------------------------------------------------------------------
// A text line holds its paragraph open while it is locked; a line with no paragraph above it cannot
// be opened (L_ERROR_OBJID "Bad localId"). The walks give the field codes, cross references and word
// infos on the line with ranges relative to the line: a field code or word info that runs on past
// the line's end ends the walk (it is given on the line where it ends), a cross reference is given
// cut at the line's end.
VANTU_API RECERR L_LTLOpenLTextLine(_LS_OBJID line);
VANTU_API RECERR L_LTLCloseLTextLine(_LS_OBJID line);
VANTU_API RECERR L_LTLDeleteLTextLine(_LS_OBJID line);
VANTU_API RECERR L_LTLSetRange(_LS_OBJID line, _LS_COUNTRANGE range);
VANTU_API RECERR L_LTLGetRange(_LS_OBJID line, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LTLSetBoundingRect(_LS_OBJID line, tagRECT rect);
VANTU_API RECERR L_LTLGetBoundingRect(_LS_OBJID line, tagRECT* rect);
VANTU_API RECERR L_LTLInitLFieldCodeIterator(_LS_OBJID line);
VANTU_API RECERR L_LTLNextLFieldCode(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_LTLInitLCrossRefIterator(_LS_OBJID line);
VANTU_API RECERR L_LTLNextLCrossRefId(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_LTLInitPWordInfoIterator(_LS_OBJID line);
VANTU_API RECERR L_LTLNextPWordInfoId(_LS_OBJID line, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
// Each side whose style is L_LS_NOSET keeps the stored one.
VANTU_API RECERR L_LTLSetBorder(_LS_OBJID line, _LS_BORDER border);
VANTU_API RECERR L_LTLGetBorder(_LS_OBJID line, _LS_BORDER* border);
VANTU_API RECERR L_LTLSetShadow(_LS_OBJID line, _LS_SHADOW shadow);
VANTU_API RECERR L_LTLGetShadow(_LS_OBJID line, _LS_SHADOW* shadow);
VANTU_API RECERR L_LTLSetPattern(_LS_OBJID line, _LS_PATTERN pattern);
VANTU_API RECERR L_LTLGetPattern(_LS_OBJID line, _LS_PATTERN* pattern);
VANTU_API RECERR L_LTLSetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LTLGetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LTLSetBackgroundColor(_LS_OBJID line, uint32_t color);
VANTU_API RECERR L_LTLGetBackgroundColor(_LS_OBJID line, uint32_t* color);

// ---- cross references -----------------------------------------------------------------------------
// Open adds one lock; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LCROpenLCrossRef(_LS_OBJID crossRef);
VANTU_API RECERR L_LCRCloseLCrossRef(_LS_OBJID crossRef);
// Lets the target go, takes the marks off, gives the range back and deletes the cross reference.
VANTU_API RECERR L_LCRDeleteLCrossRef(_LS_OBJID crossRef);
VANTU_API RECERR L_LCRSetRange(_LS_OBJID crossRef, _LS_COUNTRANGE range);
VANTU_API RECERR L_LCRGetRange(_LS_OBJID crossRef, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LCRSetObjectId(_LS_OBJID crossRef, _LS_OBJID target);
// The target with the slot of the cross reference's own file.
VANTU_API RECERR L_LCRGetObjectId(_LS_OBJID crossRef, _LS_OBJID* target);
VANTU_API RECERR L_LCRSetURL(_LS_OBJID crossRef, const VWCHAR* url);
VANTU_API RECERR L_LCRGetURL(_LS_OBJID crossRef, const VWCHAR** url);

// ---- field codes ----------------------------------------------------------------------------------
// Open adds one lock; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_LFCOpenLFieldCode(_LS_OBJID fieldCode);
VANTU_API RECERR L_LFCCloseLFieldCode(_LS_OBJID fieldCode);
// Takes the marks off, gives the range back and deletes the field code; cross references that point
// at it keep their target.
VANTU_API RECERR L_LFCDeleteLFieldCode(_LS_OBJID fieldCode);
VANTU_API RECERR L_LFCSetType(_LS_OBJID fieldCode, _LE_FIELDCODETYPE type);
VANTU_API RECERR L_LFCGetType(_LS_OBJID fieldCode, uint32_t* type);
VANTU_API RECERR L_LFCSetRange(_LS_OBJID fieldCode, _LS_COUNTRANGE range);
VANTU_API RECERR L_LFCGetRange(_LS_OBJID fieldCode, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LFCGetCrossRefCounter(_LS_OBJID fieldCode, int32_t* count);
VANTU_API RECERR L_LFCGetIntParam1(_LS_OBJID fieldCode, int32_t* value);
// Stored from file version 0x1006 on; an older file does not keep it.
VANTU_API RECERR L_LFCSetIntParam1(_LS_OBJID fieldCode, int32_t value);

} // extern "C"
