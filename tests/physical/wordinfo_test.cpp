// Word infos of the physical page: adding and counting them, a new word info's values, alternative
// words and their walk, ranges across letter edits and refused ranges, the page's walk with and
// without a letter filter, deletion, flags and shapes, read-only refusals, the not-opened warning,
// the record through real files and damaged records.
#include <functional>
#include <memory>
#include <tuple>

#include "PhysPageTest.h"
#include "VantuPhysZones.h"
#include "codec/LObjData.h"
#include "physical/LPWordInfo.h"
#include "physical/LPZone.h"

namespace {

using namespace ptest;

// Checks word infos through the library's L_PWI and L_PPG calls, looking into the object table and
// the page's anchor list where a call alone does not show enough. A word info belongs to a page
// and holds alternative words, flags, a shape and two anchors that stand for its letters. The page
// lists its word infos and walks them, so a range set on the word info must come out of the page's
// walk as well. Both walks are started by an Init call and then moved on by Next calls until an id
// of 0 or a null text marks the end. The helpers below do this and preset their results with
// values that a call must overwrite.
class WordInfos : public PhysPageTest {
protected:
    _LS_COUNTRANGE Range(_LS_OBJID word) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_PWIGetRange(word, &r), L_OK) << LastError();
        return r;
    }
    // The page's walk from its start: the word infos with their letters.
    std::vector<std::pair<_LS_OBJID, _LS_COUNTRANGE>> Walk(_LS_OBJID page, const _LS_COUNTRANGE* filter) {
        std::vector<std::pair<_LS_OBJID, _LS_COUNTRANGE>> out;
        EXPECT_EQ(L_PPGInitPWordInfoIterator(page, filter), L_OK);
        // The bound keeps a walk that never reaches its end from hanging the test.
        for (int guard = 0; guard < 1000; ++guard) {
            // Preset to something other than 0, because 0 is the end mark and has to come from the
            // call.
            _LS_OBJID word = 7;
            _LS_COUNTRANGE range{-9, -9};
            EXPECT_EQ(L_PPGNextPWordInfoId(page, &word, &range), L_OK);
            if (word == 0) break;
            out.emplace_back(word, range);
        }
        return out;
    }
    std::vector<_LS_OBJID> Ids(_LS_OBJID page, const _LS_COUNTRANGE* filter) {
        std::vector<_LS_OBJID> ids;
        for (auto& [id, range] : Walk(page, filter)) ids.push_back(id);
        return ids;
    }
    std::vector<std::u16string> Words(_LS_OBJID word) {
        std::vector<std::u16string> out;
        EXPECT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            // Any pointer that is not null will do: the end is told by null, which the call must
            // write itself.
            const VWCHAR* text = reinterpret_cast<const VWCHAR*>(&guard);
            EXPECT_EQ(L_PWINextAlternativeWord(word, &text), L_OK);
            if (!text) break;
            out.emplace_back(text);
        }
        return out;
    }
    uint32_t Count(_LS_OBJID page) {
        uint32_t n = 99;
        EXPECT_EQ(L_PPGGetNumberOfPWordInfo(page, &n), L_OK);
        return n;
    }
    // Counts the anchors in the page's own list. A word info with a range accounts for two of
    // them, so the difference shows anchors left behind. The page is held just for the length of
    // the call.
    size_t AnchorCount(_LS_OBJID page) {
        PagePtr p(page);
        return p->GetOffsetList()->GetCount();
    }
};

bool Same(_LS_COUNTRANGE a, _LS_COUNTRANGE b) { return a.first == b.first && a.last == b.last; }

