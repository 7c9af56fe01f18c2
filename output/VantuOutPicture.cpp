#define VANTU_UNIT "VantuOutDoc"

#include "VantuOutPicture.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "output/LOPicture.h"
#include "output/LORuleLine.h"

using Picture = CLOPicture;
using RuleLine = CLORuleLine;

namespace {
// The kernel's image index as callers pass it through the plain interface.
IMAGEINDEX Index(int32_t index) { return static_cast<IMAGEINDEX>(index); }
} // namespace

extern "C" {
V_OPEN_CLOSE(Picture, OPI, Picture)
RECERR L_OPIDeletePicture(_LS_OBJID p) { return V_OBJ(Picture, p, o.DeletePicture()); }
RECERR L_OPISave(_LS_OBJID p) { return V_OBJ(Picture, p, o.Save()); }
RECERR L_OPISetImage(_LS_OBJID p, _LS_OBJID image, _LS_SHAPE shape) {
    return V_OBJ(Picture, p, o.SetImage(image, shape));
}
RECERR L_OPIGetImage(_LS_OBJID p, _LS_OBJID* image, _LS_SHAPE* shape) {
    return V_OBJ(Picture, p, o.GetImage(image, shape));
}
RECERR L_OPIGetSize(_LS_OBJID p, tagSIZE* size) { return V_OBJ(Picture, p, o.GetSize(size)); }
RECERR L_OPISaveToFile(_LS_OBJID p, const VWCHAR* path, uint32_t fileFormat, uint32_t dpi,
                       uint32_t pixelDepth, uint32_t palette, uint32_t colour, int32_t imageIndex) {
    return V_OBJ(Picture, p,
                 o.SaveToFile(path, fileFormat, dpi, pixelDepth, palette, colour, Index(imageIndex)));
}
RECERR L_OPIGetImgInfo(_LS_OBJID p, IMG_INFO* info) { return V_OBJ(Picture, p, o.GetImgInfo(info)); }
RECERR L_OPIGetHImg(_LS_OBJID p, HIMAGE* image) { return V_OBJ(Picture, p, o.GetHImg(image)); }
RECERR L_OPIGetImgArea(_LS_OBJID p, IMG_INFO* info, void** area, const uint8_t** palette, uint32_t dpi,
                       uint32_t pixelDepth, uint32_t paletteFlag, uint32_t format1, uint32_t format2,
                       uint32_t format3, uint32_t colour, int32_t imageIndex) {
    return V_OBJ(Picture, p,
                 o.GetImgArea(info, area, palette, dpi, pixelDepth, paletteFlag, format1, format2, format3,
                              colour, Index(imageIndex)));
}
RECERR L_OPIFreeImgArea(_LS_OBJID p, void* area) { return V_OBJ(Picture, p, o.FreeImgArea(area)); }
RECERR L_OPIDropFromCache(_LS_OBJID p) { return V_OBJ(Picture, p, o.DropFromCache()); }
RECERR L_OPISetDpi(_LS_OBJID p, uint32_t dpi) { return V_OBJ(Picture, p, o.SetDpi(dpi)); }
RECERR L_OPIGetDpi(_LS_OBJID p, uint32_t* dpi) { return V_OBJ(Picture, p, o.GetDpi(dpi)); }
RECERR L_OPISetPixelDepth(_LS_OBJID p, uint32_t depth, uint32_t palette) {
    return V_OBJ(Picture, p, o.SetPixelDepth(depth, palette));
}
RECERR L_OPIGetPixelDepth(_LS_OBJID p, uint32_t* depth, uint32_t* palette) {
    return V_OBJ(Picture, p, o.GetPixelDepth(depth, palette));
}
RECERR L_OPISetEmbedded(_LS_OBJID p, uint32_t embedded) { return V_OBJ(Picture, p, o.SetEmbedded(embedded)); }
RECERR L_OPIGetEmbedded(_LS_OBJID p, uint32_t* embedded) {
    return V_OBJ(Picture, p, o.GetEmbedded(embedded));
}
RECERR L_OPISetFillerColor(_LS_OBJID p, uint32_t colour) {
    return V_OBJ(Picture, p, o.SetFillerColor(colour));
}
RECERR L_OPIGetFillerColor(_LS_OBJID p, uint32_t* colour) {
    return V_OBJ(Picture, p, o.GetFillerColor(colour));
}
RECERR L_OPISetAlignment(_LS_OBJID p, _LE_ALIGNMENT value) {
    return V_OBJ(Picture, p, o.SetAlignment(value));
}
RECERR L_OPIGetAlignment(_LS_OBJID p, _LE_ALIGNMENT* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetAlignment(value, isSet));
}
RECERR L_OPISetLeftIndent(_LS_OBJID p, int32_t value) { return V_OBJ(Picture, p, o.SetLeftIndent(value)); }
RECERR L_OPIGetLeftIndent(_LS_OBJID p, int32_t* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetLeftIndent(value, isSet));
}
RECERR L_OPISetRightIndent(_LS_OBJID p, int32_t value) { return V_OBJ(Picture, p, o.SetRightIndent(value)); }
RECERR L_OPIGetRightIndent(_LS_OBJID p, int32_t* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetRightIndent(value, isSet));
}
RECERR L_OPISetSpaceBefore(_LS_OBJID p, int32_t value) { return V_OBJ(Picture, p, o.SetSpaceBefore(value)); }
RECERR L_OPIGetSpaceBefore(_LS_OBJID p, int32_t* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetSpaceBefore(value, isSet));
}
RECERR L_OPISetSpaceAfter(_LS_OBJID p, int32_t value) { return V_OBJ(Picture, p, o.SetSpaceAfter(value)); }
RECERR L_OPIGetSpaceAfter(_LS_OBJID p, int32_t* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetSpaceAfter(value, isSet));
}
RECERR L_OPISetPagination(_LS_OBJID p, _LS_PAGINATION value) {
    return V_OBJ(Picture, p, o.SetPagination(value));
}
RECERR L_OPIGetPagination(_LS_OBJID p, _LS_PAGINATION* value, uint32_t* isSet) {
    return V_OBJ(Picture, p, o.GetPagination(value, isSet));
}

