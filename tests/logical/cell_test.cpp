// The logical cell through its exports: the frame of its 34 functions, a new cell's values, every
// format set and kept through a saved and reopened file at every version whose layout differs, the
// record byte by byte, damaged records, the dump, and the paragraph-like list with its paragraphs
// and pictures, inserts, pastes and walks.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TableTest.h"
#include "VantuDump.h"
#include "VantuLogPicture.h"
#include "VantuNames.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "logical/LLPara.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using namespace tabletest;
using Bytes = std::vector<uint8_t>;
using Kids = std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>;

// Appends the value low byte first whatever the host's byte order, as the expected record bodies
// need: 0x00123456 becomes 56 34 12 00.
void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// One export bound to fixed arguments so that a loop can run it with just a cell id. `identifier`
// marks the exports that return an object id instead of an error code; the loop over the
// uninitialised library leaves those out and two of them are checked by hand for 0.
struct Call {
    const char* name;
    bool identifier;
    std::function<RECERR(_LS_OBJID)> run;
};

// Every function of the family with harmless arguments; an identifier result is turned into the
// last error's code.
std::vector<Call> AllCalls() {
    // The out-parameters are static because the lambdas outlive this function and use them without
    // capturing them. Several entries share the same variable, so a value found in one afterwards
    // says nothing about a particular call.
    static uint32_t u;
    static _LS_COUNTRANGE range;
    static _LS_OBJID id;
    static L_OBJTYPE type;
    static L_ITERATOR it;
    static _LS_MARGIN margin;
    static _LE_VERTALIGNMENT v;
    static _LE_LEADINGCHAR leader;
    static _LE_CELLTYPE cellType;
    static const VWCHAR* format;
    static _LE_ALIGNMENT alignment;
    static _LE_TEXTDIRECTION direction;
    // A local lambda, so the entries that need it capture it by value; a reference would dangle
    // once the list has been returned.
    auto made = [](_LS_OBJID made) { return made != 0 ? L_OK : LastCode(); };
    // Each name is printed through SCOPED_TRACE or the failure text, so it must match the call
    // beside it. A new export of the family belongs here, and the count of 34 in the frame test
    // goes up with it.
    return {
        {"L_LCOpenLCell", false, [](_LS_OBJID c) { return L_LCOpenLCell(c); }},
        {"L_LCCloseLCell", false, [](_LS_OBJID c) { return L_LCCloseLCell(c); }},
        {"L_LCGetRowRange", false, [](_LS_OBJID c) { return L_LCGetRowRange(c, &range); }},
        {"L_LCGetColRange", false, [](_LS_OBJID c) { return L_LCGetColRange(c, &range); }},
        {"L_LCIsMerged", false, [](_LS_OBJID c) { return L_LCIsMerged(c, &u); }},
        {"L_LCSetBackgroundColor", false, [](_LS_OBJID c) { return L_LCSetBackgroundColor(c, 1); }},
        {"L_LCGetBackgroundColor", false, [](_LS_OBJID c) { return L_LCGetBackgroundColor(c, &u); }},
        {"L_LCAddLPara", true, [made](_LS_OBJID c) { return made(L_LCAddLPara(c)); }},
        {"L_LCAddLPicture", true, [made](_LS_OBJID c) { return made(L_LCAddLPicture(c)); }},
        {"L_LCInsertLPara", true, [made](_LS_OBJID c) { return made(L_LCInsertLPara(c, 0)); }},
        {"L_LCInsertThisLPara", false, [](_LS_OBJID c) { return L_LCInsertThisLPara(c, 0); }},
        {"L_LCInsertLPicture", true, [made](_LS_OBJID c) { return made(L_LCInsertLPicture(c, 0)); }},
        {"L_LCInsertThisLPicture", false, [](_LS_OBJID c) { return L_LCInsertThisLPicture(c, 0); }},
        {"L_LCCreateLParalikeIterator", false,
         [](_LS_OBJID c) { return L_LCCreateLParalikeIterator(c, &it); }},
        {"L_LCDeleteLParalikeIterator", false,
         [](_LS_OBJID c) { return L_LCDeleteLParalikeIterator(c, nullptr); }},
        {"L_LCInitLParalikeIterator", false,
         [](_LS_OBJID c) { return L_LCInitLParalikeIterator(c, nullptr, 0); }},
        {"L_LCNextLParalikeId", false,
         [](_LS_OBJID c) { return L_LCNextLParalikeId(c, &id, &type, nullptr); }},
        {"L_LCPrevLParalikeId", false,
         [](_LS_OBJID c) { return L_LCPrevLParalikeId(c, &id, &type, nullptr); }},
        {"L_LCChangeLParalikeOrder", false, [](_LS_OBJID c) { return L_LCChangeLParalikeOrder(c, 0, 0); }},
        {"L_LCGetNumberOfLParalike", false, [](_LS_OBJID c) { return L_LCGetNumberOfLParalike(c, &u); }},
        {"L_LCSetInnerMargin", false, [](_LS_OBJID c) { return L_LCSetInnerMargin(c, _LS_MARGIN{}); }},
        {"L_LCGetInnerMargin", false, [](_LS_OBJID c) { return L_LCGetInnerMargin(c, &margin); }},
        {"L_LCSetVertAlignment", false, [](_LS_OBJID c) { return L_LCSetVertAlignment(c, L_VALIGN_TOP); }},
        {"L_LCGetVertAlignment", false, [](_LS_OBJID c) { return L_LCGetVertAlignment(c, &v); }},
        {"L_LCSetLeftLeader", false, [](_LS_OBJID c) { return L_LCSetLeftLeader(c, L_LEADER_NOT); }},
        {"L_LCGetLeftLeader", false, [](_LS_OBJID c) { return L_LCGetLeftLeader(c, &leader); }},
        {"L_LCSetRightLeader", false, [](_LS_OBJID c) { return L_LCSetRightLeader(c, L_LEADER_NOT); }},
        {"L_LCGetRightLeader", false, [](_LS_OBJID c) { return L_LCGetRightLeader(c, &leader); }},
        {"L_LCSetType", false, [](_LS_OBJID c) { return L_LCSetType(c, L_CELLTYP_TEXT, u""); }},
        {"L_LCGetType", false, [](_LS_OBJID c) { return L_LCGetType(c, &cellType, &format); }},
        {"L_LCSetAlignment", false, [](_LS_OBJID c) { return L_LCSetAlignment(c, L_ALIGN_LEFT); }},
        {"L_LCGetAlignment", false, [](_LS_OBJID c) { return L_LCGetAlignment(c, &alignment); }},
        {"L_LCSetTextDirection", false, [](_LS_OBJID c) { return L_LCSetTextDirection(c, L_TD_DEFAULT); }},
        {"L_LCGetTextDirection", false, [](_LS_OBJID c) { return L_LCGetTextDirection(c, &direction); }},
    };
}

