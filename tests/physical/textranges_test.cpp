// Text ranges, offset anchors and the text services of the physical page: making, reading,
// splitting, merging and releasing handles, their refusals, the text of a range, the searches for
// make-up bits and tabs, and ranges and anchors checked against a plain model after long random
// sequences of letter edits.
#include <algorithm>
#include <map>
#include <random>

#include "PhysPageTest.h"

namespace {

using namespace ptest;

// Checks the handles a physical page gives out for text ranges and single positions, and the text
// services that work on letter positions. The fixture puts ten letters with two tabs and a few
// make-up bits on a page, and holds a pointer to it through which the tests call the page's
// methods. Letter edits go through the L_PPG calls with the page's id, so a test sees both ways
// reach the same page. The last test makes random edits on the page and on a plain model side by
// side and compares them after the edits.
class TextRanges : public PhysPageTest {
protected:
    void SetUp() override {
        PhysPageTest::SetUp();
        std::vector<_LS_LETTER> letters = Text(u"abcd\tfgh\tj");
        for (size_t i = 0; i < letters.size(); ++i)
            letters[i].makeUp = i == 1 ? 0x1 : i == 2 ? 0x3 : i == 3 ? 0x2 : 0;
        id = NewPage(letters);
        page = std::make_unique<PagePtr>(id);
    }
    void TearDown() override {
        // The page pointer goes before the base fixture cleans up, so that it does not outlive
        // what the page lives in.
        page.reset();
        PhysPageTest::TearDown();
    }
    CLPPhysicalPage& P() { return **page; }
    // The preset -9 is no position a page can hold, so a call that returned without writing the
    // range would show. An unknown id throws, which the tests catch around this helper.
    _LS_COUNTRANGE Range(uint32_t range) {
        _LS_COUNTRANGE r{-9, -9};
        P().GetTextRange(range, &r);
        return r;
    }

    _LS_OBJID id = 0;
    std::unique_ptr<PagePtr> page;
};

bool Same(_LS_COUNTRANGE a, _LS_COUNTRANGE b) { return a.first == b.first && a.last == b.last; }

TEST_F(TextRanges, RangesAreMadeSplitMergedAndReleased) {
    const int32_t c = 10;
    const Failure outside{L_ERROR_RANGE, "Too small or big value"};
    const Failure notFound{L_ERROR_RANGE, "Not found"};
    // An empty range right at the letter count is allowed: with 10 letters the positions run from
    // 0 to 10, one more than there are letters.
    uint32_t empty = P().AddTextRange(_LS_COUNTRANGE{c, c});
    EXPECT_EQ(empty, 1u);
    // One range each for ends in the wrong order, an end one past the count, and a start below 0.
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{2, 1}, _LS_COUNTRANGE{0, c + 1}, _LS_COUNTRANGE{-1, 2}})
        EXPECT_EQ(Catch([&] { P().AddTextRange(bad); }), outside);

    uint32_t r = P().AddTextRange(_LS_COUNTRANGE{2, 10});
    // The old id keeps the front part and the new id gets the rest: [2,10) split at 6 gives [2,6)
    // and [6,10). Merging undoes it under the first id and releases the second.
    uint32_t split = P().SplitTextRange(r, 6);
    EXPECT_TRUE(Same(Range(r), {2, 6}));
    EXPECT_TRUE(Same(Range(split), {6, 10}));
    EXPECT_EQ(P().MergeTextRanges(r, split), r);
    EXPECT_TRUE(Same(Range(r), {2, 10}));
    EXPECT_EQ(Catch([&] { Range(split); }), notFound);

    // Ids are never given twice, also after the last one went.
    P().DeleteTextRange(r);
    EXPECT_EQ(Catch([&] { Range(r); }), notFound);
    EXPECT_EQ(Catch([&] { P().DeleteTextRange(r); }), notFound);
    // The highest id so far was the one released by the merge, so a page that took the highest
    // living id plus one would fail here.
    EXPECT_GT(P().AddTextRange(_LS_COUNTRANGE{0, 1}), split);
    EXPECT_EQ(Catch([&] { P().SplitTextRange(99, 1); }), notFound);
    EXPECT_EQ(Catch([&] { P().MergeTextRanges(empty, 99); }), notFound);
    EXPECT_EQ(Catch([&] { P().MergeTextRanges(99, empty); }), notFound);

    // Id 0 is no range: {0, 0}, and only the last error says so.
    L_DeleteLastError();
    // The capture holds a reference to this vector, so it is switched off before the vector goes
    // out of scope.
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    _LS_COUNTRANGE zero{5, 5};
    EXPECT_EQ(Catch([&] { P().GetTextRange(0, &zero); }).code, 0);
    vantu::test::SetLogCapture(nullptr);
    EXPECT_TRUE(Same(zero, {0, 0}));
    EXPECT_EQ(LastError(), (Failure{L_ERROR_RANGE, "Null Range Id"}));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("Null Range Id") != std::string::npos;
    }));
}

