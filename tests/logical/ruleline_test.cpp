// Logical rule lines: their fields, the physical rule lines they name (and never own), their parents,
// their dump and their record, the same at every file version.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayoutTest.h"
#include "VantuPhysLists.h"
#include "logical/LLRuleLine.h"

namespace {

using namespace laytest;

const _LS_LINEATTR kNoSet{L_LS_NOSET, 20, 0x80000000u};

class LayoutRuleLines : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Fresh("p.qzt");
    }
    _LS_OBJID NewLine() { return Loose(L_LPGAddLRuleLine(lpg)); }
    _LS_OBJID Physical() { return Loose(L_PPGAddPRuleLine(ppg)); }
    std::vector<_LS_OBJID> Named(_LS_OBJID r, bool fromEnd = false, L_ITERATOR it = nullptr) {
        std::vector<_LS_OBJID> out;
        EXPECT_EQ(L_LRLInitPRuleLineIterator(r, it, fromEnd ? 1 : 0), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_OBJID id = 1;
            EXPECT_EQ((fromEnd ? L_LRLPrevPRuleLine : L_LRLNextPRuleLine)(r, &id, it), L_OK);
            if (!id) break;
            out.push_back(id);
        }
        return out;
    }
    uint32_t NamedCount(_LS_OBJID r) {
        uint32_t n = 999;
        EXPECT_EQ(L_LRLGetNumberOfPRuleLine(r, &n), L_OK);
        return n;
    }
};

TEST_F(LayoutRuleLines, ANewRuleLineHoldsItsDefaults) {
    const _LS_OBJID r = NewLine();
    _LS_LINEATTR line{};
    ASSERT_EQ(L_LRLGetLineAttr(r, &line), L_OK);
    EXPECT_TRUE(Same(line, kNoSet));
    _LS_POSITION start{1, 1}, end{1, 1};
    ASSERT_EQ(L_LRLGetPosition(r, &start, &end), L_OK);
    EXPECT_TRUE(start.x == 0 && start.y == 0 && end.x == 0 && end.y == 0);
    _LS_ANCHOR anchor{L_FLOW_LOCK, 3};
    ASSERT_EQ(L_LRLGetAnchor(r, &anchor), L_OK);
    EXPECT_EQ(anchor.type, L_FLOW_NONE);
    EXPECT_EQ(_LS_OBJID{anchor.object}, 0u);
    uint32_t status = 7;
    ASSERT_EQ(L_LRLGetStatus(r, &status), L_OK);
    EXPECT_EQ(status, 0u);
    EXPECT_EQ(NamedCount(r), 0u);
    for (auto call : std::vector<std::function<RECERR()>>{
             [&] { return L_LRLGetLineAttr(r, nullptr); }, [&] { return L_LRLGetPosition(r, nullptr, &end); },
             [&] { return L_LRLGetPosition(r, &start, nullptr); }, [&] { return L_LRLGetAnchor(r, nullptr); },
             [&] { return L_LRLGetStatus(r, nullptr); },
             [&] { return L_LRLGetNumberOfPRuleLine(r, nullptr); },
             [&] { return L_LRLNextPRuleLine(r, nullptr, nullptr); }})
        EXPECT_EQ(call(), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LRLGetStatus(lpg, &status), L_ERROR_OBJTYPE);
}

