#define VANTU_UNIT "LOPara"

// The character format of the current run and the paragraph format of an output paragraph, each
// resolved field by field.
//
// Character fields, the first that applies: the output document's forced format; a constant tab or
// new line (the default character format's value, not set); the run's own set field; with the
// Is CharStyle switch on and no request for styles, the run's stored value, not set; the document
// character style that applies to the run (the one that lists the run's page style, else the
// character style of the attribute's paragraph style) when it sets the field; else the run's
// stored value, not set.
//
// Paragraph fields, the first that applies: the forced paragraph format; the paragraph attribute
// (with its style on request); the first logical paragraph of the list (likewise); the default
// paragraph format, not set. With an attribute the logical paragraph is never asked.

#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "core/HeldLock.h"
#include "codec/ErrorUtil.h"
#include "core/LStorageHdr.h"
#include "core/VantuObjList.h"
#include "document/LDCharStyle.h"
#include "document/LDLogicalDocument.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLPara.h"
#include "output/LOPara.h"

namespace {

constexpr const char kNoCharStyle[] = "Page Character Style not exist";

// The object of `id` when it exists and is a T, held for the length of one look; `message` when
// it is not there.
template <class T> class Look {
public:
    Look(CVantuObjList& table, _LS_OBJID id, const char* message) : m_table(table), m_id(id) {
        if (!table.Exists(id) || static_cast<uint32_t>(table.GetObjType(id)) != T::kObjType)
            V_RAISE(L_ERROR_OBJID, message, table.NormalizeObjId(id));
        m_object = table.GetObject(id);
        if (!m_object || m_object->GetType() != T::kObjType) {
            if (m_object) vantu::UnlockQuietly(table, id);
            m_object = nullptr;
            V_RAISE(L_ERROR_OBJID, message, table.NormalizeObjId(id));
        }
    }
    ~Look() {
        if (m_object) vantu::UnlockQuietly(m_table, m_id);
    }
    Look(const Look&) = delete;
    Look& operator=(const Look&) = delete;
    T* operator->() const { return static_cast<T*>(m_object); }

private:
    CVantuObjList& m_table;
    _LS_OBJID m_id;
    CVantuObject* m_object = nullptr;
};

// Runs `use(document)` with the logical document of the storage this file belongs to; false
// (nothing run) when the file belongs to no storage.
template <class Use> bool WithLogicalDocument(CVantuObjList& table, Use&& use) {
    const _LS_OBJID headerId = table.GetParentHeaderObjId();
    if (headerId == 0 || static_cast<uint32_t>(table.GetObjType(headerId)) != OBJTYP_STORAGEHDR) return false;
    _LS_OBJID documentId = 0;
    {
        Look<CLStorageHeader> header(table, headerId, "Storage not exist");
        header->GetLogicalDocument(&documentId);
    }
    if (documentId == 0) V_RAISE(L_ERROR_OBJID, "Logical Doc not exist", 0);
    Look<CLDLogicalDocument> document(table, documentId, "Logical Doc not exist");
    use(*document.operator->());
    return true;
}

// Calls `each` on every character field in the order of the whole-format getter.
template <class Each> void ForEachCharField(Each&& each) {
    using namespace vantu::charfield;
    each(kSize);
    each(kStyle);
    each(kUnderline);
    each(kStrikethrough);
    each(kForegroundColor);
    each(kBackgroundColor);
    each(kSubSuperScript);
    each(kLanguage);
    each(kSpacing);
    each(kScale);
    each(kTextDirection);
    each(kVariant);
}

} // namespace

// ---- the document character style of a run -------------------------------------------------------------

_LS_OBJID CLOPara::RunDCharStyle() {
    auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
    if (!page) V_RAISE(L_ERROR_OBJID, "Can't find logicalPage", 0);
    _LS_OBJID pageStyle = 0;
    page->GetTextRunLCharStyle(&pageStyle, m_textlike.GetTextRunIterator(m_runIterator));
    if (pageStyle == 0) return 0;
    _LS_OBJID found = 0;
    WithLogicalDocument(*GetOwner(),
                        [&](CLDLogicalDocument& doc) { doc.SearchDCharStyle(pageStyle, &found); });
    return found;
}

_LS_OBJID CLOPara::EffectiveDCharStyle() {
    _LS_OBJID style = RunDCharStyle();
    if (style != 0) return style;
    _LS_OBJID paraStyle = 0;
    {
        const Hold attr = Attribute();
        if (!attr) return 0;
        attr.As<CLDParaAttr>()->GetDParaStyleId(&paraStyle);
    }
    if (paraStyle == 0) return 0;
    Look<CLDParaStyle> look(*GetOwner(), paraStyle, kNoCharStyle);
    look->GetDCharStyle(&style);
    return style;
}

// ---- character fields
// -----------------------------------------------------------------------------------------

