// Page images held at run time: references shared and parked in the image cache, file images and the
// caller's page images served by the image-block callbacks, the description asked of the kernel, the
// copy for recognition, images changed outside, an image nobody supplies, and everything still held
// given back when the page goes (the kernel's counters back to zero once the library quits).
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuDiagnostics.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysZones.h"
#include "physical/LPImage.h"
#include "support/ImageSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace {

using namespace ptest;
namespace tt = tesmo::test;

// The caller's page images: each application page id serves a fresh image of its layout; every image
// handed back (operation 2) is freed.
struct AppPages {
    // One record for each call of ServePages. image and extra hold what the library passed in,
    // before the callback writes to either, so for operation 2 they show exactly what was handed
    // back.
    struct Op {
        uint32_t operation;
        uint32_t appPageId;
        HIMAGE image;
        uint64_t extra;
    };
    std::map<uint32_t, tt::ImageSpec> pages;
    // Tests clear this between rounds to count one round's calls. supplied and returned are left
    // running for the whole test, because TearDown compares their totals.
    std::vector<Op> ops;
    int supplied = 0;
    int returned = 0;

    int Count(uint32_t operation) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const Op& op : ops) n += op.operation == operation;
        return n;
    }
};
// The callback's parameters carry no pointer to the fixture, so ServePages finds the current
// test's AppPages here. It must be set whenever the library may call back.
AppPages* g_app = nullptr;

// Operation 2 hands an image back. The others ask for one: the tests see 1 when L_PIGetHImg needs
// the image and 0 when the recognition copy is wanted, and both get a new image here. A return of
// 0 means nothing was supplied, which is the answer for a page id absent from pages.
uint32_t ServePages(uint32_t operation, uint16_t, uint32_t appPageId, HIMAGE* image, uint64_t* extra) {
    AppPages& app = *g_app;
    // Recorded before anything is freed or created. After a hand-back the recorded handle points
    // to a freed image, so tests may compare it but not use it.
    app.ops.push_back({operation, appPageId, *image, *extra});
    if (operation == 2) {
        if (*image) kRecFreeImg(*image);
        ++app.returned;
        return 1;
    }
    auto it = app.pages.find(appPageId);
    if (it == app.pages.end()) return 0;
    // A failed creation leaves supplied unchanged, so the balance in TearDown counts only images
    // that were really given out. The extra value set next carries the page id, for example
    // 0xABC007 for page 7, so a test can tell which image it came with.
    if (tt::CreateImage(it->second, image) != TESMO_OK) return 0;
    *extra = 0xABC000u + appPageId;
    ++app.supplied;
    return 1;
}

class ImageHandles : public PhysPageTest {
protected:
    void SetUp() override {
        PhysPageTest::SetUp();
        // Set before the callback is registered, since ServePages dereferences it without a check.
        g_app = &app;
        ASSERT_EQ(L_AddImageBlockCallBack(ServePages, L_IMAGEBLOCK_KIND), L_OK);
        tt::ResetImages();
        tt::Reset();
    }
    void TearDown() override {
        // g_app stays set during the base teardown, so images handed back at that point still
        // reach app and are counted. The balance of supplied and returned can only be checked
        // afterwards, because a released page image may sit parked in the cache until then.
        PhysPageTest::TearDown();
        g_app = nullptr;
        // Nothing the library took or made outlives it.
        vtest::ExpectKernelHoldsNothing();
        EXPECT_EQ(app.supplied, app.returned) << "every page image went back to the caller";
    }

