// The workload generator and the three ways of keeping its pages (see Workload.h).
#include "Workload.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>

#include "VantuDocument.h"
#include "VantuError.h"
#include "VantuLogPage.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/LPageTable.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuPtr.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace vbench {

namespace {

// ---- draws --------------------------------------------------------------------------------------------

// SplitMix64: small, fast and the same everywhere.
class Draw {
public:
    // Multiplying by an odd constant maps different seeds to different states, and the added
    // constant keeps seed 0 from starting at state 0.
    explicit Draw(uint64_t seed) : m_state(seed * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull) {}
    // The state moves by a fixed odd step, with wrap-around at 64 bits intended, and the result is
    // a scrambled copy of it. A page is one long sequence of these draws, so adding, removing or
    // reordering a single draw changes everything generated after it.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // 0 .. n - 1.
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(((Next() >> 32) * n) >> 32); }
    // Both ends are included: Between(60, 100) is 60 + Below(41). `low` must not be greater than
    // `high`, or the unsigned difference wraps.
    uint32_t Between(uint32_t low, uint32_t high) { return low + Below(high - low + 1); }
    // Below gives 0 to 99, so 0 is never true and 100 is always true. A draw is used up either
    // way.
    bool Percent(uint32_t p) { return Below(100) < p; }

private:
    uint64_t m_state;
};

// ---- words --------------------------------------------------------------------------------------------

constexpr char16_t kConsonants[] = u"bcdfghklmnprstvwbcdlmnprst";
// The repeated letters are weights: a, e, i and o fill two of the ten places each, u and y one
// each. The draws below use std::size - 1 to leave out the literal's terminating zero.
constexpr char16_t kVowels[] = u"aeiouaeioy";
constexpr char16_t kAccented[] = u"\u00E9\u00E8\u00FC\u00F6\u00E4\u00E7\u00DF";

// The result always has at least one letter, which MakePage relies on when it looks at
// word.back().
std::u16string MakeWord(Draw& d, bool sentenceStart) {
    std::u16string w;
    if (d.Percent(4)) {
        // A number of one to four digits returns here, before the capital and the punctuation, so
        // it never ends a sentence.
        const uint32_t digits = d.Between(1, 4);
        for (uint32_t i = 0; i < digits; ++i) w.push_back(static_cast<char16_t>(u'0' + d.Below(10)));
        return w;
    }
    // Short words are the most common, as in running text.
    static constexpr uint8_t kLengths[] = {1, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 7, 7, 8, 9, 10, 12};
    // sizeof is the number of entries only because each entry is one byte; a wider element type
    // would need std::size here.
    const uint32_t length = kLengths[d.Below(sizeof kLengths)];
    bool vowel = d.Percent(40);
    // Consonants and vowels alternate: after a consonant the next is a vowel without a draw, after
    // a vowel another vowel follows in 15 of 100 cases.
    while (w.size() < length) {
        char16_t c = vowel ? kVowels[d.Below(std::size(kVowels) - 1)]
                           : kConsonants[d.Below(std::size(kConsonants) - 1)];
        // An accented letter takes the place of the one drawn but leaves `vowel` alone, so the
        // alternation goes on as if the plain letter stood there.
        if (d.Percent(1)) c = kAccented[d.Below(std::size(kAccented) - 1)];
        w.push_back(c);
        vowel = !vowel || d.Percent(15);
    }
    // Only a to z are raised, by the ASCII distance of 32; an accented first letter stays as it
    // is. At a sentence start the 6 percent draw is skipped.
    if (sentenceStart || d.Percent(6)) w[0] = static_cast<char16_t>(w[0] >= u'a' && w[0] <= u'z' ? w[0] - 32 : w[0]);
    // The mark becomes part of the word and so of its letter range. About 6 words in 100 get a
    // comma and 4 a full stop, and the full stop is what makes MakePage start the next sentence.
    if (d.Percent(10)) w.push_back(d.Percent(60) ? u',' : u'.');
    return w;
}

// What an engine confuses: one letter exchanged for a look-alike (or a neighbour when it has none).
std::u16string Confused(Draw& d, const std::u16string& word) {
    // The pairs are tried in order and in both directions, and the first that holds the letter
    // decides. So l becomes 1 through the first pair and never i, while i still becomes l through
    // the fifth.
    static constexpr std::array<std::pair<char16_t, char16_t>, 12> kLookAlikes = {{
        {u'l', u'1'}, {u'o', u'0'}, {u'e', u'c'}, {u'n', u'u'}, {u'i', u'l'}, {u'S', u'5'},
        {u'B', u'8'}, {u'a', u'o'}, {u'h', u'b'}, {u'r', u'n'}, {u't', u'f'}, {u'g', u'q'},
    }};
    std::u16string w = word;
    // The word must not be empty. `c` refers into the copy `w`, so the assignments below change
    // the result and leave the caller's word as it was.
    char16_t& c = w[d.Below(static_cast<uint32_t>(w.size()))];
    for (const auto& [a, b] : kLookAlikes) {
        if (c == a) return c = b, w;
        if (c == b) return c = a, w;
    }
    // Without a pair the next code unit is taken, d becoming e for instance, so the result always
    // differs from the word in exactly one place.
    c = static_cast<char16_t>(c + 1);
    return w;
}

