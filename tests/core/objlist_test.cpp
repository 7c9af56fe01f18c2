// The object table: identifiers, loading, locking, deleting, routing, saving and closing, driven
// through a small stored test class registered in the object factory for the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/AbsentIdSets.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"
#include "core/LogCapture.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

namespace {

// A file's header object: nothing beyond the base part.
template <uint32_t Type> using TestHeader = vtest::BareObject<Type>;

// Local id of an item -> the local id it holds while it is open (as a paragraph holds its page),
// which a damaged file can make lead back to the item itself.
std::map<uint32_t, uint32_t> g_holds;
// Items delete their children through the table's DeleteAll (as the logical document does) instead
// of each child's Delete.
bool g_deleteThroughTable = false;

// A stored object with a number, a text and a list of children (objects of the same class).
class Item : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PZONE;
    Item(CVantuObjList* table, uint32_t parent) : CVantuObject(table, kObjType, parent), children(table) {}
    Item(CVantuObjList* table, CLObjData& record) : CVantuObject(table, kObjType, record), children(table) {
        record.ReadU32(value);
        record.ReadWString(name);
        ReadLocalIdList(record, children);
    }
    void Write(CLObjData& buffer) override {
        WriteBase(buffer);
        buffer.WriteU32(value);
        buffer.WriteWString(name);
        WriteLocalIdList(buffer, children);
    }
    void OnOpen() override {
        ++opens;
        auto hold = g_holds.find(GetLocalId());
        if (hold != g_holds.end() && m_owner->GetObject(hold->second)) held.push_back(hold->second);
    }
    void OnClose() override {
        ++closes;
        if (held.empty()) return;
        const uint32_t id = held.back();
        held.pop_back();
        m_owner->Unlock(id);
    }
    void DeleteChildren() override {
        if (g_deleteThroughTable)
            m_owner->DeleteAll(children, GetLocalId());
        else
            children.DeleteAll();
    }
    void RemoveChild(uint32_t, uint32_t childLocalId) override { children.Remove(childLocalId); }

    uint32_t value = 0;
    std::u16string name;
    CLLocalIdList children;
    int opens = 0;
    int closes = 0;
    std::vector<uint32_t> held; // what each lock holds (g_holds), the last lock's last
};

std::vector<char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

uint32_t U32At(const std::vector<char>& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes.at(at + i));
    return v;
}

void PutU32At(const std::string& path, size_t at, uint32_t v) {
    std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp(static_cast<std::streamoff>(at));
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

using vtest::Failure;

class Table : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        auto& f = vantu::ObjectFactory::Get();
        saved[0] = f.Register(OBJTYP_STORAGEHDR, {vantu::LoadObject<TestHeader<OBJTYP_STORAGEHDR>>,
                                                  vantu::MakeNewObject<TestHeader<OBJTYP_STORAGEHDR>>});
        saved[1] = f.Register(OBJTYP_PAGEHDR, {vantu::LoadObject<TestHeader<OBJTYP_PAGEHDR>>,
                                               vantu::MakeNewObject<TestHeader<OBJTYP_PAGEHDR>>});
        saved[2] =
            f.Register(OBJTYP_OUTPUTDOCUMENT, {vantu::LoadObject<TestHeader<OBJTYP_OUTPUTDOCUMENT>>,
                                               vantu::MakeNewObject<TestHeader<OBJTYP_OUTPUTDOCUMENT>>});
        saved[3] = f.Register(OBJTYP_PZONE, {vantu::LoadObject<Item>, nullptr});
    }
    void TearDown() override {
        g_holds.clear();
        g_deleteThroughTable = false;
        vantu::test::SetLogCapture(nullptr);
        korvi::test::ClearStreamFailures();
        while (g_pVantuManager) L_QuitVantu();
        auto& f = vantu::ObjectFactory::Get();
        f.Register(OBJTYP_STORAGEHDR, saved[0]);
        f.Register(OBJTYP_PAGEHDR, saved[1]);
        f.Register(OBJTYP_OUTPUTDOCUMENT, saved[2]);
        f.Register(OBJTYP_PZONE, saved[3]);
    }

    CVantuManager& m() { return *g_pVantuManager; }

    // A table in its own slot, as the manager makes them.
    CVantuObjList* Slotted(const std::string& name, int32_t cache = 1) {
        auto* t = new CVantuObjList(dir.wfile(name).c_str(), cache);
        t->SetSlot(m().AllocSlot(t));
        return t;
    }
    // A new storage: its header (local id 1) locked once, as an open storage keeps it.
    CVantuObjList* NewStorage(const std::string& name = "s.qzt") {
        CVantuObjList* t = Slotted(name);
        EXPECT_EQ(t->CreateStorageFile(0x40), 1u);
        return t;
    }
    // An existing storage, its header locked once.
    CVantuObjList* OpenStorage(const std::string& name, uint32_t flags = 0x40, int32_t cache = 1) {
        CVantuObjList* t = Slotted(name, cache);
        EXPECT_EQ(t->OpenStorageFile(flags), 1u);
        EXPECT_NE(t->GetObject(1u), nullptr);
        return t;
    }
    // A storage "s.qzt" saved with items of the values 2 .. `last` (local ids 2 .. `last`), opened
    // again: the items wait in the file, not built yet.
    CVantuObjList* SavedItems(uint32_t last) {
        CVantuObjList* t = NewStorage();
        for (uint32_t value = 2; value <= last; ++value) NewItem(t, value);
        t->SaveAll();
        Release(t);
        return OpenStorage("s.qzt");
    }
    // A new item under `parent`, entered in the table (unlocked, as NewId leaves it).
    Item* NewItem(CVantuObjList* t, uint32_t value, const std::u16string& name = u"", uint32_t parent = 0) {
        auto* item = new Item(t, parent);
        item->value = value;
        item->name = name;
        t->NewId(item);
        return item;
    }
    // Closes a root table by giving back the header lock that keeps it open.
    void Release(CVantuObjList* t) { t->Unlock(t->GetStorageHeaderId() ? t->GetStorageHeaderId() : 1u); }

    void Capture() {
        lines.clear();
        vantu::test::SetLogCapture([this](const char* line) { lines.emplace_back(line); });
    }
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }

    vtest::TempDir dir;
    vantu::ObjectClass saved[4];
    std::vector<std::string> lines;
};

TEST_F(Table, IdentifiersAreMadeFromSlotPageAndLocalId) {
    CVantuObjList t;
    t.SetSlot(3);
    t.SetPage(2);
    EXPECT_EQ(t.MakeObjId(7), 7ull * (1ull << 32) + 2ull * (1ull << 16) + 3ull);
    EXPECT_EQ(t.MakeObjId(0), 0u);
    EXPECT_EQ(t.MakeObjId(L_LOCALID_TAB), 0xFFFFFFFF00000000ull);
    EXPECT_EQ(t.MakeObjId(L_LOCALID_NEWLINE), 0xFFFFFFFE00000000ull);
}

TEST_F(Table, IdsAreHandedOutOnceAndNeverReused) {
    CVantuObjList* t = NewStorage();
    for (uint32_t i = 2; i <= 9; ++i) EXPECT_EQ(NewItem(t, i)->GetLocalId(), i);
    t->DeleteObject(5u);
    EXPECT_EQ(NewItem(t, 10)->GetLocalId(), 10u);
    EXPECT_EQ(t->GetMaxId(), 10u);
    Release(t);
}

