// What the page table's entries share with its cache of pages' tables (LPageTable_Cache.cpp): the
// first failure of a walk that goes on after it, and the closing of a table with saving.
#pragma once

#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"

class CVantuObjList;

namespace vantu::pagecache {

// The first failure of a walk that goes on after it: kept, later ones freed; one that was no
// CLError passed on as L_FERROR_INTERNAL.
class FirstFailure : public ::vantu::FirstFailure {
public:
    void Rethrow(int line);
};

// Closes and destroys one table, saving: a save whose copy never reached the table's file (its
// sync failed) is completed first, since the closing writes only changes and lets such a copy go.
void CloseSaving(CVantuObjList* table, FirstFailure& failures);

} // namespace vantu::pagecache
