// A paragraph's text through its exported functions: the region, reading, every way of editing,
// copies and moves between paragraphs and files, and a long random sequence of edits checked
// against a plain model of the page's letters, paragraphs, zones, word infos and runs.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogArea.h"
#include "VantuLogPara.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

constexpr RECERR kParam = L_ERROR_PARAMETER;

class ParaText : public LogPageTest {
protected:
    // A page of the text with one area holding a paragraph over each page region, closed again.
    void MakeParas(const std::u16string& text, std::initializer_list<std::pair<int32_t, int32_t>> regions) {
        // Each page its own file: a test may make several, one after the other.
        NewPage(text, "p" + std::to_string(files++) + ".qzt");
        area = L_LPGAddLArea(lpg);
        ASSERT_NE(area, 0u);
        paras.clear();
        for (auto [first, last] : regions) {
            const _LS_OBJID p = L_LAAddLPara(area);
            ASSERT_NE(p, 0u) << LastMessage();
            ASSERT_EQ(L_LPCloseLPara(p), L_OK);
            ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
            paras.push_back(p);
        }
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
    }
    // A paragraph over all letters of a page file of its own (another slot), or of the virtual page
    // of a storage when `storage` is given.
    _LS_OBJID ParaElsewhere(const std::u16string& text, const std::string& name, _LS_OBJID storage = 0) {
        const std::string file = std::to_string(files++) + name;
        const _LS_OBJID header = storage ? L_SAddNewVirtualPage(storage, dir.wfile(file).c_str())
                                         : L_NewVantuPage(dir.wfile(file).c_str(), 0);
        otherHeader = header;
        EXPECT_NE(header, 0u) << LastMessage();
        const std::vector<_LS_LETTER> letters = lptest::Text(text);
        EXPECT_NE(L_PGAddPhysicalPage(header, static_cast<int32_t>(letters.size()), letters.data()), 0u);
        const _LS_OBJID logical = L_PGAddLogicalPage(header);
        const _LS_OBJID a = L_LPGAddLArea(logical);
        const _LS_OBJID p = L_LAAddLPara(a);
        EXPECT_NE(p, 0u) << LastMessage();
        EXPECT_EQ(L_LPCloseLPara(p), L_OK);
        EXPECT_EQ(L_LACloseLArea(a), L_OK);
        EXPECT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{0, static_cast<int32_t>(text.size())}), L_OK);
        return p;
    }
    static std::u16string TextOf(_LS_OBJID p) {
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_LPGetText(p, &text), L_OK) << LastMessage();
        return text ? std::u16string(text) : u"<null>";
    }
    static _LS_COUNTRANGE RegionOf(_LS_OBJID p) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_LPGetTextRegion(p, &r), L_OK) << LastMessage();
        return r;
    }
    std::vector<_LS_COUNTRANGE> Regions() {
        std::vector<_LS_COUNTRANGE> out;
        for (_LS_OBJID p : paras) out.push_back(RegionOf(p));
        return out;
    }
    int32_t Locks(_LS_OBJID id) { return g_pVantuManager->GetLockCount(id); }
    // The runs begin at 0, follow one another without a gap or an empty run and end at the page's end.
    void ExpectRunsCoverThePage() {
        int32_t at = 0;
        for (const _LS_COUNTRANGE& r : RunRanges()) {
            EXPECT_EQ(r.first, at);
            EXPECT_LT(r.first, r.last);
            at = r.last;
        }
        EXPECT_EQ(at, LetterCount());
    }

    _LS_OBJID area = 0;
    std::vector<_LS_OBJID> paras;
    _LS_OBJID otherHeader = 0;
    int files = 0;
};

// ---- the protocol ------------------------------------------------------------------------------------

using Call = std::function<RECERR(_LS_OBJID)>;

