#define VANTU_UNIT "VantuLogDoc"

// The exported functions of the logical document. Failures are logged under the document model's
// unit.
#include "VantuDocument.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "document/LDCharStyle.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDLogicalDocument.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"
#include "document/LDocument.h"

using Document = CLDLogicalDocument;

extern "C" {

// ---- the document, its interface and its languages -----------------------------------------------------

V_OPEN_CLOSE(Document, DD, DLogicalDocument)
RECERR L_DDDeleteDLogicalDocument(_LS_OBJID d) { return V_OBJ(Document, d, o.DeleteDLogicalDocument()); }
RECERR L_DDSave(_LS_OBJID d) { return V_OBJ(Document, d, o.Save()); }
RECERR L_DDGetIDoc(_LS_OBJID d, Vantu::IVantuDocument** idoc) { return V_OBJ(Document, d, o.GetIDoc(idoc)); }
RECERR L_DDSetLanguages(_LS_OBJID d, const LANGUAGES* list, int count) {
    return V_OBJ(Document, d, o.SetLanguages(list, count));
}
RECERR L_DDGetLanguages(_LS_OBJID d, const LANGUAGES** list, int* count) {
    return V_OBJ(Document, d, o.GetLanguages(list, count));
}

// ---- articles
// ----------------------------------------------------------------------------------------------

RECERR L_DDAddLArticle(_LS_OBJID d, _LS_OBJID a) { return V_OBJ(Document, d, o.AddLArticle(a)); }
RECERR L_DDInsertLArticle(_LS_OBJID d, _LS_OBJID after, _LS_OBJID a) {
    return V_OBJ(Document, d, o.InsertLArticle(after, a));
}
RECERR L_DDMoveLArticleAfter(_LS_OBJID d, _LS_OBJID a, _LS_OBJID after) {
    return V_OBJ(Document, d, o.MoveLArticleAfter(a, after));
}
RECERR L_DDDeleteLArticleId(_LS_OBJID d, _LS_OBJID a) { return V_OBJ(Document, d, o.DeleteLArticleId(a)); }
RECERR L_DDClearLArticleList(_LS_OBJID d) { return V_OBJ(Document, d, o.ClearLArticleList()); }
RECERR L_DDCreateLArticleIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.CreateLArticleIterator(it));
}
RECERR L_DDDeleteLArticleIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.DeleteLArticleIterator(it));
}
RECERR L_DDInitLArticleIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.InitLArticleIterator(it, fromEnd));
}
RECERR L_DDNextLArticleId(_LS_OBJID d, _LS_OBJID* a, L_ITERATOR it) {
    return V_OBJ(Document, d, o.NextLArticleId(a, it));
}
RECERR L_DDPrevLArticleId(_LS_OBJID d, _LS_OBJID* a, L_ITERATOR it) {
    return V_OBJ(Document, d, o.PrevLArticleId(a, it));
}
RECERR L_DDNextNoCheckLArticleId(_LS_OBJID d, _LS_OBJID* a, L_ITERATOR it) {
    return V_OBJ(Document, d, o.NextNoCheckLArticleId(a, it));
}
RECERR L_DDPrevNoCheckLArticleId(_LS_OBJID d, _LS_OBJID* a, L_ITERATOR it) {
    return V_OBJ(Document, d, o.PrevNoCheckLArticleId(a, it));
}
RECERR L_DDChangeLArticleOrder(_LS_OBJID d, _LS_OBJID a, _LS_OBJID b) {
    return V_OBJ(Document, d, o.ChangeLArticleOrder(a, b));
}
RECERR L_DDGetNumberOfLArticle(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.GetNumberOfLArticle(count));
}

// ---- the child lists
// ------------------------------------------------------------------------------------------

