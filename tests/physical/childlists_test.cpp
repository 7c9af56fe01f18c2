// The physical page's five child lists and a frame's nested frames: adding and inserting, walking,
// reordering and counting, deleting all zones, and cut and paste through the parked identifier,
// which may never make an object its own ancestor.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "physical/LPFrame.h"
#include "physical/LPZone.h"

namespace {

using namespace ptest;

// The exported functions of one of the page's lists.
struct ListApi {
    const char* name;
    L_OBJTYPE type;
    _LS_OBJID (*add)(_LS_OBJID);
    RECERR (*create)(_LS_OBJID, L_ITERATOR*);
    RECERR (*remove)(_LS_OBJID, L_ITERATOR);
    RECERR (*init)(_LS_OBJID, L_ITERATOR, int32_t);
    RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*prev)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*count)(_LS_OBJID, int32_t*);
    RECERR (*deleteChild)(_LS_OBJID);
};

const ListApi kLists[] = {
    {"zones", OBJTYP_PZONE, L_PPGAddPZone, L_PPGCreatePZoneIterator, L_PPGDeletePZoneIterator,
     L_PPGInitPZoneIterator, L_PPGNextPZoneId, L_PPGPrevPZoneId, L_PPGGetNumberOfPZone, L_PZDeletePZone},
    {"images", OBJTYP_PIMAGE, L_PPGAddPImage, L_PPGCreatePImageIterator, L_PPGDeletePImageIterator,
     L_PPGInitPImageIterator, L_PPGNextPImageId, L_PPGPrevPImageId, L_PPGGetNumberOfPImage, L_PIDeleteImage},
    {"rule lines", OBJTYP_PRULELINE, L_PPGAddPRuleLine, L_PPGCreatePRuleLineIterator,
     L_PPGDeletePRuleLineIterator, L_PPGInitPRuleLineIterator, L_PPGNextPRuleLineId, L_PPGPrevPRuleLineId,
     L_PPGGetNumberOfPRuleLine, L_PRLDeletePRuleLine},
    {"fonts", OBJTYP_PFONT, L_PPGAddPFont, L_PPGCreatePFontIterator, L_PPGDeletePFontIterator,
     L_PPGInitPFontIterator, L_PPGNextPFontId, L_PPGPrevPFontId, L_PPGGetNumberOfPFont, L_PFDeletePFont},
    {"frames", OBJTYP_PFRAME, L_PPGAddPFrame, L_PPGCreatePFrameIterator, L_PPGDeletePFrameIterator,
     L_PPGInitPFrameIterator, L_PPGNextPFrameId, L_PPGPrevPFrameId, L_PPGGetNumberOfPFrame,
     L_PFRDeletePFrame},
};
const ListApi& kZones = kLists[0];
const ListApi& kRuleLines = kLists[2];
const ListApi& kFrames = kLists[4];

// The two lists with insert, insert-this and exchange.
struct OrderedApi {
    const ListApi& list;
    _LS_OBJID (*insert)(_LS_OBJID, _LS_OBJID);
    RECERR (*insertThis)(_LS_OBJID, _LS_OBJID);
    RECERR (*change)(_LS_OBJID, _LS_OBJID, _LS_OBJID);
};
const OrderedApi kOrdered[] = {
    {kZones, L_PPGInsertPZone, L_PPGInsertThisPZone, L_PPGChangePZoneOrder},
    {kFrames, L_PPGInsertPFrame, L_PPGInsertThisPFrame, L_PPGChangePFrameOrder},
};

// A frame's own list of nested frames, in the same shape (its count takes a u32).
const ListApi kNested = {"nested frames",
                         OBJTYP_PFRAME,
                         L_PFRAddPFrame,
                         L_PFRCreatePFrameIterator,
                         L_PFRDeletePFrameIterator,
                         L_PFRInitPFrameIterator,
                         L_PFRNextPFrameId,
                         L_PFRPrevPFrameId,
                         nullptr,
                         L_PFRDeletePFrame};

