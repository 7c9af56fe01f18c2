// The object base class, user-defined data and the functions that work on any object: the base
// part of every record, deleting and detaching, object references and user-defined children
// through the exported functions, read-only files, saving and reopening, and damaged records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "VantuObjects.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/LUserDefined.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "support/Failures.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

namespace {

using vtest::Failure;

using Header = vtest::BareObject<OBJTYP_STORAGEHDR>;

// An object with children of its own kind; RemoveChild can be made to fail.
class Node : public CVantuObject {
public:
    // The fixture registers Node for this type, so a saved Node comes back as a Node when its
    // storage is opened again.
    static constexpr uint32_t kObjType = OBJTYP_PZONE;
    Node(CVantuObjList* table, uint32_t parent) : CVantuObject(table, kObjType, parent), children(table) {}
    // The base constructor takes the base part from the record first, so the child list has to be
    // the next thing read. This is the order in which Write puts them.
    Node(CVantuObjList* table, CLObjData& record) : CVantuObject(table, kObjType, record), children(table) {
        ReadLocalIdList(record, children);
    }
    // The order must match the loading constructor: base part, then children. Swapping the two
    // calls would make a reload take child entries for the base lists.
    void Write(CLObjData& buffer) override {
        WriteBase(buffer);
        WriteLocalIdList(buffer, children);
    }
    // Deleting or detaching a child ends up here on its parent. The throw stands before the
    // removal, so a refused call leaves the child list as it was.
    void RemoveChild(uint32_t, uint32_t local) override {
        if (failRemove) throw std::runtime_error("refused");
        children.Remove(local);
    }
    void DeleteChildren() override { children.DeleteAll(); }

