// A zone's region of its page image: the zone image cut once and kept (also after the zone's shape or
// image changes), its description, file and pixel areas in a chosen pixel form, fresh cuts of the
// bounding rectangle and of the shape, a missing or deleted image, kernel failures that give back the
// image's lock, the converted copy and the session, and the zone image freed with the zone.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "physical/LPImage.h"
#include "physical/LPZone.h"
#include "support/ImageSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace {

using namespace ptest;
namespace tt = tesmo::test;

// Passed where a call takes a resolution or a bit depth, it keeps the image's own value: with a
// 300 dpi, 8-bit page image, a fresh cut comes back at 300 dpi and 8 bits.
constexpr uint32_t kOwn = 0xFFFFFFFFu;

using vtest::Pattern;

// The palette of the zone images: other entries than the other image tests' (i -> (255 - i, i,
// i ^ 0x55)).
std::vector<uint8_t> ZonePalette() {
    // 256 entries of three bytes each, the 768 bytes that a later memcmp compares with the palette
    // the zone hands out.
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        p[3 * i] = static_cast<uint8_t>(255 - i);
        p[3 * i + 1] = static_cast<uint8_t>(i);
        // The three bytes of an entry differ in how they run, so swapped channels or shifted
        // entries show: entry 0 is (255, 0, 0x55) and entry 85 is (170, 85, 0).
        p[3 * i + 2] = static_cast<uint8_t>(i ^ 0x55);
    }
    return p;
}

// A shape with no list of rectangles, so the bounding rectangle alone describes it. Coordinates
// are 1440 to the inch: a side of 1440 is 300 pixels at 300 dpi and 60 pixels at 60 dpi.
_LS_SHAPE Bound(int32_t l, int32_t t, int32_t r, int32_t b) {
    return _LS_SHAPE{tagRECT{l, t, r, b}, 0, nullptr};
}

// Gives each test one page with one pattern image and the means to look behind the API: the
// entry's lock count, the image's held state, the zone's kept image and the log of kernel calls.
// Tests end with Done(), which closes the page, so the check in TearDown finds nothing left in the
// kernel.
class ZoneImage : public PhysPageTest {
protected:
    void SetUp() override {
        PhysPageTest::SetUp();
        tt::ResetImages();
        tt::Reset();
    }
    void TearDown() override {
        PhysPageTest::TearDown();
        // Comes after the base's teardown, so that anything released there no longer counts as
        // held.
        vtest::ExpectKernelHoldsNothing();
    }

    // A page with an 8-bit image file of w by h pixels at `dpi` holding the pattern (with the test
    // palette when asked); sets `page` and `image`.
    void PageWithImage(int32_t w, int32_t h, int32_t dpi, bool palette = false) {
        const std::vector<uint8_t> colours = ZonePalette();
        const std::string name = "page" + std::to_string(++files);
        const std::u16string path = dir.wfile(name + ".bmp");
        ASSERT_TRUE(vtest::SavePatternImage(path, w, h, dpi, 8, palette ? colours.data() : nullptr));
        page = NewPage({}, L_VANTU_VERSION, name + ".qzt");
        image = L_PPGAddPImage(page);
        ASSERT_NE(image, 0u);
        // Adding the image leaves it locked. Without this unlock the tests that expect a lock
        // count of 0 after an operation would see this lock as well.
        TableOf(image)->Unlock(VantuIdLocal(image));
        ASSERT_EQ(L_PISetFileImage(image, path.c_str(), 0), L_OK);
        // Clears what the setup recorded, so that a test counts just its own kernel calls, as the
        // first test does when it expects none.
        tt::ResetImages();
    }
    // A zone of the page on `on` (0: none) with the shape.
    _LS_OBJID NewZone(_LS_OBJID on, _LS_SHAPE shape) {
        const _LS_OBJID zone = L_PPGAddPZone(page);
        EXPECT_NE(zone, 0u);
        TableOf(zone)->Unlock(VantuIdLocal(zone));
        if (on) {
            EXPECT_EQ(L_PZSetPImageId(zone, on), L_OK);
        }
        EXPECT_EQ(L_PZSetShape(zone, shape), L_OK);
        return zone;
    }
    // For ids of zones only: the result of the cast is dereferenced without a check, unlike in
    // ImageHeld.
    CLPZone& Zone(_LS_OBJID id) { return *dynamic_cast<CLPZone*>(EntryOf(id, VantuIdLocal(id))->object); }
    int32_t ImageLocks() { return TableOf(image)->GetLockCount(VantuIdLocal(image)); }
    // False also when the entry has no image object at all, as well as when the object is there
    // but not held.
    bool ImageHeld() {
        auto* object = dynamic_cast<CLPImage*>(EntryOf(image, VantuIdLocal(image))->object);
        return object && object->IsHeld();
    }
    void Done() { ClosePage(page); }

