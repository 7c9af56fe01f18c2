// The letter array: the three stored layouts byte by byte and in round trips at every version, the
// fields the older layouts keep only for tab letters, damaged records, in-place editing with its
// growth, ownership on SetLetters, and the dump.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "blocks/LLetterArray.h"
#include "blocks/LOffsetList.h"
#include "blocks/LRangeList.h"
#include "blocks/LWordInfoList.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<uint8_t>;

using vtest::ExpectError;
using vtest::Rewind;

// The memset comes first so that the padding is zero too, because some tests compare whole letters
// with memcmp. The values are chosen to show losses: 0x10005 and 0x10001 have a bit above the low
// 16, so a cut leaves 5 and 1, and the baseline is negative.
_LS_LETTER Letter(uint16_t code) {
    _LS_LETTER l;
    memset(&l, 0, sizeof l);
    l.rect = tagRECT{-1, 2, 300, 0x12345678};
    l.code = code;
    l.aux16 = 0xBEEF;
    l.aux8a = 0xA5;
    l.aux8b = 7;
    l.aux32a = 0x10005;
    l.makeUp = 0x10001;
    l.baseline = -2;
    l.aux32b = 0xCAFEF00D;
    return l;
}

// Compares field by field so that padding does not count. The older layouts do not store the
// padding, so memcmp over the whole letter would ask too much of them.
bool SameLetter(const _LS_LETTER& a, const _LS_LETTER& b) {
    return memcmp(&a.rect, &b.rect, sizeof a.rect) == 0 && a.code == b.code && a.aux16 == b.aux16 &&
           a.aux8a == b.aux8a && a.aux8b == b.aux8b && a.aux32a == b.aux32a && a.makeUp == b.makeUp &&
           a.baseline == b.baseline && a.aux32b == b.aux32b;
}

// Writes the low byte first whatever the machine does, so the expected records are spelled out
// independently of the code under test.
void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Takes 32 bits and drops the upper half, just as the 16-bit slots of the oldest layout do.
void Le16(Bytes& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

class LetterArrayTest : public ::testing::Test {
protected:
    // The manager has to be there before the table is made. TearDown goes the other way round and
    // deletes the table first.
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        t = new CVantuObjList();
    }
    void TearDown() override {
        // Quitting is repeated until the manager is really gone, so a test that initialised more
        // than once does not pass its manager on to the next one.
        delete t;
        while (g_pVantuManager) L_QuitVantu();
    }
    // The record of `letters` at `version`, after the 32-byte base part.
    Bytes Stored(const std::vector<_LS_LETTER>& letters, uint32_t version) {
        CLLetterArray a(t, 0, static_cast<int32_t>(letters.size()), letters.data());
        CLObjData buf;
        // The version sits on the buffer and chooses the layout, so it must be set before Write.
        // The array itself knows nothing of it.
        buf.SetVersion(version);
        a.Write(buf);
        EXPECT_EQ(buf.GetType(), static_cast<uint32_t>(OBJTYP_LETTERARRAY));
        return Bytes(buf.GetData() + 32, buf.GetData() + buf.GetLength());
    }
    std::vector<_LS_LETTER> RoundTrip(const std::vector<_LS_LETTER>& letters, uint32_t version) {
        CLLetterArray a(t, 0, static_cast<int32_t>(letters.size()), letters.data());
        CLObjData buf;
        buf.SetVersion(version);
        a.Write(buf);
        // The buffer has been written to its end. It must be set back before the constructor reads
        // the same bytes as a record.
        Rewind(buf);
        CLLetterArray back(t, OBJTYP_LETTERARRAY, buf);
        // Copies the letters out, because back and the block it may share with buf both end with
        // this function.
        return std::vector<_LS_LETTER>(back.GetLetters(), back.GetLetters() + back.GetNumberOfLetters());
    }
    CVantuObjList* t = nullptr;
};

