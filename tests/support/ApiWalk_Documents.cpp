// The walk's visitors of the logical page's objects, the logical document and the output document.
#include <cstdint>
#include <vector>

#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuLogTable.h"
#include "VantuOutBox.h"
#include "VantuOutPara.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "support/ApiWalk_Internal.h"

namespace vtest::walk {

// ---- the logical page's objects, the document and the output document ---------------------------
// Every getter that hands back plain values and every child list of each family.

void VisitLArea(Walker& w, _LS_OBJID id) {
    // The result of the open is handed to Code and not looked at, so the getters below are called
    // even when the object could not be opened. Calls on an object that failed to open are thereby
    // walked too, which an early return here would end.
    w.Code(L_LAOpenLArea(id));
    w.Get(L_LAGetAnchor, id);
    w.Get(L_LAGetBackgroundColor, id);
    w.Get(L_LAGetBorder, id);
    w.Get(L_LAGetDistanceFromText, id);
    w.Get(L_LAGetFlags, id);
    w.Get(L_LAGetLineNumbering, id);
    // The count is read as one more answer and is not handed to Iterate, so a wrong count in a
    // damaged file does not tell the list walk below how far to go.
    w.Get(L_LAGetNumberOfLParlike, id);
    w.Get(L_LAGetOriginalShape, id);
    w.Get(L_LAGetPattern, id);
    w.Get(L_LAGetRoundCorner, id);
    w.Get(L_LAGetShadow, id);
    w.Get(L_LAGetShape, id);
    w.Get(L_LAGetTextDirection, id);
    w.Get(L_LAGetType, id);
    // The five functions go in the order create, delete, init, next, prev, the same order in which
    // the List calls further down give their lambdas. Next and prev have the same parameters
    // there, so the compiler would not report the two being swapped.
    w.Iterate(id, L_LACreateLParlikeIterator, L_LADeleteLParlikeIterator, L_LAInitLParlikeIterator,
              L_LANextLParlikeId, L_LAPrevLParlikeId);
    // The close stands last and no branch above skips it, so it is called whatever the open, the
    // getters and the list answered. A getter added after this line would ask an object that has
    // already been closed.
    w.Code(L_LACloseLArea(id));
}

// The neighbouring articles are asked for through plain getters, one step in each direction, and
// only the children go through Iterate. Nothing here follows the chain of articles in a loop, so a
// chain that a damaged file bends into a circle does not hold this visitor.
void VisitLArticle(Walker& w, _LS_OBJID id) {
    w.Code(L_LARTOpenLArticle(id));
    w.Get(L_LARTGetNextLArticle, id);
    w.Get(L_LARTGetNumberOfLGrouplike, id);
    w.Get(L_LARTGetPrevLArticle, id);
    w.Iterate(id, L_LARTCreateLGrouplikeIterator, L_LARTDeleteLGrouplikeIterator,
              L_LARTInitLGrouplikeIterator, L_LARTNextLGrouplikeId, L_LARTPrevLGrouplikeId);
    w.Code(L_LARTCloseLArticle(id));
}

// The row and column ranges are whatever the cell itself claims. They are not compared with the
// size of the table that holds it, so nothing may be indexed with them here.
void VisitLCell(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOpenLCell(id));
    w.Get(L_LCGetAlignment, id);
    w.Get(L_LCGetBackgroundColor, id);
    w.Get(L_LCGetColRange, id);
    w.Get(L_LCGetInnerMargin, id);
    w.Get(L_LCGetLeftLeader, id);
    w.Get(L_LCGetNumberOfLParalike, id);
    w.Get(L_LCGetRightLeader, id);
    w.Get(L_LCGetRowRange, id);
    w.Get(L_LCGetTextDirection, id);
    w.Get(L_LCGetType, id);
    w.Get(L_LCGetVertAlignment, id);
    w.Get(L_LCIsMerged, id);
    w.Iterate(id, L_LCCreateLParalikeIterator, L_LCDeleteLParalikeIterator, L_LCInitLParalikeIterator,
              L_LCNextLParalikeId, L_LCPrevLParalikeId);
    w.Code(L_LCCloseLCell(id));
}

// A character style has no child list, so its visit is only open, getters and close. The font it
// uses is named by L_LCSGetLFontId alone, which makes that getter the one link from this style to
// a font.
void VisitLCharStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_LCSOpenLCharStyle(id));
    w.Get(L_LCSGetBackgroundColor, id);
    w.Get(L_LCSGetCharFormat, id);
    w.Get(L_LCSGetCharSpacing, id);
    w.Get(L_LCSGetFontScale, id);
    w.Get(L_LCSGetFontSize, id);
    w.Get(L_LCSGetFontStyle, id);
    w.Get(L_LCSGetFontVariant, id);
    w.Get(L_LCSGetForegroundColor, id);
    w.Get(L_LCSGetLFontId, id);
    w.Get(L_LCSGetLanguage, id);
    w.Get(L_LCSGetStrikethrough, id);
    w.Get(L_LCSGetStyleName, id);
    w.Get(L_LCSGetSubSuperScript, id);
    w.Get(L_LCSGetTextDirection, id);
    w.Get(L_LCSGetUnderline, id);
    w.Code(L_LCSCloseLCharStyle(id));
}

// The prefix L_LCOLL here and L_LCOL in the next visitor differ by one letter, and both families
// take the same type of identifier. An open or close copied under the wrong prefix would still
// compile and then be called on an object of the other family.
void VisitLCollection(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOLLOpenLCollection(id));
    w.Get(L_LCOLLGetNumberOfLGroup, id);
    w.Get(L_LCOLLGetType, id);
    w.Iterate(id, L_LCOLLCreateLGroupIterator, L_LCOLLDeleteLGroupIterator, L_LCOLLInitLGroupIterator,
              L_LCOLLNextLGroupId, L_LCOLLPrevLGroupId);
    w.Code(L_LCOLLCloseLCollection(id));
}

void VisitLColumn(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOLOpenLColumn(id));
    w.Get(L_LCOLGetNumberOfLArea, id);
    w.Get(L_LCOLGetOriginalShape, id);
    w.Get(L_LCOLGetShape, id);
    w.Iterate(id, L_LCOLCreateLAreaIterator, L_LCOLDeleteLAreaIterator, L_LCOLInitLAreaIterator,
              L_LCOLNextLAreaId, L_LCOLPrevLAreaId);
    w.Code(L_LCOLCloseLColumn(id));
}