std::vector<std::pair<const char*, Call>> EveryFunction() {
    static const VWCHAR* text = nullptr;
    static _LS_LETTER* letters = nullptr;
    static _LS_COUNTRANGE region{};
    static const _LS_LETTER one{};
    const _LS_COUNTRANGE none{0, 0};
    return {
        {"OpenLPara", [](_LS_OBJID p) { return L_LPOpenLPara(p); }},
        {"CloseLPara", [](_LS_OBJID p) { return L_LPCloseLPara(p); }},
        {"DeleteLPara", [](_LS_OBJID p) { return L_LPDeleteLPara(p); }},
        {"Save", [](_LS_OBJID p) { return L_LPSave(p); }},
        {"SetTextRegion", [=](_LS_OBJID p) { return L_LPSetTextRegion(p, none); }},
        {"GetTextRegion", [](_LS_OBJID p) { return L_LPGetTextRegion(p, &region); }},
        {"GetText", [](_LS_OBJID p) { return L_LPGetText(p, &text); }},
        {"GetTextPart", [=](_LS_OBJID p) { return L_LPGetTextPart(p, &text, none); }},
        {"GetLetters",
         [=](_LS_OBJID p) { return L_LPGetLetters(p, const_cast<const _LS_LETTER**>(&letters), none); }},
        {"DeleteText", [=](_LS_OBJID p) { return L_LPDeleteText(p, none); }},
        {"InsertText", [](_LS_OBJID p) { return L_LPInsertText(p, u"x", 0); }},
        {"InsertLetters", [](_LS_OBJID p) { return L_LPInsertLetters(p, &one, 1, 0); }},
        {"ModifyText", [](_LS_OBJID p) { return L_LPModifyText(p, 0, u"x"); }},
        {"CopyText", [=](_LS_OBJID p) { return L_LPCopyText(p, p, none, 0); }},
        {"MoveText", [=](_LS_OBJID p) { return L_LPMoveText(p, p, none, 0); }},
        {"SetRect", [=](_LS_OBJID p) { return L_LPSetRect(p, none, tagRECT{}, nullptr); }},
        {"MakeEmptyPara", [](_LS_OBJID p) { return L_LPMakeEmptyPara(p); }},
    };
}

TEST_F(ParaText, EveryFunctionRefusesANullIdAnotherKindOfObjectAndAnUninitialisedLibrary) {
    MakeParas(u"abc", {{0, 3}});
    const auto functions = EveryFunction();
    ASSERT_EQ(functions.size(), 17u);
    for (const auto& [name, call] : functions) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(0), L_ERROR_OBJID);
        EXPECT_EQ(call(area), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(PageText(), u"abc");
    EXPECT_EQ(TextOf(paras[0]), u"abc");
    while (g_pVantuManager) L_QuitVantu();
    for (const auto& [name, call] : functions) EXPECT_EQ(call(paras[0]), L_ERROR_MUSTINIT) << name;
}

TEST_F(ParaText, NullOutPointersAndTextsAreRefused) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID p = paras[0];
    EXPECT_EQ(L_LPGetTextRegion(p, nullptr), kParam);
    EXPECT_EQ(L_LPGetText(p, nullptr), kParam);
    EXPECT_EQ(L_LPGetTextPart(p, nullptr, _LS_COUNTRANGE{0, 1}), kParam);
    EXPECT_EQ(L_LPGetLetters(p, nullptr, _LS_COUNTRANGE{0, 1}), kParam);
    EXPECT_EQ(L_LPInsertText(p, nullptr, 0), kParam);
    EXPECT_EQ(L_LPInsertLetters(p, nullptr, 2, 0), kParam);
    EXPECT_EQ(L_LPModifyText(p, 0, nullptr), kParam);
    EXPECT_EQ(PageText(), u"abc");
    EXPECT_EQ(RegionOf(p), (_LS_COUNTRANGE{0, 3}));
}

TEST_F(ParaText, OpenAndCloseCountLocksOnTheParagraphAndOnBothPages) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID p = paras[0];
    const int32_t para = Locks(p), physical = Locks(ppg), logical = Locks(lpg);
    EXPECT_EQ(L_LPCloseLPara(p), L_OK) << "closing a paragraph that is not open does nothing";
    EXPECT_EQ(Locks(p), para);
    ASSERT_EQ(L_LPOpenLPara(p), L_OK);
    ASSERT_EQ(L_LPOpenLPara(p), L_OK);
    EXPECT_EQ(Locks(p), para + 2);
    EXPECT_EQ(Locks(lpg), logical + 2);
    EXPECT_GE(Locks(ppg), physical + 2) << "the logical page holds the physical page too";
    ASSERT_EQ(L_LPCloseLPara(p), L_OK);
    ASSERT_EQ(L_LPCloseLPara(p), L_OK);
    EXPECT_EQ(Locks(p), para);
    EXPECT_EQ(Locks(ppg), physical);
    EXPECT_EQ(Locks(lpg), logical);
}

