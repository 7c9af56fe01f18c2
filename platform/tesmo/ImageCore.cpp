// Image registries, the page object and its slots, the call bracket with its log and failure
// hooks, pixel helpers, freeing handles and the test hooks.
#include "ImageCore.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace tesmo::detail {

namespace {

constexpr const char* kFunctions[] = {
    "kRecGetImgInfo",
    "kRecTransformImg",
    "kRecTransformImgPalette",
    "ImgTransformRegion",
    "ImgTransformRegionPalette",
    "ImgGetTransformRegionInfo",
    "kRecSetImgFormat",
    "kRecGetImgArea",
    "kRecGetImgPalette",
    "kRecFree",
    "kRecSetImgConvMode",
    "kRecOpenImgFileW",
    "kRecLoadImg",
    "kRecCloseImgFile",
    "kRecSaveImgFW",
    "kRecFreeImg",
};

constexpr size_t kLogLimit = 100000;

} // namespace

ImageState& Images() {
    static ImageState* state = new ImageState; // never destroyed: pages may outlive static teardown
    return *state;
}

bool IsImageFunction(const std::string& name) {
    for (const char* f : kFunctions)
        if (name == f) return true;
    return false;
}

Call::Call(const char* function) : m_guard(Images().lock) {
    ImageState& s = Images();
    rec.function = function;
    ++s.calls[rec.function];
    // Every armed failure of this function counts the call; the first that comes due fires.
    for (auto it = s.failures.begin(); it != s.failures.end();) {
        if (it->function == rec.function && --it->remaining <= 0 && !m_forced) {
            m_forced = it->rc;
            it = s.failures.erase(it);
            continue;
        }
        ++it;
    }
}

void Call::Sid(KSID sid) {
    State& st = Get();
    std::lock_guard<std::mutex> lock(st.lock);
    rec.sid = sid;
    rec.sidLive = st.live.count(sid) != 0;
}

int Call::Run(const std::function<int()>& body) {
    int rc = m_forced;
    if (!rc) {
        try {
            rc = body();
        } catch (const std::bad_alloc&) {
            rc = TESMO_ERR_MEMORY;
        } catch (...) {
            rc = TESMO_ERR_PARAMETER;
        }
    }
    ImageState& s = Images();
    rec.result = rc;
    if (rc == 0) ++s.successes[rec.function];
    if (s.log.size() < kLogLimit) {
        try {
            s.log.push_back(rec);
        } catch (...) {
            // The log is a test aid; a full memory only loses an entry.
        }
    }
    return rc;
}

Settings SettingsOf(KSID sid) {
    State& st = Get();
    std::lock_guard<std::mutex> lock(st.lock);
    auto it = st.live.find(sid);
    return it == st.live.end() ? st.defaults : it->second;
}

void ChangeSettings(KSID sid, const std::function<void(Settings&)>& change) {
    State& st = Get();
    std::lock_guard<std::mutex> lock(st.lock);
    auto it = st.live.find(sid);
    change(it == st.live.end() ? st.defaults : it->second);
}

bool PageLive(const CPage* page) { return page && Images().livePages.count(page) != 0; }

bool ImageLive(const CImage* image) { return image && Images().liveImages.count(image) != 0; }

const CImage* SlotImage(const CPage* page, int index, int* rc) {
    if (!PageLive(page)) {
        *rc = TESMO_ERR_HANDLE;
        return nullptr;
    }
    if (index < 0 || index >= IMG_SLOT_COUNT) {
        *rc = TESMO_ERR_PARAMETER;
        return nullptr;
    }
    const CImage* image = page->GetImage(static_cast<IMAGEINDEX>(index));
    *rc = image ? TESMO_OK : TESMO_ERR_SLOT;
    return image;
}

uint32_t StrideOf(int32_t width, int bpp) {
    return static_cast<uint32_t>((static_cast<uint64_t>(width) * bpp + 31) / 32 * 4);
}

int CheckForm(int64_t width, int64_t height, int bpp) {
    if (width < 1 || height < 1 || (bpp != 1 && bpp != 8 && bpp != 24)) return TESMO_ERR_PARAMETER;
    if (width > IMG_MAX_SIDE || height > IMG_MAX_SIDE) return TESMO_ERR_MEMORY;
    uint64_t bytes = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4 * static_cast<uint64_t>(height);
    return bytes > IMG_MAX_BYTES ? TESMO_ERR_MEMORY : TESMO_OK;
}

int AdoptImage(int32_t width, int32_t height, int bpp, std::vector<uint8_t>&& pixels, CImage** out) {
    *out = nullptr;
    if (int rc = CheckForm(width, height, bpp)) return rc;
    uint32_t stride = StrideOf(width, bpp);
    if (pixels.size() != static_cast<size_t>(stride) * height) return TESMO_ERR_PARAMETER;
    CImage* image = new CImage;
    image->width = width;
    image->height = height;
    image->dpiX = image->dpiY = 1;
    image->bpp = static_cast<uint16_t>(bpp);
    image->stride = stride;
    image->pixels = std::move(pixels);
    try {
        Images().liveImages.insert(image);
    } catch (...) {
        delete image;
        throw;
    }
    *out = image;
    return TESMO_OK;
}

