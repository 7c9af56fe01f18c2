// The file stream: open modes, exact reads and writes, names, copies, safe replacement and the
// failure hooks that the file layer's tests rely on.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>
#include <memory>
#include <thread>

#include "korvi/FMStream.h"
#include "support/TestSupport.h"

namespace {

using korvi::StreamError;
using Op = korvi::StreamError::Op;

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

template <class F> Op FailureOf(F&& f) {
    try {
        f();
    } catch (const StreamError& e) {
        return e.GetOp();
    }
    ADD_FAILURE() << "no StreamError";
    return Op::Open;
}

class FMStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvi::test::ClearStreamFailures();
        korvi::test::ResetStreamCounters();
    }
    void TearDown() override { korvi::test::ClearStreamFailures(); }
    vtest::TempDir dir;
};

TEST_F(FMStreamTest, OpenModesDoWhatTheirWordsSay) {
    struct Case {
        const char* name;
        uint32_t mode;
        bool exists;
        bool opens;
        bool writable;
        bool emptied;
    } cases[] = {
        {"read-only existing", 0x10102, true, true, false, false},
        {"read-only missing", 0x10102, false, false, false, false},
        {"read-write existing", 0x106, true, true, true, false},
        {"read-write missing", 0x106, false, false, false, false},
        {"create new", 0x126, false, true, true, true},
        {"create over existing", 0x126, true, true, true, true},
        {"make empty", 0x107, true, true, true, true},
        {"read-only with sharing bit", 0x10102 | 0x200, true, true, false, false},
        {"read-write with sharing bit", 0x106 | 0x200, true, true, true, false},
        {"unknown mode", 0x999, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir.file("f.bin");
        std::filesystem::remove(path);
        if (c.exists) Spit(path, "abcdef");
        CFMStreamExcp s;
        if (!c.opens) {
            EXPECT_EQ(FailureOf([&] { s.Open(vtest::U16(path).c_str(), c.mode, 0x2000000); }), Op::Open);
            EXPECT_FALSE(s.IsOpen());
            continue;
        }
        s.Open(vtest::U16(path).c_str(), c.mode, 0x2000000);
        ASSERT_TRUE(s.IsOpen());
        EXPECT_EQ(s.GetStreamSize(), c.emptied ? 0u : 6u);
        if (c.writable) {
            s.Write("xy", 2);
        } else {
            EXPECT_EQ(FailureOf([&] { s.Write("xy", 2); }), Op::Write);
            EXPECT_EQ(FailureOf([&] { s.SetStreamSize(0); }), Op::Size);
        }
        s.Close();
        EXPECT_FALSE(s.IsOpen());
        std::string expect = c.emptied ? "xy" : c.writable ? "xycdef" : "abcdef";
        EXPECT_EQ(Slurp(path), expect);
    }
}

TEST_F(FMStreamTest, OnlyRegularFilesOpen) {
    // A pipe must be refused at once rather than block the reader.
    std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CFMStreamExcp s;
    EXPECT_EQ(FailureOf([&] { s.Open(vtest::U16(fifo).c_str(), 0x10102, 0x2000000); }), Op::Open);
    EXPECT_EQ(FailureOf([&] { s.Open(vtest::U16(fifo).c_str(), 0x106, 0x2000000); }), Op::Open);
    EXPECT_EQ(FailureOf([&] { s.Open(vtest::U16(dir.path()).c_str(), 0x10102, 0x2000000); }), Op::Open);
    EXPECT_EQ(FailureOf([&] { s.Open(u"", 0x10102, 0x2000000); }), Op::Open);
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
}

TEST_F(FMStreamTest, AReadOnlyStreamsFirstSizeIsTheOpensAndEveryLaterOneTheFilesOwn) {
    // The open looks at the file already: the size asked first after it costs no second look. Any
    // later size is the file's as it is then, however it changed meanwhile.
    const std::string path = dir.file("grows.bin");
    Spit(path, "abcdef");
    CFMStreamExcp s;
    s.Open(vtest::U16(path).c_str(), 0x10102, 0x2000000);
    korvi::test::ResetStreamCounters();
    EXPECT_EQ(s.GetStreamSize(), 6u);
    EXPECT_EQ(korvi::test::GetStreamCounters().systemSizes, 0);
    Spit(path, "abcdefgh");
    EXPECT_EQ(s.GetStreamSize(), 8u);
    EXPECT_EQ(s.GetStreamSize(), 8u);
    EXPECT_EQ(korvi::test::GetStreamCounters().systemSizes, 2);
    // Opened again, the stream asks the file again; a stream opened to be written always asks it.
    s.Close();
    s.Open(vtest::U16(path).c_str(), 0x10102, 0x2000000);
    EXPECT_EQ(s.GetStreamSize(), 8u);
    s.Close();
    CFMStreamExcp w;
    w.Open(vtest::U16(path).c_str(), 0x106, 0x2000000);
    korvi::test::ResetStreamCounters();
    EXPECT_EQ(w.GetStreamSize(), 8u);
    EXPECT_EQ(korvi::test::GetStreamCounters().systemSizes, 1);
}

TEST_F(FMStreamTest, ReadsAndWritesAreExactOrThrow) {
    CFMStreamExcp s;
    s.Open(dir.wfile("rw.bin").c_str(), 0x126, 0x2000000);
    s.Write("0123456789", 10);
    EXPECT_EQ(s.Tell(), 10u);
    EXPECT_EQ(s.Seek(2, 0), 2u);
    EXPECT_EQ(s.Seek(3, 1), 5u);
    char buf[8] = {};
    s.Read(buf, 3);
    EXPECT_EQ(std::string(buf, 3), "567");
    // Asking for more than is left fails as a whole.
    s.Seek(8, 0);
    EXPECT_EQ(FailureOf([&] { s.Read(buf, 4); }), Op::Read);
    EXPECT_EQ(FailureOf([&] { s.Seek(-20, 1); }), Op::Seek);
    EXPECT_EQ(FailureOf([&] { s.Seek(0, 2); }), Op::Seek);
    s.SetStreamSize(4);
    EXPECT_EQ(s.GetStreamSize(), 4u);
    s.Close();
    EXPECT_EQ(Slurp(dir.file("rw.bin")), "0123");
    // Every operation of a closed stream fails.
    EXPECT_EQ(FailureOf([&] { s.Read(buf, 1); }), Op::Read);
    EXPECT_EQ(FailureOf([&] { s.Write(buf, 1); }), Op::Write);
    EXPECT_EQ(FailureOf([&] { s.GetStreamSize(); }), Op::Size);
    EXPECT_EQ(FailureOf([&] { s.Commit(); }), Op::Sync);
}

// A large read comes in pieces read side by side, and gives the very bytes one read would, from
// any offset; one that reaches past the end of the file fails as a whole as any read does, and
// bytes written past the end are read with the file's.
TEST_F(FMStreamTest, ALargeReadComesInPiecesSideBySideAndGivesTheSameBytes) {
    const size_t size = (size_t{40} << 20) + 12345;
    std::string bytes(size, '\0');
    for (size_t i = 0; i + 4 <= size; i += 4) std::memcpy(&bytes[i], &i, 4);
    Spit(dir.file("large.bin"), bytes);
    CFMStreamExcp s;
    s.Open(dir.wfile("large.bin").c_str(), 0x106, 0x2000000); // read-write, existing
    std::string got(size, '\0');
    for (size_t at : {size_t{0}, size_t{1}, size_t{4097}}) {
        SCOPED_TRACE(at);
        korvi::test::ResetStreamCounters();
        s.Seek(static_cast<int64_t>(at), 0);
        s.Read(got.data(), size - at);
        EXPECT_EQ(s.Tell(), size);
        EXPECT_GT(korvi::test::GetStreamCounters().systemReads, 1); // in pieces
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(size - at),
                               bytes.begin() + static_cast<std::ptrdiff_t>(at)));
    }
    s.Seek(1, 0);
    EXPECT_EQ(FailureOf([&] { s.Read(got.data(), size); }), Op::Read);
    // Bytes pending past the end: what lies between reads as 0.
    s.Seek(static_cast<int64_t>(size + 100), 0);
    s.Write("tail", 4);
    std::string all(size + 104, 'x');
    s.Seek(0, 0);
    s.Read(all.data(), all.size());
    EXPECT_EQ(all.substr(0, size), bytes);
    EXPECT_EQ(all.substr(size), std::string(100, '\0') + "tail");
}

