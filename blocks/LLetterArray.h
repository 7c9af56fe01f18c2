// The recognised characters of one physical page as one array of 40-byte letters in reading order
// (object type 49).
//
// The physical page owns one and does the letter editing; positions in the rest of the system (text
// ranges, offset anchors, paragraph text) are indices into this array. The array is given out
// as it stands (the object keeps ownership); it grows by at least half its size when letters are
// inserted in place, so that letter-by-letter growth stays linear. The array can also be shared
// (Share): a holder of a share sees the letters as they were when it took it, because the object
// copies a shared array before it changes it in place.
//
// Every change marks the object modified in its table first, so a read-only file refuses the call
// (L_ERROR_READONLY "Cant Modify object") before anything changes; a refused SetLetters leaves the
// caller owning the array it passed.
//
// Stored record after the base part: u32 count, then the letters in the layout of the file version:
//   from 0x1030           40 bytes, the letter's memory image (padding as it stands);
//   0x1010 to 0x102F      44 bytes: rect, then seven 4-byte slots: code, aux32a, aux8b, aux8a,
//                         makeUp, baseline, aux32b (makeUp and aux32b full, the others in their low
//                         16 bits);
//   older, and 0xFFFFFFFF 32 bytes: rect, u16 code, u16 aux32a, u16 aux8b, u16 aux8a, u16 makeUp,
//                         i16 baseline, u32 aux32b.
// The older layouts keep aux32a (its low 16 bits) and aux8b only for tab letters (code 9), and a
// letter read from them has aux16 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "VantuRecords.h"
#include "codec/LObjData.h"
#include "core/VantuObject.h"

class CLLetterArray : public CVantuObject {
public:
    // The versions from which the letters take 40 bytes, and before that 44 (32 before both).
    static constexpr uint32_t kVersionCurrentLayout = 0x1030, kVersionWideLayout = 0x1010;
    // Beside the object's part and the count a record of a file of `version` holds no more letters
    // than this; the page refuses more before it builds any.
    static constexpr uint64_t MaxLetters(uint32_t version) {
        const uint64_t bytes = VersionAtLeast(version, kVersionCurrentLayout) ? 40
                               : VersionAtLeast(version, kVersionWideLayout)  ? 44
                                                                              : 32;
        return vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, bytes);
    }

    // A new object under `parentLocalId` with a copy of `count` letters. A negative count, or a
    // null array with letters to copy, is refused with L_ERROR_PARAMETER.
    CLLetterArray(CVantuObjList* table, uint32_t parentLocalId, int32_t count, const _LS_LETTER* letters);
    // The load form for a record of `expectedType` (49). A count whose letters do not fit in the
    // record fails with L_FERROR_INTERNAL "Object Data Length".
    CLLetterArray(CVantuObjList* table, uint32_t expectedType, CLObjData& record);
    // Reads a record as the load form does and keeps nothing (the factory's record check).
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLLetterArray() override;

    // The letters (null when there are none); valid until the next change of the array. The
    // writable form first takes the array back from any share (see Share), so that what is written
    // through it reaches no holder of one; readers use the const form.
    _LS_LETTER* GetLetters() {
        Unshare();
        return m_letters.get();
    }
    const _LS_LETTER* GetLetters() const { return m_letters.get(); }
    // The array as it stands, kept alive for the holder of the result and never changed under it:
    // a change of the object goes to a copy while a share is held. Null when there are no letters.
    std::shared_ptr<const void> Share() const { return std::shared_ptr<const void>(m_letters, m_letters.get()); }
    int32_t GetNumberOfLetters() const { return m_count; }
    // Takes ownership of `letters` (allocated with new[], or null for none) and frees the array held
    // so far. On failure nothing changes and the caller still owns `letters`.
    void SetLetters(_LS_LETTER* letters, int32_t count);
    // In-place editing with amortised growth: inserts `n` letters before position `at` (0 to the
    // count; the count appends) / removes the letters [first, last). Bad positions or counts are
    // refused with L_ERROR_PARAMETER "Wrong range" and change nothing.
    void InsertLetters(int32_t at, const _LS_LETTER* letters, int32_t n);
    void DeleteLetters(_LS_COUNTRANGE range);
    // Marks the array modified after its letters were changed in place through GetLetters.
    void LettersChanged() { MarkModified(); }

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // Room for letters before the array must grow.
    size_t GetCapacity() const { return m_capacity; }

private:
    // A shared array is copied before it is changed in place; a new array leaves the old one to
    // its holders.
    void Unshare();

    // Keeps the record's letters where they were read instead of copying them: sharing the kept
    // block area when the record is read in place there, or taking over the record's own block
    // when it holds many letters; false (nothing done) otherwise.
    bool ShareStoredLetters(CLObjData& record, uint32_t n);

    std::shared_ptr<_LS_LETTER[]> m_letters;
    int32_t m_count = 0;
    size_t m_capacity = 0;
};

namespace vantu {
class ObjectFactory;
}
// Registers the load forms of the page's stored lists with the object factory: the letter array,
// the range list, the offset list and the word-info list (types 49 to 52).
void RegisterStoredListClasses(vantu::ObjectFactory& factory);
