// The logical document's functions: its child lists, articles, searches, languages and both ways
// of keeping pages, each reached through its export, with real storages of the versions that
// decide the page path, failures injected into adding a page, and a storage of several pages that
// closes, reopens and reads back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "DocTest.h"
#include "VantuDocument.h"
#include "VantuPage.h"
#include "document/LDCharStyle.h"
#include "document/LDCollection.h"
#include "document/LDFont.h"
#include "document/LDLogicalDocument.h"
#include "korvi/FMStream.h"

namespace {

using dtest::LastCode;
using dtest::LastMessage;

// A null pointer becomes an empty string, because building a `std::u16string` from null is
// undefined and the end of a page walk may hand out a null path.
std::u16string Str(const VWCHAR* s) { return s ? std::u16string(s) : std::u16string(); }

// One of the seven child lists through its exports.
struct ChildFns {
    const char* name;
    // Gives the new child held open once, or 0 on failure. The caller must give that lock back,
    // which these tests do with `Close`.
    _LS_OBJID (*add)(_LS_OBJID);
    RECERR (*create)(_LS_OBJID, L_ITERATOR*);
    RECERR (*destroy)(_LS_OBJID, L_ITERATOR);
    // The last argument picks the starting end: 0 stands before the first child, for `next`, and 1
    // stands after the last, for `prev`.
    RECERR (*init)(_LS_OBJID, L_ITERATOR, int);
    // The end of a walk is not an error: the call returns L_OK and writes 0 as the identifier, so
    // a loop has to test both.
    RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*prev)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*count)(_LS_OBJID, uint32_t*);
    uint32_t type;
};

// The order of the entries matters, since tests pick lists by position: index 2 is the list of
// headers and footers and index 6 the collections. A new entry belongs at the end, or those
// indexes must change with it.
const std::vector<ChildFns>& Children() {
    static const std::vector<ChildFns> lists = {
        {"DParaStyle", L_DDAddDParaStyle, L_DDCreateDParaStyleIterator, L_DDDeleteDParaStyleIterator,
         L_DDInitDParaStyleIterator, L_DDNextDParaStyleId, L_DDPrevDParaStyleId, L_DDGetNumberOfDParaStyle,
         OBJTYP_DPARASTYLE},
        {"DCharStyle", L_DDAddDCharStyle, L_DDCreateDCharStyleIterator, L_DDDeleteDCharStyleIterator,
         L_DDInitDCharStyleIterator, L_DDNextDCharStyleId, L_DDPrevDCharStyleId, L_DDGetNumberOfCharStyle,
         OBJTYP_DCHARSTYLE},
        {"DHeader", L_DDAddHdr, L_DDCreateDHdrFooterIterator, L_DDDeleteDHdrFooterIterator,
         L_DDInitDHdrFooterIterator, L_DDNextDHdrFooterId, L_DDPrevDHdrFooterId, L_DDGetNumberOfHdrFooter,
         OBJTYP_DHDRFOOTER},
        {"DGroupAttr", L_DDAddDGroupAttr, L_DDCreateDGroupAttrIterator, L_DDDeleteDGroupAttrIterator,
         L_DDInitDGroupAttrIterator, L_DDNextDGroupAttrId, L_DDPrevDGroupAttrId, L_DDGetNumberOfDGroupAttr,
         OBJTYP_DGROUPATTR},
        {"DParaAttr", L_DDAddDParaAttr, L_DDCreateDParaAttrIterator, L_DDDeleteDParaAttrIterator,
         L_DDInitDParaAttrIterator, L_DDNextDParaAttrId, L_DDPrevDParaAttrId, L_DDGetNumberOfDParaAttr,
         OBJTYP_DPARAATTR},
        {"DFont", L_DDAddDFont, L_DDCreateDFontIterator, L_DDDeleteDFontIterator, L_DDInitDFontIterator,
         L_DDNextDFontId, L_DDPrevDFontId, L_DDGetNumberOfDFont, OBJTYP_DFONT},
        {"DCollection", L_DDAddDCollection, L_DDCreateDCollectionIterator, L_DDDeleteDCollectionIterator,
         L_DDInitDCollectionIterator, L_DDNextDCollectionId, L_DDPrevDCollectionId,
         L_DDGetNumberOfDCollection, OBJTYP_DCOLLECTION},
    };
    // The vector is static, so references to its entries stay valid after the call. The lambdas
    // that capture `f` by reference in the refusal test depend on this.
    return lists;
}

// Adds to the shared fixture the walks over children, articles and pages that return plain
// vectors, so a test can compare a whole order in one assertion. The helpers work on the fixture's
// current `doc` and `storage`, which both `NewStorage` and `Reopen` replace.
class DDoc : public dtest::DocTest {
protected:
    // The identifiers a list's walk gives, forward from the first or backward from the last.
    std::vector<_LS_OBJID> Walk(const ChildFns& f, bool back = false) {
        std::vector<_LS_OBJID> out;
        // Starts null so that the check after `create` proves a handle was really written.
        L_ITERATOR it = nullptr;
        EXPECT_EQ(f.create(doc, &it), L_OK);
        EXPECT_NE(it, nullptr);
        EXPECT_EQ(f.init(doc, it, back ? 1 : 0), L_OK);
        // The loop also ends on an error code. A walk that fails midway therefore returns a
        // shortened list, which the caller's comparison with the expected order then reports.
        _LS_OBJID id = 0;
        while ((back ? f.prev : f.next)(doc, &id, it) == L_OK && id != 0) out.push_back(id);
        // The iterator is given back to the same document that made it, on every walk, so that
        // repeated walks leave none behind.
        EXPECT_EQ(f.destroy(doc, it), L_OK);
        return out;
    }
    // Walks with a null iterator, so the position is kept on the library's side between the calls
    // and not in a handle of the caller. With `check` false the walk also gives entries whose
    // object has gone; with true it passes over them.
    std::vector<_LS_OBJID> Articles(bool check = true) {
        std::vector<_LS_OBJID> out;
        EXPECT_EQ(L_DDInitLArticleIterator(doc, nullptr, 0), L_OK);
        _LS_OBJID id = 0;
        while ((check ? L_DDNextLArticleId : L_DDNextNoCheckLArticleId)(doc, &id, nullptr) == L_OK && id != 0)
            out.push_back(id);
        return out;
    }
    // The pages in document order with the names of their files.
    std::vector<std::string> Pages() {
        // Only file names are collected, because the directory in front of them is a temporary one
        // that differs between runs.
        std::vector<std::string> out;
        EXPECT_EQ(L_DDInitPageIterator(doc), L_OK);
        for (;;) {
            // Preset to 1 on each round, so that the 0 which ends the walk must have been written
            // by the call.
            _LS_OBJID id = 1;
            const VWCHAR* path = nullptr;
            EXPECT_EQ(L_DDNextPage(doc, &id, &path), L_OK);
            if (id == 0) {
                EXPECT_EQ(Str(path), u"");
                break;
            }
            out.push_back(std::filesystem::path(Str(path)).filename().string());
        }
        return out;
    }
    // Makes a page and gives back the lock that the add leaves on it. The identifier stays usable
    // for moving, deleting and comparing, and the storage can later close without an object still
    // held open.
    _LS_OBJID NewPage(const std::string& name) {
        const _LS_OBJID page = L_DDAddNewPage(doc, dir.wfile(name).c_str());
        EXPECT_NE(page, 0u) << LastMessage();
        // A failed add has nothing to close; without the test a second, misleading failure would
        // follow the first.
        if (page) {
            EXPECT_EQ(L_PGClosePage(page), L_OK);
        }
        return page;
    }
    // The table is chosen by the slot inside the identifier and not by `storage`, so this also
    // serves an object that lives in another slot than the storage's.
    void Close(_LS_OBJID id) { g_pVantuManager->GetSlotTable(VantuIdSlot(id))->Unlock(id); }
    // Counts the pages in the storage's table, whereas `L_DDGetNumberOfPage` counts the document's
    // entries. The two differ when one page is entered twice, so tests check them separately.
    uint32_t PageTableCount() { return Table()->GetPageCount(); }
    // Reaches the object itself, for steps the tests take beneath the exports, such as deleting a
    // child directly or calling `RemoveChild`.
    CVantuObject* Object(_LS_OBJID id) { return Table()->Resident(VantuIdLocal(id)); }
};

