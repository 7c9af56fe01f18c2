#define VANTU_UNIT "VantuFile"

// The index that maps local ids to blocks: read from the file's stored index, or made by the scan
// of its blocks (which keeps the block area for an owner that builds on first use), and written at
// a save, after the joining of free blocks or the compaction of a sparse file.
#include "core/VantuFile.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/AbsentIdSets.h"
#include "core/ReadAhead.h"
#include "core/VantuFile_BlockReader.h"
#include "core/VantuFile_Internal.h"
#include "core/VantuFile_Layout.h"

using namespace vantu::vfile;

// ---- index --------------------------------------------------------------------------------------

void CVantuFile::ReadWords(CFMStreamExcp& s, uint64_t offset, uint32_t* words, size_t count) {
    uint8_t raw[16];
    s.Seek(static_cast<int64_t>(offset), 0);
    s.Read(raw, count * 4);
    for (size_t i = 0; i < count; ++i) words[i] = GetU32(raw + 4 * i);
}

uint32_t CVantuFile::ReadIndex() {
    return FILE_GUARD(L_ERROR_FILE_READ, "", {
        CFMStreamExcp& s = Io();
        uint64_t size = s.GetStreamSize();
        uint64_t at = m_indexOffset;
        if (at + kIndexHeaderSize > size) FAIL(L_FERROR_FILEFORMAT, "");
        uint32_t words[3];
        ReadWords(s, at, words, 3);
        uint32_t recordCount = words[0], freeCount = words[1], maxId = words[2];
        if (maxId >= kIndexMaxId) FAIL(L_FERROR_INDEX, "Too many Index");
        // The whole index must lie in the file before anything is allocated for it.
        uint64_t need =
            kIndexHeaderSize + uint64_t{kIndexEntrySize} * recordCount + uint64_t{kFreeEntrySize} * freeCount;
        if (need > size - at) FAIL(L_FERROR_FILEFORMAT, "");
        if (!m_owner) FAIL(L_FERROR_INTERNAL, "");

        std::vector<uint8_t> raw(static_cast<size_t>(need - kIndexHeaderSize));
        if (!raw.empty()) s.Read(raw.data(), raw.size());
        // Every place must be a block of the block area: a record at 24 or later that ends at
        // the index offset at the latest.
        auto inBlocks = [&](uint32_t offset, uint32_t length) {
            return offset >= kObjectsStart && uint64_t{offset} + kBlockHeadSize + length <= m_indexOffset;
        };
        const uint8_t* p = raw.data();
        uint32_t highest = 0;
        for (uint32_t i = 0; i < recordCount; ++i, p += kIndexEntrySize) {
            uint32_t type = GetU32(p + 4);
            if (type == 0) continue;
            if (!inBlocks(GetU32(p + 8), GetU32(p + 12)) || GetU32(p + 12) < 8) FAIL(L_FERROR_FILEFORMAT, "");
            highest = std::max(highest, GetU32(p));
        }
        std::vector<VantuFreeBlock> freeBlocks;
        freeBlocks.reserve(freeCount);
        for (uint32_t i = 0; i < freeCount; ++i, p += kFreeEntrySize) {
            VantuFreeBlock fb{GetU32(p), GetU32(p + 4)};
            if (!inBlocks(fb.offset, fb.size)) FAIL(L_FERROR_FILEFORMAT, "");
            freeBlocks.push_back(fb);
        }

        m_owner->ClearIndex();
        p = raw.data();
        for (uint32_t i = 0; i < recordCount; ++i, p += kIndexEntrySize) {
            uint32_t type = GetU32(p + 4);
            if (type == 0) continue;
            m_owner->InsertIndexRecord(GetU32(p), type, GetU32(p + 8), GetU32(p + 12));
        }
        m_freeBlocks = std::move(freeBlocks);
        // New ids continue above every id the file holds, whatever max id it stored.
        return std::max(maxId, highest);
    });
}