TEST_F(WordInfos, ANewWordInfoIsEmptyAndOpen) {
    _LS_OBJID page = NewPage(Text(u"abc"));
    EXPECT_EQ(Count(page), 0u);
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    ASSERT_NE(word, 0u) << LastError();
    EXPECT_EQ(L_GetObjType(word), OBJTYP_PWORDINFO);
    // Adding also opens: the caller holds one lock and has to close the word info later.
    EXPECT_EQ(TableOf(word)->GetLockCount(VantuIdLocal(word)), 1);
    EXPECT_EQ(Count(page), 1u);
    // {-1, -1} stands for no range set yet; 0 would be a real position.
    EXPECT_TRUE(Same(Range(word), {-1, -1}));
    tagRECT dummy{};
    // Filled with a count and a pointer first, so that the empty shape read back must have been
    // written over them.
    _LS_SHAPE shape{{1, 1, 1, 1}, 3, &dummy};
    EXPECT_EQ(L_PWIGetShape(word, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
    uint32_t n = 9, flags = 9;
    EXPECT_EQ(L_PWIGetNumberOfAlternativeWord(word, &n), L_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(L_PWIGetFlags(word, &flags), L_OK);
    EXPECT_EQ(flags, 0u);
    // A walk never started, and one over no words, stand at the end.
    const VWCHAR* text = u"x";
    EXPECT_EQ(L_PWINextAlternativeWord(word, &text), L_OK);
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(Words(word).empty());
    // Identifiers of another kind, and null out-arguments.
    EXPECT_EQ(L_PPGAddPWordInfo(word), 0u);
    EXPECT_EQ(LastError().code, L_ERROR_OBJTYPE);
    EXPECT_EQ(L_PWIGetFlags(page, &flags), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_PWIGetFlags(word, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGGetNumberOfPWordInfo(page, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGNextPWordInfoId(page, nullptr, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PWIAddAlternativeWord(word, nullptr), L_ERROR_PARAMETER);
}

TEST_F(WordInfos, AlternativeWordsAreWalkedInOrderAndRemovedOneAtATime) {
    _LS_OBJID page = NewPage();
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    // The same word twice is kept twice; the list is not a set.
    for (const VWCHAR* w : {u"house", u"horse", u"house", u"hose"})
        ASSERT_EQ(L_PWIAddAlternativeWord(word, w), L_OK);
    using W = std::vector<std::u16string>;
    EXPECT_EQ(Words(word), (W{u"house", u"horse", u"house", u"hose"}));
    uint32_t n = 0;
    EXPECT_EQ(L_PWIGetNumberOfAlternativeWord(word, &n), L_OK);
    EXPECT_EQ(n, 4u);

    // A word that is not there: refused, nothing removed.
    EXPECT_EQ(L_PWIDeleteAlternativeWord(word, u"hous"), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "String not found"}));
    EXPECT_EQ(Words(word).size(), 4u);
    // A word that is there twice: one goes.
    EXPECT_EQ(L_PWIDeleteAlternativeWord(word, u"house"), L_OK);
    EXPECT_EQ(Words(word), (W{u"horse", u"house", u"hose"}));
    // The word under the walk goes first, and the walk moves on to the next one.
    ASSERT_EQ(L_PWIAddAlternativeWord(word, u"horse"), L_OK);
    ASSERT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK);
    const VWCHAR* text = nullptr;
    ASSERT_EQ(L_PWINextAlternativeWord(word, &text), L_OK); // horse; the walk stands on house
    ASSERT_EQ(L_PWINextAlternativeWord(word, &text), L_OK); // house; on hose
    ASSERT_EQ(L_PWINextAlternativeWord(word, &text), L_OK); // hose; on the last horse
    // The list is horse, house, hose, horse and the walk stands on the last one. That one is
    // removed and not the first, so the walk finds the end next and the order of the other three
    // is unchanged.
    EXPECT_EQ(L_PWIDeleteAlternativeWord(word, u"horse"), L_OK);
    ASSERT_EQ(L_PWINextAlternativeWord(word, &text), L_OK);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(Words(word), (W{u"horse", u"house", u"hose"}));

    EXPECT_EQ(L_PWIDeleteAllAlternativeWord(word), L_OK);
    EXPECT_TRUE(Words(word).empty());
    EXPECT_EQ(L_PWINextAlternativeWord(word, &text), L_OK);
    EXPECT_EQ(text, nullptr);
}

TEST_F(WordInfos, TheRangeFollowsLetterEditsAndARefusedRangeKeepsTheOldOne) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    // Taken before the word info has a range, as the base for the anchor counts below.
    const size_t none = AnchorCount(page);
    ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{2, 5}), L_OK);
    const std::vector<_LS_LETTER> three = Text(u"abc");
    // The begin anchor stands on the insert position and moves along: 2 and 5 become 5 and 8. The
    // deletion of the first three letters then takes both back by 3.
    ASSERT_EQ(L_PPGInsertBeforeLetters(page, 2, three.data(), 3), L_OK);
    EXPECT_TRUE(Same(Range(word), {5, 8}));
    ASSERT_EQ(L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 3}), L_OK);
    EXPECT_TRUE(Same(Range(word), {2, 5}));
    // The page's walk reads the same letters.
    auto walked = Walk(page, nullptr);
    ASSERT_EQ(walked.size(), 1u);
    EXPECT_TRUE(Same(walked[0].second, {2, 5}));

    // A range with its ends swapped is accepted and kept as it is, since what is refused below is
    // a position outside the page. Setting a second range also gives the first one's anchors back:
    // the count stays two above the base.
    EXPECT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{5, 2}), L_OK);
    EXPECT_TRUE(Same(Range(word), {5, 2}));
    EXPECT_EQ(AnchorCount(page), none + 2);
    // After the edits the page has 10 letters again, so 11 is one too far. After each refusal the
    // old anchors must still be in place, for the word info and for the page's walk alike.
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 11}, _LS_COUNTRANGE{-2, 1}}) {
        EXPECT_EQ(L_PWISetRange(word, bad), L_ERROR_RANGE);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_RANGE, "Too small or big value"}));
        EXPECT_TRUE(Same(Range(word), {5, 2}));
        EXPECT_EQ(AnchorCount(page), none + 2);
        walked = Walk(page, nullptr);
        ASSERT_EQ(walked.size(), 1u);
        EXPECT_TRUE(Same(walked[0].second, {5, 2}));
    }
}