TEST_F(LetterArrayTest, LayoutsByteByByte) {
    const _LS_LETTER tab = Letter(9), a = Letter('A');
    // From 0x1030: the memory image.
    Bytes current;
    // The current layout is the count followed by the letters just as they lie in memory, padding
    // and aux16 included. That is 40 bytes for each letter.
    Le32(current, 1);
    current.insert(current.end(), reinterpret_cast<const uint8_t*>(&tab),
                   reinterpret_cast<const uint8_t*>(&tab) + sizeof tab);
    EXPECT_EQ(Stored({tab}, 0x1030), current);
    EXPECT_EQ(Stored({tab}, 0x2005), current);

    // The left edge of -1 is stored as 0xFFFFFFFF. The rectangle is written the same way in both
    // older layouts.
    auto rect = [](Bytes& b) {
        for (uint32_t v : {0xFFFFFFFFu, 2u, 300u, 0x12345678u}) Le32(b, v);
    };
    // 0x1010 to 0x102F: seven 4-byte slots; aux32a and aux8b only for the tab.
    Bytes wide;
    Le32(wide, 2);
    rect(wide);
    // The slots hold code, aux32a, aux8b, aux8a, makeUp, baseline and aux32b; aux16 is not stored.
    // Although a slot has 32 bits, aux32a is cut from 0x10005 to 5, and the baseline of -2 is
    // stored as 0xFFFE without its sign being extended.
    for (uint32_t v : {9u, 5u, 7u, 0xA5u, 0x10001u, 0xFFFEu, 0xCAFEF00Du}) Le32(wide, v);
    rect(wide);
    // The same letter with another code: aux32a and aux8b are written as zero because 65 is not
    // the tab.
    for (uint32_t v : {65u, 0u, 0u, 0xA5u, 0x10001u, 0xFFFEu, 0xCAFEF00Du}) Le32(wide, v);
    // 0x1010 and 0x102F are the two ends of the version range that uses this layout.
    EXPECT_EQ(Stored({tab, a}, 0x1010), wide);
    EXPECT_EQ(Stored({tab, a}, 0x102F), wide);

    // Older, and 0xFFFFFFFF: 16-bit slots, makeUp cut to 16 bits.
    Bytes narrow;
    Le32(narrow, 2);
    rect(narrow);
    // Six slots of 16 bits, in the same order as above, then aux32b in full. This makes 16 + 12 +
    // 4 = 32 bytes for each letter, and makeUp 0x10001 becomes 1.
    for (uint32_t v : {9u, 5u, 7u, 0xA5u, 1u, 0xFFFEu}) Le16(narrow, v);
    Le32(narrow, 0xCAFEF00Du);
    rect(narrow);
    for (uint32_t v : {65u, 0u, 0u, 0xA5u, 1u, 0xFFFEu}) Le16(narrow, v);
    Le32(narrow, 0xCAFEF00Du);
    EXPECT_EQ(Stored({tab, a}, 0x100F), narrow);
    // 0xFFFFFFFF is the largest number but takes the oldest layout. A plain test for versions from
    // 0x1030 upwards would choose the memory image here, so it must be treated apart.
    EXPECT_EQ(Stored({tab, a}, 0xFFFFFFFFu), narrow);

    // No letters: just the count.
    EXPECT_EQ(Stored({}, 0x1020), (Bytes{0, 0, 0, 0}));
}

// Writes and reads the same letters at both ends of each layout's version range and compares them
// with what that layout is able to keep.
TEST_F(LetterArrayTest, RoundTripsAtEveryVersion) {
    struct Case {
        uint32_t version;
        bool full;       // every field comes back
        bool makeUpFull; // the high bits of makeUp survive
    } cases[] = {
        {0x2005, true, true},  {0x1030, true, true},   {0x102F, false, true},
        {0x1010, false, true}, {0x100F, false, false}, {0xFFFFFFFFu, false, false},
    };
    // A tab, an ordinary letter, a control character that is not the tab, and a code that needs
    // more than 8 bits. Only the first of them may keep aux32a and aux8b in the older layouts.
    std::vector<_LS_LETTER> letters{Letter(9), Letter('A'), Letter(10), Letter(0x4E2D)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        std::vector<_LS_LETTER> back = RoundTrip(letters, c.version);
        ASSERT_EQ(back.size(), letters.size());
        for (size_t i = 0; i < back.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.full) {
                EXPECT_EQ(0, memcmp(&back[i], &letters[i], sizeof back[i])); // padding included
                continue;
            }
            // Works out the loss from the original letter. For a tab, aux32a goes from 0x10005 to
            // 5 and aux8b stays 7; for other codes both are 0. The baseline is not adjusted, so -2
            // must come back negative from its 16 bits.
            _LS_LETTER expected = letters[i];
            expected.aux16 = 0;
            const bool tab = expected.code == 9;
            expected.aux32a = tab ? 5 : 0;
            expected.aux8b = tab ? 7 : 0;
            if (!c.makeUpFull) expected.makeUp = 1;
            EXPECT_TRUE(SameLetter(back[i], expected));
        }
        // What an older layout read back keeps, it writes again unchanged.
        std::vector<_LS_LETTER> twice = RoundTrip(back, c.version);
        for (size_t i = 0; i < back.size(); ++i) EXPECT_TRUE(SameLetter(twice[i], back[i]));
    }
}

