#include "support/ApiWalk.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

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
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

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
    const std::vector<_LS_OBJID>& Found() const { return m_found; }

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

    // Calls a getter whose arguments after the object are all out-pointers and reads what it gave:
    // texts to their end, shapes with their rectangles, identifiers visited, anything else as bytes.
    template <class... Out> void Get(RECERR (*getter)(_LS_OBJID, Out*...), _LS_OBJID id) {
        std::tuple<Out...> values{};
        const RECERR rc = std::apply([&](auto&... out) { return getter(id, &out...); }, values);
        if (Code(rc) == L_OK) std::apply([&](const auto&... out) { (Read(out), ...); }, values);
    }

    // Walks a child list through its five iterator calls, whatever the shape of its steps: the
    // identifier alone, with its type, or with its range (field codes, cross references); a
    // box-list walk starts over every entry.
    template <class Create, class Delete, class Init, class Next, class Prev>
    void Iterate(_LS_OBJID id, Create create, Delete destroy, Init init, Next next, Prev prev) {
        List([&](L_ITERATOR* h) { return create(id, h); }, [&](L_ITERATOR h) { return destroy(id, h); },
             [&](L_ITERATOR h, int32_t fromEnd) {
                 if constexpr (std::is_invocable_v<Init, _LS_OBJID, L_ITERATOR, int32_t>)
                     return init(id, h, fromEnd);
                 else
                     return init(id, _LS_OBJID{0}, h, fromEnd);
             },
             [&](_LS_OBJID* child, L_ITERATOR h) { return NextStep(next, id, child, h); },
             [&](_LS_OBJID* child, L_ITERATOR h) { return NextStep(prev, id, child, h); });
    }

private:
    void Read(const VWCHAR* text) { Text(text); }
    void Read(const _LS_SHAPE& shape) { Shape(shape); }
    void Read(_LS_OBJID id) {
        Take(id);
        Visit(id);
    }
    template <class T> void Read(const T& value) { Take(value); }

    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_ITERATOR), _LS_OBJID o, _LS_OBJID* c,
                           L_ITERATOR h) {
        return f(o, c, h);
    }
    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR), _LS_OBJID o,
                           _LS_OBJID* c, L_ITERATOR h) {
        L_OBJTYPE type{};
        return f(o, c, &type, h);
    }
    static RECERR NextStep(RECERR (*f)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*, L_ITERATOR), _LS_OBJID o,
                           _LS_OBJID* c, L_ITERATOR h) {
        _LS_COUNTRANGE range{};
        return f(o, &range, c, h);
    }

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

// The output picture's values and image reference; as for images, its cuts are not asked for.
void VisitOutPicture(Walker& w, _LS_OBJID picture) {
    w.Code(L_OPIOpenPicture(picture));
    _LS_OBJID image = 0;
    _LS_SHAPE shape{};
    if (w.Code(L_OPIGetImage(picture, &image, &shape)) == L_OK) {
        w.Take(image);
        w.Shape(shape);
    }
    tagSIZE size{};
    if (w.Code(L_OPIGetSize(picture, &size)) == L_OK) w.Take(size);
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
    _LS_OBJID paragraph = 0;
    if (w.Code(L_ORLGetRelativeToParId(line, &paragraph)) == L_OK) w.Take(paragraph);
    w.Code(L_ORLCloseRuleLine(line));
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
    int32_t number = 0;
    if (w.Code(L_LPGGetPageNumber(page, &number)) == L_OK && w.Touch())
        w.Code(L_LPGSetPageNumber(page, number));
    if (w.Code(L_LPGInitTextRunIterator(page)) == L_OK) WalkRuns(w, page);
    if (w.Code(L_LPGInitTextRunIteratorInRange(page, _LS_COUNTRANGE{1, 9})) == L_OK) WalkRuns(w, page);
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

// ---- the logical page's objects, the document and the output document ---------------------------
// Every getter that hands back plain values and every child list of each family.

void VisitLArea(Walker& w, _LS_OBJID id) {
    w.Code(L_LAOpenLArea(id));
    w.Get(L_LAGetAnchor, id);
    w.Get(L_LAGetBackgroundColor, id);
    w.Get(L_LAGetBorder, id);
    w.Get(L_LAGetDistanceFromText, id);
    w.Get(L_LAGetFlags, id);
    w.Get(L_LAGetLineNumbering, id);
    w.Get(L_LAGetNumberOfLParlike, id);
    w.Get(L_LAGetOriginalShape, id);
    w.Get(L_LAGetPattern, id);
    w.Get(L_LAGetRoundCorner, id);
    w.Get(L_LAGetShadow, id);
    w.Get(L_LAGetShape, id);
    w.Get(L_LAGetTextDirection, id);
    w.Get(L_LAGetType, id);
    w.Iterate(id, L_LACreateLParlikeIterator, L_LADeleteLParlikeIterator, L_LAInitLParlikeIterator,
              L_LANextLParlikeId, L_LAPrevLParlikeId);
    w.Code(L_LACloseLArea(id));
}

void VisitLArticle(Walker& w, _LS_OBJID id) {
    w.Code(L_LARTOpenLArticle(id));
    w.Get(L_LARTGetNextLArticle, id);
    w.Get(L_LARTGetNumberOfLGrouplike, id);
    w.Get(L_LARTGetPrevLArticle, id);
    w.Iterate(id, L_LARTCreateLGrouplikeIterator, L_LARTDeleteLGrouplikeIterator,
              L_LARTInitLGrouplikeIterator, L_LARTNextLGrouplikeId, L_LARTPrevLGrouplikeId);
    w.Code(L_LARTCloseLArticle(id));
}

void VisitLCell(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOpenLCell(id));
    w.Get(L_LCGetAlignment, id);
    w.Get(L_LCGetBackgroundColor, id);
    w.Get(L_LCGetColRange, id);
    w.Get(L_LCGetInnerMargin, id);
    w.Get(L_LCGetLeftLeader, id);
    w.Get(L_LCGetNumberOfLParalike, id);
    w.Get(L_LCGetRightLeader, id);
    w.Get(L_LCGetRowRange, id);
    w.Get(L_LCGetTextDirection, id);
    w.Get(L_LCGetType, id);
    w.Get(L_LCGetVertAlignment, id);
    w.Get(L_LCIsMerged, id);
    w.Iterate(id, L_LCCreateLParalikeIterator, L_LCDeleteLParalikeIterator, L_LCInitLParalikeIterator,
              L_LCNextLParalikeId, L_LCPrevLParalikeId);
    w.Code(L_LCCloseLCell(id));
}

void VisitLCharStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_LCSOpenLCharStyle(id));
    w.Get(L_LCSGetBackgroundColor, id);
    w.Get(L_LCSGetCharFormat, id);
    w.Get(L_LCSGetCharSpacing, id);
    w.Get(L_LCSGetFontScale, id);
    w.Get(L_LCSGetFontSize, id);
    w.Get(L_LCSGetFontStyle, id);
    w.Get(L_LCSGetFontVariant, id);
    w.Get(L_LCSGetForegroundColor, id);
    w.Get(L_LCSGetLFontId, id);
    w.Get(L_LCSGetLanguage, id);
    w.Get(L_LCSGetStrikethrough, id);
    w.Get(L_LCSGetStyleName, id);
    w.Get(L_LCSGetSubSuperScript, id);
    w.Get(L_LCSGetTextDirection, id);
    w.Get(L_LCSGetUnderline, id);
    w.Code(L_LCSCloseLCharStyle(id));
}

void VisitLCollection(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOLLOpenLCollection(id));
    w.Get(L_LCOLLGetNumberOfLGroup, id);
    w.Get(L_LCOLLGetType, id);
    w.Iterate(id, L_LCOLLCreateLGroupIterator, L_LCOLLDeleteLGroupIterator, L_LCOLLInitLGroupIterator,
              L_LCOLLNextLGroupId, L_LCOLLPrevLGroupId);
    w.Code(L_LCOLLCloseLCollection(id));
}

void VisitLColumn(Walker& w, _LS_OBJID id) {
    w.Code(L_LCOLOpenLColumn(id));
    w.Get(L_LCOLGetNumberOfLArea, id);
    w.Get(L_LCOLGetOriginalShape, id);
    w.Get(L_LCOLGetShape, id);
    w.Iterate(id, L_LCOLCreateLAreaIterator, L_LCOLDeleteLAreaIterator, L_LCOLInitLAreaIterator,
              L_LCOLNextLAreaId, L_LCOLPrevLAreaId);
    w.Code(L_LCOLCloseLColumn(id));
}

void VisitLCrossRef(Walker& w, _LS_OBJID id) {
    w.Code(L_LCROpenLCrossRef(id));
    w.Get(L_LCRGetObjectId, id);
    w.Get(L_LCRGetRange, id);
    w.Get(L_LCRGetURL, id);
    w.Code(L_LCRCloseLCrossRef(id));
}

void VisitLFieldCode(Walker& w, _LS_OBJID id) {
    w.Code(L_LFCOpenLFieldCode(id));
    w.Get(L_LFCGetCrossRefCounter, id);
    w.Get(L_LFCGetIntParam1, id);
    w.Get(L_LFCGetRange, id);
    w.Get(L_LFCGetType, id);
    w.Code(L_LFCCloseLFieldCode(id));
}

void VisitLFont(Walker& w, _LS_OBJID id) {
    w.Code(L_LFOpenLFont(id));
    w.Get(L_LFGetAttr, id);
    w.Get(L_LFGetFamily, id);
    w.Get(L_LFGetFontName, id);
    w.Get(L_LFGetPitch, id);
    w.Code(L_LFCloseLFont(id));
}

void VisitLFramed(Walker& w, _LS_OBJID id) {
    w.Code(L_LFROpenLFramed(id));
    w.Get(L_LFRGetAnchor, id);
    w.Get(L_LFRGetBackgroundColor, id);
    w.Get(L_LFRGetBorder, id);
    w.Get(L_LFRGetDistanceFromText, id);
    w.Get(L_LFRGetFrameType, id);
    w.Get(L_LFRGetNumberOfLArealike, id);
    w.Get(L_LFRGetOriginalShape, id);
    w.Get(L_LFRGetPattern, id);
    w.Get(L_LFRGetRoundCorner, id);
    w.Get(L_LFRGetShadow, id);
    w.Get(L_LFRGetShape, id);
    w.Get(L_LFRGetTextDirection, id);
    w.Iterate(id, L_LFRCreateLArealikeIterator, L_LFRDeleteLArealikeIterator, L_LFRInitLArealikeIterator,
              L_LFRNextLArealikeId, L_LFRPrevLArealikeId);
    w.Code(L_LFRCloseLFramed(id));
}

void VisitLGroup(Walker& w, _LS_OBJID id) {
    w.Code(L_LGOpenLGroup(id));
    w.Get(L_LGGetDocGroupAttrId, id);
    w.Get(L_LGGetLevel, id);
    w.Get(L_LGGetNextLGroup, id);
    w.Get(L_LGGetNumberOfLGrouplike, id);
    w.Get(L_LGGetPrevLGroup, id);
    w.Get(L_LGGetType, id);
    w.Iterate(id, L_LGCreateLGrouplikeIterator, L_LGDeleteLGrouplikeIterator, L_LGInitLGrouplikeIterator,
              L_LGNextLGrouplikeId, L_LGPrevLGrouplikeId);
    w.Code(L_LGCloseLGroup(id));
}

void VisitLMultiColumn(Walker& w, _LS_OBJID id) {
    w.Code(L_LMCOLOpenLMultiColumn(id));
    w.Get(L_LMCOLGetNumberOfLArealike, id);
    w.Get(L_LMCOLGetOriginalShape, id);
    w.Get(L_LMCOLGetShape, id);
    w.Get(L_LMCOLGetTextDirection, id);
    w.Iterate(id, L_LMCOLCreateLArealikeIterator, L_LMCOLDeleteLArealikeIterator,
              L_LMCOLInitLArealikeIterator, L_LMCOLNextLArealikeId, L_LMCOLPrevLArealikeId);
    w.Code(L_LMCOLCloseLMultiColumn(id));
}

