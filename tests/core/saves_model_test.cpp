// Random work on pages checked against a model. Page files of their own and the pages of a storage
// get letters added, deleted, changed in place and replaced, with records that grow by thousands
// of letters and lose them again (so that saves pack their files), and are saved, closed, left in
// the closed-page cache with changes unsaved while other pages come and go, and opened again for
// writing and for reading. The model is plain structures: what each page's letters must be. Every
// call must answer L_OK, and every open reads back every page as the model holds it.
//
// The steps are drawn from a seed that changes from run to run. A failure names the seed and gives
// the steps cut down to the fewest that still fail the same way, written as a row of the table of
// sequences at the end, which plays such sequences again on every run.
//
//   VANTU_MODEL_SECONDS  how long the random steps go on (default 5)
//   VANTU_MODEL_SEED     the seed of the first sequence, to play a failure again
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iomanip>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "VantuDocument.h"
#include "VantuNames.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"
#include "core/VantuMgr.h"
#include "support/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;

// ---- the steps -----------------------------------------------------------------------------------

enum Op {
    kNewFile,           // a page file of its own made anew with n letters (it stays open)
    kOpenFile,          // the page file opened again for writing
    kOpenFileToRead,    // ... for reading
    kOpenFileUnread,    // ... for writing, its page not read (its records stay unbuilt until used)
    kSaveFile,          // L_SaveVantuSession on the page file
    kCloseFile,         // L_CloseVantuPage
    kNewStorage,        // the storage made anew, with a logical document and no pages
    kOpenStorage,       // the storage opened again for writing
    kOpenStorageToRead, // ... for reading
    kOpenStorageUnread, // ... for writing, its pages walked but not read
    kSaveStorage,       // L_SaveVantuSession on the storage
    kCloseStorage,      // L_CloseVantuStorage (the pages held open given back first)
    kAddPage,           // a new page of the storage with n letters, left open as the document hands it
    kOpenPage,          // L_PGOpenPage on a page of the storage
    kClosePage,         // L_PGClosePage: the page goes to the closed-page cache
    kDeletePage,        // the page leaves the storage's document
    kAdd,               // n letters inserted before position at (appended at the end)
    kDelete,            // n letters deleted from position at
    kModify,            // n letters (0: all from at on) changed in place from position at
    kSet,               // every letter replaced by n others
    kRead,              // the page's letters read back
};
// As the table of sequences writes them.
// clang-format off
const char* const kOpNames[] = {
    "kNewFile", "kOpenFile", "kOpenFileToRead", "kOpenFileUnread", "kSaveFile", "kCloseFile",
    "kNewStorage", "kOpenStorage", "kOpenStorageToRead", "kOpenStorageUnread", "kSaveStorage", "kCloseStorage",
    "kAddPage", "kOpenPage", "kClosePage", "kDeletePage",
    "kAdd", "kDelete", "kModify", "kSet", "kRead"};
// clang-format on
static_assert(std::size(kOpNames) == kRead + 1);

// A step's page: one of the page files of their own, or the storage's page that was added k-th
// among those it holds now.
constexpr int kFiles = 3;
constexpr int F(int i) { return i; }
constexpr int P(int k) { return 100 + k; }

// A step that does not apply to the files as they stand (a page not open, a change on a file open
// for reading) is left out, so that a sequence with steps taken away still plays.
struct Step {
    Op op;
    int page = 0;
    int n = 0;
    int at = 0;
};

std::string Show(const Step& s) {
    std::string out = std::string("{") + kOpNames[s.op];
    const bool onPage = s.op != kNewStorage && s.op != kOpenStorage && s.op != kOpenStorageToRead &&
                        s.op != kOpenStorageUnread && s.op != kSaveStorage && s.op != kCloseStorage &&
                        s.op != kAddPage;
    if (onPage)
        out += s.page >= P(0) ? ", P(" + std::to_string(s.page - P(0)) + ")"
                              : ", F(" + std::to_string(s.page) + ")";
    else if (s.n || s.at)
        out += ", 0";
    if (s.n || s.at) out += ", " + std::to_string(s.n);
    if (s.at) out += ", " + std::to_string(s.at);
    return out + "}";
}