TEST_F(TextRanges, AnchorsAreMadeMovedAndReleased) {
    const Failure outside{L_ERROR_RANGE, "Too small or big value"};
    // Position 10 lies behind the last letter and is still a valid anchor; 11 is refused.
    EXPECT_EQ(P().AddOffset(10), 1u);
    EXPECT_EQ(Catch([&] { P().AddOffset(11); }), outside);
    EXPECT_EQ(Catch([&] { P().AddOffset(-1); }), outside);
    uint32_t a = P().AddOffset(5), b = P().AddOffset(5);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 3u);
    // Deleting [3,7) takes the letters around position 5 away, so both anchors on it fall back to
    // the start of the deletion, 3.
    ASSERT_EQ(L_PPGDeleteLetters(id, _LS_COUNTRANGE{3, 7}), L_OK);
    int32_t at = -1;
    EXPECT_EQ(P().GetOffsetPos(a, &at), 3);
    EXPECT_EQ(at, 3);
    const std::vector<_LS_LETTER> two = Text(u"xy");
    // An anchor on the insert position moves behind the new letters: two letters before 3 take it
    // from 3 to 5.
    ASSERT_EQ(L_PPGInsertBeforeLetters(id, 3, two.data(), 2), L_OK);
    EXPECT_EQ(P().GetOffsetPos(b, nullptr), 5);
    P().RemoveOffset(a);
    EXPECT_EQ(Catch([&] { P().GetOffsetPos(a, nullptr); }), (Failure{L_ERROR_RANGE, "Not found"}));
    EXPECT_EQ(Catch([&] { P().RemoveOffset(a); }), (Failure{L_ERROR_RANGE, "Not found"}));
    // The key after 3 is 4, although key 2 has just become free.
    EXPECT_EQ(P().AddOffset(0), 4u);
}

// A word info of the page, as far as the word-info list needs one.
class Word : public CVantuObject {
public:
    // The object type is what makes the entry count as a word info; the parent is the page's id
    // within its table.
    Word(CVantuObjList* table, uint32_t parent) : CVantuObject(table, OBJTYP_PWORDINFO, parent) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

TEST_F(TextRanges, WordInfoAnchorsGoToTheWordInfoList) {
    CVantuObjList* table = TableOf(id);
    uint32_t word = table->NewId(new Word(table, VantuIdLocal(id)));
    // The object is put into the table and the list by hand, since a word info made here directly
    // is not known to the page's list.
    P().GetWordInfoList()->Add(word);
    uint32_t begin = P().AddOffset(2), end = P().AddOffset(4);
    P().SetPWordInfoOffsets(word, begin, end);
    // The next id was never added to the list, so its anchors have nowhere to go.
    EXPECT_EQ(Catch([&] { P().SetPWordInfoOffsets(word + 1, begin, end); }),
              (Failure{L_ERROR_OBJID, "Id not found"}));
    // The list finds the anchors through the page, and they follow the letters.
    ASSERT_EQ(L_PPGDeleteLetters(id, _LS_COUNTRANGE{0, 1}), L_OK);
    CLWordInfoList* words = P().GetWordInfoList();
    words->InitIterator();
    uint32_t found = 0;
    _LS_COUNTRANGE range{};
    // Next gives 1 for a word found. Deleting one letter at the front has moved the anchors from 2
    // and 4 to 1 and 3.
    EXPECT_EQ(words->Next(&found, &range), 1);
    EXPECT_EQ(found, word);
    EXPECT_TRUE(Same(range, {1, 3}));
}

TEST_F(TextRanges, TheTextOfARange) {
    const VWCHAR* text = P().GetText(_LS_COUNTRANGE{1, 3});
    EXPECT_EQ(std::u16string(text), u"bc");
    text = P().GetText(_LS_COUNTRANGE{0, 10});
    EXPECT_EQ(std::u16string(text), u"abcd\tfgh\tj");
    // An empty range below the count is an empty text, only logged.
    L_DeleteLastError();
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    // Position 2 is below the count, so the empty range passes; {10, 10} further down is just as
    // empty but stands at the count and is refused.
    text = P().GetText(_LS_COUNTRANGE{2, 2});
    vantu::test::SetLogCapture(nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text[0], 0);
    EXPECT_EQ(LastError().code, 0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Wrong range") != std::string::npos; }));
    const Failure wrong{L_ERROR_PARAMETER, "Wrong range"};
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{10, 10}, _LS_COUNTRANGE{3, 2}, _LS_COUNTRANGE{-1, 2},
                               _LS_COUNTRANGE{0, 11}, _LS_COUNTRANGE{11, 12}})
        EXPECT_EQ(Catch([&] { P().GetText(bad); }), wrong);
    // A letter code 0 is part of the text, and the text still ends after the range.
    const _LS_LETTER nul = Letter(0);
    ASSERT_EQ(L_PPGModifyLetters(id, 1, &nul, 1), L_OK);
    text = P().GetText(_LS_COUNTRANGE{0, 3});
    // Four units are compared for a range of three letters: the zero at index 1 is the letter, the
    // one at index 3 ends the text. The length is given because a plain conversion would stop at
    // the first zero.
    EXPECT_EQ(std::u16string(text, 4), std::u16string(u"a\0c\0", 4));
}

