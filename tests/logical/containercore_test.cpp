// The shared child-list and field helpers, driven on the logical page's lists with physical rule
// lines and frames as children (classes whose kind the lists never ask), where no export of a
// family reaches a behaviour yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "core/LogCapture.h"
#include "core/VantuPtr.h"
#include "physical/LPFrame.h"
#include "physical/LPRuleLine.h"
#include "support/Failures.h"

namespace {

using lptest::LogPageTest;
using PagePtr = CVantuTypedPtr<CLLLogicalPage>;

// NewPage gives every test a page with the text "abc". The tests then use the page's lists as
// plain storage, so the kinds of children put in them need not suit the list's name.
class ContainerCore : public LogPageTest {
protected:
    void SetUp() override {
        LogPageTest::SetUp();
        NewPage(u"abc");
    }
    // The walk of a list from the front, with the types the table records.
    std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> Walk(vantu::ChildList list) {
        // The list object is passed by value but works on the page's own entries. A null iterator
        // uses the position kept with the list, and the 0 starts at the front.
        std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> out;
        list.InitIterator(nullptr, 0);
        _LS_OBJID id = 0;
        L_OBJTYPE type = static_cast<L_OBJTYPE>(0);
        while (list.Next(&id, &type, nullptr)) out.emplace_back(id, type);
        // The call that finds no more children must also clear the type, not leave the last
        // child's there.
        EXPECT_EQ(type, 0);
        return out;
    }
    // Takes the parked id off the scratch, so a test that wants to paste the object afterwards has
    // to park it again.
    _LS_OBJID Parked() { return Table()->GetFromScratch(); }
};

TEST_F(ContainerCore, NewChildrenAreListedInPlaceWithTheirTypesAndARefusedInsertMakesNothing) {
    PagePtr p(lpg);
    auto list = p->Articles();
    const _LS_OBJID a = list.Add<CLPRuleLine>();
    const _LS_OBJID c = list.Add<CLPFrame>();
    // The list grows from {a} to {a, c}, then {a, b, c} with this insert after a, and {first, a,
    // b, c} with the next one at the front.
    const _LS_OBJID b = list.Insert<CLPFrame>(a);
    const _LS_OBJID first = list.Insert<CLPRuleLine>(0);
    EXPECT_EQ(Walk(list),
              (std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>{
                  {first, OBJTYP_PRULELINE}, {a, OBJTYP_PRULELINE}, {b, OBJTYP_PFRAME}, {c, OBJTYP_PFRAME}}));
    for (_LS_OBJID id : {a, b, c, first}) {
        EXPECT_EQ(Object(VantuIdLocal(id))->GetParentId(), VantuIdLocal(lpg));
        EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(id)), 1) << "a new child stays open once";
    }
    // A sibling that is not listed, and one whose object is gone: nothing is made at all.
    const _LS_OBJID stranger = p->Fonts().Add<CLPRuleLine>();
    // Deletes the object in the table only, so its entry stays in the article list until a call
    // meets it.
    Table()->DeleteObject(VantuIdLocal(c));
    struct Case {
        _LS_OBJID after;
        RECERR code;
        const char* message;
        // Entries left after the refusal. An unknown sibling leaves all 4, while meeting the
        // vanished c drops its entry and leaves 3, so the order of the cases matters.
        uint32_t entries;
    } cases[] = {
        {stranger, L_ERROR_OBJID, "Id not Search", 4},
        {c, L_ERROR_PARAMETER, "Object was deleted", 3},
    };
    for (const Case& k : cases) {
        // A child made first and thrown away on failure would still have used up an id. An
        // unchanged highest id shows that the sibling is checked before anything is made.
        const uint32_t maxId = Table()->GetMaxId();
        vtest::ExpectError([&] { list.Insert<CLPFrame>(k.after); }, k.code, k.message, "LLLogicalPage");
        EXPECT_EQ(Table()->GetMaxId(), maxId) << "no child was made for the refused insert";
        EXPECT_EQ(p->ArticleList().GetCount(), k.entries);
    }
    uint32_t count = 0;
    list.Count(&count);
    EXPECT_EQ(count, 3u);
    // The cast gives the null pointer a definite type, which a bare nullptr would not.
    vtest::ExpectError([&] { list.Count(static_cast<int32_t*>(nullptr)); }, L_ERROR_PARAMETER,
                       "Null pointer argument");
}