std::string Show(const std::vector<Step>& steps) {
    std::string out;
    for (const Step& s : steps) out += (out.empty() ? "" : ", ") + Show(s);
    return "{" + out + "}";
}

// ---- letters -------------------------------------------------------------------------------------

// Letters that no other step writes: the stamp is the step's number, the index its place among the
// letters the step writes.
_LS_LETTER Letter(uint32_t stamp, uint32_t i) {
    _LS_LETTER l{};
    l.code = static_cast<uint16_t>(u'a' + (stamp + i) % 26);
    l.rect = tagRECT{static_cast<int32_t>(10 * i), static_cast<int32_t>(stamp),
                     static_cast<int32_t>(10 * i + 8), static_cast<int32_t>(stamp + 20)};
    l.aux32a = stamp;
    l.aux32b = i;
    l.baseline = static_cast<int16_t>(stamp % 1000);
    return l;
}

std::vector<_LS_LETTER> Letters(uint32_t stamp, int n) {
    std::vector<_LS_LETTER> out;
    for (int i = 0; i < n; ++i) out.push_back(Letter(stamp, static_cast<uint32_t>(i)));
    return out;
}

bool Same(const _LS_LETTER& a, const _LS_LETTER& b) {
    return a.code == b.code && a.rect.left == b.rect.left && a.rect.top == b.rect.top &&
           a.rect.right == b.rect.right && a.rect.bottom == b.rect.bottom && a.aux32a == b.aux32a &&
           a.aux32b == b.aux32b && a.baseline == b.baseline;
}

// ---- the model -----------------------------------------------------------------------------------

struct PageModel {
    std::u16string path;
    std::vector<_LS_LETTER> letters;
    _LS_OBJID header = 0; // while its file or its storage is open
    bool held = false;    // a storage's page that the caller holds open
};

struct FileModel {
    bool exists = false, open = false, readOnly = false;
    PageModel page;
};

struct StorageModel {
    bool exists = false, open = false, readOnly = false;
    _LS_OBJID id = 0, document = 0;
    std::vector<PageModel> pages; // in the order of the document
};

struct Model {
    FileModel files[kFiles];
    StorageModel storage;
    int named = 0; // the storage's pages made so far: each gets a file name of its own

    const PageModel* Page(int page, bool toChange) const {
        if (page >= 0 && page < kFiles) {
            const FileModel& f = files[page];
            return f.open && !(toChange && f.readOnly) ? &f.page : nullptr;
        }
        const size_t k = static_cast<size_t>(page - P(0));
        if (page < P(0) || !storage.open || (toChange && storage.readOnly) || k >= storage.pages.size())
            return nullptr;
        return &storage.pages[k];
    }
};

// ---- playing steps on the library ------------------------------------------------------------------

// Plays steps on files in a folder of its own, the library initialised for it alone, and keeps the
// model along. The first call that does not answer L_OK, or the first read-back that differs from
// the model, ends the play; Failure() then says what it was.
class Player {
public:
    explicit Player(const vtest::TempDir& dir) : m_dir(dir) { m_ok = L_InitVantu(nullptr) == L_OK; }
    ~Player() {
        // What a failure left open goes with the library's state.
        while (g_pVantuManager) L_QuitVantu();
    }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    const Model& State() const { return m_model; }
    const std::string& Failure() const { return m_failure; }
    // The call that failed and its code, without the details that change with the letters.
    const std::string& Kind() const { return m_kind; }

