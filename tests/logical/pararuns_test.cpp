// A paragraph's character formats through its exported functions: walking the runs of its text,
// the getters with and without resolution through the page's styles, the logical document's view
// on a page of a storage, the setters over parts, and a long random sequence of setters checked
// against a plain model of every letter's format.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogArea.h"
#include "VantuLogPara.h"
#include "VantuLogStyles.h"
#include "core/VantuPtr.h"
#include "document/LDCharStyle.h"
#include "document/LDFont.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "document/DocChildAdd.h"
#include "document/DocFormatLinks.h"
#include "logical/LLPara.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;
using PieceList = std::vector<std::pair<int32_t, int32_t>>;

// The code expected for a refused part, letter position or value; the message text read right
// after it tells these refusals apart.
constexpr RECERR kParam = L_ERROR_PARAMETER;

// Fixture for a logical page whose paragraphs lie in one area. A test calls MakeParas first and
// then addresses the paragraphs as paras[0], paras[1] and so on, in the order of the regions it
// gave. Regions count the page's letters, while the parts given to the setters and walks count
// from the paragraph's first letter.
class ParaRuns : public LogPageTest {
protected:
    // A page of the text with one area holding a paragraph over each page region, closed again.
    void MakeParas(const std::u16string& text, std::initializer_list<std::pair<int32_t, int32_t>> regions,
                   uint32_t makeUp = 0) {
        // The counter gives each page a file name of its own, so one test can call this again and
        // again, as the loop over the setters does.
        NewPage(text, "p" + std::to_string(files++) + ".qzt", L_VANTU_VERSION, makeUp);
        Fill(lpg, regions);
    }
    // Regions are half open: {5, 15} takes the page's letters 5 to 14. The page is a parameter
    // because the storage fixture builds its own page and fills it through this same function.
    void Fill(_LS_OBJID logical, std::initializer_list<std::pair<int32_t, int32_t>> regions) {
        const _LS_OBJID area = L_LPGAddLArea(logical);
        ASSERT_NE(area, 0u);
        // Drops the ids of an earlier page, so that an index into paras refers to the page filled
        // last.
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
    // The pieces of the paragraph's walk from where it stands to its end.
    static PieceList Walk(_LS_OBJID p) {
        PieceList out;
        // The bound keeps a walk that never reports its end from hanging the test; it would come
        // back as 10000 pieces and fail the comparison.
        for (int guard = 0; guard < 10000; ++guard) {
            // Neither start value is a legal answer: -5 is not the -1 expected at the end, and 7
            // is not a truth value the function gives, so an output left unwritten shows up.
            _LS_COUNTRANGE r{-5, -5};
            uint32_t found = 7;
            EXPECT_EQ(L_LPNextTextRun(p, &r, &found), L_OK) << LastMessage();
            if (!found) {
                EXPECT_EQ(r.first, -1);
                EXPECT_EQ(r.last, -1);
                break;
            }
            out.emplace_back(r.first, r.last);
        }
        return out;
    }
    // Starts over and then collects, so the result doesn't depend on where an earlier walk of this
    // paragraph stopped.
    static PieceList WalkAll(_LS_OBJID p) {
        EXPECT_EQ(L_LPInitTextRunIterator(p), L_OK);
        return Walk(p);
    }
    // Steps the walk to its piece number `n` (from a new start).
    static void StepTo(_LS_OBJID p, int n) {
        ASSERT_EQ(L_LPInitTextRunIterator(p), L_OK);
        for (int i = 0; i <= n; ++i) {
            _LS_COUNTRANGE r{};
            uint32_t found = 0;
            ASSERT_EQ(L_LPNextTextRun(p, &r, &found), L_OK);
            ASSERT_EQ(found, 1u);
        }
    }
    // Reads the size of the current piece. The start value -77 comes back unchanged when the
    // getter succeeds without writing, which is how the tests recognise that there is no current
    // run.
    static int32_t Size(_LS_OBJID p, uint32_t resolve, uint32_t* isSet = nullptr) {
        int32_t v = -77;
        EXPECT_EQ(L_LPGetTextRunFontSize(p, &v, isSet, resolve), L_OK) << LastMessage();
        return v;
    }
    // The style comes back closed and with no field set, so it contributes to a resolved format
    // only what the test then sets on it.
    _LS_OBJID CharStyle() {
        const _LS_OBJID s = L_LPGAddLCharStyle(lpg);
        EXPECT_NE(s, 0u);
        EXPECT_EQ(L_LCSCloseLCharStyle(s), L_OK);
        return s;
    }
    // The family is passed as a plain number and the pitch is fixed at 1, as no test here depends
    // on the pitch of a page font.
    _LS_OBJID Font(const std::u16string& name, uint32_t family) {
        const _LS_OBJID f = L_LPGAddLFont(lpg);
        EXPECT_NE(f, 0u);
        EXPECT_EQ(L_LFSetAttr(f, _LS_FONTATTR{name.c_str(), static_cast<_LE_FONTFAMILY>(family),
                                              static_cast<_LE_FONTPITCH>(1)}),
                  L_OK);
        EXPECT_EQ(L_LFCloseLFont(f), L_OK);
        return f;
    }
    int files = 0;
    std::vector<_LS_OBJID> paras;
};

// ---- walking -------------------------------------------------------------------------------------------

TEST_F(ParaRuns, AWalkGivesRelativePiecesCutAtRunBoundsAndEndsWithMinusOne) {
    // The middle paragraph starts at page letter 5 and is ten letters long, so a page position x
    // appears in its walk as x - 5.
    MakeParas(u"0123456789abcdefghij", {{0, 5}, {5, 15}, {15, 20}});
    const _LS_OBJID p = paras[1];
    EXPECT_EQ(WalkAll(p), (PieceList{{0, 10}})) << "one run that reaches beyond the paragraph";
    EXPECT_EQ(Walk(p), PieceList{}) << "the end stays the end";

    // The part {4, 10} is page letters 9 to 14. The page's single run is cut at 9 and at 15, and
    // the first of these cuts appears in the walk as 9 - 5 = 4.
    ASSERT_EQ(L_LPSetFontSize(p, _LS_COUNTRANGE{4, 10}, 1200), L_OK);
    EXPECT_EQ(WalkAll(p), (PieceList{{0, 4}, {4, 10}}));
    // Limits the walk to a part. The pieces are clipped to it but still count from the paragraph's
    // start, hence {2, 4} and {4, 6} and not {0, 2} and {2, 4}.
    ASSERT_EQ(L_LPSetTextRunIteratorPosition(p, _LS_COUNTRANGE{2, 6}), L_OK);
    EXPECT_EQ(Walk(p), (PieceList{{2, 4}, {4, 6}}));
    EXPECT_EQ(WalkAll(paras[2]), (PieceList{{0, 5}})) << "the next paragraph's walk is its own";
}

TEST_F(ParaRuns, APartOutsideTheParagraphIsRefusedAndTheWalkGoesOn) {
    MakeParas(u"0123456789abcdefghij", {{0, 5}, {5, 15}, {15, 20}});
    const _LS_OBJID p = paras[1];
    ASSERT_EQ(L_LPSetFontSize(p, _LS_COUNTRANGE{4, 10}, 1200), L_OK);
    ASSERT_EQ(L_LPInitTextRunIterator(p), L_OK);
    // Runs the walk to its end first, so the pieces read at the end of the test can only come from
    // the position set next.
    ASSERT_EQ(Walk(p).size(), 2u);
    ASSERT_EQ(L_LPSetTextRunIteratorPosition(p, _LS_COUNTRANGE{0, 4}), L_OK);
    // The paragraph has ten letters. The four parts are an end one too far, an empty part past the
    // end, a negative start and a negative end; being empty doesn't excuse {11, 11}.
    for (_LS_COUNTRANGE bad :
         {_LS_COUNTRANGE{0, 11}, _LS_COUNTRANGE{11, 11}, _LS_COUNTRANGE{-1, 2}, _LS_COUNTRANGE{2, -1}}) {
        SCOPED_TRACE(testing::Message() << bad.first << "," << bad.last);
        EXPECT_EQ(L_LPSetTextRunIteratorPosition(p, bad), kParam);
        EXPECT_EQ(LastMessage(), "Wrong text region");
    }
    // The position {0, 4} was set before the refused calls and no step was taken since, so its one
    // piece must still be waiting.
    EXPECT_EQ(Walk(p), (PieceList{{0, 4}})) << "the walk started before goes on";
}

TEST_F(ParaRuns, AWalkFunctionOnAParagraphWithoutAWalkStartsOneAndOnlyLogsIt) {
    MakeParas(u"0123456789", {{2, 8}});
    const _LS_OBJID p = paras[0];
    // With the paragraph open no not-opened warning is due, so after the error is cleared any
    // recorded code could only come from the walk's implicit start.
    ASSERT_EQ(L_LPOpenLPara(p), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(Walk(p), (PieceList{{0, 6}}));
    EXPECT_EQ(LastCode(), L_OK) << "nothing is recorded for the start";
    ASSERT_EQ(L_LPCloseLPara(p), L_OK);
}

TEST_F(ParaRuns, WalkingAParagraphTheCallerDidNotOpenWarnsAndStillWorks) {
    MakeParas(u"0123456789", {{2, 8}});
    // The steps run in this order: the first starts the walk, and the second takes its first
    // piece, which is why it expects found to be 1.
    for (auto step : std::vector<std::function<RECERR()>>{[&] { return L_LPInitTextRunIterator(paras[0]); },
                                                          [&] {
                                                              _LS_COUNTRANGE r{};
                                                              uint32_t found = 0;
                                                              const RECERR rc =
                                                                  L_LPNextTextRun(paras[0], &r, &found);
                                                              EXPECT_EQ(found, 1u);
                                                              return rc;
                                                          }}) {
        // Cleared before each step, so the warning left by the first call can't pass for that of
        // the second.
        L_DeleteLastError();
        EXPECT_EQ(step(), L_OK);
        // The call itself returns L_OK; the warning is found only in the last recorded error.
        EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    }
}

TEST_F(ParaRuns, BeforeTheFirstPieceAndAfterTheLastThereIsNoCurrentRun) {
    // Paragraph 1 starts at page letter 4, right behind the run formatted below. A getter that
    // took the run in front of the walk's range would give 1800 and the style's id.
    MakeParas(u"0123456789", {{0, 4}, {4, 10}});
    // The run before the walk's range carries a size of its own: it must not show through.
    ASSERT_EQ(L_LPSetFontSize(paras[0], _LS_COUNTRANGE{0, 4}, 1800), L_OK);
    const _LS_OBJID cs = CharStyle();
    ASSERT_EQ(L_LPSetLCharStyle(paras[0], _LS_COUNTRANGE{0, 4}, cs), L_OK);
    const _LS_OBJID p = paras[1];
    // Without a current run the getters differ. The size and the text pointer keep what the caller
    // had, the flag and the style id are set to 0, and all of these calls succeed. The start
    // values 5, 99 and "unchanged" are there to make these cases distinguishable.
    auto noRun = [&](const char* when) {
        SCOPED_TRACE(when);
        uint32_t isSet = 5;
        EXPECT_EQ(Size(p, 0, &isSet), -77);
        EXPECT_EQ(isSet, 0u);
        _LS_OBJID id = 99;
        EXPECT_EQ(L_LPGetTextRunLCharStyle(p, &id), L_OK);
        EXPECT_EQ(id, 0u);
        const VWCHAR* text = u"unchanged";
        EXPECT_EQ(L_LPGetTextRunText(p, &text), L_OK);
        EXPECT_EQ(std::u16string(text), u"unchanged");
        uint32_t bits = 0;
        // The two make-up getters are the exception: without a current run they fail instead of
        // leaving the value alone.
        EXPECT_EQ(L_LPGetTextRunMakeUpBits(p, &bits), L_FERROR_INTERNAL);
        EXPECT_EQ(L_LPGetTextRunFirstMakeUpBits(p, &bits), L_FERROR_INTERNAL);
    };
    ASSERT_EQ(L_LPInitTextRunIterator(p), L_OK);
    noRun("after the start");
    // Reading to the end leaves the walk behind its last piece, the second place where no run is
    // current.
    ASSERT_EQ(Walk(p).size(), 1u);
    noRun("after the end");
    StepTo(p, 0);
    uint32_t isSet = 5;
    // Shows that value and flag are separate: the run stores a size of 1000 although its size bit
    // is not set.
    EXPECT_EQ(Size(p, 0, &isSet), 1000) << "the run's stored size";
    EXPECT_EQ(isSet, 0u);
    const VWCHAR* text = nullptr;
    ASSERT_EQ(L_LPGetTextRunText(p, &text), L_OK);
    EXPECT_EQ(std::u16string(text), u"456789");
}

TEST_F(ParaRuns, TheEndRulesSetThroughOneParagraphCutTheWalksOfAnother) {
    MakeParas(u"0123456789abcdefghij", {{0, 5}, {5, 15}, {15, 20}});
    // Position 1 of this paragraph is page letter 6 and position 6 is page letter 11. The bits
    // alone cut nothing; the walk is whole until an end rule names them.
    ASSERT_EQ(L_LPSetMakeUpBits(paras[1], 1, 0x4), L_OK);
    ASSERT_EQ(L_LPSetMakeUpBits(paras[1], 6, 0x8), L_OK);
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 10}}));
    // This rule ends a piece behind a letter that carries one of the bits: letter 1 has 0x4, so
    // the piece ends at 2. It is set through paragraph 0 and yet cuts the walk of paragraph 1.
    ASSERT_EQ(L_LPSetEndOfTextRun(paras[0], 0x4, 0), L_OK);
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 2}, {2, 10}}));
    // This rule ends a piece in front of the letter: letter 6 has 0x8, so one piece ends at 6 and
    // the next begins with that letter. The earlier rule stays in force beside it.
    ASSERT_EQ(L_LPSetEndOfTextRunBeforeMakeUp(paras[2], 0x8), L_OK);
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 2}, {2, 6}, {6, 10}}));
    // Piece 1 is {2, 6}. Its first letter is 2 and its last is 5, and neither carries a bit, so
    // both getters give 0.
    StepTo(paras[1], 1);
    uint32_t last = 0, first = 0;
    ASSERT_EQ(L_LPGetTextRunMakeUpBits(paras[1], &last), L_OK);
    ASSERT_EQ(L_LPGetTextRunFirstMakeUpBits(paras[1], &first), L_OK);
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(first, 0u);
    // Piece 2 is {6, 10} and begins with the letter that carries 0x8.
    StepTo(paras[1], 2);
    ASSERT_EQ(L_LPGetTextRunFirstMakeUpBits(paras[1], &first), L_OK);
    EXPECT_EQ(first, 0x8u);
    // A mask of 0 switches a rule off. Both have to be cleared to get the uncut walk back, since
    // each is kept separately.
    ASSERT_EQ(L_LPSetEndOfTextRun(paras[0], 0, 0), L_OK);
    ASSERT_EQ(L_LPSetEndOfTextRunBeforeMakeUp(paras[0], 0), L_OK);
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 10}}));
}

