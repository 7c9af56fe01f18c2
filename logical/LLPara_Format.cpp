// Reads character formats by standing on one run at a time: StartWalk takes an iterator slot of
// the logical page, NextTextRun moves it, and the GetTextRun calls read the run under it through
// CurrentRun. The setters need no walk; FormatPart checks a relative part, shifts it into page
// letters and hands it to the page. Paragraph formats come as an original and a current one, both
// changed through Ops, and only the current one falls back on the linked page style. The slot
// number and m_onPiece are the state the run getters share, so starting a new walk ends the one
// before.
#define VANTU_UNIT "LLPara"
// The paragraph's character formats (its view on the logical page's runs) and its paragraph
// formats with their tabs.
//
// The paragraph owns no character format: it translates its relative positions into page letters,
// walks the page's runs with an iterator slot of its own and resolves the fields a run does not
// set through the page's styles or, on a page opened through its storage, the logical document.
// Every style, font or document object looked at is held for the look only and given back on
// every way out; a linked object of another type than the link names counts as no object.

#include <algorithm>
#include <utility>

#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/ParaFormatOps.h"
#include "codec/ErrorUtil.h"
#include "core/HeldLock.h"
#include "core/LStorageHdr.h"
#include "core/LogOnly.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/DocFormatLinks.h"
#include "document/LDCharStyle.h"
#include "document/LDFont.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"
#include "logical/LLCharStyle.h"
#include "logical/LLFont.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLPara.h"
#include "logical/LLParaStyle.h"
#include "logical/LTextRanges.h"
#include "logical/LTextRun.h"
#include "physical/LPPhysicalPage.h"

using namespace vantu::charfield;
using namespace vantu::parfield;

namespace {

constexpr const char kWrongRegion[] = "Wrong text region";
constexpr const char kWrongPosition[] = "Wrong char Position";
constexpr const char kNoCharStyle[] = "Page Character Style not exist";
constexpr const char kNegativeSize[] = "negative font size after";
constexpr const VWCHAR kDefaultFontName[] = u"Arial";
// Bits 0x1 to 0x400 of a character format: a format holding them all needs no more lookups (the
// variant is never taken from the document).
constexpr uint32_t kCompleteCharBits = 0x7FF;

// An object held open for one look: the table's lock is given back on every way out.
template <class T> class Held {
public:
    // Takes over a lock that the caller has already obtained by opening the object. A null object
    // is allowed and means that there is nothing to give back.
    Held(CVantuObjList& table, _LS_OBJID id, CVantuObject* object)
        : m_table(table), m_id(id), m_object(object) {}
    ~Held() {
        // The quiet form is used because this also runs while an error is on its way out, when a
        // second one must not leave the destructor.
        if (m_object) vantu::UnlockQuietly(m_table, m_id);
    }
    // A copy would give the same lock back twice.
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return static_cast<T*>(m_object); }
    explicit operator bool() const { return m_object != nullptr; }

private:
    CVantuObjList& m_table;
    _LS_OBJID m_id;
    CVantuObject* m_object;
};

// The object of `id` when it is a T, held; none (nothing held) when it is of another type. An id
// that names no object is `code` with `message` and the normalised id.
template <class T>
CVantuObject* OpenOrRaise(CVantuObjList& table, _LS_OBJID id, RECERR code, const char* message,
                          _LS_OBJID report) {
    // There are three outcomes: an error for an id without an object, null for an object of
    // another type, and otherwise a locked object that the caller must wrap in Held. Existence is
    // asked first, so that a missing object is not taken for one of the wrong type.
    if (!table.Exists(id)) V_RAISE(code, message, report);
    if (static_cast<uint32_t>(table.GetObjType(id)) != T::kObjType) return nullptr;
    CVantuObject* object = table.GetObject(id);
    if (!object) V_RAISE(code, message, report);
    // The type is asked again of the opened object itself. On a mismatch the lock has to be given
    // back here, because the caller gets null and its Held would release nothing.
    if (object->GetType() != T::kObjType) {
        vantu::UnlockQuietly(table, id);
        return nullptr;
    }
    return object;
}

// Fills the bits 0x1 to 0x400 that `format` lacks and `from` has.
void MergeMissing(_LS_CHARATTR& format, const _LS_CHARATTR& from) {
    // Example: a format with bits 0x003 and a source with 0x806 leave 0x004. Bit 0x002 is already
    // set in the format and keeps its value, and 0x800 lies outside the mask.
    const uint32_t bits = from.set & ~format.set & kCompleteCharBits;
    vantu::CopyCharFields(format, from, bits);
    format.set |= bits;
}

// Bits above the mask do not matter: 0x7FF and 0xFFF both count as complete, 0x7FE does not.
bool Complete(const _LS_CHARATTR& format) { return (format.set & kCompleteCharBits) == kCompleteCharBits; }

} // namespace

// ---- walking the runs ---------------------------------------------------------------------------------

void CLLPara::StartWalk(_LS_COUNTRANGE pageRange) {
    CLLLogicalPage& page = LogicalPage();
    CLTextRanges& runs = page.TextRanges();
    // The old slot is given back only if the page still counts it as in use, since the page may
    // have dropped it in the meantime.
    if (m_textRunIterator >= 0 && runs.IsIteratorInUse(m_textRunIterator))
        page.DeleteTextRunIterator(m_textRunIterator);
    // Reset before a new slot is asked for, so that a failure in the next call does not leave the
    // number of a slot already given back.
    m_textRunIterator = -1;
    m_onPiece = false;
    page.CreateTextRunIterator(&m_textRunIterator);
    // After this the slot has a range but stands on no piece yet. m_onPiece stays false until
    // NextTextRun finds one, and until then the getters see no run.
    page.InitTextRunIteratorInRange(pageRange, m_textRunIterator);
}

