// Keeps a page's kernel image loaded while it is needed and makes scaled cuts, image files and raw
// pixel areas from it. Two counted holds carry the state: m_held for the page image and m_ocr for
// the recognition copy. Both are filled from the application's page when m_appPageId is set, and
// otherwise from the file m_name at m_index. A cut takes a reference through ImageUse, turns twips
// into pixels and an output size, has the kernel transform the image into a TempImage, and hands
// the result out once the reference is back. ModifiedImageOutside empties both holds before the
// cache, so that the next use acquires the image anew.
#define VANTU_UNIT "LPImage"
// The run-time side of a page image: the reference-counted image and recognition copy, and the cuts,
// files and pixel areas made from the image.
//
// Every operation that acquires the image gives its reference back on every way out; on a failure a
// failing release is swallowed so that the first failure is the one reported. Kernel images made for
// the length of an operation are freed before the image is released. Kernel settings changed by an
// operation are changed in a settings collection of its own, and the caller's session is current
// again when it returns.

#include <cxxabi.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"
#include "core/ImageCache.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "physical/LPImage.h"
#include "physical/LPZone.h"

// ---- what images and zones share ------------------------------------------------------------------

namespace vantu::img {

namespace {

// The log text is written together with the kernel's return code; the message is what the raised
// error carries.
struct KernelText {
    const char* log;
    const char* message;
};

// The row is picked by the numeric value of the call, so the rows must stand in the order of
// KernelCall's enumerators. An enumerator added in the middle needs its row at the same place, or
// later calls are reported under the wrong text.
const KernelText& TextOf(KernelCall call) {
    static const KernelText texts[] = {
        {"Error CRecGetImgInfo: ", "CRecGetImgInfo"},
        {"Error RecSaveImg: ", "RecSaveImg"},
        {"Error RecSetImgFormat: ", "RecSetImgFormat"},
        {"Error RecGetImgArea: ", "RecGetImgArea"},
        {"Error RecGetImgPalette: ", "RecGetImgPalette"},
        // The transforms are reported under the save's message, as callers have always seen them.
        {"Error RecTransformImg: ", "RecSaveImg"},
        {"Error ImgTransformRegion: ", "ImgTransformRegion"},
        {"Error CRecFreeImg: ", "CRecFreeImg"},
        {"Error RecFreeImgArea: ", "RecFreeImgArea"},
        {"Error RecSetImgConvMode: ", "RecSetImgConvMode"},
        {"Error CRecLoadImg: ", "CRecLoadImg"},
        {"Error RecCreateSettingsCollection: ", "RecCreateSettingsCollection"},
    };
    return texts[static_cast<int>(call)];
}

} // namespace

// Turns a kernel return code into a raised error. The code itself goes to the log only; the error
// has L_FERROR_ZORVEX whatever the kernel answered. Logging is best effort: anything thrown while
// writing the entry is swallowed, so that the caller still gets the kernel failure and not a
// logging one.
void Check(int rc, KernelCall call, _LS_OBJID owner, const char* unit, int line) {
    if (rc == TESMO_OK) return;
    const KernelText& text = TextOf(call);
    try {
        if (g_pVantuManager)
            if (CLLog* log = g_pVantuManager->GetLog())
                log->NewErrorRc("TRV", unit, line, text.log, rc, L_ERROR_QVF, 0, 2);
    } catch (...) {
    }
    Raise(L_FERROR_ZORVEX, text.message, owner, unit, line);
}

// A null image takes the same way out as a failed kernel call, with TESMO_ERR_HANDLE as its code,
// so it is logged and raised under the text of the call it was meant for.
void RequireHandle(HIMAGE image, KernelCall call, _LS_OBJID owner, const char* unit, int line) {
    if (!image) Check(TESMO_ERR_HANDLE, call, owner, unit, line);
}

// All bits set, not zero, asks for the image's own form. The palette argument is then overwritten
// too, whatever the caller passed: an 8-bit palette image gives 8 and 1, a 24-bit one gives 24 and
// 0. With an explicit depth both values stay as they are.
void ChooseForm(const IMG_INFO& info, uint32_t* bitsPerPixel, uint32_t* palette) {
    if (*bitsPerPixel != 0xFFFFFFFFu) return;
    *bitsPerPixel = info.BitsPerPixel;
    *palette = (info.IsPalette != 0 && info.BitsPerPixel == 8) ? 1u : 0u;
}

// A palette request at a depth other than 8 is ignored rather than refused; the plain transform is
// used for it.
bool UsesPalette(uint32_t bitsPerPixel, uint32_t palette) { return palette != 0 && bitsPerPixel == 8; }

// Maps the pixel rectangle onto an output of the given size, so scaling and change of depth happen
// in one kernel call. The palette call takes no depth, because UsesPalette lets nothing but 8 bits
// through to it.
void Transform(HIMAGE source, IMAGEINDEX index, const tagRECT& rect, const tagSIZE& size,
               uint32_t bitsPerPixel, uint32_t palette, HIMAGE* out, _LS_OBJID owner, const char* unit,
               int line) {
    RequireHandle(source, KernelCall::TransformImg, owner, unit, line);
    const int rc = UsesPalette(bitsPerPixel, palette)
                       ? kRecTransformImgPalette(kGetSID(), source, index, &rect, &size, out)
                       : kRecTransformImg(kGetSID(), source, index, &rect, &size,
                                          static_cast<uint16_t>(bitsPerPixel), out);
    Check(rc, KernelCall::TransformImg, owner, unit, line);
}

// The palette is read into a local array first, so a failing kernel call leaves the manager's
// result buffer as it was. The pointer returned comes from that buffer, which is reset here:
// callers must not free it, nor count on results an earlier operation left there.
void* CopyPalette(HIMAGE source, IMAGEINDEX index, _LS_OBJID owner, const char* unit, int line) {
    uint8_t palette[768] = {};
    RequireHandle(source, KernelCall::GetImgPalette, owner, unit, line);
    Check(kRecGetImgPalette(kGetSID(), source, index, palette), KernelCall::GetImgPalette, owner, unit, line);
    if (!g_pVantuManager) Raise(L_FERROR_INTERNAL, "", owner, unit, line);
    g_pVantuManager->ResetResultBuffer();
    return g_pVantuManager->AppendToResultBuffer(palette, sizeof palette);
}

// Covers the ways out on which neither Take nor Free was reached. The kernel's answer is dropped
// because a destructor that runs during unwinding must not throw.
TempImage::~TempImage() {
    if (m_image) kRecFreeImg(m_image);
}

HIMAGE TempImage::Take() {
    HIMAGE image = m_image;
    m_image = nullptr;
    return image;
}

// The member is emptied by Take before the kernel is asked, so a failing free is reported once and
// not tried again by the destructor. Operations call this on their normal path to have that
// failure reported.
void TempImage::Free(_LS_OBJID owner, const char* unit, int line) {
    HIMAGE image = Take();
    if (image) Check(kRecFreeImg(image), KernelCall::FreeImg, owner, unit, line);
}

// Gives back a lock that Release did not. Errors are thrown as CLError pointers, so a caught one
// has to be erased here; nothing may leave the destructor while another failure is on its way up.
ImageLock::~ImageLock() {
    if (!m_image) return;
    try {
        m_table->Unlock(m_image->GetLocalId());
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

// The member is cleared before Unlock, which may throw: otherwise the destructor would unlock the
// same image a second time.
void ImageLock::Release() {
    CLPImage* image = m_image;
    m_image = nullptr;
    if (image) m_table->Unlock(image->GetLocalId());
}

// Takes over an object the table has locked. For an image the lock stays in place and passes to
// the caller; for an object of another type it is given back here, so a null result leaves the
// caller with nothing to unlock.
CLPImage* ImageOrRelease(CVantuObjList& table, CVantuObject* object) {
    if (!object) return nullptr;
    if (auto* image = dynamic_cast<CLPImage*>(object)) return image;
    table.Unlock(object->GetLocalId());
    return nullptr;
}

// Besides freeing the pixels this clears the caller's own pointer, so after a failed operation the
// caller is not left with the address of a freed area.
AreaGuard::~AreaGuard() {
    if (!m_pixels || !*m_pixels) return;
    kRecFree(*m_pixels);
    *m_pixels = nullptr;
}

} // namespace vantu::img

namespace {

using vantu::img::KernelCall;
using vantu::img::TempImage;

// Both macros call GetObjId(), so they work inside member functions only; the free helpers below
// get the owner as an argument and call Check and RequireHandle directly. The second argument is
// the bare enumerator name.
#define V_KERNEL(rc, call) ::vantu::img::Check((rc), KernelCall::call, GetObjId(), VANTU_UNIT, __LINE__)
#define V_HANDLE(image, call)                                                                                \
    ::vantu::img::RequireHandle((image), KernelCall::call, GetObjId(), VANTU_UNIT, __LINE__)

// Turns a missing manager into a raised error, so callers can use the reference without a test.
CVantuManager& Manager(_LS_OBJID id) {
    if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", id);
    return *g_pVantuManager;
}

// One reference on the image for the length of an operation.
class ImageUse {
public:
    // If AcquireImage raises, the object was never constructed and its destructor does not run, so
    // no reference is given back that was not taken.
    explicit ImageUse(CLPImage& image) : m_image(image) {
        image.AcquireImage();
        m_held = true;
    }
    // Reached with the reference still held only when an operation is left before Release. The
    // failure of this late release is dropped, since throwing during unwinding would end the
    // program.
    ~ImageUse() {
        if (!m_held) return;
        try {
            m_image.ReleaseImage();
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
    ImageUse(const ImageUse&) = delete;
    ImageUse& operator=(const ImageUse&) = delete;

    HIMAGE Handle() const { return m_image.ImageHold().image; }
    // Gives the reference back now; a failure passes on.
    void Release() {
        // Cleared first, so that a release that raises is not repeated by the destructor.
        m_held = false;
        m_image.ReleaseImage();
    }

private:
    CLPImage& m_image;
    bool m_held = false;
};

int32_t Clamp32(int64_t v) {
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(v);
}

// Twips to pixels, rounded to nearest; computed wide so that no length or resolution overflows.
int32_t ToPixels(int32_t twips, int32_t dpi) {
    // A twip is 1/1440 inch, and 720 is half the divisor. For example 100 twips at 300 dpi give
    // (30000 + 720) / 1440 = 21, where plain division would cut 20.83 down to 20.
    return Clamp32((static_cast<int64_t>(twips) * dpi + 720) / 1440);
}

// A rectangle in twips as pixels of the image, at least one pixel each way; not yet clipped.
tagRECT ConvertedRect(const tagRECT& r, const IMG_INFO& info) {
    // Horizontal and vertical resolution are applied separately, as an image may have different
    // ones, for instance 204 by 98 dpi.
    tagRECT p{ToPixels(r.left, info.DPI.cx), ToPixels(r.top, info.DPI.cy), ToPixels(r.right, info.DPI.cx),
              ToPixels(r.bottom, info.DPI.cy)};
    // Two edges can round to the same pixel: 100 and 101 twips at 300 dpi both give 21, and the
    // side becomes 21 to 22. A reversed rectangle is likewise replaced by one pixel from its top
    // or left. The sum is made in 64 bits so that an edge already clamped to INT32_MAX does not
    // overflow.
    if (p.top >= p.bottom) p.bottom = Clamp32(static_cast<int64_t>(p.top) + 1);
    if (p.left >= p.right) p.right = Clamp32(static_cast<int64_t>(p.left) + 1);
    return p;
}

// A rectangle in twips as pixels of the image: at least one pixel each way, then clipped to it.
tagRECT PixelRect(const tagRECT& r, const IMG_INFO& info) {
    tagRECT p = ConvertedRect(r, info);
    p.bottom = std::min(p.bottom, info.Size.cy);
    p.right = std::min(p.right, info.Size.cx);
    p.top = std::max(p.top, 0);
    p.left = std::max(p.left, 0);
    return p;
}

// As PixelRect, keeping the rectangle inside the image: false for one that lies wholly outside it
// (clipping would leave it reversed or empty). A rectangle that overlaps the image stays at least one
// pixel each way, since its left is below the width and its right above 0.
bool PixelRectInside(const tagRECT& r, const IMG_INFO& info, tagRECT* out) {
    const tagRECT p = ConvertedRect(r, info);
    // Tested before clipping, on exclusive right and bottom edges, so a rectangle that merely
    // touches the image counts as outside. In an image 1000 pixels wide, 1200 to 1300 is dropped,
    // while 990 to 1300 becomes 990 to 1000. The output is not written when the answer is false.
    if (p.left >= info.Size.cx || p.top >= info.Size.cy || p.right <= 0 || p.bottom <= 0) return false;
    *out = tagRECT{std::max(p.left, 0), std::max(p.top, 0), std::min(p.right, info.Size.cx),
                   std::min(p.bottom, info.Size.cy)};
    return true;
}

// The size of a cut of `r` (twips) at `resolution` dots per inch, never below 1 by 1.
tagSIZE ResultSize(const tagRECT& r, int64_t resolution, _LS_OBJID owner) {
    // Computes one side, rounded as in ToPixels: 2880 twips at 300 dpi give (864000 + 720) / 1440
    // = 600.
    auto side = [&](int32_t from, int32_t to) -> int32_t {
        // A 33-bit span times a 32-bit resolution needs more than 64 bits.
        const __int128 n = static_cast<__int128>(static_cast<int64_t>(to) - from) * resolution + 720;
        // Catches an empty or reversed span and a resolution of 0 as well as a very small cut, so
        // the division below sees positive values only.
        if (n < 1440) return 1;
        const __int128 pixels = n / 1440;
        // An oversized side is refused, not clamped as coordinates are, since a clamped side would
        // change the scale of the cut.
        if (pixels > INT32_MAX) V_RAISE(L_ERROR_PARAMETER, "Too big image size", owner);
        return static_cast<int32_t>(pixels);
    };
    return tagSIZE{side(r.left, r.right), side(r.top, r.bottom)};
}

// All bits set asks for the image's own resolution, and the horizontal one then serves both sides.
// One square inch of a 204 by 98 dpi image is 204 by 98 pixels at the source but becomes a cut of
// 204 by 204, which keeps its proportions. The wide return type keeps large unsigned values
// positive.
int64_t Resolution(uint32_t resolution, const IMG_INFO& info) {
    return resolution == 0xFFFFFFFFu ? info.DPI.cx : static_cast<int64_t>(resolution);
}

// Just these two values are replaced; any other, 0 included, goes to the kernel unchanged.
uint32_t FillerColour(uint32_t colour) {
    return (colour == 0x80000000u || colour == 0xFF000002u) ? 0xFFFFFFu : colour;
}

// One rectangle in pixels by the clip rule; with Clip::InsideImage false for one that is dropped.
bool ClipRect(const tagRECT& r, const IMG_INFO& info, vantu::img::Clip clip, tagRECT* out) {
    if (clip == vantu::img::Clip::InsideImage) return PixelRectInside(r, info, out);
    *out = PixelRect(r, info);
    return true;
}

// The rectangles of a shape in pixels; a shape without rectangles stands for its bounding one when
// `boundWhenEmpty` is set. With Clip::InsideImage a shape of which nothing is left is refused.
std::vector<tagRECT> PixelRects(const _LS_SHAPE& shape, const IMG_INFO& info, bool boundWhenEmpty,
                                vantu::img::Clip clip, _LS_OBJID owner) {
    // Under Clip::InsideImage the result can be shorter than the shape: of three rectangles with
    // one outside the image two are left, and only the loss of all of them raises. Callers refuse
    // a negative count beforehand, as it would otherwise be treated like a shape without
    // rectangles.
    std::vector<tagRECT> rects;
    tagRECT p{};
    if (shape.count > 0) {
        vantu::RequireArg(shape.rects, owner);
        rects.reserve(static_cast<size_t>(shape.count));
        for (int32_t i = 0; i < shape.count; ++i)
            if (ClipRect(shape.rects[i], info, clip, &p)) rects.push_back(p);
    } else if (boundWhenEmpty) {
        if (ClipRect(shape.bound, info, clip, &p)) rects.push_back(p);
    }
    if (clip == vantu::img::Clip::InsideImage && rects.empty() && (shape.count > 0 || boundWhenEmpty))
        V_RAISE(L_ERROR_PARAMETER, "Shape outside image", owner);
    return rects;
}

// With Clip::InsideImage a cut larger than the kernel makes is refused before it is asked.
void CheckCutSize(const tagSIZE& size, vantu::img::Clip clip, _LS_OBJID owner) {
    // Under the other clip rule the size is not limited here, and it is left to the kernel call to
    // accept it or fail. A side of exactly IMG_MAX_SIDE passes.
    if (clip != vantu::img::Clip::InsideImage) return;
    if (size.cx > IMG_MAX_SIDE || size.cy > IMG_MAX_SIDE)
        V_RAISE(L_ERROR_PARAMETER, "Too big image size", owner);
}

// Cuts `rect` out of the image in `index` into `cut`, at the resolution and form asked for (zero for the
// image's own), as the rectangle operations hand it on.
void CutRect(HIMAGE source, IMAGEINDEX index, const tagRECT& rect, uint32_t resolution, uint32_t bitsPerPixel,
             uint32_t palette, TempImage& cut, _LS_OBJID owner) {
    // The information is read from the same slot that is cut, because its resolution and size
    // decide both the source rectangle and the output size. The handle is tested before that first
    // kernel call.
    vantu::img::RequireHandle(source, KernelCall::GetImgInfo, owner, VANTU_UNIT, __LINE__);
    IMG_INFO info{};
    vantu::img::Check(kRecGetImgInfo(kGetSID(), source, index, &info), KernelCall::GetImgInfo, owner, VANTU_UNIT,
                      __LINE__);
    // The output size comes from the rectangle as asked for, while the source rectangle passed
    // below is clipped to the image.
    const tagSIZE size = ResultSize(rect, Resolution(resolution, info), owner);
    vantu::img::ChooseForm(info, &bitsPerPixel, &palette);
    vantu::img::Transform(source, index, PixelRect(rect, info), size, bitsPerPixel, palette, cut.Out(), owner,
                          VANTU_UNIT, __LINE__);
}

} // namespace

// ---- the held image ----------------------------------------------------------------------------------

CLPImage::~CLPImage() {
    // References still open at destruction are given back here. No error may leave a destructor,
    // so a failure is logged and erased, and the logging has a guard of its own because it can
    // throw as well.
    try {
        FreeImageHandles();
    } catch (CLError* e) {
        try {
            if (g_pVantuManager)
                if (CLLog* log = g_pVantuManager->GetLog())
                    log->NewError("TRV", VANTU_UNIT, __LINE__, e->GetErrorString(), e->GetErrorId(),
                                  e->GetObjId(), 2);
        } catch (...) {
        }
        e->Erase();
    } catch (...) {
        try {
            if (g_pVantuManager)
                if (CLLog* log = g_pVantuManager->GetLog())
                    log->NewError("TRV", VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, GetObjId(), 2);
        } catch (...) {
        }
    }
}

// Called while cleaning up, where a reference the caller has not given back is worth a log entry
// but must not stop the work; hence nothing is raised and nothing thrown gets out.
void CLPImage::LogHaveToRelease() const noexcept {
    try {
        if (g_pVantuManager)
            if (CLLog* log = g_pVantuManager->GetLog())
                log->NewError("TRV", VANTU_UNIT, __LINE__, "Have to call Release", L_ERROR_IMAGE, 0, 2);
    } catch (...) {
    }
}

// The first reference fetches the image; later ones only raise the count. After GetHImg, for
// example, a SaveToFile takes the count from 1 to 2 and back, and the image is not fetched again.
// The hold is written as the last step, so a failed attempt leaves it empty.
void CLPImage::AcquireImage() {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        if (m_held.image) {
            ++m_held.count;
            return;
        }
        CVantuManager& m = Manager(GetObjId());
        HIMAGE image = nullptr;
        uint64_t value = 0;
        // A page of the application goes before a file name when both are set; the release methods
        // test in the same order, so an image returns to where it came from. The value received
        // with the image is kept in the hold because the release has to pass it back.
        if (m_appPageId != 0) {
            m.AcquireAppPageImage(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId), &image, &value);
        } else {
            if (m_name.empty()) V_RAISE(L_ERROR_IMAGE, "Isn't image", GetObjId());
            const std::u16string path = m_owner->GetFullPath(m_name);
            // A file image that cannot be loaded is a failure of the load, as for the recognition
            // copy, not an image that nobody supplied: nothing is held and the caller is told.
            const int rc = m.AcquireFileImage(path.c_str(), m_index, &image);
            // Success is judged by the image, not by the code. No image together with TESMO_OK is
            // turned into TESMO_ERR_HANDLE, since Check returns quietly on TESMO_OK and an empty
            // hold would be recorded.
            if (!image) V_KERNEL(rc != TESMO_OK ? rc : TESMO_ERR_HANDLE, LoadImg);
        }
        m_held = Hold{image, value, 1};
    });
}

void CLPImage::ReleaseImage() {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        // A release without a hold is not an error; it just resets the hold, count included.
        if (!m_held.image) {
            m_held = Hold{};
            return;
        }
        // The old count is tested: 2 becomes 1 and the image stays, while 1 becomes 0 and the
        // image is given back below.
        if (m_held.count-- > 1) return;
        CVantuManager& m = Manager(GetObjId());
        if (m_appPageId == 0 && m_name.empty()) {
            // Kept held: it cannot be given back under a key it was not taken with.
            m_held.count = 1;
            V_RAISE(L_ERROR_IMAGE, "Isn't image", GetObjId());
        }
        // From here on the cache owns the image, also when parking it fails.
        const Hold held = m_held;
        m_held = Hold{};
        if (m_appPageId != 0) {
            m.ReleaseAppPageImage(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId), held.image,
                                  held.value);
        } else {
            const std::u16string path = m_owner->GetFullPath(m_name);
            m.ReleaseFileImage(path.c_str(), m_index, held.image);
        }
    });
}

