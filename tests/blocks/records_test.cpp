// Stored forms of the text formats and shared records at every file version: sizes and byte
// positions checked against the layout tables, round trips with the conversions of the older
// layouts, and damaged or truncated records (each a clean error).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VantuError.h"
#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "codec/LObjData.h"

namespace {

using Bytes = std::vector<uint8_t>;
using namespace vantu;

// As an unsigned number this is the largest version, yet the tables below expect it to give the
// same sizes as version 0. A plain "version >= X" test in the codec would therefore pick the wrong
// layout for it.
constexpr uint32_t kOldest = 0xFFFFFFFFu;
// Written straight after a record. Reading it back intact shows that the load consumed exactly the
// bytes the store produced, neither one field short nor one too many.
constexpr uint32_t kMarker = 0xC0FFEE11u;

// Copies through memcpy because a record can place a value at an offset that is not aligned for a
// direct read. There is no bounds check, so the offset plus 4 must lie within the stored length;
// the round trip tests assert the length before they call this.
uint32_t U32At(const CLObjData& buf, uint32_t at) {
    uint32_t v = 0;
    std::memcpy(&v, buf.GetData() + at, 4);
    return v;
}
uint16_t U16At(const CLObjData& buf, uint32_t at) {
    uint16_t v = 0;
    std::memcpy(&v, buf.GetData() + at, 2);
    return v;
}

// Gives the fields values that differ from zero and mostly from each other, so that a dropped or
// swapped field shows up in a comparison. The mask 0xFFF includes the scale bit 0x200, which
// layouts under 52 bytes do not keep. The negative spacing checks that the sign survives.
_LS_CHARATTR FullCharAttr() {
    _LS_CHARATTR a{};
    a.set = 0xFFF;
    a.size = 1200;
    a.style = L_FS_BOLDITALIC;
    a.under = L_UL_DOUBLE;
    a.strike = static_cast<_LE_STRIKETHROUGH>(1);
    a.subSuper = static_cast<_LE_SUPERSCRIPT>(3);
    a.fColor = 0x112233;
    a.bColor = 0x445566;
    a.lang = 17;
    a.spacing = -20;
    a.scale = 800;
    a.direction = static_cast<_LE_TEXTDIRECTION>(2);
    a.variant = 9;
    return a;
}

// A paragraph format with a value in every field and three tabs (owned by the test).
struct FullParAttr {
    // Each tab takes 12 bytes when stored, so these three add 36 bytes after the fixed part of a
    // paragraph record.
    _LS_TAB tabs[3] = {{720, static_cast<_LE_ALIGNMENT>(1), static_cast<_LE_LEADINGCHAR>(0)},
                       {1440, static_cast<_LE_ALIGNMENT>(2), static_cast<_LE_LEADINGCHAR>(1)},
                       {2880, static_cast<_LE_ALIGNMENT>(3), static_cast<_LE_LEADINGCHAR>(2)}};
    // Its tabs pointer refers to the array in this same object. A copy of the struct would still
    // point into the original, so tests use the object in place and keep it alive while attr is in
    // use.
    _LS_PARATTR attr{};
    FullParAttr() {
        attr.set = 0xFFF;
        attr.alignment = static_cast<_LE_ALIGNMENT>(3);
        attr.firstLineIndent = -100;
        attr.leftIndent = 200;
        attr.rightIndent = 300;
        attr.spaceBefore = 40;
        attr.spaceAfter = 50;
        attr.lineSpacing = {static_cast<_LE_LINESPACINGTYPE>(5), 240, 360};
        attr.bullets.character = 0x25CF;
        attr.bullets.type = static_cast<_LE_BULLETSTYPE>(2);
        // This combination of prefix, suffix and separator matches none of the old text kinds, so
        // an older layout has to fall back to kind 4 and loses these texts.
        attr.bullets.prefix[0] = u'(';
        attr.bullets.suffix[0] = u')';
        attr.bullets.separator[0] = u'-';
        attr.bullets.space = static_cast<_LE_BULLETSSPACE>(1);
        attr.bullets.level = 2;
        // Larger than 1 on purpose: old bullets store the number as just 0 or 1, so this 5 comes
        // back as 1 from them and as 5 from the newer layouts.
        attr.bullets.number = 5;
        attr.bullets.origRect = {1, 2, 3, 4};
        attr.bullets.extra = 6;
        attr.pagination = {static_cast<_LE_STARTPAR>(1), 1, 0};
        attr.dropCap = {static_cast<_LE_DROPCAPTYPE>(1), 3, 144, 1, 900};
        attr.tabs = tabs;
        attr.tabCount = 3;
    }
};

// Repeated byte patterns such as 0x0303 and 0x0404 make each 16-bit field recognisable at its
// offset. The negative aux3 checks a signed 16-bit value, and aux1, aux2, aux4 and aux6 are the
// fields that some layouts leave out.
_LS_PFONT FullPFont() {
    _LS_PFONT f{};
    f.smallCaps = 1;
    f.style = 2;
    f.highCount = 0x0303;
    f.highSize = 0x0404;
    f.lowCount = 0x0505;
    f.lowSize = 0x0606;
    f.aux1 = 0x0707;
    f.aux2 = 0x0808;
    f.aux3 = -9;
    f.bColor = 0x0A0A0A0A;
    f.fColor = 0x0B0B0B0B;
    f.slant = 12;
    f.boldness = 13;
    f.underline = 1;
    f.strikethrough = 1;
    f.subSuper = static_cast<_LE_SUPERSCRIPT>(2);
    f.auxFlag = 1;
    f.aux4 = 7;
    f.aux5 = 0x0F0F0F0F;
    f.aux6 = 0x10101010;
    return f;
}

// ---- layouts by version -------------------------------------------------------------------------

struct VersionRow {
    // charBytes and pfontBytes are whole record sizes. parFixed counts the paragraph record up to
    // and including its tab count, so the count sits at parFixed - 4 and the first tab at
    // parFixed. zoneFilterAsIs tells whether the filter is stored unconverted.
    uint32_t version;
    uint32_t charBytes;
    uint32_t parFixed;
    uint32_t pfontBytes;
    bool zoneFilterAsIs;
};

// The rows sit on both sides of every size change, so that a threshold moved by one version fails:
// 0x1000 and 0x1001 for the paragraph FontSize, 0x102F and 0x1030 for aux6, 0x2004 and 0x2005 for
// aux4. A new layout needs a row for its first version and one for the version before it.
const VersionRow kRows[] = {
    {kOldest, 40, 100, 44, false}, {0x0000, 40, 100, 44, false}, {0x1000, 40, 100, 44, false},
    {0x1001, 40, 104, 44, false},  {0x1002, 44, 104, 44, false}, {0x1003, 44, 136, 44, false},
    {0x100F, 44, 136, 44, false},  {0x1010, 48, 140, 44, false}, {0x102F, 48, 140, 44, false},
    {0x1030, 48, 140, 48, true},   {0x2000, 48, 140, 48, true},  {0x2001, 52, 140, 48, true},
    {0x2002, 52, 140, 52, true},   {0x2004, 52, 140, 52, true},  {0x2005, 52, 140, 56, true},
};

// Runs every test of this suite once for each row of kRows.
class AtVersion : public ::testing::TestWithParam<VersionRow> {};

// Stores one character format, checks its size and mask, loads it from the same buffer and
// compares it with a copy of the input that has been reduced to what the layout can hold.
TEST_P(AtVersion, CharAttrRoundTrip) {
    const VersionRow& row = GetParam();
    CLObjData buf;
    buf.SetVersion(row.version);
    const _LS_CHARATTR in = FullCharAttr();
    StoreCharAttr(buf, in);
    buf.WriteU32(kMarker);
    ASSERT_EQ(buf.GetLength(), row.charBytes + 4);
    // Shorter layouts clear the scale bit when storing: 0xFFF without 0x200 is 0xDFF.
    EXPECT_EQ(U32At(buf, 0), row.charBytes == 52 ? 0xFFFu : 0xDFFu);
    // The scale value stays where the layout holds it, even without its bit.
    if (row.charBytes >= 44) {
        EXPECT_EQ(U32At(buf, 40), 800u);
    }

    _LS_CHARATTR out{};
    // Fills the target with junk so that a field the load leaves unwritten fails the memcmp below.
    // Starting from zeros would hide a missing default for direction or variant.
    std::memset(&out, 0x5A, sizeof(out));
    // The load returns true here, with the marker still to be read. Where a test puts nothing
    // after the record, it expects false instead.
    EXPECT_TRUE(LoadCharAttr(buf, out));
    uint32_t marker = 0;
    buf.ReadU32(marker);
    EXPECT_EQ(marker, kMarker);

    // Undoes the input field by field for what each layout lacks. At 0x1002, with 44 bytes, the
    // scale stays 800 but its bit goes, and direction and variant become 0. At 40 bytes the scale
    // is not stored either, and the load supplies 1000.
    _LS_CHARATTR expected = in;
    if (row.charBytes < 52) {
        expected.set &= ~kCharScale;
        expected.variant = 0;
    }
    if (row.charBytes < 48) expected.direction = static_cast<_LE_TEXTDIRECTION>(0);
    if (row.charBytes < 44) expected.scale = 1000;
    EXPECT_EQ(std::memcmp(&out, &expected, sizeof(out)), 0);
}

// Same scheme as the character test, but field by field, since the older layouts convert the
// bullets instead of only cutting fields off the end.
TEST_P(AtVersion, ParAttrRoundTrip) {
    const VersionRow& row = GetParam();
    FullParAttr full;
    CLObjData buf;
    buf.SetVersion(row.version);
    StoreParAttr(buf, full.attr);
    buf.WriteU32(kMarker);
    // For version 0x1001 this is 104 fixed bytes, 36 for the three tabs and 4 for the marker, 144
    // in all.
    ASSERT_EQ(buf.GetLength(), row.parFixed + 36 + 4);
    EXPECT_EQ(U32At(buf, row.parFixed - 4), 3u); // tab count just before the tabs
    // Two tabs of 12 bytes come before the third, so its position is found 24 bytes into the
    // array.
    EXPECT_EQ(U32At(buf, row.parFixed + 24), 2880u);

    _LS_PARATTR out{};
    // Both fields are missing from some layouts. Starting them at 1 shows that the load writes its
    // own substitute rather than leaving what the caller had.
    out.lineSpacing.value2 = 1;
    out.dropCap.FontSize = 1;
    EXPECT_TRUE(LoadParAttr(buf, out));
    uint32_t marker = 0;
    buf.ReadU32(marker);
    EXPECT_EQ(marker, kMarker);
    // These two are ASSERTs because the memcmp after them would read through a null pointer or
    // past a shorter array.
    ASSERT_NE(out.tabs, nullptr);
    ASSERT_EQ(out.tabCount, 3);
    EXPECT_EQ(std::memcmp(out.tabs, full.tabs, sizeof(full.tabs)), 0);
    // The load allocates the array with new[] and hands it to the caller, who has to release it.
    delete[] out.tabs;

    const _LS_PARATTR& in = full.attr;
    EXPECT_EQ(out.set, in.set);
    EXPECT_EQ(out.alignment, in.alignment);
    EXPECT_EQ(out.firstLineIndent, in.firstLineIndent);
    EXPECT_EQ(out.spaceAfter, in.spaceAfter);
    EXPECT_EQ(out.lineSpacing.value1, 240);
    // value2 does not follow the order of versions: the 100 and 104 byte layouts store it, the 136
    // byte layout leaves it out and loads 0, and the 140 byte layout stores it again.
    EXPECT_EQ(out.lineSpacing.value2, row.parFixed == 136 ? 0 : 360);
    EXPECT_EQ(out.pagination.start, in.pagination.start);
    EXPECT_EQ(out.pagination.flag1, 1u);
    EXPECT_EQ(out.dropCap.CharNumber, 1);
    // Only the 100 byte layout has no FontSize. The load then fills in 100, which is not the 1000
    // that DefaultParaFormat gives.
    EXPECT_EQ(out.dropCap.FontSize, row.parFixed == 100 ? 100 : 900);

    const _LS_BULLETS& b = out.bullets;
    // From 136 bytes on, the bullets are stored whole in 64 bytes. The smaller layouts hold them
    // as seven 32-bit words, which the other branch checks.
    if (row.parFixed >= 136) {
        EXPECT_EQ(std::memcmp(&b.character, &in.bullets.character, 2), 0);
        EXPECT_EQ(b.type, in.bullets.type);
        EXPECT_EQ(std::u16string(b.prefix), u"(");
        EXPECT_EQ(std::u16string(b.separator), u"-");
        EXPECT_EQ(b.number, 5);
        EXPECT_EQ(b.origRect.bottom, 4);
        EXPECT_EQ(b.extra, 6);
    } else {
        // The old bullets keep type, space and level; the texts come from the stored text kind.
        EXPECT_EQ(b.character, 0x2022);
        EXPECT_EQ(b.type, in.bullets.type);
        EXPECT_EQ(b.space, in.bullets.space);
        EXPECT_EQ(b.level, 2);
        // The stored word only says that the number was above 0, so 5 returns as 1.
        EXPECT_EQ(b.number, 1);
        EXPECT_EQ(std::u16string(b.prefix), u"");
        EXPECT_EQ(std::u16string(b.suffix), u".");
        EXPECT_EQ(std::u16string(b.separator), u".");
        EXPECT_EQ(b.origRect.right, 0);
        EXPECT_EQ(b.extra, 0);
    }
}

// The fields that differ between layouts lie in the middle of the record as well as at its end, so
// a load that picks the wrong layout shifts the later fields too.
TEST_P(AtVersion, PFontRoundTrip) {
    const VersionRow& row = GetParam();
    const _LS_PFONT in = FullPFont();
    CLObjData buf;
    buf.SetVersion(row.version);
    StorePFont(buf, in);
    buf.WriteU32(kMarker);
    ASSERT_EQ(buf.GetLength(), row.pfontBytes + 4);

    _LS_PFONT out = _LS_PFONT{};
    // Presets the fields that a layout may omit, so that the expected substitutes below must come
    // from the load itself.
    out.aux1 = out.aux2 = 0x7777;
    out.aux4 = out.aux6 = 0x77777777;
    EXPECT_TRUE(LoadPFont(buf, out));
    uint32_t marker = 0;
    buf.ReadU32(marker);
    EXPECT_EQ(marker, kMarker);

    _LS_PFONT expected = in;
    // Sizes build on each other: 48 bytes add aux6, 52 add aux1 and aux2, 56 add aux4. At 0x2001,
    // with 48 bytes, aux1, aux2 and aux4 load as 0 while aux6 is kept. A missing aux6 loads as all
    // ones, not as 0.
    if (row.pfontBytes < 56) expected.aux4 = 0;
    if (row.pfontBytes < 52) expected.aux1 = expected.aux2 = 0;
    if (row.pfontBytes < 48) expected.aux6 = 0xFFFFFFFFu;
    EXPECT_EQ(out.smallCaps, expected.smallCaps);
    EXPECT_EQ(out.style, expected.style);
    EXPECT_EQ(out.highCount, expected.highCount);
    EXPECT_EQ(out.highSize, expected.highSize);
    EXPECT_EQ(out.lowCount, expected.lowCount);
    EXPECT_EQ(out.lowSize, expected.lowSize);
    EXPECT_EQ(out.aux1, expected.aux1);
    EXPECT_EQ(out.aux2, expected.aux2);
    EXPECT_EQ(out.aux3, expected.aux3);
    EXPECT_EQ(out.bColor, expected.bColor);
    EXPECT_EQ(out.fColor, expected.fColor);
    EXPECT_EQ(out.slant, expected.slant);
    EXPECT_EQ(out.boldness, expected.boldness);
    EXPECT_EQ(out.underline, expected.underline);
    EXPECT_EQ(out.strikethrough, expected.strikethrough);
    EXPECT_EQ(out.subSuper, expected.subSuper);
    EXPECT_EQ(out.auxFlag, expected.auxFlag);
    EXPECT_EQ(out.aux4, expected.aux4);
    EXPECT_EQ(out.aux5, expected.aux5);
    EXPECT_EQ(out.aux6, expected.aux6);
}

// Writes several records into one buffer and reads them back in the same order. Nothing in the
// buffer marks where one record starts, so a wrong size in any of them displaces the ones that
// follow.
TEST_P(AtVersion, VersionFreeRecordsRoundTrip) {
    const VersionRow& row = GetParam();
    CLObjData buf;
    buf.SetVersion(row.version);
    _LS_BORDER border{{L_LS_SIMPLE, 1, 2}, {L_LS_DOUBLE, 3, 4}, {L_LS_DASH, 5, 6}, {L_LS_DOTTED, 7, 8}};
    StoreBorder(buf, border);
    // The name is passed apart from the attributes, whose first member stays null; the load
    // returns it in a string of its own.
    _LS_FONTATTR font{nullptr, static_cast<_LE_FONTFAMILY>(3), static_cast<_LE_FONTPITCH>(2)};
    StoreFontAttr(buf, u"Garamond", font);
    _LS_OLINENUMBERINGATTR oln = DefaultOLineNumberingAttr();
    oln.charAttr = FullCharAttr();
    oln.objectId = VantuMakeId(1, 4, 9);
    buf.WriteOLineNumberingAttr(oln);
    StoreZoneFilter(buf, 33);
    // One layout whatever the version: border 48, name 4 + 16, family and pitch 8, 68, filter 4.
    ASSERT_EQ(buf.GetLength(), 48u + 20 + 8 + 68 + 4);
    EXPECT_EQ(U32At(buf, 48 + 20 + 8 + 8), 0xFFFu); // the embedded format keeps its full mask
    // Only the filter's value depends on the version here, not its size: before 0x1030 the value
    // 33 is written as the old code 0 and turned back into 33 by the load.
    EXPECT_EQ(U32At(buf, 48 + 20 + 8 + 68), row.zoneFilterAsIs ? 33u : 0u);

    _LS_BORDER borderBack{};
    LoadBorder(buf, borderBack);
    EXPECT_EQ(std::memcmp(&borderBack, &border, sizeof(border)), 0);
    std::u16string name;
    _LS_FONTATTR fontBack{};
    LoadFontAttr(buf, name, fontBack);
    EXPECT_EQ(name, u"Garamond");
    EXPECT_EQ(fontBack.family, font.family);
    EXPECT_EQ(fontBack.pitch, font.pitch);
    _LS_OLINENUMBERINGATTR olnBack{};
    buf.ReadOLineNumberingAttr(olnBack);
    EXPECT_EQ(std::memcmp(&olnBack, &oln, sizeof(oln)), 0);
    // Starts at a value other than 33, because a load that finds no matching old code leaves the
    // variable as it was.
    uint32_t filter = 5;
    // False, because the filter is the last thing in the buffer.
    EXPECT_FALSE(LoadZoneFilter(buf, filter));
    EXPECT_EQ(filter, 33u);
}

INSTANTIATE_TEST_SUITE_P(Records, AtVersion, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<VersionRow>& info) {
                             // Test names must be unique and made of letters, digits and
                             // underscores, hence hex without a 0x prefix. The longest, vFFFFFFFF,
                             // needs 10 bytes with its terminator.
                             char name[16];
                             std::snprintf(name, sizeof name, "v%X", info.param.version);
                             return std::string(name);
                         });