// Advance of a letter at the body size, in 1/1440 inch.
int32_t Advance(char16_t c) {
    if (c == u' ') return 60;
    if (std::u16string_view(u"iljtf.,1!'").find(c) != std::u16string_view::npos) return 60;
    // Tested before the capitals, as M and W would otherwise get their 140.
    if (std::u16string_view(u"mwMW").find(c) != std::u16string_view::npos) return 170;
    if (c >= u'A' && c <= u'Z') return 140;
    return 110;
}

tagRECT Union(const tagRECT& a, const tagRECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

// The range is half open and must hold at least one letter, since the first rectangle is the
// starting value. MakePage calls this only after the heights are set; earlier, top and bottom are
// still 0.
tagRECT BoundOf(const std::vector<_LS_LETTER>& letters, _LS_COUNTRANGE r) {
    tagRECT b = letters[static_cast<size_t>(r.first)].rect;
    for (int32_t i = r.first + 1; i < r.last; ++i) b = Union(b, letters[static_cast<size_t>(i)].rect);
    return b;
}

// ---- the library's internals that have no exported form yet ----------------------------------------------

CVantuObjList& TableOf(_LS_OBJID id) {
    // Two steps: the slot part of the identifier selects the root table, the page part the list
    // inside it. A missing manager, root or list all end in the same exception.
    CVantuObjList* root = g_pVantuManager ? g_pVantuManager->GetSlotTable(VantuIdSlot(id)) : nullptr;
    CVantuObjList* table = root ? root->GetPageList(VantuIdPage(id)) : nullptr;
    if (!table) throw std::runtime_error("no open file for the identifier");
    return *table;
}

// Runs internal code and turns the library's failures into exceptions of ours.
template <class F> auto Internal(const char* what, F&& f) {
    // Only a thrown CLError pointer is translated; any other exception passes through unchanged.
    try {
        return f();
    } catch (CLError* e) {
        // The text is copied into a string before the error object is erased, because nothing may
        // be read from it afterwards.
        std::string message = std::string(what) + ": " + e->GetErrorString();
        e->Erase();
        throw std::runtime_error(message);
    }
}

// The object factory as the library registers it. Other benchmarks of this program put classes of
// their own in it, so it is taken when the program starts and put back whenever a run begins.
std::array<vantu::ObjectClass, vantu::ObjectFactory::kTypeCount> TakeClasses() {
    std::array<vantu::ObjectClass, vantu::ObjectFactory::kTypeCount> classes{};
    auto& factory = vantu::ObjectFactory::Get();
    for (uint32_t t = 0; t < classes.size(); ++t) classes[t] = factory.Class(t);
    return classes;
}
// Filled during static initialisation and only read later: Run::Get registers these classes again
// on every call.
const auto g_classes = TakeClasses();

// Four digits at least: page 12 gives page0012.qzt, page 12345 simply a longer name. The buffer
// holds even the ten digits of the largest uint32_t. AddPage and WriteStorage both build names
// here, so the list of files returned matches the files made.
std::string PageFileName(uint32_t page) {
    char name[32];
    std::snprintf(name, sizeof name, "page%04u.qzt", page);
    return name;
}

// Call it directly after the failing call, because sqlite3_errmsg describes the latest call on the
// connection. Pass null when there is no connection left to ask.
[[noreturn]] void SqlFail(sqlite3* db, const char* what) {
    throw std::runtime_error(std::string("sqlite: ") + what + ": " + (db ? sqlite3_errmsg(db) : "no database"));
}

// Owns a prepared statement for one scope. It has to end before its connection is closed, since
// sqlite3_close refuses a connection that still has statements. When preparing fails, the
// constructor throws with `stmt` still null, so nothing is left to finalize.
struct Statement {
    Statement(sqlite3* db, const char* sql) : db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) SqlFail(db, sql);
    }
    ~Statement() { sqlite3_finalize(stmt); }
    sqlite3* db;
    sqlite3_stmt* stmt = nullptr;
};

// Expects the id in column 0 and the record in column 3, so the SELECTs of ReadAll and ReadPage
// have to keep that column order.
uint64_t ReadRows(sqlite3* db, sqlite3_stmt* stmt, Totals& totals) {
    uint64_t bytes = 0;
    int rc = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // The blob belongs to SQLite and is valid only until the next step, hence the copy into
        // `record`. The size is asked for after the blob, the order SQLite advises, so that no
        // conversion can move the data in between.
        const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(stmt, 3));
        const int size = sqlite3_column_bytes(stmt, 3);
        std::vector<uint8_t> record(blob, blob + size);
        // The LMDB peer adds the same terms, key plus record size, so both peers reach the same
        // sum for the same objects.
        totals.sum += static_cast<uint64_t>(sqlite3_column_int64(stmt, 0)) + record.size();
        bytes += record.size();
    }
    // The loop ends on any result but a row, and only SQLITE_DONE means that the rows ran out;
    // anything else is an error in the middle of reading.
    if (rc != SQLITE_DONE) SqlFail(db, "reading rows");
    totals.bytes += bytes;
    return bytes;
}