class ChildLists : public PhysPageTest {
protected:
    // The children of a list, walked with `it` (null: the list's own cursor) from the front or back.
    std::vector<_LS_OBJID> Walk(const ListApi& l, _LS_OBJID holder, L_ITERATOR it = nullptr,
                                bool back = false) {
        std::vector<_LS_OBJID> ids;
        EXPECT_EQ(l.init(holder, it, back ? 1 : 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID id = 7;
            EXPECT_EQ((back ? l.prev : l.next)(holder, &id, it), L_OK);
            if (id == 0) break;
            ids.push_back(id);
        }
        return ids;
    }
    int32_t Count(const ListApi& l, _LS_OBJID page) {
        int32_t n = -1;
        EXPECT_EQ(l.count(page, &n), L_OK);
        return n;
    }
    _LS_OBJID Parked(_LS_OBJID any) {
        _LS_OBJID parked = 99;
        EXPECT_EQ(L_GetFromScratch(any, &parked), L_OK);
        return parked;
    }
    // Gives back the lock that a new child comes with.
    _LS_OBJID Loose(_LS_OBJID id) {
        if (id) TableOf(id)->Unlock(VantuIdLocal(id));
        return id;
    }
    uint32_t ParentOf(_LS_OBJID id) { return EntryOf(id, VantuIdLocal(id))->object->GetParentId(); }
    bool Exists(_LS_OBJID id) { return TableOf(id)->Exists(VantuIdLocal(id)); }
    bool Modified(_LS_OBJID id) {
        return (TableOf(id)->GetStatus(VantuIdLocal(id)) & CVantuObjList::kModified) != 0;
    }
    // Writes the file so that nothing is marked modified any more.
    void Settle(_LS_OBJID id) {
        ASSERT_EQ(L_SaveVantuSession(id), L_OK);
        ASSERT_FALSE(Modified(id));
    }
    // Parks an object the exported functions cannot park (a zone, the page): out of its list, then
    // parked, as a family's save function does.
    void Park(_LS_OBJID id) {
        CVantuObject* object = EntryOf(id, VantuIdLocal(id))->object;
        object->Detach();
        TableOf(id)->PutToScratch(VantuIdLocal(id));
    }
};

// ---- adding, walking, counting ---------------------------------------------------------------------

TEST_F(ChildLists, EveryListAppendsWalksBothWaysAndCounts) {
    _LS_OBJID page = NewPage();
    for (const ListApi& l : kLists) {
        SCOPED_TRACE(l.name);
        // An empty list: both ends give the null identifier at once.
        EXPECT_TRUE(Walk(l, page).empty());
        EXPECT_TRUE(Walk(l, page, nullptr, true).empty());
        EXPECT_EQ(Count(l, page), 0);
        std::vector<_LS_OBJID> made;
        for (int i = 0; i < 3; ++i) made.push_back(l.add(page));
        for (_LS_OBJID id : made) {
            ASSERT_NE(id, 0u);
            EXPECT_EQ(L_GetObjType(id), l.type);
            EXPECT_EQ(ParentOf(id), VantuIdLocal(page));
            EXPECT_EQ(TableOf(id)->GetLockCount(VantuIdLocal(id)), 1) << "a new child stays open";
        }
        // The list's own cursor stands at the end until an init call moves it.
        _LS_OBJID id = 5;
        EXPECT_EQ(l.next(page, &id, nullptr), L_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(Walk(l, page), made);
        EXPECT_EQ(Walk(l, page, nullptr, true), std::vector<_LS_OBJID>(made.rbegin(), made.rend()));
        L_ITERATOR it = nullptr;
        ASSERT_EQ(l.create(page, &it), L_OK);
        ASSERT_NE(it, nullptr);
        // A created cursor that was never set stands at the end too.
        EXPECT_EQ(l.next(page, &id, it), L_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(Walk(l, page, it), made);
        // Stepping back from the first child ends the walk.
        EXPECT_EQ(l.init(page, it, 0), L_OK);
        EXPECT_EQ(l.prev(page, &id, it), L_OK);
        EXPECT_EQ(id, made[0]);
        EXPECT_EQ(l.prev(page, &id, it), L_OK);
        EXPECT_EQ(id, 0u);
        EXPECT_EQ(l.remove(page, it), L_OK);
        EXPECT_EQ(Count(l, page), 3);
        for (_LS_OBJID child : made) EXPECT_EQ(TableOf(child)->Unlock(VantuIdLocal(child)), 0);
    }
    // Each kind went into its own list only.
    for (const ListApi& l : kLists) EXPECT_EQ(Count(l, page), 3) << l.name;
    ClosePage(page);
}

TEST_F(ChildLists, ChildrenDeletedThroughTheirFamilyOrBehindTheListsBackAreNeitherWalkedNorCounted) {
    _LS_OBJID page = NewPage();
    for (const ListApi& l : kLists) {
        SCOPED_TRACE(l.name);
        const _LS_OBJID a = Loose(l.add(page)), b = Loose(l.add(page)), c = Loose(l.add(page));
        EXPECT_EQ(l.deleteChild(b), L_OK);
        EXPECT_FALSE(Exists(b));
        EXPECT_EQ(Walk(l, page), (std::vector<_LS_OBJID>{a, c}));
        // Gone without the list being told: dropped by the next walk, without marking the page.
        Settle(page);
        TableOf(c)->DeleteObject(VantuIdLocal(c));
        EXPECT_EQ(Count(l, page), 1);
        EXPECT_EQ(Walk(l, page), (std::vector<_LS_OBJID>{a}));
        EXPECT_FALSE(Modified(page));
    }
    ClosePage(page);
}

TEST_F(ChildLists, InsertPutsTheNewChildAfterItsSiblingOrFirst) {
    for (const OrderedApi& o : kOrdered) {
        SCOPED_TRACE(o.list.name);
        _LS_OBJID page = NewPage();
        const _LS_OBJID a = Loose(o.list.add(page)), b = Loose(o.list.add(page));
        const _LS_OBJID first = Loose(o.insert(page, 0));
        const _LS_OBJID last = Loose(o.insert(page, b));
        // Only the local-id part of the sibling counts.
        const _LS_OBJID middle = Loose(o.insert(page, VantuMakeId(0, 0, VantuIdLocal(a))));
        for (_LS_OBJID id : {first, last, middle}) {
            ASSERT_NE(id, 0u);
            EXPECT_EQ(L_GetObjType(id), o.list.type);
            EXPECT_EQ(ParentOf(id), VantuIdLocal(page));
        }
        EXPECT_EQ(Walk(o.list, page), (std::vector<_LS_OBJID>{first, a, middle, b, last}));
        ClosePage(page);
    }
}

TEST_F(ChildLists, ARefusedInsertLeavesNoChildBehind) {
    for (const OrderedApi& o : kOrdered) {
        SCOPED_TRACE(o.list.name);
        _LS_OBJID page = NewPage();
        Loose(o.list.add(page));
        const _LS_OBJID b = Loose(o.list.add(page));
        // Gone without its list being told.
        TableOf(b)->DeleteObject(VantuIdLocal(b));
        const _LS_OBJID stranger = Loose(L_PPGAddPRuleLine(page));
        struct Case {
            _LS_OBJID after;
            Failure expected;
            uint32_t entriesAfter;
        } cases[] = {
            {stranger, {L_ERROR_OBJID, "Id not Search"}, 2},
            {VantuMakeId(1, 0, 4000), {L_ERROR_OBJID, "Id not Search"}, 2},
            // A sibling whose object is gone: its entry goes, the insert does not happen.
            {b, {L_ERROR_PARAMETER, "Object was deleted"}, 1},
        };
        for (const Case& c : cases) {
            const uint32_t next = TableOf(page)->GetMaxId() + 1;
            EXPECT_EQ(o.insert(page, c.after), 0u);
            EXPECT_EQ(LastError(), c.expected);
            EXPECT_FALSE(TableOf(page)->Exists(next)) << "the child made for the insert is gone again";
            PagePtr p(page);
            CLLocalIdList& list = o.list.type == OBJTYP_PZONE ? p->ZoneList() : p->FrameList();
            EXPECT_EQ(list.GetCount(), c.entriesAfter);
        }
        ClosePage(page);
    }
}

TEST_F(ChildLists, ExchangeSwapsTwoChildrenAndRefusesStrangers) {
    for (const OrderedApi& o : kOrdered) {
        SCOPED_TRACE(o.list.name);
        _LS_OBJID page = NewPage();
        const _LS_OBJID a = Loose(o.list.add(page)), b = Loose(o.list.add(page)), c = Loose(o.list.add(page));
        EXPECT_EQ(o.change(page, a, VantuMakeId(0, 0, VantuIdLocal(c))), L_OK);
        EXPECT_EQ(Walk(o.list, page), (std::vector<_LS_OBJID>{c, b, a}));
        // The same child twice changes nothing, but marks the page.
        Settle(page);
        EXPECT_EQ(o.change(page, b, b), L_OK);
        EXPECT_TRUE(Modified(page));
        EXPECT_EQ(Walk(o.list, page), (std::vector<_LS_OBJID>{c, b, a}));
        const _LS_OBJID stranger = Loose(L_PPGAddPFont(page));
        EXPECT_EQ(o.change(page, a, stranger), L_ERROR_OBJID);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
        TableOf(b)->DeleteObject(VantuIdLocal(b));
        EXPECT_EQ(o.change(page, b, a), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Object was deleted"}));
        EXPECT_EQ(Walk(o.list, page), (std::vector<_LS_OBJID>{c, a}));
        ClosePage(page);
    }
}

TEST_F(ChildLists, ANewChildNeedsAFreeIdentifier) {
    _LS_OBJID page = NewPage();
    TableOf(page)->SetMaxId(CVantuObjList::kIdLimit - 1);
    for (const ListApi& l : kLists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.add(page), 0u);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Too Big Id, there isn't free ObjId"}));
        EXPECT_EQ(Count(l, page), 0);
    }
    EXPECT_EQ(L_PPGInsertPFrame(page, 0), 0u);
    ClosePage(page);
}

// ---- iterators ----------------------------------------------------------------------------------------

TEST_F(ChildLists, IteratingAPageThatIsNotOpenedWarnsAndWorks) {
    _LS_OBJID page = NewPage();
    std::vector<_LS_OBJID> made;
    for (const ListApi& l : kLists) made.push_back(l.add(page));
    for (_LS_OBJID id : made) TableOf(id)->Unlock(VantuIdLocal(id));
    ASSERT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    for (size_t i = 0; i < std::size(kLists); ++i) {
        const ListApi& l = kLists[i];
        SCOPED_TRACE(l.name);
        // A create with nowhere to put the handle does nothing at all, not even warn.
        L_DeleteLastError();
        EXPECT_EQ(l.create(page, nullptr), L_OK);
        EXPECT_EQ(LastError().code, 0);
        L_ITERATOR it = nullptr;
        EXPECT_EQ(l.create(page, &it), L_OK);
        EXPECT_EQ(LastError(), (Failure{L_WARNING_NOTOPENED, "Object Not Opend"}));
        L_DeleteLastError();
        EXPECT_EQ(Walk(l, page, it), std::vector<_LS_OBJID>{made[i]});
        EXPECT_EQ(LastError().code, L_WARNING_NOTOPENED);
        L_DeleteLastError();
        EXPECT_EQ(l.remove(page, it), L_OK);
        EXPECT_EQ(LastError().code, L_WARNING_NOTOPENED);
        // Counting does not warn.
        L_DeleteLastError();
        EXPECT_EQ(Count(l, page), 1);
        EXPECT_EQ(LastError().code, 0);
    }
    // Opened by the caller: no warning.
    ASSERT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(Walk(kZones, page).size(), 1u);
    EXPECT_EQ(LastError().code, 0);
    ClosePage(page);
}

TEST_F(ChildLists, AHandleTheListDidNotHandOutIsRefused) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID zone = Loose(L_PPGAddPZone(page));
    L_ITERATOR zoneIt = nullptr, fontIt = nullptr;
    ASSERT_EQ(L_PPGCreatePZoneIterator(page, &zoneIt), L_OK);
    ASSERT_EQ(L_PPGCreatePFontIterator(page, &fontIt), L_OK);
    L_ITERATOR forged = reinterpret_cast<L_ITERATOR>(uintptr_t{0x12345});
    _LS_OBJID id = 0;
    for (L_ITERATOR wrong : {fontIt, forged}) {
        EXPECT_EQ(L_PPGInitPZoneIterator(page, wrong, 0), L_ERROR_PARAMETER);
        EXPECT_EQ(L_PPGNextPZoneId(page, &id, wrong), L_ERROR_PARAMETER);
        EXPECT_EQ(L_PPGPrevPZoneId(page, &id, wrong), L_ERROR_PARAMETER);
        EXPECT_EQ(L_PPGDeletePZoneIterator(page, wrong), L_ERROR_PARAMETER);
    }
    // Once deleted, a handle is unknown; the list's own cursor is untouched by all of this.
    EXPECT_EQ(L_PPGDeletePZoneIterator(page, zoneIt), L_OK);
    EXPECT_EQ(L_PPGNextPZoneId(page, &id, zoneIt), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGDeletePZoneIterator(page, zoneIt), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGDeletePZoneIterator(page, nullptr), L_OK);
    EXPECT_EQ(Walk(kZones, page), std::vector<_LS_OBJID>{zone});
    EXPECT_EQ(L_PPGNextPZoneId(page, nullptr, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGGetNumberOfPZone(page, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGDeletePFontIterator(page, fontIt), L_OK);
    ClosePage(page);
}

// ---- deleting all zones ---------------------------------------------------------------------------

TEST_F(ChildLists, DeleteAllZonesTakesTheZonesWithTheirAnchorsAndLeavesTheRest) {
    _LS_OBJID page = NewPage(Text(u"abcdef"));
    std::vector<_LS_OBJID> zones;
    for (int i = 0; i < 3; ++i) {
        zones.push_back(Loose(L_PPGAddPZone(page)));
        ASSERT_EQ(L_PZSetRange(zones.back(), _LS_COUNTRANGE{i, i + 2}), L_OK);
    }
    const _LS_OBJID table = Loose(L_PZAddPTable(zones[1]));
    ASSERT_NE(table, 0u);
    std::vector<_LS_OBJID> others;
    for (size_t i = 1; i < std::size(kLists); ++i) others.push_back(Loose(kLists[i].add(page)));
    size_t anchors = 0;
    {
        PagePtr p(page);
        anchors = p->GetOffsetList()->GetCount();
    }
    EXPECT_EQ(L_PPGDeleteAllPZone(page), L_OK);
    EXPECT_EQ(Count(kZones, page), 0);
    for (_LS_OBJID zone : zones) EXPECT_FALSE(Exists(zone));
    EXPECT_FALSE(Exists(table));
    {
        PagePtr p(page);
        EXPECT_EQ(p->GetOffsetList()->GetCount(), anchors - 6);
    }
    for (size_t i = 1; i < std::size(kLists); ++i) {
        EXPECT_EQ(Count(kLists[i], page), 1) << kLists[i].name;
        EXPECT_TRUE(Exists(others[i - 1]));
    }
    // Without zones it only marks the page.
    Settle(page);
    EXPECT_EQ(L_PPGDeleteAllPZone(page), L_OK);
    EXPECT_TRUE(Modified(page));
    // An object that an insert-this put into the zone list goes with the zones.
    ASSERT_EQ(L_PFRSave(others[3]), L_OK);
    ASSERT_EQ(L_PPGInsertThisPZone(page, 0), L_OK);
    EXPECT_EQ(L_PPGDeleteAllPZone(page), L_OK);
    EXPECT_FALSE(Exists(others[3]));
    EXPECT_EQ(Count(kFrames, page), 0);
    ClosePage(page);
}

TEST_F(ChildLists, DeleteAllZonesOnAReadOnlyFileDeletesNothing) {
    struct Case {
        bool anchored;
        int zones;
        const char* message;
    } cases[] = {
        {true, 2, "Can't Modify object"}, {false, 2, "Cant Modify object"}, {false, 0, "Cant Modify object"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zones);
        SCOPED_TRACE(c.anchored);
        _LS_OBJID page = NewPage(Text(u"abc"));
        for (int i = 0; i < c.zones; ++i) {
            _LS_OBJID zone = Loose(L_PPGAddPZone(page));
            if (c.anchored) { ASSERT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{0, 1}), L_OK); }
        }
        ClosePage(page);
        _LS_OBJID header = OpenFile("p.qzt", 1);
        page = PageOf(header);
        EXPECT_EQ(L_PPGDeleteAllPZone(page), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, c.message}));
        EXPECT_EQ(Count(kZones, page), c.zones);
        CloseFile(header);
    }
}