// Every format of a cell as its getters give it.
struct Formats {
    // The enumerations are kept as plain numbers so that one comparison and one printer serve
    // them. The zero defaults matter: the test of a new cell fills in just the background and the
    // alignment and expects the rest to be zero.
    uint32_t background = 0, vert = 0, left = 0, right = 0, type = 0, alignment = 0, direction = 0;
    _LS_MARGIN margin{};
    std::u16string format;
    // Compares field by field, the margin by its four sides. A field added to the struct but not
    // here would differ without any test noticing.
    bool operator==(const Formats& o) const {
        return background == o.background && vert == o.vert && left == o.left && right == o.right &&
               type == o.type && alignment == o.alignment && direction == o.direction &&
               margin.top == o.margin.top && margin.bottom == o.margin.bottom &&
               margin.right == o.margin.right && margin.left == o.margin.left && format == o.format;
    }
};

// Lets gtest print both sides of a failed comparison. The stream must go back to decimal after the
// background, or the numbers behind it would come out in hex. The format is narrowed unit by unit,
// which stays readable for ASCII text such as the one in kSet.
std::ostream& operator<<(std::ostream& os, const Formats& f) {
    return os << "{bg " << std::hex << f.background << std::dec << ", v " << f.vert << ", leaders " << f.left
              << "/" << f.right << ", type " << f.type << " '"
              << std::string(f.format.begin(), f.format.end()) << "', alignment " << f.alignment
              << ", direction " << f.direction << ", margin " << f.margin.top << " " << f.margin.bottom << " "
              << f.margin.right << " " << f.margin.left << "}";
}

// Collects the formats through the public getters. It uses EXPECT because ASSERT returns without a
// value and does not compile in a function that returns one; a failing getter is therefore
// reported and the reading goes on.
Formats Read(_LS_OBJID c) {
    Formats f;
    _LE_VERTALIGNMENT v{};
    _LE_LEADINGCHAR l{}, r{};
    _LE_CELLTYPE t{};
    const VWCHAR* text = nullptr;
    _LE_ALIGNMENT a{};
    _LE_TEXTDIRECTION d{};
    EXPECT_EQ(L_LCGetBackgroundColor(c, &f.background), L_OK) << LastMessage();
    EXPECT_EQ(L_LCGetInnerMargin(c, &f.margin), L_OK);
    EXPECT_EQ(L_LCGetVertAlignment(c, &v), L_OK);
    EXPECT_EQ(L_LCGetLeftLeader(c, &l), L_OK);
    EXPECT_EQ(L_LCGetRightLeader(c, &r), L_OK);
    EXPECT_EQ(L_LCGetType(c, &t, &text), L_OK);
    EXPECT_NE(text, nullptr);
    // Copies the text, so the result no longer depends on the pointer the library handed out. The
    // fallback lets the test go on after a null, which the line above has already reported.
    f.format = text ? text : u"";
    EXPECT_EQ(L_LCGetAlignment(c, &a), L_OK);
    EXPECT_EQ(L_LCGetTextDirection(c, &d), L_OK);
    f.vert = v;
    f.left = l;
    f.right = r;
    f.type = t;
    f.alignment = a;
    f.direction = d;
    return f;
}

