// Child lists that a damaged file made to name the wrong objects: the list's own owner or one of
// its ancestors. Deleting through such a list must fail cleanly instead of deleting an object
// whose own deletion is still running (a use after free, or a recursion without end).
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "LogPageTest.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "VantuStream.h"
#include "physical/LPPhysicalPage.h"

namespace {

using namespace lptest;

class DamagedLists : public LogPageTest {
protected:
    CLPPhysicalPage& Physical() const { return *static_cast<CLPPhysicalPage*>(Object(VantuIdLocal(ppg))); }
    // Both pages are closed and the file closed; it opens again with both.
    // Whatever a deletion left (a page it refused, or the page it did not touch) closes, and
    // nothing stays locked behind it: the page file closes cleanly.
    void CloseAndReopen(bool logicalOpen, bool physicalOpen) {
        if (logicalOpen) { EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK) << LastMessage(); }
        if (physicalOpen) { EXPECT_EQ(L_PPGCloseLPhysicalPage(ppg), L_OK) << LastMessage(); }
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
        const _LS_OBJID again = L_OpenVantuPage(dir.wfile(path).c_str(), 1);
        ASSERT_NE(again, 0u) << LastMessage();
        EXPECT_EQ(L_CloseVantuPage(again), L_OK);
    }
};

TEST_F(DamagedLists, DeletingThroughAListThatNamesItsOwnerOrAnAncestorFailsCleanly) {
    struct Case {
        const char* what;
        std::function<CLLocalIdList&()> list;
        std::function<_LS_OBJID()> named;
        std::function<RECERR()> erase;
        bool refused; // the page stays (its own deletion was running), else it goes and the header stays
    };
    auto logical = [this]() -> CLLocalIdList& { return Logical().FontList(); };
    auto styles = [this]() -> CLLocalIdList& { return Logical().CharStyleList(); };
    auto zones = [this]() -> CLLocalIdList& { return Physical().ZoneList(); };
    auto frames = [this]() -> CLLocalIdList& { return Physical().FrameList(); };
    auto eraseLogical = [this] { return L_LPGDeleteLLogicalPage(lpg); };
    auto erasePhysical = [this] { return L_PPGDeleteLPhysicalPage(ppg); };
    const Case cases[] = {
        {"the logical page's font list names the logical page", logical, [this] { return lpg; }, eraseLogical,
         true},
        {"the logical page's style list names the page header", styles, [this] { return hdr; }, eraseLogical,
         false},
        {"the physical page's zone list names the physical page", zones, [this] { return ppg; },
         erasePhysical, true},
        {"the physical page's frame list names the page header", frames, [this] { return hdr; },
         erasePhysical, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPage(u"abc", "p" + std::to_string(n++) + ".qzt");
        c.list().Add(VantuIdLocal(c.named()));
        EXPECT_EQ(c.erase(), c.refused ? L_FERROR_INTERNAL : L_OK) << LastMessage();
        // The header stays; the page named by the deletion stays exactly when it was refused.
        EXPECT_EQ(L_GetObjType(hdr), OBJTYP_PAGEHDR);
        const bool deletedLogical = n <= 2;
        _LS_OBJID page = 0;
        EXPECT_EQ(deletedLogical ? L_PGGetLogicalPage(hdr, &page) : L_PGGetPhysicalPage(hdr, &page), L_OK);
        EXPECT_EQ(page, c.refused ? (deletedLogical ? lpg : ppg) : 0u);
        CloseAndReopen(!deletedLogical || c.refused, deletedLogical || c.refused);
    }
}

TEST_F(DamagedLists, DeletingAPageWhoseListNamesOneOfItsStoredListsDeletesThePage) {
    // The stored lists are the page's own, used through pointers while it is deleted: a list entry
    // naming one only goes.
    for (const bool words : {true, false}) {
        SCOPED_TRACE(words ? "word-info list" : "letter array");
        NewPage(u"abc", words ? "w.qzt" : "l.qzt");
        const uint32_t named = words ? Physical().GetWordInfoListId() : Physical().GetLetterArrayId();
        ASSERT_NE(named, 0u);
        Physical().ZoneList().Add(named);
        EXPECT_EQ(L_PPGDeleteLPhysicalPage(ppg), L_OK) << LastMessage();
        _LS_OBJID page = 1;
        EXPECT_EQ(L_PGGetPhysicalPage(hdr, &page), L_OK);
        EXPECT_EQ(page, 0u);
        EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK) << LastMessage();
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
        const _LS_OBJID again = L_OpenVantuPage(dir.wfile(path).c_str(), 1);
        ASSERT_NE(again, 0u) << LastMessage();
        EXPECT_EQ(L_PGGetPhysicalPage(again, &page), L_OK);
        EXPECT_EQ(page, 0u);
        EXPECT_EQ(L_CloseVantuPage(again), L_OK);
    }
}

