// Rule lines, fonts and frames of a physical page: their new values, setters and refusals, the
// nested frames of a frame, their dumps and their records at every file version (byte by byte,
// through real files and damaged).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "VantuPhysLists.h"
#include "codec/LObjData.h"
#include "physical/LPFont.h"
#include "physical/LPFrame.h"
#include "physical/LPRuleLine.h"

namespace {

using namespace ptest;

using Bytes = std::vector<uint8_t>;

// Least significant byte first, whatever the byte order of the machine: 0x01020304 is appended as
// 04 03 02 01. Signed values are cast by the caller, so -3 goes out as FD FF FF FF.
void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Used for the units of a font name: 'A' is appended as 41 00.
void Le16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Every object of a new file starts its record with two empty lists: 32 bytes.
constexpr size_t kBase = 32;

// Common ground of the rule line, font and frame tests. The tests work through ids and the L_
// calls; the helpers here reach past those calls to the table entry and the object behind an id,
// so that lock counts, modified marks and raw records can be checked as well.
class Children : public PhysPageTest {
protected:
    // An add or insert call hands its object back locked. Dropping that lock here lets a test
    // start from a lock count of 0, which the open and close checks and the "not opened" warning
    // rely on. An id of 0 is passed through, so the result of a failed call stays visible to the
    // test.
    _LS_OBJID Loose(_LS_OBJID id) {
        if (id) TableOf(id)->Unlock(VantuIdLocal(id));
        return id;
    }
    // The id must name a live object of class T: the result of the cast is dereferenced without a
    // test, so a wrong T ends the run instead of failing one check.
    template <class T> T& Obj(_LS_OBJID id) {
        return *dynamic_cast<T*>(EntryOf(id, VantuIdLocal(id))->object);
    }
    // The mark stays from earlier changes, so a test that wants to see the effect of one call runs
    // Settle before it.
    bool Modified(_LS_OBJID id) {
        return (TableOf(id)->GetStatus(VantuIdLocal(id)) & CVantuObjList::kModified) != 0;
    }
    // Saves the session so that marks of earlier changes are gone. The ASSERT leaves just this
    // helper when it fails; the calling test goes on.
    void Settle(_LS_OBJID id) { ASSERT_EQ(L_SaveVantuSession(id), L_OK); }
    // The object's record at `version`, after the base part.
    Bytes Stored(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        // The version goes in before Write, because the object picks the layout of its record from
        // the buffer's version.
        buf.SetVersion(version);
        object.Write(buf);
        EXPECT_EQ(buf.GetType(), object.GetType());
        EXPECT_GE(buf.GetLength(), kBase);
        return Bytes(buf.GetData() + kBase, buf.GetData() + buf.GetLength());
    }
    // Keeps the base part, which the loading constructor reads first; Load and EveryCutFails
    // therefore take records made here and not by Stored.
    Bytes Whole(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        object.Write(buf);
        return Bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    }
    // Builds a T from `bytes` as its record at `version`; the failure, or {0, ""}.
    template <class T>
    Failure Load(CVantuObjList* table, uint32_t type, const Bytes& bytes, uint32_t version) {
        // The record is built by hand instead of being read from a file, so a test can pair any
        // bytes with any type and version.
        CLObjData record;
        record.SetVersion(version);
        record.SetType(type);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The object lives just inside the lambda. What is tested is its loading constructor;
        // nothing of it is left for the test afterwards.
        return Catch([&] { T loaded(table, record); });
    }
    // Every cut of a good record fails cleanly, and the whole record loads.
    template <class T>
    void EveryCutFails(CVantuObjList* table, uint32_t type, const Bytes& whole, uint32_t version) {
        // Loading the whole record first gives the cuts their meaning: without it a record that
        // can't be loaded at all would pass every check of the loop.
        EXPECT_EQ(Load<T>(table, type, whole, version).code, 0);
        // Starts at an empty record and ends one byte short. A rule line record of 32 + 48 bytes
        // gives 80 cuts, the first 32 of them within the base part.
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            // Any failure code will do here, since a cut can fall in different fields. The exact
            // code and message are pinned down once, in the rule line record test.
            EXPECT_NE(
                Load<T>(table, type, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), version)
                    .code,
                0);
        }
    }
    std::string DumpOf(CVantuObject& object) {
        // The buffer is zeroed and its size goes along as the limit; the returned string ends at
        // the first zero byte.
        std::vector<char> text(4096, 0);
        object.Dump(text.data(), text.size());
        return text.data();
    }
};

// Plays two parts: it is what a line reads as before it is set, and, given to a setter, it means
// "leave this line alone". The style alone decides the second part; the tests also pass L_LS_NOSET
// with other widths and colors.
const _LS_LINEATTR kNoSet{L_LS_NOSET, 20, 0x80000000u};

// Compares field by field, so bytes between or after the fields can't make equal values differ.
bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}
bool Same(const _LS_POSITION& a, const _LS_POSITION& b) { return a.x == b.x && a.y == b.y; }

// ---- rule lines ------------------------------------------------------------------------------------

TEST_F(Children, ANewRuleLineHoldsItsDefaults) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    // Each result starts with a value that differs from the expected one (1,1 against 0,0 and 9
    // against 0), so a getter that returns L_OK without writing anything is caught.
    _LS_LINEATTR line{};
    _LS_POSITION a{1, 1}, b{1, 1}, c{1, 1}, d{1, 1};
    uint32_t status = 9;
    EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
    EXPECT_TRUE(Same(line, kNoSet));
    EXPECT_EQ(L_PRLGetOrigPosition(rl, &a, &b), L_OK);
    EXPECT_EQ(L_PRLGetPosition(rl, &c, &d), L_OK);
    for (const _LS_POSITION& p : {a, b, c, d}) EXPECT_TRUE(Same(p, _LS_POSITION{0, 0}));
    EXPECT_EQ(L_PRLGetStatus(rl, &status), L_OK);
    EXPECT_EQ(status, 0u);
    ClosePage(page);
}

