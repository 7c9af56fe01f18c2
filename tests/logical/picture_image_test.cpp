// A picture's image through the exported functions: the region cut out of a real image file at the
// picture's or the caller's values, its pixels and sizes, the file, description and pixel area made
// from it, the kernel's failures with everything taken given back, the caller's kernel session kept,
// and pictures whose image is missing or is no image.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "PictureTest.h"

namespace {

using namespace pictest;
using lptest::LastCode;
using lptest::LastMessage;

// 60 dpi: one pixel is 24 twips.
constexpr int32_t kTw = 24;

// The region is set in twips and comes back in pixels: 480 twips at 60 dpi are 480 * 60 / 1440 =
// 20 pixels. The three parts check in turn where the pixels come from, how a lower resolution
// thins them out and how the size is rounded. A cut handed back belongs to the caller, so it is
// freed before `cut` is used again.
TEST_F(PictureTest, ACutHoldsThePixelsOfTheImageShapeAtTheResolutionAsked) {
    PageWithImage(60, 60, 60);
    // Pixels {10, 20} to {30, 40} of the image.
    const _LS_SHAPE region{tagRECT{10 * kTw, 20 * kTw, 30 * kTw, 40 * kTw}, 0, nullptr};
    ASSERT_EQ(L_LPISetImage(picture, image, region), L_OK);
    // Taken after the image is set and before the first cut, so the comparison below shows what
    // the cut alone leaves behind.
    const int32_t locks = Locks(image);

    HIMAGE cut = nullptr;
    // kOwn for the resolution and depth and kFiller for the colour leave those choices to the
    // picture. The picture passes the resolution on to the image, so image pixels come out one for
    // one at the image's 8 bits.
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK) << LastMessage();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(InfoOf(cut).Size.cx, 20) << "the picture's DPI 0xFFFFFFFF is the image's own";
    EXPECT_EQ(InfoOf(cut).Size.cy, 20);
    EXPECT_EQ(InfoOf(cut).BitsPerPixel, 8);
    // The four corners and one inner point. An origin off by one pixel or an edge cut short shows
    // at a corner: (19, 19) is image pixel (29, 39), the last one inside the region, since its
    // right and bottom are exclusive.
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {7, 13}, {19, 19}})
        EXPECT_EQ(Pixel(cut, x, y), Pattern(10 + x, 20 + y)) << x << "," << y;
    EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    EXPECT_EQ(Locks(image), locks) << "the image is opened for the call only";

    // Half the resolution: half the size, every second pixel.
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, 30, kOwn, 0, kFiller), L_OK);
    // The same 480 twips at the caller's 30 dpi give 480 * 30 / 1440 = 10 pixels.
    EXPECT_EQ(InfoOf(cut).Size.cx, 10);
    EXPECT_EQ(InfoOf(cut).DPI.cx, 30);
    // Cut pixel (3, 4) stands for image columns 16 and 17 and rows 28 and 29; the value expected
    // is that of the last of them, (17, 29).
    EXPECT_EQ(Pixel(cut, 3, 4), Pattern(10 + 2 * 3 + 1, 20 + 2 * 4 + 1));
    EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);

    // The size of the cut comes from the bounding rectangle at the resolution asked.
    struct Case {
        const char* name;
        // In twips. The shapes made from it have no rectangles, so the bound alone fixes the size.
        tagRECT bound;
        uint32_t dpi;
        tagSIZE size;
    };
    // A side is length * dpi / 1440, with 1 as the least result. 5 twips give 1500 / 1440, about
    // 1.04, so 1; 2 twips give 600 / 1440, about 0.42, and are raised to 1; the inverted bound has
    // sides of -720 twips and comes out as 1 by 1 as well. 7 and 10 twips give about 1.46 and
    // 2.08, so 1 and 2.
    const Case cases[] = {
        {"an inch at 300 dpi", {0, 0, 1440, 1440}, 300, {300, 300}},
        {"5 twips", {0, 0, 5, 1440}, 300, {1, 300}},
        {"2 twips: a dividend below 1440", {0, 0, 2, 2}, 300, {1, 1}},
        {"inverted", {720, 720, 0, 0}, 300, {1, 1}},
        {"rounded to nearest", {0, 0, 7, 10}, 300, {1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Setting the image again replaces the shape of the case before; the resolution is not
        // stored but passed with the cut.
        ASSERT_EQ(L_LPISetImage(picture, image, _LS_SHAPE{c.bound, 0, nullptr}), L_OK);
        ASSERT_EQ(L_LPIGetHImg(picture, &cut, c.dpi, kOwn, 0, kFiller), L_OK) << LastMessage();
        EXPECT_EQ(InfoOf(cut).Size.cx, c.size.cx);
        EXPECT_EQ(InfoOf(cut).Size.cy, c.size.cy);
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    }
}

// Shows whether a value is taken from the picture or from the caller. Resolution and depth fall
// back to the picture with kOwn, the colour with kFiller. The palette flag goes with the depth:
// the caller's flag counts when the depth is the caller's too.
TEST_F(PictureTest, ReservedArgumentsTakeThePicturesValues) {
    PageWithImage(60, 60, 60);
    // Two rectangles send the cut through the region functions, whose colour argument can be
    // looked at afterwards; a bare shape goes through kRecTransformImg instead.
    tagRECT rects[2] = {{10 * kTw, 10 * kTw, 20 * kTw, 20 * kTw}, {30 * kTw, 30 * kTw, 40 * kTw, 40 * kTw}};
    ASSERT_EQ(
        L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{10 * kTw, 10 * kTw, 40 * kTw, 40 * kTw}, 2, rects}),
        L_OK);
    ASSERT_EQ(L_LPISetDpi(picture, 120), L_OK);
    ASSERT_EQ(L_LPISetFillerColor(picture, 0x404040), L_OK);
    struct Case {
        const char* name;
        // The first two numbers are stored in the picture, the next four are passed by the caller,
        // and the rest is what must come out.
        uint32_t storedDepth;
        int32_t storedPalette;
        uint32_t dpi, depth;
        int32_t palette;
        uint32_t colour;
        int32_t width;
        bool paletteCut;
        int bits;
        uint32_t colourPassed;
    };
    // The region is 30 * 24 = 720 twips wide: 60 pixels at the picture's 120 dpi, 15 at 30 dpi and
    // 30 at 60 dpi. A stored depth of 1 with its palette flag set comes out as 8 bits with a
    // palette, because the flag outranks the number. Where caller and picture both leave the depth
    // open, the image's 8 bits remain.
    const Case cases[] = {
        {"all the picture's", 24, 0, kOwn, kOwn, 1, kFiller, 60, false, 24, 0x404040},
        {"the picture's palette form; the caller's flag is ignored", 1, 1, kOwn, kOwn, 0, kFiller, 60, true,
         8, 0x404040},
        {"the picture's own depth is the image's", kOwn, 0, kOwn, kOwn, 1, kFiller, 60, false, 8, 0x404040},
        {"the caller's values", 24, 0, 30, 8, 1, 0x123456, 15, true, 8, 0x123456},
        {"the caller's depth without a palette", 1, 1, 60, 24, 0, 0x123456, 30, false, 24, 0x123456},
        {"0x80000000 is white, not the filler", 24, 0, kOwn, kOwn, 0, kNoColour, 60, false, 24, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(L_LPISetPixelDepth(picture, c.storedDepth, c.storedPalette), L_OK);
        // Empties the record of kernel calls, so the counts below belong to this case's one cut.
        tt::ResetImages();
        HIMAGE cut = nullptr;
        ASSERT_EQ(L_LPIGetHImg(picture, &cut, c.dpi, c.depth, c.palette, c.colour), L_OK) << LastMessage();
        // Exactly one of the two region functions may run: this one for a cut with a palette, the
        // plain one for a cut without.
        EXPECT_EQ(CallsOf("ImgTransformRegionPalette").size(), c.paletteCut ? 1u : 0u);
        const std::vector<tt::ImageCall> plain = CallsOf("ImgTransformRegion");
        EXPECT_EQ(plain.size(), c.paletteCut ? 0u : 1u);
        const tt::ImageCall& call = c.paletteCut ? CallsOf("ImgTransformRegionPalette")[0] : plain[0];
        // The kernel gets the colour already resolved, not the reserved value of the caller:
        // kFiller arrives as the stored 0x404040 and kNoColour as 0xFFFFFF.
        EXPECT_EQ(call.colour, c.colourPassed);
        EXPECT_EQ(call.size.cx, c.width);
        EXPECT_EQ(InfoOf(cut).BitsPerPixel, c.bits);
        EXPECT_EQ(InfoOf(cut).IsPalette != 0, c.paletteCut);
        EXPECT_EQ(InfoOf(cut).Size.cx, c.width);
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    }
    // The record still holds the last case's calls.
    EXPECT_EQ(CallsOf("kRecGetImgInfo").front().index, IMG_SLOT_WORK);
}

