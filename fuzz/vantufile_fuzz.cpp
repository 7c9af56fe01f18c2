// Opens arbitrary bytes as a QZT file and walks everything a reader can reach: the scan of the
// blocks, the stored index and every record it names, the raw readers of blocks, index entries
// and free entries. A file that opens by its scan is then rewritten and must open again with the
// same records. Any crash, sanitizer report, leak or hang is a finding; a CLError is the expected
// answer to a damaged file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "codec/LObjData.h"
#include "core/AbsentIdSets.h"
#include "core/VantuFile.h"
#include "korvi/korvi.h"

namespace {

// The smallest owner: it keeps every record as bytes.
class Owner : public IVantuFileOwner {
public:
    struct Object {
        uint32_t type = 0, parent = 0, offset = 0, size = 0;
        std::string data;
        bool inMemory = false;
    };
    std::map<uint32_t, Object> objects;
    uint32_t maxId = 0;
    CLAbsentIdSets sets;

    void ClearIndex() override { objects.clear(); }
    void InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) override {
        if (objects.count(localId)) vantu::Raise(L_ERROR_OBJID, "Duplicated Object Id", 0, "Fuzz", __LINE__);
        objects[localId] = Object{type, 0, offset, size, std::string(), false};
    }
    void AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) override {
        if (objects.count(record.GetLocalId()))
            vantu::Raise(L_ERROR_OBJID, "Duplicated Object Id", 0, "Fuzz", __LINE__);
        objects[record.GetLocalId()] =
            Object{record.GetType(),
                   record.GetParentId(),
                   offset,
                   size,
                   std::string(reinterpret_cast<const char*>(record.GetData()), record.GetLength()),
                   true};
    }
    uint32_t GetMaxId() override { return maxId; }
    void SetMaxId(uint32_t id) override { maxId = id; }
    void GetIndexEntries(std::vector<VantuIndexEntry>& entries) override {
        for (const auto& [id, o] : objects) entries.push_back({id, o.type, o.offset, o.size});
    }
    void ResetRecordCursor() override { m_cursor = objects.begin(); }
    bool NextRecord(CLObjData& record) override {
        while (m_cursor != objects.end() && !m_cursor->second.inMemory) ++m_cursor;
        if (m_cursor == objects.end()) return false;
        record.Reset();
        record.SetType(m_cursor->second.type);
        record.SetLocalId(m_cursor->first);
        record.SetParentId(m_cursor->second.parent);
        if (!m_cursor->second.data.empty())
            record.Append(m_cursor->second.data.data(), static_cast<uint32_t>(m_cursor->second.data.size()));
        ++m_cursor;
        return true;
    }
    void SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) override {
        objects.at(localId).offset = offset;
        objects.at(localId).size = size;
    }
    CLAbsentIdSets* GetAbsentIdSets() override { return &sets; }
    uint16_t GetPage() override { return 1; }

    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> Content() const {
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> c;
        for (const auto& [id, o] : objects) c[id] = {o.type, o.parent, o.data};
        return c;
    }

private:
    std::map<uint32_t, Object>::iterator m_cursor;
};

// Runs f; a CLError is a clean answer and is freed. Returns whether f completed.
template <class F> bool Try(F&& f) {
    try {
        f();
        return true;
    } catch (CLError* e) {
        e->Erase();
        return false;
    }
}

std::string g_dir;

void WriteFile(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

void Walk(const std::u16string& path) {
    // The scan, as every table of the library opens a file.
    {
        Owner owner;
        CVantuFile file(path);
        Try([&] { file.OpenAndRebuild(&owner, 1); });
    }
    // The stored index and every record it names.
    {
        Owner owner;
        CVantuFile file(path);
        if (Try([&] { owner.SetMaxId(file.OpenWithIndex(&owner, 1)); })) {
            CLObjData buffer;
            for (const auto& entry : owner.objects) {
                uint64_t size = 0;
                Try([&] { file.ReadIndexedRecord(buffer, entry.second.offset, entry.first, &size); });
            }
        }
    }
    // The raw readers: blocks from the objects start to the index, then the index entries and
    // free entries as their counts say, as far as the file lets them be read.
    {
        Owner owner;
        CVantuFile file(path);
        if (!Try([&] { file.OpenHeaderOnly(&owner, 1); })) return;
        CLObjData buffer;
        uint64_t pos = file.GetObjectsStart();
        while (pos < file.GetIndexOffset()) {
            uint32_t at = static_cast<uint32_t>(pos);
            uint64_t size = 0;
            if (!Try([&] { file.ReadRecord(buffer, &at, &size); })) break;
            pos += 8 + size;
        }
        uint32_t records = 0, frees = 0, maxId = 0;
        if (!Try([&] { file.ReadIndexHeader(&records, &frees, &maxId); })) return;
        uint64_t at = uint64_t{file.GetIndexOffset()} + 12;
        for (uint64_t i = 0; i < uint64_t{records} + frees && at <= 0xFFFFFFFFu; ++i) {
            uint32_t a, b, c;
            uint64_t d;
            bool ok = i < records
                          ? Try([&] { file.ReadIndexEntry(static_cast<uint32_t>(at), &a, &b, &c, &d); })
                          : Try([&] { file.ReadFreeEntry(static_cast<uint32_t>(at), &c, &d); });
            if (!ok) break;
            at += i < records ? 16 : 8;
        }
    }
}

// A file that opens by its scan survives a rewrite: it opens again with the same records.
void RewriteRoundTrip(const std::u16string& path) {
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> before;
    {
        Owner owner;
        CVantuFile file(path);
        if (!Try([&] { file.OpenAndRebuild(&owner, 0); })) return;
        before = owner.Content();
        if (!Try([&] { file.Rewrite(); })) return; // e.g. a header the file cannot be saved with
    }
    Owner owner;
    CVantuFile file(path);
    if (!Try([&] { file.OpenAndRebuild(&owner, 1); })) abort();
    if (owner.Content() != before) abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = getenv("VANTU_FUZZ_TMP");
    if (!base) base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string tmpl = std::string(base) + "/vantufile-fuzz-XXXXXX";
    if (!mkdtemp(tmpl.data())) abort();
    g_dir = tmpl;
    atexit([] {
        unlink((g_dir + "/input.qzt").c_str());
        rmdir(g_dir.c_str());
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = g_dir + "/input.qzt";
    const std::u16string path16 = korvi::Utf8ToUtf16(path);
    WriteFile(path, data, size);
    Walk(path16);
    RewriteRoundTrip(path16);
    unlink(path.c_str());
    return 0;
}
