#include "support/RecordSupport.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "codec/LObjData.h"

namespace vtest {

void Rewind(CLObjData& buf) {
    std::vector<uint8_t> bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void FreshRecord(CLObjData& buf, uint32_t type, uint32_t localId, const std::vector<uint32_t>& words) {
    const uint8_t basePart[32] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    std::vector<uint8_t> bytes(basePart, basePart + 32);
    bytes.resize(32 + words.size() * 4);
    if (!words.empty()) std::memcpy(bytes.data() + 32, words.data(), words.size() * 4);
    buf.SetType(type);
    buf.SetLocalId(localId);
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint32_t> Words(const CLObjData& buf, uint32_t from) {
    std::vector<uint32_t> out((buf.GetLength() - from) / 4);
    std::memcpy(out.data(), buf.GetData() + from, out.size() * 4);
    return out;
}

} // namespace vtest
