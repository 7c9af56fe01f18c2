// Kernel image services used by the store: page images held in memory, their description,
// cuts and conversions, raw pixel areas and palettes, and image files (BMP always; PNG and
// multi-page TIFF through libpng and libtiff, unless the build turned a format off).
//
// Contract, said once for every function below:
// - Each returns 0 (TESMO_OK) on success and a non-zero TESMO_* code on failure; none throws.
//   A failure changes nothing and sets every out-argument it was given (image, file, pixels) to
//   null; records it was given (IMG_INFO) are left as they were.
// - Every handle (image handle, CImage, file handle, pixel area) is looked up in a registry of
//   live objects before it is used: a null, freed or foreign handle gives TESMO_ERR_HANDLE,
//   never a dereference.
// - The `sid` argument names the settings collection whose image settings apply (the format of
//   pixel areas, the conversion mode); an id that is not a live collection stands for the
//   process defaults, as for the other settings calls of tesmo.h.
// - All state is process-global behind one lock: any thread may call.
//
// Pixels. An image is 1, 8 or 24 bits per pixel, rows top-down, each row padded to 4 bytes
// (BytesPerLine). 1 bit: the most significant bit is the leftmost pixel, 1 is black, 0 white,
// no palette. 8 bits: a grey level (0 black) or, for an image with a palette, an index into
// 256 RGB triples. 24 bits: R, G, B bytes. Where pixels change depth, the grey level of a
// colour is (299 R + 587 G + 114 B + 500) / 1000 and 1 bit is black below grey 128.
//
// Colours (filler colour of a region cut) are 0x00BBGGRR: red in the low byte; the top byte is
// ignored.
//
// Slots. An image handle is a CPage whose slots hold CImage objects shared by reference. Every
// image the kernel makes or loads lies in IMG_SLOT_MAIN. Reading a slot gives the image in it;
// IMG_SLOT_WORK when empty gives IMG_SLOT_MAIN instead. Any other empty slot gives
// TESMO_ERR_SLOT to the k* calls and null to CPage::GetImage.
//
// Kernel images handed out by the store (its cuts, its page images) are used and freed with these
// same functions: kRecGetImgInfo describes one, kRecGetImgArea copies its pixels (kRecFree frees
// them), kRecSaveImgFW writes it to a file and kRecFreeImg frees it.
#pragma once

#include "tesmo/geometry.h"
#include "tesmo/tesmo.h"

#include <cstddef>
#include <cstdint>

#pragma GCC visibility push(default)

constexpr int TESMO_ERR_HANDLE = 10;      // not a live image handle, CImage, file handle or pixel area
constexpr int TESMO_ERR_SLOT = 11;        // the slot holds no image
constexpr int TESMO_ERR_FILE = 12;        // the file cannot be opened, read or written
constexpr int TESMO_ERR_FORMAT = 13;      // not an image file the kernel reads, or a damaged or truncated one
constexpr int TESMO_ERR_UNSUPPORTED = 14; // a file format this build lacks, or a pixel form it cannot make
constexpr int TESMO_ERR_INDEX = 15;       // an image number beyond the images of the file
constexpr int TESMO_ERR_MEMORY = 16;      // the image would be larger than the kernel holds

// The image description. Callers use the first 34 bytes; the 8 reserved bytes are always 0.
struct IMG_INFO {
    tagSIZE Size;          // width and height in pixels
    tagSIZE DPI;           // horizontal and vertical resolution, dots per inch
    uint32_t BytesPerLine; // bytes of one row
    uint32_t IsPalette;    // not 0 when the image has a palette (8 bits per pixel only)
    uint16_t BitsPerPixel; // 1, 8 or 24
    uint8_t Reserved[8];
};
static_assert(offsetof(IMG_INFO, BytesPerLine) == 16 && offsetof(IMG_INFO, IsPalette) == 20);
static_assert(offsetof(IMG_INFO, BitsPerPixel) == 24 && offsetof(IMG_INFO, Reserved) == 26);
static_assert(sizeof(IMG_INFO) == 36);

