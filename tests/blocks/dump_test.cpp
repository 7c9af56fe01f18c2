// The text dumps: the exact text of every dump, and what stays of it when the buffer runs short.
// Every dump is run on buffers of every size around its length, each followed by a guard region
// that must come back untouched, with the text always terminated inside the buffer and always a
// prefix of the full dump.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/LBoxList.h"
#include "blocks/LTextlikeList.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"

namespace {

using DumpFn = std::function<void(char*, size_t*)>;

// Pairs one dump call with the full text it must produce. Cases() fills these for the shared
// tests, and the list tests build their own arrays of them for ExpectListDumps.
struct DumpCase {
    const char* name;
    DumpFn dump;
    std::string text;
    // True when the dump has only reserve-rule pieces (nothing goes into 80 bytes or fewer).
    bool reserveOnly = true;
};

constexpr size_t kGuard = 64;
// Not zero on purpose: the usable part of the buffer is filled with it too, so a dump that forgets
// its terminator is not saved by a stray 0.
constexpr char kGuardByte = '\x5A';

// What one run left behind, copied out of the buffer so that it stays valid after the buffer is
// gone.
struct Outcome {
    std::string text;
    size_t remaining;
    bool guardIntact;
    bool terminated;
};

// Runs a dump on a buffer of `size` bytes that already holds `before`, with the count the
// protocol asks for: the size minus the length of the text in it.
Outcome RunDump(const DumpFn& dump, size_t size, const std::string& before = "") {
    std::vector<char> buffer(size + kGuard, kGuardByte);
    // The terminator is copied too, hence the strict comparison: a size of 0 leaves no room even
    // for an empty text, and then nothing is written.
    if (size > before.size()) std::memcpy(buffer.data(), before.c_str(), before.size() + 1);
    // The terminator is not taken off the count: an empty buffer of 1000 bytes starts at 1000, and
    // one that holds "ab" starts at 998.
    size_t remaining = size > before.size() ? size - before.size() : 0;
    dump(buffer.data(), &remaining);
    Outcome out;
    out.remaining = remaining;
    out.guardIntact = true;
    // The scan starts at the first byte past the size the dump was told about, so an overrun by a
    // single byte clears the flag.
    for (size_t i = size; i < buffer.size(); ++i) out.guardIntact &= buffer[i] == kGuardByte;
    // A buffer of size 0 has no place for a terminator, so it passes. Otherwise the 0 must lie
    // inside the first `size` bytes, not in the guard.
    out.terminated = size == 0 || std::memchr(buffer.data(), 0, size) != nullptr;
    // The text is read only when a terminator was found inside the buffer; building a string from
    // unterminated bytes would run on through the guard and past the vector.
    out.text = size == 0 || !out.terminated ? std::string() : std::string(buffer.data());
    return out;
}

tagRECT R(int32_t l, int32_t t, int32_t r, int32_t b) { return tagRECT{l, t, r, b}; }

// The fields get values that differ from each other, so a dump that swaps two of them gives a
// different text. The text for 'A' shows the print order: code, aux8b 8, aux32a 9, the rectangle,
// baseline 38, aux8a 7, makeUp 0x1f, aux32b.
_LS_LETTER Letter(uint16_t code) {
    _LS_LETTER l{};
    l.rect = R(10, 20, 30, 40);
    l.code = code;
    l.aux8a = 7;
    l.aux8b = 8;
    l.aux32a = 9;
    l.makeUp = 0x1f;
    l.baseline = 38;
    // L_AddLetterStr and L_AddLetterStrIdx both print this field as a signed number, so all bits
    // set comes out as -1.
    l.aux32b = 0xFFFFFFFFu;
    return l;
}

// Each value takes the most characters its printed form can need: INT32_MIN, for example, is 11
// characters with its sign. The resulting text is longer than the 80 bytes held in reserve, which
// is what the cutting tests need.
_LS_LETTER WidestLetter() {
    _LS_LETTER l{};
    l.rect = R(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN);
    l.code = 0xFFFF;
    l.aux8a = 255;
    l.aux8b = 255;
    l.aux32a = 0x80000000u;
    l.makeUp = 0xFFFFFFFFu;
    l.baseline = INT16_MIN;
    l.aux32b = 0x80000000u;
    return l;
}

// Makes the first piece of the font dump 82 characters long, more than the 80-byte reserve, so
// that a count just over 80 accepts the piece and must then cut it. The flags stay 0 and print as
// FALSE.
_LS_PFONT WidestPFont() {
    _LS_PFONT f{};
    f.smallCaps = f.style = f.slant = f.boldness = 255;
    f.highCount = f.highSize = f.lowCount = f.lowSize = 65535;
    f.aux3 = INT16_MIN;
    f.bColor = f.fColor = 0xFFFFFFFFu;
    f.subSuper = L_SU_DROPCAP;
    return f;
}

// The value initialization zeroes the units after the first in prefix, suffix and separator, so
// each of them is a terminated text of one character.
_LS_BULLETS NumberBullets() {
    _LS_BULLETS b{};
    b.character = 0x2022;
    b.type = L_BULT_NUMBER;
    b.prefix[0] = u'(';
    b.suffix[0] = u')';
    b.separator[0] = u'.';
    b.space = L_BULS_TAB;
    b.level = 1;
    b.number = 3;
    b.origRect = R(1, 2, 3, 4);
    b.extra = 5;
    return b;
}

// Kept apart from the flags that follow because the dump appends it as one piece; ReserveRule
// takes a substring of it to state where the cut falls.
const std::string kWidestPFontPiece =
    "( 255, 0xff, 65535, 65535, 65535; 65535, -32768, 0xffffffff, 0xffffffff, 255, 255 ";
// The character between the quotes is the low byte of the code, so 65535 shows as the single byte
// 0xff, not as a UTF-8 sequence.
const std::string kWidestLetterText =
    "( 65535='\xff', 255, -2147483648, ( -2147483648, -2147483648; -2147483648, -2147483648 ), -32768, 255, "
    "0xffffffff, -2147483648 )";

const std::string kDefaultBullets = "(0x2022,L_BULT_NONE,\"\",\"\",\"\",L_BULS_NONE,0,0,origRect(0,0,0,0),0)";
// Everything between the mask and the tab count in the dump of the default paragraph format; the
// tests add both ends. It is built from kDefaultBullets, which must stay defined above it, since
// objects in one source file are initialized in order of definition.
const std::string kDefaultParBody = "L_ALIGN_LEFT,720,720,720,720,720,(L_LST_SINGLE,0,0)," + kDefaultBullets +
                                    ",(L_SP_CONTINUE,FALSE,FALSE),(Type,SizeInLine,Distance,CharNumber,"
                                    "FontSize),(L_DROP_NONE,2,144,0,1000),";

// At namespace scope, so that lambdas without captures can reach it and a record's tabs pointer to
// it stays valid.
_LS_TAB g_tabs[2] = {{100, L_ALIGN_LEFT, L_LEADER_DOTTED}, {200, L_ALIGN_RIGHT, L_LEADER_NOT}};

// Builds the table shared by the tests that apply the same rules to each dump. The lambdas run
// after this function has returned, so the name and the rectangles they use are static; a plain
// local would be gone by then.
std::vector<DumpCase> Cases() {
    static const char16_t kArial[] = u"Arial";
    static const tagRECT kParts[2] = {R(0, 0, 5, 5), R(5, 5, 10, 10)};
    std::vector<DumpCase> c;
    // Pass false for a dump with a piece under the fit rule, such as a converted 16-bit text,
    // because that piece can go in with a count of 80 or less. Forgetting it makes the small-count
    // checks fail.
    auto add = [&](const char* name, DumpFn fn, std::string text, bool reserveOnly = true) {
        c.push_back(DumpCase{name, std::move(fn), std::move(text), reserveOnly});
    };
    // texts and scalars
    add(
        "AddStr", [](char* d, size_t* n) { L_AddStr(d, "Status: ", n); }, "Status: ");
    add(
        "AddString", [](char* d, size_t* n) { L_AddString(d, std::string("hello"), n); }, "hello");
    // The length 5 is given explicitly so that the string really holds the inner 0; the dump ends
    // there although the string goes on.
    add(
        "AddString stops at a 0", [](char* d, size_t* n) { L_AddString(d, std::string("ab\0cd", 5), n); },
        "ab");
    // This call converts to UTF-8, so U+00E9 becomes the two bytes c3 a9 and the count drops by 6
    // for 5 characters.
    add(
        "AddWStr", [](char* d, size_t* n) { L_AddWStr(d, u"h\u00e9llo", n); }, "h\xc3\xa9llo", false);
    // One character outside the 16-bit range is two units in the source, and must become one
    // four-byte UTF-8 sequence instead of two separate ones.
    add(
        "AddWStr pair", [](char* d, size_t* n) { L_AddWStr(d, u"\U0001F600", n); }, "\xf0\x9f\x98\x80",
        false);
    // Unlike L_AddWStr, this one keeps just the low byte of each unit: U+0142 becomes 0x42, which
    // is 'B'.
    add(
        "AddWString", [](char* d, size_t* n) { L_AddWString(d, u"A\u0142B", n); }, "ABB");
    // The low byte of U+0100 is 0, so the narrowed text ends there and "cd" is lost.
    add(
        "AddWString low 0", [](char* d, size_t* n) { L_AddWString(d, u"ab\u0100cd", n); }, "ab");
    add(
        "AddIntStr", [](char* d, size_t* n) { L_AddIntStr(d, -5, n); }, "-5");
    // The unsigned value is printed as a signed 32-bit number, so 0x80000000 comes out negative.
    // The id dumps below show the same.
    add(
        "AddUIntStr", [](char* d, size_t* n) { L_AddUIntStr(d, 0x80000000u, n); }, "-2147483648");
    add(
        "AddHexUIntStr", [](char* d, size_t* n) { L_AddHexUIntStr(d, 0xABCDEFu, n); }, "abcdef");
    add(
        "AddColorStr", [](char* d, size_t* n) { L_AddColorStr(d, 0xFF000002u, n); }, "ff000002");
    add(
        "AddBoolStr -1", [](char* d, size_t* n) { L_AddBoolStr(d, -1, n); }, "TRUE");
    add(
        "AddBoolStr 0", [](char* d, size_t* n) { L_AddBoolStr(d, 0, n); }, "FALSE");
    // geometry and decoration
    add(
        "AddPageSizeStr",
        [](char* d, size_t* n) {
            L_AddPageSizeStr(d, {12240, 15840}, n);
        },
        "( 12240, 15840 )");
    // The printed order is not the member order: the fourth member comes first, then the first,
    // the third and the second.
    add(
        "AddMarginStr",
        [](char* d, size_t* n) {
            L_AddMarginStr(d, {1, 2, 3, 4}, n);
        },
        "( 4, 1, 3, 2 )");
    add(
        "AddRectStr", [](char* d, size_t* n) { L_AddRectStr(d, R(1, 2, 3, 4), n); }, "(1,2,3,4)");
    add(
        "AddPositionStr",
        [](char* d, size_t* n) {
            L_AddPositionStr(d, {-1, 7}, n);
        },
        "(-1,7)");
    add(
        "AddCountRangeStr",
        [](char* d, size_t* n) {
            L_AddCountRangeStr(d, {0, 5}, n);
        },
        "(0,5)");
    add(
        "AddColumnSizeStr",
        [](char* d, size_t* n) {
            L_AddColumnSizeStr(d, {100, 20}, n);
        },
        "(100,20)");
    add(
        "AddSize",
        [](char* d, size_t* n) {
            L_AddSize(d, {3, 4}, n);
        },
        "(3,4)");
    // The corner prints as a plain number here, while the shadow dump below prints its corner by
    // name.
    add(
        "AddRoundCornerStr",
        [](char* d, size_t* n) {
            L_AddRoundCornerStr(d, {(_LE_RECTCORNER)15, 30}, n);
        },
        "(15, 30)");
    add(
        "AddShadowStr",
        [](char* d, size_t* n) {
            L_AddShadowStr(d, {L_RC_BOTTOMRIGHT, 50}, n);
        },
        "(L_RC_BOTTOMRIGHT, 50)");
    // A value without a name prints as "Unknown Type", and the rest of the record still follows.
    add(
        "AddShadowStr no corner",
        [](char* d, size_t* n) {
            L_AddShadowStr(d, {(_LE_RECTCORNER)3, 50}, n);
        },
        "(Unknown Type, 50)");
    add(
        "AddPatternStr",
        [](char* d, size_t* n) {
            L_AddPatternStr(d, {L_P_CROSS, 0xff00}, n);
        },
        "(L_P_CROSS, ff00)");
    add(
        "AddLineAttrStr",
        [](char* d, size_t* n) {
            L_AddLineAttrStr(d, {L_LS_SIMPLE, 20, 0x80000000u}, n);
        },
        "(L_LS_SIMPLE,20,80000000)");
    add(
        "AddLineAttrStr style 9",
        [](char* d, size_t* n) {
            L_AddLineAttrStr(d, {(_LE_LINESTYLE)9, 20, 0}, n);
        },
        "(Unknown Type,20,0)");
    add(
        "AddRelativeToStr",
        [](char* d, size_t* n) {
            L_AddRelativeToStr(d, {L_RELTO_PAGE, L_RELTO_PARAGRAPH}, n);
        },
        "(L_RELTO_PAGE,L_RELTO_PARAGRAPH)");
    // The third part prints as signed, so all bits set gives -1, while the first two stay
    // unsigned, as 65535 in the next case shows.
    add(
        "AddObjIdStr", [](char* d, size_t* n) { L_AddObjIdStr(d, VantuMakeId(1, 2, 0xFFFFFFFFu), n); },
        "(1,2,-1)");
    add(
        "AddObjIdStr wide", [](char* d, size_t* n) { L_AddObjIdStr(d, VantuMakeId(65535, 65534, 7), n); },
        "(65535,65534,7)");
    add(
        "AddAnchorStr",
        [](char* d, size_t* n) {
            L_AddAnchorStr(d, {L_FLOW_FIXED, VantuMakeId(3, 0, 7)}, n);
        },
        "(L_FLOW_FIXED,(3,0,7))");
    // The rectangles follow the count directly, with no separator between the count and the first
    // or between one and the next.
    add(
        "AddShapeStr",
        [](char* d, size_t* n) {
            L_AddShapeStr(d, n, {R(0, 0, 10, 10), 2, const_cast<tagRECT*>(kParts)});
        },
        "((0,0,10,10),2(0,0,5,5)(5,5,10,10))");
    add(
        "AddShapeStr empty",
        [](char* d, size_t* n) {
            L_AddShapeStr(d, n, {R(0, 0, 1, 1), 0, nullptr});
        },
        "((0,0,1,1),0)");
    // format records
    add(
        "AddLineSpaceingStr",
        [](char* d, size_t* n) {
            L_AddLineSpaceingStr(d, {L_LST_EXACTLY, 240, -1}, n);
        },
        "(L_LST_EXACTLY,240,-1)");
    add(
        "AddPaginationStr",
        [](char* d, size_t* n) {
            L_AddPaginationStr(d, {L_SP_NEWPAGE, 1, 0}, n);
        },
        "(L_SP_NEWPAGE,TRUE,FALSE)");
    // The dump writes a fixed legend of the field names in front of the values, so the legend is
    // part of the expected text.
    add(
        "AddDropCap",
        [](char* d, size_t* n) {
            L_AddDropCap(d, n, {L_DROP_DROPPED, 3, 144, 1, 1000});
        },
        "(Type,SizeInLine,Distance,CharNumber,FontSize),(L_DROP_DROPPED,3,144,1,1000)");
    add(
        "AddTabStr",
        [](char* d, size_t* n) {
            L_AddTabStr(d, {1440, L_ALIGN_DECIMAL, L_LEADER_DOTTED}, n);
        },
        "(1440,L_ALIGN_DECIMAL,L_LEADER_DOTTED)");
    add(
        "AddFontAttrStr",
        [](char* d, size_t* n) {
            L_AddFontAttrStr(d, {kArial, L_FF_SWISS, L_FP_VARIABLE}, n);
        },
        "(L_FF_SWISS, L_FP_VARIABLE, Arial)", false);
    // A null name leaves its place empty but keeps the separator before it and the closing
    // bracket.
    add(
        "AddFontAttrStr no name",
        [](char* d, size_t* n) {
            L_AddFontAttrStr(d, {nullptr, L_FF_SWISS, L_FP_VARIABLE}, n);
        },
        "(L_FF_SWISS, L_FP_VARIABLE, )", false);
    add(
        "AddBulletsStr", [](char* d, size_t* n) { L_AddBulletsStr(d, n, NumberBullets()); },
        "(0x2022,L_BULT_NUMBER,\"(\",\")\",\".\",L_BULS_TAB,1,3,origRect(1,2,3,4),5)", false);
    // The colors print with bColor first; fColor is left at 0 and shows as 0x0. There is no comma
    // between the boldness 4 and TRUE, since the numbers and the flags are separate pieces.
    add(
        "AddPFontStr",
        [](char* d, size_t* n) {
            _LS_PFONT f{};
            f.smallCaps = 1;
            f.style = 2;
            f.highCount = 30;
            f.highSize = 40;
            f.lowCount = 50;
            f.lowSize = 60;
            f.aux3 = -7;
            f.bColor = 0xffffff;
            f.slant = 3;
            f.boldness = 4;
            f.underline = 1;
            f.subSuper = L_SU_SUPERSCRIPT;
            // Any value but 0 counts as true, so 2 prints as TRUE.
            f.auxFlag = 2;
            f.aux1 = f.aux2 = 99; // not printed
            f.aux4 = f.aux5 = f.aux6 = 99;
            L_AddPFontStr(d, n, f);
        },
        "( 1, 0x2, 30, 40, 50; 60, -7, 0xffffff, 0x0, 3, 4 TRUE, FALSE, L_SU_SUPERSCRIPT, TRUE)");
    add(
        "AddPFontStr widest", [](char* d, size_t* n) { L_AddPFontStr(d, n, WidestPFont()); },
        kWidestPFontPiece + "FALSE, FALSE, L_SU_DROPCAP, FALSE)");
    add(
        "AddCharAttrStr default",
        [](char* d, size_t* n) { L_AddCharAttrStr(d, n, vantu::DefaultCharFormat()); },
        "(0,1000,L_FS_NONE,L_UL_NONE,L_ST_NONE,L_SU_NONE,80000000,ff000002,LANG_NO,0,1000,L_TD_DEFAULT)");
    add(
        "AddCharAttrStr mask 3",
        [](char* d, size_t* n) {
            _LS_CHARATTR a = vantu::DefaultCharFormat();
            // A star marks a field whose bit is set in the mask. Bits 0 and 1 star the first two
            // fields; the values are those of the default format, and fields without a star print
            // all the same.
            a.set = 0x3;
            L_AddCharAttrStr(d, n, a);
        },
        "(3,*1000,*L_FS_NONE,L_UL_NONE,L_ST_NONE,L_SU_NONE,80000000,ff000002,LANG_NO,0,1000,L_TD_DEFAULT)");
    add(
        "AddCharAttrStr every bit",
        [](char* d, size_t* n) {
            // The direction 7 has no name and prints as "Unknown Type". The last value, 5, does
            // not appear in the text.
            _LS_CHARATTR a{0xFFF, 240, L_FS_BOLD, L_UL_DOUBLE, L_ST_SINGLE, L_SU_SUBSCRIPT,
                           0xff,  0,   LANG_AUTO, -20,         900,         (_LE_TEXTDIRECTION)7,
                           5};
            L_AddCharAttrStr(d, n, a);
        },
        "(fff,*240,*L_FS_BOLD,*L_UL_DOUBLE,*L_ST_SINGLE,*L_SU_SUBSCRIPT,*ff,*0,*LANG_AUTO,*-20,*900,"
        "*Unknown Type)");
    add(
        "AddCharAttrStr unnamed language",
        [](char* d, size_t* n) {
            _LS_CHARATTR a = vantu::DefaultCharFormat();
            // An unnamed language also prints its value as eight hex digits (200 is 0xc8), which
            // the other unnamed values do not.
            a.lang = 200;
            L_AddCharAttrStr(d, n, a);
        },
        "(0,1000,L_FS_NONE,L_UL_NONE,L_ST_NONE,L_SU_NONE,80000000,ff000002,Unknown Type (0x000000c8),0,1000,"
        "L_TD_DEFAULT)");
    // With the mask at 0 the two places after the tabs stay empty, which gives the two commas
    // before the closing bracket.
    add(
        "AddParAttrStr default",
        [](char* d, size_t* n) { L_AddParAttrStr(d, n, vantu::DefaultParaFormat()); },
        "(0," + kDefaultParBody + "0:[],,)", false);
    add(
        "AddParAttrStr every bit",
        [](char* d, size_t* n) {
            _LS_PARATTR p = vantu::DefaultParaFormat();
            // Apart from the mask only the tabs differ from the default, yet the two places at the
            // end now hold names, and they carry no star. Each tab is followed by " , ", the last
            // one included.
            p.set = 0xFFF;
            p.tabs = g_tabs;
            p.tabCount = 2;
            L_AddParAttrStr(d, n, p);
        },
        "(fff,*L_ALIGN_LEFT,*720,*720,*720,*720,*720,*(L_LST_SINGLE,0,0),*" + kDefaultBullets +
            ",*(L_SP_CONTINUE,FALSE,FALSE),*(Type,SizeInLine,Distance,CharNumber,FontSize),(L_DROP_NONE,2,"
            "144,0,"
            "1000),*2:[(100,L_ALIGN_LEFT,L_LEADER_DOTTED) , (200,L_ALIGN_RIGHT,L_LEADER_NOT) , ],L_PS_ANCHOR,"
            "L_PS_FLOWING_PUSHED)",
        false);
    add(
        "AddLetterStr", [](char* d, size_t* n) { L_AddLetterStr(d, n, Letter(u'A')); },
        "( 65='A', 8, 9, ( 10, 20; 30, 40 ), 38, 7, 0x1f, -1 )");
    // The low byte of 0x100 is 0 and ends the text right after the quote, so no later field shows.
    // The count must drop by the 7 visible characters, not by the length of the full record.
    add(
        "AddLetterStr low byte 0", [](char* d, size_t* n) { L_AddLetterStr(d, n, Letter(0x100)); },
        "( 256='");
    add(
        "AddLetterStr widest", [](char* d, size_t* n) { L_AddLetterStr(d, n, WidestLetter()); },
        kWidestLetterText);
    // The columns are padded to minimum widths, and aux32a prints in hex here, where
    // L_AddLetterStr prints it as a signed decimal.
    add(
        "AddLetterStrIdx", [](char* d, size_t* n) { L_AddLetterStrIdx(d, n, 3, Letter(u'A')); },
        "   3: 'A', 0x0041,   8, 0x0009, (   10,    20;    30,    40),    38,   7, 0x1f,  -1\n");
    // This form converts the code to UTF-8, so 0x20AC takes three bytes between the quotes instead
    // of the one low byte of L_AddLetterStr.
    add(
        "AddLetterStrIdx euro", [](char* d, size_t* n) { L_AddLetterStrIdx(d, n, -12, Letter(0x20AC)); },
        " -12: '\xe2\x82\xac', 0x20ac,   8, 0x0009, (   10,    20;    30,    40),    38,   7, 0x1f,  -1\n");
    // The widths are minimums: longer values push the columns out and are not cut.
    add(
        "AddLetterStrIdx widest",
        [](char* d, size_t* n) { L_AddLetterStrIdx(d, n, INT32_MIN, WidestLetter()); },
        "-2147483648: '\xef\xbf\xbf', 0xffff, 255, 0x80000000, (-2147483648, -2147483648; -2147483648, "
        "-2147483648), -32768, 255, 0xffffffff, -2147483648\n");
    return c;
}

// List dumps: the whole text in a large buffer, and in every smaller buffer a prefix of it that
// leaves the guard untouched.
template <size_t N> void ExpectListDumps(const DumpCase (&cases)[N]) {
    for (const DumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RunDump(c.dump, 1000).text, c.text);
        // Goes past length plus 80 so that the sizes cover both the buffers where the reserve
        // stops the list early and those where it comes out whole.
        for (size_t size = 0; size <= c.text.size() + 82; ++size) {
            const Outcome out = RunDump(c.dump, size);
            ASSERT_TRUE(out.guardIntact);
            // Compares the output with as much of the full text as it is long, so an empty output
            // passes; a byte that differs or a text that is too long does not.
            ASSERT_EQ(c.text.compare(0, out.text.size(), out.text), 0) << size;
        }
    }
}

