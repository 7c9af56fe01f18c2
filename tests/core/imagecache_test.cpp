// The image cache and the image-block callbacks: images from real image files made through the
// kernel stand-in, and application images from test callbacks that hand out and take back images.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "VantuDiagnostics.h"
#include "VantuStorage.h"
#include "core/ImageCache.h"
#include "core/LogCapture.h"
#include "core/VantuMgr.h"
#include "support/TestSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace {

// What the test callbacks do when asked for an image.
enum class Mode { Supply, Decline, DeclineScribbling, Throw, RemoveItselfAndDecline };

// One recorded callback call. The image and extra values are copied on entry, before the callback
// writes to them, so a test can see what the library passed in.
struct Call {
    int who;
    uint32_t op;
    uint16_t slot;
    uint32_t page;
    HIMAGE image; // as the callback was given it
    uint64_t extra;
};

// The application side: three callbacks, the images they handed out and every call they got.
struct Application {
    Mode mode[3] = {Mode::Supply, Mode::Supply, Mode::Supply};
    std::vector<Call> calls;
    std::map<HIMAGE, int> handedOut; // image -> callback that made it
    int calls0() const { return static_cast<int>(calls.size()); }
};
Application g_app;

// Each N gives a separate function with its own address, so the three can be registered and
// removed independently. N also picks the entry of mode and marks which images this callback owns.
// It answers 1 when it supplied or took back an image, and 0 when the next callback should be
// tried.
template <int N>
uint32_t Callback(uint32_t op, uint16_t slot, uint32_t page, HIMAGE* image, uint64_t* extra) {
    // Recorded before anything else, so calls that decline, throw or remove their own registration
    // are counted too.
    g_app.calls.push_back({N, op, slot, page, *image, *extra});
    if (op == vantu::kImageOpRelease) {
        // Takes back only its own images.
        auto it = g_app.handedOut.find(*image);
        // An image made by another callback is refused with 0 and left alive. Freeing it here
        // would leave its owner with a dead handle in handedOut.
        if (it == g_app.handedOut.end() || it->second != N) return 0;
        kRecFreeImg(*image);
        g_app.handedOut.erase(it);
        return 1;
    }
    // The mode matters for requests only. Releases were answered above, so a callback set to
    // Decline or Throw can still take back its images.
    switch (g_app.mode[N]) {
    case Mode::Decline:
        return 0;
    case Mode::DeclineScribbling:
        *image = reinterpret_cast<HIMAGE>(0x1234);
        *extra = 99;
        return 0;
    case Mode::Throw:
        // The exception leaves through the library's own call. The library has to treat it like a
        // refusal and go on to the next callback.
        throw std::runtime_error("no such page");
    case Mode::RemoveItselfAndDecline:
        // Changes the list of registrations while the library is in the middle of asking the
        // callbacks on it.
        L_RemoveImageBlockCallBack(&Callback<N>);
        return 0;
    case Mode::Supply:
        break;
    }
    tesmo::test::ImageSpec layout;
    layout.width = 2;
    layout.height = 2;
    HIMAGE made = nullptr;
    // On a failed creation the outputs stay as they came in and nothing is noted as handed out.
    if (tesmo::test::CreateImage(layout, &made) != 0) return 0;
    // The owner is noted for the check on release. The extra value names callback and page:
    // callback 2 asked for page 7 gives 1000 * 2 + 7 = 2007, callback 0 asked for page 11 gives
    // 11.
    g_app.handedOut[made] = N;
    *image = made;
    *extra = 1000u * N + page;
    return 1;
}