    // An 8-bit grey image file whose pixel (x, y) is (x + 2y) mod 256. Appending adds a page to a
    // TIFF file. The calls that make it are not counted.
    std::u16string WriteImage(const std::string& name, int32_t w, int32_t h, uint32_t format = IMG_FILE_BMP,
                              int mode = IMG_SAVE_REPLACE) {
        tt::ImageSpec layout;
        layout.width = w;
        layout.height = h;
        const std::u16string path = dir.wfile(name);
        vtest::SaveImageFile(path, layout, vtest::Pattern, format, mode);
        // Clears the recorded calls and load counts for the whole test, not just those of the
        // save. A test that writes a file halfway must check its earlier calls first.
        tt::ResetImages();
        return path;
    }
    // Gives an image with neither a file name nor a page id. The add leaves the new entry locked
    // and the unlock gives that lock back. EXPECT is used rather than ASSERT because gtest's
    // ASSERT macros return without a value and so cannot stand in a function that returns one.
    _LS_OBJID NewImage(_LS_OBJID page) {
        const _LS_OBJID image = L_PPGAddPImage(page);
        EXPECT_NE(image, 0u);
        TableOf(image)->Unlock(VantuIdLocal(image));
        return image;
    }
    // Only stores the name and the zero-based index; the file is not opened until the pixels or
    // the description are needed. That is why tests can pass a file that does not exist yet and
    // still get L_OK here.
    _LS_OBJID FileImage(_LS_OBJID page, const std::u16string& path, uint32_t index = 0) {
        const _LS_OBJID image = NewImage(page);
        EXPECT_EQ(L_PISetFileImage(image, path.c_str(), index), L_OK);
        return image;
    }
    // Stores the id without asking the callback, so an id that nobody serves is accepted too and
    // shows up only on first use.
    _LS_OBJID AppImage(_LS_OBJID page, int32_t appPageId) {
        const _LS_OBJID image = NewImage(page);
        EXPECT_EQ(L_PISetAppPageId(image, appPageId), L_OK);
        return image;
    }
    // The id must name a live CLPImage: the cast result is dereferenced directly. The reference is
    // to the library's own object, so it must not be used once the image is deleted or its page is
    // closed.
    CLPImage& Obj(_LS_OBJID id) { return *dynamic_cast<CLPImage*>(EntryOf(id, VantuIdLocal(id))->object); }
    // The size is read between Enter and Leave and copied out before leaving. It goes through the
    // manager, so call it before L_QuitVantu.
    size_t Cached() {
        g_pVantuManager->Enter();
        const size_t n = g_pVantuManager->GetImageCache().Size();
        g_pVantuManager->Leave();
        return n;
    }
    static IMG_INFO InfoOf(HIMAGE image, IMAGEINDEX slot = IMG_SLOT_MAIN) {
        return vtest::ImageInfo(image, slot);
    }
    static uint32_t Pixel(HIMAGE image, int32_t x, int32_t y) { return vtest::ImagePixel(image, x, y); }
    // Starts from an empty log, so LogCount sees only what is written after this call. The sink
    // refers to this fixture and must not run after it is gone.
    void Capture() {
        log.clear();
        vantu::test::SetLogCapture([this](const char* line) { log.emplace_back(line); });
    }
    // Counts lines that contain the text; a line holding it twice counts once.
    int LogCount(const std::string& text) const {
        int n = 0;
        for (const std::string& line : log) n += line.find(text) != std::string::npos;
        return n;
    }

    AppPages app;
    std::vector<std::string> log;
};

// Follows one image through its whole cycle, once for each source: two references to one handle,
// two releases, parking, and being taken out again.
TEST_F(ImageHandles, ReferencesAreSharedAndTheLastReleaseParksTheImageInTheCache) {
    const std::u16string path = WriteImage("a.bmp", 40, 30);
    app.pages[7] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    for (bool fromApp : {false, true}) {
        SCOPED_TRACE(fromApp ? "application page image" : "file image");
        tt::ResetImages();
        app.ops.clear();
        // The page is shared by both rounds and the file image of the first stays parked, so the
        // second round starts at 1 instead of 0. Cache and live counts are therefore measured
        // against this baseline: one live image after parking in the first round, two in the
        // second.
        const size_t cached = Cached();
        const _LS_OBJID image = fromApp ? AppImage(page, 7) : FileImage(page, path);
        HIMAGE first = nullptr, second = nullptr;
        ASSERT_EQ(L_PIGetHImg(image, &first), L_OK);
        ASSERT_NE(first, nullptr);
        ASSERT_EQ(L_PIGetHImg(image, &second), L_OK);
        EXPECT_EQ(second, first);
        // A second request only raises the count; the handle and the single load or callback call
        // stay the same.
        EXPECT_EQ(Obj(image).ImageHold().count, 2);
        EXPECT_EQ(fromApp ? app.Count(1) : tt::ImageLoads(), 1) << "taken once";
        if (fromApp) {
            EXPECT_EQ(Obj(image).ImageHold().value, 0xABC007u) << "the callback's value stays with its image";
        } else {
            EXPECT_EQ(InfoOf(first).Size.cx, 40);
            // The pattern gives 5 + 2 * 3 = 11 here, which shows that the pixels came from the
            // written file.
            EXPECT_EQ(Pixel(first, 5, 3), 11u);
        }

        EXPECT_EQ(L_PIReleaseHImg(image), L_OK);
        EXPECT_EQ(Obj(image).ImageHold().image, first) << "one reference is still held";
        EXPECT_EQ(Cached(), cached);
        EXPECT_EQ(L_PIReleaseHImg(image), L_OK);
        EXPECT_EQ(Obj(image).ImageHold().image, nullptr);
        EXPECT_EQ(Obj(image).ImageHold().count, 0);
        EXPECT_EQ(Cached(), cached + 1) << "parked, not freed";
        // Parking must not reach the caller: operation 2 is sent only when the image really leaves
        // the library.
        EXPECT_EQ(app.Count(2), 0);
        EXPECT_EQ(tt::LiveImages(), static_cast<int>(cached) + 1);

        // Taken back out of the cache, not loaded or asked for again.
        HIMAGE again = nullptr;
        ASSERT_EQ(L_PIGetHImg(image, &again), L_OK);
        EXPECT_EQ(again, first);
        EXPECT_EQ(fromApp ? app.Count(1) : tt::ImageLoads(), 1);
        // Taking the image out removes its cache entry, so the size falls back to the baseline
        // while the reference is held.
        EXPECT_EQ(Cached(), cached);
        EXPECT_EQ(L_PIReleaseHImg(image), L_OK);
        // The count was already 0 after the line before. An extra release must neither fail nor
        // take the count below zero.
        EXPECT_EQ(L_PIReleaseHImg(image), L_OK) << "nothing held is no error";
        EXPECT_EQ(Obj(image).ImageHold().count, 0);
        EXPECT_FALSE(Obj(image).IsHeld());
    }
    ClosePage(page);
}