TEST_F(Table, TheIdLimitRefusesEveryLaterRequest) {
    CVantuObjList t;
    t.SetMaxId(CVantuObjList::kIdLimit - 2);
    Item* last = new Item(&t, 0);
    EXPECT_EQ(t.NewId(last), 0xFFFFFFEFu);
    for (int i = 0; i < 2; ++i) {
        Item extra(&t, 0);
        auto [code, message] = Failure([&] { t.NewId(&extra); });
        EXPECT_EQ(code, L_ERROR_OBJID);
        EXPECT_EQ(message, "Too Big Id, there isn't free ObjId");
    }
    EXPECT_EQ(t.GetEntryCount(), 1u) << "a refused id adds no entry";
}

TEST_F(Table, TextConstantsExistEverywhereAndNameNoObject) {
    CVantuObjList* t = NewStorage();
    for (uint32_t local : {L_LOCALID_TAB, L_LOCALID_NEWLINE}) {
        _LS_OBJID id = t->MakeObjId(local);
        EXPECT_EQ(t->GetObject(local), nullptr);
        EXPECT_EQ(t->GetObject(id), nullptr);
        EXPECT_TRUE(t->Exists(id));
        EXPECT_EQ(t->GetStatus(id), 2u);
        EXPECT_EQ(t->GetLockCount(id), 0);
        EXPECT_EQ(t->GetObjType(id), local == L_LOCALID_TAB ? OBJTYP_CONST_TAB : OBJTYP_CONST_NEWLINE);
        EXPECT_EQ(t->Lock(id), 0);
        EXPECT_EQ(t->Unlock(id), 0);
        EXPECT_FALSE(t->CanModify(id));
        EXPECT_EQ(t->NormalizeObjId(id | 5), static_cast<_LS_OBJID>(local) << 32);
        t->SetModified(id);
        t->DeleteById(id);
    }
    EXPECT_EQ(t->GetDirtyCount(), 1u) << "only the header counts";
    Release(t);
}

TEST_F(Table, LockAndUseCountsAndTheRootTableClosingItself) {
    CVantuObjList* t = NewStorage();
    const uint16_t slot = t->GetSlot();
    Item* item = NewItem(t, 1);
    const uint32_t id = item->GetLocalId();
    EXPECT_EQ(t->GetUseCount(), 1) << "the header's lock";
    std::vector<int> locks, uses;
    ASSERT_EQ(t->GetObject(id), item);
    locks.push_back(t->GetLockCount(id)), uses.push_back(t->GetUseCount());
    t->Lock(id);
    locks.push_back(t->GetLockCount(id)), uses.push_back(t->GetUseCount());
    t->Unlock(id);
    locks.push_back(t->GetLockCount(id)), uses.push_back(t->GetUseCount());
    t->Unlock(id);
    locks.push_back(t->GetLockCount(id)), uses.push_back(t->GetUseCount());
    EXPECT_EQ(locks, (std::vector<int>{1, 2, 1, 0}));
    EXPECT_EQ(uses, (std::vector<int>{2, 2, 2, 1}));
    EXPECT_EQ(item->opens, 2);
    EXPECT_EQ(item->closes, 2);
    // Unlock at 0 changes nothing at all.
    EXPECT_EQ(t->Unlock(id), 0);
    EXPECT_EQ(t->GetUseCount(), 1);
    EXPECT_EQ(item->closes, 2);

    // The last lock of the file goes: the table closes, saves and frees its slot.
    EXPECT_EQ(m().GetSlotTable(slot), t);
    Release(t);
    EXPECT_EQ(m().GetSlotTable(slot), nullptr);
    EXPECT_EQ(Bytes(dir.file("s.qzt")).size() > 24, true);

    // A table outside the slots belongs to whoever made it: its last use does not free it.
    CVantuObjList owned;
    uint32_t local = owned.NewId(new Item(&owned, 0));
    owned.GetObject(local);
    owned.Unlock(local);
    EXPECT_EQ(owned.GetUseCount(), 0);
    EXPECT_EQ(owned.GetEntryCount(), 1u);
}

TEST_F(Table, AHolderRelocksOnlyTheObjectsItStillHolds) {
    CVantuObjList* t = NewStorage();
    Item* items[3] = {NewItem(t, 1), NewItem(t, 2), NewItem(t, 3)};
    uint32_t ids[4] = {};
    CVantuObject* held[4] = {};
    for (int i = 0; i < 3; ++i) {
        ids[i] = items[i]->GetLocalId();
        ASSERT_EQ(t->GetObject(ids[i]), items[i]);
        held[i] = items[i];
    }
    auto locks = [&] {
        std::vector<int> v;
        for (int i = 0; i < 3; ++i) v.push_back(t->GetLockCount(ids[i]));
        return v;
    };

    // The whole row, then a row that stops at an id of 0 and at a pointer that is not the object.
    EXPECT_EQ(t->RelockEach(ids, held, 3), 3);
    EXPECT_EQ(locks(), (std::vector<int>{2, 2, 2}));
    const uint32_t withZero[3] = {ids[0], 0, ids[2]};
    EXPECT_EQ(t->RelockEach(withZero, held, 3), 1);
    CVantuObject* wrong[3] = {items[0], items[2], items[2]};
    EXPECT_EQ(t->RelockEach(ids, wrong, 3), 1);
    EXPECT_EQ(locks(), (std::vector<int>{4, 2, 2}));
    EXPECT_EQ(items[0]->opens, 4);
    EXPECT_EQ(items[1]->opens, 2);

    // A deleted object is held no longer: neither Relock nor the row takes a lock on it.
    t->DeleteObject(ids[1]);
    EXPECT_EQ(t->Relock(ids[1], held[1]), nullptr);
    EXPECT_EQ(t->RelockEach(ids, held, 3), 1);
    EXPECT_EQ(t->Relock(ids[2], nullptr), nullptr);
    EXPECT_EQ(t->GetLockCount(ids[0]), 5);
    EXPECT_EQ(t->GetLockCount(ids[2]), 2);
    Release(t);
}