TEST_F(WordInfos, ThePagesWalkIsLimitedToTheWordsTouchingTheFilter) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    // The third range covers the whole page, to tell a word with an end inside the filter from one
    // that merely lies across it.
    const _LS_COUNTRANGE ranges[] = {{2, 5}, {6, 9}, {0, 10}};
    std::vector<_LS_OBJID> words;
    for (_LS_COUNTRANGE r : ranges) {
        words.push_back(L_PPGAddPWordInfo(page));
        ASSERT_EQ(L_PWISetRange(words.back(), r), L_OK);
    }
    struct Case {
        const char* name;
        const _LS_COUNTRANGE* filter;
        std::vector<_LS_OBJID> expected;
    };
    // The expected lists fit one rule: a word is touched if its begin or its end is at or behind
    // the filter's first and before its last. For {4, 7} these are the end 5 and the begin 6; for
    // {9, 10} it is the end 9, while the end 10 is already outside. {0, 0} and a negative first
    // mean no filter at all.
    const _LS_COUNTRANGE middle{4, 7}, zero{0, 0}, negative{-1, 3}, empty{3, 3}, end{9, 10};
    const Case cases[] = {
        {"{4, 7}", &middle, {words[0], words[1]}},
        {"{0, 0}", &zero, words},
        {"none", nullptr, words},
        {"{-1, 3}", &negative, words},
        // A filter of one empty position touches nothing; {9, 10} holds the end of the second word
        // only: the third word covers it without an end inside it.
        {"{3, 3}", &empty, {}},
        {"{9, 10}", &end, {words[1]}},
    };
    for (const Case& c : cases) EXPECT_EQ(Ids(page, c.filter), c.expected) << c.name;
    // The range out is each word's letters.
    auto walked = Walk(page, nullptr);
    ASSERT_EQ(walked.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Same(walked[i].second, ranges[i])) << i;
    // Without a range out the walk goes all the same.
    ASSERT_EQ(L_PPGInitPWordInfoIterator(page, nullptr), L_OK);
    _LS_OBJID first = 0;
    EXPECT_EQ(L_PPGNextPWordInfoId(page, &first, nullptr), L_OK);
    EXPECT_EQ(first, words[0]);
}

TEST_F(WordInfos, TheWalkStopsAtAWordWithoutARange) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    _LS_OBJID first = L_PPGAddPWordInfo(page);
    _LS_OBJID second = L_PPGAddPWordInfo(page);
    ASSERT_EQ(L_PWISetRange(second, _LS_COUNTRANGE{1, 2}), L_OK);
    // The first word info has no range, so the walk ends before it gets to the second, which has
    // one. The count below does not depend on ranges.
    EXPECT_TRUE(Ids(page, nullptr).empty());
    EXPECT_EQ(Count(page), 2u);
    ASSERT_EQ(L_PWISetRange(first, _LS_COUNTRANGE{0, 1}), L_OK);
    EXPECT_EQ(Ids(page, nullptr), (std::vector<_LS_OBJID>{first, second}));
    // Setting a range leaves the walk on that word's entry: it comes again.
    ASSERT_EQ(L_PPGInitPWordInfoIterator(page, nullptr), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_PPGNextPWordInfoId(page, &id, nullptr), L_OK);
    ASSERT_EQ(L_PPGNextPWordInfoId(page, &id, nullptr), L_OK);
    EXPECT_EQ(id, second);
    // The second Next has given the last word, so without this call the walk would be at its end.
    ASSERT_EQ(L_PWISetRange(second, _LS_COUNTRANGE{3, 4}), L_OK);
    ASSERT_EQ(L_PPGNextPWordInfoId(page, &id, nullptr), L_OK);
    EXPECT_EQ(id, second);
}