// ---- byte positions -----------------------------------------------------------------------------

TEST(RecordBytes, ParAttrCurrentLayout) {
    FullParAttr full;
    // No version is set, so the store uses the layout with 140 fixed bytes.
    CLObjData buf;
    StoreParAttr(buf, full.attr);
    EXPECT_EQ(U32At(buf, 0), 0xFFFu);
    EXPECT_EQ(U32At(buf, 4), 3u);
    // A negative indent is stored in two's complement, so the unsigned read must give 0xFFFFFF9C.
    EXPECT_EQ(U32At(buf, 8), static_cast<uint32_t>(-100));
    EXPECT_EQ(U32At(buf, 24), 50u);
    EXPECT_EQ(U32At(buf, 28), 5u);     // line spacing type
    EXPECT_EQ(U32At(buf, 36), 360u);   // value2
    EXPECT_EQ(U16At(buf, 40), 0x25CF); // bullet character
    EXPECT_EQ(U16At(buf, 42), 0);      // padding written as zero
    EXPECT_EQ(U32At(buf, 44), 2u);     // bullet type
    EXPECT_EQ(U16At(buf, 48), u'(');   // prefix
    EXPECT_EQ(U16At(buf, 56), u')');   // suffix
    EXPECT_EQ(U16At(buf, 64), u'-');   // separator
    EXPECT_EQ(U32At(buf, 72), 1u);     // space
    EXPECT_EQ(U32At(buf, 76), 2u);     // level
    EXPECT_EQ(U32At(buf, 80), 5u);     // number
    EXPECT_EQ(U32At(buf, 84), 1u);     // origRect.left
    EXPECT_EQ(U32At(buf, 100), 6u);    // extra
    EXPECT_EQ(U32At(buf, 104), 1u);    // pagination start
    EXPECT_EQ(U32At(buf, 116), 1u);    // drop cap type
    EXPECT_EQ(U32At(buf, 132), 900u);  // FontSize
    EXPECT_EQ(U32At(buf, 136), 3u);    // tab count
    EXPECT_EQ(U32At(buf, 140), 720u);
}