// Finds the line of the given name followed by a colon, so a name that is only the beginning of a
// longer one does not match. strtoull skips the blanks before the number and stops at the unit
// after it. The result is 0 when the file cannot be read or has no such line.
uint64_t StatusKiB(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const size_t n = std::strlen(field);
    while (std::getline(in, line))
        if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':')
            return std::strtoull(line.c_str() + n + 1, nullptr, 10);
    return 0;
}

} // namespace

// ---- the workload -----------------------------------------------------------------------------------

PageContent MakePage(int32_t count, uint64_t seed) {
    // Builds the page in passes: words are laid out into lines with no heights yet, then the line
    // count fixes the heights, then bounds, zones and runs are derived from the finished letters.
    // All draws come from one generator, so count and seed alone determine the page.
    if (count < 1) throw std::invalid_argument("a page needs letters");
    Draw d(seed);
    PageContent page;
    page.size = {12240, 15840};
    page.letters.reserve(static_cast<size_t>(count));

    // Lines at the body size first; their height comes once their number is known, so that a page
    // of any size stays on the paper (very large pages get very small print).
    constexpr int32_t kLeft = 720, kRight = 11520, kTop = 720, kHeight = 14400;
    struct Paragraph {
        int32_t first;
        bool heading;
    };
    // `lineOf` and `styleOf` run parallel to page.letters, one entry per letter; `push` is the
    // only place that appends to the three, which keeps their indices equal.
    std::vector<int32_t> lineOf;
    std::vector<Paragraph> paragraphs;
    std::vector<_LE_FONTSTYLE> styleOf;
    lineOf.reserve(static_cast<size_t>(count));
    styleOf.reserve(static_cast<size_t>(count));

    // `linesLeft` at 0 means that no paragraph is open, so the first turn of the loop starts one.
    int32_t x = kLeft, line = 0, linesLeft = 0;
    bool heading = false, sentenceStart = true;
    auto push = [&](char16_t code, int32_t width, uint32_t makeUp, _LE_FONTSTYLE style) {
        _LS_LETTER l;
        // Zeroed first so that the fields not set here have a fixed value. Top and bottom stay 0
        // until the pass over the heights.
        std::memset(&l, 0, sizeof l);
        l.code = code;
        l.rect = {x, 0, x + width, 0};
        l.makeUp = makeUp;
        l.aux8a = static_cast<uint8_t>(d.Between(60, 100)); // the engine's confidence
        page.letters.push_back(l);
        lineOf.push_back(line);
        styleOf.push_back(style);
        x += width;
    };
    auto full = [&] { return static_cast<int32_t>(page.letters.size()) >= count; };
    // The paragraph's closing letter is a line feed of no width, put on the line that is just
    // ending. `line` moves on only after the push, and `linesLeft` at 0 makes the loop open the
    // next paragraph.
    auto endParagraph = [&] {
        push(u'\n', 0, kEndOfLine | kEndOfParagraph, heading ? L_FS_BOLD : L_FS_NONE);
        ++line;
        x = kLeft;
        linesLeft = 0;
    };

    while (!full()) {
        if (linesLeft == 0) {
            // The first paragraph is never a heading, and no draw is spent on finding that out. A
            // heading has one line, a body paragraph 3 to 12.
            heading = !paragraphs.empty() && d.Percent(12);
            linesLeft = heading ? 1 : static_cast<int32_t>(d.Between(3, 12));
            paragraphs.push_back({static_cast<int32_t>(page.letters.size()), heading});
            sentenceStart = true;
        }
        std::u16string word = MakeWord(d, sentenceStart);
        sentenceStart = word.back() == u'.';
        const int32_t scale = heading ? 14 : 10;
        int32_t width = 0;
        // Each letter is scaled and rounded down by itself, exactly as in the push below, so this
        // sum equals the distance `x` will move. In a heading a narrow letter takes 60 * 14 / 10 =
        // 84.
        for (char16_t c : word) width += Advance(c) * scale / 10;
        // The first word of a line is accepted whatever its width; otherwise a word wider than the
        // line would be refused for ever.
        if (x > kLeft && x + Advance(u' ') + width > kRight) {
            // The line is full: its last letter ends it.
            page.letters.back().makeUp |= kEndOfLine;
            // At the end of a paragraph the word just drawn is dropped, and the next turn draws a
            // new one as the start of a sentence. Within a paragraph the word is kept and opens
            // the next line.
            if (--linesLeft == 0) {
                endParagraph();
                continue;
            }
            ++line;
            x = kLeft;
        }
        // The space is pushed before `first` is taken, so it belongs to no word's range.
        if (x > kLeft) push(u' ', Advance(u' ') * scale / 10, 0, heading ? L_FS_BOLD : L_FS_NONE);
        _LE_FONTSTYLE style = heading ? L_FS_BOLD : L_FS_NONE;
        // Both draws are made for every body word, and the second wins: a word that drew both is
        // bold, not italic.
        if (!heading && d.Percent(4)) style = L_FS_ITALIC;
        if (!heading && d.Percent(1)) style = L_FS_BOLD;
        const int32_t first = static_cast<int32_t>(page.letters.size());
        // The page can fill up in the middle of a word, which is then cut there.
        for (char16_t c : word) {
            if (full()) break;
            push(c, Advance(c) * scale / 10, 0, style);
        }
        WordSpec w;
        w.range = {first, static_cast<int32_t>(page.letters.size())};
        // Happens when the space took the last free place, leaving the word no letters; BoundOf
        // could not handle an empty range.
        if (w.range.last == w.range.first) break;
        // A cut word is shortened to the letters that went onto the page, so the first alternative
        // always spells the letters of the range.
        word.resize(static_cast<size_t>(w.range.last - w.range.first));
        w.flags = d.Between(40, 100);
        w.alternatives.push_back(word);
        // 60 percent get no further alternative, 75 percent of the other 40, that is 30, get one,
        // and the remaining 10 get two.
        const uint32_t more = d.Percent(60) ? 0 : d.Percent(75) ? 1 : 2;
        for (uint32_t i = 0; i < more; ++i) w.alternatives.push_back(Confused(d, word));
        page.words.push_back(std::move(w));
    }
    page.letters.resize(static_cast<size_t>(count));
    // The count can run out anywhere, so the last letter is marked here to close its line and
    // paragraph.
    page.letters.back().makeUp |= kEndOfLine | kEndOfParagraph;

    // Heights: a line of the body is 276 (a 10-point font) when the page has room for every line.
    const int32_t lines = lineOf.back() + 1;
    // Up to 52 lines keep the pitch of 276 (14400 / 276 rounded down); 100 lines get 14400 / 100 =
    // 144. The floor of 2 keeps each letter's bottom below its top.
    const int32_t pitch = std::max(2, std::min(276, kHeight / lines));
    for (size_t i = 0; i < page.letters.size(); ++i) {
        _LS_LETTER& l = page.letters[i];
        l.rect.top = kTop + lineOf[i] * pitch + pitch / 5;
        l.rect.bottom = kTop + (lineOf[i] + 1) * pitch;
        l.baseline = static_cast<int16_t>(l.rect.bottom - pitch / 5);
    }
    for (WordSpec& w : page.words) w.bound = BoundOf(page.letters, w.range);

    // One zone per paragraph.
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        ZoneSpec z;
        // A zone reaches to the first letter of the next paragraph, so it includes the closing
        // line feed; the last one reaches to the end of the page.
        z.range = {paragraphs[i].first,
                   i + 1 < paragraphs.size() ? paragraphs[i + 1].first : static_cast<int32_t>(count)};
        if (z.range.first >= z.range.last) continue;
        z.bound = BoundOf(page.letters, z.range);
        z.type = L_ZONE_TEXT;
        z.language = d.Percent(90) ? 0 : 1;
        z.appZoneId = static_cast<int32_t>(i + 1);
        page.zones.push_back(z);
    }

    // Runs: stretches of one size and style, headings at 14 points.
    std::vector<int32_t> sizeOf(page.letters.size(), 1000);
    // A heading's size covers its closing line feed too: the loop stops only once the letter
    // before is a line feed, or at the end of the page.
    for (const Paragraph& p : paragraphs)
        if (p.heading)
            for (int32_t i = p.first; i < count && (i == p.first || page.letters[i - 1].code != u'\n'); ++i)
                sizeOf[static_cast<size_t>(i)] = 1400;
    // Each run is stretched as far as size and style stay the same, so the runs cover every letter
    // once, in order and without gaps.
    for (int32_t i = 0; i < count;) {
        int32_t j = i + 1;
        while (j < count && sizeOf[j] == sizeOf[i] && styleOf[j] == styleOf[i]) ++j;
        page.runs.push_back({{i, j}, sizeOf[i], styleOf[i]});
        i = j;
    }
    return page;
}