TEST_F(WordInfos, AFirstRangeThatIsRefusedLeavesNoAnchorBehind) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    CVantuObjList* table = TableOf(page);
    // A word info of the page that its word-info list does not know: the list refuses its keys.
    const uint32_t unlisted = table->NewId(new CLPWordInfo(table, VantuIdLocal(page)));
    ASSERT_EQ(table->Lock(unlisted), 1);
    // In the first two cases one end is valid and the other is not, once each way round, so an
    // anchor already made for the valid end must be given back. In the third both positions are
    // valid and the refusal comes from the list, when both anchors may exist.
    const struct Case {
        const char* name;
        _LS_OBJID word;
        _LS_COUNTRANGE range;
        Failure failure;
    } cases[] = {
        {"first too far", L_PPGAddPWordInfo(page), {11, 2}, {L_ERROR_RANGE, "Too small or big value"}},
        {"last below 0", L_PPGAddPWordInfo(page), {0, -1}, {L_ERROR_RANGE, "Too small or big value"}},
        {"not listed", table->MakeObjId(unlisted), {1, 2}, {L_ERROR_OBJID, "Id not found"}},
    };
    // Counted after the cases are built, because building them adds two word infos to the page.
    const size_t anchors = AnchorCount(page);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NE(L_PWISetRange(c.word, c.range), L_OK);
        EXPECT_EQ(LastError(), c.failure);
        EXPECT_TRUE(Same(Range(c.word), {-1, -1}));
        EXPECT_EQ(AnchorCount(page), anchors);
    }
    EXPECT_EQ(Ids(page, nullptr).size(), 0u) << "the listed words still have no range";
    // The two from the add calls; the one made by hand is not counted.
    EXPECT_EQ(Count(page), 2u);
}

TEST_F(WordInfos, DeletingAWordInfoGivesItsAnchorsBackAndLeavesTheList) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    _LS_OBJID kept = L_PPGAddPWordInfo(page);
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    _LS_OBJID unranged = L_PPGAddPWordInfo(page);
    ASSERT_EQ(L_PWISetRange(kept, _LS_COUNTRANGE{0, 1}), L_OK);
    // The base is taken after the kept word info has its range, so it already holds that one's
    // anchors.
    const size_t anchors = AnchorCount(page);
    ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{3, 6}), L_OK);
    EXPECT_EQ(AnchorCount(page), anchors + 2);
    // The lock from adding is still held and does not stand in the way of the deletion.
    EXPECT_EQ(L_PWIDeletePWordInfo(word), L_OK) << LastError();
    EXPECT_FALSE(TableOf(page)->Exists(VantuIdLocal(word)));
    EXPECT_EQ(AnchorCount(page), anchors);
    EXPECT_EQ(Count(page), 2u);
    // Without a range there are no anchors to give back, and the deletion must cope with that.
    EXPECT_EQ(L_PWIDeletePWordInfo(unranged), L_OK);
    EXPECT_EQ(Count(page), 1u);
    EXPECT_EQ(Ids(page, nullptr), (std::vector<_LS_OBJID>{kept}));
    // A word info that vanished without its page knowing is dropped from the count.
    _LS_OBJID lost = L_PPGAddPWordInfo(page);
    // The table alone drops the object; the page's list is not told, and finds out when it next
    // counts.
    TableOf(lost)->DeleteObject(VantuIdLocal(lost));
    EXPECT_EQ(Count(page), 1u);
}

// A word info's lock is only a count; a physical page's takes its lists' locks with it.
static_assert(vantu::kPlainLocks<CLPWordInfo> && vantu::kPlainLocks<CLPZone>);
static_assert(!vantu::kPlainLocks<CLPPhysicalPage>);

