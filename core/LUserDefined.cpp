#define VANTU_UNIT "LUserDefined"

#include "core/LUserDefined.h"

#include <cstring>
#include <new>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// The data are one block of exactly the held size, and no more can be held than the stored form
// keeps: the record holds the object's part, the u32 size and the bytes. Every total, set or
// appended, is bounded by it before anything is allocated.
constexpr uint64_t kMaxRecordBytes = vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, 1);

} // namespace

CLUserDefined::CLUserDefined(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_USERDEFINED, parentLocalId) {}

CLUserDefined::CLUserDefined(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_USERDEFINED, record) {
    V_GUARD(GetObjId(), {
        uint32_t size = 0;
        record.ReadU32(size);
        if (size == 0) return;
        // The count comes from the file: it must fit in what is left before anything is allocated.
        if (size > record.GetRemaining()) V_RAISE(L_FERROR_INTERNAL, "Object Data Length", GetObjId());
        std::unique_ptr<uint8_t[]> data(new uint8_t[size]);
        record.Read(data.get(), size);
        m_data = std::move(data);
        m_size = size;
    });
}

CLUserDefined::~CLUserDefined() = default;

int32_t CLUserDefined::OpenUserDefined() {
    return V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        return m_owner->Lock(m_localId);
    });
}

void CLUserDefined::CloseUserDefined() {
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_owner->Unlock(m_localId);
    });
}

void CLUserDefined::SetBinData(const void* bytes, uint32_t n) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!bytes && n != 0) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", GetObjId());
        V_REQUIRE_RECORD_ROOM(n, kMaxRecordBytes, "user data bytes", GetObjId());
        // The new block is made before the old one goes, so a failure keeps the old data.
        std::unique_ptr<uint8_t[]> data;
        if (n != 0) {
            data.reset(new uint8_t[n]);
            std::memcpy(data.get(), bytes, n);
        }
        m_data = std::move(data);
        m_size = n;
        MarkModified();
    });
}

void CLUserDefined::AppendBinData(const void* bytes, uint32_t n) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!bytes && n != 0) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", GetObjId());
        const uint64_t total = static_cast<uint64_t>(m_size) + n;
        V_REQUIRE_RECORD_ROOM(total, kMaxRecordBytes, "user data bytes", GetObjId());
        if (n != 0) {
            std::unique_ptr<uint8_t[]> data(new uint8_t[total]);
            if (m_size != 0) std::memcpy(data.get(), m_data.get(), m_size);
            std::memcpy(data.get() + m_size, bytes, n);
            m_data = std::move(data);
            m_size = static_cast<uint32_t>(total);
        }
        MarkModified();
    });
}

void CLUserDefined::ClearBinData() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_data.reset();
        m_size = 0;
        MarkModified();
    });
}

void CLUserDefined::GetBinData(void** bytes, uint32_t* n) {
    V_GUARD(GetObjId(), {
        if (!bytes || !n) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", GetObjId());
        if (!m_data || m_size == 0) {
            *bytes = nullptr;
            *n = 0;
            return;
        }
        CVantuManager* manager = g_pVantuManager;
        if (!manager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        manager->ResetResultBuffer();
        manager->AppendToResultBuffer(m_data.get(), m_size);
        *bytes = manager->ResultData();
        *n = m_size;
    });
}

void CLUserDefined::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLUserDefined **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "DataSize: ", &remaining);
    L_AddUIntStr(buffer, m_size, &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

void CLUserDefined::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteU32(m_size);
        if (m_size != 0) buffer.Append(m_data.get(), m_size);
    });
}

void RegisterUserDefinedClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_USERDEFINED, {vantu::LoadObject<CLUserDefined>, nullptr});
}
