// Headers and footers, group attributes and collections of the logical document: their new
// values, lists of references, refusals, dumps and records (byte by byte, at every file version,
// through real files and damaged).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DocTest.h"
#include "VantuEnums.h"
#include "document/LDCollection.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"

namespace {

using namespace dtest;

// The group attribute and collection tests further down reuse this fixture through aliases. An
// alias gives them a suite name of their own but the same setup, so a change to SetUp or Walk
// reaches all three groups.
class HdrFooters : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        // Every test starts with a storage already open. The tests that go through file versions
        // restart the library and make their own storage instead.
        NewStorage();
    }
    // Identifiers of live objects of the storage file to stand in the lists (the lists take any
    // type).
    _LS_OBJID Target() { return NewChild<CLDGroupAttr>(); }
    // Walks with the object's own cursor, the one a null handle selects. Start position 0 goes
    // with Next and 1 with Prev. Walking is not a pure read: references to vanished pages drop out
    // of the list on the way.
    std::vector<_LS_OBJID> Walk(CLDHdrFooter& hf, bool forward = true) {
        std::vector<_LS_OBJID> ids;
        hf.InitLLogicalPageIterator(nullptr, forward ? 0 : 1);
        _LS_OBJID id = 0;
        while (forward ? hf.NextLLogicalPageId(&id, nullptr) : hf.PrevLLogicalPageId(&id, nullptr))
            ids.push_back(id);
        // The step that ends the walk must also write 0 over the last identifier. For an empty
        // list this check cannot fail, since id starts at 0, so that case has a test of its own.
        EXPECT_EQ(id, 0u);
        return ids;
    }
};

TEST_F(HdrFooters, ANewFooterHoldsNothingAndDumpsItsNames) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(1u);
    CVantuTypedPtr<CLDHdrFooter> hf(id);
    // The outputs start at values the getters must not return, so a getter that wrote nothing
    // would fail the checks.
    uint32_t type = 9, where = 9, pages = 9;
    hf->GetType(&type);
    hf->GetWhereVisible(&where);
    EXPECT_EQ(type, 1u);
    EXPECT_EQ(where, 0u);
    EXPECT_EQ(hf->GetNumberOfLLogicalPage(&pages), 0u);
    EXPECT_EQ(pages, 0u);
    _LS_OBJID article = 5;
    hf->GetLArticleId(&article);
    EXPECT_EQ(article, 0u);
    // The pointer is only a non-null filler and is never followed. GetShape has to replace both it
    // and the count of 7 to pass.
    _LS_SHAPE shape{{1, 2, 3, 4}, 7, reinterpret_cast<tagRECT*>(&shape)};
    hf->GetShape(&shape);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);

    const std::string dump = DumpOf(*hf);
    // Searching backwards from position 0 is a "starts with" test: rfind gives 0 for a match at
    // the very beginning and npos otherwise. The local id is put in at run time because it depends
    // on the storage.
    EXPECT_EQ(dump.rfind("********** CLDHdrFooter **********\nLocalId: " + std::to_string(VantuIdLocal(id)) +
                             "\nHdrFooter Type: L_HDRFOO_FOOTER\n",
                         0),
              0u)
        << dump;
    EXPECT_NE(dump.find("\nLPage List: "), std::string::npos);
    EXPECT_NE(dump.find("\nLArticle List: "), std::string::npos);
    EXPECT_NE(dump.find("\nWhere Visible: Unknown Type\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\nShape: "), std::string::npos);

    // There is no range check on the value. 9 is kept just as 0 was, although 0 has no name in the
    // dump, whereas 3 does have one.
    hf->SetWhereVisible(9);
    hf->GetWhereVisible(&where);
    EXPECT_EQ(where, 9u) << "stored as given";
    hf->SetWhereVisible(3);
    EXPECT_NE(DumpOf(*hf).find("Where Visible: L_WHERE_ODD_AND_FIRSTPAGE\n"), std::string::npos);
}