    static IMG_INFO InfoOf(HIMAGE h) {
        IMG_INFO info;
        // Zeroed first, so a failed query leaves zeros for the caller to compare rather than stray
        // memory.
        std::memset(&info, 0, sizeof info);
        EXPECT_EQ(kRecGetImgInfo(kGetSID(), h, IMG_SLOT_MAIN, &info), TESMO_OK);
        return info;
    }
    // Returns copies in the order of the calls, so index 0 is the first call since the last
    // ResetImages and the result stays valid after another reset.
    static std::vector<tt::ImageCall> CallsOf(const std::string& function) {
        std::vector<tt::ImageCall> out;
        for (const tt::ImageCall& c : tt::Calls())
            if (c.function == function) out.push_back(c);
        return out;
    }
    // Loads the file back through the kernel to see what was really written. The loaded image is
    // freed before returning, so a count of live images taken afterwards is not raised by the
    // check itself.
    IMG_INFO FileInfo(const std::u16string& path) {
        HIMGFILE file = nullptr;
        HIMAGE loaded = nullptr;
        EXPECT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), TESMO_OK);
        EXPECT_EQ(kRecLoadImg(kGetSID(), file, &loaded, IMG_NUMBER_DEFAULT), TESMO_OK);
        kRecCloseImgFile(file);
        const IMG_INFO info = InfoOf(loaded);
        kRecFreeImg(loaded);
        return info;
    }

    _LS_OBJID page = 0;
    _LS_OBJID image = 0;
    int files = 0;
};

TEST_F(ZoneImage, AZoneWithoutAnImageHasNoRegion) {
    PageWithImage(20, 20, 300);
    // The page does have an image, but the zone does not name it: the calls must fail for the
    // zone's missing link rather than fall back on the page's image.
    const _LS_OBJID zone = NewZone(0, Bound(0, 0, 1440, 1440));
    IMG_INFO info;
    HIMAGE h = nullptr;
    void* pixels = nullptr;
    void* palette = nullptr;
    const std::u16string out = dir.wfile("z.bmp");
    const std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
        {"L_PZGetImgInfo", [&] { return L_PZGetImgInfo(zone, &info); }},
        {"L_PZSaveToFile", [&] { return L_PZSaveToFile(zone, out.c_str(), IMG_FILE_BMP, 0, kOwn, 0); }},
        {"L_PZGetImgArea",
         [&] { return L_PZGetImgArea(zone, &info, &pixels, &palette, 0, kOwn, 0, 0, 0, 0); }},
        {"L_PZGetHImg", [&] { return L_PZGetHImg(zone, &h, kOwn, kOwn, 0); }},
        {"L_PZGetShapeHImg", [&] { return L_PZGetShapeHImg(zone, &h, kOwn, kOwn, 0, 0); }},
        {"L_PZSaveShapeToFile",
         [&] { return L_PZSaveShapeToFile(zone, out.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, 0); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), L_ERROR_OBJID);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Image not exist"}));
    }
    EXPECT_EQ(tt::Calls().size(), 0u) << "the kernel was not asked";

    // Freeing a pixel area needs no image.
    ASSERT_EQ(L_PIGetImgArea(image, &info, &pixels, nullptr, 0, 0, 0), L_OK);
    EXPECT_EQ(L_PZFreeImgArea(zone, pixels), L_OK);
    EXPECT_EQ(tt::LiveAreas(), 0);
    // The first free already gave the area back, so the kernel refuses the same address and the
    // refusal is passed on with the kernel call's name.
    EXPECT_EQ(L_PZFreeImgArea(zone, pixels), L_FERROR_ZORVEX);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "RecFreeImgArea"}));
    Done();
}