TEST(Dump, ExactTextAndCount) {
    for (const DumpCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        Outcome out = RunDump(c.dump, 1000);
        EXPECT_EQ(out.text, c.text);
        // The count drops by the bytes of text alone; the terminator is never charged.
        EXPECT_EQ(out.remaining, 1000 - c.text.size());
        // Appended after the text already there, which stays as it was.
        out = RunDump(c.dump, 1000, "ab");
        EXPECT_EQ(out.text, "ab" + c.text);
        EXPECT_EQ(out.remaining, 998 - c.text.size());
    }
}

TEST(Dump, CutAtEveryBufferSize) {
    for (const DumpCase& c : Cases()) {
        const size_t len = c.text.size();
        for (size_t size = 0; size <= len + 90; ++size) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(size) + " bytes");
            const Outcome out = RunDump(c.dump, size);
            ASSERT_TRUE(out.guardIntact);
            ASSERT_TRUE(out.terminated);
            ASSERT_EQ(c.text.compare(0, out.text.size(), out.text), 0) << "not a prefix: " << out.text;
            // The count may end lower than the free space, because a refused piece sets it to 0,
            // but it must not promise more than the buffer has.
            ASSERT_LE(out.text.size() + out.remaining, size);
            // Above this size more than 80 bytes are left even after the last piece, so no piece
            // can be refused. For "(1,2,3,4)", 9 characters, a size of 90 leaves 81.
            if (size > len + 80) {
                ASSERT_EQ(out.text, c.text);
                ASSERT_EQ(out.remaining, size - len);
            }
            // The first piece already finds 80 or fewer bytes left: it is refused and the count
            // goes to 0, so no later piece can get in.
            if (size <= 80 && c.reserveOnly) {
                ASSERT_EQ(out.text, "");
                ASSERT_EQ(out.remaining, 0u);
            }
        }
    }
}

