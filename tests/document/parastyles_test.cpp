// Document paragraph styles and paragraph attributes: the masked paragraph format with its tabs,
// the attribute's fallback on its style, the links between them, refusals, dumps and records at
// every layout (byte positions, real files of every version, old bullets, damaged records).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DocTest.h"
#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "document/LDCharStyle.h"
#include "document/LDGroupAttr.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

namespace {

using namespace dtest;

// Makes a tab that by default differs from others only in its position. The alignment argument
// serves as a mark, so a test can tell two tabs at the same position apart.
_LS_TAB Tab(int32_t position, uint32_t alignment = 0) {
    return _LS_TAB{position, static_cast<_LE_ALIGNMENT>(alignment), static_cast<_LE_LEADINGCHAR>(0)};
}

// Reduces a tab array to its positions for comparison. With a count of 0 the array is not touched,
// so a null pointer is fine then.
std::vector<int32_t> Positions(const _LS_TAB* tabs, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(tabs[i].position);
    return out;
}

class ParaStyles : public DocTest {
protected:
    // Each test starts in a storage of its own. Tests that loop over file versions restart the
    // library and call NewStorage again with that version and a separate file name.
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    // Works for styles and attributes alike, since both offer GetTabs. The count starts at -1 so
    // that a call which writes nothing fails the check: a null array must go with a count of
    // exactly 0.
    template <class T> std::vector<int32_t> TabsOf(T& holder) {
        _LS_TAB* tabs = nullptr;
        int32_t count = -1;
        holder.GetTabs(&tabs, &count);
        EXPECT_EQ(tabs == nullptr, count == 0);
        return Positions(tabs, count);
    }
    // A null name becomes a visible text, so the comparison fails with a readable message instead
    // of building a string from a null pointer.
    static std::u16string Text(const VWCHAR* text) { return text ? std::u16string(text) : u"<null>"; }
};

// ---- paragraph styles -----------------------------------------------------------------------------

TEST_F(ParaStyles, ANewStyleReportsNothingAndHoldsTheDefaultFormat) {
    const _LS_OBJID id = NewChild<CLDParaStyle>();
    CVantuTypedPtr<CLDParaStyle> s(id);
    int32_t isSet = 9;
    int32_t value = 55;
    // The five getters share one signature, so one loop covers them. The start values 9 and 55
    // show what is written: isSet must become 0, while the value must stay 55 because nothing is
    // set.
    for (auto get :
         {&CLDParaStyle::GetFirstLineIndent, &CLDParaStyle::GetLeftIndent, &CLDParaStyle::GetRightIndent,
          &CLDParaStyle::GetSpaceBefore, &CLDParaStyle::GetSpaceAfter}) {
        isSet = 9;
        ((*s).*get)(&value, &isSet);
        EXPECT_EQ(isSet, 0);
        EXPECT_EQ(value, 55);
    }
    _LS_DROPCAP drop{static_cast<_LE_DROPCAPTYPE>(7), 7, 7, 7, 7};
    s->GetDropCap(&drop, &isSet);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(drop.Type, 7u);
    _LS_PARATTR f{};
    // The whole format behaves differently from the single getters: its mask is 0, yet every field
    // is filled with the default value. Callers must therefore look at the mask to know what the
    // style really sets.
    s->GetParFormat(&f);
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.alignment, 1u);
    for (int32_t v : {f.firstLineIndent, f.leftIndent, f.rightIndent, f.spaceBefore, f.spaceAfter})
        EXPECT_EQ(v, 720);
    EXPECT_EQ(f.bullets.character, 0x2022);
    EXPECT_EQ(f.pagination.start, 2u);
    EXPECT_EQ(f.dropCap.SizeInLine, 2);
    EXPECT_EQ(f.dropCap.Distance, 144);
    EXPECT_EQ(f.dropCap.FontSize, 1000);
    EXPECT_EQ(f.tabs, nullptr);
    EXPECT_EQ(f.tabCount, 0);
    _LS_OBJID cs = 5;
    s->GetDCharStyle(&cs);
    EXPECT_EQ(cs, 0u);
    uint32_t state = 9;
    s->GetState(&state);
    EXPECT_EQ(state, 0u);

    const std::string dump = DumpOf(*s);
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the dump begins with this text.
    EXPECT_EQ(dump.rfind("********** CLDParaStyle **********\nLocalId: " + std::to_string(VantuIdLocal(id)) +
                             "\nLCharStyle List: ",
                         0),
              0u);
    EXPECT_NE(dump.find("\nDCharStyle: 0\nParagraph Attributes: "), std::string::npos) << dump;
    EXPECT_NE(dump.find("\nStyle Name: \nState: 0\n"), std::string::npos) << dump;
}

