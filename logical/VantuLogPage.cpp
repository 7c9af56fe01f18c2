// Gives C callers the logical page itself: its geometry, its letters, the formats on ranges of
// letters, and a walk over the resulting text runs. Edits address letters by position or by a
// Range, and each call finds the page anew from its id. The walk has no handle; its place is
// reached through the page, so Init, Next and the GetTextRun functions have to be called in that
// order on one id. The unit name is defined ahead of the includes, so the headers see it too.
#define VANTU_UNIT "VantuLogPage"

#include "VantuLogPage.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLLogicalPage.h"

using Page = CLLLogicalPage;
using Range = _LS_COUNTRANGE;

extern "C" {

// ---- the page object ------------------------------------------------------------------------------

V_OPEN_CLOSE(Page, LPG, LLogicalPage)
RECERR L_LPGDeleteLLogicalPage(_LS_OBJID id) { return V_OBJ(Page, id, o.DeleteLLogicalPage()); }
RECERR L_LPGSave(_LS_OBJID id) { return V_OBJ(Page, id, o.Save()); }

// Setters take the structure by value and getters fill one that the caller owns; the same pattern
// holds for the margin.
RECERR L_LPGSetPageSize(_LS_OBJID id, _LS_PAGESIZE size) { return V_OBJ(Page, id, o.SetPageSize(size)); }
RECERR L_LPGGetPageSize(_LS_OBJID id, _LS_PAGESIZE* size) { return V_OBJ(Page, id, o.GetPageSize(size)); }
RECERR L_LPGSetMargin(_LS_OBJID id, _LS_MARGIN margin) { return V_OBJ(Page, id, o.SetMargin(margin)); }
RECERR L_LPGGetMargin(_LS_OBJID id, _LS_MARGIN* margin) { return V_OBJ(Page, id, o.GetMargin(margin)); }
// Uses the same structure as L_LPGSetPageSize but another method, so the compiler does not notice
// if the two sizes are mixed up.
RECERR L_LPGSetLogicalPageSize(_LS_OBJID id, _LS_PAGESIZE size) {
    return V_OBJ(Page, id, o.SetLogicalPageSize(size));
}
RECERR L_LPGGetLogicalPageSize(_LS_OBJID id, _LS_PAGESIZE* size) {
    return V_OBJ(Page, id, o.GetLogicalPageSize(size));
}
RECERR L_LPGSetDisplacement(_LS_OBJID id, int32_t x, int32_t y) {
    return V_OBJ(Page, id, o.SetDisplacement(x, y));
}
// Writes x and y through separate pointers, so the caller supplies both.
RECERR L_LPGGetDisplacement(_LS_OBJID id, int32_t* x, int32_t* y) {
    return V_OBJ(Page, id, o.GetDisplacement(x, y));
}
RECERR L_LPGSetPageNumber(_LS_OBJID id, int32_t number) { return V_OBJ(Page, id, o.SetPageNumber(number)); }
RECERR L_LPGGetPageNumber(_LS_OBJID id, int32_t* number) { return V_OBJ(Page, id, o.GetPageNumber(number)); }

// ---- letters --------------------------------------------------------------------------------------

RECERR L_LPGSetMakeUpBits(_LS_OBJID id, int32_t position, uint32_t bits) {
    return V_OBJ(Page, id, o.SetMakeUpBits(position, bits));
}
// The pointer carries no length, so count has to match the number of letters it points to.
RECERR L_LPGInsertAfterLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.InsertAfterLetters(position, letters, count));
}
// Takes the same arguments as L_LPGInsertAfterLetters; only the side of position differs. With
// position 5, one call is about the place after letter 5 and the other about the place before it.
RECERR L_LPGInsertBeforeLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.InsertBeforeLetters(position, letters, count));
}
// Has no position argument, so the page settles where the letters go.
RECERR L_LPGAddLetters(_LS_OBJID id, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.AddLetters(letters, count));
}
RECERR L_LPGDeleteLetters(_LS_OBJID id, Range range) { return V_OBJ(Page, id, o.DeleteLetters(range)); }
// Addresses letters by a start and a count instead of a Range, because the new letters come in as
// an array.
RECERR L_LPGModifyLetters(_LS_OBJID id, int32_t position, const _LS_LETTER* letters, int32_t count) {
    return V_OBJ(Page, id, o.ModifyLetters(position, letters, count));
}