void VisitLPara(Walker& w, _LS_OBJID id) {
    w.Code(L_LPOpenLPara(id));
    w.Get(L_LPGetCrossRefCounter, id);
    w.Get(L_LPGetDParaAttrId, id);
    w.Get(L_LPGetDParaFormat, id);
    w.Get(L_LPGetLParaStyle, id);
    w.Get(L_LPGetNextLPara, id);
    w.Get(L_LPGetNumberOfLCrossRef, id);
    w.Get(L_LPGetNumberOfLFieldCode, id);
    w.Get(L_LPGetNumberOfTextElement, id);
    w.Get(L_LPGetOrigParFormat, id);
    w.Get(L_LPGetPixelRange, id);
    w.Get(L_LPGetPrevLPara, id);
    w.Get(L_LPGetShape, id);
    w.Get(L_LPGetSparse, id);
    w.Get(L_LPGetText, id);
    w.Get(L_LPGetTextRegion, id);
    w.Get(L_LPGetTextRunDCharFormat, id);
    w.Get(L_LPGetTextRunDCharStyle, id);
    w.Get(L_LPGetTextRunDFontAttr, id);
    w.Get(L_LPGetTextRunFirstMakeUpBits, id);
    w.Get(L_LPGetTextRunLCharStyle, id);
    w.Get(L_LPGetTextRunMakeUpBits, id);
    w.Get(L_LPGetTextRunText, id);
    w.Get(L_LPGetTextShape, id);
    w.Get(L_LPIsFormInPara, id);
    w.Iterate(id, L_LPCreateLCrossRefIterator, L_LPDeleteLCrossRefIterator, L_LPInitLCrossRefIterator,
              L_LPNextLCrossRefId, L_LPPrevLCrossRefId);
    w.Iterate(id, L_LPCreateLFieldCodeIterator, L_LPDeleteLFieldCodeIterator, L_LPInitLFieldCodeIterator,
              L_LPNextLFieldCode, L_LPPrevLFieldCode);
    w.Iterate(id, L_LPCreateTextElementIterator, L_LPDeleteTextElementIterator, L_LPInitTextElementIterator,
              L_LPNextTextElement, L_LPPrevTextElement);
    w.Code(L_LPCloseLPara(id));
}

void VisitLParaStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_LPSOpenLParaStyle(id));
    w.Get(L_LPSGetAlignment, id);
    w.Get(L_LPSGetBullets, id);
    w.Get(L_LPSGetDropCap, id);
    w.Get(L_LPSGetFirstLineIndent, id);
    w.Get(L_LPSGetLCharStyle, id);
    w.Get(L_LPSGetLeftIndent, id);
    w.Get(L_LPSGetLineSpacing, id);
    w.Get(L_LPSGetPagination, id);
    w.Get(L_LPSGetParFormat, id);
    w.Get(L_LPSGetRightIndent, id);
    w.Get(L_LPSGetSpaceAfter, id);
    w.Get(L_LPSGetSpaceBefore, id);
    w.Get(L_LPSGetStyleName, id);
    w.Code(L_LPSCloseLParaStyle(id));
}

void VisitLPicture(Walker& w, _LS_OBJID id) {
    w.Code(L_LPIOpenLPicture(id));
    w.Get(L_LPIGetAlignment, id);
    w.Get(L_LPIGetAppIds, id);
    w.Get(L_LPIGetCrossRefCounter, id);
    w.Get(L_LPIGetDpi, id);
    w.Get(L_LPIGetEmbedded, id);
    w.Get(L_LPIGetFillerColor, id);
    w.Get(L_LPIGetImage, id);
    w.Get(L_LPIGetLeftIndent, id);
    w.Get(L_LPIGetPixelDepth, id);
    w.Get(L_LPIGetRightIndent, id);
    w.Get(L_LPIGetShape, id);
    w.Get(L_LPIGetSpaceAfter, id);
    w.Get(L_LPIGetSpaceBefore, id);
    w.Get(L_LPIGetType, id);
    w.Code(L_LPICloseLPicture(id));
}

void VisitLRuleLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LRLOpenLRuleLine(id));
    w.Get(L_LRLGetAnchor, id);
    w.Get(L_LRLGetLineAttr, id);
    w.Get(L_LRLGetNumberOfPRuleLine, id);
    w.Get(L_LRLGetPosition, id);
    w.Get(L_LRLGetStatus, id);
    w.Iterate(id, L_LRLCreatePRuleLineIterator, L_LRLDeletePRuleLineIterator, L_LRLInitPRuleLineIterator,
              L_LRLNextPRuleLine, L_LRLPrevPRuleLine);
    w.Code(L_LRLCloseLRuleLine(id));
}

void VisitLTable(Walker& w, _LS_OBJID id) {
    w.Code(L_LTOpenLTable(id));
    w.Get(L_LTGetAlignment, id);
    w.Get(L_LTGetCrossRefCounter, id);
    w.Get(L_LTGetLeftIndent, id);
    w.Get(L_LTGetNextLTable, id);
    w.Get(L_LTGetNextTab, id);
    w.Get(L_LTGetNumberOfPTable, id);
    w.Get(L_LTGetPrevLTable, id);
    w.Get(L_LTGetPrevTab, id);
    w.Get(L_LTGetRenderTable, id);
    w.Get(L_LTGetRightIndent, id);
    w.Get(L_LTGetRowColNumber, id);
    w.Get(L_LTGetShape, id);
    w.Get(L_LTGetSpaceAfter, id);
    w.Get(L_LTGetSpaceBefore, id);
    w.Get(L_LTGetTableType, id);
    w.Iterate(id, L_LTCreatePTableIterator, L_LTDeletePTableIterator, L_LTInitPTableIterator, L_LTNextPTable,
              L_LTPrevPTable);
    w.Code(L_LTCloseLTable(id));
}

void VisitLTextLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LTLOpenLTextLine(id));
    w.Get(L_LTLGetBackgroundColor, id);
    w.Get(L_LTLGetBorder, id);
    w.Get(L_LTLGetPattern, id);
    w.Get(L_LTLGetRange, id);
    w.Get(L_LTLGetRoundCorner, id);
    w.Get(L_LTLGetShadow, id);
    w.Code(L_LTLCloseLTextLine(id));
}

void VisitDCharStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_DCSOpenDCharStyle(id));
    w.Get(L_DCSGetBackgroundColor, id);
    w.Get(L_DCSGetCharFormat, id);
    w.Get(L_DCSGetCharSpacing, id);
    w.Get(L_DCSGetFontScale, id);
    w.Get(L_DCSGetFontSize, id);
    w.Get(L_DCSGetFontStyle, id);
    w.Get(L_DCSGetFontVariant, id);
    w.Get(L_DCSGetForegroundColor, id);
    w.Get(L_DCSGetLanguage, id);
    w.Get(L_DCSGetNumberOfLCharStyle, id);
    w.Get(L_DCSGetState, id);
    w.Get(L_DCSGetStrikethrough, id);
    w.Get(L_DCSGetStyleName, id);
    w.Get(L_DCSGetSubSuperScript, id);
    w.Get(L_DCSGetTextDirection, id);
    w.Get(L_DCSGetUnderline, id);
    w.Iterate(id, L_DCSCreateLCharStyleIterator, L_DCSDeleteLCharStyleIterator, L_DCSInitLCharStyleIterator,
              L_DCSNextLCharStyleId, L_DCSPrevLCharStyleId);
    w.Code(L_DCSCloseDCharStyle(id));
}

