// The content exports of the output containers: what boxes, headers/footers and cells make in
// their lists through their add and insert functions, over every container and every kind it
// makes — made open for the caller, listed where they belong, walked, kept by a reopen at the
// current and an old file version, deleted with their container — and the inserts that are
// refused without leaving anything behind.
#include <functional>
#include <string>
#include <vector>

#include "OTableTest.h"
#include "VantuOutPara.h"
#include "VantuOutPicture.h"
#include "support/ApiWalk.h"

namespace {

using otest::Ids;
using otest::LastCode;
using otest::LastMessage;
using otest::Types;

enum class Holder { kBox, kHdrFooter, kCell };

struct Case {
    const char* name;
    Holder holder;
    std::function<_LS_OBJID(_LS_OBJID)> add;
    std::function<_LS_OBJID(_LS_OBJID, _LS_OBJID)> insert;
    uint32_t type;
    // Rule lines go into the box list, which keeps its entries by identifier: the sibling of an
    // insert is only a position hint there.
    bool boxList = false;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"box paragraph", Holder::kBox, L_OBAddPar, L_OBInsertPar, 44},
        {"box picture", Holder::kBox, L_OBAddPicture, L_OBInsertPicture, 45},
        {"box table", Holder::kBox, L_OBAddTable, L_OBInsertTable, 48},
        {"header paragraph", Holder::kHdrFooter, L_OHFAddPar, L_OHFInsertPar, 44},
        {"header picture", Holder::kHdrFooter, L_OHFAddPicture, L_OHFInsertPicture, 45},
        {"header table", Holder::kHdrFooter, L_OHFAddTable, L_OHFInsertTable, 48},
        {"header rule line", Holder::kHdrFooter, [](_LS_OBJID h) { return L_OHFAddRuleLine(h, 0); },
         [](_LS_OBJID h, _LS_OBJID after) { return L_OHFInsertRuleLine(h, after, 0); }, 46, true},
        {"cell paragraph", Holder::kCell, L_OCAddPar, L_OCInsertPar, 44},
        {"cell picture", Holder::kCell, L_OCAddPicture, L_OCInsertPicture, 45},
    };
    return cases;
}

class Content : public otest::TableTest {
protected:
    // A new container of the kind in the section, with the table that holds it for a cell.
    _LS_OBJID NewHolder(Holder holder) {
        switch (holder) {
        case Holder::kBox:
            return L_OSAddBox(section, 0);
        case Holder::kHdrFooter:
            return L_OSCreateHdr(section, 2);
        case Holder::kCell: {
            table = NewTable(1, 1);
            _LS_OBJID cell = 0;
            EXPECT_EQ(L_OTGetCell(table, 0, 0, &cell), L_OK) << LastMessage();
            return cell;
        }
        }
        return 0;
    }
    Ids Listed(const Case& c, _LS_OBJID holder, Types* types = nullptr) {
        if (c.boxList) return HdrFooterEntries(holder, 0, types);
        switch (c.holder) {
        case Holder::kBox:
            return BoxContent(holder, false, types);
        case Holder::kHdrFooter:
            return HdrFooterContent(holder, false, types);
        case Holder::kCell:
            return CellContent(holder, false, types);
        }
        return {};
    }
    // Deletes the container through its family; a cell goes with its table.
    void DeleteHolder(Holder holder, _LS_OBJID id) {
        switch (holder) {
        case Holder::kBox:
            ASSERT_EQ(L_OBDeleteBox(id), L_OK) << LastMessage();
            break;
        case Holder::kHdrFooter:
            ASSERT_EQ(L_OHFDeleteHdrFooter(id), L_OK) << LastMessage();
            break;
        case Holder::kCell:
            ASSERT_EQ(L_OTDeleteTable(table), L_OK) << LastMessage();
            break;
        }
    }

    _LS_OBJID table = 0;
};

