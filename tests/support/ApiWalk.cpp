#include "support/ApiWalk.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "VantuDiagnostics.h"
#include "VantuLogPage.h"
#include "VantuObjects.h"
#include "VantuOutPara.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/VantuMgr.h"

namespace vtest {
namespace {

// Bounds that keep one walk short whatever the file claims.
constexpr int kMaxObjects = 400;    // objects visited per walk
constexpr int kMaxSteps = 2000;     // steps of one iterator
constexpr int kMaxDepth = 24;       // nesting of child lists followed
constexpr size_t kDumpSize = 16384; // buffer of one text dump

class Walker;
using Visitor = void (*)(Walker&, _LS_OBJID);

// What the walk reads of every answer: each byte handed back goes into the checksum, so that an
// array with a wrong length is read past its end (which the sanitizers report).
class Walker {
public:
    explicit Walker(const WalkOptions& options) : m_options(options) {}

    bool Touch() const { return m_options.touch; }
    uint64_t Sum() const { return m_sum; }

    template <class T> void Take(const T& value) { Bytes(&value, sizeof value); }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const uint8_t*>(p);
        for (size_t i = 0; i < n; ++i) m_sum = m_sum * 131 + b[i];
    }
    void Text(const VWCHAR* text) {
        for (int i = 0; text && text[i] && i < (1 << 20); ++i) Take(text[i]);
    }
    template <class T> void Array(const T* items, uint64_t count) {
        if (items) Bytes(items, count * sizeof(T));
    }
    void Shape(const _LS_SHAPE& shape) {
        Take(shape.bound);
        if (shape.count > 0) Array(shape.rects, static_cast<uint64_t>(shape.count));
    }
    RECERR Code(RECERR rc) {
        Take(rc);
        return rc;
    }

    // Visits the object once (and the objects its family's getters name).
    void Visit(_LS_OBJID id);
    // Deletes every object visited whose family can delete one.
    void DeleteFound();

    // Walks an identifier list through its iterator calls: a created handle forwards, the list's
    // own cursor backwards; each identifier found is visited.
    template <class Create, class Delete, class Init, class Next, class Prev>
    void List(Create create, Delete destroy, Init init, Next next, Prev prev) {
        L_ITERATOR handle = nullptr;
        if (Code(create(&handle)) == L_OK) {
            Steps(init(handle, 0), [&](_LS_OBJID* id) { return next(id, handle); });
            Code(destroy(handle));
        }
        Steps(init(nullptr, 1), [&](_LS_OBJID* id) { return prev(id, nullptr); });
    }

private:
    template <class Step> void Steps(RECERR init, Step step) {
        if (Code(init) != L_OK) return;
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (Code(step(&id)) != L_OK || id == 0) return;
            Visit(id);
        }
    }

    const WalkOptions& m_options;
    uint64_t m_sum = 0;
    std::set<_LS_OBJID> m_seen;
    std::vector<_LS_OBJID> m_found;
    int m_depth = 0;
};

// ---- the calls every object takes --------------------------------------------------------------