TEST_F(ZoneImage, TheZoneImageIsCutOnceAndKeptAfterTheShapeChanges) {
    PageWithImage(600, 600, 300);
    const _LS_OBJID zone = NewZone(image, Bound(0, 0, 1440, 1440));
    // Setting the image and the shape does not cut yet; the image is made by the first query
    // below, 300 by 300 pixels from one inch at 300 dpi.
    EXPECT_EQ(Zone(zone).ZoneImage(), nullptr);
    IMG_INFO info;
    ASSERT_EQ(L_PZGetImgInfo(zone, &info), L_OK);
    EXPECT_EQ(info.Size.cx, 300);
    EXPECT_EQ(info.Size.cy, 300);
    EXPECT_EQ(info.DPI.cx, 300);
    const HIMAGE kept = Zone(zone).ZoneImage();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(ImageLocks(), 0) << "the page image's lock is given back";
    EXPECT_FALSE(ImageHeld());

    // Half an inch a side now, which a fresh cut would give as 150 pixels. The kept image must
    // stay both in size and in handle.
    ASSERT_EQ(L_PZSetShape(zone, Bound(0, 0, 720, 720)), L_OK);
    ASSERT_EQ(L_PZGetImgInfo(zone, &info), L_OK);
    EXPECT_EQ(info.Size.cx, 300) << "still the region first cut";
    EXPECT_EQ(Zone(zone).ZoneImage(), kept);
    const std::u16string saved = dir.wfile("zone.bmp");
    // The 77 does not rescale anything: the file read back is 300 pixels wide, as the kept image
    // is.
    ASSERT_EQ(L_PZSaveToFile(zone, saved.c_str(), IMG_FILE_BMP, 77, kOwn, 0), L_OK);
    EXPECT_EQ(FileInfo(saved).Size.cx, 300);

    // The fresh cuts take the shape as it is now.
    HIMAGE h = nullptr;
    ASSERT_EQ(L_PZGetHImg(zone, &h, kOwn, kOwn, 0), L_OK);
    EXPECT_EQ(InfoOf(h).Size.cx, 150);
    kRecFreeImg(h);
    // At a chosen 600 dpi the same half inch gives 720 * 600 / 1440 = 300 pixels, here also turned
    // into 24 bits.
    ASSERT_EQ(L_PZGetHImg(zone, &h, 600, 24, 0), L_OK);
    EXPECT_EQ(InfoOf(h).Size.cx, 300);
    EXPECT_EQ(InfoOf(h).BitsPerPixel, 24);
    kRecFreeImg(h);
    // Two squares in opposite corners of the bounding rectangle. The cut keeps the size of the
    // whole rectangle, 150 pixels, and the region transform is called once for both squares.
    tagRECT rects[2] = {{0, 0, 240, 240}, {480, 480, 720, 720}};
    ASSERT_EQ(L_PZSetShape(zone, _LS_SHAPE{tagRECT{0, 0, 720, 720}, 2, rects}), L_OK);
    tt::ResetImages();
    // The last argument, 0x80000000, reaches the region transform as the colour 0xFFFFFF.
    ASSERT_EQ(L_PZGetShapeHImg(zone, &h, kOwn, kOwn, 0, 0x80000000u), L_OK);
    ASSERT_EQ(CallsOf("ImgTransformRegion").size(), 1u);
    EXPECT_EQ(CallsOf("ImgTransformRegion")[0].colour, 0xFFFFFFu);
    EXPECT_EQ(CallsOf("kRecGetImgInfo")[0].index, IMG_SLOT_WORK);
    EXPECT_EQ(InfoOf(h).Size.cx, 150);
    kRecFreeImg(h);
    const std::u16string shapeFile = dir.wfile("shape.bmp");
    // 720 * 150 / 1440 = 75 pixels.
    ASSERT_EQ(L_PZSaveShapeToFile(zone, shapeFile.c_str(), IMG_FILE_BMP, 150, kOwn, 0, 0), L_OK);
    EXPECT_EQ(FileInfo(shapeFile).Size.cx, 75);
    EXPECT_EQ(ImageLocks(), 0);
    EXPECT_FALSE(ImageHeld());
    Done();
}

