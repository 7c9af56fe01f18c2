// The formats of output paragraphs through their exports: each character field of a run resolved
// over the forced format, the run, the Is CharStyle switch and the document's styles; the run's font
// and style; the paragraph format over the forced format, the paragraph attribute and its style and
// the first logical paragraph; the tabs and the paragraph style.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "OParaTest.h"
#include "blocks/Defaults.h"
#include "core/LogCapture.h"
#include "document/LDParaAttr.h"

namespace {

using optest::LastCode;
using optest::LastMessage;
using optest::OParaTest;

// Covers the three letters of "abc". The second number is one past the end, as in the split of
// "abcdef" into {0, 3} and {3, 6} further down.
constexpr _LS_COUNTRANGE kAll{0, 3};

// The lines the manager's log formats while it lives.
class Logged {
public:
    Logged() {
        // The capture holds the address of this object, so a Logged must stay where it was made
        // for as long as it lives.
        vantu::test::SetLogCapture([this](const char* line) { m_lines.emplace_back(line); });
    }
    // Removes the capture and does not bring back an earlier one, so the lifetimes of two Logged
    // objects must not overlap.
    ~Logged() { vantu::test::SetLogCapture(nullptr); }
    bool Contains(const std::string& text) const {
        for (const std::string& line : m_lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> m_lines;
};

// ---- a character field resolved over every level --------------------------------------------------------

// The font size of the first run of a paragraph over the letters "abc" (one logical paragraph, in
// a page of the storage). 0 means "not set at that level".
struct CharCase {
    const char* name;
    int32_t forced;      // the output document's forced size
    int32_t run;         // the run's own size on its page
    bool pageStyle;      // the run has a page character style
    int32_t listedStyle; // the document character style that lists it sets this size (-1: none lists it)
    int32_t attrStyle;   // the character style of the attribute's paragraph style sets this size
    // Non-zero hides the sizes that come from styles unless withStyle asks for them. With 0 they
    // count even when withStyle is 0.
    uint32_t charStyleSwitch;
    uint32_t withStyle;
    // The size and flag the getter must give; without a level that sets the size they are kStored
    // and 0.
    int32_t size;
    uint32_t isSet;
};

// What a run holds for a size it does not set.
constexpr int32_t kStored = 1000;
// No case expects this value, so finding it after a call would mean that nothing was written. The
// run getters write a size even when no level sets one, unlike the paragraph getters tested
// further down.
constexpr int32_t kCaller = -77;

class CharResolution : public OParaTest, public ::testing::WithParamInterface<CharCase> {
protected:
    // Builds the levels the case names and returns the paragraph, its run walk on the first run.
    _LS_OBJID Build(const CharCase& c) {
        Page(u"abc", {{0, 3}});
        const _LS_OBJID lp = lparas[0];
        if (c.run) { EXPECT_EQ(L_LPSetFontSize(lp, kAll, c.run), L_OK) << LastMessage(); }
        if (c.pageStyle) {
            pageStyle = L_LPGAddLCharStyle(lpg);
            EXPECT_EQ(L_LCSCloseLCharStyle(pageStyle), L_OK);
            EXPECT_EQ(L_LPSetLCharStyle(lp, kAll, pageStyle), L_OK) << LastMessage();
            // Three states matter here. With -1 no document style lists the page style and listed
            // stays 0; with 0 a document style lists it but sets no size; a greater value is that
            // style's size.
            if (c.listedStyle >= 0) {
                listed = L_DDAddDCharStyle(doc);
                EXPECT_EQ(L_DCSAddLCharStyle(listed, pageStyle), L_OK) << LastMessage();
                if (c.listedStyle) { EXPECT_EQ(L_DCSSetFontSize(listed, c.listedStyle), L_OK); }
            }
        }
        const _LS_OBJID p = ParOf({lp});
        // The size sits at the end of a chain: the paragraph names the attribute, the attribute
        // its paragraph style, and that style the character style. Each link has to be set for the
        // getter to reach it.
        if (c.attrStyle) {
            const _LS_OBJID chars = L_DDAddDCharStyle(doc);
            EXPECT_EQ(L_DCSSetFontSize(chars, c.attrStyle), L_OK);
            EXPECT_EQ(L_DCSSetUnderline(chars, static_cast<_LE_UNDERLINE>(2)), L_OK);
            const _LS_OBJID paraStyle = L_DDAddDParaStyle(doc);
            EXPECT_EQ(L_DPSSetDCharStyle(paraStyle, chars), L_OK);
            const _LS_OBJID attr = L_ODAddDParaAttr(out);
            EXPECT_EQ(L_DPSetDParaStyleId(attr, paraStyle), L_OK) << LastMessage();
            EXPECT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
        }
        if (c.forced) {
            _LS_CHARATTR f = vantu::DefaultCharFormat();
            // Bit 0x1 stands for the size. The other fields carry defaults, but as their bits are
            // off they do not override the run.
            f.set = 0x1;
            f.size = c.forced;
            EXPECT_EQ(L_ODSetForcedCharFormat(out, f), L_OK) << LastMessage();
        }
        // Set in each case, including those that want it on, so that no case depends on how a new
        // document starts.
        EXPECT_EQ(L_ODSetIsCharStyle(out, c.charStyleSwitch), L_OK);
        // The text run getters answer for the run the paragraph's walk stands on, so the walk is
        // placed before any of them is called.
        StepTo(p, 0);
        return p;
    }
    // Kept as members so that the test can compare the style it is told of with the one Build
    // made; listed stays 0 when none was made.
    _LS_OBJID pageStyle = 0, listed = 0;
};

// Asks for the same size in three ways, with the flag, without it and within the whole format, and
// expects one answer.
TEST_P(CharResolution, TheFirstLevelThatSetsTheFieldGivesIt) {
    const CharCase& c = GetParam();
    const _LS_OBJID p = Build(c);
    int32_t size = kCaller;
    // 9 is neither of the two answers a case expects, so a flag left alone would show.
    uint32_t isSet = 9;
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, &isSet, c.withStyle), L_OK) << LastMessage();
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(isSet, c.isSet);
    // A null flag is accepted on the same path.
    size = kCaller;
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, c.withStyle), L_OK);
    EXPECT_EQ(size, c.size);
    // The whole format agrees with the single getter.
    _LS_CHARATTR f{};
    ASSERT_EQ(L_OPGetTextRunFormat(p, &f, c.withStyle), L_OK) << LastMessage();
    EXPECT_EQ(f.size, c.size);
    // Bit 0x1 of the mask has to say the same as the single getter's flag.
    EXPECT_EQ(f.set & 0x1u, c.isSet);
    // The style a caller is told of: the listed one, only while the switch is on.
    _LS_OBJID style = 9;
    ASSERT_EQ(L_OPGetTextRunCharStyle(p, &style), L_OK) << LastMessage();
    // The switch counts the other way round here than for the size: in switchOnHidesTheStyle the
    // size 2400 stays hidden, yet the style itself is reported, while in switchOff the size counts
    // and the style is 0. withStyle plays no part.
    EXPECT_EQ(style, c.charStyleSwitch && c.listedStyle >= 0 ? listed : 0);
}