TEST_F(Table, AHolderRelocksItsHeldObjectsAndCountsTheOnesNotBuiltInOneRow) {
    // Items 2, 3 and 4 wait in the file, not built yet; item 2 is then built by a lock.
    CVantuObjList* t = SavedItems(4);
    auto* built = static_cast<Item*>(t->GetObject(2u));
    ASSERT_NE(built, nullptr);
    const uint32_t types[4] = {OBJTYP_PZONE, OBJTYP_PZONE, OBJTYP_PZONE, OBJTYP_PZONE};
    const uint32_t otherType[4] = {OBJTYP_PZONE, OBJTYP_PZONE, OBJTYP_PZONE, OBJTYP_PIMAGE};
    CVantuObject* nothing[4] = {};
    CVantuObject* withZero[4] = {built, built, nullptr, nullptr};
    const uint32_t row[4] = {2, 0, 3, 4};
    CVantuObject* held[4] = {built, nullptr, nullptr, nullptr};
    const struct Case {
        const char* name;
        const uint32_t* ids;
        CVantuObject* const* held;
        const uint32_t* types;
        int locked;
        uint8_t counted;
        std::vector<int32_t> locks; // of items 2, 3 and 4 afterwards
    } cases[] = {
        // The held one relocked through its hook, the 0 passed over, the two waiting ones counted.
        {"the whole row", row, held, types, 4, 0b1100, {2, 1, 1}},
        // A waiting entry of another type stops the row there.
        {"another type", row, held, otherType, 3, 0b0100, {3, 2, 1}},
        // A held pointer with an id of 0 stops the row at once.
        {"an id of 0 held", row, withZero, types, 1, 0, {4, 2, 1}},
        // A built entry is not counted: the row stops at the first id it holds nothing of.
        {"a built entry held by nobody", row, nothing, types, 0, 0, {4, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint8_t counted = 0;
        EXPECT_EQ(t->RelockRow(c.ids, c.held, c.types, 4, counted), c.locked);
        EXPECT_EQ(counted, c.counted);
        EXPECT_EQ((std::vector<int32_t>{t->GetLockCount(2u), t->GetLockCount(3u), t->GetLockCount(4u)}), c.locks);
        EXPECT_EQ(t->FindEntry(3u)->object, nullptr) << "a counted lock builds nothing";
        EXPECT_EQ(t->FindEntry(4u)->object, nullptr);
    }
    EXPECT_EQ(built->opens, 4);
    // The counted locks go back as counted ones, the last one with the table's use of the entry.
    const int32_t uses = t->GetUseCount();
    EXPECT_EQ(t->UnlockUnbuilt(4u), 0);
    EXPECT_EQ(t->GetUseCount(), uses - 1);
    EXPECT_EQ(t->UnlockUnbuilt(3u), 1);
    EXPECT_EQ(t->UnlockUnbuilt(3u), 0);
    for (int32_t left = 3; left >= 0; --left) EXPECT_EQ(t->Unlock(2u), left);
    EXPECT_EQ(t->GetUseCount(), uses - 3);
    Release(t);
}

TEST_F(Table, AHolderGivesBackItsRowOfLocksInOneCall) {
    // Item 2 built and locked twice, item 3 built and locked once, items 4 and 5 waiting with
    // counted locks (two and one).
    CVantuObjList* t = SavedItems(5);
    auto* twice = static_cast<Item*>(t->GetObject(2u));
    ASSERT_NE(twice, nullptr);
    ASSERT_EQ(t->Lock(2u), 2);
    auto* once = static_cast<Item*>(t->GetObject(3u));
    ASSERT_NE(once, nullptr);
    for (uint32_t id : {4u, 4u, 5u}) ASSERT_TRUE(t->LockUnbuilt(id, OBJTYP_PZONE));
    const int32_t uses = t->GetUseCount();
    const uint32_t ids[4] = {2, 3, 4, 5};
    CVantuObject* held[4] = {twice, once, nullptr, nullptr};
    auto locks = [&] {
        return std::vector<int32_t>{t->GetLockCount(2u), t->GetLockCount(3u), t->GetLockCount(4u),
                                    t->GetLockCount(5u)};
    };

    // Only what the holder holds or counted goes back; the ones left without locks are answered.
    EXPECT_EQ(t->UnlockRow(ids, held, 0b0100, 4), 0b0010);
    EXPECT_EQ(locks(), (std::vector<int32_t>{1, 0, 1, 1}));
    EXPECT_EQ(twice->closes, 1);
    EXPECT_EQ(t->GetUseCount(), uses - 1);
    CVantuObject* first[4] = {twice, nullptr, nullptr, nullptr};
    EXPECT_EQ(t->UnlockRow(ids, first, 0b1100, 4), 0b1101);
    EXPECT_EQ(locks(), (std::vector<int32_t>{0, 0, 0, 0}));
    EXPECT_EQ(t->GetUseCount(), uses - 4);
    EXPECT_EQ(t->FindEntry(4u)->object, nullptr) << "a counted lock goes back without a build";
    // A deleted id fails its unlock: it counts among those without locks, and the row goes on.
    ASSERT_NE(t->GetObject(2u), nullptr);
    ASSERT_NE(t->GetObject(3u), nullptr);
    ASSERT_EQ(t->Lock(3u), 2);
    t->DeleteObject(2u);
    CVantuObject* both[4] = {twice, once, nullptr, nullptr};
    EXPECT_EQ(t->UnlockRow(ids, both, 0, 4), 0b0001);
    EXPECT_EQ(t->GetLockCount(3u), 1);
    EXPECT_EQ(t->Unlock(3u), 0);
    Release(t);
}

TEST_F(Table, LockAndUnlockRefuseMissingAndDeletedIds) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    t->DeleteObject(id);
    struct Case {
        uint32_t local;
        const char* message;
    } cases[] = {{77, "Not found"}, {id, "Object is deleted"}};
    for (const Case& c : cases) {
        for (bool lock : {true, false}) {
            auto [code, message] = Failure([&] { lock ? t->Lock(c.local) : t->Unlock(c.local); });
            EXPECT_EQ(code, L_ERROR_OBJID) << c.local;
            EXPECT_EQ(message, c.message);
        }
    }
    auto [code, message] = Failure([&] { t->Lock(t->MakeObjId(3) | _LS_OBJID{9} << 16); });
    EXPECT_EQ(code, L_ERROR_OBJID);
    EXPECT_EQ(message, "Can't find the page");
    Release(t);
}

TEST_F(Table, ModifiedMarksCountOnceUntilTheNextSave) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    t->SaveAll();
    EXPECT_EQ(t->GetDirtyCount(), 0u);
    EXPECT_EQ(t->GetStatus(id), 2u | 4u);
    t->SetModified(id);
    t->SetModified(t->MakeObjId(id));
    EXPECT_EQ(t->GetDirtyCount(), 1u);
    EXPECT_EQ(t->GetStatus(id), 7u);
    t->SetModified(99u); // missing: nothing
    EXPECT_EQ(t->GetDirtyCount(), 1u);
    t->SaveAll();
    EXPECT_EQ(t->GetDirtyCount(), 0u);
    Release(t);
}

TEST_F(Table, DeletingInACachedTableKeepsTheEntryUntilTheSave) {
    CVantuObjList* t = NewStorage();
    uint32_t kept = NewItem(t, 1)->GetLocalId();
    uint32_t gone = NewItem(t, 2)->GetLocalId();
    t->SaveAll();
    const VantuIndexEntry before = [&] {
        VantuIndexEntry e;
        t->GetIndexEntry(gone, e);
        return e;
    }();
    Capture();
    t->DeleteObject(gone);
    t->SetModified(kept);
    ASSERT_NE(t->FindEntry(gone), nullptr);
    EXPECT_EQ(t->FindEntry(gone)->status, CVantuObjList::kDeleted);
    EXPECT_FALSE(t->Exists(gone));
    EXPECT_EQ(t->GetStatus(gone), 0u);
    EXPECT_EQ(t->GetObject(gone), nullptr);
    EXPECT_TRUE(Logged("Object was deleted: " + std::to_string(gone)));
    // The full identifier is recorded absent: the identifier forms answer without asking the entry.
    lines.clear();
    _LS_OBJID full = t->MakeObjId(gone);
    EXPECT_TRUE(m().GetAbsentIdSets(t->GetSlot())->IsAbsent(full));
    EXPECT_EQ(t->GetObject(full), nullptr);
    EXPECT_EQ(t->GetObjType(full), OBJTYP_NOOBJ);
    EXPECT_FALSE(m().IsValidObj(full));
    EXPECT_FALSE(Logged("Object was deleted"));

    t->SaveAll();
    EXPECT_EQ(t->FindEntry(gone), nullptr) << "the save drops the entry";
    ASSERT_EQ(t->GetFile().GetFreeBlocks().size(), 1u);
    EXPECT_EQ(t->GetFile().GetFreeBlocks()[0].offset, before.offset);
    EXPECT_EQ(t->GetFile().GetFreeBlocks()[0].size, before.size);
    EXPECT_NE(t->FindEntry(kept)->object, nullptr) << "objects stay loaded";
    EXPECT_EQ(t->FindEntry(kept)->status & CVantuObjList::kModified, 0u);
    Release(t);
}

TEST_F(Table, ADeletionAloneIsSavedAndSurvivesReopening) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    t->SaveAll();
    t->DeleteObject(id);
    EXPECT_EQ(t->GetDirtyCount(), 1u);
    Release(t);
    CVantuObjList* again = OpenStorage("s.qzt");
    EXPECT_FALSE(again->Exists(id));
    Release(again);
}