// The bound gives the size and origin of the cut, the rectangles choose which image pixels enter
// it: 30 by 30 pixels here, with two blocks of 10 by 10 from the image and the colour in the rest.
TEST_F(PictureTest, AShapeIsCutByItsRectanglesAndFilledAroundThem) {
    PageWithImage(60, 60, 60);
    tagRECT rects[2] = {{10 * kTw, 10 * kTw, 20 * kTw, 20 * kTw}, {30 * kTw, 30 * kTw, 40 * kTw, 40 * kTw}};
    ASSERT_EQ(
        L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{10 * kTw, 10 * kTw, 40 * kTw, 40 * kTw}, 2, rects}),
        L_OK);
    // Black differs from both colours the caller passes below, so each of the three sources gives
    // a grey of its own.
    ASSERT_EQ(L_LPISetFillerColor(picture, 0x000000), L_OK);
    // In an 8-bit grey cut 0x404040 is level 0x40 = 64. kFiller takes the stored 0x000000 and
    // gives 0, kNoColour gives white, 255.
    for (auto [colour, grey] : {std::pair{kFiller, 0u}, {kNoColour, 255u}, {0x404040u, 64u}}) {
        SCOPED_TRACE(colour);
        HIMAGE cut = nullptr;
        ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, colour), L_OK);
        ASSERT_EQ(InfoOf(cut).Size.cx, 30);
        // Cut pixel (0, 0) is image pixel (10, 10) in the first rectangle and (25, 25) is (35, 35)
        // in the second. (15, 5) is image pixel (25, 15), inside the bound but in neither
        // rectangle.
        EXPECT_EQ(Pixel(cut, 0, 0), Pattern(10, 10));
        EXPECT_EQ(Pixel(cut, 25, 25), Pattern(35, 35));
        EXPECT_EQ(Pixel(cut, 15, 5), grey) << "outside the rectangles";
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    }
    // The same region with no rectangles is its bounding rectangle, and no colour plays a part.
    ASSERT_EQ(
        L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{10 * kTw, 10 * kTw, 40 * kTw, 40 * kTw}, 0, nullptr}),
        L_OK);
    // Drops the calls of the three cuts above; otherwise the region function could not be expected
    // to have a count of 0.
    tt::ResetImages();
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, 0x123456), L_OK);
    EXPECT_EQ(CallsOf("ImgTransformRegion").size(), 0u);
    ASSERT_EQ(CallsOf("kRecTransformImg").size(), 1u);
    EXPECT_EQ(CallsOf("kRecTransformImg")[0].index, IMG_SLOT_WORK);
    // The place that held the colour above now shows the image.
    EXPECT_EQ(Pixel(cut, 15, 5), Pattern(25, 15));
    EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
}

