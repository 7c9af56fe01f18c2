// Object pointers: finding, locking and type-checking an object for one call, and giving the lock
// back exactly once on every way out.
#include <gtest/gtest.h>

#include <string>

#include "VantuObjectPtr.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/LogCapture.h"
#include "core/ObjectFactory.h"
#include "core/Protocol.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "support/Failures.h"
#include "support/StandIns.h"
#include "support/TestSupport.h"

namespace {

// Counts Touch calls in the object itself, so a test can tell that a call reached the stored
// object and how often. The type number is a template argument, so the three aliases below are
// distinct C++ types that the typed pointer can tell apart.
template <uint32_t Type> class Stored : public vtest::BareObject<Type> {
public:
    using vtest::BareObject<Type>::BareObject;
    void Touch() { ++touched; }
    int touched = 0;
};
using Header = Stored<OBJTYP_STORAGEHDR>;
using Zone = Stored<OBJTYP_PZONE>;
using Para = Stored<OBJTYP_LPARA>;

// What the last error record holds.
std::string LastMessage() {
    // Stays null if the call sets no message, and the return then gives an empty string instead of
    // building a std::string from null.
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    return message ? message : "";
}

using vtest::Failure;

class Ptr : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        auto& f = vantu::ObjectFactory::Get();
        // Register hands back the class it replaces, which TearDown needs to put the factory back
        // for later tests. The header's class goes in before CreateStorageFile runs; zones and
        // paragraphs need no maker because the tests create them with new.
        saved[0] = f.Register(OBJTYP_STORAGEHDR, {vantu::LoadObject<Header>, vantu::MakeNewObject<Header>});
        saved[1] = f.Register(OBJTYP_PZONE, {vantu::LoadObject<Zone>, nullptr});
        saved[2] = f.Register(OBJTYP_LPARA, {vantu::LoadObject<Para>, nullptr});
        table = new CVantuObjList(dir.wfile("s.qzt").c_str(), 1);
        table->SetSlot(g_pVantuManager->AllocSlot(table));
        ASSERT_EQ(table->CreateStorageFile(0x40), 1u);
        zone = Add(new Zone(table));
        para = Add(new Para(table));
    }
    void TearDown() override {
        // The capture goes first: the tests' lambdas hold references to vectors local to the test
        // body, which are gone by now, so a line logged while quitting would write into a dead
        // vector.
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
        auto& f = vantu::ObjectFactory::Get();
        f.Register(OBJTYP_STORAGEHDR, saved[0]);
        f.Register(OBJTYP_PZONE, saved[1]);
        f.Register(OBJTYP_LPARA, saved[2]);
    }
    // Stores the object in the table and returns its full identifier, the form the pointers and
    // the manager take; NewId alone gives the part local to the table.
    _LS_OBJID Add(CVantuObject* o) { return table->MakeObjId(table->NewId(o)); }
    // Asks the manager by identifier rather than a pointer, so the count can still be read after
    // the pointer or the object is gone.
    int32_t Locks(_LS_OBJID id) { return g_pVantuManager->GetLockCount(id); }

    vtest::TempDir dir;
    // Index 0 is the header's class, 1 the zone's, 2 the paragraph's; SetUp and TearDown must
    // agree on this order.
    vantu::ObjectClass saved[3];
    CVantuObjList* table = nullptr;
    _LS_OBJID zone = 0, para = 0;
};

TEST_F(Ptr, HoldingAnObjectAddsOneLockForTheLengthOfThePointer) {
    {
        CVantuTypedPtr<Zone> p(zone);
        EXPECT_EQ(Locks(zone), 1);
        EXPECT_EQ(p.GetLockCount(), 1);
        p->Touch();
        (*p).Touch();
        EXPECT_EQ(p->touched, 2);
        CVantuObjectPtr any(para, OBJTYP_NOOBJ);
        EXPECT_EQ(any->GetType(), static_cast<uint32_t>(OBJTYP_LPARA)) << "type 0 accepts any object";
        EXPECT_EQ(Locks(para), 1);
    }
    EXPECT_EQ(Locks(zone), 0);
    EXPECT_EQ(Locks(para), 0);
}

TEST_F(Ptr, IdentifiersThatNameNoObjectAreRefusedAndLeaveNothingLocked) {
    const uint16_t slot = table->GetSlot();
    struct Case {
        _LS_OBJID id;
        RECERR code;
        const char* message;
    } cases[] = {
        {0, L_ERROR_OBJID, "L_NULL_ID"},
        {VantuMakeId(slot, 0, 77), L_ERROR_OBJID, "Not found"},
        {VantuMakeId(slot, 0, L_LOCALID_TAB), L_ERROR_OBJID, "Not found"},
        {VantuMakeId(slot, 0, L_LOCALID_NEWLINE), L_ERROR_OBJID, "Not found"},
        {VantuMakeId(slot + 1, 0, 2), L_ERROR_OBJID, "Bad documentId"},
        {VantuMakeId(slot, 3, 2), L_ERROR_OBJID, "Can't find the page"},
        {para, L_ERROR_OBJTYPE, "Bad Object Type"},
    };
    // The constructor reports by throwing, and Failure turns that into a code and a message. The
    // error record is deleted after each round, so a case cannot pass on the record left by the
    // one before.
    for (const Case& c : cases) {
        auto [code, message] = Failure([&] { CVantuTypedPtr<Zone> p(c.id); });
        EXPECT_EQ(code, c.code) << c.message;
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(LastMessage(), c.message) << "recorded as the last error";
        L_DeleteLastError();
    }
    EXPECT_EQ(Locks(para), 0) << "the wrong-type lock went back exactly once";
    EXPECT_EQ(Locks(zone), 0);
    // The same refusal with the type given at run time instead of through the template argument.
    auto [code, message] = Failure([&] { CVantuObjectPtr p(para, OBJTYP_PZONE); });
    EXPECT_EQ(code, L_ERROR_OBJTYPE);
    EXPECT_EQ(Locks(para), 0);
}

