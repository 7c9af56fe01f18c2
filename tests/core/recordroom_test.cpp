// Counts a caller gives that size what the library builds are bounded by what their record can hold:
// a record's length word is 32 bits and counts the two id words, so its data is at most
// 0xFFFFFFF7 bytes, of which every object's part takes 8 (its two empty lists). Each setter is tried
// just past its bound, where it must refuse at once with L_ERROR_PARAMETER and change nothing, and
// at its bound, where it may build (L_OK) or, as here where memory runs out first, fail as a failed
// allocation does (L_FERROR_INTERNAL) and change nothing. Either way the files save and open again
// with the object as it was. On read-only files the read-only refusal comes first, past the bound
// too.
//
// Each case runs in a child process whose address space is capped a gigabyte above what it maps,
// so that no case can take the machine's memory, whatever the library does. The caller's arrays
// are mappings of zero pages that cost no memory until written.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "VantuDocument.h"
#include "VantuError.h"
#include "VantuLogArea.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogTable.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

#if defined(__SANITIZE_ADDRESS__)
#define VANTU_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTU_TEST_SANITIZED 1
#endif
#endif

namespace {

using vtest::LastCode;
using vtest::LastMessage;

// The data bytes of one record, less the object's part.
constexpr uint64_t kRoom = 0xFFFFFFFFull - 8 - 8;

// A child's failure: said on stderr, which the parent shows, and the child ends.
[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "%s (last error %08x \"%s\")\n", what.c_str(), static_cast<unsigned>(LastCode()),
                 LastMessage().c_str());
    std::fflush(stderr);
    ::_exit(1);
}
void Require(bool ok, const std::string& what) {
    if (!ok) Fail(what);
}

// `bytes` of zeros the library may read, costing nothing until written; never given back (the
// child ends).
const void* Zeros(uint64_t bytes) {
    if (bytes == 0) return nullptr;
    void* p = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    Require(p != MAP_FAILED, "mapping the caller's array");
    return p;
}

// A text of `units` letters 'a', terminated.
const VWCHAR* Text(uint64_t units) {
    const uint64_t bytes = 2 * (units + 1);
    void* p =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    Require(p != MAP_FAILED, "mapping the caller's text");
    auto* text = static_cast<VWCHAR*>(p);
    std::fill(text, text + units, u'a');
    return text;
}

// The address space from now on: what the process maps already and one gigabyte more. Sanitizers
// reserve their shadow memory up front and cannot run under the cap.
void CapAddressSpace() {
#ifndef VANTU_TEST_SANITIZED
    long pages = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
        std::fclose(f);
    }
    Require(pages > 0, "reading the address space");
    const rlim_t cap =
        static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (rlim_t{1} << 30);
    const rlimit limit{cap, cap};
    Require(::setrlimit(RLIMIT_AS, &limit) == 0, "capping the address space");
#endif
}

// An id of an object of a file opened again: its page and local parts, the slot of the file now.
_LS_OBJID Rebased(_LS_OBJID id, _LS_OBJID header) { return (id & ~_LS_OBJID{0xFFFF}) | (header & 0xFFFF); }

// One storage with its logical and output documents (a section with a box and a table) and one
// page file (a physical page with a zone and its table, a logical page with an area and its table,
// a user-defined object on the zone).
struct World {
    vtest::TempDir dir;
    _LS_OBJID storage = 0, doc = 0, out = 0, section = 0, box = 0, otable = 0;
    _LS_OBJID hdr = 0, ppg = 0, zone = 0, ptable = 0, lpg = 0, area = 0, ltable = 0, para = 0, userData = 0;