_LS_OBJID L_DDAddDParaStyle(_LS_OBJID d) { return V_ID(Document, d, o.ParaStyleList().Add<CLDParaStyle>()); }
RECERR L_DDCreateDParaStyleIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.ParaStyleList().CreateIterator(it));
}
RECERR L_DDDeleteDParaStyleIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaStyleList().DeleteIterator(it));
}
RECERR L_DDInitDParaStyleIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.ParaStyleList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDParaStyleId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaStyleList().Next(id, it));
}
RECERR L_DDPrevDParaStyleId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaStyleList().Prev(id, it));
}
RECERR L_DDGetNumberOfDParaStyle(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.ParaStyleList().Count(count));
}

_LS_OBJID L_DDAddDCharStyle(_LS_OBJID d) { return V_ID(Document, d, o.AddDCharStyle()); }
RECERR L_DDCreateDCharStyleIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.CharStyleList().CreateIterator(it));
}
RECERR L_DDDeleteDCharStyleIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CharStyleList().DeleteIterator(it));
}
RECERR L_DDInitDCharStyleIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.CharStyleList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDCharStyleId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CharStyleList().Next(id, it));
}
RECERR L_DDPrevDCharStyleId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CharStyleList().Prev(id, it));
}
RECERR L_DDGetNumberOfCharStyle(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.CharStyleList().Count(count));
}

_LS_OBJID L_DDAddHdr(_LS_OBJID d) { return V_ID(Document, d, o.AddHdr()); }
_LS_OBJID L_DDAddFooter(_LS_OBJID d) { return V_ID(Document, d, o.AddFooter()); }
RECERR L_DDCreateDHdrFooterIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.HdrFooterList().CreateIterator(it));
}
RECERR L_DDDeleteDHdrFooterIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.HdrFooterList().DeleteIterator(it));
}
RECERR L_DDInitDHdrFooterIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.HdrFooterList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDHdrFooterId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.HdrFooterList().Next(id, it));
}
RECERR L_DDPrevDHdrFooterId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.HdrFooterList().Prev(id, it));
}
RECERR L_DDGetNumberOfHdrFooter(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.HdrFooterList().Count(count));
}

_LS_OBJID L_DDAddDGroupAttr(_LS_OBJID d) { return V_ID(Document, d, o.GroupAttrList().Add<CLDGroupAttr>()); }
RECERR L_DDCreateDGroupAttrIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.GroupAttrList().CreateIterator(it));
}
RECERR L_DDDeleteDGroupAttrIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.GroupAttrList().DeleteIterator(it));
}
RECERR L_DDInitDGroupAttrIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.GroupAttrList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDGroupAttrId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.GroupAttrList().Next(id, it));
}
RECERR L_DDPrevDGroupAttrId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.GroupAttrList().Prev(id, it));
}
RECERR L_DDGetNumberOfDGroupAttr(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.GroupAttrList().Count(count));
}

_LS_OBJID L_DDAddDParaAttr(_LS_OBJID d) { return V_ID(Document, d, o.ParaAttrList().Add<CLDParaAttr>()); }
RECERR L_DDCreateDParaAttrIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.ParaAttrList().CreateIterator(it));
}
RECERR L_DDDeleteDParaAttrIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaAttrList().DeleteIterator(it));
}
RECERR L_DDInitDParaAttrIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.ParaAttrList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDParaAttrId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaAttrList().Next(id, it));
}
RECERR L_DDPrevDParaAttrId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.ParaAttrList().Prev(id, it));
}
RECERR L_DDGetNumberOfDParaAttr(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.ParaAttrList().Count(count));
}

_LS_OBJID L_DDAddDFont(_LS_OBJID d) { return V_ID(Document, d, o.FontList().Add<CLDFont>()); }
RECERR L_DDCreateDFontIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.FontList().CreateIterator(it));
}
RECERR L_DDDeleteDFontIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.FontList().DeleteIterator(it));
}
RECERR L_DDInitDFontIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.FontList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDFontId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.FontList().Next(id, it));
}
RECERR L_DDPrevDFontId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.FontList().Prev(id, it));
}
RECERR L_DDGetNumberOfDFont(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.FontList().Count(count));
}

