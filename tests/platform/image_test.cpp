// Kernel image stand-in: descriptions and slots, cuts and conversions with exact pixels, pixel
// areas and palettes, image files written and read back (and damaged), handle registries,
// failure hooks and counters.
#include "tesmo/image.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#if __has_include(<tiffio.h>)
#include <tiffio.h>
// Set when the compiler finds libtiff's header, and it gates the code here that calls libtiff
// directly. Whether the kernel itself can read and write TIFF is a separate question, put to
// FormatAvailable at run time, so a test that builds its own TIFF file needs both.
#define IMAGE_TEST_TIFF 1
#endif
#if __has_include(<png.h>)
#include <png.h>
// The same switch for libpng: without its header the tests that write foreign PNG files are not
// compiled, while the tests that go through the kernel's own functions still are.
#define IMAGE_TEST_PNG 1
#endif

namespace {

using tesmo::test::ImageSpec;

// Reads the bytes as they are, with no newline translation, so sizes and whole-file comparisons
// are exact. A file that cannot be opened gives an empty vector rather than an error.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file: the damage tests write shorter and shorter or altered contents to one
// path, and without truncation the tail of an earlier version would remain. The stream closes on
// return, so the kernel's next open sees all the bytes.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A palette whose entries differ from a grey ramp: i -> (i, 255 - i, i / 2).
std::vector<uint8_t> TestPalette() {
    // 256 entries of three bytes in the order red, green, blue, the layout that CreateImage takes
    // and kRecGetImgPalette gives back.
    std::vector<uint8_t> p(768);
    for (int i = 0; i < 256; ++i) {
        // Entry 10 becomes (10, 245, 5). The three channels run differently, so swapped channels
        // or a grey ramp put in place of the palette show up in a comparison.
        p[i * 3] = static_cast<uint8_t>(i);
        p[i * 3 + 1] = static_cast<uint8_t>(255 - i);
        p[i * 3 + 2] = static_cast<uint8_t>(i / 2);
    }
    return p;
}

// The pixel pattern of the test images, by depth.
uint32_t Pattern(int bpp, int32_t x, int32_t y) {
    switch (bpp) {
    case 1:
        // In a 1-bit image 1 is black and 0 is white. (0, 0) and (3, 0) are black, (1, 0) and (2,
        // 0) white, so the diagonals repeat every three pixels and do not line up with byte
        // borders.
        return (x + y) % 3 == 0 ? 1 : 0;
    case 8:
        // Neighbours differ in both directions, by 37 along a row and 11 down a column, modulo
        // 256. Pixel (7, 1) is 259 + 11 = 270, which wraps to 14.
        return static_cast<uint32_t>((x * 37 + y * 11) & 0xFF);
    default:
        // A colour pixel is packed with red in the low byte, then green, then blue. Pixel (1, 1)
        // has red 20, green 30 and blue 14, which gives 0x0E1E14; red follows x and green follows
        // y, so a swap of axes or channels changes the value.
        return static_cast<uint32_t>(((x * 20) & 0xFF) | (((y * 30) & 0xFF) << 8) |
                                     (((x + y) * 7 & 0xFF) << 16));
    }
}

// Fixture that makes leak checking part of each test: it notes how many pages, images, pixel areas
// and files are alive before the body runs and wants the same numbers afterwards. The static
// helpers build images with a predictable pattern and read them back, so a test can compute the
// value it expects from the coordinates alone.
class Image : public ::testing::Test {
protected:
    // The reset comes before the counts are taken, so forced failures and call counts left by an
    // earlier test do not reach this one. The counts are kept as a baseline, not assumed to be
    // zero.
    void SetUp() override {
        tesmo::test::ResetImages();
        m_images = tesmo::test::LiveImages();
        m_data = tesmo::test::LiveImageData();
        m_areas = tesmo::test::LiveAreas();
        m_files = tesmo::test::OpenImageFiles();
    }
    // GoogleTest runs this also when an ASSERT has ended the test body early, so a test that stops
    // half way may report leaks here on top of its real failure. Look at the first message.
    void TearDown() override {
        // Nothing a test made may outlive it.
        EXPECT_EQ(tesmo::test::LiveImages(), m_images);
        // Images are counted apart from pages because one image can sit in several slots, and even
        // in slots of two pages; equal page counts alone would not show an image that was never
        // released.
        EXPECT_EQ(tesmo::test::LiveImageData(), m_data);
        EXPECT_EQ(tesmo::test::LiveAreas(), m_areas);
        EXPECT_EQ(tesmo::test::OpenImageFiles(), m_files);
        tesmo::test::ResetImages();
    }

    // An image filled with the pattern of its depth (a palette image uses the 8-bit pattern).
    static HIMAGE Make(int32_t w, int32_t h, uint16_t bpp, bool palette = false, int32_t dpiX = 300,
                       int32_t dpiY = 300) {
        // Static, so the palette is built once and the pointer put into the layout below stays
        // valid after this call returns.
        static const std::vector<uint8_t> colours = TestPalette();
        ImageSpec layout;
        layout.width = w;
        layout.height = h;
        layout.bitsPerPixel = bpp;
        layout.dpiX = dpiX;
        layout.dpiY = dpiY;
        // A null palette makes an 8-bit image plain grey; with a palette the same pixel values are
        // indices.
        layout.palette = palette ? colours.data() : nullptr;
        HIMAGE image = nullptr;
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and so
        // work only in functions that return void. The same holds for the other helpers with a
        // result.
        EXPECT_EQ(tesmo::test::CreateImage(layout, &image), 0);
        // Written through the main slot one pixel at a time, so a test can get the expected value
        // of (x, y) by calling Pattern with the same depth.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                tesmo::test::SetPixel(image, IMG_SLOT_MAIN, x, y, Pattern(bpp, x, y));
        // The caller owns the page and has to release it with kRecFreeImg, or the counts in
        // TearDown will differ.
        return image;
    }

    // Description of one slot as a value. It starts zeroed, so no field is indeterminate if the
    // call fails.
    static IMG_INFO Info(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        IMG_INFO info{};
        EXPECT_EQ(kRecGetImgInfo(0, image, slot, &info), 0);
        return info;
    }

    static uint32_t Pixel(HIMAGE image, int32_t x, int32_t y, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        // No test image holds this value: the widest pixels have 24 bits and leave the top byte
        // zero. A read that fails without writing therefore cannot pass for a correct pixel.
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(tesmo::test::GetPixel(image, slot, x, y, &v), 0) << x << "," << y;
        return v;
    }

    // Pixels row by row from the top left. The shape is not part of the result: 7 x 5 and 5 x 7
    // both give 35 values, so the callers compare the IMG_INFO of the two images as well.
    static std::vector<uint32_t> Pixels(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        IMG_INFO info = Info(image, slot);
        std::vector<uint32_t> all;
        for (int32_t y = 0; y < info.Size.cy; ++y)
            for (int32_t x = 0; x < info.Size.cx; ++x) all.push_back(Pixel(image, x, y, slot));
        return all;
    }

    // Opens and loads one image of a file; 0 or the first failing result.
    static int Load(const std::u16string& path, HIMAGE* out, uint32_t number = IMG_NUMBER_DEFAULT) {
        HIMGFILE file = nullptr;
        int rc = kRecOpenImgFileW(path.c_str(), &file, 0, 46);
        // There is no file handle to close after a failed open, and *out keeps what the caller put
        // there. Callers that look at it after a failure therefore start with a null handle.
        if (rc) return rc;
        rc = kRecLoadImg(0, file, out, number);
        // Closed whether or not the load worked. The callers read pixels afterwards, so a loaded
        // page must not depend on the file still being open.
        EXPECT_EQ(kRecCloseImgFile(file), 0);
        return rc;
    }