// The file name is set first and the page id second; the callback is then asked and no file is
// loaded. With neither source, the operations listed below fail the same way and keep no
// reference.
TEST_F(ImageHandles, AnImageWithBothSourcesIsTheCallersAndOneWithNeitherIsNoImage) {
    const std::u16string path = WriteImage("a.bmp", 8, 8);
    app.pages[3] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    const _LS_OBJID both = FileImage(page, path);
    ASSERT_EQ(L_PISetAppPageId(both, 3), L_OK);
    HIMAGE h = nullptr;
    ASSERT_EQ(L_PIGetHImg(both, &h), L_OK);
    EXPECT_NE(h, nullptr);
    EXPECT_EQ(app.Count(1), 1);
    EXPECT_EQ(tt::ImageLoads(), 0) << "the name is not used";
    EXPECT_EQ(L_PIReleaseHImg(both), L_OK);

    const _LS_OBJID none = NewImage(page);
    const std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
        {"L_PIGetHImg", [&] { return L_PIGetHImg(none, &h); }},
        {"L_PIGetOCRHImg", [&] { return L_PIGetOCRHImg(none, &h); }},
        {"L_PIModifiedImageOutside", [&] { return L_PIModifiedImageOutside(none); }},
        {"L_PIGetImgInfo",
         [&] {
             IMG_INFO info;
             return L_PIGetImgInfo(none, &info);
         }},
        {"L_PISaveToFile", [&] { return L_PISaveToFile(none, dir.wfile("x.bmp").c_str(), IMG_FILE_BMP); }},
    };
    for (const auto& [name, call] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), L_ERROR_IMAGE);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_IMAGE, "Isn't image"}));
        EXPECT_FALSE(Obj(none).IsHeld());
    }
    // Release differs from the calls above: with nothing held it succeeds without looking for a
    // source.
    EXPECT_EQ(L_PIReleaseHImg(none), L_OK);
    // This image has no source either, yet the error is the parameter one, so the null output
    // pointer is checked before the source.
    EXPECT_EQ(L_PIGetHImg(none, nullptr), L_ERROR_PARAMETER);
    ClosePage(page);
}

