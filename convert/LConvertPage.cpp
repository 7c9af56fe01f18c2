// One page: the page header, the physical page with its objects (or, for pages of files older than
// 0x1001 that need no new recognition, zones rebuilt from the logical areas), physical tables, and
// the logical page.
#define VANTU_UNIT "LConverter"

#include <limits>

#include "VantuLogArea.h"
#include "VantuLogTable.h"
#include "VantuPage.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "convert/ConvertCalls.h"
#include "convert/LConverter.h"
#include "codec/ErrorUtil.h"

namespace vantu::convert {

namespace {

// Bit 0x1 of the old state decides two things in CopyPage. When it is set, no areas are collected
// and the zones are copied as they are, whatever the page version, and at the end kStateAddedReocr
// is merged in instead of kStateAddedRebuilt.
constexpr uint32_t kStateNeedReocr = 0x1;
constexpr uint32_t kStatePageProcessed = 0x20;
constexpr uint32_t kStateAddedReocr = 0x0400011E;
// The two added masks differ in the bits 0x1000 and 0x20. Because 0x20 is part of this one, a page
// that takes it carries kStatePageProcessed even without a logical page. Neither mask holds 0x1,
// so merging one in leaves that bit as it was.
constexpr uint32_t kStateAddedRebuilt = 0x0400113E;
// Zones of files older than this are rebuilt from the logical areas.
constexpr uint32_t kZoneVersion = 0x1001;

std::vector<uint32_t> Sizes(RECERR (*get)(_LS_OBJID, uint32_t*, const uint32_t**), _LS_OBJID of) {
    uint32_t count = 0;
    const uint32_t* sizes = nullptr;
    Ck(get(of, &count, &sizes));
    // A count that comes without an array still gives that many zeros, so the grid keeps its
    // number of rows or columns. A count of zero gives an empty vector.
    if (!sizes || count == 0) return std::vector<uint32_t>(count, 0);
    return std::vector<uint32_t>(sizes, sizes + count);
}

// Edges from a start and the sizes; an edge outside the 32-bit range fails the conversion.
std::vector<int32_t> Edges(int32_t start, const std::vector<uint32_t>& sizes) {
    // There is one edge more than there are sizes, so entry i is the near side of slot i and entry
    // i + 1 its far side. Start 100 with sizes 50, 30 and 20 gives 100, 150, 180, 200.
    std::vector<int32_t> edges{start};
    int64_t at = start;
    for (uint32_t size : sizes) {
        // Each size is read as a signed number, so 0xFFFFFFF6 moves the edge back by 10. The sum
        // is kept in 64 bits so that the range test below sees the true value before it is
        // narrowed.
        at += static_cast<int32_t>(size);
        if (at < std::numeric_limits<int32_t>::min() || at > std::numeric_limits<int32_t>::max())
            Refuse(L_ERROR_PARAMETER, "Table size out of range");
        edges.push_back(static_cast<int32_t>(at));
    }
    return edges;
}

// An unset range reads as -1 in its ends. The range 0 to 0 counts as set.
bool HasRange(const _LS_COUNTRANGE& r) { return r.first >= 0 && r.last >= 0; }

} // namespace

void CLOldFormatConverter::CopySinglePage(uint32_t* pageState) {
    // Both page ids must already be in the members. CopyPage records the same pair again, since it
    // can also be given other headers.
    MapId(m_oldPageId, m_newPageId);
    CopyPage(m_oldPageId, m_newPageId, pageState);
}

void CLOldFormatConverter::CopyPage(_LS_OBJID oldHeader, _LS_OBJID newHeader, uint32_t* pageState) {
    MapId(oldHeader, newHeader);
    uint32_t state = 0;
    // The old state is handed to the caller at once and replaced by the new one near the end, so a
    // conversion that fails in between leaves the old state in pageState.
    Ck(L_PGGetPageState(oldHeader, &state));
    *pageState = state;
    const bool rebuildable = (state & kStateNeedReocr) == 0;

    IdMap areas;
    if (rebuildable) CollectAreas(oldHeader, areas);
    // Maps each new zone to the old logical object it belongs to. The new ids of those objects are
    // not known until the logical page is copied, so the links wait here for SetZoneLinks.
    IdMap zoneLinks;

    // Each page decides by its own file's version: a page file added later to an old storage keeps
    // its zones.
    uint32_t pageVersion = 0;
    Ck(L_PGGetVersion(oldHeader, &pageVersion));
    _LS_OBJID oldPhysical = 0;
    Ck(L_PGGetPhysicalPage(oldHeader, &oldPhysical));
    // A physical page is required, while a page without a logical page is accepted further down.
    if (!oldPhysical) Refuse(L_ERROR_OBJID, "L_NULL_ID");
    const _LS_OBJID newPhysical = Made(L_PGAddEmptyPhysicalPage(newHeader));
    // The physical page goes first because the logical copy looks up its results: CopyLPicture
    // asks for the new id of its image and CopyLTable for those of its physical tables. Zones are
    // rebuilt only if both conditions hold, bit 0x1 clear and an old page version.
    CopyPhysicalPage(oldPhysical, newPhysical, areas, zoneLinks,
                     rebuildable && IsOlder(pageVersion, kZoneVersion));
    Release(newPhysical);

    _LS_OBJID oldLogical = 0;
    Ck(L_PGGetLogicalPage(oldHeader, &oldLogical));
    if (oldLogical) {
        state |= kStatePageProcessed;
        const _LS_OBJID newLogical = Made(L_PGAddLogicalPage(newHeader));
        CopyLogicalPage(oldLogical, newLogical);
        Release(newLogical);
    }
    // This has to follow CopyLogicalPage. Before it, GetNewId would not know the new areas.
    SetZoneLinks(zoneLinks);

    for (uint32_t i = 0; i < 8; ++i) {
        int32_t value = 0;
        Ck(L_PGGetStatistics(oldHeader, i, &value));
        Ck(L_PGSetStatistics(newHeader, i, value));
    }
    // Bits are only added, none is cleared. With a logical page, an old state of 0x1 becomes 0x21
    // above and 0x0400013F here, and an old state of 0 becomes 0x0400113E.
    state |= (state & kStateNeedReocr) ? kStateAddedReocr : kStateAddedRebuilt;
    *pageState = state;
    Ck(L_PGSetPageState(newHeader, state));

    const LANGUAGES* languages = nullptr;
    int32_t count = 0;
    Ck(L_PGGetLanguages(oldHeader, &languages, &count));
    // A null pointer or a count of zero or less gives an empty list, which is then set as null
    // with length 0.
    const std::vector<LANGUAGES> held(languages, languages + (languages && count > 0 ? count : 0));
    Ck(L_PGSetLanguages(newHeader, held.empty() ? nullptr : held.data(), static_cast<int32_t>(held.size())));
    uint8_t guid[16] = {};
    Ck(L_PGGetPlenkGuid(oldHeader, guid));
    Ck(L_PGSetPlenkGuid(newHeader, guid));
    CopyValue(L_PGGetBackgroundColor, L_PGSetBackgroundColor, oldHeader, newHeader);
}

void CLOldFormatConverter::CopyPhysicalPage(_LS_OBJID oldPage, _LS_OBJID newPage, const IdMap& areas,
                                            IdMap& zoneLinks, bool rebuild) {
    MapId(oldPage, newPage);
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    Ck(L_PPGGetLetters(oldPage, &letters, &count));
    if (letters && count > 0) {
        // The letters are held in a vector of their own, so the pointer from the old page is not
        // needed while the new page is written.
        const std::vector<_LS_LETTER> held(letters, letters + count);
        Ck(L_PPGSetLetters(newPage, held.data(), static_cast<int32_t>(held.size())));
    }
    CopyValue(L_PPGGetPageSize, L_PPGSetPageSize, oldPage, newPage);
    CopyValue(L_PPGGetMargin, L_PPGSetMargin, oldPage, newPage);

    // Images are made before zones, since rebuilt zones point to the first image and copied zones
    // link to theirs. Release gives back the hold from adding, not the object, so the bare id
    // stays usable afterwards. On a page without images it remains 0, and rebuilt zones then get 0
    // as their image.
    _LS_OBJID firstImage = 0;
    for (_LS_OBJID old : IdList(L_PPGInitPImageIterator, L_PPGNextPImageId, oldPage)) {
        const _LS_OBJID made = Made(L_PPGAddPImage(newPage));
        CopyPImage(old, made);
        Release(made);
        if (!firstImage) firstImage = made;
    }

    if (rebuild) {
        // One zone is made for each collected area, and the old zones are not read at all. The key
        // of each entry is the old area id, which serves both as the source of the zone and as its
        // pending link.
        for (const auto& entry : areas) {
            const _LS_OBJID made = Made(L_PPGAddPZone(newPage));
            MakePZoneFromLArea(made, entry.first, firstImage);
            zoneLinks.emplace(made, entry.first);
            Release(made);
        }
    } else {
        for (_LS_OBJID old : IdList(L_PPGInitPZoneIterator, L_PPGNextPZoneId, oldPage)) {
            const _LS_OBJID made = Made(L_PPGAddPZone(newPage));
            CopyPZone(old, made);
            // The link still names an object of the old page here, so it is only noted and not yet
            // set on the new zone.
            _LS_OBJID logical = 0;
            Ck(L_PZGetLObjId(old, &logical));
            zoneLinks.emplace(made, logical);
            Release(made);
        }
    }

    for (_LS_OBJID old : IdList(L_PPGInitPFontIterator, L_PPGNextPFontId, oldPage))
        CopyChild(newPage, L_PPGAddPFont, [&](_LS_OBJID made) { CopyPFont(old, made); });

    // This walk has a loop of its own because its next function also returns a range. The range is
    // dropped, as CopyPWordInfo reads it from the object itself. The ids are gathered before the
    // first copy is made, and kMaxEntries bounds the walk in case the terminating zero id does not
    // come.
    std::vector<_LS_OBJID> wordInfos;
    Ck(L_PPGInitPWordInfoIterator(oldPage, nullptr));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        _LS_OBJID id = 0;
        _LS_COUNTRANGE range{};
        Ck(L_PPGNextPWordInfoId(oldPage, &id, &range));
        if (!id) break;
        wordInfos.push_back(id);
    }
    for (_LS_OBJID old : wordInfos)
        CopyChild(newPage, L_PPGAddPWordInfo, [&](_LS_OBJID made) { CopyPWordInfo(old, made); });

