// Keeps an output paragraph's ordered element list and its paragraph attribute id: builds them
// empty or from a record, changes them, walks the list and writes both back. Each change runs a
// writable check, then the edit, then the modified mark. Attribute, FirstLPara and ReadSettings
// fetch what formatting draws on, as a Hold that keeps the object locked or as copied values. Form
// groups are reached through one shared table of function pointers, which
// RegisterOutputParaClasses has to fill before form group text or walks are wanted.
#define VANTU_UNIT "LOPara"

#include "output/LOPara.h"

#include <utility>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "core/LogOnly.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/LDParaAttr.h"
#include "logical/LLFormGroup.h"
#include "logical/LLPara.h"
#include "output/LOOutputDocument.h"

namespace vantu {

namespace {

// All four pointers are null until services are installed, so a user of the table has to test them
// before calling.
OutFormGroupServices g_formGroups;

// The form group's side of the services, as the group class offers it.
CLLFormGroup& Group(CVantuObject& group) { return static_cast<CLLFormGroup&>(group); }

void GroupText(CVantuObject& group, std::u16string& text) { Group(group).GetText(text); }

// The length starts at 0, so a group that reports nothing counts as empty.
uint32_t GroupTextLength(CVantuObject& group) {
    uint32_t n = 0;
    Group(group).GetTextLength(&n);
    return n;
}

// The walk number must be a ParaWalk value; the static_assert near the end keeps it equal to
// CLOPara::Walk.
void GroupInitWalk(CVantuObject& group, int walk) { Group(group).InitWalk(static_cast<ParaWalk>(walk)); }

void GroupNextWalk(CVantuObject& group, int walk, _LS_COUNTRANGE* range, _LS_OBJID* id, int32_t* lineFirst) {
    Group(group).NextWalk(static_cast<ParaWalk>(walk), range, id, lineFirst);
}

} // namespace

// The old table is copied out before the new one goes in, so passing the result back restores the
// earlier state.
OutFormGroupServices SetOutFormGroupServices(const OutFormGroupServices& services) {
    return std::exchange(g_formGroups, services);
}

// This refers to the live table: a later SetOutFormGroupServices shows through it.
const OutFormGroupServices& GetOutFormGroupServices() { return g_formGroups; }

} // namespace vantu

CLOPara::CLOPara(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, kObjType, parentLocalId), m_textlike(table) {}

CLOPara::CLOPara(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, kObjType, record), m_textlike(table) {
    // The order must mirror Write, list first and then attribute id, or stored records would be
    // misread.
    V_GUARD(GetObjId(), {
        ReadTextlikeList(record, m_textlike);
        record.ReadObjId(m_dParaAttr);
    });
}

CLOPara::~CLOPara() {
    // Nothing leaves a destructor: whatever fails while giving back is logged and dropped.
    try {
        // The entries are given back in the destructor body because m_textlike is still alive
        // here; members are destroyed only afterwards.
        m_textlike.DeleteIterator(m_textlikeIterator);
        m_textlike.DeleteIterator(m_runIterator);
        for (int32_t& entry : m_walkIterators) m_textlike.DeleteIterator(entry);
    } catch (CLError* e) {
        // The error arrives as a pointer and its text and ids are read from it, so logging has to
        // come before Erase.
        vantu::LogOnly(VANTU_UNIT, __LINE__, e->GetErrorString(), e->GetErrorId(), e->GetObjId());
        e->Erase();
    } catch (...) {
        vantu::LogOnly(VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, 0);
    }
}

void CLOPara::Write(CLObjData& buffer) {
    // The attribute id goes out as it stands in memory: one that GetDParaAttrId or Attribute has
    // cleared is written as 0.
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteTextlikeList(buffer, m_textlike);
        buffer.WriteObjId(m_dParaAttr);
    });
}

void CLOPara::Dump(char* buffer, size_t size) {
    V_GUARD(GetObjId(), {
        vantu::DumpOut out(buffer, size);
        if (!out.Ok()) return;
        out.Banner("CLOPara").UInt("LocalId: ", GetLocalId()).Text("Paragraphlike List: ");
        L_AddTextlikeListStr(out.Buffer(), m_textlike, out.Remaining());
        out.Text("\n").ObjId("DParaAttr: ", m_dParaAttr);
    });
}

// ---- life ---------------------------------------------------------------------------------------------

