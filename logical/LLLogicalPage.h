// The logical page of a page file (object type 24): the root of the page's rebuilt layout.
//
// The page header creates it (at most one per page file) and keeps its local id. It carries the
// page geometry of the rebuilt layout (page size, margin, an ideal page size with a displacement, a
// page number), seven ordered child lists of objects in the same file, and the local id of the
// page's character-format runs (CLTextRanges), which it creates together with itself.
//
// The letters belong to the physical page of the same file. While the logical page is locked it
// holds, per lock of its own, one lock on its runs and one on the physical page (OnOpen finds the
// physical page through the page header and fails with L_ERROR_OBJID when the header names one that
// cannot be had; while the header has none, the page counts as a page without letters), and through
// them it edits the letters with the runs following, formats any letter range (splitting and
// merging runs), and walks the runs piece by piece: with its own iterator (the exported
// functions) or with iterator handles (other objects of the library). An operation that needs the
// physical page or the runs while they are not held fails with L_ERROR_OBJID "Bad localId".
//
// Walking: the Init, Create, Delete, SetEndOf and Next methods record the warning "Object Not
// Opend" when the caller has not opened the page (fewer than two locks) and go on. The page's own
// iterator does not exist before its first initialisation: until then NextTextRun ends at once and
// the getters answer as for a walk without a current run. A handle that the runs did not hand out
// is L_ERROR_PARAMETER.
//
// Stored record after the base part, little-endian:
//   page size (i32 width, height); margin (i32 top, bottom, right, left); the area-like, extra
//   framed, article, paragraph style, character style and font lists (local-id lists); u32 text
//   ranges id; the collection list;
//   from 0x1010 (not 0xFFFFFFFF): ideal page size (i32 width, height), displacement (i32 x, y),
//   i32 page number.
// A record without the last three gets the ideal page size equal to its page size, displacement
// (0, 0) and page number 0; such a file is written back without them.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// out-argument is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL (L_FERROR_MEMORY while the record's own fields are written).
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLPPhysicalPage;
class CLTextRanges;
class CLTextRun;

namespace vantu {
class ObjectFactory;
}

