// Converting page files: every version the library writes, compared value by value with the old
// page; the page state; the zone rebuild of files older than 0x1001.
#include "ConvertTest.h"

namespace cvtest {
namespace {

class ConvertPageTest : public ConvertTest {};

// The old page's summary (opened read-only), then the conversion, and the new page reopened.
struct Converted {
    std::string oldSummary;
    std::string newSummary;
    uint32_t oldState = 0;
    uint32_t newState = 0;
    uint32_t newVersion = 0;
    bool oldUnchanged = false;
};

// Each pass works on its own pair of files, named by the decimal version number, so no version
// reads what another one left. The order matters: edit the old page, take its bytes, read its
// summary, close it, convert, then compare. ConvertPage hands back an open page, which the test
// has to close itself.
TEST_F(ConvertPageTest, ARichPageOfEveryVersionConvertsWithEverythingItHolds) {
    for (uint32_t version : vtest::SeedVersions()) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        const std::string old = "old" + std::to_string(version) + ".qzt";
        const std::string made = "new" + std::to_string(version) + ".qzt";
        vtest::WriteRichPage(W(old), version, u"Convert this page");
        // Mark the page for new recognition, so that its zones are copied, not rebuilt.
        {
            const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 0);
            ASSERT_NE(h, 0u);
            CK(L_PGSetPageState(h, 0x1));
            CK(L_PGSetStatistics(h, 3, 77));
            CK(L_CloseVantuPage(h));
        }
        // Taken after the edit above but before the page is opened again, so the later comparison
        // covers the read-only opening as well as the conversion.
        const std::string before = Bytes(F(old));
        const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 1);
        ASSERT_NE(h, 0u);
        // The summary is kept as a string because the page must be closed before converting: the
        // open file count checked below may hold the converted page and nothing else.
        const std::string oldSummary = PageSummary(h);
        CK(L_CloseVantuPage(h));

        uint32_t state = 0;
        const _LS_OBJID converted = ConvertPage(old, made, &state);
        ASSERT_NE(converted, 0u) << LastMessage();
        // Together 0x0400013F: bit 0x1 set on the old page is still there, and the conversion
        // contributes the other bits.
        EXPECT_EQ(state, 0x1u | 0x0400011Eu | 0x20u);
        EXPECT_EQ(vtest::OpenFileCount(), 1);
        uint32_t stored = 0;
        CK(L_PGGetPageState(converted, &stored));
        // The state given back through the out parameter and the one held by the new page must be
        // the same value.
        EXPECT_EQ(stored, state);
        CK(L_CloseVantuPage(converted));

        EXPECT_EQ(Bytes(F(old)), before) << "the old file is only read";
        uint32_t fileVersion = 0;
        EXPECT_EQ(L_GetStreamType(W(made).c_str(), &fileVersion), 1u);
        EXPECT_EQ(fileVersion, L_VANTU_VERSION);
        // Closing and opening again makes the comparison run on what reached the disk, not on what
        // the converter still had in memory.
        const _LS_OBJID reopened = L_OpenVantuPage(W(made).c_str(), 1);
        ASSERT_NE(reopened, 0u);
        EXPECT_EQ(PageSummary(reopened), oldSummary);
        vtest::WalkOpenFile(reopened);
        CK(L_CloseVantuPage(reopened));
    }
}

TEST_F(ConvertPageTest, APageOfTheCurrentVersionConvertsLikeAnyOther) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"current page");
    // The start value differs from the expected result, so a conversion that never writes the
    // state fails the check below.
    uint32_t state = 0xDEAD;
    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt", &state);
    ASSERT_NE(converted, 0u) << LastMessage();
    // No new recognition asked for: the processed and edited bits join the state.
    EXPECT_EQ(state, 0x0400113Eu);
    CK(L_CloseVantuPage(converted));
}