// The levels are asked in this order: forced format, run, the document style that lists the page
// style, the attribute's style. The attribute's style is reached just when no document style lists
// the page style: in aListedStyleThatLacksTheFieldBlocksTheAttribute the listed style sets
// nothing, and the attribute's 3600 is still not used. The result is kStored with flag 0. The case
// names become test names, so they must be unique and hold letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Levels, CharResolution,
    ::testing::Values(
        CharCase{"forced", 300, 1200, true, 2400, 3600, 0, 1, 300, 1},
        CharCase{"run", 0, 1200, true, 2400, 3600, 0, 1, 1200, 1},
        CharCase{"switchOnHidesTheStyle", 0, 0, true, 2400, 0, 1, 0, kStored, 0},
        CharCase{"withStyleAsksForIt", 0, 0, true, 2400, 0, 1, 1, 2400, 1},
        CharCase{"switchOff", 0, 0, true, 2400, 0, 0, 0, 2400, 1},
        CharCase{"attributeStyleWithoutPageStyle", 0, 0, false, -1, 3600, 0, 0, 3600, 1},
        CharCase{"attributeStyleWhenNoDocumentStyleListsThePageStyle", 0, 0, true, -1, 3600, 0, 0, 3600, 1},
        CharCase{"aListedStyleThatLacksTheFieldBlocksTheAttribute", 0, 0, true, 0, 3600, 0, 0, kStored, 0},
        CharCase{"switchOnHidesTheAttributeStyle", 0, 0, false, -1, 3600, 1, 0, kStored, 0},
        CharCase{"nothing", 0, 0, false, -1, 0, 0, 1, kStored, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using CharFormats = OParaTest;

TEST_F(CharFormats, ConstantsAnswerTheDefaultsAndTheForcedFields) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({kTab, lparas[0]});
    // Run 0 is the tab, a constant that has no page text to take a format from.
    StepTo(p, 0);
    const _LS_CHARATTR def = vantu::DefaultCharFormat();
    int32_t i = 0;
    uint32_t u = 0, isSet = 9;
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &i, &isSet, 1), L_OK);
    EXPECT_EQ(i, 1000) << "the default character format's size";
    EXPECT_EQ(isSet, 0u);
    ASSERT_EQ(L_OPGetTextRunFontScale(p, &i, &isSet, 1), L_OK);
    EXPECT_EQ(i, 1000);
    ASSERT_EQ(L_OPGetTextRunForegroundColor(p, &u, &isSet, 1), L_OK);
    EXPECT_EQ(u, def.fColor);
    ASSERT_EQ(L_OPGetTextRunBackgroundColor(p, &u, &isSet, 1), L_OK);
    EXPECT_EQ(u, def.bColor);
    LANGUAGES lang{};
    ASSERT_EQ(L_OPGetTextRunLanguage(p, &lang, &isSet, 1), L_OK);
    EXPECT_EQ(lang, def.lang);
    _LE_SUPERSCRIPT sub{};
    ASSERT_EQ(L_OPGetTextRunSubSuperScript(p, &sub, &isSet, 1), L_OK);
    EXPECT_EQ(sub, def.subSuper);
    _LS_OBJID id = 9;
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 1), L_OK);
    EXPECT_EQ(id, 0u);
    ASSERT_EQ(L_OPGetTextRunCharStyle(p, &id), L_OK);
    EXPECT_EQ(id, 0u);

    // Forced, the single getter gives the forced value; the whole format of a constant does not.
    _LS_CHARATTR f = def;
    f.set = 0x1;
    f.size = 500;
    ASSERT_EQ(L_ODSetForcedCharFormat(out, f), L_OK);
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &i, &isSet, 0), L_OK);
    EXPECT_EQ(i, 500);
    EXPECT_EQ(isSet, 1u);
    _LS_CHARATTR whole{};
    ASSERT_EQ(L_OPGetTextRunFormat(p, &whole, 0), L_OK);
    // The bytes of the whole record are compared, its mask included. The single getter has just
    // answered 500 for this run, while the whole format still holds the default 1000 with no bit
    // for the forced size.
    EXPECT_EQ(std::memcmp(&whole, &def, sizeof def), 0);
}

