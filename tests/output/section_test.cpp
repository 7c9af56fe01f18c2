// Output sections through their exports: the record at every file version it names, the page
// setup with its checks, the header and footer slots, the content and box-list walks and pastes,
// and what a deletion takes with it. The header/footer, box and rule-line classes are stood in for
// by objects of their types with nothing but their base part.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "BoxTest.h"
#include "VantuOutSection.h"
#include "blocks/ChildList.h"
#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "output/LOSection.h"
#include "support/Failures.h"

namespace {

using otest::LastCode;
using otest::LastMessage;

// Stands for a child class the section can own. The first constructor makes a new child under a
// parent, the second loads one from a record, and Write stores the base part alone. Type must
// equal the number the class is registered under in SetUp, since it goes to the base class as the
// object's type.
template <uint32_t Type> class StandIn : public CVantuObject {
public:
    StandIn(CVantuObjList* table, uint32_t parent) : CVantuObject(table, Type, parent) {}
    StandIn(CVantuObjList* table, CLObjData& record) : CVantuObject(table, Type, record) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};
using HdrFooter = StandIn<42>;
using Box = StandIn<40>;
using RuleLine = StandIn<46>;

using otest::Cols;
using otest::Ids;

class Sections : public otest::BoxTest {
protected:
    void SetUp() override {
        BoxTest::SetUp();
        auto& f = vantu::ObjectFactory::Get();
        saved[0] = f.Register(42, {vantu::LoadObject<HdrFooter>, nullptr});
        saved[1] = f.Register(40, {vantu::LoadObject<Box>, nullptr});
        saved[2] = f.Register(46, {vantu::LoadObject<RuleLine>, nullptr});
    }
    void TearDown() override {
        auto& f = vantu::ObjectFactory::Get();
        f.Register(42, saved[0]);
        f.Register(40, saved[1]);
        f.Register(46, saved[2]);
        BoxTest::TearDown();
    }
    // The cast is unchecked, so the identifier must name a section in the output table. Resident
    // supplies the object itself, which lets tests call class methods that have no export.
    CLOSection& Section(_LS_OBJID s) {
        return *static_cast<CLOSection*>(OutTable()->Resident(VantuIdLocal(s)));
    }
    // A child of the section as the later families will make them (opened once, like a new child).
    _LS_OBJID NewHdrFooter(_LS_OBJID s) {
        // The callback does nothing, so the new child belongs to the section but sits in no header
        // or footer slot until a test calls L_OSSetHdr or L_OSSetFooter. EnterNewChild returns the
        // local number, which is turned into a full identifier below.
        const uint32_t local =
            vantu::EnterNewChild(Section(s), vantu::ChildList::MakeChild<HdrFooter>, [](uint32_t) {});
        return OutTable()->MakeObjId(local);
    }
    // The box goes into the section's box list with par as the paragraph it is relative to; 0
    // means none. The flag passed on is false for a box and true for a rule line.
    _LS_OBJID NewBox(_LS_OBJID s, _LS_OBJID par) {
        return Section(s).NewInBoxList(vantu::ChildList::MakeChild<Box>, false, par);
    }
    _LS_OBJID NewRuleLine(_LS_OBJID s, _LS_OBJID par) {
        return Section(s).NewInBoxList(vantu::ChildList::MakeChild<RuleLine>, true, par);
    }
    Cols Columns(_LS_OBJID s) { return ColumnsOf(L_OSGetColumns, s); }
    // The box-list walk with the given step after an init relative to `par`.
    template <class Step>
    Ids Walk(_LS_OBJID s, _LS_OBJID par, int32_t fromEnd, Step step,
             std::vector<L_OBJTYPE>* types = nullptr) {
        // The walk ends when a step returns identifier 0. The identifier is preset to 7 before
        // each step, so a step that writes nothing is not taken for the end, and the guard stops a
        // walk that never ends after 20 steps. When types is given, it receives one entry per
        // identifier, in the same order.
        Ids ids;
        EXPECT_EQ(L_OSInitBoxRuleLineIterator(s, par, nullptr, fromEnd), L_OK);
        for (int guard = 0; guard < 20; ++guard) {
            _LS_OBJID id = 7;
            L_OBJTYPE type{};
            EXPECT_EQ(step(&id, &type), L_OK) << LastMessage();
            if (id == 0) break;
            ids.push_back(id);
            if (types) types->push_back(type);
        }
        return ids;
    }