// Bit 0x400 marks the tabs as set. SetTabs raises it, while AddTab, DeleteTab and DeleteAllTabs
// change the list without touching it; only ClearParFormatSetBits takes it away here.
TEST_F(ParaStyles, TabsStaySortedAndTheMaskIsTheSettersBusiness) {
    CVantuTypedPtr<CLDParaStyle> s(NewChild<CLDParaStyle>());
    s->AddTab(Tab(500));
    EXPECT_EQ(TabsOf(*s), (std::vector<int32_t>{500}));
    _LS_PARATTR f{};
    s->GetParFormat(&f);
    EXPECT_EQ(f.set & 0x400, 0u) << "adding leaves the bit clear";
    EXPECT_EQ(Positions(f.tabs, f.tabCount), (std::vector<int32_t>{500}))
        << "the whole format carries them anyway";

    const _LS_TAB given[] = {Tab(2000), Tab(3000), Tab(1000)};
    s->SetTabs(given, 3);
    EXPECT_EQ(TabsOf(*s), (std::vector<int32_t>{1000, 2000, 3000}));
    s->AddTab(Tab(2500));
    // The alignment 3 marks the newcomer. With 1000, 2000, 2500 and 3000 already in the list, it
    // must land at index 2, right behind the older tab at 2000.
    s->AddTab(Tab(2000, 3));
    _LS_TAB* tabs = nullptr;
    int32_t count = 0;
    s->GetTabs(&tabs, &count);
    EXPECT_EQ(Positions(tabs, count), (std::vector<int32_t>{1000, 2000, 2000, 2500, 3000}));
    EXPECT_EQ(tabs[2].alignment, 3u) << "an added tab goes behind those at its position";
    EXPECT_NE(tabs, s->Format().Tabs().Data()) << "a copy";
    s->GetParFormat(&f);
    EXPECT_EQ(f.set, 0x400u);

    // Clearing the last error first makes the codes below belong to the deletions and not to an
    // earlier call.
    L_DeleteLastError();
    // One call takes away one tab, even when several share the position: of 1000, 2000, 2000,
    // 2500, 3000 a single 2000 remains. A position without a tab gives a warning only and leaves
    // the list as it is.
    s->DeleteTab(Tab(2000));
    EXPECT_EQ(LastCode(), L_OK);
    s->DeleteTab(Tab(1500));
    EXPECT_EQ(LastCode(), L_WARNING_NOTFOUND);
    EXPECT_EQ(LastMessage(), "Tab Not Found");
    EXPECT_EQ(TabsOf(*s), (std::vector<int32_t>{1000, 2000, 2500, 3000}));

    EXPECT_EQ(Catch([&] { s->SetTabs(given, -1); }).message, "negative number of tab");
    // A null array is refused only together with a count above 0; the same null with a count of 0
    // is accepted further down and sets the bit.
    EXPECT_EQ(Catch([&] { s->SetTabs(nullptr, 2); }).code, L_ERROR_PARAMETER);
    EXPECT_EQ(TabsOf(*s).size(), 4u) << "a refused call changes nothing";
    s->DeleteAllTabs();
    EXPECT_EQ(TabsOf(*s).size(), 0u);
    s->GetParFormat(&f);
    EXPECT_EQ(f.set, 0x400u) << "clearing the tabs leaves the bit";
    s->ClearParFormatSetBits(0x400);
    s->SetTabs(nullptr, 0);
    s->GetParFormat(&f);
    EXPECT_EQ(f.set, 0x400u) << "no tabs is a value too";
}

// The walk needs an explicit open. Holding the style through the typed pointer keeps it locked but
// does not count as opened, so InitTabIterator leaves a warning.
TEST_F(ParaStyles, TheTabWalkGoesByIndexAndWarnsWhenNotOpened) {
    const _LS_OBJID id = NewChild<CLDParaStyle>();
    CVantuTypedPtr<CLDParaStyle> s(id);
    const _LS_TAB given[] = {Tab(100), Tab(200)};
    s->SetTabs(given, 2);
    L_DeleteLastError();
    s->InitTabIterator();
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED) << "held only by this look";
    // Two locks are now held, one by the typed pointer and one by this open. The matching close at
    // the end brings the count back to 1, the pointer's own.
    ASSERT_EQ(s->OpenDParaStyle(), 2);
    L_DeleteLastError();
    s->InitTabIterator();
    std::vector<int32_t> walked;
    _LS_TAB tab{};
    uint32_t found = 9;
    // Three steps over two tabs: the third must report found as 0, which proves that the walk ends
    // by itself and does not start over.
    for (int i = 0; i < 3; ++i) {
        s->NextTab(&tab, &found);
        if (found) walked.push_back(tab.position);
    }
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(walked, (std::vector<int32_t>{100, 200}));
    EXPECT_EQ(LastCode(), L_OK);
    EXPECT_EQ(Catch([&] { s->NextTab(&tab, nullptr); }).code, L_ERROR_PARAMETER);
    EXPECT_EQ(s->CloseDParaStyle(), 1);
}

