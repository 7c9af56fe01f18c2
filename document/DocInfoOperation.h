// How the document info's object-style interface (document/LDocument.h) runs its calls, and what
// its four classes share: the locks of the logical document, the guard of every change and the
// check of a stored count.
#pragma once

#include <cxxabi.h>

#include <cstdint>

#include "VantuError.h"
#include "VantuTypes.h"

class CLDLogicalDocument;
class CLObjData;
class CVantuManager;
class CVantuObjList;

namespace vantu::docinfo {

// The manager's critical section for the length of one interface operation.
class SectionHold {
public:
    SectionHold();
    ~SectionHold();
    SectionHold(const SectionHold&) = delete;
    SectionHold& operator=(const SectionHold&) = delete;
    CVantuManager& Manager() const { return *m_manager; }

private:
    CVantuManager* m_manager;
};

// The L_FERROR_INTERNAL an interface operation's failure becomes.
[[noreturn]] void RaiseInternal();

// An interface operation: under the critical section; a failure has been recorded as the last error
// (every CLError records itself) and is replaced, once the section is left, by a new
// L_FERROR_INTERNAL thrown to the caller.
template <class F> decltype(auto) Operation(F&& f) {
    {
        try {
            SectionHold hold;
            return f(hold.Manager());
        } catch (CLError* e) {
            e->Erase();
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
    RaiseInternal();
}

// A page-entry operation that keeps its failures to itself: recorded, then `fallback`.
template <class R, class F> R Quietly(R fallback, F&& f) {
    try {
        SectionHold hold;
        return f(hold.Manager());
    } catch (CLError* e) {
        e->Erase();
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
    }
    return fallback;
}

template <class F> void Quietly(F&& f) {
    Quietly<int>(0, [&](CVantuManager& m) {
        f(m);
        return 0;
    });
}

// The guard of every change: a read-only storage is refused, then the document marked modified.
void Guarded(CLDLogicalDocument& document);

// One lock more / less of the logical document in its table; the count afterwards.
uint32_t LockDocument(CLDLogicalDocument& document);

// Takes what it needs before unlocking: the document may leave memory with its last lock.
uint32_t UnlockDocument(CVantuObjList* table, uint32_t localId);

// The count read from a record may stand for at most what the rest of the record can hold.
void CheckCount(const CLObjData& record, uint64_t count, uint64_t leastEach, _LS_OBJID owner);

} // namespace vantu::docinfo