    void Make() {
        Require(L_InitVantu(nullptr) == L_OK, "init");
        storage = L_NewVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        doc = L_SAddNewLogicalDocument(storage);
        out = L_SAddNewOutputDocument(storage, dir.wfile("o.qzt").c_str());
        section = out ? L_ODAddSection(out) : 0;
        box = section ? L_OSAddBox(section, 0) : 0;
        otable = section ? L_OSAddTable(section) : 0;
        Require(storage && doc && out && section && box && otable, "making the storage");
        hdr = L_NewVantuPage(dir.wfile("p.qzt").c_str(), 0);
        ppg = hdr ? L_PGAddPhysicalPage(hdr, 0, nullptr) : 0;
        lpg = hdr ? L_PGAddLogicalPage(hdr) : 0;
        zone = ppg ? L_PPGAddPZone(ppg) : 0;
        ptable = zone ? L_PZAddPTable(zone) : 0;
        area = lpg ? L_LPGAddLArea(lpg) : 0;
        ltable = area ? L_LAAddLTable(area) : 0;
        para = area ? L_LAAddLPara(area) : 0;
        userData = zone ? L_LOAddUserDefined(zone) : 0;
        Require(hdr && ppg && lpg && zone && ptable && area && ltable && para && userData, "making the page");
    }

    // Saves and closes both files and opens them again. The objects made are still held open,
    // which the closes report (L_ERROR_OBJID) after they have saved and closed.
    // `flags` 1 opens them read-only.
    void Reopen(uint32_t flags = 0) {
        const RECERR page = L_CloseVantuPage(hdr), store = L_CloseVantuStorage(storage);
        Require((page == L_OK || page == L_ERROR_OBJID) && (store == L_OK || store == L_ERROR_OBJID),
                "closing the files");
        const _LS_OBJID s = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), flags);
        const _LS_OBJID h = L_OpenVantuPage(dir.wfile("p.qzt").c_str(), flags);
        Require(s != 0 && h != 0, "opening the files again");
        for (_LS_OBJID* id : {&storage, &doc, &out, &section, &box, &otable}) *id = Rebased(*id, s);
        for (_LS_OBJID* id : {&hdr, &ppg, &zone, &ptable, &lpg, &area, &ltable, &para, &userData})
            *id = Rebased(*id, h);
    }
};

// The counts a setter's object shows, all that the call may change.
using State = std::vector<int64_t>;

template <class Get> int64_t CountOf(Get get) {
    int32_t n = -1;
    Require(get(&n) == L_OK, "reading a count");
    return n;
}

template <class Count> State Grid(RECERR (*get)(_LS_OBJID, Count*, Count*), _LS_OBJID table) {
    Count rows = 0, cols = 0;
    Require(get(table, &rows, &cols) == L_OK, "reading the grid");
    return {int64_t(rows), int64_t(cols)};
}