TEST_F(HdrFooters, ThePageListKeepsOrderRefusesNullAndDropsVanishedPages) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(0u);
    const _LS_OBJID a = Target(), b = Target(), c = Target();
    CVantuTypedPtr<CLDHdrFooter> hf(id);
    // Making the object may leave it marked as modified. Settling first means the mark checked
    // next can only come from the add.
    Settle();
    hf->AddLLogicalPage(a);
    EXPECT_TRUE(Modified(id));
    // The first argument is the entry to insert after. From {a}, inserting b after null gives {b,
    // a}, c after b gives {b, c, a}, and the second add of a gives {b, c, a, a}.
    hf->InsertLLogicalPage(0, b);
    hf->InsertLLogicalPage(b, c);
    hf->AddLLogicalPage(a);
    EXPECT_EQ(Walk(*hf), (std::vector<_LS_OBJID>{b, c, a, a})) << "null after puts it first; duplicates stay";
    EXPECT_EQ(Walk(*hf, false), (std::vector<_LS_OBJID>{a, a, c, b}));

    // The edits above left the object marked, so the marks are cleared here. Otherwise the check
    // that refusals mark nothing would fail on the old mark.
    Settle();
    // A null page is reported against the header itself, as there is no page identifier to name.
    EXPECT_EQ(Catch([&] { hf->AddLLogicalPage(0); }),
              (Caught{L_ERROR_PARAMETER, "NULL_ID not allowed", hf->GetObjId()}));
    EXPECT_EQ(Catch([&] { hf->InsertLLogicalPage(a, 0); }).message, "NULL_ID not allowed");
    // The identifier is well formed but not in the list, so it is the lookup of the position that
    // fails, before the valid page a is put anywhere.
    EXPECT_EQ(Catch([&] { hf->InsertLLogicalPage(Id(9999), a); }).message, "Id not Search");
    EXPECT_EQ(Catch([&] { hf->DeleteLLogicalPageId(Id(9999)); }).code, L_ERROR_OBJID);
    EXPECT_FALSE(Modified(id)) << "a refused change marks nothing";
    EXPECT_EQ(Walk(*hf).size(), 4u);

    hf->ChangeLLogicalPageOrder(b, c);
    EXPECT_EQ(Walk(*hf), (std::vector<_LS_OBJID>{c, b, a, a}));
    // One call removes one entry. The page stands in the list twice, so {c, b, a, a} becomes {c,
    // b, a}.
    hf->DeleteLLogicalPageId(a);
    EXPECT_EQ(Walk(*hf), (std::vector<_LS_OBJID>{c, b, a}));
}

TEST_F(HdrFooters, APageThatGoesAwayDropsOutWhenTheListIsWalkedOrCounted) {
    const _LS_OBJID p = Target(), q = Target();
    CVantuTypedPtr<CLDHdrFooter> hf(NewChild<CLDHdrFooter>(0u));
    hf->AddLLogicalPage(p);
    hf->AddLLogicalPage(q);
    // The page is deleted through the table, behind the list's back. The list still holds two
    // entries until something counts or walks it, and code reading PageList() directly must expect
    // such dead references.
    Table()->DeleteObject(VantuIdLocal(p));
    EXPECT_EQ(hf->PageList().GetCount(), 2u) << "nothing is told when it goes";
    uint32_t n = 0;
    // Counting does the clean-up: it drops the reference to p and returns 1, the same number it
    // writes to n.
    EXPECT_EQ(hf->GetNumberOfLLogicalPage(&n), 1u);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(Walk(*hf), (std::vector<_LS_OBJID>{q}));
    // Adding does not check that the page still exists, so the deleted p is accepted again. Using
    // it as the position of an insert does check, and the error then names p and not the header.
    hf->AddLLogicalPage(p);
    EXPECT_EQ(Catch([&] { hf->InsertLLogicalPage(p, q); }),
              (Caught{L_ERROR_PARAMETER, "Object was deleted", p}));
}

