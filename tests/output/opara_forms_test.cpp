// Output paragraphs over form groups (nested, with text lines, form fields and fill graphics) and
// over the word infos of the physical page, and the relative walk of paragraphs that stand in
// boxes, headers/footers and table cells, with real boxes and rule lines placed relative to them.
#include <string>
#include <vector>

#include "OParaTest.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuOutBox.h"
#include "VantuOutPicture.h"
#include "VantuOutTable.h"
#include "VantuPhysZones.h"
#include "core/VantuObjList.h"
#include "output/LOBox.h"
#include "output/LOCell.h"
#include "output/LOHdrFooter.h"
#include "output/LOPara.h"
#include "output/LORuleLine.h"

namespace {

using optest::LastMessage;
using optest::OParaTest;
using RunList = std::vector<optest::RunText>;
using Id = _LS_OBJID;

// One item of a walk: the identifier's local part and its range in the paragraph's text.
struct Item {
    uint32_t local;
    int32_t first, last;
    bool operator==(const Item&) const = default;
};
using Items = std::vector<Item>;

RECERR NextWord(Id p, _LS_COUNTRANGE* range, Id* id) { return L_OPNextWordInfoId(p, id, range); }

struct WalkKind {
    const char* name;
    RECERR (*init)(Id);
    RECERR (*next)(Id, _LS_COUNTRANGE*, Id*);
};
const WalkKind kCodes{"field codes", L_OPInitFieldCodeIterator, L_OPNextFieldCode};
const WalkKind kRefs{"cross references", L_OPInitCrossRefIterator, L_OPNextCrossRefId};
const WalkKind kWords{"word infos", L_OPInitWordInfoIterator, NextWord};

Items Walk(Id p, const WalkKind& kind) {
    Items items;
    EXPECT_EQ(kind.init(p), L_OK) << LastMessage();
    for (int guard = 0; guard < 50; ++guard) {
        _LS_COUNTRANGE r{-7, -7};
        Id id = 5;
        EXPECT_EQ(kind.next(p, &r, &id), L_OK) << LastMessage();
        if (id == 0) break;
        items.push_back({VantuIdLocal(id), r.first, r.last});
    }
    return items;
}

// A page of 40 distinct letters, one logical paragraph over all of them.
const std::u16string kLetters = u"0123456789abcdefghijklmnopqrstuvwxyzABCD";

class FormParas : public OParaTest {
protected:
    void SetUp() override {
        OParaTest::SetUp();
        Page(kLetters, {{0, 40}});
        para = lparas[0];
    }
    // A new element made by `add` in `holder`, closed again.
    static Id Made(Id id) {
        EXPECT_NE(id, 0u) << LastMessage();
        switch (L_GetObjType(id)) {
        case OBJTYP_LTEXTLINE:
            EXPECT_EQ(L_LTLCloseLTextLine(id), L_OK);
            break;
        case OBJTYP_LFORMGROUP:
            EXPECT_EQ(L_LFGCloseLFormGroup(id), L_OK);
            break;
        case OBJTYP_LCHECKBOX:
            EXPECT_EQ(L_LCBCloseLCheckBox(id), L_OK);
            break;
        case OBJTYP_LFILLGRAPHICS:
            EXPECT_EQ(L_LFGRCloseLFillGraphics(id), L_OK);
            break;
        case OBJTYP_LRULELINE:
            EXPECT_EQ(L_LRLCloseLRuleLine(id), L_OK);
            break;
        default:
            break;
        }
        return id;
    }
    static Id LineIn(Id group, int32_t first, int32_t last) {
        const Id line = Made(L_LFGAddLTextLine(group));
        EXPECT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        return line;
    }
    // The group used by most cases: a check box over [5, 8), a line over [8, 15), fill graphics and
    // a nested group holding a line over [20, 30). Its letters are [5, 30).
    Id Group() {
        const Id group = Made(L_LPAddLFormGroup(para));
        EXPECT_EQ(L_LCBSetRange(Made(L_LFGAddLCheckBox(group)), _LS_COUNTRANGE{5, 8}), L_OK) << LastMessage();
        LineIn(group, 8, 15);
        Made(L_LFGAddLFillGraphics(group));
        LineIn(Made(L_LFGAddLFormGroup(group)), 20, 30);
        return group;
    }
    // An output paragraph with the elements (a form group, a text line, constants) in this order.
    Id ParWith(std::initializer_list<Id> elements) {
        const Id p = NewPar();
        for (Id e : elements) EXPECT_EQ(L_OPAddLFormGroup(p, e), L_OK) << LastMessage();
        return p;
    }
    // The letters the item's range names in the paragraph's text are the page letters it stands on.
    void ExpectOnLetters(Id p, const Items& items, const std::vector<std::pair<int32_t, int32_t>>& onPage) {
        ASSERT_EQ(items.size(), onPage.size());
        const std::u16string text = Text(p);
        for (size_t i = 0; i < items.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_GE(items[i].first, 0);
            ASSERT_LE(items[i].last, static_cast<int32_t>(text.size()));
            EXPECT_EQ(text.substr(items[i].first, items[i].last - items[i].first),
                      kLetters.substr(onPage[i].first, onPage[i].second - onPage[i].first));
        }
    }

