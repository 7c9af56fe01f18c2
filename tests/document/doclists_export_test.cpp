// The lists of references that the document's children keep (page styles of a style, page fonts of
// a font, logical pages of a header or footer, members of a collection), driven through their
// exported functions: one table row per family, one set of tests for them all.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "DocTest.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "document/LDCharStyle.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"
#include "document/LDParaAttr.h"
#include "document/LDParaStyle.h"

namespace {

using namespace dtest;

using InitFn = RECERR (*)(_LS_OBJID, L_ITERATOR, int32_t);
using StepFn = RECERR (*)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);

// One family's list functions. remove is null for a family that cannot take one entry out.
struct RefListFamily {
    std::string name;
    // Makes the holder in the fixture's storage (not held open).
    std::function<_LS_OBJID(DocTest&)> make;
    RECERR (*open)(_LS_OBJID);
    RECERR (*add)(_LS_OBJID, _LS_OBJID);
    RECERR (*remove)(_LS_OBJID, _LS_OBJID);
    RECERR (*create)(_LS_OBJID, L_ITERATOR*);
    RECERR (*destroy)(_LS_OBJID, L_ITERATOR);
    InitFn init;
    StepFn next;
    StepFn prev;
    RECERR (*count)(_LS_OBJID, uint32_t*);
    // The ordered lists only (null otherwise).
    RECERR (*insert)(_LS_OBJID, _LS_OBJID, _LS_OBJID) = nullptr;
    RECERR (*change)(_LS_OBJID, _LS_OBJID, _LS_OBJID) = nullptr;
    // Whether the list refuses a null identifier ("NULL_ID not allowed") or takes it.
    bool refusesNull = false;
};
inline std::ostream& operator<<(std::ostream& out, const RefListFamily& f) { return out << f.name; }

// A walk through the exports: init on `it` (fromEnd for a backward walk), then steps until 0.
inline std::vector<_LS_OBJID> WalkOut(const RefListFamily& f, _LS_OBJID holder, bool backward = false,
                                      L_ITERATOR it = nullptr) {
    std::vector<_LS_OBJID> ids;
    EXPECT_EQ(f.init(holder, it, backward ? 1 : 0), L_OK);
    for (int guard = 0; guard < 100; ++guard) {
        _LS_OBJID id = 0;
        EXPECT_EQ((backward ? f.prev : f.next)(holder, &id, it), L_OK);
        if (id == 0) break;
        ids.push_back(id);
    }
    return ids;
}
inline uint32_t CountOut(const RefListFamily& f, _LS_OBJID holder) {
    uint32_t n = 0xDEAD;
    EXPECT_EQ(f.count(holder, &n), L_OK);
    return n;
}

class RefLists : public DocTest, public ::testing::WithParamInterface<RefListFamily> {
protected:
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    // Objects of the storage file for the lists to name (the lists take any type).
    _LS_OBJID Target() { return NewChild<CLDGroupAttr>(); }

public:
    template <class T, class... Args> _LS_OBJID Make(Args... args) { return NewChild<T>(args...); }

protected:
    // The identifier of `id` in the slot the storage has now.
    _LS_OBJID Now(_LS_OBJID id) const { return Id(VantuIdLocal(id)); }
};

// Entries in order, duplicates kept, both directions, the end sticks, no wrap; removal takes the
// first equal entry, matched whatever slot the given identifier carries.
TEST_P(RefLists, WalksBothWaysKeepsDuplicatesAndRemovesTheFirstMatch) {
    const RefListFamily& f = GetParam();
    const _LS_OBJID h = f.make(*this);
    const _LS_OBJID a = Target(), b = Target();
    EXPECT_TRUE(WalkOut(f, h).empty());
    EXPECT_TRUE(WalkOut(f, h, true).empty()) << "an empty list from the end";
    for (_LS_OBJID id : {a, b, a}) ASSERT_EQ(f.add(h, id), L_OK) << LastMessage();
    EXPECT_EQ(CountOut(f, h), 3u);
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{a, b, a}));
    EXPECT_EQ(WalkOut(f, h, true), (std::vector<_LS_OBJID>{a, b, a}));
    _LS_OBJID id = 7;
    EXPECT_EQ(f.next(h, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u) << "the end is never left by stepping";

    if (!f.remove) return;
    // Another slot in the identifier does not hide the entry.
    const _LS_OBJID otherSlot = (a & ~_LS_OBJID{0xFFFF}) | 0x77;
    ASSERT_EQ(f.remove(h, otherSlot), L_OK) << LastMessage();
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{b, a}));
    EXPECT_EQ(f.remove(h, Target()), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(CountOut(f, h), 2u);
}