TEST_F(Content, EachAddAndInsertMakesAnOpenChildThatIsListedKeptAndDeletedWithItsContainer) {
    for (const uint32_t version : {uint32_t(L_VANTU_VERSION), 0x1000u}) {
        for (const Case& c : Cases()) {
            SCOPED_TRACE(std::string(c.name) + " at version " + std::to_string(version));
            NewSection(version);
            const _LS_OBJID holder = NewHolder(c.holder);
            ASSERT_NE(holder, 0u) << LastMessage();

            const _LS_OBJID a = c.add(holder);
            const _LS_OBJID first = c.insert(holder, 0);
            const _LS_OBJID afterA = c.insert(holder, a);
            for (const _LS_OBJID id : {a, first, afterA}) {
                ASSERT_NE(id, 0u) << LastMessage();
                EXPECT_EQ(uint32_t(L_GetObjType(id)), c.type);
                EXPECT_EQ(Locks(id), 1) << "held open once for the caller";
                EXPECT_EQ(Parent(id), holder);
            }
            const Ids order = c.boxList ? Ids{a, first, afterA} : Ids{first, a, afterA};
            Types types;
            EXPECT_EQ(Listed(c, holder, &types), order);
            EXPECT_EQ(types, Types(3, c.type));
            EXPECT_NE(vtest::WalkOpenFile(out), 0u) << "the interface walk reaches the new children";

            Reopen();
            types.clear();
            EXPECT_EQ(Listed(c, holder, &types), order) << "the reopened container lists them as made";
            EXPECT_EQ(types, Types(3, c.type));
            for (const _LS_OBJID id : order) {
                EXPECT_EQ(uint32_t(L_GetObjType(id)), c.type);
                EXPECT_EQ(Parent(id), holder);
            }

            DeleteHolder(c.holder, holder);
            for (const _LS_OBJID id : order) EXPECT_FALSE(Exists(id)) << "nothing stays behind its container";
            ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        }
    }
}

TEST_F(Content, RefusedCallsMakeNothing) {
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        NewSection();
        const _LS_OBJID holder = NewHolder(c.holder);
        const _LS_OBJID kept = c.add(holder);
        ASSERT_NE(kept, 0u) << LastMessage();
        const _LS_OBJID elsewhere = L_OSAddPicture(section);
        ASSERT_NE(elsewhere, 0u) << LastMessage();
        uint32_t before = MaxId();

        EXPECT_EQ(c.add(section), 0u) << "a section is no container of this family";
        EXPECT_EQ(LastCode(), L_ERROR_OBJTYPE);
        EXPECT_EQ(c.add(0), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_OBJID);
        if (!c.boxList) {
            EXPECT_EQ(c.insert(holder, elsewhere), 0u) << "a sibling of another list";
            EXPECT_EQ(LastCode(), L_ERROR_OBJID);
            EXPECT_EQ(LastMessage(), "Id not Search");
        }
        EXPECT_EQ(MaxId(), before) << "no identifier was used up";
        EXPECT_EQ(Listed(c, holder), (Ids{kept}));

        Reopen(1);
        before = MaxId();
        EXPECT_EQ(c.add(holder), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_READONLY);
        EXPECT_EQ(c.insert(holder, 0), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_READONLY);
        EXPECT_EQ(c.insert(holder, kept), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_READONLY);
        EXPECT_EQ(MaxId(), before);
        EXPECT_EQ(Listed(c, holder), (Ids{kept}));
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    }
}