TEST_F(ParaRuns, AfterATabTheWalkEndsWhenTheRuleSaysSo) {
    std::u16string text = u"0123456789";
    // Page letter 6 is letter 1 of the second paragraph, so the piece that includes the tab ends
    // at 2.
    text[6] = u'\t';
    MakeParas(text, {{0, 5}, {5, 10}});
    // The last argument turns on the tab rule; the mask of 0 beside it means that no make-up bit
    // takes part.
    ASSERT_EQ(L_LPSetEndOfTextRun(paras[0], 0, 1), L_OK);
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 2}, {2, 5}}));
}

// ---- resolution through the page's styles ------------------------------------------------------------

TEST_F(ParaRuns, AFieldComesFromTheRunThenItsStyleThenTheParagraphStylesStyleThenTheDefault) {
    MakeParas(u"0123456789", {{0, 10}});
    const _LS_OBJID p = paras[0];
    const _LS_OBJID runStyle = CharStyle();
    // The run's style sets only the size, while the paragraph style's character style sets size,
    // underline and font. Size therefore shows which source comes first, and underline and font
    // show the step past a source that has no answer.
    ASSERT_EQ(L_LCSSetFontSize(runStyle, 2400), L_OK);
    const _LS_OBJID paraChars = CharStyle();
    const _LS_OBJID font = Font(u"Times", 2);
    ASSERT_EQ(L_LCSSetUnderline(paraChars, static_cast<_LE_UNDERLINE>(1)), L_OK);
    ASSERT_EQ(L_LCSSetFontSize(paraChars, 3000), L_OK);
    ASSERT_EQ(L_LCSSetLFontId(paraChars, font), L_OK);
    const _LS_OBJID ps = L_LPGAddLParaStyle(lpg);
    ASSERT_EQ(L_LPSSetLCharStyle(ps, paraChars), L_OK);
    ASSERT_EQ(L_LPSCloseLParaStyle(ps), L_OK);
    // Styling only the first half cuts the page's run at 5: piece 0 has a run style, and piece 1
    // can get its fields only from the paragraph style.
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 5}, runStyle), L_OK);

    StepTo(p, 0);
    uint32_t isSet = 9;
    // Without resolve the stored value comes back even though its bit is not set; with resolve
    // such a value doesn't count and the styles are asked.
    EXPECT_EQ(Size(p, 0, &isSet), 1000);
    EXPECT_EQ(isSet, 0u);
    EXPECT_EQ(Size(p, 1, &isSet), 2400) << "the run's style";
    EXPECT_EQ(isSet, 1u);
    uint32_t under = 55;
    ASSERT_EQ(L_LPGetTextRunUnderline(p, &under, &isSet, 1), L_OK);
    EXPECT_EQ(under, 0u) << "no paragraph style yet: the default";
    EXPECT_EQ(isSet, 0u);

    // No new walk is started after this link is set, so the next getter shows that the paragraph
    // style is read when a getter asks and not when the walk starts.
    ASSERT_EQ(L_LPSetLParaStyle(p, ps), L_OK);
    ASSERT_EQ(L_LPGetTextRunUnderline(p, &under, &isSet, 1), L_OK);
    EXPECT_EQ(under, 1u);
    EXPECT_EQ(isSet, 1u);
    EXPECT_EQ(Size(p, 1, nullptr), 2400) << "the run's style comes before the paragraph style's";
    // The language is set in none of the sources, so the default value comes back with the flag 0.
    uint32_t language = 0;
    ASSERT_EQ(L_LPGetTextRunLanguage(p, &language, &isSet, 1), L_OK);
    EXPECT_EQ(language, 0xFFFFFFFFu);
    EXPECT_EQ(isSet, 0u);
    _LS_OBJID f = 1;
    // The font id has no flag: 0 means the run names no font. With resolve the search passes the
    // run's style, which has none, and finds the one of the paragraph style's character style.
    ASSERT_EQ(L_LPGetTextRunLFontId(p, &f, 0), L_OK);
    EXPECT_EQ(f, 0u);
    ASSERT_EQ(L_LPGetTextRunLFontId(p, &f, 1), L_OK);
    EXPECT_EQ(f, font);

    StepTo(p, 1);
    EXPECT_EQ(Size(p, 1, &isSet), 3000) << "no run style: the paragraph style's";
    // The size is now the same over the whole paragraph, but the styles of the halves still
    // differ, so the bound at 5 stays and piece 0 still has the run style with 2400.
    ASSERT_EQ(L_LPSetFontSize(p, _LS_COUNTRANGE{0, 10}, 1800), L_OK);
    StepTo(p, 0);
    EXPECT_EQ(Size(p, 1, &isSet), 1800) << "the run's own size wins";

    _LS_CHARATTR fmt{};
    ASSERT_EQ(L_LPGetTextRunFormat(p, &fmt, 1), L_OK);
    // The mask collects the bits found on the way: 0x1 for the run's own size and 0x4 for the
    // underline from the paragraph style. The remaining fields hold default values with their bits
    // clear.
    EXPECT_EQ(fmt.set, 0x5u);
    EXPECT_EQ(fmt.size, 1800);
    EXPECT_EQ(fmt.under, 1u);
    EXPECT_EQ(fmt.subSuper, 1u);
    EXPECT_EQ(fmt.bColor, 0xFF000002u);
    EXPECT_EQ(fmt.scale, 1000);

    // A paragraph style that is gone: nothing more from it, and the link reads as null afterwards.
    const int32_t locks = g_pVantuManager->GetLockCount(runStyle);
    // Deleting the style doesn't visit the paragraphs that name it, so the paragraph keeps an id
    // that leads nowhere.
    ASSERT_EQ(L_LPSDeleteLParaStyle(ps), L_OK);
    _LS_OBJID link = 0;
    ASSERT_EQ(L_LPGetLParaStyle(p, &link), L_OK);
    EXPECT_EQ(link, ps) << "kept until a resolving getter meets it";
    // This call meets the dead link. It succeeds with the default, and it changes the paragraph as
    // a side effect: the link is 0 from here on.
    ASSERT_EQ(L_LPGetTextRunUnderline(p, &under, &isSet, 1), L_OK);
    EXPECT_EQ(under, 0u);
    EXPECT_EQ(isSet, 0u);
    ASSERT_EQ(L_LPGetLParaStyle(p, &link), L_OK);
    EXPECT_EQ(link, 0u);
    EXPECT_EQ(g_pVantuManager->GetLockCount(runStyle), locks) << "every style looked at is given back";
}