// A size already recorded in m_info answers without loading the image. Otherwise the image is
// acquired and the kernel asked about the working slot; that answer is not stored in m_info, so
// the next call asks again.
void CLPImage::GetImgInfo(IMG_INFO* info) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        if (m_info.Size.cx != 0 || m_info.Size.cy != 0) {
            std::memcpy(info, &m_info, kInfoBytes);
            return;
        }
        ImageUse use(*this);
        V_HANDLE(use.Handle(), GetImgInfo);
        V_KERNEL(kRecGetImgInfo(kGetSID(), use.Handle(), IMG_SLOT_WORK, info), GetImgInfo);
        use.Release();
    });
}

// The reference taken here stays with the caller, who owes one ReleaseHImg for each successful
// call. The argument is checked before the image is acquired, so that a refused call leaves no
// reference behind.
void CLPImage::GetHImg(HIMAGE* image) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        AcquireImage();
        *image = m_held.image;
    });
}

void CLPImage::ReleaseHImg() {
    V_GUARD(GetObjId(), { ReleaseImage(); });
}

// Hands out the recognition copy and counts it apart from the page image. An application page
// supplies its copy through the callbacks; for a file the image is loaded, turned into one bit per
// pixel at its full size, and the loaded one freed. Further calls only raise the count until
// ReleaseOCRHImg has brought it down. A handle is owed one release per successful call.
void CLPImage::GetOCRHImg(HIMAGE* image) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        vantu::KernelSettingsScope settings(kGetSID());
        if (m_ocr.image) {
            ++m_ocr.count;
            *image = m_ocr.image;
            return;
        }
        // A failed attempt holds nothing, so it takes no reference either.
        const int32_t before = m_ocr.count;
        struct Restore {
            Hold& hold;
            int32_t count;
            bool done = false;
            // Runs on the raising ways out too, so none of the steps below has to put the count
            // back itself. The flag is set only after m_ocr has been filled.
            ~Restore() {
                if (!done) hold.count = count;
            }
        } restore{m_ocr, before};
        m_ocr.count = 1;
        if (m_appPageId != 0) {
            // Received in locals, so m_ocr is not touched if the callback raises.
            HIMAGE got = nullptr;
            uint64_t value = 0;
            Manager(GetObjId())
                .GetImageFromCallBacks(vantu::kImageOpRequest, m_owner->GetSlot(),
                                       static_cast<uint32_t>(m_appPageId), &got, &value);
            m_ocr.image = got;
            m_ocr.value = value;
        } else {
            if (m_name.empty()) V_RAISE(L_ERROR_IMAGE, "Isn't image", GetObjId());
            const std::u16string path = m_owner->GetFullPath(m_name);
            // Set before the load and the transform so that both run under it; the settings scope
            // above keeps the change from the caller.
            V_KERNEL(kRecSetImgConvMode(kGetSID(), 2), SetImgConvMode);
            HIMGFILE file = nullptr;
            kRecOpenImgFileW(path.c_str(), &file, 0, 46);
            TempImage loaded;
            // The stored index, so that a later image of a multi-image file is not taken for its first.
            const int rc = kRecLoadImg(kGetSID(), file, loaded.Out(), m_index);
            // Closed before the load's result is checked, because Check raises on failure and the
            // file would stay open.
            if (file) kRecCloseImgFile(file);
            V_KERNEL(rc, LoadImg);
            IMG_INFO info{};
            V_KERNEL(kRecGetImgInfo(kGetSID(), loaded.Get(), IMG_SLOT_WORK, &info), GetImgInfo);
            const tagRECT whole{0, 0, info.Size.cx, info.Size.cy};
            TempImage converted;
            V_KERNEL(kRecTransformImg(kGetSID(), loaded.Get(), IMG_SLOT_WORK, &whole, &info.Size, 1,
                                      converted.Out()),
                     TransformImg);
            // Freed as soon as the conversion exists. Should this raise, the converted image is
            // still owned by its TempImage and goes with it.
            loaded.Free(GetObjId(), VANTU_UNIT, __LINE__);
            HIMAGE ocr = converted.Get();
            // Makes the converted image available under the bilevel slot as well; an image the
            // kernel has already put there is left alone.
            if (!ocr->GetImage(IMG_SLOT_BILEVEL)) ocr->Attach(IMG_SLOT_BILEVEL, ocr->GetImage(IMG_SLOT_WORK));
            m_ocr.image = converted.Take();
            m_ocr.value = 0;
        }
        restore.done = true;
        *image = m_ocr.image;
    });
}

