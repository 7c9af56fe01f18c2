// Walking a page's formats piece by piece: the page's own iterator through the exported functions,
// the end-of-run rules, the getters of a piece and of a walk that has none, and the handles that
// other objects of the library use.
#include <functional>

#include "LogPageTest.h"

namespace {

using namespace lptest;

// The tests share the page behind lpg, and most drive its single own iterator: an Init call places
// it, NextTextRun moves it to a piece, and the GetTextRun calls read that piece. That order
// matters, because a getter answers from wherever the last Init or Next left the iterator. Ranges
// are half open, so {0, 12} covers letters 0 to 11.
class Iteration : public LogPageTest {};

TEST_F(Iteration, AWalkGivesEachRunOnceThenTheEnd) {
    NewPage(u"abcdefghijkl");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 12}}));
    // The piece's text and the default format of a new run, with every flag clear.
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    // Pieces() walks until no piece is left, so each use needs a fresh start before it, and so
    // does the single step that follows.
    ASSERT_EQ(Pieces().size(), 1u);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
    const VWCHAR* text = nullptr;
    // The text pointer is filled by the getter and belongs to the piece that NextTextRun has just
    // given; without that step there is no piece to read.
    ASSERT_EQ(L_LPGGetTextRunText(lpg, &text), L_OK);
    EXPECT_EQ(std::u16string(text), u"abcdefghijkl");
    _LS_CHARATTR format{};
    ASSERT_EQ(L_LPGGetTextRunFormat(lpg, &format), L_OK);
    EXPECT_TRUE(SameFormat(format, vantu::DefaultCharFormat()));
    int32_t size = 0;
    // The flag starts at 9, a value the getter would not give, so the 0 expected below shows that
    // it was really written. The two identifiers start at 5 for the same reason.
    uint32_t isSet = 9;
    EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &size, &isSet), L_OK);
    EXPECT_EQ(size, 1000);
    EXPECT_EQ(isSet, 0u);
    size = 0;
    EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &size, nullptr), L_OK) << "the flag pointer may be null";
    EXPECT_EQ(size, 1000);
    _LS_OBJID font = 5, style = 5;
    EXPECT_EQ(L_LPGGetTextRunFontId(lpg, &font), L_OK);
    EXPECT_EQ(L_LPGGetTextRunLCharStyle(lpg, &style), L_OK);
    EXPECT_EQ(font, 0u);
    EXPECT_EQ(style, 0u);

    // A font and a style show as identifiers of the page's file.
    ASSERT_EQ(L_LPGSetLFontId(lpg, _LS_COUNTRANGE{0, 12}, VantuMakeId(0, 0, 77)), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{0, 12}, VantuMakeId(0, 0, 78)), L_OK);
    // The walk starts again after the format calls, so that the getters read the run as it stands
    // with its new font and style.
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
    EXPECT_EQ(L_LPGGetTextRunFontId(lpg, &font), L_OK);
    EXPECT_EQ(L_LPGGetTextRunLCharStyle(lpg, &style), L_OK);
    // What was set with VantuMakeId(0, 0, 77) comes back as the identifier that the page's own
    // table makes from 77, so the two forms must not be compared directly.
    EXPECT_EQ(font, Table()->MakeObjId(77));
    EXPECT_EQ(style, Table()->MakeObjId(78));
}

