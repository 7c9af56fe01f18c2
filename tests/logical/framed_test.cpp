// Framed boxes: their new values, setters and refusals, their anchor, their children, their dump, and
// their record at every file version (byte by byte, through real files and damaged); the logical
// page's area-like and extra framed lists for them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LayoutTest.h"
#include "logical/LLColumn.h"
#include "logical/LLFramed.h"

namespace {

using namespace laytest;

// Serves two purposes: it is what a new box holds on each of its four border sides, and it is how
// a caller of L_LFRSetBorder says that a side is not given.
const _LS_LINEATTR kNoSet{L_LS_NOSET, 20, 0x80000000u};

// Each test starts on a newly made p.qzt, so the ids and list contents it counts come from its own
// calls.
class LayoutFramed : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Fresh("p.qzt");
    }
    // Puts the box in the page's area-like list, not the extra one; tests that count that list
    // have to reckon with it.
    _LS_OBJID NewBox() { return Loose(L_LPGAddLFramed(lpg)); }
};

TEST_F(LayoutFramed, ANewBoxHoldsItsDefaults) {
    const _LS_OBJID f = NewBox();
    ASSERT_NE(f, 0u) << LastError();
    // ParentOf gives the id local to the file, while the L_ functions hand out full ids, so the
    // page id is cut down to its local part before comparing.
    EXPECT_EQ(ParentOf(f), VantuIdLocal(lpg));
    _LS_BORDER border{};
    ASSERT_EQ(L_LFRGetBorder(f, &border), L_OK);
    EXPECT_TRUE(Same(border, _LS_BORDER{kNoSet, kNoSet, kNoSet, kNoSet}));
    uint32_t color = 0;
    ASSERT_EQ(L_LFRGetBackgroundColor(f, &color), L_OK);
    EXPECT_EQ(color, 0xFF000002u);
    // Most of the out variables here start with values that are not the defaults, so a getter that
    // returns L_OK without writing its result fails the test.
    _LS_ANCHOR anchor{L_FLOW_FIXED, 5};
    ASSERT_EQ(L_LFRGetAnchor(f, &anchor), L_OK);
    EXPECT_EQ(anchor.type, L_FLOW_NONE);
    // The braces copy the member into a temporary, and the macro binds its reference to that
    // instead of to the struct's field.
    EXPECT_EQ(_LS_OBJID{anchor.object}, 0u);
    _LS_MARGIN distance{1, 1, 1, 1};
    ASSERT_EQ(L_LFRGetDistanceFromText(f, &distance), L_OK);
    EXPECT_TRUE(distance.top == 0 && distance.bottom == 0 && distance.right == 0 && distance.left == 0);
    _LS_SHADOW shadow{L_RC_TOPLEFT, 9};
    ASSERT_EQ(L_LFRGetShadow(f, &shadow), L_OK);
    EXPECT_EQ(shadow.corner, L_RC_NONE);
    EXPECT_EQ(shadow.size, 0);
    _LS_PATTERN pattern{};
    ASSERT_EQ(L_LFRGetPattern(f, &pattern), L_OK);
    EXPECT_EQ(pattern.type, L_P_NONE);
    EXPECT_EQ(pattern.color, 0xFF000002u);
    _LS_ROUNDCORNER corner{L_RC_TOPLEFT, 3};
    ASSERT_EQ(L_LFRGetRoundCorner(f, &corner), L_OK);
    EXPECT_EQ(corner.corners, 0u);
    EXPECT_EQ(corner.radius, 0);
    _LE_FRAMETYPE type = L_FT_ZONE;
    ASSERT_EQ(L_LFRGetFrameType(f, &type), L_OK);
    EXPECT_EQ(type, L_FT_FRAME);
    _LE_TEXTDIRECTION direction = static_cast<_LE_TEXTDIRECTION>(3);
    ASSERT_EQ(L_LFRGetTextDirection(f, &direction), L_OK);
    EXPECT_EQ(direction, L_TD_DEFAULT);
    // The pointer 1 is only a marker and is not to be followed: for a box without a shape the
    // getter has to replace it with null and set the count to 0.
    _LS_SHAPE shape{{1, 1, 1, 1}, 7, reinterpret_cast<tagRECT*>(1)};
    ASSERT_EQ(L_LFRGetShape(f, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
    EXPECT_EQ(Count(kFramed, f), 0u);
}

TEST_F(LayoutFramed, FieldsAreStoredAsGivenAndARefusedValueChangesNothing) {
    const _LS_OBJID f = NewBox();
    const _LS_LINEATTR simple{L_LS_SIMPLE, 7, 0x123456};
    const _LS_LINEATTR dash{L_LS_DASH, 3, 0x10};
    // All four sides get a style first, so that the next call has something to keep on the side it
    // leaves out.
    ASSERT_EQ(L_LFRSetBorder(f, _LS_BORDER{dash, dash, dash, dash}), L_OK);
    // A side given without a style keeps what the box has, width and colour too.
    ASSERT_EQ(L_LFRSetBorder(f, _LS_BORDER{{L_LS_NOSET, 99, 0x99}, simple, simple, simple}), L_OK);
    _LS_BORDER border{};
    ASSERT_EQ(L_LFRGetBorder(f, &border), L_OK);
    EXPECT_TRUE(Same(border, _LS_BORDER{dash, simple, simple, simple}));
    // Saving clears the modified mark left by the earlier setters; without it the Modified check
    // below would pass whatever the next call did.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    ASSERT_EQ(L_LFRSetBorder(f, _LS_BORDER{kNoSet, kNoSet, kNoSet, kNoSet}), L_OK);
    EXPECT_TRUE(Modified(f)) << "the box is marked modified even when no side changed";

    // The margin's members run top, bottom, right, left, unlike the border's top, bottom, left,
    // right; {1, 2, 3, 4} therefore means right 3 and left 4.
    ASSERT_EQ(L_LFRSetDistanceFromText(f, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    // One negative side refuses the whole call. The other three are zeros that differ from the
    // stored 1, 2, 3, so reading 1, 2, 3, 4 back shows that nothing was written before the test
    // failed.
    EXPECT_EQ(L_LFRSetDistanceFromText(f, _LS_MARGIN{0, 0, 0, -1}), L_ERROR_PARAMETER);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "negative margins"}));
    _LS_MARGIN distance{};
    ASSERT_EQ(L_LFRGetDistanceFromText(f, &distance), L_OK);
    EXPECT_TRUE(distance.top == 1 && distance.bottom == 2 && distance.right == 3 && distance.left == 4);
    // Zero is the lowest distance allowed, so a box can go back to its default.
    ASSERT_EQ(L_LFRSetDistanceFromText(f, _LS_MARGIN{0, 0, 0, 0}), L_OK);

    // Values without a range test come back as given.
    ASSERT_EQ(L_LFRSetBackgroundColor(f, 0xABCDEF01), L_OK);
    // The casts make enum values without a name, and the negative size goes with them: the setter
    // stores both unchanged. Code that reads these fields cannot count on finding a named value.
    ASSERT_EQ(L_LFRSetShadow(f, _LS_SHADOW{static_cast<_LE_RECTCORNER>(77), -5}), L_OK);
    ASSERT_EQ(L_LFRSetPattern(f, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(40), 0x55}), L_OK);
    ASSERT_EQ(L_LFRSetRoundCorner(f, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(0xF5), -9}), L_OK);
    ASSERT_EQ(L_LFRSetFrameType(f, static_cast<_LE_FRAMETYPE>(99)), L_OK);
    // All bits set shows that the field keeps its full 32 bits.
    ASSERT_EQ(L_LFRSetTextDirection(f, static_cast<_LE_TEXTDIRECTION>(0xFFFFFFFF)), L_OK);
    uint32_t color = 0;
    _LS_SHADOW shadow{};
    _LS_PATTERN pattern{};
    _LS_ROUNDCORNER corner{};
    _LE_FRAMETYPE type{};
    _LE_TEXTDIRECTION direction{};
    ASSERT_EQ(L_LFRGetBackgroundColor(f, &color), L_OK);
    ASSERT_EQ(L_LFRGetShadow(f, &shadow), L_OK);
    ASSERT_EQ(L_LFRGetPattern(f, &pattern), L_OK);
    ASSERT_EQ(L_LFRGetRoundCorner(f, &corner), L_OK);
    ASSERT_EQ(L_LFRGetFrameType(f, &type), L_OK);
    ASSERT_EQ(L_LFRGetTextDirection(f, &direction), L_OK);
    EXPECT_EQ(color, 0xABCDEF01u);
    EXPECT_EQ(static_cast<uint32_t>(shadow.corner), 77u);
    EXPECT_EQ(shadow.size, -5);
    EXPECT_EQ(static_cast<uint32_t>(pattern.type), 40u);
    EXPECT_EQ(pattern.color, 0x55u);
    EXPECT_EQ(static_cast<uint32_t>(corner.corners), 0xF5u);
    EXPECT_EQ(corner.radius, -9);
    EXPECT_EQ(static_cast<uint32_t>(type), 99u);
    EXPECT_EQ(static_cast<uint32_t>(direction), 0xFFFFFFFFu);
}