TEST_F(ParaStyles, RefusedValuesChangeNothing) {
    const _LS_OBJID id = NewChild<CLDParaStyle>();
    CVantuTypedPtr<CLDParaStyle> s(id);
    // Settling here lets the Modified check below speak of the refused calls alone, not of the
    // style's creation.
    Settle();
    EXPECT_EQ(Catch([&] { s->SetSpaceBefore(-1); }), (Caught{L_ERROR_PARAMETER, "negative space befor", id}));
    EXPECT_EQ(Catch([&] { s->SetSpaceAfter(-1); }), (Caught{L_ERROR_PARAMETER, "negative space after", id}));
    _LS_PARATTR given = vantu::DefaultParaFormat();
    // Bit 0x10 stands for the space before and 0x20 for the space after. The first value is valid
    // and the second is not, so the call has to check everything before it copies anything: the
    // space before stays 720, not 100.
    given.set = 0x30;
    given.spaceBefore = 100;
    given.spaceAfter = -5;
    EXPECT_EQ(Catch([&] { s->SetParFormat(given); }).message, "negative space after");
    EXPECT_FALSE(Modified(id));
    _LS_PARATTR f{};
    s->GetParFormat(&f);
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.spaceBefore, 720);
    // Zero is the lowest accepted spacing and counts as set, unlike a field that was never given.
    s->SetSpaceBefore(0);
    int32_t value = -1, isSet = 0;
    s->GetSpaceBefore(&value, &isSet);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(isSet, 1);

    // A whole format ORs every given bit in, 0x800 too, and copies only the flagged fields.
    given.set = 0x841;
    given.alignment = static_cast<_LE_ALIGNMENT>(3);
    given.lineSpacing = _LS_LINESPACING{static_cast<_LE_LINESPACINGTYPE>(1), 240, 10};
    // This value comes without its bit 0x4 and must be ignored. The negative space after is still
    // in the structure too, but without bit 0x20 it is neither checked nor copied.
    given.leftIndent = 5;
    s->SetParFormat(given);
    s->GetParFormat(&f);
    // The bits add up with those already there: 0x841 from this call and 0x10 from SetSpaceBefore
    // make 0x851.
    EXPECT_EQ(f.set, 0x851u);
    EXPECT_EQ(f.alignment, 3u);
    EXPECT_EQ(f.lineSpacing.value1, 240);
    EXPECT_EQ(f.leftIndent, 720);
}

TEST_F(ParaStyles, TheCharacterStyleNameAndPageStyles) {
    const _LS_OBJID id = NewChild<CLDParaStyle>();
    const _LS_OBJID cs = NewChild<CLDCharStyle>(), a = NewChild<CLDGroupAttr>();
    CVantuTypedPtr<CLDParaStyle> s(id);
    // The identifier is given with foreign upper parts. The getter must still answer with the
    // identifier valid in this storage, so only the local part decides which object is meant.
    s->SetDCharStyle(VantuMakeId(12, 0, VantuIdLocal(cs)));
    _LS_OBJID got = 0;
    s->GetDCharStyle(&got);
    EXPECT_EQ(got, cs);
    Settle();
    // The link is not cleaned up when its target is deleted. The next GetDCharStyle finds the
    // object missing, answers 0 and drops the stored identifier, and this must not mark the style
    // as modified, since reading is no change.
    Table()->DeleteObject(VantuIdLocal(cs));
    Settle();
    s->GetDCharStyle(&got);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(s->StoredDCharStyle(), 0u) << "cleared";
    EXPECT_FALSE(Modified(id)) << "in memory only";

    // The list keeps duplicates: adding the same identifier twice gives two entries, and one
    // deletion removes one of them. An identifier that is not in the list is an error.
    s->AddLParaStyle(a);
    s->AddLParaStyle(a);
    uint32_t n = 0;
    EXPECT_EQ(s->GetNumberOfLParaStyle(&n), 2u);
    s->DeleteLParStyleId(a);
    EXPECT_EQ(Catch([&] { s->DeleteLParStyleId(Id(321)); }).code, L_ERROR_OBJID);
    L_ITERATOR it = nullptr;
    s->CreateLParaStyleIterator(&it);
    s->InitLParaStyleIterator(it, 0);
    EXPECT_EQ(s->NextLParaStyleId(&got, it), 1u);
    EXPECT_EQ(got, a);
    EXPECT_EQ(s->NextLParaStyleId(&got, it), 0u);
    EXPECT_EQ(got, 0u);
    // The start index lies between entries. Index 1 stands behind the only entry, so a step back
    // returns entry 0.
    s->InitLParaStyleIterator(it, 1);
    EXPECT_EQ(s->PrevLParaStyleId(&got, it), 1u);
    EXPECT_EQ(got, a);
    s->DeleteLParaStyleIterator(it);

    s->SetStyleName(u"Title");
    const VWCHAR* name = nullptr;
    s->GetStyleName(&name);
    EXPECT_EQ(Text(name), u"Title");
    EXPECT_EQ(Catch([&] { s->SetStyleName(nullptr); }).code, L_ERROR_PARAMETER);
    s->SetState(2);
    EXPECT_NE(DumpOf(*s).find("\nStyle Name: Title\nState: 2\n"), std::string::npos);
}