void VisitLCrossRef(Walker& w, _LS_OBJID id) {
    w.Code(L_LCROpenLCrossRef(id));
    // Object, range and URL are all asked for without first finding out what kind of target the
    // reference holds, so the getters that do not fit it are called as well.
    w.Get(L_LCRGetObjectId, id);
    w.Get(L_LCRGetRange, id);
    w.Get(L_LCRGetURL, id);
    w.Code(L_LCRCloseLCrossRef(id));
}

void VisitLFieldCode(Walker& w, _LS_OBJID id) {
    w.Code(L_LFCOpenLFieldCode(id));
    w.Get(L_LFCGetCrossRefCounter, id);
    // The parameter is asked for without regard to the type, which is read only two lines below,
    // so the call is made for field codes of every type.
    w.Get(L_LFCGetIntParam1, id);
    w.Get(L_LFCGetRange, id);
    w.Get(L_LFCGetType, id);
    w.Code(L_LFCCloseLFieldCode(id));
}

void VisitLFont(Walker& w, _LS_OBJID id) {
    w.Code(L_LFOpenLFont(id));
    w.Get(L_LFGetAttr, id);
    w.Get(L_LFGetFamily, id);
    w.Get(L_LFGetFontName, id);
    w.Get(L_LFGetPitch, id);
    w.Code(L_LFCloseLFont(id));
}

// The getters match those of VisitLArea under their own prefix, except that the frame type stands
// in place of the area's type, flags and line numbering. A getter that both families gain has to
// be added in both visitors.
void VisitLFramed(Walker& w, _LS_OBJID id) {
    w.Code(L_LFROpenLFramed(id));
    w.Get(L_LFRGetAnchor, id);
    w.Get(L_LFRGetBackgroundColor, id);
    w.Get(L_LFRGetBorder, id);
    w.Get(L_LFRGetDistanceFromText, id);
    w.Get(L_LFRGetFrameType, id);
    w.Get(L_LFRGetNumberOfLArealike, id);
    w.Get(L_LFRGetOriginalShape, id);
    w.Get(L_LFRGetPattern, id);
    w.Get(L_LFRGetRoundCorner, id);
    w.Get(L_LFRGetShadow, id);
    w.Get(L_LFRGetShape, id);
    w.Get(L_LFRGetTextDirection, id);
    w.Iterate(id, L_LFRCreateLArealikeIterator, L_LFRDeleteLArealikeIterator, L_LFRInitLArealikeIterator,
              L_LFRNextLArealikeId, L_LFRPrevLArealikeId);
    w.Code(L_LFRCloseLFramed(id));
}

// Nothing here checks whether the list names this group itself or one that contains it. If a
// damaged file holds such a circle, it is the rule that each object is visited once that ends the
// descent.
void VisitLGroup(Walker& w, _LS_OBJID id) {
    w.Code(L_LGOpenLGroup(id));
    w.Get(L_LGGetDocGroupAttrId, id);
    w.Get(L_LGGetLevel, id);
    w.Get(L_LGGetNextLGroup, id);
    w.Get(L_LGGetNumberOfLGrouplike, id);
    w.Get(L_LGGetPrevLGroup, id);
    w.Get(L_LGGetType, id);
    w.Iterate(id, L_LGCreateLGrouplikeIterator, L_LGDeleteLGrouplikeIterator, L_LGInitLGrouplikeIterator,
              L_LGNextLGrouplikeId, L_LGPrevLGrouplikeId);
    w.Code(L_LGCloseLGroup(id));
}

void VisitLMultiColumn(Walker& w, _LS_OBJID id) {
    w.Code(L_LMCOLOpenLMultiColumn(id));
    w.Get(L_LMCOLGetNumberOfLArealike, id);
    w.Get(L_LMCOLGetOriginalShape, id);
    w.Get(L_LMCOLGetShape, id);
    w.Get(L_LMCOLGetTextDirection, id);
    w.Iterate(id, L_LMCOLCreateLArealikeIterator, L_LMCOLDeleteLArealikeIterator,
              L_LMCOLInitLArealikeIterator, L_LMCOLNextLArealikeId, L_LMCOLPrevLArealikeId);
    w.Code(L_LMCOLCloseLMultiColumn(id));
}

void VisitLPara(Walker& w, _LS_OBJID id) {
    w.Code(L_LPOpenLPara(id));
    w.Get(L_LPGetCrossRefCounter, id);
    w.Get(L_LPGetDParaAttrId, id);
    w.Get(L_LPGetDParaFormat, id);
    w.Get(L_LPGetLParaStyle, id);
    w.Get(L_LPGetNextLPara, id);
    w.Get(L_LPGetNumberOfLCrossRef, id);
    w.Get(L_LPGetNumberOfLFieldCode, id);
    w.Get(L_LPGetNumberOfTextElement, id);
    w.Get(L_LPGetOrigParFormat, id);
    w.Get(L_LPGetPixelRange, id);
    w.Get(L_LPGetPrevLPara, id);
    w.Get(L_LPGetShape, id);
    w.Get(L_LPGetSparse, id);
    w.Get(L_LPGetText, id);
    w.Get(L_LPGetTextRegion, id);
    // No walk over the text runs is started here, unlike in VisitOutputPara, so each of the run
    // getters is handed to Get once for the paragraph and not once for each run.
    w.Get(L_LPGetTextRunDCharFormat, id);
    w.Get(L_LPGetTextRunDCharStyle, id);
    w.Get(L_LPGetTextRunDFontAttr, id);
    w.Get(L_LPGetTextRunFirstMakeUpBits, id);
    w.Get(L_LPGetTextRunLCharStyle, id);
    w.Get(L_LPGetTextRunMakeUpBits, id);
    w.Get(L_LPGetTextRunText, id);
    w.Get(L_LPGetTextShape, id);
    w.Get(L_LPIsFormInPara, id);
    w.Iterate(id, L_LPCreateLCrossRefIterator, L_LPDeleteLCrossRefIterator, L_LPInitLCrossRefIterator,
              L_LPNextLCrossRefId, L_LPPrevLCrossRefId);
    // The next and prev functions of this list and of the text elements carry no Id at the end of
    // their names, while those of the cross references do. They fill the same places in the
    // argument order all the same.
    w.Iterate(id, L_LPCreateLFieldCodeIterator, L_LPDeleteLFieldCodeIterator, L_LPInitLFieldCodeIterator,
              L_LPNextLFieldCode, L_LPPrevLFieldCode);
    w.Iterate(id, L_LPCreateTextElementIterator, L_LPDeleteTextElementIterator, L_LPInitTextElementIterator,
              L_LPNextTextElement, L_LPPrevTextElement);
    w.Code(L_LPCloseLPara(id));
}

void VisitLParaStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_LPSOpenLParaStyle(id));
    w.Get(L_LPSGetAlignment, id);
    w.Get(L_LPSGetBullets, id);
    w.Get(L_LPSGetDropCap, id);
    w.Get(L_LPSGetFirstLineIndent, id);
    // The paragraph style has no list of its own, so the character style it rests on can be found
    // from here only through this getter.
    w.Get(L_LPSGetLCharStyle, id);
    w.Get(L_LPSGetLeftIndent, id);
    w.Get(L_LPSGetLineSpacing, id);
    w.Get(L_LPSGetPagination, id);
    w.Get(L_LPSGetParFormat, id);
    w.Get(L_LPSGetRightIndent, id);
    w.Get(L_LPSGetSpaceAfter, id);
    w.Get(L_LPSGetSpaceBefore, id);
    w.Get(L_LPSGetStyleName, id);
    w.Code(L_LPSCloseLParaStyle(id));
}

// The getters stand in alphabetical order, as in the other visitors made of Get calls, which makes
// it easy to compare them with the interface when one is added.
void VisitLPicture(Walker& w, _LS_OBJID id) {
    w.Code(L_LPIOpenLPicture(id));
    w.Get(L_LPIGetAlignment, id);
    w.Get(L_LPIGetAppIds, id);
    w.Get(L_LPIGetCrossRefCounter, id);
    w.Get(L_LPIGetDpi, id);
    w.Get(L_LPIGetEmbedded, id);
    w.Get(L_LPIGetFillerColor, id);
    w.Get(L_LPIGetImage, id);
    w.Get(L_LPIGetLeftIndent, id);
    w.Get(L_LPIGetPixelDepth, id);
    w.Get(L_LPIGetRightIndent, id);
    w.Get(L_LPIGetShape, id);
    w.Get(L_LPIGetSpaceAfter, id);
    w.Get(L_LPIGetSpaceBefore, id);
    w.Get(L_LPIGetType, id);
    w.Code(L_LPICloseLPicture(id));
}

void VisitLRuleLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LRLOpenLRuleLine(id));
    w.Get(L_LRLGetAnchor, id);
    w.Get(L_LRLGetLineAttr, id);
    w.Get(L_LRLGetNumberOfPRuleLine, id);
    w.Get(L_LRLGetPosition, id);
    w.Get(L_LRLGetStatus, id);
    w.Iterate(id, L_LRLCreatePRuleLineIterator, L_LRLDeletePRuleLineIterator, L_LRLInitPRuleLineIterator,
              L_LRLNextPRuleLine, L_LRLPrevPRuleLine);
    w.Code(L_LRLCloseLRuleLine(id));
}

// Two separate chains pass through a table, the next and previous table and the next and previous
// tab. Each is asked for a single step, so neither can lead this visitor round in a circle.
void VisitLTable(Walker& w, _LS_OBJID id) {
    w.Code(L_LTOpenLTable(id));
    w.Get(L_LTGetAlignment, id);
    w.Get(L_LTGetCrossRefCounter, id);
    w.Get(L_LTGetLeftIndent, id);
    w.Get(L_LTGetNextLTable, id);
    w.Get(L_LTGetNextTab, id);
    w.Get(L_LTGetNumberOfPTable, id);
    w.Get(L_LTGetPrevLTable, id);
    w.Get(L_LTGetPrevTab, id);
    w.Get(L_LTGetRenderTable, id);
    w.Get(L_LTGetRightIndent, id);
    w.Get(L_LTGetRowColNumber, id);
    w.Get(L_LTGetShape, id);
    w.Get(L_LTGetSpaceAfter, id);
    w.Get(L_LTGetSpaceBefore, id);
    w.Get(L_LTGetTableType, id);
    w.Iterate(id, L_LTCreatePTableIterator, L_LTDeletePTableIterator, L_LTInitPTableIterator, L_LTNextPTable,
              L_LTPrevPTable);
    w.Code(L_LTCloseLTable(id));
}

void VisitLTextLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LTLOpenLTextLine(id));
    w.Get(L_LTLGetBackgroundColor, id);
    w.Get(L_LTLGetBorder, id);
    w.Get(L_LTLGetPattern, id);
    w.Get(L_LTLGetRange, id);
    w.Get(L_LTLGetRoundCorner, id);
    w.Get(L_LTLGetShadow, id);
    w.Code(L_LTLCloseLTextLine(id));
}

// The getters are those of VisitLCharStyle without the font identifier and with a state added. The
// list at the end leads from this style to the styles which that visitor handles.
void VisitDCharStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_DCSOpenDCharStyle(id));
    w.Get(L_DCSGetBackgroundColor, id);
    w.Get(L_DCSGetCharFormat, id);
    w.Get(L_DCSGetCharSpacing, id);
    w.Get(L_DCSGetFontScale, id);
    w.Get(L_DCSGetFontSize, id);
    w.Get(L_DCSGetFontStyle, id);
    w.Get(L_DCSGetFontVariant, id);
    w.Get(L_DCSGetForegroundColor, id);
    w.Get(L_DCSGetLanguage, id);
    w.Get(L_DCSGetNumberOfLCharStyle, id);
    w.Get(L_DCSGetState, id);
    w.Get(L_DCSGetStrikethrough, id);
    w.Get(L_DCSGetStyleName, id);
    w.Get(L_DCSGetSubSuperScript, id);
    w.Get(L_DCSGetTextDirection, id);
    w.Get(L_DCSGetUnderline, id);
    w.Iterate(id, L_DCSCreateLCharStyleIterator, L_DCSDeleteLCharStyleIterator, L_DCSInitLCharStyleIterator,
              L_DCSNextLCharStyleId, L_DCSPrevLCharStyleId);
    w.Code(L_DCSCloseDCharStyle(id));
}

