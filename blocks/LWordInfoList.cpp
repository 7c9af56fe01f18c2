#define VANTU_UNIT "LWordInfoList"

#include "blocks/LWordInfoList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "VantuDump.h"
#include "blocks/LOffsetList.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

struct EntryCodec {
    using Entry = CLWordInfoList::Entry;
    uint32_t Width() const { return 12; }
    void Write(CLObjData& buf, const Entry& e) const {
        buf.WriteLocalId(e.id);
        buf.WriteOffsetId(e.beginKey);
        buf.WriteOffsetId(e.endKey);
    }
    template <class Data> bool Read(Data& buf, Entry& e) const {
        buf.ReadLocalId(e.id);
        buf.ReadOffsetId(e.beginKey);
        return buf.ReadOffsetId(e.endKey);
    }
    bool IsSpare(const Entry& e) const { return e.id == 0; }
};

constexpr const char kNoParent[] = "Parent PhysicalPage not exist";

// The stored entries, read by the load form into the list and by the check with a sink that keeps
// nothing.
template <class Add> void ReadEntries(CLObjData& record, uint32_t& spare, Add&& add) {
    record.ReadSpareList(EntryCodec{}, spare, std::forward<Add>(add), SpareOrder::Last);
}

} // namespace

CLWordInfoList::CLWordInfoList(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_WORDINFOLIST, parentLocalId), m_cursor(m_entries.end()) {}

CLWordInfoList::CLWordInfoList(CVantuObjList* table, uint32_t expectedType, CLObjData& record)
    : CVantuObject(table, expectedType, record), m_cursor(m_entries.end()), m_spare(0) {
    V_GUARD(GetObjId(), {
        // Room for every entry the record can hold, so the index is not rehashed while it fills.
        m_index.reserve(record.GetRemaining() / 12);
        ReadEntries(record, m_spare, [&](const Entry& e) { Append(e); });
        m_cursor = m_entries.begin();
    });
}

void CLWordInfoList::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_WORDINFOLIST, record, [&] {
        uint32_t spare = 0;
        ReadEntries(record, spare, KeepNothing{});
    });
}

CLWordInfoList::~CLWordInfoList() = default;

// ---- entries ----------------------------------------------------------------------------------------------

void CLWordInfoList::Append(const Entry& entry) {
    const Iter at = m_entries.insert(m_entries.end(), entry);
    try {
        // A new id starts at this entry; a listed one keeps its first entry.
        ++m_index.try_emplace(entry.id, Slot{at, 0}).first->second.count;
    } catch (...) {
        m_entries.erase(at);
        throw;
    }
}

CLWordInfoList::Iter CLWordInfoList::Find(uint32_t id) {
    auto it = m_index.find(id);
    return it == m_index.end() ? m_entries.end() : it->second.first;
}

CLWordInfoList::Iter CLWordInfoList::FindOrFail(uint32_t id) {
    Iter at = Find(id);
    if (at == m_entries.end()) {
        _LS_OBJID named = m_owner ? m_owner->MakeObjId(id) : static_cast<_LS_OBJID>(id) << 32;
        V_RAISE(L_ERROR_OBJID, "Id not found", named);
    }
    return at;
}

void CLWordInfoList::Unlink(Iter at) {
    if (m_cursor == at) ++m_cursor;
    auto slot = m_index.find(at->id);
    if (slot != m_index.end()) {
        if (--slot->second.count == 0) {
            m_index.erase(slot);
        } else if (slot->second.first == at) {
            // The id is listed again further on (a file may hold it twice): that entry is first now.
            Iter next = std::next(at);
            while (next != m_entries.end() && next->id != at->id) ++next;
            slot->second.first = next;
        }
    }
    m_entries.erase(at);
}

bool CLWordInfoList::Vanished(uint32_t id) { return m_owner != nullptr && !m_owner->Exists(id); }

void CLWordInfoList::DropVanished() {
    for (Iter it = m_entries.begin(); it != m_entries.end();) {
        Iter here = it++;
        if (Vanished(here->id)) Unlink(here);
    }
}

void CLWordInfoList::Add(uint32_t id) {
    V_GUARD_LIST({
        if (id == 0) V_RAISE(L_ERROR_PARAMETER, "", GetObjId());
        MarkModified();
        Append(Entry{id, 0, 0});
        m_spare = m_spare == 0 ? 2 : m_spare - 1;
    });
}