TEST_F(Table, DeleteTakesTheChildrenAlongAndDetachKeepsTheObject) {
    CVantuObjList* t = NewStorage();
    Item* parent = NewItem(t, 1);
    Item* a = NewItem(t, 2, u"", parent->GetLocalId());
    Item* b = NewItem(t, 3, u"", parent->GetLocalId());
    Item* c = NewItem(t, 4, u"", a->GetLocalId());
    parent->children.Add(a->GetLocalId());
    parent->children.Add(b->GetLocalId());
    a->children.Add(c->GetLocalId());
    const uint32_t ids[] = {parent->GetLocalId(), a->GetLocalId(), b->GetLocalId(), c->GetLocalId()};

    // Detach b: it leaves its parent's list but stays in the table with its parent id.
    ASSERT_EQ(t->GetObject(ids[2]), b);
    EXPECT_EQ(b->Detach(), 0) << "the parent's lock count after its unlock";
    EXPECT_EQ(parent->children.GetNumberOfIds(), 1u);
    EXPECT_TRUE(t->Exists(ids[2]));
    EXPECT_EQ(b->GetParentId(), ids[0]);
    t->Unlock(ids[2]);

    ASSERT_EQ(t->GetObject(ids[0]), parent);
    parent->Delete();
    for (uint32_t id : {ids[0], ids[1], ids[3]}) EXPECT_FALSE(t->Exists(id)) << id;
    EXPECT_TRUE(t->Exists(ids[2]));
    EXPECT_EQ(t->GetUseCount(), 1) << "the deleted parent's lock went with it";
    Release(t);
}

TEST_F(Table, ADeletionLeavesTheParentItHoldsWhenTheParentIsAlsoItsChild) {
    // A damaged file makes the item's parent its child as well: the parent is in its child list and
    // names it as its parent. Deleting the item takes its other children along and leaves the
    // parent, which the deletion holds (and takes the item out of), to whoever owns it.
    for (const bool throughTable : {true, false}) {
        SCOPED_TRACE(throughTable ? "the table's DeleteAll" : "each child's Delete");
        g_deleteThroughTable = throughTable;
        CVantuObjList* t = NewStorage(throughTable ? "table.qzt" : "list.qzt");
        Item* parent = NewItem(t, 1);
        Item* item = NewItem(t, 2, u"", parent->GetLocalId());
        Item* child = NewItem(t, 3, u"", item->GetLocalId());
        parent->children.Add(item->GetLocalId());
        parent->SetParentId(item->GetLocalId());
        item->children.Add(child->GetLocalId());
        item->children.Add(parent->GetLocalId());
        const uint32_t ids[] = {parent->GetLocalId(), item->GetLocalId(), child->GetLocalId()};
        const int32_t uses = t->GetUseCount();

        ASSERT_EQ(t->GetObject(ids[1]), item);
        if (throughTable) {
            item->Delete();
            EXPECT_FALSE(t->Exists(ids[1]));
            EXPECT_FALSE(t->Exists(ids[2]));
            ASSERT_TRUE(t->Exists(ids[0])) << "the held parent is not freed";
            EXPECT_EQ(parent->children.GetNumberOfIds(), 0u) << "the item left its parent's list";
        } else {
            // A child's Delete refuses to delete the parent a running deletion holds, as it always
            // did: the deletion fails as a whole, and what it locked is given back.
            EXPECT_EQ(vtest::Catch([&] { item->Delete(); }).code, L_FERROR_INTERNAL);
            ASSERT_TRUE(t->Exists(ids[0]));
            ASSERT_TRUE(t->Exists(ids[1]));
            t->Unlock(ids[1]);
        }
        EXPECT_EQ(t->GetLockCount(ids[0]), 0);
        EXPECT_EQ(t->GetUseCount(), uses);
        Release(t);
    }
}

TEST_F(Table, SavedAndReopenedObjectsKeepEveryFieldParentAndList) {
    CVantuObjList* t = NewStorage();
    Item* parent = NewItem(t, 0xDEADBEEF, u"Überschrift ✓");
    Item* child = NewItem(t, 7, u"child", parent->GetLocalId());
    parent->children.Add(child->GetLocalId());
    parent->ObjectRefs().Add(t->MakeObjId(child->GetLocalId()));
    const uint32_t pid = parent->GetLocalId(), cid = child->GetLocalId();
    Release(t);

    CVantuObjList* again = OpenStorage("s.qzt");
    EXPECT_EQ(again->GetStatus(pid), 6u);
    auto* p = static_cast<Item*>(again->GetObject(pid));
    auto* c = static_cast<Item*>(again->GetObject(cid));
    ASSERT_TRUE(p && c);
    EXPECT_EQ(p->value, 0xDEADBEEFu);
    EXPECT_EQ(p->name, u"Überschrift ✓");
    EXPECT_EQ(p->GetParentId(), 0u);
    EXPECT_EQ(c->value, 7u);
    EXPECT_EQ(c->name, u"child");
    EXPECT_EQ(c->GetParentId(), pid);
    std::vector<uint32_t> children;
    p->children.ForEach([&](uint32_t id) { children.push_back(id); });
    EXPECT_EQ(children, std::vector<uint32_t>{cid});
    std::vector<_LS_OBJID> refs;
    p->ObjectRefs().ForEach([&](_LS_OBJID id) { refs.push_back(id); });
    EXPECT_EQ(refs, std::vector<_LS_OBJID>{again->MakeObjId(cid)});
    EXPECT_EQ(again->GetMaxId(), 3u);
    EXPECT_EQ(again->GetObjType(pid), OBJTYP_PZONE);
    again->Unlock(pid);
    again->Unlock(cid);
    Release(again);
}

TEST_F(Table, ACachedTableBuildsEachObjectOnFirstUseAndKeepsIt) {
    CVantuObjList* t = NewStorage();
    std::vector<uint32_t> ids;
    for (uint32_t v = 1; v <= 6; ++v) ids.push_back(NewItem(t, v * 10, u"item " + std::u16string(1, char16_t(u'0' + v)))->GetLocalId());
    Release(t);

    CVantuObjList* again = OpenStorage("s.qzt");
    ASSERT_TRUE(again->IsCached());
    for (uint32_t id : ids) {
        EXPECT_EQ(again->GetStatus(id), 6u) << "looks as if in memory";
        EXPECT_EQ(again->GetObjType(id), OBJTYP_PZONE);
        EXPECT_EQ(again->FindEntry(id)->object, nullptr) << "nothing is built at opening";
    }
    // Reading: only the asked object is built, and it stays after its last unlock.
    auto* first = static_cast<Item*>(again->GetObject(ids[0]));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->value, 10u);
    EXPECT_EQ(first->opens, 1);
    EXPECT_EQ(again->Unlock(ids[0]), 0);
    EXPECT_EQ(again->FindEntry(ids[0])->object, first);
    EXPECT_EQ(again->FindEntry(ids[1])->object, nullptr);
    // Lock, a modification mark and a deletion reach objects not built yet.
    EXPECT_EQ(again->Lock(ids[1]), 1);
    EXPECT_EQ(static_cast<Item*>(again->FindEntry(ids[1])->object)->value, 20u);
    again->Unlock(ids[1]);
    again->SetModified(ids[2]);
    ASSERT_NE(again->FindEntry(ids[2])->object, nullptr) << "a modified record is written from its object";
    static_cast<Item*>(again->FindEntry(ids[2])->object)->value = 31;
    again->DeleteObject(ids[3]);
    // A session save writes the one change; the objects never built keep their records.
    again->SaveAll();
    EXPECT_EQ(again->FindEntry(ids[4])->object, nullptr);
    EXPECT_EQ(static_cast<Item*>(again->GetObject(ids[4]))->name, u"item 5");
    again->Unlock(ids[4]);
    Release(again);

    // Closing rewrote the changed file whole, building what had not been built.
    CVantuObjList* third = OpenStorage("s.qzt");
    const std::vector<uint32_t> values{10, 20, 31, 0, 50, 60};
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        if (i == 3) {
            EXPECT_FALSE(third->Exists(ids[i]));
            continue;
        }
        auto* item = static_cast<Item*>(third->GetObject(ids[i]));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->value, values[i]);
        EXPECT_EQ(item->name, u"item " + std::u16string(1, char16_t(u'1' + i)));
        third->Unlock(ids[i]);
    }
    Release(third);
}

