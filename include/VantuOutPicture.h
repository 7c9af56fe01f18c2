// The pictures and rule lines of an output document (the L_OPI and L_ORL families).
//
// Every function takes the object's identifier first and returns L_OK or the code of the failure:
// L_ERROR_MUSTINIT while the library is not initialised, L_ERROR_OBJID for an identifier that names
// no object, L_ERROR_OBJTYPE for an object of another family. A null pointer where a result must be
// written is L_ERROR_PARAMETER and nothing is written (an `isSet` and the palette of
// L_OPIGetImgArea may be null). Setters refuse a read-only file with L_ERROR_READONLY and change
// nothing. Close functions release a hold only when the caller holds the object open.
//
// Pictures are made by the sections, boxes, headers/footers and cells that list them (L_OSAddPicture
// and its kin) and come back held open once. A picture shows a region of a physical image of a page
// of the storage: L_OPISetImage keeps the image's identifier as given (not tested) and a copy of the
// shape, in 1/1440 inch of the page. Its image functions open the physical image for their own
// length: a picture without an image, or whose image is gone or is no physical image, is
// L_ERROR_OBJID ("Image not exist" for L_OPISaveToFile, "Parent PhysicalPage not exist" for the
// others); a failing call of the kernel image library is L_FERROR_ZORVEX, L_GetLastError naming it.
//
// Cuts. The region is cut at `dpi` (0xFFFFFFFF: the picture's DPI, whose own 0xFFFFFFFF is the
// image's horizontal resolution), `pixelDepth` bits per pixel with `palette` (0xFFFFFFFF: the
// picture's pixel depth and palette flag, the argument's flag then ignored; the picture's own
// 0xFFFFFFFF is the image's form), filled with `colour` outside the shape's rectangles (0xFF000002:
// the picture's filler colour; 0x80000000 and 0xFF000002 mean white), from the kernel image index
// `imageIndex` (the kernel's IMAGEINDEX value). L_OPIGetHImg and L_OPIGetImgInfo cut at the picture's
// own values, L_OPIGetHImg white outside the rectangles. Only what lies inside the image is cut; a
// region with nothing inside it, or a cut too large for the kernel, is L_ERROR_PARAMETER. What is
// handed out belongs to the caller: images are freed with the kernel's kRecFreeImg, pixel areas with
// L_OPIFreeImgArea. Shapes and palettes handed back lie in the calling thread's result buffer until
// its next call that returns data.
//
// Layout values. Alignment, indents, spaces and pagination are kept whether set or not; each setter
// also sets the value's bit, and the getters report it through `isSet`. Spaces must not be negative
// ("negative space befor", "negative space after").
//
// Rule lines are made in the box lists of sections and headers/footers (L_OSAddRuleLine and its kin)
// and come back held open once. A line attribute with style L_LS_NOSET changes nothing (also in a
// read-only file). The paragraph a rule line is placed relative to is kept by its section or
// header/footer: L_ORLSetRelativeToParId keeps only the local part of the identifier (the null id
// removes it) and fails "Can't find obj in boxList" for a rule line cut from its list; both functions
// record the warning L_WARNING_NOTOPENED when the section or header/footer is not held open.
#pragma once

#include <stdint.h>

#include "VantuDiagnostics.h"
#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

// The kernel library's image description (its first 34 bytes are used).
struct IMG_INFO;

