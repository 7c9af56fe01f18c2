// The page's letters through the exported functions: every edit on its main path, the refused
// positions and counts, reading, make-up bits and rectangles, what each edit marks modified, and
// how the text ranges and anchors follow the letters in the cases that decide the rules.
#include <functional>
#include <limits>

#include "PhysPageTest.h"

namespace {

using namespace ptest;

// Each test starts with a page holding "abc", edits it through the exported functions and reads
// the letters back. Positions count from 0, and letter ranges leave out their last position. Tests
// that run many cases on that page call Reset between them, so that one edit does not become the
// starting point of the next.
class PhysLetters : public PhysPageTest {
protected:
    void SetUp() override {
        PhysPageTest::SetUp();
        page = NewPage(Text(u"abc"));
    }
    // The page stays the same and only its letters are replaced, so its id remains valid. An empty
    // text passes count 0, which clears the page. A failed assertion here ends only this helper,
    // not the test that called it.
    void Reset(const std::u16string& text = u"abc") {
        std::vector<_LS_LETTER> letters = Text(text);
        ASSERT_EQ(L_PPGSetLetters(page, letters.data(), static_cast<int32_t>(letters.size())), L_OK);
    }
    _LS_OBJID page = 0;
};

// Inserting after -1 puts the letters in front. Inserting after 2, the last letter, and after 3,
// the count, gives the same text "abcxy". The insert functions thus accept the count as a
// position, while modifying needs the position of an existing letter.
TEST_F(PhysLetters, EveryEditGivesTheLettersItShould) {
    const std::vector<_LS_LETTER> xy = Text(u"xy");
    const _LS_LETTER* two = xy.data();
    struct Case {
        const char* name;
        // The calls capture by reference and run later, inside the loop, so they see the page as
        // Reset has just left it.
        std::function<RECERR()> call;
        std::u16string after;
    } cases[] = {
        {"after -1", [&] { return L_PPGInsertAfterLetters(page, -1, two, 2); }, u"xyabc"},
        {"after 0", [&] { return L_PPGInsertAfterLetters(page, 0, two, 2); }, u"axybc"},
        {"after the last", [&] { return L_PPGInsertAfterLetters(page, 2, two, 2); }, u"abcxy"},
        {"after the count", [&] { return L_PPGInsertAfterLetters(page, 3, two, 2); }, u"abcxy"},
        {"before 0", [&] { return L_PPGInsertBeforeLetters(page, 0, two, 2); }, u"xyabc"},
        {"before 1", [&] { return L_PPGInsertBeforeLetters(page, 1, two, 2); }, u"axybc"},
        {"before the count", [&] { return L_PPGInsertBeforeLetters(page, 3, two, 2); }, u"abcxy"},
        {"add", [&] { return L_PPGAddLetters(page, two, 2); }, u"abcxy"},
        {"delete one",
         [&] {
             // The range {1, 2} covers position 1 alone, so only the "b" goes.
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{1, 2});
         },
         u"ac"},
        {"delete all",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 3});
         },
         u""},
        {"delete none",
         [&] {
             // An empty range at an existing letter is accepted and changes nothing. At the count,
             // {3, 3}, the same request is refused, as the next test shows.
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{1, 1});
         },
         u"abc"},
        {"modify two", [&] { return L_PPGModifyLetters(page, 1, two, 2); }, u"axy"},
        {"modify none", [&] { return L_PPGModifyLetters(page, 2, nullptr, 0); }, u"abc"},
        {"set", [&] { return L_PPGSetLetters(page, two, 1); }, u"x"},
        {"set none", [&] { return L_PPGSetLetters(page, nullptr, 0); }, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        EXPECT_EQ(c.call(), L_OK);
        EXPECT_EQ(PageText(page), c.after);
    }
    // The letters are carried whole, every field as the caller laid it out.
    Reset();
    ASSERT_EQ(L_PPGInsertAfterLetters(page, 0, two, 2), L_OK);
    const _LS_LETTER* back = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_PPGGetLetters(page, &back, &n), L_OK);
    ASSERT_EQ(n, 5u);
    // After "a" come the two new letters at 1 and 2 and the old "b" at 3. Whole letters are
    // compared, because comparing codes alone would miss a field that got lost while the letters
    // were moved.
    EXPECT_EQ(std::memcmp(back + 1, two, 2 * sizeof(_LS_LETTER)), 0);
    const _LS_LETTER b = Letter('b');
    EXPECT_EQ(std::memcmp(back + 3, &b, sizeof b), 0);
    // Letters can come from an earlier copy the page handed out.
    ASSERT_EQ(L_PPGInsertBeforeLetters(page, 5, back, 5), L_OK);
    EXPECT_EQ(PageText(page), u"axybcaxybc");
}