TEST(Dump, NullBufferOrCountDoesNothing) {
    for (const DumpCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        size_t remaining = 1000;
        c.dump(nullptr, &remaining);
        // A null buffer must leave the count alone; it is not set to 0 as it is when the space
        // runs short.
        EXPECT_EQ(remaining, 1000u);
        char buffer[8] = "x";
        c.dump(buffer, nullptr);
        EXPECT_STREQ(buffer, "x");
    }
}

// A count of 0 or 80 and less never touches the buffer, so a caller with no buffer at all is safe.
TEST(Dump, SmallCountNeverTouchesTheBuffer) {
    for (const DumpCase& c : Cases()) {
        // Dumps with fit-rule pieces may write at these counts, and would then run over the
        // one-byte buffer below.
        if (!c.reserveOnly) continue;
        SCOPED_TRACE(c.name);
        for (size_t remaining : {size_t(0), size_t(1), size_t(80)}) {
            size_t left = remaining;
            // A dump that looked for the end of the text before testing the count would read past
            // this single byte.
            char buffer[1] = {kGuardByte}; // not even a terminated text
            c.dump(buffer, &left);
            EXPECT_EQ(left, 0u);
            EXPECT_EQ(buffer[0], kGuardByte);
        }
    }
}

TEST(Dump, ReserveRule) {
    struct Step {
        const char* what;
        DumpFn dump;
        // Serves both as the starting count and as the size of the buffer, because RunDump starts
        // here from an empty text.
        size_t remaining;
        std::string text;
        size_t left;
    };
    const std::string longText(200, 'x');
    // The reserve is tested before each piece. With 81 left, "(" goes in and leaves 80; the next
    // piece is refused and the count becomes 0. A cut piece leaves 1, the byte of the terminator.
    // The letter is a single piece, so 1 stays; the font has more pieces, and the next one turns
    // that 1 into 0.
    const Step steps[] = {
        {"rect in 1000", [](char* d, size_t* n) { L_AddRectStr(d, R(1, 2, 3, 4), n); }, 1000, "(1,2,3,4)",
         991},
        {"rect in 81", [](char* d, size_t* n) { L_AddRectStr(d, R(1, 2, 3, 4), n); }, 81, "(", 0},
        {"rect in 80", [](char* d, size_t* n) { L_AddRectStr(d, R(1, 2, 3, 4), n); }, 80, "", 0},
        {"bool -1", [](char* d, size_t* n) { L_AddBoolStr(d, -1, n); }, 100, "TRUE", 96},
        {"text after 0", [](char* d, size_t* n) { L_AddStr(d, "abc", n); }, 0, "", 0},
        {"null text", [](char* d, size_t* n) { L_AddStr(d, nullptr, n); }, 100, "", 100},
        // A piece that does not leave room for the terminator is cut to fit.
        {"long text cut", [&](char* d, size_t* n) { L_AddStr(d, longText.c_str(), n); }, 100,
         longText.substr(0, 99), 1},
        {"82-character font piece in 82", [](char* d, size_t* n) { L_AddPFontStr(d, n, WidestPFont()); }, 82,
         kWidestPFontPiece.substr(0, 81), 0},
        {"letter cut", [](char* d, size_t* n) { L_AddLetterStr(d, n, WidestLetter()); }, 90,
         kWidestLetterText.substr(0, 89), 1},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const Outcome out = RunDump(s.dump, s.remaining);
        EXPECT_TRUE(out.guardIntact);
        EXPECT_EQ(out.text, s.text);
        EXPECT_EQ(out.remaining, s.left);
    }
}