class CLLLogicalPage : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LLOGICALPAGE;

    // A new page under `parentLocalId` (the page header) with default size and margins, ideal page
    // size (0, 0), displacement (0, 0), page number 0, seven empty lists and no own iterator. It
    // registers its CLTextRanges in `table` at once; the page itself gets no id and no lock here (the
    // caller gives both, and SetId then makes the page the runs' parent).
    CLLLogicalPage(CVantuObjList* table, uint32_t parentLocalId);
    // The load form.
    CLLLogicalPage(CVantuObjList* table, CLObjData& record);
    // The factory's check: the load form's reader with sinks that keep nothing.
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLLLogicalPage() override;

    // Take / give back one lock on the runs and one on the physical page.
    void OnOpen() override;
    // The runs (the ones last seen) and the physical page are held still, as they were, and hold
    // what they hold still.
    bool HoldsStill() const override;
    void OnClose() override;
    void Dump(char* buffer, size_t size) override;
    // Takes an area, column, multi-column or rule line out of the area-like list, a framed box out
    // of the extra framed list when it is there (else the area-like list), an article, character
    // style, collection, font or paragraph style out of its list. A child that insert-this put into
    // another kind's list is taken out of that one; a type no list holds removes nothing. The page
    // is marked modified.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // The members of the area-like, extra framed, article and collection lists drop their links to
    // objects outside the page. A member that cannot be opened is logged and skipped.
    void ResetLinks() override;
    // Deletes every member of the seven lists, then the runs with their text ranges.
    void DeleteChildren() override;
    void SetId(uint32_t localId) override;
    void Write(CLObjData& buffer) override;

    // ---- the page object -----------------------------------------------------------------------------
    void OpenLLogicalPage();
    void CloseLLogicalPage();
    void DeleteLLogicalPage();
    // Detaches the page from the page header and parks its identifier as the scratch id.
    void Save();
    void SetPageSize(_LS_PAGESIZE size);
    void GetPageSize(_LS_PAGESIZE* size);
    // Stores the margin with negative sides set to 0, then refuses a negative side with
    // L_ERROR_PARAMETER "negative margins" (the clamped margin stays stored).
    void SetMargin(_LS_MARGIN margin);
    void GetMargin(_LS_MARGIN* margin);
    void SetLogicalPageSize(_LS_PAGESIZE size);
    void GetLogicalPageSize(_LS_PAGESIZE* size);
    void SetDisplacement(int32_t x, int32_t y);
    void GetDisplacement(int32_t* x, int32_t* y) const;
    void SetPageNumber(int32_t number);
    void GetPageNumber(int32_t* number);

    // ---- letters (the physical page does the editing; the runs follow) --------------------------------
    void SetMakeUpBits(int32_t position, uint32_t bits);
    // A position at or after the last letter appends (AddLetters).
    void InsertAfterLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // A position at or after the letter count appends (AddLetters).
    void InsertBeforeLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // Appends the letters and covers them with a run of their own.
    void AddLetters(const _LS_LETTER* letters, int32_t count);
    // Deletes the letters and the runs left empty.
    void DeleteLetters(_LS_COUNTRANGE range);
    void ModifyLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // For editors that delete letters on the physical page themselves; the range is not used.
    void RemoveEmptyTextRuns(_LS_COUNTRANGE range);

    // ---- formatting a letter range [first, last) -------------------------------------------------------
    // Each splits the runs at the range's bounds, changes every run inside and merges runs that
    // became equal with their neighbours. Positions beyond the letters are ignored; a negative bound
    // is L_FERROR_INTERNAL; size and scale below 1 are L_ERROR_PARAMETER (splits stay, no format
    // changes). Identifiers of fonts and styles are stored as their local id, not looked up.
    void SetLCharStyle(_LS_COUNTRANGE range, _LS_OBJID style);
    void SetCharFormat(_LS_COUNTRANGE range, _LS_CHARATTR format);
    void ClearCharFormatSetBits(_LS_COUNTRANGE range, uint32_t bits);
    void SetLFontId(_LS_COUNTRANGE range, _LS_OBJID font);
    void SetFontSize(_LS_COUNTRANGE range, int32_t size);
    void SetFontStyle(_LS_COUNTRANGE range, uint32_t style, uint32_t replace);
    void SetUnderline(_LS_COUNTRANGE range, uint32_t underline);
    void SetForegroundColor(_LS_COUNTRANGE range, uint32_t color);
    void SetBackgroundColor(_LS_COUNTRANGE range, uint32_t color);
    void SetStrikethrough(_LS_COUNTRANGE range, uint32_t strikethrough);
    void SetSubSuperScript(_LS_COUNTRANGE range, uint32_t subSuper);
    void SetLanguage(_LS_COUNTRANGE range, uint32_t language);
    void SetCharSpacing(_LS_COUNTRANGE range, int32_t spacing);
    void SetFontScale(_LS_COUNTRANGE range, int32_t scale);
    void SetTextDirection(_LS_COUNTRANGE range, uint32_t direction);
    void SetFontVariant(_LS_COUNTRANGE range, uint32_t variant);

    // ---- walking the runs -------------------------------------------------------------------------------
    // The forms without a handle use the page's own iterator, which each initialisation replaces.
    void InitTextRunIterator();
    void InitTextRunIteratorInRange(_LS_COUNTRANGE range);
    void InitTextRunIteratorInRange(_LS_COUNTRANGE range, int32_t handle);
    void CreateTextRunIterator(int32_t* handle);
    // A negative handle is ignored.
    void DeleteTextRunIterator(int32_t handle);
    // Page-wide rules for every iterator of the page: a piece ends after a letter with any of the
    // make-up bits and, when `stopAfterTab` is not 0, after each tab; / before a letter with any of
    // the bits. 0 switches a rule off.
    void SetEndOfTextRun(uint32_t makeUpBits, uint32_t stopAfterTab);
    void SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits);
    // The next piece: found 1 and its letters (clipped to the walked range), or found 0 and (-1, -1).
    void NextTextRun(_LS_COUNTRANGE* range, uint32_t* found);
    void NextTextRun(_LS_COUNTRANGE* range, uint32_t* found, int32_t handle);

    // Getters of the last piece and its run. Without a current run: text and format are not
    // written, the ids are null, a field's value is not written and its flag is 0, and the make-up
    // getters fail with L_FERROR_INTERNAL. The flag pointer may be null.
    void GetTextRunText(const VWCHAR** text);
    void GetTextRunText(const VWCHAR** text, int32_t handle);
    void GetTextRunFormat(_LS_CHARATTR* format);
    void GetTextRunFormat(_LS_CHARATTR* format, int32_t handle);
    void GetTextRunFontId(_LS_OBJID* font);
    void GetTextRunFontId(_LS_OBJID* font, int32_t handle);
    void GetTextRunLCharStyle(_LS_OBJID* style);
    void GetTextRunLCharStyle(_LS_OBJID* style, int32_t handle);
    void GetTextRunFontSize(int32_t* size, uint32_t* isSet);
    void GetTextRunFontSize(int32_t* size, int32_t handle, uint32_t* isSet);
    void GetTextRunFontStyle(uint32_t* style, uint32_t* isSet);
    void GetTextRunFontStyle(uint32_t* style, int32_t handle, uint32_t* isSet);
    void GetTextRunUnderline(uint32_t* underline, uint32_t* isSet);
    void GetTextRunUnderline(uint32_t* underline, int32_t handle, uint32_t* isSet);
    void GetTextRunStrikethrough(uint32_t* strikethrough, uint32_t* isSet);
    void GetTextRunStrikethrough(uint32_t* strikethrough, int32_t handle, uint32_t* isSet);
    void GetTextRunSubSuperScript(uint32_t* subSuper, uint32_t* isSet);
    void GetTextRunSubSuperScript(uint32_t* subSuper, int32_t handle, uint32_t* isSet);
    void GetTextRunForegroundColor(uint32_t* color, uint32_t* isSet);
    void GetTextRunForegroundColor(uint32_t* color, int32_t handle, uint32_t* isSet);
    void GetTextRunBackgroundColor(uint32_t* color, uint32_t* isSet);
    void GetTextRunBackgroundColor(uint32_t* color, int32_t handle, uint32_t* isSet);
    void GetTextRunLanguage(uint32_t* language, uint32_t* isSet);
    void GetTextRunLanguage(uint32_t* language, int32_t handle, uint32_t* isSet);
    void GetTextRunCharSpacing(int32_t* spacing, uint32_t* isSet);
    void GetTextRunCharSpacing(int32_t* spacing, int32_t handle, uint32_t* isSet);
    void GetTextRunFontScale(int32_t* scale, uint32_t* isSet);
    void GetTextRunFontScale(int32_t* scale, int32_t handle, uint32_t* isSet);
    void GetTextRunTextDirection(uint32_t* direction, uint32_t* isSet);
    void GetTextRunTextDirection(uint32_t* direction, int32_t handle, uint32_t* isSet);
    void GetTextRunFontVariant(uint32_t* variant, uint32_t* isSet);
    void GetTextRunFontVariant(uint32_t* variant, int32_t handle, uint32_t* isSet);
    // Make-up bits of the piece's last letter (not written for an empty piece) / first letter.
    void GetTextRunMakeUpBits(uint32_t* bits);
    void GetTextRunMakeUpBits(uint32_t* bits, int32_t handle);
    void GetTextRunFirstMakeUpBits(uint32_t* bits);
    void GetTextRunFirstMakeUpBits(uint32_t* bits, int32_t handle);

    // ---- the seven child lists (vantu::ChildList, blocks/ChildList.h) ---------------------------------
    // Each export of a list is one line over its accessor; Add and Insert name the class they make:
    //     _LS_OBJID L_LPGAddLColumn(_LS_OBJID p) { return V_ID(Page, p, o.Arealike().Add<CLLColumn>()); }
    //     RECERR L_LPGNextArealikeId(_LS_OBJID p, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
    //         return V_OBJ(Page, p, o.Arealike().Next(id, type, it)); }
    //     RECERR L_LPGNextArticleId(_LS_OBJID p, _LS_OBJID* id, L_ITERATOR it) {
    //         return V_OBJ(Page, p, o.Articles().Next(id, it)); }
    // The area-like list reports each child's type while walking; the six side lists report
    // identifiers only. The paragraph style, character style and font lists offer Add and the walk
    // but no Insert, InsertParked or ChangeOrder. Every list's insert-this is type-blind (an entry's
    // type is checked where the entry is used) and a refused one parks the identifier again.
    vantu::ChildList Arealike() { return List(m_areaLike); }
    vantu::ChildList ExtraFramed() { return List(m_framed); }
    vantu::ChildList Articles() { return List(m_articles); }
    vantu::ChildList ParaStyles() { return List(m_paraStyles); }
    vantu::ChildList CharStyles() { return List(m_charStyles); }
    vantu::ChildList Fonts() { return List(m_fonts); }
    vantu::ChildList Collections() { return List(m_collections); }

    // ---- for the page header, other families and tests -----------------------------------------------
    uint32_t GetTextRangesId() const { return m_textRangesId; }
    _LS_PAGESIZE GetPageSize() const { return m_pageSize; }
    _LS_MARGIN GetMargin() const { return m_margin; }
    _LS_PAGESIZE GetIdealPageSize() const { return m_idealPageSize; }
    _LS_POSITION GetDisplacement() const { return m_displacement; }
    int32_t GetPageNumber() const { return m_pageNumber; }
    int32_t GetOwnTextRunIterator() const { return m_ownIterator; }
    // The runs and the physical page held open; L_ERROR_OBJID "Bad localId" when not held.
    CLTextRanges& TextRanges();
    CLPPhysicalPage& PhysicalPage();
    CLLocalIdList& AreaLikeList() { return m_areaLike; }
    CLLocalIdList& FramedList() { return m_framed; }
    CLLocalIdList& ArticleList() { return m_articles; }
    CLLocalIdList& ParaStyleList() { return m_paraStyles; }
    CLLocalIdList& CharStyleList() { return m_charStyles; }
    CLLocalIdList& FontList() { return m_fonts; }
    CLLocalIdList& CollectionList() { return m_collections; }

