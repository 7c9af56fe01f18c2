// The single manager: all global state of the library.
//
// It owns the log, the 240 session slots (slot 0 is reserved; files get the lowest free slot from
// 1), the last-error record, one result buffer per calling thread and the recursive critical
// section that every exported function holds for its whole run. Methods that touch shared state
// enter the critical section themselves (it is recursive), so they are safe to call from inside
// an exported call and from outside one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuRecords.h"
#include "core/AbsentIdSets.h"
#include "core/ImageCache.h"
#include "korvi/korvi.h"

class CVantuObjList;
class CVantuObject;

class CVantuManager {
public:
    static constexpr uint16_t kSlotCount = 240;

    CVantuManager();
    ~CVantuManager();
    CVantuManager(const CVantuManager&) = delete;
    CVantuManager& operator=(const CVantuManager&) = delete;

    CLLog* GetLog() const { return m_log; }
    CLLog* GetDummyLog() const { return m_log ? m_log->GetDummy() : nullptr; }

    // The critical section of the exported calls. A thread that holds it already (every lookup
    // inside an exported call) only counts one entry more or less, inline.
    void Enter() {
        if (t_holder == this) {
            ++t_depth;
            return;
        }
        EnterSection();
    }
    void Leave() {
        if (t_holder == this && t_depth > 1) {
            --t_depth;
            return;
        }
        LeaveSection();
    }
    bool IsHeldByThisThread();
    // Called first thing by an exported call on `id`, which holds the section once: when other
    // threads use the section and the call's first step is the opening of a page file, the file's
    // bytes are read with the section given up (core/ReadAhead.h), before the call has done
    // anything, and the section is taken again. Other threads use it when one waits for it now,
    // or when one waited since the last page file but one was opened so: a thread that came back
    // from a read of its own since is likely to want the section again while this one reads (with
    // two threads taking turns, each waits about once for each page the other opens). True when
    // the section was given up. A failure to take it again passes on, with the section not held.
    bool ReadAheadFor(_LS_OBJID id) {
        // Nobody waits, nor waited since the last page file but one was read ahead, on every call
        // of a thread alone: one look at the section answers.
        uint64_t waits = 0;
        if (!nsW32_IsCriticalSectionUsedSince(&m_cs, m_waitsAtOpenings[0], &waits)) return false;
        if (t_holder != this || t_depth != 1) return false;
        return ReadAheadOutside(id, waits);
    }
    // The section itself, at a stable address for the manager's life (handed to callers who hold
    // it over several calls of the document interface).
    CRITICAL_SECTION* GetCriticalSection() { return &m_cs; }

    // ---- slots --------------------------------------------------------------------------------
    // Lowest free slot from 1 to 239 for the table, 0 when every slot is taken.
    uint16_t AllocSlot(CVantuObjList* table);
    void FreeSlot(_LS_OBJID id);
    void ReleaseSlot(uint16_t slot);
    // The table of a slot, null for a free slot or a number outside the slots.
    CVantuObjList* GetSlotTable(uint16_t slot) {
        Enter();
        CVantuObjList* table = slot < kSlotCount ? m_slots[slot].table : nullptr;
        Leave();
        return table;
    }
    HANDLE GetSlotMutex(uint16_t slot);
    // The absent-identifier sets of a slot from 1 to 239; null for slot 0 and numbers outside.
    // The sets live as long as the manager, in a place of their own per slot: finding them takes
    // no lock (using them does, as every use of the tables).
    CLAbsentIdSets* GetAbsentIdSets(uint16_t slot) {
        return slot != 0 && slot < kSlotCount ? &m_slots[slot].absent : nullptr;
    }

    // ---- objects by identifier, answered by the table of the identifier's slot -----------------
    // The object, loaded when needed and locked once more; null when the id names no live object.
    // A slot without a table fails with L_ERROR_OBJID "Bad documentId".
    CVantuObject* GetObject(_LS_OBJID id);
    // 54 / 55 for the tab and new-line ids (whatever the slot), 0 for the null id, a slot without a
    // table and ids that name nothing.
    L_OBJTYPE GetObjType(_LS_OBJID id);
    // An id recorded absent is invalid; any other is asked of its table.
    bool IsValidObj(_LS_OBJID id);
    // The entry's status bits / lock count; 0 for the null id and a slot without a table.
    uint32_t GetObjStatus(_LS_OBJID id);
    int32_t GetLockCount(_LS_OBJID id);

