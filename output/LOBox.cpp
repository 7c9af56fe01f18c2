// Implements a box that holds paragraphs, pictures and tables and carries its own geometry,
// border, decoration, text columns and links to a next and a previous box. The loading constructor
// and Write go through the same fields in the same order, with later groups depending on the file
// version. While a box is open it also keeps its parent locked: OnOpen adds a lock, OnClose gives
// one back, Delete returns the rest, and FollowParent moves them when the parent changes. These
// share m_heldParent and m_parentLocks, which must change together. Public methods mostly run
// inside V_GUARD under the box's id.
#define VANTU_UNIT "LOBox"

#include "output/LOBox.h"

#include "VantuDefaults.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"

namespace {

// The fields that files of these versions and later hold.
constexpr uint32_t kVersionChain = 0x1001;
// The thresholds rise, so the groups nest: a file at 0x1004 holds the chain group and the flags
// but not the decoration, and one at 0x1010 holds all three.
constexpr uint32_t kVersionFlags = 0x1004;
constexpr uint32_t kVersionDecoration = 0x1010;

// The two types a parent may have. OnOpen, FollowParent and Parent each test for this pair, so a
// further parent type has to be added in all three.
constexpr uint32_t kSectionType = 47;
constexpr uint32_t kHdrFooterType = 42;

} // namespace

CLOBox::CLOBox(CVantuObjList* table, uint32_t parentLocalId)
    : CLOContainer(table, kObjType, parentLocalId, VANTU_UNIT, kContentTypes) {
    SetDefaults();
}

CLOBox::CLOBox(CVantuObjList* table, CLObjData& record)
    : CLOContainer(table, kObjType, record, VANTU_UNIT, kContentTypes) {
    // Must come before the reads: a field missing from an older record keeps the value set here,
    // as the shadow does in a file below 0x1010.
    SetDefaults();
    // The base constructor has already consumed its part of the record, so reading goes on with
    // the content list. There are no field markers, and one read out of order would shift
    // everything after it.
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_content);
        record.ReadMargin(m_innerMargins);
        vantu::LoadBorder(record, m_border);
        record.ReadColor(m_backgroundColor);
        record.ReadRelativeTo(m_relativeTo);
        record.ReadPosition(m_position);
        record.ReadSize(m_size);
        record.ReadWrappingMode(m_wrapping);
        record.ReadMargin(m_distance);
        int32_t count = 0;
        record.ReadI32(count);
        // No columns for a count of 0 or less; a count the record cannot hold is damage.
        if (count > 0) {
            // The product is taken in 64 bits: with 8-byte entries, a count of 0x20000000 gives
            // 0x100000000, which would wrap to 0 in 32 bits and pass. Testing before the resize
            // also keeps a damaged count from causing a huge allocation.
            if (uint64_t(count) * sizeof(_LS_COLUMNSIZE) > record.GetRemaining())
                V_RAISE(L_FERROR_FILEFORMAT, "Data Length", GetObjId());
            m_columns.resize(size_t(count));
            for (_LS_COLUMNSIZE& c : m_columns) record.ReadColumnSize(c);
        }
        record.ReadLineAttr(m_lineBetweenColumns);
        if (record.AtLeast(kVersionChain)) {
            // The version constant is named for the links, but the absolute position and the
            // colour behind belong to the same group and are read with them.
            record.ReadObjId(m_nextBox);
            record.ReadObjId(m_prevBox);
            record.ReadPosition(m_absPosition);
            record.ReadColor(m_colorBehind);
        }
        if (record.AtLeast(kVersionFlags)) record.ReadU32(m_flags);
        if (record.AtLeast(kVersionDecoration)) {
            record.ReadShadow(m_shadow);
            record.ReadPattern(m_pattern);
            record.ReadRoundCorner(m_roundCorner);
            record.ReadTextDirection(m_textDirection);
        }
    });
}

// Gives back no parent lock; that is done by OnClose and Delete.
CLOBox::~CLOBox() = default;