TEST(RecordBytes, ParAttrOlderLayouts) {
    FullParAttr full;
    CLObjData v136;
    v136.SetVersion(0x1005);
    StoreParAttr(v136, full.attr);
    // Without value2 the bullets begin at 36 instead of 40, and everything after them, up to the
    // tab count at 132, lies 4 bytes earlier than in the current layout.
    EXPECT_EQ(U32At(v136, 32), 240u); // value1, then straight on to the bullets
    EXPECT_EQ(U16At(v136, 36), 0x25CF);
    EXPECT_EQ(U32At(v136, 132), 3u);

    // Old bullets: word1 0, word2 2, type, text kind 4, space, level, number as 0 or 1.
    const uint32_t oldBullets[7] = {0, 2, 2, 4, 1, 2, 1};
    // The two versions agree up to CharNumber at 92. 0x1001 then has FontSize at 96 and the tab
    // count at 100, while 0x1000 puts the count directly at 96.
    for (uint32_t version : {0x1001u, 0x1000u}) {
        CLObjData buf;
        buf.SetVersion(version);
        StoreParAttr(buf, full.attr);
        // Seven words from 40 take 28 bytes, so pagination follows at 68.
        for (int i = 0; i < 7; ++i) EXPECT_EQ(U32At(buf, 40 + 4 * i), oldBullets[i]) << i;
        EXPECT_EQ(U32At(buf, 68), 1u); // pagination
        EXPECT_EQ(U32At(buf, 80), 1u); // drop cap type
        if (version == 0x1001) {
            EXPECT_EQ(U32At(buf, 96), 900u);
            EXPECT_EQ(U32At(buf, 100), 3u);
        } else {
            EXPECT_EQ(U32At(buf, 92), 1u); // CharNumber, then no FontSize
            EXPECT_EQ(U32At(buf, 96), 3u);
        }
    }
    // A number of 0 or less is stored as 0.
    full.attr.bullets.number = 0;
    CLObjData zero;
    zero.SetVersion(0x1001);
    StoreParAttr(zero, full.attr);
    // The number is the seventh word of the old bullets: 40 + 6 * 4 = 64.
    EXPECT_EQ(U32At(zero, 64), 0u);
}

