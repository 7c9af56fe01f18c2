// A paragraph of a logical page (object type 26): the unit of text of the rebuilt layout.
//
// An area (or a table cell) makes it and lists it. The paragraph does not keep its text: it holds
// the id of one range in the physical page's range list, so its letters are the page's letters
// [first, last) and follow every letter edit made on the page. It carries an original and a current
// paragraph format (each with its own tabs), a link to a paragraph style of the page, three owned
// lists (text lines and form objects, field codes, cross references), a document paragraph
// attribute, a previous and a next paragraph, a cross-reference counter, a sparse flag, a shape,
// a text shape and a pixel top and bottom.
//
// Every lock on the paragraph holds one lock on the physical page and one on the logical page of
// its file, which the first lock finds through the page header (OnOpen): a paragraph opened by a
// caller keeps both pages open for as long. A page header without those pages fails the lock with
// L_ERROR_OBJID ("Parent PhysicalPage not exist" without a header; "Bad localId" for a page that
// cannot be opened).
//
// Deleting a paragraph (also as the child of an area being deleted) drops its range from the
// range list; its letters stay on the page.
//
// Stored record after the base part, little-endian:
//   u32 text range id; the original and the current paragraph format (layout by file version, see
//   blocks/TextFormat.h); u32 paragraph-style link; the text-element, field-code and
//   cross-reference lists (local-id lists); the document paragraph attribute, the previous and the
//   next paragraph (8 bytes each, as held); i32 cross-reference counter; u32 sparse flag; the shape
//   (bound, i32 count, the rectangles);
//   from 0x1010: the text shape; from 0x2002: i32 pixel top, i32 pixel bottom.
// A record without them gets an empty text shape and pixel top and bottom -1; such a file is
// written back without them. A count the record cannot hold is refused before anything is
// allocated.
#pragma once

#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "blocks/MaskedFormat.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLPPhysicalPage;
class CLLLogicalPage;
class CLTextRun;

namespace vantu {
class ObjectFactory;

// A paragraph format of the paragraph: the shared masked format with its tabs and tab cursor, and
// the raw forms that the paragraph's record and its tests use.
class OwnedParFormat : public CLParaFormat {
public:
    using CLParaFormat::Get;
    using CLParaFormat::Set;
    // The record with its tab pointer on the held tabs (null for none); valid until they change.
    _LS_PARATTR Get() const { return View(); }
    // Takes mask, fields and tabs exactly as given (the tabs unsorted, tabCount of them; a null
    // array with tabs is L_ERROR_PARAMETER, a negative count none).
    void Set(const _LS_PARATTR& attr, _LS_OBJID owner);
    void Write(CLObjData& buffer) const { Store(buffer); }
    bool Read(CLObjData& buffer) { return Load(buffer); }
};

} // namespace vantu