// Converted 16-bit texts go in whole or not at all, against the count read as a signed 32-bit number.
TEST(Dump, FitRule) {
    struct Step {
        size_t remaining;
        bool appended;
    };
    // The text needs 6 bytes, five letters and the terminator, so 6 is the smallest count that
    // takes it. The cases with large counts need a 64-bit size_t: the low 32 bits of the last one
    // are 10.
    const Step steps[] = {
        {10, true},
        {6, true},
        {5, false},
        {0, false},
        {size_t(0x80000000u) + 100, false}, // negative as a 32-bit number
        {size_t(0xFFFFFFFFu), false},
        {(size_t(1) << 32) + 10, true}, // 10 as a 32-bit number
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.remaining);
        // The real size does not follow the count under test; 16 bytes hold the text in each case
        // where it is accepted.
        char buffer[16] = "";
        size_t left = s.remaining;
        L_AddWStr(buffer, u"abcde", &left);
        EXPECT_STREQ(buffer, s.appended ? "abcde" : "");
        // A refused text leaves the count as it was, unlike the reserve rule, which sets it to 0.
        // An accepted one takes 5 off the full count, not off its low 32 bits.
        EXPECT_EQ(left, s.appended ? s.remaining - 5 : s.remaining);
    }
    // No reserve: a short count still takes a text that fits.
    char buffer[16] = "ab";
    size_t left = 7;
    L_AddWStr(buffer, u"cde", &left);
    EXPECT_STREQ(buffer, "abcde");
    EXPECT_EQ(left, 4u);
}

