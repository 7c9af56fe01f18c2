// The test hooks of the file streams: the failure injection that lets the file layer's error paths
// be tested at every step, the counters of the streams' operations and system calls, and the
// record of their syncs, renames, made names and folder syncs (korvi::test in "korvi/FMStream.h").
// Every stream of the process shares them; the stream, its safe replacement and its threads count
// and fail here.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

namespace korvi::hooks {

struct Countdown {
    std::atomic<int> left{0};
    // True when this operation is the one chosen to fail.
    bool Hit() {
        int n = left.load();
        while (n > 0) {
            if (left.compare_exchange_weak(n, n - 1)) return n == 1;
        }
        return false;
    }
};

extern Countdown g_failWrite, g_failRead, g_failSync, g_failRename, g_failTemp, g_failScratch,
    g_failFolderSync;
// Every copy beside a file is refused, as in a folder that allows no new file.
extern std::atomic<bool> g_refuseTemps;
// Every rename of a copy over its file is refused, as in a folder that keeps its names.
extern std::atomic<bool> g_refuseRenames;
extern std::atomic<bool> g_partialWrite;
// Every lock fails as on a file system without locks.
extern std::atomic<bool> g_refuseLocks;
// The error number an injected write or sync failure reports.
extern std::atomic<int> g_injectedError;
// Scratch files are made in memory only; the room of each one made (0: the system's).
extern std::atomic<bool> g_scratchInMemory;
extern std::atomic<uint64_t> g_scratchRoom;
extern std::atomic<int> g_writes, g_reads, g_syncs, g_renames, g_temps, g_opens;
extern std::atomic<int> g_systemWrites, g_systemReads, g_systemSizes, g_folderSyncs;
extern std::atomic<bool> g_recording;
// The streams that hold an open file.
extern std::atomic<int> g_openStreams;

// Notes the event while a recording is on.
void Note(const std::string& event);
// Notes a sync of the file that succeeded.
void NoteSync(const std::string& path8);

// Whether file operations are recorded (korvi::test::RecordFileOps), and the record of one.
extern std::atomic<bool> g_recordingOps;
void NoteOp(int kind, const std::string& path8, uint64_t offset, const char* bytes, size_t count);

} // namespace korvi::hooks
