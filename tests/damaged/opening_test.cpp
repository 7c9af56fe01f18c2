// Opening a page file checks every record as its build would read it: a file that opens is a file
// whose every object can be read, changed and written back. A damaged record refuses the opening
// with the failure of its build and leaves nothing held; a sound page opens, is edited and closed
// with the edit kept, whatever records nobody asked for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "VantuLogArea.h"
#include "VantuLogPage.h"
#include "VantuLogPicture.h"
#include "VantuObjects.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "core/ObjectFactory.h"
#include "core/ReadAhead.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/FMStream.h"
#include "korvi/korvi.h"
#include "support/ApiWalk.h"
#include "support/Failures.h"
#include "support/SeedFiles.h"
#include "support/TestSupport.h"

namespace {

using vtest::LastCode;
using vtest::LastMessage;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// The physical page of a page header, opened, and its letters.
struct OpenedLetters {
    _LS_OBJID physical = 0;
    const _LS_LETTER* letters = nullptr;
    uint32_t count = 0;
};
OpenedLetters OpenLetters(_LS_OBJID hdr) {
    OpenedLetters o;
    EXPECT_EQ(L_PGGetPhysicalPage(hdr, &o.physical), L_OK);
    EXPECT_EQ(L_PPGOpenLPhysicalPage(o.physical), L_OK);
    EXPECT_EQ(L_PPGGetLetters(o.physical, &o.letters, &o.count), L_OK);
    return o;
}

class Opening : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (L_QuitVantu() == L_OK) {
        }
    }

    // A page of three letters with a word info of one alternative ("ab", no anchors) and a
    // user-defined data record of four bytes on the physical page. Without that record, and with
    // the word's range set, every record of the page has a check of its own but the page header.
    void WritePage(const std::string& name, bool withUserData = true) {
        const _LS_OBJID hdr = L_NewVantuPage(dir.wfile(name).c_str(), 0);
        ASSERT_NE(hdr, 0u) << LastMessage();
        _LS_LETTER letters[3] = {};
        for (int i = 0; i < 3; ++i) letters[i].code = static_cast<uint16_t>(u'a' + i);
        const _LS_OBJID ppg = L_PGAddPhysicalPage(hdr, 3, letters);
        ASSERT_NE(ppg, 0u) << LastMessage();
        const _LS_OBJID word = L_PPGAddPWordInfo(ppg);
        ASSERT_NE(word, 0u) << LastMessage();
        ASSERT_EQ(L_PWIAddAlternativeWord(word, u"ab"), L_OK);
        if (!withUserData) {
            ASSERT_EQ(L_PWISetRange(word, _LS_COUNTRANGE{0, 2}), L_OK) << LastMessage();
        }
        ASSERT_EQ(L_PWIClosePWordInfo(word), L_OK);
        if (withUserData) {
            const _LS_OBJID data = L_LOAddUserDefined(ppg);
            ASSERT_NE(data, 0u) << LastMessage();
            ASSERT_EQ(L_LUDSetBinData(data, "abcd", 4), L_OK);
            ASSERT_EQ(L_LUDCloseUserDefined(data), L_OK);
        }
        ASSERT_EQ(L_PPGCloseLPhysicalPage(ppg), L_OK);
        ASSERT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
    }

    // Where the record of `type` begins and how long its body is (header words and data).
    std::pair<uint32_t, uint32_t> Place(const std::string& name, uint32_t wanted) {
        const _LS_OBJID stream = L_OpenVantuStream(dir.wfile(name).c_str());
        EXPECT_NE(stream, 0u);
        uint32_t start = 0, type = 0, local = 0, parent = 0, found = 0;
        size_t length = 0;
        std::pair<uint32_t, uint32_t> place{0, 0};
        L_GetStreamHdr(stream, &start, nullptr, nullptr);
        L_InitStreamIterator(stream);
        for (uint32_t at = start; L_NextObj(stream, &type, &length, &local, &parent, &found) == L_OK && found;
             at += 8 + static_cast<uint32_t>(length))
            if (type == wanted) place = {at, static_cast<uint32_t>(length)};
        L_CloseVantuStream(stream);
        return place;
    }

    // Sets the count of the user-defined list that starts the data of the last record of `type` in
    // `name` past what the record holds; returns the file's bytes as they were.
    std::string DamageBaseCount(const std::string& name, uint32_t type) {
        const auto [offset, length] = Place(name, type);
        EXPECT_NE(offset, 0u);
        const std::string sound = Slurp(dir.file(name));
        std::string bytes = sound;
        const uint32_t count = 0x40000000u;
        std::memcpy(bytes.data() + offset + 16, &count, 4);
        Spit(dir.file(name), bytes);
        return sound;
    }
    // The failure of a refused opening: the base list's count check, whichever of its two errors
    // the bytes behind the count give.
    static void ExpectCountRefused() {
        const RECERR code = LastCode();
        const std::string message = LastMessage();
        EXPECT_TRUE((code == L_FERROR_FILEFORMAT && message == "Data Length") ||
                    (code == L_FERROR_INTERNAL && message == "Object Data Length"))
            << std::hex << code << " " << message;
    }

    vtest::TempDir dir;
};