    // ---- last error -----------------------------------------------------------------------------
    void SetLastError(RECERR code, const char* message, _LS_OBJID id, const char* sourceFile,
                      uint32_t line) noexcept;
    // Every out-argument may be null. The strings are copies owned by the calling thread, valid
    // until that thread's next GetLastError.
    RECERR GetLastError(const char** message, _LS_OBJID* id, const char** sourceFile, uint32_t* line,
                        _LS_TIME* time);
    RECERR DeleteLastError();

    // ---- result buffer of the calling thread ----------------------------------------------------------
    // A getter resets the buffer, appends its pieces and returns ResultData(): the buffer's start
    // after the last append, so a growing append cannot leave it pointing at freed memory.
    void ResetResultBuffer();
    void* AppendToResultBuffer(const void* data, uint64_t n);
    const VWCHAR* AppendWStringToResultBuffer(const VWCHAR* text);
    // ResetResultBuffer and AppendWStringToResultBuffer in one step.
    const VWCHAR* SetResultWString(const VWCHAR* text);
    // The same for a text of `units` units that holds no zero unit (none is looked for): the units
    // and a terminator.
    const VWCHAR* SetResultWString(const VWCHAR* text, uint64_t units);
    // Empties the buffer and makes room there for a text of `units` units with its terminator,
    // which is written; the caller writes the units. Valid as SetResultWString's copy is.
    VWCHAR* ResultTextRoom(uint64_t units);
    const char* AppendStringToResultBuffer(const char* text);
    // n records of 40 bytes; n below 1 appends nothing and gives null.
    const _LS_LETTER* AppendLettersToResultBuffer(const _LS_LETTER* letters, int32_t n);
    // The same answer without the copy, for letters that lie in `block`, an array whose owner never
    // changes it while it is shared (CLLetterArray::Share): the buffer keeps the block until it is
    // reset, so the letters stay valid and unchanged exactly as long as a copy in the buffer would.
    // Appends nothing; n below 1 gives null.
    const _LS_LETTER* ShareLettersInResultBuffer(std::shared_ptr<const void> block, const _LS_LETTER* letters,
                                                 int32_t n);
    void* ResultData();
    uint64_t ResultCapacity();
    uint64_t ResultLength();
    void FreeResultBuffer();

    // ---- storages, pages and sessions --------------------------------------------------------------
    // Each takes the critical section itself. A CLError passes on; anything else becomes
    // L_FERROR_MEMORY. The identifier of an open file is its header's: slot, page 0, local id.
    //
    // A new storage / page file at `path` in the lowest free slot, its header locked once for as long
    // as the file is open. Open flags: bit 0 read-only (refused here with L_FERROR_INTERNAL); the
    // other bits are kept and passed on to the files the storage opens. No free slot:
    // L_FERROR_MEMORY "No free session slot". On failure nothing of the attempt stays open.
    _LS_OBJID NewVantuStorage(const VWCHAR* path, uint32_t flags);
    _LS_OBJID NewVantuPage(const VWCHAR* path, uint32_t flags);
    // An existing storage / page file; a file of another kind fails with L_ERROR_OBJID.
    _LS_OBJID OpenVantuStorage(const VWCHAR* path, uint32_t flags);
    _LS_OBJID OpenVantuPage(const VWCHAR* path, uint32_t flags);
    // The files of a storage open for writing (its pages, virtual page and output document) are
    // open for writing with it, whether or not it has opened them yet: a file that one of them keeps
    // (CVantuObjList::KeepsFile) is refused here with L_ERROR_FILE_OPEN "PATH: open for writing
    // elsewhere". `self` (a storage's table, or null) is not asked: a storage making a file of its
    // own. Called before a file is opened for writing, made or written over, from outside the
    // storage that keeps it; each file's own lock refuses the rest.
    void RefuseFileOfWritingStorage(const VWCHAR* path, const CVantuObjList* self = nullptr);
    // Closes the file of the identifier's slot, saving what changed (a read-only storage writes
    // nothing), and frees the slot. The header's opening lock goes, whatever local part the
    // identifier has. The file is closed in every case; the result is the first failure of its
    // saving, else L_ERROR_OBJID when objects of the file were still held open. The null id fails
    // with L_ERROR_OBJID "L_NULL_ID", a slot without a table with "Id not Found".
    RECERR CloseVantuStorage(_LS_OBJID id);
    RECERR CloseVantuPage(_LS_OBJID id);
    // Closes without writing anything, the storage's pages and child files included.
    RECERR CloseVantuStorageNoSave(_LS_OBJID id);
    // In a child made by fork, the files that the parent opened (CVantuObjList::IsInherited) are
    // the parent's: closing one writes nothing and lets it go, and then answers L_ERROR_FILE
    // "PATH: opened by the parent process" for a file open for writing (a close without saving
    // answers L_OK); a session save writes nothing and answers the same; L_QuitVantu lets them go
    // unsaved. The child's own files are saved as ever.
    // Saves every change of the slot's file and of the child files it holds open; nothing closes.
    RECERR SaveVantuSession(_LS_OBJID id);
    // The full path of the slot's file's folder, in the calling thread's result buffer.
    RECERR GetVantuStoragePath(_LS_OBJID id, const VWCHAR** path);
    // The header type of the file at `path` (2 storage, 1 page, 43 output document) and its
    // version; 0 (logged with L_ERROR_FILE) when it cannot be read. `version` may be null.
    uint32_t GetStreamType(const VWCHAR* path, uint32_t* version);
    // Takes the identifier parked in the slot's storage (0 when none is).
    RECERR GetFromScratch(_LS_OBJID id, _LS_OBJID* parked);
    // Session functions that do nothing beyond their trace.
    RECERR LockVantuSession(_LS_OBJID, uint32_t) { return L_OK; }
    RECERR UnLockVantuSession(_LS_OBJID) { return L_OK; }

