// The object-style interface of a storage's logical document: its document info (languages, name)
// and its page entries, each with a page state, statistics counters, a page number, two names and
// image descriptions. L_DDGetIDoc hands out the document; everything else is reached from it.
//
// This is a binary contract. Callers compiled elsewhere call these operations through the vtable by
// slot number, so each class declares its virtual operations in exactly this order, with no
// virtual destructor (it would take slots of its own) and no other virtual. Nobody deletes an
// interface: the protected destructor says so.
//
// Locks. Lock (slot 0) and Unlock (slot 1) of every interface add and release one lock of the
// logical document object in its storage; they return the document's lock count afterwards. Every
// operation that hands out an interface has locked it once: give each one back with exactly one
// Unlock. While any interface is held, the document counts as opened.
//
// Lifetimes. The document and its page list live as long as the logical document is in memory (until
// its storage closes). A page or image interface that a caller still holds after its page entry was
// removed (DeletePage, DeleteAllPages, L_DDDeletePage) stays safe to use and to unlock; it no longer
// belongs to the document, and it goes when its last Unlock comes.
//
// Threads. Every operation except IsBlankPage, IsCompletedPage and GetLock takes the library's one
// critical section itself, so the interface may be used outside any exported call and from any
// thread. IPages::GetLock hands out that section (enter and leave it with the runtime library's
// critical-section calls) for callers that want several calls to be atomic.
//
// Results. Strings and arrays come back as copies in the calling thread's result buffer, valid
// until that thread's next call that returns data. Setters copy a string up to its zero unit; a
// null string, a null list with entries, or a negative count is refused.
//
// Failures. An operation that fails (a read-only storage, a refused argument) records the reason as
// the last error (L_GetLastError) and then throws a new CLError* with L_FERROR_INTERNAL, an empty
// message and the null identifier; catch it and free it with CLError::Erase. The page additions,
// insertions and removals of IPages do not throw: they give null or do nothing, with the reason as
// the last error (except that InsertNewPage on a read-only storage throws).
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuTypes.h"
#include "tesmo/image.h"

// The runtime library's critical section.
struct CRITICAL_SECTION;