// ---- every function refuses what is not a logical document ------------------------------------------------

TEST_F(DDoc, EveryFunctionRefusesANullOrForeignDocument) {
    NewStorage();
    // The outputs below are valid targets shared by the calls, so that a refusal comes from the
    // document identifier and not from a missing output.
    _LS_OBJID out = 0;
    uint32_t n = 0;
    L_ITERATOR it = nullptr;
    const VWCHAR* path = nullptr;
    const LANGUAGES* langs = nullptr;
    int count = 0;
    Vantu::IVantuDocument* idoc = nullptr;
    // Each call is reduced to a function of the document alone, so one loop can try them all. The
    // other arguments, such as article 1 or page 2, need not exist: the document has to be checked
    // before them for the expected codes to come out.
    std::vector<std::function<RECERR(_LS_OBJID)>> calls = {
        [&](_LS_OBJID d) { return L_DDOpenDLogicalDocument(d); },
        [&](_LS_OBJID d) { return L_DDCloseDLogicalDocument(d); },
        [&](_LS_OBJID d) { return L_DDDeleteDLogicalDocument(d); },
        [&](_LS_OBJID d) { return L_DDSave(d); },
        [&](_LS_OBJID d) { return L_DDGetIDoc(d, &idoc); },
        [&](_LS_OBJID d) { return L_DDSetLanguages(d, nullptr, 0); },
        [&](_LS_OBJID d) { return L_DDGetLanguages(d, &langs, &count); },
        [&](_LS_OBJID d) { return L_DDAddLArticle(d, 1); },
        [&](_LS_OBJID d) { return L_DDInsertLArticle(d, 0, 1); },
        [&](_LS_OBJID d) { return L_DDMoveLArticleAfter(d, 1, 0); },
        [&](_LS_OBJID d) { return L_DDDeleteLArticleId(d, 1); },
        [&](_LS_OBJID d) { return L_DDClearLArticleList(d); },
        [&](_LS_OBJID d) { return L_DDCreateLArticleIterator(d, &it); },
        [&](_LS_OBJID d) { return L_DDDeleteLArticleIterator(d, nullptr); },
        [&](_LS_OBJID d) { return L_DDInitLArticleIterator(d, nullptr, 0); },
        [&](_LS_OBJID d) { return L_DDNextLArticleId(d, &out, nullptr); },
        [&](_LS_OBJID d) { return L_DDPrevLArticleId(d, &out, nullptr); },
        [&](_LS_OBJID d) { return L_DDNextNoCheckLArticleId(d, &out, nullptr); },
        [&](_LS_OBJID d) { return L_DDPrevNoCheckLArticleId(d, &out, nullptr); },
        [&](_LS_OBJID d) { return L_DDChangeLArticleOrder(d, 1, 2); },
        [&](_LS_OBJID d) { return L_DDGetNumberOfLArticle(d, &n); },
        [&](_LS_OBJID d) { return L_DDSearchDCharStyle(d, 1, &out); },
        [&](_LS_OBJID d) { return L_DDInsertThisDCollection(d, 0); },
        [&](_LS_OBJID d) { return L_DDChangeDCollectionOrder(d, 1, 2); },
        [&](_LS_OBJID d) { return L_DDAddPageId(d, 1); },
        [&](_LS_OBJID d) { return L_DDInsertPageId(d, 0, 1); },
        [&](_LS_OBJID d) { return L_DDDeletePage(d, 1); },
        [&](_LS_OBJID d) { return L_DDInitPageIterator(d); },
        [&](_LS_OBJID d) { return L_DDInitPageIteratorAt(d, 1); },
        [&](_LS_OBJID d) { return L_DDNextPage(d, &out, &path); },
        [&](_LS_OBJID d) { return L_DDChangePageOrder(d, 1, 2); },
        [&](_LS_OBJID d) { return L_DDMovePageAfter(d, 1, 0); },
        [&](_LS_OBJID d) { return L_DDGetNumberOfPage(d, &n); },
    };
    // Appends six calls for each child list after the 33 written out above. A failing index i from
    // 33 on is call (i - 33) % 6 of list (i - 33) / 6: index 40 gives 7, so call 1 of list 1, the
    // `destroy` of DCharStyle.
    for (const ChildFns& f : Children()) {
        calls.push_back([&f, &it](_LS_OBJID d) { return f.create(d, &it); });
        calls.push_back([&f](_LS_OBJID d) { return f.destroy(d, nullptr); });
        calls.push_back([&f](_LS_OBJID d) { return f.init(d, nullptr, 0); });
        calls.push_back([&f, &out](_LS_OBJID d) { return f.next(d, &out, nullptr); });
        calls.push_back([&f, &out](_LS_OBJID d) { return f.prev(d, &out, nullptr); });
        calls.push_back([&f, &n](_LS_OBJID d) { return f.count(d, &n); });
    }
    for (size_t i = 0; i < calls.size(); ++i) {
        // The null identifier fails as an identifier. The storage's own identifier names a live
        // object, its header, so it passes that check and fails on the type instead.
        EXPECT_EQ(calls[i](0), L_ERROR_OBJID) << i;
        EXPECT_EQ(calls[i](storage), L_ERROR_OBJTYPE) << i;
    }
    // These functions return an identifier and not a code, so a refusal shows as 0.
    std::vector<std::function<_LS_OBJID(_LS_OBJID)>> makers = {
        [](_LS_OBJID d) { return L_DDAddFooter(d); },
        [](_LS_OBJID d) { return L_DDInsertDCollection(d, 0); },
        [&](_LS_OBJID d) { return L_DDAddNewPage(d, dir.wfile("x.qzt").c_str()); },
        [&](_LS_OBJID d) { return L_DDInsertNewPage(d, 0, dir.wfile("x.qzt").c_str()); },
        [&](_LS_OBJID d) { return L_DDAddPage(d, dir.wfile("x.qzt").c_str()); },
        [&](_LS_OBJID d) { return L_DDInsertPage(d, 0, dir.wfile("x.qzt").c_str()); },
    };
    for (const ChildFns& f : Children()) makers.push_back(f.add);
    for (size_t i = 0; i < makers.size(); ++i) {
        EXPECT_EQ(makers[i](0), 0u) << i;
        EXPECT_EQ(makers[i](storage), 0u) << i;
    }
    // Four of the makers were given this file name. Its absence shows that the document is checked
    // before a page file is created.
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.qzt")));
    // Undoes the initialisation made in `SetUp`. The calls after it must find the library not
    // running before they look at `doc`, and `TearDown` then has no manager left to quit.
    L_QuitVantu();
    EXPECT_EQ(L_DDOpenDLogicalDocument(doc), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_DDAddDFont(doc), 0u);
}

