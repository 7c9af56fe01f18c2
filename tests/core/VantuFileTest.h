// What the file layer's tests share: files as bytes, the expected bytes of the documented layouts,
// a fake object table that owns a file, and the fixture that opens, saves and reads one back.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <tuple>

#include "codec/LObjData.h"
#include "core/AbsentIdSets.h"
#include "core/VantuFile.h"
#include "korvi/FMStream.h"
#include "support/Failures.h"
#include "support/StreamFailures.h"
#include "support/TestSupport.h"

namespace vantufiletest {

// ---- helpers ------------------------------------------------------------------------------------

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline size_t FilesIn(const std::string& dir) {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir), {}));
}

using Failure = vtest::Caught;
using vtest::Catch;

// The expected bytes of a file, written out field by field from the documented layout.
struct Bytes {
    std::string s;
    Bytes& u32(uint32_t v) {
        for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
        return *this;
    }
    Bytes& raw(const std::string& r) {
        s += r;
        return *this;
    }
    Bytes& header(uint32_t localId, uint32_t type, uint32_t indexOffset, uint32_t version = 0x2005) {
        s += std::string("QZT\0", 4);
        return u32(localId).u32(type).u32(version).u32(24).u32(indexOffset);
    }
    Bytes& record(uint32_t type, uint32_t localId, uint32_t parentId, const std::string& data) {
        return u32(type).u32(static_cast<uint32_t>(data.size() + 8)).u32(localId).u32(parentId).raw(data);
    }
    Bytes& freeHead(uint32_t size) { return u32(0).u32(size); }
    Bytes& indexHeader(uint32_t records, uint32_t frees, uint32_t maxId) {
        return u32(records).u32(frees).u32(maxId);
    }
    Bytes& entry(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) {
        return u32(localId).u32(type).u32(offset).u32(size);
    }
    Bytes& freeEntry(uint32_t offset, uint32_t size) { return u32(offset).u32(size); }
};

inline void PokeU32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

// A stand-in for the object table: objects are the three header words and their data bytes.
class FakeTable : public IVantuFileOwner {
public:
    struct Object {
        uint32_t type = 0;
        uint32_t parent = 0;
        std::string data;
        uint32_t offset = 0;
        uint64_t size = 0;
        bool modified = false;
        bool deleted = false;
        bool inMemory = true;
    };

    std::map<uint32_t, Object> objects;
    uint32_t maxId = 0;
    CLAbsentIdSets* sets = nullptr;
    uint16_t page = 0;

    uint32_t Add(uint32_t type, const std::string& data, uint32_t parent = 0) {
        Object o;
        o.type = type;
        o.parent = parent;
        o.data = data;
        o.modified = true;
        objects[++maxId] = o;
        return maxId;
    }
    void Change(uint32_t id, const std::string& data) {
        objects.at(id).data = data;
        objects.at(id).modified = true;
    }
    void Delete(uint32_t id) { objects.at(id).deleted = true; }

    // What a save of the table does: modified records written, deleted blocks freed, then the
    // index, the header and the commit. It stops at the first failure, keeping what was done.
    void Save(CVantuFile& file) {
        CLObjData buf;
        for (auto it = objects.begin(); it != objects.end();) {
            Object& o = it->second;
            if (o.deleted) {
                if (o.size) file.FreeBlock(o.offset, o.size);
                it = objects.erase(it);
                continue;
            }
            if (o.modified) {
                Fill(buf, it->first, o);
                file.WriteRecord(buf, &o.offset, &o.size);
                o.modified = false;
            }
            ++it;
        }
        file.WriteIndex();
        file.WriteHeader();
        file.Commit();
    }

    // The content a reader compares: id -> {type, parent, data}.
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> Content() const {
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> c;
        for (const auto& [id, o] : objects)
            if (!o.deleted) c[id] = {o.type, o.parent, o.data};
        return c;
    }

