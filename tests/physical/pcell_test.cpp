// Cells of tables: a grid cell's values, merged cells, the setters and their read-only refusals,
// the letter range across letter edits and its refusals, the bounded walk up to the page, the
// record at the file versions that hold its fields, and a deleted cell giving its anchors back.
#include <functional>
#include <memory>

#include "PhysPageTest.h"
#include "VantuPhysZones.h"
#include "codec/LObjData.h"
#include "physical/LPCell.h"
#include "physical/LPTable.h"
#include "physical/LPZone.h"

namespace {

using namespace ptest;

// The fixture builds one table in a fresh zone of a fresh page, and the tests reach its cells
// through the exported functions. Where no exported call fits, they go to the object behind an id.
// Most tests read state back after an accepted or a refused call. Those about storage close the
// page and open the file again, since only then does the record decide what the cell still holds.
class Cells : public PhysPageTest {
protected:
    // A table of `rows` x `cols` in a new zone (made as the page's zone list makes one) of a new page.
    _LS_OBJID NewTable(uint32_t rows, uint32_t cols, const std::vector<_LS_LETTER>& letters = {},
                       uint32_t version = L_VANTU_VERSION, const std::string& name = "p.qzt") {
        // The page and zone ids are kept in the fixture because later steps need them: AnchorCount
        // reads the page and the chain test rewrites the zone's parent. A second call replaces
        // both, so AnchorCount then speaks of the newer page.
        page = NewPage(letters, version, name);
        CVantuObjList* file = TableOf(page);
        {
            PagePtr p(page);
            // The unique_ptr owns the zone until NewId has returned, so a throw there still frees
            // it. The release must come after that call, because from then on the file's list
            // holds the object.
            auto made = std::make_unique<CLPZone>(file, VantuIdLocal(page));
            const uint32_t id = file->NewId(made.get());
            made.release();
            p->ZoneList().Add(id);
            zone = file->MakeObjId(id);
        }
        _LS_OBJID table = L_PZAddPTable(zone);
        EXPECT_NE(table, 0u);
        // One array serves both calls, so it needs the larger of the two counts: a 2 x 3 table
        // gets three entries, of which the rows use two.
        std::vector<uint32_t> sizes(std::max(rows, cols), 100);
        EXPECT_EQ(L_PTSetRows(table, rows, sizes.data()), L_OK);
        EXPECT_EQ(L_PTSetCols(table, cols, sizes.data()), L_OK);
        return table;
    }
    // A failed lookup is reported here but does not stop the test; the caller then goes on with id
    // 0 unless the call wrote something else.
    _LS_OBJID CellAt(_LS_OBJID table, int32_t r, int32_t c) {
        _LS_OBJID cell = 0;
        EXPECT_EQ(L_PTGetPCell(table, r, c, &cell), L_OK);
        return cell;
    }
    CVantuObject& Object(_LS_OBJID id) { return *Sub<CVantuObject>(id, VantuIdLocal(id)); }
    _LS_COUNTRANGE Range(_LS_OBJID cell) {
        // The start value differs from {-1, -1}, the answer of a cell without a range, so a call
        // that returns L_OK without writing anything is noticed.
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_PCGetRange(cell, &r), L_OK) << LastError();
        return r;
    }
    // This counts the anchors of the whole page, not of one cell, so the tests take a count first
    // and compare later counts with it.
    size_t AnchorCount() {
        PagePtr p(page);
        return p->GetOffsetList()->GetCount();
    }

    _LS_OBJID page = 0, zone = 0;
};

bool Same(_LS_COUNTRANGE a, _LS_COUNTRANGE b) { return a.first == b.first && a.last == b.last; }