_LS_OBJID L_DDAddDCollection(_LS_OBJID d) {
    return V_ID(Document, d, o.CollectionList().Add<CLDCollection>());
}
RECERR L_DDCreateDCollectionIterator(_LS_OBJID d, L_ITERATOR* it) {
    return V_OBJ(Document, d, o.CollectionList().CreateIterator(it));
}
RECERR L_DDDeleteDCollectionIterator(_LS_OBJID d, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CollectionList().DeleteIterator(it));
}
RECERR L_DDInitDCollectionIterator(_LS_OBJID d, L_ITERATOR it, int fromEnd) {
    return V_OBJ(Document, d, o.CollectionList().InitIterator(it, fromEnd));
}
RECERR L_DDNextDCollectionId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CollectionList().Next(id, it));
}
RECERR L_DDPrevDCollectionId(_LS_OBJID d, _LS_OBJID* id, L_ITERATOR it) {
    return V_OBJ(Document, d, o.CollectionList().Prev(id, it));
}
RECERR L_DDGetNumberOfDCollection(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.CollectionList().Count(count));
}

RECERR L_DDSearchDCharStyle(_LS_OBJID d, _LS_OBJID key, _LS_OBJID* out) {
    return V_OBJ(Document, d, o.SearchDCharStyle(key, out));
}
_LS_OBJID L_DDInsertDCollection(_LS_OBJID d, _LS_OBJID after) {
    return V_ID(Document, d, o.CollectionList().Insert<CLDCollection>(after));
}
RECERR L_DDInsertThisDCollection(_LS_OBJID d, _LS_OBJID after) {
    return V_OBJ(Document, d, o.InsertThisDCollection(after));
}
RECERR L_DDChangeDCollectionOrder(_LS_OBJID d, _LS_OBJID a, _LS_OBJID b) {
    return V_OBJ(Document, d, o.CollectionList().ChangeOrder(a, b));
}

// ---- pages
// --------------------------------------------------------------------------------------------------------

_LS_OBJID L_DDAddNewPage(_LS_OBJID d, const VWCHAR* path) { return V_ID(Document, d, o.AddNewPage(path)); }
_LS_OBJID L_DDInsertNewPage(_LS_OBJID d, _LS_OBJID after, const VWCHAR* path) {
    return V_ID(Document, d, o.InsertNewPage(after, path));
}
_LS_OBJID L_DDAddPage(_LS_OBJID d, const VWCHAR* path) { return V_ID(Document, d, o.AddPage(path)); }
_LS_OBJID L_DDInsertPage(_LS_OBJID d, _LS_OBJID after, const VWCHAR* path) {
    return V_ID(Document, d, o.InsertPage(after, path));
}
RECERR L_DDAddPageId(_LS_OBJID d, _LS_OBJID page) { return V_OBJ(Document, d, o.AddPageId(page)); }
RECERR L_DDInsertPageId(_LS_OBJID d, _LS_OBJID after, _LS_OBJID page) {
    return V_OBJ(Document, d, o.InsertPageId(after, page));
}
RECERR L_DDDeletePage(_LS_OBJID d, _LS_OBJID page) { return V_OBJ(Document, d, o.DeletePage(page)); }
RECERR L_DDInitPageIterator(_LS_OBJID d) { return V_OBJ(Document, d, o.InitPageIterator()); }
RECERR L_DDInitPageIteratorAt(_LS_OBJID d, _LS_OBJID page) {
    return V_OBJ(Document, d, o.InitPageIteratorAt(page));
}
RECERR L_DDNextPage(_LS_OBJID d, _LS_OBJID* page, const VWCHAR** path) {
    return V_OBJ(Document, d, o.NextPage(page, path));
}
RECERR L_DDChangePageOrder(_LS_OBJID d, _LS_OBJID a, _LS_OBJID b) {
    return V_OBJ(Document, d, o.ChangePageOrder(a, b));
}
RECERR L_DDMovePageAfter(_LS_OBJID d, _LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Document, d, o.MovePageAfter(page, after));
}
RECERR L_DDGetNumberOfPage(_LS_OBJID d, uint32_t* count) {
    return V_OBJ(Document, d, o.GetNumberOfPage(count));
}

} // extern "C"