TEST_F(TextRanges, TheSearchesForMakeUpBitsAndTabs) {
    // Bits: letter 1 0x1, letter 2 0x3, letter 3 0x2; tabs at 4 and 8 of 10 letters.
    struct MakeUp {
        // The search takes in the start and stops before the limit: with mask 0x2 letter 2 is
        // found at limit 3 but not at limit 2. The result is all bits of the letter found, 0x3
        // here, not just those of the mask. Without a match the position is the letter count, 10,
        // also when the limit is lower, and the bits are 0.
        int32_t start;
        uint32_t mask;
        int32_t limit;
        int32_t found;
        uint32_t bits;
    } makeUps[] = {
        {0, 0x2, INT32_MAX, 2, 0x3}, {3, 0x2, INT32_MAX, 3, 0x2}, {-5, 0x1, INT32_MAX, 1, 0x1},
        {0, 0x8, INT32_MAX, 10, 0},  {0, 0, INT32_MAX, 10, 0},    {10, 0x1, INT32_MAX, 10, 0},
        {11, 0x1, INT32_MAX, 10, 0}, {0, 0x2, 2, 10, 0},          {0, 0x2, 3, 2, 0x3},
    };
    for (const MakeUp& m : makeUps) {
        SCOPED_TRACE(testing::Message() << m.start << " " << m.mask << " " << m.limit);
        int32_t found = -7;
        EXPECT_EQ(P().FindNextMakeUp(m.start, m.mask, &found, m.limit), m.bits);
        EXPECT_EQ(found, m.found);
    }
    struct Tab {
        // The same rules for tabs: a start on the tab at 4 finds it, the tab at 8 is missed with
        // limit 8 and found with limit 9, and a miss gives 10.
        int32_t start;
        int32_t limit;
        int32_t found;
    } tabs[] = {{0, INT32_MAX, 4},   {4, INT32_MAX, 4},  {5, INT32_MAX, 8}, {9, INT32_MAX, 10},
                {10, INT32_MAX, 10}, {-3, INT32_MAX, 4}, {5, 8, 10},        {5, 9, 8}};
    for (const Tab& t : tabs) {
        SCOPED_TRACE(testing::Message() << t.start << " " << t.limit);
        int32_t found = -7;
        EXPECT_EQ(P().FindNextTab(t.start, &found, t.limit), t.found);
        EXPECT_EQ(found, t.found);
    }
    // A start at the count is a plain miss, but one past it is refused here, unlike in the search
    // for make-up bits.
    EXPECT_EQ(Catch([&] { P().FindNextTab(11, nullptr); }), (Failure{L_ERROR_PARAMETER, "Wrong range"}));
}