// Pieces keep being counted against one remaining count across calls, and once the count is 0
// nothing more goes in.
TEST(Dump, CountCarriesAcrossCalls) {
    std::vector<char> buffer(200 + kGuard, kGuardByte);
    // Each append continues at the terminator, so the buffer must hold an empty text before the
    // first call.
    buffer[0] = 0;
    size_t left = 200;
    // A round adds 14 characters. Eight rounds leave 88; in the ninth "LocalId: " still goes in
    // and leaves 79, and the number is refused, which sets the count to 0. The remaining rounds
    // add nothing, so the text ends at 121 characters.
    for (int i = 0; i < 100; ++i) {
        L_AddStr(buffer.data(), "LocalId: ", &left);
        L_AddUIntStr(buffer.data(), 12345, &left);
    }
    const std::string text(buffer.data());
    EXPECT_EQ(left, 0u);
    // A piece goes in only with at least 81 bytes left, so at most 119 characters stand before the
    // last one, and the longest piece here has 9.
    EXPECT_LT(text.size(), 200u - 80u + 10u);
    // Searching backwards from position 0 can match only at the start, so this tests how the text
    // begins.
    EXPECT_EQ(text.rfind("LocalId: 12345", 0), 0u);
    for (size_t i = 200; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], kGuardByte);
}

