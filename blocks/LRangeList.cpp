#define VANTU_UNIT "LRangeList"

#include "blocks/LRangeList.h"

#include <cstring>
#include <utility>

#include "VantuDump.h"
#include "blocks/SaveGuard.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

constexpr const char kNotFound[] = "Not found";
constexpr const char kListName[] = "Range list";

// One stored entry: the id and its range; the spare entry has id 0.
struct RangeCodec {
    using Entry = std::pair<uint32_t, _LS_COUNTRANGE>;
    uint32_t Width() const { return 12; }
    void Write(CLObjData& buf, const Entry& e) const {
        buf.WriteRangeId(e.first);
        buf.WriteCountRange(e.second);
    }
    bool Read(CLObjData& buf, Entry& e) const {
        if (!buf.ReadRangeId(e.first)) V_RAISE(L_FERROR_FILEFORMAT, "Data Length", 0);
        return buf.ReadCountRange(e.second);
    }
    bool IsSpare(const Entry& e) const { return e.first == 0; }
};

// The stored ranges and the last id, read by the load form into the list and by the check with a
// sink that keeps nothing: add(entry) for every live entry. Returns whether the record holds the
// last id (a stored count of 0 that ends the record is an empty list without one), read into
// `lastId`.
template <class Add> bool ReadRanges(CLObjData& record, uint32_t& spare, Add&& add, uint32_t& lastId) {
    bool live = false;
    const bool more = record.ReadSpareList(
        RangeCodec{}, spare,
        [&](const RangeCodec::Entry& e) {
            live = true;
            add(e);
        },
        SpareOrder::Last);
    if (!more && !live && spare == 0) return false;
    record.ReadU32(lastId);
    return true;
}

// Bounds move with the letters in 32-bit arithmetic; the page keeps letter counts inside i32.
int32_t Plus(int32_t b, uint32_t n) { return static_cast<int32_t>(static_cast<uint32_t>(b) + n); }

int32_t ShiftBound(int32_t b, int32_t pos, uint32_t n) { return (b > pos && b != 0) ? Plus(b, n) : b; }

int32_t AdjustBound(int32_t b, int32_t f, int32_t l) {
    if (f < b && b < l) return f;
    if (b >= l) {
        int64_t moved = static_cast<int64_t>(b) - (static_cast<int64_t>(l) - f);
        return moved < 0 ? 0 : static_cast<int32_t>(moved);
    }
    return b;
}

} // namespace

CLRangeList::CLRangeList(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_RANGELIST, parentLocalId), m_cursor(m_ranges.end()) {}

CLRangeList::CLRangeList(CVantuObjList* table, uint32_t expectedType, CLObjData& record)
    : CVantuObject(table, expectedType, record), m_cursor(m_ranges.end()), m_spare(0) {
    V_GUARD(GetObjId(), {
        uint32_t highest = 0;
        uint32_t stored = 0;
        const auto add = [&](const RangeCodec::Entry& e) {
            // Stored lists come in ascending id: each id goes straight to the end. Of an id stored
            // twice the later entry holds.
            m_ranges.insert_or_assign(m_ranges.end(), e.first, e.second);
            if (e.first > highest) highest = e.first;
        };
        // A damaged last id below a live id would hand that id out again and overwrite its range;
        // the highest id read wins.
        if (ReadRanges(record, m_spare, add, stored)) m_lastId = stored > highest ? stored : highest;
        m_cursor = m_ranges.begin();
    });
}

void CLRangeList::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_RANGELIST, record, [&] {
        uint32_t spare = 0, lastId = 0;
        ReadRanges(record, spare, KeepNothing{}, lastId);
    });
}

CLRangeList::~CLRangeList() = default;

CLRangeList::Map::iterator CLRangeList::Find(uint32_t id) {
    Map::iterator it = m_ranges.find(id);
    if (it == m_ranges.end()) V_RAISE(L_ERROR_RANGE, kNotFound, GetObjId());
    return it;
}

void CLRangeList::Erase(Map::iterator at) {
    if (m_cursor == at) ++m_cursor;
    m_ranges.erase(at);
}

uint32_t CLRangeList::NextId() const {
    // Ids are never reused: once the last one is issued the list takes no new range.
    if (m_lastId == 0xFFFFFFFFu) V_RAISE(L_FERROR_INTERNAL, kListName, GetObjId());
    return m_lastId + 1;
}

