// The page table of a storage: which file holds each page, and the object tables of open pages.
//
// Every page of a storage is a file of its own. The table maps the page's number (1 and up; the
// page part of every identifier of that page) to the page file's path, kept relative to the
// storage file, and to the local id of the page file's header object. Page number 0 stands for
// the storage's own objects, 0xFFFE for the virtual page and 0xFFFF for the output document: no
// page of the table ever gets one of them.
//
// Besides the stored entries the table owns the object tables of the open pages (one per entry
// at most) and keeps up to five tables of recently closed pages in a closed-page cache, ordered by
// their number of objects, from which a page opened again is taken without reading its file. A
// table pushed out of the cache with changes that are not on disk yet waits as pending, with the
// others pushed out since: once there are 32 of them (and at every save and close of the
// storage) they are saved together, their syncs side by side (CVantuSaveBatch), instead of one
// sync each as they leave. A pending page opened again is taken back like a cached one. A page's
// table is in its entry (open), in the cache, pending, in flight, or nowhere (not loaded), never in
// two places. The batch that the 32nd pending table starts writes their files' copies at once and
// leaves the syncs running while the caller goes on (in flight); the batch lands, its copies
// renamed over their files, before anything else touches those tables: at the next batch, when
// one of its pages is used again, and at every save and close of the storage. Until it lands
// every file of the batch is still its last good save.
//
// The storage's object table (the owner) installs the page table, forwards the page operations to
// it and marks the storage header modified where the table changes; the table reaches the pages'
// tables through IVantuPageTable. Stored form, inside the storage header's record:
//     u32 count (entries + spare), u16 next page number, then per entry u16 page number, u32 header
//     id, the path (a 16-bit string from file version 0x2000 on, otherwise UTF-8); spare entries
//     are page 0, header id 0 and eleven spaces.
// WritePageTable / ReadPageTable below write and read it; a damaged table (a clash with the
// reserved numbers or a page number given twice) is refused with L_FERROR_FILEFORMAT. Reading
// checks every entry in full but keeps 16-bit paths in their stored form (the table keeps the
// record's bytes) until an entry is handed out or its full path is asked for.
//
// A page number missing from the table gives L_ERROR_OBJID "Id not found" (the error's local id
// carries the page number), except for OpenPage and ClosePage, which only log it.
//
// No lock of its own: it is reached only through the storage's table inside the manager's
// critical section.
#pragma once

#include <cstdint>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "VantuTypes.h"
#include "core/NodePool.h"
#include "core/VantuFile.h"
#include "core/VantuObjList.h"

class CLObjData;

namespace vantu {

// A page entry's path: one heap block of its length and units, or none while empty. An entry
// then takes a pointer's room for it, where a string object takes four, and a storage of many
// pages holds one entry per page, most of them with their path still stored.
class EntryPath {
public:
    EntryPath() noexcept = default;
    EntryPath(std::u16string_view text) { Assign(text); }
    EntryPath(const EntryPath& other) { Assign(other.view()); }
    EntryPath(EntryPath&& other) noexcept : m_block(std::exchange(other.m_block, nullptr)) {}
    EntryPath& operator=(const EntryPath& other) {
        if (this != &other) Assign(other.view());
        return *this;
    }
    EntryPath& operator=(EntryPath&& other) noexcept {
        if (this != &other) {
            delete[] m_block;
            m_block = std::exchange(other.m_block, nullptr);
        }
        return *this;
    }
    EntryPath& operator=(std::u16string_view text) {
        Assign(text);
        return *this;
    }
    ~EntryPath() { delete[] m_block; }

    std::u16string_view view() const noexcept {
        return m_block ? std::u16string_view(m_block + kLengthUnits, Length()) : std::u16string_view();
    }
    operator std::u16string_view() const noexcept { return view(); }
    std::u16string str() const { return std::u16string(view()); }
    size_t size() const noexcept { return m_block ? Length() : 0; }
    bool empty() const noexcept { return !m_block; }
    friend bool operator==(const EntryPath& a, std::u16string_view b) noexcept { return a.view() == b; }

private:
    static constexpr size_t kLengthUnits = sizeof(uint32_t) / sizeof(char16_t);

