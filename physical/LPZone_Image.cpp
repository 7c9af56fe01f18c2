#define VANTU_UNIT "LPZone"
// The zone's region of its page image: cuts made by the image itself, and the zone image that the
// zone cuts once and keeps for its description, its file and its pixel areas.

#include "VantuError.h"
#include "codec/ErrorUtil.h"
#include "core/ImageCache.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "physical/LPImage.h"
#include "physical/LPZone.h"

namespace {

using vantu::img::ImageLock;
using vantu::img::KernelCall;
using vantu::img::TempImage;

#define V_KERNEL(rc, call) ::vantu::img::Check((rc), KernelCall::call, GetObjId(), VANTU_UNIT, __LINE__)

} // namespace

CLPImage& CLPZone::OpenPImage() {
    if (m_image == 0) V_RAISE(L_ERROR_OBJID, "Image not exist", 0);
    CVantuObject* object = m_owner->GetObject(m_image);
    if (!object) {
        // Forgotten in memory only: the stored zone keeps what the file says.
        m_image = 0;
        V_RAISE(L_ERROR_OBJID, "Image not exist", 0);
    }
    CLPImage* image = vantu::img::ImageOrRelease(*m_owner, object);
    if (!image) V_RAISE(L_ERROR_OBJID, "Image not exist", 0);
    return *image;
}

void CLPZone::MakeZoneImage() {
    if (m_zoneImage) return;
    ImageLock image(m_owner, OpenPImage());
    TempImage cut;
    image->GetRectHImg(cut.Out(), m_shape.View().bound, 0xFFFFFFFFu, 0xFFFFFFFFu, 0);
    image.Release();
    m_zoneImage = cut.Take();
}

void CLPZone::ConvertZoneImage(HIMAGE* out, uint32_t bitsPerPixel, uint32_t palette) {
    IMG_INFO info{};
    V_KERNEL(kRecGetImgInfo(kGetSID(), m_zoneImage, IMG_SLOT_MAIN, &info), GetImgInfo);
    vantu::img::ChooseForm(info, &bitsPerPixel, &palette);
    const tagRECT whole{0, 0, info.Size.cx, info.Size.cy};
    vantu::img::Transform(m_zoneImage, IMG_SLOT_MAIN, whole, info.Size, bitsPerPixel, palette, out,
                          GetObjId(), VANTU_UNIT, __LINE__);
}

void CLPZone::FreeZoneImage() noexcept {
    if (!m_zoneImage) return;
    HIMAGE image = m_zoneImage;
    m_zoneImage = nullptr;
    const int rc = kRecFreeImg(image);
    if (rc == TESMO_OK) return;
    try {
        if (CVantuManager* m = g_pVantuManager) {
            if (CLLog* log = m->GetLog())
                log->NewErrorRc("TRV", VANTU_UNIT, __LINE__, "Error CRecFreeImg: ", rc, L_ERROR_QVF, 0, 2);
            m->SetLastError(L_FERROR_ZORVEX, "CRecFreeImg", GetObjId(), VANTU_UNIT, __LINE__);
        }
    } catch (...) {
    }
}

void CLPZone::GetImgInfo(IMG_INFO* info) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        MakeZoneImage();
        V_KERNEL(kRecGetImgInfo(kGetSID(), m_zoneImage, IMG_SLOT_MAIN, info), GetImgInfo);
    });
}

void CLPZone::SaveToFile(const VWCHAR* path, uint32_t format, uint32_t, uint32_t bitsPerPixel,
                         uint32_t palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        MakeZoneImage();
        TempImage copy;
        ConvertZoneImage(copy.Out(), bitsPerPixel, palette);
        V_KERNEL(kRecSaveImgFW(kGetSID(), path, format, copy.Get(), IMG_SLOT_MAIN, 0), SaveImg);
        copy.Free(GetObjId(), VANTU_UNIT, __LINE__);
    });
}

void CLPZone::GetImgArea(IMG_INFO* info, void** pixels, void** paletteOut, uint32_t, uint32_t bitsPerPixel,
                         uint32_t palette, uint32_t format1, uint32_t format2, uint32_t format3) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(pixels, GetObjId());
        vantu::KernelSettingsScope settings(kGetSID());
        MakeZoneImage();
        TempImage copy;
        ConvertZoneImage(copy.Out(), bitsPerPixel, palette);
        V_KERNEL(kRecSetImgFormat(kGetSID(), format1, format2, format3), SetImgFormat);
        V_KERNEL(kRecGetImgArea(kGetSID(), copy.Get(), IMG_SLOT_MAIN, nullptr, nullptr, info, pixels),
                 GetImgArea);
        vantu::img::AreaGuard area(pixels);
        if (paletteOut) {
            // The zone image's palette: the copy's is the same one.
            *paletteOut = info->IsPalette != 0 ? vantu::img::CopyPalette(m_zoneImage, IMG_SLOT_MAIN,
                                                                         GetObjId(), VANTU_UNIT, __LINE__)
                                               : nullptr;
        }
        copy.Free(GetObjId(), VANTU_UNIT, __LINE__);
        area.Keep();
    });
}

void CLPZone::FreeImgArea(void* pixels) {
    V_GUARD(GetObjId(), { V_KERNEL(kRecFree(pixels), FreeArea); });
}

void CLPZone::GetHImg(HIMAGE* out, uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        *out = nullptr;
        ImageLock image(m_owner, OpenPImage());
        TempImage cut;
        image->GetRectHImg(cut.Out(), m_shape.View().bound, resolution, bitsPerPixel, palette);
        image.Release();
        *out = cut.Take();
    });
}

void CLPZone::GetShapeHImg(HIMAGE* out, uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette,
                           uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        *out = nullptr;
        ImageLock image(m_owner, OpenPImage());
        const _LS_SHAPE shape = m_shape.View();
        TempImage cut;
        image->GetShapeHImg(cut.Out(), &shape, resolution, bitsPerPixel, palette, colour, IMG_SLOT_WORK);
        image.Release();
        *out = cut.Take();
    });
}

void CLPZone::SaveShapeToFile(const VWCHAR* path, uint32_t format, uint32_t resolution, uint32_t bitsPerPixel,
                              uint32_t palette, uint32_t colour) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        ImageLock image(m_owner, OpenPImage());
        const _LS_SHAPE shape = m_shape.View();
        image->SaveShapeToFile(path, format, &shape, resolution, bitsPerPixel, palette, colour,
                               IMG_SLOT_WORK);
        image.Release();
    });
}