// ---- against a model ------------------------------------------------------------------------------------

// The rules for ranges and anchors, written out on plain values.
struct Model {
    std::u16string letters;
    std::map<uint32_t, _LS_COUNTRANGE> ranges;
    std::map<uint32_t, int32_t> anchors;

    int32_t Count() const { return static_cast<int32_t>(letters.size()); }
    // An end behind the position moves, one on it stays, so with at 3 and n 2 the range {3, 5}
    // grows to {3, 7}. Position -1 means the very front: a first of 0 stays while a last of 0
    // moves, which turns {0, 0} into {0, n}.
    void ShiftRanges(int32_t at, int32_t n) {
        for (auto& [id, r] : ranges) {
            if (at == -1) {
                if (r.first > 0) r.first += n;
                if (r.last >= 0) r.last += n;
            } else {
                if (r.first > at) r.first += n;
                if (r.last > at) r.last += n;
            }
        }
    }
    // Unlike the end of a range, an anchor on the position itself moves too.
    void ShiftAnchors(int32_t at, int32_t n) {
        for (auto& [key, a] : anchors)
            if (a >= at) a += n;
    }
    // Where position b lies once [f, l) is gone. With f 3 and l 7, 5 becomes 3, 10 becomes 6, and
    // 3 stays. An empty deletion changes nothing.
    static int32_t Adjust(int32_t b, int32_t f, int32_t l) {
        if (b > f && b < l) return f;
        if (b >= l) return std::max(0, b - (l - f));
        return b;
    }
    void Delete(int32_t f, int32_t l) {
        letters.erase(static_cast<size_t>(f), static_cast<size_t>(l - f));
        for (auto& [id, r] : ranges) r = _LS_COUNTRANGE{Adjust(r.first, f, l), Adjust(r.last, f, l)};
        for (auto& [key, a] : anchors) a = Adjust(a, f, l);
    }
    void InsertAfter(int32_t p, const std::u16string& text) {
        const int32_t n = static_cast<int32_t>(text.size());
        // Inserting after the count only appends: ends and anchors that stand at the count stay
        // there, before the new text.
        if (p == Count()) {
            letters += text;
            return;
        }
        letters.insert(static_cast<size_t>(p + 1), text);
        // The text goes in at p + 1, yet an anchor on p is moved as well, because both kinds of
        // insert shift from p.
        ShiftRanges(p, n);
        ShiftAnchors(p, n);
    }
    void InsertBefore(int32_t p, const std::u16string& text) {
        const int32_t n = static_cast<int32_t>(text.size());
        // Must be read before the letters go in. Only a page that was empty uses the front rule,
        // so that its {0, 0} ranges take in the new text.
        const bool empty = letters.empty();
        letters.insert(static_cast<size_t>(p), text);
        ShiftRanges(p == 0 && empty ? -1 : p, n);
        ShiftAnchors(p, n);
    }
};