TEST_F(Opening, ARecordItsBuildCannotReadRefusesTheOpeningWithItsOwnFailureAndHoldsNothing) {
    // Each damage sets the 32-bit word at `back` bytes before the end of the record (the end of its
    // data) or, for a negative `back`, at -back bytes after the start of its data.
    struct Case {
        const char* what;
        uint32_t type;
        int back;
        uint32_t value;
        RECERR code;
        const char* message;
    };
    const Case cases[] = {
        {"a user-defined data length past its body", OBJTYP_USERDEFINED, 8, 64u << 20, L_FERROR_INTERNAL,
         "Object Data Length"},
        {"a letter array's count", OBJTYP_LETTERARRAY, 3 * 40 + 4, 0x7FFFFF00u, L_FERROR_INTERNAL,
         "Object Data Length"},
        {"a word info's count of alternatives", OBJTYP_PWORDINFO, 24, 0x7FFFFFFFu, 0, nullptr},
        {"the string count of a word info's alternative", OBJTYP_PWORDINFO, 20, 0x40000000u, L_FERROR_INTERNAL,
         "Object Data Length"},
        {"the count of an object's user-defined list", OBJTYP_PWORDINFO, -0, 0x40000000u, L_FERROR_FILEFORMAT,
         "Data Length"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "p" + std::to_string(n++) + ".qzt";
        WritePage(name);
        const auto [offset, length] = Place(name, c.type);
        ASSERT_NE(offset, 0u);
        const uint32_t dataAt = offset + 16, end = offset + 8 + length;
        const uint32_t at = c.back > 0 ? end - static_cast<uint32_t>(c.back) : dataAt + static_cast<uint32_t>(-c.back);
        std::string bytes = Slurp(dir.file(name));
        ASSERT_LE(uint64_t{at} + 4, bytes.size());
        std::memcpy(bytes.data() + at, &c.value, 4);
        Spit(dir.file(name), bytes);

        EXPECT_EQ(L_OpenVantuPage(dir.wfile(name).c_str(), 0), 0u) << "a damaged record refuses the opening";
        const RECERR code = LastCode();
        if (c.message) {
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(LastMessage(), c.message);
        } else {
            EXPECT_TRUE(code == L_FERROR_INTERNAL || code == L_FERROR_FILEFORMAT) << std::hex << code;
        }
        EXPECT_EQ(Slurp(dir.file(name)), bytes) << "the file is as it was";
        EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";

        // Nothing is held: another file opens, and the same file opens once it is mended.
        const std::string other = "o" + name;
        WritePage(other);
        const _LS_OBJID sound = L_OpenVantuPage(dir.wfile(other).c_str(), 0);
        EXPECT_NE(sound, 0u) << LastMessage();
        EXPECT_EQ(L_CloseVantuPage(sound), L_OK);
        Spit(dir.file(name), Slurp(dir.file(other)));
        const _LS_OBJID mended = L_OpenVantuPage(dir.wfile(name).c_str(), 0);
        EXPECT_NE(mended, 0u) << LastMessage();
        EXPECT_EQ(L_CloseVantuPage(mended), L_OK);
    }
}

// Puts the class of `type` as `change` changes it in its place for a scope, and the class it
// replaced back after.
class ClassInPlace {
public:
    template <class Change>
    ClassInPlace(uint32_t type, Change&& change) : m_type(type), m_original(vantu::ObjectFactory::Get().Class(type)) {
        vantu::ObjectClass changed = m_original;
        change(changed);
        vantu::ObjectFactory::Get().Register(type, changed);
    }
    ~ClassInPlace() { vantu::ObjectFactory::Get().Register(m_type, m_original); }
    ClassInPlace(const ClassInPlace&) = delete;
    ClassInPlace& operator=(const ClassInPlace&) = delete;

private:
    uint32_t m_type;
    vantu::ObjectClass m_original;
};

// Counts the checks of word info records, passing each on to the class's own check.
int g_wordChecks = 0;
vantu::ObjectChecker g_wordCheck = nullptr;
void CountedWordCheck(CVantuObjList& table, CLObjData& record) {
    ++g_wordChecks;
    g_wordCheck(table, record);
}

TEST_F(Opening, ARecordCheckedWhileReadAheadIsNotCheckedAgainAndADamagedOneIsRefusedAsWithout) {
    // A thread that reads a page file ahead (without the manager's section, while others wait for
    // it) runs the record checks there; the opening that takes those bytes skips the records that
    // passed and meets the others itself.
    const ClassInPlace counting(OBJTYP_PWORDINFO, [](vantu::ObjectClass& cls) {
        g_wordCheck = std::exchange(cls.check, CountedWordCheck);
    });
    ASSERT_NE(g_wordCheck, nullptr);
    CVantuObjList::PrepareAheadChecks();
    auto readAhead = [&](const std::string& name) {
        vantu::readahead::Read(dir.wfile(name), korvi::FileChanges(), &CVantuObjList::CheckAhead);
    };

    struct Case {
        const char* what;
        int back; // as in the case above: where the word info's record is damaged (0: sound)
        uint32_t value;
        bool ahead;
        int checks; // of the word info, ahead and at the opening together
    };
    const Case cases[] = {
        {"sound, opened as it is", 0, 0, false, 1},
        {"sound, read ahead", 0, 0, true, 1},
        {"a string count past the record, opened as it is", 20, 0x40000000u, false, 1},
        {"a string count past the record, read ahead", 20, 0x40000000u, true, 2},
        {"a base list count past the record, read ahead", -0, 0x40000000u, true, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "a" + std::to_string(n++) + ".qzt";
        WritePage(name);
        const std::string sound = Slurp(dir.file(name));
        if (c.value != 0) {
            const auto [offset, length] = Place(name, OBJTYP_PWORDINFO);
            ASSERT_NE(offset, 0u);
            const uint32_t at = c.back > 0 ? offset + 8 + length - static_cast<uint32_t>(c.back)
                                           : offset + 16 + static_cast<uint32_t>(-c.back);
            std::string bytes = sound;
            std::memcpy(bytes.data() + at, &c.value, 4);
            Spit(dir.file(name), bytes);
        }
        // What the opening reports without a read-ahead is what it must report with one.
        RECERR refusedCode = L_OK;
        std::string refusedMessage;
        if (c.value != 0) {
            EXPECT_EQ(L_OpenVantuPage(dir.wfile(name).c_str(), 0), 0u);
            refusedCode = LastCode();
            refusedMessage = LastMessage();
            EXPECT_NE(refusedCode, L_OK);
        }
        // A last error of another kind, which the read-ahead must leave as it is.
        EXPECT_EQ(L_OpenVantuPage(dir.wfile("none/" + name).c_str(), 0), 0u);
        const RECERR lastBefore = LastCode();
        ASSERT_NE(lastBefore, refusedCode);
        const uint64_t usedBefore = vantu::readahead::test::UsedCount();
        g_wordChecks = 0;
        if (c.ahead) readAhead(name);
        EXPECT_EQ(LastCode(), lastBefore) << "a check that fails ahead records nothing";
        const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile(name).c_str(), 0);
        EXPECT_EQ(g_wordChecks, c.checks);
        EXPECT_EQ(vantu::readahead::test::UsedCount(), usedBefore + (c.ahead ? 1 : 0)) << "the bytes read ahead served";
        if (c.value != 0) {
            EXPECT_EQ(hdr, 0u);
            EXPECT_EQ(LastCode(), refusedCode);
            EXPECT_EQ(LastMessage(), refusedMessage);
            EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";
            continue;
        }
        ASSERT_NE(hdr, 0u) << LastMessage();
        // The word checked ahead reads back whole.
        _LS_OBJID physical = 0;
        ASSERT_EQ(L_PGGetPhysicalPage(hdr, &physical), L_OK);
        ASSERT_EQ(L_PPGOpenLPhysicalPage(physical), L_OK);
        uint32_t words = 0;
        EXPECT_EQ(L_PPGGetNumberOfPWordInfo(physical, &words), L_OK);
        EXPECT_EQ(words, 1u);
        EXPECT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
        EXPECT_EQ(Slurp(dir.file(name)), sound);
    }
    // A read-ahead of a file that changes before the opening is not used: the opening checks
    // everything itself.
    WritePage("changed.qzt");
    readAhead("changed.qzt");
    WritePage("changed.qzt");
    const uint64_t usedBefore = vantu::readahead::test::UsedCount();
    g_wordChecks = 0;
    const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile("changed.qzt").c_str(), 0);
    ASSERT_NE(hdr, 0u) << LastMessage();
    EXPECT_EQ(g_wordChecks, 1);
    EXPECT_EQ(vantu::readahead::test::UsedCount(), usedBefore);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
}