TEST_F(CharFormats, TheWholeFormatFlagsEveryFieldSomeLevelSets) {
    Page(u"abc", {{0, 3}});
    ASSERT_EQ(L_LPSetUnderline(lparas[0], kAll, 1), L_OK);
    ASSERT_EQ(L_LPSetFontVariant(lparas[0], kAll, 3), L_OK);
    const _LS_OBJID p = ParOf({lparas[0]});
    _LS_CHARATTR f = vantu::DefaultCharFormat();
    // 0x201 forces the size (0x1) and the scale (0x200), while the run itself sets the underline
    // and the variant on its page.
    f.set = 0x201;
    f.size = 700;
    f.scale = 90;
    ASSERT_EQ(L_ODSetForcedCharFormat(out, f), L_OK);
    StepTo(p, 0);
    _LS_CHARATTR got{};
    ASSERT_EQ(L_OPGetTextRunFormat(p, &got, 0), L_OK) << LastMessage();
    // The mask joins the bits of both levels: 0x201 from the forced format, 0x4 for the underline
    // and 0x800 for the variant make 0xA05.
    EXPECT_EQ(got.set, 0x201u | 0x4u | 0x800u);
    EXPECT_EQ(got.size, 700);
    EXPECT_EQ(got.scale, 90);
    EXPECT_EQ(got.under, 1u);
    EXPECT_EQ(got.variant, 3u);
}

TEST_F(CharFormats, AForcedFormatSetAfterTheFirstQueryCountsAtOnce) {
    Page(u"abc", {{0, 3}});
    ASSERT_EQ(L_LPSetFontSize(lparas[0], kAll, 1200), L_OK);
    const _LS_OBJID p = ParOf({lparas[0]});
    StepTo(p, 0);
    int32_t size = 0;
    // Asked once before anything is forced, so that a result remembered from this call would show
    // up in the next one.
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, 0), L_OK);
    EXPECT_EQ(size, 1200);
    _LS_CHARATTR f = vantu::DefaultCharFormat();
    f.set = 0x1;
    f.size = 333;
    ASSERT_EQ(L_ODSetForcedCharFormat(out, f), L_OK);
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, 0), L_OK);
    EXPECT_EQ(size, 333);
    // Clearing the bit is enough to end the forcing. The run's own 1200 comes back, so the forced
    // size covered it without replacing it.
    ASSERT_EQ(L_ODClearCharFormatSetBits(out, 0x1), L_OK);
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, 0), L_OK);
    EXPECT_EQ(size, 1200);
}

TEST_F(CharFormats, TheRunsFontFromTheForcedFontTheDocumentOrTheStyle) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID pageFont = L_LPGAddLFont(lpg);
    ASSERT_EQ(L_LFCloseLFont(pageFont), L_OK);
    ASSERT_EQ(L_LPSetFontId(lparas[0], kAll, pageFont), L_OK) << LastMessage();
    // The tab behind the letters is there for the last check, where the forced font has to reach a
    // constant as well.
    const _LS_OBJID p = ParOf({lparas[0], kTab});
    StepTo(p, 0);
    _LS_OBJID id = 9;
    // No document font lists the page font: within a storage that is no font.
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 0), L_OK) << LastMessage();
    EXPECT_EQ(id, 0u);
    // The attribute's style's font stands in, unless the switch hides styles.
    const _LS_OBJID styleFont = L_DDAddDFont(doc);
    const _LS_OBJID chars = L_DDAddDCharStyle(doc);
    ASSERT_EQ(L_DCSSetFontId(chars, styleFont), L_OK);
    const _LS_OBJID paraStyle = L_DDAddDParaStyle(doc);
    ASSERT_EQ(L_DPSSetDCharStyle(paraStyle, chars), L_OK);
    // As with the size, the font is reached through the attribute, its paragraph style and that
    // style's character style.
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_EQ(L_DPSetDParaStyleId(attr, paraStyle), L_OK);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    // This test does not set the switch, so it sees it as the fixture hands out the document,
    // which is on. Asking with withStyle 1 gets past it below.
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 0), L_OK);
    EXPECT_EQ(id, 0u) << "Is CharStyle is on";
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 1), L_OK) << LastMessage();
    // Just the local parts are compared here, whereas the document font and the forced font below
    // must match as whole ids.
    EXPECT_EQ(VantuIdLocal(id), VantuIdLocal(styleFont));
    // A document font that lists the page font comes first.
    const _LS_OBJID docFont = L_DDAddDFont(doc);
    ASSERT_EQ(L_DFAddLFont(docFont, pageFont), L_OK);
    // withStyle still asks for styles, so the style's font stays available and loses to the
    // document font by order alone.
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 1), L_OK);
    EXPECT_EQ(id, docFont);
    // The forced font is every run's, constants included.
    const _LS_OBJID forced = L_ODNewForcedFontId(out);
    ASSERT_NE(forced, 0u) << LastMessage();
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 0), L_OK);
    EXPECT_EQ(id, forced);
    StepTo(p, 1);
    ASSERT_EQ(L_OPGetTextRunFontId(p, &id, 0), L_OK);
    EXPECT_EQ(id, forced);
}