void CVantuFile::RebuildIndex(uint64_t size) {
    FILE_GUARD(L_ERROR_FILE_READ, "", {
        CFMStreamExcp& s = Io();
        if (!m_owner) FAIL(L_FERROR_INTERNAL, "");
        const uint64_t end = m_indexOffset;
        m_owner->ClearIndex();
        DropStoredImage();
        CLObjData buffer;
        std::vector<uint32_t> found;
        const bool onFirstUse = m_owner->BuildsOnFirstUse();
        const uint64_t available = std::min(size, end);
        const uint64_t area = available > m_objectsStart ? available - m_objectsStart : 0;
        // The blocks are read in sequential chunks; the checks below see the same bytes in the same
        // order as block-by-block reads would. For an owner that builds on first use the one chunk
        // is the whole block area, kept afterwards.
        const bool keep = onFirstUse && area != 0 && area <= KeptAreaLimit();
        // The records of those bytes that passed their check there, at the version read here.
        vantu::readahead::Checked checked;
        // The index header's three words, once read.
        uint32_t words[3];
        bool haveIndexHead = false;
        // The calling thread may have read the area already, without the section, and the index
        // header behind it along with it.
        Block ahead;
        size_t aheadCapacity = 0;
        const bool onAheadFile = std::exchange(m_onAheadFile, false);
        if (keep) {
            ahead = vantu::readahead::Take(m_path, m_objectsStart, area, aheadCapacity, checked, onAheadFile,
                                           words, haveIndexHead);
            if (checked.version != m_version) checked.Forget();
            // Words read ahead from behind an area the header placed elsewhere are not this one's.
            haveIndexHead = haveIndexHead && ahead && available == end;
        }
        // The index's header lies right behind the block area: a kept area read here takes it along
        // when the file holds it, instead of a read of its own after the scan.
        const uint64_t withHead = keep && !ahead && available == end && size - end >= kIndexHeaderSize
                                      ? uint64_t{kIndexHeaderSize}
                                      : 0;
        BlockReader chunks(s, available + withHead, keep ? static_cast<size_t>(area + withHead) : kScanWindow);
        if (ahead) chunks.Adopt(std::move(ahead), aheadCapacity, m_objectsStart, static_cast<size_t>(area));
        // A kept area is read before the first block (the read the first block's head would make)
        // and kept at once: the records built while the scan runs (the storage's header, its
        // document) then share it as those built later do, instead of copying their parts.
        BlockChain chain(m_objectsStart, end);
        if (keep && chain.HeadInside()) {
            STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { chunks.Get(m_objectsStart, area); });
            size_t capacity = 0;
            if (Block chunk = chunks.TakeChunk(m_objectsStart, area + withHead, capacity)) {
                if (withHead) {
                    for (size_t i = 0; i < 3; ++i) words[i] = GetU32(chunk.get() + area + 4 * i);
                    haveIndexHead = true;
                }
                // Should the share's own allocation fail, the deleter still gives the block back.
                m_image = std::shared_ptr<uint8_t>(chunk.release(), SpareGive{capacity});
                m_imageAt = m_objectsStart;
                m_imageSize = static_cast<size_t>(area);
            }
        }
        // The kept area is the whole block area, its bytes read in place, when it ends at the index
        // (a file cut short leaves it shorter: then what lies past it goes through the reader,
        // which fails as a read from the file does).
        const uint8_t* const kept = m_image.get();
        const bool keptWhole = kept && m_imageAt == m_objectsStart && m_imageSize == end - m_objectsStart;
        m_readsOnUse = onFirstUse && area != 0 && !keptWhole;
        // The records all entered ahead, from the bytes kept here, which are the whole block area;
        // those not checked there are checked here, in file order, as the scan would check them.
        std::vector<uint32_t> unchecked;
        const bool adopted =
            checked.index && keptWhole && m_owner->AdoptScanned(*checked.index, found, unchecked);
        if (adopted) {
            vantu::readahead::CountIndexUsed();
            for (const uint32_t at : unchecked) {
                LendBlockRecord(buffer, kept + (at - m_imageAt), m_version);
                m_owner->CheckScannedRecord(buffer);
            }
        }
        // A refused block refuses the file: a chain that leaves the block area with the format's
        // error, a record too short for its ids as a read of that record does.
        auto refuse = [&](BlockFault fault) {
            if (fault == BlockFault::kOutside) FAIL(L_FERROR_FILEFORMAT, "");
            if (fault == BlockFault::kShortRecord) FAIL(L_ERROR_FILE_READ, "Bad File Format");
        };
        // The owner that builds on first use takes the record in `buffer`, where the scan holds it,
        // without a copy. The scan meets the blocks in the order the read-ahead's checks did. (Once
        // a record: inlined in both walks, as the scan was written before it served two.)
        size_t nextChecked = 0;
        auto scanned = [&](uint64_t at, uint32_t length) __attribute__((always_inline)) {
            found.push_back(buffer.GetLocalId());
            const bool wasChecked = nextChecked < checked.at.size() && checked.at[nextChecked] == at;
            nextChecked += wasChecked;
            m_owner->AddScannedRecord(buffer, static_cast<uint32_t>(at), length, wasChecked);
        };
        if (adopted) {
            // Every record is entered already.
        } else if (keptWhole) {
            refuse(WalkHeldBlocks(chain, kept, m_imageAt, [&](const HeldBlock& b) {
                if (b.type != 0) {
                    LendBlockRecord(buffer, b.bytes, m_version);
                    scanned(b.at, b.length);
                }
                return true;
            }));
        } else {
            BlockReader image(s, kept, m_imageAt, m_imageSize);
            BlockReader& in = kept ? image : chunks;
            for (; chain.More(); chain.Next()) {
                if (!chain.HeadInside()) refuse(BlockFault::kOutside);
                const uint64_t pos = chain.At();
                uint32_t head[2];
                STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { in.Words(pos, head, 2); });
                refuse(chain.Take(head[0], head[1]));
                // A free block's stale bytes are never read: only its length matters here.
                if (head[0] == 0) continue;
                if (onFirstUse) {
                    // The block's bounds are checked: only its ids and its data are left to read.
                    const uint32_t dataLength = head[1] - 8;
                    uint32_t ids[2];
                    STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream", { in.Words(pos + kBlockHeadSize, ids, 2); });
                    const uint8_t* data = nullptr;
                    if (dataLength)
                        STREAM_STEP(L_ERROR_FILE_READ, "Objects Stream",
                                    { data = in.Get(pos + kRecordHeadSize, dataLength); });
                    buffer.Borrow(data, dataLength);
                    buffer.SetType(head[0]);
                    buffer.SetLocalId(ids[0]);
                    buffer.SetParentId(ids[1]);
                    buffer.SetVersion(m_version);
                    scanned(pos, head[1]);
                } else {
                    uint64_t length = 0;
                    ReadRecordAt(in, buffer, pos, end, &length);
                    found.push_back(buffer.GetLocalId());
                    m_owner->AddLoadedObject(buffer, static_cast<uint32_t>(pos),
                                             static_cast<uint32_t>(length));
                }
                in.Forget();
            }
        }
        if (uint64_t{m_indexOffset} + kIndexHeaderSize > size) FAIL(L_FERROR_FILEFORMAT, "");
        if (!haveIndexHead) ReadWords(s, m_indexOffset, words, 3);
        const uint32_t storedFree = words[1];
        uint32_t maxId = words[2];
        // Blocks usually lie in ascending id already: then there is nothing to sort.
        if (!std::is_sorted(found.begin(), found.end())) std::sort(found.begin(), found.end());
        if (!found.empty()) maxId = std::max(maxId, found.back());
        if (maxId >= kIdLimit) FAIL(L_FERROR_INDEX, "Too many Index");

        CLAbsentIdSets* sets = m_owner->GetAbsentIdSets();
        uint16_t page = m_owner->GetPage();
        if (sets && !sets->HasPage(page)) {
            if (storedFree == 0) {
                sets->AddPage(page);
            } else if (maxId != 0) {
                // Each gap between the ids found goes in as one range, however long it is.
                uint32_t prev = 0;
                for (uint32_t id : found) {
                    if (id == 0 || id == prev) continue;
                    if (id > prev + 1) sets->AddRange(page, prev + 1, id - 1);
                    prev = id;
                }
                if (maxId > prev) sets->AddRange(page, prev + 1, maxId);
            }
        }
        m_owner->SetMaxId(maxId);
    });
}

