// The page header and the PG functions: the header's record at old and new file versions, its
// physical and logical pages, the guards on damaged records and bad arguments, and where a page's
// state and statistics live.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "VantuNames.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "blocks/LLetterArray.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/LPageHdr.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLLogicalPage.h"
#include "logical/LTextRanges.h"
#include "physical/LPPhysicalPage.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace {

using Failure = vtest::Caught;
using vtest::Catch;

// The out pointer is turned into an empty string when no message is set, because building a
// std::string from a null pointer is undefined. The text is copied, so later calls into the
// library cannot change what a test compares.
std::string LastMessage() {
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    return message ? message : "";
}

// The code is the return value of L_GetLastError; the five out pointers may all be null when
// nothing else is wanted.
RECERR LastCode() { return L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr); }

std::string LastSource() {
    const char* source = nullptr;
    L_GetLastError(nullptr, nullptr, &source, nullptr, nullptr);
    return source ? source : "";
}

// Reads the file as raw bytes. A file that cannot be opened gives an empty vector rather than an
// error, so the callers check the size, or a known value, before they rely on offsets.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads four bytes as a little-endian number without a bounds check: at + 3 must lie inside the
// vector. Bytes 02 00 00 FF give 0xFF000002. The top byte is cast before its shift, since a
// uint8_t promotes to signed int and 0xFF << 24 does not fit there.
uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}

// Builds a letter whose code also sets its rectangle, so different letters differ in both: 'a'
// (97) gets the rectangle {97, 1, 107, 20}. The remaining fields are zero from the value
// initialisation.
_LS_LETTER Letter(uint16_t code) {
    _LS_LETTER l{};
    l.code = code;
    l.rect = tagRECT{code, 1, code + 10, 20};
    return l;
}

// Gives each test a started library, a temporary directory and helpers that reach past the public
// functions into the object table. The page state routing is a setting shared by the whole
// process, so it is saved before a test and put back after it.
class PageHeader : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        // The factory's first use installs the storage's routing: it must be in place before it is saved.
        vantu::ObjectFactory::Get();
        savedRouting = vantu::GetPageStateRouting();
    }
    // The routing goes back first, while the library is still up. Quitting is repeated until the
    // global manager is gone, which covers a test that has started the library more than once as
    // well as one that has already quit by itself.
    void TearDown() override {
        vantu::SetPageStateRouting(savedRouting);
        while (g_pVantuManager) L_QuitVantu();
    }

    // A new page file; an older version through the file layer's seam, before anything is written.
    _LS_OBJID NewPage(const std::string& name = "p.qzt", uint32_t version = L_VANTU_VERSION) {
        // EXPECT is used rather than ASSERT because the bare return in ASSERT does not compile in
        // a function that returns a value. A failed creation therefore comes back as 0, and the
        // version is set only for a real id.
        _LS_OBJID hdr = L_NewVantuPage(dir.wfile(name).c_str(), 0);
        EXPECT_NE(hdr, 0u) << LastMessage();
        if (hdr != 0 && version != L_VANTU_VERSION) TableOf(hdr)->GetFile().SetVersion(version);
        return hdr;
    }
    // Opens an existing page file and expects success; a test that wants the opening to fail calls
    // L_OpenVantuPage itself. Flag value 1 is what the tests pass for a read-only page.
    _LS_OBJID OpenPage(const std::string& name = "p.qzt", uint32_t flags = 0) {
        _LS_OBJID hdr = L_OpenVantuPage(dir.wfile(name).c_str(), flags);
        EXPECT_NE(hdr, 0u) << LastMessage();
        return hdr;
    }
    // An object id has two parts: the slot picks the table in the manager and the local id picks
    // the object in that table. Local ids are what a file keeps, so the tests compare those after
    // a page has been reopened.
    CVantuObjList* TableOf(_LS_OBJID id) { return g_pVantuManager->GetSlotTable(VantuIdSlot(id)); }
    // The cast is unchecked, so the id must be that of a page header. Resident hands out the
    // object without raising its lock count, which lets the tests look at objects and still
    // compare lock counts exactly.
    CLPageHeader& Header(_LS_OBJID id) {
        return *static_cast<CLPageHeader*>(TableOf(id)->Resident(VantuIdLocal(id)));
    }
    CVantuObject* Object(_LS_OBJID id) { return TableOf(id)->Resident(VantuIdLocal(id)); }
    // The result is not looked at: a page whose physical or logical page is still open closes with
    // L_ERROR_OBJID, and is saved all the same.
    void ClosePage(_LS_OBJID id) { L_CloseVantuPage(id); }

    vtest::TempDir dir;
    // The routing in force before the test. StoragePage installs its own, and TearDown puts this
    // one back.
    vantu::PageStateRouting savedRouting;
};

// ---- the stored record ----------------------------------------------------------------------------