    bool Play(const Step& s) {
        if (!m_ok) return false;
        ++m_stamp;
        switch (s.op) {
        case kNewFile:
            return NewFile(s);
        case kOpenFile:
            return OpenFile(s, false, true);
        case kOpenFileToRead:
            return OpenFile(s, true, true);
        case kOpenFileUnread:
            return OpenFile(s, false, false);
        case kSaveFile: {
            FileModel* f = File(s.page);
            return !f || !f->open || f->readOnly ||
                   Call(L_SaveVantuSession(f->page.header), "L_SaveVantuSession");
        }
        case kCloseFile: {
            FileModel* f = File(s.page);
            if (!f || !f->open) return true;
            f->open = false;
            return Call(L_CloseVantuPage(f->page.header), "L_CloseVantuPage");
        }
        case kNewStorage:
            return NewStorage();
        case kOpenStorage:
            return OpenStorage(false, true);
        case kOpenStorageToRead:
            return OpenStorage(true, true);
        case kOpenStorageUnread:
            return OpenStorage(false, false);
        case kSaveStorage: {
            const StorageModel& st = m_model.storage;
            return !st.open || st.readOnly || Call(L_SaveVantuSession(st.id), "L_SaveVantuSession");
        }
        case kCloseStorage:
            return CloseStorage();
        case kAddPage:
            return AddPage(s);
        case kOpenPage:
        case kClosePage:
        case kDeletePage:
            return OnStoragePage(s);
        case kRead: {
            PageModel* p = Page(s.page, false);
            return !p || Compare(*p);
        }
        default:
            return ChangeLetters(s);
        }
    }

    // Closes every file, saving it, then opens each for reading and reads back every page.
    bool Finish() {
        std::vector<Step> last = {{kCloseStorage}};
        for (int i = 0; i < kFiles; ++i) last.push_back({kCloseFile, F(i)});
        last.push_back({kOpenStorageToRead});
        last.push_back({kCloseStorage});
        for (int i = 0; i < kFiles; ++i) {
            last.push_back({kOpenFileToRead, F(i)});
            last.push_back({kCloseFile, F(i)});
        }
        for (const Step& s : last)
            if (!Play(s)) return false;
        return true;
    }

private:
    FileModel* File(int page) { return page >= 0 && page < kFiles ? &m_model.files[page] : nullptr; }
    PageModel* Page(int page, bool toChange) { return const_cast<PageModel*>(m_model.Page(page, toChange)); }
    std::u16string FilePath(int i) const { return m_dir.wfile("own" + std::to_string(i) + ".qzp"); }
    std::u16string StoragePath() const { return m_dir.wfile("book.qzt"); }