TEST_F(DamagedLists, DeletingAllZonesOfAListThatNamesThePageOrItsHeaderDropsThoseEntries) {
    for (const int which : {0, 1, 2}) {
        SCOPED_TRACE(which);
        NewPage(u"abc", "z" + std::to_string(which) + ".qzt");
        const _LS_OBJID zone = L_PPGAddPZone(ppg);
        ASSERT_NE(zone, 0u);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        const uint32_t named[] = {VantuIdLocal(ppg), VantuIdLocal(hdr), Physical().GetLetterArrayId()};
        Physical().ZoneList().Add(named[which]);
        EXPECT_EQ(L_PPGDeleteAllPZone(ppg), L_OK) << LastMessage();
        int32_t zones = -1;
        EXPECT_EQ(L_PPGGetNumberOfPZone(ppg, &zones), L_OK);
        EXPECT_EQ(zones, 0);
        EXPECT_EQ(LetterCount(), 3);
        EXPECT_EQ(L_GetObjType(hdr), OBJTYP_PAGEHDR);
        CloseAndReopen(true, true);
    }
}

TEST_F(DamagedLists, ALogicalPageWhoseRunsIdNamesItsHeaderIsRefusedAndTheHeaderStays) {
    NewPage(u"abc");
    const uint32_t runs = Logical().GetTextRangesId();
    ASSERT_NE(runs, 0u);
    L_LPGCloseLLogicalPage(lpg);
    L_PPGCloseLPhysicalPage(ppg);
    ASSERT_EQ(L_CloseVantuPage(hdr), L_OK);

    // The runs' id in the stored logical page, found by the block walk, is made the header's.
    const std::u16string file = dir.wfile(path);
    const _LS_OBJID stream = L_OpenVantuStream(file.c_str());
    ASSERT_NE(stream, 0u);
    uint32_t start = 0, at = 0, type = 0, local = 0, parent = 0, found = 0;
    size_t length = 0;
    ASSERT_EQ(L_GetStreamHdr(stream, &start, nullptr, nullptr), L_OK);
    ASSERT_EQ(L_InitStreamIterator(stream), L_OK);
    uint64_t body = 0;
    for (at = start; L_NextObj(stream, &type, &length, &local, &parent, &found) == L_OK && found;
         at += 8 + length)
        if (type == OBJTYP_LLOGICALPAGE) body = uint64_t{at} + 16;
    ASSERT_EQ(L_CloseVantuStream(stream), L_OK);
    ASSERT_NE(body, 0u);
    // Before it: the two base lists and six child lists, all empty (a count of 2 and two spare
    // entries each: 4-byte ids, 8-byte object ids), the page size and the margin.
    const uint64_t field = body + 12 + 20 + 8 + 16 + 6 * 12;
    std::string bytes;
    {
        std::ifstream in(vtest::U8(file), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_LE(field + 4, bytes.size());
    uint32_t stored = 0;
    std::memcpy(&stored, bytes.data() + field, 4);
    ASSERT_EQ(stored, runs);
    const uint32_t headerId = 1;
    std::memcpy(bytes.data() + field, &headerId, 4);
    std::ofstream(vtest::U8(file), std::ios::binary) << bytes;

    hdr = L_OpenVantuPage(file.c_str(), 0);
    ASSERT_NE(hdr, 0u) << LastMessage();
    ASSERT_EQ(L_PGGetLogicalPage(hdr, &lpg), L_OK);
    // The page cannot be opened with runs of another type, so it is not deleted either.
    EXPECT_EQ(L_LPGDeleteLLogicalPage(lpg), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    EXPECT_EQ(L_GetObjType(hdr), OBJTYP_PAGEHDR);
    _LS_OBJID same = 0;
    EXPECT_EQ(L_PGGetLogicalPage(hdr, &same), L_OK);
    EXPECT_EQ(same, lpg);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
}

} // namespace