// Starts each test with a fresh manager, fresh kernel counters and no recorded calls. The leak
// checks in TearDown hold for each test, so a test has to give back or free every image it takes.
class ImageCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        tesmo::test::Reset();
        tesmo::test::ResetImages();
        // The application is a global that outlives the fixture, so modes, calls and images of the
        // previous test have to be wiped here.
        g_app = Application{};
        // The capture writes into this fixture's lines, so it must not stay installed after the
        // fixture is gone.
        vantu::test::SetLogCapture([this](const char* line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // Removed first, while lines still exists. What the shut-down below logs is therefore not
        // captured.
        vantu::test::SetLogCapture(nullptr);
        while (g_pVantuManager) L_QuitVantu();
        // Only after the shut-down, which hands cached application images back through the
        // callbacks and so removes them from handedOut. What remains was taken by a test and not
        // released. Freeing earlier would leave dead handles in the cache.
        for (auto& [image, who] : g_app.handedOut) kRecFreeImg(image);
        g_app.handedOut.clear();
        // Checked last, when both the library and the application have let go of their images. An
        // image counted here was lost by the cache or by the test.
        EXPECT_EQ(tesmo::test::LiveImages(), 0) << "an image outlived the library";
        EXPECT_EQ(tesmo::test::OpenImageFiles(), 0);
        EXPECT_EQ(tesmo::test::LiveSettingsCollections(), 0);
    }

    // Valid only while the library is initialised. After the last L_QuitVantu the pointer is null,
    // so tests that quit must not use m() or cache() afterwards.
    CVantuManager& m() { return *g_pVantuManager; }
    CImageCache& cache() { return m().GetImageCache(); }

    // A small one-image BMP file; the kernel's counters start afresh after it.
    std::u16string MakeImageFile(const std::string& name, uint32_t fill = 0) {
        tesmo::test::ImageSpec layout;
        layout.width = 4;
        layout.height = 3;
        layout.fill = fill;
        HIMAGE image = nullptr;
        EXPECT_EQ(tesmo::test::CreateImage(layout, &image), 0);
        std::u16string path = dir.wfile(name);
        EXPECT_EQ(
            kRecSaveImgFW(kGetSID(), path.c_str(), IMG_FILE_BMP, image, IMG_SLOT_MAIN, IMG_SAVE_REPLACE), 0);
        // Only the file is wanted. The image in memory would otherwise show up as a leak in
        // TearDown.
        kRecFreeImg(image);
        // The create and free above would otherwise distort the exact load and free counts the
        // tests compare. Tests therefore make their files before they acquire the images they
        // count.
        tesmo::test::ResetImages();
        return path;
    }

    // Looks for the text anywhere in a line, so a test can give just the fixed start of a message
    // and leave out the details after it.
    bool Logged(const std::string& text) const {
        for (const std::string& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Returns copies in call order, which stay usable after a test clears g_app.calls.
    std::vector<Call> CallsOf(uint32_t op) const {
        std::vector<Call> r;
        for (const Call& c : g_app.calls)
            if (c.op == op) r.push_back(c);
        return r;
    }

    vtest::TempDir dir;
    std::vector<std::string> lines;
};

// Two registrations of the same function need two removals before it is no longer asked.
TEST_F(ImageCache, RegistrationsAreCountedAndOnlyKindThreeIsAccepted) {
    EXPECT_EQ(L_AddImageBlockCallBack(&Callback<0>, 1), L_ERROR_PARAMETER);
    // The refused call also leaves its code as the last error, not just as its return value.
    EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(cache().CallBackCount(&Callback<0>), 0u) << "nothing registered for a wrong kind";

    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    EXPECT_EQ(L_RemoveImageBlockCallBack(&Callback<0>), L_OK);
    HIMAGE image = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(1, 5, &image, &extra);
    EXPECT_NE(image, nullptr) << "one of two registrations is still there";
    // Goes straight back to the callback and not into the cache, so the next request cannot be
    // answered from a cached image.
    m().ReleaseImageToCallBacks(1, 5, &image, &extra);

    EXPECT_EQ(L_RemoveImageBlockCallBack(&Callback<0>), L_OK);
    // Drops the get and release recorded so far, so an empty list below proves that the callback
    // was not asked again.
    g_app.calls.clear();
    m().AcquireAppPageImage(1, 6, &image, &extra);
    EXPECT_EQ(image, nullptr);
    EXPECT_TRUE(g_app.calls.empty()) << "no registration left";
    EXPECT_EQ(L_RemoveImageBlockCallBack(&Callback<1>), L_OK) << "an unknown function is ignored";
}

// Callback 0 declines but leaves rubbish in the outputs, callback 1 throws and callback 2
// supplies. Neither failure may stop the search or reach the next callback.
TEST_F(ImageCache, TheCallbacksAreAskedInOrderUntilOneSupplies) {
    g_app.mode[0] = Mode::DeclineScribbling;
    g_app.mode[1] = Mode::Throw;
    g_app.mode[2] = Mode::Supply;
    for (auto* f : {&Callback<0>, &Callback<1>, &Callback<2>}) ASSERT_EQ(L_AddImageBlockCallBack(f, 3), L_OK);

    HIMAGE image = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(2, 7, &image, &extra);
    // One call for each callback. The scribble, the exception and the success each account for one
    // entry.
    ASSERT_EQ(g_app.calls.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(g_app.calls[i].who, i);
        EXPECT_EQ(g_app.calls[i].op, vantu::kImageOpGet);
        EXPECT_EQ(g_app.calls[i].slot, 2);
        EXPECT_EQ(g_app.calls[i].page, 7u);
    }
    EXPECT_EQ(g_app.calls[1].image, nullptr) << "what a declining callback left is not passed on";
    EXPECT_EQ(g_app.calls[1].extra, 0u);
    // The lookup throws for an unknown handle, so a rubbish pointer such as the 0x1234 of callback
    // 0 would fail the test here.
    EXPECT_EQ(g_app.handedOut.at(image), 2);
    EXPECT_EQ(extra, 2007u);
    // The release is offered in order as well. Callbacks 0 and 1 answer 0 because the image is not
    // theirs, and callback 2 takes it.
    m().ReleaseImageToCallBacks(2, 7, &image, &extra);
    EXPECT_TRUE(g_app.handedOut.empty()) << "handed back until the owner took it";

    // Nobody supplies: the outputs are 0, also after a callback scribbled on them.
    g_app.mode[2] = Mode::Decline;
    g_app.calls.clear();
    // Preset to values other than zero, so the zeros expected below must have been written by the
    // call.
    image = reinterpret_cast<HIMAGE>(0x99);
    extra = 5;
    m().GetImageFromCallBacks(vantu::kImageOpRequest, 2, 8, &image, &extra);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(extra, 0u);
    ASSERT_EQ(g_app.calls.size(), 3u);
    EXPECT_EQ(g_app.calls[0].op, vantu::kImageOpRequest);
    EXPECT_EQ(cache().Size(), 0u) << "the request that bypasses the cache leaves nothing in it";
}

// Callback 0 removes its registration while it is being asked, yet callback 1 must still get its
// turn. A walk that relied on the list staying unchanged could skip callback 1 or run past the
// end.
TEST_F(ImageCache, ACallbackMayChangeTheRegistrationsWhileItIsAsked) {
    g_app.mode[0] = Mode::RemoveItselfAndDecline;
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<1>, 3), L_OK);
    HIMAGE image = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(1, 3, &image, &extra);
    EXPECT_EQ(g_app.handedOut.at(image), 1);
    EXPECT_EQ(cache().CallBackCount(&Callback<0>), 0u);
    // Goes into the cache, and the shut-down in TearDown hands it back to callback 1.
    m().ReleaseAppPageImage(1, 3, image, extra);
}