TEST_F(CharFormats, AParagraphAttributeThatIsGoneIsForgottenAndLogged) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    // With the switch off a query without styles still looks at the attribute's level, and it is
    // this look that has to meet the deleted attribute.
    ASSERT_EQ(L_ODSetIsCharStyle(out, 0), L_OK);
    StepTo(p, 0);
    int32_t size = 0;
    // This query runs while the attribute exists, so the later one also covers a paragraph that
    // has used its attribute before.
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, 0), L_OK) << LastMessage();
    ASSERT_EQ(L_DPDeleteDParaAttr(attr), L_OK) << LastMessage();
    // Made after the deletion, so the line found below comes from the query and not from the
    // delete call.
    Logged log;
    ASSERT_EQ(L_OPGetTextRunFontSize(p, &size, nullptr, 0), L_OK) << LastMessage();
    EXPECT_EQ(size, kStored);
    EXPECT_TRUE(log.Contains("DParaAttr not exist"));
    _LS_OBJID id = 9;
    // From then on the paragraph names no attribute at all instead of the id of one that is gone.
    ASSERT_EQ(L_OPGetDParaAttrId(p, &id), L_OK);
    EXPECT_EQ(id, 0u);
}

// ---- the paragraph format ------------------------------------------------------------------------------

// The space before of a paragraph over one logical paragraph. 0 means "not set at that level".
struct ParCase {
    const char* name;
    int32_t forced;
    // Kept apart from the two values below because an attribute that sets nothing still matters:
    // it keeps the logical paragraph from being asked.
    bool attr;          // the paragraph has an attribute
    int32_t attrOwn;    // the attribute sets it
    int32_t attrStyle;  // the attribute's paragraph style sets it
    int32_t lpara;      // the first logical paragraph sets it
    int32_t lparaStyle; // its logical paragraph style sets it
    uint32_t withStyle;
    // When false the paragraph has no elements, so there is no first logical paragraph to fall
    // back on.
    bool elements; // the paragraph lists the logical paragraph
    // The expected result; kParCaller means that the getter must leave the caller's value as it
    // was.
    int32_t value;
    uint32_t isSet;
};

// A paragraph getter whose source lacks the field reports flag 0 and leaves the caller's variable
// alone, so 5 has to survive the call. This differs from having no source at all, where the
// default 720 is written.
constexpr int32_t kParCaller = 5;

class ParResolution : public OParaTest, public ::testing::WithParamInterface<ParCase> {};

// Builds the levels from the page up to the document, then asks the single getter with and without
// a flag and the whole format. The three must agree.
TEST_P(ParResolution, TheFirstSourceThatSetsTheFieldGivesIt) {
    const ParCase& c = GetParam();
    Page(u"abc", {{0, 3}});
    const _LS_OBJID lp = lparas[0];
    if (c.lpara) { ASSERT_EQ(L_LPSetSpaceBefore(lp, c.lpara), L_OK); }
    if (c.lparaStyle) {
        const _LS_OBJID style = L_LPGAddLParaStyle(lpg);
        ASSERT_EQ(L_LPSSetSpaceBefore(style, c.lparaStyle), L_OK);
        ASSERT_EQ(L_LPSetLParaStyle(lp, style), L_OK) << LastMessage();
    }
    const _LS_OBJID p = c.elements ? ParOf({lp}) : NewPar();
    if (c.attr) {
        const _LS_OBJID attr = L_ODAddDParaAttr(out);
        if (c.attrOwn) { ASSERT_EQ(L_DPSetSpaceBefore(attr, c.attrOwn), L_OK); }
        if (c.attrStyle) {
            const _LS_OBJID style = L_DDAddDParaStyle(doc);
            ASSERT_EQ(L_DPSSetSpaceBefore(style, c.attrStyle), L_OK);
            ASSERT_EQ(L_DPSetDParaStyleId(attr, style), L_OK);
        }
        ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    }
    if (c.forced) {
        // Bit 0x10 stands for the space before; the defaults in the other fields are not forced,
        // because their bits are off.
        _LS_PARATTR f = vantu::DefaultParaFormat();
        f.set = 0x10;
        f.spaceBefore = c.forced;
        ASSERT_EQ(L_ODSetForcedParFormat(out, f), L_OK) << LastMessage();
    }
    int32_t value = kParCaller;
    uint32_t isSet = 9;
    ASSERT_EQ(L_OPGetSpaceBefore(p, &value, &isSet, c.withStyle), L_OK) << LastMessage();
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(isSet, c.isSet);
    // Set back before the second call, so that a value left by the first one cannot pass for its
    // result.
    value = kParCaller;
    ASSERT_EQ(L_OPGetSpaceBefore(p, &value, nullptr, c.withStyle), L_OK);
    EXPECT_EQ(value, c.value);
    _LS_PARATTR whole{};
    ASSERT_EQ(L_OPGetParFormat(p, &whole, c.withStyle), L_OK) << LastMessage();
    EXPECT_EQ(whole.set & 0x10u, c.isSet ? 0x10u : 0u);
    // Without the bit the value in the whole format is not tested; the mask alone tells a caller
    // whether the field counts.
    if (c.isSet) { EXPECT_EQ(whole.spaceBefore, c.value); }
}

