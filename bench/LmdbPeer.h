// LMDB as the second peer of the baseline: the same objects as the SQLite peer, one entry per object
// keyed by page << 32 | local id (an integer key), the entry's value the object's type and parent
// local id (4 bytes each, the machine's order) followed by its record as stored. An environment is
// one file and its lock file ("<path>-lock"), opened with LMDB's defaults (a sync at every commit).
//
// The benchmarks are built without it when LMDB is missing (liblmdb-dev): Available() is false and
// every other function throws.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Workload.h"

struct MDB_env;

namespace vbench {

class LmdbDb {
public:
    static bool Available();

    // Opened read-only, the environment refuses every change; opened for changes, it has room for
    // many replacements of its largest record.
    LmdbDb(const std::filesystem::path& path, bool readOnly);
    ~LmdbDb();
    LmdbDb(const LmdbDb&) = delete;
    LmdbDb& operator=(const LmdbDb&) = delete;

    // A new environment at `path` (an old one and its lock file are removed first) holding the
    // objects, written in one transaction.
    static void Write(const std::filesystem::path& path, const std::vector<StoredObject>& objects);
    // Every entry / the entries of one page, each record copied out as the SQLite peer copies it.
    uint64_t ReadAll(Totals& totals);
    uint64_t ReadPage(uint16_t page, Totals& totals);
    std::vector<uint8_t> Record(uint64_t key);
    // Replaces one record in a transaction of its own.
    void Replace(uint64_t key, const std::vector<uint8_t>& record);

private:
    MDB_env* m_env = nullptr;
    unsigned m_dbi = 0;
};

} // namespace vbench