// Size, positions, links, flags, content and columns are not set here. Both constructors call
// this, so a default changed here also applies to older files that lack the field.
void CLOBox::SetDefaults() {
    L_GetDefMargin(&m_innerMargins);
    L_GetDefMargin(&m_distance);
    L_GetDefLineAttr(&m_border.top);
    m_border.bottom = m_border.left = m_border.right = m_border.top;
    L_GetDefLineAttr(&m_lineBetweenColumns);
    m_backgroundColor = m_colorBehind = 0xFF000002u;
    m_relativeTo = {L_RELTO_MARGIN, L_RELTO_MARGIN};
    m_wrapping = L_WRAP_NONE;
    m_shadow = {L_RC_NONE, 0};
    m_pattern = {L_P_NONE, 0xFF000002u};
    m_roundCorner = {L_RC_NONE, 0};
    m_textDirection = L_TD_DEFAULT;
}

// Mirrors the loading constructor step by step, beginning with WriteBase for the part the base
// constructor reads. A new field needs a matching read at the same place and a version test on
// both sides, or existing files would be misread.
void CLOBox::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_content);
        buffer.WriteMargin(m_innerMargins);
        vantu::StoreBorder(buffer, m_border);
        buffer.WriteColor(m_backgroundColor);
        buffer.WriteRelativeTo(m_relativeTo);
        buffer.WritePosition(m_position);
        buffer.WriteSize(m_size);
        buffer.WriteWrappingMode(m_wrapping);
        buffer.WriteMargin(m_distance);
        buffer.WriteI32(static_cast<int32_t>(m_columns.size()));
        for (const _LS_COLUMNSIZE& c : m_columns) buffer.WriteColumnSize(c);
        buffer.WriteLineAttr(m_lineBetweenColumns);
        if (buffer.AtLeast(kVersionChain)) {
            buffer.WriteObjId(m_nextBox);
            buffer.WriteObjId(m_prevBox);
            buffer.WritePosition(m_absPosition);
            buffer.WriteColor(m_colorBehind);
        }
        if (buffer.AtLeast(kVersionFlags)) buffer.WriteU32(m_flags);
        if (buffer.AtLeast(kVersionDecoration)) {
            // Writing for a version below 0x1010 leaves these out, so a box with a shadow comes
            // back from such a file with the default one.
            buffer.WriteShadow(m_shadow);
            buffer.WritePattern(m_pattern);
            buffer.WriteRoundCorner(m_roundCorner);
            buffer.WriteTextDirection(m_textDirection);
        }
    });
}

void CLOBox::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLOBox").UInt("LocalId: ", m_localId).IdList("Paragraphlike List: ", m_content);
    out.Margin("Inner Margins: ", m_innerMargins).BorderOpen("Border: (", m_border);
    out.Color("Backgound Color: ", m_backgroundColor).Text("Relative To: ");
    // The L_Add calls append directly to the buffer, so Buffer() and Remaining() are asked anew
    // each time and not kept in variables.
    L_AddRelativeToStr(out.Buffer(), m_relativeTo, out.Remaining());
    out.Text("\nPosition: ");
    L_AddPositionStr(out.Buffer(), m_position, out.Remaining());
    out.Text("\nSize: ");
    L_AddSize(out.Buffer(), m_size, out.Remaining());
    out.Text("\n").Name("Wrapping Mode: ", L_GetWrappingModeName(m_wrapping));
    out.Margin("Distance From Text: ", m_distance).Text("Columns: ");
    for (const _LS_COLUMNSIZE& c : m_columns) {
        L_AddColumnSizeStr(out.Buffer(), c, out.Remaining());
        out.Text(" , ");
    }
    out.Text("\nLine Between Columns: ");
    L_AddLineAttrStr(out.Buffer(), m_lineBetweenColumns, out.Remaining());
    out.Text("\n").ObjId("NextBox: ", m_nextBox).ObjId("PrevBox: ", m_prevBox).Text("Absulute Position: ");
    L_AddPositionStr(out.Buffer(), m_absPosition, out.Remaining());
    // The flags are passed as a signed number: 0x80000000 arrives as -2147483648.
    out.Text("\n").Color("Color Behind: ", m_colorBehind).Int("Flags: ", static_cast<int32_t>(m_flags));
    out.Shadow("Shadow: ", m_shadow)
        .Pattern("Pattern: ", m_pattern)
        .RoundCorner("RoundCorner: ", m_roundCorner);
    out.Name("Text Direction: ", L_GetTextDirectionName(m_textDirection));
}