    CLLocalIdList children;
    bool failRemove = false;
};

// Copies the body only. The type, local id and parent id are kept beside it in CLObjData, so tests
// have to check them separately.
std::vector<uint8_t> Data(const CLObjData& b) { return {b.GetData(), b.GetData() + b.GetLength()}; }

// ---- the base class on its own --------------------------------------------------------------------

TEST(ObjectBase, SetIdOnceAndTheTextForm) {
    // A table with neither file nor slot is enough here, because the node lives on the stack and
    // is never entered in it.
    CVantuObjList table;
    Node node(&table, 0);
    // An id can be set once. Repeating the same value is accepted, another value is refused and
    // the first one stays.
    node.SetId(5);
    EXPECT_NO_THROW(node.SetId(5));
    auto [code, message] = Failure([&] { node.SetId(6); });
    EXPECT_EQ(code, L_ERROR_OBJID);
    EXPECT_EQ(message, "There is object Id");
    EXPECT_EQ(node.GetLocalId(), 5u);

    // Dump appends to the text already in the buffer, and the size counts the whole buffer with
    // its terminator. With "abc" and size 8, 3 characters are there and 1 byte goes to the
    // terminator, so 4 characters fit: "abcCVan". "abcdefg" already fills its 8 bytes, and size 1
    // has room for the terminator alone.
    struct Case {
        const char* before;
        size_t size;
        const char* after;
    } cases[] = {
        {"", 64, "CVantuObject\n"},
        {"abc", 8, "abcCVan"},
        {"abcdefg", 8, "abcdefg"},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        // Four bytes more than Dump is told about, filled with 'X', so a write past the stated
        // size shows up instead of damaging the heap.
        std::vector<char> buffer(c.size + 4, 'X');
        std::strcpy(buffer.data(), c.before);
        node.Dump(buffer.data(), c.size);
        EXPECT_STREQ(buffer.data(), c.after) << c.before << " / " << c.size;
        EXPECT_EQ(buffer[c.size], 'X') << "nothing written beyond the size";
    }
}

TEST(ObjectBase, EveryRecordStartsWithTheSameBasePart) {
    CVantuObjList table;
    Node node(&table, 4);
    node.SetId(9);
    CLObjData fresh;
    node.WriteBase(fresh);
    EXPECT_EQ(fresh.GetType(), static_cast<uint32_t>(OBJTYP_PZONE));
    EXPECT_EQ(fresh.GetLocalId(), 9u);
    EXPECT_EQ(fresh.GetParentId(), 4u);
    // The user-defined list (two spare 4-byte entries), then the references (two spare 8-byte ones).
    std::vector<uint8_t> expected(32, 0);
    // The counts include the spare entries, so two empty lists each store 2. The first list takes
    // 4 + 2 * 4 = 12 bytes, which puts the second count at offset 12, and that list takes 4 + 2 *
    // 8 = 20 bytes, 32 in total.
    expected[0] = 2;
    expected[12] = 2;
    EXPECT_EQ(Data(fresh), expected);

    // Both lists come back from the record, in their order.
    node.UserDefinedList().Add(7);
    // The smaller id is added second on purpose: a list that sorted its entries would come back as
    // 3, 7 and fail the check below.
    node.UserDefinedList().Add(3);
    node.ObjectRefs().Add(VantuMakeId(0, 2, 11));
    CLObjData record;
    node.Write(record);
    Node loaded(&table, record);
    EXPECT_EQ(loaded.GetLocalId(), 9u);
    EXPECT_EQ(loaded.GetParentId(), 4u);
    std::vector<uint32_t> ud;
    loaded.UserDefinedList().ForEach([&](uint32_t id) { ud.push_back(id); });
    EXPECT_EQ(ud, (std::vector<uint32_t>{7, 3}));
    std::vector<_LS_OBJID> refs;
    loaded.ObjectRefs().ForEach([&](_LS_OBJID id) { refs.push_back(id); });
    EXPECT_EQ(refs, (std::vector<_LS_OBJID>{VantuMakeId(0, 2, 11)}));
    // Writing the loaded object again must give the same bytes, which also covers parts of the
    // record that the checks above do not look at.
    CLObjData again;
    loaded.Write(again);
    EXPECT_EQ(Data(again), Data(record));
}

TEST(ObjectBase, DamagedRecordsBuildNoObject) {
    CVantuObjList table;
    // Builds a record by hand: the words become consecutive 32-bit values and the tail follows as
    // raw bytes with no length of its own. That allows bodies no Write would produce.
    auto record = [](uint32_t type, std::vector<uint32_t> words, std::vector<uint8_t> tail = {}) {
        auto b = std::make_unique<CLObjData>();
        b->SetType(type);
        b->SetLocalId(9);
        for (uint32_t w : words) b->WriteU32(w);
        if (!tail.empty()) b->Append(tail.data(), static_cast<uint32_t>(tail.size()));
        return b;
    };
    // The base part "0, 0" is both lists with count 0.
    struct Case {
        // Each record breaks at one point. The first carries a type CLUserDefined does not accept,
        // and the second announces 3 entries with none following. Of the three with a complete
        // base part, one claims 1000 bytes where 3 are left, one claims the largest 32-bit size,
        // which would wrap if added to a position, and one has 2 bytes where the 4-byte size
        // should be.
        const char* what;
        std::unique_ptr<CLObjData> rec;
        RECERR code;
        const char* message;
    } cases[] = {
        {"another type", record(OBJTYP_PZONE, {0, 0, 0}), L_ERROR_OBJTYPE, "Bad object Type"},
        {"list count without entries", record(OBJTYP_USERDEFINED, {3}), L_FERROR_FILEFORMAT, "Data Length"},
        {"size beyond the record", record(OBJTYP_USERDEFINED, {0, 0, 1000}, {1, 2, 3}), L_FERROR_INTERNAL,
         "Object Data Length"},
        {"huge size", record(OBJTYP_USERDEFINED, {0, 0, 0xFFFFFFFFu}, {1}), L_FERROR_INTERNAL,
         "Object Data Length"},
        {"no size", record(OBJTYP_USERDEFINED, {0, 0}, {1, 2}), L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (Case& c : cases) {
        // Stays null only if the load throws, since the assignment in the lambda is then never
        // reached.
        CVantuObject* made = nullptr;
        auto [code, message] = Failure([&] { made = vantu::LoadObject<CLUserDefined>(table, *c.rec); });
        EXPECT_EQ(made, nullptr) << c.what;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
    }
}

// ---- through the exported functions ------------------------------------------------------------------

class Objects : public ::testing::Test {
protected:
    // The library has to be up before a test touches a table, because slots come from the manager.
    // The factory entries replaced here are kept in saved, since the factory is shared with other
    // tests.
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        auto& f = vantu::ObjectFactory::Get();
        saved[0] = f.Register(OBJTYP_STORAGEHDR, {vantu::LoadObject<Header>, vantu::MakeNewObject<Header>});
        // No maker is registered because the tests construct nodes themselves. The header type
        // needs one, as creating a storage file makes its header through the factory.
        saved[1] = f.Register(OBJTYP_PZONE, {vantu::LoadObject<Node>, nullptr});
    }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
        // The former classes go back after the library has been shut down, so later tests find the
        // factory as it was before SetUp.
        auto& f = vantu::ObjectFactory::Get();
        f.Register(OBJTYP_STORAGEHDR, saved[0]);
        f.Register(OBJTYP_PZONE, saved[1]);
    }

    CVantuManager& m() { return *g_pVantuManager; }
    // Uses the same file name each time, so a test can save, release and open the same storage
    // again. The table is allocated with new because it frees itself once its last lock is gone.
    // It needs its slot before identifiers are made, as the slot is part of them.
    CVantuObjList* Slotted(int32_t cache = 1) {
        auto* t = new CVantuObjList(dir.wfile("s.qzt").c_str(), cache);
        t->SetSlot(m().AllocSlot(t));
        return t;
    }
    // A new storage whose header (local id 1) is locked once, as an open storage keeps it.
    CVantuObjList* NewStorage() {
        CVantuObjList* t = Slotted();
        EXPECT_EQ(t->CreateStorageFile(0x40), 1u);
        return t;
    }
    // Opening leaves the header unlocked, unlike creating. The GetObject call takes the one lock
    // that keeps the table open and that Release later gives back.
    CVantuObjList* OpenStorage(uint32_t flags = 0x40) {
        CVantuObjList* t = Slotted();
        EXPECT_EQ(t->OpenStorageFile(flags), 1u);
        EXPECT_NE(t->GetObject(1u), nullptr);
        return t;
    }
    // Sets the parent id in the new node but does not enter it in the parent's child list; a test
    // that needs the link both ways must add it there. NewId gives the node its id and leaves it
    // unlocked, and from then on it belongs to the table.
    Node* NewNode(CVantuObjList* t, uint32_t parent = 0) {
        auto* n = new Node(t, parent);
        t->NewId(n);
        return n;
    }
    // The last lock of the header goes: the table saves when changed, closes and frees itself.
    void Release(CVantuObjList* t) { t->Unlock(1u); }

    // The text pointer may come back null when there is no message; it is turned into an empty
    // string, because building a std::string from null is undefined.
    static RECERR LastError(std::string* message = nullptr) {
        const char* text = nullptr;
        RECERR code = L_GetLastError(&text, nullptr, nullptr, nullptr, nullptr);
        if (message) *message = text ? text : "";
        return code;
    }
    // Walks the references from the start with an iterator of its own, so the list's built-in
    // cursor is not used.
    static std::vector<_LS_OBJID> Refs(_LS_OBJID id, std::vector<L_OBJTYPE>* types = nullptr) {
        std::vector<_LS_OBJID> out;
        L_ITERATOR h = nullptr;
        EXPECT_EQ(L_LOCreateObjRefIterator(id, &h), L_OK);
        EXPECT_EQ(L_LOInitObjRefIterator(id, h, 0), L_OK);
        for (;;) {
            // Both outputs start with values that cannot pass for the end of the list, so the loop
            // ends only if the function really writes 0 and OBJTYP_NOOBJ.
            _LS_OBJID ref = 1;
            L_OBJTYPE type = OBJTYP_PCELL;
            EXPECT_EQ(L_LONextObjRefId(id, &ref, &type, h), L_OK);
            // The end is not an error: the call still returns L_OK and reports it through an id of
            // 0.
            if (ref == 0) {
                EXPECT_EQ(type, OBJTYP_NOOBJ);
                break;
            }
            out.push_back(ref);
            if (types) types->push_back(type);
        }
        EXPECT_EQ(L_LODeleteObjRefIterator(id, h), L_OK);
        return out;
    }
    // With fromEnd the iterator is placed behind the last entry and walked with the Prev function,
    // so the result is in reverse order.
    static std::vector<_LS_OBJID> UserDefined(_LS_OBJID id, bool fromEnd = false) {
        std::vector<_LS_OBJID> out;
        L_ITERATOR h = nullptr;
        EXPECT_EQ(L_LOCreateUserDefinedIterator(id, &h), L_OK);
        EXPECT_EQ(L_LOInitUserDefinedIterator(id, h, fromEnd ? 1 : 0), L_OK);
        for (;;) {
            _LS_OBJID ud = 1;
            EXPECT_EQ(fromEnd ? L_LOPrevUserDefinedId(id, &ud, h) : L_LONextUserDefinedId(id, &ud, h), L_OK);
            if (ud == 0) break;
            out.push_back(ud);
        }
        EXPECT_EQ(L_LODeleteUserDefinedIterator(id, h), L_OK);
        return out;
    }
    static std::string Bytes(_LS_OBJID ud) {
        // Both outputs start with junk, so an object without data has to set the pointer to null
        // and the size to 0 itself.
        void* bytes = reinterpret_cast<void*>(1);
        uint32_t n = 99;
        EXPECT_EQ(L_LUDGetBinData(ud, &bytes, &n), L_OK);
        if (!bytes) {
            EXPECT_EQ(n, 0u);
            return "<none>";
        }
        // Built from pointer and length, so zero bytes inside the data do not cut the text short.
        return std::string(static_cast<const char*>(bytes), n);
    }

    vtest::TempDir dir;
    vantu::ObjectClass saved[2];
};

TEST_F(Objects, ListsAndDataSurviveSavingAndReopening) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID header = t->MakeObjId(1);
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID b = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID c = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    t->Lock(a); // the caller opens the object it works on

