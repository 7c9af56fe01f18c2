// The physical page object: a new page and its four sub-objects, its own fields and their refusals,
// the locks it passes on to its sub-objects, removing and deleting what it owns, its dump, its
// record at every file version (byte by byte and through real files) and damaged records.
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include "PhysPageTest.h"
#include "codec/LObjData.h"
#include "core/LPageHdr.h"

namespace {

using namespace ptest;

using Bytes = std::vector<uint8_t>;

// Appends v with its lowest byte first, whatever the byte order of the machine: 0x1234 becomes 34
// 12 00 00. The expected records below are built from these four-byte pieces.
void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The local-id list form of an empty new list: count 2, two spare entries.
void EmptyList(Bytes& out) {
    // Three four-byte words, so each empty list takes 12 bytes of a record. The offsets that other
    // tests use rest on this: two empty lists account for 24 bytes.
    Le32(out, 2);
    Le32(out, 0);
    Le32(out, 0);
}

// Adds nothing to the shared fixture. It only gives the plain tests a suite name of their own,
// beside the suites that need extra helpers.
class PhysPage : public PhysPageTest {};

// Checks a new page from two sides: the ids the page reports for its sub-objects against the
// table's entries, then the values its getters return before anything has been set.
TEST_F(PhysPage, ANewPageHasItsDefaultsAndFourSubObjectsUnderIt) {
    _LS_OBJID page = NewPage();
    ASSERT_NE(page, 0u);
    // The sub-objects get their ids before the page: header 1, then 2 to 5, the page 6.
    EXPECT_EQ(VantuIdLocal(page), 6u);
    // PagePtr keeps the page locked for as long as it lives, and the page's locks extend to its
    // sub-objects, so the object pointers read below stay valid to the end of the test.
    PagePtr p(page);
    struct Sub {
        uint32_t id;
        uint32_t expectedId;
        uint32_t type;
    } subs[] = {{p->GetLetterArrayId(), 2, OBJTYP_LETTERARRAY},
                {p->GetWordInfoListId(), 3, OBJTYP_WORDINFOLIST},
                {p->GetRangeListId(), 4, OBJTYP_RANGELIST},
                {p->GetOffsetListId(), 5, OBJTYP_OFFSETLIST}};
    // The ids are checked both as numbers and through the table: an id could have the expected
    // value and still name an object of another type, or one with another parent.
    for (const Sub& s : subs) {
        SCOPED_TRACE(s.type);
        EXPECT_EQ(s.id, s.expectedId);
        const CVantuObjList::Entry* e = EntryOf(page, s.id);
        ASSERT_TRUE(e && e->object);
        EXPECT_EQ(e->type, s.type);
        EXPECT_EQ(e->object->GetParentId(), 6u);
    }

    _LS_PAGESIZE size{};
    // Most of the output variables start with a value that differs from the expected default, such
    // as margins of 1, a rotation of 90 degrees and a count of 7. A getter that returned L_OK
    // without writing would therefore be noticed.
    _LS_MARGIN margin{1, 1, 1, 1};
    _LE_ROTATION rotation = L_RO_90;
    // Any non-null pointer will do here. It is never read through and only shows that the getter
    // really writes nullptr.
    const uint16_t* alternatives = reinterpret_cast<const uint16_t*>(&size);
    uint32_t count = 7;
    EXPECT_EQ(L_PPGGetPageSize(page, &size), L_OK);
    EXPECT_EQ(size.width, 12240);
    EXPECT_EQ(size.height, 15840);
    EXPECT_EQ(L_PPGGetMargin(page, &margin), L_OK);
    // The four 32-bit sides are compared as 16 raw bytes; the terminator of the literal is one of
    // the zeros.
    EXPECT_EQ(std::memcmp(&margin, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
    EXPECT_EQ(L_PPGGetRotation(page, &rotation), L_OK);
    EXPECT_EQ(rotation, L_RO_0);
    EXPECT_EQ(L_PPGGetAlternatives(page, &alternatives, &count), L_OK);
    EXPECT_EQ(alternatives, nullptr);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(L_PPGGetNumberOfLetters(page, &count), L_OK);
    EXPECT_EQ(count, 0u);
    // These five lists belong to the page itself and hold local ids, unlike the word-info, range
    // and offset lists, which are objects with table entries of their own.
    for (CLLocalIdList* list :
         {&p->ZoneList(), &p->ImageList(), &p->RuleLineList(), &p->FontList(), &p->FrameList()})
        EXPECT_EQ(list->GetCount(), 0u);
}

// The letters are compared as raw memory with what was passed in, so every field of each letter
// has to arrive unchanged, not only its character code.
TEST_F(PhysPage, TheHeaderGivesTheLettersToTheNewPage) {
    std::vector<_LS_LETTER> letters = Text(u"abc");
    _LS_OBJID page = NewPage(letters);
    const _LS_LETTER* back = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_PPGGetLetters(page, &back, &n), L_OK);
    ASSERT_EQ(n, 3u);
    EXPECT_EQ(std::memcmp(back, letters.data(), 3 * sizeof(_LS_LETTER)), 0);
    // A negative count is refused before anything is made.
    CVantuObjList* table = TableOf(page);
    // Taken before the failing constructors run. Sub-objects get their ids before the page does,
    // so a constructor that failed too late would leave extra entries in the table.
    const size_t entries = table->GetEntryCount();
    // Two different refusals: a count of -1 is an internal error, while a count of 2 with no
    // letters behind it is a parameter error. Catch returns what was thrown as a Failure.
    EXPECT_EQ(Catch([&] { CLPPhysicalPage p(table, 1, -1, nullptr); }).code, L_FERROR_INTERNAL);
    EXPECT_EQ(Catch([&] { CLPPhysicalPage p(table, 1, 2, nullptr); }).code, L_ERROR_PARAMETER);
    EXPECT_EQ(table->GetEntryCount(), entries);
}

// Each field is set, read back, then given a bad value where one exists, and read again to show
// that a refused call leaves the stored value alone.
TEST_F(PhysPage, OwnFieldsAreSetReadAndRefused) {
    _LS_OBJID page = NewPage();
    // Sizes are stored without a test.
    EXPECT_EQ(L_PPGSetPageSize(page, _LS_PAGESIZE{-5, 0}), L_OK);
    _LS_PAGESIZE size{};
    EXPECT_EQ(L_PPGGetPageSize(page, &size), L_OK);
    EXPECT_EQ(size.width, -5);
    EXPECT_EQ(size.height, 0);

    const _LS_MARGIN good{1, 2, 3, 4};
    EXPECT_EQ(L_PPGSetMargin(page, good), L_OK);
    // Starts from the good margin each time and makes one side negative, so each of the four sides
    // has to be tested by the setter. The stored margin must still be 1, 2, 3, 4 after every
    // refusal.
    for (int side = 0; side < 4; ++side) {
        SCOPED_TRACE(side);
        _LS_MARGIN bad = good;
        (&bad.top)[side] = -1;
        EXPECT_EQ(L_PPGSetMargin(page, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "negative margins"}));
        _LS_MARGIN now{};
        EXPECT_EQ(L_PPGGetMargin(page, &now), L_OK);
        EXPECT_EQ(std::memcmp(&now, &good, sizeof now), 0);
    }

    // Any rotation is kept; the dump names only 0 to 3.
    EXPECT_EQ(L_PPGSetRotation(page, static_cast<_LE_ROTATION>(7)), L_OK);
    _LE_ROTATION rotation = L_RO_0;
    EXPECT_EQ(L_PPGGetRotation(page, &rotation), L_OK);
    EXPECT_EQ(rotation, 7u);

    // The last value is 0 on purpose: the length comes from the count and not from a terminator,
    // so all three values must come back.
    const uint16_t values[] = {0x41, 0xBEEF, 0};
    EXPECT_EQ(L_PPGSetAlternatives(page, values, 3), L_OK);
    const uint16_t* back = nullptr;
    uint32_t count = 0;
    EXPECT_EQ(L_PPGGetAlternatives(page, &back, &count), L_OK);
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(std::vector<uint16_t>(back, back + 3), std::vector<uint16_t>(values, values + 3));
    // A negative count, or values missing, keep the old array.
    EXPECT_EQ(L_PPGSetAlternatives(page, values, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGSetAlternatives(page, nullptr, 2), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PPGGetAlternatives(page, &back, &count), L_OK);
    EXPECT_EQ(count, 3u);
    // A null pointer is accepted together with a count of 0, and this is how the array is cleared.
    // The getter then reports a null pointer and not an empty block.
    EXPECT_EQ(L_PPGSetAlternatives(page, nullptr, 0), L_OK);
    EXPECT_EQ(L_PPGGetAlternatives(page, &back, &count), L_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(back, nullptr);

    // Every getter needs somewhere to write.
    const std::function<RECERR()> nulls[] = {
        [&] { return L_PPGGetPageSize(page, nullptr); },
        [&] { return L_PPGGetMargin(page, nullptr); },
        [&] { return L_PPGGetRotation(page, nullptr); },
        [&] { return L_PPGGetAlternatives(page, nullptr, &count); },
        [&] { return L_PPGGetAlternatives(page, &back, nullptr); },
        [&] { return L_PPGGetLetters(page, nullptr, &count); },
        [&] {
            return L_PPGGetLettersRange(page, _LS_COUNTRANGE{0, 0}, nullptr, &count);
        },
    };
    // The two-output getters appear once for each missing pointer where both are tested, so a
    // check of only the first pointer would not be enough.
    for (const auto& call : nulls) EXPECT_EQ(call(), L_ERROR_PARAMETER);
}

// Walks through the ways in which an identifier can fail to name a physical page, each with its
// own error code.
TEST_F(PhysPage, TheFamilyRefusesOtherObjectsAndUnknownIdentifiers) {
    _LS_OBJID page = NewPage();
    // Local id 1 is the page header, a real object in the same table. It is found, and the call
    // then fails on its type and not on its identifier.
    _LS_OBJID header = TableOf(page)->MakeObjId(1);
    _LS_PAGESIZE size{};
    EXPECT_EQ(L_PPGGetPageSize(header, &size), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_PPGGetPageSize(0, &size), L_ERROR_OBJID);
    // The table part of this identifier is valid and only the local id is unknown, which gives the
    // same error as the identifier 0.
    EXPECT_EQ(L_PPGGetPageSize(TableOf(page)->MakeObjId(99), &size), L_ERROR_OBJID);
    // After the library is shut down even an identifier that was valid a moment ago reports the
    // missing initialisation, not a bad identifier.
    L_QuitVantu();
    EXPECT_EQ(L_PPGGetPageSize(page, &size), L_ERROR_MUSTINIT);
    // Starts the library again, so that the test ends in the state in which it began.
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
}

// Runs every changing call on a file opened for reading, first through the API functions and then
// through the methods of the page object, and finally reads the page to show that nothing moved.
TEST_F(PhysPage, AReadOnlyFileRefusesEveryChange) {
    std::vector<_LS_LETTER> letters = Text(u"abcd");
    // Closing writes the file, which is then opened again by name. The letters must exist on disk
    // first, because the page cannot be filled once it is read-only.
    ClosePage(NewPage(letters));
    _LS_OBJID page = PageOf(OpenFile("p.qzt", 0x41));
    ASSERT_NE(page, 0u);
    const _LS_LETTER one = Letter('z');
    const int16_t baseline = 3;
    const uint16_t values[] = {1};
    // The name is only used for the trace, so that a failure in the loop tells which call was
    // accepted.
    struct Case {
        const char* name;
        std::function<RECERR()> call;
    } cases[] = {
        {"SetPageSize",
         [&] {
             return L_PPGSetPageSize(page, _LS_PAGESIZE{1, 1});
         }},
        {"SetMargin",
         [&] {
             return L_PPGSetMargin(page, _LS_MARGIN{1, 1, 1, 1});
         }},
        {"SetRotation", [&] { return L_PPGSetRotation(page, L_RO_90); }},
        {"SetAlternatives", [&] { return L_PPGSetAlternatives(page, values, 1); }},
        {"InsertAfterLetters", [&] { return L_PPGInsertAfterLetters(page, 0, &one, 1); }},
        {"InsertBeforeLetters", [&] { return L_PPGInsertBeforeLetters(page, 0, &one, 1); }},
        {"AddLetters", [&] { return L_PPGAddLetters(page, &one, 1); }},
        {"DeleteLetters",
         [&] {
             return L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 1});
         }},
        {"ModifyLetters", [&] { return L_PPGModifyLetters(page, 0, &one, 1); }},
        {"SetLetters", [&] { return L_PPGSetLetters(page, &one, 1); }},
        {"SetMakeUpBits", [&] { return L_PPGSetMakeUpBits(page, 0, 1); }},
        {"AddMakeUpBits", [&] { return L_PPGAddMakeUpBits(page, 0, 1); }},
        {"SetRect",
         [&] {
             return L_PPGSetRect(page, _LS_COUNTRANGE{0, 1}, tagRECT{}, &baseline);
         }},
        {"DeleteLPhysicalPage", [&] { return L_PPGDeleteLPhysicalPage(page); }},
    };
    // The text is compared as well as the code: the API calls are refused by the page's own test,
    // whose message is spelled differently from that of the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    }
    {
        // Locking the page for use is still allowed, since a lock changes nothing in the file.
        // Only the methods that would change the page or its sub-objects throw.
        PagePtr p(page);
        const _LS_COUNTRANGE range{0, 1};
        EXPECT_EQ(Catch([&] { p->AddTextRange(range); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { p->DeleteTextRange(1); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { p->AddOffset(0); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { p->RemoveOffset(1); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { p->SetPWordInfoOffsets(1, 1, 1); }).code, L_ERROR_READONLY);
        EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PZONE, 1); }).code, L_ERROR_READONLY);
        // The two range operations without a test of their own meet the table's refusal.
        EXPECT_EQ(Catch([&] { p->SplitTextRange(1, 0); }), (Failure{L_ERROR_READONLY, "Cant Modify object"}));
        EXPECT_EQ(Catch([&] { p->MergeTextRanges(1, 1); }),
                  (Failure{L_ERROR_READONLY, "Cant Modify object"}));
    }
    // Nothing changed; reading works.
    EXPECT_EQ(PageText(page), u"abcd");
    _LS_PAGESIZE size{};
    EXPECT_EQ(L_PPGGetPageSize(page, &size), L_OK);
    EXPECT_EQ(size.width, 12240);
    // Starts at 1, so that the 0 expected below must have been written by the getter.
    uint32_t bits = 1;
    EXPECT_EQ(L_PPGGetMakeUpBits(page, 0, &bits), L_OK);
    EXPECT_EQ(bits, 0u);
}

// Follows the lock counts of the page and its four sub-objects through opening, closing and one
// close too many. The five numbers have to move together at every step.
TEST_F(PhysPage, EachLockOfThePageLocksEachSubObject) {
    _LS_OBJID page = NewPage(Text(u"ab"));
    CVantuObjList* table = TableOf(page);
    const uint32_t self = VantuIdLocal(page);
    // The page's own count comes first, then those of ids 2 to 5, so one comparison covers the
    // whole group.
    auto locks = [&] {
        std::vector<int32_t> out{table->GetLockCount(self)};
        for (uint32_t id = 2; id <= 5; ++id) out.push_back(table->GetLockCount(id));
        return out;
    };
    // The header's add leaves the new page open once.
    EXPECT_EQ(locks(), (std::vector<int32_t>{1, 1, 1, 1, 1}));
    // Every API call locks the page while it runs. Open leaves one more lock behind, from 1 to 2,
    // and each Close takes one away, from 2 to 0.
    EXPECT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
    EXPECT_EQ(locks(), (std::vector<int32_t>{2, 2, 2, 2, 2}));
    EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    // Only the call's own lock: nothing is released.
    EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    // A closed page no longer holds its sub-objects, and methods still reach them for one call.
    {
        // Resident returns the object without locking it, which is what allows a look at a closed
        // page. Its pointers to the sub-objects must be null, since nothing guarantees those
        // objects while no lock is held.
        auto* p = static_cast<CLPPhysicalPage*>(table->Resident(self));
        EXPECT_EQ(p->GetLetterArray(), nullptr);
        EXPECT_EQ(p->GetOffsetList(), nullptr);
        // The method finds the letter array by locking it for the length of the call. The counts
        // checked next show that this lock was given back.
        EXPECT_EQ(p->GetNumberOfLetters(nullptr), 2u);
        EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
    }
    EXPECT_EQ(PageText(page), u"ab");
}

// Makes every call load and drop the page with its sub-objects, so that an edit which lived only
// in memory would be lost between two steps.
TEST_F(PhysPage, AnUncachedFileLoadsTheSubObjectsWithThePageAndDropsThemAfter) {
    ClosePage(NewPage(Text(u"abc")));
    // A table that reads each object when it is first locked and drops it with its last lock.
    auto* table = new CVantuObjList(dir.wfile("p.qzt").c_str(), 0);
    // The table is built by hand and not by the fixture's open helper, so the test itself
    // registers it with the manager and reads the file. Identifiers made by the table can then be
    // used with the API.
    table->SetSlot(g_pVantuManager->AllocSlot(table));
    ASSERT_EQ(table->OpenPageFile(0), 1u);
    // GetObject takes a lock, which holds the header while the objects with ids 2 to 6 come and
    // go. The header is left out of the check below for that reason.
    ASSERT_NE(table->GetObject(1u), nullptr);
    const _LS_OBJID page = table->MakeObjId(6);
    auto inMemory = [&] {
        std::vector<bool> out;
        for (uint32_t id = 2; id <= 6; ++id)
            out.push_back((table->GetStatus(id) & CVantuObjList::kInMemory) != 0);
        return out;
    };
    const std::vector<bool> none(5, false);
    const _LS_LETTER x = Letter('x');
    // Inserting before position 1 turns "abc" into "axbc". All five objects are loaded for this
    // one call and must be gone after it.
    EXPECT_EQ(L_PPGInsertBeforeLetters(page, 1, &x, 1), L_OK);
    EXPECT_EQ(inMemory(), none);
    uint32_t range = 0, anchor = 0;
    {
        PagePtr p(page);
        EXPECT_EQ(inMemory(), std::vector<bool>(5, true));
        // On "axbc" the range 0 to 4 covers the whole text, its end being exclusive, and the
        // anchor at 2 stands before the b.
        range = p->AddTextRange(_LS_COUNTRANGE{0, 4});
        anchor = p->AddOffset(2);
    }
    EXPECT_EQ(inMemory(), none);
    // Removes the a. The range and the anchor were dropped from memory just before, so they have
    // to be read back in order to be shifted: the range shrinks to 0 to 3 and the anchor moves
    // from 2 to 1.
    EXPECT_EQ(L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 1}), L_OK);
    EXPECT_EQ(PageText(page), u"xbc");
    // Opened by the caller, the page keeps its sub-objects between calls.
    EXPECT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
    EXPECT_EQ(L_PPGAddMakeUpBits(page, 0, 4), L_OK);
    EXPECT_EQ(inMemory(), std::vector<bool>(5, true));
    EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    EXPECT_EQ(inMemory(), none);
    // Closing ends the use of the hand-made table. What follows reads the file through the usual
    // helper, so the values come from disk.
    CloseFile(table->MakeObjId(1));

    _LS_OBJID again = PageOf(OpenFile());
    EXPECT_EQ(PageText(again), u"xbc");
    PagePtr p(again);
    _LS_COUNTRANGE r{};
    // The ids of the range and the anchor are still valid after the file is opened again, and they
    // give the shifted positions and not those that were first stored.
    p->GetTextRange(range, &r);
    EXPECT_EQ(r.first, 0);
    EXPECT_EQ(r.last, 3);
    EXPECT_EQ(p->GetOffsetPos(anchor, nullptr), 1);
    uint32_t bits = 0;
    EXPECT_EQ(L_PPGGetMakeUpBits(again, 0, &bits), L_OK);
    EXPECT_EQ(bits, 4u);
}

