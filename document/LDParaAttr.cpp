#define VANTU_UNIT "LDParaAttr"

#include "document/LDParaAttr.h"

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/VantuObjList.h"
#include "document/LDParaStyle.h"

using namespace vantu::parfield;

namespace {

// Files of this version store only the local id of the style.
constexpr uint32_t kOldestVersion = 0xFFFFFFFFu;

} // namespace

// ---- the style, held for one look ---------------------------------------------------------------

class CLDParaAttr::StyleHold {
public:
    explicit StyleHold(CLDParaAttr& attr) {
        CVantuObjList* table = attr.m_owner;
        const _LS_OBJID id = attr.m_style;
        if (id == 0 || !table) return;
        if (!table->Exists(id)) {
            // Gone: forgotten in memory; the file keeps it until the next save.
            attr.m_style = 0;
            return;
        }
        if (table->GetObjType(id) != OBJTYP_DPARASTYLE) return;
        CVantuObject* object = table->GetObject(id);
        if (!object) {
            attr.m_style = 0;
            return;
        }
        m_table = table;
        m_id = id;
        if (object->GetType() == OBJTYP_DPARASTYLE) m_style = static_cast<CLDParaStyle*>(object);
    }
    ~StyleHold() {
        if (m_table) vantu::UnlockQuietly(*m_table, m_id);
    }
    StyleHold(const StyleHold&) = delete;
    StyleHold& operator=(const StyleHold&) = delete;

    CLDParaStyle* Style() const { return m_style; }
    // Gives the lock back now; a failure passes on.
    void Release() {
        CVantuObjList* table = m_table;
        m_table = nullptr;
        m_style = nullptr;
        if (table) table->Unlock(m_id);
    }

private:
    CVantuObjList* m_table = nullptr;
    _LS_OBJID m_id = 0;
    CLDParaStyle* m_style = nullptr;
};

// ---- object -------------------------------------------------------------------------------------

CLDParaAttr::CLDParaAttr(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_DPARAATTR, parentLocalId) {}

CLDParaAttr::CLDParaAttr(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_DPARAATTR, record) {
    V_GUARD(GetObjId(), {
        if (record.GetVersion() == kOldestVersion) {
            uint32_t local = 0;
            record.ReadU32(local);
            m_style = local != 0 && m_owner ? m_owner->MakeObjId(local) : local;
        } else {
            record.ReadObjId(m_style);
        }
        m_format.Load(record);
    });
}

CLDParaAttr::~CLDParaAttr() = default;

int32_t CLDParaAttr::OpenDParaAttr() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLDParaAttr::CloseDParaAttr() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLDParaAttr::DeleteDParaAttr() {
    // The object is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLDParaAttr::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the style ----------------------------------------------------------------------------------

void CLDParaAttr::SetDParaStyleId(_LS_OBJID style) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_style, style); });
}

void CLDParaAttr::GetDParaStyleId(_LS_OBJID* style) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        *style = vantu::ReadLiveWhole(*this, m_style);
    });
}

// ---- getters with fallback ----------------------------------------------------------------------

template <class M, class V>
void CLDParaAttr::GetInherited(const vantu::ParField<M>& field, V* value, int32_t* isSet, int32_t inherit) {
    m_format.Get(field, value, isSet, GetObjId());
    if ((m_format.Mask() & field.bit) || !inherit || m_style == 0) return;
    StyleHold hold(*this);
    if (!hold.Style()) return;
    hold.Style()->GetFormatField(field, value, isSet);
    hold.Release();
}

void CLDParaAttr::GetAlignment(_LE_ALIGNMENT* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kAlignment, value, isSet, inherit); });
}

void CLDParaAttr::GetFirstLineIndent(int32_t* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kFirstLineIndent, value, isSet, inherit); });
}

void CLDParaAttr::GetLeftIndent(int32_t* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kLeftIndent, value, isSet, inherit); });
}

void CLDParaAttr::GetRightIndent(int32_t* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kRightIndent, value, isSet, inherit); });
}

void CLDParaAttr::GetSpaceBefore(int32_t* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kSpaceBefore, value, isSet, inherit); });
}

void CLDParaAttr::GetSpaceAfter(int32_t* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kSpaceAfter, value, isSet, inherit); });
}

void CLDParaAttr::GetLineSpacing(_LS_LINESPACING* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kLineSpacing, value, isSet, inherit); });
}

void CLDParaAttr::GetBullets(_LS_BULLETS* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kBullets, value, isSet, inherit); });
}

void CLDParaAttr::GetPagination(_LS_PAGINATION* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kPagination, value, isSet, inherit); });
}

void CLDParaAttr::GetDropCap(_LS_DROPCAP* value, int32_t* isSet, int32_t inherit) {
    V_GUARD(GetObjId(), { GetInherited(kDropCap, value, isSet, inherit); });
}

void CLDParaAttr::GetTabs(_LS_TAB** tabs, int32_t* count) const {
    V_GUARD(GetObjId(), { m_format.Tabs().CopyOut(tabs, count, GetObjId()); });
}

void CLDParaAttr::GetParFormat(_LS_PARATTR* format, int32_t inherit) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        _LS_PARATTR out = m_format.View();
        const uint32_t missing = ~m_format.Mask() & vantu::kParFieldBits;
        if (inherit && missing != 0 && m_style != 0) {
            StyleHold hold(*this);
            if (CLDParaStyle* style = hold.Style()) {
                _LS_PARATTR given{};
                style->GetParFormat(&given); // its tabs are a copy in the result buffer
                hold.Release();
                vantu::CopyParFields(out, given, missing);
                if (missing & vantu::kParTabs) {
                    out.tabs = given.tabs;
                    out.tabCount = given.tabCount;
                }
                out.set |= given.set & missing;
            }
        }
        *format = out;
    });
}

void CLDParaAttr::GetParFormatCopy(_LS_PARATTR* format, int32_t inherit) {
    V_GUARD(GetObjId(), {
        GetParFormat(format, inherit);
        // Callers outside never get a pointer into the attribute.
        if (format->tabs && format->tabs == m_format.Tabs().Data())
            format->tabs = m_format.Tabs().ToResultBuffer();
    });
}

// ---- setters and tabs ---------------------------------------------------------------------------

V_DOC_PAR_FORMAT_CHANGES(CLDParaAttr)

// ---- stored form --------------------------------------------------------------------------------

void CLDParaAttr::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        if (buffer.GetVersion() == kOldestVersion)
            buffer.WriteU32(VantuIdLocal(m_style));
        else
            buffer.WriteObjId(m_style);
        m_format.Store(buffer);
    });
}

void CLDParaAttr::Dump(char* buffer, size_t size) {
    vantu::DumpOut d(buffer, size);
    d.Banner("CLDParaAttr");
    d.UInt("LocalId: ", m_localId);
    d.ObjId("DParaStyle: ", m_style);
    vantu::DumpLine(
        d, "Paragraph Attribute: ", [&](char* b, size_t* r) { L_AddParAttrStr(b, r, m_format.View()); });
}