TEST_F(HdrFooters, WalkingAnEmptyListFromTheEndGivesNothing) {
    CVantuTypedPtr<CLDHdrFooter> hf(NewChild<CLDHdrFooter>(0u));
    // This cursor is made by the caller and has to be deleted by the caller. The null handle used
    // elsewhere stands for the cursor kept in the object.
    L_ITERATOR it = nullptr;
    hf->CreateLLogicalPageIterator(&it);
    ASSERT_NE(it, nullptr);
    hf->InitLLogicalPageIterator(it, 1);
    // Starting from 7 shows that a failed step writes 0 to the output. Both directions are tried
    // because a start at the end of an empty list has no entry on either side.
    _LS_OBJID id = 7;
    EXPECT_EQ(hf->NextLLogicalPageId(&id, it), 0u);
    EXPECT_EQ(id, 0u);
    id = 7;
    EXPECT_EQ(hf->PrevLLogicalPageId(&id, it), 0u);
    EXPECT_EQ(id, 0u);
    hf->DeleteLLogicalPageIterator(it);
    hf->CreateLLogicalPageIterator(nullptr); // makes nothing
    EXPECT_EQ(Catch([&] { hf->NextLLogicalPageId(&id, it); }).code, L_ERROR_PARAMETER)
        << "a deleted handle names no cursor";
    EXPECT_EQ(Catch([&] { hf->NextLLogicalPageId(nullptr, nullptr); }).code, L_ERROR_PARAMETER);
}

TEST_F(HdrFooters, WalkingAnObjectTheCallerDidNotOpenWarnsAndGoesOn) {
    const _LS_OBJID a = Target();
    CVantuTypedPtr<CLDHdrFooter> held(NewChild<CLDHdrFooter>(0u)); // the caller did not open it
    CLDHdrFooter& hf = *held;
    hf.AddLLogicalPage(a);
    // Earlier calls may have left an error behind. It is removed so that each code read below
    // belongs to the call just before it.
    L_DeleteLastError();
    uint32_t n = 0;
    hf.GetNumberOfLLogicalPage(&n);
    EXPECT_EQ(LastCode(), L_OK) << "counting does not warn";
    _LS_OBJID got = 0;
    hf.InitLLogicalPageIterator(nullptr, 0);
    // The warning is only recorded as the last error and not thrown, so the cursor is set all the
    // same and the next step still delivers the page.
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    EXPECT_EQ(hf.NextLLogicalPageId(&got, nullptr), 1u);
    EXPECT_EQ(got, a);
    L_DeleteLastError();
    // The returned number is a running count, 2 after this open and 1 after the close. One use was
    // there already, yet the walk warned: holding the object is not the same as opening it.
    ASSERT_EQ(hf.OpenHdrFooter(), 2);
    hf.InitLLogicalPageIterator(nullptr, 0);
    EXPECT_EQ(LastCode(), L_OK);
    EXPECT_EQ(hf.CloseHdrFooter(), 1);
}

TEST_F(HdrFooters, TheArticleIsForgottenOnceItIsGone) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(0u);
    const _LS_OBJID article = Target();
    CVantuTypedPtr<CLDHdrFooter> hf(id);
    hf->SetLArticleId(article);
    _LS_OBJID got = 0;
    hf->GetLArticleId(&got);
    EXPECT_EQ(got, article);
    // Setting the article marks the object. The mark is cleared here so that the later check
    // speaks only about the clean-up done while reading.
    Settle();
    Table()->DeleteObject(VantuIdLocal(article));
    // Reading finds that the article is gone, answers 0 and also clears the stored identifier. The
    // object is not marked for it, so this clean-up alone does not count as a change to be saved.
    hf->GetLArticleId(&got);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(hf->StoredArticleId(), 0u) << "cleared in memory";
    EXPECT_FALSE(Modified(id)) << "without a modified mark";
    // Null is a valid article and means none, unlike a null page, which the page list refuses.
    hf->SetLArticleId(0);
    EXPECT_EQ(Catch([&] { hf->GetLArticleId(nullptr); }).code, L_ERROR_PARAMETER);
}