// ---- the child lists
// ------------------------------------------------------------------------------------------

TEST_F(DDoc, EachChildListAddsWalksCountsAndWarnsWhenNotOpened) {
    NewStorage();
    for (const ChildFns& f : Children()) {
        SCOPED_TRACE(f.name);
        // Two children per list are the least that can show an order, forward as well as backward.
        const _LS_OBJID a = f.add(doc), b = f.add(doc);
        ASSERT_NE(a, 0u) << LastMessage();
        ASSERT_NE(b, 0u);
        EXPECT_EQ(L_GetObjType(a), f.type);
        EXPECT_EQ(g_pVantuManager->GetLockCount(a), 1) << "left open for the caller";
        // Both locks go back now, so that later steps deal with children nobody holds open.
        Close(a);
        Close(b);
        uint32_t n = 0;
        EXPECT_EQ(f.count(doc, &n), L_OK);
        EXPECT_EQ(n, 2u);
        // Clears the last error first, so that the code read after the walk was set by the walk.
        L_DeleteLastError();
        EXPECT_EQ(Walk(f), (std::vector<_LS_OBJID>{a, b}));
        // The calls inside `Walk` all returned L_OK, so the warning appears only as the last
        // error: an unopened document can still be walked.
        EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED) << "the document was not opened";
        ASSERT_EQ(L_DDOpenDLogicalDocument(doc), L_OK);
        L_DeleteLastError();
        EXPECT_EQ(Walk(f, true), (std::vector<_LS_OBJID>{b, a}));
        EXPECT_EQ(LastCode(), L_OK);
        // `create` accepts a null output.
        EXPECT_EQ(f.create(doc, nullptr), L_OK);
        // A handle that `create` did not give is refused with a code.
        EXPECT_EQ(f.destroy(doc, reinterpret_cast<L_ITERATOR>(0x1234)), L_ERROR_PARAMETER);
        // Balances the open a few lines up; a document left open would make the next list's round
        // start without the warning it expects.
        ASSERT_EQ(L_DDCloseDLogicalDocument(doc), L_OK);
        // A child deleted elsewhere drops out of its list.
        Object(a)->Delete();
        // The count follows the deletion although nothing was removed from the list by hand: two
        // children were made and one is left.
        EXPECT_EQ(f.count(doc, &n), L_OK);
        EXPECT_EQ(n, 1u);
    }
    // Headers and footers share their list, in the order made.
    const _LS_OBJID footer = L_DDAddFooter(doc);
    Close(footer);
    uint32_t n = 0;
    EXPECT_EQ(L_DDGetNumberOfHdrFooter(doc, &n), L_OK);
    // One header survived the loop, which made two and deleted one, and the footer makes two.
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(Walk(Children()[2]).back(), footer);
    // An empty list walked from its end gives 0 at once.
    ASSERT_EQ(L_DDClearLArticleList(doc), L_OK);
    // Position 1 is past the last entry, so a forward step from there has nothing to give. The
    // preset 5 below shows that 0 is written and not merely left.
    EXPECT_EQ(L_DDInitLArticleIterator(doc, nullptr, 1), L_OK);
    _LS_OBJID id = 5;
    EXPECT_EQ(L_DDNextLArticleId(doc, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u);
}

// Opening with flags 1 makes the storage read-only. Adds must fail before an object is made, while
// counting, which changes nothing, still works.
TEST_F(DDoc, AReadOnlyStorageAddsNothing) {
    NewStorage();
    Reopen(1);
    // Taken after the reopening, because the table of the storage is built anew then.
    const size_t before = Table()->GetEntryCount();
    for (const ChildFns& f : Children()) {
        EXPECT_EQ(f.add(doc), 0u) << f.name;
        EXPECT_EQ(LastCode(), L_ERROR_READONLY) << f.name;
        // Preset to 9 so that the expected 0 must come from the call.
        uint32_t n = 9;
        EXPECT_EQ(f.count(doc, &n), L_OK);
        EXPECT_EQ(n, 0u);
    }
    EXPECT_EQ(L_DDAddFooter(doc), 0u);
    EXPECT_EQ(L_DDInsertDCollection(doc, 0), 0u);
    EXPECT_EQ(Table()->GetEntryCount(), before) << "no object was made and left behind";
    // Identifier 7 names nothing made here; the read-only state is reported ahead of that.
    EXPECT_EQ(L_DDAddLArticle(doc, 7), L_ERROR_READONLY);
    EXPECT_EQ(L_DDSetLanguages(doc, nullptr, 0), L_FERROR_INTERNAL);
}

