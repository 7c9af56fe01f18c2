// Every variant of the exported-call protocol, driven through a test-only object class.
#define VANTU_UNIT "ProtoAPI"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "VantuStorage.h"
#include "codec/ErrorUtil.h"
#include "core/LogCapture.h"
#include "core/Protocol.h"

namespace {

// A stand-in object with a lock count, held the way a typed pointer holds a stored object.
struct Thing {
    // The tests read these fields straight from the map after a call, so they see its effects
    // without going through ThingPtr.
    int value = 0;
    int lockCount = 0;
    // Counts how often the body handed to the Close wrapper ran.
    int closes = 0;
    // ThingPtr accepts only type 1; SetUp gives kOther type 2 to provoke the type error.
    int type = 1;
};
// A std::map keeps its elements at fixed addresses when others are inserted, so the raw pointer
// held by ThingPtr stays good until its own entry is erased.
std::map<_LS_OBJID, Thing> g_things;

class ThingPtr {
public:
    // Raises for a zero, unknown or wrongly typed identifier before the count goes up. A
    // constructor that throws gets no destructor call, so a failed lookup leaves lockCount
    // balanced.
    explicit ThingPtr(_LS_OBJID id) : m_id(id) {
        if (id == 0) V_RAISE(L_ERROR_OBJID, "L_NULL_ID", id);
        auto it = g_things.find(id);
        if (it == g_things.end()) V_RAISE(L_ERROR_OBJID, "Not found", id);
        if (it->second.type != 1) V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", id);
        m_thing = &it->second;
        ++m_thing->lockCount;
    }
    ~ThingPtr() { --m_thing->lockCount; }
    Thing& operator*() { return *m_thing; }
    // The count includes this pointer's own lock: 1 means that nobody else holds the object, 2
    // that one other holder exists.
    int GetLockCount() const { return m_thing->lockCount; }

private:
    [[maybe_unused]] _LS_OBJID m_id;
    Thing* m_thing = nullptr;
};

// The exported functions a family would write, one line each.
RECERR T_SetValue(_LS_OBJID id, int v) {
    return vantu::proto::Object<ThingPtr>(__func__, VANTU_UNIT, __LINE__, id, [&](Thing& o) { o.value = v; });
}
// The value of how picks the kind of exception: 1 a library error, 2 a standard exception, 3 a
// plain int, which no handler for std::exception would catch.
RECERR T_Fail(_LS_OBJID id, int how) {
    return vantu::proto::Object<ThingPtr>(__func__, VANTU_UNIT, __LINE__, id, [&](Thing&) {
        if (how == 1) V_RAISE(L_ERROR_RANGE, "out of range", id);
        if (how == 2) throw std::runtime_error("not ours");
        if (how == 3) throw 42;
    });
}
_LS_OBJID T_Add(_LS_OBJID id, bool fail) {
    // The body's identifier is returned as it is; 99 has no entry in g_things and needs none.
    return vantu::proto::Identifier<ThingPtr>(__func__, VANTU_UNIT, __LINE__, id, [&](Thing&) -> _LS_OBJID {
        if (fail) V_RAISE(L_ERROR_READONLY, "Can't Modify object", id);
        return VantuMakeId(1, 0, 99);
    });
}
RECERR T_Close(_LS_OBJID id) {
    return vantu::proto::Close<ThingPtr>(__func__, VANTU_UNIT, __LINE__, id, [&](Thing& o) { ++o.closes; });
}
RECERR T_Storage(bool fail) {
    // The comma gives the raising arm a value of its own, so both arms of the conditional have a
    // usable type. The outer parentheses keep the whole choice one expression.
    return V_STORAGE(fail ? (V_RAISE(L_ERROR_FILE_OPEN, "path", 0), L_OK) : L_OK);
}
_LS_OBJID T_StorageId(bool fail) {
    return V_STORAGE_ID(fail ? (V_RAISE(L_ERROR_FILE_OPEN, "path", 0), _LS_OBJID{0}) : VantuMakeId(3, 0, 1));
}
uint32_t T_Quiet(int how) {
    // The success value 7 differs from the fallback 0, so a result shows which path was taken.
    return V_QUIET(uint32_t, 0, how == 1 ? (V_RAISE(L_ERROR_OBJID, "x", 0), 0u) : how == 2 ? throw 1 : 7u);
}
RECERR T_Unlocked(bool* held) {
    // The name m is not declared here; it comes from the macro's expansion. The body records
    // whether the section is held at the moment it runs, which the caller could not observe
    // afterwards.
    return V_UNLOCKED((*held = m.IsHeldByThisThread(), L_OK));
}
RECERR T_LogEntry(bool* held) { return V_LOGENTRY((*held = m.IsHeldByThisThread(), L_OK)); }

const _LS_OBJID kThing = VantuMakeId(1, 0, 5);
const _LS_OBJID kOther = VantuMakeId(1, 0, 6);

class Protocol : public ::testing::Test {
protected:
    void SetUp() override {
        g_things.clear();
        g_things[kThing] = Thing{};
        // Positional order is value, lockCount, closes, type.
        g_things[kOther] = Thing{0, 0, 0, 2};
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    }
    void TearDown() override {
        // Capture goes first: the tests' callbacks refer to vectors local to the test body, which
        // are already gone when the shutdown below might log.
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
    }
    // Null outputs are passed for the details not wanted, and a null string from the library
    // becomes an empty one, so callers can compare directly.
    static RECERR Last(std::string* message = nullptr, std::string* file = nullptr) {
        const char* m = nullptr;
        const char* f = nullptr;
        RECERR code = L_GetLastError(&m, nullptr, &f, nullptr, nullptr);
        if (message) *message = m ? m : "";
        if (file) *file = f ? f : "";
        return code;
    }
};

TEST_F(Protocol, NotInitialisedResultsTouchNothing) {
    // Undoes the single initialisation from SetUp, so every call below meets a library that is not
    // running.
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(T_SetValue(kThing, 3), L_ERROR_MUSTINIT);
    EXPECT_EQ(g_things[kThing].value, 0);
    EXPECT_EQ(T_Add(kThing, false), 0u);
    EXPECT_EQ(T_Close(kThing), L_ERROR_MUSTINIT);
    EXPECT_EQ(T_Storage(false), L_ERROR_MUSTINIT);
    EXPECT_EQ(T_StorageId(false), 0u);
    EXPECT_EQ(T_Quiet(0), 0u);
    bool held = false;
    EXPECT_EQ(T_Unlocked(&held), L_ERROR_MUSTINIT);
    EXPECT_EQ(T_LogEntry(&held), L_ERROR_MUSTINIT);
    EXPECT_EQ(g_things[kThing].lockCount, 0);
}

TEST_F(Protocol, ObjectFunctionCallsOnceAndReleasesItsLock) {
    EXPECT_EQ(T_SetValue(kThing, 3), L_OK);
    EXPECT_EQ(g_things[kThing].value, 3);
    EXPECT_EQ(g_things[kThing].lockCount, 0);
    EXPECT_FALSE(g_pVantuManager->IsHeldByThisThread()) << "the critical section is left";
}

TEST_F(Protocol, PointerFailuresBecomeCodesAndLastErrors) {
    struct Case {
        _LS_OBJID id;
        RECERR code;
        const char* message;
    } cases[] = {
        {0, L_ERROR_OBJID, "L_NULL_ID"},
        {VantuMakeId(1, 0, 77), L_ERROR_OBJID, "Not found"},
        {kOther, L_ERROR_OBJTYPE, "Bad Object Type"},
    };
    for (const Case& c : cases) {
        // Two of the cases expect the same code, so without clearing, the second could pass on the
        // error left by the first.
        L_DeleteLastError();
        EXPECT_EQ(T_SetValue(c.id, 1), c.code);
        std::string message;
        EXPECT_EQ(Last(&message), c.code);
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(Protocol, FailuresOfTheMethod) {
    std::vector<std::string> lines;
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    EXPECT_EQ(T_Fail(kThing, 1), L_ERROR_RANGE);
    std::string message, file;
    EXPECT_EQ(Last(&message, &file), L_ERROR_RANGE);
    EXPECT_EQ(message, "out of range");
    // The recorded source file is the VANTU_UNIT text passed by the wrapper functions, not the
    // path of this source.
    EXPECT_EQ(file, "ProtoAPI");
    // Logged at creation and once more by the wrapper.
    ASSERT_EQ(lines.size(), 4u);
    // Each entry takes two lines, so two entries make four and index 3 is the second line of the
    // wrapper's entry. It prints the identifier built by VantuMakeId(1, 0, 5).
    EXPECT_EQ(lines[3], " (1:0:5) - out of range");
    EXPECT_EQ(g_things[kThing].lockCount, 0) << "the lock is released while the error passes";

    // The range error recorded above would otherwise still be the last error, and the L_OK check
    // below would fail.
    L_DeleteLastError();
    lines.clear();
    EXPECT_EQ(T_Fail(kThing, 2), L_FERROR_INTERNAL);
    EXPECT_EQ(T_Fail(kThing, 3), L_FERROR_INTERNAL);
    EXPECT_EQ(Last(), L_OK) << "foreign exceptions are not recorded";
    EXPECT_TRUE(lines.empty()) << "nor logged";
    EXPECT_EQ(g_things[kThing].lockCount, 0);
    EXPECT_FALSE(g_pVantuManager->IsHeldByThisThread());
}

TEST_F(Protocol, IdentifierFunctionGivesZeroOnFailure) {
    EXPECT_EQ(T_Add(kThing, false), VantuMakeId(1, 0, 99));
    EXPECT_EQ(T_Add(kThing, true), 0u);
    std::string message;
    EXPECT_EQ(Last(&message), L_ERROR_READONLY);
    EXPECT_EQ(message, "Can't Modify object");
    // Fails in ThingPtr's constructor, before the body runs, and replaces the read-only error as
    // the last error.
    EXPECT_EQ(T_Add(0, false), 0u);
    EXPECT_EQ(Last(), L_ERROR_OBJID);
}

TEST_F(Protocol, CloseRunsOnlyForAnOpenedObject) {
    EXPECT_EQ(T_Close(kThing), L_OK);
    EXPECT_EQ(g_things[kThing].closes, 0) << "lock count 1 while held by the call: nothing to close";
    // The call's own pointer raises the count from 1 to 2, so the body runs and closes becomes 1;
    // the pointer's destructor then brings the count back to 1.
    g_things[kThing].lockCount = 1; // opened by the caller
    EXPECT_EQ(T_Close(kThing), L_OK);
    EXPECT_EQ(g_things[kThing].closes, 1);
    EXPECT_EQ(T_Close(0), L_ERROR_OBJID);
}

TEST_F(Protocol, StorageVariants) {
    EXPECT_EQ(T_Storage(false), L_OK);
    EXPECT_EQ(T_Storage(true), L_ERROR_FILE_OPEN);
    EXPECT_EQ(T_StorageId(false), VantuMakeId(3, 0, 1));
    EXPECT_EQ(T_StorageId(true), 0u);
    // L_GetLastError hands back the stored code, not L_OK.
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_FILE_OPEN);
}

TEST_F(Protocol, QuietQueryReturnsTheFallbackUnlogged) {
    std::vector<std::string> lines;
    EXPECT_EQ(T_Quiet(0), 7u);
    vantu::test::SetLogCapture([&](const char* line) { lines.push_back(line); });
    EXPECT_EQ(T_Quiet(1), 0u);
    EXPECT_EQ(lines.size(), 2u) << "only the error's own creation entry, not the wrapper's";
    EXPECT_EQ(T_Quiet(2), 0u);
    EXPECT_FALSE(g_pVantuManager->IsHeldByThisThread());
}

TEST_F(Protocol, UnlockedAndLogEntriesDoNotTakeTheSection) {
    // Starts as true so that the check fails if the body never ran as well as if the section was
    // held.
    bool held = true;
    EXPECT_EQ(T_Unlocked(&held), L_OK);
    EXPECT_FALSE(held);
    held = true;
    EXPECT_EQ(T_LogEntry(&held), L_OK);
    EXPECT_FALSE(held);
}

TEST_F(Protocol, MethodGuardTurnsForeignExceptionsIntoInternalErrors) {
    try {
        V_GUARD(kThing, throw std::bad_alloc(););
        FAIL() << "no exception";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetErrorId(), L_FERROR_INTERNAL);
        EXPECT_EQ(e->GetObjId(), kThing);
        EXPECT_STREQ(e->GetErrorString(), "");
        // The error is thrown as a pointer, and leaving a handler does not dispose of what a
        // pointer refers to, so each handler ends with Erase.
        e->Erase();
    }
    try {
        V_GUARD_LIST(throw std::runtime_error("x"););
        FAIL() << "no exception";
    } catch (CLError* e) {
        // The list form is given no identifier, so the error carries 0 and a fixed message
        // instead.
        EXPECT_EQ(e->GetObjId(), 0u);
        EXPECT_STREQ(e->GetErrorString(), vantu::kListFailure);
        e->Erase();
    }
    try {
        // The guard and the raise name different identifiers on purpose: kOther in the result
        // shows that a library error passes through without being wrapped again.
        V_GUARD(kThing, V_RAISE(L_ERROR_RANGE, "inner", kOther););
        FAIL() << "no exception";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetObjId(), kOther) << "the first raise's id survives";
        EXPECT_STREQ(e->GetSourceFile(), "ProtoAPI");
        e->Erase();
    }
}

