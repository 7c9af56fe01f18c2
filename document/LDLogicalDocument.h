// The logical document of a storage (type 37): what joins the storage's pages into one document.
//
// The storage header makes it (AddNewLogicalDocument) as an object of the storage file with the
// header as its parent. It holds
//   - the page list: page header identifiers, used only by documents without document info;
//   - the article list: references to articles of the pages;
//   - seven lists of its own children, which it makes and deletes: paragraph styles, character
//     styles, headers and footers, group attributes, paragraph attributes, fonts, collections;
//   - the document info (document/LDDocumentInfo.h), exactly when its file is of version 0x1003 or
//     later and not 0xFFFFFFFF: languages, a name and the page entries that take the page list's
//     place, handed to callers as the object-style interface (GetIDoc).
//
// Stored record after the base part: page list and article list (object-identifier list form),
// the seven local-id lists in the order above, then the document info where the version has it.
// A record that ends right after the base part (as the storage core wrote documents before the
// document model came) loads as an empty document.
//
// Pages of a storage are page files entered in the storage's page table. CreatePageStream makes
// one, OpenPageStream takes an existing one in; either leaves nothing behind when it fails: no
// page-table entry, and no file it made.
//
// Changes refuse a read-only file first; a null out pointer is L_ERROR_PARAMETER. Failures pass on
// stamped with this unit; anything else becomes L_FERROR_INTERNAL. No locking of its own: calls come
// under the manager's critical section (the interface takes it itself).
#pragma once

#include <cstdint>
#include <memory>

#include "VantuIDocument.h"
#include "blocks/LLocalIdList.h"
#include "blocks/LObjIdList.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLDocument;

class CLDLogicalDocument : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DLOGICALDOCUMENT;
    // Files from this version on carry document info.
    static constexpr uint32_t kDocumentInfoVersion = 0x1003;

    // A new, empty document under `parentLocalId` (the storage header); no local id yet.
    CLDLogicalDocument(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLDLogicalDocument(CVantuObjList* table, CLObjData& record);
    ~CLDLogicalDocument() override;

    void Dump(char* buffer, size_t size) override;
    // Takes a child of types 32 to 39 out of its list; any other type removes nothing. The document
    // is marked modified either way.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes the children of the seven lists; pages, articles and the document info stay.
    void DeleteChildren() override;
    void Write(CLObjData& buffer) override;

    // ---- the object --------------------------------------------------------------------------------
    // One lock more / less; the lock count afterwards.
    int32_t OpenDLogicalDocument();
    int32_t CloseDLogicalDocument();

    // ---- document info and the interface ----------------------------------------------------------
    // The document's interface, locked once (the document's lock count afterwards is returned).
    // Without document info *document is null and the call fails with L_FERROR_NOSET "No
    // documentInfo".
    int32_t GetIDoc(Vantu::IVantuDocument** document);
    // Null without document info.
    CLDocument* Info() const { return m_info.get(); }

    // ---- page files ------------------------------------------------------------------------------------
    // A new page file at `path` / the existing page file at `path`, entered in the storage's page
    // table and attached to it; *page gets its header's identifier. With `unlock` the header's lock
    // goes again, else the page stays open for the caller. A path already in the page table fails
    // with L_ERROR_CALL "The stream name is already exist.", a file that is not a page file with
    // L_ERROR_OBJTYPE; a read-only storage with L_ERROR_READONLY before anything is made.
    void CreatePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock);
    void OpenPageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock);

    // ---- the lists, for the document's functions and tests ------------------------------------------
    CLObjIdList& PageList() { return m_pages; }
    CLObjIdList& ArticleList() { return m_articles; }
    CLLocalIdList& ParaStyles() { return m_paraStyles; }
    CLLocalIdList& CharStyles() { return m_charStyles; }
    CLLocalIdList& HdrFooters() { return m_hdrFooters; }
    CLLocalIdList& GroupAttrs() { return m_groupAttrs; }
    CLLocalIdList& ParaAttrs() { return m_paraAttrs; }
    CLLocalIdList& Fonts() { return m_fonts; }
    CLLocalIdList& Collections() { return m_collections; }

private:
    void MakePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock, bool create);
    // The seven child lists in their stored order.
    template <class F> void ForEachChildList(F&& f);
    CLLocalIdList* ListOfType(uint32_t childType);

    CLObjIdList m_pages;
    CLObjIdList m_articles;
    CLLocalIdList m_paraStyles;
    CLLocalIdList m_charStyles;
    CLLocalIdList m_hdrFooters;
    CLLocalIdList m_groupAttrs;
    CLLocalIdList m_paraAttrs;
    CLLocalIdList m_fonts;
    CLLocalIdList m_collections;
    std::unique_ptr<CLDocument> m_info;
};

// Registers the class of type 37 with the object factory and the page-state lookup of the pages.
void RegisterDocumentClasses(vantu::ObjectFactory& factory);