TEST_F(PageHeader, ANewHeaderIsStoredInTheLayoutOfItsFileVersion) {
    // Text direction from 0x1010 on; 0xFFFFFFFF counts as the oldest version.
    struct Case {
        uint32_t version;
        // The two sizes differ by the four bytes of the text direction. With it, the 32-byte base
        // part at 40 and 72 bytes of body end at 144; without it the record ends at 140. In both
        // cases 28 more bytes follow: 144 + 28 = 172 and 140 + 28 = 168.
        size_t fileSize;
        bool textDirection;
    } cases[] = {
        {L_VANTU_VERSION, 172, true}, {0x1010, 172, true}, {0x100F, 168, false}, {0xFFFFFFFF, 168, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        // The page is closed before the bytes are read, because closing is what saves the header
        // to the file.
        ClosePage(NewPage(name, c.version));
        std::vector<uint8_t> bytes = ReadFile(dir.file(name));
        ASSERT_EQ(bytes.size(), c.fileSize);
        EXPECT_EQ(U32At(bytes, 24), 1u) << "record type";
        // The length word covers eight bytes more than the data: 32 of base part and 72 of body
        // make 104, and the word holds 112. Without the text direction it is 100 + 8 = 108.
        EXPECT_EQ(U32At(bytes, 28), c.textDirection ? 112u : 108u) << "length word";
        // The body follows the 32 bytes of the base part (data start 40): all zero up to the colour.
        for (size_t at = 72; at < 136; ++at) EXPECT_EQ(bytes[at], 0) << at;
        // The colour is the first value in the body that is not zero on a new page; on disk it
        // stands as 02 00 00 FF. It ends the run of zeros checked above, so a field of the wrong
        // size before it would move it and fail here.
        EXPECT_EQ(U32At(bytes, 136), 0xFF000002u);
        // At an old version offset 140 already lies behind the record, so nothing can be said
        // about a text direction there.
        if (c.textDirection) { EXPECT_EQ(U32At(bytes, 140), 0u); }
    }
}

// Fills every field with a value that differs from its default, closes and reopens the page, and
// compares. A field that is lost on the way then shows up as its default. The two versions lie on
// either side of 0x1010, where the text direction enters the record.
TEST_F(PageHeader, EveryFieldSurvivesCloseAndReopenAtOldAndNewVersions) {
    // The middle id has its top bit set, so a signed or shortened conversion on the way to the
    // file and back would change it.
    const LANGUAGES languages[] = {7, 0xFFFFFFFEu, 12};
    const uint8_t guid[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    for (uint32_t version : {L_VANTU_VERSION, 0x100Fu}) {
        SCOPED_TRACE(version);
        const std::string name = "r" + std::to_string(version) + ".qzt";
        _LS_OBJID hdr = NewPage(name, version);
        _LS_OBJID physical = L_PGAddEmptyPhysicalPage(hdr);
        _LS_OBJID logical = L_PGAddLogicalPage(hdr);
        ASSERT_NE(physical, 0u);
        ASSERT_NE(logical, 0u);
        // The counters get -100 to -93: negative, so that the sign must survive, and all
        // different, so that swapped counters are noticed.
        for (uint32_t i = 0; i < 8; ++i)
            EXPECT_EQ(L_PGSetStatistics(hdr, i, -100 + static_cast<int32_t>(i)), L_OK);
        // The state has bits in both of its low bytes; cut down to one byte it would read 0x21.
        EXPECT_EQ(L_PGSetPageState(hdr, 0x8021), L_OK);
        EXPECT_EQ(L_PGSetLanguages(hdr, languages, 3), L_OK);
        EXPECT_EQ(L_PGSetPlenkGuid(hdr, guid), L_OK);
        EXPECT_EQ(L_PGSetBackgroundColor(hdr, 0x00123456), L_OK);
        EXPECT_EQ(L_PGSetLangGroup(hdr, LG_ARABIC), L_OK);
        EXPECT_EQ(L_PGSetTextDirection(hdr, L_TD_RIGHT2LEFT), L_OK);
        ClosePage(hdr);

        hdr = OpenPage(name);
        uint32_t v = 0;
        EXPECT_EQ(L_PGGetVersion(hdr, &v), L_OK);
        EXPECT_EQ(v, version);
        _LS_OBJID id = 0;
        EXPECT_EQ(L_PGGetPhysicalPage(hdr, &id), L_OK);
        // The local parts are compared because the reopened page may sit in another slot. Asking
        // the manager for the type then shows that the returned id really leads to a stored
        // object.
        EXPECT_EQ(VantuIdLocal(id), VantuIdLocal(physical));
        EXPECT_EQ(g_pVantuManager->GetObjType(id), OBJTYP_PPHYSICALPAGE);
        EXPECT_EQ(L_PGGetLogicalPage(hdr, &id), L_OK);
        EXPECT_EQ(VantuIdLocal(id), VantuIdLocal(logical));
        EXPECT_EQ(g_pVantuManager->GetObjType(id), OBJTYP_LLOGICALPAGE);
        for (uint32_t i = 0; i < 8; ++i) {
            int32_t value = 0;
            EXPECT_EQ(L_PGGetStatistics(hdr, i, &value), L_OK);
            EXPECT_EQ(value, -100 + static_cast<int32_t>(i));
        }
        uint32_t state = 0, color = 0;
        EXPECT_EQ(L_PGGetPageState(hdr, &state), L_OK);
        EXPECT_EQ(state, 0x8021u);
        const LANGUAGES* ids = nullptr;
        int32_t n = 0;
        EXPECT_EQ(L_PGGetLanguages(hdr, &ids, &n), L_OK);
        // An ASSERT, because the next line builds a vector from n entries behind the pointer and
        // must not run with a wrong count.
        ASSERT_EQ(n, 3);
        EXPECT_EQ(std::vector<LANGUAGES>(ids, ids + n), std::vector<LANGUAGES>(languages, languages + 3));
        uint8_t back[16] = {};
        EXPECT_EQ(L_PGGetPlenkGuid(hdr, back), L_OK);
        EXPECT_EQ(std::memcmp(back, guid, 16), 0);
        EXPECT_EQ(L_PGGetBackgroundColor(hdr, &color), L_OK);
        EXPECT_EQ(color, 0x00123456u);
        // The start value is neither the group that was set nor the one expected, so a getter that
        // leaves its out value alone would fail as well.
        _LE_LANGGROUP group = LG_ASIAN;
        EXPECT_EQ(L_PGGetLangGroup(hdr, &group), L_OK);
        EXPECT_EQ(group, LG_EURO) << "the language group is never stored";
        // This start value matches neither expected result. At 0x100F the direction has no place
        // in the record and comes back as the default, although setting it returned L_OK before
        // the close.
        _LE_TEXTDIRECTION direction = L_TD_LEFT2RIGHT;
        EXPECT_EQ(L_PGGetTextDirection(hdr, &direction), L_OK);
        EXPECT_EQ(direction, version >= 0x1010 ? L_TD_RIGHT2LEFT : L_TD_DEFAULT);
        ClosePage(hdr);
    }
}

// Takes the record of a sound header, overwrites its language count and loads it again. The table
// has no file behind it, since the header's constructor needs just the table and the record. The
// second half repeats the damage in a real file to see the whole opening fail.
TEST_F(PageHeader, DamagedLanguageCountsAreRefusedBeforeAnythingIsAllocated) {
    CVantuObjList table;
    CLPageHeader good(&table);
    CLObjData record;
    good.Write(record);
    std::vector<uint8_t> data(record.GetData(), record.GetData() + record.GetLength());
    // The count stands after the base part (32 bytes) and the 44 bytes before it.
    const size_t countAt = 32 + 44;
    ASSERT_EQ(U32At(data, countAt), 0u);
    // A record without languages is 104 bytes long: 32 + 44 + 4 for the count leave 24, which hold
    // the GUID (16), the colour and the text direction. Seven languages need 28 bytes and fail the
    // length check; six take exactly 24, pass it, and the next read fails. 0x40000000 * 4 is 2^32,
    // which would wrap to 0 in a 32-bit product and seem to fit.
    struct Case {
        uint32_t count;
        RECERR code;
        const char* message;
    } cases[] = {
        {0xFFFFFFFF, L_FERROR_FILEFORMAT, "Data Length"}, // negative
        {0x40000000, L_FERROR_FILEFORMAT, "Data Length"}, // 4 GiB of languages
        {7, L_FERROR_FILEFORMAT, "Data Length"},          // 28 bytes, 24 left
        {6, L_FERROR_INTERNAL, "Object Data Length"},     // fits, but then nothing is left for the GUID
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<uint8_t> bad = data;
        // Writes the count low byte first, the order U32At reads: 7 becomes 07 00 00 00.
        for (int i = 0; i < 4; ++i) bad[countAt + i] = static_cast<uint8_t>(c.count >> (8 * i));
        CLObjData damaged;
        // The record is put together by hand, so the type and the local id of a header are set
        // along with its data.
        damaged.SetType(OBJTYP_PAGEHDR);
        damaged.SetLocalId(1);
        damaged.SetData(bad.data(), static_cast<uint32_t>(bad.size()));
        // Catch returns the code and message of the failure thrown in the lambda. The header is a
        // local of that lambda, so nothing outlives the attempt.
        Failure f = Catch([&] { CLPageHeader header(&table, damaged); });
        EXPECT_EQ(f.code, c.code);
        EXPECT_EQ(f.message, c.message);
    }
    // The same count in a real file: the page does not open, and nothing is left open.
    ClosePage(NewPage());
    const std::string path = dir.file("p.qzt");
    std::vector<uint8_t> bytes = ReadFile(path);
    // In the file the data starts at 40, so the base part ends at 72 and the count stands at 116.
    // Checking that it is 0 first proves the offset before the bytes are overwritten.
    ASSERT_EQ(U32At(bytes, 72 + 44), 0u);
    for (int i = 0; i < 4; ++i) bytes[72 + 44 + i] = 0xFF;
    // The stream is a temporary, so it is closed at the end of this statement and the damaged
    // bytes are in the file before the page is opened.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(L_OpenVantuPage(dir.wfile("p.qzt").c_str(), 0), 0u);
    EXPECT_EQ(LastCode(), L_FERROR_FILEFORMAT);
    EXPECT_EQ(LastMessage(), "Data Length");
}

// Writes both page objects into buffers of several versions, checks the length and the fixed
// offsets, and reads them back. No file is involved: the buffer itself carries the version that
// decides the layout.
TEST_F(PageHeader, ThePagesObjectsAreWrittenInTheLayoutOfTheirFileVersion) {
    CVantuObjList t;
    auto* physical = new CLPPhysicalPage(&t, 1, 0, nullptr);
    t.NewId(physical);
    auto* logical = new CLLLogicalPage(&t, 1);
    t.NewId(logical);
    // Every new local-id list is 12 bytes (count 2 and two spare entries); the base part is 32.
    struct Case {
        CVantuObject* object;
        uint32_t version;
        uint32_t length;
    } cases[] = {
        {physical, L_VANTU_VERSION, 140}, {physical, 0x102F, 136},         {physical, 0x1000, 132},
        {physical, 0xFFFFFFFF, 132},      {logical, L_VANTU_VERSION, 164}, {logical, 0x100F, 144},
        {logical, 0xFFFFFFFF, 144},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.object->GetType() << " at " << c.version);
        CLObjData buffer;
        buffer.SetVersion(c.version);
        c.object->Write(buffer);
        std::vector<uint8_t> data(buffer.GetData(), buffer.GetData() + buffer.GetLength());
        ASSERT_EQ(data.size(), c.length);
        // These offsets hold at every version in the table, so whatever the older layouts leave
        // out stands behind them. The body starts at 32, right after the base part; the logical
        // page begins there with the number that the physical page has at 36.
        if (c.object == physical) {
            EXPECT_EQ(U32At(data, 32), physical->GetLetterArrayId());
            EXPECT_EQ(U32At(data, 36), 12240u);
            EXPECT_EQ(U32At(data, 40), 15840u);
            EXPECT_EQ(U32At(data, 84), physical->GetRangeListId());
            EXPECT_EQ(U32At(data, 88), physical->GetWordInfoListId());
            EXPECT_EQ(U32At(data, 92), physical->GetOffsetListId());
        } else {
            EXPECT_EQ(U32At(data, 32), 12240u);
            EXPECT_EQ(U32At(data, 128), logical->GetTextRangesId());
        }
        // Read back at the same version, the object writes the same bytes.
        CLObjData record;
        record.SetVersion(c.version);
        record.SetType(c.object->GetType());
        record.SetLocalId(c.object->GetLocalId());
        record.SetData(data.data(), static_cast<uint32_t>(data.size()));
        // CreateObject picks the class by the record's type. The loaded object is held by the
        // unique_ptr and deleted at the end of the round, while the object it was copied from
        // stays in the table.
        std::unique_ptr<CVantuObject> loaded(t.CreateObject(record));
        // Nothing may be left over: a reader that skips a field of this version would otherwise go
        // unnoticed until a later field is compared.
        EXPECT_EQ(record.GetRemaining(), 0u);
        CLObjData again;
        again.SetVersion(c.version);
        loaded->Write(again);
        EXPECT_EQ(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetLength()), data);
    }
    // A physical page whose alternatives count runs past its record.
    CLObjData buffer;
    physical->Write(buffer);
    std::vector<uint8_t> data(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    // At the current version the record is 140 bytes long and the alternatives count is its last
    // four bytes. A count of 3 therefore has no bytes at all behind it.
    data[136] = 3;
    buffer.SetData(data.data(), static_cast<uint32_t>(data.size()));
    Failure f = Catch([&] { CLPPhysicalPage page(&t, buffer); });
    EXPECT_EQ(f.code, L_FERROR_FILEFORMAT);
    EXPECT_EQ(f.message, "Data Length");
}

// ---- the page's objects -----------------------------------------------------------------------------

TEST_F(PageHeader, NewPagesTakeTheirIdsInTheOrderTheyAreMade) {
    // Physical page first: its four lists, then the page; then the logical page's runs and the page.
    _LS_OBJID hdr = NewPage("a.qzt");
    CVantuObjList* t = TableOf(hdr);
    _LS_OBJID physical = L_PGAddEmptyPhysicalPage(hdr);
    // The header has local id 1, the four lists take 2 to 5, and the page comes last with 6.
    EXPECT_EQ(VantuIdLocal(physical), 6u);
    const std::pair<uint32_t, L_OBJTYPE> made[] = {{2, OBJTYP_LETTERARRAY},
                                                   {3, OBJTYP_WORDINFOLIST},
                                                   {4, OBJTYP_RANGELIST},
                                                   {5, OBJTYP_OFFSETLIST},
                                                   {6, OBJTYP_PPHYSICALPAGE}};
    for (auto [id, type] : made) {
        EXPECT_EQ(t->GetObjType(id), type) << id;
        // The lists have lower ids than the page that owns them, yet they must name 6 as their
        // parent; the page itself names the header, 1.
        EXPECT_EQ(Object(t->MakeObjId(id))->GetParentId(), id == 6 ? 1u : 6u) << id;
    }
    EXPECT_EQ(t->GetLockCount(6u), 1) << "the new page stays open once";
    _LS_OBJID logical = L_PGAddLogicalPage(hdr);
    // The text ranges take 7 and the logical page 8, the same order of part before owner as for
    // the physical page.
    EXPECT_EQ(VantuIdLocal(logical), 8u);
    EXPECT_EQ(t->GetObjType(7u), OBJTYP_TEXTRANGES);
    EXPECT_EQ(Object(t->MakeObjId(7))->GetParentId(), 8u);
    EXPECT_EQ(t->GetLockCount(8u), 1);

    // Logical page first on a page of its own.
    _LS_OBJID other = NewPage("b.qzt");
    // On a fresh page the count starts after the header again: the text ranges get 2 and the
    // logical page 3.
    EXPECT_EQ(VantuIdLocal(L_PGAddLogicalPage(other)), 3u);
    EXPECT_EQ(TableOf(other)->GetObjType(2u), OBJTYP_TEXTRANGES);
}

// Follows one page file through a first physical page, refused calls, a failure halfway and a real
// replacement. The rule behind it is that the old page and its lists stay in the table until the
// new page is whole, so a failed call leaves the user with what was there.
TEST_F(PageHeader, AddingAPhysicalPageReplacesTheOldOneOnlyOnceTheNewOneIsMade) {
    _LS_OBJID hdr = NewPage();
    CVantuObjList* t = TableOf(hdr);
    const _LS_LETTER three[] = {Letter('a'), Letter('b'), Letter('c')};
    _LS_OBJID first = L_PGAddPhysicalPage(hdr, 3, three);
    ASSERT_EQ(VantuIdLocal(first), 6u);
    _LS_OBJID got = 0;
    EXPECT_EQ(L_PGGetPhysicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, first);
    auto* letters = static_cast<CLLetterArray*>(Object(t->MakeObjId(2)));
    ASSERT_EQ(letters->GetNumberOfLetters(), 3);
    EXPECT_EQ(letters->GetLetters()[2].code, 'c');

    // Run after each failed call. It checks the header's field, the five objects 2 to 6, the
    // letters, and the lock count, since a replacement that has already locked the old page must
    // unlock it on the way out.
    auto oldPageIntact = [&] {
        EXPECT_EQ(L_PGGetPhysicalPage(hdr, &got), L_OK);
        EXPECT_EQ(got, first);
        for (uint32_t id = 2; id <= 6; ++id) EXPECT_TRUE(t->Exists(id)) << id;
        EXPECT_EQ(static_cast<CLLetterArray*>(Object(t->MakeObjId(2)))->GetNumberOfLetters(), 3);
        EXPECT_EQ(t->GetLockCount(6u), 1) << "the old page's lock count is as before";
    };
    // Bad arguments are refused before anything changes.
    struct Case {
        // A negative count is refused whatever the pointer is; a null pointer is refused when the
        // count says there are letters to read.
        int32_t count;
        const _LS_LETTER* letters;
        RECERR code;
    } bad[] = {{-1, three, L_FERROR_INTERNAL}, {2, nullptr, L_ERROR_PARAMETER}};
    for (const Case& c : bad) {
        EXPECT_EQ(L_PGAddPhysicalPage(hdr, c.count, c.letters), 0u);
        EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), c.code);
        oldPageIntact();
    }
    EXPECT_EQ(t->GetMaxId(), 6u) << "no id was spent";
    // A new page that cannot be made whole (its third list gets no id) leaves nothing behind.
    t->SetMaxId(CVantuObjList::kIdLimit - 3);
    // With the highest id set to kIdLimit - 3, the letter array gets kIdLimit - 2 and the
    // word-info list kIdLimit - 1. The range list would need kIdLimit itself, which is not given
    // out, so the call fails with two objects already made.
    EXPECT_EQ(L_PGAddEmptyPhysicalPage(hdr), 0u);
    EXPECT_EQ(LastMessage(), "Too Big Id, there isn't free ObjId");
    EXPECT_FALSE(t->Exists(CVantuObjList::kIdLimit - 2)) << "the new letter array went again";
    EXPECT_FALSE(t->Exists(CVantuObjList::kIdLimit - 1)) << "the new word-info list went again";
    oldPageIntact();
    // Sets the counter back to the last id in real use, so that the next page counts on from 7.
    t->SetMaxId(6);

    // The second page replaces the first with everything the first owned.
    const _LS_LETTER one[] = {Letter('z')};
    _LS_OBJID second = L_PGAddPhysicalPage(hdr, 1, one);
    // The new lists take 7 to 10 and the page 11. The ids of the replaced page are not handed out
    // again, although its objects are gone.
    EXPECT_EQ(VantuIdLocal(second), 11u);
    EXPECT_EQ(L_PGGetPhysicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, second);
    for (uint32_t id = 2; id <= 6; ++id) EXPECT_FALSE(t->Exists(id)) << id;
    EXPECT_EQ(t->GetObjType(7u), OBJTYP_LETTERARRAY);
    EXPECT_EQ(static_cast<CLLetterArray*>(Object(t->MakeObjId(7)))->GetLetters()[0].code, 'z');

    // A stored page that cannot be had is reported, and nothing new is made.
    t->DeleteObject(11u);
    // The page was deleted straight from the table, so the header still names id 11. The call has
    // to notice that the page to be replaced is missing before it makes anything, which the
    // unchanged highest id confirms below.
    EXPECT_EQ(L_PGAddEmptyPhysicalPage(hdr), 0u);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "PhysicalPage not exist");
    EXPECT_EQ(LastSource(), "LPageHdr");
    EXPECT_EQ(t->GetMaxId(), 11u);
}