TEST(RecordBytes, OldBulletTextKinds) {
    // Expected texts for each stored kind. Kind 9 stands for any value outside 0 to 4 and must
    // load as empty texts rather than fail.
    struct Case {
        uint32_t kind;
        const char16_t* prefix;
        const char16_t* suffix;
        const char16_t* separator;
    } cases[] = {
        {0, u"", u"", u""},  {1, u"", u")", u""},  {2, u"(", u")", u""},
        {3, u"", u".", u""}, {4, u"", u".", u"."}, {9, u"", u"", u""},
    };
    FullParAttr full;
    for (const Case& c : cases) {
        CLObjData buf;
        buf.SetVersion(0x1002);
        // A store writes only the kind that fits the texts, so the test stores a valid record
        // first and then patches the bytes to reach every kind, the unknown one included.
        StoreParAttr(buf, full.attr);
        Bytes bytes(buf.GetData(), buf.GetData() + buf.GetLength());
        // The kind is the fourth word of the old bullets, at 40 + 3 * 4 = 52, and the number is
        // the seventh, at 64.
        std::memcpy(bytes.data() + 52, &c.kind, 4);
        uint32_t number = 0; // a stored number of 0 loads as 0
        std::memcpy(bytes.data() + 64, &number, 4);
        buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        _LS_PARATTR out{};
        LoadParAttr(buf, out);
        delete[] out.tabs;
        EXPECT_EQ(std::u16string(out.bullets.prefix), c.prefix) << c.kind;
        EXPECT_EQ(std::u16string(out.bullets.suffix), c.suffix) << c.kind;
        EXPECT_EQ(std::u16string(out.bullets.separator), c.separator) << c.kind;
        EXPECT_EQ(out.bullets.number, 0);
    }
}