// Only what lies inside the image is cut: rectangles that clipping would leave reversed are left out,
// and a region with nothing inside the image is refused before the kernel is asked to cut.
TEST_F(PictureTest, OnlyWhatLiesInsideTheImageIsCut) {
    // 60 pixels at 60 dpi are 1440 twips each way, so the image ends at pixel 60 and its last row
    // and column are 59.
    PageWithImage(60, 60, 60);
    struct Case {
        const char* name;
        // In twips, as the caller sets them, while `passed` is in image pixels, as the kernel must
        // get them. An empty list makes a bare bound.
        std::vector<tagRECT> rects;
        tagRECT bound;
        RECERR rc;
        std::vector<tagRECT> passed;
    };
    // Edges are clipped to 0 and 60. {-5, 50, 10, 70} in pixels becomes {0, 50, 10, 60}; a top of
    // 70 over a bottom clipped to 60 is reversed, so that rectangle goes while its neighbour
    // stays. When there are rectangles the bound does not decide: the row with every rectangle
    // outside has a bound within the image and is still refused. A bare bound that starts at pixel
    // 60 already lies past the last column.
    const Case cases[] = {
        {"one rectangle below the image is left out",
         {{0, 0, 10 * kTw, 10 * kTw}, {0, 70 * kTw, 10 * kTw, 80 * kTw}},
         {0, 0, 10 * kTw, 80 * kTw},
         L_OK,
         {{0, 0, 10, 10}}},
        {"across the edges: kept inside",
         {{-5 * kTw, 50 * kTw, 10 * kTw, 70 * kTw}},
         {-5 * kTw, 50 * kTw, 10 * kTw, 70 * kTw},
         L_OK,
         {{0, 50, 10, 60}}},
        {"right of the image, and inverted there",
         {{80 * kTw, 0, 70 * kTw, 10 * kTw}, {1 * kTw, 1 * kTw, 2 * kTw, 2 * kTw}},
         {0, 0, 80 * kTw, 10 * kTw},
         L_OK,
         {{1, 1, 2, 2}}},
        {"every rectangle outside",
         {{0, 61 * kTw, 10 * kTw, 62 * kTw}},
         {0, 0, 10, 10},
         L_ERROR_PARAMETER,
         {}},
        {"a bare bound outside", {}, {60 * kTw, 0, 61 * kTw, 10 * kTw}, L_ERROR_PARAMETER, {}},
        {"a bare bound left of the image", {}, {-3 * kTw, 0, -1 * kTw, 10 * kTw}, L_ERROR_PARAMETER, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is const and a shape points to rectangles that can be changed, so the call gets
        // a copy.
        std::vector<tagRECT> rects = c.rects;
        const _LS_SHAPE shape{c.bound, static_cast<int32_t>(rects.size()),
                              rects.empty() ? nullptr : rects.data()};
        ASSERT_EQ(L_LPISetImage(picture, image, shape), L_OK);
        tt::ResetImages();
        // Not null, so the check below proves that a refused call clears the caller's handle.
        HIMAGE cut = reinterpret_cast<HIMAGE>(1);
        EXPECT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, 0), c.rc) << LastMessage();
        IMG_INFO info{};
        // The description has to agree with the cut: the same shape gives the same code, and after
        // a refusal the kernel is not asked to describe it either.
        EXPECT_EQ(L_LPIGetImgInfo(picture, &info), c.rc);
        if (c.rc != L_OK) {
            EXPECT_EQ(cut, nullptr);
            EXPECT_EQ(LastMessage(), "Shape outside image");
            EXPECT_EQ(Cuts(), 0u);
            EXPECT_EQ(CallsOf("ImgGetTransformRegionInfo").size(), 0u);
            continue;
        }
        std::vector<tt::ImageCall> made =
            c.rects.empty() ? CallsOf("kRecTransformImg") : CallsOf("ImgTransformRegion");
        // Several rectangles still make one kernel call. The counts are asserted because the
        // vectors are indexed below.
        ASSERT_EQ(made.size(), 1u);
        ASSERT_EQ(made[0].rects.size(), c.passed.size());
        for (size_t i = 0; i < c.passed.size(); ++i)
            EXPECT_TRUE(SameRect(made[0].rects[i], c.passed[i])) << i;
        // The description must leave out as many rectangles as the cut does, or the two could
        // disagree about the same picture.
        EXPECT_EQ(CallsOf("ImgGetTransformRegionInfo")[0].rects.size(), c.passed.size());
        EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    }
}