// ---- the parent held while locked -------------------------------------------------------------------

void CLOBox::FollowParent() {
    // Moves the held locks from the parent that was locked to the one the box has now;
    // m_heldParent is needed because m_parentId may have changed since. With 3 locks on A and a
    // move to B, A is unlocked three times and B locked three times.
    if (m_parentLocks <= 0 || m_heldParent == m_parentId) return;
    const uint32_t old = m_heldParent;
    const int32_t held = m_parentLocks;
    // The new state is stored before the first unlock, so a call back into this method during the
    // unlocking finds nothing to move and does not give the same locks back twice.
    m_parentLocks = 0;
    m_heldParent = m_parentId;
    for (int32_t i = 0; i < held; ++i)
        if (m_owner->Exists(old)) vantu::UnlockQuietly(*m_owner, old);
    // No parent gives type 0, which matches neither allowed type, so the method ends with a lock
    // count of 0.
    const uint32_t type = m_parentId ? static_cast<uint32_t>(m_owner->GetObjType(m_parentId)) : 0;
    if (type != kSectionType && type != kHdrFooterType) return;
    // Only successful opens are counted, so m_parentLocks matches the locks really taken even if
    // the new parent cannot be opened.
    for (int32_t i = 0; i < held; ++i)
        if (m_owner->GetObject(m_parentId)) ++m_parentLocks;
}

// FollowParent runs first so that older locks are moved before a new one is added; otherwise one
// count would cover two parents. A box without a parent opens with no lock. The count rises only
// after GetObject has succeeded, so a refused open leaves nothing to give back.
void CLOBox::OnOpen() {
    V_GUARD(GetObjId(), {
        if (!m_owner) return;
        FollowParent();
        if (m_parentId == 0) return;
        // Every lock of the box holds one lock of its parent, which is a section or a
        // header/footer: any other parent (a damaged file) could lead back to the box itself.
        const uint32_t type = static_cast<uint32_t>(m_owner->GetObjType(m_parentId));
        if ((type != kSectionType && type != kHdrFooterType) || !m_owner->GetObject(m_parentId))
            V_RAISE(L_ERROR_OBJID, "Bad localId", GetParentObjId());
        m_heldParent = m_parentId;
        ++m_parentLocks;
    });
}

// The count is tested again after FollowParent, which can bring it to 0 when the new parent cannot
// be locked. The parent's id is copied before the count drops, because the last close clears
// m_heldParent: going from 2 to 1 keeps it, going from 1 to 0 resets it.
void CLOBox::OnClose() {
    V_GUARD(GetObjId(), {
        if (!m_owner || m_parentLocks <= 0) return;
        FollowParent();
        if (m_parentLocks <= 0) return;
        const uint32_t held = m_heldParent;
        if (--m_parentLocks == 0) m_heldParent = 0;
        // A parent deleted under the box has no lock left to give back.
        if (m_owner->Exists(held)) vantu::UnlockQuietly(*m_owner, held);
    });
}

// With 3 parent locks held, extra is 2 and the third goes back through OnClose; with 1 or 0, extra
// is 0. Owner, parent id and number are copied to locals first because the members cannot be read
// after the base Delete.
void CLOBox::Delete() {
    CVantuObjList* owner = m_owner;
    if (owner) V_GUARD(GetObjId(), { FollowParent(); });
    const uint32_t held = m_heldParent;
    // The table's last OnClose gives back one of the parent locks; the others go here.
    const int32_t extra = m_parentLocks > 1 ? m_parentLocks - 1 : 0;
    CLOContainer::Delete();
    // The box is gone now: only the copies above are used.
    for (int32_t i = 0; i < extra && owner; ++i)
        if (owner->Exists(held)) vantu::UnlockQuietly(*owner, held);
}