    void Assign(std::u16string_view text) {
        char16_t* block = nullptr;
        if (!text.empty()) {
            block = new char16_t[kLengthUnits + text.size()];
            const auto length = static_cast<uint32_t>(text.size());
            std::memcpy(block, &length, sizeof length);
            std::memcpy(block + kLengthUnits, text.data(), text.size() * sizeof(char16_t));
        }
        delete[] m_block;
        m_block = block;
    }
    uint32_t Length() const noexcept {
        uint32_t length = 0;
        std::memcpy(&length, m_block, sizeof length);
        return length;
    }

    char16_t* m_block = nullptr;
};

} // namespace vantu

class CLPageTable : public IVantuPageTable {
public:
    // The closed-page cache holds at most this many tables after an insertion.
    static constexpr size_t kClosedPageLimit = 5;
    // The pending tables are saved together once there are this many (see above).
    static constexpr size_t kPendingLimit = 32;
    // Page numbers from here on are taken by the virtual page and the output document.
    static constexpr uint16_t kFirstReservedPage = 0xFFFE;

    struct Entry {
        uint16_t page = 0;
        uint32_t headerId = 0;
        vantu::EntryPath path;          // relative to the storage file
        CVantuObjList* table = nullptr; // the open table, owned; null while the page is not open
        // While the path is not decoded yet (path then empty): 1 + the offset of its stored form in
        // the table's kept record bytes. 0 once path holds it. Every entry the table hands out
        // has its path decoded.
        uint32_t stored = 0;
        // Whether the stored name is a plain one (joined to a plain folder as it is): found at its
        // first join and kept, as the stored form never changes. kUnchecked until then.
        uint8_t plainStored = kUnchecked;
        static constexpr uint8_t kUnchecked = 0, kPlain = 1, kNotPlain = 2;
    };

    // Next page number 1, spare count 2, no entries, no owner yet.
    CLPageTable();
    explicit CLPageTable(CVantuObjList* owner);
    // Destroys the pending and cached tables (each saves as its destructor does) and any open
    // table its owner left behind (without saving: the owner closes its open pages before it lets
    // the table go).
    ~CLPageTable() override;
    CLPageTable(const CLPageTable&) = delete;
    CLPageTable& operator=(const CLPageTable&) = delete;

    // L_FERROR_INTERNAL "May be Error: NULL pointer to Vantu Document" for a null owner.
    void SetOwner(CVantuObjList* owner);
    CVantuObjList* GetOwner() const { return m_owner; }

