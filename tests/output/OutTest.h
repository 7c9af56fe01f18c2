// What the tests of the output document share: a storage with its logical document and its output
// document (at any file version of the output document's file), reopening both, and the last
// error.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuOutput.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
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

// The record body the object writes at the current version.
template <class T> std::vector<uint8_t> RecordBody(T& object) {
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    object.Write(written);
    return std::vector<uint8_t>(written.GetData(), written.GetData() + written.GetLength());
}

// What building a T of `type` (local id 99, current version) from `bytes` threw; empty when it read.
template <class T>
vtest::Caught LoadRecord(CVantuObjList* table, uint32_t type, const std::vector<uint8_t>& bytes) {
    CLObjData record;
    record.SetVersion(L_VANTU_VERSION);
    record.SetType(type);
    record.SetLocalId(99);
    record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return vtest::Catch([&] { T loaded(table, record); });
}

// The position just after the sixteen 0x5A bytes a test stored (a margin of 0x5A5A5A5A sides), or
// the body's size when they are not there.
inline size_t AfterMark(const std::vector<uint8_t>& body) {
    const uint8_t mark[16] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A,
                              0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
    const auto found = std::search(body.begin(), body.end(), mark, mark + 16);
    return found == body.end() ? body.size() : size_t(found - body.begin()) + 16;
}

} // namespace otest