// A caller's record may hold four units in a bullet text with no terminator; only three are read.
TEST(Dump, BulletTextsStopAtThreeUnits) {
    _LS_BULLETS b = NumberBullets();
    const char16_t prefix[4] = {u'a', u'b', u'c', u'd'};
    const char16_t suffix[4] = {u'x', u'y', u'z', u'w'};
    // The 0 in second place ends this text early; the units after it must not show up.
    const char16_t separator[4] = {0x00E9, 0, u'q', u'r'};
    std::memcpy(b.prefix, prefix, sizeof prefix);
    std::memcpy(b.suffix, suffix, sizeof suffix);
    std::memcpy(b.separator, separator, sizeof separator);
    const Outcome out = RunDump([&](char* d, size_t* n) { L_AddBulletsStr(d, n, b); }, 1000);
    EXPECT_EQ(out.text,
              "(0x2022,L_BULT_NUMBER,\"abc\",\"xyz\",\"\xc3\xa9\",L_BULS_TAB,1,3,origRect(1,2,3,4),5)");
}

// Counts that promise more than the record carries print as held, without reading an array that
// is not there.
TEST(Dump, CountsWithoutArrays) {
    Outcome out = RunDump([](char* d, size_t* n) { L_AddShapeStr(d, n, {R(0, 0, 1, 1), 3, nullptr}); }, 1000);
    EXPECT_EQ(out.text, "((0,0,1,1),3)");
    tagRECT one = R(1, 1, 2, 2);
    // The array is valid this time, so it is the negative count that must keep the loop from
    // running.
    out = RunDump([&](char* d, size_t* n) { L_AddShapeStr(d, n, {R(0, 0, 1, 1), -2, &one}); }, 1000);
    EXPECT_EQ(out.text, "((0,0,1,1),-2)");

    _LS_PARATTR p = vantu::DefaultParaFormat();
    p.tabCount = 2;
    out = RunDump([&](char* d, size_t* n) { L_AddParAttrStr(d, n, p); }, 1000);
    EXPECT_EQ(out.text, "(0," + kDefaultParBody + "2:[],,)");
    // The reverse of the case above: the array is there, but the count is negative, so it prints
    // as held and no tab follows.
    p.tabs = g_tabs;
    p.tabCount = -1;
    out = RunDump([&](char* d, size_t* n) { L_AddParAttrStr(d, n, p); }, 1000);
    EXPECT_EQ(out.text, "(0," + kDefaultParBody + "-1:[],,)");
}