void CLWordInfoList::Remove(uint32_t id) {
    V_GUARD_LIST({
        // The mark comes last here (a vanished word info leaves it alone), so the read-only
        // refusal is made first, before anything changes.
        if (m_owner && m_owner->IsReadOnly()) V_RAISE(L_ERROR_READONLY, "Cant Modify object", GetObjId());
        Iter at = FindOrFail(id);
        m_cursor = std::next(at);
        Unlink(at);
        if (Vanished(id)) {
            _LS_OBJID named = m_owner ? m_owner->MakeObjId(id) : static_cast<_LS_OBJID>(id) << 32;
            V_RAISE(L_ERROR_PARAMETER, "Object was deleted", named);
        }
        ++m_spare;
        MarkModified();
    });
}

void CLWordInfoList::SetRange(uint32_t id, uint32_t beginKey, uint32_t endKey) {
    V_GUARD_LIST({
        Iter at = FindOrFail(id);
        MarkModified();
        m_cursor = at;
        at->beginKey = beginKey;
        at->endKey = endKey;
    });
}

// ---- the walk
// ------------------------------------------------------------------------------------------------

void CLWordInfoList::InitIterator() {
    m_filterFirst = -1;
    m_filterLast = 0;
    m_cursor = m_entries.begin();
}

void CLWordInfoList::InitIteratorInRange(_LS_COUNTRANGE letters) {
    m_filterFirst = letters.first;
    m_filterLast = letters.last;
    m_cursor = m_entries.begin();
}

int32_t CLWordInfoList::Next(uint32_t* id, _LS_COUNTRANGE* range) {
    return V_GUARD_LIST({
        if (id) *id = 0;
        if (m_parentId == 0 || m_owner == nullptr) V_RAISE(L_ERROR_OBJID, kNoParent, 0);
        CVantuObject* page = m_owner->GetObject(m_parentId);
        if (page == nullptr) {
            m_parentId = 0;
            V_RAISE(L_ERROR_OBJID, kNoParent, 0);
        }
        // The page stays locked for the whole walk step and is released on every way out.
        vantu::HeldLock release(*m_owner, m_parentId);

        auto* anchors = dynamic_cast<IOffsetListOwner*>(page);
        if (anchors == nullptr) V_RAISE(L_ERROR_OBJID, kNoParent, 0);
        while (m_cursor != m_entries.end()) {
            Iter at = m_cursor++;
            if (Vanished(at->id)) {
                Unlink(at);
                continue;
            }
            // An entry without anchors ends the walk, even when entries follow.
            if (at->beginKey == 0 || at->endKey == 0) return 0;
            CLOffsetList* offsets = anchors->GetOffsetList();
            if (offsets == nullptr) V_RAISE(L_ERROR_RANGE, "Not found", GetObjId());
            int32_t b = offsets->Get(at->beginKey);
            int32_t e = offsets->Get(at->endKey);
            if (range) *range = _LS_COUNTRANGE{b, e};
            bool passes = m_filterFirst < 0 || (m_filterFirst <= b && b < m_filterLast) ||
                          (m_filterFirst <= e && e < m_filterLast);
            if (passes) {
                if (id) *id = at->id;
                return 1;
            }
        }
        return 0;
    });
}

uint32_t CLWordInfoList::GetCount() {
    return V_GUARD_LIST({
        DropVanished();
        return static_cast<uint32_t>(m_entries.size());
    });
}

int32_t CLWordInfoList::NextEntry(Entry* entry) {
    return V_GUARD_LIST({
        while (m_cursor != m_entries.end()) {
            Iter at = m_cursor++;
            if (Vanished(at->id)) {
                Unlink(at);
                continue;
            }
            if (entry) *entry = *at;
            return 1;
        }
        return 0;
    });
}

// ---- dump and stored form -------------------------------------------------------------------------------

void CLWordInfoList::Dump(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLWordInfoList **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, GetLocalId(), &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "WordInfo List: \n{", &remaining);
    for (const Entry& e : m_entries) {
        L_AddStr(buffer, "(", &remaining);
        L_AddUIntStr(buffer, e.id, &remaining);
        L_AddStr(buffer, ",", &remaining);
        L_AddUIntStr(buffer, e.beginKey, &remaining);
        L_AddStr(buffer, ",", &remaining);
        L_AddUIntStr(buffer, e.endKey, &remaining);
        L_AddStr(buffer, ")", &remaining);
        L_AddStr(buffer, ",", &remaining);
    }
    L_AddStr(buffer, "}\n", &remaining);
}

void CLWordInfoList::Write(CLObjData& buffer) {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        // A save comes between any two steps of the page's walk (the session save of another
        // thread too): the walk keeps its place and its filter. Dropping a vanished entry moves a
        // cursor that stands on it to the next one, as a step would.
        DropVanished();
        WriteBase(buffer);
        buffer.WriteSpareList(
            EntryCodec{}, static_cast<uint32_t>(m_entries.size()), m_spare,
            [&](auto&& emit) {
                for (const Entry& e : m_entries) emit(e);
            },
            "localId list");
    });
}