// The hold is copied and emptied before the image is given back, so a failure there cannot lead to
// a second free. Without an image the count still goes down; the next load sets it to 1 instead of
// adding to it.
void CLPImage::ReleaseOCRHImg() {
    V_GUARD(GetObjId(), {
        const int32_t was = m_ocr.count--;
        if (was >= 2 || !m_ocr.image) return;
        Hold held = m_ocr;
        m_ocr.image = nullptr;
        m_ocr.value = 0;
        if (m_appPageId != 0) {
            Manager(GetObjId())
                .ReleaseImageToCallBacks(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId), &held.image,
                                         &held.value);
        } else {
            V_KERNEL(kRecFreeImg(held.image), FreeImg);
        }
    });
}

// Empties a hold in one go whatever its count: an image with three open references is given back
// once. Handles callers still have from GetHImg or GetOCRHImg must not be used afterwards.
// Application pages go straight to the callbacks here, not through ReleaseAppPageImage as in
// ReleaseImage.
void CLPImage::FreeImageHandles() {
    // Both holds are given back whatever the first one's release meets; the first failure is
    // reported once both are done.
    vantu::FirstFailure failures;
    if (m_held.image) {
        LogHaveToRelease();
        failures.Run([&] {
            CVantuManager& m = Manager(GetObjId());
            Hold held = m_held;
            if (m_appPageId != 0) {
                m_held = Hold{};
                m.ReleaseImageToCallBacks(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId), &held.image,
                                          &held.value);
            } else {
                // Raised before the hold is cleared, so the image stays recorded when there is no
                // name to return it under.
                if (m_name.empty()) V_RAISE(L_ERROR_IMAGE, "Isn't image", GetObjId());
                m_held = Hold{};
                const std::u16string path = m_owner->GetFullPath(m_name);
                m.ReleaseFileImage(path.c_str(), m_index, held.image);
            }
        });
    }
    if (m_ocr.image) {
        LogHaveToRelease();
        Hold held = m_ocr;
        m_ocr = Hold{};
        failures.Run([&] {
            if (m_appPageId != 0) {
                Manager(GetObjId())
                    .ReleaseImageToCallBacks(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId),
                                             &held.image, &held.value);
            } else {
                V_KERNEL(kRecFreeImg(held.image), FreeImg);
            }
        });
    }
    // Has to come last: raising earlier would skip the recognition copy.
    failures.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, "");
}

