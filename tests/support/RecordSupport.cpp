#include "support/RecordSupport.h"

#include <cstdint>
#include <vector>

#include "blocks/LObjData.h"

namespace vtest {

void Rewind(CLObjData& buf) {
    std::vector<uint8_t> bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

} // namespace vtest
