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
#include "core/VantuPtr.h"
#include "logical/LLPara.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

// Argument refusals mostly share this one code, so the tests read LastMessage() to tell them
// apart. "Wrong text region" stands for a bound or position the paragraph's region does not allow;
// "Wrong range" for a reversed range, an empty one where letters are needed, or letters the page
// does not have. A bad region given to L_LPSetTextRegion is different: it is refused with
// L_ERROR_RANGE.
constexpr RECERR kParam = L_ERROR_PARAMETER;

// The page under test is the one behind hdr, ppg and lpg; area and paras hold the ids that the
// last MakeParas call put on it. ParaElsewhere builds a second page and leaves its header in
// otherHeader, so that the test can close it. The ids carry the file's slot, so after Reopen a
// test has to rebuild them from the new hdr before using them.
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
            // The paragraph is closed before its region is set, so setting a region must work on a
            // paragraph that is not open. Regions are page positions with the last one excluded:
            // {2, 5} takes letters 2, 3 and 4, and {2, 2} is an empty paragraph in front of letter
            // 2.
            ASSERT_EQ(L_LPCloseLPara(p), L_OK);
            ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
            paras.push_back(p);
        }
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
    }
    // A paragraph over all letters of a page file of its own (another slot), or of the virtual page
    // of a storage when `storage` is given.
    _LS_OBJID ParaElsewhere(const std::u16string& text, const std::string& name, _LS_OBJID storage = 0) {
        // The counter is shared with MakeParas, so a test that calls both in a loop never gets a
        // name twice: p0.qzt, then 1src.qzt, p2.qzt, 3src.qzt. The function returns an id, so its
        // checks are EXPECT_ ones; the ASSERT_ macros need a function that returns void.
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
        // The pointer starts as null and null gets a text of its own, so a call that reports
        // success without handing out a text is not mistaken for an empty paragraph, which must
        // give a real empty string.
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_LPGetText(p, &text), L_OK) << LastMessage();
        return text ? std::u16string(text) : u"<null>";
    }
    static _LS_COUNTRANGE RegionOf(_LS_OBJID p) {
        // No region in these tests is {-9, -9}, so a call that returns L_OK without filling in the
        // result shows up. Starting from zeros would hide it, since {0, 0} is the proper answer
        // for a paragraph without a region.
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
        // `at` is where the next run has to begin. With runs {0, 2}, {2, 6}, {6, 9} it goes 0, 2,
        // 6, 9 and must then equal the letter count; a gap, an overlap or a missing last run
        // breaks one of the comparisons. A page without letters passes with no runs.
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
    // The calls run after this function has returned, so what they point to has to outlive it.
    // That is why these four are static, which also lets the lambdas use them without a capture;
    // `none` is a plain local and is captured by value instead.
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
    // Keeps the table honest: a function added to or dropped from the list needs this number
    // changed as well.
    ASSERT_EQ(functions.size(), 17u);
    for (const auto& [name, call] : functions) {
        SCOPED_TRACE(name);
        // The id is judged before the other arguments and before anything is changed, so the calls
        // can use throwaway arguments. CopyText and MoveText get the bad id as both target and
        // source. The area is a live object of the wrong kind, hence a different code from the
        // null id.
        EXPECT_EQ(call(0), L_ERROR_OBJID);
        EXPECT_EQ(call(area), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(PageText(), u"abc");
    EXPECT_EQ(TextOf(paras[0]), u"abc");
    while (g_pVantuManager) L_QuitVantu();
    // The loop above quits until the manager pointer is null, however often the library was
    // initialised. From then on even an id that was good a moment ago gets L_ERROR_MUSTINIT, so
    // that test has to come before any look-up of the id.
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
    // The count of 2 is valid, so the null pointer alone causes the refusal. Counts of zero and
    // below are tried with a good pointer in the test of empty insertions.
    EXPECT_EQ(L_LPInsertLetters(p, nullptr, 2, 0), kParam);
    EXPECT_EQ(L_LPModifyText(p, 0, nullptr), kParam);
    EXPECT_EQ(PageText(), u"abc");
    EXPECT_EQ(RegionOf(p), (_LS_COUNTRANGE{0, 3}));
}

TEST_F(ParaText, OpenAndCloseCountLocksOnTheParagraphAndOnBothPages) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID p = paras[0];
    // The fixture may already hold locks on these objects, so the test compares with the counts
    // found here and assumes no absolute numbers.
    const int32_t para = Locks(p), physical = Locks(ppg), logical = Locks(lpg);
    EXPECT_EQ(L_LPCloseLPara(p), L_OK) << "closing a paragraph that is not open does nothing";
    EXPECT_EQ(Locks(p), para);
    ASSERT_EQ(L_LPOpenLPara(p), L_OK);
    ASSERT_EQ(L_LPOpenLPara(p), L_OK);
    EXPECT_EQ(Locks(p), para + 2);
    EXPECT_EQ(Locks(lpg), logical + 2);
    // An exact count would be wrong here: the physical page can gain more than one lock for each
    // open, as the logical page takes its own. After the two closes the counts must be exactly the
    // old ones again, which shows that each extra lock is returned too.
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
    // Clears the last error, so that the code and message read below can come from nothing but the
    // read in between. That read returns L_OK and an empty text and still records the error, so
    // callers must not take a recorded error for a failed call.
    L_DeleteLastError();
    EXPECT_EQ(TextOf(p), u"");
    EXPECT_EQ(LastCode(), L_ERROR_RANGE);
    EXPECT_EQ(LastMessage(), "Null Range Id");
    EXPECT_EQ(RegionOf(p), (_LS_COUNTRANGE{0, 0}));
    // A value that is neither null nor a real address, and is never followed. It lets the test see
    // that the call really writes null for an empty result and does not just leave the pointer
    // alone.
    const _LS_LETTER* letters = reinterpret_cast<const _LS_LETTER*>(1);
    EXPECT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{0, 0}), L_OK);
    EXPECT_EQ(letters, nullptr);
}

