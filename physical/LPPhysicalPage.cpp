#define VANTU_UNIT "LPPhysicalPage"

#include "physical/LPPhysicalPage.h"

#include <cstring>
#include <limits>
#include <vector>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/LLetterArray.h"
#include "blocks/LObjData.h"
#include "blocks/LRangeList.h"
#include "blocks/LWordInfoList.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"

namespace {

// Rotation is stored from this version on, the alternatives from the second.
constexpr uint32_t kVersionRotation = 0x1001;
constexpr uint32_t kVersionAlternatives = 0x1030;

// Registers a new sub-object of the page and hands its id out; the table owns it from then on.
template <class T> uint32_t Register(CVantuObjList& table, std::unique_ptr<T> object) {
    uint32_t id = table.NewId(object.get());
    object.release();
    return id;
}

} // namespace

CLPPhysicalPage::CLPPhysicalPage(CVantuObjList* table, uint32_t parentLocalId, int32_t letterCount,
                                 const _LS_LETTER* letters)
    : CVantuObject(table, OBJTYP_PPHYSICALPAGE, parentLocalId), m_pageSize(vantu::DefaultPageSize()),
      m_margin(vantu::DefaultMargin()), m_zones(table), m_images(table), m_ruleLines(table), m_fonts(table),
      m_frames(table) {
    V_GUARD(GetObjId(), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // Refused before anything is made: no sub-object may be left behind by a bad argument.
        if (letterCount < 0) V_RAISE(L_FERROR_INTERNAL, "", 0);
        if (letterCount > 0 && !letters) V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", 0);
        // The sub-objects are made with parent 0: the page has no id yet, SetId gives it to them.
        try {
            m_letterArrayId =
                Register(*table, std::make_unique<CLLetterArray>(table, 0, letterCount, letters));
            m_wordInfoListId = Register(*table, std::make_unique<CLWordInfoList>(table, 0));
            m_rangeListId = Register(*table, std::make_unique<CLRangeList>(table, 0));
            m_offsetListId = Register(*table, std::make_unique<CLOffsetList>(table, 0));
        } catch (...) {
            // A half-made page leaves nothing in the table.
            DiscardSubObjects();
            throw;
        }
    });
}

CLPPhysicalPage::CLPPhysicalPage(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PPHYSICALPAGE, record), m_zones(table), m_images(table), m_ruleLines(table),
      m_fonts(table), m_frames(table) {
    V_GUARD(GetObjId(), {
        record.ReadLocalId(m_letterArrayId);
        record.ReadPageSize(m_pageSize);
        record.ReadMargin(m_margin);
        ReadLocalIdList(record, m_zones);
        ReadLocalIdList(record, m_images);
        record.ReadLocalId(m_rangeListId);
        record.ReadLocalId(m_wordInfoListId);
        record.ReadLocalId(m_offsetListId);
        ReadLocalIdList(record, m_ruleLines);
        ReadLocalIdList(record, m_fonts);
        ReadLocalIdList(record, m_frames);
        if (record.AtLeast(kVersionRotation)) record.ReadRotation(m_rotation);
        if (record.AtLeast(kVersionAlternatives)) {
            uint32_t n = 0;
            record.ReadU32(n);
            // The count comes from the file: it must fit in what is left before anything is made.
            if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
                uint64_t{n} * 2 > record.GetRemaining())
                V_RAISE(L_FERROR_FILEFORMAT, "Data Length", GetObjId());
            if (n != 0) {
                std::unique_ptr<uint16_t[]> values(new uint16_t[n]);
                for (uint32_t i = 0; i < n; ++i) record.ReadU16(values[i]);
                m_alternatives = std::move(values);
                m_alternativesCount = static_cast<int32_t>(n);
            }
        }
    });
}

CLPPhysicalPage::~CLPPhysicalPage() = default;

