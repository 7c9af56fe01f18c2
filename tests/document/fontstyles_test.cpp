// Document fonts and character styles: new values, the lists of page objects they stand for, the
// masked character format, refusals, dumps and records (byte by byte at every layout, through real
// files of every version, damaged).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DocTest.h"
#include "blocks/Defaults.h"
#include "document/LDCharStyle.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"

namespace {

using namespace dtest;

// Checks how fonts and character styles behave while being built in memory, written as records and
// read back from files. Each test starts on the fresh storage that SetUp opens once the base
// fixture is ready, and creates its objects as children there. The character style tests run on
// this same fixture through an alias, so both halves share the helpers for making list targets,
// walking a list and comparing text. Tests that go through a real file restart the library or
// reopen the storage, and then rebuild their ids from the local part.
class DocFonts : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    // Objects of the storage file that stand for page objects (the lists take any type).
    _LS_OBJID Target() { return NewChild<CLDGroupAttr>(); }
    // Takes the two iterator methods as member pointers, so one loop serves both the font list and
    // the character style list. It starts at the front (0) with a null iterator and collects ids
    // until the next call returns 0. Walking is not a pure read: entries whose object has vanished
    // are dropped from the list on the way.
    template <class T>
    std::vector<_LS_OBJID> Walk(T& holder, uint32_t (T::*next)(_LS_OBJID*, L_ITERATOR),
                                void (T::*init)(L_ITERATOR, int32_t)) {
        std::vector<_LS_OBJID> ids;
        (holder.*init)(nullptr, 0);
        _LS_OBJID id = 0;
        while ((holder.*next)(&id, nullptr)) ids.push_back(id);
        return ids;
    }
    // Building a string from a null pointer is undefined, so null becomes a visible marker and a
    // failed comparison prints something readable.
    static std::u16string Text(const VWCHAR* text) { return text ? std::u16string(text) : u"<null>"; }
};

// ---- fonts --------------------------------------------------------------------------------------

TEST_F(DocFonts, ANewFontIsArialAndItsNameIsWhateverWasSetLast) {
    const _LS_OBJID id = NewChild<CLDFont>();
    CVantuTypedPtr<CLDFont> f(id);
    const VWCHAR* name = nullptr;
    f->GetFontName(&name);
    EXPECT_EQ(Text(name), u"Arial");
    // The nonzero start values prove that the getters really write: a getter that left its
    // argument alone would leave 9 here, not 0.
    uint32_t family = 9, pitch = 9, n = 9;
    f->GetFamily(&family);
    f->GetPitch(&pitch);
    EXPECT_EQ(family, 0u);
    EXPECT_EQ(pitch, 0u);
    EXPECT_EQ(f->GetNumberOfLFont(&n), 0u);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the dump begins with this text.
    EXPECT_EQ(DumpOf(*f).rfind("********** CLDFont **********\nLocalId: " + std::to_string(VantuIdLocal(id)) +
                                   "\nFont Attributes: (",
                               0),
              0u);

    f->SetFontName(u"Times New Roman Condensed");
    EXPECT_NE(DumpOf(*f).find("Times New Roman Condensed)\nLFont List: "), std::string::npos) << DumpOf(*f);
    _LS_FONTATTR attr{};
    f->GetAttr(&attr);
    EXPECT_EQ(Text(attr.name), u"Times New Roman Condensed");
    EXPECT_NE(attr.name, f->Name().c_str()) << "a copy in the result buffer";

    f->SetFamily(9);
    f->GetFamily(&family);
    EXPECT_EQ(family, 9u) << "stored without complaint";
    // An empty name is a valid value and replaces the old one; only a null name is refused, as
    // shown below.
    f->SetAttr(_LS_FONTATTR{u"", static_cast<_LE_FONTFAMILY>(2), static_cast<_LE_FONTPITCH>(1)});
    f->GetAttr(&attr);
    EXPECT_EQ(Text(attr.name), u"");
    EXPECT_EQ(attr.family, 2u);
    EXPECT_EQ(attr.pitch, 1u);

    // A null name is refused and never read; nothing changes.
    Settle();
    EXPECT_EQ(Catch([&] { f->SetFontName(nullptr); }).code, L_ERROR_PARAMETER);
    EXPECT_EQ(
        Catch([&] {
            // Family and pitch are acceptable here and differ from the stored 2 and 1. The family
            // still reads 2 afterwards, so the name is checked before any other field is taken
            // over.
            f->SetAttr(_LS_FONTATTR{nullptr, static_cast<_LE_FONTFAMILY>(5), static_cast<_LE_FONTPITCH>(2)});
        }).code,
        L_ERROR_PARAMETER);
    f->GetAttr(&attr);
    EXPECT_EQ(attr.family, 2u);
    // Only refused calls lie between Settle() and this check, so it shows that a refused setter
    // does not mark the font as modified either.
    EXPECT_FALSE(Modified(id));
    EXPECT_EQ(Catch([&] { f->GetAttr(nullptr); }).code, L_ERROR_PARAMETER);
    EXPECT_EQ(Catch([&] { f->GetFontName(nullptr); }).code, L_ERROR_PARAMETER);
}