// Lengths and resolutions at the ends of 32 bits are computed without overflow, and a cut larger than
// the kernel makes is refused before it is asked.
TEST_F(PictureTest, CutsTooLargeAreRefusedBeforeTheKernelIsAsked) {
    // At 300 dpi a pixel is 4.8 twips, so the image covers 192 twips. The bounds below overlap it
    // and reach beyond it, so the size and not the position decides.
    PageWithImage(40, 40, 300);
    struct Case {
        const char* name;
        tagRECT bound;
        uint32_t dpi;
        RECERR rc;
    };
    // The first two bounds are 4294967295 twips wide, more than a signed 32-bit difference holds.
    // At 300 dpi that is about 895 million pixels; at 0xFFFFFFFE dpi even the product is too large
    // for a signed 64-bit number. 1440 twips are one inch, so in the last two rows the width
    // equals the resolution: 70000 is refused, 65536 is accepted.
    const Case cases[] = {
        {"the widest rectangle", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, kOwn, L_ERROR_PARAMETER},
        {"a size beyond 32 bits", {INT_MIN, 0, INT_MAX, 1440}, 0xFFFFFFFEu, L_ERROR_PARAMETER},
        {"a side beyond the kernel's", {0, 0, 1440, 1440}, 70000, L_ERROR_PARAMETER},
        {"the kernel's largest side", {0, 0, 1440, 1}, 65536, L_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(L_LPISetImage(picture, image, _LS_SHAPE{c.bound, 0, nullptr}), L_OK);
        tt::ResetImages();
        HIMAGE cut = nullptr;
        EXPECT_EQ(L_LPIGetHImg(picture, &cut, c.dpi, kOwn, 0, 0), c.rc) << LastMessage();
        if (c.rc == L_OK) {
            // The image is just 40 pixels wide: clipping to the image limits which pixels are
            // read, not the size of the cut.
            EXPECT_EQ(InfoOf(cut).Size.cx, 65536);
            EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
        } else {
            EXPECT_EQ(LastMessage(), "Too big image size");
            EXPECT_EQ(Cuts(), 0u);
        }
    }
}

// Asks for the description, then makes the real cut with the same values and compares the two, so
// the rules for size, depth and palette have to give the same answer both ways.
TEST_F(PictureTest, TheDescriptionIsThatOfACutAtThePicturesOwnValues) {
    PageWithImage(60, 60, 60, 8, true);
    tagRECT rects[1] = {{10 * kTw, 10 * kTw, 20 * kTw, 20 * kTw}};
    // With a count of 0 the array is still passed and is not null; the count alone makes the shape
    // bare.
    for (int32_t count : {1, 0}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(L_LPISetImage(picture, image,
                                _LS_SHAPE{tagRECT{10 * kTw, 10 * kTw, 40 * kTw, 40 * kTw}, count, rects}),
                  L_OK);
        // The image's own form, 24 bits, and the palette form, where the flag turns the depth of 1
        // into 8 bits.
        for (auto [depth, palette] : {std::pair{kOwn, 0}, {24u, 0}, {1u, 1}}) {
            SCOPED_TRACE(depth);
            ASSERT_EQ(L_LPISetDpi(picture, 120), L_OK);
            ASSERT_EQ(L_LPISetPixelDepth(picture, depth, palette), L_OK);
            tt::ResetImages();
            IMG_INFO info;
            // Filled with a wrong value first, so a field the call leaves unwritten cannot pass by
            // being zero.
            std::memset(&info, 0xAB, sizeof info);
            ASSERT_EQ(L_LPIGetImgInfo(picture, &info), L_OK) << LastMessage();
            EXPECT_EQ(Cuts(), 0u) << "nothing is cut";
            const std::vector<tt::ImageCall> calls = CallsOf("ImgGetTransformRegionInfo");
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].rects.size(), 1u) << "a bare shape stands for its bound";
            // The cut that the description stands for, made with the same values.
            HIMAGE cut = nullptr;
            // 120 is the picture's stored resolution given by hand, and kOwn takes its stored
            // depth.
            ASSERT_EQ(L_LPIGetHImg(picture, &cut, 120, kOwn, 0, kFiller), L_OK);
            const IMG_INFO expected = InfoOf(cut);
            // 30 * 24 = 720 twips at 120 dpi are 60 pixels, twice the 30 image pixels they cover.
            EXPECT_EQ(info.Size.cx, 60);
            EXPECT_EQ(info.Size.cx, expected.Size.cx);
            EXPECT_EQ(info.Size.cy, expected.Size.cy);
            if (count == 0) {
                EXPECT_EQ(info.DPI.cx, 120);
            }
            EXPECT_EQ(info.BitsPerPixel, expected.BitsPerPixel);
            EXPECT_EQ(info.IsPalette != 0, expected.IsPalette != 0);
            EXPECT_EQ(info.BytesPerLine, expected.BytesPerLine);
            EXPECT_EQ(info.IsPalette != 0, depth != 24u) << "the image's own form keeps its palette";
            EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
        }
    }
    EXPECT_EQ(L_LPIGetImgInfo(picture, nullptr), L_ERROR_PARAMETER);
}

