#define VANTU_UNIT "LOTable"

#include "output/LOTable.h"

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "blocks/SpaceFields.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "output/LOCell.h"
#include "output/LOSection.h"

namespace {

constexpr uint32_t kVersionLayout = 0x1001;
constexpr uint32_t kVersionPagination = 0x2003;

} // namespace

const CLCellTable::CellClass CLOTable::kCells{CLOCell::kObjType, CLCellTable::MakeCell<CLOCell>, false};

// ---- construction -------------------------------------------------------------------------------------

CLOTable::CLOTable(CVantuObjList* table, uint32_t parentLocalId)
    : CLCellTable(table, kObjType, parentLocalId, VANTU_UNIT, kCells) {}

CLOTable::CLOTable(CVantuObjList* table, CLObjData& record)
    : CLCellTable(table, kObjType, record, VANTU_UNIT, kCells) {
    V_GUARD(GetObjId(), {
        m_grid.Read(record);
        record.ReadI32(m_leftIndent);
        record.ReadAlignment(m_alignment);
        if (record.AtLeast(kVersionLayout)) {
            record.ReadI32(m_rightIndent);
            record.ReadI32(m_spaceBefore);
            record.ReadI32(m_spaceAfter);
        }
        if (record.AtLeast(kVersionPagination)) {
            uint32_t start = 0;
            record.ReadU32(start);
            m_pagination.start = static_cast<_LE_STARTPAR>(start);
            record.ReadU32(m_pagination.flag1);
            record.ReadU32(m_pagination.flag2);
        }
    });
}

CLOTable::~CLOTable() = default;

void CLOTable::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        m_grid.Write(buffer);
        buffer.WriteI32(m_leftIndent);
        buffer.WriteAlignment(m_alignment);
        if (buffer.AtLeast(kVersionLayout)) {
            buffer.WriteI32(m_rightIndent);
            buffer.WriteI32(m_spaceBefore);
            buffer.WriteI32(m_spaceAfter);
        }
        if (buffer.AtLeast(kVersionPagination)) {
            buffer.WriteU32(static_cast<uint32_t>(m_pagination.start));
            buffer.WriteU32(m_pagination.flag1);
            buffer.WriteU32(m_pagination.flag2);
        }
    });
}

// ---- the table itself ---------------------------------------------------------------------------------

int32_t CLOTable::OpenTable() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOTable::CloseTable() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOTable::DeleteTable() {
    // The table is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLOTable::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- layout -------------------------------------------------------------------------------------------

V_FIELD(CLOTable, LeftIndent, int32_t, m_leftIndent)
V_FIELD(CLOTable, RightIndent, int32_t, m_rightIndent)
V_FIELD(CLOTable, Alignment, _LE_ALIGNMENT, m_alignment)

V_SPACE_FIELDS(CLOTable, m_spaceBefore, m_spaceAfter)

void CLOTable::SetPagination(_LS_PAGINATION pagination) {
    V_GUARD(GetObjId(), {
        vantu::SetField(*this, m_pagination, pagination);
        m_setMask |= kPaginationSet;
    });
}

void CLOTable::GetPagination(_LS_PAGINATION* pagination, int32_t* isSet) {
    V_GUARD(GetObjId(), {
        vantu::GetField(*this, m_pagination, pagination);
        if (isSet) *isSet = (m_setMask & kPaginationSet) != 0 ? 1 : 0;
    });
}

// ---- the relative walk --------------------------------------------------------------------------------

template <class F> bool CLOTable::WithSection(F&& use) {
    CVantuObjList& table = *m_owner;
    const uint32_t parent = GetParentId();
    if (parent == 0 || static_cast<uint32_t>(table.GetObjType(parent)) != CLOSection::kObjType) return false;
    // Loading the section for the call does not count as the caller's opening it.
    CVantuObject* object = vantu::OpenTyped(table, parent, CLOSection::kObjType);
    auto* section = dynamic_cast<CLOSection*>(object);
    if (!section) {
        if (object) vantu::UnlockQuietly(table, parent);
        V_RAISE(L_ERROR_OBJID, "Section not exist", table.MakeObjId(parent));
    }
    vantu::HeldLock<uint32_t> release(table, parent);
    use(*section);
    return true;
}

void CLOTable::InitRelativeIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        WithSection([&](CLOSection& section) {
            uint32_t first = 0;
            section.InitRelativeIterator(m_localId, &first, nullptr);
            m_relative = first;
        });
    });
}

void CLOTable::NextRelativeId(_LS_OBJID* id) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        WarnIfNotOpened();
        _LS_OBJID found = 0;
        WithSection([&](CLOSection& section) {
            found = m_owner->MakeObjId(m_relative);
            if (m_relative == 0) return;
            uint32_t next = 0, type = 0;
            section.NextRelativeId(m_relative, &next, &type, nullptr);
            m_relative = next;
        });
        *id = found;
    });
}

void CLOTable::GetNumberOfRelative(uint32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        uint32_t n = 0;
        WithSection([&](CLOSection& section) { section.GetNumberOfRelative(m_localId, &n); });
        *count = n;
    });
}

// ---- dump ---------------------------------------------------------------------------------------------

void CLOTable::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLOTable").UInt("LocalId: ", m_localId);
    DumpGrid(out);
    out.Int("Left Indent: ", m_leftIndent)
        .Name("Alignment: ", L_GetAlignmentName(m_alignment))
        .Text("Version 0x1001\n\n")
        .Int("RightIndent: ", m_rightIndent)
        .Int("SpaceBefore: ", m_spaceBefore)
        .Int("SpaceAfter: ", m_spaceAfter)
        .Text("Version 0x2003\n\n")
        .Text("Pagination: ");
    L_AddPaginationStr(out.Buffer(), m_pagination, out.Remaining());
    out.Text("\n");
}

void RegisterOutputTableClasses(vantu::ObjectFactory& factory) {
    factory.Register(CLOTable::kObjType, {vantu::LoadObject<CLOTable>, nullptr});
    factory.Register(CLOCell::kObjType, {vantu::LoadObject<CLOCell>, nullptr});
}