    // ---- entries ----------------------------------------------------------------------------------
    // True when an entry's path equals `path` made relative to the owner's file (unit by unit).
    bool PageNameExists(const std::u16string& path) const;
    // A new entry at the end / after `previous` (first when it is 0) for `path` (kept relative) and
    // the header id; returns its number. L_ERROR_RANGE when the numbers are used up; InsertPage
    // after a missing page fails "Id not found" (the number stays taken).
    uint16_t AddPage(const std::u16string& path, uint32_t headerId);
    uint16_t InsertPage(uint16_t previous, const std::u16string& path, uint32_t headerId);
    // Appends an entry read from a stored table; raises the next page number above it.
    void AddEntry(uint16_t page, uint32_t headerId, std::u16string path);
    // The same for an entry whose path stays in its stored form (a 16-bit string) at `offset` of
    // the bytes kept with KeepStored, decoded when it is first asked for.
    void AddStoredEntry(uint16_t page, uint32_t headerId, size_t offset);
    // Makes the index slots of the page numbers up to `count` (a stored table's, before it is read).
    void ReserveIndex(size_t count);
    // Keeps stored bytes, as a copy, or through `shared` (which holds them) while the table keeps
    // no bytes yet; returns the offset they start at.
    size_t KeepStored(const uint8_t* bytes, size_t size, std::shared_ptr<const uint8_t> shared = nullptr);
    // Appends the common stored entries that lie in the kept bytes from `offset` on, at most
    // `count`: each a live one whose page number, header id and 16-bit name (one unit or more)
    // lie whole in the bytes, read as AddStoredEntry takes them, its path left stored. Stops before
    // the first other one and before one that ends the bytes while more are to come (the reader's
    // field-by-field path reads those). Returns the bytes taken; *added counts the entries. The
    // spare count is left alone (the stored table's spare entries follow its live ones). A
    // clashing number fails as AddEntry does, with the entries before it added.
    size_t AddStoredRun(size_t offset, uint32_t count, uint32_t* added);
    uint16_t SetPageHeaderId(uint16_t page, uint32_t headerId);
    // The entry's full path (empty when it cannot be made). It holds no zero unit: a path made
    // with one ends before it.
    void GetPagePath(uint16_t page, std::u16string& path) const;
    // The same path handed out in the calling thread's result buffer (as ResultTextRoom makes it).
    const VWCHAR* PagePathToResultBuffer(uint16_t page) const;
    uint32_t GetCount() const { return static_cast<uint32_t>(m_entries.size()); }
    // Exchanges the places of two pages in the order; each keeps its number, path and table.
    void ChangePageOrder(uint16_t a, uint16_t b);
    // Removes the entry; its table (open or cached) is closed, saving as its destructor does.
    void RemovePage(uint16_t page);
    // The entry of `page`, null when there is none.
    const Entry* FindEntry(uint16_t page) const;
    // Whether an entry's full path names the file at `path` (CFMUtil::NameOneFile).
    bool KeepsPageFile(const std::u16string& path) const noexcept override;

    // ---- the walk over the entries ----------------------------------------------------------------
    void ResetIterator();
    // The entry at the cursor (open table included), then one step; false and a cleared entry at
    // the end.
    bool NextEntry(Entry& entry);
    // The cursor's page number, header id and full path (copied into the calling thread's result
    // buffer), then one step; false with 0, 0 and null at the end.
    bool NextPage(uint16_t* page, uint32_t* headerId, const VWCHAR** path);

    // ---- pages' tables ------------------------------------------------------------------------------
    // The page's table: taken back from the cache, the open one, or its file opened as a page file
    // (with the owner as parent, its slot and its open flags); null (logged) for a missing page.
    CVantuObjList* OpenPage(uint16_t page);
    // The last use of the page's table went: it moves into the cache, which first gives up its
    // tables with the fewest objects while it holds five: one with changes not on disk becomes
    // pending, any other is closed. When the pending tables reach their bound they are saved
    // (SavePendingPages); a failure there is logged, and the tables it hit stay pending to be saved
    // again (the storage's save or close reports a failure that remains). False (logged) for a
    // missing page.
    bool ClosePage(uint16_t page) override;
    // Makes `table` the page's open table; a different table held for the page is closed first.
    void SetPageList(uint16_t page, CVantuObjList* table);
    // The entry forgets its open table (which is not destroyed).
    void ResetPageList(uint16_t page);
    // Takes the page's table out of the cache (or the pending tables) and hands it over; null when
    // it is not there.
    CVantuObjList* TakeClosedPage(uint16_t page);
    // Empties the cache and the pending tables, destroying the tables with saving / the cached ones
    // without writing anything (the pending ones are saved in both cases: they left the cache,
    // which saves what it gives up).
    void DropClosedPages();
    void DiscardClosedPages();
    const std::vector<CVantuObjList*>& GetClosedPages() const { return m_closed; }
    // The pending tables, once a batch in flight has landed.
    const std::vector<CVantuObjList*>& GetPendingPages() {
        LandPendingPages();
        return m_pending;
    }
    // Saves every pending table as its closing would, all in one save batch, then closes those
    // whose files now hold everything; a table whose save or sync failed stays pending, its file
    // its last good save, and the first failure is passed on. Inside an outer batch the saves wait
    // for that batch, and the tables stay pending (with nothing left to write) until the next call.
    // A batch in flight lands first. With `inFlight` the new batch is left in flight instead of
    // waited for (a failure of its saves is passed on; one of its syncs is seen when it lands), and
    // the batch in flight lands only once the new one's saves are written, just before it takes off.
    void SavePendingPages(bool inFlight = false);
    // Lands the batch in flight, if any: each of its tables whose file now holds everything is
    // closed, any other is pending again, to be saved again later. A failure is logged only:
    // whoever asks for a save of those tables (the storage's save or close) is told of one that
    // remains.
    void LandPendingPages() noexcept;