// The type test must precede the static_cast, which checks nothing itself. A missing owner, a
// parent id of 0, another type and a null from Resident all end in the same L_ERROR_OBJID. No lock
// is added to m_parentLocks.
CLOContainer& CLOBox::Parent() {
    const uint32_t type = m_owner && m_parentId ? static_cast<uint32_t>(m_owner->GetObjType(m_parentId)) : 0;
    CVantuObject* parent =
        type == kSectionType || type == kHdrFooterType ? m_owner->Resident(m_parentId) : nullptr;
    if (!parent) V_RAISE(L_ERROR_OBJID, "Bad localId", GetParentObjId());
    return *static_cast<CLOContainer*>(parent);
}

// ---- life ---------------------------------------------------------------------------------------------

int32_t CLOBox::OpenBox() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOBox::CloseBox() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOBox::DeleteBox() {
    // The box is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLOBox::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// A child of another type leaves the content list alone, yet the box is still marked modified.
void CLOBox::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (childType == kParaType || childType == kPictureType || childType == kTableType)
            Content().RemoveChild(childLocalId);
        MarkModified();
    });
}

// ---- geometry and decoration --------------------------------------------------------------------------

void CLOBox::SetInternalMargins(_LS_MARGIN value) {
    // Checking for a writable file first means that a read-only file is reported ahead of a bad
    // margin. CheckDistance comes before SetField so that a refused value does not reach the
    // field.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::CheckDistance(value, GetObjId());
        vantu::SetField(*this, m_innerMargins, value);
    });
}

void CLOBox::GetInternalMargins(_LS_MARGIN* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_innerMargins, value); });
}

// Same order of checks as for the inner margins, but this margin plays no part in AvailableWidth.
void CLOBox::SetDistanceFromText(_LS_MARGIN value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::CheckDistance(value, GetObjId());
        vantu::SetField(*this, m_distance, value);
    });
}

void CLOBox::GetDistanceFromText(_LS_MARGIN* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_distance, value); });
}

// The value is merged into the stored border and not assigned over it, so GetBorder need not
// return exactly what was passed in.
void CLOBox::SetBorder(_LS_BORDER value) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, value);
        MarkModified();
    });
}

void CLOBox::GetBorder(_LS_BORDER* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, value); });
}

// The coordinates and what they are relative to are stored together, since either one alone would
// change the meaning of the other.
void CLOBox::SetPosition(_LS_POSITION position, _LS_RELATIVETO relativeTo) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_position = position;
        m_relativeTo = relativeTo;
        MarkModified();
    });
}

// Both pointers are checked before either is written, so a null second pointer does not leave the
// first one filled.
void CLOBox::GetPosition(_LS_POSITION* position, _LS_RELATIVETO* relativeTo) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(position, GetObjId());
        vantu::RequireArg(relativeTo, GetObjId());
        *position = m_position;
        *relativeTo = m_relativeTo;
    });
}

void CLOBox::SetLineType(_LS_LINEATTR value) {
    // "No style given" is no change at all, not even a read-only refusal.
    if (value.style == L_LS_NOSET) return;
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_lineBetweenColumns, value); });
}

void CLOBox::GetLineType(_LS_LINEATTR* value) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_lineBetweenColumns, value); });
}

// These fields are stored as given. Margins, border and line type are written out by hand above
// because they check, merge or skip values.
V_FIELD(CLOBox, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLOBox, Size, tagSIZE, m_size)
V_FIELD(CLOBox, Wrapping, _LE_WRAPPINGMODE, m_wrapping)
V_FIELD(CLOBox, AbsPosition, _LS_POSITION, m_absPosition)
V_FIELD(CLOBox, ColorBehind, uint32_t, m_colorBehind)
V_FIELD(CLOBox, Flags, uint32_t, m_flags)
V_FIELD(CLOBox, Shadow, _LS_SHADOW, m_shadow)
V_FIELD(CLOBox, Pattern, _LS_PATTERN, m_pattern)
V_FIELD(CLOBox, RoundCorner, _LS_ROUNDCORNER, m_roundCorner)
V_FIELD(CLOBox, TextDirection, _LE_TEXTDIRECTION, m_textDirection)

// ---- columns ------------------------------------------------------------------------------------------

int64_t CLOBox::AvailableWidth() const {
    // The cast makes the whole subtraction 64-bit, so extreme margins cannot overflow it. A width
    // of 5000 with margins 200 and 300 leaves 4500; margins wider than the box give a negative
    // result, which callers must expect.
    return int64_t(m_size.cx) - m_innerMargins.left - m_innerMargins.right;
}

