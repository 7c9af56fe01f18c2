// Cut and paste among the layout containers (type-blind, never making a container its own ancestor,
// never losing the cut object), damaged lists that name their own container, and what the walks of
// every container share: the warning for a container that is not opened and foreign handles.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "LayoutTest.h"
#include "VantuPhysLists.h"
#include "logical/LLColumn.h"
#include "logical/LLFramed.h"
#include "logical/LLMultiColumn.h"
#include "logical/LLRuleLine.h"

namespace {

using namespace laytest;

// Each test starts on a freshly made file, so identifiers and parked objects of one test do not
// reach the next. The identifiers come in two forms: API calls take the full one, while ParentOf,
// Object and the child lists work with its local part, which is why the tests convert with
// VantuIdLocal before comparing.
class LayoutPaste : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Fresh("p.qzt");
    }
    // The list that holds `id` by its parent: the page's area-like list or a container's children.
    CLLocalIdList* ParentList(_LS_OBJID id) {
        // The list is found from the parent stored in the child, not by searching containers, so a
        // caller that checks Contains on the result compares both directions of the link. The
        // pointer leads into the parent object itself and is only good while that object lives.
        // Null means the parent is gone or is neither a logical page nor a box-like container.
        CVantuObject* parent = Object(ParentOf(id));
        if (!parent) return nullptr;
        if (auto* page = dynamic_cast<CLLLogicalPage*>(parent)) return &page->AreaLikeList();
        if (auto* box = dynamic_cast<CLLShapedBox*>(parent)) return &box->ChildIds();
        return nullptr;
    }
};

TEST_F(LayoutPaste, InsertThisTakesAParkedObjectOfAnyKindAndMakesItsReceiverItsParent) {
    const _LS_OBJID f = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID r = Loose(L_LFRAddLRuleLine(f));
    // A multi-column into a column's list, a column through the rule-line function of a box.
    ASSERT_EQ(L_LMCOLSave(m), L_OK);
    // Save has cut m out of the page and parked it; the paste takes whatever is parked. A sibling
    // of 0 puts it at the front of the list, and the function's name does not limit the kind, so a
    // multi-column lands in a column here.
    ASSERT_EQ(L_LCOLInsertThisLRuleLine(c, 0), L_OK);
    EXPECT_EQ(Walk(kColumn, c), (std::vector<Child>{{m, OBJTYP_LMULTICOLUMN}}));
    // The paste has to write both sides: the list of the receiver and the parent stored in the
    // child, which is a local identifier.
    EXPECT_EQ(ParentOf(m), VantuIdLocal(c));
    ASSERT_EQ(L_LCOLSave(c), L_OK);
    // With a sibling given, the object goes directly behind it: r was alone in the box, so the
    // list becomes r, c.
    ASSERT_EQ(L_LFRInsertThisLRuleLine(f, r), L_OK);
    EXPECT_EQ(Walk(kFramed, f), (std::vector<Child>{{r, OBJTYP_LRULELINE}, {c, OBJTYP_LCOLUMN}}));
    EXPECT_EQ(Walk(kColumn, c), (std::vector<Child>{{m, OBJTYP_LMULTICOLUMN}}))
        << "its children came with it";
    // An object of another family of the same page: a physical rule line.
    const _LS_OBJID phys = Loose(L_PPGAddPRuleLine(ppg));
    // The physical line is cut from the physical page with its own save function, yet it parks in
    // the same place as the logical objects and can be pasted from there. The multi-column that
    // receives it already lies inside c, which lies inside f.
    ASSERT_EQ(L_PRLSave(phys), L_OK);
    ASSERT_EQ(L_LMCOLInsertThisLColumn(m, 0), L_OK);
    EXPECT_EQ(Walk(kMultiColumn, m), (std::vector<Child>{{phys, OBJTYP_PRULELINE}}));
    // Deleting the box deletes all it holds, down to the pasted ones.
    ASSERT_EQ(L_LFRDeleteLFramed(f), L_OK) << LastError();
    // The tree at this point is f holding r and c, c holding m, and m holding phys, so one delete
    // has to go down three levels to remove all five.
    for (_LS_OBJID id : {f, c, m, r, phys}) EXPECT_FALSE(Exists(id));
    CVantuTypedPtr<CLLLogicalPage> page(lpg);
    // The column and the multi-column left this list when they were cut, and the box when it was
    // deleted; an entry left over from either would show up here.
    EXPECT_EQ(page->AreaLikeList().GetNumberOfIds(), 0u);
}