    Id para = 0;
};

TEST_F(FormParas, AGroupGivesItsLettersTextRunsAndMakesTheParagraphAForm) {
    const Id group = Group();
    const Id line = TextLine(para, 32, 36);
    const Id p = ParWith({kTab, group, kNewLine, line});
    const std::u16string inGroup = kLetters.substr(5, 25);
    EXPECT_EQ(Text(p), u"\t" + inGroup + u" wxyz") << "the new line before letters becomes a space";
    uint32_t n = 0;
    ASSERT_EQ(L_OPGetTextLength(p, &n), L_OK) << LastMessage();
    EXPECT_EQ(n, 1u + 25u + 1u + 4u);
    EXPECT_EQ(Runs(p), (RunList{{0, 0, u"\t"}, {1, 26, inGroup}, {26, 26, u"\n"}, {27, 31, u"wxyz"}}));
    uint32_t isForm = 9;
    ASSERT_EQ(L_OPIsFormInPara(p, &isForm), L_OK);
    EXPECT_EQ(isForm, 1u);
    const Id plain = ParWith({kTab, line});
    ASSERT_EQ(L_OPIsFormInPara(plain, &isForm), L_OK);
    EXPECT_EQ(isForm, 0u);

    // A group without letters of its own (fill graphics only) adds its own text, which is empty,
    // and no run; the walks pass it by.
    const Id bare = Made(L_LPAddLFormGroup(para));
    Made(L_LFGAddLFillGraphics(bare));
    const Id q = ParWith({kNewLine, bare, line});
    EXPECT_EQ(Text(q), u" wxyz");
    ASSERT_EQ(L_OPGetTextLength(q, &n), L_OK);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(Runs(q), (RunList{{0, 0, u"\n"}, {1, 5, u"wxyz"}}));
    ASSERT_EQ(L_OPIsFormInPara(q, &isForm), L_OK);
    EXPECT_EQ(isForm, 1u);
    EXPECT_TRUE(Walk(q, kCodes).empty()) << LastMessage();
}

TEST_F(FormParas, ItemsOfEveryLineOfNestedGroupsStandOnTheirOwnLetters) {
    const Id a = L_LPAddLFieldCode(para, _LS_COUNTRANGE{9, 11});
    const Id b = L_LPAddLFieldCode(para, _LS_COUNTRANGE{12, 15});
    const Id c = L_LPAddLFieldCode(para, _LS_COUNTRANGE{22, 24});
    const Id d = L_LPAddLFieldCode(para, _LS_COUNTRANGE{35, 37});
    std::vector<Id> refs;
    for (_LS_COUNTRANGE r : {_LS_COUNTRANGE{8, 10}, _LS_COUNTRANGE{26, 28}}) {
        refs.push_back(L_LPAddLCrossRef(para));
        ASSERT_EQ(L_LCRSetRange(refs.back(), r), L_OK) << LastMessage();
    }
    std::vector<Id> words;
    for (_LS_COUNTRANGE r : {_LS_COUNTRANGE{10, 12}, _LS_COUNTRANGE{21, 23}, _LS_COUNTRANGE{33, 35}}) {
        words.push_back(L_PPGAddPWordInfo(ppg));
        ASSERT_NE(words.back(), 0u) << LastMessage();
        ASSERT_EQ(L_PWISetRange(words.back(), r), L_OK) << LastMessage();
        ASSERT_EQ(L_PWIClosePWordInfo(words.back()), L_OK);
    }
    const Id group = Group();
    const Id line = TextLine(para, 30, 38);
    // The tab takes one unit: the group's letters [5, 30) start at 1, the line's [30, 38) at 26.
    const Id p = ParWith({kTab, group, line});

    struct Case {
        const WalkKind& kind;
        Items want;
        std::vector<std::pair<int32_t, int32_t>> onPage;
    };
    const Case cases[] = {
        {kCodes,
         {{VantuIdLocal(a), 5, 7},
          {VantuIdLocal(b), 8, 11},
          {VantuIdLocal(c), 18, 20},
          {VantuIdLocal(d), 31, 33}},
         {{9, 11}, {12, 15}, {22, 24}, {35, 37}}},
        {kRefs, {{VantuIdLocal(refs[0]), 4, 6}, {VantuIdLocal(refs[1]), 22, 24}}, {{8, 10}, {26, 28}}},
        {kWords,
         {{VantuIdLocal(words[0]), 6, 8}, {VantuIdLocal(words[1]), 17, 19}, {VantuIdLocal(words[2]), 29, 31}},
         {{10, 12}, {21, 23}, {33, 35}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.kind.name);
        const Items got = Walk(p, k.kind);
        EXPECT_EQ(got, k.want);
        ExpectOnLetters(p, got, k.onPage);
    }

    // The group's own walk keeps counting from the line that holds the item.
    ASSERT_EQ(L_LFGInitLFieldCodeIterator(group), L_OK);
    _LS_COUNTRANGE r{};
    Id id = 0;
    for (int i = 0; i < 3; ++i) ASSERT_EQ(L_LFGNextLFieldCode(group, &r, &id), L_OK) << LastMessage();
    EXPECT_EQ(VantuIdLocal(id), VantuIdLocal(c));
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 4);

    // Each walk has its switch in the output document.
    ASSERT_EQ(L_ODSetIsCrossRef(out, 0), L_OK);
    EXPECT_TRUE(Walk(p, kRefs).empty());
    EXPECT_EQ(Walk(p, kCodes).size(), 4u);
}

TEST_F(FormParas, AGroupThatHoldsARuleLineFailsWhatReadsIt) {
    const Id group = Made(L_LPAddLFormGroup(para));
    Made(L_LFGAddLRuleLine(group));
    LineIn(group, 0, 5);
    const Id p = ParWith({group});
    EXPECT_EQ(L_OPInitFieldCodeIterator(p), L_FERROR_INTERNAL);
    EXPECT_EQ(LastMessage(), "Bad Textlike Type");
    const VWCHAR* text = nullptr;
    EXPECT_EQ(L_OPGetText(p, &text), L_FERROR_INTERNAL);
    uint32_t isForm = 0;
    EXPECT_EQ(L_OPIsFormInPara(p, &isForm), L_FERROR_INTERNAL) << "opening the group reads its letters";
    EXPECT_EQ(LastMessage(), "Bad Textlike Type");
}

TEST_F(FormParas, TheWordInfoWalkGivesThePagesWordsInParagraphsLinesAndFields) {
    std::vector<Id> words;
    for (_LS_COUNTRANGE r : {_LS_COUNTRANGE{1, 3}, _LS_COUNTRANGE{6, 8}, _LS_COUNTRANGE{12, 14}}) {
        words.push_back(L_PPGAddPWordInfo(ppg));
        ASSERT_EQ(L_PWISetRange(words.back(), r), L_OK) << LastMessage();
        ASSERT_EQ(L_PWIClosePWordInfo(words.back()), L_OK);
    }
    const Id whole = ParOf({para});
    const Items all = Walk(whole, kWords);
    EXPECT_EQ(all, (Items{{VantuIdLocal(words[0]), 1, 3},
                          {VantuIdLocal(words[1]), 6, 8},
                          {VantuIdLocal(words[2]), 12, 14}}));
    ExpectOnLetters(whole, all, {{1, 3}, {6, 8}, {12, 14}});

    // A check box over [5, 9), a tab and a text line over [10, 16): the check box's word counts from
    // the box, the line's from the line.
    const Id box = Made(L_LPAddLCheckBox(para));
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{5, 9}), L_OK);
    const Id line = TextLine(para, 10, 16);
    const Id p = NewPar();
    ASSERT_EQ(L_OPAddLCheckBox(p, box), L_OK);
    ASSERT_EQ(L_OPAddConstTab(p), L_OK);
    ASSERT_EQ(L_OPAddLTextLine(p, line), L_OK);
    const Items got = Walk(p, kWords);
    EXPECT_EQ(got, (Items{{VantuIdLocal(words[1]), 1, 3}, {VantuIdLocal(words[2]), 7, 9}}));
    ExpectOnLetters(p, got, {{6, 8}, {12, 14}});
    EXPECT_TRUE(Walk(p, kCodes).empty()) << "a check box has no field codes";
}

