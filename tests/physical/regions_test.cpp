// Cuts of a page image: rectangles and shapes in twips turned into pixels, clipped and scaled, the
// pixel form chosen, the slots used, files written, pixel areas and palettes handed out, kernel
// failures reported with every reference, temporary image and pixel area given back, and lengths
// that would overflow 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "physical/LPImage.h"
#include "support/ImageSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

// Found by argument lookup (tagRECT is a global type); kept to this file.
static bool operator==(const tagRECT& a, const tagRECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
// gtest prints the operands of a failed EXPECT_EQ through this operator; without it a mismatched
// rectangle would show only as raw bytes.
static std::ostream& operator<<(std::ostream& os, const tagRECT& r) {
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

using namespace ptest;
namespace tt = tesmo::test;

// All bits set, passed as the resolution or the bit depth, asks for the image's own. As a
// resolution it is the only value read that way: 0xFFFFFFFE, used in the overflow test, counts as
// a real number of dots per inch.
constexpr uint32_t kOwn = 0xFFFFFFFFu;

using vtest::Pattern;
using vtest::TestPalette;

class Regions : public PhysPageTest {
protected:
    void SetUp() override {
        // The base fixture comes first, so kernel calls made while it sets up are wiped by the two
        // resets and cannot appear in a test's counts.
        PhysPageTest::SetUp();
        tt::ResetImages();
        tt::Reset();
    }
    void TearDown() override {
        // The base fixture tears down before the check, so that what it still gives back itself is
        // not counted as left over.
        PhysPageTest::TearDown();
        vtest::ExpectKernelHoldsNothing();
    }

    // A page with one file image of w by h pixels at `dpi`: 8-bit grey (or with the test palette) with
    // the pattern, 1-bit with a checkerboard, 24-bit with red = x and green = y. Returns the image.
    _LS_OBJID PageWithImage(int32_t w, int32_t h, int32_t dpi = 300, uint16_t bits = 8,
                            bool palette = false) {
        const std::vector<uint8_t> colours = TestPalette();
        // The counter is raised here and used again for the page's own file, so a test that builds
        // several pages in a loop gets page1.bmp with page1.qzt, then page2.bmp with page2.qzt,
        // and no two pages share a file.
        const std::u16string path = dir.wfile("page" + std::to_string(++files) + ".bmp");
        vtest::SavePatternImage(path, w, h, dpi, bits, palette ? colours.data() : nullptr);
        page = NewPage({}, L_VANTU_VERSION, "page" + std::to_string(files) + ".qzt");
        const _LS_OBJID image = L_PPGAddPImage(page);
        EXPECT_NE(image, 0u);
        // Gives back the lock on the new entry. The tests later expect IsHeld to be false, which
        // must speak of the operation under test and not of this setup.
        TableOf(image)->Unlock(VantuIdLocal(image));
        EXPECT_EQ(L_PISetFileImage(image, path.c_str(), 0), L_OK);
        // Forgets the kernel calls made while the image was set up, so index 0 of a recorded
        // function is the first call of the test itself.
        tt::ResetImages();
        return image;
    }
    // The id must be that of an image: the cast result is dereferenced at once, and an entry of
    // another type would give a null pointer.
    CLPImage& Obj(_LS_OBJID id) { return *dynamic_cast<CLPImage*>(EntryOf(id, VantuIdLocal(id))->object); }
    // Closes the page made last. PageWithImage overwrites the member, so a loop that makes a page
    // in each pass has to call this before the next pass.
    void Done() { ClosePage(page); }

    static IMG_INFO InfoOf(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        return vtest::ImageInfo(image, slot);
    }
    static uint32_t Pixel(HIMAGE image, int32_t x, int32_t y) { return vtest::ImagePixel(image, x, y); }
    static std::vector<tt::ImageCall> CallsOf(const std::string& function) {
        return vtest::KernelCalls(function);
    }
    // The size of the image in a file.
    IMG_INFO FileInfo(const std::u16string& path) {
        // Loads the file through the kernel instead of trusting the save call's return code. The
        // description is copied out before the image is freed, so the caller has nothing to give
        // back.
        HIMGFILE file = nullptr;
        HIMAGE image = nullptr;
        IMG_INFO info{};
        EXPECT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), TESMO_OK);
        EXPECT_EQ(kRecLoadImg(kGetSID(), file, &image, IMG_NUMBER_DEFAULT), TESMO_OK);
        kRecCloseImgFile(file);
        info = InfoOf(image);
        kRecFreeImg(image);
        return info;
    }

    // The page that Done closes; it holds one page at a time.
    _LS_OBJID page = 0;
    int files = 0;
};

