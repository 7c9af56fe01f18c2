// The logical table object through its exports: the frame of its 54 functions, a new table's values,
// every field set and kept through a saved and reopened file at every version whose layout differs,
// the record byte by byte, damaged records, the dump, references, physical tables, the tab order
// and the cross-reference counter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TableTest.h"
#include "VantuDefaults.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using namespace tabletest;
using Bytes = std::vector<uint8_t>;

// Appends the low byte first, so 0x01020304 goes in as 04 03 02 01. The expected records are built
// with this helper, which keeps them independent of the byte order of the machine running the
// test.
void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// The low half goes first: 0x0000000700010001 becomes 01 00 01 00 07 00 00 00.
void Le64(Bytes& b, uint64_t v) {
    Le32(b, static_cast<uint32_t>(v));
    Le32(b, static_cast<uint32_t>(v >> 32));
}
// A border line takes 12 bytes in the record: style, width and colour, four bytes each.
void LeLine(Bytes& b, uint32_t style, uint32_t width, uint32_t color) {
    for (uint32_t v : {style, width, color}) Le32(b, v);
}

// One export bound to its arguments, leaving just the table id open, so that one loop can run the
// whole family. The name serves the failure messages and picks out the merge.
struct Call {
    const char* name;
    std::function<RECERR(_LS_OBJID)> run;
};