uint32_t CLRangeList::Add(_LS_COUNTRANGE range) {
    return V_GUARD_LIST({
        MarkModified();
        uint32_t id = NextId();
        m_ranges.emplace(id, range);
        m_lastId = id;
        SpareAfterAdd();
        return id;
    });
}

uint32_t CLRangeList::Split(uint32_t id, int32_t pos) {
    return V_GUARD_LIST({
        MarkModified();
        Map::iterator it = Find(id);
        uint32_t added = NextId();
        m_ranges.emplace(added, _LS_COUNTRANGE{pos, it->second.last});
        it->second.last = pos;
        m_lastId = added;
        SpareAfterAdd();
        return added;
    });
}

uint32_t CLRangeList::Merge(uint32_t id1, uint32_t id2) {
    return V_GUARD_LIST({
        MarkModified();
        Map::iterator first = Find(id1);
        Map::iterator second = Find(id2);
        // Merging a range with itself would erase it and hand back an id that names nothing.
        if (first != second) {
            first->second.last = second->second.last;
            Erase(second);
            ++m_spare;
        }
        return id1;
    });
}

void CLRangeList::Get(uint32_t id, _LS_COUNTRANGE* range) {
    V_GUARD_LIST({
        if (id == 0) {
            static constexpr const char kNullId[] = "Null Range Id";
            if (g_pVantuManager) {
                g_pVantuManager->SetLastError(L_ERROR_RANGE, kNullId, GetObjId(), VANTU_UNIT, __LINE__);
                if (CLLog* log = g_pVantuManager->GetLog())
                    log->NewError("TRV", VANTU_UNIT, __LINE__, kNullId, L_ERROR_RANGE, GetObjId(), 2);
            }
            if (range) *range = _LS_COUNTRANGE{0, 0};
            return;
        }
        Map::iterator it = Find(id);
        if (range) *range = it->second;
    });
}

void CLRangeList::Set(uint32_t id, _LS_COUNTRANGE range) {
    V_GUARD_LIST({
        MarkModified();
        Find(id)->second = range;
    });
}

void CLRangeList::Delete(uint32_t id) {
    V_GUARD_LIST({
        MarkModified();
        Erase(Find(id));
        ++m_spare;
    });
}

int32_t CLRangeList::Next(uint32_t* id, _LS_COUNTRANGE* range) {
    if (m_cursor == m_ranges.end()) return 0;
    if (id) *id = m_cursor->first;
    if (range) *range = m_cursor->second;
    ++m_cursor;
    return 1;
}

void CLRangeList::ShiftAfterInsert(int32_t pos, uint32_t n) {
    V_GUARD_LIST({
        MarkModified();
        for (auto& [id, r] : m_ranges) {
            if (pos != -1) {
                r.first = ShiftBound(r.first, pos, n);
                r.last = ShiftBound(r.last, pos, n);
            } else {
                // In front of the first letter: a range that starts at 0 takes the letters in.
                if (r.first > 0) r.first = Plus(r.first, n);
                if (r.last >= 0) r.last = Plus(r.last, n);
            }
        }
    });
}

void CLRangeList::AdjustAfterDelete(_LS_COUNTRANGE deleted) {
    V_GUARD_LIST({
        MarkModified();
        for (auto& [id, r] : m_ranges) {
            r.first = AdjustBound(r.first, deleted.first, deleted.last);
            r.last = AdjustBound(r.last, deleted.first, deleted.last);
        }
    });
}

void CLRangeList::Dump(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLRangeList **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, GetLocalId(), &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "TextRange List: \n{", &remaining);
    for (const auto& [id, r] : m_ranges) {
        L_AddStr(buffer, "(", &remaining);
        L_AddUIntStr(buffer, id, &remaining);
        L_AddStr(buffer, ",", &remaining);
        L_AddCountRangeStr(buffer, r, &remaining);
        L_AddStr(buffer, ")", &remaining);
        L_AddStr(buffer, ",", &remaining);
    }
    L_AddStr(buffer, "}\n", &remaining);
}

void CLRangeList::Write(CLObjData& buffer) {
    vantu::GuardSave(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        WriteBase(buffer);
        uint32_t live = static_cast<uint32_t>(m_ranges.size());
        buffer.WriteSpareList(
            RangeCodec{}, live, m_spare,
            [&](auto&& emit) {
                // The walk cursor does the walk, from the first range.
                m_cursor = m_ranges.begin();
                uint32_t id = 0;
                _LS_COUNTRANGE r{};
                while (Next(&id, &r)) emit(RangeCodec::Entry{id, r});
            },
            kListName);
        buffer.WriteU32(m_lastId);
    });
}