// 1440 twips are an inch: a 600 by 450 image at 300 dpi is 8640 by 6480 twips.
TEST_F(Regions, RectanglesBecomePixelsOfAtLeastOneAndAreClippedToTheImage) {
    const _LS_OBJID image = PageWithImage(600, 450);
    struct Case {
        const char* name;
        // The rectangle handed to the call, in twips. At 300 dpi a pixel is 4.8 twips, so 1440
        // becomes 300 and 720 becomes 150.
        tagRECT twips;
        uint32_t resolution;
        // The source rectangle the kernel must receive: always in pixels of the image's own
        // resolution, whatever resolution is asked for, and clipped to 600 by 450.
        tagRECT pixels;
        // The size of the result, computed at the asked resolution from the rectangle before
        // clipping. A cut that reaches over the edge therefore keeps its full size.
        tagSIZE size;
    };
    // Worked through: {1440,720,4320,7200} is {300,150,900,1500} in pixels. Clipping gives
    // {300,150,600,450}, while the size stays 600 by 1350. Two twips are 0.42 pixel and round to
    // 0, then are raised to 1. The inverted rectangle starts at 300 and also gets a side of 1. At
    // 1000000 dpi, 2 and 3 twips are 1388.9 and 2083.3, hence 1389 and 2083.
    const Case cases[] = {
        {"an inch at the image's resolution", {0, 0, 1440, 1440}, kOwn, {0, 0, 300, 300}, {300, 300}},
        {"an inch at 150 dpi", {0, 0, 1440, 1440}, 150, {0, 0, 300, 300}, {150, 150}},
        {"narrower than half a pixel", {0, 0, 2, 2}, kOwn, {0, 0, 1, 1}, {1, 1}},
        {"beyond the right and bottom edges",
         {1440, 720, 4320, 7200},
         kOwn,
         {300, 150, 600, 450},
         {600, 1350}},
        {"below the image", {0, 7200, 1440, 8640}, kOwn, {0, 1500, 300, 450}, {300, 300}},
        {"left of and above the page", {-720, -720, 720, 720}, kOwn, {0, 0, 150, 150}, {300, 300}},
        {"inverted", {1440, 1440, 720, 720}, kOwn, {300, 300, 301, 301}, {1, 1}},
        {"rounded to nearest", {0, 0, 2, 3}, 1000000, {0, 0, 1, 1}, {1389, 2083}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tt::ResetImages();
        HIMAGE cut = nullptr;
        const RECERR rc = L_PIGetRectHImg(image, &cut, c.twips, c.resolution, kOwn, 0);
        const std::vector<tt::ImageCall> transforms = CallsOf("kRecTransformImg");
        // The arguments are checked before the return code, because the call is recorded even when
        // the kernel refuses it. This way the rectangle below the image is verified too.
        ASSERT_EQ(transforms.size(), 1u);
        ASSERT_EQ(transforms[0].rects.size(), 1u);
        EXPECT_EQ(transforms[0].rects[0], c.pixels);
        EXPECT_EQ(transforms[0].size.cx, c.size.cx);
        EXPECT_EQ(transforms[0].size.cy, c.size.cy);
        if (c.pixels.top >= 450) {
            // Nothing of the image is left: the kernel refuses, and says so.
            EXPECT_EQ(rc, L_FERROR_ZORVEX);
            continue;
        }
        ASSERT_EQ(rc, L_OK) << LastError();
        EXPECT_EQ(InfoOf(cut).Size.cx, c.size.cx);
        EXPECT_EQ(InfoOf(cut).Size.cy, c.size.cy);
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
        // The caller owns the cut and frees it; the page image itself must no longer be held once
        // the call has returned.
        EXPECT_FALSE(Obj(image).IsHeld());
    }
    Done();
}

TEST_F(Regions, ACutHoldsThePixelsOfItsRectangle) {
    // 60 dpi: one pixel is 24 twips.
    const _LS_OBJID image = PageWithImage(60, 60, 60);
    HIMAGE cut = nullptr;
    // At 24 twips a pixel this is {10,20,30,40}, so the cut is 20 by 20 and its pixel (x, y) is
    // pixel (10 + x, 20 + y) of the page.
    ASSERT_EQ(L_PIGetRectHImg(image, &cut, tagRECT{240, 480, 720, 960}, kOwn, kOwn, 0), L_OK);
    ASSERT_EQ(InfoOf(cut).Size.cx, 20);
    EXPECT_EQ(InfoOf(cut).DPI.cx, 60);
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {7, 13}, {19, 19}})
        EXPECT_EQ(Pixel(cut, x, y), Pattern(10 + x, 20 + y)) << x << "," << y;
    kRecFreeImg(cut);

    // Half the resolution: every second pixel.
    ASSERT_EQ(L_PIGetRectHImg(image, &cut, tagRECT{240, 480, 720, 960}, 30, kOwn, 0), L_OK);
    EXPECT_EQ(InfoOf(cut).Size.cx, 10);
    EXPECT_EQ(InfoOf(cut).DPI.cx, 30);
    // At half the resolution, pixel n of the cut shows source pixel 2n + 1 counted from the cut's
    // corner. Here (3, 4) is (17, 29) on the page.
    EXPECT_EQ(Pixel(cut, 3, 4), Pattern(10 + 2 * 3 + 1, 20 + 2 * 4 + 1));
    kRecFreeImg(cut);
    Done();
}

