#define VANTU_UNIT "LOSection"

#include "output/LOSection.h"

#include <cstring>

#include "VantuDefaults.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/korvi.h"

namespace {

constexpr uint64_t kSectionContent =
    CLOContainer::kContentTypes | vantu::ListCore::TypeBit(CLOContainer::kBoxType);
constexpr uint32_t kFirst = 1, kOdd = 2, kEven = 4;

// A stored count must be non-negative and its entries must fit in what the record still holds.
int32_t ReadCount(CLObjData& record, uint64_t entrySize, _LS_OBJID owner) {
    int32_t count = 0;
    record.ReadI32(count);
    if (count < 0 || uint64_t(count) * entrySize > record.GetRemaining())
        V_RAISE(L_FERROR_FILEFORMAT, "Data Length", owner);
    return count;
}

} // namespace

CLOSection::CLOSection(CVantuObjList* table, uint32_t parentLocalId)
    : CLOContainer(table, kObjType, parentLocalId, VANTU_UNIT, kSectionContent),
      m_sectionStart(L_SSTART_CONTINUOUS), m_textDirection(L_TD_DEFAULT) {
    L_GetDefMargin(&m_margins);
    L_GetDefLineAttr(&m_lineBetweenColumns);
    L_GetDefPageSize(&m_pageSize);
    L_GetDefLineNumberingAttr(&m_lineNumbering);
    L_GetDefOLineNumberingAttr(&m_oLineNumbering);
}

CLOSection::CLOSection(CVantuObjList* table, CLObjData& record)
    : CLOContainer(table, kObjType, record, VANTU_UNIT, kSectionContent), m_sectionStart(L_SSTART_CONTINUOUS),
      m_textDirection(L_TD_DEFAULT) {
    L_GetDefLineNumberingAttr(&m_lineNumbering);
    L_GetDefOLineNumberingAttr(&m_oLineNumbering);
    V_GUARD(GetObjId(), {
        const uint32_t v = record.GetVersion();
        ReadLocalIdList(record, m_content);
        ReadBoxList(record, m_boxes, v);
        record.ReadMargin(m_margins);
        m_columns.resize(ReadCount(record, sizeof(_LS_COLUMNSIZE), GetObjId()));
        for (_LS_COLUMNSIZE& c : m_columns) record.ReadColumnSize(c);
        record.ReadLineAttr(m_lineBetweenColumns);
        record.ReadPageSize(m_pageSize);
        record.ReadSectionStart(m_sectionStart);
        record.ReadI32(m_headerPosition);
        record.ReadI32(m_footerPosition);
        for (uint32_t& slot : m_slots) record.ReadU32(slot);
        record.ReadU32(m_differentFirstPage);
        m_grids.resize(ReadCount(record, sizeof(int32_t), GetObjId()));
        for (int32_t& g : m_grids) record.ReadI32(g);
        record.ReadU32(m_doubleSide);
        if (record.AtLeast(0x2000)) {
            record.ReadWString(m_outputFileName);
        } else {
            std::string narrow;
            record.ReadString(narrow);
            m_outputFileName = korvi::Utf8ToUtf16(narrow);
        }
        record.ReadColor(m_backgroundColor);
        if (record.AtLeast(0x1010)) {
            record.ReadU32(m_startPageNumber);
            uint32_t direction = 0;
            record.ReadU32(direction);
            m_textDirection = static_cast<_LE_TEXTDIRECTION>(direction);
        }
        if (record.AtLeast(0x1020)) {
            record.ReadLineNumberingAttr(m_lineNumbering);
            record.ReadOLineNumberingAttr(m_oLineNumbering);
        }
    });
}

CLOSection::~CLOSection() = default;

void CLOSection::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        const uint32_t v = buffer.GetVersion();
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_content);
        WriteBoxList(buffer, m_boxes, v);
        buffer.WriteMargin(m_margins);
        buffer.WriteI32(static_cast<int32_t>(m_columns.size()));
        for (const _LS_COLUMNSIZE& c : m_columns) buffer.WriteColumnSize(c);
        buffer.WriteLineAttr(m_lineBetweenColumns);
        buffer.WritePageSize(m_pageSize);
        buffer.WriteSectionStart(m_sectionStart);
        buffer.WriteI32(m_headerPosition);
        buffer.WriteI32(m_footerPosition);
        for (uint32_t slot : m_slots) buffer.WriteU32(slot);
        buffer.WriteU32(m_differentFirstPage);
        buffer.WriteI32(static_cast<int32_t>(m_grids.size()));
        for (int32_t g : m_grids) buffer.WriteI32(g);
        buffer.WriteU32(m_doubleSide);
        if (buffer.AtLeast(0x2000))
            buffer.WriteWString(m_outputFileName);
        else
            buffer.WriteString(korvi::Utf16ToUtf8(m_outputFileName));
        buffer.WriteColor(m_backgroundColor);
        if (buffer.AtLeast(0x1010)) {
            buffer.WriteU32(m_startPageNumber);
            buffer.WriteU32(m_textDirection);
        }
        if (buffer.AtLeast(0x1020)) {
            buffer.WriteLineNumberingAttr(m_lineNumbering);
            buffer.WriteOLineNumberingAttr(m_oLineNumbering);
        }
    });
}