TEST_F(ParaRuns, WithNothingSetAnywhereTheResolvedFormatIsTheDefaults) {
    MakeParas(u"0123", {{0, 4}});
    StepTo(paras[0], 0);
    _LS_CHARATTR fmt;
    // Fills every byte with a pattern, so a field the getter left unwritten would differ from the
    // expected defaults.
    std::memset(&fmt, 0x5A, sizeof fmt);
    ASSERT_EQ(L_LPGetTextRunFormat(paras[0], &fmt, 1), L_OK);
    _LS_CHARATTR expected = vantu::DefaultCharFormat();
    EXPECT_TRUE(lptest::SameFormat(fmt, expected));
    // The record still holds the defaults from the call before, so a getter that wrote only
    // flagged fields would be noticed wherever the stored values differ from them.
    ASSERT_EQ(L_LPGetTextRunFormat(paras[0], &fmt, 0), L_OK);
    EXPECT_TRUE(lptest::SameFormat(fmt, RunList()[0].format)) << "the run's stored values";
}

TEST_F(ParaRuns, LinksToObjectsOfAnotherKindGiveNothingAndAMissingStyleFails) {
    MakeParas(u"0123456789", {{0, 5}, {5, 10}});
    const _LS_OBJID p = paras[1];
    const _LS_OBJID font = Font(u"Times", 2);
    // The run's style names a paragraph, the paragraph's style names a font.
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 5}, paras[0]), L_OK);
    // Both links now lead to live objects of the wrong kind. The resolving getters pass over them
    // as if there were no link and report no error.
    ASSERT_EQ(L_LPSetLParaStyle(p, font), L_OK);
    StepTo(p, 0);
    uint32_t isSet = 3;
    EXPECT_EQ(Size(p, 1, &isSet), 1000);
    EXPECT_EQ(isSet, 0u);
    _LS_PARATTR pf{};
    ASSERT_EQ(L_LPGetParFormat(p, &pf, 1), L_OK);
    EXPECT_EQ(pf.set, 0u);
    _LS_OBJID link = 0;
    // Compare the deleted paragraph style in the test above, whose link is set to 0 by a resolving
    // getter: only an object that is gone has that effect, not one of another kind.
    ASSERT_EQ(L_LPGetLParaStyle(p, &link), L_OK);
    EXPECT_EQ(link, font) << "a link to a live object is kept";

    // A run style that names nothing.
    const _LS_OBJID gone = CharStyle();
    // The id outlives its object. The setter below accepts it all the same, so a run can name a
    // style that doesn't exist, and this comes out only when a getter resolves.
    ASSERT_EQ(L_LCSDeleteLCharStyle(gone), L_OK);
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 5}, gone), L_OK);
    StepTo(p, 0);
    int32_t v = 0;
    // A missing character style makes the getter fail, unlike a missing paragraph style, which
    // counts as none.
    EXPECT_EQ(L_LPGetTextRunFontSize(p, &v, nullptr, 1), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Page Character Style not exist");
    EXPECT_EQ(L_LPGetTextRunFontSize(p, &v, nullptr, 0), L_OK) << "without resolve nothing is looked up";
}

