#define VANTU_UNIT "LOOutputDocument"

#include "output/LOOutputDocument.h"

#include <utility>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LStorageHdr.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "document/LDChildParts.h"
#include "document/LDFont.h"
#include "document/LDParaAttr.h"

using namespace vantu::parfield;

namespace {

constexpr const char* kNoLogicalDocument = "Parent Logical Document not exist";

// The first refused field of a whole-format setter, as the copy meets them in bit order; 0 when
// every flagged value is taken.
uint32_t FirstRefusedChar(const _LS_CHARATTR& f) {
    if ((f.set & vantu::kCharSize) && f.size < 1) return vantu::kCharSize;
    if ((f.set & vantu::kCharScale) && f.scale < 1) return vantu::kCharScale;
    return 0;
}

uint32_t FirstRefusedPar(const _LS_PARATTR& f) {
    if ((f.set & vantu::kParSpaceBefore) && f.spaceBefore < 0) return vantu::kParSpaceBefore;
    if ((f.set & vantu::kParSpaceAfter) && f.spaceAfter < 0) return vantu::kParSpaceAfter;
    if ((f.set & vantu::kParTabs) && (f.tabCount < 0 || (!f.tabs && f.tabCount > 0))) return vantu::kParTabs;
    return 0;
}

// The bits a setter copies when `refused` stops it: those before it.
uint32_t BitsBefore(uint32_t given, uint32_t refused) { return refused ? given & (refused - 1) : given; }

} // namespace

CLOOutputDocument::CLOOutputDocument(CVantuObjList* table)
    : CVantuObject(table, OBJTYP_OUTPUTDOCUMENT, 0), m_sections(table), m_paraAttrs(table),
      m_forcedChar(vantu::DefaultCharFormat()), m_awaitingStandingLock(true) {}

CLOOutputDocument::CLOOutputDocument(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_OUTPUTDOCUMENT, record), m_sections(table), m_paraAttrs(table),
      m_forcedChar(vantu::DefaultCharFormat()) {
    V_GUARD(GetObjId(), {
        ReadLocalIdList(record, m_sections);
        ReadLocalIdList(record, m_paraAttrs);
        record.ReadI32(m_defaultTab);
        vantu::LoadCharAttr(record, m_forcedChar);
        // A bit whose field the layout does not hold would force a value the file never had.
        m_forcedChar.set &= vantu::CharBitsHeld(record.GetVersion());
        record.ReadU32(m_forcedFont);
        m_forcedPar.LoadNewest(record);
        record.ReadU32(m_isWordInfo);
        record.ReadU32(m_isCrossRef);
        record.ReadU32(m_isFieldCode);
        record.ReadU32(m_isCharStyle);
        record.ReadU32(m_isParaStyle);
        record.ReadU32(m_codePage);
    });
}

CLOOutputDocument::~CLOOutputDocument() = default;

void CLOOutputDocument::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        WriteLocalIdList(buffer, m_sections);
        WriteLocalIdList(buffer, m_paraAttrs);
        buffer.WriteI32(m_defaultTab);
        _LS_CHARATTR stored = m_forcedChar;
        stored.set &= vantu::CharBitsHeld(buffer.GetVersion());
        vantu::StoreCharAttr(buffer, stored);
        buffer.WriteU32(m_forcedFont);
        m_forcedPar.StoreNewest(buffer);
        buffer.WriteU32(m_isWordInfo);
        buffer.WriteU32(m_isCrossRef);
        buffer.WriteU32(m_isFieldCode);
        buffer.WriteU32(m_isCharStyle);
        buffer.WriteU32(m_isParaStyle);
        buffer.WriteU32(m_codePage);
    });
}

// ---- the logical document ---------------------------------------------------------------------

CVantuObjList* CLOOutputDocument::StorageTable() const { return m_owner ? m_owner->GetParent() : nullptr; }

void CLOOutputDocument::OnOpen() {
    V_GUARD(GetObjId(), {
        if (std::exchange(m_awaitingStandingLock, false)) return;
        CVantuObjList* storage = StorageTable();
        if (m_logicalDoc == 0) {
            const uint32_t header = storage ? storage->GetHeaderLocalId() : 0;
            CVantuObject* object = header ? vantu::OpenTyped(*storage, header, OBJTYP_STORAGEHDR) : nullptr;
            if (!object) V_RAISE(L_ERROR_OBJID, kNoLogicalDocument, GetObjId());
            vantu::HeldLock<uint32_t> hold(*storage, header);
            _LS_OBJID doc = 0;
            static_cast<CLStorageHeader*>(object)->GetLogicalDocument(&doc);
            m_logicalDoc = VantuIdLocal(doc);
        }
        CVantuObject* doc = storage && m_logicalDoc
                                ? vantu::OpenTyped(*storage, m_logicalDoc, OBJTYP_DLOGICALDOCUMENT)
                                : nullptr;
        if (!doc) V_RAISE(L_ERROR_OBJID, "Bad localId", storage ? storage->MakeObjId(m_logicalDoc) : 0);
        ++m_heldDocLocks;
    });
}