TEST_F(Cells, AGridCellHasItsSlotAndTheNewCellValues) {
    _LS_OBJID table = NewTable(2, 3);
    _LS_OBJID cell = CellAt(table, 1, 2);
    _LS_COUNTRANGE rows{}, cols{};
    // The slot ranges include both ends: row 1 alone is {1, 1}, and column 2 alone is {2, 2}.
    EXPECT_EQ(L_PCGetRowRange(cell, &rows), L_OK);
    EXPECT_EQ(L_PCGetColRange(cell, &cols), L_OK);
    EXPECT_TRUE(Same(rows, {1, 1}));
    EXPECT_TRUE(Same(cols, {2, 2}));
    // The outputs start at values that a new cell must not report, so the checks for 0 and
    // L_TD_DEFAULT pass only if the getters really wrote.
    uint32_t merged = 9, color = 9;
    _LE_TEXTDIRECTION direction = L_TD_RIGHT2LEFT;
    EXPECT_EQ(L_PCIsMerged(cell, &merged), L_OK);
    EXPECT_EQ(merged, 0u);
    EXPECT_EQ(L_PCGetBackgroundColor(cell, &color), L_OK);
    EXPECT_EQ(color, 0u);
    EXPECT_EQ(L_PCGetTextDirection(cell, &direction), L_OK);
    EXPECT_EQ(direction, L_TD_DEFAULT);
    EXPECT_TRUE(Same(Range(cell), {-1, -1}));
    _LS_SHAPE shape{};
    EXPECT_EQ(L_PCGetShape(cell, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
    // The id of a table is a valid object of the wrong type, which is answered differently from a
    // missing output pointer on the right type.
    EXPECT_EQ(L_PCIsMerged(table, &merged), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_PCIsMerged(cell, nullptr), L_ERROR_PARAMETER);
}

TEST_F(Cells, ACellCoveringMoreThanOneSlotIsMerged) {
    _LS_OBJID table = NewTable(2, 4);
    struct Case {
        _LS_COUNTRANGE rows, cols;
    } cases[] = {{{0, 1}, {2, 2}}, {{1, 1}, {0, 1}}, {{0, 0}, {3, 3}}};
    // Rows 0 to 1 of column 2 cover two slots and so do columns 0 to 1 of row 1, hence 1 for both.
    // Row 0 with column 3 is a single slot, so that cell counts as unmerged although it came from
    // a merge call. The three areas do not overlap, which lets them share one table.
    const uint32_t expected[] = {1, 1, 0};
    for (int i = 0; i < 3; ++i) {
        _LS_OBJID cell = L_PTMergeCells(table, cases[i].rows, cases[i].cols);
        ASSERT_NE(cell, 0u) << i;
        uint32_t merged = 9;
        EXPECT_EQ(L_PCIsMerged(cell, &merged), L_OK);
        EXPECT_EQ(merged, expected[i]) << i;
        EXPECT_EQ(L_PCClosePCell(cell), L_OK);
    }
}

TEST_F(Cells, SettersKeepTheirValuesAndARefusalKeepsThem) {
    // Six letters are needed because the range {1, 5} set below must lie within the page's text.
    _LS_OBJID table = NewTable(1, 1, Text(u"abcdef"), L_VANTU_VERSION, "c.qzt");
    _LS_OBJID cell = CellAt(table, 0, 0);
    tagRECT rects[2] = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    ASSERT_EQ(L_PCSetShape(cell, _LS_SHAPE{{0, 0, 9, 9}, 2, rects}), L_OK);
    ASSERT_EQ(L_PCSetBackgroundColor(cell, 0xABCDEF), L_OK);
    ASSERT_EQ(L_PCSetTextDirection(cell, static_cast<_LE_TEXTDIRECTION>(12)), L_OK);
    ASSERT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{1, 5}), L_OK);
    // Table and page are closed before the file is opened again, so the values checked below come
    // from the stored record and not from the objects that were just set.
    EXPECT_EQ(L_PTClosePTable(table), L_OK);
    ClosePage(page);

    _LS_OBJID header = OpenFile("c.qzt", 1);
    // The local part of the id stays the same across the reopening, but the full id belongs to one
    // open file and has to be made again for the new one.
    cell = TableOf(header)->MakeObjId(VantuIdLocal(cell));
    EXPECT_EQ(L_PCSetShape(cell, _LS_SHAPE{}), L_ERROR_READONLY);
    EXPECT_EQ(L_PCSetBackgroundColor(cell, 1), L_ERROR_READONLY);
    EXPECT_EQ(L_PCSetTextDirection(cell, L_TD_DEFAULT), L_ERROR_READONLY);
    EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{0, 0}), L_ERROR_READONLY);
    // The last error is that of the range setter, the latest of the four refused calls.
    EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    _LS_SHAPE shape{};
    ASSERT_EQ(L_PCGetShape(cell, &shape), L_OK);
    ASSERT_EQ(shape.count, 2);
    EXPECT_EQ(shape.rects[1].right, 4);
    uint32_t color = 0;
    _LE_TEXTDIRECTION direction = L_TD_DEFAULT;
    EXPECT_EQ(L_PCGetBackgroundColor(cell, &color), L_OK);
    EXPECT_EQ(color, 0xABCDEFu);
    EXPECT_EQ(L_PCGetTextDirection(cell, &direction), L_OK);
    // The number 12 went in through a cast and comes back unchanged, so the direction is stored as
    // given and not replaced by a default.
    EXPECT_EQ(direction, 12u);
    EXPECT_TRUE(Same(Range(cell), {1, 5}));
    // The internal range setters refuse as well.
    auto& c = static_cast<CLPCell&>(Object(cell));
    // Called directly, the setter reports by throwing, and Catch turns that into a code. The
    // refusal must come before the assignment: the only cell of a 1 x 1 table still has row range
    // {0, 0} afterwards.
    EXPECT_EQ(Catch([&] { c.SetRowRange(_LS_COUNTRANGE{3, 3}); }).code, L_ERROR_READONLY);
    _LS_COUNTRANGE rows{};
    c.GetRowRange(&rows);
    EXPECT_TRUE(Same(rows, {0, 0}));
    CloseFile(header);
}