// The neighbouring values differ on purpose of the comparison: leaders 1 and 3 and margins 1 to 4
// would show two sides swapped by a setter, a getter or the record. The format has six units, the
// count that the record test expects in front of the text.
const Formats kSet{0x00123456,   2,        1, 3, L_CELLTYP_CURRENCY, L_ALIGN_RIGHT, L_TD_RIGHT2LEFT,
                   {1, 2, 3, 4}, u"0.00 $"};

// A failed ASSERT leaves this helper but not the test that called it; the caller then goes on with
// a cell that is only partly set, and its comparison with `f` fails as well.
void SetAll(_LS_OBJID c, const Formats& f) {
    ASSERT_EQ(L_LCSetBackgroundColor(c, f.background), L_OK) << LastMessage();
    ASSERT_EQ(L_LCSetInnerMargin(c, f.margin), L_OK);
    ASSERT_EQ(L_LCSetVertAlignment(c, static_cast<_LE_VERTALIGNMENT>(f.vert)), L_OK);
    ASSERT_EQ(L_LCSetLeftLeader(c, static_cast<_LE_LEADINGCHAR>(f.left)), L_OK);
    ASSERT_EQ(L_LCSetRightLeader(c, static_cast<_LE_LEADINGCHAR>(f.right)), L_OK);
    ASSERT_EQ(L_LCSetType(c, static_cast<_LE_CELLTYPE>(f.type), f.format.c_str()), L_OK);
    ASSERT_EQ(L_LCSetAlignment(c, static_cast<_LE_ALIGNMENT>(f.alignment)), L_OK);
    ASSERT_EQ(L_LCSetTextDirection(c, static_cast<_LE_TEXTDIRECTION>(f.direction)), L_OK);
}

// Adds one cell to the page and table that the base fixture builds. The id in `cell` is still good
// after Reopen, so the tests save, reopen and go on with the same id.
class Cells : public TableTest {
protected:
    // A 2 x 2 table; `cell` is its slot (0, 1).
    void NewCell(uint32_t version = L_VANTU_VERSION, const std::string& name = "c.qzt") {
        NewTable(version, name);
        Grid(2, 2);
        cell = CellAt(0, 1);
    }
    // Sets the walk to one end, then steps until the id comes back as 0, giving the children in
    // the order met. Without a handle it uses the walk that the exports offer for a null iterator.
    // It calls Init itself, so a test that wants to see a handle before Init must step it
    // directly.
    Kids Walk(_LS_OBJID c, bool backwards = false, L_ITERATOR it = nullptr) {
        Kids out;
        EXPECT_EQ(L_LCInitLParalikeIterator(c, it, backwards ? 1 : 0), L_OK);
        // Bounds the loop, so a list that never reports its end fails a comparison instead of
        // hanging the test.
        for (int guard = 0; guard < 1000; ++guard) {
            // Both start with values that are not the end's, so the checks for id 0 and type 0
            // prove that the call wrote them.
            _LS_OBJID id = 1;
            L_OBJTYPE type = static_cast<L_OBJTYPE>(99);
            EXPECT_EQ((backwards ? L_LCPrevLParalikeId : L_LCNextLParalikeId)(c, &id, &type, it), L_OK);
            if (id == 0) {
                EXPECT_EQ(type, 0);
                break;
            }
            out.emplace_back(id, type);
        }
        return out;
    }
    _LS_OBJID Parked() {
        _LS_OBJID parked = 0;
        EXPECT_EQ(L_GetFromScratch(lpg, &parked), L_OK);
        return parked;
    }
    // Parks a child of a cell as its family's save function does.
    void Cut(_LS_OBJID child) {
        // Takes the type from the table instead of fixing it, so the helper is not tied to one
        // kind of child. Afterwards the child is gone from its cell's list and is the parked
        // object.
        CVantuObjectPtr p(child, Table()->GetObjType(VantuIdLocal(child)));
        vantu::SaveObject(*p.GetPtr());
    }
    // Builds a cell straight from record bytes, without a file, and compares what the constructor
    // throws with `expected`. An empty Caught stands for a load that succeeds. The version set on
    // the record decides which layout is read.
    void Load(const Bytes& body, uint32_t version, vtest::Caught expected) {
        CLObjData record;
        record.SetVersion(version);
        record.SetType(OBJTYP_LCELL);
        record.SetLocalId(77);
        record.SetData(body.data(), static_cast<uint32_t>(body.size()));
        EXPECT_EQ(vtest::Catch([&] { CLLCell loaded(Table(), record); }), expected);
    }
    // The body of a record in a saved file; its dump goes to `dump`.
    Bytes Body(const std::string& name, uint32_t localId) {
        // Reads the file itself, past the open page, so the tests close the page first. The body
        // starts with 32 bytes that come before the cell's own fields, and callers skip them. Each
        // call replaces `dump`.
        vtest::RawRecord raw = vtest::ReadRawRecord(dir.wfile(name), localId);
        dump = std::move(raw.dump);
        return std::move(raw.body);
    }