TEST_F(PhysLetters, BadPositionsAndCountsAreRefusedBeforeAnythingChanges) {
    // There is only one letter behind the pointer although some calls announce far more, so the
    // count has to be refused before any letter is read.
    const _LS_LETTER one[1] = {Letter('z')};
    // Adding this to the three letters on the page does not fit in 32 bits, so a check that forms
    // the sum in int32_t would overflow. The value huge - 2 is the closest such case: 3 +
    // 2147483645 is one above the largest int32_t.
    const int32_t huge = std::numeric_limits<int32_t>::max();
    uint32_t bits = 0;
    const _LS_LETTER* out = nullptr;
    uint32_t n = 0;
    const tagRECT rect{1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<RECERR()> call;
    } cases[] = {
        {"after -2", [&] { return L_PPGInsertAfterLetters(page, -2, one, 1); }},
        {"after past the count", [&] { return L_PPGInsertAfterLetters(page, 4, one, 1); }},
        {"after, count 0", [&] { return L_PPGInsertAfterLetters(page, 0, one, 0); }},
        {"after, count -1", [&] { return L_PPGInsertAfterLetters(page, 0, one, -1); }},
        {"after, count overflowing", [&] { return L_PPGInsertAfterLetters(page, 0, one, huge); }},
        {"before -1", [&] { return L_PPGInsertBeforeLetters(page, -1, one, 1); }},
        {"before past the count", [&] { return L_PPGInsertBeforeLetters(page, 4, one, 1); }},
        {"before, count 0", [&] { return L_PPGInsertBeforeLetters(page, 1, one, 0); }},
        {"before, count overflowing", [&] { return L_PPGInsertBeforeLetters(page, 1, one, huge - 2); }},
        {"add 0", [&] { return L_PPGAddLetters(page, one, 0); }},
        {"add -3", [&] { return L_PPGAddLetters(page, one, -3); }},
        {"add overflowing", [&] { return L_PPGAddLetters(page, one, huge); }},
        {"delete {-1, 1}",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{-1, 1});
         }},
        {"delete {2, 1}",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{2, 1});
         }},
        {"delete {3, 3}",
         [&] {
             // A deletion must start at an existing letter, so {3, 3} is refused on a page of
             // three although it is empty.
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{3, 3});
         }},
        {"delete {0, 4}",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 4});
         }},
        {"modify -1", [&] { return L_PPGModifyLetters(page, -1, one, 1); }},
        {"modify at the count", [&] { return L_PPGModifyLetters(page, 3, one, 0); }},
        {"modify past the end", [&] { return L_PPGModifyLetters(page, 2, one, 2); }},
        {"modify, count -1", [&] { return L_PPGModifyLetters(page, 0, one, -1); }},
        {"modify, count overflowing", [&] { return L_PPGModifyLetters(page, 1, one, huge); }},
        {"set bits at the count", [&] { return L_PPGSetMakeUpBits(page, 3, 1); }},
        {"set bits at -1", [&] { return L_PPGSetMakeUpBits(page, -1, 1); }},
        {"add bits at the count", [&] { return L_PPGAddMakeUpBits(page, 3, 1); }},
        {"get bits at the count", [&] { return L_PPGGetMakeUpBits(page, 3, &bits); }},
        {"rect {-1, 0}",
         [&] {
             return L_PPGSetRect(page, _LS_COUNTRANGE{-1, 0}, rect, nullptr);
         }},
        {"rect {2, 1}",
         [&] {
             return L_PPGSetRect(page, _LS_COUNTRANGE{2, 1}, rect, nullptr);
         }},
        {"rect {0, 4}",
         [&] {
             return L_PPGSetRect(page, _LS_COUNTRANGE{0, 4}, rect, nullptr);
         }},
        {"range {1, 4}",
         [&] {
             return L_PPGGetLettersRange(page, _LS_COUNTRANGE{1, 4}, &out, &n);
         }},
        {"range {2, 1}",
         [&] {
             return L_PPGGetLettersRange(page, _LS_COUNTRANGE{2, 1}, &out, &n);
         }},
        {"range {-1, 1}",
         [&] {
             return L_PPGGetLettersRange(page, _LS_COUNTRANGE{-1, 1}, &out, &n);
         }},
    };
    // The page is not reset between the cases: each refusal has to leave "abc" untouched, so the
    // next case still finds its starting text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Wrong range"}));
        EXPECT_EQ(PageText(page), u"abc");
    }
    // Replacing all letters has no position to check, so a negative count gets a message of its
    // own here.
    EXPECT_EQ(L_PPGSetLetters(page, one, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Negative letter number"}));
    // Letters missing where some must be taken.
    const std::function<RECERR()> nulls[] = {
        [&] { return L_PPGInsertAfterLetters(page, 0, nullptr, 1); },
        [&] { return L_PPGInsertBeforeLetters(page, 0, nullptr, 1); },
        [&] { return L_PPGAddLetters(page, nullptr, 1); },
        [&] { return L_PPGModifyLetters(page, 0, nullptr, 1); },
        [&] { return L_PPGSetLetters(page, nullptr, 1); },
        [&] { return L_PPGGetMakeUpBits(page, 0, nullptr); },
    };
    for (const auto& call : nulls) EXPECT_EQ(call(), L_ERROR_PARAMETER);
    EXPECT_EQ(PageText(page), u"abc");
}

TEST_F(PhysLetters, ReadingLettersAndRanges) {
    // The pointer starts as some address other than null, and it is not read through. Only so does
    // the check for nullptr show that the call wrote its answer.
    const _LS_LETTER* out = reinterpret_cast<const _LS_LETTER*>(&page);
    uint32_t n = 99;
    // An empty range answers at once, whatever its values.
    EXPECT_EQ(L_PPGGetLettersRange(page, _LS_COUNTRANGE{7, 7}, &out, &n), L_OK);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(n, 0u);
    // The range {1, 3} gives the letters at 1 and 2, so its end may equal the letter count.
    EXPECT_EQ(L_PPGGetLettersRange(page, _LS_COUNTRANGE{1, 3}, &out, &n), L_OK);
    EXPECT_EQ(Codes(out, n), u"bc");
    EXPECT_EQ(L_PPGGetNumberOfLetters(page, &n), L_OK);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(L_PPGGetNumberOfLetters(page, nullptr), L_ERROR_PARAMETER);
    // A page without letters hands out nothing.
    Reset(u"");
    // The pointer has to be set again, since the call above left it at real letters.
    out = reinterpret_cast<const _LS_LETTER*>(&page);
    EXPECT_EQ(L_PPGGetLetters(page, &out, &n), L_OK);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(n, 0u);
}

TEST_F(PhysLetters, MakeUpBitsAndRectangles) {
    EXPECT_EQ(L_PPGSetMakeUpBits(page, 1, 0x1), L_OK);
    EXPECT_EQ(L_PPGAddMakeUpBits(page, 1, 0x4), L_OK);
    uint32_t bits = 0;
    EXPECT_EQ(L_PPGGetMakeUpBits(page, 1, &bits), L_OK);
    // Adding joins the new bits to the old ones, so 1 and 4 give 5. Setting, just below, replaces
    // them all: after 8 nothing of the 5 is left.
    EXPECT_EQ(bits, 0x5u);
    EXPECT_EQ(L_PPGSetMakeUpBits(page, 1, 0x8), L_OK);
    EXPECT_EQ(L_PPGGetMakeUpBits(page, 1, &bits), L_OK);
    EXPECT_EQ(bits, 0x8u);

    const tagRECT rect{-1, -2, 30, 40};
    const int16_t baseline = 77;
    // The baseline is passed as a pointer so that it can be left out. The next call passes null
    // and changes only the rectangle, which is why letter 1 must still report 77 below.
    EXPECT_EQ(L_PPGSetRect(page, _LS_COUNTRANGE{0, 3}, rect, &baseline), L_OK);
    const tagRECT other{5, 5, 6, 6};
    EXPECT_EQ(L_PPGSetRect(page, _LS_COUNTRANGE{1, 2}, other, nullptr), L_OK);
    // An empty range at the count is accepted here, unlike in a deletion, and must change no
    // letter; the loop below would notice a changed rectangle.
    EXPECT_EQ(L_PPGSetRect(page, _LS_COUNTRANGE{3, 3}, other, &baseline), L_OK);
    const _LS_LETTER* out = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_PPGGetLetters(page, &out, &n), L_OK);
    ASSERT_EQ(n, 3u);
    for (uint32_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        // Letter 1 was covered by both calls and has the rectangle of the later one; letters 0 and
        // 2 keep the first.
        const tagRECT& want = i == 1 ? other : rect;
        EXPECT_EQ(std::memcmp(&out[i].rect, &want, sizeof want), 0);
        EXPECT_EQ(out[i].baseline, 77);
        EXPECT_EQ(out[i].code, u"abc"[i]);
        // The test letters carry a value made from their code in this field, so a letter whose
        // other fields were overwritten or mixed up with a neighbour's would show.
        EXPECT_EQ(out[i].aux32b, 0xC0DE0000u + u"abc"[i]);
    }
}