void CVantuFile::DropStoredImage() noexcept {
    m_image.reset();
    m_imageAt = 0;
    m_imageSize = 0;
}

std::shared_ptr<uint8_t> CVantuFile::ShareStored(const void* bytes, size_t n, size_t part) const noexcept {
    const uint8_t* p = static_cast<const uint8_t*>(bytes);
    const uint8_t* area = m_image.get();
    if (!area || p < area || n > m_imageSize || static_cast<size_t>(p - area) > m_imageSize - n) return nullptr;
    if (part == 0 || n < m_imageSize / part) return nullptr;
    return std::shared_ptr<uint8_t>(m_image, const_cast<uint8_t*>(p));
}

RECERR CVantuFile::WriteIndex() {
    FILE_GUARD(L_ERROR_FILE_WRITE, "", {
        if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
        if (!m_owner) FAIL(L_FERROR_INTERNAL, "");
        std::vector<VantuIndexEntry> entries;
        m_owner->GetIndexEntries(entries);
        if (!CompactIfSparse(entries)) JoinFreeBlocks(BeginChange());
        WriteIndexTo(BeginChange(), entries, m_indexOffset, m_freeBlocks);
    });
    return L_OK;
}

void CVantuFile::JoinFreeBlocks(CFMStreamExcp& s) {
    if (m_freeBlocks.size() < 2) return;
    // The list positions in file order.
    std::vector<size_t> byOffset(m_freeBlocks.size());
    for (size_t i = 0; i < byOffset.size(); ++i) byOffset[i] = i;
    std::sort(byOffset.begin(), byOffset.end(),
              [&](size_t a, size_t b) { return m_freeBlocks[a].offset < m_freeBlocks[b].offset; });
    std::vector<bool> joined(m_freeBlocks.size(), false);
    auto dropJoined = [&] {
        size_t kept = 0;
        for (size_t i = 0; i < m_freeBlocks.size(); ++i)
            if (!joined[i]) m_freeBlocks[kept++] = m_freeBlocks[i];
        m_freeBlocks.resize(kept);
    };
    try {
        for (size_t first = 0; first < byOffset.size();) {
            const uint64_t start = m_freeBlocks[byOffset[first]].offset;
            uint64_t end = start + kBlockHeadSize + m_freeBlocks[byOffset[first]].size;
            size_t next = first + 1;
            while (next < byOffset.size() && m_freeBlocks[byOffset[next]].offset == end &&
                   end + kBlockHeadSize + m_freeBlocks[byOffset[next]].size - start - kBlockHeadSize <= kU32Max)
                end += kBlockHeadSize + m_freeBlocks[byOffset[next++]].size;
            if (next - first > 1) {
                const uint32_t size = static_cast<uint32_t>(end - start - kBlockHeadSize);
                // One head over the run; the list follows each run as soon as its head is written,
                // so that a failure leaves list and blocks in agreement.
                WriteFreeHead(s, static_cast<uint32_t>(start), size);
                size_t keep = byOffset[first];
                for (size_t k = first; k < next; ++k) keep = std::min(keep, byOffset[k]);
                for (size_t k = first; k < next; ++k) joined[byOffset[k]] = byOffset[k] != keep;
                m_freeBlocks[keep] = VantuFreeBlock{static_cast<uint32_t>(start), size};
                DropStale(s, static_cast<uint32_t>(start), size);
            }
            first = next;
        }
    } catch (...) {
        dropJoined();
        throw;
    }
    dropJoined();
}