    // The two adds give b, c. Inserting after id 0 means at the front: header, b, c. Swapping b
    // and c leaves header, c, b, the order expected after reopening.
    EXPECT_EQ(L_LOAddObjRef(a, b), L_OK);
    EXPECT_EQ(L_LOAddObjRef(a, c), L_OK);
    EXPECT_EQ(L_LOInsertObjRef(a, 0, header), L_OK);
    EXPECT_EQ(L_LOChangeObjRefOrder(a, b, c), L_OK);
    const _LS_OBJID ud1 = L_LOAddUserDefined(a);
    ASSERT_NE(ud1, 0u);
    EXPECT_EQ(t->GetLockCount(VantuIdLocal(ud1)), 1) << "the caller holds the new object open";
    EXPECT_EQ(L_LUDSetBinData(ud1, "abc", 3), L_OK);
    EXPECT_EQ(L_LUDAppendBinData(ud1, "de", 2), L_OK);
    EXPECT_EQ(L_LUDCloseUserDefined(ud1), L_OK);
    // Again 0 means the front, giving ud2, ud1. The insert after ud1 makes it ud2, ud1, ud3, and
    // the swap of ud2 and ud3 ends in ud3, ud1, ud2.
    const _LS_OBJID ud2 = L_LOInsertUserDefined(a, 0);
    ASSERT_NE(ud2, 0u);
    EXPECT_EQ(L_LUDCloseUserDefined(ud2), L_OK);
    const _LS_OBJID ud3 = L_LOInsertUserDefined(a, ud1);
    // Data is set and cleared again, so the reopened file must show this object as empty, just
    // like ud2, which never had any.
    EXPECT_EQ(L_LUDSetBinData(ud3, "x", 1), L_OK);
    EXPECT_EQ(L_LUDClearBinData(ud3), L_OK);
    EXPECT_EQ(L_LUDCloseUserDefined(ud3), L_OK);
    EXPECT_EQ(L_LOChangeUserDefinedOrder(a, ud2, ud3), L_OK);
    EXPECT_EQ(UserDefined(a), (std::vector<_LS_OBJID>{ud3, ud1, ud2}));
    // This lock has to go before the header's: the table closes itself only when no object in it
    // is locked any more.
    t->Unlock(a);
    Release(t);
    ASSERT_EQ(m().GetSlotTable(VantuIdSlot(a)), nullptr) << "closed and saved";

