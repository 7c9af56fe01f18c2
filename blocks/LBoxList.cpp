// Keeps boxes and rule lines in one list sorted by id, as two structures that mirror each other:
// the inherited m_entries, which the cursors walk, and m_index, which maps an id to its place
// there and to its entry. Enter and Remove change both together, so a key that a cursor yields can
// be looked up with m_index.at. The relative walks start from an id found in the index and move a
// cursor through m_entries, filtering by kind and paragraph. WriteBoxList and ReadBoxList turn the
// list into stored words and back, the reader through the public adders.
#define VANTU_UNIT "LBoxList"

#include "blocks/LBoxList.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

// The keys live in the identifier list underneath (so its cursors, registry and removal rule serve
// this list unchanged), kept in ascending order; the index finds a key's place and entry without a
// walk.

namespace {

// The local id goes into the upper 32 bits and the lower half stays zero: 5 becomes 0x500000000.
_LS_OBJID ErrorId(uint32_t id) { return static_cast<_LS_OBJID>(id) << 32; }

constexpr const char* kNotFound = "Can't find this object";

// The walks call this before they resolve the cursor, so a null out pointer fails with the cursor
// still where it was.
void RequireOut(const void* out) {
    if (!out) ::vantu::Raise(L_ERROR_PARAMETER, "Null pointer argument", 0, VANTU_UNIT, __LINE__);
}

// Files up to 0x1000 carry the two reserved words in every entry. Unlike every other layout, the
// version 0xFFFFFFFF takes the newer form here.
bool FiveWords(uint32_t version) { return version <= 0x1000u; }

// The writer's half of a list codec; the reader checks every word on its own (ReadBoxList).
struct BoxCodec {
    using Entry = CLBoxList::BoxEntry;
    bool fiveWords = false;
    // Bytes per entry: five words of four bytes make 20, three make 12.
    uint32_t Width() const { return fiveWords ? 20 : 12; }
    void Write(CLObjData& buf, const Entry& e) const {
        // The box id alone decides the kind, so the key lands in either the first or the last
        // word. That nonzero word is what tells a live entry from a spare one when the list is
        // read.
        const bool box = e.boxId != 0;
        buf.WriteU32(box ? e.boxId : 0);
        if (fiveWords) {
            buf.WriteU32(0);
            buf.WriteU32(0);
        }
        buf.WriteU32(e.relParId);
        buf.WriteU32(box ? 0 : e.ruleLineId);
    }
};

// The line is passed in so that the error names the read that ran short, not this helper.
[[noreturn]] void ShortList(int line) {
    ::vantu::Raise(L_FERROR_FILEFORMAT, "Data Length", 0, VANTU_UNIT, line);
}

// One word of an entry that more words follow.
void ReadInnerWord(CLObjData& buffer, uint32_t& word, int line) {
    // ReadU32 returns whether data remains after the word, so false here means that the entry is
    // cut off.
    if (!buffer.ReadU32(word)) ShortList(line);
}

} // namespace

CLBoxList::CLBoxList(CVantuObjList* table) : CIdList(table) {}

// Runs inside the guard of AddBox or AddRuleLine. A new key goes into both structures or, when
// storage fails, into neither.
void CLBoxList::Enter(uint32_t id, const BoxEntry& entry) {
    if (id == 0) V_RAISE(L_ERROR_PARAMETER, "L_NULL_ID", 0);
    auto found = m_index.find(id);
    if (found != m_index.end()) {
        // The entry stays as it was; the spare count follows the add rule all the same, as the
        // stored files expect.
        AfterAdd();
        return;
    }
    // The id is not in the index here, so this finds the next larger key, and inserting before its
    // place keeps the order ascending. With 3 and 9 present, 5 goes before 9, while 12 finds no
    // larger key and goes to the end.
    auto next = m_index.upper_bound(id);
    Pos pos = m_entries.insert(next == m_index.end() ? m_entries.end() : next->second.pos, id);
    try {
        // This allocation can fail after m_entries has already grown, which is why the handler
        // takes the key out again.
        m_index.emplace(id, Item{pos, entry});
    } catch (...) {
        m_entries.erase(pos); // no cursor can stand on an entry made just now
        throw;
    }
    AfterAdd();
}

void CLBoxList::AddBox(uint32_t id) {
    V_GUARD_LIST({
        BoxEntry entry;
        entry.boxId = id;
        Enter(id, entry);
    });
}

void CLBoxList::AddRuleLine(uint32_t id) {
    V_GUARD_LIST({
        BoxEntry entry;
        entry.ruleLineId = id;
        Enter(id, entry);
    });
}

void CLBoxList::InsertBox(uint32_t, uint32_t id) { AddBox(id); }

void CLBoxList::InsertRuleLine(uint32_t, uint32_t id) { AddRuleLine(id); }

// Checks id1 before id2, so when both are missing the error carries id1.
void CLBoxList::ChangeBoxRuleLineOrder(uint32_t id1, uint32_t id2) {
    V_GUARD_LIST({
        for (uint32_t id : {id1, id2})
            if (m_index.find(id) == m_index.end()) V_RAISE(L_ERROR_OBJID, kNotFound, ErrorId(id));
    });
}