void CLOSection::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLOSection").UInt("LocalId: ", m_localId).IdList("Paragraphlike List: ", m_content);
    out.Text("Paragraphlike List: ");
    L_AddBoxListStr(out.Buffer(), m_boxes, out.Remaining());
    out.Text("\n").Margin("Margins: ", m_margins).Text("Columns: ");
    for (const _LS_COLUMNSIZE& c : m_columns) {
        L_AddColumnSizeStr(out.Buffer(), c, out.Remaining());
        out.Text(" , ");
    }
    out.Text("\nLine Between Columns: ");
    L_AddLineAttrStr(out.Buffer(), m_lineBetweenColumns, out.Remaining());
    out.Text("\nPage Size: ");
    L_AddPageSizeStr(out.Buffer(), m_pageSize, out.Remaining());
    out.Text("\n").Name("sectionStart: ", L_GetSectionStartName(m_sectionStart));
    out.Int("headerPosition: ", m_headerPosition).Int("footerPosition: ", m_footerPosition);
    out.UInt("firstHdr: ", m_slots[0]).UInt("oddHdr: ", m_slots[1]).UInt("evenHdr: ", m_slots[2]);
    out.UInt("firstFooter: ", m_slots[3]).UInt("oddFooter: ", m_slots[4]).UInt("evenFooter: ", m_slots[5]);
    out.Bool("Different HdrFooter on First Page: ", m_differentFirstPage).Text("Grids: ");
    for (int32_t g : m_grids) {
        L_AddIntStr(out.Buffer(), g, out.Remaining());
        out.Text(" , ");
    }
    out.Text("\n").Bool("Double Side: ", m_doubleSide).Text("OutputFileName: ");
    L_AddWString(out.Buffer(), m_outputFileName, out.Remaining());
    out.Text("\n").Color("Background Color: ", m_backgroundColor).Bool("Start Page Num: ", m_startPageNumber);
    out.Name("Text Direction: ", L_GetTextDirectionName(m_textDirection)).Text("Line Numbering: ");
    if (m_lineNumbering.value1 < 0) {
        out.Text("None");
    } else {
        L_AddIntStr(out.Buffer(), m_lineNumbering.value1, out.Remaining());
        out.Text(", ");
        L_AddIntStr(out.Buffer(), m_lineNumbering.value2, out.Remaining());
        out.Text(", ");
        L_AddBoolStr(out.Buffer(), m_lineNumbering.flag, out.Remaining());
        out.Text(", ");
        L_AddIntStr(out.Buffer(), m_oLineNumbering.value1, out.Remaining());
        out.Text(", ");
        L_AddBoolStr(out.Buffer(), m_oLineNumbering.flag, out.Remaining());
        out.Text(", ");
        _LS_OBJID object = 0;
        std::memcpy(&object, &m_oLineNumbering.objectId, sizeof object);
        L_AddObjIdStr(out.Buffer(), object, out.Remaining());
        out.Text("Char Attr For line numbering: ");
        _LS_CHARATTR format{};
        std::memcpy(&format, &m_oLineNumbering.charAttr, sizeof format);
        L_AddCharAttrStr(out.Buffer(), out.Remaining(), format);
        out.Text("\n");
    }
    out.Text("\n");
}

// ---- life -------------------------------------------------------------------------------------------

int32_t CLOSection::OpenSection() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOSection::CloseSection() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOSection::DeleteSection() {
    // The section is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLOSection::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLOSection::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    if (childType != kHdrFooterType) return CLOContainer::RemoveChild(childType, childLocalId);
    V_GUARD(GetObjId(), {
        CheckWritable();
        for (uint32_t& slot : m_slots)
            if (slot == childLocalId) slot = 0;
        MarkModified();
    });
}