// ---- compaction ---------------------------------------------------------------------------------

namespace {
// The file size up to which the compaction rule takes a save copy to be made in memory.
std::atomic<uint64_t> g_copiedInMemory{CVantuFile::kCopiedInMemory};
// The largest block area an opening keeps whole.
std::atomic<uint64_t> g_keptAreaLimit{CVantuFile::kKeptAreaLimit};
} // namespace

uint64_t CVantuFile::KeptAreaLimit() noexcept { return g_keptAreaLimit.load(std::memory_order_relaxed); }

void vantu::test::SetKeptAreaLimit(uint64_t bytes) {
    g_keptAreaLimit.store(bytes != 0 ? bytes : CVantuFile::kKeptAreaLimit, std::memory_order_relaxed);
}

void vantu::test::SetCopiedInMemory(uint64_t bytes) {
    g_copiedInMemory.store(bytes != 0 ? bytes : CVantuFile::kCopiedInMemory, std::memory_order_relaxed);
}

// The share of a file's live content that its free space must pass for a save to pack it, for a
// file of `size` bytes (see kCompactShare).
static uint64_t CompactShare(uint64_t size) {
    return size > g_copiedInMemory.load(std::memory_order_relaxed) ? CVantuFile::kCompactShare : 1;
}

bool CVantuFile::IsSparse(const std::vector<VantuIndexEntry>& entries, uint64_t& live) const {
    live = 0;
    if (!CanPack()) return false;
    for (const VantuIndexEntry& e : entries) {
        // An entry without a place in the blocks (nothing to copy from) leaves the file as it is.
        if (e.offset < kObjectsStart || e.size < 8 || uint64_t{e.offset} + kBlockHeadSize + e.size > m_indexOffset)
            return false;
        live += kBlockHeadSize + e.size;
    }
    return IsSparse(live, entries.size());
}