// Names the image by the same key AcquireImage uses, the slot and page or the path and index, so
// that the entry dropped is the one a later acquire would look up.
void CLPImage::DropFromImageCache() {
    vantu::GuardMemory(VANTU_UNIT, __LINE__, GetObjId(), [&] {
        CVantuManager& m = Manager(GetObjId());
        if (m_appPageId != 0) {
            m.ImageChanged(m_owner->GetSlot(), static_cast<uint32_t>(m_appPageId));
        } else if (!m_name.empty()) {
            const std::u16string path = m_owner->GetFullPath(m_name);
            m.DropCachedFileImage(path.c_str(), m_index);
        } else {
            V_RAISE(L_ERROR_IMAGE, "Isn't image", GetObjId());
        }
    });
}

// The order matters. ReleaseImage hands the page image to the cache, so dropping the cache entry
// first would let the outdated image in again. The loop gives back open references one by one,
// with a log entry for each; FreeImageHandles then finds just the recognition copy, if there is
// one.
void CLPImage::ModifiedImageOutside() {
    V_GUARD(GetObjId(), {
        while (m_held.image) {
            LogHaveToRelease();
            ReleaseImage();
        }
        FreeImageHandles();
        DropFromImageCache();
    });
}

// ---- cuts, files and pixel areas ------------------------------------------------------------------------