    // Index 0 holds the class for type 42, index 1 for type 40 and index 2 for type 46; SetUp and
    // TearDown must agree on this order.
    vantu::ObjectClass saved[3]{};
};

// ---- the record ---------------------------------------------------------------------------------------

TEST_F(Sections, ANewSectionHasTheDefaultSetup) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    ASSERT_NE(s, 0u) << LastMessage();
    _LS_PAGESIZE page{};
    ASSERT_EQ(L_OSGetPageSize(s, &page), L_OK);
    EXPECT_EQ(page.width, 12240);
    EXPECT_EQ(page.height, 15840);
    // No columns are stored in a new section. The getter then reports one implicit column as wide
    // as the page less its side margins, here 12240 - 0 - 0, with no gap after it.
    EXPECT_EQ(Columns(s), (Cols{{12240, 0}}));
    _LS_LINEATTR line{};
    ASSERT_EQ(L_OSGetLineType(s, &line), L_OK);
    EXPECT_EQ(line.style, L_LS_NOSET);
    EXPECT_EQ(line.width, 20);
    _LE_SECTIONSTART start{};
    ASSERT_EQ(L_OSGetStartProperty(s, &start), L_OK);
    EXPECT_EQ(start, L_SSTART_CONTINUOUS);
    int32_t pos = 0;
    ASSERT_EQ(L_OSGetHdrPosition(s, &pos), L_OK);
    EXPECT_EQ(pos, 360);
    // The odd pointer and the count of -1 are presets the getter must overwrite: with no grid it
    // has to return a null pointer and 0, not leave the arguments alone.
    const int32_t* grids = reinterpret_cast<const int32_t*>(8);
    int32_t gridCount = -1;
    ASSERT_EQ(L_OSGetGrid(s, &grids, &gridCount), L_OK);
    EXPECT_EQ(gridCount, 0);
    EXPECT_EQ(grids, nullptr);
    uint32_t color = 0;
    ASSERT_EQ(L_OSGetBackgroundColor(s, &color), L_OK);
    EXPECT_EQ(color, 0xFF000002u);
    _LS_LINENUMBERINGATTR numbering{};
    ASSERT_EQ(L_OSGetLineNumbering(s, &numbering), L_OK);
    EXPECT_EQ(numbering.value1, -1);
    const VWCHAR* name = nullptr;
    ASSERT_EQ(L_OSGetOutputFileName(s, &name), L_OK);
    EXPECT_EQ(std::u16string(name), u"");
    // The two refusals differ: a null result pointer is a parameter error, while a valid
    // identifier of the wrong kind, here the document's, is an object type error.
    EXPECT_EQ(L_OSGetPageSize(s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OSGetPageSize(out, &page), L_ERROR_OBJTYPE);
}

// Sets every property once, writes the file at the given version, reopens it and reads the values
// back. A field the version has no place for must come back as its default, and the fields after
// it must still be read from the right position.
TEST_F(Sections, EveryFieldSurvivesAReopenAtEveryVersionItsRecordNames) {
    struct Case {
        uint32_t version;
        bool hasStartPage, hasNumbering;
    };
    // The versions sit at the edges of the format changes: line numbering is kept from 0x1020 on
    // but not at 0x101F, start page and text direction at 0x1010 but not at 0x1001. The value
    // 0xFFFFFFFF must behave like the oldest versions, although it is the largest unsigned number.
    const Case cases[] = {{L_VANTU_VERSION, true, true}, {0x2000, true, true},       {0x1020, true, true},
                          {0x101F, true, false},         {0x1010, true, false},      {0x1001, false, false},
                          {0x1000, false, false},        {0xFFFFFFFFu, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewStorage(c.version);
        _LS_OBJID s = L_ODAddSection(out);
        ASSERT_NE(s, 0u);
        // Paragraph 77 is never created. The box list only records the number a box is relative
        // to, so a made-up identifier in the section's own slot is enough.
        const _LS_OBJID par = VantuMakeId(VantuIdSlot(s), L_PAGE_OUTPUTDOC, 77);
        const _LS_OBJID box = NewBox(s, par), rule = NewRuleLine(s, 0);
        ASSERT_EQ(L_OSSetPageSize(s, _LS_PAGESIZE{10000, 20000}), L_OK);
        ASSERT_EQ(L_OSSetMargins(s, _LS_MARGIN{1, 2, 300, 700}), L_OK);
        const _LS_COLUMNSIZE cols[] = {{3000, 500}, {3000, 700}};
        ASSERT_EQ(L_OSSetColumns(s, 2, cols), L_OK);
        ASSERT_EQ(L_OSSetLineType(s, _LS_LINEATTR{static_cast<_LE_LINESTYLE>(2), 30, 0x123456}), L_OK);
        const int32_t grids[] = {5, -6, 7};
        ASSERT_EQ(L_OSSetGrid(s, grids, 3), L_OK);
        ASSERT_EQ(L_OSSetDoubleSide(s, 1), L_OK);
        ASSERT_EQ(L_OSSetOutputFileName(s, u"Teil \u00e9\u4e2d.rtf"), L_OK);
        ASSERT_EQ(L_OSSetBackgroundColor(s, 0xABCDEF), L_OK);
        ASSERT_EQ(L_OSSetStartPageNumber(s, 5), L_OK);
        ASSERT_EQ(L_OSSetTextDirection(s, static_cast<_LE_TEXTDIRECTION>(1)), L_OK);
        ASSERT_EQ(L_OSSetLineNumbering(s, _LS_LINENUMBERINGATTR{3, 4, 1}), L_OK);
        _LS_OLINENUMBERINGATTR oNumbering{};
        oNumbering.value1 = 9;
        oNumbering.flag = 1;
        // The target is deliberately given slot 3. After the reopen the same object number, 55, is
        // expected with the slot the section has then, so the slot given here must not survive.
        const _LS_OBJID target = VantuMakeId(3, 2, 55);
        std::memcpy(&oNumbering.objectId, &target, sizeof target);
        ASSERT_EQ(L_OSSetOLineNumbering(s, oNumbering), L_OK);
        // The value 9 is no named start property. The setter takes it as it is and the record must
        // carry it unchanged.
        ASSERT_EQ(L_OSSetStartProperty(s, static_cast<_LE_SECTIONSTART>(9)), L_OK);
        ASSERT_EQ(L_OSSetHdrPosition(s, -5), L_OK);
        ASSERT_EQ(L_OSSetFooterPosition(s, 700), L_OK);
        // This has to come before the header is set: slot mask 7 below includes the first-page
        // slot, which is refused while the first page is not switched on. The value 5 is kept as
        // given, not reduced to 1.
        ASSERT_EQ(L_OSSetDifferentHdrFooterFirstPage(s, 5), L_OK);
        const _LS_OBJID h = NewHdrFooter(s);
        // The slot argument is a sum of bits: 1 for the first page, 2 for odd pages, 4 for even
        // pages. So 7 puts the one header into all three slots, and the footer call fills the odd
        // slot alone.
        ASSERT_EQ(L_OSSetHdr(s, 7, h), L_OK) << LastMessage();
        ASSERT_EQ(L_OSSetFooter(s, 2, h), L_OK) << LastMessage();
        // The children and the section were each left open once when made. These locks are given
        // back before the file is closed and opened again.
        OutTable()->Unlock(VantuIdLocal(h));
        OutTable()->Unlock(VantuIdLocal(box));
        OutTable()->Unlock(VantuIdLocal(rule));
        OutTable()->Unlock(VantuIdLocal(s));

        Reopen();
        s = FirstSection();
        ASSERT_NE(s, 0u);
        _LS_PAGESIZE page{};
        ASSERT_EQ(L_OSGetPageSize(s, &page), L_OK);
        EXPECT_EQ(page.width, 10000);
        _LS_MARGIN margins{};
        ASSERT_EQ(L_OSGetMargins(s, &margins), L_OK);
        EXPECT_EQ(margins.left, 700);
        // The second column was set with a gap of 700 but reads back with 0, because the last
        // column has nothing to its right to be separated from.
        EXPECT_EQ(Columns(s), (Cols{{3000, 500}, {3000, 0}}));
        _LS_LINEATTR line{};
        ASSERT_EQ(L_OSGetLineType(s, &line), L_OK);
        EXPECT_EQ(line.color, 0x123456u);
        const int32_t* g = nullptr;
        int32_t n = 0;
        ASSERT_EQ(L_OSGetGrid(s, &g, &n), L_OK);
        ASSERT_EQ(n, 3);
        EXPECT_EQ(g[1], -6);
        uint32_t value = 0;
        ASSERT_EQ(L_OSGetDoubleSide(s, &value), L_OK);
        EXPECT_EQ(value, 1u);
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_OSGetOutputFileName(s, &name), L_OK);
        EXPECT_EQ(std::u16string(name), u"Teil \u00e9\u4e2d.rtf") << "UTF-8 carries the name in old files";
        ASSERT_EQ(L_OSGetBackgroundColor(s, &value), L_OK);
        EXPECT_EQ(value, 0xABCDEFu);
        ASSERT_EQ(L_OSGetStartPageNumber(s, &value), L_OK);
        EXPECT_EQ(value, c.hasStartPage ? 5u : 0u);
        _LE_TEXTDIRECTION direction{};
        ASSERT_EQ(L_OSGetTextDirection(s, &direction), L_OK);
        EXPECT_EQ(uint32_t(direction), c.hasStartPage ? 1u : 0u);
        _LS_LINENUMBERINGATTR numbering{};
        ASSERT_EQ(L_OSGetLineNumbering(s, &numbering), L_OK);
        EXPECT_EQ(numbering.value1, c.hasNumbering ? 3 : -1);
        _LS_OLINENUMBERINGATTR o{};
        ASSERT_EQ(L_OSGetOLineNumbering(s, &o), L_OK);
        EXPECT_EQ(o.value1, c.hasNumbering ? 9 : 0);
        _LS_OBJID got = 0;
        std::memcpy(&got, &o.objectId, sizeof got);
        EXPECT_EQ(got, c.hasNumbering ? VantuMakeId(VantuIdSlot(s), 2, 55) : 0u)
            << "given in the section's slot";
        _LE_SECTIONSTART start{};
        ASSERT_EQ(L_OSGetStartProperty(s, &start), L_OK);
        EXPECT_EQ(uint32_t(start), 9u);
        int32_t pos = 0;
        ASSERT_EQ(L_OSGetHdrPosition(s, &pos), L_OK);
        EXPECT_EQ(pos, -5);
        ASSERT_EQ(L_OSIsDifferentHdrFooterFirstPage(s, &value), L_OK);
        EXPECT_EQ(value, 5u);
        // h was obtained before the reopen, so this also shows that the header kept its object
        // number and that the file came back in the same slot.
        EXPECT_EQ(Hdr(s, 1), h);
        EXPECT_EQ(Hdr(s, 4), h);
        EXPECT_EQ(Footer(s, 2), h);
        EXPECT_EQ(Footer(s, 4), 0u);
        uint32_t count = 0;
        ASSERT_EQ(L_OSGetNumberOfBox(s, &count), L_OK);
        EXPECT_EQ(count, 1u);
        ASSERT_EQ(L_OSGetNumberOfRuleLine(s, &count), L_OK);
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(Walk(s, par, 0, [&](_LS_OBJID* id, L_OBJTYPE*) { return L_OSNextBoxId(s, id, nullptr); }),
                  (Ids{box}))
            << "the box keeps its paragraph";
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

// Pins the section's own part of the record byte by byte. Only the end of the record is compared,
// so what is written ahead of the margins is left out; a change in field order, width or default
// value shows up here.
TEST_F(Sections, ANewSectionsRecordEndsInTheStoredLayout) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    Section(s).Write(written);
    std::vector<uint8_t> expected;
    // Appends a value as four bytes, lowest first: 12240 is 0x2FD0 and becomes D0 2F 00 00.
    auto word = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) expected.push_back(uint8_t(v >> (8 * k)));
    };
    for (int k = 0; k < 4; ++k) word(0); // margins
    word(0);                             // no columns
    word(L_LS_NOSET), word(20), word(0x80000000u);
    word(12240), word(15840);
    word(L_SSTART_CONTINUOUS), word(360), word(360);
    for (int k = 0; k < 6; ++k) word(0); // slots
    word(0), word(0), word(0);           // first page, grids, double side
    word(0);                             // empty file name
    word(0xFF000002u), word(0), word(0); // background, start page, direction
    word(0xFFFFFFFFu), word(0), word(0); // line numbering
    for (int k = 0; k < 17; ++k) word(0);
    // The expected part is 46 words, or 184 bytes. Without this check a shorter record would make
    // the subtraction below point ahead of the data.
    ASSERT_GE(written.GetLength(), expected.size());
    const std::vector<uint8_t> tail(written.GetData() + written.GetLength() - expected.size(),
                                    written.GetData() + written.GetLength());
    EXPECT_EQ(tail, expected);
}

