// The page header (object type 1): the root object of every page file.
//
// The header ties the page together. It holds the local ids of the page's physical page (type 4)
// and logical page (type 24) in the same file and creates them, and it carries the page-wide
// attributes that callers set after recognition: eight statistics counters, the page state bits,
// the page's languages, a 16-byte Plenk GUID, the background colour, the language group (kept in
// memory only) and the text direction. Its parent is always 0; nothing deletes it.
//
// Where state and statistics live: a page opened by itself keeps them in its header. A page of a
// storage whose logical document carries document info keeps them in the document's entry for the
// page instead, so that the document's page list and the page always agree; the header's own values
// are then neither read nor written (they keep their last values and are still saved). The document
// model plugs into this routing through PageStateRouting below.
//
// Every change refuses a read-only file with L_ERROR_READONLY "Can't Modify object" and changes
// nothing, and marks the header modified afterwards. A null out-argument, or a null input array with
// entries to copy, is L_ERROR_PARAMETER with nothing changed. Failures pass on stamped with this
// unit; anything else becomes L_FERROR_INTERNAL with the header's identifier.
//
// Stored record after the base part, little-endian, n = language count:
//   u32 physical page id, u32 logical page id, 8 x i32 statistics (index 0 first), u32 page state,
//   i32 n, n x u32 languages, 16 GUID bytes, u32 background colour;
//   from 0x1010 (not 0xFFFFFFFF): u32 text direction.
// The writer writes exactly the layout of the file's version, so an old file keeps its layout; a
// record without the text direction loads L_TD_DEFAULT. The language group is never stored.
//
// No locking of its own: every call comes under the manager's critical section.
#pragma once

#include <cstdint>
#include <memory>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/VantuObject.h"

namespace vantu {

class ObjectFactory;

// The document's entry for one page (the object behind the document model's page interface). The
// page header hands its state and statistics calls to it unchanged; every failure inside reaches the
// caller as the entry reports it.
class IDocumentPageEntry {
public:
    virtual void SetPageState(uint32_t bits) = 0;
    virtual void GetPageState(uint32_t* bits) = 0;
    virtual bool IsBlankPage() = 0;
    virtual bool IsCompletedPage() = 0;
    // Stores nothing / gives 0 for an index outside the entry's counters.
    virtual void SetStatistics(int32_t index, uint32_t value) = 0;
    virtual uint32_t GetStatistics(int32_t index) = 0;

protected:
    ~IDocumentPageEntry() = default;
};

// How a page of a storage finds its document entry. Both functions run under the manager's critical
// section with their object locked by the caller, and may throw a CLError.
struct PageStateRouting {
    // The identifier of the logical document that a storage header (type 2) keeps; the null id when
    // the storage has none. Unset: no storage has a logical document.
    _LS_OBJID (*logicalDocumentOf)(CVantuObject& storageHeader) = nullptr;
    // Given the storage's logical document (type 37) and a page header's identifier: false when the
    // document carries no document info (the page header then keeps its own values); otherwise true,
    // with *entry set to the page's entry of the document's page list, or to null when the list has
    // none. The entry stays valid while the logical document is locked. Unset: no logical document
    // carries document info.
    bool (*findPageEntry)(CVantuObject& logicalDocument, _LS_OBJID pageHeaderId,
                          IDocumentPageEntry** entry) = nullptr;
};

// Installs the routing (the storage header and the document model call it once when they register
// their classes) and returns the one it replaces; tests put that back.
PageStateRouting SetPageStateRouting(const PageStateRouting& routing);
const PageStateRouting& GetPageStateRouting();

} // namespace vantu