struct Case {
    const char* name;
    uint64_t bound;                      // the most the record holds
    uint64_t entryBytes;                 // of the caller's array, 0 for none
    std::function<void(World&)> prepare; // what the object holds before the call
    // The setter with a count and the caller's array of that many entries.
    std::function<RECERR(World&, uint64_t, const void*)> call;
    std::function<State(World&)> state;
    // The caller's array is a text of as many units as the count, not zeros.
    bool text = false;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

template <class T> const T* As(const void* p) { return static_cast<const T*>(p); }
const uint32_t* USizes(uint64_t n) { return As<uint32_t>(Zeros(4 * n)); }

// A grid's record: two counts, 16 bytes a row and a column, 44 a slot; beside the grid the room
// keeps the 88 bytes of the logical table's own fields, the most a table writes. The bound of a
// grid of one row: 8 + 16 (1 + c) + 44 c within the room.
constexpr uint64_t kGridRoom = kRoom - 88;
constexpr uint64_t kOneRowCols = (kGridRoom - 8 - 16) / 60;
constexpr uint64_t kLines = (kGridRoom - 8) / 16;
// Columns: an i32 count, 8 bytes each, the line between them (12).
constexpr uint64_t kColumns = (kRoom - 4 - 12) / 8;

State PGrid(World& w) { return Grid(L_PTGetRowColNumber, w.ptable); }
State LGrid(World& w) { return Grid(L_LTGetRowColNumber, w.ltable); }
State OGrid(World& w) { return Grid(L_OTGetRowColNumber, w.otable); }

State SectionColumns(World& w) {
    int32_t n = -1;
    const _LS_COLUMNSIZE* c = nullptr;
    Require(L_OSGetColumns(w.section, &n, &c) == L_OK, "reading the columns");
    return {n};
}
State BoxColumns(World& w) {
    int32_t n = -1;
    const _LS_COLUMNSIZE* c = nullptr;
    Require(L_OBGetColumns(w.box, &n, &c) == L_OK, "reading the columns");
    return {n};
}
// A section (box) whose available width is the widest a caller can give.
void WideSection(World& w) {
    Require(L_OSSetPageSize(w.section, _LS_PAGESIZE{2147483647, 1000}) == L_OK, "page size");
    Require(L_OSSetMargins(w.section, _LS_MARGIN{0, 0, 0, 0}) == L_OK, "margins");
}
void WideBox(World& w) {
    Require(L_OBSetSize(w.box, tagSIZE{2147483647, 1000}) == L_OK, "box size");
    Require(L_OBSetInternalMargins(w.box, _LS_MARGIN{0, 0, 0, 0}) == L_OK, "box margins");
}

void NoPreparation(World&) {}

State Letters(World& w) {
    uint32_t n = 0;
    Require(L_PPGGetNumberOfLetters(w.ppg, &n) == L_OK, "reading the letters");
    return {n};
}

State UserBytes(World& w) {
    void* b = nullptr;
    uint32_t n = 0;
    Require(L_LUDGetBinData(w.userData, &b, &n) == L_OK, "reading the user data");
    return {n};
}

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // ---- table grids: the three models, set and add ----
        {"PhysicalTableOneRow", kOneRowCols, 4,
         [](World& w) { Require(L_PTSetRows(w.ptable, 1, USizes(1)) == L_OK, "one row"); },
         [](World& w, uint64_t n, const void* a) {
             return L_PTSetCols(w.ptable, uint32_t(n), As<uint32_t>(a));
         },
         PGrid},
        {"PhysicalTableRowsAlone", kLines, 4, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PTSetRows(w.ptable, uint32_t(n), As<uint32_t>(a));
         },
         PGrid},
        {"LogicalTableOneRow", kOneRowCols, 4,
         [](World& w) { Require(L_LTSetRows(w.ltable, 1, USizes(1)) == L_OK, "one row"); },
         [](World& w, uint64_t n, const void* a) {
             return L_LTSetCols(w.ltable, uint32_t(n), As<uint32_t>(a));
         },
         LGrid},
        {"LogicalTableAddCols", kOneRowCols - 1, 4,
         [](World& w) {
             Require(L_LTSetRows(w.ltable, 1, USizes(1)) == L_OK &&
                         L_LTSetCols(w.ltable, 1, USizes(1)) == L_OK,
                     "a 1 x 1 grid");
         },
         [](World& w, uint64_t n, const void* a) {
             return L_LTAddCols(w.ltable, uint32_t(n), As<uint32_t>(a));
         },
         LGrid},
        {"LogicalTableAddRows", kOneRowCols - 1, 4,
         [](World& w) {
             Require(L_LTSetRows(w.ltable, 1, USizes(1)) == L_OK &&
                         L_LTSetCols(w.ltable, 1, USizes(1)) == L_OK,
                     "a 1 x 1 grid");
         },
         [](World& w, uint64_t n, const void* a) {
             return L_LTAddRows(w.ltable, uint32_t(n), As<uint32_t>(a));
         },
         LGrid},
        {"OutputTableOneRow", kOneRowCols, 4,
         [](World& w) { Require(L_OTSetRows(w.otable, 1, As<int32_t>(USizes(1))) == L_OK, "one row"); },
         [](World& w, uint64_t n, const void* a) {
             return L_OTSetCols(w.otable, int32_t(n), As<int32_t>(a));
         },
         OGrid},
        // ---- columns of sections and boxes, listed and equal ----
        {"SectionColumns", kColumns, 8, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_OSSetColumns(w.section, int32_t(n), As<_LS_COLUMNSIZE>(a));
         },
         SectionColumns},
        {"SectionEqualColumns", kColumns, 0, WideSection,
         [](World& w, uint64_t n, const void*) { return L_OSSetEqualTextColumns(w.section, int32_t(n), 1); },
         SectionColumns},
        {"BoxColumns", kColumns, 8, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_OBSetColumns(w.box, int32_t(n), As<_LS_COLUMNSIZE>(a));
         },
         BoxColumns},
        {"BoxEqualColumns", kColumns, 0, WideBox,
         [](World& w, uint64_t n, const void*) { return L_OBSetEqualTextColumns(w.box, int32_t(n), 1); },
         BoxColumns},
        // ---- the other lists a caller sizes ----
        {"SectionGridValues", (kRoom - 4) / 4, 4, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_OSSetGrid(w.section, As<int32_t>(a), int32_t(n));
         },
         [](World& w) -> State {
             const int32_t* v = nullptr;
             return {CountOf([&](int32_t* n) { return L_OSGetGrid(w.section, &v, n); })};
         }},
        // Tabs live in a paragraph format, whose fields before them take 100 bytes at least.
        {"ForcedTabs", (kRoom - 100) / 12, 12, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_ODSetForcedTabs(w.out, As<_LS_TAB>(a), int32_t(n));
         },
         [](World& w) -> State {
             _LS_TAB* t = nullptr;
             return {CountOf([&](int32_t* n) { return L_ODGetForcedTabs(w.out, &t, n); })};
         }},
        {"ZoneShape", (kRoom - 20) / 16, 16, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             _LS_SHAPE shape{tagRECT{0, 0, 10, 10}, int32_t(n), const_cast<tagRECT*>(As<tagRECT>(a))};
             return L_PZSetShape(w.zone, shape);
         },
         [](World& w) -> State {
             _LS_SHAPE shape{};
             Require(L_PZGetShape(w.zone, &shape) == L_OK, "reading the shape");
             return {shape.count};
         }},
        // Letters: a u32 count and 40 bytes each in the letter array's record.
        {"AddLetters", (kRoom - 4) / 40, 40, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PPGAddLetters(w.ppg, As<_LS_LETTER>(a), int32_t(n));
         },
         Letters},
        // A page file of an older version keeps its letters in 44 bytes each.
        {"AddLettersWideLayout", (kRoom - 4) / 44, 44,
         [](World& w) { g_pVantuManager->GetSlotTable(VantuIdSlot(w.hdr))->GetFile().SetVersion(0x1010); },
         [](World& w, uint64_t n, const void* a) {
             return L_PPGAddLetters(w.ppg, As<_LS_LETTER>(a), int32_t(n));
         },
         Letters},
        {"SetLetters", (kRoom - 4) / 40, 40, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PPGSetLetters(w.ppg, As<_LS_LETTER>(a), int32_t(n));
         },
         Letters},
        // A new physical page of the page file: the old one stays when the new one is refused.
        {"NewPhysicalPage", (kRoom - 4) / 40, 40, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PGAddPhysicalPage(w.hdr, int32_t(n), As<_LS_LETTER>(a)) != 0 ? L_OK : LastCode();
         },
         [](World& w) -> State {
             _LS_OBJID page = 0;
             Require(L_PGGetPhysicalPage(w.hdr, &page) == L_OK, "reading the physical page");
             return {int64_t(page >> 32)};
         }},
        // A paragraph's text: a letter a unit.
        {"ParagraphText", (kRoom - 4) / 40, 0, NoPreparation,
         [](World& w, uint64_t, const void* a) { return L_LPInsertText(w.para, As<VWCHAR>(a), 0); }, Letters,
         true},
        {"PageLanguages", (kRoom - 4) / 4, 4, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PGSetLanguages(w.hdr, As<LANGUAGES>(a), int32_t(n));
         },
         [](World& w) -> State {
             const LANGUAGES* l = nullptr;
             return {CountOf([&](int32_t* n) { return L_PGGetLanguages(w.hdr, &l, n); })};
         }},
        {"DocumentLanguages", (kRoom - 4) / 4, 4, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_DDSetLanguages(w.doc, As<LANGUAGES>(a), int(n));
         },
         [](World& w) -> State {
             const LANGUAGES* l = nullptr;
             return {CountOf([&](int32_t* n) { return L_DDGetLanguages(w.doc, &l, n); })};
         }},
        {"Alternatives", (kRoom - 4) / 2, 2, NoPreparation,
         [](World& w, uint64_t n, const void* a) {
             return L_PPGSetAlternatives(w.ppg, As<uint16_t>(a), int32_t(n));
         },
         [](World& w) -> State {
             const uint16_t* v = nullptr;
             uint32_t n = 0;
             Require(L_PPGGetAlternatives(w.ppg, &v, &n) == L_OK, "reading the alternatives");
             return {n};
         }},
        {"UserData", kRoom - 4, 1, NoPreparation,
         [](World& w, uint64_t n, const void* a) { return L_LUDSetBinData(w.userData, a, uint32_t(n)); },
         UserBytes},
        // Appended data join what is held under the same bound.
        {"UserDataAppended", kRoom - 4 - 1, 1,
         [](World& w) { Require(L_LUDSetBinData(w.userData, "x", 1) == L_OK, "one byte"); },
         [](World& w, uint64_t n, const void* a) { return L_LUDAppendBinData(w.userData, a, uint32_t(n)); },
         UserBytes},
    };
    return cases;
}

