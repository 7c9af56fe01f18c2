// The output paragraphs of an output document (the L_OP family): made by their container (a
// section, box, header/footer or cell: L_OSAddPar and its kin), each lists the logical text it
// shows (logical paragraphs, text lines, form groups, form fields, fill graphics, constant tabs and
// new lines) and names a document paragraph attribute of the output document. Its text, runs and
// formats are worked out from those at each call.
//
// Every function takes the paragraph's identifier first and returns L_OK or the code of the
// failure: L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier
// that names no object, L_ERROR_OBJTYPE for an object of another family. A null pointer where a
// result must be written is L_ERROR_PARAMETER (the isSet flags may be null). Functions that change
// the paragraph refuse a read-only file with L_ERROR_READONLY and change nothing.
//
// Elements. The add and insert functions list any identifier as passed (its type is not looked
// at); an insert after an identifier that is not listed is L_ERROR_OBJID "Id not found". An
// element whose object is deleted is dropped when a walk or count meets it. L_OPNextTextlikeId
// gives each element with its object type (54 for the constant tab, 55 for the new line) and 0.
//
// Text and runs. L_OPGetText joins the elements' letters in list order, a tab and a new line being
// one unit each; a new line that ends what has been gathered becomes a space when letters follow.
// The run walk (L_OPInitTextRunIterator, then L_OPNextTextRun until found is 0) gives each run as a
// range of that text; a constant is a run of its own, (s, s). The current-run functions describe
// the run the last L_OPNextTextRun gave; without one they are L_ERROR_CALL and write nothing.
// Character fields resolve from the output document's forced format, the run itself, then, when
// the document's Is CharStyle switch is off or withStyle is non-zero, the document character style
// that applies to the run. Paragraph fields resolve from the forced paragraph format, then the
// paragraph attribute, else the first logical paragraph of the list (their styles with withStyle),
// else the default paragraph format, written whole. Changes to the output document's forced
// formats and switches count from the next call on.
//
// Walks. Each paragraph has one walk of each kind, shared by every caller; a Next before its Init
// reports the end. Walking a paragraph you have not opened (L_OPOpenPar) records the warning
// L_WARNING_NOTOPENED and goes on. The field-code, cross-reference and word-info walks give ranges
// in the paragraph's text and are switched off by the output document's switches of the same names.
// Texts and tab arrays come in the calling thread's result buffer, valid until its next call that
// hands back data.
#pragma once