// Counts the builds of page headers, passing each on to the class's own load form.
int g_headerBuilds = 0;
vantu::ObjectLoader g_headerLoad = nullptr;
CVantuObject* CountedHeaderLoad(CVantuObjList& table, CLObjData& record) {
    ++g_headerBuilds;
    return g_headerLoad(table, record);
}

TEST_F(Opening, AnIndexEnteredWhileReadAheadIsTakenWholeAndTheOpeningIsAsWithout) {
    // When every record read ahead passes its check there (or is a page header, whose build is its
    // check), the read-ahead enters them all, and the opening takes that index instead of scanning.
    // Whatever it takes, the opening ends as it would without: refused with the same failure, or
    // open with the same objects, and the same bytes once edited and saved. A page header's check
    // is its build: it runs as often as without.
    const ClassInPlace counting(OBJTYP_PAGEHDR, [](vantu::ObjectClass& cls) {
        g_headerLoad = std::exchange(cls.load, CountedHeaderLoad);
    });
    ASSERT_NE(g_headerLoad, nullptr);
    CVantuObjList::PrepareAheadChecks();
    auto writeChecked = [&](const std::string& name) { WritePage(name, false); };
    // Sets the local id of the last record of `type` to that of the last record of `as`.
    auto sameId = [&](const std::string& name, uint32_t type, uint32_t as) {
        std::string bytes = Slurp(dir.file(name));
        const uint32_t to = Place(name, type).first, from = Place(name, as).first;
        ASSERT_NE(to, 0u);
        ASSERT_NE(from, 0u);
        std::memcpy(bytes.data() + to + 8, bytes.data() + from + 8, 4);
        Spit(dir.file(name), bytes);
    };
    // What an opening gives: its failure, or what the page holds and its bytes after an edit.
    struct Outcome {
        int headerBuilds = 0; // at the opening
        std::string table;    // the page's table as the opening leaves it
        RECERR code = L_OK;
        std::string message;
        std::string letters;
        uint32_t words = 0;
        std::string alternative;
        std::string edited;
    };
    auto open = [&](const std::string& name) {
        Outcome o;
        g_headerBuilds = 0;
        const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile(name).c_str(), 0);
        o.headerBuilds = g_headerBuilds;
        CVantuObjList* root = hdr ? g_pVantuManager->GetSlotTable(VantuIdSlot(hdr)) : nullptr;
        if (CVantuObjList* table = root ? root->GetPageList(VantuIdPage(hdr)) : nullptr) {
            std::vector<VantuIndexEntry> entries;
            table->GetIndexEntries(entries);
            char line[160];
            for (const VantuIndexEntry& entry : entries) {
                const CVantuObjList::Entry* e = table->FindEntry(entry.localId);
                if (!e) continue;
                std::snprintf(line, sizeof line, "%u %u %u %u status %u locks %d built %d stored %d waiting %d\n",
                              e->localId, e->type, e->offset, e->size, e->status, e->lockCount, e->object != nullptr,
                              e->stored, e->waiting);
                o.table += line;
            }
            std::snprintf(line, sizeof line, "waiting %u max id %u kept %d", table->GetWaitingCount(),
                          table->GetMaxId(), table->GetFile().HasStoredImage());
            o.table += line;
        }
        if (hdr == 0) {
            o.code = LastCode();
            o.message = LastMessage();
            EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";
            return o;
        }
        const OpenedLetters opened = OpenLetters(hdr);
        const _LS_OBJID physical = opened.physical;
        for (uint32_t i = 0; i < opened.count; ++i) o.letters += static_cast<char>(opened.letters[i].code);
        EXPECT_EQ(L_PPGGetNumberOfPWordInfo(physical, &o.words), L_OK);
        _LS_OBJID word = 0;
        _LS_COUNTRANGE range{};
        if (L_PPGInitPWordInfoIterator(physical, nullptr) == L_OK &&
            L_PPGNextPWordInfoId(physical, &word, &range) == L_OK && word != 0) {
            EXPECT_EQ(L_PWIOpenPWordInfo(word), L_OK);
            EXPECT_EQ(L_PWIInitAlternativeWordIterator(word), L_OK);
            const VWCHAR* text = nullptr;
            if (L_PWINextAlternativeWord(word, &text) == L_OK && text)
                for (; *text; ++text) o.alternative += static_cast<char>(*text);
            EXPECT_EQ(L_PWIClosePWordInfo(word), L_OK);
        }
        EXPECT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
        const _LS_OBJID added = L_PGAddLogicalPage(hdr);
        EXPECT_NE(added, 0u) << LastMessage();
        EXPECT_EQ(L_LPGCloseLLogicalPage(added), L_OK);
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
        o.edited = Slurp(dir.file(name));
        return o;
    };

    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        bool taken; // the opening takes the index entered ahead
    };
    const Case cases[] = {
        {"every record with a check of its own", writeChecked, true},
        {"a page header its build cannot read",
         [&](const std::string& name) {
             writeChecked(name);
             DamageBaseCount(name, OBJTYP_PAGEHDR);
         },
         true},
        {"a record whose build is its check (user-defined data)", [&](const std::string& name) { WritePage(name); },
         false},
        {"a word info with the letter array's id",
         [&](const std::string& name) {
             writeChecked(name);
             sameId(name, OBJTYP_PWORDINFO, OBJTYP_LETTERARRAY);
         },
         false},
        {"a word info that fails its check",
         [&](const std::string& name) {
             writeChecked(name);
             DamageBaseCount(name, OBJTYP_PWORDINFO);
         },
         false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string plain = "i" + std::to_string(n) + ".qzt", ahead = "j" + std::to_string(n) + ".qzt";
        ++n;
        c.make(plain);
        Spit(dir.file(ahead), Slurp(dir.file(plain)));
        const Outcome without = open(plain);
        const uint64_t takenBefore = vantu::readahead::test::IndexUsedCount();
        vantu::readahead::Read(dir.wfile(ahead), korvi::FileChanges(), &CVantuObjList::CheckAhead,
                               &CVantuObjList::IndexAhead);
        const Outcome with = open(ahead);
        EXPECT_EQ(vantu::readahead::test::IndexUsedCount() - takenBefore, c.taken ? 1u : 0u);
        EXPECT_EQ(with.headerBuilds, without.headerBuilds);
        EXPECT_EQ(with.table, without.table);
        EXPECT_EQ(with.code, without.code) << std::hex << with.code << " " << without.code;
        EXPECT_EQ(with.message, without.message);
        EXPECT_EQ(with.letters, without.letters);
        EXPECT_EQ(with.words, without.words);
        EXPECT_EQ(with.alternative, without.alternative);
        EXPECT_EQ(with.edited, without.edited) << "the same bytes saved";
        if (n <= 1) {
            EXPECT_EQ(without.letters, "abc");
            EXPECT_EQ(without.alternative, "ab");
        }
    }
}

