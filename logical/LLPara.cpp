#define VANTU_UNIT "LLPara"

#include "logical/LLPara.h"

#include <algorithm>
#include <memory>

#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LPageHdr.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "logical/LLArea.h"
#include "logical/LLLogicalPage.h"
#include "physical/LPPhysicalPage.h"

namespace {

constexpr uint32_t kVersionTextShape = 0x1010;
constexpr uint32_t kVersionPixelBounds = 0x2002;

} // namespace

// ---- a paragraph format with its own tabs -----------------------------------------------------------

namespace vantu {

void OwnedParFormat::Set(const _LS_PARATTR& attr, _LS_OBJID owner) {
    std::unique_ptr<_LS_TAB[]> tabs;
    if (attr.tabCount > 0) {
        RequireArg(attr.tabs, owner);
        tabs.reset(new _LS_TAB[static_cast<size_t>(attr.tabCount)]);
        std::copy(attr.tabs, attr.tabs + attr.tabCount, tabs.get());
    }
    // Every field through the whole-format setter, then the mask as given.
    _LS_PARATTR fields = attr;
    fields.set = kParFieldBits & ~kParTabs;
    ClearBits(~0u);
    Apply(fields, owner);
    ClearBits(~0u);
    AddBits(attr.set);
    Tabs().Adopt(tabs.release(), attr.tabCount);
}

} // namespace vantu

// ---- construction -----------------------------------------------------------------------------------

CLLPara::CLLPara(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LPARA, parentLocalId), m_textElements(table), m_fieldCodes(table),
      m_crossRefs(table) {}

CLLPara::CLLPara(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LPARA, record), m_textElements(table), m_fieldCodes(table),
      m_crossRefs(table) {
    V_GUARD(GetObjId(), {
        record.ReadRangeId(m_textRangeId);
        m_original.Read(record);
        m_current.Read(record);
        record.ReadLocalId(m_paraStyle);
        ReadLocalIdList(record, m_textElements);
        ReadLocalIdList(record, m_fieldCodes);
        ReadLocalIdList(record, m_crossRefs);
        record.ReadObjId(m_docParaAttr);
        record.ReadObjId(m_prev);
        record.ReadObjId(m_next);
        record.ReadI32(m_crossRefCounter);
        record.ReadU32(m_sparse);
        m_shape.Read(record);
        if (record.AtLeast(kVersionTextShape)) m_textShape.Read(record);
        if (record.AtLeast(kVersionPixelBounds)) {
            record.ReadI32(m_pixTop);
            record.ReadI32(m_pixBottom);
        }
    });
}

CLLPara::~CLLPara() = default;

void CLLPara::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteRangeId(m_textRangeId);
        m_original.Write(buffer);
        m_current.Write(buffer);
        buffer.WriteLocalId(m_paraStyle);
        WriteLocalIdList(buffer, m_textElements);
        WriteLocalIdList(buffer, m_fieldCodes);
        WriteLocalIdList(buffer, m_crossRefs);
        buffer.WriteObjId(m_docParaAttr);
        buffer.WriteObjId(m_prev);
        buffer.WriteObjId(m_next);
        buffer.WriteI32(m_crossRefCounter);
        buffer.WriteU32(m_sparse);
        m_shape.Write(buffer);
        if (buffer.AtLeast(kVersionTextShape)) m_textShape.Write(buffer);
        if (buffer.AtLeast(kVersionPixelBounds)) {
            buffer.WriteI32(m_pixTop);
            buffer.WriteI32(m_pixBottom);
        }
    });
}

// ---- holding the two pages --------------------------------------------------------------------------

void CLLPara::Hold(HeldPage& page, uint32_t type) {
    CVantuObjList& table = *m_owner;
    CVantuObject* object = vantu::OpenTyped(table, page.id, type);
    if (!object) V_RAISE(L_ERROR_OBJID, "Bad localId", table.MakeObjId(page.id));
    // Another object than the one last held was loaded anew: the locks went with the old one.
    if (object != page.object) page.locks = 0;
    page.object = object;
    ++page.locks;
}