TEST_F(WordInfos, ACallOnAHeldWordInfoGivesWhatTheWholeLookupGivesAtEachStepOfItsLife) {
    // A call on a word info its caller holds counts its lock on the entry at once. Everything a
    // call gives (its result, the last error, the locks after it, what it stored) must be what the
    // same call gives through the whole lookup, whatever happened to the word info before.
    using Outcome = std::tuple<RECERR, RECERR, std::string, int32_t, int32_t, uint32_t, uint32_t, uint32_t>;
    auto run = [this](bool light, const std::string& name) {
        while (g_pVantuManager) L_QuitVantu();
        // Each run begins with the library started afresh, so that both meet the same state and
        // differ in nothing but the way of locking and the file name.
        EXPECT_EQ(L_InitVantu(nullptr), L_OK);
        vantu::test::SetReadLocks(light);
        std::vector<Outcome> trace;
        _LS_OBJID page = NewPage(Text(u"0123456789"), L_VANTU_VERSION, name);
        _LS_OBJID word = 0;
        // Gives -1 where the table or the entry is gone, which keeps a vanished object apart from
        // one that nobody holds.
        auto locks = [&](_LS_OBJID id) {
            const CVantuObjList::Entry* e = TableOf(id) ? TableOf(id)->FindEntry(VantuIdLocal(id)) : nullptr;
            return e ? e->lockCount : -1;
        };
        // The call under test has run before this is entered, as its result is the argument. The
        // three queries start from 0, so a refused one leaves 0 in the trace. The last error is
        // read after them, so an error that one of them sets is part of the outcome too.
        auto record = [&](RECERR rc) {
            uint32_t flags = 0, count = 0, words = 0;
            L_PWIGetFlags(word, &flags);
            L_PWIGetNumberOfAlternativeWord(word, &count);
            L_PPGGetNumberOfPWordInfo(page, &words);
            const Failure last = LastError();
            trace.emplace_back(rc, last.code, last.message, locks(word), locks(page), flags, count, words);
        };
        // The calls that change a word info, each recorded.
        auto calls = [&](uint32_t flags) {
            record(L_PWISetFlags(word, flags));
            record(L_PWISetRange(word, _LS_COUNTRANGE{2, 4}));
            tagRECT rect{1, 2, 3, 4};
            record(L_PWISetShape(word, _LS_SHAPE{{0, 0, 5, 5}, 1, &rect}));
            record(L_PWIAddAlternativeWord(word, u"alt"));
            record(L_PWIDeleteAlternativeWord(word, u"none"));
        };
        // The steps share word and page and build on each other, so their order matters: each
        // starts from the locks and the identifier that the one before left.
        const std::pair<const char*, std::function<void()>> steps[] = {
            {"new, held once", [&] { word = L_PPGAddPWordInfo(page); }},
            {"held twice", [&] { record(L_PWIOpenPWordInfo(word)); }},
            {"closed once", [&] { record(L_PWIClosePWordInfo(word)); }},
            {"closed: not held", [&] { record(L_PWIClosePWordInfo(word)); }},
            {"closed without an open", [&] { record(L_PWIClosePWordInfo(word)); }},
            {"the page's file saved and opened again, the word info opened",
             [&] {
                 // The page is closed before its file. After reopening, the identifiers belong to
                 // another table, so the word info's is built anew from its local part, which the
                 // file keeps.
                 record(L_PPGCloseLPhysicalPage(page));
                 CloseFile(page);
                 const _LS_OBJID header = OpenFile(name);
                 page = PageOf(header);
                 record(L_PPGOpenLPhysicalPage(page));
                 word = TableOf(header)->MakeObjId(VantuIdLocal(word));
                 record(L_PWIOpenPWordInfo(word));
             }},
            {"another word info's identifier", [&] { word = page; }},
            {"deleted while held",
             [&] {
                 // A new word info is needed, since the step before has put the page's identifier
                 // into word.
                 word = L_PPGAddPWordInfo(page);
                 record(L_PWIDeletePWordInfo(word));
             }},
            {"gone from its table while held",
             [&] {
                 word = L_PPGAddPWordInfo(page);
                 TableOf(word)->DeleteObject(VantuIdLocal(word));
             }},
        };
        // Raised before each round of calls, so the steps store 2, 3, 4 and so on, and a value
        // left over from an earlier step would be noticed.
        uint32_t flags = 1;
        for (const auto& [what, step] : steps) {
            SCOPED_TRACE(what);
            step();
            calls(++flags);
        }
        record(L_PPGCloseLPhysicalPage(page));
        // Leaves the light way switched on whichever way this run used, so the tests that follow
        // do not inherit the other one.
        vantu::test::SetReadLocks(true);
        return trace;
    };
    const std::vector<Outcome> whole = run(false, "whole.qzt");
    const std::vector<Outcome> light = run(true, "light.qzt");
    // Stops the test on unequal lengths, as the loop below indexes both traces by the same number.
    ASSERT_EQ(light.size(), whole.size());
    for (size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(light[i], whole[i]) << "outcome " << i;
}

TEST_F(WordInfos, FlagsAndShapesAreKept) {
    _LS_OBJID page = NewPage();
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    // Bits at both ends of the value, to show that all 32 are kept and not a narrower part.
    ASSERT_EQ(L_PWISetFlags(word, 0xF00D0001u), L_OK);
    uint32_t flags = 0;
    EXPECT_EQ(L_PWIGetFlags(word, &flags), L_OK);
    EXPECT_EQ(flags, 0xF00D0001u);
    tagRECT rects[3] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}};
    ASSERT_EQ(L_PWISetShape(word, _LS_SHAPE{{0, 0, 20, 20}, 3, rects}), L_OK);
    _LS_SHAPE back{};
    ASSERT_EQ(L_PWIGetShape(word, &back), L_OK);
    ASSERT_EQ(back.count, 3);
    EXPECT_EQ(back.rects[2].bottom, 12);
    // A count below 0 is taken as no rectangles: the pointer given is ignored and null comes back.
    // A count above 0 without a pointer is refused in the last line.
    ASSERT_EQ(L_PWISetShape(word, _LS_SHAPE{{0, 0, 1, 1}, -2, rects}), L_OK);
    ASSERT_EQ(L_PWIGetShape(word, &back), L_OK);
    EXPECT_EQ(back.rects, nullptr);
    EXPECT_EQ(L_PWISetShape(word, _LS_SHAPE{{0, 0, 1, 1}, 1, nullptr}), L_ERROR_PARAMETER);
}