TEST_F(Ptr, AssigningMovesTheLockFromOneObjectToTheNext) {
    CVantuObjectPtr p(OBJTYP_NOOBJ);
    p = zone;
    EXPECT_EQ(Locks(zone), 1);
    p = para;
    EXPECT_EQ(Locks(zone), 0);
    EXPECT_EQ(Locks(para), 1);
    // A wrong type after assignment: the pointer keeps the new object and its one lock.
    CVantuObjectPtr typed(OBJTYP_PZONE);
    auto [code, message] = Failure([&] { typed = para; });
    EXPECT_EQ(code, L_ERROR_OBJTYPE);
    // Two locks: one from p, one from typed, which kept para although its assignment threw.
    EXPECT_EQ(Locks(para), 2);
    {
        // A third holder takes the count from 2 to 3, and its destructor must bring it back to
        // exactly 2, even though its assignment failed.
        CVantuObjectPtr scoped(OBJTYP_PZONE);
        Failure([&] { scoped = para; });
        EXPECT_EQ(Locks(para), 3);
    }
    EXPECT_EQ(Locks(para), 2);
}

TEST_F(Ptr, AnObjectDeletedDuringTheCallIsNotReleasedAgain) {
    // Clears older errors, so the check after the block sees only what deletion and the pointer's
    // destructor record.
    L_DeleteLastError();
    {
        CVantuTypedPtr<Zone> p(zone);
        table->DeleteById(zone);
        // The pointer still carries a nonzero identifier, so asking for the count gives 0 here; a
        // pointer with a null identifier throws instead.
        EXPECT_EQ(p.GetLockCount(), 0);
        EXPECT_EQ(Locks(zone), 0);
    }
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_OK) << "no error on release";
    EXPECT_EQ(table->GetUseCount(), 1) << "only the header's lock";
}

TEST_F(Ptr, ReleaseGoesThroughTheIdentifierNotTheStoredObject) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.emplace_back(line); });
    {
        CVantuTypedPtr<Zone> p(zone);
        // Every object is dropped while the pointer holds one: its stored object is freed.
        table->UnloadAll();
    }
    bool logged = false;
    for (const std::string& l : lines)
        logged |= l.find("The locked object there isn't in memory: ") != std::string::npos;
    EXPECT_TRUE(logged) << "nothing to give back, and the freed object is not touched";

    // A rewrite during the call drops the object, and the id is loaded again as a new object.
    CVantuObjList* other = new CVantuObjList(dir.wfile("o.qzt").c_str(), 1);
    // Kept in a local because the last check must ask the manager by slot: by then the table has
    // closed and other may not be used.
    const uint16_t slot = g_pVantuManager->AllocSlot(other);
    other->SetSlot(slot);
    ASSERT_EQ(other->CreateStorageFile(0x40), 1u);
    const _LS_OBJID z = other->MakeObjId(other->NewId(new Zone(other)));
    {
        CVantuTypedPtr<Zone> p(z);
        other->RewriteAll();
        // Loads the zone again before the pointer is destroyed, so the release finds an entry
        // under the same identifier although the object first locked is gone.
        ASSERT_NE(other->GetObject(z), nullptr);
    }
    // The lock went back to the id's entry; with it the file's last use, so the table closed.
    EXPECT_EQ(g_pVantuManager->GetSlotTable(slot), nullptr);
    table->SetNoSave(true);
    delete table;
}

TEST_F(Ptr, AnEmptyPointerLogsItsNullIdAndChangesNothing) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.emplace_back(line); });
    {
        CVantuObjectPtr empty(OBJTYP_PZONE);
        // Called by name to look at the returned pointer itself; the usual arrow syntax would go
        // on to dereference null.
        EXPECT_EQ(empty.operator->(), nullptr);
        auto [code, message] = Failure([&] { empty.GetLockCount(); });
        EXPECT_EQ(code, L_ERROR_OBJID);
        EXPECT_EQ(message, "L_NULL_ID");
    }
    // Searched only after the block has ended, so lines logged by the pointer's destructor count
    // too.
    bool logged = false;
    for (const std::string& l : lines) logged |= l.find("ObjectId is L_NULL_ID") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(Locks(zone), 0);
}

// The exported-call protocol on top of the pointer: the object function returns the pointer's code.
RECERR TouchZone(_LS_OBJID id) {
#define VANTU_UNIT "PtrTest"
    return V_OBJ(Zone, id, o.Touch());
#undef VANTU_UNIT
}

TEST_F(Ptr, TheProtocolHoldsTheObjectThroughTheTypedPointer) {
    EXPECT_EQ(TouchZone(zone), L_OK);
    // The cast holds because SetUp stored a Zone under this identifier. A count of 1 shows that
    // the expression ran once, on the object in the table and not on a copy.
    EXPECT_EQ(static_cast<Zone*>(table->Resident(VantuIdLocal(zone)))->touched, 1);
    EXPECT_EQ(Locks(zone), 0);
    // The pointer's exception does not leave the function: the caller gets its code as the return
    // value and finds its message in the error record.
    EXPECT_EQ(TouchZone(para), L_ERROR_OBJTYPE);
    EXPECT_EQ(LastMessage(), "Bad Object Type");
    EXPECT_EQ(Locks(para), 0);
    EXPECT_EQ(TouchZone(0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "L_NULL_ID");
}

} // namespace
