// The pictures of a logical page (the L_LPI family): a region of a physical image of the same page
// file, the values it is cut out with, and the picture's own layout values.
//
// Pictures are made by the areas and table cells that list them (L_LAAddLPic, L_LCAddLPicture and
// their insert forms) and come back held open once; L_LPICloseLPicture releases that hold. Every
// function takes the picture's identifier first and returns L_OK or the code of the failure;
// L_ERROR_MUSTINIT while the library is not initialised. An identifier that names no object is
// L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE; a null pointer where a result must be
// written (or a null path) is L_ERROR_PARAMETER and nothing is written. The setters refuse a read-only
// file with L_ERROR_READONLY and change nothing; the getters and the image functions work there.
//
// The image. L_LPISetImage keeps the local part of the physical image's identifier (the image must be
// in the picture's own page file; it is not tested) and a copy of the image shape: the region of the
// image, in 1/1440 inch. L_LPIGetImage hands the identifier back with the picture's slot and page.
// The image functions open the physical image for their own length: a picture without an image, or
// whose image is gone or is no physical image, is L_ERROR_OBJID ("Image not exist" for
// L_LPISaveToFile and L_LPIModifiedImageOutside, "Parent PhysicalPage not exist" for the others), and
// the image's own failures pass on (L_ERROR_IMAGE "Isn't image" for an image without a file or
// application page id; L_FERROR_ZORVEX when a call of the kernel image library fails, L_GetLastError
// naming the call).
//
// Cuts. The region is cut at `dpi` dots per inch (0xFFFFFFFF: the picture's DPI, whose own
// 0xFFFFFFFF is the image's horizontal resolution), `depth` bits per pixel with `palette` (depth
// 0xFFFFFFFF: the picture's pixel depth with its palette flag, the argument's flag then ignored; the
// picture's own 0xFFFFFFFF is the image's form), filled with `colour` outside the image shape's
// rectangles (0xFF000002: the picture's filler colour; 0x80000000 and 0xFF000002 mean white). A
// shape without rectangles is cut by its bounding rectangle. Only what lies inside the image is cut:
// rectangles wholly outside it are left out, and a region with nothing inside the image, or a cut
// too large for the kernel, is L_ERROR_PARAMETER. What is handed out belongs to the caller: images
// are freed with the kernel's kRecFreeImg, pixel areas with L_LPIFreeImgArea. Shapes and palettes
// handed back lie in the calling thread's result buffer until its next call that returns data.
#pragma once

#include "VantuDiagnostics.h"
#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

// The kernel library's image description (its first 34 bytes are used).
struct IMG_INFO;