TEST_F(LayoutPaste, ARefusedPasteKeepsTheCutObjectParked) {
    const _LS_OBJID f = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID c = Loose(L_LFRAddLColumn(f));
    const _LS_OBJID stranger = Loose(L_LPGAddLRuleLine(lpg));
    ASSERT_EQ(L_LCOLSave(c), L_OK);
    // A sibling that the list does not hold, one whose object is gone.
    EXPECT_EQ(L_LFRInsertThisLColumn(f, stranger), L_ERROR_OBJID);
    // The sibling exists but belongs to the page's list, not to that of f. This is a different
    // failure from a sibling whose object is gone, which is reported below with another code and
    // text.
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    EXPECT_EQ(Parked(), c);
    const _LS_OBJID gone = Loose(L_LFRAddLRuleLine(f));
    // The object is removed through the table and not through the rule line's own delete function,
    // so the identifier is well formed and once named a child of f, but nothing stands behind it.
    Table()->DeleteObject(VantuIdLocal(gone));
    EXPECT_EQ(L_LFRInsertThisLColumn(f, gone), L_ERROR_PARAMETER);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Object was deleted"}));
    EXPECT_EQ(Parked(), c);
    // Neither refused paste may leave the column in the list, and the deleted rule line does not
    // count as a child either.
    EXPECT_EQ(Count(kFramed, f), 0u);
    // An identifier of another page file: refused, and parked again as it was.
    const _LS_OBJID elsewhere =
        VantuMakeId(VantuIdSlot(c), static_cast<uint16_t>(VantuIdPage(c) + 1), VantuIdLocal(c));
    // Slot and local number stay those of c and only the page part differs by one, so the refusal
    // can come from nothing but the page check. The real column has to leave the parking place
    // first, since the foreign identifier takes it over.
    Table()->GetFromScratch();
    // PutIdToScratch takes the full identifier, which keeps the altered page part; PutToScratch,
    // used further down, takes only a local one.
    Table()->PutIdToScratch(elsewhere);
    EXPECT_EQ(L_LMCOLInsertThisLColumn(Loose(L_LPGAddLMultiColumn(lpg)), 0), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
    EXPECT_EQ(Parked(), elsewhere);
    Table()->GetFromScratch();
    EXPECT_EQ(L_LFRInsertThisLArea(f, 0), L_ERROR_OBJID) << "nothing parked";
    EXPECT_EQ(Parked(), 0u);
    // The cut column is still whole and goes back.
    Table()->PutToScratch(VantuIdLocal(c));
    ASSERT_EQ(L_LFRInsertThisLColumn(f, 0), L_OK);
    EXPECT_EQ(Parked(), 0u);
    EXPECT_EQ(Walk(kFramed, f), (std::vector<Child>{{c, OBJTYP_LCOLUMN}}));
    // A read-only file refuses before it takes anything.
    ASSERT_EQ(L_LCOLSave(c), L_OK);
    Reopen(1);
    // The identifier is built anew from its local part, because the file has been closed and
    // opened again since f was made.
    EXPECT_EQ(L_LFRInsertThisLColumn(Table()->MakeObjId(VantuIdLocal(f)), 0), L_ERROR_READONLY);
}

TEST_F(LayoutPaste, NoContainerBecomesItsOwnAncestor) {
    // The parent of the logical page, as a local identifier; the last case tries to paste that
    // object into a column far below it.
    const uint32_t header = ParentOf(lpg);
    const _LS_OBJID f1 = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID f2 = Loose(L_LFRAddLFramed(f1));
    const _LS_OBJID m = Loose(L_LFRAddLMultiColumn(f2));
    const _LS_OBJID c = Loose(L_LMCOLAddLColumn(m));
    // A box put into the column through the type-blind paste, with a column of its own.
    const _LS_OBJID f3 = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID c3 = Loose(L_LFRAddLColumn(f3));
    ASSERT_EQ(L_LFRSave(f3), L_OK);
    // This completes one chain in which each container holds the next: page, f1, f2, m, c, f3, c3.
    // Any paste of an earlier link into a later one, or into itself, would close a loop, and the
    // cases below pick such pairs at different distances.
    ASSERT_EQ(L_LCOLInsertThisLArea(c, 0), L_OK);
    using PasteFn = RECERR (*)(_LS_OBJID, _LS_OBJID);
    // One forbidden move: what is parked and how, where it is pasted, and the call that brings it
    // home. Several paste functions may be listed for one receiver, since the ancestor check has
    // to hold in each of them whatever kind its name speaks of. A home of 0 goes with an object
    // that was parked without being cut, so it has nowhere to return to.
    struct Case {
        const char* what;
        _LS_OBJID parked;
        RECERR (*save)(_LS_OBJID); // null: parked without being cut
        _LS_OBJID receiver;
        std::vector<PasteFn> pastes;
        _LS_OBJID home;
        PasteFn goHome;
    } cases[] = {
        {"a box into itself",
         f1,
         L_LFRSave,
         f1,
         {L_LFRInsertThisLFramed, L_LFRInsertThisLArea},
         lpg,
         L_LPGInsertThisLFramed},
        {"a box into its box",
         f1,
         L_LFRSave,
         f2,
         {L_LFRInsertThisLColumn, L_LFRInsertThisLRuleLine},
         lpg,
         L_LPGInsertThisLFramed},
        {"a box into its multi-column",
         f1,
         L_LFRSave,
         m,
         {L_LMCOLInsertThisLColumn, L_LMCOLInsertThisLRuleLine},
         lpg,
         L_LPGInsertThisLFramed},
        {"a box into its column",
         f2,
         L_LFRSave,
         c,
         {L_LCOLInsertThisLArea, L_LCOLInsertThisLRuleLine},
         f1,
         L_LFRInsertThisLFramed},
        {"a box into the column of a box below it",
         f1,
         L_LFRSave,
         c3,
         {L_LCOLInsertThisLArea},
         lpg,
         L_LPGInsertThisLFramed},
        {"a multi-column into its column",
         m,
         L_LMCOLSave,
         c,
         {L_LCOLInsertThisLRuleLine},
         f2,
         L_LFRInsertThisLMultiColumn},
        {"a column into itself", c, L_LCOLSave, c, {L_LCOLInsertThisLArea}, m, L_LMCOLInsertThisLColumn},
        {"the logical page into a box", lpg, nullptr, f2, {L_LFRInsertThisLFramed}, 0, nullptr},
        {"the logical page into itself",
         lpg,
         nullptr,
         lpg,
         {L_LPGInsertThisLColumn, L_LPGInsertThisExtraLFramed},
         0,
         nullptr},
        {"the page header into a column",
         Table()->MakeObjId(header),
         nullptr,
         c3,
         {L_LCOLInsertThisLArea},
         0,
         nullptr},
    };
    // Reads the child lists of all six containers anew at each call, so two results can be
    // compared as a whole.
    auto shape = [&] {
        return std::vector<std::vector<Child>>{Walk(kFramed, f1), Walk(kFramed, f2), Walk(kMultiColumn, m),
                                               Walk(kColumn, c),  Walk(kFramed, f3), Walk(kColumn, c3)};
    };
    // Each container of the chain holds at most one child. Going home to the front of a list
    // therefore restores the exact order, and the snapshots can be compared for equality.
    const auto before = shape();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (PasteFn paste : k.pastes) {
            // The object is parked afresh for each paste function, because the end of the previous
            // turn emptied the parking place. Objects that were not cut stay in their parent's
            // list meanwhile and are only named on the parking place.
            if (k.save)
                ASSERT_EQ(k.save(k.parked), L_OK) << LastError();
            else
                Table()->PutToScratch(VantuIdLocal(k.parked));
            EXPECT_EQ(paste(k.receiver, 0), L_ERROR_PARAMETER);
            EXPECT_EQ(LastError().code, L_ERROR_PARAMETER);
            // Losing the object here would leave a whole subtree that no list names, so the
            // refusal must put back exactly what it took.
            EXPECT_EQ(Parked(), k.parked) << "the refused object is parked again";
            if (k.goHome)
                ASSERT_EQ(k.goHome(k.home, 0), L_OK) << LastError();
            else
                Table()->GetFromScratch();
            EXPECT_EQ(ParentOf(k.parked), k.home ? VantuIdLocal(k.home) : ParentOf(k.parked));
        }
    }
    // Everything is where it was (the boxes that went home went to the front of their lists).
    EXPECT_EQ(shape(), before);
}