TEST_F(Opening, APageFileOpensWithTwoReadsAndOneCutShortInItsIndexHeaderIsRefused) {
    // Its header, then its block area together with the index's header right behind it. A file cut
    // short in that header is refused as it always was.
    WritePage("p.qzt");
    korvi::test::ResetStreamCounters();
    const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile("p.qzt").c_str(), 0);
    ASSERT_NE(hdr, 0u) << LastMessage();
    const korvi::test::StreamCounters opened = korvi::test::GetStreamCounters();
    EXPECT_EQ(opened.systemReads, 2);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);

    const std::string bytes = Slurp(dir.file("p.qzt"));
    uint32_t indexOffset = 0;
    std::memcpy(&indexOffset, bytes.data() + 20, 4);
    ASSERT_LE(indexOffset + 12u, bytes.size());
    for (const uint32_t keep : {indexOffset + 11, indexOffset + 4, indexOffset}) {
        SCOPED_TRACE(keep);
        Spit(dir.file("cut.qzt"), bytes.substr(0, keep));
        EXPECT_EQ(L_OpenVantuPage(dir.wfile("cut.qzt").c_str(), 0), 0u);
        EXPECT_EQ(LastCode(), L_FERROR_FILEFORMAT) << std::hex << LastCode();
        EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";
    }
}

