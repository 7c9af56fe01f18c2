// Caller-given pointers and handles across the whole exported interface: every iterator handle is
// looked up before it is used (deleting included), and every out-argument a result must be written
// through is refused when null. One table per concern, over every export it applies to, driven on a
// set of files that holds an object of each family.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "VantuDefaults.h"
#include "VantuDiagnostics.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuLogTable.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutPara.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "support/ApiWalk.h"
#include "support/SeedFiles.h"
#include "support/TestSupport.h"

namespace {

// A storage with its logical and output documents and a rich page file, both open for writing,
// filled up so that every family has at least one object; one identifier per object type.
class Zoo {
public:
    Zoo() {
        vtest::WriteOutputStorage(m_dir.wfile("s.qzt"), L_VANTU_VERSION, 1);
        vtest::WriteRichPage(m_dir.wfile("p.qzt"), L_VANTU_VERSION, u"ab cd");
        m_storage = L_OpenVantuStorage(m_dir.wfile("s.qzt").c_str(), 0);
        m_page = L_OpenVantuPage(m_dir.wfile("p.qzt").c_str(), 0);
        Collect();
        Fill();
        Collect();
    }
    ~Zoo() {
        L_CloseVantuStorageNoSave(m_storage);
        L_CloseVantuPage(m_page);
    }
    Zoo(const Zoo&) = delete;
    Zoo& operator=(const Zoo&) = delete;

    // An object of the type, 0 when the files hold none.
    _LS_OBJID Of(L_OBJTYPE type) const {
        auto it = m_byType.find(type);
        return it == m_byType.end() ? 0 : it->second;
    }
    const std::map<L_OBJTYPE, _LS_OBJID>& All() const { return m_byType; }

private:
    void Collect() {
        for (_LS_OBJID header : {m_storage, m_page}) {
            std::vector<_LS_OBJID> found;
            vtest::WalkOptions options;
            options.found = &found;
            vtest::WalkOpenFile(header, options);
            for (_LS_OBJID id : found) m_byType.emplace(L_GetObjType(id), id);
        }
    }
    // Objects no walk from the headers reaches.
    void Record(_LS_OBJID id) {
        if (id) m_byType.emplace(L_GetObjType(id), id);
    }
    // The families the seed files leave out.
    void Fill() {
        _LS_OBJID doc = 0, out = 0;
        const VWCHAR* name = nullptr;
        L_SGetLogicalDocument(m_storage, &doc);
        L_SGetOutputDocument(m_storage, &out, &name);
        for (auto add : {L_DDAddDParaStyle, L_DDAddDCharStyle, L_DDAddHdr, L_DDAddDGroupAttr, L_DDAddDParaAttr,
                         L_DDAddDFont, L_DDAddDCollection})
            add(doc);
        const _LS_OBJID section = Of(OBJTYP_OSECTION);
        L_OSAddPar(section);
        Record(L_OSCreateHdr(section, 2));
        const _LS_OBJID lpg = Of(OBJTYP_LLOGICALPAGE);
        const _LS_OBJID area = L_LPGAddLArea(lpg);
        const _LS_OBJID para = L_LAAddLPara(area);
        const _LS_OBJID table = L_LAAddLTable(area);
        const uint32_t size = 100;
        L_LTAddRows(table, 1, &size);
        L_LTAddCols(table, 1, &size);
        _LS_OBJID cell = 0;
        L_LTGetLCell(table, 0, 0, &cell);
        Record(cell);
        L_LAAddLPic(area);
        for (auto add : {L_LPGAddLColumn, L_LPGAddLMultiColumn, L_LPGAddLRuleLine, L_LPGAddLFramed,
                         L_LPGAddLCollection, L_LPGAddLParaStyle, L_LPGAddLCharStyle, L_LPGAddLFont})
            add(lpg);
        L_LARTAddLGroup(L_LPGAddLArticle(lpg));
        for (auto add : {L_LPAddLTextLine, L_LPAddLFormGroup, L_LPAddLCheckBox, L_LPAddLCircleText,
                         L_LPAddLInputLine, L_LPAddLFillGraphics, L_LPAddLCrossRef})
            add(para);
        L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 0});
    }

    vtest::TempDir m_dir;
    _LS_OBJID m_storage = 0, m_page = 0;
    std::map<L_OBJTYPE, _LS_OBJID> m_byType;
};

class Handles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        zoo = new Zoo;
    }
    static void TearDownTestSuite() {
        delete zoo;
        zoo = nullptr;
        L_QuitVantu();
    }
    static Zoo* zoo;
};
Zoo* Handles::zoo = nullptr;

// ---- iterator handles ------------------------------------------------------------------------------

using CreateFn = RECERR (*)(_LS_OBJID, L_ITERATOR*);
using DeleteFn = RECERR (*)(_LS_OBJID, L_ITERATOR);

// One list of handles: its create and delete functions and the type of object that holds it (the
// object functions take any object; a zone stands in).
struct HandleList {
    const char* name;
    CreateFn create;
    DeleteFn destroy;
    L_OBJTYPE holder;
};

#define LIST(family, list, type)                                                                        \
    HandleList {                                                                                        \
        "L_" #family "Delete" #list "Iterator", L_##family##Create##list##Iterator,                     \
            L_##family##Delete##list##Iterator, OBJTYP_##type                                           \
    }