// A format with twelve different fields is put on letters 0 to 2 of six, which gives the runs [0,
// 3) and [3, 6). Walking both lets one table check the set value with flag 1 and the default value
// with flag 0.
TEST_F(Iteration, EveryFieldGetterReadsItsFieldAndItsFlag) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    _LS_CHARATTR f{};
    // Twelve bits, as many as the fields filled in below, so that every one of them counts as set
    // on the first run.
    f.set = 0xFFF;
    f.size = 1200;
    f.style = L_FS_BOLD;
    f.under = static_cast<_LE_UNDERLINE>(2);
    f.strike = static_cast<_LE_STRIKETHROUGH>(1);
    f.subSuper = static_cast<_LE_SUPERSCRIPT>(3);
    f.fColor = 0x123456;
    f.bColor = 0x654321;
    f.lang = 7;
    // A negative value shows that the spacing keeps its sign on the way through the format and the
    // int32_t getter.
    f.spacing = -20;
    f.scale = 800;
    f.direction = static_cast<_LE_TEXTDIRECTION>(2);
    f.variant = 9;
    ASSERT_EQ(L_LPGSetCharFormat(lpg, _LS_COUNTRANGE{0, 3}, f), L_OK);
    const _LS_CHARATTR d = vantu::DefaultCharFormat();
    using U = std::function<RECERR(uint32_t*, uint32_t*)>;
    using I = std::function<RECERR(int32_t*, uint32_t*)>;
    // A case fills either u or i, and the loop picks by testing u. The expected values are int64_t
    // so that unsigned colours and a signed -20 fit the same column without wrapping.
    struct Case {
        const char* name;
        U u;
        I i;
        int64_t set, unset;
    } cases[] = {
        {"size",
         {},
         [&](int32_t* v, uint32_t* s) { return L_LPGGetTextRunFontSize(lpg, v, s); },
         1200,
         d.size},
        {"style",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunFontStyle(lpg, v, s); },
         {},
         1,
         d.style},
        {"underline",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunUnderline(lpg, v, s); },
         {},
         2,
         d.under},
        {"strike",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunStrikethrough(lpg, v, s); },
         {},
         1,
         d.strike},
        {"subSuper",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunSubSuperScript(lpg, v, s); },
         {},
         3,
         d.subSuper},
        {"fColor",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunForegroundColor(lpg, v, s); },
         {},
         0x123456,
         d.fColor},
        {"bColor",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunBackgroundColor(lpg, v, s); },
         {},
         0x654321,
         d.bColor},
        {"language",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunLanguage(lpg, v, s); },
         {},
         7,
         d.lang},
        {"spacing",
         {},
         [&](int32_t* v, uint32_t* s) { return L_LPGGetTextRunCharSpacing(lpg, v, s); },
         -20,
         d.spacing},
        {"scale",
         {},
         [&](int32_t* v, uint32_t* s) { return L_LPGGetTextRunFontScale(lpg, v, s); },
         800,
         d.scale},
        {"direction",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunTextDirection(lpg, v, s); },
         {},
         2,
         d.direction},
        {"variant",
         [&](uint32_t* v, uint32_t* s) { return L_LPGGetTextRunFontVariant(lpg, v, s); },
         {},
         9,
         d.variant},
    };
    // Piece 1 is the formatted run, piece 2 the default one.
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    // The iterator is not restarted between the rounds: the second NextTextRun must go on to the
    // default run.
    for (int piece = 0; piece < 2; ++piece) {
        _LS_COUNTRANGE r;
        uint32_t found = 0;
        ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
        ASSERT_EQ(found, 1u);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << " piece " << piece);
            uint32_t flag = 7;
            int64_t value = 0;
            if (c.u) {
                uint32_t v = 0;
                EXPECT_EQ(c.u(&v, &flag), L_OK);
                // The null call comes after the good one and the flag is compared later, so a
                // refused call must not leave a different flag behind.
                EXPECT_EQ(c.u(nullptr, &flag), L_ERROR_PARAMETER);
                value = static_cast<uint32_t>(v);
            } else {
                int32_t v = 0;
                EXPECT_EQ(c.i(&v, &flag), L_OK);
                EXPECT_EQ(c.i(nullptr, &flag), L_ERROR_PARAMETER);
                value = v;
            }
            // A field that was never set still gives a value, the default one; the flag alone
            // tells the two situations apart.
            EXPECT_EQ(value, piece == 0 ? c.set : c.unset);
            EXPECT_EQ(flag, piece == 0 ? 1u : 0u);
        }
    }
}