// Saving is a cut followed by a kernel save. The region is 480 twips each way, so 10 pixels at the
// picture's 30 dpi. The file is loaded again to look at what was written, not just at what was
// passed.
TEST_F(PictureTest, SavingWritesTheCutToAFile) {
    PageWithImage(60, 60, 60);
    ASSERT_EQ(
        L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{10 * kTw, 20 * kTw, 30 * kTw, 40 * kTw}, 0, nullptr}),
        L_OK);
    ASSERT_EQ(L_LPISetPixelDepth(picture, 24, 0), L_OK);
    ASSERT_EQ(L_LPISetDpi(picture, 30), L_OK);
    const std::u16string path = dir.wfile("cut.bmp");
    ASSERT_EQ(L_LPISaveToFile(picture, path.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller), L_OK)
        << LastMessage();
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].number, IMG_FILE_BMP);
    EXPECT_EQ(CallsOf("kRecSaveImgFW")[0].index, IMG_SLOT_WORK);
    HIMAGE loaded = nullptr;
    // Given a second argument, FileInfo hands over the loaded image as well, which is then freed
    // here.
    const IMG_INFO info = FileInfo(path, &loaded);
    EXPECT_EQ(info.Size.cx, 10);
    EXPECT_EQ(info.Size.cy, 10);
    EXPECT_EQ(info.BitsPerPixel, 24);
    // The image pixel is (17, 29). Going from 8-bit grey to 24 bits repeats the level in all three
    // channels: a level of 0x20 would read 0x202020.
    const uint32_t grey = Pattern(10 + 2 * 3 + 1, 20 + 2 * 4 + 1);
    EXPECT_EQ(Pixel(loaded, 3, 4), grey | grey << 8 | grey << 16);
    EXPECT_EQ(kRecFreeImg(loaded), TESMO_OK);

    // The caller's values, and a file format the kernel does not know.
    ASSERT_EQ(L_LPISaveToFile(picture, path.c_str(), IMG_FILE_BMP, 60, 8, 0, kFiller), L_OK);
    // 480 twips at the caller's 60 dpi are 20 pixels; the file of the first save, 10 pixels wide,
    // has been replaced.
    EXPECT_EQ(FileInfo(path).Size.cx, 20);
    EXPECT_EQ(FileInfo(path).BitsPerPixel, 8);
    // The format number reaches the kernel unchecked, so the refusal is a kernel error with the
    // name of the failed step.
    EXPECT_EQ(L_LPISaveToFile(picture, path.c_str(), 77, kOwn, kOwn, 0, kFiller), L_FERROR_ZORVEX);
    EXPECT_EQ(LastMessage(), "RecSaveImg");
    EXPECT_EQ(FileInfo(path).Size.cx, 20) << "a failed save leaves the file";
    EXPECT_EQ(L_LPISaveToFile(picture, nullptr, IMG_FILE_BMP, kOwn, kOwn, 0, kFiller), L_ERROR_PARAMETER);
}

