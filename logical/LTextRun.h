// One character-format run of a logical page: a stretch of the page's letters with the character
// format, the page font and the page character style that those letters carry.
//
// A run keeps no letter positions of its own. It holds a text range of the physical page (a range
// id), which the page moves with every insertion and deletion of letters, so the run follows its
// letters without work. The run owns that range: removing the run deletes it.
//
// Runs live in the run list of their CLTextRanges, which links, indexes and frees them; a run
// reaches the physical page through it. The run operations mark nothing modified: the operation of
// CLTextRanges or of the logical page that calls them does. Failures of the physical page pass on
// stamped with this unit; anything else becomes L_FERROR_INTERNAL with an empty message.
#pragma once

#include <cstdint>

#include "VantuRecords.h"

class CLTextRanges;

class CLTextRun {
public:
    // A new run over `range` with the default format, no font and no character style; its range is
    // added to the owner's physical page, which refuses a read-only file and a range outside
    // [0, letter count]. The run is not linked.
    CLTextRun(CLTextRanges* owner, _LS_COUNTRANGE range);
    // A run over an existing range id (loading, splitting): the default format, not linked.
    CLTextRun(CLTextRanges* owner, uint32_t rangeId);
    virtual ~CLTextRun();
    CLTextRun(const CLTextRun&) = delete;
    CLTextRun& operator=(const CLTextRun&) = delete;

    uint32_t GetRangeId() const { return m_rangeId; }
    CLTextRun* GetNext() const { return m_next; }
    CLTextRun* GetPrev() const { return m_prev; }
    CLTextRanges* GetOwner() const { return m_owner; }

    // The run's letters, as the physical page holds its range.
    void GetRange(_LS_COUNTRANGE* range) const;
    _LS_COUNTRANGE Range() const;
    // The text of `range` (normally a piece of this run) in the calling thread's result buffer.
    void GetText(_LS_COUNTRANGE range, const VWCHAR** text) const;

    // Splits the run at `position`: when the position lies strictly inside the run, a new run with
    // the letters from the position on and a copy of the format, font and style is linked right
    // after this one and returned; otherwise nothing happens and this run is returned.
    CLTextRun* Split(int32_t position);
    // Merges this run into the run before it when both are equal (EqualTo) and adjacent; returns the
    // run that remains (this one is freed by a merge).
    CLTextRun* MergeWithPrev();
    // When the run after this one has the same set mask and begins where this one ends: removes the
    // empty runs that follow at this run's end, then takes in the following run when it is equal
    // and adjacent. Returns this run.
    CLTextRun* MergeWithNext();
    // Deletes the run's range, unlinks the run and frees it.
    void Remove();

    // Same whole format (mask and all twelve fields), font and character style.
    bool EqualTo(const CLTextRun& other) const;

    // ---- the character format -----------------------------------------------------------------------
    // ORs the given mask in and copies the fields it flags. A flagged size or scale below 1 is refused
    // with L_ERROR_PARAMETER ("negative font size after" / "negative font scale") and nothing changes.
    void SetCharFormat(const _LS_CHARATTR& format);
    // Clears the bits from the mask; the values stay.
    void ClearCharFormatSetBits(uint32_t bits);
    void GetCharFormat(_LS_CHARATTR* format) const;
    const _LS_CHARATTR& Format() const { return m_format; }

    void SetLFontId(uint32_t localId) { m_fontId = localId; }
    void SetLCharStyle(uint32_t localId) { m_styleId = localId; }
    // The id; 1 when it is not 0.
    uint32_t GetLFontId(uint32_t* localId) const;
    uint32_t GetLCharStyle(uint32_t* localId) const;

    // Field setters: store the value and set the field's bit. Size and scale below 1 are refused as
    // in SetCharFormat. A style without its bit set counts as 0 when ORed into (replace 0).
    void SetFontSize(int32_t size);
    void SetFontStyle(uint32_t style, uint32_t replace);
    void SetUnderline(uint32_t underline);
    void SetStrikethrough(uint32_t strikethrough);
    void SetSubSuperScript(uint32_t subSuper);
    void SetForegroundColor(uint32_t color);
    void SetBackgroundColor(uint32_t color);
    void SetLanguage(uint32_t language);
    void SetCharSpacing(int32_t spacing);
    void SetFontScale(int32_t scale);
    void SetTextDirection(uint32_t direction);
    void SetFontVariant(uint32_t variant);
    // The value checks of those setters on their own, for a caller that refuses a bad value before
    // any run is cut or changed, whatever the range holds; the failure carries `id`.
    static void CheckFontSize(int32_t size, _LS_OBJID id);
    static void CheckFontScale(int32_t scale, _LS_OBJID id);
    static void CheckCharFormat(const _LS_CHARATTR& format, _LS_OBJID id);

    // Field getters: the value, whether its bit is set or not; the result is the bit as 0 or 1.
    uint32_t GetFontSize(int32_t* size) const;
    uint32_t GetFontStyle(uint32_t* style) const;
    uint32_t GetUnderline(uint32_t* underline) const;
    uint32_t GetStrikethrough(uint32_t* strikethrough) const;
    uint32_t GetSubSuperScript(uint32_t* subSuper) const;
    uint32_t GetForegroundColor(uint32_t* color) const;
    uint32_t GetBackgroundColor(uint32_t* color) const;
    uint32_t GetLanguage(uint32_t* language) const;
    uint32_t GetCharSpacing(int32_t* spacing) const;
    uint32_t GetFontScale(int32_t* scale) const;
    uint32_t GetTextDirection(uint32_t* direction) const;
    uint32_t GetFontVariant(uint32_t* variant) const;

private:
    friend class CLTextRanges;

    uint32_t Bit(uint32_t bit) const { return (m_format.set & bit) != 0 ? 1u : 0u; }
    // Split for a caller that has just read the run's range (`range`, as Range() gives it).
    CLTextRun* SplitKnown(_LS_COUNTRANGE range, int32_t position);
    // Split's work on the run's range, without a guard of its own.
    CLTextRun* SplitWithin(_LS_COUNTRANGE range, int32_t position);
    // Failures carry the identifier of the runs object.
    _LS_OBJID OwnerId() const;

    uint32_t m_rangeId = 0;
    _LS_CHARATTR m_format;
    uint32_t m_fontId = 0;
    uint32_t m_styleId = 0;
    CLTextRun* m_next = nullptr;
    CLTextRun* m_prev = nullptr;
    CLTextRanges* m_owner;

    // The owner's search tree over the runs in list order (a treap): lets a letter position find its
    // run without walking the list. Only CLTextRanges touches these.
    CLTextRun* m_left = nullptr;
    CLTextRun* m_right = nullptr;
    CLTextRun* m_up = nullptr;
    uint32_t m_priority = 0;
};
