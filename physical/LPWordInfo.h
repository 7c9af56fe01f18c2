// One recognised word of a physical page (object type 10): its shape on the page, its alternative
// words, the letters it covers and a 32-bit set of flags the library does not interpret.
//
// Word infos are children of the physical page and stand in the page's word-info list, which keeps
// a copy of each word's two anchor keys so that the page can walk its words limited to a range of
// letters without opening them. The letters are held as two offset anchors of the page and follow
// every letter edit of the page. SetRange checks the writable file and both positions (0 to the
// letter count; first above last is accepted) before anything changes, so a refused range keeps the
// old one; setting a range leaves the page's walk on this word's entry. A word info without anchors
// reads {-1, -1}, and the page's walk stops at its entry.
//
// The alternative words are an ordered list of 16-bit strings (duplicates allowed) with one walk
// of their own; a walk that was never started stands at the end.
//
// Stored record after the base part, the same at every version: shape; u32 word count, each word
// as u32 unit count and its units; u32 begin key; u32 end key; u32 flags. Writing leaves the walk
// of the words where it was; loading puts it on the first word.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first. Failures pass
// on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuRecords.h"
#include "blocks/LStrList.h"
#include "core/VantuObject.h"
#include "physical/LPZone.h"

class CLPWordInfo : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PWORDINFO;

    // A new word info of the page `parentLocalId`: empty shape, no words, no anchors, flags 0.
    CLPWordInfo(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPWordInfo(CVantuObjList* table, CLObjData& record);
    // Reads a record of `table` as the load form does and keeps nothing: its failures are the
    // load form's (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLPWordInfo() override;

    int32_t OpenPWordInfo();
    int32_t ClosePWordInfo();
    // Releases the anchors, then deletes the word info (it leaves the page's list); it is gone
    // afterwards.
    void DeletePWordInfo();
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void AddAlternativeWord(const VWCHAR* word);
    void InitAlternativeWordIterator();
    // The word under the walk as a terminated copy in the calling thread's result buffer, then one
    // step; null at the end.
    void NextAlternativeWord(const VWCHAR** word);
    uint32_t GetNumberOfAlternativeWord(uint32_t* count);
    // Removes one equal word: the one under the walk when it is equal, else the first from the
    // start. None equal: L_ERROR_OBJID "String not found", nothing removed.
    void DeleteAlternativeWord(const VWCHAR* word);
    void DeleteAllAlternativeWord();
    void SetRange(_LS_COUNTRANGE range);
    void GetRange(_LS_COUNTRANGE* range);
    void SetFlags(uint32_t flags);
    void GetFlags(uint32_t* flags);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    const vantu::AnchorPair& Anchors() const { return m_anchors; }

private:
    vantu::OwnedShape m_shape;
    CLStrList m_words;
    vantu::AnchorPair m_anchors;
    uint32_t m_flags = 0;
};
