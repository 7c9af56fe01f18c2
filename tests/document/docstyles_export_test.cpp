// The document's character styles, paragraph styles, paragraph attributes and fonts through their
// exported functions: new values, every field set, read back and carried through a saved and
// reopened storage, refusals that change nothing, tabs, and the paragraph attribute's fallback on
// its style.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTest.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "document/LDCharStyle.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

namespace {

using namespace dtest;

// A null pointer becomes a visible marker, because building a string from null is undefined; the
// comparison then fails with readable text instead of crashing.
std::u16string Text(const VWCHAR* text) { return text ? std::u16string(text) : u"<null>"; }

// Fixture for all style, attribute and font tests: each begins with a fresh storage. ParaFormats
// and DocParaAttrExports build on it and share its Now.
class DocStyleExports : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    // Carries an identifier over a Reopen by joining its local part to the storage's present slot.
    // Ids taken before the reopen must not be used directly afterwards.
    _LS_OBJID Now(_LS_OBJID id) const { return Id(VantuIdLocal(id)); }
};

// ---- character styles ----------------------------------------------------------------------------

// One field of the character format through its two exports.
struct CharFieldCase {
    // Label for failure messages, made from the macro's Name argument.
    const char* name;
    // The field's bit in the format's mask. The cases run from 0x1 to 0x800 without a gap, which
    // adds up to the 0xFFF expected once all are set.
    uint32_t bit;
    // The value as raw 32 bits, so that signed numbers and enumerations fit one table; -40 is held
    // as 0xFFFFFFD8 and compared in that form.
    uint32_t value;
    // A plain function pointer with one common signature; SetAs and GetAs adapt the differently
    // typed exports to it.
    RECERR (*set)(_LS_OBJID, uint32_t);
    RECERR (*get)(_LS_OBJID, uint32_t*, int32_t*);
};
// The exports take the field's own type; all of them are 32 bits wide.
template <class V, RECERR (*Set)(_LS_OBJID, V)> RECERR SetAs(_LS_OBJID id, uint32_t v) {
    // The cast turns the raw bits back into the export's own type, so 0xFFFFFFD8 arrives as -40 in
    // an int32_t setter.
    return Set(id, static_cast<V>(v));
}
// Lets the export write straight into the caller's uint32_t. There is no temporary in between, so
// a field the export leaves unwritten keeps the caller's old value, which the 0xBEEF check depends
// on.
template <class V, RECERR (*Get)(_LS_OBJID, V*, int32_t*)>
RECERR GetAs(_LS_OBJID id, uint32_t* v, int32_t* set) {
    // A wider type would write past the caller's four bytes, and a narrower one would leave some
    // of them stale.
    static_assert(sizeof(V) == 4);
    return Get(id, reinterpret_cast<V*>(v), set);
}
// Builds a table row from one name: FontSize gives the label "FontSize" and the exports
// L_DCSSetFontSize and L_DCSGetFontSize. The Type must match the exports' parameter exactly,
// because it selects the template arguments.
#define CHAR_FIELD(Name, Type, bit, value)                                                                   \
    CharFieldCase { #Name, bit, value, SetAs < Type, L_DCSSet##Name>, GetAs < Type, L_DCSGet##Name> }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. Each value differs from the field's default, such as size 240 against 1000, so a field
// lost on the way through the file cannot pass unnoticed. A new row should keep to this.
const std::vector<CharFieldCase>& CharFields() {
    static const std::vector<CharFieldCase> cases = {
        CHAR_FIELD(FontSize, int32_t, 0x1, 240),
        CHAR_FIELD(FontStyle, _LE_FONTSTYLE, 0x2, 2),
        CHAR_FIELD(Underline, _LE_UNDERLINE, 0x4, 3),
        CHAR_FIELD(Strikethrough, _LE_STRIKETHROUGH, 0x8, 1),
        CHAR_FIELD(SubSuperScript, _LE_SUPERSCRIPT, 0x10, 2),
        CHAR_FIELD(ForegroundColor, uint32_t, 0x20, 0x00123456),
        CHAR_FIELD(BackgroundColor, uint32_t, 0x40, 0x00ABCDEF),
        CHAR_FIELD(Language, LANGUAGES, 0x80, 7),
        CHAR_FIELD(CharSpacing, int32_t, 0x100, static_cast<uint32_t>(-40)),
        CHAR_FIELD(FontScale, int32_t, 0x200, 900),
        CHAR_FIELD(TextDirection, _LE_TEXTDIRECTION, 0x400, 1),
        CHAR_FIELD(FontVariant, uint32_t, 0x800, 5),
    };
    return cases;
}

TEST_F(DocStyleExports, ACharStyleStartsUnsetAndKeepsEveryFieldThroughTheFile) {
    const _LS_OBJID s = NewChild<CLDCharStyle>();
    // The record starts zeroed, so the non-zero defaults below must come from the getter. Unlike
    // the single-field getters, the whole format delivers values for fields that are not set.
    _LS_CHARATTR f{};
    ASSERT_EQ(L_DCSGetCharFormat(s, &f), L_OK);
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.size, 1000);
    EXPECT_EQ(f.subSuper, 1u);
    EXPECT_EQ(f.fColor, 0x80000000u);
    EXPECT_EQ(f.bColor, 0xFF000002u);
    EXPECT_EQ(f.lang, static_cast<LANGUAGES>(0xFFFFFFFF));
    EXPECT_EQ(f.scale, 1000);
    for (uint32_t v : {uint32_t(f.style), uint32_t(f.under), uint32_t(f.strike), uint32_t(f.spacing),
                       uint32_t(f.direction), f.variant})
        EXPECT_EQ(v, 0u);

    // Every field is read before its own setter runs but after the setters of the rows above it.
    // That also shows that setting one field does not flag a later one.
    for (const CharFieldCase& c : CharFields()) {
        uint32_t v = 0xBEEF;
        int32_t isSet = 9;
        ASSERT_EQ(c.get(s, &v, &isSet), L_OK) << c.name;
        EXPECT_EQ(isSet, 0) << c.name;
        EXPECT_EQ(v, 0xBEEFu) << c.name << ": an unset field writes nothing";
        EXPECT_EQ(c.get(s, &v, nullptr), L_OK) << c.name << ": the flag may be null";
        ASSERT_EQ(c.set(s, c.value), L_OK) << c.name << ": " << LastMessage();
    }
    ASSERT_EQ(L_DCSSetStyleName(s, u"Heading Char"), L_OK);
    ASSERT_EQ(L_DCSSetState(s, 7), L_OK);
    Reopen(0, true);
    const _LS_OBJID t = Now(s);
    // Makes sure the reopen really moved the storage to another slot; with equal identifiers the
    // test would say nothing about translating them.
    ASSERT_NE(t, s);
    ASSERT_EQ(L_DCSGetCharFormat(t, &f), L_OK);
    EXPECT_EQ(f.set, 0xFFFu);
    for (const CharFieldCase& c : CharFields()) {
        uint32_t v = 0;
        int32_t isSet = 0;
        ASSERT_EQ(c.get(t, &v, &isSet), L_OK) << c.name;
        EXPECT_EQ(isSet, 1) << c.name;
        EXPECT_EQ(v, c.value) << c.name;
    }
    const VWCHAR* name = nullptr;
    uint32_t state = 0;
    ASSERT_EQ(L_DCSGetStyleName(t, &name), L_OK);
    EXPECT_EQ(Text(name), u"Heading Char");
    ASSERT_EQ(L_DCSGetState(t, &state), L_OK);
    EXPECT_EQ(state, 7u) << "stored without a range check";
}