TEST_F(Children, RuleLineValuesAreStoredAsGivenAndThePairsStayApart) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    _LS_LINEATTR line{};
    // "Not set" is no change: nothing stored, nothing marked.
    Settle(page);
    // Must follow the Settle above: adding the rule line is itself a change, and its mark would
    // hide whether this call set one.
    EXPECT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_NOSET, 5, 0x123}), L_OK);
    EXPECT_FALSE(Modified(rl));
    EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
    EXPECT_TRUE(Same(line, kNoSet));
    EXPECT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_SIMPLE, 7, 0x00FF00}), L_OK);
    EXPECT_TRUE(Modified(rl));
    // The second half of the rule: once a real style is stored, "not set" doesn't reset it. The
    // line below still reads L_LS_SIMPLE, 7, 0x00FF00, not the 1 and 2 given here.
    EXPECT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_NOSET, 1, 2}), L_OK);
    EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
    EXPECT_TRUE(Same(line, _LS_LINEATTR{L_LS_SIMPLE, 7, 0x00FF00}));
    // Any other style, also one without a name, is taken.
    EXPECT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{static_cast<_LE_LINESTYLE>(99), -4, 1}), L_OK);
    EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
    EXPECT_EQ(static_cast<uint32_t>(line.style), 99u);

    // Start and end are the same point and x is negative; both are taken as they are. The two
    // pairs are then set one after the other, and after each set the other pair is read, so a
    // setter writing to the wrong pair shows up.
    EXPECT_EQ(L_PRLSetPosition(rl, _LS_POSITION{-5, 6}, _LS_POSITION{-5, 6}), L_OK);
    _LS_POSITION s{}, e{};
    EXPECT_EQ(L_PRLGetOrigPosition(rl, &s, &e), L_OK);
    EXPECT_TRUE(Same(s, _LS_POSITION{0, 0}) && Same(e, _LS_POSITION{0, 0}));
    EXPECT_EQ(L_PRLSetOrigPosition(rl, _LS_POSITION{1, 2}, _LS_POSITION{3, 4}), L_OK);
    EXPECT_EQ(L_PRLGetPosition(rl, &s, &e), L_OK);
    EXPECT_TRUE(Same(s, _LS_POSITION{-5, 6}) && Same(e, _LS_POSITION{-5, 6}));
    EXPECT_EQ(L_PRLGetOrigPosition(rl, &s, &e), L_OK);
    EXPECT_TRUE(Same(s, _LS_POSITION{1, 2}) && Same(e, _LS_POSITION{3, 4}));
    uint32_t status = 0;
    // All 32 bits are kept; no bit is masked off.
    EXPECT_EQ(L_PRLSetStatus(rl, 0xFFFFFFFFu), L_OK);
    EXPECT_EQ(L_PRLGetStatus(rl, &status), L_OK);
    EXPECT_EQ(status, 0xFFFFFFFFu);
    // Results go through pointers the caller must give.
    EXPECT_EQ(L_PRLGetLineAttr(rl, nullptr), L_ERROR_PARAMETER);
    // One missing pointer of the two is enough for a refusal.
    EXPECT_EQ(L_PRLGetPosition(rl, &s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PRLGetOrigPosition(rl, nullptr, &e), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PRLGetStatus(rl, nullptr), L_ERROR_PARAMETER);
    // Another kind of object is refused by the family.
    EXPECT_EQ(L_PRLSetStatus(page, 1), L_ERROR_OBJTYPE);
    ClosePage(page);
}

TEST_F(Children, RuleLineOpenCloseSaveAndDelete) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    const _LS_OBJID other = Loose(L_PPGAddPRuleLine(page));
    CVantuObjList* table = TableOf(rl);
    // A close without an open does nothing.
    EXPECT_EQ(L_PRLClosePRuleLine(rl), L_OK);
    // The count stays at 0 and doesn't go below it, so the open that follows brings it to exactly
    // 1.
    EXPECT_EQ(table->GetLockCount(VantuIdLocal(rl)), 0);
    EXPECT_EQ(L_PRLOpenPRuleLine(rl), L_OK);
    EXPECT_EQ(table->GetLockCount(VantuIdLocal(rl)), 1);
    EXPECT_EQ(L_PRLClosePRuleLine(rl), L_OK);
    EXPECT_EQ(table->GetLockCount(VantuIdLocal(rl)), 0);
    int32_t n = 0;
    // Saving here is a cut: the rule line leaves the page's list, so the count falls from 2 to 1,
    // and its id is parked in the scratch area, where the next calls find it.
    EXPECT_EQ(L_PRLSave(rl), L_OK);
    EXPECT_EQ(L_PPGGetNumberOfPRuleLine(page, &n), L_OK);
    EXPECT_EQ(n, 1);
    _LS_OBJID parked = 0;
    EXPECT_EQ(L_GetFromScratch(page, &parked), L_OK);
    EXPECT_EQ(parked, rl);
    EXPECT_EQ(L_PRLDeletePRuleLine(other), L_OK);
    EXPECT_FALSE(table->Exists(VantuIdLocal(other)));
    // Now 0, not 1: the parked rule line no longer counts as one of the page.
    EXPECT_EQ(L_PPGGetNumberOfPRuleLine(page, &n), L_OK);
    EXPECT_EQ(n, 0);
    ClosePage(page);
}

TEST_F(Children, RuleLineTheRecordIsTheSameInEveryVersion) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    // The twelve values are all different, and some are negative, so swapped fields or a lost sign
    // change the bytes.
    ASSERT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_DOUBLE, -3, 0xA1B2C3}), L_OK);
    ASSERT_EQ(L_PRLSetOrigPosition(rl, _LS_POSITION{1, -2}, _LS_POSITION{3, 4}), L_OK);
    ASSERT_EQ(L_PRLSetPosition(rl, _LS_POSITION{5, 6}, _LS_POSITION{-7, 8}), L_OK);
    ASSERT_EQ(L_PRLSetStatus(rl, 0xDEADBEEF), L_OK);
    Bytes expected;
    // The order of the record: style, width and color, then the original start and end, the start
    // and end, and the status. Twelve values of 4 bytes make the 48 checked below.
    for (uint32_t v : {uint32_t{L_LS_DOUBLE}, static_cast<uint32_t>(-3), 0xA1B2C3u, 1u,
                       static_cast<uint32_t>(-2), 3u, 4u, 5u, 6u, static_cast<uint32_t>(-7), 8u, 0xDEADBEEFu})
        Le32(expected, v);
    ASSERT_EQ(expected.size(), 48u);
    for (uint32_t version : {0x2005u, 0x2000u, 0x1030u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(Obj<CLPRuleLine>(rl), version), expected);
        EveryCutFails<CLPRuleLine>(TableOf(rl), OBJTYP_PRULELINE, Whole(Obj<CLPRuleLine>(rl), version),
                                   version);
    }
    // One byte short cuts into the status, the last field. Here the exact failure matters, not
    // just that there is one.
    const Bytes whole = Whole(Obj<CLPRuleLine>(rl), L_VANTU_VERSION);
    EXPECT_EQ(Load<CLPRuleLine>(TableOf(rl), OBJTYP_PRULELINE, Bytes(whole.begin(), whole.end() - 1),
                                L_VANTU_VERSION),
              (Failure{L_FERROR_INTERNAL, "Object Data Length"}));
    // The bytes are good and complete; the type alone is wrong, and that is enough to be refused.
    EXPECT_EQ(Load<CLPRuleLine>(TableOf(rl), OBJTYP_PFONT, whole, L_VANTU_VERSION).code, L_ERROR_OBJTYPE);
    ClosePage(page);
}