// A stored object as the memory guard's own-identifier form sees it: it counts the times its
// identifier is asked for.
struct Saver {
    int asked = 0;
    _LS_OBJID GetObjId() {
        ++asked;
        return kThing;
    }
    int Save(bool fail) {
        // The macro takes no identifier and asks the enclosing object's GetObjId for it. The
        // return inside the block supplies the guarded value, which Save then returns.
        return V_GUARD_MEMORY_SELF({
            if (fail) throw std::bad_alloc();
            return 1;
        });
    }
};

TEST_F(Protocol, MemoryGuardTurnsForeignExceptionsIntoMemoryErrors) {
    int line = 0;
    try {
        // Must stay directly above the guard: __LINE__ + 1 stands for the next source line, so
        // anything inserted between them breaks the GetLineNumber check.
        line = __LINE__ + 1;
        V_GUARD_MEMORY(kOther, throw std::runtime_error("x"););
        FAIL() << "no exception";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetErrorId(), L_FERROR_MEMORY);
        EXPECT_EQ(e->GetObjId(), kOther);
        EXPECT_STREQ(e->GetErrorString(), "");
        EXPECT_STREQ(e->GetSourceFile(), "ProtoAPI");
        EXPECT_EQ(e->GetLineNumber(), line);
        e->Erase();
    }
    Saver saver;
    EXPECT_EQ(saver.Save(false), 1);
    EXPECT_EQ(saver.asked, 0) << "the identifier is made only when a failure reports it";
    try {
        saver.Save(true);
        FAIL() << "no exception";
    } catch (CLError* e) {
        EXPECT_EQ(e->GetErrorId(), L_FERROR_MEMORY);
        EXPECT_EQ(e->GetObjId(), kThing);
        // The earlier successful Save left the count at 0, so 1 means that this failure asked
        // exactly once.
        EXPECT_EQ(saver.asked, 1);
        e->Erase();
    }
}

} // namespace