    for (_LS_OBJID old : IdList(L_PPGInitPRuleLineIterator, L_PPGNextPRuleLineId, oldPage))
        CopyChild(newPage, L_PPGAddPRuleLine, [&](_LS_OBJID made) { CopyPRuleLine(old, made); });
    // Frames can nest, so the copy starts at depth 1 and counts up from there.
    for (_LS_OBJID old : IdList(L_PPGInitPFrameIterator, L_PPGNextPFrameId, oldPage))
        CopyChild(newPage, L_PPGAddPFrame, [&](_LS_OBJID made) { CopyPFrame(old, made, 1); });

    CopyValue(L_PPGGetRotation, L_PPGSetRotation, oldPage, newPage);
}

void CLOldFormatConverter::SetZoneLinks(const IdMap& zoneLinks) {
    // The key is already a new id and only the value needs translating, the reverse of the usual
    // old to new map.
    for (const auto& [zone, old] : zoneLinks) Ck(L_PZSetLObjId(zone, GetNewId(old)));
}

void CLOldFormatConverter::CopyPImage(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    const VWCHAR* path = nullptr;
    uint32_t index = 0;
    Ck(L_PIGetFileImage(oldId, &path, &index));
    const std::u16string held = Text(path);
    // With an empty path the index is not set either, because the two go in by one call.
    if (!held.empty()) Ck(L_PISetFileImage(newId, held.c_str(), index));
    CopyValue(L_PIGetAppPageId, L_PISetAppPageId, oldId, newId);
}

