// The document info of a logical document: its languages and name and its page entries, each page
// entry with its image descriptions. These four classes implement the object-style interface of
// include/VantuIDocument.h; none is a stored object of its own: the logical document writes them
// inside its record (files of version 0x1003 on, not 0xFFFFFFFF) and owns them.
//
// Ownership: CLDLogicalDocument owns its CLDocument, which holds the CLPageInfoList, which owns its
// CLPageInfo entries, each owning its CLImageInfo array. An entry removed while a caller still
// holds its interface (or one of its images') is not freed: it leaves the entries for the list's
// graveyard and is freed with its last Unlock, or with the list. So a held pointer never dangles
// while the logical document is in memory.
//
// Locking: the interface's Lock and Unlock count locks of the logical document in its table. The
// page entries also count the locks handed out on them and their images (their reference count).
// Every interface operation enters the manager's critical section itself; document/DocInfoOperation.h
// has the failure rule (record, then throw L_FERROR_INTERNAL).
//
// Stored forms (little-endian; v the file version, 0xFFFFFFFF counting as the oldest):
//   document info: u32 language count n, n x u32, name (u32 units + units), u32 list value,
//                  u32 entry count p, p page entries;
//   page entry:    8-byte page id as held, name (16-bit), u32 state, second name (16-bit from
//                  0x2000, else u32 byte count + UTF-8), u32 second value, u32 image count m,
//                  m images, u32 statistics count k, k x u32, from 0x1005 u32 number;
//   image:         name (16-bit from 0x2000, else UTF-8), then from 0x1011 30 bytes (size 8,
//                  resolution 8, bytes per line 4, palette flag 4, bits per pixel 2, 4 zero bytes),
//                  before 22 bytes (size, resolution, bytes per line, bits per pixel).
// A count that the rest of the record cannot hold fails with L_FERROR_FILEFORMAT "Data Length
// Error" before anything is allocated.
//
// Each class has its header: CLImageInfo (document/LImageInfo.h), CLPageInfo (document/LPageInfo.h)
// and CLPageInfoList (document/LPageInfoList.h, which says how the entries are loaded).
#pragma once

#include <string>
#include <vector>

#include "VantuIDocument.h"
#include "codec/LObjData.h"
#include "document/LPageInfoList.h"

class CLDLogicalDocument;
class CLObjData;

class CLDocument final : public Vantu::IVantuDocument {
public:
    // The languages are stored as a u32 count and 4 bytes each: the most the logical document's
    // record holds beside the object's part.
    static constexpr uint64_t kMaxLanguages =
        vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, sizeof(LANGUAGES));

    explicit CLDocument(CLDLogicalDocument* document) : m_pages(document, this), m_document(document) {}
    ~CLDocument();

    uint32_t Lock() override;
    uint32_t Unlock() override;
    void GetDocumentId(_LS_OBJID* id) override;
    void GetParentId(_LS_OBJID* id) override;
    void SetLanguages(const LANGUAGES* list, int count) override;
    void AddLanguages(const LANGUAGES* list, int count) override;
    void GetLanguages(const LANGUAGES** list, int* count) override;
    void ClearLanguages() override;
    uint32_t GetFileVersion() override;
    void SetName(const VWCHAR* name) override;
    void GetName(const VWCHAR** name) override;
    Vantu::IPages* GetPages() override;

    CLPageInfoList& Pages() { return m_pages; }
    const std::vector<LANGUAGES>& Languages() const { return m_languages; }

    void Load(CLObjData& record);
    void Save(CLObjData& buffer) const;

private:
    // AddLanguages inside the caller's guard.
    void AddLanguagesGuarded(const LANGUAGES* list, int count);

    CLPageInfoList m_pages;
    // The languages in use (sorted, distinct); the vector's capacity plays the array's.
    std::vector<LANGUAGES> m_languages;
    std::u16string m_name;
    CLDLogicalDocument* m_document;
};