void VisitDCollection(Walker& w, _LS_OBJID id) {
    w.Code(L_DCOLLOpenDCollection(id));
    w.Get(L_DCOLLGetNumberOfLCollectionlike, id);
    w.Get(L_DCOLLGetType, id);
    w.Iterate(id, L_DCOLLCreateLCollectionlikeIterator, L_DCOLLDeleteLCollectionlikeIterator,
              L_DCOLLInitLCollectionlikeIterator, L_DCOLLNextLCollectionlikeId, L_DCOLLPrevLCollectionlikeId);
    w.Code(L_DCOLLCloseDCollection(id));
}

void VisitDFont(Walker& w, _LS_OBJID id) {
    w.Code(L_DFOpenDFont(id));
    w.Get(L_DFGetAttr, id);
    w.Get(L_DFGetFamily, id);
    w.Get(L_DFGetFontName, id);
    w.Get(L_DFGetNumberOfLFont, id);
    w.Get(L_DFGetPitch, id);
    w.Iterate(id, L_DFCreateLFontIterator, L_DFDeleteLFontIterator, L_DFInitLFontIterator, L_DFNextLFontId,
              L_DFPrevLFontId);
    w.Code(L_DFCloseDFont(id));
}

// A group attribute can be found in two ways, from a group through L_LGGetDocGroupAttrId and from
// the document's own list. It is still visited once, whichever way comes first.
void VisitDGroupAttr(Walker& w, _LS_OBJID id) {
    w.Code(L_DGOpenDGroupAttr(id));
    w.Get(L_DGGetLevel, id);
    w.Get(L_DGGetType, id);
    w.Code(L_DGCloseDGroupAttr(id));
}

// The open and close of this family are called HdrFooter without the D, just like those in
// VisitHdrFooter. Only the prefix, L_DHF here and L_OHF there, tells the two families apart.
void VisitDHdrFooter(Walker& w, _LS_OBJID id) {
    w.Code(L_DHFOpenHdrFooter(id));
    w.Get(L_DHFGetLArticleId, id);
    w.Get(L_DHFGetNumberOfLLogicalPage, id);
    w.Get(L_DHFGetShape, id);
    w.Get(L_DHFGetType, id);
    w.Get(L_DHFGetWhereVisible, id);
    w.Iterate(id, L_DHFCreateLLogicalPageIterator, L_DHFDeleteLLogicalPageIterator,
              L_DHFInitLLogicalPageIterator, L_DHFNextLLogicalPageId, L_DHFPrevLLogicalPageId);
    w.Code(L_DHFCloseHdrFooter(id));
}

void VisitDLogicalDocument(Walker& w, _LS_OBJID id) {
    w.Code(L_DDOpenDLogicalDocument(id));
    w.Get(L_DDGetNumberOfCharStyle, id);
    w.Get(L_DDGetNumberOfDCollection, id);
    w.Get(L_DDGetNumberOfDFont, id);
    w.Get(L_DDGetNumberOfDGroupAttr, id);
    w.Get(L_DDGetNumberOfDParaAttr, id);
    w.Get(L_DDGetNumberOfDParaStyle, id);
    w.Get(L_DDGetNumberOfHdrFooter, id);
    w.Get(L_DDGetNumberOfLArticle, id);
    // Nine counts are asked for but eight lists are walked below: the page count has no iterator
    // beside it, so this visitor gives the number of pages without leading to them.
    w.Get(L_DDGetNumberOfPage, id);
    // Each list is created, walked and deleted by its own Iterate call while the document stays
    // open. The lists do not depend on one another, so one that fails does not keep the next from
    // being tried.
    w.Iterate(id, L_DDCreateDCharStyleIterator, L_DDDeleteDCharStyleIterator, L_DDInitDCharStyleIterator,
              L_DDNextDCharStyleId, L_DDPrevDCharStyleId);
    w.Iterate(id, L_DDCreateDCollectionIterator, L_DDDeleteDCollectionIterator, L_DDInitDCollectionIterator,
              L_DDNextDCollectionId, L_DDPrevDCollectionId);
    w.Iterate(id, L_DDCreateDFontIterator, L_DDDeleteDFontIterator, L_DDInitDFontIterator, L_DDNextDFontId,
              L_DDPrevDFontId);
    w.Iterate(id, L_DDCreateDGroupAttrIterator, L_DDDeleteDGroupAttrIterator, L_DDInitDGroupAttrIterator,
              L_DDNextDGroupAttrId, L_DDPrevDGroupAttrId);
    w.Iterate(id, L_DDCreateDHdrFooterIterator, L_DDDeleteDHdrFooterIterator, L_DDInitDHdrFooterIterator,
              L_DDNextDHdrFooterId, L_DDPrevDHdrFooterId);
    w.Iterate(id, L_DDCreateDParaAttrIterator, L_DDDeleteDParaAttrIterator, L_DDInitDParaAttrIterator,
              L_DDNextDParaAttrId, L_DDPrevDParaAttrId);
    w.Iterate(id, L_DDCreateDParaStyleIterator, L_DDDeleteDParaStyleIterator, L_DDInitDParaStyleIterator,
              L_DDNextDParaStyleId, L_DDPrevDParaStyleId);
    w.Iterate(id, L_DDCreateLArticleIterator, L_DDDeleteLArticleIterator, L_DDInitLArticleIterator,
              L_DDNextLArticleId, L_DDPrevLArticleId);
    w.Code(L_DDCloseDLogicalDocument(id));
}

// The single getter is the middle link of a chain: a paragraph names this object through
// L_LPGetDParaAttrId, and this object names the paragraph style.
void VisitDParaAttr(Walker& w, _LS_OBJID id) {
    w.Code(L_DPOpenDParaAttr(id));
    w.Get(L_DPGetDParaStyleId, id);
    w.Code(L_DPCloseDParaAttr(id));
}

void VisitDParaStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_DPSOpenDParaStyle(id));
    w.Get(L_DPSGetAlignment, id);
    w.Get(L_DPSGetBullets, id);
    w.Get(L_DPSGetDCharStyle, id);
    w.Get(L_DPSGetDropCap, id);
    w.Get(L_DPSGetFirstLineIndent, id);
    w.Get(L_DPSGetLeftIndent, id);
    w.Get(L_DPSGetLineSpacing, id);
    w.Get(L_DPSGetNumberOfLParaStyle, id);
    w.Get(L_DPSGetPagination, id);
    w.Get(L_DPSGetParFormat, id);
    w.Get(L_DPSGetRightIndent, id);
    w.Get(L_DPSGetSpaceAfter, id);
    w.Get(L_DPSGetSpaceBefore, id);
    w.Get(L_DPSGetState, id);
    w.Get(L_DPSGetStyleName, id);
    w.Iterate(id, L_DPSCreateLParaStyleIterator, L_DPSDeleteLParaStyleIterator, L_DPSInitLParaStyleIterator,
              L_DPSNextLParaStyleId, L_DPSPrevLParaStyleId);
    w.Code(L_DPSCloseDParaStyle(id));
}