TEST_F(HdrFooters, ShapesAreCopiedAndCountsBelowOneHoldNoRectangles) {
    CVantuTypedPtr<CLDHdrFooter> hf(NewChild<CLDHdrFooter>(0u));
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    hf->SetShape(_LS_SHAPE{{0, 0, 10, 10}, 2, rects});
    // Changing the caller's array after the call must not reach the stored shape, so the first
    // rectangle still reads 1 below.
    rects[0].left = 99; // the caller keeps its own
    _LS_SHAPE got{};
    hf->GetShape(&got);
    ASSERT_EQ(got.count, 2);
    ASSERT_NE(got.rects, nullptr);
    EXPECT_NE(got.rects, rects);
    EXPECT_EQ(got.rects[0].left, 1);
    EXPECT_EQ(got.rects[1].bottom, 8);
    // A count below one is kept as given, even -3, and comes back with a null pointer. Callers
    // therefore have to test for a count above zero before they use the rectangles.
    for (int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        hf->SetShape(_LS_SHAPE{{1, 1, 2, 2}, count, nullptr});
        hf->GetShape(&got);
        EXPECT_EQ(got.count, count);
        EXPECT_EQ(got.rects, nullptr);
    }
    EXPECT_EQ(Catch([&] {
                  hf->SetShape(_LS_SHAPE{{}, 3, nullptr});
              }).code,
              L_ERROR_PARAMETER)
        << "rectangles to copy from nowhere";
    // The loop ended with -3 stored. Still reading -3 shows that the refused count of 3 was turned
    // down before the old shape was touched.
    hf->GetShape(&got);
    EXPECT_EQ(got.count, -3) << "a refused shape changes nothing";
}

TEST_F(HdrFooters, EveryChangeIsRefusedInAReadOnlyStorage) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(0u);
    const _LS_OBJID a = Target();
    { CVantuTypedPtr<CLDHdrFooter>(id)->AddLLogicalPage(a); }
    // After reopening, the storage may sit in another slot, so identifiers from before are no
    // longer used as they are. Only their local part is kept, and Id joins it to the present slot.
    Reopen(1);
    CVantuTypedPtr<CLDHdrFooter> hf(Id(VantuIdLocal(id)));
    const _LS_OBJID page = Id(VantuIdLocal(a));
    // The page passed in is really in the list, added before the reopening. Deleting or reordering
    // it would otherwise be valid, so the refusal can only come from the read-only storage.
    const std::vector<std::function<void()>> changes = {
        [&] { hf->AddLLogicalPage(page); },      [&] { hf->InsertLLogicalPage(0, page); },
        [&] { hf->DeleteLLogicalPageId(page); }, [&] { hf->ChangeLLogicalPageOrder(page, page); },
        [&] { hf->SetLArticleId(page); },        [&] { hf->SetWhereVisible(1); },
        [&] { hf->SetShape(_LS_SHAPE{}); },
    };
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        const Caught c = Catch(changes[i]);
        EXPECT_EQ(c.code, L_ERROR_READONLY);
        EXPECT_EQ(c.message, "Can't Modify object");
    }
    // Reading still works, and the one page is still there after the seven refused changes.
    uint32_t n = 0;
    EXPECT_EQ(hf->GetNumberOfLLogicalPage(&n), 1u);
}