    // GoogleTest builds a new fixture object for each test, so each one gets its own folder object
    // and file names may repeat between tests.
    vtest::TempDir m_dir;

private:
    // The counts SetUp took, compared in TearDown.
    int m_images = 0, m_data = 0, m_areas = 0, m_files = 0;
};

// ---- description and slots -----------------------------------------------------------------------

TEST_F(Image, DescriptionAndSlotRule) {
    HIMAGE image = Make(5, 3, 8, false, 300, 200);
    IMG_INFO info;
    // Filled with a non-zero byte first, so the checks below show that the call writes these
    // fields itself, the reserved bytes included, and does not rely on a cleared struct.
    std::memset(&info, 0x5A, sizeof info);
    ASSERT_EQ(kRecGetImgInfo(0, image, IMG_SLOT_MAIN, &info), 0);
    EXPECT_EQ(info.Size.cx, 5);
    EXPECT_EQ(info.Size.cy, 3);
    EXPECT_EQ(info.DPI.cx, 300);
    EXPECT_EQ(info.DPI.cy, 200);
    // Five bytes of pixels are padded to a multiple of four, hence 8.
    EXPECT_EQ(info.BytesPerLine, 8u);
    EXPECT_EQ(info.IsPalette, 0u);
    EXPECT_EQ(info.BitsPerPixel, 8);
    // The reserved bytes matter because other tests compare two whole descriptions with memcmp; a
    // stray byte here would make equal images look different.
    for (uint8_t b : info.Reserved) EXPECT_EQ(b, 0);

    // The working slot falls back to the main one; other empty slots are empty.
    EXPECT_EQ(image->GetImage(IMG_SLOT_WORK), image->GetImage(IMG_SLOT_MAIN));
    EXPECT_EQ(Info(image, IMG_SLOT_WORK).Size.cx, 5);
    EXPECT_EQ(image->GetImage(IMG_SLOT_BILEVEL), nullptr);
    EXPECT_EQ(kRecGetImgInfo(0, image, IMG_SLOT_BILEVEL, &info), TESMO_ERR_SLOT);
    // IMG_SLOT_COUNT is the first index out of range. An index that is no slot gives a parameter
    // error, while a valid slot with nothing in it gives the slot error above.
    EXPECT_EQ(kRecGetImgInfo(0, image, static_cast<IMAGEINDEX>(IMG_SLOT_COUNT), &info), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecGetImgInfo(0, image, static_cast<IMAGEINDEX>(-1), &info), TESMO_ERR_PARAMETER);
    // GetImage has no result code, so an index out of range and an empty slot both come back as
    // null.
    EXPECT_EQ(image->GetImage(static_cast<IMAGEINDEX>(99)), nullptr);
    EXPECT_EQ(kRecGetImgInfo(0, image, IMG_SLOT_MAIN, nullptr), TESMO_ERR_PARAMETER);

    // One image in two slots is shared and freed once; a set working slot is used as it is.
    int data = tesmo::test::LiveImageData();
    // The working slot is empty here, so it yields the main image, and that same object goes into
    // the bilevel slot. The number of images stays as it was: attaching shares, it does not copy.
    ASSERT_EQ(image->Attach(IMG_SLOT_BILEVEL, image->GetImage(IMG_SLOT_WORK)), 0);
    EXPECT_EQ(image->GetImage(IMG_SLOT_BILEVEL), image->GetImage(IMG_SLOT_MAIN));
    EXPECT_EQ(tesmo::test::LiveImageData(), data);
    HIMAGE other = Make(2, 2, 24);
    // Now one image is held by slots of two pages, and its lifetime no longer follows the page
    // that was made with it.
    ASSERT_EQ(image->Attach(IMG_SLOT_WORK, other->GetImage(IMG_SLOT_MAIN)), 0);
    EXPECT_EQ(Info(image, IMG_SLOT_WORK).BitsPerPixel, 24);
    EXPECT_EQ(kRecFreeImg(other), 0); // the image stays: the first page holds it too
    EXPECT_EQ(Pixel(image, 1, 1, IMG_SLOT_WORK), Pattern(24, 1, 1));
    // Attaching null empties the slot and gives up its hold on the image. That was the last one on
    // the 24-bit image, so the count returns to the value noted before that image was made.
    ASSERT_EQ(image->Attach(IMG_SLOT_WORK, nullptr), 0);
    EXPECT_EQ(tesmo::test::LiveImageData(), data); // dropped with its last page
    // The slot index is checked even when the image is null, which for a valid slot is a legal way
    // to clear it.
    EXPECT_EQ(image->Attach(static_cast<IMAGEINDEX>(8), nullptr), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecFreeImg(image), 0);
}

// Handles that are null, freed, not made by the kernel or foreign give a result, never a crash.
TEST_F(Image, BadHandlesAreRefused) {
    HIMAGE freed = Make(2, 2, 8);
    // Kept as a stale address. The main slot was the image's one holder, so freeing the page frees
    // the image too, and the calls below have to refuse both addresses.
    CImage* freedImage = freed->GetImage(IMG_SLOT_MAIN);
    ASSERT_EQ(kRecFreeImg(freed), 0);
    int local = 0;
    // An address of real memory that holds no kernel object, so recognising a handle cannot rest
    // on the address being null or unreadable.
    HIMAGE foreign = reinterpret_cast<HIMAGE>(&local);
    CPage onStack; // live, but not made by CPage::operator new
    // A refused image is not stored: the page stays empty, which the slot error near the end of
    // this test relies on.
    ASSERT_EQ(onStack.Attach(IMG_SLOT_MAIN, freedImage), TESMO_ERR_HANDLE);

    tagRECT rect{0, 0, 1, 1};
    tagSIZE size{1, 1};
    uint8_t palette[768];
    std::u16string path = m_dir.wfile("x.bmp");
    for (HIMAGE bad : {static_cast<HIMAGE>(nullptr), freed, foreign}) {
        SCOPED_TRACE(static_cast<const void*>(bad));
        IMG_INFO info{};
        // The outputs start non-null, so finding null after a refused call proves that the call
        // cleared them. The handle is set again before the second transform because the first has
        // just nulled it.
        HIMAGE out = reinterpret_cast<HIMAGE>(&local);
        void* pixels = &local;
        EXPECT_EQ(kRecGetImgInfo(0, bad, IMG_SLOT_MAIN, &info), TESMO_ERR_HANDLE);
        EXPECT_EQ(kRecTransformImg(0, bad, IMG_SLOT_MAIN, &rect, &size, 8, &out), TESMO_ERR_HANDLE);
        EXPECT_EQ(out, nullptr);
        out = reinterpret_cast<HIMAGE>(&local);
        EXPECT_EQ(kRecTransformImgPalette(0, bad, IMG_SLOT_MAIN, &rect, &size, &out), TESMO_ERR_HANDLE);
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(kRecGetImgArea(0, bad, IMG_SLOT_MAIN, nullptr, nullptr, &info, &pixels), TESMO_ERR_HANDLE);
        EXPECT_EQ(pixels, nullptr);
        EXPECT_EQ(kRecGetImgPalette(0, bad, IMG_SLOT_MAIN, palette), TESMO_ERR_HANDLE);
        EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, bad, IMG_SLOT_MAIN, 0), TESMO_ERR_HANDLE);
        EXPECT_EQ(kRecFreeImg(bad), TESMO_ERR_HANDLE);
        EXPECT_EQ(bad ? bad->GetImage(IMG_SLOT_MAIN) : nullptr, nullptr);
    }
    // A live page that did not come from CPage::operator new must not be deleted by the kernel:
    // its memory belongs to this function's stack frame.
    EXPECT_EQ(kRecFreeImg(&onStack), TESMO_ERR_HANDLE);
    // The page is good enough to be asked about, so the error is about its empty main slot. The
    // info pointer is null as well, which shows that the slot is examined before the output
    // pointer.
    EXPECT_EQ(kRecGetImgInfo(0, &onStack, IMG_SLOT_MAIN, nullptr), TESMO_ERR_SLOT);

    // Non-null at the start for the same reason as above: the first refused cut has to clear it.
    CImage* cut = reinterpret_cast<CImage*>(&local);
    for (const CImage* bad : {static_cast<CImage*>(nullptr), freedImage, reinterpret_cast<CImage*>(&local)}) {
        IMG_INFO info{};
        EXPECT_EQ(ImgTransformRegion(bad, &rect, 1, &size, 8, 0, &cut), TESMO_ERR_HANDLE);
        EXPECT_EQ(cut, nullptr);
        EXPECT_EQ(ImgTransformRegionPalette(bad, &rect, 1, &size, 0, &cut), TESMO_ERR_HANDLE);
        EXPECT_EQ(ImgGetTransformRegionInfo(bad, &rect, 1, &size, 8, 0, &info), TESMO_ERR_HANDLE);
    }

    // Unlike the C library's free, kRecFree treats null as an error and not as a request to do
    // nothing.
    EXPECT_EQ(kRecFree(nullptr), TESMO_ERR_HANDLE);
    EXPECT_EQ(kRecFree(&local), TESMO_ERR_HANDLE);
    HIMGFILE noFile = reinterpret_cast<HIMGFILE>(&local);
    HIMAGE out = nullptr;
    EXPECT_EQ(kRecLoadImg(0, nullptr, &out, 0), TESMO_ERR_HANDLE);
    EXPECT_EQ(kRecLoadImg(0, noFile, &out, 0), TESMO_ERR_HANDLE);
    EXPECT_EQ(kRecCloseImgFile(nullptr), TESMO_ERR_HANDLE);
    EXPECT_EQ(kRecCloseImgFile(noFile), TESMO_ERR_HANDLE);

    // Freed twice: the second time is refused.
    HIMAGE image = Make(3, 3, 8);
    IMG_INFO info{};
    void* pixels = nullptr;
    ASSERT_EQ(kRecGetImgArea(0, image, IMG_SLOT_MAIN, nullptr, nullptr, &info, &pixels), 0);
    EXPECT_EQ(kRecFree(pixels), 0);
    EXPECT_EQ(kRecFree(pixels), TESMO_ERR_HANDLE);
    EXPECT_EQ(kRecFreeImg(image), 0);
    EXPECT_EQ(kRecFreeImg(image), TESMO_ERR_HANDLE);
}

// ---- cuts and conversions --------------------------------------------------------------------------