TEST_F(DocFonts, IsLFontLooksAtTheEntriesAsTheyStand) {
    const _LS_OBJID a = Target(), b = Target();
    CVantuTypedPtr<CLDFont> f(NewChild<CLDFont>());
    f->AddLFont(a);
    f->AddLFont(b);
    // Duplicates are accepted and kept: the list is now a, b, a, which gives the count of 3 below.
    f->AddLFont(a);
    EXPECT_EQ(f->IsLFont(b), 1u);
    EXPECT_EQ(f->IsLFont(Id(4711)), 0u);
    // Keeps the upper 48 bits of b and replaces only the low 16, so the searched id differs from a
    // listed one in its slot alone.
    EXPECT_EQ(f->IsLFont((b & ~static_cast<_LS_OBJID>(0xFFFF)) | 9), 0u) << "all 64 bits count";
    // Deletes the object behind the font's back. The list is not told, so the stale entry stays
    // until something walks over it.
    Table()->DeleteObject(VantuIdLocal(b));
    EXPECT_EQ(f->IsLFont(b), 1u) << "no existence test";
    EXPECT_EQ(f->LFontList().GetCount(), 3u) << "and nothing dropped";
    EXPECT_EQ(Walk(*f, &CLDFont::NextLFontId, &CLDFont::InitLFontIterator), (std::vector<_LS_OBJID>{a, a}));
    EXPECT_EQ(f->IsLFont(b), 0u) << "the walk dropped it";

    // Removes one entry per call, not every match: the walk left a, a, and the count below is 1.
    // The next call looks for b, which the walk has already dropped, so the error carries that id.
    f->DeleteLFontId(a);
    EXPECT_EQ(Catch([&] { f->DeleteLFontId(b); }), (Caught{L_ERROR_OBJID, "Id not Search", b}));
    uint32_t n = 0;
    EXPECT_EQ(f->GetNumberOfLFont(&n), 1u);
    L_ITERATOR it = nullptr;
    f->CreateLFontIterator(&it);
    // The 1 places the iterator at the end, ready for walking backwards; Walk passes 0 to begin at
    // the front. An iterator made by the create call has to be given back with the matching delete
    // call.
    f->InitLFontIterator(it, 1);
    _LS_OBJID got = 0;
    EXPECT_EQ(f->PrevLFontId(&got, it), 1u);
    EXPECT_EQ(got, a);
    EXPECT_EQ(f->PrevLFontId(&got, it), 0u);
    f->DeleteLFontIterator(it);
}

TEST_F(DocFonts, TheFontRecordIsTheSameInEveryVersion) {
    const _LS_OBJID a = Target();
    CVantuTypedPtr<CLDFont> f(NewChild<CLDFont>());
    f->SetAttr(_LS_FONTATTR{u"Gill", static_cast<_LE_FONTFAMILY>(3), static_cast<_LE_FONTPITCH>(2)});
    f->AddLFont(a);
    // Built by hand in record order: name, family, pitch, then the id list. It is built once,
    // outside the loop, because no version may change a byte of it.
    Bytes expected;
    Le16s(expected, u"Gill");
    Le32(expected, 3);
    Le32(expected, 2);
    IdList(expected, {a}, 1);
    for (uint32_t version : AllVersions()) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(*f, version), expected);
        EveryCutFails<CLDFont>(OBJTYP_DFONT, Whole(*f, version), version);
    }
    // A name longer than what is left fails before anything is allocated.
    Bytes huge = Whole(*f, L_VANTU_VERSION);
    // Overwrites the highest byte of the little-endian length in front of the name, so the record
    // claims at least 0x7F000000 units where only a few bytes follow.
    huge[kBase + 3] = 0x7F;
    EXPECT_LT(Load<CLDFont>(OBJTYP_DFONT, huge, L_VANTU_VERSION).code, 0);
}