TEST_F(HdrFooters, SaveParksTheObjectAndDeleteTakesItOut) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(1u);
    CVantuTypedPtr<CLDHdrFooter>(id)->Save();
    _LS_OBJID parked = 0;
    // Saving moved the object from the document's list to the scratch area, and this call hands
    // back its identifier.
    EXPECT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, id);
    EXPECT_TRUE(Table()->Exists(VantuIdLocal(id))) << "it stays in the file";
    // Out of the document's list, the parked one is no longer the document's to delete.
    EXPECT_EQ(Catch([&] { CVantuTypedPtr<CLDHdrFooter>(id)->DeleteHdrFooter(); }).message, "Id not Search");
    EXPECT_TRUE(Table()->Exists(VantuIdLocal(id)));
    // A fresh object that was never saved is still in the document's list, so here the same delete
    // succeeds and removes it from the table.
    const _LS_OBJID listed = NewChild<CLDHdrFooter>(0u);
    CVantuTypedPtr<CLDHdrFooter> hf(listed);
    hf->DeleteHdrFooter();
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(listed)));
}

// ---- the record ---------------------------------------------------------------------------------

TEST_F(HdrFooters, TheRecordIsTheSameInEveryVersion) {
    const _LS_OBJID id = NewChild<CLDHdrFooter>(1u);
    const _LS_OBJID a = Target(), b = Target();
    CVantuTypedPtr<CLDHdrFooter> hf(id);
    hf->AddLLogicalPage(a);
    hf->AddLLogicalPage(b);
    // The article is built with a slot of its own to show that the record holds the whole 64-bit
    // identifier and does not swap in the storage's slot.
    const _LS_OBJID article = VantuMakeId(7, 3, 0x1234);
    hf->SetLArticleId(article);
    hf->SetWhereVisible(5);
    tagRECT rects[1] = {{10, 20, 30, 40}};
    hf->SetShape(_LS_SHAPE{{-1, -2, 300, 400}, 1, rects});

    Bytes expected;
    Le32(expected, 1);
    // The last argument is the number of spare entries. A new list has two, and the two pages use
    // up both, which leaves 0.
    IdList(expected, {a, b}, 0);
    Le64(expected, article); // as held, with its own slot
    Le32(expected, 5);
    // The shape is nine 32-bit values: four for the bound, one for the count, then four for the
    // single rectangle.
    for (int32_t v : {-1, -2, 300, 400, 1, 10, 20, 30, 40}) Le32(expected, static_cast<uint32_t>(v));
    for (uint32_t version : AllVersions()) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(*hf, version), expected);
        // Stored gives the part that belongs to the type, which is compared byte by byte. The cuts
        // need the whole record, with its base part in front.
        EveryCutFails<CLDHdrFooter>(OBJTYP_DHDRFOOTER, Whole(*hf, version), version);
    }
    // A rectangle count that the record cannot hold fails before anything is allocated.
    Bytes huge = Whole(*hf, L_VANTU_VERSION);
    // The record ends with one rectangle of 16 bytes, and the 4-byte count stands right before it.
    const size_t countAt = huge.size() - 16 - 4;
    // Only the top byte changes, so the count goes from 1 to 0x7F000001, or 2130706433. It stays
    // positive and so is not taken for one of the counts below one that hold no rectangles.
    huge[countAt + 3] = 0x7F;
    EXPECT_LT(Load<CLDHdrFooter>(OBJTYP_DHDRFOOTER, huge, L_VANTU_VERSION).code, 0);
    // A record of another type is refused by the base part.
    EXPECT_EQ(Load<CLDHdrFooter>(OBJTYP_DGROUPATTR, Whole(*hf, L_VANTU_VERSION), L_VANTU_VERSION).code,
              L_ERROR_OBJTYPE);
}