TEST_F(Regions, ThePixelFormFollowsTheImageUnlessTheCallerChoosesOne) {
    struct Case {
        const char* name;
        uint16_t bits;
        bool palette;
        // With kOwn as the depth the palette flag plays no part: a palette image asked with 0
        // keeps its palette, and a grey one asked with 1 gets none. The flag counts only when 8
        // bits are asked for by number; with 24 bits it is ignored.
        uint32_t askBits, askPalette;
        // Whether the palette variant of the kernel function must be used. The test demands
        // exactly one call of the expected variant and none of the other.
        bool paletteCall;
        int bitsOut;
    };
    const Case cases[] = {
        {"own form of a palette image", 8, true, kOwn, 0, true, 8},
        {"own form of a grey image", 8, false, kOwn, 1, false, 8},
        {"own form of a 1-bit image", 1, false, kOwn, 1, false, 1},
        {"own form of a colour image", 24, false, kOwn, 0, false, 24},
        {"a palette asked of a grey image", 8, false, 8, 1, true, 8},
        {"a palette with 24 bits is no palette", 8, true, 24, 1, false, 24},
        {"grey asked of a palette image", 8, true, 8, 0, false, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const _LS_OBJID image = PageWithImage(30, 30, 300, c.bits, c.palette);
        HIMAGE cut = nullptr;
        ASSERT_EQ(L_PIGetRectHImg(image, &cut, tagRECT{0, 0, 960, 960}, kOwn, c.askBits, c.askPalette), L_OK);
        EXPECT_EQ(CallsOf("kRecTransformImgPalette").size(), c.paletteCall ? 1u : 0u);
        EXPECT_EQ(CallsOf("kRecTransformImg").size(), c.paletteCall ? 0u : 1u);
        if (!c.paletteCall) {
            EXPECT_EQ(CallsOf("kRecTransformImg")[0].bitsPerPixel, c.bitsOut);
        }
        EXPECT_EQ(InfoOf(cut).BitsPerPixel, c.bitsOut);
        EXPECT_EQ(InfoOf(cut).IsPalette != 0, c.paletteCall);
        kRecFreeImg(cut);

        // A shape with rectangles chooses between the two region cuts the same way.
        tt::ResetImages();
        tagRECT rect{0, 0, 480, 480};
        // The fields are the bound, the number of rectangles and the array. The array pointer is
        // not const, which is why the rectangle above is not either.
        const _LS_SHAPE shape{tagRECT{0, 0, 960, 960}, 1, &rect};
        ASSERT_EQ(L_PIGetShapeHImg(image, &cut, &shape, kOwn, c.askBits, c.askPalette, 0), L_OK);
        EXPECT_EQ(CallsOf("ImgTransformRegionPalette").size(), c.paletteCall ? 1u : 0u);
        EXPECT_EQ(CallsOf("ImgTransformRegion").size(), c.paletteCall ? 0u : 1u);
        EXPECT_EQ(InfoOf(cut).BitsPerPixel, c.bitsOut);
        kRecFreeImg(cut);
        // Inside the loop, since each case made a page of its own.
        Done();
    }
}

TEST_F(Regions, AShapeIsCutByItsRectanglesAndFilledAroundThem) {
    const _LS_OBJID image = PageWithImage(60, 60, 60);
    // Pixels {10,10,20,20} and {30,30,40,40}; the bound {10,10,40,40}.
    tagRECT rects[2] = {{240, 240, 480, 480}, {720, 720, 960, 960}};
    const _LS_SHAPE shape{tagRECT{240, 240, 960, 960}, 2, rects};
    struct Case {
        // The colour given by the caller, the colour the kernel must receive, and the grey value
        // then found outside the rectangles.
        uint32_t colour, passed, grey;
    };
    // The two colours with the top bit set are replaced by white, 0xFFFFFF, whatever their lower
    // bits say. Plain RGB values, black included, pass unchanged.
    for (const Case& c : {Case{0x80000000u, 0xFFFFFFu, 255}, Case{0xFF000002u, 0xFFFFFFu, 255},
                          Case{0x000000u, 0x000000u, 0}, Case{0x404040u, 0x404040u, 64}}) {
        SCOPED_TRACE(c.colour);
        tt::ResetImages();
        HIMAGE cut = nullptr;
        ASSERT_EQ(L_PIGetShapeHImg(image, &cut, &shape, kOwn, kOwn, 0, c.colour), L_OK);
        const std::vector<tt::ImageCall> region = CallsOf("ImgTransformRegion");
        ASSERT_EQ(region.size(), 1u);
        EXPECT_EQ(region[0].colour, c.passed);
        ASSERT_EQ(region[0].rects.size(), 2u);
        EXPECT_EQ(region[0].rects[0], (tagRECT{10, 10, 20, 20}));
        EXPECT_EQ(region[0].rects[1], (tagRECT{30, 30, 40, 40}));
        // The bound runs from pixel 10 to 40, so the cut is 30 wide even though each rectangle
        // covers only 10.
        EXPECT_EQ(region[0].size.cx, 30);
        EXPECT_NE(cut->GetImage(IMG_SLOT_MAIN), nullptr)
            << "the cut lies in the main slot of a page of its own";
        EXPECT_EQ(InfoOf(cut).Size.cx, 30);
        EXPECT_EQ(Pixel(cut, 0, 0), Pattern(10, 10));
        EXPECT_EQ(Pixel(cut, 25, 25), Pattern(35, 35));
        // Pixel (15, 5) of the cut is (25, 15) on the page: right of the first rectangle, which
        // ends at 20, and above the second, which starts at 30.
        EXPECT_EQ(Pixel(cut, 15, 5), c.grey) << "outside the rectangles";
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    }

    // Without rectangles the bounding rectangle is cut, and no colour plays a part.
    tt::ResetImages();
    const _LS_SHAPE bare{tagRECT{240, 240, 960, 960}, 0, nullptr};
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_PIGetShapeHImg(image, &cut, &bare, kOwn, kOwn, 0, 0x123456), L_OK);
    EXPECT_EQ(CallsOf("ImgTransformRegion").size(), 0u);
    ASSERT_EQ(CallsOf("kRecTransformImg").size(), 1u);
    EXPECT_EQ(CallsOf("kRecTransformImg")[0].rects[0], (tagRECT{10, 10, 40, 40}));
    // The same place that took the fill colour above now shows the page, because the whole bound
    // is copied.
    EXPECT_EQ(Pixel(cut, 15, 5), Pattern(25, 15));
    kRecFreeImg(cut);

    // A negative count and a missing array are told apart: the first is reported as an internal
    // error, the second, like a null shape, as a bad parameter. A null array is accepted when the
    // count is 0.
    const _LS_SHAPE negative{tagRECT{0, 0, 10, 10}, -1, nullptr};
    EXPECT_EQ(L_PIGetShapeHImg(image, &cut, &negative, kOwn, kOwn, 0, 0), L_FERROR_INTERNAL);
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(
        L_PISaveShapeToFile(image, dir.wfile("n.bmp").c_str(), IMG_FILE_BMP, &negative, kOwn, kOwn, 0, 0),
        L_FERROR_INTERNAL);
    const _LS_SHAPE noArray{tagRECT{0, 0, 10, 10}, 2, nullptr};
    EXPECT_EQ(L_PIGetShapeHImg(image, &cut, &noArray, kOwn, kOwn, 0, 0), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PIGetShapeHImg(image, &cut, nullptr, kOwn, kOwn, 0, 0), L_ERROR_PARAMETER);
    EXPECT_FALSE(Obj(image).IsHeld());
    Done();
}