void CLPImage::GetShapeHImg(HIMAGE* image, const _LS_SHAPE* shape, uint32_t resolution, uint32_t bitsPerPixel,
                            uint32_t palette, uint32_t colour, IMAGEINDEX index, vantu::img::Clip clip) {
    // A shape with rectangles is cut by the region transform, one without by a plain transform of
    // its bounding rectangle; the output size comes from the bounding rectangle in both cases. The
    // result is handed out last: if giving back the source raises, the TempImage frees the cut and
    // the caller's handle stays null.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        vantu::RequireArg(shape, GetObjId());
        *image = nullptr;
        ImageUse use(*this);
        if (shape->count < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        const HIMAGE source = use.Handle();
        V_HANDLE(source, GetImgInfo);
        IMG_INFO info{};
        V_KERNEL(kRecGetImgInfo(kGetSID(), source, index, &info), GetImgInfo);
        const tagSIZE size = ResultSize(shape->bound, Resolution(resolution, info), GetObjId());
        CheckCutSize(size, clip, GetObjId());
        vantu::img::ChooseForm(info, &bitsPerPixel, &palette);
        TempImage cut;
        if (shape->count > 0) {
            const std::vector<tagRECT> rects = PixelRects(*shape, info, false, clip, GetObjId());
            const uint32_t filler = FillerColour(colour);
            // The page that receives the cut is made first: a cut that no page holds could not be freed.
            *cut.Out() = new CPage;
            CImage* region = nullptr;
            // Counted from the converted list, not from the shape, because the clip rule may have
            // dropped rectangles.
            const int count = static_cast<int>(rects.size());
            const int rc = vantu::img::UsesPalette(bitsPerPixel, palette)
                               ? ImgTransformRegionPalette(source->GetImage(index), rects.data(), count,
                                                           &size, filler, &region)
                               : ImgTransformRegion(source->GetImage(index), rects.data(), count, &size,
                                                    static_cast<int>(bitsPerPixel), filler, &region);
            V_KERNEL(rc, TransformRegion);
            cut.Get()->Attach(IMG_SLOT_MAIN, region);
        } else {
            // Yields exactly one rectangle or raises: without Clip::InsideImage none is dropped,
            // and with it an empty result is refused. That is why front() needs no test.
            const std::vector<tagRECT> bound = PixelRects(*shape, info, true, clip, GetObjId());
            vantu::img::Transform(source, index, bound.front(), size, bitsPerPixel, palette, cut.Out(),
                                  GetObjId(), VANTU_UNIT, __LINE__);
        }
        use.Release();
        *image = cut.Take();
    });
}

