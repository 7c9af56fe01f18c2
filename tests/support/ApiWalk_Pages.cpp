// The walk's visitors of the page and storage headers, the physical page and its objects, the
// output document's pictures and rule lines, the logical page and user-defined data.
#include <cstdint>
#include <vector>

#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPage.h"
#include "VantuLogStyles.h"
#include "VantuObjects.h"
#include "VantuOutPicture.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "support/ApiWalk_Internal.h"

namespace vtest::walk {

// ---- the families ------------------------------------------------------------------------------

void VisitPageHeader(Walker& w, _LS_OBJID page) {
    uint32_t u = 0;
    int32_t n = 0;
    bool b = false;
    w.Code(L_PGGetVersion(page, &u));
    // The statistics are asked for by index, 0 to 8, and n enters the checksum only after L_OK,
    // because on a failure it could still hold the previous index's value.
    for (uint32_t i = 0; i < 9; ++i)
        if (w.Code(L_PGGetStatistics(page, i, &n)) == L_OK) w.Take(n);
    w.Code(L_PGGetPageState(page, &u));
    w.Code(L_PGIsBlankPage(page, &b));
    w.Code(L_PGIsCompletedPage(page, &b));
    const LANGUAGES* languages = nullptr;
    // The n > 0 test must come before the cast: a count of -1 turned into uint64_t would make
    // Array read almost without end.
    if (w.Code(L_PGGetLanguages(page, &languages, &n)) == L_OK && n > 0) {
        w.Array(languages, static_cast<uint64_t>(n));
        // The setter gets its own copy of the list. The pointer from the getter may lead into the
        // page's own storage, which the setter could replace while still reading from it. The
        // temporary vector lives until the call has returned.
        if (w.Touch())
            w.Code(L_PGSetLanguages(page, std::vector<LANGUAGES>(languages, languages + n).data(), n));
    }
    uint8_t guid[16];
    // Take receives the array by reference, so its sizeof is 16 and the whole identifier is
    // summed, not a pointer. The buffer has no initial value, hence the read only after L_OK.
    if (w.Code(L_PGGetPlenkGuid(page, guid)) == L_OK) w.Take(guid);
    // Writing back the value just read runs the setter without changing what the page should hold.
    // The other Touch branches of these visitors follow the same pattern: read, check L_OK, then
    // set the same value.
    if (w.Code(L_PGGetBackgroundColor(page, &u)) == L_OK && w.Touch())
        w.Code(L_PGSetBackgroundColor(page, u));
    _LE_TEXTDIRECTION direction{};
    w.Code(L_PGGetTextDirection(page, &direction));
    _LE_LANGGROUP group{};
    w.Code(L_PGGetLangGroup(page, &group));
    _LS_OBJID child = 0;
    // child is reused for both links, so each Visit depends on the L_OK of its own call; otherwise
    // the logical page step could visit the physical page's id again.
    if (w.Code(L_PGGetPhysicalPage(page, &child)) == L_OK) w.Visit(child);
    if (w.Code(L_PGGetLogicalPage(page, &child)) == L_OK) w.Visit(child);
}

// Reads the storage's version and path, then follows its links to the logical document, the output
// document and the virtual page. A link whose getter fails is skipped and the others are still
// tried.
void VisitStorageHeader(Walker& w, _LS_OBJID storage) {
    uint32_t version = 0;
    w.Code(L_SGetVersion(storage, &version));
    const VWCHAR* path = nullptr;
    if (w.Code(L_GetVantuStoragePath(storage, &path)) == L_OK) w.Text(path);
    _LS_OBJID child = 0;
    if (w.Code(L_SGetLogicalDocument(storage, &child)) == L_OK) w.Visit(child);
    const VWCHAR* name = nullptr;
    if (w.Code(L_SGetOutputDocument(storage, &child, &name)) == L_OK) {
        w.Text(name);
        w.Visit(child);
    }
    // path is overwritten here, which is fine because the storage path was read to its end above.
    // The text is summed before the child is visited, so the checksum depends on this order.
    if (w.Code(L_SGetVirtualPage(storage, &child, &path)) == L_OK) {
        w.Text(path);
        w.Visit(child);
    }
}

// Reads the page in three stages between open and close: single values and arrays, then the five
// handle-based child lists, then the word infos. Children are visited while the page is still
// open. A failing call only adds its code to the checksum and the walk goes on.
void VisitPhysicalPage(Walker& w, _LS_OBJID page) {
    w.Code(L_PPGOpenLPhysicalPage(page));
    _LS_PAGESIZE size{};
    if (w.Code(L_PPGGetPageSize(page, &size)) == L_OK && w.Touch()) w.Code(L_PPGSetPageSize(page, size));
    _LS_MARGIN margin{};
    w.Code(L_PPGGetMargin(page, &margin));
    _LE_ROTATION rotation{};
    w.Code(L_PPGGetRotation(page, &rotation));
    const uint16_t* alternatives = nullptr;
    uint32_t count = 0;
    if (w.Code(L_PPGGetAlternatives(page, &alternatives, &count)) == L_OK) w.Array(alternatives, count);
    const _LS_LETTER* letters = nullptr;
    // The letter count has its own variable because count is overwritten by the calls that follow,
    // while the range and the positions below are derived from this one. It starts at 0, for a
    // page whose getter fails without writing it.
    uint32_t letterCount = 0;
    if (w.Code(L_PPGGetLetters(page, &letters, &letterCount)) == L_OK) w.Array(letters, letterCount);
    w.Code(L_PPGGetNumberOfLetters(page, &count));
    // Clamped before the cast, since the range and position arguments are signed: 0x80000000
    // letters would otherwise become a negative number. Ten letters give last = 10, which is the
    // count and so one more than the final index.
    const int32_t last = static_cast<int32_t>(letterCount > 0x7FFFFFFFu ? 0x7FFFFFFF : letterCount);
    // Asks for the second half: ten letters give the range {5, 10}, one letter gives {0, 1}.
    // letters and count now describe this part and no longer the whole array.
    if (w.Code(L_PPGGetLettersRange(page, _LS_COUNTRANGE{last / 2, last}, &letters, &count)) == L_OK)
        w.Array(letters, count);
    // Probes the start, the middle, the final letter and one position past it: ten letters give 0,
    // 5, 9 and 10. An empty page gives 0, 0, -1 and 0, so a negative position is tried as well.
    // Positions that are refused leave just their code in the checksum.
    for (int32_t position : {0, last / 2, last - 1, last}) {
        uint32_t bits = 0;
        if (w.Code(L_PPGGetMakeUpBits(page, position, &bits)) == L_OK && w.Touch())
            w.Code(L_PPGSetMakeUpBits(page, position, bits));
    }
    // Of these six calls the checksum takes the return codes, not the counts. The loops below do
    // not use the counts either; they run until their iterator ends or kMaxSteps is reached.
    int32_t n = 0;
    w.Code(L_PPGGetNumberOfPZone(page, &n));
    w.Code(L_PPGGetNumberOfPImage(page, &n));
    w.Code(L_PPGGetNumberOfPRuleLine(page, &n));
    w.Code(L_PPGGetNumberOfPFont(page, &n));
    w.Code(L_PPGGetNumberOfPFrame(page, &n));
    w.Code(L_PPGGetNumberOfPWordInfo(page, &count));
// Builds the five iterator calls of one list by pasting Kind into their names: PZone gives
// L_PPGCreatePZoneIterator, L_PPGInitPZoneIterator, L_PPGNextPZoneId and so on. The lambdas add
// the page, since List itself passes only the handle, the direction and the place for the id.
#define VTEST_PAGE_LIST(Kind)                                                                                \
    w.List([&](L_ITERATOR* h) { return L_PPGCreate##Kind##Iterator(page, h); },                              \
           [&](L_ITERATOR h) { return L_PPGDelete##Kind##Iterator(page, h); },                               \
           [&](L_ITERATOR h, int32_t end) { return L_PPGInit##Kind##Iterator(page, h, end); },               \
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PPGNext##Kind##Id(page, c, h); },                      \
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PPGPrev##Kind##Id(page, c, h); })
    // The backward pass over a list meets the same ids as the forward one. It adds its own return
    // codes, while Visit handles an object once however often it is named.
    VTEST_PAGE_LIST(PZone);
    VTEST_PAGE_LIST(PImage);
    VTEST_PAGE_LIST(PRuleLine);
    VTEST_PAGE_LIST(PFont);
    VTEST_PAGE_LIST(PFrame);
#undef VTEST_PAGE_LIST
    // The word infos: all of them, then those over the second half of the letters.
    const _LS_COUNTRANGE half{last / 2, last};
    // The cast gives both entries of the braced list one type; a bare nullptr beside &half would
    // leave the loop's element type undeducible. With ten letters the second filter is {5, 10}.
    for (const _LS_COUNTRANGE* filter : {static_cast<const _LS_COUNTRANGE*>(nullptr), &half}) {
        // continue rather than return: a refused filter must not keep the other from being tried,
        // nor skip the close at the end.
        if (w.Code(L_PPGInitPWordInfoIterator(page, filter)) != L_OK) continue;
        // The word infos have no iterator handle: the position belongs to the page, and each step
        // also hands back a range. That shape does not fit List, so the loop is written out with
        // the same bound and the same end test, a failed code or an id of 0.
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID word = 0;
            _LS_COUNTRANGE range{};
            if (w.Code(L_PPGNextPWordInfoId(page, &word, &range)) != L_OK || word == 0) break;
            w.Take(range);
            w.Visit(word);
        }
    }
    // Reached whatever the calls above return, since their failures leave at most a loop. A new
    // early return in this function would leave the page open.
    w.Code(L_PPGCloseLPhysicalPage(page));
}

// Most zone getters are called for their return code alone, so u, i, id and range are scratch
// variables that the next call may overwrite. The shape and the texts are read in full, and the
// table is the one object followed from here.
void VisitZone(Walker& w, _LS_OBJID zone) {
    w.Code(L_PZOpenPZone(zone));
    uint32_t u = 0;
    int32_t i = 0;
    _LE_ZONETYPE type{};
    w.Code(L_PZGetType(zone, &type));
    _LE_ZONEORIGIN origin{};
    w.Code(L_PZGetOrigin(zone, &origin));
    _LS_SHAPE shape{};
    if (w.Code(L_PZGetShape(zone, &shape)) == L_OK) w.Shape(shape);
    _LS_OBJID id = 0;
    // The image id is not followed here; VisitPhysicalPage reaches the images through the page's
    // own list.
    w.Code(L_PZGetPImageId(zone, &id));
    _LS_COUNTRANGE range{};
    w.Code(L_PZGetRange(zone, &range));
    LANGUAGES language{};
    w.Code(L_PZGetLanguage(zone, &language));
    w.Code(L_PZGetBackgroundColor(zone, &u));
    w.Code(L_PZGetAppZoneId(zone, &i));
    w.Code(L_PZGetLObjId(zone, &id));
    if (w.Code(L_PZGetRODNumber(zone, &u)) == L_OK && w.Touch()) w.Code(L_PZSetRODNumber(zone, u));
    w.Code(L_PZGetSectionNumber(zone, &u));
    w.Code(L_PZGetWholePara(zone, &u));
    _LE_TEXTDIRECTION direction{};
    w.Code(L_PZGetTextDirection(zone, &direction));
    w.Code(L_PZGetFilter(zone, &u));
    w.Code(L_PZGetControlBits(zone, &u));
    w.Code(L_PZGetFillingMethod(zone, &u));
    w.Code(L_PZGetRecognitionModule(zone, &u));
    const VWCHAR* text = nullptr;
    if (w.Code(L_PZGetUserDictionarySectionName(zone, &text)) == L_OK) w.Text(text);
    if (w.Code(L_PZGetZoneName(zone, &text)) == L_OK) w.Text(text);
    // id still holds the result of an earlier getter until this call succeeds, so the code is
    // tested first. An id of 0 counts as no table. The table is visited before the zone is closed.
    if (w.Code(L_PZGetPTableId(zone, &id)) == L_OK && id) w.Visit(id);
    w.Code(L_PZClosePZone(zone));
}

// Reaches cells in two ways, by grid position and by the cell iterator, and visits them while the
// table is open. A cell found both ways is still visited once.
void VisitTable(Walker& w, _LS_OBJID table) {
    w.Code(L_PTOpenPTable(table));
    uint32_t rows = 0, cols = 0;
    const uint32_t* sizes = nullptr;
    // sizes is paired with the count from the same call, so a count larger than the array behind
    // it makes Array read past the end. The pointer is reused for the columns and must be consumed
    // before that call.
    if (w.Code(L_PTGetRows(table, &rows, &sizes)) == L_OK) w.Array(sizes, rows);
    if (w.Code(L_PTGetCols(table, &cols, &sizes)) == L_OK) w.Array(sizes, cols);
    // rows and cols are filled anew here, so the grid probes use this call's numbers and not the
    // array lengths from above.
    if (w.Code(L_PTGetRowColNumber(table, &rows, &cols)) == L_OK) {
        // The grid's corners and one slot beyond each side.
        const int32_t r1 = static_cast<int32_t>(rows), c1 = static_cast<int32_t>(cols);
        // Three rows give -1, 0, 2 and 3; a single row gives -1, 0, 0 and 1. With four columns
        // treated alike, a table gets 16 slots and three calls for each slot, however large it
        // claims to be.
        for (int32_t r : {-1, 0, r1 - 1, r1}) {
            for (int32_t c : {-1, 0, c1 - 1, c1}) {
                _LS_OBJID cell = 0;
                // A cell that covers several slots can come back more than once, as can one found
                // by both lookups.
                if (w.Code(L_PTGetPCell(table, r, c, &cell)) == L_OK) w.Visit(cell);
                if (w.Code(L_PTGetPCellInGrid(table, r, c, &cell)) == L_OK) w.Visit(cell);
                _LS_BORDER border{};
                w.Code(L_PTGetBorderStyle(table, r, c, &border));
            }
        }
    }
    // Brings in the cells the corner probes miss: in a 5 by 5 grid those touch only rows and
    // columns 0 and 4. The cursor belongs to the table and has no handle, so this is a single
    // forward pass.
    if (w.Code(L_PTInitCellIterator(table)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID cell = 0;
            if (w.Code(L_PTNextPCell(table, &cell)) != L_OK || cell == 0) break;
            w.Visit(cell);
        }
    }
    _LS_SHAPE shape{};
    if (w.Code(L_PTGetShape(table, &shape)) == L_OK) w.Shape(shape);
    _LE_TABLETYPE type{};
    if (w.Code(L_PTGetTableType(table, &type)) == L_OK && w.Touch()) w.Code(L_PTSetTableType(table, type));
    w.Code(L_PTClosePTable(table));
}

// A cell is a leaf of the walk: no id is asked for, so nothing further is visited. range and u are
// reused from call to call, and the background colour is written back before u can change.
void VisitCell(Walker& w, _LS_OBJID cell) {
    w.Code(L_PCOpenPCell(cell));
    _LS_SHAPE shape{};
    if (w.Code(L_PCGetShape(cell, &shape)) == L_OK) w.Shape(shape);
    _LS_COUNTRANGE range{};
    w.Code(L_PCGetRowRange(cell, &range));
    w.Code(L_PCGetColRange(cell, &range));
    w.Code(L_PCGetRange(cell, &range));
    uint32_t u = 0;
    w.Code(L_PCIsMerged(cell, &u));
    if (w.Code(L_PCGetBackgroundColor(cell, &u)) == L_OK && w.Touch())
        w.Code(L_PCSetBackgroundColor(cell, u));
    _LE_TEXTDIRECTION direction{};
    w.Code(L_PCGetTextDirection(cell, &direction));
    w.Code(L_PCClosePCell(cell));
}

void VisitWordInfo(Walker& w, _LS_OBJID word) {
    w.Code(L_PWIOpenPWordInfo(word));
    _LS_SHAPE shape{};
    if (w.Code(L_PWIGetShape(word, &shape)) == L_OK) w.Shape(shape);
    uint32_t u = 0;
    w.Code(L_PWIGetNumberOfAlternativeWord(word, &u));
    // The alternatives are read until a call fails or hands back a null text. The number asked for
    // above does not limit the loop, so a count that disagrees with the list cannot cut it short;
    // kMaxSteps bounds it instead.
    if (w.Code(L_PWIInitAlternativeWordIterator(word)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            const VWCHAR* text = nullptr;
            if (w.Code(L_PWINextAlternativeWord(word, &text)) != L_OK || !text) break;
            w.Text(text);
        }
    }
    _LS_COUNTRANGE range{};
    w.Code(L_PWIGetRange(word, &range));
    // u held the number of alternatives until now. It is written back as flags only when this
    // getter has succeeded in replacing it.
    if (w.Code(L_PWIGetFlags(word, &u)) == L_OK && w.Touch()) w.Code(L_PWISetFlags(word, u));
    w.Code(L_PWIClosePWordInfo(word));
}

// The image's pixels are not asked for: that would open the image file the record names.
void VisitImage(Walker& w, _LS_OBJID image) {
    w.Code(L_PIOpenImage(image));
    const VWCHAR* path = nullptr;
    uint32_t index = 0;
    if (w.Code(L_PIGetFileImage(image, &path, &index)) == L_OK) w.Text(path);
    int32_t appPageId = 0;
    w.Code(L_PIGetAppPageId(image, &appPageId));
    w.Code(L_PICloseImage(image));
}

void VisitRuleLine(Walker& w, _LS_OBJID line) {
    w.Code(L_PRLOpenPRuleLine(line));
    _LS_LINEATTR attr{};
    w.Code(L_PRLGetLineAttr(line, &attr));
    _LS_POSITION a{}, b{};
    w.Code(L_PRLGetOrigPosition(line, &a, &b));
    w.Code(L_PRLGetPosition(line, &a, &b));
    uint32_t status = 0;
    // status goes back to the line only after a successful read; on a failure its initial 0 would
    // be written over the real value.
    if (w.Code(L_PRLGetStatus(line, &status)) == L_OK && w.Touch()) w.Code(L_PRLSetStatus(line, status));
    w.Code(L_PRLClosePRuleLine(line));
}

// The output picture's values and image reference; as for images, its cuts are not asked for.
void VisitOutPicture(Walker& w, _LS_OBJID picture) {
    w.Code(L_OPIOpenPicture(picture));
    _LS_OBJID image = 0;
    _LS_SHAPE shape{};
    // The image id is summed as plain bytes and not passed to Visit, so a picture does not lead
    // the walk on to its image.
    if (w.Code(L_OPIGetImage(picture, &image, &shape)) == L_OK) {
        w.Take(image);
        w.Shape(shape);
    }
    tagSIZE size{};
    if (w.Code(L_OPIGetSize(picture, &size)) == L_OK) w.Take(size);
    // The pixel depth is written back with both of its outputs, the value and set. This has to
    // happen before the getters below reuse the two variables.
    uint32_t u = 0, set = 0;
    if (w.Code(L_OPIGetPixelDepth(picture, &u, &set)) == L_OK && w.Touch())
        w.Code(L_OPISetPixelDepth(picture, u, set));
    w.Code(L_OPIGetDpi(picture, &u));
    w.Code(L_OPIGetEmbedded(picture, &u));
    w.Code(L_OPIGetFillerColor(picture, &u));
    _LE_ALIGNMENT alignment{};
    w.Code(L_OPIGetAlignment(picture, &alignment, &set));
    int32_t v = 0;
    w.Code(L_OPIGetLeftIndent(picture, &v, &set));
    w.Code(L_OPIGetRightIndent(picture, &v, &set));
    w.Code(L_OPIGetSpaceBefore(picture, &v, &set));
    // Unlike its neighbours this getter is called with null for its last out-pointer, which also
    // exercises the call without that output. The setter takes the value alone.
    if (w.Code(L_OPIGetSpaceAfter(picture, &v, nullptr)) == L_OK && w.Touch())
        w.Code(L_OPISetSpaceAfter(picture, v));
    _LS_PAGINATION pagination{};
    w.Code(L_OPIGetPagination(picture, &pagination, &set));
    w.Code(L_OPIClosePicture(picture));
}

void VisitOutRuleLine(Walker& w, _LS_OBJID line) {
    w.Code(L_ORLOpenRuleLine(line));
    _LS_LINEATTR attr{};
    if (w.Code(L_ORLGetLineAttr(line, &attr)) == L_OK && w.Touch()) w.Code(L_ORLSetLineAttr(line, attr));
    _LE_DIRECTION direction{};
    w.Code(L_ORLGetDirection(line, &direction));
    _LS_POSITION position{};
    _LS_RELATIVETO relativeTo{};
    w.Code(L_ORLGetPosition(line, &position, &relativeTo));
    uint32_t length = 0;
    w.Code(L_ORLGetLength(line, &length));
    w.Code(L_ORLGetAbsPosition(line, &position));
    // As with the picture's image, the paragraph's id goes into the checksum but is not followed.
    _LS_OBJID paragraph = 0;
    if (w.Code(L_ORLGetRelativeToParId(line, &paragraph)) == L_OK) w.Take(paragraph);
    w.Code(L_ORLCloseRuleLine(line));
}

void VisitFont(Walker& w, _LS_OBJID font) {
    w.Code(L_PFOpenPFont(font));
    // The whole record is summed as raw bytes, sizeof(_LS_PFONT) of them, so a change in any
    // member shows in the checksum.
    _LS_PFONT record{};
    if (w.Code(L_PFGetPFont(font, &record)) == L_OK) w.Take(record);
    const VWCHAR* name = nullptr;
    if (w.Code(L_PFGetFontName(font, &name)) == L_OK) w.Text(name);
    uint32_t scale = 0;
    if (w.Code(L_PFGetScale(font, &scale)) == L_OK && w.Touch()) w.Code(L_PFSetScale(font, scale));
    w.Code(L_PFClosePFont(font));
}

void VisitFrame(Walker& w, _LS_OBJID frame) {
    w.Code(L_PFROpenPFrame(frame));
    _LS_SHAPE shape{};
    if (w.Code(L_PFRGetShape(frame, &shape)) == L_OK) w.Shape(shape);
    _LS_BORDER border{};
    w.Code(L_PFRGetBorder(frame, &border));
    uint32_t u = 0;
    w.Code(L_PFRGetBackgroundColor(frame, &u));
    if (w.Code(L_PFRGetFrameType(frame, &u)) == L_OK && w.Touch()) w.Code(L_PFRSetFrameType(frame, u));
    w.Code(L_PFRGetNumberOfPFrame(frame, &u));
    // The frames found here are visited while this one is still open, so nested frames stack up
    // open calls. Limiting that depth and stopping at frames already seen is left to the walker.
    w.List([&](L_ITERATOR* h) { return L_PFRCreatePFrameIterator(frame, h); },
           [&](L_ITERATOR h) { return L_PFRDeletePFrameIterator(frame, h); },
           [&](L_ITERATOR h, int32_t end) { return L_PFRInitPFrameIterator(frame, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PFRNextPFrameId(frame, c, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PFRPrevPFrameId(frame, c, h); });
    w.Code(L_PFRClosePFrame(frame));
}

// The runs: every getter at every run, over the whole page and over its first letters.
void WalkRuns(Walker& w, _LS_OBJID page) {
    // Expects that the caller has just started the page's run iterator. The getters take only the
    // page and answer for the run that the last L_LPGNextTextRun made current, so they must stay
    // between two such steps.
    for (int i = 0; i < kMaxSteps; ++i) {
        _LS_COUNTRANGE range{};
        uint32_t found = 0;
        // The end of the runs can come as L_OK with found still 0, so both are tested.
        if (w.Code(L_LPGNextTextRun(page, &range, &found)) != L_OK || !found) return;
        w.Take(range);
        const VWCHAR* text = nullptr;
        if (w.Code(L_LPGGetTextRunText(page, &text)) == L_OK) w.Text(text);
        _LS_CHARATTR format{};
        // Only the size is taken from the format; the other members stay out of the checksum.
        if (w.Code(L_LPGGetTextRunFormat(page, &format)) == L_OK) w.Take(format.size);
        _LS_OBJID id = 0;
        w.Code(L_LPGGetTextRunFontId(page, &id));
        w.Code(L_LPGGetTextRunLCharStyle(page, &id));
        int32_t s = 0;
        // set receives the second output of most getters below. Neither it nor the values are
        // summed in this loop, only the return codes.
        uint32_t u = 0, set = 0;
        w.Code(L_LPGGetTextRunFontSize(page, &s, &set));
        w.Code(L_LPGGetTextRunFontStyle(page, &u, &set));
        w.Code(L_LPGGetTextRunUnderline(page, &u, &set));
        w.Code(L_LPGGetTextRunStrikethrough(page, &u, &set));
        w.Code(L_LPGGetTextRunForegroundColor(page, &u, &set));
        w.Code(L_LPGGetTextRunBackgroundColor(page, &u, &set));
        w.Code(L_LPGGetTextRunSubSuperScript(page, &u, &set));
        w.Code(L_LPGGetTextRunLanguage(page, &u, &set));
        w.Code(L_LPGGetTextRunCharSpacing(page, &s, &set));
        w.Code(L_LPGGetTextRunFontScale(page, &s, &set));
        w.Code(L_LPGGetTextRunTextDirection(page, &u, &set));
        w.Code(L_LPGGetTextRunFontVariant(page, &u, &set));
        w.Code(L_LPGGetTextRunMakeUpBits(page, &u));
        w.Code(L_LPGGetTextRunFirstMakeUpBits(page, &u));
    }
}

void VisitLogicalPage(Walker& w, _LS_OBJID page) {
    w.Code(L_LPGOpenLLogicalPage(page));
    int32_t number = 0;
    if (w.Code(L_LPGGetPageNumber(page, &number)) == L_OK && w.Touch())
        w.Code(L_LPGSetPageNumber(page, number));
    // Both walks advance the same cursor on the page, so the first must finish before the second
    // init restarts it. If an init fails, its walk is skipped and no run is read from an old
    // position.
    if (w.Code(L_LPGInitTextRunIterator(page)) == L_OK) WalkRuns(w, page);
    if (w.Code(L_LPGInitTextRunIteratorInRange(page, _LS_COUNTRANGE{1, 9})) == L_OK) WalkRuns(w, page);
    // Get takes its output types from the getter's signature, so L_LPGGetTextRunFontSize gets an
    // int32_t and a uint32_t without any locals here. It fits only getters whose arguments after
    // the object are all out-pointers. On L_OK the outputs themselves are summed, not just the
    // code.
    w.Get(L_LPGGetDisplacement, page);
    w.Get(L_LPGGetLogicalPageSize, page);
    w.Get(L_LPGGetMargin, page);
    w.Get(L_LPGGetNumberOfArealike, page);
    w.Get(L_LPGGetNumberOfArticle, page);
    w.Get(L_LPGGetNumberOfExtraLFramed, page);
    w.Get(L_LPGGetNumberOfLCharStyle, page);
    w.Get(L_LPGGetNumberOfLCollection, page);
    w.Get(L_LPGGetNumberOfLFont, page);
    w.Get(L_LPGGetNumberOfLParaStyle, page);
    w.Get(L_LPGGetPageSize, page);
    // From here the run getters are called outside a run loop, with the cursor wherever WalkRuns
    // left it, normally past the last run. This covers their answer when no run is current.
    w.Get(L_LPGGetTextRunBackgroundColor, page);
    w.Get(L_LPGGetTextRunCharSpacing, page);
    w.Get(L_LPGGetTextRunFirstMakeUpBits, page);
    w.Get(L_LPGGetTextRunFontId, page);
    w.Get(L_LPGGetTextRunFontScale, page);
    w.Get(L_LPGGetTextRunFontSize, page);
    w.Get(L_LPGGetTextRunFontStyle, page);
    w.Get(L_LPGGetTextRunFontVariant, page);
    w.Get(L_LPGGetTextRunForegroundColor, page);
    w.Get(L_LPGGetTextRunFormat, page);
    w.Get(L_LPGGetTextRunLCharStyle, page);
    w.Get(L_LPGGetTextRunLanguage, page);
    w.Get(L_LPGGetTextRunMakeUpBits, page);
    w.Get(L_LPGGetTextRunStrikethrough, page);
    w.Get(L_LPGGetTextRunSubSuperScript, page);
    w.Get(L_LPGGetTextRunText, page);
    w.Get(L_LPGGetTextRunTextDirection, page);
    w.Get(L_LPGGetTextRunUnderline, page);
    // Iterate adds the page to each call and picks the NextStep overload from the signature of the
    // next and prev functions. A list whose steps have another shape does not compile until an
    // overload is added.
    w.Iterate(page, L_LPGCreateArealikeIterator, L_LPGDeleteArealikeIterator, L_LPGInitArealikeIterator,
              L_LPGNextArealikeId, L_LPGPrevArealikeId);
    w.Iterate(page, L_LPGCreateArticleIterator, L_LPGDeleteArticleIterator, L_LPGInitArticleIterator,
              L_LPGNextArticleId, L_LPGPrevArticleId);
    w.Iterate(page, L_LPGCreateExtraLFramedIterator, L_LPGDeleteExtraLFramedIterator,
              L_LPGInitExtraLFramedIterator, L_LPGNextExtraLFramedId, L_LPGPrevExtraLFramedId);
    w.Iterate(page, L_LPGCreateLCharStyleIterator, L_LPGDeleteLCharStyleIterator, L_LPGInitLCharStyleIterator,
              L_LPGNextLCharStyleId, L_LPGPrevLCharStyleId);
    w.Iterate(page, L_LPGCreateLCollectionIterator, L_LPGDeleteLCollectionIterator,
              L_LPGInitLCollectionIterator, L_LPGNextLCollectionId, L_LPGPrevLCollectionId);
    w.Iterate(page, L_LPGCreateLFontIterator, L_LPGDeleteLFontIterator, L_LPGInitLFontIterator,
              L_LPGNextLFontId, L_LPGPrevLFontId);
    w.Iterate(page, L_LPGCreateLParaStyleIterator, L_LPGDeleteLParaStyleIterator, L_LPGInitLParaStyleIterator,
              L_LPGNextLParaStyleId, L_LPGPrevLParaStyleId);
    // Closed last, because the getters and lists above, and the visits they start, run while the
    // page is open.
    w.Code(L_LPGCloseLLogicalPage(page));
}

void VisitUserDefined(Walker& w, _LS_OBJID data) {
    w.Code(L_LUDOpenUserDefined(data));
    void* bytes = nullptr;
    uint32_t n = 0;
    // bytes and n belong together and are used only after L_OK. Array sums n bytes, so a length
    // beyond the real data leads to a read past its end.
    if (w.Code(L_LUDGetBinData(data, &bytes, &n)) == L_OK) {
        w.Array(static_cast<const uint8_t*>(bytes), n);
        // The data is copied first, so that the setter does not read from the memory it may be
        // replacing. With n = 0 the vector is empty, and the setter gets a length of 0 and a
        // pointer that may be null.
        if (w.Touch())
            w.Code(L_LUDSetBinData(
                data,
                std::vector<uint8_t>(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n).data(),
                n));
    }
    w.Code(L_LUDCloseUserDefined(data));
}

} // namespace vtest::walk