// The descriptors this process holds open.
size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(Opening, APageReadAheadOpensForReadingOnTheFileThatWasReadAndReadsNothingAgain) {
    // An opening for reading that follows a read-ahead of its file opens on the descriptor the
    // bytes came through: its header, block area and index header come from that read. A file
    // this process changed since is opened and read anew, and one cut short in its index header
    // is refused as without a read-ahead; no descriptor is left behind either way.
    WritePage("p.qzt");
    const std::string bytes = Slurp(dir.file("p.qzt"));
    uint32_t indexOffset = 0;
    std::memcpy(&indexOffset, bytes.data() + 20, 4);
    ASSERT_LE(indexOffset + 12u, bytes.size());
    CVantuObjList::PrepareAheadChecks();

    const struct {
        const char* what;
        size_t keep;       // of the page's bytes
        bool changedAfter; // this process writes the file again after the read-ahead
        bool used;         // the opening takes the bytes read ahead
        int systemReads;   // the opening's own
    } cases[] = {
        {"unchanged", bytes.size(), false, true, 0},
        {"changed by this process since", bytes.size(), true, false, 2},
        {"cut short in its index header", indexOffset + 4u, false, true, 0},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "r" + std::to_string(n++) + ".qzt";
        Spit(dir.file(name), bytes.substr(0, c.keep));
        // What the opening gives without a read-ahead.
        const _LS_OBJID plain = L_OpenVantuPage(dir.wfile(name).c_str(), 1);
        const RECERR plainCode = plain ? L_OK : LastCode();
        if (plain) {
            EXPECT_EQ(L_CloseVantuPage(plain), L_OK);
        }

        korvi::test::WaitForClosing();
        const size_t descriptors = OpenDescriptors();
        vantu::readahead::Read(dir.wfile(name), korvi::FileChanges(), &CVantuObjList::CheckAhead,
                               &CVantuObjList::IndexAhead);
        if (c.changedAfter) WritePage(name);
        const uint64_t usedBefore = vantu::readahead::test::UsedCount();
        // The counters are not reset: the read-ahead compares their sum.
        const int readsBefore = korvi::test::GetStreamCounters().systemReads;
        const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile(name).c_str(), 1);
        EXPECT_EQ(korvi::test::GetStreamCounters().systemReads - readsBefore, c.systemReads);
        EXPECT_EQ(vantu::readahead::test::UsedCount() - usedBefore, c.used ? 1u : 0u);
        if (plainCode != L_OK) {
            EXPECT_EQ(hdr, 0u);
            EXPECT_EQ(LastCode(), plainCode) << std::hex << LastCode();
        } else {
            ASSERT_NE(hdr, 0u) << LastMessage();
            const OpenedLetters opened = OpenLetters(hdr);
            std::string letters;
            for (uint32_t i = 0; i < opened.count; ++i) letters += static_cast<char>(opened.letters[i].code);
            EXPECT_EQ(letters, "abc");
            EXPECT_EQ(L_PPGCloseLPhysicalPage(opened.physical), L_OK);
            EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
        }
        vantu::readahead::Drop();
        korvi::test::WaitForClosing();
        EXPECT_EQ(OpenDescriptors(), descriptors) << "no descriptor is left open";
    }
}