// ---- read-only files -------------------------------------------------------------------------------------

TEST_F(ChildLists, AReadOnlyFileRefusesEveryChangeOfTheListsButCanBeWalked) {
    _LS_OBJID page = NewPage();
    std::vector<_LS_OBJID> made;
    for (const ListApi& l : kLists) made.push_back(l.add(page));
    for (_LS_OBJID id : made) TableOf(id)->Unlock(VantuIdLocal(id));
    ClosePage(page);
    _LS_OBJID header = OpenFile("p.qzt", 1);
    page = PageOf(header);
    const Failure refused{L_ERROR_READONLY, "Can't Modify object"};
    for (const ListApi& l : kLists) {
        SCOPED_TRACE(l.name);
        EXPECT_EQ(l.add(page), 0u);
        EXPECT_EQ(LastError(), refused);
        EXPECT_EQ(Walk(l, page).size(), 1u);
    }
    for (const OrderedApi& o : kOrdered) {
        SCOPED_TRACE(o.list.name);
        EXPECT_EQ(o.insert(page, 0), 0u);
        EXPECT_EQ(LastError(), refused);
        EXPECT_EQ(o.insertThis(page, 0), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), refused);
        const _LS_OBJID only = Walk(o.list, page)[0];
        EXPECT_EQ(o.change(page, only, only), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), refused);
    }
    CloseFile(header);
}