// Slots of a page image; any value 0..IMG_SLOT_COUNT-1 may be used.
enum IMAGEINDEX : int32_t {
    IMG_SLOT_MAIN = 2,    // where every image made or loaded by the kernel lies
    IMG_SLOT_BILEVEL = 3, // the copy for recognition; empty until attached
    IMG_SLOT_WORK = 6,    // the working image: this slot when set, else IMG_SLOT_MAIN
};
constexpr int IMG_SLOT_COUNT = 8;

// Largest image the kernel makes or loads: sides and pixel bytes.
constexpr int32_t IMG_MAX_SIDE = 65536;
constexpr uint64_t IMG_MAX_BYTES = 512ull << 20;

// File formats of kRecSaveImgFW. Loading recognises the format from the file's first bytes.
constexpr uint32_t IMG_FILE_BMP = 1;  // uncompressed Windows bitmap, one image
constexpr uint32_t IMG_FILE_PNG = 2;  // one image
constexpr uint32_t IMG_FILE_TIFF = 3; // uncompressed, one image per page
// The last argument of kRecSaveImgFW.
constexpr int IMG_SAVE_REPLACE = 0; // the file holds this image only
constexpr int IMG_SAVE_APPEND = 1;  // TIFF: the image becomes a further page (a missing file is made)
// Image number of kRecLoadImg that stands for the file's first image.
constexpr uint32_t IMG_NUMBER_DEFAULT = 0xFFFFFFFFu;

// Pixel-area format values of kRecSetImgFormat (all 0: the image's own layout).
// value 1: row alignment in bytes, 1, 2 or 4 (0 means 4)
constexpr uint32_t IMG_ROWS_TOP_DOWN = 0; // value 2
constexpr uint32_t IMG_ROWS_BOTTOM_UP = 1;
constexpr uint32_t IMG_BITS_AS_IS = 0; // value 3: 1-bit images only
constexpr uint32_t IMG_BITS_INVERTED = 1;

class CImage; // an image of one slot; opaque, shared by reference between pages

// A page image: the object behind an image handle. Made by the kernel or with new, and freed
// with kRecFreeImg (which frees the images no other page holds); a page on the stack works
// too but is refused by kRecFreeImg.
class CPage {
public:
    CPage();
    ~CPage();
    CPage(const CPage&) = delete;
    CPage& operator=(const CPage&) = delete;

    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // The image in a slot (IMG_SLOT_WORK falls back to IMG_SLOT_MAIN); null for an empty slot,
    // a slot out of range or a page that is not live.
    CImage* GetImage(IMAGEINDEX index) const;
    // Puts `image` into a slot, the page holding one reference; the image that was there loses
    // the page's reference. Null empties the slot. TESMO_ERR_PARAMETER for a slot out of range,
    // TESMO_ERR_HANDLE for an image or page that is not live (nothing changes).
    int Attach(IMAGEINDEX index, CImage* image);

private:
    CImage* m_slots[IMG_SLOT_COUNT] = {};
};

typedef CPage* HIMAGE;
typedef struct IMGFILE* HIMGFILE; // an open image file

// ---- description, cuts and conversions -------------------------------------------------------
// The description of the image in a slot.
int kRecGetImgInfo(KSID sid, HIMAGE image, IMAGEINDEX index, IMG_INFO* info);

// A new image (IMG_SLOT_MAIN of a new handle in *out) of the rectangle (source pixels, right
// and bottom exclusive, clipped to the image; TESMO_ERR_PARAMETER when nothing is left) scaled
// to `size` (1..IMG_MAX_SIDE each, else TESMO_ERR_PARAMETER) by taking the source pixel under
// the centre of each result pixel, at `bitsPerPixel` 1, 8 (grey) or 24 (else
// TESMO_ERR_UNSUPPORTED); TESMO_ERR_MEMORY beyond IMG_MAX_BYTES. Its resolution is the
// source's scaled by size / rectangle. The Palette form makes 8 bits with a palette: a source
// palette and its indices are kept; grey and 1-bit sources get a grey ramp, 24-bit ones a
// 3-3-2 colour cube (red 3 bits high, green 3, blue 2).
int kRecTransformImg(KSID sid, HIMAGE image, IMAGEINDEX index, const tagRECT* rect, const tagSIZE* size,
                     uint16_t bitsPerPixel, HIMAGE* out);