TEST_F(Opening, AHeaderOrAChainOfBlocksTheOpeningRefusesIsRefusedAheadAndTheOpeningAnswersAsWithout) {
    // The read-ahead reads a file's header and follows its blocks as the opening does: a header the
    // opening refuses leaves nothing read ahead, a chain it refuses leaves no index entered ahead
    // (every record of this page could be entered), and the opening refuses the file with the same
    // failure as without a read-ahead. No descriptor is left behind either way.
    WritePage("p.qzt", false);
    const std::string sound = Slurp(dir.file("p.qzt"));
    uint32_t indexOffset = 0;
    std::memcpy(&indexOffset, sound.data() + 20, 4);
    const uint32_t header = Place("p.qzt", OBJTYP_PAGEHDR).first;
    ASSERT_NE(header, 0u);
    auto word = [](std::string& bytes, size_t at, size_t value) {
        const uint32_t v = static_cast<uint32_t>(value);
        std::memcpy(bytes.data() + at, &v, 4);
    };
    CVantuObjList::PrepareAheadChecks();

    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
        bool headerRefused; // nothing of the file is read ahead
        RECERR code;
        const char* message;
    } cases[] = {
        {"no magic", [&](std::string& b) { b[1] = 'X'; }, true, L_FERROR_FILEFORMAT, ""},
        {"an index at the file's end", [&](std::string& b) { word(b, 20, b.size()); }, true,
         L_FERROR_FILEFORMAT, ""},
        {"an objects start at the file's end", [&](std::string& b) { word(b, 16, b.size()); }, true,
         L_FERROR_FILEFORMAT, ""},
        {"no header object", [&](std::string& b) { word(b, 4, 0); }, true, L_FERROR_FILEFORMAT, ""},
        {"an objects start before any block can", [&](std::string& b) { word(b, 16, 16); }, false,
         L_FERROR_FILEFORMAT, ""},
        {"a block that runs past the index", [&](std::string& b) { word(b, header + 4, indexOffset); }, false,
         L_FERROR_FILEFORMAT, ""},
        {"a record too short for its ids", [&](std::string& b) { word(b, header + 4, 4); }, false,
         L_ERROR_FILE_READ, "Bad File Format"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string name = "h" + std::to_string(n++) + ".qzt";
        std::string bytes = sound;
        c.damage(bytes);
        Spit(dir.file(name), bytes);
        EXPECT_EQ(L_OpenVantuPage(dir.wfile(name).c_str(), 1), 0u);
        const RECERR code = LastCode();
        const std::string message = LastMessage();
        EXPECT_EQ(code, c.code) << std::hex << code;
        EXPECT_EQ(message, c.message);

        korvi::test::WaitForClosing();
        const size_t descriptors = OpenDescriptors();
        vantu::readahead::Read(dir.wfile(name), korvi::FileChanges(), &CVantuObjList::CheckAhead,
                               &CVantuObjList::IndexAhead);
        if (c.headerRefused) {
            uint64_t size = 0;
            uint8_t head[CVantuFile::kHeaderSize];
            const int fd = vantu::readahead::TakeDescriptor(dir.wfile(name), size, head);
            EXPECT_LT(fd, 0) << "nothing is read ahead";
            korvi::CloseReadDescriptor(fd);
        }
        const uint64_t takenBefore = vantu::readahead::test::IndexUsedCount();
        EXPECT_EQ(L_OpenVantuPage(dir.wfile(name).c_str(), 1), 0u);
        EXPECT_EQ(LastCode(), code) << std::hex << LastCode();
        EXPECT_EQ(LastMessage(), message);
        EXPECT_EQ(vantu::readahead::test::IndexUsedCount(), takenBefore) << "no index is entered ahead";
        vantu::readahead::Drop();
        korvi::test::WaitForClosing();
        EXPECT_EQ(OpenDescriptors(), descriptors) << "no descriptor is left open";
    }
}

TEST_F(Opening, APageOfAMillionLettersIsReadOnceAndItsLettersComeFromThatRead) {
    // Its letters alone are 40 MB: the page's blocks are still read together, kept, and the
    // letters handed out from them, not read a second time.
    constexpr uint32_t kLetters = 1000000;
    std::vector<_LS_LETTER> letters(kLetters);
    for (uint32_t i = 0; i < kLetters; ++i) {
        letters[i].code = static_cast<uint16_t>(u'a' + i % 26);
        letters[i].rect.left = static_cast<int32_t>(i);
        letters[i].rect.right = static_cast<int32_t>(i) + 2;
    }
    {
        const _LS_OBJID hdr = L_NewVantuPage(dir.wfile("big.qzt").c_str(), 0);
        ASSERT_NE(hdr, 0u) << LastMessage();
        const _LS_OBJID ppg = L_PGAddPhysicalPage(hdr, kLetters, letters.data());
        ASSERT_NE(ppg, 0u) << LastMessage();
        ASSERT_EQ(L_PPGCloseLPhysicalPage(ppg), L_OK);
        ASSERT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
    }
    ASSERT_GT(Slurp(dir.file("big.qzt")).size(), size_t{kLetters} * sizeof(_LS_LETTER));

    korvi::test::ResetStreamCounters();
    const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile("big.qzt").c_str(), 0);
    ASSERT_NE(hdr, 0u) << LastMessage();
    const OpenedLetters opened = OpenLetters(hdr);
    // Two reads of the file, its header's and its blocks' (which comes in a few pieces side by side).
    EXPECT_EQ(korvi::test::GetStreamCounters().reads, 2);
    EXPECT_LE(korvi::test::GetStreamCounters().systemReads, 5);
    ASSERT_EQ(opened.count, kLetters);
    const _LS_LETTER* read = opened.letters;
    uint32_t differ = 0;
    for (uint32_t i = 0; i < kLetters; ++i)
        differ += read[i].code != letters[i].code || read[i].rect.left != letters[i].rect.left ||
                  read[i].rect.right != letters[i].rect.right;
    EXPECT_EQ(differ, 0u);
    EXPECT_EQ(L_PPGCloseLPhysicalPage(opened.physical), L_OK);
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
}

TEST_F(Opening, APageEditedAndClosedKeepsTheEditBesideTheRecordsNobodyAskedFor) {
    WritePage("p.qzt");
    const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile("p.qzt").c_str(), 0);
    ASSERT_NE(hdr, 0u) << LastMessage();
    // The word info, its list and the user-defined data are never built in this session.
    const _LS_OBJID added = L_PGAddLogicalPage(hdr);
    ASSERT_NE(added, 0u) << LastMessage();
    ASSERT_EQ(L_LPGCloseLLogicalPage(added), L_OK);
    ASSERT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();

    const _LS_OBJID again = L_OpenVantuPage(dir.wfile("p.qzt").c_str(), 0);
    ASSERT_NE(again, 0u) << LastMessage();
    _LS_OBJID logical = 0, physical = 0;
    EXPECT_EQ(L_PGGetLogicalPage(again, &logical), L_OK);
    EXPECT_NE(logical, 0u) << "the edit was kept";
    ASSERT_EQ(L_PGGetPhysicalPage(again, &physical), L_OK);
    ASSERT_EQ(L_PPGOpenLPhysicalPage(physical), L_OK);
    uint32_t words = 0;
    EXPECT_EQ(L_PPGGetNumberOfPWordInfo(physical, &words), L_OK);
    EXPECT_EQ(words, 1u);
    uint32_t data = 0;
    EXPECT_EQ(L_LOGetNumberOfUserDefined(physical, &data), L_OK);
    EXPECT_EQ(data, 1u);
    EXPECT_EQ(L_PPGCloseLPhysicalPage(physical), L_OK);
    EXPECT_EQ(L_CloseVantuPage(again), L_OK);
}