bool CVantuFile::IsSparse(uint64_t live, size_t entries) const {
    const uint64_t index = kIndexHeaderSize + uint64_t{kIndexEntrySize} * entries;
    const uint64_t now = uint64_t{m_indexOffset} + index + uint64_t{kFreeEntrySize} * m_freeBlocks.size();
    return CanPack() && Sparse(now, kHeaderSize + live + index);
}

bool CVantuFile::CanPack() const {
    // Only a save through a copy compacts: the packed records go to a fresh file beside the
    // original, never over it.
    return !m_inPlace && !IsReadOnly() && m_stream.IsOpen() && !m_stream.IsReadOnly();
}

bool CVantuFile::Sparse(uint64_t now, uint64_t compact) {
    return now >= compact + kCompactSlack && now - compact > compact / CompactShare(now);
}

bool CVantuFile::MayPack(uint64_t keptLive, size_t entries, size_t changes) const {
    if (m_work.IsOpen() || !m_owner || !CanPack() || m_indexOffset < kObjectsStart) return false;
    // The changes add to the block area only the records they write, which are live: the free
    // bytes after the save are at most the area's bytes that the kept records do not fill, and
    // each change adds at most one free entry.
    const uint64_t area = m_indexOffset - kObjectsStart;
    if (area < keptLive) return true; // not a file these figures describe: the plan tells
    const uint64_t index = kIndexHeaderSize + uint64_t{kIndexEntrySize} * entries;
    const uint64_t compact = kHeaderSize + keptLive + index;
    return Sparse(compact + area - keptLive + uint64_t{kFreeEntrySize} * (m_freeBlocks.size() + changes), compact);
}

bool CVantuFile::CompactIfSparse(std::vector<VantuIndexEntry>& entries) {
    uint64_t live = 0;
    return IsSparse(entries, live) && Pack(entries, {}, live);
}

