// Image description, rectangle and region cuts with their depth conversions, pixel areas in the
// format of a settings collection, and palettes.
#include "ImageCore.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

using namespace tesmo::detail;

namespace {

// Caps the rectangles copied into the call record. The cut itself works through the whole region,
// however long it is.
constexpr size_t kLoggedRects = 4096;

// The pixel form of a result.
struct Target {
    int bpp;
    bool palette; // 8 bits with a palette
};

int CheckTarget(int bpp) { return (bpp == 1 || bpp == 8 || bpp == 24) ? TESMO_OK : TESMO_ERR_UNSUPPORTED; }

// Both sides must be at least 1 because Samples divides by them. The upper limit also keeps its 2
// * n inside 32 bits.
int CheckSize(const tagSIZE* size) {
    if (!size || size->cx < 1 || size->cy < 1 || size->cx > IMG_MAX_SIDE || size->cy > IMG_MAX_SIDE)
        return TESMO_ERR_PARAMETER;
    return TESMO_OK;
}

// Clips a rectangle to the image; false when nothing of it is left.
bool Clip(const CImage& image, const tagRECT& in, tagRECT* out) {
    // Intersects with the image bounds: on an image 100 wide, left -5 and right 120 become 0 and
    // 100. A reversed rectangle, or one wholly outside, ends with left >= right or top >= bottom,
    // and *out is then left unwritten.
    tagRECT r{std::max(in.left, 0), std::max(in.top, 0), std::min(in.right, image.width),
              std::min(in.bottom, image.height)};
    if (r.left >= r.right || r.top >= r.bottom) return false;
    *out = r;
    return true;
}

// The source coordinate that destination pixel i of n samples over [from, to): its centre.
std::vector<int32_t> Samples(int32_t from, int32_t to, int32_t n) {
    std::vector<int32_t> s(static_cast<size_t>(n));
    // The 64-bit span keeps the product below from overflowing, since (2 * i + 1) * span can reach
    // about 2^33 with sides of 65536. Example: from 0, to 10, n 4 gives 10/8, 30/8, 50/8 and 70/8,
    // so 1, 3, 6 and 8. The result never decreases and stays below `to`, which keeps reads inside
    // the clipped frame and allows the binary searches in Cut. When enlarging, neighbours repeat:
    // 0 to 2 with n 4 gives 0, 0, 1, 1.
    int64_t span = static_cast<int64_t>(to) - from;
    for (int32_t i = 0; i < n; ++i)
        s[i] = static_cast<int32_t>(from + ((2 * static_cast<int64_t>(i) + 1) * span) / (2 * n));
    return s;
}

// Scales a resolution by result pixels over source pixels, adding half the divisor to round to
// nearest. 300 dpi with 1000 pixels cut to 500 gives (150000 + 500) / 1000 = 150. `from` must be
// positive, which a rectangle accepted by Clip ensures. The clamp keeps the result at 1 or more
// and within int32_t.
int32_t ScaledDpi(int32_t dpi, int32_t to, int32_t from) {
    int64_t v = (static_cast<int64_t>(dpi) * to + from / 2) / from;
    return static_cast<int32_t>(std::clamp<int64_t>(v, 1, 0x7FFFFFFF));
}

// Packs the top bits of each channel into one index, red highest. Red 255, green 128, blue 64
// gives 7 << 5 | 4 << 2 | 1 = 241. The bit layout must match CubePalette, or the indices would
// show wrong colours.
uint32_t CubeIndex(uint32_t colour) {
    uint32_t r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    return ((r >> 5) << 5) | ((g >> 5) << 2) | (b >> 6);
}

// Fills the triples that CubeIndex numbers, spreading each channel's levels over 0 to 255. Entry
// 241 unpacks to levels 7, 4 and 1, which become 255, 145 and 85.
void CubePalette(std::array<uint8_t, 768>& palette) {
    for (int i = 0; i < 256; ++i) {
        palette[i * 3] = static_cast<uint8_t>(((i >> 5) & 7) * 255 / 7);
        palette[i * 3 + 1] = static_cast<uint8_t>(((i >> 2) & 7) * 255 / 7);
        palette[i * 3 + 2] = static_cast<uint8_t>((i & 3) * 255 / 3);
    }
}

// The palette of an image, and for one without: the palette its palette form gets, so that
// this palette always fits the indices of such a copy.
void PaletteOf(const CImage& image, std::array<uint8_t, 768>& palette) {
    // The image's own palette comes first, so a copy can keep its indices. The last branch covers
    // both grey and 1-bit images.
    if (image.hasPalette)
        palette = image.palette;
    else if (image.bpp == 24)
        CubePalette(palette);
    else
        GreyRamp(palette);
}

// Smallest squared distance over the 256 entries. The strict comparison means that of equal or
// duplicate entries the lowest index wins. The largest possible distance is 3 * 255 * 255 =
// 195075, so entry 0 always beats the starting value.
uint32_t NearestEntry(const std::array<uint8_t, 768>& palette, uint32_t colour) {
    int r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    uint32_t best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < 256; ++i) {
        int dr = palette[i * 3] - r, dg = palette[i * 3 + 1] - g, db = palette[i * 3 + 2] - b;
        int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
        }
    }
    return best;
}