void CLLPara::LazyStart() {
    // A slot number alone proves nothing, so the page is asked whether the slot is still in use.
    // If it is not, the lost or never started walk is logged and begun over the whole paragraph
    // instead of being refused.
    if (m_textRunIterator >= 0 && LogicalPage().TextRanges().IsIteratorInUse(m_textRunIterator)) return;
    vantu::LogOnly(VANTU_UNIT, __LINE__, "Doesn't initialized", L_ERROR_MUSTINIT, GetObjId());
    _LS_COUNTRANGE region{0, 0};
    GetTextRegion(&region);
    StartWalk(region);
}

const CLTextRun* CLLPara::CurrentRun() {
    // This may start a walk, but it never steps onto a piece. A getter called before the first
    // NextTextRun therefore gets null, and so does one called after the walk has reached its end.
    LazyStart();
    // Before the first piece the slot stands on the run before the walked range: another text's.
    if (!m_onPiece) return nullptr;
    CLTextRun* run = nullptr;
    LogicalPage().TextRanges().GetCurrentRun(&run, m_textRunIterator);
    return run;
}

void CLLPara::ReleaseTextRunSlot() noexcept {
    if (m_textRunIterator < 0) return;
    // The function is noexcept, so an error that left it would end the program; that is why both
    // kinds of exception are caught. The page is touched only if the paragraph still holds it.
    try {
        if (vantu::StillHeld(m_owner, m_logical.id, m_logical.object)) {
            CLTextRanges& runs = LogicalPage().TextRanges();
            if (runs.IsIteratorInUse(m_textRunIterator)) runs.DeleteIterator(m_textRunIterator);
        }
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    // Forgotten whether or not the page could be reached, so a second call does nothing.
    m_textRunIterator = -1;
    m_onPiece = false;
}

void CLLPara::InitTextRunIterator() {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        StartWalk(region);
    });
}

void CLLPara::SetTextRunIteratorPosition(_LS_COUNTRANGE part) {
    // PagePart runs first. A part outside the paragraph is refused before StartWalk gives up the
    // slot, so the earlier walk can go on.
    V_GUARD(GetObjId(), { StartWalk(PagePart(part)); });
}

void CLLPara::NextTextRun(_LS_COUNTRANGE* part, uint32_t* found) {
    // Moves the slot and records whether it now stands on a piece, which the other getters depend
    // on. With the paragraph at 200 to 260, a page piece of 210 to 225 comes back as 10 to 25.
    // When nothing is found, the part is not shifted.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(part, GetObjId());
        vantu::RequireArg(found, GetObjId());
        WarnIfNotOpened();
        LazyStart();
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        LogicalPage().NextTextRun(part, found, m_textRunIterator);
        m_onPiece = *found != 0;
        if (m_onPiece) {
            part->first -= region.first;
            part->last -= region.first;
        }
    });
}

void CLLPara::SetEndOfTextRun(uint32_t makeUpBitsAfter, uint32_t endAfterTab) {
    // Passed on without the slot number: the setting is made on the page and not on this
    // paragraph's walk alone.
    V_GUARD(GetObjId(), { LogicalPage().SetEndOfTextRun(makeUpBitsAfter, endAfterTab); });
}

void CLLPara::SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBitsBefore) {
    V_GUARD(GetObjId(), { LogicalPage().SetEndOfTextRunBeforeMakeUp(makeUpBitsBefore); });
}

// ---- reading the current run ------------------------------------------------------------------------------

void CLLPara::GetTextRunText(const VWCHAR** text) {
    // Without a current run the caller's pointer is left as it was and the call succeeds. The
    // make-up bit getters below treat the same state as a failure.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(text, GetObjId());
        if (CurrentRun()) LogicalPage().GetTextRunText(text, m_textRunIterator);
    });
}

void CLLPara::GetTextRunMakeUpBits(uint32_t* bits) {
    // There is no neutral value to hand out for bits, so a walk that stands on no piece is
    // L_FERROR_INTERNAL with an empty message.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(bits, GetObjId());
        if (!CurrentRun()) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        LogicalPage().GetTextRunMakeUpBits(bits, m_textRunIterator);
    });
}

void CLLPara::GetTextRunFirstMakeUpBits(uint32_t* bits) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(bits, GetObjId());
        if (!CurrentRun()) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        LogicalPage().GetTextRunFirstMakeUpBits(bits, m_textRunIterator);
    });
}

void CLLPara::GetTextRunLCharStyle(_LS_OBJID* style) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        *style = 0;
        if (const CLTextRun* run = CurrentRun()) {
            uint32_t id = 0;
            run->GetLCharStyle(&id);
            *style = m_owner->MakeObjId(id);
        }
    });
}