int32_t CLOPara::OpenPar() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}
int32_t CLOPara::ClosePar() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}
void CLOPara::DeletePar() {
    V_GUARD(GetObjId(), { Delete(); });
}
void CLOPara::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the elements -------------------------------------------------------------------------------------

void CLOPara::AddElement(_LS_OBJID element) {
    // The writable check comes first so that a refused change leaves the list untouched; the mark
    // comes last so that a failing Add does not mark the paragraph modified.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_textlike.Add(element);
        MarkModified();
    });
}

void CLOPara::InsertElement(_LS_OBJID after, _LS_OBJID element) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_textlike.InsertAfter(after, element);
        MarkModified();
    });
}

// The entry is set to -1 before the old iterator is given back. If that throws, the destructor
// does not try to give back the same iterator again.
void CLOPara::RenewEntry(int32_t& entry) {
    const int32_t old = std::exchange(entry, -1);
    m_textlike.DeleteIterator(old);
    m_textlike.CreateIterator(entry);
}

void CLOPara::InitTextlikeIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        RenewEntry(m_textlikeIterator);
        m_textlike.InitIterator(m_textlikeIterator);
    });
}

// All three pointers are checked before any is written, and the outputs are zeroed before the
// early returns, which is how the end is reported. A constant skips NormalizeObjId: the tab has
// local part 0xFFFFFFFF and comes out as 0xFFFFFFFF00000000.
void CLOPara::NextTextlikeId(_LS_OBJID* element, L_OBJTYPE* type, uint32_t* offset) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(element, GetObjId());
        vantu::RequireArg(type, GetObjId());
        vantu::RequireArg(offset, GetObjId());
        WarnIfNotOpened();
        *element = 0;
        *type = static_cast<L_OBJTYPE>(0);
        *offset = 0;
        // Before any Init the walk has nothing to give: it reports the end.
        if (m_textlikeIterator < 0) return;
        _LS_OBJID id = 0;
        if (!m_textlike.Next(id, m_textlikeIterator)) return;
        CVantuObjList& table = *GetOwner();
        const uint32_t local = VantuIdLocal(id);
        // The constants name no object and keep slot and page 0.
        const bool constant = local == 0xFFFFFFFFu || local == 0xFFFFFFFEu;
        *element = constant ? _LS_OBJID{local} << 32 : table.NormalizeObjId(id);
        *type = table.GetObjType(id);
    });
}

void CLOPara::ChangeTextlikeOrder(_LS_OBJID first, _LS_OBJID second) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_textlike.ChangeOrder(first, second);
        MarkModified();
    });
}

void CLOPara::GetNumberOfTextlike(uint32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = m_textlike.GetCount();
    });
}

// ---- the paragraph attribute and the first logical paragraph ----------------------------------------------

CLOPara::Hold::~Hold() {
    // A default or moved-from Hold has no object, so a lock handed on by a move is given back
    // once, by the last holder.
    if (m_object) vantu::UnlockQuietly(*m_table, m_id);
}

// The id is stored without a look at what it names; Attribute tests that at the time of use.
// Passing 0 removes the attribute.
void CLOPara::SetDParaAttrId(_LS_OBJID attr) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_dParaAttr = attr;
        MarkModified();
    });
}

// The low 16 bits of the result are replaced by this table's slot: a held 0x0000002600010000 in
// slot 3 is returned as 0x0000002600010003. Only existence is tested here, not the type.
void CLOPara::GetDParaAttrId(_LS_OBJID* attr) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(attr, GetObjId());
        CVantuObjList& table = *GetOwner();
        if (m_dParaAttr != 0 && !table.Exists(m_dParaAttr)) {
            // Cleared in memory only: the paragraph is not marked modified.
            m_dParaAttr = 0;
        }
        *attr = m_dParaAttr == 0 ? 0 : (m_dParaAttr & ~_LS_OBJID{0xFFFF}) | table.GetSlot();
    });
}

