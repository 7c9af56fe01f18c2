// The paragraph as an object of the page file: its record at every file version, damaged records,
// and the locks it holds on its two pages. Its text, formats and content lists are reached through
// their own operations elsewhere; here the fields are set on the object and read back from files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogArea.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "logical/LLPara.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using lptest::LastMessage;
using lptest::LogPageTest;
using ParaPtr = CVantuTypedPtr<CLLPara>;

// Fixture with one area and one paragraph, whose ids MakePara fills in. Both are full identifiers
// (slot, page, local part), while the object table is asked by the local part, hence the
// VantuIdLocal around them.
class Paras : public LogPageTest {
protected:
    // A page of the version with one area holding one paragraph (closed again).
    void MakePara(uint32_t version, const std::string& name) {
        NewPage(u"abcdef", name, version);
        area = L_LPGAddLArea(lpg);
        ASSERT_NE(area, 0u);
        para = L_LAAddLPara(area);
        ASSERT_NE(para, 0u) << LastMessage();
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
        // L_LAAddLPara hands the paragraph back locked. Without this release the lock counts would
        // start one higher and the paragraph would still be held when a test reopens the page.
        Table()->Unlock(VantuIdLocal(para));
    }
    // Asks the table directly, because a typed pointer made for the question would add a lock of
    // its own to the count.
    int32_t Locks(_LS_OBJID id) { return Table()->GetLockCount(VantuIdLocal(id)); }
    _LS_OBJID area = 0;
    _LS_OBJID para = 0;
};

_LS_PARATTR Format(int32_t indent, std::vector<_LS_TAB>& tabs) {
    _LS_PARATTR f{};
    f.set = 0x45;
    f.alignment = static_cast<_LE_ALIGNMENT>(2);
    f.firstLineIndent = indent;
    f.leftIndent = indent + 1;
    f.rightIndent = indent + 2;
    f.spaceBefore = 10;
    f.spaceAfter = 20;
    f.lineSpacing = _LS_LINESPACING{static_cast<_LE_LINESPACINGTYPE>(1), 240, 360};
    f.bullets.type = static_cast<decltype(f.bullets.type)>(0);
    f.pagination = _LS_PAGINATION{};
    f.dropCap = _LS_DROPCAP{static_cast<_LE_DROPCAPTYPE>(1), 3, 144, 1, 1200};
    f.tabs = tabs.data();
    f.tabCount = static_cast<int32_t>(tabs.size());
    return f;
}

TEST_F(Paras, ANewParagraphHasNoRangeDefaultFormatsAndPixelBoundsOfMinusOne) {
    MakePara(L_VANTU_VERSION, "p.qzt");
    ParaPtr p(para);
    EXPECT_EQ(p->GetTextRangeId(), 0u);
    // The original format starts with nothing set, while the current one already carries values
    // such as the left indent of 720.
    EXPECT_EQ(p->OriginalFormat().Get().set, 0u);
    EXPECT_EQ(p->CurrentFormat().Get().leftIndent, 720);
    EXPECT_EQ(p->CurrentFormat().Get().tabs, nullptr);
    EXPECT_EQ(p->PixTop(), -1);
    EXPECT_EQ(p->PixBottom(), -1);
    EXPECT_EQ(p->TextRunIterator(), -1);
    EXPECT_EQ(p->GetParentId(), VantuIdLocal(area));
}