TEST_F(Image, RectangleCutsScaleClipAndConvert) {
    HIMAGE grey = Make(10, 6, 8, false, 300, 200);
    // One cut, with the rule that maps a result pixel back to its source. A step of 0 stands for
    // doubling, where the source moves on by one after every two result pixels: first + x / 2.
    struct Case {
        const char* name;
        tagRECT rect;
        tagSIZE size;
        int32_t firstX, firstY, stepX,
            stepY; // the result's pixel (x, y) is the source's (first + step * x, ...)
        // Resolution follows the scale, measured on the rectangle after clipping. Ten pixels cut
        // to five turn 300 dpi into 150, and two pixels spread over four turn it into 600.
        int32_t dpiX, dpiY;
    };
    // Right and bottom edges are exclusive. {8, 4, 20, 30} on the 10 x 6 image clips to {8, 4, 10,
    // 6}, which is 2 x 2 and so keeps its scale at a result size of 2 x 2. At half size result
    // pixel 0 covers source pixels 0 and 1 and takes the one at its centre, 1; result pixel 1
    // takes 3.
    const Case cases[] = {
        {"same size", {2, 1, 7, 5}, {5, 4}, 2, 1, 1, 1, 300, 200},
        {"half size takes the centre of each pair", {0, 0, 10, 6}, {5, 3}, 1, 1, 2, 2, 150, 100},
        {"double size repeats", {4, 2, 6, 4}, {4, 4}, 4, 2, 0, 0, 600, 400},
        {"clipped at the right and bottom edge", {8, 4, 20, 30}, {2, 2}, 8, 4, 1, 1, 300, 200},
        {"clipped at the left and top edge", {-5, -5, 2, 2}, {2, 2}, 0, 0, 1, 1, 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HIMAGE cut = nullptr;
        // The working slot is empty, so these cuts also go through its fallback to the main image.
        ASSERT_EQ(kRecTransformImg(0, grey, IMG_SLOT_WORK, &c.rect, &c.size, 8, &cut), 0);
        IMG_INFO info = Info(cut);
        EXPECT_EQ(info.Size.cx, c.size.cx);
        EXPECT_EQ(info.Size.cy, c.size.cy);
        EXPECT_EQ(info.DPI.cx, c.dpiX);
        EXPECT_EQ(info.DPI.cy, c.dpiY);
        for (int32_t y = 0; y < c.size.cy; ++y) {
            for (int32_t x = 0; x < c.size.cx; ++x) {
                // For the doubled cut x = 0..3 gives source columns 4, 4, 5, 5.
                int32_t sx = c.firstX + (c.stepX ? c.stepX * x : x / 2);
                int32_t sy = c.firstY + (c.stepY ? c.stepY * y : y / 2);
                EXPECT_EQ(Pixel(cut, x, y), Pattern(8, sx, sy)) << x << "," << y;
            }
        }
        EXPECT_EQ(kRecFreeImg(cut), 0);
    }

    // Nothing left after clipping, a size out of range, a depth the kernel cannot make.
    HIMAGE cut = reinterpret_cast<HIMAGE>(grey);
    // The first starts beyond both edges of the image, so clipping leaves nothing; the second has
    // its right edge left of its left edge and is empty before any clipping.
    tagRECT outside{20, 20, 30, 30}, inverted{5, 5, 2, 2}, ok{0, 0, 2, 2};
    tagSIZE one{1, 1}, zero{0, 1}, huge{IMG_MAX_SIDE + 1, 1};
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &outside, &one, 8, &cut), TESMO_ERR_PARAMETER);
    // The variable held the handle of the grey page until this call. A refusal that left it alone
    // would give the caller a live handle that looks like a result.
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &inverted, &one, 8, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &ok, &zero, 8, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &ok, &huge, 8, &cut), TESMO_ERR_PARAMETER);
    // The arguments are well formed, but no image of 4 bits can be made, so this is reported as
    // unsupported and not as a bad parameter.
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &ok, &one, 4, &cut), TESMO_ERR_UNSUPPORTED);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, nullptr, &one, 8, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &ok, nullptr, 8, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecTransformImg(0, grey, IMG_SLOT_MAIN, &ok, &one, 8, nullptr), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecFreeImg(grey), 0);
}