TEST_F(ConvertPageTest, DocumentedLossesKeepTheNewObjectsDefaults) {
    vtest::WriteRichPage(W("old.qzt"), L_VANTU_VERSION, u"lost fields");
    {
        const _LS_OBJID h = L_OpenVantuPage(W("old.qzt").c_str(), 0);
        CK(L_PGSetPageState(h, 1));
        CK(L_CloseVantuPage(h));
    }
    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    _LS_OBJID page = 0;
    CK(L_PGGetPhysicalPage(converted, &page));
    const std::vector<_LS_OBJID> zones = Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page);
    // An assertion rather than an expectation, since zones[0] is read right after it.
    ASSERT_EQ(zones.size(), 2u);
    const VWCHAR* name = nullptr;
    CK(L_PZGetZoneName(zones[0], &name));
    EXPECT_EQ(Str(name), "");
    // Neither user-defined data nor object references come along.
    uint32_t count = 99;
    CK(L_LOGetNumberOfUserDefined(zones[0], &count));
    EXPECT_EQ(count, 0u);
    count = 99;
    CK(L_LOGetNumberOfObjRef(zones[0], &count));
    EXPECT_EQ(count, 0u);
    const uint16_t* alternatives = nullptr;
    uint32_t n = 9;
    CK(L_PPGGetAlternatives(page, &alternatives, &n));
    EXPECT_EQ(n, 0u);
    CK(L_CloseVantuPage(converted));
}

// ---- the zone rebuild ----------------------------------------------------------------------------------

class ZoneRebuildTest : public ConvertTest {
protected:
    // A page at `version` with six letters, an image and a logical page of three areas: text,
    // picture, and table holding a logical table with a shape at (1000, 2000), columns 100 and 200
    // and a row of 50. The physical page has one zone of its own.
    void Write(uint32_t version, uint32_t state) {
        const _LS_OBJID h = vtest::NewPageAt(W("old.qzt"), version);
        std::vector<_LS_LETTER> letters(6);
        for (auto& l : letters) l.code = 'a';
        const _LS_OBJID page = L_PGAddPhysicalPage(h, 6, letters.data());
        ASSERT_NE(page, 0u);
        const _LS_OBJID image = L_PPGAddPImage(page);
        CK(L_PISetFileImage(image, u"scan.bmp", 0));
        const _LS_OBJID zone = L_PPGAddPZone(page);
        CK(L_PZSetType(zone, L_ZONE_TABLE));
        // Letters 2 to 5 mark this zone as the page's own. A rebuilt zone has the range 0 to 0, so
        // the range alone tells a copied zone from a rebuilt one.
        CK(L_PZSetRange(zone, _LS_COUNTRANGE{2, 5}));
        CK(L_PZClosePZone(zone));
        CK(L_PICloseImage(image));
        CK(L_PPGCloseLPhysicalPage(page));
        const _LS_OBJID logical = L_PGAddLogicalPage(h);
        ASSERT_NE(logical, 0u);
        // The size matches the table set up below: 1000 + 100 + 200 = 1300 across and 2000 + 50 =
        // 2050 down, so with the default widths the cells fill the shape exactly.
        tagRECT rect{1000, 2000, 1300, 2050};
        const uint32_t types[3] = {0, 1, 2};
        for (uint32_t type : types) {
            const _LS_OBJID area = L_LPGAddLArea(logical);
            ASSERT_NE(area, 0u);
            areas.push_back(area);
            CK(L_LASetType(area, type));
            CK(L_LASetShape(area, _LS_SHAPE{rect, 1, &rect}));
            // A colour of its own for each area, 0x100 to 0x102, lets a test see which area a zone
            // was made from.
            CK(L_LASetBackgroundColor(area, 0x100 + type));
            if (type == 2) {
                const _LS_OBJID table = L_LAAddLTable(area);
                ASSERT_NE(table, 0u);
                const uint32_t rows[1] = {50}, cols[2] = {100, secondWidth};
                CK(L_LTSetRows(table, 1, rows));
                CK(L_LTSetCols(table, 2, cols));
                CK(L_LTSetShape(table, _LS_SHAPE{rect, 1, &rect}));
                CK(L_LTCloseLTable(table));
            }
            CK(L_LACloseLArea(area));
        }
        CK(L_LPGCloseLLogicalPage(logical));
        CK(L_PGSetPageState(h, state));
        CK(L_CloseVantuPage(h));
    }
    std::vector<_LS_OBJID> areas;
    // Width of the table's second column. Write reads it while building the page, so a test that
    // wants another width must set it before calling Write.
    uint32_t secondWidth = 200;
};