// Builds copies of the page from a changed record and opens them by hand. A failure part of the
// way through the four sub-objects must leave no lock behind.
TEST_F(PhysPage, ASubObjectThatIsMissingFailsTheOpenAndGivesBackItsLocks) {
    _LS_OBJID page = NewPage();
    CVantuObjList* table = TableOf(page);
    PagePtr held(page);
    CLObjData record;
    held->Write(record);
    // The same page with an offset list id that names the page itself, nothing, or the letter array.
    for (uint32_t bad : {VantuIdLocal(page), 77u, 2u}) {
        SCOPED_TRACE(bad);
        Bytes bytes(record.GetData(), record.GetData() + record.GetLength());
        // Data: base part 32, letter array id 4, size 8, margin 16, two lists 24, range list id,
        // word-info list id, then the offset list id at 92.
        for (int i = 0; i < 4; ++i) bytes[92 + i] = static_cast<uint8_t>(bad >> (8 * i));
        // Type, id and parent are copied from the good record, so the four changed bytes are the
        // only difference.
        CLObjData copy;
        copy.SetType(record.GetType());
        copy.SetLocalId(record.GetLocalId());
        copy.SetParentId(record.GetParentId());
        copy.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        // The constructor accepts the bad id and just stores it. The sub-objects are looked up
        // only when the page is opened, which is where the failure is expected.
        CLPPhysicalPage loaded(table, copy);
        EXPECT_EQ(loaded.GetOffsetListId(), bad);
        // The original page is still held and has locks on the same sub-objects, so the counts are
        // compared with their earlier values and not with 0.
        const std::vector<int32_t> before{table->GetLockCount(2u), table->GetLockCount(3u),
                                          table->GetLockCount(4u)};
        Failure f = Catch([&] { loaded.OnOpen(); });
        EXPECT_EQ(f, (Failure{L_ERROR_OBJID, "Bad localId"}));
        EXPECT_EQ(
            (std::vector<int32_t>{table->GetLockCount(2u), table->GetLockCount(3u), table->GetLockCount(4u)}),
            before);
        // After a failed opening the page must not keep a pointer to a sub-object whose lock it
        // has already given back.
        EXPECT_EQ(loaded.GetLetterArray(), nullptr);
    }
}