void CLOOutputDocument::OnClose() {
    if (m_heldDocLocks <= 0) return;
    --m_heldDocLocks;
    // The storage may have unloaded or dropped the document before this file closes: a lock that
    // is no longer there is not given back.
    try {
        CVantuObjList* storage = StorageTable();
        if (storage && m_logicalDoc && storage->GetLockCount(m_logicalDoc) > 0)
            vantu::UnlockQuietly(*storage, m_logicalDoc);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

vantu::DocumentStyleLists& CLOOutputDocument::Styles() {
    if (!m_styles) {
        CVantuObjList* storage = StorageTable();
        if (!storage || m_logicalDoc == 0) V_RAISE(L_ERROR_OBJID, "Bad localId", 0);
        m_styles = vantu::OpenDocumentStyles(*storage, m_logicalDoc);
    }
    return *m_styles;
}

int32_t CLOOutputDocument::OpenOutputDoc() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOOutputDocument::CloseOutputDoc() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOOutputDocument::GetVersion(uint32_t* version) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(version, GetObjId());
        *version = m_owner ? m_owner->GetVersion() : L_VANTU_VERSION;
    });
}

// ---- children -------------------------------------------------------------------------------------

void CLOOutputDocument::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        switch (childType) {
        case OBJTYP_DFONT:
            // Only the font in use: fonts it replaced stay in the file and may be deleted on their own.
            if (childLocalId == m_forcedFont) m_forcedFont = 0;
            break;
        case OBJTYP_DPARAATTR:
            m_paraAttrs.Remove(childLocalId);
            break;
        case kSectionType:
            m_sections.Remove(childLocalId);
            break;
        default:
            break;
        }
        MarkModified();
    });
}

void CLOOutputDocument::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Sections().DeleteOwned();
        ParaAttrs().DeleteOwned();
        if (m_forcedFont != 0 && m_owner) {
            if (CVantuObject* font = vantu::OpenTyped(*m_owner, m_forcedFont, OBJTYP_DFONT)) font->Delete();
            m_forcedFont = 0;
        }
        MarkModified();
    });
}

void CLOOutputDocument::InsertThisSection(_LS_OBJID after) {
    V_GUARD(GetObjId(), { Sections().InsertParked(after, kSectionType); });
}

_LS_OBJID CLOOutputDocument::AddDParaAttr() {
    return V_GUARD(GetObjId(), { return ParaAttrs().Add<CLDParaAttr>(); });
}

// ---- styles ---------------------------------------------------------------------------------------

void CLOOutputDocument::CreateStyleIterator(StyleKind kind, L_ITERATOR* handle) {
    V_GUARD(GetObjId(), {
        if (!handle) return;
        WarnIfNotOpened();
        Styles().CreateIterator(kind, handle);
    });
}

void CLOOutputDocument::DeleteStyleIterator(StyleKind kind, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        Styles().DeleteIterator(kind, handle);
    });
}

void CLOOutputDocument::InitStyleIterator(StyleKind kind, L_ITERATOR handle, int32_t fromEnd) {
    V_GUARD(GetObjId(), { Styles().InitIterator(kind, handle, fromEnd); });
}

void CLOOutputDocument::NextStyleId(StyleKind kind, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        *id = StyleSwitch(kind) ? Styles().Next(kind, handle) : 0;
    });
}

void CLOOutputDocument::PrevStyleId(StyleKind kind, _LS_OBJID* id, L_ITERATOR handle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(id, GetObjId());
        *id = StyleSwitch(kind) ? Styles().Prev(kind, handle) : 0;
    });
}

void CLOOutputDocument::GetNumberOfStyle(StyleKind kind, uint32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = StyleSwitch(kind) ? Styles().Count(kind) : 0;
    });
}

// ---- forced formats ---------------------------------------------------------------------------------

void CLOOutputDocument::SetForcedCharFormat(const _LS_CHARATTR& format) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const uint32_t refused = FirstRefusedChar(format);
        vantu::CopyCharFields(m_forcedChar, format, BitsBefore(format.set, refused));
        m_forcedChar.set |= format.set;
        MarkModified();
        // The refusal, with the null identifier.
        if (refused) vantu::CheckCharFormat(format, 0);
    });
}

void CLOOutputDocument::ClearCharFormatSetBits(uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_forcedChar.set &= ~bits;
        MarkModified();
    });
}

void CLOOutputDocument::GetForcedCharFormat(_LS_CHARATTR* format) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_forcedChar, format); });
}