TEST_F(ParaText, SetTextRegionChecksTheRegionBeforeItDropsTheOldOne) {
    MakeParas(u"abcdef", {{1, 3}});
    const _LS_OBJID p = paras[0];
    // A paragraph owns one entry in the page's range list. Taking the count before the changes
    // shows later that a new region neither leaks the old entry nor removes one too many.
    const size_t ranges = RangeList().GetCount();
    for (_LS_COUNTRANGE bad :
         {_LS_COUNTRANGE{0, 7}, _LS_COUNTRANGE{4, 3}, _LS_COUNTRANGE{-1, 2}, _LS_COUNTRANGE{7, 7}}) {
        SCOPED_TRACE(testing::Message() << bad);
        // On six letters {0, 7} ends too late, {4, 3} is reversed, {-1, 2} starts too early and
        // {7, 7} is empty but past the end. The empty {6, 6} further down is accepted, because a
        // region may sit right behind the last letter. The check has to come first: once the old
        // range was dropped, a refusal would leave the paragraph without its text.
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
    // Reopening can give the file another slot, so the id is put together from the slot of the new
    // hdr, page 0 and the local part of the old id, which is what stays the same in the file.
    EXPECT_EQ(TextOf(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(p))), u"cdef");
}

TEST_F(ParaText, SetTextRegionOfZeroOnAPageWithoutLettersIsAccepted) {
    MakeParas(u"", {{0, 0}});
    EXPECT_EQ(RegionOf(paras[0]), (_LS_COUNTRANGE{0, 0}));
    EXPECT_EQ(TextOf(paras[0]), u"");
}

// ---- reading -----------------------------------------------------------------------------------------

TEST_F(ParaText, RelativeRangesAreCheckedAgainstTheRegionOnBothSides) {
    // The region {2, 5} has letters on both sides, so a range that is wrong for the paragraph can
    // still be fine for the page. Part {1, 2} means page letter 3, the b; part {0, 4} would reach
    // the first y, which exists but is not the paragraph's, and must be refused.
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
    // The order of the checks shows in the messages. {0, -1} is reversed and also has a bound
    // outside the region, and reports "Wrong text region"; {3, 1} has both bounds inside, gets
    // past that check and reports "Wrong range".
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
        // For the good cases the changing calls get {0, 0}, which touches no letter, so the page
        // is still whole for the next case and for the comparison after the loop. The refused
        // ranges are passed as they are.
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
    // An empty part gives null rather than a pointer to no letters, so a caller has to look at the
    // range before it reads letters[0].
    EXPECT_EQ(letters, nullptr);
}

// ---- inserting ------------------------------------------------------------------------------------------

// How each insertion function puts the one letter X into a paragraph.
enum class Way { kText, kLetters, kCopy, kMove };

TEST_F(ParaText, EveryInsertionPutsItsLettersInsideTheParagraphAtEachPosition) {
    struct Case {
        int32_t position;
        // The position names the letter after which the new text goes, counted from 0 inside the
        // paragraph. So 0 gives aXbc, a negative position puts X before the first letter, and 2 or
        // more puts it after the last one; positions out of range are clamped and not refused.
        std::u16string text;
    } cases[] = {{0, u"aXbc"}, {-1, u"Xabc"}, {-7, u"Xabc"}, {1, u"abXc"},
                 {2, u"abcX"}, {3, u"abcX"},  {9, u"abcX"}};
    for (Way way : {Way::kText, Way::kLetters, Way::kCopy, Way::kMove}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way) << " position " << c.position);
            MakeParas(u"PQabcxyz", {{0, 2}, {2, 5}, {5, 8}});
            const _LS_OBJID p = paras[1];
            _LS_LETTER x = lptest::Text(u"X")[0];
            // A mark that separates the four ways afterwards. Letters passed in directly keep
            // their 0x40, while the X in the source page for copy and move has none and text makes
            // default letters, so the check below expects 0x40 for kLetters alone.
            x.makeUp = 0x40;
            // Relies on the order in Way: kCopy and kMove stand last, and they are the ones that
            // need a second paragraph to take X from.
            const _LS_OBJID source = way >= Way::kCopy ? ParaElsewhere(u"mXn", "src.qzt") : 0;
            const int32_t sourceLocks = source ? Locks(source) : 0;
            RECERR rc = L_OK;
            switch (way) {
            case Way::kText:
                rc = L_LPInsertText(p, u"X", c.position);
                break;
            case Way::kLetters:
                rc = L_LPInsertLetters(p, &x, 1, c.position);
                break;
            case Way::kCopy:
                rc = L_LPCopyText(p, source, _LS_COUNTRANGE{1, 2}, c.position);
                break;
            case Way::kMove:
                rc = L_LPMoveText(p, source, _LS_COUNTRANGE{1, 2}, c.position);
                break;
            }
            ASSERT_EQ(rc, L_OK) << LastMessage();
            EXPECT_EQ(TextOf(p), c.text);
            // Both borders of the paragraph are tried. At position -1 the X lands on page position
            // 2, which is also the end of the first paragraph; at 2 or more it lands on 5, the
            // start of the third. In either case the middle one takes the letter, and {5, 8} moves
            // to {6, 9}.
            EXPECT_EQ(Regions(), lptest::Ranges({{0, 2}, {2, 6}, {6, 9}})) << "only the paragraph grows";
            EXPECT_EQ(TextOf(paras[2]), u"xyz");
            ExpectRunsCoverThePage();
            if (source) {
                EXPECT_EQ(TextOf(source), way == Way::kMove ? u"mn" : u"mXn");
                EXPECT_EQ(Locks(source), sourceLocks) << "the source's lock is given back";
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
        {"between two paragraphs",
         {{0, 2}, {2, 2}, {2, 5}},
         lptest::Ranges({{0, 2}, {2, 4}, {4, 7}}),
         u"PQabxyz"},
        {"at the page's end", {{0, 2}, {5, 5}, {2, 5}}, lptest::Ranges({{0, 2}, {5, 7}, {2, 5}}), u"PQxyzab"},
        {"at the page's start",
         {{0, 0}, {0, 0}, {0, 5}},
         lptest::Ranges({{0, 0}, {0, 2}, {2, 7}}),
         u"abPQxyz"},
    };
    for (const Case& c : cases) {
        // With no letter to count from, the position has no meaning, so before, at 0 and past the
        // end must all give the same page. The neighbours are the hard part: {2, 5} starts exactly
        // where the text goes and has to become {4, 7}, not swallow the new letters.
        for (int32_t position : {-1, 0, 4}) {
            SCOPED_TRACE(testing::Message() << c.what << " at " << position);
            MakeParas(u"PQxyz", c.regions);
            // The page starts with a single run over all its letters, so the check after the
            // insertion tells whether the new letters got into a run, at the page's end as well.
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
    // The insertion has to create the range the paragraph lacked. The position 2 is ignored as for
    // any empty paragraph, the text takes {0, 2}, and the paragraph that started at 0 moves to {2,
    // 5} with its text unchanged.
    EXPECT_EQ(RegionOf(fresh), (_LS_COUNTRANGE{0, 2}));
    EXPECT_EQ(RegionOf(paras[0]), (_LS_COUNTRANGE{2, 5}));
    EXPECT_EQ(TextOf(paras[0]), u"xyz");
    // The new range is stored with the paragraph.
    Reopen();
    EXPECT_EQ(TextOf(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(fresh))), u"ab");
}

