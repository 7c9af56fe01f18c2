// Helpers for tests of stored records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CLObjData;

namespace vtest {

// Makes a written record readable from its start.
void Rewind(CLObjData& buf);

// A record of `type` and `localId`: the base part of a fresh object, then the given words.
void FreshRecord(CLObjData& buf, uint32_t type, uint32_t localId, const std::vector<uint32_t>& words);

// The 32-bit words of a record from byte `from` on.
std::vector<uint32_t> Words(const CLObjData& buf, uint32_t from);

// A record of a saved file as the raw stream hands it out: its body (what follows the record's
// 8-byte header) and its dump.
struct RawRecord {
    std::vector<uint8_t> body;
    std::string dump;
};

// Walks the file at `path` with the raw stream and gives the last record with `localId` (and of
// `type`, unless it is 0), the dump written into `dumpBytes` bytes (a longer dump is cut there);
// empty when there is none. Each stream call is expected to succeed.
RawRecord ReadRawRecord(const std::u16string& path, uint32_t localId, uint32_t type = 0,
                        size_t dumpBytes = 4096);

} // namespace vtest