class CLLPara : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LPARA;

    // A new paragraph under `parentLocalId` (an area or a cell): no range, default formats with mask
    // 0, no style, empty lists, null links, counter 0, not sparse, empty shapes, pixel top and bottom
    // -1. The caller gives it its id, locks it and lists it.
    CLLPara(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLPara(CVantuObjList* table, CLObjData& record);
    ~CLLPara() override;

    // Take / give back one lock on the physical and one on the logical page of the file.
    void OnOpen() override;
    void OnClose() override;
    // Deletes the paragraph as every object is deleted, then drops its range (its letters stay).
    void Delete() override;
    void Write(CLObjData& buffer) override;

    // ---- for the paragraph's other operations and tests --------------------------------------------
    uint32_t GetTextRangeId() const { return m_textRangeId; }
    void SetTextRangeId(uint32_t id) { m_textRangeId = id; }
    vantu::OwnedParFormat& OriginalFormat() { return m_original; }
    vantu::OwnedParFormat& CurrentFormat() { return m_current; }
    uint32_t GetParaStyleId() const { return m_paraStyle; }
    void SetParaStyleId(uint32_t id) { m_paraStyle = id; }
    CLLocalIdList& TextElementList() { return m_textElements; }
    CLLocalIdList& FieldCodeList() { return m_fieldCodes; }
    CLLocalIdList& CrossRefList() { return m_crossRefs; }
    _LS_OBJID& DocParaAttr() { return m_docParaAttr; }
    _LS_OBJID& Prev() { return m_prev; }
    _LS_OBJID& Next() { return m_next; }
    int32_t& CrossRefCounter() { return m_crossRefCounter; }
    uint32_t& Sparse() { return m_sparse; }
    vantu::OwnedShape& Shape() { return m_shape; }
    vantu::OwnedShape& TextShape() { return m_textShape; }
    int32_t& PixTop() { return m_pixTop; }
    int32_t& PixBottom() { return m_pixBottom; }
    int32_t& TextRunIterator() { return m_textRunIterator; }
    // The two pages held open; L_ERROR_OBJID "Bad localId" when not held.
    CLPPhysicalPage& PhysicalPage();
    CLLLogicalPage& LogicalPage();

    // ---- object life, text region, reading and editing the text (LLPara_Text.cpp) -----------------------
    // The region is the page letters [first, last) of the paragraph's range; L is its length. Every
    // position but those of SetTextRegion and GetTextRegion counts from first: a relative range (f, l)
    // names the page letters [first + f, first + l), and must have 0 <= f, l <= L ("Wrong text region",
    // L_ERROR_PARAMETER); the page refuses f > l ("Wrong range"). A paragraph without a range reads as
    // the empty region (0, 0) and records "Null Range Id" as the last error without failing. Text
    // edits change the page's letters, ranges and runs, not the paragraph's record, except that the
    // first text put into an empty paragraph gives it a range over exactly that text.
    int32_t OpenLPara();
    int32_t CloseLPara();
    void DeleteLPara();
    // Takes the paragraph out of its parent and parks its identifier for an insert-this.
    void Save();
    // The page letters become the paragraph's text; 0 <= first <= last <= letter count, else
    // L_ERROR_RANGE "Too small or big value" and the old region stays.
    void SetTextRegion(_LS_COUNTRANGE region);
    void GetTextRegion(_LS_COUNTRANGE* region);
    // Appends one new-line letter (code 10) to the page and makes it the paragraph's only text; the
    // letters the paragraph held stay on the page. On failure the old region stays.
    void MakeEmptyPara();
    // The codes as a string ended by a zero unit / copies of the letters (null for an empty range),
    // in the calling thread's result buffer.
    void GetText(const VWCHAR** text);
    void GetTextPart(const VWCHAR** text, _LS_COUNTRANGE range);
    void GetLetters(const _LS_LETTER** letters, _LS_COUNTRANGE range);
    // Deletes the letters and the runs left empty.
    void DeleteText(_LS_COUNTRANGE range);
    // Insertions of at least one letter ("Wrong range" otherwise). A negative position puts them in
    // front of the first letter, 0 <= p < L after the letter p, p >= L after the last letter; all
    // three inside the paragraph, the letters joining the run of the letter they follow (of the first
    // letter when put in front). Into an empty paragraph they go at first (appended when first is the
    // letter count) and the paragraph is re-ranged over them; no other range takes them in.
    void InsertText(const VWCHAR* text, int32_t position);
    void InsertLetters(const _LS_LETTER* letters, int32_t count, int32_t position);
    // Default letters carrying the text's units overwrite the letters from 0 <= position <= L on; the
    // units past the paragraph's end are dropped.
    void ModifyText(int32_t position, const VWCHAR* text);
    // Copies of the source paragraph's letters of the range (the source may lie on another page of
    // the storage; an object that is not a paragraph is L_ERROR_OBJTYPE) inserted as InsertLetters
    // does. The move then deletes the very letters it copied from the source; a move into the middle
    // of its own source range is refused ("Wrong text region") before anything changes.
    void CopyText(_LS_OBJID source, _LS_COUNTRANGE range, int32_t position);
    void MoveText(_LS_OBJID source, _LS_COUNTRANGE range, int32_t position);
    // The rectangle and, when the pointer is given, the baseline of every letter of the range.
    void SetRect(_LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline);

    // ---- character formats of the text: the logical page's runs (LLPara_Format.cpp) -------------------
    // A walk yields the run pieces of the paragraph's text (or of a relative part of it) as relative
    // ranges. The paragraph holds one iterator slot of the page's runs, in memory only; a walk
    // function without one starts a walk over the whole paragraph (logged "Doesn't initialized").
    // Until the first piece of a walk is found, and after its last, there is no current run: the
    // getters then leave values as they are with set flag 0 and null identifiers, and the make-up
    // getters fail with L_FERROR_INTERNAL. With resolve, a field the run does not set comes from its
    // page character style, else from the character style of the paragraph's style, else it is the
    // default with flag 0; a linked object of another type counts as no style. The end rules are the
    // page's, for every walk of the page. Setters take a relative part (0 <= f, l <= L, else
    // L_ERROR_PARAMETER "Wrong text region") and leave the paragraph's record unchanged.
    void InitTextRunIterator();
    void SetTextRunIteratorPosition(_LS_COUNTRANGE part);
    void NextTextRun(_LS_COUNTRANGE* part, uint32_t* found);
    void SetEndOfTextRun(uint32_t makeUpBitsAfter, uint32_t endAfterTab);
    void SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBitsBefore);
    void GetTextRunText(const VWCHAR** text);
    void GetTextRunMakeUpBits(uint32_t* bits);
    void GetTextRunFirstMakeUpBits(uint32_t* bits);
    void GetTextRunLCharStyle(_LS_OBJID* style);
    void GetTextRunFontSize(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunFontStyle(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunUnderline(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunStrikethrough(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunSubSuperScript(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunForegroundColor(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunBackgroundColor(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunLanguage(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunCharSpacing(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunFontScale(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunTextDirection(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunFontVariant(uint32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetTextRunLFontId(_LS_OBJID* font, uint32_t resolve);
    // Mask 0, then the twelve fields through the getters above, each setting its bit when set.
    void GetTextRunFormat(_LS_CHARATTR* format, uint32_t resolve);
    // The logical document's view, for a page opened through its storage (DocFormatLinks.h); on a
    // page of no storage the page's own resolution.
    void GetTextRunDCharStyle(_LS_OBJID* style);
    void GetTextRunDCharFormat(_LS_CHARATTR* format);
    void GetTextRunDFontId(_LS_OBJID* font, uint32_t resolve);
    void GetTextRunDFontAttr(_LS_FONTATTR* attr);
    // Size and scale below 1 are refused ("negative font size after") before any run is cut.
    void SetFontSize(_LS_COUNTRANGE part, int32_t size);
    void SetFontStyle(_LS_COUNTRANGE part, uint32_t style, uint32_t replace);
    void SetUnderline(_LS_COUNTRANGE part, uint32_t underline);
    void SetStrikethrough(_LS_COUNTRANGE part, uint32_t strikethrough);
    void SetSubSuperScript(_LS_COUNTRANGE part, uint32_t subSuper);
    void SetForegroundColor(_LS_COUNTRANGE part, uint32_t color);
    void SetBackgroundColor(_LS_COUNTRANGE part, uint32_t color);
    void SetLanguage(_LS_COUNTRANGE part, uint32_t language);
    void SetCharSpacing(_LS_COUNTRANGE part, int32_t spacing);
    void SetFontScale(_LS_COUNTRANGE part, int32_t scale);
    void SetTextDirection(_LS_COUNTRANGE part, uint32_t direction);
    void SetFontVariant(_LS_COUNTRANGE part, uint32_t variant);
    void SetFontId(_LS_COUNTRANGE part, _LS_OBJID font);
    void SetLCharStyle(_LS_COUNTRANGE part, _LS_OBJID style);
    void SetCharFormat(_LS_COUNTRANGE part, _LS_CHARATTR format);
    void ClearCharFormatSetBits(_LS_COUNTRANGE part, uint32_t bits);
    // Replaces the make-up bits of the letter at 0 <= position < L ("Wrong char Position").
    void SetMakeUpBits(int32_t position, uint32_t bits);
    // Gives the iterator slot back to the page's runs when they are at hand; never fails.
    void ReleaseTextRunSlot() noexcept;
    // The page letters of a relative part, checked as the setters check it.
    _LS_COUNTRANGE PagePart(_LS_COUNTRANGE part);
    // A document identifier the paragraph keeps whole, with the slot of the paragraph's table.
    _LS_OBJID WholeDocId(_LS_OBJID id) const;

    // ---- paragraph formats (LLPara_Format.cpp) ------------------------------------------------------------
    // Two formats with their own tabs: the original one, reached whole, and the current one. The
    // rules of blocks/MaskedFormat.h hold: a refused value changes nothing. With resolve, the current
    // format's unset fields come from the paragraph style (one step); a dead style link is forgotten
    // in memory, a link to another kind of object gives nothing. Tabs handed out are copies in the
    // calling thread's result buffer.
    void SetOrigParFormat(_LS_PARATTR format);
    void SetOrigTabs(const _LS_TAB* tabs, int32_t count);
    void ClearOrigParFormatSetBits(uint32_t bits);
    void GetOrigParFormat(_LS_PARATTR* format);
    void GetOrigTabs(_LS_TAB** tabs, int32_t* count);
    void SetParFormat(_LS_PARATTR format);
    void SetTabs(const _LS_TAB* tabs, int32_t count);
    void ClearParFormatSetBits(uint32_t bits);
    void GetParFormat(_LS_PARATTR* format, uint32_t resolve);
    void GetTabs(_LS_TAB** tabs, int32_t* count);
    // In a storage with a document paragraph attribute, the attribute's format completed from its
    // document paragraph style; otherwise GetParFormat with resolve.
    void GetDParaFormat(_LS_PARATTR* format);
    void SetAlignment(uint32_t alignment);
    void SetFirstLineIndent(int32_t indent);
    void SetLeftIndent(int32_t indent);
    void SetRightIndent(int32_t indent);
    void SetSpaceBefore(int32_t space);
    void SetSpaceAfter(int32_t space);
    void SetLineSpacing(_LS_LINESPACING spacing);
    void SetBullets(_LS_BULLETS bullets);
    void SetPagination(_LS_PAGINATION pagination);
    void SetDropCap(_LS_DROPCAP dropCap);
    void GetAlignment(_LE_ALIGNMENT* value, uint32_t* isSet, uint32_t resolve);
    void GetFirstLineIndent(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetLeftIndent(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetRightIndent(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetSpaceBefore(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetSpaceAfter(int32_t* value, uint32_t* isSet, uint32_t resolve);
    void GetLineSpacing(_LS_LINESPACING* value, uint32_t* isSet, uint32_t resolve);
    void GetBullets(_LS_BULLETS* value, uint32_t* isSet, uint32_t resolve);
    void GetPagination(_LS_PAGINATION* value, uint32_t* isSet, uint32_t resolve);
    void GetDropCap(_LS_DROPCAP* value, uint32_t* isSet, uint32_t resolve);
    void AddTab(_LS_TAB tab);
    // No tab at the position: the warning "Tab Not Found", and the call succeeds.
    void DeleteTab(_LS_TAB tab);
    void DeleteAllTabs();
    void InitTabIterator();
    void NextTab(_LS_TAB* tab, uint32_t* found);
    // Keeps the local part (0 unlinks); the getter gives it on the paragraph's page, unchecked.
    void SetLParaStyle(_LS_OBJID style);
    void GetLParaStyle(_LS_OBJID* style);
    // ---- text elements, field codes, cross references, word infos and links (LLPara_Content.cpp) ----
    // The text-element list holds text lines (31) and form objects (56 to 60); insert-this takes any
    // parked object of the file except the paragraph itself and its ancestors, and every use of an
    // entry checks its type. The field-code and cross-reference lists give their children's ranges
    // relative to the paragraph's first letter, without clamping; (-1, -1) and the null id at the end.
    // The list operations follow vantu::ChildList (blocks/ChildList.h).
    vantu::ChildList TextElements();
    vantu::ChildList FieldCodes();
    vantu::ChildList CrossRefs();
    _LS_OBJID AddLTextLine();
    _LS_OBJID InsertLTextLine(_LS_OBJID after);
    void InsertThisLTextLine(_LS_OBJID after);
    // A form object of type 56 to 59 or 60 made by the class its family installs
    // (vantu::SetTextElementMaker); without one, L_FERROR_INTERNAL and nothing made.
    _LS_OBJID AddForm(uint32_t type);
    _LS_OBJID InsertForm(uint32_t type, _LS_OBJID after);
    void CreateTextElementIterator(L_ITERATOR* handle);
    void DeleteTextElementIterator(L_ITERATOR handle);
    void InitTextElementIterator(L_ITERATOR handle, int32_t fromEnd);
    void NextTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    void PrevTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    void ChangeTextElementOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfTextElement(uint32_t* count);
    // 1 when a text element is a form object, else 0; moves the list's own cursor.
    void IsFormInPara(uint32_t* result);

    // A new field code over the paragraph-relative range; the range is checked before anything is
    // made.
    _LS_OBJID AddLFieldCode(_LS_COUNTRANGE range);
    void CreateLFieldCodeIterator(L_ITERATOR* handle);
    void DeleteLFieldCodeIterator(L_ITERATOR handle);
    void InitLFieldCodeIterator(L_ITERATOR handle, int32_t fromEnd);
    void NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle);
    void PrevLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle);
    void GetNumberOfLFieldCode(uint32_t* count);
    // Puts the cursor on the first field code, without a warning; the range is not used here.
    void InitLFieldCodeIteratorInRange(_LS_COUNTRANGE range, L_ITERATOR handle);
    _LS_OBJID AddLCrossRef();
    void CreateLCrossRefIterator(L_ITERATOR* handle);
    void DeleteLCrossRefIterator(L_ITERATOR handle);
    void InitLCrossRefIterator(L_ITERATOR handle, int32_t fromEnd);
    void NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle);
    void PrevLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* id, L_ITERATOR handle);
    void GetNumberOfLCrossRef(uint32_t* count);
    void InitLCrossRefIteratorInRange(_LS_COUNTRANGE range, L_ITERATOR handle);

    // The physical page's one word-info walk over the paragraph's letters / over the page range.
    void InitPWordInfoIterator();
    void NextPWordInfoId(_LS_OBJID* id, _LS_COUNTRANGE* range);
    void InitPWordInfoIteratorInRange(_LS_COUNTRANGE range);

    void SetDParaAttrId(_LS_OBJID attr);
    void GetDParaAttrId(_LS_OBJID* attr);
    void SetNextLPara(_LS_OBJID para);
    void GetNextLPara(_LS_OBJID* para);
    void SetPrevLPara(_LS_OBJID para);
    void GetPrevLPara(_LS_OBJID* para);
    void GetCrossRefCounter(uint32_t* count);
    void SetSparse(uint32_t sparse);
    void GetSparse(uint32_t* sparse);
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetTextShape(_LS_SHAPE shape);
    void GetTextShape(_LS_SHAPE* shape);
    void SetPixelRange(int32_t top, int32_t bottom);
    // Either pointer may be null.
    void GetPixelRange(int32_t* top, int32_t* bottom);

    // A child leaves the list of its type, or else whichever of the three lists holds it.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // The counter of the cross references that target the paragraph; it never goes below 0.
    void AddCrossRef() override;
    void ReleaseCrossRef() override;
    // Clears the document attribute and the previous and next paragraph, and the cross references'
    // targets.
    void ResetLinks() override;
    // Deletes the text elements, then the field codes, then the cross references.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;

private:
    // ---- the formats' helpers (LLPara_Format.cpp) ----
    // Starts the walk when the paragraph holds none; the current run, null when there is none.
    void StartWalk(_LS_COUNTRANGE pageRange);
    void LazyStart();
    const CLTextRun* CurrentRun();
    template <class M, class V>
    void GetRunField(const vantu::CharField<M>& field, V* value, uint32_t* isSet, uint32_t resolve);
    // Calls look(style) on the run's page character style, then on the character style of the
    // paragraph's style, until it returns true; true when one did.
    template <class Look> bool LookInCharStyles(const CLTextRun* run, Look&& look);
    // Hands the part's page range to `apply`, after the part's check and `check` (which refuses a
    // bad value before anything changes, also for a part without letters).
    template <class Apply> void FormatPart(_LS_COUNTRANGE part, Apply&& apply);
    template <class Check, class Apply> void FormatPart(_LS_COUNTRANGE part, Check&& check, Apply&& apply);
    template <class M, class V> void SetParField(const vantu::ParField<M>& field, V value);
    template <class M, class V>
    void GetParField(const vantu::ParField<M>& field, V* value, uint32_t* isSet, uint32_t resolve);
    // The document character style of the current run (null outside a storage or when none).
    _LS_OBJID RunDCharStyle();
    bool m_onPiece = false;

    // One page held by the paragraph: its local id (kept once found) and, while locks are held, the
    // object and how many of the paragraph's locks it stands for.
    struct HeldPage {
        uint32_t id = 0;
        CVantuObject* object = nullptr;
        int32_t locks = 0;
    };
    void Hold(HeldPage& page, uint32_t type);
    void Release(HeldPage& page);

    uint32_t m_textRangeId = 0;
    vantu::OwnedParFormat m_original;
    vantu::OwnedParFormat m_current;
    uint32_t m_paraStyle = 0;
    CLLocalIdList m_textElements;
    CLLocalIdList m_fieldCodes;
    CLLocalIdList m_crossRefs;
    _LS_OBJID m_docParaAttr = 0;
    _LS_OBJID m_prev = 0;
    _LS_OBJID m_next = 0;
    int32_t m_crossRefCounter = 0;
    uint32_t m_sparse = 0;
    vantu::OwnedShape m_shape;
    int32_t m_pixTop = -1;
    int32_t m_pixBottom = -1;
    vantu::OwnedShape m_textShape;
    // Not stored.
    HeldPage m_physical;
    HeldPage m_logical;
    int32_t m_textRunIterator = -1;
};

// Registers the load forms of the paragraph and the area (types 26, 13).
void RegisterLogicalContainerClasses(vantu::ObjectFactory& factory);

namespace vantu {
// Installs the class that a paragraph's text-element list makes for a form type (56 to 60) and
// returns the one it replaces; other types are refused (null returned).
ChildList::Make SetTextElementMaker(uint32_t type, ChildList::Make make);
// Registers the text line, cross reference and field code (types 31, 19, 20) and the letter
// ranges the text walk of output paragraphs reads of paragraphs and text lines.
void RegisterLogicalTextClasses(ObjectFactory& factory);
} // namespace vantu