// An application image is either in the caller's hands or in the cache. Acquire takes it out,
// release puts it in, and the callback gets it back only when the cache lets go of it.
TEST_F(ImageCache, AnApplicationImageIsServedFromTheCacheUntilItChanges) {
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    HIMAGE first = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(4, 11, &first, &extra);
    ASSERT_NE(first, nullptr);
    // Releasing stores the image together with its extra value. The callback is not told, because
    // the image may be wanted again.
    m().ReleaseAppPageImage(4, 11, first, extra);
    EXPECT_EQ(cache().Size(), 1u);

    g_app.calls.clear();
    HIMAGE again = nullptr;
    uint64_t againExtra = 0;
    m().AcquireAppPageImage(4, 11, &again, &againExtra);
    EXPECT_EQ(again, first);
    // The extra value was kept with the image: 1000 * 0 + 11.
    EXPECT_EQ(againExtra, 11u);
    EXPECT_TRUE(g_app.calls.empty()) << "a cached image is not asked for again";
    EXPECT_EQ(cache().Size(), 0u) << "taking an image removes it from the cache";

    // Another slot or page is another image.
    HIMAGE other = nullptr;
    m().AcquireAppPageImage(5, 11, &other, &extra);
    EXPECT_NE(other, first);
    m().ReleaseAppPageImage(5, 11, other, extra);
    // Now two entries are cached, page 11 of slot 5 and page 11 of slot 4, which differ in the
    // slot alone.
    m().ReleaseAppPageImage(4, 11, first, 11);

    // The application's page changed: its cached image goes back with operation 2.
    g_app.calls.clear();
    // Just the slot is taken from the id, and the page comes as the second argument. The entry for
    // slot 4 goes and the one for slot 5 stays, which leaves a size of 1.
    EXPECT_EQ(L_ImageChanged(VantuMakeId(4, 0, 1), 11), L_OK);
    auto released = CallsOf(vantu::kImageOpRelease);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].image, first);
    EXPECT_EQ(released[0].extra, 11u);
    EXPECT_EQ(released[0].slot, 4);
    EXPECT_EQ(cache().Size(), 1u);
    g_app.calls.clear();
    EXPECT_EQ(L_ImageChanged(VantuMakeId(4, 0, 1), 11), L_OK);
    EXPECT_TRUE(g_app.calls.empty()) << "a page that is not cached changes nothing";
}