TEST_F(Children, RuleLinesOfOldAndNewFilesReadBackWhole) {
    for (uint32_t version : {0x2005u, 0x1008u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // A name for each version, so the rounds don't share a file: 0x2005 gives "rl8197.qzt".
        const std::string name = "rl" + std::to_string(version) + ".qzt";
        _LS_OBJID page = NewPage({}, version, name);
        const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
        ASSERT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_DASH, 9, 0x10}), L_OK);
        ASSERT_EQ(L_PRLSetOrigPosition(rl, _LS_POSITION{1, 2}, _LS_POSITION{3, 4}), L_OK);
        ASSERT_EQ(L_PRLSetPosition(rl, _LS_POSITION{5, 6}, _LS_POSITION{7, 8}), L_OK);
        ASSERT_EQ(L_PRLSetStatus(rl, 42), L_OK);
        ClosePage(page);
        _LS_OBJID header = OpenFile(name);
        // The page was closed and the file opened again, so the values checked from here on come
        // out of the file and not from the objects that were set above.
        page = PageOf(header);
        _LS_OBJID back = 0;
        ASSERT_EQ(L_PPGInitPRuleLineIterator(page, nullptr, 0), L_OK);
        ASSERT_EQ(L_PPGNextPRuleLineId(page, &back, nullptr), L_OK);
        // The id is the same as before the close, which is why the getters below can go on using
        // rl.
        ASSERT_EQ(back, rl);
        _LS_LINEATTR line{};
        _LS_POSITION a{}, b{}, c{}, d{};
        uint32_t status = 0;
        EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
        EXPECT_TRUE(Same(line, _LS_LINEATTR{L_LS_DASH, 9, 0x10}));
        EXPECT_EQ(L_PRLGetOrigPosition(rl, &a, &b), L_OK);
        EXPECT_EQ(L_PRLGetPosition(rl, &c, &d), L_OK);
        EXPECT_TRUE(Same(a, {1, 2}) && Same(b, {3, 4}) && Same(c, {5, 6}) && Same(d, {7, 8}));
        EXPECT_EQ(L_PRLGetStatus(rl, &status), L_OK);
        EXPECT_EQ(status, 42u);
        CloseFile(header);
    }
}

TEST_F(Children, RuleLineTheDumpShowsEveryField) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    ASSERT_EQ(L_PRLSetLineAttr(rl, _LS_LINEATTR{L_LS_SIMPLE, 15, 0xFF}), L_OK);
    ASSERT_EQ(L_PRLSetOrigPosition(rl, _LS_POSITION{1, 2}, _LS_POSITION{3, 4}), L_OK);
    ASSERT_EQ(L_PRLSetPosition(rl, _LS_POSITION{5, 6}, _LS_POSITION{7, 8}), L_OK);
    ASSERT_EQ(L_PRLSetStatus(rl, 0xAB), L_OK);
    const std::string text = DumpOf(Obj<CLPRuleLine>(rl));
    const std::string id = std::to_string(VantuIdLocal(rl));
    std::string line, pos1, pos2, pos3, pos4;
    {
        std::vector<char> b(256, 0);
        // The helpers take the room left in the buffer through a pointer, so it has to be a
        // variable and is set afresh for each string.
        size_t r = b.size();
        L_AddLineAttrStr(b.data(), _LS_LINEATTR{L_LS_SIMPLE, 15, 0xFF}, &r);
        line = b.data();
    }
    // Each call has its own zeroed buffer, so the string holds this one position and nothing of an
    // earlier one.
    auto pos = [](_LS_POSITION p) {
        std::vector<char> b(256, 0);
        size_t r = b.size();
        L_AddPositionStr(b.data(), p, &r);
        return std::string(b.data());
    };
    // The values inside are made with the same helpers, so this check fixes the labels, their
    // order and the line breaks, not how a color or position is written. The status is in lower
    // case hex without a prefix: 0xAB shows as ab.
    EXPECT_EQ(text, "********** CLPRuleLine **********\nLocalId: " + id + "\nLine (Style, Width, Color ): " +
                        line + "\nOriginal Position start(x,y), end(x,y): " + pos({1, 2}) +
                        ", : " + pos({3, 4}) + "\nPosition start(x,y), end(x,y): " + pos({5, 6}) +
                        ", : " + pos({7, 8}) + "\nStatus Bits: ab\n");
    ClosePage(page);
}

// ---- fonts --------------------------------------------------------------------------------------------

// A record with a distinct value in every byte, the padding included.
_LS_PFONT Pattern() {
    // Filled through its bytes and not its fields, since fields can't reach the padding. Offset 0
    // holds 1 and offset 26 holds 27; as no byte is 0, a dropped, moved or zeroed byte can be told
    // from a kept one.
    _LS_PFONT font;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&font);
    for (size_t i = 0; i < sizeof font; ++i) bytes[i] = static_cast<uint8_t>(i + 1);
    return font;
}

// Builds an expected record from ranges of the struct, each with its end left out. A pair of equal
// offsets stands for two zero bytes: {0,26}, {26,26}, {28,44}, {48,56} gives 26 + 2 + 16 + 8 = 52
// bytes.
Bytes BytesOf(const _LS_PFONT& font, std::initializer_list<std::pair<size_t, size_t>> pieces) {
    Bytes out;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&font);
    for (auto [from, to] : pieces) {
        if (from == to) { // padding written as zeros
            out.push_back(0);
            out.push_back(0);
            continue;
        }
        out.insert(out.end(), bytes + from, bytes + to);
    }
    return out;
}