TEST_F(LayoutPaste, NoSequenceOfCallsMakesAContainerItsOwnAncestor) {
    // A fixed seed makes the sequence the same on every run, so a failing round and step can be
    // repeated.
    std::mt19937 random(20261228);
    // Gives a number from 0 to n - 1. n must not be 0; the callers test for an empty list before
    // they draw.
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        Fresh("r" + std::to_string(round) + ".qzt");
        // Deleted objects stay in this list, and deleting a container also removes what lies below
        // it. Each use therefore asks live first.
        std::vector<_LS_OBJID> made; // every container and rule line made so far
        auto live = [&](_LS_OBJID id) { return Table()->Exists(VantuIdLocal(id)); };
        auto typeOf = [&](_LS_OBJID id) { return Table()->GetObjType(VantuIdLocal(id)); };
        // A holder that can take children: the page or a live container.
        auto holder = [&]() -> _LS_OBJID {
            std::vector<_LS_OBJID> boxes;
            // Rule lines are left out because they take no children here. Liveness is tested
            // before the type, so the type is not asked of a deleted object.
            for (_LS_OBJID id : made)
                if (live(id) && typeOf(id) != OBJTYP_LRULELINE) boxes.push_back(id);
            // One draw in five goes to the page even when there are containers, which keeps new
            // subtrees starting at the top. With no container the page is the only choice and no
            // number is drawn.
            return boxes.empty() || pick(5) == 0 ? lpg : boxes[pick(boxes.size())];
        };
        // The holder's own functions for a new child of a fitting kind, and its paste.
        auto add = [&](_LS_OBJID h) -> _LS_OBJID {
            // On a page, box or multi-column one child in four is a rule line; a column gets
            // nothing else, whatever was drawn.
            const bool ruleLine = pick(4) == 0;
            if (h == lpg) {
                _LS_OBJID(*const fns[])
                (_LS_OBJID) = {L_LPGAddLFramed, L_LPGAddLColumn, L_LPGAddLMultiColumn};
                return ruleLine ? L_LPGAddLRuleLine(lpg) : fns[pick(3)](lpg);
            }
            switch (typeOf(h)) {
            case OBJTYP_LFRAMED: {
                _LS_OBJID(*const fns[])
                (_LS_OBJID) = {L_LFRAddLFramed, L_LFRAddLColumn, L_LFRAddLMultiColumn};
                return ruleLine ? L_LFRAddLRuleLine(h) : fns[pick(3)](h);
            }
            case OBJTYP_LMULTICOLUMN:
                return ruleLine ? L_LMCOLAddLRuleLine(h) : L_LMCOLAddLColumn(h);
            // The holder is the page or a live container, so after boxes and multi-columns only a
            // column is left.
            default:
                return L_LCOLAddLRuleLine(h);
            }
        };
        // The function is chosen by the receiver alone and not by what is parked. A multi-column
        // may go into a box through the area function, so the loop also exercises the type-blind
        // paste.
        auto paste = [&](_LS_OBJID h) -> RECERR {
            if (h == lpg) return L_LPGInsertThisLFramed(lpg, 0);
            switch (typeOf(h)) {
            case OBJTYP_LFRAMED:
                return L_LFRInsertThisLArea(h, 0);
            case OBJTYP_LMULTICOLUMN:
                return L_LMCOLInsertThisLColumn(h, 0);
            default:
                return L_LCOLInsertThisLRuleLine(h, 0);
            }
        };
        auto save = [&](_LS_OBJID id) {
            switch (typeOf(id)) {
            case OBJTYP_LFRAMED:
                return L_LFRSave(id);
            case OBJTYP_LMULTICOLUMN:
                return L_LMCOLSave(id);
            case OBJTYP_LCOLUMN:
                return L_LCOLSave(id);
            default:
                return L_LRLSave(id);
            }
        };
        int refused = 0, moved = 0;
        for (int step = 0; step < 250; ++step) {
            // Of the seven values, 0 to 2 add a child, 3 to 5 cut and paste, and 6 deletes in one
            // case out of three. Deletions thus come to about one step in 21, and the tree can
            // grow deep enough for forbidden pastes to occur.
            const int what = static_cast<int>(pick(7));
            if (what <= 2 || made.empty()) {
                if (_LS_OBJID id = Loose(add(holder()))) made.push_back(id);
                continue;
            }
            const _LS_OBJID some = made[pick(made.size())];
            if (!live(some)) continue;
            if (what <= 5) {
                // Cut and paste below a random holder, which may lie inside what was cut.
                ASSERT_EQ(save(some), L_OK) << LastError();
                // The cut object still counts as live, so the holder drawn may be the object
                // itself or something in its subtree; that is how the refusals come about.
                const RECERR rc = paste(holder());
                if (rc == L_OK) {
                    ++moved;
                } else {
                    // The only refusal accepted is the one for a loop. Any other code ends the
                    // test.
                    ASSERT_EQ(rc, L_ERROR_PARAMETER) << LastError();
                    ++refused;
                    ASSERT_EQ(Parked(), some);
                    // The page lies above everything made here, so this paste cannot close a loop.
                    // It also clears the parking place, so that the next cut starts from an empty
                    // one and the object is back in a list for the checks below.
                    ASSERT_EQ(L_LPGInsertThisLColumn(lpg, 0), L_OK) << LastError();
                }
            } else if (pick(3) == 0) {
                // Each kind has its own delete function. When a container goes, other entries of
                // the list of made objects may die with it.
                const RECERR rc = typeOf(some) == OBJTYP_LFRAMED        ? L_LFRDeleteLFramed(some)
                                  : typeOf(some) == OBJTYP_LMULTICOLUMN ? L_LMCOLDeleteLMultiColumn(some)
                                  : typeOf(some) == OBJTYP_LCOLUMN      ? L_LCOLDeleteLColumn(some)
                                                                        : L_LRLDeleteLRuleLine(some);
                ASSERT_EQ(rc, L_OK) << LastError();
            }
            // No chain of parents comes back to where it started, and every live object is listed
            // by its parent.
            for (_LS_OBJID id : made) {
                if (!live(id)) continue;
                // The set is new for each starting object and holds the local identifiers passed
                // on the way up. If 9 lay in 5 and 5 in 9, the walk would go 9, 5, 9, and the
                // second 9 fails to insert. Without the set such a loop would never end.
                std::set<uint32_t> seen;
                for (uint32_t at = VantuIdLocal(id); at != 0;) {
                    ASSERT_TRUE(seen.insert(at).second) << "a loop of parents through " << at;
                    CVantuObject* o = Object(at);
                    if (!o) break;
                    at = o->GetParentId();
                }
                // This looks from the parent's side: a paste that set the parent but not the list,
                // or a cut that was not undone, passes the loop check and fails here. Extra boxes
                // of the page are not made in this test, so its area-like list is the right one to
                // ask.
                CLLocalIdList* list = ParentList(id);
                ASSERT_NE(list, nullptr);
                ASSERT_TRUE(list->Contains(VantuIdLocal(id)));
            }
        }
        // Without at least one refusal and one move the round would have proved nothing about
        // pastes.
        EXPECT_GT(refused, 0);
        EXPECT_GT(moved, 0);
        // The tree is stored and read back whole, and goes with its page.
        Reopen();
        // One delete at the page has to reach all that is left, after the tree was rebuilt from
        // the file. Liveness goes by the local identifiers, so the old list still serves.
        ASSERT_EQ(L_LPGDeleteLLogicalPage(lpg), L_OK) << LastError();
        for (_LS_OBJID id : made) EXPECT_FALSE(live(id));
        L_CloseVantuPage(hdr);
    }
}

