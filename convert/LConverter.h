// The converter of old storages and pages.
//
// A converter lives on the stack of one L_ConvertOldVantu / L_ConvertOldVantuPage call, inside the
// manager's critical section. It opens the old file read-only, creates the new file (always written
// in the current layout) and rebuilds every object of the old file in the new one through the
// library's own exported functions: the loaders of the families already bring every old layout
// into the current form, so the converter only carries values from old getters to new setters.
//
// Every object gets a new identifier; the identifier map takes each old identifier to its copy so
// that a stored link is carried by looking its old target up (the null identifier when the target
// was not copied, or not yet). The first pair recorded for an old identifier stays.
//
// Nothing of the old file is ever changed. When the conversion fails, both files are closed (the
// new one without saving) and the files the converter created are removed; the last error keeps
// the reason.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "VantuRecords.h"
#include "VantuTypes.h"

namespace vantu::convert {

// Orders identifiers by slot, then page, then local id, all unsigned.
struct IdOrder {
    bool operator()(_LS_OBJID a, _LS_OBJID b) const {
        if (VantuIdSlot(a) != VantuIdSlot(b)) return VantuIdSlot(a) < VantuIdSlot(b);
        if (VantuIdPage(a) != VantuIdPage(b)) return VantuIdPage(a) < VantuIdPage(b);
        return VantuIdLocal(a) < VantuIdLocal(b);
    }
};
using IdMap = std::map<_LS_OBJID, _LS_OBJID, IdOrder>;

// A failed exported call: its error has already been recorded as the last error.
struct CallFailed {
    RECERR code;
};

// True for a file version older than `threshold`; 0xFFFFFFFF counts as the oldest of all.
inline bool IsOlder(uint32_t version, uint32_t threshold) {
    return version == 0xFFFFFFFFu || version < threshold;
}

// The exported functions of a form object's family, so one copy serves check boxes, circled-text
// fields, input lines, fill graphics and form groups; and of what holds text elements (a paragraph
// or a form group).
struct FormFamily;
struct ElementHolder;

class CLOldFormatConverter {
public:
    // Opens the old file read-only and creates the new one; failures leave by exception with
    // nothing of the attempt left open.
    CLOldFormatConverter(const VWCHAR* oldPath, const VWCHAR* newPath, bool wholeStorage);
    ~CLOldFormatConverter();
    CLOldFormatConverter(const CLOldFormatConverter&) = delete;
    CLOldFormatConverter& operator=(const CLOldFormatConverter&) = delete;

    // Runs the walk of the mode and closes the old file; the new file stays open and its header
    // identifier is the result. A failure cleans up (see the file comment) and passes on.
    _LS_OBJID Convert(uint32_t* pageState);

    void MapId(_LS_OBJID oldId, _LS_OBJID newId);
    // The copy of `oldId`, the null identifier when it has none.
    _LS_OBJID GetNewId(_LS_OBJID oldId) const;
    const IdMap& Map() const { return m_idMap; }

    // ---- storage and logical document ----------------------------------------------------------
    void CopyStorage();
    void CopyLogicalDocument(_LS_OBJID oldDoc, _LS_OBJID newDoc);

    // ---- page header and physical page -----------------------------------------------------------
    void CopySinglePage(uint32_t* pageState);
    void CopyPage(_LS_OBJID oldHeader, _LS_OBJID newHeader, uint32_t* pageState);

    // ---- logical page ------------------------------------------------------------------------------
    void CollectAreas(_LS_OBJID oldHeader, IdMap& areas);
    void CopyLogicalPage(_LS_OBJID oldPage, _LS_OBJID newPage);