// No callback supplies the caller's page image: the caller gets a null handle, and operations that
// need the pixels fail as the kernel would, without ever handing it the null handle, and give their
// reference back.
TEST_F(ImageHandles, AnImageNobodySuppliesIsNeverGivenToTheKernel) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = AppImage(page, 99);
    // Starts non-null, so the null found afterwards must have been written by the call.
    HIMAGE h = reinterpret_cast<HIMAGE>(1);
    ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
    EXPECT_EQ(h, nullptr);
    EXPECT_EQ(L_PIReleaseHImg(image), L_OK);
    EXPECT_FALSE(Obj(image).IsHeld());

    IMG_INFO info;
    void* pixels = nullptr;
    void* palette = nullptr;
    const _LS_SHAPE shape{tagRECT{0, 0, 100, 100}, 0, nullptr};
    // The third item is the message expected with the failure, and it tells which step stops each
    // operation. Cutting out a rectangle or a shape asks for the description first, so both fail
    // there, while saving and plain area access fail under their own names.
    const std::vector<std::tuple<const char*, std::function<RECERR()>, const char*>> calls = {
        {"info", [&] { return L_PIGetImgInfo(image, &info); }, "CRecGetImgInfo"},
        {"rect",
         [&] {
             return L_PIGetRectHImg(image, &h, tagRECT{0, 0, 10, 10}, ~0u, ~0u, 0);
         },
         "CRecGetImgInfo"},
        {"shape", [&] { return L_PIGetShapeHImg(image, &h, &shape, ~0u, ~0u, 0, 0); }, "CRecGetImgInfo"},
        {"save", [&] { return L_PISaveToFile(image, dir.wfile("o.bmp").c_str(), IMG_FILE_BMP); },
         "RecSaveImg"},
        {"area", [&] { return L_PIGetImgArea(image, &info, &pixels, &palette, 0, 0, 0); }, "RecGetImgArea"},
        {"rect area",
         [&] {
             return L_PIGetRectImgArea(image, &info, &pixels, &palette, tagRECT{0, 0, 10, 10}, ~0u, ~0u, 0, 0,
                                       0, 0);
         },
         "CRecGetImgInfo"},
    };
    for (const auto& [name, call, message] : calls) {
        SCOPED_TRACE(name);
        EXPECT_EQ(call(), L_FERROR_ZORVEX);
        EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, message}));
        EXPECT_FALSE(Obj(image).IsHeld()) << "the reference is given back";
    }
    EXPECT_EQ(pixels, nullptr);
    // Looks at the arguments of the recorded kernel calls, since an error code alone would not
    // show whether a null handle had been passed down. Calls of kRecSetImgFormat are exempt.
    for (const tt::ImageCall& call : tt::Calls()) {
        if (call.function != "kRecSetImgFormat") {
            EXPECT_NE(call.handle, nullptr) << call.function;
        }
    }
    EXPECT_TRUE(tt::SIDRestored());
    ClosePage(page);
}