// A range that starts and ends inside runs is clipped at both ends and split at the run border.
// With a border at 6, the range {4, 8} gives {4, 6} and then {6, 8}, and the getters follow the
// piece.
TEST_F(Iteration, ARangeIsWalkedInPiecesOfTheRunsItCrosses) {
    NewPage(u"abcdefghijkl");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{6, 12}, 1400), L_OK);
    ASSERT_EQ(RunRanges(), Ranges({{0, 6}, {6, 12}}));
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{4, 8}), L_OK);
    for (auto [piece, size] :
         {std::pair{_LS_COUNTRANGE{4, 6}, 1000}, std::pair{_LS_COUNTRANGE{6, 8}, 1400}}) {
        _LS_COUNTRANGE r;
        uint32_t found = 0;
        ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
        EXPECT_EQ(found, 1u);
        EXPECT_EQ(r, piece);
        int32_t got = 0;
        EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &got, nullptr), L_OK);
        EXPECT_EQ(got, size);
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_LPGGetTextRunText(lpg, &text), L_OK);
        EXPECT_EQ(std::u16string(text), piece.first == 4 ? u"ef" : u"gh") << "the clipped piece's letters";
    }
    // The range ended at 8, before the letters did, so the walk stays at its end until the next
    // Init. A range that outlasts the runs behaves differently, as the last lines of this test
    // show.
    EXPECT_EQ(Pieces(), Ranges({})) << "once the range is used up every call ends";
    EXPECT_EQ(Pieces(), Ranges({}));

    // Empty and reversed ranges give no piece, and neither does one that starts at the end of the
    // text. An end past the letters is cut back: {11, 40} gives {11, 12} on twelve letters. None
    // of these is an error while no end-of-run rule is set.
    struct Case {
        _LS_COUNTRANGE range;
        std::vector<_LS_COUNTRANGE> pieces;
    } cases[] = {
        {{5, 5}, {}},
        {{0, 12}, Ranges({{0, 6}, {6, 12}})},
        {{6, 7}, Ranges({{6, 7}})},
        {{11, 40}, Ranges({{11, 12}})},
        {{12, 40}, {}},
        {{8, 3}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range);
        ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, c.range), L_OK);
        EXPECT_EQ(Pieces(), c.pieces);
    }
    // A range that reaches past the letters ends when the runs run out; the next call starts over.
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{0, 40}), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 6}, {6, 12}}));
    // The second list equals the first although no Init stands between them. The first walk
    // stopped because the runs ran out at 12, short of 40, so the next call began again from the
    // range's start.
    EXPECT_EQ(Pieces(), Ranges({{0, 6}, {6, 12}}));
}

