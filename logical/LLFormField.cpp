// Implements the frame, tab order, letter range and text walks that the form objects of a
// paragraph share. Opening an object climbs to the paragraph above it and locks it, closing gives
// that lock back, and the walks in between run on that paragraph. Letters are not kept here: the
// object stores a range id, and the file's physical page turns it into a range or text. The
// m_lettered flag, set by the constructor, decides whether the record has a range and group links,
// so loading, writing and dumping test it alike.
#define VANTU_UNIT "LLFormField"

#include "logical/LLFormField.h"

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/LTextlikeList.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "logical/LLFillGraphics.h"
#include "logical/LLPara.h"
#include "logical/LLTextLine.h"
#include "logical/LLetterSpan.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace {

// A loaded object starts from this border as well and then reads over all four sides.
_LS_BORDER NewBorder() {
    _LS_LINEATTR line = vantu::DefaultLineAttr();
    line.style = L_LS_NO;
    return _LS_BORDER{line, line, line, line};
}

} // namespace

CLLFormObject::CLLFormObject(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* banner,
                             bool lettered)
    : CVantuObject(table, type, parentLocalId), m_banner(banner), m_lettered(lettered),
      m_border(NewBorder()) {}

CLLFormObject::CLLFormObject(CVantuObjList* table, uint32_t type, CLObjData& record, const char* banner,
                             bool lettered)
    : CVantuObject(table, type, record), m_banner(banner), m_lettered(lettered), m_border(NewBorder()) {
    // The fields must be read in the order Write puts them. Nothing read here marks the lettered
    // part: m_lettered comes from the class, so a wrong flag would shift every later field by the
    // four bytes of the range id.
    V_GUARD(GetObjId(), {
        if (m_lettered) record.ReadRangeId(m_rangeId);
        record.ReadRect(m_rect);
        record.ReadObjId(m_nextTab);
        record.ReadObjId(m_prevTab);
        record.ReadWString(m_name);
        record.ReadLineAttr(m_border.top);
        record.ReadLineAttr(m_border.bottom);
        record.ReadLineAttr(m_border.left);
        record.ReadLineAttr(m_border.right);
        record.ReadShadow(m_shadow);
        record.ReadPattern(m_pattern);
        record.ReadColor(m_backgroundColor);
        record.ReadRoundCorner(m_roundCorner);
        if (m_lettered) {
            record.ReadObjId(m_nextInGroup);
            record.ReadObjId(m_prevInGroup);
        }
    });
}

CLLFormObject::~CLLFormObject() = default;

void CLLFormObject::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        if (m_lettered) buffer.WriteRangeId(m_rangeId);
        buffer.WriteRect(m_rect);
        buffer.WriteObjId(m_nextTab);
        buffer.WriteObjId(m_prevTab);
        buffer.WriteWString(m_name);
        buffer.WriteLineAttr(m_border.top);
        buffer.WriteLineAttr(m_border.bottom);
        buffer.WriteLineAttr(m_border.left);
        buffer.WriteLineAttr(m_border.right);
        buffer.WriteShadow(m_shadow);
        buffer.WritePattern(m_pattern);
        buffer.WriteColor(m_backgroundColor);
        buffer.WriteRoundCorner(m_roundCorner);
        if (m_lettered) {
            buffer.WriteObjId(m_nextInGroup);
            buffer.WriteObjId(m_prevInGroup);
        }
    });
}

// ---- the paragraph held while locked ------------------------------------------------------------------

void CLLFormObject::Climb() { vantu::ClimbToParagraph(*this, m_climbing, m_paraId, m_para, m_depth); }

// The first lock climbs to the paragraph, later ones add to its locks. Opened twice, the object
// has m_paraLocks at 2; the first close brings it to 1, the second to 0, where the pointer is
// dropped. A climb counts as one lock, so it sets the counter to 1.
void CLLFormObject::OnOpen() {
    V_GUARD(GetObjId(), {
        // Every lock of the object holds one lock of its paragraph.
        if (vantu::StillHeld(m_owner, m_paraId, m_para)) {
            m_owner->Lock(m_paraId);
            ++m_paraLocks;
            return;
        }
        m_para = nullptr;
        m_paraLocks = 0;
        Climb();
        m_paraLocks = 1;
    });
}

