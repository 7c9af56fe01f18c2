// The output picture (object type 45): a region of a recognised page image placed in the export
// layout, with the values it is cut out with and the placement of a paragraph-like element.
//
// A picture stands in the content list of a section, box, header/footer or cell, which creates it
// and stays its parent. It owns no children and no image data: it keeps the full identifier of a
// physical image (type 6) in a page file of the storage and the region in that image's page lengths
// (1/1440 inch). Every image operation opens the image for its own length (one lock, given back on
// every way out) and lets the image cut the region through the kernel (physical/PictureCut.h). The
// image is never changed, and deleting the picture leaves it alone.
//
// Cut values as the logical picture's: pixel depth 0xFFFFFFFF is the image's own, 0xFFFFFFF8 stands
// for 8 bits with a palette; the cut operations take a caller's DPI or depth of 0xFFFFFFFF and colour
// 0xFF000002 as the picture's values. GetHImg cuts at the picture's own values, white around the
// shape's rectangles, at image index 6.
//
// Image operations refuse a picture without an image, or whose image id names no object or an object
// that is not a physical image, with L_ERROR_OBJID ("Image not exist" for SaveToFile, "Parent
// PhysicalPage not exist" for the others); DropFromCache then does nothing and succeeds.
//
// Layout values (alignment, left and right indent, space before and after, pagination) keep their
// values whether set or not; the set mask only reports which were set (the bits of _LS_PARATTR) and
// no operation clears a bit. Spaces are never negative ("negative space befor" / "negative space
// after").
//
// A new picture: no image, empty shape, pixel depth 0xFFFFFFFF, DPI 300, embedded 1, set mask 0,
// alignment 1 (L_ALIGN_LEFT), indents and spaces 720, pagination {L_SP_CONTINUE, 0, 0}, filler colour
// 0xFF000002.
//
// Stored record after the base part, little-endian: 8-byte image id as held; shape (bound, i32
// count, count rectangles); u32 pixel depth; u32 DPI; u32 embedded (the caller's value, unchanged); u32 set mask; u32
// alignment; i32 left indent, right indent, space before, space after; pagination (u32 start, u32,
// u32); from 0x1012 (not 0xFFFFFFFF) u32 filler colour. A record without the filler colour gets
// 0xFF000002, and a file of such a version is written without it.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first and mark the
// picture modified afterwards; a null out-argument is L_ERROR_PARAMETER (isSet and the palette of
// GetImgArea may be null). Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the picture's identifier.
#pragma once

#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/Fields.h"
#include "core/VantuObject.h"
#include "physical/PictureCut.h"
#include "tesmo/image.h"

namespace vantu {
class ObjectFactory;
}