TEST_F(Regions, TheDescriptionOfAShapeCutIsThatOfTheCut) {
    const _LS_OBJID image = PageWithImage(60, 60, 60, 8, true);
    tagRECT rects[2] = {{240, 240, 480, 480}, {720, 720, 960, 960}};
    // The second pass keeps the array pointer but says 0 rectangles, so it is the count that
    // decides whether the array is used.
    for (int32_t count : {2, 0}) {
        SCOPED_TRACE(count);
        const _LS_SHAPE shape{tagRECT{240, 240, 960, 960}, count, rects};
        HIMAGE cut = nullptr;
        ASSERT_EQ(L_PIGetShapeHImg(image, &cut, &shape, 120, kOwn, 0, 0), L_OK);
        // The real cut has been made by now; clearing the record leaves just the calls of the
        // description to be counted.
        tt::ResetImages();
        IMG_INFO info;
        std::memset(&info, 0, sizeof info);
        {
            // The method is called on the object directly, so a failure arrives as an exception
            // that Catch turns into a Failure; an empty Failure means nothing was thrown. The
            // block ends the typed pointer's reference.
            CVantuTypedPtr<CLPImage> held(image);
            ASSERT_EQ(Catch([&] { held->GetTransformRegionInfo(&info, &shape, 120, kOwn, 0); }), Failure{});
        }
        const std::vector<tt::ImageCall> calls = CallsOf("ImgGetTransformRegionInfo");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].rects.size(), count ? 2u : 1u) << "a bare shape stands for its bound";
        EXPECT_EQ(calls[0].palette, 1) << "the image's own form keeps its palette";
        const IMG_INFO expected = InfoOf(cut);
        EXPECT_EQ(info.Size.cx, expected.Size.cx);
        EXPECT_EQ(info.Size.cy, expected.Size.cy);
        // Comparing with the cut alone would miss an error common to both, so the number is fixed
        // as well: 720 twips are half an inch, 60 pixels at 120 dpi.
        EXPECT_EQ(info.Size.cx, 60);
        EXPECT_EQ(info.BitsPerPixel, expected.BitsPerPixel);
        EXPECT_EQ(info.IsPalette != 0, expected.IsPalette != 0);
        kRecFreeImg(cut);
    }
    {
        CVantuTypedPtr<CLPImage> held(image);
        const _LS_SHAPE negative{tagRECT{0, 0, 10, 10}, -3, nullptr};
        IMG_INFO info;
        EXPECT_EQ(Catch([&] { held->GetTransformRegionInfo(&info, &negative, kOwn, kOwn, 0); }).code,
                  L_FERROR_INTERNAL);
        // Checked while the typed pointer still refers to the object: the hold meant here is the
        // one an operation takes, and a refused shape must not leave it behind.
        EXPECT_FALSE(held->IsHeld());
    }
    Done();
}