TEST_F(LayoutRuleLines, ValuesAreStoredAsGivenAndALineWithoutAStyleIsNoChange) {
    const _LS_OBJID r = NewLine();
    ASSERT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_DOUBLE, 7, 0x123}), L_OK);
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    ASSERT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_NOSET, 99, 0x999}), L_OK);
    EXPECT_FALSE(Modified(r)) << "no style: nothing stored, nothing marked";
    _LS_LINEATTR line{};
    ASSERT_EQ(L_LRLGetLineAttr(r, &line), L_OK);
    EXPECT_TRUE(Same(line, _LS_LINEATTR{L_LS_DOUBLE, 7, 0x123}));
    ASSERT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_SIMPLE, -1, 0}), L_OK);
    ASSERT_EQ(L_LRLGetLineAttr(r, &line), L_OK);
    EXPECT_TRUE(Same(line, _LS_LINEATTR{L_LS_SIMPLE, -1, 0}));

    // Points in any order, negative ones too.
    ASSERT_EQ(L_LRLSetPosition(r, _LS_POSITION{500, 600}, _LS_POSITION{-1, -2}), L_OK);
    _LS_POSITION start{}, end{};
    ASSERT_EQ(L_LRLGetPosition(r, &start, &end), L_OK);
    EXPECT_TRUE(start.x == 500 && start.y == 600 && end.x == -1 && end.y == -2);
    ASSERT_EQ(L_LRLSetStatus(r, 0xFFFFFFFF), L_OK);
    uint32_t status = 0;
    ASSERT_EQ(L_LRLGetStatus(r, &status), L_OK);
    EXPECT_EQ(status, 0xFFFFFFFFu);

    // The anchor: relative to the page, forgotten once its object is gone (the flow type stays).
    const _LS_OBJID target = Loose(L_LPGAddLColumn(lpg));
    ASSERT_EQ(L_LRLSetAnchor(r, _LS_ANCHOR{L_FLOW_FLOW, target}), L_OK);
    _LS_ANCHOR anchor{};
    ASSERT_EQ(L_LRLGetAnchor(r, &anchor), L_OK);
    EXPECT_EQ(anchor.type, L_FLOW_FLOW);
    EXPECT_EQ(_LS_OBJID{anchor.object}, target);
    ASSERT_EQ(L_LCOLDeleteLColumn(target), L_OK);
    for (int i = 0; i < 2; ++i) {
        ASSERT_EQ(L_LRLGetAnchor(r, &anchor), L_OK);
        EXPECT_EQ(anchor.type, L_FLOW_FLOW);
        EXPECT_EQ(_LS_OBJID{anchor.object}, 0u);
    }
    ASSERT_EQ(L_LRLSetAnchor(r, _LS_ANCHOR{L_FLOW_NONELOCK, 0}), L_OK);
    ASSERT_EQ(L_LRLGetAnchor(r, &anchor), L_OK);
    EXPECT_EQ(anchor.type, L_FLOW_NONELOCK);
    EXPECT_EQ(_LS_OBJID{anchor.object}, 0u);
}

TEST_F(LayoutRuleLines, PhysicalRuleLinesAreNamedNotOwned) {
    const _LS_OBJID r = NewLine();
    const _LS_OBJID p1 = Physical(), p2 = Physical(), p3 = Physical();
    EXPECT_EQ(L_LRLAddPRuleLine(r, p1), L_OK);
    EXPECT_EQ(L_LRLAddPRuleLine(r, p2), L_OK);
    EXPECT_EQ(L_LRLAddPRuleLine(r, p1), L_OK) << "the same one twice";
    EXPECT_EQ(L_LRLAddPRuleLine(r, p3), L_OK);
    EXPECT_EQ(NamedCount(r), 4u);
    EXPECT_EQ(Named(r), (std::vector<_LS_OBJID>{p1, p2, p1, p3}));
    EXPECT_EQ(Named(r, true), (std::vector<_LS_OBJID>{p3, p1, p2, p1}));
    for (_LS_OBJID p : {p1, p2, p3}) EXPECT_EQ(ParentOf(p), VantuIdLocal(ppg)) << "still the physical page's";
    // With an iterator of its own, and a handle it did not hand out.
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LRLCreatePRuleLineIterator(r, &it), L_OK);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(Named(r, false, it), (std::vector<_LS_OBJID>{p1, p2, p1, p3}));
    ASSERT_EQ(L_LRLDeletePRuleLineIterator(r, it), L_OK);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_LRLNextPRuleLine(r, &id, it), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LRLDeletePRuleLineIterator(r, it), L_ERROR_PARAMETER);
    // A physical rule line deleted by its own family is skipped and no longer counted.
    ASSERT_EQ(L_PRLDeletePRuleLine(p2), L_OK);
    EXPECT_EQ(Named(r), (std::vector<_LS_OBJID>{p1, p1, p3}));
    EXPECT_EQ(NamedCount(r), 3u);
    // Deleting the logical rule line leaves them on the physical page.
    ASSERT_EQ(L_LRLDeleteLRuleLine(r), L_OK);
    EXPECT_FALSE(Exists(r));
    for (_LS_OBJID p : {p1, p3}) EXPECT_TRUE(Exists(p));
    int32_t count = 0;
    ASSERT_EQ(L_PPGGetNumberOfPRuleLine(ppg, &count), L_OK);
    EXPECT_EQ(count, 2);
}