TEST_F(Paras, TheRecordSurvivesAReopenInTheLayoutOfEveryVersion) {
    struct Case {
        uint32_t version;
        bool textShape, pixels;
        int32_t lineSpacing2; // after the reopen
        // The versions sit in pairs around the layout changes: pixel bounds begin at 0x2002, the
        // text shape at 0x1010, the drop cap size at 0x1001. The second line spacing value is lost
        // from 0x1003 to 0x100F but kept before and after. 0xFFFFFFFF, though the largest number,
        // reads like the oldest layout.
        int32_t dropCapSize;
    } cases[] = {
        {0x2005, true, true, 360, 1200},   {0x2002, true, true, 360, 1200},
        {0x2001, true, false, 360, 1200},  {0x1010, true, false, 360, 1200},
        {0x100F, false, false, 0, 1200},   {0x1003, false, false, 0, 1200},
        {0x1002, false, false, 360, 1200}, {0x1001, false, false, 360, 1200},
        {0x1000, false, false, 360, 100},  {0xFFFFFFFF, false, false, 360, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        MakePara(c.version, "v" + std::to_string(c.version) + ".qzt");
        tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        // The positions run 100, then 50, so a sort while writing or reading would show in the
        // checks after the reopen.
        std::vector<_LS_TAB> tabs = {{100, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(0)},
                                     {50, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(1)}};
        std::vector<_LS_TAB> none;
        {
            ParaPtr p(para);
            p->SetTextRangeId(p->PhysicalPage().AddTextRange(_LS_COUNTRANGE{1, 4}));
            // The two formats differ in indent (100 and 300) and in tabs (two and none), so a swap
            // of their places in the record cannot pass.
            p->OriginalFormat().Set(Format(100, tabs), para);
            p->CurrentFormat().Set(Format(300, none), para);
            p->SetParaStyleId(77);
            p->TextElementList().Add(501);
            p->FieldCodeList().Add(502);
            p->FieldCodeList().Add(503);
            p->CrossRefList().Add(504);
            p->DocParaAttr() = VantuMakeId(0, 0, 900);
            // The arguments are slot, page and local id. Prev carries a slot and Next a page, so
            // dropping either part on the way to the file would be noticed.
            p->Prev() = VantuMakeId(3, 0, 901);
            p->Next() = VantuMakeId(0, 2, 902);
            p->CrossRefCounter() = -4;
            p->Sparse() = 1;
            p->Shape().Set(_LS_SHAPE{{0, 0, 9, 9}, 2, rects}, para);
            p->TextShape().Set(_LS_SHAPE{{1, 1, 8, 8}, 1, rects + 1}, para);
            p->PixTop() = 11;
            // The values above are assigned through what the accessors return; this flags the
            // paragraph as changed, so that the reopened file has them.
            p->PixBottom() = 22;
            p->MarkModified();
        }
        // The temporary pointer gives its lock back at the end of this statement, before Reopen
        // closes the page.
        const uint32_t range = ParaPtr(para)->GetTextRangeId();
        Reopen();
        ParaPtr p(para);
        EXPECT_EQ(p->GetTextRangeId(), range);
        const _LS_PARATTR& o = p->OriginalFormat().Get();
        EXPECT_EQ(o.set, 0x45u);
        EXPECT_EQ(o.firstLineIndent, 100);
        EXPECT_EQ(o.rightIndent, 102);
        EXPECT_EQ(o.spaceAfter, 20);
        EXPECT_EQ(o.lineSpacing.value1, 240);
        EXPECT_EQ(o.lineSpacing.value2, c.lineSpacing2);
        EXPECT_EQ(o.dropCap.Distance, 144);
        EXPECT_EQ(o.dropCap.FontSize, c.dropCapSize);
        ASSERT_EQ(o.tabCount, 2);
        EXPECT_EQ(o.tabs[0].position, 100) << "tabs come back in their stored order";
        EXPECT_EQ(o.tabs[1].position, 50);
        EXPECT_EQ(p->CurrentFormat().Get().leftIndent, 301);
        EXPECT_EQ(p->CurrentFormat().Get().tabCount, 0);
        EXPECT_EQ(p->GetParaStyleId(), 77u);
        EXPECT_EQ(p->TextElementList().GetCount(), 1u);
        EXPECT_EQ(p->FieldCodeList().GetCount(), 2u);
        EXPECT_EQ(p->CrossRefList().GetCount(), 1u);
        EXPECT_EQ(p->DocParaAttr(), VantuMakeId(0, 0, 900));
        EXPECT_EQ(p->Prev(), VantuMakeId(3, 0, 901)) << "identifiers are stored as held";
        EXPECT_EQ(p->Next(), VantuMakeId(0, 2, 902));
        EXPECT_EQ(p->CrossRefCounter(), -4);
        EXPECT_EQ(p->Sparse(), 1u);
        const _LS_SHAPE shape = p->Shape().View();
        ASSERT_EQ(shape.count, 2);
        EXPECT_EQ(shape.rects[1].bottom, 8);
        const _LS_SHAPE text = p->TextShape().View();
        EXPECT_EQ(text.count, c.textShape ? 1 : 0);
        EXPECT_EQ(text.bound.right, c.textShape ? 8 : 0);
        // Where the layout has no pixel bounds, the paragraph comes back with the -1 of a new one.
        EXPECT_EQ(p->PixTop(), c.pixels ? 11 : -1);
        EXPECT_EQ(p->PixBottom(), c.pixels ? 22 : -1);
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Paras, TheRecordHasTheStoredLayoutAndDamagedRecordsAreRefused) {
    MakePara(L_VANTU_VERSION, "p.qzt");
    CLObjData buf;
    {
        ParaPtr p(para);
        p->SetTextRangeId(5);
        p->SetParaStyleId(6);
        p->CrossRefCounter() = 7;
        p->PixTop() = 8;
        p->Write(buf);
    }
    const std::vector<uint32_t> words = vtest::Words(buf, 32);
    const uint32_t format = 140 / 4; // the paragraph format without tabs: 140 bytes with its tab count
    // In words: range id 1, two formats of 35, style id 1, three lists of 3, three identifiers of
    // 2, counter and sparse 2, two shapes of 5, pixel bounds 2. That makes 101, so a new field in
    // the record must be added here too.
    ASSERT_EQ(words.size(), 1 + 2 * format + 1 + 3 * 3 + 3 * 2 + 2 + 5 + 5 + 2);
    EXPECT_EQ(words[0], 5u);
    EXPECT_EQ(words[1 + 2 * format], 6u);
    // Three empty lists (count 2, two spare zeros), three null identifiers, counter, sparse, two empty
    // shapes, pixel top and bottom.
    const std::vector<uint32_t> tail(words.begin() + 2 + 2 * format, words.end());
    // These are the 29 words from index 72 on. The 7 is the counter, the 8 the pixel top, and the
    // last word is the untouched pixel bottom of -1.
    EXPECT_EQ(tail, (std::vector<uint32_t>{2, 0, 0, 2, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0,         0,
                                           7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0xFFFFFFFF}));
    // Tries each shorter record, from 0 to 100 words. The constructor has to throw wherever the
    // cut falls, and either of the two codes will do.
    for (size_t keep = 0; keep < words.size(); ++keep) {
        CLObjData cut;
        vtest::FreshRecord(cut, OBJTYP_LPARA, 77, std::vector<uint32_t>(words.begin(), words.begin() + keep));
        const auto failure = vtest::Catch([&] { CLLPara p(Table(), cut); });
        EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
    }
    // A tab count and a shape count that the record cannot hold.
    for (size_t at : {size_t(format), words.size() - 8}) {
        std::vector<uint32_t> bad = words;
        // The indexes are 35, the last word of the first format, and 93, the last word of the
        // first shape. The count is positive as a signed number, so a test for negative values
        // does not catch it, and multiplied by an element size in 32 bits it would wrap.
        bad[at] = 0x7FFFFFF0u;
        CLObjData rec;
        vtest::FreshRecord(rec, OBJTYP_LPARA, 77, bad);
        EXPECT_NE(vtest::Catch([&] { CLLPara p(Table(), rec); }).code, 0) << at;
    }
}

TEST_F(Paras, EveryLockOnAParagraphHoldsOneOnEachOfItsPages) {
    MakePara(L_VANTU_VERSION, "p.qzt");
    const int32_t physical = Locks(ppg), logical = Locks(lpg);
    // The physical page also gets what a lock of the logical page takes on it.
    int32_t throughLogical = 0;
    {
        // Measures what a lock of the logical page adds on the physical one instead of assuming a
        // number.
        CVantuTypedPtr<CLLLogicalPage> page(lpg);
        throughLogical = Locks(ppg) - physical;
    }
    {
        ParaPtr p(para);
        // One lock comes from the paragraph itself, the rest through the logical page. If that
        // page takes 1, one pointer adds 2 and two pointers add 4.
        EXPECT_EQ(Locks(ppg), physical + 1 + throughLogical);
        EXPECT_EQ(Locks(lpg), logical + 1);
        ParaPtr again(para);
        EXPECT_EQ(Locks(ppg), physical + 2 * (1 + throughLogical));
        EXPECT_EQ(Locks(lpg), logical + 2);
    }
    EXPECT_EQ(Locks(ppg), physical);
    EXPECT_EQ(Locks(lpg), logical);
    // Loaded anew from the file, the paragraph finds its pages again.
    Reopen();
    // The objects were loaded anew, so the count before the reopen is no baseline any more.
    const int32_t reopened = Locks(ppg);
    {
        ParaPtr p(para);
        EXPECT_EQ(Locks(ppg), reopened + 1 + throughLogical);
        // Compares addresses: the paragraph must refer to the loaded page object itself, not to a
        // second copy.
        EXPECT_EQ(&p->LogicalPage(), &Logical());
    }
    EXPECT_EQ(Locks(ppg), reopened);
}

} // namespace

namespace {

TEST_F(Paras, ARefusedDeletionKeepsTheTextRangeAndADeletionDropsIt) {
    MakePara(L_VANTU_VERSION, "p.qzt");
    uint32_t range = 0;
    {
        ParaPtr p(para);
        range = p->PhysicalPage().AddTextRange(_LS_COUNTRANGE{0, 2});
        p->SetTextRangeId(range);
        // Cut: its area no longer lists it, so its own deletion is refused by the area.
        vantu::SaveObject(*p);
    }
    // Counted after the paragraph's range was added, so the later drop by one is that range.
    const uint32_t ranges = RangeList().GetCount();
    {
        CVantuTypedPtr<CLLPara> p(para);
        // The area's refusal has to come before the text range is dropped; otherwise the paragraph
        // would live on without its text.
        EXPECT_EQ(vtest::Catch([&] { p->Delete(); }).code, L_ERROR_OBJID);
        EXPECT_EQ(p->GetTextRangeId(), range);
    }
    EXPECT_EQ(RangeList().GetCount(), ranges) << "the refused deletion left the text where it was";
    // Back in the area's list, the paragraph can be deleted together with the area, and this time
    // its range goes too.
    ASSERT_EQ(L_LAInsertThisLPara(area, 0), L_OK);
    ASSERT_EQ(L_LADeleteLArea(area), L_OK);
    EXPECT_EQ(RangeList().GetCount(), ranges - 1);
    EXPECT_FALSE(Table()->Exists(VantuIdLocal(para)));
}

} // namespace