TEST_F(Regions, EachOperationUsesItsOwnSlots) {
    const _LS_OBJID image = PageWithImage(30, 30);
    HIMAGE cut = nullptr;
    const tagRECT rect{0, 0, 960, 960};
    ASSERT_EQ(L_PIGetRectHImg(image, &cut, rect, kOwn, kOwn, 0), L_OK);
    kRecFreeImg(cut);
    // Index 0 is the first call since the reset. The slot that is described and the slot that is
    // cut must be the same, or the rectangle would be clipped against another image's size.
    EXPECT_EQ(CallsOf("kRecGetImgInfo")[0].index, IMG_SLOT_WORK);
    EXPECT_EQ(CallsOf("kRecTransformImg")[0].index, IMG_SLOT_WORK);

    tt::ResetImages();
    const std::u16string rectFile = dir.wfile("rect.bmp");
    ASSERT_EQ(L_PISaveRectToFile(image, rectFile.c_str(), IMG_FILE_BMP, rect, 150, kOwn, 0), L_OK);
    EXPECT_EQ(CallsOf("kRecGetImgInfo")[0].index, IMG_SLOT_MAIN);
    EXPECT_EQ(CallsOf("kRecTransformImg")[0].index, IMG_SLOT_MAIN);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].index, IMG_SLOT_MAIN);
    // 960 twips are two thirds of an inch, 100 pixels at 150 dpi. The shape file below keeps 300
    // dpi and is 200 wide, although the image has only 30 pixels: the size follows the rectangle.
    EXPECT_EQ(FileInfo(rectFile).Size.cx, 100);

    tt::ResetImages();
    const std::u16string shapeFile = dir.wfile("shape.bmp");
    tagRECT one{0, 0, 480, 480};
    const _LS_SHAPE shape{rect, 1, &one};
    ASSERT_EQ(L_PISaveShapeToFile(image, shapeFile.c_str(), IMG_FILE_BMP, &shape, kOwn, 24, 0, 0), L_OK);
    EXPECT_EQ(CallsOf("kRecGetImgInfo")[0].index, IMG_SLOT_WORK);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].index, IMG_SLOT_WORK);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].number, IMG_FILE_BMP);
    EXPECT_EQ(FileInfo(shapeFile).Size.cx, 200);
    EXPECT_EQ(FileInfo(shapeFile).BitsPerPixel, 24);

    tt::ResetImages();
    const std::u16string wholeFile = dir.wfile("whole.bmp");
    ASSERT_EQ(L_PISaveToFile(image, wholeFile.c_str(), IMG_FILE_BMP), L_OK);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].index, IMG_SLOT_MAIN);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].mode, 0);
    // Saving the whole image neither cuts nor scales, so the file has the image's own 30 pixels.
    EXPECT_EQ(FileInfo(wholeFile).Size.cx, 30);
    EXPECT_EQ(L_PISaveToFile(image, nullptr, IMG_FILE_BMP), L_ERROR_PARAMETER);
    EXPECT_FALSE(Obj(image).IsHeld());
    Done();
}

