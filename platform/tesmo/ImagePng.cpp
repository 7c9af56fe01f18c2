// PNG files through libpng, unless the build turned PNG off. libpng reports errors by longjmp, so the
// functions that call it keep every C++ object they own outside the jump's reach: the objects
// live in the caller's frame and only plain calls happen after setjmp.
#include "ImageCore.h"

#ifdef TESMO_HAVE_PNG

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace tesmo::detail {

namespace {

// A cursor over bytes it does not own. `pos` never passes `size`, which keeps the subtraction in
// ReadBytes from wrapping.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t pos;
};

// libpng does not allow its error handler to return. The jump lands at the setjmp of Decode or
// Encode, whichever is running.
[[noreturn]] void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void ReadBytes(png_structp png, png_bytep out, size_t n) {
    Reader* r = static_cast<Reader*>(png_get_io_ptr(png));
    // Comparing with what is left avoids a sum that could overflow: at size 100 and pos 90, a
    // request for 20 exceeds the remaining 10. libpng expects exactly n bytes or an error.
    if (n > r->size - r->pos) png_error(png, "truncated");
    std::memcpy(out, r->data + r->pos, n);
    r->pos += n;
}

void WriteBytes(png_structp png, png_bytep data, size_t n) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bool ok = true;
    // A C++ exception must not unwind through libpng's C frames, so it is caught here and passed
    // on as a libpng error.
    try {
        out->insert(out->end(), data, data + n);
    } catch (...) {
        ok = false;
    }
    if (!ok) png_error(png, "out of memory"); // after the handler has ended
}
// It must exist although it has nothing to do: given a null flush function, libpng falls back to
// one that treats the I/O pointer as a FILE*.
void Flush(png_structp) {}

// What a decode leaves for its caller to turn into an image.
struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int bpp = 0;
    bool hasPalette = false;
    std::array<uint8_t, 768> palette{};
    int32_t dpiX = kDefaultDpi;
    int32_t dpiY = kDefaultDpi;
    std::vector<uint8_t> pixels;
    // These point into `pixels`, so that vector must not be resized or moved while they are in
    // use.
    std::vector<png_bytep> rows;
};

// Reads the file into `d` (sized and allocated in the caller's objects). Only plain data is
// created between setjmp and the end.
int Decode(png_structp png, png_infop info, size_t fileSize, Decoded* d) {
    // An error raised by libpng further down returns here a second time with 1 and becomes
    // TESMO_ERR_FORMAT. A failed resize is a C++ exception instead, which PngLoad catches as
    // TESMO_ERR_MEMORY.
    if (setjmp(png_jmpbuf(png))) return TESMO_ERR_FORMAT;
    png_set_user_limits(png, IMG_MAX_SIDE, IMG_MAX_SIDE);
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &d->width, &d->height, &depth, &colour, &interlace, nullptr, nullptr);

    // Deflate expands at most about 1032 times: a header that claims more pixels than the file
    // could hold is damaged, and is refused before anything is allocated for it.
    uint64_t channels = png_get_channels(png, info);
    // Bytes of one unpacked row plus its filter byte: 1000 pixels of 3 channels at 8 bits give
    // 3001. For a 1000-byte file the limit below is 1105536, so 368 such rows pass and 369 are
    // refused.
    uint64_t rawRow = (static_cast<uint64_t>(d->width) * depth * channels + 7) / 8 + 1;
    if (rawRow * d->height > 1040 * static_cast<uint64_t>(fileSize) + 65536) return TESMO_ERR_FORMAT;

    if (depth == 16) png_set_strip_16(png);
    // Alpha is dropped, not blended with a background.
    if (colour & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    switch (colour) {
    case PNG_COLOR_TYPE_GRAY:
        if (depth == 1) {
            png_set_invert_mono(png); // 0 is black in the file, 1 here
            d->bpp = 1;
        } else {
            // Grey values are scaled to the full range, so a 2-bit 3 becomes 255.
            if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
            d->bpp = 8;
        }
        break;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        d->bpp = 8;
        break;
    case PNG_COLOR_TYPE_PALETTE: {
        // Packed indices are spread to one byte apiece without scaling, since they must still
        // point at the same palette entries. Entries beyond `count` stay black.
        if (depth < 8) png_set_packing(png);
        png_colorp entries = nullptr;
        int count = 0;
        if (!png_get_PLTE(png, info, &entries, &count)) return TESMO_ERR_FORMAT;
        for (int i = 0; i < count && i < 256; ++i) {
            d->palette[i * 3] = entries[i].red;
            d->palette[i * 3 + 1] = entries[i].green;
            d->palette[i * 3 + 2] = entries[i].blue;
        }
        d->hasPalette = true;
        d->bpp = 8;
        break;
    }
    default: // RGB, RGB with alpha
        d->bpp = 24;
        break;
    }
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    // The transformations must be requested before this call, which recomputes the row size that
    // is checked below.
    png_read_update_info(png, info);
    if (int rc = CheckForm(d->width, d->height, d->bpp)) return rc;
    uint32_t stride = StrideOf(static_cast<int32_t>(d->width), d->bpp);
    // libpng will write rows of its own computed length into our buffer, so that length has to
    // match the chosen depth: 10 pixels need 2 bytes at 1 bit and 30 at 24 bits.
    if (png_get_rowbytes(png, info) != (static_cast<uint64_t>(d->width) * d->bpp + 7) / 8)
        return TESMO_ERR_FORMAT;

    png_uint_32 resX = 0, resY = 0;
    int unit = 0;
    // Without the metre unit the chunk gives just a pixel aspect ratio, so the default stays.
    // 11811 per metre times 0.0254 is 299.9994 dots per inch.
    if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_METER) {
        d->dpiX = SaneDpi(resX * 0.0254, kDefaultDpi);
        d->dpiY = SaneDpi(resY * 0.0254, kDefaultDpi);
    }
    d->pixels.resize(static_cast<size_t>(stride) * d->height);
    d->rows.resize(d->height);
    for (png_uint_32 y = 0; y < d->height; ++y)
        d->rows[y] = d->pixels.data() + static_cast<size_t>(y) * stride;
    png_read_image(png, d->rows.data());
    return TESMO_OK;
}