// Unlike a physical page, an existing logical page is not replaced: a second call returns 0 and
// makes nothing. The rest shows that a leaving child clears the header's field for its own type
// and leaves the other field alone.
TEST_F(PageHeader, TheLogicalPageIsMadeOnceAndEachPageLeavesOnlyItsOwnField) {
    _LS_OBJID hdr = NewPage();
    CVantuObjList* t = TableOf(hdr);
    _LS_OBJID logical = L_PGAddLogicalPage(hdr);
    ASSERT_NE(logical, 0u);
    // Clears the error record first, so that the L_OK read after the second call proves that this
    // call recorded nothing. A caller cannot tell this refusal from the last error; the 0 is the
    // whole answer.
    L_DeleteLastError();
    EXPECT_EQ(L_PGAddLogicalPage(hdr), 0u);
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_OK) << "nothing recorded";
    EXPECT_EQ(t->GetMaxId(), 3u);
    _LS_OBJID physical = L_PGAddEmptyPhysicalPage(hdr);

    // A page that deletes itself leaves the header through RemoveChild: only its own field clears.
    Object(physical)->Delete();
    // Starts at 1 so that the expected 0 must have been written by the call.
    _LS_OBJID got = 1;
    EXPECT_EQ(L_PGGetPhysicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(L_PGGetLogicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, logical);
    // The logical page has local id 3, not 12345: the header goes by the type of the child and
    // does not compare the id.
    Header(hdr).RemoveChild(OBJTYP_LLOGICALPAGE, 12345);
    EXPECT_EQ(L_PGGetLogicalPage(hdr, &got), L_OK);
    EXPECT_EQ(got, 0u);
    // The header has no field for this type, and the call must still pass quietly. The modified
    // mark was set by earlier steps as well; the test of the modified mark checks this call by
    // itself.
    Header(hdr).RemoveChild(OBJTYP_PZONE, 2);
    EXPECT_NE(t->GetStatus(1u) & CVantuObjList::kModified, 0u);
}