TEST_F(Image, DepthConversions) {
    const std::vector<uint8_t> colours = TestPalette();
    // One conversion of an image filled with a single value. Only the depth changes, not the size,
    // so one pixel is enough to judge the result.
    struct Case {
        const char* name;
        uint16_t sourceBpp;
        bool sourcePalette;
        uint32_t sourcePixel;
        int targetBpp; // 8 with `palette` means the palette form
        bool palette;
        uint32_t expected;
        bool expectPalette;
    };
    // Going to 1 bit first forms the grey value and then compares it with 128: (10, 20, 30) gives
    // (2990 + 11740 + 3420 + 500) / 1000 = 18, which is black and therefore 1, while 141 is white
    // and therefore 0. Palette entry 10 is (10, 245, 5), whose grey is 147875 / 1000 = 147.
    const Case cases[] = {
        // grey of (100, 150, 200) is (29900 + 88050 + 22800 + 500) / 1000 = 141
        {"colour to grey", 24, false, 100 | (150 << 8) | (200 << 16), 8, false, 141, false},
        {"light colour to white", 24, false, 100 | (150 << 8) | (200 << 16), 1, false, 0, false},
        {"dark colour to black", 24, false, 10 | (20 << 8) | (30 << 16), 1, false, 1, false},
        {"grey 127 is black", 8, false, 127, 1, false, 1, false},
        {"grey 128 is white", 8, false, 128, 1, false, 0, false},
        {"black bit to grey", 1, false, 1, 8, false, 0, false},
        {"white bit to colour", 1, false, 0, 24, false, 0xFFFFFF, false},
        {"palette index to its colour", 8, true, 10, 24, false, 10 | (245 << 8) | (5 << 16), false},
        {"palette index to grey", 8, true, 10, 8, false, (2990 + 245 * 587 + 570 + 500) / 1000, false},
        {"palette form keeps the index", 8, true, 10, 8, true, 10, true},
        {"palette form of grey uses a ramp", 8, false, 77, 8, true, 77, true},
        {"palette form of a black bit", 1, false, 1, 8, true, 0, true},
        // 3-3-2 cube: R 200 >> 5 = 6, G 100 >> 5 = 3, B 50 >> 6 = 0
        {"palette form of colour uses a cube", 24, false, 200 | (100 << 8) | (50 << 16), 8, true,
         (6 << 5) | (3 << 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageSpec layout;
        layout.width = 3;
        layout.height = 2;
        layout.bitsPerPixel = c.sourceBpp;
        layout.palette = c.sourcePalette ? colours.data() : nullptr;
        // The fill has the form of the source's own depth: a bit, a grey value, a palette index or
        // a packed colour.
        layout.fill = c.sourcePixel;
        HIMAGE source = nullptr;
        ASSERT_EQ(tesmo::test::CreateImage(layout, &source), 0);
        tagRECT rect{0, 0, 3, 2};
        tagSIZE size{3, 2};
        HIMAGE cut = nullptr;
        // Two functions are needed because the depth alone cannot tell the results apart: grey and
        // palette images both have 8 bits.
        if (c.palette)
            ASSERT_EQ(kRecTransformImgPalette(0, source, IMG_SLOT_MAIN, &rect, &size, &cut), 0);
        else
            ASSERT_EQ(kRecTransformImg(0, source, IMG_SLOT_MAIN, &rect, &size,
                                       static_cast<uint16_t>(c.targetBpp), &cut),
                      0);
        IMG_INFO info = Info(cut);
        EXPECT_EQ(info.BitsPerPixel, c.targetBpp);
        EXPECT_EQ(info.IsPalette != 0, c.expectPalette);
        // The bottom right pixel of the 3 x 2 result, so the conversion has to reach the last row
        // and column.
        EXPECT_EQ(Pixel(cut, 2, 1), c.expected);
        if (c.expectPalette) {
            // The store reads the palette of the source for a Palette copy: they must agree.
            uint8_t palette[768], sourcePalette[768];
            ASSERT_EQ(kRecGetImgPalette(0, cut, IMG_SLOT_MAIN, palette), 0);
            // This works for sources without a palette of their own as well: they answer with the
            // palette that their palette copies get.
            ASSERT_EQ(kRecGetImgPalette(0, source, IMG_SLOT_MAIN, sourcePalette), 0);
            EXPECT_EQ(std::memcmp(palette, sourcePalette, 768), 0);
            if (c.sourcePalette) {
                EXPECT_EQ(std::memcmp(palette, colours.data(), 768), 0);
            }
            if (c.sourceBpp == 8 && !c.sourcePalette) {
                // Entry 77 of a grey ramp is (77, 77, 77); the test palette would have 178 for
                // green here.
                EXPECT_EQ(palette[77 * 3 + 1], 77);
            }
            if (c.sourceBpp == 24) { // entry (6, 3, 0) of the cube
                // The index is (6 << 5) | (3 << 2) = 204, and its colour is (218, 109, 0) after
                // integer division. The source was (200, 100, 50), so a palette copy of a colour
                // image holds the cube's colour and not the exact one.
                EXPECT_EQ(palette[c.expected * 3], 6 * 255 / 7);
                EXPECT_EQ(palette[c.expected * 3 + 1], 3 * 255 / 7);
                EXPECT_EQ(palette[c.expected * 3 + 2], 0);
            }
        }
        EXPECT_EQ(kRecFreeImg(cut), 0);
        EXPECT_EQ(kRecFreeImg(source), 0);
    }
}

TEST_F(Image, RegionCutsFillOutsideTheRectangles) {
    // Grey 10 x 10 with pixel (x, y) = 10 x + y.
    ImageSpec layout;
    layout.width = layout.height = 10;
    layout.bitsPerPixel = 8;
    HIMAGE page = nullptr;
    ASSERT_EQ(tesmo::test::CreateImage(layout, &page), 0);
    // The decimal digits name the source pixel: 79 is column 7, row 9. The largest value is 99, so
    // 8 bits hold them all and a wrong origin can be read straight from a failure message.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) tesmo::test::SetPixel(page, IMG_SLOT_MAIN, x, y, 10 * x + y);
    CImage* source = page->GetImage(IMG_SLOT_WORK);

    // Two corners, the second reaching out of the image; red filler (grey 76).
    const tagRECT rects[] = {{0, 0, 4, 4}, {6, 6, 14, 14}};
    // The second rectangle clips to {6, 6, 10, 10}, so the box around both is the whole image and
    // a result of 10 x 10 is not scaled.
    tagSIZE size{10, 10};
    CImage* cut = nullptr;
    // The filler is packed like a pixel, with red in the low byte. In a grey result it becomes
    // (255 * 299 + 500) / 1000 = 76, a value that also differs from the source pixels at the
    // places checked below.
    ASSERT_EQ(ImgTransformRegion(source, rects, 2, &size, 8, 0x0000FF, &cut), 0);
    // The library's own sequence: a new page with the cut in the main slot.
    CPage* result = new CPage;
    // The cut is a bare image without a page. Once it sits in a slot, freeing the page frees it
    // too. The page itself has to come from new, since kRecFreeImg refuses others.
    ASSERT_EQ(result->Attach(IMG_SLOT_MAIN, cut), 0);
    EXPECT_EQ(Pixel(result, 1, 2), 12u);
    EXPECT_EQ(Pixel(result, 3, 3), 33u);
    // One step past (3, 3), this pixel is already outside the first rectangle, whose right and
    // bottom edges are exclusive, and before the second, so it shows the filler.
    EXPECT_EQ(Pixel(result, 4, 4), 76u);
    EXPECT_EQ(Pixel(result, 7, 9), 79u);
    EXPECT_EQ(Pixel(result, 2, 8), 76u);
    EXPECT_EQ(Pixel(result, 9, 0), 76u);
    IMG_INFO made = Info(result);
    IMG_INFO predicted{};
    // Tells what a cut would look like without making one. The argument after the depth is the
    // palette flag here, not a filler colour, so the 0 asks for a plain grey result. Prediction
    // and real cut have to agree in every byte.
    ASSERT_EQ(ImgGetTransformRegionInfo(source, rects, 2, &size, 8, 0, &predicted), 0);
    EXPECT_EQ(std::memcmp(&made, &predicted, sizeof made), 0);
    EXPECT_EQ(kRecFreeImg(result), 0);

    // Colour result; the red filler stays red. Scaled by half: the union's box is 2..8.
    const tagRECT middle[] = {{2, 2, 4, 4}, {6, 6, 8, 8}};
    // Six source pixels go into three, so result pixels 0, 1 and 2 take source pixels 3, 5 and 7.
    // The middle one falls into the gap between the rectangles.
    tagSIZE half{3, 3};
    // The filler's top byte is set on purpose in the value, yet the pixels below read 0x0000FF:
    // just the lower 24 bits count as colour.
    ASSERT_EQ(ImgTransformRegion(source, middle, 2, &half, 24, 0xFF0000FF, &cut), 0);
    result = new CPage;
    result->Attach(IMG_SLOT_MAIN, cut);
    EXPECT_EQ(Pixel(result, 0, 0), 33u * 0x010101); // source (3, 3)
    EXPECT_EQ(Pixel(result, 1, 1), 0x0000FFu);      // source (5, 5) lies outside both
    EXPECT_EQ(Pixel(result, 2, 2), 77u * 0x010101); // source (7, 7)
    EXPECT_EQ(Pixel(result, 0, 2), 0x0000FFu);
    IMG_INFO info = Info(result);
    EXPECT_EQ(info.DPI.cx, 150); // 300 dpi, 6 pixels into 3
    ASSERT_EQ(ImgGetTransformRegionInfo(source, middle, 2, &half, 24, 0, &predicted), 0);
    EXPECT_EQ(std::memcmp(&info, &predicted, sizeof info), 0);
    EXPECT_EQ(kRecFreeImg(result), 0);

    // Palette form on a palette source: indices kept, the filler becomes the nearest entry.
    const std::vector<uint8_t> colours = TestPalette();
    ImageSpec pal;
    pal.width = pal.height = 4;
    pal.palette = colours.data();
    pal.fill = 200;
    HIMAGE palettePage = nullptr;
    ASSERT_EQ(tesmo::test::CreateImage(pal, &palettePage), 0);
    const tagRECT left[] = {{0, 0, 2, 4}, {3, 0, 4, 1}};
    // The box around the two rectangles is the full 4 x 4 image, so nothing is scaled. (1, 3) lies
    // in the first rectangle, (3, 0) in the second and (2, 0) in the column between them.
    tagSIZE four{4, 4};
    // Entry 40 is (40, 215, 20).
    ASSERT_EQ(ImgTransformRegionPalette(palettePage->GetImage(IMG_SLOT_WORK), left, 2, &four,
                                        40 | (215 << 8) | (20 << 16), &cut),
              0);
    result = new CPage;
    result->Attach(IMG_SLOT_MAIN, cut);
    EXPECT_EQ(Pixel(result, 1, 3), 200u);
    // The filler equals entry 40 exactly, so the nearest entry is at distance zero. The gap shows
    // index 40 among pixels of index 200.
    EXPECT_EQ(Pixel(result, 2, 0), 40u);
    EXPECT_EQ(Pixel(result, 3, 0), 200u);
    EXPECT_EQ(Info(result).IsPalette, 1u);
    ASSERT_EQ(
        ImgGetTransformRegionInfo(palettePage->GetImage(IMG_SLOT_WORK), left, 2, &four, 8, 1, &predicted), 0);
    EXPECT_EQ(predicted.IsPalette, 1u);
    EXPECT_EQ(kRecFreeImg(result), 0);
    EXPECT_EQ(kRecFreeImg(palettePage), 0);

    // Refused regions: none, no array, nothing inside the image.
    const tagRECT away[] = {{20, 20, 30, 30}, {-9, -9, 0, 0}};
    IMG_INFO unused{};
    EXPECT_EQ(ImgTransformRegion(source, rects, 0, &size, 8, 0, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(ImgTransformRegion(source, rects, -1, &size, 8, 0, &cut), TESMO_ERR_PARAMETER);
    EXPECT_EQ(ImgTransformRegion(source, nullptr, 1, &size, 8, 0, &cut), TESMO_ERR_PARAMETER);
    // The second rectangle ends at 0, and as that edge is exclusive it does not touch pixel (0,
    // 0). A region is refused when no rectangle has anything left after clipping.
    EXPECT_EQ(ImgTransformRegion(source, away, 2, &size, 8, 0, &cut), TESMO_ERR_PARAMETER);
    // Until the refused calls the variable still held the address of an image freed with its page,
    // so null here means that they overwrote it.
    EXPECT_EQ(cut, nullptr);
    EXPECT_EQ(ImgGetTransformRegionInfo(source, away, 2, &size, 8, 0, &unused), TESMO_ERR_PARAMETER);
    EXPECT_EQ(ImgGetTransformRegionInfo(source, rects, 1, &size, 16, 0, &unused), TESMO_ERR_UNSUPPORTED);
    EXPECT_EQ(kRecFreeImg(page), 0);
}

// ---- pixel areas and palettes ------------------------------------------------------------------------

TEST_F(Image, PixelAreasFollowTheCollectionsFormat) {
    // 1 bit, 10 x 2: row 0 has pixels 0 and 9 black. 24 bits, 3 x 1.
    ImageSpec bits;
    bits.width = 10;
    bits.height = 2;
    bits.bitsPerPixel = 1;
    HIMAGE bilevel = nullptr;
    ASSERT_EQ(tesmo::test::CreateImage(bits, &bilevel), 0);
    // The leftmost pixel is the highest bit of a byte: pixel 0 is 0x80 of the first byte and pixel
    // 9 is 0x40 of the second.
    tesmo::test::SetPixel(bilevel, IMG_SLOT_MAIN, 0, 0, 1);
    tesmo::test::SetPixel(bilevel, IMG_SLOT_MAIN, 9, 0, 1);
    ImageSpec rgb;
    rgb.width = 3;
    rgb.bitsPerPixel = 24;
    // Packed as blue 3, green 2, red 1, so the bytes in memory are expected in the order 1, 2, 3.
    rgb.fill = 0x030201;
    HIMAGE colour = nullptr;
    ASSERT_EQ(tesmo::test::CreateImage(rgb, &colour), 0);

    // One output format with the exact bytes it must give. The same two images serve all the
    // cases, so the differences come from the format alone.
    struct Case {
        const char* name;
        HIMAGE image;
        // In order: the row alignment in bytes, with 0 for the kernel's own layout; 1 for the
        // bottom row first; 1 for inverted bits.
        uint32_t format[3];
        uint32_t bytesPerLine;
        // Its length decides how many bytes of the area are read, so it must be the bytes per line
        // times the number of rows and no more.
        std::vector<uint8_t> bytes;
    };
    // Row 0 is 0x80 0x40. Inverted it would be 0x7F 0xBF, but the six bits after pixel 9 are
    // cleared, which leaves 0x7F 0x80; the white row 1 gives 0xFF 0xC0. The colour case with the
    // invert flag keeps its bytes, so inversion is for 1-bit images. Nine bytes of colour pad to
    // 10 for words and to 12 for double words.
    const Case cases[] = {
        {"own layout", bilevel, {0, 0, 0}, 4, {0x80, 0x40, 0, 0, 0, 0, 0, 0}},
        {"byte rows", bilevel, {1, 0, 0}, 2, {0x80, 0x40, 0, 0}},
        {"bottom up", bilevel, {2, 1, 0}, 2, {0, 0, 0x80, 0x40}},
        {"inverted keeps the row end clear", bilevel, {1, 0, 1}, 2, {0x7F, 0x80, 0xFF, 0xC0}},
        {"colour in bytes", colour, {1, 0, 0}, 9, {1, 2, 3, 1, 2, 3, 1, 2, 3}},
        {"colour in words", colour, {2, 0, 1}, 10, {1, 2, 3, 1, 2, 3, 1, 2, 3, 0}},
        {"colour in double words", colour, {4, 1, 0}, 12, {1, 2, 3, 1, 2, 3, 1, 2, 3, 0, 0, 0}},
    };
    KSID sid = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &sid), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three values are set anew for each case, so none depends on what the case before it
        // left in the collection.
        ASSERT_EQ(kRecSetImgFormat(sid, c.format[0], c.format[1], c.format[2]), 0);
        IMG_INFO info{};
        void* pixels = nullptr;
        // The format is taken from the collection and the pixels are returned in an area that the
        // caller owns and releases with kRecFree. TearDown counts these areas too.
        ASSERT_EQ(kRecGetImgArea(sid, c.image, IMG_SLOT_WORK, 0, 0, &info, &pixels), 0);
        EXPECT_EQ(info.BytesPerLine, c.bytesPerLine);
        EXPECT_EQ(info.Size.cx, Info(c.image).Size.cx);
        EXPECT_EQ(std::vector<uint8_t>(static_cast<uint8_t*>(pixels),
                                       static_cast<uint8_t*>(pixels) + c.bytes.size()),
                  c.bytes);
        EXPECT_EQ(kRecFree(pixels), 0);
    }

    // A collection made from this one inherits its format; the defaults keep theirs.
    ASSERT_EQ(kRecSetImgFormat(sid, 1, 1, 1), 0);
    KSID child = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(sid, &child), 0);
    // The parent goes before the child is used, so the child must have copied the format when it
    // was made and cannot be looking it up in its parent.
    EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);
    IMG_INFO info{};
    void* pixels = nullptr;
    ASSERT_EQ(kRecGetImgArea(child, bilevel, IMG_SLOT_MAIN, 0, 0, &info, &pixels), 0);
    EXPECT_EQ(static_cast<uint8_t*>(pixels)[0], 0xFF); // bottom row first, inverted
    EXPECT_EQ(kRecFree(pixels), 0);
    ASSERT_EQ(kRecGetImgArea(sid, bilevel, IMG_SLOT_MAIN, 0, 0, &info, &pixels), 0); // no longer live
    // A deleted collection is not an error here. The defaults apply instead: rows of four bytes,
    // top row first, not inverted.
    EXPECT_EQ(info.BytesPerLine, 4u);
    EXPECT_EQ(static_cast<uint8_t*>(pixels)[0], 0x80);
    EXPECT_EQ(kRecFree(pixels), 0);

    // Unknown format values are refused and change nothing; the reserved arguments must be null.
    for (auto bad : {std::vector<uint32_t>{3, 0, 0}, {8, 0, 0}, {1, 2, 0}, {1, 0, 2}}) {
        // Alignments 3 and 8 are outside the accepted set, and the two flags take 0 or 1. Each row
        // has one bad value beside good ones.
        EXPECT_EQ(kRecSetImgFormat(child, bad[0], bad[1], bad[2]), TESMO_ERR_PARAMETER);
    }
    ASSERT_EQ(kRecGetImgArea(child, bilevel, IMG_SLOT_MAIN, 0, 0, &info, &pixels), 0);
    // Ten pixels in two bytes means byte rows, the format inherited from the parent, so the
    // refused settings left no part of themselves behind.
    EXPECT_EQ(info.BytesPerLine, 2u);
    EXPECT_EQ(kRecFree(pixels), 0);
    int marker = 0;
    EXPECT_EQ(kRecGetImgArea(child, bilevel, IMG_SLOT_MAIN, &marker, 0, &info, &pixels), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecGetImgArea(child, bilevel, IMG_SLOT_MAIN, 0, 0, nullptr, &pixels), TESMO_ERR_PARAMETER);
    // The slot is what counts, not the depth: this image is bilevel, but it sits in the main slot
    // and its bilevel slot is empty.
    EXPECT_EQ(kRecGetImgArea(child, bilevel, IMG_SLOT_BILEVEL, 0, 0, &info, &pixels), TESMO_ERR_SLOT);
    EXPECT_EQ(kRecDeleteSettingsCollection(child), 0);

    // Palettes: 768 bytes of a palette image.
    const std::vector<uint8_t> colours = TestPalette();
    HIMAGE palette = Make(2, 2, 8, true);
    uint8_t read[768] = {};
    ASSERT_EQ(kRecGetImgPalette(0, palette, IMG_SLOT_WORK, read), 0);
    EXPECT_EQ(std::memcmp(read, colours.data(), 768), 0);
    // An image without one gives the palette of its Palette copies: a ramp, or a 3-3-2 cube.
    ASSERT_EQ(kRecGetImgPalette(0, bilevel, IMG_SLOT_MAIN, read), 0);
    // A 1-bit image answers with the full ramp of 256 greys, although its own pixels have just two
    // values.
    EXPECT_EQ(read[200 * 3], 200);
    EXPECT_EQ(read[200 * 3 + 2], 200);
    ASSERT_EQ(kRecGetImgPalette(0, colour, IMG_SLOT_MAIN, read), 0);
    // The last index is red 7, green 7, blue 3, the top step of each channel, and so white.
    EXPECT_EQ(read[0xFF * 3], 255);
    EXPECT_EQ(read[0xFF * 3 + 2], 255);
    // Index 224 is red 7 with green and blue 0.
    EXPECT_EQ(read[(7 << 5) * 3 + 1], 0);
    EXPECT_EQ(kRecGetImgPalette(0, palette, IMG_SLOT_MAIN, nullptr), TESMO_ERR_PARAMETER);
    for (HIMAGE h : {bilevel, colour, palette}) EXPECT_EQ(kRecFreeImg(h), 0);
}