void CLOldFormatConverter::CopyPZone(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_PZGetType, L_PZSetType, oldId, newId);
    CopyValue(L_PZGetOrigin, L_PZSetOrigin, oldId, newId);
    CopyShape(L_PZGetShape, L_PZSetShape, oldId, newId);
    CopyLink(*this, L_PZGetPImageId, L_PZSetPImageId, oldId, newId);
    // Starting from -1 keeps the range unset if the call leaves it untouched, and an unset range
    // is not passed on to the new zone.
    _LS_COUNTRANGE range{-1, -1};
    Ck(L_PZGetRange(oldId, &range));
    if (HasRange(range)) Ck(L_PZSetRange(newId, range));
    _LS_OBJID table = 0;
    Ck(L_PZGetPTableId(oldId, &table));
    // A zone has at most one table here. CopyPTable records its new id, which CopyLTable needs
    // later to tie the logical table to it.
    if (table) CopyChild(newId, L_PZAddPTable, [&](_LS_OBJID made) { CopyPTable(table, made); });
    CopyValue(L_PZGetLanguage, L_PZSetLanguage, oldId, newId);
    CopyValue(L_PZGetBackgroundColor, L_PZSetBackgroundColor, oldId, newId);
    CopyValue(L_PZGetFilter, L_PZSetFilter, oldId, newId);
    CopyValue(L_PZGetAppZoneId, L_PZSetAppZoneId, oldId, newId);
}

