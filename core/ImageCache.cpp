// Hands page images out and takes them back, with a short first-in, first-out list of released
// ones in between. Take moves an image from the list to the caller and Insert moves it back,
// evicting from the front. Insert, Drop, DropSlot, ReleaseAll and the destructor end in Release,
// which chooses the kernel or the callbacks by the entry's kind. GetFromCallBacks and
// ReleaseToCallBacks work on the registered callbacks alone and leave the list untouched.
// KernelSettingsScope stands apart: it swaps the kernel's current session id for the length of a
// scope.
#define VANTU_UNIT "ImageCache"

#include "core/ImageCache.h"

#include <cxxabi.h>

#include <algorithm>
#include <utility>

#include "VantuError.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace {
// The cache is the manager's: its log entries name the manager's source unit.
constexpr const char kManagerUnit[] = "VantuMgr";
} // namespace

// ---- kernel settings scope ------------------------------------------------------------------------

namespace vantu {

// The current id is read in the initializer, before kSetSID can change it. When creation fails,
// m_live stays false and the destructor only sets the saved id again.
KernelSettingsScope::KernelSettingsScope(uint32_t base) : m_saved(kGetSID()) {
    KSID made = 0;
    // Without a new collection there is nothing to make current or to delete: the work then runs
    // in the current settings.
    m_created = kRecCreateSettingsCollection(base, &made);
    if (m_created == TESMO_OK) {
        m_made = made;
        m_live = true;
        kSetSID(made);
    }
}

KernelSettingsScope::~KernelSettingsScope() {
    // The saved id goes back first, so the collection deleted next is no longer the current one.
    kSetSID(m_saved);
    if (m_live) kRecDeleteSettingsCollection(m_made);
}

uint32_t KernelSettingsScope::Current() { return kGetSID(); }

} // namespace vantu

// ---- entries ----------------------------------------------------------------------------------------

bool CImageCache::Entry::Matches(const Entry& key) const {
    // Image and extra take no part in the match. The kinds never mix: a key of slot 2, page 7
    // finds only an entry of slot 2, page 7, and a file key passes over application entries
    // whatever their path and index hold.
    if (key.IsAppImage()) return IsAppImage() && slot == key.slot && appPageId == key.appPageId;
    return !IsAppImage() && index == key.index && path == key.path;
}

CImageCache::Entry CImageCache::Entry::App(uint16_t slot, uint32_t appPageId, HIMAGE image, uint64_t extra) {
    Entry e;
    e.slot = slot;
    e.appPageId = appPageId;
    e.image = image;
    e.extra = extra;
    return e;
}

CImageCache::Entry CImageCache::Entry::File(const VWCHAR* path, uint32_t index, HIMAGE image) {
    Entry e;
    // Assigning a null pointer to a string is undefined, so a null path leaves the key's path
    // empty.
    if (path) e.path = path;
    e.index = index;
    e.image = image;
    return e;
}

CImageCache::~CImageCache() { ReleaseAll(nullptr); }

// ---- callbacks ----------------------------------------------------------------------------------------

void CImageCache::AddCallBack(IMAGEBLOCKCALLBACK callback) {
    for (CallBack& c : m_callbacks) {
        // A function registered twice keeps its first place with a refCount of 2: it is asked once
        // per request and needs two removals to go.
        if (c.function == callback) {
            ++c.refCount;
            return;
        }
    }
    m_callbacks.push_back(CallBack{callback, vantu::kImageBlockKind, 1});
}

void CImageCache::RemoveCallBack(IMAGEBLOCKCALLBACK callback) {
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                           [&](const CallBack& c) { return c.function == callback; });
    if (it == m_callbacks.end()) return;
    if (it->refCount <= 1) {
        m_callbacks.erase(it);
    } else {
        --it->refCount;
    }
}

uint32_t CImageCache::CallBackCount(IMAGEBLOCKCALLBACK callback) const {
    for (const CallBack& c : m_callbacks)
        if (c.function == callback) return c.refCount;
    return 0;
}

void CImageCache::GetFromCallBacks(uint32_t operation, uint16_t slot, uint32_t appPageId, HIMAGE* image,
                                   uint64_t* extra) const {
    HIMAGE got = nullptr;
    uint64_t value = 0;
    // A snapshot: a callback may register or remove callbacks while it runs.
    const std::vector<CallBack> callbacks = m_callbacks;
    for (const CallBack& c : callbacks) {
        if (!c.function || c.kind != vantu::kImageBlockKind) continue;
        // Cleared for each callback, so nothing that a refusing one wrote reaches the next.
        got = nullptr;
        value = 0;
        try {
            if (c.function(operation, slot, appPageId, &got, &value) == 0) got = nullptr, value = 0;
        } catch (abi::__forced_unwind&) {
            // The GNU C++ runtime unwinds a cancelled thread with this exception and ends the
            // process if a handler swallows it, so it must not reach the catch-all that follows.
            throw;
        } catch (...) {
            got = nullptr;
            value = 0;
        }
        if (got) break;
    }
    // A callback may return non-zero and write an extra yet leave the image null; that extra is
    // dropped.
    if (!got) value = 0;
    if (image) *image = got;
    if (extra) *extra = value;
}