TEST_F(PhysLetters, LettersHandedOutStayAsTheyWereUntilTheNextAnswer) {
    const std::vector<_LS_LETTER> xy = Text(u"xy");
    // The edits capture this pointer by reference, so "insert them" and the like take their
    // letters from the snapshot handed out just before the edit, not from the value here.
    const _LS_LETTER* out = nullptr;
    const tagRECT rect{-1, -2, 30, 40};
    const int16_t baseline = 77;
    // Each edit, made while the letters handed out before it are still in use (some of them take
    // those very letters), and the letters that the page has afterwards.
    const struct Case {
        const char* name;
        std::function<RECERR()> edit;
        std::u16string after;
    } cases[] = {
        {"modify", [&] { return L_PPGModifyLetters(page, 0, xy.data(), 2); }, u"xycdefghi"},
        {"modify with them", [&] { return L_PPGModifyLetters(page, 0, out + 2, 1); }, u"cbcdefghi"},
        {"make-up bits", [&] { return L_PPGSetMakeUpBits(page, 1, 8); }, u"abcdefghi"},
        {"more make-up bits", [&] { return L_PPGAddMakeUpBits(page, 2, 4); }, u"abcdefghi"},
        {"rectangle", [&] { return L_PPGSetRect(page, _LS_COUNTRANGE{0, 3}, rect, &baseline); }, u"abcdefghi"},
        {"insert in place", [&] { return L_PPGInsertBeforeLetters(page, 1, xy.data(), 2); }, u"axybcdefghi"},
        {"insert them", [&] { return L_PPGInsertBeforeLetters(page, 0, out + 7, 2); }, u"hiabcdefghi"},
        {"insert them after", [&] { return L_PPGInsertAfterLetters(page, 8, out, 3); }, u"abcdefghiabc"},
        {"delete", [&] { return L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 2}); }, u"cdefghi"},
        {"replace", [&] { return L_PPGSetLetters(page, xy.data(), 2); }, u"xy"},
        {"replace with them", [&] { return L_PPGSetLetters(page, out + 4, 2); }, u"ef"},
    };
    // The letters of a page made here, and of a page read from its file (whose letters are handed
    // out where the file's bytes were read in).
    const _LS_OBJID made = page;
    for (const bool stored : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (stored ? ", stored" : ""));
            if (stored) {
                // The file is written by closing the page and then opened again, so that the
                // letters come from the file. It is made anew for each case, because the edits are
                // saved into it.
                page = NewPage(Text(u"abcdefghi"), L_VANTU_VERSION, "stored.qzt");
                ClosePage(page);
                page = PageOf(OpenFile("stored.qzt"));
                ASSERT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
            } else {
                // Every case for the made page also starts from the nine letters "abcdefghi", the
                // same as in the stored rounds, so one expected text serves both.
                Reset(u"abcdefgh");
                // One letter more grows the array with room to spare, so that an insertion can stay in place.
                const _LS_LETTER i = Letter('i');
                ASSERT_EQ(L_PPGAddLetters(page, &i, 1), L_OK);
            }
            uint32_t n = 0;
            ASSERT_EQ(L_PPGGetLetters(page, &out, &n), L_OK);
            ASSERT_EQ(n, 9u);
            // The snapshot is copied aside because the edit might write into the very memory that
            // out points to; comparing out with the page afterwards could not show that.
            const std::vector<_LS_LETTER> before(out, out + n);
            ASSERT_EQ(c.edit(), L_OK) << LastError();
            // The old letters are compared before the page is read again, since they are only held
            // until the next answer.
            EXPECT_EQ(std::memcmp(out, before.data(), n * sizeof(_LS_LETTER)), 0);
            EXPECT_EQ(PageText(page), c.after);
            // The page made here is not reopened; it stays open for the next case and for the
            // checks at the end.
            if (!stored) continue;
            // What the edit made is what the file keeps.
            ClosePage(page);
            // The page was closed, so its old id no longer serves; a new one is taken from the
            // reopened file before the text is read.
            page = PageOf(OpenFile("stored.qzt"));
            ASSERT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
            EXPECT_EQ(PageText(page), c.after);
            ClosePage(page);
        }
        page = made;
    }
    // A stored page's letters outlive its file until the next answer, as a made page's do.
    {
        // A separate variable holds this page, so that page still names the made one, which the
        // last checks go on using.
        _LS_OBJID storedPage = NewPage(Text(u"abcdefghi"), L_VANTU_VERSION, "stored.qzt");
        ClosePage(storedPage);
        storedPage = PageOf(OpenFile("stored.qzt"));
        ASSERT_EQ(L_PPGOpenLPhysicalPage(storedPage), L_OK);
        uint32_t n = 0;
        ASSERT_EQ(L_PPGGetLetters(storedPage, &out, &n), L_OK);
        // The page is closed between getting the letters and reading them, so they can no longer
        // depend on the page object or on the bytes read from the file.
        ClosePage(storedPage);
        EXPECT_EQ(Codes(out, n), u"abcdefghi");
    }
    // A part of the letters as well; and the letters outlive the page's file until the next answer.
    uint32_t n = 0;
    // The made page holds "ef" here, left by its last case, "replace with them". Adding or moving
    // cases for that page changes what the checks below must expect.
    ASSERT_EQ(L_PPGGetLettersRange(page, _LS_COUNTRANGE{0, 2}, &out, &n), L_OK);
    // The source is the second letter of "xy", so "ef" becomes "yf" on the page while the part
    // handed out before must still read "ef".
    ASSERT_EQ(L_PPGModifyLetters(page, 0, xy.data() + 1, 1), L_OK);
    EXPECT_EQ(Codes(out, n), u"ef");
    ASSERT_EQ(L_PPGGetLetters(page, &out, &n), L_OK);
    // The letters are read after closing here too, this time from a page whose last edit was made
    // in memory.
    ClosePage(page);
    EXPECT_EQ(Codes(out, n), u"yf");
    EXPECT_EQ(out[1].aux32b, 0xC0DE0000u + 'f');
}

