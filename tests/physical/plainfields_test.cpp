// The plain stored fields of every physical family, driven through their exported setters and
// getters: a set marks the object modified, a read-only file refuses it without marking anything,
// a null out-pointer fails, and every such failure names the family's own source file.
#include <functional>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"

namespace {

using namespace ptest;

// The objects of the page file, by their place in PlainFields::m_locals.
enum Which { kPage, kZone, kTable, kCell, kWord, kRule, kFont, kFrame, kImage, kObjects };

struct Case {
    const char* name;
    const char* unit;
    Which which;
    std::function<RECERR(_LS_OBJID)> set;
    std::function<RECERR(_LS_OBJID)> getNull;
};

template <class T>
Case Plain(const char* name, const char* unit, Which which, RECERR (*set)(_LS_OBJID, T),
           RECERR (*get)(_LS_OBJID, T*), T value) {
    return {name, unit, which, [set, value](_LS_OBJID id) { return set(id, value); },
            [get](_LS_OBJID id) { return get(id, nullptr); }};
}

std::vector<Case> Cases() {
    const _LS_LINEATTR line{L_LS_SIMPLE, 3, 0x123};
    return {
        Plain("ZoneType", "LPZone", kZone, L_PZSetType, L_PZGetType, L_ZONE_FORM),
        Plain("ZoneOrigin", "LPZone", kZone, L_PZSetOrigin, L_PZGetOrigin, L_ZO_MANUAL),
        Plain("ZoneLanguage", "LPZone", kZone, L_PZSetLanguage, L_PZGetLanguage, static_cast<LANGUAGES>(12)),
        Plain("ZoneBackground", "LPZone", kZone, L_PZSetBackgroundColor, L_PZGetBackgroundColor, 0x123u),
        Plain("ZoneAppZoneId", "LPZone", kZone, L_PZSetAppZoneId, L_PZGetAppZoneId, 77),
        Plain("ZoneRODNumber", "LPZone", kZone, L_PZSetRODNumber, L_PZGetRODNumber, 5u),
        Plain("ZoneSection", "LPZone", kZone, L_PZSetSectionNumber, L_PZGetSectionNumber, 6u),
        Plain("ZoneWholePara", "LPZone", kZone, L_PZSetWholePara, L_PZGetWholePara, 1u),
        Plain("ZoneDirection", "LPZone", kZone, L_PZSetTextDirection, L_PZGetTextDirection,
              static_cast<_LE_TEXTDIRECTION>(2)),
        Plain("ZoneFilter", "LPZone", kZone, L_PZSetFilter, L_PZGetFilter, 7u),
        Plain("ZoneControlBits", "LPZone", kZone, L_PZSetControlBits, L_PZGetControlBits, 8u),
        Plain("ZoneFilling", "LPZone", kZone, L_PZSetFillingMethod, L_PZGetFillingMethod, 9u),
        Plain("ZoneModule", "LPZone", kZone, L_PZSetRecognitionModule, L_PZGetRecognitionModule, 10u),
        Plain("ZoneImageId", "LPZone", kZone, L_PZSetPImageId, L_PZGetPImageId,
              _LS_OBJID{0x0000000300000000}),
        Plain("ZoneLObjId", "LPZone", kZone, L_PZSetLObjId, L_PZGetLObjId, _LS_OBJID{0x0000000300000000}),
        Plain<const VWCHAR*>("ZoneName", "LPZone", kZone, L_PZSetZoneName, L_PZGetZoneName, u"z"),
        Plain<const VWCHAR*>("ZoneSectionName", "LPZone", kZone, L_PZSetUserDictionarySectionName,
                             L_PZGetUserDictionarySectionName, u"s"),
        Plain("TableType", "LPTable", kTable, L_PTSetTableType, L_PTGetTableType,
              static_cast<_LE_TABLETYPE>(1)),
        Plain("CellBackground", "LPCell", kCell, L_PCSetBackgroundColor, L_PCGetBackgroundColor, 0x456u),
        Plain("CellDirection", "LPCell", kCell, L_PCSetTextDirection, L_PCGetTextDirection,
              static_cast<_LE_TEXTDIRECTION>(1)),
        Plain("WordFlags", "LPWordInfo", kWord, L_PWISetFlags, L_PWIGetFlags, 0x80000000u),
        Plain("RuleLineAttr", "LPRuleLine", kRule, L_PRLSetLineAttr, L_PRLGetLineAttr, line),
        Plain("RuleStatus", "LPRuleLine", kRule, L_PRLSetStatus, L_PRLGetStatus, 3u),
        Plain("FontScale", "LPFont", kFont, L_PFSetScale, L_PFGetScale, 900u),
        Plain<const VWCHAR*>("FontName", "LPFont", kFont, L_PFSetFontName, L_PFGetFontName, u"f"),
        Plain("FrameBackground", "LPFrame", kFrame, L_PFRSetBackgroundColor, L_PFRGetBackgroundColor, 0x789u),
        Plain("FrameType", "LPFrame", kFrame, L_PFRSetFrameType, L_PFRGetFrameType, 2u),
        Plain("FrameBorder", "LPFrame", kFrame, L_PFRSetBorder, L_PFRGetBorder,
              _LS_BORDER{line, line, line, line}),
        Plain("ImageAppPageId", "LPImage", kImage, L_PISetAppPageId, L_PIGetAppPageId, -4),
        Plain("PageSize", "LPPhysicalPage", kPage, L_PPGSetPageSize, L_PPGGetPageSize, _LS_PAGESIZE{10, 20}),
        Plain("PageMargin", "LPPhysicalPage", kPage, L_PPGSetMargin, L_PPGGetMargin, _LS_MARGIN{1, 2, 3, 4}),
        Plain("PageRotation", "LPPhysicalPage", kPage, L_PPGSetRotation, L_PPGGetRotation,
              static_cast<_LE_ROTATION>(1)),
    };
}

class PlainFields : public PhysPageTest {
protected:
    // A page file with one object of every physical family, all closed again.
    void MakeFile() {
        const _LS_OBJID page = NewPage();
        const _LS_OBJID zone = L_PPGAddPZone(page);
        const _LS_OBJID table = L_PZAddPTable(zone);
        const uint32_t sizes[] = {100};
        ASSERT_EQ(L_PTSetRows(table, 1, sizes), L_OK);
        ASSERT_EQ(L_PTSetCols(table, 1, sizes), L_OK);
        _LS_OBJID cell = 0;
        ASSERT_EQ(L_PTGetPCell(table, 0, 0, &cell), L_OK);
        const _LS_OBJID made[] = {page,
                                  zone,
                                  table,
                                  cell,
                                  L_PPGAddPWordInfo(page),
                                  L_PPGAddPRuleLine(page),
                                  L_PPGAddPFont(page),
                                  L_PPGAddPFrame(page),
                                  L_PPGAddPImage(page)};
        for (int i = 0; i < kObjects; ++i) {
            ASSERT_NE(made[i], 0u) << i;
            m_locals[i] = VantuIdLocal(made[i]);
            // Everything but the cell was left open for the caller.
            if (i != kCell) TableOf(made[i])->Unlock(m_locals[i]);
        }
        CloseFile(page);
    }
    _LS_OBJID In(_LS_OBJID header, Which which) { return TableOf(header)->MakeObjId(m_locals[which]); }
    bool Modified(_LS_OBJID id) { return (TableOf(id)->GetStatus(id) & CVantuObjList::kModified) != 0; }
    static std::string SourceFile() {
        const char* file = nullptr;
        L_GetLastError(nullptr, nullptr, &file, nullptr, nullptr);
        return file ? file : "";
    }