void VisitDCollection(Walker& w, _LS_OBJID id) {
    w.Code(L_DCOLLOpenDCollection(id));
    w.Get(L_DCOLLGetNumberOfLCollectionlike, id);
    w.Get(L_DCOLLGetType, id);
    w.Iterate(id, L_DCOLLCreateLCollectionlikeIterator, L_DCOLLDeleteLCollectionlikeIterator,
              L_DCOLLInitLCollectionlikeIterator, L_DCOLLNextLCollectionlikeId, L_DCOLLPrevLCollectionlikeId);
    w.Code(L_DCOLLCloseDCollection(id));
}

void VisitDFont(Walker& w, _LS_OBJID id) {
    w.Code(L_DFOpenDFont(id));
    w.Get(L_DFGetAttr, id);
    w.Get(L_DFGetFamily, id);
    w.Get(L_DFGetFontName, id);
    w.Get(L_DFGetNumberOfLFont, id);
    w.Get(L_DFGetPitch, id);
    w.Iterate(id, L_DFCreateLFontIterator, L_DFDeleteLFontIterator, L_DFInitLFontIterator, L_DFNextLFontId,
              L_DFPrevLFontId);
    w.Code(L_DFCloseDFont(id));
}

void VisitDGroupAttr(Walker& w, _LS_OBJID id) {
    w.Code(L_DGOpenDGroupAttr(id));
    w.Get(L_DGGetLevel, id);
    w.Get(L_DGGetType, id);
    w.Code(L_DGCloseDGroupAttr(id));
}

void VisitDHdrFooter(Walker& w, _LS_OBJID id) {
    w.Code(L_DHFOpenHdrFooter(id));
    w.Get(L_DHFGetLArticleId, id);
    w.Get(L_DHFGetNumberOfLLogicalPage, id);
    w.Get(L_DHFGetShape, id);
    w.Get(L_DHFGetType, id);
    w.Get(L_DHFGetWhereVisible, id);
    w.Iterate(id, L_DHFCreateLLogicalPageIterator, L_DHFDeleteLLogicalPageIterator,
              L_DHFInitLLogicalPageIterator, L_DHFNextLLogicalPageId, L_DHFPrevLLogicalPageId);
    w.Code(L_DHFCloseHdrFooter(id));
}

void VisitDLogicalDocument(Walker& w, _LS_OBJID id) {
    w.Code(L_DDOpenDLogicalDocument(id));
    w.Get(L_DDGetNumberOfCharStyle, id);
    w.Get(L_DDGetNumberOfDCollection, id);
    w.Get(L_DDGetNumberOfDFont, id);
    w.Get(L_DDGetNumberOfDGroupAttr, id);
    w.Get(L_DDGetNumberOfDParaAttr, id);
    w.Get(L_DDGetNumberOfDParaStyle, id);
    w.Get(L_DDGetNumberOfHdrFooter, id);
    w.Get(L_DDGetNumberOfLArticle, id);
    w.Get(L_DDGetNumberOfPage, id);
    w.Iterate(id, L_DDCreateDCharStyleIterator, L_DDDeleteDCharStyleIterator, L_DDInitDCharStyleIterator,
              L_DDNextDCharStyleId, L_DDPrevDCharStyleId);
    w.Iterate(id, L_DDCreateDCollectionIterator, L_DDDeleteDCollectionIterator, L_DDInitDCollectionIterator,
              L_DDNextDCollectionId, L_DDPrevDCollectionId);
    w.Iterate(id, L_DDCreateDFontIterator, L_DDDeleteDFontIterator, L_DDInitDFontIterator, L_DDNextDFontId,
              L_DDPrevDFontId);
    w.Iterate(id, L_DDCreateDGroupAttrIterator, L_DDDeleteDGroupAttrIterator, L_DDInitDGroupAttrIterator,
              L_DDNextDGroupAttrId, L_DDPrevDGroupAttrId);
    w.Iterate(id, L_DDCreateDHdrFooterIterator, L_DDDeleteDHdrFooterIterator, L_DDInitDHdrFooterIterator,
              L_DDNextDHdrFooterId, L_DDPrevDHdrFooterId);
    w.Iterate(id, L_DDCreateDParaAttrIterator, L_DDDeleteDParaAttrIterator, L_DDInitDParaAttrIterator,
              L_DDNextDParaAttrId, L_DDPrevDParaAttrId);
    w.Iterate(id, L_DDCreateDParaStyleIterator, L_DDDeleteDParaStyleIterator, L_DDInitDParaStyleIterator,
              L_DDNextDParaStyleId, L_DDPrevDParaStyleId);
    w.Iterate(id, L_DDCreateLArticleIterator, L_DDDeleteLArticleIterator, L_DDInitLArticleIterator,
              L_DDNextLArticleId, L_DDPrevLArticleId);
    w.Code(L_DDCloseDLogicalDocument(id));
}

void VisitDParaAttr(Walker& w, _LS_OBJID id) {
    w.Code(L_DPOpenDParaAttr(id));
    w.Get(L_DPGetDParaStyleId, id);
    w.Code(L_DPCloseDParaAttr(id));
}

void VisitDParaStyle(Walker& w, _LS_OBJID id) {
    w.Code(L_DPSOpenDParaStyle(id));
    w.Get(L_DPSGetAlignment, id);
    w.Get(L_DPSGetBullets, id);
    w.Get(L_DPSGetDCharStyle, id);
    w.Get(L_DPSGetDropCap, id);
    w.Get(L_DPSGetFirstLineIndent, id);
    w.Get(L_DPSGetLeftIndent, id);
    w.Get(L_DPSGetLineSpacing, id);
    w.Get(L_DPSGetNumberOfLParaStyle, id);
    w.Get(L_DPSGetPagination, id);
    w.Get(L_DPSGetParFormat, id);
    w.Get(L_DPSGetRightIndent, id);
    w.Get(L_DPSGetSpaceAfter, id);
    w.Get(L_DPSGetSpaceBefore, id);
    w.Get(L_DPSGetState, id);
    w.Get(L_DPSGetStyleName, id);
    w.Iterate(id, L_DPSCreateLParaStyleIterator, L_DPSDeleteLParaStyleIterator, L_DPSInitLParaStyleIterator,
              L_DPSNextLParaStyleId, L_DPSPrevLParaStyleId);
    w.Code(L_DPSCloseDParaStyle(id));
}

