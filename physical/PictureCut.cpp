// The cuts pictures make of their physical image. The cutting itself is the physical image's; this
// resolves the picture's values and holds the image open for the length of each operation.

#include "physical/PictureCut.h"

#include "VantuError.h"
#include "codec/ErrorUtil.h"
#include "core/ImageCache.h"
#include "core/VantuObjList.h"

namespace vantu::img {

namespace {

// The physical image held for one operation, in the table that owns it.
struct OpenedImage {
    explicit OpenedImage(CLPImage* image) : lock(image->GetOwner(), *image) {}
    ImageLock lock;
};

} // namespace

void StoredDepth(uint32_t stored, uint32_t* depth, uint32_t* palette) {
    if (stored == kPaletteDepth) {
        *depth = 8;
        *palette = 1;
    } else {
        *depth = stored;
        *palette = 0;
    }
}

CutForm PictureCut::Resolve(uint32_t dpiArg, uint32_t depthArg, uint32_t paletteArg, uint32_t colour) const {
    CutForm form{dpiArg == kOwnValue ? dpi : dpiArg, depthArg, paletteArg != 0 ? 1u : 0u,
                 colour == kFillerColour ? filler : colour};
    if (depthArg == kOwnValue) StoredDepth(depth, &form.depth, &form.palette);
    return form;
}

CutForm PictureCut::Own(uint32_t colour) const {
    CutForm form{dpi, 0, 0, colour};
    StoredDepth(depth, &form.depth, &form.palette);
    return form;
}

void PictureCut::SaveToFile(const VWCHAR* path, uint32_t format, const CutForm& form, IMAGEINDEX index,
                            const char* missing) const {
    OpenedImage image(open(missing));
    image.lock->SaveShapeToFile(path, format, &shape, form.dpi, form.depth, form.palette, form.colour, index,
                                Clip::InsideImage);
    image.lock.Release();
}

void PictureCut::GetImgInfo(IMG_INFO* info, const char* missing) const {
    OpenedImage image(open(missing));
    const CutForm form = Own(kFillerColour);
    image.lock->GetTransformRegionInfo(info, &shape, form.dpi, form.depth, form.palette, Clip::InsideImage);
    image.lock.Release();
}

void PictureCut::GetHImg(HIMAGE* out, const CutForm& form, IMAGEINDEX index, const char* missing) const {
    *out = nullptr;
    OpenedImage image(open(missing));
    TempImage cut;
    image.lock->GetShapeHImg(cut.Out(), &shape, form.dpi, form.depth, form.palette, form.colour, index,
                             Clip::InsideImage);
    image.lock.Release();
    *out = cut.Take();
}

void PictureCut::GetImgArea(IMG_INFO* info, void** pixels, const uint8_t** palette, const CutForm& form,
                            uint32_t format1, uint32_t format2, uint32_t format3, IMAGEINDEX index,
                            const char* missing) const {
    // The format values go into a collection of this call's own, and the caller's session is current
    // again on every way out (the scope ends last).
    KernelSettingsScope session(kGetSID());
    Check(session.CreateResult(), KernelCall::CreateSettings, owner, unit, __LINE__);
    TempImage cut;
    GetHImg(cut.Out(), form, index, missing);
    Check(kRecSetImgFormat(kGetSID(), format1, format2, format3), KernelCall::SetImgFormat, owner, unit,
          __LINE__);
    Check(kRecGetImgArea(kGetSID(), cut.Get(), IMG_SLOT_WORK, nullptr, nullptr, info, pixels),
          KernelCall::GetImgArea, owner, unit, __LINE__);
    AreaGuard made(pixels);
    if (palette) {
        // The cut's own palette: a cut made with a palette has the one the kernel gave it.
        *palette =
            info->IsPalette != 0
                ? static_cast<const uint8_t*>(CopyPalette(cut.Get(), IMG_SLOT_WORK, owner, unit, __LINE__))
                : nullptr;
    }
    cut.Free(owner, unit, __LINE__);
    made.Keep();
}

} // namespace vantu::img