// A change that is not marked would not be saved, and a mark without a change causes needless
// writing, so the marks must match exactly. Inserting after the count only appends and marks two
// objects, whereas inserting before the count marks all four although the text grows at the same
// place.
TEST_F(PhysLetters, EachEditMarksWhatItChanges) {
    CVantuObjList* table = TableOf(page);
    const _LS_LETTER one = Letter('z');
    const tagRECT rect{};
    // Each value is one bit, so the marks of a call can be joined and compared as one number. An
    // insertion in the middle expects 1 + 2 + 4 + 8 = 15.
    enum : unsigned { L = 1, R = 2, O = 4, P = 8 };
    struct Case {
        const char* name;
        std::function<RECERR()> call;
        unsigned marks;
    } cases[] = {
        {"insert after", [&] { return L_PPGInsertAfterLetters(page, 1, &one, 1); }, L | R | O | P},
        {"insert after, append", [&] { return L_PPGInsertAfterLetters(page, 3, &one, 1); }, L | P},
        {"insert before", [&] { return L_PPGInsertBeforeLetters(page, 3, &one, 1); }, L | R | O | P},
        {"add", [&] { return L_PPGAddLetters(page, &one, 1); }, L | P},
        {"set", [&] { return L_PPGSetLetters(page, &one, 1); }, L | P},
        {"delete",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 1});
         },
         L | R | O | P},
        {"modify", [&] { return L_PPGModifyLetters(page, 0, &one, 1); }, L},
        {"set bits", [&] { return L_PPGSetMakeUpBits(page, 0, 1); }, L},
        {"add bits", [&] { return L_PPGAddMakeUpBits(page, 0, 1); }, L},
        {"rect",
         [&] {
             return L_PPGSetRect(page, _LS_COUNTRANGE{0, 1}, rect, nullptr);
         },
         L},
        {"empty rect",
         [&] {
             // The range {1, 1} is valid but covers no letter, so the call succeeds and nothing
             // may be marked.
             return L_PPGSetRect(page, _LS_COUNTRANGE{1, 1}, rect, nullptr);
         },
         0},
        {"page size",
         [&] {
             return L_PPGSetPageSize(page, _LS_PAGESIZE{1, 1});
         },
         P},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reset is itself an edit and leaves marks. It therefore has to come before SaveAll, which
        // clears them, so that the marks found afterwards are those of the tested call alone.
        Reset();
        table->SaveAll();
        ASSERT_EQ(c.call(), L_OK);
        unsigned marks = 0;
        // The ids are those that the objects have in the file of a newly made page. They are fixed
        // numbers here, so a change in the order in which a page creates its objects would break
        // this table.
        const std::pair<uint32_t, unsigned> ids[] = {{2, L}, {4, R}, {5, O}, {6, P}};
        for (auto [id, bit] : ids)
            if (table->GetStatus(id) & CVantuObjList::kModified) marks |= bit;
        EXPECT_EQ(marks, c.marks);
    }
}