// ---- the region ----------------------------------------------------------------------------------------

TEST_F(ParaText, AParagraphWithoutARegionReadsEmptyAndRecordsNullRangeId) {
    MakeParas(u"abc", {});
    const _LS_OBJID p = L_LAAddLPara(area);
    ASSERT_EQ(L_LPCloseLPara(p), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(TextOf(p), u"");
    EXPECT_EQ(LastCode(), L_ERROR_RANGE);
    EXPECT_EQ(LastMessage(), "Null Range Id");
    EXPECT_EQ(RegionOf(p), (_LS_COUNTRANGE{0, 0}));
    const _LS_LETTER* letters = reinterpret_cast<const _LS_LETTER*>(1);
    EXPECT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{0, 0}), L_OK);
    EXPECT_EQ(letters, nullptr);
}

TEST_F(ParaText, SetTextRegionChecksTheRegionBeforeItDropsTheOldOne) {
    MakeParas(u"abcdef", {{1, 3}});
    const _LS_OBJID p = paras[0];
    const size_t ranges = RangeList().GetCount();
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 7}, _LS_COUNTRANGE{4, 3}, _LS_COUNTRANGE{-1, 2},
                               _LS_COUNTRANGE{7, 7}}) {
        SCOPED_TRACE(testing::Message() << bad);
        EXPECT_EQ(L_LPSetTextRegion(p, bad), L_ERROR_RANGE);
        EXPECT_EQ(LastMessage(), "Too small or big value");
        EXPECT_EQ(RegionOf(p), (_LS_COUNTRANGE{1, 3})) << "the old region stays";
        EXPECT_EQ(TextOf(p), u"bc");
    }
    ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{6, 6}), L_OK);
    EXPECT_EQ(TextOf(p), u"");
    ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{2, 6}), L_OK);
    EXPECT_EQ(TextOf(p), u"cdef");
    EXPECT_EQ(RangeList().GetCount(), ranges) << "each new region replaces the old range";
    // The region is stored with the paragraph.
    Reopen();
    EXPECT_EQ(TextOf(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(p))), u"cdef");
}

TEST_F(ParaText, SetTextRegionOfZeroOnAPageWithoutLettersIsAccepted) {
    MakeParas(u"", {{0, 0}});
    EXPECT_EQ(RegionOf(paras[0]), (_LS_COUNTRANGE{0, 0}));
    EXPECT_EQ(TextOf(paras[0]), u"");
}

// ---- reading -----------------------------------------------------------------------------------------

TEST_F(ParaText, RelativeRangesAreCheckedAgainstTheRegionOnBothSides) {
    MakeParas(u"xxabcyy", {{2, 5}});
    const _LS_OBJID p = paras[0];
    struct Case {
        _LS_COUNTRANGE part;
        RECERR code;
        const char* message;
        std::u16string text;
    } cases[] = {
        {{0, 3}, L_OK, "", u"abc"},
        {{1, 2}, L_OK, "", u"b"},
        {{3, 3}, L_OK, "", u""},
        {{0, 4}, kParam, "Wrong text region", u""},
        {{4, 4}, kParam, "Wrong text region", u""},
        {{-1, 2}, kParam, "Wrong text region", u""},
        {{0, -1}, kParam, "Wrong text region", u""},
        {{3, 1}, kParam, "Wrong range", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part);
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_LPGetTextPart(p, &text, c.part), c.code);
        if (c.code == L_OK) {
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(std::u16string(text), c.text);
        } else {
            EXPECT_EQ(LastMessage(), c.message);
        }
        const _LS_LETTER* letters = nullptr;
        EXPECT_EQ(L_LPGetLetters(p, &letters, c.part), c.code);
        EXPECT_EQ(L_LPDeleteText(p, c.code == L_OK ? _LS_COUNTRANGE{0, 0} : c.part), c.code);
        EXPECT_EQ(L_LPSetRect(p, c.code == L_OK ? _LS_COUNTRANGE{0, 0} : c.part, tagRECT{}, nullptr), c.code);
    }
    EXPECT_EQ(PageText(), u"xxabcyy") << "no refused call changed a letter";
    const _LS_LETTER* letters = nullptr;
    ASSERT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{1, 3}), L_OK);
    ASSERT_NE(letters, nullptr);
    EXPECT_EQ(letters[0].code, u'b');
    EXPECT_EQ(letters[1].code, u'c');
    EXPECT_EQ(letters[1].rect.right, 3) << "whole letters are copied";
    ASSERT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{1, 1}), L_OK);
    EXPECT_EQ(letters, nullptr);
}