int MakeImage(int32_t width, int32_t height, int bpp, CImage** out) {
    *out = nullptr;
    if (int rc = CheckForm(width, height, bpp)) return rc;
    std::vector<uint8_t> pixels(static_cast<size_t>(StrideOf(width, bpp)) * height);
    return AdoptImage(width, height, bpp, std::move(pixels), out);
}

void DropImage(CImage* image) {
    if (!image) return;
    Images().liveImages.erase(image);
    delete image;
}

CPage* NewPage(CImage* image) {
    CPage* page = nullptr;
    try {
        page = new CPage;
    } catch (...) {
        if (image->refs == 0) DropImage(image);
        throw;
    }
    page->Attach(IMG_SLOT_MAIN, image);
    return page;
}

void FillInfo(const CImage& image, IMG_INFO* info) {
    std::memset(info, 0, sizeof *info);
    info->Size = {image.width, image.height};
    info->DPI = {image.dpiX, image.dpiY};
    info->BytesPerLine = image.stride;
    info->IsPalette = image.hasPalette ? 1 : 0;
    info->BitsPerPixel = image.bpp;
}

uint32_t RawPixel(const CImage& image, int32_t x, int32_t y) {
    const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.stride;
    switch (image.bpp) {
    case 1:
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 8:
        return row[x];
    default: {
        const uint8_t* p = row + static_cast<size_t>(x) * 3;
        return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
    }
    }
}

void SetRawPixel(CImage& image, int32_t x, int32_t y, uint32_t value) {
    uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.stride;
    switch (image.bpp) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = (value & 1) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit);
        break;
    }
    case 8:
        row[x] = static_cast<uint8_t>(value);
        break;
    default: {
        uint8_t* p = row + static_cast<size_t>(x) * 3;
        p[0] = value & 0xFF;
        p[1] = (value >> 8) & 0xFF;
        p[2] = (value >> 16) & 0xFF;
    }
    }
}

uint32_t ColourOf(const CImage& image, uint32_t raw) {
    switch (image.bpp) {
    case 1:
        return raw ? 0x000000 : 0xFFFFFF;
    case 8:
        if (image.hasPalette) {
            const uint8_t* p = &image.palette[raw * 3];
            return p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
        }
        return raw | (raw << 8) | (raw << 16);
    default:
        return raw;
    }
}

void GreyRamp(std::array<uint8_t, 768>& palette) {
    for (int i = 0; i < 256; ++i)
        palette[i * 3] = palette[i * 3 + 1] = palette[i * 3 + 2] = static_cast<uint8_t>(i);
}

void ClearPadding(CImage& image) {
    uint64_t bits = static_cast<uint64_t>(image.width) * image.bpp;
    size_t used = static_cast<size_t>((bits + 7) / 8);
    uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - bits % 8) % 8));
    for (int32_t y = 0; y < image.height; ++y) {
        uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.stride;
        row[used - 1] &= lastMask;
        std::memset(row + used, 0, image.stride - used);
    }
}

int32_t SaneDpi(double dpi, int32_t fallback) {
    if (!(dpi >= 0.5 && dpi < 65535.5)) return fallback; // also NaN
    return static_cast<int32_t>(dpi + 0.5);
}

} // namespace tesmo::detail

using namespace tesmo::detail;

// ---- the page object -------------------------------------------------------------------------------

void* CPage::operator new(std::size_t size) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    void* block = ::operator new(size);
    try {
        Images().heapPages.insert(block);
    } catch (...) {
        ::operator delete(block);
        throw;
    }
    return block;
}

void CPage::operator delete(void* block) noexcept {
    if (!block) return;
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    Images().heapPages.erase(block);
    ::operator delete(block);
}

CPage::CPage() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    Images().livePages.insert(this);
}

CPage::~CPage() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    Images().livePages.erase(this);
    for (CImage*& image : m_slots) {
        if (image && --image->refs <= 0) DropImage(image);
        image = nullptr;
    }
}

CImage* CPage::GetImage(IMAGEINDEX index) const {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    if (!PageLive(this) || index < 0 || index >= IMG_SLOT_COUNT) return nullptr;
    if (!m_slots[index] && index == IMG_SLOT_WORK) return m_slots[IMG_SLOT_MAIN];
    return m_slots[index];
}