// A refused size or scale changes nothing, neither in a field setter nor in a whole format.
TEST_F(DocStyleExports, ARefusedCharFormatChangesNothing) {
    const _LS_OBJID s = NewChild<CLDCharStyle>();
    // This one set field is the mark to preserve: after each refusal the mask must still be
    // exactly 0x20.
    ASSERT_EQ(L_DCSSetForegroundColor(s, 0x10), L_OK);
    // Settle leaves the style unmodified, so a true Modified later on can only come from the calls
    // that follow it.
    Settle();
    // A call that must fail, with the exact message it must leave as the last error.
    struct Refusal {
        std::function<RECERR()> call;
        const char* message;
    };
    _LS_CHARATTR scale0{};
    // Mask 0x201 flags both size and scale. The size 240 is good and only the scale is bad, so
    // finding the size still at 1000 proves the record is checked as a whole before anything is
    // stored.
    scale0.set = 0x201;
    scale0.size = 240;
    scale0.scale = 0;
    _LS_CHARATTR size0{};
    size0.set = 0x1;
    const std::vector<Refusal> refusals = {
        {[&] { return L_DCSSetFontSize(s, 0); }, "negative font size after"},
        {[&] { return L_DCSSetFontSize(s, -12); }, "negative font size after"},
        {[&] { return L_DCSSetFontScale(s, 0); }, "negative font scale"},
        {[&] { return L_DCSSetCharFormat(s, scale0); }, "negative font scale"},
        {[&] { return L_DCSSetCharFormat(s, size0); }, "negative font size after"},
    };
    // After each refusal the test looks at the return code, the message, the mask, both values and
    // the modified mark, so a half-done write shows up right at the call that caused it.
    for (const Refusal& r : refusals) {
        EXPECT_EQ(r.call(), L_ERROR_PARAMETER) << r.message;
        EXPECT_EQ(LastMessage(), r.message);
        _LS_CHARATTR f{};
        ASSERT_EQ(L_DCSGetCharFormat(s, &f), L_OK);
        EXPECT_EQ(f.set, 0x20u) << r.message;
        EXPECT_EQ(f.size, 1000) << r.message;
        EXPECT_EQ(f.scale, 1000) << r.message;
        EXPECT_FALSE(Modified(s)) << r.message;
    }

    // A good whole format ORs its mask in (every bit, also those without a field) and takes only
    // the flagged fields; clearing bits keeps the values.
    _LS_CHARATTR good{};
    // The mask is added to the 0x20 already there: 0x20 | 0xFFFF0003 gives 0xFFFF0023. The low
    // bits 0x1 and 0x2 flag size and style.
    good.set = 0xFFFF0003;
    good.size = 1;
    good.style = static_cast<_LE_FONTSTYLE>(1);
    good.scale = 0; // not flagged: not looked at
    ASSERT_EQ(L_DCSSetCharFormat(s, good), L_OK) << LastMessage();
    _LS_CHARATTR f{};
    ASSERT_EQ(L_DCSGetCharFormat(s, &f), L_OK);
    EXPECT_EQ(f.set, 0xFFFF0023u);
    EXPECT_EQ(f.size, 1);
    EXPECT_EQ(f.fColor, 0x10u);
    EXPECT_EQ(f.scale, 1000);
    // Clearing works on the mask alone: 0xFFFF0023 without 0xFFFF0001 leaves 0x22, that is style
    // and foreground colour.
    ASSERT_EQ(L_DCSClearCharFormatSetBits(s, 0xFFFF0001), L_OK);
    // The getter must leave 77 in place now that the size bit is clear, although the style still
    // stores the size 1.
    int32_t size = 77, isSet = 9;
    ASSERT_EQ(L_DCSGetFontSize(s, &size, &isSet), L_OK);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(size, 77);
    ASSERT_EQ(L_DCSGetCharFormat(s, &f), L_OK);
    EXPECT_EQ(f.set, 0x22u);
    EXPECT_EQ(f.size, 1) << "the value stays";

    // An empty format still marks the style modified.
    Settle();
    ASSERT_EQ(L_DCSSetCharFormat(s, _LS_CHARATTR{}), L_OK);
    EXPECT_TRUE(Modified(s));
}

TEST_F(DocStyleExports, ACharStyleNamesItsFontAndTellsWhichPageStylesItStandsFor) {
    const _LS_OBJID s = NewChild<CLDCharStyle>();
    const _LS_OBJID font = NewChild<CLDFont>();
    // Starts at 1 so that the 0 for "no font" is seen to be written.
    _LS_OBJID got = 1;
    ASSERT_EQ(L_DCSGetFontId(s, &got, nullptr), L_OK);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(L_DCSSetFontId(s, font), L_OK);
    // The third argument may be null or point to an int; the test makes no claim about what is
    // written there.
    int unused = 0;
    ASSERT_EQ(L_DCSGetFontId(s, &got, &unused), L_OK);
    EXPECT_EQ(got, font);

    // Group attributes serve as the page styles here; one is added to the list and the other is
    // left out, for a yes and a no.
    const _LS_OBJID listed = NewChild<CLDGroupAttr>(), unlisted = NewChild<CLDGroupAttr>();
    ASSERT_EQ(L_DCSAddLCharStyle(s, listed), L_OK);
    uint32_t answer = 9;
    ASSERT_EQ(L_DCSIsLCharStyle(s, listed, &answer), L_OK);
    EXPECT_EQ(answer, 1u);
    ASSERT_EQ(L_DCSIsLCharStyle(s, unlisted, &answer), L_OK);
    EXPECT_EQ(answer, 0u);
    // Keeps the upper 48 bits of the listed identifier and puts 0x55 in the low 16, giving a near
    // miss within the same storage.
    ASSERT_EQ(L_DCSIsLCharStyle(s, (listed & ~_LS_OBJID{0xFFFF}) | 0x55, &answer), L_OK);
    EXPECT_EQ(answer, 0u) << "the test compares all 64 bits";
    EXPECT_EQ(L_DCSIsLCharStyle(s, listed, nullptr), L_ERROR_PARAMETER);

    // Another slot: the font and the listed style come back in the storage's new slot.
    Reopen(0, true);
    ASSERT_EQ(L_DCSGetFontId(Now(s), &got, nullptr), L_OK);
    EXPECT_EQ(got, Now(font));
    ASSERT_EQ(L_DCSIsLCharStyle(Now(s), Now(listed), &answer), L_OK);
    EXPECT_EQ(answer, 1u);
    // A deleted font is still named; a deleted page style is no longer stood for.
    ASSERT_EQ(L_DFDeleteDFont(Now(font)), L_OK) << LastMessage();
    // The font reference is returned without regard to whether the font still exists. The
    // paragraph style's reference to its character style behaves differently and reads 0 after the
    // deletion.
    ASSERT_EQ(L_DCSGetFontId(Now(s), &got, nullptr), L_OK);
    EXPECT_EQ(got, Now(font));
    ASSERT_EQ(L_DGDeleteDGroupAttr(Now(listed)), L_OK);
    ASSERT_EQ(L_DCSIsLCharStyle(Now(s), Now(listed), &answer), L_OK);
    EXPECT_EQ(answer, 0u);
}

