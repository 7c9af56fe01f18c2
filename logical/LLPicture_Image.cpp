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

vantu::img::PictureCut CLLPicture::Cut() {
    return vantu::img::PictureCut{
        GetObjId(), VANTU_UNIT, m_imageShape.View(), m_dpi, m_depth, m_filler, [this](const char* missing) {
            if (m_imageId == 0) V_RAISE(L_ERROR_OBJID, missing, 0);
            // The stored id is the file's word: anything but a physical image is treated as no image.
            CLPImage* image = vantu::img::ImageOrRelease(*m_owner, m_owner->GetObject(m_imageId));
            if (!image) V_RAISE(L_ERROR_OBJID, missing, m_owner->MakeObjId(m_imageId));
            return image;
        }};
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
        const vantu::img::PictureCut cut = Cut();
        cut.SaveToFile(path, format, cut.Resolve(dpi, depth, static_cast<uint32_t>(palette), colour),
                       IMG_SLOT_WORK, kImageMissing);
    });
}

void CLLPicture::GetImgInfo(IMG_INFO* info) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        Cut().GetImgInfo(info, kPageImageMissing);
    });
}

void CLLPicture::GetHImg(HIMAGE* out, uint32_t dpi, uint32_t depth, int32_t palette, uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        const vantu::img::PictureCut cut = Cut();
        cut.GetHImg(out, cut.Resolve(dpi, depth, static_cast<uint32_t>(palette), colour), IMG_SLOT_WORK,
                    kPageImageMissing);
    });
}

void CLLPicture::GetImgArea(IMG_INFO* info, void* area, const uint8_t** palette, uint32_t dpi, uint32_t depth,
                            int32_t paletteFlag, uint32_t format1, uint32_t format2, uint32_t format3,
                            uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(area, GetObjId());
        const vantu::img::PictureCut cut = Cut();
        cut.GetImgArea(info, static_cast<void**>(area), palette,
                       cut.Resolve(dpi, depth, static_cast<uint32_t>(paletteFlag), colour), format1, format2,
                       format3, IMG_SLOT_WORK, kPageImageMissing);
    });
}

void CLLPicture::FreeImgArea(void* area) {
    V_GUARD(GetObjId(), { V_KERNEL(kRecFree(area), FreeArea); });
}

void CLLPicture::ModifiedImageOutside() {
    V_GUARD(GetObjId(), {
        CLPImage* image = Cut().open(kImageMissing);
        ImageLock held(m_owner, *image);
        held->ModifiedImageOutside();
        held.Release();
    });
}