void VisitLCheckBox(Walker& w, _LS_OBJID id) {
    w.Code(L_LCBOpenLCheckBox(id));
    w.Get(L_LCBGetBackgroundColor, id);
    w.Get(L_LCBGetBorder, id);
    w.Get(L_LCBGetFieldName, id);
    w.Get(L_LCBGetNext, id);
    w.Get(L_LCBGetNextTab, id);
    w.Get(L_LCBGetPattern, id);
    w.Get(L_LCBGetPrev, id);
    w.Get(L_LCBGetPrevTab, id);
    w.Get(L_LCBGetRange, id);
    w.Get(L_LCBGetRoundCorner, id);
    w.Get(L_LCBGetShadow, id);
    w.Code(L_LCBCloseLCheckBox(id));
}

void VisitLCircleText(Walker& w, _LS_OBJID id) {
    w.Code(L_LCTOpenLCircleText(id));
    w.Get(L_LCTGetBackgroundColor, id);
    w.Get(L_LCTGetBorder, id);
    w.Get(L_LCTGetFieldName, id);
    w.Get(L_LCTGetNext, id);
    w.Get(L_LCTGetNextTab, id);
    w.Get(L_LCTGetPattern, id);
    w.Get(L_LCTGetPrev, id);
    w.Get(L_LCTGetPrevTab, id);
    w.Get(L_LCTGetRange, id);
    w.Get(L_LCTGetRoundCorner, id);
    w.Get(L_LCTGetShadow, id);
    w.Code(L_LCTCloseLCircleText(id));
}

void VisitLInputLine(Walker& w, _LS_OBJID id) {
    w.Code(L_LILOpenLInputLine(id));
    w.Get(L_LILGetBackgroundColor, id);
    w.Get(L_LILGetBorder, id);
    w.Get(L_LILGetFieldName, id);
    w.Get(L_LILGetNext, id);
    w.Get(L_LILGetNextTab, id);
    w.Get(L_LILGetPattern, id);
    w.Get(L_LILGetPrev, id);
    w.Get(L_LILGetPrevTab, id);
    w.Get(L_LILGetRange, id);
    w.Get(L_LILGetRoundCorner, id);
    w.Get(L_LILGetShadow, id);
    w.Code(L_LILCloseLInputLine(id));
}

void VisitLFillGraphics(Walker& w, _LS_OBJID id) {
    w.Code(L_LFGROpenLFillGraphics(id));
    w.Get(L_LFGRGetBackgroundColor, id);
    w.Get(L_LFGRGetBorder, id);
    w.Get(L_LFGRGetFieldName, id);
    w.Get(L_LFGRGetNextTab, id);
    w.Get(L_LFGRGetPattern, id);
    w.Get(L_LFGRGetPrevTab, id);
    w.Get(L_LFGRGetRoundCorner, id);
    w.Get(L_LFGRGetShadow, id);
    w.Code(L_LFGRCloseLFillGraphics(id));
}

void VisitOutputDoc(Walker& w, _LS_OBJID id) {
    w.Code(L_ODOpenOutputDoc(id));
    w.Get(L_ODGetDefCodePage, id);
    w.Get(L_ODGetDefaultTab, id);
    w.Get(L_ODGetForcedCharFormat, id);
    w.Get(L_ODGetForcedDropCap, id);
    w.Get(L_ODGetForcedFontId, id);
    w.Get(L_ODGetForcedParFormat, id);
    w.Get(L_ODGetIsCharStyle, id);
    w.Get(L_ODGetIsCrossRef, id);
    w.Get(L_ODGetIsFieldCode, id);
    w.Get(L_ODGetIsParaStyle, id);
    w.Get(L_ODGetIsWordInfo, id);
    w.Get(L_ODGetNumberOfCharStyle, id);
    w.Get(L_ODGetNumberOfDParaAttr, id);
    w.Get(L_ODGetNumberOfParStyle, id);
    w.Get(L_ODGetNumberOfSection, id);
    w.Get(L_ODGetVersion, id);
    w.Iterate(id, L_ODCreateCharStyleIterator, L_ODDeleteCharStyleIterator, L_ODInitCharStyleIterator,
              L_ODNextCharStyleId, L_ODPrevCharStyleId);
    w.Iterate(id, L_ODCreateDParaAttrIterator, L_ODDeleteDParaAttrIterator, L_ODInitDParaAttrIterator,
              L_ODNextDParaAttrId, L_ODPrevDParaAttrId);
    w.Iterate(id, L_ODCreateParStyleIterator, L_ODDeleteParStyleIterator, L_ODInitParStyleIterator,
              L_ODNextParStyleId, L_ODPrevParStyleId);
    w.Iterate(id, L_ODCreateSectionIterator, L_ODDeleteSectionIterator, L_ODInitSectionIterator,
              L_ODNextSectionId, L_ODPrevSectionId);
    w.Code(L_ODCloseOutputDoc(id));
}

void VisitOutSection(Walker& w, _LS_OBJID id) {
    w.Code(L_OSOpenSection(id));
    w.Get(L_OSGetBackgroundColor, id);
    w.Get(L_OSGetDoubleSide, id);
    w.Get(L_OSGetFooterPosition, id);
    w.Get(L_OSGetHdrPosition, id);
    w.Get(L_OSGetLineNumbering, id);
    w.Get(L_OSGetLineType, id);
    w.Get(L_OSGetMargins, id);
    w.Get(L_OSGetNumberOfBox, id);
    w.Get(L_OSGetNumberOfBoxRuleLine, id);
    w.Get(L_OSGetNumberOfParPicTable, id);
    w.Get(L_OSGetNumberOfRuleLine, id);
    w.Get(L_OSGetOLineNumbering, id);
    w.Get(L_OSGetOutputFileName, id);
    w.Get(L_OSGetPageSize, id);
    w.Get(L_OSGetStartPageNumber, id);
    w.Get(L_OSGetStartProperty, id);
    w.Get(L_OSGetTextDirection, id);
    w.Get(L_OSIsDifferentHdrFooterFirstPage, id);
    w.Get(L_OSIsDifferentHdrFooterOddEvenPage, id);
    w.Iterate(id, L_OSCreateBoxRuleLineIterator, L_OSDeleteBoxRuleLineIterator, L_OSInitBoxRuleLineIterator,
              L_OSNextBoxRuleLineId, L_OSPrevBoxRuleLineId);
    w.Iterate(id, L_OSCreateParPicTableIterator, L_OSDeleteParPicTableIterator, L_OSInitParPicTableIterator,
              L_OSNextParPicTableId, L_OSPrevParPicTableId);
    w.Code(L_OSCloseSection(id));
}