// ---- setters over parts
// ------------------------------------------------------------------------------------

TEST_F(ParaRuns, EverySetterChangesExactlyItsPartAndItsField) {
    // One row for each setter: the call with its value, the single bit it must raise in the
    // format's mask, and a check that the value reached its own field.
    struct Case {
        const char* name;
        std::function<RECERR(_LS_OBJID, _LS_COUNTRANGE)> set;
        uint32_t bit;
        std::function<bool(const _LS_CHARATTR&)> holds;
    } cases[] = {
        {"size", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetFontSize(p, r, 2222); }, 0x1,
         [](const _LS_CHARATTR& f) { return f.size == 2222; }},
        {"style", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetFontStyle(p, r, 2, 1); }, 0x2,
         [](const _LS_CHARATTR& f) { return f.style == 2u; }},
        {"underline", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetUnderline(p, r, 3); }, 0x4,
         [](const _LS_CHARATTR& f) { return f.under == 3u; }},
        {"strike", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetStrikethrough(p, r, 1); }, 0x8,
         [](const _LS_CHARATTR& f) { return f.strike == 1u; }},
        {"subsuper", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetSubSuperScript(p, r, 2); }, 0x10,
         [](const _LS_CHARATTR& f) { return f.subSuper == 2u; }},
        {"fg", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetForegroundColor(p, r, 0xFF); }, 0x20,
         [](const _LS_CHARATTR& f) { return f.fColor == 0xFFu; }},
        {"bg", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetBackgroundColor(p, r, 0xEE); }, 0x40,
         [](const _LS_CHARATTR& f) { return f.bColor == 0xEEu; }},
        {"language", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetLanguage(p, r, 7); }, 0x80,
         [](const _LS_CHARATTR& f) { return f.lang == 7u; }},
        {"spacing", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetCharSpacing(p, r, -3); }, 0x100,
         [](const _LS_CHARATTR& f) { return f.spacing == -3; }},
        {"scale", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetFontScale(p, r, 1500); }, 0x200,
         [](const _LS_CHARATTR& f) { return f.scale == 1500; }},
        {"direction", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetTextDirection(p, r, 1); }, 0x400,
         [](const _LS_CHARATTR& f) { return f.direction == 1u; }},
        {"variant", [](_LS_OBJID p, _LS_COUNTRANGE r) { return L_LPSetFontVariant(p, r, 9); }, 0x800,
         [](const _LS_CHARATTR& f) { return f.variant == 9u; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page for each case, so the bits of one setter can't be mistaken for those of the
        // next.
        MakeParas(u"0123456789abcdef", {{0, 4}, {4, 12}, {12, 16}});
        // The paragraph starts at page letter 4, so {2, 5} is page letters 6 to 8 and the page's
        // one run becomes {0, 6}, {6, 9} and {9, 16}.
        ASSERT_EQ(c.set(paras[1], _LS_COUNTRANGE{2, 5}), L_OK) << LastMessage();
        const std::vector<lptest::RunView> runs = RunList();
        ASSERT_EQ(runs.size(), 3u);
        EXPECT_EQ(runs[1].range.first, 6);
        EXPECT_EQ(runs[1].range.last, 9);
        // Compared as a whole and not masked, so a setter that raised a second bit would fail too.
        EXPECT_EQ(runs[1].format.set, c.bit);
        EXPECT_TRUE(c.holds(runs[1].format));
        // The OR of both masks is 0 only if neither neighbour was touched.
        EXPECT_EQ(runs[0].format.set | runs[2].format.set, 0u);
        // Read back through the walk, as the run of the middle piece.
        StepTo(paras[1], 1);
        // The paragraph's pieces are {0, 2}, {2, 5} and {5, 8}, so piece 1 is the part that was
        // set.
        _LS_CHARATTR fmt{};
        ASSERT_EQ(L_LPGetTextRunFormat(paras[1], &fmt, 0), L_OK);
        EXPECT_EQ(fmt.set, c.bit);
        EXPECT_TRUE(c.holds(fmt));
    }
}

TEST_F(ParaRuns, StylesAddOrReplaceAndMasksAreORedOrCleared) {
    MakeParas(u"0123456789", {{0, 10}});
    const _LS_OBJID p = paras[0];
    uint32_t style = 0;
    // Starts a new walk for each reading, so the value comes from the runs as the last setter left
    // them.
    auto styleNow = [&] {
        StepTo(p, 0);
        EXPECT_EQ(L_LPGetTextRunFontStyle(p, &style, nullptr, 0), L_OK);
        return style;
    };
    // The last argument picks the mode, 0 to add and 1 to replace. From nothing, adding 2 gives 2,
    // adding 1 gives 3, and replacing with 1 gives 1.
    ASSERT_EQ(L_LPSetFontStyle(p, _LS_COUNTRANGE{0, 10}, 2, 0), L_OK);
    EXPECT_EQ(styleNow(), 2u) << "a run without the bit counts as style 0";
    ASSERT_EQ(L_LPSetFontStyle(p, _LS_COUNTRANGE{0, 10}, 1, 0), L_OK);
    EXPECT_EQ(styleNow(), 3u);
    ASSERT_EQ(L_LPSetFontStyle(p, _LS_COUNTRANGE{0, 10}, 1, 1), L_OK);
    EXPECT_EQ(styleNow(), 1u);

    _LS_CHARATTR given = vantu::DefaultCharFormat();
    // Only fields whose bit is set here are taken over, in this case the foreground color alone.
    given.set = 0x20;
    given.fColor = 0x123456;
    given.size = 0; // not flagged: neither taken nor refused
    ASSERT_EQ(L_LPSetCharFormat(p, _LS_COUNTRANGE{0, 10}, given), L_OK) << LastMessage();
    _LS_CHARATTR fmt{};
    StepTo(p, 0);
    ASSERT_EQ(L_LPGetTextRunFormat(p, &fmt, 0), L_OK);
    // 0x20 is added to the 0x2 left by the font style setter above: the given mask is ORed into
    // the run's mask and doesn't replace it.
    EXPECT_EQ(fmt.set, 0x22u);
    EXPECT_EQ(fmt.fColor, 0x123456u);
    EXPECT_EQ(fmt.size, 1000);
    // Clearing takes away the bit alone, so a getter without resolve still gives the color, with
    // the flag 0.
    ASSERT_EQ(L_LPClearCharFormatSetBits(p, _LS_COUNTRANGE{0, 10}, 0x20), L_OK);
    StepTo(p, 0);
    uint32_t isSet = 1, color = 0;
    ASSERT_EQ(L_LPGetTextRunForegroundColor(p, &color, &isSet, 0), L_OK);
    EXPECT_EQ(isSet, 0u);
    EXPECT_EQ(color, 0x123456u) << "the value stays";
}

