#define VANTU_UNIT "VantuPhysPage"
// The exported functions of the pixels of page images and of zones' regions: one line each on the
// exported-call protocol, naming the class and the one method it calls.

#include "VantuPhysImages.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "physical/LPImage.h"
#include "physical/LPZone.h"

extern "C" {

// ---- the page image ------------------------------------------------------------------------------
RECERR L_PIGetImgInfo(_LS_OBJID image, IMG_INFO* info) { return V_OBJ(CLPImage, image, o.GetImgInfo(info)); }
RECERR L_PIGetHImg(_LS_OBJID image, HIMAGE* handle) { return V_OBJ(CLPImage, image, o.GetHImg(handle)); }
RECERR L_PIReleaseHImg(_LS_OBJID image) { return V_OBJ(CLPImage, image, o.ReleaseHImg()); }
RECERR L_PIGetOCRHImg(_LS_OBJID image, HIMAGE* handle) {
    return V_OBJ(CLPImage, image, o.GetOCRHImg(handle));
}
RECERR L_PIReleaseOCRHImg(_LS_OBJID image) { return V_OBJ(CLPImage, image, o.ReleaseOCRHImg()); }
RECERR L_PIModifiedImageOutside(_LS_OBJID image) { return V_OBJ(CLPImage, image, o.ModifiedImageOutside()); }

// ---- cuts, files and pixels of the page image --------------------------------------------------------
RECERR L_PISaveToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format) {
    return V_OBJ(CLPImage, image, o.SaveToFile(path, format));
}
RECERR L_PIGetImgArea(_LS_OBJID image, IMG_INFO* info, void** pixels, void** palette, uint32_t format1,
                      uint32_t format2, uint32_t format3) {
    return V_OBJ(CLPImage, image, o.GetImgArea(info, pixels, palette, format1, format2, format3));
}
RECERR L_PIFreeImgArea(_LS_OBJID image, void* pixels) {
    return V_OBJ(CLPImage, image, o.FreeImgArea(pixels));
}
RECERR L_PIGetRectHImg(_LS_OBJID image, HIMAGE* handle, tagRECT rect, uint32_t resolution,
                       uint32_t bitsPerPixel, uint32_t palette) {
    return V_OBJ(CLPImage, image, o.GetRectHImg(handle, rect, resolution, bitsPerPixel, palette));
}
RECERR L_PISaveRectToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format, tagRECT rect,
                          uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette) {
    return V_OBJ(CLPImage, image, o.SaveRectToFile(path, format, rect, resolution, bitsPerPixel, palette));
}
RECERR L_PIGetRectImgArea(_LS_OBJID image, IMG_INFO* info, void** pixels, void** paletteOut, tagRECT rect,
                          uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette, uint32_t format1,
                          uint32_t format2, uint32_t format3) {
    return V_OBJ(CLPImage, image,
                 o.GetRectImgArea(info, pixels, paletteOut, rect, resolution, bitsPerPixel, palette, format1,
                                  format2, format3));
}
RECERR L_PIGetShapeHImg(_LS_OBJID image, HIMAGE* handle, const _LS_SHAPE* shape, uint32_t resolution,
                        uint32_t bitsPerPixel, uint32_t palette, uint32_t colour) {
    return V_OBJ(CLPImage, image,
                 o.GetShapeHImg(handle, shape, resolution, bitsPerPixel, palette, colour, IMG_SLOT_WORK));
}
RECERR L_PISaveShapeToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format, const _LS_SHAPE* shape,
                           uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette, uint32_t colour) {
    return V_OBJ(
        CLPImage, image,
        o.SaveShapeToFile(path, format, shape, resolution, bitsPerPixel, palette, colour, IMG_SLOT_WORK));
}

// ---- a zone's region -------------------------------------------------------------------------------------
RECERR L_PZGetImgInfo(_LS_OBJID zone, IMG_INFO* info) { return V_OBJ(CLPZone, zone, o.GetImgInfo(info)); }
RECERR L_PZSaveToFile(_LS_OBJID zone, const VWCHAR* path, uint32_t format, uint32_t unused,
                      uint32_t bitsPerPixel, uint32_t palette) {
    return V_OBJ(CLPZone, zone, o.SaveToFile(path, format, unused, bitsPerPixel, palette));
}
RECERR L_PZGetImgArea(_LS_OBJID zone, IMG_INFO* info, void** pixels, void** paletteOut, uint32_t unused,
                      uint32_t bitsPerPixel, uint32_t palette, uint32_t format1, uint32_t format2,
                      uint32_t format3) {
    return V_OBJ(
        CLPZone, zone,
        o.GetImgArea(info, pixels, paletteOut, unused, bitsPerPixel, palette, format1, format2, format3));
}
RECERR L_PZFreeImgArea(_LS_OBJID zone, void* pixels) { return V_OBJ(CLPZone, zone, o.FreeImgArea(pixels)); }
RECERR L_PZGetHImg(_LS_OBJID zone, HIMAGE* handle, uint32_t resolution, uint32_t bitsPerPixel,
                   uint32_t palette) {
    return V_OBJ(CLPZone, zone, o.GetHImg(handle, resolution, bitsPerPixel, palette));
}
RECERR L_PZGetShapeHImg(_LS_OBJID zone, HIMAGE* handle, uint32_t resolution, uint32_t bitsPerPixel,
                        uint32_t palette, uint32_t colour) {
    return V_OBJ(CLPZone, zone, o.GetShapeHImg(handle, resolution, bitsPerPixel, palette, colour));
}
RECERR L_PZSaveShapeToFile(_LS_OBJID zone, const VWCHAR* path, uint32_t format, uint32_t resolution,
                           uint32_t bitsPerPixel, uint32_t palette, uint32_t colour) {
    return V_OBJ(CLPZone, zone, o.SaveShapeToFile(path, format, resolution, bitsPerPixel, palette, colour));
}

} // extern "C"