bool CVantuFile::Pack(std::vector<VantuIndexEntry>& entries, const std::vector<const CLObjData*>& records,
                      uint64_t live) {
    CFMStreamExcp fresh;
    std::vector<size_t> order(entries.size());
    std::vector<uint32_t> places(entries.size());
    uint64_t end = kObjectsStart;
    try {
        RefuseInherited();
        fresh.CreateTempBeside(TargetName().c_str());
        CFMStreamExcp& from = Io();
        // The records keep their order in the file: read and written front to back. The entries
        // mostly come in that order already (local ids follow the order of the records' writes).
        bool sorted = true;
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
            if (i != 0 && entries[i].offset < entries[i - 1].offset) sorted = false;
        }
        if (!sorted)
            std::sort(order.begin(), order.end(),
                      [&](size_t a, size_t b) { return entries[a].offset < entries[b].offset; });
        uint8_t h[kHeaderSize];
        HeaderBytes(h, static_cast<uint32_t>(kObjectsStart + live));
        fresh.Seek(0, 0);
        fresh.Write(h, sizeof h);
        BlockReader in(from, m_indexOffset, kScanWindow);
        for (size_t i : order) {
            const VantuIndexEntry& e = entries[i];
            const size_t n = kBlockHeadSize + e.size;
            if (i < records.size() && records[i]) {
                WriteRecordAt(fresh, *records[i], static_cast<uint32_t>(end), e.size);
            } else {
                const uint8_t* p = in.Get(e.offset, n);
                // Only the records the entries name are copied: anything else leaves the file as it is.
                if (GetU32(p) != e.type || GetU32(p + 4) != e.size || GetU32(p + 8) != e.localId) {
                    fresh.Discard();
                    return false;
                }
                fresh.Write(p, n);
            }
            places[i] = static_cast<uint32_t>(end);
            end += n;
        }
    } catch (const std::exception&) {
        // A compaction that cannot be made leaves the save to go on as it would without it.
        fresh.Discard();
        return false;
    } catch (CLError* e) {
        e->Erase();
        fresh.Discard();
        return false;
    }
    // The fresh file is the save copy from here on; the save's index and header complete it.
    m_work.Discard();
    m_work = std::move(fresh);
    m_freeBlocks.clear();
    m_indexOffset = static_cast<uint32_t>(end);
    // Every record has a new place: none is read from the scan's bytes again.
    DropStoredImage();
    for (size_t i = 0; i < entries.size(); ++i) {
        entries[i].offset = places[i];
        m_owner->SetRecordPlace(entries[i].localId, places[i], entries[i].size);
    }
    return true;
}

// ---- the stored index ---------------------------------------------------------------------------

// The stored index entries and free entries are the little-endian images of these structures.
static_assert(std::endian::native == std::endian::little);
static_assert(sizeof(VantuIndexEntry) == CVantuFile::kIndexEntrySize &&
              std::is_trivially_copyable_v<VantuIndexEntry> && offsetof(VantuIndexEntry, localId) == 0 &&
              offsetof(VantuIndexEntry, type) == 4 && offsetof(VantuIndexEntry, offset) == 8 &&
              offsetof(VantuIndexEntry, size) == 12);
static_assert(sizeof(VantuFreeBlock) == CVantuFile::kFreeEntrySize &&
              std::is_trivially_copyable_v<VantuFreeBlock> && offsetof(VantuFreeBlock, offset) == 0 &&
              offsetof(VantuFreeBlock, size) == 4);

void CVantuFile::WriteIndexTo(CFMStreamExcp& s, const std::vector<VantuIndexEntry>& entries, uint32_t at,
                              const std::vector<VantuFreeBlock>& free) {
    if (IsReadOnly()) FAIL(L_FERROR_INTERNAL, "ReadOnly");
    uint8_t head[kIndexHeaderSize];
    PutU32(head, 0);
    PutU32(head + 4, 0);
    PutU32(head + 8, m_owner->GetMaxId());
    STREAM_STEP(L_ERROR_FILE_WRITE, "", {
        s.Seek(at, 0);
        s.Write(head, sizeof head);
        if (!entries.empty()) s.Write(entries.data(), entries.size() * kIndexEntrySize);
        if (!free.empty()) s.Write(free.data(), free.size() * kFreeEntrySize);
        uint8_t counts[8];
        PutU32(counts, static_cast<uint32_t>(entries.size()));
        PutU32(counts + 4, static_cast<uint32_t>(free.size()));
        s.Seek(at, 0);
        s.Write(counts, sizeof counts);
    });
}

void CVantuFile::Flush() {
    PATH_GUARD(L_FERROR_INTERNAL, L_FERROR_INTERNAL, {
        if (IsReadOnly()) return;
        WriteIndex();
        WriteHeader();
    });
}
