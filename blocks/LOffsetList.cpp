// Keeps an ascending key table of letter positions and hands out its keys from a counter that only
// goes up. Callers hold a key and ask for the position, so the two shift methods can move every
// position without any key changing. Add, Remove and both shifts mark the object modified before
// they touch the table, while Get, Next and Write leave the mark alone. Loading and the record
// check read entries through one codec and one function, so both apply the same rules to a record.
// The walk cursor is shared by Next and Remove, which passes it to the table's erase.
#define VANTU_UNIT "LOffsetList"

#include "blocks/LOffsetList.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

constexpr const char kNotFound[] = "Not found";

// One stored entry: the key and the position; the spare entry has key 0.
struct AnchorCodec {
    using Entry = std::pair<uint32_t, int32_t>;
    uint32_t Width() const { return 8; }
    void Write(CLObjData& buf, const Entry& e) const {
        buf.WriteOffsetId(e.first);
        // The position travels as its 32-bit pattern, so a negative one survives the round trip:
        // -1 is stored as 0xFFFFFFFF and read back as -1.
        buf.WriteU32(static_cast<uint32_t>(e.second));
    }
    template <class Data> bool Read(Data& buf, Entry& e) const {
        // An entry without its key is an error, but the result of reading the position is only
        // handed back, because the position can be the last value in the record.
        if (!buf.ReadOffsetId(e.first)) V_RAISE(L_FERROR_FILEFORMAT, "Data Length", 0);
        uint32_t position = 0;
        bool more = buf.ReadU32(position);
        e.second = static_cast<int32_t>(position);
        return more;
    }
    bool IsSpare(const Entry& e) const { return e.first == 0; }
};

// The stored anchors, read by the load form into the list and by the check with a sink that keeps
// nothing.
template <class Add> void ReadAnchors(CLObjData& record, uint32_t& spare, Add&& add) {
    record.ReadSpareList(AnchorCodec{}, spare, std::forward<Add>(add), SpareOrder::Last);
}

} // namespace

CLOffsetList::CLOffsetList(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_OFFSETLIST, parentLocalId) {}

// The spare count starts at 0 here, not at the two of a new list, because it is taken from the
// record.
CLOffsetList::CLOffsetList(CVantuObjList* table, uint32_t expectedType, CLObjData& record)
    : CVantuObject(table, expectedType, record), m_spare(0) {
    V_GUARD(GetObjId(), {
        // Room for every entry the record can hold: the list is not copied while it fills.
        m_anchors.Reserve(record.GetRemaining() / AnchorCodec{}.Width());
        ReadAnchors(record, m_spare, [&](const AnchorCodec::Entry& e) {
            m_anchors.LoadAppend(e.first, e.second);
            // Key 0xFFFFFFFF leaves no key to hand out: the counter stays at 2^32.
            uint64_t after = static_cast<uint64_t>(e.first) + 1;
            // The maximum is kept, so the counter does not depend on the order of the entries.
            // Keys 3 and 7 leave it at 8, and a record without anchors leaves it at 1.
            if (after > m_nextKey) m_nextKey = after;
        });
        m_anchors.LoadDone();
        m_cursor = m_anchors.NextLive(0);
    });
}

void CLOffsetList::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, OBJTYP_OFFSETLIST, record, [&] {
        uint32_t spare = 0;
        ReadAnchors(record, spare, KeepNothing{});
    });
}

size_t CLOffsetList::Find(uint32_t key) {
    const size_t at = m_anchors.Find(key);
    // Raising here lets callers use the returned position without a check of their own.
    if (at == Table::End()) V_RAISE(L_ERROR_RANGE, kNotFound, GetObjId());
    return at;
}

CLOffsetList::~CLOffsetList() = default;

uint32_t CLOffsetList::Add(int32_t position) {
    // The counter moves only after the append, so a failed append uses up no key. Spare entries
    // are consumed one per add and refilled with two when none is left: from 2 the count goes 1,
    // 0, 2. Anchors plus spares thus go from 2 to 2, 2 and then 5, growing in steps of three.
    return V_GUARD_LIST({
        MarkModified();
        // Keys are never reused: once the last one is issued the list takes no new anchor.
        if (m_nextKey > 0xFFFFFFFFu) V_RAISE(L_FERROR_INTERNAL, "offset list", GetObjId());
        uint32_t key = static_cast<uint32_t>(m_nextKey);
        m_anchors.Append(key, position);
        ++m_nextKey;
        m_spare = m_spare == 0 ? 2 : m_spare - 1;
        return key;
    });
}

