// Test hooks of the kernel stand-in's images: counters, the call log, failure injection, and making
// and probing images. Reached through image.h as tesmo_testing.h is through tesmo.h, and likewise
// not installed.
#pragma once

#include "tesmo/image.h"

#include <cstdint>
#include <string>
#include <vector>

#pragma GCC visibility push(default)

namespace tesmo::test {

// Clears the call log, the call counts and armed failures, and gives the process defaults
// their initial image settings. Live objects stay (the counters below show what leaked).
// tesmo::test::Reset of tesmo.h leaves all of this alone.
void ResetImages();

// Objects alive now: image handles (CPage), images (CImage, attached or not), pixel areas not
// freed, image files not closed.
int LiveImages();
int LiveImageData();
int LiveAreas();
int OpenImageFiles();
// Calls of a function (by its name, e.g. "kRecLoadImg") since ResetImages, and those that
// succeeded; ImageLoads and ImageFrees are the successful kRecLoadImg and kRecFreeImg calls.
int CallCount(const char* function);
int SuccessCount(const char* function);
int ImageLoads();
int ImageFrees();

// Makes the nth call from now (1: the next) of `function` fail with `rc` before it does
// anything. Several may be armed. False for a name that is not a function of this header.
bool FailCall(const char* function, int nth = 1, int rc = TESMO_ERR_FORCED);

// One call of a function of this header, with what it was given (fields it has no use for stay
// at their defaults). Kept in call order since ResetImages (at most 100000).
struct ImageCall {
    std::string function;
    KSID sid = 0;
    bool sidLive = false;         // sid was a live settings collection
    const void* handle = nullptr; // image handle, CImage, file handle or pixel area
    int index = -1;               // slot
    std::vector<tagRECT> rects;   // rectangle(s) as passed
    tagSIZE size{};
    int bitsPerPixel = -1;
    int palette = -1; // 1 for the Palette forms, else the palette argument
    uint32_t colour = 0;
    uint32_t values[3] = {}; // kRecSetImgFormat; kRecOpenImgFileW reserved and mode
    std::u16string path;
    uint32_t number = 0; // image number, file format or conversion mode
    int mode = 0;        // kRecSaveImgFW
    int result = 0;
};
std::vector<ImageCall> Calls();

// Makes an image in IMG_SLOT_MAIN of a new handle (freed with kRecFreeImg), every pixel `fill`.
struct ImageSpec {
    int32_t width = 1;
    int32_t height = 1;
    uint16_t bitsPerPixel = 8; // 1, 8 or 24
    int32_t dpiX = 300;
    int32_t dpiY = 300;
    const uint8_t* palette = nullptr; // 768 bytes for an 8-bit image with a palette
    uint32_t fill = 0;
};
int CreateImage(const ImageSpec& layout, HIMAGE* out);
// A pixel of a slot: 0/1 for 1 bit, the grey level or palette index for 8, 0x00BBGGRR for 24.
int SetPixel(HIMAGE image, IMAGEINDEX index, int32_t x, int32_t y, uint32_t value);
int GetPixel(HIMAGE image, IMAGEINDEX index, int32_t x, int32_t y, uint32_t* value);
// The file and image number that the image in IMG_SLOT_MAIN was loaded from (false when it was
// not loaded from a file).
bool ImageOrigin(HIMAGE image, std::u16string* path, uint32_t* number);
// Whether this build reads and writes a file format.
bool FormatAvailable(uint32_t format);

} // namespace tesmo::test

#pragma GCC visibility pop
