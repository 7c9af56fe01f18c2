// What the tests of the output document share: a storage with its logical document and its output
// document (at any file version of the output document's file), reopening both, and the last
// error.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "VantuError.h"
#include "VantuOutput.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace otest {

using vtest::LastCode;
using vtest::LastMessage;

class OutTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }

    // A new storage with its logical document (closed again) and its output document; with a
    // version the output document's file is written at that version.
    void NewStorage(uint32_t version = L_VANTU_VERSION) {
        storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        doc = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(doc, 0u) << LastMessage();
        StorageTable()->Unlock(VantuIdLocal(doc));
        out = L_SAddNewOutputDocument(storage, dir.wfile("o.qzt").c_str());
        ASSERT_NE(out, 0u) << LastMessage();
        if (version != L_VANTU_VERSION) OutTable()->GetFile().SetVersion(version);
    }
    // Closes the storage (saving everything) and opens it again; flags 1: read-only.
    void Reopen(uint32_t flags = 0) {
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), flags);
        ASSERT_NE(storage, 0u) << LastMessage();
        ASSERT_EQ(L_SGetLogicalDocument(storage, &doc), L_OK);
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_SGetOutputDocument(storage, &out, &name), L_OK);
        ASSERT_NE(out, 0u);
    }

    CVantuObjList* StorageTable() const { return g_pVantuManager->GetSlotTable(VantuIdSlot(storage)); }
    CVantuObjList* OutTable() const { return StorageTable()->GetPageList(L_PAGE_OUTPUTDOC); }
    int32_t OutLocks() const { return OutTable()->GetLockCount(VantuIdLocal(out)); }
    int32_t DocLocks() const { return StorageTable()->GetLockCount(VantuIdLocal(doc)); }

    vtest::TempDir dir;
    _LS_OBJID storage = 0;
    _LS_OBJID doc = 0;
    _LS_OBJID out = 0;
};

} // namespace otest
