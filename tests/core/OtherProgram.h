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

} // namespace storagetest
