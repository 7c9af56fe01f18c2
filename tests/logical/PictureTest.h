// What the picture tests share: a page file with a physical image made from a real image file, a
// picture in it, a look at the kernel's calls, and the check that nothing of the kernel's is left.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuLogPicture.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "logical/LLPicture.h"
#include "support/ImageSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace pictest {

namespace tt = tesmo::test;

constexpr uint32_t kOwn = 0xFFFFFFFFu;
constexpr uint32_t kFiller = 0xFF000002u;
constexpr uint32_t kNoColour = 0x80000000u;

using vtest::Pattern;
using vtest::TestPalette;

inline bool SameRect(const tagRECT& a, const tagRECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class PictureTest : public lptest::LogPageTest {
protected:
    void SetUp() override {
        LogPageTest::SetUp();
        tt::ResetImages();
        tt::Reset();
    }
    void TearDown() override {
        LogPageTest::TearDown();
        vtest::ExpectKernelHoldsNothing();
        EXPECT_TRUE(tt::SIDRestored());
    }

    // A patterned image file of w by h pixels at `dpi` (vtest::SavePatternImage), with the test
    // palette when asked.
    std::u16string ImageFile(int32_t w, int32_t h, int32_t dpi = 300, uint16_t bits = 8,
                             bool palette = false) {
        const std::vector<uint8_t> colours = TestPalette();
        const std::u16string path = dir.wfile("image" + std::to_string(++files) + ".bmp");
        vtest::SavePatternImage(path, w, h, dpi, bits, palette ? colours.data() : nullptr);
        return path;
    }

    // A physical image of the page, showing an image file (none for an empty path).
    _LS_OBJID PageImage(const std::u16string& path) {
        const _LS_OBJID image = L_PPGAddPImage(ppg);
        EXPECT_NE(image, 0u) << lptest::LastMessage();
        // The add leaves the image open once: the tests hold nothing of it.
        Table()->Unlock(VantuIdLocal(image));
        if (!path.empty()) {
            EXPECT_EQ(L_PISetFileImage(image, path.c_str(), 0), L_OK);
        }
        return image;
    }

    // A page whose physical image shows a new image file, and a picture of the whole image at the
    // image's resolution. The kernel's log and counters start afresh.
    void PageWithImage(int32_t w, int32_t h, int32_t dpi = 300, uint16_t bits = 8, bool palette = false,
                       uint32_t version = L_VANTU_VERSION) {
        NewPage(u"", "p" + std::to_string(files + 1) + ".qzt", version);
        image = PageImage(ImageFile(w, h, dpi, bits, palette));
        picture = NewPicture();
        const _LS_SHAPE whole{tagRECT{0, 0, w * 1440 / dpi, h * 1440 / dpi}, 0, nullptr};
        EXPECT_EQ(L_LPISetImage(picture, image, whole), L_OK);
        EXPECT_EQ(L_LPISetDpi(picture, kOwn), L_OK);
        tt::ResetImages();
        tt::Reset();
    }

    // A picture made as an area or a cell makes it: through the class and the object table.
    _LS_OBJID NewPicture(uint32_t parentLocalId = 0) {
        auto* made = new CLLPicture(Table(), parentLocalId);
        const uint32_t id = Table()->NewId(made);
        return Table()->MakeObjId(id);
    }

    int32_t Locks(_LS_OBJID id) { return Table()->GetLockCount(VantuIdLocal(id)); }

    static IMG_INFO InfoOf(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        return vtest::ImageInfo(image, slot);
    }
    static uint32_t Pixel(HIMAGE image, int32_t x, int32_t y) { return vtest::ImagePixel(image, x, y); }
    static std::vector<tt::ImageCall> CallsOf(const std::string& function) {
        return vtest::KernelCalls(function);
    }
    // The number of cuts the kernel was asked for since the last reset.
    static size_t Cuts() {
        return CallsOf("kRecTransformImg").size() + CallsOf("kRecTransformImgPalette").size() +
               CallsOf("ImgTransformRegion").size() + CallsOf("ImgTransformRegionPalette").size();
    }
    // The description and first image of an image file.
    static IMG_INFO FileInfo(const std::u16string& path, HIMAGE* keep = nullptr) {
        HIMGFILE file = nullptr;
        HIMAGE loaded = nullptr;
        IMG_INFO info{};
        EXPECT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), TESMO_OK);
        EXPECT_EQ(kRecLoadImg(kGetSID(), file, &loaded, IMG_NUMBER_DEFAULT), TESMO_OK);
        kRecCloseImgFile(file);
        info = InfoOf(loaded);
        if (keep) {
            *keep = loaded;
        } else {
            kRecFreeImg(loaded);
        }
        return info;
    }

    _LS_OBJID image = 0;
    _LS_OBJID picture = 0;
    int files = 0;
};

} // namespace pictest