// ---- paragraph styles and attributes: what they share ---------------------------------------------

// The format functions of a paragraph style or attribute; the attribute's getters do not inherit
// here.
struct ParaHolder {
    // Printed in failures and used as the suffix of the test names.
    std::string name;
    // Takes the fixture because creating an object needs its storage; the tests pass *this.
    std::function<_LS_OBJID(DocStyleExports&)> make;
    // Opening matters to the tab cursor: initTabs on a holder nobody opened succeeds but leaves a
    // warning.
    RECERR (*open)(_LS_OBJID);
    RECERR (*close)(_LS_OBJID);
    RECERR (*setFormat)(_LS_OBJID, _LS_PARATTR);
    // A std::function, not a plain pointer, because the attribute's getter has an extra inherit
    // argument that a lambda fills in. It passes 1, but these tests attach no style, so the
    // attribute answers with its own values.
    std::function<RECERR(_LS_OBJID, _LS_PARATTR*)> getFormat;
    RECERR (*clearBits)(_LS_OBJID, uint32_t);
    RECERR (*setSpaceBefore)(_LS_OBJID, int32_t);
    std::function<RECERR(_LS_OBJID, int32_t*, int32_t*)> getSpaceBefore;
    // The tab functions have the same signature in both families, so plain pointers are enough
    // here.
    RECERR (*setTabs)(_LS_OBJID, const _LS_TAB*, int32_t);
    RECERR (*getTabs)(_LS_OBJID, _LS_TAB**, int32_t*);
    RECERR (*addTab)(_LS_OBJID, _LS_TAB);
    RECERR (*deleteTab)(_LS_OBJID, _LS_TAB);
    RECERR (*deleteAllTabs)(_LS_OBJID);
    RECERR (*initTabs)(_LS_OBJID);
    RECERR (*nextTab)(_LS_OBJID, _LS_TAB*, uint32_t*);
};
// Without this operator GoogleTest would print the parameter as raw bytes.
std::ostream& operator<<(std::ostream& out, const ParaHolder& h) { return out << h.name; }

// Runs the same tests for paragraph styles and paragraph attributes. The tests call the exports
// only through GetParam(), so what they check is behaviour the two families must share.
class ParaFormats : public DocStyleExports, public ::testing::WithParamInterface<ParaHolder> {
public:
    // Public because the make lambdas at the instantiation are not members of the fixture.
    template <class T> _LS_OBJID Make() { return NewChild<T>(); }

protected:
    // Folds each tab into one number, position * 10 + leader: a tab at 300 with leader 1 reads
    // 3001. Tabs at equal positions can thus be told apart by their leader, as long as leaders
    // used in the tests stay below 10.
    std::vector<int32_t> Positions(_LS_OBJID id) {
        _LS_TAB* tabs = nullptr;
        // If getTabs fails, n stays -1, the loop does not run and the null pointer is never
        // followed.
        int32_t n = -1;
        EXPECT_EQ(GetParam().getTabs(id, &tabs, &n), L_OK);
        std::vector<int32_t> out;
        for (int32_t i = 0; i < n; ++i)
            out.push_back(tabs[i].position * 10 + static_cast<int32_t>(tabs[i].leader));
        return out;
    }
};