TEST_F(HdrFooters, ARecordOfEveryVersionComesBackFromItsFileInAnotherSlot) {
    for (uint32_t version : {0x2005u, 0x1003u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        // The fixture's value is reset together with the library, so nothing is carried over the
        // restart into the next pass.
        blocker = 0;
        // The version goes into the name as a decimal number, for example v8197.qzt for 0x2005, so
        // the passes do not share a file.
        NewStorage(version, "v" + std::to_string(version) + ".qzt");
        const _LS_OBJID id = NewChild<CLDHdrFooter>(0u);
        const _LS_OBJID a = Target(), b = Target();
        {
            CVantuTypedPtr<CLDHdrFooter> hf(id);
            hf->AddLLogicalPage(a);
            hf->AddLLogicalPage(b);
            // Turns {a, b} into {b, a}. The stored order then differs from the order of creation,
            // and the reload has to keep it.
            hf->ChangeLLogicalPageOrder(a, b);
            hf->SetLArticleId(a);
            hf->SetWhereVisible(7);
            tagRECT r[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
            hf->SetShape(_LS_SHAPE{{9, 9, 99, 99}, 2, r});
        }
        Reopen(0, true);
        // The checks below prove something about slots only if the slot really changed, so the
        // test stops here when it did not.
        ASSERT_NE(VantuIdSlot(storage), VantuIdSlot(id));
        CVantuTypedPtr<CLDHdrFooter> hf(Id(VantuIdLocal(id)));
        EXPECT_EQ(Walk(*hf), (std::vector<_LS_OBJID>{Id(VantuIdLocal(b)), Id(VantuIdLocal(a))}))
            << "handed out with the new slot";
        _LS_OBJID article = 0;
        hf->GetLArticleId(&article);
        EXPECT_EQ(article, Id(VantuIdLocal(a)));
        uint32_t type = 9, where = 0;
        hf->GetType(&type);
        hf->GetWhereVisible(&where);
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(where, 7u);
        _LS_SHAPE shape{};
        hf->GetShape(&shape);
        EXPECT_EQ(shape.bound.right, 99);
        ASSERT_EQ(shape.count, 2);
        EXPECT_EQ(shape.rects[1].left, 5);
        uint32_t fileVersion = 0;
        // Loading and reading the old file must not raise its version.
        ASSERT_EQ(L_SGetVersion(storage, &fileVersion), L_OK);
        EXPECT_EQ(fileVersion, version);
    }
}

// ---- group attributes ---------------------------------------------------------------------------

using GroupAttrs = HdrFooters;

TEST_F(GroupAttrs, ValuesAreStoredAsGivenAndDumpedByName) {
    const _LS_OBJID id = NewChild<CLDGroupAttr>();
    CVantuTypedPtr<CLDGroupAttr> g(id);
    uint32_t type = 9;
    int32_t level = 9;
    g->GetType(&type);
    g->GetLevel(&level);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(level, 0);
    const std::string local = std::to_string(VantuIdLocal(id));
    EXPECT_EQ(DumpOf(*g), "********** CLDGroupAttr **********\nLocalId: " + local +
                              "\nGroup Type: L_GT_UNKNOWN\nLevel: 0\n");
    // Neither value is checked for its range. The level is signed and keeps -1, and a type without
    // a name is kept and shows up only in the dump.
    g->SetLevel(-1);
    g->SetType(25);
    g->GetType(&type);
    g->GetLevel(&level);
    EXPECT_EQ(type, 25u);
    EXPECT_EQ(level, -1);
    EXPECT_EQ(DumpOf(*g), "********** CLDGroupAttr **********\nLocalId: " + local +
                              "\nGroup Type: Unknown Type\nLevel: -1\n");
    EXPECT_EQ(Catch([&] { g->GetLevel(nullptr); }).code, L_ERROR_PARAMETER);
}

TEST_F(GroupAttrs, TheRecordIsTheSameInEveryVersionAndSurvivesItsFile) {
    const _LS_OBJID id = NewChild<CLDGroupAttr>();
    {
        // The pointer lives in an inner block so that it is let go before the storage is reopened.
        CVantuTypedPtr<CLDGroupAttr> g(id);
        g->SetType(19);
        g->SetLevel(-42);
        Bytes expected;
        Le32(expected, 19);
        // The signed level is stored as its 32-bit pattern, so -42 is written as 0xFFFFFFD6.
        Le32(expected, static_cast<uint32_t>(-42));
        for (uint32_t version : AllVersions()) {
            SCOPED_TRACE(version);
            EXPECT_EQ(Stored(*g, version), expected);
            EveryCutFails<CLDGroupAttr>(OBJTYP_DGROUPATTR, Whole(*g, version), version);
        }
    }
    Reopen(1);
    CVantuTypedPtr<CLDGroupAttr> g(Id(VantuIdLocal(id)));
    uint32_t type = 0;
    int32_t level = 0;
    g->GetType(&type);
    g->GetLevel(&level);
    EXPECT_EQ(type, 19u);
    EXPECT_EQ(level, -42);
    EXPECT_EQ(Catch([&] { g->SetLevel(1); }).code, L_ERROR_READONLY);
    EXPECT_EQ(Catch([&] { g->SetType(1); }).code, L_ERROR_READONLY);
}

// ---- collections --------------------------------------------------------------------------------

using Collections = HdrFooters;

// Uses a cursor of its own and deletes it again, so collecting the members does not move the
// collection's built-in cursor.
std::vector<_LS_OBJID> Members(CLDCollection& c) {
    std::vector<_LS_OBJID> ids;
    L_ITERATOR it = nullptr;
    c.CreateLCollectionlikeIterator(&it);
    c.InitLCollectionlikeIterator(it, 0);
    _LS_OBJID id = 0;
    while (c.NextLCollectionlikeId(&id, it)) ids.push_back(id);
    c.DeleteLCollectionlikeIterator(it);
    return ids;
}

TEST_F(Collections, MembersAreReferencesInTheOrderGiven) {
    const _LS_OBJID id = NewChild<CLDCollection>();
    const _LS_OBJID a = Target(), b = Target(), c = Target();
    CVantuTypedPtr<CLDCollection> coll(id);
    coll->AddLCollectionlike(a);
    coll->AddLCollectionlike(a);
    uint32_t n = 0;
    EXPECT_EQ(coll->GetNumberOfLCollectionlike(&n), 2u) << "the same member twice";
    coll->InsertLCollectionlike(0, b);
    coll->InsertLCollectionlike(b, c);
    EXPECT_EQ(Members(*coll), (std::vector<_LS_OBJID>{b, c, a, a}));
    // The error carries the identifier that was not found, here the position to insert after and
    // not the new member.
    EXPECT_EQ(Catch([&] { coll->InsertLCollectionlike(Id(4242), c); }),
              (Caught{L_ERROR_OBJID, "Id not Search", Id(4242)}));
    EXPECT_EQ(Members(*coll).size(), 4u) << "a refused insert adds nothing";
    // The two entries change places and the rest stay put. b trades with the first a, so {b, c, a,
    // a} becomes {a, c, b, a}; moving b behind a would have given {c, a, b, a}.
    coll->ChangeLCollectionlikeOrder(b, a);
    EXPECT_EQ(Members(*coll), (std::vector<_LS_OBJID>{a, c, b, a}));
    coll->InitLCollectionlikeIterator(nullptr, 1);
    _LS_OBJID last = 0;
    EXPECT_EQ(coll->PrevLCollectionlikeId(&last, nullptr), 1u);
    EXPECT_EQ(last, a);

    // Deleting the collection deletes none of its members.
    coll->DeleteDCollection();
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(id)));
    EXPECT_TRUE(Table()->Exists(VantuIdLocal(a)));
}