void CLLPara::Release(HeldPage& page) {
    if (page.locks > 0 && vantu::StillHeld(m_owner, page.id, page.object)) {
        // The object may be unloaded with its last lock: it is forgotten then.
        if (--page.locks == 0) page.object = nullptr;
        m_owner->Unlock(page.id);
    } else {
        page.locks = 0;
        page.object = nullptr;
    }
}

void CLLPara::OnOpen() {
    V_GUARD(GetObjId(), {
        if (!m_owner) return;
        CVantuObjList& table = *m_owner;
        if (m_physical.id == 0) {
            const uint32_t headerId = table.GetHeaderLocalId();
            if (headerId == 0) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
            CVantuObject* header = vantu::OpenTyped(table, headerId, OBJTYP_PAGEHDR);
            if (!header) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
            vantu::HeldLock<uint32_t> unlock(table, headerId);
            m_physical.id = VantuIdLocal(static_cast<CLPageHeader*>(header)->GetPhysicalPage());
            m_logical.id = VantuIdLocal(static_cast<CLPageHeader*>(header)->GetLogicalPage());
        }
        Hold(m_physical, OBJTYP_PPHYSICALPAGE);
        try {
            Hold(m_logical, OBJTYP_LLOGICALPAGE);
        } catch (...) {
            // A failed lock holds nothing.
            Release(m_physical);
            throw;
        }
    });
}

void CLLPara::OnClose() {
    V_GUARD(GetObjId(), {
        Release(m_physical);
        Release(m_logical);
    });
}

CLPPhysicalPage& CLLPara::PhysicalPage() {
    if (vantu::StillHeld(m_owner, m_physical.id, m_physical.object))
        return *static_cast<CLPPhysicalPage*>(m_physical.object);
    V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner ? m_owner->MakeObjId(m_physical.id) : 0);
}

CLLLogicalPage& CLLPara::LogicalPage() {
    if (vantu::StillHeld(m_owner, m_logical.id, m_logical.object))
        return *static_cast<CLLLogicalPage*>(m_logical.object);
    V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner ? m_owner->MakeObjId(m_logical.id) : 0);
}

void CLLPara::Delete() {
    const _LS_OBJID self = GetObjId();
    V_GUARD(self, {
        // Taken before the paragraph goes: nothing of it may be used once its Delete returned.
        CVantuObjList* table = m_owner;
        const uint32_t range = m_textRangeId;
        const uint32_t pageId = m_physical.id;
        const HeldPage held[2] = {m_physical, m_logical};
        // The page's runs would keep the walk's slot taken for as long as they are in memory.
        ReleaseTextRunSlot();
        // The deletion itself first: when it is refused (a read-only file, a parent that does not
        // list it) the paragraph keeps its text.
        CVantuObject::Delete();
        // The table gave back one of the paragraph's locks as it deleted it; the pages' locks taken
        // for the others would stay for ever and keep the pages from ever being unloaded.
        if (table) {
            for (const HeldPage& page : held)
                for (int32_t extra = page.locks - 1; extra > 0 && table->GetLockCount(page.id) > 0; --extra)
                    vantu::UnlockQuietly(*table, page.id);
        }
        if (range == 0 || !table || pageId == 0) return;
        // The range would otherwise stay in the range list and be shifted with every edit for ever.
        CVantuObject* page = vantu::OpenTyped(*table, pageId, OBJTYP_PPHYSICALPAGE);
        if (!page) return;
        vantu::HeldLock<uint32_t> unlock(*table, pageId);
        try {
            static_cast<CLPPhysicalPage*>(page)->DeleteTextRange(range);
        } catch (CLError* e) {
            // A range the list no longer holds is gone already.
            if (e->GetErrorId() != L_ERROR_RANGE) throw;
            e->Erase();
        }
    });
}

void RegisterLogicalContainerClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LPARA, {vantu::LoadObject<CLLPara>, nullptr});
    factory.Register(OBJTYP_LAREA, {vantu::LoadObject<CLLArea>, nullptr});
}
