#define VANTU_UNIT "LTextRanges"

#include "logical/LTextRanges.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"

namespace {

// A list without runs: only the end mark.
constexpr uint8_t kNoRuns[4] = {0, 0, 0, 0};

} // namespace

CLTextRanges::CLTextRanges(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_TEXTRANGES, parentLocalId), m_runs(std::begin(kNoRuns), std::end(kNoRuns)) {}

CLTextRanges::CLTextRanges(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_TEXTRANGES, record) {
    V_GUARD(GetObjId(), {
        // Whatever follows the base part is the runs; they are copied, never interpreted here.
        const uint32_t n = record.GetRemaining();
        m_runs.resize(n);
        if (n != 0) record.Read(m_runs.data(), n);
    });
}

CLTextRanges::~CLTextRanges() = default;

void CLTextRanges::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        if (!m_runs.empty()) buffer.Append(m_runs.data(), static_cast<uint32_t>(m_runs.size()));
    });
}

void CLTextRanges::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLTextRanges **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

void RegisterTextRangesClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_TEXTRANGES, {vantu::LoadObject<CLTextRanges>, nullptr});
}
