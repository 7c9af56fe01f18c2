// State shared by the image sources of the kernel stand-in: the image record behind CImage,
// the registries of live handles, the call log and failure hooks, pixel helpers and the codec
// entry points. Everything here runs under ImageState::lock unless it says otherwise.
#pragma once

#include "State.h"
#include "tesmo/image.h"

#include <array>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// One image: its form, its pixels (rows top-down, `stride` bytes each) and where it came from.
// Pages share it by reference; the last page to let go deletes it.
class CImage {
public:
    int32_t width = 0;
    int32_t height = 0;
    int32_t dpiX = 0;
    int32_t dpiY = 0;
    uint16_t bpp = 8;
    bool hasPalette = false;
    std::array<uint8_t, 768> palette{};
    uint32_t stride = 0;
    std::vector<uint8_t> pixels;
    int refs = 0; // pages holding it

    bool fromFile = false;
    std::u16string originPath;
    uint32_t originNumber = 0;
};

// An open image file, read whole at open; a TIFF file is also open in libtiff over those bytes.
struct IMGFILE {
    std::u16string path;
    uint32_t format = 0;
    std::vector<uint8_t> bytes;
    void* tiff = nullptr;
    uint32_t count = 0; // images in the file
};

namespace tesmo::detail {

struct Failure {
    std::string function;
    int remaining;
    int rc;
};

struct ImageState {
    std::recursive_mutex lock;
    std::unordered_set<const void*> heapPages; // blocks of CPage::operator new
    std::unordered_set<const CPage*> livePages;
    std::unordered_set<const CImage*> liveImages;
    std::unordered_map<void*, size_t> areas;
    std::unordered_set<const IMGFILE*> files;

    std::map<std::string, int> calls;
    std::map<std::string, int> successes;
    std::vector<Failure> failures;
    std::vector<tesmo::test::ImageCall> log;
};

ImageState& Images();

// The bracket of every entry point: counts the call, takes an armed failure, records the call
// in the log with its result, and turns any exception into a result code.
class Call {
public:
    explicit Call(const char* function);
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    // Records the session id and whether it is a live collection.
    void Sid(KSID sid);
    // Runs the body unless a failure was armed for this call; returns and logs the result.
    int Run(const std::function<int()>& body);

    tesmo::test::ImageCall rec;

private:
    std::lock_guard<std::recursive_mutex> m_guard;
    int m_forced = 0;
};

// True for a name of an entry point of image.h.
bool IsImageFunction(const std::string& name);

// The image settings of a collection (the process defaults for an id that is not live), and a
// change of them.
Settings SettingsOf(KSID sid);
void ChangeSettings(KSID sid, const std::function<void(Settings&)>& change);

// ---- registries ----------------------------------------------------------------------------------
bool PageLive(const CPage* page);
bool ImageLive(const CImage* image);
// The image of a slot of a live page by the slot rule, or the error code in *rc.
const CImage* SlotImage(const CPage* page, int index, int* rc);

// ---- images ------------------------------------------------------------------------------------
uint32_t StrideOf(int32_t width, int bpp);
// 0 when an image of this form may be made; TESMO_ERR_PARAMETER for a side below 1 or a depth
// other than 1, 8, 24; TESMO_ERR_MEMORY beyond IMG_MAX_SIDE or IMG_MAX_BYTES.
int CheckForm(int64_t width, int64_t height, int bpp);
// A new registered image with zero pixels (refs 0), or one adopting `pixels` (which must hold
// stride * height bytes). Resolutions below 1 become 1.
int MakeImage(int32_t width, int32_t height, int bpp, CImage** out);
int AdoptImage(int32_t width, int32_t height, int bpp, std::vector<uint8_t>&& pixels, CImage** out);
// Deletes an image that no page holds.
void DropImage(CImage* image);
// A new heap page holding `image` in IMG_SLOT_MAIN.
CPage* NewPage(CImage* image);
void FillInfo(const CImage& image, IMG_INFO* info);

// Pixel values as image.h describes them, and the colour of a pixel.
uint32_t RawPixel(const CImage& image, int32_t x, int32_t y);
void SetRawPixel(CImage& image, int32_t x, int32_t y, uint32_t value);
uint32_t ColourOf(const CImage& image, uint32_t raw); // 0x00BBGGRR
inline uint32_t GreyOf(uint32_t colour) {
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return (299 * r + 587 * g + 114 * b + 500) / 1000;
}
void GreyRamp(std::array<uint8_t, 768>& palette);
// Zeroes the bits and bytes of each row beyond the last pixel (codecs may leave them set).
void ClearPadding(CImage& image);
// A resolution read from a file: dots per inch in 1..65535, or `fallback` when unknown or absurd.
int32_t SaneDpi(double dpi, int32_t fallback);
constexpr int32_t kDefaultDpi = 72;

// ---- codecs ----------------------------------------------------------------------------------
// Each returns 0 or a TESMO_* code and leaves *out null on failure. Loads check every length
// against the bytes they were given.
int BmpLoad(const uint8_t* data, size_t size, CImage** out);
int BmpSave(const CImage& image, std::vector<uint8_t>* bytes);
bool PngAvailable();
int PngLoad(const uint8_t* data, size_t size, CImage** out);
int PngSave(const CImage& image, std::vector<uint8_t>* bytes);
bool TiffAvailable();
// Opens a TIFF file held in memory; the bytes must stay until TiffClose.
int TiffOpen(const uint8_t* data, size_t size, void** tiff, uint32_t* count);
int TiffLoad(void* tiff, uint32_t number, CImage** out);
void TiffClose(void* tiff);
// Writes one page into the file at `path`: a new file, or a further page of an existing one.
int TiffSave(const CImage& image, const std::string& path, bool append);

} // namespace tesmo::detail