// Covers both classes with one list of calls. Neither object has tabs, so deleting one must fail
// on the read-only check before the search for the tab could give its own warning.
TEST_F(ParaStyles, EveryChangeIsRefusedInAReadOnlyStorage) {
    const _LS_OBJID id = NewChild<CLDParaStyle>();
    const _LS_OBJID attr = NewChild<CLDParaAttr>();
    Reopen(1);
    // Reopening can put the storage in another slot, so the full identifiers from before are no
    // longer usable. Only the local part is carried over, and Id completes it for the storage now
    // open.
    CVantuTypedPtr<CLDParaStyle> s(Id(VantuIdLocal(id)));
    CVantuTypedPtr<CLDParaAttr> p(Id(VantuIdLocal(attr)));
    const _LS_PARATTR f = vantu::DefaultParaFormat();
    const _LS_TAB t = Tab(1);
    const std::vector<std::function<void()>> changes = {
        [&] { s->SetAlignment(static_cast<_LE_ALIGNMENT>(2)); },
        [&] { s->SetLeftIndent(1); },
        [&] { s->SetSpaceAfter(1); },
        [&] { s->SetBullets(f.bullets); },
        [&] { s->SetDropCap(f.dropCap); },
        [&] { s->SetTabs(&t, 1); },
        [&] { s->SetParFormat(f); },
        [&] { s->ClearParFormatSetBits(1); },
        [&] { s->AddTab(t); },
        [&] { s->DeleteTab(t); },
        [&] { s->DeleteAllTabs(); },
        [&] { s->SetDCharStyle(attr); },
        [&] { s->SetStyleName(u"x"); },
        [&] { s->SetState(1); },
        [&] { s->AddLParaStyle(attr); },
        [&] { p->SetDParaStyleId(id); },
        [&] { p->SetPagination(f.pagination); },
        [&] { p->SetLineSpacing(f.lineSpacing); },
        [&] { p->SetTabs(&t, 1); },
        [&] { p->AddTab(t); },
        [&] { p->SetParFormat(f); },
        [&] { p->DeleteAllTabs(); },
    };
    // The traced index is the position in the list above, the only hint at which change failed.
    for (size_t i = 0; i < changes.size(); ++i) {
        SCOPED_TRACE(i);
        const Caught c = Catch(changes[i]);
        EXPECT_EQ(c.code, L_ERROR_READONLY);
        EXPECT_EQ(c.message, "Can't Modify object");
    }
}

// ---- the record of a paragraph style ------------------------------------------------------------

TEST_F(ParaStyles, TheRecordTakesTheLayoutOfItsFileVersion) {
    const _LS_OBJID a = NewChild<CLDGroupAttr>();
    CVantuTypedPtr<CLDParaStyle> s(NewChild<CLDParaStyle>());
    s->AddLParaStyle(a);
    s->SetDCharStyle(Id(0x55));
    s->SetLineSpacing(_LS_LINESPACING{static_cast<_LE_LINESPACINGTYPE>(2), 300, 40});
    const _LS_TAB given[] = {Tab(720, 1), Tab(1440, 2)};
    s->SetTabs(given, 2);
    s->SetStyleName(u"Ab");
    s->SetState(3);
    // The layouts differ in size as the format grew: 104 against 100 bytes for the drop cap's font
    // size, and 140 against 136 for the line spacing's second value. 0xFFFFFFFF takes the same
    // layout as 0x1000, and these two hold no state.
    const struct {
        uint32_t version;
        uint32_t fixed; // paragraph format before its tabs, tab count included
        bool state;
    } layouts[] = {{0x2005, 140, true}, {0x1010, 140, true}, {0x100F, 136, true},  {0x1003, 136, true},
                   {0x1002, 104, true}, {0x1001, 104, true}, {0x1000, 100, false}, {0xFFFFFFFF, 100, false}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.version);
        const Bytes got = Stored(*s, l.version);
        Bytes head;
        IdList(head, {a}, 1);
        // The character style is stored as its 32-bit local part only, in every version.
        Le32(head, 0x55);
        Le32(head, 0x440); // the mask, stored as it is
        ASSERT_GE(got.size(), head.size());
        EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(head.size())), head);
        // The format's fields start behind 20 bytes for the link list and the character style and
        // 4 for the mask.
        const size_t format = 20 + 4;
        Bytes tail;
        Le32(tail, 2); // tab count, then the tabs
        for (const _LS_TAB& t : given) Append(tail, &t, sizeof t);
        Le16s(tail, u"Ab");
        if (l.state) Le32(tail, 3);
        // The 24 are two tabs of 12 bytes, the 8 the style name. For 0x2005 this gives 24 + 140 +
        // 24 + 8 + 4 = 200 bytes, for 0x1000 it gives 24 + 100 + 24 + 8 = 156.
        ASSERT_EQ(got.size(), format + l.fixed + 24 + 8 + (l.state ? 4 : 0));
        // The fixed size includes the tab count, so the compared tail begins 4 bytes before its
        // end.
        EXPECT_EQ(Bytes(got.begin() + static_cast<long>(format + l.fixed - 4), got.end()), tail);
        // The line spacing: type and value1 always, value2 only in the 12-byte form.
        uint32_t word[3] = {};
        std::memcpy(word, got.data() + format + 28, 12);
        EXPECT_EQ(word[0], 2u);
        EXPECT_EQ(word[1], 300u);
        // With 136 bytes the line spacing has only two words, and the third word read here already
        // belongs to the next field.
        if (l.fixed != 136) { EXPECT_EQ(word[2], 40u); }
        EveryCutFails<CLDParaStyle>(OBJTYP_DPARASTYLE, Whole(*s, l.version), l.version);
    }
    // A tab count that the record cannot hold fails before anything is allocated.
    Bytes huge = Whole(*s, L_VANTU_VERSION);
    // Behind the record's base part and 24 bytes, the tab count is the last word of the 140 fixed
    // bytes. Setting its highest byte turns 2 into 0x40000002, over a billion tabs.
    huge[kBase + 24 + 136 + 3] = 0x40;
    EXPECT_LT(Load<CLDParaStyle>(OBJTYP_DPARASTYLE, huge, L_VANTU_VERSION).code, 0);
}