    // ---- operations over every open page (entry order) ------------------------------------------------
    // The saving walks stop at the first failure and pass it on; the closing walks close every
    // table and pass the first failure on afterwards.
    void SaveAndUnloadPages();
    void RewritePages();
    // Also the cached tables, after the open ones, and then the pending ones (SavePendingPages).
    void SavePages();
    void CommitPages();
    void UnloadPages();
    void CloseUnusedPages();
    // Destroys the open tables with saving / with their no-save flags set; the entries forget them.
    void ClosePages();
    void DiscardPages();

    // One line per entry, appended to the dump text; counts against *remaining.
    void Dump(char* buffer, size_t* remaining) const;

    // ---- stored-form state ------------------------------------------------------------------------
    uint16_t GetNextPage() const { return m_nextPage; }
    // A stored 0 counts as 1: page 0 is the storage's own.
    void SetNextPage(uint16_t next) { m_nextPage = next == 0 ? 1 : next; }
    uint32_t GetSpareCount() const { return m_spareCount; }
    void SetSpareCount(uint32_t spare) { m_spareCount = spare; }

    // ---- IVantuPageTable ------------------------------------------------------------------------------
    void SaveAll() override { SavePages(); }
    void SaveAndUnloadAll() override { SaveAndUnloadPages(); }
    void RewriteAll() override { RewritePages(); }
    void UnloadAll() override { UnloadPages(); }
    void CloseUnused() override { CloseUnusedPages(); }
    void SaveBeforeClose() override;
    void CloseCachedPages(bool noSave) override;
    void CloseOpenPages(bool noSave) override;
    CVantuObjList* GetPageList(uint16_t page) override { return OpenPage(page); }
    CVantuObjList* FindOpenPageList(uint16_t page) noexcept override {
        if (page >= m_index.size()) return nullptr;
        const auto at = m_index[page];
        return at != m_entries.end() ? at->table : nullptr;
    }
    bool FileToOpen(uint16_t page, std::u16string& path) noexcept override;
    void ForgetPageList(uint16_t page) override;
    void ForgetPageList(uint16_t page, CVantuObjList* table) override;

private:
    // The entries in their order: a doubly linked list whose nodes come from the pool, with the
    // iterators of a std::list (each stays valid while its entry is in the list). A stored
    // table's entries are appended by the thousand: a node is taken from the pool's chunk and
    // linked in place, with nothing else allocated or counted.
    class Entries {
        struct Link {
            Link* prev;
            Link* next;
        };
        struct Node : Link {
            Entry entry;
        };
        // Every node lies in the pool's chunks (Forget relies on it), a run of them one after
        // another (AppendRun).
        static_assert(sizeof(Node) <= vantu::NodePool::kLargestNode && alignof(Node) <= vantu::NodePool::kGrain);
        static constexpr size_t kNodeBytes = vantu::NodePool::Rounded(sizeof(Node));