TEST_F(ParaText, AnInsertionOfNothingIsAWrongRangeAndChangesNothing) {
    MakeParas(u"abcxyz", {{0, 3}, {3, 3}, {3, 6}});
    // One paragraph with text and one without, as the two find their insertion point differently.
    // The refusal must come before the empty paragraph's region or its neighbours are touched.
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
        {1, L_OK, u"aXYZ"}, {2, L_OK, u"abXY"},   {0, L_OK, u"XYZd"},
        {4, L_OK, u"abcd"}, {5, kParam, u"abcd"}, {-1, kParam, u"abcd"},
    };
    // Here the position is the first letter to overwrite, not the one to insert after, and it is
    // not clamped. XYZ at 2 changes c and d and drops the Z, since the text may not run into the
    // next paragraph. Position 4, right behind the last letter, is accepted and changes nothing; 5
    // and -1 are refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        MakeParas(u"abcdef", {{0, 4}, {4, 6}});
        // Marks the c, page letter 2, so that the test can tell an overwritten letter from one
        // that was left alone. XYZ covers it from positions 0, 1 and 2, but not from 4.
        ASSERT_EQ(L_PPGSetMakeUpBits(ppg, 2, 0x8), L_OK);
        EXPECT_EQ(L_LPModifyText(paras[0], c.position, u"XYZ"), c.code);
        if (c.code != L_OK) { EXPECT_EQ(LastMessage(), "Wrong text region"); }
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
    // Position 3 is the paragraph's end, which is allowed when letters follow on the page. Here
    // page position 3 has no letter, so the call gets past the region check and fails on the
    // page's own check, hence the other message.
    EXPECT_EQ(L_LPModifyText(paras[0], 3, u"X"), kParam);
    EXPECT_EQ(LastMessage(), "Wrong range");
    EXPECT_EQ(PageText(), u"abc");
}

TEST_F(ParaText, DeletingAllOfTheTextLeavesAnEmptyRegionAndDropsItsRuns) {
    MakeParas(u"abcdef", {{0, 2}, {2, 4}, {4, 6}});
    // The font size splits the single run into {0, 2}, {2, 4} and {4, 6}, so that the middle run
    // covers exactly the letters about to be deleted. An empty run has to go, whereas the empty
    // paragraph keeps its region {2, 2} and can take text again.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{2, 4}, 1200), L_OK);
    ASSERT_EQ(RunRanges().size(), 3u);
    ASSERT_EQ(L_LPDeleteText(paras[1], _LS_COUNTRANGE{0, 2}), L_OK);
    EXPECT_EQ(PageText(), u"abef");
    EXPECT_EQ(Regions(), lptest::Ranges({{0, 2}, {2, 2}, {2, 4}}));
    EXPECT_EQ(RunRanges(), lptest::Ranges({{0, 2}, {2, 4}})) << "the run of the deleted letters is gone";
    ASSERT_EQ(L_LPDeleteText(paras[2], _LS_COUNTRANGE{1, 2}), L_OK);
    EXPECT_EQ(TextOf(paras[2]), u"e");
    // By now the page is "abe", and the empty region at 2 lies in front of the e, so an empty
    // deletion is accepted. Once the e is gone too, position 2 is the page's end and the same kind
    // of call is refused.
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
        // The region starts at 2, so part {2, 4} means page letters 4 and 5 and part {0, 1} means
        // letter 2. A baseline was passed for letter 2 alone; letters 4 and 5 get the rectangle
        // but keep baseline 0.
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
    // Makes sure the case is really tested: the page part of an id is 0 for a page file of its
    // own, and a source with 0 here would not exercise the look-up of a page inside a storage.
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
    // The move has left the source with three letters, "lmn", so 4 is now one too far although it
    // was a good bound at the start. The error must carry the id of the source, not of the target
    // that the call was made on.
    EXPECT_EQ(L_LPCopyText(paras[0], source, _LS_COUNTRANGE{0, 4}, 0), kParam);
    L_GetLastError(nullptr, &carried, nullptr, nullptr, nullptr);
    EXPECT_EQ(carried, source);
    L_CloseVantuStorage(storage);
}