TEST_F(ParaRuns, SizesAndScalesBelowOneAreRefusedBeforeAnyRunIsCut) {
    MakeParas(u"0123456789", {{0, 10}});
    const _LS_OBJID p = paras[0];
    _LS_CHARATTR withSize = vantu::DefaultCharFormat();
    // 0x21 flags the color as well as the size. The color is acceptable, but the bad size refuses
    // the whole format, so none of it is applied.
    withSize.set = 0x21;
    withSize.size = 0;
    _LS_CHARATTR withScale = vantu::DefaultCharFormat();
    withScale.set = 0x200;
    withScale.scale = -4;
    const std::vector<std::function<RECERR(_LS_COUNTRANGE)>> refused = {
        [&](_LS_COUNTRANGE r) { return L_LPSetFontSize(p, r, 0); },
        [&](_LS_COUNTRANGE r) { return L_LPSetFontScale(p, r, 0); },
        [&](_LS_COUNTRANGE r) { return L_LPSetCharFormat(p, r, withSize); },
        [&](_LS_COUNTRANGE r) { return L_LPSetCharFormat(p, r, withScale); },
    };
    const std::vector<lptest::RunView> before = RunList();
    for (size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        // {3, 6} lies inside the paragraph, so the value is the only ground for refusal. A setter
        // that cut the run before looking at the value would leave more runs than before.
        EXPECT_EQ(refused[i](_LS_COUNTRANGE{3, 6}), kParam);
        // The same message is used for a scale as for a size.
        EXPECT_EQ(LastMessage(), "negative font size after");
        const std::vector<lptest::RunView> after = RunList();
        ASSERT_EQ(after.size(), before.size()) << "no run was cut";
        EXPECT_TRUE(lptest::SameFormat(after[0].format, before[0].format));
        // A part without letters refuses the value too and changes nothing; a part outside the
        // paragraph is refused first, as a part.
        EXPECT_EQ(refused[i](_LS_COUNTRANGE{4, 4}), kParam) << "a part without letters";
        EXPECT_EQ(LastMessage(), "negative font size after");
        EXPECT_EQ(refused[i](_LS_COUNTRANGE{4, 20}), kParam);
        EXPECT_EQ(LastMessage(), "Wrong text region");
        EXPECT_EQ(RunList().size(), before.size());
    }
}

TEST_F(ParaRuns, PartsAndPositionsOutsideTheParagraphAreRefused) {
    // The middle paragraph has four letters and more page text on either side, so a part that
    // overruns it would still hit letters of the page.
    MakeParas(u"0123456789", {{0, 3}, {3, 7}, {7, 10}});
    const _LS_OBJID p = paras[1];
    const std::vector<lptest::RunView> before = RunList();
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 5}, _LS_COUNTRANGE{5, 5}, _LS_COUNTRANGE{-1, 2}}) {
        EXPECT_EQ(L_LPSetUnderline(p, bad, 1), kParam);
        EXPECT_EQ(LastMessage(), "Wrong text region");
        // The style setter takes a part in the same way, and a null style id doesn't spare it the
        // check.
        EXPECT_EQ(L_LPSetLCharStyle(p, bad, 0), kParam);
    }
    EXPECT_EQ(RunList().size(), before.size());
    // A position names a letter, a part names bounds. 4 is a legal end of a part in this paragraph
    // but not a legal position, because its last letter is 3.
    for (int32_t position : {-1, 4, 5}) {
        SCOPED_TRACE(position);
        EXPECT_EQ(L_LPSetMakeUpBits(p, position, 0x10), kParam);
        EXPECT_EQ(LastMessage(), "Wrong char Position");
    }
    ASSERT_EQ(L_LPSetMakeUpBits(p, 3, 0x10), L_OK);
    const _LS_LETTER* letters = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_PPGGetLetters(ppg, &letters, &n), L_OK);
    // Position 3 of a paragraph that starts at page letter 3 is page letter 6; the other letters
    // must keep their make-up at 0.
    for (uint32_t i = 0; i < n; ++i) EXPECT_EQ(letters[i].makeUp, i == 6 ? 0x10u : 0u) << i;
}

TEST_F(ParaRuns, OnAReadOnlyFileTheSettersChangeNothing) {
    MakeParas(u"0123456789", {{0, 10}});
    // Set while the file can still be written, so there is a cut at 4 and an underline to read
    // back after the reopening.
    ASSERT_EQ(L_LPSetUnderline(paras[0], _LS_COUNTRANGE{0, 4}, 1), L_OK);
    Reopen(1);
    const std::vector<lptest::RunView> before = RunList();
    // {2, 6} lies across the existing bound at 4, so a setter that cut before it checked for
    // read-only would change the number of runs.
    EXPECT_EQ(L_LPSetUnderline(paras[0], _LS_COUNTRANGE{2, 6}, 2), L_ERROR_READONLY);
    // A size of 0 would be a parameter error on a writable file; the answer here shows that the
    // read-only check comes before the check of the value.
    EXPECT_EQ(L_LPSetFontSize(paras[0], _LS_COUNTRANGE{2, 6}, 0), L_ERROR_READONLY);
    EXPECT_EQ(L_LPSetMakeUpBits(paras[0], 2, 1), L_ERROR_READONLY);
    EXPECT_EQ(RunList().size(), before.size());
    // Reading goes on as usual.
    StepTo(paras[0], 0);
    // The ids in paras are used again after the reopening, so objects keep their ids across it.
    uint32_t under = 0;
    ASSERT_EQ(L_LPGetTextRunUnderline(paras[0], &under, nullptr, 0), L_OK);
    EXPECT_EQ(under, 1u);
}

// ---- a random sequence against a plain model
// ----------------------------------------------------------------

