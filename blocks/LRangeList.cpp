#define VANTU_UNIT "LRangeList"

#include "blocks/LRangeList.h"

#include <cstring>
#include <utility>

#include "VantuDump.h"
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
    template <class Data> bool Read(Data& buf, Entry& e) const {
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
    : CVantuObject(table, OBJTYP_RANGELIST, parentLocalId) {}

CLRangeList::CLRangeList(CVantuObjList* table, uint32_t expectedType, CLObjData& record)
    : CVantuObject(table, expectedType, record), m_spare(0) {
    V_GUARD(GetObjId(), {
        uint32_t highest = 0;
        uint32_t stored = 0;
        // Room for every entry the record can hold: the list is not copied while it fills.
        m_ranges.Reserve(record.GetRemaining() / RangeCodec{}.Width());
        const auto add = [&](const RangeCodec::Entry& e) {
            m_ranges.LoadAppend(e.first, e.second);
            if (e.first > highest) highest = e.first;
        };
        const bool hasLastId = ReadRanges(record, m_spare, add, stored);
        m_ranges.LoadDone();
        // A damaged last id below a live id would hand that id out again and overwrite its range;
        // the highest id read wins.
        if (hasLastId) m_lastId = stored > highest ? stored : highest;
        m_cursor = m_ranges.NextLive(0);
    });
}

void CLRangeList::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_RANGELIST, record, [&] {
        uint32_t spare = 0, lastId = 0;
        ReadRanges(record, spare, KeepNothing{}, lastId);
    });
}

CLRangeList::~CLRangeList() = default;

size_t CLRangeList::Find(uint32_t id) {
    const size_t at = m_ranges.Find(id);
    if (at == Table::End()) V_RAISE(L_ERROR_RANGE, kNotFound, GetObjId());
    return at;
}

void CLRangeList::Erase(size_t at) { m_ranges.Erase(at, m_cursor); }

uint32_t CLRangeList::NextId() const {
    // Ids are never reused: once the last one is issued the list takes no new range.
    if (m_lastId == 0xFFFFFFFFu) V_RAISE(L_FERROR_INTERNAL, kListName, GetObjId());
    return m_lastId + 1;
}

uint32_t CLRangeList::Add(_LS_COUNTRANGE range) {
    return V_GUARD_LIST({
        MarkModified();
        uint32_t id = NextId();
        m_ranges.Append(id, range);
        m_lastId = id;
        SpareAfterAdd();
        return id;
    });
}

uint32_t CLRangeList::Split(uint32_t id, int32_t pos) {
    return V_GUARD_LIST({
        MarkModified();
        const size_t at = Find(id);
        uint32_t added = NextId();
        m_ranges.Append(added, _LS_COUNTRANGE{pos, m_ranges.ValueAt(at).last});
        m_ranges.ValueAt(at).last = pos;
        m_lastId = added;
        SpareAfterAdd();
        return added;
    });
}

uint32_t CLRangeList::Merge(uint32_t id1, uint32_t id2) {
    return V_GUARD_LIST({
        MarkModified();
        const size_t first = Find(id1);
        const size_t second = Find(id2);
        // Merging a range with itself would erase it and hand back an id that names nothing.
        if (first != second) {
            m_ranges.ValueAt(first).last = m_ranges.ValueAt(second).last;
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
        const size_t at = Find(id);
        if (range) *range = m_ranges.ValueAt(at);
    });
}

void CLRangeList::Set(uint32_t id, _LS_COUNTRANGE range) {
    V_GUARD_LIST({
        MarkModified();
        m_ranges.ValueAt(Find(id)) = range;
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
    if (m_cursor == Table::End()) return 0;
    if (id) *id = m_ranges.KeyAt(m_cursor);
    if (range) *range = m_ranges.ValueAt(m_cursor);
    m_cursor = m_ranges.NextLive(m_cursor + 1);
    return 1;
}

void CLRangeList::ShiftAfterInsert(int32_t pos, uint32_t n) {
    V_GUARD_LIST({
        MarkModified();
        m_ranges.ForEachValue([&](_LS_COUNTRANGE& r) {
            if (pos != -1) {
                r.first = ShiftBound(r.first, pos, n);
                r.last = ShiftBound(r.last, pos, n);
            } else {
                // In front of the first letter: a range that starts at 0 takes the letters in.
                if (r.first > 0) r.first = Plus(r.first, n);
                if (r.last >= 0) r.last = Plus(r.last, n);
            }
        });
    });
}

void CLRangeList::AdjustAfterDelete(_LS_COUNTRANGE deleted) {
    V_GUARD_LIST({
        MarkModified();
        m_ranges.ForEachValue([&](_LS_COUNTRANGE& r) {
            r.first = AdjustBound(r.first, deleted.first, deleted.last);
            r.last = AdjustBound(r.last, deleted.first, deleted.last);
        });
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
    m_ranges.ForEach([&](uint32_t id, const _LS_COUNTRANGE& r) {
        L_AddStr(buffer, "(", &remaining);
        L_AddUIntStr(buffer, id, &remaining);
        L_AddStr(buffer, ",", &remaining);
        L_AddCountRangeStr(buffer, r, &remaining);
        L_AddStr(buffer, ")", &remaining);
        L_AddStr(buffer, ",", &remaining);
    });
    L_AddStr(buffer, "}\n", &remaining);
}

void CLRangeList::Write(CLObjData& buffer) {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        WriteBase(buffer);
        uint32_t live = static_cast<uint32_t>(m_ranges.Size());
        buffer.WriteSpareList(
            RangeCodec{}, live, m_spare,
            [&](auto&& emit) {
                // Straight from the ranges: a save leaves the walk where it was.
                m_ranges.ForEach([&](uint32_t id, const _LS_COUNTRANGE& r) { emit(RangeCodec::Entry{id, r}); });
            },
            kListName);
        buffer.WriteU32(m_lastId);
    });
}