TEST_F(ContainerCore, ARefusedPasteParksTheIdentifierAgainAndAnObjectNeverBecomesItsOwnAncestor) {
    PagePtr p(lpg);
    auto list = p->Articles();
    const _LS_OBJID a = list.Add<CLPFrame>();
    const _LS_OBJID cut = list.Add<CLPFrame>();
    // Nothing parked: refused, and still nothing parked.
    vtest::ExpectError([&] { list.InsertParked(0); }, L_ERROR_OBJID, "Bad Page id.");
    EXPECT_EQ(Parked(), 0u);
    // Parked from another page of the file's storage: refused, given back.
    const _LS_OBJID foreign = VantuMakeId(VantuIdSlot(lpg), 7, 55);
    Table()->PutIdToScratch(foreign);
    vtest::ExpectError([&] { list.InsertParked(0); }, L_ERROR_OBJID, "Bad Page id.");
    EXPECT_EQ(Parked(), foreign);

    // Saving an object cuts it: it leaves its list, which goes from 2 entries to 1, and waits on
    // the scratch, as the check after the next paste shows.
    vantu::SaveObject(*Object(VantuIdLocal(cut)));
    EXPECT_EQ(p->ArticleList().GetCount(), 1u);
    // A sibling that is not there: refused, and the cut object waits on the scratch.
    vtest::ExpectError([&] { list.InsertParked(VantuMakeId(0, 0, 999)); }, L_ERROR_OBJID, "Id not Search");
    EXPECT_EQ(Parked(), cut);
    // The page itself parked and pasted into its own list: it would be its own ancestor.
    Table()->PutToScratch(VantuIdLocal(lpg));
    vtest::ExpectError([&] { list.InsertParked(0); }, L_ERROR_PARAMETER, "Object would be its own ancestor");
    EXPECT_EQ(Parked(), lpg);
    EXPECT_EQ(p->ArticleList().GetCount(), 1u);
    // A frame pasted into a list that its own child holds is refused the same way.
    CLPFrame& frame = *static_cast<CLPFrame*>(Object(VantuIdLocal(a)));
    // Makes a chain of the page, then a, then nested. Pasting a into nested's own list would close
    // it into a ring.
    const _LS_OBJID nested = frame.AddPFrame();
    Table()->PutToScratch(VantuIdLocal(a));
    CLPFrame& inner = *static_cast<CLPFrame*>(Object(VantuIdLocal(nested)));
    // Built by hand with the inner frame as holder, since the ancestors that count for the check
    // are those of the holder.
    vantu::ChildList innerList(inner, inner.FrameList(), "LPFrame", vantu::kLogical);
    vtest::ExpectError([&] { innerList.InsertParked(0); }, L_ERROR_PARAMETER,
                       "Object would be its own ancestor");
    EXPECT_EQ(Parked(), a);
    // Finally the cut object goes in after `a`, re-parented and with its lock given back.
    Table()->PutToScratch(VantuIdLocal(cut));
    // The paste empties the scratch, puts the entry right after a and must leave just the one lock
    // that a new child has.
    list.InsertParked(a);
    EXPECT_EQ(Parked(), 0u);
    EXPECT_EQ(Walk(list),
              (std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>{{a, OBJTYP_PFRAME}, {cut, OBJTYP_PFRAME}}));
    EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(cut)), 1);
}

TEST_F(ContainerCore, APasteOnAReadOnlyFileLeavesTheObjectParked) {
    _LS_OBJID cut = 0;
    {
        // The block ends the pointer's life, and with it its lock, before the file is closed and
        // opened again.
        PagePtr p(lpg);
        cut = p->Articles().Add<CLPFrame>();
    }
    Reopen(1);
    PagePtr p(lpg);
    // Parked directly in the table, because cutting the frame through its list would itself be a
    // change to the read-only file.
    Table()->PutToScratch(VantuIdLocal(cut));
    vtest::ExpectError([&] { p->Articles().InsertParked(0); }, L_ERROR_READONLY, "Can't Modify object");
    EXPECT_EQ(Parked(), cut);
}