// ---- the relative walk in the containers --------------------------------------------------------------

class Relative : public OParaTest {
protected:
    template <class T = CVantuObject> T& Object(Id id) {
        return *static_cast<T*>(OutTable()->Resident(VantuIdLocal(id)));
    }
    // A paragraph made by the container's content list, closed again.
    template <class Container> Id ParIn(Id container) {
        const Id p = Object<Container>(container).template AddContent<CLOPara>();
        EXPECT_NE(p, 0u) << LastMessage();
        EXPECT_EQ(L_OPClosePar(p), L_OK);
        return p;
    }
    std::vector<Id> Relatives(Id p) {
        std::vector<Id> ids;
        EXPECT_EQ(L_OPInitRelativeIterator(p), L_OK) << LastMessage();
        for (int guard = 0; guard < 50; ++guard) {
            Id id = 0;
            EXPECT_EQ(L_OPNextRelativeId(p, &id), L_OK) << LastMessage();
            if (!id) break;
            ids.push_back(id);
        }
        return ids;
    }
    uint32_t Count(Id p) {
        uint32_t n = 99;
        EXPECT_EQ(L_OPGetNumberOfRelative(p, &n), L_OK) << LastMessage();
        return n;
    }
    static Id Closed(Id id, RECERR (*close)(Id)) {
        EXPECT_NE(id, 0u) << LastMessage();
        EXPECT_EQ(close(id), L_OK);
        return id;
    }
};

