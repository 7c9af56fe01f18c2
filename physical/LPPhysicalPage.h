// The physical page (object type 4): one page as recognition found it.
//
// A page file holds at most one; its page header creates it (with or without letters) and keeps its
// local id. The page carries its size, margins, rotation and a counted array of opaque 16-bit
// alternatives, the child lists of its zones, images, rule lines, fonts and frames, and four
// sub-objects that it creates with itself and deletes with itself: the letter array (49), the
// word-info list (52), the range list (50) and the offset list (51). The sub-objects' parent is the
// page and nothing else holds their ids.
//
// Letters. The recognised text is one dense array of 40-byte letters in reading order; a letter is
// addressed by its position 0 .. count - 1, a stretch of letters by a half-open range [first, last).
// The page does every letter edit itself and keeps the text ranges and offset anchors it handed out
// in step with the edit (see the shift rules at InsertAfterLetters / InsertBeforeLetters /
// DeleteLetters), so that the objects that hold them keep covering the same letters. Appending is
// amortised constant time per letter; an insertion or deletion costs the letters it moves plus one
// pass over the ranges and anchors.
//
// Locks. Each lock of the page (OnOpen) adds one lock to each of its sub-objects and each unlock
// (OnClose) gives one back; the page holds a pointer to a sub-object while that sub-object has locks,
// so letters and anchors are reached without a table lookup. A sub-object that its cached table has
// not built from its record yet is not built by the lock: the lock is counted on its entry, and the
// object is built on its first use while the page is open (a damaged record fails that use, with the
// error of the build). Methods called while the page holds no pointer fetch the sub-object for the
// length of the call.
//
// Errors. Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" before they
// change anything; every validation failure is raised before anything changes. Letter positions
// and ranges out of bounds are L_ERROR_PARAMETER "Wrong range"; a null pointer where letters, values
// or a result must pass is L_ERROR_PARAMETER. A sub-object id that names no object of its type is
// L_ERROR_OBJID "Bad localId". A stored page may lack a sub-object (id 0): it then reads as a page
// without letters / ranges / anchors / word infos, and a change that needs the missing sub-object
// fails with "Bad localId".
//
// Stored record after the base part, little-endian: u32 letter array id; page size (2 x i32);
// margin (top, bottom, right, left: 4 x i32); zone list, image list (local-id list form); u32 range
// list id, u32 word-info list id, u32 offset list id; rule line list, font list, frame list; from
// version 0x1001: u32 rotation; from 0x1030: u32 alternatives count and count 16-bit values. The
// version 0xFFFFFFFF counts as the oldest. A value the file's version does not store is lost when the
// file is saved.
//
// No locking of its own: every call comes under the manager's critical section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "VantuRecords.h"
#include "blocks/LOffsetList.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLLetterArray;
class CLRangeList;
class CLWordInfoList;
class CLObjData;

class CLPPhysicalPage : public CVantuObject, public IOffsetListOwner {
public:
    static constexpr uint32_t kObjType = OBJTYP_PPHYSICALPAGE;

    // A new page under `parentLocalId` with a copy of `count` letters (null letters for none): default
    // size and margins, rotation 0, no alternatives, empty child lists, and its four sub-objects, each
    // entered in the table at once in the order letter array, word-info list, range list, offset list.
    // The page itself gets no id and no lock here; the caller registers it (SetId then gives the
    // sub-objects their parent) and locks it. A negative count is L_FERROR_INTERNAL, null letters
    // with a count L_ERROR_PARAMETER; on failure the sub-objects already entered are deleted again.
    CLPPhysicalPage(CVantuObjList* table, uint32_t parentLocalId, int32_t count, const _LS_LETTER* letters);
    // The load form for a type-4 record, in the layout of the table's file version. An alternatives
    // count beyond the record is L_FERROR_FILEFORMAT "Data Length", refused before anything is
    // allocated. The sub-objects are resolved by OnOpen.
    CLPPhysicalPage(CVantuObjList* table, CLObjData& record);
    // The factory's check: the load form's reader with sinks that keep nothing.
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    // Frees the alternatives and the child lists; deletes no object.
    ~CLPPhysicalPage() override;