    CVantuObjList* again = OpenStorage();
    // The reopened table may sit in another slot, and the slot is part of every identifier. Only
    // the local id survives in the file, so identifiers are rebuilt from it.
    auto here = [&](_LS_OBJID id) { return again->MakeObjId(VantuIdLocal(id)); };
    const _LS_OBJID a2 = here(a);
    again->Lock(a2);
    std::vector<L_OBJTYPE> types;
    EXPECT_EQ(Refs(a2, &types), (std::vector<_LS_OBJID>{here(header), here(c), here(b)}));
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{OBJTYP_STORAGEHDR, OBJTYP_PZONE, OBJTYP_PZONE}));
    EXPECT_EQ(UserDefined(a2), (std::vector<_LS_OBJID>{here(ud3), here(ud1), here(ud2)}));
    EXPECT_EQ(UserDefined(a2, true), (std::vector<_LS_OBJID>{here(ud2), here(ud1), here(ud3)}));
    EXPECT_EQ(Bytes(here(ud1)), "abcde");
    EXPECT_EQ(Bytes(here(ud2)), "<none>");
    EXPECT_EQ(Bytes(here(ud3)), "<none>");
    _LS_OBJID parent = 1;
    EXPECT_EQ(L_LOGetParentId(here(ud1), &parent), L_OK);
    EXPECT_EQ(parent, a2);
    EXPECT_EQ(L_LOGetParentId(here(header), &parent), L_OK);
    EXPECT_EQ(parent, 0u);

    // A referenced object that goes is dropped from the references without a word.
    again->DeleteObject(VantuIdLocal(c));
    uint32_t count = 0;
    // The count is asked before the references are walked again, so it has to leave out the
    // deleted object by itself: three become two.
    EXPECT_EQ(L_LOGetNumberOfObjRef(a2, &count), L_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Refs(a2), (std::vector<_LS_OBJID>{here(header), here(b)}));
    EXPECT_EQ(L_LOGetNumberOfUserDefined(a2, &count), L_OK);
    EXPECT_EQ(count, 3u);
    again->Unlock(a2);
    Release(again);
}