// ---- files -------------------------------------------------------------------------------------------

TEST_F(Image, EveryFormAndFormatRoundTrips) {
    struct Form {
        const char* name;
        uint16_t bpp;
        bool palette;
    };
    const Form forms[] = {
        {"bilevel", 1, false}, {"grey", 8, false}, {"palette", 8, true}, {"colour", 24, false}};
    const std::vector<uint8_t> colours = TestPalette();
    for (uint32_t format : {IMG_FILE_BMP, IMG_FILE_PNG, IMG_FILE_TIFF}) {
        // A format the kernel was built without has to say so when saving; the round trip is then
        // left out for it.
        if (!tesmo::test::FormatAvailable(format)) {
            HIMAGE image = Make(1, 1, 8);
            EXPECT_EQ(kRecSaveImgFW(0, m_dir.wfile("no").c_str(), format, image, IMG_SLOT_MAIN, 0),
                      TESMO_ERR_UNSUPPORTED);
            EXPECT_EQ(kRecFreeImg(image), 0);
            continue;
        }
        for (const Form& form : forms) {
            SCOPED_TRACE(std::string(form.name) + " in format " + std::to_string(format));
            // Width 7 fills neither a byte of bits nor a four-byte row, so row padding is
            // exercised at each depth. The two resolutions differ so that a swap shows.
            HIMAGE image = Make(7, 5, form.bpp, form.palette, 300, 150);
            // The name has no file extension, so loading has to recognise the format from the
            // contents.
            std::u16string path = m_dir.wfile("round" + std::to_string(format) + form.name);
            ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), format, image, IMG_SLOT_WORK, IMG_SAVE_REPLACE), 0);
            HIMAGE back = nullptr;
            ASSERT_EQ(Load(path, &back), 0);
            IMG_INFO a = Info(image), b = Info(back);
            // Covers the resolution too. BMP and PNG store pixels per metre, so 300 dpi is kept as
            // 11811 and has to be rounded back to 300 and not cut to 299.
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
            EXPECT_EQ(Pixels(back), Pixels(image));
            if (form.palette) {
                uint8_t read[768];
                ASSERT_EQ(kRecGetImgPalette(0, back, IMG_SLOT_MAIN, read), 0);
                EXPECT_EQ(std::memcmp(read, colours.data(), 768), 0);
            }
            std::u16string origin;
            // Starts at a value no load here produces, so the 0 expected below must have been
            // written by the call.
            uint32_t number = 99;
            EXPECT_TRUE(tesmo::test::ImageOrigin(back, &origin, &number));
            EXPECT_EQ(origin, path);
            EXPECT_EQ(number, 0u);
            // An origin belongs to images that came from a file. Saving an image does not give it
            // one.
            EXPECT_FALSE(tesmo::test::ImageOrigin(image, &origin, &number));
            EXPECT_EQ(kRecFreeImg(back), 0);
            EXPECT_EQ(kRecFreeImg(image), 0);
        }
    }
    // No temporary file is left beside the saved ones.
    HIMAGE image = Make(2, 2, 8);
    std::u16string path = m_dir.wfile("only.bmp");
    EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), 0);
    // Saving over an existing file with no flags replaces it; the size checked next is that of a
    // single image.
    EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), 0);
    // The header has 54 bytes, the palette 256 entries of 4 bytes, and the two rows of 2 pixels
    // are padded to 4 bytes each.
    EXPECT_EQ(ReadFile(m_dir.file("only.bmp")).size(), 54u + 1024 + 8);
    // The folder also holds the files of the loops above, so the search covers the saves of each
    // format that is available.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    EXPECT_EQ(kRecFreeImg(image), 0);
}

TEST_F(Image, MultiPageTiffPagesLoadByNumber) {
    if (!tesmo::test::FormatAvailable(IMG_FILE_TIFF)) GTEST_SKIP() << "built without libtiff";
    // The pages differ in size and depth, and some in resolution, so loading the wrong page cannot
    // go unnoticed.
    HIMAGE pages[] = {Make(9, 4, 1), Make(5, 6, 8, false, 200, 200), Make(3, 3, 24, false, 600, 300),
                      Make(4, 2, 8, true)};
    std::u16string path = m_dir.wfile("book.tif");
    // The first append makes the file.
    for (HIMAGE page : pages)
        ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_TIFF, page, IMG_SLOT_MAIN, IMG_SAVE_APPEND), 0);

    HIMGFILE file = nullptr;
    ASSERT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), 0);
    // Saving has closed the file after each append: the one open file is the one opened here.
    EXPECT_EQ(tesmo::test::OpenImageFiles(), 1);
    for (uint32_t n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        HIMAGE back = nullptr;
        ASSERT_EQ(kRecLoadImg(0, file, &back, n), 0);
        IMG_INFO a = Info(pages[n]), b = Info(back);
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0);
        EXPECT_EQ(Pixels(back), Pixels(pages[n]));
        uint32_t number = 99;
        // The path output may be null when just the page number is wanted.
        EXPECT_TRUE(tesmo::test::ImageOrigin(back, nullptr, &number));
        EXPECT_EQ(number, n);
        EXPECT_EQ(kRecFreeImg(back), 0);
    }
    // Starts non-null, so that the refused load below has something to clear.
    HIMAGE back = reinterpret_cast<HIMAGE>(file);
    // Pages are numbered from 0, so 4 is the first number past the end of a file with four.
    EXPECT_EQ(kRecLoadImg(0, file, &back, 4), TESMO_ERR_INDEX);
    EXPECT_EQ(back, nullptr);
    ASSERT_EQ(kRecLoadImg(0, file, &back, IMG_NUMBER_DEFAULT), 0); // the first page
    EXPECT_EQ(Info(back).BitsPerPixel, 1);
    EXPECT_EQ(kRecFreeImg(back), 0);
    EXPECT_EQ(kRecCloseImgFile(file), 0);
    EXPECT_EQ(kRecCloseImgFile(file), TESMO_ERR_HANDLE);

    // Saving anew replaces every page; appending is for TIFF only.
    ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_TIFF, pages[2], IMG_SLOT_MAIN, IMG_SAVE_REPLACE), 0);
    ASSERT_EQ(Load(path, &back, 0), 0);
    EXPECT_EQ(Info(back).BitsPerPixel, 24);
    EXPECT_EQ(kRecFreeImg(back), 0);
    // Page 1 existed before the replacing save, so the index error shows that the file now ends
    // after page 0.
    EXPECT_EQ(Load(path, &back, 1), TESMO_ERR_INDEX);
    EXPECT_EQ(kRecSaveImgFW(0, m_dir.wfile("a.png").c_str(), IMG_FILE_PNG, pages[0], IMG_SLOT_MAIN,
                            IMG_SAVE_APPEND),
              TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_TIFF, pages[0], IMG_SLOT_MAIN, 7), TESMO_ERR_PARAMETER);
    for (HIMAGE page : pages) EXPECT_EQ(kRecFreeImg(page), 0);
}