void CLOBox::SetColumns(int32_t count, const _LS_COLUMNSIZE* columns) {
    V_GUARD(GetObjId(), { vantu::SetColumnSizes(*this, m_columns, count, columns); });
}

// The available width is worked out at the moment of the call, so set the size and the inner
// margins first.
void CLOBox::SetEqualTextColumns(int32_t count, int32_t width) {
    V_GUARD(GetObjId(), { vantu::SetEqualColumns(*this, m_columns, AvailableWidth(), count, width); });
}

// Also passes the current available width, so the answer can depend on size and inner margins as
// well as on m_columns.
void CLOBox::GetColumns(int32_t* count, const _LS_COLUMNSIZE** columns) {
    V_GUARD(GetObjId(), { vantu::GetColumnSizes(*this, m_columns, AvailableWidth(), count, columns); });
}

// ---- anchor and chain -----------------------------------------------------------------------------------

void CLOBox::SetRelativeToParId(_LS_OBJID paragraph) {
    // The anchor is kept by the parent under this box's local id, not in the box. The call
    // therefore fails with L_ERROR_OBJID when Parent() finds no usable parent.
    V_GUARD(GetObjId(), {
        CheckWritable();
        // The parent warns, refuses a flow box and marks itself modified.
        Parent().SetRelativeToParId(m_localId, VantuIdLocal(paragraph));
    });
}

// A local id of 0 means no anchor and is returned as 0 without going through MakeObjId.
void CLOBox::GetRelativeToParId(_LS_OBJID* paragraph) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(paragraph, GetObjId());
        uint32_t local = 0;
        Parent().GetRelativeToParId(m_localId, &local);
        *paragraph = local ? m_owner->MakeObjId(local) : 0;
    });
}

// Sets both ends of a link: when A gets B as its next box, B gets A as its previous one. An id of
// 0, or one not in the table, is stored on this box alone.
void CLOBox::Link(_LS_OBJID id, bool next) {
    CheckWritable();
    CVantuObjList& table = *m_owner;
    // Only a box has the field for the back-link.
    const bool named = id != 0 && table.Exists(id);
    if (named && static_cast<uint32_t>(table.GetObjType(id)) != kObjType)
        V_RAISE(L_ERROR_OBJTYPE, "Bad Object Type", id);
    // The other box is opened before anything changes: a box that cannot be opened changes nothing.
    CVantuObject* other = named ? table.GetObject(id) : nullptr;
    if (other) {
        // Takes charge of the lock from GetObject and releases it at the end of the block, after
        // the other box has been changed and marked. The cast below relies on the type test above.
        vantu::HeldLock<_LS_OBJID> lock(table, id);
        auto* box = static_cast<CLOBox*>(other);
        (next ? box->m_prevBox : box->m_nextBox) = GetObjId();
        box->MarkModified();
    }
    (next ? m_nextBox : m_prevBox) = id;
    MarkModified();
}

void CLOBox::SetNextBoxId(_LS_OBJID id) {
    V_GUARD(GetObjId(), { Link(id, true); });
}

void CLOBox::SetPrevBoxId(_LS_OBJID id) {
    V_GUARD(GetObjId(), { Link(id, false); });
}

// The low 16 bits of the stored id are replaced: 0x00050003 read in slot 7 gives 0x00050007. An
// empty link is tested for first, since it would otherwise come back as a bare slot number.
void CLOBox::NextBoxId(_LS_OBJID* id) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        // Given in the slot of this box's storage, whatever the slot it was set with.
        *id = m_nextBox ? (m_nextBox & ~_LS_OBJID{0xFFFF}) | m_owner->GetSlot() : 0;
    });
}

void CLOBox::PrevBoxId(_LS_OBJID* id) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        *id = m_prevBox ? (m_prevBox & ~_LS_OBJID{0xFFFF}) | m_owner->GetSlot() : 0;
    });
}

// Ties the box's type number to its loader, so it must run before box records are loaded through
// this factory.
void RegisterBoxClasses(vantu::ObjectFactory& factory) {
    factory.Register(CLOBox::kObjType, {vantu::LoadObject<CLOBox>, nullptr});
}