void CLOldFormatConverter::CopyPFont(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_PFGetPFont, L_PFSetPFont, oldId, newId);
}

void CLOldFormatConverter::CopyPWordInfo(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyShape(L_PWIGetShape, L_PWISetShape, oldId, newId);
    // The words are taken into strings of their own until a null word ends the walk, and only then
    // added to the new object. No pointer from the iterator is kept across later calls.
    std::vector<std::u16string> words;
    Ck(L_PWIInitAlternativeWordIterator(oldId));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        const VWCHAR* word = nullptr;
        Ck(L_PWINextAlternativeWord(oldId, &word));
        if (!word) break;
        words.emplace_back(word);
    }
    for (const std::u16string& word : words) Ck(L_PWIAddAlternativeWord(newId, word.c_str()));
    _LS_COUNTRANGE range{-1, -1};
    Ck(L_PWIGetRange(oldId, &range));
    if (HasRange(range)) Ck(L_PWISetRange(newId, range));
    CopyValue(L_PWIGetFlags, L_PWISetFlags, oldId, newId);
}

void CLOldFormatConverter::CopyPRuleLine(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_PRLGetLineAttr, L_PRLSetLineAttr, oldId, newId);
    // The same two variables carry both pairs of positions, so the first pair must be written
    // before the second is read.
    _LS_POSITION start{}, end{};
    Ck(L_PRLGetOrigPosition(oldId, &start, &end));
    Ck(L_PRLSetOrigPosition(newId, start, end));
    Ck(L_PRLGetPosition(oldId, &start, &end));
    Ck(L_PRLSetPosition(newId, start, end));
    CopyValue(L_PRLGetStatus, L_PRLSetStatus, oldId, newId);
}

void CLOldFormatConverter::CopyPFrame(_LS_OBJID oldId, _LS_OBJID newId, int depth) {
    // The depth check bounds the recursion, so frames nested in a circle in a damaged file cannot
    // exhaust the stack.
    CheckDepth(depth);
    MapId(oldId, newId);
    CopyShape(L_PFRGetShape, L_PFRSetShape, oldId, newId);
    CopyValue(L_PFRGetBorder, L_PFRSetBorder, oldId, newId);
    CopyValue(L_PFRGetBackgroundColor, L_PFRSetBackgroundColor, oldId, newId);
    for (_LS_OBJID child : IdList(L_PFRInitPFrameIterator, L_PFRNextPFrameId, oldId))
        CopyChild(newId, L_PFRAddPFrame, [&](_LS_OBJID made) { CopyPFrame(child, made, depth + 1); });
}

void CLOldFormatConverter::MakePZoneFromLArea(_LS_OBJID newZone, _LS_OBJID area, _LS_OBJID firstImage) {
    // The numbers for picture and table are swapped between the two enumerations: area type 2
    // becomes zone type 1 and passes the table test below. Any value other than 1 and 2 becomes a
    // text zone. The zone is not recorded with MapId, since the old area's id belongs to its
    // logical copy.
    uint32_t areaType = 0;
    Ck(L_LAGetType(area, &areaType));
    // Areas: 0 text, 1 picture, 2 table; zones: 0 text, 1 table, 2 graphics.
    const _LE_ZONETYPE type = static_cast<_LE_ZONETYPE>(areaType == 1 ? 2 : areaType == 2 ? 1 : 0);
    Ck(L_PZSetType(newZone, type));
    // What is not taken from the area gets a fixed value: the origin, the range, the language, the
    // filter and the application's zone id.
    Ck(L_PZSetOrigin(newZone, static_cast<_LE_ZONEORIGIN>(0)));
    CopyShape(L_LAGetShape, L_PZSetShape, area, newZone);
    Ck(L_PZSetPImageId(newZone, firstImage));
    Ck(L_PZSetRange(newZone, _LS_COUNTRANGE{0, 0}));
    if (type == 1) {
        // Only the first entry of the area is looked at. If it is not a table, the zone keeps its
        // table type but no physical table is made for it.
        Ck(L_LAInitLParlikeIterator(area, nullptr, 0));
        _LS_OBJID first = 0;
        L_OBJTYPE firstType = OBJTYP_NOOBJ;
        Ck(L_LANextLParlikeId(area, &first, &firstType, nullptr));
        if (first && firstType == OBJTYP_LTABLE)
            CopyChild(newZone, L_PZAddPTable, [&](_LS_OBJID made) { MakePTableFromLTable(made, first); });
    }
    Ck(L_PZSetLanguage(newZone, static_cast<LANGUAGES>(0xFFFFFFFEu)));
    CopyValue(L_LAGetBackgroundColor, L_PZSetBackgroundColor, area, newZone);
    Ck(L_PZSetFilter(newZone, 0));
    Ck(L_PZSetAppZoneId(newZone, 0));
}