// The area call makes a temporary cut, turns it into a block of pixels under settings of its own,
// reads the palette if there is one and frees the cut. The block stays with the caller until
// L_LPIFreeImgArea.
TEST_F(PictureTest, PixelAreasAndThePalettesOfTheirCuts) {
    // 256 colours of 3 bytes, the 768 bytes compared below.
    const std::vector<uint8_t> colours = TestPalette();
    for (bool withPalette : {true, false}) {
        SCOPED_TRACE(withPalette ? "palette image" : "grey image");
        PageWithImage(30, 20, 60, 8, withPalette);
        // Pixels {10, 5} to {30, 20}, so 20 by 15, up to the right and bottom edges of the image.
        ASSERT_EQ(L_LPISetImage(picture, image,
                                _LS_SHAPE{tagRECT{10 * kTw, 5 * kTw, 30 * kTw, 20 * kTw}, 0, nullptr}),
                  L_OK);
        const KSID session = kGetSID();
        IMG_INFO info{};
        void* pixels = nullptr;
        // Not null, so for the grey image the call has to clear it itself.
        const uint8_t* palette = reinterpret_cast<const uint8_t*>(1);
        ASSERT_EQ(L_LPIGetImgArea(picture, &info, &pixels, &palette, kOwn, kOwn, 0, 1, IMG_ROWS_BOTTOM_UP,
                                  IMG_BITS_AS_IS, kFiller),
                  L_OK)
            << LastMessage();
        EXPECT_EQ(kGetSID(), session) << "the caller's session is current again";
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        EXPECT_EQ(info.Size.cx, 20);
        EXPECT_EQ(info.Size.cy, 15);
        EXPECT_EQ(info.BytesPerLine, 20u) << "rows aligned to one byte, as asked";
        ASSERT_NE(pixels, nullptr);
        // Byte 14 * 20 + 3 = 283 lies in the last row of the block, which is the top row of the
        // cut: cut pixel (3, 0), image pixel (13, 5). Byte 0 is cut pixel (0, 14), image pixel
        // (10, 19).
        EXPECT_EQ(static_cast<uint8_t*>(pixels)[14 * 20 + 3], Pattern(10 + 3, 5)) << "bottom row first";
        EXPECT_EQ(static_cast<uint8_t*>(pixels)[0], Pattern(10, 19));
        // The format values went to the call's own collection, not to the caller's session.
        const std::vector<tt::ImageCall> format = CallsOf("kRecSetImgFormat");
        ASSERT_EQ(format.size(), 1u);
        EXPECT_TRUE(format[0].sidLive);
        EXPECT_NE(format[0].sid, session);
        EXPECT_EQ(format[0].values[1], IMG_ROWS_BOTTOM_UP);
        EXPECT_EQ(CallsOf("kRecGetImgArea")[0].index, IMG_SLOT_WORK);
        if (withPalette) {
            ASSERT_NE(palette, nullptr);
            // Compared after the call has freed its temporary cut, so the colours handed back must
            // outlive that cut.
            EXPECT_EQ(std::memcmp(palette, colours.data(), 768), 0);
            // The cut's palette, read from the temporary cut, not from the page image.
            EXPECT_EQ(CallsOf("kRecGetImgPalette")[0].handle, CallsOf("kRecFreeImg")[0].handle);
            EXPECT_NE(CallsOf("kRecGetImgPalette")[0].handle, CallsOf("kRecGetImgInfo")[0].handle);
        } else {
            EXPECT_EQ(palette, nullptr);
            EXPECT_EQ(CallsOf("kRecGetImgPalette").size(), 0u);
        }
        EXPECT_EQ(CallsOf("kRecFreeImg").size(), 1u) << "the temporary cut is freed";
        // A wrong picture fails in the frame and frees nothing.
        EXPECT_EQ(L_LPIFreeImgArea(image, pixels), L_ERROR_OBJTYPE);
        EXPECT_EQ(L_LPIFreeImgArea(Table()->MakeObjId(999), pixels), L_ERROR_OBJID);
        EXPECT_EQ(tt::LiveAreas(), 1);
        EXPECT_EQ(L_LPIFreeImgArea(picture, pixels), L_OK);
        // The picture is valid, so this second free gets as far as the kernel, and the error is
        // the kernel's.
        EXPECT_EQ(L_LPIFreeImgArea(picture, pixels), L_FERROR_ZORVEX) << "freed already";
        EXPECT_EQ(LastMessage(), "RecFreeImgArea");

        // Without a palette pointer no palette is read; a palette asked of a grey image gives one.
        tt::ResetImages();
        // The palette's address is the one output that may be null; the checks at the end show
        // that `info` and `pixels` may not. `pixels` gets a new block here, so each successful
        // call needs a free of its own.
        ASSERT_EQ(L_LPIGetImgArea(picture, &info, &pixels, nullptr, kOwn, 8, 1, 0, 0, 0, kFiller), L_OK);
        EXPECT_EQ(CallsOf("kRecGetImgPalette").size(), 0u);
        EXPECT_NE(info.IsPalette, 0u);
        EXPECT_EQ(L_LPIFreeImgArea(picture, pixels), L_OK);
        palette = nullptr;
        ASSERT_EQ(L_LPIGetImgArea(picture, &info, &pixels, &palette, kOwn, 24, 0, 0, 0, 0, kFiller), L_OK);
        EXPECT_EQ(palette, nullptr) << "a 24-bit cut has no palette";
        EXPECT_EQ(info.BitsPerPixel, 24);
        EXPECT_EQ(L_LPIFreeImgArea(picture, pixels), L_OK);

        EXPECT_EQ(L_LPIGetImgArea(picture, nullptr, &pixels, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller),
                  L_ERROR_PARAMETER);
        EXPECT_EQ(L_LPIGetImgArea(picture, &info, nullptr, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller),
                  L_ERROR_PARAMETER);
        // The next round makes a page and a picture of its own.
        L_CloseVantuPage(hdr);
    }
}

