// The exported functions of the logical document's headers and footers, group attributes and
// collections. They log as the document's exported functions do.
#define VANTU_UNIT "VantuLogDoc"

#include "VantuDocParts.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "document/LDCollection.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"

using HdrFooter = CLDHdrFooter;
using GroupAttr = CLDGroupAttr;
using Collection = CLDCollection;

namespace {

// The classes read fromEnd as a flag; any value other than 0 counts.
uint32_t Flag(int32_t value) { return value != 0 ? 1u : 0u; }

} // namespace

extern "C" {

// ---- headers and footers -----------------------------------------------------------------------------

V_OPEN_CLOSE(HdrFooter, DHF, HdrFooter)
RECERR L_DHFDeleteHdrFooter(_LS_OBJID id) { return V_OBJ(HdrFooter, id, o.DeleteHdrFooter()); }
RECERR L_DHFSave(_LS_OBJID id) { return V_OBJ(HdrFooter, id, o.Save()); }
RECERR L_DHFGetType(_LS_OBJID id, uint32_t* type) { return V_OBJ(HdrFooter, id, o.GetType(type)); }

RECERR L_DHFAddLLogicalPage(_LS_OBJID id, _LS_OBJID page) {
    return V_OBJ(HdrFooter, id, o.AddLLogicalPage(page));
}
RECERR L_DHFInsertLLogicalPage(_LS_OBJID id, _LS_OBJID after, _LS_OBJID page) {
    return V_OBJ(HdrFooter, id, o.InsertLLogicalPage(after, page));
}
RECERR L_DHFDeleteLLogicalPageId(_LS_OBJID id, _LS_OBJID page) {
    return V_OBJ(HdrFooter, id, o.DeleteLLogicalPageId(page));
}
RECERR L_DHFCreateLLogicalPageIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(HdrFooter, id, o.CreateLLogicalPageIterator(it));
}
RECERR L_DHFDeleteLLogicalPageIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(HdrFooter, id, o.DeleteLLogicalPageIterator(it));
}
RECERR L_DHFInitLLogicalPageIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(HdrFooter, id, o.InitLLogicalPageIterator(it, Flag(fromEnd)));
}
RECERR L_DHFNextLLogicalPageId(_LS_OBJID id, _LS_OBJID* page, L_ITERATOR it) {
    return V_OBJ(HdrFooter, id, o.NextLLogicalPageId(page, it));
}
RECERR L_DHFPrevLLogicalPageId(_LS_OBJID id, _LS_OBJID* page, L_ITERATOR it) {
    return V_OBJ(HdrFooter, id, o.PrevLLogicalPageId(page, it));
}
RECERR L_DHFChangeLLogicalPageOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(HdrFooter, id, o.ChangeLLogicalPageOrder(first, second));
}
RECERR L_DHFGetNumberOfLLogicalPage(_LS_OBJID id, uint32_t* n) {
    return V_OBJ(HdrFooter, id, o.GetNumberOfLLogicalPage(n));
}

RECERR L_DHFSetLArticleId(_LS_OBJID id, _LS_OBJID article) {
    return V_OBJ(HdrFooter, id, o.SetLArticleId(article));
}
RECERR L_DHFGetLArticleId(_LS_OBJID id, _LS_OBJID* article) {
    return V_OBJ(HdrFooter, id, o.GetLArticleId(article));
}
RECERR L_DHFSetWhereVisible(_LS_OBJID id, uint32_t where) {
    return V_OBJ(HdrFooter, id, o.SetWhereVisible(where));
}
RECERR L_DHFGetWhereVisible(_LS_OBJID id, uint32_t* where) {
    return V_OBJ(HdrFooter, id, o.GetWhereVisible(where));
}
RECERR L_DHFSetShape(_LS_OBJID id, _LS_SHAPE shape) { return V_OBJ(HdrFooter, id, o.SetShape(shape)); }
RECERR L_DHFGetShape(_LS_OBJID id, _LS_SHAPE* shape) { return V_OBJ(HdrFooter, id, o.GetShape(shape)); }

// ---- group attributes --------------------------------------------------------------------------------

V_OPEN_CLOSE(GroupAttr, DG, DGroupAttr)
RECERR L_DGDeleteDGroupAttr(_LS_OBJID id) { return V_OBJ(GroupAttr, id, o.DeleteDGroupAttr()); }
RECERR L_DGSave(_LS_OBJID id) { return V_OBJ(GroupAttr, id, o.Save()); }
RECERR L_DGSetType(_LS_OBJID id, uint32_t type) { return V_OBJ(GroupAttr, id, o.SetType(type)); }
RECERR L_DGGetType(_LS_OBJID id, uint32_t* type) { return V_OBJ(GroupAttr, id, o.GetType(type)); }
RECERR L_DGSetLevel(_LS_OBJID id, int32_t level) { return V_OBJ(GroupAttr, id, o.SetLevel(level)); }
RECERR L_DGGetLevel(_LS_OBJID id, int32_t* level) { return V_OBJ(GroupAttr, id, o.GetLevel(level)); }

// ---- collections -------------------------------------------------------------------------------------

V_OPEN_CLOSE(Collection, DCOLL, DCollection)
RECERR L_DCOLLDeleteDCollection(_LS_OBJID id) { return V_OBJ(Collection, id, o.DeleteDCollection()); }
RECERR L_DCOLLSave(_LS_OBJID id) { return V_OBJ(Collection, id, o.Save()); }
RECERR L_DCOLLSetType(_LS_OBJID id, uint32_t type) { return V_OBJ(Collection, id, o.SetType(type)); }
RECERR L_DCOLLGetType(_LS_OBJID id, uint32_t* type) { return V_OBJ(Collection, id, o.GetType(type)); }

RECERR L_DCOLLAddLCollectionlike(_LS_OBJID id, _LS_OBJID member) {
    return V_OBJ(Collection, id, o.AddLCollectionlike(member));
}
RECERR L_DCOLLInsertLCollectionlike(_LS_OBJID id, _LS_OBJID after, _LS_OBJID member) {
    return V_OBJ(Collection, id, o.InsertLCollectionlike(after, member));
}
RECERR L_DCOLLCreateLCollectionlikeIterator(_LS_OBJID id, L_ITERATOR* it) {
    return V_OBJ(Collection, id, o.CreateLCollectionlikeIterator(it));
}
RECERR L_DCOLLDeleteLCollectionlikeIterator(_LS_OBJID id, L_ITERATOR it) {
    return V_OBJ(Collection, id, o.DeleteLCollectionlikeIterator(it));
}
RECERR L_DCOLLInitLCollectionlikeIterator(_LS_OBJID id, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Collection, id, o.InitLCollectionlikeIterator(it, Flag(fromEnd)));
}
RECERR L_DCOLLNextLCollectionlikeId(_LS_OBJID id, _LS_OBJID* member, L_ITERATOR it) {
    return V_OBJ(Collection, id, o.NextLCollectionlikeId(member, it));
}
RECERR L_DCOLLPrevLCollectionlikeId(_LS_OBJID id, _LS_OBJID* member, L_ITERATOR it) {
    return V_OBJ(Collection, id, o.PrevLCollectionlikeId(member, it));
}
RECERR L_DCOLLChangeLCollectionlikeOrder(_LS_OBJID id, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Collection, id, o.ChangeLCollectionlikeOrder(first, second));
}
RECERR L_DCOLLGetNumberOfLCollectionlike(_LS_OBJID id, uint32_t* n) {
    return V_OBJ(Collection, id, o.GetNumberOfLCollectionlike(n));
}

} // extern "C"