// ---- the lists of a page read from its file ------------------------------------------------------

// A page file with letters, a text range and an anchor, saved and opened again: its lists are entries
// whose objects are not built yet.
class ReadPage : public PhysPageTest {
protected:
    // Ids are given in order of creation and kept in the file, which is why the tests can name the
    // lists by constant numbers after reopening.
    static constexpr uint32_t kPage = 6;
    [[maybe_unused]] static constexpr uint32_t kLetters = 2, kWords = 3, kRanges = 4, kOffsets = 5;

    // Stores "abc" with a range over "bc" and an anchor before the c. The inner block ends the
    // PagePtr before ClosePage, so that the test's own lock is gone when the page is closed.
    void SetUp() override {
        PhysPageTest::SetUp();
        _LS_OBJID page = NewPage(Text(u"abc"));
        {
            PagePtr p(page);
            range = p->AddTextRange(_LS_COUNTRANGE{1, 3});
            anchor = p->AddOffset(2);
        }
        ClosePage(page);
    }
    // The page file opened again, with its physical page; no lock taken by the test yet.
    void Open() {
        // Kept apart from SetUp so that a test can open the file several times, each time with a
        // new table in which no list has been built.
        header = OpenFile();
        table = TableOf(header);
        page = table->MakeObjId(kPage);
    }
    // Looks at the entry directly, since asking the table for the object would build it. The id
    // must have an entry, because the result of FindEntry is used without a test.
    bool Built(uint32_t localId) { return table->FindEntry(localId)->object != nullptr; }
    // The lock count of the page and of each of its lists.
    std::vector<int32_t> Locks() {
        std::vector<int32_t> out{table->GetLockCount(kPage)};
        for (uint32_t id = kLetters; id <= kOffsets; ++id) out.push_back(table->GetLockCount(id));
        return out;
    }
    // Five is the page and its four lists, the same order and length as Locks returns.
    static std::vector<int32_t> All(int32_t n) { return std::vector<int32_t>(5, n); }