// Old bullets are saved with the text kind whose texts they hold, so that an old format read and
// saved again keeps its bullet texts; texts that no kind has are saved as kind 4.
TEST(RecordBytes, OldBulletsAreSavedWithTheKindOfTheirTexts) {
    // The last three cases match no kind in all three texts at once, so they expect kind 4. A
    // suffix of two brackets, for instance, must not be taken for kind 1.
    struct Case {
        const char16_t* prefix;
        const char16_t* suffix;
        const char16_t* separator;
        uint32_t kind;
    } cases[] = {
        {u"", u"", u"", 0},   {u"", u")", u"", 1},   {u"(", u")", u"", 2},  {u"", u".", u"", 3},
        {u"", u".", u".", 4}, {u"(", u")", u"-", 4}, {u"", u"))", u"", 4}, {u"[", u"]", u"", 4},
    };
    for (uint32_t version : {0x1002u, 0x1001u, 0x1000u, kOldest}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(version) + " kind " + std::to_string(c.kind));
            FullParAttr full;
            _LS_BULLETS& b = full.attr.bullets;
            // FullParAttr has already put a character into each text, and copy() writes no
            // terminator, so the arrays are cleared first. Otherwise an empty prefix would still
            // read as an opening bracket.
            std::memset(b.prefix, 0, sizeof b.prefix);
            std::memset(b.suffix, 0, sizeof b.suffix);
            std::memset(b.separator, 0, sizeof b.separator);
            // The limit of 3 keeps the last of the four units zero, which the string conversions
            // further down rely on to find the end.
            std::u16string(c.prefix).copy(b.prefix, 3);
            std::u16string(c.suffix).copy(b.suffix, 3);
            std::u16string(c.separator).copy(b.separator, 3);
            CLObjData buf;
            buf.SetVersion(version);
            StoreParAttr(buf, full.attr);
            EXPECT_EQ(U32At(buf, 52), c.kind);
            const Bytes bytes(buf.GetData(), buf.GetData() + buf.GetLength());
            buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
            _LS_PARATTR out{};
            LoadParAttr(buf, out);
            delete[] out.tabs;
            // Texts without a kind come back as those of kind 4, so comparing them with the input
            // would fail. The one kind 4 case with a dot as separator does survive and is
            // compared.
            if (c.kind == 4 && std::u16string(c.separator) != u".") continue; // no old form
            EXPECT_EQ(std::u16string(out.bullets.prefix), c.prefix);
            EXPECT_EQ(std::u16string(out.bullets.suffix), c.suffix);
            EXPECT_EQ(std::u16string(out.bullets.separator), c.separator);
        }
    }
}