struct Encoded {
    std::vector<png_bytep> rows;
};

int Encode(png_structp png, png_infop info, const CImage& image, Encoded* e) {
    if (setjmp(png_jmpbuf(png))) return TESMO_ERR_FILE;
    int colour = image.bpp == 24    ? PNG_COLOR_TYPE_RGB
                 : image.hasPalette ? PNG_COLOR_TYPE_PALETTE
                                    : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, image.width, image.height, image.bpp == 1 ? 1 : 8, colour, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color entries[256];
    if (colour == PNG_COLOR_TYPE_PALETTE) {
        for (int i = 0; i < 256; ++i)
            entries[i] = {image.palette[i * 3], image.palette[i * 3 + 1], image.palette[i * 3 + 2]};
        png_set_PLTE(png, info, entries, 256);
    }
    auto ppm = [](int32_t dpi) {
        // Adding 127, half the divisor, rounds to nearest: 300 dpi gives 3000127 / 254 = 11811.
        // The 64-bit product cannot overflow.
        return static_cast<png_uint_32>((static_cast<int64_t>(dpi) * 10000 + 127) / 254);
    };
    png_set_pHYs(png, info, ppm(image.dpiX), ppm(image.dpiY), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    // Set after the header is written, as it concerns the rows alone: a 1 is black in CImage, a 0
    // in the file.
    if (image.bpp == 1) png_set_invert_mono(png);
    png_write_image(png, e->rows.data());
    png_write_end(png, nullptr);
    return TESMO_OK;
}

} // namespace

bool PngAvailable() { return true; }

int PngLoad(const uint8_t* data, size_t size, CImage** out) {
    *out = nullptr;
    if (size < 8 || png_sig_cmp(data, 0, 8) != 0) return TESMO_ERR_FORMAT;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return TESMO_ERR_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return TESMO_ERR_MEMORY;
    }
    Reader reader{data, size, 0};
    png_set_read_fn(png, &reader, ReadBytes);
    Decoded d;
    int rc = TESMO_OK;
    try {
        rc = Decode(png, info, size, &d);
    } catch (...) {
        rc = TESMO_ERR_MEMORY;
    }
    // Both structs are released here whether decoding succeeded, jumped or threw; `reader` and `d`
    // are still alive at that point.
    png_destroy_read_struct(&png, &info, nullptr);
    if (rc) return rc;
    d.rows.clear();
    CImage* image = nullptr;
    // Decode sized the pixels as stride times height, which is what AdoptImage requires.
    if ((rc = AdoptImage(static_cast<int32_t>(d.width), static_cast<int32_t>(d.height), d.bpp,
                         std::move(d.pixels), &image)))
        return rc;
    image->dpiX = d.dpiX;
    image->dpiY = d.dpiY;
    image->hasPalette = d.hasPalette;
    image->palette = d.palette;
    ClearPadding(*image);
    *out = image;
    return TESMO_OK;
}

int PngSave(const CImage& image, std::vector<uint8_t>* bytes) {
    // WriteBytes appends, so old contents would end up in front of the file.
    bytes->clear();
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    if (!png) return TESMO_ERR_MEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return TESMO_ERR_MEMORY;
    }
    int rc = TESMO_OK;
    try {
        Encoded e;
        e.rows.resize(static_cast<size_t>(image.height));
        for (int32_t y = 0; y < image.height; ++y)
            e.rows[y] = const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * image.stride);
        // After a failure `bytes` may hold part of a file; kRecSaveImgFW checks the result before
        // it writes them.
        png_set_write_fn(png, bytes, WriteBytes, Flush);
        rc = Encode(png, info, image, &e);
    } catch (...) {
        rc = TESMO_ERR_MEMORY;
    }
    png_destroy_write_struct(&png, &info);
    return rc;
}

} // namespace tesmo::detail

#else

namespace tesmo::detail {
// With this answer kRecOpenImgFileW refuses a PNG file before reading it whole.
bool PngAvailable() { return false; }
int PngLoad(const uint8_t*, size_t, CImage** out) {
    *out = nullptr;
    return TESMO_ERR_UNSUPPORTED;
}
int PngSave(const CImage&, std::vector<uint8_t>*) { return TESMO_ERR_UNSUPPORTED; }
} // namespace tesmo::detail

#endif
