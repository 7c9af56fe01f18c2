// Gives a stretch of page letters one character format and lets it be split, merged, removed and
// reformatted. Positions stay with the physical page: they are read through the range id when
// needed, and the page's range list is changed before the run links and memory are. Splitting
// copies the format, font and style, while merging needs all three equal. The field setters store
// a value together with its mask bit, and the getters report both. Merging and removal free runs,
// so a caller goes on with the returned pointer and not with one kept from before.
#define VANTU_UNIT "LTextRun"

#include "logical/LTextRun.h"

#include <cstring>
#include <memory>

#include "blocks/Defaults.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "core/PlainField.h"
#include "logical/LTextRanges.h"
#include "physical/LPPhysicalPage.h"

namespace {

constexpr const char kNegativeSize[] = "negative font size after";
constexpr const char kNullArgument[] = "Null pointer argument";
constexpr const char kNegativeScale[] = "negative font scale";

} // namespace

CLTextRun::CLTextRun(CLTextRanges* owner, _LS_COUNTRANGE range)
    : m_format(vantu::DefaultCharFormat()), m_owner(owner) {
    // The initialiser list has already set m_owner, and OwnerId() answers 0 for a null owner, so
    // the guard can name its identifier even when the null test inside is about to refuse the
    // call.
    V_GUARD(OwnerId(), {
        if (!owner) V_RAISE(L_FERROR_INTERNAL, "", 0);
        m_rangeId = owner->Page().AddTextRange(range);
    });
}

// The id is stored as given and the page is not asked about it, which lets SplitWithin build a run
// with id 0 and fill in the real one later.
CLTextRun::CLTextRun(CLTextRanges* owner, uint32_t rangeId)
    : m_rangeId(rangeId), m_format(vantu::DefaultCharFormat()), m_owner(owner) {}

// Destruction neither deletes the page range nor unlinks the run. The merges depend on this, as
// they settle the range with the page first; Remove does all three steps.
CLTextRun::~CLTextRun() = default;

_LS_OBJID CLTextRun::OwnerId() const { return m_owner ? m_owner->GetObjId() : 0; }

// ---- letters ---------------------------------------------------------------------------------------

void CLTextRun::GetRange(_LS_COUNTRANGE* range) const {
    V_GUARD(OwnerId(), {
        if (!range) V_RAISE(L_ERROR_PARAMETER, kNullArgument, OwnerId());
        m_owner->Page().GetTextRange(m_rangeId, range);
    });
}

_LS_COUNTRANGE CLTextRun::Range() const {
    _LS_COUNTRANGE r{0, 0};
    GetRange(&r);
    return r;
}

// The range goes to the page as page positions and is not clipped to this run.
void CLTextRun::GetText(_LS_COUNTRANGE range, const VWCHAR** text) const {
    V_GUARD(OwnerId(), {
        if (!text) V_RAISE(L_ERROR_PARAMETER, kNullArgument, OwnerId());
        *text = m_owner->Page().GetText(range);
    });
}

// ---- splitting and merging ---------------------------------------------------------------------------

CLTextRun* CLTextRun::Split(int32_t position) {
    return V_GUARD(OwnerId(), { return SplitWithin(Range(), position); });
}

CLTextRun* CLTextRun::SplitKnown(_LS_COUNTRANGE range, int32_t position) {
    return V_GUARD(OwnerId(), { return SplitWithin(range, position); });
}

// For a run over 10 to 20, position 15 leaves 10 to 15 here and gives 15 to 20 to the new run.
// Positions 10 and 20 return this run, so a split never makes an empty one. `r` must be the run's
// current range, since it alone decides this.
CLTextRun* CLTextRun::SplitWithin(_LS_COUNTRANGE r, int32_t position) {
    if (!(r.first < position && position < r.last)) return this;
    // The node is made before the range is split, so a failure leaves the range list whole.
    auto made = std::make_unique<CLTextRun>(m_owner, uint32_t{0});
    // If the page refuses the split, `made` still owns the unlinked node and frees it on the way
    // out.
    made->m_rangeId = m_owner->Page().SplitTextRange(m_rangeId, position);
    made->m_format = m_format;
    made->m_fontId = m_fontId;
    made->m_styleId = m_styleId;
    // Ownership passes from the smart pointer to the run list here.
    CLTextRun* run = made.release();
    m_owner->LinkAfter(this, run);
    return run;
}

bool CLTextRun::EqualTo(const CLTextRun& other) const {
    // Every field of the format is a 32-bit word: the record has no padding to compare.
    static_assert(sizeof(_LS_CHARATTR) == 13 * 4);
    // The comparison covers values whose mask bit is clear. Two runs without the size bit but with
    // leftover sizes 12 and 14 are unequal and will not merge.
    return std::memcmp(&m_format, &other.m_format, sizeof m_format) == 0 && m_fontId == other.m_fontId &&
           m_styleId == other.m_styleId;
}