void CLPPhysicalPage::DiscardSubObjects() noexcept {
    if (!m_owner) return;
    for (uint32_t* id : {&m_letterArrayId, &m_wordInfoListId, &m_rangeListId, &m_offsetListId}) {
        if (*id == 0) continue;
        try {
            m_owner->DeleteObject(*id);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        *id = 0;
    }
}

CVantuObject* CLPPhysicalPage::SubObject(uint32_t localId) const {
    if (!m_owner || localId == 0) return nullptr;
    const CVantuObjList::Entry* e = m_owner->FindEntry(localId);
    return e && e->status != CVantuObjList::kDeleted ? e->object : nullptr;
}

CLOffsetList* CLPPhysicalPage::GetOffsetList() {
    return dynamic_cast<CLOffsetList*>(SubObject(m_offsetListId));
}

void CLPPhysicalPage::SetId(uint32_t localId) {
    V_GUARD(GetObjId(), {
        CVantuObject::SetId(localId);
        for (uint32_t id : {m_letterArrayId, m_wordInfoListId, m_rangeListId, m_offsetListId}) {
            CVantuObject* sub = SubObject(id);
            if (!sub || sub->GetParentId() == localId) continue;
            sub->SetParentId(localId);
            m_owner->SetModified(id);
        }
    });
}

void CLPPhysicalPage::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        switch (childType) {
        case OBJTYP_PZONE:
            m_zones.Remove(childLocalId);
            break;
        case OBJTYP_PIMAGE:
            m_images.Remove(childLocalId);
            break;
        case OBJTYP_PRULELINE:
            m_ruleLines.Remove(childLocalId);
            break;
        case OBJTYP_PFONT:
            m_fonts.Remove(childLocalId);
            break;
        case OBJTYP_PFRAME:
            m_frames.Remove(childLocalId);
            break;
        case OBJTYP_PWORDINFO:
            if (auto* words = dynamic_cast<CLWordInfoList*>(SubObject(m_wordInfoListId)))
                words->Remove(childLocalId);
            break;
        default:
            break;
        }
        MarkModified();
    });
}

void CLPPhysicalPage::DeleteSubObject(uint32_t& localId) {
    if (localId == 0) return;
    // The sub-object's Delete takes it out of the table; its lock goes with it.
    if (CVantuObject* sub = m_owner->GetObject(localId)) sub->Delete();
    localId = 0;
}

void CLPPhysicalPage::DeleteWordInfos() {
    auto* words = dynamic_cast<CLWordInfoList*>(SubObject(m_wordInfoListId));
    if (!words) return;
    // Each word info's Delete takes it out of the list, which moves the walk on.
    words->InitIterator();
    uint32_t id = 0;
    while (words->Next(&id) == 1) {
        if (CVantuObject* word = m_owner->GetObject(id)) word->Delete();
    }
}

void CLPPhysicalPage::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_zones.DeleteAll();
        m_images.DeleteAll();
        m_ruleLines.DeleteAll();
        DeleteWordInfos();
        m_fonts.DeleteAll();
        m_frames.DeleteAll();
        DeleteSubObject(m_rangeListId);
        DeleteSubObject(m_wordInfoListId);
        DeleteSubObject(m_offsetListId);
        DeleteSubObject(m_letterArrayId);
        MarkModified();
    });
}

void CLPPhysicalPage::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), { WriteBase(buffer); });
    try {
        buffer.WriteLocalId(m_letterArrayId);
        buffer.WritePageSize(m_pageSize);
        buffer.WriteMargin(m_margin);
        WriteLocalIdList(buffer, m_zones);
        WriteLocalIdList(buffer, m_images);
        buffer.WriteLocalId(m_rangeListId);
        buffer.WriteLocalId(m_wordInfoListId);
        buffer.WriteLocalId(m_offsetListId);
        WriteLocalIdList(buffer, m_ruleLines);
        WriteLocalIdList(buffer, m_fonts);
        WriteLocalIdList(buffer, m_frames);
        if (buffer.AtLeast(kVersionRotation)) buffer.WriteRotation(m_rotation);
        if (buffer.AtLeast(kVersionAlternatives)) {
            buffer.WriteU32(static_cast<uint32_t>(m_alternativesCount));
            for (int32_t i = 0; i < m_alternativesCount; ++i) buffer.WriteU16(m_alternatives[i]);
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

void CLPPhysicalPage::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    L_AddStr(buffer, "********** CLPPhysicalPage **********\n", &remaining);
    L_AddStr(buffer, "localId: ", &remaining);
    L_AddUIntStr(buffer, m_localId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
    L_AddStr(buffer, "LetterId: ", &remaining);
    L_AddUIntStr(buffer, m_letterArrayId, &remaining);
    L_AddStr(buffer, "\n", &remaining);
}

void RegisterPhysicalPageClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_PPHYSICALPAGE, {vantu::LoadObject<CLPPhysicalPage>, nullptr});
}