namespace Vantu {

class IPages;
class IPage;
class IImageInfo;

class IVantuDocument {
public:
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    // The logical document's identifier / its parent's, the storage header.
    virtual void GetDocumentId(_LS_OBJID* id) = 0;
    virtual void GetParentId(_LS_OBJID* id) = 0;
    // Languages are kept sorted ascending as signed 32-bit values (so LANG_NO and LANG_AUTO come
    // first), each once. SetLanguages replaces them with the distinct values of the list,
    // AddLanguages adds the list's values to them.
    virtual void SetLanguages(const LANGUAGES* list, int count) = 0;
    virtual void AddLanguages(const LANGUAGES* list, int count) = 0;
    virtual void GetLanguages(const LANGUAGES** list, int* count) = 0;
    virtual void ClearLanguages() = 0;
    // The file version of the storage (0x2005 for files made now).
    virtual uint32_t GetFileVersion() = 0;
    virtual void SetName(const VWCHAR* name) = 0;
    virtual void GetName(const VWCHAR** name) = 0;
    // The page entries, locked.
    virtual IPages* GetPages() = 0;

protected:
    ~IVantuDocument() = default;
};

// The page entries in document order; an entry's index is its position, from 0. Indexes are taken
// as unsigned, so a negative one is always out of range.
class IPages {
public:
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    virtual uint32_t GetCount() = 0;
    // Entry i, locked; null when i is not below the count.
    virtual IPage* GetPage(int i) = 0;
    // The first entry whose number is `number`, locked; null when none.
    virtual IPage* FindPageByNumber(uint32_t number) = 0;
    // A new page file at `path` (AddNewPage / InsertNewPage) or an existing page file that the
    // storage does not list yet (AddPage / InsertPage), entered in the storage and given an entry at
    // the end or before entry i (at the end for i equal to the count); the new entry, locked. Null
    // when nothing could be made; an i above the count makes nothing.
    virtual IPage* AddNewPage(const VWCHAR* path) = 0;
    virtual IPage* InsertNewPage(int i, const VWCHAR* path) = 0;
    virtual IPage* AddPage(const VWCHAR* path) = 0;
    virtual IPage* InsertPage(int i, const VWCHAR* path) = 0;
    // Removes entry i; its page leaves the storage. Nothing for an i out of range.
    virtual void DeletePage(int i) = 0;
    // Entry `from` moves so that its index becomes `to`; nothing when either is out of range.
    virtual void MovePage(int from, int to) = 0;
    // Removes every entry; the pages stay in the storage.
    virtual void DeleteAllPages() = 0;
    // A value kept for the caller and stored with the document.
    virtual void SetValue(uint32_t value) = 0;
    virtual uint32_t GetValue() = 0;
    // Set by every change of the entries; never stored, cleared only by the caller.
    virtual bool IsChanged() = 0;
    virtual void SetChanged(bool changed) = 0;
    // The numbers of the first entries, at most `max`, into out[0...]; a number of 0xFFFFFFFF leaves
    // its place as it was.
    virtual void GetNumbers(uint32_t* out, int max) = 0;
    // The library's critical section; takes no lock.
    virtual CRITICAL_SECTION* GetLock() = 0;

protected:
    ~IPages() = default;
};

// One page entry. A page of a storage with document info keeps its page state and statistics here:
// the page header functions (L_PGSetPageState and the others) read and write this entry.
class IPage {
public:
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    // The page header's identifier (null for an entry made without one).
    virtual void GetPageId(_LS_OBJID* id) = 0;
    // The position in the entries; -1 for an entry that was never numbered.
    virtual int32_t GetIndex() = 0;
    virtual void SetNumber(uint32_t number) = 0;
    virtual uint32_t GetNumber() = 0;
    virtual void SetName(const VWCHAR* name) = 0;
    virtual void GetName(const VWCHAR** name) = 0;
    // _LE_PAGESTATE bits, stored unchecked.
    virtual void SetPageState(uint32_t state) = 0;
    virtual void GetPageState(uint32_t* state) = 0;
    // L_PS_PAGE_PROCESSED set and L_PS_HAS_ZONE clear / L_PS_PAGE_PROCESSED set.
    virtual bool IsBlankPage() = 0;
    virtual bool IsCompletedPage() = 0;
    // The full path of the page's file; empty for an entry without a page.
    virtual void GetStreamName(const VWCHAR** path) = 0;
    // A second name and a value kept together.
    virtual void SetNameAndIndex(const VWCHAR* name, uint32_t value) = 0;
    virtual void GetNameAndIndex(const VWCHAR** name, uint32_t* value) = 0;
    // Counter i (_LE_STATISTICS; 12 counters in a new entry); outside them nothing is stored and 0 read.
    virtual void SetStatistics(int i, uint32_t value) = 0;
    virtual uint32_t GetStatistics(int i) = 0;
    // Image description i (3 in a new entry), locked; null out of range.
    virtual IImageInfo* GetImageInfo(int i) = 0;

protected:
    ~IPage() = default;
};

class IImageInfo {
public:
    virtual uint32_t Lock() = 0;
    virtual uint32_t Unlock() = 0;
    virtual void SetName(const VWCHAR* name) = 0;
    virtual void GetName(const VWCHAR** name) = 0;
    // All 34 bytes of the description are kept (the padding after them is never touched); the
    // storage keeps size, resolution, bytes per line and bits per pixel, from file version 0x1011
    // also the palette flag, never the reserved bytes.
    virtual void SetInfo(IMG_INFO info) = 0;
    virtual void GetInfo(IMG_INFO* info) = 0;

protected:
    ~IImageInfo() = default;
};

} // namespace Vantu