// A merge keeps the earlier run and its range id. `owner` is copied to a local, and nothing of
// this run is touched after the delete.
CLTextRun* CLTextRun::MergeWithPrev() {
    return V_GUARD(OwnerId(), {
        CLTextRun* prev = m_prev;
        if (!prev || !EqualTo(*prev)) return this;
        if (prev->Range().last != Range().first) return this;
        m_owner->Page().MergeTextRanges(prev->m_rangeId, m_rangeId);
        CLTextRanges* owner = m_owner;
        owner->Unlink(this);
        delete this;
        return prev;
    });
}

// The mask of the first follower decides whether anything happens, even if that follower is empty.
// With this run over 5 to 9 and followers 9 to 9, 9 to 9 and 9 to 12, all equal, the two empty
// ones are removed and the last is taken in, giving 5 to 12. Empty runs already removed stay
// removed when the final comparison fails.
CLTextRun* CLTextRun::MergeWithNext() {
    return V_GUARD(OwnerId(), {
        CLTextRun* next = m_next;
        if (!next || next->m_format.set != m_format.set) return this;
        const int32_t end = Range().last;
        if (next->Range().first != end) return this;
        // Empty runs at this run's end stand between it and the run to take in.
        while (next) {
            const _LS_COUNTRANGE n = next->Range();
            if (n.first != end || n.last != end) break;
            next->Remove();
            // Remove has freed the old `next`; unlinking it moved m_next on to the following run.
            next = m_next;
        }
        if (!next || next->m_format.set != m_format.set || !EqualTo(*next)) return this;
        if (next->Range().first != end) return this;
        m_owner->Page().MergeTextRanges(m_rangeId, next->m_rangeId);
        m_owner->Unlink(next);
        delete next;
        return this;
    });
}

void CLTextRun::Remove() {
    V_GUARD(OwnerId(), {
        // The range goes first: a refused deletion leaves the run where it was.
        m_owner->Page().DeleteTextRange(m_rangeId);
        CLTextRanges* owner = m_owner;
        owner->Unlink(this);
        delete this;
    });
}

// ---- the character format ---------------------------------------------------------------------------

void CLTextRun::CheckFontSize(int32_t size, _LS_OBJID id) {
    // Zero is refused along with the negatives; 1 is the smallest size that passes.
    if (size < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeSize, id);
}

void CLTextRun::CheckFontScale(int32_t scale, _LS_OBJID id) {
    if (scale < 1) V_RAISE(L_ERROR_PARAMETER, kNegativeScale, id);
}

// An unflagged size or scale is not looked at, so a record may carry 0 there.
void CLTextRun::CheckCharFormat(const _LS_CHARATTR& f, _LS_OBJID id) {
    if (f.set & vantu::kCharSize) CheckFontSize(f.size, id);
    if (f.set & vantu::kCharScale) CheckFontScale(f.scale, id);
}

void CLTextRun::SetCharFormat(const _LS_CHARATTR& f) {
    // Both checks come before the first store, so a good size beside a bad scale changes nothing.
    // Fields that `f` does not flag keep their value and their bit.
    V_GUARD(OwnerId(), {
        CheckCharFormat(f, OwnerId());
        m_format.set |= f.set;
        if (f.set & vantu::kCharSize) m_format.size = f.size;
        if (f.set & vantu::kCharStyle) m_format.style = f.style;
        if (f.set & vantu::kCharUnder) m_format.under = f.under;
        if (f.set & vantu::kCharStrike) m_format.strike = f.strike;
        if (f.set & vantu::kCharSubSuper) m_format.subSuper = f.subSuper;
        if (f.set & vantu::kCharFColor) m_format.fColor = f.fColor;
        if (f.set & vantu::kCharBColor) m_format.bColor = f.bColor;
        if (f.set & vantu::kCharLang) m_format.lang = f.lang;
        if (f.set & vantu::kCharSpacing) m_format.spacing = f.spacing;
        if (f.set & vantu::kCharScale) m_format.scale = f.scale;
        if (f.set & vantu::kCharDirection) m_format.direction = f.direction;
        if (f.set & vantu::kCharVariant) m_format.variant = f.variant;
    });
}

// A mask of 0111 cleared with 0010 becomes 0101. The value left behind still counts in EqualTo.
void CLTextRun::ClearCharFormatSetBits(uint32_t bits) { m_format.set &= ~bits; }

void CLTextRun::GetCharFormat(_LS_CHARATTR* format) const {
    V_GUARD(OwnerId(), { vantu::GetField(OwnerId(), m_format, format); });
}

// Id 0 stands for no font; a null pointer asks only whether there is one.
uint32_t CLTextRun::GetLFontId(uint32_t* localId) const {
    if (localId) *localId = m_fontId;
    return m_fontId != 0 ? 1u : 0u;
}

