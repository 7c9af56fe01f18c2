#define VANTU_UNIT "VantuLogPage"
// The exported functions of logical pictures: one line each on the exported-call protocol, naming the
// class and the one method it calls. They report under the logical page's source unit.

#include "VantuLogPicture.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLArea.h"
#include "logical/LLPicture.h"

extern "C" {

// ---- pictures of an area ---------------------------------------------------------------------------
_LS_OBJID L_LAAddLPic(_LS_OBJID area) { return V_ID(CLLArea, area, o.Parlike().Add<CLLPicture>()); }
_LS_OBJID L_LAInsertLPic(_LS_OBJID area, _LS_OBJID after) {
    return V_ID(CLLArea, area, o.Parlike().Insert<CLLPicture>(after));
}

// ---- the picture object ---------------------------------------------------------------------------
V_OPEN_CLOSE(CLLPicture, LPI, LPicture)
RECERR L_LPIDeleteLPicture(_LS_OBJID picture) { return V_OBJ(CLLPicture, picture, o.DeleteLPicture()); }
RECERR L_LPISave(_LS_OBJID picture) { return V_OBJ(CLLPicture, picture, o.Save()); }

// ---- the image and its cuts --------------------------------------------------------------------------
RECERR L_LPISetImage(_LS_OBJID picture, _LS_OBJID image, _LS_SHAPE imageShape) {
    return V_OBJ(CLLPicture, picture, o.SetImage(image, imageShape));
}
RECERR L_LPIGetImage(_LS_OBJID picture, _LS_OBJID* image, _LS_SHAPE* imageShape) {
    return V_OBJ(CLLPicture, picture, o.GetImage(image, imageShape));
}
RECERR L_LPIGetSize(_LS_OBJID picture, tagSIZE* size) { return V_OBJ(CLLPicture, picture, o.GetSize(size)); }
RECERR L_LPISaveToFile(_LS_OBJID picture, const VWCHAR* path, uint32_t format, uint32_t dpi, uint32_t depth,
                       int32_t palette, uint32_t colour) {
    return V_OBJ(CLLPicture, picture, o.SaveToFile(path, format, dpi, depth, palette, colour));
}
RECERR L_LPIGetImgInfo(_LS_OBJID picture, IMG_INFO* info) {
    return V_OBJ(CLLPicture, picture, o.GetImgInfo(info));
}
RECERR L_LPIGetHImg(_LS_OBJID picture, HIMAGE* image, uint32_t dpi, uint32_t depth, int32_t palette,
                    uint32_t colour) {
    return V_OBJ(CLLPicture, picture, o.GetHImg(image, dpi, depth, palette, colour));
}
RECERR L_LPIGetImgArea(_LS_OBJID picture, IMG_INFO* info, void* area, const uint8_t** palette, uint32_t dpi,
                       uint32_t depth, int32_t paletteFlag, uint32_t format1, uint32_t format2,
                       uint32_t format3, uint32_t colour) {
    return V_OBJ(
        CLLPicture, picture,
        o.GetImgArea(info, area, palette, dpi, depth, paletteFlag, format1, format2, format3, colour));
}
RECERR L_LPIFreeImgArea(_LS_OBJID picture, void* area) {
    return V_OBJ(CLLPicture, picture, o.FreeImgArea(area));
}
RECERR L_LPIModifiedImageOutside(_LS_OBJID picture) {
    return V_OBJ(CLLPicture, picture, o.ModifiedImageOutside());
}

// ---- values ------------------------------------------------------------------------------------------
RECERR L_LPISetType(_LS_OBJID picture, _LE_PICTYPE type) {
    return V_OBJ(CLLPicture, picture, o.SetType(type));
}
RECERR L_LPIGetType(_LS_OBJID picture, _LE_PICTYPE* type) {
    return V_OBJ(CLLPicture, picture, o.GetType(type));
}
RECERR L_LPISetDpi(_LS_OBJID picture, uint32_t dpi) { return V_OBJ(CLLPicture, picture, o.SetDpi(dpi)); }
RECERR L_LPIGetDpi(_LS_OBJID picture, uint32_t* dpi) { return V_OBJ(CLLPicture, picture, o.GetDpi(dpi)); }
RECERR L_LPISetPixelDepth(_LS_OBJID picture, uint32_t depth, int32_t palette) {
    return V_OBJ(CLLPicture, picture, o.SetPixelDepth(depth, palette));
}
RECERR L_LPIGetPixelDepth(_LS_OBJID picture, uint32_t* depth, int32_t* palette) {
    return V_OBJ(CLLPicture, picture, o.GetPixelDepth(depth, palette));
}
RECERR L_LPISetEmbedded(_LS_OBJID picture, int32_t embedded) {
    return V_OBJ(CLLPicture, picture, o.SetEmbedded(embedded));
}
RECERR L_LPIGetEmbedded(_LS_OBJID picture, int32_t* embedded) {
    return V_OBJ(CLLPicture, picture, o.GetEmbedded(embedded));
}
RECERR L_LPIGetCrossRefCounter(_LS_OBJID picture, uint32_t* counter) {
    return V_OBJ(CLLPicture, picture, o.GetCrossRefCounter(counter));
}
RECERR L_LPISetAppIds(_LS_OBJID picture, uint32_t appPageId, uint32_t appZoneId) {
    return V_OBJ(CLLPicture, picture, o.SetAppIds(appPageId, appZoneId));
}
RECERR L_LPIGetAppIds(_LS_OBJID picture, uint32_t* appPageId, uint32_t* appZoneId) {
    return V_OBJ(CLLPicture, picture, o.GetAppIds(appPageId, appZoneId));
}
RECERR L_LPISetShape(_LS_OBJID picture, _LS_SHAPE shape) {
    return V_OBJ(CLLPicture, picture, o.SetShape(shape));
}
RECERR L_LPIGetShape(_LS_OBJID picture, _LS_SHAPE* shape) {
    return V_OBJ(CLLPicture, picture, o.GetShape(shape));
}
RECERR L_LPISetAlignment(_LS_OBJID picture, _LE_ALIGNMENT alignment) {
    return V_OBJ(CLLPicture, picture, o.SetAlignment(alignment));
}
RECERR L_LPIGetAlignment(_LS_OBJID picture, _LE_ALIGNMENT* alignment) {
    return V_OBJ(CLLPicture, picture, o.GetAlignment(alignment));
}
RECERR L_LPISetRightIndent(_LS_OBJID picture, int32_t indent) {
    return V_OBJ(CLLPicture, picture, o.SetRightIndent(indent));
}
RECERR L_LPIGetRightIndent(_LS_OBJID picture, int32_t* indent) {
    return V_OBJ(CLLPicture, picture, o.GetRightIndent(indent));
}
RECERR L_LPISetLeftIndent(_LS_OBJID picture, int32_t indent) {
    return V_OBJ(CLLPicture, picture, o.SetLeftIndent(indent));
}
RECERR L_LPIGetLeftIndent(_LS_OBJID picture, int32_t* indent) {
    return V_OBJ(CLLPicture, picture, o.GetLeftIndent(indent));
}
RECERR L_LPISetSpaceBefore(_LS_OBJID picture, int32_t space) {
    return V_OBJ(CLLPicture, picture, o.SetSpaceBefore(space));
}
RECERR L_LPIGetSpaceBefore(_LS_OBJID picture, int32_t* space) {
    return V_OBJ(CLLPicture, picture, o.GetSpaceBefore(space));
}
RECERR L_LPISetSpaceAfter(_LS_OBJID picture, int32_t space) {
    return V_OBJ(CLLPicture, picture, o.SetSpaceAfter(space));
}
RECERR L_LPIGetSpaceAfter(_LS_OBJID picture, int32_t* space) {
    return V_OBJ(CLLPicture, picture, o.GetSpaceAfter(space));
}
RECERR L_LPISetFillerColor(_LS_OBJID picture, uint32_t colour) {
    return V_OBJ(CLLPicture, picture, o.SetFillerColor(colour));
}
RECERR L_LPIGetFillerColor(_LS_OBJID picture, uint32_t* colour) {
    return V_OBJ(CLLPicture, picture, o.GetFillerColor(colour));
}

} // extern "C"