void CLOffsetList::Remove(uint32_t key) {
    // An unknown key raises before the table or the spare count changes. A removed anchor becomes
    // a spare entry, so the stored total stays the same.
    V_GUARD_LIST({
        MarkModified();
        // The cursor stays on its anchor; on the removed one it moves to the next.
        m_anchors.Erase(Find(key), m_cursor);
        ++m_spare;
    });
}

int32_t CLOffsetList::Get(uint32_t key) {
    return V_GUARD_LIST({
        return m_anchors.ValueAt(Find(key));
    });
}

int32_t CLOffsetList::Next(uint32_t* key, int32_t* position) {
    if (m_cursor == Table::End()) return 0;
    if (key) *key = m_anchors.KeyAt(m_cursor);
    if (position) *position = m_anchors.ValueAt(m_cursor);
    m_cursor = m_anchors.NextLive(m_cursor + 1);
    return 1;
}

void CLOffsetList::ShiftAfterInsert(int32_t pos, uint32_t n) {
    V_GUARD_LIST({
        MarkModified();
        m_anchors.ForEachValue([&](int32_t& p) {
            // The sum is formed unsigned because signed overflow is undefined. With pos 5 and n 3,
            // position 4 stays and 5 becomes 8.
            if (p >= pos) p = static_cast<int32_t>(static_cast<uint32_t>(p) + n);
        });
    });
}

void CLOffsetList::AdjustAfterDelete(_LS_COUNTRANGE deleted) {
    V_GUARD_LIST({
        MarkModified();
        const int32_t f = deleted.first, l = deleted.last;
        const uint32_t gone = static_cast<uint32_t>(l) - static_cast<uint32_t>(f);
        m_anchors.ForEachValue([&](int32_t& p) {
            // A position equal to first matches neither case and stays. Deleting [10, 15) keeps
            // 10, moves 12 to 10, 15 to 10 and 20 to 15.
            if (f < p && p < l)
                p = f;
            else if (p >= l)
                p = static_cast<int32_t>(static_cast<uint32_t>(p) - gone);
        });
    });
}

void CLOffsetList::Dump(char* buffer, size_t size) {
    if (buffer == nullptr || size == 0) return;
    try {
        // The dump is appended to the text already in the buffer, so only the room behind that
        // text counts.
        size_t remaining = size - strnlen(buffer, size);
        L_AddStr(buffer, "********** CLOffsetList **********\n", &remaining);
        L_AddStr(buffer, "LocalId: ", &remaining);
        L_AddUIntStr(buffer, GetLocalId(), &remaining);
        L_AddStr(buffer, "\n", &remaining);
        L_AddStr(buffer, "Offset List: \n{", &remaining);
        m_anchors.ForEach([&](uint32_t key, int32_t p) {
            L_AddStr(buffer, "(", &remaining);
            L_AddUIntStr(buffer, key, &remaining);
            L_AddStr(buffer, ",", &remaining);
            L_AddIntStr(buffer, p, &remaining);
            L_AddStr(buffer, ")", &remaining);
            L_AddStr(buffer, ",", &remaining);
        });
        L_AddStr(buffer, "}\n", &remaining);
    } catch (CLError* e) {
        e->Erase();
        if (g_pVantuManager && g_pVantuManager->GetLog())
            g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, __LINE__, "Structure error in file",
                                                L_FERROR_INTERNAL, GetObjId(), 0);
    } catch (...) {
        if (g_pVantuManager && g_pVantuManager->GetLog())
            g_pVantuManager->GetLog()->NewError("TRV", VANTU_UNIT, __LINE__, "Structure error in file",
                                                L_FERROR_INTERNAL, GetObjId(), 0);
    }
}

void CLOffsetList::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteSpareList(
            AnchorCodec{}, static_cast<uint32_t>(m_anchors.Size()), m_spare,
            [&](auto&& emit) {
                // Straight from the anchors: a save leaves the walk where it was.
                m_anchors.ForEach([&](uint32_t key, const int32_t& p) { emit(AnchorCodec::Entry{key, p}); });
            },
            "offset list");
    });
}