// Erase has to run before the index item goes, because the item holds the place to erase.
void CLBoxList::Remove(uint32_t id) {
    V_GUARD_LIST({
        auto found = m_index.find(id);
        if (found == m_index.end()) V_RAISE(L_ERROR_OBJID, kNotFound, ErrorId(id));
        Erase(found->second.pos);
        m_index.erase(found);
        ++m_spareCount;
    });
}

// The paragraph id is stored as given, and 0 takes the relation away.
void CLBoxList::SetRelativeToParId(uint32_t id, uint32_t parId) {
    V_GUARD_LIST({
        auto found = m_index.find(id);
        if (found == m_index.end()) V_RAISE(L_ERROR_OBJID, "Can't find obj in boxList", ErrorId(id));
        found->second.entry.relParId = parId;
    });
}

// A result of 0 means either no entry or an entry without a paragraph; Find tells the two apart.
void CLBoxList::GetRelativeToParId(uint32_t id, uint32_t& parId) const {
    auto found = m_index.find(id);
    parId = found == m_index.end() ? 0 : found->second.entry.relParId;
}

void CLBoxList::InitIterator(L_ITERATOR handle) {
    V_GUARD_LIST({ CIdList::InitIterator(handle, false); });
}

void CLBoxList::InitIterator(L_ITERATOR handle, bool fromEnd) {
    V_GUARD_LIST({ CIdList::InitIterator(handle, fromEnd); });
}

// When the id has no entry, isBox is left untouched.
bool CLBoxList::Find(uint32_t id, bool* isBox) const {
    auto found = m_index.find(id);
    if (found == m_index.end()) return false;
    if (isBox) *isBox = found->second.entry.boxId != 0;
    return true;
}

bool CLBoxList::Prev(uint32_t& id, BoxEntry& entry, L_ITERATOR handle) {
    return Step(id, entry, handle, false);
}

bool CLBoxList::Next(uint32_t& id, BoxEntry& entry, L_ITERATOR handle) { return Step(id, entry, handle, true); }

// The base class yields the key at the cursor and moves it; the entry then comes from the index by
// that key.
bool CLBoxList::Step(uint32_t& id, BoxEntry& entry, L_ITERATOR handle, bool forward) {
    return V_GUARD_LIST({
        uint32_t key = 0;
        if (!(forward ? NextIdNoCheck(key, handle) : PrevIdNoCheck(key, handle))) {
            id = 0;
            entry = BoxEntry{};
            return false;
        }
        id = key;
        entry = m_index.at(key).entry;
        return true;
    });
}

// ---- walks relative to a paragraph -------------------------------------------------------------------

void CLBoxList::InitRelativeIterator(uint32_t parId, uint32_t* id, L_ITERATOR handle) {
    // The cursor stays on the entry found and does not pass it, so a following Next yields the
    // same entry once more. A parId of 0 finds the first entry that has no paragraph.
    V_GUARD_LIST({
        RequireOut(id);
        Cell& cursor = Resolve(handle);
        cursor.pos = m_entries.begin();
        while (cursor.pos != m_entries.end() && m_index.at(*cursor.pos).entry.relParId != parId) ++cursor.pos;
        *id = cursor.pos != m_entries.end() ? *cursor.pos : 0;
    });
}

uint32_t CLBoxList::StepRelative(uint32_t id, Kind kind, bool forward, uint32_t* type, L_ITERATOR handle) {
    Cell& cursor = Resolve(handle);
    // The index finds the entry of `id` where a walk from the first entry would.
    auto found = m_index.find(id);
    if (found == m_index.end()) {
        cursor.pos = m_entries.end();
        return 0;
    }
    cursor.pos = found->second.pos;
    // The paragraph comes from the starting entry, so the caller does not name it; 0 walks the
    // entries without one.
    const uint32_t rel = found->second.entry.relParId;
    // The cursor moves before the first test, so the starting entry is never its own result.
    // Nothing precedes begin(), so a step back from there is turned into the end, and one test
    // stops the loop in both directions.
    for (;;) {
        if (forward) {
            ++cursor.pos;
        } else if (cursor.pos == m_entries.begin()) {
            cursor.pos = m_entries.end();
        } else {
            --cursor.pos;
        }
        if (cursor.pos == m_entries.end()) return 0;
        const BoxEntry& e = m_index.at(*cursor.pos).entry;
        const bool box = e.boxId != 0;
        // Outside kEither the two truth values must agree: kBox wants box to be true, kRuleLine
        // wants it to be false.
        const bool wanted = kind == Kind::kEither || (kind == Kind::kBox) == box;
        if (wanted && e.relParId == rel) {
            if (type) *type = box ? kBoxType : kRuleLineType;
            return *cursor.pos;
        }
    }
}

void CLBoxList::NextBoxId(uint32_t id, uint32_t* next, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(next);
        *next = StepRelative(id, Kind::kBox, true, nullptr, handle);
    });
}