TEST_F(DocFonts, FontsOfEveryVersionComeBackFromTheirFiles) {
    for (uint32_t version : {0x2005u, 0x1010u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // SetUp or the previous pass has left a library session with an open storage, so each
        // version starts from a new session.
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        blocker = 0;
        // The version in the name, in decimal, gives each pass its own file: 0x2005 becomes
        // "f8197.qzt".
        NewStorage(version, "f" + std::to_string(version) + ".qzt");
        const _LS_OBJID id = NewChild<CLDFont>();
        const _LS_OBJID a = Target();
        {
            // The typed pointer lives in its own block so that it is released before the storage
            // is reopened underneath it.
            CVantuTypedPtr<CLDFont> f(id);
            // The accented letter lies outside ASCII, so the name comes back intact only if
            // characters are stored without being narrowed to seven bits.
            f->SetFontName(u"Univers \u00e9");
            f->SetPitch(2);
            f->SetFamily(4);
            f->AddLFont(a);
        }
        // The first argument, 1, reopens the file read-only, which the refusals at the end of the
        // loop rely on.
        Reopen(1, true);
        // An id from before the reopening cannot be reused whole. Its local part still names the
        // object, and Id() builds a current id from it.
        CVantuTypedPtr<CLDFont> f(Id(VantuIdLocal(id)));
        _LS_FONTATTR attr{};
        f->GetAttr(&attr);
        EXPECT_EQ(Text(attr.name), u"Univers \u00e9");
        EXPECT_EQ(attr.family, 4u);
        EXPECT_EQ(attr.pitch, 2u);
        EXPECT_EQ(f->IsLFont(Id(VantuIdLocal(a))), 1u) << "listed with the new slot";
        EXPECT_EQ(Catch([&] { f->SetFamily(1); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { f->SetFontName(u"x"); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { f->AddLFont(a); }).code, L_ERROR_READONLY);
    }
}

// ---- character styles ---------------------------------------------------------------------------

using CharStyles = DocFonts;

// One masked field of the character format: its bit, a setter with a good value, a getter into an
// int64 and the value the setter gives.
struct CharCase {
    const char* name;
    uint32_t bit;
    std::function<void(CLDCharStyle&)> set;
    std::function<int64_t(CLDCharStyle&, int32_t*)> get;
    int64_t value;
};

// Wraps a typed getter so that fields of different types fit in one table. The value starts at 77,
// which no case below sets, so getting 77 back means that the getter wrote nothing. The lambda
// holds the member pointer by value and can outlive this call.
template <class V>
std::function<int64_t(CLDCharStyle&, int32_t*)> Getter(void (CLDCharStyle::*g)(V*, int32_t*) const) {
    return [g](CLDCharStyle& s, int32_t* isSet) {
        V v = static_cast<V>(77);
        (s.*g)(&v, isSet);
        return static_cast<int64_t>(v);
    };
}

// One entry for each of the twelve bits from 0x1 to 0x800, which together give 0xFFF. A new masked
// field needs an entry here to be covered by both the field test and the read-only test.
std::vector<CharCase> CharCases() {
    using S = CLDCharStyle;
    return {
        {"size", 0x1, [](S& s) { s.SetFontSize(300); }, Getter(&S::GetFontSize), 300},
        {"style", 0x2, [](S& s) { s.SetFontStyle(L_FS_BOLD); }, Getter(&S::GetFontStyle), 1},
        {"under", 0x4, [](S& s) { s.SetUnderline(static_cast<_LE_UNDERLINE>(2)); }, Getter(&S::GetUnderline),
         2},
        {"strike", 0x8, [](S& s) { s.SetStrikethrough(static_cast<_LE_STRIKETHROUGH>(1)); },
         Getter(&S::GetStrikethrough), 1},
        {"subSuper", 0x10, [](S& s) { s.SetSubSuperScript(static_cast<_LE_SUPERSCRIPT>(2)); },
         Getter(&S::GetSubSuperScript), 2},
        {"fColor", 0x20, [](S& s) { s.SetForegroundColor(0x123456); }, Getter(&S::GetForegroundColor),
         0x123456},
        {"bColor", 0x40, [](S& s) { s.SetBackgroundColor(0x654321); }, Getter(&S::GetBackgroundColor),
         0x654321},
        {"lang", 0x80, [](S& s) { s.SetLanguage(7); }, Getter(&S::GetLanguage), 7},
        {"spacing", 0x100, [](S& s) { s.SetCharSpacing(-40); }, Getter(&S::GetCharSpacing), -40},
        {"scale", 0x200, [](S& s) { s.SetFontScale(900); }, Getter(&S::GetFontScale), 900},
        {"direction", 0x400, [](S& s) { s.SetTextDirection(static_cast<_LE_TEXTDIRECTION>(1)); },
         Getter(&S::GetTextDirection), 1},
        {"variant", 0x800, [](S& s) { s.SetFontVariant(5); }, Getter(&S::GetFontVariant), 5},
    };
}

TEST_F(CharStyles, EachFieldReportsOnlyWhileItsBitIsSet) {
    CVantuTypedPtr<CLDCharStyle> s(NewChild<CLDCharStyle>());
    _LS_CHARATTR format{};
    s->GetCharFormat(&format);
    _LS_CHARATTR defaults = vantu::DefaultCharFormat();
    // A bytewise comparison covers every field at once, including those not named below.
    EXPECT_EQ(std::memcmp(&format, &defaults, sizeof format), 0);
    EXPECT_EQ(format.set, 0u);
    // The whole format hands out its stored values even though no bit is set. The single getters
    // differ: they deliver a value only while the bit of that field is set.
    EXPECT_EQ(format.size, 1000);
    EXPECT_EQ(format.subSuper, 1u);
    EXPECT_EQ(format.fColor, 0x80000000u);
    EXPECT_EQ(format.bColor, 0xFF000002u);
    EXPECT_EQ(format.lang, 0xFFFFFFFFu);
    EXPECT_EQ(format.scale, 1000);

    uint32_t mask = 0;
    for (const CharCase& c : CharCases()) {
        SCOPED_TRACE(c.name);
        int32_t isSet = 9;
        EXPECT_EQ(c.get(*s, &isSet), 77) << "left untouched";
        EXPECT_EQ(isSet, 0);
        EXPECT_EQ(c.get(*s, nullptr), 77) << "the flag pointer may be null";
        c.set(*s);
        // Bits add up from case to case: 0x1 after the size, 0x3 after the style, 0x7 after the
        // underline. Comparing the whole mask shows that a setter raises its own bit and disturbs
        // no other.
        mask |= c.bit;
        EXPECT_EQ(c.get(*s, &isSet), c.value);
        EXPECT_EQ(isSet, 1);
        s->GetCharFormat(&format);
        EXPECT_EQ(format.set, mask);
    }
    // Clearing a bit keeps the value.
    s->ClearCharFormatSetBits(0x1);
    int32_t isSet = 9;
    int32_t size = -1;
    s->GetFontSize(&size, &isSet);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(size, -1);
    s->GetCharFormat(&format);
    EXPECT_EQ(format.size, 300);
    // All twelve bits, 0xFFF, without the size bit 0x1.
    EXPECT_EQ(format.set, 0xFFEu);
    // The value pointer is required, unlike the flag pointer, which may be null.
    EXPECT_EQ(Catch([&] { s->GetFontSize(nullptr, &isSet); }).code, L_ERROR_PARAMETER);
}

TEST_F(CharStyles, BadSizesAndScalesChangeNothing) {
    const _LS_OBJID id = NewChild<CLDCharStyle>();
    CVantuTypedPtr<CLDCharStyle> s(id);
    Settle();
    EXPECT_EQ(Catch([&] { s->SetFontSize(0); }), (Caught{L_ERROR_PARAMETER, "negative font size after", 0}));
    EXPECT_EQ(Catch([&] { s->SetFontScale(-5); }), (Caught{L_ERROR_PARAMETER, "negative font scale", 0}));
    _LS_CHARATTR given = vantu::DefaultCharFormat();
    given.set = 0x1;
    given.size = 0;
    EXPECT_EQ(Catch([&] { s->SetCharFormat(given); }).message, "negative font size after");
    // Flags both size (0x1) and scale (0x200), with a good size and a bad scale. The size must
    // still read 1000 afterwards, so all flagged fields are checked before the first one is
    // copied.
    given.set = 0x201;
    given.size = 10;
    given.scale = 0;
    EXPECT_EQ(Catch([&] { s->SetCharFormat(given); }).message, "negative font scale");
    _LS_CHARATTR format{};
    s->GetCharFormat(&format);
    EXPECT_EQ(format.set, 0u);
    EXPECT_EQ(format.size, 1000);
    EXPECT_EQ(format.scale, 1000);
    EXPECT_FALSE(Modified(id));

    // A whole format copies only its flagged fields and never clears a bit.
    s->SetFontStyle(L_FS_ITALIC);
    _LS_CHARATTR some{};
    // Size (0x1) and background colour (0x40). Joined with the style bit 0x2 set just before, the
    // mask becomes 0x43.
    some.set = 0x41;
    some.size = 240;
    some.bColor = 0xABCDEF;
    // Not flagged, so the italic style set earlier has to survive.
    some.style = L_FS_BOLD;
    some.scale = -9; // not flagged: neither checked nor taken
    s->SetCharFormat(some);
    s->GetCharFormat(&format);
    EXPECT_EQ(format.set, 0x43u);
    EXPECT_EQ(format.size, 240);
    EXPECT_EQ(format.bColor, 0xABCDEFu);
    EXPECT_EQ(format.style, L_FS_ITALIC);
    EXPECT_EQ(format.scale, 1000);
}

TEST_F(CharStyles, ThePageStyleListFontNameAndState) {
    const _LS_OBJID id = NewChild<CLDCharStyle>();
    const _LS_OBJID a = Target(), b = Target(), font = NewChild<CLDFont>();
    CVantuTypedPtr<CLDCharStyle> s(id);
    // Starting at the end of an empty list is allowed. The step back then returns 0 and also
    // clears the id, which is why it is preset to 5.
    s->InitLCharStyleIterator(nullptr, 1);
    _LS_OBJID got = 5;
    EXPECT_EQ(s->PrevLCharStyleId(&got, nullptr), 0u);
    EXPECT_EQ(got, 0u);
    s->AddLCharStyle(a);
    s->AddLCharStyle(b);
    uint32_t found = 9;
    // The answer arrives through the pointer here, whereas IsLFont returns it.
    s->IsLCharStyle(b, &found);
    EXPECT_EQ(found, 1u);
    s->IsLCharStyle((b & ~static_cast<_LS_OBJID>(0xFFFF)) | 0x33, &found);
    EXPECT_EQ(found, 0u) << "the slot counts too";
    // The deleted style stands before b in the list, so the search for b has to pass it and drops
    // it. The font's search leaves such entries in place, so the two lists must not be assumed to
    // behave alike.
    Table()->DeleteObject(VantuIdLocal(a));
    s->IsLCharStyle(b, &found);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(s->LCharStyleList().GetCount(), 1u) << "the search dropped the vanished style it passed";
    EXPECT_EQ(Catch([&] { s->DeleteLCharStyleId(Id(999)); }).message, "Id not Search");
    EXPECT_EQ(Walk(*s, &CLDCharStyle::NextLCharStyleId, &CLDCharStyle::InitLCharStyleIterator),
              (std::vector<_LS_OBJID>{b}));
    EXPECT_EQ(Catch([&] { s->IsLCharStyle(b, nullptr); }).code, L_ERROR_PARAMETER);

    _LS_OBJID fid = 1;
    s->GetFontId(&fid, nullptr);
    EXPECT_EQ(fid, 0u);
    // The id is given with 9 as its first part, yet the getter returns the font's id in this
    // storage. Only the local part of what was passed in decides the result.
    s->SetFontId(VantuMakeId(9, 0, VantuIdLocal(font)));
    s->GetFontId(&fid, &found);
    EXPECT_EQ(fid, font) << "the local id in the style's own table";
    Table()->DeleteObject(VantuIdLocal(font));
    s->GetFontId(&fid, nullptr);
    EXPECT_EQ(fid, font) << "no existence test";

    const VWCHAR* name = nullptr;
    s->GetStyleName(&name);
    EXPECT_EQ(Text(name), u"");
    s->SetStyleName(u"Heading 1");
    // An empty name replaces an earlier one, so a style can be made nameless again.
    s->SetStyleName(u"");
    s->GetStyleName(&name);
    EXPECT_EQ(Text(name), u"");
    s->SetStyleName(u"Body");
    EXPECT_EQ(Catch([&] { s->SetStyleName(nullptr); }).code, L_ERROR_PARAMETER);
    s->GetStyleName(&name);
    EXPECT_EQ(Text(name), u"Body");
    s->SetState(17);
    uint32_t state = 0;
    s->GetState(&state);
    EXPECT_EQ(state, 17u) << "no range check";

    const std::string dump = DumpOf(*s);
    EXPECT_EQ(dump.rfind("********** CLDCharStyle **********\nLocalId: " + std::to_string(VantuIdLocal(id)) +
                             "\nLCharStyle List: ",
                         0),
              0u);
    EXPECT_NE(dump.find("\nChar Attr: "), std::string::npos);
    // The font was deleted above, but the dump still prints its local id: the style holds a plain
    // number and does not look the object up.
    EXPECT_NE(
        dump.find("\nFont Id: " + std::to_string(VantuIdLocal(font)) + "\nStyle Name: Body\nState: 17\n"),
        std::string::npos)
        << dump;
}

TEST_F(CharStyles, EveryChangeIsRefusedInAReadOnlyStorage) {
    const _LS_OBJID id = NewChild<CLDCharStyle>();
    const _LS_OBJID a = Target();
    { CVantuTypedPtr<CLDCharStyle>(id)->AddLCharStyle(a); }
    Reopen(1);
    CVantuTypedPtr<CLDCharStyle> s(Id(VantuIdLocal(id)));
    // Each change is wrapped in a function so that the loop can run it alone and catch its
    // refusal. Whatever argument a call takes, the error must name the style being changed, not
    // that argument.
    std::vector<std::function<void()>> changes = {
        [&] { s->AddLCharStyle(a); },
        [&] { s->DeleteLCharStyleId(Id(VantuIdLocal(a))); },
        [&] { s->SetCharFormat(_LS_CHARATTR{}); },
        [&] { s->ClearCharFormatSetBits(1); },
        [&] { s->SetFontId(a); },
        [&] { s->SetStyleName(u"x"); },
        [&] { s->SetState(1); },
    };
    // The setter is copied into the lambda because the table from CharCases() is gone once this
    // loop ends, while the changes run only in the next one.
    for (const CharCase& c : CharCases()) changes.push_back([&s, set = c.set] { set(*s); });
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Catch(changes[i]),
                  (Caught{L_ERROR_READONLY, "Can't Modify object", VantuMakeId(0, 0, VantuIdLocal(id))}));
    }
    _LS_CHARATTR format{};
    s->GetCharFormat(&format);
    // Confirms that none of the refused setters raised its bit before failing.
    EXPECT_EQ(format.set, 0u);
}

// The record at each layout: the page-style list, the first 13, 12, 11 or 10 words of the format
// (the mask without the scale bit below 52 bytes), the font, the name, the state from 0x1001.
TEST_F(CharStyles, TheRecordTakesTheLayoutOfItsFileVersion) {
    const _LS_OBJID a = Target();
    CVantuTypedPtr<CLDCharStyle> s(NewChild<CLDCharStyle>());
    s->AddLCharStyle(a);
    // The values follow the order of the struct: the mask, then the twelve fields in the order of
    // their bits. That order decides what shorter layouts lose: variant is the 13th word,
    // direction the 12th and scale the 11th.
    _LS_CHARATTR full{0xFFF,
                      1200,
                      L_FS_BOLD,
                      static_cast<_LE_UNDERLINE>(1),
                      static_cast<_LE_STRIKETHROUGH>(1),
                      static_cast<_LE_SUPERSCRIPT>(2),
                      0x111111,
                      0x222222,
                      9,
                      -10,
                      800,
                      static_cast<_LE_TEXTDIRECTION>(2),
                      6};
    s->SetCharFormat(full);
    s->SetFontId(Id(44));
    s->SetStyleName(u"Em");
    s->SetState(2);
    // Versions stand in pairs on both sides of each change, such as 0x2001 and 0x2000 for the 13th
    // word or 0x1001 and 0x1000 for the state. 0xFFFFFFFF is the largest number but takes the
    // oldest layout, so a plain "at least" comparison of versions would misplace it.
    const struct {
        uint32_t version;
        uint32_t words;
        bool state;
    } layouts[] = {{0x2005, 13, true}, {0x2001, 13, true},  {0x2000, 12, true},
                   {0x1010, 12, true}, {0x100F, 11, true},  {0x1002, 11, true},
                   {0x1001, 10, true}, {0x1000, 10, false}, {0xFFFFFFFF, 10, false}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.version);
        Bytes expected;
        IdList(expected, {a}, 1);
        _LS_CHARATTR stored = full;
        // The mask becomes 0xDFF in every shorter layout, even in those of 11 or 12 words that
        // still store the scale itself. The direction and variant bits stay set although their
        // words may be cut off.
        if (l.words < 13) stored.set &= ~0x200u;
        // Copies the front of the struct as it lies in memory: 52 bytes for 13 words, 40 bytes for
        // 10.
        Append(expected, &stored, 4 * l.words);
        Le32(expected, 44);
        Le16s(expected, u"Em");
        if (l.state) Le32(expected, 2);
        EXPECT_EQ(Stored(*s, l.version), expected);
        EveryCutFails<CLDCharStyle>(OBJTYP_DCHARSTYLE, Whole(*s, l.version), l.version);
    }
}