void CLPImage::SaveShapeToFile(const VWCHAR* path, uint32_t format, const _LS_SHAPE* shape,
                               uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette, uint32_t colour,
                               IMAGEINDEX index, vantu::img::Clip clip) {
    // The outer reference keeps the image held until the file is written: GetShapeHImg takes the
    // count to 2 and back to 1 instead of handing the image to the cache in between. It also
    // checks the shape argument.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        ImageUse use(*this);
        TempImage cut;
        GetShapeHImg(cut.Out(), shape, resolution, bitsPerPixel, palette, colour, index, clip);
        V_KERNEL(kRecSaveImgFW(kGetSID(), path, format, cut.Get(), IMG_SLOT_WORK, 0), SaveImg);
        cut.Free(GetObjId(), VANTU_UNIT, __LINE__);
        use.Release();
    });
}

// Describes the cut without making it. Size, form and clip rule are worked out with the same
// helpers and in the same order as in GetShapeHImg, and a change to one has to be made in the
// other, or the description no longer fits the cut. The working slot is always the source here.
void CLPImage::GetTransformRegionInfo(IMG_INFO* info, const _LS_SHAPE* shape, uint32_t resolution,
                                      uint32_t bitsPerPixel, uint32_t palette, vantu::img::Clip clip) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(shape, GetObjId());
        ImageUse use(*this);
        if (shape->count < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        const HIMAGE source = use.Handle();
        V_HANDLE(source, GetImgInfo);
        IMG_INFO own{};
        V_KERNEL(kRecGetImgInfo(kGetSID(), source, IMG_SLOT_WORK, &own), GetImgInfo);
        const tagSIZE size = ResultSize(shape->bound, Resolution(resolution, own), GetObjId());
        CheckCutSize(size, clip, GetObjId());
        vantu::img::ChooseForm(own, &bitsPerPixel, &palette);
        const std::vector<tagRECT> rects = PixelRects(*shape, own, true, clip, GetObjId());
        const int withPalette = vantu::img::UsesPalette(bitsPerPixel, palette) ? 1 : 0;
        V_KERNEL(ImgGetTransformRegionInfo(source->GetImage(IMG_SLOT_WORK), rects.data(),
                                           static_cast<int>(rects.size()), &size,
                                           static_cast<int>(bitsPerPixel), withPalette, info),
                 TransformRegion);
        use.Release();
    });
}