// Unlike the page list of a header, a collection accepts null. In memory the entries become {0},
// {0, a} and {0, 0, a}, which makes the count of 3, but only a is left after the reload.
TEST_F(Collections, ANullMemberIsTakenButNotKept) {
    const _LS_OBJID id = NewChild<CLDCollection>();
    const _LS_OBJID a = Target();
    {
        CVantuTypedPtr<CLDCollection> coll(id);
        coll->SetType(3);
        coll->AddLCollectionlike(0);
        coll->AddLCollectionlike(a);
        coll->InsertLCollectionlike(0, 0);
        EXPECT_EQ(coll->MemberList().GetCount(), 3u);
    }
    Reopen();
    CVantuTypedPtr<CLDCollection> coll(Id(VantuIdLocal(id)));
    EXPECT_EQ(Members(*coll), (std::vector<_LS_OBJID>{Id(VantuIdLocal(a))}));
    uint32_t type = 0;
    coll->GetType(&type);
    EXPECT_EQ(type, 3u);
    EXPECT_NE(DumpOf(*coll).find("Collection Type: Unknown Type\nLGroupLike List: "), std::string::npos);
}

TEST_F(Collections, TheRecordIsTheSameInEveryVersion) {
    const _LS_OBJID id = NewChild<CLDCollection>();
    const _LS_OBJID a = Target(), b = Target(), c = Target();
    CVantuTypedPtr<CLDCollection> coll(id);
    const std::string dump = DumpOf(*coll);
    EXPECT_EQ(dump.rfind("********** CLDCollection **********\nLocalId: " + std::to_string(VantuIdLocal(id)) +
                             "\nCollection Type: L_CT_UNKNOWN\nLGroupLike List: ",
                         0),
              0u)
        << dump;
    coll->AddLCollectionlike(a);
    coll->AddLCollectionlike(b);
    coll->AddLCollectionlike(c); // the third takes the list past its spare entries
    Bytes expected;
    Le32(expected, 0);
    // A new list has two spare entries. Here the third member made it grow, and the list is stored
    // with three members and two spares, five entries in all.
    IdList(expected, {a, b, c}, 2);
    for (uint32_t version : AllVersions()) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(*coll, version), expected);
        EveryCutFails<CLDCollection>(OBJTYP_DCOLLECTION, Whole(*coll, version), version);
    }
    Bytes huge = Whole(*coll, L_VANTU_VERSION);
    // Five entries of 8 bytes end the record, spares included, and their 4-byte count stands just
    // before them.
    const size_t countAt = huge.size() - 5 * 8 - 4;
    // The count goes from 5 to 0x40000005. Times 8 this is 0x200000028, whose low 32 bits are 40,
    // exactly the bytes that are left. A size worked out in 32 bits would therefore accept it, so
    // the check has to use a wider product or a division.
    huge[countAt + 3] = 0x40;
    EXPECT_LT(Load<CLDCollection>(OBJTYP_DCOLLECTION, huge, L_VANTU_VERSION).code, 0);
}

