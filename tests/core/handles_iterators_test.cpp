// Iterator handles across the whole exported interface: every one is looked up before it is used
// (deleting included), on a set of files that holds an object of each family.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <utility>

#include "HandlesTest.h"

namespace {

using handlestest::Handles;

// ---- iterator handles ------------------------------------------------------------------------------

using CreateFn = RECERR (*)(_LS_OBJID, L_ITERATOR*);
using DeleteFn = RECERR (*)(_LS_OBJID, L_ITERATOR);

// One list of handles: its create and delete functions and the type of object that holds it (the
// object functions take any object; a zone stands in).
struct HandleList {
    // The name of the delete function, added to the failure messages because one loop drives the
    // whole table and the message is what tells which list went wrong.
    const char* name;
    CreateFn create;
    DeleteFn destroy;
    L_OBJTYPE holder;
};

// Pastes the pieces into exported names, so a misspelt row does not compile. LIST(DD, LArticle,
// DLOGICALDOCUMENT) gives the text "L_DDDeleteLArticleIterator", the functions
// L_DDCreateLArticleIterator and L_DDDeleteLArticleIterator, and the holder type
// OBJTYP_DLOGICALDOCUMENT.
#define LIST(family, list, type)                                                                        \
    HandleList {                                                                                        \
        "L_" #family "Delete" #list "Iterator", L_##family##Create##list##Iterator,                     \
            L_##family##Delete##list##Iterator, OBJTYP_##type                                           \
    }

// The order of the rows has a meaning: the test takes a foreign handle from the row that follows.
// Neighbours with the same holder type, such as the DD rows, use the same object, so there the
// refusal must come from the list and not merely from the object.
const HandleList kHandleLists[] = {
        LIST(DHF, LLogicalPage, DHDRFOOTER),
        LIST(DCOLL, LCollectionlike, DCOLLECTION),
        LIST(DCS, LCharStyle, DCHARSTYLE),
        LIST(DPS, LParaStyle, DPARASTYLE),
        LIST(DF, LFont, DFONT),
        LIST(DD, LArticle, DLOGICALDOCUMENT),
        LIST(DD, DParaStyle, DLOGICALDOCUMENT),
        LIST(DD, DCharStyle, DLOGICALDOCUMENT),
        LIST(DD, DHdrFooter, DLOGICALDOCUMENT),
        LIST(DD, DGroupAttr, DLOGICALDOCUMENT),
        LIST(DD, DParaAttr, DLOGICALDOCUMENT),
        LIST(DD, DFont, DLOGICALDOCUMENT),
        LIST(DD, DCollection, DLOGICALDOCUMENT),
        LIST(LA, LParlike, LAREA),
        LIST(LFG, TextElement, LFORMGROUP),
        LIST(LFR, LArealike, LFRAMED),
        LIST(LCOL, LArea, LCOLUMN),
        LIST(LMCOL, LArealike, LMULTICOLUMN),
        LIST(LRL, PRuleLine, LRULELINE),
        LIST(LPG, ExtraLFramed, LLOGICALPAGE),
        LIST(LART, LGrouplike, LARTICLE),
        LIST(LG, LGrouplike, LGROUP),
        LIST(LCOLL, LGroup, LCOLLECTION),
        LIST(LPG, Article, LLOGICALPAGE),
        LIST(LPG, LCollection, LLOGICALPAGE),
        LIST(LPG, Arealike, LLOGICALPAGE),
        LIST(LP, TextElement, LPARA),
        LIST(LP, LFieldCode, LPARA),
        LIST(LP, LCrossRef, LPARA),
        LIST(LPG, LParaStyle, LLOGICALPAGE),
        LIST(LPG, LCharStyle, LLOGICALPAGE),
        LIST(LPG, LFont, LLOGICALPAGE),
        LIST(LT, PTable, LTABLE),
        LIST(LC, LParalike, LCELL),
        LIST(LO, ObjRef, PZONE),
        LIST(LO, UserDefined, PZONE),
        LIST(OB, ParPicTable, OBOX),
        LIST(OHF, ParPic, OHDRFOOTER),
        LIST(OHF, BoxRuleLine, OHDRFOOTER),
        LIST(OS, ParPicTable, OSECTION),
        LIST(OS, BoxRuleLine, OSECTION),
        LIST(OC, ParPic, OCELL),
        LIST(OD, Section, OUTPUTDOCUMENT),
        LIST(OD, DParaAttr, OUTPUTDOCUMENT),
        LIST(OD, CharStyle, OUTPUTDOCUMENT),
        LIST(OD, ParStyle, OUTPUTDOCUMENT),
        LIST(PPG, PZone, PPHYSICALPAGE),
        LIST(PPG, PImage, PPHYSICALPAGE),
        LIST(PPG, PRuleLine, PPHYSICALPAGE),
        LIST(PPG, PFont, PPHYSICALPAGE),
        LIST(PPG, PFrame, PPHYSICALPAGE),
        LIST(PFR, PFrame, PFRAME),
};
#undef LIST

TEST_F(Handles, EveryDeleteRefusesAHandleItsListDidNotHandOut) {
    ASSERT_EQ(std::size(kHandleLists), 52u) << "every delete-iterator export";
    int somewhere = 0;
    const size_t n = std::size(kHandleLists);
    for (size_t i = 0; i < n; ++i) {
        // Row i is tested against row i + 1, and the remainder closes the circle: the last row,
        // 51, takes its foreign handle from row (51 + 1) % 52 = 0.
        const HandleList& list = kHandleLists[i];
        // The neighbour's list is another family's, or (for the two lists any object has) the
        // object's other list.
        const HandleList& other = kHandleLists[(i + 1) % n];
        const _LS_OBJID holder = zoo->Of(list.holder), otherHolder = zoo->Of(other.holder);
        ASSERT_NE(holder, 0u) << list.name;
        L_ITERATOR mine = nullptr, deleted = nullptr, foreign = nullptr;
        // Both handles are made before one is deleted. If the order were create, delete, create,
        // the second handle could get the address of the first, and the "deleted" stranger would
        // then be a live handle of this very list.
        ASSERT_EQ(list.create(holder, &mine), L_OK) << list.name;
        ASSERT_EQ(list.create(holder, &deleted), L_OK) << list.name;
        ASSERT_EQ(list.destroy(holder, deleted), L_OK) << list.name;
        ASSERT_EQ(other.create(otherHolder, &foreign), L_OK) << other.name;
        const std::pair<const char*, L_ITERATOR> strangers[] = {
            {"made up", reinterpret_cast<L_ITERATOR>(uintptr_t{0x5A5A5A5A5A})},
            {"an address", &somewhere},
            {"deleted", deleted},
            {"another list's", foreign},
        };
        for (auto [what, handle] : strangers) {
            // Clears the record left by the previous stranger, so that the code read back below
            // can come only from the refusal under test.
            L_DeleteLastError();
            EXPECT_EQ(list.destroy(holder, handle), L_ERROR_PARAMETER) << list.name << ": " << what;
            EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_PARAMETER)
                << list.name << ": " << what;
        }
        // The refusals freed nothing: both real handles are still registered, once.
        EXPECT_EQ(other.destroy(otherHolder, foreign), L_OK) << other.name;
        // The first delete proves that no refused call removed the live handle, and the second
        // that a handle is good for one delete. Together with the foreign handle's delete above,
        // this leaves none of the test's handles registered in the shared zoo for the next row.
        EXPECT_EQ(list.destroy(holder, mine), L_OK) << list.name;
        EXPECT_EQ(list.destroy(holder, mine), L_ERROR_PARAMETER) << list.name << ": twice";
    }
}

} // namespace