std::vector<PageContent> MakePages(int32_t count, int32_t letters, uint64_t seed) {
    std::vector<PageContent> pages;
    pages.reserve(static_cast<size_t>(count));
    // Page i uses seed + i, so a single page can be made again with MakePage without making those
    // before it.
    for (int32_t i = 0; i < count; ++i) pages.push_back(MakePage(letters, seed + static_cast<uint64_t>(i)));
    return pages;
}

// ---- the library for the run ------------------------------------------------------------------------

Run::Run() {
    if (L_InitVantu(nullptr) != L_OK) throw std::runtime_error("the library does not start");
    // The process id in the name keeps runs going on at the same time out of each other's
    // directory.
    m_dir = std::filesystem::temp_directory_path() / ("vantu-baseline-" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
}

// Quits the library until its manager is gone, and only then removes the directory. The error code
// overload is used because a destructor must not throw.
Run::~Run() {
    while (g_pVantuManager) L_QuitVantu();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

Run& Run::Get() {
    // Started on the first call and ended at program exit. The classes, however, are registered
    // again on every call, leaving out the types for which CanHaveClass is false.
    static Run run;
    auto& factory = vantu::ObjectFactory::Get();
    for (uint32_t t = 0; t < g_classes.size(); ++t)
        if (vantu::ObjectFactory::CanHaveClass(t)) factory.Register(t, g_classes[t]);
    return run;
}

// Every byte of the path becomes one UTF-16 unit, which is exact for ASCII paths only.
std::u16string U16(const std::filesystem::path& path) {
    const std::string s = path.string();
    return std::u16string(s.begin(), s.end());
}

// ---- the store --------------------------------------------------------------------------------------

void Check(RECERR code, const char* what) {
    // Only negative codes are failures; zero and positive codes pass.
    if (code >= 0) return;
    const char* message = nullptr;
    L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    char text[64];
    std::snprintf(text, sizeof text, " (0x%08X) ", static_cast<uint32_t>(code));
    throw std::runtime_error(std::string(what) + text + (message ? message : ""));
}

// The identifier, or the last error thrown when a create or open gave none.
static _LS_OBJID CheckId(_LS_OBJID id, const char* what) {
    // Creating and opening calls return an identifier instead of a code, with 0 for failure, so
    // the code has to be fetched from the library here.
    if (id != 0) return id;
    const char* message = nullptr;
    const RECERR code = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    char text[64];
    std::snprintf(text, sizeof text, " failed (0x%08X) ", static_cast<uint32_t>(code));
    throw std::runtime_error(std::string(what) + text + (message ? message : ""));
}

void FillPage(_LS_OBJID header, const PageContent& c) {
    // The letters go in first, because the ranges of zones, words and runs are all indices into
    // them. The page stays open until the end of the function.
    const _LS_OBJID page = CheckId(
        L_PGAddPhysicalPage(header, static_cast<int32_t>(c.letters.size()), c.letters.data()), "new physical page");
    Check(L_PPGSetPageSize(page, c.size), "page size");

    CVantuObjList& table = TableOf(page);
    for (const ZoneSpec& z : c.zones) {
        // As the page's zone list will make one: registered, listed, left open once.
        const _LS_OBJID zone = Internal("new zone", [&] {
            auto made = std::make_unique<CLPZone>(&table, VantuIdLocal(page));
            // The unique_ptr owns the zone until NewId has returned, so a throw there frees it.
            // After that the table refers to it, and without the release it would be deleted under
            // the table.
            const uint32_t id = table.NewId(made.get());
            made.release();
            // This lock is the one opening that L_PZClosePZone ends after the properties are set.
            table.Lock(id);
            CVantuTypedPtr<CLPPhysicalPage> p(page);
            p->ZoneList().Add(id);
            table.SetModified(VantuIdLocal(page));
            return table.MakeObjId(id);
        });
        // The shape takes a pointer to its outline, so a local copy is made that lives until the
        // call is over.
        tagRECT outline = z.bound;
        Check(L_PZSetType(zone, z.type), "zone type");
        Check(L_PZSetShape(zone, _LS_SHAPE{z.bound, 1, &outline}), "zone shape");
        Check(L_PZSetRange(zone, z.range), "zone range");
        Check(L_PZSetLanguage(zone, z.language), "zone language");
        Check(L_PZSetAppZoneId(zone, z.appZoneId), "zone id");
        Check(L_PZClosePZone(zone), "zone close");
    }
    for (const WordSpec& w : c.words) {
        const _LS_OBJID word = CheckId(L_PPGAddPWordInfo(page), "new word info");
        Check(L_PWISetRange(word, w.range), "word range");
        Check(L_PWISetShape(word, _LS_SHAPE{w.bound, 0, nullptr}), "word shape");
        // The order is kept: the first alternative is the word as it stands on the page, the
        // confused ones follow.
        for (const std::u16string& a : w.alternatives) Check(L_PWIAddAlternativeWord(word, a.c_str()), "word");
        Check(L_PWISetFlags(word, w.flags), "word flags");
        Check(L_PWIClosePWordInfo(word), "word close");
    }

    const _LS_OBJID logical = CheckId(L_PGAddLogicalPage(header), "new logical page");
    for (const RunSpec& r : c.runs) {
        Check(L_LPGSetFontSize(logical, r.range, r.fontSize), "font size");
        // Runs without a style are left at what the new logical page has; only bold and italic are
        // set.
        if (r.style != L_FS_NONE) Check(L_LPGSetFontStyle(logical, r.range, r.style, 1), "font style");
    }
    Check(L_LPGCloseLLogicalPage(logical), "logical page close");
    Check(L_PPGCloseLPhysicalPage(page), "physical page close");
}

StorageWriter::StorageWriter(const std::filesystem::path& path) : m_path(path) {
    m_storage = CheckId(L_NewVantuStorage(U16(path).c_str(), 0), "new storage");
    m_document = CheckId(L_SAddNewLogicalDocument(m_storage), "logical document");
    // Made open; the pages reach it by identifier from now on.
    Check(L_DDCloseDLogicalDocument(m_document), "logical document close");
}

StorageWriter::~StorageWriter() {
    // Reached with a storage only when Close was not called, for instance when AddPage threw; the
    // storage is then dropped without saving.
    if (m_storage) L_CloseVantuStorageNoSave(m_storage);
}

void StorageWriter::AddPage(const PageContent& content) {
    // Page files lie beside the storage and are numbered from 1. The name depends on the number
    // alone, so two storages in one directory would use the same names.
    const std::u16string file = U16(m_path.parent_path() / PageFileName(m_pages + 1));
    // The document makes the page file and enters it in the storage; its header comes back open.
    const _LS_OBJID header = CheckId(L_DDAddNewPage(m_document, file.c_str()), "new page file");
    Check(L_PGClosePage(header), "page header close");
    // Counted as soon as the file exists, before it is filled, so a later call never takes the
    // same name again.
    ++m_pages;
    FillPage(header, content);
    LetGoOfPages(m_storage);
}

void StorageWriter::Close() {
    // The member is cleared before the close is tried, so the destructor does not close the
    // storage again when the close fails.
    const _LS_OBJID s = std::exchange(m_storage, 0);
    Check(L_CloseVantuStorage(s), "storage close");
}

std::vector<std::filesystem::path> WriteStorage(const std::filesystem::path& path,
                                                const std::vector<PageContent>& pages) {
    StorageWriter writer(path);
    for (const PageContent& p : pages) writer.AddPage(p);
    writer.Close();
    // The storage itself comes first, so files[i] is the file of page i.
    std::vector<std::filesystem::path> files{path};
    for (uint32_t i = 1; i <= pages.size(); ++i) files.push_back(path.parent_path() / PageFileName(i));
    return files;
}

_LS_OBJID OpenStorage(const std::filesystem::path& path) {
    return CheckId(L_OpenVantuStorage(U16(path).c_str(), 1), "open storage");
}

namespace {

// Opens the storage's logical document, hands it to `start`, then walks its pages and hands
// `visit` each page header in order until it returns false or the pages end; the document is
// closed again.
template <class Start, class Visit> void WalkPages(_LS_OBJID storage, Start&& start, Visit&& visit) {
    _LS_OBJID document = 0;
    Check(L_SGetLogicalDocument(storage, &document), "logical document");
    Check(L_DDOpenDLogicalDocument(document), "logical document open");
    // `start` runs while the document is open but before the walk begins, so it may ask for the
    // page count.
    start(document);
    Check(L_DDInitPageIterator(document), "page walk");
    for (;;) {
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        Check(L_DDNextPage(document, &page, &path), "next page");
        // A page of 0 marks the end. Leaving the loop early also reaches the close below.
        if (page == 0 || !visit(page)) break;
    }
    Check(L_DDCloseDLogicalDocument(document), "logical document close");
}

} // namespace

std::vector<_LS_OBJID> PageHeaders(_LS_OBJID storage) {
    std::vector<_LS_OBJID> ids;
    auto reserve = [&](_LS_OBJID document) {
        uint32_t count = 0;
        Check(L_DDGetNumberOfPage(document, &count), "page count");
        ids.reserve(count);
    };
    WalkPages(storage, reserve, [&](_LS_OBJID page) {
        ids.push_back(page);
        return true;
    });
    return ids;
}

_LS_OBJID NthPageHeader(_LS_OBJID storage, uint32_t n) {
    _LS_OBJID found = 0;
    uint32_t seen = 0;
    WalkPages(storage, [](_LS_OBJID) {}, [&](_LS_OBJID page) {
        // `n` counts from 1: for n = 3 the first two headers are passed over and the third ends
        // the walk. The cost grows with n, unlike in PageHeaderAt.
        if (++seen < n) return true;
        found = page;
        return false;
    });
    if (found == 0) throw std::runtime_error("page " + std::to_string(n) + ": the storage has fewer pages");
    return found;
}

_LS_OBJID PageHeaderAt(_LS_OBJID storage, uint32_t n) {
    _LS_OBJID document = 0;
    Check(L_SGetLogicalDocument(storage, &document), "logical document");
    Check(L_DDOpenDLogicalDocument(document), "logical document open");
    Vantu::IVantuDocument* idoc = nullptr;
    Check(L_DDGetIDoc(document, &idoc), "document entries");
    Vantu::IPages* pages = idoc->GetPages();
    _LS_OBJID found = 0;
    // The entries count from 0, so page 3 is entry 2. Without an entry `found` stays 0, and the
    // exception is thrown only after everything has been unlocked and the document closed.
    if (Vantu::IPage* entry = pages->GetPage(static_cast<int>(n) - 1)) {
        entry->GetPageId(&found);
        entry->Unlock();
    }
    pages->Unlock();
    idoc->Unlock();
    Check(L_DDCloseDLogicalDocument(document), "logical document close");
    if (found == 0) throw std::runtime_error("page " + std::to_string(n) + ": the storage has fewer pages");
    return found;
}

void ReadPage(_LS_OBJID header, Totals& totals) {
    _LS_OBJID page = 0;
    Check(L_PGGetPhysicalPage(header, &page), "physical page");
    Check(L_PPGOpenLPhysicalPage(page), "physical page open");
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
    Check(L_PPGGetLetters(page, &letters, &count), "letters");
    // Every letter is really read, not just counted, and the sum lets readings of the same page be
    // compared.
    for (uint32_t i = 0; i < count; ++i) totals.sum += letters[i].code + static_cast<uint32_t>(letters[i].rect.left);
    totals.letters += count;
    // Only the letters count as bytes; the runs below add to the sum and to their own count.
    totals.bytes += uint64_t{count} * sizeof(_LS_LETTER);

    _LS_OBJID logical = 0;
    Check(L_PGGetLogicalPage(header, &logical), "logical page");
    Check(L_LPGOpenLLogicalPage(logical), "logical page open");
    Check(L_LPGInitTextRunIterator(logical), "runs");
    for (;;) {
        _LS_COUNTRANGE range{};
        uint32_t found = 0;
        Check(L_LPGNextTextRun(logical, &range, &found), "next run");
        if (!found) break;
        _LS_CHARATTR format{};
        Check(L_LPGGetTextRunFormat(logical, &format), "run format");
        totals.sum += static_cast<uint32_t>(range.last - range.first) + static_cast<uint32_t>(format.size);
        ++totals.runs;
    }
    Check(L_LPGCloseLLogicalPage(logical), "logical page close");
    Check(L_PPGCloseLPhysicalPage(page), "physical page close");
}

void LetGoOfPages(_LS_OBJID storage) {
    // CloseUnused is internal code, so it goes through Internal, which turns a CLError into a
    // runtime_error.
    Internal("closing pages", [&] {
        TableOf(storage).CloseUnused();
        return 0;
    });
}

void CloseStorage(_LS_OBJID storage) { Check(L_CloseVantuStorage(storage), "storage close"); }

// ---- the same bytes, and the same objects ---------------------------------------------------------

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void CollectObjects(const std::filesystem::path& file, uint16_t page, std::vector<StoredObject>& out) {
    const _LS_OBJID stream = CheckId(L_OpenVantuStream(U16(file).c_str()), "raw stream");
    // Closes the stream on every way out, including a throw from one of the checks in the loop.
    struct Closer {
        _LS_OBJID s;
        ~Closer() { L_CloseVantuStream(s); }
    } closer{stream};
    Check(L_InitStreamIterator(stream), "stream walk");
    for (;;) {
        StoredObject o;
        o.page = page;
        size_t length = 0;
        uint32_t found = 0;
        Check(L_NextObj(stream, &o.type, &length, &o.localId, &o.parentLocalId, &found), "next block");
        if (!found) break;
        // Skipped before the body is asked for, so free blocks never reach the peers.
        if (o.type == OBJTYP_NOOBJ) continue; // a free block
        const void* body = nullptr;
        Check(L_ObjBinData(stream, &body), "block body");
        const auto* bytes = static_cast<const uint8_t*>(body);
        // The length counts 8 bytes beyond the body: a block of 100 gives a record of 92. A length
        // under 8 gives an empty record instead of wrapping around.
        o.record.assign(bytes, bytes + (length >= 8 ? length - 8 : 0));
        out.push_back(std::move(o));
    }
}

uint64_t FlatWrite(const std::filesystem::path& path, const std::vector<std::vector<uint8_t>>& chunks) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + path.string());
    uint64_t total = 0;
    for (const auto& chunk : chunks) {
        size_t done = 0;
        while (done < chunk.size()) {
            // write may take fewer bytes than offered, so the rest is offered again from `done`
            // on.
            const ssize_t n = ::write(fd, chunk.data() + done, chunk.size() - done);
            if (n <= 0) {
                ::close(fd);
                throw std::runtime_error("cannot write " + path.string());
            }
            done += static_cast<size_t>(n);
        }
        total += chunk.size();
    }
    // The sync makes the time include getting the data to the disk, as a commit does for the
    // databases. It has to come before the close, which ends the descriptor.
    if (::fsync(fd) != 0 || ::close(fd) != 0) throw std::runtime_error("cannot sync " + path.string());
    return total;
}