// Turns pixels of a source into pixels of a target form; a table serves the 1- and 8-bit sources.
class Converter {
public:
    // Keeps references to both images, so they must outlive the converter. The table is built from
    // the source alone; the result's palette is read only by FromColour, and has to be in place
    // before that is called.
    Converter(const CImage& source, const CImage& result, Target t)
        : m_src(source), m_t(t), m_result(result) {
        // A 1-bit source has two raw values and an 8-bit one 256, so each is converted once here.
        // A 24-bit source would need 2^24 entries and is converted pixel by pixel instead.
        if (source.bpp != 24)
            for (uint32_t raw = 0; raw < (source.bpp == 1 ? 2u : 256u); ++raw) m_table[raw] = Convert(raw);
    }
    uint32_t operator()(uint32_t raw) const { return m_src.bpp == 24 ? Convert(raw) : m_table[raw]; }
    // A colour (0x00BBGGRR) in the target form.
    uint32_t FromColour(uint32_t colour) const {
        // The top byte has to go here because the 24-bit case returns the colour unchanged.
        colour &= 0xFFFFFF;
        switch (m_t.bpp) {
        case 1:
            // 1 is black. Pure red has grey (299 * 255 + 500) / 1000 = 76, below 128, and so
            // becomes 1.
            return GreyOf(colour) < 128 ? 1 : 0;
        case 24:
            return colour;
        default:
            // A palette result may carry any colours taken over from its source, so the entry is
            // searched for rather than computed with CubeIndex.
            return m_t.palette ? NearestEntry(m_result.palette, colour) : GreyOf(colour);
        }
    }

private:
    uint32_t Convert(uint32_t raw) const {
        // Palette results are settled first and never pass through a colour: the result has the
        // palette PaletteOf chose for this source, so each branch only has to give the index that
        // fits it.
        if (m_t.bpp == 8 && m_t.palette) {
            if (m_src.bpp == 8) return raw; // palette indices kept, or grey levels on a grey ramp
            // On the grey ramp black (raw 1) is entry 0 and white (raw 0) is entry 255.
            if (m_src.bpp == 1) return raw ? 0 : 255;
            return CubeIndex(raw);
        }
        if (m_src.bpp == m_t.bpp && m_src.bpp == 1) return raw;
        // Only true grey levels may pass unchanged. With a palette the raw value is an index,
        // which must be looked up as a colour and then turned into grey.
        if (m_src.bpp == m_t.bpp && m_src.bpp == 8 && !m_src.hasPalette) return raw;
        uint32_t colour = ColourOf(m_src, raw);
        switch (m_t.bpp) {
        case 1:
            return GreyOf(colour) < 128 ? 1 : 0;
        case 8:
            return GreyOf(colour);
        default:
            return colour;
        }
    }

    const CImage& m_src;
    Target m_t;
    const CImage& m_result;
    uint32_t m_table[256] = {};
};