    public:
        template <bool Const> class Iter {
        public:
            using iterator_category = std::bidirectional_iterator_tag;
            using value_type = Entry;
            using difference_type = std::ptrdiff_t;
            using pointer = std::conditional_t<Const, const Entry*, Entry*>;
            using reference = std::conditional_t<Const, const Entry&, Entry&>;

            Iter() = default;
            template <bool C = Const, class = std::enable_if_t<C>>
            Iter(const Iter<false>& other) noexcept : m_link(other.m_link) {}
            reference operator*() const noexcept { return static_cast<Node*>(m_link)->entry; }
            pointer operator->() const noexcept { return &static_cast<Node*>(m_link)->entry; }
            Iter& operator++() noexcept {
                m_link = m_link->next;
                return *this;
            }
            Iter operator++(int) noexcept {
                Iter old = *this;
                m_link = m_link->next;
                return old;
            }
            Iter& operator--() noexcept {
                m_link = m_link->prev;
                return *this;
            }
            Iter operator--(int) noexcept {
                Iter old = *this;
                m_link = m_link->prev;
                return old;
            }
            friend bool operator==(const Iter& a, const Iter& b) noexcept { return a.m_link == b.m_link; }

        private:
            friend class Entries;
            template <bool> friend class Iter;
            explicit Iter(Link* link) noexcept : m_link(link) {}
            Link* m_link = nullptr;
        };
        using iterator = Iter<false>;
        using const_iterator = Iter<true>;

        explicit Entries(vantu::NodePool& pool) noexcept : m_pool(&pool) { m_head.prev = m_head.next = &m_head; }
        Entries(const Entries&) = delete;
        Entries& operator=(const Entries&) = delete;
        ~Entries() { clear(); }

        iterator begin() noexcept { return iterator(m_head.next); }
        iterator end() noexcept { return iterator(&m_head); }
        const_iterator begin() const noexcept { return const_iterator(m_head.next); }
        const_iterator end() const noexcept { return const_iterator(const_cast<Link*>(&m_head)); }
        const_iterator cbegin() const noexcept { return begin(); }
        const_iterator cend() const noexcept { return end(); }
        size_t size() const noexcept { return m_size; }
        bool empty() const noexcept { return m_size == 0; }

        // A new entry made from `args` (as Entry{args...}) before `pos`.
        template <class... Args> iterator emplace(const_iterator pos, Args&&... args) {
            static_assert(noexcept(Entry{std::forward<Args>(args)...}));
            Node* node = static_cast<Node*>(m_pool->Take(sizeof(Node)));
            ::new (static_cast<void*>(&node->entry)) Entry{std::forward<Args>(args)...};
            Link* next = pos.m_link;
            node->next = next;
            node->prev = next->prev;
            next->prev->next = node;
            next->prev = node;
            ++m_size;
            return iterator(node);
        }
        template <class... Args> Entry& emplace_back(Args&&... args) {
            return *emplace(end(), std::forward<Args>(args)...);
        }
        // Appends up to `most` entries, each made empty in the next node of a run that lies in a
        // row in the pool's chunks, then handed to make(entry, iterator), which fills it in and
        // returns true, or returns false to leave it out and end the run. `make` must neither
        // throw nor touch the list. Returns the entries added; when making room fails, the ones
        // added before stay.
        template <class Make> size_t AppendRun(size_t most, Make&& make) {
            Link* tail = m_head.prev;
            size_t made = 0;
            auto close = [&] {
                tail->next = &m_head;
                m_head.prev = tail;
                m_size += made;
            };
            bool more = true;
            while (more && made < most) {
                size_t fit = 0;
                uint8_t* room = nullptr;
                try {
                    room = static_cast<uint8_t*>(m_pool->Room(sizeof(Node), most - made, &fit));
                } catch (...) {
                    close();
                    throw;
                }
                size_t k = 0;
                for (; k < fit; ++k) {
                    Node* node = reinterpret_cast<Node*>(room + k * kNodeBytes);
                    Entry* entry = ::new (static_cast<void*>(&node->entry)) Entry{};
                    if (!make(*entry, iterator(node))) {
                        entry->~Entry();
                        more = false;
                        break;
                    }
                    node->prev = tail;
                    tail->next = node;
                    tail = node;
                }
                m_pool->Took(sizeof(Node), k);
                made += k;
            }
            close();
            return made;
        }
        iterator insert(const_iterator pos, Entry&& entry) { return emplace(pos, std::move(entry)); }
        void push_back(Entry&& entry) { emplace(end(), std::move(entry)); }
        void push_front(Entry&& entry) { emplace(begin(), std::move(entry)); }
        iterator erase(const_iterator pos) noexcept {
            Link* link = pos.m_link;
            Link* next = link->next;
            link->prev->next = next;
            next->prev = link->prev;
            --m_size;
            Drop(static_cast<Node*>(link));
            return iterator(next);
        }
        void clear() noexcept {
            for (Link* link = m_head.next; link != &m_head;) {
                Link* next = link->next;
                Drop(static_cast<Node*>(link));
                link = next;
            }
            Forget();
        }
        // Empties the list without destroying its entries or giving their nodes back: for entries
        // that own nothing, whose nodes the pool frees with its chunks.
        void Forget() noexcept {
            m_head.prev = m_head.next = &m_head;
            m_size = 0;
        }

