// The reading order of a logical page through the exported functions: the page's article and
// collection lists, articles with their groups and sub-articles, groups with their sub-groups and
// references, collections of groups; cut and paste, chains, deletion, link resets, refusals.
#include "OrderTest.h"

#include <functional>

#include "VantuStorage.h"
#include "logical/LLArticle.h"
#include "logical/LLCollection.h"
#include "logical/LLGroup.h"

namespace {

using namespace ordertest;

// Short names for the kinds, so that an expected walk can be written as a list of {id, kind} steps
// in reading order.
constexpr L_OBJTYPE kGroup = OBJTYP_LGROUP, kArticle = OBJTYP_LARTICLE, kPara = OBJTYP_LPARA,
                    kTable = OBJTYP_LTABLE, kPicture = OBJTYP_LPICTURE;

// ---- the logical page's lists -------------------------------------------------------------------

TEST_F(OrderTest, ThePageKeepsItsArticlesAndCollectionsInOrder) {
    const _LS_OBJID a = NewArticle(), b = NewArticle();
    // Sibling 0 means the front of the list, and any other sibling means directly behind it. With
    // a and b already there, inserting at 0 and then after a gives front, a, mid, b.
    const _LS_OBJID front = Loose(L_LPGInsertLArticle(lpg, 0));
    const _LS_OBJID mid = Loose(L_LPGInsertLArticle(lpg, a));
    ASSERT_NE(front, 0u);
    ASSERT_NE(mid, 0u);
    // The declarators run from left to right: c1 is made first and c0 is then inserted at 0, in
    // front of it. The expected order is therefore c0, c1, the reverse of creation.
    const _LS_OBJID c1 = NewCollection(), c0 = Loose(L_LPGInsertLCollection(lpg, 0));
    // One loop serves both lists, because the init and next functions of articles and collections
    // have matching signatures. The null iterator selects the cursor that the list keeps itself,
    // so no iterator has to be created or deleted here.
    auto walk = [&](auto init, auto next) {
        std::vector<_LS_OBJID> ids;
        EXPECT_EQ(init(lpg, nullptr, 0), L_OK);
        // A zero id marks the end of the list. The limit of ten entries lets a cursor that never
        // reaches the end fail the comparison instead of hanging the test.
        for (_LS_OBJID id = 1; ids.size() < 10;) {
            EXPECT_EQ(next(lpg, &id, nullptr), L_OK);
            if (!id) break;
            ids.push_back(id);
        }
        return ids;
    };
    EXPECT_EQ(walk(L_LPGInitArticleIterator, L_LPGNextArticleId), (std::vector<_LS_OBJID>{front, a, mid, b}));
    EXPECT_EQ(walk(L_LPGInitLCollectionIterator, L_LPGNextLCollectionId), (std::vector<_LS_OBJID>{c0, c1}));
    // Changing the order swaps the two named entries and leaves those between them alone. It does
    // not move one behind the other: front, a, mid, b becomes b, a, mid, front, as the walk after
    // the reopen confirms.
    ASSERT_EQ(L_LPGChangeArticleOrder(lpg, front, b), L_OK);
    ASSERT_EQ(L_LPGChangeLCollectionOrder(lpg, c0, c1), L_OK);
    int32_t n = 0;
    EXPECT_EQ(L_LPGGetNumberOfArticle(lpg, &n), L_OK);
    EXPECT_EQ(n, 4);
    // From the end with an iterator of its own.
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LPGCreateLCollectionIterator(lpg, &it), L_OK);
    // The last argument 1 puts the cursor at the end, so the first step back yields the last
    // entry. That is c0, since the swap above turned c0, c1 into c1, c0.
    ASSERT_EQ(L_LPGInitLCollectionIterator(lpg, it, 1), L_OK);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_LPGPrevLCollectionId(lpg, &id, it), L_OK);
    EXPECT_EQ(id, c0);
    EXPECT_EQ(L_LPGDeleteLCollectionIterator(lpg, it), L_OK);
    // Creating an iterator with no place to return it still reports L_OK. The count functions
    // differ: a null result there is a parameter error.
    EXPECT_EQ(L_LPGCreateArticleIterator(lpg, nullptr), L_OK);

    // The members and their order survive the file.
    Reopen();
    // Ids taken before the reopen are translated with Here before they are compared or used,
    // because a reopened file may sit in another slot.
    EXPECT_EQ(walk(L_LPGInitArticleIterator, L_LPGNextArticleId),
              (std::vector<_LS_OBJID>{Here(b), Here(a), Here(mid), Here(front)}));
    EXPECT_EQ(walk(L_LPGInitLCollectionIterator, L_LPGNextLCollectionId),
              (std::vector<_LS_OBJID>{Here(c1), Here(c0)}));
    ASSERT_EQ(L_LPGGetNumberOfLCollection(lpg, &n), L_OK);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(L_GetObjType(Here(a)), kArticle);
    EXPECT_EQ(L_GetObjType(Here(c1)), OBJTYP_LCOLLECTION);
}