TEST_F(DDoc, CollectionsAreInsertedReorderedAndPastedBack) {
    NewStorage();
    const _LS_OBJID a = L_DDAddDCollection(doc);
    Close(a);
    // A null `after` puts the new collection at the front, ahead of `a`. The next insert names
    // `front` as its `after` and so lands between the two: front, mid, a.
    const _LS_OBJID front = L_DDInsertDCollection(doc, 0);
    Close(front);
    const _LS_OBJID mid = L_DDInsertDCollection(doc, front);
    Close(mid);
    const ChildFns& list = Children()[6];
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{front, mid, a}));
    // Remembered so that the refused insert below can be shown to have made no object that stands
    // in no list.
    const size_t objects = Table()->GetEntryCount();
    EXPECT_EQ(L_DDInsertDCollection(doc, Id(9999)), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Table()->GetEntryCount(), objects) << "a refused insert makes nothing";
    // Exchanges the two named entries and leaves the rest in place: front, mid, a becomes a, mid,
    // front.
    EXPECT_EQ(L_DDChangeDCollectionOrder(doc, front, a), L_OK);
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{a, mid, front}));

    // Cut and paste back.
    static_cast<CLDCollection*>(Object(mid))->Save();
    // `Save` took `mid` out of the list and parked its identifier in the storage's scratch place;
    // the object itself still exists.
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{a, front}));
    // No collection is named, because the one to insert is the parked one. The 0 is again the
    // `after`, so `mid` comes back at the front.
    EXPECT_EQ(L_DDInsertThisDCollection(doc, 0), L_OK);
    EXPECT_EQ(Walk(list), (std::vector<_LS_OBJID>{mid, a, front}));
    // The first paste used up the parked identifier, so a second one finds nothing to insert.
    EXPECT_EQ(L_DDInsertThisDCollection(doc, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    // The document itself can never become its own child.
    ASSERT_EQ(L_DDSave(doc), L_OK);
    // `L_DDSave` parked the document's own identifier, which is refused here for not being a
    // usable child. The check below shows the scratch place is emptied even so.
    EXPECT_EQ(L_DDInsertThisDCollection(doc, 0), L_ERROR_PARAMETER);
    _LS_OBJID parked = 1;
    EXPECT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, 0u) << "the attempt took the parked identifier";
}

TEST_F(DDoc, DeletingTheDocumentDeletesItsChildren) {
    NewStorage();
    std::vector<_LS_OBJID> made;
    // One child in each list, so that a list left out of the deletion would leave a survivor to be
    // found below.
    for (const ChildFns& f : Children()) {
        made.push_back(f.add(doc));
        Close(made.back());
    }
    ASSERT_EQ(L_DDDeleteDLogicalDocument(doc), L_OK);
    // Type 0 is the answer for an identifier whose object no longer exists.
    for (_LS_OBJID id : made) EXPECT_EQ(L_GetObjType(id), 0u);
    // Preset to 1, so that 0 must be written by the storage once it has no logical document.
    _LS_OBJID now = 1;
    EXPECT_EQ(L_SGetLogicalDocument(storage, &now), L_OK);
    EXPECT_EQ(now, 0u);
}

// A damaged document whose child lists name objects it does not own (its own storage header,
// itself) deletes only what it owns.
TEST_F(DDoc, DeletingADamagedDocumentLeavesWhatItDoesNotOwn) {
    NewStorage();
    // A genuine child beside the strays, to show that the deletion still removes what the document
    // owns.
    const _LS_OBJID style = L_DDAddDParaStyle(doc);
    ASSERT_NE(style, 0u);
    Close(style);
    auto* document = static_cast<CLDLogicalDocument*>(Object(doc));
    ASSERT_NE(document, nullptr);
    // The storage's identifier is its header's.
    const _LS_OBJID strays[] = {storage, doc};
    for (_LS_OBJID stray : strays) {
        // The lists hold local identifiers, so the slot is stripped. Adding on the list object
        // goes past the document's exports, which is how a record with foreign entries is imitated
        // in memory.
        document->ParaStyles().Add(VantuIdLocal(stray));
        document->Fonts().Add(VantuIdLocal(stray));
    }
    // The document meets its own identifier in two lists while it is being deleted, and must
    // neither start over on itself nor stop at the strays.
    ASSERT_EQ(L_DDDeleteDLogicalDocument(doc), L_OK) << LastMessage();
    EXPECT_EQ(L_GetObjType(style), 0u);
    // The header has to survive, since the storage is reached through it, as the next call does.
    EXPECT_EQ(L_GetObjType(storage), static_cast<L_OBJTYPE>(OBJTYP_STORAGEHDR));
    _LS_OBJID now = 1;
    EXPECT_EQ(L_SGetLogicalDocument(storage, &now), L_OK);
    EXPECT_EQ(now, 0u);
}

// ---- articles
// ---------------------------------------------------------------------------------------------------

TEST_F(DDoc, TheArticleListKeepsReferencesInCallerOrder) {
    NewStorage();
    // Any objects stand for articles: the list looks only at their existence.
    const _LS_OBJID a = L_DDAddDFont(doc), b = L_DDAddDFont(doc), c = L_DDAddDFont(doc);
    // Only the locks go back; the fonts remain children of the document and so keep existing as
    // articles.
    for (_LS_OBJID id : {a, b, c}) Close(id);
    ASSERT_EQ(L_DDAddLArticle(doc, a), L_OK);
    ASSERT_EQ(L_DDAddLArticle(doc, b), L_OK);
    // A null `after` means the front, so a, b becomes c, a, b. Moving b after 0 then gives b, c,
    // a, and exchanging b with a gives a, c, b.
    ASSERT_EQ(L_DDInsertLArticle(doc, 0, c), L_OK);
    EXPECT_EQ(Articles(), (std::vector<_LS_OBJID>{c, a, b}));
    ASSERT_EQ(L_DDMoveLArticleAfter(doc, b, 0), L_OK);
    EXPECT_EQ(Articles(), (std::vector<_LS_OBJID>{b, c, a}));
    ASSERT_EQ(L_DDChangeLArticleOrder(doc, b, a), L_OK);
    EXPECT_EQ(Articles(), (std::vector<_LS_OBJID>{a, c, b}));
    // An `after` that is not in the list refuses the insert, even though `c` itself is a live
    // object.
    EXPECT_EQ(L_DDInsertLArticle(doc, Id(4242), c), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(L_DDDeleteLArticleId(doc, Id(4242)), L_ERROR_OBJID);

    // A vanished article: given by the NoCheck walk, dropped by the checking one and the count.
    Object(c)->Delete();
    // The entry of `c` remains stored after its object has gone; only the checking functions leave
    // it out.
    EXPECT_EQ(Articles(false), (std::vector<_LS_OBJID>{a, c, b}));
    EXPECT_EQ(L_DDInitLArticleIterator(doc, nullptr, 1), L_OK);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_DDPrevNoCheckLArticleId(doc, &id, nullptr), L_OK);
    EXPECT_EQ(id, b);
    // Goes on from where the NoCheck step stopped, as both use the same position. From b in the
    // stored order a, c, b the checking step passes over c and gives a.
    EXPECT_EQ(L_DDPrevLArticleId(doc, &id, nullptr), L_OK);
    EXPECT_EQ(id, a) << "the vanished entry is skipped";
    uint32_t n = 0;
    EXPECT_EQ(L_DDGetNumberOfLArticle(doc, &n), L_OK);
    // Counts a and b; the entry whose object has gone is not counted.
    EXPECT_EQ(n, 2u);
    ASSERT_EQ(L_DDDeleteLArticleId(doc, a), L_OK);
    EXPECT_EQ(Articles(), (std::vector<_LS_OBJID>{b}));
    ASSERT_EQ(L_DDClearLArticleList(doc), L_OK);
    EXPECT_EQ(Articles(), (std::vector<_LS_OBJID>{}));
    // The other walks in this test pass a null iterator; here one is created and given back
    // explicitly.
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_DDCreateLArticleIterator(doc, &it), L_OK);
    EXPECT_EQ(L_DDDeleteLArticleIterator(doc, it), L_OK);
}