// Offers the run's own character style to `look` first and then the one linked from the
// paragraph's style, stopping at the first for which it returns true. The run may be null, and
// then only the second is tried. A style is held only while `look` runs, so `look` must copy what
// it needs and keep no reference.
template <class Look> bool CLLPara::LookInCharStyles(const CLTextRun* run, Look&& look) {
    CVantuObjList& table = *m_owner;
    const _LS_OBJID pageId = LogicalPage().GetObjId();
    auto lookAt = [&](uint32_t styleId) {
        if (styleId == 0) return false;
        const _LS_OBJID id = table.MakeObjId(styleId);
        Held<CLLCharStyle> style(table, id,
                                 OpenOrRaise<CLLCharStyle>(table, id, L_ERROR_OBJID, kNoCharStyle, pageId));
        // The order matters: a link to another kind of object gives an empty holder, which must
        // not be dereferenced and counts as not found.
        return style && look(*style.operator->());
    };
    uint32_t own = 0;
    if (run) run->GetLCharStyle(&own);
    if (lookAt(own)) return true;
    // A style link whose object is gone is forgotten here (in memory: the record keeps it until the
    // paragraph is written for another change).
    if (m_paraStyle != 0 && !table.Exists(m_paraStyle)) m_paraStyle = 0;
    if (m_paraStyle == 0) return false;
    const _LS_OBJID paraStyleId = table.MakeObjId(m_paraStyle);
    Held<CLLParaStyle> paraStyle(
        table, paraStyleId,
        OpenOrRaise<CLLParaStyle>(table, paraStyleId, L_ERROR_OBJID, kNoCharStyle, pageId));
    // A link that names an object of another kind ends the search without an error.
    if (!paraStyle) return false;
    _LS_OBJID charStyle = 0;
    paraStyle->GetLCharStyle(&charStyle);
    // The getter returns a full identifier while lookAt builds one from a local id, so it is cut
    // back first. An unlinked style arrives as 0 and is answered with false.
    return lookAt(VantuIdLocal(charStyle));
}

// One reader serves the run's fields. If the run sets the field, its value is returned with the
// flag 1. Otherwise, with `resolve`, the first style that sets the field supplies value and flag
// 1, and failing that the default value is returned with the flag left at 0. Without `resolve` the
// run's raw value comes back with flag 0, and with no run either the value is not written.
template <class M, class V>
void CLLPara::GetRunField(const vantu::CharField<M>& field, V* value, uint32_t* isSet, uint32_t resolve) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(value, GetObjId());
        const CLTextRun* run = CurrentRun();
        uint32_t flag = 0;
        if (run) {
            // The run's value is handed out whether its bit is set or not.
            *value = static_cast<V>(run->Format().*field.member);
            // Kept in a local variable because the caller may pass no isSet, while the decision to
            // go on to the styles still needs it.
            flag = (run->Format().set & field.bit) ? 1 : 0;
        }
        if (isSet) *isSet = flag;
        if (resolve == 0 || flag) return;
        const bool found = LookInCharStyles(run, [&](const CLLCharStyle& style) {
            // False sends the search on to the next style, so a style that lacks the field hides
            // nothing behind it.
            if (!(style.Format().set & field.bit)) return false;
            *value = static_cast<V>(style.Format().*field.member);
            return true;
        });
        if (found) {
            // Set only when a style supplied the value. A caller can therefore tell a styled value
            // from a default one, which leaves the flag at 0.
            if (isSet) *isSet = 1;
        } else {
            *value = static_cast<V>(vantu::DefaultCharFormat().*field.member);
        }
    });
}

// In these getters the field constant alone selects the member and its bit. The arguments are the
// value, the optional set flag and `resolve`.
void CLLPara::GetTextRunFontSize(int32_t* v, uint32_t* s, uint32_t r) { GetRunField(kSize, v, s, r); }
void CLLPara::GetTextRunFontStyle(uint32_t* v, uint32_t* s, uint32_t r) { GetRunField(kStyle, v, s, r); }
void CLLPara::GetTextRunUnderline(uint32_t* v, uint32_t* s, uint32_t r) { GetRunField(kUnderline, v, s, r); }
void CLLPara::GetTextRunStrikethrough(uint32_t* v, uint32_t* s, uint32_t r) {
    GetRunField(kStrikethrough, v, s, r);
}
void CLLPara::GetTextRunSubSuperScript(uint32_t* v, uint32_t* s, uint32_t r) {
    GetRunField(kSubSuperScript, v, s, r);
}
void CLLPara::GetTextRunForegroundColor(uint32_t* v, uint32_t* s, uint32_t r) {
    GetRunField(kForegroundColor, v, s, r);
}
void CLLPara::GetTextRunBackgroundColor(uint32_t* v, uint32_t* s, uint32_t r) {
    GetRunField(kBackgroundColor, v, s, r);
}
void CLLPara::GetTextRunLanguage(uint32_t* v, uint32_t* s, uint32_t r) { GetRunField(kLanguage, v, s, r); }
void CLLPara::GetTextRunCharSpacing(int32_t* v, uint32_t* s, uint32_t r) { GetRunField(kSpacing, v, s, r); }
void CLLPara::GetTextRunFontScale(int32_t* v, uint32_t* s, uint32_t r) { GetRunField(kScale, v, s, r); }
void CLLPara::GetTextRunTextDirection(uint32_t* v, uint32_t* s, uint32_t r) {
    GetRunField(kTextDirection, v, s, r);
}
void CLLPara::GetTextRunFontVariant(uint32_t* v, uint32_t* s, uint32_t r) { GetRunField(kVariant, v, s, r); }

void CLLPara::GetTextRunLFontId(_LS_OBJID* font, uint32_t resolve) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        *font = 0;
        const CLTextRun* run = CurrentRun();
        uint32_t id = 0;
        if (run) run->GetLFontId(&id);
        if (id == 0 && resolve != 0) {
            LookInCharStyles(run, [&](const CLLCharStyle& style) {
                // The id is written even when the style names no font, but then it is 0 again, so
                // the result of the search need not be looked at.
                id = style.FontLocalId();
                return id != 0;
            });
        }
        *font = m_owner->MakeObjId(id);
    });
}

