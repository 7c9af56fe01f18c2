// Gives C callers the reading order as flat functions on object ids. A call names a class and an
// id, and V_OBJ or V_ID evaluates the given expression on that object under the name o: V_OBJ in
// the functions that return a RECERR, V_ID in those that return an id. Articles and groups reach
// their children through Grouplike(), a collection its groups through Groups(), and the page has
// Articles() and Collections(). A walk creates an iterator, inits it, steps with Next or Prev and
// deletes it. Nothing is stored here between calls, so the handles are the caller's to keep.
#define VANTU_UNIT "VantuLogPage"

// The exported functions of the reading order: articles, groups, collections and the logical page's
// lists of articles and collections. Failures are logged under the logical page model's unit.
#include "VantuLogOrder.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLArticle.h"
#include "logical/LLCollection.h"
#include "logical/LLGroup.h"
#include "logical/LLLogicalPage.h"

using Article = CLLArticle;
using Group = CLLGroup;
using Collection = CLLCollection;
using Page = CLLLogicalPage;

extern "C" {

// ---- articles ---------------------------------------------------------------------------------------

V_OPEN_CLOSE(Article, LART, LArticle)
RECERR L_LARTDeleteLArticle(_LS_OBJID article) { return V_OBJ(Article, article, o.DeleteLArticle()); }
// The macro supplies the name o for the object, so no parameter of these functions may be called
// o.
RECERR L_LARTSave(_LS_OBJID article) { return V_OBJ(Article, article, o.Save()); }
// The template argument decides the class of the new child; the list is the same one that
// L_LARTAddLGroup adds to. The id is the whole return value, so the caller gets no RECERR here and
// has to judge the call by the id.
_LS_OBJID L_LARTAddLArticle(_LS_OBJID article) {
    return V_ID(Article, article, o.Grouplike().Add<CLLArticle>());
}
// The lower-case l is part of the exported C name, so callers link to it exactly as spelt. Only
// article is turned into an object here; after goes to the list as a bare id.
_LS_OBJID L_LARTInsertlArticle(_LS_OBJID article, _LS_OBJID after) {
    return V_ID(Article, article, o.Grouplike().Insert<CLLArticle>(after));
}
// Names no class to make, unlike Insert: the list is given only the place. The object that goes
// there is not an argument, so it has to be parked before this call. There is no new id to report,
// hence the RECERR.
RECERR L_LARTInsertThisLArticle(_LS_OBJID article, _LS_OBJID after) {
    return V_OBJ(Article, article, o.Grouplike().InsertParked(after));
}
_LS_OBJID L_LARTAddLGroup(_LS_OBJID article) { return V_ID(Article, article, o.Grouplike().Add<CLLGroup>()); }
_LS_OBJID L_LARTInsertLGroup(_LS_OBJID article, _LS_OBJID after) {
    return V_ID(Article, article, o.Grouplike().Insert<CLLGroup>(after));
}
// Has the same body as L_LARTInsertThisLArticle, because InsertParked is not told a kind. A rule
// for parked groups alone could not be put into the list without passing that kind on.
RECERR L_LARTInsertThisLGroup(_LS_OBJID article, _LS_OBJID after) {
    return V_OBJ(Article, article, o.Grouplike().InsertParked(after));
}
// Hands the new handle back through the pointer. The later calls take it by value together with
// the article, since the list is looked up from the article's id each time; pass the same article
// that created the handle.
RECERR L_LARTCreateLGrouplikeIterator(_LS_OBJID article, L_ITERATOR* iterator) {
    return V_OBJ(Article, article, o.Grouplike().CreateIterator(iterator));
}
// The handle comes by value, so the caller's own variable keeps its old value after the delete and
// must not be used again.
RECERR L_LARTDeleteLGrouplikeIterator(_LS_OBJID article, L_ITERATOR iterator) {
    return V_OBJ(Article, article, o.Grouplike().DeleteIterator(iterator));
}
// Works on a handle that exists already and does not replace it, so the caller keeps one handle
// when a walk is started over.
RECERR L_LARTInitLGrouplikeIterator(_LS_OBJID article, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Article, article, o.Grouplike().InitIterator(iterator, fromEnd));
}
// Reports a type beside the id because this list can hold both articles and groups. The caller
// needs it to choose between the LART and the LG functions for the child.
RECERR L_LARTNextLGrouplikeId(_LS_OBJID article, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Article, article, o.Grouplike().Next(id, type, iterator));
}
RECERR L_LARTPrevLGrouplikeId(_LS_OBJID article, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Article, article, o.Grouplike().Prev(id, type, iterator));
}
// Both ids name children; article only tells whose list is meant.
RECERR L_LARTChangeLGrouplikeOrder(_LS_OBJID article, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Article, article, o.Grouplike().ChangeOrder(first, second));
}
RECERR L_LARTGetNumberOfLGrouplike(_LS_OBJID article, uint32_t* count) {
    return V_OBJ(Article, article, o.Grouplike().Count(count));
}
// The next and previous links are asked of the article itself, not of Grouplike(). The chain from
// article to article is thus handled apart from the order of an article's children, which Insert
// and ChangeOrder deal with.
RECERR L_LARTSetNextLArticle(_LS_OBJID article, _LS_OBJID next) {
    return V_OBJ(Article, article, o.SetNextLArticle(next));
}
RECERR L_LARTGetNextLArticle(_LS_OBJID article, _LS_OBJID* next) {
    return V_OBJ(Article, article, o.GetNextLArticle(next));
}
RECERR L_LARTSetPrevLArticle(_LS_OBJID article, _LS_OBJID prev) {
    return V_OBJ(Article, article, o.SetPrevLArticle(prev));
}
RECERR L_LARTGetPrevLArticle(_LS_OBJID article, _LS_OBJID* prev) {
    return V_OBJ(Article, article, o.GetPrevLArticle(prev));
}