// ---- searches
// ---------------------------------------------------------------------------------------------------

TEST_F(DDoc, TheCharacterStyleSearchIsNeverStale) {
    NewStorage();
    // No object carries these identifiers, so a search for `key` has to miss.
    const _LS_OBJID key = Id(5000), other = Id(5001);
    std::vector<_LS_OBJID> styles;
    for (int i = 0; i < 3; ++i) {
        styles.push_back(L_DDAddDCharStyle(doc));
        Close(styles.back());
    }
    // Looks the object up anew at each use, so that no pointer to a style is kept across the
    // deletions further down.
    auto style = [&](int i) { return static_cast<CLDCharStyle*>(Object(styles[static_cast<size_t>(i)])); };
    // The key must name a live object for the styles' lists to keep it.
    const _LS_OBJID page = L_DDAddDFont(doc);
    Close(page);
    style(1)->AddLCharStyle(page);
    style(2)->AddLCharStyle(page);
    // `out` starts at 77, so a miss must write 0 itself and cannot pass by leaving the output
    // alone.
    auto search = [&](_LS_OBJID k) {
        _LS_OBJID out = 77;
        EXPECT_EQ(L_DDSearchDCharStyle(doc, k, &out), L_OK) << LastMessage();
        return out;
    };
    EXPECT_EQ(search(page), styles[1]) << "the first in list order";
    // The same search again, so that an answer remembered from the first time, if one is kept, is
    // tried too. The miss below is repeated for the same reason.
    EXPECT_EQ(search(page), styles[1]);
    EXPECT_EQ(search(key), 0u);
    EXPECT_EQ(search(key), 0u);
    EXPECT_EQ(search(0), 0u);
    // Changes of the mapping reach the next search of the same key.
    style(1)->DeleteLCharStyleId(page);
    // Style 1 no longer maps the key, so the next in list order that does, style 2, has to be
    // found.
    EXPECT_EQ(search(page), styles[2]);
    // Style 0 stands before style 2 in the list, so it must win although its mapping was added
    // later.
    style(0)->AddLCharStyle(page);
    EXPECT_EQ(search(page), styles[0]);
    Object(styles[0])->Delete();
    EXPECT_EQ(search(page), styles[2]) << "a deleted style is never given";
    // Style 2 was given this key and nobody took it away; the search still has to answer 0,
    // because the key's object is gone.
    Object(page)->Delete();
    EXPECT_EQ(search(page), 0u) << "nor a key that is gone";
    (void)other;
}

// Two fonts are made and only the second carries the key, so the search has to go past the first
// one to find it.
TEST_F(DDoc, TheFontSearchGivesTheFirstFontOfTheKey) {
    NewStorage();
    // The identifier names no object here, unlike the key of the character styles; the font search
    // finds it all the same.
    const _LS_OBJID key = Id(6000);
    const _LS_OBJID f1 = L_DDAddDFont(doc), f2 = L_DDAddDFont(doc);
    Close(f1);
    Close(f2);
    static_cast<CLDFont*>(Object(f2))->AddLFont(key);
    // No search operation of its own among the exports: it serves the paragraphs and the output;
    // reached here on the object.
    auto* d = dynamic_cast<CLDLogicalDocument*>(Object(doc));
    ASSERT_NE(d, nullptr);
    _LS_OBJID out = 1;
    d->SearchDFont(key, &out);
    EXPECT_EQ(out, f2);
    // A key that no font carries has to overwrite the earlier result with 0.
    d->SearchDFont(Id(6001), &out);
    EXPECT_EQ(out, 0u);
}

// ---- languages
// --------------------------------------------------------------------------------------------------

TEST_F(DDoc, LanguagesThroughTheDocument) {
    NewStorage();
    // Out of order and with a repeat, since the document keeps the languages sorted and each once:
    // 9, 7, 9 reads back as 7, 9.
    const LANGUAGES given[] = {9, 7, 9};
    ASSERT_EQ(L_DDSetLanguages(doc, given, 3), L_OK);
    const LANGUAGES* list = nullptr;
    int n = 0;
    ASSERT_EQ(L_DDGetLanguages(doc, &list, &n), L_OK);
    EXPECT_EQ(std::vector<LANGUAGES>(list, list + n), (std::vector<LANGUAGES>{7, 9}));
    // A null list is refused when the count says that there are entries to read.
    EXPECT_EQ(L_DDSetLanguages(doc, nullptr, 2), L_FERROR_INTERNAL);
    EXPECT_EQ(L_DDGetLanguages(doc, nullptr, &n), L_ERROR_PARAMETER);
    // A second storage under another name, from a version whose document has no document info. The
    // fixture's `storage` and `doc` now mean this one, and the first is left to `TearDown`.
    NewStorage(0x1002, "old.qzt");
    EXPECT_EQ(L_DDSetLanguages(doc, given, 3), L_FERROR_NOSET);
    EXPECT_EQ(L_DDGetLanguages(doc, &list, &n), L_FERROR_NOSET);
    EXPECT_EQ(LastMessage(), "No documentInfo");
}

// ---- pages, on both paths
// ---------------------------------------------------------------------------------------

class DDocPages : public DDoc, public ::testing::WithParamInterface<uint32_t> {
protected:
    // True for the version that keeps its pages with document info. The two paths treat a null or
    // unknown page differently, so the tests ask this wherever the expected result depends on it.
    bool Info() const { return GetParam() != 0x1002; }
};