// The forced format comes first, then one source: the attribute if there is one, otherwise the
// first logical paragraph. A source's style is asked just when withStyle is 1. In
// attributeStyleNotAsked the attribute sets nothing itself and its style's 300 is not asked for,
// so the value stays 5 with flag 0; the logical paragraph's 400 is passed over because the
// attribute is the source.
INSTANTIATE_TEST_SUITE_P(
    Sources, ParResolution,
    ::testing::Values(
        ParCase{"forced", 100, true, 200, 300, 400, 0, 1, true, 100, 1},
        ParCase{"attribute", 0, true, 200, 300, 400, 0, 1, true, 200, 1},
        ParCase{"attributeStyleNotAsked", 0, true, 0, 300, 400, 0, 0, true, kParCaller, 0},
        ParCase{"attributeStyleAsked", 0, true, 0, 300, 400, 0, 1, true, 300, 1},
        ParCase{"anAttributeHidesTheLogicalParagraph", 0, true, 0, 0, 400, 0, 1, true, kParCaller, 0},
        ParCase{"logicalParagraph", 0, false, 0, 0, 400, 0, 0, true, 400, 1},
        ParCase{"logicalParagraphStyleAsked", 0, false, 0, 0, 0, 500, 1, true, 500, 1},
        ParCase{"logicalParagraphStyleNotAsked", 0, false, 0, 0, 0, 500, 0, true, kParCaller, 0},
        ParCase{"noSourceGivesTheDefault", 0, false, 0, 0, 0, 0, 1, false, 720, 0}),
    [](const auto& info) { return std::string(info.param.name); });

using ParFormats = OParaTest;

TEST_F(ParFormats, WithoutASourceTheDefaultIsWrittenWhole) {
    const _LS_OBJID p = NewPar();
    _LS_LINESPACING spacing;
    // Fills the record with a byte pattern first, so that any byte the getter does not write makes
    // the comparison below fail. The bullets get the same treatment.
    std::memset(&spacing, 0x5A, sizeof spacing);
    uint32_t isSet = 9;
    ASSERT_EQ(L_OPGetLineSpacing(p, &spacing, &isSet, 0), L_OK);
    const _LS_PARATTR def = vantu::DefaultParaFormat();
    EXPECT_EQ(std::memcmp(&spacing, &def.lineSpacing, sizeof spacing), 0);
    EXPECT_EQ(isSet, 0u);
    _LS_BULLETS bullets;
    std::memset(&bullets, 0x5A, sizeof bullets);
    ASSERT_EQ(L_OPGetBullets(p, &bullets, &isSet, 0), L_OK);
    EXPECT_EQ(std::memcmp(&bullets, &def.bullets, sizeof bullets), 0)
        << "nothing of the caller's record stays";
    _LS_DROPCAP drop{static_cast<_LE_DROPCAPTYPE>(9), 9, 9, 9, 9};
    ASSERT_EQ(L_OPGetDropCap(p, &drop, &isSet, 0), L_OK);
    EXPECT_EQ(std::memcmp(&drop, &def.dropCap, sizeof drop), 0);
    EXPECT_EQ(def.dropCap.FontSize, 1000);
    _LE_ALIGNMENT align{};
    ASSERT_EQ(L_OPGetAlignment(p, &align, &isSet, 0), L_OK);
    EXPECT_EQ(align, 1);
    EXPECT_EQ(isSet, 0u);
    _LS_PAGINATION pag{};
    ASSERT_EQ(L_OPGetPagination(p, &pag, nullptr, 0), L_OK);
    EXPECT_EQ(pag.start, def.pagination.start);
    int32_t v = 0;
    // The four getters share one signature, so they fit into one list and run through the same
    // check.
    for (auto get : {L_OPGetFirstLineIndent, L_OPGetLeftIndent, L_OPGetRightIndent, L_OPGetSpaceAfter}) {
        // Set back in each round; otherwise the 720 of the getter before would hide one that
        // writes nothing.
        v = 0;
        ASSERT_EQ(get(p, &v, nullptr, 1), L_OK);
        EXPECT_EQ(v, 720);
    }

    // The whole format is the default overlaid with the forced fields.
    _LS_PARATTR f = def;
    // 0x4 is the left indent and 0x10 the space before. Together they are the 0x14 expected in the
    // mask, and the right indent keeps its default 720 without a bit.
    f.set = 0x4 | 0x10;
    f.leftIndent = 11;
    f.spaceBefore = 22;
    ASSERT_EQ(L_ODSetForcedParFormat(out, f), L_OK);
    _LS_PARATTR whole{};
    ASSERT_EQ(L_OPGetParFormat(p, &whole, 0), L_OK);
    EXPECT_EQ(whole.set, 0x14u);
    EXPECT_EQ(whole.leftIndent, 11);
    EXPECT_EQ(whole.spaceBefore, 22);
    EXPECT_EQ(whole.rightIndent, 720);
}