TEST_F(WordInfos, WordInfosAreStoredAndRefusedOnAReadOnlyFile) {
    for (uint32_t version : {0x1001u, L_VANTU_VERSION}) {
        SCOPED_TRACE(version);
        // A file of its own for each version, so the second round does not meet the first one's
        // file.
        const std::string name = "w" + std::to_string(version) + ".qzt";
        _LS_OBJID page = NewPage(Text(u"0123456789"), version, name);
        _LS_OBJID word = L_PPGAddPWordInfo(page);
        ASSERT_EQ(L_PWIAddAlternativeWord(word, u"alpha"), L_OK);
        // An empty word is a word like the others: it must survive saving and be told from the end
        // of the walk, which is a null pointer and not an empty text.
        ASSERT_EQ(L_PWIAddAlternativeWord(word, u""), L_OK);
        ASSERT_EQ(L_PWIAddAlternativeWord(word, u"\u00e9t\u00e9"), L_OK);
        ASSERT_EQ(L_PWISetFlags(word, 5), L_OK);
        ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{3, 7}), L_OK);
        tagRECT rect{1, 2, 3, 4};
        ASSERT_EQ(L_PWISetShape(word, _LS_SHAPE{{0, 0, 5, 5}, 1, &rect}), L_OK);
        _LS_OBJID second = L_PPGAddPWordInfo(page);
        ASSERT_EQ(L_PWISetRange(second, _LS_COUNTRANGE{8, 9}), L_OK);
        // The locks from adding are returned before the page is closed, so nothing is still held
        // when the file is opened again.
        EXPECT_EQ(L_PWIClosePWordInfo(word), L_OK);
        EXPECT_EQ(L_PWIClosePWordInfo(second), L_OK);
        ClosePage(page);

        _LS_OBJID header = OpenFile(name, 1);
        page = PageOf(header);
        // The local part of an identifier stays the same across saving; the rest depends on the
        // opened file, so the identifiers are put together again.
        word = TableOf(header)->MakeObjId(VantuIdLocal(word));
        second = TableOf(header)->MakeObjId(VantuIdLocal(second));
        EXPECT_EQ(Words(word), (std::vector<std::u16string>{u"alpha", u"", u"\u00e9t\u00e9"}));
        uint32_t flags = 0;
        EXPECT_EQ(L_PWIGetFlags(word, &flags), L_OK);
        EXPECT_EQ(flags, 5u);
        EXPECT_TRUE(Same(Range(word), {3, 7}));
        _LS_SHAPE shape{};
        ASSERT_EQ(L_PWIGetShape(word, &shape), L_OK);
        ASSERT_EQ(shape.count, 1);
        EXPECT_EQ(shape.rects[0].bottom, 4);
        EXPECT_EQ(Count(page), 2u);
        // The first word ends at 7, before the filter, and the second begins at 8, right on its
        // first position. So the anchors are shown to come back from the file and to work for the
        // filter.
        const _LS_COUNTRANGE late{8, 10};
        EXPECT_EQ(Ids(page, &late), (std::vector<_LS_OBJID>{second}));

        // Every change is refused and changes nothing.
        EXPECT_EQ(L_PWIAddAlternativeWord(word, u"beta"), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
        EXPECT_EQ(L_PWIDeleteAlternativeWord(word, u"alpha"), L_ERROR_READONLY);
        EXPECT_EQ(L_PWIDeleteAllAlternativeWord(word), L_ERROR_READONLY);
        EXPECT_EQ(Words(word).size(), 3u);
        EXPECT_EQ(L_PWISetFlags(word, 0), L_ERROR_READONLY);
        EXPECT_EQ(L_PWISetShape(word, _LS_SHAPE{}), L_ERROR_READONLY);
        // The range {0, 0} would be valid on this page, so the refusal comes from the read-only
        // file and not from the positions.
        EXPECT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{0, 0}), L_ERROR_READONLY);
        EXPECT_TRUE(Same(Range(word), {3, 7}));
        EXPECT_EQ(L_PWIDeletePWordInfo(word), L_ERROR_READONLY);
        EXPECT_EQ(L_PPGAddPWordInfo(page), 0u);
        EXPECT_EQ(LastError().code, L_ERROR_READONLY);
        EXPECT_EQ(Count(page), 2u);
        CloseFile(header);
    }
}