// One sequence runs on both page paths, and each step starts from the order the step before it
// left, so a step cannot be moved or dropped without working out the orders after it again.
TEST_P(DDocPages, PagesAreMadeWalkedMovedAndDeleted) {
    NewStorage(GetParam());
    const _LS_OBJID p1 = NewPage("p1.qzt"), p2 = NewPage("p2.qzt"), p3 = NewPage("p3.qzt");
    uint32_t n = 0;
    EXPECT_EQ(L_DDGetNumberOfPage(doc, &n), L_OK);
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(PageTableCount(), 3u);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p1.qzt", "p2.qzt", "p3.qzt"}));

    // A null after: the end with document info, the front without.
    const _LS_OBJID p0 = L_DDInsertNewPage(doc, 0, dir.wfile("p0.qzt").c_str());
    ASSERT_NE(p0, 0u);
    // The insert leaves the page open for the caller; its lock goes back before the page is
    // deleted further down.
    L_PGClosePage(p0);
    EXPECT_EQ(Pages(), Info() ? (std::vector<std::string>{"p1.qzt", "p2.qzt", "p3.qzt", "p0.qzt"})
                              : (std::vector<std::string>{"p0.qzt", "p1.qzt", "p2.qzt", "p3.qzt"}));
    // An after that is not in the document: appended with document info; refused without, and then
    // nothing is made.
    const _LS_OBJID stray =
        L_DDInsertNewPage(doc, VantuMakeId(VantuIdSlot(doc), 77, 1), dir.wfile("px.qzt").c_str());
    if (Info()) {
        ASSERT_NE(stray, 0u);
        L_PGClosePage(stray);
        // Takes the appended page away again, so that both paths go on with the same four pages:
        // p1, p2, p3 and p0.
        ASSERT_EQ(L_DDDeletePage(doc, stray), L_OK);
    } else {
        EXPECT_EQ(stray, 0u);
        EXPECT_EQ(LastMessage(), "Id not Search");
        EXPECT_FALSE(std::filesystem::exists(dir.file("px.qzt")));
    }
    EXPECT_EQ(PageTableCount(), 4u);
    ASSERT_EQ(L_DDDeletePage(doc, p0), L_OK);
    EXPECT_EQ(PageTableCount(), 3u);

    // The same name twice: refused, with the message as the last error.
    EXPECT_EQ(L_DDAddNewPage(doc, dir.wfile("p1.qzt").c_str()), 0u);
    EXPECT_EQ(LastMessage(), "The stream name is already exist.");
    EXPECT_EQ(L_DDGetNumberOfPage(doc, &n), L_OK);
    EXPECT_EQ(n, 3u);

    // From p1, p2, p3, moving p3 behind p1 gives p1, p3, p2.
    ASSERT_EQ(L_DDMovePageAfter(doc, p3, p1), L_OK);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p1.qzt", "p3.qzt", "p2.qzt"}));
    // For a move, a null `after` means the front on both paths, unlike the insert above, which
    // appends when there is document info.
    ASSERT_EQ(L_DDMovePageAfter(doc, p2, 0), L_OK);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p2.qzt", "p1.qzt", "p3.qzt"}));
    // An exchange and not a move: p2, p1, p3 becomes p3, p1, p2, with p1 keeping its place.
    ASSERT_EQ(L_DDChangePageOrder(doc, p2, p3), L_OK);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p3.qzt", "p1.qzt", "p2.qzt"}));
    // Unknown pages move nothing.
    const _LS_OBJID unknown = VantuMakeId(VantuIdSlot(doc), 88, 1);
    // The return codes of these three calls are left open; what is required on both paths is that
    // the order stays as it was.
    L_DDChangePageOrder(doc, unknown, p1);
    L_DDMovePageAfter(doc, unknown, p1);
    L_DDMovePageAfter(doc, p1, unknown);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p3.qzt", "p1.qzt", "p2.qzt"}));

    // The page iterator: at a page, at an unknown one, and past a deleted current page.
    ASSERT_EQ(L_DDInitPageIteratorAt(doc, p1), L_OK);
    _LS_OBJID id = 0;
    const VWCHAR* path = nullptr;
    ASSERT_EQ(L_DDNextPage(doc, &id, &path), L_OK);
    // Starting at a page means that the next step gives that very page and not the one behind it.
    EXPECT_EQ(id, p1);
    EXPECT_EQ(Str(path), dir.wfile("p1.qzt"));
    ASSERT_EQ(L_DDInitPageIteratorAt(doc, unknown), L_OK);
    ASSERT_EQ(L_DDNextPage(doc, &id, &path), L_OK);
    // An unknown start leaves the walk at the first page, p3, when there is document info, and at
    // the end otherwise.
    EXPECT_EQ(id, Info() ? p3 : 0u);
    if (Info()) {
        ASSERT_EQ(L_DDInitPageIteratorAt(doc, p2), L_OK);
        ASSERT_EQ(L_DDDeletePage(doc, p2), L_OK);
        ASSERT_EQ(L_DDNextPage(doc, &id, &path), L_OK);
        EXPECT_EQ(id, 0u) << "deleting the current page puts the cursor at the end";
        ASSERT_EQ(L_DDAddPageId(doc, 0), L_OK);
        EXPECT_EQ(L_DDGetNumberOfPage(doc, &n), L_OK);
        EXPECT_EQ(n, 2u) << "a null page adds nothing";
    }
}

// Takes a page file made outside the storage into the document, first by its file name and then
// once more by its identifier alone, and checks what each way carries over.
TEST_P(DDocPages, ExistingPageFilesAndIdentifiersJoinTheDocument) {
    // A page file of its own, with a state and a counter in its header.
    const _LS_OBJID lone = L_NewVantuPage(dir.wfile("lone.qzt").c_str(), 0);
    ASSERT_EQ(L_PGSetPageState(lone, 0x20), L_OK);
    ASSERT_EQ(L_PGSetStatistics(lone, 3, 12), L_OK);
    // The page is closed as a file of its own before the document takes it in, so its state and
    // counter have to be read back from the file.
    ASSERT_EQ(L_CloseVantuPage(lone), L_OK);
    NewStorage(GetParam());
    const _LS_OBJID first = NewPage("first.qzt");
    const _LS_OBJID page = L_DDInsertPage(doc, first, dir.wfile("lone.qzt").c_str());
    ASSERT_NE(page, 0u) << LastMessage();
    EXPECT_EQ(g_pVantuManager->GetLockCount(page), 1) << "its header is left open for the caller";
    uint32_t state = 0;
    int32_t counter = 0;
    EXPECT_EQ(L_PGGetPageState(page, &state), L_OK);
    EXPECT_EQ(L_PGGetStatistics(page, 3, &counter), L_OK);
    EXPECT_EQ(state, 0x20u) << "the file's own state is carried into the document";
    EXPECT_EQ(counter, 12);
    EXPECT_EQ(L_PGClosePage(page), L_OK);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"first.qzt", "lone.qzt"}));
    // Identifiers only: the page's second entry on the document goes right after the first.
    ASSERT_EQ(L_DDInsertPageId(doc, first, page), L_OK);
    // The last two names are one page entered twice, so the document has three entries for two
    // pages in the storage.
    EXPECT_EQ(Pages(), (std::vector<std::string>{"first.qzt", "lone.qzt", "lone.qzt"}));
    if (Info()) {
        // Removing one of two entries of a page keeps the page in the storage for the other.
        ASSERT_EQ(L_DDDeletePage(doc, page), L_OK);
        // Still two pages, `first` and `lone`: the table drops a page only when its last entry
        // goes.
        EXPECT_EQ(PageTableCount(), 2u);
        EXPECT_EQ(Pages(), (std::vector<std::string>{"first.qzt", "lone.qzt"}));
    }
    // A file that does not exist gives 0, and no entry for it may remain in the page table.
    EXPECT_EQ(L_DDAddPage(doc, dir.wfile("missing.qzt").c_str()), 0u);
    EXPECT_EQ(PageTableCount(), 2u);
}

