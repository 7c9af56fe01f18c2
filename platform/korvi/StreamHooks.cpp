// The streams' test hooks: their state, and the calls of korvi::test that set and read it.
#include "StreamHooks.h"

#include <cerrno>
#include <mutex>
#include <vector>

#include "FileThreads.h"
#include "korvi/FMStream.h"
#include "korvi/korvi.h"

namespace korvi::hooks {

// Holds process-wide switches, countdowns and counters, together with two recordings, and gives
// tests plain calls to set and read them. A test arms a failure or starts a recording, runs stream
// code that consults this same state, then reads the counters or a copy of a record. The switches
// and counters are separate atomics with no common lock, while both records share one mutex.
// ClearStreamFailures undoes armed failures but leaves counters and recordings alone.
Countdown g_failWrite, g_failRead, g_failSync, g_failRename, g_failTemp, g_failScratch, g_failFolderSync;
std::atomic<bool> g_refuseTemps{false};
std::atomic<bool> g_refuseRenames{false};
std::atomic<bool> g_partialWrite{false};
std::atomic<bool> g_refuseLocks{false};
// The error number an injected write or sync failure reports.
std::atomic<int> g_injectedError{EIO};
std::atomic<bool> g_scratchInMemory{false};
std::atomic<uint64_t> g_scratchRoom{0};
std::atomic<int> g_writes{0}, g_reads{0}, g_syncs{0}, g_renames{0}, g_temps{0}, g_opens{0};
std::atomic<int> g_systemWrites{0}, g_systemReads{0}, g_systemSizes{0}, g_folderSyncs{0};
std::atomic<bool> g_recording{false};
std::atomic<int> g_openStreams{0};

} // namespace korvi::hooks

using korvi::threads::Closer;
using namespace korvi::hooks;

uint64_t korvi::FileChanges() noexcept {
    // The counters only grow, but for a test's reset: one between two looks makes them equal again
    // only by chance, so a caller that must be sure compares the file itself as well.
    return uint64_t{unsigned(g_writes.load())} + unsigned(g_systemWrites.load()) + unsigned(g_renames.load()) +
           unsigned(g_temps.load());
}

namespace {

std::mutex g_eventsLock;
std::vector<std::string> g_events;
std::vector<korvi::test::FileOp> g_ops;

} // namespace

void korvi::hooks::Note(const std::string& event) {
    // Checked before locking, so an idle recording costs one atomic load. A thread already past
    // this check when recording stops still adds its event.
    if (!g_recording.load()) return;
    std::lock_guard<std::mutex> lock(g_eventsLock);
    g_events.push_back(event);
}

void korvi::hooks::NoteSync(const std::string& path8) {
    // Note tests the flag too; testing it here spares building the string when nothing records.
    if (g_recording.load()) Note("sync " + path8);
    if (g_recordingOps.load()) NoteOp(int(korvi::test::FileOp::Kind::Sync), path8, 0, nullptr, 0);
}

std::atomic<bool> korvi::hooks::g_recordingOps{false};

void korvi::hooks::NoteOp(int kind, const std::string& path8, uint64_t offset, const char* bytes, size_t count) {
    if (!g_recordingOps.load()) return;
    korvi::test::FileOp op;
    op.kind = static_cast<korvi::test::FileOp::Kind>(kind);
    op.path8 = path8;
    op.offset = offset;
    // With a count of 0 the pointer is not touched, so NoteSync can pass null.
    if (count) op.bytes.assign(bytes, count);
    // Locked only now, so copying the path and bytes does not hold up other threads.
    std::lock_guard<std::mutex> lock(g_eventsLock);
    g_ops.push_back(std::move(op));
}

namespace korvi::test {

void FailWriteAt(int n, bool partial) {
    // Stored before the countdown is armed, so the write that fails finds the mode already set.
    g_partialWrite.store(partial);
    // With n = 3, Hit takes left through 2 and 1 to 0 and returns true on the third call only.
    // Zero or a negative n disarms it.
    g_failWrite.left.store(n > 0 ? n : 0);
}
void FailReadAt(int n) { g_failRead.left.store(n > 0 ? n : 0); }
void FailSyncAt(int n) { g_failSync.left.store(n > 0 ? n : 0); }
void FailRenameAt(int n) { g_failRename.left.store(n > 0 ? n : 0); }
void FailTempAt(int n) { g_failTemp.left.store(n > 0 ? n : 0); }
void RefuseLocks(bool on) { g_refuseLocks.store(on); }
void RefuseTempsBeside(bool on) { g_refuseTemps.store(on); }
void RefuseRenames(bool on) { g_refuseRenames.store(on); }
void FailScratchAt(int n) { g_failScratch.left.store(n > 0 ? n : 0); }
void FailFolderSyncAt(int n) { g_failFolderSync.left.store(n > 0 ? n : 0); }
void ScratchInMemory(bool on) { g_scratchInMemory.store(on); }
void SetScratchRoom(uint64_t bytes) { g_scratchRoom.store(bytes); }

void InjectErrorNumber(int error) { g_injectedError.store(error); }

void ClearStreamFailures() {
    g_injectedError.store(EIO);
    g_failWrite.left.store(0);
    g_failRead.left.store(0);
    g_failSync.left.store(0);
    g_failRename.left.store(0);
    g_failTemp.left.store(0);
    g_failScratch.left.store(0);
    g_failFolderSync.left.store(0);
    g_scratchInMemory.store(false);
    g_scratchRoom.store(0);
    g_refuseTemps.store(false);
    g_refuseRenames.store(false);
    g_partialWrite.store(false);
    g_refuseLocks.store(false);
}

// The loads are not one snapshot: streams still running can change later counters while earlier
// ones are copied.
StreamCounters GetStreamCounters() {
    StreamCounters c;
    c.writes = g_writes.load();
    c.reads = g_reads.load();
    c.syncs = g_syncs.load();
    c.renames = g_renames.load();
    c.temps = g_temps.load();
    c.opens = g_opens.load();
    c.systemWrites = g_systemWrites.load();
    c.systemReads = g_systemReads.load();
    c.systemSizes = g_systemSizes.load();
    c.folderSyncs = g_folderSyncs.load();
    return c;
}

// Leaves g_openStreams alone, since it tracks streams open now. FileChanges falls back to zero
// here, as its four counters are among these.
void ResetStreamCounters() {
    g_writes.store(0);
    g_reads.store(0);
    g_syncs.store(0);
    g_renames.store(0);
    g_temps.store(0);
    g_opens.store(0);
    g_systemWrites.store(0);
    g_systemReads.store(0);
    g_systemSizes.store(0);
    g_folderSyncs.store(0);
}

int OpenStreamCount() { return g_openStreams.load(); }

void WaitForClosing() { Closer::Wait(); }

void RecordStreamEvents(bool on) {
    std::lock_guard<std::mutex> lock(g_eventsLock);
    // Cleared on starting only, so a stopped record stays readable; starting again discards it.
    if (on) g_events.clear();
    g_recording.store(on);
}

std::vector<std::string> StreamEvents() {
    std::lock_guard<std::mutex> lock(g_eventsLock);
    return g_events;
}

// Independent of RecordStreamEvents: either record can run alone, and with both on a sync enters
// both.
void RecordFileOps(bool on) {
    std::lock_guard<std::mutex> lock(g_eventsLock);
    if (on) g_ops.clear();
    g_recordingOps.store(on);
}

std::vector<FileOp> FileOps() {
    // The lock covers the copy, so a concurrent NoteOp cannot move the elements meanwhile.
    std::lock_guard<std::mutex> lock(g_eventsLock);
    return g_ops;
}

} // namespace korvi::test