// The caller's text may be the buffer's own text.
TEST(Dump, TextFromTheBufferItself) {
    char buffer[200] = "abc";
    size_t left = sizeof buffer - 3;
    // Source and destination are the same text. The append has to settle the length before it
    // overwrites the terminator, or it would keep copying what it has just written.
    L_AddStr(buffer, buffer, &left);
    EXPECT_STREQ(buffer, "abcabc");
    EXPECT_EQ(left, sizeof buffer - 6);
}

// The lists print every entry followed by a comma, the last one included, and stay as they were.
TEST(Dump, IdentifierLists) {
    CLLocalIdList empty(nullptr);
    CLLocalIdList locals(nullptr);
    locals.Add(3);
    locals.Add(5);
    locals.Add(0xFFFFFFFFu); // the tab stands for no object and prints as the number it is
    CLObjIdList noIds(nullptr);
    CLObjIdList ids(nullptr);
    ids.Add(VantuMakeId(1, 2, 3));
    // 0xFFFF in the second part prints as 65535, while the top bit in the third part makes that
    // number negative.
    ids.Add(VantuMakeId(4, 0xFFFF, 0x80000000u));
    // The lambdas hold the lists by reference, so the lists must outlive this array and are not
    // copied for a run.
    const DumpCase cases[] = {
        {"local ids", [&](char* d, size_t* n) { L_AddLocalIdListStr(d, locals, n); }, "{3,5,-1,}"},
        {"no local ids", [&](char* d, size_t* n) { L_AddLocalIdListStr(d, empty, n); }, "{}"},
        {"object ids", [&](char* d, size_t* n) { L_AddObjIdListStr(d, ids, n); },
         "{(1,2,3),(4,65535,-2147483648),}"},
        {"no object ids", [&](char* d, size_t* n) { L_AddObjIdListStr(d, noIds, n); }, "{}"},
    };
    ExpectListDumps(cases);
    EXPECT_EQ(locals.GetCount(), 3u);
    // Checked after the many runs of ExpectListDumps: dumping must neither use up nor trim the
    // spare entries.
    EXPECT_EQ(locals.GetSpareCount(), 2u);
    EXPECT_EQ(ids.GetCount(), 2u);
}