int kRecTransformImgPalette(KSID sid, HIMAGE image, IMAGEINDEX index, const tagRECT* rect,
                            const tagSIZE* size, HIMAGE* out);

// A new unattached CImage (the caller attaches it to a page) of a region: the union of `count`
// rectangles (source pixels, each clipped; those left empty are skipped, none left is
// TESMO_ERR_PARAMETER), whose bounding box is scaled to `size` as above; pixels outside the
// union get `colour` (nearest palette entry for a palette result).
int ImgTransformRegion(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                       int bitsPerPixel, uint32_t colour, CImage** out);
int ImgTransformRegionPalette(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                              uint32_t colour, CImage** out);
// The description the region cut would have (the Palette form when `palette` is not 0 and
// bitsPerPixel is 8), with the same checks and without making it.
int ImgGetTransformRegionInfo(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                              int bitsPerPixel, int palette, IMG_INFO* info);

// ---- pixel areas and palettes ------------------------------------------------------------------
// Stores the three pixel-area format values (the constants above) in collection `sid`; an
// unknown value gives TESMO_ERR_PARAMETER and nothing is stored.
int kRecSetImgFormat(KSID sid, uint32_t rowAlignment, uint32_t rowOrder, uint32_t bitOrder);
// A copy of the pixels of a slot in the format of collection `sid`, in a new block freed with
// kRecFree; `info` describes the block (its BytesPerLine follows the row alignment). The two
// reserved arguments must be null.
int kRecGetImgArea(KSID sid, HIMAGE image, IMAGEINDEX index, const void* reserved1, const void* reserved2,
                   IMG_INFO* info, void** pixels);
// The 256 RGB triples of the palette of a slot into 768 bytes. An image without a palette
// gives the one its Palette form would get (grey ramp, or 3-3-2 cube for 24 bits), so the
// palette read from a source always fits a Palette copy of it.
int kRecGetImgPalette(KSID sid, HIMAGE image, IMAGEINDEX index, uint8_t* palette);
// Frees a pixel area of kRecGetImgArea.
int kRecFree(void* pixels);

// ---- files -------------------------------------------------------------------------------------
// The conversion mode of collection `sid`; any value is accepted and kept (loading ignores it).
int kRecSetImgConvMode(KSID sid, int mode);
// Opens an image file for loading: TESMO_ERR_FILE when it cannot be read, TESMO_ERR_FORMAT when
// it is no BMP, PNG or TIFF file (or its TIFF header is damaged), TESMO_ERR_UNSUPPORTED for a
// format this build lacks. `reserved` and `mode` are accepted as given.
int kRecOpenImgFileW(const char16_t* path, HIMGFILE* file, int reserved, int mode);
// Loads image `number` (from 0; IMG_NUMBER_DEFAULT is the first) of an open file into IMG_SLOT_MAIN
// of a new handle. TESMO_ERR_INDEX beyond the file's images, TESMO_ERR_FORMAT for a damaged or
// truncated image, TESMO_ERR_MEMORY for one larger than the kernel holds.
int kRecLoadImg(KSID sid, HIMGFILE file, HIMAGE* out, uint32_t number);
int kRecCloseImgFile(HIMGFILE file);
// Writes the image of a slot to `path` in `format` (TESMO_ERR_PARAMETER for an unknown one,
// TESMO_ERR_UNSUPPORTED when this build lacks it). A replacement is written beside the file and
// renamed over it, so a failed save leaves the old file as it was.
int kRecSaveImgFW(KSID sid, const char16_t* path, uint32_t format, HIMAGE image, IMAGEINDEX index, int mode);
// Frees a handle made by the kernel or with new, and every image no other page holds.
int kRecFreeImg(HIMAGE image);

#pragma GCC visibility pop

// The stand-in's test hooks, for the project's own tests only.
#ifdef TESMO_TEST_HOOKS
#include "tesmo/image_testing.h"
#endif