TEST_F(ParFormats, ForcedFieldsJoinTheAttributesBits) {
    const _LS_OBJID p = NewPar();
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_EQ(L_DPSetAlignment(attr, static_cast<_LE_ALIGNMENT>(3)), L_OK);
    _LS_DROPCAP drop{static_cast<_LE_DROPCAPTYPE>(1), 3, 50, 1, 900};
    ASSERT_EQ(L_DPSetDropCap(attr, drop), L_OK);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    _LS_PARATTR f = vantu::DefaultParaFormat();
    f.set = 0x14;
    f.leftIndent = 11;
    f.spaceBefore = 22;
    // Given a value but no bit, as 0x14 covers the left indent and the space before alone. The
    // attribute's alignment 3 must therefore win over this 2.
    f.alignment = static_cast<_LE_ALIGNMENT>(2);
    ASSERT_EQ(L_ODSetForcedParFormat(out, f), L_OK);
    _LS_PARATTR whole{};
    ASSERT_EQ(L_OPGetParFormat(p, &whole, 0), L_OK) << LastMessage();
    // The forced 0x14 is joined with the 0x201 of the two fields the attribute sets, alignment and
    // drop cap, which makes 0x215.
    EXPECT_EQ(whole.set, 0x215u);
    EXPECT_EQ(whole.alignment, 3) << "alignment is not forced";
    EXPECT_EQ(whole.leftIndent, 11);

    // Drop cap forced alone: the alignment comes from the attribute, the drop cap from the forced one.
    ASSERT_EQ(L_ODClearParFormatSetBits(out, 0x14), L_OK);
    _LS_DROPCAP forcedDrop{static_cast<_LE_DROPCAPTYPE>(2), 4, 60, 2, 800};
    // This setter turns on the field's bit by itself, without a mask from the caller.
    ASSERT_EQ(L_ODSetForcedDropCap(out, forcedDrop), L_OK);
    _LS_DROPCAP gotDrop{};
    uint32_t isSet = 0;
    ASSERT_EQ(L_OPGetDropCap(p, &gotDrop, &isSet, 0), L_OK);
    // The distance is the third value of the record: 60 in the forced drop cap and 50 in the
    // attribute's, so it tells which one was used.
    EXPECT_EQ(gotDrop.Distance, 60);
    EXPECT_EQ(isSet, 1u);
    _LE_ALIGNMENT align{};
    ASSERT_EQ(L_OPGetAlignment(p, &align, &isSet, 0), L_OK);
    EXPECT_EQ(align, 3);
}

TEST_F(ParFormats, TabsComeAsCopiesAndTheWalkIsTheSources) {
    const _LS_OBJID p = NewPar();
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    const _LS_TAB own[2] = {{100, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)},
                            {200, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(0)}};
    ASSERT_EQ(L_DPSetTabs(attr, own, 2), L_OK);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    const _LS_TAB* tabs = nullptr;
    uint32_t count = 0;
    ASSERT_EQ(L_OPGetTabs(p, &tabs, &count), L_OK);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(tabs[1].position, 200);
    _LS_PARATTR whole{};
    ASSERT_EQ(L_OPGetParFormat(p, &whole, 0), L_OK);
    ASSERT_EQ(whole.tabCount, 2);
    // Looks into the attribute object itself for the address of its array, to compare it with the
    // pointer handed out.
    const _LS_TAB* held =
        static_cast<CLDParaAttr*>(OutTable()->Resident(VantuIdLocal(attr)))->Format().Tabs().Data();
    EXPECT_NE(whole.tabs, held) << "never the attribute's own array";
    // Forced tabs win for the array, never for the walk.
    const _LS_TAB forced[1] = {{999, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
    // From here on the two ways to read tabs differ: L_OPGetTabs gives the forced tab at 999,
    // while the iterator still walks the attribute's 100 and 200.
    ASSERT_EQ(L_ODSetForcedTabs(out, forced, 1), L_OK);
    ASSERT_EQ(L_OPGetTabs(p, &tabs, &count), L_OK);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(tabs[0].position, 999);
    ASSERT_EQ(L_OPInitTabIterator(p), L_OK);
    std::vector<int32_t> walked;
    // The bound keeps a walk that does not report its end from looping for ever; with two tabs the
    // third call has to give found as 0.
    for (int guard = 0; guard < 10; ++guard) {
        _LS_TAB t{};
        uint32_t found = 9;
        ASSERT_EQ(L_OPNextTab(p, &t, &found), L_OK);
        if (!found) break;
        walked.push_back(t.position);
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{100, 200}));
    // Without a source: no tabs, no walk.
    const _LS_OBJID q = NewPar();
    // Bit 0x400 stands for the tabs. While it was set the forced tab would count for this
    // paragraph too, and it would not be without tabs.
    ASSERT_EQ(L_ODClearParFormatSetBits(out, 0x400), L_OK);
    ASSERT_EQ(L_OPGetTabs(q, &tabs, &count), L_OK);
    // The pointer still held the forced array from the call above, so the getter has to write the
    // null itself.
    EXPECT_EQ(tabs, nullptr);
    EXPECT_EQ(count, 0u);
    // Starting a walk without a source is no error; the first step then reports that nothing was
    // found.
    ASSERT_EQ(L_OPInitTabIterator(q), L_OK);
    _LS_TAB t{};
    uint32_t found = 9;
    ASSERT_EQ(L_OPNextTab(q, &t, &found), L_OK);
    EXPECT_EQ(found, 0u);
}