void VisitAnyObject(Walker& w, _LS_OBJID id) {
    w.Take(L_IsValidObj(id));
    _LS_OBJID parent = 0;
    if (w.Code(L_LOGetParentId(id, &parent)) == L_OK) w.Take(parent);
    uint32_t count = 0;
    w.Code(L_LOGetNumberOfObjRef(id, &count));
    w.Code(L_LOGetNumberOfUserDefined(id, &count));
    // The object references name objects of any page: their types are read, the objects not walked.
    L_ITERATOR handle = nullptr;
    if (w.Code(L_LOCreateObjRefIterator(id, &handle)) == L_OK) {
        if (w.Code(L_LOInitObjRefIterator(id, handle, 0)) == L_OK) {
            for (int i = 0; i < kMaxSteps; ++i) {
                _LS_OBJID ref = 0;
                L_OBJTYPE type{};
                if (w.Code(L_LONextObjRefId(id, &ref, &type, handle)) != L_OK || ref == 0) break;
                w.Take(type);
            }
        }
        w.Code(L_LODeleteObjRefIterator(id, handle));
    }
    if (w.Code(L_LOInitObjRefIterator(id, nullptr, 1)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID ref = 0;
            L_OBJTYPE type{};
            if (w.Code(L_LOPrevObjRefId(id, &ref, &type, nullptr)) != L_OK || ref == 0) break;
        }
    }
    w.List([&](L_ITERATOR* h) { return L_LOCreateUserDefinedIterator(id, h); },
           [&](L_ITERATOR h) { return L_LODeleteUserDefinedIterator(id, h); },
           [&](L_ITERATOR h, int32_t end) { return L_LOInitUserDefinedIterator(id, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LONextUserDefinedId(id, c, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LOPrevUserDefinedId(id, c, h); });
    w.Code(L_Dump(id));
}

// ---- the families ------------------------------------------------------------------------------

void VisitPageHeader(Walker& w, _LS_OBJID page) {
    uint32_t u = 0;
    int32_t n = 0;
    bool b = false;
    w.Code(L_PGGetVersion(page, &u));
    for (uint32_t i = 0; i < 9; ++i)
        if (w.Code(L_PGGetStatistics(page, i, &n)) == L_OK) w.Take(n);
    w.Code(L_PGGetPageState(page, &u));
    w.Code(L_PGIsBlankPage(page, &b));
    w.Code(L_PGIsCompletedPage(page, &b));
    const LANGUAGES* languages = nullptr;
    if (w.Code(L_PGGetLanguages(page, &languages, &n)) == L_OK && n > 0) {
        w.Array(languages, static_cast<uint64_t>(n));
        if (w.Touch())
            w.Code(L_PGSetLanguages(page, std::vector<LANGUAGES>(languages, languages + n).data(), n));
    }
    uint8_t guid[16];
    if (w.Code(L_PGGetPlenkGuid(page, guid)) == L_OK) w.Take(guid);
    if (w.Code(L_PGGetBackgroundColor(page, &u)) == L_OK && w.Touch())
        w.Code(L_PGSetBackgroundColor(page, u));
    _LE_TEXTDIRECTION direction{};
    w.Code(L_PGGetTextDirection(page, &direction));
    _LE_LANGGROUP group{};
    w.Code(L_PGGetLangGroup(page, &group));
    _LS_OBJID child = 0;
    if (w.Code(L_PGGetPhysicalPage(page, &child)) == L_OK) w.Visit(child);
    if (w.Code(L_PGGetLogicalPage(page, &child)) == L_OK) w.Visit(child);
}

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
    if (w.Code(L_SGetVirtualPage(storage, &child, &path)) == L_OK) {
        w.Text(path);
        w.Visit(child);
    }
}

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
    uint32_t letterCount = 0;
    if (w.Code(L_PPGGetLetters(page, &letters, &letterCount)) == L_OK) w.Array(letters, letterCount);
    w.Code(L_PPGGetNumberOfLetters(page, &count));
    const int32_t last = static_cast<int32_t>(letterCount > 0x7FFFFFFFu ? 0x7FFFFFFF : letterCount);
    if (w.Code(L_PPGGetLettersRange(page, _LS_COUNTRANGE{last / 2, last}, &letters, &count)) == L_OK)
        w.Array(letters, count);
    for (int32_t position : {0, last / 2, last - 1, last}) {
        uint32_t bits = 0;
        if (w.Code(L_PPGGetMakeUpBits(page, position, &bits)) == L_OK && w.Touch())
            w.Code(L_PPGSetMakeUpBits(page, position, bits));
    }
    int32_t n = 0;
    w.Code(L_PPGGetNumberOfPZone(page, &n));
    w.Code(L_PPGGetNumberOfPImage(page, &n));
    w.Code(L_PPGGetNumberOfPRuleLine(page, &n));
    w.Code(L_PPGGetNumberOfPFont(page, &n));
    w.Code(L_PPGGetNumberOfPFrame(page, &n));
    w.Code(L_PPGGetNumberOfPWordInfo(page, &count));
#define VTEST_PAGE_LIST(Kind)                                                                                \
    w.List([&](L_ITERATOR* h) { return L_PPGCreate##Kind##Iterator(page, h); },                              \
           [&](L_ITERATOR h) { return L_PPGDelete##Kind##Iterator(page, h); },                               \
           [&](L_ITERATOR h, int32_t end) { return L_PPGInit##Kind##Iterator(page, h, end); },               \
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PPGNext##Kind##Id(page, c, h); },                      \
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PPGPrev##Kind##Id(page, c, h); })
    VTEST_PAGE_LIST(PZone);
    VTEST_PAGE_LIST(PImage);
    VTEST_PAGE_LIST(PRuleLine);
    VTEST_PAGE_LIST(PFont);
    VTEST_PAGE_LIST(PFrame);
#undef VTEST_PAGE_LIST
    // The word infos: all of them, then those over the second half of the letters.
    const _LS_COUNTRANGE half{last / 2, last};
    for (const _LS_COUNTRANGE* filter : {static_cast<const _LS_COUNTRANGE*>(nullptr), &half}) {
        if (w.Code(L_PPGInitPWordInfoIterator(page, filter)) != L_OK) continue;
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID word = 0;
            _LS_COUNTRANGE range{};
            if (w.Code(L_PPGNextPWordInfoId(page, &word, &range)) != L_OK || word == 0) break;
            w.Take(range);
            w.Visit(word);
        }
    }
    w.Code(L_PPGCloseLPhysicalPage(page));
}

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
    if (w.Code(L_PZGetPTableId(zone, &id)) == L_OK && id) w.Visit(id);
    w.Code(L_PZClosePZone(zone));
}

void VisitTable(Walker& w, _LS_OBJID table) {
    w.Code(L_PTOpenPTable(table));
    uint32_t rows = 0, cols = 0;
    const uint32_t* sizes = nullptr;
    if (w.Code(L_PTGetRows(table, &rows, &sizes)) == L_OK) w.Array(sizes, rows);
    if (w.Code(L_PTGetCols(table, &cols, &sizes)) == L_OK) w.Array(sizes, cols);
    if (w.Code(L_PTGetRowColNumber(table, &rows, &cols)) == L_OK) {
        // The grid's corners and one slot beyond each side.
        const int32_t r1 = static_cast<int32_t>(rows), c1 = static_cast<int32_t>(cols);
        for (int32_t r : {-1, 0, r1 - 1, r1}) {
            for (int32_t c : {-1, 0, c1 - 1, c1}) {
                _LS_OBJID cell = 0;
                if (w.Code(L_PTGetPCell(table, r, c, &cell)) == L_OK) w.Visit(cell);
                if (w.Code(L_PTGetPCellInGrid(table, r, c, &cell)) == L_OK) w.Visit(cell);
                _LS_BORDER border{};
                w.Code(L_PTGetBorderStyle(table, r, c, &border));
            }
        }
    }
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
    if (w.Code(L_PWIInitAlternativeWordIterator(word)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            const VWCHAR* text = nullptr;
            if (w.Code(L_PWINextAlternativeWord(word, &text)) != L_OK || !text) break;
            w.Text(text);
        }
    }
    _LS_COUNTRANGE range{};
    w.Code(L_PWIGetRange(word, &range));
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
    if (w.Code(L_PRLGetStatus(line, &status)) == L_OK && w.Touch()) w.Code(L_PRLSetStatus(line, status));
    w.Code(L_PRLClosePRuleLine(line));
}

void VisitFont(Walker& w, _LS_OBJID font) {
    w.Code(L_PFOpenPFont(font));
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
    w.List([&](L_ITERATOR* h) { return L_PFRCreatePFrameIterator(frame, h); },
           [&](L_ITERATOR h) { return L_PFRDeletePFrameIterator(frame, h); },
           [&](L_ITERATOR h, int32_t end) { return L_PFRInitPFrameIterator(frame, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PFRNextPFrameId(frame, c, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_PFRPrevPFrameId(frame, c, h); });
    w.Code(L_PFRClosePFrame(frame));
}

// The runs: every getter at every run, over the whole page and over its first letters.
void WalkRuns(Walker& w, _LS_OBJID page) {
    for (int i = 0; i < kMaxSteps; ++i) {
        _LS_COUNTRANGE range{};
        uint32_t found = 0;
        if (w.Code(L_LPGNextTextRun(page, &range, &found)) != L_OK || !found) return;
        w.Take(range);
        const VWCHAR* text = nullptr;
        if (w.Code(L_LPGGetTextRunText(page, &text)) == L_OK) w.Text(text);
        _LS_CHARATTR format{};
        if (w.Code(L_LPGGetTextRunFormat(page, &format)) == L_OK) w.Take(format.size);
        _LS_OBJID id = 0;
        w.Code(L_LPGGetTextRunFontId(page, &id));
        w.Code(L_LPGGetTextRunLCharStyle(page, &id));
        int32_t s = 0;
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
    _LS_PAGESIZE size{};
    w.Code(L_LPGGetPageSize(page, &size));
    w.Code(L_LPGGetLogicalPageSize(page, &size));
    _LS_MARGIN margin{};
    w.Code(L_LPGGetMargin(page, &margin));
    int32_t x = 0, y = 0;
    w.Code(L_LPGGetDisplacement(page, &x, &y));
    if (w.Code(L_LPGGetPageNumber(page, &x)) == L_OK && w.Touch()) w.Code(L_LPGSetPageNumber(page, x));
    if (w.Code(L_LPGInitTextRunIterator(page)) == L_OK) WalkRuns(w, page);
    if (w.Code(L_LPGInitTextRunIteratorInRange(page, _LS_COUNTRANGE{1, 9})) == L_OK) WalkRuns(w, page);
    w.Code(L_LPGCloseLLogicalPage(page));
}

void VisitUserDefined(Walker& w, _LS_OBJID data) {
    w.Code(L_LUDOpenUserDefined(data));
    void* bytes = nullptr;
    uint32_t n = 0;
    if (w.Code(L_LUDGetBinData(data, &bytes, &n)) == L_OK) {
        w.Array(static_cast<const uint8_t*>(bytes), n);
        if (w.Touch())
            w.Code(L_LUDSetBinData(
                data,
                std::vector<uint8_t>(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + n).data(),
                n));
    }
    w.Code(L_LUDCloseUserDefined(data));
}

// An output paragraph: its elements, text, every getter at every run, its formats and its walks.
void VisitOutputPara(Walker& w, _LS_OBJID para) {
    w.Code(L_OPOpenPar(para));
    uint32_t u = 0, set = 0;
    w.Code(L_OPGetNumberOfTextlike(para, &u));
    if (w.Code(L_OPInitTextlikeIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            L_OBJTYPE type{};
            if (w.Code(L_OPNextTextlikeId(para, &id, &type, &u)) != L_OK || id == 0) break;
            w.Take(type);
        }
    }
    const VWCHAR* text = nullptr;
    if (w.Code(L_OPGetText(para, &text)) == L_OK) w.Text(text);
    w.Code(L_OPGetTextLength(para, &u));
    if (w.Code(L_OPInitTextRunIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_COUNTRANGE range{};
            uint32_t found = 0;
            if (w.Code(L_OPNextTextRun(para, &range, &found)) != L_OK || !found) break;
            w.Take(range);
            if (w.Code(L_OPGetTextRunText(para, &text)) == L_OK) w.Text(text);
            _LS_CHARATTR format{};
            if (w.Code(L_OPGetTextRunFormat(para, &format, 1)) == L_OK) w.Take(format.set);
            _LS_OBJID id = 0;
            w.Code(L_OPGetTextRunFontId(para, &id, 0));
            w.Code(L_OPGetTextRunCharStyle(para, &id));
            int32_t s = 0;
            w.Code(L_OPGetTextRunFontSize(para, &s, &set, 1));
            w.Code(L_OPGetTextRunForegroundColor(para, &u, &set, 0));
            w.Code(L_OPGetTextRunMakeUpBits(para, &u));
            w.Code(L_OPGetTextRunFirstMakeUpBits(para, &u));
        }
    }
    _LS_PARATTR par{};
    if (w.Code(L_OPGetParFormat(para, &par, 1)) == L_OK) w.Take(par.set);
    int32_t indent = 0;
    w.Code(L_OPGetLeftIndent(para, &indent, &set, 1));
    const _LS_TAB* tabs = nullptr;
    w.Code(L_OPGetTabs(para, &tabs, &u));
    if (w.Code(L_OPInitTabIterator(para)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_TAB tab{};
            uint32_t found = 0;
            if (w.Code(L_OPNextTab(para, &tab, &found)) != L_OK || !found) break;
        }
    }
    _LS_OBJID id = 0;
    w.Code(L_OPGetParStyle(para, &id));
    w.Code(L_OPGetDParaAttrId(para, &id));
    w.Code(L_OPGetNumberOfRelative(para, &u));
    if (w.Code(L_OPInitRelativeIterator(para)) == L_OK)
        for (int i = 0; i < kMaxSteps && w.Code(L_OPNextRelativeId(para, &id)) == L_OK && id != 0; ++i)
            w.Take(id);
    using Next = RECERR (*)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*);
    const std::pair<RECERR (*)(_LS_OBJID), Next> walks[] = {{L_OPInitFieldCodeIterator, L_OPNextFieldCode},
                                                            {L_OPInitCrossRefIterator, L_OPNextCrossRefId}};
    for (const auto& [init, next] : walks) {
        if (w.Code(init(para)) != L_OK) continue;
        _LS_COUNTRANGE range{};
        for (int i = 0; i < kMaxSteps && w.Code(next(para, &range, &id)) == L_OK && id != 0; ++i)
            w.Take(range);
    }
    if (w.Code(L_OPInitWordInfoIterator(para)) == L_OK) {
        _LS_COUNTRANGE range{};
        for (int i = 0; i < kMaxSteps && w.Code(L_OPNextWordInfoId(para, &id, &range)) == L_OK && id != 0;
             ++i)
            w.Take(range);
    }
    w.Code(L_OPIsFormInPara(para, &u));
    w.Code(L_OPClosePar(para));
}

// Each family's visitor and the call that deletes one of its objects (null where the family has
// none), by object type. A family that lands later adds its line here.
struct Family {
    Visitor visit;
    RECERR (*erase)(_LS_OBJID);
};

const std::map<L_OBJTYPE, Family>& Families() {
    static const std::map<L_OBJTYPE, Family> families = {
        {OBJTYP_PAGEHDR, {VisitPageHeader, nullptr}},
        {OBJTYP_STORAGEHDR, {VisitStorageHeader, nullptr}},
        {OBJTYP_USERDEFINED, {VisitUserDefined, nullptr}},
        {OBJTYP_PPHYSICALPAGE, {VisitPhysicalPage, L_PPGDeleteLPhysicalPage}},
        {OBJTYP_PZONE, {VisitZone, L_PZDeletePZone}},
        {OBJTYP_PIMAGE, {VisitImage, L_PIDeleteImage}},
        {OBJTYP_PTABLE, {VisitTable, L_PTDeletePTable}},
        {OBJTYP_PCELL, {VisitCell, nullptr}},
        {OBJTYP_PRULELINE, {VisitRuleLine, L_PRLDeletePRuleLine}},
        {OBJTYP_PWORDINFO, {VisitWordInfo, L_PWIDeletePWordInfo}},
        {OBJTYP_PFONT, {VisitFont, L_PFDeletePFont}},
        {OBJTYP_PFRAME, {VisitFrame, L_PFRDeletePFrame}},
        {OBJTYP_LLOGICALPAGE, {VisitLogicalPage, L_LPGDeleteLLogicalPage}},
        {OBJTYP_OPARA, {VisitOutputPara, L_OPDeletePar}},
    };
    return families;
}

void Walker::Visit(_LS_OBJID id) {
    if (id == 0 || m_depth >= kMaxDepth || m_seen.size() >= static_cast<size_t>(kMaxObjects) ||
        !m_seen.insert(id).second)
        return;
    ++m_depth;
    const L_OBJTYPE type = L_GetObjType(id);
    Take(type);
    const auto& families = Families();
    if (auto f = families.find(type); f != families.end()) f->second.visit(*this, id);
    VisitAnyObject(*this, id);
    m_found.push_back(id);
    --m_depth;
}

void Walker::DeleteFound() {
    // The zones of each page at once first, as a caller empties a page of its zones. Then the
    // last found first: children go before their parents, so each delete also takes an entry
    // out of a parent's list that the file may have damaged; what a parent's delete took with it
    // answers "no object".
    const auto& families = Families();
    for (_LS_OBJID id : m_found)
        if (L_GetObjType(id) == OBJTYP_PPHYSICALPAGE) Code(L_PPGDeleteAllPZone(id));
    for (auto id = m_found.rbegin(); id != m_found.rend(); ++id) {
        const L_OBJTYPE type = L_GetObjType(*id);
        if (auto f = families.find(type); f != families.end() && f->second.erase) Code(f->second.erase(*id));
    }
}

// ---- the raw stream --------------------------------------------------------------------------------

// The blocks in file order with their bodies (and dumps when `dumps`), then the index entries as
// far as the counts say; every object record found is also visited when `objects` is given (the
// stream is then the slot of an open file).
void WalkRaw(Walker& w, _LS_OBJID stream, bool dumps, Walker* objects) {
    uint32_t start = 0, indexOffset = 0, headerId = 0;
    w.Code(L_GetStreamHdr(stream, &start, &indexOffset, &headerId));
    if (w.Code(L_InitStreamIterator(stream)) != L_OK) return;
    std::vector<uint32_t> ids;
    std::vector<char> dump(kDumpSize);
    for (int i = 0; i < kMaxSteps; ++i) {
        uint32_t type = 0, localId = 0, parent = 0, found = 0;
        size_t length = 0;
        if (w.Code(L_NextObj(stream, &type, &length, &localId, &parent, &found)) != L_OK || !found) break;
        const void* body = nullptr;
        if (w.Code(L_ObjBinData(stream, &body)) == L_OK)
            w.Array(static_cast<const uint8_t*>(body), type == 0 ? length : (length >= 8 ? length - 8 : 0));
        if (dumps && w.Code(L_ObjStrData(stream, dump.data(), dump.size())) == L_OK) {
            w.Bytes(dump.data(), std::strlen(dump.data()));
            // A short buffer, as a caller with little room gives one.
            if (w.Code(L_ObjStrData(stream, dump.data(), 200)) == L_OK)
                w.Bytes(dump.data(), std::strlen(dump.data()));
        }
        if (type != 0) ids.push_back(localId);
    }
    uint32_t records = 0, frees = 0, maxId = 0;
    if (w.Code(L_GetIndexTableHdr(stream, &records, &frees, &maxId)) == L_OK) {
        for (uint64_t i = 0; i < uint64_t{records} + frees && i < kMaxSteps; ++i) {
            uint32_t localId = 0, type = 0, offset = 0;
            size_t size = 0;
            if (i < records) {
                if (w.Code(L_NextIndex(stream, &localId, &type, &offset, &size)) != L_OK) break;
                ids.push_back(localId);
            } else if (w.Code(L_NextDeletedObj(stream, &offset, &size)) != L_OK) {
                break;
            }
        }
    }
    if (!objects) return;
    for (uint32_t localId : ids)
        objects->Visit(VantuMakeId(VantuIdSlot(stream), VantuIdPage(stream), localId));
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

} // namespace

uint64_t WalkOpenFile(_LS_OBJID header, const WalkOptions& options) {
    Walker w(options);
    // From the header down, as a caller reaches the objects; then every object the file holds,
    // also those no list names. (The raw stream of the same bytes gave their dumps already.)
    w.Visit(header);
    WalkRaw(w, VantuMakeId(VantuIdSlot(header), 0, 0), false, &w);
    if (options.erase) w.DeleteFound();
    return w.Sum();
}

uint64_t WalkStream(const std::u16string& path) {
    WalkOptions options;
    Walker w(options);
    const _LS_OBJID stream = L_OpenVantuStream(path.c_str());
    if (!stream) return 0;
    WalkRaw(w, stream, true, nullptr);
    w.Code(L_CloseVantuStream(stream));
    return w.Sum();
}

bool WalkUntrustedBytes(const std::string& bytes, const std::string& folder, const Rounds& rounds) {
    const std::string path = folder + "/input.qzt";
    const std::u16string path16(path.begin(), path.end());
    WriteBytes(path, bytes);
    WalkStream(path16);
    using Open = _LS_OBJID (*)(const VWCHAR*, uint32_t);
    using Close = RECERR (*)(_LS_OBJID);
    const struct {
        Open open;
        Close close;
    } kinds[] = {{L_OpenVantuPage, L_CloseVantuPage}, {L_OpenVantuStorage, L_CloseVantuStorage}};
    bool sound = true;
    for (const auto& kind : kinds) {
        // Read-only, writable, and writable with every object deleted that can be.
        for (int round = 0; round < 3; ++round) {
            const bool writable = round > 0;
            if ((round == 0 && !rounds.readOnly) || (round == 2 && !rounds.erase)) continue;
            if (writable) WriteBytes(path, bytes); // each writable round starts from the bytes given
            const _LS_OBJID header = kind.open(path16.c_str(), writable ? 0 : 1);
            if (!header) continue;
            WalkOptions options;
            options.touch = writable;
            options.erase = round == 2;
            WalkOpenFile(header, options);
            if (writable) L_SaveVantuSession(header);
            const RECERR closed = kind.close(header);
            if (!writable) continue;
            // What was saved and closed without a failure opens again, and walks again.
            const _LS_OBJID again = kind.open(path16.c_str(), 0);
            if (!again) {
                if (closed == L_OK) sound = false;
                continue;
            }
            if (rounds.walkReopened) WalkOpenFile(again, WalkOptions{});
            kind.close(again);
        }
    }
    return sound;
}

int OpenFileCount() {
    int open = 0;
    if (g_pVantuManager)
        for (uint16_t slot = 1; slot < CVantuManager::kSlotCount; ++slot)
            open += g_pVantuManager->GetSlotTable(slot) != nullptr;
    return open;
}

} // namespace vtest