// The headers make their pages and document only through the parts their families install: without
// one, the header refuses cleanly, keeps what it had and the file stays as it was.
TEST_F(PageHeader, AHeaderWithoutItsFamilysPartRefusesAndKeepsWhatItHas) {
    struct Case {
        const char* name;
        // Takes one part out of a copy of the registered set. The lambdas capture nothing, so they
        // convert to plain function pointers.
        void (*drop)(vantu::HeaderParts&);
        bool storage;
        _LS_OBJID (*add)(_LS_OBJID holder);
    };
    const Case cases[] = {
        {"physical page", [](vantu::HeaderParts& p) { p.newPhysicalPage = nullptr; }, false,
         L_PGAddEmptyPhysicalPage},
        {"logical page", [](vantu::HeaderParts& p) { p.logicalPageStart = nullptr; }, false,
         L_PGAddLogicalPage},
        {"logical document", [](vantu::HeaderParts& p) { p.newLogicalDocument = nullptr; }, true,
         L_SAddNewLogicalDocument},
    };
    for (const Case& c : cases) {
        const std::string file = std::string(c.name) + ".qzt";
        const _LS_OBJID holder = c.storage ? L_NewVantuStorage(dir.wfile(file).c_str(), 0) : NewPage(file);
        ASSERT_NE(holder, 0u) << c.name << " " << LastMessage();
        // The highest id is the witness for "nothing was made": any object that entered the table,
        // even one removed again, would have raised it.
        const uint32_t before = TableOf(holder)->GetMaxId();
        // The parts are registered for the whole process, so the full set is kept aside while a
        // copy with one part missing takes its place.
        const vantu::HeaderParts saved = vantu::RegisteredHeaderParts();
        vantu::HeaderParts parts = saved;
        c.drop(parts);
        vantu::SetHeaderParts(parts);
        const _LS_OBJID made = c.add(holder);
        // The full set goes back straight after the call and before any check, so neither the
        // checks nor the next case run without the part.
        vantu::SetHeaderParts(saved);
        EXPECT_EQ(made, 0u) << c.name;
        EXPECT_EQ(LastCode(), L_FERROR_INTERNAL) << c.name;
        EXPECT_EQ(TableOf(holder)->GetMaxId(), before) << c.name << ": nothing entered the table";
        // With the part back, the same call makes the object.
        EXPECT_NE(c.add(holder), 0u) << c.name << " " << LastMessage();
    }
}

