// The picture of a logical page (object type 28): a region of one physical image of the same page
// file, with the values it is cut out with, and the layout values of a paragraph-like element.
//
// A picture stands in the paragraph-like list of an area or of a table cell, which creates it and
// stays its parent; groups may list it by reference. It owns no children and no image data: it keeps
// the physical image's local id and the region (the image shape, in 1/1440 inch), and every image
// operation opens the image for its own length (one lock, given back on every way out) and lets the
// image cut the region through the kernel. The image is never changed. The picture's own shape, type,
// embedded flag, application ids and layout values are kept and handed back.
//
// Cut values. The pixel depth field holds the pair (depth, palette flag): a palette flag is stored as
// 0xFFFFFFF8 (8 bits with a palette), else the depth; 0xFFFFFFFF is the image's own depth, and a DPI
// of 0xFFFFFFFF the image's own horizontal resolution. The image operations take a caller's DPI of
// 0xFFFFFFFF as the picture's DPI, a depth of 0xFFFFFFFF as the picture's depth with its palette flag
// (the caller's flag is then ignored) and a colour of 0xFF000002 as the picture's filler colour. A cut
// keeps the region inside the image: rectangles wholly outside it are dropped, and a region with
// nothing left, or a cut larger than the kernel makes, is L_ERROR_PARAMETER.
//
// Image operations refuse a picture without an image, or whose image id names no object or an object
// that is not a physical image, with L_ERROR_OBJID ("Image not exist" for SaveToFile and
// ModifiedImageOutside, "Parent PhysicalPage not exist" for GetHImg, GetImgInfo and GetImgArea); the
// image's own failures pass on (L_ERROR_IMAGE "Isn't image", L_FERROR_ZORVEX naming the kernel call).
// GetImgArea works in a settings collection of its own and the caller's session is current again on
// every way out; its temporary cut is freed on every way out, and an area already made is freed again
// when a later step fails.
//
// A new picture: no image, empty shapes, type 1 (L_PIC_GRAY), pixel depth 0xFFFFFFFF, DPI 300,
// embedded 1, cross-reference counter 0, application ids 0, alignment 1 (L_ALIGN_LEFT), left and right
// indent, space before and after 720, filler colour 0xFF000002.
//
// Stored record after the base part, little-endian:
//   u32 image id; image shape (bound, i32 count, count rectangles); u32 picture type; u32 pixel
//   depth; u32 DPI; u32 embedded (the caller's value, unchanged); u32 cross-reference counter; u32 application page id;
//   u32 application zone id; shape;
//   from 0x1001 (not 0xFFFFFFFF): u32 alignment, i32 left indent, right indent, space before, space
//   after;
//   from 0x1012 (not 0xFFFFFFFF): u32 filler colour.
// A record without the later fields gets their new-picture values, and a file of such a version is
// written without them (they live in memory only).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first and mark the
// picture modified afterwards; a null out-argument is L_ERROR_PARAMETER. The cross-reference counter
// counts in memory also in a read-only file, and marks the picture modified when the file is
// writable; it never goes below 0. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the picture's identifier.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "blocks/Fields.h"
#include "physical/LPImage.h"
#include "physical/PictureCut.h"
#include "tesmo/image.h"

namespace vantu {
class ObjectFactory;
}