// A file image that cannot be loaded (no such file, not an image, no such image in the file, the
// kernel's load failing) is a failure wherever the image is needed, as it is for the recognition
// copy: the load is named, nothing is held or cached, and the kernel never sees a null handle. Once
// the file is there, the same image loads.
TEST_F(ImageHandles, AFileImageThatCannotBeLoadedIsAFailureThatHoldsNothing) {
    const std::u16string good = WriteImage("good.bmp", 16, 12);
    const std::u16string junk = dir.wfile("junk.bmp");
    {
        std::FILE* f = std::fopen(dir.file("junk.bmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // The file starts with the BMP signature "BM" but has plain text where the header belongs,
        // so it looks like a bitmap only by its first two bytes.
        std::fputs("BM not really a bitmap", f);
        std::fclose(f);
    }
    _LS_OBJID page = NewPage();
    // failLoad is null where the file itself makes the load fail, and otherwise names the kernel
    // call to be made to fail.
    struct Source {
        const char* what;
        _LS_OBJID image;
        const char* failLoad; // armed before each call
    };
    // good.bmp holds a single image, so index 3 lies past its end. The first entry is used again
    // at the end of the test, once its file exists, so it has to stay first.
    const Source sources[] = {
        {"no such file", FileImage(page, dir.wfile("later.bmp")), nullptr},
        {"not an image", FileImage(page, junk), nullptr},
        {"no such image in the file", FileImage(page, good, 3), nullptr},
        {"the kernel's load fails", FileImage(page, good), "kRecLoadImg"},
    };
    // One zone serves all sources. It is pointed at each image in turn, so the zone calls below
    // need that image's pixels or description.
    const _LS_OBJID zone = L_PPGAddPZone(page);
    ASSERT_NE(zone, 0u);
    TableOf(zone)->Unlock(VantuIdLocal(zone));
    ASSERT_EQ(L_PZSetShape(zone, _LS_SHAPE{tagRECT{0, 0, 200, 200}, 0, nullptr}), L_OK);

    for (const Source& source : sources) {
        SCOPED_TRACE(source.what);
        const _LS_OBJID image = source.image;
        ASSERT_EQ(L_PZSetPImageId(zone, image), L_OK);
        HIMAGE h = reinterpret_cast<HIMAGE>(1);
        IMG_INFO info;
        void* pixels = nullptr;
        void* palette = nullptr;
        const _LS_SHAPE shape{tagRECT{0, 0, 100, 100}, 0, nullptr};
        const std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
            {"L_PIGetHImg", [&] { return L_PIGetHImg(image, &h); }},
            {"L_PIGetImgInfo", [&] { return L_PIGetImgInfo(image, &info); }},
            {"L_PIGetRectHImg",
             [&] {
                 return L_PIGetRectHImg(image, &h, tagRECT{0, 0, 10, 10}, ~0u, ~0u, 0);
             }},
            {"L_PIGetShapeHImg", [&] { return L_PIGetShapeHImg(image, &h, &shape, ~0u, ~0u, 0, 0); }},
            {"L_PISaveToFile",
             [&] { return L_PISaveToFile(image, dir.wfile("o.bmp").c_str(), IMG_FILE_BMP); }},
            {"L_PIGetImgArea", [&] { return L_PIGetImgArea(image, &info, &pixels, &palette, 0, 0, 0); }},
            {"L_PZGetHImg", [&] { return L_PZGetHImg(zone, &h, ~0u, ~0u, 0); }},
            {"L_PZGetImgInfo", [&] { return L_PZGetImgInfo(zone, &info); }},
        };
        for (const auto& [name, call] : calls) {
            SCOPED_TRACE(name);
            if (source.failLoad) {
                // Armed again for each call, because each one is expected to attempt the load
                // itself; an earlier failure is not remembered.
                ASSERT_TRUE(tt::FailCall(source.failLoad));
            }
            h = reinterpret_cast<HIMAGE>(1);
            EXPECT_EQ(call(), L_FERROR_ZORVEX);
            EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "CRecLoadImg"}));
            _LS_OBJID failed = 0;
            L_GetLastError(nullptr, &failed, nullptr, nullptr, nullptr);
            // Holds for the two zone calls as well: the error carries the id of the image that
            // failed to load, not that of the zone.
            EXPECT_EQ(failed, image) << "the error names the image";
            EXPECT_FALSE(Obj(image).IsHeld()) << "no reference is held";
            EXPECT_EQ(Obj(image).ImageHold().count, 0);
            EXPECT_EQ(pixels, nullptr);
        }
        EXPECT_EQ(L_PIReleaseHImg(image), L_OK) << "nothing to give back";
        // Zero can be expected outright here, since no image on this page has been loaded and
        // parked so far.
        EXPECT_EQ(Cached(), 0u);
        EXPECT_EQ(tt::LiveImages(), 0);
        EXPECT_EQ(tt::OpenImageFiles(), 0);
    }
    for (const tt::ImageCall& call : tt::Calls()) {
        // These three run before there is a loaded image, so a null handle is no mistake for them.
        // The check must come before later.bmp is written, because WriteImage clears the recorded
        // calls.
        if (call.function != "kRecOpenImgFileW" && call.function != "kRecSetImgConvMode" &&
            call.function != "kRecLoadImg") {
            EXPECT_NE(call.handle, nullptr) << call.function;
        }
    }
    EXPECT_TRUE(tt::SIDRestored());

    // The missing file appears: the next use loads it.
    const _LS_OBJID later = sources[0].image;
    WriteImage("later.bmp", 9, 7);
    HIMAGE h = nullptr;
    ASSERT_EQ(L_PIGetHImg(later, &h), L_OK);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(InfoOf(h).Size.cx, 9);
    EXPECT_EQ(Obj(later).ImageHold().count, 1);
    EXPECT_EQ(L_PIReleaseHImg(later), L_OK);
    ClosePage(page);
}

// A stored description with a zero width counts as none and the kernel is asked; once a real one
// is stored it is returned as it is.
TEST_F(ImageHandles, TheDescriptionIsTheStoredOneOrElseTheKernels) {
    const std::u16string path = WriteImage("a.bmp", 40, 30);
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = FileImage(page, path);
    IMG_INFO got;
    // Filled with a non-zero pattern, so a field the call fails to write cannot pass for a correct
    // value.
    std::memset(&got, 0xEE, sizeof got);
    for (int round = 1; round <= 2; ++round) {
        ASSERT_EQ(L_PIGetImgInfo(image, &got), L_OK);
        EXPECT_EQ(got.Size.cx, 40);
        EXPECT_EQ(got.Size.cy, 30);
        EXPECT_EQ(got.BitsPerPixel, 8);
        // Two rounds give counts of 1 and 2: the answer is not kept in the object, and the
        // reference taken to ask for it is given back.
        EXPECT_EQ(tt::CallCount("kRecGetImgInfo"), round) << "asked every time";
        EXPECT_EQ(Obj(image).StoredInfo().Size.cx, 0) << "and not stored";
    }
    EXPECT_FALSE(Obj(image).IsHeld());

    IMG_INFO stored;
    // memset also clears the padding bytes, which the memcmp below may cover.
    std::memset(&stored, 0, sizeof stored);
    // Deliberately unlike the file's 40 by 30 at 8 bits, so the result shows which source was
    // used.
    stored.Size = tagSIZE{5, 6};
    stored.DPI = tagSIZE{7, 8};
    stored.BitsPerPixel = 24;
    ASSERT_EQ(L_PISetImageInfo(image, stored), L_OK);
    ASSERT_EQ(L_PIGetImgInfo(image, &got), L_OK);
    EXPECT_EQ(std::memcmp(&got, &stored, CLPImage::kInfoBytes), 0);
    EXPECT_EQ(tt::CallCount("kRecGetImgInfo"), 2) << "the stored one needs no kernel";

    // Storing an empty description undoes the stored one. The armed kernel failure coming through
    // proves that the kernel is asked again.
    ASSERT_EQ(L_PISetImageInfo(image, IMG_INFO{}), L_OK);
    ASSERT_TRUE(tt::FailCall("kRecGetImgInfo"));
    EXPECT_EQ(L_PIGetImgInfo(image, &got), L_FERROR_ZORVEX);
    EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, "CRecGetImgInfo"}));
    EXPECT_FALSE(Obj(image).IsHeld());
    ClosePage(page);
}

