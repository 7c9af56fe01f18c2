// A session save between two steps of a walk: the walk goes on with the next element.
//
// A save keeps every object in memory with its locks, so nothing that a caller walks is dropped,
// rebuilt or reset by it: not a child list's own cursor, not a cursor the caller created, not the
// walks of the page's word infos, of a word's alternatives, of the document's pages or of the
// logical page's runs of letters. Each walk below is taken once without saves, which gives the
// elements it must give, and once more with a session save before every step. Before each save
// every object of the files concerned is marked modified, so that the save writes every record
// anew (the lists, which are objects of their own, included).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogStyles.h"
#include "VantuLogPage.h"
#include "VantuObjects.h"
#include "VantuOutSection.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/TestSupport.h"

namespace {

using vtest::TempDir;

// What one home of the walks holds: a storage with a logical document, one page with a physical
// and a logical page, and an output document; or a page file by itself.
struct Home {
    _LS_OBJID storage = 0; // the identifier the save is given: the storage, or the page file's header
    _LS_OBJID document = 0;
    _LS_OBJID header = 0;
    _LS_OBJID physical = 0;
    _LS_OBJID logical = 0;
    _LS_OBJID output = 0;
};

// One walk: `init` starts it, `step` gives the next element ("" at the end), `done` lets go of
// what the walk made (a created cursor).
struct Walk {
    std::function<void()> init;
    std::function<std::string()> step;
    std::function<void()> done = [] {};
};

struct Row {
    std::string name;
    bool pageFileToo; // also walked in a page file of its own
    std::function<Walk(const Home&)> make;
};

std::string IdText(RECERR rc, _LS_OBJID id) {
    if (rc != L_OK) return "failed " + std::to_string(static_cast<uint32_t>(rc));
    return id ? std::to_string(id) : std::string();
}

std::string WordText(const VWCHAR* word) {
    std::string s;
    for (const VWCHAR* c = word; c && *c; ++c) s += static_cast<char>(*c);
    return s;
}

// The step of a child list, whatever the shape of its next function.
RECERR NextOf(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_ITERATOR), _LS_OBJID o, _LS_OBJID* c, L_ITERATOR h) {
    return f(o, c, h);
}
RECERR NextOf(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR), _LS_OBJID o, _LS_OBJID* c,
              L_ITERATOR h) {
    L_OBJTYPE type{};
    return f(o, c, &type, h);
}

using Holder = _LS_OBJID (*)(const Home&);
using Add = _LS_OBJID (*)(_LS_OBJID);

// A child list walked three ways: with the list's own cursor forwards, with a cursor the caller
// created forwards, and with the own cursor backwards from the end. The holder gets three
// children first.
template <class Create, class Delete, class Init, class Next, class Prev>
void ListRows(std::vector<Row>& rows, const std::string& name, Holder holder, Add add, Create create,
              Delete destroy, Init init, Next next, Prev prev) {
    auto make = [=](bool own, bool backwards) {
        return [=](const Home& home) {
            const _LS_OBJID h = holder(home);
            for (int i = 0; i < 3; ++i) EXPECT_NE(add(h), 0u) << name;
            auto cursor = std::make_shared<L_ITERATOR>(nullptr);
            if (!own) {
                EXPECT_EQ(create(h, cursor.get()), L_OK);
            }
            Walk w;
            w.init = [=] {
                if constexpr (std::is_invocable_v<Init, _LS_OBJID, L_ITERATOR, int32_t>)
                    EXPECT_EQ(init(h, *cursor, backwards ? 1 : 0), L_OK);
                else
                    EXPECT_EQ(init(h, *cursor, backwards ? 1u : 0u), L_OK);
            };
            w.step = [=] {
                _LS_OBJID id = 0;
                const RECERR rc = backwards ? NextOf(prev, h, &id, *cursor) : NextOf(next, h, &id, *cursor);
                return IdText(rc, id);
            };
            if (!own) w.done = [=] { EXPECT_EQ(destroy(h, *cursor), L_OK); };
            return w;
        };
    };
    const bool physical = name.rfind("PPG", 0) == 0 || name.rfind("PFR", 0) == 0;
    rows.push_back({name + "/own cursor", physical, make(true, false)});
    rows.push_back({name + "/created cursor", physical, make(false, false)});
    rows.push_back({name + "/backwards", physical, make(true, true)});
}