// Entries of deleted objects (and null members) are skipped and dropped; a handle standing on an
// entry that goes moves on to the next one.
TEST_P(RefLists, DeadEntriesDropOutAndHandlesMoveOn) {
    const RefListFamily& f = GetParam();
    const _LS_OBJID h = f.make(*this);
    ASSERT_EQ(f.open(h), L_OK);
    const _LS_OBJID a = Target(), b = Target(), c = Target();
    for (_LS_OBJID id : {a, b, c}) ASSERT_EQ(f.add(h, id), L_OK);
    ASSERT_EQ(L_DGDeleteDGroupAttr(b), L_OK) << LastMessage();
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{a, c}));
    EXPECT_EQ(CountOut(f, h), 2u);

    L_ITERATOR it = nullptr;
    ASSERT_EQ(f.create(h, &it), L_OK);
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(f.init(h, it, 0), L_OK);
    if (f.remove) {
        ASSERT_EQ(f.remove(h, a), L_OK);
        _LS_OBJID id = 0;
        EXPECT_EQ(f.next(h, &id, it), L_OK);
        EXPECT_EQ(id, c) << "the handle stood on the removed entry";
    } else {
        // Deleting the object under the handle has the same effect.
        ASSERT_EQ(L_DGDeleteDGroupAttr(a), L_OK);
        _LS_OBJID id = 0;
        EXPECT_EQ(f.next(h, &id, it), L_OK);
        EXPECT_EQ(id, c);
    }
    EXPECT_EQ(f.destroy(h, it), L_OK);
    // A handle that the list does not know (here: deleted) is refused, never followed.
    _LS_OBJID id = 5;
    EXPECT_EQ(f.next(h, &id, it), L_ERROR_PARAMETER);
    EXPECT_EQ(f.init(h, reinterpret_cast<L_ITERATOR>(&id), 0), L_ERROR_PARAMETER);
}

// Walking without having opened the holder warns and goes on; the count never warns; a null
// create pointer does nothing at all.
TEST_P(RefLists, AWalkOfAHolderNobodyOpenedWarns) {
    const RefListFamily& f = GetParam();
    const _LS_OBJID h = f.make(*this);
    ASSERT_EQ(f.add(h, Target()), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(f.create(h, nullptr), L_OK);
    EXPECT_EQ(CountOut(f, h), 1u);
    EXPECT_EQ(LastCode(), L_OK);
    EXPECT_EQ(WalkOut(f, h).size(), 1u);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");

    ASSERT_EQ(f.open(h), L_OK);
    L_DeleteLastError();
    L_ITERATOR it = nullptr;
    ASSERT_EQ(f.create(h, &it), L_OK);
    EXPECT_EQ(WalkOut(f, h, false, it).size(), 1u);
    EXPECT_EQ(f.destroy(h, it), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
}

// The lists whose entries keep an order that callers can change.
class OrderedLists : public RefLists {};

// Insert puts an entry after another or first; change order swaps two entries. An entry that is
// not listed is "Id not Search"; one whose object is gone is dropped and "Object was deleted".
TEST_P(OrderedLists, InsertAndChangeOrderFindTheirEntriesOrRefuse) {
    const RefListFamily& f = GetParam();
    const _LS_OBJID h = f.make(*this);
    const _LS_OBJID a = Target(), b = Target(), c = Target(), d = Target(), stranger = Target();
    ASSERT_EQ(f.add(h, a), L_OK);
    ASSERT_EQ(f.insert(h, 0, b), L_OK) << "first";
    ASSERT_EQ(f.insert(h, (b & ~_LS_OBJID{0xFFFF}) | 0x66, c), L_OK) << "after b, whatever the slot";
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{b, c, a}));
    ASSERT_EQ(f.change(h, b, a), L_OK);
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{a, c, b}));

    Settle();
    const struct {
        std::function<RECERR()> call;
        RECERR code;
        const char* message;
    } refusals[] = {
        {[&] { return f.insert(h, stranger, d); }, L_ERROR_OBJID, "Id not Search"},
        {[&] { return f.change(h, stranger, a); }, L_ERROR_OBJID, "Id not Search"},
        {[&] { return f.change(h, a, stranger); }, L_ERROR_OBJID, "Id not Search"},
    };
    for (const auto& r : refusals) {
        EXPECT_EQ(r.call(), r.code);
        EXPECT_EQ(LastMessage(), r.message);
    }
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{a, c, b}));
    EXPECT_FALSE(Modified(h));

    ASSERT_EQ(L_DGDeleteDGroupAttr(c), L_OK);
    EXPECT_EQ(f.insert(h, c, d), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Object was deleted");
    ASSERT_EQ(L_DGDeleteDGroupAttr(a), L_OK);
    EXPECT_EQ(f.change(h, b, a), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "Object was deleted");
    EXPECT_EQ(CountOut(f, h), 1u);

    // The null identifier: refused, or taken and dropped at the next count.
    if (f.refusesNull) {
        EXPECT_EQ(f.add(h, 0), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "NULL_ID not allowed");
        EXPECT_EQ(f.insert(h, 0, 0), L_ERROR_PARAMETER);
    } else {
        ASSERT_EQ(f.add(h, 0), L_OK);
        ASSERT_EQ(f.insert(h, 0, 0), L_OK);
    }
    EXPECT_EQ(CountOut(f, h), 1u);
    EXPECT_EQ(WalkOut(f, h), (std::vector<_LS_OBJID>{b}));
    Reopen(1);
    EXPECT_EQ(f.insert(Now(h), 0, Now(d)), L_ERROR_READONLY);
    EXPECT_EQ(f.change(Now(h), Now(b), Now(b)), L_ERROR_READONLY);
}