class CLOPicture : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_OPIC;
    // Bits of the set mask.
    static constexpr uint32_t kSetAlignment = 0x1;
    static constexpr uint32_t kSetLeftIndent = 0x4;
    static constexpr uint32_t kSetRightIndent = 0x8;
    static constexpr uint32_t kSetSpaceBefore = 0x10;
    static constexpr uint32_t kSetSpaceAfter = 0x20;
    static constexpr uint32_t kSetPagination = 0x100;

    // A new picture under `parentLocalId`; the parent gives it its id, locks it and lists it.
    CLOPicture(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLOPicture(CVantuObjList* table, CLObjData& record);
    ~CLOPicture() override;

    // ---- life -----------------------------------------------------------------------------------------
    int32_t OpenPicture();
    int32_t ClosePicture();
    // Out of the parent's list and out of the table; the physical image stays.
    void DeletePicture();
    // Out of the parent's list, its identifier parked for an insert-this.
    void Save();

    // ---- the image reference -------------------------------------------------------------------------
    // Keeps `image` as given (not tested) and a copy of the shape (a negative count as 0); a shape
    // with rectangles and a null array is L_ERROR_PARAMETER, nothing changed.
    void SetImage(_LS_OBJID image, _LS_SHAPE shape);
    // The image id with this table's slot (0 for none) and the shape, its rectangles in the calling
    // thread's result buffer (null for none).
    void GetImage(_LS_OBJID* image, _LS_SHAPE* shape);
    // The extent of the shape's bounding rectangle; an image id that names no live object is first
    // forgotten, in memory only.
    void GetSize(tagSIZE* size);

    // ---- cut values -------------------------------------------------------------------------------------
    void SetDpi(uint32_t dpi);
    void GetDpi(uint32_t* dpi);
    // A palette flag other than 0 stores 0xFFFFFFF8, else the depth.
    void SetPixelDepth(uint32_t depth, uint32_t palette);
    // 0xFFFFFFF8 reads as 8 with the flag 1, any other value as itself with the flag 0.
    void GetPixelDepth(uint32_t* depth, uint32_t* palette);
    void SetEmbedded(uint32_t embedded);
    void GetEmbedded(uint32_t* embedded);
    void SetFillerColor(uint32_t colour);
    void GetFillerColor(uint32_t* colour);

    // ---- layout values: each setter sets its bit; each getter gives the value and, when `isSet` is
    // not null, whether its bit is set ----------------------------------------------------------------
    void SetAlignment(_LE_ALIGNMENT alignment);
    void GetAlignment(_LE_ALIGNMENT* alignment, uint32_t* isSet);
    void SetLeftIndent(int32_t indent);
    void GetLeftIndent(int32_t* indent, uint32_t* isSet);
    void SetRightIndent(int32_t indent);
    void GetRightIndent(int32_t* indent, uint32_t* isSet);
    void SetSpaceBefore(int32_t space);
    void GetSpaceBefore(int32_t* space, uint32_t* isSet);
    void SetSpaceAfter(int32_t space);
    void GetSpaceAfter(int32_t* space, uint32_t* isSet);
    void SetPagination(_LS_PAGINATION pagination);
    void GetPagination(_LS_PAGINATION* pagination, uint32_t* isSet);

    // ---- image operations ---------------------------------------------------------------------------------
    void SaveToFile(const VWCHAR* path, uint32_t format, uint32_t dpi, uint32_t depth, uint32_t palette,
                    uint32_t colour, IMAGEINDEX index);
    // The description a cut at the picture's own DPI and depth would have; nothing is cut.
    void GetImgInfo(IMG_INFO* info);
    // A new kernel image of the cut, the caller's to free with kRecFreeImg.
    void GetHImg(HIMAGE* image);
    // The pixels of a cut in a new area (freed with FreeImgArea) in the three kernel format values,
    // and, when `palette` is not null, a 768-byte copy of the cut's palette in the calling thread's
    // result buffer (null for a cut without one).
    void GetImgArea(IMG_INFO* info, void** area, const uint8_t** palette, uint32_t dpi, uint32_t depth,
                    uint32_t paletteFlag, uint32_t format1, uint32_t format2, uint32_t format3,
                    uint32_t colour, IMAGEINDEX index);
    void FreeImgArea(void* area);
    // The page image of the picture's physical image leaves the manager's image cache; nothing
    // happens without one.
    void DropFromCache();

    // ---- slots of the base -----------------------------------------------------------------------------
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    // The stored image id routed through this table (its slot made this table's); 0 for none.
    _LS_OBJID ImageId() const;
    vantu::img::PictureCut Cut();
    template <class T> void SetLayout(T& field, const T& value, uint32_t bit);
    template <class T> void GetLayout(const T& field, T* out, uint32_t* isSet, uint32_t bit);

    _LS_OBJID m_imageId = 0;
    vantu::OwnedShape m_shape;
    uint32_t m_depth = vantu::img::kOwnValue;
    uint32_t m_dpi = 300;
    uint32_t m_embedded = 1;
    uint32_t m_setMask = 0;
    _LE_ALIGNMENT m_alignment = L_ALIGN_LEFT;
    int32_t m_leftIndent = 720;
    int32_t m_rightIndent = 720;
    int32_t m_spaceBefore = 720;
    int32_t m_spaceAfter = 720;
    _LS_PAGINATION m_pagination{L_SP_CONTINUE, 0, 0};
    uint32_t m_filler = vantu::img::kFillerColour;
};

namespace vantu {
// Registers the output picture's load form with the object factory.
void RegisterOutputPictureClasses(ObjectFactory& factory);
} // namespace vantu