TEST_F(ParaStyles, StylesOfEveryVersionComeBackWithWhatTheirLayoutHolds) {
    for (uint32_t version : AllVersions()) {
        SCOPED_TRACE(version);
        // The library is restarted for each version, so no storage or object of the previous round
        // can serve the reads below in place of the file.
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        blocker = 0;
        NewStorage(version, "p" + std::to_string(version) + ".qzt");
        const _LS_OBJID id = NewChild<CLDParaStyle>();
        const _LS_OBJID cs = NewChild<CLDCharStyle>();
        {
            // The inner scope ends before the reopening, so the typed pointer has given its lock
            // back by then.
            CVantuTypedPtr<CLDParaStyle> s(id);
            s->SetDCharStyle(cs);
            s->SetAlignment(static_cast<_LE_ALIGNMENT>(3));
            s->SetLineSpacing(_LS_LINESPACING{static_cast<_LE_LINESPACINGTYPE>(1), 200, 30});
            s->SetDropCap(_LS_DROPCAP{static_cast<_LE_DROPCAPTYPE>(1), 3, 100, 1, 1200});
            const _LS_TAB given[] = {Tab(900), Tab(300)};
            s->SetTabs(given, 2);
            s->SetStyleName(u"Kept");
            s->SetState(1);
        }
        Reopen(0, true);
        CVantuTypedPtr<CLDParaStyle> s(Id(VantuIdLocal(id)));
        _LS_PARATTR f{};
        s->GetParFormat(&f);
        const bool v1003 = VersionAtLeast(version, 0x1003), v1010 = VersionAtLeast(version, 0x1010);
        // The mask names the four fields set above: 0x1 for alignment, 0x40 for line spacing,
        // 0x200 for the drop cap and 0x400 for the tabs.
        EXPECT_EQ(f.set, 0x641u);
        EXPECT_EQ(f.alignment, 3u);
        EXPECT_EQ(f.lineSpacing.value1, 200);
        // The second value is lost only in the versions from 0x1003 up to but not including
        // 0x1010. Both older and newer layouts store it, so this is not a simple matter of at
        // least some version.
        EXPECT_EQ(f.lineSpacing.value2, v1010 || !v1003 ? 30 : 0);
        EXPECT_EQ(f.dropCap.SizeInLine, 3);
        // Layouts before 0x1001 have no room for the font size, and 100 comes back instead of the
        // 1200 given.
        EXPECT_EQ(f.dropCap.FontSize, VersionAtLeast(version, 0x1001) ? 1200 : 100);
        EXPECT_EQ(Positions(f.tabs, f.tabCount), (std::vector<int32_t>{300, 900}));
        uint32_t state = 9;
        s->GetState(&state);
        EXPECT_EQ(state, VersionAtLeast(version, 0x1001) ? 1u : 0u);
        _LS_OBJID got = 0;
        s->GetDCharStyle(&got);
        EXPECT_EQ(got, Id(VantuIdLocal(cs)));
        const VWCHAR* name = nullptr;
        s->GetStyleName(&name);
        EXPECT_EQ(Text(name), u"Kept");
    }
}