// Each end of the range follows the letters by itself, starting from {5, 9}. Three letters put in
// front move both ends by 3. Deleting [6, 8) leaves 5 alone and pulls 9 back to 7. Deleting all
// twenty brings both ends to 0, and appended letters move neither.
TEST_F(Cells, TheRangeFollowsLetterEdits) {
    const std::vector<_LS_LETTER> twenty = Text(u"abcdefghijklmnopqrst");
    const std::vector<_LS_LETTER> three = Text(u"xyz");
    struct Case {
        const char* edit;
        std::function<RECERR(_LS_OBJID)> run;
        _LS_COUNTRANGE after;
    } cases[] = {
        {"insert 3 before 0",
         [&](_LS_OBJID p) { return L_PPGInsertBeforeLetters(p, 0, three.data(), 3); },
         {8, 12}},
        {"delete [6, 8)",
         [&](_LS_OBJID p) {
             return L_PPGDeleteLetters(p, _LS_COUNTRANGE{6, 8});
         },
         {5, 7}},
        {"delete [0, 20)",
         [&](_LS_OBJID p) {
             return L_PPGDeleteLetters(p, _LS_COUNTRANGE{0, 20});
         },
         {0, 0}},
        {"append", [&](_LS_OBJID p) { return L_PPGAddLetters(p, three.data(), 3); }, {5, 9}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edit);
        // The earlier pages are still open when the next case starts, so each case gets a file
        // name of its own, from e0.qzt to e3.qzt.
        _LS_OBJID table = NewTable(1, 2, twenty, L_VANTU_VERSION, "e" + std::to_string(n++) + ".qzt");
        _LS_OBJID cell = CellAt(table, 0, 1);
        ASSERT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{5, 9}), L_OK);
        // The edit runs on the page that NewTable has just stored in the fixture, so it has to
        // come after the table and the range are in place.
        ASSERT_EQ(c.run(page), L_OK);
        EXPECT_TRUE(Same(Range(cell), c.after));
    }
}

TEST_F(Cells, ARefusedRangeKeepsTheOldOne) {
    _LS_OBJID table = NewTable(1, 1, Text(u"abcdefghijklmnopqrst"));
    _LS_OBJID cell = CellAt(table, 0, 0);
    const size_t none = AnchorCount();
    // The two ends are not compared with each other: {9, 5} is accepted and read back as given.
    // Each end only has to lie between 0 and the letter count, which is itself allowed, as {0, 20}
    // shows.
    EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{9, 5}), L_OK);
    EXPECT_TRUE(Same(Range(cell), {9, 5}));
    EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{0, 20}), L_OK);
    // Two ranges have been set by now but only two anchors were added, so setting a range again
    // must not leave the former pair behind.
    EXPECT_EQ(AnchorCount(), none + 2);
    // In {0, 21} the first end is valid and the second is not; in {-1, 0} it is the other way
    // round. Both orders are tried because an anchor made for the valid end must not remain after
    // the refusal.
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 21}, _LS_COUNTRANGE{-1, 0}}) {
        EXPECT_EQ(L_PCSetRange(cell, bad), L_ERROR_RANGE);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_RANGE, "Too small or big value"}));
        EXPECT_TRUE(Same(Range(cell), {0, 20}));
        EXPECT_EQ(AnchorCount(), none + 2);
    }
}