    // ---- page images: image-block callbacks and the image cache --------------------------------------
    // Each takes the critical section itself. A CLError passes on; anything else unexpected becomes
    // L_FERROR_MEMORY. Callbacks run with the critical section held.
    //
    // For the image objects: an image is acquired for use and released when its user is done with
    // it. Acquire takes a cached copy out of the cache (or gets it anew); Release parks it in the
    // cache, which from then on owns it and may free it (file images) or hand it back to the
    // callbacks (application images) at any later insertion: do not touch a released handle again.
    // A null image after an acquire means that nobody supplied one; nothing is raised for it.
    //
    // L_ERROR_PARAMETER for a kind other than 3; otherwise one more registration.
    RECERR AddImageBlockCallBack(IMAGEBLOCKCALLBACK callback, uint32_t kind);
    RECERR RemoveImageBlockCallBack(IMAGEBLOCKCALLBACK callback);
    // Asks the callbacks with `operation` (0 for the recognition image), without the cache.
    void GetImageFromCallBacks(uint32_t operation, uint16_t slot, uint32_t appPageId, HIMAGE* image,
                               uint64_t* extra);
    // Hands an image back to the callbacks (operation 2), without the cache.
    void ReleaseImageToCallBacks(uint16_t slot, uint32_t appPageId, HIMAGE* image, uint64_t* extra);
    // Application images (appPageId not 0): out of the cache, else from the callbacks (operation 1).
    void AcquireAppPageImage(uint16_t slot, uint32_t appPageId, HIMAGE* image, uint64_t* extra);
    void ReleaseAppPageImage(uint16_t slot, uint32_t appPageId, HIMAGE image, uint64_t extra);
    // File images, keyed by the full path and the image index: out of the cache, else loaded by the
    // kernel in a settings collection of their own. A file that cannot be opened or an image that
    // cannot be loaded gives a null image (logged, not raised) and returns the kernel's non-zero
    // result; 0 when the image was supplied.
    int AcquireFileImage(const VWCHAR* path, uint32_t index, HIMAGE* image);
    void ReleaseFileImage(const VWCHAR* path, uint32_t index, HIMAGE image);
    // The application's image changed: its cached copy goes back to the callbacks (operation 2).
    RECERR ImageChanged(uint16_t slot, uint32_t appPageId);
    // The file image changed: its cached copy is freed.
    void DropCachedFileImage(const VWCHAR* path, uint32_t index);
    // The cached application images of `slot` (of every slot for 0) go back to the callbacks, and
    // every cached file image is freed. Called by L_ClearImageCache and when a file closes.
    RECERR DropSlotImages(uint16_t slot);
    // Internal steps of the cache, by key entry (CImageCache::Entry::App / ::File).
    void TakeFromImageCache(const CImageCache::Entry& key, HIMAGE* image, uint64_t* extra);
    void InsertIntoImageCache(const CImageCache::Entry& entry);
    void DropFromImageCache(const CImageCache::Entry& key);
    // For tests: the cache and callback lists. Use it inside the critical section only.
    CImageCache& GetImageCache() { return m_images; }

    // Closes the unused tables of the id's slot (of every slot for the null id): their open page
    // tables that hold no locked object, and each table itself when it holds none.
    RECERR ClearVantuSection(_LS_OBJID id);