// A new image of `frame` (clipped, source pixels) scaled to `size` in form `t`. With `region`,
// only pixels whose source point lies in one of its rectangles come from the source; the rest
// get `colour`.
int Cut(const CImage& src, const tagRECT& frame, const tagSIZE& size, Target t,
        const std::vector<tagRECT>* region, uint32_t colour, CImage** out) {
    *out = nullptr;
    CImage* result = nullptr;
    if (int rc = MakeImage(size.cx, size.cy, t.bpp, &result)) return rc;
    try {
        // The scale is taken from the clipped frame, not from the rectangle the caller passed, so
        // clipping alters the resulting resolution.
        result->dpiX = ScaledDpi(src.dpiX, size.cx, frame.right - frame.left);
        result->dpiY = ScaledDpi(src.dpiY, size.cy, frame.bottom - frame.top);
        // The palette must be set before FromColour runs below, which searches it for the fill
        // colour.
        if (t.palette) {
            result->hasPalette = true;
            PaletteOf(src, result->palette);
        }
        Converter convert(src, *result, t);
        // One source coordinate per result column and one per row, so the pixel loops need no
        // division.
        std::vector<int32_t> xs = Samples(frame.left, frame.right, size.cx);
        std::vector<int32_t> ys = Samples(frame.top, frame.bottom, size.cy);
        // Fills the half-open block of result columns x0 to x1 and rows y0 to y1. Indices are
        // result positions; xs and ys turn them into source positions.
        auto copy = [&](int32_t x0, int32_t x1, int32_t y0, int32_t y1) {
            for (int32_t y = y0; y < y1; ++y)
                for (int32_t x = x0; x < x1; ++x)
                    SetRawPixel(*result, x, y, convert(RawPixel(src, xs[x], ys[y])));
        };
        if (!region) {
            copy(0, size.cx, 0, size.cy);
        } else {
            uint32_t fill = convert.FromColour(colour);
            // A fill of 0 needs no pass, which relies on MakeImage handing out zeroed pixels.
            // White in a 1-bit result is such a case, as is black in a grey one.
            if (fill)
                for (int32_t y = 0; y < size.cy; ++y)
                    for (int32_t x = 0; x < size.cx; ++x) SetRawPixel(*result, x, y, fill);
            // The samples rise with the destination index, so each rectangle covers one run
            // of destination columns and one of rows.
            for (const tagRECT& r : *region) {
                // Each search finds the first sample at or beyond an edge, so the right and bottom
                // edges stay exclusive. With samples 1, 3, 6, 8, a rectangle from 3 to 8 gives
                // columns 1 and 2. One from 4 to 6 lies between samples, gives 2 and 2, and copies
                // nothing. Overlapping rectangles write the same values again, so their order does
                // not matter.
                auto x0 = std::lower_bound(xs.begin(), xs.end(), r.left) - xs.begin();
                auto x1 = std::lower_bound(xs.begin(), xs.end(), r.right) - xs.begin();
                auto y0 = std::lower_bound(ys.begin(), ys.end(), r.top) - ys.begin();
                auto y1 = std::lower_bound(ys.begin(), ys.end(), r.bottom) - ys.begin();
                copy(static_cast<int32_t>(x0), static_cast<int32_t>(x1), static_cast<int32_t>(y0),
                     static_cast<int32_t>(y1));
            }
        }
    } catch (...) {
        // The image is still owned here, since *out is set only after everything has succeeded.
        // The caller therefore sees null when an exception passes through.
        DropImage(result);
        throw;
    }
    *out = result;
    return TESMO_OK;
}