    bool Fail(const std::string& kind, const std::string& detail) {
        m_ok = false;
        m_kind = kind;
        m_failure = kind + (detail.empty() ? "" : ": " + detail);
        return false;
    }
    bool Call(RECERR rc, const char* what) {
        if (rc == L_OK) return true;
        const char* message = nullptr;
        L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
        const char* name = L_GetErrorName(rc);
        return Fail(std::string(what) + " answered " + (name ? name : std::to_string(rc)),
                    std::string("\"") + (message ? message : "") + "\"");
    }
    bool Made(_LS_OBJID id, const char* what) {
        return id != 0 || Call(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), what);
    }

    // Runs `op` on the page's physical page, opened for it.
    template <class F> bool OnPhysical(const PageModel& p, const char* what, F op) {
        _LS_OBJID physical = 0;
        if (!Call(L_PGGetPhysicalPage(p.header, &physical), "L_PGGetPhysicalPage") ||
            !Call(L_PPGOpenLPhysicalPage(physical), "L_PPGOpenLPhysicalPage"))
            return false;
        const RECERR rc = op(physical);
        const RECERR closed = L_PPGCloseLPhysicalPage(physical);
        return Call(rc, what) && Call(closed, "L_PPGCloseLPhysicalPage");
    }

    bool Compare(const PageModel& p) {
        const _LS_LETTER* letters = nullptr;
        uint32_t count = 0;
        if (!OnPhysical(p, "L_PPGGetLetters",
                        [&](_LS_OBJID physical) { return L_PPGGetLetters(physical, &letters, &count); }))
            return false;
        const std::string page = vtest::U8(p.path.substr(p.path.rfind(u'/') + 1));
        if (count != p.letters.size())
            return Fail("letters read back differ",
                        page + " has " + std::to_string(count) + ", not " + std::to_string(p.letters.size()));
        for (uint32_t i = 0; i < count; ++i)
            if (!Same(letters[i], p.letters[i]))
                return Fail("letters read back differ", page + ": letter " + std::to_string(i) + " of " +
                                                            std::to_string(count) + " is from step " +
                                                            std::to_string(letters[i].aux32a) + ", not " +
                                                            std::to_string(p.letters[i].aux32a));
        return true;
    }

    bool NewFile(const Step& s) {
        FileModel* f = File(s.page);
        if (!f || f->open) return true;
        const _LS_OBJID header = L_NewVantuPage(FilePath(s.page).c_str(), 0);
        if (!Made(header, "L_NewVantuPage")) return false;
        *f = FileModel{true, true, false, PageModel{FilePath(s.page), {}, header, false}};
        const std::vector<_LS_LETTER> letters = Letters(m_stamp, s.n);
        const _LS_OBJID physical = L_PGAddPhysicalPage(header, s.n, letters.data());
        if (!Made(physical, "L_PGAddPhysicalPage")) return false;
        f->page.letters = letters;
        return Call(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage");
    }

    bool OpenFile(const Step& s, bool toRead, bool readBack) {
        FileModel* f = File(s.page);
        if (!f || !f->exists || f->open) return true;
        f->page.header = L_OpenVantuPage(f->page.path.c_str(), toRead ? 1 : 0);
        if (!Made(f->page.header, "L_OpenVantuPage")) return false;
        f->open = true;
        f->readOnly = toRead;
        return !readBack || Compare(f->page);
    }

    bool NewStorage() {
        StorageModel& st = m_model.storage;
        if (st.open) return true;
        st = StorageModel{};
        st.id = L_NewVantuStorage(StoragePath().c_str(), 0);
        if (!Made(st.id, "L_NewVantuStorage")) return false;
        st.exists = st.open = true;
        st.document = L_SAddNewLogicalDocument(st.id);
        return Made(st.document, "L_SAddNewLogicalDocument") &&
               Call(L_DDCloseDLogicalDocument(st.document), "L_DDCloseDLogicalDocument");
    }

    // The storage's pages as its document walks them: the model's, in its order.
    bool OpenStorage(bool toRead, bool readBack) {
        StorageModel& st = m_model.storage;
        if (!st.exists || st.open) return true;
        st.id = L_OpenVantuStorage(StoragePath().c_str(), toRead ? 1 : 0);
        if (!Made(st.id, "L_OpenVantuStorage")) return false;
        st.open = true;
        st.readOnly = toRead;
        if (!Call(L_SGetLogicalDocument(st.id, &st.document), "L_SGetLogicalDocument") ||
            !Call(L_DDOpenDLogicalDocument(st.document), "L_DDOpenDLogicalDocument") ||
            !Call(L_DDInitPageIterator(st.document), "L_DDInitPageIterator"))
            return false;
        std::vector<std::pair<_LS_OBJID, std::u16string>> walked;
        for (;;) {
            _LS_OBJID header = 0;
            const VWCHAR* path = nullptr;
            if (!Call(L_DDNextPage(st.document, &header, &path), "L_DDNextPage")) return false;
            if (!header) break;
            walked.emplace_back(header, path ? path : u"");
            if (walked.size() > st.pages.size()) break;
        }
        if (!Call(L_DDCloseDLogicalDocument(st.document), "L_DDCloseDLogicalDocument")) return false;
        if (walked.size() != st.pages.size())
            return Fail("the storage's pages differ",
                        "the document walks " + std::to_string(walked.size()) +
                            (walked.size() > st.pages.size() ? " or more" : "") + ", not " +
                            std::to_string(st.pages.size()));
        for (size_t k = 0; k < walked.size(); ++k) {
            PageModel& p = st.pages[k];
            if (walked[k].second != p.path)
                return Fail("the storage's pages differ",
                            "page " + std::to_string(k) + " is " + vtest::U8(walked[k].second));
            p.header = walked[k].first;
            p.held = false;
        }
        for (const PageModel& p : st.pages)
            if (readBack && !Compare(p)) return false;
        return true;
    }

    bool CloseStorage() {
        StorageModel& st = m_model.storage;
        if (!st.open) return true;
        for (PageModel& p : st.pages)
            if (p.held) {
                p.held = false;
                if (!Call(L_PGClosePage(p.header), "L_PGClosePage")) return false;
            }
        st.open = false;
        return Call(L_CloseVantuStorage(st.id), "L_CloseVantuStorage");
    }

    bool AddPage(const Step& s) {
        StorageModel& st = m_model.storage;
        if (!st.open || st.readOnly) return true;
        const std::u16string path = m_dir.wfile("page" + std::to_string(m_model.named++) + ".qzp");
        const _LS_OBJID header = L_DDAddNewPage(st.document, path.c_str());
        if (!Made(header, "L_DDAddNewPage")) return false;
        st.pages.push_back(PageModel{path, {}, header, true});
        const std::vector<_LS_LETTER> letters = Letters(m_stamp, s.n);
        const _LS_OBJID physical = L_PGAddPhysicalPage(header, s.n, letters.data());
        if (!Made(physical, "L_PGAddPhysicalPage")) return false;
        st.pages.back().letters = letters;
        return Call(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage");
    }

    bool OnStoragePage(const Step& s) {
        StorageModel& st = m_model.storage;
        PageModel* p = s.page >= P(0) ? Page(s.page, s.op == kDeletePage) : nullptr;
        if (!p) return true;
        switch (s.op) {
        case kOpenPage:
            if (p->held) return true;
            p->held = true;
            return Call(L_PGOpenPage(p->header), "L_PGOpenPage");
        case kClosePage:
            if (!p->held) return true;
            p->held = false;
            return Call(L_PGClosePage(p->header), "L_PGClosePage");
        default: {
            const _LS_OBJID header = p->header;
            const bool held = p->held;
            st.pages.erase(st.pages.begin() + (s.page - P(0)));
            return (!held || Call(L_PGClosePage(header), "L_PGClosePage")) &&
                   Call(L_DDDeletePage(st.document, header), "L_DDDeletePage");
        }
        }
    }

    bool ChangeLetters(const Step& s) {
        PageModel* p = Page(s.page, true);
        if (!p) return true;
        std::vector<_LS_LETTER>& model = p->letters;
        const int count = static_cast<int>(model.size());
        switch (s.op) {
        case kAdd: {
            if (s.n < 1) return true;
            const int at = s.at % (count + 1);
            const std::vector<_LS_LETTER> letters = Letters(m_stamp, s.n);
            model.insert(model.begin() + at, letters.begin(), letters.end());
            return OnPhysical(*p, at == count ? "L_PPGAddLetters" : "L_PPGInsertBeforeLetters",
                              [&](_LS_OBJID ph) {
                                  return at == count ? L_PPGAddLetters(ph, letters.data(), s.n)
                                                     : L_PPGInsertBeforeLetters(ph, at, letters.data(), s.n);
                              });
        }
        case kDelete: {
            if (count == 0) return true;
            const int first = s.at % count, last = std::min(count, first + std::max(s.n, 1));
            model.erase(model.begin() + first, model.begin() + last);
            return OnPhysical(*p, "L_PPGDeleteLetters", [&](_LS_OBJID ph) {
                return L_PPGDeleteLetters(ph, _LS_COUNTRANGE{first, last});
            });
        }
        case kModify: {
            if (count == 0) return true;
            const int at = s.at % count, n = s.n < 1 ? count - at : std::min(s.n, count - at);
            const std::vector<_LS_LETTER> letters = Letters(m_stamp, n);
            std::copy(letters.begin(), letters.end(), model.begin() + at);
            return OnPhysical(*p, "L_PPGModifyLetters",
                              [&](_LS_OBJID ph) { return L_PPGModifyLetters(ph, at, letters.data(), n); });
        }
        default: {
            if (s.n < 0) return true;
            model = Letters(m_stamp, s.n);
            return OnPhysical(*p, "L_PPGSetLetters",
                              [&](_LS_OBJID ph) { return L_PPGSetLetters(ph, model.data(), s.n); });
        }
        }
    }

    const vtest::TempDir& m_dir;
    Model m_model;
    uint32_t m_stamp = 0;
    bool m_ok = false;
    std::string m_kind, m_failure;
};

// How a sequence ended: played through (and finished) or failed at step `at` (the steps' count
// for the finish).
struct Outcome {
    bool failed = false;
    size_t at = 0;
    std::string kind, failure;
};

Outcome PlayAll(const std::vector<Step>& steps) {
    vtest::TempDir dir;
    Player player(dir);
    for (size_t i = 0; i < steps.size(); ++i)
        if (!player.Play(steps[i])) return Outcome{true, i, player.Kind(), player.Failure()};
    if (!player.Finish()) return Outcome{true, steps.size(), player.Kind(), player.Failure()};
    return {};
}

// ---- drawing steps ------------------------------------------------------------------------------------

class Random {
public:
    explicit Random(uint64_t seed) : m_state(seed) {}
    // splitmix64: the same steps from the same seed wherever the test is built.
    uint64_t Next() {
        uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return n > 0 ? static_cast<int>(Next() % static_cast<uint64_t>(n)) : 0; }
    bool Chance(int percent) { return Below(100) < percent; }

private:
    uint64_t m_state;
};

constexpr size_t kMostPages = 12;     // more than the closed-page cache keeps
constexpr size_t kMostLetters = 6000; // a page this large only loses letters

// A letter count: mostly a few, now and then thousands, which make a record that the page's later
// losses leave mostly free.
int Count(Random& r) { return r.Chance(25) ? 1000 + r.Below(2500) : 1 + r.Below(40); }

// Half the openings for writing read every page back; the others leave the records unbuilt.
Op Opening(Random& r, Op readBack, Op unread, Op toRead) {
    const int roll = r.Below(4);
    return roll < 2 ? readBack : roll < 3 ? unread : toRead;
}

// A step that applies to the model as it stands.
Step Draw(const Model& m, Random& r) {
    for (;;) {
        const int roll = r.Below(100);
        const int file = r.Below(kFiles);
        const FileModel& f = m.files[file];
        const StorageModel& st = m.storage;
        if (roll < 3) {
            if (!f.open && (!f.exists || r.Chance(20))) return {kNewFile, F(file), Count(r)};
        } else if (roll < 8) {
            if (f.exists && !f.open)
                return {Opening(r, kOpenFile, kOpenFileUnread, kOpenFileToRead), F(file)};
        } else if (roll < 13) {
            if (f.open && !f.readOnly) return {kSaveFile, F(file)};
        } else if (roll < 18) {
            if (f.open) return {kCloseFile, F(file)};
        } else if (roll < 19) {
            if (!st.open && (!st.exists || r.Chance(10))) return {kNewStorage};
        } else if (roll < 24) {
            if (st.exists && !st.open)
                return {Opening(r, kOpenStorage, kOpenStorageUnread, kOpenStorageToRead)};
        } else if (roll < 29) {
            if (st.open && !st.readOnly) return {kSaveStorage};
        } else if (roll < 32) {
            if (st.open) return {kCloseStorage};
        } else if (roll < 37) {
            if (st.open && !st.readOnly && st.pages.size() < kMostPages) return {kAddPage, 0, Count(r)};
        } else if (st.open && !st.pages.empty() && roll < 50) {
            // Pages opened, closed and read: with more pages than the closed-page cache keeps,
            // changed ones leave it unsaved.
            const int k = r.Below(static_cast<int>(st.pages.size()));
            if (roll < 44) return {st.pages[k].held ? kClosePage : kOpenPage, P(k)};
            if (roll < 46 && !st.readOnly) return {kDeletePage, P(k)};
            return {kRead, P(k)};
        } else if (roll >= 50) {
            // A change of letters, on a page file or a page of the storage.
            const bool own = st.pages.empty() || r.Chance(40);
            const int page = own ? F(file) : P(r.Below(static_cast<int>(st.pages.size())));
            const PageModel* p = m.Page(page, true);
            if (!p) continue;
            const int count = static_cast<int>(p->letters.size());
            const int at = r.Below(count + 1);
            if (roll < 62 && count < static_cast<int>(kMostLetters)) return {kAdd, page, Count(r), at};
            if (roll < 75 && count > 0)
                return {kDelete, page, r.Chance(30) ? count - r.Below(count / 8 + 1) : 1 + r.Below(40), at};
            if (roll < 90 && count > 0) return {kModify, page, r.Chance(40) ? 0 : 1 + r.Below(count), at};
            if (roll < 95) return {kSet, page, r.Chance(50) ? r.Below(60) : Count(r)};
            return {kRead, page};
        }
    }
}

// The steps of one sequence, drawn from `seed`, and how they ended.
struct Drawn {
    std::vector<Step> steps;
    Outcome outcome;
};

Drawn DrawAndPlay(uint64_t seed) {
    Random r(seed);
    const size_t length = 20 + static_cast<size_t>(r.Below(160));
    Drawn d;
    vtest::TempDir dir;
    Player player(dir);
    for (size_t i = 0; i < length; ++i) {
        d.steps.push_back(Draw(player.State(), r));
        if (!player.Play(d.steps.back())) {
            d.outcome = Outcome{true, i, player.Kind(), player.Failure()};
            return d;
        }
    }
    if (!player.Finish()) d.outcome = Outcome{true, d.steps.size(), player.Kind(), player.Failure()};
    return d;
}

// The failing steps with every step taken away that the failure does not need: chunks of halving
// size, each left out when the rest still fails the same way (the same call with the same code),
// for at most `tries` plays.
std::vector<Step> Shorten(std::vector<Step> steps, Outcome& outcome, int tries) {
    if (outcome.at < steps.size()) steps.resize(outcome.at + 1);
    for (size_t chunk = std::max<size_t>(steps.size() / 2, 1);; chunk = std::max<size_t>(chunk / 2, 1)) {
        bool shorter = false;
        for (size_t i = 0; i + chunk <= steps.size() && tries > 0; --tries) {
            std::vector<Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i),
                        fewer.begin() + static_cast<std::ptrdiff_t>(i + chunk));
            const Outcome o = PlayAll(fewer);
            if (o.failed && o.kind == outcome.kind) {
                if (o.at < fewer.size()) fewer.resize(o.at + 1);
                steps = fewer;
                outcome = o;
                shorter = true;
            } else {
                i += chunk;
            }
        }
        if (tries <= 0 || (chunk == 1 && !shorter)) return steps;
    }
}