class CLLPicture : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LPICTURE;
    // A DPI or depth that stands for the image's own.
    static constexpr uint32_t kOwnValue = 0xFFFFFFFFu;
    // The stored depth of 8 bits with a palette.
    static constexpr uint32_t kPaletteDepth = 0xFFFFFFF8u;
    // The colour argument that stands for the picture's filler colour.
    static constexpr uint32_t kFillerColour = 0xFF000002u;

    // A new picture under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLLPicture(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLPicture(CVantuObjList* table, CLObjData& record);
    ~CLLPicture() override;

    // ---- life -----------------------------------------------------------------------------------------
    int32_t OpenLPicture();
    int32_t CloseLPicture();
    // Out of the parent's list and out of the table; nothing of the picture is used afterwards.
    void DeleteLPicture();
    // Out of the parent's list, its identifier parked for an insert-this.
    void Save();

    // ---- values ------------------------------------------------------------------------------------------
    void SetType(_LE_PICTYPE type);
    void GetType(_LE_PICTYPE* type);
    void SetDpi(uint32_t dpi);
    void GetDpi(uint32_t* dpi);
    // A palette flag other than 0 stores kPaletteDepth, else the depth.
    void SetPixelDepth(uint32_t depth, int32_t palette);
    // kPaletteDepth reads as 8 with the flag 1, any other value as itself with the flag 0.
    void GetPixelDepth(uint32_t* depth, int32_t* palette);
    void SetEmbedded(int32_t embedded);
    void GetEmbedded(int32_t* embedded);
    void GetCrossRefCounter(uint32_t* counter);
    void SetAppIds(uint32_t appPageId, uint32_t appZoneId);
    void GetAppIds(uint32_t* appPageId, uint32_t* appZoneId);
    // A shape with rectangles and a null array is L_ERROR_PARAMETER, nothing changed.
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void SetAlignment(_LE_ALIGNMENT alignment);
    void GetAlignment(_LE_ALIGNMENT* alignment);
    void SetLeftIndent(int32_t indent);
    void GetLeftIndent(int32_t* indent);
    void SetRightIndent(int32_t indent);
    void GetRightIndent(int32_t* indent);
    // A negative space is L_ERROR_PARAMETER "negative space befor" / "negative space after".
    void SetSpaceBefore(int32_t space);
    void GetSpaceBefore(int32_t* space);
    void SetSpaceAfter(int32_t space);
    void GetSpaceAfter(int32_t* space);
    void SetFillerColor(uint32_t colour);
    void GetFillerColor(uint32_t* colour);

    // ---- the image (LLPicture_Image.cpp) ----------------------------------------------------------
    // Keeps the local part of `image` (no test of it) and a copy of the image shape; a shape with
    // rectangles and a null array is L_ERROR_PARAMETER, nothing changed.
    void SetImage(_LS_OBJID image, _LS_SHAPE shape);
    // The image id with this table's slot and page (0 for none; not tested) and the image shape,
    // its rectangles in the calling thread's result buffer.
    void GetImage(_LS_OBJID* image, _LS_SHAPE* shape);
    // The extent of the image shape's bounding rectangle in 1/1440 inch; an image id that names no
    // live object is first forgotten, in memory only.
    void GetSize(tagSIZE* size);
    void SaveToFile(const VWCHAR* path, uint32_t format, uint32_t dpi, uint32_t depth, int32_t palette,
                    uint32_t colour);
    // The description a cut at the picture's own DPI and depth would have; nothing is cut.
    void GetImgInfo(IMG_INFO* info);
    // A new kernel image of the cut, the caller's to free with kRecFreeImg.
    void GetHImg(HIMAGE* image, uint32_t dpi, uint32_t depth, int32_t palette, uint32_t colour);
    // The pixels of a cut in a new area (`area` points at the caller's pixel pointer; freed with
    // FreeImgArea) in the three kernel format values, and, when `palette` is not null, the address of
    // a 768-byte copy of the cut's palette in the calling thread's result buffer (null without one).
    void GetImgArea(IMG_INFO* info, void* area, const uint8_t** palette, uint32_t dpi, uint32_t depth,
                    int32_t paletteFlag, uint32_t format1, uint32_t format2, uint32_t format3,
                    uint32_t colour);
    void FreeImgArea(void* area);
    // The image's pixels changed outside the library: what is held of them goes back and the image
    // leaves the image cache. Nothing is marked modified.
    void ModifiedImageOutside();

    // ---- slots of the base -------------------------------------------------------------------------
    void AddCrossRef() override;
    void ReleaseCrossRef() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests and the debugging aids.
    uint32_t GetImageLocalId() const { return m_imageId; }
    _LS_SHAPE ImageShapeView() const { return m_imageShape.View(); }

private:
    // The picture's region and values for one image operation; its image is opened by local id.
    vantu::img::PictureCut Cut();
    void ReadFields(CLObjData& record);

    uint32_t m_imageId = 0;
    vantu::OwnedShape m_imageShape;
    _LE_PICTYPE m_picType = L_PIC_GRAY;
    uint32_t m_depth = kOwnValue;
    uint32_t m_dpi = 300;
    int32_t m_embedded = 1;
    uint32_t m_crossRefs = 0;
    uint32_t m_appPageId = 0;
    uint32_t m_appZoneId = 0;
    vantu::OwnedShape m_shape;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    int32_t m_leftIndent = 720;
    int32_t m_rightIndent = 720;
    int32_t m_spaceBefore = 720;
    int32_t m_spaceAfter = 720;
    uint32_t m_filler = kFillerColour;
};

namespace vantu {
// Registers the picture's load form with the object factory.
void RegisterLogicalPictureClasses(ObjectFactory& factory);
} // namespace vantu