TEST_F(WordInfos, WalkingWithoutOpeningWarnsAndGoesOn) {
    _LS_OBJID page = NewPage(Text(u"abc"), L_VANTU_VERSION, "n.qzt");
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    ASSERT_EQ(L_PWIAddAlternativeWord(word, u"abc"), L_OK);
    ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{0, 3}), L_OK);
    EXPECT_EQ(L_PWIClosePWordInfo(word), L_OK);
    ClosePage(page);
    _LS_OBJID header = OpenFile("n.qzt");
    page = PageOf(header);
    word = TableOf(header)->MakeObjId(VantuIdLocal(word));
    // The calls still return L_OK; the warning is found in the last error alone. That is why the
    // last error is cleared before each call: otherwise an older warning could pass for a new one.
    const Failure warning{L_WARNING_NOTOPENED, "Object Not Opend"};
    L_DeleteLastError();
    EXPECT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK);
    EXPECT_EQ(LastError(), warning);
    L_DeleteLastError();
    EXPECT_EQ(L_PPGInitPWordInfoIterator(page, nullptr), L_OK);
    EXPECT_EQ(LastError(), warning);
    L_DeleteLastError();
    _LS_OBJID id = 0;
    EXPECT_EQ(L_PPGNextPWordInfoId(page, &id, nullptr), L_OK);
    // The warning does not stop the walk, which still gives the word info.
    EXPECT_EQ(id, word);
    EXPECT_EQ(LastError(), warning);
    // Counting gives no warning; opened objects none at all.
    L_DeleteLastError();
    EXPECT_EQ(Count(page), 1u);
    EXPECT_EQ(LastError().code, L_OK);
    // With a lock of the caller's the same walk leaves the last error as it was cleared above.
    ASSERT_EQ(L_PWIOpenPWordInfo(word), L_OK);
    EXPECT_EQ(Words(word), (std::vector<std::u16string>{u"abc"}));
    EXPECT_EQ(LastError().code, L_OK);
    EXPECT_EQ(L_PWIClosePWordInfo(word), L_OK);
    EXPECT_EQ(L_PWIClosePWordInfo(word), L_OK); // no lock of the caller's left: nothing happens
    // Two closes after one open must end at 0 and not below.
    EXPECT_EQ(TableOf(word)->GetLockCount(VantuIdLocal(word)), 0);
    CloseFile(header);
}