TEST_P(ParaFormats, ANewFormatHoldsTheDefaultsAndEveryFieldGoesThroughTheFile) {
    const ParaHolder& h = GetParam();
    const _LS_OBJID id = h.make(*this);
    _LS_PARATTR f{};
    // A non-null start value, so the later nullptr must have been written by the getter.
    f.tabs = reinterpret_cast<_LS_TAB*>(&f);
    ASSERT_EQ(h.getFormat(id, &f), L_OK);
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.alignment, static_cast<_LE_ALIGNMENT>(1));
    for (int32_t v : {f.firstLineIndent, f.leftIndent, f.rightIndent, f.spaceBefore, f.spaceAfter})
        EXPECT_EQ(v, 720);
    EXPECT_EQ(f.bullets.character, 0x2022);
    EXPECT_EQ(f.pagination.start, static_cast<_LE_STARTPAR>(2));
    EXPECT_EQ(f.dropCap.SizeInLine, 2);
    EXPECT_EQ(f.dropCap.Distance, 144);
    EXPECT_EQ(f.dropCap.FontSize, 1000);
    EXPECT_EQ(f.tabs, nullptr);
    EXPECT_EQ(f.tabCount, 0);

    // Given in descending order on purpose; the read-back expects 100 before 300.
    _LS_TAB tabs[2] = {{300, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(1)},
                       {100, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
    // Starting from the defaults keeps the bytes not assigned below, such as the rest of the
    // bullet prefix, at known values. The memcmp checks after the reopen compare those bytes too.
    _LS_PARATTR in = f;
    // All eleven bits from 0x1 to 0x400 are flagged, so every group of fields is taken from the
    // record.
    in.set = 0x7FF;
    in.alignment = static_cast<_LE_ALIGNMENT>(3);
    in.firstLineIndent = -100;
    in.leftIndent = 11;
    in.rightIndent = 12;
    // Zero is a valid space before; only negative values are refused.
    in.spaceBefore = 0;
    in.spaceAfter = 14;
    in.lineSpacing = {static_cast<_LE_LINESPACINGTYPE>(2), 5, 6};
    in.bullets.character = u'*';
    in.bullets.prefix[0] = u'(';
    in.pagination = {static_cast<_LE_STARTPAR>(1), 1, 0};
    in.dropCap = {static_cast<_LE_DROPCAPTYPE>(1), 3, 50, 1, 800};
    in.tabs = tabs;
    in.tabCount = 2;
    ASSERT_EQ(h.setFormat(id, in), L_OK) << LastMessage();
    Reopen(0, true);
    const _LS_OBJID now = Now(id);
    _LS_PARATTR out{};
    ASSERT_EQ(h.getFormat(now, &out), L_OK);
    EXPECT_EQ(out.set, 0x7FFu);
    EXPECT_EQ(out.alignment, in.alignment);
    EXPECT_EQ(out.firstLineIndent, -100);
    EXPECT_EQ(out.leftIndent, 11);
    EXPECT_EQ(out.rightIndent, 12);
    EXPECT_EQ(out.spaceBefore, 0);
    EXPECT_EQ(out.spaceAfter, 14);
    // Whole nested records are compared at once, which also covers members this test does not
    // name.
    EXPECT_EQ(std::memcmp(&out.lineSpacing, &in.lineSpacing, sizeof in.lineSpacing), 0);
    EXPECT_EQ(std::memcmp(&out.bullets, &in.bullets, sizeof in.bullets), 0);
    EXPECT_EQ(std::memcmp(&out.pagination, &in.pagination, sizeof in.pagination), 0);
    EXPECT_EQ(std::memcmp(&out.dropCap, &in.dropCap, sizeof in.dropCap), 0);
    ASSERT_EQ(out.tabCount, 2);
    ASSERT_NE(out.tabs, nullptr);
    EXPECT_EQ(out.tabs[0].position, 100);
    EXPECT_EQ(out.tabs[1].position, 300);
    EXPECT_EQ(out.tabs[1].leader, static_cast<_LE_LEADINGCHAR>(1));

    // The record read back and given again leaves the tabs as they were.
    ASSERT_EQ(h.setFormat(now, out), L_OK);
    // 1000 is position 100 with leader 0, and 3001 is position 300 with leader 1.
    EXPECT_EQ(Positions(now), (std::vector<int32_t>{1000, 3001}));
}

TEST_P(ParaFormats, ARefusedFormatChangesNothing) {
    const ParaHolder& h = GetParam();
    const _LS_OBJID id = h.make(*this);
    // The space before sets bit 0x10 and the tabs set 0x400, which makes the mask of 0x410 that
    // each refusal must leave alone.
    ASSERT_EQ(h.setSpaceBefore(id, 100), L_OK);
    const _LS_TAB tab{500, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)};
    ASSERT_EQ(h.setTabs(id, &tab, 1), L_OK);
    Settle();
    struct Refusal {
        std::function<RECERR()> call;
        const char* message;
    };
    _LS_PARATTR spaces{};
    // 0x31 flags alignment, space before and space after. Only the last is bad, so an alignment
    // still at 1 and a space still at 100 show that the good fields ahead of it were not stored
    // either.
    spaces.set = 0x31;
    spaces.alignment = static_cast<_LE_ALIGNMENT>(3);
    spaces.spaceBefore = 50;
    spaces.spaceAfter = -5;
    _LS_PARATTR tabs{};
    // The flagged alignment goes with a negative tab count, so a bad tab list must hold back the
    // other fields too.
    tabs.set = 0x401;
    tabs.tabCount = -1;
    _LS_PARATTR nullTabs{};
    nullTabs.set = 0x400;
    // Two tabs announced with a null array: the pointer is refused because the count is above 0.
    nullTabs.tabCount = 2;
    // For the two null-array cases only the return code is checked; their null message tells the
    // loop to skip the text comparison.
    const std::vector<Refusal> refusals = {
        {[&] { return h.setSpaceBefore(id, -1); }, "negative space befor"},
        {[&] { return h.setFormat(id, spaces); }, "negative space after"},
        {[&] { return h.setFormat(id, tabs); }, "negative number of tab"},
        {[&] { return h.setTabs(id, &tab, -1); }, "negative number of tab"},
        {[&] { return h.setTabs(id, nullptr, 2); }, nullptr},
        {[&] { return h.setFormat(id, nullTabs); }, nullptr},
    };
    for (const Refusal& r : refusals) {
        // Null is replaced by a label first, since a std::string cannot be built from a null
        // pointer.
        const std::string what = r.message ? r.message : "null tabs";
        EXPECT_EQ(r.call(), L_ERROR_PARAMETER) << what;
        if (r.message) {
            EXPECT_EQ(LastMessage(), r.message);
        }
        _LS_PARATTR f{};
        ASSERT_EQ(h.getFormat(id, &f), L_OK);
        EXPECT_EQ(f.set, 0x410u) << what;
        EXPECT_EQ(f.alignment, static_cast<_LE_ALIGNMENT>(1)) << what;
        EXPECT_EQ(f.spaceBefore, 100) << what;
        EXPECT_EQ(f.spaceAfter, 720) << what;
        EXPECT_EQ(Positions(id), (std::vector<int32_t>{5000})) << what;
        EXPECT_FALSE(Modified(id)) << what;
    }
    // Bits are only added by a format, and cleared bits keep their values.
    _LS_PARATTR one{};
    // The mask goes from 0x410 to 0x411 with this format, and clearing 0x10 then leaves 0x401,
    // while the stored space of 100 remains.
    one.set = 0x1;
    one.alignment = static_cast<_LE_ALIGNMENT>(2);
    ASSERT_EQ(h.setFormat(id, one), L_OK);
    ASSERT_EQ(h.clearBits(id, 0x10), L_OK);
    // The 3 must survive the call, as the field getter writes no value for a cleared bit.
    int32_t space = 3, isSet = 9;
    ASSERT_EQ(h.getSpaceBefore(id, &space, &isSet), L_OK);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(space, 3);
    _LS_PARATTR f{};
    ASSERT_EQ(h.getFormat(id, &f), L_OK);
    EXPECT_EQ(f.set, 0x401u);
    EXPECT_EQ(f.spaceBefore, 100);
    // An empty format marks the holder modified all the same.
    Settle();
    ASSERT_EQ(h.setFormat(id, _LS_PARATTR{}), L_OK);
    EXPECT_TRUE(Modified(id));
}