// This visitor and the two after it, for the circle text and the input line, ask for the same
// eleven values and differ only in their prefix. A change to one most likely belongs in all three.
void VisitLCheckBox(Walker& w, _LS_OBJID id) {
    w.Code(L_LCBOpenLCheckBox(id));
    w.Get(L_LCBGetBackgroundColor, id);
    w.Get(L_LCBGetBorder, id);
    w.Get(L_LCBGetFieldName, id);
    w.Get(L_LCBGetNext, id);
    w.Get(L_LCBGetNextTab, id);
    w.Get(L_LCBGetPattern, id);
    w.Get(L_LCBGetPrev, id);
    w.Get(L_LCBGetPrevTab, id);
    w.Get(L_LCBGetRange, id);
    w.Get(L_LCBGetRoundCorner, id);
    w.Get(L_LCBGetShadow, id);
    w.Code(L_LCBCloseLCheckBox(id));
}

void VisitLCircleText(Walker& w, _LS_OBJID id) {
    w.Code(L_LCTOpenLCircleText(id));
    w.Get(L_LCTGetBackgroundColor, id);
    w.Get(L_LCTGetBorder, id);
    w.Get(L_LCTGetFieldName, id);
    w.Get(L_LCTGetNext, id);
    w.Get(L_LCTGetNextTab, id);
    w.Get(L_LCTGetPattern, id);
    w.Get(L_LCTGetPrev, id);
    w.Get(L_LCTGetPrevTab, id);
    w.Get(L_LCTGetRange, id);
    w.Get(L_LCTGetRoundCorner, id);
    w.Get(L_LCTGetShadow, id);
    w.Code(L_LCTCloseLCircleText(id));
}

void VisitLInputLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LILOpenLInputLine(id));
    w.Get(L_LILGetBackgroundColor, id);
    w.Get(L_LILGetBorder, id);
    w.Get(L_LILGetFieldName, id);
    w.Get(L_LILGetNext, id);
    w.Get(L_LILGetNextTab, id);
    w.Get(L_LILGetPattern, id);
    w.Get(L_LILGetPrev, id);
    w.Get(L_LILGetPrevTab, id);
    w.Get(L_LILGetRange, id);
    w.Get(L_LILGetRoundCorner, id);
    w.Get(L_LILGetShadow, id);
    w.Code(L_LILCloseLInputLine(id));
}

// This family has eight of the eleven getters of the three visitors above; the range and the next
// and previous element are not asked for. Its prefix L_LFGR is one letter longer than the L_LFG of
// the form group below.
void VisitLFillGraphics(Walker& w, _LS_OBJID id) {
    w.Code(L_LFGROpenLFillGraphics(id));
    w.Get(L_LFGRGetBackgroundColor, id);
    w.Get(L_LFGRGetBorder, id);
    w.Get(L_LFGRGetFieldName, id);
    w.Get(L_LFGRGetNextTab, id);
    w.Get(L_LFGRGetPattern, id);
    w.Get(L_LFGRGetPrevTab, id);
    w.Get(L_LFGRGetRoundCorner, id);
    w.Get(L_LFGRGetShadow, id);
    w.Code(L_LFGRCloseLFillGraphics(id));
}

void VisitOutputDoc(Walker& w, _LS_OBJID id) {
    w.Code(L_ODOpenOutputDoc(id));
    w.Get(L_ODGetDefCodePage, id);
    w.Get(L_ODGetDefaultTab, id);
    w.Get(L_ODGetForcedCharFormat, id);
    w.Get(L_ODGetForcedDropCap, id);
    w.Get(L_ODGetForcedFontId, id);
    w.Get(L_ODGetForcedParFormat, id);
    w.Get(L_ODGetIsCharStyle, id);
    w.Get(L_ODGetIsCrossRef, id);
    w.Get(L_ODGetIsFieldCode, id);
    w.Get(L_ODGetIsParaStyle, id);
    w.Get(L_ODGetIsWordInfo, id);
    w.Get(L_ODGetNumberOfCharStyle, id);
    w.Get(L_ODGetNumberOfDParaAttr, id);
    w.Get(L_ODGetNumberOfParStyle, id);
    w.Get(L_ODGetNumberOfSection, id);
    w.Get(L_ODGetVersion, id);
    w.Iterate(id, L_ODCreateCharStyleIterator, L_ODDeleteCharStyleIterator, L_ODInitCharStyleIterator,
              L_ODNextCharStyleId, L_ODPrevCharStyleId);
    w.Iterate(id, L_ODCreateDParaAttrIterator, L_ODDeleteDParaAttrIterator, L_ODInitDParaAttrIterator,
              L_ODNextDParaAttrId, L_ODPrevDParaAttrId);
    w.Iterate(id, L_ODCreateParStyleIterator, L_ODDeleteParStyleIterator, L_ODInitParStyleIterator,
              L_ODNextParStyleId, L_ODPrevParStyleId);
    // The sections are the way down into the content: from them VisitOutSection goes on to its own
    // two lists. Without this call the visit would lead only to styles and paragraph attributes.
    w.Iterate(id, L_ODCreateSectionIterator, L_ODDeleteSectionIterator, L_ODInitSectionIterator,
              L_ODNextSectionId, L_ODPrevSectionId);
    w.Code(L_ODCloseOutputDoc(id));
}