TEST_F(LayoutPaste, ADamagedListThatNamesItsOwnContainerFailsCleanly) {
    const _LS_OBJID f1 = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID f2 = Loose(L_LFRAddLFramed(f1));
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    // As damaged records could have them: the nested box lists its parent, the column itself.
    Obj<CLLFramed>(f2).ChildIds().Add(VantuIdLocal(f1));
    Obj<CLLColumn>(c).ChildIds().Add(VantuIdLocal(c));
    EXPECT_EQ(L_LFRDeleteLFramed(f1), L_FERROR_INTERNAL);
    EXPECT_EQ(L_LCOLDeleteLColumn(c), L_FERROR_INTERNAL);
    // The failed deletes leave all three objects in place, so the loop is noticed before anything
    // is removed.
    for (_LS_OBJID id : {f1, f2, c}) EXPECT_TRUE(Exists(id));
    {
        CVantuTypedPtr<CLLLogicalPage> page(lpg);
        // ResetLinks is called on the object directly and reports by throwing; Catch turns that
        // into a code. The block ends the page pointer before the file is reopened.
        const auto failure = vtest::Catch([&] { page->ResetLinks(); });
        EXPECT_EQ(failure.code, L_FERROR_INTERNAL);
    }
    // The file is written and read back as it is.
    Reopen();
    // Saving neither repairs nor drops the entry, so the same failure must come from the list as
    // read back.
    EXPECT_EQ(L_LCOLDeleteLColumn(Table()->MakeObjId(VantuIdLocal(c))), L_FERROR_INTERNAL);
}