TEST_F(TextRanges, RangesAndAnchorsStayRightAfterAnySequenceOfEdits) {
    std::mt19937 random(20240611);
    // Gives 0 to n - 1, so n must be above 0. The seed is fixed and the plain remainder avoids the
    // library's distributions, whose results differ between implementations; a failure therefore
    // comes back at the same step.
    auto below = [&](int32_t n) { return static_cast<int32_t>(random() % static_cast<uint32_t>(n)); };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const std::u16string start = round == 3 ? u"" : u"abcdefghijkl";
        std::vector<_LS_LETTER> letters = Text(start);
        ASSERT_EQ(L_PPGSetLetters(id, letters.data(), static_cast<int32_t>(letters.size())), L_OK);
        Model m;
        m.letters = start;
        // The page's ranges and anchors from before stay where SetLetters left them; start afresh.
        for (uint32_t r = 1; r < 2000; ++r) Catch([&] { P().DeleteTextRange(r); });
        // Keys not in use throw, and Catch swallows that. A step makes at most one range and one
        // anchor, so three earlier rounds of 400 steps add at most 1200 of each, below the bound.
        for (uint32_t k = 1; k < 2000; ++k) Catch([&] { P().RemoveOffset(k); });
        // A failed ASSERT leaves just this lambda, not the test, so the round goes on; the trace
        // names the edit and step that first went wrong.
        auto check = [&](const char* what, int step) {
            SCOPED_TRACE(testing::Message() << what << " at step " << step);
            ASSERT_EQ(PageText(id), m.letters);
            for (const auto& [rid, r] : m.ranges) {
                _LS_COUNTRANGE got = Range(rid);
                ASSERT_TRUE(Same(got, r)) << rid << ": [" << got.first << "," << got.last << ") not ["
                                          << r.first << "," << r.last << ")";
            }
            for (const auto& [key, a] : m.anchors) ASSERT_EQ(P().GetOffsetPos(key, nullptr), a) << key;
        };
        for (int step = 0; step < 400; ++step) {
            const int32_t c = m.Count();
            std::u16string text;
            // One to three letters from m to y, which do not occur in the starting text a to l, so
            // inserted letters can be told from the first ones.
            for (int32_t i = 1 + below(3); i > 0; --i) text.push_back(static_cast<char16_t>('m' + below(13)));
            std::vector<_LS_LETTER> add = Text(text);
            const int32_t n = static_cast<int32_t>(add.size());
            // An empty page has no letter to delete, and below(0) would divide by zero, so the
            // choice then ends at case 3.
            switch (below(c == 0 ? 4 : 7)) {
            case 0: {
                // Runs from -1, the front, up to the count, where the text is appended.
                const int32_t p = below(c + 2) - 1;
                ASSERT_EQ(L_PPGInsertAfterLetters(id, p, add.data(), n), L_OK);
                m.InsertAfter(p, text);
                check("insert after", step);
                break;
            }
            case 1: {
                const int32_t p = below(c + 1);
                ASSERT_EQ(L_PPGInsertBeforeLetters(id, p, add.data(), n), L_OK);
                m.InsertBefore(p, text);
                check("insert before", step);
                break;
            }
            case 2: {
                // Both ends may fall together or on the count, so empty ranges and ranges at the
                // end come up too. The page's own ids serve as the model's keys.
                const int32_t f = below(c + 1), l = f + below(c - f + 1);
                const uint32_t rid = P().AddTextRange(_LS_COUNTRANGE{f, l});
                m.ranges[rid] = _LS_COUNTRANGE{f, l};
                const int32_t at = below(c + 1);
                m.anchors[P().AddOffset(at)] = at;
                break;
            }
            case 3:
                ASSERT_EQ(L_PPGAddLetters(id, add.data(), n), L_OK);
                m.letters += text;
                check("add", step);
                break;
            case 4:
            case 5: {
                // Deletes none to four letters and stays within the page. Two of the seven cases
                // lead here, which holds the growth by the three inserting cases down.
                const int32_t f = below(c), l = f + below(std::min(c - f, 4) + 1);
                ASSERT_EQ(L_PPGDeleteLetters(id, _LS_COUNTRANGE{f, l}), L_OK);
                m.Delete(f, l);
                check("delete", step);
                break;
            }
            default:
                if (m.ranges.size() > 12) {
                    // Release one range and one anchor now and then.
                    const uint32_t rid = m.ranges.begin()->first;
                    P().DeleteTextRange(rid);
                    m.ranges.erase(rid);
                    // Ranges and anchors are added and released in pairs, so there is an anchor
                    // whenever there is a range.
                    const uint32_t key = m.anchors.begin()->first;
                    P().RemoveOffset(key);
                    m.anchors.erase(key);
                }
                break;
            }
            if (m.Count() > 60) {
                // Keep the page short so that every kind of position keeps coming up.
                ASSERT_EQ(L_PPGDeleteLetters(id, _LS_COUNTRANGE{10, 40}), L_OK);
                m.Delete(10, 40);
                check("trim", step);
            }
        }
        // The last step may have made or released handles without a check of its own.
        check("end", 400);
        // The same page after saving and reopening its file.
        if (round == 0) {
            // The pointer has to go before the page is closed. The reopened page gets a new id,
            // while the range and anchor ids kept in the model must still be found in it; the
            // later rounds go on with this page.
            page.reset();
            ClosePage(id);
            id = PageOf(OpenFile());
            page = std::make_unique<PagePtr>(id);
            check("reopened", 400);
        }
    }
}

} // namespace