uint64_t FlatReadRange(const std::filesystem::path& path, uint64_t offset, uint64_t size,
                       std::vector<uint8_t>& into) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw std::runtime_error("cannot open " + path.string());
    into.resize(size);
    uint64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, into.data() + done, size - done, static_cast<off_t>(offset + done));
        // Stops at the end of the file or on an error, and the buffer is cut to what arrived: 100
        // bytes asked for at 950 of a 1000-byte file give 50. Callers that need the full size must
        // compare the result.
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    ::close(fd);
    into.resize(done);
    return done;
}

uint64_t FlatRead(const std::filesystem::path& path, std::vector<uint8_t>& into) {
    std::error_code ec;
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec) throw std::runtime_error("cannot open " + path.string());
    return FlatReadRange(path, 0, size, into);
}

SqlDb::SqlDb(const std::filesystem::path& path) {
    // Without the create flag a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        // SQLite may hand out a connection even when opening fails, and it must be closed here
        // because the destructor does not run after a throwing constructor.
        sqlite3_close(m_db);
        m_db = nullptr;
        SqlFail(nullptr, path.c_str());
    }
}

SqlDb::~SqlDb() { sqlite3_close(m_db); }

void SqlDb::Exec(const char* sql) {
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) SqlFail(m_db, sql);
}