// ---- inserting ------------------------------------------------------------------------------------------

// How each insertion function puts the one letter X into a paragraph.
enum class Way { kText, kLetters, kCopy, kMove };

TEST_F(ParaText, EveryInsertionPutsItsLettersInsideTheParagraphAtEachPosition) {
    struct Case {
        int32_t position;
        std::u16string text;
    } cases[] = {{0, u"aXbc"}, {-1, u"Xabc"}, {-7, u"Xabc"}, {1, u"abXc"},
                 {2, u"abcX"}, {3, u"abcX"}, {9, u"abcX"}};
    for (Way way : {Way::kText, Way::kLetters, Way::kCopy, Way::kMove}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << " position " << c.position);
            MakeParas(u"PQabcxyz", {{0, 2}, {2, 5}, {5, 8}});
            const _LS_OBJID p = paras[1];
            _LS_LETTER x = lptest::Text(u"X")[0];
            x.makeUp = 0x40;
            const _LS_OBJID source = way >= Way::kCopy ? ParaElsewhere(u"mXn", "src.qzt") : 0;
            RECERR rc = L_OK;
            switch (way) {
            case Way::kText: rc = L_LPInsertText(p, u"X", c.position); break;
            case Way::kLetters: rc = L_LPInsertLetters(p, &x, 1, c.position); break;
            case Way::kCopy: rc = L_LPCopyText(p, source, _LS_COUNTRANGE{1, 2}, c.position); break;
            case Way::kMove: rc = L_LPMoveText(p, source, _LS_COUNTRANGE{1, 2}, c.position); break;
            }
            ASSERT_EQ(rc, L_OK) << LastMessage();
            EXPECT_EQ(TextOf(p), c.text);
            EXPECT_EQ(Regions(), lptest::Ranges({{0, 2}, {2, 6}, {6, 9}})) << "only the paragraph grows";
            EXPECT_EQ(TextOf(paras[2]), u"xyz");
            ExpectRunsCoverThePage();
            if (source) {
                EXPECT_EQ(TextOf(source), way == Way::kMove ? u"mn" : u"mXn");
                L_CloseVantuPage(otherHeader);
            }
            const _LS_LETTER* letters = nullptr;
            const int32_t at = static_cast<int32_t>(c.text.find(u'X'));
            ASSERT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{at, at + 1}), L_OK);
            EXPECT_EQ(letters[0].makeUp, way == Way::kLetters ? 0x40u : 0u);
            EXPECT_EQ(letters[0].rect.right, way == Way::kText ? 0 : 3)
                << "letters are inserted whole, text as default letters";
            L_CloseVantuPage(hdr);
        }
    }
}