_LS_OBJID CLOOutputDocument::NewForcedFontId() {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        const uint32_t id = vantu::EnterNewChild(*this, vantu::ChildList::MakeChild<CLDFont>, nullptr);
        m_forcedFont = id;
        MarkModified();
        return m_owner->MakeObjId(id);
    });
}

void CLOOutputDocument::GetForcedFontId(_LS_OBJID* font) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        *font = m_forcedFont != 0 ? m_owner->MakeObjId(m_forcedFont) : 0;
    });
}

void CLOOutputDocument::SetForcedParFormat(const _LS_PARATTR& format) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const uint32_t refused = FirstRefusedPar(format);
        _LS_PARATTR taken = format;
        taken.set = BitsBefore(format.set, refused);
        m_forcedPar.Apply(taken, GetObjId());
        m_forcedPar.AddBits(format.set);
        MarkModified();
        if (refused) vantu::CheckParFormat(format, GetObjId());
    });
}

void CLOOutputDocument::SetForcedTabs(const _LS_TAB* tabs, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_forcedPar.Tabs().Set(tabs, count, GetObjId());
        m_forcedPar.AddBits(vantu::kParTabs);
        MarkModified();
    });
}

void CLOOutputDocument::ClearParFormatSetBits(uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_forcedPar.ClearBits(bits);
        MarkModified();
    });
}

void CLOOutputDocument::GetForcedParFormat(_LS_PARATTR* format) {
    V_GUARD(GetObjId(), { m_forcedPar.CopyOut(format, CLParaFormat::TabsOut::kAlways, GetObjId()); });
}

void CLOOutputDocument::GetForcedTabs(_LS_TAB** tabs, int32_t* count) {
    V_GUARD(GetObjId(), { m_forcedPar.Tabs().CopyOut(tabs, count, GetObjId()); });
}

void CLOOutputDocument::SetForcedDropCap(const _LS_DROPCAP& dropCap) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_forcedPar.Set(kDropCap, dropCap, GetObjId());
        MarkModified();
    });
}

void CLOOutputDocument::GetForcedDropCap(_LS_DROPCAP* dropCap, uint32_t* isSet) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(dropCap, GetObjId());
        // The stored drop cap whether or not its bit is set; the flag tells which.
        *dropCap = m_forcedPar.Fields().dropCap;
        if (isSet) *isSet = (m_forcedPar.Mask() & vantu::kParDropCap) ? 1 : 0;
    });
}

// ---- plain settings ---------------------------------------------------------------------------------

V_FIELD(CLOOutputDocument, DefaultTab, int32_t, m_defaultTab)
V_FIELD(CLOOutputDocument, IsWordInfo, uint32_t, m_isWordInfo)
V_FIELD(CLOOutputDocument, IsCrossRef, uint32_t, m_isCrossRef)
V_FIELD(CLOOutputDocument, IsFieldCode, uint32_t, m_isFieldCode)
V_FIELD(CLOOutputDocument, IsCharStyle, uint32_t, m_isCharStyle)
V_FIELD(CLOOutputDocument, IsParaStyle, uint32_t, m_isParaStyle)

void CLOOutputDocument::SetDefCodePage(_LE_CODEPAGE value) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_codePage, static_cast<uint32_t>(value)); });
}

void CLOOutputDocument::GetDefCodePage(_LE_CODEPAGE* value) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(value, GetObjId());
        *value = static_cast<_LE_CODEPAGE>(m_codePage);
    });
}

// ---- dump -------------------------------------------------------------------------------------------

void CLOOutputDocument::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLOOutputDocument");
    d.UInt("LocalId: ", m_localId);
    d.IdList("Section List: ", m_sections);
    d.IdList("DParaAttr List: ", m_paraAttrs);
    d.Int("Default Tab: ", m_defaultTab);
    vantu::DumpLine(d,
                    "Forced Char Attr: ", [&](char* b, size_t* r) { L_AddCharAttrStr(b, r, m_forcedChar); });
    d.UInt("Forced Font Id: ", m_forcedFont);
    vantu::DumpLine(d, "Forced Paragraph Attribute: ", [&](char* b, size_t* r) {
        L_AddParAttrStr(b, r, m_forcedPar.View());
    });
    d.Bool("Is WordInfo: ", m_isWordInfo);
    d.Bool("Is CrossRef: ", m_isCrossRef);
    d.Bool("Is FieldCode: ", m_isFieldCode);
    d.Bool("Is CharStyle: ", m_isCharStyle);
    d.Bool("Is ParaStyle: ", m_isParaStyle);
    d.Name("Default Code Page: ", L_GetCodePageName(m_codePage));
}

void RegisterOutputClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_OUTPUTDOCUMENT,
                     {vantu::LoadObject<CLOOutputDocument>, vantu::MakeNewObject<CLOOutputDocument>});
}