TEST_P(ParaFormats, TabsStayInOrderAndTheCursorWalksThemByIndex) {
    const ParaHolder& h = GetParam();
    const _LS_OBJID id = h.make(*this);
    // The leader serves as a tag on each tab, so tabs at the same position can be followed through
    // sorting, insertion and deletion.
    auto T = [](int32_t pos, uint32_t leader) {
        return _LS_TAB{pos, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(leader)};
    };
    const _LS_TAB given[] = {T(200, 0), T(300, 0), T(100, 1), T(200, 2)};
    ASSERT_EQ(h.setTabs(id, given, 4), L_OK);
    EXPECT_EQ(Positions(id), (std::vector<int32_t>{1001, 2000, 2002, 3000}))
        << "equal positions keep their order";
    // A new tab goes behind those already at its position: the one with leader 3 lands after 1001
    // as 1003. The tab at 50 goes to the front.
    ASSERT_EQ(h.addTab(id, T(100, 3)), L_OK);
    ASSERT_EQ(h.addTab(id, T(50, 0)), L_OK);
    EXPECT_EQ(Positions(id), (std::vector<int32_t>{500, 1001, 1003, 2000, 2002, 3000}));
    // Cleared so that the LastCode check below speaks for this deletion and not for an earlier
    // call.
    L_DeleteLastError();
    // No tab has leader 9, so a match can only be made by position. Of the two tabs at 200, 2000
    // is removed and 2002 stays.
    ASSERT_EQ(h.deleteTab(id, T(200, 9)), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
    EXPECT_EQ(Positions(id), (std::vector<int32_t>{500, 1001, 1003, 2002, 3000})) << "the first at 200 goes";
    Settle();
    // A missing tab is no failure: the call returns L_OK, and the warning is found only in the
    // last error.
    ASSERT_EQ(h.deleteTab(id, T(250, 0)), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTFOUND);
    EXPECT_EQ(LastMessage(), "Tab Not Found");
    EXPECT_FALSE(Modified(id));

    // The walk: the tabs in order, then found 0 for good; nobody opened the holder, so it warns.
    L_DeleteLastError();
    ASSERT_EQ(h.initTabs(id), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    ASSERT_EQ(h.open(id), L_OK);
    L_DeleteLastError();
    ASSERT_EQ(h.initTabs(id), L_OK);
    std::vector<int32_t> walked;
    _LS_TAB tab{};
    uint32_t found = 1;
    // The list is 50, 100, 100, 200, 300. After two steps the cursor stands at index 2, then 10 is
    // inserted in front. Index 2 now holds the first 100 again, so 100 is delivered a third time
    // before the walk reaches 200.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(h.nextTab(id, &tab, &found), L_OK);
        ASSERT_EQ(found, 1u);
        walked.push_back(tab.position);
        if (i == 1) {
            ASSERT_EQ(h.addTab(id, T(10, 0)), L_OK); // the cursor keeps its index
        }
    }
    EXPECT_EQ(walked, (std::vector<int32_t>{50, 100, 100, 100, 200}));
    ASSERT_EQ(h.nextTab(id, &tab, &found), L_OK);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(tab.position, 300) << "the sixth of six after the insertion in front";
    ASSERT_EQ(h.nextTab(id, &tab, &found), L_OK);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(LastCode(), L_OK) << "an opened holder does not warn";
    EXPECT_EQ(h.nextTab(id, nullptr, &found), L_ERROR_PARAMETER);

    // Deleting every tab restarts the cursor and keeps bit 0x400; count 0 gives a null array.
    ASSERT_EQ(h.deleteAllTabs(id), L_OK);
    // Non-null to begin with, so the getter has to write the null itself.
    _LS_TAB* tabs = reinterpret_cast<_LS_TAB*>(&tab);
    int32_t n = 9;
    ASSERT_EQ(h.getTabs(id, &tabs, &n), L_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(tabs, nullptr);
    _LS_PARATTR f{};
    ASSERT_EQ(h.getFormat(id, &f), L_OK);
    EXPECT_EQ(f.set & 0x400u, 0x400u);
    // There is no initTabs before the next step; the new tab is found because deleting all tabs
    // put the cursor back to the start.
    ASSERT_EQ(h.addTab(id, T(70, 0)), L_OK);
    ASSERT_EQ(h.nextTab(id, &tab, &found), L_OK);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(tab.position, 70);

    // A read-only file keeps its tabs.
    ASSERT_EQ(h.close(id), L_OK);
    // The one tab left, at 70 with leader 0, is what must still read as 700 after the three
    // refusals.
    Reopen(1);
    EXPECT_EQ(h.deleteAllTabs(Now(id)), L_ERROR_READONLY);
    EXPECT_EQ(h.addTab(Now(id), T(5, 0)), L_ERROR_READONLY);
    EXPECT_EQ(h.deleteTab(Now(id), T(70, 0)), L_ERROR_READONLY);
    EXPECT_EQ(Positions(Now(id)), (std::vector<int32_t>{700}));
}

// Each holder lists its functions in the order of ParaHolder's members, because the braces fill
// them by position. The cast to ParaFormats holds because make is called only from that fixture's
// tests. The last lambda gives the test names, which may contain only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Holders, ParaFormats,
    ::testing::Values(
        ParaHolder{
            "ParaStyle", [](DocStyleExports& t) { return static_cast<ParaFormats&>(t).Make<CLDParaStyle>(); },
            L_DPSOpenDParaStyle, L_DPSCloseDParaStyle, L_DPSSetParFormat, L_DPSGetParFormat,
            L_DPSClearParFormatSetBits, L_DPSSetSpaceBefore, L_DPSGetSpaceBefore, L_DPSSetTabs, L_DPSGetTabs,
            L_DPSAddTab, L_DPSDeleteTab, L_DPSDeleteAllTabs, L_DPSInitTabIterator, L_DPSNextTab},
        ParaHolder{
            "ParaAttr", [](DocStyleExports& t) { return static_cast<ParaFormats&>(t).Make<CLDParaAttr>(); },
            L_DPOpenDParaAttr, L_DPCloseDParaAttr, L_DPSetParFormat,
            [](_LS_OBJID id, _LS_PARATTR* f) { return L_DPGetParFormat(id, f, 1); },
            L_DPClearParFormatSetBits, L_DPSetSpaceBefore,
            [](_LS_OBJID id, int32_t* v, int32_t* s) { return L_DPGetSpaceBefore(id, v, s, 1); }, L_DPSetTabs,
            L_DPGetTabs, L_DPAddTab, L_DPDeleteTab, L_DPDeleteAllTabs, L_DPInitTabIterator, L_DPNextTab}),
    [](const ::testing::TestParamInfo<ParaHolder>& info) { return info.param.name; });

// ---- paragraph styles --------------------------------------------------------------------------------

TEST_F(DocStyleExports, AParaStyleNamesItsCharStyleUntilThatIsDeleted) {
    const _LS_OBJID s = NewChild<CLDParaStyle>();
    const _LS_OBJID cs = NewChild<CLDCharStyle>();
    // Starts at 1 so that the 0 for "no character style" must come from the call.
    _LS_OBJID got = 1;
    ASSERT_EQ(L_DPSGetDCharStyle(s, &got), L_OK);
    EXPECT_EQ(got, 0u);
    ASSERT_EQ(L_DPSSetDCharStyle(s, cs), L_OK);
    ASSERT_EQ(L_DPSSetStyleName(s, u"Body"), L_OK);
    ASSERT_EQ(L_DPSSetState(s, 3), L_OK);
    ASSERT_EQ(L_DPSSetAlignment(s, static_cast<_LE_ALIGNMENT>(3)), L_OK);
    Reopen(0, true);
    ASSERT_EQ(L_DPSGetDCharStyle(Now(s), &got), L_OK);
    EXPECT_EQ(got, Now(cs));
    const VWCHAR* name = nullptr;
    uint32_t state = 0;
    ASSERT_EQ(L_DPSGetStyleName(Now(s), &name), L_OK);
    EXPECT_EQ(Text(name), u"Body");
    ASSERT_EQ(L_DPSGetState(Now(s), &state), L_OK);
    EXPECT_EQ(state, 3u);
    _LE_ALIGNMENT a{};
    int32_t isSet = 0;
    ASSERT_EQ(L_DPSGetAlignment(Now(s), &a, &isSet), L_OK);
    EXPECT_EQ(a, static_cast<_LE_ALIGNMENT>(3));
    EXPECT_EQ(isSet, 1);

    // Deleting the character style does not touch the paragraph style's other settings here; only
    // the reference changes, and it then reads 0.
    ASSERT_EQ(L_DCSDeleteDCharStyle(Now(cs)), L_OK) << LastMessage();
    ASSERT_EQ(L_DPSGetDCharStyle(Now(s), &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(L_DPSSetStyleName(Now(s), nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_DPSGetStyleName(Now(s), nullptr), L_ERROR_PARAMETER);
    // An empty name is allowed where null is not, and it comes back as an empty string rather than
    // a null pointer.
    ASSERT_EQ(L_DPSSetStyleName(Now(s), u""), L_OK);
    ASSERT_EQ(L_DPSGetStyleName(Now(s), &name), L_OK);
    EXPECT_EQ(Text(name), u"");
}

// ---- paragraph attributes: the fallback on the style ----------------------------------------------

class DocParaAttrExports : public DocStyleExports {
protected:
    // Every single-field getter of the attribute, reduced to "is it set, and to what".
    struct Got {
        // -1 is neither "set" nor "not set", so a flag the getter did not write stands out.
        int32_t isSet = -1;
        _LE_ALIGNMENT alignment = static_cast<_LE_ALIGNMENT>(99);
    };
    // Returns the flag and the value together. An alignment of 99 means the getter left the
    // caller's variable alone, which is what it does when neither the attribute nor, with inherit
    // 1, its style sets the field.
    Got Alignment(_LS_OBJID attr, int32_t inherit) {
        Got g;
        EXPECT_EQ(L_DPGetAlignment(attr, &g.alignment, &g.isSet, inherit), L_OK);
        return g;
    }
};

TEST_F(DocParaAttrExports, AnAttributeFallsBackOnItsStyleOneStepOnly) {
    const _LS_OBJID style = NewChild<CLDParaStyle>();
    const _LS_OBJID attr = NewChild<CLDParaAttr>();
    EXPECT_EQ(Alignment(attr, 1).isSet, 0) << "no style";
    EXPECT_EQ(Alignment(attr, 1).alignment, static_cast<_LE_ALIGNMENT>(99));
    ASSERT_EQ(L_DPSetDParaStyleId(attr, style), L_OK);
    EXPECT_EQ(Alignment(attr, 1).isSet, 0) << "the style does not set it either";
    ASSERT_EQ(L_DPSSetAlignment(style, static_cast<_LE_ALIGNMENT>(3)), L_OK);
    // A drop cap is a whole record, so it shows that inheriting covers more than single numbers.
    const _LS_DROPCAP cap{static_cast<_LE_DROPCAPTYPE>(1), 4, 10, 2, 900};
    ASSERT_EQ(L_DPSSetDropCap(style, cap), L_OK);
    const _LS_TAB styleTabs[] = {{40, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)},
                                 {80, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
    ASSERT_EQ(L_DPSSetTabs(style, styleTabs, 2), L_OK);
    // An own tab at 600 cannot be confused with the style's tabs at 40 and 80, so each result
    // shows whose list it is.
    const _LS_TAB ownTab{600, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)};
    ASSERT_EQ(L_DPAddTab(attr, ownTab), L_OK); // bit 0x400 stays clear

    Reopen(0, true);
    const _LS_OBJID a = Now(attr), s = Now(style);
    _LS_OBJID got = 0;
    ASSERT_EQ(L_DPGetDParaStyleId(a, &got), L_OK);
    EXPECT_EQ(got, s) << "the style comes back in the storage's new slot";
    EXPECT_EQ(Alignment(a, 1).isSet, 1);
    EXPECT_EQ(Alignment(a, 1).alignment, static_cast<_LE_ALIGNMENT>(3));
    // With inherit 0 the attribute answers for itself alone, though its style has an alignment.
    EXPECT_EQ(Alignment(a, 0).isSet, 0);
    EXPECT_EQ(Alignment(a, 0).alignment, static_cast<_LE_ALIGNMENT>(99));
    _LS_DROPCAP gotCap{};
    int32_t isSet = 0;
    ASSERT_EQ(L_DPGetDropCap(a, &gotCap, &isSet, 1), L_OK);
    EXPECT_EQ(isSet, 1);
    EXPECT_EQ(std::memcmp(&gotCap, &cap, sizeof cap), 0);

    // The whole format: the style's fields and bits where the attribute sets none; the tabs the
    // style's (a copy), while GetTabs gives the attribute's own.
    _LS_PARATTR f{};
    ASSERT_EQ(L_DPGetParFormat(a, &f, 1), L_OK);
    // 0x601 is the style's alignment 0x1, drop cap 0x200 and tabs 0x400. The attribute adds
    // nothing, as its own tab was added without setting the bit.
    EXPECT_EQ(f.set, 0x601u);
    EXPECT_EQ(f.alignment, static_cast<_LE_ALIGNMENT>(3));
    ASSERT_EQ(f.tabCount, 2);
    EXPECT_EQ(f.tabs[1].position, 80);
    ASSERT_EQ(L_DPGetParFormat(a, &f, 0), L_OK);
    // The mask is 0 and yet one tab is delivered: the list is handed out whether or not its bit is
    // set, so a caller has to look at both.
    EXPECT_EQ(f.set, 0u);
    ASSERT_EQ(f.tabCount, 1);
    EXPECT_EQ(f.tabs[0].position, 600);
    // The copy is the caller's to scribble on; the attribute keeps its tab.
    f.tabs[0].position = -1;
    _LS_TAB* own = nullptr;
    int32_t n = 0;
    ASSERT_EQ(L_DPGetTabs(a, &own, &n), L_OK);
    ASSERT_EQ(n, 1);
    EXPECT_EQ(own[0].position, 600);

    // Its own setting wins; empty own tabs hide the style's.
    ASSERT_EQ(L_DPSetAlignment(a, static_cast<_LE_ALIGNMENT>(2)), L_OK);
    EXPECT_EQ(Alignment(a, 1).alignment, static_cast<_LE_ALIGNMENT>(2));
    // A null array is fine with count 0. Setting an empty list still counts as the attribute's own
    // choice, in contrast to a list that was never set.
    ASSERT_EQ(L_DPSetTabs(a, nullptr, 0), L_OK);
    ASSERT_EQ(L_DPGetParFormat(a, &f, 1), L_OK);
    EXPECT_EQ(f.tabCount, 0);
    EXPECT_EQ(f.tabs, nullptr);

    // A deleted style is forgotten: nothing to inherit, and the identifier reads 0.
    ASSERT_EQ(L_DPSDeleteDParaStyle(s), L_OK) << LastMessage();
    // The drop cap came from the style only, so with the style gone the flag falls back to 0.
    ASSERT_EQ(L_DPGetDropCap(a, &gotCap, &isSet, 1), L_OK);
    EXPECT_EQ(isSet, 0);
    ASSERT_EQ(L_DPGetDParaStyleId(a, &got), L_OK);
    EXPECT_EQ(got, 0u);
}

// An identifier of an object that is not a paragraph style is kept, but never read as one.
TEST_F(DocParaAttrExports, AStyleOfTheWrongTypeGivesNothingToInherit) {
    // The reference is accepted when it is set; the type is looked at only when something is to be
    // inherited. That is why the setter below succeeds.
    const _LS_OBJID attr = NewChild<CLDParaAttr>();
    const _LS_OBJID notAStyle = NewChild<CLDCharStyle>();
    ASSERT_EQ(L_DCSSetFontSize(notAStyle, 3), L_OK); // its first field would read as an alignment
    ASSERT_EQ(L_DPSetDParaStyleId(attr, notAStyle), L_OK);
    EXPECT_EQ(Alignment(attr, 1).isSet, 0);
    EXPECT_EQ(Alignment(attr, 1).alignment, static_cast<_LE_ALIGNMENT>(99));
    _LS_PARATTR f{};
    ASSERT_EQ(L_DPGetParFormat(attr, &f, 1), L_OK);
    EXPECT_EQ(f.set, 0u);
    // The default alignment 1 appears here, not the 3 stored as the other object's font size.
    EXPECT_EQ(f.alignment, static_cast<_LE_ALIGNMENT>(1));
    _LS_OBJID got = 0;
    ASSERT_EQ(L_DPGetDParaStyleId(attr, &got), L_OK);
    EXPECT_EQ(got, notAStyle) << "kept as given";
    EXPECT_EQ(L_DPGetDParaStyleId(attr, nullptr), L_ERROR_PARAMETER);
    // A null value pointer is refused even with nothing to inherit.
    EXPECT_EQ(L_DPGetAlignment(attr, nullptr, nullptr, 1), L_ERROR_PARAMETER);
}

// ---- every file version -------------------------------------------------------------------------------

// Styles and an attribute written at each file version and read back through the exports: what
// the version stores comes back; what it has no room for reads as a new style's value.
TEST_F(DocStyleExports, StylesAndAttributesGoThroughFilesOfEveryVersion) {
    for (uint32_t version : AllVersions()) {
        // Adds the version to each failure message inside the loop; otherwise it would be unclear
        // which file was at fault.
        SCOPED_TRACE(::testing::Message() << std::hex << "version 0x" << version);
        char name[32];
        // A file name for each version keeps one round from reading another round's file;
        // "v00001002.qzt" fits easily in the 32 characters.
        std::snprintf(name, sizeof name, "v%08x.qzt", version);
        NewStorage(version, name);
        const _LS_OBJID cs = NewChild<CLDCharStyle>(), ps = NewChild<CLDParaStyle>(),
                        pa = NewChild<CLDParaAttr>();
        _LS_CHARATTR c{};
        // 0xE01 flags size 0x1, scale 0x200, direction 0x400 and variant 0x800. Apart from the
        // size, these are fields that some versions cannot store.
        c.set = 0xE01;
        c.size = 240;
        c.scale = 900;
        c.direction = static_cast<_LE_TEXTDIRECTION>(1);
        c.variant = 5;
        ASSERT_EQ(L_DCSSetCharFormat(cs, c), L_OK);
        ASSERT_EQ(L_DCSSetState(cs, 2), L_OK);
        ASSERT_EQ(L_DPSSetAlignment(ps, static_cast<_LE_ALIGNMENT>(3)), L_OK);
        ASSERT_EQ(L_DPSSetState(ps, 2), L_OK);
        ASSERT_EQ(L_DPSetDParaStyleId(pa, ps), L_OK);
        ASSERT_EQ(L_DPSetSpaceAfter(pa, 33), L_OK);
        Reopen(0, true);

        _LS_CHARATTR f{};
        ASSERT_EQ(L_DCSGetCharFormat(Now(cs), &f), L_OK);
        EXPECT_EQ(f.size, 240);
        // 0xFFFFFFFF has to be excluded by name: as an unsigned number it would pass every >=
        // test, yet its files are expected to hold none of the later fields.
        const bool scale = version != 0xFFFFFFFF && version >= 0x1002;
        const bool direction = version != 0xFFFFFFFF && version >= 0x1010;
        const bool variant = version != 0xFFFFFFFF && version >= 0x2001;
        // The layouts before the 52-byte one store the mask without the scale bit.
        EXPECT_EQ(f.set, variant ? 0xE01u : 0xC01u);
        // Mask and value can disagree. At version 0x1002 the scale comes back as 900 although bit
        // 0x200 is missing, while the direction reads 0 although bit 0x400 is set.
        EXPECT_EQ(f.scale, scale ? 900 : 1000);
        EXPECT_EQ(f.direction, static_cast<_LE_TEXTDIRECTION>(direction ? 1 : 0));
        EXPECT_EQ(f.variant, variant ? 5u : 0u);
        // The state has its own threshold, 0x1001, and character and paragraph styles share it.
        const uint32_t state = version != 0xFFFFFFFF && version >= 0x1001 ? 2u : 0u;
        uint32_t got = 9;
        ASSERT_EQ(L_DCSGetState(Now(cs), &got), L_OK);
        EXPECT_EQ(got, state);
        ASSERT_EQ(L_DPSGetState(Now(ps), &got), L_OK);
        EXPECT_EQ(got, state);

        // The attribute finds its style again (stored as a local id in the oldest files) and
        // inherits from it.
        _LS_OBJID style = 0;
        ASSERT_EQ(L_DPGetDParaStyleId(Now(pa), &style), L_OK);
        EXPECT_EQ(style, Now(ps));
        _LE_ALIGNMENT a{};
        int32_t isSet = 0, space = 0;
        ASSERT_EQ(L_DPGetAlignment(Now(pa), &a, &isSet, 1), L_OK);
        EXPECT_EQ(isSet, 1);
        EXPECT_EQ(a, static_cast<_LE_ALIGNMENT>(3));
        // Inherit is 0 here, so the 33 must be the attribute's own value read from the file.
        ASSERT_EQ(L_DPGetSpaceAfter(Now(pa), &space, &isSet, 0), L_OK);
        EXPECT_EQ(space, 33);
        // Each round closes its storage before the next one creates another.
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

// ---- fonts -------------------------------------------------------------------------------------------

TEST_F(DocStyleExports, AFontKeepsACopyOfItsNameFamilyAndPitch) {
    const _LS_OBJID font = NewChild<CLDFont>();
    const VWCHAR* name = nullptr;
    uint32_t family = 9, pitch = 9;
    ASSERT_EQ(L_DFGetFontName(font, &name), L_OK);
    EXPECT_EQ(Text(name), u"Arial");
    ASSERT_EQ(L_DFGetFamily(font, &family), L_OK);
    ASSERT_EQ(L_DFGetPitch(font, &pitch), L_OK);
    // Both variables started at 9, so the sum of 0 shows that family and pitch were each written
    // as 0.
    EXPECT_EQ(family + pitch, 0u);

    {
        // The buffer is freed at the end of this block, before the name is read back, so the font
        // can only pass if it made a copy.
        auto given = std::make_unique<VWCHAR[]>(8);
        // 14 bytes are seven 16-bit units: the six letters and the terminating zero.
        std::memcpy(given.get(), u"Gothic", 14);
        ASSERT_EQ(L_DFSetAttr(font, _LS_FONTATTR{given.get(), static_cast<_LE_FONTFAMILY>(9),
                                                 static_cast<_LE_FONTPITCH>(2)}),
                  L_OK);
    } // the caller's string is gone
    Reopen(0, true);
    const _LS_OBJID f = Now(font);
    _LS_FONTATTR attr{};
    ASSERT_EQ(L_DFGetAttr(f, &attr), L_OK);
    EXPECT_EQ(Text(attr.name), u"Gothic");
    EXPECT_EQ(attr.family, static_cast<_LE_FONTFAMILY>(9));
    EXPECT_EQ(attr.pitch, static_cast<_LE_FONTPITCH>(2));
    // The three single setters replace what the whole record stored, and the next read must show
    // all three changes together.
    ASSERT_EQ(L_DFSetFamily(f, 3), L_OK);
    ASSERT_EQ(L_DFSetPitch(f, 1), L_OK);
    // An empty name is stored as such; it does not bring back the default name.
    ASSERT_EQ(L_DFSetFontName(f, u""), L_OK);
    ASSERT_EQ(L_DFGetAttr(f, &attr), L_OK);
    EXPECT_EQ(Text(attr.name), u"");
    EXPECT_EQ(attr.family, static_cast<_LE_FONTFAMILY>(3));
    EXPECT_EQ(attr.pitch, static_cast<_LE_FONTPITCH>(1));

    // Null names are refused and nothing changes.
    ASSERT_EQ(L_DFSetFontName(f, u"Serif"), L_OK);
    EXPECT_EQ(L_DFSetFontName(f, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(
        L_DFSetAttr(f, _LS_FONTATTR{nullptr, static_cast<_LE_FONTFAMILY>(1), static_cast<_LE_FONTPITCH>(0)}),
        L_ERROR_PARAMETER);
    EXPECT_EQ(L_DFGetAttr(f, nullptr), L_ERROR_PARAMETER);
    ASSERT_EQ(L_DFGetAttr(f, &attr), L_OK);
    EXPECT_EQ(Text(attr.name), u"Serif");
    // Family 1 came with the refused null name, so a family still at 3 shows that nothing of that
    // record was taken.
    EXPECT_EQ(attr.family, static_cast<_LE_FONTFAMILY>(3));

    Reopen(1);
    EXPECT_EQ(L_DFSetFontName(Now(font), u"Other"), L_ERROR_READONLY);
    EXPECT_EQ(L_DFSetFamily(Now(font), 4), L_ERROR_READONLY);
    ASSERT_EQ(L_DFGetFontName(Now(font), &name), L_OK);
    // "Serif" was set after the previous reopen, so this reopen carried the change over, and the
    // refused "Other" left no trace.
    EXPECT_EQ(Text(name), u"Serif");
}

// The style names in the result buffer: a second call on the thread replaces the first.
TEST_F(DocStyleExports, NamesHandedOutAreCopiesInTheThreadsResultBuffer) {
    const _LS_OBJID a = NewChild<CLDCharStyle>(), b = NewChild<CLDParaStyle>();
    ASSERT_EQ(L_DCSSetStyleName(a, u"First"), L_OK);
    ASSERT_EQ(L_DPSSetStyleName(b, u"Second"), L_OK);
    // Each name is compared right after its own call. The first pointer must not be read once the
    // second getter has run, and a caller who needs both names has to copy the first.
    const VWCHAR *first = nullptr, *second = nullptr;
    ASSERT_EQ(L_DCSGetStyleName(a, &first), L_OK);
    EXPECT_EQ(Text(first), u"First");
    ASSERT_EQ(L_DPSGetStyleName(b, &second), L_OK);
    EXPECT_EQ(Text(second), u"Second");
    EXPECT_EQ(L_DCSSetStyleName(a, nullptr), L_ERROR_PARAMETER);
    Reopen(1);
    EXPECT_EQ(L_DCSSetStyleName(Now(a), u"Third"), L_ERROR_READONLY);
    EXPECT_EQ(L_DCSSetUnderline(Now(a), static_cast<_LE_UNDERLINE>(1)), L_ERROR_READONLY);
    // Even a format that flags nothing is refused in a read-only storage, since it would otherwise
    // mark the style modified.
    EXPECT_EQ(L_DCSSetCharFormat(Now(a), _LS_CHARATTR{}), L_ERROR_READONLY);
    EXPECT_EQ(L_DPSSetAlignment(Now(b), static_cast<_LE_ALIGNMENT>(2)), L_ERROR_READONLY);
    // The flag must change from 9 to 0: reading still works, and the refused underline was not
    // set.
    int32_t isSet = 9;
    _LE_UNDERLINE u{};
    ASSERT_EQ(L_DCSGetUnderline(Now(a), &u, &isSet), L_OK);
    EXPECT_EQ(isSet, 0);
}

} // namespace