TEST_F(PageHeader, ClearingExternalLinksWalksTheLogicalPageAndSkipsWhatIsMissing) {
    struct Area : CVantuObject {
        explicit Area(CVantuObjList* t, uint32_t parent) : CVantuObject(t, OBJTYP_LAREA, parent) {}
        void ResetLinks() override { ++resets; }
        void Write(CLObjData& b) override { WriteBase(b); }
        int resets = 0;
    };
    _LS_OBJID hdr = NewPage();
    EXPECT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK) << "no logical page: nothing to do";
    CVantuObjList* t = TableOf(hdr);
    _LS_OBJID logical = L_PGAddLogicalPage(hdr);
    auto* page = static_cast<CLLLogicalPage*>(Object(logical));
    auto* area = new Area(t, VantuIdLocal(logical));
    // The walk finds its objects through the logical page's list, so the area needs both an id
    // from the table and an entry in that list.
    page->AreaLikeList().Add(t->NewId(area));
    EXPECT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
    // Exactly one reset: the walk reached the area and did not visit it twice.
    EXPECT_EQ(area->resets, 1);
    EXPECT_EQ(t->GetLockCount(VantuIdLocal(logical)), 1) << "the lock taken for the walk went back";
    // A logical page that cannot be had is only logged.
    t->DeleteObject(VantuIdLocal(logical));
    // The header still names the deleted logical page. The function returns L_OK all the same, so
    // a caller cannot learn from the result that the walk did not take place.
    EXPECT_EQ(L_PGDeleteAllExternalObjId(hdr), L_OK);
}

// ---- opening, copying, arguments --------------------------------------------------------------------

TEST_F(PageHeader, ClosePageGivesBackOnlyTheLocksThatOpenPageTook) {
    _LS_OBJID hdr = NewPage();
    CVantuObjList* t = TableOf(hdr);
    ASSERT_EQ(t->GetLockCount(1u), 1) << "the opener's lock";
    // Unmatched: the opener's lock stays and the page file stays open.
    EXPECT_EQ(L_PGClosePage(hdr), L_OK);
    EXPECT_EQ(t->GetLockCount(1u), 1);
    ASSERT_EQ(TableOf(hdr), t);
    EXPECT_EQ(L_PGOpenPage(hdr), L_OK);
    EXPECT_EQ(L_PGOpenPage(hdr), L_OK);
    EXPECT_EQ(t->GetLockCount(1u), 3);
    // Two closes match the two opens and bring the count from 3 back to 1. The third has no open
    // to match, so it returns L_OK and leaves the opener's lock in place.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(L_PGClosePage(hdr), L_OK);
    EXPECT_EQ(t->GetLockCount(1u), 1);
    EXPECT_EQ(TableOf(hdr), t);
    EXPECT_EQ(L_PGSetPageState(hdr, 0x20), L_OK) << "the page is still usable";
}

// The colour is set but not saved before the copy is made, so it can reach the copy only if
// copying takes pending changes along.
TEST_F(PageHeader, CopyStreamSavesPendingChangesIntoTheCopy) {
    _LS_OBJID hdr = NewPage();
    EXPECT_EQ(L_PGSetBackgroundColor(hdr, 0x00ABCDEF), L_OK);
    const std::u16string copy = dir.wfile("copy.qzt");
    EXPECT_EQ(L_PGCopyStream(hdr, copy.c_str()), L_OK);
    // The copy is opened as a page of its own, read-only, while the original stays open.
    _LS_OBJID copied = OpenPage("copy.qzt", 1);
    uint32_t color = 0;
    EXPECT_EQ(L_PGGetBackgroundColor(copied, &color), L_OK);
    EXPECT_EQ(color, 0x00ABCDEFu);
}

// A page saved and reopened read-only must refuse each function that changes it, with the same
// code, message and source, and still answer the getters with a new header's defaults.
TEST_F(PageHeader, AReadOnlyPageRefusesEveryChangeAndStillAnswers) {
    _LS_OBJID hdr = NewPage();
    ClosePage(hdr);
    hdr = OpenPage("p.qzt", 1);
    const LANGUAGES lang[] = {3};
    const uint8_t guid[16] = {9};
    const _LS_LETTER letter[] = {Letter('x')};
    // The three Add functions return an id instead of a code. Their closures turn 0 into the last
    // error and any id into L_OK, so an addition that succeeds fails the comparison.
    std::vector<std::pair<const char*, std::function<RECERR()>>> changes = {
        {"SetStatistics", [&] { return L_PGSetStatistics(hdr, 1, 5); }},
        {"SetPageState", [&] { return L_PGSetPageState(hdr, 0x20); }},
        {"SetLanguages", [&] { return L_PGSetLanguages(hdr, lang, 1); }},
        {"SetPlenkGuid", [&] { return L_PGSetPlenkGuid(hdr, guid); }},
        {"SetBackgroundColor", [&] { return L_PGSetBackgroundColor(hdr, 1); }},
        {"SetLangGroup", [&] { return L_PGSetLangGroup(hdr, LG_ASIAN); }},
        {"SetTextDirection", [&] { return L_PGSetTextDirection(hdr, L_TD_RIGHT2LEFT); }},
        {"AddPhysicalPage", [&] { return L_PGAddPhysicalPage(hdr, 1, letter) == 0 ? LastCode() : L_OK; }},
        {"AddEmptyPhysicalPage", [&] { return L_PGAddEmptyPhysicalPage(hdr) == 0 ? LastCode() : L_OK; }},
        {"AddLogicalPage", [&] { return L_PGAddLogicalPage(hdr) == 0 ? LastCode() : L_OK; }},
    };
    for (auto& [name, change] : changes) {
        // Cleared in every round; otherwise the message left by the previous function would
        // satisfy the checks for this one.
        L_DeleteLastError();
        EXPECT_EQ(change(), L_ERROR_READONLY) << name;
        EXPECT_EQ(LastMessage(), "Can't Modify object") << name;
        EXPECT_EQ(LastSource(), "LPageHdr") << name;
    }
    // Still just the header: the refused additions did not use up an id.
    EXPECT_EQ(TableOf(hdr)->GetMaxId(), 1u);
    // Each out value starts different from the answer expected, so a getter that returns L_OK
    // without writing is caught. The languages start with a real pointer and a count of 1 and must
    // become null and 0.
    int32_t value = 1;
    uint32_t state = 1, color = 0;
    _LE_LANGGROUP group = LG_ASIAN;
    _LE_TEXTDIRECTION direction = L_TD_RIGHT2LEFT;
    const LANGUAGES* ids = lang;
    int32_t n = 1;
    EXPECT_EQ(L_PGGetStatistics(hdr, 1, &value), L_OK);
    EXPECT_EQ(L_PGGetPageState(hdr, &state), L_OK);
    EXPECT_EQ(L_PGGetBackgroundColor(hdr, &color), L_OK);
    EXPECT_EQ(L_PGGetLangGroup(hdr, &group), L_OK);
    EXPECT_EQ(L_PGGetTextDirection(hdr, &direction), L_OK);
    EXPECT_EQ(L_PGGetLanguages(hdr, &ids, &n), L_OK);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(color, 0xFF000002u);
    EXPECT_EQ(group, LG_EURO);
    EXPECT_EQ(direction, L_TD_DEFAULT);
    EXPECT_EQ(ids, nullptr);
    EXPECT_EQ(n, 0);
    // Opening and closing are no changes.
    EXPECT_EQ(L_PGOpenPage(hdr), L_OK);
    EXPECT_EQ(L_PGClosePage(hdr), L_OK);
}