    uint32_t range = 0, anchor = 0;
    _LS_OBJID header = 0, page = 0;
    CVantuObjList* table = nullptr;
};

// Locks on a list may be counted before the list object exists. The test opens the page twice,
// lets the offset list be built in one of four ways, and requires the same counts and the same
// total use afterwards.
TEST_F(ReadPage, ALockOfThePageCountsOnListsNotBuiltAndEachIsBuiltOnItsFirstUse) {
    // What builds the offset list while the page is open twice: nothing, the page's own use, the
    // table on its own, a lock of the list's own.
    const struct Case {
        const char* name;
        std::function<void()> build;
    } cases[] = {
        {"nothing", [] {}},
        {"the page", [this] { EXPECT_EQ(PagePtr(page)->GetOffsetPos(anchor, nullptr), 2); }},
        {"the table", [this] { EXPECT_NE(table->Resident(kOffsets), nullptr); }},
        {"a lock of its own",
         [this] {
             // The page's two locks are already counted on the list, so this one makes three, and
             // Unlock returns the two that remain. An ASSERT that fails here leaves only the
             // lambda, not the whole test.
             ASSERT_NE(table->GetObject(kOffsets), nullptr);
             EXPECT_EQ(table->GetLockCount(kOffsets), 3);
             EXPECT_EQ(table->Unlock(kOffsets), 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        // Taken before the first lock of the page, and compared after the last one is released, to
        // show that locks counted on lists without an object are balanced too.
        const int32_t uses = table->GetUseCount();
        ASSERT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
        ASSERT_EQ(L_PPGOpenLPhysicalPage(page), L_OK);
        EXPECT_EQ(Locks(), All(2));
        for (uint32_t id = kLetters; id <= kOffsets; ++id) {
            EXPECT_FALSE(Built(id)) << id;
            // Locked, they look as built ones do.
            EXPECT_EQ(table->GetStatus(id) & CVantuObjList::kInMemory, CVantuObjList::kInMemory) << id;
        }
        // Building the list must carry over the locks already counted. If the new object started
        // at zero, the later closes would release more than was taken.
        c.build();
        // The letters build the letter array alone; the word-info list is never asked for.
        EXPECT_EQ(PageText(page), u"abc");
        EXPECT_TRUE(Built(kLetters));
        EXPECT_FALSE(Built(kWords));
        EXPECT_EQ(Locks(), All(2));
        {
            // Uses the range list and the offset list through a third lock of the page, which ends
            // with the block, so the counts are back at 2 directly after it.
            PagePtr p(page);
            _LS_COUNTRANGE r{};
            p->GetTextRange(range, &r);
            EXPECT_EQ(r.last, 3);
            EXPECT_EQ(p->GetOffsetPos(anchor, nullptr), 2);
        }
        EXPECT_EQ(Locks(), All(2));
        EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
        EXPECT_EQ(Locks(), All(1));
        EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
        EXPECT_EQ(Locks(), All(0));
        EXPECT_EQ(table->GetUseCount(), uses) << "every lock counted gave back the table's use";
        // The closed page holds none of its lists, built or not, and builds none.
        auto* p = static_cast<CLPPhysicalPage*>(table->Resident(kPage));
        EXPECT_EQ(p->GetWordInfoList(), nullptr);
        EXPECT_EQ(p->GetOffsetList(), nullptr);
        EXPECT_FALSE(Built(kWords));
        // Closes the table with its built lists, so that the next case begins again with entries
        // only.
        CloseFile(header);
    }
}

// Finds the letter count inside the saved file, damages it there, and checks both the error of the
// opening and that the file keeps exactly the damaged bytes.
TEST_F(ReadPage, ADamagedListRefusesTheOpeningWithTheErrorOfItsBuild) {
    // The letter array's count, in its record, made larger than the record can hold.
    Open();
    // Where the record of the letter array begins in the file. It has to be read before CloseFile,
    // while the table is still there.
    const uint32_t offset = table->FindEntry(kLetters)->offset;
    CLObjData record;
    static_cast<CLLetterArray*>(table->Resident(kLetters))->Write(record);
    // The letters are the last thing in the record and their count is the four bytes before them,
    // so the position is counted back from the end of the data. The 16 bytes are what the file
    // holds ahead of the data.
    const uint32_t countAt = 16 + record.GetLength() - 3 * sizeof(_LS_LETTER) - 4;
    CloseFile(header);
    const std::string path = dir.file("p.qzt");
    Bytes bytes;
    {
        // Binary mode, here and for writing, keeps the bytes as they are on platforms that
        // translate line ends. The block closes the stream before the file is opened for writing.
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Confirms that the computed position is right: the lowest byte of the count must be 3, for
    // the letters of "abc".
    ASSERT_EQ(bytes[offset + countAt], 3);
    // Changes the highest byte only, so the count becomes 0x7F000003, more than two thousand
    // million letters in a record that holds three.
    bytes[offset + countAt + 3] = 0x7F;
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    // The page does not open: a file that opens is one whose every list can be built. The refusal
    // is the build's own, and nothing was saved over the file.
    EXPECT_EQ(L_OpenVantuPage(dir.wfile("p.qzt").c_str(), 0), 0u);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_INTERNAL, "Object Data Length"}));
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), bytes);
}

