// The LMDB peer of the baseline (see LmdbPeer.h).
#include "LmdbPeer.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#if VANTU_BENCH_LMDB
#include <lmdb.h>
#endif

namespace vbench {

#if VANTU_BENCH_LMDB

namespace {

constexpr size_t kHead = 8; // type and parent local id before the record

void Ok(int rc, const char* what) {
    if (rc != MDB_SUCCESS) throw std::runtime_error(std::string("lmdb: ") + what + ": " + mdb_strerror(rc));
}

// `mapSize` 0 keeps the size the environment was made with.
MDB_env* OpenEnv(const std::filesystem::path& path, size_t mapSize, unsigned flags) {
    MDB_env* env = nullptr;
    Ok(mdb_env_create(&env), "environment");
    if (int rc = mapSize ? mdb_env_set_mapsize(env, mapSize) : MDB_SUCCESS; rc != MDB_SUCCESS) {
        mdb_env_close(env);
        Ok(rc, "map size");
    }
    if (int rc = mdb_env_open(env, path.c_str(), MDB_NOSUBDIR | flags, 0644); rc != MDB_SUCCESS) {
        mdb_env_close(env);
        Ok(rc, path.c_str());
    }
    return env;
}

// A transaction that is aborted unless committed.
struct Txn {
    Txn(MDB_env* env, unsigned flags) { Ok(mdb_txn_begin(env, nullptr, flags, &txn), "transaction"); }
    ~Txn() {
        if (txn) mdb_txn_abort(txn);
    }
    void Commit() { Ok(mdb_txn_commit(std::exchange(txn, nullptr)), "commit"); }
    MDB_txn* txn = nullptr;
};

struct Cursor {
    Cursor(MDB_txn* txn, MDB_dbi dbi) { Ok(mdb_cursor_open(txn, dbi, &cursor), "cursor"); }
    ~Cursor() { mdb_cursor_close(cursor); }
    MDB_cursor* cursor = nullptr;
};

uint64_t KeyOf(const MDB_val& key) {
    uint64_t k = 0;
    std::memcpy(&k, key.mv_data, sizeof k);
    return k;
}

// From the cursor's entry on, while `more` accepts the key: each record copied out as the SQLite
// peer's rows are.
template <class More> uint64_t ReadEntries(MDB_cursor* cursor, MDB_val key, MDB_val value, int rc, More&& more,
                                           Totals& totals) {
    uint64_t bytes = 0;
    for (; rc == MDB_SUCCESS; rc = mdb_cursor_get(cursor, &key, &value, MDB_NEXT)) {
        const uint64_t k = KeyOf(key);
        if (!more(k)) break;
        if (value.mv_size < kHead) throw std::runtime_error("lmdb: an entry without its head");
        const auto* at = static_cast<const uint8_t*>(value.mv_data) + kHead;
        std::vector<uint8_t> record(at, at + (value.mv_size - kHead));
        totals.sum += k + record.size();
        bytes += record.size();
    }
    if (rc != MDB_SUCCESS && rc != MDB_NOTFOUND) Ok(rc, "reading entries");
    totals.bytes += bytes;
    return bytes;
}

} // namespace

bool LmdbDb::Available() { return true; }

namespace {
// The map of an environment opened for changes. Each replacement of a record writes its new copy
// before the old one's pages may be used again, and a large record (the letters of a page of a
// million letters) needs a run of free pages that a map used for a while seldom has: without room
// to spare the edit case fills the map after a few rounds. The map is address space only; the
// file grows as pages are used.
size_t EditMapSize(const std::filesystem::path& path) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    return std::max<size_t>(size_t{64} << 20, ec ? 0 : static_cast<size_t>(size) * 16);
}
} // namespace

LmdbDb::LmdbDb(const std::filesystem::path& path, bool readOnly)
    : m_env(OpenEnv(path, readOnly ? 0 : EditMapSize(path), readOnly ? MDB_RDONLY : 0)) {
    try {
        Txn t(m_env, MDB_RDONLY);
        MDB_dbi dbi = 0;
        Ok(mdb_dbi_open(t.txn, nullptr, MDB_INTEGERKEY, &dbi), "database");
        t.Commit();
        m_dbi = dbi;
    } catch (...) {
        mdb_env_close(m_env);
        throw;
    }
}

LmdbDb::~LmdbDb() { mdb_env_close(m_env); }