TEST_F(ImageCache, FileImagesAreKeyedByPathAndIndex) {
    const std::u16string a = MakeImageFile("a.bmp", 10);
    const std::u16string b = MakeImageFile("b.bmp", 20);
    HIMAGE image = nullptr;
    m().AcquireFileImage(a.c_str(), 0, &image);
    ASSERT_NE(image, nullptr);
    std::u16string origin;
    EXPECT_TRUE(tesmo::test::ImageOrigin(image, &origin, nullptr));
    EXPECT_EQ(origin, a);
    m().ReleaseFileImage(a.c_str(), 0, image);
    ASSERT_EQ(tesmo::test::ImageLoads(), 1);

    HIMAGE other = nullptr;
    m().AcquireFileImage(b.c_str(), 0, &other);
    EXPECT_NE(other, image);
    EXPECT_EQ(tesmo::test::ImageLoads(), 2) << "another path is another image";
    m().ReleaseFileImage(b.c_str(), 0, other);

    HIMAGE hit = nullptr;
    m().AcquireFileImage(a.c_str(), 0, &hit);
    EXPECT_EQ(hit, image);
    EXPECT_EQ(tesmo::test::ImageLoads(), 2) << "served from the cache";
    // Only b.bmp is in the cache now, because the hit took a.bmp out.
    EXPECT_EQ(cache().Size(), 1u);
    m().ReleaseFileImage(a.c_str(), 0, hit);

    // The same path with another index is not the cached image.
    HIMAGE index1 = nullptr;
    // The cached image of index 0 must be neither returned nor dropped. Both entries are still
    // there after the failed load.
    m().AcquireFileImage(a.c_str(), 1, &index1);
    EXPECT_EQ(index1, nullptr) << "the file holds one image only";
    EXPECT_EQ(cache().Size(), 2u);

    // A changed file image is freed from the cache.
    m().DropCachedFileImage(a.c_str(), 0);
    // Index 0 of a.bmp was freed and b.bmp stays.
    EXPECT_EQ(tesmo::test::ImageFrees(), 1);
    EXPECT_EQ(cache().Size(), 1u);
}