TEST_F(Regions, PixelAreasAndTheirPalettes) {
    const std::vector<uint8_t> colours = TestPalette();
    for (bool withPalette : {true, false}) {
        SCOPED_TRACE(withPalette ? "palette image" : "grey image");
        const _LS_OBJID image = PageWithImage(30, 20, 60, 8, withPalette);
        IMG_INFO info;
        void* pixels = nullptr;
        // A value that is not null, so that null for the grey image proves that the call wrote to
        // the pointer.
        void* palette = reinterpret_cast<void*>(1);
        ASSERT_EQ(L_PIGetImgArea(image, &info, &pixels, &palette, 1, IMG_ROWS_TOP_DOWN, IMG_BITS_AS_IS),
                  L_OK);
        EXPECT_EQ(info.Size.cx, 30);
        EXPECT_EQ(info.BytesPerLine, 30u) << "rows aligned to one byte, as asked";
        // Rows run from the top and are 30 bytes long, so x = 7, y = 5 lies at byte 157.
        EXPECT_EQ(static_cast<uint8_t*>(pixels)[5 * 30 + 7], Pattern(7, 5));
        if (withPalette) {
            ASSERT_NE(palette, nullptr);
            // 256 entries of three bytes each.
            EXPECT_EQ(std::memcmp(palette, colours.data(), 768), 0);
        } else {
            EXPECT_EQ(palette, nullptr);
        }
        EXPECT_EQ(L_PIFreeImgArea(image, pixels), L_OK);

        // A rectangle: pixels of the cut; without a palette pointer no palette is read.
        tt::ResetImages();
        // At 60 dpi the rectangle is {10,5,30,20} in pixels, which gives a cut of 20 by 15.
        ASSERT_EQ(L_PIGetRectImgArea(image, &info, &pixels, nullptr, tagRECT{240, 120, 720, 480}, kOwn, kOwn,
                                     0, 0, IMG_ROWS_BOTTOM_UP, 0),
                  L_OK);
        EXPECT_EQ(info.Size.cx, 20);
        EXPECT_EQ(info.Size.cy, 15);
        EXPECT_EQ(info.BytesPerLine, 20u);
        // Row 14 of the buffer is the last one and, with the bottom row first, the top row of the
        // cut: row 5 of the page. Byte 283 is therefore page pixel (13, 5).
        EXPECT_EQ(static_cast<uint8_t*>(pixels)[14 * 20 + 3], Pattern(10 + 3, 5)) << "bottom row first";
        EXPECT_EQ(CallsOf("kRecGetImgPalette").size(), 0u);
        EXPECT_EQ(CallsOf("kRecGetImgArea")[0].index, IMG_SLOT_WORK);
        EXPECT_EQ(L_PIFreeImgArea(image, pixels), L_OK);
        palette = reinterpret_cast<void*>(1);
        ASSERT_EQ(L_PIGetRectImgArea(image, &info, &pixels, &palette, tagRECT{0, 0, 1440, 1440}, kOwn, kOwn,
                                     0, 0, 0, 0),
                  L_OK);
        EXPECT_EQ(palette == nullptr, !withPalette);
        if (withPalette) {
            // Read of the page image, not of the cut.
            EXPECT_EQ(CallsOf("kRecGetImgPalette").back().handle, CallsOf("kRecGetImgInfo").back().handle);
            EXPECT_EQ(std::memcmp(palette, colours.data(), 768), 0);
        }
        EXPECT_EQ(L_PIFreeImgArea(image, pixels), L_OK);
        EXPECT_TRUE(tt::SIDRestored());
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        // The second free of the same area must come back as a reported kernel failure; only the
        // pointer's value is passed on, nothing is read through it.
        EXPECT_EQ(L_PIFreeImgArea(image, pixels), L_FERROR_ZORVEX) << "freed already";
        EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "RecFreeImgArea"}));
        Done();
    }
}