private:
    vantu::ChildList List(CLLocalIdList& list) {
        return vantu::ChildList(*this, list, "LLLogicalPage", vantu::kLogical);
    }
    // Gives back every lock the page holds on its runs and its physical page.
    void ReleaseHeld() noexcept;
    void DeleteTextRanges();
    // The formatting steps shared by every setter; `change` is applied to each run inside the range.
    // `check` (given the runs' identifier) refuses a bad value first, before any run is cut, also
    // for a range without letters.
    template <class Change> void FormatRange(_LS_COUNTRANGE range, Change&& change);
    template <class Check, class Change>
    void FormatRange(_LS_COUNTRANGE range, Check&& check, Change&& change);
    // The current run of a handle's slot (null when none) and its clipped piece; the own iterator
    // before its first initialisation (handle -1) has neither.
    CLTextRun* CurrentRun(int32_t handle, _LS_COUNTRANGE* piece);
    // The page's own iterator made anew in the runs (the old one deleted); returns the runs.
    CLTextRanges& RenewOwnIterator();
    // `own`: the page's own iterator, which may have no slot yet (handle -1).
    template <class T, class Getter>
    void GetField(T* value, int32_t handle, bool own, uint32_t* isSet, Getter getter);

    // The fields behind the base part, in their stored order, read into the page by the load form
    // and into sinks by the check (`Page` names its fields as the page does).
    template <class Page> static void ReadFields(CLObjData& record, Page& page);

    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    CLLocalIdList m_areaLike;
    CLLocalIdList m_framed;
    CLLocalIdList m_articles;
    CLLocalIdList m_paraStyles;
    CLLocalIdList m_charStyles;
    CLLocalIdList m_fonts;
    uint32_t m_textRangesId = 0;
    CLLocalIdList m_collections;
    _LS_PAGESIZE m_idealPageSize{};
    _LS_POSITION m_displacement{};
    int32_t m_pageNumber = 0;
    // Not stored: found through the page header on the first open.
    uint32_t m_physicalPageId = 0;
    CLPPhysicalPage* m_physicalPage = nullptr;
    CLTextRanges* m_textRanges = nullptr;
    // Locks held on each of the two (one per lock of the page that found it), and the runs object
    // last held (never dereferenced: it tells a reloaded object from the one the slots belong to).
    int32_t m_runsLocks = 0;
    int32_t m_pageLocks = 0;
    const CVantuObject* m_runsSeen = nullptr;
    // Handle of the page's own text-run iterator; -1 for none. Never stored.
    int32_t m_ownIterator = -1;
};

// Registers the load forms of types 24 and 53 with the object factory.
void RegisterLogicalPageClasses(vantu::ObjectFactory& factory);