TEST(RecordBytes, PFontPositions) {
    const _LS_PFONT f = FullPFont();
    // Offsets for the four sizes of the record: 44, 48, 52 and 56 bytes. Fields before offset 10
    // do not move, so the table lists only some of those that do.
    struct Layout {
        uint32_t version;
        uint32_t bColorAt, slantAt, underlineAt, aux5At;
        int aux6At; // -1: not stored
    } layouts[] = {
        {0x1020, 12, 20, 24, 40, -1},
        {0x1030, 12, 20, 24, 40, 44},
        {0x2003, 16, 24, 28, 44, 48},
        {0x2005, 16, 24, 28, 48, 52},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.version);
        CLObjData buf;
        buf.SetVersion(l.version);
        StorePFont(buf, f);
        EXPECT_EQ(buf.GetData()[0], 1);
        EXPECT_EQ(buf.GetData()[1], 2);
        EXPECT_EQ(U16At(buf, 2), 0x0303);
        EXPECT_EQ(U16At(buf, 8), 0x0606);
        // From 0x2002 on, aux1 and aux2 are inserted before aux3. That moves aux3 from 10 to 14
        // and everything after it by 4, for example bColor from 12 to 16.
        bool hasAux12 = l.version >= 0x2002;
        EXPECT_EQ(U16At(buf, 10), hasAux12 ? 0x0707 : static_cast<uint16_t>(-9));
        if (hasAux12) {
            EXPECT_EQ(U16At(buf, 14), static_cast<uint16_t>(-9));
        }
        EXPECT_EQ(U32At(buf, l.bColorAt), 0x0A0A0A0Au);
        EXPECT_EQ(buf.GetData()[l.slantAt], 12);
        EXPECT_EQ(buf.GetData()[l.slantAt + 1], 13);
        EXPECT_EQ(U16At(buf, l.slantAt + 2), 0); // padding after boldness
        EXPECT_EQ(U32At(buf, l.underlineAt), 1u);
        EXPECT_EQ(U32At(buf, l.aux5At), 0x0F0F0F0Fu);
        if (l.aux6At >= 0) {
            EXPECT_EQ(U32At(buf, static_cast<uint32_t>(l.aux6At)), 0x10101010u);
        }
        // aux4 goes in front of aux5, which therefore moves from 44 to 48, with aux6 behind it at
        // 52.
        if (l.version >= 0x2005) {
            EXPECT_EQ(U32At(buf, 44), 7u);
        }
    }
}

