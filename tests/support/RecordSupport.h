// Helpers for tests of stored records.
#pragma once

#include <cstdint>
#include <vector>

class CLObjData;

namespace vtest {

// Makes a written record readable from its start.
void Rewind(CLObjData& buf);

// A record of `type` and `localId`: the base part of a fresh object, then the given words.
void FreshRecord(CLObjData& buf, uint32_t type, uint32_t localId, const std::vector<uint32_t>& words);

// The 32-bit words of a record from byte `from` on.
std::vector<uint32_t> Words(const CLObjData& buf, uint32_t from);

} // namespace vtest