TEST_F(Children, ANewFontAndItsSetters) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID font = Loose(L_PPGAddPFont(page));
    // Filled with the pattern first, so the comparison with zero below passes only if the getter
    // overwrites all of the record.
    _LS_PFONT record = Pattern();
    const VWCHAR* name = nullptr;
    uint32_t scale = 0;
    EXPECT_EQ(L_PFGetPFont(font, &record), L_OK);
    const _LS_PFONT zero{};
    EXPECT_EQ(std::memcmp(&record, &zero, sizeof record), 0);
    // The getter hands out a pointer, not a copy into a buffer. The test asks for it again after
    // each change of the name instead of keeping the old one.
    EXPECT_EQ(L_PFGetFontName(font, &name), L_OK);
    EXPECT_EQ(std::u16string(name), u"");
    EXPECT_EQ(L_PFGetScale(font, &scale), L_OK);
    EXPECT_EQ(scale, 1000u);
    // The 56 bytes go in and out unchanged, the padding too.
    const _LS_PFONT pattern = Pattern();
    EXPECT_EQ(L_PFSetPFont(font, pattern), L_OK);
    EXPECT_EQ(L_PFGetPFont(font, &record), L_OK);
    EXPECT_EQ(std::memcmp(&record, &pattern, sizeof record), 0);
    EXPECT_EQ(L_PFSetFontName(font, u"Serif Bold"), L_OK);
    EXPECT_EQ(L_PFGetFontName(font, &name), L_OK);
    EXPECT_EQ(std::u16string(name), u"Serif Bold");
    EXPECT_EQ(L_PFSetFontName(font, u""), L_OK);
    EXPECT_EQ(L_PFGetFontName(font, &name), L_OK);
    EXPECT_EQ(std::u16string(name), u"");
    // A scale of 0 is stored like any other value and doesn't fall back to the 1000 of a new font.
    EXPECT_EQ(L_PFSetScale(font, 0), L_OK);
    EXPECT_EQ(L_PFGetScale(font, &scale), L_OK);
    EXPECT_EQ(scale, 0u);
    // The four calls are all made while the list is built, before the first check.
    for (RECERR rc : {L_PFSetFontName(font, nullptr), L_PFGetFontName(font, nullptr),
                      L_PFGetPFont(font, nullptr), L_PFGetScale(font, nullptr)})
        EXPECT_EQ(rc, L_ERROR_PARAMETER);
    // A close before any open is accepted here too; the open and close after it cancel out, so the
    // count ends at 0.
    EXPECT_EQ(L_PFClosePFont(font), L_OK);
    EXPECT_EQ(L_PFOpenPFont(font), L_OK);
    EXPECT_EQ(L_PFClosePFont(font), L_OK);
    EXPECT_EQ(TableOf(font)->GetLockCount(VantuIdLocal(font)), 0);
    ClosePage(page);
}

TEST_F(Children, TheFontRecordTakesTheLayoutOfItsFileVersion) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID font = Loose(L_PPGAddPFont(page));
    const _LS_PFONT p = Pattern();
    ASSERT_EQ(L_PFSetPFont(font, p), L_OK);
    ASSERT_EQ(L_PFSetFontName(font, u"Ab"), L_OK);
    ASSERT_EQ(L_PFSetScale(font, 0x01020304), L_OK);
    // The part behind the font struct: count, units and scale, here 4 + 2 * 2 + 4 = 12 bytes. The
    // name has no closing zero; its count tells where it ends.
    Bytes tail;
    Le32(tail, 2); // the name: its unit count, then the units
    Le16(tail, 'A');
    Le16(tail, 'b');
    Le32(tail, 0x01020304);
    // Takes the first part by value, so the layouts below can be used for several versions without
    // growing.
    auto with = [](Bytes b, const Bytes& more) {
        b.insert(b.end(), more.begin(), more.end());
        return b;
    };
    // The whole struct, with 27 and 28 from the pattern in the padding at offsets 26 and 27.
    const Bytes b56 = BytesOf(p, {{0, 56}});
    // Leaves out offsets 44 to 47 and writes the padding as zeros, whatever the struct holds
    // there.
    const Bytes b52 = BytesOf(p, {{0, 26}, {26, 26}, {28, 44}, {48, 56}});
    // Also leaves out offsets 10 to 13: 10 + 12 + 2 + 16 + 8 = 48 bytes.
    const Bytes b48 = BytesOf(p, {{0, 10}, {14, 26}, {26, 26}, {28, 44}, {48, 56}});
    // Also leaves out offsets 52 to 55, the end of the struct: 10 + 12 + 2 + 16 + 4 = 44 bytes.
    const Bytes b44 = BytesOf(p, {{0, 10}, {14, 26}, {26, 26}, {28, 44}, {48, 52}});
    ASSERT_EQ(b48.size(), 48u);
    ASSERT_EQ(b44.size(), 44u);
    // The versions stand on both sides of each change of layout: 0x2005 and 0x2004, 0x2002 and
    // 0x2001, 0x1030 and 0x102F, and 0x1002 and 0x1001, where name and scale drop out. 0xFFFFFFFF
    // takes the oldest layout, although as an unsigned number it is the largest; a plain "at
    // least" test of the version would give it the newest.
    struct Case {
        uint32_t version;
        Bytes expected;
    } cases[] = {{0x2005, with(b56, tail)}, {0x2004, with(b52, tail)},
                 {0x2002, with(b52, tail)}, {0x2001, with(b48, tail)},
                 {0x1030, with(b48, tail)}, {0x102F, with(b44, tail)},
                 {0x1002, with(b44, tail)}, {0x1001, b44},
                 {0xFFFFFFFF, b44}};
    CLPFont& object = Obj<CLPFont>(font);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Stored(object, c.version), c.expected);
        // The cuts run for each layout, as each has its own field ends. A cut record must not pass
        // for a shorter layout of another version.
        EveryCutFails<CLPFont>(TableOf(font), OBJTYP_PFONT, Whole(object, c.version), c.version);
    }
    ClosePage(page);
}