// Every function of the family with harmless arguments; the identifier result of the merge is
// turned into the last error's code.
std::vector<Call> AllCalls() {
    // The out parameters are static because the lambdas run after this function has returned, and
    // because a lambda without captures can still use statics. What lands in them is never read.
    static uint32_t u;
    static int32_t i;
    static const uint32_t* sizes;
    static _LS_OBJID id;
    static _LS_BORDER border;
    static _LS_SHAPE shape;
    static L_ITERATOR it;
    static _LE_RENDERTABLETYPE render;
    static _LE_ALIGNMENT alignment;
    static _LE_TABLETYPE type;
    static const uint32_t two[] = {1, 2};
    // The merge returns an identifier, with 0 for failure, so its code has to be fetched from the
    // last error. That works only while the library is initialised.
    auto merge = [](_LS_OBJID t) { return L_LTMergeLCells(t, R(0, 0), R(0, 0)) != 0 ? L_OK : LastCode(); };
    return {
        {"L_LTOpenLTable", [](_LS_OBJID t) { return L_LTOpenLTable(t); }},
        {"L_LTCloseLTable", [](_LS_OBJID t) { return L_LTCloseLTable(t); }},
        {"L_LTDeleteLTable", [](_LS_OBJID t) { return L_LTDeleteLTable(t); }},
        {"L_LTSave", [](_LS_OBJID t) { return L_LTSave(t); }},
        {"L_LTSetRows", [](_LS_OBJID t) { return L_LTSetRows(t, 2, two); }},
        {"L_LTGetRows", [](_LS_OBJID t) { return L_LTGetRows(t, &u, &sizes); }},
        {"L_LTSetCols", [](_LS_OBJID t) { return L_LTSetCols(t, 2, two); }},
        {"L_LTGetCols", [](_LS_OBJID t) { return L_LTGetCols(t, &u, &sizes); }},
        {"L_LTGetRowColNumber", [](_LS_OBJID t) { return L_LTGetRowColNumber(t, &u, &u); }},
        {"L_LTSetBorderStyle", [](_LS_OBJID t) { return L_LTSetBorderStyle(t, R(0, 0), R(0, 0), {}); }},
        {"L_LTGetBorderStyle", [](_LS_OBJID t) { return L_LTGetBorderStyle(t, 0, 0, &border); }},
        {"L_LTMergeLCells", merge},
        {"L_LTUnMergeLCells", [](_LS_OBJID t) { return L_LTUnMergeLCells(t, R(0, 0), R(0, 0)); }},
        {"L_LTDeleteOutsideGrids", [](_LS_OBJID t) { return L_LTDeleteOutsideGrids(t, R(0, 0), R(0, 0)); }},
        {"L_LTGetLCell", [](_LS_OBJID t) { return L_LTGetLCell(t, 0, 0, &id); }},
        {"L_LTGetLCellInGrid", [](_LS_OBJID t) { return L_LTGetLCellInGrid(t, 0, 0, &id); }},
        {"L_LTInitLCellIterator", [](_LS_OBJID t) { return L_LTInitLCellIterator(t); }},
        {"L_LTNextLCell", [](_LS_OBJID t) { return L_LTNextLCell(t, &id); }},
        {"L_LTSetNextLTable", [](_LS_OBJID t) { return L_LTSetNextLTable(t, 0); }},
        {"L_LTGetNextLTable", [](_LS_OBJID t) { return L_LTGetNextLTable(t, &id); }},
        {"L_LTSetPrevLTable", [](_LS_OBJID t) { return L_LTSetPrevLTable(t, 0); }},
        {"L_LTGetPrevLTable", [](_LS_OBJID t) { return L_LTGetPrevLTable(t, &id); }},
        {"L_LTAddPTable", [](_LS_OBJID t) { return L_LTAddPTable(t, 0); }},
        {"L_LTCreatePTableIterator", [](_LS_OBJID t) { return L_LTCreatePTableIterator(t, &it); }},
        {"L_LTDeletePTableIterator", [](_LS_OBJID t) { return L_LTDeletePTableIterator(t, nullptr); }},
        {"L_LTInitPTableIterator", [](_LS_OBJID t) { return L_LTInitPTableIterator(t, nullptr, 0); }},
        {"L_LTNextPTable", [](_LS_OBJID t) { return L_LTNextPTable(t, &id, nullptr); }},
        {"L_LTPrevPTable", [](_LS_OBJID t) { return L_LTPrevPTable(t, &id, nullptr); }},
        {"L_LTGetNumberOfPTable", [](_LS_OBJID t) { return L_LTGetNumberOfPTable(t, &u); }},
        {"L_LTSetRenderTable", [](_LS_OBJID t) { return L_LTSetRenderTable(t, L_RT_TABBED); }},
        {"L_LTGetRenderTable", [](_LS_OBJID t) { return L_LTGetRenderTable(t, &render); }},
        {"L_LTSetAlignment", [](_LS_OBJID t) { return L_LTSetAlignment(t, L_ALIGN_RIGHT); }},
        {"L_LTGetAlignment", [](_LS_OBJID t) { return L_LTGetAlignment(t, &alignment); }},
        {"L_LTGetCrossRefCounter", [](_LS_OBJID t) { return L_LTGetCrossRefCounter(t, &u); }},
        {"L_LTSetTableType", [](_LS_OBJID t) { return L_LTSetTableType(t, L_TT_TABLE); }},
        {"L_LTGetTableType", [](_LS_OBJID t) { return L_LTGetTableType(t, &type); }},
        {"L_LTSetShape", [](_LS_OBJID t) { return L_LTSetShape(t, _LS_SHAPE{}); }},
        {"L_LTGetShape", [](_LS_OBJID t) { return L_LTGetShape(t, &shape); }},
        {"L_LTSetRightIndent", [](_LS_OBJID t) { return L_LTSetRightIndent(t, 1); }},
        {"L_LTSetLeftIndent", [](_LS_OBJID t) { return L_LTSetLeftIndent(t, 1); }},
        {"L_LTSetSpaceBefore", [](_LS_OBJID t) { return L_LTSetSpaceBefore(t, 1); }},
        {"L_LTSetSpaceAfter", [](_LS_OBJID t) { return L_LTSetSpaceAfter(t, 1); }},
        {"L_LTGetRightIndent", [](_LS_OBJID t) { return L_LTGetRightIndent(t, &i); }},
        {"L_LTGetLeftIndent", [](_LS_OBJID t) { return L_LTGetLeftIndent(t, &i); }},
        {"L_LTGetSpaceBefore", [](_LS_OBJID t) { return L_LTGetSpaceBefore(t, &i); }},
        {"L_LTGetSpaceAfter", [](_LS_OBJID t) { return L_LTGetSpaceAfter(t, &i); }},
        {"L_LTSetNextTab", [](_LS_OBJID t) { return L_LTSetNextTab(t, 0); }},
        {"L_LTGetNextTab", [](_LS_OBJID t) { return L_LTGetNextTab(t, &id); }},
        {"L_LTSetPrevTab", [](_LS_OBJID t) { return L_LTSetPrevTab(t, 0); }},
        {"L_LTGetPrevTab", [](_LS_OBJID t) { return L_LTGetPrevTab(t, &id); }},
        {"L_LTAddRows", [](_LS_OBJID t) { return L_LTAddRows(t, 1, two); }},
        {"L_LTAddCols", [](_LS_OBJID t) { return L_LTAddCols(t, 1, two); }},
        {"L_LTDeleteVerticalGrid", [](_LS_OBJID t) { return L_LTDeleteVerticalGrid(t, 1); }},
        {"L_LTDeleteHorizontalGrid", [](_LS_OBJID t) { return L_LTDeleteHorizontalGrid(t, 1); }},
    };
}

// Every value of a table besides its grid, as the getters give it.
struct Values {
    // The defaults are all zero, so an expected value only has to name the fields that differ from
    // zero.
    _LS_OBJID prevTable = 0, nextTable = 0, prevTab = 0, nextTab = 0;
    uint32_t render = 0, alignment = 0, counter = 0, type = 0;
    std::vector<int32_t> shape;
    int32_t left = 0, right = 0, before = 0, after = 0;
    // Memberwise comparison: one EXPECT_EQ on two Values checks every field at once, which also
    // catches a setter that disturbs a neighbouring field.
    bool operator==(const Values&) const = default;
};

// Lets gtest print both sides of a failed comparison. The references are in hex, and the stream
// goes back to decimal before the other numbers.
std::ostream& operator<<(std::ostream& os, const Values& v) {
    os << "{refs " << std::hex << v.prevTable << " " << v.nextTable << " " << v.prevTab << " " << v.nextTab
       << std::dec << ", render " << v.render << ", alignment " << v.alignment << ", counter " << v.counter
       << ", type " << v.type << ", indents " << v.left << "/" << v.right << ", spaces " << v.before << "/"
       << v.after << ", shape";
    for (int32_t x : v.shape) os << " " << x;
    return os << "}";
}