// On success the caller owns a new kernel image that is independent of the page image's
// references; on failure the handle is null. The rectangle is clipped by PixelRect, without the
// inside-image check the shape operations offer.
void CLPImage::GetRectHImg(HIMAGE* image, tagRECT rect, uint32_t resolution, uint32_t bitsPerPixel,
                           uint32_t palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        *image = nullptr;
        ImageUse use(*this);
        const HIMAGE source = use.Handle();
        TempImage cut;
        CutRect(source, IMG_SLOT_WORK, rect, resolution, bitsPerPixel, palette, cut, GetObjId());
        use.Release();
        *image = cut.Take();
    });
}

// Cuts from the main slot, whereas GetRectHImg cuts from the working one, so resolution, size and
// depth are those of the main image.
void CLPImage::SaveRectToFile(const VWCHAR* path, uint32_t format, tagRECT rect, uint32_t resolution,
                              uint32_t bitsPerPixel, uint32_t palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        ImageUse use(*this);
        const HIMAGE source = use.Handle();
        TempImage cut;
        CutRect(source, IMG_SLOT_MAIN, rect, resolution, bitsPerPixel, palette, cut, GetObjId());
        V_KERNEL(kRecSaveImgFW(kGetSID(), path, format, cut.Get(), IMG_SLOT_MAIN, 0), SaveImg);
        cut.Free(GetObjId(), VANTU_UNIT, __LINE__);
        use.Release();
    });
}