TEST_F(Children, FontsOfEveryVersionReadBackWhatTheirLayoutHolds) {
    const _LS_PFONT p = Pattern();
    // Each flag says whether a field survives a trip through a file of that version. For 0x1010
    // just the name and scale do: the fields at 10, 12 and 44 come back as 0 and the one at 52 as
    // 0xFFFFFFFF.
    struct Case {
        uint32_t version;
        bool aux12; // offsets 10 and 12
        bool aux4;  // offset 44
        bool aux6;  // offset 52 (else 0xFFFFFFFF)
        bool nameScale;
    } cases[] = {{0x2005, true, true, true, true},     {0x2003, true, false, true, true},
                 {0x1030, false, false, true, true},   {0x1010, false, false, false, true},
                 {0x1001, false, false, false, false}, {0xFFFFFFFF, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "f" + std::to_string(c.version) + ".qzt";
        _LS_OBJID page = NewPage({}, c.version, name);
        const _LS_OBJID font = Loose(L_PPGAddPFont(page));
        ASSERT_EQ(L_PFSetPFont(font, p), L_OK);
        ASSERT_EQ(L_PFSetFontName(font, u"Mono"), L_OK);
        ASSERT_EQ(L_PFSetScale(font, 850), L_OK);
        // The setters accept all values whatever the version of the file; what the layout can't
        // hold is lost on the way through the file, so the page has to be closed and read again to
        // see it.
        ClosePage(page);
        _LS_OBJID header = OpenFile(name);
        _LS_PFONT back{};
        ASSERT_EQ(L_PFGetPFont(font, &back), L_OK) << LastError();
        // Starts from what was set and takes away what the version can't hold, so a field that is
        // in the layout has to come back exactly.
        _LS_PFONT expected = p;
        if (!c.aux12) expected.aux1 = expected.aux2 = 0;
        if (!c.aux4) expected.aux4 = 0;
        // This field has its own value for "not in the file", unlike the others, which read as 0.
        // A new font, by contrast, holds 0 here.
        if (!c.aux6) expected.aux6 = 0xFFFFFFFFu;
        // Only the current layout carries the padding.
        if (c.version != 0x2005) {
            uint8_t* bytes = reinterpret_cast<uint8_t*>(&expected);
            bytes[26] = bytes[27] = 0;
        }
        EXPECT_EQ(std::memcmp(&back, &expected, sizeof back), 0);
        const VWCHAR* n = nullptr;
        uint32_t scale = 0;
        EXPECT_EQ(L_PFGetFontName(font, &n), L_OK);
        // Without a stored name and scale the font reads like a new one: an empty name and 1000.
        EXPECT_EQ(std::u16string(n), c.nameScale ? u"Mono" : u"");
        EXPECT_EQ(L_PFGetScale(font, &scale), L_OK);
        EXPECT_EQ(scale, c.nameScale ? 850u : 1000u);
        CloseFile(header);
    }
}

TEST_F(Children, FontTheDumpShowsTheInterpretedFields) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID font = Loose(L_PPGAddPFont(page));
    // The values differ from field to field, apart from the flags, so two numbers swapped in the
    // dump would be noticed.
    _LS_PFONT f{};
    f.smallCaps = 1;
    f.style = 2;
    f.highCount = 3;
    f.highSize = 4;
    f.lowCount = 5;
    f.lowSize = 6;
    f.bColor = 0xABCDEF;
    f.fColor = 0x123456;
    f.slant = 7;
    f.boldness = 8;
    f.underline = 1;
    f.strikethrough = 0;
    f.subSuper = static_cast<_LE_SUPERSCRIPT>(1);
    ASSERT_EQ(L_PFSetPFont(font, f), L_OK);
    ASSERT_EQ(L_PFSetFontName(font, u"Arial"), L_OK);
    ASSERT_EQ(L_PFSetScale(font, 900), L_OK);
    auto color = [](uint32_t c) {
        std::vector<char> b(256, 0);
        size_t r = b.size();
        L_AddColorStr(b.data(), c, &r);
        return std::string(b.data());
    };
    auto flag = [](int v) {
        std::vector<char> b(256, 0);
        size_t r = b.size();
        L_AddBoolStr(b.data(), v, &r);
        return std::string(b.data());
    };
    // The order is the dump's own and not that of the assignments above: the style, for one, comes
    // after the low letter size. Flags, colors and the superscript go through the name helpers;
    // the other numbers are plain decimals.
    EXPECT_EQ(DumpOf(Obj<CLPFont>(font)),
              "********** CLPFont **********\nLocalId: " + std::to_string(VantuIdLocal(font)) +
                  "\nSmall Caps: 1\nNumber of High Letter: 3\nHigh letter Size: 4\nNumber of Low letters: 5\n"
                  "Low letter size: 6\nStyle: 2\nBackground Color: " +
                  color(0xABCDEF) + "\nForeground Color: " + color(0x123456) +
                  "\nSlant (italicness): 7\nBoldness: 8\nUnderline: " + flag(1) +
                  "\nStrikethrough: " + flag(0) + "\nSub Super Script: " + L_GetSuperScriptName(1) +
                  "\nFont Name: Arial\nFont Scale: 900\n");
    ClosePage(page);
}

// ---- frames -------------------------------------------------------------------------------------------