void CLBoxList::PrevBoxId(uint32_t id, uint32_t* prev, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(prev);
        *prev = StepRelative(id, Kind::kBox, false, nullptr, handle);
    });
}

void CLBoxList::NextRuleLineId(uint32_t id, uint32_t* next, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(next);
        *next = StepRelative(id, Kind::kRuleLine, true, nullptr, handle);
    });
}

void CLBoxList::PrevRuleLineId(uint32_t id, uint32_t* prev, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(prev);
        *prev = StepRelative(id, Kind::kRuleLine, false, nullptr, handle);
    });
}

void CLBoxList::NextBoxRuleLineId(uint32_t id, uint32_t* next, uint32_t* type, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(next);
        *next = StepRelative(id, Kind::kEither, true, type, handle);
    });
}

void CLBoxList::PrevBoxRuleLineId(uint32_t id, uint32_t* prev, uint32_t* type, L_ITERATOR handle) {
    V_GUARD_LIST({
        RequireOut(prev);
        *prev = StepRelative(id, Kind::kEither, false, type, handle);
    });
}

bool CLBoxList::NextHeadBoxId(uint32_t* id, L_ITERATOR handle) {
    return V_GUARD_LIST({
        RequireOut(id);
        Cell& cursor = Resolve(handle);
        *id = 0;
        for (; cursor.pos != m_entries.end(); ++cursor.pos) {
            if (m_index.at(*cursor.pos).entry.boxId == 0) continue;
            *id = *cursor.pos;
            // Without this step the next call would return the same box again.
            ++cursor.pos;
            return true;
        }
        return false;
    });
}

// Counts over the index and moves no cursor, so it can be called in the middle of a walk.
void CLBoxList::GetNumberOfRelative(uint32_t parId, uint32_t* count) const {
    V_GUARD_LIST({
        RequireOut(count);
        uint32_t n = 0;
        for (const auto& item : m_index) n += item.second.entry.relParId == parId ? 1 : 0;
        *count = n;
    });
}

void CLBoxList::DeleteBoxListObjects() {
    // The walk uses the list's own cursor, so a caller's walk on the null handle loses its place.
    V_GUARD_LIST({
        if (!m_table) return;
        CIdList::InitIterator(nullptr, false);
        uint32_t key = 0;
        while (NextIdNoCheck(key, nullptr)) {
            auto found = m_index.find(key);
            if (found == m_index.end() || found->second.entry.boxId == 0) continue;
            if (CVantuObject* box = m_table->GetObject(key)) box->Delete();
        }
    });
}

// ---- stored form --------------------------------------------------------------------------------

void WriteBoxList(CLObjData& buffer, const CLBoxList& list, uint32_t version) {
    // Two entries and two spares take 4 + 4 * 20 = 84 bytes at version 0x1000, and 4 + 4 * 12 = 52
    // at 0x1001.
    const BoxCodec codec{FiveWords(version)};
    buffer.WriteSpareList(
        codec, list.GetCount(), list.GetSpareCount(),
        [&](auto&& emit) { list.ForEach([&](uint32_t, const CLBoxList::BoxEntry& e) { emit(e); }); },
        "Box list");
}

// Entries are added to whatever the list already holds, and those added before a failure stay in
// it.
bool ReadBoxList(CLObjData& buffer, CLBoxList& list, uint32_t version) {
    return ::vantu::Guard(VANTU_UNIT, __LINE__, 0, "ObjectId list", [&]() -> bool {
        const bool five = FiveWords(version);
        uint32_t n = 0;
        if (!buffer.ReadU32(n)) {
            // Nothing follows the count. With 0 that is simply an empty list, but a larger count
            // promises entries that are not there.
            if (n == 0) return false;
            ShortList(__LINE__);
        }
        if (n == 0) {
            list.SetSpareCount(0);
            return true;
        }
        // Every entry takes at least 12 bytes and every word is read from what is left, so the loop
        // ends with the data whatever the stored count says.
        uint32_t spares = 0;
        bool more = true;
        for (uint32_t i = 0; i < n; ++i) {
            uint32_t box = 0, reserved = 0, rel = 0, rule = 0;
            ReadInnerWord(buffer, box, __LINE__);
            if (five) {
                ReadInnerWord(buffer, reserved, __LINE__);
                ReadInnerWord(buffer, reserved, __LINE__);
            }
            ReadInnerWord(buffer, rel, __LINE__);
            more = buffer.ReadU32(rule);
            // The record may end after the last word of the last entry only; i + 1 < n means that
            // another entry is still due.
            if (!more && i + 1 < n) ShortList(__LINE__);
            if (box == 0 && rule == 0) {
                // The relative paragraph word plays no part in this test.
                ++spares;
                continue;
            }
            if (spares != 0) V_RAISE(L_FERROR_FILEFORMAT, "Empty Item is in the list.", 0);
            const uint32_t key = box != 0 ? box : rule;
            if (box != 0)
                list.AddBox(key);
            else
                list.AddRuleLine(key);
            list.SetRelativeToParId(key, rel);
        }
        // Set after the loop because each add above changed the spare count by its own rule.
        list.SetSpareCount(spares);
        return more;
    });
}
