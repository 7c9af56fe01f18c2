/*
 * Builds and reads stored records as raw bytes, so tests can compare them without going through
 * the object classes. In memory, the helpers work on a CLObjData; for saved files, a stream is
 * opened, walked record by record and closed again through the exported calls.
 */
#include "support/RecordSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "VantuStream.h"
#include "codec/LObjData.h"
#include "support/Failures.h"

namespace vtest {

void Rewind(CLObjData& buf) {
    // The bytes are copied out first, so SetData is not handed a pointer into the buffer it is
    // filling.
    std::vector<uint8_t> bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

void FreshRecord(CLObjData& buf, uint32_t type, uint32_t localId, const std::vector<uint32_t>& words) {
    // The bytes not listed are zero. Words start at byte 32, so two of them make a 40-byte record.
    const uint8_t basePart[32] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
    std::vector<uint8_t> bytes(basePart, basePart + 32);
    bytes.resize(32 + words.size() * 4);
    if (!words.empty()) std::memcpy(bytes.data() + 32, words.data(), words.size() * 4);
    buf.SetType(type);
    buf.SetLocalId(localId);
    buf.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

std::vector<uint32_t> Words(const CLObjData& buf, uint32_t from) {
    // `from` must not exceed the record's length; one to three odd bytes at the end are dropped.
    std::vector<uint32_t> out((buf.GetLength() - from) / 4);
    std::memcpy(out.data(), buf.GetData() + from, out.size() * 4);
    return out;
}

RawRecord ReadRawRecord(const std::u16string& path, uint32_t localId, uint32_t type, size_t dumpBytes) {
    RawRecord raw;
    const _LS_OBJID s = L_OpenVantuStream(path.c_str());
    EXPECT_NE(s, 0u) << LastMessage();
    EXPECT_EQ(L_InitStreamIterator(s), L_OK);
    for (;;) {
        uint32_t found = 0, recordType = 0, local = 0, parent = 0;
        size_t length = 0;
        EXPECT_EQ(L_NextObj(s, &recordType, &length, &local, &parent, &found), L_OK);
        if (!found) break;
        // There is no early exit on a match, so a later matching record replaces an earlier one.
        if (local != localId || (type != 0 && recordType != type)) continue;
        const void* body = nullptr;
        EXPECT_EQ(L_ObjBinData(s, &body), L_OK);
        // The length counts the 8-byte header but the body pointer starts after it: length 40
        // gives 32 bytes.
        raw.body.assign(static_cast<const uint8_t*>(body), static_cast<const uint8_t*>(body) + length - 8);
        std::vector<char> text(dumpBytes, '\0');
        EXPECT_EQ(L_ObjStrData(s, text.data(), text.size()), L_OK) << LastMessage();
        raw.dump = text.data();
    }
    EXPECT_EQ(L_CloseVantuStream(s), L_OK);
    return raw;
}

} // namespace vtest