void CLOSection::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CLOContainer::DeleteChildren();
        // Each header/footer object once: its Delete empties every slot that names it.
        for (uint32_t& slot : m_slots) {
            const uint32_t local = slot;
            if (local == 0) continue;
            slot = 0;
            DropIfUnnamed(local);
        }
    });
}

V_FIELD(CLOSection, StartProperty, _LE_SECTIONSTART, m_sectionStart)
V_FIELD(CLOSection, HdrPosition, int32_t, m_headerPosition)
V_FIELD(CLOSection, FooterPosition, int32_t, m_footerPosition)

// ---- headers and footers ----------------------------------------------------------------------------

void CLOSection::DropIfUnnamed(uint32_t local) {
    for (uint32_t slot : m_slots)
        if (slot == local) return;
    CVantuObjList* table = GetOwner();
    // A slot may name an object that was deleted by itself: there is nothing left to delete then.
    if (!table || !table->Exists(local)) return;
    if (CVantuObject* object = table->GetObject(local)) object->Delete();
}

void CLOSection::SetHdrFooter(Slots kind, uint32_t which, _LS_OBJID object) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const bool header = kind == Slots::kHeader;
        const uint32_t local = VantuIdLocal(object);
        CVantuObjList* table = GetOwner();
        // Only a header/footer object of this section goes into a slot: a later replacement
        // deletes what the slot names.
        if (local != 0) {
            if (!table || !table->Exists(local)) V_RAISE(L_ERROR_OBJID, "Bad objectId", object);
            if (table->GetObjType(local) != kHdrFooterType)
                V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", object);
            CVantuObject* target = table->GetObject(local);
            if (!target) V_RAISE(L_ERROR_OBJID, "Bad objectId", object);
            const uint32_t parent = target->GetParentId();
            table->Unlock(local);
            if (parent != m_localId) V_RAISE(L_ERROR_OBJID, "Bad objectId", object);
        }
        if ((which & kFirst) && m_differentFirstPage == 0 && local != 0)
            V_RAISE(L_ERROR_OBJID, header ? "No different first header" : "No different first footer",
                    table->NormalizeObjId(object));
        const size_t base = static_cast<size_t>(kind);
        const uint32_t bits[3] = {kFirst, kOdd, kEven};
        uint32_t released[3] = {};
        bool changed = false;
        for (size_t i = 0; i < 3; ++i) {
            if (!(which & bits[i])) continue;
            if (m_slots[base + i] != local) released[i] = m_slots[base + i];
            m_slots[base + i] = local;
            changed = true;
        }
        if (!changed) return;
        MarkModified();
        for (uint32_t old : released)
            if (old != 0) DropIfUnnamed(old);
    });
}

_LS_OBJID CLOSection::CreateHdrFooter(Slots kind, uint32_t which, vantu::ChildList::Make make) {
    return V_GUARD(GetObjId(), {
        if ((which & kFirst) && m_differentFirstPage == 0)
            V_RAISE(L_ERROR_OBJID,
                    kind == Slots::kHeader ? "No different first header" : "No different first footer",
                    GetObjId());
        CVantuObjList* table = GetOwner();
        const uint32_t local = vantu::EnterNewChild(
            *this, make, [&](uint32_t made) { SetHdrFooter(kind, which, table->MakeObjId(made)); });
        return table->MakeObjId(local);
    });
}

void CLOSection::GetHdrFooter(Slots kind, uint32_t which, _LS_OBJID* object) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(object, GetObjId());
        *object = 0;
        size_t index = 0;
        switch (which) {
        case kFirst:
            index = 0;
            break;
        case kOdd:
            index = 1;
            break;
        case kEven:
            index = 2;
            break;
        default:
            V_RAISE(L_ERROR_PARAMETER, "", GetObjId());
        }
        const uint32_t local = m_slots[static_cast<size_t>(kind) + index];
        *object = local ? GetOwner()->MakeObjId(local) : 0;
    });
}

void CLOSection::SetDifferentHdrFooterFirstPage(uint32_t flag) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (flag == 0 && m_differentFirstPage != 0) {
            const uint32_t header = m_slots[0], footer = m_slots[3];
            m_slots[0] = m_slots[3] = 0;
            m_differentFirstPage = 0;
            MarkModified();
            if (header) DropIfUnnamed(header);
            if (footer) DropIfUnnamed(footer);
        }
        m_differentFirstPage = flag;
        MarkModified();
    });
}

void CLOSection::IsDifferentHdrFooterFirstPage(uint32_t* flag) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_differentFirstPage, flag); });
}