// A failing kernel call is reported with its message; the image's lock, the temporary cut and a pixel
// area already made are given back, and the caller's session is current again.
TEST_F(PictureTest, KernelFailuresGiveBackEverythingTheCallTook) {
    // A palette image and a shape with a rectangle lead the cuts below to
    // ImgTransformRegionPalette, the function named in the table. A bare shape would go through
    // kRecTransformImg and miss the failure.
    PageWithImage(30, 30, 300, 8, true);
    tagRECT one{0, 0, 480, 480};
    ASSERT_EQ(L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{0, 0, 960, 960}, 1, &one}), L_OK);
    HIMAGE cut = nullptr;
    IMG_INFO info;
    void* pixels = nullptr;
    const uint8_t* palette = nullptr;
    const std::u16string out = dir.wfile("out.bmp");
    // The four lambdas write to the shared variables above, so a case can mark these before its
    // call and look at them afterwards.
    auto himg = [&] { return L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller); };
    auto save = [&] { return L_LPISaveToFile(picture, out.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller); };
    auto describe = [&] { return L_LPIGetImgInfo(picture, &info); };
    auto area = [&] {
        return L_LPIGetImgArea(picture, &info, &pixels, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller);
    };
    struct Case {
        // The kernel function made to fail; `message` is the text then reported, which need not be
        // the function's name letter for letter.
        const char* function;
        std::function<RECERR()> call;
        const char* message;
    };
    // Each row breaks one exported call at one step. Cutting and describing a region report the
    // same message. The rows for `area` cover the image's information, the cut, the format, the
    // pixels, the palette and the freeing of the cut: the later the step, the more there is to
    // give back.
    const std::vector<Case> cases = {
        {"kRecGetImgInfo", himg, "CRecGetImgInfo"},
        {"ImgTransformRegionPalette", himg, "ImgTransformRegion"},
        {"kRecGetImgInfo", save, "CRecGetImgInfo"},
        {"ImgTransformRegionPalette", save, "ImgTransformRegion"},
        {"kRecSaveImgFW", save, "RecSaveImg"},
        {"kRecGetImgInfo", describe, "CRecGetImgInfo"},
        {"ImgGetTransformRegionInfo", describe, "ImgTransformRegion"},
        {"kRecGetImgInfo", area, "CRecGetImgInfo"},
        {"ImgTransformRegionPalette", area, "ImgTransformRegion"},
        {"kRecSetImgFormat", area, "RecSetImgFormat"},
        {"kRecGetImgArea", area, "RecGetImgArea"},
        {"kRecGetImgPalette", area, "RecGetImgPalette"},
        {"kRecFreeImg", area, "CRecFreeImg"},
    };
    // The page image itself, parked in the image cache between the calls.
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK);
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
    // Counted after a first cut has loaded the page image. Without it, the first case to load the
    // image would end with one image more than the baseline and look like a leak.
    const int live = tt::LiveImages();
    const int32_t locks = Locks(image);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.function) + " -> " + c.message);
        tt::ResetImages();
        tt::Reset();
        // Asserted, so that a case does not run on with no failure in place.
        ASSERT_TRUE(tt::FailCall(c.function));
        cut = reinterpret_cast<HIMAGE>(1);
        pixels = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.call(), L_FERROR_ZORVEX);
        EXPECT_EQ(LastCode(), L_FERROR_ZORVEX);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(Locks(image), locks);
        EXPECT_TRUE(tt::SIDRestored());
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        EXPECT_EQ(tt::LiveAreas(), 0);
        // Here the release of the temporary cut is what fails, so one image more than the baseline
        // is left and is freed by hand through the recorded handles. After that the count below
        // the block holds for this case as well.
        if (std::string(c.function) == "kRecFreeImg") {
            // The kernel kept the temporary cut it would not free: give it back here.
            ASSERT_EQ(tt::LiveImages(), live + 1);
            for (const tt::ImageCall& call : CallsOf("kRecFreeImg"))
                kRecFreeImg(static_cast<HIMAGE>(const_cast<void*>(call.handle)));
            // The pixels were complete when the freeing failed. As the call reports an error, the
            // caller is left with no block to free.
            EXPECT_EQ(pixels, nullptr) << "the area made is freed again";
        }
        EXPECT_EQ(tt::LiveImages(), live) << "no temporary image stays";
    }

    // A settings collection that cannot be made: the call changes no session and cuts nothing.
    tt::ResetImages();
    tt::Reset();
    // The collection comes before the format and the cut, so with this failure neither of them may
    // be recorded.
    tt::ForceCreateSettingsResult(9);
    const KSID session = kGetSID();
    EXPECT_EQ(area(), L_FERROR_ZORVEX);
    EXPECT_EQ(LastMessage(), "RecCreateSettingsCollection");
    EXPECT_EQ(kGetSID(), session);
    EXPECT_EQ(tt::SetSIDCalls(), 1) << "only the restore, to the same session";
    EXPECT_EQ(Cuts(), 0u);
    EXPECT_EQ(CallsOf("kRecSetImgFormat").size(), 0u);
    tt::Reset();
}

