// The document info's interface operations; failures carry the logical document's unit, as they
// belong to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/DocInfoOperation.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/LDLogicalDocument.h"

namespace vantu::docinfo {

namespace {

constexpr const char kDataLength[] = "Data Length Error";

} // namespace

SectionHold::SectionHold() : m_manager(g_pVantuManager) {
    if (!m_manager) V_RAISE(L_ERROR_MUSTINIT, "", 0);
    m_manager->Enter();
}

SectionHold::~SectionHold() {
    try {
        m_manager->Leave();
    } catch (...) {
    }
}

void RaiseInternal() { V_RAISE(L_FERROR_INTERNAL, "", 0); }

void Guarded(CLDLogicalDocument& document) {
    document.CheckWritable();
    document.MarkModified();
}

uint32_t LockDocument(CLDLogicalDocument& document) {
    CVantuObjList* table = document.GetOwner();
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return static_cast<uint32_t>(table->Lock(document.GetLocalId()));
}

uint32_t UnlockDocument(CVantuObjList* table, uint32_t localId) {
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return static_cast<uint32_t>(table->Unlock(localId));
}

void CheckCount(const CLObjData& record, uint64_t count, uint64_t leastEach, _LS_OBJID owner) {
    if (count * leastEach > record.GetRemaining()) V_RAISE(L_FERROR_FILEFORMAT, kDataLength, owner);
}

} // namespace vantu::docinfo
