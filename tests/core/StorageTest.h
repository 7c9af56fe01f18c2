// What the storage tests share: the last error as a record, a storage's content read back through
// the storage functions and its table, and the fixture that makes page files and reads them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "VantuDiagnostics.h"
#include "VantuObjects.h"
#include "VantuPage.h"
#include "VantuDocument.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/LPageHdr.h"
#include "core/LPageTable.h"
#include "core/LStorageHdr.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/FMStream.h"
#include "support/StreamFailures.h"
#include "support/TestSupport.h"

namespace storagetest {

inline std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The save copies in `folder` (".NAME.tmp-XXXXXX"), each by the name of the file it was made for.
inline std::vector<std::string> SaveCopiesIn(const std::string& folder) {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        const size_t mark = name.rfind(".tmp-");
        if (name[0] == '.' && mark != std::string::npos) files.push_back(name.substr(1, mark - 1));
    }
    return files;
}

struct LastError {
    RECERR code = 0;
    std::string message;
    _LS_OBJID id = 0;
};

inline LastError Last() {
    LastError e;
    const char* message = nullptr;
    e.code = L_GetLastError(&message, &e.id, nullptr, nullptr, nullptr);
    e.message = message ? message : "";
    return e;
}

// What a storage holds, read back through the storage functions and its table.
struct Content {
    uint32_t logicalDocument = 0;
    _LS_OBJID outputDocument = 0;
    std::u16string outputName;
    _LS_OBJID virtualPage = 0;
    std::u16string virtualPath;
    // page number, header id, full path, background colour of the page's header
    std::vector<std::tuple<uint16_t, uint32_t, std::u16string, uint32_t>> pages;
    bool operator==(const Content&) const = default;
};

// The colour Read gives a page whose file cannot be read.
constexpr uint32_t kUnreadable = 0xDEADBEEF;

class Storage : public vtest::StreamFailureTest {
protected:

    static CVantuObjList& TableOf(_LS_OBJID id) {
        CVantuObjList* t = g_pVantuManager->GetSlotTable(VantuIdSlot(id));
        EXPECT_NE(t, nullptr);
        return *t;
    }
    static bool SlotTaken(uint16_t slot) { return g_pVantuManager->GetSlotTable(slot) != nullptr; }

    // A new page file entered in the storage's page table, in the order a document adds one.
    static uint16_t AddPageFile(_LS_OBJID storage, const std::u16string& path) {
        CVantuObjList& s = TableOf(storage);
        EXPECT_FALSE(s.PageNameExists(path));
        const uint16_t page = s.AddPage(path, 0);
        auto* table = new CVantuObjList(path, &s, 1);
        table->SetSlot(s.GetSlot());
        table->SetPage(page);
        const uint32_t header = table->CreatePageFile(s.GetFlags());
        s.SetPageHeaderId(page, header);
        s.AttachPageList(page, table);
        // The storage reaches the page by identifier from now on; its table holds no lock.
        table->Unlock(header);
        return page;
    }
    static _LS_OBJID PageHeaderId(_LS_OBJID storage, uint16_t page) {
        const CLPageTable::Entry* e = TableOf(storage).EnsurePageTable().FindEntry(page);
        EXPECT_NE(e, nullptr);
        return e ? VantuMakeId(VantuIdSlot(storage), page, e->headerId) : 0;
    }
    // Gives back the lock with which a new logical document is returned.
    static void CloseDocument(_LS_OBJID storage, _LS_OBJID document) {
        TableOf(storage).Unlock(VantuIdLocal(document));
    }

    Content Read(_LS_OBJID s) {
        Content c;
        _LS_OBJID doc = 0;
        EXPECT_EQ(L_SGetLogicalDocument(s, &doc), L_OK);
        c.logicalDocument = VantuIdLocal(doc);
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_SGetOutputDocument(s, &c.outputDocument, &text), L_OK);
        c.outputName = text ? text : u"?";
        EXPECT_EQ(L_SGetVirtualPage(s, &c.virtualPage, &text), L_OK);
        c.virtualPath = text ? text : u"?";
        CLPageTable& pages = TableOf(s).EnsurePageTable();
        pages.ResetIterator();
        uint16_t page = 0;
        uint32_t header = 0;
        std::vector<std::pair<uint16_t, uint32_t>> entries;
        std::vector<std::u16string> paths;
        while (pages.NextPage(&page, &header, &text)) {
            entries.emplace_back(page, header);
            paths.emplace_back(text);
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            uint32_t colour = 0;
            if (L_PGGetBackgroundColor(VantuMakeId(VantuIdSlot(s), entries[i].first, entries[i].second),
                                       &colour))
                colour = kUnreadable;
            c.pages.emplace_back(entries[i].first, entries[i].second, paths[i], colour);
        }
        return c;
    }
    // The content of the storage file at `path`, opened read-only in a slot of its own.
    Content ReadFile(const std::u16string& path) {
        const _LS_OBJID s = L_OpenVantuStorage(path.c_str(), 1);
        EXPECT_NE(s, 0u) << Last().message;
        if (!s) return {};
        Content c = Read(s);
        EXPECT_EQ(L_CloseVantuStorage(s), L_OK);
        return c;
    }

    vtest::TempDir dir;
};


} // namespace storagetest