TEST_F(Table, AnOpeningThatComesBackToTheObjectBeingOpenedIsRefusedAndHoldsNothing) {
    // Items 2, 3 and 4, each holding the next while it is open, round to the first: an item holds
    // itself, two hold each other, three go round. Whichever is locked first, in whichever state,
    // the lookup that comes back to it fails and so does the lock: no lock is left on any of them
    // and nothing is left half built. Once the items hold nothing, each opens as before.
    struct Case {
        const char* name;
        int cycle;     // items in the round
        int32_t cache; // the table's way to keep objects
        bool built;    // the first item built (and unlocked) before it is locked
        bool held;     // the first item held already (its lock hook runs again through Relock)
        bool byLock;   // Lock instead of GetObject
    };
    const Case cases[] = {
        {"itself, not built yet", 1, 1, false, false, false},
        {"itself, built", 1, 1, true, false, false},
        {"itself, held already", 1, 1, true, true, false},
        {"itself, uncached", 1, 0, false, false, false},
        {"two, not built yet", 2, 1, false, false, false},
        {"two, built, by Lock", 2, 1, true, false, true},
        {"two, held already", 2, 1, true, true, false},
        {"two, uncached", 2, 0, false, false, false},
        {"three, not built yet, by Lock", 3, 1, false, false, true},
        {"three, uncached, held already", 3, 0, true, true, false},
    };
    {
        CVantuObjList* t = NewStorage();
        for (uint32_t v = 2; v <= 4; ++v) NewItem(t, v);
        Release(t);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_holds.clear();
        CVantuObjList* t = OpenStorage("s.qzt", 0x40, c.cache);
        const uint32_t first = 2;
        CVantuObject* held = nullptr;
        if (c.built) {
            held = t->GetObject(first);
            ASSERT_NE(held, nullptr);
            if (!c.held) t->Unlock(first);
        }
        for (int i = 0; i < c.cycle; ++i) g_holds[first + i] = first + (i + 1) % c.cycle;
        const int32_t uses = t->GetUseCount();
        const int32_t before = t->GetLockCount(first);
        const vtest::Caught caught = vtest::Catch([&] {
            if (c.held) {
                t->Relock(first, held);
            } else if (c.byLock) {
                t->Lock(first);
            } else {
                t->GetObject(first);
            }
        });
        EXPECT_EQ(caught.code, L_ERROR_OBJID);
        EXPECT_EQ(caught.message, "Bad localId");
        EXPECT_EQ(caught.id, t->MakeObjId(first) & ~_LS_OBJID{0xFFFFFFFF});
        EXPECT_EQ(t->GetLockCount(first), before);
        for (uint32_t id = first + 1; id <= 4; ++id) EXPECT_EQ(t->GetLockCount(id), 0) << id;
        EXPECT_EQ(t->GetUseCount(), uses);
        if (!c.built) {
            EXPECT_EQ(t->FindEntry(first)->object, nullptr) << "not left half built";
        }
        if (c.held) t->Unlock(first);

        g_holds.clear();
        for (uint32_t id = first; id <= 4; ++id) {
            ASSERT_NE(t->GetObject(id), nullptr) << id;
            EXPECT_EQ(t->GetLockCount(id), 1) << id;
            t->Unlock(id);
        }
        Release(t);
    }
}

TEST_F(Table, ADamagedRecordRefusesTheOpeningWithTheFailureOfItsBuild) {
    CVantuObjList* t = NewStorage();
    const uint32_t good = NewItem(t, 5, u"good")->GetLocalId();
    const uint32_t bad = NewItem(t, 6, u"bad")->GetLocalId();
    Release(t);
    // The second item's text claims more characters than its record holds.
    const std::vector<char> bytes = Bytes(dir.file("s.qzt"));
    const uint32_t index = U32At(bytes, 20);
    uint32_t offset = 0;
    for (uint32_t e = 0; e < U32At(bytes, index); ++e)
        if (U32At(bytes, index + 12 + 16 * e) == bad) offset = U32At(bytes, index + 12 + 16 * e + 8);
    ASSERT_NE(offset, 0u);
    // Block head (8), ids (8), the base part's two empty lists (8), the value (4): the text's length.
    PutU32At(dir.file("s.qzt"), offset + 16 + 8 + 4, 0x7FFFFFF0u);

    // The opening refuses the file with the failure of the record's build and keeps nothing.
    CVantuObjList* u = Slotted("s.qzt");
    auto [code, message] = Failure([&] { u->OpenStorageFile(0x40); });
    EXPECT_EQ(message, "Object Data Length") << code;
    EXPECT_EQ(u->GetEntryCount(), 0u);
    EXPECT_FALSE(u->GetFile().IsOpen());
    // The caller frees the table and its slot, as the manager does with a refused file.
    EXPECT_EQ(m().GetSlotTable(u->GetSlot()), u);
    m().ReleaseSlot(u->GetSlot());
    delete u;

    // Mended, the file opens and reads as it was written.
    {
        std::ofstream out(dir.file("s.qzt"), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    CVantuObjList* mended = OpenStorage("s.qzt");
    for (const auto& [id, name] : {std::pair{good, u"good"}, std::pair{bad, u"bad"}}) {
        auto* item = static_cast<Item*>(mended->GetObject(id));
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->name, name);
        mended->Unlock(id);
    }
    Release(mended);
}

TEST_F(Table, AnUncachedTableLoadsOneRecordOnDemandAndDropsItAtTheLastUnlock) {
    CVantuObjList* t = NewStorage();
    uint32_t a = NewItem(t, 11, u"a")->GetLocalId();
    uint32_t b = NewItem(t, 22, u"b")->GetLocalId();
    Release(t);

    CVantuObjList* u = OpenStorage("s.qzt", 0x40, 0);
    EXPECT_FALSE(u->IsCached());
    EXPECT_EQ(u->GetStatus(a), 2u) << "read from the stored index, not loaded";
    EXPECT_EQ(u->FindEntry(b)->object, nullptr);
    auto* item = static_cast<Item*>(u->GetObject(a));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 11u);
    EXPECT_EQ(item->opens, 1);
    EXPECT_EQ(u->GetStatus(a), 6u);
    EXPECT_EQ(u->FindEntry(b)->object, nullptr) << "only the asked record is read";
    item->value = 12;
    u->SetModified(a);
    EXPECT_EQ(u->Unlock(a), 0);
    EXPECT_EQ(u->FindEntry(a)->object, nullptr) << "dropped at its last unlock";
    EXPECT_EQ(u->GetStatus(a), 2u);
    item = static_cast<Item*>(u->GetObject(a));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->value, 12u) << "written back before it was dropped";
    u->Unlock(a);
    Release(u);

    CVantuObjList* again = OpenStorage("s.qzt");
    EXPECT_EQ(static_cast<Item*>(again->GetObject(a))->value, 12u);
    again->Unlock(a);
    Release(again);
}