TEST_F(ParFormats, TheParagraphStyleIsTheAttributesWhileTheSwitchIsOn) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    _LS_OBJID style = 9;
    // Nothing sets the switch before this point, so the 0 is due to the missing attribute; the
    // same query gives the style as soon as one is attached.
    ASSERT_EQ(L_OPGetParStyle(p, &style), L_OK);
    EXPECT_EQ(style, 0u) << "a logical paragraph gives no paragraph style";
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    const _LS_OBJID dStyle = L_DDAddDParaStyle(doc);
    ASSERT_EQ(L_DPSetDParaStyleId(attr, dStyle), L_OK);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    ASSERT_EQ(L_OPGetParStyle(p, &style), L_OK) << LastMessage();
    EXPECT_EQ(style, dStyle);
    ASSERT_EQ(L_ODSetIsParaStyle(out, 0), L_OK);
    ASSERT_EQ(L_OPGetParStyle(p, &style), L_OK);
    EXPECT_EQ(style, 0u);
    // Turned on again before the attribute is deleted, so that the last 0 comes from the lost
    // attribute and not from the switch.
    ASSERT_EQ(L_ODSetIsParaStyle(out, 1), L_OK);
    ASSERT_EQ(L_DPDeleteDParaAttr(attr), L_OK);
    ASSERT_EQ(L_OPGetParStyle(p, &style), L_OK);
    EXPECT_EQ(style, 0u);
}

TEST_F(ParFormats, TheFirstLogicalParagraphIsKeptAndChosenAgainOnceItIsGone) {
    Page(u"abcdef", {{0, 3}, {3, 6}});
    ASSERT_EQ(L_LPSetLeftIndent(lparas[0], 10), L_OK);
    ASSERT_EQ(L_LPSetLeftIndent(lparas[1], 20), L_OK);
    const _LS_OBJID p = ParOf({lparas[0]});
    int32_t v = 0;
    // This first query makes the paragraph choose its logical paragraph. It has to come before the
    // insert, or there would be no earlier choice to keep.
    ASSERT_EQ(L_OPGetLeftIndent(p, &v, nullptr, 0), L_OK);
    EXPECT_EQ(v, 10);
    ASSERT_EQ(L_OPInsertLPara(p, 0, lparas[1]), L_OK);
    ASSERT_EQ(L_OPGetLeftIndent(p, &v, nullptr, 0), L_OK);
    EXPECT_EQ(v, 10) << "the first one found stays the source";
    // Deleting the chosen logical paragraph forces a new choice, and the inserted one with its
    // indent of 20 is what is left.
    ASSERT_EQ(L_LPDeleteLPara(lparas[0]), L_OK) << LastMessage();
    ASSERT_EQ(L_OPGetLeftIndent(p, &v, nullptr, 0), L_OK) << LastMessage();
    EXPECT_EQ(v, 20);
}

TEST_F(ParFormats, AnAttributeIdOfAnotherKindCountsAsNone) {
    Page(u"abc", {{0, 3}});
    ASSERT_EQ(L_LPSetLeftIndent(lparas[0], 10), L_OK);
    const _LS_OBJID p = ParOf({lparas[0]});
    // The setter does not test the kind of object, so the section's id is found to be no attribute
    // when a format is first asked for.
    ASSERT_EQ(L_OPSetDParaAttrId(p, section), L_OK) << "stored as given";
    Logged log;
    int32_t v = 0;
    ASSERT_EQ(L_OPGetLeftIndent(p, &v, nullptr, 0), L_OK) << LastMessage();
    // Such an id does not act like an attribute that sets nothing, which would hide the logical
    // paragraph; the source is the logical paragraph with its 10.
    EXPECT_EQ(v, 10);
    EXPECT_TRUE(log.Contains("DParaAttr not exist"));
}

} // namespace