void VisitOutSection(Walker& w, _LS_OBJID id) {
    w.Code(L_OSOpenSection(id));
    w.Get(L_OSGetBackgroundColor, id);
    w.Get(L_OSGetDoubleSide, id);
    w.Get(L_OSGetFooterPosition, id);
    w.Get(L_OSGetHdrPosition, id);
    w.Get(L_OSGetLineNumbering, id);
    w.Get(L_OSGetLineType, id);
    w.Get(L_OSGetMargins, id);
    w.Get(L_OSGetNumberOfBox, id);
    w.Get(L_OSGetNumberOfBoxRuleLine, id);
    w.Get(L_OSGetNumberOfParPicTable, id);
    w.Get(L_OSGetNumberOfRuleLine, id);
    w.Get(L_OSGetOLineNumbering, id);
    w.Get(L_OSGetOutputFileName, id);
    w.Get(L_OSGetPageSize, id);
    w.Get(L_OSGetStartPageNumber, id);
    w.Get(L_OSGetStartProperty, id);
    w.Get(L_OSGetTextDirection, id);
    w.Get(L_OSIsDifferentHdrFooterFirstPage, id);
    w.Get(L_OSIsDifferentHdrFooterOddEvenPage, id);
    // Four counts are read above but two lists are walked. Boxes and rule lines are counted both
    // apart and together, and they share this one list.
    w.Iterate(id, L_OSCreateBoxRuleLineIterator, L_OSDeleteBoxRuleLineIterator, L_OSInitBoxRuleLineIterator,
              L_OSNextBoxRuleLineId, L_OSPrevBoxRuleLineId);
    w.Iterate(id, L_OSCreateParPicTableIterator, L_OSDeleteParPicTableIterator, L_OSInitParPicTableIterator,
              L_OSNextParPicTableId, L_OSPrevParPicTableId);
    w.Code(L_OSCloseSection(id));
}