TEST_F(Objects, IteratingAnUnopenedObjectWarnsAndGoesOn) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID b = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    ASSERT_EQ(L_LOAddObjRef(a, b), L_OK);
    // Clears what the setup may have left, so that the warning read below comes from the
    // iteration.
    L_DeleteLastError();
    EXPECT_EQ(Refs(a), (std::vector<_LS_OBJID>{b}));
    std::string message;
    EXPECT_EQ(LastError(&message), L_WARNING_NOTOPENED);
    EXPECT_EQ(message, "Object Not Opend");

    L_DeleteLastError();
    // Locking the object is what counts as opening it. The same walk then gives the same result
    // without the warning.
    t->Lock(a);
    EXPECT_EQ(Refs(a), (std::vector<_LS_OBJID>{b}));
    EXPECT_EQ(UserDefined(a), std::vector<_LS_OBJID>{});
    EXPECT_EQ(LastError(), L_OK) << "no warning for an opened object";
    t->Unlock(a);
    Release(t);
}

TEST_F(Objects, HandlesAreCheckedOnEveryUse) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID b = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    t->Lock(a);
    ASSERT_EQ(L_LOAddObjRef(a, b), L_OK);
    L_ITERATOR refs = nullptr, stale = nullptr, ud = nullptr;
    ASSERT_EQ(L_LOCreateObjRefIterator(a, &refs), L_OK);
    ASSERT_EQ(L_LOCreateObjRefIterator(a, &stale), L_OK);
    // From here on stale holds a handle that was valid once but is no longer registered with the
    // list.
    ASSERT_EQ(L_LODeleteObjRefIterator(a, stale), L_OK);
    ASSERT_EQ(L_LOCreateUserDefinedIterator(a, &ud), L_OK);
    int somewhere = 0;
    _LS_OBJID id = 0;
    L_OBJTYPE type = OBJTYP_NOOBJ;
    // A released handle, a handle of the user-defined list and the address of a plain int. Reading
    // an iterator through the last would be undefined, so it has to be turned down without being
    // used.
    for (L_ITERATOR bad : {stale, ud, static_cast<L_ITERATOR>(&somewhere)}) {
        EXPECT_EQ(L_LOInitObjRefIterator(a, bad, 0), L_ERROR_PARAMETER);
        EXPECT_EQ(L_LONextObjRefId(a, &id, &type, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(L_LOPrevObjRefId(a, &id, &type, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(L_LODeleteObjRefIterator(a, bad), L_ERROR_PARAMETER);
    }
    EXPECT_EQ(L_LONextUserDefinedId(a, &id, refs), L_ERROR_PARAMETER) << "a handle of the other list";
    // The list's own cursor, and the registered one, still work.
    EXPECT_EQ(L_LOInitObjRefIterator(a, nullptr, 1), L_OK);
    EXPECT_EQ(L_LOPrevObjRefId(a, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, b);
    EXPECT_EQ(L_LOInitObjRefIterator(a, refs, 0), L_OK);
    EXPECT_EQ(L_LONextObjRefId(a, &id, &type, refs), L_OK);
    EXPECT_EQ(id, b);
    EXPECT_EQ(L_LODeleteObjRefIterator(a, refs), L_OK);
    EXPECT_EQ(L_LODeleteUserDefinedIterator(a, ud), L_OK);
    t->Unlock(a);
    Release(t);
}

TEST_F(Objects, MissingArgumentsAndIdentifiersAreRefused) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    t->Lock(a);
    const _LS_OBJID ud = L_LOAddUserDefined(a);
    ASSERT_NE(ud, 0u);
    _LS_OBJID id = 0;
    L_OBJTYPE type = OBJTYP_NOOBJ;
    uint32_t n = 0;
    void* bytes = nullptr;
    // The calls are stored and run later, after the data has been set to "abc". One case expects
    // L_OK: creating an iterator with a null handle pointer is accepted. The append of 0xFFFFFFFF
    // bytes passes a one-character text, so the size must be refused before the source is read.
    struct Case {
        const char* what;
        std::function<RECERR()> call;
        RECERR code;
    } cases[] = {
        {"parent out", [&] { return L_LOGetParentId(a, nullptr); }, L_ERROR_PARAMETER},
        {"reference out", [&] { return L_LONextObjRefId(a, nullptr, &type, nullptr); }, L_ERROR_PARAMETER},
        {"type out", [&] { return L_LOPrevObjRefId(a, &id, nullptr, nullptr); }, L_ERROR_PARAMETER},
        {"count out", [&] { return L_LOGetNumberOfObjRef(a, nullptr); }, L_ERROR_PARAMETER},
        {"ud out", [&] { return L_LONextUserDefinedId(a, nullptr, nullptr); }, L_ERROR_PARAMETER},
        {"ud count out", [&] { return L_LOGetNumberOfUserDefined(a, nullptr); }, L_ERROR_PARAMETER},
        {"bytes out", [&] { return L_LUDGetBinData(ud, nullptr, &n); }, L_ERROR_PARAMETER},
        {"size out", [&] { return L_LUDGetBinData(ud, &bytes, nullptr); }, L_ERROR_PARAMETER},
        {"null bytes", [&] { return L_LUDSetBinData(ud, nullptr, 3); }, L_ERROR_PARAMETER},
        {"null bytes appended", [&] { return L_LUDAppendBinData(ud, nullptr, 3); }, L_ERROR_PARAMETER},
        {"more bytes than a record holds", [&] { return L_LUDAppendBinData(ud, "x", 0xFFFFFFFFu); },
         L_ERROR_PARAMETER},
        {"null handle pointer", [&] { return L_LOCreateObjRefIterator(a, nullptr); }, L_OK},
        {"null identifier", [&] { return L_LOAddObjRef(0, a); }, L_ERROR_OBJID},
        {"not a user-defined object", [&] { return L_LUDClearBinData(a); }, L_ERROR_OBJTYPE},
        {"unknown reference to insert after", [&] { return L_LOInsertObjRef(a, t->MakeObjId(77), a); },
         L_ERROR_OBJID},
        {"unknown reference to swap", [&] { return L_LOChangeObjRefOrder(a, a, a); }, L_ERROR_OBJID},
    };
    ASSERT_EQ(L_LUDSetBinData(ud, "abc", 3), L_OK);
    for (const Case& c : cases) EXPECT_EQ(c.call(), c.code) << c.what;
    EXPECT_EQ(Bytes(ud), "abc") << "no refused call changed the data";
    // Null is refused only together with a size. With size 0 it is valid and empties the data.
    EXPECT_EQ(L_LUDSetBinData(ud, nullptr, 0), L_OK);
    EXPECT_EQ(Bytes(ud), "<none>");
    EXPECT_EQ(Refs(a), std::vector<_LS_OBJID>{});

    // An insert after an identifier that is not among the children creates nothing.
    uint32_t count = 0;
    const int32_t uses = t->GetUseCount();
    EXPECT_EQ(L_LOInsertUserDefined(a, t->MakeObjId(999)), 0u);
    std::string message;
    EXPECT_EQ(LastError(&message), L_ERROR_OBJID);
    EXPECT_EQ(message, "Id not Search");
    // The failed insert has used up an id, so the highest id belongs to the discarded object. Were
    // it still the id of ud, which exists, this check would fail.
    EXPECT_FALSE(t->Exists(t->GetMaxId())) << "the object made for it is gone again";
    EXPECT_EQ(t->GetUseCount(), uses);
    EXPECT_EQ(L_LOGetNumberOfUserDefined(a, &count), L_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(L_LUDCloseUserDefined(ud), L_OK);
    t->Unlock(a);
    Release(t);
}

TEST_F(Objects, ReadOnlyFilesRefuseEveryChange) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID b = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    ASSERT_EQ(L_LOAddObjRef(a, b), L_OK);
    const _LS_OBJID ud = L_LOAddUserDefined(a);
    ASSERT_EQ(L_LUDSetBinData(ud, "keep", 4), L_OK);
    ASSERT_EQ(L_LUDCloseUserDefined(ud), L_OK);
    Release(t);

    // With these flags the table opens read-only. The identifiers below are rebuilt because the
    // slot may differ from that of the first table.
    CVantuObjList* r = OpenStorage(0x41);
    const _LS_OBJID ra = r->MakeObjId(VantuIdLocal(a)), rb = r->MakeObjId(VantuIdLocal(b));
    const _LS_OBJID rud = r->MakeObjId(VantuIdLocal(ud));
    // Ids are never handed out twice, so an unchanged highest id proves that no object was created
    // and then thrown away.
    const uint32_t maxId = r->GetMaxId();
    EXPECT_EQ(L_LOAddUserDefined(ra), 0u);
    std::string message;
    EXPECT_EQ(LastError(&message), L_ERROR_READONLY);
    EXPECT_EQ(message, "Can't Modify object");
    EXPECT_EQ(L_LOInsertUserDefined(ra, 0), 0u);
    EXPECT_EQ(r->GetMaxId(), maxId) << "no object was made";
    // The identifiers passed here name existing objects and list entries, so an L_ERROR_READONLY
    // answer cannot be mixed up with one for an unknown id.
    const std::function<RECERR()> changes[] = {
        [&] { return L_LOAddObjRef(ra, rb); },
        [&] { return L_LOInsertObjRef(ra, 0, rb); },
        [&] { return L_LOChangeObjRefOrder(ra, rb, rb); },
        [&] { return L_LOChangeUserDefinedOrder(ra, rud, rud); },
        [&] { return L_LUDSetBinData(rud, "new", 3); },
        [&] { return L_LUDAppendBinData(rud, "new", 3); },
        [&] { return L_LUDClearBinData(rud); },
    };
    for (const auto& change : changes) EXPECT_EQ(change(), L_ERROR_READONLY);
    EXPECT_EQ(Refs(ra), (std::vector<_LS_OBJID>{rb}));
    EXPECT_EQ(UserDefined(ra), (std::vector<_LS_OBJID>{rud}));
    EXPECT_EQ(Bytes(rud), "keep");
    EXPECT_EQ(r->GetDirtyCount(), 0u);
    Release(r);
}

TEST_F(Objects, UserDefinedDataIsACopyBothWays) {
    CVantuObjList* t = NewStorage();
    const _LS_OBJID a = t->MakeObjId(NewNode(t, 1)->GetLocalId());
    const _LS_OBJID ud = L_LOAddUserDefined(a);
    EXPECT_EQ(Bytes(ud), "<none>");
    char source[] = "abc";
    ASSERT_EQ(L_LUDSetBinData(ud, source, 3), L_OK);
    // Changes the caller's buffer after the call, and further down the returned bytes too. Neither
    // may reach the stored data, so the last read still has to give "abc".
    source[0] = 'z';
    void* bytes = nullptr;
    uint32_t n = 0;
    ASSERT_EQ(L_LUDGetBinData(ud, &bytes, &n), L_OK);
    static_cast<char*>(bytes)[1] = 'y';
    EXPECT_EQ(Bytes(ud), "abc");
    // Size 0 empties the data even when the pointer is valid.
    ASSERT_EQ(L_LUDSetBinData(ud, source, 0), L_OK);
    EXPECT_EQ(Bytes(ud), "<none>");

    // Open and close pair up; a close without an open takes no lock.
    const uint32_t local = VantuIdLocal(ud);
    std::vector<int32_t> locks{t->GetLockCount(local)};
    EXPECT_EQ(L_LUDOpenUserDefined(ud), L_OK);
    locks.push_back(t->GetLockCount(local));
    EXPECT_EQ(L_LUDCloseUserDefined(ud), L_OK);
    locks.push_back(t->GetLockCount(local));
    EXPECT_EQ(L_LUDCloseUserDefined(ud), L_OK);
    locks.push_back(t->GetLockCount(local));
    EXPECT_EQ(L_LUDCloseUserDefined(ud), L_OK);
    locks.push_back(t->GetLockCount(local));
    // Adding the object left it locked once, opening made it 2, and two closes bring it to 0. The
    // third close finds no lock and stays at 0 instead of going negative.
    EXPECT_EQ(locks, (std::vector<int32_t>{1, 2, 1, 0, 0}));

    // The stored body and the text form.
    auto* object = static_cast<CLUserDefined*>(t->GetObject(local));
    ASSERT_NE(object, nullptr);
    object->AppendBinData("12345", 5);
    CLObjData record;
    object->Write(record);
    // The base part with two empty lists takes 32 bytes, then come a 4-byte size and the 5 data
    // bytes: 41 in all.
    ASSERT_EQ(record.GetLength(), 32u + 4 + 5);
    // The size is stored lowest byte first. The literal is split because "\0" directly followed by
    // "12" would be read as the single octal escape \012. memcmp is needed as the zero bytes would
    // end a string comparison.
    EXPECT_EQ(std::memcmp(record.GetData() + 32,
                          "\x05\0\0\0"
                          "12345",
                          9),
              0);
    // Must start as an empty string, since Dump appends to what is there.
    char text[200] = "";
    object->Dump(text, sizeof text);
    EXPECT_EQ(std::string(text),
              "********** CLUserDefined **********\nLocalId: " + std::to_string(local) + "\nDataSize: 5\n");
    t->Unlock(local);
    Release(t);
}

TEST_F(Objects, DeleteAndDetachGiveTheParentLockBack) {
    CVantuObjList* t = NewStorage();
    Node* parent = NewNode(t, 1);
    const uint32_t p = parent->GetLocalId();
    std::vector<uint32_t> kids;
    for (int i = 0; i < 3; ++i) {
        // The link is made in both directions: the parent id in the child and the entry in the
        // parent's list. Delete and Detach take the child out of that list through RemoveChild.
        kids.push_back(NewNode(t, p)->GetLocalId());
        parent->children.Add(kids.back());
    }
    t->Lock(p);
    // Baseline for the checks below: deleting or detaching a child locks the parent for the
    // duration and must return to this count, whether it succeeds or fails.
    const int32_t held = t->GetLockCount(p);

    auto* first = static_cast<Node*>(t->GetObject(kids[0]));
    // The lock taken by GetObject goes with the object. No Unlock follows, because unlocking a
    // deleted id is an error.
    first->Delete();
    EXPECT_FALSE(t->Exists(kids[0]));
    EXPECT_EQ(parent->children.GetCount(), 2u);
    EXPECT_EQ(t->GetLockCount(p), held);

    auto* second = static_cast<Node*>(t->GetObject(kids[1]));
    // Makes the parent refuse in the middle of the operation, when it is already locked. The
    // foreign exception is seen as L_FERROR_INTERNAL.
    parent->failRemove = true;
    auto [code, message] = Failure([&] { second->Delete(); });
    EXPECT_EQ(code, L_FERROR_INTERNAL);
    EXPECT_TRUE(t->Exists(kids[1])) << "a failed delete keeps the object";
    EXPECT_EQ(t->GetLockCount(p), held) << "the parent's lock is given back";
    EXPECT_EQ(Failure([&] { second->Detach(); }).first, L_FERROR_INTERNAL);
    EXPECT_EQ(t->GetLockCount(p), held);
    parent->failRemove = false;
    // Detach returns the parent's lock count after giving its own lock back, so the result equals
    // the baseline.
    EXPECT_EQ(second->Detach(), held);
    EXPECT_EQ(parent->children.GetCount(), 1u);
    EXPECT_TRUE(t->Exists(kids[1])) << "a detached object stays in its table";
    // Gives back the lock from GetObject. Detaching, unlike deleting, leaves the object's own
    // locks in place.
    t->Unlock(kids[1]);

    // A parent that is gone: nothing changes.
    Node* orphan = NewNode(t, 555);
    // The orphan's parent id 555 has no entry in the table, so both calls fail before they change
    // anything. The unary plus turns each lambda into a plain function pointer; without it the two
    // would have different types and the list could not be deduced.
    for (auto call : {+[](Node* n) { n->Delete(); }, +[](Node* n) { n->Detach(); }}) {
        auto [c, m] = Failure([&] { call(orphan); });
        EXPECT_EQ(c, L_ERROR_OBJID);
        EXPECT_EQ(m, "Parent PhysicalPage not exist");
        EXPECT_TRUE(t->Exists(orphan->GetLocalId()));
    }
    // Without a parent: Detach does nothing, Delete takes the children along.
    orphan->SetParentId(0);
    EXPECT_EQ(orphan->Detach(), 0);
    // With parent id 0 the deletion has no parent to lock or to leave. It removes kids[2], the
    // last entry in the child list, together with the node.
    parent->SetParentId(0);
    parent->Delete();
    EXPECT_FALSE(t->Exists(p));
    EXPECT_FALSE(t->Exists(kids[2]));
    Release(t);
}

TEST(ObjectFunctions, EveryFunctionNeedsTheLibrary) {
    while (g_pVantuManager) L_QuitVantu();
    // Well formed, but it names nothing: without the manager each function has to stop before it
    // looks the identifier up.
    const _LS_OBJID id = VantuMakeId(1, 0, 2);
    _LS_OBJID out = 0;
    L_OBJTYPE type = OBJTYP_NOOBJ;
    uint32_t n = 0;
    L_ITERATOR h = nullptr;
    void* bytes = nullptr;
    const RECERR results[] = {
        L_LOGetParentId(id, &out),
        L_LOInsertObjRef(id, 0, id),
        L_LOAddObjRef(id, id),
        L_LOCreateObjRefIterator(id, &h),
        L_LODeleteObjRefIterator(id, h),
        L_LOInitObjRefIterator(id, h, 0),
        L_LONextObjRefId(id, &out, &type, h),
        L_LOPrevObjRefId(id, &out, &type, h),
        L_LOChangeObjRefOrder(id, id, id),
        L_LOGetNumberOfObjRef(id, &n),
        L_LOCreateUserDefinedIterator(id, &h),
        L_LODeleteUserDefinedIterator(id, h),
        L_LOInitUserDefinedIterator(id, h, 0),
        L_LONextUserDefinedId(id, &out, h),
        L_LOPrevUserDefinedId(id, &out, h),
        L_LOChangeUserDefinedOrder(id, id, id),
        L_LOGetNumberOfUserDefined(id, &n),
        L_LUDOpenUserDefined(id),
        L_LUDCloseUserDefined(id),
        L_LUDSetBinData(id, "a", 1),
        L_LUDAppendBinData(id, "a", 1),
        L_LUDClearBinData(id),
        L_LUDGetBinData(id, &bytes, &n),
    };
    // The index is printed on failure because the codes alone do not tell which function in the
    // list gave the wrong answer.
    for (size_t i = 0; i < std::size(results); ++i) EXPECT_EQ(results[i], L_ERROR_MUSTINIT) << i;
    // These two return an identifier instead of a code, so failure shows as 0.
    EXPECT_EQ(L_LOAddUserDefined(id), 0u);
    EXPECT_EQ(L_LOInsertUserDefined(id, 0), 0u);
}

} // namespace