#include <stdint.h>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {
// Open adds one lock to the paragraph; close gives back one lock taken by open (a close without a
// matching open does nothing). Delete removes the paragraph from its container and the file (the
// objects it lists stay); Save takes it out of its container's list and parks it for
// L_GetFromScratch.
VANTU_API RECERR L_OPOpenPar(_LS_OBJID para);
VANTU_API RECERR L_OPClosePar(_LS_OBJID para);
VANTU_API RECERR L_OPDeletePar(_LS_OBJID para);
VANTU_API RECERR L_OPSave(_LS_OBJID para);
// Appends the element to the paragraph's list, as passed and unchecked; the seven kinds are one
// operation and only name what the caller means to list.
VANTU_API RECERR L_OPAddLPara(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLTextLine(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLFormGroup(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLCheckBox(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLCircleText(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLInputLine(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLFillGraphics(_LS_OBJID para, _LS_OBJID element);
// Places the element right after the first entry of `after` (first for a null `after`);
// L_ERROR_OBJID "Id not found" when `after` is not listed, L_ERROR_PARAMETER when its object has
// been deleted.
VANTU_API RECERR L_OPInsertLPara(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLTextLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLFormGroup(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLCheckBox(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLCircleText(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLInputLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLFillGraphics(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
// The constant tab and new line: appended, or placed after `after` as the inserts above.
VANTU_API RECERR L_OPAddConstTab(_LS_OBJID para);
VANTU_API RECERR L_OPAddConstNewLine(_LS_OBJID para);
VANTU_API RECERR L_OPInsertConstTab(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_OPInsertConstNewLine(_LS_OBJID para, _LS_OBJID after);
// Starts the paragraph's element walk / gives the next element, its object type and an offset that
// is always 0; all three 0 at the end and before any init.
VANTU_API RECERR L_OPInitTextlikeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextTextlikeId(_LS_OBJID para, _LS_OBJID* element, L_OBJTYPE* type, uint32_t* offset);
// The two listed elements exchange places (L_ERROR_OBJID "Id not found" for one that is not listed).
VANTU_API RECERR L_OPChangeTextlikeOrder(_LS_OBJID para, _LS_OBJID first, _LS_OBJID second);
// The number of elements, after dropping those whose object has been deleted.
VANTU_API RECERR L_OPGetNumberOfTextlike(_LS_OBJID para, uint32_t* count);
// The document paragraph attribute, stored as given; the getter gives it with the storage's slot,
// or 0 once it has been deleted (then forgotten).
VANTU_API RECERR L_OPSetDParaAttrId(_LS_OBJID para, _LS_OBJID attr);
VANTU_API RECERR L_OPGetDParaAttrId(_LS_OBJID para, _LS_OBJID* attr);

// The boxes and rule lines that the paragraph's section or header/footer places relative to it:
// start the walk, give the next (0 at the end), count them. A paragraph of a cell, or of a box in a
// header or footer, has none.
VANTU_API RECERR L_OPInitRelativeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextRelativeId(_LS_OBJID para, _LS_OBJID* relative);
VANTU_API RECERR L_OPGetNumberOfRelative(_LS_OBJID para, uint32_t* count);
// The field codes, cross references and word infos of the elements, each with its range in the
// paragraph's text: start the walk, then give the next; 0 at the end, and at once while the output
// document's switch of the walk is off.
VANTU_API RECERR L_OPInitFieldCodeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_OPInitCrossRefIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_OPInitWordInfoIterator(_LS_OBJID para);
// The identifier comes first here, the range second.
VANTU_API RECERR L_OPNextWordInfoId(_LS_OBJID para, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
// 1 when an element is a form group, form field or fill graphics (types 56 to 60), else 0.
VANTU_API RECERR L_OPIsFormInPara(_LS_OBJID para, uint32_t* isForm);

// The paragraph's text (unreadable letters given as the rejected-letter character) and its length
// in units.
VANTU_API RECERR L_OPGetText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_OPGetTextLength(_LS_OBJID para, uint32_t* length);
// Starts the run walk. The end rules: a run also ends after a letter with any of makeUpBits (0:
// off) and, with tabs not 0, after each tab letter / before a letter with any of makeUpBits.
VANTU_API RECERR L_OPInitTextRunIterator(_LS_OBJID para);
VANTU_API RECERR L_OPSetEndOfTextRun(_LS_OBJID para, uint32_t makeUpBits, uint32_t tabs);
VANTU_API RECERR L_OPSetEndOfTextRunBeforeMakeUp(_LS_OBJID para, uint32_t makeUpBits);
// The next run as a range of the paragraph's text, with found 1; found 0 at the end and before any
// init.
VANTU_API RECERR L_OPNextTextRun(_LS_OBJID para, _LS_COUNTRANGE* run, uint32_t* found);
// The current run's text, its character format (the mask says which fields came from somewhere)
// and its font: the forced font, else the document font that stands for the run's page font, else
// the font of the document character style (asked when withStyle is not 0 or the Is CharStyle
// switch is off).
VANTU_API RECERR L_OPGetTextRunText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_OPGetTextRunFormat(_LS_OBJID para, _LS_CHARATTR* format, uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunFontId(_LS_OBJID para, _LS_OBJID* font, uint32_t withStyle);
// The current run's fields: the value and 1 to isSet when a source sets it, else 0 to isSet.
VANTU_API RECERR L_OPGetTextRunFontSize(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunFontStyle(_LS_OBJID para, _LE_FONTSTYLE* value, uint32_t* isSet,
                                         uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunUnderline(_LS_OBJID para, _LE_UNDERLINE* value, uint32_t* isSet,
                                         uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunStrikethrough(_LS_OBJID para, _LE_STRIKETHROUGH* value, uint32_t* isSet,
                                             uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunForegroundColor(_LS_OBJID para, uint32_t* value, uint32_t* isSet,
                                               uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunBackgroundColor(_LS_OBJID para, uint32_t* value, uint32_t* isSet,
                                               uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunSubSuperScript(_LS_OBJID para, _LE_SUPERSCRIPT* value, uint32_t* isSet,
                                              uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunLanguage(_LS_OBJID para, LANGUAGES* value, uint32_t* isSet,
                                        uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunCharSpacing(_LS_OBJID para, int32_t* value, uint32_t* isSet,
                                           uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunFontScale(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunTextDirection(_LS_OBJID para, _LE_TEXTDIRECTION* value, uint32_t* isSet,
                                             uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunFontVariant(_LS_OBJID para, uint32_t* value, uint32_t* isSet,
                                           uint32_t withStyle);
// The document character style of the current run while the Is CharStyle switch is on, else 0;
// 0 for a constant tab or new line.
VANTU_API RECERR L_OPGetTextRunCharStyle(_LS_OBJID para, _LS_OBJID* charStyle);
// The make-up bits of the current run's last letter / first letter; a constant new line gives 2
// and a tab 0 for the last, both 0 for the first.
VANTU_API RECERR L_OPGetTextRunMakeUpBits(_LS_OBJID para, uint32_t* bits);
VANTU_API RECERR L_OPGetTextRunFirstMakeUpBits(_LS_OBJID para, uint32_t* bits);

// The resolved paragraph format: the default with the attribute's (or the first logical
// paragraph's) format over it and the forced fields over that; the tabs are a copy.
VANTU_API RECERR L_OPGetParFormat(_LS_OBJID para, _LS_PARATTR* format, uint32_t withStyle);
// The tabs of the forced format, else the attribute's, else the first logical paragraph's; null
// and 0 for none.
VANTU_API RECERR L_OPGetTabs(_LS_OBJID para, const _LS_TAB** tabs, uint32_t* count);
// Walks the tabs of the attribute, else of the first logical paragraph, with that object's own tab
// cursor; found 0 past the last tab or without either.
VANTU_API RECERR L_OPInitTabIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextTab(_LS_OBJID para, _LS_TAB* tab, uint32_t* found);
// The resolved paragraph fields: the value and 1 to isSet when a source sets it; without a source
// the default field with 0 to isSet.
VANTU_API RECERR L_OPGetAlignment(_LS_OBJID para, _LE_ALIGNMENT* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetRightIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetLeftIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetFirstLineIndent(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetSpaceBefore(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetSpaceAfter(_LS_OBJID para, int32_t* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetLineSpacing(_LS_OBJID para, _LS_LINESPACING* value, uint32_t* isSet,
                                    uint32_t withStyle);
VANTU_API RECERR L_OPGetPagination(_LS_OBJID para, _LS_PAGINATION* value, uint32_t* isSet,
                                   uint32_t withStyle);
VANTU_API RECERR L_OPGetBullets(_LS_OBJID para, _LS_BULLETS* value, uint32_t* isSet, uint32_t withStyle);
VANTU_API RECERR L_OPGetDropCap(_LS_OBJID para, _LS_DROPCAP* value, uint32_t* isSet, uint32_t withStyle);
// The paragraph style of the paragraph attribute while the Is ParaStyle switch is on, else 0.
VANTU_API RECERR L_OPGetParStyle(_LS_OBJID para, _LS_OBJID* parStyle);
}
