// The document's headers and footers, group attributes and collections through their exported
// functions: their own fields, set, read back and carried through a saved and reopened storage,
// and the refusals that change nothing. (Their lists are tested with the other families' lists.)
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "DocTest.h"
#include "VantuDocParts.h"
#include "document/LDCollection.h"
#include "document/LDGroupAttr.h"
#include "document/LDHdrFooter.h"

namespace {

using namespace dtest;

// Fixture that gives each test a fresh storage after DocTest's own setup. Tests make objects with
// NewChild, change them through the exports, then call Reopen and look at them again through Now.
class DocPartExports : public DocTest {
protected:
    void SetUp() override {
        DocTest::SetUp();
        NewStorage();
    }
    // Rebuilds an identifier from its local part for the storage as it is open now. An identifier
    // taken before a Reopen has to pass through here, because the storage can come back in another
    // slot.
    _LS_OBJID Now(_LS_OBJID id) const { return Id(VantuIdLocal(id)); }
};

TEST_F(DocPartExports, AHeaderOrFooterKeepsItsTypeArticleVisibilityAndShape) {
    const _LS_OBJID header = NewChild<CLDHdrFooter>(0u), footer = NewChild<CLDHdrFooter>(1u);
    const _LS_OBJID article = NewChild<CLDGroupAttr>();
    // Neither expected answer is 9, so a getter that returned L_OK without writing would be
    // caught.
    uint32_t type = 9, where = 9;
    ASSERT_EQ(L_DHFGetType(header, &type), L_OK);
    EXPECT_EQ(type, 0u);
    ASSERT_EQ(L_DHFGetType(footer, &type), L_OK);
    EXPECT_EQ(type, 1u);
    ASSERT_EQ(L_DHFGetWhereVisible(header, &where), L_OK);
    EXPECT_EQ(where, 0u);
    _LS_OBJID got = 1;
    ASSERT_EQ(L_DHFGetLArticleId(header, &got), L_OK);
    EXPECT_EQ(got, 0u);
    _LS_SHAPE shape{};
    // The pointer starts non-null so that the nullptr check below proves the getter wrote it.
    shape.rects = reinterpret_cast<tagRECT*>(&shape);
    ASSERT_EQ(L_DHFGetShape(header, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);

    tagRECT rects[2] = {{1, 2, 30, 40}, {5, 6, 70, 80}};
    // The bound encloses both rectangles: its right edge 70 and bottom 80 come from the second
    // one. The checks after the reopen look at one value of the bound and one of each rectangle.
    ASSERT_EQ(L_DHFSetShape(header, _LS_SHAPE{{1, 2, 70, 80}, 2, rects}), L_OK);
    rects[0].left = -99; // the header holds its own copy
    ASSERT_EQ(L_DHFSetWhereVisible(header, 0x1234), L_OK);
    ASSERT_EQ(L_DHFSetLArticleId(header, article), L_OK);
    // A null array is accepted here because the count is below 1; with count 3 the same null is
    // refused further down.
    ASSERT_EQ(L_DHFSetShape(footer, _LS_SHAPE{{0, 0, 9, 9}, -3, nullptr}), L_OK) << "no rectangles";

    Reopen(0, true);
    const _LS_OBJID h = Now(header);
    ASSERT_EQ(L_DHFGetType(h, &type), L_OK);
    EXPECT_EQ(type, 0u);
    ASSERT_EQ(L_DHFGetWhereVisible(h, &where), L_OK);
    EXPECT_EQ(where, 0x1234u) << "stored as given";
    ASSERT_EQ(L_DHFGetLArticleId(h, &got), L_OK);
    EXPECT_EQ(got, Now(article)) << "in the storage's new slot";
    ASSERT_EQ(L_DHFGetShape(h, &shape), L_OK);
    EXPECT_EQ(shape.bound.right, 70);
    ASSERT_EQ(shape.count, 2);
    ASSERT_NE(shape.rects, nullptr);
    EXPECT_EQ(shape.rects[0].left, 1);
    EXPECT_EQ(shape.rects[1].bottom, 80);
    ASSERT_EQ(L_DHFGetShape(Now(footer), &shape), L_OK);
    // Only "below 1" is relied on, not that the -3 comes back unchanged.
    EXPECT_LT(shape.count, 1);
    EXPECT_EQ(shape.rects, nullptr) << "a count below 1 gives no array";
    EXPECT_EQ(shape.bound.right, 9);

    // A deleted article reads as none; a shape whose rectangles are missing is refused.
    ASSERT_EQ(L_DGDeleteDGroupAttr(Now(article)), L_OK);
    ASSERT_EQ(L_DHFGetLArticleId(h, &got), L_OK);
    EXPECT_EQ(got, 0u);
    // The refused shape would have had count 3, so reading 2 afterwards shows the old rectangles
    // are still in place.
    EXPECT_EQ(L_DHFSetShape(h, _LS_SHAPE{{0, 0, 1, 1}, 3, nullptr}), L_ERROR_PARAMETER);
    ASSERT_EQ(L_DHFGetShape(h, &shape), L_OK);
    EXPECT_EQ(shape.count, 2);
    for (RECERR rc : {L_DHFGetType(h, nullptr), L_DHFGetWhereVisible(h, nullptr),
                      L_DHFGetLArticleId(h, nullptr), L_DHFGetShape(h, nullptr)})
        EXPECT_EQ(rc, L_ERROR_PARAMETER);

    // With 1 as its argument, Reopen gives a read-only storage: the three setters are refused
    // while the getter goes on working.
    Reopen(1);
    EXPECT_EQ(L_DHFSetWhereVisible(Now(header), 7), L_ERROR_READONLY);
    EXPECT_EQ(L_DHFSetLArticleId(Now(header), 0), L_ERROR_READONLY);
    EXPECT_EQ(L_DHFSetShape(Now(header), _LS_SHAPE{}), L_ERROR_READONLY);
    ASSERT_EQ(L_DHFGetShape(Now(header), &shape), L_OK);
    EXPECT_EQ(shape.count, 2);
}

TEST_F(DocPartExports, AGroupAttributeAndACollectionKeepTheirTypes) {
    const _LS_OBJID group = NewChild<CLDGroupAttr>();
    const _LS_OBJID coll = NewChild<CLDCollection>();
    // The 9s are no default of either family, so the zeros below must come from the getters.
    uint32_t type = 9;
    int32_t level = 9;
    ASSERT_EQ(L_DGGetType(group, &type), L_OK);
    ASSERT_EQ(L_DGGetLevel(group, &level), L_OK);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(level, 0);
    ASSERT_EQ(L_DCOLLGetType(coll, &type), L_OK);
    EXPECT_EQ(type, 0u);
    ASSERT_EQ(L_DGSetType(group, 19), L_OK);
    // A negative level checks that the sign survives the file; the type fields are unsigned.
    ASSERT_EQ(L_DGSetLevel(group, -4), L_OK);
    ASSERT_EQ(L_DCOLLSetType(coll, 5), L_OK);
    Reopen(0, true);
    ASSERT_EQ(L_DGGetType(Now(group), &type), L_OK);
    EXPECT_EQ(type, 19u);
    ASSERT_EQ(L_DGGetLevel(Now(group), &level), L_OK);
    EXPECT_EQ(level, -4);
    ASSERT_EQ(L_DCOLLGetType(Now(coll), &type), L_OK);
    EXPECT_EQ(type, 5u);
    ASSERT_EQ(L_DGSetType(Now(group), 0xFFFF), L_OK) << "stored without a range check";
    ASSERT_EQ(L_DGGetType(Now(group), &type), L_OK);
    EXPECT_EQ(type, 0xFFFFu);
    EXPECT_EQ(L_DGGetType(Now(group), nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_DGGetLevel(Now(group), nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_DCOLLGetType(Now(coll), nullptr), L_ERROR_PARAMETER);
    // A family's functions refuse the other families' objects.
    EXPECT_EQ(L_DGGetType(Now(coll), &type), L_ERROR_OBJTYPE);
    // Both directions are tried, since each family makes its own check of the object's type.
    EXPECT_EQ(L_DCOLLGetType(Now(group), &type), L_ERROR_OBJTYPE);

    Reopen(1);
    EXPECT_EQ(L_DGSetLevel(Now(group), 1), L_ERROR_READONLY);
    EXPECT_EQ(L_DGSetType(Now(group), 1), L_ERROR_READONLY);
    EXPECT_EQ(L_DCOLLSetType(Now(coll), 1), L_ERROR_READONLY);
    // Reading -4 rather than the refused 1 shows the failed write left the level alone.
    ASSERT_EQ(L_DGGetLevel(Now(group), &level), L_OK);
    EXPECT_EQ(level, -4);
}

} // namespace
