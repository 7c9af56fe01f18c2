// What the image tests ask of the kernel stand-in: an image's description, one pixel, the calls
// made of one kernel function, and giving back the images the kernel was asked to free but kept.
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

} // namespace vtest