// Old files keep the bullets' texts only as a text kind; a style read from one and saved back keeps
// the kind its texts have, and texts without a kind come back as kind 4 ("." and ".").
TEST_F(ParaStyles, OldBulletTextsSurviveSavingBack) {
    // The first three texts are put into the style, the last three are expected after reading.
    // They differ only for the square brackets, which no text kind of the old layouts covers.
    struct Case {
        const char16_t* prefix;
        const char16_t* suffix;
        const char16_t* separator;
        const char16_t* backPrefix;
        const char16_t* backSuffix;
        const char16_t* backSeparator;
    } cases[] = {
        {u"(", u")", u"", u"(", u")", u""},
        {u"", u")", u"", u"", u")", u""},
        {u"", u"", u"", u"", u"", u""},
        {u"[", u"]", u"", u"", u".", u"."},
    };
    for (uint32_t version : {0x1002u, 0x1000u}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(version) + " " + vtest::U8(c.prefix) + vtest::U8(c.suffix));
            L_QuitVantu();
            ASSERT_EQ(L_InitVantu(nullptr), L_OK);
            blocker = 0;
            NewStorage(version,
                       "b" + std::to_string(version) + vtest::U8(c.prefix) + vtest::U8(c.suffix) + ".qzt");
            const _LS_OBJID id = NewChild<CLDParaStyle>();
            {
                CVantuTypedPtr<CLDParaStyle> s(id);
                _LS_BULLETS b = vantu::DefaultParaFormat().bullets;
                b.type = static_cast<_LE_BULLETSTYPE>(2);
                b.level = 1;
                // Copying this way writes no terminator and nothing at all for an empty text, so
                // the rest of each array stays as the default bullets have it.
                std::u16string(c.prefix).copy(b.prefix, 3);
                std::u16string(c.suffix).copy(b.suffix, 3);
                std::u16string(c.separator).copy(b.separator, 3);
                s->SetBullets(b);
            }
            // The first round reads what the test itself stored, the second what the library wrote
            // back after loading the old record. A text kind lost while loading would show only in
            // the second.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                Reopen();
                CVantuTypedPtr<CLDParaStyle> s(Id(VantuIdLocal(id)));
                _LS_BULLETS b{};
                int32_t isSet = 0;
                s->GetBullets(&b, &isSet);
                EXPECT_EQ(isSet, 1);
                EXPECT_EQ(b.type, 2u);
                EXPECT_EQ(b.level, 1);
                EXPECT_EQ(std::u16string(b.prefix), c.backPrefix);
                EXPECT_EQ(std::u16string(b.suffix), c.backSuffix);
                EXPECT_EQ(std::u16string(b.separator), c.backSeparator);
                s->SetAlignment(static_cast<_LE_ALIGNMENT>(2)); // saved again, bullets untouched
            }
        }
    }
}

// ---- paragraph attributes -------------------------------------------------------------------------

using ParaAttrs = ParaStyles;

// The last argument of the attribute's getters chooses whether to ask the style: 0 looks at the
// attribute alone, 1 turns to the style when the attribute lacks the value. An unset result leaves
// the caller's variable untouched, hence the start values 9 and 55.
TEST_F(ParaAttrs, GettersFallBackOneStepOnTheStyle) {
    const _LS_OBJID style = NewChild<CLDParaStyle>();
    const _LS_OBJID id = NewChild<CLDParaAttr>();
    CVantuTypedPtr<CLDParaStyle> s(style);
    CVantuTypedPtr<CLDParaAttr> p(id);
    s->SetAlignment(static_cast<_LE_ALIGNMENT>(3));
    p->SetDParaStyleId(style);
    _LE_ALIGNMENT al = static_cast<_LE_ALIGNMENT>(9);
    int32_t isSet = 7;
    p->GetAlignment(&al, &isSet, 0);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(al, 9u);
    p->GetAlignment(&al, &isSet, 1);
    EXPECT_EQ(isSet, 1);
    EXPECT_EQ(al, 3u);
    // The isSet pointer may be null, but the value pointer may not, as the refusal at the end of
    // the test shows.
    p->GetAlignment(&al, nullptr, 1);
    int32_t before = 55;
    p->GetSpaceBefore(&before, &isSet, 1);
    EXPECT_EQ(isSet, 0) << "the style does not set it either";
    EXPECT_EQ(before, 55);
    p->SetAlignment(static_cast<_LE_ALIGNMENT>(2));
    // Once the attribute has its own alignment, the style's 3 no longer matters with either
    // argument.
    for (int32_t inherit : {0, 1}) {
        p->GetAlignment(&al, &isSet, inherit);
        EXPECT_EQ(al, 2u);
        EXPECT_EQ(isSet, 1);
    }
    // The one remaining lock belongs to the typed pointer of this test. A fallback that kept its
    // lock would raise the count with each inherited read.
    EXPECT_EQ(Table()->GetLockCount(VantuIdLocal(style)), 1) << "the fallback gives its lock back";
    EXPECT_EQ(Catch([&] { p->GetAlignment(nullptr, &isSet, 1); }).code, L_ERROR_PARAMETER);
}