TEST_F(ParaText, TextInsertedIntoAnEmptyParagraphBecomesItsTextAlone) {
    struct Case {
        const char* what;
        std::initializer_list<std::pair<int32_t, int32_t>> regions; // the empty one is the second
        std::vector<_LS_COUNTRANGE> after;
        std::u16string page;
    } cases[] = {
        {"between two paragraphs", {{0, 2}, {2, 2}, {2, 5}}, lptest::Ranges({{0, 2}, {2, 4}, {4, 7}}),
         u"PQabxyz"},
        {"at the page's end", {{0, 2}, {5, 5}, {2, 5}}, lptest::Ranges({{0, 2}, {5, 7}, {2, 5}}), u"PQxyzab"},
        {"at the page's start", {{0, 0}, {0, 0}, {0, 5}}, lptest::Ranges({{0, 0}, {0, 2}, {2, 7}}),
         u"abPQxyz"},
    };
    for (const Case& c : cases) {
        for (int32_t position : {-1, 0, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << position);
            MakeParas(u"PQxyz", c.regions);
            ASSERT_EQ(RunRanges().size(), 1u);
            ASSERT_EQ(L_LPInsertText(paras[1], u"ab", position), L_OK) << LastMessage();
            EXPECT_EQ(PageText(), c.page);
            EXPECT_EQ(TextOf(paras[1]), u"ab");
            EXPECT_EQ(Regions(), c.after);
            ExpectRunsCoverThePage();
            L_CloseVantuPage(hdr);
        }
    }
}

TEST_F(ParaText, TextInsertedIntoAParagraphWithoutARegionGoesToThePageStart) {
    MakeParas(u"xyz", {{0, 3}});
    const _LS_OBJID fresh = L_LAAddLPara(area);
    ASSERT_EQ(L_LPCloseLPara(fresh), L_OK);
    ASSERT_EQ(L_LPInsertText(fresh, u"ab", 2), L_OK) << LastMessage();
    EXPECT_EQ(TextOf(fresh), u"ab");
    EXPECT_EQ(RegionOf(fresh), (_LS_COUNTRANGE{0, 2}));
    EXPECT_EQ(RegionOf(paras[0]), (_LS_COUNTRANGE{2, 5}));
    EXPECT_EQ(TextOf(paras[0]), u"xyz");
    // The new range is stored with the paragraph.
    Reopen();
    EXPECT_EQ(TextOf(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(fresh))), u"ab");
}

TEST_F(ParaText, AnInsertionOfNothingIsAWrongRangeAndChangesNothing) {
    MakeParas(u"abcxyz", {{0, 3}, {3, 3}, {3, 6}});
    for (_LS_OBJID p : {paras[0], paras[1]}) {
        _LS_LETTER letter{};
        EXPECT_EQ(L_LPInsertText(p, u"", 0), kParam);
        EXPECT_EQ(LastMessage(), "Wrong range");
        EXPECT_EQ(L_LPInsertLetters(p, &letter, 0, 0), kParam);
        EXPECT_EQ(L_LPInsertLetters(p, &letter, -3, 0), kParam);
        EXPECT_EQ(L_LPCopyText(p, paras[2], _LS_COUNTRANGE{1, 1}, 0), kParam);
        EXPECT_EQ(LastMessage(), "Wrong range");
        EXPECT_EQ(L_LPMoveText(p, paras[2], _LS_COUNTRANGE{2, 2}, 0), kParam);
    }
    EXPECT_EQ(PageText(), u"abcxyz");
    EXPECT_EQ(Regions(), lptest::Ranges({{0, 3}, {3, 3}, {3, 6}}));
}

// ---- overwriting, deleting, rectangles -----------------------------------------------------------------