// Shared body of both whole-rectangle cuts. The arguments are recorded and *out is cleared before
// Run, so this holds for calls that fail a check too.
int TransformImg(Call& c, KSID sid, HIMAGE image, IMAGEINDEX index, const tagRECT* rect, const tagSIZE* size,
                 Target t, HIMAGE* out) {
    c.Sid(sid);
    c.rec.handle = image;
    c.rec.index = index;
    if (rect) c.rec.rects.push_back(*rect);
    if (size) c.rec.size = *size;
    c.rec.bitsPerPixel = t.bpp;
    c.rec.palette = t.palette ? 1 : 0;
    if (out) *out = nullptr;
    return c.Run([&]() -> int {
        int rc = 0;
        // The handle and slot are checked first, so a bad handle is reported even when other
        // arguments are wrong as well.
        const CImage* src = SlotImage(image, index, &rc);
        if (!src) return rc;
        if (!rect || !out) return TESMO_ERR_PARAMETER;
        if ((rc = CheckSize(size)) || (rc = CheckTarget(t.bpp))) return rc;
        tagRECT frame;
        if (!Clip(*src, *rect, &frame)) return TESMO_ERR_PARAMETER;
        CImage* cut = nullptr;
        // Without a region the fill colour is not used, hence the 0.
        if ((rc = Cut(*src, frame, *size, t, nullptr, 0, &cut))) return rc;
        *out = NewPage(cut);
        return TESMO_OK;
    });
}

// The clipped rectangles of a region and their bounding box.
int RegionOf(const CImage* source, const tagRECT* rects, int count, std::vector<tagRECT>* clipped,
             tagRECT* box) {
    if (!ImageLive(source)) return TESMO_ERR_HANDLE;
    if (!rects || count < 1) return TESMO_ERR_PARAMETER;
    for (int i = 0; i < count; ++i) {
        tagRECT r;
        if (!Clip(*source, rects[i], &r)) continue;
        // The first rectangle that survives clipping starts the box. Growing it from the zeroed
        // box would always pull in the image's origin.
        if (clipped->empty()) {
            *box = r;
        } else {
            box->left = std::min(box->left, r.left);
            box->top = std::min(box->top, r.top);
            box->right = std::max(box->right, r.right);
            box->bottom = std::max(box->bottom, r.bottom);
        }
        clipped->push_back(r);
    }
    // Nothing left after clipping is an error, so on success the box has positive width and
    // height, as the divisions in ScaledDpi need.
    return clipped->empty() ? TESMO_ERR_PARAMETER : TESMO_OK;
}

void LogRegion(Call& c, const CImage* source, const tagRECT* rects, int count, const tagSIZE* size) {
    c.rec.handle = source;
    // The count is tested before its conversion to size_t, where a negative value would turn into
    // a huge one.
    if (rects && count > 0) c.rec.rects.assign(rects, rects + std::min<size_t>(count, kLoggedRects));
    if (size) c.rec.size = *size;
}

int TransformRegion(Call& c, const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                    Target t, uint32_t colour, CImage** out) {
    LogRegion(c, source, rects, count, size);
    c.rec.bitsPerPixel = t.bpp;
    c.rec.palette = t.palette ? 1 : 0;
    c.rec.colour = colour;
    if (out) *out = nullptr;
    return c.Run([&]() -> int {
        std::vector<tagRECT> region;
        tagRECT box{};
        if (int rc = RegionOf(source, rects, count, &region, &box)) return rc;
        if (!out) return TESMO_ERR_PARAMETER;
        if (int rc = CheckSize(size)) return rc;
        if (int rc = CheckTarget(t.bpp)) return rc;
        // The box becomes the frame that is scaled to the requested size, while the region decides
        // which result pixels come from the source.
        return Cut(*source, box, *size, t, &region, colour, out);
    });
}

} // namespace

int kRecGetImgInfo(KSID sid, HIMAGE image, IMAGEINDEX index, IMG_INFO* info) {
    Call c("kRecGetImgInfo");
    c.Sid(sid);
    c.rec.handle = image;
    c.rec.index = index;
    return c.Run([&]() -> int {
        int rc = 0;
        const CImage* src = SlotImage(image, index, &rc);
        if (!src) return rc;
        if (!info) return TESMO_ERR_PARAMETER;
        FillInfo(*src, info);
        return TESMO_OK;
    });
}

int kRecTransformImg(KSID sid, HIMAGE image, IMAGEINDEX index, const tagRECT* rect, const tagSIZE* size,
                     uint16_t bitsPerPixel, HIMAGE* out) {
    Call c("kRecTransformImg");
    return TransformImg(c, sid, image, index, rect, size, {bitsPerPixel, false}, out);
}