TEST_F(Sections, TheDumpShowsTheSetupInItsOwnWords) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    auto dump = [&] {
        // The buffer is filled with zeros and cut at the first one, so the comparison sees only
        // the text Dump wrote.
        std::string text(8192, '\0');
        Section(s).Dump(text.data(), text.size());
        return std::string(text.c_str());
    };
    std::string text = dump();
    EXPECT_EQ(text.find("********** CLOSection **********\n"), 0u);
    const size_t first = text.find("Paragraphlike List: ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(text.find("Paragraphlike List: ", first + 1), std::string::npos)
        << "the box list under the same label";
    EXPECT_NE(text.find("Start Page Num: FALSE"), std::string::npos);
    EXPECT_NE(text.find("Line Numbering: None"), std::string::npos);
    ASSERT_EQ(L_OSSetStartPageNumber(s, 5), L_OK);
    ASSERT_EQ(L_OSSetStartProperty(s, static_cast<_LE_SECTIONSTART>(9)), L_OK);
    ASSERT_EQ(L_OSSetLineNumbering(s, _LS_LINENUMBERINGATTR{2, 3, 1}), L_OK);
    text = dump();
    EXPECT_NE(text.find("Start Page Num: TRUE"), std::string::npos);
    EXPECT_NE(text.find("sectionStart: Unknown Type"), std::string::npos);
    // The three numbers set above appear in order, with the 1 of the last one printed as TRUE.
    EXPECT_NE(text.find("Line Numbering: 2, 3, TRUE, 0, FALSE, "), std::string::npos) << text;
}

