// Uncompressed Windows bitmaps of 1, 8 and 24 bits per pixel: always available, so every build
// can write and read back page images.
#include "ImageCore.h"

#include <cstring>

namespace tesmo::detail {

namespace {

constexpr size_t kFileHeader = 14;
constexpr size_t kInfoHeader = 40;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Pixels per metre and dots per inch.
int32_t DpiOf(int32_t ppm) { return ppm > 0 ? SaneDpi(ppm * 0.0254, kDefaultDpi) : kDefaultDpi; }
uint32_t PpmOf(int32_t dpi) { return static_cast<uint32_t>((static_cast<int64_t>(dpi) * 10000 + 127) / 254); }

} // namespace

int BmpLoad(const uint8_t* data, size_t size, CImage** out) {
    *out = nullptr;
    if (size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M') return TESMO_ERR_FORMAT;
    uint64_t offBits = U32(data + 10);
    uint64_t infoSize = U32(data + 14);
    if (infoSize < kInfoHeader || kFileHeader + infoSize > size) return TESMO_ERR_FORMAT;
    const uint8_t* info = data + kFileHeader;
    int64_t width = static_cast<int32_t>(U32(info + 4));
    int64_t height = static_cast<int32_t>(U32(info + 8));
    int bpp = U16(info + 14);
    if (U16(info + 12) != 1 || U32(info + 16) != 0) return TESMO_ERR_FORMAT; // planes, compression
    if (bpp != 1 && bpp != 8 && bpp != 24) return TESMO_ERR_FORMAT;
    bool bottomUp = height > 0;
    if (height < 0) height = -height;
    if (width < 1 || height < 1) return TESMO_ERR_FORMAT;
    if (int rc = CheckForm(width, height, bpp)) return rc == TESMO_ERR_MEMORY ? rc : TESMO_ERR_FORMAT;

    uint64_t entries = 0;
    if (bpp <= 8) {
        uint64_t used = U32(info + 32);
        entries = used ? used : (1u << bpp);
        if (entries > (1u << bpp)) return TESMO_ERR_FORMAT;
        if (kFileHeader + infoSize + entries * 4 > size) return TESMO_ERR_FORMAT;
    }
    uint64_t stride = (static_cast<uint64_t>(width) * bpp + 31) / 32 * 4;
    if (offBits > size || stride * static_cast<uint64_t>(height) > size - offBits) return TESMO_ERR_FORMAT;

    CImage* image = nullptr;
    if (int rc = MakeImage(static_cast<int32_t>(width), static_cast<int32_t>(height), bpp, &image)) return rc;
    image->dpiX = DpiOf(static_cast<int32_t>(U32(info + 24)));
    image->dpiY = DpiOf(static_cast<int32_t>(U32(info + 28)));

    const uint8_t* table = data + kFileHeader + infoSize;
    auto entry = [&](uint64_t i) -> uint32_t { // 0x00BBGGRR; missing entries are black
        if (i >= entries) return 0;
        const uint8_t* p = table + i * 4;
        return p[2] | (p[1] << 8) | (static_cast<uint32_t>(p[0]) << 16);
    };
    bool invertBits = false;
    if (bpp == 1) {
        invertBits = GreyOf(entry(0)) < GreyOf(entry(1)); // here 1 is black: flip when 0 is the darker
    } else if (bpp == 8) {
        bool ramp = entries == 256;
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = entry(i);
            image->palette[i * 3] = c & 0xFF;
            image->palette[i * 3 + 1] = (c >> 8) & 0xFF;
            image->palette[i * 3 + 2] = (c >> 16) & 0xFF;
            if (c != (i | (i << 8) | (i << 16))) ramp = false;
        }
        image->hasPalette = !ramp; // a grey ramp is a grey image
        if (ramp) image->palette.fill(0);
    }

    size_t used = static_cast<size_t>((static_cast<uint64_t>(width) * bpp + 7) / 8);
    for (int64_t y = 0; y < height; ++y) {
        const uint8_t* from = data + offBits + stride * static_cast<uint64_t>(bottomUp ? height - 1 - y : y);
        uint8_t* to = image->pixels.data() + static_cast<size_t>(y) * image->stride;
        if (bpp == 24) {
            for (int64_t x = 0; x < width; ++x) {
                to[x * 3] = from[x * 3 + 2];
                to[x * 3 + 1] = from[x * 3 + 1];
                to[x * 3 + 2] = from[x * 3];
            }
        } else {
            std::memcpy(to, from, used);
            if (invertBits)
                for (size_t i = 0; i < used; ++i) to[i] = static_cast<uint8_t>(~to[i]);
        }
    }
    ClearPadding(*image);
    *out = image;
    return TESMO_OK;
}

int BmpSave(const CImage& image, std::vector<uint8_t>* bytes) {
    std::vector<uint8_t>& out = *bytes;
    out.clear();
    uint32_t entries = image.bpp == 24 ? 0 : (image.bpp == 1 ? 2 : 256);
    uint64_t stride = StrideOf(image.width, image.bpp);
    uint64_t offBits = kFileHeader + kInfoHeader + entries * 4;
    uint64_t total = offBits + stride * static_cast<uint64_t>(image.height);
    if (total > 0xFFFFFFFFu) return TESMO_ERR_UNSUPPORTED;
    out.reserve(static_cast<size_t>(total));
    out.push_back('B');
    out.push_back('M');
    Put32(out, static_cast<uint32_t>(total));
    Put32(out, 0);
    Put32(out, static_cast<uint32_t>(offBits));
    Put32(out, kInfoHeader);
    Put32(out, static_cast<uint32_t>(image.width));
    Put32(out, static_cast<uint32_t>(image.height)); // positive: rows bottom-up
    Put16(out, 1);
    Put16(out, image.bpp);
    Put32(out, 0); // no compression
    Put32(out, static_cast<uint32_t>(stride * image.height));
    Put32(out, PpmOf(image.dpiX));
    Put32(out, PpmOf(image.dpiY));
    Put32(out, entries);
    Put32(out, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        uint8_t r, g, b;
        if (image.bpp == 1) { // entry 0 white, entry 1 black, as the bits are stored
            r = g = b = i ? 0 : 255;
        } else if (image.hasPalette) {
            r = image.palette[i * 3];
            g = image.palette[i * 3 + 1];
            b = image.palette[i * 3 + 2];
        } else {
            r = g = b = static_cast<uint8_t>(i);
        }
        out.push_back(b);
        out.push_back(g);
        out.push_back(r);
        out.push_back(0);
    }
    for (int32_t y = image.height - 1; y >= 0; --y) {
        const uint8_t* row = image.pixels.data() + static_cast<size_t>(y) * image.stride;
        if (image.bpp == 24) {
            size_t start = out.size();
            for (int32_t x = 0; x < image.width; ++x) {
                out.push_back(row[x * 3 + 2]);
                out.push_back(row[x * 3 + 1]);
                out.push_back(row[x * 3]);
            }
            out.resize(start + stride, 0);
        } else {
            out.insert(out.end(), row, row + stride);
        }
    }
    return TESMO_OK;
}

} // namespace tesmo::detail