void SqlDb::Write(const std::filesystem::path& path, const std::vector<StoredObject>& objects) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A journal left from an earlier database of this name could be taken for an unfinished
    // transaction and rolled back into the new file.
    std::filesystem::remove(path.string() + "-journal", ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        SqlFail(nullptr, path.c_str());
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> owned(db, sqlite3_close);
    auto exec = [&](const char* sql) {
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) SqlFail(db, sql);
    };
    exec("CREATE TABLE object(id INTEGER PRIMARY KEY, type INTEGER NOT NULL, parent INTEGER NOT NULL,"
         " record BLOB NOT NULL)");
    // One transaction for all rows; otherwise every insert would be a commit of its own, with its
    // own sync.
    exec("BEGIN");
    {
        // The block ends the statement before the commit, and well before `owned` closes the
        // connection.
        Statement insert(db, "INSERT INTO object VALUES(?1, ?2, ?3, ?4)");
        for (const StoredObject& o : objects) {
            // The page is 16 bits above a 32-bit local id, so a key stays below 2^48 and is never
            // negative as a signed integer.
            sqlite3_bind_int64(insert.stmt, 1, static_cast<sqlite3_int64>(o.Key()));
            sqlite3_bind_int64(insert.stmt, 2, o.type);
            sqlite3_bind_int64(insert.stmt, 3, o.parentLocalId);
            // SQLITE_STATIC makes SQLite use the record in place without a copy, so it must stay
            // unchanged until the step is done; `objects` outlives the loop.
            sqlite3_bind_blob(insert.stmt, 4, o.record.data(), static_cast<int>(o.record.size()), SQLITE_STATIC);
            if (sqlite3_step(insert.stmt) != SQLITE_DONE) SqlFail(db, "insert");
            // A statement must be reset before it can be stepped again; the next turn then binds
            // all four values anew.
            sqlite3_reset(insert.stmt);
        }
    }
    exec("COMMIT");
}