TEST_P(DDocPages, AFailureAtAnyStepOfAddingAPageLeavesNothingBehind) {
    NewStorage(GetParam());
    NewPage("p1.qzt");
    // A trial add counts the writes one page costs, so the loop below can fail each of them in
    // turn without a fixed number in the test.
    korvi::test::ResetStreamCounters();
    const _LS_OBJID probe = L_DDAddNewPage(doc, dir.wfile("probe.qzt").c_str());
    ASSERT_NE(probe, 0u);
    // Copied before the probe is closed and deleted, because the writes of those steps do not
    // belong to the add.
    const korvi::test::StreamCounters counted = korvi::test::GetStreamCounters();
    L_PGClosePage(probe);
    ASSERT_EQ(L_DDDeletePage(doc, probe), L_OK);
    // Without a write to fail, the loop would not run and the test would pass without testing
    // anything.
    ASSERT_GT(counted.writes, 0);
    for (int n = 1; n <= counted.writes; ++n) {
        // Each write is failed twice, once outright and once torn.
        for (bool partial : {false, true}) {
            SCOPED_TRACE(std::to_string(n) + (partial ? " torn" : ""));
            // Every attempt has its own file name, such as f2t.qzt for the second write torn, so a
            // file left by one attempt cannot disturb the next or be taken for its result.
            const std::string name = "f" + std::to_string(n) + (partial ? "t" : "") + ".qzt";
            korvi::test::FailWriteAt(n, partial);
            const _LS_OBJID page = L_DDAddNewPage(doc, dir.wfile(name).c_str());
            // Disarmed before the checks, so that a failure not yet used up cannot hit a later
            // call.
            korvi::test::ClearStreamFailures();
            EXPECT_EQ(page, 0u);
            EXPECT_NE(LastCode(), L_OK);
            // Only p1 may be left in the table, and the next line asks the same of the disk: the
            // new file has to be removed again.
            EXPECT_EQ(PageTableCount(), 1u);
            EXPECT_FALSE(std::filesystem::exists(dir.file(name)));
        }
    }
    // Taking in an existing file: every read that fails leaves no entry either.
    const _LS_OBJID lone = L_NewVantuPage(dir.wfile("lone.qzt").c_str(), 0);
    ASSERT_EQ(L_CloseVantuPage(lone), L_OK);
    // Reset after the file has been made, so that only the reads of taking it in are counted.
    korvi::test::ResetStreamCounters();
    const _LS_OBJID taken = L_DDAddPage(doc, dir.wfile("lone.qzt").c_str());
    ASSERT_NE(taken, 0u);
    const int reads = korvi::test::GetStreamCounters().reads;
    L_PGClosePage(taken);
    // Deleting the page takes it out of the storage but leaves its file, which the loop below
    // opens again and again.
    ASSERT_EQ(L_DDDeletePage(doc, taken), L_OK);
    for (int n = 1; n <= reads; ++n) {
        korvi::test::FailReadAt(n);
        const _LS_OBJID page = L_DDAddPage(doc, dir.wfile("lone.qzt").c_str());
        korvi::test::ClearStreamFailures();
        EXPECT_EQ(page, 0u) << n;
        EXPECT_EQ(PageTableCount(), 1u) << n;
    }
    EXPECT_TRUE(std::filesystem::exists(dir.file("lone.qzt"))) << "a file it did not make stays";
}

// Deleting a page closes it, and closing saves what was changed. If that save fails, the page must
// still leave the document and the storage together, or the document would name a page that the
// storage no longer has.
TEST_P(DDocPages, APageWhoseLastSaveFailsAsItIsDeletedLeavesTheDocumentToo) {
    const struct {
        const char* what;
        // A plain function pointer suffices, because the lambdas below capture nothing.
        void (*arm)();
    } failures[] = {{"write", [] { korvi::test::FailWriteAt(1); }}, {"sync", [] { korvi::test::FailSyncAt(1); }}};
    for (const auto& f : failures) {
        SCOPED_TRACE(f.what);
        // The second round uses the same file names, and making a storage or page under an
        // existing name could fail.
        for (const char* name : {"s.qzt", "p1.qzt", "p2.qzt"}) std::filesystem::remove(dir.file(name));
        NewStorage(GetParam());
        NewPage("p1.qzt");
        NewPage("p2.qzt");
        // Saves everything first, so that the change made below is the only one p1 has to save as
        // it closes.
        Reopen();
        _LS_OBJID p1 = 0;
        const VWCHAR* path = nullptr;
        ASSERT_EQ(L_DDInitPageIterator(doc), L_OK);
        // The identifiers from before the reopening are not reused; p1 is read afresh as the first
        // page of the walk.
        ASSERT_EQ(L_DDNextPage(doc, &p1, &path), L_OK);
        // A change that the page's closing saves as the page leaves the storage.
        ASSERT_EQ(L_PGSetStatistics(p1, 1, 5), L_OK);
        f.arm();
        // The result is not checked, since the test settles only what state remains after the
        // failure.
        L_DDDeletePage(doc, p1);
        korvi::test::ClearStreamFailures();
        uint32_t n = 0;
        EXPECT_EQ(L_DDGetNumberOfPage(doc, &n), L_OK);
        EXPECT_EQ(n, PageTableCount()) << "the document names the pages the storage has";
        EXPECT_EQ(n, 1u);
        // Reading the storage back shows that the removal also reached the file.
        Reopen();
        EXPECT_EQ(Pages(), (std::vector<std::string>{"p2.qzt"}));
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        // The storage is closed by now, so its old identifier is not kept.
        storage = 0;
    }
}