CLOPara::Hold CLOPara::Attribute() {
    CVantuObjList& table = *GetOwner();
    if (m_dParaAttr == 0) return {};
    // An identifier that names no paragraph attribute (gone, or of another type) is forgotten.
    CVantuObject* object = nullptr;
    // The table's type is tested first, so an object of another kind is not fetched at all.
    if (table.Exists(m_dParaAttr) && static_cast<uint32_t>(table.GetObjType(m_dParaAttr)) == OBJTYP_DPARAATTR)
        object = table.GetObject(m_dParaAttr);
    if (!object || object->GetType() != OBJTYP_DPARAATTR) {
        // The unlock needs the id, so it must come before the id is cleared.
        if (object) vantu::UnlockQuietly(table, m_dParaAttr);
        m_dParaAttr = 0;
        // A lost attribute is logged, not raised, so the format getters can fall back to the first
        // logical paragraph. With the id now 0, the next call returns early and does not log
        // again.
        vantu::LogOnly(VANTU_UNIT, __LINE__, "DParaAttr not exist", L_FERROR_INTERNAL, GetObjId());
        return {};
    }
    return Hold(&table, m_dParaAttr, object);
}

CLOPara::Hold CLOPara::FirstLPara() {
    CVantuObjList& table = *GetOwner();
    // The one found first stays the source while it exists, whatever the list does meanwhile.
    if (m_firstLPara != 0 && !table.Exists(m_firstLPara)) m_firstLPara = 0;
    // The list is searched only when nothing is remembered; an id still 0 afterwards means there
    // is no logical paragraph.
    if (m_firstLPara == 0) m_textlike.GetFirstLParaId(m_firstLPara);
    if (m_firstLPara == 0) return {};
    CVantuObject* object = static_cast<uint32_t>(table.GetObjType(m_firstLPara)) == OBJTYP_LPARA
                               ? table.GetObject(m_firstLPara)
                               : nullptr;
    if (!object || object->GetType() != OBJTYP_LPARA) {
        if (object) vantu::UnlockQuietly(table, m_firstLPara);
        // The id is forgotten before the raise, so the next call searches the list afresh; the
        // copy is kept for the message.
        const _LS_OBJID id = std::exchange(m_firstLPara, 0);
        V_RAISE(L_ERROR_OBJID, "LPara not exist", id);
    }
    return Hold(&table, m_firstLPara, object);
}

// ---- the output document -------------------------------------------------------------------------------

CLOPara::Settings CLOPara::ReadSettings() {
    CVantuObjList& table = *GetOwner();
    const uint32_t header = table.GetHeaderLocalId();
    CVantuObject* object = vantu::OpenTyped(table, header, OBJTYP_OUTPUTDOCUMENT);
    // Callers that discard the settings, such as InitTabIterator, still fail here when there is no
    // output document.
    if (!object) V_RAISE(L_ERROR_OBJID, "Output Document not exist", table.MakeObjId(header));
    vantu::HeldLock<uint32_t> hold(table, header);
    auto& doc = static_cast<CLOOutputDocument&>(*object);
    Settings s;
    s.forcedChar = doc.ForcedCharFormat();
    // A local id of 0 stays 0 and is not turned into a full id, because GetTextRunFontId takes any
    // nonzero value as a forced font.
    s.forcedFont = doc.ForcedFontLocalId() == 0 ? 0 : table.MakeObjId(doc.ForcedFontLocalId());
    s.forcedPar = doc.ForcedParFormat();
    doc.GetIsFieldCode(&s.isFieldCode);
    doc.GetIsCrossRef(&s.isCrossRef);
    doc.GetIsWordInfo(&s.isWordInfo);
    doc.GetIsCharStyle(&s.isCharStyle);
    doc.GetIsParaStyle(&s.isParaStyle);
    return s;
}

// Walk kinds cross the service table as plain ints, so renumbering one enum alone would start the
// wrong walk; this stops the build instead.
static_assert(static_cast<int>(vantu::ParaWalk::kFieldCode) == static_cast<int>(CLOPara::Walk::kFieldCode) &&
              static_cast<int>(vantu::ParaWalk::kCrossRef) == static_cast<int>(CLOPara::Walk::kCrossRef) &&
              static_cast<int>(vantu::ParaWalk::kWordInfo) == static_cast<int>(CLOPara::Walk::kWordInfo));

void RegisterOutputParaClasses(vantu::ObjectFactory& factory) {
    factory.Register(CLOPara::kObjType, {vantu::LoadObject<CLOPara>, nullptr});
    // This replaces whatever services were installed and drops the old set, so other services have
    // to be set after this call.
    vantu::SetOutFormGroupServices(
        {vantu::GroupText, vantu::GroupTextLength, vantu::GroupInitWalk, vantu::GroupNextWalk});
}