TEST_F(Content, EveryKindGoesIntoOneListInTheOrderAskedForWithItsType) {
    NewSection();
    const _LS_OBJID box = NewHolder(Holder::kBox);
    const _LS_OBJID p1 = L_OBAddPar(box), p2 = L_OBAddPar(box), t = L_OBInsertTable(box, 0);
    const _LS_OBJID pic = L_OBInsertPicture(box, p1);
    Types types;
    EXPECT_EQ(BoxContent(box, false, &types), (Ids{t, p1, pic, p2}));
    EXPECT_EQ(types, (Types{48, 44, 45, 44}));
    uint32_t count = 0;
    int32_t boxCount = 0;
    ASSERT_EQ(L_OBGetNumberOfParPicTable(box, &boxCount), L_OK);
    EXPECT_EQ(boxCount, 4);

    const _LS_OBJID h = NewHolder(Holder::kHdrFooter);
    const _LS_OBJID hp = L_OHFAddPar(h), ht = L_OHFInsertTable(h, 0), hpic = L_OHFAddPicture(h);
    const _LS_OBJID box2 = L_OHFAddBox(h, hp), rule = L_OHFAddRuleLine(h, hp),
                    loose = L_OHFInsertRuleLine(h, box2, 0);
    types.clear();
    EXPECT_EQ(HdrFooterContent(h, false, &types), (Ids{ht, hp, hpic}));
    EXPECT_EQ(types, (Types{48, 44, 45}));
    types.clear();
    EXPECT_EQ(HdrFooterEntries(h, 0, &types), (Ids{box2, rule, loose}));
    EXPECT_EQ(types, (Types{40, 46, 46}));
    EXPECT_EQ(HdrFooterEntries(h, hp), (Ids{box2, rule}))
        << "the rule line is placed relative to its paragraph";
    _LS_OBJID anchor = 7;
    ASSERT_EQ(L_ORLGetRelativeToParId(rule, &anchor), L_OK) << LastMessage();
    EXPECT_EQ(anchor, hp);
    ASSERT_EQ(L_OHFGetNumberOfRuleLine(h, &count), L_OK);
    EXPECT_EQ(count, 2u);

    const _LS_OBJID cell = NewHolder(Holder::kCell);
    const _LS_OBJID c1 = L_OCAddPar(cell), c2 = L_OCAddPar(cell), cpic = L_OCAddPicture(cell);
    types.clear();
    EXPECT_EQ(CellContent(cell, false, &types), (Ids{c1, c2, cpic}));
    EXPECT_EQ(types, (Types{44, 44, 45}));
    EXPECT_EQ(CellContent(cell, true), (Ids{cpic, c2, c1}));
    ASSERT_EQ(L_OCGetNumberOfParPic(cell, &count), L_OK);
    EXPECT_EQ(count, 3u);

    // A child deleted through its own family leaves its container's list.
    ASSERT_EQ(L_OPDeletePar(p1), L_OK) << LastMessage();
    ASSERT_EQ(L_OPIDeletePicture(hpic), L_OK) << LastMessage();
    ASSERT_EQ(L_ORLDeleteRuleLine(rule), L_OK) << LastMessage();
    ASSERT_EQ(L_OPDeletePar(c2), L_OK) << LastMessage();
    EXPECT_EQ(BoxContent(box), (Ids{t, pic, p2}));
    EXPECT_EQ(HdrFooterContent(h), (Ids{ht, hp}));
    EXPECT_EQ(HdrFooterEntries(h, 0), (Ids{box2, loose}));
    EXPECT_EQ(CellContent(cell), (Ids{c1, cpic}));
}

// A table can be pasted into a cell, but never into a cell of a table it holds: it would become its
// own ancestor, and deleting it would never end.
TEST_F(Content, ATablePastedIntoACellNeverBecomesItsOwnAncestor) {
    NewSection();
    const _LS_OBJID box = L_OSAddBox(section, 0);
    const _LS_OBJID outer = L_OBAddTable(box);
    ASSERT_EQ(L_OTSetRows(outer, 1, std::vector<int32_t>{300}.data()), L_OK);
    ASSERT_EQ(L_OTSetCols(outer, 1, std::vector<int32_t>{500}.data()), L_OK);
    _LS_OBJID outerCell = 0;
    ASSERT_EQ(L_OTGetCell(outer, 0, 0, &outerCell), L_OK);
    const _LS_OBJID inner = NewTable(1, 1);
    _LS_OBJID innerCell = 0;
    ASSERT_EQ(L_OTGetCell(inner, 0, 0, &innerCell), L_OK);

    ASSERT_EQ(L_OTSave(inner), L_OK) << LastMessage();
    ASSERT_EQ(L_OCInsertThisPar(outerCell, 0), L_OK) << LastMessage();
    EXPECT_EQ(CellContent(outerCell), (Ids{inner}));
    EXPECT_EQ(Parent(inner), outerCell);

    // Parked as a save parks it, but left where it is, so that the refusal is all that is seen.
    OutTable()->PutToScratch(VantuIdLocal(outer));
    EXPECT_EQ(L_OCInsertThisPicture(innerCell, 0), L_ERROR_PARAMETER) << "the cell lies inside the table";
    EXPECT_EQ(CellContent(innerCell), Ids{});
    EXPECT_EQ(CellContent(outerCell), (Ids{inner}));
    EXPECT_EQ(Parent(outer), box);

    // Deleting the box takes the tables, their cells and what the cells hold.
    ASSERT_EQ(L_OBDeleteBox(box), L_OK) << LastMessage();
    for (const _LS_OBJID id : {outer, outerCell, inner, innerCell}) EXPECT_FALSE(Exists(id));
}

} // namespace