TEST_F(FMStreamTest, StreamNameIsTheFullNameOfAnyLength) {
    // A long folder chain and non-ASCII names: the name comes back whole, as 16-bit text.
    std::string deep = dir.path();
    while (deep.size() < 1500) deep += "/f\xC3\xBCr-\xE6\x96\x87\xE5\xAD\x97-folder";
    std::filesystem::create_directories(deep);
    std::string file = deep + "/datei-\xC3\xA4.qzt";
    std::filesystem::create_symlink(file, dir.file("link.qzt"));
    Spit(file, "x");
    CFMStreamExcp s;
    s.Open(dir.wfile("link.qzt").c_str(), 0x10102, 0x2000000);
    std::u16string name = s.GetStreamName();
    EXPECT_GT(name.size(), 1024u);
    char* real = ::realpath(file.c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(name, vtest::U16(real));
    free(real);
    s.Close();
    EXPECT_TRUE(s.GetStreamName().empty());
}

TEST_F(FMStreamTest, TheNameIsTheFullNameOfTheFileHoweverTheStreamCameToIt) {
    // real/ holds the files; via/ is a link to it, other/ a folder a relative path must not end in.
    const vtest::LinkedFolders folders(dir, "a.qzt", "a");
    const std::string &real = folders.real, &via = folders.via, &other = folders.other;
    const std::string realA = std::filesystem::canonical(real + "/a.qzt").string();
    const std::string realFolder = std::filesystem::canonical(real).string();
    auto U = [](const std::string& p) { return vtest::U16(p); };
    struct Case {
        const char* name;
        // Makes the stream; it may change the working folder while it does and after.
        std::function<void(CFMStreamExcp&, vtest::WorkingFolder&)> make;
        std::string expected; // the full name, or the folder a temporary is in
        bool temporary;
    } cases[] = {
        {"opened through a linked folder",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) {
             s.Open(U(via + "/a.qzt").c_str(), 0x10102, 0x2000000);
         },
         realA, false},
        {"opened with . and .. in the path",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) {
             s.Open(U(via + "/../via/./a.qzt").c_str(), 0x106, 0x2000000);
         },
         realA, false},
        {"opened through a link to the file",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) {
             s.Open(U(dir.file("link.qzt")).c_str(), 0x10102, 0x2000000);
         },
         realA, false},
        {"opened by a relative path, the working folder changed after",
         [&](CFMStreamExcp& s, vtest::WorkingFolder& cwd) {
             cwd.Change(via);
             s.Open(u"a.qzt", 0x10102, 0x2000000);
             cwd.Change(other);
         },
         realA, false},
        {"made beside a file of a linked folder",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) { s.CreateTempBeside(U(via + "/a.qzt").c_str()); },
         realFolder, true},
        {"made beside a relative path, the working folder changed after",
         [&](CFMStreamExcp& s, vtest::WorkingFolder& cwd) {
             cwd.Change(via);
             s.CreateTempBeside(u"a.qzt");
             cwd.Change(other);
         },
         realFolder, true},
        {"renamed over a file of a linked folder",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) {
             s.CreateTempBeside(U(via + "/b.qzt").c_str());
             s.ReplaceFile(U(via + "/b.qzt").c_str());
         },
         realFolder + "/b.qzt", false},
        {"renamed over a relative path, the working folder changed after",
         [&](CFMStreamExcp& s, vtest::WorkingFolder& cwd) {
             cwd.Change(via);
             s.CreateTempBeside(u"c.qzt");
             s.ReplaceFile(u"c.qzt");
             cwd.Change(other);
         },
         realFolder + "/c.qzt", false},
        // Last: it replaces the link itself, which is a file of its own from then on.
        {"renamed over a link to a file",
         [&](CFMStreamExcp& s, vtest::WorkingFolder&) {
             s.CreateTempBeside(U(dir.file("link.qzt")).c_str());
             s.ReplaceFile(U(dir.file("link.qzt")).c_str());
         },
         std::filesystem::canonical(dir.path()).string() + "/link.qzt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CFMStreamExcp s;
        {
            vtest::WorkingFolder cwd(dir.path());
            c.make(s, cwd);
            // A copy of the name taken before it is asked for gives the same answer.
            const korvi::FullName copy = s.GetFullName();
            const std::string name = vtest::U8(s.GetStreamName());
            EXPECT_EQ(vtest::U8(copy.Get()), name);
            EXPECT_EQ(vtest::U8(s.GetFullName().Get()), name);
            if (c.temporary) {
                EXPECT_EQ(std::filesystem::path(name).parent_path().string(), c.expected);
                EXPECT_TRUE(std::filesystem::exists(name));
            } else {
                EXPECT_EQ(name, c.expected);
            }
        }
        s.Discard();
        EXPECT_TRUE(s.GetStreamName().empty());
        EXPECT_TRUE(s.GetFullName().Get().empty());
    }
    // Nothing was made in the folder the relative paths must not end in, and the file the link
    // named is untouched.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(other), {}), 0);
    EXPECT_EQ(Slurp(real + "/a.qzt"), "a");
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
}