// ---- groups -----------------------------------------------------------------------------------------

V_OPEN_CLOSE(Group, LG, LGroup)
RECERR L_LGDeleteLGroup(_LS_OBJID group) { return V_OBJ(Group, group, o.DeleteLGroup()); }
RECERR L_LGSave(_LS_OBJID group) { return V_OBJ(Group, group, o.Save()); }
// The number goes to the group as it came, so a rule about which types are valid belongs in
// SetType of the class, not here.
RECERR L_LGSetType(_LS_OBJID group, uint32_t type) { return V_OBJ(Group, group, o.SetType(type)); }
RECERR L_LGGetType(_LS_OBJID group, uint32_t* type) { return V_OBJ(Group, group, o.GetType(type)); }
RECERR L_LGSetLevel(_LS_OBJID group, int32_t level) { return V_OBJ(Group, group, o.SetLevel(level)); }
RECERR L_LGGetLevel(_LS_OBJID group, int32_t* level) { return V_OBJ(Group, group, o.GetLevel(level)); }
// Adds the id of a paragraph that exists already, where L_LGAddLGroup makes a new child and
// returns its id. AddRef is given the id alone and is not told that it is a paragraph.
RECERR L_LGAddLParaId(_LS_OBJID group, _LS_OBJID para) { return V_OBJ(Group, group, o.AddRef(para)); }
// The place comes first and the id to insert second. Both have the same type, so the compiler does
// not notice if a caller swaps them.
RECERR L_LGInsertLParaId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID para) {
    return V_OBJ(Group, group, o.InsertRef(after, para));
}
// Speaks to the group about its reference; the call that deletes the paragraph object itself is
// L_LPDeleteLPara.
RECERR L_LGDeleteLParaId(_LS_OBJID group, _LS_OBJID para) { return V_OBJ(Group, group, o.DeleteRef(para)); }
// Runs the same AddRef as paragraphs and pictures do, so a change to AddRef reaches all three
// kinds of content.
RECERR L_LGAddLTableId(_LS_OBJID group, _LS_OBJID table) { return V_OBJ(Group, group, o.AddRef(table)); }
RECERR L_LGInsertLTableId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID table) {
    return V_OBJ(Group, group, o.InsertRef(after, table));
}
RECERR L_LGDeleteLTableId(_LS_OBJID group, _LS_OBJID table) {
    return V_OBJ(Group, group, o.DeleteRef(table));
}
RECERR L_LGAddLPictureId(_LS_OBJID group, _LS_OBJID picture) {
    return V_OBJ(Group, group, o.AddRef(picture));
}
RECERR L_LGInsertLPictureId(_LS_OBJID group, _LS_OBJID after, _LS_OBJID picture) {
    return V_OBJ(Group, group, o.InsertRef(after, picture));
}
RECERR L_LGDeleteLPictureId(_LS_OBJID group, _LS_OBJID picture) {
    return V_OBJ(Group, group, o.DeleteRef(picture));
}
// Groups nest: the class made here is that of the owner, so the new child can be given children
// with the same functions.
_LS_OBJID L_LGAddLGroup(_LS_OBJID group) { return V_ID(Group, group, o.Grouplike().Add<CLLGroup>()); }
_LS_OBJID L_LGInsertLGroup(_LS_OBJID group, _LS_OBJID after) {
    return V_ID(Group, group, o.Grouplike().Insert<CLLGroup>(after));
}
RECERR L_LGInsertThisLGroup(_LS_OBJID group, _LS_OBJID after) {
    return V_OBJ(Group, group, o.Grouplike().InsertParked(after));
}
// The handle comes from this group's own list. Walking nested groups therefore takes one iterator
// for each level, each stepped and deleted with the id of the group that made it.
RECERR L_LGCreateLGrouplikeIterator(_LS_OBJID group, L_ITERATOR* iterator) {
    return V_OBJ(Group, group, o.Grouplike().CreateIterator(iterator));
}
RECERR L_LGDeleteLGrouplikeIterator(_LS_OBJID group, L_ITERATOR iterator) {
    return V_OBJ(Group, group, o.Grouplike().DeleteIterator(iterator));
}
RECERR L_LGInitLGrouplikeIterator(_LS_OBJID group, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Group, group, o.Grouplike().InitIterator(iterator, fromEnd));
}
RECERR L_LGNextLGrouplikeId(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Group, group, o.Grouplike().Next(id, type, iterator));
}
RECERR L_LGPrevLGrouplikeId(_LS_OBJID group, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR iterator) {
    return V_OBJ(Group, group, o.Grouplike().Prev(id, type, iterator));
}
RECERR L_LGChangeLGrouplikeOrder(_LS_OBJID group, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Group, group, o.Grouplike().ChangeOrder(first, second));
}
RECERR L_LGGetNumberOfLGrouplike(_LS_OBJID group, uint32_t* count) {
    return V_OBJ(Group, group, o.Grouplike().Count(count));
}
// The attribute is passed as a bare id; only the group is turned into an object here.
RECERR L_LGSetDocGroupAttrId(_LS_OBJID group, _LS_OBJID attr) {
    return V_OBJ(Group, group, o.SetDocGroupAttrId(attr));
}
RECERR L_LGGetDocGroupAttrId(_LS_OBJID group, _LS_OBJID* attr) {
    return V_OBJ(Group, group, o.GetDocGroupAttrId(attr));
}
// As with articles, the links run from group to group and do not go through the child list.
RECERR L_LGSetNextLGroup(_LS_OBJID group, _LS_OBJID next) {
    return V_OBJ(Group, group, o.SetNextLGroup(next));
}
RECERR L_LGGetNextLGroup(_LS_OBJID group, _LS_OBJID* next) {
    return V_OBJ(Group, group, o.GetNextLGroup(next));
}
RECERR L_LGSetPrevLGroup(_LS_OBJID group, _LS_OBJID prev) {
    return V_OBJ(Group, group, o.SetPrevLGroup(prev));
}
RECERR L_LGGetPrevLGroup(_LS_OBJID group, _LS_OBJID* prev) {
    return V_OBJ(Group, group, o.GetPrevLGroup(prev));
}