extern "C" {

// ---- the picture object ---------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_OPIOpenPicture(_LS_OBJID picture);
VANTU_API RECERR L_OPIClosePicture(_LS_OBJID picture);
// Takes the picture out of its parent's list and out of the file; the physical image stays.
VANTU_API RECERR L_OPIDeletePicture(_LS_OBJID picture);
// Takes the picture out of its parent's list and parks its identifier for an insert-this.
VANTU_API RECERR L_OPISave(_LS_OBJID picture);

// ---- the image and its cuts --------------------------------------------------------------------------
// A shape with a count above 0 and a null array is L_ERROR_PARAMETER.
VANTU_API RECERR L_OPISetImage(_LS_OBJID picture, _LS_OBJID image, _LS_SHAPE shape);
// The image's identifier with the output document's current slot, and the shape.
VANTU_API RECERR L_OPIGetImage(_LS_OBJID picture, _LS_OBJID* image, _LS_SHAPE* shape);
// The extent of the shape's bounding rectangle in 1/1440 inch. An image id that names no object any
// more is forgotten first (L_OPIGetImage then gives 0).
VANTU_API RECERR L_OPIGetSize(_LS_OBJID picture, tagSIZE* size);
// Writes the cut to a file in the kernel's file format `fileFormat`.
VANTU_API RECERR L_OPISaveToFile(_LS_OBJID picture, const VWCHAR* path, uint32_t fileFormat, uint32_t dpi,
                                 uint32_t pixelDepth, uint32_t palette, uint32_t colour, int32_t imageIndex);
// The description of the cut at the picture's own values; nothing is cut.
VANTU_API RECERR L_OPIGetImgInfo(_LS_OBJID picture, IMG_INFO* info);
// A new kernel image of the cut at the picture's own values.
VANTU_API RECERR L_OPIGetHImg(_LS_OBJID picture, HIMAGE* image);
// The pixels of the cut in a new area in the kernel's pixel-area format (format1 to format3);
// `info` describes it. With `palette` not null, *palette receives the 768-byte palette of the cut,
// or null when it has none. The caller's kernel session is unchanged afterwards.
VANTU_API RECERR L_OPIGetImgArea(_LS_OBJID picture, IMG_INFO* info, void** area, const uint8_t** palette,
                                 uint32_t dpi, uint32_t pixelDepth, uint32_t paletteFlag, uint32_t format1,
                                 uint32_t format2, uint32_t format3, uint32_t colour, int32_t imageIndex);
// Frees an area of L_OPIGetImgArea; one freed already (or any other pointer) is L_FERROR_ZORVEX.
VANTU_API RECERR L_OPIFreeImgArea(_LS_OBJID picture, void* area);
// The page image of the picture's physical image leaves the library's image cache; a picture without
// a physical image is left as it is.
VANTU_API RECERR L_OPIDropFromCache(_LS_OBJID picture);

// ---- cut values --------------------------------------------------------------------------------------
// The DPI the picture is cut at, stored as given (0xFFFFFFFF: the image's horizontal resolution).
VANTU_API RECERR L_OPISetDpi(_LS_OBJID picture, uint32_t dpi);
VANTU_API RECERR L_OPIGetDpi(_LS_OBJID picture, uint32_t* dpi);
// A palette flag other than 0 stores 8 bits with a palette, whatever the depth.
VANTU_API RECERR L_OPISetPixelDepth(_LS_OBJID picture, uint32_t depth, uint32_t palette);
VANTU_API RECERR L_OPIGetPixelDepth(_LS_OBJID picture, uint32_t* depth, uint32_t* palette);
// Stored as given: whether the cut is embedded, and the colour outside the shape's rectangles.
VANTU_API RECERR L_OPISetEmbedded(_LS_OBJID picture, uint32_t embedded);
VANTU_API RECERR L_OPIGetEmbedded(_LS_OBJID picture, uint32_t* embedded);
VANTU_API RECERR L_OPISetFillerColor(_LS_OBJID picture, uint32_t colour);
VANTU_API RECERR L_OPIGetFillerColor(_LS_OBJID picture, uint32_t* colour);

// ---- layout values -------------------------------------------------------------------------------------
// Each setter stores the value and sets its bit (a negative space is L_ERROR_PARAMETER); each
// getter gives the value and, when `isSet` is not null, whether the bit is set.
VANTU_API RECERR L_OPISetAlignment(_LS_OBJID picture, _LE_ALIGNMENT alignment);
VANTU_API RECERR L_OPIGetAlignment(_LS_OBJID picture, _LE_ALIGNMENT* alignment, uint32_t* isSet);
VANTU_API RECERR L_OPISetLeftIndent(_LS_OBJID picture, int32_t indent);
VANTU_API RECERR L_OPIGetLeftIndent(_LS_OBJID picture, int32_t* indent, uint32_t* isSet);
VANTU_API RECERR L_OPISetRightIndent(_LS_OBJID picture, int32_t indent);
VANTU_API RECERR L_OPIGetRightIndent(_LS_OBJID picture, int32_t* indent, uint32_t* isSet);
VANTU_API RECERR L_OPISetSpaceBefore(_LS_OBJID picture, int32_t space);
VANTU_API RECERR L_OPIGetSpaceBefore(_LS_OBJID picture, int32_t* space, uint32_t* isSet);
VANTU_API RECERR L_OPISetSpaceAfter(_LS_OBJID picture, int32_t space);
VANTU_API RECERR L_OPIGetSpaceAfter(_LS_OBJID picture, int32_t* space, uint32_t* isSet);
VANTU_API RECERR L_OPISetPagination(_LS_OBJID picture, _LS_PAGINATION pagination);
VANTU_API RECERR L_OPIGetPagination(_LS_OBJID picture, _LS_PAGINATION* pagination, uint32_t* isSet);

// ---- rule lines -------------------------------------------------------------------------------------------
// Open adds one hold; close gives back one taken by open (a close without one does nothing).
VANTU_API RECERR L_ORLOpenRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_ORLCloseRuleLine(_LS_OBJID ruleLine);
// Takes the rule line out of its parent's box list and out of the file.
VANTU_API RECERR L_ORLDeleteRuleLine(_LS_OBJID ruleLine);
// Takes the rule line out of its parent's box list and parks its identifier for an insert-this.
VANTU_API RECERR L_ORLSave(_LS_OBJID ruleLine);
// A line of style L_LS_NOSET changes nothing.
VANTU_API RECERR L_ORLSetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR line);
VANTU_API RECERR L_ORLGetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR* line);
// Stored as given.
VANTU_API RECERR L_ORLSetDirection(_LS_OBJID ruleLine, _LE_DIRECTION direction);
VANTU_API RECERR L_ORLGetDirection(_LS_OBJID ruleLine, _LE_DIRECTION* direction);
// The position and the two references it is measured from, always together.
VANTU_API RECERR L_ORLSetPosition(_LS_OBJID ruleLine, _LS_POSITION position, _LS_RELATIVETO relativeTo);
VANTU_API RECERR L_ORLGetPosition(_LS_OBJID ruleLine, _LS_POSITION* position, _LS_RELATIVETO* relativeTo);
// Stored as given: the length and the absolute position.
VANTU_API RECERR L_ORLSetLength(_LS_OBJID ruleLine, uint32_t length);
VANTU_API RECERR L_ORLGetLength(_LS_OBJID ruleLine, uint32_t* length);
VANTU_API RECERR L_ORLSetAbsPosition(_LS_OBJID ruleLine, _LS_POSITION position);
VANTU_API RECERR L_ORLGetAbsPosition(_LS_OBJID ruleLine, _LS_POSITION* position);
// The paragraph the rule line is placed relative to, with the rule line's slot and page; 0 for none.
VANTU_API RECERR L_ORLGetRelativeToParId(_LS_OBJID ruleLine, _LS_OBJID* paragraph);
VANTU_API RECERR L_ORLSetRelativeToParId(_LS_OBJID ruleLine, _LS_OBJID paragraph);

} // extern "C"