    // ---- hooks -------------------------------------------------------------------------------------
    // Fetches (and locks once more) the letter array, the word-info list, the range list and the
    // offset list, or counts the lock on one not built yet; "Bad localId" when a non-zero id names
    // none of them. A failed OnOpen gives back the locks it took.
    void OnOpen() override;
    // Each sub-object is held still as OnOpen's common case would lock it again: built and the same
    // object, or not built yet with its lock counted. (The sub-objects' own OnOpen does nothing.)
    bool HoldsStill() const override;
    // Gives back one lock of each held sub-object; one that is left without locks is no longer held.
    // Never throws: a sub-object that cannot be unlocked is dropped.
    void OnClose() override;
    void Dump(char* buffer, size_t size) override;
    // Takes a child out of the list of its type (zones 5, images 6, rule lines 9, word infos 10,
    // fonts 11, frames 12); other types remove nothing. The page is marked modified in every case.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes every zone, image and rule line, every word info of the word-info list, every font
    // and frame, then the range list, the word-info list, the offset list and the letter array.
    void DeleteChildren() override;
    // Sets the page's id once and makes it the parent of the sub-objects it holds.
    void SetId(uint32_t localId) override;
    // A failure in the base part is L_FERROR_INTERNAL, one in the page's own fields L_FERROR_MEMORY.
    void Write(CLObjData& buffer) override;

    // IOffsetListOwner: the held offset list, null when the page is not open.
    CLOffsetList* GetOffsetList() override;

    // ---- the page object ---------------------------------------------------------------------------
    // One lock more / less on the page (and so on its sub-objects); the new lock count.
    int32_t OpenLPhysicalPage();
    int32_t CloseLPhysicalPage();
    // Deletes the page with everything it owns and takes it out of its page header.
    void DeleteLPhysicalPage();

    void SetPageSize(_LS_PAGESIZE size);
    void GetPageSize(_LS_PAGESIZE* size);
    // A negative side is L_ERROR_PARAMETER "negative margins"; the old margin stays.
    void SetMargin(_LS_MARGIN margin);
    void GetMargin(_LS_MARGIN* margin);
    // Any value is stored as it is (names exist for 0 to 3).
    void SetRotation(_LE_ROTATION rotation);
    void GetRotation(_LE_ROTATION* rotation);
    // A copy of `count` values replaces the old ones; a negative count (or null values with a count)
    // is L_ERROR_PARAMETER and keeps them.
    void SetAlternatives(const uint16_t* values, int32_t count);
    // A copy in the calling thread's result buffer (null for none), valid until the thread's next
    // call that fills the buffer.
    void GetAlternatives(const uint16_t** values, uint32_t* count);

    // ---- letters -----------------------------------------------------------------------------------
    // Inserts `count` letters after the letter at `position` (-1: in front, the letter count:
    // append). Needs -1 <= position <= letter count and count >= 1. With a the insertion letter
    // (position, or count - 1 for an append), ranges shift with ShiftAfterInsert(a, count) and anchors
    // with ShiftAfterInsert(a, count), so an anchor on letter a moves too; an append shifts nothing.
    void InsertAfterLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // Inserts `count` letters before the letter at `position` (0 .. letter count). Ranges shift with
    // (position, count), or with (-1, count) on a page without letters, so that an empty range [0, 0)
    // takes them in; anchors at the position or beyond always move with (position, count).
    void InsertBeforeLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // Appends; ranges and anchors stay.
    void AddLetters(const _LS_LETTER* letters, int32_t count);
    // Removes [first, last): needs 0 <= first <= last <= count and first < count. Ranges and anchors
    // inside move to first, those at or after last move back.
    void DeleteLetters(_LS_COUNTRANGE range);
    // Overwrites `count` letters from `position`: needs 0 <= position < letter count, count >= 0 and
    // position + count <= letter count.
    void ModifyLetters(int32_t position, const _LS_LETTER* letters, int32_t count);
    // Replaces every letter by a copy of `count` letters; ranges and anchors keep their values, also
    // past the new end. A negative count is L_ERROR_PARAMETER "Negative letter number".
    void SetLetters(const _LS_LETTER* letters, int32_t count);
    // All letters (null for none) and their count, held by the calling thread's result buffer as
    // the buffer holds a copy: valid and unchanged until the thread's next call that fills it. The
    // buffer shares the letter array for this instead of copying it; the array copies itself when
    // it changes while shared.
    void GetLetters(const _LS_LETTER** letters, uint32_t* count);
    // Stores the count through the pointer when it is given, and returns it.
    uint32_t GetNumberOfLetters(uint32_t* count) const;
    // An empty range gives null and 0 at once; otherwise the range is checked as DeleteLetters does
    // and its letters are handed out through the result buffer as GetLetters hands them out.
    void GetLettersRange(_LS_COUNTRANGE range, const _LS_LETTER** letters, uint32_t* count);
    // The make-up bits of the letter at 0 <= position < letter count: replaced / ORed in / read.
    void SetMakeUpBits(int32_t position, uint32_t bits);
    void AddMakeUpBits(int32_t position, uint32_t bits);
    void GetMakeUpBits(int32_t position, uint32_t* bits) const;
    // Gives the letters [first, last) the rectangle and, when given, the baseline; needs
    // 0 <= first <= last <= letter count. An empty range changes nothing.
    void SetRect(_LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline);

