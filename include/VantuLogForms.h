// The form objects of a paragraph: check boxes (L_LCB), circle texts (L_LCT), input lines (L_LIL),
// fill graphics (L_LFGR) and form groups (L_LFG). A paragraph makes them (L_LPAddLCheckBox and its
// kin), and so does a form group for the elements it holds; these functions open, close and delete
// them and set and get what they carry.
//
// The three fields cover a letter range of the physical page (L_..SetRange: 0 <= first <= last <=
// the page's letter count, else L_ERROR_RANGE "Too small or big value" and the old range stays; a
// field without a range reads (0, 0) and records "Null Range Id"), walk the field codes, cross
// references and word infos of their paragraph within that range (ranges relative to the field's
// first letter and cut to it; the walk's position belongs to the paragraph), and know their
// neighbours in a group chain (L_..SetNext, L_..SetPrev). All four have a field name, a bounding
// rectangle, a frame decoration (a border side given as L_LS_NOSET keeps the stored one) and their
// neighbours in the page's tab order, which L_LSetNextTab and L_LSetPrevTab also reach. Neighbours
// are stored as given, unchecked; a non-null one comes back in the slot the file is open under.
//
// A form group holds text lines, the form objects above, logical rule lines and nested groups in one
// ordered list (L_LFGAdd..., L_LFGInsert..., L_LFGInsertThis... for a parked object; iteration,
// exchange and count as for the paragraph's text elements). Its letter range (L_LFGGetRange) and its
// walks over field codes, cross references and word infos come from its text lines and nested
// groups, in list order; a range is the first letter of the first element with letters and the last
// letter of the last, (-1, -1) without one. A rule line, a tab or a new line where a computation
// needs letters is L_FERROR_INTERNAL "Bad Textlike Type". Its form type is stored as given.
// Identifiers of another file or page are refused where an element is named (L_ERROR_OBJID).
//
// A close only takes away a lock an open added; a delete refuses a read-only file, a page file
// without its physical page and an object whose parent is gone before anything changes. Null
// out-pointers and a null name are L_ERROR_PARAMETER.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// CheckBox
VANTU_API RECERR L_LCBOpenLCheckBox(_LS_OBJID box);
VANTU_API RECERR L_LCBCloseLCheckBox(_LS_OBJID box);
VANTU_API RECERR L_LCBDeleteLCheckBox(_LS_OBJID box);
VANTU_API RECERR L_LCBSetRange(_LS_OBJID box, _LS_COUNTRANGE range);
VANTU_API RECERR L_LCBGetRange(_LS_OBJID box, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LCBSetBoundingRect(_LS_OBJID box, tagRECT rect);
VANTU_API RECERR L_LCBGetBoundingRect(_LS_OBJID box, tagRECT* rect);
VANTU_API RECERR L_LCBInitLFieldCodeIterator(_LS_OBJID box);
VANTU_API RECERR L_LCBNextLFieldCode(_LS_OBJID box, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_LCBInitLCrossRefIterator(_LS_OBJID box);
VANTU_API RECERR L_LCBNextLCrossRefId(_LS_OBJID box, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_LCBInitPWordInfoIterator(_LS_OBJID box);
VANTU_API RECERR L_LCBNextPWordInfoId(_LS_OBJID box, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LCBSetFieldName(_LS_OBJID box, const VWCHAR* name);
VANTU_API RECERR L_LCBGetFieldName(_LS_OBJID box, const VWCHAR** name);
VANTU_API RECERR L_LCBSetBorder(_LS_OBJID box, _LS_BORDER border);
VANTU_API RECERR L_LCBGetBorder(_LS_OBJID box, _LS_BORDER* border);
VANTU_API RECERR L_LCBSetShadow(_LS_OBJID box, _LS_SHADOW shadow);
VANTU_API RECERR L_LCBGetShadow(_LS_OBJID box, _LS_SHADOW* shadow);
VANTU_API RECERR L_LCBSetPattern(_LS_OBJID box, _LS_PATTERN pattern);
VANTU_API RECERR L_LCBGetPattern(_LS_OBJID box, _LS_PATTERN* pattern);
VANTU_API RECERR L_LCBSetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LCBGetRoundCorner(_LS_OBJID box, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LCBSetBackgroundColor(_LS_OBJID box, uint32_t color);
VANTU_API RECERR L_LCBGetBackgroundColor(_LS_OBJID box, uint32_t* color);
VANTU_API RECERR L_LCBSetNextTab(_LS_OBJID box, _LS_OBJID next);
VANTU_API RECERR L_LCBGetNextTab(_LS_OBJID box, _LS_OBJID* next);
VANTU_API RECERR L_LCBSetPrevTab(_LS_OBJID box, _LS_OBJID prev);
VANTU_API RECERR L_LCBGetPrevTab(_LS_OBJID box, _LS_OBJID* prev);
VANTU_API RECERR L_LCBSetNext(_LS_OBJID box, _LS_OBJID next);
VANTU_API RECERR L_LCBGetNext(_LS_OBJID box, _LS_OBJID* next);
VANTU_API RECERR L_LCBSetPrev(_LS_OBJID box, _LS_OBJID prev);
VANTU_API RECERR L_LCBGetPrev(_LS_OBJID box, _LS_OBJID* prev);

// CircleText
VANTU_API RECERR L_LCTOpenLCircleText(_LS_OBJID text);
VANTU_API RECERR L_LCTCloseLCircleText(_LS_OBJID text);
VANTU_API RECERR L_LCTDeleteLCircleText(_LS_OBJID text);
VANTU_API RECERR L_LCTSetRange(_LS_OBJID text, _LS_COUNTRANGE range);
VANTU_API RECERR L_LCTGetRange(_LS_OBJID text, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LCTSetBoundingRect(_LS_OBJID text, tagRECT rect);
VANTU_API RECERR L_LCTGetBoundingRect(_LS_OBJID text, tagRECT* rect);
VANTU_API RECERR L_LCTInitLFieldCodeIterator(_LS_OBJID text);
VANTU_API RECERR L_LCTNextLFieldCode(_LS_OBJID text, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_LCTInitLCrossRefIterator(_LS_OBJID text);
VANTU_API RECERR L_LCTNextLCrossRefId(_LS_OBJID text, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_LCTInitPWordInfoIterator(_LS_OBJID text);
VANTU_API RECERR L_LCTNextPWordInfoId(_LS_OBJID text, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LCTSetFieldName(_LS_OBJID text, const VWCHAR* name);
VANTU_API RECERR L_LCTGetFieldName(_LS_OBJID text, const VWCHAR** name);
VANTU_API RECERR L_LCTSetBorder(_LS_OBJID text, _LS_BORDER border);
VANTU_API RECERR L_LCTGetBorder(_LS_OBJID text, _LS_BORDER* border);
VANTU_API RECERR L_LCTSetShadow(_LS_OBJID text, _LS_SHADOW shadow);
VANTU_API RECERR L_LCTGetShadow(_LS_OBJID text, _LS_SHADOW* shadow);
VANTU_API RECERR L_LCTSetPattern(_LS_OBJID text, _LS_PATTERN pattern);
VANTU_API RECERR L_LCTGetPattern(_LS_OBJID text, _LS_PATTERN* pattern);
VANTU_API RECERR L_LCTSetRoundCorner(_LS_OBJID text, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LCTGetRoundCorner(_LS_OBJID text, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LCTSetBackgroundColor(_LS_OBJID text, uint32_t color);
VANTU_API RECERR L_LCTGetBackgroundColor(_LS_OBJID text, uint32_t* color);
VANTU_API RECERR L_LCTSetNextTab(_LS_OBJID text, _LS_OBJID next);
VANTU_API RECERR L_LCTGetNextTab(_LS_OBJID text, _LS_OBJID* next);
VANTU_API RECERR L_LCTSetPrevTab(_LS_OBJID text, _LS_OBJID prev);
VANTU_API RECERR L_LCTGetPrevTab(_LS_OBJID text, _LS_OBJID* prev);
VANTU_API RECERR L_LCTSetNext(_LS_OBJID text, _LS_OBJID next);
VANTU_API RECERR L_LCTGetNext(_LS_OBJID text, _LS_OBJID* next);
VANTU_API RECERR L_LCTSetPrev(_LS_OBJID text, _LS_OBJID prev);
VANTU_API RECERR L_LCTGetPrev(_LS_OBJID text, _LS_OBJID* prev);

// InputLine
VANTU_API RECERR L_LILOpenLInputLine(_LS_OBJID line);
VANTU_API RECERR L_LILCloseLInputLine(_LS_OBJID line);
VANTU_API RECERR L_LILDeleteLInputLine(_LS_OBJID line);
VANTU_API RECERR L_LILSetRange(_LS_OBJID line, _LS_COUNTRANGE range);
VANTU_API RECERR L_LILGetRange(_LS_OBJID line, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LILSetBoundingRect(_LS_OBJID line, tagRECT rect);
VANTU_API RECERR L_LILGetBoundingRect(_LS_OBJID line, tagRECT* rect);
VANTU_API RECERR L_LILInitLFieldCodeIterator(_LS_OBJID line);
VANTU_API RECERR L_LILNextLFieldCode(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_LILInitLCrossRefIterator(_LS_OBJID line);
VANTU_API RECERR L_LILNextLCrossRefId(_LS_OBJID line, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_LILInitPWordInfoIterator(_LS_OBJID line);
VANTU_API RECERR L_LILNextPWordInfoId(_LS_OBJID line, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LILSetFieldName(_LS_OBJID line, const VWCHAR* name);
VANTU_API RECERR L_LILGetFieldName(_LS_OBJID line, const VWCHAR** name);
VANTU_API RECERR L_LILSetBorder(_LS_OBJID line, _LS_BORDER border);
VANTU_API RECERR L_LILGetBorder(_LS_OBJID line, _LS_BORDER* border);
VANTU_API RECERR L_LILSetShadow(_LS_OBJID line, _LS_SHADOW shadow);
VANTU_API RECERR L_LILGetShadow(_LS_OBJID line, _LS_SHADOW* shadow);
VANTU_API RECERR L_LILSetPattern(_LS_OBJID line, _LS_PATTERN pattern);
VANTU_API RECERR L_LILGetPattern(_LS_OBJID line, _LS_PATTERN* pattern);
VANTU_API RECERR L_LILSetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LILGetRoundCorner(_LS_OBJID line, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LILSetBackgroundColor(_LS_OBJID line, uint32_t color);
VANTU_API RECERR L_LILGetBackgroundColor(_LS_OBJID line, uint32_t* color);
VANTU_API RECERR L_LILSetNextTab(_LS_OBJID line, _LS_OBJID next);
VANTU_API RECERR L_LILGetNextTab(_LS_OBJID line, _LS_OBJID* next);
VANTU_API RECERR L_LILSetPrevTab(_LS_OBJID line, _LS_OBJID prev);
VANTU_API RECERR L_LILGetPrevTab(_LS_OBJID line, _LS_OBJID* prev);
VANTU_API RECERR L_LILSetNext(_LS_OBJID line, _LS_OBJID next);
VANTU_API RECERR L_LILGetNext(_LS_OBJID line, _LS_OBJID* next);
VANTU_API RECERR L_LILSetPrev(_LS_OBJID line, _LS_OBJID prev);
VANTU_API RECERR L_LILGetPrev(_LS_OBJID line, _LS_OBJID* prev);

// FillGraphics
VANTU_API RECERR L_LFGROpenLFillGraphics(_LS_OBJID graphics);
VANTU_API RECERR L_LFGRCloseLFillGraphics(_LS_OBJID graphics);
VANTU_API RECERR L_LFGRDeleteLFillGraphics(_LS_OBJID graphics);
VANTU_API RECERR L_LFGRSetBoundingRect(_LS_OBJID graphics, tagRECT rect);
VANTU_API RECERR L_LFGRGetBoundingRect(_LS_OBJID graphics, tagRECT* rect);
VANTU_API RECERR L_LFGRSetFieldName(_LS_OBJID graphics, const VWCHAR* name);
VANTU_API RECERR L_LFGRGetFieldName(_LS_OBJID graphics, const VWCHAR** name);
VANTU_API RECERR L_LFGRSetBorder(_LS_OBJID graphics, _LS_BORDER border);
VANTU_API RECERR L_LFGRGetBorder(_LS_OBJID graphics, _LS_BORDER* border);
VANTU_API RECERR L_LFGRSetShadow(_LS_OBJID graphics, _LS_SHADOW shadow);
VANTU_API RECERR L_LFGRGetShadow(_LS_OBJID graphics, _LS_SHADOW* shadow);
VANTU_API RECERR L_LFGRSetPattern(_LS_OBJID graphics, _LS_PATTERN pattern);
VANTU_API RECERR L_LFGRGetPattern(_LS_OBJID graphics, _LS_PATTERN* pattern);
VANTU_API RECERR L_LFGRSetRoundCorner(_LS_OBJID graphics, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LFGRGetRoundCorner(_LS_OBJID graphics, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LFGRSetBackgroundColor(_LS_OBJID graphics, uint32_t color);
VANTU_API RECERR L_LFGRGetBackgroundColor(_LS_OBJID graphics, uint32_t* color);
VANTU_API RECERR L_LFGRSetNextTab(_LS_OBJID graphics, _LS_OBJID next);
VANTU_API RECERR L_LFGRGetNextTab(_LS_OBJID graphics, _LS_OBJID* next);
VANTU_API RECERR L_LFGRSetPrevTab(_LS_OBJID graphics, _LS_OBJID prev);
VANTU_API RECERR L_LFGRGetPrevTab(_LS_OBJID graphics, _LS_OBJID* prev);

// FormGroup
VANTU_API RECERR L_LFGOpenLFormGroup(_LS_OBJID group);
VANTU_API RECERR L_LFGCloseLFormGroup(_LS_OBJID group);
VANTU_API RECERR L_LFGDeleteLFormGroup(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGAddLTextLine(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLTextLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLTextLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLFormGroup(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLFormGroup(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLFormGroup(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLCheckBox(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLCheckBox(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLCheckBox(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLCircleText(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLCircleText(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLCircleText(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLInputLine(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLInputLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLInputLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLFillGraphics(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLFillGraphics(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLFillGraphics(_LS_OBJID group, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFGAddLRuleLine(_LS_OBJID group);
VANTU_API _LS_OBJID L_LFGInsertLRuleLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGInsertThisLRuleLine(_LS_OBJID group, _LS_OBJID after);
VANTU_API RECERR L_LFGCreateTextElementIterator(_LS_OBJID group, L_ITERATOR* handle);
VANTU_API RECERR L_LFGDeleteTextElementIterator(_LS_OBJID group, L_ITERATOR handle);
VANTU_API RECERR L_LFGInitTextElementIterator(_LS_OBJID group, L_ITERATOR handle, int32_t fromEnd);
VANTU_API RECERR L_LFGNextTextElement(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
VANTU_API RECERR L_LFGPrevTextElement(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
VANTU_API RECERR L_LFGChangeTextElementOrder(_LS_OBJID group, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LFGGetNumberOfTextElement(_LS_OBJID group, uint32_t* count);
VANTU_API RECERR L_LFGInitLFieldCodeIterator(_LS_OBJID group);
VANTU_API RECERR L_LFGNextLFieldCode(_LS_OBJID group, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_LFGInitLCrossRefIterator(_LS_OBJID group);
VANTU_API RECERR L_LFGNextLCrossRefId(_LS_OBJID group, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_LFGInitPWordInfoIterator(_LS_OBJID group);
VANTU_API RECERR L_LFGNextPWordInfoId(_LS_OBJID group, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_LFGSetBoundingRect(_LS_OBJID group, tagRECT rect);
VANTU_API RECERR L_LFGGetBoundingRect(_LS_OBJID group, tagRECT* rect);
VANTU_API RECERR L_LFGSetFieldName(_LS_OBJID group, const VWCHAR* name);
VANTU_API RECERR L_LFGGetFieldName(_LS_OBJID group, const VWCHAR** name);
VANTU_API RECERR L_LFGSetBorder(_LS_OBJID group, _LS_BORDER border);
VANTU_API RECERR L_LFGGetBorder(_LS_OBJID group, _LS_BORDER* border);
VANTU_API RECERR L_LFGSetShadow(_LS_OBJID group, _LS_SHADOW shadow);
VANTU_API RECERR L_LFGGetShadow(_LS_OBJID group, _LS_SHADOW* shadow);
VANTU_API RECERR L_LFGSetPattern(_LS_OBJID group, _LS_PATTERN pattern);
VANTU_API RECERR L_LFGGetPattern(_LS_OBJID group, _LS_PATTERN* pattern);
VANTU_API RECERR L_LFGSetRoundCorner(_LS_OBJID group, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LFGGetRoundCorner(_LS_OBJID group, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LFGSetBackgroundColor(_LS_OBJID group, uint32_t color);
VANTU_API RECERR L_LFGGetBackgroundColor(_LS_OBJID group, uint32_t* color);
VANTU_API RECERR L_LFGSetNextTab(_LS_OBJID group, _LS_OBJID next);
VANTU_API RECERR L_LFGGetNextTab(_LS_OBJID group, _LS_OBJID* next);
VANTU_API RECERR L_LFGSetPrevTab(_LS_OBJID group, _LS_OBJID prev);
VANTU_API RECERR L_LFGGetPrevTab(_LS_OBJID group, _LS_OBJID* prev);
VANTU_API RECERR L_LFGSetFormType(_LS_OBJID group, _LE_FORMTYPE type);
VANTU_API RECERR L_LFGGetFormType(_LS_OBJID group, _LE_FORMTYPE* type);
VANTU_API RECERR L_LFGGetRange(_LS_OBJID group, _LS_COUNTRANGE* range);

} // extern "C"
