// TIFF files through libtiff, unless the build turned TIFF off: one image per page. Bilevel, grey,
// palette and RGB pages of 8-bit samples in strips are read row by row as they are; every other
// layout libtiff knows is read through its RGBA reader as 24 bits. Rows are decoded in bands and
// the pixels grow with them, so a header that claims a huge page costs nothing before its data
// has been read.
#include "ImageCore.h"

#ifdef TESMO_HAVE_TIFF

#include <tiffio.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace tesmo::detail {

namespace {

constexpr uint32_t kBand = 64;                 // rows per RGBA read
constexpr uint64_t kMaxScanline = 16ull << 20; // bytes of one row as libtiff stores it

// libtiff's handlers belong to the whole process, so they are set once. The default ones print to
// stderr.
void Quiet() {
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

int32_t Resolution(TIFF* tif, ttag_t tag, uint16_t unit) {
    // This must be a float: libtiff writes through an untyped variable argument, and a double here
    // would be filled wrongly.
    float value = 0;
    if (!TIFFGetField(tif, tag, &value)) return kDefaultDpi;
    // Dots per centimetre become dots per inch: 118 gives 299.72. Other units are taken as inches.
    double dpi = unit == RESUNIT_CENTIMETER ? value * 2.54 : value;
    return SaneDpi(dpi, kDefaultDpi);
}

// Rows of 1- and 8-bit samples as stored: bilevel, grey, palette, RGB.
int ReadPlain(TIFF* tif, uint32_t width, uint32_t height, int bpp, bool invert,
              std::vector<uint8_t>* pixels) {
    uint64_t scan = static_cast<uint64_t>(TIFFScanlineSize64(tif));
    uint64_t used = (static_cast<uint64_t>(width) * bpp + 7) / 8;
    // A scanline shorter than `used` would make the memcpy below read past `line`; the upper limit
    // bounds the buffer a damaged header can ask for. A bilevel row of 2550 pixels uses 319 bytes.
    if (scan < used || scan > kMaxScanline) return TESMO_ERR_FORMAT;
    uint32_t stride = StrideOf(static_cast<int32_t>(width), bpp);
    std::vector<uint8_t> line(static_cast<size_t>(scan));
    // Rows are read in rising order because compressed strips can in general not be entered in the
    // middle.
    for (uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tif, line.data(), y, 0) < 0) return TESMO_ERR_FORMAT;
        size_t at = pixels->size();
        pixels->resize(at + stride, 0);
        // Taken afresh for each row, since the resize may have moved the buffer.
        uint8_t* row = pixels->data() + at;
        std::memcpy(row, line.data(), static_cast<size_t>(used));
        // Whole bytes are flipped, including unused bits after the last pixel; ClearPadding in
        // TiffLoad resets those.
        if (invert)
            for (uint64_t i = 0; i < used; ++i) row[i] = static_cast<uint8_t>(~row[i]);
    }
    return TESMO_OK;
}