TEST_F(ParaText, ModifyTextOverwritesWholeLettersUpToTheParagraphsEnd) {
    struct Case {
        int32_t position;
        RECERR code;
        std::u16string text;
    } cases[] = {
        {1, L_OK, u"aXYZ"}, {2, L_OK, u"abXY"}, {0, L_OK, u"XYZd"}, {4, L_OK, u"abcd"},
        {5, kParam, u"abcd"}, {-1, kParam, u"abcd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        MakeParas(u"abcdef", {{0, 4}, {4, 6}});
        ASSERT_EQ(L_PPGSetMakeUpBits(ppg, 2, 0x8), L_OK);
        EXPECT_EQ(L_LPModifyText(paras[0], c.position, u"XYZ"), c.code);
        if (c.code != L_OK) EXPECT_EQ(LastMessage(), "Wrong text region");
        EXPECT_EQ(TextOf(paras[0]), c.text);
        EXPECT_EQ(TextOf(paras[1]), u"ef") << "the next paragraph is untouched";
        const _LS_LETTER* letters = nullptr;
        ASSERT_EQ(L_LPGetLetters(paras[0], &letters, _LS_COUNTRANGE{2, 3}), L_OK);
        const bool overwritten = c.code == L_OK && c.position <= 2;
        EXPECT_EQ(letters[0].makeUp, overwritten ? 0u : 0x8u);
        EXPECT_EQ(letters[0].rect.right, overwritten ? 0 : 3) << "an overwritten letter is a default letter";
        L_CloseVantuPage(hdr);
    }
}

TEST_F(ParaText, ModifyTextAtTheEndOfAParagraphThatEndsThePageIsAWrongRange) {
    MakeParas(u"abc", {{0, 3}});
    EXPECT_EQ(L_LPModifyText(paras[0], 3, u"X"), kParam);
    EXPECT_EQ(LastMessage(), "Wrong range");
    EXPECT_EQ(PageText(), u"abc");
}

TEST_F(ParaText, DeletingAllOfTheTextLeavesAnEmptyRegionAndDropsItsRuns) {
    MakeParas(u"abcdef", {{0, 2}, {2, 4}, {4, 6}});
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{2, 4}, 1200), L_OK);
    ASSERT_EQ(RunRanges().size(), 3u);
    ASSERT_EQ(L_LPDeleteText(paras[1], _LS_COUNTRANGE{0, 2}), L_OK);
    EXPECT_EQ(PageText(), u"abef");
    EXPECT_EQ(Regions(), lptest::Ranges({{0, 2}, {2, 2}, {2, 4}}));
    EXPECT_EQ(RunRanges(), lptest::Ranges({{0, 2}, {2, 4}})) << "the run of the deleted letters is gone";
    ASSERT_EQ(L_LPDeleteText(paras[2], _LS_COUNTRANGE{1, 2}), L_OK);
    EXPECT_EQ(TextOf(paras[2]), u"e");
    EXPECT_EQ(L_LPDeleteText(paras[1], _LS_COUNTRANGE{0, 0}), L_OK) << "an empty range inside the page";
    ASSERT_EQ(L_LPDeleteText(paras[2], _LS_COUNTRANGE{0, 1}), L_OK);
    EXPECT_EQ(L_LPDeleteText(paras[2], _LS_COUNTRANGE{0, 0}), kParam) << "an empty range at the page's end";
    EXPECT_EQ(LastMessage(), "Wrong range");
}

TEST_F(ParaText, SetRectSetsTheRectangleAndTheBaselineOnlyWhenGiven) {
    MakeParas(u"abcdef", {{2, 6}});
    const tagRECT rect{10, 20, 30, 40};
    ASSERT_EQ(L_LPSetRect(paras[0], _LS_COUNTRANGE{2, 4}, rect, nullptr), L_OK) << "up to the page's end";
    const int16_t baseline = 77;
    ASSERT_EQ(L_LPSetRect(paras[0], _LS_COUNTRANGE{0, 1}, rect, &baseline), L_OK);
    const _LS_LETTER* letters = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_PPGGetLetters(ppg, &letters, &n), L_OK);
    ASSERT_EQ(n, 6u);
    for (uint32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const bool set = i == 2 || i >= 4;
        EXPECT_EQ(letters[i].rect.left, set ? 10 : 1);
        EXPECT_EQ(letters[i].baseline, i == 2 ? 77 : 0);
    }
}

// ---- copy and move ----------------------------------------------------------------------------------------

TEST_F(ParaText, CopyAndMoveTakeTheirSourceFromAnotherPageOfAStorage) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u);
    const _LS_OBJID source = ParaElsewhere(u"klmn", "v.qzt", storage);
    ASSERT_NE(VantuIdPage(source), 0) << "the source lies on a page of the storage";
    const int32_t locks = Locks(source);
    ASSERT_EQ(L_LPCopyText(paras[0], source, _LS_COUNTRANGE{1, 3}, 5), L_OK) << LastMessage();
    EXPECT_EQ(TextOf(paras[0]), u"abclm");
    EXPECT_EQ(TextOf(source), u"klmn");
    ASSERT_EQ(L_LPMoveText(paras[0], source, _LS_COUNTRANGE{0, 1}, -1), L_OK) << LastMessage();
    EXPECT_EQ(TextOf(paras[0]), u"kabclm");
    EXPECT_EQ(TextOf(source), u"lmn");
    EXPECT_EQ(Locks(source), locks) << "the source's locks are given back";
    // A source range beyond the source's region names the source.
    _LS_OBJID carried = 0;
    EXPECT_EQ(L_LPCopyText(paras[0], source, _LS_COUNTRANGE{0, 4}, 0), kParam);
    L_GetLastError(nullptr, &carried, nullptr, nullptr, nullptr);
    EXPECT_EQ(carried, source);
    L_CloseVantuStorage(storage);
}

