// Child lists that a damaged file made to name the wrong objects: the list's own owner or one of
// its ancestors. Deleting through such a list must fail cleanly instead of deleting an object
// whose own deletion is still running (a use after free, or a recursion without end).
#include <functional>

#include "LogPageTest.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "physical/LPPhysicalPage.h"

namespace {

using namespace lptest;

class DamagedLists : public LogPageTest {
protected:
    CLPPhysicalPage& Physical() const { return *static_cast<CLPPhysicalPage*>(Object(VantuIdLocal(ppg))); }
    // Both pages are closed and the file closed; it opens again with both.
    void CloseAndReopen() {
        L_LPGCloseLLogicalPage(lpg);
        L_PPGCloseLPhysicalPage(ppg);
        L_CloseVantuPage(hdr);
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
    };
    auto logical = [this]() -> CLLocalIdList& { return Logical().FontList(); };
    auto styles = [this]() -> CLLocalIdList& { return Logical().CharStyleList(); };
    auto zones = [this]() -> CLLocalIdList& { return Physical().ZoneList(); };
    auto frames = [this]() -> CLLocalIdList& { return Physical().FrameList(); };
    auto eraseLogical = [this] { return L_LPGDeleteLLogicalPage(lpg); };
    auto erasePhysical = [this] { return L_PPGDeleteLPhysicalPage(ppg); };
    const Case cases[] = {
        {"the logical page's font list names the logical page", logical, [this] { return lpg; },
         eraseLogical},
        {"the logical page's style list names the page header", styles, [this] { return hdr; }, eraseLogical},
        {"the physical page's zone list names the physical page", zones, [this] { return ppg; },
         erasePhysical},
        {"the physical page's frame list names the page header", frames, [this] { return hdr; },
         erasePhysical},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewPage(u"abc", "p" + std::to_string(n++) + ".qzt");
        c.list().Add(VantuIdLocal(c.named()));
        EXPECT_EQ(c.erase(), L_FERROR_INTERNAL);
        // Nothing named went: the header still has both pages.
        _LS_OBJID page = 0;
        EXPECT_EQ(L_PGGetLogicalPage(hdr, &page), L_OK);
        EXPECT_EQ(page, lpg);
        EXPECT_EQ(L_PGGetPhysicalPage(hdr, &page), L_OK);
        EXPECT_EQ(page, ppg);
        CloseAndReopen();
    }
}

TEST_F(DamagedLists, DeletingAllZonesOfAListThatNamesThePageOrItsHeaderDropsThoseEntries) {
    for (const bool header : {false, true}) {
        SCOPED_TRACE(header ? "header" : "page");
        NewPage(u"abc", header ? "h.qzt" : "p.qzt");
        const _LS_OBJID zone = L_PPGAddPZone(ppg);
        ASSERT_NE(zone, 0u);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        Physical().ZoneList().Add(VantuIdLocal(header ? hdr : ppg));
        EXPECT_EQ(L_PPGDeleteAllPZone(ppg), L_OK) << LastMessage();
        int32_t zones = -1;
        EXPECT_EQ(L_PPGGetNumberOfPZone(ppg, &zones), L_OK);
        EXPECT_EQ(zones, 0);
        EXPECT_EQ(LetterCount(), 3);
        EXPECT_EQ(L_GetObjType(hdr), OBJTYP_PAGEHDR);
        CloseAndReopen();
    }
}

} // namespace
