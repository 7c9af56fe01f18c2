// The stored records of articles, groups and collections: byte by byte against their layout, the
// same at every file version, read back through real files of old versions, and damaged records
// (every cut, impossible counts) refused cleanly; and their dumps.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "OrderTest.h"
#include "codec/LObjData.h"
#include "logical/LLArticle.h"
#include "logical/LLCollection.h"
#include "logical/LLGroup.h"

namespace {

using namespace ordertest;
using Bytes = std::vector<uint8_t>;

// Appends the low byte first, so 0x1234 goes in as 34 12 00 00. The expected records below are
// built with it rather than with the library's own writer, which keeps the comparison independent
// of the code under test.
void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The low half goes first, so the eight bytes run from lowest to highest: 0x1122334455667788
// becomes 88 77 66 55 44 33 22 11.
void Le64(Bytes& out, uint64_t v) {
    Le32(out, static_cast<uint32_t>(v));
    Le32(out, static_cast<uint32_t>(v >> 32));
}

// Each record test writes the same object once per value here and compares it with a single
// expected byte string, so a layout that depended on the version would fail.
const uint32_t kVersions[] = {0x2005u, 0x2000u, 0x1010u, 0x1001u, 0xFFFFFFFFu};

class OrderRecords : public OrderTest {
protected:
    // The version has to be set before Write, as it is the only thing that differs between two
    // calls for the same object. The bytes are copied out because the buffer ends with this call.
    Bytes Whole(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        object.Write(buf);
        EXPECT_EQ(buf.GetType(), object.GetType());
        return Bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    }
    // The length of the base part of a fresh object: what every record starts with.
    size_t BaseLength() {
        // A bare object adds no fields of its own, so its record length is where a derived class
        // starts writing. It is measured once, at the buffer's default version and for the group
        // type, yet used for all three classes and every version; the base part must therefore
        // have the same length in all of them.
        vtest::BareObject<OBJTYP_LGROUP> bare(Table(), 0);
        CLObjData buf;
        bare.Write(buf);
        return buf.GetLength();
    }
    // The record after the base part.
    Bytes Own(CVantuObject& object, uint32_t version) {
        Bytes whole = Whole(object, version);
        return Bytes(whole.begin() + static_cast<long>(BaseLength()), whole.end());
    }
    // Builds a T from `bytes` as its record; the failure, or an empty one.
    template <class T> vtest::Caught Load(uint32_t type, const Bytes& bytes, uint32_t version) {
        // The record is put together by hand, so its type, version and bytes can disagree with
        // each other or with T. Reading happens in T's constructor, and a failure there comes back
        // as a negative code, with 0 meaning that it loaded.
        CLObjData record;
        record.SetVersion(version);
        record.SetType(type);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return vtest::Catch([&] { T loaded(Table(), record); });
    }
    // The whole record loads; every cut of it fails with an error, never a crash.
    template <class T> void EveryCutFails(uint32_t type, const Bytes& whole, uint32_t version) {
        // This is the control: if the whole record did not load, the failures of the cuts below
        // would prove nothing.
        EXPECT_EQ(Load<T>(type, whole, version).code, 0);
        // The cuts run from the empty record to one byte short, so they fall inside the base part,
        // between fields and in the middle of a field.
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_LT(Load<T>(type, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), version).code,
                      0);
        }
    }
    // A list count at byte `at` that the record cannot hold is refused before anything is allocated.
    template <class T> void ImpossibleCountFails(uint32_t type, const Bytes& whole, size_t at) {
        // Counts that are awkward in 32-bit arithmetic: with four bytes an entry, 0x40000000
        // entries make 2^32 bytes, which wraps to 0, and 0xFFFFFFFF is -1 when read as signed. A
        // length check done in 32 bits could let them through.
        for (uint32_t count : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x40000000u}) {
            SCOPED_TRACE(count);
            Bytes bad = whole;
            // Overwrites the count in place, low byte first. The offset is taken from the start of
            // the whole record, so callers add BaseLength() to a field's place in the class's own
            // part.
            for (int i = 0; i < 4; ++i) bad[at + i] = static_cast<uint8_t>(count >> (8 * i));
            EXPECT_LT(Load<T>(type, bad, L_VANTU_VERSION).code, 0);
        }
    }
    std::string DumpOf(CVantuObject& object) {
        // The buffer starts zeroed, and the returned string ends at the first zero byte.
        std::vector<char> text(4096, 0);
        object.Dump(text.data(), text.size());
        return text.data();
    }
    // A page file of an old version, made afresh.
    void OldPage(uint32_t version) {
        // The page that is already open is closed first, since hdr is about to stand for the new
        // one.
        L_CloseVantuPage(hdr);
        NewPage(u"abc", "old.qzt", version);
    }
};