uint64_t FromEnvironment(const char* name, uint64_t otherwise) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : otherwise;
}

class SavesModel : public ::testing::Test {
protected:
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }
};

TEST_F(SavesModel, RandomWorkOnPagesReadsBackAsTheModelHoldsIt) {
    const uint64_t seconds = FromEnvironment("VANTU_MODEL_SECONDS", 5);
    const uint64_t first = FromEnvironment("VANTU_MODEL_SEED",
                                           std::random_device{}() ^ (uint64_t{std::random_device{}()} << 32));
    const Clock::time_point start = Clock::now(), end = start + std::chrono::seconds(seconds);
    size_t sequences = 0, steps = 0;
    for (uint64_t seed = first; sequences == 0 || Clock::now() < end; ++seed) {
        Drawn d = DrawAndPlay(seed);
        ++sequences;
        steps += d.steps.size();
        if (!d.outcome.failed) continue;
        const size_t drawn = d.steps.size();
        const double found = std::chrono::duration<double>(Clock::now() - start).count();
        Outcome last = d.outcome;
        const std::vector<Step> shortest = Shorten(d.steps, last, 400);
        ADD_FAILURE() << "seed " << seed << " (VANTU_MODEL_SEED=" << seed << " plays it again), "
                      << (d.outcome.at < drawn ? "step " + std::to_string(d.outcome.at + 1)
                                               : std::string("the finish"))
                      << " of " << drawn << " steps: " << d.outcome.failure << "\n"
                      << "(sequence " << sequences << ", after " << std::fixed << std::setprecision(1)
                      << found << " s)\n"
                      << "the fewest steps that fail so (" << shortest.size()
                      << (last.at >= shortest.size() ? ", then the finish" : "") << "):\n"
                      << Show(shortest);
        return;
    }
    std::printf("%zu sequences of %zu steps in all, from seed %llu on\n", sequences, steps,
                static_cast<unsigned long long>(first));
}

