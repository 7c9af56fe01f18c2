#define VANTU_UNIT "LLPicture"
// The picture's image: its reference and region, and the cuts, files, descriptions and pixel areas
// made from the physical image. The cutting itself is the physical image's; the picture resolves its
// own values and holds the image open for the length of each operation.

#include "VantuError.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "core/ImageCache.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLPicture.h"

namespace {

using vantu::img::Clip;
using vantu::img::ImageLock;
using vantu::img::KernelCall;
using vantu::img::TempImage;

#define V_KERNEL(rc, call) ::vantu::img::Check((rc), KernelCall::call, GetObjId(), VANTU_UNIT, __LINE__)

// The messages of a picture whose image cannot be had.
constexpr const char kImageMissing[] = "Image not exist";
constexpr const char kPageImageMissing[] = "Parent PhysicalPage not exist";

} // namespace

void CLLPicture::StoredDepth(uint32_t* depth, uint32_t* palette) const {
    if (m_depth == kPaletteDepth) {
        *depth = 8;
        *palette = 1;
    } else {
        *depth = m_depth;
        *palette = 0;
    }
}

CLLPicture::CutForm CLLPicture::Resolve(uint32_t dpi, uint32_t depth, int32_t palette,
                                        uint32_t colour) const {
    CutForm form{dpi == kOwnValue ? m_dpi : dpi, depth, palette != 0 ? 1u : 0u,
                 colour == kFillerColour ? m_filler : colour};
    if (depth == kOwnValue) StoredDepth(&form.depth, &form.palette);
    return form;
}

ImageLock CLLPicture::TakeImage(const char* missing) {
    if (m_imageId == 0) V_RAISE(L_ERROR_OBJID, missing, 0);
    // The stored id is the file's word: anything but a physical image is treated as no image.
    CLPImage* image = vantu::img::ImageOrRelease(*m_owner, m_owner->GetObject(m_imageId));
    if (!image) V_RAISE(L_ERROR_OBJID, missing, m_owner->MakeObjId(m_imageId));
    return ImageLock(m_owner, *image);
}

void CLLPicture::SetImage(_LS_OBJID image, _LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        // The shape first: it refuses a null array before anything changed.
        m_imageShape.Set(shape, GetObjId());
        m_imageId = VantuIdLocal(image);
        MarkModified();
    });
}

void CLLPicture::GetImage(_LS_OBJID* image, _LS_SHAPE* shape) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        vantu::RequireArg(shape, GetObjId());
        m_imageShape.Get(shape, GetObjId());
        *image = m_imageId == 0 ? 0 : m_owner->MakeObjId(m_imageId);
    });
}

void CLLPicture::GetSize(tagSIZE* size) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(size, GetObjId());
        // Forgotten in memory only: the stored picture keeps what the file says.
        if (m_imageId != 0 && !m_owner->Exists(m_imageId)) m_imageId = 0;
        const tagRECT bound = m_imageShape.View().bound;
        // Wide arithmetic: the difference of two lengths may not fit 32 bits; it is kept modulo 2^32.
        size->cx =
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(bound.right) - bound.left));
        size->cy =
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(bound.bottom) - bound.top));
    });
}

void CLLPicture::SaveToFile(const VWCHAR* path, uint32_t format, uint32_t dpi, uint32_t depth,
                            int32_t palette, uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        ImageLock image = TakeImage(kImageMissing);
        const CutForm form = Resolve(dpi, depth, palette, colour);
        const _LS_SHAPE shape = m_imageShape.View();
        image->SaveShapeToFile(path, format, &shape, form.dpi, form.depth, form.palette, form.colour,
                               IMG_SLOT_WORK, Clip::InsideImage);
        image.Release();
    });
}

void CLLPicture::GetImgInfo(IMG_INFO* info) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        ImageLock image = TakeImage(kPageImageMissing);
        uint32_t depth = 0;
        uint32_t palette = 0;
        StoredDepth(&depth, &palette);
        const _LS_SHAPE shape = m_imageShape.View();
        image->GetTransformRegionInfo(info, &shape, m_dpi, depth, palette, Clip::InsideImage);
        image.Release();
    });
}

void CLLPicture::GetHImg(HIMAGE* out, uint32_t dpi, uint32_t depth, int32_t palette, uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        *out = nullptr;
        ImageLock image = TakeImage(kPageImageMissing);
        const CutForm form = Resolve(dpi, depth, palette, colour);
        const _LS_SHAPE shape = m_imageShape.View();
        TempImage cut;
        image->GetShapeHImg(cut.Out(), &shape, form.dpi, form.depth, form.palette, form.colour, IMG_SLOT_WORK,
                            Clip::InsideImage);
        image.Release();
        *out = cut.Take();
    });
}

void CLLPicture::GetImgArea(IMG_INFO* info, void* area, const uint8_t** palette, uint32_t dpi, uint32_t depth,
                            int32_t paletteFlag, uint32_t format1, uint32_t format2, uint32_t format3,
                            uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(area, GetObjId());
        void** pixels = static_cast<void**>(area);
        // The format values go into a collection of this call's own, and the caller's session is
        // current again on every way out (the scope ends last).
        vantu::KernelSettingsScope session(kGetSID());
        V_KERNEL(session.CreateResult(), CreateSettings);
        const CutForm form = Resolve(dpi, depth, paletteFlag, colour);
        TempImage cut;
        // Resolved values resolve to themselves, so GetHImg cuts with exactly these.
        GetHImg(cut.Out(), form.dpi, form.depth, static_cast<int32_t>(form.palette), form.colour);
        V_KERNEL(kRecSetImgFormat(kGetSID(), format1, format2, format3), SetImgFormat);
        V_KERNEL(kRecGetImgArea(kGetSID(), cut.Get(), IMG_SLOT_WORK, nullptr, nullptr, info, pixels),
                 GetImgArea);
        vantu::img::AreaGuard made(pixels);
        if (palette) {
            // The cut's own palette: a cut made with a palette has the one the kernel gave it.
            *palette = info->IsPalette != 0 ? static_cast<const uint8_t*>(vantu::img::CopyPalette(
                                                  cut.Get(), IMG_SLOT_WORK, GetObjId(), VANTU_UNIT, __LINE__))
                                            : nullptr;
        }
        cut.Free(GetObjId(), VANTU_UNIT, __LINE__);
        made.Keep();
    });
}

void CLLPicture::FreeImgArea(void* area) {
    V_GUARD(GetObjId(), { V_KERNEL(kRecFree(area), FreeArea); });
}

void CLLPicture::ModifiedImageOutside() {
    V_GUARD(GetObjId(), {
        ImageLock image = TakeImage(kImageMissing);
        image->ModifiedImageOutside();
        image.Release();
    });
}