// ---- collections ------------------------------------------------------------------------------------

V_OPEN_CLOSE(Collection, LCOLL, LCollection)
RECERR L_LCOLLDeleteLCollection(_LS_OBJID collection) {
    return V_OBJ(Collection, collection, o.DeleteLCollection());
}
RECERR L_LCOLLSave(_LS_OBJID collection) { return V_OBJ(Collection, collection, o.Save()); }
// Takes a group that exists already, unlike L_LARTAddLGroup and L_LGAddLGroup, which make one. It
// calls the collection's own AddLGroup, while walking, ordering and counting go straight to
// Groups(); code placed in AddLGroup is not run by those.
RECERR L_LCOLLAddLGroup(_LS_OBJID collection, _LS_OBJID group) {
    return V_OBJ(Collection, collection, o.AddLGroup(group));
}
RECERR L_LCOLLInsertLGroup(_LS_OBJID collection, _LS_OBJID after, _LS_OBJID group) {
    return V_OBJ(Collection, collection, o.InsertLGroup(after, group));
}
RECERR L_LCOLLCreateLGroupIterator(_LS_OBJID collection, L_ITERATOR* iterator) {
    return V_OBJ(Collection, collection, o.Groups().CreateIterator(iterator));
}
RECERR L_LCOLLDeleteLGroupIterator(_LS_OBJID collection, L_ITERATOR iterator) {
    return V_OBJ(Collection, collection, o.Groups().DeleteIterator(iterator));
}
RECERR L_LCOLLInitLGroupIterator(_LS_OBJID collection, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Collection, collection, o.Groups().InitIterator(iterator, fromEnd));
}
// Gives no type, since this list is asked for groups only; compare L_LARTNextLGrouplikeId.
RECERR L_LCOLLNextLGroupId(_LS_OBJID collection, _LS_OBJID* group, L_ITERATOR iterator) {
    return V_OBJ(Collection, collection, o.Groups().Next(group, iterator));
}
RECERR L_LCOLLPrevLGroupId(_LS_OBJID collection, _LS_OBJID* group, L_ITERATOR iterator) {
    return V_OBJ(Collection, collection, o.Groups().Prev(group, iterator));
}
RECERR L_LCOLLChangeLGroupOrder(_LS_OBJID collection, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Collection, collection, o.Groups().ChangeOrder(first, second));
}
RECERR L_LCOLLGetNumberOfLGroup(_LS_OBJID collection, uint32_t* count) {
    return V_OBJ(Collection, collection, o.Groups().Count(count));
}
// Typed as an enum, where the group's type is a plain uint32_t; the two kinds of type are not
// interchangeable.
RECERR L_LCOLLSetType(_LS_OBJID collection, _LE_COLLECTIONTYPE type) {
    return V_OBJ(Collection, collection, o.SetType(type));
}
RECERR L_LCOLLGetType(_LS_OBJID collection, _LE_COLLECTIONTYPE* type) {
    return V_OBJ(Collection, collection, o.GetType(type));
}