// Any other layout, as RGB.
int ReadRgba(TIFF* tif, uint32_t width, uint32_t height, std::vector<uint8_t>* pixels) {
    char message[1024] = {};
    if (!TIFFRGBAImageOK(tif, message)) return TESMO_ERR_FORMAT;
    TIFFRGBAImage img;
    if (!TIFFRGBAImageBegin(&img, tif, 0, message)) return TESMO_ERR_FORMAT;
    // libtiff would otherwise deliver the rows bottom-up, while CImage keeps them top-down.
    img.req_orientation = ORIENTATION_TOPLEFT;
    int rc = TESMO_OK;
    try {
        uint32_t stride = StrideOf(static_cast<int32_t>(width), 24);
        // One band buffer is reused throughout: a width of 10000 takes 640000 words, however tall
        // the page is.
        std::vector<uint32_t> band(static_cast<size_t>(width) * kBand);
        // A height of 150 is read as bands starting at 0, 64 and 128 with 64, 64 and 22 rows.
        for (uint32_t y0 = 0; y0 < height && rc == TESMO_OK; y0 += kBand) {
            uint32_t rows = std::min(kBand, height - y0);
            img.row_offset = static_cast<int>(y0);
            img.col_offset = 0;
            if (!TIFFRGBAImageGet(&img, band.data(), width, rows)) {
                rc = TESMO_ERR_FORMAT;
                break;
            }
            for (uint32_t r = 0; r < rows; ++r) {
                size_t at = pixels->size();
                pixels->resize(at + stride, 0);
                uint8_t* row = pixels->data() + at;
                const uint32_t* from = band.data() + static_cast<size_t>(r) * width;
                for (uint32_t x = 0; x < width; ++x) {
                    // The macros pick the colours out of the packed word independently of the
                    // machine's byte order. The alpha part is left out.
                    row[x * 3] = static_cast<uint8_t>(TIFFGetR(from[x]));
                    row[x * 3 + 1] = static_cast<uint8_t>(TIFFGetG(from[x]));
                    row[x * 3 + 2] = static_cast<uint8_t>(TIFFGetB(from[x]));
                }
            }
        }
    } catch (...) {
        // Frees what TIFFRGBAImageBegin allocated, which has no destructor to do it.
        TIFFRGBAImageEnd(&img);
        throw;
    }
    TIFFRGBAImageEnd(&img);
    return rc;
}

// The file's bytes as libtiff's client I/O.
struct Source {
    // Borrows the bytes that IMGFILE owns. After a successful open the Source itself belongs to
    // the libtiff handle.
    const uint8_t* data;
    uint64_t size;
    uint64_t pos;
};

tmsize_t SourceRead(thandle_t h, void* buffer, tmsize_t n) {
    Source* s = static_cast<Source*>(h);
    // SourceSeek may leave `pos` beyond the end, so this test has to come before the subtraction.
    // A read across the end returns the bytes that are left.
    if (n <= 0 || s->pos >= s->size) return 0;
    uint64_t take = std::min<uint64_t>(static_cast<uint64_t>(n), s->size - s->pos);
    std::memcpy(buffer, s->data + s->pos, static_cast<size_t>(take));
    s->pos += take;
    return static_cast<tmsize_t>(take);
}

tmsize_t SourceWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t SourceSeek(thandle_t h, toff_t offset, int whence) {
    Source* s = static_cast<Source*>(h);
    uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->size : 0;
    // Refuses a sum that would wrap round to a small position. A seek of 0 from the end of a
    // 500-byte file returns 500.
    if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
    s->pos = base + offset;
    return s->pos;
}

// TIFFClose calls this, so closing the handle also frees the Source; the file's bytes stay with
// IMGFILE.
int SourceClose(thandle_t h) {
    delete static_cast<Source*>(h);
    return 0;
}

toff_t SourceSize(thandle_t h) { return static_cast<Source*>(h)->size; }

// Returning 1 lets libtiff use the memory directly, which is why the bytes must outlive the
// handle.
int SourceMap(thandle_t h, void** base, toff_t* size) {
    Source* s = static_cast<Source*>(h);
    *base = const_cast<uint8_t*>(s->data);
    *size = s->size;
    return 1;
}

void SourceUnmap(thandle_t, void*, toff_t) {}

} // namespace

bool TiffAvailable() { return true; }

int TiffOpen(const uint8_t* data, size_t size, void** tiff, uint32_t* count) {
    Quiet();
    *tiff = nullptr;
    Source* source = new Source{data, size, 0};
    // libtiff reads through the copy of the file the kernel holds, mapped from memory: a file
    // changed or cut short on disk while open cannot disturb it.
    TIFF* tif = TIFFClientOpen("image", "r", source, SourceRead, SourceWrite, SourceSeek, SourceClose,
                               SourceSize, SourceMap, SourceUnmap);
    if (!tif) { // a failed open never calls the close procedure
        delete source;
        return TESMO_ERR_FORMAT;
    }
    tdir_t pages = TIFFNumberOfDirectories(tif);
    if (pages == 0) {
        // This releases `source` through SourceClose, so a delete here would free it twice.
        TIFFClose(tif);
        return TESMO_ERR_FORMAT;
    }
    *tiff = tif;
    *count = pages;
    return TESMO_OK;
}

