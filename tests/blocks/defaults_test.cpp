// Default records, bullet texts and letters, the zone-kind and text-direction converters and the
// tab-order routing, driven through the exported functions.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "VantuDefaults.h"
#include "VantuStorage.h"
#include "blocks/TabRouting.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

namespace {

// Every default writes the whole record: fill it with a pattern first.
template <class T> T Garbage() {
    // The pattern covers every byte, padding included. A field that a default function leaves out
    // then reads as 0xA5A5A5A5 (for 32 bits) instead of an accidental zero, and the comparison
    // fails.
    T value;
    std::memset(static_cast<void*>(&value), 0xA5, sizeof value);
    return value;
}

// The parameters are the four fields in which the two families of character defaults differ. All
// other fields must be the same in both, so their values are fixed here.
void ExpectCharAttr(const _LS_CHARATTR& a, uint32_t set, uint32_t fColor, uint32_t bColor,
                    uint32_t direction) {
    EXPECT_EQ(a.set, set);
    EXPECT_EQ(a.size, 1000);
    EXPECT_EQ(a.style, 0u);
    EXPECT_EQ(a.under, 0u);
    EXPECT_EQ(a.strike, 0u);
    EXPECT_EQ(a.subSuper, 1u);
    EXPECT_EQ(a.fColor, fColor);
    EXPECT_EQ(a.bColor, bColor);
    EXPECT_EQ(a.lang, 0xFFFFFFFFu);
    EXPECT_EQ(a.spacing, 0);
    EXPECT_EQ(a.scale, 1000);
    EXPECT_EQ(a.direction, direction);
    EXPECT_EQ(a.variant, 0u);
}

// Holds only what differs between the two paragraph defaults. One indent stands for five fields:
// first line, left, right, space before and space after.
struct ParaExpect {
    uint32_t set;
    int32_t indent; // every indent and space
    _LS_DROPCAP dropCap;
};

void ExpectParAttr(const _LS_PARATTR& p, const ParaExpect& e) {
    EXPECT_EQ(p.set, e.set);
    EXPECT_EQ(p.alignment, 1u);
    EXPECT_EQ(p.firstLineIndent, e.indent);
    EXPECT_EQ(p.leftIndent, e.indent);
    EXPECT_EQ(p.rightIndent, e.indent);
    EXPECT_EQ(p.spaceBefore, e.indent);
    EXPECT_EQ(p.spaceAfter, e.indent);
    EXPECT_EQ(p.lineSpacing.type, 0u);
    EXPECT_EQ(p.lineSpacing.value1, 0);
    EXPECT_EQ(p.lineSpacing.value2, 0);
    const _LS_BULLETS& b = p.bullets;
    // 0x2022 is the Unicode bullet, the same character that the text tests expect for the types
    // that print no number.
    EXPECT_EQ(b.character, 0x2022);
    EXPECT_EQ(b.type, 0u);
    // All four units of each field are compared, so a default that writes only a terminator into
    // the first unit fails.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.prefix[i], 0) << i;
        EXPECT_EQ(b.suffix[i], 0) << i;
        EXPECT_EQ(b.separator[i], 0) << i;
    }
    EXPECT_EQ(b.space, 0u);
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(b.number, 0);
    // The OR of four values is zero only if each is zero, so one comparison covers the whole
    // rectangle. On failure it prints the combined bits, not the coordinate at fault.
    EXPECT_EQ(b.origRect.left | b.origRect.top | b.origRect.right | b.origRect.bottom, 0);
    EXPECT_EQ(b.extra, 0);
    EXPECT_EQ(p.pagination.start, 2u);
    EXPECT_EQ(p.pagination.flag1, 0u);
    EXPECT_EQ(p.pagination.flag2, 0u);
    EXPECT_EQ(p.dropCap.Type, e.dropCap.Type);
    EXPECT_EQ(p.dropCap.SizeInLine, e.dropCap.SizeInLine);
    EXPECT_EQ(p.dropCap.Distance, e.dropCap.Distance);
    EXPECT_EQ(p.dropCap.CharNumber, e.dropCap.CharNumber);
    EXPECT_EQ(p.dropCap.FontSize, e.dropCap.FontSize);
    EXPECT_EQ(p.tabs, nullptr);
    EXPECT_EQ(p.tabCount, 0);
}

// Also used for the letters laid out by L_Bullets2Letters, so those must leave the auxiliary
// fields and makeUp at zero just as the default letter does.
void ExpectLetter(const _LS_LETTER& l, tagRECT rect, uint16_t code, int16_t baseline) {
    EXPECT_EQ(l.rect.left, rect.left);
    EXPECT_EQ(l.rect.top, rect.top);
    EXPECT_EQ(l.rect.right, rect.right);
    EXPECT_EQ(l.rect.bottom, rect.bottom);
    EXPECT_EQ(l.code, code);
    EXPECT_EQ(l.baseline, baseline);
    EXPECT_EQ(l.aux16, 0);
    EXPECT_EQ(l.aux8a, 0);
    EXPECT_EQ(l.aux8b, 0);
    EXPECT_EQ(l.aux32a, 0u);
    EXPECT_EQ(l.makeUp, 0u);
    EXPECT_EQ(l.aux32b, 0u);
}

// ---- default records ----------------------------------------------------------------------------------