    // ---- the file's callbacks ----
    void ClearIndex() override { objects.clear(); }
    void InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) override {
        if (objects.count(localId)) vantu::Raise(L_ERROR_OBJID, "Duplicated Object Id", 0, "Test", __LINE__);
        Object o;
        o.type = type;
        o.offset = offset;
        o.size = size;
        o.inMemory = false;
        objects[localId] = o;
    }
    void AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) override {
        if (objects.count(record.GetLocalId()))
            vantu::Raise(L_ERROR_OBJID, "Duplicated Object Id", 0, "Test", __LINE__);
        Object o;
        o.type = record.GetType();
        o.parent = record.GetParentId();
        o.data.assign(reinterpret_cast<const char*>(record.GetData()), record.GetLength());
        o.offset = offset;
        o.size = size;
        objects[record.GetLocalId()] = o;
    }
    uint32_t GetMaxId() override { return maxId; }
    void SetMaxId(uint32_t id) override { maxId = id; }
    void GetIndexEntries(std::vector<VantuIndexEntry>& entries) override {
        for (const auto& [id, o] : objects)
            if (!o.deleted) entries.push_back({id, o.type, o.offset, static_cast<uint32_t>(o.size)});
    }
    void ResetRecordCursor() override { m_cursor = objects.begin(); }
    bool NextRecord(CLObjData& record) override {
        while (m_cursor != objects.end() && (m_cursor->second.deleted || !m_cursor->second.inMemory))
            ++m_cursor;
        if (m_cursor == objects.end()) return false;
        Fill(record, m_cursor->first, m_cursor->second);
        ++m_cursor;
        return true;
    }
    void SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) override {
        Object& o = objects.at(localId);
        o.offset = offset;
        o.size = size;
        o.modified = false;
    }
    CLAbsentIdSets* GetAbsentIdSets() override { return sets; }
    uint16_t GetPage() override { return page; }

    // After a rewrite the table keeps only what it has in memory.
    void DropDeleted() {
        for (auto it = objects.begin(); it != objects.end();)
            it = it->second.deleted ? objects.erase(it) : std::next(it);
    }

private:
    static void Fill(CLObjData& buf, uint32_t id, const Object& o) {
        buf.Reset();
        buf.SetType(o.type);
        buf.SetLocalId(id);
        buf.SetParentId(o.parent);
        if (!o.data.empty()) buf.Append(o.data.data(), static_cast<uint32_t>(o.data.size()));
    }
    std::map<uint32_t, Object>::iterator m_cursor;
};

// A table that walks its records from the highest id down and lists its index entries in the same
// order: a rewrite must still give every entry the place of its own record.
class ReversedTable : public FakeTable {
public:
    void GetIndexEntries(std::vector<VantuIndexEntry>& entries) override {
        FakeTable::GetIndexEntries(entries);
        std::reverse(entries.begin(), entries.end());
    }
    void ResetRecordCursor() override { m_at = objects.rbegin(); }
    bool NextRecord(CLObjData& record) override {
        while (m_at != objects.rend() && m_at->second.deleted) ++m_at;
        if (m_at == objects.rend()) return false;
        const Object& o = m_at->second;
        record.Reset();
        record.SetType(o.type);
        record.SetLocalId(m_at->first);
        record.SetParentId(o.parent);
        if (!o.data.empty()) record.Append(o.data.data(), static_cast<uint32_t>(o.data.size()));
        ++m_at;
        return true;
    }

private:
    std::map<uint32_t, Object>::reverse_iterator m_at;
};

class VantuFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvi::test::ClearStreamFailures();
        korvi::test::ResetStreamCounters();
    }
    void TearDown() override { korvi::test::ClearStreamFailures(); }

    std::string Path() const { return dir.file("f.qzt"); }
    std::u16string WPath() const { return dir.wfile("f.qzt"); }

    // A new file with a header object (local id 1, storage header type 2).
    std::unique_ptr<CVantuFile> NewFile(FakeTable& t) {
        auto f = std::make_unique<CVantuFile>(WPath());
        f->Create(&t, 0);
        t.Add(2, "header object");
        f->SetHeaderObject(1, 2);
        return f;
    }

    // Opens the file on disk by scanning it (what every table of the library does) and hands out
    // its content, or the failure.
    Failure Reopen(std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>>* content = nullptr,
                   uint32_t flags = 1) {
        FakeTable t;
        CVantuFile f(WPath());
        Failure r = Catch([&] { f.OpenAndRebuild(&t, flags); });
        if (content) *content = t.Content();
        return r;
    }

    vtest::TempDir dir;
};
} // namespace vantufiletest
