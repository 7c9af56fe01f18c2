// Checks and merges character and paragraph formats whose `set` mask tells which fields carry a
// value. The free functions work field by field through descriptors that pair a mask bit with a
// struct member. CLParaFormat builds on them for paragraphs and keeps the tabs apart in m_tabs,
// while m_fields holds the mask and the other fields. Writing and reading out join the two again,
// and both load forms end in Take, which splits them.
#define VANTU_UNIT "MaskedFormat"

#include "blocks/MaskedFormat.h"

#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"

namespace vantu {

void RaiseRefusedValue(const char* refusal, _LS_OBJID holder) { V_RAISE(L_ERROR_PARAMETER, refusal, holder); }

void RaiseNullArgument(_LS_OBJID holder) {
    // The raise that follows keeps this function from returning even if RequireArg does.
    RequireArg(nullptr, holder);
    V_RAISE(L_ERROR_PARAMETER, "Null pointer argument", holder);
}

namespace {

// Copies one field when its bit is among `bits`.
template <class R, class M> void CopyIf(R& to, const R& from, uint32_t bits, const MaskedField<R, M>& field) {
    if (bits & field.bit) to.*field.member = from.*field.member;
}

// Checks one field when its bit is flagged in the given format.
template <class R, class M> void CheckIf(const R& given, const MaskedField<R, M>& field, _LS_OBJID holder) {
    // A value whose bit is clear is never looked at, so callers may leave such fields unfilled.
    if (given.set & field.bit) CheckMaskedValue(field, given.*field.member, holder);
}

} // namespace

void CheckCharFormat(const _LS_CHARATTR& given, _LS_OBJID holder) {
    CheckIf(given, charfield::kSize, holder);
    CheckIf(given, charfield::kScale, holder);
}

// Leaves to.set alone; a caller that merges formats has to update the mask itself.
void CopyCharFields(_LS_CHARATTR& to, const _LS_CHARATTR& from, uint32_t bits) {
    using namespace charfield;
    CopyIf(to, from, bits, kSize);
    CopyIf(to, from, bits, kStyle);
    CopyIf(to, from, bits, kUnderline);
    CopyIf(to, from, bits, kStrikethrough);
    CopyIf(to, from, bits, kSubSuperScript);
    CopyIf(to, from, bits, kForegroundColor);
    CopyIf(to, from, bits, kBackgroundColor);
    CopyIf(to, from, bits, kLanguage);
    CopyIf(to, from, bits, kSpacing);
    CopyIf(to, from, bits, kScale);
    CopyIf(to, from, bits, kTextDirection);
    CopyIf(to, from, bits, kVariant);
}

// The check runs before the first change, so a refused value leaves the format as it was. Bits
// only accumulate: with format.set 0x1 and given.set 0x4 the mask becomes 0x5, and only the field
// of bit 0x4 is overwritten.
void ApplyCharFormat(_LS_CHARATTR& format, const _LS_CHARATTR& given, _LS_OBJID holder) {
    CheckCharFormat(given, holder);
    format.set |= given.set;
    CopyCharFields(format, given, given.set);
}

void CheckParFormat(const _LS_PARATTR& given, _LS_OBJID holder) {
    CheckIf(given, parfield::kSpaceBefore, holder);
    CheckIf(given, parfield::kSpaceAfter, holder);
    if (given.set & vantu::kParTabs) CLTabArray::CheckSet(given.tabs, given.tabCount, holder);
}

// Tabs are not copied even when kParTabs is among the bits: a plain copy would share the caller's
// array, so CLParaFormat moves them through m_tabs.
void CopyParFields(_LS_PARATTR& to, const _LS_PARATTR& from, uint32_t bits) {
    using namespace parfield;
    CopyIf(to, from, bits, kAlignment);
    CopyIf(to, from, bits, kFirstLineIndent);
    CopyIf(to, from, bits, kLeftIndent);
    CopyIf(to, from, bits, kRightIndent);
    CopyIf(to, from, bits, kSpaceBefore);
    CopyIf(to, from, bits, kSpaceAfter);
    CopyIf(to, from, bits, kLineSpacing);
    CopyIf(to, from, bits, kBullets);
    CopyIf(to, from, bits, kPagination);
    CopyIf(to, from, bits, kDropCap);
}

} // namespace vantu

CLParaFormat::CLParaFormat() : m_fields(vantu::DefaultParaFormat()) {}

void CLParaFormat::Apply(const _LS_PARATTR& given, _LS_OBJID holder) {
    vantu::CheckParFormat(given, holder);
    // The tabs go first: Set changes nothing when it fails, and nothing after it can fail, so a
    // refused or failed call leaves the whole format as it was.
    if (given.set & vantu::kParTabs) m_tabs.Set(given.tabs, given.tabCount, holder);
    // This also records kParTabs, which CopyOut later tests.
    m_fields.set |= given.set;
    vantu::CopyParFields(m_fields, given, given.set);
}

// The result is built in a local copy and assigned last, so *out stays untouched when making the
// tab buffer throws.
void CLParaFormat::CopyOut(_LS_PARATTR* out, TabsOut tabs, _LS_OBJID holder) const {
    if (!out) vantu::RaiseNullArgument(holder);
    _LS_PARATTR copy = m_fields;
    copy.tabs = nullptr;
    copy.tabCount = 0;
    if (tabs == TabsOut::kAlways || (m_fields.set & vantu::kParTabs)) {
        copy.tabs = m_tabs.ToResultBuffer();
        copy.tabCount = m_tabs.Count();
    }
    *out = copy;
}

// The tabs still belong to m_tabs, so the view must not outlive a change to them, nor be written
// through despite the const_cast.
_LS_PARATTR CLParaFormat::View() const {
    _LS_PARATTR view = m_fields;
    view.tabs = const_cast<_LS_TAB*>(m_tabs.Data());
    view.tabCount = m_tabs.Count();
    return view;
}

void CLParaFormat::Store(CLObjData& buffer) const { vantu::StoreParAttr(buffer, View()); }

bool CLParaFormat::Load(CLObjData& buffer) {
    // Starting from the defaults gives a defined value to whatever the reader leaves unset.
    _LS_PARATTR read = vantu::DefaultParaFormat();
    bool more = vantu::LoadParAttr(buffer, read);
    return Take(read, more);
}

void CLParaFormat::StoreNewest(CLObjData& buffer) const { buffer.WriteParAttr(View()); }

bool CLParaFormat::LoadNewest(CLObjData& buffer) {
    _LS_PARATTR read = vantu::DefaultParaFormat();
    bool more = buffer.ReadParAttr(read);
    return Take(read, more);
}

bool CLParaFormat::Take(_LS_PARATTR& read, bool more) {
    CLTabArray tabs;
    tabs.Adopt(read.tabs, read.tabCount);
    // Cleared before the assignment to m_fields, so that m_fields never points at the array handed
    // to the tab object.
    read.tabs = nullptr;
    read.tabCount = 0;
    m_fields = read;
    m_tabs = std::move(tabs);
    return more;
}
