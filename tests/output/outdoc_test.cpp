// The output document through its exports: its settings and switches, the forced formats (their
// masks, refusals and stored forms at every version, checked against the layout), the forced font,
// the hold on the logical document, and refusals on read-only files.
#include <cstring>
#include <vector>

#include "OutTest.h"
#include "VantuDocStyles.h"
#include "VantuNames.h"
#include "VantuRecords.h"
#include "blocks/Defaults.h"
#include "codec/LObjData.h"
#include "core/VantuObject.h"
#include "output/LOOutputDocument.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using otest::LastCode;
using otest::LastMessage;
using otest::OutTest;

using OutputDocument = OutTest;

// Looks the object up by the local part of its id. The cast is unchecked, so the id has to name an
// output document in the given table. The tests call this afresh wherever they need the object and
// do not keep the reference across a reopen.
CLOOutputDocument& Object(CVantuObjList* table, _LS_OBJID id) {
    return *static_cast<CLOOutputDocument*>(table->Resident(VantuIdLocal(id)));
}

// Dump fills a fixed buffer of 8192 zeroed bytes and is told its size. The returned string ends at
// the first zero byte, so a text shorter than the buffer comes back without the padding.
std::string DumpOf(CLOOutputDocument& o) {
    std::vector<char> text(8192, 0);
    o.Dump(text.data(), text.size());
    return text.data();
}

TEST_F(OutputDocument, ANewDocumentHasTheDefaultSettings) {
    NewStorage();
    int32_t tab = 0;
    // The five switches are kept in one order throughout: word info, cross reference, field code,
    // character style, paragraph style.
    uint32_t on[5] = {};
    _LE_CODEPAGE cp{};
    uint32_t version = 0;
    EXPECT_EQ(L_ODGetDefaultTab(out, &tab), L_OK) << LastMessage();
    EXPECT_EQ(L_ODGetIsWordInfo(out, &on[0]), L_OK);
    EXPECT_EQ(L_ODGetIsCrossRef(out, &on[1]), L_OK);
    EXPECT_EQ(L_ODGetIsFieldCode(out, &on[2]), L_OK);
    EXPECT_EQ(L_ODGetIsCharStyle(out, &on[3]), L_OK);
    EXPECT_EQ(L_ODGetIsParaStyle(out, &on[4]), L_OK);
    EXPECT_EQ(L_ODGetDefCodePage(out, &cp), L_OK);
    EXPECT_EQ(L_ODGetVersion(out, &version), L_OK);
    EXPECT_EQ(tab, 1440);
    for (uint32_t v : on) EXPECT_EQ(v, 1u);
    EXPECT_EQ(static_cast<uint32_t>(cp), 437u);
    EXPECT_EQ(version, static_cast<uint32_t>(L_VANTU_VERSION));

    _LS_CHARATTR c{};
    EXPECT_EQ(L_ODGetForcedCharFormat(out, &c), L_OK);
    const _LS_CHARATTR dc = vantu::DefaultCharFormat();
    // The comparison runs over the whole structure, so the mask and every field of the forced
    // format must match the defaults, not just the fields other tests name.
    EXPECT_EQ(std::memcmp(&c, &dc, sizeof c), 0);
    // Starts at a value other than 0, so that a getter which succeeds without writing its result
    // would fail the check below.
    _LS_OBJID font = 7;
    EXPECT_EQ(L_ODGetForcedFontId(out, &font), L_OK);
    EXPECT_EQ(font, 0u);

    const std::string dump = DumpOf(Object(OutTable(), out));
    // The lines are searched for with their newline, so a longer value that merely begins with the
    // same digits, such as 14400 for 1440, does not match.
    for (const char* line : {"********** CLOOutputDocument **********\n", "Default Tab: 1440\n",
                             "Is WordInfo: TRUE\n", "Is ParaStyle: TRUE\n", "Forced Font Id: 0\n"})
        EXPECT_NE(dump.find(line), std::string::npos) << line << "\n" << dump;
    EXPECT_NE(dump.find(std::string("Default Code Page: ") + L_GetCodePageName(437)), std::string::npos)
        << dump;
}