// Three rules end a piece early: after a letter with a bit of the after mask, after a tab, and
// before a letter with a bit of the before mask. They split a run and leave the page's runs alone.
TEST_F(Iteration, TheEndOfRunRulesCutPiecesInsideRunsButNeverJoinRuns) {
    struct Case {
        const char* name;
        std::u16string text;
        std::vector<std::pair<int, uint32_t>> marks; // letter, make-up bits
        // after and before are masks tested against a letter's make-up bits, while tab is a
        // switch. In "every rule" the tab at 1 ends {0, 2}. Letter 4 carries 2 and ends its piece
        // at 5, and letter 5 carries 8 and asks for a cut at the same place, so one border results
        // and no empty piece.
        uint32_t after, tab, before;
        std::vector<_LS_COUNTRANGE> pieces;
    } cases[] = {
        {"off", u"ab\tde", {{1, 4}}, 0, 0, 0, Ranges({{0, 5}})},
        {"after a tab", u"ab\tde", {}, 0, 1, 0, Ranges({{0, 3}, {3, 5}})},
        {"after a tab, ten letters", u"abc\tefghij", {}, 0, 1, 0, Ranges({{0, 4}, {4, 10}})},
        {"after make-up", u"abcde", {{1, 4}}, 4, 0, 0, Ranges({{0, 2}, {2, 5}})},
        {"after make-up, ten letters", u"abcdefghij", {{5, 1}}, 1, 0, 0, Ranges({{0, 6}, {6, 10}})},
        {"before make-up", u"abcde", {{3, 4}}, 0, 0, 4, Ranges({{0, 3}, {3, 5}})},
        {"before a marked first letter", u"abcdefghij", {{0, 1}, {5, 1}}, 0, 0, 1, Ranges({{0, 5}, {5, 10}})},
        {"a mark on the last letter", u"abcde", {{4, 4}}, 4, 0, 4, Ranges({{0, 4}, {4, 5}})},
        {"every rule", u"a\tcdefg", {{4, 2}, {5, 8}}, 2, 1, 8, Ranges({{0, 2}, {2, 5}, {5, 7}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<_LS_LETTER> letters = Text(c.text);
        // The marks go into the letters before the page is built from them, since NewPageOf takes
        // the finished letters.
        for (auto [at, bits] : c.marks) letters[static_cast<size_t>(at)].makeUp = bits;
        NewPageOf(letters, std::string(c.name) + ".qzt");
        ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        ASSERT_EQ(L_LPGSetEndOfTextRun(lpg, c.after, c.tab), L_OK);
        ASSERT_EQ(L_LPGSetEndOfTextRunBeforeMakeUp(lpg, c.before), L_OK);
        ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
        EXPECT_EQ(Pieces(), c.pieces);
        // The rules stay set for the page; a range is cut by them the same way.
        ASSERT_EQ(
            L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{1, static_cast<int32_t>(c.text.size())}),
            L_OK);
        // The expected pieces for a range starting at 1 are derived from the whole walk: pieces
        // ending at or before 1 drop out and the first remaining one starts at 1. For "every
        // rule", {0, 2}, {2, 5}, {5, 7} become {1, 2}, {2, 5}, {5, 7}.
        std::vector<_LS_COUNTRANGE> clipped;
        for (_LS_COUNTRANGE p : c.pieces)
            if (p.last > 1) clipped.push_back(_LS_COUNTRANGE{std::max(p.first, 1), p.last});
        EXPECT_EQ(Pieces(), clipped);
    }
    // Pieces end at the run's end whatever the rules say.
    NewPage(u"ab\tdefgh", "runs.qzt");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // The underline makes the runs [0, 2) and [2, 8). The tab is letter 2, so the rule cuts at 3
    // within the second run, while the border at 2 comes from the run alone.
    ASSERT_EQ(L_LPGSetUnderline(lpg, _LS_COUNTRANGE{0, 2}, 1), L_OK);
    ASSERT_EQ(L_LPGSetEndOfTextRun(lpg, 0, 1), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 2}, {2, 3}, {3, 8}}));
    // A tab search that starts past the letters is refused.
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{20, 30}), L_OK);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    // Init accepted the range; the refusal comes with the first step. The tab rule set above is
    // still on and makes the difference: without a rule, a range starting at the end of the
    // letters just gives no piece.
    EXPECT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Wrong range");
}

