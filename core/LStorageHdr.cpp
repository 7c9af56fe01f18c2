#define VANTU_UNIT "LStorageHdr"

#include "core/LStorageHdr.h"

#include <cstring>
#include <memory>

#include "VantuDump.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/LPageHdr.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

constexpr const char kNullArgument[] = "Null pointer argument";

// The table of the storage's page `page` (the output document or the virtual page) with its new file
// made by `create`, whose header id goes to `local`; a file that could not be made is not saved.
std::unique_ptr<CVantuObjList> NewChildTable(CVantuObjList& owner, const std::u16string& path, uint16_t page,
                                             uint32_t (CVantuObjList::*create)(uint32_t), uint32_t& local) {
    // A file that another storage open for writing keeps is not made again.
    g_pVantuManager->RefuseFileOfWritingStorage(path.c_str(), &owner);
    auto child = std::make_unique<CVantuObjList>(path, &owner, 1);
    child->SetSlot(owner.GetSlot());
    child->SetPage(page);
    try {
        local = ((*child).*create)(owner.GetFlags());
    } catch (...) {
        child->SetNoSave(true);
        throw;
    }
    return child;
}

// A child named on any page but its own would take the identifiers of another page.
void CheckChildPage(_LS_OBJID id, uint16_t page) {
    if (id != 0 && VantuIdPage(id) != 0 && VantuIdPage(id) != page) V_RAISE(L_FERROR_FILEFORMAT, "", id);
}

const VWCHAR* ToResultBuffer(const std::u16string& text) {
    if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", 0);
    g_pVantuManager->ResetResultBuffer();
    return g_pVantuManager->AppendWStringToResultBuffer(text.c_str());
}

} // namespace

CLStorageHeader::CLStorageHeader(CVantuObjList* table) : CVantuObject(table, OBJTYP_STORAGEHDR, 0) {
    V_GUARD(0, {
        if (m_owner) m_owner->EnsurePageTable();
    });
}

CLStorageHeader::CLStorageHeader(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_STORAGEHDR, record) {
    V_GUARD(GetObjId(), {
        record.ReadLocalId(m_logicalDocument);
        record.ReadObjId(m_outputDocId);
        ReadStoredName(record, m_outputDocName);
        record.ReadObjId(m_virtualPageId);
        ReadStoredName(record, m_virtualPagePath);
        CheckChildPage(m_outputDocId, L_PAGE_OUTPUTDOC);
        CheckChildPage(m_virtualPageId, L_PAGE_VIRTUAL);
        if (!m_owner) {
            CLPageTable scratch;
            ReadPageTable(record, scratch);
            return;
        }
        // A table that reads its header again (after a rewrite) keeps the page table it has: it
        // holds the open pages and is at least as new as the stored one.
        if (m_owner->GetPageTable()) {
            CLPageTable scratch(m_owner);
            ReadPageTable(record, scratch);
        } else {
            auto pages = std::make_unique<CLPageTable>(m_owner);
            ReadPageTable(record, *pages);
            m_owner->SetPageTable(std::move(pages));
        }
        m_owner->SetOutputDocRecord(m_outputDocId, m_outputDocName.c_str());
        m_owner->SetVirtualPageRecord(m_virtualPageId, m_virtualPagePath.c_str());
    });
}

CLStorageHeader::~CLStorageHeader() = default;

_LS_OBJID CLStorageHeader::WithCurrentSlot(_LS_OBJID id) const {
    const uint16_t slot = m_owner ? m_owner->GetSlot() : 0;
    return (id & ~static_cast<_LS_OBJID>(0xFFFF)) | slot;
}

// ---- logical document ------------------------------------------------------------------------------

_LS_OBJID CLStorageHeader::AddNewLogicalDocument() {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        const vantu::HeaderParts& parts = vantu::RegisteredHeaderParts();
        if (!parts.newLogicalDocument) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        std::unique_ptr<CVantuObject> document(parts.newLogicalDocument(*m_owner, m_localId));
        const uint32_t id = m_owner->NewId(document.get());
        document.release();
        m_logicalDocument = id;
        m_owner->Lock(id);
        MarkModified();
        return m_owner->MakeObjId(id);
    });
}

_LS_OBJID CLStorageHeader::GetLogicalDocument(_LS_OBJID* document) {
    return V_GUARD(GetObjId(), {
        if (!document) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        const _LS_OBJID id = m_owner ? m_owner->MakeObjId(m_logicalDocument) : 0;
        *document = id;
        return id;
    });
}

// ---- output document -------------------------------------------------------------------------------

_LS_OBJID CLStorageHeader::AddNewOutputDocument(const VWCHAR* name) {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        const std::u16string given = name ? name : u"";
        uint32_t local = 0;
        auto child =
            NewChildTable(*m_owner, given, L_PAGE_OUTPUTDOC, &CVantuObjList::CreateOutputDocFile, local);
        const _LS_OBJID id = VantuMakeId(m_owner->GetSlot(), L_PAGE_OUTPUTDOC, local);
        m_owner->SetOutputDocList(id, given.c_str(), child.get());
        child.release();
        m_outputDocId = id;
        m_outputDocName = given;
        MarkModified();
        return id;
    });
}