// The modified mark decides whether a save writes the header, so every setter must set it. It is
// set even where nothing stored changes: for a counter index of 8, for the language group, and for
// a child type the header has no field for.
TEST_F(PageHeader, EveryChangeMarksTheHeaderModifiedSoThatTheNextSaveWritesIt) {
    _LS_OBJID hdr = NewPage();
    CVantuObjList* t = TableOf(hdr);
    const LANGUAGES lang[] = {3};
    const uint8_t guid[16] = {9};
    std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"SetStatistics", [&] { L_PGSetStatistics(hdr, 1, 5); }},
        {"SetStatistics outside the counters", [&] { L_PGSetStatistics(hdr, 8, 5); }},
        {"SetPageState", [&] { L_PGSetPageState(hdr, 0x20); }},
        {"SetLanguages", [&] { L_PGSetLanguages(hdr, lang, 1); }},
        {"SetPlenkGuid", [&] { L_PGSetPlenkGuid(hdr, guid); }},
        {"SetBackgroundColor", [&] { L_PGSetBackgroundColor(hdr, 1); }},
        {"SetLangGroup (not stored)", [&] { L_PGSetLangGroup(hdr, LG_ASIAN); }},
        {"SetTextDirection", [&] { L_PGSetTextDirection(hdr, L_TD_RIGHT2LEFT); }},
        {"AddEmptyPhysicalPage", [&] { L_PGAddEmptyPhysicalPage(hdr); }},
        {"AddLogicalPage", [&] { L_PGAddLogicalPage(hdr); }},
        {"RemoveChild of another type", [&] { Header(hdr).RemoveChild(OBJTYP_PZONE, 9); }},
    };
    for (auto& [name, change] : changes) {
        // Saving clears the mark that the previous round left. The ASSERT after it makes sure the
        // mark is really off, since the final check would otherwise prove nothing.
        ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
        ASSERT_EQ(t->GetStatus(1u) & CVantuObjList::kModified, 0u) << name;
        change();
        EXPECT_NE(t->GetStatus(1u) & CVantuObjList::kModified, 0u) << name;
    }
}

TEST_F(PageHeader, LanguagesKeepTheirOldValuesWhenASetIsRefused) {
    _LS_OBJID hdr = NewPage();
    const LANGUAGES two[] = {4, 5};
    ASSERT_EQ(L_PGSetLanguages(hdr, two, 2), L_OK);
    // Both refusals happen before the stored list is touched, which the two old entries read back
    // below show. A null array is an error here because the count asks for three entries.
    EXPECT_EQ(L_PGSetLanguages(hdr, two, -1), L_FERROR_INTERNAL);
    EXPECT_EQ(L_PGSetLanguages(hdr, nullptr, 3), L_ERROR_PARAMETER);
    const LANGUAGES* ids = nullptr;
    int32_t n = 0;
    EXPECT_EQ(L_PGGetLanguages(hdr, &ids, &n), L_OK);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(ids[1], 5u);
    // No languages: count 0 and a null array.
    EXPECT_EQ(L_PGSetLanguages(hdr, nullptr, 0), L_OK);
    EXPECT_EQ(L_PGGetLanguages(hdr, &ids, &n), L_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(ids, nullptr);
}

// Goes through the failures that come before any work: null arguments, an object of the wrong
// type, id 0 and a library that has been shut down.
TEST_F(PageHeader, TheFunctionsRefuseWhatTheyCannotWorkOn) {
    _LS_OBJID hdr = NewPage();
    _LS_OBJID physical = L_PGAddEmptyPhysicalPage(hdr);
    // Null outs and a null GUID are refused; the other kind of object is refused by the pointer.
    std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
        {"GetPhysicalPage", [&] { return L_PGGetPhysicalPage(hdr, nullptr); }},
        {"GetLogicalPage", [&] { return L_PGGetLogicalPage(hdr, nullptr); }},
        {"GetVersion", [&] { return L_PGGetVersion(hdr, nullptr); }},
        {"GetStatistics", [&] { return L_PGGetStatistics(hdr, 0, nullptr); }},
        {"GetPageState", [&] { return L_PGGetPageState(hdr, nullptr); }},
        {"GetLanguages", [&] { return L_PGGetLanguages(hdr, nullptr, nullptr); }},
        {"SetPlenkGuid", [&] { return L_PGSetPlenkGuid(hdr, nullptr); }},
        {"GetPlenkGuid", [&] { return L_PGGetPlenkGuid(hdr, nullptr); }},
        {"GetBackgroundColor", [&] { return L_PGGetBackgroundColor(hdr, nullptr); }},
        {"GetLangGroup", [&] { return L_PGGetLangGroup(hdr, nullptr); }},
        {"GetTextDirection", [&] { return L_PGGetTextDirection(hdr, nullptr); }},
        {"IsBlankPage", [&] { return L_PGIsBlankPage(hdr, nullptr); }},
        {"IsCompletedPage", [&] { return L_PGIsCompletedPage(hdr, nullptr); }},
    };
    for (auto& [name, call] : calls) EXPECT_EQ(call(), L_ERROR_PARAMETER) << name;
    // The value 77 stands in the out variable to show that a failed call leaves it as it was.
    uint32_t version = 77;
    // The id is valid and names a physical page, so the refusal is about the type; id 0 in the
    // call further down names no object and gives the other code.
    EXPECT_EQ(L_PGGetVersion(physical, &version), L_ERROR_OBJTYPE);
    EXPECT_EQ(version, 77u);
    EXPECT_EQ(L_PGGetVersion(0, &version), L_ERROR_OBJID);
    EXPECT_EQ(L_PGAddLogicalPage(physical), 0u);
    // After this the ids belong to nothing. The functions must report the missing start of the
    // library rather than look up the id, and TearDown finds the manager already gone.
    L_QuitVantu();
    EXPECT_EQ(L_PGGetVersion(hdr, &version), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_PGAddLogicalPage(hdr), 0u);
    EXPECT_EQ(version, 77u);
}