TEST_F(Iteration, TheMakeUpGettersReadTheFirstAndLastLetterOfThePiece) {
    std::vector<_LS_LETTER> letters = Text(u"abcde");
    // Each letter gets a bit of its own, from 0x10 for letter 0 to 0x100 for letter 4, so a value
    // read from a wrong letter would show. None of them contains bit 4, which is added to letter 2
    // alone.
    for (size_t i = 0; i < letters.size(); ++i) letters[i].makeUp = 0x10u << i;
    letters[2].makeUp |= 4;
    NewPageOf(letters);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // Mask 4 ends the piece after letter 2, giving {0, 3}. The last letter's bits are then 0x44
    // and the first letter's 0x10.
    ASSERT_EQ(L_LPGSetEndOfTextRun(lpg, 4, 0), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    ASSERT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
    ASSERT_EQ(r, (_LS_COUNTRANGE{0, 3}));
    uint32_t last = 0, first = 0;
    EXPECT_EQ(L_LPGGetTextRunMakeUpBits(lpg, &last), L_OK);
    EXPECT_EQ(L_LPGGetTextRunFirstMakeUpBits(lpg, &first), L_OK);
    EXPECT_EQ(last, letters[2].makeUp);
    EXPECT_EQ(first, letters[0].makeUp);
    EXPECT_EQ(L_LPGGetTextRunMakeUpBits(lpg, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGGetTextRunFirstMakeUpBits(lpg, nullptr), L_ERROR_PARAMETER);
}

// A walk can have no run at all, a run without a piece, or a used-up range with its last piece
// still in place. The getters answer differently in each of these, so a caller cannot take L_OK as
// proof that a value was written.
TEST_F(Iteration, BeforeAPieceAndAfterTheRunsRanOutTheGettersHaveNoRun) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 3}, 1200), L_OK);
    // Each state: whether the field getters see a run, and what the text and first make-up give.
    auto expectNoRun = [&](const char* state) {
        SCOPED_TRACE(state);
        // The outputs start with recognisable values. With no run, text, format and size stay as
        // they were, the font identifier and the set flag become 0, and the two make-up getters
        // fail instead of returning L_OK.
        const VWCHAR* text = u"untouched";
        EXPECT_EQ(L_LPGGetTextRunText(lpg, &text), L_OK);
        EXPECT_EQ(std::u16string(text), u"untouched");
        _LS_CHARATTR format{};
        format.size = 5;
        EXPECT_EQ(L_LPGGetTextRunFormat(lpg, &format), L_OK);
        EXPECT_EQ(format.size, 5);
        _LS_OBJID font = 9;
        EXPECT_EQ(L_LPGGetTextRunFontId(lpg, &font), L_OK);
        EXPECT_EQ(font, 0u);
        int32_t size = 5;
        uint32_t flag = 1;
        EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &size, &flag), L_OK);
        EXPECT_EQ(size, 5);
        EXPECT_EQ(flag, 0u);
        uint32_t bits = 0;
        EXPECT_EQ(L_LPGGetTextRunMakeUpBits(lpg, &bits), L_FERROR_INTERNAL);
        EXPECT_EQ(L_LPGGetTextRunFirstMakeUpBits(lpg, &bits), L_FERROR_INTERNAL);
    };
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    expectNoRun("after the start");
    // The end at 40 lies past the six letters, so this walk stops for lack of runs and not because
    // its range is used up. That is what leaves the iterator without a run.
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{0, 40}), L_OK);
    EXPECT_EQ(Pieces().size(), 2u);
    expectNoRun("after the runs ran out");

    // A range after the first run stands on that run, without a piece.
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{4, 6}), L_OK);
    int32_t size = 0;
    uint32_t flag = 0;
    // Letter 4 belongs to the second run, [3, 6), and Init stops on the run before it, so the
    // first NextTextRun can step onto it. Until then the field getters read 1200 from the run [0,
    // 3), which is not in the range.
    EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &size, &flag), L_OK);
    EXPECT_EQ(size, 1200);
    EXPECT_EQ(flag, 1u);
    const VWCHAR* text = nullptr;
    EXPECT_EQ(L_LPGGetTextRunText(lpg, &text), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Wrong range");
    uint32_t bits = 77;
    EXPECT_EQ(L_LPGGetTextRunFirstMakeUpBits(lpg, &bits), L_ERROR_PARAMETER);
    // With an empty piece the last-letter getter returns L_OK and writes nothing, while the
    // first-letter getter just above refuses. The 77 must survive both calls.
    EXPECT_EQ(L_LPGGetTextRunMakeUpBits(lpg, &bits), L_OK);
    EXPECT_EQ(bits, 77u) << "an empty piece has no last letter";

    // The range was used up: the getters still read the last piece.
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{1, 2}), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{1, 2}}));
    EXPECT_EQ(L_LPGGetTextRunText(lpg, &text), L_OK);
    EXPECT_EQ(std::u16string(text), u"b");
}

