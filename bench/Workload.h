// Recognised pages for the benchmarks, and the three ways of keeping them that the baseline compares:
// the store (a storage file with one page file per page), one flat file, and SQLite.
//
// MakePage builds a page the way a recognition engine hands one over: letters in reading order with
// their rectangles laid out in lines on a Letter-size page, zones around paragraphs, one word info
// per word with one to three alternative words, and character formats (headings, italic and bold
// words) as runs that cover every letter. The same letter count and seed always give the same page,
// on every machine: the generator and its draws are our own, not the standard library's
// distributions, whose results differ between implementations.
//
// The store side goes through the exported functions wherever they exist. Three things have no
// exported form yet and use the library's internals: entering a page file in a storage's page table
// (the document model does that once it exists), creating a zone (the page's zone list will), and
// walking the page table of an opened storage.
//
// Every failure throws std::runtime_error with the library's last error; nothing here is meant to
// survive a failure, the benchmarks report it and stop.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

struct sqlite3;

namespace vbench {

// ---- the workload -----------------------------------------------------------------------------------

struct ZoneSpec {
    _LS_COUNTRANGE range{};
    tagRECT bound{};
    _LE_ZONETYPE type = L_ZONE_TEXT;
    LANGUAGES language = 0;
    int32_t appZoneId = 0;
};

struct WordSpec {
    _LS_COUNTRANGE range{};
    tagRECT bound{};
    uint32_t flags = 0; // the engine's confidence, 0 to 100
    std::vector<std::u16string> alternatives;
};

// One stretch of letters of one format; the runs of a page follow each other and cover every letter.
struct RunSpec {
    _LS_COUNTRANGE range{};
    int32_t fontSize = 1000;
    _LE_FONTSTYLE style = L_FS_NONE;
};

struct PageContent {
    _LS_PAGESIZE size{};
    std::vector<_LS_LETTER> letters;
    std::vector<ZoneSpec> zones;
    std::vector<WordSpec> words;
    std::vector<RunSpec> runs;
};

// Make-up bits the workload gives letters (the library carries them without reading them).
constexpr uint32_t kEndOfLine = 0x1;
constexpr uint32_t kEndOfParagraph = 0x2;

// A page of `letters` letters (1 or more) made from `seed`.
PageContent MakePage(int32_t letters, uint64_t seed);
// `count` pages of `letters` letters each, from seeds seed, seed + 1, ...
std::vector<PageContent> MakePages(int32_t count, int32_t letters, uint64_t seed);

// ---- the library for the run ------------------------------------------------------------------------

// Initialises the library on first use and gives a temporary folder that goes at exit (under
// $TMPDIR, so the figures are those of that folder's file system).
class Run {
public:
    static Run& Get();
    const std::filesystem::path& Dir() const { return m_dir; }
    ~Run();

private:
    Run();
    std::filesystem::path m_dir;
};

std::u16string U16(const std::filesystem::path& path);

// ---- the store --------------------------------------------------------------------------------------

// Throws with the last error when `code` is a failure.
void Check(RECERR code, const char* what);

// Writes the content into the page whose header is `pageHeader`: the physical page with its letters
// and size, zones, word infos, then the logical page with one format per run. Everything it opens
// it closes again.
void FillPage(_LS_OBJID pageHeader, const PageContent& content);

// A new storage at `path` whose pages are files beside it ("page0001.qzt", ...), added through the
// storage's logical document (L_DDAddNewPage), which enters each in the storage's page table. Each page is filled and let go at once, so only the storage's few recently
// closed pages stay in memory while many are written; Close saves and closes everything.
class StorageWriter {
public:
    explicit StorageWriter(const std::filesystem::path& path);
    ~StorageWriter();
    StorageWriter(const StorageWriter&) = delete;
    StorageWriter& operator=(const StorageWriter&) = delete;
    void AddPage(const PageContent& content);
    void Close();
    _LS_OBJID Storage() const { return m_storage; }

private:
    std::filesystem::path m_path;
    _LS_OBJID m_storage = 0;
    _LS_OBJID m_document = 0;
    uint32_t m_pages = 0;
};

// Writes and closes a storage of the pages: the path of every file, the storage file first.
std::vector<std::filesystem::path> WriteStorage(const std::filesystem::path& path,
                                                const std::vector<PageContent>& pages);

// What reading gave back, so that the compiler cannot drop the reads and the sizes can be checked.
struct Totals {
    uint64_t letters = 0;
    uint64_t runs = 0;
    uint64_t bytes = 0;
    uint64_t sum = 0;
};

// Opens a storage read-only; its page headers in page order.
_LS_OBJID OpenStorage(const std::filesystem::path& path);
std::vector<_LS_OBJID> PageHeaders(_LS_OBJID storage);
// The header of the storage's n-th page (1 and up), found as a program that wants one page finds
// it: the pages are walked in order until it comes, and the walk stops there. Throws when the
// storage has fewer pages.
_LS_OBJID NthPageHeader(_LS_OBJID storage, uint32_t n);
// The same header taken from the document's page entries by its index (n - 1), as a program that
// knows which page it wants takes it. Throws when the storage has fewer pages.
_LS_OBJID PageHeaderAt(_LS_OBJID storage, uint32_t n);
// Reads every letter of the page and walks every run of its logical page (range and format).
void ReadPage(_LS_OBJID pageHeader, Totals& totals);
// Lets go of the pages that nothing holds open (they go to the storage's closed-page cache).
void LetGoOfPages(_LS_OBJID storage);
void CloseStorage(_LS_OBJID storage);

// ---- the same bytes, and the same objects ---------------------------------------------------------

std::vector<uint8_t> FileBytes(const std::filesystem::path& path);

// One object of a store file: page 0 is the storage file, 1 and up its pages. `record` is the
// record's body as stored (what follows its local id and parent id).
struct StoredObject {
    uint16_t page = 0;
    uint32_t localId = 0;
    uint32_t type = 0;
    uint32_t parentLocalId = 0;
    std::vector<uint8_t> record;
    uint64_t Key() const { return uint64_t{page} << 32 | localId; }
};
// Every object record of the file, walked with the raw stream functions.
void CollectObjects(const std::filesystem::path& file, uint16_t page, std::vector<StoredObject>& out);

// The floor: bytes written one chunk after another into a new file that is synced once, and read
// back whole or in part. Each returns the bytes moved.
uint64_t FlatWrite(const std::filesystem::path& path, const std::vector<std::vector<uint8_t>>& chunks);
uint64_t FlatRead(const std::filesystem::path& path, std::vector<uint8_t>& into);
uint64_t FlatReadRange(const std::filesystem::path& path, uint64_t offset, uint64_t size,
                       std::vector<uint8_t>& into);

// SQLite with its defaults (rollback journal, full sync): one table, one row per object keyed by
// page << 32 | local id, with the record as a blob.
class SqlDb {
public:
    explicit SqlDb(const std::filesystem::path& path);
    ~SqlDb();
    SqlDb(const SqlDb&) = delete;
    SqlDb& operator=(const SqlDb&) = delete;

    // A new database at `path` (an old one and its journal are removed first) holding the objects,
    // written in one transaction.
    static void Write(const std::filesystem::path& path, const std::vector<StoredObject>& objects);
    // Every row / the rows of one page, each record copied out as the store copies it into objects.
    uint64_t ReadAll(Totals& totals);
    uint64_t ReadPage(uint16_t page, Totals& totals);
    std::vector<uint8_t> Record(uint64_t key);
    // Replaces one record in a transaction of its own.
    void Replace(uint64_t key, const std::vector<uint8_t>& record);

private:
    void Exec(const char* sql);
    sqlite3* m_db = nullptr;
};

// ---- memory -----------------------------------------------------------------------------------------

// The process's peak and current resident set in KiB (VmHWM and VmRSS), 0 when unknown.
uint64_t PeakRssKiB();
uint64_t RssKiB();

} // namespace vbench