    // Direct read access for the other objects of the page (valid until the next letter change).
    const _LS_LETTER* Letters() const;
    int32_t LetterCount() const;
    // The most letters the page's letter array can save in the layout of its file.
    uint64_t MaxLetters() const;

    // ---- text ranges and offset anchors --------------------------------------------------------------
    // Ids and keys start at 1 and are never reused; 0 means none. Unknown ids and keys are
    // L_ERROR_RANGE "Not found".
    // A new range; needs 0 <= first <= last <= letter count, else L_ERROR_RANGE "Too small or big value".
    uint32_t AddTextRange(_LS_COUNTRANGE range);
    // The range of `id` ends at `position`; a new id gets [position, old last) and is returned.
    uint32_t SplitTextRange(uint32_t id, int32_t position);
    // The first range takes the second's last; the second id goes. Returns the first id.
    uint32_t MergeTextRanges(uint32_t first, uint32_t second);
    // Id 0 gives {0, 0} and only records L_ERROR_RANGE "Null Range Id" as the last error.
    void GetTextRange(uint32_t id, _LS_COUNTRANGE* range);
    void DeleteTextRange(uint32_t id);
    // A new anchor on 0 <= position <= letter count, else L_ERROR_RANGE "Too small or big value".
    uint32_t AddOffset(int32_t position);
    // Two new anchors, on range.first and range.last, under one look at the offset list: their keys
    // (begin, end). With a word info's local id the word-info list then records the keys for it, as
    // SetPWordInfoOffsets does. The writable file, then both positions (as AddOffset checks them),
    // then the offset list are checked before anything changes; a failure leaves neither anchor
    // behind.
    std::pair<uint32_t, uint32_t> AddOffsetPair(_LS_COUNTRANGE range, uint32_t wordInfoLocalId = 0);
    void RemoveOffset(uint32_t key);
    // The anchor's current position, also stored through the pointer when given.
    int32_t GetOffsetPos(uint32_t key, int32_t* position);
    // Records the two anchor keys of a word info in the word-info list (nothing on a page without
    // one); a word info that is not listed is L_ERROR_OBJID "Id not found".
    void SetPWordInfoOffsets(uint32_t wordInfoLocalId, uint32_t beginKey, uint32_t endKey);

    // ---- word infos (LPPhysicalPage_WordInfo.cpp) -------------------------------------------------
    // A new word info of the page, left locked once and appended to the word-info list without
    // anchors; its identifier. A page without a word-info list is L_ERROR_OBJID "Bad localId".
    _LS_OBJID AddPWordInfo();
    // Restarts the list's one walk: limited to the words with an end in `filter` when it is given and
    // its first or last is not 0, over every word otherwise. Warns "Object Not Opend" (and goes on)
    // when the caller has not opened the page, as NextPWordInfoId does.
    void InitPWordInfoIterator(const _LS_COUNTRANGE* filter);
    // The next word info of the walk and, when `range` is given, its letters; the null id at the end
    // of the walk and on a page without word infos.
    void NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
    // The number of word infos, after dropping the entries of word infos that no longer exist.
    uint32_t GetNumberOfPWordInfo(uint32_t* count);

