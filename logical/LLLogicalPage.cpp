#define VANTU_UNIT "LLLogicalPage"

#include "logical/LLLogicalPage.h"

#include <cstring>
#include <memory>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LTextRanges.h"

namespace {

// The ideal page size, displacement and page number are stored from this version on.
constexpr uint32_t kVersionIdealPage = 0x1010;

// A log entry that records nothing: the walk that makes it goes on.
void LogSkipped(int line, _LS_OBJID id) noexcept {
    try {
        if (g_pVantuManager)
            if (CLLog* log = g_pVantuManager->GetLog())
                log->NewError("TRV", VANTU_UNIT, line, "", L_FERROR_INTERNAL, id, 2);
    } catch (...) {
    }
}

} // namespace

CLLLogicalPage::CLLLogicalPage(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LLOGICALPAGE, parentLocalId), m_pageSize(vantu::DefaultPageSize()),
      m_margin(vantu::DefaultMargin()), m_areaLike(table), m_framed(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_fonts(table), m_collections(table) {
    V_GUARD(GetObjId(), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // Parent 0 for now: the page has no id yet, SetId gives it to the runs.
        auto runs = std::make_unique<CLTextRanges>(table, 0);
        m_textRangesId = table->NewId(runs.get());
        runs.release();
    });
}

CLLLogicalPage::CLLLogicalPage(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LLOGICALPAGE, record), m_areaLike(table), m_framed(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_fonts(table), m_collections(table) {
    V_GUARD(GetObjId(), {
        record.ReadPageSize(m_pageSize);
        record.ReadMargin(m_margin);
        ReadLocalIdList(record, m_areaLike);
        ReadLocalIdList(record, m_framed);
        ReadLocalIdList(record, m_articles);
        ReadLocalIdList(record, m_paraStyles);
        ReadLocalIdList(record, m_charStyles);
        ReadLocalIdList(record, m_fonts);
        record.ReadLocalId(m_textRangesId);
        ReadLocalIdList(record, m_collections);
        if (record.AtLeast(kVersionIdealPage)) {
            record.ReadPageSize(m_idealPageSize);
            record.ReadPosition(m_displacement);
            record.ReadI32(m_pageNumber);
        } else {
            m_idealPageSize = m_pageSize;
        }
    });
}

CLLLogicalPage::~CLLLogicalPage() = default;

void CLLLogicalPage::SetId(uint32_t localId) {
    V_GUARD(GetObjId(), {
        CVantuObject::SetId(localId);
        if (!m_owner || m_textRangesId == 0) return;
        const CVantuObjList::Entry* e = m_owner->FindEntry(m_textRangesId);
        if (!e || !e->object || e->status == CVantuObjList::kDeleted || e->object->GetParentId() == localId)
            return;
        e->object->SetParentId(localId);
        m_owner->SetModified(m_textRangesId);
    });
}

void CLLLogicalPage::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        switch (childType) {
        case OBJTYP_LAREA:
        case OBJTYP_LCOLUMN:
        case OBJTYP_LMULTICOLUMN:
        case OBJTYP_LRULELINE:
            m_areaLike.Remove(childLocalId);
            break;
        case OBJTYP_LFRAMED:
            if (m_framed.Contains(childLocalId))
                m_framed.Remove(childLocalId);
            else
                m_areaLike.Remove(childLocalId);
            break;
        case OBJTYP_LARTICLE:
            m_articles.Remove(childLocalId);
            break;
        case OBJTYP_LCHARSTYLE:
            m_charStyles.Remove(childLocalId);
            break;
        case OBJTYP_LCOLLECTION:
            m_collections.Remove(childLocalId);
            break;
        case OBJTYP_LFONT:
            m_fonts.Remove(childLocalId);
            break;
        case OBJTYP_LPARASTYLE:
            m_paraStyles.Remove(childLocalId);
            break;
        default:
            break;
        }
        MarkModified();
    });
}

void CLLLogicalPage::ResetLinksOf(CLLocalIdList& list) {
    L_ITERATOR cursor = nullptr;
    list.CreateIterator(&cursor);
    // The cursor is unregistered on every way out.
    struct Unregister {
        CLLocalIdList& list;
        L_ITERATOR cursor;
        ~Unregister() { list.DeleteIterator(cursor); }
    } unregister{list, cursor};
    list.InitIterator(cursor, false);
    uint32_t id = 0;
    while (list.NextId(id, cursor)) {
        CVantuObject* child = m_owner->GetObject(id);
        if (!child) {
            LogSkipped(__LINE__, m_owner->MakeObjId(id));
            continue;
        }
        struct Unlock {
            CVantuObjList* table;
            uint32_t id;
            ~Unlock() {
                try {
                    table->Unlock(id);
                } catch (CLError* e) {
                    e->Erase();
                } catch (...) {
                }
            }
        } unlock{m_owner, id};
        child->ResetLinks();
    }
}

void CLLLogicalPage::ResetLinks() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        ResetLinksOf(m_areaLike);
        ResetLinksOf(m_framed);
        ResetLinksOf(m_articles);
        ResetLinksOf(m_collections);
        MarkModified();
    });
}

void CLLLogicalPage::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_areaLike.DeleteAll();
        m_framed.DeleteAll();
        m_articles.DeleteAll();
        m_paraStyles.DeleteAll();
        m_charStyles.DeleteAll();
        m_fonts.DeleteAll();
        m_collections.DeleteAll();
        MarkModified();
    });
}

void CLLLogicalPage::InitTextRunIterator() {
    V_GUARD(GetObjId(), { WarnIfNotOpened(); });
}

void CLLLogicalPage::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), { WriteBase(buffer); });
    try {
        buffer.WritePageSize(m_pageSize);
        buffer.WriteMargin(m_margin);
        WriteLocalIdList(buffer, m_areaLike);
        WriteLocalIdList(buffer, m_framed);
        WriteLocalIdList(buffer, m_articles);
        WriteLocalIdList(buffer, m_paraStyles);
        WriteLocalIdList(buffer, m_charStyles);
        WriteLocalIdList(buffer, m_fonts);
        buffer.WriteLocalId(m_textRangesId);
        WriteLocalIdList(buffer, m_collections);
        if (buffer.AtLeast(kVersionIdealPage)) {
            buffer.WritePageSize(m_idealPageSize);
            buffer.WritePosition(m_displacement);
            buffer.WriteI32(m_pageNumber);
        }
    } catch (CLError* e) {
        e->PassError(static_cast<_LS_OBJID>(0), VANTU_UNIT, __LINE__, g_pVantuManager);
    } catch (abi::__forced_unwind&) {
        throw;
    } catch (...) {
        // The page's own fields fail only for want of memory.
        V_RAISE(L_FERROR_MEMORY, "", GetObjId());
    }
}

void CLLLogicalPage::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLLLogicalPage **********\n", &remaining);
    L_AddStr(buffer, "LocalId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "Text Ranges Id: ", &remaining);
    L_AddUIntStr(buffer, m_textRangesId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

void RegisterLogicalPageClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_LLOGICALPAGE, {vantu::LoadObject<CLLLogicalPage>, nullptr});
    RegisterTextRangesClasses(factory);
}
