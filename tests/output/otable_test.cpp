// Output tables through their exports: the layout fields and their checks, the record at every file
// version it names, the grid with its cells checked slot by slot on small tables (fill, merge,
// lines), failed grid operations leaving everything as it was, the relative walk, and what a cut
// or a deletion does with the cells.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "OTableTest.h"
#include "blocks/Fields.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using otest::Ids;
using otest::LastCode;
using otest::LastMessage;
using otest::Rows;

class OTables : public otest::TableTest {};

const int32_t kSizes[] = {100, 200, 300, 400};

// ---- the table itself ---------------------------------------------------------------------------------

TEST_F(OTables, ANewTableHasItsDefaultsAndAnEmptyGrid) {
    NewSection();
    const _LS_OBJID t = L_OSAddTable(section);
    ASSERT_NE(t, 0u) << LastMessage();
    EXPECT_EQ(L_GetObjType(t), OBJTYP_OTABLE);
    EXPECT_EQ(OutTable()->GetLockCount(t), 1) << "left open for the caller";
    EXPECT_EQ(Parent(t), section);
    _LS_PAGINATION p{};
    int32_t set = 7;
    ASSERT_EQ(L_OTGetPagination(t, &p, &set), L_OK);
    EXPECT_EQ(p.start, L_SP_CONTINUE);
    EXPECT_EQ(p.flag1, 0u);
    EXPECT_EQ(p.flag2, 0u);
    EXPECT_EQ(set, 0);
    ASSERT_EQ(L_OTGetPagination(t, &p, nullptr), L_OK) << "the set flag is optional";
    for (auto get : {L_OTGetLeftIndent, L_OTGetRightIndent, L_OTGetSpaceBefore, L_OTGetSpaceAfter}) {
        int32_t v = 0;
        ASSERT_EQ(get(t, &v), L_OK);
        EXPECT_EQ(v, 720);
    }
    _LE_ALIGNMENT a{};
    ASSERT_EQ(L_OTGetAlignment(t, &a), L_OK);
    EXPECT_EQ(a, L_ALIGN_LEFT);
    int32_t rows = 7, cols = 7;
    const int32_t* sizes = kSizes;
    ASSERT_EQ(L_OTGetRowColNumber(t, &rows, &cols), L_OK);
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(cols, 0);
    ASSERT_EQ(L_OTGetRows(t, &rows, &sizes), L_OK);
    EXPECT_EQ(sizes, nullptr);
    EXPECT_EQ(Cells(t), Ids{});
    _LS_OBJID c = 7;
    EXPECT_EQ(L_OTNextCell(t, &c), L_OK) << "a walk that never started";
    EXPECT_EQ(c, 0u);
    EXPECT_EQ(L_OTGetCell(t, 0, 0, &c), L_ERROR_PARAMETER) << "no slot to read";
    EXPECT_EQ(LastMessage(), "wrong range");
    EXPECT_EQ(L_OTGetLeftIndent(t, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OTGetLeftIndent(section, &rows), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OTGetLeftIndent(0, &rows), L_ERROR_OBJID);
}

TEST_F(OTables, LayoutSettersKeepTheirRulesAndAReadOnlyFileRefusesEveryChange) {
    NewSection();
    _LS_OBJID t = NewTable(2, 2);
    EXPECT_EQ(L_OTSetLeftIndent(t, -100), L_OK) << "indents take any value";
    EXPECT_EQ(L_OTSetRightIndent(t, -5), L_OK);
    EXPECT_EQ(L_OTSetAlignment(t, static_cast<_LE_ALIGNMENT>(77)), L_OK) << "not tested";
    struct Refused {
        RECERR (*set)(_LS_OBJID, int32_t);
        RECERR (*get)(_LS_OBJID, int32_t*);
        const char* message;
    };
    for (const Refused& r : {Refused{L_OTSetSpaceBefore, L_OTGetSpaceBefore, "negative space befor"},
                             Refused{L_OTSetSpaceAfter, L_OTGetSpaceAfter, "negative space after"}}) {
        SCOPED_TRACE(r.message);
        ASSERT_EQ(r.set(t, 40), L_OK);
        EXPECT_EQ(r.set(t, -1), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), r.message);
        int32_t v = 0;
        ASSERT_EQ(r.get(t, &v), L_OK);
        EXPECT_EQ(v, 40);
        EXPECT_EQ(r.set(t, 0), L_OK);
    }
    ASSERT_EQ(L_OTSetPagination(t, _LS_PAGINATION{static_cast<_LE_STARTPAR>(1), 1, 0}), L_OK);
    _LS_PAGINATION p{};
    int32_t set = 0;
    ASSERT_EQ(L_OTGetPagination(t, &p, &set), L_OK);
    EXPECT_EQ(uint32_t(p.start), 1u);
    EXPECT_EQ(set, 1);
    ASSERT_EQ(L_OTOpenTable(t), L_OK);
    EXPECT_EQ(OutTable()->GetLockCount(t), 2);
    ASSERT_EQ(L_OTCloseTable(t), L_OK);
    ASSERT_EQ(L_OTCloseTable(t), L_OK);
    ASSERT_EQ(L_OTCloseTable(t), L_OK) << "nobody else holds it: nothing to release";
    EXPECT_EQ(OutTable()->GetLockCount(t), 0);
    OutTable()->Unlock(VantuIdLocal(section));

    Reopen(1);
    t = 0;
    const _LS_OBJID s = FirstSection();
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(s, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(s, &t, &type, nullptr), L_OK);
    ASSERT_NE(t, 0u);
    const uint32_t maxId = MaxId();
    const int32_t two[] = {1, 2};
    for (RECERR rc :
         {L_OTSetLeftIndent(t, 1), L_OTSetRightIndent(t, 1), L_OTSetSpaceBefore(t, 1),
          L_OTSetSpaceAfter(t, 1), L_OTSetAlignment(t, L_ALIGN_LEFT), L_OTSetPagination(t, _LS_PAGINATION{}),
          L_OTSetRows(t, 2, two), L_OTSetCols(t, 2, two),
          L_OTSetBorderStyle(t, {0, 1}, {0, 1}, _LS_BORDERSTYLE{}), L_OTSave(t), L_OTDeleteTable(t)})
        EXPECT_EQ(rc, L_ERROR_READONLY);
    EXPECT_EQ(L_OTMergeCells(t, {0, 1}, {0, 0}), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Cant Create New Id, readonly stream");
    EXPECT_EQ(MaxId(), maxId);
    EXPECT_EQ(Picture(t), (Rows{"AB", "CD"})) << "nothing changed";
    int32_t v = 0;
    ASSERT_EQ(L_OTGetLeftIndent(t, &v), L_OK);
    EXPECT_EQ(v, -100);
    ASSERT_EQ(L_OTGetPagination(t, &p, &set), L_OK);
    EXPECT_EQ(p.flag1, 1u) << "the pagination is stored";
    EXPECT_EQ(set, 0) << "its set flag is not";
}

TEST_F(OTables, WithoutTheLibraryEveryCallSaysSo) {
    L_QuitVantu();
    const _LS_OBJID t = VantuMakeId(1, L_PAGE_OUTPUTDOC, 5);
    int32_t v = 0;
    EXPECT_EQ(L_OTGetLeftIndent(t, &v), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_OTInitCellIterator(t), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_OTMergeCells(t, {0, 0}, {0, 0}), 0u);
    EXPECT_EQ(L_OSAddTable(t), 0u);
    EXPECT_EQ(L_OCOpenCell(t), L_ERROR_MUSTINIT);
}

// ---- the record ---------------------------------------------------------------------------------------

TEST_F(OTables, EveryFieldSurvivesAReopenAtEveryVersionItsRecordNames) {
    struct Case {
        uint32_t version;
        bool hasSpaces, hasPagination;
    };
    const Case cases[] = {{L_VANTU_VERSION, true, true}, {0x2003, true, true},   {0x2002, true, false},
                          {0x1001, true, false},         {0x1000, false, false}, {0xFFFFFFFFu, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewSection(c.version);
        _LS_OBJID t = NewTable(3, 2);
        ASSERT_NE(L_OTMergeCells(t, {0, 1}, {1, 1}), 0u) << LastMessage();
        ASSERT_EQ(L_OTSetLeftIndent(t, -3), L_OK);
        ASSERT_EQ(L_OTSetAlignment(t, static_cast<_LE_ALIGNMENT>(3)), L_OK);
        ASSERT_EQ(L_OTSetRightIndent(t, 11), L_OK);
        ASSERT_EQ(L_OTSetSpaceBefore(t, 12), L_OK);
        ASSERT_EQ(L_OTSetSpaceAfter(t, 13), L_OK);
        ASSERT_EQ(L_OTSetPagination(t, _LS_PAGINATION{static_cast<_LE_STARTPAR>(4), 1, 1}), L_OK);
        ASSERT_EQ(L_OTSetBorderStyle(t, {2, 2}, {0, 1},
                                     _LS_BORDERSTYLE{{L_LS_SIMPLE, 9, 1},
                                                     {L_LS_SIMPLE, 9, 2},
                                                     {L_LS_NOSET, 0, 0},
                                                     {L_LS_NOSET, 0, 0},
                                                     {L_LS_NOSET, 0, 0},
                                                     {L_LS_NOSET, 0, 0}}),
                  L_OK);
        Ids before;
        EXPECT_EQ(Picture(t, &before), (Rows{"AB", "CB", "DE"}));
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
        storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_SGetOutputDocument(storage, &out, &name), L_OK);
        section = FirstSection();
        L_OBJTYPE type{};
        ASSERT_EQ(L_OSInitParPicTableIterator(section, nullptr, 0), L_OK);
        ASSERT_EQ(L_OSNextParPicTableId(section, &t, &type, nullptr), L_OK);
        ASSERT_EQ(type, OBJTYP_OTABLE);
        Ids after;
        EXPECT_EQ(Picture(t, &after), (Rows{"AB", "CB", "DE"}));
        EXPECT_EQ(after, before) << "the same cells";
        int32_t n = 0;
        const int32_t* sizes = nullptr;
        ASSERT_EQ(L_OTGetCols(t, &n, &sizes), L_OK);
        ASSERT_EQ(n, 2);
        EXPECT_EQ(sizes[1], 500);
        _LS_BORDER border{};
        ASSERT_EQ(L_OTGetBorderStyle(t, 2, 1, &border), L_OK);
        EXPECT_EQ(border.bottom.color, 2u);
        int32_t v = 0;
        ASSERT_EQ(L_OTGetLeftIndent(t, &v), L_OK);
        EXPECT_EQ(v, -3);
        _LE_ALIGNMENT a{};
        ASSERT_EQ(L_OTGetAlignment(t, &a), L_OK);
        EXPECT_EQ(uint32_t(a), 3u);
        ASSERT_EQ(L_OTGetRightIndent(t, &v), L_OK);
        EXPECT_EQ(v, c.hasSpaces ? 11 : 720);
        ASSERT_EQ(L_OTGetSpaceBefore(t, &v), L_OK);
        EXPECT_EQ(v, c.hasSpaces ? 12 : 720);
        ASSERT_EQ(L_OTGetSpaceAfter(t, &v), L_OK);
        EXPECT_EQ(v, c.hasSpaces ? 13 : 720);
        _LS_PAGINATION p{};
        int32_t set = 7;
        ASSERT_EQ(L_OTGetPagination(t, &p, &set), L_OK);
        EXPECT_EQ(uint32_t(p.start), c.hasPagination ? 4u : 2u);
        EXPECT_EQ(p.flag2, c.hasPagination ? 1u : 0u);
        EXPECT_EQ(set, 0);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(OTables, TheRecordHoldsItsFieldsInTheStoredLayout) {
    struct Case {
        uint32_t version;
        std::vector<uint32_t> tail; // the words after the grid
    };
    const Case cases[] = {
        {L_VANTU_VERSION, {0xFFFFFFF0u, 1, 720, 720, 720, 2, 0, 0}},
        {0x1001, {0xFFFFFFF0u, 1, 720, 720, 720}},
        {0xFFFFFFFFu, {0xFFFFFFF0u, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewSection(c.version);
        const _LS_OBJID t = NewTable(0, 0);
        ASSERT_EQ(L_OTSetLeftIndent(t, -16), L_OK);
        CLObjData written;
        written.SetVersion(c.version);
        Object<CLOTable>(t).Write(written);
        const std::vector<uint32_t> words = vtest::Words(written, 0);
        ASSERT_GE(words.size(), c.tail.size() + 2);
        EXPECT_EQ(std::vector<uint32_t>(words.end() - c.tail.size(), words.end()), c.tail);
        EXPECT_EQ(words[words.size() - c.tail.size() - 2], 0u) << "no rows";
        EXPECT_EQ(words[words.size() - c.tail.size() - 1], 0u) << "no columns";
        // Read back at its version, and cut short anywhere: a clean failure, never a table.
        written.SetVersion(c.version);
        vtest::Rewind(written);
        EXPECT_EQ(vtest::Catch([&] { CLOTable loaded(OutTable(), written); }).code, 0);
        for (uint32_t cut = 1; cut <= c.tail.size() * 4 + 8; cut += 3) {
            CLObjData shorter;
            shorter.SetVersion(c.version);
            shorter.SetType(written.GetType());
            shorter.SetLocalId(written.GetLocalId());
            shorter.SetData(written.GetData(), written.GetLength() - cut);
            EXPECT_NE(vtest::Catch([&] { CLOTable loaded(OutTable(), shorter); }).code, 0) << cut;
        }
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(OTables, ChangedBytesGiveATableOrACleanFailure) {
    NewSection();
    const _LS_OBJID t = NewTable(2, 3);
    ASSERT_NE(L_OTMergeCells(t, {0, 1}, {1, 2}), 0u);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    Object<CLOTable>(t).Write(written);
    const std::string bytes(reinterpret_cast<const char*>(written.GetData()), written.GetLength());
    int loaded = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        for (uint8_t value : {uint8_t(bytes[at] ^ (1u << (at % 8))), uint8_t(0xFF), uint8_t(0x7F)}) {
            std::string changed = bytes;
            changed[at] = static_cast<char>(value);
            CLObjData record;
            record.SetVersion(L_VANTU_VERSION);
            record.SetType(written.GetType());
            record.SetLocalId(written.GetLocalId());
            record.SetData(changed.data(), static_cast<uint32_t>(changed.size()));
            vtest::Catch([&] {
                CLOTable table(OutTable(), record);
                std::string text(4096, '\0');
                table.Dump(text.data(), text.size());
                ++loaded;
            });
        }
    }
    EXPECT_GT(loaded, 0) << "most single changes still read as a table";
}

TEST_F(OTables, AGridSavedHalfMadeCanStillBeCompleted) {
    NewSection();
    _LS_OBJID t = NewTable(3, 0);
    OutTable()->Unlock(VantuIdLocal(t));
    OutTable()->Unlock(VantuIdLocal(section));
    Reopen();
    section = FirstSection();
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(section, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(section, &t, &type, nullptr), L_OK);
    int32_t rows = 0, cols = 0;
    ASSERT_EQ(L_OTGetRowColNumber(t, &rows, &cols), L_OK);
    EXPECT_EQ(rows, 3);
    EXPECT_EQ(cols, 0);
    ASSERT_EQ(L_OTSetCols(t, 2, kSizes), L_OK) << LastMessage();
    EXPECT_EQ(Picture(t), (Rows{"AB", "CD", "EF"}));
}

TEST_F(OTables, TheDumpShowsEveryFieldInBoundedText) {
    NewSection(0x1000);
    const _LS_OBJID t = NewTable(1, 2);
    ASSERT_EQ(L_OTSetSpaceAfter(t, 33), L_OK);
    std::string text(16384, '\0');
    Object<CLOTable>(t).Dump(text.data(), text.size());
    text = text.c_str();
    EXPECT_EQ(
        text.find("********** CLOTable **********\nLocalId: " + std::to_string(VantuIdLocal(t)) + "\nRow: "),
        0u)
        << text;
    for (const char* piece : {"\nColumn: ", "\nCell: \n", "Border: \n", "Left Indent: 720\n",
                              "Alignment: ", "Version 0x1001\n\nRightIndent: 720\n", "SpaceAfter: 33\n",
                              "Version 0x2003\n\nPagination: "})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
    std::string small(100, 'x');
    small[0] = '\0';
    Object<CLOTable>(t).Dump(small.data(), small.size());
    EXPECT_LT(std::strlen(small.c_str()), small.size());
}

// ---- the grid and its cells ---------------------------------------------------------------------------

TEST_F(OTables, TheCallThatCompletesTheGridMakesOneClosedCellPerSlot) {
    for (bool rowsFirst : {true, false}) {
        SCOPED_TRACE(rowsFirst);
        NewSection();
        const _LS_OBJID t = L_OSAddTable(section);
        const uint32_t first = MaxId();
        ASSERT_EQ(rowsFirst ? L_OTSetRows(t, 3, kSizes) : L_OTSetCols(t, 2, kSizes), L_OK);
        EXPECT_EQ(MaxId(), first) << "one axis makes no cell";
        ASSERT_EQ(rowsFirst ? L_OTSetCols(t, 2, kSizes) : L_OTSetRows(t, 3, kSizes), L_OK);
        Ids cells;
        EXPECT_EQ(Picture(t, &cells), (Rows{"AB", "CD", "EF"}));
        EXPECT_EQ(Cells(t), cells) << "the walk meets them row by row";
        for (size_t i = 0; i < cells.size(); ++i) {
            EXPECT_EQ(VantuIdLocal(cells[i]), first + 1 + i) << "rising ids in slot order";
            EXPECT_EQ(OutTable()->GetLockCount(cells[i]), 0) << "left closed";
        }
        const int32_t other[] = {7, 8, 9};
        ASSERT_EQ(L_OTSetRows(t, 3, other), L_OK) << "new sizes, same count";
        EXPECT_EQ(MaxId(), first + 6) << "no cell made";
        EXPECT_EQ(Cells(t), cells);
        int32_t n = 0;
        const int32_t* sizes = nullptr;
        ASSERT_EQ(L_OTGetRows(t, &n, &sizes), L_OK);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(sizes[2], 9);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(OTables, SizingRefusesBadCountsAndChangesNothing) {
    NewSection();
    const _LS_OBJID t = NewTable(3, 2);
    const uint32_t maxId = MaxId();
    struct Case {
        RECERR (*set)(_LS_OBJID, int32_t, const int32_t*);
        int32_t count;
        const int32_t* sizes;
        RECERR code;
        const char* message;
    };
    const Case cases[] = {
        {L_OTSetRows, 4, kSizes, L_FERROR_INTERNAL, "Only ones may call this command"},
        {L_OTSetCols, 1, kSizes, L_FERROR_INTERNAL, "Only ones may call this command"},
        {L_OTSetRows, 0, kSizes, L_ERROR_PARAMETER, "negative row number"},
        {L_OTSetCols, -1, kSizes, L_ERROR_PARAMETER, "negative column number"},
        {L_OTSetRows, 3, nullptr, L_ERROR_PARAMETER, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(c.set(t, c.count, c.sizes), c.code);
        EXPECT_EQ(LastMessage(), c.message);
    }
    EXPECT_EQ(MaxId(), maxId);
    EXPECT_EQ(Picture(t), (Rows{"AB", "CD", "EF"}));
    int32_t n = 0;
    const int32_t* sizes = nullptr;
    ASSERT_EQ(L_OTGetRows(t, &n, &sizes), L_OK);
    EXPECT_EQ(sizes[0], 300) << "the sizes as they were";
}

TEST_F(OTables, MergesMakeOneCellOfABlockAndRefuseWhatCutsAMergedCell) {
    struct Step {
        _LS_COUNTRANGE rows, cols;
        RECERR code;
        const char* message;
        Rows picture;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"a block, then one that cuts it, then one that holds it",
         {{{0, 1}, {0, 1}, L_OK, "", {"AA", "AA", "BC"}},
          {{1, 2}, {0, 0}, L_ERROR_PARAMETER, "Can't merge it", {"AA", "AA", "BC"}},
          {{0, 2}, {1, 1}, L_ERROR_PARAMETER, "Can't merge it", {"AA", "AA", "BC"}},
          {{0, 2}, {0, 1}, L_OK, "", {"AA", "AA", "AA"}}}},
        {"a single slot", {{{2, 2}, {1, 1}, L_OK, "", {"AB", "CD", "EF"}}}},
        {"a row, then a column beside it",
         {{{0, 0}, {0, 1}, L_OK, "", {"AA", "BC", "DE"}},
          {{1, 2}, {1, 1}, L_OK, "", {"AA", "BC", "DC"}},
          {{1, 2}, {0, 1}, L_OK, "", {"AA", "BB", "BB"}}}},
        {"reversed and outside ranges",
         {{{2, 1}, {0, 0}, L_ERROR_PARAMETER, "Wrong cell range", {"AB", "CD", "EF"}},
          {{0, 0}, {1, 0}, L_ERROR_PARAMETER, "Wrong cell range", {"AB", "CD", "EF"}},
          {{0, 3}, {0, 0}, L_ERROR_PARAMETER, "wrong range", {"AB", "CD", "EF"}},
          {{-1, 0}, {0, 0}, L_ERROR_PARAMETER, "wrong range", {"AB", "CD", "EF"}},
          {{0, 0}, {0, 2}, L_ERROR_PARAMETER, "wrong range", {"AB", "CD", "EF"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NewSection();
        const _LS_OBJID t = NewTable(3, 2);
        for (const Step& s : c.steps) {
            SCOPED_TRACE(testing::Message() << s.rows.first << ".." << s.rows.last << " x " << s.cols.first
                                            << ".." << s.cols.last);
            Ids before;
            Picture(t, &before);
            const uint32_t maxId = MaxId();
            const _LS_OBJID merged = L_OTMergeCells(t, s.rows, s.cols);
            if (s.code != L_OK) {
                EXPECT_EQ(merged, 0u);
                EXPECT_EQ(LastCode(), s.code);
                EXPECT_EQ(LastMessage(), s.message);
                EXPECT_EQ(MaxId(), maxId) << "no cell made";
                Ids after;
                EXPECT_EQ(Picture(t, &after), s.picture);
                EXPECT_EQ(after, before);
                continue;
            }
            ASSERT_NE(merged, 0u) << LastMessage();
            EXPECT_EQ(OutTable()->GetLockCount(merged), 1) << "open for the caller";
            _LS_COUNTRANGE r{}, k{};
            ASSERT_EQ(L_OCGetRowRange(merged, &r), L_OK);
            ASSERT_EQ(L_OCGetColRange(merged, &k), L_OK);
            EXPECT_EQ(r.first, s.rows.first);
            EXPECT_EQ(r.last, s.rows.last);
            EXPECT_EQ(k.first, s.cols.first);
            EXPECT_EQ(k.last, s.cols.last);
            _LS_OBJID own = 0;
            ASSERT_EQ(L_OTGetCellInGrid(t, s.rows.first, s.cols.first, &own), L_OK);
            EXPECT_EQ(own, merged);
            Ids after;
            EXPECT_EQ(Picture(t, &after), s.picture);
            EXPECT_EQ(Cells(t), after) << "every cell once, at its top-left slot";
            // The cells of the block are gone; the others stay.
            for (_LS_OBJID old : before) {
                const bool inBlock = std::find(after.begin(), after.end(), old) == after.end();
                EXPECT_EQ(Exists(old), !inBlock);
            }
            ASSERT_EQ(L_OCCloseCell(merged), L_OK);
        }
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(OTables, AMergedCellTakesTheContentInWalkOrderAndTheFormatsOfANewCell) {
    NewSection();
    const _LS_OBJID t = NewTable(3, 2);
    Ids cells;
    Picture(t, &cells);
    // Two entries in the cell at (0, 1), one in (0, 0), one in (1, 1); the cell at (1, 0) is empty.
    const _LS_OBJID a = AddToCell<otest::Para>(cells[1]), b = AddToCell<otest::Pic>(cells[1]);
    const _LS_OBJID c = AddToCell<otest::Para>(cells[0]), d = AddToCell<otest::Para>(cells[3]);
    const _LS_OBJID gone = AddToCell<otest::Para>(cells[3]);
    OutTable()->DeleteObject(VantuIdLocal(gone));
    ASSERT_EQ(L_OCSetBackgroundColor(cells[0], 0x123456), L_OK);
    ASSERT_EQ(L_OCSetType(cells[0], L_CELLTYP_NUMBER, u"0.00"), L_OK);
    const _LS_OBJID merged = L_OTMergeCells(t, {0, 1}, {0, 1});
    ASSERT_NE(merged, 0u) << LastMessage();
    std::vector<L_OBJTYPE> types;
    EXPECT_EQ(Content(merged, false, &types), (Ids{c, a, b, d}));
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{static_cast<L_OBJTYPE>(44), static_cast<L_OBJTYPE>(44),
                                             static_cast<L_OBJTYPE>(45), static_cast<L_OBJTYPE>(44)}));
    for (_LS_OBJID id : {a, b, c, d}) EXPECT_EQ(Parent(id), merged);
    uint32_t color = 0;
    ASSERT_EQ(L_OCGetBackgroundColor(merged, &color), L_OK);
    EXPECT_EQ(color, 0xFF000002u);
    _LE_CELLTYPE type{};
    const VWCHAR* format = nullptr;
    ASSERT_EQ(L_OCGetType(merged, &type, &format), L_OK);
    EXPECT_EQ(type, L_CELLTYP_TEXT);
    EXPECT_EQ(std::u16string(format), u"");
    int32_t isMerged = 0;
    ASSERT_EQ(L_OCIsMerged(merged, &isMerged), L_OK);
    EXPECT_EQ(isMerged, 1);
}

TEST_F(OTables, AMergeOverACellThatIsGoneChangesNothing) {
    NewSection();
    const _LS_OBJID t = NewTable(2, 2);
    Ids cells;
    Picture(t, &cells);
    const _LS_OBJID kept = AddToCell<otest::Para>(cells[0]);
    OutTable()->DeleteObject(VantuIdLocal(cells[3]));
    const uint32_t maxId = MaxId();
    EXPECT_EQ(L_OTMergeCells(t, {0, 1}, {0, 1}), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Cell doesn't exist");
    EXPECT_EQ(MaxId(), maxId) << "no new cell";
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Exists(cells[i])) << i;
    EXPECT_EQ(Content(cells[0]), (Ids{kept})) << "no content moved";
    EXPECT_EQ(Parent(kept), cells[0]);
    EXPECT_EQ(Cells(t), cells) << "the grid still names every cell";
}

TEST_F(OTables, NewSizesAfterAMergeMakeNoCellInsideIt) {
    NewSection();
    const _LS_OBJID t = NewTable(3, 3);
    ASSERT_NE(L_OTMergeCells(t, {0, 1}, {1, 2}), 0u);
    const uint32_t maxId = MaxId();
    ASSERT_EQ(L_OTSetRows(t, 3, kSizes), L_OK);
    ASSERT_EQ(L_OTSetCols(t, 3, kSizes), L_OK);
    EXPECT_EQ(MaxId(), maxId);
    Ids cells;
    EXPECT_EQ(Picture(t, &cells), (Rows{"ABB", "CBB", "DEF"}));
    EXPECT_EQ(Cells(t), cells);
}

TEST_F(OTables, BorderStylesSetTheLinesOfABlockButNeverThoseInsideAMergedCell) {
    NewSection();
    const _LS_OBJID t = NewTable(2, 3);
    ASSERT_NE(L_OTMergeCells(t, {0, 1}, {0, 1}), 0u);
    const _LS_LINEATTR simple{L_LS_SIMPLE, 10, 0}, thick{static_cast<_LE_LINESTYLE>(3), 20, 5},
        noset{L_LS_NOSET, 0, 0}, inside{L_LS_INSIDE_CELL, 0, 0};
    auto border = [&](int32_t r, int32_t c) {
        _LS_BORDER b{};
        EXPECT_EQ(L_OTGetBorderStyle(t, r, c, &b), L_OK);
        return b;
    };
    auto same = [](const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
        return a.style == b.style && a.width == b.width && a.color == b.color;
    };
    ASSERT_EQ(L_OTSetBorderStyle(t, {0, 1}, {0, 2},
                                 _LS_BORDERSTYLE{simple, simple, simple, simple, simple, simple}),
              L_OK);
    // Slot (0, 0) lies in the merged cell: its right and bottom sides are inside it.
    _LS_BORDER b = border(0, 0);
    EXPECT_TRUE(same(b.top, simple));
    EXPECT_TRUE(same(b.left, simple));
    EXPECT_TRUE(same(b.right, inside));
    EXPECT_TRUE(same(b.bottom, inside));
    EXPECT_TRUE(same(border(1, 1).top, inside));
    EXPECT_TRUE(same(border(1, 1).right, simple)) << "the merged cell's outline";
    ASSERT_EQ(
        L_OTSetBorderStyle(t, {0, 1}, {0, 2}, _LS_BORDERSTYLE{thick, thick, noset, thick, thick, thick}),
        L_OK);
    b = border(1, 2);
    EXPECT_TRUE(same(b.bottom, thick));
    EXPECT_TRUE(same(b.right, thick));
    EXPECT_TRUE(same(b.left, thick)) << "an inner line";
    EXPECT_TRUE(same(border(0, 0).left, simple)) << "the left line given as not set";
    EXPECT_TRUE(same(border(1, 1).top, inside));
    EXPECT_EQ(L_OTSetBorderStyle(t, {0, 2}, {0, 0}, _LS_BORDERSTYLE{}), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "wrong range");
    EXPECT_EQ(L_OTSetBorderStyle(t, {1, 0}, {0, 0}, _LS_BORDERSTYLE{}), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OTGetBorderStyle(t, 2, 0, &b), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OTGetBorderStyle(t, 0, -1, &b), L_ERROR_PARAMETER);
    _LS_OBJID c = 0;
    EXPECT_EQ(L_OTGetCell(t, 0, 3, &c), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OTGetCellInGrid(t, -1, 0, &c), L_ERROR_PARAMETER);
}

// ---- the relative walk --------------------------------------------------------------------------------

TEST_F(OTables, TheRelativeWalkGivesWhatTheSectionPlacesRelativeToTheTable) {
    NewSection();
    const _LS_OBJID t = NewTable(1, 1), other = NewTable(1, 1);
    const _LS_OBJID box1 = NewBox(t), rule = NewRuleLine(t), elsewhere = NewBox(other), box2 = NewBox(t);
    (void)elsewhere;
    auto walk = [&](_LS_OBJID table) {
        Ids ids;
        EXPECT_EQ(L_OTInitRelativeIterator(table), L_OK);
        for (int guard = 0; guard < 10; ++guard) {
            _LS_OBJID id = 7;
            EXPECT_EQ(L_OTNextRelativeId(table, &id), L_OK);
            if (id == 0) break;
            ids.push_back(id);
        }
        return ids;
    };
    EXPECT_EQ(walk(t), (Ids{box1, rule, box2}));
    uint32_t n = 0;
    ASSERT_EQ(L_OTGetNumberOfRelative(t, &n), L_OK);
    EXPECT_EQ(n, 3u);
    OutTable()->Unlock(VantuIdLocal(t));
    L_DeleteLastError();
    EXPECT_EQ(walk(t).size(), 3u);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED) << "the caller has not opened the table";
    ASSERT_EQ(L_OTOpenTable(t), L_OK);
    ASSERT_EQ(L_OSOpenSection(section), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(walk(t).size(), 3u);
    EXPECT_EQ(LastCode(), L_OK);

    // A table in a cell has nothing placed relative to it.
    ASSERT_EQ(L_OTSave(other), L_OK);
    _LS_OBJID cell = 0;
    ASSERT_EQ(L_OTGetCell(t, 0, 0, &cell), L_OK);
    ASSERT_EQ(L_OCInsertThisPar(cell, 0), L_OK) << LastMessage();
    EXPECT_EQ(Parent(other), cell);
    EXPECT_EQ(walk(other), Ids{});
    ASSERT_EQ(L_OTGetNumberOfRelative(other, &n), L_OK);
    EXPECT_EQ(n, 0u);
}

// ---- cuts and deletions -------------------------------------------------------------------------------

TEST_F(OTables, ACutTableKeepsItsCellsAndGoesBackWhereItIsPasted) {
    NewSection();
    const _LS_OBJID first = NewTable(0, 0), t = NewTable(2, 1);
    Ids cells;
    Picture(t, &cells);
    ASSERT_EQ(L_OTSave(t), L_OK);
    uint32_t n = 0;
    ASSERT_EQ(L_OSGetNumberOfParPicTable(section, &n), L_OK);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(L_OSInsertThisTable(section, 0), L_OK) << LastMessage();
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(section, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(section, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, t) << "pasted first";
    EXPECT_EQ(type, OBJTYP_OTABLE);
    EXPECT_EQ(Picture(t), (Rows{"A", "B"}));
    EXPECT_EQ(Cells(t), cells);
    const _LS_OBJID inserted = L_OSInsertTable(section, first);
    ASSERT_NE(inserted, 0u) << LastMessage();
    const uint32_t maxId = MaxId();
    EXPECT_EQ(L_OSInsertTable(section, VantuMakeId(VantuIdSlot(t), L_PAGE_OUTPUTDOC, 999)), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(MaxId(), maxId) << "a refused insert makes no table";
    ASSERT_EQ(L_OSGetNumberOfParPicTable(section, &n), L_OK);
    EXPECT_EQ(n, 3u);
}

TEST_F(OTables, DeletingATableDeletesItsCellsWithWhatTheyHold) {
    NewSection();
    const _LS_OBJID t = NewTable(2, 2), nested = NewTable(1, 2);
    Ids cells, nestedCells;
    Picture(t, &cells);
    Picture(nested, &nestedCells);
    const _LS_OBJID par = AddToCell<otest::Para>(cells[0]), pic = AddToCell<otest::Pic>(cells[3]);
    ASSERT_EQ(L_OTSave(nested), L_OK);
    ASSERT_EQ(L_OCInsertThisPicture(cells[3], par), L_ERROR_OBJID) << "the sibling is in another cell";
    OutTable()->PutToScratch(VantuIdLocal(nested));
    ASSERT_EQ(L_OCInsertThisPicture(cells[3], pic), L_OK) << LastMessage();
    EXPECT_EQ(Content(cells[3]), (Ids{pic, nested}));
    ASSERT_EQ(L_OTDeleteTable(t), L_OK) << LastMessage();
    for (_LS_OBJID id : cells) EXPECT_FALSE(Exists(id));
    for (_LS_OBJID id : nestedCells) EXPECT_FALSE(Exists(id));
    for (_LS_OBJID id : {t, nested, par, pic}) EXPECT_FALSE(Exists(id));
    uint32_t n = 9;
    ASSERT_EQ(L_OSGetNumberOfParPicTable(section, &n), L_OK);
    EXPECT_EQ(n, 0u) << "the section lists no table";

    // A section takes its tables with it, and they their cells.
    const _LS_OBJID last = NewTable(1, 2);
    Ids lastCells;
    Picture(last, &lastCells);
    ASSERT_EQ(L_OSDeleteSection(section), L_OK) << LastMessage();
    for (_LS_OBJID id : lastCells) EXPECT_FALSE(Exists(id));
    EXPECT_FALSE(Exists(last));
}

} // namespace