void CLLPara::GetTextRunFormat(_LS_CHARATTR* format, uint32_t resolve) {
    // The mask is built from nothing, one field at a time, so with `resolve` some fields can come
    // from the run and others from a style. A field that only got its default value is filled in
    // but its bit stays clear. Without a run and without `resolve`, the fields keep what the
    // caller had in them and only the mask is cleared.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        format->set = 0;
        auto one = [&](const auto& field) {
            uint32_t flag = 0;
            // The nested call has a guard and a pointer check of its own; its flag is what decides
            // about the bit.
            GetRunField(field, &(format->*field.member), &flag, resolve);
            if (flag) format->set |= field.bit;
        };
        one(kSize);
        one(kStyle);
        one(kUnderline);
        one(kStrikethrough);
        one(kForegroundColor);
        one(kBackgroundColor);
        one(kSubSuperScript);
        one(kLanguage);
        one(kSpacing);
        one(kScale);
        one(kTextDirection);
        one(kVariant);
    });
}

// ---- the logical document's view ------------------------------------------------------------------------

namespace {

// Runs `use(document)` with the logical document of the storage the page was opened through held
// open; false (nothing run) when the page's file is no page of a storage.
template <class Use> bool WithLogicalDocument(CVantuObjList& table, Use&& use) {
    // A page of a storage is recognised by its parent header: there has to be one, and it has to
    // be a storage header. Other files are not an error, and callers see this from the false
    // result or from a value that was never filled in.
    const _LS_OBJID headerId = table.GetParentHeaderObjId();
    if (headerId == 0 || static_cast<uint32_t>(table.GetObjType(headerId)) != OBJTYP_STORAGEHDR) return false;
    _LS_OBJID documentId = 0;
    {
        // The inner block gives the header back before the document is opened, so the two are not
        // held together.
        Held<CLStorageHeader> header(table, headerId,
                                     OpenOrRaise<CLStorageHeader>(table, headerId, L_ERROR_OBJID,
                                                                  "Storage not exist",
                                                                  table.NormalizeObjId(headerId)));
        if (!header) return false;
        header->GetLogicalDocument(&documentId);
    }
    // An id of 0 is not handed to the table. Both no id and an id that cannot be opened end in the
    // error below, because a storage is expected to have a logical document.
    CVantuObject* document = documentId == 0 ? nullptr : table.GetObject(documentId);
    if (!document) V_RAISE(L_ERROR_OBJID, "Logical Doc not exist", table.NormalizeObjId(documentId));
    Held<CVantuObject> held(table, documentId, document);
    // Runs while the document is held; if the callback fails, the holder still gives it back.
    use(*document);
    return true;
}

} // namespace

_LS_OBJID CLLPara::RunDCharStyle() {
    const CLTextRun* run = CurrentRun();
    uint32_t own = 0;
    if (run) run->GetLCharStyle(&own);
    // Only the run's own style is translated, not the one behind the paragraph's style. Without
    // one the document is not opened at all.
    if (own == 0) return 0;
    _LS_OBJID found = 0;
    // The result is not needed: outside a storage, or with no DocFormatLinks installed, `found` is
    // still 0, which is the answer for no style.
    WithLogicalDocument(*m_owner, [&](CVantuObject& document) {
        if (vantu::DocFormatLinks* links = vantu::GetDocFormatLinks())
            found = links->SearchDCharStyle(document, m_owner->MakeObjId(own));
    });
    return found;
}

void CLLPara::GetTextRunDCharStyle(_LS_OBJID* style) {
    // Cleared before the search, so that the caller finds 0 there if the search fails.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        *style = 0;
        *style = RunDCharStyle();
    });
}

namespace {

// The document paragraph attribute's style's character style, null at the first missing link;
// objects that cannot be opened are L_FERROR_INTERNAL with an empty message.
_LS_OBJID AttributeCharStyle(CVantuObjList& table, _LS_OBJID attribute) {
    // Follows the chain from attribute to paragraph style to character style. A link of 0 or an
    // object of another type ends it with 0, while an id that names no object is an error.
    if (attribute == 0) return 0;
    _LS_OBJID style = 0;
    {
        Held<CLDParaAttr> attr(table, attribute,
                               OpenOrRaise<CLDParaAttr>(table, attribute, L_FERROR_INTERNAL, "",
                                                        table.NormalizeObjId(attribute)));
        if (!attr) return 0;
        // Only the next id is taken out, so the attribute can be given back before the style is
        // opened.
        attr->GetDParaStyleId(&style);
    }
    if (style == 0) return 0;
    _LS_OBJID charStyle = 0;
    Held<CLDParaStyle> paraStyle(
        table, style,
        OpenOrRaise<CLDParaStyle>(table, style, L_FERROR_INTERNAL, "", table.NormalizeObjId(style)));
    if (paraStyle) paraStyle->GetDCharStyle(&charStyle);
    return charStyle;
}

// Reads a document character style (null: nothing read); `code` and `message` when it cannot be
// opened.
template <class Read>
void WithDCharStyle(CVantuObjList& table, _LS_OBJID id, RECERR code, const char* message, Read&& read) {
    if (id == 0) return;
    Held<CLDCharStyle> style(table, id,
                             OpenOrRaise<CLDCharStyle>(table, id, code, message, table.NormalizeObjId(id)));
    // `read` runs once at most. It is skipped for id 0 and for an object of another type, so
    // callers must give their result a starting value.
    if (style) read(*style.operator->());
}

} // namespace