// Calls every scalar getter of the table once. The checks are EXPECTs, so one failing getter is
// reported and the rest are still read.
Values Read(_LS_OBJID t) {
    Values v;
    _LE_RENDERTABLETYPE render{};
    _LE_ALIGNMENT alignment{};
    _LE_TABLETYPE type{};
    _LS_SHAPE s{};
    EXPECT_EQ(L_LTGetPrevLTable(t, &v.prevTable), L_OK) << LastMessage();
    EXPECT_EQ(L_LTGetNextLTable(t, &v.nextTable), L_OK);
    EXPECT_EQ(L_LTGetPrevTab(t, &v.prevTab), L_OK);
    EXPECT_EQ(L_LTGetNextTab(t, &v.nextTab), L_OK);
    EXPECT_EQ(L_LTGetRenderTable(t, &render), L_OK);
    EXPECT_EQ(L_LTGetAlignment(t, &alignment), L_OK);
    EXPECT_EQ(L_LTGetCrossRefCounter(t, &v.counter), L_OK);
    EXPECT_EQ(L_LTGetTableType(t, &type), L_OK);
    EXPECT_EQ(L_LTGetShape(t, &s), L_OK);
    // The shape is flattened into numbers, because comparing the structure itself would compare
    // the rectangle pointer and not what it points to. The bounds come first, then the count, then
    // four numbers per rectangle: one rectangle gives 9 numbers, none gives 5.
    v.shape = {s.bound.left, s.bound.top, s.bound.right, s.bound.bottom, s.count};
    if (s.count > 0)
        for (int32_t k = 0; k < s.count; ++k)
            for (int32_t x : {s.rects[k].left, s.rects[k].top, s.rects[k].right, s.rects[k].bottom})
                v.shape.push_back(x);
    else
        EXPECT_EQ(s.rects, nullptr);
    EXPECT_EQ(L_LTGetLeftIndent(t, &v.left), L_OK);
    EXPECT_EQ(L_LTGetRightIndent(t, &v.right), L_OK);
    EXPECT_EQ(L_LTGetSpaceBefore(t, &v.before), L_OK);
    EXPECT_EQ(L_LTGetSpaceAfter(t, &v.after), L_OK);
    // The enumerations are kept as plain integers, so a value outside the named ones, such as 77,
    // can be compared and printed too.
    v.render = render;
    v.alignment = alignment;
    v.type = type;
    return v;
}

class Tables : public TableTest {
protected:
    // The record of an object in a saved file, read through the raw stream: its body and its dump.
    using Raw = vtest::RawRecord;
    // Reads from the file on disk, not from the open page, so both callers save and close the page
    // first.
    Raw RawRecord(const std::string& name, uint32_t localId) {
        return vtest::ReadRawRecord(dir.wfile(name), localId, 0, 16384);
    }
    // A table loaded from a record body of `version`: the failure, or {0, ""}.
    vtest::Caught Load(const Bytes& body, uint32_t version) {
        // Builds the record in memory without a file and runs the loading constructor on it inside
        // Catch, which turns a thrown failure into a value. The object table passed in is that of
        // the open page, so a page must be open. The loaded object is gone again when the lambda
        // ends.
        CLObjData record;
        record.SetVersion(version);
        record.SetType(OBJTYP_LTABLE);
        record.SetLocalId(77);
        record.SetData(body.data(), static_cast<uint32_t>(body.size()));
        return vtest::Catch([&] { CLLTable loaded(Table(), record); });
    }
};

// ---- the frame ------------------------------------------------------------------------------------

TEST_F(Tables, EveryFunctionRunsTheFrame) {
    const std::vector<Call> calls = AllCalls();
    // Guards the list itself: a function dropped from it would otherwise go untested without any
    // failure.
    ASSERT_EQ(calls.size(), 54u);
    while (g_pVantuManager) L_QuitVantu();
    // Repeats until the manager pointer is null, so the test does not rely on a single quit being
    // enough to shut the library down.
    for (const Call& c : calls) {
        // The id is made up. With no manager there is nothing to look it up in, and the missing
        // initialisation must be reported before the id is judged.
        const RECERR rc = c.run(0x0000000700010001ull);
        if (std::string(c.name) == "L_LTMergeLCells") continue; // 0, no last error to read
        EXPECT_EQ(rc, L_ERROR_MUSTINIT) << c.name;
    }
    EXPECT_EQ(L_LTMergeLCells(0x0000000700010001ull, R(0, 0), R(0, 0)), 0u);
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    NewTable();
    Grid(1, 1);
    // The cell is needed below as an existing object of the wrong type.
    const _LS_OBJID cell = CellAt(0, 0);
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // The list contains the delete and all the setters, yet the same objects serve for all 54
        // rounds. This works because a bad id is refused before the function's own work starts.
        EXPECT_EQ(c.run(0), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "L_NULL_ID");
        // The id is well formed for this page, but local id 999 was not created, so it gets the
        // same code as the null id.
        EXPECT_EQ(c.run(Table()->MakeObjId(999)), L_ERROR_OBJID);
        // These ids do exist, which is why the code changes from a bad id to a wrong type.
        for (_LS_OBJID other : {lpg, area, cell}) EXPECT_EQ(c.run(other), L_ERROR_OBJTYPE);
    }
}