// ---- cut and paste
// -----------------------------------------------------------------------------------------

// The save function of each kind that has one, and the list the child comes from.
struct CutApi {
    const ListApi& list;
    RECERR (*save)(_LS_OBJID);
};
const CutApi kCuts[] = {
    {kLists[1], L_PISave}, {kLists[2], L_PRLSave}, {kLists[3], L_PFSave}, {kLists[4], L_PFRSave}};

TEST_F(ChildLists, EveryKindRoundTripsThroughTheParkedIdentifier) {
    _LS_OBJID page = NewPage();
    for (const CutApi& c : kCuts) {
        SCOPED_TRACE(c.list.name);
        const _LS_OBJID keep = Loose(c.list.add(page));
        const _LS_OBJID taken = Loose(c.list.add(page));
        const _LS_OBJID toZones = Loose(c.list.add(page));
        const _LS_OBJID toFrames = Loose(c.list.add(page));
        // Save parks: out of the list, still in the file under the page; L_GetFromScratch takes it.
        ASSERT_EQ(c.save(taken), L_OK);
        EXPECT_TRUE(Exists(taken));
        EXPECT_EQ(ParentOf(taken), VantuIdLocal(page));
        EXPECT_EQ(Parked(page), taken);
        EXPECT_EQ(Parked(page), 0u) << "taken once";
        // Or an insert-this of either list takes it, whatever its kind.
        ASSERT_EQ(c.save(toZones), L_OK);
        ASSERT_EQ(L_PPGInsertThisPZone(page, 0), L_OK) << LastError();
        ASSERT_EQ(c.save(toFrames), L_OK);
        ASSERT_EQ(L_PPGInsertThisPFrame(page, 0), L_OK) << LastError();
        EXPECT_EQ(Parked(page), 0u);
        const std::vector<_LS_OBJID> left = Walk(c.list, page);
        EXPECT_NE(std::find(left.begin(), left.end(), keep), left.end());
        EXPECT_EQ(std::find(left.begin(), left.end(), taken), left.end());
        EXPECT_EQ(Walk(kZones, page)[0], toZones);
        EXPECT_EQ(Walk(kFrames, page)[0], toFrames);
        for (_LS_OBJID id : {toZones, toFrames}) {
            EXPECT_EQ(ParentOf(id), VantuIdLocal(page));
            EXPECT_EQ(L_GetObjType(id), c.list.type);
            EXPECT_EQ(TableOf(id)->GetLockCount(VantuIdLocal(id)), 0) << "the insert gave back its lock";
        }
    }
    // A zone (which has no save function) parked by hand goes back behind a sibling.
    const _LS_OBJID z1 = Loose(L_PPGAddPZone(page)), z2 = Loose(L_PPGAddPZone(page));
    Park(z1);
    ASSERT_EQ(L_PPGInsertThisPZone(page, z2), L_OK);
    const std::vector<_LS_OBJID> zones = Walk(kZones, page);
    ASSERT_GE(zones.size(), 2u);
    EXPECT_EQ(std::vector<_LS_OBJID>(zones.end() - 2, zones.end()), (std::vector<_LS_OBJID>{z2, z1}));
    // A frame goes into another frame with its own nested frames.
    const _LS_OBJID a = Loose(L_PPGAddPFrame(page)), b = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID nested = Loose(L_PFRAddPFrame(a));
    ASSERT_EQ(L_PFRSave(a), L_OK);
    ASSERT_EQ(L_PFRInsertThisPFrame(b, 0), L_OK);
    EXPECT_EQ(Walk(kNested, b), std::vector<_LS_OBJID>{a});
    EXPECT_EQ(Walk(kNested, a), std::vector<_LS_OBJID>{nested});
    EXPECT_EQ(ParentOf(a), VantuIdLocal(b));
    ClosePage(page);
}