    private:
        void Drop(Node* node) noexcept {
            node->entry.~Entry();
            m_pool->Give(node, sizeof(Node));
        }

        vantu::NodePool* m_pool;
        Link m_head; // the list's ends: its next is the first node, its prev the last
        size_t m_size = 0;
    };

    // The entry of a page number is found through m_index. A number can be in the list twice only
    // when the next number was set below a number in use; the first entry of the number in list
    // order is the one found then, as a walk from the front would find it.
    Entries::iterator Find(uint16_t page);
    Entries::const_iterator Find(uint16_t page) const;
    // Every change of the index forgets the entry found last.
    Entries::iterator FindOrFail(uint16_t page, int line);
    // The number for a new entry; L_ERROR_RANGE when the free numbers are used up.
    uint16_t TakeNumber();
    void CountAdded();
    // Enters a new entry in the index; `front` says it was put before every other entry.
    void IndexAdded(Entries::iterator it, bool front);
    // Makes the index again from the list (leaving out `skip`): its first entry of each number.
    void Reindex(Entries::const_iterator skip);
    void Reindex() { Reindex(m_entries.cend()); }
    bool HasDuplicates() const { return m_indexed != m_entries.size(); }
    // AddEntry, AddStoredEntry and AddStoredRun: the checked number's new entry at the end, with no
    // path yet (the spare count is the caller's).
    Entry& AppendEntry(uint16_t page, uint32_t headerId);
    // The same without a guard of its own, for a caller that guards a run of them.
    Entry& AppendChecked(uint16_t page, uint32_t headerId);
    std::u16string RelativeOf(const std::u16string& path) const;
    // Decodes the entry's stored path; a walk or a lookup does so before it hands an entry out.
    void DecodePath(const Entry& entry) const;
    // The owner's full path of the entry's relative one, into `full`; a plain stored name beside a
    // plain folder is joined from its stored units without being decoded.
    void FullOf(const Entry& entry, std::u16string& full) const;
    // True when the owner's folder is plain (m_folder then holds it): a plain name joins it as it is.
    bool PlainFolder() const;
    // The number of units of the entry's stored name; 0 when it is decoded already.
    uint32_t StoredUnits(const Entry& entry) const;
    // Writes the plain folder, '/' and the stored name's units at `out` (room for StoredUnits more
    // than the folder and the slash); false when the name is not plain and the long way must make it.
    // The name is checked at its first join only (Entry::plainStored).
    bool JoinStored(const Entry& entry, VWCHAR* out) const;
    // The entry of the page or L_ERROR_OBJID "Id not found".
    const Entry& EntryOf(uint16_t page, int line) const;
    // Takes every table out of the pending tables and the cache, then closes and destroys each
    // (the pending ones with saving, in a save batch of their own); the first failure is passed on
    // once all are gone.
    void CloseCache(bool noSave);
    void CloseEntries(bool noSave);