TEST_F(Tables, NullOutPointersAreRefusedAndACloseNeverTakesTheCallsOwnLock) {
    NewTable();
    EXPECT_EQ(Locks(table), 0);
    // Nobody has opened the table, so there is no lock to give back. The close still succeeds and
    // the count stays at 0, neither going below it nor eating the lock the call holds while it
    // runs.
    ASSERT_EQ(L_LTCloseLTable(table), L_OK);
    EXPECT_EQ(Locks(table), 0);
    // The balanced pair: open raises the count to 1 and close brings it back to 0.
    ASSERT_EQ(L_LTOpenLTable(table), L_OK);
    EXPECT_EQ(Locks(table), 1);
    ASSERT_EQ(L_LTCloseLTable(table), L_OK);
    EXPECT_EQ(Locks(table), 0);
    // One or more getters of each kind: references, enumerations, counter, shape, spacing and the
    // physical-table walk. The table is valid here, so the null pointer is the only reason to
    // refuse.
    const std::vector<std::function<RECERR()>> nulls = {
        [&] { return L_LTGetPrevLTable(table, nullptr); },
        [&] { return L_LTGetNextTab(table, nullptr); },
        [&] { return L_LTGetRenderTable(table, nullptr); },
        [&] { return L_LTGetAlignment(table, nullptr); },
        [&] { return L_LTGetCrossRefCounter(table, nullptr); },
        [&] { return L_LTGetTableType(table, nullptr); },
        [&] { return L_LTGetShape(table, nullptr); },
        [&] { return L_LTGetSpaceAfter(table, nullptr); },
        [&] { return L_LTGetNumberOfPTable(table, nullptr); },
        [&] { return L_LTNextPTable(table, nullptr, nullptr); },
    };
    for (const auto& call : nulls) {
        EXPECT_EQ(call(), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "Null pointer argument");
    }
    // A shape whose rectangles are missing is refused; nothing changes.
    EXPECT_EQ(L_LTSetShape(table, _LS_SHAPE{tagRECT{1, 2, 3, 4}, 2, nullptr}), L_ERROR_PARAMETER);
    // The bounds 1, 2, 3, 4 were valid in themselves, but they must not be stored either: the call
    // takes the whole shape or nothing.
    EXPECT_EQ(Read(table).shape, (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

// ---- values and records -------------------------------------------------------------------------------

TEST_F(Tables, ANewTableHasItsDefaultsAndSettersKeepTheirRules) {
    NewTable();
    // The references, the counter and the type are left at zero on purpose; a new table is
    // expected to have them so.
    Values fresh;
    fresh.render = L_RT_TABLE;
    fresh.alignment = L_ALIGN_LEFT;
    fresh.shape = {0, 0, 0, 0, 0};
    fresh.left = fresh.right = fresh.before = fresh.after = 720;
    EXPECT_EQ(Read(table), fresh);
    EXPECT_EQ(Rows(), 0u);
    EXPECT_EQ(Cols(), 0u);
    // An indent may be negative, while the spaces before and after may not. The two refused calls
    // must leave the default of 720 in place, which is checked below.
    ASSERT_EQ(L_LTSetLeftIndent(table, -100), L_OK);
    EXPECT_EQ(L_LTSetSpaceBefore(table, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative space befor");
    EXPECT_EQ(L_LTSetSpaceAfter(table, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative space after");
    ASSERT_EQ(L_LTSetRenderTable(table, static_cast<_LE_RENDERTABLETYPE>(77)), L_OK)
        << "values are unchecked";
    Values v = Read(table);
    EXPECT_EQ(v.left, -100);
    EXPECT_EQ(v.before, 720);
    EXPECT_EQ(v.after, 720);
    EXPECT_EQ(v.render, 77u);
    // A read-only file refuses every setter and serves every getter.
    Reopen(1);
    // Also shows that the values went through the file unchanged, including the negative indent
    // and the unchecked 77.
    EXPECT_EQ(Read(table), v);
    // The braces run all six calls before the loop body starts, so only the returned codes can be
    // checked here; the last error would be that of the final call.
    for (RECERR rc : {L_LTSetLeftIndent(table, 1), L_LTSetSpaceBefore(table, 1), L_LTSetNextTab(table, 0),
                      L_LTSetAlignment(table, L_ALIGN_RIGHT), L_LTSetShape(table, _LS_SHAPE{}),
                      L_LTAddPTable(table, ppg)}) {
        EXPECT_EQ(rc, L_ERROR_READONLY);
    }
    // Read again after the refusals: a setter that changed the object in memory before failing
    // would show here.
    EXPECT_EQ(Read(table), v);
}

TEST_F(Tables, RecordsOfEveryVersionKeepWhatTheirLayoutHoldsByteForByte) {
    // The layout flag says that a record of this version holds the indents and spaces, the tabs
    // flag that it holds the two tab references. The versions stand on both sides of each change:
    // 0x1000 and 0x1001 for the first, 0x100F and 0x1010 for the second. 0xFFFFFFFF expects the
    // shortest record although, as an unsigned number, it is larger than 0x1010, so a plain "at
    // least 0x1001" test would not give this result.
    struct Case {
        uint32_t version;
        bool layout;
        bool tabs;
    } cases[] = {{L_VANTU_VERSION, true, true}, {0x1010, true, true},   {0x100F, true, false},
                 {0x1001, true, false},         {0x1000, false, false}, {0xFFFFFFFF, false, false}};
    // Two corners are negative, so a loss of sign on the way through the record would be noticed.
    static tagRECT rects[1] = {{-9, -8, 70, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        NewTable(c.version, name);
        Grid(1, 2);
        // References are stored without the target having to exist. Each one differs in all its
        // parts, so that two mixed-up fields cannot pass as equal.
        const _LS_OBJID prev = VantuMakeId(3, 7, 99), next = VantuMakeId(4, 0, 12);
        ASSERT_EQ(L_LTSetPrevLTable(table, prev), L_OK);
        ASSERT_EQ(L_LTSetNextLTable(table, next), L_OK);
        ASSERT_EQ(L_LTSetPrevTab(table, VantuMakeId(5, 1, 13)), L_OK);
        ASSERT_EQ(L_LTSetNextTab(table, VantuMakeId(6, 2, 14)), L_OK);
        ASSERT_EQ(L_LTAddPTable(table, ppg), L_OK);
        ASSERT_EQ(L_LTSetRenderTable(table, L_RT_TABBED), L_OK);
        ASSERT_EQ(L_LTSetAlignment(table, L_ALIGN_RIGHT), L_OK);
        ASSERT_EQ(L_LTSetTableType(table, L_TT_TABLEOFCONTENTS), L_OK);
        ASSERT_EQ(L_LTSetShape(table, _LS_SHAPE{tagRECT{1, 2, 3, 4}, 1, rects}), L_OK);
        ASSERT_EQ(L_LTSetLeftIndent(table, -11), L_OK);
        ASSERT_EQ(L_LTSetRightIndent(table, 12), L_OK);
        ASSERT_EQ(L_LTSetSpaceBefore(table, 13), L_OK);
        ASSERT_EQ(L_LTSetSpaceAfter(table, 14), L_OK);
        {
            // The family has a getter for the counter but no setter, so the object's own methods
            // raise it to 2. The block ends the pointer's hold on the table before the file is
            // reopened.
            CVantuTypedPtr<CLLTable> t(table);
            t->AddCrossRef();
            t->AddCrossRef();
        }
        // The getters replace the slot part of a reference by the table's own and keep the rest: a
        // reference set as (3, 7, 99) is read as (slot, 7, 99).
        const uint16_t slot = VantuIdSlot(table);
        Values expected{VantuMakeId(slot, 7, 99),
                        VantuMakeId(slot, 0, 12),
                        VantuMakeId(slot, 1, 13),
                        VantuMakeId(slot, 2, 14),
                        L_RT_TABBED,
                        L_ALIGN_RIGHT,
                        2,
                        L_TT_TABLEOFCONTENTS,
                        {1, 2, 3, 4, 1, -9, -8, 70, 60},
                        -11,
                        12,
                        13,
                        14};
        EXPECT_EQ(Read(table), expected) << "all of it in memory, whatever the version";
        // Taken while the page is open, since the expected bytes are put together after it has
        // been closed.
        const uint32_t c0 = VantuIdLocal(CellAt(0, 0)), c1 = VantuIdLocal(CellAt(0, 1));
        Reopen();
        // What the record does not hold comes back as in a new table. Version 0x100F thus keeps
        // its indents but loses both tab references, and 0x1000 loses the indents and spaces as
        // well.
        if (!c.layout) expected.left = expected.right = expected.before = expected.after = 720;
        if (!c.tabs) expected.prevTab = expected.nextTab = 0;
        EXPECT_EQ(Read(table), expected);
        EXPECT_EQ(Picture(), "ab");

        // The page is closed so that the file can be read through the raw stream.
        L_CloseVantuPage(hdr);
        // The expected body behind its first 32 bytes, written out by hand and not by the code
        // under test, so that an error made equally in saving and loading still shows.
        Bytes fields;
        // One row, two columns, then the row's height of 100, followed by its line.
        for (uint32_t v : {1u, 2u, 100u}) Le32(fields, v);
        LeLine(fields, L_LS_NO, 0, 0);
        for (uint32_t col : {0u, 1u}) {
            Le32(fields, 200 + col);
            LeLine(fields, L_LS_NO, 0, 0);
        }
        // Each cell takes 44 bytes: its local id, the first and last row, the first and last
        // column, and two lines. With 24 bytes for the counts and the row and 16 for each column,
        // the grid comes to 24 + 32 + 88 = 144 bytes.
        for (uint32_t col : {0u, 1u}) {
            for (uint32_t v : {col == 0 ? c0 : c1, 0u, 0u, col, col}) Le32(fields, v);
            LeLine(fields, L_LS_NO, 0, 0);
            LeLine(fields, L_LS_NO, 0, 0);
        }
        // The record holds the ids as they were set, with slots 3 and 4. The current slot is put
        // in by the getters, not by the save.
        Le64(fields, prev);
        Le64(fields, next);
        // A list of one physical table is expected as three numbers: 2, the local id and 0. Unlike
        // the references around it, the entry has no slot part.
        for (uint32_t v : {2u, static_cast<uint32_t>(VantuIdLocal(ppg)), 0u}) Le32(fields, v);
        // The counter stands between the alignment and the type; its 2 comes from the two
        // AddCrossRef calls.
        for (uint32_t v :
             {uint32_t{L_RT_TABBED}, uint32_t{L_ALIGN_RIGHT}, 2u, uint32_t{L_TT_TABLEOFCONTENTS}})
            Le32(fields, v);
        for (uint32_t v : {1u, 2u, 3u, 4u, 1u}) Le32(fields, v);
        // Signed values are written in two's complement, so -9 becomes F7 FF FF FF.
        for (int32_t v : {-9, -8, 70, 60}) Le32(fields, static_cast<uint32_t>(v));
        if (c.layout)
            for (int32_t v : {-11, 12, 13, 14}) Le32(fields, static_cast<uint32_t>(v));
        if (c.tabs) {
            // The next tab comes before the previous one here, the reverse of the two table
            // references above.
            Le64(fields, VantuMakeId(6, 2, 14));
            Le64(fields, VantuMakeId(5, 1, 13));
        }
        const Raw raw = RawRecord(name, VantuIdLocal(table));
        // With everything present the fields take 256 bytes and the body 288; without the tabs it
        // is 272, and without the layout 256. The check is an ASSERT because the next statement
        // steps 32 bytes into the body. Those first 32 bytes are not compared.
        ASSERT_EQ(raw.body.size(), fields.size() + 32);
        EXPECT_EQ(Bytes(raw.body.begin() + 32, raw.body.end()), fields);
        // The dump prints this heading for every version in the list, even those whose record
        // lacks the fields below it.
        EXPECT_NE(raw.dump.find("Version 0x1001\n\nLeftIndent: "), std::string::npos);

        // A record cut anywhere fails cleanly; counts beyond the record are refused before anything
        // is allocated.
        NewPage(u"", "load" + name, c.version);
        // The control case: the untouched body loads without failure, so the failures below are
        // due to the damage alone.
        EXPECT_EQ(Load(raw.body, c.version), vtest::Caught{});
        // Runs from an empty body up to one byte short of the whole, so every field boundary and
        // every position inside a field is cut once.
        for (size_t n = 0; n < raw.body.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_NE(Load(Bytes(raw.body.begin(), raw.body.begin() + static_cast<long>(n)), c.version).code,
                      0);
        }
        // Offsets 32 and 36 are the row count and the column count, the first two fields behind
        // the 32 bytes.
        for (size_t at : {size_t{32}, size_t{36}}) {
            Bytes bad = raw.body;
            // Gives FF FF FF 7F, which is 2147483647: a count that stays positive even as a signed
            // number, so a mere check for negatives would let it through.
            for (size_t k = 0; k < 4; ++k) bad[at + k] = k == 3 ? 0x7F : 0xFF;
            EXPECT_EQ(Load(bad, c.version).code, L_ERROR_FILE_FORMAT) << at;
        }
        // The physical-table list follows the 144 bytes of the grid and the two table references.
        Bytes badList = raw.body;
        // The list starts at 32 + 144 + 16 = 192, and byte 195 is the top byte of its first
        // number, which turns 2 into 0x7F000002. The list reports a different code from the
        // grid's, so the two checks are not interchangeable.
        badList[32 + 144 + 16 + 3] = 0x7F;
        EXPECT_EQ(Load(badList, c.version).code, L_FERROR_FILEFORMAT);
        // Closes the page of the loading checks, so the next version starts with a new one.
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Tables, TheDumpShowsEveryFieldInBoundedText) {
    NewTable();
    Grid(1, 2);
    const uint32_t c0 = VantuIdLocal(CellAt(0, 0)), c1 = VantuIdLocal(CellAt(0, 1));
    Reopen();
    L_CloseVantuPage(hdr);
    const Raw raw = RawRecord(path, VantuIdLocal(table));
    std::string expected = "********** CLLTable **********\n";
    expected += "LocalId: " + std::to_string(VantuIdLocal(table)) + "\n";
    expected += "Row: 1{ 100 }\nColumn: 2{ 200, 201 }\nCell: \n";
    expected += std::to_string(c0) + " , " + std::to_string(c1) + " , \n";
    // Only the start is compared here and only the end further down. From the part between them
    // just the border heading is looked for.
    EXPECT_EQ(raw.dump.compare(0, expected.size(), expected), 0) << raw.dump;
    // The shape, the null id and the names are produced by the library's own helpers, so this test
    // checks where they stand in the dump and not how they are worded.
    char text[256] = "";
    size_t left = sizeof text;
    L_AddShapeStr(text, &left, _LS_SHAPE{});
    std::string tail = "Prev LTable Id: ";
    char id[256] = "";
    size_t idLeft = sizeof id;
    L_AddObjIdStr(id, 0, &idLeft);
    tail += std::string(id) + "\nNext LTable Id: " + id + "\nPTable List: {}\n";
    tail +=
        std::string("Render Table as (tabbed text or table): ") + L_GetRenderTableTypeName(L_RT_TABLE) + "\n";
    tail += std::string("Alignment: ") + L_GetAlignmentName(L_ALIGN_LEFT) + "\nCross Reference Counter: 0\n";
    tail += std::string("Type: ") + L_GetTableTypeName(L_TT_NO) + "\nShape: " + text + "\n";
    tail += "Version 0x1001\n\nLeftIndent: 720\nRightIndent: 720\nSpaceBefore: 720\nSpaceAfter: 720\n";
    tail += std::string("Next Tab Id: ") + id + "\nPrev Tab Id: " + id + "\n";
    // Without this check a dump shorter than the tail would make the subtraction wrap around, and
    // substr would throw.
    ASSERT_GE(raw.dump.size(), tail.size());
    EXPECT_EQ(raw.dump.substr(raw.dump.size() - tail.size()), tail);
    EXPECT_NE(raw.dump.find("Border: \n"), std::string::npos);

    // A large grid in a small buffer: a prefix, never more than the buffer.
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    NewTable(L_VANTU_VERSION, "big.qzt");
    // 400 cells give far more text than the small buffers below can take.
    Grid(20, 20);
    CVantuTypedPtr<CLLTable> t(table);
    // The reference text. Like the small buffers, it starts as an empty string before the dump is
    // written.
    std::vector<char> big(1 << 20, '\0');
    t->Dump(big.data(), big.size());
    // Size 1 has room for the terminator alone, so the text must come out empty there.
    for (size_t size : {1u, 81u, 100u, 300u, 2000u}) {
        // The 16 extra bytes behind the stated size are filled with a marker; a write past the
        // limit changes one of them and is found by the loop at the end.
        std::vector<char> small(size + 16, '#');
        small[0] = '\0';
        t->Dump(small.data(), size);
        const std::string got(small.data());
        // Strictly less, because the terminator must fit within the size as well.
        EXPECT_LT(got.size(), size) << size;
        EXPECT_EQ(std::string(big.data()).compare(0, got.size(), got), 0) << size;
        for (size_t k = size; k < small.size(); ++k) ASSERT_EQ(small[k], '#') << size;
    }
}

// ---- references, physical tables, tab order, counter --------------------------------------------------

TEST_F(Tables, ReferencesComeBackWithTheCurrentSlotAndTheTabOrderRoutesHere) {
    NewTable();
    ASSERT_EQ(L_LTSetNextLTable(table, VantuMakeId(3, 9, 77)), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_LTGetNextLTable(table, &id), L_OK);
    EXPECT_EQ(id, VantuMakeId(VantuIdSlot(table), 9, 77));
    // The previous reference was not set. Putting the slot into a zero id would make it look like
    // a real reference.
    ASSERT_EQ(L_LTGetPrevLTable(table, &id), L_OK);
    EXPECT_EQ(id, 0u) << "null stays null";
    // Set through the general tab functions and read back through the table's own getters, which
    // shows that both work on the same two fields.
    ASSERT_EQ(L_LSetNextTab(table, VantuMakeId(3, 0, 41)), L_OK);
    ASSERT_EQ(L_LSetPrevTab(table, VantuMakeId(3, 0, 42)), L_OK);
    ASSERT_EQ(L_LTGetNextTab(table, &id), L_OK);
    EXPECT_EQ(id, VantuMakeId(VantuIdSlot(table), 0, 41));
    ASSERT_EQ(L_LTGetPrevTab(table, &id), L_OK);
    EXPECT_EQ(id, VantuMakeId(VantuIdSlot(table), 0, 42));
}

TEST_F(Tables, PhysicalTablesAreListedByReferenceAndDroppedWhenTheyGo) {
    NewTable();
    const _LS_OBJID pzone = L_PPGAddPZone(ppg);
    ASSERT_NE(pzone, 0u) << LastMessage();
    const _LS_OBJID zone = L_PZAddPTable(pzone);
    ASSERT_NE(zone, 0u) << LastMessage();
    // The same id is added twice on purpose, both for the count and for the deletion below, which
    // has to remove every occurrence.
    ASSERT_EQ(L_LTAddPTable(table, zone), L_OK);
    ASSERT_EQ(L_LTAddPTable(table, zone), L_OK);
    uint32_t n = 0;
    ASSERT_EQ(L_LTGetNumberOfPTable(table, &n), L_OK);
    EXPECT_EQ(n, 2u) << "duplicates are kept";
    // The walk warns on a table nobody opened, and works.
    L_DeleteLastError();
    // The last error is cleared first, so the warning read afterwards can only come from creating
    // the iterator.
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LTCreatePTableIterator(table, &it), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    // Started with 1, the walk yields an entry on its first step backwards. Both entries are the
    // same id, so the result does not tell which of them it was.
    ASSERT_EQ(L_LTInitPTableIterator(table, it, 1), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_LTPrevPTable(table, &id, it), L_OK);
    EXPECT_EQ(id, zone);
    ASSERT_EQ(L_LTDeletePTableIterator(table, it), L_OK);
    EXPECT_EQ(L_LTDeletePTableIterator(table, it), L_ERROR_PARAMETER) << "a deleted handle is refused";
    L_DeleteLastError();
    // Contrast with the call above: here not even the warning about the unopened table is left
    // behind.
    ASSERT_EQ(L_LTCreatePTableIterator(table, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a null pointer does nothing at all";
    // Deletes the physical table through the object table, without telling the logical one. Its
    // count must still fall from 2 to 0.
    Table()->DeleteObject(VantuIdLocal(zone));
    ASSERT_EQ(L_LTGetNumberOfPTable(table, &n), L_OK);
    EXPECT_EQ(n, 0u);
    // With a null handle the walk needs no iterator of its own. On the emptied list the first step
    // succeeds and gives id 0, which marks the end.
    ASSERT_EQ(L_LTInitPTableIterator(table, nullptr, 0), L_OK);
    ASSERT_EQ(L_LTNextPTable(table, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u);
}

TEST_F(Tables, TheCrossReferenceCounterIsStoredAndNeverGoesBelowZero) {
    NewTable();
    // Starts from 99, a value not expected anywhere, so a getter that leaves its out parameter
    // untouched is noticed.
    auto counter = [&] {
        uint32_t n = 99;
        EXPECT_EQ(L_LTGetCrossRefCounter(table, &n), L_OK);
        return n;
    };
    {
        CVantuTypedPtr<CLLTable> t(table);
        // 0 + 1 + 1 - 1 leaves 1. The pointer's block must end before the reopening.
        t->AddCrossRef();
        t->AddCrossRef();
        t->ReleaseCrossRef();
    }
    Reopen();
    EXPECT_EQ(counter(), 1u) << "only the counter changed, and it reached the file";
    {
        CVantuTypedPtr<CLLTable> t(table);
        // The first release goes from 1 to 0; the second must stay there and not wrap to
        // 4294967295.
        t->ReleaseCrossRef();
        t->ReleaseCrossRef();
    }
    EXPECT_EQ(counter(), 0u);
}

// ---- the table in its area ------------------------------------------------------------------------------

TEST_F(Tables, AnAreaMakesInsertsAndDeletesItsTablesWithTheirCells) {
    NewTable();
    const _LS_OBJID para = L_LAAddLPara(area);
    // Position 0 puts the new table in front of everything; a given id puts it right behind that
    // object. With the existing table and the paragraph the order is first, table, para, middle.
    const _LS_OBJID first = L_LAInsertLTable(area, 0);
    const _LS_OBJID middle = L_LAInsertLTable(area, para);
    for (_LS_OBJID t : {first, middle}) {
        ASSERT_NE(t, 0u) << LastMessage();
        EXPECT_EQ(Locks(t), 1) << "a new table comes back open once";
        EXPECT_EQ(L_GetObjType(t), OBJTYP_LTABLE);
        // The parent is kept as a local id, so it is compared with the local part of the area's
        // id.
        EXPECT_EQ(Object(VantuIdLocal(t))->GetParentId(), VantuIdLocal(area));
    }
    std::vector<_LS_OBJID> order;
    ASSERT_EQ(L_LAInitLParlikeIterator(area, nullptr, 0), L_OK);
    // Four entries and the closing 0 need five steps. The limit of ten keeps a walk that never
    // ends from hanging the test; the order check then fails.
    for (int guard = 0; guard < 10; ++guard) {
        _LS_OBJID id = 0;
        L_OBJTYPE type{};
        ASSERT_EQ(L_LANextLParlikeId(area, &id, &type, nullptr), L_OK);
        if (id == 0) break;
        order.push_back(id);
    }
    EXPECT_EQ(order, (std::vector<_LS_OBJID>{first, table, para, middle}));
    // A refused insert makes nothing.
    const uint32_t maxId = Table()->GetMaxId();
    EXPECT_EQ(L_LAInsertLTable(area, lpg), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Table()->GetMaxId(), maxId);
    // Deleting the area deletes its tables, their cells and what the cells hold.
    Grid(2, 1);
    // The cell lies in the second row and gets a paragraph, so the deletion has to go three levels
    // down: area, table, cell, paragraph.
    const _LS_OBJID cell = CellAt(1, 0);
    const _LS_OBJID kid = Para(cell);
    // The two inserted tables are still open, as nothing here has closed them, and the deletion
    // must succeed all the same.
    ASSERT_EQ(L_LADeleteLArea(area), L_OK) << LastMessage();
    for (_LS_OBJID id : {area, first, middle, table, cell, kid})
        EXPECT_FALSE(Table()->Exists(VantuIdLocal(id))) << VantuIdLocal(id);
}

} // namespace
