// A page file's block area read by the calling thread while it does not hold the manager's
// section, for the opening that follows under the section.
//
// A page's first use opens its file and scans its blocks, all inside the exported call that needs
// the page. When other threads use the section (CVantuManager::ReadAheadFor), the call reads the
// file's bytes first, with the section given up (before the call has done anything else, so no
// other call sees it half done), and takes the section again; the opening then finds the bytes
// already read, provided the file is still the same file, unchanged, and nothing in this process
// changed any file meanwhile. Otherwise it reads them itself, as it always did. Each thread keeps
// one read-ahead at most. An opening for reading opens on the very descriptor the bytes were read
// through (TakeDescriptor), and is then the same file by its making.
//
// The read-ahead also runs the opening's record checks over the bytes it read (those of the
// classes with a check of their own, which builds nothing: most of a page's records), so that
// the opening under the section skips the records that passed. A check fails exactly as it would
// in the opening, on the same bytes at the same file version; what fails ahead is simply not
// skipped, and the opening meets it and reports it as it always did.
//
// When every record of the area passes its check ahead (or is of the few whose check is their
// build, which reads their record only), the read-ahead also enters them all in an index of their
// own, as the opening's scan would enter them one by one; the opening then takes that index whole
// instead of scanning (IVantuFileOwner::AdoptScanned) and builds only those few to check them.
// Anything else the scan would meet (a record of another class without a check of its own, a
// record that fails, a block that cannot be followed, an id that is out of range or twice in the
// file) leaves no index ahead, and the opening scans as it always did.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/VantuFile.h"

class CLObjData;

namespace vantu::readahead {

// What the check of one record read ahead found.
enum class Outcome {
    kPassed, // the record's class has a check of its own and the record passes it
    kNotChecked, // the class has none (the opening builds such a record to check it)
    kFailed, // the check failed: nothing after it is checked ahead
};
// The opening's check of a record, run without the section: it may touch nothing that another
// thread changes and keeps nothing (CVantuObjList::CheckAhead). Read runs it under
// vantu::QuietErrors: a failure is thrown only, never recorded with the manager.
using RecordCheck = Outcome (*)(CLObjData& record) noexcept;

// The records of a block area entered ahead, in the owner's own form.
class PreparedIndex {
public:
    virtual ~PreparedIndex() = default;
};
// Enters a record (its block at `offset`, of length word `size`) in `index`, which is null before
// the first record and made by the first call. `passed`: the record passed its check ahead; else
// its class has no check of its own, and the opening builds it to check it. False when the opening
// must meet the record in its scan: then nothing is entered ahead.
using RecordIndex = bool (*)(std::unique_ptr<PreparedIndex>& index, const CLObjData& record, uint32_t offset,
                             uint32_t size, bool passed) noexcept;

// Without the section: reads the block area of the page file at `path` (from its header's objects
// start up to its index; nothing of a file whose header the opening refuses), notes the file's
// identity and runs `check` (when not null) on the records of the blocks, in file order, until one
// fails or a block cannot be followed. `changes` is korvi::FileChanges() taken under the section
// before it was given up. Whatever the thread read ahead before goes; a failure leaves nothing read
// ahead and raises nothing.
// With `index` as well, the records are entered ahead while `index` takes every one of them.
void Read(const std::u16string& path, uint64_t changes, RecordCheck check = nullptr,
          RecordIndex index = nullptr) noexcept;

// The records of a block area read ahead whose check passed: their blocks' offsets in the file,
// ascending, and the file version the check read them at; the index of every record of the area,
// when all of them passed and were entered ahead, else null.
struct Checked {
    std::vector<uint32_t> at;
    uint32_t version = 0;
    std::unique_ptr<PreparedIndex> index;
    // Nothing checked or entered ahead is left to use.
    void Forget() noexcept {
        at.clear();
        index.reset();
    }
};

// Under the section, for an opening of `path` for reading only: the descriptor this thread read
// the file at `path` ahead through, its size then and its header as read then, when nothing in
// this process changed a file since. The opening then works on the very file whose bytes were
// read ahead and takes them (Take with `onThatFile`) without a look at the path again. -1 when
// there is none; what was read ahead stays for Take either way.
int TakeDescriptor(const std::u16string& path, uint64_t& size,
                   uint8_t (&header)[CVantuFile::kHeaderSize]) noexcept;

// Under the section: the bytes [at, at + count) of the file at `path`, when this thread read
// exactly these ahead and the file is unchanged since; else null, and `checked` empty. The
// read-ahead is gone in both cases. `capacity` is the size of the returned block. `onThatFile`:
// the opening's stream is on the descriptor of TakeDescriptor, so the bytes are that file's.
// `indexHead`: the three words of the index header that lies right behind the area, when the
// read-ahead read them along (`haveIndexHead`).
CVantuFile::Block Take(const std::u16string& path, uint64_t at, uint64_t count, size_t& capacity,
                       Checked& checked, bool onThatFile, uint32_t (&indexHead)[3],
                       bool& haveIndexHead) noexcept;

// Lets go of what this thread read ahead and did not use.
void Drop() noexcept;

// Counts an index entered ahead that an opening took instead of scanning (test::IndexUsedCount).
void CountIndexUsed() noexcept;

namespace test {
// The read-aheads that an opening used, in the whole process.
uint64_t UsedCount() noexcept;
// The indexes entered ahead that an opening took instead of scanning, in the whole process.
uint64_t IndexUsedCount() noexcept;
} // namespace test

} // namespace vantu::readahead