// The count in a record must be checked against the bytes that follow before any letter is read.
// The base part is complete in these records, so the error comes from the count and the letters.
TEST_F(LetterArrayTest, DamagedRecords) {
    const uint8_t basePart[32] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    struct Case {
        const char* name;
        uint32_t version;
        uint32_t count;
        uint32_t dataBytes;
    } cases[] = {
        {"one letter short", 0x2005, 2, 79},     {"old layout short", 0x1020, 1, 43},
        {"oldest layout short", 0x1000, 3, 95},  {"count above i32", 0x2005, 0x80000000u, 40},
        {"huge count", 0x1000, 0xFFFFFFFFu, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes(basePart, basePart + 32);
        Le32(bytes, c.count);
        // The filler is not zero, so the bytes cannot be mistaken for cleared letters.
        bytes.resize(bytes.size() + c.dataBytes, 0x11);
        CLObjData buf;
        buf.SetVersion(c.version);
        buf.SetType(OBJTYP_LETTERARRAY);
        buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        ExpectError([&] { CLLetterArray a(t, OBJTYP_LETTERARRAY, buf); }, L_FERROR_INTERNAL,
                    "Object Data Length");
    }
    // A record without its count.
    CLObjData none;
    none.SetType(OBJTYP_LETTERARRAY);
    none.SetData(basePart, 32);
    ExpectError([&] { CLLetterArray a(t, OBJTYP_LETTERARRAY, none); }, L_FERROR_INTERNAL,
                "Object Data Length");
    // Another type.
    none.SetType(OBJTYP_RANGELIST);
    // The buffer is still too short, yet the type error is what comes out. The type is therefore
    // checked before the length.
    ExpectError([&] { CLLetterArray a(t, OBJTYP_LETTERARRAY, none); }, L_ERROR_OBJTYPE, "Bad object Type");
}

// A large array read from a record shares the memory of that record. The test follows the sharing
// through a change, the end of the record and a second write.
TEST_F(LetterArrayTest, ManyLettersReadFromTheirRecordKeepItsBlock) {
    // Enough letters that the array takes over the record's block instead of copying it.
    std::vector<_LS_LETTER> letters;
    for (uint16_t i = 0; i < 100; ++i) letters.push_back(Letter(static_cast<uint16_t>('a' + i % 26)));
    CLLetterArray a(t, 0, static_cast<int32_t>(letters.size()), letters.data());
    auto buf = std::make_unique<CLObjData>();
    a.Write(*buf);
    const Bytes stored(buf->GetData(), buf->GetData() + buf->GetLength());
    Rewind(*buf);
    CLLetterArray back(t, OBJTYP_LETTERARRAY, *buf);
    ASSERT_EQ(back.GetNumberOfLetters(), 100);
    // The cast is needed to reach the const GetLetters. The other overload hands out letters for
    // changing and would move them to a copy first.
    const _LS_LETTER* shared = static_cast<const CLLetterArray&>(back).GetLetters();
    // The letters start after the 32 bytes of the base part and the 4 bytes of the count.
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(shared), buf->GetData() + 36) << "no copy";
    // A change while the record still reads the block goes to a copy: the record stays as stored.
    back.GetLetters()[50] = Letter('x');
    EXPECT_EQ(Bytes(buf->GetData(), buf->GetData() + buf->GetLength()), stored);
    // Puts the old letter back, so the comparisons below can use the original letters.
    back.GetLetters()[50] = letters[50];
    // Once the record is gone the letters live on in the array.
    buf.reset();
    const _LS_LETTER x = Letter('x');
    // The new letter goes in at index 50 and is deleted again with the range from 50 up to but not
    // including 51. The two edits cancel out, but they make the array work on memory of its own
    // after the record is gone.
    back.InsertLetters(50, &x, 1);
    back.DeleteLetters(_LS_COUNTRANGE{50, 51});
    for (size_t i = 0; i < letters.size(); ++i)
        ASSERT_EQ(0, memcmp(&back.GetLetters()[i], &letters[i], sizeof letters[i])) << i;
    CLObjData again;
    back.Write(again);
    // The whole record is compared, base part included, so the edits must leave no trace in what
    // is written.
    EXPECT_EQ(Bytes(again.GetData(), again.GetData() + again.GetLength()), stored);
}