TEST_F(OutputDocument, SwitchesTabAndCodePageAreKeptAsGivenAcrossAReopen) {
    NewStorage();
    // The switches are numbers, not booleans: 5 and 2 have to come back as 5 and 2 rather than as
    // 1, which is why values other than 0 and 1 are used.
    ASSERT_EQ(L_ODSetIsWordInfo(out, 5), L_OK);
    ASSERT_EQ(L_ODSetIsCrossRef(out, 0), L_OK);
    ASSERT_EQ(L_ODSetIsFieldCode(out, 0), L_OK);
    ASSERT_EQ(L_ODSetIsCharStyle(out, 2), L_OK);
    ASSERT_EQ(L_ODSetIsParaStyle(out, 0), L_OK);
    // The default tab has no lower limit in the setter: a negative distance is accepted and stored
    // like any other.
    ASSERT_EQ(L_ODSetDefaultTab(out, -3), L_OK);
    ASSERT_EQ(L_ODSetDefCodePage(out, static_cast<_LE_CODEPAGE>(1252)), L_OK);
    Reopen();
    uint32_t on[5] = {};
    int32_t tab = 0;
    _LE_CODEPAGE cp{};
    EXPECT_EQ(L_ODGetIsWordInfo(out, &on[0]), L_OK) << LastMessage();
    EXPECT_EQ(L_ODGetIsCrossRef(out, &on[1]), L_OK);
    EXPECT_EQ(L_ODGetIsFieldCode(out, &on[2]), L_OK);
    EXPECT_EQ(L_ODGetIsCharStyle(out, &on[3]), L_OK);
    EXPECT_EQ(L_ODGetIsParaStyle(out, &on[4]), L_OK);
    EXPECT_EQ(L_ODGetDefaultTab(out, &tab), L_OK);
    EXPECT_EQ(L_ODGetDefCodePage(out, &cp), L_OK);
    EXPECT_EQ(std::vector<uint32_t>(on, on + 5), (std::vector<uint32_t>{5, 0, 0, 2, 0}));
    EXPECT_EQ(tab, -3);
    EXPECT_EQ(static_cast<uint32_t>(cp), 1252u);
    // Null out pointers are refused.
    EXPECT_EQ(L_ODGetIsWordInfo(out, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_ODGetForcedCharFormat(out, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_ODGetForcedTabs(out, nullptr, nullptr), L_ERROR_PARAMETER);
}

// ---- forced character format --------------------------------------------------------------------------

TEST_F(OutputDocument, TheForcedCharacterFormatTakesOnlyFlaggedFieldsAndStopsAtARefusedOne) {
    NewStorage();
    _LS_CHARATTR given = vantu::DefaultCharFormat();
    // Bit 0x2 flags the style alone. The size of 5000 is therefore ignored, and the document still
    // answers with its default of 1000.
    given.set = 0x2;
    given.style = static_cast<_LE_FONTSTYLE>(3);
    given.size = 5000; // not flagged: not taken
    ASSERT_EQ(L_ODSetForcedCharFormat(out, given), L_OK);
    _LS_CHARATTR got{};
    ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK);
    EXPECT_EQ(got.set, 0x2u);
    EXPECT_EQ(got.style, 3);
    EXPECT_EQ(got.size, 1000);

    // Scale refused: the mask takes every given bit, the fields before the scale are taken, the
    // scale and those after it keep their values.
    given.set = 0x1 | 0x100 | 0x200 | 0x800;
    // The mask set above flags the size (0x1), the spacing (0x100), the scale (0x200) and the
    // variant (0x800). The fields are taken in that order, which decides what a refusal in the
    // middle leaves behind.
    given.size = 1200;
    given.spacing = 40;
    // Zero is already outside the range of the scale. The size and the spacing come before it and
    // are kept, the variant comes after it and is never reached.
    given.scale = 0;
    given.variant = 9;
    EXPECT_EQ(L_ODSetForcedCharFormat(out, given), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative font scale");
    ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK);
    // Masks are joined, not replaced: 0x2 from the first call and 0xB01 from this one give 0xB03.
    // The scale bit is set although the scale itself still holds its default of 1000.
    EXPECT_EQ(got.set, 0x2u | 0x1 | 0x100 | 0x200 | 0x800);
    EXPECT_EQ(got.size, 1200);
    EXPECT_EQ(got.spacing, 40);
    EXPECT_EQ(got.scale, 1000);
    EXPECT_EQ(got.variant, 0u);

    // Size refused first: nothing is taken but the mask.
    given.set = 0x201;
    // Both flagged fields are given, but the size is looked at first. The valid scale of 500 is
    // therefore never taken, and the message speaks of the size.
    given.size = 0;
    given.scale = 500;
    EXPECT_EQ(L_ODSetForcedCharFormat(out, given), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative font size after");
    ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK);
    EXPECT_EQ(got.size, 1200);
    EXPECT_EQ(got.scale, 1000);

    // The variant is taken with 0x800; clearing bits keeps the values.
    given.set = 0x800;
    given.variant = 4;
    ASSERT_EQ(L_ODSetForcedCharFormat(out, given), L_OK);
    // Because setting only ever adds bits, this call is the way to take them off again: 0xB03
    // without 0x3 leaves 0xB00. The size stays 1200 even though its bit is gone.
    ASSERT_EQ(L_ODClearCharFormatSetBits(out, 0x3), L_OK);
    // An empty mask is a valid argument that clears nothing, so the result is still 0xB00.
    ASSERT_EQ(L_ODClearCharFormatSetBits(out, 0), L_OK);
    ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK);
    EXPECT_EQ(got.set, 0x100u | 0x200 | 0x800);
    EXPECT_EQ(got.variant, 4u);
    EXPECT_EQ(got.size, 1200);

    // What a refused call took is saved as it stands.
    Reopen();
    ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK) << LastMessage();
    EXPECT_EQ(got.set, 0x100u | 0x200 | 0x800);
    EXPECT_EQ(got.spacing, 40);
}