TEST(RecordBytes, CharAttrScaleBitDropsInOlderLayouts) {
    _LS_CHARATTR a = DefaultCharFormat();
    // 0x2FF is the scale bit 0x200 plus the low eight bits. Storing at 0x1010 removes just that
    // bit and leaves 0x0FF.
    a.set = 0x2FF;
    a.scale = 750;
    CLObjData buf;
    buf.SetVersion(0x1010);
    StoreCharAttr(buf, a);
    ASSERT_EQ(buf.GetLength(), 48u);
    EXPECT_EQ(U32At(buf, 0), 0x0FFu);
    EXPECT_EQ(U32At(buf, 40), 750u);
    _LS_CHARATTR back{};
    LoadCharAttr(buf, back);
    // The bit is not restored by the load, although the scale value itself returns unchanged.
    EXPECT_EQ(back.set, 0x0FFu);
    EXPECT_EQ(back.scale, 750);
}

TEST(RecordBytes, ZoneFilterOldForms) {
    // Before 0x1030 the filters 33 and 0 are written as the codes 0 and 1, and the load reverses
    // that. From 0x1030 on the number is stored as it is, so 1 then means filter 1 and not the old
    // code for 0.
    struct Case {
        uint32_t version;
        uint32_t filter;
        uint32_t stored;
        uint32_t loaded;
    } cases[] = {
        {0x1020, 33, 0, 33},  {0x1020, 0, 1, 0}, {kOldest, 33, 0, 33},
        {0x1030, 33, 33, 33}, {0x1030, 1, 1, 1}, {0x102F, 7, 7, 5}, // no old form: the zone keeps its value
    };
    for (const Case& c : cases) {
        CLObjData buf;
        buf.SetVersion(c.version);
        StoreZoneFilter(buf, c.filter);
        EXPECT_EQ(U32At(buf, 0), c.stored);
        // This 5 is what the 0x102F case expects back, since its stored 7 is no old code and the
        // load must not touch the variable.
        uint32_t filter = 5;
        LoadZoneFilter(buf, filter);
        EXPECT_EQ(filter, c.loaded);
    }
    uint32_t filter = 9;
    // Old code 2 also means filter 0, but no case above leads the store to write it, so the
    // conversion is called directly.
    ConvertOldFilter(2, filter);
    EXPECT_EQ(filter, 0u);
}

// ---- damaged and truncated records --------------------------------------------------------------