TEST_F(ParaAttrs, TheWholeFormatFillsWhatTheAttributeLacksFromTheStyle) {
    const _LS_OBJID style = NewChild<CLDParaStyle>();
    const _LS_OBJID id = NewChild<CLDParaAttr>();
    CVantuTypedPtr<CLDParaStyle> s(style);
    CVantuTypedPtr<CLDParaAttr> p(id);
    s->SetAlignment(static_cast<_LE_ALIGNMENT>(4));
    s->SetLineSpacing(_LS_LINESPACING{static_cast<_LE_LINESPACINGTYPE>(1), 111, 0});
    s->SetLeftIndent(1);
    // Clearing a bit leaves the value behind: the left indent stays 1 though the style no longer
    // claims to set it. The tabs get the same treatment below.
    s->ClearParFormatSetBits(0x4); // a value without its bit
    const _LS_TAB styleTabs[] = {Tab(50), Tab(60)};
    s->SetTabs(styleTabs, 2);
    s->ClearParFormatSetBits(0x400);
    p->SetDParaStyleId(style);

    _LS_PARATTR f{};
    p->GetParFormat(&f, 1);
    // Only bits that the style really has are taken over, 0x1 and 0x40. The left indent and the
    // tabs arrive as plain values without their bits.
    EXPECT_EQ(f.set, 0x41u);
    EXPECT_EQ(f.alignment, 4u);
    EXPECT_EQ(f.lineSpacing.value1, 111);
    EXPECT_EQ(f.leftIndent, 1) << "a field neither sets carries the style's value";
    EXPECT_EQ(Positions(f.tabs, f.tabCount), (std::vector<int32_t>{50, 60}));

    // The attribute's own values and tabs win; bit 0x800 never comes from the style.
    _LS_PARATTR format{};
    format.set = 0x800;
    s->SetParFormat(format);
    p->SetAlignment(static_cast<_LE_ALIGNMENT>(2));
    const _LS_TAB own[] = {Tab(10)};
    p->SetTabs(own, 1);
    p->GetParFormat(&f, 1);
    // The attribute gives 0x1 and 0x400, the style adds 0x40 for the line spacing. The style's own
    // mask is now 0x841, and its 0x800 must not show.
    EXPECT_EQ(f.set, 0x441u);
    EXPECT_EQ(f.alignment, 2u);
    EXPECT_EQ(f.tabs, p->Format().Tabs().Data()) << "inside the library: the attribute's own array";
    _LS_PARATTR copy{};
    p->GetParFormatCopy(&copy, 1);
    EXPECT_EQ(copy.set, 0x441u);
    ASSERT_EQ(copy.tabCount, 1);
    EXPECT_NE(copy.tabs, p->Format().Tabs().Data()) << "callers outside get a copy";
    EXPECT_EQ(copy.tabs[0].position, 10);
    // Without the style, only the attribute's own bits remain and the left indent is the
    // attribute's default again, not the style's 1.
    p->GetParFormat(&f, 0);
    EXPECT_EQ(f.set, 0x401u);
    EXPECT_EQ(f.leftIndent, 720);

    // The attribute's tabs alone, never the style's.
    p->DeleteAllTabs();
    // The style still has its tabs at 50 and 60, so an empty result proves that GetTabs, unlike
    // the whole format, does not turn to it.
    EXPECT_EQ(TabsOf(*p).size(), 0u);
}

TEST_F(ParaAttrs, AStyleThatIsGoneIsForgotten) {
    const _LS_OBJID style = NewChild<CLDParaStyle>();
    const _LS_OBJID id = NewChild<CLDParaAttr>();
    CVantuTypedPtr<CLDParaAttr> p(id);
    { CVantuTypedPtr<CLDParaStyle>(style)->SetAlignment(static_cast<_LE_ALIGNMENT>(3)); }
    p->SetDParaStyleId(style);
    p->SetRightIndent(8);
    Settle();
    Table()->DeleteObject(VantuIdLocal(style));
    Settle();
    _LS_PARATTR f{};
    // This read is what discovers the deleted style. The result holds only the attribute's right
    // indent, bit 0x8, with the default alignment in place of the style's 3, and the stored link
    // is 0 afterwards.
    p->GetParFormat(&f, 1);
    EXPECT_EQ(f.set, 0x8u);
    EXPECT_EQ(f.alignment, 1u);
    EXPECT_EQ(p->StoredDParaStyle(), 0u);
    _LS_OBJID got = 5;
    p->GetDParaStyleId(&got);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(Modified(id)) << "forgotten in memory only";

    // An identifier of another kind of object gives nothing to inherit and is kept.
    const _LS_OBJID other = NewChild<CLDGroupAttr>();
    // The object exists but is not a paragraph style. Unlike a missing one, it does not make the
    // attribute drop the link, so the getter still returns the identifier as given.
    p->SetDParaStyleId(other);
    _LE_ALIGNMENT al = static_cast<_LE_ALIGNMENT>(9);
    int32_t isSet = 7;
    p->GetAlignment(&al, &isSet, 1);
    EXPECT_EQ(isSet, 0);
    EXPECT_EQ(al, 9u);
    p->GetParFormat(&f, 1);
    EXPECT_EQ(f.set, 0x8u);
    p->GetDParaStyleId(&got);
    EXPECT_EQ(got, other);
}