    // ---- paragraphs, tables, pictures and forms -------------------------------------------------
    void CopyLPara(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLPicture(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLTable(_LS_OBJID oldId, _LS_OBJID newId);

    // Deepest nesting of frames, framed, groups, articles and form groups the walks follow; a
    // deeper (or cyclic) old file fails with L_FERROR_FILEFORMAT instead of exhausting the stack.
    static constexpr int kMaxDepth = 200;

private:
    // page
    void CopyPhysicalPage(_LS_OBJID oldPage, _LS_OBJID newPage, const IdMap& areas, IdMap& zoneLinks,
                          bool rebuild);
    void SetZoneLinks(const IdMap& zoneLinks);
    void CopyPImage(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPZone(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPFont(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPWordInfo(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPRuleLine(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPFrame(_LS_OBJID oldId, _LS_OBJID newId, int depth);
    void MakePZoneFromLArea(_LS_OBJID newZone, _LS_OBJID area, _LS_OBJID firstImage);
    void CopyPTable(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyPCell(_LS_OBJID oldId, _LS_OBJID newId);
    void MakePTableFromLTable(_LS_OBJID newTable, _LS_OBJID oldTable);
    void MakePCellFromLCell(_LS_OBJID newCell, _LS_OBJID oldCell, const _LS_SHAPE& shape);

    // logical page
    void CollectContainerAreas(_LS_OBJID container, L_OBJTYPE type, IdMap& areas, int depth);
    void CopyLFont(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLCharStyle(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLParaStyle(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyArealike(_LS_OBJID oldChild, L_OBJTYPE type, _LS_OBJID newParent, L_OBJTYPE parentType,
                      int depth);
    void CopyLArea(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLColumn(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLMultiColumn(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLRuleLine(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLFramed(_LS_OBJID oldId, _LS_OBJID newId, int depth);
    void CopyArticleGroups(_LS_OBJID oldArticle, _LS_OBJID body, _LS_OBJID header, _LS_OBJID footer,
                           int depth);
    bool IsBodyGroup(_LS_OBJID oldGroup, uint32_t& footer, int depth);
    void CopyLGroup(_LS_OBJID oldId, _LS_OBJID newId, int depth);
    void CopyTextRuns(_LS_OBJID oldPage, _LS_OBJID newPage);

    // paragraph content
    void CopyTextElements(const ElementHolder& holder, _LS_OBJID oldHolder, _LS_OBJID newHolder, int depth);
    // Makes, copies and releases one element that may be left out (see the definition).
    template <class Make, class Copy> void CopyLeavingOut(Make make, Copy copy, RECERR (*remove)(_LS_OBJID));
    void CopyLTextLine(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLFieldCode(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLCrossRef(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyLCell(_LS_OBJID oldId, _LS_OBJID newId);
    // The fields and chain links of one form object; a group's elements are copied by CopyLFormGroup.
    void CopyFormObject(const FormFamily& family, _LS_OBJID oldId, _LS_OBJID newId);
    void CopyLFormGroup(_LS_OBJID oldId, _LS_OBJID newId, int depth);
    // Links the new object `self` with the copy of the old chain neighbour `oldLink`, both ways.
    void FixLink(_LS_OBJID holderOld, _LS_OBJID oldLink, _LS_OBJID self, bool tab, bool next);
    // An old link as the holder's own file names it: a stored identifier may carry the page number
    // the page had in another storage.
    _LS_OBJID NormalizeOld(_LS_OBJID holderOld, _LS_OBJID link) const;

    // document
    void CopyDFont(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyDCharStyle(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyDParaStyle(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyDParaAttr(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyDHdrFooter(_LS_OBJID oldId, _LS_OBJID newId);
    void CopyDocumentInfo(_LS_OBJID oldDoc, _LS_OBJID newDoc);

    // paths
    // Where the new storage keeps the file that lies at `oldFull` beside the old storage; refuses
    // places outside the new storage's folder and the files of the old storage.
    std::u16string NewPathFor(const std::u16string& oldFull);
    void CollectOldFiles();
    void CreateFolderFor(const std::u16string& path);
    void CleanUp() noexcept;

    bool m_wholeStorage;
    _LS_OBJID m_oldStorageId = 0;
    std::u16string m_oldStoragePath;
    _LS_OBJID m_newStorageId = 0;
    std::u16string m_newStoragePath;
    _LS_OBJID m_oldPageId = 0;
    std::u16string m_oldPagePath;
    _LS_OBJID m_newPageId = 0;
    std::u16string m_newPagePath;
    uint32_t m_oldVersion = 0;
    IdMap m_idMap;

    // Canonical paths of every file of the old storage (never overwritten), and of every file this
    // conversion created (removed again when it fails).
    std::vector<std::u16string> m_oldFiles;
    std::vector<std::u16string> m_created;
};

// The canonical full form of a path (lexical: "." and ".." resolved, relative paths taken from the
// working folder).
std::u16string CanonicalPath(const std::u16string& path);

// The conversion of one entry point: null arguments, equal paths and every failure give 0.
_LS_OBJID ConvertFile(const VWCHAR* oldPath, const VWCHAR* newPath, bool wholeStorage, uint32_t* pageState);

} // namespace vantu::convert