#ifdef IMAGE_TEST_TIFF
// TIFF layouts the kernel does not write: compressed bilevel pages stored black-is-zero, 16-bit
// grey and tiled colour (read through libtiff's RGBA reader).
TEST_F(Image, ForeignTiffLayoutsLoad) {
    if (!tesmo::test::FormatAvailable(IMG_FILE_TIFF)) GTEST_SKIP() << "built without libtiff";
    std::string path = m_dir.file("foreign.tif");
    // Tags set from here on describe the current page, called a directory in libtiff, until
    // TIFFWriteDirectory ends it.
    TIFF* tif = TIFFOpen(path.c_str(), "w");
    ASSERT_NE(tif, nullptr);
    // Page 0: 12 x 3 bilevel, LZW, 0 is black; pixel (x, y) black when x == y.
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 12u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 3u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    // In this file a set bit is white, the reverse of the kernel's pixels, where 1 is black. The
    // loader has to invert the bits.
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1u);
    for (uint32_t y = 0; y < 3; ++y) {
        uint8_t row[2] = {0xFF, 0xF0};
        // Row y starts as twelve white pixels, and bit y is cleared to make it black: in row 1
        // that is 0x80 >> 1 = 0x40, which turns 0xFF into 0xBF.
        row[y / 8] &= static_cast<uint8_t>(~(0x80 >> (y % 8)));
        ASSERT_EQ(TIFFWriteScanline(tif, row, y, 0), 1);
    }
    // Ends page 0. The next page starts with fresh tags, which is why size, depth and photometric
    // meaning are set again below.
    TIFFWriteDirectory(tif);
    // Page 1: 3 x 2 grey of 16 bits, value 257 * (x + 10 y).
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 3u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 2u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 2u);
    for (uint32_t y = 0; y < 2; ++y) {
        uint16_t row[3];
        // Multiplying by 257 puts the same value into both bytes: 12 becomes 0x0C0C. Reduced to 8
        // bits it is 12 again, whether the reader takes the high byte or scales.
        for (uint32_t x = 0; x < 3; ++x) row[x] = static_cast<uint16_t>(257 * (x + 10 * y));
        ASSERT_EQ(TIFFWriteScanline(tif, row, y, 0), 1);
    }
    TIFFWriteDirectory(tif);
    // Page 2: 20 x 18 RGB in 16 x 16 tiles, pixel (x, y) = (x, y, 7).
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 20u);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 18u);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_TILEWIDTH, 16u);
    TIFFSetField(tif, TIFFTAG_TILELENGTH, 16u);
    std::vector<uint8_t> tile(16 * 16 * 3);
    // An image of 20 x 18 needs two tiles across and two down. Tiles are stored whole, so those at
    // the right and bottom edge carry pixels beyond the image that a reader must leave out.
    for (uint32_t ty = 0; ty < 18; ty += 16) {
        for (uint32_t tx = 0; tx < 20; tx += 16) {
            for (uint32_t y = 0; y < 16; ++y)
                for (uint32_t x = 0; x < 16; ++x) {
                    uint8_t* p = &tile[(y * 16 + x) * 3];
                    p[0] = static_cast<uint8_t>(tx + x);
                    p[1] = static_cast<uint8_t>(ty + y);
                    p[2] = 7;
                }
            // libtiff returns the number of bytes written, or -1 on failure, so success is any
            // value above zero and not 0 as with the kernel's calls.
            ASSERT_GT(TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0), 0);
        }
    }
    // Writes out the last page as well, so it has to happen before the file is loaded.
    TIFFClose(tif);

    std::u16string wpath = vtest::U16(path);
    HIMAGE page = nullptr;
    ASSERT_EQ(Load(wpath, &page, 0), 0);
    EXPECT_EQ(Info(page).BitsPerPixel, 1);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 12; ++x) EXPECT_EQ(Pixel(page, x, y), x == y ? 1u : 0u) << x << "," << y;
    EXPECT_EQ(Info(page).DPI.cx, 72); // no resolution in the file
    EXPECT_EQ(kRecFreeImg(page), 0);

    ASSERT_EQ(Load(wpath, &page, 1), 0);
    // The 16-bit grey page does not stay grey: it comes back as colour with three equal channels.
    EXPECT_EQ(Info(page).BitsPerPixel, 24);
    EXPECT_EQ(Pixel(page, 2, 1), 12u * 0x010101);
    EXPECT_EQ(kRecFreeImg(page), 0);

    ASSERT_EQ(Load(wpath, &page, 2), 0);
    IMG_INFO info = Info(page);
    EXPECT_EQ(info.Size.cx, 20);
    EXPECT_EQ(info.Size.cy, 18);
    EXPECT_EQ(Pixel(page, 0, 0), 0x070000u);
    // The three pixels lie in different tiles: the first, the last and the top right one. Green
    // carries the row, so an image loaded upside down would have 14 and not 3 at (17, 3).
    EXPECT_EQ(Pixel(page, 19, 17), 19u | (17u << 8) | (7u << 16));
    EXPECT_EQ(Pixel(page, 17, 3), 17u | (3u << 8) | (7u << 16));
    EXPECT_EQ(kRecFreeImg(page), 0);
}
#endif

#ifdef IMAGE_TEST_PNG
// One kind of PNG file; the numbers are libpng's own constants for colour type and interlacing,
// and the bits per sample.
struct ForeignPngForm {
    const char* name;
    int colour, depth, interlace;
};

// Writes a w x h image of `form` through libpng.
[[gnu::noinline]] void WritePngRows(png_structp png, png_infop info, FILE* f, const ForeignPngForm& form, int w,
                                    int h, int channels, uint8_t* rows, png_bytep* rowPointers) {
    // The caller supplies the buffers: `rows` must be zeroed and hold h * w * channels * 2 bytes,
    // and `rowPointers` must have h entries. Everything that can be left half done by a jump out
    // of libpng, such as the loop variables and the palette, lives in this frame and needs no
    // destruction.
    png_init_io(png, f);
    png_set_IHDR(png, info, w, h, form.depth, form.colour, form.interlace,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Entry i is (16 i, 0, 255 - i), so entry 5 is (80, 0, 250), which the test checks after
    // loading.
    png_color entries[16];
    for (int i = 0; i < 16; ++i)
        entries[i] = {static_cast<png_byte>(i * 16), 0, static_cast<png_byte>(255 - i)};
    if (form.colour == PNG_COLOR_TYPE_PALETTE) png_set_PLTE(png, info, entries, 16);
    // PNG counts pixels per metre: 7874 * 0.0254 is 199.9996, so the loader has to round to get
    // 200. This and the palette must be set before png_write_info, which writes those chunks.
    png_set_pHYs(png, info, 7874, 3937, PNG_RESOLUTION_METER); // 200 x 100 dpi
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
        // The stride is sized for 16-bit samples. With 9 pixels the 2-bit form uses 3 of its 18
        // bytes and the 4-bit form 5; libpng reads what the header calls for and leaves the rest.
        uint8_t* row = rows + static_cast<size_t>(y) * w * channels * 2;
        rowPointers[y] = row;
        for (int x = 0; x < w; ++x) {
            if (form.depth == 16) { // big-endian samples; R = x, G = y, B = 3, alpha = x * y
                // The factor 257 makes both bytes of a sample equal, so the 8-bit result is x, y
                // and 3. Alpha is at most 8 * 6 = 48 out of 65535, nearly transparent, and the
                // expected colours are still the full ones: the loader has to drop alpha and not
                // blend with it.
                uint16_t s[4] = {static_cast<uint16_t>(x * 257), static_cast<uint16_t>(y * 257),
                                 3 * 257, static_cast<uint16_t>(x * y)};
                for (int c = 0; c < 4; ++c) {
                    row[(x * 4 + c) * 2] = static_cast<uint8_t>(s[c] >> 8);
                    row[(x * 4 + c) * 2 + 1] = static_cast<uint8_t>(s[c]);
                }
            } else { // packed: value (x + y) modulo 4 or 16
                int per = 8 / form.depth;
                int v = (x + y) % (1 << form.depth);
                // The leftmost pixel takes the highest bits: with 2 bits, x = 1 shifts by 8 - 2 *
                // 2 = 4. Values are ORed in, which is why the buffer must start as zeros.
                row[x / per] |= static_cast<uint8_t>(v << (8 - form.depth * (x % per + 1)));
            }
        }
    }
    // Takes the rows all at once because an interlaced image is written in several passes over
    // them.
    png_write_image(png, rowPointers);
    png_write_end(png, nullptr);
}

// libpng's failures jump back here: the frame that takes the jump holds nothing that changes after
// setjmp and nothing to destroy, so nothing is indeterminate after it.
bool WriteForeignPng(png_structp png, png_infop info, FILE* f, const ForeignPngForm& form, int w, int h,
                     int channels, uint8_t* rows, png_bytep* rowPointers) {
    // The direct call gives 0 and goes on; after a libpng error it returns a second time with a
    // non-zero value, and the failure becomes a plain false. It has to stand before the calls that
    // can fail, and in a frame that is still active when they do.
    if (setjmp(png_jmpbuf(png))) return false;
    WritePngRows(png, info, f, form, w, h, channels, rows, rowPointers);
    return true;
}