TEST_F(WordInfos, TheRecordIsTheSameAtEveryVersionAndADamagedOneIsRefused) {
    _LS_OBJID page = NewPage(Text(u"abcdef"));
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    ASSERT_EQ(L_PWIAddAlternativeWord(word, u"ab"), L_OK);
    ASSERT_EQ(L_PWISetFlags(word, 0x01020304), L_OK);
    ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{1, 2}), L_OK);
    auto& w = *Sub<CLPWordInfo>(word, VantuIdLocal(word));
    CLObjData base, first;
    // The part that objects share is written alone first; its length tells where the word info's
    // own fields begin.
    w.WriteBase(base);
    first.SetVersion(0xFFFFFFFFu);
    w.Write(first);
    // shape 20, word count 4, one word of two units 8, keys 8, flags 4
    ASSERT_EQ(first.GetLength(), base.GetLength() + 44);
    // Read as eleven values of 32 bits, 44 bytes in all. The first five are the shape, so the word
    // count is at index 5. The bytes are copied out because the position behind the base part need
    // not be aligned.
    const uint8_t* d = first.GetData() + base.GetLength();
    uint32_t v[11];
    std::memcpy(v, d, sizeof v);
    EXPECT_EQ(v[5], 1u);          // word count
    EXPECT_EQ(v[6], 2u);          // units of the word
    // Two units of 16 bits read as one value with the low byte first: a is 0x61 and b is 0x62, so
    // the first letter lands in the low half.
    EXPECT_EQ(v[7], 0x00620061u); // "ab"
    EXPECT_EQ(v[8], w.Anchors().begin);
    EXPECT_EQ(v[9], w.Anchors().end);
    EXPECT_EQ(v[10], 0x01020304u); // flags
    // The first record was written with the highest possible version number. Equal bytes at much
    // lower ones show that the layout does not depend on the version.
    for (uint32_t version : {0x1001u, 0x2005u}) {
        CLObjData other;
        other.SetVersion(version);
        w.Write(other);
        ASSERT_EQ(other.GetLength(), first.GetLength());
        EXPECT_EQ(std::memcmp(other.GetData(), first.GetData(), first.GetLength()), 0);
    }
    // Cuts the record at every length short of the full one, from nothing at all up to one byte
    // missing. Each must be refused, so no field at the end is optional.
    for (uint32_t cut = 0; cut < first.GetLength(); ++cut) {
        CLObjData damaged;
        damaged.SetType(OBJTYP_PWORDINFO);
        damaged.SetData(first.GetData(), cut);
        EXPECT_NE(Catch([&] { CLPWordInfo loaded(TableOf(word), damaged); }).code, 0) << cut;
    }
    // A word count that promises more words than the record holds.
    std::vector<uint8_t> bytes(first.GetData(), first.GetData() + first.GetLength());
    const uint32_t many = 0x40000000;
    // 20 bytes of shape lie between the base part and the word count. The record holds a single
    // word, so reading must fail instead of going on past its end or building a list of that size.
    std::memcpy(&bytes[base.GetLength() + 20], &many, 4);
    CLObjData damaged;
    damaged.SetType(OBJTYP_PWORDINFO);
    damaged.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    EXPECT_NE(Catch([&] { CLPWordInfo loaded(TableOf(word), damaged); }).code, 0);
}

TEST_F(WordInfos, TheDumpShowsTheWords) {
    _LS_OBJID page = NewPage();
    _LS_OBJID word = L_PPGAddPWordInfo(page);
    ASSERT_EQ(L_PWIAddAlternativeWord(word, u"one"), L_OK);
    ASSERT_EQ(L_PWIAddAlternativeWord(word, u"two"), L_OK);
    ASSERT_EQ(L_PWISetFlags(word, 7), L_OK);
    // Filled with zeros, so the text read back from it ends behind whatever the dump writes.
    std::vector<char> text(2048, 0);
    Sub<CLPWordInfo>(word, VantuIdLocal(word))->Dump(text.data(), text.size());
    const std::string dump(text.data());
    // The words are each followed by a comma and a space, the last one included. No range was set,
    // so the begin anchor shows as id 0, which is no anchor.
    for (const char* piece : {"********** CLPWordInfo **********\n",
                              "Alternative Word List: \n{one, two, }\n", "beginOffsetId: 0\n", "Status: 7\n"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
}

} // namespace