int CPage::Attach(IMAGEINDEX index, CImage* image) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    if (!PageLive(this)) return TESMO_ERR_HANDLE;
    if (index < 0 || index >= IMG_SLOT_COUNT) return TESMO_ERR_PARAMETER;
    if (image && !ImageLive(image)) return TESMO_ERR_HANDLE;
    CImage* old = m_slots[index];
    if (old == image) return TESMO_OK;
    if (image) ++image->refs;
    m_slots[index] = image;
    if (old && --old->refs <= 0) DropImage(old);
    return TESMO_OK;
}

int kRecFreeImg(HIMAGE image) {
    Call c("kRecFreeImg");
    c.rec.handle = image;
    return c.Run([&]() -> int {
        // Only a live page that CPage::operator new made may be deleted here.
        if (!PageLive(image) || !Images().heapPages.count(image)) return TESMO_ERR_HANDLE;
        delete image;
        return TESMO_OK;
    });
}

// ---- test hooks --------------------------------------------------------------------------------------

namespace tesmo::test {

void ResetImages() {
    ImageState& s = Images();
    std::lock_guard<std::recursive_mutex> lock(s.lock);
    s.calls.clear();
    s.successes.clear();
    s.failures.clear();
    s.log.clear();
    s.log.shrink_to_fit();
    State& st = Get();
    std::lock_guard<std::mutex> lock2(st.lock);
    st.defaults.imgFormat = {};
    st.defaults.imgConvMode = 0;
}

int LiveImages() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    return static_cast<int>(Images().livePages.size());
}

int LiveImageData() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    return static_cast<int>(Images().liveImages.size());
}

int LiveAreas() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    return static_cast<int>(Images().areas.size());
}

int OpenImageFiles() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    return static_cast<int>(Images().files.size());
}

int CallCount(const char* function) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    auto it = Images().calls.find(function ? function : "");
    return it == Images().calls.end() ? 0 : it->second;
}

int SuccessCount(const char* function) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    auto it = Images().successes.find(function ? function : "");
    return it == Images().successes.end() ? 0 : it->second;
}

int ImageLoads() { return SuccessCount("kRecLoadImg"); }
int ImageFrees() { return SuccessCount("kRecFreeImg"); }

bool FailCall(const char* function, int nth, int rc) {
    if (!function || !IsImageFunction(function) || nth < 1) return false;
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    Images().failures.push_back({function, nth, rc ? rc : TESMO_ERR_FORCED});
    return true;
}

std::vector<ImageCall> Calls() {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    return Images().log;
}

int CreateImage(const ImageSpec& layout, HIMAGE* out) {
    if (!out) return TESMO_ERR_PARAMETER;
    *out = nullptr;
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    if (layout.palette && layout.bitsPerPixel != 8) return TESMO_ERR_PARAMETER;
    try {
        CImage* image = nullptr;
        if (int rc = MakeImage(layout.width, layout.height, layout.bitsPerPixel, &image)) return rc;
        image->dpiX = std::max(1, layout.dpiX);
        image->dpiY = std::max(1, layout.dpiY);
        if (layout.palette) {
            image->hasPalette = true;
            std::memcpy(image->palette.data(), layout.palette, 768);
        }
        if (layout.fill)
            for (int32_t y = 0; y < image->height; ++y)
                for (int32_t x = 0; x < image->width; ++x) SetRawPixel(*image, x, y, layout.fill);
        *out = NewPage(image);
        return TESMO_OK;
    } catch (...) {
        return TESMO_ERR_MEMORY;
    }
}

int SetPixel(HIMAGE image, IMAGEINDEX index, int32_t x, int32_t y, uint32_t value) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    int rc = 0;
    const CImage* img = SlotImage(image, index, &rc);
    if (!img) return rc;
    if (x < 0 || y < 0 || x >= img->width || y >= img->height) return TESMO_ERR_PARAMETER;
    SetRawPixel(const_cast<CImage&>(*img), x, y, value);
    return TESMO_OK;
}

int GetPixel(HIMAGE image, IMAGEINDEX index, int32_t x, int32_t y, uint32_t* value) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    int rc = 0;
    const CImage* img = SlotImage(image, index, &rc);
    if (!img) return rc;
    if (!value || x < 0 || y < 0 || x >= img->width || y >= img->height) return TESMO_ERR_PARAMETER;
    *value = RawPixel(*img, x, y);
    return TESMO_OK;
}

bool ImageOrigin(HIMAGE image, std::u16string* path, uint32_t* number) {
    std::lock_guard<std::recursive_mutex> lock(Images().lock);
    int rc = 0;
    const CImage* img = SlotImage(image, IMG_SLOT_MAIN, &rc);
    if (!img || !img->fromFile) return false;
    if (path) *path = img->originPath;
    if (number) *number = img->originNumber;
    return true;
}

bool FormatAvailable(uint32_t format) {
    switch (format) {
    case IMG_FILE_BMP:
        return true;
    case IMG_FILE_PNG:
        return PngAvailable();
    case IMG_FILE_TIFF:
        return TiffAvailable();
    default:
        return false;
    }
}

} // namespace tesmo::test