TEST_F(PageHeader, ANewHeaderDumpsItsPagesCountersAndAttributes) {
    _LS_OBJID hdr = NewPage();
    // One counter is set so that the dump shows which line belongs to L_ST_WORD; the other seven
    // stay 0.
    ASSERT_EQ(L_PGSetStatistics(hdr, L_ST_WORD, 17), L_OK);
    char text[1024] = "";
    Header(hdr).Dump(text, sizeof text);
    // The names of the group and the direction come from the library's own name functions, so the
    // expected text follows them if they change. The colour is printed in hexadecimal without a
    // prefix.
    const std::string expected = std::string("********** CLPageHeader **********\n") +
                                 "LocalId: 1\nPhysical Page Id: 0\nLogical Page Id: 0\n"
                                 "L_ST_REJECTED_CHAR: 0\nL_ST_SUSPECT_WORD: 0\nL_ST_CHAR: 0\nL_ST_WORD: 17\n"
                                 "L_ST_REC_TIME: 0\nL_ST_ZONE: 0\nL_ST_TABLE: 0\nL_ST_GRAPHICS: 0\n"
                                 "Background Color: ff000002\nLanguages' Group: " +
                                 L_GetLangGroupName(LG_EURO) +
                                 "\nText Direction: " + L_GetTextDirectionName(L_TD_DEFAULT) + "\n";
    EXPECT_EQ(std::string(text), expected);
}

// ---- state and statistics ---------------------------------------------------------------------------

TEST_F(PageHeader, APageOpenedByItselfKeepsStateAndStatisticsInItsHeader) {
    _LS_OBJID hdr = NewPage();
    ASSERT_EQ(L_PGSetStatistics(hdr, 3, 17), L_OK);
    // The counters have indexes 0 to 7, so 8 is the first one outside. Setting it still returns
    // L_OK, and reading it gives 0 rather than 99.
    EXPECT_EQ(L_PGSetStatistics(hdr, 8, 99), L_OK) << "an index outside the counters stores nothing";
    int32_t value = -1;
    EXPECT_EQ(L_PGGetStatistics(hdr, 3, &value), L_OK);
    EXPECT_EQ(value, 17);
    EXPECT_EQ(L_PGGetStatistics(hdr, 8, &value), L_OK);
    EXPECT_EQ(value, 0);
    // Bit 0x20 makes a page completed, and it is blank as well unless 0x8000 is also set. So
    // 0x8020 is completed but not blank, and 0x8000 alone is neither.
    struct Case {
        uint32_t state;
        bool blank, completed;
    } cases[] = {{0x20, true, true}, {0x8020, false, true}, {0x8000, false, false}, {0, false, false}};
    for (const Case& c : cases) {
        ASSERT_EQ(L_PGSetPageState(hdr, c.state), L_OK);
        // Each out value starts as the opposite of the expected answer, so a call that writes
        // nothing cannot pass.
        bool blank = !c.blank, completed = !c.completed;
        uint32_t state = ~c.state;
        EXPECT_EQ(L_PGGetPageState(hdr, &state), L_OK);
        EXPECT_EQ(L_PGIsBlankPage(hdr, &blank), L_OK);
        EXPECT_EQ(L_PGIsCompletedPage(hdr, &completed), L_OK);
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(blank, c.blank) << c.state;
        EXPECT_EQ(completed, c.completed) << c.state;
    }
}

// For a page inside a storage, the state is looked up through the storage's logical document.
// Without that document the call fails instead of falling back to the page's header; the fallback
// applies when the document exists but carries no document info.
TEST_F(PageHeader, AStoragesPageNeedsTheStoragesLogicalDocumentForItsState) {
    _LS_OBJID storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u) << LastMessage();
    _LS_OBJID page = L_SAddNewVirtualPage(storage, dir.wfile("v.qzt").c_str());
    ASSERT_NE(page, 0u) << LastMessage();
    uint32_t state = 7;
    EXPECT_EQ(L_PGSetPageState(page, 0x20), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Logical Doc not exist");
    EXPECT_EQ(L_PGGetPageState(page, &state), L_ERROR_OBJID);
    EXPECT_EQ(state, 7u);
    // A document without document info (a file older than 0x1003) leaves the state to the page's
    // header.
    g_pVantuManager->GetSlotTable(VantuIdSlot(storage))->GetFile().SetVersion(0x1002);
    // The version was lowered before this call, because whether the new document gets document
    // info is settled when it is made.
    ASSERT_NE(L_SAddNewLogicalDocument(storage), 0u);
    EXPECT_EQ(L_PGSetPageState(page, 0x20), L_OK);
    EXPECT_EQ(L_PGGetPageState(page, &state), L_OK);
    EXPECT_EQ(state, 0x20u);
    CVantuObject* header = g_pVantuManager->GetObject(page);
    ASSERT_NE(header, nullptr);
    // Reads the header's own field directly. The public getter could not tell whether the value
    // came from the header or from a document.
    EXPECT_EQ(static_cast<CLPageHeader*>(header)->GetOwnPageState(), 0x20u);
    // Gives back the lock that came with GetObject, through the table that owns the header, before
    // the storage is closed.
    header->GetOwner()->Unlock(header->GetLocalId());
    L_CloseVantuStorage(storage);
}

// A storage of the test's own: a header that names a logical document, and a logical document that
// may carry document info with entries for its pages.
struct FakeEntry : vantu::IDocumentPageEntry {
    void SetPageState(uint32_t b) override { bits = b; }
    void GetPageState(uint32_t* b) override { *b = bits; }
    // Follows the same bit rule as the header: 0x20 means completed, and blank as well while
    // 0x8000 is clear.
    bool IsBlankPage() override { return (bits & 0x20) && !(bits & 0x8000); }
    bool IsCompletedPage() override { return (bits & 0x20) != 0; }
    // An index outside the four counters is ignored, and reading one gives 0, so a wrong index
    // cannot touch other memory.
    void SetStatistics(int32_t index, uint32_t value) override {
        if (index >= 0 && index < 4) counters[index] = value;
    }
    uint32_t GetStatistics(int32_t index) override { return index >= 0 && index < 4 ? counters[index] : 0; }
    uint32_t bits = 0;
    uint32_t counters[4] = {};
};

// Stands in for the storage's header. The constructor with a table alone makes a new one and the
// one with a record loads it; the factory entry registered in StoragePage is built on the two.
struct FakeStorageHeader : CVantuObject {
    explicit FakeStorageHeader(CVantuObjList* t) : CVantuObject(t, OBJTYP_STORAGEHDR, 0) {}
    FakeStorageHeader(CVantuObjList* t, CLObjData& r) : CVantuObject(t, OBJTYP_STORAGEHDR, r) {}
    void Write(CLObjData& b) override { WriteBase(b); }
    // The local id of the logical document; 0 while there is none.
    uint32_t document = 0;
};

// A logical document with a single page entry. hasInfo chooses whether it acts as a document with
// document info, and page names the object id that the entry answers for.
struct FakeDocument : CVantuObject {
    FakeDocument(CVantuObjList* t, uint32_t parent) : CVantuObject(t, OBJTYP_DLOGICALDOCUMENT, parent) {}
    void Write(CLObjData& b) override { WriteBase(b); }
    bool hasInfo = false;
    _LS_OBJID page = 0; // the page the entry belongs to
    FakeEntry entry;
};