// The array is entered in the table because the test asks for its modified status by local id. It
// is on the heap since the table then owns it and deletes it.
TEST_F(LetterArrayTest, SetLettersTakesOwnership) {
    auto* a = new CLLetterArray(t, 0, 0, nullptr);
    t->NewId(a);
    EXPECT_EQ(a->GetLetters(), nullptr);
    EXPECT_EQ(a->GetNumberOfLetters(), 0);
    auto* fresh = new _LS_LETTER[2]{Letter('x'), Letter('y')};
    a->SetLetters(fresh, 2);
    // The same pointer comes back, so the letters were taken over and not copied. The test must
    // not delete them; the array does, and it needs them to come from new[].
    EXPECT_EQ(a->GetLetters(), fresh);
    EXPECT_EQ(a->GetNumberOfLetters(), 2);
    EXPECT_NE(t->GetStatus(a->GetLocalId()) & CVantuObjList::kModified, 0u);
    a->SetLetters(nullptr, 0);
    EXPECT_EQ(a->GetLetters(), nullptr);
    // A null pointer is accepted with a count of 0, which empties the array. With any other count,
    // 3 or -1 here, it is refused.
    ExpectError([&] { a->SetLetters(nullptr, 3); }, L_ERROR_PARAMETER, "");
    ExpectError([&] { a->SetLetters(nullptr, -1); }, L_ERROR_PARAMETER, "");
    ExpectError([&] { CLLetterArray b(t, 0, -1, nullptr); }, L_ERROR_PARAMETER, "");
}

