// The document info of a logical document: its languages and name and its page entries, each page
// entry with its image descriptions. These four classes implement the object-style interface of
// include/VantuIDocument.h; none is a stored object of its own: the logical document writes them
// inside its record (files of version 0x1003 on, not 0xFFFFFFFF) and owns them.
//
// Ownership: CLDLogicalDocument owns its CLDocument, which holds the CLPageInfoList, which owns its
// CLPageInfo entries, each owning its CLImageInfo array. An entry removed while a caller still
// holds its interface (or one of its images') is not freed: it leaves the entries for the list's
// graveyard and is freed with its last Unlock, or with the list. So a held pointer never dangles
// while the logical document is in memory.
//
// Locking: the interface's Lock and Unlock count locks of the logical document in its table. The
// page entries also count the locks handed out on them and their images (their reference count).
// Every interface operation enters the manager's critical section itself; see the header for the
// failure rule (record, then throw L_FERROR_INTERNAL).
//
// Stored forms (little-endian; v the file version, 0xFFFFFFFF counting as the oldest):
//   document info: u32 language count n, n x u32, name (u32 units + units), u32 list value,
//                  u32 entry count p, p page entries;
//   page entry:    8-byte page id as held, name (16-bit), u32 state, second name (16-bit from
//                  0x2000, else u32 byte count + UTF-8), u32 second value, u32 image count m,
//                  m images, u32 statistics count k, k x u32, from 0x1005 u32 number;
//   image:         name (16-bit from 0x2000, else UTF-8), then from 0x1011 30 bytes (size 8,
//                  resolution 8, bytes per line 4, palette flag 4, bits per pixel 2, 4 zero bytes),
//                  before 22 bytes (size, resolution, bytes per line, bits per pixel).
// A count that the rest of the record cannot hold fails with L_FERROR_FILEFORMAT "Data Length
// Error" before anything is allocated.
//
// Loading measures every stored page entry (its bounds, as the full read checks them) and notes
// only where it begins; the list keeps the entries' stored bytes. An entry is made when it is first
// asked for (its page identifier is read from the kept bytes until then), and decodes the rest from
// them when it is first asked for anything else. A record that the measuring does not accept is read
// in full at once, so a damaged entry fails the load with the error it always gave.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "VantuIDocument.h"
#include "core/LPageHdr.h"

class CLDLogicalDocument;
class CLObjData;
class CVantuObjList;
class CLDocument;
class CLPageInfoList;
class CLPageInfo;

class CLImageInfo final : public Vantu::IImageInfo {
public:
    CLImageInfo(CLDLogicalDocument* document, CLPageInfo* page) : m_document(document), m_page(page) {}

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    void SetInfo(IMG_INFO info) override;
    void GetInfo(IMG_INFO* info) override;

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

    const std::u16string& Name() const { return m_name; }
    const IMG_INFO& Info() const { return m_info; }

private:
    std::u16string m_name;
    IMG_INFO m_info{};
    CLDLogicalDocument* m_document;
    CLPageInfo* m_page;
};

class CLPageInfo final : public Vantu::IPage, public vantu::IDocumentPageEntry {
public:
    static constexpr uint32_t kNewStatistics = 12;
    static constexpr uint32_t kNewImages = 3;

    CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page);
    // A stored entry: its bytes begin at `at` in the list's kept bytes, with `size` kept bytes from
    // there on (the entry's own and those after it), and are decoded on first use; `page` is its
    // stored page identifier.
    CLPageInfo(CLDLogicalDocument* document, CLPageInfoList* list, _LS_OBJID page, uint32_t at, uint32_t size);

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void GetPageId(_LS_OBJID* id) override;
    int32_t GetIndex() override { return m_index; }
    void SetNumber(uint32_t number) override;
    uint32_t GetNumber() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    void SetPageState(uint32_t state) override;
    void GetPageState(uint32_t* state) override;
    bool IsBlankPage() override;
    bool IsCompletedPage() override;
    void GetStreamName(const VWCHAR** path) override;
    void SetNameAndIndex(const VWCHAR* name, uint32_t value) override;
    void GetNameAndIndex(const VWCHAR** name, uint32_t* value) override;
    void SetStatistics(int i, uint32_t value) override;
    uint32_t GetStatistics(int i) override;
    Vantu::IImageInfo* GetImageInfo(int i) override;

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

    // The stored identifier with the storage's current slot (null stays null); every comparison
    // with a caller's identifier uses it.
    _LS_OBJID CurrentPageId() const { return CurrentPageId(m_document, m_page); }
    static _LS_OBJID CurrentPageId(const CLDLogicalDocument* document, _LS_OBJID stored);
    _LS_OBJID StoredPageId() const { return m_page; }
    void SetIndex(int32_t index) { m_index = index; }
    uint32_t StatisticsCount() const { return static_cast<uint32_t>(Decoded().m_statistics.size()); }
    uint32_t ImageCount() const { return static_cast<uint32_t>(Decoded().m_images.size()); }
    CLImageInfo& Image(uint32_t i) { return *Decoded().m_images[i]; }

    // Interfaces of the entry and its images that callers still hold.
    int32_t HeldCount() const { return m_held; }
    void AddHold() { ++m_held; }
    // One hold less; a removed entry whose last hold goes is freed: nothing of it may be used after.
    void ReleaseHold();
    CLPageInfoList* List() const { return m_list; }
    // Its place among the list's made entries (see CLPageInfoList::m_made).
    size_t MadeAt() const { return m_madeAt; }
    void SetMadeAt(size_t at) { m_madeAt = at; }
    // The list took the entry out while holds remained.
    void SetRemoved() { m_removed = true; }
    bool IsRemoved() const { return m_removed; }
    // A stored entry not decoded yet: it holds nothing but its fixed fields (a failed decoding
    // leaves it so as well).
    bool IsUndecoded() const { return m_storedSize != 0; }

private:
    // A stored entry that is still undecoded reads its fields from the list's kept bytes. Decoding
    // only fills in what the entry held all along, so const callers may ask for it too (every
    // entry is made non-const).
    void Decode();
    CLPageInfo& Decoded() const {
        auto* self = const_cast<CLPageInfo*>(this);
        self->Decode();
        return *self;
    }

    _LS_OBJID m_page;
    // Where the undecoded entry begins in the list's kept bytes and how many kept bytes follow; size
    // 0 once it is decoded (or was never stored).
    uint32_t m_storedAt = 0;
    uint32_t m_storedSize = 0;
    std::u16string m_name;
    uint32_t m_state = 0;
    std::u16string m_secondName;
    uint32_t m_secondValue = 0;
    std::vector<uint32_t> m_statistics;
    std::vector<std::unique_ptr<CLImageInfo>> m_images;
    uint32_t m_number = 0;
    int32_t m_index = -1;
    CLDLogicalDocument* m_document;
    CLPageInfoList* m_list;
    int32_t m_held = 0;
    size_t m_madeAt = 0;
    bool m_removed = false;
};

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
    CLDocument* m_info;
    // The loaded entries' stored bytes: a share of the block area the storage file's opening scan
    // kept, where the record was read in place, or else a copy of their own.
    std::shared_ptr<const uint8_t> m_stored;
    uint32_t m_storedSize = 0;
    uint32_t m_storedVersion = 0;
};

class CLDocument final : public Vantu::IVantuDocument {
public:
    explicit CLDocument(CLDLogicalDocument* document) : m_pages(document, this), m_document(document) {}
    ~CLDocument();

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void GetDocumentId(_LS_OBJID* id) override;
    void GetParentId(_LS_OBJID* id) override;
    void SetLanguages(const LANGUAGES* list, int count) override;
    void AddLanguages(const LANGUAGES* list, int count) override;
    void GetLanguages(const LANGUAGES** list, int* count) override;
    void ClearLanguages() override;
    uint32_t GetFileVersion() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    Vantu::IPages* GetPages() override;

    CLPageInfoList& Pages() { return m_pages; }
    const std::vector<LANGUAGES>& Languages() const { return m_languages; }

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

private:
    // AddLanguages inside the caller's guard.
    void AddLanguagesGuarded(const LANGUAGES* list, int count);

    CLPageInfoList m_pages;
    // The languages in use (sorted, distinct); the vector's capacity plays the array's.
    std::vector<LANGUAGES> m_languages;
    std::u16string m_name;
    CLDLogicalDocument* m_document;
};
