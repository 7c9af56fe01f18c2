#define VANTU_UNIT "LLFieldCode"

#include "logical/LLFieldCode.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/LogOnly.h"
#include "core/VantuObjList.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace {

constexpr uint32_t kVersionIntParam = 0x1006;

} // namespace

namespace vantu {

void CountCrossRef(CVantuObject& target, int32_t& counter, bool add, const char* unit) {
    if (!add && counter <= 0) {
        LogOnly(unit, __LINE__, "Cross reference counter below 0", L_FERROR_INTERNAL, target.GetObjId());
        counter = 0;
        return;
    }
    counter += add ? 1 : -1;
    // The counter is a stored field: without the mark a changed count would be lost on saving.
    CVantuObjList* table = target.GetOwner();
    if (table && !table->IsReadOnly()) target.MarkModified();
}

} // namespace vantu

CLLFieldCode::CLLFieldCode(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LFIELDCODE, parentLocalId) {}

CLLFieldCode::CLLFieldCode(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LFIELDCODE, record) {
    V_GUARD(GetObjId(), {
        record.ReadU32(m_fieldType);
        m_span.Read(record);
        record.ReadI32(m_crossRefCounter);
        if (record.AtLeast(kVersionIntParam)) record.ReadI32(m_intParam1);
    });
}

CLLFieldCode::~CLLFieldCode() = default;

void CLLFieldCode::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteU32(m_fieldType);
        m_span.Write(buffer);
        buffer.WriteI32(m_crossRefCounter);
        if (buffer.AtLeast(kVersionIntParam)) buffer.WriteI32(m_intParam1);
    });
}

int32_t CLLFieldCode::OpenLFieldCode() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLFieldCode::CloseLFieldCode() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLFieldCode::DeleteLFieldCode() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        {
            vantu::PageHold page;
            page.OpenOfFile(*this);
            m_span.Clear(*this, *page, kMarks);
        }
        Delete();
    });
}

void CLLFieldCode::Delete() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (m_span.IsSet()) {
            // In a deletion of the paragraph the marks and the range entry go too; a page that
            // cannot be reached stops nothing.
            vantu::CleanUpStep(true, VANTU_UNIT, GetObjId(), [&] {
                vantu::PageHold page;
                page.OpenOfFile(*this);
                m_span.Clear(*this, *page, kMarks, true);
            });
        }
        CVantuObject::Delete();
    });
}

void CLLFieldCode::AddCrossRef() {
    V_GUARD(GetObjId(), { vantu::CountCrossRef(*this, m_crossRefCounter, true, VANTU_UNIT); });
}

void CLLFieldCode::ReleaseCrossRef() {
    V_GUARD(GetObjId(), { vantu::CountCrossRef(*this, m_crossRefCounter, false, VANTU_UNIT); });
}

V_FIELD(CLLFieldCode, Type, uint32_t, m_fieldType)
V_FIELD(CLLFieldCode, IntParam1, int32_t, m_intParam1)

void CLLFieldCode::GetCrossRefCounter(int32_t* counter) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_crossRefCounter, counter); });
}

void CLLFieldCode::SetRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Set(*this, *page, range, kMarks);
    });
}

void CLLFieldCode::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        *range = _LS_COUNTRANGE{-1, -1};
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Get(*this, *page, range);
    });
}

void CLLFieldCode::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLFieldCode")
        .UInt("LocalId: ", m_localId)
        .Name("Field Code Type: ", L_GetFieldCodeTypeName(m_fieldType));
    if (vantu::LetterSpan::Ranged(*this))
        out.UInt("Text Range Id: ", m_span.rangeId);
    else
        out.UInt("Begin Offset ", m_span.anchors.begin).UInt("End Offset: ", m_span.anchors.end);
    out.Int("Cross Reference Counter: ", m_crossRefCounter).Int("IntParam1: ", m_intParam1);
}