extern "C" {

// ---- pictures of an area ---------------------------------------------------------------------------
// A new picture at the end of the area's paragraph-like list / right after `after` (first for a null
// `after`; a sibling that is not listed, or whose object is gone, is refused and nothing is made). It
// comes back held open once; 0 on any failure. The rest of the area's list is in VantuLogArea.h.
VANTU_API _LS_OBJID L_LAAddLPic(_LS_OBJID area);
VANTU_API _LS_OBJID L_LAInsertLPic(_LS_OBJID area, _LS_OBJID after);

// ---- the picture object ---------------------------------------------------------------------------
// Adds one hold to the picture.
VANTU_API RECERR L_LPIOpenLPicture(_LS_OBJID picture);
// Releases one hold when the picture is held open; otherwise does nothing.
VANTU_API RECERR L_LPICloseLPicture(_LS_OBJID picture);
// Takes the picture out of its area's or cell's list and out of the file; the image stays.
VANTU_API RECERR L_LPIDeleteLPicture(_LS_OBJID picture);
// Takes the picture out of its list and parks its identifier (L_GetFromScratch); an area's or cell's
// insert-this function puts it back. A picture cut already is L_ERROR_OBJID "Id not Search".
VANTU_API RECERR L_LPISave(_LS_OBJID picture);

// ---- the image and its cuts --------------------------------------------------------------------------
// A shape with a count above 0 and a null array is L_ERROR_PARAMETER.
VANTU_API RECERR L_LPISetImage(_LS_OBJID picture, _LS_OBJID image, _LS_SHAPE imageShape);
VANTU_API RECERR L_LPIGetImage(_LS_OBJID picture, _LS_OBJID* image, _LS_SHAPE* imageShape);
// The extent of the image shape's bounding rectangle in 1/1440 inch. An image id that names no
// object any more is forgotten first (L_LPIGetImage then gives 0).
VANTU_API RECERR L_LPIGetSize(_LS_OBJID picture, tagSIZE* size);
// Writes the cut to a file in the kernel's file format `format`.
VANTU_API RECERR L_LPISaveToFile(_LS_OBJID picture, const VWCHAR* path, uint32_t format, uint32_t dpi,
                                 uint32_t depth, int32_t palette, uint32_t colour);
// The description of the cut at the picture's own DPI and pixel depth; nothing is cut.
VANTU_API RECERR L_LPIGetImgInfo(_LS_OBJID picture, IMG_INFO* info);
// A new kernel image of the cut.
VANTU_API RECERR L_LPIGetHImg(_LS_OBJID picture, HIMAGE* image, uint32_t dpi, uint32_t depth, int32_t palette,
                              uint32_t colour);
// The pixels of the cut: `area` points at the caller's pixel pointer, which receives a new area in the
// kernel's pixel-area format (format1 to format3, kRecSetImgFormat); `info` describes it. With
// `palette` not null, *palette receives the 768-byte palette of the cut, or null when it has none.
// The caller's kernel session is unchanged afterwards.
VANTU_API RECERR L_LPIGetImgArea(_LS_OBJID picture, IMG_INFO* info, void* area, const uint8_t** palette,
                                 uint32_t dpi, uint32_t depth, int32_t paletteFlag, uint32_t format1,
                                 uint32_t format2, uint32_t format3, uint32_t colour);
// Frees an area of L_LPIGetImgArea; one freed already (or any other pointer) is L_FERROR_ZORVEX.
VANTU_API RECERR L_LPIFreeImgArea(_LS_OBJID picture, void* area);
// The image's pixels were changed outside the library: what is held of them is given back and the
// image leaves the library's image cache, so that the next cut reads it afresh.
VANTU_API RECERR L_LPIModifiedImageOutside(_LS_OBJID picture);

// ---- values ------------------------------------------------------------------------------------------
// Stored as given: the picture's type, and the DPI it is cut at (300 in a new picture;
// 0xFFFFFFFF: the image's horizontal resolution).
VANTU_API RECERR L_LPISetType(_LS_OBJID picture, _LE_PICTYPE type);
VANTU_API RECERR L_LPIGetType(_LS_OBJID picture, _LE_PICTYPE* type);
VANTU_API RECERR L_LPISetDpi(_LS_OBJID picture, uint32_t dpi);
VANTU_API RECERR L_LPIGetDpi(_LS_OBJID picture, uint32_t* dpi);
// A palette flag other than 0 stores 8 bits with a palette, whatever the depth.
VANTU_API RECERR L_LPISetPixelDepth(_LS_OBJID picture, uint32_t depth, int32_t palette);
VANTU_API RECERR L_LPIGetPixelDepth(_LS_OBJID picture, uint32_t* depth, int32_t* palette);
VANTU_API RECERR L_LPISetEmbedded(_LS_OBJID picture, int32_t embedded);
VANTU_API RECERR L_LPIGetEmbedded(_LS_OBJID picture, int32_t* embedded);
// The number of cross references that point at the picture.
VANTU_API RECERR L_LPIGetCrossRefCounter(_LS_OBJID picture, uint32_t* counter);
VANTU_API RECERR L_LPISetAppIds(_LS_OBJID picture, uint32_t appPageId, uint32_t appZoneId);
VANTU_API RECERR L_LPIGetAppIds(_LS_OBJID picture, uint32_t* appPageId, uint32_t* appZoneId);
// The picture's own shape; a count above 0 with a null array is L_ERROR_PARAMETER.
VANTU_API RECERR L_LPISetShape(_LS_OBJID picture, _LS_SHAPE shape);
VANTU_API RECERR L_LPIGetShape(_LS_OBJID picture, _LS_SHAPE* shape);
VANTU_API RECERR L_LPISetAlignment(_LS_OBJID picture, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_LPIGetAlignment(_LS_OBJID picture, _LE_ALIGNMENT* alignment);
VANTU_API RECERR L_LPISetRightIndent(_LS_OBJID picture, int32_t indent);
VANTU_API RECERR L_LPIGetRightIndent(_LS_OBJID picture, int32_t* indent);
VANTU_API RECERR L_LPISetLeftIndent(_LS_OBJID picture, int32_t indent);
VANTU_API RECERR L_LPIGetLeftIndent(_LS_OBJID picture, int32_t* indent);
// A negative space is L_ERROR_PARAMETER ("negative space befor" / "negative space after").
VANTU_API RECERR L_LPISetSpaceBefore(_LS_OBJID picture, int32_t space);
VANTU_API RECERR L_LPIGetSpaceBefore(_LS_OBJID picture, int32_t* space);
VANTU_API RECERR L_LPISetSpaceAfter(_LS_OBJID picture, int32_t space);
VANTU_API RECERR L_LPIGetSpaceAfter(_LS_OBJID picture, int32_t* space);
// The colour a cut uses when its caller passes 0xFF000002.
VANTU_API RECERR L_LPISetFillerColor(_LS_OBJID picture, uint32_t colour);
VANTU_API RECERR L_LPIGetFillerColor(_LS_OBJID picture, uint32_t* colour);

} // extern "C"