void CLLFormObject::OnClose() {
    V_GUARD(GetObjId(), {
        if (!vantu::StillHeld(m_owner, m_paraId, m_para)) {
            // The paragraph the locks were counted on is no longer held as recorded, so nothing is
            // unlocked; an Unlock by id here could take away a lock that belongs to another
            // holder.
            m_para = nullptr;
            m_paraLocks = 0;
            return;
        }
        if (m_paraLocks <= 0) return;
        if (--m_paraLocks == 0) {
            // The paragraph may leave memory with its last lock: the pointer is not kept past it.
            const uint32_t id = m_paraId;
            m_para = nullptr;
            m_owner->Unlock(id);
            return;
        }
        m_owner->Unlock(m_paraId);
    });
}

bool CLLFormObject::HeldParagraph(uint32_t& paraId, int& depth) const {
    if (!vantu::StillHeld(m_owner, m_paraId, m_para)) return false;
    paraId = m_paraId;
    depth = m_depth;
    return true;
}

CLLPara& CLLFormObject::Para() {
    if (!vantu::StillHeld(m_owner, m_paraId, m_para)) {
        // Operations run while the object is locked, so this is only reached when the paragraph
        // went away under it (deleted or reloaded): the new lock stands for all the object's locks.
        m_para = nullptr;
        m_paraLocks = 0;
        Climb();
        m_paraLocks = 1;
    }
    return *static_cast<CLLPara*>(m_para);
}

// ---- object life --------------------------------------------------------------------------------------

int32_t CLLFormObject::OpenForm() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLFormObject::CloseForm() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

// An id of 0 means no range, so a second call does nothing. With `quiet` false, an error other
// than L_ERROR_RANGE goes on to the caller and the reset at the end is skipped, which leaves the
// object naming its old entry; SetRange counts on that.
void CLLFormObject::GiveRangeBack(CLPPhysicalPage& page, bool quiet) {
    if (m_rangeId == 0) return;
    vantu::CleanUpStep(quiet, VANTU_UNIT, GetObjId(), [&] {
        try {
            page.DeleteTextRange(m_rangeId);
        } catch (CLError* e) {
            // An entry the list no longer holds is gone already.
            if (e->GetErrorId() != L_ERROR_RANGE) throw;
            e->Erase();
        }
    });
    m_rangeId = 0;
}

// The inner block ends the hold on the page before the object goes. CVantuObject::Delete is named
// outright, so the override below with its quiet range step is not run: by then the range has been
// given back, with errors reported.
void CLLFormObject::DeleteForm() {
    V_GUARD(GetObjId(), {
        // A read-only file is refused before anything changes: by the page's range list for a
        // field with a range, by the modified mark for one without.
        if (m_rangeId != 0)
            CheckWritable();
        else
            MarkModified();
        {
            vantu::PageHold page;
            page.OpenOfFile(*this);
            page->CheckWritable();
            // Everything that can refuse the deletion is asked before the range is given back.
            if (m_parentId == 0 || m_owner->GetObjType(m_parentId) == OBJTYP_NOOBJ)
                V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", GetParentObjId());
            GiveRangeBack(*page, false);
            MarkModified();
        }
        CVantuObject::Delete();
    });
}

void CLLFormObject::Delete() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (m_rangeId != 0) {
            // The range entry would otherwise stay in the page's list and move with every edit.
            vantu::CleanUpStep(true, VANTU_UNIT, GetObjId(), [&] {
                // Opening the page belongs to the quiet step too, so a page that cannot be opened
                // does not stop the deletion, just like a range that cannot be given back.
                vantu::PageHold page;
                page.OpenOfFile(*this);
                GiveRangeBack(*page, true);
            });
        }
        CVantuObject::Delete();
    });
}

// ---- range --------------------------------------------------------------------------------------------

void CLLFormObject::SetRange(_LS_COUNTRANGE range) {
    // Say the field holds entry 5 and the page makes entry 9. If 9 is refused, nothing has
    // changed. If 5 cannot be given back, 9 is deleted quietly, the first error goes on to the
    // caller and the field still names 5. Otherwise 5 goes and the field names 9.
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::PageHold page;
        page.OpenOfFile(*this);
        page->CheckWritable();
        // The new entry is made (and checked) first, so that a refused range keeps the old one.
        const uint32_t made = page->AddTextRange(range);
        try {
            GiveRangeBack(*page, false);
        } catch (CLError*) {
            vantu::CleanUpStep(true, VANTU_UNIT, GetObjId(), [&] { page->DeleteTextRange(made); });
            throw;
        }
        m_rangeId = made;
        MarkModified();
    });
}

