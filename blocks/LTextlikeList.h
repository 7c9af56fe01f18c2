// The ordered list of the text-like objects that make up the text of an output paragraph: logical
// paragraphs (26), text lines (31), form groups (56), check boxes (57), circle texts (58), input
// lines (59), fill graphics (60), and the constant tab and new line (local ids 0xFFFFFFFF and
// 0xFFFFFFFE, types 54 and 55), which name no object.
//
// The identifiers behave as those of CLObjIdList (LObjIdList.h): full identifiers, matched on page
// and local id (bits 16-63), handed out in the slot of the list's table, stored as passed;
// duplicates are allowed; an identifier whose object has vanished is dropped wherever the list
// meets it (steps, counts, the arguments of InsertAfter and ChangeOrder), without changing the
// spare count. Without a table no existence test is made, and the text walk refuses to start.
//
// Walks. A caller takes an iterator entry (CreateIterator), names it by its index and gives it
// back (DeleteIterator). An entry has two cursors: the id cursor of the plain walk (InitIterator,
// Next) and the text cursor of the text walk (ResetTextIterator, OpenNextTextlike, NextTextRun).
// Before an identifier leaves the list, every cursor standing on it moves to the one that follows.
// An index that names no entry in use is L_ERROR_PARAMETER "Unknown iterator" and touches nothing;
// DeleteIterator of such an index does nothing.
//
// The text walk opens the objects one after the other. For each it holds (two locks: GetObject
// and Lock) the object and the physical and logical page of its page, and reads its letters run by
// run through a text-run iterator of the logical page, reporting every run in running text offsets
// across the whole paragraph: an object's text begins where the previous one's ended, a tab or new
// line takes one unit and comes out as an empty run at its own offset. Consecutive objects on the
// same page keep the held pages. Releasing the logical page first gives its text-run iterator back,
// and an entry holds at most one: opening an object that makes none gives back the one it held, so
// that object yields no run. The run rules the list carries (SetEndOfTextRun...) are page-wide:
// opening an object sets them on its page for every walk over that page.
//
// What the walk needs of the objects' classes (their letter ranges, the logical page's text-run
// iterators) is installed by those families (SetTextlikeRange, SetTextRunServices); an object whose
// service is missing fails with L_FERROR_INTERNAL "No text services".
//
// Failures are thrown as CLError: L_ERROR_OBJID "Id not found", L_ERROR_PARAMETER "Object was
// deleted" (the identifier is already dropped, except for the second one of ChangeOrder),
// L_FERROR_INTERNAL "No object list", L_ERROR_OBJID "Parent PhysicalPage not exist", "Bad localId"
// and "Textlike not exist" for the text walk; other failures of the list's storage become
// L_FERROR_INTERNAL with the list container message. A failed step of the text walk leaves the
// entry as far as it got. The destructor never fails: entries still in use are given back with a
// "Don't delete Iterator" log entry each, and whatever fails while doing so is logged.
//
// The list never marks its paragraph modified. No locking: reached only under the manager's
// critical section.
#pragma once

#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "VantuTypes.h"
#include "core/LLocalIdList.h"

class CVantuObjList;
class CVantuObject;
class CLObjData;

namespace vantu {

// The letters of a text-like object on its page (CLLPara::GetTextRegion, CLLTextLine::GetRange,
// the forms' GetRange), half-open.
using TextlikeRangeFn = _LS_COUNTRANGE (*)(CVantuObject& textlike);
// Installs the range function of one of the types 26, 31, 56, 57, 58 and 59 and returns the one it
// replaces (a family calls it once when it registers its classes; tests put the old one back).
// Other types are refused (nothing installed, null returned).
TextlikeRangeFn SetTextlikeRange(uint32_t type, TextlikeRangeFn range);

// The logical page's text-run iterators, as the logical page family provides them.
struct TextRunServices {
    int32_t (*create)(CVantuObject& logicalPage) = nullptr;
    void (*initInRange)(CVantuObject& logicalPage, int32_t iterator, _LS_COUNTRANGE range) = nullptr;
    void (*setEndOfTextRun)(CVantuObject& logicalPage, uint32_t makeUpBits, uint32_t atTab) = nullptr;
    void (*setEndOfTextRunBeforeMakeUp)(CVantuObject& logicalPage, uint32_t makeUpBits) = nullptr;
    // The next run piece of the iterator; false when its range is used up.
    bool (*next)(CVantuObject& logicalPage, int32_t iterator, _LS_COUNTRANGE& piece) = nullptr;
    void (*release)(CVantuObject& logicalPage, int32_t iterator) = nullptr;
};
TextRunServices SetTextRunServices(const TextRunServices& services);

} // namespace vantu

class CLTextlikeList : private vantu::CIdList<vantu::ObjIdTraits> {
public:
    // An empty list (spare count 2, run settings 0, no entries). Without a table the log gets
    // "May be Error: NULL pointer to Vantu Document".
    explicit CLTextlikeList(CVantuObjList* table);
    ~CLTextlikeList();