TEST_F(ParaRuns, RandomFormatsOverPartsKeepTheRunsACoverOfThePageLettersThatMatchesAModel) {
    const std::u16string text = u"The quick brown fox jumps over the lazy dog, twice and once more.";
    const int32_t n = static_cast<int32_t>(text.size());
    MakeParas(text, {{0, 10}, {10, 30}, {30, 31}, {31, 50}, {50, n}});
    // Paragraph i covers the page letters from bounds[i] up to bounds[i + 1], so these numbers
    // must match the regions above. Paragraph 2 has a single letter, where a part is either that
    // letter or empty.
    const int32_t bounds[] = {0, 10, 30, 31, 50, n};
    // The expected state of one letter. Style and font are kept as local numbers without the
    // table's part of the id, as the views of the runs give them.
    struct Letter {
        _LS_CHARATTR format;
        uint32_t style, font;
    };
    // The model starts from the format the new page really has, so the test doesn't depend on what
    // those start values are.
    const _LS_CHARATTR start = RunList().at(0).format;
    std::vector<Letter> model(static_cast<size_t>(n), Letter{start, 0, 0});
    // A fixed seed makes a failing step come back at the same number when the test is run again
    // with the same library.
    std::mt19937 rng(20261228);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int step = 0; step < 400; ++step) {
        const int pi = pick(0, 4);
        const int32_t length = bounds[pi + 1] - bounds[pi];
        // Both ends may be equal. Such an empty part must be accepted and change nothing, and the
        // model agrees because its loop then has no letter to visit.
        int32_t f = pick(0, length), l = pick(0, length);
        if (f > l) std::swap(f, l);
        const _LS_COUNTRANGE part{f, l};
        const _LS_OBJID p = paras[static_cast<size_t>(pi)];
        // With only three values, neighbouring parts often end up with equal formats, which is
        // where runs have to be joined again.
        const uint32_t value = static_cast<uint32_t>(pick(1, 3));
        // Each case stores here what its setter should do to a single letter; it is applied to the
        // model only after the call has succeeded.
        std::function<void(Letter&)> apply;
        RECERR rc = L_OK;
        switch (pick(0, 6)) {
        case 0:
            rc = L_LPSetFontSize(p, part, static_cast<int32_t>(value * 500));
            apply = [&](Letter& x) {
                x.format.size = static_cast<int32_t>(value * 500), x.format.set |= 0x1;
            };
            break;
        case 1:
            rc = L_LPSetUnderline(p, part, value);
            apply = [&](Letter& x) {
                x.format.under = static_cast<_LE_UNDERLINE>(value), x.format.set |= 0x4;
            };
            break;
        case 2: {
            _LS_CHARATTR given = vantu::DefaultCharFormat();
            given.set = 0x60;
            given.fColor = value;
            given.bColor = value + 10;
            rc = L_LPSetCharFormat(p, part, given);
            // The change reads value and not the given record: it captures by reference and runs
            // after the switch, when the record's block has ended but value still lives.
            apply = [&](Letter& x) {
                x.format.fColor = value, x.format.bColor = value + 10, x.format.set |= 0x60;
            };
            break;
        }
        case 3:
            rc = L_LPClearCharFormatSetBits(p, part, 0x4 | 0x40);
            // 0x44 is the underline bit 0x4 and the background bit 0x40. The model leaves both
            // values in place, since clearing affects the bits only.
            apply = [&](Letter& x) { x.format.set &= ~0x44u; };
            break;
        case 4:
            // The ids are built from small numbers and needn't name real styles: the setter
            // doesn't look them up, and every reading in this test is done without resolve.
            rc = L_LPSetLCharStyle(p, part, Table()->MakeObjId(value));
            apply = [&](Letter& x) { x.style = value; };
            break;
        case 5:
            rc = L_LPSetFontId(p, part, Table()->MakeObjId(value + 100));
            apply = [&](Letter& x) { x.font = value + 100; };
            break;
        default:
            // This is the adding mode, so the model ORs into the old style, but only where bit 0x2
            // was already set; otherwise it starts from 0.
            rc = L_LPSetFontStyle(p, part, value, 0);
            apply = [&](Letter& x) {
                x.format.style =
                    static_cast<_LE_FONTSTYLE>(((x.format.set & 0x2) ? uint32_t(x.format.style) : 0u) | value);
                x.format.set |= 0x2;
            };
        }
        ASSERT_EQ(rc, L_OK) << LastMessage();
        // The part counts from the paragraph and the model from the page. For paragraph 1 and the
        // part {2, 5}, the letters 12 to 14 change.
        for (int32_t i = bounds[pi] + f; i < bounds[pi] + l; ++i) apply(model[static_cast<size_t>(i)]);

        // A full comparison follows every twentieth step, after steps 19, 39 and so on up to 399.
        if (step % 20 != 19) continue;
        SCOPED_TRACE(step);
        // The runs: a cover of [0, n) without gaps or empty runs, no two neighbours alike, and every
        // letter formatted as the model says.
        const std::vector<lptest::RunView> runs = RunList();
        // The place where the next run has to begin. It moves to each run's end, so a gap and an
        // overlap both fail at the next run.
        int32_t at = 0;
        for (size_t r = 0; r < runs.size(); ++r) {
            const lptest::RunView& v = runs[r];
            ASSERT_EQ(v.range.first, at);
            ASSERT_LT(v.range.first, v.range.last);
            if (r > 0) {
                const lptest::RunView& prev = runs[r - 1];
                // Two neighbours may share format, style or font, but not all three at once. A
                // paragraph's bound is no reason for a cut either: equal runs on both sides of one
                // must be a single run.
                EXPECT_FALSE(lptest::SameFormat(prev.format, v.format) && prev.style == v.style &&
                             prev.font == v.font)
                    << "runs " << r - 1 << " and " << r << " are alike";
            }
            for (int32_t i = v.range.first; i < v.range.last; ++i) {
                const Letter& m = model[static_cast<size_t>(i)];
                ASSERT_TRUE(lptest::SameFormat(v.format, m.format)) << "letter " << i;
                ASSERT_EQ(v.style, m.style) << "letter " << i;
                ASSERT_EQ(v.font, m.font) << "letter " << i;
            }
            at = v.range.last;
        }
        // Catches runs that stop short of the page's last letter or reach beyond it, which the
        // checks inside the loop don't see.
        ASSERT_EQ(at, n);
        // The same through each paragraph's walk.
        for (size_t q = 0; q < paras.size(); ++q) {
            ASSERT_EQ(L_LPInitTextRunIterator(paras[q]), L_OK);
            // The walk's counterpart of the position above, counted from the paragraph's start.
            int32_t next = 0;
            for (;;) {
                _LS_COUNTRANGE r{};
                uint32_t found = 0;
                ASSERT_EQ(L_LPNextTextRun(paras[q], &r, &found), L_OK);
                if (!found) break;
                ASSERT_EQ(r.first, next);
                next = r.last;
                _LS_CHARATTR fmt{};
                ASSERT_EQ(L_LPGetTextRunFormat(paras[q], &fmt, 0), L_OK);
                _LS_OBJID style = 0;
                ASSERT_EQ(L_LPGetTextRunLCharStyle(paras[q], &style), L_OK);
                for (int32_t i = r.first; i < r.last; ++i) {
                    const Letter& m = model[static_cast<size_t>(bounds[q] + i)];
                    // The getter is expected to give only the twelve bits 0x1 to 0x800, so the
                    // model's mask is cut down to those.
                    ASSERT_EQ(fmt.set, m.format.set & 0xFFFu);
                    ASSERT_EQ(fmt.under, m.format.under);
                    ASSERT_EQ(fmt.fColor, m.format.fColor);
                    // The getter gives a full object id, so it is reduced to the local number that
                    // the model keeps.
                    ASSERT_EQ(VantuIdLocal(style), m.style);
                }
            }
            // The pieces together must be exactly as long as the paragraph, even where a run of
            // the page goes on past its end.
            ASSERT_EQ(next, bounds[q + 1] - bounds[q]);
        }
    }
}

// ---- the logical document's view --------------------------------------------------------------------------

TEST_F(ParaRuns, OnAPageOfNoStorageTheDocumentGettersAnswerFromThePage) {
    MakeParas(u"0123456789", {{0, 10}});
    const _LS_OBJID p = paras[0];
    const _LS_OBJID font = Font(u"Times", 2);
    const _LS_OBJID cs = CharStyle();
    // The run itself gets no font, only its character style does, so the font can be found with
    // resolve and not without.
    ASSERT_EQ(L_LCSSetLFontId(cs, font), L_OK);
    ASSERT_EQ(L_LCSSetUnderline(cs, static_cast<_LE_UNDERLINE>(2)), L_OK);
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 5}, cs), L_OK);
    StepTo(p, 0);
    _LS_OBJID id = 7;
    // There is no logical document to search, so the run's page style stands for no document style
    // and the answer is 0, not an error.
    ASSERT_EQ(L_LPGetTextRunDCharStyle(p, &id), L_OK);
    EXPECT_EQ(id, 0u);
    // The answer is the page's own font id, in place of a document font.
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &id, 1), L_OK);
    EXPECT_EQ(id, font);
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &id, 0), L_OK);
    EXPECT_EQ(id, 0u);
    _LS_FONTATTR attr{};
    ASSERT_EQ(L_LPGetTextRunDFontAttr(p, &attr), L_OK);
    ASSERT_NE(attr.name, nullptr);
    EXPECT_EQ(std::u16string(attr.name), u"Times");
    EXPECT_EQ(attr.family, 2u);
    _LS_CHARATTR d{}, r{};
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK);
    ASSERT_EQ(L_LPGetTextRunFormat(p, &r, 1), L_OK);
    // On such a page the document format is the same as the format resolved through the page's
    // styles, including the defaults.
    EXPECT_TRUE(lptest::SameFormat(d, r));
    EXPECT_EQ(d.under, 2u);

    // Letters 5 to 9 have no style and no font. The record is filled beforehand to show that the
    // call succeeds without writing to it.
    StepTo(p, 1);
    _LS_FONTATTR untouched{u"mine", static_cast<_LE_FONTFAMILY>(5), static_cast<_LE_FONTPITCH>(6)};
    ASSERT_EQ(L_LPGetTextRunDFontAttr(p, &untouched), L_OK);
    EXPECT_EQ(std::u16string(untouched.name), u"mine") << "no page font: the record stays";
    EXPECT_EQ(untouched.family, 5u);
}

// Document lookups for the tests: a fixed map from page objects to document objects.
class MapLinks : public vantu::DocFormatLinks {
public:
    _LS_OBJID SearchDCharStyle(CVantuObject&, _LS_OBJID pageStyle) override {
        return Find(styles, pageStyle);
    }
    _LS_OBJID SearchDFont(CVantuObject&, _LS_OBJID pageFont) override { return Find(fonts, pageFont); }
    // Public, so that a test can change the answers after the object has been installed; the
    // lookups read the maps on every call.
    std::map<_LS_OBJID, _LS_OBJID> styles, fonts;

private:
    // An id that is not in the map gives 0, which stands for no document object and is not an
    // error.
    static _LS_OBJID Find(const std::map<_LS_OBJID, _LS_OBJID>& m, _LS_OBJID id) {
        auto it = m.find(id);
        return it == m.end() ? 0 : it->second;
    }
};