void CLLFormObject::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        *range = _LS_COUNTRANGE{-1, -1};
        if (!m_lettered) return;
        vantu::PageHold page;
        page.OpenOfFile(*this);
        page->GetTextRange(m_rangeId, range);
    });
}

// A range of zero letters gives an empty string without a request for text. Otherwise the codes
// are copied while `page` still holds the page they come from, as a zero-terminated string, so the
// copy ends at the first zero unit.
void CLLFormObject::GetText(std::u16string& text) {
    V_GUARD(GetObjId(), {
        text.clear();
        if (!m_lettered) return;
        _LS_COUNTRANGE range{-1, -1};
        GetRange(&range);
        if (vantu::SpanLength(range) == 0) return;
        vantu::PageHold page;
        page.OpenOfFile(*this);
        const VWCHAR* codes = page->GetText(range);
        if (codes) text = codes;
    });
}

void CLLFormObject::GetTextLength(uint32_t* length) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(length, GetObjId());
        *length = 0;
        if (!m_lettered) return;
        _LS_COUNTRANGE range{-1, -1};
        GetRange(&range);
        *length = static_cast<uint32_t>(vantu::SpanLength(range));
    });
}

// ---- walks over the field -----------------------------------------------------------------------------

void CLLFormObject::InitLFieldCodeIterator() {
    V_GUARD(GetObjId(), { Init(Walk::kFieldCode); });
}

void CLLFormObject::InitLCrossRefIterator() {
    V_GUARD(GetObjId(), { Init(Walk::kCrossRef); });
}

void CLLFormObject::InitPWordInfoIterator() {
    V_GUARD(GetObjId(), { Init(Walk::kWordInfo); });
}

// No walk position is kept in this object. It is on the paragraph's side, so the fields of one
// paragraph share it: a walk over one field should end before the same kind starts on another.
void CLLFormObject::Init(Walk walk) {
    _LS_COUNTRANGE field{-1, -1};
    GetRange(&field);
    vantu::InitWithin(Para(), walk, field);
}

// Both pointers are checked before the walk moves, so a refused call loses no item. The field's
// range is asked for at every step, so a changed range takes effect from the next step on.
void CLLFormObject::Next(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id) {
    vantu::RequireArg(range, GetObjId());
    vantu::RequireArg(id, GetObjId());
    CLLPara& para = Para();
    _LS_COUNTRANGE field{-1, -1};
    GetRange(&field);
    vantu::NextWithin(para, walk, field, range, id);
}

void CLLFormObject::NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode) {
    V_GUARD(GetObjId(), { Next(Walk::kFieldCode, range, fieldCode); });
}

void CLLFormObject::NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef) {
    V_GUARD(GetObjId(), { Next(Walk::kCrossRef, range, crossRef); });
}

void CLLFormObject::NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), { Next(Walk::kWordInfo, range, wordInfo); });
}

// ---- plain fields -------------------------------------------------------------------------------------

V_FIELD(CLLFormObject, BoundingRect, tagRECT, m_rect)
V_FIELD(CLLFormObject, Shadow, _LS_SHADOW, m_shadow)
V_FIELD(CLLFormObject, Pattern, _LS_PATTERN, m_pattern)
V_FIELD(CLLFormObject, RoundCorner, _LS_ROUNDCORNER, m_roundCorner)
V_FIELD(CLLFormObject, BackgroundColor, uint32_t, m_backgroundColor)

void CLLFormObject::SetBorder(_LS_BORDER border) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::MergeBorder(m_border, border);
        MarkModified();
    });
}

void CLLFormObject::GetBorder(_LS_BORDER* border) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_border, border); });
}

void CLLFormObject::SetFieldName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_name, name, GetObjId());
        MarkModified();
    });
}

void CLLFormObject::GetFieldName(const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_name, name, GetObjId()); });
}