// Setting or reading a range needs the page, which is found by following parents from the cell
// through table and zone. The first three chains are loops, so a walk without a limit would not
// end; the last two break off at id 0 and at an id without an object.
TEST_F(Cells, TheWalkUpToThePageEndsOnADamagedChain) {
    _LS_OBJID table = NewTable(1, 1, Text(u"abc"));
    _LS_OBJID cell = CellAt(table, 0, 0);
    const Failure noPage{L_ERROR_OBJID, "Parent PhysicalPage not exist"};
    CVantuObject& t = Object(table);
    CVantuObject& z = Object(zone);
    struct Case {
        const char* chain;
        uint32_t tableParent, zoneParent;
    } cases[] = {
        {"table -> cell", VantuIdLocal(cell), VantuIdLocal(page)},
        {"table -> table", VantuIdLocal(table), VantuIdLocal(page)},
        {"zone -> table", VantuIdLocal(zone), VantuIdLocal(table)},
        {"table -> none", 0, VantuIdLocal(page)},
        {"zone -> nothing", VantuIdLocal(zone), 4242},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chain);
        // Both parents are written in each round, so the damage of one case does not carry over
        // into the next. The cell's own parent is left as it was.
        t.SetParentId(c.tableParent);
        z.SetParentId(c.zoneParent);
        EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{0, 1}), L_ERROR_OBJID);
        EXPECT_EQ(LastError(), noPage);
        _LS_COUNTRANGE r{};
        EXPECT_EQ(L_PCGetRange(cell, &r), L_ERROR_OBJID);
        // Every object the walk opened was given back.
        for (_LS_OBJID id : {table, zone, page})
            EXPECT_LE(TableOf(id)->GetLockCount(VantuIdLocal(id)), 1) << VantuIdLocal(id);
    }
    // With the right parents back the same call succeeds, which shows that the refusals came from
    // the chain and not from the range {0, 1}.
    t.SetParentId(VantuIdLocal(zone));
    z.SetParentId(VantuIdLocal(page));
    EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{0, 1}), L_OK);
}

TEST_F(Cells, OlderFilesKeepOnlyTheFieldsTheirLayoutHolds) {
    // The direction is kept from 0x1010 on and the anchors from 0x1030 on. The version 0xFFFFFFFF
    // has neither, although it is the largest unsigned number, so a plain unsigned comparison with
    // those limits would give the wrong layout.
    struct Case {
        uint32_t version;
        bool direction, anchors;
    } cases[] = {{0xFFFFFFFFu, false, false},
                 {0x1001, false, false},
                 {0x1010, true, false},
                 {0x1030, true, true},
                 {L_VANTU_VERSION, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        _LS_OBJID table = NewTable(1, 2, Text(u"abcdefgh"), c.version, name);
        _LS_OBJID cell = CellAt(table, 0, 1);
        ASSERT_EQ(L_PCSetTextDirection(cell, L_TD_TOP2DOWN_ROWS_LEFT), L_OK);
        ASSERT_EQ(L_PCSetBackgroundColor(cell, 0x112233), L_OK);
        ASSERT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{2, 7}), L_OK);
        // Until the file is closed the cell keeps what it was given.
        _LE_TEXTDIRECTION direction = L_TD_DEFAULT;
        EXPECT_EQ(L_PCGetTextDirection(cell, &direction), L_OK);
        EXPECT_EQ(direction, L_TD_TOP2DOWN_ROWS_LEFT);
        EXPECT_EQ(L_PTClosePTable(table), L_OK);
        ClosePage(page);

        _LS_OBJID header = OpenFile(name);
        cell = TableOf(header)->MakeObjId(VantuIdLocal(cell));
        EXPECT_EQ(L_PCGetTextDirection(cell, &direction), L_OK);
        // The stored field decides here: a version without it gives the default on loading,
        // although the cell reported the set direction before it was closed.
        EXPECT_EQ(direction, c.direction ? L_TD_TOP2DOWN_ROWS_LEFT : L_TD_DEFAULT);
        uint32_t color = 0;
        EXPECT_EQ(L_PCGetBackgroundColor(cell, &color), L_OK);
        EXPECT_EQ(color, 0x112233u);
        // A cell loaded without anchors must answer {-1, -1}, like a cell that was never given a
        // range, and not {0, 0}, which would be a position in the text.
        EXPECT_TRUE(Same(Range(cell), c.anchors ? _LS_COUNTRANGE{2, 7} : _LS_COUNTRANGE{-1, -1}));
        // A cell of an old file without anchors can be given a range again.
        EXPECT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{1, 3}), L_OK);
        EXPECT_TRUE(Same(Range(cell), {1, 3}));
        CloseFile(header);
    }
}

