// What the tests of the logical document's children share: a storage file (at any file version)
// with its logical document, children made in it as the document makes them, a look at their
// records, and loads of damaged records.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "VantuError.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "DocChildAdd.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace dtest {

using Bytes = std::vector<uint8_t>;
using vtest::Catch;
using vtest::Caught;

// Every object of a new file starts its record with two empty lists: 32 bytes.
constexpr size_t kBase = 32;

inline void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Le64(Bytes& out, uint64_t v) {
    Le32(out, static_cast<uint32_t>(v));
    Le32(out, static_cast<uint32_t>(v >> 32));
}
inline void Le16s(Bytes& out, const std::u16string& text) {
    Le32(out, static_cast<uint32_t>(text.size()));
    for (char16_t c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(static_cast<uint8_t>(c >> 8));
    }
}
inline void Append(Bytes& out, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    out.insert(out.end(), p, p + n);
}
// An identifier list as stored: count = ids + spare, the ids, then spare zero ids.
inline void IdList(Bytes& out, const std::vector<_LS_OBJID>& ids, uint32_t spare) {
    Le32(out, static_cast<uint32_t>(ids.size()) + spare);
    for (_LS_OBJID id : ids) Le64(out, id);
    for (uint32_t i = 0; i < spare; ++i) Le64(out, 0);
}

using vtest::LastCode;
using vtest::LastMessage;

// The versions at which the records change somewhere among the children, and the oldest mark.
inline const std::vector<uint32_t>& AllVersions() {
    static const std::vector<uint32_t> versions = {0x2005, 0x2001, 0x2000, 0x1010, 0x100F,
                                                   0x1003, 0x1002, 0x1001, 0x1000, 0xFFFFFFFF};
    return versions;
}

class DocTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }

    // A new storage file of `version` with its logical document.
    void NewStorage(uint32_t version = L_VANTU_VERSION, const std::string& name = "s.qzt") {
        path = name;
        storage = L_NewVantuStorage(dir.wfile(name).c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        if (version != L_VANTU_VERSION) Table()->GetFile().SetVersion(version);
        doc = L_SAddNewLogicalDocument(storage);
        ASSERT_NE(doc, 0u) << LastMessage();
        Table()->Unlock(VantuIdLocal(doc));
    }
    // Saves and closes the storage, then opens it again (read-only with flags 1). With `otherSlot`
    // a second storage keeps slot 1 busy, so the file comes back in another slot.
    void Reopen(uint32_t flags = 0, bool otherSlot = false) {
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        if (otherSlot && !blocker) {
            blocker = L_NewVantuStorage(dir.wfile("blocker.qzt").c_str(), 0);
            ASSERT_NE(blocker, 0u);
        }
        storage = L_OpenVantuStorage(dir.wfile(path).c_str(), flags);
        ASSERT_NE(storage, 0u) << LastMessage();
        ASSERT_EQ(L_SGetLogicalDocument(storage, &doc), L_OK);
    }

    CVantuObjList* Table() const { return g_pVantuManager->GetSlotTable(VantuIdSlot(storage)); }
    // The identifier of a local id of the storage file in its current slot.
    _LS_OBJID Id(uint32_t localId) const { return Table()->MakeObjId(localId); }

    // A new child of the logical document, made by the document's add function: listed, the
    // document its parent. The add hands it out open once; that lock is given back here, so a
    // typed pointer holds it for a look (lock count 1, as for a caller that did not open it), and
    // the storage closes without complaint.
    template <class T, class... Args> _LS_OBJID NewChild(Args... args) {
        const _LS_OBJID id = AddDocChild<T>(doc, args...);
        EXPECT_NE(id, 0u) << LastMessage();
        if (id != 0) Table()->Unlock(VantuIdLocal(id));
        return id;
    }
    // Saves the session, so that no object stands modified.
    void Settle() { ASSERT_EQ(L_SaveVantuSession(storage), L_OK); }
    bool Modified(_LS_OBJID id) const {
        return (Table()->GetStatus(VantuIdLocal(id)) & CVantuObjList::kModified) != 0;
    }

    // The object's record at `version`, after the base part / whole.
    static Bytes Stored(CVantuObject& object, uint32_t version) {
        Bytes whole = Whole(object, version);
        EXPECT_GE(whole.size(), kBase);
        return Bytes(whole.begin() + static_cast<long>(kBase), whole.end());
    }
    static Bytes Whole(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        object.Write(buf);
        EXPECT_EQ(buf.GetType(), object.GetType());
        return Bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    }
    // Builds a T from `bytes` as its record at `version`; what it raised, or an empty Caught.
    template <class T> Caught Load(uint32_t type, const Bytes& bytes, uint32_t version) {
        CLObjData record;
        record.SetVersion(version);
        record.SetType(type);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Catch([&] { T loaded(Table(), record); });
    }
    // Every cut of a good record fails cleanly, and the whole record loads.
    template <class T> void EveryCutFails(uint32_t type, const Bytes& whole, uint32_t version) {
        EXPECT_EQ(Load<T>(type, whole, version).code, 0);
        for (size_t n = 0; n < whole.size(); ++n) {
            const Caught c =
                Load<T>(type, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), version);
            EXPECT_LT(c.code, 0) << "cut at " << n << " of " << whole.size();
        }
    }
    // The dump of an object as its Dump writes it.
    static std::string DumpOf(CVantuObject& object) {
        std::vector<char> text(8192, '\0');
        object.Dump(text.data(), text.size());
        return text.data();
    }

    vtest::TempDir dir;
    std::string path;
    _LS_OBJID storage = 0;
    _LS_OBJID doc = 0;
    _LS_OBJID blocker = 0;
};

} // namespace dtest