// The copy has its own handle and its own count, separate from the image's, and is freed at the
// last release instead of being parked.
TEST_F(ImageHandles, TheRecognitionCopyOfAFileImageIsItsOwnImageAtOneBit) {
    const std::u16string path = WriteImage("a.bmp", 100, 60);
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = FileImage(page, path);
    HIMAGE ocr = nullptr;
    ASSERT_EQ(L_PIGetOCRHImg(image, &ocr), L_OK);
    ASSERT_NE(ocr, nullptr);
    const IMG_INFO info = InfoOf(ocr);
    EXPECT_EQ(info.Size.cx, 100);
    EXPECT_EQ(info.Size.cy, 60);
    EXPECT_EQ(info.BitsPerPixel, 1);
    EXPECT_NE(ocr->GetImage(IMG_SLOT_BILEVEL), nullptr);
    // Both slots give the same image, so the one-bit result is also the working image.
    EXPECT_EQ(ocr->GetImage(IMG_SLOT_BILEVEL), ocr->GetImage(IMG_SLOT_WORK));
    EXPECT_EQ(Pixel(ocr, 0, 0), 1u) << "grey 0 is black";
    // The grey value is 99 + 118 = 217, far on the white side, and white is 0 in the one-bit copy.
    EXPECT_EQ(Pixel(ocr, 99, 59), 0u) << "grey 99 + 2 * 59 is white";
    EXPECT_EQ(tt::LiveImages(), 1) << "the loaded image is freed";
    EXPECT_TRUE(tt::SIDRestored());

    const KSID before = kGetSID();
    HIMAGE again = nullptr;
    // A second request is answered with the copy already held: no new load, and the current
    // session is left alone.
    ASSERT_EQ(L_PIGetOCRHImg(image, &again), L_OK);
    EXPECT_EQ(again, ocr);
    EXPECT_EQ(kGetSID(), before);
    EXPECT_EQ(tt::ImageLoads(), 1);
    EXPECT_EQ(Cached(), 0u);

    // Two references were taken, so the first release keeps the copy and only the second frees it.
    // The third, further down, finds nothing and still succeeds.
    EXPECT_EQ(L_PIReleaseOCRHImg(image), L_OK);
    EXPECT_EQ(Obj(image).OcrHold().image, ocr);
    EXPECT_EQ(L_PIReleaseOCRHImg(image), L_OK);
    EXPECT_EQ(Obj(image).OcrHold().image, nullptr);
    EXPECT_EQ(tt::LiveImages(), 0) << "freed, never cached";
    EXPECT_EQ(Cached(), 0u);
    EXPECT_EQ(L_PIReleaseOCRHImg(image), L_OK);
    ClosePage(page);
}

TEST_F(ImageHandles, TheRecognitionCopyLoadsTheImageOfTheStoredIndex) {
    if (!tt::FormatAvailable(IMG_FILE_TIFF)) GTEST_SKIP() << "no TIFF in this build";
    // The first image is 10 wide and the appended one 24, so the width alone tells which of the
    // two was loaded for index 1.
    WriteImage("m.tif", 10, 10, IMG_FILE_TIFF);
    const std::u16string path = WriteImage("m.tif", 24, 16, IMG_FILE_TIFF, IMG_SAVE_APPEND);
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = FileImage(page, path, 1);
    HIMAGE ocr = nullptr;
    ASSERT_EQ(L_PIGetOCRHImg(image, &ocr), L_OK);
    EXPECT_EQ(InfoOf(ocr).Size.cx, 24) << "the second image, not the file's first";
    // Without this flag the loop would pass even if no load had been recorded.
    bool sawLoad = false;
    for (const tt::ImageCall& call : tt::Calls()) {
        if (call.function != "kRecLoadImg") continue;
        sawLoad = true;
        EXPECT_EQ(call.number, 1u);
    }
    EXPECT_TRUE(sawLoad);
    EXPECT_EQ(L_PIReleaseOCRHImg(image), L_OK);
    ClosePage(page);
}