void CLStorageHeader::GetOutputDocument(_LS_OBJID* id, const VWCHAR** name) {
    V_GUARD(GetObjId(), {
        if (!id || !name) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        const bool named = VantuIdPage(m_outputDocId) != 0 || VantuIdLocal(m_outputDocId) != 0;
        const VWCHAR* copy = ToResultBuffer(m_outputDocName);
        *id = named ? WithCurrentSlot(m_outputDocId) : 0;
        *name = copy;
    });
}

void CLStorageHeader::DeleteOutputDocumentEntry() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_outputDocId = 0;
        m_outputDocName.clear();
        if (m_owner) m_owner->CloseOutputDocList();
        MarkModified();
    });
}

// ---- virtual page -----------------------------------------------------------------------------------

_LS_OBJID CLStorageHeader::AddNewVirtualPage(const VWCHAR* path) {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        const std::u16string given = path ? path : u"";
        uint32_t local = 0;
        auto child = NewChildTable(*m_owner, given, L_PAGE_VIRTUAL, &CVantuObjList::CreatePageFile, local);
        const _LS_OBJID id = VantuMakeId(m_owner->GetSlot(), L_PAGE_VIRTUAL, local);
        const std::u16string relative =
            m_owner->GetRelativePath(child->GetPath().empty() ? given : child->GetPath());
        m_owner->SetVirtualPageList(id, relative.c_str(), child.get());
        child.release();
        m_virtualPageId = id;
        m_virtualPagePath = relative;
        MarkModified();
        return id;
    });
}

void CLStorageHeader::GetVirtualPage(_LS_OBJID* id, const VWCHAR** path) {
    V_GUARD(GetObjId(), {
        if (!id || !path) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        std::u16string full;
        if (!m_virtualPagePath.empty() && m_owner) full = m_owner->GetFullPath(m_virtualPagePath);
        const VWCHAR* copy = ToResultBuffer(full);
        *id = m_virtualPageId != 0 ? WithCurrentSlot(m_virtualPageId) : 0;
        *path = copy;
    });
}

void CLStorageHeader::DeleteVirtualPageEntry() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_virtualPageId = 0;
        m_virtualPagePath.clear();
        if (m_owner) m_owner->CloseVirtualPageList();
        MarkModified();
    });
}

// ---- the rest --------------------------------------------------------------------------------------------

uint32_t CLStorageHeader::GetVersion(uint32_t* version) {
    return V_GUARD(GetObjId(), {
        if (!version) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        const uint32_t v = m_owner ? m_owner->GetVersion() : L_VANTU_VERSION;
        *version = v;
        return v;
    });
}

void CLStorageHeader::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        switch (childType) {
        case OBJTYP_PAGEHDR:
            m_virtualPageId = 0;
            m_virtualPagePath.clear();
            break;
        case OBJTYP_DLOGICALDOCUMENT:
            m_logicalDocument = 0;
            break;
        case OBJTYP_OUTPUTDOCUMENT:
            m_outputDocId = 0;
            m_outputDocName.clear();
            break;
        default:
            break;
        }
        MarkModified();
    });
}

void CLStorageHeader::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteLocalId(m_logicalDocument);
        buffer.WriteObjId(m_outputDocId);
        WriteStoredName(buffer, m_outputDocName);
        buffer.WriteObjId(m_virtualPageId);
        WriteStoredName(buffer, m_virtualPagePath);
        CLPageTable* pages = m_owner ? dynamic_cast<CLPageTable*>(m_owner->GetPageTable()) : nullptr;
        if (pages) {
            WritePageTable(buffer, *pages);
        } else {
            CLPageTable empty;
            WritePageTable(buffer, empty);
        }
    });
}

void CLStorageHeader::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLStorageHeader **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Logical Document Id: ", &remaining);
    L_AddUIntStr(buffer, m_logicalDocument, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Output Document Id: ", &remaining);
    L_AddObjIdStr(buffer, m_outputDocId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Output Document Stream Name: ", &remaining);
    L_AddWString(buffer, m_outputDocName, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Virtual Page Id: ", &remaining);
    L_AddObjIdStr(buffer, m_virtualPageId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Virtual Page Path: ", &remaining);
    L_AddWString(buffer, m_virtualPagePath, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Page Table: \n", &remaining);
    if (m_owner)
        if (auto* pages = dynamic_cast<CLPageTable*>(m_owner->GetPageTable()))
            pages->Dump(buffer, &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

namespace {

// How a page of a storage finds the storage's logical document.
_LS_OBJID LogicalDocumentOf(CVantuObject& header) {
    _LS_OBJID id = 0;
    static_cast<CLStorageHeader&>(header).GetLogicalDocument(&id);
    return id;
}

} // namespace

void RegisterStorageHeaderClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_STORAGEHDR,
                     {vantu::LoadObject<CLStorageHeader>, vantu::MakeNewObject<CLStorageHeader>});
    vantu::PageStateRouting routing = vantu::GetPageStateRouting();
    routing.logicalDocumentOf = LogicalDocumentOf;
    vantu::SetPageStateRouting(routing);
}