    // ---- child lists: zones, images, rule lines, fonts, frames (LPPhysicalPage_Lists.cpp) ----------
    // The rules of vantu::ChildList (blocks/ChildList.h): a new child stays open once; insert-this
    // takes the parked object of the file whatever its type and refuses one that is the page or an
    // object above it; siblings are matched by local id; the iterator calls warn "Object Not Opend"
    // when the caller has not opened the page. Results are identifiers of the page's table.
    _LS_OBJID AddPZone();
    _LS_OBJID InsertPZone(_LS_OBJID after);
    void InsertThisPZone(_LS_OBJID after);
    void CreatePZoneIterator(L_ITERATOR* handle);
    void DeletePZoneIterator(L_ITERATOR handle);
    void InitPZoneIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPZoneId(_LS_OBJID* zone, L_ITERATOR handle);
    _LS_OBJID PrevPZoneId(_LS_OBJID* zone, L_ITERATOR handle);
    void ChangePZoneOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfPZone(int32_t* count);
    // Deletes the zones from the first to the last, each with its anchors and table; a zone entry
    // that cannot be opened stops it with L_ERROR_OBJID "Parent PhysicalPage not exist".
    void DeleteAllPZone();
    _LS_OBJID AddPImage();
    void CreatePImageIterator(L_ITERATOR* handle);
    void DeletePImageIterator(L_ITERATOR handle);
    void InitPImageIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPImageId(_LS_OBJID* image, L_ITERATOR handle);
    _LS_OBJID PrevPImageId(_LS_OBJID* image, L_ITERATOR handle);
    void GetNumberOfPImage(int32_t* count);
    _LS_OBJID AddPRuleLine();
    void CreatePRuleLineIterator(L_ITERATOR* handle);
    void DeletePRuleLineIterator(L_ITERATOR handle);
    void InitPRuleLineIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPRuleLineId(_LS_OBJID* ruleLine, L_ITERATOR handle);
    _LS_OBJID PrevPRuleLineId(_LS_OBJID* ruleLine, L_ITERATOR handle);
    void GetNumberOfPRuleLine(int32_t* count);
    _LS_OBJID AddPFont();
    void CreatePFontIterator(L_ITERATOR* handle);
    void DeletePFontIterator(L_ITERATOR handle);
    void InitPFontIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPFontId(_LS_OBJID* font, L_ITERATOR handle);
    _LS_OBJID PrevPFontId(_LS_OBJID* font, L_ITERATOR handle);
    void GetNumberOfPFont(int32_t* count);
    _LS_OBJID AddPFrame();
    _LS_OBJID InsertPFrame(_LS_OBJID after);
    void InsertThisPFrame(_LS_OBJID after);
    void CreatePFrameIterator(L_ITERATOR* handle);
    void DeletePFrameIterator(L_ITERATOR handle);
    void InitPFrameIterator(L_ITERATOR handle, int32_t fromEnd);
    _LS_OBJID NextPFrameId(_LS_OBJID* frame, L_ITERATOR handle);
    _LS_OBJID PrevPFrameId(_LS_OBJID* frame, L_ITERATOR handle);
    void ChangePFrameOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfPFrame(int32_t* count);

    // ---- text services -------------------------------------------------------------------------------
    // The character codes of the range as a zero-terminated string in the calling thread's result
    // buffer. Needs 0 <= first <= last <= count and first < count (L_ERROR_PARAMETER "Wrong range");
    // an empty range below the count gives "" (and a log entry).
    const VWCHAR* GetText(_LS_COUNTRANGE range);
    // The first letter at or after `start` (0 for a negative start) whose make-up bits share a bit with
    // `mask`: its position in `found` and its complete bits as the result. None: the letter count and
    // 0; so is a start at or past the count. The scan stops before `limit` when that is below the
    // letter count (an answer beyond it would not be used), and then also answers the letter count.
    uint32_t FindNextMakeUp(int32_t start, uint32_t mask, int32_t* found, int32_t limit = INT32_MAX) const;
    // The first tab (code 9) at or after `start` (0 for a negative start), or the letter count. A start
    // past the count is L_ERROR_PARAMETER "Wrong range". `limit` as for FindNextMakeUp.
    int32_t FindNextTab(int32_t start, int32_t* found, int32_t limit = INT32_MAX) const;

    // ---- for the page's other objects and their tests -------------------------------------------
    uint32_t GetLetterArrayId() const { return m_letterArrayId; }
    uint32_t GetWordInfoListId() const { return m_wordInfoListId; }
    uint32_t GetRangeListId() const { return m_rangeListId; }
    uint32_t GetOffsetListId() const { return m_offsetListId; }
    // The held sub-objects, built on their first use; null while the page is not open (or has none).
    CLLetterArray* GetLetterArray() const;
    CLWordInfoList* GetWordInfoList() const;
    CLRangeList* GetRangeList() const;
    CLLocalIdList& ZoneList() { return m_zones; }
    CLLocalIdList& ImageList() { return m_images; }
    CLLocalIdList& RuleLineList() { return m_ruleLines; }
    CLLocalIdList& FontList() { return m_fonts; }
    CLLocalIdList& FrameList() { return m_frames; }
    _LS_PAGESIZE GetPageSize() const { return m_pageSize; }
    _LS_MARGIN GetMargin() const { return m_margin; }
    _LE_ROTATION GetRotation() const { return m_rotation; }
    int32_t GetAlternativesCount() const { return static_cast<int32_t>(m_alternatives.size()); }
    const uint16_t* GetAlternatives() const {
        return m_alternatives.empty() ? nullptr : m_alternatives.data();
    }
    // For a page that never got an id of its own: takes its sub-objects out of the table again, so
    // that a page whose registration failed leaves nothing behind. Never throws.
    void DiscardSubObjects() noexcept;

private:
    // The four sub-objects, in the order OnOpen and OnClose take them.
    enum Sub : int { kLetterSub, kWordSub, kRangeSub, kOffsetSub, kSubCount };
    // A sub-object for the length of one call: the held one, or one fetched and given back after.
    template <class T, int Which> class Use;

