// Formats with a mask of set fields, as every holder keeps them: the character format
// _LS_CHARATTR and the paragraph format _LS_PARATTR (page and document styles, paragraph
// attributes, paragraphs, output paragraphs).
//
// Bit i of the mask says that field i counts as held (the bits are in TextFormat.h). A field whose
// bit is clear still holds a value, which the getters do not report; bits without a field are
// kept as they are.
//   - A per-field getter writes the value and 1 to the set flag when the bit is set, and otherwise
//     only 0 to the set flag, leaving the value as the caller had it; a null flag pointer is not
//     written, a null value pointer is L_ERROR_PARAMETER.
//   - A per-field setter checks the value, stores it and sets the bit.
//   - A whole-format setter checks every flagged value first, so that a refusal changes nothing,
//     then ORs the given mask in (all 32 bits: it never clears one) and copies the flagged fields
//     in bit order.
//   - Clearing bits keeps the values (they are still stored).
// The checks, each L_ERROR_PARAMETER with the identifier the holder gives: size and scale at least
// 1 ("negative font size after", "negative font scale"), space before and after at least 0
// ("negative space befor", "negative space after"), a tab count at least 0 ("negative number of
// tab") and no null tab array with a positive count. No other value is checked against its
// enumeration.
//
// The holder keeps the read-only test, the modified mark and the error stamp of its own unit; the
// helpers here only change the record. Headers carry no error macros, so the templates raise
// through the functions declared below (stamped "MaskedFormat" until the holder passes them on).
#pragma once

#include <cstdint>
#include <type_traits>

#include "VantuRecords.h"
#include "blocks/TabArray.h"
#include "blocks/TextFormat.h"

class CLObjData;

namespace vantu {

// One field of a masked format: its mask bit, where it lies, and its lower bound when it has one.
template <class Record, class Member> struct MaskedField {
    uint32_t bit;
    Member Record::*member;
    // Values below `minimum` are refused with this text; null: the field takes any value.
    const char* refusal = nullptr;
    int32_t minimum = 0;
};

template <class Member> using CharField = MaskedField<_LS_CHARATTR, Member>;
template <class Member> using ParField = MaskedField<_LS_PARATTR, Member>;

// ---- the fields, in mask-bit order -------------------------------------------------------------
namespace charfield {
inline constexpr CharField<int32_t> kSize{kCharSize, &_LS_CHARATTR::size, "negative font size after", 1};
inline constexpr CharField<_LE_FONTSTYLE> kStyle{kCharStyle, &_LS_CHARATTR::style};
inline constexpr CharField<_LE_UNDERLINE> kUnderline{kCharUnder, &_LS_CHARATTR::under};
inline constexpr CharField<_LE_STRIKETHROUGH> kStrikethrough{kCharStrike, &_LS_CHARATTR::strike};
inline constexpr CharField<_LE_SUPERSCRIPT> kSubSuperScript{kCharSubSuper, &_LS_CHARATTR::subSuper};
inline constexpr CharField<uint32_t> kForegroundColor{kCharFColor, &_LS_CHARATTR::fColor};
inline constexpr CharField<uint32_t> kBackgroundColor{kCharBColor, &_LS_CHARATTR::bColor};
inline constexpr CharField<LANGUAGES> kLanguage{kCharLang, &_LS_CHARATTR::lang};
inline constexpr CharField<int32_t> kSpacing{kCharSpacing, &_LS_CHARATTR::spacing};
inline constexpr CharField<int32_t> kScale{kCharScale, &_LS_CHARATTR::scale, "negative font scale", 1};
inline constexpr CharField<_LE_TEXTDIRECTION> kTextDirection{kCharDirection, &_LS_CHARATTR::direction};
inline constexpr CharField<uint32_t> kVariant{kCharVariant, &_LS_CHARATTR::variant};
} // namespace charfield

namespace parfield {
inline constexpr ParField<_LE_ALIGNMENT> kAlignment{kParAlignment, &_LS_PARATTR::alignment};
inline constexpr ParField<int32_t> kFirstLineIndent{kParFirstLineIndent, &_LS_PARATTR::firstLineIndent};
inline constexpr ParField<int32_t> kLeftIndent{kParLeftIndent, &_LS_PARATTR::leftIndent};
inline constexpr ParField<int32_t> kRightIndent{kParRightIndent, &_LS_PARATTR::rightIndent};
inline constexpr ParField<int32_t> kSpaceBefore{kParSpaceBefore, &_LS_PARATTR::spaceBefore,
                                                "negative space befor", 0};
inline constexpr ParField<int32_t> kSpaceAfter{kParSpaceAfter, &_LS_PARATTR::spaceAfter,
                                               "negative space after", 0};
inline constexpr ParField<_LS_LINESPACING> kLineSpacing{kParLineSpacing, &_LS_PARATTR::lineSpacing};
inline constexpr ParField<_LS_BULLETS> kBullets{kParBullets, &_LS_PARATTR::bullets};
inline constexpr ParField<_LS_PAGINATION> kPagination{kParPagination, &_LS_PARATTR::pagination};
inline constexpr ParField<_LS_DROPCAP> kDropCap{kParDropCap, &_LS_PARATTR::dropCap};
} // namespace parfield

// The bits that name a field: 0x1 to 0x800 of the character format, 0x1 to 0x400 of the paragraph
// format (0x400 being the tabs).
inline constexpr uint32_t kCharFieldBits = 0xFFF;
inline constexpr uint32_t kParFieldBits = 0x7FF;

// ---- raising from templates ----------------------------------------------------------------------
[[noreturn]] void RaiseRefusedValue(const char* refusal, _LS_OBJID holder);
[[noreturn]] void RaiseNullArgument(_LS_OBJID holder);

// ---- one field -------------------------------------------------------------------------------------
// Refuses a value below the field's bound; fields without a bound take anything.
template <class R, class M, class V>
void CheckMaskedValue(const MaskedField<R, M>& field, const V& value, _LS_OBJID holder) {
    if constexpr (std::is_integral_v<V> || std::is_enum_v<V>) {
        if (field.refusal && static_cast<int64_t>(value) < field.minimum)
            RaiseRefusedValue(field.refusal, holder);
    }
}

template <class R, class M, class V>
void SetMaskedField(R& format, const MaskedField<R, M>& field, const V& value, _LS_OBJID holder) {
    CheckMaskedValue(field, value, holder);
    format.*field.member = static_cast<M>(value);
    format.set |= field.bit;
}

// Flag is any 32-bit integer type (the holders' interfaces differ in signedness).
template <class R, class M, class V, class Flag>
void GetMaskedField(const R& format, const MaskedField<R, M>& field, V* value, Flag* isSet,
                    _LS_OBJID holder) {
    static_assert(sizeof(Flag) == 4, "the set flag is a 32-bit integer");
    if (!value) RaiseNullArgument(holder);
    if (format.set & field.bit) {
        *value = static_cast<V>(format.*field.member);
        if (isSet) *isSet = 1;
    } else if (isSet) {
        *isSet = 0;
    }
}

// ---- the character format -------------------------------------------------------------------------
// Refuses a flagged size or scale below 1.
void CheckCharFormat(const _LS_CHARATTR& given, _LS_OBJID holder);
// Copies the fields of `bits` (0x1 to 0x800; others are ignored) from `from` into `to`; masks
// untouched.
void CopyCharFields(_LS_CHARATTR& to, const _LS_CHARATTR& from, uint32_t bits);
// The whole-format setter: CheckCharFormat, then the mask ORed in and the flagged fields copied.
void ApplyCharFormat(_LS_CHARATTR& format, const _LS_CHARATTR& given, _LS_OBJID holder);

// ---- the paragraph format -----------------------------------------------------------------------------
// Refuses a flagged negative space before or after and, with 0x400, what CLTabArray::CheckSet
// refuses.
void CheckParFormat(const _LS_PARATTR& given, _LS_OBJID holder);
// Copies the fields of `bits` (0x1 to 0x200; the tabs and other bits are ignored) from `from`
// into `to`; masks and tab pointers untouched.
void CopyParFields(_LS_PARATTR& to, const _LS_PARATTR& from, uint32_t bits);

} // namespace vantu