// NewPage leaves a page whose own iterator already exists, so the page is reopened to get the
// handle -1. The exported functions must then answer as at the end of a walk, without making a
// slot.
TEST_F(Iteration, ThePagesOwnIteratorDoesNotExistBeforeItsFirstStart) {
    NewPage(u"abc");
    Reopen();
    ASSERT_EQ(Logical().GetOwnTextRunIterator(), -1);
    const int32_t slots = Runs().GetSlotCount();
    _LS_COUNTRANGE r{5, 5};
    uint32_t found = 3;
    // A missing own iterator is an ordinary end here: L_OK, found 0 and the range {-1, -1}. The
    // page's own NextTextRun refuses the same handle -1 when it is passed in directly.
    EXPECT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(r, (_LS_COUNTRANGE{-1, -1}));
    const VWCHAR* text = u"x";
    EXPECT_EQ(L_LPGGetTextRunText(lpg, &text), L_OK);
    EXPECT_EQ(std::u16string(text), u"x");
    _LS_OBJID style = 4;
    EXPECT_EQ(L_LPGGetTextRunLCharStyle(lpg, &style), L_OK);
    EXPECT_EQ(style, 0u);
    uint32_t value = 3, flag = 3;
    EXPECT_EQ(L_LPGGetTextRunUnderline(lpg, &value, &flag), L_OK);
    EXPECT_EQ(value, 3u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(L_LPGGetTextRunMakeUpBits(lpg, &value), L_FERROR_INTERNAL);
    EXPECT_EQ(L_LPGGetTextRunFirstMakeUpBits(lpg, &value), L_FERROR_INTERNAL);
    EXPECT_EQ(Runs().GetSlotCount(), slots) << "no slot was touched or made";
    // The first start makes it.
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 3}}));
}