// ---- the logical page's articles and collections ----------------------------------------------------

_LS_OBJID L_LPGAddLArticle(_LS_OBJID page) { return V_ID(Page, page, o.Articles().Add<CLLArticle>()); }
// Makes a top-level article of the page, while L_LARTInsertlArticle makes one inside another
// article. The id in after should therefore come from the page's own list.
_LS_OBJID L_LPGInsertLArticle(_LS_OBJID page, _LS_OBJID after) {
    return V_ID(Page, page, o.Articles().Insert<CLLArticle>(after));
}
RECERR L_LPGInsertThisLArticle(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Articles().InsertParked(after));
}
RECERR L_LPGCreateArticleIterator(_LS_OBJID page, L_ITERATOR* iterator) {
    return V_OBJ(Page, page, o.Articles().CreateIterator(iterator));
}
RECERR L_LPGDeleteArticleIterator(_LS_OBJID page, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Articles().DeleteIterator(iterator));
}
RECERR L_LPGInitArticleIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Page, page, o.Articles().InitIterator(iterator, fromEnd));
}
// The page keeps articles and collections in separate lists, so an id is enough and no type is
// reported.
RECERR L_LPGNextArticleId(_LS_OBJID page, _LS_OBJID* article, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Articles().Next(article, iterator));
}
RECERR L_LPGPrevArticleId(_LS_OBJID page, _LS_OBJID* article, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Articles().Prev(article, iterator));
}
RECERR L_LPGChangeArticleOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Page, page, o.Articles().ChangeOrder(first, second));
}
// The count is an int32_t here but a uint32_t for articles, groups and collections, so Count has
// to go on accepting both pointer types.
RECERR L_LPGGetNumberOfArticle(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.Articles().Count(count));
}
_LS_OBJID L_LPGAddLCollection(_LS_OBJID page) {
    return V_ID(Page, page, o.Collections().Add<CLLCollection>());
}
_LS_OBJID L_LPGInsertLCollection(_LS_OBJID page, _LS_OBJID after) {
    return V_ID(Page, page, o.Collections().Insert<CLLCollection>(after));
}
// Here the function's name does matter: it selects Collections(), where L_LPGInsertThisLArticle
// selects Articles(). Calling the wrong one sends the parked object to the other list.
RECERR L_LPGInsertThisLCollection(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.Collections().InsertParked(after));
}
RECERR L_LPGCreateLCollectionIterator(_LS_OBJID page, L_ITERATOR* iterator) {
    return V_OBJ(Page, page, o.Collections().CreateIterator(iterator));
}
// An iterator belongs to one of the page's lists. A handle from L_LPGCreateArticleIterator has to
// go back through L_LPGDeleteArticleIterator, although both delete functions take the same types.
RECERR L_LPGDeleteLCollectionIterator(_LS_OBJID page, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Collections().DeleteIterator(iterator));
}
RECERR L_LPGInitLCollectionIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd) {
    return V_OBJ(Page, page, o.Collections().InitIterator(iterator, fromEnd));
}
RECERR L_LPGNextLCollectionId(_LS_OBJID page, _LS_OBJID* collection, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Collections().Next(collection, iterator));
}
RECERR L_LPGPrevLCollectionId(_LS_OBJID page, _LS_OBJID* collection, L_ITERATOR iterator) {
    return V_OBJ(Page, page, o.Collections().Prev(collection, iterator));
}
RECERR L_LPGChangeLCollectionOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Page, page, o.Collections().ChangeOrder(first, second));
}
RECERR L_LPGGetNumberOfLCollection(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.Collections().Count(count));
}

} // extern "C"