// The filter gets the holder first and the child second. Only the child's type counts here.
bool FramesOnly(const CVantuObject&, const CVantuObject& child) { return child.GetType() == OBJTYP_PFRAME; }

TEST_F(ContainerCore, DeletingOwnedChildrenTakesWhatTheFilterAcceptsAndEmptiesTheList) {
    PagePtr p(lpg);
    auto list = p->Collections();
    const _LS_OBJID rule = list.Add<CLPRuleLine>();
    const _LS_OBJID frame = list.Add<CLPFrame>();
    const _LS_OBJID gone = list.Add<CLPFrame>();
    // Leaves an entry without an object, which the deletion has to pass over without failing.
    Table()->DeleteObject(VantuIdLocal(gone));
    list.DeleteOwned(FramesOnly);
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(frame)));
    EXPECT_TRUE(Table()->Exists(VantuIdLocal(rule))) << "refused by the filter: not deleted";
    EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(rule)), 1) << "the filter's look gives its lock back";
    // The list ends up empty even though the rule line was kept. A child that the filter refuses
    // still exists, but this list no longer names it.
    EXPECT_EQ(p->CollectionList().GetCount(), 0u);
    // Without a filter every member goes.
    const _LS_OBJID a = list.Add<CLPFrame>();
    list.DeleteOwned();
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(a)));
}

TEST_F(ContainerCore, TheLinkResetWalkDropsVanishedEntriesAndRecordsNothing) {
    PagePtr p(lpg);
    auto list = p->Articles();
    list.Add<CLPFrame>();
    list.Add<CLPFrame>();
    // The save clears the page's modified bit, so that finding it set further down means something
    // changed after this point.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    ASSERT_EQ(Table()->GetStatus(VantuIdLocal(lpg)) & CVantuObjList::kModified, 0u);
    // As a damaged record could have it: entries of objects the file does not hold.
    p->ArticleList().Add(4242);
    p->ArticleList().Add(0);
    // Clears older errors, so the later check of the last code sees only what the walk recorded.
    L_DeleteLastError();
    list.ResetLinks();
    EXPECT_NE(Table()->GetStatus(VantuIdLocal(lpg)) & CVantuObjList::kModified, 0u);
    EXPECT_EQ(lptest::LastCode(), L_OK);
    // The two entries without an object are gone and the two real frames stay, so 4 entries become
    // 2.
    EXPECT_EQ(p->ArticleList().GetCount(), 2u);
}

TEST_F(ContainerCore, AListThatLeadsBackToItsHolderFailsCleanlyInsteadOfRecursing) {
    {
        // The pointer must be gone before the deletions below, or its lock on the page would still
        // be held.
        PagePtr p(lpg);
        p->Articles().Add<CLPFrame>();
        // As a damaged record could have it: the page lists itself.
        p->ArticleList().Add(VantuIdLocal(lpg));
    }
    // Deleting the page's children reaches the page again while its own deletion is running, and
    // that is refused. The second delete must fail the same way, and the page must still be there
    // with its type.
    EXPECT_EQ(L_PGDeleteAllExternalObjId(hdr), L_FERROR_INTERNAL);
    EXPECT_EQ(L_LPGDeleteLLogicalPage(lpg), L_FERROR_INTERNAL);
    EXPECT_EQ(L_GetObjType(lpg), OBJTYP_LLOGICALPAGE);
}

