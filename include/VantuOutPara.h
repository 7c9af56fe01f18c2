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
VANTU_API RECERR L_OPOpenPar(_LS_OBJID para);
VANTU_API RECERR L_OPClosePar(_LS_OBJID para);
VANTU_API RECERR L_OPDeletePar(_LS_OBJID para);
VANTU_API RECERR L_OPSave(_LS_OBJID para);
VANTU_API RECERR L_OPAddLPara(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLTextLine(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLFormGroup(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLCheckBox(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLCircleText(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLInputLine(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPAddLFillGraphics(_LS_OBJID para, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLPara(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLTextLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLFormGroup(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLCheckBox(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLCircleText(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLInputLine(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPInsertLFillGraphics(_LS_OBJID para, _LS_OBJID after, _LS_OBJID element);
VANTU_API RECERR L_OPAddConstTab(_LS_OBJID para);
VANTU_API RECERR L_OPAddConstNewLine(_LS_OBJID para);
VANTU_API RECERR L_OPInsertConstTab(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_OPInsertConstNewLine(_LS_OBJID para, _LS_OBJID after);
VANTU_API RECERR L_OPInitTextlikeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextTextlikeId(_LS_OBJID para, _LS_OBJID* element, L_OBJTYPE* type, uint32_t* offset);
VANTU_API RECERR L_OPChangeTextlikeOrder(_LS_OBJID para, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_OPGetNumberOfTextlike(_LS_OBJID para, uint32_t* count);
VANTU_API RECERR L_OPSetDParaAttrId(_LS_OBJID para, _LS_OBJID attr);
VANTU_API RECERR L_OPGetDParaAttrId(_LS_OBJID para, _LS_OBJID* attr);

VANTU_API RECERR L_OPInitRelativeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextRelativeId(_LS_OBJID para, _LS_OBJID* relative);
VANTU_API RECERR L_OPGetNumberOfRelative(_LS_OBJID para, uint32_t* count);
VANTU_API RECERR L_OPInitFieldCodeIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextFieldCode(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
VANTU_API RECERR L_OPInitCrossRefIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextCrossRefId(_LS_OBJID para, _LS_COUNTRANGE* range, _LS_OBJID* crossRef);
VANTU_API RECERR L_OPInitWordInfoIterator(_LS_OBJID para);
// The identifier comes first here, the range second.
VANTU_API RECERR L_OPNextWordInfoId(_LS_OBJID para, _LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
VANTU_API RECERR L_OPIsFormInPara(_LS_OBJID para, uint32_t* isForm);

VANTU_API RECERR L_OPGetText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_OPGetTextLength(_LS_OBJID para, uint32_t* length);
VANTU_API RECERR L_OPInitTextRunIterator(_LS_OBJID para);
VANTU_API RECERR L_OPSetEndOfTextRun(_LS_OBJID para, uint32_t makeUpBits, uint32_t tabs);
VANTU_API RECERR L_OPSetEndOfTextRunBeforeMakeUp(_LS_OBJID para, uint32_t makeUpBits);
VANTU_API RECERR L_OPNextTextRun(_LS_OBJID para, _LS_COUNTRANGE* run, uint32_t* found);
VANTU_API RECERR L_OPGetTextRunText(_LS_OBJID para, const VWCHAR** text);
VANTU_API RECERR L_OPGetTextRunFormat(_LS_OBJID para, _LS_CHARATTR* format, uint32_t withStyle);
VANTU_API RECERR L_OPGetTextRunFontId(_LS_OBJID para, _LS_OBJID* font, uint32_t withStyle);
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
VANTU_API RECERR L_OPGetTextRunCharStyle(_LS_OBJID para, _LS_OBJID* charStyle);
VANTU_API RECERR L_OPGetTextRunMakeUpBits(_LS_OBJID para, uint32_t* bits);
VANTU_API RECERR L_OPGetTextRunFirstMakeUpBits(_LS_OBJID para, uint32_t* bits);

VANTU_API RECERR L_OPGetParFormat(_LS_OBJID para, _LS_PARATTR* format, uint32_t withStyle);
VANTU_API RECERR L_OPGetTabs(_LS_OBJID para, const _LS_TAB** tabs, uint32_t* count);
VANTU_API RECERR L_OPInitTabIterator(_LS_OBJID para);
VANTU_API RECERR L_OPNextTab(_LS_OBJID para, _LS_TAB* tab, uint32_t* found);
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
VANTU_API RECERR L_OPGetParStyle(_LS_OBJID para, _LS_OBJID* parStyle);
}
