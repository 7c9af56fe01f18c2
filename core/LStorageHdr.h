// The storage header: the root object of every storage file (type 2).
//
// It ties the storage together. It names the storage's logical document (an object of the
// storage file), its output document and its virtual page (each a file of its own beside the
// storage file, whose tables the storage's object table holds), and its record carries the
// storage's page table (CLPageTable, installed in the storage's object table by both
// constructors).
//
// Kept fields and their stored form, after the base part of every record:
//   u32      logical document local id (0: none)
//   8 bytes  output document id as kept (slot, page 0xFFFF, local id; 0: none)
//   string   output document name, exactly as given; the file is opened under this very name
//   8 bytes  virtual page id as kept (slot, page 0xFFFE, local id of its page header; 0: none)
//   string   virtual page path, relative to the storage file
//   the page table (see LPageTable.h)
// Strings are 16-bit strings in files of version 0x2000 and later, UTF-8 8-bit strings in older
// ones (0xFFFFFFFF counts as the oldest): a storage keeps the layout of the version it was opened
// with. Ids are handed out with the storage's current slot.
//
// Every change refuses a read-only storage with L_ERROR_READONLY "Can't Modify object" and
// changes nothing then; it ends by marking the header modified. A null out-argument is
// L_ERROR_PARAMETER. Strings handed out lie in the calling thread's result buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuTypes.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLStorageHeader : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_STORAGEHDR;

    // A new header: all ids 0, both names empty; the table gets an empty page table.
    explicit CLStorageHeader(CVantuObjList* table);
    // The load form: reads the record, hands the output document and virtual page to the table's
    // child records and the page table to the table. A record that names them on other pages than
    // their own, or whose page table is damaged, fails with L_FERROR_FILEFORMAT.
    CLStorageHeader(CVantuObjList* table, CLObjData& record);
    ~CLStorageHeader() override;

    // A new logical document, returned open (locked once); it replaces the one named before,
    // which stays in the file without being named.
    _LS_OBJID AddNewLogicalDocument();
    // The logical document's id (0 when there is none), also stored to *document.
    _LS_OBJID GetLogicalDocument(_LS_OBJID* document);
    // A new output-document file under `name` (used as given), its table handed to the storage's
    // table; an output document named before is closed (with saving) and no longer named.
    _LS_OBJID AddNewOutputDocument(const VWCHAR* name);
    void GetOutputDocument(_LS_OBJID* id, const VWCHAR** name);
    // Forgets the output document; its open table is closed without saving; the file stays.
    void DeleteOutputDocumentEntry();
    // A new page file at `path` as the virtual page (kept relative to the storage file); a
    // virtual page named before is closed (with saving) and no longer named.
    _LS_OBJID AddNewVirtualPage(const VWCHAR* path);
    // The virtual page's id and full path (an empty path when there is no virtual page).
    void GetVirtualPage(_LS_OBJID* id, const VWCHAR** path);
    // Forgets the virtual page; its open table is closed with saving; the file stays.
    void DeleteVirtualPageEntry();
    // The storage file's format version, also stored to *version.
    uint32_t GetVersion(uint32_t* version);

    void Dump(char* buffer, size_t size) override;
    // Type 1 clears the virtual page, 37 the logical document, 43 the output document; the id is
    // not compared. The header is marked modified in every case.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void Write(CLObjData& buffer) override;

    // The kept values, as they are.
    uint32_t GetLogicalDocumentLocalId() const { return m_logicalDocument; }
    _LS_OBJID GetKeptOutputDocumentId() const { return m_outputDocId; }
    const std::u16string& GetOutputDocumentName() const { return m_outputDocName; }
    _LS_OBJID GetKeptVirtualPageId() const { return m_virtualPageId; }
    const std::u16string& GetVirtualPagePath() const { return m_virtualPagePath; }

private:
    bool StoresWideNames() const;
    _LS_OBJID WithCurrentSlot(_LS_OBJID id) const;

    uint32_t m_logicalDocument = 0;
    _LS_OBJID m_outputDocId = 0;
    std::u16string m_outputDocName;
    _LS_OBJID m_virtualPageId = 0;
    std::u16string m_virtualPagePath;
};

// Registers the class of type 2 (load and new forms) with the object factory.
void RegisterStorageHeaderClasses(vantu::ObjectFactory& factory);
