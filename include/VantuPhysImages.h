// The pixels of a physical page's image (L_PI) and of a zone's region of it (L_PZ).
//
// Every function takes the identifier of the image or zone first and returns L_OK or the code of the
// failure; L_ERROR_MUSTINIT while the library is not initialised. An identifier that names no object
// is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE; a null out-argument or path is
// L_ERROR_PARAMETER. A call of the kernel image library that fails is L_FERROR_ZORVEX, and
// L_GetLastError names the call ("CRecGetImgInfo", "RecSaveImg" for a failed cut or save,
// "RecSetImgFormat", "RecGetImgArea", "RecGetImgPalette", "ImgTransformRegion", "CRecFreeImg",
// "RecFreeImgArea", "RecSetImgConvMode", "CRecLoadImg"). A file image that cannot be loaded (no
// such file, a damaged one, no such image in it) fails every call that needs it with "CRecLoadImg"
// and holds nothing. A page image that no callback supplied fails the calls that need its pixels the
// same way as the first kernel call that needed it.
//
// The page image. An image is a file image or the caller's page image served by the image-block
// callbacks (see VantuPhysLists.h and VantuDiagnostics.h). L_PIGetHImg adds one reference and hands
// out the image, null when no callback supplied the caller's page image; each is given back with
// L_PIReleaseHImg, and the last one parks the image in the library's image cache: do not use the
// handle after that. The copy for recognition (L_PIGetOCRHImg, a file image converted to 1 bit per
// pixel) is counted on its own and never cached. References still held when the image object goes
// (its page or file is closed) are given back then. An image with neither a path nor an application
// page id is L_ERROR_IMAGE.
//
// Cuts. Rectangles and shapes are in 1/1440 inch and turned into pixels at the image's own
// resolution, rounded to nearest; a cut is at least one pixel each way and is clipped to the image.
// The result is scaled to `resolution` dots per inch (0xFFFFFFFF: the image's horizontal
// resolution). `bitsPerPixel` is the result's (0xFFFFFFFF: the image's own, and then an 8-bit image
// with a palette keeps its palette); with `palette` not 0 an 8-bit result has a palette. Outside a
// shape's rectangles a cut is filled with `colour` (0x00BBGGRR; 0x80000000 and 0xFF000002 mean
// white). File formats and the three pixel-area format values are the kernel library's
// (kRecSaveImgFW, kRecSetImgFormat).
//
// What is handed out belongs to the caller: images are freed with the kernel's kRecFreeImg, pixel
// areas with L_PIFreeImgArea / L_PZFreeImgArea. The kernel library's header <tesmo/image.h>
// declares IMG_INFO and the functions that describe, read and free what is handed out. A palette
// (256 RGB triples, 768 bytes; null when the pixels have none) lies in the calling thread's result
// buffer and stays valid until that thread's next call that returns data.
#pragma once

#include "VantuDiagnostics.h"
#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

// The kernel library's image description (its first 34 bytes are used).
struct IMG_INFO;

extern "C" {

// ---- the page image ------------------------------------------------------------------------------
// The stored description, or the kernel's when the stored size is 0 by 0.
VANTU_API RECERR L_PIGetImgInfo(_LS_OBJID image, IMG_INFO* info);
VANTU_API RECERR L_PIGetHImg(_LS_OBJID image, HIMAGE* handle);
// Without a reference held this does nothing.
VANTU_API RECERR L_PIReleaseHImg(_LS_OBJID image);
VANTU_API RECERR L_PIGetOCRHImg(_LS_OBJID image, HIMAGE* handle);
VANTU_API RECERR L_PIReleaseOCRHImg(_LS_OBJID image);
// The image changed outside the library: every reference still held is given back and the cached
// copy dropped, so the next use loads the image anew.
VANTU_API RECERR L_PIModifiedImageOutside(_LS_OBJID image);

// ---- cuts, files and pixels of the page image --------------------------------------------------------
// The whole page image: saved to a file in the kernel's file format `format`; its pixels in a new
// area in the pixel-area format (format1 to format3), with its palette when `palette` is not null;
// an area given back (a failing kernel free is L_FERROR_ZORVEX).
VANTU_API RECERR L_PISaveToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format);
VANTU_API RECERR L_PIGetImgArea(_LS_OBJID image, IMG_INFO* info, void** pixels, void** palette,
                                uint32_t format1, uint32_t format2, uint32_t format3);
