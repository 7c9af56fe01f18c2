// Output sections through their exports: the record at every file version it names, the page
// setup with its checks, the header and footer slots, the content and box-list walks and pastes,
// and what a deletion takes with it. The header/footer, box and rule-line classes are stood in for
// by objects of their types with nothing but their base part.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "OutTest.h"
#include "VantuOutSection.h"
#include "blocks/ChildList.h"
#include "blocks/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "output/LOSection.h"
#include "support/Failures.h"

namespace {

using otest::LastCode;
using otest::LastMessage;
using otest::OutTest;

template <uint32_t Type> class StandIn : public CVantuObject {
public:
    StandIn(CVantuObjList* table, uint32_t parent) : CVantuObject(table, Type, parent) {}
    StandIn(CVantuObjList* table, CLObjData& record) : CVantuObject(table, Type, record) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};
using HdrFooter = StandIn<42>;
using Box = StandIn<40>;
using RuleLine = StandIn<46>;

using Ids = std::vector<_LS_OBJID>;
using Cols = std::vector<std::pair<int32_t, int32_t>>;

class Sections : public OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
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
        OutTest::TearDown();
    }
    CLOSection& Section(_LS_OBJID s) {
        return *static_cast<CLOSection*>(OutTable()->FindEntry(VantuIdLocal(s))->object);
    }
    // A child of the section as the later families will make them (opened once, like a new child).
    _LS_OBJID NewHdrFooter(_LS_OBJID s) {
        const uint32_t local = vantu::EnterNewChild(Section(s), vantu::ChildList::MakeChild<HdrFooter>, [](uint32_t) {});
        return OutTable()->MakeObjId(local);
    }
    _LS_OBJID NewBox(_LS_OBJID s, _LS_OBJID par) {
        return Section(s).NewInBoxList(vantu::ChildList::MakeChild<Box>, false, par);
    }
    _LS_OBJID NewRuleLine(_LS_OBJID s, _LS_OBJID par) {
        return Section(s).NewInBoxList(vantu::ChildList::MakeChild<RuleLine>, true, par);
    }
    bool Exists(_LS_OBJID id) { return OutTable()->Exists(VantuIdLocal(id)); }
    _LS_OBJID FirstSection() {
        _LS_OBJID s = 0;
        EXPECT_EQ(L_ODInitSectionIterator(out, nullptr, 0), L_OK);
        EXPECT_EQ(L_ODNextSectionId(out, &s, nullptr), L_OK);
        return s;
    }
    _LS_OBJID Hdr(_LS_OBJID s, uint32_t which) {
        _LS_OBJID h = 7;
        EXPECT_EQ(L_OSGetHdr(s, which, &h), L_OK);
        return h;
    }
    _LS_OBJID Footer(_LS_OBJID s, uint32_t which) {
        _LS_OBJID h = 7;
        EXPECT_EQ(L_OSGetFooter(s, which, &h), L_OK);
        return h;
    }
    Cols Columns(_LS_OBJID s) {
        int32_t n = -1;
        const _LS_COLUMNSIZE* c = nullptr;
        EXPECT_EQ(L_OSGetColumns(s, &n, &c), L_OK);
        Cols out;
        for (int32_t i = 0; c && i < n; ++i) out.emplace_back(c[i].width, c[i].spaceAfter);
        return out;
    }
    // The box-list walk with the given step after an init relative to `par`.
    template <class Step> Ids Walk(_LS_OBJID s, _LS_OBJID par, int32_t fromEnd, Step step, std::vector<L_OBJTYPE>* types = nullptr) {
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
    EXPECT_EQ(L_OSGetPageSize(s, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OSGetPageSize(out, &page), L_ERROR_OBJTYPE);
}

TEST_F(Sections, EveryFieldSurvivesAReopenAtEveryVersionItsRecordNames) {
    struct Case {
        uint32_t version;
        bool hasStartPage, hasNumbering;
    };
    const Case cases[] = {{L_VANTU_VERSION, true, true}, {0x2000, true, true}, {0x1020, true, true},
                          {0x101F, true, false},         {0x1010, true, false}, {0x1001, false, false},
                          {0x1000, false, false},        {0xFFFFFFFFu, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        NewStorage(c.version);
        _LS_OBJID s = L_ODAddSection(out);
        ASSERT_NE(s, 0u);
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
        const _LS_OBJID target = VantuMakeId(3, 2, 55);
        std::memcpy(&oNumbering.objectId, &target, sizeof target);
        ASSERT_EQ(L_OSSetOLineNumbering(s, oNumbering), L_OK);
        ASSERT_EQ(L_OSSetStartProperty(s, static_cast<_LE_SECTIONSTART>(9)), L_OK);
        ASSERT_EQ(L_OSSetHdrPosition(s, -5), L_OK);
        ASSERT_EQ(L_OSSetFooterPosition(s, 700), L_OK);
        ASSERT_EQ(L_OSSetDifferentHdrFooterFirstPage(s, 5), L_OK);
        const _LS_OBJID h = NewHdrFooter(s);
        ASSERT_EQ(L_OSSetHdr(s, 7, h), L_OK) << LastMessage();
        ASSERT_EQ(L_OSSetFooter(s, 2, h), L_OK) << LastMessage();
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
        EXPECT_EQ(got, c.hasNumbering ? VantuMakeId(VantuIdSlot(s), 2, 55) : 0u) << "given in the section's slot";
        _LE_SECTIONSTART start{};
        ASSERT_EQ(L_OSGetStartProperty(s, &start), L_OK);
        EXPECT_EQ(uint32_t(start), 9u);
        int32_t pos = 0;
        ASSERT_EQ(L_OSGetHdrPosition(s, &pos), L_OK);
        EXPECT_EQ(pos, -5);
        ASSERT_EQ(L_OSIsDifferentHdrFooterFirstPage(s, &value), L_OK);
        EXPECT_EQ(value, 5u);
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

TEST_F(Sections, DamagedOrCutRecordsFailCleanly) {
    NewStorage();
    const _LS_OBJID s = L_ODAddSection(out);
    // Margins of their own mark where the column count follows.
    ASSERT_EQ(L_OSSetMargins(s, _LS_MARGIN{0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A, 0x5A5A5A5A}), L_OK);
    const int32_t grids[] = {1, 2};
    ASSERT_EQ(L_OSSetGrid(s, grids, 2), L_OK);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    Section(s).Write(written);
    const std::vector<uint8_t> body(written.GetData(), written.GetData() + written.GetLength());
    auto load = [&](const std::vector<uint8_t>& bytes) {
        CLObjData record;
        record.SetVersion(L_VANTU_VERSION);
        record.SetType(47);
        record.SetLocalId(99);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return vtest::Catch([&] { CLOSection loaded(OutTable(), record); });
    };
    EXPECT_EQ(load(body), vtest::Caught{});
    for (size_t n = 0; n < body.size(); ++n) EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
    const uint8_t mark[16] = {0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 0x5A};
    const auto found = std::search(body.begin(), body.end(), mark, mark + 16);
    ASSERT_NE(found, body.end());
    const size_t columnCount = size_t(found - body.begin()) + 16;
    // The grid count stands after the column count (0 columns), line, page, start, positions,
    // slots and the first-page flag.
    const size_t gridCount = columnCount + 4 + 12 + 8 + 4 + 8 + 24 + 4;
    ASSERT_EQ(body[gridCount], 2);
    for (size_t at : {columnCount, gridCount})
        for (uint32_t bad : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x10000u}) {
            std::vector<uint8_t> bytes = body;
            std::memcpy(&bytes[at], &bad, 4);
            EXPECT_EQ(load(bytes), (vtest::Caught{L_FERROR_FILEFORMAT, "Data Length", VantuMakeId(VantuIdSlot(s), L_PAGE_OUTPUTDOC, 99)}))
                << at << " " << bad;
        }
}

} // namespace