// ---- formatting a letter range ------------------------------------------------------------------------

RECERR L_LPGSetLCharStyle(_LS_OBJID id, Range range, _LS_OBJID style) {
    return V_OBJ(Page, id, o.SetLCharStyle(range, style));
}
// Passes a whole _LS_CHARATTR for the range, while the setters below pass one attribute each.
RECERR L_LPGSetCharFormat(_LS_OBJID id, Range range, _LS_CHARATTR format) {
    return V_OBJ(Page, id, o.SetCharFormat(range, format));
}
RECERR L_LPGClearCharFormatSetBits(_LS_OBJID id, Range range, uint32_t bits) {
    return V_OBJ(Page, id, o.ClearCharFormatSetBits(range, bits));
}
RECERR L_LPGSetLFontId(_LS_OBJID id, Range range, _LS_OBJID font) {
    return V_OBJ(Page, id, o.SetLFontId(range, font));
}
RECERR L_LPGSetFontSize(_LS_OBJID id, Range range, int32_t size) {
    return V_OBJ(Page, id, o.SetFontSize(range, size));
}
// style and replace are both uint32_t, so swapped arguments compile; the style comes first.
RECERR L_LPGSetFontStyle(_LS_OBJID id, Range range, uint32_t style, uint32_t replace) {
    return V_OBJ(Page, id, o.SetFontStyle(range, style, replace));
}
RECERR L_LPGSetUnderline(_LS_OBJID id, Range range, uint32_t underline) {
    return V_OBJ(Page, id, o.SetUnderline(range, underline));
}
RECERR L_LPGSetForegroundColor(_LS_OBJID id, Range range, uint32_t color) {
    return V_OBJ(Page, id, o.SetForegroundColor(range, color));
}
RECERR L_LPGSetBackgroundColor(_LS_OBJID id, Range range, uint32_t color) {
    return V_OBJ(Page, id, o.SetBackgroundColor(range, color));
}
RECERR L_LPGSetStrikethrough(_LS_OBJID id, Range range, uint32_t strikethrough) {
    return V_OBJ(Page, id, o.SetStrikethrough(range, strikethrough));
}
RECERR L_LPGSetSubSuperScript(_LS_OBJID id, Range range, uint32_t subSuper) {
    return V_OBJ(Page, id, o.SetSubSuperScript(range, subSuper));
}
RECERR L_LPGSetLanguage(_LS_OBJID id, Range range, uint32_t language) {
    return V_OBJ(Page, id, o.SetLanguage(range, language));
}
// Spacing is signed, as are font size and scale; the flag-like attributes and colours are
// unsigned.
RECERR L_LPGSetCharSpacing(_LS_OBJID id, Range range, int32_t spacing) {
    return V_OBJ(Page, id, o.SetCharSpacing(range, spacing));
}
RECERR L_LPGSetFontScale(_LS_OBJID id, Range range, int32_t scale) {
    return V_OBJ(Page, id, o.SetFontScale(range, scale));
}
RECERR L_LPGSetTextDirection(_LS_OBJID id, Range range, uint32_t direction) {
    return V_OBJ(Page, id, o.SetTextDirection(range, direction));
}
RECERR L_LPGSetFontVariant(_LS_OBJID id, Range range, uint32_t variant) {
    return V_OBJ(Page, id, o.SetFontVariant(range, variant));
}

// ---- walking the formats ----------------------------------------------------------------------------