TEST_F(LayoutPaste, TheLinkResetOfThePageReachesEveryContainerBelowIt) {
    // Two branches hang from the page: the extra box with inner, and f with m, c and r below one
    // another. The reset has to follow both the list of extra boxes and the ordinary one, down to
    // the deepest container.
    const _LS_OBJID extra = Loose(L_LPGAddExtraLFramed(lpg));
    const _LS_OBJID f = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID m = Loose(L_LFRAddLMultiColumn(f));
    const _LS_OBJID c = Loose(L_LMCOLAddLColumn(m));
    const _LS_OBJID inner = Loose(L_LFRAddLColumn(extra));
    const _LS_OBJID r = Loose(L_LCOLAddLRuleLine(c));
    // Saving clears the marks left by building the tree. A container found modified afterwards was
    // changed by the reset alone.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    {
        CVantuTypedPtr<CLLLogicalPage> page(lpg);
        // A code of 0 means that nothing was thrown.
        EXPECT_EQ(vtest::Catch([&] { page->ResetLinks(); }).code, 0);
    }
    for (_LS_OBJID id : {extra, f, m, c, inner}) EXPECT_TRUE(Modified(id)) << std::hex << id;
    EXPECT_FALSE(Modified(r)) << "a rule line has no links of its own to reset";
}