// PNG forms the kernel does not write: interlaced 16-bit colour with alpha, 2-bit grey and a
// 4-bit palette.
TEST_F(Image, ForeignPngFormsLoad) {
    if (!tesmo::test::FormatAvailable(IMG_FILE_PNG)) GTEST_SKIP() << "built without libpng";
    const ForeignPngForm forms[] = {{"rgba16 interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 16, PNG_INTERLACE_ADAM7},
                          {"grey2", PNG_COLOR_TYPE_GRAY, 2, PNG_INTERLACE_NONE},
                          {"palette4", PNG_COLOR_TYPE_PALETTE, 4, PNG_INTERLACE_NONE}};
    for (const ForeignPngForm& form : forms) {
        SCOPED_TRACE(form.name);
        // Large enough for all seven Adam7 passes to have pixels, and 9 is no multiple of the 4 or
        // 2 pixels in a packed byte, so the last byte of a row is partly used.
        const int w = 9, h = 7;
        std::string path = m_dir.file(std::string(form.name) + ".png");
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        const int channels = form.colour == PNG_COLOR_TYPE_RGB_ALPHA ? 4 : 1;
        // The vector zeroes the buffer, as the packed forms need.
        std::vector<uint8_t> rows(static_cast<size_t>(h) * w * channels * 2);
        std::vector<png_bytep> rowPointers(h);
        // EXPECT lets the test go on after a failure, so the libpng structures are destroyed and
        // the file is closed in either case.
        EXPECT_TRUE(WriteForeignPng(png, info, f, form, w, h, channels, rows.data(), rowPointers.data()))
            << "libpng failed";
        png_destroy_write_struct(&png, &info);
        // Closing flushes the last bytes, so it must come before the load.
        std::fclose(f);

        HIMAGE image = nullptr;
        ASSERT_EQ(Load(vtest::U16(path), &image), 0);
        IMG_INFO got = Info(image);
        EXPECT_EQ(got.Size.cx, w);
        EXPECT_EQ(got.DPI.cx, 200);
        EXPECT_EQ(got.DPI.cy, 100);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Two-bit grey is spread over the full range, 0..3 to 0, 85, 170 and 255. A 4-bit
                // palette image keeps its indices and merely stores them in 8 bits.
                uint32_t expected = form.depth == 16  ? (x | (y << 8) | (3 << 16))
                                    : form.depth == 2 ? ((x + y) % 4) * 85
                                                      : (x + y) % 16;
                EXPECT_EQ(Pixel(image, x, y), expected) << x << "," << y;
            }
        }
        if (form.colour == PNG_COLOR_TYPE_PALETTE) {
            uint8_t palette[768];
            ASSERT_EQ(kRecGetImgPalette(0, image, IMG_SLOT_MAIN, palette), 0);
            EXPECT_EQ(palette[5 * 3], 80);
            EXPECT_EQ(palette[5 * 3 + 2], 250);
            EXPECT_EQ(palette[16 * 3 + 2], 0); // entries the file does not have are black
        }
        EXPECT_EQ(kRecFreeImg(image), 0);
    }
}
#endif

// Crc-32 of PNG chunks, for headers made by hand.
uint32_t Crc32(const uint8_t* data, size_t n) {
    // A PNG chunk whose check sum is wrong would be refused for that reason, and the claimed size
    // in the header would never be put to the test.
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        // One bit per round, lowest first. 0 - (crc & 1) is all ones when the low bit is set and 0
        // otherwise, so the constant is applied just in the first case, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return ~crc;
}

// PNG stores numbers with the high byte first: 60000 is appended as 00 00 EA 60.
void Put32BE(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}

// Appends length, type, data and check sum. The length counts the data alone, while the check sum
// covers type and data, so `start` is taken after the length has been written. `type` must have at
// least four characters.
void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    Put32BE(out, static_cast<uint32_t>(data.size()));
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    Put32BE(out, Crc32(out.data() + start, out.size() - start));
}

TEST_F(Image, MissingAndDamagedFilesGiveResults) {
    // A non-null marker, so that the null after the first failed open is known to come from the
    // call.
    HIMGFILE file = reinterpret_cast<HIMGFILE>(this);
    EXPECT_EQ(kRecOpenImgFileW(m_dir.wfile("missing.png").c_str(), &file, 0, 46), TESMO_ERR_FILE);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(kRecOpenImgFileW(vtest::U16(m_dir.path()).c_str(), &file, 0, 46), TESMO_ERR_FILE); // a folder
    // An empty path is a file that cannot be opened, while a null path is a bad argument; the two
    // give different results.
    EXPECT_EQ(kRecOpenImgFileW(u"", &file, 0, 46), TESMO_ERR_FILE);
    EXPECT_EQ(kRecOpenImgFileW(nullptr, &file, 0, 46), TESMO_ERR_PARAMETER);
    // The name promises PNG but the contents decide, so the file opens and is then refused for its
    // format.
    WriteFile(m_dir.file("text.png"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'});
    EXPECT_EQ(kRecOpenImgFileW(m_dir.wfile("text.png").c_str(), &file, 0, 46), TESMO_ERR_FORMAT);
    WriteFile(m_dir.file("empty.bmp"), {});
    // An empty file exists, so the complaint is about the format and not about the file.
    EXPECT_EQ(kRecOpenImgFileW(m_dir.wfile("empty.bmp").c_str(), &file, 0, 46), TESMO_ERR_FORMAT);

    // Headers that claim far more pixels than the file holds are refused before any allocation.
    std::vector<uint8_t> bmp(54, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    // Writes a number with the low byte first, as BMP headers have it: 60000 goes in as 60 EA 00
    // 00.
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bmp[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The fields in order: start of the pixels, size of the info header, width and height; the two
    // single bytes below are the planes and the bits per pixel.
    put32(10, 54);
    put32(14, 40);
    // 60000 x 60000 pixels of 3 bytes claim 10.8 thousand million bytes, and the file ends after
    // its 54 bytes of header.
    put32(18, 60000);
    put32(22, 60000);
    bmp[26] = 1;
    bmp[28] = 24;
    WriteFile(m_dir.file("huge.bmp"), bmp);
    HIMAGE image = nullptr;
    EXPECT_NE(Load(m_dir.wfile("huge.bmp"), &image), 0);
    put32(18, 4000);
    // A negative BMP height means that the rows run from the top down, so a reader needs its
    // magnitude, and that of INT32_MIN does not fit in 32 bits.
    put32(22, 0x80000000u); // height INT32_MIN
    WriteFile(m_dir.file("minheight.bmp"), bmp);
    EXPECT_NE(Load(m_dir.wfile("minheight.bmp"), &image), 0);
    if (tesmo::test::FormatAvailable(IMG_FILE_PNG)) {
        std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        std::vector<uint8_t> ihdr;
        Put32BE(ihdr, 60000);
        Put32BE(ihdr, 60000);
        ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
        // Signature and check sums are correct, so the claimed size is what is left to object to.
        Chunk(png, "IHDR", ihdr);
        Chunk(png, "IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
        Chunk(png, "IEND", {});
        WriteFile(m_dir.file("huge.png"), png);
        EXPECT_EQ(Load(m_dir.wfile("huge.png"), &image), TESMO_ERR_FORMAT);
    }
#ifdef IMAGE_TEST_TIFF
    if (tesmo::test::FormatAvailable(IMG_FILE_TIFF)) {
        // 60000 x 60000 grey with one row of data.
        TIFF* tif = TIFFOpen(m_dir.file("huge.tif").c_str(), "w");
        ASSERT_NE(tif, nullptr);
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, 60000u);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, 60000u);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 1u);
        // Data for row 0 alone: with one row per strip, the strips of the other 59999 rows have
        // nothing behind them.
        std::vector<uint8_t> row(60000, 9);
        TIFFWriteScanline(tif, row.data(), 0, 0);
        TIFFClose(tif);
        EXPECT_NE(Load(m_dir.wfile("huge.tif"), &image), 0);
    }
#endif
    // One check for the refused loads above: the handle started null and none of them may have
    // left anything in it.
    EXPECT_EQ(image, nullptr);

    // Files cut short and files with a damaged byte, for every format: a result, never a crash.
    for (uint32_t format : {IMG_FILE_BMP, IMG_FILE_PNG, IMG_FILE_TIFF}) {
        if (!tesmo::test::FormatAvailable(format)) continue;
        SCOPED_TRACE(format);
        HIMAGE source = Make(40, 30, 8);
        std::string good = m_dir.file("good" + std::to_string(format));
        ASSERT_EQ(kRecSaveImgFW(0, vtest::U16(good).c_str(), format, source, IMG_SLOT_MAIN, 0), 0);
        EXPECT_EQ(kRecFreeImg(source), 0);
        const std::vector<uint8_t> bytes = ReadFile(good);
        // The cuts below go up to 30 bytes and down from the end by 20; on a very short file the
        // unsigned subtraction would wrap round.
        ASSERT_GT(bytes.size(), 100u);
        std::string bad = m_dir.file("bad" + std::to_string(format));
        // Cut points from inside the first header bytes to just before the end. A shortened file
        // must be refused as a whole, with no partly filled image handed out.
        for (size_t cut : {size_t{4}, size_t{30}, bytes.size() / 3, bytes.size() / 2, bytes.size() - 20}) {
            SCOPED_TRACE(cut);
            WriteFile(bad,
                      std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            // Load leaves the handle alone when the file does not even open, so it has to be null
            // beforehand for the check below to mean something.
            image = nullptr;
            EXPECT_NE(Load(vtest::U16(bad), &image), 0);
            EXPECT_EQ(image, nullptr);
        }
        // Damages one byte at a time over the whole file. Either outcome is accepted, because a
        // changed pixel still makes a valid image; what has to hold is that a successful load
        // describes an image within the limits and can be freed.
        for (size_t at = 0; at < bytes.size(); ++at) {
            std::vector<uint8_t> flipped = bytes;
            // XOR with a non-zero value changes the byte whatever it was, so no round repeats the
            // good file.
            flipped[at] ^= 0xA5;
            WriteFile(bad, flipped);
            if (Load(vtest::U16(bad), &image) == 0) {
                IMG_INFO info = Info(image);
                EXPECT_GE(info.Size.cx, 1);
                EXPECT_LE(info.Size.cx, IMG_MAX_SIDE);
                EXPECT_EQ(kRecFreeImg(image), 0);
            }
        }
    }
}

TEST_F(Image, FailedSavesKeepTheOldFile) {
    HIMAGE image = Make(3, 2, 8);
    std::u16string path = m_dir.wfile("keep.png");
    // A BMP file under a PNG name: the format argument decides what is written, not the name.
    ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), 0);
    const std::vector<uint8_t> before = ReadFile(m_dir.file("keep.png"));
    // A page cannot be appended to a file that is no TIFF file; unknown formats are refused.
    if (tesmo::test::FormatAvailable(IMG_FILE_TIFF)) {
        // Appending has to build on what is in the file, and that is a BMP image, so the refusal
        // is about the format.
        EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_TIFF, image, IMG_SLOT_MAIN, IMG_SAVE_APPEND),
                  TESMO_ERR_FORMAT);
    }
    EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), 99, image, IMG_SLOT_MAIN, 0), TESMO_ERR_PARAMETER);
    // The bilevel slot is empty. The save must find that out before it replaces the file.
    EXPECT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_BILEVEL, 0), TESMO_ERR_SLOT);
    // Compared byte for byte after three kinds of refused save to the same path.
    EXPECT_EQ(ReadFile(m_dir.file("keep.png")), before);
    // Saving does not create missing folders.
    EXPECT_EQ(
        kRecSaveImgFW(0, m_dir.wfile("no/such/folder.bmp").c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0),
        TESMO_ERR_FILE);
    EXPECT_EQ(kRecSaveImgFW(0, u"", IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), TESMO_ERR_FILE);
    EXPECT_EQ(kRecSaveImgFW(0, nullptr, IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), TESMO_ERR_PARAMETER);
    EXPECT_EQ(kRecFreeImg(image), 0);
}

