// Another program on the same files, for the tests of what two programs do beside each other: a
// child process made by fork (before it opens anything of its own) that runs its steps one at a
// time, each when the test asks for it, and answers with the line the step gives. Once its last
// step is done it lives on, holding whatever it holds, until the test lets it go or kills it.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "StorageTest.h"

namespace storagetest {

class OtherProgram {
public:
    using Step = std::function<std::string()>;
    explicit OtherProgram(std::vector<Step> steps) {
        int toChild[2], toParent[2];
        if (::pipe(toChild) != 0 || ::pipe(toParent) != 0) return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(toParent[0]);
            char go = 0;
            for (Step& step : steps) {
                if (::read(toChild[0], &go, 1) != 1) ::_exit(0);
                const std::string answer = step() + "\n";
                if (::write(toParent[1], answer.data(), answer.size()) != ssize_t(answer.size())) ::_exit(1);
            }
            // Let go with a word, not by the pipe's close alone: a program made later holds the
            // pipe's end as well.
            (void)!::read(toChild[0], &go, 1);
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(toParent[1]);
        m_to = toChild[1];
        m_from = toParent[0];
    }
    ~OtherProgram() {
        if (m_to >= 0) {
            // Only to a program that still lives: a pipe that nobody reads any more ends this one.
            const char go = 'g';
            int status = 0;
            if (m_pid > 0 && ::waitpid(m_pid, &status, WNOHANG) == 0) (void)!::write(m_to, &go, 1);
            ::close(m_to);
        }
        if (m_from >= 0) ::close(m_from);
        if (m_pid > 0) ::waitpid(m_pid, nullptr, 0);
    }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    // Starts the next step.
    void Start() {
        const char go = 'g';
        if (::write(m_to, &go, 1) != 1) m_gone = true;
    }
    // Whether the step's answer comes within `ms` (it is not taken).
    bool Answers(int ms) {
        pollfd p{m_from, POLLIN, 0};
        return ::poll(&p, 1, ms) == 1;
    }
    // The answer of the step started last: waits for it; "gone" when the program ended first.
    std::string Answer() {
        std::string line;
        char c = 0;
        while (!m_gone && ::read(m_from, &c, 1) == 1 && c != '\n') line.push_back(c);
        return c == '\n' ? line : "gone";
    }
    std::string Next() {
        Start();
        return Answer();
    }
    // Kills it as a crash would, and waits until it is gone.
    void Kill() {
        ::kill(m_pid, SIGKILL);
        int status = 0;
        ::waitpid(std::exchange(m_pid, -1), &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        ::close(std::exchange(m_to, -1));
    }

private:
    pid_t m_pid = -1;
    int m_to = -1, m_from = -1;
    bool m_gone = false;
};

// The pages of the logical document of an open storage, in its order.
inline std::vector<_LS_OBJID> PagesOf(_LS_OBJID storage) {
    std::vector<_LS_OBJID> pages;
    _LS_OBJID doc = 0;
    if (L_SGetLogicalDocument(storage, &doc) != L_OK || L_DDInitPageIterator(doc) != L_OK) return pages;
    for (;;) {
        _LS_OBJID page = 0;
        const VWCHAR* path = nullptr;
        if (L_DDNextPage(doc, &page, &path) != L_OK || page == 0) return pages;
        pages.push_back(page);
    }
}

// The background colour of the page file at `path`, opened read-only by itself.
inline uint32_t SavedColour(const std::u16string& path) {
    const _LS_OBJID page = L_OpenVantuPage(path.c_str(), 1);
    uint32_t colour = kUnreadable;
    if (page && L_PGGetBackgroundColor(page, &colour) != L_OK) colour = kUnreadable;
    if (page) L_CloseVantuPage(page);
    return colour;
}

// The files that two programs share in these tests: a storage "s.qzt" whose document has the pages
// "p1.qzt" and "p2.qzt" (coloured 1 and 2), with an output document "o.qzt" where asked, and a page
// file of its own, "q.qzt" (coloured 7); all closed, nothing else in the folder.
class ProgramsFiles : public Storage {
protected:
    void MakeFiles(bool withOutput) {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove_all(entry.path());
        const _LS_OBJID s = L_NewVantuStorage(storage.c_str(), 0);
        ASSERT_NE(s, 0u) << Last().message;
        const _LS_OBJID doc = L_SAddNewLogicalDocument(s);
        ASSERT_EQ(L_DDCloseDLogicalDocument(doc), L_OK);
        if (withOutput) {
            ASSERT_NE(L_SAddNewOutputDocument(s, output.c_str()), 0u) << Last().message;
        }
        for (uint32_t k = 1; k <= 2; ++k) {
            const _LS_OBJID page = L_DDAddNewPage(doc, Page(k).c_str());
            ASSERT_NE(page, 0u) << Last().message;
            ASSERT_EQ(L_PGSetBackgroundColor(page, k), L_OK);
            ASSERT_EQ(L_PGClosePage(page), L_OK);
        }
        ASSERT_EQ(L_CloseVantuStorage(s), L_OK);
        const _LS_OBJID q = L_NewVantuPage(single.c_str(), 0);
        ASSERT_NE(q, 0u);
        ASSERT_EQ(L_PGSetBackgroundColor(q, 7), L_OK);
        ASSERT_EQ(L_CloseVantuPage(q), L_OK);
    }
    std::u16string Page(uint32_t k) const { return dir.wfile("p" + std::to_string(k) + ".qzt"); }

    const std::u16string storage = dir.wfile("s.qzt");
    const std::u16string single = dir.wfile("q.qzt");
    const std::u16string output = dir.wfile("o.qzt");
};

} // namespace storagetest
