#define VANTU_UNIT "VantuPtr"

#include "core/VantuPtr.h"

#include <cxxabi.h>

#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// A CLError passes on stamped with this unit; anything else becomes L_ERROR_OBJID, empty message.
template <class F> decltype(auto) PtrGuard(int line, _LS_OBJID id, F&& f) {
    return ::vantu::GuardWith(VANTU_UNIT, line, std::forward<F>(f),
                              [&] { ::vantu::Raise(L_ERROR_OBJID, "", id, VANTU_UNIT, line); });
}

void LogEntry(int line, const char* message, _LS_OBJID id) noexcept {
    try {
        if (g_pVantuManager && g_pVantuManager->GetLog())
            g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, line, message, L_ERROR_OBJID, id, 2);
    } catch (...) {
    }
}

} // namespace

CVantuObjectPtr::CVantuObjectPtr(L_OBJTYPE expectedType)
    : m_id(0), m_expectedType(expectedType), m_object(nullptr) {}

CVantuObjectPtr::CVantuObjectPtr(_LS_OBJID id, L_OBJTYPE expectedType)
    : m_id(id), m_expectedType(expectedType), m_object(nullptr) {
    try {
        GetPtr();
    } catch (...) {
        // No destructor runs for a failed constructor: a wrong-type lock goes back here.
        Release();
        throw;
    }
}

CVantuObjectPtr::~CVantuObjectPtr() { Release(); }

CVantuObject* CVantuObjectPtr::GetPtr() {
    return PtrGuard(__LINE__, m_id, [&]() -> CVantuObject* {
        if (m_id == 0) V_RAISE(L_ERROR_OBJID, "L_NULL_ID", m_id);
        if (!g_pVantuManager) V_RAISE(L_ERROR_OBJID, "Not found", m_id);
        m_object = g_pVantuManager->GetObject(m_id);
        if (!m_object) V_RAISE(L_ERROR_OBJID, "Not found", m_id);
        // The object stays held and locked: whoever owns the pointer gives the lock back.
        if (m_expectedType != OBJTYP_NOOBJ && m_object->GetType() != static_cast<uint32_t>(m_expectedType))
            V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", m_id);
        return m_object;
    });
}

void CVantuObjectPtr::Acquire(_LS_OBJID id) {
    m_id = id;
    PtrGuard(__LINE__, id, [&] { GetPtr(); });
}

CVantuObjectPtr& CVantuObjectPtr::operator=(_LS_OBJID id) {
    Release();
    m_id = id;
    PtrGuard(__LINE__, id, [&] { GetPtr(); });
    return *this;
}

int32_t CVantuObjectPtr::GetLockCount() {
    return PtrGuard(__LINE__, m_id, [&]() -> int32_t {
        if (m_id == 0) V_RAISE(L_ERROR_OBJID, "L_NULL_ID", m_id);
        return g_pVantuManager ? g_pVantuManager->GetLockCount(m_id) : 0;
    });
}

// The lock goes back through the identifier's own table, never through the stored object: the
// object may have been deleted or its table closed while the call ran.
void CVantuObjectPtr::Release() noexcept {
    CVantuObject* held = m_object;
    m_object = nullptr;
    if (m_id == 0) {
        LogEntry(__LINE__, "ObjectId is L_NULL_ID", m_id);
        return;
    }
    CVantuManager* m = g_pVantuManager;
    if (!m) return;
    try {
        CVantuObjList* table = m->GetSlotTable(VantuIdSlot(m_id));
        if (table && !table->GiveBack(m_id, held != nullptr))
            LogEntry(__LINE__, "The locked object there isn't in memory: ", m_id);
    } catch (CLError* e) {
        LogEntry(__LINE__, "Error by UnLock ", m_id);
        e->Erase();
    } catch (...) {
        LogEntry(__LINE__, "Error by UnLock ", m_id);
    }
}

namespace {
// The manager's table of the identifier's slot, null when there is none.
[[gnu::always_inline]] inline CVantuObjList* SlotTableOf(_LS_OBJID id) noexcept {
    CVantuManager* m = g_pVantuManager;
    return m ? m->GetSlotTable(VantuIdSlot(id)) : nullptr;
}
} // namespace

CVantuObject* vantu::LockHeldForRead(_LS_OBJID id, uint32_t type, void*& entry) noexcept {
    CVantuObjList* table = SlotTableOf(id);
    CVantuObjList::Entry* e = nullptr;
    CVantuObject* object = table ? table->LockHeldForRead(id, type, e) : nullptr;
    entry = e;
    return object;
}

CVantuObject* vantu::LockHeldAgain(_LS_OBJID id, uint32_t type) noexcept {
    CVantuObjList* table = SlotTableOf(id);
    return table ? table->LockHeldAgain(id, type) : nullptr;
}

void vantu::UnlockHeldForRead(void* entry) noexcept {
    if (entry) CVantuObjList::UnlockHeldForRead(*static_cast<CVantuObjList::Entry*>(entry));
}