    uint32_t m_locals[kObjects] = {};
};

TEST_F(PlainFields, ASetMarksTheObjectModified) {
    MakeFile();
    const _LS_OBJID header = OpenFile();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const _LS_OBJID id = In(header, c.which);
        // Saving clears every mark, so that each set is seen on its own.
        ASSERT_EQ(L_SaveVantuSession(header), L_OK) << LastError();
        ASSERT_FALSE(Modified(id));
        EXPECT_EQ(c.set(id), L_OK) << LastError();
        EXPECT_TRUE(Modified(id));
    }
    CloseFile(header);
}

TEST_F(PlainFields, FailuresNameTheFamilysSourceFile) {
    MakeFile();
    const _LS_OBJID header = OpenFile("p.qzt", 1);
    const Failure refused{L_ERROR_READONLY, "Can't Modify object"};
    const Failure noPointer{L_ERROR_PARAMETER, "Null pointer argument"};
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.name);
        const _LS_OBJID id = In(header, c.which);
        EXPECT_EQ(c.set(id), L_ERROR_READONLY);
        EXPECT_EQ(LastError(), refused);
        EXPECT_EQ(SourceFile(), c.unit);
        EXPECT_FALSE(Modified(id));
        EXPECT_EQ(c.getNull(id), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), noPointer);
        EXPECT_EQ(SourceFile(), c.unit);
    }
    // The read-only refusal comes before the test of the value.
    EXPECT_EQ(L_PPGSetMargin(In(header, kPage), _LS_MARGIN{-1, 0, 0, 0}), L_ERROR_READONLY);
    EXPECT_EQ(LastError(), refused);
    // The counts of the child lists take a null pointer as the fields do.
    for (auto count : {L_PPGGetNumberOfPZone, L_PPGGetNumberOfPImage, L_PPGGetNumberOfPRuleLine,
                       L_PPGGetNumberOfPFont, L_PPGGetNumberOfPFrame}) {
        EXPECT_EQ(count(In(header, kPage), nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(LastError(), noPointer);
        EXPECT_EQ(SourceFile(), "LPPhysicalPage");
    }
    EXPECT_EQ(L_PFRGetNumberOfPFrame(In(header, kFrame), nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(LastError(), noPointer);
    EXPECT_EQ(SourceFile(), "LPFrame");
    CloseFile(header);
}

} // namespace