RECERR L_LPGInitTextRunIterator(_LS_OBJID id) { return V_OBJ(Page, id, o.InitTextRunIterator()); }
// Starts the same page-held walk as L_LPGInitTextRunIterator, but limited to a range. As no handle
// tells walks apart, a caller should finish one walk of a page before starting another.
RECERR L_LPGInitTextRunIteratorInRange(_LS_OBJID id, Range range) {
    return V_OBJ(Page, id, o.InitTextRunIteratorInRange(range));
}
// Tells the page where runs should end, which shapes what L_LPGNextTextRun reports. It is a
// setting of the page, not an argument of each step.
RECERR L_LPGSetEndOfTextRun(_LS_OBJID id, uint32_t makeUpBits, uint32_t stopAfterTab) {
    return V_OBJ(Page, id, o.SetEndOfTextRun(makeUpBits, stopAfterTab));
}
RECERR L_LPGSetEndOfTextRunBeforeMakeUp(_LS_OBJID id, uint32_t makeUpBits) {
    return V_OBJ(Page, id, o.SetEndOfTextRunBeforeMakeUp(makeUpBits));
}
// The RECERR and found are separate results, so a loop has to test both: the first for failure,
// the second for whether there was a run. This step uses V_READ where the Init calls use V_OBJ.
RECERR L_LPGNextTextRun(_LS_OBJID id, Range* range, uint32_t* found) {
    return V_READ(Page, id, o.NextTextRun(range, found));
}

// Gives out a pointer to const text instead of filling a buffer, so the caller must not write
// through it. No length comes with it. It uses V_OBJ, unlike the format getters that follow; keep
// the macro when copying a line.
RECERR L_LPGGetTextRunText(_LS_OBJID id, const VWCHAR** text) {
    return V_OBJ(Page, id, o.GetTextRunText(text));
}
// Takes no range: it is about the run that the last L_LPGNextTextRun reached. The same holds for
// the getters below.
RECERR L_LPGGetTextRunFormat(_LS_OBJID id, _LS_CHARATTR* format) {
    return V_READ(Page, id, o.GetTextRunFormat(format));
}
RECERR L_LPGGetTextRunFontId(_LS_OBJID id, _LS_OBJID* font) {
    return V_READ(Page, id, o.GetTextRunFontId(font));
}
RECERR L_LPGGetTextRunLCharStyle(_LS_OBJID id, _LS_OBJID* style) {
    return V_READ(Page, id, o.GetTextRunLCharStyle(style));
}
// The value and isSet are separate outputs, so a value of 0 that was set can be told from an
// attribute that was not set. The format, font id and style getters above have no such flag.
RECERR L_LPGGetTextRunFontSize(_LS_OBJID id, int32_t* size, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunFontSize(size, isSet));
}
RECERR L_LPGGetTextRunFontStyle(_LS_OBJID id, uint32_t* style, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunFontStyle(style, isSet));
}
RECERR L_LPGGetTextRunUnderline(_LS_OBJID id, uint32_t* underline, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunUnderline(underline, isSet));
}
RECERR L_LPGGetTextRunStrikethrough(_LS_OBJID id, uint32_t* strikethrough, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunStrikethrough(strikethrough, isSet));
}
RECERR L_LPGGetTextRunForegroundColor(_LS_OBJID id, uint32_t* color, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunForegroundColor(color, isSet));
}
RECERR L_LPGGetTextRunBackgroundColor(_LS_OBJID id, uint32_t* color, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunBackgroundColor(color, isSet));
}
RECERR L_LPGGetTextRunSubSuperScript(_LS_OBJID id, uint32_t* subSuper, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunSubSuperScript(subSuper, isSet));
}
RECERR L_LPGGetTextRunLanguage(_LS_OBJID id, uint32_t* language, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunLanguage(language, isSet));
}
RECERR L_LPGGetTextRunCharSpacing(_LS_OBJID id, int32_t* spacing, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunCharSpacing(spacing, isSet));
}
RECERR L_LPGGetTextRunFontScale(_LS_OBJID id, int32_t* scale, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunFontScale(scale, isSet));
}
RECERR L_LPGGetTextRunTextDirection(_LS_OBJID id, uint32_t* direction, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunTextDirection(direction, isSet));
}
RECERR L_LPGGetTextRunFontVariant(_LS_OBJID id, uint32_t* variant, uint32_t* isSet) {
    return V_READ(Page, id, o.GetTextRunFontVariant(variant, isSet));
}
// Back to V_OBJ for the two make-up getters, which also have no isSet.
RECERR L_LPGGetTextRunMakeUpBits(_LS_OBJID id, uint32_t* bits) {
    return V_OBJ(Page, id, o.GetTextRunMakeUpBits(bits));
}
RECERR L_LPGGetTextRunFirstMakeUpBits(_LS_OBJID id, uint32_t* bits) {
    return V_OBJ(Page, id, o.GetTextRunFirstMakeUpBits(bits));
}

} // extern "C"