// An id holds the local id in the upper 32 bits, the page in bits 16 to 31 and the slot in the low
// 16. This one is local 0x1234, page 3, slot 7, or 0x0000123400030007.
const _LS_OBJID kFar = (static_cast<_LS_OBJID>(0x1234) << 32) | (3u << 16) | 7u;
const _LS_OBJID kAttr = (static_cast<_LS_OBJID>(0x55) << 32) | 9u;

TEST_F(OrderRecords, TheArticleRecordIsTheSameInEveryVersion) {
    const _LS_OBJID a = L_LPGAddLArticle(lpg);
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    ASSERT_EQ(L_LARTSetPrevLArticle(a, kFar), L_OK);
    ASSERT_EQ(L_LARTSetNextLArticle(a, g), L_OK);
    Bytes expected;
    Le32(expected, 2); // one entry and the one spare entry left
    // List entries are stored as 32-bit local ids, while the previous and next links below keep
    // the full 64-bit id.
    Le32(expected, VantuIdLocal(g));
    // A spare entry is written as zero and is included in the count before it.
    Le32(expected, 0);
    Le64(expected, kFar);
    Le64(expected, g);
    CLLArticle& article = Obj<CLLArticle>(a);
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Own(article, version), expected);
        EveryCutFails<CLLArticle>(OBJTYP_LARTICLE, Whole(article, version), version);
    }
    // The count is the first field of the article's own part, so it sits right after the base
    // part.
    ImpossibleCountFails<CLLArticle>(OBJTYP_LARTICLE, Whole(article, L_VANTU_VERSION), BaseLength());
    // The bytes are those of a good article and only the type is wrong, so the exact code shows
    // that the type itself is checked.
    EXPECT_EQ(Load<CLLArticle>(OBJTYP_LGROUP, Whole(article, L_VANTU_VERSION), L_VANTU_VERSION).code,
              L_ERROR_OBJTYPE);
}

TEST_F(OrderRecords, TheGroupRecordIsTheSameInEveryVersion) {
    const _LS_OBJID a = NewArticle();
    const _LS_OBJID g = L_LARTAddLGroup(a);
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    const _LS_OBJID p = Para();
    ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
    ASSERT_EQ(L_LGSetType(g, L_GT_CAPTION), L_OK);
    ASSERT_EQ(L_LGSetLevel(g, -3), L_OK);
    ASSERT_EQ(L_LGSetDocGroupAttrId(g, kAttr), L_OK);
    ASSERT_EQ(L_LGSetPrevLGroup(g, kFar), L_OK);
    ASSERT_EQ(L_LGSetNextLGroup(g, sg), L_OK);
    Bytes expected;
    Le32(expected, L_GT_CAPTION);
    // The level is signed and stored as its two's complement: -3 is 0xFFFFFFFD, or FD FF FF FF in
    // the record.
    Le32(expected, static_cast<uint32_t>(-3));
    Le32(expected, 2); // two entries, no spare entry left
    Le32(expected, VantuIdLocal(sg));
    Le32(expected, VantuIdLocal(p));
    Le64(expected, kAttr);
    Le64(expected, kFar);
    Le64(expected, sg);
    CLLGroup& group = Obj<CLLGroup>(g);
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Own(group, version), expected);
        EveryCutFails<CLLGroup>(OBJTYP_LGROUP, Whole(group, version), version);
    }
    // The type and the level, four bytes each, stand before the count, hence the 8.
    ImpossibleCountFails<CLLGroup>(OBJTYP_LGROUP, Whole(group, L_VANTU_VERSION), BaseLength() + 8);
}

TEST_F(OrderRecords, TheCollectionRecordIsTheSameInEveryVersion) {
    const _LS_OBJID a = NewArticle(), c = L_LPGAddLCollection(lpg);
    const _LS_OBJID g = Loose(L_LARTAddLGroup(a));
    // The same group is added three times on purpose: a collection keeps duplicates, and the third
    // entry makes the list grow past its first spare.
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    // A value picked to be recognisable in the bytes; it must be stored as given, in the last four
    // bytes of the record.
    ASSERT_EQ(L_LCOLLSetType(c, static_cast<_LE_COLLECTIONTYPE>(0xABCD)), L_OK);
    Bytes expected;
    Le32(expected, 5); // three entries and two spare entries (the spares ran out and were renewed)
    for (int n = 0; n < 3; ++n) Le32(expected, VantuIdLocal(g));
    Le32(expected, 0);
    Le32(expected, 0);
    Le32(expected, 0xABCD);
    CLLCollection& collection = Obj<CLLCollection>(c);
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        EXPECT_EQ(Own(collection, version), expected);
        EveryCutFails<CLLCollection>(OBJTYP_LCOLLECTION, Whole(collection, version), version);
    }
    ImpossibleCountFails<CLLCollection>(OBJTYP_LCOLLECTION, Whole(collection, L_VANTU_VERSION), BaseLength());
}

