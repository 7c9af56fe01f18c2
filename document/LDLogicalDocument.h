// The logical document of a storage (type 37): what joins the storage's pages into one document.
//
// The storage header makes it (AddNewLogicalDocument) as an object of the storage file with the
// header as its parent. It holds
//   - the page list: page header identifiers, used only by documents without document info;
//   - the article list: references to articles of the pages;
//   - seven lists of its own children, which it makes and deletes: paragraph styles, character
//     styles, headers and footers, group attributes, paragraph attributes, fonts, collections;
//   - the document info (document/LDocument.h), exactly when its file is of version 0x1003 or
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
#include <string>

#include "VantuIDocument.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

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
    // Takes a child of types 32 to 39 out of its list: one that is not listed is L_ERROR_OBJID "Id
    // not Search", nothing marked. Any other type removes nothing. The document is marked modified
    // whenever the call does not fail.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes the children of the seven lists; pages, articles and the document info stay.
    void DeleteChildren() override;
    void Write(CLObjData& buffer) override;

    // ---- the object --------------------------------------------------------------------------------
    // One lock more / less; the lock count afterwards.
    int32_t OpenDLogicalDocument();
    int32_t CloseDLogicalDocument();
    // Deletes the document with its children; nothing of it may be used afterwards.
    void DeleteDLogicalDocument();
    // Takes it out of the storage header and parks its identifier.
    void Save();

    // ---- the article list: references to articles of the pages --------------------------------------
    // Changes refuse a read-only file; an identifier that is not listed is "Id not Search", one
    // whose object is gone loses its entry ("Object was deleted"). Walks warn when the caller has
    // not opened the document.
    void AddLArticle(_LS_OBJID article);
    void InsertLArticle(_LS_OBJID after, _LS_OBJID article);
    void DeleteLArticleId(_LS_OBJID article);
    void ClearLArticleList();
    void ChangeLArticleOrder(_LS_OBJID first, _LS_OBJID second);
    // To the front for a null `after`.
    void MoveLArticleAfter(_LS_OBJID article, _LS_OBJID after);
    uint32_t GetNumberOfLArticle(uint32_t* count);
    void CreateLArticleIterator(L_ITERATOR* handle);
    void DeleteLArticleIterator(L_ITERATOR handle);
    void InitLArticleIterator(L_ITERATOR handle, int32_t fromEnd);
    // 1 while an identifier is given, 0 (and a null one) at the end.
    uint32_t NextLArticleId(_LS_OBJID* article, L_ITERATOR handle);
    uint32_t PrevLArticleId(_LS_OBJID* article, L_ITERATOR handle);
    uint32_t NextNoCheckLArticleId(_LS_OBJID* article, L_ITERATOR handle);
    uint32_t PrevNoCheckLArticleId(_LS_OBJID* article, L_ITERATOR handle);

    // ---- the seven child lists -----------------------------------------------------------------------
    // Adds, inserts, walks and counts of the document's own children (ChildList.h gives the rules).
    vantu::ChildList ParaStyleList() { return Children(m_paraStyles); }
    vantu::ChildList CharStyleList() { return Children(m_charStyles); }
    vantu::ChildList HdrFooterList() { return Children(m_hdrFooters); }
    vantu::ChildList GroupAttrList() { return Children(m_groupAttrs); }
    vantu::ChildList ParaAttrList() { return Children(m_paraAttrs); }
    vantu::ChildList FontList() { return Children(m_fonts); }
    vantu::ChildList CollectionList() { return Children(m_collections); }
    _LS_OBJID AddDCharStyle();
    _LS_OBJID AddHdr();
    _LS_OBJID AddFooter();
    // The parked object goes into the collection list right after `after` (first for a null one):
    // it must be of the document's file and never the document itself ("Bad Page id.",
    // L_ERROR_PARAMETER); the scratch is emptied by the attempt.
    void InsertThisDCollection(_LS_OBJID after);

    // ---- searches ----------------------------------------------------------------------------------------
    // The first document character style (list order) that stands for the page character style
    // `key`, or 0. The last answer is kept and given again for the same key while nothing that
    // decides it changed; a search that fails forgets it.
    void SearchDCharStyle(_LS_OBJID key, _LS_OBJID* out);
    // The first document font that stands for the page font `key`, or 0; no cache.
    void SearchDFont(_LS_OBJID key, _LS_OBJID* out);

    // ---- languages (through the document info; without it L_FERROR_NOSET "No documentInfo") ----------
    void SetLanguages(const LANGUAGES* list, int32_t count);
    void GetLanguages(const LANGUAGES** list, int32_t* count);

    // ---- pages
    // --------------------------------------------------------------------------------------------- With
    // document info the pages are its entries and every failure is only recorded as the last error (0 or
    // nothing); without, they are the page list, and failures pass on. See the document's functions in
    // VantuDocument.h for each operation.
    _LS_OBJID AddNewPage(const VWCHAR* path);
    _LS_OBJID InsertNewPage(_LS_OBJID after, const VWCHAR* path);
    _LS_OBJID AddPage(const VWCHAR* path);
    _LS_OBJID InsertPage(_LS_OBJID after, const VWCHAR* path);
    void AddPageId(_LS_OBJID page);
    void InsertPageId(_LS_OBJID after, _LS_OBJID page);
    void DeletePage(_LS_OBJID page);
    void InitPageIterator();
    void InitPageIteratorAt(_LS_OBJID page);
    void NextPage(_LS_OBJID* page, const VWCHAR** path);
    void ChangePageOrder(_LS_OBJID first, _LS_OBJID second);
    void MovePageAfter(_LS_OBJID page, _LS_OBJID after);
    uint32_t GetNumberOfPage(uint32_t* count);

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
    vantu::ChildList Children(CLLocalIdList& list) {
        return vantu::ChildList(*this, list, "LDLogicalDocument");
    }
    vantu::ObjRefList Articles();
    // A page made (create) or opened, placed after `after` (append: at the end).
    _LS_OBJID NewPage(_LS_OBJID after, bool append, const VWCHAR* path, bool create);
    uint32_t StepArticle(_LS_OBJID* article, L_ITERATOR handle, bool forward, bool check);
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
    // The last character-style search: its key, its answer (a local id, 0 for none) and the
    // mapping epoch it was found at.
    _LS_OBJID m_searchKey = 0;
    uint32_t m_searchResult = 0;
    uint64_t m_searchEpoch = 0;
    bool m_searchValid = false;
};

// Registers the class of type 37 with the object factory and the page-state lookup of the pages.
void RegisterDocumentClasses(vantu::ObjectFactory& factory);