TEST(DefaultRecords, LibraryDefaultsMarkNothingSetAndUseReservedColours) {
    _LS_CHARATTR c = Garbage<_LS_CHARATTR>();
    L_GetDefaultCharFormat(&c);
    // Both colours have bits set above the low 24, so they cannot be confused with the explicit
    // 0x000000 and 0xFFFFFF that the caller defaults use.
    ExpectCharAttr(c, 0, 0x80000000u, 0xFF000002u, L_TD_DEFAULT);

    _LS_PARATTR p = Garbage<_LS_PARATTR>();
    L_GetDefaultParaFormat(&p);
    // The braces follow the declaration order of ParaExpect: no set bits, 720 for each indent and
    // space, then the drop cap record. The caller defaults below expect 0 in place of 720 and a
    // drop cap whose numbers are all zero.
    ExpectParAttr(p, {0, 720, {L_DROP_NONE, 2, 144, 0, 1000}});

    _LS_MARGIN m = Garbage<_LS_MARGIN>();
    L_GetDefMargin(&m);
    EXPECT_EQ(m.top | m.bottom | m.right | m.left, 0);

    _LS_LINEATTR line = Garbage<_LS_LINEATTR>();
    L_GetDefLineAttr(&line);
    EXPECT_EQ(line.style, L_LS_NOSET);
    EXPECT_EQ(line.width, 20);
    EXPECT_EQ(line.color, 0x80000000u);

    _LS_PAGESIZE size = Garbage<_LS_PAGESIZE>();
    L_GetDefPageSize(&size);
    EXPECT_EQ(size.width, 12240);
    EXPECT_EQ(size.height, 15840);

    _LS_LETTER letter = Garbage<_LS_LETTER>();
    L_GetDefLetter(&letter);
    ExpectLetter(letter, {0, 0, 0, 0}, 32, 0);

    _LS_PFONT f = Garbage<_LS_PFONT>();
    L_GetDefPFont(&f);
    const uint32_t narrow[] = {f.smallCaps, f.style,    f.highCount, f.highSize,      f.lowCount,
                               f.lowSize,   f.aux1,     f.aux2,      f.bColor,        f.fColor,
                               f.slant,     f.boldness, f.underline, f.strikethrough, f.subSuper,
                               f.auxFlag,   f.aux4,     f.aux5,      f.aux6};
    // A failure here prints the wrong value but not the field it came from; its place in the list
    // above has to be found by hand. aux3 is compared apart from the others, against a signed
    // zero.
    for (uint32_t v : narrow) EXPECT_EQ(v, 0u);
    EXPECT_EQ(f.aux3, 0);

    _LS_LINENUMBERINGATTR ln = Garbage<_LS_LINENUMBERINGATTR>();
    L_GetDefLineNumberingAttr(&ln);
    EXPECT_EQ(ln.value1, -1);
    EXPECT_EQ(ln.value2, 0);
    EXPECT_EQ(ln.flag, 0u);

    // Packed record without padding: all 68 bytes are zero.
    _LS_OLINENUMBERINGATTR oln = Garbage<_LS_OLINENUMBERINGATTR>();
    L_GetDefOLineNumberingAttr(&oln);
    const unsigned char zeros[sizeof oln] = {};
    EXPECT_EQ(std::memcmp(&oln, zeros, sizeof oln), 0);
}

TEST(DefaultRecords, CallerDefaultsMarkEverythingSetWithExplicitValues) {
    _LS_CHARATTR c = Garbage<_LS_CHARATTR>();
    EXPECT_EQ(L_GetDefCharFormat(&c), L_OK);
    ExpectCharAttr(c, 0xFFFF, 0x000000u, 0xFFFFFFu, L_TD_LEFT2RIGHT);

    _LS_PARATTR p = Garbage<_LS_PARATTR>();
    EXPECT_EQ(L_GetDefParaFormat(&p), L_OK);
    ExpectParAttr(p, {0xFFFF, 0, {L_DROP_NONE, 0, 0, 0, 0}});

    _LS_FONTATTR font = Garbage<_LS_FONTATTR>();
    EXPECT_EQ(L_GetDefFontAttr(&font), L_OK);
    // This has to stop the test, because building a std::u16string from a null pointer on the next
    // line would be undefined behaviour.
    ASSERT_NE(font.name, nullptr);
    EXPECT_EQ(std::u16string(font.name), u"Times New Roman");
    EXPECT_EQ(font.family, L_FF_DONTCARE);
    EXPECT_EQ(font.pitch, L_FP_DEFAULT);
    // The name is the library's constant, not a copy per call.
    _LS_FONTATTR again{};
    EXPECT_EQ(L_GetDefFontAttr(&again), L_OK);
    // Equal pointers mean that both records share one text, so a caller that freed or changed it
    // through one record would damage it for the other.
    EXPECT_EQ(again.name, font.name);
}