TEST_F(Children, ANewFrameAndItsFields) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    _LS_BORDER border{};
    uint32_t color = 0, type = 9, count = 9;
    _LS_SHAPE shape{};
    EXPECT_EQ(L_PFRGetBorder(frame, &border), L_OK);
    for (const _LS_LINEATTR& l : {border.top, border.bottom, border.left, border.right})
        EXPECT_TRUE(Same(l, kNoSet));
    EXPECT_EQ(L_PFRGetBackgroundColor(frame, &color), L_OK);
    EXPECT_EQ(color, 0xFF000002u);
    EXPECT_EQ(L_PFRGetFrameType(frame, &type), L_OK);
    EXPECT_EQ(type, uint32_t{L_FT_FRAME});
    EXPECT_EQ(L_PFRGetNumberOfPFrame(frame, &count), L_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(L_PFRGetShape(frame, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);

    // A side given as "not set" keeps the frame's side; the frame is marked in every case.
    const _LS_LINEATTR top{L_LS_SIMPLE, 10, 0};
    EXPECT_EQ(L_PFRSetBorder(frame, _LS_BORDER{top, kNoSet, kNoSet, kNoSet}), L_OK);
    // Clears the mark left by the call before, so that the check after the next call sees that
    // call's own mark.
    Settle(page);
    // Gives the right side alone. The border read back joins both calls: the top from the first,
    // the right from this one, and bottom and left still not set.
    EXPECT_EQ(L_PFRSetBorder(frame, _LS_BORDER{kNoSet, kNoSet, kNoSet, _LS_LINEATTR{L_LS_DOTTED, 1, 2}}),
              L_OK);
    EXPECT_TRUE(Modified(frame));
    EXPECT_EQ(L_PFRGetBorder(frame, &border), L_OK);
    EXPECT_TRUE(Same(border.top, top));
    EXPECT_TRUE(Same(border.bottom, kNoSet) && Same(border.left, kNoSet));
    EXPECT_TRUE(Same(border.right, _LS_LINEATTR{L_LS_DOTTED, 1, 2}));
    // L_LS_NO is a style of its own and replaces the top side, where L_LS_NOSET would have kept
    // it.
    EXPECT_EQ(L_PFRSetBorder(frame, _LS_BORDER{_LS_LINEATTR{L_LS_NO, 0, 0}, kNoSet, kNoSet, kNoSet}), L_OK);
    EXPECT_EQ(L_PFRGetBorder(frame, &border), L_OK);
    EXPECT_TRUE(Same(border.top, _LS_LINEATTR{L_LS_NO, 0, 0}));

    EXPECT_EQ(L_PFRSetBackgroundColor(frame, 0x7F00FF00), L_OK);
    EXPECT_EQ(L_PFRGetBackgroundColor(frame, &color), L_OK);
    EXPECT_EQ(color, 0x7F00FF00u);
    // The type isn't limited to the named ones: 77 is stored as given.
    EXPECT_EQ(L_PFRSetFrameType(frame, 77), L_OK);
    EXPECT_EQ(L_PFRGetFrameType(frame, &type), L_OK);
    EXPECT_EQ(type, 77u);

    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    EXPECT_EQ(L_PFRSetShape(frame, _LS_SHAPE{{0, 0, 10, 10}, 2, rects}), L_OK);
    rects[0].left = 99; // the frame keeps its own copy
    EXPECT_EQ(L_PFRGetShape(frame, &shape), L_OK);
    ASSERT_EQ(shape.count, 2);
    EXPECT_EQ(shape.rects[0].left, 1);
    EXPECT_EQ(shape.rects[1].bottom, 8);
    EXPECT_EQ(shape.bound.right, 10);
    // A negative count keeps no rectangles, and neither hands out nor stores any.
    EXPECT_EQ(L_PFRSetShape(frame, _LS_SHAPE{{0, 0, 1, 1}, -3, rects}), L_OK);
    EXPECT_EQ(L_PFRGetShape(frame, &shape), L_OK);
    EXPECT_EQ(shape.rects, nullptr);
    // A count of 1 promises a rectangle, so a null pointer is refused here, while the negative
    // count above was accepted.
    EXPECT_EQ(L_PFRSetShape(frame, _LS_SHAPE{{0, 0, 1, 1}, 1, nullptr}), L_ERROR_PARAMETER);

    for (RECERR rc : {L_PFRGetBorder(frame, nullptr), L_PFRGetShape(frame, nullptr),
                      L_PFRGetBackgroundColor(frame, nullptr), L_PFRGetFrameType(frame, nullptr),
                      L_PFRGetNumberOfPFrame(frame, nullptr)})
        EXPECT_EQ(rc, L_ERROR_PARAMETER);
    ClosePage(page);
}

TEST_F(Children, NestedFramesAreOrderedWalkedAndCut) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID outer = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID f1 = Loose(L_PFRAddPFrame(outer)), f2 = Loose(L_PFRAddPFrame(outer)),
                    f3 = Loose(L_PFRAddPFrame(outer));
    // Lists the nested frames in the order an iterator gives them, forwards or backwards. An id of
    // 0 marks the end. The limit of 100 stops the loop if that end never comes, and id starts at 1
    // so that a call that writes nothing isn't taken for the end.
    auto walk = [&](_LS_OBJID frame, bool back = false, L_ITERATOR it = nullptr) {
        std::vector<_LS_OBJID> ids;
        EXPECT_EQ(L_PFRInitPFrameIterator(frame, it, back ? 1 : 0), L_OK);
        for (_LS_OBJID id = 1; ids.size() < 100;) {
            EXPECT_EQ((back ? L_PFRPrevPFrameId : L_PFRNextPFrameId)(frame, &id, it), L_OK);
            if (id == 0) break;
            ids.push_back(id);
        }
        return ids;
    };
    EXPECT_EQ(walk(outer), (std::vector<_LS_OBJID>{f1, f2, f3}));
    // The object keeps its parent as a local id, without the part that names the file, so the id
    // is cut down before comparing.
    EXPECT_EQ(Obj<CLPFrame>(f2).GetParentId(), VantuIdLocal(outer));
    // The two frames trade places and the one between them stays: f1, f2, f3 becomes f3, f2, f1.
    EXPECT_EQ(L_PFRChangePFrameOrder(outer, f1, f3), L_OK);
    EXPECT_EQ(walk(outer), (std::vector<_LS_OBJID>{f3, f2, f1}));
    // The second argument names the frame to insert behind; 0 means in front of all the others.
    const _LS_OBJID first = Loose(L_PFRInsertPFrame(outer, 0));
    const _LS_OBJID afterF2 = Loose(L_PFRInsertPFrame(outer, f2));
    EXPECT_EQ(walk(outer), (std::vector<_LS_OBJID>{first, f3, f2, afterF2, f1}));
    L_ITERATOR it = nullptr;
    // The walks so far passed a null iterator; this one uses an iterator made by the caller, which
    // the caller also has to delete. The second delete below is refused because the iterator is no
    // longer known.
    ASSERT_EQ(L_PFRCreatePFrameIterator(outer, &it), L_OK);
    EXPECT_EQ(walk(outer, true, it), (std::vector<_LS_OBJID>{f1, afterF2, f2, f3, first}));
    EXPECT_EQ(L_PFRDeletePFrameIterator(outer, it), L_OK);
    EXPECT_EQ(L_PFRDeletePFrameIterator(outer, it), L_ERROR_PARAMETER);
    uint32_t count = 0;
    EXPECT_EQ(L_PFRGetNumberOfPFrame(outer, &count), L_OK);
    EXPECT_EQ(count, 5u);
    // The page's id is valid but isn't one of the nested frames. An insert returns an id, so
    // failure shows as 0 and the reason is in the last error.
    EXPECT_EQ(L_PFRInsertPFrame(outer, page), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    EXPECT_EQ(L_PFRChangePFrameOrder(outer, f1, page), L_ERROR_OBJID);

    // Cut with its own nested frame, pasted first into another frame.
    const _LS_OBJID deep = Loose(L_PFRAddPFrame(f2));
    const _LS_OBJID other = Loose(L_PPGAddPFrame(page));
    // The cut takes f2 out of outer's list but leaves f2's own list alone, so deep goes along with
    // it.
    EXPECT_EQ(L_PFRSave(f2), L_OK);
    EXPECT_EQ(walk(outer), (std::vector<_LS_OBJID>{first, f3, afterF2, f1}));
    EXPECT_EQ(L_PFRInsertThisPFrame(other, 0), L_OK);
    EXPECT_EQ(walk(other), std::vector<_LS_OBJID>{f2});
    // The paste also gives f2 its new parent; list and parent id have to agree.
    EXPECT_EQ(Obj<CLPFrame>(f2).GetParentId(), VantuIdLocal(other));
    EXPECT_EQ(walk(f2), std::vector<_LS_OBJID>{deep});
    // Nothing parked now.
    EXPECT_EQ(L_PFRInsertThisPFrame(other, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Bad Page id."}));
    ClosePage(page);
}

TEST_F(Children, IteratingAFrameThatIsNotOpenedWarnsAndWorks) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID child = Loose(L_PFRAddPFrame(frame));
    // Adding and unlocking may have left an error behind; it is cleared so that what is read below
    // comes from the iterator call.
    L_DeleteLastError();
    // The call succeeds and still leaves a warning in the last error, so the return value alone
    // doesn't show it.
    ASSERT_EQ(L_PFRInitPFrameIterator(frame, nullptr, 0), L_OK);
    EXPECT_EQ(LastError(), (Failure{L_WARNING_NOTOPENED, "Object Not Opend"}));
    _LS_OBJID id = 0;
    EXPECT_EQ(L_PFRNextPFrameId(frame, &id, nullptr), L_OK);
    EXPECT_EQ(id, child);
    L_DeleteLastError();
    uint32_t count = 0;
    EXPECT_EQ(L_PFRGetNumberOfPFrame(frame, &count), L_OK);
    EXPECT_EQ(LastError().code, 0) << "counting does not warn";
    // With the frame open the same call leaves no warning. The last error is cleared after the
    // open, so just the iterator call is judged.
    EXPECT_EQ(L_PFROpenPFrame(frame), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(L_PFRInitPFrameIterator(frame, nullptr, 1), L_OK);
    EXPECT_EQ(LastError().code, 0);
    EXPECT_EQ(L_PFRClosePFrame(frame), L_OK);
    ClosePage(page);
}

TEST_F(Children, DeletingAFrameDeletesEveryFrameNestedInIt) {
    _LS_OBJID page = NewPage();
    // Two levels below top: a holds aa and ab, b holds ba. The frame kept lies beside top on the
    // page and must survive.
    const _LS_OBJID top = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID a = Loose(L_PFRAddPFrame(top)), b = Loose(L_PFRAddPFrame(top));
    const _LS_OBJID aa = Loose(L_PFRAddPFrame(a)), ab = Loose(L_PFRAddPFrame(a)),
                    ba = Loose(L_PFRAddPFrame(b));
    const _LS_OBJID kept = Loose(L_PPGAddPFrame(page));
    EXPECT_EQ(L_PFRDeletePFrame(top), L_OK);
    for (_LS_OBJID id : {top, a, b, aa, ab, ba}) EXPECT_FALSE(TableOf(id)->Exists(VantuIdLocal(id)));
    int32_t n = 0;
    // One frame is left on the page, the one beside the deleted tree.
    EXPECT_EQ(L_PPGGetNumberOfPFrame(page, &n), L_OK);
    EXPECT_EQ(n, 1);
    EXPECT_TRUE(TableOf(kept)->Exists(VantuIdLocal(kept)));
    ClosePage(page);
}

TEST_F(Children, AReadOnlyFileRefusesEveryChangeOfRuleLinesFontsAndFrames) {
    _LS_OBJID page = NewPage();
    // The objects are made while the file can still be written and the page is closed before the
    // file is opened again; the ids stay usable in the read-only file.
    const _LS_OBJID rl = Loose(L_PPGAddPRuleLine(page));
    const _LS_OBJID font = Loose(L_PPGAddPFont(page));
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID child = Loose(L_PFRAddPFrame(frame));
    ClosePage(page);
    _LS_OBJID header = OpenFile("p.qzt", 1);
    const Failure refused{L_ERROR_READONLY, "Can't Modify object"};
    const _LS_LINEATTR simple{L_LS_SIMPLE, 1, 1};
    tagRECT r{1, 1, 2, 2};
    // The calls are stored and not made here. They hold the ids and the rectangle by reference and
    // run in the loop below, while these variables still live.
    const std::vector<std::pair<const char*, std::function<RECERR()>>> changes = {
        {"PRLSetLineAttr", [&] { return L_PRLSetLineAttr(rl, simple); }},
        {"PRLSetOrigPosition",
         [&] {
             return L_PRLSetOrigPosition(rl, {1, 1}, {2, 2});
         }},
        {"PRLSetPosition",
         [&] {
             return L_PRLSetPosition(rl, {1, 1}, {2, 2});
         }},
        {"PRLSetStatus", [&] { return L_PRLSetStatus(rl, 1); }},
        {"PFSetPFont", [&] { return L_PFSetPFont(font, Pattern()); }},
        {"PFSetFontName", [&] { return L_PFSetFontName(font, u"x"); }},
        {"PFSetScale", [&] { return L_PFSetScale(font, 1); }},
        {"PFRSetShape",
         [&] {
             return L_PFRSetShape(frame, _LS_SHAPE{r, 1, &r});
         }},
        {"PFRSetBorder",
         [&] {
             return L_PFRSetBorder(frame, _LS_BORDER{simple, simple, simple, simple});
         }},
        {"PFRSetBackgroundColor", [&] { return L_PFRSetBackgroundColor(frame, 1); }},
        {"PFRSetFrameType", [&] { return L_PFRSetFrameType(frame, 1); }},
        {"PFRInsertThisPFrame", [&] { return L_PFRInsertThisPFrame(frame, 0); }},
        {"PFRChangePFrameOrder", [&] { return L_PFRChangePFrameOrder(frame, child, child); }},
        {"PFRAddPFrame", [&] { return L_PFRAddPFrame(frame) == 0 ? LastError().code : L_OK; }},
        {"PFRInsertPFrame", [&] { return L_PFRInsertPFrame(frame, 0) == 0 ? LastError().code : L_OK; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(change(), L_ERROR_READONLY);
        // The returned code and the last error are checked apart, as a call could set one without
        // the other.
        EXPECT_EQ(LastError(), refused);
    }
    // "Not set" changes nothing and so is no refusal.
    EXPECT_EQ(L_PRLSetLineAttr(rl, kNoSet), L_OK);
    _LS_LINEATTR line{};
    EXPECT_EQ(L_PRLGetLineAttr(rl, &line), L_OK);
    EXPECT_TRUE(Same(line, kNoSet));
    _LS_PFONT back{};
    EXPECT_EQ(L_PFGetPFont(font, &back), L_OK);
    // The refused L_PFSetPFont left nothing behind: the pattern has no zero byte, so this field
    // would not be 0.
    EXPECT_EQ(back.aux6, 0u);
    CloseFile(header);
}

TEST_F(Children, TheFrameRecordIsTheSameInEveryVersion) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID child = Loose(L_PFRAddPFrame(frame));
    tagRECT rect{1, 2, 3, 4};
    ASSERT_EQ(L_PFRSetShape(frame, _LS_SHAPE{{5, 6, 7, 8}, 1, &rect}), L_OK);
    const _LS_LINEATTR l1{L_LS_SIMPLE, 1, 0x11}, l2{L_LS_DOUBLE, 2, 0x22}, l3{L_LS_DASH, 3, 0x33},
        l4{L_LS_DOTTED, 4, 0x44};
    ASSERT_EQ(L_PFRSetBorder(frame, _LS_BORDER{l1, l2, l3, l4}), L_OK);
    ASSERT_EQ(L_PFRSetBackgroundColor(frame, 0xCAFE), L_OK);
    ASSERT_EQ(L_PFRSetFrameType(frame, L_FT_PREDOC_FRAME), L_OK);
    Bytes expected;
    // The shape: its bound, the count of 1, then the one rectangle, 36 bytes in all.
    for (uint32_t v : {5u, 6u, 7u, 8u, 1u, 1u, 2u, 3u, 4u}) Le32(expected, v);
    // The sides go out in the order top, bottom, left, right, 12 bytes each. Each side has its own
    // values, so swapped sides are seen.
    for (const _LS_LINEATTR& l : {l1, l2, l3, l4}) {
        Le32(expected, l.style);
        Le32(expected, static_cast<uint32_t>(l.width));
        Le32(expected, l.color);
    }
    Le32(expected, 0xCAFE);
    // The nested frames: one id and the one spare entry left.
    Le32(expected, 2);
    // Stored as a local id, like the parent id of a nested frame.
    Le32(expected, VantuIdLocal(child));
    Le32(expected, 0);
    Le32(expected, L_FT_PREDOC_FRAME);
    CLPFrame& object = Obj<CLPFrame>(frame);
    for (uint32_t version : {0x2005u, 0x1010u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Stored(object, version), expected);
        EveryCutFails<CLPFrame>(TableOf(frame), OBJTYP_PFRAME, Whole(object, version), version);
    }
    // Counts that the record cannot hold are refused before anything is allocated.
    const Bytes whole = Whole(object, L_VANTU_VERSION);
    // (A shape count below 1 holds no rectangles, so only the list's count is tried at -1.)
    for (size_t at : {kBase + 16, kBase + 20 + 16 + 48 + 4}) {
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu}) {
            if (at == kBase + 16 && count == 0xFFFFFFFFu) continue;
            SCOPED_TRACE(at);
            Bytes bad = whole;
            // Overwrites just the count, low byte first: 0x7FFFFFFF becomes FF FF FF 7F. The
            // length of the record stays the same, so the count no longer fits the data behind it.
            for (int i = 0; i < 4; ++i) bad[at + i] = static_cast<uint8_t>(count >> (8 * i));
            EXPECT_NE(Load<CLPFrame>(TableOf(frame), OBJTYP_PFRAME, bad, L_VANTU_VERSION).code, 0);
        }
    }
    // Through a real file of an old version.
    ClosePage(page);
    // The checks above used records in memory. This part sends the same border and shape through
    // closing and opening a file, with the nested list filled by the library itself.
    page = NewPage({}, 0x1000, "old.qzt");
    const _LS_OBJID old = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID oldChild = Loose(L_PFRAddPFrame(old));
    ASSERT_EQ(L_PFRSetBorder(old, _LS_BORDER{l1, l2, l3, l4}), L_OK);
    ASSERT_EQ(L_PFRSetShape(old, _LS_SHAPE{{5, 6, 7, 8}, 1, &rect}), L_OK);
    ASSERT_EQ(L_PFRSetFrameType(old, 9), L_OK);
    ClosePage(page);
    _LS_OBJID header = OpenFile("old.qzt");
    _LS_BORDER border{};
    _LS_SHAPE shape{};
    uint32_t type = 0, color = 0;
    _LS_OBJID id = 0;
    EXPECT_EQ(L_PFRGetBorder(old, &border), L_OK);
    EXPECT_TRUE(Same(border.top, l1) && Same(border.bottom, l2) && Same(border.left, l3) &&
                Same(border.right, l4));
    EXPECT_EQ(L_PFRGetShape(old, &shape), L_OK);
    ASSERT_EQ(shape.count, 1);
    EXPECT_EQ(shape.rects[0].bottom, 4);
    EXPECT_EQ(L_PFRGetFrameType(old, &type), L_OK);
    EXPECT_EQ(type, 9u);
    EXPECT_EQ(L_PFRGetBackgroundColor(old, &color), L_OK);
    // The color was never set on this frame, so the value of a new frame has to come back out of
    // the file.
    EXPECT_EQ(color, 0xFF000002u);
    EXPECT_EQ(L_PFRInitPFrameIterator(old, nullptr, 0), L_OK);
    // The nested frame is found through the stored list, under the same id as before the close.
    EXPECT_EQ(L_PFRNextPFrameId(old, &id, nullptr), L_OK);
    EXPECT_EQ(id, oldChild);
    CloseFile(header);
}

TEST_F(Children, FrameTheDumpShowsEveryField) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID frame = Loose(L_PPGAddPFrame(page));
    const _LS_OBJID child = Loose(L_PFRAddPFrame(frame));
    ASSERT_EQ(L_PFRSetFrameType(frame, L_FT_ZONE), L_OK);
    CLPFrame& object = Obj<CLPFrame>(frame);
    // One buffer serves three strings. It is zeroed and the room set back before each use, so no
    // text or used-up room is carried over.
    std::vector<char> b(1024, 0);
    size_t r = b.size();
    L_AddShapeStr(b.data(), &r, object.ShapeView());
    const std::string shape = b.data();
    b.assign(1024, 0);
    r = b.size();
    L_AddLineAttrStr(b.data(), kNoSet, &r);
    const std::string line = b.data();
    b.assign(1024, 0);
    r = b.size();
    L_AddColorStr(b.data(), 0xFF000002u, &r);
    const std::string color = b.data();
    // The id list puts a comma after each id, the last one too, and shows the child alone; the
    // spare entry that the record carries doesn't appear. With a child of local id 5 it would read
    // {5,}.
    EXPECT_EQ(DumpOf(object),
              "********** CLPFrame **********\nLocalId: " + std::to_string(VantuIdLocal(frame)) +
                  "\nShape: " + shape + "\nBorder(top,bottom,left,right): (" + line + " , " + line + " , " +
                  line + " , " + line + ")\nBackground Color: " + color + "\nPFrameIdList: {" +
                  std::to_string(VantuIdLocal(child)) + ",}\nFrame Type: " + L_GetFrameTypeName(L_FT_ZONE) +
                  "\n");
    ClosePage(page);
}

} // namespace