void LmdbDb::Write(const std::filesystem::path& path, const std::vector<StoredObject>& objects) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    std::filesystem::remove(path.string() + "-lock", ec);
    // Room for every object twice over (pages of its tree, and the copies that a later replacement
    // writes before the old ones are free); the file grows only as pages are used.
    size_t bytes = size_t{1} << 20;
    for (const StoredObject& o : objects) bytes += 2 * (kHead + o.record.size() + 64);
    std::unique_ptr<MDB_env, void (*)(MDB_env*)> env(OpenEnv(path, bytes, 0), mdb_env_close);
    Txn t(env.get(), 0);
    MDB_dbi dbi = 0;
    Ok(mdb_dbi_open(t.txn, nullptr, MDB_INTEGERKEY | MDB_CREATE, &dbi), "database");
    std::vector<uint8_t> value;
    for (const StoredObject& o : objects) {
        uint64_t k = o.Key();
        value.resize(kHead + o.record.size());
        std::memcpy(value.data(), &o.type, 4);
        std::memcpy(value.data() + 4, &o.parentLocalId, 4);
        if (!o.record.empty()) std::memcpy(value.data() + kHead, o.record.data(), o.record.size());
        MDB_val key{sizeof k, &k}, val{value.size(), value.data()};
        Ok(mdb_put(t.txn, dbi, &key, &val, 0), "put");
    }
    t.Commit();
}

uint64_t LmdbDb::ReadAll(Totals& totals) {
    Txn t(m_env, MDB_RDONLY);
    Cursor c(t.txn, m_dbi);
    MDB_val key{}, value{};
    const int rc = mdb_cursor_get(c.cursor, &key, &value, MDB_FIRST);
    return ReadEntries(c.cursor, key, value, rc, [](uint64_t) { return true; }, totals);
}

uint64_t LmdbDb::ReadPage(uint16_t page, Totals& totals) {
    Txn t(m_env, MDB_RDONLY);
    Cursor c(t.txn, m_dbi);
    uint64_t first = uint64_t{page} << 32;
    MDB_val key{sizeof first, &first}, value{};
    const int rc = mdb_cursor_get(c.cursor, &key, &value, MDB_SET_RANGE);
    return ReadEntries(c.cursor, key, value, rc, [page](uint64_t k) { return k >> 32 == page; }, totals);
}

std::vector<uint8_t> LmdbDb::Record(uint64_t key) {
    Txn t(m_env, MDB_RDONLY);
    MDB_val k{sizeof key, &key}, value{};
    Ok(mdb_get(t.txn, m_dbi, &k, &value), "no such record");
    if (value.mv_size < kHead) throw std::runtime_error("lmdb: an entry without its head");
    const auto* at = static_cast<const uint8_t*>(value.mv_data);
    return std::vector<uint8_t>(at + kHead, at + value.mv_size);
}

void LmdbDb::Replace(uint64_t key, const std::vector<uint8_t>& record) {
    Txn t(m_env, 0);
    MDB_val k{sizeof key, &key}, old{};
    Ok(mdb_get(t.txn, m_dbi, &k, &old), "no such record");
    std::vector<uint8_t> value(static_cast<const uint8_t*>(old.mv_data),
                               static_cast<const uint8_t*>(old.mv_data) + kHead);
    value.insert(value.end(), record.begin(), record.end());
    MDB_val val{value.size(), value.data()};
    Ok(mdb_put(t.txn, m_dbi, &k, &val, 0), "put");
    t.Commit();
}

#else

namespace {
[[noreturn]] void Missing() { throw std::runtime_error("built without LMDB (liblmdb-dev)"); }
} // namespace

bool LmdbDb::Available() { return false; }
LmdbDb::LmdbDb(const std::filesystem::path&, bool) { Missing(); }
LmdbDb::~LmdbDb() = default;
void LmdbDb::Write(const std::filesystem::path&, const std::vector<StoredObject>&) { Missing(); }
uint64_t LmdbDb::ReadAll(Totals&) { Missing(); }
uint64_t LmdbDb::ReadPage(uint16_t, Totals&) { Missing(); }
std::vector<uint8_t> LmdbDb::Record(uint64_t) { Missing(); }
void LmdbDb::Replace(uint64_t, const std::vector<uint8_t>&) { Missing(); }

#endif

} // namespace vbench
