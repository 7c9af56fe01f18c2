// What the image tests ask of the kernel stand-in: an image's description, one pixel, the calls
// made of one kernel function, giving back the images the kernel was asked to free but kept, and
// the patterned image files the tests cut and convert.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace vtest {

inline IMG_INFO ImageInfo(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
    IMG_INFO info;
    std::memset(&info, 0, sizeof info);
    EXPECT_EQ(kRecGetImgInfo(kGetSID(), image, slot, &info), TESMO_OK);
    return info;
}

inline uint32_t ImagePixel(HIMAGE image, int32_t x, int32_t y) {
    uint32_t v = 0xDEAD;
    EXPECT_EQ(tesmo::test::GetPixel(image, IMG_SLOT_MAIN, x, y, &v), TESMO_OK);
    return v;
}

// The calls of one kernel function since the stand-in's last reset.
inline std::vector<tesmo::test::ImageCall> KernelCalls(const std::string& function) {
    std::vector<tesmo::test::ImageCall> out;
    for (const tesmo::test::ImageCall& c : tesmo::test::Calls())
        if (c.function == function) out.push_back(c);
    return out;
}

// A test that made kRecFreeImg fail leaves the kernel holding the image it would not free: this
// frees every image kRecFreeImg was asked for since the last reset.
inline void FreeImagesTheKernelKept() {
    for (const tesmo::test::ImageCall& call : KernelCalls("kRecFreeImg"))
        kRecFreeImg(static_cast<HIMAGE>(const_cast<void*>(call.handle)));
}

// Makes an image of `layout` with pixel (x, y) = pixel(x, y) and saves it at `path` in `format`
// (appending to a TIFF file with IMG_SAVE_APPEND); true when the kernel made, saved and freed it.
template <class Pixel>
bool SaveImageFile(const std::u16string& path, const tesmo::test::ImageSpec& layout, Pixel pixel,
                   uint32_t format = IMG_FILE_BMP, int mode = IMG_SAVE_REPLACE) {
    HIMAGE made = nullptr;
    const int created = tesmo::test::CreateImage(layout, &made);
    EXPECT_EQ(created, TESMO_OK);
    if (created != TESMO_OK) return false;
    for (int32_t y = 0; y < layout.height; ++y)
        for (int32_t x = 0; x < layout.width; ++x)
            tesmo::test::SetPixel(made, IMG_SLOT_MAIN, x, y, pixel(x, y));
    const int saved = kRecSaveImgFW(kGetSID(), path.c_str(), format, made, IMG_SLOT_MAIN, mode);
    EXPECT_EQ(saved, TESMO_OK);
    const int freed = kRecFreeImg(made);
    EXPECT_EQ(freed, TESMO_OK);
    return saved == TESMO_OK && freed == TESMO_OK;
}

// The grey level (or palette index) of pixel (x, y) in the patterned test images.
inline uint32_t Pattern(int32_t x, int32_t y) { return static_cast<uint32_t>((x + 2 * y) & 0xFF); }

// Pixel (x, y) of a patterned image `bits` deep: the pattern at 8 bits, a checkerboard at 1 bit, and
// red = x, green = y (each mod 256) at 24 bits.
inline uint32_t PatternPixel(uint16_t bits, int32_t x, int32_t y) {
    return bits == 1    ? static_cast<uint32_t>((x + y) & 1)
           : bits == 24 ? static_cast<uint32_t>((x & 0xFF) | (y & 0xFF) << 8)
                        : Pattern(x, y);
}

// A palette whose entries differ from a grey ramp: i -> (i, 255 - i, i / 2).
inline std::vector<uint8_t> TestPalette() {
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(i);
        p[3 * i + 1] = static_cast<uint8_t>(255 - i);
        p[3 * i + 2] = static_cast<uint8_t>(i / 2);
    }
    return p;
}

// Saves a patterned image file of w by h pixels at `dpi` in both directions, `bits` deep, with
// `palette` (768 bytes; null for none), at `path`; true when the kernel made, saved and freed it.
inline bool SavePatternImage(const std::u16string& path, int32_t w, int32_t h, int32_t dpi = 300,
                             uint16_t bits = 8, const uint8_t* palette = nullptr) {
    tesmo::test::ImageSpec layout;
    layout.width = w;
    layout.height = h;
    layout.bitsPerPixel = bits;
    layout.dpiX = layout.dpiY = dpi;
    layout.palette = palette;
    return SaveImageFile(path, layout, [bits](int32_t x, int32_t y) { return PatternPixel(bits, x, y); });
}

// Everything the kernel handed the library or the tests is back: no image, image data, area, open
// image file or settings collection is left.
inline void ExpectKernelHoldsNothing() {
    EXPECT_EQ(tesmo::test::LiveImages(), 0);
    EXPECT_EQ(tesmo::test::LiveImageData(), 0);
    EXPECT_EQ(tesmo::test::LiveAreas(), 0);
    EXPECT_EQ(tesmo::test::OpenImageFiles(), 0);
    EXPECT_EQ(tesmo::test::LiveSettingsCollections(), 0);
}

} // namespace vtest