uint32_t CLTextRun::GetLCharStyle(uint32_t* localId) const {
    if (localId) *localId = m_styleId;
    return m_styleId != 0 ? 1u : 0u;
}

void CLTextRun::SetFontSize(int32_t size) {
    V_GUARD(OwnerId(), {
        CheckFontSize(size, OwnerId());
        m_format.size = size;
        m_format.set |= vantu::kCharSize;
    });
}

void CLTextRun::SetFontStyle(uint32_t style, uint32_t replace) {
    // Read before the bit is set below, or a leftover style would pass for a present one. With
    // style 1 stored and 2 added, the result is 3 if the bit was set and 2 if it was not.
    const uint32_t present = (m_format.set & vantu::kCharStyle) ? static_cast<uint32_t>(m_format.style) : 0u;
    m_format.set |= vantu::kCharStyle;
    m_format.style = static_cast<_LE_FONTSTYLE>(replace != 0 ? style : (present | style));
}

void CLTextRun::SetUnderline(uint32_t v) {
    m_format.under = static_cast<_LE_UNDERLINE>(v);
    m_format.set |= vantu::kCharUnder;
}

void CLTextRun::SetStrikethrough(uint32_t v) {
    m_format.strike = static_cast<_LE_STRIKETHROUGH>(v);
    m_format.set |= vantu::kCharStrike;
}

void CLTextRun::SetSubSuperScript(uint32_t v) {
    m_format.subSuper = static_cast<_LE_SUPERSCRIPT>(v);
    m_format.set |= vantu::kCharSubSuper;
}

void CLTextRun::SetForegroundColor(uint32_t v) {
    m_format.fColor = v;
    m_format.set |= vantu::kCharFColor;
}

void CLTextRun::SetBackgroundColor(uint32_t v) {
    m_format.bColor = v;
    m_format.set |= vantu::kCharBColor;
}

void CLTextRun::SetLanguage(uint32_t v) {
    m_format.lang = static_cast<LANGUAGES>(v);
    m_format.set |= vantu::kCharLang;
}

void CLTextRun::SetCharSpacing(int32_t v) {
    m_format.spacing = v;
    m_format.set |= vantu::kCharSpacing;
}

void CLTextRun::SetFontScale(int32_t scale) {
    V_GUARD(OwnerId(), {
        CheckFontScale(scale, OwnerId());
        m_format.scale = scale;
        m_format.set |= vantu::kCharScale;
    });
}

void CLTextRun::SetTextDirection(uint32_t v) {
    m_format.direction = static_cast<_LE_TEXTDIRECTION>(v);
    m_format.set |= vantu::kCharDirection;
}

void CLTextRun::SetFontVariant(uint32_t v) {
    m_format.variant = v;
    m_format.set |= vantu::kCharVariant;
}

// With the bit clear, the value is the default or one left from earlier, so callers must look at
// the result before using it. A null pointer asks for the bit alone; the getters below work alike.
uint32_t CLTextRun::GetFontSize(int32_t* v) const {
    if (v) *v = m_format.size;
    return Bit(vantu::kCharSize);
}

uint32_t CLTextRun::GetFontStyle(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.style);
    return Bit(vantu::kCharStyle);
}

uint32_t CLTextRun::GetUnderline(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.under);
    return Bit(vantu::kCharUnder);
}

uint32_t CLTextRun::GetStrikethrough(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.strike);
    return Bit(vantu::kCharStrike);
}

uint32_t CLTextRun::GetSubSuperScript(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.subSuper);
    return Bit(vantu::kCharSubSuper);
}

uint32_t CLTextRun::GetForegroundColor(uint32_t* v) const {
    if (v) *v = m_format.fColor;
    return Bit(vantu::kCharFColor);
}

uint32_t CLTextRun::GetBackgroundColor(uint32_t* v) const {
    if (v) *v = m_format.bColor;
    return Bit(vantu::kCharBColor);
}

uint32_t CLTextRun::GetLanguage(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.lang);
    return Bit(vantu::kCharLang);
}

uint32_t CLTextRun::GetCharSpacing(int32_t* v) const {
    if (v) *v = m_format.spacing;
    return Bit(vantu::kCharSpacing);
}

uint32_t CLTextRun::GetFontScale(int32_t* v) const {
    if (v) *v = m_format.scale;
    return Bit(vantu::kCharScale);
}

uint32_t CLTextRun::GetTextDirection(uint32_t* v) const {
    if (v) *v = static_cast<uint32_t>(m_format.direction);
    return Bit(vantu::kCharDirection);
}

uint32_t CLTextRun::GetFontVariant(uint32_t* v) const {
    if (v) *v = m_format.variant;
    return Bit(vantu::kCharVariant);
}