// Files of old versions keep every field, since the records have one layout.
TEST_F(OrderRecords, OldFilesReadBackWhatTheyStored) {
    // The lowest and the highest of the versions above, each on a page of its own.
    for (uint32_t version : {0x1001u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        OldPage(version);
        const _LS_OBJID a = NewArticle(), c = NewCollection();
        const _LS_OBJID sub = Loose(L_LARTAddLArticle(a));
        // Inserted at 0, so the group comes before the article that was added earlier; the walk
        // after reopening checks this order.
        const _LS_OBJID g = Loose(L_LARTInsertLGroup(a, 0));
        const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
        const _LS_OBJID p = Para();
        ASSERT_EQ(L_LGAddLParaId(g, p), L_OK);
        ASSERT_EQ(L_LARTSetNextLArticle(a, kFar), L_OK);
        ASSERT_EQ(L_LGSetType(g, 19), L_OK);
        ASSERT_EQ(L_LGSetLevel(g, 4), L_OK);
        ASSERT_EQ(L_LGSetDocGroupAttrId(g, kAttr), L_OK);
        ASSERT_EQ(L_LCOLLAddLGroup(c, sg), L_OK);
        ASSERT_EQ(L_LCOLLSetType(c, static_cast<_LE_COLLECTIONTYPE>(3)), L_OK);
        // Ids taken before this point carry the old page's slot, so from here on they go through
        // Here() before use.
        Reopen();
        EXPECT_EQ(Table()->GetVersion(), version);
        EXPECT_EQ(ArticleWalk(Here(a)),
                  (std::vector<Step>{{Here(g), OBJTYP_LGROUP}, {Here(sub), OBJTYP_LARTICLE}}));
        EXPECT_EQ(GroupWalk(Here(g)),
                  (std::vector<Step>{{Here(sg), OBJTYP_LGROUP}, {Here(p), OBJTYP_LPARA}}));
        EXPECT_EQ(CollectionWalk(Here(c)), (std::vector<_LS_OBJID>{Here(sg)}));
        _LS_OBJID id = 0;
        EXPECT_EQ(L_LARTGetNextLArticle(Here(a), &id), L_OK);
        // Local id and page come back as stored, but the low 16 bits are replaced by the slot of
        // the reopened page. If that slot were 2, 0x0000123400030007 would read back as
        // 0x0000123400030002.
        EXPECT_EQ(id, (kFar & ~_LS_OBJID{0xFFFF}) | VantuIdSlot(hdr));
        EXPECT_EQ(L_LGGetDocGroupAttrId(Here(g), &id), L_OK);
        EXPECT_EQ(id, (kAttr & ~_LS_OBJID{0xFFFF}) | VantuIdSlot(hdr));
        uint32_t type = 0;
        int32_t level = 0;
        EXPECT_EQ(L_LGGetType(Here(g), &type), L_OK);
        EXPECT_EQ(type, 19u);
        EXPECT_EQ(L_LGGetLevel(Here(g), &level), L_OK);
        EXPECT_EQ(level, 4);
        _LE_COLLECTIONTYPE ctype{};
        EXPECT_EQ(L_LCOLLGetType(Here(c), &ctype), L_OK);
        EXPECT_EQ(ctype, 3u);
    }
}

// A damaged article record in a real file: its list count claims more than the record holds. The
// file is refused cleanly, or the article when it is reached, never read past its record.
TEST_F(OrderRecords, AnImpossibleCountInAFileIsRefusedCleanly) {
    const _LS_OBJID a = NewArticle();
    Loose(L_LARTAddLGroup(a));
    // A link is stored as its full eight bytes, so a distinctive value there lets the search below
    // find the article's record in the raw file.
    const uint64_t marker = 0x1122334455667788ull;
    ASSERT_EQ(L_LARTSetPrevLArticle(a, marker), L_OK);
    // The page must be closed before the file is patched, so that the record is on disk and is not
    // written over later.
    L_CloseVantuPage(hdr);
    std::FILE* file = std::fopen(dir.file(path).c_str(), "r+b");
    ASSERT_NE(file, nullptr);
    // Only the first 65536 bytes are searched, so the test page has to stay small enough for the
    // marker to lie within them.
    std::vector<uint8_t> bytes(1 << 16);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    Bytes needle;
    Le64(needle, marker);
    auto at = std::search(bytes.begin(), bytes.end(), needle.begin(), needle.end());
    ASSERT_NE(at, bytes.end());
    // count, the one entry and the one spare entry stand before the previous article.
    const long count = static_cast<long>(at - bytes.begin()) - 12;
    // 0x7FFFFFFF, low byte first.
    const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F};
    // Besides finding the place, the seek is required by C between reading and writing on the same
    // update stream.
    std::fseek(file, count, SEEK_SET);
    std::fwrite(huge, 1, 4, file);
    std::fclose(file);
    hdr = L_OpenVantuPage(dir.wfile(path).c_str(), 0);
    // Both outcomes are accepted: the open may fail with an error, or it may succeed and the error
    // come when the article is used.
    if (hdr == 0) {
        EXPECT_LT(LastCode(), 0);
        return;
    }
    uint32_t n = 0;
    EXPECT_LT(L_LARTGetNumberOfLGrouplike(Here(a), &n), 0);
}