template <class M, class V>
void CLOPara::GetRunField(const vantu::CharField<M>& field, V* value, uint32_t* isSet, uint32_t withStyle,
                          const Settings& s) {
    vantu::RequireArg(value, GetObjId());
    RequireRun();
    uint32_t flag = 0;
    if (s.forcedChar.set & field.bit) {
        *value = static_cast<V>(s.forcedChar.*field.member);
        flag = 1;
    } else if (OnConstant()) {
        const _LS_CHARATTR def = vantu::DefaultCharFormat();
        *value = static_cast<V>(def.*field.member);
    } else {
        auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
        if (!page) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        // Without a current piece the value stays as the caller gave it.
        _LS_CHARATTR run{};
        run.*field.member = static_cast<M>(*value);
        page->GetTextRunFormat(&run, m_textlike.GetTextRunIterator(m_runIterator));
        *value = static_cast<V>(run.*field.member);
        flag = (run.set & field.bit) ? 1 : 0;
        if (!flag && (withStyle != 0 || s.isCharStyle == 0)) {
            if (const _LS_OBJID styleId = EffectiveDCharStyle()) {
                Look<CLDCharStyle> style(*GetOwner(), styleId, kNoCharStyle);
                _LS_CHARATTR own{};
                style->GetCharFormat(&own);
                if (own.set & field.bit) {
                    *value = static_cast<V>(own.*field.member);
                    flag = 1;
                }
            }
        }
    }
    if (isSet) *isSet = flag;
}

#define V_RUN_FIELD(Name, Type, Field)                                                                       \
    void CLOPara::GetTextRun##Name(Type* value, uint32_t* isSet, uint32_t withStyle) {                       \
        V_GUARD(GetObjId(), {                                                                                \
            GetRunField(vantu::charfield::Field, value, isSet, withStyle, ReadSettings());                   \
        });                                                                                                  \
    }
V_RUN_FIELD(FontSize, int32_t, kSize)
V_RUN_FIELD(FontStyle, _LE_FONTSTYLE, kStyle)
V_RUN_FIELD(Underline, _LE_UNDERLINE, kUnderline)
V_RUN_FIELD(Strikethrough, _LE_STRIKETHROUGH, kStrikethrough)
V_RUN_FIELD(SubSuperScript, _LE_SUPERSCRIPT, kSubSuperScript)
V_RUN_FIELD(ForegroundColor, uint32_t, kForegroundColor)
V_RUN_FIELD(BackgroundColor, uint32_t, kBackgroundColor)
V_RUN_FIELD(Language, LANGUAGES, kLanguage)
V_RUN_FIELD(CharSpacing, int32_t, kSpacing)
V_RUN_FIELD(FontScale, int32_t, kScale)
V_RUN_FIELD(TextDirection, _LE_TEXTDIRECTION, kTextDirection)
V_RUN_FIELD(FontVariant, uint32_t, kVariant)
#undef V_RUN_FIELD

void CLOPara::GetTextRunFormat(_LS_CHARATTR* format, uint32_t withStyle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        RequireRun();
        // A constant has the default character format, forced fields and all.
        if (OnConstant()) {
            *format = vantu::DefaultCharFormat();
            return;
        }
        const Settings s = ReadSettings();
        _LS_CHARATTR result = s.forcedChar;
        result.set = 0;
        ForEachCharField([&](const auto& field) {
            if (s.forcedChar.set & field.bit) {
                result.set |= field.bit;
                return;
            }
            uint32_t flag = 0;
            GetRunField(field, &(result.*field.member), &flag, withStyle, s);
            if (flag) result.set |= field.bit;
        });
        *format = result;
    });
}

void CLOPara::GetTextRunFontId(_LS_OBJID* font, uint32_t withStyle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        RequireRun();
        const Settings s = ReadSettings();
        if (s.forcedFont != 0) {
            *font = s.forcedFont;
            return;
        }
        *font = 0;
        if (OnConstant()) return;
        auto* page = static_cast<CLLLogicalPage*>(m_textlike.GetLogicalPage(m_runIterator));
        if (!page) V_RAISE(L_ERROR_CALL, "No current text run", GetObjId());
        _LS_OBJID pageFont = 0;
        page->GetTextRunFontId(&pageFont, m_textlike.GetTextRunIterator(m_runIterator));
        _LS_OBJID result = pageFont;
        if (pageFont != 0)
            WithLogicalDocument(*GetOwner(),
                                [&](CLDLogicalDocument& doc) { doc.SearchDFont(pageFont, &result); });
        if (result == 0 && (withStyle != 0 || s.isCharStyle == 0)) {
            if (const _LS_OBJID styleId = EffectiveDCharStyle()) {
                Look<CLDCharStyle> style(*GetOwner(), styleId, kNoCharStyle);
                style->GetFontId(&result, nullptr);
            }
        }
        *font = result;
    });
}

void CLOPara::GetTextRunCharStyle(_LS_OBJID* style, uint32_t withStyle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        RequireRun();
        *style = 0;
        if (OnConstant()) return;
        const Settings s = ReadSettings();
        if (withStyle == 0 && s.isCharStyle == 0) return;
        *style = RunDCharStyle();
    });
}

// ---- paragraph fields
// ------------------------------------------------------------------------------------------