TEST_F(Opening, TheLogicalPicturesEmbeddedFlagComesBackAsGivenAtEveryVersion) {
    for (const uint32_t version : {uint32_t{L_VANTU_VERSION}, vtest::SeedVersions().front()}) {
        SCOPED_TRACE(version);
        const std::string name = "v" + std::to_string(version) + ".qzt";
        _LS_OBJID hdr = vtest::NewPageAt(dir.wfile(name), version);
        const _LS_OBJID logical = L_PGAddLogicalPage(hdr);
        ASSERT_NE(logical, 0u) << LastMessage();
        const _LS_OBJID area = L_LPGAddLArea(logical);
        ASSERT_NE(area, 0u) << LastMessage();
        const _LS_OBJID picture = L_LAAddLPic(area);
        ASSERT_NE(picture, 0u) << LastMessage();
        int32_t embedded = 0;
        EXPECT_EQ(L_LPIGetEmbedded(picture, &embedded), L_OK);
        EXPECT_EQ(embedded, 1) << "a new picture";
        ASSERT_EQ(L_LPISetEmbedded(picture, 7), L_OK);
        ASSERT_EQ(L_LPICloseLPicture(picture), L_OK);
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
        ASSERT_EQ(L_LPGCloseLLogicalPage(logical), L_OK);
        ASSERT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();

        hdr = L_OpenVantuPage(dir.wfile(name).c_str(), 0);
        ASSERT_NE(hdr, 0u) << LastMessage();
        // The same object in the session slot the page has now.
        const _LS_OBJID again = (picture & ~_LS_OBJID{0xFFFF}) | (hdr & 0xFFFF);
        EXPECT_EQ(L_LPIOpenLPicture(again), L_OK) << LastMessage();
        EXPECT_EQ(L_LPIGetEmbedded(again, &embedded), L_OK);
        EXPECT_EQ(embedded, 7);
        EXPECT_EQ(L_LPICloseLPicture(again), L_OK);
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
    }
}

TEST_F(Opening, ADamagedStorageIsRefusedAtOpeningAndHoldsNothing) {
    vtest::WriteStorage(dir.wfile("s.qzt"), L_VANTU_VERSION);
    const std::string sound = DamageBaseCount("s.qzt", OBJTYP_DLOGICALDOCUMENT);
    const std::string damaged = Slurp(dir.file("s.qzt"));

    EXPECT_EQ(L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0), 0u) << "a damaged record refuses the opening";
    ExpectCountRefused();
    EXPECT_EQ(Slurp(dir.file("s.qzt")), damaged) << "the file is as it was";
    EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";

    // Nothing is held: mended, the file opens and closes.
    Spit(dir.file("s.qzt"), sound);
    const _LS_OBJID storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u) << LastMessage();
    EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
}

TEST_F(Opening, ADamagedOutputDocumentIsRefusedAtOpeningAndHoldsNothing) {
    vtest::WriteOutputStorage(dir.wfile("s.qzt"), L_VANTU_VERSION, 1);
    const std::string sound = DamageBaseCount("s-out.qzt", OBJTYP_OPIC);
    const std::string damaged = Slurp(dir.file("s-out.qzt"));

    for (const bool mended : {false, true}) {
        SCOPED_TRACE(mended ? "mended" : "damaged");
        if (mended) Spit(dir.file("s-out.qzt"), sound);
        const _LS_OBJID storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u) << LastMessage();
        _LS_OBJID out = 0;
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_SGetOutputDocument(storage, &out, &name), L_OK) << LastMessage();
        if (mended) {
            EXPECT_EQ(L_ODOpenOutputDoc(out), L_OK) << LastMessage();
            EXPECT_EQ(L_ODCloseOutputDoc(out), L_OK);
        } else {
            EXPECT_NE(L_ODOpenOutputDoc(out), L_OK) << "a damaged record refuses the opening";
            ExpectCountRefused();
        }
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
        EXPECT_EQ(vtest::OpenFileCount(), 0) << "no stream is left open";
        if (!mended) { EXPECT_EQ(Slurp(dir.file("s-out.qzt")), damaged) << "the file is as it was"; }
    }
}

// The local id of the first record of `wanted` in the file at `path` (0 when it has none).
uint32_t FirstOfType(const std::u16string& path, uint32_t wanted) {
    const _LS_OBJID stream = L_OpenVantuStream(path.c_str());
    EXPECT_NE(stream, 0u);
    uint32_t type = 0, local = 0, parent = 0, found = 0, first = 0;
    size_t length = 0;
    L_InitStreamIterator(stream);
    while (first == 0 && L_NextObj(stream, &type, &length, &local, &parent, &found) == L_OK && found)
        if (type == wanted) first = local;
    L_CloseVantuStream(stream);
    return first;
}