// ---- what every container's walk shares -------------------------------------------------------------

TEST_F(LayoutPaste, WalkingAContainerThatIsNotOpenedWarnsAndWorksAndForeignHandlesAreRefused) {
    const _LS_OBJID f = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID c = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID m = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID kids[] = {Loose(L_LFRAddLRuleLine(f)), Loose(L_LCOLAddLRuleLine(c)),
                              Loose(L_LMCOLAddLColumn(m))};
    // A warning does not change the result: the calls below return L_OK and do their work, and
    // only the last error tells that the container was not open.
    const Failure notOpened{L_WARNING_NOTOPENED, "Object Not Opend"};
    int i = 0;
    // The three kinds of container share one table of functions each, so the same steps run on all
    // of them. The order must match that of kids, which is indexed by i.
    for (const auto& walked : {std::pair{&kFramed, f}, std::pair{&kColumn, c}, std::pair{&kMultiColumn, m}}) {
        const auto* api = walked.first;
        const _LS_OBJID holder = walked.second;
        SCOPED_TRACE(api->name);
        // Only the identifier is compared, so the type is left at 0.
        const Child kid{kids[i++], static_cast<L_OBJTYPE>(0)};
        // Precondition of the warnings: adding the child must not have left the container open.
        ASSERT_EQ(Locks(holder), 0);
        // The steps share this handle by reference and depend on their order: create fills it,
        // init sets it to the front, next moves past the only child, prev finds nothing before
        // that child, and delete gives it back.
        L_ITERATOR it = nullptr;
        struct Step {
            const char* what;
            std::function<RECERR()> call;
        } steps[] = {
            {"create", [&] { return api->create(holder, &it); }},
            {"init", [&] { return api->init(holder, it, 0); }},
            {"next",
             [&] {
                 _LS_OBJID id = 0;
                 L_OBJTYPE type{};
                 const RECERR rc = api->next(holder, &id, &type, it);
                 EXPECT_EQ(id, kid.id);
                 return rc;
             }},
            {"prev",
             [&] {
                 // Starts at 1 so that the 0 expected below must have been written by the call.
                 _LS_OBJID id = 1;
                 L_OBJTYPE type{};
                 const RECERR rc = api->prev(holder, &id, &type, it);
                 EXPECT_EQ(id, 0u) << "past the only child";
                 return rc;
             }},
            {"delete", [&] { return api->remove(holder, it); }},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            // The last error stays until it is replaced or cleared. Without this a warning from
            // the step before would pass for one of this step.
            L_DeleteLastError();
            EXPECT_EQ(s.call(), L_OK);
            EXPECT_EQ(LastError(), notOpened);
        }
        L_DeleteLastError();
        EXPECT_EQ(api->create(holder, nullptr), L_OK);
        EXPECT_EQ(Count(*api, holder), 1u);
        EXPECT_EQ(LastError().code, 0) << "neither a null create nor a count warns";
        // Opened by the caller: no warning; closing one that is not opened does nothing.
        ASSERT_EQ(api->open(holder), L_OK);
        EXPECT_EQ(Locks(holder), 1);
        EXPECT_EQ(Walk(*api, holder).size(), 1u);
        EXPECT_EQ(LastError().code, 0);
        ASSERT_EQ(api->close(holder), L_OK);
        ASSERT_EQ(api->close(holder), L_OK);
        // After one open and two closes the count is 0 and not -1.
        EXPECT_EQ(Locks(holder), 0);
        // Handles: a created one is never null and stands at the end until initialised; a deleted
        // one or one this container never handed out is refused.
        L_ITERATOR mine = nullptr, other = nullptr;
        ASSERT_EQ(api->create(holder, &mine), L_OK);
        ASSERT_NE(mine, nullptr);
        // Both outputs start at 5, so the zeros show that next writes them at the end of the walk
        // and does not just leave them alone.
        _LS_OBJID id = 5;
        L_OBJTYPE type = static_cast<L_OBJTYPE>(5);
        EXPECT_EQ(api->next(holder, &id, &type, mine), L_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(type, 0);
        // This handle is live but belongs to the page's walk over its extra boxes. The container
        // must refuse it by not knowing it, and the refused remove must leave it whole, since the
        // page still deletes it afterwards.
        ASSERT_EQ(L_LPGCreateExtraLFramedIterator(lpg, &other), L_OK);
        EXPECT_EQ(api->init(holder, other, 0), L_ERROR_PARAMETER);
        EXPECT_EQ(api->remove(holder, other), L_ERROR_PARAMETER);
        ASSERT_EQ(L_LPGDeleteExtraLFramedIterator(lpg, other), L_OK);
        ASSERT_EQ(api->remove(holder, mine), L_OK);
        // The variable keeps its old value after the delete, so the refusal rests on the handle no
        // longer being known and not on its being null. A null handle is refused as well, with the
        // type pointer null too.
        EXPECT_EQ(api->init(holder, mine, 1), L_ERROR_PARAMETER);
        EXPECT_EQ(api->next(holder, &id, &type, mine), L_ERROR_PARAMETER);
        EXPECT_EQ(api->next(holder, &id, nullptr, nullptr), L_ERROR_PARAMETER);
    }
    // The rule line's walk warns alike.
    const _LS_OBJID r = Loose(L_LPGAddLRuleLine(lpg));
    L_DeleteLastError();
    // On a rule line that is not open, init accepts even a null handle and still leaves the
    // warning; the null create after it leaves none, as with the containers.
    EXPECT_EQ(L_LRLInitPRuleLineIterator(r, nullptr, 0), L_OK);
    EXPECT_EQ(LastError(), notOpened);
    L_DeleteLastError();
    EXPECT_EQ(L_LRLCreatePRuleLineIterator(r, nullptr), L_OK);
    EXPECT_EQ(LastError().code, 0);
    ASSERT_EQ(L_LRLOpenLRuleLine(r), L_OK);
    EXPECT_EQ(Locks(r), 1);
    ASSERT_EQ(L_LRLCloseLRuleLine(r), L_OK);
    ASSERT_EQ(L_LRLCloseLRuleLine(r), L_OK);
    EXPECT_EQ(Locks(r), 0);
}

} // namespace