_LS_OBJID PhysicalOf(const Home& h) { return h.physical; }
_LS_OBJID LogicalOf(const Home& h) { return h.logical; }
_LS_OBJID DocumentOf(const Home& h) { return h.document; }
_LS_OBJID OutputOf(const Home& h) { return h.output; }
_LS_OBJID NewFrame(const Home& h) { return L_PPGAddPFrame(h.physical); }
_LS_OBJID NewArea(const Home& h) { return L_LPGAddLArea(h.logical); }
_LS_OBJID NewZone(const Home& h) { return L_PPGAddPZone(h.physical); }
_LS_OBJID NewSection(const Home& h) { return L_ODAddSection(h.output); }
_LS_OBJID AddBox(_LS_OBJID section) { return L_OSAddBox(section, 0); }
_LS_OBJID AddHeaderFooter(_LS_OBJID document) { return L_DDAddHdr(document); }
_LS_OBJID AddReference(_LS_OBJID zone) {
    const _LS_OBJID target = L_LOAddUserDefined(zone);
    return L_LOAddObjRef(zone, target) == L_OK ? target : 0;
}

// The five iterator calls of a family's list `Kind`, as every family names them.
#define LIST_ROWS(name, holder, add, Family, Kind)                                                             \
    ListRows(rows, name, holder, add, L_##Family##Create##Kind##Iterator, L_##Family##Delete##Kind##Iterator, \
             L_##Family##Init##Kind##Iterator, L_##Family##Next##Kind##Id, L_##Family##Prev##Kind##Id)

std::vector<Row> Rows() {
    std::vector<Row> rows;
    // The physical page's child lists, and a frame's.
    LIST_ROWS("PPG zones", PhysicalOf, L_PPGAddPZone, PPG, PZone);
    LIST_ROWS("PPG images", PhysicalOf, L_PPGAddPImage, PPG, PImage);
    LIST_ROWS("PPG rule lines", PhysicalOf, L_PPGAddPRuleLine, PPG, PRuleLine);
    LIST_ROWS("PPG fonts", PhysicalOf, L_PPGAddPFont, PPG, PFont);
    LIST_ROWS("PPG frames", PhysicalOf, L_PPGAddPFrame, PPG, PFrame);
    LIST_ROWS("PFR frames", NewFrame, L_PFRAddPFrame, PFR, PFrame);
    // Any object's user-defined data and references.
    LIST_ROWS("LO user-defined", NewZone, L_LOAddUserDefined, LO, UserDefined);
    LIST_ROWS("LO references", NewZone, AddReference, LO, ObjRef);
    // The logical page's lists and an area's.
    LIST_ROWS("LPG areas", LogicalOf, L_LPGAddLArea, LPG, Arealike);
    LIST_ROWS("LPG articles", LogicalOf, L_LPGAddLArticle, LPG, Article);
    LIST_ROWS("LPG extra framed", LogicalOf, L_LPGAddExtraLFramed, LPG, ExtraLFramed);
    LIST_ROWS("LPG collections", LogicalOf, L_LPGAddLCollection, LPG, LCollection);
    LIST_ROWS("LPG para styles", LogicalOf, L_LPGAddLParaStyle, LPG, LParaStyle);
    LIST_ROWS("LPG char styles", LogicalOf, L_LPGAddLCharStyle, LPG, LCharStyle);
    LIST_ROWS("LPG fonts", LogicalOf, L_LPGAddLFont, LPG, LFont);
    LIST_ROWS("LA paragraphs", NewArea, L_LAAddLPara, LA, LParlike);
    // The logical document's lists.
    LIST_ROWS("DD para styles", DocumentOf, L_DDAddDParaStyle, DD, DParaStyle);
    LIST_ROWS("DD char styles", DocumentOf, L_DDAddDCharStyle, DD, DCharStyle);
    LIST_ROWS("DD headers and footers", DocumentOf, AddHeaderFooter, DD, DHdrFooter);
    LIST_ROWS("DD group attributes", DocumentOf, L_DDAddDGroupAttr, DD, DGroupAttr);
    LIST_ROWS("DD para attributes", DocumentOf, L_DDAddDParaAttr, DD, DParaAttr);
    LIST_ROWS("DD fonts", DocumentOf, L_DDAddDFont, DD, DFont);
    LIST_ROWS("DD collections", DocumentOf, L_DDAddDCollection, DD, DCollection);
    // The output document's lists and a section's boxes.
    LIST_ROWS("OD sections", OutputOf, L_ODAddSection, OD, Section);
    LIST_ROWS("OD para attributes", OutputOf, L_ODAddDParaAttr, OD, DParaAttr);
    LIST_ROWS("OS paragraphs", NewSection, L_OSAddPar, OS, ParPicTable);
    ListRows(rows, "OS boxes", NewSection, AddBox, L_OSCreateBoxRuleLineIterator, L_OSDeleteBoxRuleLineIterator,
             [](_LS_OBJID section, L_ITERATOR it, int32_t fromEnd) {
                 return L_OSInitBoxRuleLineIterator(section, 0, it, fromEnd);
             },
             L_OSNextBoxRuleLineId, L_OSPrevBoxRuleLineId);

    // The walks with one cursor of their own.
    // The page's word infos, all of them or (the filter is part of the walk and must stay) those
    // touching letters 1 to 3.
    for (const bool filtered : {false, true})
        rows.push_back({filtered ? "PPG word infos in a range" : "PPG word infos", true, [=](const Home& home) {
                            for (int i = 0; i < 5; ++i) {
                                const _LS_OBJID word = L_PPGAddPWordInfo(home.physical);
                                EXPECT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{i, i + 1}), L_OK);
                            }
                            Walk w;
                            w.init = [=] {
                                const _LS_COUNTRANGE letters{1, 4};
                                EXPECT_EQ(L_PPGInitPWordInfoIterator(home.physical, filtered ? &letters : nullptr),
                                          L_OK);
                            };
                            w.step = [=] {
                                _LS_OBJID id = 0;
                                _LS_COUNTRANGE range{};
                                const RECERR rc = L_PPGNextPWordInfoId(home.physical, &id, &range);
                                return IdText(rc, id);
                            };
                            return w;
                        }});
    rows.push_back({"PWI alternative words", true, [](const Home& home) {
                        const _LS_OBJID word = L_PPGAddPWordInfo(home.physical);
                        for (auto text : {u"one", u"two", u"three"})
                            EXPECT_EQ(L_PWIAddAlternativeWord(word, text), L_OK);
                        Walk w;
                        w.init = [=] { EXPECT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK); };
                        w.step = [=] {
                            const VWCHAR* text = nullptr;
                            const RECERR rc = L_PWINextAlternativeWord(word, &text);
                            return rc == L_OK ? WordText(text) : "failed";
                        };
                        return w;
                    }});
    rows.push_back({"PT cells", true, [](const Home& home) {
                        const _LS_OBJID table = L_PZAddPTable(L_PPGAddPZone(home.physical));
                        const uint32_t rows[1] = {300}, cols[3] = {500, 600, 700};
                        EXPECT_EQ(L_PTSetRows(table, 1, rows), L_OK);
                        EXPECT_EQ(L_PTSetCols(table, 3, cols), L_OK);
                        Walk w;
                        w.init = [=] { EXPECT_EQ(L_PTInitCellIterator(table), L_OK); };
                        w.step = [=] {
                            _LS_OBJID id = 0;
                            const RECERR rc = L_PTNextPCell(table, &id);
                            return IdText(rc, id);
                        };
                        return w;
                    }});
    rows.push_back({"LPG runs of letters", false, [](const Home& home) {
                        // Three stretches of letters of different formats.
                        EXPECT_EQ(L_LPGSetFontStyle(home.logical, _LS_COUNTRANGE{0, 2}, L_FS_BOLD, 1), L_OK);
                        EXPECT_EQ(L_LPGSetFontSize(home.logical, _LS_COUNTRANGE{4, 6}, 1400), L_OK);
                        Walk w;
                        w.init = [=] { EXPECT_EQ(L_LPGInitTextRunIterator(home.logical), L_OK); };
                        w.step = [=] {
                            _LS_COUNTRANGE range{};
                            uint32_t found = 0;
                            const RECERR rc = L_LPGNextTextRun(home.logical, &range, &found);
                            if (rc != L_OK) return std::string("failed");
                            return found ? std::to_string(range.first) + "-" + std::to_string(range.last)
                                         : std::string();
                        };
                        return w;
                    }});
    rows.push_back({"DD pages", false, [](const Home& home) {
                        // The home's page is the first of three.
                        Walk w;
                        w.init = [=] { EXPECT_EQ(L_DDInitPageIterator(home.document), L_OK); };
                        w.step = [=] {
                            _LS_OBJID id = 0;
                            const VWCHAR* at = nullptr;
                            const RECERR rc = L_DDNextPage(home.document, &id, &at);
                            return IdText(rc, id);
                        };
                        return w;
                    }});
    return rows;
}
#undef LIST_ROWS

