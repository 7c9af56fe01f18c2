// What the handle tests share: a set of files that holds an object of each family, opened once for
// the suite.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "VantuDefaults.h"
#include "VantuDiagnostics.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuDump.h"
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

namespace handlestest {


// A storage with its logical and output documents and a rich page file, both open for writing,
// filled up so that every family has at least one object; one identifier per object type.
class Zoo {
public:
    // Collect runs twice because Fill looks up its output section and logical page through Of,
    // which needs the first pass. The second pass picks up the types Fill has added.
    Zoo() {
        vtest::WriteOutputStorage(m_dir.wfile("s.qzt"), L_VANTU_VERSION, 1);
        vtest::WriteRichPage(m_dir.wfile("p.qzt"), L_VANTU_VERSION, u"ab cd");
        m_storage = L_OpenVantuStorage(m_dir.wfile("s.qzt").c_str(), 0);
        m_page = L_OpenVantuPage(m_dir.wfile("p.qzt").c_str(), 0);
        Collect();
        Fill();
        Collect();
    }
    // The members are destroyed after this body, so both files are closed while m_dir still
    // exists.
    ~Zoo() {
        L_CloseVantuStorageNoSave(m_storage);
        L_CloseVantuPage(m_page);
    }
    // A copy would hold the same two handles and close them a second time.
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
            // emplace keeps the first identifier seen for a type. The storage is walked before the
            // page file, so where both hold a type, Of gives the storage's object, and the second
            // Collect replaces nothing.
            for (_LS_OBJID id : found) m_byType.emplace(L_GetObjType(id), id);
        }
    }
    // Objects no walk from the headers reaches.
    void Record(_LS_OBJID id) {
        // A 0 is left out, so a type whose object could not be made stays missing from All.
        if (id) m_byType.emplace(L_GetObjType(id), id);
    }
    // The families the seed files leave out.
    void Fill() {
        _LS_OBJID doc = 0, out = 0;
        const VWCHAR* name = nullptr;
        L_SGetLogicalDocument(m_storage, &doc);
        L_SGetOutputDocument(m_storage, &out, &name);
        // One loop can serve these calls because the functions share a signature. Their results
        // are dropped, as the second Collect finds the objects.
        for (auto add : {L_DDAddDParaStyle, L_DDAddDCharStyle, L_DDAddHdr, L_DDAddDGroupAttr, L_DDAddDParaAttr,
                         L_DDAddDFont, L_DDAddDCollection})
            add(doc);
        const _LS_OBJID section = Of(OBJTYP_OSECTION);
        L_OSAddPar(section);
        // Recorded by hand, like the cell below, since the second Collect would not find it.
        Record(L_OSCreateHdr(section, 2));
        const _LS_OBJID lpg = Of(OBJTYP_LLOGICALPAGE);
        const _LS_OBJID area = L_LPGAddLArea(lpg);
        const _LS_OBJID para = L_LAAddLPara(area);
        const _LS_OBJID table = L_LAAddLTable(area);
        // The row and the column each take an array of sizes, here this one value for a count of
        // 1. Both are added before cell (0, 0) is asked for.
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
        // Stands outside the loop because it takes a range as well as the paragraph.
        L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 0});
    }

    vtest::TempDir m_dir;
    _LS_OBJID m_storage = 0, m_page = 0;
    std::map<L_OBJTYPE, _LS_OBJID> m_byType;
};

class Handles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // A failed assertion returns from here, so zoo stays null and no file is opened before the
        // library is ready.
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        zoo = new Zoo;
    }
    static void TearDownTestSuite() {
        // The Zoo's destructor still calls the library, so it has to run before L_QuitVantu.
        delete zoo;
        zoo = nullptr;
        L_QuitVantu();
    }
    // Tests of a suite share this one object, so a change one of them makes to the open files is
    // seen by those that run later.
    static inline Zoo* zoo = nullptr;
};

} // namespace handlestest