TEST_F(LayoutRuleLines, EveryKindOfParentMakesDeletesAndTakesBackItsRuleLines) {
    const _LS_OBJID framed = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID column = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID multi = Loose(L_LPGAddLMultiColumn(lpg));
    struct Parent {
        const char* name;
        _LS_OBJID id;
        _LS_OBJID (*add)(_LS_OBJID);
        _LS_OBJID (*insert)(_LS_OBJID, _LS_OBJID);
        RECERR (*paste)(_LS_OBJID, _LS_OBJID);
        std::function<uint32_t()> count;
    } parents[] = {
        {"page", lpg, L_LPGAddLRuleLine, L_LPGInsertLRuleLine, L_LPGInsertThisLRuleLine,
         [&] {
             CVantuTypedPtr<CLLLogicalPage> page(lpg);
             return page->AreaLikeList().GetNumberOfIds();
         }},
        {"framed box", framed, L_LFRAddLRuleLine, L_LFRInsertLRuleLine, L_LFRInsertThisLRuleLine,
         [&] { return Count(kFramed, framed); }},
        {"column", column, L_LCOLAddLRuleLine, L_LCOLInsertLRuleLine, L_LCOLInsertThisLRuleLine,
         [&] { return Count(kColumn, column); }},
        {"multi-column", multi, L_LMCOLAddLRuleLine, L_LMCOLInsertLRuleLine, L_LMCOLInsertThisLRuleLine,
         [&] { return Count(kMultiColumn, multi); }},
    };
    for (const Parent& p : parents) {
        SCOPED_TRACE(p.name);
        const uint32_t before = p.count();
        const _LS_OBJID a = Loose(p.add(p.id));
        const _LS_OBJID b = Loose(p.insert(p.id, 0));
        ASSERT_NE(a, 0u);
        ASSERT_NE(b, 0u);
        EXPECT_EQ(ParentOf(a), VantuIdLocal(p.id));
        EXPECT_EQ(Table()->GetObjType(VantuIdLocal(a)), OBJTYP_LRULELINE);
        EXPECT_EQ(p.count(), before + 2);
        ASSERT_EQ(L_LRLSave(a), L_OK);
        EXPECT_EQ(p.count(), before + 1);
        ASSERT_EQ(p.paste(p.id, b), L_OK);
        EXPECT_EQ(ParentOf(a), VantuIdLocal(p.id));
        ASSERT_EQ(L_LRLDeleteLRuleLine(b), L_OK);
        EXPECT_EQ(p.count(), before + 1);
        ASSERT_EQ(L_LRLDeleteLRuleLine(a), L_OK);
        EXPECT_EQ(p.count(), before);
    }
}

TEST_F(LayoutRuleLines, AReadOnlyFileRefusesEveryChangeButALineWithoutAStyle) {
    const _LS_OBJID line = NewLine();
    const _LS_OBJID phys = Physical();
    ASSERT_EQ(L_LRLAddPRuleLine(line, phys), L_OK);
    Reopen(1);
    const _LS_OBJID r = Table()->MakeObjId(VantuIdLocal(line));
    struct Case {
        const char* what;
        std::function<RECERR()> call;
    } cases[] = {
        {"line",
         [&] {
             return L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_SIMPLE, 1, 1});
         }},
        {"position", [&] { return L_LRLSetPosition(r, _LS_POSITION{}, _LS_POSITION{}); }},
        {"anchor", [&] { return L_LRLSetAnchor(r, _LS_ANCHOR{}); }},
        {"status", [&] { return L_LRLSetStatus(r, 1); }},
        {"add", [&] { return L_LRLAddPRuleLine(r, phys); }},
        {"delete", [&] { return L_LRLDeleteLRuleLine(r); }},
        {"save", [&] { return L_LRLSave(r); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        L_DeleteLastError();
        EXPECT_EQ(c.call(), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    }
    EXPECT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_NOSET, 1, 1}), L_OK);
    EXPECT_EQ(Named(r), (std::vector<_LS_OBJID>{Table()->MakeObjId(VantuIdLocal(phys))}));
}