// Every record cut short anywhere, at every version, fails with a clean error and hands out nothing.
TEST(DamagedRecords, EveryTruncationFailsCleanly) {
    // Pairs a store with the load that must reject its shortened bytes. Both work on a buffer
    // whose version is already set.
    struct Kind {
        const char* name;
        std::function<void(CLObjData&)> store;
        std::function<void(CLObjData&)> load;
    };
    // The paragraph store captures this by reference, so it has to be declared before the table
    // and outlive it.
    FullParAttr full;
    const Kind kinds[] = {
        {"char attr", [](CLObjData& b) { StoreCharAttr(b, FullCharAttr()); },
         [](CLObjData& b) {
             _LS_CHARATTR a{};
             LoadCharAttr(b, a);
         }},
        {"par attr", [&](CLObjData& b) { StoreParAttr(b, full.attr); },
         [](CLObjData& b) {
             _LS_PARATTR a{};
             LoadParAttr(b, a);
             // Reached only if the load did not throw; the array is released so that a failing
             // test does not leak as well.
             delete[] a.tabs;
             ADD_FAILURE() << "read a truncated paragraph format";
         }},
        {"pfont", [](CLObjData& b) { StorePFont(b, FullPFont()); },
         [](CLObjData& b) {
             _LS_PFONT f{};
             LoadPFont(b, f);
         }},
        {"font attr", [](CLObjData& b) { StoreFontAttr(b, u"Courier", _LS_FONTATTR{}); },
         [](CLObjData& b) {
             std::u16string name;
             _LS_FONTATTR f{};
             LoadFontAttr(b, name, f);
         }},
        {"shape",
         [](CLObjData& b) {
             // The rectangles live on the stack of this lambda, so the shape may be used only
             // during the WriteShape call.
             tagRECT r[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
             b.WriteShape(_LS_SHAPE{{0, 0, 9, 9}, 2, r});
         },
         [](CLObjData& b) {
             _LS_SHAPE s{};
             b.ReadShape(s);
             delete[] s.rects;
             ADD_FAILURE() << "read a truncated shape";
         }},
    };
    for (const VersionRow& row : kRows) {
        for (const Kind& k : kinds) {
            CLObjData whole;
            whole.SetVersion(row.version);
            k.store(whole);
            Bytes bytes(whole.GetData(), whole.GetData() + whole.GetLength());
            // Tries every length from 0 to one byte short of the whole record. The full length is
            // left out because that record is valid.
            for (size_t cut = 0; cut < bytes.size(); ++cut) {
                CLObjData buf;
                // Must be the version the bytes were stored with. Under another one the load would
                // expect a different size, and a cut record might count as complete.
                buf.SetVersion(row.version);
                buf.SetData(bytes.data(), static_cast<uint32_t>(cut));
                try {
                    k.load(buf);
                    ADD_FAILURE() << k.name << " at " << std::hex << row.version << " cut at " << std::dec
                                  << cut;
                } catch (CLError* e) {
                    RECERR code = e->GetErrorId();
                    // Either code is accepted, since the error depends on which field the cut
                    // falls in.
                    EXPECT_TRUE(code == L_FERROR_INTERNAL || code == L_FERROR_FILEFORMAT) << k.name;
                    EXPECT_LE(buf.GetReadPos(), buf.GetLength());
                    // Errors are thrown as pointers and released through Erase, so this has to be
                    // the last use of e.
                    e->Erase();
                }
            }
        }
    }
}

TEST(DamagedRecords, TabCounts) {
    FullParAttr full;
    CLObjData whole;
    StoreParAttr(whole, full.attr);
    // The part of the current layout in front of the tab count. Each case appends its own count at
    // 136 and its tab bytes from 140.
    Bytes fixed(whole.GetData(), whole.GetData() + 136);
    // The overflow case is chosen so that 0x15555556 * 12 = 0x100000008, which wraps to 8 in 32
    // bits. That would seem to fit into the 12 bytes present, so the length check must not rely on
    // a 32-bit product. The last case needs 36 bytes and has 35.
    struct Case {
        const char* what;
        uint32_t count;
        uint32_t tabBytes;
    } cases[] = {
        {"more tabs than bytes", 4, 36},
        {"negative count", 0xFFFFFFFFu, 36},
        {"count whose bytes overflow 32 bits", 0x15555556u, 12},
        {"last tab cut short", 3, 35},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = fixed;
        bytes.resize(140 + c.tabBytes, 0x11);
        std::memcpy(bytes.data() + 136, &c.count, 4);
        CLObjData buf;
        buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        _LS_PARATTR out{};
        try {
            LoadParAttr(buf, out);
            ADD_FAILURE() << "no error";
        } catch (CLError* e) {
            EXPECT_EQ(e->GetErrorId(), L_FERROR_INTERNAL);
            EXPECT_STREQ(e->GetErrorString(), "Object Data Length");
            e->Erase();
        }
        // After a throw the caller must not be left with a pointer, as it could not tell whether
        // there is an array to release.
        EXPECT_EQ(out.tabs, nullptr);
    }
    // A count of 0 loads with no tab array.
    Bytes none = fixed;
    none.resize(140, 0);
    CLObjData buf;
    buf.SetData(none.data(), 140);
    _LS_PARATTR out{};
    // A preset pointer shows that the load resets it to null. It refers to a member array and not
    // to memory from new[], so the load must overwrite it without deleting it.
    out.tabs = full.tabs;
    // False with no tabs, as the record ends exactly at the end of the data.
    EXPECT_FALSE(LoadParAttr(buf, out));
    EXPECT_EQ(out.tabs, nullptr);
    EXPECT_EQ(out.tabCount, 0);
}

// ---- defaults -----------------------------------------------------------------------------------

TEST(DefaultRecords, Values) {
    _LS_CHARATTR c = DefaultCharFormat();
    EXPECT_EQ(c.set, 0u);
    EXPECT_EQ(c.size, 1000);
    EXPECT_EQ(c.subSuper, L_SU_NONE);
    EXPECT_EQ(c.fColor, 0x80000000u);
    EXPECT_EQ(c.bColor, 0xFF000002u);
    EXPECT_EQ(c.lang, LANG_NO);
    EXPECT_EQ(c.scale, 1000);
    EXPECT_EQ(c.direction, L_TD_DEFAULT);

    _LS_PARATTR p = DefaultParaFormat();
    EXPECT_EQ(p.set, 0u);
    EXPECT_EQ(p.alignment, L_ALIGN_LEFT);
    // The five indents and spacings share one default, so they are checked in a loop.
    for (int32_t v : {p.firstLineIndent, p.leftIndent, p.rightIndent, p.spaceBefore, p.spaceAfter})
        EXPECT_EQ(v, 720);
    EXPECT_EQ(p.bullets.character, 0x2022);
    EXPECT_EQ(p.bullets.prefix[0], 0);
    EXPECT_EQ(p.pagination.start, L_SP_CONTINUE);
    EXPECT_EQ(p.dropCap.SizeInLine, 2);
    EXPECT_EQ(p.dropCap.Distance, 144);
    EXPECT_EQ(p.dropCap.FontSize, 1000);
    EXPECT_EQ(p.tabs, nullptr);
    EXPECT_EQ(p.tabCount, 0);

    _LS_LINEATTR line = DefaultLineAttr();
    EXPECT_EQ(line.style, L_LS_NOSET);
    EXPECT_EQ(line.width, 20);
    EXPECT_EQ(line.color, 0x80000000u);
    EXPECT_EQ(DefaultPageSize().width, 12240);
    EXPECT_EQ(DefaultPageSize().height, 15840);
    EXPECT_EQ(DefaultLetter().code, 32);
    EXPECT_EQ(DefaultLetter().rect.right, 0);
    EXPECT_EQ(DefaultLineNumberingAttr().value1, -1);
    _LS_OLINENUMBERINGATTR oln = DefaultOLineNumberingAttr();
    // Compares all bytes with a value-initialised record, which also covers the embedded character
    // format: it is all zero here and does not take the values of DefaultCharFormat, such as size
    // 1000.
    const _LS_OLINENUMBERINGATTR zero{};
    EXPECT_EQ(std::memcmp(&oln, &zero, sizeof(oln)), 0);
}

} // namespace