// A form group: its fields, its elements (each visited), its range and its three walks.
void VisitFormGroup(Walker& w, _LS_OBJID group) {
    w.Code(L_LFGOpenLFormGroup(group));
    tagRECT rect{};
    w.Code(L_LFGGetBoundingRect(group, &rect));
    const VWCHAR* name = nullptr;
    if (w.Code(L_LFGGetFieldName(group, &name)) == L_OK) w.Text(name);
    _LS_BORDER border{};
    w.Code(L_LFGGetBorder(group, &border));
    _LS_OBJID tab = 0;
    w.Code(L_LFGGetNextTab(group, &tab));
    w.Code(L_LFGGetPrevTab(group, &tab));
    _LE_FORMTYPE type{};
    if (w.Code(L_LFGGetFormType(group, &type)) == L_OK && w.Touch()) w.Code(L_LFGSetFormType(group, type));
    uint32_t u = 0;
    w.Code(L_LFGGetNumberOfTextElement(group, &u));
    _LS_COUNTRANGE range{};
    if (w.Code(L_LFGGetRange(group, &range)) == L_OK) w.Take(range);
    L_OBJTYPE elementType{};
    w.List([&](L_ITERATOR* h) { return L_LFGCreateTextElementIterator(group, h); },
           [&](L_ITERATOR h) { return L_LFGDeleteTextElementIterator(group, h); },
           [&](L_ITERATOR h, int32_t end) { return L_LFGInitTextElementIterator(group, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LFGNextTextElement(group, c, &elementType, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_LFGPrevTextElement(group, c, &elementType, h); });
    using Init = RECERR (*)(_LS_OBJID);
    using Next = RECERR (*)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*);
    const std::pair<Init, Next> walks[] = {{L_LFGInitLFieldCodeIterator, L_LFGNextLFieldCode},
                                           {L_LFGInitLCrossRefIterator, L_LFGNextLCrossRefId}};
    for (const auto& [init, next] : walks) {
        if (w.Code(init(group)) != L_OK) continue;
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (w.Code(next(group, &range, &id)) != L_OK || id == 0) break;
            w.Take(range);
        }
    }
    if (w.Code(L_LFGInitPWordInfoIterator(group)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (w.Code(L_LFGNextPWordInfoId(group, &id, &range)) != L_OK || id == 0) break;
            w.Take(range);
        }
    }
    w.Code(L_LFGCloseLFormGroup(group));
}

void VisitOutTable(Walker& w, _LS_OBJID table) {
    w.Code(L_OTOpenTable(table));
    int32_t rows = 0, cols = 0;
    const int32_t* sizes = nullptr;
    if (w.Code(L_OTGetRows(table, &rows, &sizes)) == L_OK && rows > 0) w.Array(sizes, rows);
    if (w.Code(L_OTGetCols(table, &cols, &sizes)) == L_OK && cols > 0) w.Array(sizes, cols);
    if (w.Code(L_OTGetRowColNumber(table, &rows, &cols)) == L_OK) {
        // The grid's corners and one slot beyond each side.
        for (int32_t r : {-1, 0, rows - 1, rows}) {
            for (int32_t c : {-1, 0, cols - 1, cols}) {
                _LS_OBJID cell = 0;
                if (w.Code(L_OTGetCell(table, r, c, &cell)) == L_OK) w.Visit(cell);
                if (w.Code(L_OTGetCellInGrid(table, r, c, &cell)) == L_OK) w.Visit(cell);
                _LS_BORDER border{};
                w.Code(L_OTGetBorderStyle(table, r, c, &border));
            }
        }
    }
    if (w.Code(L_OTInitCellIterator(table)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID cell = 0;
            if (w.Code(L_OTNextCell(table, &cell)) != L_OK || cell == 0) break;
            w.Visit(cell);
        }
    }
    if (w.Code(L_OTInitRelativeIterator(table)) == L_OK) {
        for (int i = 0; i < kMaxSteps; ++i) {
            _LS_OBJID id = 0;
            if (w.Code(L_OTNextRelativeId(table, &id)) != L_OK || id == 0) break;
            w.Take(id);
        }
    }
    uint32_t n = 0;
    w.Code(L_OTGetNumberOfRelative(table, &n));
    _LS_PAGINATION pagination{};
    int32_t set = 0;
    if (w.Code(L_OTGetPagination(table, &pagination, &set)) == L_OK && w.Touch())
        w.Code(L_OTSetPagination(table, pagination));
    int32_t v = 0;
    if (w.Code(L_OTGetSpaceBefore(table, &v)) == L_OK && w.Touch()) w.Code(L_OTSetSpaceBefore(table, v));
    w.Code(L_OTCloseTable(table));
}