// Each letter carries its index in rect.left, so order and loss can be checked after the inserts
// and deletes without looking at the other fields.
TEST_F(LetterArrayTest, InPlaceEditsGrowAmortised) {
    CLLetterArray a(t, 0, 0, nullptr);
    int grows = 0;
    size_t capacity = a.GetCapacity();
    for (int i = 0; i < 2000; ++i) {
        _LS_LETTER l = Letter(static_cast<uint16_t>('a' + i % 26));
        l.rect.left = i;
        a.InsertLetters(a.GetNumberOfLetters(), &l, 1);
        if (a.GetCapacity() != capacity) {
            ++grows;
            capacity = a.GetCapacity();
        }
    }
    // Growing in proportion to the size needs few steps; doubling from 1 reaches 2048 after 11.
    // Growing by a fixed 16 letters would need 125 for these 2000 inserts and fail the test.
    EXPECT_LT(grows, 25);
    ASSERT_EQ(a.GetNumberOfLetters(), 2000);

    // Insert in front and in the middle, from the array itself, then delete.
    a.InsertLetters(0, a.GetLetters() + 1999, 1);
    // The source is the array itself and the insert position lies inside it. Before the call the
    // array starts 1999 0 1 2, and after it 1999 0 1999 0 1 1 2. The third source letter is moved
    // by the insert, so the source must be secured before anything is shifted or reallocated.
    a.InsertLetters(2, a.GetLetters(), 3);
    EXPECT_EQ(a.GetLetters()[0].rect.left, 1999);
    EXPECT_EQ(a.GetLetters()[1].rect.left, 0);
    EXPECT_EQ(a.GetLetters()[2].rect.left, 1999);
    EXPECT_EQ(a.GetLetters()[3].rect.left, 0);
    EXPECT_EQ(a.GetLetters()[4].rect.left, 1);
    EXPECT_EQ(a.GetLetters()[5].rect.left, 1);
    // Removes the three copies first and the leading 1999 second. The other way round the first
    // range would have to start at 1. The array is then back at 0 to 1999.
    a.DeleteLetters(_LS_COUNTRANGE{2, 5});
    a.DeleteLetters(_LS_COUNTRANGE{0, 1});
    EXPECT_EQ(a.GetNumberOfLetters(), 2000);
    for (int i = 0; i < 2000; ++i) ASSERT_EQ(a.GetLetters()[i].rect.left, i);
    // The end of a range is not part of it, so 2000 is a valid end for an array of 2000 letters.
    a.DeleteLetters(_LS_COUNTRANGE{1990, 2000});
    EXPECT_EQ(a.GetNumberOfLetters(), 1990);

    _LS_LETTER l = Letter('q');
    // An insert may start at 0 up to the number of letters, where it appends. With 1990 letters
    // 1991 is one too far. Inserting no letters at all is refused as well.
    for (std::pair<int, int> c : std::vector<std::pair<int, int>>{{-1, 1}, {1991, 1}, {0, 0}})
        ExpectError([&] { a.InsertLetters(c.first, &l, c.second); }, L_ERROR_PARAMETER, "Wrong range");
    // A negative start, an end before the start, and an end one past the 1990 letters.
    for (std::pair<int, int> c : std::vector<std::pair<int, int>>{{-1, 2}, {3, 2}, {0, 1991}})
        ExpectError([&] { a.DeleteLetters(_LS_COUNTRANGE{c.first, c.second}); }, L_ERROR_PARAMETER, "Wrong range");
    EXPECT_EQ(a.GetNumberOfLetters(), 1990);
}

TEST_F(LetterArrayTest, Dump) {
    _LS_LETTER l = Letter('A');
    CLLetterArray a(t, 0, 1, &l);
    std::vector<char> text(1024, 0);
    a.Dump(text.data(), text.size());
    std::string s(text.data());
    // Searching backwards from position 0 can match at the very start and nowhere else, so this is
    // a test for a prefix.
    EXPECT_EQ(
        s.rfind("********** CLLetterArray **********\nlocalId: 0\nNumber of letter: 1\nBegin Letter Array\n"
                "(Index: CharCode='ASCII', altChr1, altChr2, baseLine, bColor, level, fColor, level1, "
                "makeUp, level2, bold, italic, under, strike, subSuper): \n0: (",
                0),
        0u)
        << s;
    // The closing text is 19 characters long. The values between start and end are not compared.
    EXPECT_EQ(s.substr(s.size() - 19), ")\nEnd Letter Array\n");

    // A short buffer is never overrun.
    std::vector<char> small(120, 'z');
    // Makes the buffer hold an empty string, like the zeroed one above, while the rest keeps its z
    // as a marker.
    small[0] = 0;
    a.Dump(small.data(), 100);
    EXPECT_LT(strlen(small.data()), 100u);
    // Dump was told 100 bytes of a buffer of 120, so the last byte must still hold its marker.
    EXPECT_EQ(small[119], 'z');
}

// ---- the four lists through a real file ----------------------------------------------------------------

// The page file's header object and the word infos the word-info list names: nothing beyond the base.
template <uint32_t Type> using Plain = vtest::BareObject<Type>;

