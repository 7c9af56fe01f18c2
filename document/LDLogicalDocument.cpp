#define VANTU_UNIT "LDLogicalDocument"

#include "document/LDLogicalDocument.h"

#include <filesystem>
#include <string>
#include <system_error>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/LPageHdr.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "document/LDChildParts.h"
#include "document/LDDocumentInfo.h"

namespace {

bool HasDocumentInfo(uint32_t version) {
    return VersionAtLeast(version, CLDLogicalDocument::kDocumentInfoVersion);
}

} // namespace

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, parentLocalId), m_pages(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_hdrFooters(table), m_groupAttrs(table), m_paraAttrs(table),
      m_fonts(table), m_collections(table) {
    V_GUARD(0, {
        if (table && HasDocumentInfo(table->GetVersion())) m_info = std::make_unique<CLDocument>(this);
    });
}

CLDLogicalDocument::CLDLogicalDocument(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DLOGICALDOCUMENT, record), m_pages(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_hdrFooters(table), m_groupAttrs(table), m_paraAttrs(table),
      m_fonts(table), m_collections(table) {
    V_GUARD(GetObjId(), {
        if (HasDocumentInfo(record.GetVersion())) m_info = std::make_unique<CLDocument>(this);
        // Written before the document's own fields existed: nothing after the base part.
        if (record.GetRemaining() == 0) return;
        ReadObjIdList(record, m_pages);
        ReadObjIdList(record, m_articles);
        ForEachChildList([&](CLLocalIdList& list) { ReadLocalIdList(record, list); });
        if (m_info) m_info->Load(record);
    });
}

CLDLogicalDocument::~CLDLogicalDocument() = default;

template <class F> void CLDLogicalDocument::ForEachChildList(F&& f) {
    f(m_paraStyles);
    f(m_charStyles);
    f(m_hdrFooters);
    f(m_groupAttrs);
    f(m_paraAttrs);
    f(m_fonts);
    f(m_collections);
}

CLLocalIdList* CLDLogicalDocument::ListOfType(uint32_t childType) {
    switch (childType) {
    case OBJTYP_DCHARSTYLE: return &m_charStyles;
    case OBJTYP_DCOLLECTION: return &m_collections;
    case OBJTYP_DFONT: return &m_fonts;
    case OBJTYP_DGROUPATTR: return &m_groupAttrs;
    case OBJTYP_DHDRFOOTER: return &m_hdrFooters;
    case OBJTYP_DPARAATTR: return &m_paraAttrs;
    case OBJTYP_DPARASTYLE: return &m_paraStyles;
    default: return nullptr;
    }
}

void CLDLogicalDocument::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CLLocalIdList* list = ListOfType(childType);
        if (list && list->Contains(childLocalId)) list->Remove(childLocalId);
        MarkModified();
    });
}

void CLDLogicalDocument::DeleteChildren() {
    V_GUARD(GetObjId(), {
        ForEachChildList([&](CLLocalIdList& list) { m_owner->DeleteAll(list); });
        MarkModified();
    });
}

void CLDLogicalDocument::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteObjIdList(buffer, m_pages);
        WriteObjIdList(buffer, m_articles);
        ForEachChildList([&](CLLocalIdList& list) { WriteLocalIdList(buffer, list); });
        // The version decides, not whether the document was made with document info: a document
        // info never reaches a file whose layout has none.
        if (m_info && HasDocumentInfo(buffer.GetVersion())) m_info->Save(buffer);
    });
}

void CLDLogicalDocument::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDLogicalDocument");
    d.UInt("LocalId: ", m_localId);
    vantu::DumpLine(d, "Page List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_pages, r); });
    vantu::DumpLine(d, "LArticle List: ", [&](char* b, size_t* r) { L_AddObjIdListStr(b, m_articles, r); });
    d.IdList("DParaStyle List: ", m_paraStyles);
    d.IdList("DCharStyle List: ", m_charStyles);
    d.IdList("DHdrFooter List: ", m_hdrFooters);
    d.IdList("DGroupLike List: ", m_groupAttrs);
    d.IdList("DParaAttr List: ", m_paraAttrs);
    d.IdList("DFont List: ", m_fonts);
    d.IdList("DCollection List: ", m_collections);
}