TEST_F(OrderRecords, TheDumpsShowEveryField) {
    const _LS_OBJID a = NewArticle(), c = NewCollection();
    const _LS_OBJID g = L_LARTAddLGroup(a);
    const _LS_OBJID sg = Loose(L_LGAddLGroup(g));
    ASSERT_EQ(L_LARTOpenLArticle(a), L_OK);
    ASSERT_EQ(L_LCOLLOpenLCollection(c), L_OK);
    const uint32_t slot = VantuIdSlot(hdr), la = VantuIdLocal(a), lg = VantuIdLocal(g),
                   lsg = VantuIdLocal(sg), lc = VantuIdLocal(c);
    // Dumps print an id as slot, page, local, from the low bits up, with the local id in decimal:
    // kFar shows as (7,3,4660).
    auto id = [](uint32_t s, uint32_t page, uint32_t local) {
        return "(" + std::to_string(s) + "," + std::to_string(page) + "," + std::to_string(local) + ")";
    };
    EXPECT_EQ(DumpOf(Obj<CLLGroup>(g)), "********** CLLGroup **********\nLocalId: " + std::to_string(lg) +
                                            "\nGroup Type: L_GT_UNKNOWN\nLevel: 0\nGrouplike List: {" +
                                            std::to_string(lsg) +
                                            ",}\nDocument Group Attribute Id: (0,0,0)\nPrev Group Id: "
                                            "(0,0,0)\nNext Group Id: (0,0,0)\n");
    // A type without a name prints as "Unknown Type", unlike the named L_GT_UNKNOWN that a fresh
    // group shows above.
    ASSERT_EQ(L_LGSetType(g, 25), L_OK);
    ASSERT_EQ(L_LGSetLevel(g, -1), L_OK);
    ASSERT_EQ(L_LGSetNextLGroup(g, kFar), L_OK);
    ASSERT_EQ(L_LARTSetPrevLArticle(a, kFar), L_OK);
    EXPECT_EQ(DumpOf(Obj<CLLGroup>(g)), "********** CLLGroup **********\nLocalId: " + std::to_string(lg) +
                                            "\nGroup Type: Unknown Type\nLevel: -1\nGrouplike List: {" +
                                            std::to_string(lsg) +
                                            ",}\nDocument Group Attribute Id: (0,0,0)\nPrev Group Id: "
                                            "(0,0,0)\nNext Group Id: " +
                                            id(7, 3, 0x1234) + "\n");
    // Lists print bare local ids with a comma after each one. The spare entry that a one-entry
    // list carries in its record does not appear.
    EXPECT_EQ(DumpOf(Obj<CLLArticle>(a)), "********** CLLArticle **********\nLocalId: " + std::to_string(la) +
                                              "\nGrouplike List: {" + std::to_string(lg) +
                                              ",}\nPrev LArticle Id: " + id(7, 3, 0x1234) +
                                              "\nNext LArticle Id: (0,0,0)\n");
    ASSERT_EQ(L_LCOLLAddLGroup(c, g), L_OK);
    ASSERT_EQ(L_LCOLLAddLGroup(c, sg), L_OK);
    EXPECT_EQ(DumpOf(Obj<CLLCollection>(c)),
              "********** CLLCollection **********\nLocalId: " + std::to_string(lc) + "\nGroup List: {" +
                  std::to_string(lg) + "," + std::to_string(lsg) + ",}\nCollection Type: L_CT_UNKNOWN\n");
    ASSERT_EQ(L_LCOLLSetType(c, static_cast<_LE_COLLECTIONTYPE>(7)), L_OK);
    EXPECT_NE(DumpOf(Obj<CLLCollection>(c)).find("Collection Type: Unknown Type\n"), std::string::npos);
    (void)slot;
}

} // namespace