TEST_F(Opening, AFileWhoseHeaderNamesAnotherKindOfObjectIsRefusedBeforeAnyObjectOpens) {
    // The file header names the local id of the file's header object; an id whose record is of
    // another kind (or that no record has) is a damaged file, whichever kind of file it is.
    WritePage("p.qzt");
    vtest::WriteOutputStorage(dir.wfile("s.qzt"), L_VANTU_VERSION, 1);
    // Each way in: L_OK when the file opened (it is closed again), else the code of the refusal.
    const auto page = [&](uint32_t flags) {
        const _LS_OBJID hdr = L_OpenVantuPage(dir.wfile("p.qzt").c_str(), flags);
        if (!hdr) return LastCode();
        return L_CloseVantuPage(hdr);
    };
    const auto storage = [&](uint32_t flags) {
        const _LS_OBJID hdr = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), flags);
        if (!hdr) return LastCode();
        return L_CloseVantuStorage(hdr);
    };
    const auto output = [&](uint32_t flags) {
        const _LS_OBJID hdr = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), flags);
        if (!hdr) return LastCode();
        _LS_OBJID out = 0;
        const VWCHAR* name = nullptr;
        RECERR rc = L_SGetOutputDocument(hdr, &out, &name);
        if (rc == L_OK) rc = L_ODOpenOutputDoc(out);
        if (rc == L_OK) L_ODCloseOutputDoc(out);
        L_CloseVantuStorage(hdr);
        return rc;
    };
    struct Case {
        const char* name;
        const char* file;
        uint32_t namedType; // the kind of record the header is made to name (0: an id without one)
        std::function<RECERR(uint32_t)> open;
    };
    const Case cases[] = {
        {"a page naming its physical page", "p.qzt", OBJTYP_PPHYSICALPAGE, page},
        {"a page naming its letters", "p.qzt", OBJTYP_LETTERARRAY, page},
        {"a page naming nothing", "p.qzt", 0, page},
        {"a storage naming its logical document", "s.qzt", OBJTYP_DLOGICALDOCUMENT, storage},
        {"a storage naming nothing", "s.qzt", 0, storage},
        {"an output document naming its section", "s-out.qzt", OBJTYP_OSECTION, output},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string sound = Slurp(dir.file(c.file));
        const uint32_t named = c.namedType ? FirstOfType(dir.wfile(c.file), c.namedType) : 0xFFFFu;
        ASSERT_NE(named, 0u);
        std::string damaged = sound;
        for (int i = 0; i < 4; ++i) damaged[4 + i] = static_cast<char>((named >> (8 * i)) & 0xFF);
        Spit(dir.file(c.file), damaged);
        for (const uint32_t flags : {1u, 0u}) {
            SCOPED_TRACE(flags ? "read-only" : "for writing");
            EXPECT_EQ(c.open(flags), L_FERROR_FILEFORMAT) << LastMessage();
            EXPECT_EQ(vtest::OpenFileCount(), 0);
            EXPECT_EQ(Slurp(dir.file(c.file)), damaged) << "the file is as it was";
        }
        Spit(dir.file(c.file), sound);
        EXPECT_EQ(c.open(0), L_OK) << "mended, it opens: " << LastMessage();
    }
}

TEST_F(Opening, TheOutputPicturesEmbeddedFlagComesBackAsGivenAtEveryVersion) {
    for (const uint32_t version : {uint32_t{L_VANTU_VERSION}, vtest::SeedVersions().front()}) {
        SCOPED_TRACE(version);
        const std::string name = "v" + std::to_string(version);
        // A storage with its output document, "<stem>-out.qzt".
        vtest::WriteStorage(dir.wfile(name + ".qzt"), version);
        _LS_OBJID storage = 0, out = 0;
        auto open = [&] {
            storage = L_OpenVantuStorage(dir.wfile(name + ".qzt").c_str(), 0);
            ASSERT_NE(storage, 0u) << LastMessage();
            const VWCHAR* path = nullptr;
            ASSERT_EQ(L_SGetOutputDocument(storage, &out, &path), L_OK) << LastMessage();
            ASSERT_EQ(L_ODOpenOutputDoc(out), L_OK) << LastMessage();
        };
        open();
        if (HasFatalFailure()) return;
        const _LS_OBJID section = L_ODAddSection(out);
        ASSERT_NE(section, 0u) << LastMessage();
        const _LS_OBJID picture = L_OSAddPicture(section);
        ASSERT_NE(picture, 0u) << LastMessage();
        uint32_t embedded = 0;
        EXPECT_EQ(L_OPIGetEmbedded(picture, &embedded), L_OK);
        EXPECT_EQ(embedded, 1u) << "a new picture";
        ASSERT_EQ(L_OPISetEmbedded(picture, 7), L_OK);
        ASSERT_EQ(L_OPIClosePicture(picture), L_OK);
        ASSERT_EQ(L_OSCloseSection(section), L_OK);
        ASSERT_EQ(L_ODCloseOutputDoc(out), L_OK);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();

        open();
        if (HasFatalFailure()) return;
        // The same object in the session slot the document has now.
        const _LS_OBJID again = (picture & ~_LS_OBJID{0xFFFF}) | (out & 0xFFFF);
        EXPECT_EQ(L_OPIOpenPicture(again), L_OK) << LastMessage();
        EXPECT_EQ(L_OPIGetEmbedded(again, &embedded), L_OK);
        EXPECT_EQ(embedded, 7u);
        EXPECT_EQ(L_OPIClosePicture(again), L_OK);
        EXPECT_EQ(L_ODCloseOutputDoc(out), L_OK);
        EXPECT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

} // namespace