TEST_F(ParaAttrs, TheRecordStoresTheStyleWholeExceptInTheOldestFiles) {
    const _LS_OBJID style = NewChild<CLDParaStyle>();
    CVantuTypedPtr<CLDParaAttr> p(NewChild<CLDParaAttr>());
    // The upper parts are deliberately not those of this storage, so the record shows whether they
    // are written unchanged or replaced.
    const _LS_OBJID foreign = VantuMakeId(9, 3, VantuIdLocal(style));
    p->SetDParaStyleId(foreign);
    const _LS_TAB own[] = {Tab(10), Tab(20)};
    p->SetTabs(own, 2);
    p->SetSpaceAfter(12);
    for (uint32_t version : AllVersions()) {
        SCOPED_TRACE(version);
        const Bytes got = Stored(*p, version);
        Bytes head;
        if (version == 0xFFFFFFFF)
            Le32(head, VantuIdLocal(style));
        else
            Le64(head, foreign); // all 64 bits, as held
        // Bit 0x20 for the space after and 0x400 for the tabs.
        Le32(head, 0x420);
        ASSERT_GE(got.size(), head.size());
        EXPECT_EQ(Bytes(got.begin(), got.begin() + static_cast<long>(head.size())), head);
        // The fixed size already counts the 4-byte mask, so it is taken off the head, which leaves
        // the 8 or 4 bytes of the style's identifier. The 24 are two tabs of 12 bytes.
        EXPECT_EQ(got.size(), head.size() - 4 + vantu::ParAttrFixedBytes(version) + 24);
        EveryCutFails<CLDParaAttr>(OBJTYP_DPARAATTR, Whole(*p, version), version);
    }
    const std::string dump = DumpOf(*p);
    EXPECT_EQ(dump.rfind("********** CLDParaAttr **********\nLocalId: ", 0), 0u);
    EXPECT_NE(dump.find("\nDParaStyle: "), std::string::npos);
    EXPECT_NE(dump.find("\nParagraph Attribute: "), std::string::npos);
}

TEST_F(ParaAttrs, AttributesComeBackFromTheirFilesAndFindTheirStyleInTheNewSlot) {
    for (uint32_t version : {0x2005u, 0x1003u, 0x1001u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        L_QuitVantu();
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        blocker = 0;
        NewStorage(version, "a" + std::to_string(version) + ".qzt");
        const _LS_OBJID style = NewChild<CLDParaStyle>();
        const _LS_OBJID id = NewChild<CLDParaAttr>();
        {
            CVantuTypedPtr<CLDParaStyle>(style)->SetFirstLineIndent(-360);
            CVantuTypedPtr<CLDParaAttr> p(id);
            p->SetDParaStyleId(style);
            p->SetPagination(_LS_PAGINATION{static_cast<_LE_STARTPAR>(1), 1, 0});
            p->AddTab(Tab(77));
        }
        Reopen(0, true);
        // The test is worthless if the storage lands in its old slot, because the stored
        // identifier would then be right without any translation.
        ASSERT_NE(VantuIdSlot(storage), VantuIdSlot(style));
        CVantuTypedPtr<CLDParaAttr> p(Id(VantuIdLocal(id)));
        _LS_OBJID got = 0;
        p->GetDParaStyleId(&got);
        EXPECT_EQ(got, Id(VantuIdLocal(style))) << "the stored identifier with the new slot";
        int32_t first = 0, isSet = 0;
        // The attribute has no first line indent of its own, so -360 can come only from the style,
        // reached through the identifier with the new slot. It also shows that a negative indent
        // is kept, unlike a negative spacing.
        p->GetFirstLineIndent(&first, &isSet, 1);
        EXPECT_EQ(first, -360);
        EXPECT_EQ(isSet, 1);
        _LS_PAGINATION pag{};
        // Asked without the style, so the pagination must come from the attribute's own record.
        p->GetPagination(&pag, &isSet, 0);
        EXPECT_EQ(pag.start, 1u);
        EXPECT_EQ(pag.flag1, 1u);
        EXPECT_EQ(TabsOf(*p), (std::vector<int32_t>{77}));
    }
}

} // namespace