TEST_F(ZoneImage, ADeletedImageIsForgottenWhileAZoneImageMadeBeforeKeepsServing) {
    PageWithImage(60, 60, 60);
    // At 60 dpi one pixel is 24 units, so this is the 20 by 20 pixel region whose top left is page
    // pixel (10, 20). Only this zone is queried before the image is deleted; `late` has no image
    // of its own to fall back on.
    const _LS_OBJID served = NewZone(image, Bound(240, 480, 720, 960));
    const _LS_OBJID late = NewZone(image, Bound(0, 0, 480, 480));
    IMG_INFO info;
    ASSERT_EQ(L_PZGetImgInfo(served, &info), L_OK);
    ASSERT_EQ(L_PIDeleteImage(image), L_OK);

    EXPECT_EQ(L_PZGetImgInfo(served, &info), L_OK);
    EXPECT_EQ(info.Size.cx, 20);
    void* pixels = nullptr;
    ASSERT_EQ(L_PZGetImgArea(served, &info, &pixels, nullptr, 0, kOwn, 0, 0, 0, 0), L_OK);
    // Row 3, column 5 of the zone, at one byte a pixel, is page pixel (15, 23): the pixels are
    // still those of the deleted image.
    EXPECT_EQ(static_cast<uint8_t*>(pixels)[3 * info.BytesPerLine + 5], Pattern(10 + 5, 20 + 3));
    EXPECT_EQ(L_PZFreeImgArea(served, pixels), L_OK);
    const std::u16string saved = dir.wfile("served.bmp");
    EXPECT_EQ(L_PZSaveToFile(served, saved.c_str(), IMG_FILE_BMP, 0, kOwn, 0), L_OK);
    HIMAGE h = nullptr;
    EXPECT_EQ(L_PZGetHImg(served, &h, kOwn, kOwn, 0), L_ERROR_OBJID) << "a fresh cut needs the image";
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Image not exist"}));
    // Starts as something other than 0, so the 0 expected below must have been written by the
    // call.
    _LS_OBJID named = 1;
    ASSERT_EQ(L_PZGetPImageId(served, &named), L_OK);
    EXPECT_EQ(named, 0u) << "forgotten";

    // Taken before the failing query and compared after it: dropping the dead image id must not
    // change the zone's status.
    const uint32_t status = g_pVantuManager->GetObjStatus(late);
    EXPECT_EQ(L_PZGetImgInfo(late, &info), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), (Failure{L_ERROR_OBJID, "Image not exist"}));
    ASSERT_EQ(L_PZGetPImageId(late, &named), L_OK);
    EXPECT_EQ(named, 0u);
    EXPECT_EQ(g_pVantuManager->GetObjStatus(late), status) << "forgotten in memory only";
    Done();
}