TEST_F(ChildLists, AChildPastedIntoAnotherKindsListCanStillBeCutAndDeleted) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID rule = Loose(L_PPGAddPRuleLine(page));
    for (_LS_OBJID id : {frame, rule}) {
        ASSERT_EQ(id == frame ? L_PFRSave(id) : L_PRLSave(id), L_OK) << LastError();
        ASSERT_EQ(L_PPGInsertThisPZone(page, 0), L_OK) << LastError();
        ASSERT_EQ(Walk(kZones, page)[0], id);
    }
    // Cut again from the zones and pasted into the frames, then deleted from there.
    ASSERT_EQ(L_PRLSave(rule), L_OK) << LastError();
    EXPECT_EQ(Walk(kZones, page), std::vector<_LS_OBJID>{frame});
    ASSERT_EQ(L_PPGInsertThisPFrame(page, 0), L_OK) << LastError();
    ASSERT_EQ(L_PRLDeletePRuleLine(rule), L_OK) << LastError();
    EXPECT_FALSE(Exists(rule));
    // Deleted from the zones through its own family.
    ASSERT_EQ(L_PFRDeletePFrame(frame), L_OK) << LastError();
    EXPECT_FALSE(Exists(frame));
    EXPECT_TRUE(Walk(kZones, page).empty());
    EXPECT_TRUE(Walk(kFrames, page).empty());
    ClosePage(page);
}