// The same paragraph tests on a page that belongs to a storage with a logical document. SetUp
// builds one paragraph over ten letters, so these tests use paras[0] without calling MakeParas.
// The test's own lookups take effect only once they are installed.
class ParaRunsInStorage : public ParaRuns {
protected:
    void SetUp() override {
        ParaRuns::SetUp();
        storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        // Saved ahead of the first ASSERT in this function, so TearDown has the right pointer to
        // put back even when the rest of the setup fails.
        documentLinks = vantu::GetDocFormatLinks();
        ASSERT_NE(storage, 0u) << LastMessage();
        doc = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(doc, 0u);
        // Adding the document hands out a lock. It is given back at once, as the fixture needs
        // only the id.
        StorageTable()->Unlock(VantuIdLocal(doc));
        hdr = L_SAddNewVirtualPage(storage, dir.wfile("v.qzt").c_str());
        ASSERT_NE(hdr, 0u) << LastMessage();
        const std::vector<_LS_LETTER> letters = lptest::Text(u"0123456789");
        // The letter count is passed separately from the letters and must match the length of the
        // text above.
        ppg = L_PGAddPhysicalPage(hdr, 10, letters.data());
        lpg = L_PGAddLogicalPage(hdr);
        ASSERT_NE(lpg, 0u);
        Fill(lpg, {{0, 10}});
    }
    void TearDown() override {
        // The lookups are shared by the whole program, while links is a member of this fixture.
        // Putting the old pointer back keeps the next test from calling an object that no longer
        // exists.
        vantu::SetDocFormatLinks(documentLinks);
        ParaRuns::TearDown();
    }
    // The logical document's own lookups, put back after a test that used its own.
    vantu::DocFormatLinks* documentLinks = nullptr;
    // Document objects live in the storage's table, page styles and fonts in the page's. An id
    // must be looked up in the table it came from.
    CVantuObjList* StorageTable() const { return g_pVantuManager->GetSlotTable(VantuIdSlot(storage)); }
    // A child of the logical document, made by the document's add function; the lock the add
    // hands out is given back, as a caller that is done with it would.
    template <class T> _LS_OBJID NewChild() {
        const _LS_OBJID id = dtest::AddDocChild<T>(doc);
        EXPECT_NE(id, 0u) << LastMessage();
        if (id != 0) StorageTable()->Unlock(VantuIdLocal(id));
        return id;
    }
    // The cast is not checked, so T must be the class the object was made with.
    template <class T> T& Doc(_LS_OBJID id) {
        return *static_cast<T*>(StorageTable()->Resident(VantuIdLocal(id)));
    }
    _LS_OBJID storage = 0, doc = 0;
    // Installed by the tests that need it through SetDocFormatLinks; filling the maps alone has no
    // effect on the getters.
    MapLinks links;
};

TEST_F(ParaRunsInStorage, TheFormatIsCompletedFromTheDocumentWithoutDefaults) {
    const _LS_OBJID p = paras[0];
    ASSERT_EQ(L_LPSetFontSize(p, _LS_COUNTRANGE{0, 10}, 1200), L_OK);
    StepTo(p, 0);
    _LS_CHARATTR d{};
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK) << LastMessage();
    EXPECT_EQ(d.set, 0x1u) << "only the run's own bit: no defaults on this path";
    _LS_FONTATTR attr{};
    // With no font found, a page in a storage answers with Arial and zeros, whereas a page of no
    // storage leaves the caller's record as it was.
    ASSERT_EQ(L_LPGetTextRunDFontAttr(p, &attr), L_OK);
    EXPECT_EQ(std::u16string(attr.name), u"Arial");
    EXPECT_EQ(attr.family, 0u);
    EXPECT_EQ(attr.pitch, 0u);

    // The run's page style and page font stand for document objects.
    const _LS_OBJID pageStyle = CharStyle();
    const _LS_OBJID pageFont = Font(u"Times", 2);
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 10}, pageStyle), L_OK);
    ASSERT_EQ(L_LPSetFontId(p, _LS_COUNTRANGE{0, 10}, pageFont), L_OK);
    const _LS_OBJID dStyle = NewChild<CLDCharStyle>();
    const _LS_OBJID dFont = NewChild<CLDFont>();
    Doc<CLDCharStyle>(dStyle).SetUnderline(static_cast<_LE_UNDERLINE>(1));
    // This size competes with the run's own 1200 and must lose, while the underline fills a field
    // the run leaves open.
    Doc<CLDCharStyle>(dStyle).SetFontSize(5000);
    Doc<CLDFont>(dFont).SetFontName(u"Courier");
    links.styles[pageStyle] = dStyle;
    links.fonts[pageFont] = dFont;
    vantu::SetDocFormatLinks(&links);
    StepTo(p, 0);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_LPGetTextRunDCharStyle(p, &id), L_OK) << LastMessage();
    EXPECT_EQ(id, dStyle);
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK) << LastMessage();
    // 0x1 is the run's own size and 0x4 the underline taken from the document style.
    EXPECT_EQ(d.set, 0x5u);
    EXPECT_EQ(d.size, 1200) << "the run's own size stays";
    EXPECT_EQ(d.under, 1u);
    // No resolve is needed, as the run names a page font itself and that font has a counterpart in
    // the document.
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &id, 0), L_OK);
    EXPECT_EQ(id, dFont);
    ASSERT_EQ(L_LPGetTextRunDFontAttr(p, &attr), L_OK);
    EXPECT_EQ(std::u16string(attr.name), u"Courier");

    // The paragraph attribute's style's character style completes what is still missing.
    const _LS_OBJID attrStyleChars = NewChild<CLDCharStyle>();
    Doc<CLDCharStyle>(attrStyleChars).SetStrikethrough(static_cast<_LE_STRIKETHROUGH>(1));
    // An underline the run's document style already supplies. Only the strikethrough is still
    // open, so the mask grows from 0x5 by 0x8 to 0xD and the underline stays 1.
    Doc<CLDCharStyle>(attrStyleChars).SetUnderline(static_cast<_LE_UNDERLINE>(3));
    const _LS_OBJID dParaStyle = NewChild<CLDParaStyle>();
    // The search goes from the paragraph to its document attribute, on to that attribute's
    // paragraph style and then to the character style of that style. Each link has to be set for
    // the strikethrough to arrive.
    Doc<CLDParaStyle>(dParaStyle).SetDCharStyle(attrStyleChars);
    const _LS_OBJID dAttr = NewChild<CLDParaAttr>();
    Doc<CLDParaAttr>(dAttr).SetDParaStyleId(dParaStyle);
    Doc<CLDParaAttr>(dAttr).SetLeftIndent(99);
    // Written straight into the paragraph object. The walk is not restarted, so the next getter
    // reads the link anew.
    CVantuTypedPtr<CLLPara>(p)->DocParaAttr() = dAttr;
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK) << LastMessage();
    EXPECT_EQ(d.set, 0xDu);
    EXPECT_EQ(d.under, 1u) << "the run's document style comes first";
    EXPECT_EQ(d.strike, 1u);

    _LS_PARATTR pf{};
    ASSERT_EQ(L_LPGetDParaFormat(p, &pf), L_OK) << LastMessage();
    EXPECT_EQ(pf.set & 0x4u, 0x4u);
    EXPECT_EQ(pf.leftIndent, 99);
}

