// What pictures share when they cut their region out of a physical image: the logical picture of a
// page and the output picture of an output document keep the same cut values and hand the region to
// the physical image in the same way. They differ only in how they reach their image (a local id of
// their own page file, or a full identifier into a page of the storage) and in the image index they
// pass, which the caller gives.
//
// Cut values. A picture's pixel depth field holds the pair (depth, palette flag): a palette flag is
// stored as kPaletteDepth (8 bits with a palette), else the depth; kOwnValue is the image's own depth,
// and a DPI of kOwnValue the image's own horizontal resolution. A caller's DPI of kOwnValue is the
// picture's DPI, a depth of kOwnValue the picture's depth with its palette flag (the caller's flag is
// then ignored) and a colour of kFillerColour the picture's filler colour.
//
// A cut keeps the region inside the image (Clip::InsideImage). The image is opened for the length of
// one operation (one lock, given back on every way out); a kernel image made for the length of an
// operation is freed on every way out, and an area already made is freed again (the caller's pointer
// nulled) when a later step fails. GetImgArea works in a settings collection of its own, and the
// caller's kernel session is current again on every way out.
#pragma once

#include <cstdint>
#include <functional>

#include "VantuRecords.h"
#include "physical/LPImage.h"
#include "tesmo/image.h"

namespace vantu::img {

inline constexpr uint32_t kOwnValue = 0xFFFFFFFFu;
inline constexpr uint32_t kPaletteDepth = 0xFFFFFFF8u;
inline constexpr uint32_t kFillerColour = 0xFF000002u;

// The values a cut is made with once the reserved values are resolved.
struct CutForm {
    uint32_t dpi;
    uint32_t depth;
    uint32_t palette;
    uint32_t colour;
};

// The stored depth as the pair (depth, palette flag).
void StoredDepth(uint32_t stored, uint32_t* depth, uint32_t* palette);

// One picture's region and values, for the length of one operation.
struct PictureCut {
    _LS_OBJID owner;  // the picture, named by failures
    const char* unit; // the picture's unit, named by failures
    _LS_SHAPE shape;  // the region, its rectangles the picture's own
    uint32_t dpi;
    uint32_t depth; // as stored
    uint32_t filler;
    // The physical image with one lock in its own table; raises L_ERROR_OBJID with `missing` when
    // the picture has none or its id names no physical image.
    std::function<CLPImage*(const char* missing)> open;

    // The caller's values with the reserved ones taken from the picture.
    CutForm Resolve(uint32_t dpi, uint32_t depth, uint32_t palette, uint32_t colour) const;
    // The picture's own DPI and depth, with `colour` as given.
    CutForm Own(uint32_t colour) const;

    void SaveToFile(const VWCHAR* path, uint32_t format, const CutForm& form, IMAGEINDEX index,
                    const char* missing) const;
    // The description a cut at the picture's own DPI and depth would have; nothing is cut.
    void GetImgInfo(IMG_INFO* info, const char* missing) const;
    // A new kernel image of the cut, the caller's to free with kRecFreeImg.
    void GetHImg(HIMAGE* out, const CutForm& form, IMAGEINDEX index, const char* missing) const;
    // The pixels of a cut in a new area in the three kernel format values, and, when `palette` is
    // not null, the address of a 768-byte copy of the cut's palette in the calling thread's result
    // buffer (null for a cut without one).
    void GetImgArea(IMG_INFO* info, void** pixels, const uint8_t** palette, const CutForm& form,
                    uint32_t format1, uint32_t format2, uint32_t format3, IMAGEINDEX index,
                    const char* missing) const;
};

} // namespace vantu::img