TEST_F(Cells, TheRecordHasTheLayoutOfItsVersion) {
    _LS_OBJID table = NewTable(2, 2, Text(u"abcd"));
    _LS_OBJID cell = CellAt(table, 1, 0);
    ASSERT_EQ(L_PCSetBackgroundColor(cell, 0x55), L_OK);
    ASSERT_EQ(L_PCSetTextDirection(cell, L_TD_RIGHT2LEFT), L_OK);
    ASSERT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{1, 2}), L_OK);
    CLPCell& c = static_cast<CLPCell&>(Object(cell));
    // The lengths grow by whole 32-bit words: 40 bytes are ten words, 44 add the direction as word
    // 10, and 52 add the two anchors as words 11 and 12.
    for (auto [version, length] :
         {std::pair{0x1001u, 40u}, std::pair{0x1010u, 44u}, std::pair{0x2005u, 52u}}) {
        SCOPED_TRACE(version);
        CLObjData base, record;
        // The version must be set before writing, because the layout is chosen from it.
        base.SetVersion(version);
        record.SetVersion(version);
        // The inherited part is written alone to learn its length, so the checks can start where
        // the cell's own fields begin.
        c.WriteBase(base);
        c.Write(record);
        ASSERT_EQ(record.GetLength(), base.GetLength() + length);
        // Thirteen words hold the longest layout, 52 bytes. With the shorter ones the tail stays
        // zero, and the checks below skip it by version.
        int32_t w[13] = {};
        std::memcpy(w, record.GetData() + base.GetLength(), length);
        EXPECT_EQ(w[5], 1); // row range (1, 1)
        EXPECT_EQ(w[6], 1);
        EXPECT_EQ(w[7], 0); // column range (0, 0)
        EXPECT_EQ(w[9], 0x55);
        if (version >= 0x1010) {
            EXPECT_EQ(w[10], L_TD_RIGHT2LEFT);
        }
        if (version >= 0x1030) {
            // The words are compared with the cell's own anchor pair and not with the letter
            // positions 1 and 2 that the range was set to.
            EXPECT_EQ(static_cast<uint32_t>(w[11]), c.Anchors().begin);
            EXPECT_EQ(static_cast<uint32_t>(w[12]), c.Anchors().end);
        }
    }
    // Every cut of the record is refused cleanly.
    CLObjData record;
    c.Write(record);
    // The cuts run from no bytes at all to one byte short; the full length is left out because
    // that record is complete.
    for (uint32_t cut = 0; cut < record.GetLength(); ++cut) {
        CLObjData damaged;
        damaged.SetType(OBJTYP_PCELL);
        damaged.SetData(record.GetData(), cut);
        // The constructor does the loading, so the refusal is an exception out of it. Catch gives
        // code 0 when nothing was thrown, which would mean that a cut record had been taken.
        EXPECT_NE(Catch([&] { CLPCell loaded(TableOf(cell), damaged); }).code, 0) << cut;
    }
}

TEST_F(Cells, ADeletedCellGivesItsAnchorsBack) {
    _LS_OBJID table = NewTable(1, 2, Text(u"abcdef"));
    _LS_OBJID cell = CellAt(table, 0, 0);
    const size_t none = AnchorCount();
    ASSERT_EQ(L_PCSetRange(cell, _LS_COUNTRANGE{1, 2}), L_OK);
    EXPECT_EQ(AnchorCount(), none + 2);
    // The cell is deleted through its object, and both its entry in the file and its two anchors
    // in the page's list have to go. Anchors left behind would keep following letter edits for a
    // cell that no longer exists.
    EXPECT_EQ(Catch([&] { Object(cell).Delete(); }).code, 0);
    EXPECT_FALSE(TableOf(cell)->Exists(VantuIdLocal(cell)));
    EXPECT_EQ(AnchorCount(), none);
}

TEST_F(Cells, TheDumpNamesEveryField) {
    _LS_OBJID table = NewTable(1, 1);
    _LS_OBJID cell = CellAt(table, 0, 0);
    ASSERT_EQ(L_PCSetTextDirection(cell, L_TD_RIGHT2LEFT), L_OK);
    // The buffer is filled with zeros, so the text read from it below ends at a terminator as long
    // as the dump is shorter than the buffer.
    std::vector<char> text(2048, 0);
    Object(cell).Dump(text.data(), text.size());
    const std::string dump(text.data());
    // The cell was given no range, so both anchor ids are expected as 0. For the ranges and the
    // direction only the labels are checked.
    for (const char* piece :
         {"********** CLPCell **********\n", "Row Range: ", "Column Range: ", "Background color: 0\n",
          "Text Direction: ", "beginOffsetId: 0\n", "endOffsetId: 0\n"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
}

} // namespace