void CImageCache::ReleaseToCallBacks(uint16_t slot, uint32_t appPageId, HIMAGE* image,
                                     uint64_t* extra) const {
    // Local copies serve for arguments the caller left null, so a callback gets valid pointers
    // either way. Through the caller's own pointers it can change the caller's variables.
    HIMAGE localImage = image ? *image : nullptr;
    uint64_t localExtra = extra ? *extra : 0;
    HIMAGE* imageArg = image ? image : &localImage;
    uint64_t* extraArg = extra ? extra : &localExtra;
    const std::vector<CallBack> callbacks = m_callbacks;
    for (const CallBack& c : callbacks) {
        if (!c.function) continue;
        try {
            if (c.function(vantu::kImageOpRelease, slot, appPageId, imageArg, extraArg) != 0) return;
        } catch (abi::__forced_unwind&) {
            throw;
        } catch (...) {
        }
    }
}

// ---- cache ------------------------------------------------------------------------------------------------

bool CImageCache::Take(const Entry& key, HIMAGE* image, uint64_t* extra) {
    if (image) *image = nullptr;
    if (extra) *extra = 0;
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.Matches(key); });
    if (it == m_entries.end()) return false;
    if (image) *image = it->image;
    if (extra) *extra = it->extra;
    // Erased without Release: the image now belongs to the caller.
    m_entries.erase(it);
    return true;
}

void CImageCache::Insert(Entry entry, CLLog* log) {
    try {
        // The list gets a copy, so `entry` still holds the image for the handler if push_back
        // throws.
        m_entries.push_back(entry);
    } catch (...) {
        Release(entry, log);
        throw;
    }
    // Reserved first, so that no entry leaves the list unless it is also released.
    std::vector<Entry> evicted;
    // With the limit of 4, a fifth entry makes the size 5: room for one is reserved and the front
    // entry goes.
    if (m_entries.size() > vantu::kImageCacheLimit)
        evicted.reserve(m_entries.size() - vantu::kImageCacheLimit);
    while (m_entries.size() > vantu::kImageCacheLimit) {
        evicted.push_back(std::move(m_entries.front()));
        m_entries.pop_front();
    }
    ReleaseEach(evicted, log);
}

bool CImageCache::Drop(const Entry& key, CLLog* log) {
    auto it =
        std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.Matches(key); });
    if (it == m_entries.end()) return false;
    // Moved out first, since erase destroys the entry that Release still needs.
    Entry found = std::move(*it);
    m_entries.erase(it);
    Release(found, log);
    return true;
}

void CImageCache::DropSlot(uint16_t slot, CLLog* log) {
    std::vector<Entry> released;
    std::deque<Entry> kept;
    // Both lists are built from copies and swapped in only when complete, so a failed allocation
    // leaves m_entries as it was and releases nothing.
    for (Entry& e : m_entries) {
        if (!e.IsAppImage() || slot == 0 || e.slot == slot) {
            released.push_back(e);
        } else {
            kept.push_back(e);
        }
    }
    m_entries.swap(kept);
    ReleaseEach(released, log);
}

void CImageCache::ReleaseAll(CLLog* log) noexcept {
    // Tested afresh each round, so an entry that a callback inserts during a release goes too.
    while (!m_entries.empty()) {
        Entry e = std::move(m_entries.front());
        m_entries.pop_front();
        Release(e, log);
    }
}

void CImageCache::ReleaseEach(std::vector<Entry>& entries, CLLog* log) const noexcept {
    for (Entry& e : entries) Release(e, log);
}

void CImageCache::Release(Entry& entry, CLLog* log) const noexcept {
    try {
        if (entry.IsAppImage()) {
            ReleaseToCallBacks(entry.slot, entry.appPageId, &entry.image, &entry.extra);
        } else if (entry.image) {
            // A null handle holds nothing to free.
            int rc = kRecFreeImg(entry.image);
            if (rc != TESMO_OK && log)
                log->NewErrorRc("TRV", kManagerUnit, __LINE__, "Error CRecFreeImg: ", rc, L_ERROR_QVF, 0, 2);
        }
    } catch (...) {
    }
    // Cleared even after a failure, so the entry keeps no handle to an image already given up.
    entry.image = nullptr;
    entry.extra = 0;
}