TEST_F(Table, ARewriteMakesTheTableReadOnDemand) {
    CVantuObjList* t = NewStorage();
    uint32_t a = NewItem(t, 1, u"one")->GetLocalId();
    uint32_t gone = NewItem(t, 2)->GetLocalId();
    t->DeleteObject(gone);
    Capture();
    t->RewriteAll();
    EXPECT_TRUE(Logged("Destructor UnLock ObjId: (" + std::to_string(t->GetSlot()) + ",0,1) lock: 1"))
        << "the header was still locked";
    EXPECT_FALSE(t->IsCached());
    EXPECT_EQ(t->GetPath(), u"");
    EXPECT_EQ(t->FindEntry(gone), nullptr);
    EXPECT_EQ(t->FindEntry(a)->object, nullptr);
    EXPECT_TRUE(t->GetFile().GetFreeBlocks().empty());
    // The rewrite took the header's lock too; the caller takes it again to keep the table open.
    ASSERT_NE(t->GetObject(1u), nullptr);
    auto* item = static_cast<Item*>(t->GetObject(a));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name, u"one");
    t->Unlock(a);
    EXPECT_EQ(t->FindEntry(a)->object, nullptr);
    lines.clear();
    t->RewriteAll();
    EXPECT_TRUE(Logged("There isn't lock"));
    uint16_t slot = t->GetSlot();
    Release(t);
    EXPECT_EQ(m().GetSlotTable(slot), nullptr);
}

TEST_F(Table, ARecordOfAnotherTypeThanItsIndexEntryIsRefused) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    Release(t);
    // The index lists the item (second entry) as a page header.
    std::vector<char> bytes = Bytes(dir.file("s.qzt"));
    uint32_t index = U32At(bytes, 20);
    ASSERT_EQ(U32At(bytes, index + 12 + 16), id);
    PutU32At(dir.file("s.qzt"), index + 12 + 16 + 4, OBJTYP_PAGEHDR);
    CVantuObjList* u = OpenStorage("s.qzt", 0x40, 0);
    auto [code, message] = Failure([&] { u->GetObject(id); });
    EXPECT_EQ(code, L_ERROR_OBJID);
    EXPECT_EQ(message, "Wrong Object Type");
    EXPECT_EQ(u->GetStatus(id), 2u) << "the entry is as it was";
    EXPECT_EQ(u->GetUseCount(), 1);
    u->SetNoSave(true);
    Release(u);
}

TEST_F(Table, OpeningAFileOfAnotherKindWritesNothing) {
    CVantuObjList* t = NewStorage();
    NewItem(t, 1);
    Release(t);
    const std::vector<char> before = Bytes(dir.file("s.qzt"));
    for (bool cached : {true, false}) {
        CVantuObjList* p = Slotted("s.qzt", cached);
        EXPECT_EQ(p->OpenPageFile(0x40), 0u);
        EXPECT_EQ(p->GetPath(), u"");
        EXPECT_EQ(p->GetPageHeaderId(), 0u);
        EXPECT_EQ(p->GetEntryCount(), 0u);
        delete p;
        EXPECT_EQ(Bytes(dir.file("s.qzt")), before);
    }
}

TEST_F(Table, AReadOnlyTableRefusesEveryChange) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    Release(t);
    const std::vector<char> before = Bytes(dir.file("s.qzt"));
    CVantuObjList* r = OpenStorage("s.qzt", 0x41);
    EXPECT_TRUE(r->IsReadOnly());
    {
        Item extra(r, 0);
        struct Case {
            std::function<void()> call;
            const char* message;
        } cases[] = {
            {[&] { r->NewId(&extra); }, "Cant Create New Id, readonly stream"},
            {[&] { r->SetModified(id); }, "Cant Modify object"},
            {[&] { r->DeleteObject(id); }, "Can't Delete object"},
        };
        for (const Case& c : cases) {
            auto [code, message] = Failure(c.call);
            EXPECT_EQ(code, L_ERROR_READONLY);
            EXPECT_EQ(message, c.message);
        }
    }
    EXPECT_FALSE(r->CanModify(id));
    EXPECT_FALSE(r->CanModify(1u));
    Release(r);
    EXPECT_EQ(Bytes(dir.file("s.qzt")), before) << "closing a read-only table writes nothing";
}

TEST_F(Table, ClosingRewritesChangedFilesAndLeavesUnchangedOnesAlone) {
    CVantuObjList* t = NewStorage();
    NewItem(t, 1, u"x");
    NewItem(t, 2, u"y");
    Release(t);
    std::vector<char> bytes = Bytes(dir.file("s.qzt"));
    // Records back to back from the start of the objects, in ascending local id; no free block.
    uint32_t pos = 24;
    for (uint32_t id = 1; id <= 3; ++id) {
        ASSERT_EQ(U32At(bytes, pos + 8), id);
        pos += 8 + U32At(bytes, pos + 4);
    }
    EXPECT_EQ(U32At(bytes, 20), pos) << "the index follows the last record";
    EXPECT_EQ(U32At(bytes, pos + 4), 0u) << "free count";

    const auto stamp = std::filesystem::last_write_time(dir.file("s.qzt"));
    CVantuObjList* same = OpenStorage("s.qzt");
    Release(same);
    EXPECT_EQ(Bytes(dir.file("s.qzt")), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(dir.file("s.qzt")), stamp);

    // With the no-save flag nothing is written, whatever changed.
    CVantuObjList* dropped = OpenStorage("s.qzt");
    NewItem(dropped, 3);
    dropped->SetNoSave(true);
    Release(dropped);
    EXPECT_EQ(Bytes(dir.file("s.qzt")), bytes);

    // An uncached writable table writes at least its index and header.
    CVantuObjList* u = OpenStorage("s.qzt", 0x40, 0);
    korvi::test::ResetStreamCounters();
    Release(u);
    EXPECT_GT(korvi::test::GetStreamCounters().writes, 0);
}

TEST_F(Table, SavingTwiceWritesNothingTheSecondTime) {
    CVantuObjList* t = NewStorage();
    NewItem(t, 1);
    t->SaveAll();
    korvi::test::ResetStreamCounters();
    t->SaveAll();
    t->SaveIfDirty();
    EXPECT_EQ(korvi::test::GetStreamCounters().writes, 0);
    Release(t);
}

TEST_F(Table, AnObjectStillLockedAtClosingIsUnlockedAndFreed) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    t->SaveAll();
    t->GetObject(id);
    Capture();
    t->Close();
    EXPECT_TRUE(Logged("Destructor UnLock ObjId: (" + std::to_string(t->GetSlot()) + ",0," +
                       std::to_string(id) + ") lock: 1"));
    delete t;
}

TEST_F(Table, TheParkedObjectDoesNotSurviveTheClosing) {
    CVantuObjList* t = NewStorage();
    uint32_t id = NewItem(t, 1)->GetLocalId();
    t->SaveAll();
    t->PutToScratch(id);
    EXPECT_EQ(t->GetFromScratch(), t->MakeObjId(id));
    EXPECT_EQ(t->GetFromScratch(), 0u) << "taken once";
    t->PutToScratch(id);
    Release(t);
    CVantuObjList* again = OpenStorage("s.qzt");
    EXPECT_FALSE(again->Exists(id));
    Release(again);
}

TEST_F(Table, CloseReportsTheFirstFailureAndStillFreesTheSlot) {
    CVantuObjList* t = NewStorage();
    NewItem(t, 1);
    const uint16_t slot = t->GetSlot();
    korvi::test::FailWriteAt(1);
    auto [code, message] = Failure([&] { t->Close(); });
    EXPECT_LT(code, 0) << message;
    EXPECT_EQ(m().GetSlotTable(slot), nullptr);
    EXPECT_NO_THROW(t->Close()) << "a second call does nothing";
    delete t;
    // The destructor alone logs and goes on.
    CVantuObjList* d = NewStorage("d.qzt");
    NewItem(d, 1);
    const uint16_t dslot = d->GetSlot();
    korvi::test::FailWriteAt(1);
    delete d;
    EXPECT_EQ(m().GetSlotTable(dslot), nullptr);
}