#define V_PAR_FIELD(Name, Type, Field)                                                                       \
    void CLOPara::Get##Name(Type* value, uint32_t* isSet, uint32_t withStyle) {                              \
        V_GUARD(GetObjId(), {                                                                                \
            vantu::RequireArg(value, GetObjId());                                                            \
            const Settings s = ReadSettings();                                                               \
            uint32_t flag = 0;                                                                               \
            if (s.forcedPar.Mask() & vantu::parfield::Field.bit) {                                           \
                *value = s.forcedPar.Fields().*vantu::parfield::Field.member;                                \
                flag = 1;                                                                                    \
            } else if (const Hold attr = Attribute()) {                                                      \
                int32_t own = 0;                                                                             \
                attr.As<CLDParaAttr>()->Get##Name(value, &own, static_cast<int32_t>(withStyle != 0));        \
                flag = own != 0;                                                                             \
            } else if (const Hold para = FirstLPara()) {                                                     \
                para.As<CLLPara>()->Get##Name(value, &flag, withStyle);                                      \
            } else {                                                                                         \
                /* Without a source the whole default field is written. */                                   \
                *value = vantu::DefaultParaFormat().*vantu::parfield::Field.member;                          \
            }                                                                                                \
            if (isSet) *isSet = flag;                                                                        \
        });                                                                                                  \
    }
V_PAR_FIELD(Alignment, _LE_ALIGNMENT, kAlignment)
V_PAR_FIELD(FirstLineIndent, int32_t, kFirstLineIndent)
V_PAR_FIELD(LeftIndent, int32_t, kLeftIndent)
V_PAR_FIELD(RightIndent, int32_t, kRightIndent)
V_PAR_FIELD(SpaceBefore, int32_t, kSpaceBefore)
V_PAR_FIELD(SpaceAfter, int32_t, kSpaceAfter)
V_PAR_FIELD(LineSpacing, _LS_LINESPACING, kLineSpacing)
V_PAR_FIELD(Bullets, _LS_BULLETS, kBullets)
V_PAR_FIELD(Pagination, _LS_PAGINATION, kPagination)
V_PAR_FIELD(DropCap, _LS_DROPCAP, kDropCap)
#undef V_PAR_FIELD

void CLOPara::GetParFormat(_LS_PARATTR* format, uint32_t withStyle) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        const Settings s = ReadSettings();
        _LS_PARATTR result = vantu::DefaultParaFormat();
        // Both sources hand their tabs out as a copy in the result buffer, never their own array.
        if (const Hold attr = Attribute())
            attr.As<CLDParaAttr>()->GetParFormatCopy(&result, static_cast<int32_t>(withStyle != 0));
        else if (const Hold para = FirstLPara())
            para.As<CLLPara>()->GetParFormat(&result, withStyle);
        const uint32_t forced = s.forcedPar.Mask();
        const uint32_t fields = forced & vantu::kParFieldBits & ~vantu::kParTabs;
        vantu::CopyParFields(result, s.forcedPar.Fields(), fields);
        result.set |= fields;
        if (forced & vantu::kParTabs) {
            result.tabs = s.forcedPar.Tabs().ToResultBuffer();
            result.tabCount = s.forcedPar.Tabs().Count();
            result.set |= vantu::kParTabs;
        }
        *format = result;
    });
}

void CLOPara::GetTabs(const _LS_TAB** tabs, uint32_t* count) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(tabs, GetObjId());
        vantu::RequireArg(count, GetObjId());
        const Settings s = ReadSettings();
        _LS_TAB* out = nullptr;
        int32_t n = 0;
        if (s.forcedPar.Mask() & vantu::kParTabs)
            s.forcedPar.Tabs().CopyOut(&out, &n, GetObjId());
        else if (const Hold attr = Attribute())
            attr.As<CLDParaAttr>()->GetTabs(&out, &n);
        else if (const Hold para = FirstLPara())
            para.As<CLLPara>()->GetTabs(&out, &n);
        if (n < 1) {
            out = nullptr;
            n = 0;
        }
        *tabs = out;
        *count = static_cast<uint32_t>(n);
    });
}

void CLOPara::InitTabIterator() {
    V_GUARD(GetObjId(), {
        ReadSettings();
        if (const Hold attr = Attribute())
            attr.As<CLDParaAttr>()->InitTabIterator();
        else if (const Hold para = FirstLPara())
            para.As<CLLPara>()->InitTabIterator();
    });
}

void CLOPara::NextTab(_LS_TAB* tab, uint32_t* found) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(tab, GetObjId());
        vantu::RequireArg(found, GetObjId());
        ReadSettings();
        *found = 0;
        if (const Hold attr = Attribute())
            attr.As<CLDParaAttr>()->NextTab(tab, found);
        else if (const Hold para = FirstLPara())
            para.As<CLLPara>()->NextTab(tab, found);
    });
}

void CLOPara::GetParStyle(_LS_OBJID* style) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        *style = 0;
        if (ReadSettings().isParaStyle == 0) return;
        // The logical paragraph is not asked: without an attribute there is no paragraph style.
        if (const Hold attr = Attribute()) attr.As<CLDParaAttr>()->GetDParaStyleId(style);
    });
}