int kRecTransformImgPalette(KSID sid, HIMAGE image, IMAGEINDEX index, const tagRECT* rect,
                            const tagSIZE* size, HIMAGE* out) {
    Call c("kRecTransformImgPalette");
    return TransformImg(c, sid, image, index, rect, size, {8, true}, out);
}

int ImgTransformRegion(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                       int bitsPerPixel, uint32_t colour, CImage** out) {
    Call c("ImgTransformRegion");
    return TransformRegion(c, source, rects, count, size, {bitsPerPixel, false}, colour, out);
}

int ImgTransformRegionPalette(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                              uint32_t colour, CImage** out) {
    Call c("ImgTransformRegionPalette");
    return TransformRegion(c, source, rects, count, size, {8, true}, colour, out);
}

int ImgGetTransformRegionInfo(const CImage* source, const tagRECT* rects, int count, const tagSIZE* size,
                              int bitsPerPixel, int palette, IMG_INFO* info) {
    Call c("ImgGetTransformRegionInfo");
    LogRegion(c, source, rects, count, size);
    c.rec.bitsPerPixel = bitsPerPixel;
    c.rec.palette = palette;
    return c.Run([&]() -> int {
        std::vector<tagRECT> region;
        tagRECT box{};
        if (int rc = RegionOf(source, rects, count, &region, &box)) return rc;
        if (!info) return TESMO_ERR_PARAMETER;
        if (int rc = CheckSize(size)) return rc;
        // The palette flag counts only at 8 bits. At 1 or 24 it is dropped without an error, and
        // IsPalette is reported as 0.
        Target t{bitsPerPixel, palette != 0 && bitsPerPixel == 8};
        if (int rc = CheckTarget(t.bpp)) return rc;
        if (int rc = CheckForm(size->cx, size->cy, t.bpp)) return rc;
        // Written only after every check has passed, so a failed call leaves the caller's record
        // untouched. Clearing the whole structure also zeroes the reserved bytes.
        std::memset(info, 0, sizeof *info);
        info->Size = *size;
        // Uses the same box and the same rounding as Cut, so the resolution reported here equals
        // that of the image the cut makes.
        info->DPI = {ScaledDpi(source->dpiX, size->cx, box.right - box.left),
                     ScaledDpi(source->dpiY, size->cy, box.bottom - box.top)};
        info->BytesPerLine = StrideOf(size->cx, t.bpp);
        info->IsPalette = t.palette ? 1 : 0;
        info->BitsPerPixel = static_cast<uint16_t>(t.bpp);
        return TESMO_OK;
    });
}

// ---- pixel areas and palettes ----------------------------------------------------------------------

int kRecSetImgFormat(KSID sid, uint32_t rowAlignment, uint32_t rowOrder, uint32_t bitOrder) {
    Call c("kRecSetImgFormat");
    c.Sid(sid);
    c.rec.values[0] = rowAlignment;
    c.rec.values[1] = rowOrder;
    c.rec.values[2] = bitOrder;
    return c.Run([&]() -> int {
        bool alignmentKnown =
            rowAlignment == 0 || rowAlignment == 1 || rowAlignment == 2 || rowAlignment == 4;
        // All three values are checked before any is stored, so a bad one leaves the collection's
        // format as it was.
        if (!alignmentKnown || rowOrder > IMG_ROWS_BOTTOM_UP || bitOrder > IMG_BITS_INVERTED)
            return TESMO_ERR_PARAMETER;
        ChangeSettings(sid, [&](Settings& s) { s.imgFormat = {rowAlignment, rowOrder, bitOrder}; });
        return TESMO_OK;
    });
}