// A form group: its fields, its elements (each visited), its range and its three walks.
void VisitFormGroup(Walker& w, _LS_OBJID group) {
    // From here to the end of the file the visitors call the interface directly instead of through
    // Get and Iterate. Each answer therefore needs its own initialised variable, and whatever
    // should be read has to be passed to Take, Text or Array by hand.
    w.Code(L_LFGOpenLFormGroup(group));
    tagRECT rect{};
    w.Code(L_LFGGetBoundingRect(group, &rect));
    const VWCHAR* name = nullptr;
    // The string is read only after L_OK, because a failed call may leave the pointer as the null
    // it started with.
    if (w.Code(L_LFGGetFieldName(group, &name)) == L_OK) w.Text(name);
    _LS_BORDER border{};
    w.Code(L_LFGGetBorder(group, &border));
    _LS_OBJID tab = 0;
    w.Code(L_LFGGetNextTab(group, &tab));
    w.Code(L_LFGGetPrevTab(group, &tab));
    _LE_FORMTYPE type{};
    // The order of the two conditions matters: the setter runs only when the getter gave L_OK, so
    // the zeroed type is never written over one that could not be read. Without Touch nothing is
    // written.
    if (w.Code(L_LFGGetFormType(group, &type)) == L_OK && w.Touch()) w.Code(L_LFGSetFormType(group, type));
    uint32_t u = 0;
    w.Code(L_LFGGetNumberOfTextElement(group, &u));
    _LS_COUNTRANGE range{};
    if (w.Code(L_LFGGetRange(group, &range)) == L_OK) w.Take(range);
    L_OBJTYPE elementType{};
    // The lambdas bind the group and hide the extra type argument of next and prev, so that List
    // deals only with an identifier and an iterator. The type is declared outside because both
    // lambdas write into it.
    w.List([&](L_ITERATOR* h) { return L_LFGCreateTextElementIterator(group, h); },
           [&](L_ITERATOR h) { return L_LFGDeleteTextElementIterator(group, h); },
           [&](L_ITERATOR h, int32_t end) { return L_LFGInitTextElementIterator(group, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LFGNextTextElement(group, c, &elementType, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LFGPrevTextElement(group, c, &elementType, h); });
    using Init = RECERR (*)(_LS_OBJID);
    using Next = RECERR (*)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*);
    // Both next functions give the range before the identifier, so one loop can serve the two
    // walks. The word info function further down gives them the other way round and for that
    // reason has a loop of its own.
    const std::pair<Init, Next> walks[] = {{L_LFGInitLFieldCodeIterator, L_LFGNextLFieldCode},
                                           {L_LFGInitLCrossRefIterator, L_LFGNextLCrossRefId}};
    for (const auto& [init, next] : walks) {
        // A walk that cannot be started is passed over with continue, so the other walk and the
        // close at the end still take place.
        if (w.Code(init(group)) != L_OK) continue;
        // Nothing here remembers the identifiers already given, so the fixed bound is what ends
        // the loop when a damaged list runs in a circle.
        for (int i = 0; i < kMaxSteps; ++i) {
            // The identifier starts from zero at each step. A next call that answers L_OK without
            // writing one therefore ends the loop and does not repeat the previous entry.
            _LS_OBJID id = 0;
            if (w.Code(next(group, &range, &id)) != L_OK || id == 0) break;
            // Only the range is taken. In this loop the identifier serves just to tell an entry
            // from the end of the walk.
            w.Take(range);
        }
    }
    if (w.Code(L_LFGInitPWordInfoIterator(group)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (w.Code(L_LFGNextPWordInfoId(group, &id, &range)) != L_OK || id == 0) break;
            w.Take(range);
        }
    }
    w.Code(L_LFGCloseLFormGroup(group));
}

void VisitOutTable(Walker& w, _LS_OBJID table) {
    w.Code(L_OTOpenTable(table));
    int32_t rows = 0, cols = 0;
    const int32_t* sizes = nullptr;
    // The count is signed, so zero and negative values are kept away from Array. The row sizes
    // must be read before the next call, which puts the column sizes in the same pointer.
    if (w.Code(L_OTGetRows(table, &rows, &sizes)) == L_OK && rows > 0) w.Array(sizes, rows);
    if (w.Code(L_OTGetCols(table, &cols, &sizes)) == L_OK && cols > 0) w.Array(sizes, cols);
    // Both numbers are asked for again in one call that overwrites the counts from above, so the
    // corners tried below follow this answer and not the lengths of the size arrays.
    if (w.Code(L_OTGetRowColNumber(table, &rows, &cols)) == L_OK) {
        // The grid's corners and one slot beyond each side.
        for (int32_t r : {-1, 0, rows - 1, rows}) {
            // With 3 rows and 2 columns the rows tried are -1, 0, 2, 3 and the columns -1, 0, 1,
            // 2. That makes 16 pairs, of which (0,0), (0,1), (2,0) and (2,1) lie in the grid and
            // the rest must be refused cleanly. With a single row, row 0 simply comes up twice.
            for (int32_t c : {-1, 0, cols - 1, cols}) {
                _LS_OBJID cell = 0;
                // Two lookups are asked at the same place and the cell each one names is passed to
                // Visit. A cell named by both, or once more by the iterator below, costs nothing
                // extra since an object is visited once.
                if (w.Code(L_OTGetCell(table, r, c, &cell)) == L_OK) w.Visit(cell);
                if (w.Code(L_OTGetCellInGrid(table, r, c, &cell)) == L_OK) w.Visit(cell);
                _LS_BORDER border{};
                w.Code(L_OTGetBorderStyle(table, r, c, &border));
            }
        }
    }
    // The corners leave cells out, such as (1,1) in a grid of 3 by 3. This iterator is what brings
    // in the others.
    if (w.Code(L_OTInitCellIterator(table)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID cell = 0;
            if (w.Code(L_OTNextCell(table, &cell)) != L_OK || cell == 0) break;
            w.Visit(cell);
        }
    }
    if (w.Code(L_OTInitRelativeIterator(table)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (w.Code(L_OTNextRelativeId(table, &id)) != L_OK || id == 0) break;
            // The relatives go into the checksum as plain numbers. Unlike the cells above, they
            // are not passed to Visit from here.
            w.Take(id);
        }
    }
    uint32_t n = 0;
    w.Code(L_OTGetNumberOfRelative(table, &n));
    _LS_PAGINATION pagination{};
    int32_t set = 0;
    // The getter also needs a place for its set flag, but the setter takes only the pagination, so
    // the flag is not handed back.
    if (w.Code(L_OTGetPagination(table, &pagination, &set)) == L_OK && w.Touch())
        w.Code(L_OTSetPagination(table, pagination));
    int32_t v = 0;
    if (w.Code(L_OTGetSpaceBefore(table, &v)) == L_OK && w.Touch()) w.Code(L_OTSetSpaceBefore(table, v));
    w.Code(L_OTCloseTable(table));
}

void VisitOutCell(Walker& w, _LS_OBJID cell) {
    w.Code(L_OCOpenCell(cell));
    _LS_COUNTRANGE range{};
    w.Code(L_OCGetRowRange(cell, &range));
    w.Code(L_OCGetColRange(cell, &range));
    _LE_CELLTYPE type{};
    const VWCHAR* format = nullptr;
    // One call fills both the type and the format string, and the string is read only when that
    // call succeeded.
    if (w.Code(L_OCGetType(cell, &type, &format)) == L_OK) w.Text(format);
    _LS_MARGIN margins{};
    // The margins are written back as the whole structure just read, so a member that this code
    // does not know about keeps its value.
    if (w.Code(L_OCGetInnerMargins(cell, &margins)) == L_OK && w.Touch())
        w.Code(L_OCSetInnerMargins(cell, margins));
    uint32_t n = 0;
    w.Code(L_OCGetNumberOfParPic(cell, &n));
    L_OBJTYPE entry{};
    w.List([&](L_ITERATOR* h) { return L_OCCreateParPicIterator(cell, h); },
           [&](L_ITERATOR h) { return L_OCDeleteParPicIterator(cell, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OCInitParPicIterator(cell, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OCNextParPicId(cell, c, &entry, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OCPrevParPicId(cell, c, &entry, h); });
    w.Code(L_OCCloseCell(cell));
}

void VisitBox(Walker& w, _LS_OBJID box) {
    w.Code(L_OBOpenBox(box));
    _LS_MARGIN margin{};
    // The write back has to stay directly behind its getter. The next call fills the same variable
    // with the distance from the text, and a setter placed after it would store that distance as
    // the internal margins.
    if (w.Code(L_OBGetInternalMargins(box, &margin)) == L_OK && w.Touch())
        w.Code(L_OBSetInternalMargins(box, margin));
    w.Code(L_OBGetDistanceFromText(box, &margin));
    _LS_BORDER border{};
    w.Code(L_OBGetBorder(box, &border));
    _LS_POSITION position{};
    _LS_RELATIVETO relative{};
    w.Code(L_OBGetPosition(box, &position, &relative));
    w.Code(L_OBGetAbsPosition(box, &position));
    tagSIZE size{};
    w.Code(L_OBGetSize(box, &size));
    int32_t count = 0;
    const _LS_COLUMNSIZE* columns = nullptr;
    // The test for a positive count must come before the cast: -1 turned into uint64_t would be
    // 18446744073709551615 entries, and Array would read far past the end of the columns.
    if (w.Code(L_OBGetColumns(box, &count, &columns)) == L_OK && count > 0)
        w.Array(columns, static_cast<uint64_t>(count));
    _LS_LINEATTR line{};
    w.Code(L_OBGetLineType(box, &line));
    uint32_t u = 0;
    w.Code(L_OBGetBackgroundColor(box, &u));
    w.Code(L_OBGetColorBehind(box, &u));
    // The variable u held two colours just before, so the flags are written back right after they
    // are read. Another getter put between the two calls would make the setter store its value as
    // flags.
    if (w.Code(L_OBGetFlags(box, &u)) == L_OK && w.Touch()) w.Code(L_OBSetFlags(box, u));
    _LS_SHADOW shadow{};
    w.Code(L_OBGetShadow(box, &shadow));
    _LS_PATTERN pattern{};
    w.Code(L_OBGetPattern(box, &pattern));
    _LS_ROUNDCORNER corner{};
    w.Code(L_OBGetRoundCorner(box, &corner));
    _LS_OBJID id = 0;
    w.Code(L_OBGetRelativeToParId(box, &id));
    // The neighbouring boxes are taken only after L_OK, because id still holds the answer of the
    // call before it when a call fails without writing.
    if (w.Code(L_OBNextBoxId(box, &id)) == L_OK) w.Take(id);
    if (w.Code(L_OBPrevBoxId(box, &id)) == L_OK) w.Take(id);
    // The count is used again here, which is possible only because Array has already read the
    // columns that it measured.
    w.Code(L_OBGetNumberOfParPicTable(box, &count));
    L_OBJTYPE type{};
    w.List([&](L_ITERATOR* h) { return L_OBCreateParPicTableIterator(box, h); },
           [&](L_ITERATOR h) { return L_OBDeleteParPicTableIterator(box, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OBInitParPicTableIterator(box, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OBNextParPicTableId(box, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OBPrevParPicTableId(box, c, &type, h); });
    w.Code(L_OBCloseBox(box));
}

void VisitHdrFooter(Walker& w, _LS_OBJID hf) {
    w.Code(L_OHFOpenHdrFooter(hf));
    uint32_t u = 0;
    w.Code(L_OHFGetNumberOfParPic(hf, &u));
    w.Code(L_OHFGetNumberOfBox(hf, &u));
    w.Code(L_OHFGetNumberOfRuleLine(hf, &u));
    w.Code(L_OHFGetNumberOfBoxRuleLine(hf, &u));
    L_OBJTYPE type{};
    w.List([&](L_ITERATOR* h) { return L_OHFCreateParPicIterator(hf, h); },
           [&](L_ITERATOR h) { return L_OHFDeleteParPicIterator(hf, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OHFInitParPicIterator(hf, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFNextParPicId(hf, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFPrevParPicId(hf, c, &type, h); });
    // The init of this list takes one more argument ahead of the iterator, always 0 here. The
    // lambda hides it, so List sees the same shape as for the list above, and both lists share the
    // variable for the type.
    w.List([&](L_ITERATOR* h) { return L_OHFCreateBoxRuleLineIterator(hf, h); },
           [&](L_ITERATOR h) { return L_OHFDeleteBoxRuleLineIterator(hf, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OHFInitBoxRuleLineIterator(hf, 0, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFNextBoxRuleLineId(hf, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFPrevBoxRuleLineId(hf, c, &type, h); });
    w.Code(L_OHFCloseHdrFooter(hf));
}

// An output paragraph: its elements, text, every getter at every run, its formats and its walks.
void VisitOutputPara(Walker& w, _LS_OBJID para) {
    w.Code(L_OPOpenPar(para));
    // Both variables are scratch space for the whole visitor and are overwritten by one call after
    // another, so no later step may rely on a value left in them.
    uint32_t u = 0, set = 0;
    w.Code(L_OPGetNumberOfTextlike(para, &u));
    // This walk has no handle to create or delete: init takes only the paragraph, so the position
    // is kept on the side of the interface. The walk must not be started again inside its own
    // loop.
    if (w.Code(L_OPInitTextlikeIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            L_OBJTYPE type{};
            if (w.Code(L_OPNextTextlikeId(para, &id, &type, &u)) != L_OK || id == 0) break;
            w.Take(type);
        }
    }
    const VWCHAR* text = nullptr;
    if (w.Code(L_OPGetText(para, &text)) == L_OK) w.Text(text);
    w.Code(L_OPGetTextLength(para, &u));
    if (w.Code(L_OPInitTextRunIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_COUNTRANGE range{};
            uint32_t found = 0;
            // A text run has no identifier, so its end is told by found, which is set to zero
            // again before each step. Both a failure and an L_OK with nothing found end the walk.
            if (w.Code(L_OPNextTextRun(para, &range, &found)) != L_OK || !found) break;
            w.Take(range);
            // This getter and the ones after it take the paragraph but no run, so they answer for
            // the run that L_OPNextTextRun last moved to. They have to stay inside the loop, after
            // that call succeeded.
            if (w.Code(L_OPGetTextRunText(para, &text)) == L_OK) w.Text(text);
            _LS_CHARATTR format{};
            // Of the whole structure only the member set goes into the checksum, and the same is
            // done with the paragraph format below.
            if (w.Code(L_OPGetTextRunFormat(para, &format, 1)) == L_OK) w.Take(format.set);
            _LS_OBJID id = 0;
            w.Code(L_OPGetTextRunFontId(para, &id, 0));
            w.Code(L_OPGetTextRunCharStyle(para, &id));
            int32_t s = 0;
            w.Code(L_OPGetTextRunFontSize(para, &s, &set, 1));
            w.Code(L_OPGetTextRunForegroundColor(para, &u, &set, 0));
            w.Code(L_OPGetTextRunMakeUpBits(para, &u));
            w.Code(L_OPGetTextRunFirstMakeUpBits(para, &u));
        }
    }
    _LS_PARATTR par{};
    if (w.Code(L_OPGetParFormat(para, &par, 1)) == L_OK) w.Take(par.set);
    int32_t indent = 0;
    w.Code(L_OPGetLeftIndent(para, &indent, &set, 1));
    const _LS_TAB* tabs = nullptr;
    w.Code(L_OPGetTabs(para, &tabs, &u));
    if (w.Code(L_OPInitTabIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_TAB tab{};
            uint32_t found = 0;
            if (w.Code(L_OPNextTab(para, &tab, &found)) != L_OK || !found) break;
        }
    }
    _LS_OBJID id = 0;
    w.Code(L_OPGetParStyle(para, &id));
    w.Code(L_OPGetDParaAttrId(para, &id));
    w.Code(L_OPGetNumberOfRelative(para, &u));
    // The conditions are tested from left to right: at the bound no further call is made, and the
    // identifier is looked at only after L_OK. The id declared above is shared by this loop and
    // the ones below.
    if (w.Code(L_OPInitRelativeIterator(para)) == L_OK)
        for (int i = 0; i < kMaxSteps && w.Code(L_OPNextRelativeId(para, &id)) == L_OK && id != 0; ++i)
            w.Take(id);
    using Next = RECERR (*)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*);
    // These are the same two kinds of walk as in the form group, paired so that one loop serves
    // both; each pair must hold the init and the next of the same list.
    const std::pair<RECERR (*)(_LS_OBJID), Next> walks[] = {{L_OPInitFieldCodeIterator, L_OPNextFieldCode},
                                                            {L_OPInitCrossRefIterator, L_OPNextCrossRefId}};
    for (const auto& [init, next] : walks) {
        if (w.Code(init(para)) != L_OK) continue;
        _LS_COUNTRANGE range{};
        for (int i = 0; i < kMaxSteps && w.Code(next(para, &range, &id)) == L_OK && id != 0; ++i)
            w.Take(range);
    }
    if (w.Code(L_OPInitWordInfoIterator(para)) == L_OK) {
        _LS_COUNTRANGE range{};
        // The word info call gives the identifier before the range, so it does not fit the table
        // above and is walked separately.
        for (int i = 0; i < kMaxSteps && w.Code(L_OPNextWordInfoId(para, &id, &range)) == L_OK && id != 0;
             ++i)
            w.Take(range);
    }
    w.Code(L_OPIsFormInPara(para, &u));
    w.Code(L_OPClosePar(para));
}

} // namespace vtest::walk
