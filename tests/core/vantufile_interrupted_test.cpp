// Saves and rewrites of a QZT file interrupted by I/O failures: each keeps the last good file.
#include <gtest/gtest.h>

#include "VantuFileTest.h"

using namespace vantufiletest;

namespace {

// ---- interrupted saves and rewrites -------------------------------------------------------------

// The last good save, and a second one that grows, shrinks and rewrites records, deletes one and
// adds one, so that it frees, splits and appends blocks.
struct SaveScenario {
    static void First(FakeTable& t, CVantuFile& f) {
        f.Create(&t, 0);
        t.Add(2, "header object");
        f.SetHeaderObject(1, 2);
        t.Add(5, std::string(20, 'b'), 1);
        t.Add(5, std::string(60, 'c'), 1);
        t.Add(5, std::string(8, 'd'), 1);
        t.Add(5, std::string(12, 'e'), 1);
        t.Save(f);
    }
    static void ChangeSecond(FakeTable& t) {
        t.Change(2, std::string(30, 'B'));
        t.Change(3, std::string(10, 'C'));
        t.Change(4, std::string(8, 'D'));
        t.Delete(5);
        t.Add(5, std::string(16, 'F'), 2);
    }
};

class InterruptedSaveTest : public VantuFileTest {
protected:
    // Bytes and content after the first save, and after a second save that did not fail.
    void SetUp() override {
        VantuFileTest::SetUp();
        {
            FakeTable t;
            CVantuFile f(WPath());
            SaveScenario::First(t, f);
            firstBytes = Slurp(Path());
            firstContent = t.Content();
            SaveScenario::ChangeSecond(t);
            korvi::test::ResetStreamCounters();
            t.Save(f);
            counters = korvi::test::GetStreamCounters();
            secondBytes = Slurp(Path());
            secondContent = t.Content();
        }
        std::filesystem::remove(Path());
    }

    std::string firstBytes, secondBytes;
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> firstContent, secondContent;
    korvi::test::StreamCounters counters;
};

TEST_F(InterruptedSaveTest, EveryFailingStepOfASaveKeepsTheLastGoodFile) {
    ASSERT_GT(counters.writes, 5);
    ASSERT_EQ(counters.syncs, 2); // the header write's and the commit's
    ASSERT_EQ(counters.renames, 1);
    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(counters)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        std::filesystem::remove(Path());
        FakeTable t;
        {
            CVantuFile f(WPath());
            SaveScenario::First(t, f);
            SaveScenario::ChangeSecond(t);
            step.arm();
            Failure e = Catch([&] { t.Save(f); });
            korvi::test::ClearStreamFailures();
            EXPECT_NE(e.code, L_OK);
            EXPECT_TRUE(e.code == L_ERROR_FILE_WRITE || e.code == L_FERROR_INTERNAL) << std::hex << e.code;
            // On disk: exactly the last good save, which opens with all its records; only a
            // failure after the header made the new file durable leaves the new one.
            std::string now = Slurp(Path());
            bool isNew = now == secondBytes;
            EXPECT_TRUE(now == firstBytes || (isNew && std::string(step.kind) == "sync"));
            std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
            EXPECT_EQ(Reopen(&content).code, L_OK);
            EXPECT_EQ(content, isNew ? secondContent : firstContent);

            // The same file and table go on: the next save completes the interrupted one.
            ASSERT_EQ(Catch([&] { t.Save(f); }).code, L_OK);
            EXPECT_EQ(Slurp(Path()), secondBytes);
        }
        EXPECT_EQ(FilesIn(dir.path()), 1u);
    }
}

TEST_F(InterruptedSaveTest, AnUnfinishedSaveIsDroppedAtClose) {
    FakeTable t;
    {
        CVantuFile f(WPath());
        SaveScenario::First(t, f);
        SaveScenario::ChangeSecond(t);
        // Records written, but the save never reaches its header.
        CLObjData buf;
        auto& o = t.objects.at(2);
        buf.SetType(o.type);
        buf.SetLocalId(2);
        buf.Append(o.data.data(), static_cast<uint32_t>(o.data.size()));
        f.WriteRecord(buf, &o.offset, &o.size);
        EXPECT_EQ(FilesIn(dir.path()), 2u); // the file and its working copy
    }
    EXPECT_EQ(Slurp(Path()), firstBytes);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

TEST_F(InterruptedSaveTest, EveryFailingStepOfARewriteKeepsTheLastGoodFile) {
    // The rewrite of the changed table, without failure, for its counts and its bytes.
    std::string rewritten;
    korvi::test::StreamCounters rc;
    {
        FakeTable t;
        CVantuFile f(WPath());
        SaveScenario::First(t, f);
        SaveScenario::ChangeSecond(t);
        t.DropDeleted();
        korvi::test::ResetStreamCounters();
        f.Rewrite();
        rc = korvi::test::GetStreamCounters();
        rewritten = Slurp(Path());
        std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
        f.Close();
        ASSERT_EQ(Reopen(&content).code, L_OK);
        EXPECT_EQ(content, secondContent);
        std::filesystem::remove(Path());
    }
    ASSERT_GT(rc.writes, 5);
    for (const vtest::StreamFailure& step : vtest::EveryStreamFailure(rc)) {
        SCOPED_TRACE(std::string(step.kind) + " " + std::to_string(step.n));
        std::filesystem::remove(Path());
        FakeTable t;
        {
            CVantuFile f(WPath());
            SaveScenario::First(t, f);
            SaveScenario::ChangeSecond(t);
            t.DropDeleted();
            auto places = t.objects;
            step.arm();
            Failure e = Catch([&] { f.Rewrite(); });
            korvi::test::ClearStreamFailures();
            EXPECT_TRUE(e.code == L_ERROR_FILE_WRITE || e.code == L_ERROR_FILE) << std::hex << e.code;
            EXPECT_EQ(Slurp(Path()), firstBytes);
            std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
            EXPECT_EQ(Reopen(&content).code, L_OK);
            EXPECT_EQ(content, firstContent);
            // The owner's places were not touched, and a second attempt succeeds.
            for (const auto& [id, o] : t.objects) EXPECT_EQ(o.offset, places.at(id).offset) << id;
            ASSERT_EQ(Catch([&] { f.Rewrite(); }).code, L_OK);
            EXPECT_EQ(Slurp(Path()), rewritten);
        }
        EXPECT_EQ(FilesIn(dir.path()), 1u);
    }
}

TEST_F(InterruptedSaveTest, WithoutATemporaryTheRewriteWorksInPlace) {
    FakeTable t;
    CVantuFile f(WPath());
    SaveScenario::First(t, f);
    SaveScenario::ChangeSecond(t);
    t.DropDeleted();
    korvi::test::FailTempAt(1);
    f.Rewrite();
    f.Close();
    std::map<uint32_t, std::tuple<uint32_t, uint32_t, std::string>> content;
    ASSERT_EQ(Reopen(&content).code, L_OK);
    EXPECT_EQ(content, secondContent);
    EXPECT_EQ(FilesIn(dir.path()), 1u);
}

} // namespace
