// The streams' threads of their own: the one that closes replaced files' descriptors, and the crew
// that syncs a commit's files side by side (FileThreads.cpp, with the commits they run).
#pragma once

#include <sys/types.h>

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <vector>

namespace korvi::threads {

// Set on the threads that help with a batch's syncs: they live on from batch to batch, and a block
// that goes on one of them (a stream that stays, flushed there) is freed rather than kept where no
// save would find it.
extern thread_local constinit bool t_keepsNoBlocks;

// The closes of replaced files' descriptors, made on a thread of their own: the close of the last
// descriptor of a file that a rename replaced is where the system frees that file's content, which
// costs about as much as writing it, and nothing waits for it. A few descriptors at most wait. The
// thread starts with the first one and is never stopped: the process's end closes whatever is left,
// as it does every descriptor. A process made by fork has no such thread and closes its own.
class Closer {
public:
    // Closes `fd` soon, or at once when the thread cannot take it.
    static void Hand(int fd) noexcept;

    // Returns once every descriptor handed so far is closed.
    static void Wait();

private:
    // Enough to keep up with a save batch's renames; beyond that the caller closes its own.
    static constexpr size_t kMostWaiting = 64;

    // Made once and never destroyed, so that the thread may outlive every static object.
    static Closer& Get();

    // Under m_lock: the thread of this process runs.
    bool Start() noexcept;

    void Run(pid_t self);

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::vector<int> m_waiting;
    size_t m_closing = 0;
    pid_t m_owner = 0; // the process whose thread closes the waiting descriptors
};

} // namespace korvi::threads