TEST_F(FMStreamTest, APipeIsRefusedInEveryModeAndLeftAlone) {
    // No one writes the pipe: an open that waited for a writer, or a read of it, would never end.
    std::string fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    CFMStreamExcp s;
    for (uint32_t mode : {0x10102u, 0x106u, 0x126u, 0x107u, 0x10102u + 0x200u}) {
        SCOPED_TRACE(mode);
        EXPECT_EQ(FailureOf([&] { s.Open(vtest::U16(fifo).c_str(), mode, 0x2000000); }), Op::Open);
        EXPECT_FALSE(s.IsOpen());
        EXPECT_TRUE(s.GetStreamName().empty());
    }
    struct stat st;
    ASSERT_EQ(::lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
}

TEST_F(FMStreamTest, CopyTakesTheWholeFileAndKeepsThePosition) {
    std::string big((1 << 20) + 12345, '\0');
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
    Spit(dir.file("src.bin"), big);
    Spit(dir.file("dst.bin"), std::string(2 << 20, 'z'));
    CFMStreamExcp s;
    s.Open(dir.wfile("src.bin").c_str(), 0x10102, 0x2000000);
    s.Seek(100, 0);
    s.Copy(dir.wfile("dst.bin").c_str(), 0, false);
    EXPECT_EQ(s.Tell(), 100u);
    EXPECT_EQ(Slurp(dir.file("dst.bin")), big);
    EXPECT_EQ(FailureOf([&] { s.Copy(dir.wfile("dst.bin").c_str(), 0, true); }), Op::Copy);
    EXPECT_EQ(FailureOf([&] { s.Copy(dir.wfile("src.bin").c_str(), 0, false); }), Op::Copy);
    EXPECT_EQ(Slurp(dir.file("src.bin")), big);
}

TEST_F(FMStreamTest, ReplaceFileSwapsContentsAtOnce) {
    std::string target = dir.file("doc.qzt");
    Spit(target, "old content");
    ::chmod(target.c_str(), 0640);
    CFMStreamExcp tmp;
    tmp.CreateTempBeside(vtest::U16(target).c_str());
    EXPECT_TRUE(tmp.IsTemporary());
    std::string tmpName = vtest::U8(tmp.GetStreamName());
    EXPECT_EQ(std::filesystem::path(tmpName).parent_path(), std::filesystem::path(dir.path()));
    struct stat st;
    ASSERT_EQ(::stat(tmpName.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    tmp.Write("new", 3);
    tmp.Commit();
    tmp.ReplaceFile(vtest::U16(target).c_str());
    EXPECT_FALSE(tmp.IsTemporary());
    EXPECT_EQ(vtest::U8(tmp.GetStreamName()),
              vtest::U8(vtest::U16(std::filesystem::canonical(target).string())));
    EXPECT_FALSE(std::filesystem::exists(tmpName));
    // The stream goes on working on the file it now names.
    tmp.Write("er", 2);
    tmp.Close();
    EXPECT_EQ(Slurp(target), "newer");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(FMStreamTest, AFileIsWrittenThroughOneStreamAtATimeAcrossItsRenames) {
    const std::string target = dir.file("doc.qzt");
    const std::u16string target16 = vtest::U16(target);
    // Each way a stream comes to write the file: it then holds it until it is closed.
    const struct {
        const char* way;
        std::function<void(CFMStreamExcp&)> write;
    } kWays[] = {
        {"opened to be written", [&](CFMStreamExcp& s) { s.Open(target16.c_str(), 0x106, 0); }},
        {"made anew", [&](CFMStreamExcp& s) { s.Open(target16.c_str(), 0x126, 0); }},
        {"its save copy renamed over it",
         [&](CFMStreamExcp& s) {
             CFMStreamExcp original;
             original.Open(target16.c_str(), 0x106, 0);
             s.CreateTempBeside(target16.c_str());
             s.CopyContentFrom(original);
             s.Commit();
             s.ReplaceFile(target16.c_str());
             original.DiscardReplaced();
         }},
    };
    for (const auto& way : kWays) {
        SCOPED_TRACE(way.way);
        Spit(target, "content");
        Spit(dir.file("other.bin"), "other");
        auto writer = std::make_unique<CFMStreamExcp>();
        way.write(*writer);
        const std::string kept = Slurp(target);
        CFMStreamExcp second, from;
        for (uint32_t mode : {0x106u, 0x126u, 0x107u})
            EXPECT_EQ(FailureOf([&] { second.Open(target16.c_str(), mode, 0); }), Op::Lock) << mode;
        from.Open(dir.wfile("other.bin").c_str(), 0x10102, 0);
        try {
            from.Copy(target16.c_str(), 0, false);
            ADD_FAILURE() << "copied over a file being written";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.GetOp(), Op::Lock);
            EXPECT_EQ(std::string(e.what()), target + korvi::kHeldElsewhere);
        }
        EXPECT_EQ(Slurp(target), kept) << "a refused open changes nothing";
        second.Open(target16.c_str(), 0x10102, 0);
        second.Close();
        korvi::test::RefuseLocks(true);
        second.Open(target16.c_str(), 0x106, 0);
        second.Close();
        korvi::test::RefuseLocks(false);
        writer.reset();
        second.Open(target16.c_str(), 0x106, 0);
        EXPECT_FALSE(second.IsReadOnly()) << "the file is free once its writer is closed";
    }
}

TEST_F(FMStreamTest, PendingRunsOfAnySizeReachTheFileWhole) {
    // Runs smaller than a first block, larger than it (the block grows), and after a larger one (the
    // kept block serves again): each file gets exactly its own bytes.
    for (size_t size : {size_t{100}, size_t{3} << 20, size_t{5000}, size_t{1} << 20}) {
        SCOPED_TRACE(size);
        const std::string target = dir.file("run.bin");
        Spit(target, "old");
        std::string expect(size, '\0');
        for (size_t i = 0; i < size; ++i) expect[i] = static_cast<char>('a' + (i * 7 + size) % 26);
        CFMStreamExcp tmp;
        tmp.CreateTempBeside(vtest::U16(target).c_str());
        for (size_t at = 0; at < size; at += 1000) tmp.Write(expect.data() + at, std::min<size_t>(1000, size - at));
        // A write inside the run changes it in place.
        tmp.Seek(static_cast<int64_t>(size / 2), 0);
        tmp.Write("XY", 2);
        expect.replace(size / 2, 2, "XY");
        tmp.Commit();
        tmp.ReplaceFile(vtest::U16(target).c_str());
        tmp.Close();
        EXPECT_TRUE(Slurp(target) == expect);
    }
}

TEST_F(FMStreamTest, CommitAllSyncsEachStreamAndReportsEachFailureRoundAfterRound) {
    // Rounds of many streams, of one, and of many again: the threads that share the syncs serve
    // every round, and each stream's result is its own.
    for (size_t count : {size_t{20}, size_t{1}, size_t{12}}) {
        SCOPED_TRACE(count);
        korvi::test::ResetStreamCounters();
        std::vector<std::unique_ptr<CFMStreamExcp>> streams;
        std::vector<CFMStreamExcp*> all;
        for (size_t i = 0; i < count; ++i) {
            auto s = std::make_unique<CFMStreamExcp>();
            s->CreateTempBeside(dir.wfile("f" + std::to_string(i) + ".bin").c_str());
            s->Write("content", 7);
            all.push_back(s.get());
            streams.push_back(std::move(s));
        }
        CFMStreamExcp closed;
        all.push_back(&closed);
        all.push_back(nullptr);
        const size_t failing = count / 2;
        korvi::test::FailSyncAt(static_cast<int>(failing) + 1);
        const std::vector<int> errors = CFMStreamExcp::CommitAll(all);
        ASSERT_EQ(errors.size(), count + 2);
        for (size_t i = 0; i < count; ++i) EXPECT_EQ(errors[i], i == failing ? EIO : 0) << i;
        EXPECT_EQ(errors[count], EBADF);
        EXPECT_EQ(errors[count + 1], EBADF);
        EXPECT_EQ(korvi::test::GetStreamCounters().syncs, static_cast<int>(count));
        for (size_t i = 0; i < count; ++i) {
            const std::string target = dir.file("f" + std::to_string(i) + ".bin");
            streams[i]->ReplaceFile(vtest::U16(target).c_str());
            EXPECT_EQ(Slurp(target), "content");
        }
    }
}

TEST_F(FMStreamTest, PendingCommitsOverlapAndEachGivesItsOwnResults) {
    // Two commits started one after the other and waited for in the other order (the first holds
    // the helper threads until they run out of its work), then one waited for in a child process
    // made by fork while it ran: every stream reaches its file, and the child neither waits for
    // threads it does not have nor reports a stream it cannot know about as synced.
    auto make = [&](const std::string& prefix, size_t count, std::vector<std::unique_ptr<CFMStreamExcp>>& owned) {
        std::vector<CFMStreamExcp*> all;
        for (size_t i = 0; i < count; ++i) {
            auto s = std::make_unique<CFMStreamExcp>();
            s->CreateTempBeside(dir.wfile(prefix + std::to_string(i) + ".bin").c_str());
            s->Write(prefix.data(), prefix.size());
            all.push_back(s.get());
            owned.push_back(std::move(s));
        }
        return all;
    };
    korvi::test::ResetStreamCounters();
    std::vector<std::unique_ptr<CFMStreamExcp>> a, b;
    const std::vector<CFMStreamExcp*> first = make("a", 16, a), second = make("b", 16, b);
    korvi::test::FailSyncAt(20); // the fourth stream of the second commit
    auto one = CFMStreamExcp::StartCommitAll(first);
    auto two = CFMStreamExcp::StartCommitAll(second);
    korvi::test::ClearStreamFailures();
    EXPECT_EQ(korvi::test::GetStreamCounters().syncs, 32) << "the hooks decide when a commit starts";
    const std::vector<int> errorsTwo = two->Wait();
    const std::vector<int> errorsOne = one->Wait();
    for (size_t i = 0; i < 16; ++i) {
        EXPECT_EQ(errorsOne[i], 0) << i;
        EXPECT_EQ(errorsTwo[i], i == 3 ? EIO : 0) << i;
    }
    EXPECT_EQ(two->Wait(), errorsTwo) << "a second wait gives the same results";

    std::vector<std::unique_ptr<CFMStreamExcp>> c;
    auto three = CFMStreamExcp::StartCommitAll(make("c", 16, c));
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const std::vector<int> errors = three->Wait();
        int status = errors.size() == 16 ? 0 : 1;
        for (int e : errors)
            if (e != 0 && e != EIO) status = 2;
        ::_exit(status);
    }
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const std::vector<int> errorsThree = three->Wait();
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(errorsThree[i], 0) << i;
    for (auto* group : {&a, &c}) {
        const std::string prefix = group == &a ? "a" : "c";
        for (size_t i = 0; i < 16; ++i) {
            const std::string target = dir.file(prefix + std::to_string(i) + ".bin");
            (*group)[i]->ReplaceFile(vtest::U16(target).c_str());
            EXPECT_EQ(Slurp(target), prefix);
        }
    }
}

// Replaces `count` files named after `prefix` as a save does: the new ones synced together, each
// renamed over its old one, the old ones' descriptors handed to the closing thread.
void ReplaceTogether(const vtest::TempDir& dir, const std::string& prefix, size_t count) {
    std::vector<std::unique_ptr<CFMStreamExcp>> originals, copies;
    std::vector<CFMStreamExcp*> all;
    for (size_t i = 0; i < count; ++i) {
        const std::u16string target = vtest::U16(dir.file(prefix + std::to_string(i) + ".bin"));
        originals.push_back(std::make_unique<CFMStreamExcp>());
        originals.back()->Open(target.c_str(), CFMStreamExcp::kModeCreate, 0);
        copies.push_back(std::make_unique<CFMStreamExcp>());
        copies.back()->CreateTempBeside(target.c_str());
        copies.back()->Write(prefix.data(), prefix.size());
        all.push_back(copies.back().get());
    }
    for (int error : CFMStreamExcp::CommitAll(all))
        if (error != 0) throw StreamError(StreamError::Op::Sync, error, "commit");
    for (size_t i = 0; i < count; ++i) {
        copies[i]->ReplaceFile(vtest::U16(dir.file(prefix + std::to_string(i) + ".bin")).c_str());
        originals[i]->DiscardReplaced();
    }
}

TEST_F(FMStreamTest, AChildMadeByForkWhileTheStreamsThreadsWorkSavesAsWell) {
    // The closing thread and the sync crew take their locks now and then; a fork at such a moment
    // must not leave the child a lock that nobody there gives back. Each round of the parent writes
    // files of its own, which no child writes.
    std::atomic<bool> stop{false};
    std::thread busy([&] {
        try {
            for (int round = 0; !stop; ++round) {
                const std::string prefix = "parent" + std::to_string(round) + "-";
                ReplaceTogether(dir, prefix, 4);
                for (int i = 0; i < 4; ++i) ::unlink(dir.file(prefix + std::to_string(i) + ".bin").c_str());
            }
        } catch (const StreamError& e) {
            ADD_FAILURE() << e.what();
        }
    });
    constexpr int kChildren = 200;
    for (int n = 0; n < kChildren; ++n) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int status = 0;
            try {
                ReplaceTogether(dir, "child" + std::to_string(n) + "-", 2);
            } catch (...) {
                status = 1;
            }
            ::_exit(status);
        }
        int status = -1;
        pid_t got = 0;
        for (int waited = 0; waited < 10000 && (got = ::waitpid(child, &status, WNOHANG)) == 0; ++waited)
            ::usleep(1000);
        if (got == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "child " << n << " hung";
            break;
        }
        ASSERT_EQ(got, child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child " << n << ": " << status;
        EXPECT_EQ(Slurp(dir.file("child" + std::to_string(n) + "-1.bin")), "child" + std::to_string(n) + "-");
    }
    stop = true;
    busy.join();
}

TEST_F(FMStreamTest, AChildMadeByForkHoldsNoneOfItsParentsFilesAndWritesNone) {
    // The parent has a file open for writing, the copy of a save of it (its content still taken
    // from the file, through a descriptor of its own) and a scratch file, each with bytes pending.
    const std::string path = dir.file("f.bin"), own = dir.file("own.bin");
    Spit(path, "parent");
    CFMStreamExcp file, copy, scratch;
    file.Open(vtest::U16(path).c_str(), CFMStreamExcp::kModeReadWrite, 0);
    copy.CreateTempBeside(vtest::U16(path).c_str());
    copy.CopyContentFrom(file);
    copy.Write("P", 1);
    scratch.CreateScratch(0);
    scratch.Write("s", 1);
    const std::string copyPath = vtest::U8(copy.GetStreamName());

    int toParent[2], toChild[2];
    ASSERT_EQ(::pipe(toParent), 0);
    ASSERT_EQ(::pipe(toChild), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(toParent[0]);
        ::close(toChild[1]);
        std::string report;
        const auto refused = [&](const char* what, const std::function<void()>& call) {
            try {
                call();
                report += std::string(what) + ": done\n";
            } catch (const StreamError& e) {
                const std::string text = e.what();
                if (e.GetOp() != Op::Inherited || text.find(korvi::kOpenedByParent) == std::string::npos)
                    report += std::string(what) + ": " + text + "\n";
            }
        };
        char byte = 0;
        for (CFMStreamExcp* s : {&file, &copy, &scratch}) {
            if (!s->IsInherited()) report += "not inherited\n";
            refused("read", [&] { s->Seek(0, 0), s->Read(&byte, 1); });
            refused("write", [&] { s->Write("c", 1); });
            refused("commit", [&] { s->Commit(); });
            refused("size", [&] { s->SetStreamSize(0); });
            refused("copy", [&] { s->Copy(vtest::U16(dir.file("copied.bin")).c_str(), 0, false); });
        }
        refused("replace", [&] { copy.ReplaceFile(vtest::U16(path).c_str()); });
        // Let go of, they write, rename and remove nothing.
        copy.Discard();
        file.Close();
        scratch.Close();
        if (Slurp(path) != "parent") report += "the file was written\n";
        if (!std::filesystem::exists(copyPath)) report += "the parent's copy was removed\n";
        if (std::filesystem::exists(dir.file("copied.bin"))) report += "a copy was made\n";
        // The parent still holds its file; a file of the child's own is written as any.
        try {
            CFMStreamExcp again;
            again.Open(vtest::U16(path).c_str(), CFMStreamExcp::kModeReadWrite, 0);
            report += "opened for writing\n";
        } catch (const StreamError& e) {
            if (e.GetOp() != Op::Lock) report += std::string("open for writing: ") + e.what() + "\n";
        }
        try {
            CFMStreamExcp mine;
            mine.Open(vtest::U16(own).c_str(), CFMStreamExcp::kModeCreate, 0);
            mine.Write("own", 3);
            mine.Close();
        } catch (const StreamError& e) {
            report += std::string("own file: ") + e.what() + "\n";
        }
        (void)!::write(toParent[1], report.data(), report.size());
        ::close(toParent[1]);
        (void)!::read(toChild[0], &byte, 1);
        ::_exit(0);
    }
    ::close(toParent[1]);
    ::close(toChild[0]);
    std::string report;
    char buffer[256];
    for (ssize_t n; (n = ::read(toParent[0], buffer, sizeof buffer)) > 0;) report.append(buffer, n);
    ::close(toParent[0]);
    EXPECT_EQ(report, "");
    EXPECT_EQ(Slurp(own), "own");

    // While the child lives on, the parent closes its file and opens it for writing again.
    copy.Discard();
    file.Close();
    CFMStreamExcp again;
    EXPECT_NO_THROW(again.Open(vtest::U16(path).c_str(), CFMStreamExcp::kModeReadWrite, 0));
    again.Close();
    EXPECT_EQ(Slurp(path), "parent");
    EXPECT_FALSE(std::filesystem::exists(copyPath));
    ::close(toChild[1]);
    int status = -1;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

size_t OpenDescriptors() {
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST_F(FMStreamTest, ReplacedFilesAreClosedAndTheirNamesKeepTheNewContent) {
    // More replaced files than the closing thread lets wait: the rest close on the caller's thread.
    constexpr int kFiles = 100;
    const size_t before = OpenDescriptors();
    for (int i = 0; i < kFiles; ++i) {
        const std::string target = dir.file("page" + std::to_string(i) + ".qzt");
        Spit(target, "old");
        CFMStreamExcp original;
        original.Open(vtest::U16(target).c_str(), 0x106, 0x2000000);
        CFMStreamExcp tmp;
        tmp.CreateTempBeside(vtest::U16(target).c_str());
        tmp.Write("new", 3);
        tmp.Commit();
        tmp.ReplaceFile(vtest::U16(target).c_str());
        original.DiscardReplaced();
        EXPECT_FALSE(original.IsOpen());
        original.DiscardReplaced(); // a closed stream is left alone
        tmp.Write("er", 2);
        tmp.Close();
        EXPECT_EQ(Slurp(target), "newer");
    }
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
    korvi::test::WaitForClosing();
    EXPECT_EQ(OpenDescriptors(), before);

    // A temporary goes as with Discard: closed at once and removed.
    const std::string target = dir.file("doc.qzt");
    Spit(target, "old content");
    CFMStreamExcp tmp;
    tmp.CreateTempBeside(vtest::U16(target).c_str());
    const std::string tmpName = vtest::U8(tmp.GetStreamName());
    tmp.Write("partial", 7);
    tmp.DiscardReplaced();
    EXPECT_FALSE(tmp.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(tmpName));
    EXPECT_EQ(Slurp(target), "old content");
    // The folders' notices queue goes, as replaced files do, on the closing thread.
    korvi::test::WaitForClosing();
    EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(FMStreamTest, AbandonedTemporariesLeaveNothingBehind) {
    std::string target = dir.file("doc.qzt");
    Spit(target, "old content");
    {
        CFMStreamExcp tmp;
        tmp.CreateTempBeside(vtest::U16(target).c_str());
        tmp.Write("partial", 7);
        korvi::test::FailRenameAt(1);
        EXPECT_EQ(FailureOf([&] { tmp.ReplaceFile(vtest::U16(target).c_str()); }), Op::Rename);
    } // destroyed without being moved into place
    {
        CFMStreamExcp tmp;
        tmp.CreateTempBeside(vtest::U16(target).c_str());
        tmp.Discard();
        EXPECT_FALSE(tmp.IsOpen());
    }
    EXPECT_EQ(Slurp(target), "old content");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    EXPECT_EQ(korvi::test::OpenStreamCount(), 0);
}

TEST_F(FMStreamTest, ABatchSyncsEachFolderOnceAtItsEnd) {
    std::filesystem::create_directory(dir.file("sub"));
    auto replace = [&](const std::string& target, const char* text) {
        Spit(target, "old");
        CFMStreamExcp tmp;
        tmp.CreateTempBeside(vtest::U16(target).c_str());
        tmp.Write(text, std::strlen(text));
        tmp.Commit();
        tmp.ReplaceFile(vtest::U16(target).c_str());
    };
    korvi::test::ResetStreamCounters();
    replace(dir.file("alone.bin"), "one");
    EXPECT_EQ(korvi::test::GetStreamCounters().folderSyncs, 1) << "without a batch: at once";
    korvi::test::ResetStreamCounters();
    {
        korvi::FolderSyncBatch outer;
        {
            korvi::FolderSyncBatch inner;
            replace(dir.file("a.bin"), "new a");
        }
        replace(dir.file("b.bin"), "new b");
        replace(dir.file("sub/c.bin"), "new c");
        EXPECT_EQ(korvi::test::GetStreamCounters().folderSyncs, 0);
        // Renamed already: the files hold their new content before the folders are synced.
        EXPECT_EQ(Slurp(dir.file("a.bin")), "new a");
        EXPECT_EQ(Slurp(dir.file("sub/c.bin")), "new c");
    }
    EXPECT_EQ(korvi::test::GetStreamCounters().folderSyncs, 2) << "the folder and its sub-folder";
}

TEST_F(FMStreamTest, CopyContentFromMirrorsTheSource) {
    Spit(dir.file("a.bin"), "source bytes");
    CFMStreamExcp src, tmp;
    src.Open(dir.wfile("a.bin").c_str(), 0x106, 0x2000000);
    src.Seek(3, 0);
    tmp.CreateTempBeside(dir.wfile("a.bin").c_str());
    tmp.Write("a much longer stale content", 27);
    tmp.CopyContentFrom(src);
    EXPECT_EQ(tmp.Tell(), 0u);
    EXPECT_EQ(src.Tell(), 3u);
    EXPECT_EQ(tmp.GetStreamSize(), 12u);
    char buf[12];
    tmp.Read(buf, 12);
    EXPECT_EQ(std::string(buf, 12), "source bytes");
}

// A copy in memory takes the source's bytes only as they are needed: reads and the flush see the
// source under the writes, dropped stretches read as zeros and are left out, a drop too small for
// a hole changes nothing, a large write goes to the file at once and smaller ones over it still
// win, and the bytes come in and go out with a few system calls however many writes lie between
// them.
TEST_F(FMStreamTest, ACopyFetchesWhatItNeedsAndLeavesOutWhatWasDropped) {
    const size_t size = 700000;
    std::string source(size, '\0');
    for (size_t i = 0; i < size; ++i) source[i] = static_cast<char>('a' + i % 23);
    Spit(dir.file("s.bin"), source);
    CFMStreamExcp src, tmp;
    src.Open(dir.wfile("s.bin").c_str(), 0x106, 0x2000000);
    tmp.CreateTempBeside(dir.wfile("s.bin").c_str());
    korvi::test::ResetStreamCounters();
    tmp.CopyContentFrom(src);
    std::string expected = source;
    auto write = [&](size_t at, const std::string& bytes) {
        tmp.Seek(static_cast<int64_t>(at), 0);
        tmp.Write(bytes.data(), bytes.size());
        expected.replace(at, bytes.size(), bytes);
    };
    auto drop = [&](size_t at, size_t count) {
        tmp.DropContent(at, count);
        if (count >= CFMStreamExcp::kDropMinimum)
            std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(at), count, '\0');
    };
    // Many small writes close together, a large drop with a write inside it, a large write over
    // the drop's end with a small one inside, a drop too small to matter, and a write that makes
    // the file longer.
    for (size_t at = 1000; at < 200000; at += 200) write(at, "0123456789");
    drop(300000, 200000);
    write(350000, std::string(5000, 'W'));
    write(400000, std::string(280000, 'L'));
    write(460000, "inside");
    drop(600000, 1000);
    write(size - 10, std::string(30, 'E'));
    // The last read touches the large write, which is in the file only.
    struct Read {
        size_t at, count;
    } reads[] = {{0, 50},        {995, 30},      {299990, 20},    {349990, 5020},
                 {380000, 1000}, {690000, 3000}, {size - 20, 40}, {459990, 20}};
    for (const Read& r : reads) {
        SCOPED_TRACE(r.at);
        std::string got(r.count, '?');
        tmp.Seek(static_cast<int64_t>(r.at), 0);
        tmp.Read(got.data(), got.size());
        EXPECT_TRUE(got == expected.substr(r.at, r.count));
    }
    tmp.Commit();
    const korvi::test::StreamCounters n = korvi::test::GetStreamCounters();
    EXPECT_LE(n.systemReads, 12);
    EXPECT_LE(n.systemWrites, 6);
    EXPECT_EQ(n.syncs, 1);
    tmp.ReplaceFile(dir.wfile("t.bin").c_str());
    tmp.Close();
    EXPECT_TRUE(Slurp(dir.file("t.bin")) == expected);
    EXPECT_TRUE(Slurp(dir.file("s.bin")) == source);
}

// The flush of a copy copies the source's large untouched stretches from file to file: every
// byte lands at its own place around the writes, the large write, the bytes a read fetched and
// the writes past the end. A copy of a file above 32 MiB keeps the stretches that DropContent
// gives up (as its copy on disk did), a smaller one leaves them out.
TEST_F(FMStreamTest, ACopysUntouchedStretchesReachTheFileAroundItsWrites) {
    for (const size_t size : {(size_t{3} << 20) + 321, (size_t{33} << 20) + 5}) {
        SCOPED_TRACE(size);
        const bool drops = size <= (size_t{32} << 20);
        std::string source(size, '\0');
        for (size_t i = 0; i < size; ++i) source[i] = static_cast<char>('a' + (i * 7 + i / 4096) % 26);
        Spit(dir.file("s.bin"), source);
        CFMStreamExcp src, tmp;
        src.Open(dir.wfile("s.bin").c_str(), 0x106, 0x2000000);
        tmp.CreateTempBeside(dir.wfile("s.bin").c_str());
        tmp.CopyContentFrom(src);
        std::string expected = source;
        auto write = [&](size_t at, const std::string& bytes) {
            tmp.Seek(static_cast<int64_t>(at), 0);
            tmp.Write(bytes.data(), bytes.size());
            if (expected.size() < at + bytes.size()) expected.resize(at + bytes.size(), '\0');
            expected.replace(at, bytes.size(), bytes);
        };
        write(0, "head");
        write(size / 5, std::string(300000, 'L'));
        write(size / 5 + 1000, "in the large one");
        tmp.DropContent(size / 2, 200000);
        if (drops) std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(size / 2), 200000, '\0');
        write(size / 2 + 50000, "inside the drop");
        // A read in the middle of an untouched stretch fetches a few of its bytes.
        std::string got(100, '?');
        tmp.Seek(static_cast<int64_t>(size * 3 / 4), 0);
        tmp.Read(got.data(), got.size());
        EXPECT_TRUE(got == expected.substr(size * 3 / 4, 100));
        write(size - 3, "past the end");
        tmp.Commit();
        tmp.ReplaceFile(dir.wfile("t.bin").c_str());
        tmp.Close();
        EXPECT_TRUE(Slurp(dir.file("t.bin")) == expected);
        EXPECT_TRUE(Slurp(dir.file("s.bin")) == source);
    }
}

// A copy that fails at a chunk leaves exactly the chunks before it (and half of a torn one) at
// their places, whether the system or memory carries the bytes.
TEST_F(FMStreamTest, ACopyCutShortLeavesTheChunksBeforeTheCutInPlace) {
    const size_t size = (size_t{7} << 19) + 99; // 3.5 MiB and a little
    std::string source(size, '\0');
    for (size_t i = 0; i < size; ++i) source[i] = static_cast<char>(i * 13 + i / 1000);
    Spit(dir.file("s.bin"), source);
    CFMStreamExcp src;
    src.Open(dir.wfile("s.bin").c_str(), 0x10102, 0x2000000);
    const struct Cut {
        int chunk;
        bool torn;
    } cuts[] = {{1, false}, {2, true}, {4, false}, {4, true}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(std::to_string(cut.chunk) + (cut.torn ? " torn" : ""));
        Spit(dir.file("d.bin"), std::string(size_t{4} << 20, 'z'));
        korvi::test::FailWriteAt(cut.chunk, cut.torn);
        EXPECT_EQ(FailureOf([&] { src.Copy(dir.wfile("d.bin").c_str(), 0, false); }), Op::Copy);
        korvi::test::ClearStreamFailures();
        const size_t whole = std::min(size, size_t(cut.chunk - 1) << 20);
        const size_t copied = std::min(size, whole + (cut.torn ? std::min(size - whole, size_t{1} << 20) / 2 : 0));
        const std::string now = Slurp(dir.file("d.bin"));
        ASSERT_EQ(now.size(), size_t{4} << 20);
        EXPECT_TRUE(now.substr(0, copied) == source.substr(0, copied));
        EXPECT_TRUE(now.substr(copied) == std::string(now.size() - copied, 'z'));
    }
    src.Copy(dir.wfile("d.bin").c_str(), 0, false);
    EXPECT_TRUE(Slurp(dir.file("d.bin")) == source);
}

// The system's own memory, not a test's room: far more than any machine has is refused when the
// scratch is made and when it would grow there, as a full disk refuses it, and what it holds stays.
TEST_F(FMStreamTest, AScratchInMemoryTakesNoMoreThanTheMemoryThereIs) {
    korvi::test::ScratchInMemory(true);
    constexpr uint64_t kHuge = uint64_t{1} << 60;
    const auto noRoom = [](const std::function<void()>& f, Op op) {
        try {
            f();
            ADD_FAILURE() << "no failure";
        } catch (const StreamError& e) {
            EXPECT_EQ(e.GetOp(), op);
            EXPECT_EQ(e.Errno(), ENOSPC);
            EXPECT_TRUE(e.OfScratch());
            const std::string said =
                "no room for the scratch copy in memory: " + std::to_string(kHuge) + " bytes, ";
            EXPECT_EQ(std::string(e.what()).rfind(said, 0), 0u) << e.what();
        }
    };
    CFMStreamExcp s;
    noRoom([&] { s.CreateScratch(kHuge); }, Op::Temp);
    EXPECT_FALSE(s.IsOpen());
    s.CreateScratch(4096);
    s.Write("abc", 3);
    noRoom([&] { s.SetStreamSize(kHuge); }, Op::Size);
    s.Seek(static_cast<int64_t>(kHuge - 1), 0);
    noRoom([&] { s.Write("d", 1); }, Op::Write);
    EXPECT_EQ(s.GetStreamSize(), 3u);
    char back[3] = {};
    s.Seek(0, 0);
    s.Read(back, 3);
    EXPECT_EQ(std::string(back, 3), "abc");
}

TEST_F(FMStreamTest, HooksFailTheChosenOperationAndCountAll) {
    CFMStreamExcp s;
    s.Open(dir.wfile("h.bin").c_str(), 0x126, 0x2000000);
    korvi::test::ResetStreamCounters();
    korvi::test::FailWriteAt(3);
    s.Write("a", 1);
    s.Write("b", 1);
    EXPECT_EQ(FailureOf([&] { s.Write("cccc", 4); }), Op::Write);
    s.Write("d", 1); // the hook fires once
    korvi::test::FailWriteAt(1, true);
    EXPECT_EQ(FailureOf([&] { s.Write("eeee", 4); }), Op::Write);
    korvi::test::FailSyncAt(2);
    s.Commit();
    EXPECT_EQ(FailureOf([&] { s.Commit(); }), Op::Sync);
    korvi::test::FailReadAt(1);
    s.Seek(0, 0);
    char c;
    EXPECT_EQ(FailureOf([&] { s.Read(&c, 1); }), Op::Read);
    korvi::test::FailTempAt(1);
    CFMStreamExcp tmp;
    EXPECT_EQ(FailureOf([&] { tmp.CreateTempBeside(dir.wfile("h.bin").c_str()); }), Op::Temp);
    korvi::test::StreamCounters n = korvi::test::GetStreamCounters();
    EXPECT_EQ(n.writes, 5);
    EXPECT_EQ(n.syncs, 2);
    EXPECT_EQ(n.reads, 1);
    EXPECT_EQ(n.temps, 1);
    s.Close();
    // The torn write left half of its bytes.
    EXPECT_EQ(Slurp(dir.file("h.bin")), "abdee");
}

} // namespace