TEST_F(Relative, AParagraphInABoxWalksTheSectionsBoxesAndRuleLines) {
    const Id p = NewPar();
    const Id box = Closed(L_OSAddBox(section, p), L_OBCloseBox);
    const Id rule = Closed(L_OSAddRuleLine(section, p), L_ORLCloseRuleLine);
    const Id inBox = ParIn<CLOBox>(box);
    const Id nested = Closed(L_OSAddBox(section, inBox), L_OBCloseBox);
    const Id ruleOfInner = Closed(L_OSAddRuleLine(section, inBox), L_ORLCloseRuleLine);
    EXPECT_EQ(Relatives(p), (std::vector<Id>{box, rule}));
    EXPECT_EQ(Relatives(inBox), (std::vector<Id>{nested, ruleOfInner}));
    EXPECT_EQ(Count(inBox), 2u);
    // Two levels of boxes still climb to the section.
    const Id deep = ParIn<CLOBox>(nested);
    const Id ofDeep = Closed(L_OSAddRuleLine(section, deep), L_ORLCloseRuleLine);
    EXPECT_EQ(Relatives(deep), (std::vector<Id>{ofDeep}));
    // A rule line moved to another paragraph leaves this one's walk.
    ASSERT_EQ(L_ORLSetRelativeToParId(ruleOfInner, p), L_OK) << LastMessage();
    EXPECT_EQ(Relatives(inBox), (std::vector<Id>{nested}));
    EXPECT_EQ(Count(p), 3u);
}

TEST_F(Relative, AHeaderOrFooterServesItsOwnParagraphsButNotThoseOfItsBoxes) {
    const Id hdr = L_OSCreateHdr(section, 2);
    ASSERT_NE(hdr, 0u) << LastMessage();
    const Id p = ParIn<CLOHdrFooter>(hdr);
    const Id box = Closed(L_OHFAddBox(hdr, p), L_OBCloseBox);
    const Id rule = Object<CLOHdrFooter>(hdr).AddToBoxList<CLORuleLine>(p);
    ASSERT_EQ(L_ORLCloseRuleLine(rule), L_OK);
    const Id other = ParIn<CLOHdrFooter>(hdr);
    Closed(L_OHFAddBox(hdr, other), L_OBCloseBox);
    ASSERT_EQ(L_OHFOpenHdrFooter(hdr), L_OK);
    EXPECT_EQ(Relatives(p), (std::vector<Id>{box, rule}));
    EXPECT_EQ(Count(p), 2u);
    ASSERT_EQ(L_OHFCloseHdrFooter(hdr), L_OK);
    // The section's box list does not serve the header's paragraphs.
    Closed(L_OSAddBox(section, p), L_OBCloseBox);
    EXPECT_EQ(Count(p), 2u);
    // A paragraph in a box of the header has no relative objects, even when some name it.
    const Id inBox = ParIn<CLOBox>(box);
    Closed(L_OHFAddBox(hdr, inBox), L_OBCloseBox);
    EXPECT_TRUE(Relatives(inBox).empty());
    EXPECT_EQ(Count(inBox), 0u);
}

TEST_F(Relative, AParagraphInATableCellHasNoRelativeObjects) {
    const Id table = L_OSAddTable(section);
    ASSERT_NE(table, 0u) << LastMessage();
    const int32_t rows[] = {300}, cols[] = {500};
    ASSERT_EQ(L_OTSetRows(table, 1, rows), L_OK) << LastMessage();
    ASSERT_EQ(L_OTSetCols(table, 1, cols), L_OK) << LastMessage();
    Id cell = 0;
    ASSERT_EQ(L_OTGetCell(table, 0, 0, &cell), L_OK) << LastMessage();
    const Id p = Object<CLOCell>(cell).Content().Add<CLOPara>();
    ASSERT_NE(p, 0u) << LastMessage();
    ASSERT_EQ(L_OPClosePar(p), L_OK);
    Closed(L_OSAddBox(section, p), L_OBCloseBox);
    Closed(L_OSAddRuleLine(section, p), L_ORLCloseRuleLine);
    EXPECT_TRUE(Relatives(p).empty());
    EXPECT_EQ(Count(p), 0u);
}

} // namespace