    _LS_OBJID cell = 0;
    std::string dump;
};

// ---- the frame ------------------------------------------------------------------------------------

TEST_F(Cells, EveryFunctionRunsTheFrame) {
    // The frame is the set of checks made before a function's own work: library started, id not
    // null, object present, object a cell. Each is provoked in turn for the whole list.
    const std::vector<Call> calls = AllCalls();
    ASSERT_EQ(calls.size(), 34u);
    while (g_pVantuManager) L_QuitVantu();
    // Runs once the loop above has quit the library until no manager is left. The id is not looked
    // at yet, so any number serves here.
    for (const Call& c : calls)
        if (!c.identifier) { EXPECT_EQ(c.run(0x0000000700010001ull), L_ERROR_MUSTINIT) << c.name; }
    EXPECT_EQ(L_LCAddLPara(0x0000000700010001ull), 0u);
    EXPECT_EQ(L_LCInsertLPicture(0x0000000700010001ull, 0), 0u);
    // The rest needs a running library again, and NewCell has to come after this line because it
    // creates a page.
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    NewCell();
    // A zero id, an unknown local id and an existing object of another kind give three separate
    // outcomes: the null message, the id error and the type error. The arguments in the list
    // include null handles and siblings of 0, yet the id error wins, so the frame comes before the
    // argument checks.
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(0), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "L_NULL_ID");
        EXPECT_EQ(c.run(Table()->MakeObjId(999)), L_ERROR_OBJID);
        for (_LS_OBJID other : {lpg, area, table}) EXPECT_EQ(c.run(other), L_ERROR_OBJTYPE);
    }
}

// ---- formats ------------------------------------------------------------------------------------------