TEST_F(ContainerCore, AReferenceListNamesObjectsWithoutTakingThem) {
    PagePtr p(lpg);
    const _LS_OBJID owned = p->Fonts().Add<CLPRuleLine>();
    const _LS_OBJID other = p->Fonts().Add<CLPRuleLine>();
    // Works on the character style list, while both objects stay owned through the font list.
    vantu::RefList refs(*p, p->CharStyleList(), "LLLogicalPage");
    refs.AddRef(owned);
    refs.InsertRef(0, other);
    // The first argument is the entry to insert after, the second the object to name. Slot 3 and
    // page 9 are dropped and only the local id is kept, so this names `owned` a second time: the
    // list is now {other, owned, owned}.
    refs.InsertRef(other, VantuMakeId(3, 9, VantuIdLocal(owned)));
    std::vector<_LS_OBJID> walked;
    refs.InitIterator(nullptr, 1);
    // Starting from the end gives owned, owned, other, and the ids come back as full handles of
    // this page.
    for (_LS_OBJID id = 0; refs.Prev(&id, nullptr);) walked.push_back(id);
    EXPECT_EQ(walked, (std::vector<_LS_OBJID>{owned, owned, other}));
    EXPECT_EQ(Object(VantuIdLocal(other))->GetParentId(), VantuIdLocal(lpg));
    refs.RemoveRef(owned);
    // Removing takes out one of the two equal entries, not both, so 3 becomes 2.
    EXPECT_EQ(refs.Count(), 2u);
    vtest::ExpectError([&] { refs.RemoveRef(VantuMakeId(0, 0, 777)); }, L_ERROR_OBJID, "Id not Search");
}

TEST_F(ContainerCore, IteratorsWarnOnAHolderThatIsNotOpenedAndRefuseStrangeHandles) {
    PagePtr p(lpg);
    auto list = p->Fonts();
    list.Add<CLPRuleLine>();
    L_DeleteLastError();
    L_ITERATOR it = nullptr;
    list.CreateIterator(nullptr);
    EXPECT_EQ(lptest::LastCode(), L_OK) << "a null out-pointer does nothing at all";
    // The page header's lock and this pointer's make two: opened. Drop the header's to see the warning.
    Table()->Unlock(VantuIdLocal(lpg));
    // The warning does not stop the call: the iterator is made and works in the lines below.
    list.CreateIterator(&it);
    EXPECT_EQ(lptest::LastCode(), L_WARNING_NOTOPENED);
    list.InitIterator(it, 0);
    _LS_OBJID id = 0;
    EXPECT_NE(list.Next(&id, it), 0u);
    // The list has one child, so the second step already gives 0.
    EXPECT_EQ(list.Next(&id, it), 0u);
    list.DeleteIterator(it);
    vtest::ExpectError([&] { list.DeleteIterator(it); }, L_ERROR_PARAMETER, "Unknown iterator");
    // Gives back the lock dropped above, so that the page closes with the count it had before.
    Table()->Lock(VantuIdLocal(lpg));
}

// ---- field helpers ----------------------------------------------------------------------------------

TEST_F(ContainerCore, StoredReferencesFollowTheirRules) {
    PagePtr p(lpg);
    const uint16_t slot = VantuIdSlot(lpg), page = VantuIdPage(lpg);
    const _LS_OBJID child = p->Fonts().Add<CLPRuleLine>();
    // Page-relative: this page's part is kept as 0, and given back as this page.
    _LS_OBJID stored = vantu::StorePageRelative(*p, VantuMakeId(9, page, VantuIdLocal(child)));
    // Only the page part becomes 0. The foreign slot 9 stays in the stored value and is replaced
    // by the holder's slot on reading.
    EXPECT_EQ(stored, VantuMakeId(9, 0, VantuIdLocal(child)));
    EXPECT_EQ(vantu::ReadPageRelative(*p, stored), VantuMakeId(slot, page, VantuIdLocal(child)));
    EXPECT_EQ(vantu::StorePageRelative(*p, VantuMakeId(9, 5, 3)), VantuMakeId(9, 5, 3));
    Table()->DeleteObject(VantuIdLocal(child));
    // The stored value is passed by reference, so reading a reference to a vanished object also
    // sets it to 0.
    EXPECT_EQ(vantu::ReadPageRelative(*p, stored), 0u);
    EXPECT_EQ(stored, 0u) << "a vanished object is forgotten";
    // Whole: stored as given, read with the holder's slot.
    EXPECT_EQ(vantu::ReadWhole(*p, VantuMakeId(9, 5, 3)), VantuMakeId(slot, 5, 3));
    // An unset reference must stay 0 and not turn into a handle that holds just the slot.
    EXPECT_EQ(vantu::ReadWhole(*p, 0), 0u);
}