class CLPageHeader : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PAGEHDR;
    static constexpr int32_t kStatisticsCount = 8;
    // No explicit background colour.
    static constexpr uint32_t kDefaultBackground = 0xFF000002u;

    // A new header: no pages, counters 0, state 0, no languages, GUID 0, default background, language
    // group LG_EURO, text direction L_TD_DEFAULT.
    explicit CLPageHeader(CVantuObjList* table);
    // The load form. A language count below 0 or beyond the record fails with L_FERROR_FILEFORMAT
    // "Data Length" before anything is allocated. The language group is LG_EURO.
    CLPageHeader(CVantuObjList* table, CLObjData& record);
    ~CLPageHeader() override;

    void Dump(char* buffer, size_t size) override;
    // Type 4 clears the physical page, type 24 the logical page (the id is not looked at); any
    // other type clears nothing. The header is marked modified in every case.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void Write(CLObjData& buffer) override;

    // ---- opening ------------------------------------------------------------------------------------
    // One lock more on the header; returns the new lock count. Counted, so that ClosePage gives back
    // only locks taken here.
    int32_t OpenPage();
    // Gives back one lock taken by OpenPage; without one outstanding it does nothing, so it can never
    // take the lock of whoever opened the page's file.
    void ClosePage();

    // ---- the page's objects ------------------------------------------------------------------------
    // Has the logical page's objects drop their links to objects outside the page. A logical page
    // that cannot be opened is logged and the call succeeds.
    void DeleteAllExternalObjId();
    // Saves every pending change of the page's file, then copies the whole file to `path`.
    RECERR CopyStream(const VWCHAR* path);
    // Replaces the physical page by a new one holding a copy of the letters; returns its identifier.
    // The new page is complete and registered (locked once) before the old one is deleted with
    // everything it owns, so a failure keeps the old page. A negative count fails with
    // L_FERROR_INTERNAL, a null array with letters with L_ERROR_PARAMETER; an old page that cannot be
    // had with L_ERROR_OBJID "PhysicalPage not exist".
    _LS_OBJID AddPhysicalPage(int32_t count, const _LS_LETTER* letters);
    _LS_OBJID AddEmptyPhysicalPage() { return AddPhysicalPage(0, nullptr); }
    // The physical page's identifier, the null id when there is none; the second form also stores
    // it through the pointer.
    _LS_OBJID GetPhysicalPage() const;
    _LS_OBJID GetPhysicalPage(_LS_OBJID* id) const;
    // Creates the logical page once and leaves it locked once; the null id (and no change) when the
    // page has one already. Failures pass on unstamped.
    _LS_OBJID AddLogicalPage();
    _LS_OBJID GetLogicalPage() const;
    _LS_OBJID GetLogicalPage(_LS_OBJID* id) const;
    // The version of the page's file; also stored through the pointer.
    uint32_t GetVersion(uint32_t* version) const;

    // ---- state and statistics (routed, see the top of this file) -------------------------------------
    // Index 0 to 7 selects a counter of the header's own; other indexes store nothing and read 0.
    void SetStatistics(uint32_t index, int32_t value);
    void GetStatistics(uint32_t index, int32_t* value);
    void SetPageState(uint32_t bits);
    // 0 when the document's page list has no entry for the page.
    void GetPageState(uint32_t* bits);
    // Blank: L_PS_PAGE_PROCESSED set and L_PS_HAS_ZONE clear. Completed: L_PS_PAGE_PROCESSED set.
    // Both false when the document's page list has no entry for the page.
    void IsBlankPage(bool* blank);
    void IsCompletedPage(bool* completed);

    // ---- attributes ---------------------------------------------------------------------------------
    // Keeps a copy of n ids (n = 0: none). A negative n fails with L_FERROR_INTERNAL and keeps the
    // languages held so far.
    void SetLanguages(const LANGUAGES* ids, int32_t n);
    // The count, and a copy of the ids in the calling thread's result buffer (null for none), valid
    // until that thread's next call that returns data.
    void GetLanguages(const LANGUAGES** ids, int32_t* n);
    void SetPlenkGuid(const void* guid16);
    void GetPlenkGuid(void* guid16) const;
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    // Marks the header modified although the group is not stored.
    void SetLangGroup(_LE_LANGGROUP group);
    void GetLangGroup(_LE_LANGGROUP* group);
    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);

    // ---- the header's own fields, for the storage core and tests ---------------------------------------
    uint32_t GetPhysicalPageId() const { return m_physicalPageId; }
    uint32_t GetLogicalPageId() const { return m_logicalPageId; }
    int32_t GetOwnStatistics(uint32_t index) const;
    uint32_t GetOwnPageState() const { return m_pageState; }
    int32_t GetLanguageCount() const { return m_languageCount; }
    const LANGUAGES* GetLanguageIds() const { return m_languages.get(); }
    int32_t GetPageOpens() const { return m_pageOpens; }

private:
    // Runs `own` when the header keeps the page's state itself, else `doc` with the document's entry
    // for the page (null when there is none); see the routing rules at the top of this file.
    template <class Own, class Doc> auto RouteState(Own&& own, Doc&& doc);

    uint32_t m_physicalPageId = 0;
    uint32_t m_logicalPageId = 0;
    int32_t m_statistics[kStatisticsCount] = {};
    uint32_t m_pageState = 0;
    std::unique_ptr<LANGUAGES[]> m_languages;
    int32_t m_languageCount = 0;
    uint8_t m_plenkGuid[16] = {};
    uint32_t m_backgroundColor = kDefaultBackground;
    _LE_LANGGROUP m_langGroup = LG_EURO;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
    // Locks taken through OpenPage and not given back yet; never stored.
    int32_t m_pageOpens = 0;
};

// Registers the classes of a page: the page header (type 1, also its new form for new page files),
// the physical page (4), the logical page (24) and its character-format runs (53).
void RegisterPageClasses(vantu::ObjectFactory& factory);