TEST_F(Iteration, WalkingAPageThatIsNotOpenWarnsAndWorks) {
    NewPage(u"abc");
    // A page read from its file is held by nobody: the caller has not opened it.
    Reopen();
    // The last error is cleared before each step to be judged, so that a code read afterwards
    // comes from that step. The calls themselves return L_OK; the warning shows up in the last
    // error alone.
    L_DeleteLastError();
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    // Cleared again to show that NextTextRun, called inside Pieces(), records the warning by
    // itself and not just Init.
    L_DeleteLastError();
    EXPECT_EQ(Pieces(), Ranges({{0, 3}}));
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    // Once opened, nothing is recorded; the getters never test.
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    L_DeleteLastError();
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(Pieces(), Ranges({{0, 3}}));
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
    int32_t size = 0;
    // The page is closed again by now, yet reading from the iterator's position records no
    // warning.
    EXPECT_EQ(L_LPGGetTextRunFontSize(lpg, &size, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
}

TEST_F(Iteration, NullOutArgumentsAreRefused) {
    NewPage(u"abc");
    _LS_COUNTRANGE r;
    uint32_t found;
    // These are the calls without a set flag, plus the two outputs of NextTextRun. Null value
    // pointers of the field getters and the make-up getters are covered in the tests for those
    // getters.
    const std::pair<const char*, std::function<RECERR()>> calls[] = {
        {"NextTextRun range", [&] { return L_LPGNextTextRun(lpg, nullptr, &found); }},
        {"NextTextRun found", [&] { return L_LPGNextTextRun(lpg, &r, nullptr); }},
        {"Text", [&] { return L_LPGGetTextRunText(lpg, nullptr); }},
        {"Format", [&] { return L_LPGGetTextRunFormat(lpg, nullptr); }},
        {"FontId", [&] { return L_LPGGetTextRunFontId(lpg, nullptr); }},
        {"LCharStyle", [&] { return L_LPGGetTextRunLCharStyle(lpg, nullptr); }},
    };
    for (auto& [name, call] : calls) EXPECT_EQ(call(), L_ERROR_PARAMETER) << name;
}

// ---- handles (the library's other objects walk through them) ----------------------------------------

TEST_F(Iteration, HandlesAreSlotsThatGrowSixteenAtATimeAndAreReused) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    CLLLogicalPage& page = Logical();
    const int32_t own = page.GetOwnTextRunIterator();
    ASSERT_EQ(own, 0) << "the page header started the page's own iterator";
    std::vector<int32_t> handles;
    // Slot 0 belongs to the page itself, so sixteen more handles need slots 1 to 16. The last one
    // no longer fits the first block of sixteen and brings the count to 32.
    for (int i = 0; i < 16; ++i) {
        int32_t h = -1;
        page.CreateTextRunIterator(&h);
        handles.push_back(h);
    }
    EXPECT_EQ(handles.front(), 1);
    EXPECT_EQ(handles.back(), 16) << "the 17th slot";
    EXPECT_EQ(Runs().GetSlotCount(), 32);
    page.DeleteTextRunIterator(handles[2]);
    int32_t again = -1;
    page.CreateTextRunIterator(&again);
    // Slots 17 to 31 are free as well at this point, but the slot given back, number 3, is handed
    // out first.
    EXPECT_EQ(again, handles[2]);
    page.DeleteTextRunIterator(-1); // ignored

    // Handles the runs did not hand out are refused and touch nothing.
    page.DeleteTextRunIterator(handles[5]);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    int32_t size = 0;
    // Four kinds of bad handle: the value for no iterator, a slot that was given back, the first
    // number past the 32 slots, and one far beyond them.
    for (int32_t bad : {-1, handles[5], 32, 1 << 30}) {
        SCOPED_TRACE(bad);
        // The page's methods report failure by throwing a CLError pointer, where the exported
        // functions return a code. This helper turns a throw into its code, reading the identifier
        // before it calls Erase.
        auto code = [](auto&& f) {
            try {
                f();
            } catch (CLError* e) {
                RECERR c = e->GetErrorId();
                e->Erase();
                return c;
            }
            return L_OK;
        };
        EXPECT_EQ(code([&] { page.NextTextRun(&r, &found, bad); }), L_ERROR_PARAMETER);
        EXPECT_EQ(code([&] {
                      page.InitTextRunIteratorInRange(_LS_COUNTRANGE{0, 2}, bad);
                  }),
                  L_ERROR_PARAMETER);
        EXPECT_EQ(code([&] { page.GetTextRunFontSize(&size, bad, nullptr); }), L_ERROR_PARAMETER);
        // Deleting -1 is ignored, as shown above, so it is left out here. Deleting a freed handle
        // a second time is refused like the out-of-range ones.
        if (bad >= 0) {
            EXPECT_EQ(code([&] { page.DeleteTextRunIterator(bad); }), L_ERROR_PARAMETER);
        }
    }
    // The refused calls with 32 and 1 << 30 must not have grown the slots to reach those numbers.
    EXPECT_EQ(Runs().GetSlotCount(), 32);
}

// Position and range belong to the handle, not to the page. The steps of a and b are interleaved
// across the run border at 4, so shared state would show up as a wrong piece.
TEST_F(Iteration, TwoHandlesWalkTheSamePageOnTheirOwn) {
    NewPage(u"abcdefgh");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{4, 8}, 1300), L_OK);
    CLLLogicalPage& page = Logical();
    int32_t a = -1, b = -1;
    page.CreateTextRunIterator(&a);
    page.CreateTextRunIterator(&b);
    page.InitTextRunIteratorInRange(_LS_COUNTRANGE{0, 8}, a);
    page.InitTextRunIteratorInRange(_LS_COUNTRANGE{2, 6}, b);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    page.NextTextRun(&r, &found, a);
    EXPECT_EQ(r, (_LS_COUNTRANGE{0, 4}));
    page.NextTextRun(&r, &found, b);
    EXPECT_EQ(r, (_LS_COUNTRANGE{2, 4}));
    page.NextTextRun(&r, &found, b);
    EXPECT_EQ(r, (_LS_COUNTRANGE{4, 6}));
    int32_t size = 0;
    uint32_t flag = 0;
    // b has already moved on to the run [4, 8) with size 1300, while a was stepped once and must
    // still read 1000.
    page.GetTextRunFontSize(&size, a, &flag);
    EXPECT_EQ(size, 1000) << "a still stands on the first run";
    page.GetTextRunFontSize(&size, b, &flag);
    EXPECT_EQ(size, 1300);
    const VWCHAR* text = nullptr;
    page.GetTextRunText(&text, b);
    EXPECT_EQ(std::u16string(text), u"ef");
    page.NextTextRun(&r, &found, a);
    EXPECT_EQ(r, (_LS_COUNTRANGE{4, 8}));
    page.NextTextRun(&r, &found, a);
    EXPECT_EQ(found, 0u);
    page.DeleteTextRunIterator(a);
    page.DeleteTextRunIterator(b);
}