TEST_F(ParaText, CopyAndMoveRefuseASourceThatIsNoParagraph) {
    MakeParas(u"abc", {{0, 3}});
    const _LS_OBJID zone = L_PPGAddPZone(ppg);
    ASSERT_NE(zone, 0u);
    // A well-formed id in the page's own slot whose local part belongs to no object. It is refused
    // like the null id, whereas the area, the zone and the logical page exist and are refused for
    // their type.
    const _LS_OBJID gone = VantuMakeId(VantuIdSlot(hdr), 0, 999);
    struct Case {
        _LS_OBJID source;
        RECERR code;
        const char* message;
    } cases[] = {
        {area, L_ERROR_OBJTYPE, "Bad Object Type"},    {zone, L_ERROR_OBJTYPE, "Bad Object Type"},
        {lpg, L_ERROR_OBJTYPE, "Bad Object Type"},     {gone, L_ERROR_OBJID, "Physical Page not exist"},
        {0, L_ERROR_OBJID, "Physical Page not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.source);
        // A lock count is asked for existing objects only. The refused source has been looked up
        // by then, so the test makes sure that no lock stays on it after both calls.
        const int32_t locks = c.source && c.source != gone ? Locks(c.source) : 0;
        EXPECT_EQ(L_LPCopyText(paras[0], c.source, _LS_COUNTRANGE{0, 1}, 0), c.code);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(L_LPMoveText(paras[0], c.source, _LS_COUNTRANGE{0, 1}, 0), c.code);
        if (c.source && c.source != gone) { EXPECT_EQ(Locks(c.source), locks); }
    }
    EXPECT_EQ(PageText(), u"abc");
}

// A move inserts a copy first and then deletes the originals, so the position counts the letters
// as they were before the move. Part {3, 5} to 0 gives "adebcdef" for a moment; the originals now
// lie at {5, 7}, and deleting them leaves "adebcf". Part {1, 4} to 0 or 3 puts the copy right
// beside its originals and changes nothing; 1 and 2 fall between the moved letters and are
// refused.
TEST_F(ParaText, AMoveInsideOneParagraphDeletesTheLettersItCopied) {
    struct Case {
        _LS_COUNTRANGE part;
        int32_t position;
        RECERR code;
        std::u16string text;
    } cases[] = {
        {{3, 5}, 0, L_OK, u"adebcf"}, {{3, 5}, -1, L_OK, u"deabcf"},  {{3, 5}, 5, L_OK, u"abcfde"},
        {{3, 5}, 9, L_OK, u"abcfde"}, {{0, 2}, 3, L_OK, u"cdabef"},   {{1, 4}, 0, L_OK, u"abcdef"},
        {{1, 4}, 3, L_OK, u"abcdef"}, {{1, 4}, 1, kParam, u"abcdef"}, {{1, 4}, 2, kParam, u"abcdef"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.part << " to " << c.position);
        MakeParas(u"abcdefXY", {{0, 6}, {6, 8}});
        EXPECT_EQ(L_LPMoveText(paras[0], paras[0], c.part, c.position), c.code) << LastMessage();
        if (c.code != L_OK) { EXPECT_EQ(LastMessage(), "Wrong text region"); }
        EXPECT_EQ(TextOf(paras[0]), c.text);
        EXPECT_EQ(TextOf(paras[1]), u"XY");
        ExpectRunsCoverThePage();
        L_CloseVantuPage(hdr);
    }
}

TEST_F(ParaText, AMoveBetweenParagraphsOfOnePageDeletesTheLettersItCopied) {
    MakeParas(u"abcdef", {{0, 3}, {3, 6}});
    // The two moves go in opposite directions. In this one the originals lie in front of the
    // insertion and stay where they were; in the next the f goes to the page's start, so its
    // original shifts from 5 to 6 before it is deleted.
    ASSERT_EQ(L_LPMoveText(paras[1], paras[0], _LS_COUNTRANGE{0, 1}, 0), L_OK);
    EXPECT_EQ(TextOf(paras[0]), u"bc");
    EXPECT_EQ(TextOf(paras[1]), u"daef");
    ASSERT_EQ(L_LPMoveText(paras[0], paras[1], _LS_COUNTRANGE{3, 4}, -1), L_OK);
    EXPECT_EQ(TextOf(paras[0]), u"fbc");
    EXPECT_EQ(TextOf(paras[1]), u"dae");
    EXPECT_EQ(PageText(), u"fbcdae");
}

// ---- the empty paragraph, deletion and cutting
// --------------------------------------------------------------

TEST_F(ParaText, MakeEmptyParaAppendsANewLineAndLeavesTheOldLettersOnThePage) {
    MakeParas(u"abcdef", {{1, 3}, {3, 6}});
    const size_t ranges = RangeList().GetCount();
    ASSERT_EQ(L_LPMakeEmptyPara(paras[0]), L_OK);
    EXPECT_EQ(PageText(), u"abcdef\n");
    EXPECT_EQ(TextOf(paras[0]), u"\n");
    // The letters b and c stay on the page without a paragraph. The second paragraph ends at 6,
    // exactly where the new line is appended, and must not grow over it.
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
    // The arguments would all be accepted on a writable file, so the read-only state is the sole
    // reason for a refusal. The texts are read again after each call, because a change that first
    // dropped the old range and then failed would lose the region.
    const std::pair<const char*, std::function<RECERR()>> changes[] = {
        {"SetTextRegion",
         [&] {
             return L_LPSetTextRegion(p, _LS_COUNTRANGE{1, 2});
         }},
        {"MakeEmptyPara", [&] { return L_LPMakeEmptyPara(p); }},
        {"DeleteText",
         [&] {
             return L_LPDeleteText(p, _LS_COUNTRANGE{0, 1});
         }},
        {"InsertText", [&] { return L_LPInsertText(p, u"x", 0); }},
        {"InsertLetters", [&] { return L_LPInsertLetters(p, &letter, 1, 0); }},
        {"ModifyText", [&] { return L_LPModifyText(p, 0, u"x"); }},
        {"CopyText",
         [&] {
             return L_LPCopyText(p, q, _LS_COUNTRANGE{0, 1}, 0);
         }},
        {"MoveText",
         [&] {
             return L_LPMoveText(p, q, _LS_COUNTRANGE{0, 1}, 0);
         }},
        {"SetRect",
         [&] {
             return L_LPSetRect(p, _LS_COUNTRANGE{0, 1}, tagRECT{}, nullptr);
         }},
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
    // The id is checked before the out pointer, so a deleted paragraph gives L_ERROR_OBJID here
    // and not the code for a null pointer.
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
    // Saving takes the paragraph out of its area, so the count drops to one, but its id and its
    // text remain usable. The insertion below names just the area and the other paragraph;
    // stepping back with the iterator shows that the saved one is what came back.
    EXPECT_EQ(TextOf(paras[0]), u"abc");
    ASSERT_EQ(L_LAInsertThisLPara(area, paras[1]), L_OK);
    _LS_OBJID child = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_LAInitLParlikeIterator(area, 0, 1), L_OK);
    ASSERT_EQ(L_LAPrevLParlikeId(area, &child, &type, 0), L_OK);
    EXPECT_EQ(child, paras[0]);
}

// ---- regions the page no longer backs ------------------------------------------------------------------

TEST_F(ParaText, ARegionPastThePagesLettersIsRefusedWithoutReadingOutsideThem) {
    // Replacing the page's letters keeps every range as it was, also past the new end.
    MakeParas(u"abcdef", {{1, 6}, {6, 6}});
    const std::vector<_LS_LETTER> two = lptest::Text(u"xy");
    ASSERT_EQ(L_PPGSetLetters(ppg, two.data(), 2), L_OK);
    // The ranges are still {1, 6} and {6, 6} on a page of two letters. Relative parts such as {1,
    // 4} fit the region's length of 5 and pass that check, so the calls also have to compare with
    // the page's real letter count.
    const _LS_OBJID p = paras[0], q = paras[1];
    const VWCHAR* text = nullptr;
    const _LS_LETTER* letters = nullptr;
    _LS_LETTER letter{};
    EXPECT_EQ(L_LPGetText(p, &text), kParam);
    EXPECT_EQ(LastMessage(), "Wrong range");
    EXPECT_EQ(L_LPGetTextPart(p, &text, _LS_COUNTRANGE{1, 4}), kParam);
    EXPECT_EQ(L_LPGetLetters(p, &letters, _LS_COUNTRANGE{0, 5}), kParam);
    EXPECT_EQ(L_LPDeleteText(p, _LS_COUNTRANGE{2, 4}), kParam);
    EXPECT_EQ(L_LPModifyText(p, 1, u"XYZ"), kParam);
    EXPECT_EQ(L_LPSetRect(p, _LS_COUNTRANGE{0, 5}, tagRECT{}, nullptr), kParam);
    EXPECT_EQ(L_LPInsertText(p, u"X", 9), kParam) << "after the region's last letter, which is gone";
    EXPECT_EQ(L_LPInsertText(q, u"X", 0), kParam) << "an empty region past the end";
    EXPECT_EQ(L_LPInsertLetters(q, &letter, 1, 0), kParam);
    // The source part is page letter 1, the y, which still exists. The refusal therefore comes
    // from the target's region, and it has to come before the source loses its letter.
    EXPECT_EQ(L_LPMoveText(q, p, _LS_COUNTRANGE{0, 1}, 0), kParam);
    EXPECT_EQ(PageText(), u"xy");
    // A new region mends the paragraph.
    ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{0, 2}), L_OK);
    EXPECT_EQ(TextOf(p), u"xy");
    // A range list read from a damaged file may hold any bounds.
    for (_LS_COUNTRANGE bad :
         {_LS_COUNTRANGE{-3, 1}, _LS_COUNTRANGE{INT32_MIN, INT32_MAX}, _LS_COUNTRANGE{2, 1}}) {
        SCOPED_TRACE(testing::Message() << bad);
        CVantuTypedPtr<CLLPara> para(p);
        // Writes straight into the range list, past the check that L_LPSetTextRegion makes. The
        // widest pair is there because last - first does not fit in 32 bits, so a length computed
        // without checking the bounds first could look harmless.
        RangeList().Set(para->GetTextRangeId(), bad);
        EXPECT_EQ(L_LPGetText(p, &text), kParam);
        EXPECT_EQ(L_LPGetTextPart(p, &text, _LS_COUNTRANGE{0, 1}), kParam);
        EXPECT_EQ(L_LPModifyText(p, 0, u"Q"), kParam);
        EXPECT_EQ(PageText(), u"xy");
    }
}

