// The output document's lists through its exports: the paragraph attributes it owns, its sections
// (made through L_ODAddSection and L_ODInsertSection), the paste of a parked section, and the walks of the logical document's character and paragraph styles.
#include <memory>
#include <vector>

#include "OutTest.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "document/LDCharStyle.h"
#include "document/LDLogicalDocument.h"
#include "document/LDParaStyle.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "output/LOOutputDocument.h"
#include "support/Failures.h"

namespace {

using otest::LastCode;
using otest::LastMessage;
using otest::OutTest;

using Ids = std::vector<_LS_OBJID>;

// Walks a list with the given step function from the given start.
template <class Init, class Step> Ids Walk(Init init, Step step) {
    Ids ids;
    EXPECT_EQ(init(), L_OK) << LastMessage();
    // The limit keeps a cursor that never reaches its end from hanging the test. It also means
    // that a list of more than 100 entries would be cut short here.
    for (int guard = 0; guard < 100; ++guard) {
        // Set anew for each step, so the end of the walk is recognised only if the step function
        // itself writes a 0.
        _LS_OBJID id = 7;
        EXPECT_EQ(step(&id), L_OK) << LastMessage();
        if (id == 0) break;
        ids.push_back(id);
    }
    return ids;
}

class OutputLists : public OutTest {
protected:
    CLOOutputDocument& Doc() {
        // The object is looked up on each call and not stored, so the helper follows `out` when a
        // reopen changes what it refers to.
        return *static_cast<CLOOutputDocument*>(OutTable()->Resident(VantuIdLocal(out)));
    }
    // A new section as the document makes its children: listed at the end, or after `after`.
    _LS_OBJID AddSection() { return L_ODAddSection(out); }
    // With 0 for `after` the section goes to the front of the list.
    _LS_OBJID InsertSection(_LS_OBJID after) { return L_ODInsertSection(out, after); }
    Ids Sections(L_ITERATOR it = nullptr) {
        // A null `it` stands for the cursor the document keeps for all callers. The last argument
        // of the Init call picks the end to start from: 0 for a walk with Next, 1 for a walk with
        // Prev.
        return Walk([&] { return L_ODInitSectionIterator(out, it, 0); },
                    [&](_LS_OBJID* id) { return L_ODNextSectionId(out, id, it); });
    }
    Ids SectionsBackwards(L_ITERATOR it = nullptr) {
        return Walk([&] { return L_ODInitSectionIterator(out, it, 1); },
                    [&](_LS_OBJID* id) { return L_ODPrevSectionId(out, id, it); });
    }
    uint32_t SectionCount() {
        // Starts at a count none of the tests expects, so a result that was not written shows up.
        uint32_t n = 99;
        EXPECT_EQ(L_ODGetNumberOfSection(out, &n), L_OK);
        return n;
    }
};

// ---- sections -------------------------------------------------------------------------------------------

TEST_F(OutputLists, SectionWalksFollowAddsInsertsMovesAndDeletions) {
    NewStorage();
    EXPECT_EQ(Sections(), Ids{}) << "a new document has no sections";
    const _LS_OBJID a = AddSection(), b = AddSection();
    const _LS_OBJID first = InsertSection(0);
    // With a and b listed, the insert at 0 gives first, a, b, and the insert after a gives first,
    // a, mid, b.
    const _LS_OBJID mid = InsertSection(a);
    ASSERT_NE(mid, 0u) << LastMessage();
    EXPECT_EQ(VantuIdPage(mid), L_PAGE_OUTPUTDOC);
    EXPECT_EQ(Sections(), (Ids{first, a, mid, b}));
    EXPECT_EQ(SectionsBackwards(), (Ids{b, mid, a, first}));
    EXPECT_EQ(SectionCount(), 4u);

    // The two sections trade places and those between them stay: first, a, mid, b becomes b, a,
    // mid, first.
    ASSERT_EQ(L_ODChangeSectionOrder(out, first, b), L_OK);
    EXPECT_EQ(Sections(), (Ids{b, a, mid, first}));
    // Both ids have to be in the list. The order checked after the deletion below shows that this
    // refused call moved nothing.
    EXPECT_EQ(L_ODChangeSectionOrder(out, first, VantuMakeId(1, L_PAGE_OUTPUTDOC, 999)), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");

    // A section deleted on its own leaves the list; an insert after it is refused and makes nothing.
    OutTable()->GetObject(VantuIdLocal(a))->Delete();
    EXPECT_EQ(SectionCount(), 3u);
    EXPECT_EQ(Sections(), (Ids{b, mid, first}));
    // Taken before the refused insert: the place has to be found before the new section is made,
    // or an unlisted section would be left in the table.
    const size_t objects = OutTable()->GetEntryCount();
    EXPECT_EQ(InsertSection(VantuMakeId(1, L_PAGE_OUTPUTDOC, 999)), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(OutTable()->GetEntryCount(), objects) << "a refused insert creates nothing";

    // Kept through a reopen, in order.
    Reopen();
    EXPECT_EQ(Sections(), (Ids{b, mid, first}));
}

TEST_F(OutputLists, ACursorOfItsOwnWalksBesideTheSharedOneAndWarnsWhenNotOpened) {
    NewStorage();
    const _LS_OBJID a = AddSection(), b = AddSection();
    Reopen();
    // Warnings do not appear in the return value. The calls return L_OK and leave the warning in
    // the last error, so it has to be cleared before each check.
    L_DeleteLastError();
    EXPECT_EQ(L_ODCreateSectionIterator(out, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a null out pointer does nothing, not even warn";
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_ODCreateSectionIterator(out, &it), L_OK);
    EXPECT_NE(it, nullptr);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED) << "only the call holds the document";
    ASSERT_EQ(L_ODInitSectionIterator(out, it, 0), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_ODNextSectionId(out, &id, it), L_OK);
    EXPECT_EQ(id, a);
    // This complete walk falls between two steps of `it`. If both used one position, the next step
    // of `it` would find the end instead of b.
    EXPECT_EQ(Sections(), (Ids{a, b})) << "the shared cursor walks on its own";
    ASSERT_EQ(L_ODNextSectionId(out, &id, it), L_OK);
    EXPECT_EQ(id, b);
    ASSERT_EQ(L_ODDeleteSectionIterator(out, it), L_OK);
    EXPECT_EQ(L_ODNextSectionId(out, &id, it), L_ERROR_PARAMETER) << "a deleted cursor is refused";

    // Opened: no warning.
    ASSERT_EQ(L_ODOpenOutputDoc(out), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(Sections(), (Ids{a, b}));
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_ODCloseOutputDoc(out), L_OK);
    // Here a null out pointer is an error, unlike in the Create call above, which accepts it and
    // does nothing.
    EXPECT_EQ(L_ODNextSectionId(out, nullptr, nullptr), L_ERROR_PARAMETER);
}

TEST_F(OutputLists, APastedSectionGoesWhereItIsToldAndNothingElseIsTaken) {
    NewStorage();
    const _LS_OBJID a = AddSection(), b = AddSection(), c = AddSection();
    // Cut c and paste it first.
    vantu::SaveObject(*OutTable()->GetObject(VantuIdLocal(c)));
    OutTable()->Unlock(VantuIdLocal(c));
    // Parking a section takes it out of the document's list at once, not only when it is pasted.
    EXPECT_EQ(Sections(), (Ids{a, b}));
    ASSERT_EQ(L_ODInsertThisSection(out, 0), L_OK) << LastMessage();
    EXPECT_EQ(Sections(), (Ids{c, a, b}));

    // Nothing parked now.
    EXPECT_EQ(L_ODInsertThisSection(out, a), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");

    // A parked object of another kind is refused and the list stays as it was.
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_NE(attr, 0u) << LastMessage();
    ASSERT_EQ(L_DPSave(attr), L_OK) << LastMessage();
    // The kind is checked before the list is touched. Sections and paragraph attributes are parked
    // in the same place, so a paste can meet an object that is not a section.
    EXPECT_EQ(L_ODInsertThisSection(out, a), L_ERROR_OBJTYPE);
    EXPECT_EQ(Sections(), (Ids{c, a, b}));
    EXPECT_EQ(L_ODInsertThisSection(out, a), L_ERROR_OBJID) << "the attempt used the parked id up";
}

// ---- paragraph attributes ---------------------------------------------------------------------------------

TEST_F(OutputLists, ParagraphAttributesAreMadeListedWalkedAndDeletedWithTheirDocument) {
    NewStorage();
    const _LS_OBJID p1 = L_ODAddDParaAttr(out), p2 = L_ODAddDParaAttr(out);
    ASSERT_NE(p1, 0u) << LastMessage();
    EXPECT_NE(p1, p2);
    EXPECT_EQ(L_GetObjType(p1), OBJTYP_DPARAATTR);
    uint32_t n = 0;
    ASSERT_EQ(L_ODGetNumberOfDParaAttr(out, &n), L_OK);
    EXPECT_EQ(n, 2u);
    auto forward = [&] {
        return Walk([&] { return L_ODInitDParaAttrIterator(out, nullptr, 0); },
                    [&](_LS_OBJID* id) { return L_ODNextDParaAttrId(out, id, nullptr); });
    };
    EXPECT_EQ(forward(), (Ids{p1, p2}));
    EXPECT_EQ(Walk([&] { return L_ODInitDParaAttrIterator(out, nullptr, 1); },
                   [&](_LS_OBJID* id) { return L_ODPrevDParaAttrId(out, id, nullptr); }),
              (Ids{p2, p1}));
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_ODCreateDParaAttrIterator(out, &it), L_OK);
    // Initialised for a backward walk, so the first Prev gives the last attribute, p2.
    ASSERT_EQ(L_ODInitDParaAttrIterator(out, it, 1), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_ODPrevDParaAttrId(out, &id, it), L_OK);
    EXPECT_EQ(id, p2);
    ASSERT_EQ(L_ODDeleteDParaAttrIterator(out, it), L_OK);

    // One deleted on its own: counted and walked no more.
    ASSERT_EQ(L_DPDeleteDParaAttr(p1), L_OK) << LastMessage();
    ASSERT_EQ(L_ODGetNumberOfDParaAttr(out, &n), L_OK);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(forward(), (Ids{p2}));

    // Deleting the document's children takes the sections, attributes and forced font with them.
    const _LS_OBJID s = AddSection();
    const _LS_OBJID font = L_ODNewForcedFontId(out);
    // Called on the object itself. The children have to leave the table, and the lists have to be
    // emptied as well, or the counts and walks below would still name deleted objects.
    Doc().DeleteChildren();
    for (_LS_OBJID gone : {p2, s, font}) EXPECT_FALSE(OutTable()->Exists(VantuIdLocal(gone)));
    ASSERT_EQ(L_ODGetNumberOfDParaAttr(out, &n), L_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Sections(), Ids{});
    // The emptied lists must also be what is saved, so the count is checked again from the file.
    Reopen();
    ASSERT_EQ(L_ODGetNumberOfDParaAttr(out, &n), L_OK);
    EXPECT_EQ(n, 0u);
}

// ---- the logical document's styles ----------------------------------------------------------------------

class OutputStyles : public OutTest {
protected:
    // The storage with document styles listed in its logical document: two paragraph styles and
    // three character styles, then saved and opened again, so that everything comes from the files.
    void SetUpStyles() {
        NewStorage();
        CVantuObjList* table = StorageTable();
        // Each add leaves its new style open once: give that lock back.
        auto add = [&](_LS_OBJID (*adder)(_LS_OBJID)) {
            // `adder` is one of the exports that add a style to the logical document, so one
            // helper serves both kinds. It returns only the local id, which stays usable after the
            // reopen at the end.
            const _LS_OBJID id = adder(doc);
            EXPECT_NE(id, 0u) << LastMessage();
            table->Unlock(VantuIdLocal(id));
            return VantuIdLocal(id);
        };
        // The entries of a braced list are evaluated from left to right, so the vectors hold the
        // styles in the order in which the document lists them.
        paras = {add(L_DDAddDParaStyle), add(L_DDAddDParaStyle)};
        chars = {add(L_DDAddDCharStyle), add(L_DDAddDCharStyle), add(L_DDAddDCharStyle)};
        Reopen();
    }
    Ids Expected(const std::vector<uint32_t>& locals) {
        Ids ids;
        // Builds full ids from the local ones with the table that is open now. The styles belong
        // to the storage's file, not to that of the output document.
        for (uint32_t l : locals) ids.push_back(StorageTable()->MakeObjId(l));
        return ids;
    }

    std::vector<uint32_t> paras, chars;
};

TEST_F(OutputStyles, TheDocumentsStylesAreWalkedInItsOrderAndGatedByTheSwitches) {
    SetUpStyles();
    auto charsForward = [&](L_ITERATOR it) {
        return Walk([&] { return L_ODInitCharStyleIterator(out, it, 0); },
                    [&](_LS_OBJID* id) { return L_ODNextCharStyleId(out, id, it); });
    };
    auto parasBackward = [&](L_ITERATOR it) {
        return Walk([&] { return L_ODInitParStyleIterator(out, it, 1); },
                    [&](_LS_OBJID* id) { return L_ODPrevParStyleId(out, id, it); });
    };
    // The output document keeps no style list of its own. It walks that of the logical document,
    // so the ids are the storage's and the order is the one in which the styles were added.
    EXPECT_EQ(charsForward(nullptr), Expected(chars));
    EXPECT_EQ(Walk([&] { return L_ODInitCharStyleIterator(out, nullptr, 1); },
                   [&](_LS_OBJID* id) { return L_ODPrevCharStyleId(out, id, nullptr); }),
              Expected({chars[2], chars[1], chars[0]}));
    EXPECT_EQ(parasBackward(nullptr), Expected({paras[1], paras[0]}));
    uint32_t n = 0;
    ASSERT_EQ(L_ODGetNumberOfCharStyle(out, &n), L_OK);
    EXPECT_EQ(n, 3u);
    ASSERT_EQ(L_ODGetNumberOfParStyle(out, &n), L_OK);
    EXPECT_EQ(n, 2u);

    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_ODCreateCharStyleIterator(out, &it), L_OK);
    EXPECT_EQ(charsForward(it), Expected(chars));

    // Off: nothing is handed out or counted, and the cursor does not move.
    ASSERT_EQ(L_ODSetIsCharStyle(out, 0), L_OK);
    // Init places the cursor even while the switch is off. Next and Prev then give 0 without
    // moving it, so the first Next after switching on has to return the first style and not the
    // second.
    ASSERT_EQ(L_ODInitCharStyleIterator(out, it, 0), L_OK);
    _LS_OBJID id = 9;
    ASSERT_EQ(L_ODNextCharStyleId(out, &id, it), L_OK);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(L_ODPrevCharStyleId(out, &id, it), L_OK);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(L_ODGetNumberOfCharStyle(out, &n), L_OK);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(L_ODSetIsCharStyle(out, 1), L_OK);
    ASSERT_EQ(L_ODNextCharStyleId(out, &id, it), L_OK);
    EXPECT_EQ(id, Expected(chars)[0]) << "the cursor stayed where Init put it";
    ASSERT_EQ(L_ODDeleteCharStyleIterator(out, it), L_OK);

    ASSERT_EQ(L_ODSetIsParaStyle(out, 0), L_OK);
    // With the switch off, Init and Prev still return L_OK. The walk simply ends at its first
    // step, so callers need no special case.
    EXPECT_EQ(parasBackward(nullptr), Ids{});
    ASSERT_EQ(L_ODGetNumberOfParStyle(out, &n), L_OK);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(L_ODSetIsParaStyle(out, 1), L_OK);

    // A style deleted in the document is dropped from the walk and the count.
    ASSERT_EQ(L_DCSDeleteDCharStyle(StorageTable()->MakeObjId(chars[1])), L_OK) << LastMessage();
    // The deletion was made in the logical document, yet the walk here follows it at once, as it
    // reads the live list.
    EXPECT_EQ(charsForward(nullptr), Expected({chars[0], chars[2]}));
    ASSERT_EQ(L_ODGetNumberOfCharStyle(out, &n), L_OK);
    EXPECT_EQ(n, 2u);
}

TEST_F(OutputStyles, WalkingWithoutOpeningWarnsAndGoesOn) {
    SetUpStyles();
    // Cleared so that the checks below see only what these calls leave behind. Nothing here opens
    // the output document first.
    L_DeleteLastError();
    uint32_t n = 0;
    ASSERT_EQ(L_ODGetNumberOfParStyle(out, &n), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "counting does not warn";
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_ODCreateParStyleIterator(out, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a null out pointer does nothing";
    ASSERT_EQ(L_ODCreateParStyleIterator(out, &it), L_OK);
    // The cursor is created and works in spite of the warning: the steps below still hand out the
    // first style.
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    ASSERT_EQ(L_ODInitParStyleIterator(out, it, 0), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_ODNextParStyleId(out, &id, it), L_OK);
    EXPECT_EQ(id, Expected(paras)[0]);
    ASSERT_EQ(L_ODDeleteParStyleIterator(out, it), L_OK);
    // The storage closes without an error, so the calls made without an opening have given back
    // whatever they held.
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
}

} // namespace