// Trimming happens on insert. A hit takes an entry out and its release puts it back at the end, so
// age counts from the last release and not from the first load.
TEST_F(ImageCache, AfterAnInsertAtMostFourStayAndTheOldestGoesFirst) {
    std::vector<std::u16string> paths;
    std::vector<HIMAGE> images;
    for (int i = 0; i < 5; ++i) {
        paths.push_back(MakeImageFile("f" + std::to_string(i) + ".bmp", i));
    }
    // All five are held at the same time, so each is loaded once and the cache stays empty until
    // the releases begin.
    for (const auto& p : paths) {
        HIMAGE image = nullptr;
        m().AcquireFileImage(p.c_str(), 0, &image);
        ASSERT_NE(image, nullptr);
        images.push_back(image);
    }
    // The fifth release brings the cache to five entries, and it then drops the first: 0 1 2 3 4
    // becomes 1 2 3 4.
    for (int i = 0; i < 5; ++i) m().ReleaseFileImage(paths[i].c_str(), 0, images[i]);
    EXPECT_EQ(cache().Size(), 4u);
    EXPECT_EQ(tesmo::test::ImageFrees(), 1);
    EXPECT_EQ(cache().Entries().front().path, paths[1]) << "the oldest one went";
    EXPECT_EQ(cache().Entries().back().path, paths[4]);

    HIMAGE reloaded = nullptr;
    m().AcquireFileImage(paths[0].c_str(), 0, &reloaded);
    // Five loads before and one more now, since image 0 was no longer cached.
    EXPECT_EQ(tesmo::test::ImageLoads(), 6) << "the first image was freed for good";
    m().ReleaseFileImage(paths[0].c_str(), 0, reloaded);
    // Putting 0 back pushed out 1, so the order is now 2 3 4 0.
    EXPECT_EQ(cache().Entries().front().path, paths[2]);

    // An application image that becomes the oldest goes back to its callback.
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    HIMAGE app = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(1, 9, &app, &extra);
    // Pushes out 2, which leaves 3 4 0 app.
    m().ReleaseAppPageImage(1, 9, app, extra);
    // Image 0 is a hit and moves to the end: 3 4 app 0. Images 1 and 2 are loaded again and push
    // out 3 and 4, which leaves app 0 1 2 with the application image as the oldest.
    for (int i = 0; i < 3; ++i) {
        HIMAGE image = nullptr;
        m().AcquireFileImage(paths[i].c_str(), 0, &image);
        m().ReleaseFileImage(paths[i].c_str(), 0, image);
    }
    ASSERT_EQ(cache().Size(), 4u);
    HIMAGE newest = nullptr;
    m().AcquireFileImage(paths[3].c_str(), 0, &newest);
    // This insert pushes out the application image. It has to go to the callback, not to the
    // kernel's free function directly.
    m().ReleaseFileImage(paths[3].c_str(), 0, newest);
    m().AcquireFileImage(paths[4].c_str(), 0, &newest);
    m().ReleaseFileImage(paths[4].c_str(), 0, newest);
    auto released = CallsOf(vantu::kImageOpRelease);
    // The release of image 4 after that pushed out file image 0, so there is still just one call
    // to the callback.
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].image, app);
    EXPECT_EQ(released[0].extra, 9u);
    EXPECT_TRUE(g_app.handedOut.empty());
}

// An entry leaves the cache even when the kernel refuses to free its image. Otherwise the cache
// would grow beyond four or try the same image again and again.
TEST_F(ImageCache, AFreeThatFailsIsLoggedAndTheCacheGoesOn) {
    std::vector<std::u16string> paths;
    for (int i = 0; i < 5; ++i) paths.push_back(MakeImageFile("g" + std::to_string(i) + ".bmp"));
    HIMAGE oldest = nullptr;
    for (int i = 0; i < 5; ++i) {
        HIMAGE image = nullptr;
        m().AcquireFileImage(paths[i].c_str(), 0, &image);
        if (i == 0) oldest = image;
        // Armed right before the fifth release, the first one that has to free an image, so the
        // failure hits the oldest entry.
        if (i == 4) { ASSERT_TRUE(tesmo::test::FailCall("kRecFreeImg")); }
        m().ReleaseFileImage(paths[i].c_str(), 0, image);
    }
    EXPECT_TRUE(Logged("Error CRecFreeImg: "));
    EXPECT_EQ(cache().Size(), 4u);
    // The test has to free it now, or TearDown would count it as a live image.
    kRecFreeImg(oldest); // the kernel kept it
}