TEST_F(Sections, DamagedOrCutRecordsFailCleanly) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    // Margins of their own mark where the column count follows.
    ASSERT_EQ(L_OSSetMargins(s, _LS_MARGIN{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}), L_OK);
    const int32_t grids[] = {1, 2};
    ASSERT_EQ(L_OSSetGrid(s, grids, 2), L_OK);
    const std::vector<uint8_t> body = otest::RecordBody(Section(s));
    auto load = [&](const std::vector<uint8_t>& bytes) {
        return otest::LoadRecord<CLOSection>(OutTable(), 47, bytes);
    };
    EXPECT_EQ(load(body), vtest::Caught{});
    // Cuts the record at every length from 0 to one byte short of complete. Each must raise a
    // failure, so no field may be optional or silently filled in at the end of a record of this
    // version.
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
    const size_t columnCount = otest::AfterMark(body);
    ASSERT_LT(columnCount, body.size());
    // The grid count stands after the column count (0 columns), line, page, start, positions,
    // slots and the first-page flag.
    const size_t gridCount = columnCount + 4 + 12 + 8 + 4 + 8 + 24 + 4;
    // Confirms the offset before it is used: the grid set above has two entries, so the low byte
    // of its count must be 2.
    ASSERT_EQ(body[gridCount], 2);
    for (size_t at : {columnCount, gridCount})
        for (uint32_t bad : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u}) {
            std::vector<uint8_t> bytes = body;
            std::memcpy(&bytes[at], &bad, 4);
            EXPECT_EQ(load(bytes), (vtest::Caught{L_FERROR_FILEFORMAT, "Data Length",
                                                  VantuMakeId(VantuIdSlot(s), L_PAGE_OUTPUTDOC, 99)}))
                << at << " " << bad;
        }
}

// ---- page setup -----------------------------------------------------------------------------------