TEST_F(LayoutFramed, EveryGetterRefusesANullPointerAndEveryFunctionAnObjectOfAnotherKind) {
    const _LS_OBJID f = NewBox();
    // A live object of the wrong kind, which gives a different error from an id that names no
    // object.
    const _LS_OBJID column = Loose(L_LPGAddLColumn(lpg));
    // The lambdas capture nothing, so they convert to plain function pointers and the same call
    // can be run on several ids.
    struct Case {
        const char* what;
        RECERR (*call)(_LS_OBJID);
    } cases[] = {
        {"shape", [](_LS_OBJID id) { return L_LFRGetShape(id, nullptr); }},
        {"original shape", [](_LS_OBJID id) { return L_LFRGetOriginalShape(id, nullptr); }},
        {"border", [](_LS_OBJID id) { return L_LFRGetBorder(id, nullptr); }},
        {"background", [](_LS_OBJID id) { return L_LFRGetBackgroundColor(id, nullptr); }},
        {"anchor", [](_LS_OBJID id) { return L_LFRGetAnchor(id, nullptr); }},
        {"distance", [](_LS_OBJID id) { return L_LFRGetDistanceFromText(id, nullptr); }},
        {"shadow", [](_LS_OBJID id) { return L_LFRGetShadow(id, nullptr); }},
        {"pattern", [](_LS_OBJID id) { return L_LFRGetPattern(id, nullptr); }},
        {"round corner", [](_LS_OBJID id) { return L_LFRGetRoundCorner(id, nullptr); }},
        {"frame type", [](_LS_OBJID id) { return L_LFRGetFrameType(id, nullptr); }},
        {"direction", [](_LS_OBJID id) { return L_LFRGetTextDirection(id, nullptr); }},
        {"count", [](_LS_OBJID id) { return L_LFRGetNumberOfLArealike(id, nullptr); }},
        {"next", [](_LS_OBJID id) { return L_LFRNextLArealikeId(id, nullptr, nullptr, nullptr); }},
        {"prev", [](_LS_OBJID id) { return L_LFRPrevLArealikeId(id, nullptr, nullptr, nullptr); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a good box the null out pointer is the only thing wrong, so it decides the error.
        EXPECT_EQ(c.call(f), L_ERROR_PARAMETER);
        // The pointer is still null in the next two calls, yet the id's error comes back: the
        // object and its kind are tested before the arguments.
        EXPECT_EQ(c.call(column), L_ERROR_OBJTYPE);
        EXPECT_EQ(c.call(0), L_ERROR_OBJID);
    }
    // Functions that make an object return its id, so a refusal shows as 0 instead of an error
    // code.
    EXPECT_EQ(L_LFRAddLColumn(column), 0u);
    EXPECT_EQ(L_LFRSetFrameType(lpg, L_FT_ZONE), L_ERROR_OBJTYPE);
}

TEST_F(LayoutFramed, TheAnchorIsKeptRelativeToThePageAndForgottenWhenItsObjectGoes) {
    const _LS_OBJID f = NewBox();
    const _LS_OBJID target = Loose(L_LPGAddLColumn(lpg));
    // The target is a sibling of the box on the page, not a child, so deleting it later does not
    // touch the box's own list.
    ASSERT_EQ(L_LFRSetAnchor(f, _LS_ANCHOR{L_FLOW_LOCK, target}), L_OK);
    _LS_ANCHOR back{};
    ASSERT_EQ(L_LFRGetAnchor(f, &back), L_OK);
    EXPECT_EQ(back.type, L_FLOW_LOCK);
    EXPECT_EQ(_LS_OBJID{back.object}, target);
    // Stored with the page part 0: its own page.
    const Bytes record = Stored(Obj<CLLFramed>(f), L_VANTU_VERSION);
    // Offset of the anchor in the record of a box with no shapes: two shapes of 20 bytes (a
    // 16-byte bound and a count), 48 for the border, 4 for the background colour and three words
    // for the child list. That gives 20 + 20 + 48 + 4 + 12 = 104. A field added before the anchor
    // moves it.
    const size_t anchorAt = 20 + 20 + 48 + 4 + 4 * 3;
    Bytes expected;
    Le32s(expected, {L_FLOW_LOCK, VantuIdSlot(target), VantuIdLocal(target)});
    EXPECT_EQ(Bytes(record.begin() + anchorAt, record.begin() + anchorAt + 12), expected);

    // Takes the modified mark off the box, so that the check after the reads tells only of what
    // the deletion and the reads did.
    ASSERT_EQ(L_SaveVantuSession(hdr), L_OK);
    ASSERT_EQ(L_LCOLDeleteLColumn(target), L_OK);
    // Read twice, so that the read that first meets the missing object and one after it must
    // answer alike: the type stays L_FLOW_LOCK and the object becomes 0. The 7 put in before each
    // round shows that the 0 is really written.
    for (int i = 0; i < 2; ++i) {
        back = _LS_ANCHOR{L_FLOW_NONE, 7};
        ASSERT_EQ(L_LFRGetAnchor(f, &back), L_OK);
        EXPECT_EQ(back.type, L_FLOW_LOCK);
        EXPECT_EQ(_LS_OBJID{back.object}, 0u);
    }
    EXPECT_FALSE(Modified(f)) << "forgetting the vanished object does not mark the box";

    // An anchor type may be set with no object at all; 0 is taken as it is and does not count as a
    // bad id.
    ASSERT_EQ(L_LFRSetAnchor(f, _LS_ANCHOR{L_FLOW_FLOW, 0}), L_OK);
    ASSERT_EQ(L_LFRGetAnchor(f, &back), L_OK);
    EXPECT_EQ(back.type, L_FLOW_FLOW);
    EXPECT_EQ(_LS_OBJID{back.object}, 0u);
}

TEST_F(LayoutFramed, ChildrenAreMadeInPlaceWalkedBothWaysReorderedAndCounted) {
    const _LS_OBJID f = NewBox();
    const _LS_OBJID column = Loose(L_LFRAddLColumn(f));
    const _LS_OBJID multi = Loose(L_LFRAddLMultiColumn(f));
    // Sibling 0 means the front of the list; any other sibling means right after it.
    const _LS_OBJID nested = Loose(L_LFRInsertLFramed(f, 0));
    const _LS_OBJID rule = Loose(L_LFRInsertLRuleLine(f, multi));
    const _LS_OBJID between = Loose(L_LFRInsertLColumn(f, column));
    const _LS_OBJID second = Loose(L_LFRInsertLMultiColumn(f, nested));
    const _LS_OBJID inner = Loose(L_LFRInsertLFramed(f, rule));
    // The calls build up the list so: column, multi; then nested goes in front; rule goes after
    // multi, between after column, second after nested and inner after rule. The order they were
    // made in differs from the order walked, so a plain append would show.
    const std::vector<Child> order{{nested, OBJTYP_LFRAMED},     {second, OBJTYP_LMULTICOLUMN},
                                   {column, OBJTYP_LCOLUMN},     {between, OBJTYP_LCOLUMN},
                                   {multi, OBJTYP_LMULTICOLUMN}, {rule, OBJTYP_LRULELINE},
                                   {inner, OBJTYP_LFRAMED}};
    EXPECT_EQ(Walk(kFramed, f), order);
    EXPECT_EQ(Walk(kFramed, f, true), std::vector<Child>(order.rbegin(), order.rend()));
    EXPECT_EQ(Count(kFramed, f), 7u);
    for (const Child& c : order) EXPECT_EQ(ParentOf(c.id), VantuIdLocal(f));

    // The two exchange places: nested was first and inner last, and the five between them stay
    // where they are.
    ASSERT_EQ(L_LFRChangeLArealikeOrder(f, nested, inner), L_OK);
    EXPECT_EQ(Walk(kFramed, f).front().id, inner);
    EXPECT_EQ(Walk(kFramed, f).back().id, nested);

    // A sibling that is not listed, or whose object is gone: the insert makes nothing.
    const _LS_OBJID stranger = Loose(L_LPGAddLColumn(lpg));
    // The highest id is taken before the refused insert to show that the sibling is looked up
    // before an id is given out for the new object.
    const uint32_t maxId = Table()->GetMaxId();
    EXPECT_EQ(L_LFRInsertLColumn(f, stranger), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    EXPECT_EQ(Table()->GetMaxId(), maxId);
    // Deleted through its own function, so it also leaves the box's list, which goes from seven
    // entries to six.
    ASSERT_EQ(L_LCOLDeleteLColumn(between), L_OK);
    Table()->DeleteObject(VantuIdLocal(rule)); // gone behind the list's back
    // The list still names rule but the table no longer has it, hence another error than for a
    // sibling that was not listed.
    EXPECT_EQ(L_LFRInsertLFramed(f, rule), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_PARAMETER, "Object was deleted"}));
    // One listed id is not enough: both have to be in this box's list for an exchange.
    EXPECT_EQ(L_LFRChangeLArealikeOrder(f, column, stranger), L_ERROR_OBJID);
    EXPECT_EQ(Count(kFramed, f), 5u);
    // Seven children less between and rule leave five. The raw list is counted as well as the
    // walk, to show that the entry of the vanished rule has been dropped and is not just skipped.
    EXPECT_EQ(Obj<CLLFramed>(f).ChildIds().GetCount(), 5u);
}

TEST_F(LayoutFramed, AreasAreMadeAsChildrenLikeTheOtherKinds) {
    const _LS_OBJID f = NewBox();
    const _LS_OBJID column = Loose(L_LFRAddLColumn(f));
    const _LS_OBJID area = Loose(L_LFRAddLArea(f));
    // Goes in front of a column, so areas share one ordered list with the other kinds.
    const _LS_OBJID first = Loose(L_LFRInsertLArea(f, 0));
    EXPECT_EQ(Walk(kFramed, f),
              (std::vector<Child>{{first, OBJTYP_LAREA}, {column, OBJTYP_LCOLUMN}, {area, OBJTYP_LAREA}}));
    EXPECT_EQ(ParentOf(area), VantuIdLocal(f));
}

TEST_F(LayoutFramed, DeletingABoxDeletesWhatItHoldsDepthFirst) {
    const _LS_OBJID f = NewBox();
    // Lies on the page beside the box and has to outlive it.
    const _LS_OBJID keep = Loose(L_LPGAddLRuleLine(lpg));
    const _LS_OBJID nested = Loose(L_LFRAddLFramed(f));
    const _LS_OBJID multi = Loose(L_LFRAddLMultiColumn(nested));
    // Made through the multi-column and column functions, so the delete has to go down through
    // kinds that keep children of their own: box, nested box, multi-column, column, rule line.
    const _LS_OBJID column = Loose(L_LMCOLAddLColumn(multi));
    const _LS_OBJID rule = Loose(L_LCOLAddLRuleLine(column));
    const _LS_OBJID rule2 = Loose(L_LFRAddLRuleLine(nested));
    ASSERT_EQ(L_LFRDeleteLFramed(f), L_OK) << LastError();
    for (_LS_OBJID id : {f, nested, multi, column, rule, rule2}) EXPECT_FALSE(Exists(id));
    EXPECT_TRUE(Exists(keep));
    // The page's list held the box and keep; only keep is left, so the delete also unlinked the
    // box from its parent.
    EXPECT_EQ(Logical().AreaLikeList().GetCount(), 1u);
    // Deleting one nested child takes it out of its box's list only.
    const _LS_OBJID g = NewBox();
    const _LS_OBJID a = Loose(L_LFRAddLColumn(g));
    const _LS_OBJID b = Loose(L_LFRAddLFramed(g));
    ASSERT_EQ(L_LFRDeleteLFramed(b), L_OK);
    EXPECT_EQ(Walk(kFramed, g), (std::vector<Child>{{a, OBJTYP_LCOLUMN}}));
    // The raw list is checked too, as a walk alone would not tell a removed entry from one that is
    // passed over.
    EXPECT_EQ(Obj<CLLFramed>(g).ChildIds().GetCount(), 1u);
}

TEST_F(LayoutFramed, AReadOnlyFileRefusesEveryChangeAndCanBeRead) {
    const _LS_OBJID box = NewBox();
    const _LS_OBJID kid = Loose(L_LFRAddLColumn(box));
    // A value unlike the default, so that the read at the end proves it came from the file.
    ASSERT_EQ(L_LFRSetBackgroundColor(box, 0x77), L_OK);
    Reopen(1);
    // Only the local part of an id is kept over a reopen here; the full id is built anew from the
    // table of the file now open.
    const _LS_OBJID f = Table()->MakeObjId(VantuIdLocal(box));
    const _LS_OBJID child = Table()->MakeObjId(VantuIdLocal(kid));
    const _LS_LINEATTR simple{L_LS_SIMPLE, 1, 1};
    struct Case {
        const char* what;
        // These lambdas capture the ids, so a function pointer would not do. Calls that return an
        // id are turned into a code: 0 gives the last error, and any object made gives L_OK, which
        // fails the check below.
        std::function<RECERR()> call;
    } cases[] = {
        {"shape", [&] { return L_LFRSetShape(f, _LS_SHAPE{}); }},
        {"original shape", [&] { return L_LFRSetOriginalShape(f, _LS_SHAPE{}); }},
        {"border",
         [&] {
             return L_LFRSetBorder(f, _LS_BORDER{simple, simple, simple, simple});
         }},
        {"border without sides",
         [&] {
             // Would change no side, but still marks a box in a writable file as modified, so it
             // is refused here as well.
             return L_LFRSetBorder(f, _LS_BORDER{kNoSet, kNoSet, kNoSet, kNoSet});
         }},
        {"background", [&] { return L_LFRSetBackgroundColor(f, 1); }},
        {"anchor", [&] { return L_LFRSetAnchor(f, _LS_ANCHOR{}); }},
        {"negative distance",
         [&] {
             // In a writable file this is a parameter error; here the read-only test has to come
             // first.
             return L_LFRSetDistanceFromText(f, _LS_MARGIN{-1, -1, -1, -1});
         }},
        {"shadow", [&] { return L_LFRSetShadow(f, _LS_SHADOW{}); }},
        {"pattern", [&] { return L_LFRSetPattern(f, _LS_PATTERN{}); }},
        {"round corner", [&] { return L_LFRSetRoundCorner(f, _LS_ROUNDCORNER{}); }},
        {"frame type", [&] { return L_LFRSetFrameType(f, L_FT_ZONE); }},
        {"direction", [&] { return L_LFRSetTextDirection(f, L_TD_DEFAULT); }},
        {"add", [&] { return L_LFRAddLColumn(f) == 0 ? LastError().code : L_OK; }},
        {"insert", [&] { return L_LFRInsertLFramed(f, 0) == 0 ? LastError().code : L_OK; }},
        {"insert-this", [&] { return L_LFRInsertThisLMultiColumn(f, 0); }},
        {"order", [&] { return L_LFRChangeLArealikeOrder(f, child, child); }},
        {"delete", [&] { return L_LFRDeleteLFramed(f); }},
        {"save", [&] { return L_LFRSave(f); }},
        {"page add", [&] { return L_LPGAddLFramed(lpg) == 0 ? LastError().code : L_OK; }},
        {"page extra add", [&] { return L_LPGAddExtraLFramed(lpg) == 0 ? LastError().code : L_OK; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases expect the same failure, so one left from the case before would hide a call
        // that reports none.
        L_DeleteLastError();
        EXPECT_EQ(c.call(), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    }
    // Goes to the object itself, past the L_ functions, to show that the refusal does not depend
    // on their checks.
    vtest::ExpectError([&] { Obj<CLLFramed>(f).ResetLinks(); }, L_ERROR_READONLY, "Can't Modify object",
                       "LLFramed");
    uint32_t color = 0;
    EXPECT_EQ(L_LFRGetBackgroundColor(f, &color), L_OK);
    EXPECT_EQ(color, 0x77u);
    EXPECT_EQ(Walk(kFramed, f), (std::vector<Child>{{child, OBJTYP_LCOLUMN}}));
}

// ---- the record ------------------------------------------------------------------------------------

// A box with every field set apart from its default, and one column in its list.
struct Filled {
    // These are full ids from the session that made the box; after Reopen only their local parts
    // are used.
    _LS_OBJID box = 0;
    _LS_OBJID child = 0;
    // A rule line on the page, outside the box.
    _LS_OBJID anchor = 0;
};

// The second rectangle is all negative, so a sign lost on the way to or from the record shows.
const tagRECT kRects[2] = {{1, 2, 3, 4}, {-5, -6, -7, -8}};
// Each side has its own style, width and colour, so that two sides swapped in the record cannot
// pass. The right width is negative to test its sign.
const _LS_LINEATTR kTop{L_LS_SIMPLE, 1, 0x11}, kBottom{L_LS_DOUBLE, 2, 0x22}, kLeft{L_LS_DASH, 3, 0x33},
    kRight{L_LS_DOTTED, -4, 0x44};

// Has no SetUp of its own: each test calls Fresh before Fill, because the file name and the
// version differ.
class LayoutFramedRecord : public LayoutTest {
protected:
    // Uses EXPECT and not ASSERT because it returns a value, and gtest's ASSERT macros work only
    // in functions that return void. A failed setter therefore does not stop the test here.
    Filled Fill() {
        Filled b;
        b.box = Loose(L_LPGAddLFramed(lpg));
        b.child = Loose(L_LFRAddLColumn(b.box));
        b.anchor = Loose(L_LPGAddLRuleLine(lpg));
        // _LS_SHAPE holds a pointer to non-const rectangles, so the shared constant array needs
        // the cast.
        EXPECT_EQ(L_LFRSetShape(b.box, _LS_SHAPE{{10, 20, 30, 40}, 2, const_cast<tagRECT*>(kRects)}), L_OK);
        EXPECT_EQ(
            L_LFRSetOriginalShape(b.box, _LS_SHAPE{{50, 60, 70, 80}, 1, const_cast<tagRECT*>(kRects + 1)}),
            L_OK);
        EXPECT_EQ(L_LFRSetBorder(b.box, _LS_BORDER{kTop, kBottom, kLeft, kRight}), L_OK);
        EXPECT_EQ(L_LFRSetBackgroundColor(b.box, 0xBAC0), L_OK);
        EXPECT_EQ(L_LFRSetAnchor(b.box, _LS_ANCHOR{L_FLOW_FIXED, b.anchor}), L_OK);
        EXPECT_EQ(L_LFRSetDistanceFromText(b.box, _LS_MARGIN{5, 6, 7, 8}), L_OK);
        EXPECT_EQ(L_LFRSetShadow(b.box, _LS_SHADOW{L_RC_BOTTOMRIGHT, 9}), L_OK);
        EXPECT_EQ(L_LFRSetPattern(b.box, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(3), 0xC0C0}), L_OK);
        // The value 5 is two corner bits together, top left and bottom left, as the dump test
        // spells out.
        EXPECT_EQ(L_LFRSetRoundCorner(b.box, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 12}), L_OK);
        EXPECT_EQ(L_LFRSetFrameType(b.box, L_FT_FORMZONE), L_OK);
        EXPECT_EQ(L_LFRSetTextDirection(b.box, static_cast<_LE_TEXTDIRECTION>(4)), L_OK);
        return b;
    }
    // The record after the base part, as the layout tables give it for `version`.
    static Bytes Expected(const Filled& b, uint32_t version) {
        Bytes out;
        // Bound, count, then the rectangles: 4 + 1 + 2 * 4 = 13 words, or 52 bytes. Negative
        // numbers are stored as their 32-bit two's complement.
        Le32s(out, {10, 20, 30, 40, 2, 1, 2, 3, 4, static_cast<uint32_t>(-5), static_cast<uint32_t>(-6),
                    static_cast<uint32_t>(-7), static_cast<uint32_t>(-8)});
        // The same layout with one rectangle takes 9 words, or 36 bytes.
        Le32s(out, {50, 60, 70, 80, 1, static_cast<uint32_t>(-5), static_cast<uint32_t>(-6),
                    static_cast<uint32_t>(-7), static_cast<uint32_t>(-8)});
        // Three words a side, in the order top, bottom, left, right: 48 bytes in all.
        for (const _LS_LINEATTR& l : {kTop, kBottom, kLeft, kRight})
            Le32s(out, {l.style, static_cast<uint32_t>(l.width), l.color});
        Le32(out, 0xBAC0);
        // The leading 2 counts entries and not children, so a reader has to pass over the zero
        // one.
        Le32s(out, {2, VantuIdLocal(b.child), 0}); // the one child and the spare entry left
        Le32s(out, {L_FLOW_FIXED, VantuIdSlot(b.anchor), VantuIdLocal(b.anchor)});
        // The two groups below are added at the end, so the older part keeps its offsets. A 0x100F
        // file has the distances but not the eight words that follow them.
        if (VersionAtLeast(version, 0x1001)) Le32s(out, {5, 6, 7, 8});
        if (VersionAtLeast(version, 0x1010))
            Le32s(out, {L_RC_BOTTOMRIGHT, 9, 3, 0xC0C0, 5, 12, L_FT_FORMZONE, 4});
        return out;
    }
};

TEST_F(LayoutFramedRecord, TheRecordHoldsTheFieldsOfItsFileVersionByteByByte) {
    Fresh("rec.qzt");
    const Filled b = Fill();
    CLLFramed& object = Obj<CLLFramed>(b.box);
    // Both sides of each limit are tried: 0x1010 with 0x100F, and 0x1001 with 0x1000.
    for (uint32_t version : {0x2005u, 0x1010u, 0x100Fu, 0x1001u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // Stored leaves out the base part, as Expected does; Whole on the next line includes it,
        // which is why the offsets further down start at kBase.
        EXPECT_EQ(Stored(object, version), Expected(b, version));
        EveryCutFails<CLLFramed>(OBJTYP_LFRAMED, Whole(object, version), version);
    }
    // Counts that the record cannot hold are refused before anything is allocated.
    const Bytes whole = Whole(object, L_VANTU_VERSION);
    // Offsets of the three counts. The shape's count follows its 16-byte bound; the shape takes 52
    // bytes, so the second count is at 52 + 16; the original shape takes 36, the border 48 and the
    // colour 4, which puts the child list's count at 140. They hold only for what Fill sets:
    // another rectangle moves the later two.
    BigCountsFail<CLLFramed>(OBJTYP_LFRAMED, whole, {kBase + 16, kBase + 52 + 16, kBase + 52 + 36 + 48 + 4});
    // A record that is sound in itself is still refused when it is loaded as another type of
    // object.
    EXPECT_EQ(Load<CLLFramed>(OBJTYP_LCOLUMN, whole, L_VANTU_VERSION).code, L_ERROR_OBJTYPE);
}

TEST_F(LayoutFramedRecord, FilesOfEveryVersionReadBackWhatTheirLayoutHolds) {
    for (uint32_t version : {0x2005u, 0x1010u, 0x100Fu, 0x1001u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // One file for each version; the name holds the version in decimal, so 0x1010 gives
        // v4112.qzt.
        Fresh("v" + std::to_string(version) + ".qzt", version);
        const Filled b = Fill();
        Reopen();
        const _LS_OBJID f = Table()->MakeObjId(VantuIdLocal(b.box));
        _LS_SHAPE shape{};
        ASSERT_EQ(L_LFRGetShape(f, &shape), L_OK);
        // Stops the test on a wrong count, since the lines below index into the rectangles.
        ASSERT_EQ(shape.count, 2);
        EXPECT_EQ(shape.bound.bottom, 40);
        EXPECT_EQ(shape.rects[1].left, -5);
        ASSERT_EQ(L_LFRGetOriginalShape(f, &shape), L_OK);
        ASSERT_EQ(shape.count, 1);
        EXPECT_EQ(shape.rects[0].bottom, -8);
        _LS_BORDER border{};
        ASSERT_EQ(L_LFRGetBorder(f, &border), L_OK);
        EXPECT_TRUE(Same(border, _LS_BORDER{kTop, kBottom, kLeft, kRight}))
            << "every version keeps the border";
        uint32_t color = 0;
        ASSERT_EQ(L_LFRGetBackgroundColor(f, &color), L_OK);
        EXPECT_EQ(color, 0xBAC0u);
        _LS_ANCHOR anchor{};
        ASSERT_EQ(L_LFRGetAnchor(f, &anchor), L_OK);
        EXPECT_EQ(anchor.type, L_FLOW_FIXED);
        // The anchor was set with the old session's id and comes back as an id of the reopened
        // file.
        EXPECT_EQ(_LS_OBJID{anchor.object}, Table()->MakeObjId(VantuIdLocal(b.anchor)));
        EXPECT_EQ(Walk(kFramed, f),
                  (std::vector<Child>{{Table()->MakeObjId(VantuIdLocal(b.child)), OBJTYP_LCOLUMN}}));

        // Fields that the version's layout lacks read back as a new box's defaults, although Fill
        // set them all. For 0x100F the distance is kept, but shadow, pattern, corners, frame type
        // and direction are lost.
        const bool distance = VersionAtLeast(version, 0x1001), decoration = VersionAtLeast(version, 0x1010);
        _LS_MARGIN margin{};
        ASSERT_EQ(L_LFRGetDistanceFromText(f, &margin), L_OK);
        // Top and left are the first and last of the four words, so a group read from a shifted
        // place is noticed.
        EXPECT_EQ(margin.top, distance ? 5 : 0);
        EXPECT_EQ(margin.left, distance ? 8 : 0);
        _LS_SHADOW shadow{};
        _LS_PATTERN pattern{};
        _LS_ROUNDCORNER corner{};
        _LE_FRAMETYPE type{};
        _LE_TEXTDIRECTION direction{};
        ASSERT_EQ(L_LFRGetShadow(f, &shadow), L_OK);
        ASSERT_EQ(L_LFRGetPattern(f, &pattern), L_OK);
        ASSERT_EQ(L_LFRGetRoundCorner(f, &corner), L_OK);
        ASSERT_EQ(L_LFRGetFrameType(f, &type), L_OK);
        ASSERT_EQ(L_LFRGetTextDirection(f, &direction), L_OK);
        EXPECT_EQ(shadow.corner, decoration ? L_RC_BOTTOMRIGHT : L_RC_NONE);
        EXPECT_EQ(shadow.size, decoration ? 9 : 0);
        EXPECT_EQ(static_cast<uint32_t>(pattern.type), decoration ? 3u : uint32_t{L_P_NONE});
        // The missing pattern colour falls back to 0xFF000002, not to 0.
        EXPECT_EQ(pattern.color, decoration ? 0xC0C0u : 0xFF000002u);
        EXPECT_EQ(static_cast<uint32_t>(corner.corners), decoration ? 5u : 0u);
        EXPECT_EQ(corner.radius, decoration ? 12 : 0);
        EXPECT_EQ(type, decoration ? L_FT_FORMZONE : L_FT_FRAME);
        EXPECT_EQ(static_cast<uint32_t>(direction), decoration ? 4u : 0u);
        // The next round makes another file, so this one is closed first.
        L_CloseVantuPage(hdr);
    }
}

TEST_F(LayoutFramedRecord, TheDumpShowsEveryFieldUnderItsLabel) {
    Fresh("dump.qzt");
    const Filled b = Fill();
    CLLFramed& object = Obj<CLLFramed>(b.box);
    const _LS_SHAPE shape = object.ShapeView(), original = object.OriginalShapeView();
    // The dump shows the anchor with the page part 0, as the object keeps it, and not as the full
    // id that the getter returns.
    _LS_ANCHOR anchor{L_FLOW_FIXED, VantuMakeId(VantuIdSlot(b.anchor), 0, VantuIdLocal(b.anchor))};
    Text t;
    t << "********** CLLFramed **********\n"
      << "LocalId: " << std::to_string(VantuIdLocal(b.box)).c_str() << "\n"
      << "Shape: ";
    // The values are written by the library's own L_Add functions, so this test fixes the labels,
    // their order and the separators, not how a shape or a colour is spelled. L_AddShapeStr takes
    // the length pointer second, the others last.
    t.With([&](char* d, size_t* r) { L_AddShapeStr(d, r, shape); }) << "\nOriginal Shape: ";
    t.With([&](char* d, size_t* r) { L_AddShapeStr(d, r, original); })
        << "\nBorder(top,bottom,left,right): (";
    t.With([&](char* d, size_t* r) { L_AddLineAttrStr(d, kTop, r); }) << " , ";
    t.With([&](char* d, size_t* r) { L_AddLineAttrStr(d, kBottom, r); }) << " , ";
    t.With([&](char* d, size_t* r) { L_AddLineAttrStr(d, kLeft, r); }) << " , ";
    t.With([&](char* d, size_t* r) { L_AddLineAttrStr(d, kRight, r); }) << ")\nBackground Color: ";
    t.With([&](char* d, size_t* r) { L_AddColorStr(d, 0xBAC0, r); }) << "\nArealike List: {";
    // A comma follows each id, the last one too, so a single child gives {id,}.
    t << std::to_string(VantuIdLocal(b.child)).c_str() << ",}\nAnchor: ";
    t.With([&](char* d, size_t* r) { L_AddAnchorStr(d, anchor, r); }) << "\nDistance From Text: ";
    t.With([&](char* d, size_t* r) { L_AddMarginStr(d, _LS_MARGIN{5, 6, 7, 8}, r); });
    t << "\nShadow: L_RC_BOTTOMRIGHT, 9\nPattern: " << L_GetPatternTypeName(3) << ", ";
    t.With([&](char* d, size_t* r) { L_AddColorStr(d, 0xC0C0, r); });
    // Corner value 5 is written bit by bit, each name with a bar before it, the first included.
    t << "\nRoundCorner: |L_RC_TOPLEFT|L_RC_BOTTOMLEFT, 12\nFrame Type: " << L_GetFrameTypeName(L_FT_FORMZONE)
      << "\nText Direction: " << L_GetTextDirectionName(4) << "\n";
    EXPECT_EQ(DumpOf(object), t.str());

    // Round corners without bits, and values without a name.
    ASSERT_EQ(L_LFRSetRoundCorner(b.box, _LS_ROUNDCORNER{L_RC_NONE, 0}), L_OK);
    ASSERT_EQ(L_LFRSetFrameType(b.box, static_cast<_LE_FRAMETYPE>(99)), L_OK);
    ASSERT_EQ(L_LFRSetTextDirection(b.box, static_cast<_LE_TEXTDIRECTION>(99)), L_OK);
    // With all bits set the shadow's corner gets no list of corner names: it is matched as one
    // single value, unlike the round corners.
    ASSERT_EQ(L_LFRSetShadow(b.box, _LS_SHADOW{static_cast<_LE_RECTCORNER>(0xFFFFFFFF), 1}), L_OK);
    ASSERT_EQ(L_LFRSetPattern(b.box, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(0x80000000), 2}), L_OK);
    const std::string dump = DumpOf(object);
    // The text searched for stops before the pattern's colour, so it does not depend on how a
    // colour is written.
    EXPECT_NE(dump.find("\nShadow: Unknown Type, 1\nPattern: Unknown Type, "), std::string::npos) << dump;
    EXPECT_NE(
        dump.find("\nRoundCorner: L_RC_NONE, 0\nFrame Type: Unknown Type\nText Direction: Unknown Type\n"),
        std::string::npos)
        << dump;
}

// ---- the logical page's lists -------------------------------------------------------------------------

class LayoutPageLists : public LayoutTest {
protected:
    void SetUp() override {
        LayoutTest::SetUp();
        Fresh("p.qzt");
    }
    // Walks the list from either end, with a handle or with null, and returns full ids. The init
    // call has to use the same handle and direction as the steps, because it sets where they
    // start.
    std::vector<_LS_OBJID> Extra(bool fromEnd = false, L_ITERATOR it = nullptr) {
        std::vector<_LS_OBJID> out;
        EXPECT_EQ(L_LPGInitExtraLFramedIterator(lpg, it, fromEnd ? 1 : 0), L_OK);
        // The limit ends the test if a faulty walk does not arrive at 0.
        for (int guard = 0; guard < 1000; ++guard) {
            // Starts at 1 so that the 0 that ends the walk must come from the call.
            _LS_OBJID id = 1;
            EXPECT_EQ((fromEnd ? L_LPGPrevExtraLFramedId : L_LPGNextExtraLFramedId)(lpg, &id, it), L_OK);
            if (!id) break;
            out.push_back(id);
        }
        return out;
    }
    int32_t ExtraCount() {
        int32_t n = -1;
        EXPECT_EQ(L_LPGGetNumberOfExtraLFramed(lpg, &n), L_OK);
        return n;
    }
    // Reads the ids straight from the page object's list. They are local ids, so callers compare
    // them with VantuIdLocal.
    std::vector<uint32_t> AreaLike() {
        std::vector<uint32_t> ids;
        CVantuTypedPtr<CLLLogicalPage> page(lpg);
        page->AreaLikeList().ForEach([&](uint32_t id) { ids.push_back(id); });
        return ids;
    }
};

TEST_F(LayoutPageLists, TheAreaLikeListTakesColumnsMultiColumnsRuleLinesAndBoxesInPlace) {
    const _LS_OBJID column = Loose(L_LPGAddLColumn(lpg));
    const _LS_OBJID framed = Loose(L_LPGAddLFramed(lpg));
    const _LS_OBJID multi = Loose(L_LPGInsertLMultiColumn(lpg, 0));
    const _LS_OBJID rule = Loose(L_LPGInsertLRuleLine(lpg, column));
    const _LS_OBJID column2 = Loose(L_LPGInsertLColumn(lpg, framed));
    const _LS_OBJID framed2 = Loose(L_LPGInsertLFramed(lpg, multi));
    const _LS_OBJID multi2 = Loose(L_LPGAddLMultiColumn(lpg));
    const _LS_OBJID rule2 = Loose(L_LPGAddLRuleLine(lpg));
    std::vector<uint32_t> expected;
    // The inserts go after their sibling or, with 0, to the front: column, framed; multi in front;
    // rule after column; column2 after framed; framed2 after multi; then the last two are
    // appended.
    for (_LS_OBJID id : {multi, framed2, column, rule, framed, column2, multi2, rule2}) {
        expected.push_back(VantuIdLocal(id));
        EXPECT_EQ(ParentOf(id), VantuIdLocal(lpg));
        EXPECT_EQ(Table()->GetObjType(VantuIdLocal(id)), (id == multi || id == multi2) ? OBJTYP_LMULTICOLUMN
                                                         : (id == framed || id == framed2) ? OBJTYP_LFRAMED
                                                         : (id == column || id == column2)
                                                             ? OBJTYP_LCOLUMN
                                                             : OBJTYP_LRULELINE);
    }
    EXPECT_EQ(AreaLike(), expected);
    EXPECT_EQ(ExtraCount(), 0) << "a box of the area-like list is not an extra one";
    EXPECT_EQ(L_LPGInsertLColumn(lpg, Table()->MakeObjId(99999)), 0u);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Id not Search"}));
    // Each leaves the list through its own family.
    ASSERT_EQ(L_LMCOLDeleteLMultiColumn(multi), L_OK);
    ASSERT_EQ(L_LFRDeleteLFramed(framed2), L_OK);
    // Saving cuts: the column leaves the list but stays alive, parked for a later paste. The three
    // others that go here are deleted.
    ASSERT_EQ(L_LCOLSave(column), L_OK);
    ASSERT_EQ(L_LRLDeleteLRuleLine(rule), L_OK);
    EXPECT_EQ(AreaLike(), (std::vector<uint32_t>{VantuIdLocal(framed), VantuIdLocal(column2),
                                                 VantuIdLocal(multi2), VantuIdLocal(rule2)}));
    // The cut column goes back after the multi-column, through any of the four.
    ASSERT_EQ(L_LPGInsertThisLFramed(lpg, multi2), L_OK);
    EXPECT_EQ(AreaLike()[3], VantuIdLocal(column));
    // Every kind cut goes back first through the page's insert-this of its own name.
    struct Move {
        _LS_OBJID id;
        RECERR (*save)(_LS_OBJID);
        RECERR (*paste)(_LS_OBJID, _LS_OBJID);
    } moves[] = {{framed, L_LFRSave, L_LPGInsertThisLFramed},
                 {multi2, L_LMCOLSave, L_LPGInsertThisLMultiColumn},
                 {rule2, L_LRLSave, L_LPGInsertThisLRuleLine},
                 {column2, L_LCOLSave, L_LPGInsertThisLColumn}};
    for (const Move& m : moves) {
        ASSERT_EQ(m.save(m.id), L_OK);
        EXPECT_EQ(Parked(), m.id);
        ASSERT_EQ(m.paste(lpg, 0), L_OK) << LastError();
        EXPECT_EQ(AreaLike().front(), VantuIdLocal(m.id));
        // The cut takes one out and the paste puts one in, so the list has five entries again
        // after each round.
        EXPECT_EQ(AreaLike().size(), 5u);
    }
}

TEST_F(LayoutPageLists, TheExtraFramedListOffersAllTenOperations) {
    const _LS_OBJID a = Loose(L_LPGAddExtraLFramed(lpg));
    const _LS_OBJID b = Loose(L_LPGAddExtraLFramed(lpg));
    const _LS_OBJID first = Loose(L_LPGInsertExtraLFramed(lpg, 0));
    // Goes after a, which gives first, a, mid, b.
    const _LS_OBJID mid = Loose(L_LPGInsertExtraLFramed(lpg, a));
    for (_LS_OBJID id : {a, b, first, mid}) {
        EXPECT_EQ(Table()->GetObjType(VantuIdLocal(id)), OBJTYP_LFRAMED);
        EXPECT_EQ(ParentOf(id), VantuIdLocal(lpg));
    }
    EXPECT_EQ(Extra(), (std::vector<_LS_OBJID>{first, a, mid, b}));
    EXPECT_EQ(Extra(true), (std::vector<_LS_OBJID>{b, mid, a, first}));
    EXPECT_EQ(ExtraCount(), 4);
    // The two lists are separate: an extra box has the page as its parent but does not appear
    // among its area-like children.
    EXPECT_TRUE(AreaLike().empty());
    // Exchanges the first and last and leaves a and mid in place.
    ASSERT_EQ(L_LPGChangeExtraLFramedOrder(lpg, first, b), L_OK);
    EXPECT_EQ(Extra(), (std::vector<_LS_OBJID>{b, a, mid, first}));

    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LPGCreateExtraLFramedIterator(lpg, &it), L_OK);
    ASSERT_NE(it, nullptr);
    EXPECT_EQ(Extra(false, it), (std::vector<_LS_OBJID>{b, a, mid, first}));
    ASSERT_EQ(L_LPGDeleteExtraLFramedIterator(lpg, it), L_OK);
    EXPECT_EQ(L_LPGInitExtraLFramedIterator(lpg, it, 0), L_ERROR_PARAMETER) << "a deleted handle";
    // A null out pointer is accepted here, unlike in the count and next calls at the end of this
    // test.
    EXPECT_EQ(L_LPGCreateExtraLFramedIterator(lpg, nullptr), L_OK);

    // A box of the extra list leaves it when deleted or cut, and the cut one can go to either list.
    ASSERT_EQ(L_LFRDeleteLFramed(mid), L_OK);
    ASSERT_EQ(L_LFRSave(a), L_OK);
    EXPECT_EQ(Extra(), (std::vector<_LS_OBJID>{b, first}));
    // The parked box came from the extra list and is pasted into the area-like one; the next save
    // and paste take it back the other way.
    ASSERT_EQ(L_LPGInsertThisLFramed(lpg, 0), L_OK);
    EXPECT_EQ(AreaLike(), (std::vector<uint32_t>{VantuIdLocal(a)}));
    ASSERT_EQ(L_LFRSave(a), L_OK);
    ASSERT_EQ(L_LPGInsertThisExtraLFramed(lpg, b), L_OK);
    EXPECT_EQ(Extra(), (std::vector<_LS_OBJID>{b, a, first}));
    EXPECT_TRUE(AreaLike().empty());
    // A refused paste keeps the object parked: a stranger sibling, a read-only file.
    ASSERT_EQ(L_LFRSave(a), L_OK);
    EXPECT_EQ(L_LPGInsertThisExtraLFramed(lpg, Table()->MakeObjId(99999)), L_ERROR_OBJID);
    EXPECT_EQ(Parked(), a);
    // Pasting works after the refusal without another save, since the object was still parked.
    ASSERT_EQ(L_LPGInsertThisExtraLFramed(lpg, 0), L_OK);
    EXPECT_EQ(L_LPGGetNumberOfExtraLFramed(lpg, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPGNextExtraLFramedId(lpg, nullptr, nullptr), L_ERROR_PARAMETER);
}

TEST_F(LayoutPageLists, ExtraBoxesAreStoredWithThePageAndGoWithIt) {
    const _LS_OBJID a = Loose(L_LPGAddExtraLFramed(lpg));
    // A child inside the extra box, to show that its content is stored and deleted along with it.
    const _LS_OBJID inner = Loose(L_LFRAddLColumn(a));
    const _LS_OBJID top = Loose(L_LPGAddLFramed(lpg));
    Reopen();
    // The reopened file gives new full ids, so the expected lists are built from the local parts.
    const _LS_OBJID a2 = Table()->MakeObjId(VantuIdLocal(a));
    EXPECT_EQ(Extra(), (std::vector<_LS_OBJID>{a2}));
    EXPECT_EQ(AreaLike(), (std::vector<uint32_t>{VantuIdLocal(top)}));
    EXPECT_EQ(Walk(kFramed, a2),
              (std::vector<Child>{{Table()->MakeObjId(VantuIdLocal(inner)), OBJTYP_LCOLUMN}}));
    // One box is in each list, so the delete has to empty both, and the column inside the extra
    // box has to go as well.
    ASSERT_EQ(L_LPGDeleteLLogicalPage(lpg), L_OK) << LastError();
    for (_LS_OBJID id : {a, inner, top}) EXPECT_FALSE(Table()->Exists(VantuIdLocal(id)));
}

} // namespace