// ---- physical tables -----------------------------------------------------------------------------

void CLOldFormatConverter::CopyPTable(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // The sizes create the grid, so they are set before any border, merge or cell is addressed in
    // the new table.
    const std::vector<uint32_t> rowSizes = Sizes(L_PTGetRows, oldId);
    const std::vector<uint32_t> colSizes = Sizes(L_PTGetCols, oldId);
    if (!rowSizes.empty()) Ck(L_PTSetRows(newId, static_cast<uint32_t>(rowSizes.size()), rowSizes.data()));
    if (!colSizes.empty()) Ck(L_PTSetCols(newId, static_cast<uint32_t>(colSizes.size()), colSizes.data()));
    const uint32_t rows = static_cast<uint32_t>(rowSizes.size());
    const uint32_t cols = static_cast<uint32_t>(colSizes.size());
    auto cellAt = [&](uint32_t r, uint32_t c) {
        _LS_OBJID cell = 0;
        Ck(L_PTGetPCellInGrid(oldId, static_cast<int32_t>(r), static_cast<int32_t>(c), &cell));
        return cell;
    };
    for (uint32_t r = 0; rows && cols && r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) {
            // Borders belong to the grid slot and not to the cell, so they are copied for every
            // slot, one at a time through ranges of length one, including slots without a cell.
            _LS_BORDER border{};
            Ck(L_PTGetBorderStyle(oldId, static_cast<int32_t>(r), static_cast<int32_t>(c), &border));
            const _LS_COUNTRANGE rr{static_cast<int32_t>(r), static_cast<int32_t>(r)};
            const _LS_COUNTRANGE cr{static_cast<int32_t>(c), static_cast<int32_t>(c)};
            Ck(L_PTSetBorderStyle(newId, rr, cr, OneSlotBorder(border)));
            const _LS_OBJID cell = cellAt(r, c);
            if (!cell) continue;
            // A cell that spans several slots is rebuilt by merging its whole row and column range
            // in the new table. The merge returns a hold that has to be released, whereas the cell
            // fetched in the other branch already exists and is not released here.
            if (StartsMergedArea(cellAt, r, c, rows, cols, cell)) {
                _LS_COUNTRANGE cellRows{}, cellCols{};
                Ck(L_PCGetRowRange(cell, &cellRows));
                Ck(L_PCGetColRange(cell, &cellCols));
                const _LS_OBJID made = Made(L_PTMergeCells(newId, cellRows, cellCols));
                CopyPCell(cell, made);
                Release(made);
            } else {
                _LS_OBJID made = 0;
                Ck(L_PTGetPCell(newId, static_cast<int32_t>(r), static_cast<int32_t>(c), &made));
                CopyPCell(cell, made);
            }
        }
    CopyShape(L_PTGetShape, L_PTSetShape, oldId, newId);
    CopyValue(L_PTGetTableType, L_PTSetTableType, oldId, newId);
}

void CLOldFormatConverter::CopyPCell(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyShape(L_PCGetShape, L_PCSetShape, oldId, newId);
    CopyValue(L_PCGetBackgroundColor, L_PCSetBackgroundColor, oldId, newId);
}