// The type passed to RemoveChild decides which list is searched. The test uses ids in different
// lists to show that a wrong type neither removes nor finds an id from another list.
TEST_F(PhysPage, RemoveChildTakesOutOfTheListOfTheTypeAndMarksThePage) {
    _LS_OBJID page = NewPage();
    CVantuObjList* table = TableOf(page);
    PagePtr p(page);
    // The lists hold bare local ids, so the numbers 70 and 71 can be added without making objects
    // for them.
    p->ZoneList().Add(70);
    p->FontList().Add(71);
    // Saving clears the modified mark that the two additions would leave, so the mark seen below
    // can only come from RemoveChild.
    table->SaveAll();
    const uint32_t self = VantuIdLocal(page);
    ASSERT_FALSE(table->GetStatus(self) & CVantuObjList::kModified);
    // A type without a list removes nothing, but the page is marked all the same.
    EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PTABLE, 70); }).code, 0);
    EXPECT_TRUE(table->GetStatus(self) & CVantuObjList::kModified);
    EXPECT_EQ(p->ZoneList().GetCount(), 1u);
    // 70 is in the zone list but not in the font list, so it is not found. The right type in the
    // next call removes it.
    EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PFONT, 70); }), (Failure{L_ERROR_OBJID, "Id not Search"}));
    EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PZONE, 70); }).code, 0);
    EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PFONT, 71); }).code, 0);
    EXPECT_EQ(p->ZoneList().GetCount(), 0u);
    EXPECT_EQ(p->FontList().GetCount(), 0u);
    // A word info that the word-info list does not hold.
    EXPECT_EQ(Catch([&] { p->RemoveChild(OBJTYP_PWORDINFO, 70); }), (Failure{L_ERROR_OBJID, "Id not found"}));
}