int32_t CLDLogicalDocument::OpenDLogicalDocument() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDLogicalDocument::CloseDLogicalDocument() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

// ---- document info ------------------------------------------------------------------------------------

int32_t CLDLogicalDocument::GetIDoc(Vantu::IVantuDocument** document) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(document, GetObjId());
        if (!m_info) {
            *document = nullptr;
            V_RAISE(L_FERROR_NOSET, "No documentInfo", GetObjId());
        }
        const int32_t count = static_cast<int32_t>(m_info->Lock());
        *document = m_info.get();
        return count;
    });
}

// ---- page files ---------------------------------------------------------------------------------------

void CLDLogicalDocument::CreatePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock) {
    V_GUARD(GetObjId(), { MakePageStream(path, page, unlock, true); });
}

void CLDLogicalDocument::OpenPageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock) {
    V_GUARD(GetObjId(), { MakePageStream(path, page, unlock, false); });
}

void CLDLogicalDocument::MakePageStream(const VWCHAR* path, _LS_OBJID* page, bool unlock, bool create) {
    vantu::RequireArg(path, GetObjId());
    vantu::RequireArg(page, GetObjId());
    if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
    CheckWritable();
    CVantuObjList& storage = *m_owner;
    const std::u16string name(path);
    if (storage.PageNameExists(name))
        V_RAISE(L_ERROR_CALL, "The stream name is already exist.", GetObjId());

    auto table = std::make_unique<CVantuObjList>(name, &storage, 1);
    table->SetSlot(storage.GetSlot());
    const uint16_t number = storage.AddPage(name, 0);
    CVantuObjList* attached = nullptr;
    std::u16string made; // the file this call made, removed again if a later step fails
    try {
        table->SetPage(number);
        uint32_t header = 0;
        if (create) {
            header = table->CreatePageFile(storage.GetFlags());
            made = table->GetPath();
        } else {
            header = table->OpenPageFile(storage.GetFlags());
            if (header == 0) V_RAISE(L_ERROR_OBJTYPE, "Not a page file", GetObjId());
        }
        storage.SetPageHeaderId(number, header);
        storage.AttachPageList(number, table.get());
        attached = table.release();
        if (!create && !attached->GetObject(header)) V_RAISE(L_ERROR_OBJID, "Page header not exist", GetObjId());
        *page = attached->MakeObjId(header);
        if (unlock) attached->Unlock(header);
    } catch (...) {
        // Nothing of the attempt stays: the page table's entry goes (closing an attached table
        // without saving), and a file made here is removed.
        CVantuObjList* closing = attached ? attached : table.get();
        if (closing) closing->SetNoSave(true);
        table.reset();
        try {
            storage.EnsurePageTable().RemovePage(number);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        if (!made.empty()) {
            std::error_code ignored;
            std::filesystem::remove(std::filesystem::path(made), ignored);
        }
        throw;
    }
}

// ---- registration -------------------------------------------------------------------------------------

namespace {

// A page of the storage keeps its state in the document's entry for it, when the document has
// document info.
bool FindPageEntry(CVantuObject& object, _LS_OBJID pageHeaderId, vantu::IDocumentPageEntry** entry) {
    auto* document = dynamic_cast<CLDLogicalDocument*>(&object);
    if (!document || !document->Info()) return false;
    CLPageInfoList& pages = document->Info()->Pages();
    *entry = pages.At(pages.FindPageInfo(pageHeaderId));
    return true;
}

} // namespace

void RegisterDocumentClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_DLOGICALDOCUMENT, {vantu::LoadObject<CLDLogicalDocument>, nullptr});
    vantu::PageStateRouting routing = vantu::GetPageStateRouting();
    routing.findPageEntry = FindPageEntry;
    vantu::SetPageStateRouting(routing);
}