TEST_F(ParaText, CopyAndMoveRefuseASourceThatIsNoParagraph) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID zone = L_PPGAddPZone(ppg);
    ASSERT_NE(zone, 0u);
    const _LS_OBJID gone = VantuMakeId(VantuIdSlot(hdr), 0, 999);
    struct Case {
        _LS_OBJID source;
        RECERR code;
        const char* message;
    } cases[] = {
        {area, L_ERROR_OBJTYPE, "Bad Object Type"},
        {zone, L_ERROR_OBJTYPE, "Bad Object Type"},
        {lpg, L_ERROR_OBJTYPE, "Bad Object Type"},
        {gone, L_ERROR_OBJID, "Physical Page not exist"},
        {0, L_ERROR_OBJID, "Physical Page not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source);
        const int32_t locks = c.source && c.source != gone ? Locks(c.source) : 0;
        EXPECT_EQ(L_LPCopyText(paras[0], c.source, _LS_COUNTRANGE{0, 1}, 0), c.code);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(L_LPMoveText(paras[0], c.source, _LS_COUNTRANGE{0, 1}, 0), c.code);
        if (c.source && c.source != gone) EXPECT_EQ(Locks(c.source), locks);
    }
    EXPECT_EQ(PageText(), u"abc");
}

TEST_F(ParaText, AMoveInsideOneParagraphDeletesTheLettersItCopied) {
    struct Case {
        _LS_COUNTRANGE part;
        int32_t position;
        RECERR code;
        std::u16string text;
    } cases[] = {
        {{3, 5}, 0, L_OK, u"adebcf"},    {{3, 5}, -1, L_OK, u"deabcf"}, {{3, 5}, 5, L_OK, u"abcfde"},
        {{3, 5}, 9, L_OK, u"abcfde"},    {{0, 2}, 3, L_OK, u"cdabef"},  {{1, 4}, 0, L_OK, u"abcdef"},
        {{1, 4}, 3, L_OK, u"abcdef"},    {{1, 4}, 1, kParam, u"abcdef"}, {{1, 4}, 2, kParam, u"abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " to " << c.position);
        MakeParas(u"abcdefXY", {{0, 6}, {6, 8}});
        EXPECT_EQ(L_LPMoveText(paras[0], paras[0], c.part, c.position), c.code) << LastMessage();
        if (c.code != L_OK) EXPECT_EQ(LastMessage(), "Wrong text region");
        EXPECT_EQ(TextOf(paras[0]), c.text);
        EXPECT_EQ(TextOf(paras[1]), u"XY");
        ExpectRunsCoverThePage();
        L_CloseVantuPage(hdr);
    }
}

TEST_F(ParaText, AMoveBetweenParagraphsOfOnePageDeletesTheLettersItCopied) {
    MakeParas(u"abcdef", {{0, 3}, {3, 6}});
    ASSERT_EQ(L_LPMoveText(paras[1], paras[0], _LS_COUNTRANGE{0, 1}, 0), L_OK);
    EXPECT_EQ(TextOf(paras[0]), u"bc");
    EXPECT_EQ(TextOf(paras[1]), u"daef");
    ASSERT_EQ(L_LPMoveText(paras[0], paras[1], _LS_COUNTRANGE{3, 4}, -1), L_OK);
    EXPECT_EQ(TextOf(paras[0]), u"fbc");
    EXPECT_EQ(TextOf(paras[1]), u"dae");
    EXPECT_EQ(PageText(), u"fbcdae");
}

// ---- the empty paragraph, deletion and cutting --------------------------------------------------------------

TEST_F(ParaText, MakeEmptyParaAppendsANewLineAndLeavesTheOldLettersOnThePage) {
    MakeParas(u"abcdef", {{1, 3}, {3, 6}});
    const size_t ranges = RangeList().GetCount();
    ASSERT_EQ(L_LPMakeEmptyPara(paras[0]), L_OK);
    EXPECT_EQ(PageText(), u"abcdef\n");
    EXPECT_EQ(TextOf(paras[0]), u"\n");
    EXPECT_EQ(RegionOf(paras[0]), (_LS_COUNTRANGE{6, 7}));
    EXPECT_EQ(RegionOf(paras[1]), (_LS_COUNTRANGE{3, 6}));
    EXPECT_EQ(RangeList().GetCount(), ranges + 1) << "the old range went, the new letter has a run";
    ExpectRunsCoverThePage();
}

TEST_F(ParaText, AReadOnlyFileRefusesEveryChangeAndKeepsTheRegion) {
    MakeParas(u"abcdef", {{0, 3}, {3, 6}});
    Reopen(1);
    const _LS_OBJID p = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(paras[0]));
    const _LS_OBJID q = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(paras[1]));
    _LS_LETTER letter{};
    const std::pair<const char*, std::function<RECERR()>> changes[] = {
        {"SetTextRegion", [&] { return L_LPSetTextRegion(p, _LS_COUNTRANGE{1, 2}); }},
        {"MakeEmptyPara", [&] { return L_LPMakeEmptyPara(p); }},
        {"DeleteText", [&] { return L_LPDeleteText(p, _LS_COUNTRANGE{0, 1}); }},
        {"InsertText", [&] { return L_LPInsertText(p, u"x", 0); }},
        {"InsertLetters", [&] { return L_LPInsertLetters(p, &letter, 1, 0); }},
        {"ModifyText", [&] { return L_LPModifyText(p, 0, u"x"); }},
        {"CopyText", [&] { return L_LPCopyText(p, q, _LS_COUNTRANGE{0, 1}, 0); }},
        {"MoveText", [&] { return L_LPMoveText(p, q, _LS_COUNTRANGE{0, 1}, 0); }},
        {"SetRect", [&] { return L_LPSetRect(p, _LS_COUNTRANGE{0, 1}, tagRECT{}, nullptr); }},
        {"DeleteLPara", [&] { return L_LPDeleteLPara(p); }},
    };
    for (const auto& [name, change] : changes) {
        EXPECT_EQ(change(), L_ERROR_READONLY) << name;
        EXPECT_EQ(TextOf(p), u"abc") << name;
        EXPECT_EQ(TextOf(q), u"def") << name;
    }
    EXPECT_EQ(PageText(), u"abcdef");
}