// A plain child of the page for deletion tests: any object of a child type removes itself through
// its parent's RemoveChild when it is deleted.
template <uint32_t Type> class Child : public CVantuObject {
public:
    // Passes the template argument on as the object type, so one class serves for every kind of
    // child. The id is given later, by NewId.
    Child(CVantuObjList* table, uint32_t parent) : CVantuObject(table, Type, parent) {}
    // A child has no fields of its own, so the base part is its whole record.
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

// Collects the id of every object placed under the page, deletes the page with one call, and then
// asks the table for each id.
TEST_F(PhysPage, DeletingThePageDeletesEverythingItOwns) {
    _LS_OBJID page = NewPage(Text(u"abc"));
    CVantuObjList* table = TableOf(page);
    const uint32_t self = VantuIdLocal(page);
    std::vector<uint32_t> owned{2, 3, 4, 5};
    {
        PagePtr p(page);
        // Gives the child its id and notes it for the final check. A child kept in one of the
        // page's own lists is entered there too; for word infos the list is null, as they go into
        // the word-info list object.
        auto add = [&](CVantuObject* child, CLLocalIdList* list) {
            uint32_t id = table->NewId(child);
            if (list) list->Add(id);
            owned.push_back(id);
            return id;
        };
        add(new Child<OBJTYP_PZONE>(table, self), &p->ZoneList());
        add(new Child<OBJTYP_PIMAGE>(table, self), &p->ImageList());
        add(new Child<OBJTYP_PRULELINE>(table, self), &p->RuleLineList());
        add(new Child<OBJTYP_PFONT>(table, self), &p->FontList());
        add(new Child<OBJTYP_PFRAME>(table, self), &p->FrameList());
        // Word infos with and without anchors: every one goes, also after an unanchored one.
        for (int i = 0; i < 3; ++i) {
            uint32_t id = add(new Child<OBJTYP_PWORDINFO>(table, self), nullptr);
            p->GetWordInfoList()->Add(id);
            // The word infos are anchored, bare, anchored. The bare one stands in the middle, so a
            // deletion that stopped at a missing anchor would leave the third behind.
            if (i != 1) p->SetPWordInfoOffsets(id, p->AddOffset(0), p->AddOffset(1));
        }
    }
    EXPECT_EQ(L_PPGDeleteLPhysicalPage(page), L_OK);
    for (uint32_t id : owned) EXPECT_FALSE(table->Exists(id)) << id;
    EXPECT_FALSE(table->Exists(self));
    // The header outlives the page and must forget its id; otherwise it would still name an object
    // that no longer exists.
    auto* header = static_cast<CLPageHeader*>(table->Resident(1));
    EXPECT_EQ(header->GetPhysicalPageId(), 0u);
    uint32_t n = 0;
    EXPECT_EQ(L_PPGGetNumberOfLetters(page, &n), L_ERROR_OBJID);
}

TEST_F(PhysPage, AddingAPhysicalPageAgainReplacesTheOldOneWithWhatItOwns) {
    _LS_OBJID first = NewPage(Text(u"abc"));
    CVantuObjList* table = TableOf(first);
    // The second page is added through the header of the same file while the first is still there.
    // No call deletes the old page explicitly.
    _LS_OBJID second = L_PGAddEmptyPhysicalPage(table->MakeObjId(1));
    ASSERT_NE(second, 0u);
    // The new page and its sub-objects have received other ids, so the five old ones must be
    // unused and not merely taken over.
    for (uint32_t id = 2; id <= 6; ++id) EXPECT_FALSE(table->Exists(id)) << id;
    EXPECT_EQ(PageText(second), u"");
    EXPECT_EQ(PageOf(table->MakeObjId(1)), second);
}

// Compares the whole text at once, which fixes the order of the fields and their form. Each id in
// a list is followed by a comma, also the last, and an alternative is shown as its index and its
// value in hexadecimal, so 0xBEEF at index 1 gives 1#beef.
TEST_F(PhysPage, TheDumpShowsEveryField) {
    _LS_OBJID page = NewPage();
    ASSERT_EQ(L_PPGSetRotation(page, static_cast<_LE_ROTATION>(7)), L_OK);
    const uint16_t values[] = {0x41, 0xBEEF, 0};
    ASSERT_EQ(L_PPGSetAlternatives(page, values, 3), L_OK);
    ASSERT_EQ(L_PPGSetMargin(page, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    PagePtr p(page);
    p->ZoneList().Add(70);
    p->ZoneList().Add(71);
    std::vector<char> text(2048, 0);
    p->Dump(text.data(), text.size());
    EXPECT_STREQ(text.data(), "********** CLPPhysicalPage **********\n"
                              "localId: 6\n"
                              "LetterId: 2\n"
                              "PageSize (width, height): ( 12240, 15840 )\n"
                              "Margin (top, bottom, right, left): ( 4, 1, 3, 2 )\n"
                              "ZoneLocalIdList: {70,71,}\n"
                              "ImageLocalIdList: {}\n"
                              "TextRangeId: 4\n"
                              "WordInfoListId: 3\n"
                              "OffsetListId: 5\n"
                              "RuleLineLocalIdList: {}\n"
                              "FontLocalIdList: {}\n"
                              "PFrameIdList: {}\n"
                              "Rotation: Unknown Type\n"
                              "Alternatives (3): 0#41;1#beef;2#0;\n");
    EXPECT_EQ(L_PPGSetRotation(page, L_RO_270), L_OK);
    text.assign(2048, 0);
    p->Dump(text.data(), text.size());
    EXPECT_NE(std::string(text.data()).find("Rotation: L_RO_270\n"), std::string::npos);
    // A short buffer is never overrun.
    std::vector<char> small(150, 'z');
    small[0] = 0;
    p->Dump(small.data(), 120);
    EXPECT_LT(strlen(small.data()), 120u);
    EXPECT_EQ(small[149], 'z');
}

// ---- the stored record ---------------------------------------------------------------------------------

class PhysPageRecord : public PhysPageTest {
protected:
    // The page's record at `version`, after the base part.
    Bytes Stored(CLPPhysicalPage& page, uint32_t version) {
        CLObjData buf;
        // The version set on the buffer chooses the layout that Write produces. The page itself is
        // the same for all versions.
        buf.SetVersion(version);
        page.Write(buf);
        EXPECT_EQ(buf.GetType(), static_cast<uint32_t>(OBJTYP_PPHYSICALPAGE));
        // Skips the 32 bytes of the base part, so the result begins with the letter array id.
        return Bytes(buf.GetData() + 32, buf.GetData() + buf.GetLength());
    }
};

// Builds the expected bytes once for the shortest layout and extends them for the later ones, then
// writes the same page at versions on both sides of each change.
TEST_F(PhysPageRecord, TheLayoutOfEachVersionByteByByte) {
    _LS_OBJID page = NewPage();
    ASSERT_EQ(L_PPGSetPageSize(page, _LS_PAGESIZE{100, 200}), L_OK);
    ASSERT_EQ(L_PPGSetMargin(page, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    ASSERT_EQ(L_PPGSetRotation(page, L_RO_180), L_OK);
    const uint16_t values[] = {0x1234, 0xABCD};
    ASSERT_EQ(L_PPGSetAlternatives(page, values, 2), L_OK);
    PagePtr p(page);
    Bytes common;
    Le32(common, 2);                                     // letter array
    for (uint32_t v : {100u, 200u}) Le32(common, v);     // size
    for (uint32_t v : {1u, 2u, 3u, 4u}) Le32(common, v); // top, bottom, right, left
    EmptyList(common);                                   // zones
    EmptyList(common);                                   // images
    for (uint32_t v : {4u, 3u, 5u}) Le32(common, v);     // range list, word-info list, offset list
    EmptyList(common);                                   // rule lines
    EmptyList(common);                                   // fonts
    EmptyList(common);                                   // frames
    // The rotation is added to the end of the 100 common bytes, and the alternatives after it, so
    // a longer layout always begins with the shorter one: 100, 104 and 112 bytes here.
    Bytes rotation = common;
    Le32(rotation, 2);
    Bytes full = rotation;
    // The alternatives are a count of four bytes and then two bytes for each value, low byte
    // first: 0x1234 is stored as 34 12.
    Le32(full, 2);
    for (uint8_t b : {0x34, 0x12, 0xCD, 0xAB}) full.push_back(b);
    // The rotation appears from 0x1001 and the alternatives from 0x1030, each tested with the
    // version just below. 0xFFFFFFFF gets the shortest layout, so it does not count as the newest
    // version although it is the largest number.
    struct Case {
        uint32_t version;
        // A reference to one of the three byte arrays above, which live until the end of the test.
        const Bytes& expected;
    } cases[] = {{0x2005, full},     {0x1030, full},   {0x102F, rotation},
                 {0x1001, rotation}, {0x1000, common}, {0xFFFFFFFF, common}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Stored(*p, c.version), c.expected);
    }
}

// Sets every field at each version and reads it back from disk. Fields that the layout cannot hold
// return to their defaults, while the letters, the range and the anchor survive at all versions.
TEST_F(PhysPageRecord, APageRoundTripsThroughItsFileAtEveryVersion) {
    const uint16_t values[] = {7, 0xFFFF, 0};
    struct Case {
        uint32_t version;
        bool rotation;
        bool alternatives;
    } cases[] = {{0x2005, true, true},  {0x1030, true, true},   {0x102F, true, false},
                 {0x1001, true, false}, {0x1000, false, false}, {0xFFFFFFFF, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        // A separate file for each version, named with the decimal number: 0x2005 gives v8197.qzt.
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        std::vector<_LS_LETTER> letters = Text(u"a\tbc");
        _LS_OBJID page = NewPage(letters, c.version, name);
        ASSERT_EQ(L_PPGSetPageSize(page, _LS_PAGESIZE{300, 400}), L_OK);
        ASSERT_EQ(L_PPGSetMargin(page, _LS_MARGIN{5, 6, 7, 8}), L_OK);
        ASSERT_EQ(L_PPGSetRotation(page, L_RO_90), L_OK);
        ASSERT_EQ(L_PPGSetAlternatives(page, values, 3), L_OK);
        ASSERT_EQ(L_PPGSetMakeUpBits(page, 1, 0x3), L_OK);
        uint32_t range = 0, anchor = 0;
        {
            PagePtr p(page);
            range = p->AddTextRange(_LS_COUNTRANGE{1, 3});
            anchor = p->AddOffset(2);
            p->ZoneList().Add(90);
        }
        ClosePage(page);

        _LS_OBJID header = OpenFile(name);
        page = PageOf(header);
        ASSERT_EQ(VantuIdLocal(page), 6u);
        EXPECT_EQ(PageText(page), u"a\tbc");
        uint32_t bits = 0;
        EXPECT_EQ(L_PPGGetMakeUpBits(page, 1, &bits), L_OK);
        EXPECT_EQ(bits, 3u);
        _LS_PAGESIZE size{};
        _LS_MARGIN margin{};
        // Starts at a value that is neither the stored rotation nor the default, so both outcomes
        // have to be written by the getter.
        _LE_ROTATION rotation = L_RO_270;
        const uint16_t* back = nullptr;
        uint32_t count = 9;
        EXPECT_EQ(L_PPGGetPageSize(page, &size), L_OK);
        EXPECT_EQ(size.width, 300);
        EXPECT_EQ(size.height, 400);
        EXPECT_EQ(L_PPGGetMargin(page, &margin), L_OK);
        EXPECT_EQ((std::vector<int32_t>{margin.top, margin.bottom, margin.right, margin.left}),
                  (std::vector<int32_t>{5, 6, 7, 8}));
        EXPECT_EQ(L_PPGGetRotation(page, &rotation), L_OK);
        // The page was set to 90 degrees in every case. At the versions without a rotation the
        // value is not stored, and the page read back has the default.
        EXPECT_EQ(rotation, c.rotation ? L_RO_90 : L_RO_0);
        EXPECT_EQ(L_PPGGetAlternatives(page, &back, &count), L_OK);
        if (c.alternatives) {
            ASSERT_EQ(count, 3u);
            EXPECT_EQ(std::vector<uint16_t>(back, back + 3), std::vector<uint16_t>(values, values + 3));
        } else {
            EXPECT_EQ(count, 0u);
        }
        {
            PagePtr p(page);
            _LS_COUNTRANGE r{};
            p->GetTextRange(range, &r);
            EXPECT_EQ(r.first, 1);
            EXPECT_EQ(r.last, 3);
            EXPECT_EQ(p->GetOffsetPos(anchor, nullptr), 2);
            EXPECT_EQ(p->ZoneList().GetCount(), 1u);
            // The parent link is checked for each sub-object after reading, because deletion and
            // changes go from a child to its page by that id.
            for (uint32_t id = 2; id <= 5; ++id)
                EXPECT_EQ(TableOf(page)->Resident(id)->GetParentId(), 6u);
        }
        // The ranges and anchors still follow an edit after the reopening.
        const _LS_LETTER x = Letter('x');
        // One letter put in front of the text moves the anchor from 2 to 3. This needs the page
        // and its offset list to be connected again after reading.
        EXPECT_EQ(L_PPGInsertBeforeLetters(page, 0, &x, 1), L_OK);
        {
            PagePtr p(page);
            EXPECT_EQ(p->GetOffsetPos(anchor, nullptr), 3);
        }
        CloseFile(header);
    }
}

// Works on records in memory only: one good record is cut at every length, given impossible
// counts, and passed with another type.
TEST_F(PhysPageRecord, DamagedRecordsGiveACleanError) {
    _LS_OBJID page = NewPage();
    const uint16_t values[] = {1, 2, 3};
    ASSERT_EQ(L_PPGSetAlternatives(page, values, 3), L_OK);
    PagePtr p(page);
    p->ZoneList().Add(70);
    CVantuObjList* table = TableOf(page);
    CLObjData record;
    p->Write(record);
    const Bytes whole(record.GetData(), record.GetData() + record.GetLength());
    // Builds a page from the given bytes and returns the failure, with code 0 when the page loads.
    // The good record is tried first, so that the later failures come from the damage and not from
    // the helper.
    auto load = [&](const Bytes& bytes, uint32_t version) {
        CLObjData copy;
        copy.SetVersion(version);
        copy.SetType(OBJTYP_PPHYSICALPAGE);
        copy.SetLocalId(6);
        copy.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Catch([&] { CLPPhysicalPage loaded(table, copy); });
    };
    EXPECT_EQ(load(whole, L_VANTU_VERSION).code, 0);
    // Every cut of the record fails cleanly; the older layouts end earlier.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        EXPECT_NE(load(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), L_VANTU_VERSION).code, 0);
    }
    // An alternatives count that the record cannot hold is refused before anything is allocated.
    for (uint32_t count : {4u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(count);
        Bytes bytes = whole;
        // The record ends with three values of two bytes, 6 bytes in all, and the count takes the
        // 4 bytes before them.
        const size_t at = whole.size() - 6 - 4;
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(count >> (8 * i));
        EXPECT_EQ(load(bytes, L_VANTU_VERSION), (Failure{L_FERROR_FILEFORMAT, "Data Length"}));
    }
    // A record of another type.
    CLObjData other;
    // The bytes are those of the good record and only the type differs, so the type alone must
    // cause the refusal.
    other.SetType(OBJTYP_PZONE);
    other.SetData(whole.data(), static_cast<uint32_t>(whole.size()));
    EXPECT_EQ(Catch([&] { CLPPhysicalPage loaded(table, other); }),
              (Failure{L_ERROR_OBJTYPE, "Bad object Type"}));
}

// An id of 0 stands for a sub-object that is not there. Opening accepts it, unlike an id that
// names nothing, and each method then decides whether it can answer without the object.
TEST_F(PhysPageRecord, APageWithoutSubObjectsReadsAsEmptyAndRefusesEdits) {
    _LS_OBJID page = NewPage();
    CVantuObjList* table = TableOf(page);
    CLObjData record;
    {
        PagePtr p(page);
        p->Write(record);
    }
    Bytes bytes(record.GetData(), record.GetData() + record.GetLength());
    // Letter array id at data offset 32, range list 84, word-info list 88, offset list 92.
    for (size_t at : {32u, 84u, 88u, 92u})
        for (int i = 0; i < 4; ++i) bytes[at + i] = 0;
    CLObjData copy;
    copy.SetType(OBJTYP_PPHYSICALPAGE);
    copy.SetLocalId(6);
    copy.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    // The page is a local object and not an entry of the table, so the test calls OnOpen and
    // OnClose itself, as a first and a last lock would.
    CLPPhysicalPage bare(table, copy);
    EXPECT_EQ(Catch([&] { bare.OnOpen(); }).code, 0);
    // Reading treats a missing letter array as a text of no letters, and the search for a tab
    // returns 0 in the same way.
    EXPECT_EQ(bare.GetNumberOfLetters(nullptr), 0u);
    int32_t found = -1;
    EXPECT_EQ(bare.FindNextTab(0, &found), 0);
    const _LS_LETTER one = Letter('a');
    // Adding letters, a range or an anchor needs the sub-object that would hold it, so these calls
    // fail with the same error as a bad id.
    const Failure bad{L_ERROR_OBJID, "Bad localId"};
    EXPECT_EQ(Catch([&] { bare.AddLetters(&one, 1); }), bad);
    EXPECT_EQ(Catch([&] { bare.AddTextRange(_LS_COUNTRANGE{0, 0}); }), bad);
    EXPECT_EQ(Catch([&] { bare.AddOffset(0); }), bad);
    // No word-info list: nothing to record.
    EXPECT_EQ(Catch([&] { bare.SetPWordInfoOffsets(1, 1, 1); }).code, 0);
    bare.OnClose();
}

} // namespace