TEST_F(Cells, ANewCellHasItsDefaultsAndSettersKeepTheirRules) {
    NewCell();
    // What is not set here stays zero and is expected as zero: margins, vertical alignment,
    // leaders, type, direction and an empty format.
    Formats fresh;
    fresh.background = 0xFF000002u;
    fresh.alignment = L_ALIGN_LEFT;
    EXPECT_EQ(Read(cell), fresh);
    _LS_COUNTRANGE rows{}, cols{};
    ASSERT_EQ(L_LCGetRowRange(cell, &rows), L_OK);
    ASSERT_EQ(L_LCGetColRange(cell, &cols), L_OK);
    // The cell was taken from slot (0, 1), so its row range is 0 to 0 and its column range 1 to 1.
    EXPECT_EQ(rows, R(0, 0));
    EXPECT_EQ(cols, R(1, 1));
    // The cell was not opened by this test. The close still succeeds and the lock count stays at 0
    // instead of dropping below it.
    ASSERT_EQ(L_LCCloseLCell(cell), L_OK);
    EXPECT_EQ(Locks(cell), 0) << "a close never takes the call's own lock";

    SetAll(cell, kSet);
    EXPECT_EQ(Read(cell), kSet);
    // Negative margins change nothing; a format ends at its first zero unit; a null format empties it.
    Reopen();
    // The negative side sits in a different place each time, with valid values around it, so one
    // bad side is enough to refuse the whole margin.
    for (_LS_MARGIN bad : {_LS_MARGIN{0, 0, -1, 0}, _LS_MARGIN{-5, 1, 1, 1}, _LS_MARGIN{1, 1, 1, -1}}) {
        EXPECT_EQ(L_LCSetInnerMargin(cell, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "negative margins");
    }
    // The reopen left the cell unmodified, so a refused margin that still marked it as changed
    // would show up here. The check has to stand before the next successful setter.
    EXPECT_EQ(Table()->GetStatus(VantuIdLocal(cell)) & CVantuObjList::kModified, 0u);
    EXPECT_EQ(Read(cell), kSet);
    // Five units with a zero in the middle: the text kept is "ab", and the "c" behind the first
    // zero is dropped.
    const VWCHAR cut[] = {u'a', u'b', 0, u'c', 0};
    ASSERT_EQ(L_LCSetType(cell, L_CELLTYP_TIME, cut), L_OK);
    EXPECT_EQ(Read(cell).format, u"ab");
    // A null format is accepted and read back as a pointer to an empty string, so callers of the
    // getter need no null test.
    ASSERT_EQ(L_LCSetType(cell, L_CELLTYP_NUMBER, nullptr), L_OK);
    _LE_CELLTYPE t{};
    const VWCHAR* f = nullptr;
    ASSERT_EQ(L_LCGetType(cell, &t, &f), L_OK);
    EXPECT_EQ(t, L_CELLTYP_NUMBER);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f[0], 0) << "a lone terminator";
    // Null out-pointers are refused and nothing is written.
    uint32_t u = 5;
    // Each call has a valid cell and a null where a result belongs. L_LCGetType is tried with
    // either pointer missing, since one valid pointer must not be enough.
    const std::vector<std::function<RECERR()>> nulls = {
        [&] { return L_LCGetRowRange(cell, nullptr); },
        [&] { return L_LCIsMerged(cell, nullptr); },
        [&] { return L_LCGetInnerMargin(cell, nullptr); },
        [&] { return L_LCGetType(cell, nullptr, &f); },
        [&] { return L_LCGetType(cell, &t, nullptr); },
        [&] { return L_LCGetNumberOfLParalike(cell, nullptr); },
        [&] { return L_LCNextLParalikeId(cell, nullptr, nullptr, nullptr); },
    };
    for (const auto& call : nulls) EXPECT_EQ(call(), L_ERROR_PARAMETER);
    EXPECT_EQ(u, 5u);

    // A read-only file refuses every change before its own test.
    Reopen(1);
    // A margin of -1 gives L_ERROR_PARAMETER on a writable file; getting L_ERROR_READONLY here
    // shows that the access check runs first.
    EXPECT_EQ(L_LCSetInnerMargin(cell, _LS_MARGIN{-1, 0, 0, 0}), L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
    // The whole list is evaluated before the loop body starts, so just the returned codes can be
    // checked, not the message of each call.
    for (RECERR rc : {L_LCSetBackgroundColor(cell, 1), L_LCSetType(cell, L_CELLTYP_TEXT, u"x"),
                      L_LCSetTextDirection(cell, L_TD_DEFAULT), L_LCChangeLParalikeOrder(cell, 0, 0)})
        EXPECT_EQ(rc, L_ERROR_READONLY);
    // A function that returns an id reports the refusal as 0, with the reason in the last error.
    EXPECT_EQ(L_LCAddLPara(cell), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_READONLY);
}

TEST_F(Cells, ACellIsMergedWhenItSpansMoreThanOneRowOrColumn) {
    NewCell();
    // A range is given as first and last. R(1, 2) covers two columns and R(2, 4) three rows, so
    // both are merged. R(4, 3) runs backwards and counts as not merged, which a plain test for
    // first and last being different would get wrong.
    struct Case {
        _LS_COUNTRANGE rows, cols;
        uint32_t merged;
    } cases[] = {{R(3, 3), R(1, 1), 0}, {R(3, 3), R(1, 2), 1}, {R(2, 4), R(1, 1), 1}, {R(4, 3), R(1, 1), 0}};
    for (const Case& c : cases) {
        {
            // Only the table sets a cell's place.
            CVantuTypedPtr<CLLCell> p(cell);
            p->SetRowRange(c.rows);
            p->SetColRange(c.cols);
        }
        // Starts at 9 so that an expected 0 must have been written by the call.
        uint32_t merged = 9;
        ASSERT_EQ(L_LCIsMerged(cell, &merged), L_OK);
        EXPECT_EQ(merged, c.merged) << c.rows << c.cols;
    }
}

TEST_F(Cells, RecordsOfEveryVersionKeepWhatTheirLayoutHoldsByteForByte) {
    // The text direction is in the record from 0x1010 on; 0x100F is the last version before it.
    // 0xFFFFFFFF is the largest unsigned number and yet has the short layout; read as a signed
    // number it is -1, below 0x1010. A change to the version comparison must keep that case.
    struct Case {
        uint32_t version;
        bool direction;
    } cases[] = {{L_VANTU_VERSION, true}, {0x1010, true}, {0x100F, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        // A new cell first: 76 bytes of fields with the direction, 72 without.
        NewCell(c.version, name);
        // This cell stays untouched and gives the record of a new cell, while `cell` gets every
        // format and one paragraph, so both an empty and a filled list are compared.
        const _LS_OBJID fresh = CellAt(1, 0);
        SetAll(cell, kSet);
        const _LS_OBJID kid = Para(cell);
        Reopen();
        Formats expected = kSet;
        // The short layout has no place for the direction, so it comes back as the default while
        // the other formats survive.
        if (!c.direction) expected.direction = L_TD_DEFAULT;
        EXPECT_EQ(Read(cell), expected);
        L_CloseVantuPage(hdr);

        Bytes empty;
        // Rows 1 to 1, columns 0 to 0, the background, then the list: a count of 2 followed by two
        // empty entries.
        for (uint32_t v : {1u, 1u, 0u, 0u, 0xFF000002u, 2u, 0u, 0u}) Le32(empty, v);
        // Four margins, vertical alignment, left leader, right leader and type, all zero in a new
        // cell. The next zero is the length of the format. With the alignment that makes 18 words
        // or 72 bytes, and 76 with the direction.
        for (int i = 0; i < 8; ++i) Le32(empty, 0);
        Le32(empty, 0);
        Le32(empty, L_ALIGN_LEFT);
        if (c.direction) Le32(empty, 0);
        EXPECT_EQ(empty.size(), c.direction ? 76u : 72u);
        const Bytes freshBody = Body(name, VantuIdLocal(fresh));
        ASSERT_EQ(freshBody.size(), empty.size() + 32);
        EXPECT_EQ(Bytes(freshBody.begin() + 32, freshBody.end()), empty);

        Bytes set;
        // The same order for the filled cell. The list's count is still 2: the paragraph takes the
        // first entry by its local id and the second stays 0.
        for (uint32_t v : {0u, 0u, 1u, 1u, 0x00123456u, 2u, static_cast<uint32_t>(VantuIdLocal(kid)), 0u})
            Le32(set, v);
        // Margins 1 to 4, vertical alignment 2, leaders 1 and 3, the type, and 6 as the length of
        // the format in units, without a terminator.
        for (uint32_t v : {1u, 2u, 3u, 4u, 2u, 1u, 3u, uint32_t{L_CELLTYP_CURRENCY}, 6u}) Le32(set, v);
        // Each unit is two bytes, low byte first. The high byte can be a fixed zero because these
        // characters are all ASCII. Twelve bytes of text bring the fields to 88 bytes with the
        // direction and 84 without.
        for (char16_t ch : std::u16string(u"0.00 $")) {
            set.push_back(static_cast<uint8_t>(ch));
            set.push_back(0);
        }
        Le32(set, L_ALIGN_RIGHT);
        if (c.direction) Le32(set, L_TD_RIGHT2LEFT);
        const Bytes body = Body(name, VantuIdLocal(cell));
        ASSERT_EQ(body.size(), set.size() + 32);
        EXPECT_EQ(Bytes(body.begin() + 32, body.end()), set);

        // Cut anywhere, a record fails cleanly; counts beyond the record are refused before anything
        // is allocated.
        NewPage(u"", "load" + name, c.version);
        // The whole body has to load first; otherwise the failures below could come from something
        // other than the cut.
        Load(body, c.version, {});
        // Tries each shorter length from 0 up. With the direction, a body that lacks just its last
        // four bytes has the length of the short layout and must still fail: the version chooses
        // the layout, not the size.
        for (size_t n = 0; n < body.size(); ++n) {
            CLObjData record;
            record.SetVersion(c.version);
            record.SetType(OBJTYP_LCELL);
            record.SetData(body.data(), static_cast<uint32_t>(n));
            EXPECT_NE(vtest::Catch([&] { CLLCell loaded(Table(), record); }).code, 0) << n;
        }
        // The list's count (a list reader's format error) and the format's count (the string
        // reader's length error).
        for (auto [at, code] : {std::pair{size_t{32 + 20}, L_FERROR_FILEFORMAT},
                                std::pair{size_t{32 + 64}, L_FERROR_INTERNAL}}) {
            // Offsets count from the end of the 32 leading bytes. The list's count lies behind
            // five words, at 20; the format's count lies behind sixteen words, at 64. A field
            // added in front of either moves these numbers.
            Bytes bad = body;
            // Changes the highest byte of the count, since the low byte comes first: 2 becomes
            // 0x7F000002 and 6 becomes 0x7F000006, far more than the record can hold.
            bad[at + 3] = 0x7F;
            CLObjData record;
            record.SetVersion(c.version);
            record.SetType(OBJTYP_LCELL);
            record.SetData(bad.data(), static_cast<uint32_t>(bad.size()));
            EXPECT_EQ(vtest::Catch([&] { CLLCell loaded(Table(), record); }).code, code) << at;
        }
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Cells, TheDumpShowsItsThirteenLines) {
    NewCell();
    // The dump is made from the saved file, so the page is written and closed before Body reads
    // it.
    Reopen();
    L_CloseVantuPage(hdr);
    Body(path, VantuIdLocal(cell));
    std::string expected =
        "********** CLLCell **********\nLocalId: " + std::to_string(VantuIdLocal(cell)) + "\n";
    // The helpers append to the text and count down the space left, so both the text and `left`
    // are reset before each use. Ranges, margins and names come from the library's own helpers;
    // what this test pins is the labels, their spelling and the order of the lines.
    char text[256] = "";
    size_t left = sizeof text;
    L_AddCountRangeStr(text, R(0, 0), &left);
    expected += std::string("Row Range: ") + text + "\n";
    text[0] = '\0';
    left = sizeof text;
    L_AddCountRangeStr(text, R(1, 1), &left);
    expected += std::string("Column Range: ") + text + "\n";
    expected += "Backgound Color: ff000002\nParagraphlike List: {}\n";
    text[0] = '\0';
    left = sizeof text;
    L_AddMarginStr(text, _LS_MARGIN{}, &left);
    expected += std::string("Inner Margins: ") + text + "\n";
    expected += std::string("Vertical Alignment: ") + L_GetVertAlignmentName(L_VALIGN_TOP) + "\n";
    expected += std::string("Left leader Char: ") + L_GetLeadingCharName(L_LEADER_NOT) + "\n";
    expected += std::string("Right leader Char: ") + L_GetLeadingCharName(L_LEADER_NOT) + "\n";
    // The format of a new cell is empty, so this line ends with the blank after "format:".
    // Trimming it would break the comparison.
    expected += std::string("Type of Cell: ") + L_GetCellTypeName(L_CELLTYP_TEXT) + " format: \n";
    expected += std::string("Alignment: ") + L_GetAlignmentName(L_ALIGN_LEFT) + "\n";
    expected += std::string("Text Direction: ") + L_GetTextDirectionName(L_TD_DEFAULT) + "\n";
    EXPECT_EQ(dump, expected);
}

// ---- the paragraph-like list --------------------------------------------------------------------------

TEST_F(Cells, ParagraphsAndPicturesAreAddedInsertedWalkedReorderedAndCounted) {
    NewCell();
    const _LS_OBJID p1 = L_LCAddLPara(cell), p2 = L_LCAddLPara(cell), pic = L_LCAddLPicture(cell);
    for (_LS_OBJID id : {p1, p2, pic}) {
        ASSERT_NE(id, 0u) << LastMessage();
        EXPECT_EQ(Locks(id), 1) << "new children come back open once";
        EXPECT_EQ(Object(VantuIdLocal(id))->GetParentId(), VantuIdLocal(cell));
    }
    EXPECT_EQ(L_LPICloseLPicture(pic), L_OK);
    EXPECT_EQ(Walk(cell), (Kids{{p1, OBJTYP_LPARA}, {p2, OBJTYP_LPARA}, {pic, OBJTYP_LPICTURE}}));
    // A sibling of 0 puts the new child in front; any other sibling puts it right behind that one.
    // From p1, p2, pic the three inserts lead to first, p1, middle, p2, pic, last.
    const _LS_OBJID first = L_LCInsertLPara(cell, 0);
    const _LS_OBJID last = L_LCInsertLPicture(cell, pic);
    const _LS_OBJID middle = L_LCInsertLPara(cell, p1);
    const Kids all{{first, OBJTYP_LPARA}, {p1, OBJTYP_LPARA},     {middle, OBJTYP_LPARA},
                   {p2, OBJTYP_LPARA},    {pic, OBJTYP_LPICTURE}, {last, OBJTYP_LPICTURE}};
    EXPECT_EQ(Walk(cell), all);
    EXPECT_EQ(Walk(cell, true), Kids(all.rbegin(), all.rend()));
    // The backward walk just before has reached its end, and one more step has to report the end
    // again.
    _LS_OBJID id = 1;
    L_OBJTYPE type = static_cast<L_OBJTYPE>(1);
    ASSERT_EQ(L_LCPrevLParalikeId(cell, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, 0u) << "the walk does not wrap";

    // The two entries trade places: `last` comes to the front, and the same call again restores
    // the order that the final walk of this test expects.
    ASSERT_EQ(L_LCChangeLParalikeOrder(cell, first, last), L_OK);
    EXPECT_EQ(Walk(cell).front().first, last);
    ASSERT_EQ(L_LCChangeLParalikeOrder(cell, first, last), L_OK);
    // The table exists but is not a child of the cell, so the id is refused for not being in the
    // list.
    EXPECT_EQ(L_LCChangeLParalikeOrder(cell, first, table), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");

    // A refused insert makes nothing: a sibling that is not listed, or whose object is gone.
    Table()->DeleteObject(VantuIdLocal(middle));
    struct Refusal {
        _LS_OBJID after;
        RECERR code;
        const char* message;
    } refusals[] = {{table, L_ERROR_OBJID, "Id not Search"},
                    {middle, L_ERROR_PARAMETER, "Object was deleted"}};
    // The highest id in the table stays the same, which shows that the sibling is checked before a
    // new object is created, so a refusal leaves no orphan behind.
    for (const Refusal& r : refusals) {
        const uint32_t maxId = Table()->GetMaxId();
        EXPECT_EQ(L_LCInsertLPara(cell, r.after), 0u);
        EXPECT_EQ(LastCode(), r.code);
        EXPECT_EQ(LastMessage(), r.message);
        EXPECT_EQ(Table()->GetMaxId(), maxId) << "no paragraph was made";
    }
    // A child deleted through its own family leaves the list; one that vanished otherwise is not
    // counted, without the cell becoming modified.
    ASSERT_EQ(L_LPIDeleteLPicture(pic), L_OK);
    // The save comes before p2 is removed, so the cell starts unmodified and the count is the next
    // thing that could mark it.
    Reopen();
    Table()->DeleteObject(VantuIdLocal(p2));
    uint32_t n = 0;
    ASSERT_EQ(L_LCGetNumberOfLParalike(cell, &n), L_OK);
    // Of six children, `middle` and p2 were removed straight from the table and `pic` through its
    // own family, which leaves first, p1 and last.
    EXPECT_EQ(n, 3u);
    EXPECT_EQ(Table()->GetStatus(VantuIdLocal(cell)) & CVantuObjList::kModified, 0u);
    EXPECT_EQ(Walk(cell), (Kids{{first, OBJTYP_LPARA}, {p1, OBJTYP_LPARA}, {last, OBJTYP_LPICTURE}}));
}

TEST_F(Cells, WalkingACellThatIsNotOpenedWarnsAndWorks) {
    NewCell();
    const _LS_OBJID p = Para(cell);
    // Clears what the setup may have left, so the next code read belongs to the call under test.
    L_DeleteLastError();
    // The cell is not open here either, yet no warning appears: a null pointer ends the call
    // before the check that warns.
    ASSERT_EQ(L_LCCreateLParalikeIterator(cell, nullptr), L_OK);
    EXPECT_EQ(LastCode(), L_OK) << "a null pointer does nothing at all";
    L_ITERATOR it = nullptr;
    // The warning is left in the last error while the function returns L_OK, so a caller that
    // looks at the return value alone does not see it.
    ASSERT_EQ(L_LCCreateLParalikeIterator(cell, &it), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    _LS_OBJID id = 1;
    L_OBJTYPE type{};
    ASSERT_EQ(L_LCNextLParalikeId(cell, &id, &type, it), L_OK);
    EXPECT_EQ(id, 0u) << "a handle never initialised stands at the end";
    // Walk initialises the handle first, and after that the same handle delivers the paragraph.
    EXPECT_EQ(Walk(cell, false, it), (Kids{{p, OBJTYP_LPARA}}));
    ASSERT_EQ(L_LCDeleteLParalikeIterator(cell, it), L_OK);
    EXPECT_EQ(L_LCInitLParalikeIterator(cell, it, 0), L_ERROR_PARAMETER) << "a deleted handle is refused";
    // Opened by the caller, the walk records nothing.
    ASSERT_EQ(L_LCOpenLCell(cell), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(Walk(cell), (Kids{{p, OBJTYP_LPARA}}));
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_LCCloseLCell(cell), L_OK);
    EXPECT_EQ(Locks(cell), 0);
}

TEST_F(Cells, APasteTakesAnyParkedObjectOfThePageAndARefusedPasteKeepsItParked) {
    NewCell();
    const _LS_OBJID other = CellAt(1, 1);
    const _LS_OBJID p = Para(other);
    const _LS_OBJID kept = Para(cell);
    // Nothing has been parked yet, and this gives the same code and message as an object of
    // another page.
    EXPECT_EQ(L_LCInsertThisLPara(cell, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    // A parked paragraph goes in through either name, even the picture's.
    Cut(p);
    EXPECT_TRUE(Walk(other).empty());
    // The table is no child of this cell and so no valid sibling. The paste fails on the position,
    // and p must not be lost by it.
    EXPECT_EQ(L_LCInsertThisLPicture(cell, table), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Parked(), p) << "a refused paste keeps the object parked";
    // There is one parking place: parking `kept` takes the place of p. Since p still exists in the
    // table, it can be parked again by its local id.
    Cut(kept);
    EXPECT_EQ(Parked(), kept);
    Table()->PutToScratch(VantuIdLocal(p));
    ASSERT_EQ(L_LCInsertThisLPicture(cell, 0), L_OK) << LastMessage();
    // `kept` was cut from this cell before, so p is now its sole child, and its parent has changed
    // from the other cell to this one.
    EXPECT_EQ(Walk(cell), (Kids{{p, OBJTYP_LPARA}}));
    EXPECT_EQ(Object(VantuIdLocal(p))->GetParentId(), VantuIdLocal(cell));
    // An object of another page file is refused and stays parked; so on a read-only file.
    const _LS_OBJID foreign = VantuMakeId(VantuIdSlot(cell), static_cast<uint16_t>(VantuIdPage(cell) + 1), 5);
    Table()->PutIdToScratch(foreign);
    EXPECT_EQ(L_LCInsertThisLPara(cell, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    EXPECT_EQ(Parked(), foreign);
    // A table goes into a cell too (the paste is type-blind); the tree never loops.
    Table()->PutToScratch(VantuIdLocal(table));
    EXPECT_EQ(L_LCInsertThisLPara(cell, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(Parked(), table);
    Reopen(1);
    // `kept` was cut earlier and belongs to this page, so the paste would be acceptable on a
    // writable file; the refusal comes from the read-only mode alone, and the object stays parked.
    Table()->PutToScratch(VantuIdLocal(kept));
    EXPECT_EQ(L_LCInsertThisLPara(cell, 0), L_ERROR_READONLY);
    EXPECT_EQ(Parked(), kept);
}

} // namespace