TEST_F(ParaText, ARangeTheListNoLongerHoldsIsNotFoundUntilANewRegionReplacesIt) {
    MakeParas(u"abcdef", {{1, 3}});
    const _LS_OBJID p = paras[0];
    {
        CVantuTypedPtr<CLLPara> para(p);
        ASSERT_EQ(L_PPGOpenLPhysicalPage(ppg), L_OK);
        // Deletes the range behind the paragraph's back, so the paragraph still carries the id of
        // an entry that is gone. This differs from having no range at all: that reads as an empty
        // text, while this is an error "Not found". Setting a region must still work, although
        // there is no old entry to remove.
        static_cast<CLPPhysicalPage*>(Object(VantuIdLocal(ppg)))->DeleteTextRange(para->GetTextRangeId());
        ASSERT_EQ(L_PPGCloseLPhysicalPage(ppg), L_OK);
    }
    const VWCHAR* text = nullptr;
    EXPECT_EQ(L_LPGetText(p, &text), L_ERROR_RANGE);
    EXPECT_EQ(LastMessage(), "Not found");
    EXPECT_EQ(L_LPInsertText(p, u"X", 0), L_ERROR_RANGE);
    ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{2, 4}), L_OK);
    EXPECT_EQ(TextOf(p), u"cd");
    ASSERT_EQ(L_LPMakeEmptyPara(p), L_OK);
    EXPECT_EQ(TextOf(p), u"\n");
    EXPECT_EQ(L_LPDeleteLPara(p), L_OK);
}