TEST_F(ZoneImage, ThePixelFormIsThePageImagesUnlessTheCallerChoosesOne) {
    const std::vector<uint8_t> colours = ZonePalette();
    for (bool withPalette : {true, false}) {
        SCOPED_TRACE(withPalette ? "palette image" : "grey image");
        PageWithImage(60, 60, 60, withPalette);
        const _LS_OBJID zone = NewZone(image, Bound(240, 480, 720, 960));
        IMG_INFO info;
        ASSERT_EQ(L_PZGetImgInfo(zone, &info), L_OK);
        EXPECT_EQ(info.BitsPerPixel, 8);
        EXPECT_EQ(info.IsPalette != 0, withPalette) << "the zone image has the page image's form";
        const HIMAGE zoneImage = Zone(zone).ZoneImage();

        tt::ResetImages();
        void* pixels = nullptr;
        // A non-null start value shows that the call itself sets the pointer to null for the grey
        // image.
        void* palette = reinterpret_cast<void*>(1);
        ASSERT_EQ(L_PZGetImgArea(zone, &info, &pixels, &palette, 123, kOwn, 0, 1, IMG_ROWS_TOP_DOWN, 0),
                  L_OK);
        // A palette image is transformed by a kernel call of its own, a grey one by the plain
        // call; the checks below hold for both.
        const std::vector<tt::ImageCall> transforms =
            CallsOf(withPalette ? "kRecTransformImgPalette" : "kRecTransformImg");
        ASSERT_EQ(transforms.size(), 1u);
        // The source is the kept zone image and not the page image, so the rectangle counts from
        // the zone's own corner and spans its full width, 20 pixels to 20.
        EXPECT_EQ(transforms[0].handle, zoneImage);
        EXPECT_EQ(transforms[0].index, IMG_SLOT_MAIN);
        EXPECT_EQ(transforms[0].rects[0].right, 20);
        EXPECT_EQ(transforms[0].size.cx, 20);
        EXPECT_EQ(info.Size.cx, 20);
        EXPECT_EQ(info.BytesPerLine, 20u);
        // Rows run from the top here, so row 7, column 4 of the zone is page pixel (14, 27).
        EXPECT_EQ(static_cast<uint8_t*>(pixels)[7 * 20 + 4], Pattern(14, 27));
        if (withPalette) {
            ASSERT_NE(palette, nullptr);
            EXPECT_EQ(std::memcmp(palette, colours.data(), 768), 0);
            EXPECT_EQ(CallsOf("kRecGetImgPalette")[0].handle, zoneImage) << "the zone image's palette";
        } else {
            EXPECT_EQ(palette, nullptr);
        }
        EXPECT_EQ(L_PZFreeImgArea(zone, pixels), L_OK);

        // No palette pointer: no palette read.
        tt::ResetImages();
        ASSERT_EQ(L_PZGetImgArea(zone, &info, &pixels, nullptr, 0, kOwn, 0, 0, 0, 0), L_OK);
        EXPECT_EQ(CallsOf("kRecGetImgPalette").size(), 0u);
        EXPECT_EQ(L_PZFreeImgArea(zone, pixels), L_OK);

        // A chosen form: 1 bit, through the plain transform.
        tt::ResetImages();
        const std::u16string saved = dir.wfile("bilevel.bmp");
        ASSERT_EQ(L_PZSaveToFile(zone, saved.c_str(), IMG_FILE_BMP, 0, 1, 1), L_OK);
        ASSERT_EQ(CallsOf("kRecTransformImg").size(), 1u);
        EXPECT_EQ(CallsOf("kRecTransformImg")[0].bitsPerPixel, 1);
        EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].index, IMG_SLOT_MAIN);
        EXPECT_EQ(FileInfo(saved).BitsPerPixel, 1);
        EXPECT_EQ(tt::LiveImages(), 2) << "the page image in the cache and the zone image; the copy is freed";
        EXPECT_TRUE(tt::SIDRestored());
        Done();
    }
}