// Each case breaks one step of making the copy, and whatever the earlier steps opened, loaded or
// switched must be undone. The null function stands for a file that is really missing, with no
// failure armed.
TEST_F(ImageHandles, AFailingRecognitionCopyHoldsNothingAndRestoresTheSession) {
    const std::u16string path = WriteImage("a.bmp", 12, 12);
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = FileImage(page, path);
    const _LS_OBJID missing = FileImage(page, dir.wfile("none.bmp"));
    struct Case {
        const char* function;
        _LS_OBJID image;
        const char* message;
    };
    for (const Case& c :
         {Case{"kRecSetImgConvMode", image, "RecSetImgConvMode"}, Case{"kRecLoadImg", image, "CRecLoadImg"},
          Case{nullptr, missing, "CRecLoadImg"}, Case{"kRecGetImgInfo", image, "CRecGetImgInfo"},
          Case{"kRecTransformImg", image, "RecSaveImg"}, Case{"kRecFreeImg", image, "CRecFreeImg"}}) {
        SCOPED_TRACE(c.function ? c.function : "missing file");
        if (c.function) {
            ASSERT_TRUE(tt::FailCall(c.function));
        }
        HIMAGE ocr = reinterpret_cast<HIMAGE>(1);
        EXPECT_EQ(L_PIGetOCRHImg(c.image, &ocr), L_FERROR_ZORVEX);
        EXPECT_EQ(LastError(), (Failure{L_FERROR_ZORVEX, c.message}));
        EXPECT_FALSE(Obj(c.image).IsHeld());
        EXPECT_EQ(tt::OpenImageFiles(), 0);
        // Making the copy switches the kernel session, so the earlier one must be current again
        // after a failure at any of these steps.
        EXPECT_TRUE(tt::SIDRestored());
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        // A failed free of the loaded image leaves it to the kernel; nothing else stays.
        EXPECT_EQ(tt::LiveImages(), c.function && std::string(c.function) == "kRecFreeImg" ? 1 : 0);
        if (tt::LiveImages() == 1) {
            // The test frees the leftover image itself, or the kernel's counters would not be back
            // at zero in TearDown. The library has given up the handle, so it is taken from the
            // recorded kRecFreeImg call.
            for (const tt::ImageCall& call : tt::Calls()) {
                if (call.function == "kRecFreeImg")
                    kRecFreeImg(static_cast<HIMAGE>(const_cast<void*>(call.handle)));
            }
        }
        // Forgets this case's calls, so the search for kRecFreeImg in a later case finds only its
        // own.
        tt::ResetImages();
    }
    ClosePage(page);
}

// For a caller's page the library makes no copy of its own: it asks with operation 0 and hands the
// image back with operation 2 at the last release.
TEST_F(ImageHandles, TheCallersRecognitionImageIsAskedForAndHandedBackUncached) {
    app.pages[5] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = AppImage(page, 5);
    HIMAGE ocr = nullptr;
    ASSERT_EQ(L_PIGetOCRHImg(image, &ocr), L_OK);
    ASSERT_NE(ocr, nullptr);
    ASSERT_EQ(app.ops.size(), 1u);
    EXPECT_EQ(app.ops[0].operation, 0u);
    EXPECT_EQ(app.ops[0].appPageId, 5u);
    EXPECT_EQ(Obj(image).OcrHold().value, 0xABC005u);
    ASSERT_EQ(L_PIReleaseOCRHImg(image), L_OK);
    ASSERT_EQ(app.ops.size(), 2u);
    EXPECT_EQ(app.ops[1].operation, 2u);
    EXPECT_EQ(app.ops[1].image, ocr);
    // The callback's value is stored with the image and returned unchanged, so the caller can
    // recognise its own image by it.
    EXPECT_EQ(app.ops[1].extra, 0xABC005u);
    EXPECT_EQ(Cached(), 0u);
    ClosePage(page);
}