TEST_F(Table, SetPageRecordsTheIdsWithoutLiveEntries) {
    CVantuObjList* t = NewStorage();
    for (uint32_t v = 0; v < 8; ++v) NewItem(t, v); // ids 2..9
    t->DeleteObject(4u);
    t->DeleteObject(5u);
    CLAbsentIdSets* sets = m().GetAbsentIdSets(t->GetSlot());
    sets->RemovePage(7);
    t->SetPage(7);
    const CLIdIntervalSet* page = sets->GetPageSet(7);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Intervals(), (std::map<uint32_t, uint32_t>{{4, 5}}));
    t->SetPage(0);
    t->SetNoSave(true);
    Release(t);
}

// A page table that knows one page and counts how it is used.
struct FakePages : IVantuPageTable {
    CVantuObjList* page = nullptr;
    uint16_t number = 0;
    int closed = 0, forgotten = 0, saved = 0;
    void SaveAll() override { ++saved; }
    void SaveAndUnloadAll() override {}
    void RewriteAll() override {}
    void UnloadAll() override {}
    void CloseUnused() override {}
    void CloseCachedPages(bool) override {}
    void CloseOpenPages(bool) override { delete std::exchange(page, nullptr); }
    CVantuObjList* GetPageList(uint16_t p) override { return p == number ? page : nullptr; }
    void ForgetPageList(uint16_t p) override {
        if (p != number)
            CLError::Create(L_ERROR_OBJID, "Id not found", _LS_OBJID{0}, "test", 0, g_pVantuManager);
        ++forgotten;
        page = nullptr;
    }
    bool ClosePage(uint16_t p) override { return p == number && ++closed; }
};

TEST_F(Table, IdentifiersOfOtherPagesGoToThePageTables) {
    CVantuObjList* s = NewStorage();
    auto pages = std::make_unique<FakePages>();
    FakePages* fake = pages.get();
    auto* page = new CVantuObjList(dir.wfile("p.qzt"), s, 1);
    page->SetSlot(s->GetSlot());
    page->SetPage(4);
    ASSERT_EQ(page->CreatePageFile(0x40), 1u);
    uint32_t item = NewItem(page, 5)->GetLocalId();
    fake->page = page;
    fake->number = 4;
    s->SetPageTable(std::move(pages));

    const _LS_OBJID onPage = VantuMakeId(s->GetSlot() + 100, 4, item); // the slot is not compared
    EXPECT_TRUE(s->Exists(onPage));
    EXPECT_EQ(s->GetObjType(onPage), OBJTYP_PZONE);
    EXPECT_EQ(s->NormalizeObjId(onPage), VantuMakeId(s->GetSlot(), 4, item));
    EXPECT_EQ(s->GetObject(onPage), page->FindEntry(item)->object);
    EXPECT_EQ(page->GetLockCount(item), 1);
    s->Unlock(onPage);
    // A page's own page-0 identifiers are the storage's objects.
    EXPECT_EQ(page->GetObjType(VantuMakeId(s->GetSlot(), 0, 1)), OBJTYP_STORAGEHDR);
    EXPECT_EQ(page->NormalizeObjId(VantuMakeId(9, 0, 1)), s->MakeObjId(1));
    // A page the page table does not know.
    const _LS_OBJID nowhere = VantuMakeId(s->GetSlot(), 6, 1);
    EXPECT_FALSE(s->Exists(nowhere));
    EXPECT_EQ(s->GetStatus(nowhere), 0u);
    for (auto call : std::vector<std::function<void()>>{
             [&] { s->GetObject(nowhere); }, [&] { s->Lock(nowhere); }, [&] { s->DeleteById(nowhere); },
             [&] { s->NormalizeObjId(nowhere); }}) {
        auto [code, message] = Failure(call);
        EXPECT_EQ(code, L_ERROR_OBJID);
        EXPECT_EQ(message, "Can't find the page");
    }
    // The page's last use goes back to the page table; saving the storage asks the page table.
    page->Lock(1u);
    page->Unlock(1u);
    EXPECT_EQ(fake->closed, 0) << "the page header is still locked";
    page->Unlock(1u);
    EXPECT_EQ(fake->closed, 1);
    s->SaveIfDirty();
    EXPECT_EQ(fake->saved, 1);
    // The storage closes its open pages; each page's table tells the page table it is gone.
    Release(s);
}

TEST_F(Table, TheVirtualPageAndOutputDocumentOpenOnDemand) {
    // Files of their own, named relative to the storage (virtual page) and as stored (output doc).
    std::filesystem::create_directory(dir.file("sub"));
    for (auto [name, make] : {std::pair{"sub/v.qzt", 1}, std::pair{"o.qzt", 2}}) {
        auto* child = new CVantuObjList(dir.wfile(name).c_str(), 1);
        make == 1 ? child->CreatePageFile(0x40) : child->CreateOutputDocFile(0x40);
        NewItem(child, 9);
        child->Close();
        delete child;
    }
    CVantuObjList* s = NewStorage("s.qzt");
    s->SetVirtualPageRecord(VantuMakeId(0, L_PAGE_VIRTUAL, 1), u"sub/v.qzt");
    s->SetOutputDocRecord(VantuMakeId(0, L_PAGE_OUTPUTDOC, 1), dir.wfile("o.qzt").c_str());

    CVantuObjList* v = s->GetPageList(L_PAGE_VIRTUAL);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(s->GetPageList(L_PAGE_VIRTUAL), v);
    EXPECT_EQ(v->GetPage(), L_PAGE_VIRTUAL);
    EXPECT_EQ(v->GetSlot(), s->GetSlot());
    EXPECT_EQ(v->GetPageHeaderId(), 1u);
    CVantuObjList* o = s->GetPageList(L_PAGE_OUTPUTDOC);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->GetOutputDocId(), 1u);

    // Questions through the storage: such a table stays open even without uses.
    Capture();
    const _LS_OBJID inV = VantuMakeId(s->GetSlot(), L_PAGE_VIRTUAL, 2);
    EXPECT_TRUE(s->Exists(inV));
    EXPECT_EQ(s->GetPageList(L_PAGE_VIRTUAL), v);
    EXPECT_TRUE(Logged("Object Not found: 65534"));
    EXPECT_EQ(v->GetParentHeaderObjId(), s->MakeObjId(1));

    // The output document closes without saving, the virtual page with.
    NewItem(o, 10);
    NewItem(v, 11);
    s->CloseOutputDocList();
    EXPECT_EQ(s->GetOutputDocRecord().table, nullptr);
    EXPECT_EQ(s->GetOutputDocRecord().streamName, u"");
    s->CloseVirtualPageList();
    CVantuObjList check(dir.wfile("sub/v.qzt").c_str(), 1);
    EXPECT_EQ(check.OpenPageFile(0x41), 1u);
    EXPECT_TRUE(check.Exists(3u));
    CVantuObjList checkO(dir.wfile("o.qzt").c_str(), 1);
    EXPECT_EQ(checkO.OpenOutputDocFile(0x41), 1u);
    EXPECT_FALSE(checkO.Exists(3u));
    Release(s);
}