// Builds a storage table and a page table by hand, with fake classes and a routing that knows
// them. The tests can then put the document into each state and look straight at the entry and at
// the header's own fields.
class StoragePage : public PageHeader {
protected:
    void SetUp() override {
        PageHeader::SetUp();
        // The fake class must be registered before the storage file is created, because the
        // storage header is made through the factory. Register returns the class it replaces,
        // which TearDown puts back.
        savedClass = vantu::ObjectFactory::Get().Register(
            OBJTYP_STORAGEHDR,
            {vantu::LoadObject<FakeStorageHeader>, vantu::MakeNewObject<FakeStorageHeader>});
        storage = std::make_unique<CVantuObjList>(dir.wfile("s.qzt").c_str(), 1);
        ASSERT_EQ(storage->CreateStorageFile(0x40), 1u);
        // The page table is tied to the storage by the pointer passed here, so the storage must
        // outlive it.
        page = new CVantuObjList(dir.wfile("s1.qzt"), storage.get(), 1);
        page->SetPage(1);
        ASSERT_EQ(page->CreatePageFile(0x40), 1u);
        header = static_cast<CLPageHeader*>(page->Resident(1));
        vantu::PageStateRouting routing;
        // Receives the storage's header and turns the local id it holds into an object id. The
        // unchecked cast holds because the fake class is the one registered for this type.
        routing.logicalDocumentOf = [](CVantuObject& s) {
            auto& h = static_cast<FakeStorageHeader&>(s);
            return h.GetOwner()->MakeObjId(h.document);
        };
        // There are three answers. False means no document info, so the page's header keeps the
        // state. True with an entry sends the call to that entry. True with a null entry means the
        // document is in charge but does not know the page.
        routing.findPageEntry = [](CVantuObject& d, _LS_OBJID pageId, vantu::IDocumentPageEntry** entry) {
            auto& doc = static_cast<FakeDocument&>(d);
            if (!doc.hasInfo) return false;
            *entry = pageId == doc.page ? &doc.entry : nullptr;
            return true;
        };
        vantu::SetPageStateRouting(routing);
    }
    void TearDown() override {
        // The page table goes first because it refers to the storage. The real storage header
        // class is registered again after both tables are gone, and the base class then restores
        // the routing and quits.
        delete page;
        storage.reset();
        vantu::ObjectFactory::Get().Register(OBJTYP_STORAGEHDR, savedClass);
        PageHeader::TearDown();
    }
    // Enters a document in the storage and lets the storage header name it. The table holds the
    // document from then on; the pointer returned is for looking at it and must not be deleted.
    FakeDocument* AddDocument() {
        auto* doc = new FakeDocument(storage.get(), 1);
        static_cast<FakeStorageHeader*>(storage->Resident(1))->document = storage->NewId(doc);
        return doc;
    }

    vantu::ObjectClass savedClass;
    std::unique_ptr<CVantuObjList> storage;
    CVantuObjList* page = nullptr;
    // Points into the page table and is not owned; it is no longer valid once page has been
    // deleted.
    CLPageHeader* header = nullptr;
};

TEST_F(StoragePage, WithoutALogicalDocumentStateAndStatisticsFail) {
    int32_t value = 0;
    uint32_t bits = 0;
    bool flag = false;
    std::vector<std::function<void()>> calls = {
        [&] { header->SetStatistics(0, 1); }, [&] { header->GetStatistics(0, &value); },
        [&] { header->SetPageState(0x20); },  [&] { header->GetPageState(&bits); },
        [&] { header->IsBlankPage(&flag); },  [&] { header->IsCompletedPage(&flag); },
    };
    for (auto& call : calls) {
        Failure f = Catch(call);
        EXPECT_EQ(f.code, L_ERROR_OBJID);
        EXPECT_EQ(f.message, "Logical Doc not exist");
    }
    // All six calls locked the storage header before they failed. One lock left, the one from its
    // creation, shows that each of them unlocked it on the way out.
    EXPECT_EQ(storage->GetLockCount(1u), 1) << "the storage header's lock went back";
    // The failed setter did not fall back to the header's field.
    EXPECT_EQ(header->GetOwnPageState(), 0u);
}

TEST_F(StoragePage, ADocumentWithoutDocumentInfoLeavesStateToTheHeader) {
    FakeDocument* doc = AddDocument();
    header->SetPageState(0x8020);
    header->SetStatistics(5, 42);
    EXPECT_EQ(header->GetOwnPageState(), 0x8020u);
    EXPECT_EQ(header->GetOwnStatistics(5), 42);
    bool blank = true;
    header->IsBlankPage(&blank);
    EXPECT_FALSE(blank);
    // The document was found, but without document info its entry must stay untouched.
    EXPECT_EQ(doc->entry.bits, 0u);
    // AddDocument takes no lock, so 0 is the count from before the calls.
    EXPECT_EQ(storage->GetLockCount(doc->GetLocalId()), 0) << "the document's lock went back";
}

TEST_F(StoragePage, ADocumentWithDocumentInfoKeepsTheStateInThePagesEntry) {
    FakeDocument* doc = AddDocument();
    doc->hasInfo = true;
    // The entry is matched by the full object id, slot included, and not by the local id, which is
    // 1 for this header.
    doc->page = header->GetObjId();
    header->SetPageState(0x20);
    header->SetStatistics(2, 9);
    EXPECT_EQ(doc->entry.bits, 0x20u);
    EXPECT_EQ(doc->entry.counters[2], 9u);
    EXPECT_EQ(header->GetOwnPageState(), 0u) << "the header's own state stays as it was";
    EXPECT_EQ(header->GetOwnStatistics(2), 0);
    // Changes the entry behind the header's back. The getters below can give 0x8020 only by asking
    // the entry, since the header's own state is still 0.
    doc->entry.bits = 0x8020;
    uint32_t bits = 0;
    int32_t value = 0;
    bool blank = true, completed = false;
    header->GetPageState(&bits);
    header->GetStatistics(2, &value);
    header->IsBlankPage(&blank);
    header->IsCompletedPage(&completed);
    EXPECT_EQ(bits, 0x8020u);
    EXPECT_EQ(value, 9);
    EXPECT_FALSE(blank);
    EXPECT_TRUE(completed);

    // No entry for the page: setters store nothing, getters give 0 and false.
    doc->page = 0;
    // With document info but no entry, the value goes nowhere: neither the entry nor the header's
    // own field takes 0x40, and the call does not fail.
    header->SetPageState(0x40);
    EXPECT_EQ(doc->entry.bits, 0x8020u);
    EXPECT_EQ(header->GetOwnPageState(), 0u);
    // Values that differ from the expected ones, so the getters must write their 0 and false;
    // value still holds 9 from the earlier read and serves the same purpose.
    bits = 7;
    completed = true;
    header->GetPageState(&bits);
    header->IsCompletedPage(&completed);
    header->GetStatistics(2, &value);
    EXPECT_EQ(bits, 0u);
    EXPECT_FALSE(completed);
    EXPECT_EQ(value, 0);
    // The mark is set although the state went to the entry or was dropped, so the header is
    // written at the next save either way.
    EXPECT_NE(page->GetStatus(1u) & CVantuObjList::kModified, 0u) << "setters mark the header modified";
}

} // namespace