TEST(DefaultRecords, WorkWithoutInitialisationAndRefuseNullRecords) {
    // The library is not initialised here; none of these needs it.
    L_GetDefaultCharFormat(nullptr);
    L_GetDefaultParaFormat(nullptr);
    L_GetDefMargin(nullptr);
    L_GetDefLineAttr(nullptr);
    L_GetDefPageSize(nullptr);
    L_GetDefLetter(nullptr);
    L_GetDefPFont(nullptr);
    L_GetDefLineNumberingAttr(nullptr);
    L_GetDefOLineNumberingAttr(nullptr);
    // Only these three calls are checked for an error code. The nine above pass by returning at
    // all, that is, by not writing through the null pointer.
    EXPECT_EQ(L_GetDefCharFormat(nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_GetDefParaFormat(nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_GetDefFontAttr(nullptr), L_ERROR_PARAMETER);
}

// ---- bullets ----------------------------------------------------------------------------------------

// A bullets record from plain texts (at most four units are copied into each field).
_LS_BULLETS MakeBullets(_LE_BULLETSTYPE type, std::u16string prefix, std::u16string suffix,
                        std::u16string separator, int32_t level, int32_t number) {
    // Zero initialisation gives every text shorter than four units its terminator, and leaves
    // space and origRect at zero for the tests that do not set them.
    _LS_BULLETS b{};
    b.character = 0x2022;
    b.type = type;
    // The parameter is a reference to an array of exactly four units, so a field of another size
    // would not compile. Copying goes by the string's length, not up to a terminator: an embedded
    // zero is copied too, and a text of four units leaves the field without a terminator. Two of
    // the text cases depend on this.
    auto put = [](VWCHAR(&field)[4], const std::u16string& text) {
        for (size_t i = 0; i < 4 && i < text.size(); ++i) field[i] = text[i];
    };
    put(b.prefix, prefix);
    put(b.suffix, suffix);
    put(b.separator, separator);
    b.level = level;
    b.number = number;
    return b;
}

// The texts are built in the manager's result buffer, so the library must be running. A failed
// ASSERT in SetUp makes the framework skip the test body. TearDown shuts the library down again,
// which the tests that need it uninitialised rely on.
class Bullets : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override { EXPECT_EQ(L_QuitVantu(), L_OK); }
};

// The text is compared only when rc is L_OK. For a failure the caller's pointer must stay as it
// was, so the text of those rows is left empty.
struct TextCase {
    const char* name;
    _LS_BULLETS bullets;
    std::vector<int> numbers; // empty: a null numbers pointer
    RECERR rc;
    std::u16string text;
};

// The rows fix how a numbered text is put together: prefix, one number per level from 0 to the
// record's level with the separator between them, then suffix. Levels before the last read the
// array; the last takes the record's own number unless that is 0. With level 1, number 3 and array
// {2, 9} this gives "(", "2", ".", "3", ")"; with number 0 the last part becomes 9. A negative
// level has no numbers, so prefix and suffix remain.
TEST_F(Bullets, TextsOfEveryTypeAndTheirFailures) {
    const _LE_BULLETSTYPE N = L_BULT_NUMBER;
    // Roman numbers are accepted up to 3999 and letters from 1 to 26; 0 and anything above the
    // range is an error, even when earlier levels were good. The bullet, katakana and Asian types
    // print the bullet character and read no number, so their null array is no error even at level
    // 5. In the unterminated case "abcd", 1, "ijkl", 2 and "efgh" join to abc1ijk2efg. Where the
    // record gives the last number, the array may be one entry shorter: {1} is enough for level 1.
    const TextCase cases[] = {
        {"numbers of two levels", MakeBullets(N, u"(", u")", u".", 1, 3), {2, 9}, L_OK, u"(2.3)"},
        {"last level from the array", MakeBullets(N, u"(", u")", u".", 1, 0), {2, 9}, L_OK, u"(2.9)"},
        {"negative level reads no numbers", MakeBullets(N, u"(", u")", u".", -1, 0), {}, L_OK, u"()"},
        {"record number without array", MakeBullets(N, u"", u".", u"", 0, 7), {}, L_OK, u"7."},
        {"missing array", MakeBullets(N, u"", u"", u"", 0, 0), {}, L_ERROR_PARAMETER, u""},
        {"missing array below the last level",
         MakeBullets(N, u"", u"", u".", 1, 5),
         {},
         L_ERROR_PARAMETER,
         u""},
        {"negative numbers print",
         MakeBullets(N, u"", u"", u"", 0, -4),
         {std::numeric_limits<int>::min()},
         L_OK,
         u"-2147483648"},
        {"three levels with separators",
         MakeBullets(L_BULT_SMALLROMAN, u"", u")", u"-", 2, 0),
         {1, 4, 9},
         L_OK,
         u"i-iv-ix)"},
        {"capital roman", MakeBullets(L_BULT_CAPROMAN, u"", u"", u"", 0, 1994), {}, L_OK, u"MCMXCIV"},
        {"largest roman", MakeBullets(L_BULT_CAPROMAN, u"", u"", u"", 0, 3999), {}, L_OK, u"MMMCMXCIX"},
        {"roman 3888", MakeBullets(L_BULT_SMALLROMAN, u"", u"", u"", 0, 3888), {}, L_OK, u"mmmdccclxxxviii"},
        {"roman above range",
         MakeBullets(L_BULT_CAPROMAN, u"", u"", u"", 0, 4000),
         {},
         L_ERROR_PARAMETER,
         u""},
        {"roman zero from the array",
         MakeBullets(L_BULT_SMALLROMAN, u"", u"", u"", 0, 0),
         {0},
         L_ERROR_PARAMETER,
         u""},
        {"last letter", MakeBullets(L_BULT_SMALLLETTER, u"", u"", u"", 0, 26), {}, L_OK, u"z"},
        {"first capital letter", MakeBullets(L_BULT_CAPLETTER, u"", u".", u"", 0, 1), {}, L_OK, u"A."},
        {"letter above range",
         MakeBullets(L_BULT_SMALLLETTER, u"", u"", u"", 0, 27),
         {},
         L_ERROR_PARAMETER,
         u""},
        {"letter zero", MakeBullets(L_BULT_SMALLLETTER, u"", u"", u"", 0, 0), {0}, L_ERROR_PARAMETER, u""},
        {"bad number after good levels",
         MakeBullets(L_BULT_CAPLETTER, u"", u"", u".", 1, 30),
         {1},
         L_ERROR_PARAMETER,
         u""},
        {"bullet character", MakeBullets(L_BULT_BULLET, u"", u"", u"", 0, 0), {}, L_OK, u"\u2022"},
        {"katakana with texts", MakeBullets(L_BULT_KATAKANA, u"<", u">", u"", 5, 5), {}, L_OK, u"<\u2022>"},
        {"asian number", MakeBullets(L_BULT_ASIANNUMBER, u"", u"", u"", 0, 0), {}, L_OK, u"\u2022"},
        {"no bullet", MakeBullets(L_BULT_NONE, u"(", u")", u"", 0, 0), {}, L_OK, u""},
        // A field without its terminator gives three units, never the fourth.
        {"fields without terminator",
         MakeBullets(N, u"abcd", u"efgh", u"ijkl", 1, 2),
         {1},
         L_OK,
         u"abc1ijk2efg"},
        {"field cut at its first zero",
         MakeBullets(N, std::u16string(u"a\0b", 3), u"", u"", 0, 1),
         {},
         L_OK,
         u"a1"},
        {"undefined bullet type",
         MakeBullets(static_cast<_LE_BULLETSTYPE>(9), u"", u"", u"", 0, 1),
         {},
         L_ERROR_PARAMETER,
         u""},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty vector's data() need not be null, so the null pointer is chosen explicitly.
        // Otherwise the rows for a missing array could test something else.
        const int* numbers = c.numbers.empty() ? nullptr : c.numbers.data();
        const VWCHAR sentinel[] = u"unchanged";
        // Starting from a known address lets the failure branch compare pointers and prove that
        // nothing was stored, which comparing texts could not do.
        const VWCHAR* text = sentinel;
        EXPECT_EQ(L_Bullets2Str(&c.bullets, &text, numbers), c.rc);
        // Guards both branches: a call that reported success but stored null would otherwise crash
        // the string constructor below.
        ASSERT_NE(text, nullptr);
        if (c.rc == L_OK) {
            EXPECT_EQ(std::u16string(text), c.text);
        } else {
            EXPECT_EQ(text, sentinel); // not written on failure
        }
    }
}

TEST_F(Bullets, TextGoesToTheCallersResultBuffer) {
    // The two texts differ in length and content, "12." and "VIII", so a buffer that was appended
    // to instead of emptied would show. After the second call a is not read again, because the
    // text it pointed to has been replaced.
    const _LS_BULLETS first = MakeBullets(L_BULT_NUMBER, u"", u".", u"", 0, 12);
    const _LS_BULLETS second = MakeBullets(L_BULT_CAPROMAN, u"", u"", u"", 0, 8);
    const VWCHAR* a = nullptr;
    const VWCHAR* b = nullptr;
    ASSERT_EQ(L_Bullets2Str(&first, &a, nullptr), L_OK);
    ASSERT_EQ(L_Bullets2Str(&second, &b, nullptr), L_OK);
    // The buffer is emptied for each call: it holds the last text and its terminator only.
    EXPECT_EQ(std::u16string(b), u"VIII");
    EXPECT_EQ(b, g_pVantuManager->ResultData());
    // The length is in bytes and includes the terminator: four letters and one zero make five
    // units. Since the text lives in the manager's buffer, a caller that needs it beyond the next
    // call has to copy it.
    EXPECT_EQ(g_pVantuManager->ResultLength(), 5u * sizeof(VWCHAR));
    EXPECT_EQ(L_Bullets2Str(nullptr, &a, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_Bullets2Str(&first, nullptr, nullptr), L_ERROR_PARAMETER);
}

// A record at level -1 produces just its prefix and suffix, so the text of the row reaches the
// layout unchanged and no numbers array is needed.
struct LetterCase {
    const char* name;
    std::u16string text; // as NUMBER prefix (up to three units) of a level -1 record
    _LE_BULLETSSPACE space;
    tagRECT rect;
    RECERR rc;
    std::vector<_LS_LETTER> letters; // rect and code; the baseline is the rect's height
};

// Sets only the two members that the loop reads from an expected letter. The baseline stays 0
// here, as the loop works it out from the rectangle.
_LS_LETTER L(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t code) {
    _LS_LETTER l{};
    l.rect = {left, top, right, bottom};
    l.code = code;
    return l;
}

// The expected edges follow one rule. The pitch is the text width divided by the number of
// letters, rounded down; each letter ends one pitch after its left edge, the next begins one unit
// later, and no edge passes the end of the text. For "ab" from 10 to 110 the pitch is 50: 10 to
// 60, then 61 to 111, which is held at 110.
TEST_F(Bullets, LettersAcrossTheRectangle) {
    // These limits make a rectangle of height 4294967295. The end of a text of two letters before
    // a tab would then be 5 x 4294967295 x 2 / 9 = 4772185883, more than a 32-bit coordinate can
    // hold, so the call must refuse it.
    const int32_t kMax = std::numeric_limits<int32_t>::max();
    const int32_t kMin = std::numeric_limits<int32_t>::min();
    // A trailing space counts as one more letter of equal pitch: width 100 for three letters gives
    // 33, hence 0 to 33, 34 to 67 and 68 to 100. A trailing tab takes what is left after the text,
    // whose end fits 5 x height x length / 9: for height 18 and two letters that is 20, so the tab
    // runs from 21 to the right edge. At height 1 and three letters the end is 1 and the pitch 0.
    // Less than two units of width per letter is an error.
    const LetterCase cases[] = {
        {"tab after the text",
         u"1.",
         L_BULS_TAB,
         {0, 0, 100, 18},
         L_OK,
         {L(0, 0, 10, 18, '1'), L(11, 0, 20, 18, '.'), L(21, 0, 100, 18, 9)}},
        {"space after the text",
         u"1.",
         L_BULS_SPACE,
         {0, 0, 100, 18},
         L_OK,
         {L(0, 0, 33, 18, '1'), L(34, 0, 67, 18, '.'), L(68, 0, 100, 18, 32)}},
        {"text across the whole width",
         u"ab",
         L_BULS_NONE,
         {10, 5, 110, 25},
         L_OK,
         {L(10, 5, 60, 25, 'a'), L(61, 5, 110, 25, 'b')}},
        {"exactly two units per letter",
         u"ab",
         L_BULS_NONE,
         {0, 0, 4, 10},
         L_OK,
         {L(0, 0, 2, 10, 'a'), L(3, 0, 4, 10, 'b')}},
        // A flat rectangle puts the tab's start before the last letters: they stop there.
        {"letters held at the tab",
         u"abc",
         L_BULS_TAB,
         {0, 0, 100, 1},
         L_OK,
         {L(0, 0, 0, 1, 'a'), L(1, 0, 1, 1, 'b'), L(1, 0, 1, 1, 'c'), L(2, 0, 100, 1, 9)}},
        {"below two units per letter", u"ab", L_BULS_TAB, {0, 0, 3, 10}, L_ERROR_PARAMETER, {}},
        {"inverted rectangle", u"a", L_BULS_NONE, {10, 0, 0, 10}, L_ERROR_PARAMETER, {}},
        {"empty text", u"", L_BULS_TAB, {0, 0, 100, 18}, L_ERROR_PARAMETER, {}},
        // 5 x height x length overflows 32 bits, the tab's position does not.
        {"tall tab in 64 bits",
         u"ab",
         L_BULS_TAB,
         {0, 0, 2000000000, 1000000000},
         L_OK,
         {L(0, 0, 555555555, 1000000000, 'a'), L(555555556, 0, 1111111111, 1000000000, 'b'),
          L(1111111112, 0, 2000000000, 1000000000, 9)}},
        {"tab beyond 32-bit coordinates", u"ab", L_BULS_TAB, {0, kMin, kMax, kMax}, L_ERROR_PARAMETER, {}},
        {"undefined bullet space",
         u"ab",
         static_cast<_LE_BULLETSSPACE>(3),
         {0, 0, 100, 18},
         L_ERROR_PARAMETER,
         {}},
    };
    for (const LetterCase& c : cases) {
        SCOPED_TRACE(c.name);
        _LS_BULLETS b = MakeBullets(L_BULT_NUMBER, c.text, u"", u"", -1, 0);
        b.space = c.space;
        b.origRect = c.rect;
        // The pointer is never followed. It only has to differ from null, so that the null
        // expected after a failure must have been written by the call.
        _LS_LETTER* letters = reinterpret_cast<_LS_LETTER*>(&b); // anything but null
        int count = -1;
        EXPECT_EQ(L_Bullets2Letters(&b, &letters, &count, nullptr), c.rc);
        if (c.rc != L_OK) {
            EXPECT_EQ(letters, nullptr);
            EXPECT_EQ(count, 0);
            continue;
        }
        // Must stop the test on a mismatch, because the loop indexes the expected letters by the
        // returned count and would run past the end of the vector.
        ASSERT_EQ(count, static_cast<int>(c.letters.size()));
        ASSERT_NE(letters, nullptr);
        for (int i = 0; i < count; ++i) {
            SCOPED_TRACE(i);
            const _LS_LETTER& want = c.letters[i];
            // The appended tab (9) or space (32) has baseline 0, while a text letter has the
            // height of the rectangle, for example 18 - 0 = 18. The cast keeps the low 16 bits, so
            // the row of height 1000000000 expects -13824.
            const bool spaceLetter = want.code == 9 || want.code == 32;
            ExpectLetter(letters[i], want.rect, want.code,
                         spaceLetter ? 0 : static_cast<int16_t>(c.rect.bottom - c.rect.top));
        }
    }
}

// Whatever the reason for the failure, an output pointer that was given is cleared: letters to
// null, count to 0. The variables are therefore set to something else again before the calls whose
// clearing is checked.
TEST_F(Bullets, LetterFailuresHandOutNothing) {
    _LS_BULLETS b = MakeBullets(L_BULT_NUMBER, u"", u"", u"", 0, 0); // needs the missing array
    b.origRect = {0, 0, 100, 18};
    _LS_LETTER dummy{};
    _LS_LETTER* letters = &dummy;
    int count = 5;
    EXPECT_EQ(L_Bullets2Letters(&b, &letters, &count, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(letters, nullptr);
    EXPECT_EQ(count, 0);

    // The previous call failed while building the text; this one gets past that point, since type
    // NONE gives an empty text with L_OK, and is refused by the layout.
    b.type = L_BULT_NONE; // an empty text has nothing to lay out
    EXPECT_EQ(L_Bullets2Letters(&b, &letters, &count, nullptr), L_ERROR_PARAMETER);

    // Reset because the first call already cleared it. The missing count is an error, yet letters
    // must still come back null.
    letters = &dummy;
    EXPECT_EQ(L_Bullets2Letters(&b, &letters, nullptr, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(letters, nullptr);
    count = 5;
    // Two arguments are null at once, and the one output that was given is cleared all the same.
    EXPECT_EQ(L_Bullets2Letters(nullptr, nullptr, &count, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(count, 0);
}

// Uses no fixture, so the library is not running. The two functions differ on failure:
// L_Bullets2Str leaves the caller's pointer alone, while L_Bullets2Letters clears both outputs,
// here as with any refused parameter above.
TEST(BulletsWithoutLibrary, NeedTheResultBuffer) {
    const _LS_BULLETS b = MakeBullets(L_BULT_BULLET, u"", u"", u"", 0, 0);
    const VWCHAR sentinel[] = u"x";
    const VWCHAR* text = sentinel;
    EXPECT_EQ(L_Bullets2Str(&b, &text, nullptr), L_ERROR_MUSTINIT);
    EXPECT_EQ(text, sentinel);
    _LS_LETTER dummy{};
    _LS_LETTER* letters = &dummy;
    int count = 3;
    EXPECT_EQ(L_Bullets2Letters(&b, &letters, &count, nullptr), L_ERROR_MUSTINIT);
    EXPECT_EQ(letters, nullptr);
    EXPECT_EQ(count, 0);
}

// ---- zone kinds -------------------------------------------------------------------------------------

TEST(ZoneKinds, EngineKindsToZoneTypes) {
    // Each kind has two expected results: plain for predoc 0, predoc for any other value. Kinds 3,
    // 4 and 5 ignore the flag, and kinds from 9 upwards count as graphics instead of being
    // refused.
    struct Row {
        uint32_t kind;
        _LE_ZONETYPE plain;
        _LE_ZONETYPE predoc;
    };
    const Row rows[] = {
        {0, L_ZONE_TEXT, L_ZONE_PREDOC_TEXT},
        {1, L_ZONE_TABLE, L_ZONE_PREDOC_TABLE},
        {2, L_ZONE_GRAPHICS, L_ZONE_PREDOC_GRAPHICS},
        {3, L_ZONE_GRAPHICS, L_ZONE_GRAPHICS},
        {4, L_ZONE_IGNORE, L_ZONE_IGNORE},
        {5, L_ZONE_FORM, L_ZONE_FORM},
        {6, L_ZONE_TEXT, L_ZONE_PREDOC_TEXT},
        {7, L_ZONE_TEXT, L_ZONE_PREDOC_TEXT},
        {8, L_ZONE_TEXT, L_ZONE_PREDOC_TEXT},
        {9, L_ZONE_GRAPHICS, L_ZONE_GRAPHICS},
        {1000, L_ZONE_GRAPHICS, L_ZONE_GRAPHICS},
        {0xFFFFFFFFu, L_ZONE_GRAPHICS, L_ZONE_GRAPHICS},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // -3 shows that the flag is tested for being nonzero, not for being equal to 1.
        for (int predoc : {0, 1, -3}) {
            _LE_ZONETYPE type = static_cast<_LE_ZONETYPE>(77);
            EXPECT_EQ(L_ConvertOCRZoneType2VantuZoneType(static_cast<ZONETYPE>(r.kind), predoc, &type), L_OK);
            EXPECT_EQ(type, predoc ? r.predoc : r.plain) << "predoc " << predoc;
        }
    }
    EXPECT_EQ(L_ConvertOCRZoneType2VantuZoneType(static_cast<ZONETYPE>(0), 0, nullptr), L_ERROR_PARAMETER);
}

// This is not the inverse of the conversion above. Kind 6 becomes a text zone and returns as 0,
// kind 3 becomes graphics and returns as 2, and a form zone, which kind 5 gives, has no kind to
// return to.
TEST(ZoneKinds, ZoneTypesToEngineKinds) {
    // Start value of the output. A row that expects it back says that the type has no engine kind:
    // the call still answers L_OK and sets predoc to 0, but leaves kind alone, so a caller has to
    // initialise kind to notice.
    constexpr uint32_t kUnwritten = 0x5A5A;
    struct Row {
        uint32_t type;
        uint32_t kind;
        int predoc;
    };
    const Row rows[] = {
        {L_ZONE_TEXT, 0, 0},         {L_ZONE_TABLE, 1, 0},           {L_ZONE_GRAPHICS, 2, 0},
        {L_ZONE_MULTICOL, 0, 0},     {L_ZONE_REVERSETEXT, 0, 0},     {L_ZONE_IGNORE, 4, 0},
        {L_ZONE_AUTO, 3, 0},         {L_ZONE_FRAME, kUnwritten, 0},  {L_ZONE_PREDOC_TEXT, 0, 1},
        {L_ZONE_PREDOC_TABLE, 1, 1}, {L_ZONE_PREDOC_GRAPHICS, 2, 1}, {L_ZONE_FORM, kUnwritten, 0},
        {12, kUnwritten, 0},         {0xFFFFFFFFu, kUnwritten, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        int predoc = 7;
        ZONETYPE kind = static_cast<ZONETYPE>(kUnwritten);
        EXPECT_EQ(L_ConvertVantuZoneType2OcrZoneType(static_cast<_LE_ZONETYPE>(r.type), &predoc, &kind),
                  L_OK);
        EXPECT_EQ(static_cast<uint32_t>(kind), r.kind);
        EXPECT_EQ(predoc, r.predoc);
    }
    int predoc = 7;
    ZONETYPE kind{};
    EXPECT_EQ(L_ConvertVantuZoneType2OcrZoneType(L_ZONE_TEXT, nullptr, &kind), L_ERROR_PARAMETER);
    EXPECT_EQ(L_ConvertVantuZoneType2OcrZoneType(L_ZONE_TEXT, &predoc, nullptr), L_ERROR_PARAMETER);
    // The second call had a valid predoc and a null kind. The old value 7 shows that both pointers
    // are checked before either is written.
    EXPECT_EQ(predoc, 7);
}

// ---- text direction ---------------------------------------------------------------------------------

TEST(TextDirection, FlagsForEveryRotationAndDirection) {
    // Rows: rotations 1 to 4; columns: directions 1 to 6; each cell f1 to f5.
    const char* const table[4][6] = {
        {"10000", "10000", "00000", "01010", "01011", "00111"},
        {"01011", "01111", "10111", "11101", "11100", "10000"},
        {"11100", "11000", "01100", "00110", "00111", "01011"},
        {"00111", "00011", "11011", "10001", "10000", "11100"},
    };
    // Both loops run one step past the known values on each side: rotations 0 and 5, directions 0
    // and 7.
    for (uint32_t rotation = 0; rotation <= 5; ++rotation) {
        for (uint32_t direction = 0; direction <= 7; ++direction) {
            SCOPED_TRACE(testing::Message() << "rotation " << rotation << " direction " << direction);
            // Outside these ranges the call still answers L_OK and writes none of the five flags,
            // so the result code does not tell a caller whether they are valid.
            const bool known = rotation >= 1 && rotation <= 4 && direction >= 1 && direction <= 6;
            // Start from each flag's opposite so that every write shows, and no write in the other
            // cases leaves the two patterns unchanged.
            for (bool start : {false, true}) {
                bool f[5] = {start, !start, start, !start, start};
                const bool before[5] = {f[0], f[1], f[2], f[3], f[4]};
                EXPECT_EQ(L_GetTextDirectionAttribute(static_cast<_LE_TEXTDIRECTION>(direction),
                                                      static_cast<IMG_ROTATE>(rotation), f[0], f[1], f[2],
                                                      f[3], f[4]),
                          L_OK);
                for (int i = 0; i < 5; ++i) {
                    // The table counts from 0 and the enumerations from 1. Rotation 2 with
                    // direction 6 reads table[1][5], "10000": the first flag is true and the
                    // others false.
                    const bool want = known ? table[rotation - 1][direction - 1][i] == '1' : before[i];
                    EXPECT_EQ(f[i], want) << "flag " << i + 1;
                }
            }
        }
    }
    bool a = true, b = true, c = true, d = true, e = true;
    EXPECT_EQ(L_GetTextDirectionAttribute(static_cast<_LE_TEXTDIRECTION>(0xFFFFFFFFu),
                                          static_cast<IMG_ROTATE>(0xFFFFFFFFu), a, b, c, d, e),
              L_OK);
    EXPECT_TRUE(a && b && c && d && e);
}

// ---- tab order --------------------------------------------------------------------------------------

const L_OBJTYPE kTabTypes[] = {OBJTYP_LTABLE,      OBJTYP_LFORMGROUP, OBJTYP_LCHECKBOX,
                               OBJTYP_LCIRCLETEXT, OBJTYP_LINPUTLINE, OBJTYP_LFILLGRAPHICS};

// What a fake setter saw: how often it was called, and the two identifiers of the last call.
struct SetterCall {
    int calls = 0;
    _LS_OBJID object = 0;
    _LS_OBJID neighbour = 0;
};
// The routes take plain function pointers, which carry no state of their own, so the fakes record
// into globals. SetUp clears them for each test.
SetterCall g_prevCall;
SetterCall g_nextCall;

// The fakes' answers. The router has to hand them back unchanged, an error such as
// L_ERROR_READONLY included.
constexpr RECERR kPrevResult = static_cast<RECERR>(0x0004DA04);
constexpr RECERR kNextResult = L_ERROR_READONLY;

RECERR FakeSetPrev(_LS_OBJID object, _LS_OBJID neighbour) {
    // The new record is built from the old count before it is assigned, so the count goes on while
    // both identifiers are replaced.
    g_prevCall = {g_prevCall.calls + 1, object, neighbour};
    return kPrevResult;
}
RECERR FakeSetNext(_LS_OBJID object, _LS_OBJID neighbour) {
    g_nextCall = {g_nextCall.calls + 1, object, neighbour};
    return kNextResult;
}

// No family is linked into this test program, so every route starts and ends unregistered.
class TabRouting : public ::testing::Test {
protected:
    void SetUp() override {
        g_prevCall = {};
        g_nextCall = {};
    }
    // Registrations outlive the fixture object. Without this a later test would still find the
    // fakes behind a type that it expects to be unrouted. A pair of null setters takes the
    // registration away.
    void TearDown() override {
        for (L_OBJTYPE t : kTabTypes) vantu::RegisterTabSetters(t, nullptr, nullptr);
    }
};

TEST_F(TabRouting, UnregisteredTypesAnswerObjectType) {
    for (uint32_t t = 0; t <= 64; ++t) {
        SCOPED_TRACE(t);
        EXPECT_EQ(vantu::RouteSetPrevTab(static_cast<L_OBJTYPE>(t), 1, 2), L_ERROR_OBJTYPE);
        EXPECT_EQ(vantu::RouteSetNextTab(static_cast<L_OBJTYPE>(t), 1, 2), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(vantu::RouteSetPrevTab(L_OBJTYPE_FORCE32, 1, 2), L_ERROR_OBJTYPE);
    // Only the six types with a tab order take setters.
    EXPECT_FALSE(vantu::RegisterTabSetters(OBJTYP_LPARA, FakeSetPrev, FakeSetNext));
    EXPECT_EQ(vantu::RouteSetPrevTab(OBJTYP_LPARA, 1, 2), L_ERROR_OBJTYPE);
    // The refused registration left no trace: the route neither answered with the fake's result
    // nor called it.
    EXPECT_EQ(g_prevCall.calls, 0);
}

TEST_F(TabRouting, RegisteredSettersGetBothIdentifiersAndGiveTheirResult) {
    for (L_OBJTYPE type : kTabTypes) {
        SCOPED_TRACE(type);
        g_prevCall = {};
        g_nextCall = {};
        ASSERT_TRUE(vantu::RegisterTabSetters(type, FakeSetPrev, FakeSetNext));
        // No objects exist for these identifiers. The route goes by the type argument alone and
        // passes both values on unread.
        const _LS_OBJID object = VantuMakeId(3, 1, 40), neighbour = VantuMakeId(3, 1, 41);
        EXPECT_EQ(vantu::RouteSetPrevTab(type, object, neighbour), kPrevResult);
        EXPECT_EQ(g_prevCall.calls, 1);
        EXPECT_EQ(g_prevCall.object, object);
        EXPECT_EQ(g_prevCall.neighbour, neighbour);
        // The identifiers are swapped for this call, so a route that mixed up the two setters or
        // their arguments would show.
        EXPECT_EQ(vantu::RouteSetNextTab(type, neighbour, object), kNextResult);
        EXPECT_EQ(g_nextCall.calls, 1);
        EXPECT_EQ(g_nextCall.object, neighbour);
        EXPECT_EQ(g_nextCall.neighbour, object);
        // The other types stay unrouted.
        for (L_OBJTYPE other : kTabTypes) {
            if (other != type) {
                EXPECT_EQ(vantu::RouteSetPrevTab(other, object, neighbour), L_ERROR_OBJTYPE);
            }
        }
        // Still one call: none of the attempts through the other five types reached this type's
        // setter.
        EXPECT_EQ(g_prevCall.calls, 1);
        // Taking the setters out before the next round is needed for the check above, which
        // expects every other type to be without a route.
        ASSERT_TRUE(vantu::RegisterTabSetters(type, nullptr, nullptr));
        EXPECT_EQ(vantu::RouteSetNextTab(type, object, neighbour), L_ERROR_OBJTYPE);
    }
}

TEST_F(TabRouting, ExportedSettersRefuseObjectsWithoutATabOrder) {
    // With all six types registered, a refusal below can only come from the identifier naming no
    // object with a tab order, not from a missing setter.
    for (L_OBJTYPE t : kTabTypes) vantu::RegisterTabSetters(t, FakeSetPrev, FakeSetNext);
    // Without a library no identifier names an object.
    EXPECT_EQ(L_LSetPrevTab(VantuMakeId(1, 0, 5), VantuMakeId(1, 0, 6)), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LSetNextTab(VantuMakeId(1, 0, 5), VantuMakeId(1, 0, 6)), L_ERROR_OBJTYPE);
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    EXPECT_EQ(L_LSetPrevTab(0, 0), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LSetNextTab(0, VantuMakeId(1, 0, 6)), L_ERROR_OBJTYPE);
    // A slot without a file, and the tab constant, which is no object with a tab order.
    EXPECT_EQ(L_LSetPrevTab(VantuMakeId(200, 0, 5), 0), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LSetNextTab(VantuMakeId(1, 0, L_LOCALID_TAB), 0), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(g_prevCall.calls + g_nextCall.calls, 0);
}

// An object of any type, enough for the table to know its type.
class Typed : public CVantuObject {
public:
    Typed(CVantuObjList* table, uint32_t type) : CVantuObject(table, type, 0) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

TEST_F(TabRouting, ExportedSettersRouteByTheTypeOfTheObject) {
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    {
        // The inner scope destroys the table before L_QuitVantu runs, while the manager still
        // exists.
        CVantuObjList table;
        const uint16_t slot = g_pVantuManager->AllocSlot(&table);
        ASSERT_NE(slot, 0);
        // The slot has to be set before MakeObjId is used, because the identifier must name the
        // slot under which the manager finds this table.
        table.SetSlot(slot);
        const _LS_OBJID lTable = table.MakeObjId(table.NewId(new Typed(&table, OBJTYP_LTABLE)));
        const _LS_OBJID checkBox = table.MakeObjId(table.NewId(new Typed(&table, OBJTYP_LCHECKBOX)));
        const _LS_OBJID para = table.MakeObjId(table.NewId(new Typed(&table, OBJTYP_LPARA)));
        // Checks the lookup on which the exported setters depend. If the manager could not tell
        // the type, the refusals below would pass for the wrong reason.
        ASSERT_EQ(g_pVantuManager->GetObjType(lTable), OBJTYP_LTABLE);

        // The check box's family is not registered: its objects have no route yet.
        ASSERT_TRUE(vantu::RegisterTabSetters(OBJTYP_LTABLE, FakeSetPrev, FakeSetNext));
        EXPECT_EQ(L_LSetPrevTab(lTable, checkBox), kPrevResult);
        EXPECT_EQ(g_prevCall.object, lTable);
        EXPECT_EQ(g_prevCall.neighbour, checkBox);
        // A neighbour of 0 is passed to the setter as it is; the router does not require it to
        // name an object.
        EXPECT_EQ(L_LSetNextTab(lTable, 0), kNextResult);
        EXPECT_EQ(g_nextCall.object, lTable);
        EXPECT_EQ(g_nextCall.neighbour, 0u);
        // The type of the first object decides. The neighbour is a table with registered setters,
        // but that does not help a check box without any.
        EXPECT_EQ(L_LSetPrevTab(checkBox, lTable), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LSetNextTab(para, lTable), L_ERROR_OBJTYPE);
        // A local id beyond the table names nothing.
        EXPECT_EQ(L_LSetPrevTab(table.MakeObjId(999), lTable), L_ERROR_OBJTYPE);
        // The counts are those of the two successful calls, so none of the three refused ones
        // reached a fake.
        EXPECT_EQ(g_prevCall.calls, 1);
        EXPECT_EQ(g_nextCall.calls, 1);
        // Released while the table is still alive, so that the manager does not keep a slot
        // pointing to a destroyed table.
        g_pVantuManager->ReleaseSlot(slot);
    }
    EXPECT_EQ(L_QuitVantu(), L_OK);
}

} // namespace