// In the first five cases no image may come back. In the last one only the conversion mode fails,
// which is logged, but the image is still delivered.
TEST_F(ImageCache, AnImageFileThatCannotBeLoadedGivesNoImage) {
    const std::u16string good = MakeImageFile("good.bmp", 7);
    std::string goodBytes;
    {
        std::ifstream in(dir.file("good.bmp"), std::ios::binary);
        goodBytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    auto write = [&](const std::string& name, const std::string& bytes) {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is returned.
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.wfile(name);
    };
    struct Case {
        const char* what;
        std::u16string path;
        uint32_t index;
        const char* failCall; // armed before the call
        bool loads;
        const char* logged;
    };
    const Case cases[] = {
        {"missing file", dir.wfile("none.bmp"), 0, nullptr, false, "Error RecLoadImg: "},
        {"not an image file", write("junk.bmp", "this is no image at all"), 0, nullptr, false,
         "Error RecLoadImg: "},
        {"truncated image", write("cut.bmp", goodBytes.substr(0, 60)), 0, nullptr, false,
         "Error RecLoadImg: "},
        {"index beyond the file", good, 3, nullptr, false, "Error RecLoadImg: "},
        {"load fails", good, 0, "kRecLoadImg", false, "Error RecLoadImg: "},
        {"conversion mode fails", good, 0, "kRecSetImgConvMode", true, "Error RecSetImgConvMode: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the recorded calls, so the checks below see only this case.
        tesmo::test::Reset();
        tesmo::test::ResetImages();
        lines.clear();
        if (c.failCall) { ASSERT_TRUE(tesmo::test::FailCall(c.failCall)); }
        // Preset to a handle that is not null, so a failed load has to write null itself.
        HIMAGE image = reinterpret_cast<HIMAGE>(0x77);
        const int rc = m().AcquireFileImage(c.path.c_str(), c.index, &image);
        EXPECT_EQ(image != nullptr, c.loads);
        EXPECT_EQ(rc == TESMO_OK, c.loads) << "the kernel's result of a failed load is passed back";
        EXPECT_TRUE(Logged(c.logged));
        // Loading from or closing a file needs a handle. A missing file must end at the failed
        // open, without either call.
        for (const auto& call : tesmo::test::Calls()) {
            if (call.function == "kRecLoadImg" || call.function == "kRecCloseImgFile") {
                EXPECT_NE(call.handle, nullptr) << call.function << " on a file that did not open";
            }
            if (call.function == "kRecLoadImg") {
                EXPECT_TRUE(call.sidLive) << "loaded in a collection of its own";
            }
        }
        // The file and the settings collection are given up on each path, whether the load
        // succeeded or failed.
        EXPECT_EQ(tesmo::test::OpenImageFiles(), 0);
        EXPECT_TRUE(tesmo::test::SIDRestored());
        EXPECT_EQ(tesmo::test::LiveSettingsCollections(), 0);
        // Freed directly and not released, so the cache stays empty. Acquiring alone must not put
        // anything into it.
        if (image) kRecFreeImg(image);
        EXPECT_EQ(tesmo::test::LiveImages(), 0) << "no partial image left behind";
        EXPECT_EQ(cache().Size(), 0u);
    }
}

// A load runs in a settings collection of its own and must put the caller's collection back, even
// when that is not the default one.
TEST_F(ImageCache, TheSessionIdIsRestoredAfterALoad) {
    const std::u16string path = MakeImageFile("s.bmp");
    KSID mine = 0;
    ASSERT_EQ(kRecCreateSettingsCollection(KSID_DEFAULTS, &mine), 0);
    kSetSID(mine);
    // Drops the calls made so far, so the loop below looks at the load under test.
    tesmo::test::Reset();
    HIMAGE image = nullptr;
    m().AcquireFileImage(path.c_str(), 0, &image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(kGetSID(), mine);
    for (const auto& call : tesmo::test::Calls())
        if (call.function == "kRecLoadImg") { EXPECT_NE(call.sid, mine) << "not in the caller's settings"; }
    m().ReleaseFileImage(path.c_str(), 0, image);
    // The session goes back to 0 before the collection is deleted, so the deleted one is not left
    // current. TearDown counts the live collections.
    kSetSID(0);
    kRecDeleteSettingsCollection(mine);
}

// The slot of the id limits which application images go. File images belong to no slot and go with
// every clear.
TEST_F(ImageCache, ClearImageCacheHandsBackTheSlotsImagesAndFreesEveryFileImage) {
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    const std::u16string path = MakeImageFile("c.bmp");
    HIMAGE s2 = nullptr, s3 = nullptr, file = nullptr;
    uint64_t e2 = 0, e3 = 0;
    m().AcquireAppPageImage(2, 1, &s2, &e2);
    m().AcquireAppPageImage(3, 1, &s3, &e3);
    m().AcquireFileImage(path.c_str(), 0, &file);
    m().ReleaseAppPageImage(2, 1, s2, e2);
    m().ReleaseAppPageImage(3, 1, s3, e3);
    m().ReleaseFileImage(path.c_str(), 0, file);
    ASSERT_EQ(cache().Size(), 3u);

    EXPECT_EQ(L_ClearImageCache(VantuMakeId(2, 0, 4)), L_OK);
    auto released = CallsOf(vantu::kImageOpRelease);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].image, s2);
    int fileFrees = 0;
    // Counted by handle, because the callback also frees its image s2 through kRecFreeImg and a
    // plain count of frees would include it.
    for (const auto& call : tesmo::test::Calls())
        if (call.function == "kRecFreeImg" && call.handle == file) ++fileFrees;
    EXPECT_EQ(fileFrees, 1) << "every file image goes, whatever the slot";
    ASSERT_EQ(cache().Size(), 1u);
    EXPECT_EQ(cache().Entries().front().slot, 3);

    // Id 0 is not limited to one slot: the image of slot 3, left by the call before, goes back
    // too.
    EXPECT_EQ(L_ClearImageCache(0), L_OK);
    EXPECT_EQ(cache().Size(), 0u);
    EXPECT_TRUE(g_app.handedOut.empty());
}

TEST_F(ImageCache, ShutDownFreesOrHandsBackEveryCachedImage) {
    ASSERT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_OK);
    const std::u16string path = MakeImageFile("q.bmp");
    HIMAGE app = nullptr, file = nullptr;
    uint64_t extra = 0;
    m().AcquireAppPageImage(1, 2, &app, &extra);
    m().AcquireFileImage(path.c_str(), 0, &file);
    m().ReleaseAppPageImage(1, 2, app, extra);
    m().ReleaseFileImage(path.c_str(), 0, file);
    // Both images are now held by the cache alone.
    ASSERT_EQ(tesmo::test::LiveImages(), 2);

    // The fixture initialised once, so this quit destroys the manager. The cache has to be emptied
    // while the callbacks are still registered, or the application image could not be handed back.
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(tesmo::test::LiveImages(), 0);
    auto released = CallsOf(vantu::kImageOpRelease);
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].image, app);
}

// With no manager there is no cache to reach, so each of these has to check for it first and
// answer with an error code.
TEST_F(ImageCache, TheUnlockedEntriesAnswerWithoutInitialisation) {
    ASSERT_EQ(L_QuitVantu(), L_OK);
    EXPECT_EQ(L_AddImageBlockCallBack(&Callback<0>, 3), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_RemoveImageBlockCallBack(&Callback<0>), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_ClearImageCache(0), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_ImageChanged(0, 1), L_ERROR_MUSTINIT);
}

} // namespace