TEST_F(ParaText, DeletingTheParagraphDropsItsRangeAndKeepsTheLetters) {
    MakeParas(u"abcdef", {{0, 3}, {3, 6}});
    const size_t ranges = RangeList().GetCount();
    ASSERT_EQ(L_LPDeleteLPara(paras[0]), L_OK);
    EXPECT_EQ(RangeList().GetCount(), ranges - 1);
    EXPECT_EQ(LetterCount(), 6);
    EXPECT_EQ(L_LPGetText(paras[0], nullptr), L_ERROR_OBJID);
    uint32_t count = 9;
    ASSERT_EQ(L_LAGetNumberOfLParlike(area, &count), L_OK);
    EXPECT_EQ(count, 1u);
}

TEST_F(ParaText, ASavedParagraphKeepsItsTextAndGoesBackWithInsertThis) {
    MakeParas(u"abcdef", {{0, 3}, {3, 6}});
    ASSERT_EQ(L_LPSave(paras[0]), L_OK);
    uint32_t count = 9;
    ASSERT_EQ(L_LAGetNumberOfLParlike(area, &count), L_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(TextOf(paras[0]), u"abc");
    ASSERT_EQ(L_LAInsertThisLPara(area, paras[1]), L_OK);
    _LS_OBJID child = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_LAInitLParlikeIterator(area, 0, 1), L_OK);
    ASSERT_EQ(L_LAPrevLParlikeId(area, &child, &type, 0), L_OK);
    EXPECT_EQ(child, paras[0]);
}

} // namespace