    // ---- raw inspection streams ----------------------------------------------------------------------
    // Opens `path` read-only for raw inspection in a table of its own, in the lowest free slot; returns
    // the stream identifier (the slot; page and local parts 0). On failure nothing stays behind.
    _LS_OBJID OpenVantuStream(const VWCHAR* path);
    // Destroys the table of a stream that OpenVantuStream opened. The null id fails with
    // L_ERROR_OBJID "L_NULL_ID", a slot without a table with "Id not Found", and a slot whose table
    // was opened otherwise (a storage, a page) with "Bad documentId", leaving that table alone.
    void CloseVantuStream(_LS_OBJID id);

private:
    struct Slot {
        CVantuObjList* table = nullptr;
        HANDLE mutex = nullptr;
        CLAbsentIdSets absent;
        bool stream = false; // the table was opened by OpenVantuStream
    };
    struct LastError {
        RECERR code = 0;
        std::string message;
        _LS_OBJID id = 0;
        std::string sourceFile;
        uint32_t line = 0;
        uint32_t hour = 0, minute = 0, second = 0;
    };
    struct ResultBuffer {
        std::unique_ptr<uint64_t[]> data; // 8-byte units keep 16-bit text and records aligned
        uint64_t used = 0;
        uint64_t capacity = 0;
        std::shared_ptr<const void> shared; // the letters given out in place of a copy, until reset
    };
    struct LastErrorCopy {
        std::string message;
        std::string sourceFile;
    };

    // The section taken by a thread that does not hold it yet, and given back by its last leave.
    void EnterSection();
    void LeaveSection();
    // `waits`: the section's count of waits as ReadAheadFor saw it.
    bool ReadAheadOutside(_LS_OBJID id, uint64_t waits);
    HANDLE CreateSlotMutex(uint16_t slot);
    // The calling thread's buffer, remembered by the thread once found.
    ResultBuffer& ThreadBuffer();
    ResultBuffer& FindThreadBuffer();
    // Appends n bytes to the buffer; `terminator` adds two zero bytes after them.
    void* AppendTo(ResultBuffer& b, const void* data, uint64_t n, bool terminator);
    // Makes room for n bytes more than are used.
    void GrowResultBuffer(ResultBuffer& b, uint64_t n);
    // What every reset of the buffer does (ResetResultBuffer and the one-step setters).
    static void EmptyResultBuffer(ResultBuffer& b);
    void DestroyTables() noexcept;
    CVantuObjList* TableOf(_LS_OBJID id) const;
    // The storage functions' common steps.
    CVantuObjList& OpenTableOf(_LS_OBJID id);
    _LS_OBJID MakeFile(const VWCHAR* path, uint32_t flags, bool storage, bool create);
    RECERR CloseFile(_LS_OBJID id, bool pageFile);
    // Lets go of a file of the parent process's as the close without saving does; refuses the
    // close as above.
    RECERR CloseParentsFile(_LS_OBJID id);
    // The writing half of a close: everything the closing of the id's file and of the files it
    // holds would write, made durable. A failure is thrown with every file still open and all that
    // could not be written still in memory, for another save or close to write.
    void SaveBeforeClosing(_LS_OBJID id);

    CLLog* m_log = nullptr;
    Slot m_slots[kSlotCount];
    LastError m_lastError;
    std::map<uint32_t, ResultBuffer> m_resultBuffers;
    // Each thread remembers its own buffer (map nodes stay where they are until erased) with the
    // manager it belongs to, told apart by a number no other manager of the process had: threads
    // that take turns find their buffers without a lookup and without writing anything shared.
    struct BufferOfThread {
        uint64_t manager; // 0: none
        ResultBuffer* buffer;
    };
    static inline thread_local BufferOfThread t_buffer{};
    const uint64_t m_serial;
    std::map<uint32_t, LastErrorCopy> m_lastErrorCopies;
    CRITICAL_SECTION m_cs;
    // The manager whose section this thread holds through Enter, and how deep.
    static inline thread_local const CVantuManager* t_holder = nullptr;
    static inline thread_local uint32_t t_depth = 0;
    // The section's count of waits when the last page file but one and the last one were read
    // ahead (ReadAheadFor); read and written under the section.
    uint64_t m_waitsAtOpenings[2] = {0, 0};
    CImageCache m_images; // image-block callbacks and released page images
};

// The single manager; null while the library is not initialised.
extern CVantuManager* g_pVantuManager;

// Destroys an object table that a slot still holds when the manager goes away; the table's own
// closing rule decides whether it is saved. Provided by the object table.
void VantuDestroyTable(CVantuObjList* table);