// The sequences that the random steps found, cut down, and the three that came before them. In
// each a large letters record loses most of its letters and a save packs its file; the page is then
// changed again and its file written once more: by its own close, by its storage's close, by a
// session save once the page has left the closed-page cache with its change unsaved, or by the
// deletion of the page. Every call answers L_OK, and the files open again (the finish) with what
// was written.
TEST_F(SavesModel, SequencesTheModelFoundAnswerOkAndReadBack) {
    // Six pages, the first with a large letters record, opened again with nothing read. The cache
    // gives up the smallest page first, and of equal ones the one closed last: four pages read fill
    // it, the first page changed goes in last, and the sixth page read pushes it out unsaved.
    std::vector<Step> pendingPage = {{kNewStorage}};
    for (int k = 0; k < 6; ++k) pendingPage.push_back({kAddPage, 0, 64});
    // clang-format off
    pendingPage.insert(pendingPage.end(),
                       {{kAdd, P(0), 2000, 64}, {kCloseStorage}, {kOpenStorageUnread}, {kDelete, P(0), 2000, 64},
                        {kSaveStorage}, {kRead, P(1)}, {kRead, P(2)}, {kRead, P(3)}, {kRead, P(4)},
                        {kModify, P(0)}, {kRead, P(5)}, {kSaveStorage}});

    const struct {
        const char* what;
        std::vector<Step> steps;
    } cases[] = {
        {"a page file alone: every letter changed in place, then its close",
         {{kNewFile, F(0), 64}, {kAdd, F(0), 2000, 64}, {kCloseFile, F(0)}, {kOpenFile, F(0)},
          {kDelete, F(0), 2000, 64}, {kSaveFile, F(0)}, {kModify, F(0)}, {kCloseFile, F(0)}}},
        {"a page file alone: letters deleted again, then its close",
         {{kNewFile, F(1), 2111}, {kCloseFile, F(1)}, {kOpenFile, F(1)}, {kDelete, F(1), 1955, 79},
          {kSaveFile, F(1)}, {kDelete, F(1), 188, 40}, {kCloseFile, F(1)}}},
        {"a page file alone: letters replaced by a few, some changed, then its close",
         {{kNewFile, F(2), 1866}, {kCloseFile, F(2)}, {kOpenFile, F(2)}, {kSet, F(2), 41}, {kSaveFile, F(2)},
          {kModify, F(2), 28, 35}, {kCloseFile, F(2)}}},
        {"a storage close",
         {{kNewStorage}, {kAddPage, 0, 64}, {kAdd, P(0), 2000, 64}, {kCloseStorage}, {kOpenStorage},
          {kDelete, P(0), 2000, 64}, {kSaveStorage}, {kModify, P(0)}, {kCloseStorage}}},
        {"a storage close after letters replaced by two, one changed",
         {{kNewStorage}, {kAddPage, 0, 2674}, {kCloseStorage}, {kOpenStorage}, {kSet, P(0), 2}, {kSaveStorage},
          {kModify, P(0), 1, 1}, {kCloseStorage}}},
        {"a pending page of a storage: five other pages used, then the session saved", pendingPage},
        {"a page deleted while its change waits: the storage walks its pages again",
         {{kNewStorage}, {kAddPage, 0, 2000}, {kAddPage, 0, 10}, {kCloseStorage}, {kOpenStorage},
          {kSet, P(0), 20}, {kSaveStorage}, {kModify, P(0), 1}, {kDeletePage, P(0)}, {kCloseStorage},
          {kOpenStorageToRead}}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome o = PlayAll(c.steps);
        EXPECT_FALSE(o.failed) << (o.at < c.steps.size()
                                       ? "step " + std::to_string(o.at + 1) + " " + Show(c.steps[o.at])
                                       : std::string("the finish"))
                               << ": " << o.failure;
    }
}

} // namespace