void CLOSection::IsDifferentHdrFooterOddEvenPage(uint32_t* flag) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(flag, GetObjId());
        *flag = (m_slots[1] != m_slots[2] || m_slots[4] != m_slots[5]) ? 1 : 0;
    });
}

// ---- page setup ---------------------------------------------------------------------------------------

int64_t CLOSection::AvailableWidth() const {
    return int64_t(m_pageSize.width) - m_margins.left - m_margins.right;
}

V_FIELD(CLOSection, PageSize, _LS_PAGESIZE, m_pageSize)
void CLOSection::GetMargins(_LS_MARGIN* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_margins, value); });
}
V_FIELD(CLOSection, DoubleSide, uint32_t, m_doubleSide)
V_FIELD(CLOSection, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLOSection, StartPageNumber, uint32_t, m_startPageNumber)
V_FIELD(CLOSection, TextDirection, _LE_TEXTDIRECTION, m_textDirection)
V_FIELD(CLOSection, LineNumbering, _LS_LINENUMBERINGATTR, m_lineNumbering)

void CLOSection::SetMargins(_LS_MARGIN value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::CheckDistance(value, GetObjId());
        vantu::SetField(*this, m_margins, value);
    });
}

void CLOSection::SetColumns(int32_t count, const _LS_COLUMNSIZE* columns) {
    V_GUARD(GetObjId(), { vantu::SetColumnSizes(*this, m_columns, count, columns); });
}

void CLOSection::SetEqualTextColumns(int32_t count, int32_t width) {
    V_GUARD(GetObjId(), { vantu::SetEqualColumns(*this, m_columns, AvailableWidth(), count, width); });
}

void CLOSection::GetColumns(int32_t* count, const _LS_COLUMNSIZE** columns) {
    V_GUARD(GetObjId(), { vantu::GetColumnSizes(*this, m_columns, AvailableWidth(), count, columns); });
}

void CLOSection::SetLineType(_LS_LINEATTR value) {
    // "No style given" is no change at all, not even a read-only refusal.
    if (value.style == L_LS_NOSET) return;
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_lineBetweenColumns, value); });
}

void CLOSection::GetLineType(_LS_LINEATTR* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_lineBetweenColumns, value); });
}

void CLOSection::SetGrid(const int32_t* values, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (count < 0) V_RAISE(L_ERROR_PARAMETER, "negative number of grid", GetObjId());
        if (count > 0 && !values) V_RAISE(L_ERROR_PARAMETER, "", GetObjId());
        V_REQUIRE_RECORD_ROOM(uint64_t(count), kMaxGrids, "grid values", GetObjId());
        m_grids.assign(values, values + count);
        MarkModified();
    });
}

void CLOSection::GetGrid(const int32_t** values, int32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(values, GetObjId());
        vantu::RequireArg(count, GetObjId());
        *count = static_cast<int32_t>(m_grids.size());
        *values = nullptr;
        if (m_grids.empty()) return;
        CVantuManager& manager = *g_pVantuManager;
        manager.ResetResultBuffer();
        *values = static_cast<const int32_t*>(
            manager.AppendToResultBuffer(m_grids.data(), m_grids.size() * sizeof(int32_t)));
    });
}

void CLOSection::SetOutputFileName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        // A null name is the empty one.
        static const VWCHAR kEmpty[1] = {0};
        vantu::AssignName(m_outputFileName, name ? name : kEmpty, GetObjId());
        MarkModified();
    });
}

void CLOSection::GetOutputFileName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_outputFileName, name, GetObjId()); });
}

void CLOSection::SetOLineNumbering(_LS_OLINENUMBERINGATTR value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::memcpy(&m_oLineNumbering, &value, sizeof value);
        MarkModified();
    });
}

void CLOSection::GetOLineNumbering(_LS_OLINENUMBERINGATTR* value) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(value, GetObjId());
        _LS_OLINENUMBERINGATTR copy;
        std::memcpy(&copy, &m_oLineNumbering, sizeof copy);
        _LS_OBJID object = 0;
        std::memcpy(&object, &copy.objectId, sizeof object);
        // The identifier is given in the slot of this section's storage; its page stays.
        if (object != 0) object = (object & ~_LS_OBJID{0xFFFF}) | GetOwner()->GetSlot();
        std::memcpy(&copy.objectId, &object, sizeof object);
        std::memcpy(value, &copy, sizeof copy);
    });
}

void RegisterSectionClasses(vantu::ObjectFactory& factory) {
    factory.Register(CLOSection::kObjType, {vantu::LoadObject<CLOSection>, nullptr});
}