TEST_F(OrderTest, ThePageRefusesBadSiblingsWithoutLeavingAMemberBehind) {
    const _LS_OBJID a = NewArticle();
    // The entry count is taken before the refused inserts and compared afterwards. An insert that
    // made its object first and checked the sibling second would leave an extra entry in the
    // table, even if the list itself stayed right.
    const size_t entries = Table()->GetEntryCount();
    EXPECT_EQ(L_LPGInsertLArticle(lpg, Table()->MakeObjId(999)), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(L_LPGInsertLCollection(lpg, a), 0u); // a is not in the collection list
    EXPECT_EQ(Table()->GetEntryCount(), entries);
    int32_t n = 0;
    EXPECT_EQ(L_LPGGetNumberOfLCollection(lpg, &n), L_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(L_LPGGetNumberOfArticle(lpg, nullptr), L_ERROR_PARAMETER);
    _LS_OBJID id = 0;
    // This handle was never returned by a create call. It has to be answered with a parameter
    // error, so an iterator must be recognised before anything is read through it.
    EXPECT_EQ(L_LPGNextArticleId(lpg, &id, reinterpret_cast<L_ITERATOR>(0x1234)), L_ERROR_PARAMETER);
}

TEST_F(OrderTest, ThePageTakesParkedObjectsOfAnyKindBack) {
    const _LS_OBJID art = NewArticle(), coll = NewCollection();
    // Save is the cut half of cut and paste: it takes the object out of its parent's list and
    // parks it. The next insert-this call has no id argument for the object and takes whatever is
    // parked.
    ASSERT_EQ(L_LCOLLSave(coll), L_OK);
    // A parked collection goes into the article list: the kind is not asked.
    ASSERT_EQ(L_LPGInsertThisLArticle(lpg, 0), L_OK);
    int32_t n = 0;
    EXPECT_EQ(L_LPGGetNumberOfArticle(lpg, &n), L_OK);
    // The two entries are the article and the pasted collection. The collection list is empty at
    // this point because the save already removed its member.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(L_LPGGetNumberOfLCollection(lpg, &n), L_OK);
    EXPECT_EQ(n, 0);
    // Nothing parked.
    EXPECT_EQ(L_LPGInsertThisLCollection(lpg, 0), L_ERROR_OBJID);
    // The paste above used up the parked object, so the second one finds nothing. An empty parking
    // place is reported with the same code and message as an object of another page.
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    // A bad sibling keeps the object parked for another try.
    ASSERT_EQ(L_LARTSave(art), L_OK);
    EXPECT_EQ(L_LPGInsertThisLCollection(lpg, Table()->MakeObjId(4242)), L_ERROR_OBJID);
    // This works without a second save because the refused paste before it put the article back.
    // The article now stands in the collection list, which then counts one member.
    EXPECT_EQ(L_LPGInsertThisLCollection(lpg, 0), L_OK);
    EXPECT_EQ(L_LPGGetNumberOfLCollection(lpg, &n), L_OK);
    EXPECT_EQ(n, 1);
    // Both lists belong to the page, so the parent is the page whichever of them holds the object.
    // Parents are stored as local ids, which is why the page's own id is reduced to its local
    // part.
    EXPECT_EQ(ParentOf(art), VantuIdLocal(lpg));
}

// ---- articles ---------------------------------------------------------------------------------------

TEST_F(OrderTest, ANewArticleIsEmptyAndUnchained) {
    const _LS_OBJID a = NewArticle();
    EXPECT_EQ(ArticleCount(a), 0u);
    // Both results start at 5, so the zeros expected below show that the call wrote them at the
    // end of the list and did not just leave them untouched.
    _LS_OBJID id = 5;
    L_OBJTYPE type = static_cast<L_OBJTYPE>(5);
    EXPECT_EQ(L_LARTInitLGrouplikeIterator(a, nullptr, 0), L_OK);
    EXPECT_EQ(L_LARTNextLGrouplikeId(a, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(L_LARTGetNextLArticle(a, &id), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(L_LARTGetPrevLArticle(a, &id), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(L_LARTCreateLGrouplikeIterator(a, nullptr), L_OK);
}

TEST_F(OrderTest, AnArticleListsGroupsAndSubArticlesInReadingOrder) {
    const _LS_OBJID a = NewArticle();
    // Adding appends at the end for either kind, and sibling 0 inserts at the front. The list
    // grows from g to g, sub and then to g0, g, sub.
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
    const _LS_OBJID g0 = Loose(L_LARTInsertLGroup(a, 0));
    ASSERT_NE(g, 0u);
    ASSERT_NE(sub, 0u);
    ASSERT_NE(g0, 0u);
    EXPECT_EQ(ArticleWalk(a), (std::vector<Step>{{g0, kGroup}, {g, kGroup}, {sub, kArticle}}));
    // The lower-case export puts a new sub-article first, or after a sibling.
    const _LS_OBJID s0 = Loose(L_LARTInsertlArticle(a, 0));
    const _LS_OBJID s1 = Loose(L_LARTInsertlArticle(a, g));
    // The forward order is now s0, g0, g, s1, sub: s0 went to the front and s1 directly behind g.
    // The walk is taken from the end, so the expected list is the reverse of that.
    EXPECT_EQ(
        ArticleWalk(a, true),
        (std::vector<Step>{{sub, kArticle}, {s1, kArticle}, {g, kGroup}, {g0, kGroup}, {s0, kArticle}}));
    EXPECT_EQ(ParentOf(s1), VantuIdLocal(a));
    EXPECT_EQ(ParentOf(g), VantuIdLocal(a));
    // Swapping the first and last entries gives sub, g0, g, s1, s0. The step back below and the
    // check after the reopen rely on sub being first and s0 last.
    ASSERT_EQ(L_LARTChangeLGrouplikeOrder(a, s0, sub), L_OK);
    EXPECT_EQ(ArticleWalk(a).front(), (Step{sub, kArticle}));
    EXPECT_EQ(ArticleCount(a), 5u);

    // Stepping back from the first entry reaches the end; the own cursor is shared.
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    // After an init at the front the cursor stands on the first entry. The first step back
    // therefore returns sub itself, and only the second one runs off the list and returns zero.
    ASSERT_EQ(L_LARTInitLGrouplikeIterator(a, nullptr, 0), L_OK);
    EXPECT_EQ(L_LARTPrevLGrouplikeId(a, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, sub);
    EXPECT_EQ(L_LARTPrevLGrouplikeId(a, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, 0u);

    Reopen();
    EXPECT_EQ(ArticleCount(Here(a)), 5u);
    EXPECT_EQ(ArticleWalk(Here(a)).back(), (Step{Here(s0), kArticle}));
}

TEST_F(OrderTest, AnArticleRefusesBadSiblingsAndNullResults) {
    const _LS_OBJID a = NewArticle(), other = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    // The refused inserts below must leave both the table and the article's list as they are, so
    // the entry count is kept for comparison.
    const size_t entries = Table()->GetEntryCount();
    struct Case {
        const char* name;
        std::function<_LS_OBJID()> call;
    };
    // Two siblings exist but are not listed in a, and one id names no object at all. The list
    // lookup treats them alike: a zero result, L_ERROR_OBJID and the message for an entry not
    // found.
    const std::vector<Case> cases = {
        {"group after a stranger", [&] { return L_LARTInsertLGroup(a, other); }},
        {"article after a stranger", [&] { return L_LARTInsertlArticle(a, other); }},
        {"group after an unknown id", [&] { return L_LARTInsertLGroup(a, Table()->MakeObjId(777)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Id not Search");
    }
    EXPECT_EQ(Table()->GetEntryCount(), entries);
    EXPECT_EQ(ArticleCount(a), 1u);
    // A sibling whose object is gone: its entry goes, and nothing is made.
    const _LS_OBJID g2 = Loose(L_LARTAddLGroup(a));
    // Deleting through the table goes past the article, so a's list still holds an entry for g2
    // whose object no longer exists. The insert finds the entry but not the object, and so reports
    // a different code and message than for an unlisted sibling.
    Table()->DeleteObject(VantuIdLocal(g2));
    EXPECT_EQ(L_LARTInsertLGroup(a, g2), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Object was deleted");
    // One entry is left, which is g: the stale entry of g2 is gone and the failed insert added
    // nothing in its place.
    EXPECT_EQ(ArticleCount(a), 1u);
    EXPECT_EQ(L_LARTChangeLGrouplikeOrder(a, g, other), L_ERROR_OBJID);
    // Null results and unknown handles.
    EXPECT_EQ(L_LARTGetNumberOfLGrouplike(a, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LARTGetNextLArticle(a, nullptr), L_ERROR_PARAMETER);
    L_OBJTYPE type{};
    EXPECT_EQ(L_LARTNextLGrouplikeId(a, nullptr, &type, nullptr), L_ERROR_PARAMETER);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_LARTNextLGrouplikeId(a, &id, &type, reinterpret_cast<L_ITERATOR>(0x99)), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LARTDeleteLGrouplikeIterator(a, reinterpret_cast<L_ITERATOR>(0x99)), L_ERROR_PARAMETER);
    // Wrong kinds of identifiers.
    EXPECT_EQ(L_LARTAddLGroup(g), 0u);
    // An existing object of the wrong kind gives L_ERROR_OBJTYPE, while the null id further down
    // gives L_ERROR_OBJID. Callers can tell a wrong handle from no handle.
    EXPECT_EQ(LastCode(), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LGAddLGroup(a), 0u);
    EXPECT_EQ(L_LCOLLSetType(a, L_CT_UNKNOWN), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LARTOpenLArticle(0), L_ERROR_OBJID);
}

TEST_F(OrderTest, CutAndPasteMovesGroupsAndArticlesBetweenContainers) {
    const _LS_OBJID a = NewArticle(), b = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
    // A parked group goes in through the article insert-this, a parked article through the group one.
    ASSERT_EQ(L_LGSave(g), L_OK);
    EXPECT_EQ(ArticleCount(a), 1u);
    // The kind of the parked object is taken from the object and not from the function's name, so
    // the walk below shows g as a group and sub as an article.
    ASSERT_EQ(L_LARTInsertThisLArticle(b, 0), L_OK);
    ASSERT_EQ(L_LARTSave(sub), L_OK);
    ASSERT_EQ(L_LARTInsertThisLGroup(b, g), L_OK);
    EXPECT_EQ(ArticleWalk(b), (std::vector<Step>{{g, kGroup}, {sub, kArticle}}));
    // A paste rewrites the parent as well as the list. With the old parent left in place, the
    // later checks for ownership and for ancestors would go by the wrong container.
    EXPECT_EQ(ParentOf(g), VantuIdLocal(b));
    EXPECT_EQ(ParentOf(sub), VantuIdLocal(b));
    EXPECT_EQ(ArticleCount(a), 0u);
    // A group takes a parked group.
    const _LS_OBJID g2 = Loose(L_LARTAddLGroup(a));
    ASSERT_EQ(L_LGSave(g2), L_OK);
    ASSERT_EQ(L_LGInsertThisLGroup(g, 0), L_OK);
    EXPECT_EQ(GroupWalk(g), (std::vector<Step>{{g2, kGroup}}));
    EXPECT_EQ(ParentOf(g2), VantuIdLocal(g));

    // Nothing parked, or an object of another page: "Bad Page id.".
    EXPECT_EQ(L_LARTInsertThisLGroup(a, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    EXPECT_EQ(L_LGInsertThisLGroup(g, 0), L_ERROR_OBJID);
    // An object of page 2 of a storage, parked in the same root table.
    const _LS_OBJID foreign = VantuMakeId(VantuIdSlot(hdr), 2, VantuIdLocal(a));
    // This id carries a's local number but page 2, so looking up the local part alone would find a
    // real object of this page. The page part has to be compared before the paste goes ahead.
    Table()->PutIdToScratch(foreign);
    EXPECT_EQ(L_LARTInsertThisLArticle(b, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    EXPECT_EQ(Parked(), foreign); // given back, as every refused paste does
    EXPECT_EQ(ArticleCount(b), 2u);
}

TEST_F(OrderTest, NoObjectBecomesItsOwnAncestorAndARefusedPasteStaysParked) {
    const _LS_OBJID a = NewArticle();
    // The tree is a, sub, subsub, g, sg, each one the parent of the next. Cutting a leaves
    // everything below it attached, so all the refused targets lie inside the parked subtree.
    const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
    const _LS_OBJID subsub = Loose(L_LARTAddLArticle(sub));
    const _LS_OBJID g = Loose(L_LARTAddLGroup(subsub));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    ASSERT_EQ(L_LARTSave(a), L_OK);
    // Into itself, its child, its grandchild, and a group below them all.
    EXPECT_EQ(L_LARTInsertThisLArticle(a, 0), L_ERROR_PARAMETER);
    // The four targets sit zero, one, two and four levels below the parked article. Comparing the
    // target's direct parent alone would miss the deeper ones, so the whole line of ancestors
    // counts.
    EXPECT_EQ(L_LARTInsertThisLGroup(sub, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LARTInsertThisLArticle(subsub, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LGInsertThisLGroup(sg, 0), L_ERROR_PARAMETER);
    // Neither the deepest article nor the deepest group has gained an entry. The checks have to
    // come before the list is changed.
    EXPECT_EQ(ArticleCount(subsub), 1u);
    EXPECT_EQ(GroupCount(sg), 0u);
    // Still parked: the page takes it back.
    ASSERT_EQ(L_LPGInsertThisLArticle(lpg, 0), L_OK);
    EXPECT_EQ(ParentOf(a), VantuIdLocal(lpg));
    // The same for groups, and a bad sibling leaves the group parked too.
    ASSERT_EQ(L_LGSave(g), L_OK);
    EXPECT_EQ(L_LGInsertThisLGroup(sg, 0), L_ERROR_PARAMETER);
    // Here a is no descendant of g, so the ancestor rule allows the paste and the unknown sibling
    // is what refuses it. The next paste succeeds with the same parked group.
    EXPECT_EQ(L_LARTInsertThisLGroup(a, Table()->MakeObjId(31337)), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    ASSERT_EQ(L_LARTInsertThisLGroup(a, 0), L_OK);
    EXPECT_EQ(ArticleWalk(a).front(), (Step{g, kGroup}));
    // The sub-group travelled along: moving a group changes one parent and two lists, and leaves
    // everything below it as it was.
    EXPECT_EQ(GroupWalk(g), (std::vector<Step>{{sg, kGroup}}));
}

TEST_F(OrderTest, ArticleChainsAreKeptWholeAndReadInTheFilesSlot) {
    const _LS_OBJID a = NewArticle(), b = NewArticle();
    // An article of page 3 of some storage, in slot 5.
    const _LS_OBJID far = (static_cast<_LS_OBJID>(0x77) << 32) | (3u << 16) | 5u;
    // An id holds the slot in its low 16 bits, the page in the 16 bits above and the local id in
    // the upper 32. So far is local 0x77 on page 3, and the setter accepts it although the test
    // makes no such article.
    ASSERT_EQ(L_LARTSetNextLArticle(a, b), L_OK);
    ASSERT_EQ(L_LARTSetPrevLArticle(a, far), L_OK);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_LARTGetPrevLArticle(b, &id), L_OK);
    EXPECT_EQ(id, 0u); // setting a's next leaves b's previous alone
    EXPECT_EQ(L_LARTGetPrevLArticle(a, &id), L_OK);
    // Page 3 and local id 0x77 come back as they were set, while slot 5 is replaced by the slot of
    // the article that was asked. A caller's slot is valid only while that file stays open.
    EXPECT_EQ(id, (far & ~_LS_OBJID{0xFFFF}) | VantuIdSlot(a));
    // A target deleted since stays named.
    ASSERT_EQ(L_LARTDeleteLArticle(b), L_OK);
    EXPECT_EQ(L_LARTGetNextLArticle(a, &id), L_OK);
    EXPECT_EQ(id, b);

    // After this reopen the links have to be read with the slot of hdr, not the one in use when
    // they were set. The page in holder stays open meanwhile and the test closes it at the end.
    ReopenElsewhere();
    EXPECT_EQ(L_LARTGetNextLArticle(Here(a), &id), L_OK);
    EXPECT_EQ(id, Here(b));
    EXPECT_EQ(L_LARTGetPrevLArticle(Here(a), &id), L_OK);
    EXPECT_EQ(VantuIdSlot(id), VantuIdSlot(hdr));
    EXPECT_EQ(VantuIdPage(id), 3u);
    EXPECT_EQ(VantuIdLocal(id), 0x77u);
    EXPECT_EQ(L_CloseVantuPage(holder), L_OK);
}

TEST_F(OrderTest, DeletingAnArticleDeletesWhatItOwnsAndNotWhatGroupsNameOnly) {
    const _LS_OBJID a = NewArticle(), keep = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
    const _LS_OBJID subg = Loose(L_LARTAddLGroup(sub));
    // Each reference sits at a different depth: p in g, t in the sub-group sg, i in the group of
    // the sub-article. A delete that took referenced objects along at any of these levels would
    // show up below.
    const _LS_OBJID p = Para(), t = Tab(), i = Pic();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    ASSERT_EQ(L_LGAddLTableId(sg, t), L_OK);
    ASSERT_EQ(L_LGAddLPictureId(subg, i), L_OK);
    ASSERT_EQ(L_LARTDeleteLArticle(a), L_OK);
    for (_LS_OBJID gone : {a, g, sg, sub, subg}) EXPECT_FALSE(Exists(gone)) << std::hex << gone;
    for (_LS_OBJID stays : {p, t, i, keep}) EXPECT_TRUE(Exists(stays)) << std::hex << stays;
    int32_t n = 0;
    EXPECT_EQ(L_LPGGetNumberOfArticle(lpg, &n), L_OK);
    EXPECT_EQ(n, 1);
    // A sub-article leaves its parent's list.
    const _LS_OBJID s2 = Loose(L_LARTAddLArticle(keep));
    ASSERT_EQ(L_LARTDeleteLArticle(s2), L_OK);
    EXPECT_EQ(ArticleCount(keep), 0u);
}

TEST_F(OrderTest, OpenCloseAndTheNotOpenedWarning) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    // The same steps run on an article, a group and a collection. The trace carries the kind, so a
    // failure names the object it belongs to.
    for (_LS_OBJID id : {a, g, c}) {
        SCOPED_TRACE(std::to_string(L_GetObjType(id)));
        // Picks the functions by the kind of id, runs an iterator through its whole life and
        // returns the result of the close. Because it ends with a close, an open made before the
        // call is undone by the time it returns.
        auto walk = [&] {
            _LS_OBJID x = 0;
            L_OBJTYPE t{};
            L_ITERATOR it = nullptr;
            switch (L_GetObjType(id)) {
            case OBJTYP_LARTICLE:
                EXPECT_EQ(L_LARTCreateLGrouplikeIterator(id, &it), L_OK);
                EXPECT_EQ(L_LARTInitLGrouplikeIterator(id, it, 0), L_OK);
                EXPECT_EQ(L_LARTNextLGrouplikeId(id, &x, &t, it), L_OK);
                EXPECT_EQ(L_LARTDeleteLGrouplikeIterator(id, it), L_OK);
                return L_LARTCloseLArticle(id);
            case OBJTYP_LGROUP:
                EXPECT_EQ(L_LGCreateLGrouplikeIterator(id, &it), L_OK);
                EXPECT_EQ(L_LGInitLGrouplikeIterator(id, it, 0), L_OK);
                EXPECT_EQ(L_LGNextLGrouplikeId(id, &x, &t, it), L_OK);
                EXPECT_EQ(L_LGDeleteLGrouplikeIterator(id, it), L_OK);
                return L_LGCloseLGroup(id);
            default:
                EXPECT_EQ(L_LCOLLCreateLGroupIterator(id, &it), L_OK);
                EXPECT_EQ(L_LCOLLInitLGroupIterator(id, it, 0), L_OK);
                EXPECT_EQ(L_LCOLLNextLGroupId(id, &x, it), L_OK);
                EXPECT_EQ(L_LCOLLDeleteLGroupIterator(id, it), L_OK);
                return L_LCOLLCloseLCollection(id);
            }
        };
        // Not opened: the walk works and warns; the close gives back nothing.
        L_DeleteLastError();
        // The missing open is a warning and not a failure: the calls return L_OK and leave the
        // notice in the last error alone. The last error is cleared first so that an older entry
        // cannot be mistaken for it.
        EXPECT_EQ(walk(), L_OK);
        EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
        EXPECT_EQ(LastMessage(), "Object Not Opend");
        // A close without an open must not take the lock count below zero, or a later open would
        // be left with no lock.
        EXPECT_EQ(Locks(id), 0);
        // Opened: no warning, and the close gives back the open's lock.
        ASSERT_EQ(L_GetObjType(id) == OBJTYP_LARTICLE ? L_LARTOpenLArticle(id)
                  : L_GetObjType(id) == OBJTYP_LGROUP ? L_LGOpenLGroup(id)
                                                      : L_LCOLLOpenLCollection(id),
                  L_OK);
        EXPECT_EQ(Locks(id), 1);
        L_DeleteLastError();
        EXPECT_EQ(walk(), L_OK);
        EXPECT_EQ(LastCode(), L_OK);
        EXPECT_EQ(Locks(id), 0);
    }
}

TEST_F(OrderTest, AReadOnlyFileRefusesEveryChange) {
    // The ids are not const because they are translated in place after the reopen. The lambdas
    // capture by reference and so see the new values.
    _LS_OBJID a = NewArticle(), c = NewCollection();
    _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    _LS_OBJID g2 = Loose(L_LARTAddLGroup(a));
    _LS_OBJID p = Para();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    Reopen(1);
    for (_LS_OBJID* id : {&a, &c, &g, &g2, &p}) *id = Here(*id);
    // Functions that return a new id are wrapped so that zero becomes the last error code and
    // anything else L_OK, which lets all calls share one comparison. Some would fail anyway, such
    // as a paste with nothing parked, so L_ERROR_READONLY also shows that the read-only check
    // comes first.
    const std::vector<std::function<RECERR()>> calls = {
        [&] { return L_LARTAddLGroup(a) ? L_OK : LastCode(); },
        [&] { return L_LARTAddLArticle(a) ? L_OK : LastCode(); },
        [&] { return L_LARTInsertLGroup(a, 0) ? L_OK : LastCode(); },
        [&] { return L_LARTInsertlArticle(a, 0) ? L_OK : LastCode(); },
        [&] { return L_LARTInsertThisLGroup(a, 0); },
        [&] { return L_LARTChangeLGrouplikeOrder(a, g, g2); },
        [&] { return L_LARTSetNextLArticle(a, a); },
        [&] { return L_LARTSetPrevLArticle(a, a); },
        [&] { return L_LARTDeleteLArticle(a); },
        [&] { return L_LARTSave(a); },
        [&] { return L_LGSetType(g, 3); },
        [&] { return L_LGSetLevel(g, 3); },
        [&] { return L_LGAddLParaId(g, p); },
        [&] { return L_LGInsertLTableId(g, 0, p); },
        [&] { return L_LGDeleteLParaId(g, p); },
        [&] { return L_LGAddLGroup(g) ? L_OK : LastCode(); },
        [&] { return L_LGInsertThisLGroup(g, 0); },
        [&] { return L_LGChangeLGrouplikeOrder(g, p, p); },
        [&] { return L_LGSetDocGroupAttrId(g, 1); },
        [&] { return L_LGSetNextLGroup(g, 1); },
        [&] { return L_LGSetPrevLGroup(g, 1); },
        [&] { return L_LGDeleteLGroup(g); },
        [&] { return L_LCOLLAddLGroup(c, g2); },
        [&] { return L_LCOLLInsertLGroup(c, 0, g2); },
        [&] { return L_LCOLLChangeLGroupOrder(c, g, g); },
        [&] { return L_LCOLLSetType(c, static_cast<_LE_COLLECTIONTYPE>(2)); },
        [&] { return L_LCOLLDeleteLCollection(c); },
        [&] { return L_LPGAddLArticle(lpg) ? L_OK : LastCode(); },
        [&] { return L_LPGInsertLCollection(lpg, 0) ? L_OK : LastCode(); },
        [&] { return L_LPGChangeArticleOrder(lpg, a, a); },
    };
    // The deletes stand in the middle of the list, and the calls after them still use the same
    // objects. One delete that went through would therefore disturb the following results too.
    for (size_t n = 0; n < calls.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(calls[n](), L_ERROR_READONLY);
    }
    // An error code alone does not prove that nothing happened, so the lists and the group's type
    // are read back as well.
    EXPECT_EQ(ArticleCount(a), 2u);
    EXPECT_EQ(GroupCount(g), 1u);
    EXPECT_EQ(CollectionCount(c), 1u);
    uint32_t type = 9;
    EXPECT_EQ(L_LGGetType(g, &type), L_OK);
    EXPECT_EQ(type, 0u);
    // Reading still works.
    EXPECT_EQ(ArticleWalk(a), (std::vector<Step>{{g, kGroup}, {g2, kGroup}}));
}

// ---- groups ---------------------------------------------------------------------------------------------

TEST_F(OrderTest, AGroupMixesSubGroupsAndReferencesInOneList) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID p = Para(), t = Tab(), i = Pic();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    ASSERT_EQ(L_LGAddLTableId(g, t), L_OK);
    ASSERT_EQ(L_LGAddLPictureId(g, i), L_OK);
    EXPECT_EQ(GroupWalk(g), (std::vector<Step>{{p, kPara}, {sg, kGroup}, {t, kTable}, {i, kPicture}}));
    EXPECT_EQ(GroupCount(g), 4u);
    // The references keep their parents.
    EXPECT_EQ(ParentOf(p), VantuIdLocal(lpg));
    // Here lies the difference within the one list: a sub-group has the group as its parent, while
    // a reference is a bare entry whose object still belongs to the page.
    EXPECT_EQ(ParentOf(sg), VantuIdLocal(g));
    // Each adder takes any of the three kinds; inserts go after a sibling of any kind.
    const _LS_OBJID p2 = Para();
    // The function names do not restrict the kind: the table insert takes a paragraph, the picture
    // insert a table and the paragraph insert a picture. The entry shows the kind of the object
    // itself.
    ASSERT_EQ(L_LGInsertLTableId(g, 0, p2), L_OK);
    ASSERT_EQ(L_LGInsertLPictureId(g, sg, t), L_OK);
    // The same picture is both the sibling and the object inserted. Duplicates are allowed, and
    // the new entry goes behind the existing one.
    ASSERT_EQ(L_LGInsertLParaId(g, i, i), L_OK);
    const _LS_OBJID sg0 = Loose(L_LGInsertLGroup(g, p));
    EXPECT_EQ(GroupWalk(g), (std::vector<Step>{{p2, kPara},
                                               {p, kPara},
                                               {sg0, kGroup},
                                               {sg, kGroup},
                                               {t, kTable},
                                               {t, kTable},
                                               {i, kPicture},
                                               {i, kPicture}}));
    // A delete takes out the first entry of its object, of whatever kind the function names.
    ASSERT_EQ(L_LGDeleteLPictureId(g, t), L_OK);
    ASSERT_EQ(L_LGDeleteLParaId(g, p2), L_OK);
    // p2 was listed once and the call before removed that entry, so this one finds nothing. The
    // paragraph itself still exists, since removing a reference does not touch the object.
    EXPECT_EQ(L_LGDeleteLTableId(g, p2), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_TRUE(Exists(p2));
    // The list is p, sg0, sg, t, i, i at this point. The swap takes the first of the two i entries
    // and gives i, sg0, sg, t, p, i, which the next check reads from the end.
    ASSERT_EQ(L_LGChangeLGrouplikeOrder(g, p, i), L_OK);
    EXPECT_EQ(GroupWalk(g, true),
              (std::vector<Step>{
                  {i, kPicture}, {p, kPara}, {t, kTable}, {sg, kGroup}, {sg0, kGroup}, {i, kPicture}}));
    // A referenced object deleted elsewhere drops out of the walk and the count.
    Table()->DeleteObject(VantuIdLocal(t));
    // Six entries become five, because the count skips an entry whose object is gone, even though
    // the table delete told the group nothing.
    EXPECT_EQ(GroupCount(g), 5u);

    Reopen();
    EXPECT_EQ(GroupWalk(Here(g)), (std::vector<Step>{{Here(i), kPicture},
                                                     {Here(sg0), kGroup},
                                                     {Here(sg), kGroup},
                                                     {Here(p), kPara},
                                                     {Here(i), kPicture}}));
}

TEST_F(OrderTest, AGroupNamesOnlyParagraphsTablesAndPicturesOfItsPage) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID p = Para();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    // An area deleted through a group would take its paragraphs with it; a group, article or the
    // group itself would make the walks go round.
    const _LS_OBJID area = Bare<OBJTYP_LAREA>();
    const _LS_OBJID other = L_NewVantuPage(dir.wfile("other.qzt").c_str(), 0);
    // MakeObjId gives p's id in this file, the first XOR clears its slot and the second puts in
    // the other file's slot. With slots 1 and 2, for example, 1 ^ 1 ^ 2 is 2. The result differs
    // from the valid id in its slot alone.
    const _LS_OBJID foreign = Table()->MakeObjId(VantuIdLocal(p)) ^ VantuIdSlot(hdr) ^ VantuIdSlot(other);
    struct Case {
        const char* name;
        _LS_OBJID id;
    };
    for (const Case& bad : std::vector<Case>{{"area", area},
                                             {"itself", g},
                                             {"its sub-group", sg},
                                             {"article", a},
                                             {"collection", c},
                                             {"the page", lpg},
                                             {"missing", Table()->MakeObjId(5000)},
                                             {"null", 0},
                                             {"same local id in another file", foreign}}) {
        SCOPED_TRACE(bad.name);
        // All four functions give the same answer for every bad id, including the null and the
        // unknown one. The sibling 0 in the insert is valid, so the refusal can only come from the
        // object.
        EXPECT_EQ(L_LGAddLParaId(g, bad.id), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LGAddLTableId(g, bad.id), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LGAddLPictureId(g, bad.id), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LGInsertLParaId(g, 0, bad.id), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(GroupWalk(g), (std::vector<Step>{{sg, kGroup}, {p, kPara}}));
    // A bad sibling of a reference insert.
    EXPECT_EQ(L_LGInsertLParaId(g, area, p), L_ERROR_OBJID);
    // This time the paragraph is acceptable and the sibling is not listed. The code is
    // L_ERROR_OBJID, which keeps a bad position apart from a bad object.
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(L_CloseVantuPage(other), L_OK);
}

TEST_F(OrderTest, GroupFieldsAndChains) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a)), h = Loose(L_LARTAddLGroup(a));
    uint32_t type = 9;
    int32_t level = 9;
    _LS_OBJID id = 9;
    EXPECT_EQ(L_LGGetType(g, &type), L_OK);
    EXPECT_EQ(type, L_GT_UNKNOWN);
    EXPECT_EQ(L_LGGetLevel(g, &level), L_OK);
    EXPECT_EQ(level, 0);
    // The three getters share a signature and so run through one loop. The id is set back to 9
    // each time, so that a zero from the previous getter cannot pass for this one's result.
    for (auto get : {L_LGGetDocGroupAttrId, L_LGGetNextLGroup, L_LGGetPrevLGroup}) {
        id = 9;
        EXPECT_EQ(get(g, &id), L_OK);
        EXPECT_EQ(id, 0u);
    }
    ASSERT_EQ(L_LGSetType(g, 25), L_OK);
    // The level is signed, and -1 has to come back as -1 after the file has been written and read
    // again.
    ASSERT_EQ(L_LGSetLevel(g, -1), L_OK);
    // A document group attribute of the storage (page 0) in slot 5; a group of page 2.
    const _LS_OBJID attr = (static_cast<_LS_OBJID>(0x42) << 32) | 5u;
    const _LS_OBJID far = (static_cast<_LS_OBJID>(0x43) << 32) | (2u << 16) | 5u;
    ASSERT_EQ(L_LGSetDocGroupAttrId(g, attr), L_OK);
    ASSERT_EQ(L_LGSetNextLGroup(g, h), L_OK);
    ASSERT_EQ(L_LGSetPrevLGroup(g, far), L_OK);
    // Setting g's next to h does not write h's previous. The two directions are independent
    // fields, and a caller who wants a linked pair has to set both.
    EXPECT_EQ(L_LGGetPrevLGroup(h, &id), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(L_LGGetType(g, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LGGetLevel(g, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LGGetDocGroupAttrId(g, nullptr), L_ERROR_PARAMETER);

    ReopenElsewhere();
    EXPECT_EQ(L_LGGetType(Here(g), &type), L_OK);
    EXPECT_EQ(type, 25u);
    EXPECT_EQ(L_LGGetLevel(Here(g), &level), L_OK);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(L_LGGetDocGroupAttrId(Here(g), &id), L_OK);
    // Local id 0x42 and page 0 are kept and the slot becomes that of the reopened file. The same
    // rule holds for the two group links read after it.
    EXPECT_EQ(id, (static_cast<_LS_OBJID>(0x42) << 32) | VantuIdSlot(hdr));
    EXPECT_EQ(L_LGGetNextLGroup(Here(g), &id), L_OK);
    EXPECT_EQ(id, Here(h));
    EXPECT_EQ(L_LGGetPrevLGroup(Here(g), &id), L_OK);
    EXPECT_EQ(id, (static_cast<_LS_OBJID>(0x43) << 32) | (2u << 16) | VantuIdSlot(hdr));
    EXPECT_EQ(L_CloseVantuPage(holder), L_OK);
}

TEST_F(OrderTest, DeletingAGroupDeletesItsSubGroupsOnly) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID ssg = Loose(L_LGAddLGroup(sg));
    const _LS_OBJID p = Para(), t = Tab(), i = Pic();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    ASSERT_EQ(L_LGAddLTableId(sg, t), L_OK);
    ASSERT_EQ(L_LGAddLPictureId(ssg, i), L_OK);
    // A paragraph pasted into a group becomes its child, and yet is not deleted with it.
    const _LS_OBJID pasted = Para();
    // The paragraph is parked directly through the table, by its local id. The paste that follows
    // does not ask for the kind, so a paragraph enters ssg as a child and not as a reference.
    Table()->PutToScratch(VantuIdLocal(pasted));
    ASSERT_EQ(L_LGInsertThisLGroup(ssg, 0), L_OK);
    EXPECT_EQ(ParentOf(pasted), VantuIdLocal(ssg));
    ASSERT_EQ(L_LGDeleteLGroup(g), L_OK);
    for (_LS_OBJID gone : {g, sg, ssg}) EXPECT_FALSE(Exists(gone));
    // The first three are references and pasted is a true child of ssg, yet all four remain. The
    // parent alone does not decide what goes with a group: the child must be a group as well.
    for (_LS_OBJID stays : {p, t, i, pasted}) EXPECT_TRUE(Exists(stays));
    EXPECT_EQ(ArticleCount(a), 0u);
}

TEST_F(OrderTest, LinkResetsClearEveryChainAndStopAtOtherParents) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID lone = NewArticle();
    const _LS_OBJID foster = Loose(L_LARTAddLGroup(lone));
    const _LS_OBJID c = NewCollection();
    // Local id 9 on page 4, in this file's slot. The same value goes into every link below, so one
    // comparison with zero per getter shows whether the link was cleared.
    const _LS_OBJID x = (static_cast<_LS_OBJID>(9) << 32) | (4u << 16) | VantuIdSlot(hdr);
    for (_LS_OBJID art : {a, sub}) {
        ASSERT_EQ(L_LARTSetNextLArticle(art, x), L_OK);
        ASSERT_EQ(L_LARTSetPrevLArticle(art, x), L_OK);
    }
    for (_LS_OBJID grp : {g, sg, foster}) {
        ASSERT_EQ(L_LGSetNextLGroup(grp, x), L_OK);
        ASSERT_EQ(L_LGSetPrevLGroup(grp, x), L_OK);
        ASSERT_EQ(L_LGSetDocGroupAttrId(grp, x), L_OK);
    }
    ASSERT_EQ(L_LCOLLAddLGroup(c, foster), L_OK);
    // The group's references clear their own links (twice listed, twice reset); an area that a
    // damaged file lists in a group, or a paragraph in a collection, is not reached.
    _LS_OBJID p = 0, t = 0, area = 0, stray = 0;
    // These objects count how often their links are reset. The references are read after the
    // reset, so the objects have to stay alive until the end of the test.
    Counting<OBJTYP_LPARA>& para = NewCounting<OBJTYP_LPARA>(&p);
    Counting<OBJTYP_LTABLE>& table = NewCounting<OBJTYP_LTABLE>(&t);
    Counting<OBJTYP_LAREA>& areaObj = NewCounting<OBJTYP_LAREA>(&area);
    Counting<OBJTYP_LPARA>& strayObj = NewCounting<OBJTYP_LPARA>(&stray);
    ASSERT_EQ(L_LGAddLParaId(sg, p), L_OK);
    ASSERT_EQ(L_LGAddLTableId(g, t), L_OK);
    // p is now listed in two groups, sg and foster. Being named through the picture function makes
    // no difference to how it is reset.
    ASSERT_EQ(L_LGAddLPictureId(foster, p), L_OK);
    ASSERT_EQ(L_LCOLLOpenLCollection(c), L_OK);
    ASSERT_EQ(L_LGOpenLGroup(g), L_OK);
    // The entries are added to the lists directly because the exported functions would refuse an
    // area in a group and a paragraph in a collection. Both owners are held open while their lists
    // are changed.
    Obj<CLLGroup>(g).GrouplikeList().Add(VantuIdLocal(area));
    Obj<CLLCollection>(c).GroupList().Add(VantuIdLocal(stray));
    ASSERT_EQ(L_LGCloseLGroup(g), L_OK);
    ASSERT_EQ(L_LCOLLCloseLCollection(c), L_OK);
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
    // foster is reached from its article and from the collection: its paragraph is reset twice.
    EXPECT_EQ(para.resets, 3);
    // The table is listed once, in g, and so is reset once. For the paragraph the sum is one visit
    // through sg and two through foster, which makes three.
    EXPECT_EQ(table.resets, 1);
    EXPECT_EQ(areaObj.resets, 0);
    EXPECT_EQ(strayObj.resets, 0);
    _LS_OBJID id = 1;
    for (_LS_OBJID art : {a, sub}) {
        EXPECT_EQ(L_LARTGetNextLArticle(art, &id), L_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(L_LARTGetPrevLArticle(art, &id), L_OK);
        EXPECT_EQ(id, 0u);
    }
    for (_LS_OBJID grp : {g, sg, foster}) {
        // Both groups below the article and the one that the collection also names must have all
        // three links cleared, whatever the number of visits.
        for (auto get : {L_LGGetDocGroupAttrId, L_LGGetNextLGroup, L_LGGetPrevLGroup}) {
            id = 1;
            EXPECT_EQ(get(grp, &id), L_OK);
            EXPECT_EQ(id, 0u);
        }
    }
}

// A damaged file can list a group inside itself, or two groups inside each other: every walk over
// them still ends, and deletion takes only what the group really owns.
TEST_F(OrderTest, WalksEndOnListsThatGoRoundInADamagedFile) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID p = Para();
    ASSERT_EQ(L_LGAddLParaId(sg, p), L_OK);
    ASSERT_EQ(L_LGOpenLGroup(g), L_OK);
    ASSERT_EQ(L_LGOpenLGroup(sg), L_OK);
    ASSERT_EQ(L_LARTOpenLArticle(a), L_OK);
    // g lists itself and its article, sg lists g; the article lists itself.
    Obj<CLLGroup>(g).GrouplikeList().Add(VantuIdLocal(g));
    Obj<CLLGroup>(g).GrouplikeList().Add(VantuIdLocal(a));
    // None of the four added entries has the listing object as its parent: g still belongs to a,
    // and a to the page. The parent is what tells an owned child from an entry that merely closes
    // a circle.
    Obj<CLLGroup>(sg).GrouplikeList().Add(VantuIdLocal(g));
    Obj<CLLArticle>(a).GrouplikeList().Add(VantuIdLocal(a));
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
    EXPECT_EQ(L_LGCloseLGroup(g), L_OK);
    EXPECT_EQ(L_LGCloseLGroup(sg), L_OK);
    EXPECT_EQ(L_LARTCloseLArticle(a), L_OK);
    // The article, its group and the sub-group are reachable by several entries now but must each
    // be deleted once. The paragraph is a reference and stays.
    ASSERT_EQ(L_LARTDeleteLArticle(a), L_OK);
    EXPECT_FALSE(Exists(a));
    EXPECT_FALSE(Exists(g));
    EXPECT_FALSE(Exists(sg));
    EXPECT_TRUE(Exists(p));
}

// Parents that go round (each of two groups the other's parent and child) end every walk with a
// clean error, and nothing is deleted half-way.
TEST_F(OrderTest, ALoopOfParentsEndsTheWalksWithAnError) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    ASSERT_EQ(L_LGOpenLGroup(g), L_OK);
    ASSERT_EQ(L_LGOpenLGroup(sg), L_OK);
    // Now g claims sg as its parent while sg already has g, and sg lists g in turn. Comparing an
    // entry's parent with its lister therefore no longer breaks the circle, unlike in the test
    // above, and the walk needs another way to end.
    Obj<CLLGroup>(g).SetParentId(VantuIdLocal(sg));
    Obj<CLLGroup>(sg).GrouplikeList().Add(VantuIdLocal(g));
    // Called on the object itself, the reset reports the loop by throwing, and Catch turns that
    // into a value with a code. The exported delete returns the same code instead of letting an
    // exception out.
    EXPECT_EQ(vtest::Catch([&] { Obj<CLLGroup>(g).ResetLinks(); }).code, L_FERROR_INTERNAL);
    EXPECT_EQ(L_LGDeleteLGroup(g), L_FERROR_INTERNAL);
    // Both groups still exist, so the loop has to be noticed before the first object is deleted
    // and not on the way.
    EXPECT_TRUE(Exists(g));
    EXPECT_TRUE(Exists(sg));
    EXPECT_EQ(L_LGCloseLGroup(g), L_OK);
    EXPECT_EQ(L_LGCloseLGroup(sg), L_OK);
}

// ---- collections ---------------------------------------------------------------------------------------

TEST_F(OrderTest, ACollectionNamesGroupsWithoutOwningThem) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g1 = Loose(L_LARTAddLGroup(a)), g2 = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g1));
    EXPECT_EQ(L_LCOLLAddLGroup(c, g1), L_OK);
    EXPECT_EQ(L_LCOLLAddLGroup(c, sg), L_OK);
    EXPECT_EQ(L_LCOLLInsertLGroup(c, 0, g2), L_OK);
    EXPECT_EQ(L_LCOLLInsertLGroup(c, g2, g1), L_OK);
    // Adding g1 and sg and then inserting g2 at the front gives g2, g1, sg. Inserting g1 after g2
    // lists it a second time, since a collection does not refuse duplicates.
    EXPECT_EQ(CollectionWalk(c), (std::vector<_LS_OBJID>{g2, g1, g1, sg}));
    EXPECT_EQ(CollectionWalk(c, true), (std::vector<_LS_OBJID>{sg, g1, g1, g2}));
    EXPECT_EQ(ParentOf(g1), VantuIdLocal(a));
    EXPECT_EQ(ParentOf(sg), VantuIdLocal(g1));
    // The swap turns g2, g1, g1, sg into sg, g1, g1, g2. Deleting sg later on leaves g1, g1, g2.
    ASSERT_EQ(L_LCOLLChangeLGroupOrder(c, g2, sg), L_OK);
    EXPECT_EQ(CollectionCount(c), 4u);
    // A sibling that is not listed changes nothing.
    EXPECT_EQ(L_LCOLLInsertLGroup(c, a, g2), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(CollectionCount(c), 4u);
    // Anything but a group of the page is refused.
    const _LS_OBJID other = L_NewVantuPage(dir.wfile("other.qzt").c_str(), 0);
    // The paragraph is a kind that a group would accept as a reference, but a collection takes
    // groups alone. The last id is g1 with the slot of the other open file, so its local id
    // matches a real group.
    for (_LS_OBJID bad : {a, c, Para(), lpg, _LS_OBJID{0}, Table()->MakeObjId(9999),
                          g1 ^ VantuIdSlot(hdr) ^ VantuIdSlot(other)}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(L_LCOLLAddLGroup(c, bad), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LCOLLInsertLGroup(c, 0, bad), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(L_CloseVantuPage(other), L_OK);
    // A listed group deleted through its own family leaves the collection quietly.
    ASSERT_EQ(L_LGDeleteLGroup(sg), L_OK);
    EXPECT_EQ(CollectionWalk(c), (std::vector<_LS_OBJID>{g1, g1, g2}));
    // The value 7 is stored and read back as a plain number, so the type has to survive the file
    // unchanged.
    ASSERT_EQ(L_LCOLLSetType(c, static_cast<_LE_COLLECTIONTYPE>(7)), L_OK);

    Reopen();
    EXPECT_EQ(CollectionWalk(Here(c)), (std::vector<_LS_OBJID>{Here(g1), Here(g1), Here(g2)}));
    _LE_COLLECTIONTYPE type{};
    EXPECT_EQ(L_LCOLLGetType(Here(c), &type), L_OK);
    EXPECT_EQ(type, 7u);
    EXPECT_EQ(L_LCOLLGetType(Here(c), nullptr), L_ERROR_PARAMETER);
}

TEST_F(OrderTest, DeletingACollectionDeletesTheGroupsItListsOnce) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a)), keep = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID p = Para();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    // The collection now lists g, g, sg, and sg is also a sub-group of g. Deleting g once removes
    // all that the three entries name, so entries whose group has already gone must not make the
    // delete fail.
    ASSERT_EQ(L_LCOLLAddLGroup(c, sg), L_OK);
    EXPECT_EQ(CollectionCount(c), 3u);
    ASSERT_EQ(L_LCOLLDeleteLCollection(c), L_OK);
    for (_LS_OBJID gone : {c, g, sg}) EXPECT_FALSE(Exists(gone));
    for (_LS_OBJID stays : {a, keep, p}) EXPECT_TRUE(Exists(stays));
    // Deleting by way of the collection also takes g out of the article's own list. The article
    // loses a group it owned although the collection was merely naming it, so deleting a
    // collection reaches beyond the collection.
    EXPECT_EQ(ArticleWalk(a), (std::vector<Step>{{keep, kGroup}}));
    int32_t n = 9;
    EXPECT_EQ(L_LPGGetNumberOfLCollection(lpg, &n), L_OK);
    EXPECT_EQ(n, 0);
}

TEST_F(OrderTest, ACollectionActsOnlyOnTheGroupsOfADamagedList) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    const _LS_OBJID p = Para();
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    ASSERT_EQ(L_LARTSetNextLArticle(a, a), L_OK);
    // A damaged file lists the article, a paragraph and the collection itself among the groups.
    ASSERT_EQ(L_LCOLLOpenLCollection(c), L_OK);
    // This is a reference to the collection's own list and not a copy, so the three adds change
    // the object itself. It is used only while the collection is held open.
    CLLocalIdList& list = Obj<CLLCollection>(c).GroupList();
    list.Add(VantuIdLocal(a));
    list.Add(VantuIdLocal(p));
    list.Add(VantuIdLocal(c));
    ASSERT_EQ(L_LCOLLCloseLCollection(c), L_OK);
    ASSERT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
    // Of the four entries only the group may be deleted. Following the collection's entry for
    // itself would start the same delete again, and acting on the other two would take an article
    // and a paragraph that the collection has no claim to.
    ASSERT_EQ(L_LCOLLDeleteLCollection(c), L_OK);
    EXPECT_FALSE(Exists(c));
    EXPECT_FALSE(Exists(g));
    EXPECT_TRUE(Exists(a));
    EXPECT_TRUE(Exists(p));
}

} // namespace