TEST_P(DDocPages, AStorageOfSeveralPagesClosesReopensAndReadsBack) {
    NewStorage(GetParam());
    std::vector<_LS_OBJID> pages;
    for (int i = 1; i <= 3; ++i) {
        const _LS_OBJID page = L_DDAddNewPage(doc, dir.wfile("p" + std::to_string(i) + ".qzt").c_str());
        ASSERT_NE(page, 0u);
        // A different value for each page, 10, 20 and 30, so that pages mixed up after the
        // reopening would show.
        ASSERT_EQ(L_PGSetStatistics(page, 1, 10 * i), L_OK);
        ASSERT_NE(L_PGAddLogicalPage(page), 0u);
        pages.push_back(page);
    }
    // Each page still has two things held open, its header and its logical page, and both have to
    // be given back before the storage can close with L_OK.
    for (_LS_OBJID page : pages) {
        _LS_OBJID logical = 0;
        ASSERT_EQ(L_PGGetLogicalPage(page, &logical), L_OK);
        Close(logical);
        ASSERT_EQ(L_PGClosePage(page), L_OK);
    }
    std::vector<_LS_OBJID> made;
    for (const ChildFns& f : Children()) {
        made.push_back(f.add(doc));
        Close(made.back());
    }
    // The article refers to the paragraph style, the first child made, so a reference from one
    // list to an object of another is carried through the file as well.
    ASSERT_EQ(L_DDAddLArticle(doc, made[0]), L_OK);
    // The storage closes with L_OK (asserted by Reopen) once everything opened was closed.
    Reopen();
    ASSERT_EQ(L_DDOpenDLogicalDocument(doc), L_OK);
    EXPECT_EQ(Pages(), (std::vector<std::string>{"p1.qzt", "p2.qzt", "p3.qzt"}));
    // `Pages` has run to the end of this same walk, so it must be started again.
    EXPECT_EQ(L_DDInitPageIterator(doc), L_OK);
    for (int i = 1; i <= 3; ++i) {
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        ASSERT_EQ(L_DDNextPage(doc, &page, &path), L_OK);
        int32_t counter = 0;
        ASSERT_EQ(L_PGGetStatistics(page, 1, &counter), L_OK);
        EXPECT_EQ(counter, 10 * i);
        _LS_OBJID logical = 0;
        ASSERT_EQ(L_PGGetLogicalPage(page, &logical), L_OK);
        EXPECT_EQ(L_GetObjType(logical), OBJTYP_LLOGICALPAGE);
    }
    for (size_t i = 0; i < Children().size(); ++i) {
        const std::vector<_LS_OBJID> back = Walk(Children()[i]);
        ASSERT_EQ(back.size(), 1u) << Children()[i].name;
        // Only the local parts are compared, because the slot part of an identifier belongs to the
        // open session and may differ after a reopening.
        EXPECT_EQ(VantuIdLocal(back[0]), VantuIdLocal(made[i]));
        EXPECT_EQ(L_GetObjType(back[0]), Children()[i].type);
    }
    EXPECT_EQ(VantuIdLocal(Articles()[0]), VantuIdLocal(made[0]));
    // Balances the open made after the reopening; the storage's closing code is checked next.
    ASSERT_EQ(L_DDCloseDLogicalDocument(doc), L_OK);
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    storage = 0;
}

// Runs each page test twice, with 0x2005 for documents with document info, shown as PageEntries,
// and 0x1002 for those without, shown as PageList.
INSTANTIATE_TEST_SUITE_P(BothPaths, DDocPages, ::testing::Values(0x2005u, 0x1002u),
                         [](const auto& info) { return info.param == 0x1002u ? "PageList" : "PageEntries"; });

} // namespace

namespace {

TEST_F(DDoc, TheDumpNamesEveryListAndRemoveChildMarksTheDocument) {
    NewStorage();
    const _LS_OBJID font = L_DDAddDFont(doc);
    Close(font);
    ASSERT_EQ(L_DDAddLArticle(doc, font), L_OK);
    const std::string text = DumpOf(*Object(doc));
    // In the order the dump must write them; the labels are compared as text, so they have to
    // match the dump's own spelling exactly.
    const char* labels[] = {"********** CLDLogicalDocument **********",
                            "LocalId: ",
                            "Page List: ",
                            "LArticle List: ",
                            "DParaStyle List: ",
                            "DCharStyle List: ",
                            "DHdrFooter List: ",
                            "DGroupLike List: ",
                            "DParaAttr List: ",
                            "DFont List: ",
                            "DCollection List: "};
    // Each search begins where the last label was found, so a label that is present but out of
    // order fails too.
    size_t at = 0;
    for (const char* label : labels) {
        const size_t found = text.find(label, at);
        ASSERT_NE(found, std::string::npos) << label << "\n" << text;
        at = found;
    }
    // Adding the font and the article modified the document; saving clears the mark, so that the
    // one seen below comes from `RemoveChild`.
    Settle();
    // The font is named under a type that has no child list, so nothing is removed, as the count
    // of 1 below confirms.
    Object(doc)->RemoveChild(OBJTYP_DLOGICALDOCUMENT, VantuIdLocal(font));
    EXPECT_TRUE(Modified(doc)) << "no list for the type, marked all the same";
    uint32_t n = 0;
    EXPECT_EQ(L_DDGetNumberOfDFont(doc, &n), L_OK);
    EXPECT_EQ(n, 1u);
    Object(doc)->RemoveChild(OBJTYP_DFONT, VantuIdLocal(font));
    EXPECT_EQ(L_DDGetNumberOfDFont(doc, &n), L_OK);
    EXPECT_EQ(n, 0u);

    // An identifier that the list does not hold (any more) is refused and marks nothing.
    Settle();
    const _LS_OBJID style = L_DDAddDCharStyle(doc);
    Close(style);
    // The new style marked the document again. Saving once more gives the refused removals an
    // unmarked document to leave alone.
    Settle();
    for (uint32_t type : {OBJTYP_DFONT, OBJTYP_DPARASTYLE}) {
        // `RemoveChild` raises its error and does not return a code, so it is called inside
        // `Catch`. The font is in neither list: it was removed from the one and never stood in the
        // other.
        const dtest::Caught c = dtest::Catch([&] { Object(doc)->RemoveChild(type, VantuIdLocal(font)); });
        EXPECT_EQ(c.code, L_ERROR_OBJID);
        EXPECT_EQ(c.message, "Id not Search");
    }
    EXPECT_EQ(dtest::Catch([&] { Object(doc)->RemoveChild(OBJTYP_DPARASTYLE, VantuIdLocal(style)); }).code,
              L_ERROR_OBJID)
        << "a child is looked for only in the list of the type given";
    EXPECT_FALSE(Modified(doc)) << "a refused removal marks nothing";
    EXPECT_EQ(L_DDGetNumberOfCharStyle(doc, &n), L_OK);
    // The style is still in its own list after the attempt to remove it through another.
    EXPECT_EQ(n, 1u);
}

} // namespace