TEST_F(Table, TheFileLayersCallbacksCheckWhatTheyAreGiven) {
    CVantuObjList t;
    t.InsertIndexRecord(3, OBJTYP_PZONE, 24, 40);
    const uint32_t deleted = t.NewId(new Item(&t, 0));
    t.DeleteObject(deleted);
    t.InsertIndexRecord(5, OBJTYP_PZONE, 72, 40);
    struct Case {
        std::function<void()> call;
        RECERR code;
        const char* message;
    } cases[] = {
        {[&] { t.InsertIndexRecord(3, OBJTYP_PZONE, 24, 40); }, L_ERROR_OBJID, "Duplicated Object Id"},
        {[&] { t.InsertIndexRecord(0, OBJTYP_PZONE, 24, 40); }, L_FERROR_FILEFORMAT, ""},
        {[&] { t.InsertIndexRecord(0xFFFFFFFF, OBJTYP_PZONE, 24, 40); }, L_FERROR_FILEFORMAT, ""},
        {[&] { t.SetRecordPlace(4, 24, 40); }, L_FERROR_INTERNAL, "List container failure"},
        {[&] { t.SetRecordPlace(deleted, 24, 40); }, L_FERROR_INTERNAL, "It is deleted"},
        {[&] { t.GetHeaderObjId(); }, L_FERROR_INTERNAL, ""},
    };
    for (const Case& c : cases) {
        auto [code, message] = Failure(c.call);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
    }
    EXPECT_EQ(t.GetStatus(4u), 0u);
    EXPECT_EQ(t.GetStatus(3u), 2u);
    std::vector<VantuIndexEntry> entries;
    t.GetIndexEntries(entries);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].localId, 5u);
    EXPECT_EQ(t.GetHeaderLocalId(), 0u);
}

// Ids come dense (1, 2, 3, ...) from the table itself, sparse and in any order from a damaged or
// odd file; every id is found the same way whichever of them it is, and the walk stays ascending.
TEST_F(Table, DenseAndSparseIdsAreFoundAlikeAndWalkedInOrder) {
    CVantuObjList t;
    std::vector<uint32_t> ids;
    for (uint32_t id = 300; id >= 1; --id) ids.push_back(id); // dense, from the top down
    for (uint32_t id : {1000000u, 0xFFFFFFEFu, 301u, 5000u, 302u}) ids.push_back(id);
    std::set<uint32_t> entered;
    for (size_t i = 0; i < ids.size(); ++i) {
        t.InsertIndexRecord(ids[i], OBJTYP_PZONE, 24 + 8 * static_cast<uint32_t>(i), 40);
        entered.insert(ids[i]);
        // A duplicate is refused wherever the id is kept.
        auto [code, message] = Failure([&] { t.InsertIndexRecord(ids[i], OBJTYP_PZONE, 24, 40); });
        EXPECT_EQ(code, L_ERROR_OBJID) << ids[i];
    }
    for (uint32_t id = 0; id < 6000; ++id)
        EXPECT_EQ(t.FindEntry(id) != nullptr, entered.count(id) == 1) << id;
    for (uint32_t id : {1000000u, 0xFFFFFFEFu, 999999u, 0xFFFFFFEEu}) {
        const CVantuObjList::Entry* e = t.FindEntry(id);
        ASSERT_EQ(e != nullptr, entered.count(id) == 1) << id;
        if (e) { EXPECT_EQ(e->localId, id); }
    }
    std::vector<VantuIndexEntry> entries;
    t.GetIndexEntries(entries);
    ASSERT_EQ(entries.size(), entered.size());
    EXPECT_TRUE(std::is_sorted(
        entries.begin(), entries.end(),
        [](const VantuIndexEntry& a, const VantuIndexEntry& b) { return a.localId < b.localId; }));
    // Emptied, nothing is found any more, and the ids can come again.
    t.ClearIndex();
    for (uint32_t id : {1u, 150u, 300u, 5000u, 1000000u}) EXPECT_EQ(t.FindEntry(id), nullptr) << id;
    t.InsertIndexRecord(150, OBJTYP_PZONE, 24, 40);
    ASSERT_NE(t.FindEntry(150), nullptr);
    EXPECT_EQ(t.FindEntry(150)->localId, 150u);
    EXPECT_EQ(t.FindEntry(149), nullptr);
}

TEST_F(Table, AFileWithAClassTheLibraryLacksIsRefusedCleanly) {
    CVantuObjList* t = NewStorage();
    NewItem(t, 1);
    Release(t);
    vantu::ObjectFactory::Get().Register(OBJTYP_PZONE, {});
    CVantuObjList* u = Slotted("s.qzt");
    auto [code, message] = Failure([&] { u->OpenStorageFile(0x40); });
    EXPECT_EQ(code, L_ERROR_OBJTYPE);
    EXPECT_EQ(u->GetEntryCount(), 0u);
    EXPECT_EQ(u->GetPath(), u"");
    delete u;
    // No header class: no file is made at all.
    vantu::ObjectFactory::Get().Register(OBJTYP_STORAGEHDR, {});
    CVantuObjList* n = Slotted("new.qzt");
    auto [code2, message2] = Failure([&] { n->CreateStorageFile(0x40); });
    EXPECT_EQ(code2, L_ERROR_OBJTYPE);
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.qzt")));
    delete n;
}

TEST_F(Table, TheManagersLookupsAskTheTableOfTheSlot) {
    CVantuObjList* t = NewStorage();
    const uint16_t slot = t->GetSlot();
    const _LS_OBJID item = t->MakeObjId(NewItem(t, 1)->GetLocalId());
    EXPECT_EQ(m().GetObjType(item), OBJTYP_PZONE);
    EXPECT_TRUE(m().IsValidObj(item));
    EXPECT_EQ(m().GetObjStatus(item), 7u);
    ASSERT_NE(m().GetObject(item), nullptr);
    EXPECT_EQ(m().GetLockCount(item), 1);
    t->Unlock(item);
    // Ids of a slot without a file, and the null id.
    const _LS_OBJID elsewhere = VantuMakeId(slot + 1, 0, 2);
    EXPECT_EQ(m().GetObjType(VantuMakeId(slot + 1, 0, L_LOCALID_TAB)), OBJTYP_CONST_TAB);
    EXPECT_EQ(m().GetObjType(VantuMakeId(300, 0, L_LOCALID_NEWLINE)), OBJTYP_CONST_NEWLINE);
    EXPECT_EQ(m().GetObjType(elsewhere), OBJTYP_NOOBJ);
    EXPECT_FALSE(m().IsValidObj(elsewhere));
    EXPECT_FALSE(m().IsValidObj(0));
    EXPECT_EQ(m().GetObjStatus(0), 0u);
    EXPECT_EQ(m().GetLockCount(elsewhere), 0);
    auto [code, message] = Failure([&] { m().GetObject(elsewhere); });
    EXPECT_EQ(code, L_ERROR_OBJID);
    EXPECT_EQ(message, "Bad documentId");
    // A registered page with nothing recorded says nothing: the table still answers.
    ASSERT_TRUE(m().GetAbsentIdSets(slot)->HasPage(0));
    EXPECT_FALSE(m().IsValidObj(VantuMakeId(slot, 0, 50)));
    Release(t);
}

TEST_F(Table, CloseUnusedClosesATableWithoutLockedObjects) {
    CVantuObjList* t = NewStorage();
    const uint16_t slot = t->GetSlot();
    t->CloseUnused();
    EXPECT_EQ(m().GetSlotTable(slot), t) << "the header is locked";
    t->Unlock(1u);
    ASSERT_EQ(m().GetSlotTable(slot), nullptr) << "the last lock closed it";
    // Opened, but nothing of it locked: the table is closed at once.
    CVantuObjList* idle = Slotted("s.qzt");
    ASSERT_EQ(idle->OpenStorageFile(0x40), 1u);
    const uint16_t idleSlot = idle->GetSlot();
    ASSERT_EQ(m().GetSlotTable(idleSlot), idle);
    idle->CloseUnused();
    EXPECT_EQ(m().GetSlotTable(idleSlot), nullptr);
}

} // namespace