// The output lists: the textlike list prints as the object-id list does (spare entries left out),
// the box list prints four of its five words per entry in key order.
TEST(Dump, OutputLists) {
    CLTextlikeList noText(nullptr);
    CLTextlikeList text(nullptr);
    text.Add(VantuMakeId(1, 2, 3));
    text.Add(VantuMakeId(0, 0, 0xFFFFFFFFu)); // the tab
    CLBoxList noBoxes(nullptr);
    CLBoxList boxes(nullptr);
    // Added out of order on purpose. The keys print as 12, 15, 0x80000000, so they are ordered as
    // unsigned numbers although the last one prints as negative. The rule line shows 0, not its
    // key 15, as its first word.
    boxes.AddRuleLine(15);
    boxes.AddBox(0x80000000u);
    boxes.AddBox(12);
    // The paragraph id lands in the fourth printed word, and the call finds its entry by key,
    // whatever the order of adding.
    boxes.SetRelativeToParId(12, 4);
    boxes.SetRelativeToParId(15, 7);
    const DumpCase cases[] = {
        {"text", [&](char* d, size_t* n) { L_AddTextlikeListStr(d, text, n); }, "{(1,2,3),(0,0,-1),}"},
        {"no text", [&](char* d, size_t* n) { L_AddTextlikeListStr(d, noText, n); }, "{}"},
        {"boxes", [&](char* d, size_t* n) { L_AddBoxListStr(d, boxes, n); },
         "{(12,0,0,4),(0,0,0,7),(-2147483648,0,0,0),}"},
        {"no boxes", [&](char* d, size_t* n) { L_AddBoxListStr(d, noBoxes, n); }, "{}"},
    };
    ExpectListDumps(cases);
    EXPECT_EQ(text.GetCount(), 2u);
    EXPECT_EQ(boxes.GetCount(), 3u);
}

// A long list comes out whole when the buffer holds it.
TEST(Dump, LongListIsWhole) {
    CLLocalIdList list(nullptr);
    std::string expected = "{";
    for (uint32_t id = 1; id <= 20000; ++id) {
        list.Add(id);
        expected += std::to_string(id) + ",";
    }
    expected += "}";
    // The 81 extra bytes keep more than 80 free up to the closing bracket, so the reserve never
    // refuses a piece, and exactly those 81 remain at the end.
    const Outcome out =
        RunDump([&](char* d, size_t* n) { L_AddLocalIdListStr(d, list, n); }, expected.size() + 81);
    EXPECT_EQ(out.text, expected);
    EXPECT_EQ(out.remaining, 81u);
}

} // namespace