TEST_F(ChildLists, APastedChildIsStoredInItsNewListWithItsNewParent) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID outer = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID inner = Loose(L_PFRAddPFrame(outer));
    const _LS_OBJID rule = Loose(L_PPGAddPRuleLine(page));
    ASSERT_EQ(L_PFRSave(inner), L_OK);
    ASSERT_EQ(L_PPGInsertThisPFrame(page, outer), L_OK);
    ASSERT_EQ(L_PRLSave(rule), L_OK);
    ASSERT_EQ(L_PFRInsertThisPFrame(outer, 0), L_OK);
    ClosePage(page);

    _LS_OBJID header = OpenFile();
    page = PageOf(header);
    EXPECT_EQ(Walk(kFrames, page), (std::vector<_LS_OBJID>{outer, inner}));
    EXPECT_EQ(Walk(kNested, outer), std::vector<_LS_OBJID>{rule});
    EXPECT_EQ(Count(kRuleLines, page), 0);
    EXPECT_EQ(ParentOf(inner), VantuIdLocal(page));
    EXPECT_EQ(ParentOf(rule), VantuIdLocal(outer));
    EXPECT_EQ(L_GetObjType(rule), OBJTYP_PRULELINE);
    CloseFile(header);
}

TEST_F(ChildLists, InsertThisNeedsAParkedObjectOfTheSameFileThatExists) {
    _LS_OBJID page = NewPage();
    _LS_OBJID other = NewPage({}, L_VANTU_VERSION, "other.qzt");
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID elsewhere = Loose(L_PPGAddPFrame(other));
    // Nothing parked.
    for (const OrderedApi& o : kOrdered) {
        EXPECT_EQ(o.insertThis(page, 0), L_ERROR_OBJID);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
    }
    EXPECT_EQ(L_PFRInsertThisPFrame(frame, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
    // Parked in another file: this file has nothing parked; the other keeps its own.
    ASSERT_EQ(L_PFRSave(elsewhere), L_OK);
    EXPECT_EQ(L_PPGInsertThisPFrame(page, 0), L_ERROR_OBJID);
    EXPECT_EQ(Parked(page), 0u);
    EXPECT_EQ(Parked(other), elsewhere);
    // An object that no longer exists: the parked identifier is taken, nothing is listed.
    const _LS_OBJID gone = Loose(L_PPGAddPRuleLine(page));
    ASSERT_EQ(L_PRLSave(gone), L_OK);
    TableOf(gone)->DeleteObject(VantuIdLocal(gone));
    EXPECT_EQ(L_PPGInsertThisPZone(page, 0), L_FERROR_INTERNAL);
    EXPECT_EQ(Parked(page), 0u);
    {
        PagePtr p(page);
        EXPECT_EQ(p->ZoneList().GetCount(), 0u) << "no dead entry";
    }
    // A sibling that is not there: the parked object stays outside every list, the scratch empty.
    const _LS_OBJID cut = Loose(L_PPGAddPRuleLine(page));
    ASSERT_EQ(L_PRLSave(cut), L_OK);
    EXPECT_EQ(L_PPGInsertThisPFrame(page, cut), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    EXPECT_EQ(Parked(page), 0u);
    EXPECT_EQ(Walk(kFrames, page), std::vector<_LS_OBJID>{frame});
    EXPECT_EQ(Count(kRuleLines, page), 0);
    EXPECT_EQ(TableOf(cut)->GetLockCount(VantuIdLocal(cut)), 0) << "the insert gave back its lock";
    ClosePage(page);
    ClosePage(other);
}

TEST_F(ChildLists, InsertThisRefusesAnObjectOfAnotherPageOfTheSameStorage) {
    const _LS_OBJID storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    const _LS_OBJID virt = L_SAddNewVirtualPage(storage, dir.wfile("v.qzt").c_str());
    ASSERT_NE(virt, 0u) << LastError();
    const _LS_OBJID page = L_PGAddPhysicalPage(virt, 0, nullptr);
    ASSERT_NE(page, 0u);
    ASSERT_NE(VantuIdPage(page), 0);
    // An object of the storage's own file parked in the storage: same slot, another page.
    const _LS_OBJID doc = L_SAddNewLogicalDocument(storage);
    ASSERT_NE(doc, 0u);
    TableOf(storage)->PutToScratch(VantuIdLocal(doc));
    EXPECT_EQ(L_PPGInsertThisPFrame(page, 0), L_ERROR_OBJID);
    const char* message = nullptr;
    _LS_OBJID carried = 0;
    EXPECT_EQ(L_GetLastError(&message, &carried, nullptr, nullptr, nullptr), L_ERROR_OBJID);
    EXPECT_STREQ(message, "Bad Page id.");
    EXPECT_EQ(carried, VantuMakeId(VantuIdSlot(storage), 0, VantuIdLocal(doc)));
    EXPECT_EQ(Parked(page), 0u);
    EXPECT_EQ(Parked(storage), 0u);
    EXPECT_EQ(Count(kFrames, page), 0);
    L_CloseVantuStorage(storage);
}

// ---- no object becomes its own ancestor
// --------------------------------------------------------------------

TEST_F(ChildLists, InsertThisRefusesTheReceiverAndEveryObjectAboveIt) {
    _LS_OBJID page = NewPage();
    const uint32_t header = ParentOf(page);
    const _LS_OBJID f1 = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID f2 = Loose(L_PFRAddPFrame(f1));
    const _LS_OBJID f3 = Loose(L_PFRAddPFrame(f2));
    struct Case {
        const char* what;
        uint32_t parked;
        _LS_OBJID receiver; // a frame, or the page for both of its ordered lists
        _LS_OBJID home;     // where a parked frame goes back to
    } cases[] = {
        {"a frame into itself", VantuIdLocal(f1), f1, page},
        {"a frame into its child", VantuIdLocal(f1), f2, page},
        {"a frame into its grandchild", VantuIdLocal(f1), f3, page},
        {"a nested frame into its child", VantuIdLocal(f2), f3, f1},
        {"the page into itself", VantuIdLocal(page), page, 0},
        {"the page into a frame below it", VantuIdLocal(page), f3, 0},
        {"the page header into a frame below it", header, f2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<RECERR (*)(_LS_OBJID, _LS_OBJID)> calls =
            c.receiver == page
                ? std::vector<RECERR (*)(_LS_OBJID, _LS_OBJID)>{L_PPGInsertThisPZone, L_PPGInsertThisPFrame}
                : std::vector<RECERR (*)(_LS_OBJID, _LS_OBJID)>{L_PFRInsertThisPFrame};
        for (auto call : calls) {
            const _LS_OBJID parked = TableOf(page)->MakeObjId(c.parked);
            if (c.home != 0)
                ASSERT_EQ(L_PFRSave(parked), L_OK);
            else
                TableOf(page)->PutToScratch(c.parked);
            EXPECT_EQ(call(c.receiver, 0), L_ERROR_PARAMETER);
            EXPECT_EQ(LastError().code, L_ERROR_PARAMETER);
            EXPECT_EQ(Parked(page), 0u) << "the parked identifier is taken all the same";
            EXPECT_EQ(Count(kZones, page), 0);
            EXPECT_EQ(Walk(kNested, f3), std::vector<_LS_OBJID>{});
            // The refused frame is outside every list, its own tree as it was; it goes back home.
            if (c.home != 0) {
                TableOf(page)->PutToScratch(c.parked);
                ASSERT_EQ(c.home == page ? L_PPGInsertThisPFrame(page, 0) : L_PFRInsertThisPFrame(c.home, 0),
                          L_OK);
            }
            EXPECT_EQ(Walk(kFrames, page), std::vector<_LS_OBJID>{f1});
            EXPECT_EQ(Walk(kNested, f1), std::vector<_LS_OBJID>{f2});
            EXPECT_EQ(Walk(kNested, f2), std::vector<_LS_OBJID>{f3});
        }
    }
    ClosePage(page);
}

TEST_F(ChildLists, ADamagedListThatNamesItsOwnFrameFailsCleanly) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID f1 = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID f2 = Loose(L_PFRAddPFrame(f1));
    // As a damaged record could have it: the nested frame lists its parent again.
    static_cast<CLPFrame*>(EntryOf(f2, VantuIdLocal(f2))->object)->FrameList().Add(VantuIdLocal(f1));
    EXPECT_EQ(L_PFRDeletePFrame(f1), L_FERROR_INTERNAL);
    EXPECT_TRUE(Exists(f1));
    EXPECT_TRUE(Exists(f2));
    // The failed deletion leaves locks behind in the damaged tree; the file closes all the same.
    L_CloseVantuPage(page);
}

TEST_F(ChildLists, NoSequenceOfCallsMakesAnObjectItsOwnAncestor) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        const std::string name = "r" + std::to_string(round) + ".qzt";
        _LS_OBJID page = NewPage({}, L_VANTU_VERSION, name);
        CVantuObjList* table = TableOf(page);
        // The holders that can take frames: the page and every frame made so far.
        std::vector<_LS_OBJID> frames;
        auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
        auto holder = [&]() -> _LS_OBJID {
            return frames.empty() || pick(4) == 0 ? page : frames[pick(frames.size())];
        };
        auto live = [&](_LS_OBJID id) { return table->Exists(VantuIdLocal(id)); };
        int refused = 0, moved = 0;
        for (int step = 0; step < 300; ++step) {
            const _LS_OBJID h = holder();
            switch (pick(6)) {
            case 0:
            case 1:
                if (_LS_OBJID made = Loose(h == page ? L_PPGAddPFrame(page) : L_PFRAddPFrame(h)))
                    frames.push_back(made);
                break;
            case 2: {
                if (frames.empty()) break;
                const _LS_OBJID sibling = frames[pick(frames.size())];
                if (_LS_OBJID made =
                        Loose(h == page ? L_PPGInsertPFrame(page, sibling) : L_PFRInsertPFrame(h, sibling)))
                    frames.push_back(made);
                break;
            }
            case 3:
            case 4: {
                // Cut a frame and paste it below a random holder, which may lie inside it.
                if (frames.empty()) break;
                const _LS_OBJID cut = frames[pick(frames.size())];
                if (!live(cut)) break;
                ASSERT_EQ(L_PFRSave(cut), L_OK) << LastError();
                const _LS_OBJID into = holder();
                const RECERR rc =
                    into == page ? L_PPGInsertThisPFrame(page, 0) : L_PFRInsertThisPFrame(into, 0);
                if (rc == L_OK) {
                    ++moved;
                    break;
                }
                // Refused (its own tree, or a frame deleted meanwhile): back onto the page.
                EXPECT_TRUE(rc == L_ERROR_PARAMETER || rc == L_ERROR_OBJID) << rc;
                ++refused;
                table->GetFromScratch();
                table->PutToScratch(VantuIdLocal(cut));
                ASSERT_EQ(L_PPGInsertThisPFrame(page, 0), L_OK) << LastError();
                break;
            }
            default:
                if (frames.empty() || pick(3) != 0) break;
                if (const _LS_OBJID gone = frames[pick(frames.size())]; live(gone)) {
                    EXPECT_EQ(L_PFRDeletePFrame(gone), L_OK) << LastError();
                }
                break;
            }
            // No chain of parents comes back to where it started, and every live frame is listed
            // by its parent.
            for (_LS_OBJID f : frames) {
                if (!live(f)) continue;
                std::set<uint32_t> seen;
                for (uint32_t id = VantuIdLocal(f); id != 0;) {
                    ASSERT_TRUE(seen.insert(id).second) << "a loop of parents through " << id;
                    const CVantuObject* object = table->Resident(id);
                    if (!object) break;
                    id = object->GetParentId();
                }
                const uint32_t parent = ParentOf(f);
                CVantuObject* holderObject = table->Resident(parent);
                CLLocalIdList& list = parent == VantuIdLocal(page)
                                          ? static_cast<CLPPhysicalPage*>(holderObject)->FrameList()
                                          : static_cast<CLPFrame*>(holderObject)->FrameList();
                ASSERT_TRUE(list.Contains(VantuIdLocal(f)));
            }
        }
        EXPECT_GT(refused, 0);
        EXPECT_GT(moved, 0);
        // And the whole tree goes with its page.
        ASSERT_EQ(L_PPGDeleteLPhysicalPage(page), L_OK) << LastError();
        for (_LS_OBJID f : frames) EXPECT_FALSE(live(f));
        CloseFile(page);
    }
}

} // namespace