    uint32_t& SubId(int which);
    uint32_t SubId(int which) const { return const_cast<CLPPhysicalPage*>(this)->SubId(which); }
    // Fetches a sub-object with one more lock; "Bad localId" when the id names no object of its type.
    CVantuObject* FetchSub(int which) const;
    // Gives back the lock of a sub-object; true when it has none left. Never throws.
    bool ReleaseSub(uint32_t id) const noexcept;
    static constexpr uint8_t Bit(int which) { return static_cast<uint8_t>(1u << which); }
    // The lock of a page lock on a sub-object that its cached table has not built yet, counted on
    // its entry without building it; false (nothing done) when the entry is not one of the
    // sub-object's type or is built already, and FetchSub must take the lock.
    bool LockUnbuilt(int which);
    // Gives back one lock that LockUnbuilt took on each sub-object of `subs` (a set of Bit values);
    // one left without locks, or every one when `last`, is no longer counted. Never throws.
    void UnlockUnbuilt(uint8_t subs, bool last) const noexcept;
    // The held sub-object, built on its first use when the page's locks on it are only counted;
    // null while the page is not open (or has none). A record that cannot be built fails here.
    CVantuObject* Held(int which) const {
        return m_held[which] || !(m_unbuilt & Bit(which)) ? m_held[which] : BuildHeld(which);
    }
    CVantuObject* BuildHeld(int which) const;
    // Deletes a sub-object through its Delete (a missing one is skipped) and clears id and pointer.
    void DeleteSub(int which);
    void DeleteWordInfos();
    // Deletes one object of the page's file through its Delete when it is of `type`.
    void DeleteOwned(uint32_t localId, uint32_t type);
    // SetPWordInfoOffsets' steps after the writable check.
    void ListWordInfoOffsets(uint32_t wordInfoLocalId, uint32_t beginKey, uint32_t endKey);
    // The letter count, with the letter array fetched for the call when the page does not hold it.
    int32_t LetterCountNow() const;
    void CheckPosition(int32_t position, int32_t count) const;
    // Null letters with letters to take: L_ERROR_PARAMETER; a page that would hold `total` letters,
    // more than its letter array's record holds: "too many letters for one record ...".
    void CheckLetters(const _LS_LETTER* letters, int32_t count, int64_t total) const;
    [[noreturn]] void WrongRange(int line) const;
    // Inserts `count` letters before `at`, then shifts the ranges from `rangeAt` and the anchors from
    // `anchorAt` (kNoShift: not at all); the page is marked modified.
    static constexpr int32_t kNoShift = INT32_MIN;
    void Insert(int32_t at, const _LS_LETTER* letters, int32_t count, int32_t rangeAt, int32_t anchorAt);

    // The fields behind the base part, in their stored order, read into the page by the load form
    // and into sinks by the check (`Page` names its fields as the page does); `id()` names the
    // record in a failure.
    template <class Page, class Id> static void ReadFields(CLObjData& record, Page& page, const Id& id);

    uint32_t m_letterArrayId = 0;
    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    CLLocalIdList m_zones;
    CLLocalIdList m_images;
    uint32_t m_rangeListId = 0;
    uint32_t m_wordInfoListId = 0;
    uint32_t m_offsetListId = 0;
    CLLocalIdList m_ruleLines;
    CLLocalIdList m_fonts;
    CLLocalIdList m_frames;
    _LE_ROTATION m_rotation = static_cast<_LE_ROTATION>(0);
    std::vector<uint16_t> m_alternatives;

    // Held while the page is open and the sub-object has locks from it; never stored. A
    // sub-object whose page locks are only counted (Bit(which) set in m_unbuilt) is null here
    // until Held builds it: a reader that never asks for the word infos or the anchors never
    // builds their lists.
    mutable CVantuObject* m_held[kSubCount] = {};
    mutable uint8_t m_unbuilt = 0;
    // Set while DeleteChildren runs: a damaged file whose children name the page again must not
    // recurse for ever.
    bool m_deleting = false;
};

namespace vantu {
class ObjectFactory;
}
// Registers the physical page's load form with the object factory (type 4).
void RegisterPhysicalPageClasses(vantu::ObjectFactory& factory);