// Format changes and deletions can free a run while a handle stands on it. The slot must then be
// moved to a run that still exists, or the handle would point at a freed one.
TEST_F(Iteration, ASlotOnARunThatAFormatFreesMovesToTheRunBefore) {
    NewPage(u"abcdefgh");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{4, 8}, 1300), L_OK);
    CLLLogicalPage& page = Logical();
    int32_t h = -1;
    page.CreateTextRunIterator(&h);
    page.InitTextRunIteratorInRange(_LS_COUNTRANGE{0, 8}, h);
    _LS_COUNTRANGE r;
    uint32_t found = 0;
    page.NextTextRun(&r, &found, h);
    // The first step gives [0, 4), and the second puts the handle on [4, 8), the run that is about
    // to disappear.
    page.NextTextRun(&r, &found, h);
    ASSERT_EQ(r, (_LS_COUNTRANGE{4, 8}));
    // The run [4, 8) merges into [0, 4): the slot stands on the run that took its letters.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{4, 8}, 1000), L_OK);
    // Size 1000 equals the first run's value, but the run still counts its size as set. Clearing
    // bit 0x1 removes that last difference, so the two runs become one.
    ASSERT_EQ(L_LPGClearCharFormatSetBits(lpg, _LS_COUNTRANGE{4, 8}, 0x1), L_OK);
    ASSERT_EQ(RunRanges(), Ranges({{0, 8}}));
    CLTextRun* current = nullptr;
    ASSERT_EQ(Runs().GetCurrentRun(&current, h), 1);
    EXPECT_EQ(current, Runs().GetFirstRun());
    // So does one on a run that a deletion empties.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1100), L_OK);
    // The new size splits the merged run into [0, 2) and [2, 8). The handle is restarted and
    // stepped twice to stand on the second, whose letters are all deleted next.
    page.InitTextRunIteratorInRange(_LS_COUNTRANGE{0, 8}, h);
    page.NextTextRun(&r, &found, h);
    page.NextTextRun(&r, &found, h);
    ASSERT_EQ(r, (_LS_COUNTRANGE{2, 8}));
    ASSERT_EQ(L_LPGDeleteLetters(lpg, _LS_COUNTRANGE{2, 8}), L_OK);
    ASSERT_EQ(Runs().GetCurrentRun(&current, h), 1);
    EXPECT_EQ(current, Runs().GetFirstRun());
    // The moved handle can still be used: after a restart it walks the two letters that are left,
    // and the range's end at 8 is cut back to 2.
    page.InitTextRunIteratorInRange(_LS_COUNTRANGE{0, 8}, h);
    page.NextTextRun(&r, &found, h);
    EXPECT_EQ(r, (_LS_COUNTRANGE{0, 2}));
}

} // namespace