class StoredListsFile : public LetterArrayTest {
protected:
    // The base fixture goes first, as it sets up the manager. Register returns the class it
    // replaces, and these are kept in the order of kTypes so that TearDown can put each one back.
    void SetUp() override {
        LetterArrayTest::SetUp();
        vantu::ObjectFactory& f = vantu::ObjectFactory::Get();
        for (uint32_t type : kTypes) saved.push_back(f.Register(type, {}));
        f.Register(OBJTYP_PAGEHDR,
                   {vantu::LoadObject<Plain<OBJTYP_PAGEHDR>>, vantu::MakeNewObject<Plain<OBJTYP_PAGEHDR>>});
        // This class can be loaded but has no maker, since the test creates its word object
        // directly.
        f.Register(OBJTYP_PWORDINFO, {vantu::LoadObject<Plain<OBJTYP_PWORDINFO>>, nullptr});
        RegisterStoredListClasses(f);
    }
    void TearDown() override {
        vantu::ObjectFactory& f = vantu::ObjectFactory::Get();
        for (size_t i = 0; i < saved.size(); ++i) f.Register(kTypes[i], saved[i]);
        LetterArrayTest::TearDown();
    }
    // The writer and the reader both open the same file name through this. The table is not
    // deleted by the test: it goes by itself when its last lock is given back.
    CVantuObjList* Table() {
        auto* table = new CVantuObjList(dir.wfile("p.qzt").c_str(), 1);
        table->SetSlot(g_pVantuManager->AllocSlot(table));
        return table;
    }
    // Returns no bytes if the file cannot be opened, which the test then reports as an empty file.
    std::vector<char> FileBytes() {
        FILE* f = fopen(dir.file("p.qzt").c_str(), "rb");
        std::vector<char> out;
        if (!f) return out;
        char chunk[4096];
        size_t n;
        while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) out.insert(out.end(), chunk, chunk + n);
        fclose(f);
        return out;
    }

    // The order ties each type to the saved class with the same index.
    static constexpr uint32_t kTypes[] = {OBJTYP_PAGEHDR,   OBJTYP_PWORDINFO,  OBJTYP_LETTERARRAY,
                                          OBJTYP_RANGELIST, OBJTYP_OFFSETLIST, OBJTYP_WORDINFOLIST};
    std::vector<vantu::ObjectClass> saved;
    vtest::TempDir dir;
};