TEST_F(Collections, GroupAttributesAndCollectionsComeBackFromFilesOfEveryVersion) {
    for (uint32_t version : {0x2005u, 0x1003u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        blocker = 0;
        NewStorage(version, "g" + std::to_string(version) + ".qzt");
        const _LS_OBJID group = NewChild<CLDGroupAttr>();
        const _LS_OBJID coll = NewChild<CLDCollection>();
        const _LS_OBJID a = Target(), b = Target();
        {
            CVantuTypedPtr<CLDGroupAttr> g(group);
            g->SetType(7);
            g->SetLevel(-3);
            CVantuTypedPtr<CLDCollection> c(coll);
            c->SetType(1);
            c->AddLCollectionlike(a);
            // A member can be any object, here the group attribute object tested alongside. With b
            // inserted at the front, the order to expect after the reload is {b, a, group}.
            c->AddLCollectionlike(group);
            c->InsertLCollectionlike(0, b);
        }
        Reopen(0, true);
        CVantuTypedPtr<CLDGroupAttr> g(Id(VantuIdLocal(group)));
        uint32_t type = 0;
        int32_t level = 0;
        g->GetType(&type);
        g->GetLevel(&level);
        EXPECT_EQ(type, 7u);
        EXPECT_EQ(level, -3);
        CVantuTypedPtr<CLDCollection> c(Id(VantuIdLocal(coll)));
        c->GetType(&type);
        EXPECT_EQ(type, 1u);
        EXPECT_EQ(Members(*c), (std::vector<_LS_OBJID>{Id(VantuIdLocal(b)), Id(VantuIdLocal(a)),
                                                       Id(VantuIdLocal(group))}));
    }
}

} // namespace