// ---- ranges and anchors around the edits ------------------------------------------------------------

class FollowingEdits : public PhysPageTest {
protected:
    // The same type describes a page before and after an edit. Ranges and anchors are matched by
    // their place in the vectors.
    struct State {
        int32_t letters;
        std::vector<_LS_COUNTRANGE> ranges;
        std::vector<int32_t> anchors;
    };
    // A page of `s.letters` letters with the ranges and anchors of `s`, edited by `edit`; gives the
    // ranges and anchors after the edit.
    State After(const State& s, const std::function<RECERR(_LS_OBJID)>& edit) {
        // The letters are all alike because only positions matter to these tests.
        std::vector<_LS_LETTER> letters(static_cast<size_t>(s.letters), Letter('a'));
        // The counter gives every page a new file name, so pages left open by earlier cases do not
        // get in the way.
        _LS_OBJID page = NewPage(letters, L_VANTU_VERSION, "f" + std::to_string(++files) + ".qzt");
        std::vector<uint32_t> ids, keys;
        {
            PagePtr p(page);
            // The ids are collected in the order of the input, so the results can be read back in
            // that order even if the edit changes the positions.
            for (const _LS_COUNTRANGE& r : s.ranges) ids.push_back(p->AddTextRange(r));
            for (int32_t a : s.anchors) keys.push_back(p->AddOffset(a));
        }
        // The pointer used for the setup is gone by now, so the exported function opens the page
        // by itself, as it would for any caller.
        EXPECT_EQ(edit(page), L_OK);
        State out;
        PagePtr p(page);
        out.letters = static_cast<int32_t>(p->GetNumberOfLetters(nullptr));
        for (uint32_t id : ids) {
            _LS_COUNTRANGE r{};
            p->GetTextRange(id, &r);
            out.ranges.push_back(r);
        }
        for (uint32_t key : keys) out.anchors.push_back(p->GetOffsetPos(key, nullptr));
        return out;
    }
    int files = 0;
};

