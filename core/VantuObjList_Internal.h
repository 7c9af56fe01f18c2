// What the object table's own files share (the table, its locks, its records, its routing and its
// file): the log helpers, the collector of a walk's failures, the count of a lock and the two
// lookups of the table's hot paths. Each of those files is the unit "VantuObjList", so that the table's failures and log lines
// read alike whichever of them raised them; no other file includes this.
#pragma once

#include <cstdio>
#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

namespace vantu::objlist {

// The two text constants (tab, new line) have local ids above this; they name no object.
constexpr uint32_t kLastLocalId = 0xFFFFFFFDu;
constexpr bool IsConstant(uint32_t localId) { return localId > kLastLocalId; }

// Errors about one entry carry its local id in the identifier's local part.
constexpr _LS_OBJID LocalErr(uint32_t localId) { return static_cast<_LS_OBJID>(localId) << 32; }

inline CLLog* TableLog() noexcept { return g_pVantuManager ? g_pVantuManager->GetLog() : nullptr; }

// The log formats lines only when a test reads them; otherwise nothing is built at all. The
// question is asked inline, the line made out of line: most calls never make one.
inline CLLog* FormattingLog() noexcept {
    CLLog* log = TableLog();
    return log && log->Formats() ? log : nullptr;
}

template <class... A> [[gnu::noinline]] void WriteNote(CLLog* log, const char* format, A... args) noexcept {
    try {
        char line[512];
        std::snprintf(line, sizeof line, format, args...);
        log->Write("%s", line);
    } catch (...) {
    }
}

template <class... A> inline void Note(const char* format, A... args) noexcept {
    if (CLLog* log = FormattingLog()) WriteNote(log, format, args...);
}

// "<text>(slot,page,local)" followed by the rest of a line.
template <class... A>
void NoteId(const char* text, _LS_OBJID id, const char* restFormat, A... args) noexcept {
    try {
        CLLog* log = TableLog();
        if (!log || !log->Formats()) return;
        char rest[256];
        std::snprintf(rest, sizeof rest, restFormat, args...);
        char line[512];
        std::snprintf(line, sizeof line, "%s(%d,%d,%u)%s", text, static_cast<int>(VantuIdSlot(id)),
                      static_cast<int>(VantuIdPage(id)), VantuIdLocal(id), rest);
        log->Write("%s", line);
    } catch (...) {
    }
}

inline void LogError(int line, const char* message, RECERR code, _LS_OBJID id) noexcept {
    try {
        if (CLLog* log = TableLog()) log->NewError("TRV", VANTU_UNIT, line, message, code, id, 2);
    } catch (...) {
    }
}

inline void LogAndErase(CLError* e) noexcept {
    if (!e) return;
    LogError(__LINE__, e->GetErrorString(), e->GetErrorId(), e->GetObjId());
    e->Erase();
}

} // namespace vantu::objlist

using namespace vantu::objlist;

// The failures of a sequence of steps that each run whatever the others did: the first one is
// kept to be reported, the later ones are logged and freed.
struct CVantuObjList::Failures : vantu::FirstFailure {
    Failures() : FirstFailure(&LogDropped) {}

    // Throws the first failure (anything else as `otherCode` with `otherMessage`); nothing when
    // every step succeeded.
    void Rethrow(int line, RECERR otherCode, const char* otherMessage) {
        FirstFailure::Rethrow(VANTU_UNIT, line, otherCode, otherMessage);
    }
    // Logs what was kept, for callers that have nobody to report to.
    void LogAll() noexcept { DropKept(); }

private:
    // A failure that is not reported is logged, then freed.
    static void LogDropped(CLError* e) noexcept {
        if (e)
            LogAndErase(e);
        else
            LogError(__LINE__, "", L_FERROR_INTERNAL, 0);
    }
};

[[gnu::always_inline]] inline int32_t CVantuObjList::CountLock(Entry& e) noexcept {
    if (e.lockCount <= 0) {
        e.lockCount = 0;
        ++m_useCount;
    }
    return ++e.lockCount;
}

inline int32_t CVantuObjList::UnlockLive(Entry& e, uint32_t localId) {
    if (!e.object) {
        e.lockCount = 0;
        return 0;
    }
    if (e.lockCount <= 0) return 0;
    e.object->OnClose();
    if (--e.lockCount > 0) return e.lockCount;
    ReleaseLastLock(e, localId);
    return 0;
}

[[gnu::always_inline]] inline CVantuObjList::Entry* CVantuObjList::FindLive(uint32_t localId) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) {
        Note("%s%u", "Object Not found: ", localId);
        return nullptr;
    }
    if (it->second.status == kDeleted) {
        Note("%s%u", "Object was deleted: ", localId);
        return nullptr;
    }
    return &it->second;
}