// The list is kept in the file; the entries come back with the slot the storage has when opened
// again, and a read-only file refuses changes.
TEST_P(RefLists, EntriesSurviveAReopenInAnotherSlotAndReadOnlyRefuses) {
    const RefListFamily& f = GetParam();
    const _LS_OBJID h = f.make(*this);
    const _LS_OBJID a = Target(), b = Target();
    for (_LS_OBJID id : {b, a}) ASSERT_EQ(f.add(h, id), L_OK);
    Reopen(0, true);
    ASSERT_NE(VantuIdSlot(storage), VantuIdSlot(h)) << "the storage came back in another slot";
    const _LS_OBJID hNow = Now(h);
    EXPECT_EQ(WalkOut(f, hNow), (std::vector<_LS_OBJID>{Now(b), Now(a)}));

    Reopen(1);
    const _LS_OBJID hRo = Now(h);
    EXPECT_EQ(f.add(hRo, Now(a)), L_ERROR_READONLY);
    if (f.remove) {
        EXPECT_EQ(f.remove(hRo, Now(a)), L_ERROR_READONLY);
    }
    EXPECT_EQ(CountOut(f, hRo), 2u);
}

// ---- what every family of the document's children shares ----------------------------------------

// Open, close, delete and save of one family.
struct ObjectFamily {
    std::string name;
    std::function<_LS_OBJID(DocTest&)> make;
    RECERR (*open)(_LS_OBJID);
    RECERR (*close)(_LS_OBJID);
    RECERR (*del)(_LS_OBJID);
    RECERR (*save)(_LS_OBJID);
    // The document's list of the family: its walk and its count.
    InitFn initInDoc;
    StepFn nextInDoc;
    RECERR (*countInDoc)(_LS_OBJID, uint32_t*);
};
std::ostream& operator<<(std::ostream& out, const ObjectFamily& f) { return out << f.name; }

class DocObjects : public DocTest, public ::testing::WithParamInterface<ObjectFamily> {
public:
    template <class T, class... Args> _LS_OBJID Make(Args... args) { return NewChild<T>(args...); }

protected:
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    int32_t Locks(_LS_OBJID id) { return Table()->GetLockCount(VantuIdLocal(id)); }
    // The document's list of the family, walked from the front through the exports.
    std::vector<_LS_OBJID> InDoc() {
        const ObjectFamily& f = GetParam();
        std::vector<_LS_OBJID> ids;
        EXPECT_EQ(f.initInDoc(doc, nullptr, 0), L_OK);
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID id = 0;
            EXPECT_EQ(f.nextInDoc(doc, &id, nullptr), L_OK);
            if (id == 0) break;
            ids.push_back(id);
        }
        return ids;
    }
    uint32_t CountInDoc() {
        uint32_t n = 0xDEAD;
        EXPECT_EQ(GetParam().countInDoc(doc, &n), L_OK);
        return n;
    }
};