void CLLPara::GetTextRunDCharFormat(_LS_CHARATTR* format) {
    // In a file without a parent this is the resolved page format. Otherwise the run's own fields
    // come first, then the run's document style, then the style behind the paragraph's attribute.
    // The first to set a field wins, because merging only fills gaps. On this path the page's
    // styles give no fields, and what nobody sets keeps its bit clear.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        if (!m_owner->HasParent()) {
            GetTextRunFormat(format, 1);
            return;
        }
        GetTextRunFormat(format, 0);
        if (Complete(*format)) return;
        CVantuObjList& table = *m_owner;
        auto merge = [&](const CLDCharStyle& style) {
            // Works on a copy, so the style itself is never changed by merging.
            _LS_CHARATTR copy{};
            style.GetCharFormat(&copy);
            MergeMissing(*format, copy);
        };
        WithDCharStyle(table, RunDCharStyle(), L_FERROR_INTERNAL, "", merge);
        if (Complete(*format)) return;
        WithDCharStyle(table, AttributeCharStyle(table, WholeDocId(m_docParaAttr)), L_FERROR_INTERNAL, "",
                       merge);
    });
}

void CLLPara::GetTextRunDFontId(_LS_OBJID* font, uint32_t resolve) {
    // Finds the page font first and then looks it up in the logical document. For a file outside a
    // storage the lookup does not run, so the page font's identifier is what remains. With
    // `resolve`, a font that is still 0 is taken from the run's document style.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        GetTextRunLFontId(font, resolve);
        CVantuObjList& table = *m_owner;
        WithLogicalDocument(table, [&](CVantuObject& document) {
            // An unmatched font and a missing lookup service both give 0, which lets the style
            // step below run.
            vantu::DocFormatLinks* links = vantu::GetDocFormatLinks();
            *font = (*font != 0 && links) ? links->SearchDFont(document, *font) : 0;
        });
        if (resolve == 0 || *font != 0) return;
        WithDCharStyle(table, RunDCharStyle(), L_ERROR_OBJID, kNoCharStyle,
                       [&](const CLDCharStyle& style) { style.GetFontId(font, nullptr); });
    });
}

void CLLPara::GetTextRunDFontAttr(_LS_FONTATTR* attr) {
    // Works in two ways. Without a parent file the resolved page font fills the record, and if
    // there is none the record is left untouched. With a parent the sources are tried in turn: the
    // document font of the run, the run's document style, then the attribute's style, each only
    // while the font is still 0. If nothing usable is found, the default name with family and
    // pitch 0 is written.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(attr, GetObjId());
        CVantuObjList& table = *m_owner;
        if (!table.HasParent()) {
            _LS_OBJID font = 0;
            GetTextRunLFontId(&font, 1);
            // Without a page font the record stays as the caller gave it.
            if (font == 0) return;
            // A font that cannot be opened gives an empty holder, and the caller's record stays
            // unchanged here too.
            Held<CLLFont> held(table, font, vantu::OpenTyped(table, VantuIdLocal(font), OBJTYP_LFONT));
            if (held) held->GetAttr(attr);
            return;
        }
        _LS_OBJID font = 0;
        GetTextRunDFontId(&font, 0);
        auto fontOf = [&](const CLDCharStyle& style) { style.GetFontId(&font, nullptr); };
        if (font == 0) WithDCharStyle(table, RunDCharStyle(), L_FERROR_INTERNAL, "", fontOf);
        if (font == 0)
            WithDCharStyle(table, AttributeCharStyle(table, WholeDocId(m_docParaAttr)), L_FERROR_INTERNAL, "",
                           fontOf);
        if (font != 0) {
            Held<CLDFont> held(
                table, font,
                OpenOrRaise<CLDFont>(table, font, L_FERROR_INTERNAL, "", table.NormalizeObjId(font)));
            // An id that names another kind of object falls through to the default font and is not
            // an error.
            if (held) {
                held->GetAttr(attr);
                return;
            }
        }
        attr->name = kDefaultFontName;
        attr->family = static_cast<_LE_FONTFAMILY>(0);
        attr->pitch = static_cast<_LE_FONTPITCH>(0);
    });
}

// ---- setting formats over a part
// ---------------------------------------------------------------------------

_LS_COUNTRANGE CLLPara::PagePart(_LS_COUNTRANGE part) {
    // Turns a relative part into page letters: with the paragraph at 100 to 150, the part 10 to 20
    // becomes 110 to 120. Both ends may equal the length, here 50, and 51 is refused. A part whose
    // first lies after its last is not refused here; FormatPart treats it as one without letters.
    _LS_COUNTRANGE region{0, 0};
    GetTextRegion(&region);
    const int64_t length = int64_t{region.last} - region.first;
    if (part.first < 0 || part.last < 0 || part.first > length || part.last > length)
        V_RAISE(L_ERROR_PARAMETER, kWrongRegion, GetObjId());
    return _LS_COUNTRANGE{region.first + part.first, region.first + part.last};
}

_LS_OBJID CLLPara::WholeDocId(_LS_OBJID id) const {
    if (id == 0 || !m_owner) return id;
    // Puts this file's slot into the low 16 bits and keeps the rest: 0x00050003 in slot 7 becomes
    // 0x00050007. The slot number in a stored identifier may be out of date, so links to document
    // objects pass through here before they are opened. An id of 0 stays 0, because a slot added
    // to it would look like a link.
    return (id & ~_LS_OBJID{0xFFFF}) | m_owner->GetSlot();
}