void VisitOutCell(Walker& w, _LS_OBJID cell) {
    w.Code(L_OCOpenCell(cell));
    _LS_COUNTRANGE range{};
    w.Code(L_OCGetRowRange(cell, &range));
    w.Code(L_OCGetColRange(cell, &range));
    _LE_CELLTYPE type{};
    const VWCHAR* format = nullptr;
    if (w.Code(L_OCGetType(cell, &type, &format)) == L_OK) w.Text(format);
    _LS_MARGIN margins{};
    if (w.Code(L_OCGetInnerMargins(cell, &margins)) == L_OK && w.Touch())
        w.Code(L_OCSetInnerMargins(cell, margins));
    uint32_t n = 0;
    w.Code(L_OCGetNumberOfParPic(cell, &n));
    L_OBJTYPE entry{};
    w.List([&](L_ITERATOR* h) { return L_OCCreateParPicIterator(cell, h); },
           [&](L_ITERATOR h) { return L_OCDeleteParPicIterator(cell, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OCInitParPicIterator(cell, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OCNextParPicId(cell, c, &entry, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OCPrevParPicId(cell, c, &entry, h); });
    w.Code(L_OCCloseCell(cell));
}

void VisitBox(Walker& w, _LS_OBJID box) {
    w.Code(L_OBOpenBox(box));
    _LS_MARGIN margin{};
    if (w.Code(L_OBGetInternalMargins(box, &margin)) == L_OK && w.Touch())
        w.Code(L_OBSetInternalMargins(box, margin));
    w.Code(L_OBGetDistanceFromText(box, &margin));
    _LS_BORDER border{};
    w.Code(L_OBGetBorder(box, &border));
    _LS_POSITION position{};
    _LS_RELATIVETO relative{};
    w.Code(L_OBGetPosition(box, &position, &relative));
    w.Code(L_OBGetAbsPosition(box, &position));
    tagSIZE size{};
    w.Code(L_OBGetSize(box, &size));
    int32_t count = 0;
    const _LS_COLUMNSIZE* columns = nullptr;
    if (w.Code(L_OBGetColumns(box, &count, &columns)) == L_OK && count > 0)
        w.Array(columns, static_cast<uint64_t>(count));
    _LS_LINEATTR line{};
    w.Code(L_OBGetLineType(box, &line));
    uint32_t u = 0;
    w.Code(L_OBGetBackgroundColor(box, &u));
    w.Code(L_OBGetColorBehind(box, &u));
    if (w.Code(L_OBGetFlags(box, &u)) == L_OK && w.Touch()) w.Code(L_OBSetFlags(box, u));
    _LS_SHADOW shadow{};
    w.Code(L_OBGetShadow(box, &shadow));
    _LS_PATTERN pattern{};
    w.Code(L_OBGetPattern(box, &pattern));
    _LS_ROUNDCORNER corner{};
    w.Code(L_OBGetRoundCorner(box, &corner));
    _LS_OBJID id = 0;
    w.Code(L_OBGetRelativeToParId(box, &id));
    if (w.Code(L_OBNextBoxId(box, &id)) == L_OK) w.Take(id);
    if (w.Code(L_OBPrevBoxId(box, &id)) == L_OK) w.Take(id);
    w.Code(L_OBGetNumberOfParPicTable(box, &count));
    L_OBJTYPE type{};
    w.List([&](L_ITERATOR* h) { return L_OBCreateParPicTableIterator(box, h); },
           [&](L_ITERATOR h) { return L_OBDeleteParPicTableIterator(box, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OBInitParPicTableIterator(box, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OBNextParPicTableId(box, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OBPrevParPicTableId(box, c, &type, h); });
    w.Code(L_OBCloseBox(box));
}

void VisitHdrFooter(Walker& w, _LS_OBJID hf) {
    w.Code(L_OHFOpenHdrFooter(hf));
    uint32_t u = 0;
    w.Code(L_OHFGetNumberOfParPic(hf, &u));
    w.Code(L_OHFGetNumberOfBox(hf, &u));
    w.Code(L_OHFGetNumberOfRuleLine(hf, &u));
    w.Code(L_OHFGetNumberOfBoxRuleLine(hf, &u));
    L_OBJTYPE type{};
    w.List([&](L_ITERATOR* h) { return L_OHFCreateParPicIterator(hf, h); },
           [&](L_ITERATOR h) { return L_OHFDeleteParPicIterator(hf, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OHFInitParPicIterator(hf, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFNextParPicId(hf, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFPrevParPicId(hf, c, &type, h); });
    w.List([&](L_ITERATOR* h) { return L_OHFCreateBoxRuleLineIterator(hf, h); },
           [&](L_ITERATOR h) { return L_OHFDeleteBoxRuleLineIterator(hf, h); },
           [&](L_ITERATOR h, int32_t end) { return L_OHFInitBoxRuleLineIterator(hf, 0, h, end); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFNextBoxRuleLineId(hf, c, &type, h); },
           [&](_LS_OBJID* c, L_ITERATOR h) { return L_OHFPrevBoxRuleLineId(hf, c, &type, h); });
    w.Code(L_OHFCloseHdrFooter(hf));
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
        {OBJTYP_LAREA, {VisitLArea, L_LADeleteLArea}},
        {OBJTYP_LARTICLE, {VisitLArticle, L_LARTDeleteLArticle}},
        {OBJTYP_LCELL, {VisitLCell, nullptr}},
        {OBJTYP_LCHARSTYLE, {VisitLCharStyle, L_LCSDeleteLCharStyle}},
        {OBJTYP_LCOLLECTION, {VisitLCollection, L_LCOLLDeleteLCollection}},
        {OBJTYP_LCOLUMN, {VisitLColumn, L_LCOLDeleteLColumn}},
        {OBJTYP_LCROSSREF, {VisitLCrossRef, L_LCRDeleteLCrossRef}},
        {OBJTYP_LFIELDCODE, {VisitLFieldCode, L_LFCDeleteLFieldCode}},
        {OBJTYP_LFONT, {VisitLFont, L_LFDeleteLFont}},
        {OBJTYP_LFRAMED, {VisitLFramed, L_LFRDeleteLFramed}},
        {OBJTYP_LGROUP, {VisitLGroup, L_LGDeleteLGroup}},
        {OBJTYP_LMULTICOLUMN, {VisitLMultiColumn, L_LMCOLDeleteLMultiColumn}},
        {OBJTYP_LPARA, {VisitLPara, L_LPDeleteLPara}},
        {OBJTYP_LPARASTYLE, {VisitLParaStyle, L_LPSDeleteLParaStyle}},
        {OBJTYP_LPICTURE, {VisitLPicture, L_LPIDeleteLPicture}},
        {OBJTYP_LRULELINE, {VisitLRuleLine, L_LRLDeleteLRuleLine}},
        {OBJTYP_LTABLE, {VisitLTable, L_LTDeleteLTable}},
        {OBJTYP_LTEXTLINE, {VisitLTextLine, L_LTLDeleteLTextLine}},
        {OBJTYP_DCHARSTYLE, {VisitDCharStyle, L_DCSDeleteDCharStyle}},
        {OBJTYP_DCOLLECTION, {VisitDCollection, L_DCOLLDeleteDCollection}},
        {OBJTYP_DFONT, {VisitDFont, L_DFDeleteDFont}},
        {OBJTYP_DGROUPATTR, {VisitDGroupAttr, L_DGDeleteDGroupAttr}},
        {OBJTYP_DHDRFOOTER, {VisitDHdrFooter, L_DHFDeleteHdrFooter}},
        {OBJTYP_DLOGICALDOCUMENT, {VisitDLogicalDocument, L_DDDeleteDLogicalDocument}},
        {OBJTYP_DPARAATTR, {VisitDParaAttr, L_DPDeleteDParaAttr}},
        {OBJTYP_DPARASTYLE, {VisitDParaStyle, L_DPSDeleteDParaStyle}},
        {OBJTYP_LCHECKBOX, {VisitLCheckBox, L_LCBDeleteLCheckBox}},
        {OBJTYP_LCIRCLETEXT, {VisitLCircleText, L_LCTDeleteLCircleText}},
        {OBJTYP_LINPUTLINE, {VisitLInputLine, L_LILDeleteLInputLine}},
        {OBJTYP_LFILLGRAPHICS, {VisitLFillGraphics, L_LFGRDeleteLFillGraphics}},
        {OBJTYP_OUTPUTDOCUMENT, {VisitOutputDoc, nullptr}},
        {OBJTYP_OPARA, {VisitOutputPara, L_OPDeletePar}},
        {OBJTYP_OSECTION, {VisitOutSection, L_OSDeleteSection}},
        {OBJTYP_LFORMGROUP, {VisitFormGroup, L_LFGDeleteLFormGroup}},
        {OBJTYP_OPIC, {VisitOutPicture, L_OPIDeletePicture}},
        {static_cast<L_OBJTYPE>(46), {VisitOutRuleLine, L_ORLDeleteRuleLine}},
        {OBJTYP_OTABLE, {VisitOutTable, L_OTDeleteTable}},
        {OBJTYP_OCELL, {VisitOutCell, nullptr}},
        {OBJTYP_OBOX, {VisitBox, L_OBDeleteBox}},
        {OBJTYP_OHDRFOOTER, {VisitHdrFooter, L_OHFDeleteHdrFooter}},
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

namespace {

// A sound storage in `folder` whose output document is `bytes`: the storage is made once per folder
// (its close writes a fresh output document) and its bytes are written anew for each walk, then
// the bytes given take the output document's place.
bool WalkAsOutputDocument(const std::string& bytes, const std::string& folder, const Rounds& rounds) {
    const std::string holder = folder + "/holder.qzt", document = folder + "/holder-out.qzt";
    const std::u16string holder16(holder.begin(), holder.end()), document16(document.begin(), document.end());
    static std::map<std::string, std::string> made;
    auto holderBytes = made.find(folder);
    if (holderBytes == made.end()) {
        const _LS_OBJID storage = L_NewVantuStorage(holder16.c_str(), 0);
        if (!storage) return true;
        if (const _LS_OBJID logical = L_SAddNewLogicalDocument(storage))
            g_pVantuManager->GetSlotTable(VantuIdSlot(storage))->Unlock(VantuIdLocal(logical));
        const bool named = L_SAddNewOutputDocument(storage, document16.c_str()) != 0;
        if (L_CloseVantuStorage(storage) != L_OK || !named) return true;
        std::string kept;
        if (FILE* f = std::fopen(holder.c_str(), "rb")) {
            char buffer[4096];
            for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) kept.append(buffer, n);
            std::fclose(f);
        }
        holderBytes = made.emplace(folder, kept).first;
    }
    bool kept = true;
    for (int round = 0; round < 2; ++round) {
        const bool writable = round > 0;
        if (!writable && !rounds.readOnly) continue;
        WriteBytes(holder, holderBytes->second);
        WriteBytes(document, bytes);
        const _LS_OBJID storage = L_OpenVantuStorage(holder16.c_str(), writable ? 0 : 1);
        if (!storage) continue;
        WalkOptions options;
        options.touch = writable;
        WalkOpenFile(storage, options);
        if (writable) L_SaveVantuSession(storage);
        const RECERR closed = L_CloseVantuStorage(storage);
        if (!writable) continue;
        const _LS_OBJID again = L_OpenVantuStorage(holder16.c_str(), 0);
        if (!again) {
            if (closed == L_OK) kept = false;
            continue;
        }
        if (rounds.walkReopened) WalkOpenFile(again, WalkOptions{});
        L_CloseVantuStorage(again);
    }
    return kept;
}

// The converters given the bytes at `path` as an old page and as an old storage; a new file they
// make is closed, walked first when `walkMade`.
void WalkConverted(const std::u16string& path, const std::string& folder, bool walkMade) {
    const std::string page = folder + "/converted-page.qzt", storage = folder + "/converted.qzt";
    const std::u16string page16(page.begin(), page.end()), storage16(storage.begin(), storage.end());
    uint32_t state = 0;
    if (const _LS_OBJID made = L_ConvertOldVantuPage(path.c_str(), page16.c_str(), &state)) {
        if (walkMade) WalkOpenFile(made, WalkOptions{});
        L_CloseVantuPage(made);
    }
    if (const _LS_OBJID made = L_ConvertOldVantu(path.c_str(), storage16.c_str())) {
        if (walkMade) WalkOpenFile(made, WalkOptions{});
        L_CloseVantuStorage(made);
    }
}

} // namespace

uint64_t WalkOpenFile(_LS_OBJID header, const WalkOptions& options) {
    Walker w(options);
    // From the header down, as a caller reaches the objects; then every object the file holds,
    // also those no list names. (The raw stream of the same bytes gave their dumps already.)
    w.Visit(header);
    WalkRaw(w, VantuMakeId(VantuIdSlot(header), 0, 0), false, &w);
    if (options.found) *options.found = w.Found();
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
    if (rounds.stream) WalkStream(path16);
    using Open = _LS_OBJID (*)(const VWCHAR*, uint32_t);
    using Close = RECERR (*)(_LS_OBJID);
    const struct {
        Open open;
        Close close;
        bool wanted;
    } kinds[] = {{L_OpenVantuPage, L_CloseVantuPage, rounds.asPage},
                 {L_OpenVantuStorage, L_CloseVantuStorage, rounds.asStorage}};
    bool sound = true;
    for (const auto& kind : kinds) {
        if (!kind.wanted) continue;
        // Read-only, writable, and writable with every object deleted that can be.
        for (int round = 0; round < 3; ++round) {
            const bool writable = round > 0;
            if ((round == 0 && !rounds.readOnly) || (round == 1 && !rounds.writable) || (round == 2 && !rounds.erase))
                continue;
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
    if (rounds.asOutputDocument && !WalkAsOutputDocument(bytes, folder, rounds)) sound = false;
    if (rounds.convert) WalkConverted(path16, folder, rounds.walkReopened);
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