// In the child: the call with `count`; past the bound it must be refused, at it it may build or
// fail as an allocation does; a call that fails changes nothing, and the files save and open again.
void RunCase(const Case& c, uint64_t count) {
    World w;
    w.Make();
    c.prepare(w);
    const State before = c.state(w);
    const void* array = c.text ? Text(count) : Zeros(c.entryBytes * count);
    CapAddressSpace();
    const RECERR rc = c.call(w, count, array);
    if (count > c.bound) {
        Require(rc == L_ERROR_PARAMETER, "refused past the bound, got " + std::to_string(rc));
        Require(LastMessage().find("for one record") != std::string::npos, "the refusal names the bound");
    } else {
        // No room here for the record at its bound: what was built is all there is to see.
        if (rc == L_OK) ::_exit(0);
        Require(rc == L_FERROR_INTERNAL, "a failed allocation at the bound, got " + std::to_string(rc));
    }
    Require(c.state(w) == before, "the object is as it was");
    w.Reopen();
    Require(c.state(w) == before, "the object is as it was after saving and opening again");
    L_QuitVantu();
    ::_exit(0);
}

// The children start afresh: this program may run threads of its own by the time these run.
class RecordRoom : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};
class RecordRoomShapes : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_P(RecordRoom, PastTheBoundIsRefusedAndChangesNothing) {
    EXPECT_EXIT(RunCase(GetParam(), GetParam().bound + 1), ::testing::ExitedWithCode(0), "");
}