// Hands out the pixels of a cut that is itself freed before the return. The format has to be set
// before the area is fetched. From then on the guard frees the pixels on any failure, until Keep
// passes them to the caller, who returns them through FreeImgArea. The palette is optional and
// lies in the manager's result buffer, so it is not freed with them.
void CLPImage::GetRectImgArea(IMG_INFO* info, void** pixels, void** paletteOut, tagRECT rect,
                              uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette, uint32_t format1,
                              uint32_t format2, uint32_t format3) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(pixels, GetObjId());
        vantu::KernelSettingsScope settings(kGetSID());
        ImageUse use(*this);
        const HIMAGE source = use.Handle();
        TempImage cut;
        CutRect(source, IMG_SLOT_WORK, rect, resolution, bitsPerPixel, palette, cut, GetObjId());
        V_KERNEL(kRecSetImgFormat(kGetSID(), format1, format2, format3), SetImgFormat);
        V_KERNEL(kRecGetImgArea(kGetSID(), cut.Get(), IMG_SLOT_WORK, nullptr, nullptr, info, pixels),
                 GetImgArea);
        vantu::img::AreaGuard area(pixels);
        if (paletteOut) {
            // The page image's palette: the cut has the same one.
            *paletteOut = info->IsPalette != 0 ? vantu::img::CopyPalette(source, IMG_SLOT_WORK, GetObjId(),
                                                                         VANTU_UNIT, __LINE__)
                                               : nullptr;
        }
        cut.Free(GetObjId(), VANTU_UNIT, __LINE__);
        use.Release();
        area.Keep();
    });
}

// Works like GetRectImgArea on the whole image, directly on the held handle. The handle is
// therefore checked here, which CutRect does for the other.
void CLPImage::GetImgArea(IMG_INFO* info, void** pixels, void** paletteOut, uint32_t format1,
                          uint32_t format2, uint32_t format3) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(pixels, GetObjId());
        vantu::KernelSettingsScope settings(kGetSID());
        ImageUse use(*this);
        const HIMAGE source = use.Handle();
        V_KERNEL(kRecSetImgFormat(kGetSID(), format1, format2, format3), SetImgFormat);
        V_HANDLE(source, GetImgArea);
        V_KERNEL(kRecGetImgArea(kGetSID(), source, IMG_SLOT_WORK, nullptr, nullptr, info, pixels),
                 GetImgArea);
        vantu::img::AreaGuard area(pixels);
        if (paletteOut) {
            *paletteOut = info->IsPalette != 0 ? vantu::img::CopyPalette(source, IMG_SLOT_WORK, GetObjId(),
                                                                         VANTU_UNIT, __LINE__)
                                               : nullptr;
        }
        use.Release();
        area.Keep();
    });
}

// Takes pixel areas from GetImgArea and GetRectImgArea, not the palette those two return.
void CLPImage::FreeImgArea(void* pixels) {
    V_GUARD(GetObjId(), { V_KERNEL(kRecFree(pixels), FreeArea); });
}

// Writes the main slot as it is, with no cut or transform, so no temporary image is needed.
void CLPImage::SaveToFile(const VWCHAR* path, uint32_t format) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        ImageUse use(*this);
        V_HANDLE(use.Handle(), SaveImg);
        V_KERNEL(kRecSaveImgFW(kGetSID(), path, format, use.Handle(), IMG_SLOT_MAIN, 0), SaveImg);
        use.Release();
    });
}