template <class Apply> void CLLPara::FormatPart(_LS_COUNTRANGE part, Apply&& apply) {
    // The form for values that need no check of their own; it passes an empty one on.
    FormatPart(part, [] {}, std::forward<Apply>(apply));
}

template <class Check, class Apply>
void CLLPara::FormatPart(_LS_COUNTRANGE part, Check&& check, Apply&& apply) {
    // The order decides which refusal the caller sees: first the part, then the value, then the
    // read-only file for an empty part. A bad value is therefore refused even if the part holds no
    // letters.
    V_GUARD(GetObjId(), {
        const _LS_COUNTRANGE range = PagePart(part);
        check();
        // A part without letters formats nothing; handed to the page it would still cut a run in
        // two alike halves.
        if (range.first >= range.last) {
            // An empty part succeeds on a writable file but still has to be refused on a read-only
            // one, as the page would do for a part with letters.
            CheckWritable();
            return;
        }
        apply(LogicalPage(), range);
    });
}

namespace {

// Sizes and scales below 1 are refused before the page cuts a run, whatever the part holds: a
// refusal changes nothing.
void CheckSize(CLLPara& para, int32_t value) {
    // The smallest accepted value is 1. For a smaller one the read-only refusal is still given
    // priority over the parameter error.
    if (value >= 1) return;
    para.CheckWritable();
    V_RAISE(L_ERROR_PARAMETER, kNegativeSize, para.GetObjId());
}

} // namespace

// The generated method calls the page's method of the same name with the shifted range and an
// unchanged value. It fits only where the page has such a method with this argument order and the
// value needs no check; the setters below are written out because they differ in one of these.
#define VANTU_LP_RANGE_SETTER(Name, Type)                                                                    \
    void CLLPara::Name(_LS_COUNTRANGE part, Type value) {                                                    \
        FormatPart(part, [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.Name(r, value); });              \
    }

VANTU_LP_RANGE_SETTER(SetUnderline, uint32_t)
VANTU_LP_RANGE_SETTER(SetStrikethrough, uint32_t)
VANTU_LP_RANGE_SETTER(SetSubSuperScript, uint32_t)
VANTU_LP_RANGE_SETTER(SetForegroundColor, uint32_t)
VANTU_LP_RANGE_SETTER(SetBackgroundColor, uint32_t)
VANTU_LP_RANGE_SETTER(SetLanguage, uint32_t)
VANTU_LP_RANGE_SETTER(SetCharSpacing, int32_t)
VANTU_LP_RANGE_SETTER(SetTextDirection, uint32_t)
VANTU_LP_RANGE_SETTER(SetFontVariant, uint32_t)
VANTU_LP_RANGE_SETTER(SetLCharStyle, _LS_OBJID)
VANTU_LP_RANGE_SETTER(ClearCharFormatSetBits, uint32_t)

#undef VANTU_LP_RANGE_SETTER

void CLLPara::SetFontSize(_LS_COUNTRANGE part, int32_t size) {
    FormatPart(
        part, [&] { CheckSize(*this, size); },
        [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.SetFontSize(r, size); });
}

void CLLPara::SetFontScale(_LS_COUNTRANGE part, int32_t scale) {
    FormatPart(
        part, [&] { CheckSize(*this, scale); },
        [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.SetFontScale(r, scale); });
}

void CLLPara::SetFontStyle(_LS_COUNTRANGE part, uint32_t style, uint32_t replace) {
    FormatPart(part, [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.SetFontStyle(r, style, replace); });
}

void CLLPara::SetFontId(_LS_COUNTRANGE part, _LS_OBJID font) {
    // The page's method has another name, which is why this one cannot come from the macro.
    FormatPart(part, [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.SetLFontId(r, font); });
}

void CLLPara::SetCharFormat(_LS_COUNTRANGE part, _LS_CHARATTR format) {
    FormatPart(
        part,
        [&] {
            // Only fields that the mask announces are checked. A format without the size bit may
            // carry a size of 0 and is accepted.
            if (format.set & kSize.bit) CheckSize(*this, format.size);
            if (format.set & kScale.bit) CheckSize(*this, format.scale);
        },
        [&](CLLLogicalPage& page, _LS_COUNTRANGE r) { page.SetCharFormat(r, format); });
}

void CLLPara::SetMakeUpBits(int32_t position, uint32_t bits) {
    // A position names a letter and not a gap, so the length itself is outside. With the paragraph
    // at 100 to 150, positions 0 to 49 are accepted and 49 addresses page letter 149. An empty
    // paragraph accepts none.
    V_GUARD(GetObjId(), {
        _LS_COUNTRANGE region{0, 0};
        GetTextRegion(&region);
        // The letter at the length is the next text's: refused like any other outside the paragraph.
        if (position < 0 || int64_t{position} >= int64_t{region.last} - region.first)
            V_RAISE(L_ERROR_PARAMETER, kWrongPosition, GetObjId());
        LogicalPage().SetMakeUpBits(region.first + position, bits);
    });
}

// ---- paragraph formats
// -------------------------------------------------------------------------------------

namespace {

// The changes of one of the paragraph's two formats; a walk without a found flag is refused before
// the not-opened warning.
vantu::ParaFormatOps Ops(CLLPara& para, CLParaFormat& format) {
    // With kSetWithTabs a change of a paragraph's tabs also changes its tab bit, unlike in a page
    // style. GetParFormat depends on that bit to choose between the paragraph's tabs and the
    // style's. The returned object works on the given format and is meant for one call, not for
    // keeping.
    return vantu::ParaFormatOps(para, format, vantu::ParaFormatOps::TabsBit::kSetWithTabs,
                                vantu::ParaFormatOps::NextTabOrder::kArgFirst);
}

} // namespace

