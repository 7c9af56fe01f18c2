// What the physical page tests share: page files in session slots (at any file version), letters,
// a way to catch the failures of class methods, and views of the page's sub-objects.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"
#include "blocks/LLetterArray.h"
#include "blocks/LOffsetList.h"
#include "blocks/LRangeList.h"
#include "blocks/LWordInfoList.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "physical/LPPhysicalPage.h"
#include "support/TestSupport.h"

namespace ptest {

struct Failure {
    RECERR code = 0;
    std::string message;
    bool operator==(const Failure&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const Failure& f) {
    return os << std::hex << "0x" << static_cast<uint32_t>(f.code) << std::dec << " \"" << f.message << "\"";
}

// The failure a class method raises, or {0, ""}.
template <class F> Failure Catch(F&& f) {
    try {
        f();
    } catch (CLError* e) {
        Failure r{e->GetErrorId(), e->GetErrorString()};
        e->Erase();
        return r;
    }
    return {};
}

inline Failure LastError() {
    const char* message = nullptr;
    RECERR code = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    return {code, message ? message : ""};
}

// A letter whose code and fields tell it apart from its neighbours.
inline _LS_LETTER Letter(uint16_t code, uint32_t makeUp = 0) {
    _LS_LETTER l;
    std::memset(&l, 0, sizeof l);
    l.rect = tagRECT{code, 2 * code, code + 10, 2 * code + 20};
    l.code = code;
    l.aux16 = static_cast<uint16_t>(code ^ 0x5A5A);
    l.aux8a = 0xA5;
    l.aux8b = 3;
    l.aux32a = 0x10000u + code;
    l.makeUp = makeUp;
    l.baseline = static_cast<int16_t>(-code);
    l.aux32b = 0xC0DE0000u + code;
    return l;
}

// Letters with the codes of a text.
inline std::vector<_LS_LETTER> Text(const std::u16string& text) {
    std::vector<_LS_LETTER> out;
    for (char16_t c : text) out.push_back(Letter(c));
    return out;
}

inline std::u16string Codes(const _LS_LETTER* letters, uint32_t count) {
    std::u16string s;
    for (uint32_t i = 0; i < count; ++i) s.push_back(letters[i].code);
    return s;
}

class PhysPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
    }

    // A new page file; returns its header's identifier (the header is open). Files of older versions
    // are made through the file layer's version seam, which the exported functions do not offer.
    _LS_OBJID NewFile(const std::string& name = "p.qzt", uint32_t version = L_VANTU_VERSION) {
        if (version == L_VANTU_VERSION) {
            _LS_OBJID header = L_NewVantuPage(dir.wfile(name).c_str(), 0);
            EXPECT_NE(header, 0u);
            return header;
        }
        auto* table = new CVantuObjList(dir.wfile(name).c_str(), 1);
        table->SetSlot(g_pVantuManager->AllocSlot(table));
        table->GetFile().SetVersion(version);
        EXPECT_EQ(table->CreatePageFile(0x40), 1u);
        return table->MakeObjId(1);
    }
    // Opens a page file again (flags bit 0: read-only); returns its header's identifier.
    _LS_OBJID OpenFile(const std::string& name = "p.qzt", uint32_t flags = 0) {
        _LS_OBJID header = L_OpenVantuPage(dir.wfile(name).c_str(), flags);
        EXPECT_NE(header, 0u) << LastError();
        return header;
    }
    // Saves (unless read-only) and closes the file of any identifier in it; the caller has closed
    // what it opened.
    void CloseFile(_LS_OBJID id) { EXPECT_EQ(L_CloseVantuPage(id), L_OK) << LastError(); }
    // Closes the page that NewPage left open, then its file.
    void ClosePage(_LS_OBJID page) {
        EXPECT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
        CloseFile(page);
    }
    // A new file with a physical page holding `letters`; returns the page's identifier. The page is
    // open once, as the page header leaves a page it adds.
    _LS_OBJID NewPage(const std::vector<_LS_LETTER>& letters = {}, uint32_t version = L_VANTU_VERSION,
                      const std::string& name = "p.qzt") {
        _LS_OBJID header = NewFile(name, version);
        _LS_OBJID page = L_PGAddPhysicalPage(header, static_cast<int32_t>(letters.size()),
                                             letters.empty() ? nullptr : letters.data());
        EXPECT_NE(page, 0u);
        return page;
    }
    // The physical page of an open file's header.
    _LS_OBJID PageOf(_LS_OBJID header) {
        _LS_OBJID page = 0;
        EXPECT_EQ(L_PGGetPhysicalPage(header, &page), L_OK);
        return page;
    }

    CVantuObjList* TableOf(_LS_OBJID id) { return g_pVantuManager->GetSlotTable(VantuIdSlot(id)); }
    // The entry with its object built (a table builds its objects on first use).
    const CVantuObjList::Entry* EntryOf(_LS_OBJID page, uint32_t localId) {
        TableOf(page)->Resident(localId);
        return TableOf(page)->FindEntry(localId);
    }
    template <class T> T* Sub(_LS_OBJID page, uint32_t localId) {
        const CVantuObjList::Entry* e = EntryOf(page, localId);
        return e ? dynamic_cast<T*>(e->object) : nullptr;
    }

    std::u16string PageText(_LS_OBJID page) {
        const _LS_LETTER* letters = nullptr;
        uint32_t n = 0;
        EXPECT_EQ(L_PPGGetLetters(page, &letters, &n), L_OK);
        return Codes(letters, n);
    }

    vtest::TempDir dir;
};

// The page held for a test's internal calls, as an exported function holds it.
using PagePtr = CVantuTypedPtr<CLPPhysicalPage>;

} // namespace ptest