TEST_P(DocObjects, EachFunctionChecksItsIdentifierFirst) {
    const ObjectFamily& f = GetParam();
    const _LS_OBJID id = f.make(*this);
    const int32_t docLocks = Locks(doc);
    for (auto fn : {f.open, f.close, f.del, f.save}) {
        EXPECT_EQ(fn(0), L_ERROR_OBJID);
        EXPECT_EQ(fn(doc), L_ERROR_OBJTYPE) << "the logical document is of another family";
        EXPECT_EQ(fn(id + (_LS_OBJID{5000} << 32)), L_ERROR_OBJID) << "names no object";
    }
    EXPECT_EQ(Locks(doc), docLocks) << "a refused object is not left locked";
    L_QuitVantu();
    EXPECT_EQ(f.open(id), L_ERROR_MUSTINIT);
    EXPECT_EQ(f.del(id), L_ERROR_MUSTINIT);
}

// Open adds a lock that outlives the call; close takes one away only from an object held open.
TEST_P(DocObjects, CloseGivesBackOnlyTheLocksThatOpenTook) {
    const ObjectFamily& f = GetParam();
    const _LS_OBJID id = f.make(*this);
    EXPECT_EQ(Locks(id), 0);
    EXPECT_EQ(f.close(id), L_OK);
    EXPECT_EQ(Locks(id), 0);
    ASSERT_EQ(f.open(id), L_OK);
    ASSERT_EQ(f.open(id), L_OK);
    EXPECT_EQ(Locks(id), 2);
    EXPECT_EQ(f.close(id), L_OK);
    EXPECT_EQ(f.close(id), L_OK);
    EXPECT_EQ(f.close(id), L_OK);
    EXPECT_EQ(Locks(id), 0);
}

// Save parks the identifier and keeps the object; delete takes it out of the file. A read-only
// file refuses both.
TEST_P(DocObjects, SaveParksTheObjectAndDeleteRemovesIt) {
    const ObjectFamily& f = GetParam();
    const _LS_OBJID kept = f.make(*this), gone = f.make(*this);
    Reopen(1);
    EXPECT_EQ(f.del(Id(VantuIdLocal(gone))), L_ERROR_READONLY);
    EXPECT_EQ(f.save(Id(VantuIdLocal(kept))), L_ERROR_READONLY);
    _LS_OBJID parked = 1;
    ASSERT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, 0u) << "nothing parked";
    EXPECT_NE(L_GetObjType(Id(VantuIdLocal(gone))), 0u) << "still there";
    EXPECT_EQ(CountInDoc(), 2u) << "the document keeps both";
    Reopen();
    const _LS_OBJID k = Id(VantuIdLocal(kept)), g = Id(VantuIdLocal(gone));
    ASSERT_EQ(f.save(k), L_OK) << LastMessage();
    ASSERT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, k);
    EXPECT_NE(L_GetObjType(k), 0u) << "a parked object stays in its file";
    ASSERT_EQ(f.del(g), L_OK) << LastMessage();
    EXPECT_EQ(L_GetObjType(g), 0u);
    Reopen();
    EXPECT_NE(L_GetObjType(Id(VantuIdLocal(kept))), 0u);
    EXPECT_EQ(L_GetObjType(Id(VantuIdLocal(gone))), 0u) << "deleted in the file too";
    EXPECT_EQ(f.open(Id(VantuIdLocal(gone))), L_ERROR_OBJID);
}