// Marks every live object of the table modified: the next save writes each record anew.
void TouchTable(CVantuObjList* table) {
    if (!table) return;
    for (uint32_t id = 1; id <= table->GetMaxId(); ++id) {
        const CVantuObjList::Entry* e = table->FindEntry(id);
        if (e && e->status != CVantuObjList::kDeleted && (e->status & CVantuObjList::kLive))
            table->SetModified(id);
    }
}

class SaveWalk : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        const std::vector<_LS_LETTER> letters = Letters();
        if (GetParam()) {
            m_home.storage = L_NewVantuPage(m_dir.wfile("alone.qzp").c_str(), 0);
            ASSERT_NE(m_home.storage, 0u);
            m_home.header = m_home.storage;
        } else {
            m_home.storage = L_NewVantuStorage(m_dir.wfile("book.qzt").c_str(), 0);
            ASSERT_NE(m_home.storage, 0u);
            m_home.document = L_SAddNewLogicalDocument(m_home.storage);
            ASSERT_NE(m_home.document, 0u);
            m_home.output = L_SAddNewOutputDocument(m_home.storage, m_dir.wfile("book-out.qzt").c_str());
            ASSERT_NE(m_home.output, 0u);
            ASSERT_EQ(L_ODOpenOutputDoc(m_home.output), L_OK);
            m_home.header = L_DDAddNewPage(m_home.document, m_dir.wfile("page1.qzp").c_str());
            ASSERT_NE(m_home.header, 0u);
            for (auto name : {"page2.qzp", "page3.qzp"}) {
                const _LS_OBJID other = L_DDAddNewPage(m_home.document, m_dir.wfile(name).c_str());
                ASSERT_NE(other, 0u);
                ASSERT_EQ(L_PGClosePage(other), L_OK);
            }
        }
        m_home.physical = L_PGAddPhysicalPage(m_home.header, static_cast<uint32_t>(letters.size()), letters.data());
        ASSERT_NE(m_home.physical, 0u);
        m_home.logical = L_PGAddLogicalPage(m_home.header);
        ASSERT_NE(m_home.logical, 0u);
    }
    void TearDown() override {
        if (GetParam())
            L_CloseVantuPage(m_home.storage);
        else
            L_CloseVantuStorage(m_home.storage);
        while (g_pVantuManager) L_QuitVantu();
    }

    static std::vector<_LS_LETTER> Letters() {
        std::vector<_LS_LETTER> letters(8);
        for (size_t i = 0; i < letters.size(); ++i) {
            letters[i] = _LS_LETTER{};
            letters[i].code = static_cast<uint16_t>(u'a' + i);
            letters[i].rect = tagRECT{static_cast<int32_t>(100 * i), 0, static_cast<int32_t>(100 * i + 90), 100};
        }
        return letters;
    }

    // Every object of the files the walks touch marked modified, then the session saved.
    void Save() {
        CVantuObjList* root = g_pVantuManager->GetSlotTable(VantuIdSlot(m_home.storage));
        ASSERT_NE(root, nullptr);
        TouchTable(root);
        for (_LS_OBJID id : {m_home.header, m_home.output})
            if (id) TouchTable(root->GetPageList(VantuIdPage(id)));
        ASSERT_EQ(L_SaveVantuSession(m_home.storage), L_OK);
    }

    std::vector<std::string> Elements(Walk& walk, bool saving) {
        std::vector<std::string> out;
        walk.init();
        for (int i = 0; i < 20; ++i) {
            if (saving) Save();
            std::string e = walk.step();
            if (e.empty()) break;
            out.push_back(e);
        }
        return out;
    }

    TempDir m_dir;
    Home m_home;
};

TEST_P(SaveWalk, EveryWalkGoesOnWithTheNextElementAfterASave) {
    for (const Row& row : Rows()) {
        if (GetParam() && !row.pageFileToo) continue;
        SCOPED_TRACE(row.name);
        Walk walk = row.make(m_home);
        const std::vector<std::string> expected = Elements(walk, false);
        EXPECT_GE(expected.size(), 3u) << "the walk needs three elements to show a reset";
        EXPECT_EQ(Elements(walk, true), expected);
        // Once more: the saves changed nothing the walk gives.
        EXPECT_EQ(Elements(walk, false), expected);
        walk.done();
    }
}

INSTANTIATE_TEST_SUITE_P(Homes, SaveWalk, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "PageFile" : "StoragePage"; });

} // namespace