uint64_t SqlDb::ReadAll(Totals& totals) {
    // Ordering by id means by page and then by local id, the order in which LMDB walks its integer
    // keys.
    Statement select(m_db, "SELECT id, type, parent, record FROM object ORDER BY id");
    return ReadRows(m_db, select.stmt, totals);
}

uint64_t SqlDb::ReadPage(uint16_t page, Totals& totals) {
    Statement select(m_db, "SELECT id, type, parent, record FROM object WHERE id BETWEEN ?1 AND ?2 ORDER BY id");
    sqlite3_bind_int64(select.stmt, 1, static_cast<sqlite3_int64>(uint64_t{page} << 32));
    // BETWEEN includes both ends: page 2 covers 0x200000000 to 0x2FFFFFFFF, that is every possible
    // local id of the page.
    sqlite3_bind_int64(select.stmt, 2, static_cast<sqlite3_int64>(uint64_t{page} << 32 | 0xFFFFFFFFu));
    return ReadRows(m_db, select.stmt, totals);
}

std::vector<uint8_t> SqlDb::Record(uint64_t key) {
    Statement select(m_db, "SELECT record FROM object WHERE id = ?1");
    sqlite3_bind_int64(select.stmt, 1, static_cast<sqlite3_int64>(key));
    if (sqlite3_step(select.stmt) != SQLITE_ROW) SqlFail(m_db, "no such record");
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(select.stmt, 0));
    // The copy is made before `select` is finalized, which would end the life of the blob.
    return std::vector<uint8_t>(blob, blob + sqlite3_column_bytes(select.stmt, 0));
}

void SqlDb::Replace(uint64_t key, const std::vector<uint8_t>& record) {
    Exec("BEGIN");
    {
        // Only the record changes; type and parent stay in the row. The block finalizes the
        // statement before the commit.
        Statement update(m_db, "UPDATE object SET record = ?1 WHERE id = ?2");
        sqlite3_bind_blob(update.stmt, 1, record.data(), static_cast<int>(record.size()), SQLITE_STATIC);
        sqlite3_bind_int64(update.stmt, 2, static_cast<sqlite3_int64>(key));
        if (sqlite3_step(update.stmt) != SQLITE_DONE) SqlFail(m_db, "update");
    }
    Exec("COMMIT");
}

// ---- memory -----------------------------------------------------------------------------------------

uint64_t PeakRssKiB() { return StatusKiB("VmHWM"); }
// The resident memory at this moment, which can fall again, while VmHWM above is the highest value
// the process has reached.
uint64_t RssKiB() { return StatusKiB("VmRSS"); }

} // namespace vbench