// Delete and save both begin by taking the child out of the document's list, which then walks and
// counts without it. A child that the list no longer holds (cut before) is refused by either with
// "Id not Search" and stays as it was: still in its file, still parked, the document unmarked.
TEST_P(DocObjects, DeleteAndSaveTakeTheChildOutOfTheDocumentsList) {
    const ObjectFamily& f = GetParam();
    const _LS_OBJID a = f.make(*this), b = f.make(*this), c = f.make(*this);
    EXPECT_EQ(InDoc(), (std::vector<_LS_OBJID>{a, b, c}));
    ASSERT_EQ(f.del(b), L_OK) << LastMessage();
    EXPECT_EQ(InDoc(), (std::vector<_LS_OBJID>{a, c}));
    EXPECT_EQ(CountInDoc(), 2u);
    ASSERT_EQ(f.save(a), L_OK) << LastMessage();
    EXPECT_EQ(InDoc(), (std::vector<_LS_OBJID>{c}));
    EXPECT_EQ(CountInDoc(), 1u);

    Settle();
    EXPECT_EQ(f.del(a), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_NE(L_GetObjType(a), 0u) << "a refused delete leaves the object in its file";
    EXPECT_EQ(f.save(a), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(f.del(b), L_ERROR_OBJID) << "a deleted child names no object any more";
    EXPECT_FALSE(Modified(doc)) << "the refusals mark nothing";
    EXPECT_FALSE(Modified(a));
    _LS_OBJID parked = 0;
    ASSERT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, a) << "the first cut's parking stands";
    EXPECT_EQ(InDoc(), (std::vector<_LS_OBJID>{c}));

    // The list reaches the file as it stands; the cut child stays in the file outside it.
    Reopen();
    EXPECT_EQ(InDoc(), (std::vector<_LS_OBJID>{Id(VantuIdLocal(c))}));
    EXPECT_EQ(CountInDoc(), 1u);
    EXPECT_NE(L_GetObjType(Id(VantuIdLocal(a))), 0u);
    EXPECT_EQ(f.del(Id(VantuIdLocal(a))), L_ERROR_OBJID);
    ASSERT_EQ(f.del(Id(VantuIdLocal(c))), L_OK) << LastMessage();
    EXPECT_EQ(CountInDoc(), 0u);
}

// A cut collection pasted back into the document's list is the document's child again: delete and
// save find it once more.
TEST_F(DocTest, APastedCollectionIsDeletedAndCutLikeAnyListedOne) {
    NewStorage();
    const _LS_OBJID a = NewChild<CLDCollection>(), b = NewChild<CLDCollection>();
    ASSERT_EQ(L_DCOLLSave(b), L_OK) << LastMessage();
    ASSERT_EQ(L_DDInsertThisDCollection(doc, 0), L_OK) << LastMessage();
    uint32_t n = 0;
    ASSERT_EQ(L_DDGetNumberOfDCollection(doc, &n), L_OK);
    EXPECT_EQ(n, 2u);
    ASSERT_EQ(L_DCOLLSave(b), L_OK) << LastMessage();
    ASSERT_EQ(L_DDInsertThisDCollection(doc, a), L_OK) << LastMessage();
    ASSERT_EQ(L_DCOLLDeleteDCollection(b), L_OK) << LastMessage();
    EXPECT_EQ(L_GetObjType(b), 0u);
    ASSERT_EQ(L_DDGetNumberOfDCollection(doc, &n), L_OK);
    EXPECT_EQ(n, 1u);
}

template <class T, class Fixture, class... Args> std::function<_LS_OBJID(DocTest&)> MakerOf(Args... args) {
    return [=](DocTest& t) { return static_cast<Fixture&>(t).template Make<T>(args...); };
}

INSTANTIATE_TEST_SUITE_P(
    Families, DocObjects,
    ::testing::Values(
        ObjectFamily{"CharStyle", MakerOf<CLDCharStyle, DocObjects>(), L_DCSOpenDCharStyle,
                     L_DCSCloseDCharStyle, L_DCSDeleteDCharStyle, L_DCSSave, L_DDInitDCharStyleIterator,
                     L_DDNextDCharStyleId, L_DDGetNumberOfCharStyle},
        ObjectFamily{"ParaStyle", MakerOf<CLDParaStyle, DocObjects>(), L_DPSOpenDParaStyle,
                     L_DPSCloseDParaStyle, L_DPSDeleteDParaStyle, L_DPSSave, L_DDInitDParaStyleIterator,
                     L_DDNextDParaStyleId, L_DDGetNumberOfDParaStyle},
        ObjectFamily{"ParaAttr", MakerOf<CLDParaAttr, DocObjects>(), L_DPOpenDParaAttr, L_DPCloseDParaAttr,
                     L_DPDeleteDParaAttr, L_DPSave, L_DDInitDParaAttrIterator, L_DDNextDParaAttrId,
                     L_DDGetNumberOfDParaAttr},
        ObjectFamily{"Font", MakerOf<CLDFont, DocObjects>(), L_DFOpenDFont, L_DFCloseDFont, L_DFDeleteDFont,
                     L_DFSave, L_DDInitDFontIterator, L_DDNextDFontId, L_DDGetNumberOfDFont},
        ObjectFamily{"HdrFooter", MakerOf<CLDHdrFooter, DocObjects>(0u), L_DHFOpenHdrFooter,
                     L_DHFCloseHdrFooter, L_DHFDeleteHdrFooter, L_DHFSave, L_DDInitDHdrFooterIterator,
                     L_DDNextDHdrFooterId, L_DDGetNumberOfHdrFooter},
        ObjectFamily{"GroupAttr", MakerOf<CLDGroupAttr, DocObjects>(), L_DGOpenDGroupAttr,
                     L_DGCloseDGroupAttr, L_DGDeleteDGroupAttr, L_DGSave, L_DDInitDGroupAttrIterator,
                     L_DDNextDGroupAttrId, L_DDGetNumberOfDGroupAttr},
        ObjectFamily{"Collection", MakerOf<CLDCollection, DocObjects>(), L_DCOLLOpenDCollection,
                     L_DCOLLCloseDCollection, L_DCOLLDeleteDCollection, L_DCOLLSave,
                     L_DDInitDCollectionIterator, L_DDNextDCollectionId, L_DDGetNumberOfDCollection}),
    [](const ::testing::TestParamInfo<ObjectFamily>& info) { return info.param.name; });

template <class T, class... Args> std::function<_LS_OBJID(DocTest&)> Maker(Args... args) {
    return [=](DocTest& t) { return static_cast<RefLists&>(t).Make<T>(args...); };
}

const std::vector<RefListFamily>& AllLists() {
    static const std::vector<RefListFamily> all = {
        RefListFamily{"CharStylePageStyles", Maker<CLDCharStyle>(), L_DCSOpenDCharStyle, L_DCSAddLCharStyle,
                      L_DCSDeleteLCharStyleId, L_DCSCreateLCharStyleIterator, L_DCSDeleteLCharStyleIterator,
                      L_DCSInitLCharStyleIterator, L_DCSNextLCharStyleId, L_DCSPrevLCharStyleId,
                      L_DCSGetNumberOfLCharStyle},
        RefListFamily{"ParaStylePageStyles", Maker<CLDParaStyle>(), L_DPSOpenDParaStyle, L_DPSAddLParaStyle,
                      L_DPSDeleteLParStyleId, L_DPSCreateLParaStyleIterator, L_DPSDeleteLParaStyleIterator,
                      L_DPSInitLParaStyleIterator, L_DPSNextLParaStyleId, L_DPSPrevLParaStyleId,
                      L_DPSGetNumberOfLParaStyle},
        RefListFamily{"FontPageFonts", Maker<CLDFont>(), L_DFOpenDFont, L_DFAddLFont, L_DFDeleteLFontId,
                      L_DFCreateLFontIterator, L_DFDeleteLFontIterator, L_DFInitLFontIterator,
                      L_DFNextLFontId, L_DFPrevLFontId, L_DFGetNumberOfLFont},
        RefListFamily{"HdrFooterPages", Maker<CLDHdrFooter>(1u), L_DHFOpenHdrFooter, L_DHFAddLLogicalPage,
                      L_DHFDeleteLLogicalPageId, L_DHFCreateLLogicalPageIterator,
                      L_DHFDeleteLLogicalPageIterator, L_DHFInitLLogicalPageIterator, L_DHFNextLLogicalPageId,
                      L_DHFPrevLLogicalPageId, L_DHFGetNumberOfLLogicalPage, L_DHFInsertLLogicalPage,
                      L_DHFChangeLLogicalPageOrder, true},
        RefListFamily{"CollectionMembers", Maker<CLDCollection>(), L_DCOLLOpenDCollection,
                      L_DCOLLAddLCollectionlike, nullptr, L_DCOLLCreateLCollectionlikeIterator,
                      L_DCOLLDeleteLCollectionlikeIterator, L_DCOLLInitLCollectionlikeIterator,
                      L_DCOLLNextLCollectionlikeId, L_DCOLLPrevLCollectionlikeId,
                      L_DCOLLGetNumberOfLCollectionlike, L_DCOLLInsertLCollectionlike,
                      L_DCOLLChangeLCollectionlikeOrder, false}};
    return all;
}
std::vector<RefListFamily> OrderedOnes() {
    std::vector<RefListFamily> out;
    for (const RefListFamily& f : AllLists())
        if (f.insert) out.push_back(f);
    return out;
}
std::string ListName(const ::testing::TestParamInfo<RefListFamily>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Families, RefLists, ::testing::ValuesIn(AllLists()), ListName);
INSTANTIATE_TEST_SUITE_P(Families, OrderedLists, ::testing::ValuesIn(OrderedOnes()), ListName);

} // namespace