TEST_F(ParaRunsInStorage, TheStoragesLogicalDocumentSaysWhichOfItsStylesAndFontsStandForThePages) {
    const _LS_OBJID p = paras[0];
    const _LS_OBJID pageStyle = CharStyle();
    const _LS_OBJID pageFont = Font(u"Times", 2);
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 10}, pageStyle), L_OK);
    ASSERT_EQ(L_LPSetFontId(p, _LS_COUNTRANGE{0, 10}, pageFont), L_OK);
    // This test goes through the exported functions and the document's own lookups, without the
    // map. The locks these two adds hand out are held until the end of the test.
    const _LS_OBJID dStyle = L_DDAddDCharStyle(doc);
    const _LS_OBJID dFont = L_DDAddDFont(doc);
    ASSERT_NE(dStyle, 0u) << LastMessage();
    ASSERT_NE(dFont, 0u) << LastMessage();
    ASSERT_EQ(L_DCSSetUnderline(dStyle, static_cast<_LE_UNDERLINE>(1)), L_OK);
    ASSERT_EQ(L_DFSetFontName(dFont, u"Courier"), L_OK);

    // Nothing in the document stands for the page's style and font yet.
    StepTo(p, 0);
    // Starts at 1 so that the 0 expected below must have been written by the getter. A page style
    // without a counterpart is a success with a null id.
    _LS_OBJID id = 1;
    ASSERT_EQ(L_LPGetTextRunDCharStyle(p, &id), L_OK) << LastMessage();
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &id, 0), L_OK) << LastMessage();
    EXPECT_EQ(id, 0u);

    // The link is kept on the document's side: the document style lists the page styles it stands
    // for, and the page style itself is not changed.
    ASSERT_EQ(L_DCSAddLCharStyle(dStyle, pageStyle), L_OK);
    ASSERT_EQ(L_DFAddLFont(dFont, pageFont), L_OK);
    StepTo(p, 0);
    ASSERT_EQ(L_LPGetTextRunDCharStyle(p, &id), L_OK) << LastMessage();
    EXPECT_EQ(id, dStyle);
    _LS_CHARATTR d{};
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK) << LastMessage();
    // Only the underline bit is checked, so the test says nothing about other fields the document
    // may contribute.
    EXPECT_EQ(d.set & 0x4u, 0x4u);
    EXPECT_EQ(d.under, 1u);
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &id, 0), L_OK) << LastMessage();
    EXPECT_EQ(id, dFont);
    _LS_FONTATTR attr{};
    ASSERT_EQ(L_LPGetTextRunDFontAttr(p, &attr), L_OK) << LastMessage();
    EXPECT_EQ(std::u16string(attr.name), u"Courier");

    // The document's answer follows its lists: taken out, the page style stands for nothing again.
    ASSERT_EQ(L_DCSDeleteLCharStyleId(dStyle, pageStyle), L_OK);
    StepTo(p, 0);
    ASSERT_EQ(L_LPGetTextRunDCharStyle(p, &id), L_OK) << LastMessage();
    EXPECT_EQ(id, 0u);
    // Gives back the locks from the two adds at the top, once nothing in the test needs the
    // objects any more.
    StorageTable()->Unlock(VantuIdLocal(dStyle));
    StorageTable()->Unlock(VantuIdLocal(dFont));
}

TEST_F(ParaRunsInStorage, TheDocumentParagraphFormatHandsOutCopiesAndFailsForAMissingAttribute) {
    const _LS_OBJID p = paras[0];
    const _LS_OBJID dAttr = NewChild<CLDParaAttr>();
    // Given out of order on purpose of the check below: the stop at 300 comes first here, and the
    // one at 100 has to come first in the result.
    const _LS_TAB tabs[] = {{300, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(0)},
                            {100, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(1)}};
    Doc<CLDParaAttr>(dAttr).SetTabs(tabs, 2);
    // Sets a value on the paragraph itself that must not appear while the attribute is there. It
    // is the answer later, once the link leads to an object of another kind.
    ASSERT_EQ(L_LPSetLeftIndent(p, 7), L_OK);
    CVantuTypedPtr<CLLPara>(p)->DocParaAttr() = dAttr;
    _LS_PARATTR pf{};
    ASSERT_EQ(L_LPGetDParaFormat(p, &pf), L_OK) << LastMessage();
    // No indent was set on the attribute, so 720 is not a value from this test; what matters is
    // that it isn't the paragraph's 7.
    EXPECT_EQ(pf.leftIndent, 720) << "the paragraph's own format plays no part";
    ASSERT_EQ(pf.tabCount, 2);
    EXPECT_EQ(pf.tabs[0].position, 100);
    EXPECT_NE(pf.tabs, Doc<CLDParaAttr>(dAttr).Format().Tabs().Data()) << "a copy, not the attribute's array";

    // An attribute of another kind counts as none; one that is gone fails.
    CVantuTypedPtr<CLLPara>(p)->DocParaAttr() = NewChild<CLDFont>();
    // With the font in the attribute's place, the paragraph's own format answers, and its indent
    // of 7 appears.
    ASSERT_EQ(L_LPGetDParaFormat(p, &pf), L_OK);
    EXPECT_EQ(pf.leftIndent, 7);
    CVantuTypedPtr<CLLPara>(p)->DocParaAttr() = StorageTable()->MakeObjId(4000);
    EXPECT_EQ(L_LPGetDParaFormat(p, &pf), L_FERROR_INTERNAL);
}

} // namespace

namespace {

TEST_F(ParaRuns, ADeletedParagraphGivesItsIteratorSlotBack) {
    MakeParas(u"0123456789", {{0, 5}, {5, 10}});
    ASSERT_EQ(L_LPInitTextRunIterator(paras[0]), L_OK);
    // Both paragraphs have a walk at the same time, so the deletion must release the one slot and
    // leave the other alone.
    ASSERT_EQ(L_LPInitTextRunIterator(paras[1]), L_OK);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    // Read before the deletion, because afterwards there is no paragraph left to ask for its slot
    // number.
    const int32_t slot = CVantuTypedPtr<CLLPara>(paras[0])->TextRunIterator();
    ASSERT_GE(slot, 0);
    EXPECT_TRUE(Runs().IsIteratorInUse(slot));
    ASSERT_EQ(L_LPDeleteLPara(paras[0]), L_OK) << LastMessage();
    EXPECT_FALSE(Runs().IsIteratorInUse(slot));
    EXPECT_EQ(WalkAll(paras[1]), (PieceList{{0, 5}})) << "the other paragraph walks on";
    ASSERT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
}

} // namespace

namespace {

TEST_F(ParaRunsInStorage, TheDocumentFontFallsBackOnTheRunsDocumentStyleAndMissingObjectsFail) {
    const _LS_OBJID p = paras[0];
    const _LS_OBJID pageStyle = CharStyle();
    ASSERT_EQ(L_LPSetLCharStyle(p, _LS_COUNTRANGE{0, 10}, pageStyle), L_OK);
    const _LS_OBJID dStyle = NewChild<CLDCharStyle>();
    const _LS_OBJID dFont = NewChild<CLDFont>();
    // The run has a page style but no page font, so the only way to this font is through the
    // document style that stands for the page style.
    Doc<CLDCharStyle>(dStyle).SetFontId(dFont);
    links.styles[pageStyle] = dStyle;
    vantu::SetDocFormatLinks(&links);
    StepTo(p, 0);
    _LS_OBJID font = 1;
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &font, 0), L_OK) << LastMessage();
    EXPECT_EQ(font, 0u) << "no page font, and no fallback without resolve";
    // With resolve the search goes on from the missing page font to the document style's font.
    ASSERT_EQ(L_LPGetTextRunDFontId(p, &font, 1), L_OK) << LastMessage();
    EXPECT_EQ(font, dFont);

    // A complete format is not looked up further: a document style that names nothing is not met.
    links.styles[pageStyle] = StorageTable()->MakeObjId(4321);
    _LS_CHARATTR all = vantu::DefaultCharFormat();
    // 0x7FF holds the bits 0x1 to 0x400. The variant's bit 0x800 is missing, and the format still
    // counts as complete.
    all.set = 0x7FF;
    ASSERT_EQ(L_LPSetCharFormat(p, _LS_COUNTRANGE{0, 10}, all), L_OK);
    StepTo(p, 0);
    _LS_CHARATTR d{};
    ASSERT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_OK) << LastMessage();
    EXPECT_EQ(d.set, 0x7FFu);
    // One cleared bit leaves 0x7FE, so the format is open again and the getter has to look at the
    // document style, which doesn't exist.
    ASSERT_EQ(L_LPClearCharFormatSetBits(p, _LS_COUNTRANGE{0, 10}, 0x1), L_OK);
    StepTo(p, 0);
    EXPECT_EQ(L_LPGetTextRunDCharFormat(p, &d), L_FERROR_INTERNAL);
    // The same missing style is reported differently: the font id getter gives an object id error
    // with a message, while the format and font attribute getters give an internal error.
    EXPECT_EQ(L_LPGetTextRunDFontId(p, &font, 1), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Page Character Style not exist");
    _LS_FONTATTR attr{};
    EXPECT_EQ(L_LPGetTextRunDFontAttr(p, &attr), L_FERROR_INTERNAL);
}

} // namespace