TEST_F(ZoneRebuildTest, PagesOlderThan0x1001RebuildTheirZonesFromTheAreas) {
    // 0xFFFFFFFF is the largest number here yet stands for an old format: it takes the same path
    // as 0x1000, so versions can't be ordered by a plain comparison.
    for (uint32_t version : {0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        areas.clear();
        Write(version, 0);
        const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
        ASSERT_NE(converted, 0u) << LastMessage();
        _LS_OBJID page = 0, logical = 0;
        CK(L_PGGetPhysicalPage(converted, &page));
        CK(L_PGGetLogicalPage(converted, &logical));
        const std::vector<_LS_OBJID> zones = Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page);
        const std::vector<Typed> newAreas = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical);
        // Three zones for three areas; the page's own zone is replaced, as keeping it would make
        // four.
        ASSERT_EQ(zones.size(), 3u);
        ASSERT_EQ(newAreas.size(), 3u);
        const std::vector<_LS_OBJID> images = Ids(L_PPGInitPImageIterator, L_PPGNextPImageId, page);
        ASSERT_EQ(images.size(), 1u);
        const _LE_ZONETYPE expected[3] = {L_ZONE_TEXT, L_ZONE_GRAPHICS, L_ZONE_TABLE};
        for (size_t i = 0; i < 3; ++i) {
            _LE_ZONETYPE type{};
            CK(L_PZGetType(zones[i], &type));
            EXPECT_EQ(type, expected[i]);
            // Starts at -5 because 0 is the expected result and an unfilled range must not pass.
            _LS_COUNTRANGE range{-5, -5};
            CK(L_PZGetRange(zones[i], &range));
            EXPECT_EQ(range.first, 0);
            EXPECT_EQ(range.last, 0);
            LANGUAGES language{};
            CK(L_PZGetLanguage(zones[i], &language));
            EXPECT_EQ(static_cast<uint32_t>(language), 0xFFFFFFFEu);
            _LS_OBJID image = 0, linked = 0;
            CK(L_PZGetPImageId(zones[i], &image));
            EXPECT_EQ(image, images[0]);
            CK(L_PZGetLObjId(zones[i], &linked));
            // The link has to name the area of the new page at the same position, which also fixes
            // the order of the zones as that of the areas.
            EXPECT_EQ(linked, newAreas[i].id);
            uint32_t bg = 0;
            CK(L_PZGetBackgroundColor(zones[i], &bg));
            EXPECT_EQ(bg, 0x100u + i);
        }
        _LS_OBJID table = 0;
        CK(L_PZGetPTableId(zones[2], &table));
        ASSERT_NE(table, 0u);
        _LS_OBJID cell = 0;
        // Row 0, column 1. Its left edge is the shape's left plus the first column, 1000 + 100 =
        // 1100, and its right edge adds the second, 1100 + 200 = 1300; the row runs from 2000 to
        // 2050.
        CK(L_PTGetPCell(table, 0, 1, &cell));
        _LS_SHAPE shape{};
        CK(L_PCGetShape(cell, &shape));
        EXPECT_EQ(Rect(shape.bound), Rect(tagRECT{1100, 2000, 1300, 2050}));
        CK(L_CloseVantuPage(converted));
    }
}

TEST_F(ZoneRebuildTest, CellEdgesOutsideTheCoordinateRangeAreRefused) {
    // The width itself fits a signed 32-bit coordinate, but the right edge, 1100 + 0x7FFFFFF0,
    // lies 1085 beyond the largest one. Version 0x1000 with state 0 is needed to reach the
    // rebuild, where the edges are added up. The refusal must also leave no new file behind.
    secondWidth = 0x7FFFFFF0u;
    Write(0x1000, 0);
    EXPECT_EQ(ConvertPage("old.qzt", "new.qzt"), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    EXPECT_FALSE(Exists(F("new.qzt")));
}

TEST_F(ZoneRebuildTest, APageThatNeedsNewRecognitionKeepsItsZones) {
    // Same version as in the rebuild test; only state bit 0x1 differs, and it is enough to have
    // the zones copied.
    Write(0x1000, 0x1);
    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    _LS_OBJID page = 0;
    CK(L_PGGetPhysicalPage(converted, &page));
    const std::vector<_LS_OBJID> zones = Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page);
    ASSERT_EQ(zones.size(), 1u);
    _LS_COUNTRANGE range{};
    CK(L_PZGetRange(zones[0], &range));
    EXPECT_EQ(range.first, 2);
    EXPECT_EQ(range.last, 5);
    CK(L_CloseVantuPage(converted));
}

TEST_F(ZoneRebuildTest, APageOfALaterVersionKeepsItsZones) {
    // 0x1001 is the first version whose zones are kept even with state 0, so this pins the
    // boundary from above as 0x1000 does from below. One zone means copied; a rebuild would give
    // three.
    Write(0x1001, 0);
    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    _LS_OBJID page = 0;
    CK(L_PGGetPhysicalPage(converted, &page));
    EXPECT_EQ(Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page).size(), 1u);
    CK(L_CloseVantuPage(converted));
}

} // namespace
} // namespace cvtest
