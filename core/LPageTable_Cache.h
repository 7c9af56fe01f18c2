// What the page table's entries share with its cache of pages' tables (LPageTable_Cache.cpp): the
// first failure of a walk that goes on after it, and the closing of a table with saving.
#pragma once

#include <utility>

#include "codec/ErrorUtil.h"

class CVantuObjList;

namespace vantu::pagecache {

// The first failure of a walk that goes on after it: kept, later ones freed.
class FirstFailure {
public:
    FirstFailure() = default;
    FirstFailure(const FirstFailure&) = delete;
    FirstFailure& operator=(const FirstFailure&) = delete;
    ~FirstFailure() {
        if (m_error) m_error->Erase();
    }
    template <class F> void Run(F&& step) noexcept {
        try {
            step();
        } catch (CLError* e) {
            if (m_error || m_other)
                e->Erase();
            else
                m_error = e;
        } catch (...) {
            if (!m_error) m_other = true;
        }
    }
    // Passes the first failure on, if any; one that was no CLError as L_FERROR_INTERNAL.
    void Rethrow(int line);

private:
    CLError* m_error = nullptr;
    bool m_other = false;
};

// Closes and destroys one table, saving: a save whose copy never reached the table's file (its
// sync failed) is completed first, since the closing writes only changes and lets such a copy go.
void CloseSaving(CVantuObjList* table, FirstFailure& failures);

} // namespace vantu::pagecache