VANTU_API RECERR L_PIFreeImgArea(_LS_OBJID image, void* pixels);
// A rectangle of the page image (see Cuts above): as a new kernel image, saved to a file, or as a
// new pixel area with its palette.
VANTU_API RECERR L_PIGetRectHImg(_LS_OBJID image, HIMAGE* handle, tagRECT rect, uint32_t resolution,
                                 uint32_t bitsPerPixel, uint32_t palette);
VANTU_API RECERR L_PISaveRectToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format, tagRECT rect,
                                    uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette);
VANTU_API RECERR L_PIGetRectImgArea(_LS_OBJID image, IMG_INFO* info, void** pixels, void** paletteOut,
                                    tagRECT rect, uint32_t resolution, uint32_t bitsPerPixel,
                                    uint32_t palette, uint32_t format1, uint32_t format2, uint32_t format3);
// A shape with a count below 0 is L_FERROR_INTERNAL; one without rectangles is cut by its bound.
VANTU_API RECERR L_PIGetShapeHImg(_LS_OBJID image, HIMAGE* handle, const _LS_SHAPE* shape,
                                  uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette,
                                  uint32_t colour);
VANTU_API RECERR L_PISaveShapeToFile(_LS_OBJID image, const VWCHAR* path, uint32_t format,
                                     const _LS_SHAPE* shape, uint32_t resolution, uint32_t bitsPerPixel,
                                     uint32_t palette, uint32_t colour);

// ---- a zone's region -------------------------------------------------------------------------------------
// A zone lies on the image its image id names; a zone without one, or whose image is gone, is
// L_ERROR_OBJID "Image not exist". L_PZGetImgInfo, L_PZSaveToFile and L_PZGetImgArea work on the
// zone image: the zone's bounding rectangle cut at the page image's own resolution and pixel form
// by the first of them and kept while the zone stays in memory, also when its shape or image id
// changes afterwards. L_PZGetHImg (the bounding rectangle), L_PZGetShapeHImg and
// L_PZSaveShapeToFile cut the page image afresh with the zone's current shape. The `unused`
// arguments play no part.
VANTU_API RECERR L_PZGetImgInfo(_LS_OBJID zone, IMG_INFO* info);
VANTU_API RECERR L_PZSaveToFile(_LS_OBJID zone, const VWCHAR* path, uint32_t format, uint32_t unused,
                                uint32_t bitsPerPixel, uint32_t palette);
VANTU_API RECERR L_PZGetImgArea(_LS_OBJID zone, IMG_INFO* info, void** pixels, void** paletteOut,
                                uint32_t unused, uint32_t bitsPerPixel, uint32_t palette, uint32_t format1,
                                uint32_t format2, uint32_t format3);
// Needs no image.
VANTU_API RECERR L_PZFreeImgArea(_LS_OBJID zone, void* pixels);
VANTU_API RECERR L_PZGetHImg(_LS_OBJID zone, HIMAGE* handle, uint32_t resolution, uint32_t bitsPerPixel,
                             uint32_t palette);
VANTU_API RECERR L_PZGetShapeHImg(_LS_OBJID zone, HIMAGE* handle, uint32_t resolution, uint32_t bitsPerPixel,
                                  uint32_t palette, uint32_t colour);
VANTU_API RECERR L_PZSaveShapeToFile(_LS_OBJID zone, const VWCHAR* path, uint32_t format, uint32_t resolution,
                                     uint32_t bitsPerPixel, uint32_t palette, uint32_t colour);

} // extern "C"