int kRecGetImgArea(KSID sid, HIMAGE image, IMAGEINDEX index, const void* reserved1, const void* reserved2,
                   IMG_INFO* info, void** pixels) {
    Call c("kRecGetImgArea");
    c.Sid(sid);
    c.rec.handle = image;
    c.rec.index = index;
    if (pixels) *pixels = nullptr;
    return c.Run([&]() -> int {
        int rc = 0;
        const CImage* src = SlotImage(image, index, &rc);
        if (!src) return rc;
        if (reserved1 || reserved2 || !info || !pixels) return TESMO_ERR_PARAMETER;
        std::array<uint32_t, 3> format = SettingsOf(sid).imgFormat;
        uint32_t alignment = format[0] ? format[0] : 4;
        bool bottomUp = format[1] == IMG_ROWS_BOTTOM_UP;
        // Inversion applies to 1-bit images only; at other depths the setting is ignored.
        bool inverted = format[2] == IMG_BITS_INVERTED && src->bpp == 1;

        // `used` is the bytes of a row that hold pixels, and `stride` rounds that up to the
        // alignment. A 1-bit row of 10 pixels uses 2 bytes and takes 4 with alignment 4, or 2 with
        // alignment 1 or 2.
        size_t used = (static_cast<size_t>(src->width) * src->bpp + 7) / 8;
        size_t stride = (used + alignment - 1) / alignment * alignment;
        size_t bytes = stride * static_cast<size_t>(src->height);
        // Zeroed memory matters because only `used` bytes of each row are copied, so the alignment
        // padding stays 0. The block comes from calloc and has to be released with free, as
        // kRecFree does.
        uint8_t* area = static_cast<uint8_t*>(std::calloc(bytes, 1));
        if (!area) return TESMO_ERR_MEMORY;
        // The bits of the last byte of a row that hold pixels; the rest stay 0.
        uint8_t lastMask = static_cast<uint8_t>(0xFF << ((8 - (src->width * src->bpp) % 8) % 8));
        for (int32_t y = 0; y < src->height; ++y) {
            const uint8_t* from = src->pixels.data() + static_cast<size_t>(y) * src->stride;
            // For bottom-up order source row 0 goes to the last row of the block.
            uint8_t* to = area + stride * static_cast<size_t>(bottomUp ? src->height - 1 - y : y);
            std::memcpy(to, from, used);
            if (inverted) {
                for (size_t i = 0; i < used; ++i) to[i] = static_cast<uint8_t>(~to[i]);
                // Inverting also flips the unused bits at the end of the row. At 10 pixels the
                // mask is 0xC0, which keeps the two pixel bits and clears the other six.
                to[used - 1] &= lastMask;
            }
        }
        // The block is registered before the caller gets it, since kRecFree accepts registered
        // addresses only. If registering throws, the block is freed here.
        try {
            Images().areas.emplace(area, bytes);
        } catch (...) {
            std::free(area);
            throw;
        }
        FillInfo(*src, info);
        // Replaces the row length from FillInfo, because the block's alignment may differ from the
        // image's own.
        info->BytesPerLine = static_cast<uint32_t>(stride);
        *pixels = area;
        // On success the record names the new block instead of the image, so it can be matched
        // with the later kRecFree.
        c.rec.handle = area;
        return TESMO_OK;
    });
}

int kRecGetImgPalette(KSID sid, HIMAGE image, IMAGEINDEX index, uint8_t* palette) {
    Call c("kRecGetImgPalette");
    c.Sid(sid);
    c.rec.handle = image;
    c.rec.index = index;
    return c.Run([&]() -> int {
        int rc = 0;
        const CImage* src = SlotImage(image, index, &rc);
        if (!src) return rc;
        if (!palette) return TESMO_ERR_PARAMETER;
        std::array<uint8_t, 768> colours{};
        PaletteOf(*src, colours);
        // The caller's buffer must hold 768 bytes; its size cannot be checked here.
        std::memcpy(palette, colours.data(), 768);
        return TESMO_OK;
    });
}

int kRecFree(void* pixels) {
    Call c("kRecFree");
    c.rec.handle = pixels;
    return c.Run([&]() -> int {
        auto it = Images().areas.find(pixels);
        // An address that is not registered, such as one already freed, is refused without being
        // dereferenced or passed to free.
        if (!pixels || it == Images().areas.end()) return TESMO_ERR_HANDLE;
        Images().areas.erase(it);
        std::free(pixels);
        return TESMO_OK;
    });
}