void TiffClose(void* tiff) {
    if (tiff) TIFFClose(static_cast<TIFF*>(tiff));
}

int TiffLoad(void* tiff, uint32_t number, CImage** out) {
    *out = nullptr;
    TIFF* tif = static_cast<TIFF*>(tiff);
    // This selects the page on the handle itself: the tag reads and pixel reads that follow refer
    // to it until another page is selected.
    if (!TIFFSetDirectory(tif, static_cast<tdir_t>(number))) return TESMO_ERR_FORMAT;
    uint32_t width = 0, height = 0;
    uint16_t bps = 1, spp = 1, photometric = 0, planar = PLANARCONFIG_CONTIG, unit = RESUNIT_INCH;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return TESMO_ERR_FORMAT;
    // The defaulted form supplies the standard value when a tag is absent, for example 1 bit and 1
    // sample. Width and height have no default and are required above.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &spp);
    TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &planar);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) photometric = PHOTOMETRIC_MINISWHITE;

    // With separate planes a scanline holds one colour only, which ReadPlain could not use; with a
    // single sample the two arrangements are the same.
    bool plain = !TIFFIsTiled(tif) && (spp == 1 || planar == PLANARCONFIG_CONTIG);
    bool grey = photometric == PHOTOMETRIC_MINISWHITE || photometric == PHOTOMETRIC_MINISBLACK;
    int bpp = 24;
    bool invert = false, palette = false;
    if (plain && spp == 1 && bps == 1 && grey) {
        bpp = 1;
        invert = photometric == PHOTOMETRIC_MINISBLACK; // here 1 is black
    } else if (plain && spp == 1 && bps == 8 && grey) {
        bpp = 8;
        // 8-bit pixels in CImage have 0 as black, so a min-is-white file is flipped: 0 becomes
        // 255.
        invert = photometric == PHOTOMETRIC_MINISWHITE;
    } else if (plain && spp == 1 && bps == 8 && photometric == PHOTOMETRIC_PALETTE) {
        bpp = 8;
        palette = true;
    } else if (plain && spp == 3 && bps == 8 && photometric == PHOTOMETRIC_RGB) {
        bpp = 24;
    } else {
        // Tiled pages, 4- or 16-bit samples and other colour models end here; `bpp` is still 24,
        // which is what ReadRgba produces.
        plain = false;
    }
    // A side of 0 is a parameter error to CheckForm, but here it comes from the file, so it is
    // reported as a format error.
    if (int rc = CheckForm(width, height, bpp)) return rc == TESMO_ERR_MEMORY ? rc : TESMO_ERR_FORMAT;

    std::array<uint8_t, 768> colours{};
    if (palette) {
        uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
        if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b) || !r || !g || !b) return TESMO_ERR_FORMAT;
        for (int i = 0; i < 256; ++i) {
            // Colour map entries have 16 bits and the high byte is kept: 65535 becomes 255. The
            // arrays belong to libtiff, so the colours are copied out.
            colours[i * 3] = static_cast<uint8_t>(r[i] >> 8);
            colours[i * 3 + 1] = static_cast<uint8_t>(g[i] >> 8);
            colours[i * 3 + 2] = static_cast<uint8_t>(b[i] >> 8);
        }
    }
    // Starts empty because both readers append, one stride per row; after `height` rows it has the
    // size AdoptImage requires.
    std::vector<uint8_t> pixels;
    int rc =
        plain ? ReadPlain(tif, width, height, bpp, invert, &pixels) : ReadRgba(tif, width, height, &pixels);
    if (rc) return rc;
    CImage* image = nullptr;
    if ((rc = AdoptImage(static_cast<int32_t>(width), static_cast<int32_t>(height), bpp, std::move(pixels),
                         &image)))
        return rc;
    image->dpiX = Resolution(tif, TIFFTAG_XRESOLUTION, unit);
    image->dpiY = Resolution(tif, TIFFTAG_YRESOLUTION, unit);
    image->hasPalette = palette;
    image->palette = colours;
    ClearPadding(*image);
    *out = image;
    return TESMO_OK;
}