namespace {

// Every character field getter, read as a number with its flag.
struct FieldGetter {
    const char* name;
    // The field's bit in the mask of _LS_CHARATTR, which FieldOf also uses to pick the expected
    // value.
    uint32_t bit;
    // The value travels as a 64-bit number, which holds the signed sizes as well as the unsigned
    // colours without a change.
    std::function<RECERR(_LS_OBJID, int64_t&, uint32_t*, uint32_t)> get;
};

// V is the type the wrapped getter writes, so it gets a pointer to a variable of exactly that
// type, and the result is widened afterwards. The value is copied out even when the call fails, so
// a caller must test the code first.
template <class V, class F> FieldGetter Getter(const char* name, uint32_t bit, F f) {
    return {name, bit, [f](_LS_OBJID p, int64_t& out, uint32_t* isSet, uint32_t withStyle) {
                V v{};
                const RECERR rc = f(p, &v, isSet, withStyle);
                out = static_cast<int64_t>(v);
                return rc;
            }};
}

// Built on the first call and shared afterwards. The twelve bits run from 0x1 to 0x800 with no
// gap, so together they make 0xFFF.
const std::vector<FieldGetter>& Getters() {
    static const std::vector<FieldGetter> getters = {
        Getter<int32_t>("FontSize", 0x1, L_OPGetTextRunFontSize),
        Getter<_LE_FONTSTYLE>("FontStyle", 0x2, L_OPGetTextRunFontStyle),
        Getter<_LE_UNDERLINE>("Underline", 0x4, L_OPGetTextRunUnderline),
        Getter<_LE_STRIKETHROUGH>("Strikethrough", 0x8, L_OPGetTextRunStrikethrough),
        Getter<_LE_SUPERSCRIPT>("SubSuperScript", 0x10, L_OPGetTextRunSubSuperScript),
        Getter<uint32_t>("ForegroundColor", 0x20, L_OPGetTextRunForegroundColor),
        Getter<uint32_t>("BackgroundColor", 0x40, L_OPGetTextRunBackgroundColor),
        Getter<LANGUAGES>("Language", 0x80, L_OPGetTextRunLanguage),
        Getter<int32_t>("CharSpacing", 0x100, L_OPGetTextRunCharSpacing),
        Getter<int32_t>("FontScale", 0x200, L_OPGetTextRunFontScale),
        Getter<_LE_TEXTDIRECTION>("TextDirection", 0x400, L_OPGetTextRunTextDirection),
        Getter<uint32_t>("FontVariant", 0x800, L_OPGetTextRunFontVariant),
    };
    return getters;
}

// The value each field of `f` holds, by its bit.
int64_t FieldOf(const _LS_CHARATTR& f, uint32_t bit) {
    // The default branch answers for 0x800 and for any bit not listed, so a field added to Getters
    // needs its own case here or it would be compared with the variant.
    switch (bit) {
    case 0x1:
        return f.size;
    case 0x2:
        return f.style;
    case 0x4:
        return f.under;
    case 0x8:
        return f.strike;
    case 0x10:
        return f.subSuper;
    case 0x20:
        return f.fColor;
    case 0x40:
        return f.bColor;
    case 0x80:
        return f.lang;
    case 0x100:
        return f.spacing;
    case 0x200:
        return f.scale;
    case 0x400:
        return f.direction;
    default:
        return f.variant;
    }
}

TEST_F(CharFormats, EveryFieldGetterFollowsTheForcedFormatThenTheConstantsDefaults) {
    Page(u"abc", {{0, 3}});
    // Run 0 holds the letters and run 1 the new line, a constant; the second half of the test
    // visits both.
    const _LS_OBJID p = ParOf({lparas[0], kNewLine});
    const _LS_CHARATTR def = vantu::DefaultCharFormat();
    StepTo(p, 1);
    for (const FieldGetter& g : Getters()) {
        SCOPED_TRACE(g.name);
        int64_t v = 0;
        uint32_t isSet = 9;
        // Asks with styles, and a constant still answers the plain default with flag 0.
        ASSERT_EQ(g.get(p, v, &isSet, 1), L_OK) << LastMessage();
        EXPECT_EQ(v, FieldOf(def, g.bit)) << "a constant answers the default";
        EXPECT_EQ(isSet, 0u);
    }
    // The values follow the order of the record's fields, starting with the mask. 0xFFF turns on
    // all twelve fields, so each getter has a forced value to find.
    _LS_CHARATTR forced{0xFFF,
                        2000,
                        static_cast<_LE_FONTSTYLE>(1),
                        static_cast<_LE_UNDERLINE>(2),
                        static_cast<_LE_STRIKETHROUGH>(1),
                        static_cast<_LE_SUPERSCRIPT>(2),
                        0x123456,
                        0x654321,
                        static_cast<LANGUAGES>(7),
                        30,
                        80,
                        static_cast<_LE_TEXTDIRECTION>(1),
                        5};
    ASSERT_EQ(L_ODSetForcedCharFormat(out, forced), L_OK) << LastMessage();
    // The letters and the constant must give the same answers, as a forced field is taken before
    // the kind of run matters. The walk goes back to run 0 first, having stood on run 1.
    for (int run : {0, 1}) {
        StepTo(p, run);
        for (const FieldGetter& g : Getters()) {
            SCOPED_TRACE(g.name);
            int64_t v = 0;
            uint32_t isSet = 9;
            ASSERT_EQ(g.get(p, v, &isSet, 0), L_OK) << LastMessage();
            // The expected value is read from the same record that was forced, through the
            // getter's own bit, so a getter tied to the wrong field shows up under its name in the
            // trace.
            EXPECT_EQ(v, FieldOf(forced, g.bit));
            EXPECT_EQ(isSet, 1u);
        }
    }
}

} // namespace