    uint16_t m_nextPage = 1;
    vantu::NodePool m_pool; // the list's nodes; before the list, which gives them back
    Entries m_entries{m_pool};
    // Page number -> its first entry (m_entries.end() for none); m_indexed counts the numbers held.
    std::vector<Entries::iterator> m_index;
    size_t m_indexed = 0;
    Entries::iterator m_cursor;
    CVantuObjList* m_owner = nullptr;
    uint32_t m_spareCount = 2;
    std::vector<CVantuObjList*> m_closed;  // ascending number of objects; owned
    std::vector<CVantuObjList*> m_pending; // in the order they left the cache; owned
    // SavePendingPages runs once this many are pending: the tables a failed save left behind wait
    // for as many newcomers as an empty list would before they are tried again.
    size_t m_pendingBound = kPendingLimit;
    // The pending tables' batch in flight and its tables (owned); both empty when none is.
    std::unique_ptr<CVantuSaveBatch::Flight> m_flight;
    std::vector<CVantuObjList*> m_flying;
    // The stored paths' bytes (see Entry::stored): a copy, or the record's bytes where the file
    // read them, held through m_storedShare.
    std::vector<uint8_t> m_stored;
    std::shared_ptr<const uint8_t> m_storedShare;
    size_t m_storedShareSize = 0;
    const uint8_t* StoredData() const { return m_storedShare ? m_storedShare.get() : m_stored.data(); }
    size_t StoredSize() const { return m_storedShare ? m_storedShareSize : m_stored.size(); }
    // The owner's name that m_folder was made from (a copy, sharing it), and its folder when plain
    // names join it as they are (m_plainFolder): the full path of a page is then made without
    // normalising.
    mutable korvi::FullName m_folderOf;
    mutable const std::u16string* m_folderPath = nullptr; // the path m_folderOf gives
    mutable std::u16string m_folder;
    mutable bool m_plainFolder = false;
    // Whether an entry's path may own memory (a path given or decoded). Until then the entries hold
    // nothing that needs their destructors, and the destructor lets them go with the pool's chunks
    // instead of one at a time.
    mutable bool m_ownedPaths = false;
    // False while no entry holds an open table: every table an entry takes (OpenPage, SetPageList)
    // sets it, and a walk over the open tables that finds none (or closes them all) clears it; the
    // walks skip the entries while it is false.
    bool m_mayHoldTables = false;
    // Hands every open table to `step` in entry order; a failure of a step ends the walk.
    template <class Step> void EachOpenTable(Step&& step);
};

// The stored form of a page table inside a record, in the layout of the record's version (the
// buffer's version). The writer walks the table from its first entry (so it resets the table's
// cursor); a walk that yields another number of entries than the count fails with
// L_FERROR_INTERNAL "objectId list".
void WritePageTable(CLObjData& buffer, CLPageTable& table);
// Reads a stored page table into `table` (entries appended with AddEntry). A record that ends too
// early fails with L_FERROR_FILEFORMAT "Data Length", a live entry after a spare one with
// "Empty Item is in the list.". Returns the data-remains flag of the last read.
bool ReadPageTable(CLObjData& buffer, CLPageTable& table);

// A path or name inside a storage record: a 16-bit string from file version 0x2000 on, UTF-8
// before. The reader returns the data-remains flag.
void WriteStoredName(CLObjData& buffer, std::u16string_view name);
bool ReadStoredName(CLObjData& buffer, std::u16string& name);