// ---- against a plain model -----------------------------------------------------------------------------

// The page as plain values: its letters, the paragraphs' regions and the runs (text ranges: a bound
// after the insertion point moves, bounds inside a deletion go to its start), and the zones' and
// word infos' ends (anchors: a position at or after the insertion point moves).
class PageModel {
public:
    std::u16string text;
    std::vector<_LS_COUNTRANGE> paras;
    std::vector<_LS_COUNTRANGE> runs;
    // Flat pairs: object k has its first position at 2 * k and its last at 2 * k + 1. They are
    // kept apart from the ranges because an insertion moves them by a slightly different rule.
    std::vector<int32_t> anchors;

    int32_t Count() const { return static_cast<int32_t>(text.size()); }
    int32_t Length(size_t i) const { return paras[i].last - paras[i].first; }
    std::u16string TextOf(size_t i) const {
        return text.substr(static_cast<size_t>(paras[i].first), static_cast<size_t>(Length(i)));
    }

    // Where an insertion into paragraph i goes: the page position of its first letter, and whether
    // the paragraph was empty.
    int32_t At(size_t i, int32_t position) const {
        // For the region {6, 18}, position 3 gives 6 + 3 + 1 = 10, behind the letter it names.
        // Positions from 11 up give 18, and any negative one gives 6.
        const _LS_COUNTRANGE r = paras[i];
        const int32_t length = Length(i);
        if (length == 0) return r.first;
        if (position < 0) return r.first;
        return position >= length ? r.last : r.first + position + 1;
    }
    void Insert(size_t i, int32_t position, const std::u16string& letters) {
        const int32_t at = At(i, position), n = static_cast<int32_t>(letters.size());
        const bool empty = Length(i) == 0;
        // There is no letter at the page's end to insert in front of, so the text cannot join an
        // existing run. A paragraph that has text and ends the page does not come here: its text
        // goes behind its last letter and extends that letter's run.
        if (empty && at == Count()) {
            // Appended with a run of its own; nothing else moves.
            text += letters;
            runs.push_back(_LS_COUNTRANGE{at, at + n});
            paras[i] = _LS_COUNTRANGE{at, at + n};
            return;
        }
        // In front of the letter at `at` when inserted before the first letter or into an empty
        // paragraph, after the letter at - 1 otherwise.
        const bool before = empty || position < 0;
        // Take {0, 2}, {2, 5}, {5, 8} and one letter for the middle paragraph. In front of it, at
        // is 2 and bounds above 2 move, so the first paragraph keeps its end. Behind it, at is 5
        // and bounds above 4 move, so the middle one grows and the third shifts. Both give {0, 2},
        // {2, 6}, {6, 9}. Anchors use the same number with >=, so one lying on the named letter
        // moves while a range bound there stays.
        const int32_t rangePos = before ? at : at - 1;
        const int32_t anchorPos = before ? at : at - 1;
        std::vector<size_t> moved;
        // Text for an empty paragraph goes in front of the letter at `at`, and the shift leaves
        // bounds equal to `at` alone, so another paragraph starting there would take in the new
        // text. Those are collected now, as the test needs their unshifted bounds. With two
        // letters at 2, {2, 5} becomes {2, 7} by the shift and {4, 7} by the correction. Empty
        // paragraphs at the same place are left out and stay.
        if (empty)
            for (size_t j = 0; j < paras.size(); ++j)
                if (j != i && paras[j].first == at && paras[j].last > at) moved.push_back(j);
        text.insert(static_cast<size_t>(at), letters);
        auto shift = [&](_LS_COUNTRANGE& r) {
            if (r.first > rangePos) r.first += n;
            if (r.last > rangePos) r.last += n;
        };
        for (auto& r : paras) shift(r);
        for (auto& r : runs) shift(r);
        for (int32_t& a : anchors)
            if (a >= anchorPos) a += n;
        for (size_t j : moved) paras[j].first = at + n;
        // The shift did not move the empty paragraph either, as both its bounds equal `at`, so its
        // new region is set by hand after the others.
        if (empty) paras[i] = _LS_COUNTRANGE{at, at + n};
    }
    void Delete(_LS_COUNTRANGE d) {
        text.erase(static_cast<size_t>(d.first), static_cast<size_t>(d.last - d.first));
        const int32_t gone = d.last - d.first;
        auto bound = [&](int32_t b) {
            // For a deletion of {2, 4}: 2 stays, 3 falls to 2, 4 becomes 2 and 6 becomes 4. A
            // region inside the deletion therefore ends up empty at its start and is kept, while
            // runs that become empty are erased below.
            return d.first < b && b < d.last ? d.first : b >= d.last ? b - gone : b;
        };
        for (auto& r : paras) r = _LS_COUNTRANGE{bound(r.first), bound(r.last)};
        for (auto& r : runs) r = _LS_COUNTRANGE{bound(r.first), bound(r.last)};
        for (int32_t& a : anchors) a = bound(a);
        std::erase_if(runs, [](const _LS_COUNTRANGE& r) { return r.first == r.last; });
    }
    // A relative range of paragraph i as page letters; false when the paragraph refuses it.
    bool Part(size_t i, _LS_COUNTRANGE part, _LS_COUNTRANGE* page) const {
        // The two refusals have different messages in the library but the same code, and the model
        // compares codes. An empty part is accepted here; callers that need letters, or a position
        // before the page's end, test that themselves.
        const int32_t length = Length(i);
        if (part.first < 0 || part.last < 0 || part.first > length || part.last > length) return false;
        if (part.first > part.last) return false;
        *page = _LS_COUNTRANGE{paras[i].first + part.first, paras[i].first + part.last};
        return true;
    }
};