const HandleList kHandleLists[] = {
        LIST(DHF, LLogicalPage, DHDRFOOTER),
        LIST(DCOLL, LCollectionlike, DCOLLECTION),
        LIST(DCS, LCharStyle, DCHARSTYLE),
        LIST(DPS, LParaStyle, DPARASTYLE),
        LIST(DF, LFont, DFONT),
        LIST(DD, LArticle, DLOGICALDOCUMENT),
        LIST(DD, DParaStyle, DLOGICALDOCUMENT),
        LIST(DD, DCharStyle, DLOGICALDOCUMENT),
        LIST(DD, DHdrFooter, DLOGICALDOCUMENT),
        LIST(DD, DGroupAttr, DLOGICALDOCUMENT),
        LIST(DD, DParaAttr, DLOGICALDOCUMENT),
        LIST(DD, DFont, DLOGICALDOCUMENT),
        LIST(DD, DCollection, DLOGICALDOCUMENT),
        LIST(LA, LParlike, LAREA),
        LIST(LFG, TextElement, LFORMGROUP),
        LIST(LFR, LArealike, LFRAMED),
        LIST(LCOL, LArea, LCOLUMN),
        LIST(LMCOL, LArealike, LMULTICOLUMN),
        LIST(LRL, PRuleLine, LRULELINE),
        LIST(LPG, ExtraLFramed, LLOGICALPAGE),
        LIST(LART, LGrouplike, LARTICLE),
        LIST(LG, LGrouplike, LGROUP),
        LIST(LCOLL, LGroup, LCOLLECTION),
        LIST(LPG, Article, LLOGICALPAGE),
        LIST(LPG, LCollection, LLOGICALPAGE),
        LIST(LPG, Arealike, LLOGICALPAGE),
        LIST(LP, TextElement, LPARA),
        LIST(LP, LFieldCode, LPARA),
        LIST(LP, LCrossRef, LPARA),
        LIST(LPG, LParaStyle, LLOGICALPAGE),
        LIST(LPG, LCharStyle, LLOGICALPAGE),
        LIST(LPG, LFont, LLOGICALPAGE),
        LIST(LT, PTable, LTABLE),
        LIST(LC, LParalike, LCELL),
        LIST(LO, ObjRef, PZONE),
        LIST(LO, UserDefined, PZONE),
        LIST(OB, ParPicTable, OBOX),
        LIST(OHF, ParPic, OHDRFOOTER),
        LIST(OHF, BoxRuleLine, OHDRFOOTER),
        LIST(OS, ParPicTable, OSECTION),
        LIST(OS, BoxRuleLine, OSECTION),
        LIST(OC, ParPic, OCELL),
        LIST(OD, Section, OUTPUTDOCUMENT),
        LIST(OD, DParaAttr, OUTPUTDOCUMENT),
        LIST(OD, CharStyle, OUTPUTDOCUMENT),
        LIST(OD, ParStyle, OUTPUTDOCUMENT),
        LIST(PPG, PZone, PPHYSICALPAGE),
        LIST(PPG, PImage, PPHYSICALPAGE),
        LIST(PPG, PRuleLine, PPHYSICALPAGE),
        LIST(PPG, PFont, PPHYSICALPAGE),
        LIST(PPG, PFrame, PPHYSICALPAGE),
        LIST(PFR, PFrame, PFRAME),
};
#undef LIST

TEST_F(Handles, EveryDeleteRefusesAHandleItsListDidNotHandOut) {
    ASSERT_EQ(std::size(kHandleLists), 52u) << "every delete-iterator export";
    int somewhere = 0;
    const size_t n = std::size(kHandleLists);
    for (size_t i = 0; i < n; ++i) {
        const HandleList& list = kHandleLists[i];
        // The neighbour's list is another family's, or (for the two lists any object has) the
        // object's other list.
        const HandleList& other = kHandleLists[(i + 1) % n];
        const _LS_OBJID holder = zoo->Of(list.holder), otherHolder = zoo->Of(other.holder);
        ASSERT_NE(holder, 0u) << list.name;
        L_ITERATOR mine = nullptr, deleted = nullptr, foreign = nullptr;
        ASSERT_EQ(list.create(holder, &mine), L_OK) << list.name;
        ASSERT_EQ(list.create(holder, &deleted), L_OK) << list.name;
        ASSERT_EQ(list.destroy(holder, deleted), L_OK) << list.name;
        ASSERT_EQ(other.create(otherHolder, &foreign), L_OK) << other.name;
        const std::pair<const char*, L_ITERATOR> strangers[] = {
            {"made up", reinterpret_cast<L_ITERATOR>(uintptr_t{0x5A5A5A5A5A})},
            {"an address", &somewhere},
            {"deleted", deleted},
            {"another list's", foreign},
        };
        for (auto [what, handle] : strangers) {
            L_DeleteLastError();
            EXPECT_EQ(list.destroy(holder, handle), L_ERROR_PARAMETER) << list.name << ": " << what;
            EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_PARAMETER)
                << list.name << ": " << what;
        }
        // The refusals freed nothing: both real handles are still registered, once.
        EXPECT_EQ(other.destroy(otherHolder, foreign), L_OK) << other.name;
        EXPECT_EQ(list.destroy(holder, mine), L_OK) << list.name;
        EXPECT_EQ(list.destroy(holder, mine), L_ERROR_PARAMETER) << list.name << ": twice";
    }
}

} // namespace