// A failing kernel call is reported with its message; the operation's reference, its temporary image
// and a pixel area already made are given back, and the caller's session is current again.
TEST_F(Regions, KernelFailuresGiveBackEverythingTheOperationTook) {
    const _LS_OBJID image = PageWithImage(30, 30, 300, 8, true);
    tagRECT one{0, 0, 480, 480};
    const _LS_SHAPE shape{tagRECT{0, 0, 960, 960}, 1, &one};
    const tagRECT rect{0, 0, 960, 960};
    HIMAGE cut = nullptr;
    IMG_INFO info;
    void* pixels = nullptr;
    void* palette = nullptr;
    const std::u16string out = dir.wfile("out.bmp");
    // The calls capture by reference, so each one sees the values that the loop below puts into
    // the out pointers before running it.
    auto shapeCut = [&] { return L_PIGetShapeHImg(image, &cut, &shape, kOwn, kOwn, 0, 0); };
    // Eight bits without a palette are asked for by number, which sends this palette image through
    // kRecTransformImg. With kOwn it would take the palette variant, which has a case of its own.
    auto rectCut = [&] { return L_PIGetRectHImg(image, &cut, rect, kOwn, 8, 0); };
    auto saveRect = [&] { return L_PISaveRectToFile(image, out.c_str(), IMG_FILE_BMP, rect, kOwn, kOwn, 0); };
    auto saveShape = [&] {
        return L_PISaveShapeToFile(image, out.c_str(), IMG_FILE_BMP, &shape, kOwn, kOwn, 0, 0);
    };
    auto saveWhole = [&] { return L_PISaveToFile(image, out.c_str(), IMG_FILE_BMP); };
    auto area = [&] { return L_PIGetImgArea(image, &info, &pixels, &palette, 0, 0, 0); };
    auto rectArea = [&] {
        return L_PIGetRectImgArea(image, &info, &pixels, &palette, rect, kOwn, kOwn, 0, 0, 0, 0);
    };
    auto regionInfo = [&] {
        CVantuTypedPtr<CLPImage> held(image);
        // This one bypasses the exported functions and catches the failure itself, which is why
        // the loop does not look at LastError for it.
        Failure f = Catch([&] { held->GetTransformRegionInfo(&info, &shape, kOwn, kOwn, 0); });
        return f.code;
    };
    struct Case {
        const char* function;
        std::function<RECERR()> call;
        // The message expected, which is not always the name of the function that failed: a failed
        // transform is reported as RecSaveImg, and a failed region description as
        // ImgTransformRegion.
        const char* message;
    };
    const std::vector<Case> cases = {
        {"kRecGetImgInfo", rectCut, "CRecGetImgInfo"},
        {"kRecTransformImg", rectCut, "RecSaveImg"},
        {"kRecTransformImgPalette", [&] { return L_PIGetRectHImg(image, &cut, rect, kOwn, kOwn, 0); },
         "RecSaveImg"},
        {"kRecGetImgInfo", shapeCut, "CRecGetImgInfo"},
        {"ImgTransformRegionPalette", shapeCut, "ImgTransformRegion"},
        {"kRecTransformImgPalette", saveRect, "RecSaveImg"},
        {"kRecSaveImgFW", saveRect, "RecSaveImg"},
        {"ImgTransformRegionPalette", saveShape, "ImgTransformRegion"},
        {"kRecSaveImgFW", saveShape, "RecSaveImg"},
        {"kRecSaveImgFW", saveWhole, "RecSaveImg"},
        {"kRecSetImgFormat", area, "RecSetImgFormat"},
        {"kRecGetImgArea", area, "RecGetImgArea"},
        {"kRecGetImgPalette", area, "RecGetImgPalette"},
        {"kRecTransformImgPalette", rectArea, "RecSaveImg"},
        {"kRecSetImgFormat", rectArea, "RecSetImgFormat"},
        {"kRecGetImgArea", rectArea, "RecGetImgArea"},
        {"kRecGetImgPalette", rectArea, "RecGetImgPalette"},
        {"kRecFreeImg", rectArea, "CRecFreeImg"},
        {"ImgGetTransformRegionInfo", regionInfo, "ImgTransformRegion"},
    };
    // The page image itself, parked in the cache between the calls.
    ASSERT_EQ(L_PIGetHImg(image, &cut), L_OK);
    ASSERT_EQ(L_PIReleaseHImg(image), L_OK);
    const int live = tt::LiveImages();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " → " + c.message);
        tt::ResetImages();
        // Both records are cleared before the failure is set up, so each case starts from the same
        // state with only its own function failing.
        tt::Reset();
        ASSERT_TRUE(tt::FailCall(c.function));
        cut = reinterpret_cast<HIMAGE>(1);
        pixels = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.call(), L_FERROR_ZORVEX);
        if (std::string(c.function) != "ImgGetTransformRegionInfo") {
            EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, c.message}));
        }
        EXPECT_FALSE(Obj(image).IsHeld());
        EXPECT_TRUE(tt::SIDRestored());
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        // Matters most where the area already exists when the failure comes, as with
        // kRecGetImgPalette or the freeing of the temporary image: the operation then has to free
        // the area itself.
        EXPECT_EQ(tt::LiveAreas(), 0);
        if (std::string(c.function) == "kRecFreeImg") {
            // The kernel kept the temporary image it would not free: give it back here.
            ASSERT_EQ(tt::LiveImages(), live + 1);
            vtest::FreeImagesTheKernelKept();
            EXPECT_EQ(pixels, nullptr) << "the area made is freed again";
        }
        // Compared with the count taken before the loop, not with zero, because the page image
        // stays loaded throughout.
        EXPECT_EQ(tt::LiveImages(), live) << "no temporary image stays";
    }
    Done();
}

