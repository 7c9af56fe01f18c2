// Drives one conversion from start to end: ConvertFile checks the arguments, the constructor opens
// the old file and creates the new one, and Convert runs the storage or page walk and closes the
// old file. Errors travel as exceptions, and both the constructor and Convert answer one by
// calling CleanUp and rethrowing. In storage mode the list of old files is filled before the new
// storage is created, because new paths are checked against it. A second list holds the created
// files that a failure must remove.
#define VANTU_UNIT "LConverter"

#include "convert/LConverter.h"

#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "VantuDocument.h"
#include "VantuPage.h"
#include "VantuStorage.h"
#include "convert/ConvertCalls.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/FMStream.h"
#include "korvi/korvi.h"

namespace vantu::convert {

namespace {

// The last error as it stood, so that clean-up work cannot replace the reason of a failure.
struct SavedLastError {
    RECERR code = 0;
    std::string message;
    _LS_OBJID id = 0;
    std::string sourceFile;
    uint32_t line = 0;

    SavedLastError() {
        const char* m = nullptr;
        const char* f = nullptr;
        code = g_pVantuManager->GetLastError(&m, &id, &f, &line, nullptr);
        // The text is copied because the pointers come from the manager's own record, which
        // Restore deletes before it sets the error again.
        message = m ? m : "";
        sourceFile = f ? f : "";
    }
    // With a saved code of 0 the delete alone runs, so an error recorded during clean-up does not
    // outlive it.
    void Restore() const noexcept {
        g_pVantuManager->DeleteLastError();
        if (code != 0) g_pVantuManager->SetLastError(code, message.c_str(), id, sourceFile.c_str(), line);
    }
};

// Lets one clean-up step fail without stopping the next or leaving a noexcept caller. CLError is
// thrown by pointer, so it has its own handler that erases it; the general handler could not reach
// the object.
template <class F> void Quietly(F&& f) noexcept {
    try {
        f();
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

// The final "x" stands for a file in the working folder, since the base of a relative path is a
// file, as with the storage paths in NewPathFor. From /home/data the base is /home/data/x, and
// "new/a" becomes /home/data/new/a.
std::u16string WorkingFolderBase() {
    std::vector<char> buffer(4096);
    if (!::getcwd(buffer.data(), buffer.size())) return u"/x";
    return korvi::Utf8ToUtf16(std::string(buffer.data()) + "/x");
}

} // namespace

void Release(_LS_OBJID id) {
    CVantuObjList* table = g_pVantuManager->GetSlotTable(VantuIdSlot(id));
    if (!table) Refuse(L_ERROR_OBJID, "Bad documentId", id);
    table->Unlock(id);
}

// Does not return: callers such as Release go on to use the pointer they have just tested.
void Refuse(RECERR code, const char* message, _LS_OBJID id) { V_RAISE(code, message, id); }

void RefuseW(RECERR code, const std::u16string& message) { V_RAISEW(code, message.c_str(), 0); }

// The limit itself is allowed: depth 200 passes and 201 raises.
void CheckDepth(int depth) {
    if (depth > CLOldFormatConverter::kMaxDepth) V_RAISE(L_FERROR_FILEFORMAT, "Nesting too deep", 0);
}

std::u16string CanonicalPath(const std::u16string& path) {
    if (path.empty()) return {};
    if (path[0] == u'/') return CFMUtil::FullPathFromRelative(u"/x", path);
    return CFMUtil::FullPathFromRelative(WorkingFolderBase(), path);
}

// ---- converter ------------------------------------------------------------------------------------

CLOldFormatConverter::CLOldFormatConverter(const VWCHAR* oldPath, const VWCHAR* newPath, bool wholeStorage)
    : m_wholeStorage(wholeStorage) {
    CVantuManager& m = *g_pVantuManager;
    // Comparing canonical forms catches two spellings of one place, such as /a/./s and /a/s. An
    // empty argument stays empty and is refused by the same test.
    const std::u16string oldCanonical = CanonicalPath(Text(oldPath));
    const std::u16string newCanonical = CanonicalPath(Text(newPath));
    // Creating the new file over the old one would truncate what is about to be read.
    if (oldCanonical.empty() || newCanonical.empty() || oldCanonical == newCanonical)
        V_RAISE(L_ERROR_PARAMETER, "The new file is the old file", 0);
    if (wholeStorage) {
        m_oldStoragePath = Text(oldPath);
        m_oldStorageId = m.OpenVantuStorage(oldPath, 1);
        m_newStoragePath = Text(newPath);
        try {
            // Must come before the new storage is created: the target may be a page file that the
            // old storage names, and creation would destroy it.
            CollectOldFiles();
            for (const std::u16string& old : m_oldFiles)
                if (old == newCanonical)
                    V_RAISE(L_ERROR_PARAMETER, "The new file is a file of the old storage", 0);
            m_newStorageId = m.NewVantuStorage(newPath, 0x40);
            // Listed only once creation has succeeded, so a file that could not be created is not
            // unlinked by CleanUp.
            m_created.push_back(newCanonical);
            uint32_t version = 0;
            Ck(L_SGetVersion(m_oldStorageId, &version));
            m_oldVersion = version;
        } catch (...) {
            // The destructor does not run for a constructor that throws, so the open files are
            // closed here.
            CleanUp();
            throw;
        }
    } else {
        m_oldPagePath = Text(oldPath);
        m_oldPageId = m.OpenVantuPage(oldPath, 1);
        m_newPagePath = Text(newPath);
        try {
            m_newPageId = m.NewVantuPage(newPath, 0x40);
            m_created.push_back(newCanonical);
            uint32_t version = 0;
            Ck(L_PGGetVersion(m_oldPageId, &version));
            m_oldVersion = version;
        } catch (...) {
            CleanUp();
            throw;
        }
    }
}

// Closes nothing, because the new file has to stay open for the caller after the converter is
// gone.
CLOldFormatConverter::~CLOldFormatConverter() = default;

_LS_OBJID CLOldFormatConverter::Convert(uint32_t* pageState) {
    try {
        if (m_wholeStorage) {
            CopyStorage();
            const _LS_OBJID old = m_oldStorageId;
            // Cleared before the close, so that if the close fails CleanUp does not close the same
            // identifier again.
            m_oldStorageId = 0;
            Ck(g_pVantuManager->CloseVantuStorage(old));
            return m_newStorageId;
        }
        CopySinglePage(pageState);
        const _LS_OBJID old = m_oldPageId;
        m_oldPageId = 0;
        Ck(g_pVantuManager->CloseVantuPage(old));
        return m_newPageId;
    } catch (...) {
        CleanUp();
        throw;
    }
}

void CLOldFormatConverter::CleanUp() noexcept {
    CVantuManager& m = *g_pVantuManager;
    // Taken before the first close, since any step below may replace the last error.
    SavedLastError saved;
    // The old file is open read-only: closing it writes nothing.
    if (m_oldStorageId) Quietly([&] { m.CloseVantuStorage(m_oldStorageId); });
    if (m_oldPageId) Quietly([&] { m.CloseVantuPage(m_oldPageId); });
    if (m_newStorageId) Quietly([&] { m.CloseVantuStorageNoSave(m_newStorageId); });
    if (m_newPageId) Quietly([&] { m.CloseVantuStorageNoSave(m_newPageId); });
    // Cleared identifiers and an emptied file list make a second call harmless.
    m_oldStorageId = m_oldPageId = m_newStorageId = m_newPageId = 0;
    for (const std::u16string& path : m_created) Quietly([&] { ::unlink(korvi::Utf16ToUtf8(path).c_str()); });
    m_created.clear();
    saved.Restore();
}

// emplace ignores an identifier already present; assigning through operator[] would replace the
// first copy.
void CLOldFormatConverter::MapId(_LS_OBJID oldId, _LS_OBJID newId) { m_idMap.emplace(oldId, newId); }

// A null link and a target not copied yet both give 0, so a caller cannot tell them apart by the
// result.
_LS_OBJID CLOldFormatConverter::GetNewId(_LS_OBJID oldId) const {
    if (oldId == 0) return 0;
    const auto it = m_idMap.find(oldId);
    return it == m_idMap.end() ? 0 : it->second;
}

// Keeps only the local part of the link and looks it up on the holder's page. For a holder on page
// 3, a link to page 7, local 12 becomes page 3, local 12 if that object exists there; otherwise it
// is returned unchanged. The map compares page numbers too, so the stale form would not be found.
// This suits only links that stay within the holder's page.
_LS_OBJID CLOldFormatConverter::NormalizeOld(_LS_OBJID holderOld, _LS_OBJID link) const {
    if (link == 0) return 0;
    CVantuObjList* root = g_pVantuManager->GetSlotTable(VantuIdSlot(holderOld));
    if (!root) return link;
    CVantuObjList* table = root->GetPageList(VantuIdPage(holderOld));
    if (!table) return link;
    const uint32_t local = VantuIdLocal(link);
    return table->Exists(local) ? table->MakeObjId(local) : link;
}

// ---- paths ---------------------------------------------------------------------------------------------

void CLOldFormatConverter::CollectOldFiles() {
    m_oldFiles.push_back(CanonicalPath(m_oldStoragePath));
    _LS_OBJID virtualPage = 0;
    const VWCHAR* path = nullptr;
    Ck(L_SGetVirtualPage(m_oldStorageId, &virtualPage, &path));
    if (path && *path) m_oldFiles.push_back(CanonicalPath(path));
    _LS_OBJID outputDoc = 0;
    const VWCHAR* name = nullptr;
    // Unlike the calls around it, a failure here is tolerated and simply adds no path.
    if (L_SGetOutputDocument(m_oldStorageId, &outputDoc, &name) >= 0 && name && *name)
        m_oldFiles.push_back(CanonicalPath(name));
    _LS_OBJID doc = 0;
    Ck(L_SGetLogicalDocument(m_oldStorageId, &doc));
    if (!doc) return;
    Ck(L_DDInitPageIterator(doc));
    // The bound ends the loop even if the iterator never gives the null identifier.
    for (size_t n = 0; n < kMaxEntries; ++n) {
        _LS_OBJID page = 0;
        const VWCHAR* pagePath = nullptr;
        Ck(L_DDNextPage(doc, &page, &pagePath));
        if (!page) break;
        if (pagePath && *pagePath) m_oldFiles.push_back(CanonicalPath(pagePath));
    }
}

// Carries a file's place relative to the old storage over to the new one: with storages /a/s and
// /b/t, /a/p/1 gives "p/1" and then /b/p/1. With /a/s and /a/t it maps to itself and is refused as
// an old file.
std::u16string CLOldFormatConverter::NewPathFor(const std::u16string& oldFull) {
    constexpr size_t kUnits = 1024;
    char16_t relative[kUnits];
    char16_t full[kUnits];
    if (!CFMUtil::GetRelativePath(m_oldStoragePath.c_str(), oldFull.c_str(), relative, kUnits))
        RefuseW(L_ERROR_PARAMETER, u"Path does not fit: " + oldFull);
    // The relative path comes from the old file: it must not lead out of the new storage's folder.
    const std::u16string rel(relative);
    // The last test matches only a leading "../", so a name such as "..p" is accepted.
    if (rel.empty() || rel[0] == u'/' || rel == u"." || rel == u".." || rel.rfind(u"../", 0) == 0)
        RefuseW(L_ERROR_PARAMETER, u"Path outside the storage folder: " + oldFull);
    if (!CFMUtil::GetFullPathFromRelative(m_newStoragePath.c_str(), relative, full, kUnits))
        RefuseW(L_ERROR_PARAMETER, u"Path does not fit: " + rel);
    const std::u16string result(full);
    const std::u16string canonical = CanonicalPath(result);
    for (const std::u16string& old : m_oldFiles)
        if (old == canonical) RefuseW(L_ERROR_PARAMETER, u"Path names a file of the old storage: " + result);
    // Two old files that map to one new place would overwrite each other, so the second is
    // refused.
    for (const std::u16string& made : m_created)
        if (made == canonical) RefuseW(L_ERROR_PARAMETER, u"Path names a file already made: " + result);
    return result;
}

void CLOldFormatConverter::CreateFolderFor(const std::u16string& path) {
    const std::filesystem::path folder = std::filesystem::path(korvi::Utf16ToUtf8(path)).parent_path();
    // A bare file name has no parent folder, so there is nothing to make.
    if (folder.empty()) return;
    // A folder made here holds files meant to last: its name is made durable with it. One that
    // cannot be made is left to the file's own creation to report.
    try {
        korvi::MakeFolders(folder.string());
    } catch (const korvi::StreamError& e) {
        if (e.GetOp() == korvi::StreamError::Op::Sync)
            RefuseW(L_ERROR_FILE_WRITE,
                    korvi::Utf8ToUtf16(folder.string() + ": " + std::strerror(e.Errno())));
    }
}

// ---- entry -------------------------------------------------------------------------------------------

_LS_OBJID ConvertFile(const VWCHAR* oldPath, const VWCHAR* newPath, bool wholeStorage, uint32_t* pageState) {
    // pageState is required only for a single page; a storage conversion may pass null.
    if (!oldPath || !newPath || (!wholeStorage && !pageState))
        V_RAISE(L_ERROR_PARAMETER, "NULL pointer not allowed", 0);
    CLOldFormatConverter converter(oldPath, newPath, wholeStorage);
    // Convert hands its argument on only in page mode, so this value is just a placeholder.
    uint32_t dropped = 0;
    return converter.Convert(wholeStorage ? &dropped : pageState);
}

} // namespace vantu::convert