TEST_F(CharStyles, OldRecordsComeBackWithTheStatedDefaults) {
    // Each row gives what must be read back after scale 800, direction 2, variant 6 and state 3
    // were written. A field that its layout does not store returns as its default: 1000 for the
    // scale, 0 for the others.
    struct Case {
        uint32_t version;
        int32_t scale;
        uint32_t direction, variant, state;
    } cases[] = {
        {0x2005, 800, 2, 6, 3},  {0x1010, 800, 2, 0, 3},  {0x1002, 800, 0, 0, 3},
        {0x1001, 1000, 0, 0, 3}, {0x1000, 1000, 0, 0, 0}, {0xFFFFFFFF, 1000, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        blocker = 0;
        NewStorage(c.version, "c" + std::to_string(c.version) + ".qzt");
        const _LS_OBJID id = NewChild<CLDCharStyle>();
        const _LS_OBJID a = Target();
        {
            CVantuTypedPtr<CLDCharStyle> s(id);
            s->SetFontScale(800);
            s->SetTextDirection(static_cast<_LE_TEXTDIRECTION>(2));
            s->SetFontVariant(6);
            s->SetFontSize(480);
            s->SetState(3);
            s->SetStyleName(u"Old");
            s->AddLCharStyle(a);
        }
        Reopen(0, true);
        CVantuTypedPtr<CLDCharStyle> s(Id(VantuIdLocal(id)));
        _LS_CHARATTR format{};
        s->GetCharFormat(&format);
        // Size 0x1, scale 0x200, direction 0x400 and variant 0x800 make 0xE01; without the scale
        // bit it is 0xC01. 0xFFFFFFFF has to be excluded by name because it would pass the "at
        // least 0x2001" test.
        EXPECT_EQ(format.set, c.version >= 0x2001 && c.version != 0xFFFFFFFF ? 0xE01u : 0xC01u)
            << "the scale bit does not survive the older layouts";
        EXPECT_EQ(format.size, 480);
        // For 0x1010 and 0x1002 the value 800 returns although its bit is gone. It is visible only
        // through the whole format, since GetFontScale reports nothing while the bit is clear.
        EXPECT_EQ(format.scale, c.scale);
        EXPECT_EQ(static_cast<uint32_t>(format.direction), c.direction);
        EXPECT_EQ(format.variant, c.variant);
        uint32_t state = 9;
        s->GetState(&state);
        EXPECT_EQ(state, c.state);
        const VWCHAR* name = nullptr;
        s->GetStyleName(&name);
        EXPECT_EQ(Text(name), u"Old");
        uint32_t found = 0;
        s->IsLCharStyle(Id(VantuIdLocal(a)), &found);
        EXPECT_EQ(found, 1u);
    }
}

} // namespace