// After an outside change neither a held handle nor a parked image may be used again, so both are
// dropped and the next request goes to the source.
TEST_F(ImageHandles, AnImageChangedOutsideGivesEveryReferenceBackAndIsLoadedAnew) {
    const std::u16string path = WriteImage("a.bmp", 20, 20);
    app.pages[4] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    for (bool fromApp : {false, true}) {
        SCOPED_TRACE(fromApp ? "application page image" : "file image");
        tt::ResetImages();
        app.ops.clear();
        const size_t cached = Cached();
        // The image released at the end of the first round stays parked, so the second round again
        // compares with what was there before.
        const int live = tt::LiveImages();
        const _LS_OBJID image = fromApp ? AppImage(page, 4) : FileImage(page, path);
        HIMAGE h = nullptr, ocr = nullptr;
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        ASSERT_EQ(L_PIGetOCRHImg(image, &ocr), L_OK);
        // Started only after the references are taken, so the count below covers just the forced
        // give-back.
        Capture();
        ASSERT_EQ(L_PIModifiedImageOutside(image), L_OK);
        EXPECT_EQ(LogCount("Have to call Release"), 3) << "two references and the recognition copy";
        EXPECT_FALSE(Obj(image).IsHeld());
        EXPECT_EQ(Cached(), cached) << "the cached copy is dropped";
        EXPECT_EQ(tt::LiveImages(), live);
        if (fromApp) {
            EXPECT_EQ(app.Count(2), 2) << "the image and the recognition copy";
        }

        // For the caller's page this counts operation 1 alone; the recognition copy came through
        // operation 0 and is not in it.
        const int taken = fromApp ? app.Count(1) : tt::ImageLoads();
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        EXPECT_EQ(fromApp ? app.Count(1) : tt::ImageLoads(), taken + 1);
        EXPECT_EQ(L_PIReleaseHImg(image), L_OK);
        vantu::test::SetLogCapture(nullptr);
    }
    ClosePage(page);
}

// Closing the page with references outstanding must release them all, whatever their count.
TEST_F(ImageHandles, WhatIsStillHeldWhenThePageGoesIsGivenBack) {
    const std::u16string path = WriteImage("a.bmp", 20, 20);
    app.pages[6] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    const _LS_OBJID file = FileImage(page, path);
    const _LS_OBJID mine = AppImage(page, 6);
    HIMAGE h = nullptr;
    for (_LS_OBJID image : {file, mine}) {
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        ASSERT_EQ(L_PIGetOCRHImg(image, &h), L_OK);
    }
    Capture();
    ClosePage(page);
    // Two images with two references each. The recognition copies add no line here, unlike in the
    // outside change above.
    EXPECT_EQ(LogCount("Have to call Release"), 4);
    // Checked before the library quits: closing the page hands the caller's images back at once,
    // while an ordinary last release would have parked the first.
    EXPECT_EQ(app.returned, 2) << "the page image and its recognition copy, past the cache";
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(tt::LiveImages(), 0);
}

TEST_F(ImageHandles, WhatIsStillHeldWhenTheLibraryQuitsIsGivenBack) {
    const std::u16string path = WriteImage("a.bmp", 20, 20);
    app.pages[6] = tt::ImageSpec{};
    _LS_OBJID page = NewPage();
    HIMAGE h = nullptr;
    // One image from each source, each held once as an image and once as a recognition copy.
    for (_LS_OBJID image : {FileImage(page, path), AppImage(page, 6)}) {
        ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
        ASSERT_EQ(L_PIGetOCRHImg(image, &h), L_OK);
    }
    ASSERT_EQ(L_PPGCloseLPhysicalPage(page), L_OK);
    // The file is still open: the library closes it on the way out.
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(tt::LiveImages(), 0);
    // Both belong to page id 6: the image itself and its recognition copy, each supplied by its
    // own callback call.
    EXPECT_EQ(app.returned, 2);
}

// Deleting acts as the missing releases would: the recognition copy is freed and the image goes to
// the cache, where it outlives its object until the library lets go of it.
TEST_F(ImageHandles, DeletingAHeldImageGivesItBack) {
    const std::u16string path = WriteImage("a.bmp", 20, 20);
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = FileImage(page, path);
    HIMAGE h = nullptr;
    ASSERT_EQ(L_PIGetHImg(image, &h), L_OK);
    ASSERT_EQ(L_PIGetOCRHImg(image, &h), L_OK);
    ASSERT_EQ(L_PIDeleteImage(image), L_OK);
    EXPECT_EQ(tt::LiveImages(), 1) << "the recognition copy is freed, the image parked";
    EXPECT_EQ(Cached(), 1u);
    ClosePage(page);
}

} // namespace