// A paragraph format with the tabs that belong to it. The fields and the mask are an _LS_PARATTR
// whose tab pointer and count are never used (always null and 0): the tabs are the CLTabArray,
// with its cursor. New formats have the values of the default paragraph format (mask 0, no tabs).
class CLParaFormat {
public:
    CLParaFormat();

    const _LS_PARATTR& Fields() const { return m_fields; }
    uint32_t Mask() const { return m_fields.set; }
    void AddBits(uint32_t bits) { m_fields.set |= bits; }
    void ClearBits(uint32_t bits) { m_fields.set &= ~bits; }
    CLTabArray& Tabs() { return m_tabs; }
    const CLTabArray& Tabs() const { return m_tabs; }

    // The whole-format setter: CheckParFormat, then the mask ORed in, the flagged fields copied and,
    // with 0x400, the tabs replaced by a sorted copy of the given ones.
    void Apply(const _LS_PARATTR& given, _LS_OBJID holder);

    // Which tabs a whole-format getter hands out: always, or only while bit 0x400 is set.
    enum class TabsOut { kAlways, kWhenFlagged };
    // Copies fields and mask out; the tabs as a copy in the calling thread's result buffer (which
    // is emptied first), or null and 0 when there are none or the policy withholds them. A null
    // out is L_ERROR_PARAMETER.
    void CopyOut(_LS_PARATTR* out, TabsOut tabs, _LS_OBJID holder) const;
    // The fields with the tab pointer on the array itself (not a copy): for the dump and the store.
    // Valid until the tabs change.
    _LS_PARATTR View() const;

    template <class M, class V> void Set(const vantu::ParField<M>& field, const V& value, _LS_OBJID holder) {
        vantu::SetMaskedField(m_fields, field, value, holder);
    }
    template <class M, class V, class Flag>
    void Get(const vantu::ParField<M>& field, V* value, Flag* isSet, _LS_OBJID holder) const {
        vantu::GetMaskedField(m_fields, field, value, isSet, holder);
    }

    // The stored form, in the layout of the buffer's file version (TextFormat.h). A load takes the
    // tabs in their stored order and puts the cursor on the first; on failure the format is
    // unchanged. Returns the reader's data-remains flag.
    void Store(CLObjData& buffer) const;
    bool Load(CLObjData& buffer);
    // The same in the newest layout whatever the buffer's version, for holders whose record keeps
    // the paragraph format in that one layout at every version.
    void StoreNewest(CLObjData& buffer) const;
    bool LoadNewest(CLObjData& buffer);

private:
    bool Take(_LS_PARATTR& read, bool more);

    _LS_PARATTR m_fields;
    CLTabArray m_tabs;
};
