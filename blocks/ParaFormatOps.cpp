#include "blocks/ParaFormatOps.h"

#include "core/PlainField.h"

namespace vantu {

void ParaFormatOps::SetTabs(const _LS_TAB* tabs, int32_t count) {
    m_holder.CheckWritable();
    m_format.Tabs().Set(tabs, count, m_holder.GetObjId());
    if (m_tabsBit == TabsBit::kSetWithTabs) m_format.AddBits(kParTabs);
    m_holder.MarkModified();
}

void ParaFormatOps::SetParFormat(const _LS_PARATTR& format) {
    m_holder.CheckWritable();
    m_format.Apply(format, m_holder.GetObjId());
    m_holder.MarkModified();
}

void ParaFormatOps::ClearBits(uint32_t bits) {
    m_holder.CheckWritable();
    m_format.ClearBits(bits);
    m_holder.MarkModified();
}

void ParaFormatOps::AddTab(const _LS_TAB& tab) {
    m_holder.CheckWritable();
    m_format.Tabs().Add(tab);
    m_holder.MarkModified();
}

void ParaFormatOps::DeleteTab(const _LS_TAB& tab) {
    m_holder.CheckWritable();
    if (m_format.Tabs().Delete(tab, m_holder.GetObjId())) m_holder.MarkModified();
}

void ParaFormatOps::DeleteAllTabs() {
    m_holder.CheckWritable();
    m_format.Tabs().Clear();
    m_holder.MarkModified();
}

void ParaFormatOps::InitTabIterator() {
    m_holder.WarnIfNotOpened();
    m_format.Tabs().InitCursor();
}

void ParaFormatOps::NextTab(_LS_TAB* tab, uint32_t* found) {
    if (m_order == NextTabOrder::kArgFirst) {
        RequireArg(found, m_holder.GetObjId());
        m_holder.WarnIfNotOpened();
    } else {
        m_holder.WarnIfNotOpened();
        RequireArg(found, m_holder.GetObjId());
    }
    *found = m_format.Tabs().Next(tab, m_holder.GetObjId()) ? 1u : 0u;
}

} // namespace vantu