int TiffSave(const CImage& image, const std::string& path, bool append) {
    Quiet();
    TIFF* tif = TIFFOpen(path.c_str(), append ? "a" : "w");
    // An append opens the copy of the old file that Replace made, so failure there is put down to
    // its contents; for a new file it is put down to the path.
    if (!tif) return append ? TESMO_ERR_FORMAT : TESMO_ERR_FILE;
    int rc = TESMO_OK;
    try {
        // The tag is matched to the way CImage stores values, 1 as black at 1 bit and 0 as black
        // at 8 bits, so the rows go out without inversion.
        uint16_t photometric = image.bpp == 1     ? PHOTOMETRIC_MINISWHITE
                               : image.bpp == 24  ? PHOTOMETRIC_RGB
                               : image.hasPalette ? PHOTOMETRIC_PALETTE
                                                  : PHOTOMETRIC_MINISBLACK;
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(image.width));
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(image.height));
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(image.bpp == 1 ? 1 : 8));
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(image.bpp == 24 ? 3 : 1));
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, photometric);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, static_cast<uint16_t>(PLANARCONFIG_CONTIG));
        TIFFSetField(tif, TIFFTAG_COMPRESSION, static_cast<uint16_t>(COMPRESSION_NONE));
        TIFFSetField(tif, TIFFTAG_SUBFILETYPE, static_cast<uint32_t>(FILETYPE_PAGE));
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, static_cast<uint16_t>(RESUNIT_INCH));
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(image.dpiX));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(image.dpiY));
        // The default is worked out from the row size, so width, bits and samples must be set
        // before it.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));
        std::vector<uint16_t> map(768);
        if (photometric == PHOTOMETRIC_PALETTE) {
            for (int i = 0; i < 256; ++i)
                for (int c = 0; c < 3; ++c)
                    map[c * 256 + i] = static_cast<uint16_t>(image.palette[i * 3 + c] * 257);
            // The map is laid out as 256 reds, 256 greens, then 256 blues. Multiplying by 257
            // takes 255 to 65535 and 128 to 32896, and the shift by 8 in TiffLoad gives the same
            // byte back.
            TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
        }
        std::vector<uint8_t> line(image.stride);
        for (int32_t y = 0; y < image.height && rc == TESMO_OK; ++y) {
            // libtiff takes a writable buffer and may change it, so it gets a copy and the shared
            // image stays as it is.
            std::memcpy(line.data(), image.pixels.data() + static_cast<size_t>(y) * image.stride,
                        image.stride);
            if (TIFFWriteScanline(tif, line.data(), static_cast<uint32_t>(y), 0) < 0) rc = TESMO_ERR_FILE;
        }
        // Written explicitly because TIFFClose returns no result, so a failure at that point would
        // go unnoticed.
        if (rc == TESMO_OK && !TIFFWriteDirectory(tif)) rc = TESMO_ERR_FILE;
    } catch (...) {
        TIFFClose(tif);
        throw;
    }
    // The file has to be closed before Replace syncs and renames it.
    TIFFClose(tif);
    return rc;
}

} // namespace tesmo::detail

#else

namespace tesmo::detail {
bool TiffAvailable() { return false; }
int TiffOpen(const uint8_t*, size_t, void** tiff, uint32_t*) {
    *tiff = nullptr;
    return TESMO_ERR_UNSUPPORTED;
}
int TiffLoad(void*, uint32_t, CImage** out) {
    *out = nullptr;
    return TESMO_ERR_UNSUPPORTED;
}
// Still called in this build, with a null handle, when a BMP or PNG file is closed.
void TiffClose(void*) {}
int TiffSave(const CImage&, const std::string&, bool) { return TESMO_ERR_UNSUPPORTED; }
} // namespace tesmo::detail

#endif