TEST_F(LayoutRuleLines, TheRecordIsTheSameInEveryVersionAndEveryFileReadsItBack) {
    for (uint32_t version : {0x2005u, 0x1010u, 0x1001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        Fresh("r" + std::to_string(version) + ".qzt", version);
        const _LS_OBJID r = NewLine();
        const _LS_OBJID p1 = Physical(), p2 = Physical();
        const _LS_OBJID target = Loose(L_LPGAddLColumn(lpg));
        ASSERT_EQ(L_LRLAddPRuleLine(r, p2), L_OK);
        ASSERT_EQ(L_LRLAddPRuleLine(r, p1), L_OK);
        ASSERT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_DASH, -3, 0xA1B2C3}), L_OK);
        ASSERT_EQ(L_LRLSetPosition(r, _LS_POSITION{1, -2}, _LS_POSITION{3, 4}), L_OK);
        ASSERT_EQ(L_LRLSetAnchor(r, _LS_ANCHOR{L_FLOW_FIXED, target}), L_OK);
        ASSERT_EQ(L_LRLSetStatus(r, 0xDEADBEEF), L_OK);
        Bytes expected;
        Le32s(expected, {2, VantuIdLocal(p2), VantuIdLocal(p1)}); // the two spare entries used up
        Le32s(expected, {L_LS_DASH, static_cast<uint32_t>(-3), 0xA1B2C3, 1, static_cast<uint32_t>(-2), 3, 4});
        Le32s(expected, {L_FLOW_FIXED, VantuIdSlot(target), VantuIdLocal(target), 0xDEADBEEF});
        CLLRuleLine& object = Obj<CLLRuleLine>(r);
        for (uint32_t layout : {0x2005u, 0x1010u, 0x1000u, 0xFFFFFFFFu})
            EXPECT_EQ(Stored(object, layout), expected) << layout;
        EveryCutFails<CLLRuleLine>(OBJTYP_LRULELINE, Whole(object, version), version);
        BigCountsFail<CLLRuleLine>(OBJTYP_LRULELINE, Whole(object, version), {kBase});

        Reopen();
        const _LS_OBJID back = Table()->MakeObjId(VantuIdLocal(r));
        EXPECT_EQ(Named(back), (std::vector<_LS_OBJID>{Table()->MakeObjId(VantuIdLocal(p2)),
                                                       Table()->MakeObjId(VantuIdLocal(p1))}));
        _LS_LINEATTR line{};
        _LS_POSITION start{}, end{};
        _LS_ANCHOR anchor{};
        uint32_t status = 0;
        ASSERT_EQ(L_LRLGetLineAttr(back, &line), L_OK);
        ASSERT_EQ(L_LRLGetPosition(back, &start, &end), L_OK);
        ASSERT_EQ(L_LRLGetAnchor(back, &anchor), L_OK);
        ASSERT_EQ(L_LRLGetStatus(back, &status), L_OK);
        EXPECT_TRUE(Same(line, _LS_LINEATTR{L_LS_DASH, -3, 0xA1B2C3}));
        EXPECT_TRUE(start.x == 1 && start.y == -2 && end.x == 3 && end.y == 4);
        EXPECT_EQ(anchor.type, L_FLOW_FIXED);
        EXPECT_EQ(_LS_OBJID{anchor.object}, Table()->MakeObjId(VantuIdLocal(target)));
        EXPECT_EQ(status, 0xDEADBEEFu);
        L_CloseVantuPage(hdr);
    }
}

TEST_F(LayoutRuleLines, TheDumpShowsEveryFieldUnderItsLabel) {
    const _LS_OBJID r = NewLine();
    const _LS_OBJID p = Physical();
    ASSERT_EQ(L_LRLAddPRuleLine(r, p), L_OK);
    ASSERT_EQ(L_LRLSetLineAttr(r, _LS_LINEATTR{L_LS_SIMPLE, 15, 0xFF}), L_OK);
    ASSERT_EQ(L_LRLSetPosition(r, _LS_POSITION{1, 2}, _LS_POSITION{-3, 4}), L_OK);
    ASSERT_EQ(L_LRLSetAnchor(r, _LS_ANCHOR{L_FLOW_LOCK, p}), L_OK);
    ASSERT_EQ(L_LRLSetStatus(r, 0xFFFFFFFF), L_OK);
    const _LS_ANCHOR stored{L_FLOW_LOCK, VantuMakeId(VantuIdSlot(p), 0, VantuIdLocal(p))};
    Text t;
    t << "********** CLLRuleLine **********\nLocalId: " << std::to_string(VantuIdLocal(r)).c_str()
      << "\nPRule Line List: {" << std::to_string(VantuIdLocal(p)).c_str() << ",}\nLine Attr: ";
    t.With([&](char* d, size_t* n) {
        L_AddLineAttrStr(d, _LS_LINEATTR{L_LS_SIMPLE, 15, 0xFF}, n);
    }) << "\nPosition start(x,y), end(x,y): ";
    t.With([&](char* d, size_t* n) { L_AddPositionStr(d, _LS_POSITION{1, 2}, n); }) << ", : ";
    t.With([&](char* d, size_t* n) { L_AddPositionStr(d, _LS_POSITION{-3, 4}, n); }) << "\nAnchor: ";
    t.With([&](char* d, size_t* n) { L_AddAnchorStr(d, stored, n); }) << "\nStatus: ffffffff\n";
    EXPECT_EQ(DumpOf(Obj<CLLRuleLine>(r)), t.str());
}

} // namespace