TEST_F(ParaText, EditsThroughParagraphsKeepThePageRightAgainstAPlainModel) {
    // The fixed seed makes the sequence of edits repeat from run to run with the same standard
    // library, so the step number in a failure message can be reached again.
    std::mt19937 rng(20261228);
    auto pick = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(rng); };
    PageModel model;
    model.text = u"Alpha beta gamma. Delta epsilon. Zeta eta theta iota.";
    model.paras = lptest::Ranges({{0, 6}, {6, 18}, {18, 18}, {18, 33}, {33, 53}});
    MakeParas(model.text, {{0, 6}, {6, 18}, {18, 18}, {18, 33}, {33, 53}});
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{3, 9}, 1400), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{20, 40}, 900), L_OK);
    // The starting runs are read from the page and not worked out. The two font ranges cut the
    // single run at 3, 9, 20 and 40, which gives the five runs expected next; from here on the
    // model carries them alone.
    model.runs = RunRanges();
    ASSERT_EQ(model.runs.size(), 5u);
    // Two zones and two word infos, each an anchor pair.
    std::vector<std::pair<_LS_OBJID, bool>> anchored; // (id, is a zone)
    const std::pair<int32_t, int32_t> spans[] = {{0, 18}, {18, 53}, {6, 10}, {33, 37}};
    for (size_t k = 0; k < 4; ++k) {
        const bool zone = k < 2;
        const _LS_OBJID id = zone ? L_PPGAddPZone(ppg) : L_PPGAddPWordInfo(ppg);
        ASSERT_NE(id, 0u) << LastMessage();
        const _LS_COUNTRANGE r{spans[k].first, spans[k].second};
        ASSERT_EQ(zone ? L_PZSetRange(id, r) : L_PWISetRange(id, r), L_OK) << LastMessage();
        anchored.emplace_back(id, zone);
        model.anchors.push_back(r.first);
        model.anchors.push_back(r.last);
    }
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);

    auto randomText = [&] {
        std::u16string t;
        // In one case out of ten the lower limit is 0 rather than 1, so an empty text turns up now
        // and then and tests the refusal without using up many steps.
        for (int n = pick(pick(0, 9) == 0 ? 0 : 1, 4); n > 0; --n)
            t += static_cast<char16_t>(u'a' + pick(0, 25));
        return t;
    };
    auto randomPart = [&](size_t i) {
        const int32_t length = model.Length(i);
        // The bounds go one past the region on either side, and a reversed pair is left reversed
        // in about one case out of six, so most parts are good and every kind of refusal still
        // occurs.
        int32_t a = pick(-1, length + 1), b = pick(-1, length + 1);
        if (a > b && pick(0, 5) != 0) std::swap(a, b);
        return _LS_COUNTRANGE{a, b};
    };
    auto check = [&](int step) {
        SCOPED_TRACE(testing::Message() << "after step " << step);
        ASSERT_EQ(PageText(), model.text);
        for (size_t i = 0; i < paras.size(); ++i) {
            ASSERT_EQ(RegionOf(paras[i]), model.paras[i]) << "paragraph " << i;
            ASSERT_EQ(TextOf(paras[i]), model.TextOf(i)) << "paragraph " << i;
        }
        for (size_t k = 0; k < anchored.size(); ++k) {
            _LS_COUNTRANGE r{};
            const auto [id, zone] = anchored[k];
            ASSERT_EQ(zone ? L_PZGetRange(id, &r) : L_PWIGetRange(id, &r), L_OK);
            ASSERT_EQ(r, (_LS_COUNTRANGE{model.anchors[2 * k], model.anchors[2 * k + 1]})) << "object " << k;
        }
        ASSERT_EQ(RunRanges(), model.runs);
        // One range for each paragraph, even an empty one, and one for each run. An edit that
        // replaced a range without removing the old one would look right in all the checks above
        // and fail here.
        ASSERT_EQ(RangeList().GetCount(), model.paras.size() + model.runs.size()) << "no range is left over";
    };

    // How many edits of each kind the page took (each kind must have been exercised).
    int applied[20] = {};
    for (int step = 0; step < 2500; ++step) {
        const size_t i = static_cast<size_t>(pick(0, static_cast<int32_t>(paras.size()) - 1));
        const size_t j = static_cast<size_t>(pick(0, static_cast<int32_t>(paras.size()) - 1));
        const _LS_OBJID p = paras[i];
        const int32_t position = pick(-2, model.Length(i) + 2);
        const int kind = pick(0, 19);
        RECERR rc = L_OK, expected = L_OK;
        _LS_COUNTRANGE page{};
        // In the branches below the library is called first and the model changed afterwards, so
        // lengths and positions used for the expected code are those from before the edit. A
        // refused edit leaves the model as it was, and check() then proves the same for the page.
        if (kind <= 4) {
            const std::u16string t = randomText();
            rc = L_LPInsertText(p, t.c_str(), position);
            if (t.empty())
                expected = kParam;
            else
                model.Insert(i, position, t);
        } else if (kind <= 7) {
            const _LS_COUNTRANGE part = randomPart(i);
            rc = L_LPDeleteText(p, part);
            // A part with letters always starts before the page's end, so the second test can
            // catch only an empty part there. It reads `page`, which is filled in when Part() has
            // succeeded, so the order of the two conditions matters.
            if (!model.Part(i, part, &page) || page.first >= model.Count())
                expected = kParam;
            else
                model.Delete(page);
        } else if (kind <= 9) {
            const std::u16string t = randomText();
            rc = L_LPModifyText(p, position, t.c_str());
            const int32_t length = model.Length(i);
            if (position < 0 || position > length || model.paras[i].first + position >= model.Count()) {
                expected = kParam;
            } else {
                // The text is cut at the paragraph's end: three letters at position 4 of a
                // five-letter paragraph change one. Replacing keeps the page's length, so no
                // region, run or anchor moves.
                const size_t n = std::min(static_cast<size_t>(length - position), t.size());
                model.text.replace(static_cast<size_t>(model.paras[i].first + position), n, t.substr(0, n));
            }
        } else if (kind <= 12) {
            const _LS_COUNTRANGE part = randomPart(j);
            rc = L_LPCopyText(p, paras[j], part, position);
            if (!model.Part(j, part, &page) || page.first == page.last)
                expected = kParam;
            else
                model.Insert(i, position,
                             model.text.substr(static_cast<size_t>(page.first),
                                               static_cast<size_t>(page.last - page.first)));
        } else if (kind <= 16) {
            const _LS_COUNTRANGE part = randomPart(j);
            rc = L_LPMoveText(p, paras[j], part, position);
            // Taken before the insertion, because the regions it is worked out from change with
            // it. A target at either edge of the moved letters is allowed; strictly between them
            // is refused, also when source and target are different paragraphs whose regions
            // overlap.
            const int32_t at = model.At(i, position);
            if (!model.Part(j, part, &page) || page.first == page.last ||
                (at > page.first && at < page.last)) {
                expected = kParam;
            } else {
                const int32_t n = page.last - page.first;
                const std::u16string moved =
                    model.text.substr(static_cast<size_t>(page.first), static_cast<size_t>(n));
                model.Insert(i, position, moved);
                // The copy is already in the text. If it went in at or before the originals, they
                // have moved up by n letters and are deleted there; if it went in behind them,
                // they are still at `page`.
                model.Delete(at <= page.first ? _LS_COUNTRANGE{page.first + n, page.last + n} : page);
            }
        } else if (kind <= 18) {
            const int32_t c = model.Count();
            // Regions are drawn over the whole page without regard to the other paragraphs. They
            // may overlap, nest or leave letters to no paragraph, so later edits have to adjust
            // many bounds at once.
            _LS_COUNTRANGE region{pick(-1, c + 1), pick(-1, c + 1)};
            if (region.first > region.last && pick(0, 3) != 0) std::swap(region.first, region.last);
            rc = L_LPSetTextRegion(p, region);
            if (region.first < 0 || region.first > region.last || region.last > c)
                expected = L_ERROR_RANGE;
            else
                model.paras[i] = region;
        } else {
            rc = L_LPMakeEmptyPara(p);
            const int32_t c = model.Count();
            model.text += u'\n';
            model.runs.push_back(_LS_COUNTRANGE{c, c + 1});
            model.paras[i] = _LS_COUNTRANGE{c, c + 1};
        }
        ASSERT_EQ(rc, expected) << "step " << step << " kind " << kind << ": " << LastMessage();
        // Refused edits are not counted. Otherwise a kind that the library always refused, with
        // the model agreeing, would seem to have been tested.
        if (rc == L_OK) ++applied[kind];
        check(step);
        // A failed ASSERT_ in check() leaves just the lambda. Without this the loop would go on
        // with page and model apart, and bury the first difference under later ones.
        if (HasFatalFailure()) return;
    }
    // One number stands for each branch of the chain above: insert, delete, modify, copy, move,
    // set region and make empty. A single number is drawn about 125 times in 2500 steps, so more
    // than ten successes leaves wide room for refusals.
    for (int k : {0, 5, 8, 10, 13, 17, 19}) EXPECT_GT(applied[k], 10) << "kind " << k;
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    // Everything the edits changed is in the file.
    const std::vector<_LS_COUNTRANGE> regions = Regions();
    Reopen();
    for (size_t i = 0; i < paras.size(); ++i) {
        const _LS_OBJID p = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(paras[i]));
        EXPECT_EQ(RegionOf(p), regions[i]);
        EXPECT_EQ(TextOf(p), model.TextOf(i));
    }
    EXPECT_EQ(PageText(), model.text);
}

} // namespace
