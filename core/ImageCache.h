// The manager's page images: the application's image-block callbacks and the cache of released
// images.
//
// The cache holds only images that their users released; an image taken from it leaves it, so an
// image in use is never in the cache. File images are keyed by path (equal 16-bit units) and image
// index, application images by session slot and application page identifier. After an insertion
// at most kImageCacheLimit entries stay: the oldest are released for good, file images freed with
// the kernel's kRecFreeImg, application images handed back to the callbacks (operation 2). While
// an entry is in the cache the cache owns its image.
//
// Entries and callbacks are taken out of the lists before any callback or kernel call runs, so a
// callback that calls back into the library (same thread) finds the lists consistent.
//
// Not thread-safe by itself: the manager touches it only inside its critical section. A failed
// kernel free is logged on the log the caller passes (may be null) and never thrown.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "VantuDiagnostics.h"

class CLLog;

namespace vantu {

inline constexpr uint32_t kImageOpRequest = 0; // supply, bypassing the cache
inline constexpr uint32_t kImageOpGet = 1;     // supply
inline constexpr uint32_t kImageOpRelease = 2; // take back
inline constexpr uint32_t kImageBlockKind = 3;
inline constexpr size_t kImageCacheLimit = 4;

// Remembers the kernel's current session id, makes a new settings collection from `base` and
// makes it current; the destructor makes the remembered id current again and deletes the
// collection, on every way out.
class KernelSettingsScope {
public:
    explicit KernelSettingsScope(uint32_t base);
    ~KernelSettingsScope();
    KernelSettingsScope(const KernelSettingsScope&) = delete;
    KernelSettingsScope& operator=(const KernelSettingsScope&) = delete;

    // The kernel's current session id, the first argument of the calls made inside the scope.
    static uint32_t Current();
    // The kernel's result of making the collection: 0 when the scope made one, else the work runs
    // in the caller's session, which callers that must not change it refuse.
    int CreateResult() const { return m_created; }

private:
    uint32_t m_saved;
    uint32_t m_made = 0;
    bool m_live = false;
    int m_created = 0;
};

} // namespace vantu

class CImageCache {
public:
    struct Entry {
        uint16_t slot = 0;      // session slot of an application image, 0 for a file image
        uint32_t appPageId = 0; // not 0 for an application image
        std::u16string path;    // image file of a file image
        uint32_t index = 0;     // image index inside the file
        HIMAGE image = nullptr;
        uint64_t extra = 0; // the application's value that came with its image

        bool IsAppImage() const { return appPageId != 0; }
        // Keys match by the key's kind: slot and page, or path and index.
        bool Matches(const Entry& key) const;
        static Entry App(uint16_t slot, uint32_t appPageId, HIMAGE image = nullptr, uint64_t extra = 0);
        static Entry File(const VWCHAR* path, uint32_t index, HIMAGE image = nullptr);
    };

    CImageCache() = default;
    // Releases what is still cached, without logging.
    ~CImageCache();
    CImageCache(const CImageCache&) = delete;
    CImageCache& operator=(const CImageCache&) = delete;

    // ---- callbacks ----------------------------------------------------------------------------------
    // Registers `callback` (kind checked by the caller) or counts one more registration of it.
    void AddCallBack(IMAGEBLOCKCALLBACK callback);
    // One registration less; the entry goes with its last one. An unknown callback is ignored.
    void RemoveCallBack(IMAGEBLOCKCALLBACK callback);
    // Registrations not yet removed (0 for an unregistered function).
    uint32_t CallBackCount(IMAGEBLOCKCALLBACK callback) const;
    // Asks the callbacks in registration order with `operation`; the first that leaves a non-null
    // image wins. A callback that returns 0 or throws supplies nothing. Outputs 0 when none does.
    void GetFromCallBacks(uint32_t operation, uint16_t slot, uint32_t appPageId, HIMAGE* image,
                          uint64_t* extra) const;
    // Hands an image back (operation 2) to each callback in turn until one returns non-zero;
    // exceptions of callbacks are ignored.
    void ReleaseToCallBacks(uint16_t slot, uint32_t appPageId, HIMAGE* image, uint64_t* extra) const;

    // ---- cache ----------------------------------------------------------------------------------------
    // Removes the oldest entry matching `key` and gives its image and extra; false (outputs 0)
    // when none matches. `extra` may be null.
    bool Take(const Entry& key, HIMAGE* image, uint64_t* extra);
    // Appends the entry (the cache now owns its image) and releases the oldest entries while more
    // than kImageCacheLimit are held. Should appending fail, the entry's image is released before
    // the failure passes on, so it is never lost.
    void Insert(Entry entry, CLLog* log);
    // Removes the oldest entry matching `key` and releases its image; false when none matches.
    bool Drop(const Entry& key, CLLog* log);
    // Releases the application images of `slot` (of every slot for 0) and every file image.
    void DropSlot(uint16_t slot, CLLog* log);
    // Releases every entry (shut-down); the callbacks stay registered until ClearCallBacks.
    void ReleaseAll(CLLog* log) noexcept;
    void ClearCallBacks() noexcept { m_callbacks.clear(); }

    size_t Size() const { return m_entries.size(); }
    // Oldest first.
    const std::deque<Entry>& Entries() const { return m_entries; }

private:
    struct CallBack {
        IMAGEBLOCKCALLBACK function = nullptr;
        uint32_t kind = vantu::kImageBlockKind;
        uint32_t refCount = 0;
    };

    // Releases the image of an entry already out of the list; never throws.
    void Release(Entry& entry, CLLog* log) const noexcept;
    void ReleaseEach(std::vector<Entry>& entries, CLLog* log) const noexcept;

    std::vector<CallBack> m_callbacks; // registration order
    std::deque<Entry> m_entries;       // oldest first
};