TEST_F(StoredListsFile, SavedReopenedAndRefusedWhenReadOnly) {
    // One version for each stored layout: the memory image, the 4-byte slots and the 16-bit slots.
    for (uint32_t version : {0x2005u, 0x1020u, 0x1005u}) {
        SCOPED_TRACE(version);
        // Written by a page file of this version...
        CVantuObjList* w = Table();
        // The version has to be set before the last lock goes, because that is when the table
        // writes its objects.
        w->GetFile().SetVersion(version);
        uint32_t header = w->CreatePageFile(0x40);
        std::vector<_LS_LETTER> letters{Letter(9), Letter('b')};
        auto* la = new CLLetterArray(w, header, 2, letters.data());
        auto* rl = new CLRangeList(w, header);
        auto* ol = new CLOffsetList(w, header);
        auto* wl = new CLWordInfoList(w, header);
        auto* word = new Plain<OBJTYP_PWORDINFO>(w, header);
        for (CVantuObject* o : std::initializer_list<CVantuObject*>{la, rl, ol, wl, word}) w->NewId(o);
        // The local ids are noted now, as the objects themselves are gone after the unlock below.
        const uint32_t ids[] = {la->GetLocalId(), rl->GetLocalId(), ol->GetLocalId(), wl->GetLocalId()};
        rl->Add(_LS_COUNTRANGE{0, 2});
        // The list hands out a key for the position, and the word's range is then given by this
        // key at both ends. The key has to mean the same position after the file is read back.
        uint32_t key = ol->Add(1);
        wl->Add(word->GetLocalId());
        wl->SetRange(word->GetLocalId(), key, key);
        const uint32_t wordId = word->GetLocalId();
        w->Unlock(header); // the last lock: the table writes its file and goes (with its objects)
        const std::vector<char> before = FileBytes();
        ASSERT_FALSE(before.empty());

        // ... and read back through the object factory from a read-only file.
        CVantuObjList* r = Table();
        // The header must come back under the id it was written with, since the four lists were
        // created with that id as their parent.
        ASSERT_EQ(r->OpenPageFile(0x41), header);
        ASSERT_NE(r->GetObject(header), nullptr);
        ASSERT_TRUE(r->IsReadOnly());
        auto* a = dynamic_cast<CLLetterArray*>(r->GetObject(ids[0]));
        auto* ranges = dynamic_cast<CLRangeList*>(r->GetObject(ids[1]));
        auto* offsets = dynamic_cast<CLOffsetList*>(r->GetObject(ids[2]));
        auto* words = dynamic_cast<CLWordInfoList*>(r->GetObject(ids[3]));
        ASSERT_TRUE(a && ranges && offsets && words);
        ASSERT_EQ(a->GetNumberOfLetters(), 2);
        // Letter 0 is a tab, so even the older layouts keep the low 16 bits of its aux32a: 0x10005
        // becomes 5. Letter 1 shows makeUp, which is cut to 1 in the oldest layout.
        EXPECT_EQ(a->GetLetters()[0].aux32a, version >= 0x1030 ? 0x10005u : 5u);
        EXPECT_EQ(a->GetLetters()[1].makeUp, version >= 0x1010 ? 0x10001u : 1u);
        _LS_COUNTRANGE range{};
        ranges->Get(1, &range);
        EXPECT_EQ(range.last, 2);
        EXPECT_EQ(offsets->Get(key), 1);
        EXPECT_EQ(words->GetCount(), 1u);

        // Every change is refused before anything changes.
        auto* spare = new _LS_LETTER[1]{Letter('z')};
        // Range 1, the anchor key and the word id all exist in the opened file, so the calls that
        // name them cannot fail for an unknown identifier.
        struct Case {
            const char* name;
            std::function<void()> call;
        } cases[] = {
            {"SetLetters", [&] { a->SetLetters(spare, 1); }},
            {"InsertLetters", [&] { a->InsertLetters(0, spare, 1); }},
            {"DeleteLetters",
             [&] {
                 a->DeleteLetters(_LS_COUNTRANGE{0, 1});
             }},
            {"range Add",
             [&] {
                 ranges->Add(_LS_COUNTRANGE{0, 0});
             }},
            {"range Split", [&] { ranges->Split(1, 1); }},
            {"range Merge", [&] { ranges->Merge(1, 1); }},
            {"range Set",
             [&] {
                 ranges->Set(1, _LS_COUNTRANGE{0, 0});
             }},
            {"range Delete", [&] { ranges->Delete(1); }},
            {"range shift", [&] { ranges->ShiftAfterInsert(-1, 4); }},
            {"range adjust",
             [&] {
                 ranges->AdjustAfterDelete(_LS_COUNTRANGE{0, 1});
             }},
            {"anchor Add", [&] { offsets->Add(0); }},
            {"anchor Remove", [&] { offsets->Remove(key); }},
            {"anchor shift", [&] { offsets->ShiftAfterInsert(0, 4); }},
            {"anchor adjust",
             [&] {
                 offsets->AdjustAfterDelete(_LS_COUNTRANGE{0, 2});
             }},
            {"word Add", [&] { words->Add(77); }},
            {"word Remove", [&] { words->Remove(wordId); }},
            {"word SetRange", [&] { words->SetRange(wordId, 0, 0); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ExpectError(c.call, L_ERROR_READONLY, "Cant Modify object");
        }
        delete[] spare; // still the caller's after the refusal
        // Reads everything back through the same objects, because a refusal that came too late
        // would already have changed them in memory.
        EXPECT_EQ(a->GetNumberOfLetters(), 2);
        EXPECT_EQ(a->GetLetters()[1].code, 'b');
        ranges->Get(1, &range);
        EXPECT_EQ(range.first, 0);
        EXPECT_EQ(range.last, 2);
        // No range identifier was given out, so the refused Add and Split have not used one up.
        EXPECT_EQ(ranges->GetLastId(), 1u);
        EXPECT_EQ(offsets->Get(key), 1);
        EXPECT_EQ(offsets->GetCount(), 1u);
        CLWordInfoList::Entry e{};
        words->InitIterator();
        ASSERT_EQ(words->NextEntry(&e), 1);
        // SetRange was called with 0 and 0, and the entry still holds the key from the file.
        EXPECT_EQ(e.beginKey, key);
        EXPECT_EQ(words->GetCount(), 1u);

        // Gives back the locks taken by GetObject for the four lists before the header's, which is
        // the one that ends the table.
        for (uint32_t id : ids) r->Unlock(id);
        r->Unlock(header); // the last lock: a read-only table writes nothing and goes
        // The file is compared byte by byte with its state before it was opened, so even an
        // unchanged rewrite in another version would be noticed.
        EXPECT_EQ(FileBytes(), before);
    }
}

} // namespace