// ---- hooks and the store's call sequences ---------------------------------------------------------

TEST_F(Image, FailuresCountersAndCallLog) {
    HIMAGE image = Make(4, 4, 8);
    std::u16string path = m_dir.wfile("p.bmp");
    ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, 0), 0);
    // Clears the counts and the log, so the image made and saved above does not shift the call
    // numbers used below.
    tesmo::test::ResetImages();

    // A name that is not one of the known functions is turned down, so a misspelt hook shows at
    // once and does not silently force nothing.
    EXPECT_FALSE(tesmo::test::FailCall("kRecLoadImage"));
    // Calls are counted from 1, so there is no call 0 to fail.
    EXPECT_FALSE(tesmo::test::FailCall("kRecLoadImg", 0));
    // Fails the second load from here on. With no result given it is TESMO_ERR_FORCED; the next
    // line picks its own, 77.
    ASSERT_TRUE(tesmo::test::FailCall("kRecLoadImg", 2));
    ASSERT_TRUE(tesmo::test::FailCall("kRecOpenImgFileW", 3, 77));
    HIMAGE loaded[3] = {};
    int results[3];
    // Round 1 opens and loads. Round 2 opens, and its load is forced to fail. Round 3 fails in the
    // open and never gets to the load. That makes three opens with two successes, but two load
    // calls with one image made.
    for (int i = 0; i < 3; ++i) results[i] = Load(path, &loaded[i]);
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], TESMO_ERR_FORCED);
    EXPECT_EQ(results[2], 77);
    EXPECT_EQ(loaded[1], nullptr);
    EXPECT_EQ(tesmo::test::CallCount("kRecOpenImgFileW"), 3);
    EXPECT_EQ(tesmo::test::SuccessCount("kRecOpenImgFileW"), 2);
    EXPECT_EQ(tesmo::test::CallCount("kRecLoadImg"), 2);
    EXPECT_EQ(tesmo::test::ImageLoads(), 1);

    // A failed free frees nothing.
    ASSERT_TRUE(tesmo::test::FailCall("kRecFreeImg"));
    int live = tesmo::test::LiveImages();
    // The forced failure is used up by this call, and the handle stays good: the same free works
    // two lines further on.
    EXPECT_EQ(kRecFreeImg(loaded[0]), TESMO_ERR_FORCED);
    EXPECT_EQ(tesmo::test::LiveImages(), live);
    EXPECT_EQ(kRecFreeImg(loaded[0]), 0);
    // The failed attempt is not counted as a free.
    EXPECT_EQ(tesmo::test::ImageFrees(), 1);

    // The log keeps what each call was given, and whether its session was a live collection.
    KSID sid = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &sid), 0);
    // Reset again so that the log starts empty and the two calls below are its first entries.
    tesmo::test::ResetImages();
    tagRECT rect{1, 1, 3, 4};
    tagSIZE size{2, 6};
    HIMAGE cut = nullptr;
    ASSERT_EQ(kRecTransformImg(sid, image, IMG_SLOT_WORK, &rect, &size, 1, &cut), 0);
    EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);
    IMG_INFO info{};
    // The deleted collection is passed on purpose. The call still does its normal work and reports
    // the empty slot; that the session was gone shows in the log alone.
    EXPECT_EQ(kRecGetImgInfo(sid, cut, IMG_SLOT_BILEVEL, &info), TESMO_ERR_SLOT);
    std::vector<tesmo::test::ImageCall> calls = tesmo::test::Calls();
    // Deleting the collection came between the two calls and is not in the log.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].function, "kRecTransformImg");
    EXPECT_TRUE(calls[0].sidLive);
    EXPECT_EQ(calls[0].handle, image);
    EXPECT_EQ(calls[0].index, IMG_SLOT_WORK);
    ASSERT_EQ(calls[0].rects.size(), 1u);
    EXPECT_EQ(calls[0].rects[0].bottom, 4);
    EXPECT_EQ(calls[0].size.cy, 6);
    EXPECT_EQ(calls[0].bitsPerPixel, 1);
    // Tells the plain transform from the palette one, which the depth cannot do.
    EXPECT_EQ(calls[0].palette, 0);
    EXPECT_EQ(calls[0].result, 0);
    EXPECT_EQ(calls[1].sid, sid);
    EXPECT_FALSE(calls[1].sidLive);
    EXPECT_EQ(calls[1].result, TESMO_ERR_SLOT);
    EXPECT_EQ(kRecFreeImg(cut), 0);
    EXPECT_EQ(kRecFreeImg(image), 0);
    EXPECT_EQ(kRecFreeImg(loaded[2]), TESMO_ERR_HANDLE); // never made
}

// The recognition copy as the physical image makes it: load under a temporary collection,
// convert to 1 bit, and make the converted image the bilevel slot as well.
TEST_F(Image, RecognitionCopySequence) {
    HIMAGE page = Make(8, 8, 24, false, 200, 200);
    // Two pixels with a known outcome: grey 16 is below 128 and must turn black, white must stay
    // white.
    tesmo::test::SetPixel(page, IMG_SLOT_MAIN, 2, 3, 0x101010);
    tesmo::test::SetPixel(page, IMG_SLOT_MAIN, 5, 5, 0xFFFFFF);
    std::u16string path = m_dir.wfile("page.bmp");
    ASSERT_EQ(kRecSaveImgFW(0, path.c_str(), IMG_FILE_BMP, page, IMG_SLOT_MAIN, 0), 0);
    EXPECT_EQ(kRecFreeImg(page), 0);

    // The current session is shared state, so it is noted here and put back once the copy is made.
    KSID saved = kGetSID();
    KSID sid = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(saved, &sid), 0);
    kSetSID(sid);
    EXPECT_EQ(kRecSetImgConvMode(kGetSID(), 2), 0);
    HIMGFILE file = nullptr;
    ASSERT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), 0);
    HIMAGE loaded = nullptr;
    ASSERT_EQ(kRecLoadImg(kGetSID(), file, &loaded, IMG_NUMBER_DEFAULT), 0);
    EXPECT_EQ(kRecCloseImgFile(file), 0);
    IMG_INFO info{};
    // The description gives the rectangle and the result size alike, so the conversion does not
    // scale: positions and resolution carry over to the 1-bit image.
    ASSERT_EQ(kRecGetImgInfo(kGetSID(), loaded, IMG_SLOT_WORK, &info), 0);
    tagRECT whole{0, 0, info.Size.cx, info.Size.cy};
    HIMAGE bilevel = nullptr;
    ASSERT_EQ(kRecTransformImg(kGetSID(), loaded, IMG_SLOT_WORK, &whole, &info.Size, 1, &bilevel), 0);
    // The converted page holds its own pixels, so the loaded one can go at once.
    EXPECT_EQ(kRecFreeImg(loaded), 0);
    // The transform puts its result into the main slot, so the bilevel slot is normally still
    // empty. Attaching shares the image between the two and makes no second copy.
    if (!bilevel->GetImage(IMG_SLOT_BILEVEL))
        bilevel->Attach(IMG_SLOT_BILEVEL, bilevel->GetImage(IMG_SLOT_WORK));
    // Put back before the temporary collection is deleted, so the current session does not name a
    // deleted one.
    kSetSID(saved);
    EXPECT_EQ(kRecDeleteSettingsCollection(sid), 0);

    IMG_INFO got = Info(bilevel, IMG_SLOT_BILEVEL);
    EXPECT_EQ(got.BitsPerPixel, 1);
    EXPECT_EQ(got.DPI.cx, 200);
    EXPECT_EQ(Pixel(bilevel, 2, 3, IMG_SLOT_BILEVEL), 1u);
    EXPECT_EQ(Pixel(bilevel, 5, 5, IMG_SLOT_BILEVEL), 0u);
    // Read after the collection is gone, yet the entries must still say it was live: the log
    // records the state at the time of the call.
    std::vector<tesmo::test::ImageCall> calls = tesmo::test::Calls();
    // The filter leaves out calls made without the temporary collection, such as the save, which
    // passes 0.
    for (const auto& call : calls)
        if (call.function == "kRecSetImgConvMode" || call.function == "kRecLoadImg") {
            EXPECT_TRUE(call.sidLive) << call.function;
        }
    EXPECT_EQ(kRecFreeImg(bilevel), 0);
}

} // namespace