// Four ways to be without a usable image: never set, set to an object of another kind, set to an
// image deleted since, and set to an image object that yields no image. The first three are
// reported as a missing object, the last as L_ERROR_IMAGE.
TEST_F(PictureTest, APictureWithoutItsImageFailsEveryImageCall) {
    PageWithImage(30, 30);
    const _LS_OBJID empty = PageImage(u"");
    const _LS_OBJID noImage = NewPicture();
    const _LS_OBJID wrongKind = NewPicture();
    const _LS_SHAPE shape{tagRECT{0, 0, 480, 480}, 0, nullptr};
    // The logical page is no physical image: it must never be taken for one.
    ASSERT_EQ(L_LPISetImage(wrongKind, lpg, shape), L_OK);
    const int32_t pageLocks = Locks(lpg);
    const _LS_OBJID unnamed = NewPicture();
    ASSERT_EQ(L_LPISetImage(unnamed, empty, shape), L_OK);
    const _LS_OBJID gone = NewPicture();
    const _LS_OBJID doomed = PageImage(u"");
    ASSERT_EQ(L_LPISetImage(gone, doomed, shape), L_OK);
    // Deleted after it was set, so the picture goes on holding the id of an object that is gone.
    ASSERT_EQ(L_PIDeleteImage(doomed), L_OK);

    const std::u16string out = dir.wfile("out.bmp");
    // Runs the five calls that need the image and gathers their codes and messages in call order,
    // so one comparison covers them. The lists below follow the same order.
    auto calls = [&](_LS_OBJID p) {
        HIMAGE cut = reinterpret_cast<HIMAGE>(1);
        IMG_INFO info{};
        void* pixels = reinterpret_cast<void*>(1);
        const uint8_t* palette = nullptr;
        std::vector<std::pair<RECERR, std::string>> results;
        // The message is read right after its call, because the next failure may replace it.
        auto note = [&](RECERR rc) { results.emplace_back(rc, rc == L_OK ? "" : LastMessage()); };
        note(L_LPISaveToFile(p, out.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller));
        note(L_LPIModifiedImageOutside(p));
        note(L_LPIGetHImg(p, &cut, kOwn, kOwn, 0, kFiller));
        EXPECT_EQ(cut, nullptr);
        note(L_LPIGetImgInfo(p, &info));
        note(L_LPIGetImgArea(p, &info, &pixels, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller));
        return results;
    };
    using R = std::vector<std::pair<RECERR, std::string>>;
    // Saving and the notice of an outside change name the image, the other three name the page:
    // one code with two messages.
    const R missing = {{L_ERROR_OBJID, "Image not exist"},
                       {L_ERROR_OBJID, "Image not exist"},
                       {L_ERROR_OBJID, "Parent PhysicalPage not exist"},
                       {L_ERROR_OBJID, "Parent PhysicalPage not exist"},
                       {L_ERROR_OBJID, "Parent PhysicalPage not exist"}};
    EXPECT_EQ(calls(noImage), missing);
    EXPECT_EQ(calls(wrongKind), missing);
    EXPECT_EQ(Locks(lpg), pageLocks) << "the object taken is given back";
    EXPECT_EQ(calls(gone), missing);
    const R isnt(5, {L_ERROR_IMAGE, "Isn't image"});
    EXPECT_EQ(calls(unnamed), isnt);
    EXPECT_TRUE(tt::SIDRestored());
    EXPECT_EQ(tt::LiveSettingsCollections(), 0);
    EXPECT_EQ(Cuts(), 0u);
    // The area functions need a picture but no image.
    EXPECT_EQ(L_LPIFreeImgArea(noImage, nullptr), L_FERROR_ZORVEX);
    EXPECT_EQ(L_LPIFreeImgArea(image, nullptr), L_ERROR_OBJTYPE) << "a stale or wrong id fails in the frame";
}

// Loads are counted to tell the cache from a fresh read: two cuts in a row make one load, and the
// cut after L_LPIModifiedImageOutside makes the second.
TEST_F(PictureTest, AnImageChangedOutsideIsReadAfresh) {
    PageWithImage(30, 30);
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK);
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK);
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
    EXPECT_EQ(tt::ImageLoads(), 1) << "the image waits in the cache between the cuts";
    // A reference the caller still holds is given back too.
    HIMAGE held = nullptr;
    ASSERT_EQ(L_PIGetHImg(image, &held), L_OK);
    // `held` has not been released at this point. Afterwards no image is live, so the handle in it
    // names nothing and must not be used or freed.
    ASSERT_EQ(L_LPIModifiedImageOutside(picture), L_OK) << LastMessage();
    EXPECT_EQ(tt::LiveImages(), 0) << "nothing of the image is held or cached";
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK);
    EXPECT_EQ(tt::ImageLoads(), 2);
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
}

// The size is the extent of the bound in twips: 1540 - 100 = 1440 and 2360 - 200 = 2160. The 10 by
// 10 rectangle does not matter, nor does the resolution that the loop changes.
TEST_F(PictureTest, TheSizeIsTheImageShapesExtentAndForgetsAVanishedImage) {
    PageWithImage(30, 30);
    tagRECT rects[1] = {{0, 0, 10, 10}};
    const _LS_OBJID other = PageImage(u"");
    ASSERT_EQ(L_LPISetImage(picture, other, _LS_SHAPE{tagRECT{100, 200, 1540, 2360}, 1, rects}), L_OK);
    for (uint32_t dpi : {300u, 72u}) {
        ASSERT_EQ(L_LPISetDpi(picture, dpi), L_OK);
        tagSIZE size{};
        ASSERT_EQ(L_LPIGetSize(picture, &size), L_OK);
        EXPECT_EQ(size.cx, 1440);
        EXPECT_EQ(size.cy, 2160);
    }
    _LS_OBJID got = 0;
    _LS_SHAPE shape{};
    // The order matters from here on. L_LPIGetImage gives the stored id without a look at the
    // object; L_LPIGetSize is the call that notices the loss and sets the id to 0. It still
    // succeeds, because the size needs nothing but the shape, which the picture keeps.
    ASSERT_EQ(L_PIDeleteImage(other), L_OK);
    ASSERT_EQ(L_LPIGetImage(picture, &got, &shape), L_OK);
    EXPECT_EQ(got, other) << "not tested until the size is asked";
    tagSIZE size{};
    ASSERT_EQ(L_LPIGetSize(picture, &size), L_OK);
    EXPECT_EQ(size.cx, 1440);
    ASSERT_EQ(L_LPIGetImage(picture, &got, &shape), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(shape.count, 1);
    EXPECT_EQ(L_LPIGetSize(picture, nullptr), L_ERROR_PARAMETER);
}

} // namespace