    // ---- the identifiers ------------------------------------------------------------------------
    // Appends id as passed.
    void Add(_LS_OBJID id);
    // Places id right after afterId, or first for a null afterId.
    void InsertAfter(_LS_OBJID afterId, _LS_OBJID id);
    // The place of id1 receives id2 and the place of id2 receives id1, both as passed.
    void ChangeOrder(_LS_OBJID id1, _LS_OBJID id2);
    // Drops every vanished identifier, then gives the number left.
    uint32_t GetCount();
    // The first identifier (in the table's slot) of a logical paragraph, 0 when there is none.
    void GetFirstLParaId(_LS_OBJID& id);

    // ---- iterator entries -----------------------------------------------------------------------
    // Takes the first free entry (the array grows by 16 when none is free): id cursor on the first
    // identifier, nothing held, letter range (-1, -1), text offsets 0, no text-run iterator.
    void CreateIterator(int32_t& index);
    // Gives back what the entry holds and frees it; a negative or unknown index does nothing.
    void DeleteIterator(int32_t index);
    // The plain walk: the id cursor on the first identifier; then each identifier in the table's
    // slot and a step on (true), or a null id at the end (false).
    void InitIterator(int32_t index);
    bool Next(_LS_OBJID& id, int32_t index);

    // The text walk: the text cursor on the first identifier, everything held given back, text
    // offsets 0, no current object. A text cursor that was never reset stands at the end.
    void ResetTextIterator(int32_t index);
    void InitTextRunIterator(int32_t index) { ResetTextIterator(index); }
    // Opens the next object of the text walk; false at the end, where the entry holds nothing.
    bool OpenNextTextlike(int32_t index);
    // The next run in running text offsets with found = 1, or found = 0 at the end of the list.
    void NextTextRun(_LS_COUNTRANGE& range, uint32_t& found, int32_t index);

    // The run rules applied to each logical page the text walk opens an object on.
    void SetEndOfTextRun(uint32_t makeUpBits, uint32_t atTab);
    void SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits);

    // ---- the state of an entry ------------------------------------------------------------------
    bool IsConstTab(int32_t index) const;
    bool IsConstNewLine(int32_t index) const;
    uint32_t GetObjType(int32_t index) const;
    CVantuObject* GetTextlike(int32_t index) const;
    CVantuObject* GetPhysicalPage(int32_t index) const;
    CVantuObject* GetLogicalPage(int32_t index) const;
    void GetRange(_LS_COUNTRANGE& range, int32_t index) const;
    int32_t GetTextRunIterator(int32_t index) const;
    // Where the current object's text begins (as far as the run walk has read it, once it reads).
    int32_t GetTextStart(int32_t index) const;
    // The text cursor is at the end: the current object is the last one.
    bool IsLastTextlike(int32_t index);
    // The current object's text is used up (text start equals text end).
    bool IsAtTextlikeEnd(int32_t index) const;

    // ---- for the stored form and the dumps ------------------------------------------------------
    using CIdList::ForEach;
    using CIdList::GetSpareCount;
    using CIdList::GetTable;
    using CIdList::SetSpareCount;

private:
    // An object opened through the table and locked once more.
    struct Held {
        CVantuObject* object = nullptr;
        _LS_OBJID id = 0;
    };
    struct IterEntry {
        L_ITERATOR idCursor = nullptr;
        L_ITERATOR textCursor = nullptr;
        _LS_OBJID current = 0;
        _LS_COUNTRANGE range{-1, -1};
        int32_t textStart = 0;
        int32_t textEnd = 0;
        Held physicalPage;
        _LS_OBJID physicalPageId = 0;
        Held logicalPage;
        _LS_OBJID logicalPageId = 0;
        Held textlike;
        uint32_t type = 0;
        int32_t textRunIterator = -1;
        bool inUse = false;
    };

    IterEntry& Use(int32_t index);
    const IterEntry& Use(int32_t index) const;
    bool OpenNext(IterEntry& e);
    // Releases what the entry holds: the logical page (and its text-run iterator), the physical
    // page, the object; each step runs even when one before it failed, the first failure is thrown.
    void ReleaseAll(IterEntry& e);
    void HoldPages(IterEntry& e, _LS_OBJID id);
    bool Hold(Held& held, _LS_OBJID id);
    void Release(Held& held);
    void ReleaseLogicalPage(IterEntry& e);
    void ReleaseTextRun(IterEntry& e);
    void StartTextRun(IterEntry& e);

    uint32_t m_endOfRunBits = 0;
    uint32_t m_endOfRunAtTab = 0;
    uint32_t m_endBeforeMakeUpBits = 0;
    std::vector<IterEntry> m_iterators;
};

// The stored form: u32 count = identifiers + spare count, every identifier as 8 bytes in the slot
// of the list's table, then spare-count 8-byte zeros. The writer drops vanished identifiers first
// (GetCount). The reader appends the non-null identifiers and sets the spare count to the number of
// null ones, which must come last (a live entry after a spare one is L_FERROR_FILEFORMAT "Empty
// Item is in the list."); a count of 0 that ends the record leaves the list as it was and returns
// false.
void WriteTextlikeList(CLObjData& buffer, CLTextlikeList& list);
bool ReadTextlikeList(CLObjData& buffer, CLTextlikeList& list);