// Failures: the message of the kernel call; the page image's lock and reference, the converted copy
// and the pixel area given back; the session current again; a zone image already made stays.
TEST_F(ZoneImage, KernelFailuresGiveBackWhatTheOperationTook) {
    PageWithImage(60, 60, 60, true);
    const _LS_OBJID zone = NewZone(image, Bound(240, 480, 720, 960));
    IMG_INFO info;
    void* pixels = nullptr;
    void* palette = nullptr;
    HIMAGE h = nullptr;
    const std::u16string out = dir.wfile("out.bmp");

    // The first cut fails: no zone image.
    ASSERT_TRUE(tt::FailCall("kRecTransformImgPalette"));
    EXPECT_EQ(L_PZGetImgInfo(zone, &info), L_FERROR_ZORVEX);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "RecSaveImg"}));
    EXPECT_EQ(Zone(zone).ZoneImage(), nullptr);
    EXPECT_EQ(ImageLocks(), 0);
    EXPECT_FALSE(ImageHeld());
    ASSERT_EQ(L_PZGetImgInfo(zone, &info), L_OK);
    const HIMAGE kept = Zone(zone).ZoneImage();
    // The live images before the cases, the kept zone image among them. A converted copy or a
    // fresh cut that a failing case did not free would raise the number.
    const int live = tt::LiveImages();

    auto area = [&] { return L_PZGetImgArea(zone, &info, &pixels, &palette, 0, kOwn, 0, 0, 0, 0); };
    auto save = [&] { return L_PZSaveToFile(zone, out.c_str(), IMG_FILE_BMP, 0, kOwn, 0); };
    struct Case {
        const char* function;
        std::function<RECERR()> call;
        const char* message;
    };
    // The area cases fail five different kernel calls of one operation, so each leaves it with
    // other things to give back. The messages do not simply repeat the function's name: a failed
    // transform is reported as RecSaveImg. Order matters at the end, where the last case saves the
    // shape that the one before it set.
    const std::vector<Case> cases = {
        {"kRecGetImgInfo", [&] { return L_PZGetImgInfo(zone, &info); }, "CRecGetImgInfo"},
        {"kRecGetImgInfo", area, "CRecGetImgInfo"},
        {"kRecTransformImgPalette", area, "RecSaveImg"},
        {"kRecSetImgFormat", area, "RecSetImgFormat"},
        {"kRecGetImgArea", area, "RecGetImgArea"},
        {"kRecGetImgPalette", area, "RecGetImgPalette"},
        {"kRecTransformImgPalette", save, "RecSaveImg"},
        {"kRecSaveImgFW", save, "RecSaveImg"},
        {"kRecTransformImgPalette", [&] { return L_PZGetHImg(zone, &h, kOwn, kOwn, 0); }, "RecSaveImg"},
        {"ImgTransformRegionPalette",
         [&] {
             // One quarter of the bounding rectangle. With a rectangle in the list the cut goes
             // through the region transform, which is the call this case makes fail.
             tagRECT r{240, 480, 480, 720};
             EXPECT_EQ(L_PZSetShape(zone, _LS_SHAPE{tagRECT{240, 480, 720, 960}, 1, &r}), L_OK);
             return L_PZGetShapeHImg(zone, &h, kOwn, kOwn, 0, 0);
         },
         "ImgTransformRegion"},
        {"kRecSaveImgFW",
         [&] { return L_PZSaveShapeToFile(zone, out.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, 0); },
         "RecSaveImg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " → " + c.message);
        tt::ResetImages();
        tt::Reset();
        // Armed after both resets, and anew for each case, so what is checked below belongs to
        // this case alone.
        ASSERT_TRUE(tt::FailCall(c.function));
        h = reinterpret_cast<HIMAGE>(1);
        EXPECT_EQ(c.call(), L_FERROR_ZORVEX);
        EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, c.message}));
        EXPECT_EQ(ImageLocks(), 0);
        EXPECT_FALSE(ImageHeld());
        EXPECT_TRUE(tt::SIDRestored());
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        EXPECT_EQ(tt::LiveAreas(), 0);
        EXPECT_EQ(tt::LiveImages(), live) << "no copy or cut stays";
        EXPECT_EQ(Zone(zone).ZoneImage(), kept);
    }
    Done();
}

TEST_F(ZoneImage, TheZoneImageGoesWithTheZone) {
    PageWithImage(60, 60, 60);
    const _LS_OBJID first = NewZone(image, Bound(0, 0, 480, 480));
    // Two zones on one image have two zone images, so deleting the first zone lowers the count by
    // exactly one.
    const _LS_OBJID second = NewZone(image, Bound(0, 0, 960, 960));
    IMG_INFO info;
    ASSERT_EQ(L_PZGetImgInfo(first, &info), L_OK);
    ASSERT_EQ(L_PZGetImgInfo(second, &info), L_OK);
    const int live = tt::LiveImages();
    ASSERT_EQ(L_PZDeletePZone(first), L_OK);
    EXPECT_EQ(tt::LiveImages(), live - 1);

    // A free the kernel refuses is recorded, not raised.
    const HIMAGE kept = Zone(second).ZoneImage();
    ASSERT_TRUE(tt::FailCall("kRecFreeImg"));
    EXPECT_EQ(L_PZDeletePZone(second), L_OK);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "CRecFreeImg"}));
    // The zone is gone and its image is still in the kernel, so the test frees it here; left alone
    // it would fail the check in TearDown.
    EXPECT_EQ(kRecFreeImg(kept), TESMO_OK) << "the kernel kept it";

    // The zone image of a zone still in the page goes when the page closes.
    const _LS_OBJID third = NewZone(image, Bound(0, 0, 480, 480));
    ASSERT_EQ(L_PZGetImgInfo(third, &info), L_OK);
    Done();
}

} // namespace