TEST_F(Sections, ColumnsFillTheAvailableWidthAndRefuseWhatCannotFit) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    ASSERT_EQ(L_OSSetMargins(s, _LS_MARGIN{0, 0, 1440, 1440}), L_OK);
    EXPECT_EQ(Columns(s), (Cols{{9360, 0}})) << "the implicit column follows the margins";
    ASSERT_EQ(L_OSSetEqualTextColumns(s, 3, 2880), L_OK);
    // Available are 12240 - 2880 = 9360. Three columns use 8640, and the remaining 720 are split
    // over two gaps of 360.
    EXPECT_EQ(Columns(s), (Cols{{2880, 360}, {2880, 360}, {2880, 0}}));
    ASSERT_EQ(L_OSSetEqualTextColumns(s, 4, 2000), L_OK);
    // Four columns use 8000 of 9360. The remaining 1360 over three gaps gives 453 each with 1 left
    // over, which goes to the last column, so the sizes and gaps still add up to exactly 9360.
    EXPECT_EQ(Columns(s), (Cols{{2000, 453}, {2000, 453}, {2000, 453}, {2001, 0}}));
    ASSERT_EQ(L_OSSetMargins(s, _LS_MARGIN{0, 0, 0, 0}), L_OK);
    EXPECT_EQ(Columns(s).back(), std::make_pair(2001, 0)) << "stored sizes stay as computed";

    struct Bad {
        int32_t count, width;
        const char* message;
    };
    // Several rows would pass if count times width were computed in 32 bits: 0x10000 * 0x10000
    // wraps to 0, and 2 * -2147483647 wraps to 2. With a width of 0 the product always fits, so
    // the number of columns needs a limit of its own.
    const Bad bad[] = {{0, 100, "negative column number"},
                       {-3, 100, "negative column number"},
                       {2, 7000, "too big column size"},
                       {0x10000, 0x10000, "too big column size"},
                       {2, -2147483647, "too big column size"},
                       // More columns than the 12240 units of the width, whatever the width given.
                       {12241, 0, "too big column size"},
                       {0x7FFFFFFF, 0, "too big column size"},
                       {0x7FFFFFFF, -100, "too big column size"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.message);
        EXPECT_EQ(L_OSSetEqualTextColumns(s, b.count, b.width), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), b.message);
        // Four columns are left from the last successful call, so a refused call must not have
        // cleared or resized them.
        EXPECT_EQ(Columns(s).size(), 4u) << "nothing changed";
    }
    // A single equal column is the implicit one: no sizes, and the record stays readable.
    ASSERT_EQ(L_OSSetEqualTextColumns(s, 1, 500), L_OK);
    EXPECT_EQ(Columns(s), (Cols{{12240, 0}}));

    const _LS_COLUMNSIZE two[] = {{3000, 500}, {3000, 700}};
    ASSERT_EQ(L_OSSetColumns(s, 2, two), L_OK);
    EXPECT_EQ(Columns(s), (Cols{{3000, 500}, {3000, 0}}));
    EXPECT_EQ(L_OSSetColumns(s, -1, two), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative number of column");
    EXPECT_EQ(L_OSSetColumns(s, 2, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(Columns(s).size(), 2u);
    // A null array is accepted only together with a count of 0, which removes the stored columns
    // and brings back the implicit one.
    ASSERT_EQ(L_OSSetColumns(s, 0, nullptr), L_OK);
    EXPECT_EQ(Columns(s), (Cols{{12240, 0}}));
    int32_t n = 0;
    EXPECT_EQ(L_OSGetColumns(s, &n, nullptr), L_ERROR_PARAMETER);

    OutTable()->Unlock(VantuIdLocal(s));
    ASSERT_EQ(L_OSSetEqualTextColumns(s, 1, 500), L_OK);
    // After the reopen the section comes from its record, so this checks that a setting of one
    // equal column is written in a form that loads again.
    Reopen();
    EXPECT_EQ(Columns(FirstSection()), (Cols{{12240, 0}}));
}

// Covers the refused arguments first, then the values that clear a field, and last a file opened
// read-only, where each setter that would change something must return the read-only error.
TEST_F(Sections, SettersCheckTheirValuesAndAReadOnlyFileRefusesThem) {
    NewStorage();
    _LS_OBJID s = L_ODAddSection(out);
    EXPECT_EQ(L_OSSetMargins(s, _LS_MARGIN{1, 1, 1, -1}), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative margins");
    // Preset to 9 so that the 0 read back is known to come from the getter.
    _LS_MARGIN m{9, 9, 9, 9};
    ASSERT_EQ(L_OSGetMargins(s, &m), L_OK);
    EXPECT_EQ(m.top, 0) << "none of the four is stored";
    EXPECT_EQ(L_OSSetGrid(s, nullptr, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative number of grid");
    EXPECT_EQ(L_OSSetGrid(s, nullptr, 2), L_ERROR_PARAMETER);
    const int32_t g[] = {4, 5};
    ASSERT_EQ(L_OSSetGrid(s, g, 2), L_OK);
    ASSERT_EQ(L_OSSetGrid(s, nullptr, 0), L_OK);
    const int32_t* values = nullptr;
    int32_t count = 9;
    ASSERT_EQ(L_OSGetGrid(s, &values, &count), L_OK);
    EXPECT_EQ(count, 0);
    ASSERT_EQ(L_OSSetOutputFileName(s, u"x"), L_OK);
    ASSERT_EQ(L_OSSetOutputFileName(s, nullptr), L_OK);
    const VWCHAR* name = nullptr;
    ASSERT_EQ(L_OSGetOutputFileName(s, &name), L_OK);
    EXPECT_EQ(std::u16string(name), u"") << "a null name is the empty one";
    ASSERT_EQ(L_OSSetLineType(s, _LS_LINEATTR{L_LS_NOSET, 99, 1}), L_OK);
    _LS_LINEATTR line{};
    ASSERT_EQ(L_OSGetLineType(s, &line), L_OK);
    EXPECT_EQ(line.width, 20) << "no style given changes nothing";
    OutTable()->Unlock(VantuIdLocal(s));

    Reopen(1);
    s = FirstSection();
    const RECERR refused = L_ERROR_READONLY;
    EXPECT_EQ(L_OSSetPageSize(s, _LS_PAGESIZE{1, 1}), refused);
    EXPECT_EQ(L_OSSetMargins(s, _LS_MARGIN{}), refused);
    EXPECT_EQ(L_OSSetColumns(s, 0, nullptr), refused);
    EXPECT_EQ(L_OSSetEqualTextColumns(s, 2, 10), refused);
    EXPECT_EQ(L_OSSetGrid(s, g, 2), refused);
    EXPECT_EQ(L_OSSetOutputFileName(s, u""), refused);
    EXPECT_EQ(L_OSSetStartProperty(s, L_SSTART_CONTINUOUS), refused);
    EXPECT_EQ(L_OSSetHdr(s, 2, 0), refused);
    EXPECT_EQ(L_OSSetDifferentHdrFooterFirstPage(s, 1), refused);
    // Nothing has been saved for pasting here, which in a writable file gives an object identifier
    // error. Getting the read-only error instead shows that this check comes first.
    EXPECT_EQ(L_OSInsertThisPar(s, 0), refused);
    EXPECT_EQ(L_OSChangeBoxRuleLineOrder(s, 0, 0), refused);
    // The exception among the setters: with no style given there is nothing to change, so the call
    // succeeds even in a read-only file.
    EXPECT_EQ(L_OSSetLineType(s, _LS_LINEATTR{L_LS_NOSET, 1, 1}), L_OK);
    EXPECT_EQ(L_OSDeleteSection(s), refused);
    EXPECT_EQ(L_OSSave(s), refused);
}

// ---- headers and footers ------------------------------------------------------------------------------

TEST_F(Sections, SlotsTakeOnlyTheSectionsHeadersAndDeleteWhatNoSlotNames) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out), other = L_ODAddSection(out);
    const _LS_OBJID h1 = NewHdrFooter(s), h2 = NewHdrFooter(s), foreign = NewHdrFooter(other);

    // What a slot refuses, changing nothing.
    EXPECT_EQ(L_OSSetHdr(s, 2, other), L_ERROR_OBJTYPE) << "a section is no header";
    EXPECT_EQ(L_OSSetHdr(s, 2, foreign), L_ERROR_OBJID) << "another section's header";
    EXPECT_EQ(L_OSSetHdr(s, 2, VantuMakeId(1, L_PAGE_OUTPUTDOC, 999)), L_ERROR_OBJID);
    EXPECT_EQ(L_OSSetHdr(s, 1, h1), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "No different first header");
    // Mask 3 asks for the first-page and the odd slot together. The first page is switched off, so
    // the whole call is refused and the odd slot stays empty too, as checked below.
    EXPECT_EQ(L_OSSetFooter(s, 3, h1), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "No different first footer");
    EXPECT_EQ(Hdr(s, 2), 0u);
    EXPECT_EQ(Footer(s, 2), 0u);
    _LS_OBJID got = 5;
    // The getter answers for one slot at a time: 0 names none, 3 and 6 name two each, and 8 is no
    // slot. The result is set to 0 even when the call fails.
    for (uint32_t which : {0u, 3u, 6u, 8u}) {
        EXPECT_EQ(L_OSGetHdr(s, which, &got), L_ERROR_PARAMETER);
        EXPECT_EQ(got, 0u);
    }

    // Shared slots: the replaced object survives while any slot, header or footer, names it.
    ASSERT_EQ(L_OSSetHdr(s, 6, h1), L_OK);
    ASSERT_EQ(L_OSSetFooter(s, 2, h1), L_OK);
    uint32_t flag = 9;
    ASSERT_EQ(L_OSIsDifferentHdrFooterOddEvenPage(s, &flag), L_OK);
    // The headers are the same on odd and even pages, so the flag comes from the footers alone,
    // where h1 stands against an empty slot.
    EXPECT_EQ(flag, 1u) << "odd footer without even footer";
    ASSERT_EQ(L_OSSetHdr(s, 6, h2), L_OK);
    EXPECT_TRUE(Exists(h1)) << "the odd footer still names it";
    ASSERT_EQ(L_OSSetHdr(s, 2, h2), L_OK);
    EXPECT_TRUE(Exists(h2)) << "setting a slot to what it holds deletes nothing";
    ASSERT_EQ(L_OSSetFooter(s, 2, 0), L_OK);
    EXPECT_FALSE(Exists(h1)) << "no slot names it any more";
    ASSERT_EQ(L_OSIsDifferentHdrFooterOddEvenPage(s, &flag), L_OK);
    EXPECT_EQ(flag, 0u);

    // First page: only while switched on; switching off empties the slots and drops what only
    // they named.
    ASSERT_EQ(L_OSSetDifferentHdrFooterFirstPage(s, 5), L_OK);
    ASSERT_EQ(L_OSIsDifferentHdrFooterFirstPage(s, &flag), L_OK);
    EXPECT_EQ(flag, 5u);
    const _LS_OBJID first = NewHdrFooter(s);
    ASSERT_EQ(L_OSSetHdr(s, 1, first), L_OK);
    ASSERT_EQ(L_OSSetFooter(s, 1, h2), L_OK);
    ASSERT_EQ(L_OSSetDifferentHdrFooterFirstPage(s, 0), L_OK);
    EXPECT_EQ(Hdr(s, 1), 0u);
    EXPECT_EQ(Footer(s, 1), 0u);
    EXPECT_FALSE(Exists(first));
    EXPECT_TRUE(Exists(h2)) << "the odd and even headers still name it";

    // A header deleted by itself leaves no slot naming it, and the slot takes a new one.
    OutTable()->GetObject(VantuIdLocal(h2))->Delete();
    EXPECT_EQ(Hdr(s, 2), 0u);
    EXPECT_EQ(Hdr(s, 4), 0u);
    const _LS_OBJID h3 = NewHdrFooter(s);
    ASSERT_EQ(L_OSSetHdr(s, 2, h3), L_OK);
    EXPECT_EQ(Hdr(s, 2), h3);
}

TEST_F(Sections, ADeletedSectionTakesItsContentBoxesRuleLinesAndHeadersWithIt) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    const _LS_OBJID h = NewHdrFooter(s), spare = NewHdrFooter(s);
    // The same header fills two slots, so the deletion meets its identifier twice and must still
    // succeed.
    ASSERT_EQ(L_OSSetHdr(s, 6, h), L_OK);
    ASSERT_EQ(L_OSSetFooter(s, 2, spare), L_OK);
    const _LS_OBJID box = NewBox(s, 0), rule = NewRuleLine(s, 0);
    ASSERT_EQ(L_OSDeleteSection(s), L_OK) << LastMessage();
    for (_LS_OBJID id : {s, h, spare, box, rule}) EXPECT_FALSE(Exists(id)) << id;
    uint32_t n = 9;
    ASSERT_EQ(L_ODGetNumberOfSection(out, &n), L_OK);
    EXPECT_EQ(n, 0u);
}

// ---- lists ------------------------------------------------------------------------------------------

TEST_F(Sections, PastesTakeOnlyWhatTheListHolds) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out), t = L_ODAddSection(out);
    EXPECT_EQ(L_OSInsertThisPar(s, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");

    // A section is neither content nor a box.
    ASSERT_EQ(L_OSSave(t), L_OK);
    EXPECT_EQ(L_OSInsertThisPar(s, 0), L_ERROR_OBJTYPE);
    ASSERT_EQ(L_OSSave(t), L_ERROR_OBJID) << "not listed any more";
    uint32_t n = 9;
    ASSERT_EQ(L_OSGetNumberOfParPicTable(s, &n), L_OK);
    EXPECT_EQ(n, 0u);

    // A box moves from the box list into the content list (as a flow box); a rule line is no
    // content, but goes back into the box list.
    const _LS_OBJID par = VantuMakeId(VantuIdSlot(s), L_PAGE_OUTPUTDOC, 500);
    const _LS_OBJID box = NewBox(s, 0), rule = NewRuleLine(s, 0);
    // The box is pasted before the rule line is saved, because a paste takes the object saved
    // last. After the loop the rule line is the one waiting.
    for (_LS_OBJID id : {box, rule}) {
        vantu::SaveObject(*OutTable()->GetObject(VantuIdLocal(id)));
        OutTable()->Unlock(VantuIdLocal(id));
        if (id == box) {
            ASSERT_EQ(L_OSInsertThisFlowBox(s, 0), L_OK) << LastMessage();
        }
    }
    EXPECT_EQ(L_OSInsertThisPar(s, 0), L_ERROR_OBJTYPE);
    // Names the rule line again as the object to paste, so the next call does not depend on what
    // the refused paste left behind.
    OutTable()->PutIdToScratch(rule);
    ASSERT_EQ(L_OSInsertThisRuleLine(s, 0, par), L_OK) << LastMessage();
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(s, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(s, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, box);
    EXPECT_EQ(uint32_t(type), 40u);
    ASSERT_EQ(L_OSGetNumberOfBoxRuleLine(s, &n), L_OK);
    EXPECT_EQ(n, 1u);
    EXPECT_EQ(Walk(s, par, 0, [&](_LS_OBJID* i, L_OBJTYPE*) { return L_OSNextRuleLineId(s, i, nullptr); }),
              (Ids{rule}));
    // The flow box leaves the content list when it is deleted.
    OutTable()->GetObject(VantuIdLocal(box))->Delete();
    ASSERT_EQ(L_OSGetNumberOfParPicTable(s, &n), L_OK);
    EXPECT_EQ(n, 0u);
}

// The list holds b1, r1, b2, b3 in that order, with b2 belonging to paragraph q and the others to
// p. This lets each walk show whether it filters by paragraph, by kind or by both. Later steps
// change the list, so their order matters.
TEST_F(Sections, BoxListWalksAllEntriesOrThoseOfOneParagraph) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    const uint16_t slot = VantuIdSlot(s);
    const _LS_OBJID p = VantuMakeId(slot, L_PAGE_OUTPUTDOC, 900),
                    q = VantuMakeId(slot, L_PAGE_OUTPUTDOC, 901);
    const _LS_OBJID b1 = NewBox(s, p), r1 = NewRuleLine(s, p), b2 = NewBox(s, q), b3 = NewBox(s, p);
    auto nextBox = [&](_LS_OBJID* i, L_OBJTYPE*) { return L_OSNextBoxId(s, i, nullptr); };
    auto prevBox = [&](_LS_OBJID* i, L_OBJTYPE*) { return L_OSPrevBoxId(s, i, nullptr); };
    auto nextRule = [&](_LS_OBJID* i, L_OBJTYPE*) { return L_OSNextRuleLineId(s, i, nullptr); };
    auto nextEither = [&](_LS_OBJID* i, L_OBJTYPE* t) { return L_OSNextBoxRuleLineId(s, i, t, nullptr); };
    EXPECT_EQ(Walk(s, p, 0, nextBox), (Ids{b1, b3}));
    EXPECT_EQ(Walk(s, p, 1, nextBox), (Ids{b1, b3})) << "a restricted walk starts at its first entry";
    EXPECT_EQ(Walk(s, p, 0, nextRule), (Ids{r1}));
    std::vector<L_OBJTYPE> types;
    EXPECT_EQ(Walk(s, p, 0, nextEither, &types), (Ids{b1, r1, b3}));
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{L_OBJTYPE(40), L_OBJTYPE(46), L_OBJTYPE(40)}));
    EXPECT_EQ(Walk(s, 0, 0, nextBox), (Ids{b1, b2, b3}));
    EXPECT_EQ(Walk(s, 0, 1, prevBox), (Ids{b3, b2, b1}));
    _LS_OBJID id = 7;
    ASSERT_EQ(L_OSPrevBoxId(s, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u) << "and null again";
    EXPECT_EQ(Walk(s, 0, 0, nextRule), (Ids{r1}));

    // The head walk ignores the restriction.
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(s, q, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextHeadBoxId(s, &id, nullptr), L_OK);
    EXPECT_EQ(id, b2);
    ASSERT_EQ(L_OSNextHeadBoxId(s, &id, nullptr), L_OK);
    EXPECT_EQ(id, b3);

    // A prepared entry that left the list is not handed out.
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(s, p, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextBoxId(s, &id, nullptr), L_OK);
    EXPECT_EQ(id, b1);
    OutTable()->GetObject(VantuIdLocal(b3))->Delete();
    ASSERT_EQ(L_OSNextBoxId(s, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u);

    uint32_t boxes = 0, rules = 0, all = 0;
    ASSERT_EQ(L_OSGetNumberOfBox(s, &boxes), L_OK);
    ASSERT_EQ(L_OSGetNumberOfRuleLine(s, &rules), L_OK);
    ASSERT_EQ(L_OSGetNumberOfBoxRuleLine(s, &all), L_OK);
    EXPECT_EQ(boxes + rules, all);
    EXPECT_EQ(all, 3u);
    // Refused because b3 was deleted above. The following call names two listed boxes and
    // succeeds, and b1 still comes ahead of b2 in the walk further down.
    EXPECT_EQ(L_OSChangeBoxRuleLineOrder(s, b1, b3), L_ERROR_OBJID);
    EXPECT_EQ(L_OSChangeBoxRuleLineOrder(s, b1, b2), L_OK);

    // The relative-to services the children call.
    uint32_t para = 0;
    // These services work with local numbers, not full identifiers, so the answer is 901 and not q
    // itself.
    Section(s).GetRelativeToParId(VantuIdLocal(b2), &para);
    EXPECT_EQ(para, 901u);
    Section(s).SetRelativeToParId(VantuIdLocal(b2), 900);
    EXPECT_EQ(Walk(s, p, 0, nextBox), (Ids{b1, b2}));
    uint32_t count = 0;
    Section(s).GetNumberOfRelative(900, &count);
    // Counts boxes and rule lines alike: b1, r1 and, since the line above moved it, b2.
    EXPECT_EQ(count, 3u);

    // Walking a section the caller has not opened warns and goes on; close only releases the
    // caller's own lock.
    OutTable()->Unlock(VantuIdLocal(s));
    // Clears the last error so that the warning checked below can only come from creating the
    // iterator, which itself returns L_OK.
    L_DeleteLastError();
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_OSCreateBoxRuleLineIterator(s, &it), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    ASSERT_EQ(L_OSDeleteBoxRuleLineIterator(s, it), L_OK);
    // The test holds no lock on the section at this point. A close without an open must leave the
    // count as it was, and an open followed by a close must bring it back to the same number.
    const int32_t locks = OutTable()->GetLockCount(VantuIdLocal(s));
    ASSERT_EQ(L_OSCloseSection(s), L_OK);
    EXPECT_EQ(OutTable()->GetLockCount(VantuIdLocal(s)), locks);
    ASSERT_EQ(L_OSOpenSection(s), L_OK);
    ASSERT_EQ(L_OSCloseSection(s), L_OK);
    EXPECT_EQ(OutTable()->GetLockCount(VantuIdLocal(s)), locks);
}

} // namespace
