// The page entries of the document info (see document/LDocument.h), in order.
//
// Loading measures every stored page entry (its bounds, as the full read checks them) and notes
// only where it begins; the list keeps the entries' stored bytes. An entry is made when it is first
// asked for (its page identifier is read from the kept bytes until then), and decodes the rest from
// them when it is first asked for anything else. A record that the measuring does not accept is read
// in full at once, so a damaged entry fails the load with the error it always gave.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "VantuIDocument.h"
#include "document/LPageInfo.h"

class CLDLogicalDocument;
class CLDocument;
class CLObjData;

class CLPageInfoList final : public Vantu::IPages {
public:
    // A position in the entries; Size() stands for the end.
    using Position = size_t;

    CLPageInfoList(CLDLogicalDocument* document, CLDocument* info) : m_document(document), m_info(info) {}

    uint32_t Lock() override;
    uint32_t Unlock() override;
    uint32_t GetCount() override;
    Vantu::IPage* GetPage(int i) override;
    Vantu::IPage* FindPageByNumber(uint32_t number) override;
    Vantu::IPage* AddNewPage(const VWCHAR* path) override;
    Vantu::IPage* InsertNewPage(int i, const VWCHAR* path) override;
    Vantu::IPage* AddPage(const VWCHAR* path) override;
    Vantu::IPage* InsertPage(int i, const VWCHAR* path) override;
    void DeletePage(int i) override;
    void MovePage(int from, int to) override;
    void DeleteAllPages() override;
    void SetValue(uint32_t value) override;
    uint32_t GetValue() override;
    bool IsChanged() override;
    void SetChanged(bool changed) override;
    void GetNumbers(uint32_t* out, int max) override;
    CRITICAL_SECTION* GetLock() override;

    // ---- the entry operations the document's page functions share. Each catches its own failures
    // (recorded as the last error) and then gives the failure result: null, the end or nothing.
    Position Size() const { return m_entries.size(); }
    // The entry at p, made from its stored bytes when it is first asked for (the making throws
    // only when memory runs out); null past the end.
    CLPageInfo* At(Position p);
    // The page identifier (with the current slot) of the entry at p, a valid position, without
    // making the entry.
    _LS_OBJID PageIdAt(Position p) const;
    // The first entry whose page identifier (with the current slot) equals `page` in all 64 bits.
    Position FindPageInfo(_LS_OBJID page);
    CLPageInfo* AppendPageInfo(_LS_OBJID page);
    CLPageInfo* InsertPageInfoAt(Position before, _LS_OBJID page);
    CLPageInfo* InsertPageInfoAfter(Position after, _LS_OBJID page);
    void RemovePageInfo(Position p);
    void SwapPageInfos(Position a, Position b);
    void MovePageInfoAfter(Position from, Position after);
    // The entry at `from` moves so that its position becomes `to`.
    void MovePageInfoTo(Position from, Position to);
    void Renumber();
    void ResetCursor() { m_cursor = 0; }
    void SetCursor(Position p) { m_cursor = p < m_entries.size() ? p : m_entries.size(); }
    void AdvanceCursor() {
        if (m_cursor < m_entries.size()) ++m_cursor;
    }
    Position GetCursor() const { return m_cursor < m_entries.size() ? m_cursor : m_entries.size(); }

    // An entry of the graveyard is freed (its last hold went).
    void Bury(CLPageInfo* entry);
    size_t GraveyardSize() const { return m_graveyard.size(); }

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

    // The loaded entries' stored bytes and the version they are laid out in.
    const uint8_t* StoredBytes() const { return m_stored.get(); }
    uint32_t StoredVersion() const { return m_storedVersion; }

private:
    // An entry of the list: either one that is made (see m_made), or a loaded one not made yet,
    // known by where its bytes begin in the kept bytes (odd bits; an entry is never at an odd
    // address).
    class Slot {
    public:
        Slot() = default;
        static Slot Made(CLPageInfo* entry) { return Slot(reinterpret_cast<uintptr_t>(entry)); }
        static Slot Stored(uint64_t at) { return Slot((at << 1) | 1); }
        // Null for an entry not made yet.
        CLPageInfo* Entry() const { return m_bits & 1 ? nullptr : reinterpret_cast<CLPageInfo*>(m_bits); }
        uint32_t StoredAt() const { return static_cast<uint32_t>(m_bits >> 1); }
        bool operator==(const Slot& other) const { return m_bits == other.m_bits; }

    private:
        explicit Slot(uint64_t bits) : m_bits(bits) {}
        // Trivial, so that room for loaded entries is made without a constructor call each (a
        // value-initialized slot is zero).
        uint64_t m_bits;
    };

    // Takes the `count` stored entries at the record's read position in as entries not made yet
    // and passes over them; false, with nothing taken and the position unchanged, when an entry is
    // not one that the full read would accept.
    bool LoadStored(CLObjData& record, uint32_t count);
    // The stored page identifier of the kept entry at `at`.
    _LS_OBJID StoredPageId(uint32_t at) const;
    // A made entry for the kept entry at `at`, not decoded yet.
    std::unique_ptr<CLPageInfo> MakeStored(uint32_t at) const;
    // Takes a made entry among the list's own; the caller made room for it in m_made first, so
    // that nothing throws.
    CLPageInfo* Own(std::unique_ptr<CLPageInfo> entry) noexcept;
    // Gives a made entry of the list up to the caller.
    std::unique_ptr<CLPageInfo> Disown(CLPageInfo* entry) noexcept;
    // The `size` bytes at `at` of the record, kept for the entries' decoding (see m_stored).
    std::shared_ptr<const uint8_t> KeepStored(const CLObjData& record, uint64_t at, uint64_t size);
    // Runs `change` between noting the entry under the cursor and finding it again.
    template <class F> void KeepingCursor(F&& change);
    CLPageInfo* InsertEntry(Position before, _LS_OBJID page, bool renumber);
    // Takes entry p out: freed, or into the graveyard while it is held.
    void DropEntry(Position p);
    // Moves an entry, keeping the cursor on its entry, and renumbers; both positions valid.
    void MoveEntry(Position from, Position to);
    // A new page made or opened by the document, entered before `before` (the end appends), locked
    // for the caller; null when nothing was made.
    Vantu::IPage* AddMadePage(Position before, const VWCHAR* path, bool create, bool guarded);

    uint32_t m_value = 0;
    // The entries in order.
    std::vector<Slot> m_entries;
    // The made entries of m_entries, in no order (each knows its place: MadeAt). The list frees
    // them without a walk over the entries, most of which a storage of many pages never makes.
    std::vector<std::unique_ptr<CLPageInfo>> m_made;
    std::vector<std::unique_ptr<CLPageInfo>> m_graveyard;
    uint8_t m_changed = 0;
    Position m_cursor = 0;
    CLDLogicalDocument* m_document;
    [[maybe_unused]] CLDocument* m_info; // the document info the list belongs to
    // The loaded entries' stored bytes: a share of the block area the storage file's opening scan
    // kept, where the record was read in place, or else a copy of their own.
    std::shared_ptr<const uint8_t> m_stored;
    uint32_t m_storedSize = 0;
    uint32_t m_storedVersion = 0;
};