// The slot is the low 16 bits. With the file now in slot 5, a stored 0x0000000700010002 comes back
// as 0x0000000700010005. The mask is built in the identifier's own type, which keeps the upper 48
// bits. Null stays null: with a slot put in, an empty link would look like an object.
_LS_OBJID CLLFormObject::Completed(_LS_OBJID stored) const {
    if (stored == 0 || !m_owner) return stored;
    return (stored & ~_LS_OBJID{0xFFFF}) | m_owner->GetSlot();
}

// The neighbours: stored as given, given back in the slot the file is open under now.
#define V_NEIGHBOUR(Name, member)                                                                            \
    void CLLFormObject::Set##Name(_LS_OBJID id) {                                                            \
        V_GUARD(GetObjId(), { vantu::SetField(*this, member, id); });                                        \
    }                                                                                                        \
    void CLLFormObject::Get##Name(_LS_OBJID* id) {                                                           \
        V_GUARD(GetObjId(), { vantu::GetField(*this, Completed(member), id); });                             \
    }
// Only the getters complete the slot. The member keeps the value as it was given, so Write and
// Dump use the slot of that time, which may differ from what a getter returns.
V_NEIGHBOUR(NextTab, m_nextTab)
V_NEIGHBOUR(PrevTab, m_prevTab)
V_NEIGHBOUR(Next, m_nextInGroup)
V_NEIGHBOUR(Prev, m_prevInGroup)
#undef V_NEIGHBOUR

// ---- dump ---------------------------------------------------------------------------------------------

void CLLFormObject::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner(m_banner).UInt("LocalId: ", m_localId);
    if (m_lettered) out.UInt("Text Range Id: ", m_rangeId);
    out.Text("Rect: ");
    // This helper and L_AddWString below get the buffer itself and do not go through `out`, so the
    // remaining room is asked for afresh at each call.
    L_AddRectStr(out.Buffer(), m_rect, out.Remaining());
    out.Text("\nField Name: ");
    L_AddWString(out.Buffer(), m_name, out.Remaining());
    out.Text("\n")
        .BorderOpen("Border: (", m_border)
        .Shadow("Shadow: ", m_shadow)
        .Pattern("Pattern: ", m_pattern)
        .Color("Background Color: ", m_backgroundColor)
        .RoundCorner("RoundCorner: ", m_roundCorner)
        .ObjId("Next Tab Id: ", m_nextTab)
        .ObjId("Prev Tab Id: ", m_prevTab);
    if (m_lettered) out.ObjId("Next Id in group: ", m_nextInGroup).ObjId("Prev Id In group: ", m_prevInGroup);
}

// ---- registration -------------------------------------------------------------------------------------

namespace vantu {

namespace {

// The load form, and the maker through which a paragraph adds and inserts the form object.
template <class T> void RegisterForm(ObjectFactory& factory) {
    factory.Register(T::kObjType, {LoadObject<T>, nullptr});
    SetTextElementMaker(T::kObjType, ChildList::MakeChild<T>);
}

} // namespace

// The test is a span of type numbers, not a dynamic cast: type 60, the fill graphics, is the last
// one let in and 61 gives false. Every number in the span must belong to a class derived from
// CLLFormObject, or the cast below is invalid.
bool HeldParagraphOf(const CVantuObject& object, uint32_t& paraId, int& depth) {
    const uint32_t type = object.GetType();
    if (type < OBJTYP_LFORMGROUP || type > OBJTYP_LFILLGRAPHICS) return false;
    return static_cast<const CLLFormObject&>(object).HeldParagraph(paraId, depth);
}

void RegisterLogicalFormClasses(ObjectFactory& factory) {
    RegisterForm<CLLCheckBox>(factory);
    RegisterForm<CLLCircleText>(factory);
    RegisterForm<CLLInputLine>(factory);
    RegisterForm<CLLFillGraphics>(factory);
    // The letters an output paragraph reads of a field it lists.
    constexpr TextlikeRangeFn range = [](CVantuObject& field) {
        _LS_COUNTRANGE r{-1, -1};
        static_cast<CLLFormObject&>(field).GetRange(&r);
        return r;
    };
    // The fill graphics is left out because it covers no letters; form groups register a range
    // function of their own.
    for (uint32_t type : {OBJTYP_LCHECKBOX, OBJTYP_LCIRCLETEXT, OBJTYP_LINPUTLINE})
        SetTextlikeRange(type, range);
}

} // namespace vantu