void CLLPara::SetOrigParFormat(_LS_PARATTR format) {
    V_GUARD(GetObjId(), { Ops(*this, m_original).SetParFormat(format); });
}
void CLLPara::SetOrigTabs(const _LS_TAB* tabs, int32_t count) {
    V_GUARD(GetObjId(), { Ops(*this, m_original).SetTabs(tabs, count); });
}
void CLLPara::ClearOrigParFormatSetBits(uint32_t bits) {
    V_GUARD(GetObjId(), { Ops(*this, m_original).ClearBits(bits); });
}
void CLLPara::GetOrigParFormat(_LS_PARATTR* format) {
    // The tabs are handed out even when the tab bit is clear. The original format is never
    // completed from a style.
    V_GUARD(GetObjId(), { m_original.CopyOut(format, CLParaFormat::TabsOut::kAlways, GetObjId()); });
}
void CLLPara::GetOrigTabs(_LS_TAB** tabs, int32_t* count) {
    V_GUARD(GetObjId(), { m_original.Tabs().CopyOut(tabs, count, GetObjId()); });
}

void CLLPara::SetParFormat(_LS_PARATTR format) {
    V_GUARD(GetObjId(), { Ops(*this, m_current).SetParFormat(format); });
}
void CLLPara::SetTabs(const _LS_TAB* tabs, int32_t count) {
    V_GUARD(GetObjId(), { Ops(*this, m_current).SetTabs(tabs, count); });
}
void CLLPara::ClearParFormatSetBits(uint32_t bits) {
    // The cleared fields count as not set from here on, so a resolving read takes them from the
    // paragraph's style again.
    V_GUARD(GetObjId(), { Ops(*this, m_current).ClearBits(bits); });
}
void CLLPara::GetTabs(_LS_TAB** tabs, int32_t* count) {
    V_GUARD(GetObjId(), { m_current.Tabs().CopyOut(tabs, count, GetObjId()); });
}

namespace {

// The paragraph's style held for one look: none when no style is linked, when it is gone (then the
// link is forgotten, in memory only) or when the link names another kind of object.
class StyleLook {
public:
    // The link comes in by reference so that the paragraph's own field can be cleared, while m_id
    // keeps a copy. The destructor thus releases the object that was opened, even if the link
    // changes during the look.
    StyleLook(CVantuObjList& table, uint32_t& link) : m_table(table), m_id(link) {
        if (link == 0) return;
        if (!table.Exists(link)) {
            link = 0;
            return;
        }
        // Null for an object of another type. The link is kept in that case and simply yields no
        // style.
        m_style = static_cast<CLLParaStyle*>(vantu::OpenTyped(table, link, OBJTYP_LPARASTYLE));
    }
    ~StyleLook() {
        if (m_style) vantu::UnlockQuietly(m_table, m_id);
    }
    StyleLook(const StyleLook&) = delete;
    StyleLook& operator=(const StyleLook&) = delete;
    const CLLParaStyle* Style() const { return m_style; }

private:
    CVantuObjList& m_table;
    uint32_t m_id;
    CLLParaStyle* m_style = nullptr;
};

} // namespace

void CLLPara::GetParFormat(_LS_PARATTR* format, uint32_t resolve) {
    // The style is opened only if it can contribute: `resolve` is asked for, some field is unset
    // and a style is linked. Tabs are taken as a whole from one side and never mixed. The mask
    // returned is the union of both, so a field filled from a style that does not set it itself
    // has a value but no bit.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        const uint32_t mask = m_current.Mask();
        if (resolve == 0 || (mask & vantu::kParFieldBits) == vantu::kParFieldBits || m_paraStyle == 0) {
            m_current.CopyOut(format, CLParaFormat::TabsOut::kAlways, GetObjId());
            return;
        }
        StyleLook look(*m_owner, m_paraStyle);
        const CLLParaStyle* style = look.Style();
        if (!style) {
            // The style turned out to be missing or of another kind, so the paragraph's own format
            // is the answer, just as without a link.
            m_current.CopyOut(format, CLParaFormat::TabsOut::kAlways, GetObjId());
            return;
        }
        const CLParaFormat& from = style->Format();
        _LS_PARATTR result = m_current.Fields();
        // Every field the paragraph does not set is the style's, whatever the style's own bit says.
        vantu::CopyParFields(result, from.Fields(), ~mask & (vantu::kParFieldBits & ~vantu::kParTabs));
        const CLTabArray& tabs = (mask & vantu::kParTabs) ? m_current.Tabs() : from.Tabs();
        result.tabs = tabs.ToResultBuffer();
        result.tabCount = tabs.Count();
        result.set = mask | from.Mask();
        *format = result;
    });
}

void CLLPara::GetDParaFormat(_LS_PARATTR* format) {
    // In a file with a parent, a linked document attribute gives the whole answer; the paragraph's
    // own settings are not merged into it. In the other cases the result is the page format
    // resolved through the page style.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(format, GetObjId());
        CVantuObjList& table = *m_owner;
        if (table.HasParent() && m_docParaAttr != 0) {
            const _LS_OBJID id = WholeDocId(m_docParaAttr);
            // An attribute that no longer exists is an error here, whereas GetDParaAttrId forgets
            // such a link and returns 0.
            Held<CLDParaAttr> attr(table, id, OpenOrRaise<CLDParaAttr>(table, id, L_FERROR_INTERNAL, "", id));
            // An attribute link to another kind of object is taken as no attribute.
            if (attr) {
                attr->GetParFormatCopy(format, 1);
                return;
            }
        }
        GetParFormat(format, 1);
    });
}