TEST_F(ContainerCore, AnOwnedShapeNeverCopiesRectanglesForACountBelowOne) {
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    vantu::OwnedShape shape;
    vtest::ExpectError(
        [&] {
            shape.Set(_LS_SHAPE{{}, 2, nullptr}, lpg);
        },
        L_ERROR_PARAMETER, "Null pointer argument");
    for (int32_t count : {-5, 0}) {
        shape.Set(_LS_SHAPE{{0, 0, 9, 9}, count, rects}, lpg);
        _LS_SHAPE out{};
        // Filled with a valid pointer first, so that a null afterwards can only have been written
        // by Get.
        out.rects = rects;
        shape.Get(&out, lpg);
        EXPECT_EQ(out.count, count);
        EXPECT_EQ(out.rects, nullptr);
        out.rects = nullptr;
        shape.Get(&out, lpg, vantu::ShapeOut::kBufferAlways);
        EXPECT_EQ(out.count, count);
    }
    // A normal shape set after the ones without rectangles must copy again, and the last bottom of
    // 8 shows that both rectangles came along.
    shape.Set(_LS_SHAPE{{0, 0, 9, 9}, 2, rects}, lpg);
    _LS_SHAPE out{};
    shape.Get(&out, lpg);
    ASSERT_NE(out.rects, nullptr);
    EXPECT_EQ(out.rects[1].bottom, 8);
}

TEST_F(ContainerCore, TheDecorationHelpersKeepUnsetSidesAndRefuseNegativeDistances) {
    // A side whose style is L_LS_NOSET is skipped as a whole. The width of 1 in `keep` must
    // therefore never show up in the stored border.
    const _LS_LINEATTR keep{L_LS_NOSET, 1, 1}, thick{static_cast<_LE_LINESTYLE>(3), 40, 7};
    _LS_BORDER stored{{static_cast<_LE_LINESTYLE>(2), 20, 0},
                      {static_cast<_LE_LINESTYLE>(2), 20, 0},
                      {static_cast<_LE_LINESTYLE>(2), 20, 0},
                      {static_cast<_LE_LINESTYLE>(2), 20, 0}};
    vantu::MergeBorder(stored, _LS_BORDER{keep, keep, thick, keep});
    // The third side is the left one and the only one with a style set, so it goes from 20 to 40
    // while the others keep width 20 and style 2.
    EXPECT_EQ(stored.left.width, 40);
    EXPECT_EQ(stored.top.width, 20);
    EXPECT_EQ(stored.right.style, 2);
    vtest::ExpectError(
        [&] {
            vantu::CheckDistance(_LS_MARGIN{0, 0, 0, -1}, lpg);
        },
        L_ERROR_PARAMETER, "negative margins");
    // Zero is the smallest distance accepted. Only values below it are refused.
    vantu::CheckDistance(_LS_MARGIN{0, 0, 0, 0}, lpg);

    // Starts as an empty string, because the dump is appended to the text already in the buffer.
    char text[512] = "";
    vantu::DumpOut(text, sizeof text)
        .Banner("CLX")
        .RoundCorner("RoundCorner: ", _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 30})
        .RoundCorner("RoundCorner: ", _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(0), 0});
    // A corner value is split into its bits: 5 is 1 + 4, so both names are written with a bar
    // before each. The value 0 has no bits and gives its own name without a bar.
    EXPECT_EQ(std::string(text), std::string("********** CLX **********\nRoundCorner: |") +
                                     L_GetRectCornerName(1) + "|" + L_GetRectCornerName(4) +
                                     ", 30\nRoundCorner: " + L_GetRectCornerName(0) + ", 0\n");
}

} // namespace