// Ranges are compared as text, so a failure prints them readably; {0, 1} and {1, 3} become "[0,1)
// [1,3) ". The order counts as well.
std::string Show(const std::vector<_LS_COUNTRANGE>& ranges) {
    std::string s;
    for (const auto& r : ranges) s += "[" + std::to_string(r.first) + "," + std::to_string(r.last) + ") ";
    return s;
}

TEST_F(FollowingEdits, TheCasesThatDecideTheShiftRules) {
    // The edits copy only the pointer and not the letters, so this vector has to outlive the
    // cases, and none of them may ask for more than two letters.
    const std::vector<_LS_LETTER> two(2, Letter('n'));
    const _LS_LETTER* n2 = two.data();
    // Inserting after letter p gives the new letters to the range that holds p: after 0, the
    // ranges {0, 1} and {1, 3} become {0, 2} and {2, 4} with one letter. An anchor on p moves too,
    // so 1 becomes 3 with two letters. At the count this is a plain append, and neither ranges nor
    // anchors move.
    auto after = [&](int32_t p, int32_t n) {
        return [=](_LS_OBJID page) { return L_PPGInsertAfterLetters(page, p, n2, n); };
    };
    // Inserting before p gives the letters to the range that starts at p: {0, 1} stays and {1, 3}
    // becomes {1, 4}. Anchors at p or later move, so an anchor at 1 goes to 3 before letter 1 but
    // stays for an insertion before 2. Even at the count the anchor there moves, from 3 to 5,
    // unlike in an append.
    auto before = [&](int32_t p, int32_t n) {
        return [=](_LS_OBJID page) { return L_PPGInsertBeforeLetters(page, p, n2, n); };
    };
    // Positions inside the deleted part fall to its start, and later ones move back by its length.
    // With {2, 5} the anchors 4 and 5 both become 2, 6 becomes 3 and 8 becomes 5. A range lying
    // wholly inside survives as the empty {2, 2} and is not removed.
    auto remove = [](int32_t f, int32_t l) {
        return [=](_LS_OBJID page) { return L_PPGDeleteLetters(page, _LS_COUNTRANGE{f, l}); };
    };
    // Replacing the letters does not adjust the positions: with one letter left, the range {1, 3}
    // and the anchor 3 stay as they were, past the end of the text.
    auto set = [&](int32_t n) { return [=](_LS_OBJID page) { return L_PPGSetLetters(page, n2, n); }; };
    auto add = [&](int32_t n) { return [=](_LS_OBJID page) { return L_PPGAddLetters(page, n2, n); }; };
    // The first state is what the page is given; the last two members are the ranges and anchors
    // expected after the edit, in the same order.
    struct Case {
        const char* name;
        State before;
        std::function<RECERR(_LS_OBJID)> edit;
        std::vector<_LS_COUNTRANGE> ranges;
        std::vector<int32_t> anchors;
    } cases[] = {
        // In front, after the last letter, at the count.
        {"after -1", {3, {{0, 3}}, {}}, after(-1, 2), {{0, 5}}, {}},
        {"after the last letter", {3, {{0, 3}}, {}}, after(2, 2), {{0, 5}}, {}},
        {"after the count", {3, {{0, 3}}, {}}, after(3, 2), {{0, 3}}, {}},
        // The anchor on the insertion letter itself moves with insert-after.
        {"anchor, after 1", {3, {}, {1}}, after(1, 2), {}, {3}},
        {"anchor, before 1", {3, {}, {1}}, before(1, 2), {}, {3}},
        {"anchor, before 2", {3, {}, {1}}, before(2, 2), {}, {1}},
        {"anchors, after -1", {3, {}, {0, 3}}, after(-1, 2), {}, {2, 5}},
        {"anchor at the count, append", {3, {}, {3}}, after(3, 2), {}, {3}},
        {"anchor at the count, before the count", {3, {}, {3}}, before(3, 2), {}, {5}},
        // Which neighbour takes the new letters.
        {"before 1, two ranges", {3, {{0, 1}, {1, 3}}, {}}, before(1, 1), {{0, 1}, {1, 4}}, {}},
        {"after 0, two ranges", {3, {{0, 1}, {1, 3}}, {}}, after(0, 1), {{0, 2}, {2, 4}}, {}},
        // An empty range at 0 takes the letters of an empty page only.
        {"empty page, before 0", {0, {{0, 0}}, {0}}, before(0, 2), {{0, 2}}, {2}},
        {"letters, before 0", {3, {{0, 0}}, {}}, before(0, 2), {{0, 0}}, {}},
        {"empty page, after -1", {0, {{0, 0}}, {0}}, after(-1, 2), {{0, 2}}, {2}},
        {"empty page, after the count", {0, {{0, 0}}, {0}}, after(0, 2), {{0, 0}}, {0}},
        // Deleting {2, 5} of eight letters.
        {"delete",
         {8, {{3, 8}, {0, 2}, {1, 6}, {2, 5}}, {4, 6, 2, 5, 8}},
         remove(2, 5),
         {{2, 5}, {0, 2}, {1, 3}, {2, 2}},
         {2, 3, 2, 2, 5}},
        {"delete nothing", {3, {{1, 2}}, {1}}, remove(1, 1), {{1, 2}}, {1}},
        // Appending and replacing touch no range and no anchor, also past the new end.
        {"add", {3, {{0, 3}}, {3}}, add(2), {{0, 3}}, {3}},
        {"set fewer", {3, {{1, 3}}, {3}}, set(1), {{1, 3}}, {3}},
        {"set none", {3, {{1, 3}}, {2}}, set(0), {{1, 3}}, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        State s = After(c.before, c.edit);
        // Both sides go through Show, so a range that was lost or has changed places is reported
        // as well as a wrong bound.
        EXPECT_EQ(Show(s.ranges), Show(c.ranges));
        EXPECT_EQ(s.anchors, c.anchors);
    }
}

} // namespace