template <class M, class V> void CLLPara::SetParField(const vantu::ParField<M>& field, V value) {
    V_GUARD(GetObjId(), { Ops(*this, m_current).Set(field, value); });
}

template <class M, class V>
void CLLPara::GetParField(const vantu::ParField<M>& field, V* value, uint32_t* isSet, uint32_t resolve) {
    // The paragraph's own value and flag are written first, and the style then overwrites both, so
    // isSet tells whether the style sets the field. If there is no usable style, the first answer
    // stands. Unlike the character fields, there is no further step to a default value here.
    V_GUARD(GetObjId(), {
        m_current.Get(field, value, isSet, GetObjId());
        if ((m_current.Mask() & field.bit) || resolve == 0 || m_paraStyle == 0) return;
        StyleLook look(*m_owner, m_paraStyle);
        if (look.Style()) look.Style()->Format().Get(field, value, isSet, GetObjId());
    });
}

// These setters change the current format only; the original one has no setters for single fields
// in this unit.
void CLLPara::SetAlignment(uint32_t v) { SetParField(kAlignment, v); }
void CLLPara::SetFirstLineIndent(int32_t v) { SetParField(kFirstLineIndent, v); }
void CLLPara::SetLeftIndent(int32_t v) { SetParField(kLeftIndent, v); }
void CLLPara::SetRightIndent(int32_t v) { SetParField(kRightIndent, v); }
void CLLPara::SetSpaceBefore(int32_t v) { SetParField(kSpaceBefore, v); }
void CLLPara::SetSpaceAfter(int32_t v) { SetParField(kSpaceAfter, v); }
void CLLPara::SetLineSpacing(_LS_LINESPACING v) { SetParField(kLineSpacing, v); }
void CLLPara::SetBullets(_LS_BULLETS v) { SetParField(kBullets, v); }
void CLLPara::SetPagination(_LS_PAGINATION v) { SetParField(kPagination, v); }
void CLLPara::SetDropCap(_LS_DROPCAP v) { SetParField(kDropCap, v); }

void CLLPara::GetAlignment(_LE_ALIGNMENT* v, uint32_t* s, uint32_t r) { GetParField(kAlignment, v, s, r); }
void CLLPara::GetFirstLineIndent(int32_t* v, uint32_t* s, uint32_t r) {
    GetParField(kFirstLineIndent, v, s, r);
}
void CLLPara::GetLeftIndent(int32_t* v, uint32_t* s, uint32_t r) { GetParField(kLeftIndent, v, s, r); }
void CLLPara::GetRightIndent(int32_t* v, uint32_t* s, uint32_t r) { GetParField(kRightIndent, v, s, r); }
void CLLPara::GetSpaceBefore(int32_t* v, uint32_t* s, uint32_t r) { GetParField(kSpaceBefore, v, s, r); }
void CLLPara::GetSpaceAfter(int32_t* v, uint32_t* s, uint32_t r) { GetParField(kSpaceAfter, v, s, r); }
void CLLPara::GetLineSpacing(_LS_LINESPACING* v, uint32_t* s, uint32_t r) {
    GetParField(kLineSpacing, v, s, r);
}
void CLLPara::GetBullets(_LS_BULLETS* v, uint32_t* s, uint32_t r) { GetParField(kBullets, v, s, r); }
void CLLPara::GetPagination(_LS_PAGINATION* v, uint32_t* s, uint32_t r) { GetParField(kPagination, v, s, r); }
void CLLPara::GetDropCap(_LS_DROPCAP* v, uint32_t* s, uint32_t r) { GetParField(kDropCap, v, s, r); }

// ---- tabs of the current format and the style link
// ---------------------------------------------------------

void CLLPara::AddTab(_LS_TAB tab) {
    // The tab calls from here on work on the paragraph's own tabs in the current format. Tabs that
    // would come from the style are seen only through GetParFormat with `resolve`.
    V_GUARD(GetObjId(), { Ops(*this, m_current).AddTab(tab); });
}

void CLLPara::DeleteTab(_LS_TAB tab) {
    V_GUARD(GetObjId(), { Ops(*this, m_current).DeleteTab(tab); });
}

void CLLPara::DeleteAllTabs() {
    V_GUARD(GetObjId(), { Ops(*this, m_current).DeleteAllTabs(); });
}

void CLLPara::InitTabIterator() {
    // Ops is a temporary, so the position of the walk is kept with the format's tabs and carries
    // over to the NextTab calls that follow.
    V_GUARD(GetObjId(), { Ops(*this, m_current).InitTabIterator(); });
}

void CLLPara::NextTab(_LS_TAB* tab, uint32_t* found) {
    V_GUARD(GetObjId(), { Ops(*this, m_current).NextTab(tab, found); });
}

void CLLPara::SetLParaStyle(_LS_OBJID style) {
    // Only the local part is kept, so the style is always looked for in the paragraph's own file.
    // Whether it exists is not tested here but when a look at the style is made.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_paraStyle = VantuIdLocal(style);
        MarkModified();
    });
}

void CLLPara::GetLParaStyle(_LS_OBJID* style) {
    // Returns the link as stored, without asking whether the style still exists; the resolving
    // getters are the ones that forget a dead link.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(style, GetObjId());
        *style = m_owner->MakeObjId(m_paraStyle);
    });
}