// A read-only file refuses the change before its count is looked at, as it did before counts had
// a bound.
TEST_P(RecordRoom, OnReadOnlyFilesPastTheBoundTheFileRefusesFirst) {
    const Case& c = GetParam();
    EXPECT_EXIT(
        {
            World w;
            w.Make();
            c.prepare(w);
            w.Reopen(1);
            const State before = c.state(w);
            const uint64_t count = c.bound + 1;
            const void* array = c.text ? Text(count) : Zeros(c.entryBytes * count);
            CapAddressSpace();
            const RECERR rc = c.call(w, count, array);
            Require(rc == L_ERROR_READONLY, "refused as read-only, got " + std::to_string(rc));
            Require(c.state(w) == before, "the object is as it was");
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_P(RecordRoom, AtTheBoundBuildsOrFailsAsAnAllocationDoes) {
#ifdef VANTU_TEST_SANITIZED
    GTEST_SKIP() << "the address space cannot be capped under the sanitizers";
#endif
    EXPECT_EXIT(RunCase(GetParam(), GetParam().bound), ::testing::ExitedWithCode(0), "");
}

// The widest shapes a caller can ask for in few words: 100,000 row and 100,000 column sizes
// (10^10 cells), set or added to a 1 x 1 grid, and 2^31 - 1 equal columns once the width is as wide
// as it goes. Each is refused, the object as it was.
TEST_F(RecordRoomShapes, TheWidestShapesAreRefused) {
    constexpr uint32_t kSide = 100000;
    struct Shape {
        std::function<void(World&, const uint32_t*)> prepare;
        std::function<RECERR(World&, const uint32_t*)> refused;
        std::function<State(World&)> state;
    };
    const auto oneByOne = [](RECERR (*setRows)(_LS_OBJID, uint32_t, const uint32_t*),
                             RECERR (*setCols)(_LS_OBJID, uint32_t, const uint32_t*), _LS_OBJID table,
                             const uint32_t* sizes) {
        Require(setRows(table, 1, sizes) == L_OK && setCols(table, 1, sizes) == L_OK, "a 1 x 1 grid");
    };
    const std::vector<Shape> shapes = {
        {[](World& w, const uint32_t* s) { Require(L_PTSetRows(w.ptable, kSide, s) == L_OK, "rows"); },
         [](World& w, const uint32_t* s) { return L_PTSetCols(w.ptable, kSide, s); }, PGrid},
        {[](World& w, const uint32_t* s) { Require(L_LTSetRows(w.ltable, kSide, s) == L_OK, "rows"); },
         [](World& w, const uint32_t* s) { return L_LTSetCols(w.ltable, kSide, s); }, LGrid},
        {[](World& w, const uint32_t* s) {
             Require(L_OTSetRows(w.otable, kSide, As<int32_t>(s)) == L_OK, "rows");
         },
         [](World& w, const uint32_t* s) { return L_OTSetCols(w.otable, kSide, As<int32_t>(s)); }, OGrid},
        {[&](World& w, const uint32_t* s) {
             oneByOne(L_LTSetRows, L_LTSetCols, w.ltable, s);
             Require(L_LTAddRows(w.ltable, kSide, s) == L_OK, "rows added");
         },
         [](World& w, const uint32_t* s) { return L_LTAddCols(w.ltable, kSide, s); }, LGrid},
        {[](World& w, const uint32_t*) { WideSection(w); },
         [](World& w, const uint32_t*) { return L_OSSetEqualTextColumns(w.section, 2147483647, 1); },
         SectionColumns},
        {[](World& w, const uint32_t*) { WideBox(w); },
         [](World& w, const uint32_t*) { return L_OBSetEqualTextColumns(w.box, 2147483647, 1); }, BoxColumns},
    };
    for (size_t i = 0; i < shapes.size(); ++i) {
        SCOPED_TRACE(i);
        const Shape& shape = shapes[i];
        EXPECT_EXIT(
            {
                World w;
                w.Make();
                const uint32_t* sizes = USizes(kSide);
                CapAddressSpace();
                shape.prepare(w, sizes);
                const State before = shape.state(w);
                Require(shape.refused(w, sizes) == L_ERROR_PARAMETER, "refused");
                Require(shape.state(w) == before, "the object is as it was");
                ::_exit(0);
            },
            ::testing::ExitedWithCode(0), "");
    }
}

// Below the bound memory may run out while the call that completes a physical table's grid makes
// its cells, after the grid itself was built: the call fails as an allocation does, and the cells
// made leave the file with the grid's new count.
TEST_F(RecordRoomShapes, CellsThatRunOutOfMemoryLeaveThePhysicalTableAsItWas) {
#ifdef VANTU_TEST_SANITIZED
    GTEST_SKIP() << "the address space cannot be capped under the sanitizers";
#endif
    // The grid of one row takes about half the gigabyte the cap leaves, its cells the rest and more.
    constexpr uint32_t kCols = 8000000;
    EXPECT_EXIT(
        {
            World w;
            w.Make();
            const uint32_t* sizes = USizes(kCols);
            Require(L_PTSetRows(w.ptable, 1, sizes) == L_OK, "one row");
            CVantuObjList& objects = *g_pVantuManager->GetSlotTable(VantuIdSlot(w.hdr));
            const auto live = [&objects] {
                uint32_t n = 0;
                for (uint32_t id = 1; id <= objects.GetMaxId(); ++id) n += objects.Exists(id) ? 1 : 0;
                return n;
            };
            const State before = PGrid(w);
            const uint32_t objectsBefore = live();
            CapAddressSpace();
            const RECERR rc = L_PTSetCols(w.ptable, kCols, sizes);
            Require(rc == L_FERROR_INTERNAL, "a failed allocation, got " + std::to_string(rc));
            Require(PGrid(w) == before, "the grid is as it was");
            Require(live() == objectsBefore, "no cell is left behind");
            w.Reopen();
            Require(PGrid(w) == before, "the grid is as it was after saving and opening again");
            L_QuitVantu();
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

std::string CaseName(const ::testing::TestParamInfo<Case>& info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(Setters, RecordRoom, ::testing::ValuesIn(Cases()), CaseName);

} // namespace