void CLOldFormatConverter::MakePTableFromLTable(_LS_OBJID newTable, _LS_OBJID oldTable) {
    // Builds the physical table from the logical one. No ids are recorded here or in
    // MakePCellFromLCell, because CopyLTable and CopyLCell later map the same old ids to the new
    // logical table and cells.
    const std::vector<uint32_t> heights = Sizes(L_LTGetRows, oldTable);
    const std::vector<uint32_t> widths = Sizes(L_LTGetCols, oldTable);
    if (!heights.empty()) Ck(L_PTSetRows(newTable, static_cast<uint32_t>(heights.size()), heights.data()));
    if (!widths.empty()) Ck(L_PTSetCols(newTable, static_cast<uint32_t>(widths.size()), widths.data()));
    _LS_SHAPE tableShape{};
    Ck(L_LTGetShape(oldTable, &tableShape));
    // The shape is held because its bounds are still needed after further library calls.
    const HeldShape held(tableShape);
    Ck(L_PTSetShape(newTable, held.shape));
    // These edges replace cell shapes, which are worked out from the grid. The table's left and
    // top bounds are the starting points.
    const std::vector<int32_t> colPos = Edges(held.shape.bound.left, widths);
    const std::vector<int32_t> rowPos = Edges(held.shape.bound.top, heights);
    const uint32_t rows = static_cast<uint32_t>(heights.size());
    const uint32_t cols = static_cast<uint32_t>(widths.size());
    auto cellAt = [&](uint32_t r, uint32_t c) {
        _LS_OBJID cell = 0;
        Ck(L_LTGetLCellInGrid(oldTable, r, c, &cell));
        return cell;
    };
    for (uint32_t r = 0; rows && cols && r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) {
            _LS_BORDER border{};
            Ck(L_LTGetBorderStyle(oldTable, r, c, &border));
            const _LS_COUNTRANGE rr{static_cast<int32_t>(r), static_cast<int32_t>(r)};
            const _LS_COUNTRANGE cr{static_cast<int32_t>(c), static_cast<int32_t>(c)};
            Ck(L_PTSetBorderStyle(newTable, rr, cr, OneSlotBorder(border)));
            const _LS_OBJID cell = cellAt(r, c);
            if (!cell) continue;
            // The shape consists of the single rectangle beside it and points into this pass of
            // the loop, so it must be used before the pass ends.
            _LS_SHAPE shape{};
            tagRECT rect{};
            shape.count = 1;
            if (StartsMergedArea(cellAt, r, c, rows, cols, cell)) {
                _LS_COUNTRANGE cellRows{}, cellCols{};
                Ck(L_LCGetRowRange(cell, &cellRows));
                Ck(L_LCGetColRange(cell, &cellCols));
                // The ranges index the edge vectors, so they are checked first. A negative last
                // turns into a huge unsigned number and is refused by the same comparison. With
                // last below the slot count, last + 1 is still a valid entry, as there is one edge
                // more than slots.
                if (cellRows.first < 0 || cellCols.first < 0 ||
                    static_cast<uint32_t>(cellRows.last) >= rows ||
                    static_cast<uint32_t>(cellCols.last) >= cols || cellRows.first > cellRows.last ||
                    cellCols.first > cellCols.last)
                    Refuse(L_ERROR_PARAMETER, "Wrong cell range");
                // With column edges 100, 150, 180, 200, a cell over columns 1 to 2 reaches from
                // 150 to colPos[3], which is 200.
                rect = tagRECT{colPos[cellCols.first], rowPos[cellRows.first], colPos[cellCols.last + 1],
                               rowPos[cellRows.last + 1]};
                shape.bound = rect;
                shape.rects = &rect;
                const _LS_OBJID made = Made(L_PTMergeCells(newTable, cellRows, cellCols));
                MakePCellFromLCell(made, cell, shape);
                Release(made);
            } else {
                rect = tagRECT{colPos[c], rowPos[r], colPos[c + 1], rowPos[r + 1]};
                shape.bound = rect;
                shape.rects = &rect;
                _LS_OBJID made = 0;
                Ck(L_PTGetPCell(newTable, static_cast<int32_t>(r), static_cast<int32_t>(c), &made));
                MakePCellFromLCell(made, cell, shape);
            }
        }
    _LE_TABLETYPE type{};
    Ck(L_LTGetTableType(oldTable, &type));
    Ck(L_PTSetTableType(newTable, type));
}

void CLOldFormatConverter::MakePCellFromLCell(_LS_OBJID newCell, _LS_OBJID oldCell, const _LS_SHAPE& shape) {
    // The caller works out the shape; from the old cell only the background colour is read.
    Ck(L_PCSetShape(newCell, shape));
    CopyValue(L_LCGetBackgroundColor, L_PCSetBackgroundColor, oldCell, newCell);
}

} // namespace vantu::convert