// Lengths, resolutions and image resolutions at the ends of 32 bits are computed without overflow: the
// kernel refuses what is too large for it, and a size beyond 32 bits is refused before it is asked.
TEST_F(Regions, LengthsAtTheEndsOfThirtyTwoBitsDoNotOverflow) {
    const _LS_OBJID image = PageWithImage(40, 40);
    HIMAGE cut = nullptr;
    struct Case {
        const char* name;
        tagRECT rect;
        uint32_t resolution;
        RECERR rc;
    };
    // The widest rectangle measures 4294967295 twips, more than a signed 32-bit difference holds,
    // yet at 300 dpi it is about 895 million pixels, so the kernel gets to refuse it. At
    // 0x80000000 dpi one twip is about 1.49 million pixels and also reaches the kernel, but an
    // inch is 2147483648, one more than INT_MAX, and is turned down beforehand as a bad parameter.
    const Case cases[] = {
        {"the widest rectangle", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kOwn, L_FERROR_ZORVEX},
        {"the widest rectangle at 1 dpi", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 1, L_FERROR_ZORVEX},
        {"a size beyond 32 bits", {INT_MIN, 0, INT_MAX, 1440}, 0xFFFFFFFEu, L_ERROR_PARAMETER},
        {"a resolution beyond 31 bits", {0, 0, 1, 1}, 0x80000000u, L_FERROR_ZORVEX},
        {"a side beyond 31 bits", {0, 0, 1440, 1440}, 0x80000000u, L_ERROR_PARAMETER},
        {"far outside the image", {INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, kOwn, L_FERROR_ZORVEX},
        {"an inch", {0, 0, 1440, 1440}, 100, L_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(L_PIGetRectHImg(image, &cut, c.rect, c.resolution, kOwn, 0), c.rc) << LastError();
        if (c.rc == L_OK) {
            EXPECT_EQ(InfoOf(cut).Size.cx, 100);
            kRecFreeImg(cut);
        } else {
            EXPECT_EQ(cut, nullptr);
        }
        // Holds for both kinds of refusal and for success: no path through the call may leave the
        // image held.
        EXPECT_FALSE(Obj(image).IsHeld());
    }
    Done();
}

} // namespace
