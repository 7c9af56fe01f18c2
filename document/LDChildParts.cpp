#define VANTU_UNIT "LDChildParts"

#include "document/LDChildParts.h"

#include <cstring>

#include "core/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace vantu {

namespace {

constexpr const char kNullId[] = "NULL_ID not allowed";
constexpr const char kNullArgument[] = "Null pointer argument";

// A cursor of the list's own registry, freed on every way out.
class OwnCursor {
public:
    explicit OwnCursor(CLObjIdList& list) : m_list(list) { m_list.CreateIterator(&m_handle); }
    ~OwnCursor() { m_list.DeleteIterator(m_handle); }
    OwnCursor(const OwnCursor&) = delete;
    OwnCursor& operator=(const OwnCursor&) = delete;
    L_ITERATOR Handle() const { return m_handle; }

private:
    CLObjIdList& m_list;
    L_ITERATOR m_handle = nullptr;
};

} // namespace

// ---- references ---------------------------------------------------------------------------------

void RefList::Add(_LS_OBJID id, bool refuseNull) {
    m_holder.CheckWritable();
    if (refuseNull && id == 0) V_RAISE(L_ERROR_PARAMETER, kNullId, m_holder.GetObjId());
    m_list.Add(id);
    m_holder.MarkModified();
}

void RefList::Insert(_LS_OBJID after, _LS_OBJID id, bool refuseNull) {
    m_holder.CheckWritable();
    if (refuseNull && id == 0) V_RAISE(L_ERROR_PARAMETER, kNullId, m_holder.GetObjId());
    m_list.Insert(after, id);
    m_holder.MarkModified();
}

void RefList::Remove(_LS_OBJID id) {
    m_holder.CheckWritable();
    m_list.Remove(id);
    m_holder.MarkModified();
}

void RefList::ChangeOrder(_LS_OBJID first, _LS_OBJID second) {
    m_holder.CheckWritable();
    m_list.ChangeOrder(first, second);
    m_holder.MarkModified();
}

void RefList::CreateIterator(L_ITERATOR* handle) {
    if (!handle) return;
    m_holder.WarnIfNotOpened();
    m_list.CreateIterator(handle);
}

void RefList::DeleteIterator(L_ITERATOR handle) {
    m_holder.WarnIfNotOpened();
    m_list.DeleteIterator(handle);
}

void RefList::InitIterator(L_ITERATOR handle, int32_t fromEnd) {
    m_holder.WarnIfNotOpened();
    m_list.InitIterator(handle, fromEnd != 0);
}

uint32_t RefList::Step(_LS_OBJID* id, L_ITERATOR handle, bool forward) {
    m_holder.WarnIfNotOpened();
    RequireOut(id, m_holder.GetObjId());
    _LS_OBJID found = 0;
    const bool more = forward ? m_list.NextId(found, handle) : m_list.PrevId(found, handle);
    *id = more ? found : 0;
    return more ? 1u : 0u;
}

uint32_t RefList::Next(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, true); }

uint32_t RefList::Prev(_LS_OBJID* id, L_ITERATOR handle) { return Step(id, handle, false); }

uint32_t RefList::Count(uint32_t* count) {
    RequireOut(count, m_holder.GetObjId());
    const uint32_t n = m_list.GetNumberOfIds();
    *count = n;
    return n;
}

bool RefList::Holds(_LS_OBJID id, bool purge) {
    if (!purge) {
        bool found = false;
        m_list.ForEach([&](_LS_OBJID entry) { found = found || entry == id; });
        return found;
    }
    OwnCursor cursor(m_list);
    m_list.InitIterator(cursor.Handle(), false);
    _LS_OBJID entry = 0;
    while (m_list.NextId(entry, cursor.Handle()))
        if (entry == id) return true;
    return false;
}

// ---- paragraph formats -------------------------------------------------------------------------

void ParaFormatOps::SetTabs(const _LS_TAB* tabs, int32_t count) {
    m_holder.CheckWritable();
    m_format.Tabs().Set(tabs, count, m_holder.GetObjId());
    m_format.AddBits(kParTabs);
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
    m_holder.WarnIfNotOpened();
    RequireOut(found, m_holder.GetObjId());
    *found = m_format.Tabs().Next(tab, m_holder.GetObjId()) ? 1u : 0u;
}

void ParaFormatOps::GetTabs(_LS_TAB** tabs, int32_t* count) const {
    m_format.Tabs().CopyOut(tabs, count, m_holder.GetObjId());
}

// ---- the object itself --------------------------------------------------------------------------

namespace {

CVantuObjList& OwnerOf(CVantuObject& object) {
    CVantuObjList* table = object.GetOwner();
    if (!table) V_RAISE(L_FERROR_INTERNAL, "", object.GetObjId());
    return *table;
}

} // namespace

int32_t LockSelf(CVantuObject& object) { return OwnerOf(object).Lock(object.GetLocalId()); }

int32_t UnlockSelf(CVantuObject& object) { return OwnerOf(object).Unlock(object.GetLocalId()); }

void ParkSelf(CVantuObject& object) {
    CVantuObjList& table = OwnerOf(object);
    object.Detach();
    table.PutToScratch(object.GetLocalId());
}

// ---- names and plain fields ---------------------------------------------------------------------

void RequireOut(const void* out, _LS_OBJID owner) {
    if (!out) V_RAISE(L_ERROR_PARAMETER, kNullArgument, owner);
}

void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID owner) {
    RequireOut(text, owner);
    name.assign(text);
}

void HandOutName(const std::u16string& text, const VWCHAR** out, _LS_OBJID owner) {
    RequireOut(out, owner);
    if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", owner);
    g_pVantuManager->ResetResultBuffer();
    *out = g_pVantuManager->AppendWStringToResultBuffer(text.c_str());
}

// ---- dumps --------------------------------------------------------------------------------------

DumpLines::DumpLines(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    m_buffer = buffer;
    m_remaining = size - strnlen(buffer, size);
}

void DumpLines::Title(const char* name) {
    if (!m_buffer) return;
    L_AddStr(m_buffer, "********** ", &m_remaining);
    L_AddStr(m_buffer, name, &m_remaining);
    L_AddStr(m_buffer, " **********\n", &m_remaining);
}

void DumpLines::UInt(const char* label, uint32_t value) {
    Line(label, [&](char* b, size_t* r) { L_AddUIntStr(b, value, r); });
}

void DumpLines::Int(const char* label, int32_t value) {
    Line(label, [&](char* b, size_t* r) { L_AddIntStr(b, value, r); });
}

void DumpLines::Text(const char* label, const char* text) {
    Line(label, [&](char* b, size_t* r) { L_AddStr(b, text, r); });
}

void DumpLines::WText(const char* label, const std::u16string& text) {
    Line(label, [&](char* b, size_t* r) { L_AddWString(b, text, r); });
}

} // namespace vantu