// The record of the forced character format at each version: its length in the record, the mask
// as stored, and what comes back after a reopen.
TEST_F(OutputDocument, TheForcedCharacterFormatIsStoredInTheLayoutOfTheFilesVersion) {
    // Each layout is tried at the edges of its version range: 40 bytes up to 0x1001, 44 from
    // 0x1002 to 0x100F, 48 from 0x1010 to 0x2000 and 52 from 0x2001. The version 0xFFFFFFFF goes
    // with the oldest layout, so versions can't be compared as plain unsigned numbers alone.
    struct Case {
        uint32_t version;
        uint32_t bytes;
        uint32_t storedMask; // of the given mask 0xFFF
        // A field the layout has no room for comes back at its default: 1000 for the scale, 0 for
        // the direction and the variant. At 0x1002 the scale of 1500 survives while its bit 0x200
        // is not in the stored mask, so value and bit have to be checked separately.
        int32_t scaleBack;
        uint32_t directionBack, variantBack;
    } cases[] = {
        {0x1001, 40, 0x1FF, 1000, 0, 0}, {0xFFFFFFFF, 40, 0x1FF, 1000, 0, 0},
        {0x1002, 44, 0x1FF, 1500, 0, 0}, {0x100F, 44, 0x1FF, 1500, 0, 0},
        {0x1010, 48, 0x5FF, 1500, 1, 0}, {0x2000, 48, 0x5FF, 1500, 1, 0},
        {0x2001, 52, 0xFFF, 1500, 1, 7}, {L_VANTU_VERSION, 52, 0xFFF, 1500, 1, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        NewStorage(c.version);
        _LS_CHARATTR given = vantu::DefaultCharFormat();
        // All twelve bits are set, so whatever is missing from the stored mask was dropped by the
        // writing and not left out by the caller.
        given.set = 0xFFF;
        given.size = 2400;
        given.scale = 1500;
        given.direction = static_cast<_LE_TEXTDIRECTION>(1);
        given.variant = 7;
        given.spacing = -20;
        ASSERT_EQ(L_ODSetForcedCharFormat(out, given), L_OK) << LastMessage();

        // The record, as the file takes it: after the base part (32 bytes), two lists of two
        // spare entries each (12 bytes each) and the default tab.
        CLObjData record;
        // The version is set before Write, because the length and the mask of what is written
        // depend on it.
        record.SetVersion(c.version);
        Object(OutTable(), out).Write(record);
        // This comes to 60, the offset of the mask. Each list takes 12 bytes because its spare
        // entries are written too, even while the list is empty.
        const uint32_t at = 32 + 12 + 12 + 4;
        const std::vector<uint32_t> words = vtest::Words(record, at);
        EXPECT_EQ(words[0], c.storedMask);
        EXPECT_EQ(words[1], 2400u) << "the size follows the mask";
        // The forced font follows the character format.
        EXPECT_EQ(words[c.bytes / 4], 0u);
        // The paragraph format follows in its newest layout: 140 bytes up to its tab count.
        EXPECT_EQ(record.GetLength(), at + c.bytes + 4 + 140 + 6 * 4) << "newest paragraph layout, no tabs";

        // From here on the values come from the file, so both the writing and the reading of this
        // version's layout are covered.
        Reopen();
        _LS_CHARATTR got{};
        ASSERT_EQ(L_ODGetForcedCharFormat(out, &got), L_OK) << LastMessage();
        EXPECT_EQ(got.set, c.storedMask);
        EXPECT_EQ(got.size, 2400);
        EXPECT_EQ(got.spacing, -20);
        EXPECT_EQ(got.scale, c.scaleBack);
        EXPECT_EQ(static_cast<uint32_t>(got.direction), c.directionBack);
        EXPECT_EQ(got.variant, c.variantBack);
        uint32_t version = 0;
        ASSERT_EQ(L_ODGetVersion(out, &version), L_OK);
        EXPECT_EQ(version, c.version) << "the file keeps its version";
        // Each round makes its own storage, so this one is closed before the next version starts.
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

// ---- forced paragraph format --------------------------------------------------------------------------

std::vector<int32_t> Positions(const _LS_TAB* tabs, int32_t count) {
    // Only the positions are collected, so alignments have to be checked on their own. With a
    // count of 0 the array is not touched and may be null.
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(tabs[i].position);
    return out;
}

TEST_F(OutputDocument, ForcedTabsAreSortedCopiedOutAndReplaced) {
    NewStorage();
    // The positions are out of order and 720 appears twice. The two entries at 720 differ in
    // alignment, 0 and 2, so that the test can tell which of them comes first after sorting.
    const _LS_TAB given[] = {{720, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)},
                             {360, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(0)},
                             {720, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(0)},
                             {1440, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
    ASSERT_EQ(L_ODSetForcedTabs(out, given, 4), L_OK);
    _LS_TAB* tabs = nullptr;
    int32_t count = 0;
    ASSERT_EQ(L_ODGetForcedTabs(out, &tabs, &count), L_OK);
    EXPECT_EQ(Positions(tabs, count), (std::vector<int32_t>{360, 720, 720, 1440}));
    EXPECT_EQ(tabs[1].alignment, 0) << "equal positions keep their given order";
    EXPECT_EQ(tabs[2].alignment, 2);
    // The document hands out an array of its own, not the caller's, whose entries stay in the
    // order they were given.
    EXPECT_NE(tabs, given);

    // Clearing the tab bit keeps the tabs; refusals change nothing.
    ASSERT_EQ(L_ODClearParFormatSetBits(out, 0x400), L_OK);
    EXPECT_EQ(L_ODSetForcedTabs(out, given, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative number of tab");
    // A null array is refused only together with a count above 0. With a count of 0 it is the way
    // to say that there are no tabs, as shown further down.
    EXPECT_EQ(L_ODSetForcedTabs(out, nullptr, 2), L_ERROR_PARAMETER);
    _LS_PARATTR par{};
    ASSERT_EQ(L_ODGetForcedParFormat(out, &par), L_OK);
    // The bit cleared above has not come back: a refused tab call leaves the mask alone, unlike a
    // refused character or paragraph format, whose mask is taken before its fields are checked.
    EXPECT_EQ(par.set, 0u);
    EXPECT_EQ(Positions(par.tabs, par.tabCount), (std::vector<int32_t>{360, 720, 720, 1440}));

    // No tabs: count 0, no array, and the bit set.
    ASSERT_EQ(L_ODSetForcedTabs(out, nullptr, 0), L_OK);
    // Both variables still hold the results of the earlier call, a count of 4 and a real array, so
    // the checks show that the getter overwrites them.
    ASSERT_EQ(L_ODGetForcedTabs(out, &tabs, &count), L_OK);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(tabs, nullptr);
    ASSERT_EQ(L_ODGetForcedParFormat(out, &par), L_OK);
    // An empty tab list is a forced setting of its own, so bit 0x400 is set even though there is
    // nothing to list.
    EXPECT_EQ(par.set, 0x400u);
    EXPECT_EQ(par.tabs, nullptr);
}

TEST_F(OutputDocument, TheForcedParagraphFormatStopsAtARefusedFieldAndRoundTripsInItsNewestLayout) {
    // The character format has a different layout at the oldest versions, but the paragraph format
    // does not. All three versions must give the same results, including the fields at the end of
    // the format.
    for (uint32_t version : {0x1001u, 0xFFFFFFFFu, 0x2005u}) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        NewStorage(version);
        // Given as 2, 3, 1, so that the order 1, 2, 3 read back at the end shows that tabs set
        // through the whole format are sorted as well.
        _LS_TAB tabs[] = {{2, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)},
                          {3, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)},
                          {1, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
        _LS_PARATTR given = vantu::DefaultParaFormat();
        given.set = 0x1 | 0x4 | 0x20 | 0x40 | 0x400 | 0x800;
        given.alignment = static_cast<_LE_ALIGNMENT>(3);
        given.leftIndent = -200; // indents may be negative
        given.spaceAfter = -1;   // refused: stops here
        given.lineSpacing.value1 = 99;
        given.tabs = tabs;
        given.tabCount = 3;
        EXPECT_EQ(L_ODSetForcedParFormat(out, given), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "negative space after");
        _LS_PARATTR got{};
        ASSERT_EQ(L_ODGetForcedParFormat(out, &got), L_OK);
        // The whole mask, 0xC65, is taken although the call failed. The alignment and the left
        // indent precede the refused field and are kept, while the space after stays at its
        // default of 720.
        EXPECT_EQ(got.set, given.set);
        EXPECT_EQ(got.alignment, 3);
        EXPECT_EQ(got.leftIndent, -200);
        EXPECT_EQ(got.spaceAfter, 720);
        // The line spacing and the tabs come after the refused field, so neither the 99 nor the
        // three tabs have arrived.
        EXPECT_EQ(got.lineSpacing.value1, 0);
        EXPECT_EQ(got.tabCount, 0);

        // The refused value is the only thing changed before the second try, so the same structure
        // now goes through up to its tabs.
        given.spaceAfter = 10;
        ASSERT_EQ(L_ODSetForcedParFormat(out, given), L_OK);
        _LS_DROPCAP cap{};
        cap.SizeInLine = 3;
        cap.FontSize = 777;
        ASSERT_EQ(L_ODSetForcedDropCap(out, cap), L_OK);
        Reopen();
        ASSERT_EQ(L_ODGetForcedParFormat(out, &got), L_OK) << LastMessage();
        // Setting the drop cap adds its own bit 0x200 to the mask, which makes 0xC65 into 0xE65.
        EXPECT_EQ(got.set, given.set | 0x200);
        EXPECT_EQ(got.leftIndent, -200);
        EXPECT_EQ(got.spaceAfter, 10);
        EXPECT_EQ(got.lineSpacing.value1, 99);
        EXPECT_EQ(Positions(got.tabs, got.tabCount), (std::vector<int32_t>{1, 2, 3}));
        _LS_DROPCAP back{};
        // Neither 0 nor 1, so the flag checked below must have been written by the getter.
        uint32_t isSet = 9;
        ASSERT_EQ(L_ODGetForcedDropCap(out, &back, &isSet), L_OK);
        EXPECT_EQ(isSet, 1u);
        EXPECT_EQ(back.SizeInLine, 3);
        EXPECT_EQ(back.FontSize, 777) << "the newest layout keeps the whole drop cap";
        ASSERT_EQ(L_ODClearParFormatSetBits(out, 0x200), L_OK);
        // Emptied first, so that the font size of 777 found afterwards can't be left over from the
        // previous call. The null flag pointer is accepted: a caller may ask for the drop cap
        // alone.
        back = {};
        ASSERT_EQ(L_ODGetForcedDropCap(out, &back, nullptr), L_OK);
        EXPECT_EQ(back.FontSize, 777) << "the drop cap is given whether or not its bit is set";
        ASSERT_EQ(L_ODGetForcedDropCap(out, &back, &isSet), L_OK);
        EXPECT_EQ(isSet, 0u);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

// A record written elsewhere with every bit set keeps only the bits of the fields its layout holds.
TEST_F(OutputDocument, BitsOfFieldsTheOldLayoutsDoNotHoldAreDroppedOnLoad) {
    NewStorage();
    // Each newer layout brings one more field and with it one more bit: the scale 0x200 at 0x1002,
    // the direction 0x400 at 0x1010 and the variant 0x800 at 0x2001.
    const struct {
        uint32_t version, mask;
    } cases[] = {{0x1001, 0x1FF}, {0xFFFFFFFF, 0x1FF}, {0x1002, 0x3FF}, {0x1010, 0x7FF}, {0x2001, 0xFFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        CLObjData written;
        written.SetVersion(c.version);
        Object(OutTable(), out).Write(written);
        // The bytes are copied out because the mask is then overwritten in place. Write would not
        // store bits its layout leaves out, so such a record has to be put together by hand.
        std::vector<uint8_t> bytes(written.GetData(), written.GetData() + written.GetLength());
        const uint32_t all = 0xFFF;
        // Offset 60 is the mask: 32 bytes of base part, two lists of 12 bytes and the default tab.
        // It does not depend on the version, as the layouts differ only after it.
        std::memcpy(bytes.data() + 32 + 12 + 12 + 4, &all, 4);
        CLObjData record;
        record.SetVersion(c.version);
        record.SetType(OBJTYP_OUTPUTDOCUMENT);
        record.SetLocalId(VantuIdLocal(out));
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The object is built directly from the record, so what is tested is the masking done
        // while reading, without a file in between.
        CLOOutputDocument loaded(OutTable(), record);
        EXPECT_EQ(loaded.ForcedCharFormat().set, c.mask);
    }
}

// ---- damaged records
// ---------------------------------------------------------------------------------------

TEST_F(OutputDocument, DamagedRecordsAreRefusedCleanly) {
    NewStorage();
    // One tab is set so that the record has a tab count of 1 with an entry behind it, which can be
    // both recognised and cut off.
    const _LS_TAB tabs[] = {{5, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)}};
    ASSERT_EQ(L_ODSetForcedTabs(out, tabs, 1), L_OK);
    CLObjData good;
    good.SetVersion(L_VANTU_VERSION);
    Object(OutTable(), out).Write(good);
    const std::vector<uint32_t> words = vtest::Words(good, 0);
    // The tab count sits 12 bytes before the end of the fixed paragraph part: find it by its value
    // and the one tab after it.
    const uint32_t tabCountAt = good.GetLength() - 6 * 4 - 12 - 4;
    // Makes sure of the offset before it is used for cutting and patching. In a record of 292
    // bytes it is 292 - 24 - 12 - 4 = 252. If the layout grows at its end, this stops the test.
    ASSERT_EQ(vtest::Words(good, tabCountAt)[0], 1u);

    auto load = [&](const std::vector<uint8_t>& bytes) {
        CLObjData record;
        record.SetVersion(L_VANTU_VERSION);
        record.SetType(OBJTYP_OUTPUTDOCUMENT);
        record.SetLocalId(VantuIdLocal(out));
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // Failure hands back the code and message of a failed construction, or L_OK as the code.
        // If the constructor throws, the delete is never reached and the language itself frees the
        // memory.
        return vtest::Failure([&] { delete new CLOOutputDocument(OutTable(), record); });
    };
    std::vector<uint8_t> bytes(good.GetData(), good.GetData() + good.GetLength());
    // The untouched bytes must load, otherwise the refusals below could have a cause other than
    // the damage.
    EXPECT_EQ(load(bytes).first, L_OK);
    // A list cut before its entries is the list's "Data Length"; a cut anywhere else the buffer's own.
    const std::pair<RECERR, std::string> inList{L_FERROR_FILEFORMAT, "Data Length"};
    const std::pair<RECERR, std::string> inFields{L_FERROR_INTERNAL, "Object Data Length"};
    // The cut at 36 falls right after the section count at 32, before its entries. 50 is inside
    // the entries of the second list, 70 inside the character format, and tabCountAt + 4 leaves a
    // count of 1 without its tab. The last cut takes a single byte off the end.
    const struct {
        uint32_t cut;
        std::pair<RECERR, std::string> expected;
    } cuts[] = {{36, inList},
                {50, inFields},
                {70, inFields},
                {tabCountAt + 4, inFields},
                {static_cast<uint32_t>(bytes.size()) - 1, inFields}};
    for (const auto& c : cuts) {
        SCOPED_TRACE(c.cut);
        std::vector<uint8_t> shortened(bytes.begin(), bytes.begin() + c.cut);
        EXPECT_EQ(load(shortened), c.expected);
    }
    // A tab count far beyond what the record holds is refused before anything is allocated.
    std::vector<uint8_t> huge = bytes;
    // At 12 bytes a tab this count would ask for about 24 GiB, and the product does not fit in 32
    // bits. The check therefore has to hold for counts whose size overflows.
    const uint32_t count = 0x7FFFFFFF;
    std::memcpy(huge.data() + tabCountAt, &count, 4);
    EXPECT_EQ(load(huge), inFields);
    // So is a section count far beyond it.
    std::vector<uint8_t> sections = bytes;
    // Offset 32 is the count of the first list. The patch goes into a fresh copy of the good
    // bytes, so the tab count is intact and the refusal comes from the list.
    std::memcpy(sections.data() + 32, &count, 4);
    EXPECT_EQ(load(sections), inList);
    (void)words;
}

// ---- the forced font -------------------------------------------------------------------------------------

TEST_F(OutputDocument, ANewForcedFontReplacesTheOldOneWhichOnlyClearsItWhenItIsInUse) {
    NewStorage();
    const _LS_OBJID first = L_ODNewForcedFontId(out);
    // The second call does not delete the first font. It only points the document to the new one,
    // so the old font lives on as an object that can still be deleted by itself.
    const _LS_OBJID second = L_ODNewForcedFontId(out);
    ASSERT_NE(first, 0u) << LastMessage();
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(VantuIdPage(second), L_PAGE_OUTPUTDOC);
    EXPECT_EQ(L_GetObjType(second), OBJTYP_DFONT);
    _LS_OBJID font = 0;
    ASSERT_EQ(L_ODGetForcedFontId(out, &font), L_OK);
    EXPECT_EQ(font, second);

    // Deleting the font it replaced leaves the forced font alone; deleting the one in use clears it.
    ASSERT_EQ(L_DFDeleteDFont(first), L_OK) << LastMessage();
    ASSERT_EQ(L_ODGetForcedFontId(out, &font), L_OK);
    EXPECT_EQ(font, second);
    ASSERT_EQ(L_DFDeleteDFont(second), L_OK) << LastMessage();
    ASSERT_EQ(L_ODGetForcedFontId(out, &font), L_OK);
    EXPECT_EQ(font, 0u);

    const _LS_OBJID third = L_ODNewForcedFontId(out);
    Reopen();
    ASSERT_EQ(L_ODGetForcedFontId(out, &font), L_OK) << LastMessage();
    // The forced font is stored with the document, so after the reopen it still names the third
    // font. The local part of the id is what identifies it within its file.
    EXPECT_EQ(VantuIdLocal(font), VantuIdLocal(third));
}

// ---- the logical document ------------------------------------------------------------------------------

TEST_F(OutputDocument, EveryOpeningHoldsTheLogicalDocumentOnce) {
    NewStorage();
    Reopen();
    // The locks are compared with the count found here rather than with fixed numbers, since the
    // fixture may hold some itself.
    const int32_t before = DocLocks();
    ASSERT_EQ(L_ODOpenOutputDoc(out), L_OK) << LastMessage();
    EXPECT_EQ(DocLocks(), before + 1);
    ASSERT_EQ(L_ODOpenOutputDoc(out), L_OK);
    EXPECT_EQ(DocLocks(), before + 2);
    ASSERT_EQ(L_ODCloseOutputDoc(out), L_OK);
    ASSERT_EQ(L_ODCloseOutputDoc(out), L_OK);
    EXPECT_EQ(DocLocks(), before);
    // Without an opening the close does nothing.
    const int32_t locks = OutLocks();
    // One close too many is not an error. It must not take a lock away from another holder either,
    // so both counts are compared with their values before the call.
    ASSERT_EQ(L_ODCloseOutputDoc(out), L_OK);
    EXPECT_EQ(OutLocks(), locks);
    EXPECT_EQ(DocLocks(), before);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << "nothing is left open";
}

TEST_F(OutputDocument, AStorageWithoutALogicalDocumentCannotReachItsOutputDocument) {
    // The storage is made by hand instead of through NewStorage, so that no logical document is
    // added to it.
    storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    out = L_SAddNewOutputDocument(storage, dir.wfile("o.qzt").c_str());
    ASSERT_NE(out, 0u) << LastMessage();
    int32_t tab = 0;
    // Making the output document worked, but every use of it goes through the logical document, so
    // even a plain getter fails. An export that returns an id reports the same failure as 0.
    EXPECT_EQ(L_ODGetDefaultTab(out, &tab), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad localId");
    EXPECT_EQ(L_ODAddDParaAttr(out), 0u);
}

TEST_F(OutputDocument, AReadOnlyFileRefusesEveryChange) {
    NewStorage();
    Reopen(1);
    const _LS_TAB tab{1, static_cast<_LE_ALIGNMENT>(0), static_cast<_LE_LEADINGCHAR>(0)};
    _LS_CHARATTR c = vantu::DefaultCharFormat();
    // One bit is set in each format, so the calls below have a real change to make and can't
    // succeed by having nothing to do.
    c.set = 1;
    _LS_PARATTR p = vantu::DefaultParaFormat();
    p.set = 1;
    // The section calls name no section and nothing is parked for pasting, yet they too must
    // answer L_ERROR_READONLY. The check for a read-only file thus comes before the ids are looked
    // at.
    const RECERR results[] = {
        L_ODSetDefaultTab(out, 5),
        L_ODSetIsWordInfo(out, 0),
        L_ODSetIsCrossRef(out, 0),
        L_ODSetIsFieldCode(out, 0),
        L_ODSetIsCharStyle(out, 0),
        L_ODSetIsParaStyle(out, 0),
        L_ODSetDefCodePage(out, static_cast<_LE_CODEPAGE>(850)),
        L_ODSetForcedCharFormat(out, c),
        L_ODClearCharFormatSetBits(out, 1),
        L_ODSetForcedParFormat(out, p),
        L_ODClearParFormatSetBits(out, 1),
        L_ODSetForcedTabs(out, &tab, 1),
        L_ODSetForcedDropCap(out, _LS_DROPCAP{}),
        L_ODChangeSectionOrder(out, 0, 0),
        L_ODInsertThisSection(out, 0),
    };
    for (RECERR rc : results) EXPECT_EQ(rc, L_ERROR_READONLY);
    // Exports that return an id have no room for an error code: they return 0 and leave the reason
    // in the last error.
    EXPECT_EQ(L_ODNewForcedFontId(out), 0u);
    EXPECT_EQ(L_ODAddDParaAttr(out), 0u);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
    int32_t tabValue = 0;
    // Reading still works, and the value is the stored 1440 and not the 5 of the refused call.
    EXPECT_EQ(L_ODGetDefaultTab(out, &tabValue), L_OK);
    EXPECT_EQ(tabValue, 1440);
}

TEST_F(OutputDocument, NothingWorksBeforeInitialisation) {
    // Undoes the initialisation made by the fixture, so the calls below run against a library that
    // has been shut down.
    L_QuitVantu();
    int32_t tab = 0;
    // The id 1 names no object. The answer is still L_ERROR_MUSTINIT, because the initialisation
    // is checked before the id, and in the last call also before the null pointers.
    EXPECT_EQ(L_ODGetDefaultTab(1, &tab), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_ODAddDParaAttr(1), 0u);
    EXPECT_EQ(L_ODNewForcedFontId(1), 0u);
    EXPECT_EQ(L_ODNextCharStyleId(1, nullptr, nullptr), L_ERROR_MUSTINIT);
}

} // namespace