V_OPEN_CLOSE(RuleLine, ORL, RuleLine)
RECERR L_ORLDeleteRuleLine(_LS_OBJID r) { return V_OBJ(RuleLine, r, o.DeleteRuleLine()); }
RECERR L_ORLSave(_LS_OBJID r) { return V_OBJ(RuleLine, r, o.Save()); }
RECERR L_ORLSetLineAttr(_LS_OBJID r, _LS_LINEATTR line) { return V_OBJ(RuleLine, r, o.SetLineAttr(line)); }
RECERR L_ORLGetLineAttr(_LS_OBJID r, _LS_LINEATTR* line) { return V_OBJ(RuleLine, r, o.GetLineAttr(line)); }
RECERR L_ORLSetDirection(_LS_OBJID r, _LE_DIRECTION value) {
    return V_OBJ(RuleLine, r, o.SetDirection(value));
}
RECERR L_ORLGetDirection(_LS_OBJID r, _LE_DIRECTION* value) {
    return V_OBJ(RuleLine, r, o.GetDirection(value));
}
RECERR L_ORLSetPosition(_LS_OBJID r, _LS_POSITION position, _LS_RELATIVETO relativeTo) {
    return V_OBJ(RuleLine, r, o.SetPosition(position, relativeTo));
}
RECERR L_ORLGetPosition(_LS_OBJID r, _LS_POSITION* position, _LS_RELATIVETO* relativeTo) {
    return V_OBJ(RuleLine, r, o.GetPosition(position, relativeTo));
}
RECERR L_ORLSetLength(_LS_OBJID r, uint32_t length) { return V_OBJ(RuleLine, r, o.SetLength(length)); }
RECERR L_ORLGetLength(_LS_OBJID r, uint32_t* length) { return V_OBJ(RuleLine, r, o.GetLength(length)); }
RECERR L_ORLSetAbsPosition(_LS_OBJID r, _LS_POSITION value) {
    return V_OBJ(RuleLine, r, o.SetAbsPosition(value));
}
RECERR L_ORLGetAbsPosition(_LS_OBJID r, _LS_POSITION* value) {
    return V_OBJ(RuleLine, r, o.GetAbsPosition(value));
}
RECERR L_ORLGetRelativeToParId(_LS_OBJID r, _LS_OBJID* paragraph) {
    return V_OBJ(RuleLine, r, o.GetRelativeToParId(paragraph));
}
RECERR L_ORLSetRelativeToParId(_LS_OBJID r, _LS_OBJID paragraph) {
    return V_OBJ(RuleLine, r, o.SetRelativeToParId(paragraph));
}
}
