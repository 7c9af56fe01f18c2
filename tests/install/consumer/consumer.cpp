// A program of another project, built against the installed library only: it stores a recognised
// page whose image is a scanned TIFF page of 300 dpi, cuts a zone's region out of that image, reads
// and frees what the library hands out with the kernel library's functions, and reads the page back.
//
//   vantu_consumer folder
//
// Prints "consumer: ok" and exits 0 when everything came back as stored; otherwise names what
// failed and exits 1.
#include <VantuPage.h>
#include <VantuPhysImages.h>
#include <VantuPhysLists.h>
#include <VantuPhysPage.h>
#include <VantuPhysZones.h>
#include <VantuStorage.h>
#include <tesmo/image.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int32_t kDpi = 300;
constexpr int32_t kWidth = 2550; // a Letter page at 300 dpi
constexpr int32_t kHeight = 3300;
// A black block on the page, in pixels: one inch square, one inch from the left and top edges.
constexpr int32_t kInkLeft = 300, kInkTop = 300, kInkRight = 600, kInkBottom = 600;

bool Fail(const char* what) {
    const char* message = nullptr;
    const RECERR rc = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    std::printf("consumer: %s failed (last error 0x%08x \"%s\")\n", what, static_cast<unsigned>(rc),
                message ? message : "");
    return false;
}
bool Ok(RECERR rc, const char* what) { return rc == L_OK || Fail(what); }
bool Is(bool condition, const char* what) { return condition || Fail(what); }

void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// A bilevel, uncompressed, one-strip TIFF page as a scanner writes it (1 is black), with the ink
// block set.
bool WriteScan(const std::string& path) {
    const uint32_t stride = (kWidth + 7) / 8;
    const uint32_t bytes = stride * kHeight;
    struct Tag {
        uint16_t tag, type;
        uint32_t value;
    };
    const uint32_t entries = 12;
    const uint32_t rationals = 8 + 2 + entries * 12 + 4;
    const uint32_t pixels = rationals + 16;
    const Tag tags[entries] = {
        {256, 4, kWidth},  {257, 4, kHeight},   {258, 3, 1},
        {259, 3, 1}, // size, 1 bit, no compression
        {262, 3, 0},       {273, 4, pixels},    {277, 3, 1},
        {278, 4, kHeight}, // white is 0; one strip
        {279, 4, bytes},   {282, 5, rationals}, {283, 5, rationals + 8},
        {296, 3, 2}, // 300 / 1 per inch
    };
    std::vector<uint8_t> b = {'I', 'I', 42, 0};
    Put32(b, 8);
    Put16(b, entries);
    for (const Tag& t : tags) {
        Put16(b, t.tag);
        Put16(b, t.type);
        Put32(b, 1);
        if (t.type == 3) {
            Put16(b, static_cast<uint16_t>(t.value));
            Put16(b, 0);
        } else {
            Put32(b, t.value);
        }
    }
    Put32(b, 0);
    for (int i = 0; i < 2; ++i) {
        Put32(b, kDpi);
        Put32(b, 1);
    }
    std::vector<uint8_t> image(bytes, 0);
    for (int32_t y = kInkTop; y < kInkBottom; ++y)
        for (int32_t x = kInkLeft; x < kInkRight; ++x)
            image[y * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    b.insert(b.end(), image.begin(), image.end());
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    return std::fclose(f) == 0 && written;
}

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// Black pixels of a 1-bit pixel area.
long BlackPixels(const IMG_INFO& info, const void* pixels) {
    const uint8_t* p = static_cast<const uint8_t*>(pixels);
    long n = 0;
    for (int32_t y = 0; y < info.Size.cy; ++y)
        for (int32_t x = 0; x < info.Size.cx; ++x) n += (p[y * info.BytesPerLine + x / 8] >> (7 - x % 8)) & 1;
    return n;
}

bool Store(const std::u16string& pagePath, const std::string& scan) {
    const _LS_OBJID page = L_NewVantuPage(pagePath.c_str(), 0);
    if (!Is(page != 0, "L_NewVantuPage")) return false;
    _LS_LETTER letter;
    std::memset(&letter, 0, sizeof letter);
    letter.code = u'A';
    letter.rect = tagRECT{1440, 1440, 2880, 2880};
    const _LS_OBJID physical = L_PGAddPhysicalPage(page, 1, &letter);
    if (!Is(physical != 0, "L_PGAddPhysicalPage")) return false;

    // The page image: the scanned file, and its description as the kernel reads it.
    const _LS_OBJID image = L_PPGAddPImage(physical);
    if (!Is(image != 0, "L_PPGAddPImage")) return false;
    const std::u16string scanPath = Wide(scan);
    IMG_INFO info;
    std::memset(&info, 0, sizeof info);
    if (!Ok(L_PISetFileImage(image, scanPath.c_str(), 0), "L_PISetFileImage") ||
        !Ok(L_PIGetImgInfo(image, &info), "L_PIGetImgInfo") ||
        !Is(info.Size.cx == kWidth && info.Size.cy == kHeight && info.DPI.cx == kDpi &&
                info.BitsPerPixel == 1,
            "the page image's description") ||
        !Ok(L_PISetImageInfo(image, info), "L_PISetImageInfo"))
        return false;
    HIMAGE held = nullptr;
    if (!Ok(L_PIGetHImg(image, &held), "L_PIGetHImg") || !Is(held != nullptr, "the page image's handle") ||
        !Ok(L_PIReleaseHImg(image), "L_PIReleaseHImg"))
        return false;

    // A zone over the ink block and as much white beside it: two inches by one, in 1/1440 inch.
    const _LS_OBJID zone = L_PPGAddPZone(physical);
    if (!Is(zone != 0, "L_PPGAddPZone")) return false;
    if (!Ok(L_PZSetShape(zone, _LS_SHAPE{tagRECT{1440, 1440, 4320, 2880}, 0, nullptr}), "L_PZSetShape") ||
        !Ok(L_PZSetPImageId(zone, image), "L_PZSetPImageId"))
        return false;

    // The zone's cut: an image of the kernel library, described, read and freed with its functions.
    HIMAGE cut = nullptr;
    if (!Ok(L_PZGetHImg(zone, &cut, 0xFFFFFFFFu, 0xFFFFFFFFu, 0), "L_PZGetHImg") ||
        !Is(cut != nullptr, "the cut"))
        return false;
    IMG_INFO cutInfo;
    std::memset(&cutInfo, 0, sizeof cutInfo);
    void* pixels = nullptr;
    bool good =
        Is(kRecGetImgInfo(kGetSID(), cut, IMG_SLOT_MAIN, &cutInfo) == 0, "kRecGetImgInfo") &&
        Is(cutInfo.Size.cx == 600 && cutInfo.Size.cy == 300 && cutInfo.BitsPerPixel == 1, "the cut's size") &&
        Is(kRecGetImgArea(kGetSID(), cut, IMG_SLOT_MAIN, nullptr, nullptr, &cutInfo, &pixels) == 0,
           "kRecGetImgArea") &&
        Is(BlackPixels(cutInfo, pixels) == 300L * 300L, "the cut's ink");
    if (pixels && kRecFree(pixels) != 0) good = Fail("kRecFree");
    if (kRecFreeImg(cut) != 0) good = Fail("kRecFreeImg");
    if (!good) return false;

    // The zone's pixels as an area the library hands out and takes back.
    IMG_INFO areaInfo;
    std::memset(&areaInfo, 0, sizeof areaInfo);
    void* area = nullptr;
    void* palette = nullptr;
    if (!Ok(L_PZGetImgArea(zone, &areaInfo, &area, &palette, 0, 0xFFFFFFFFu, 0, 0, 0, 0), "L_PZGetImgArea"))
        return false;
    good = Is(areaInfo.Size.cx == 600 && BlackPixels(areaInfo, area) == 300L * 300L, "the zone's pixel area");
    if (!Ok(L_PZFreeImgArea(zone, area), "L_PZFreeImgArea")) good = false;

    return good && Ok(L_PZClosePZone(zone), "L_PZClosePZone") &&
           Ok(L_PICloseImage(image), "L_PICloseImage") &&
           Ok(L_PPGCloseLPhysicalPage(physical), "L_PPGCloseLPhysicalPage") &&
           Ok(L_CloseVantuPage(page), "L_CloseVantuPage");
}

bool ReadBack(const std::u16string& pagePath, const std::string& scan) {
    const _LS_OBJID page = L_OpenVantuPage(pagePath.c_str(), 1);
    if (!Is(page != 0, "L_OpenVantuPage")) return false;
    _LS_OBJID physical = 0, image = 0;
    L_ITERATOR images = nullptr;
    if (!Ok(L_PGGetPhysicalPage(page, &physical), "L_PGGetPhysicalPage") ||
        !Ok(L_PPGCreatePImageIterator(physical, &images), "L_PPGCreatePImageIterator") ||
        !Ok(L_PPGInitPImageIterator(physical, images, 0), "L_PPGInitPImageIterator") ||
        !Ok(L_PPGNextPImageId(physical, &image, images), "L_PPGNextPImageId") ||
        !Ok(L_PPGDeletePImageIterator(physical, images), "L_PPGDeletePImageIterator") ||
        !Is(image != 0, "the stored page image"))
        return false;
    const VWCHAR* path = nullptr;
    uint32_t index = 99;
    IMG_INFO info;
    std::memset(&info, 0, sizeof info);
    return Ok(L_PIGetFileImage(image, &path, &index), "L_PIGetFileImage") &&
           Is(path && std::u16string(path) == Wide(scan) && index == 0, "the stored image file") &&
           Ok(L_PIGetImgInfo(image, &info), "L_PIGetImgInfo") &&
           Is(info.Size.cx == kWidth && info.DPI.cy == kDpi, "the stored description") &&
           Ok(L_CloseVantuPage(page), "L_CloseVantuPage");
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: vantu_consumer folder\n");
        return 2;
    }
    const std::string folder = argv[1];
    const std::string scan = folder + "/scan.tif";
    const std::u16string pagePath = Wide(folder + "/scan.qzp");
    if (!WriteScan(scan)) return std::printf("consumer: cannot write %s\n", scan.c_str()), 1;
    if (!Ok(L_InitVantu(nullptr), "L_InitVantu")) return 1;
    const bool ok = Store(pagePath, scan) && ReadBack(pagePath, scan);
    if (!Ok(L_QuitVantu(), "L_QuitVantu") || !ok) return 1;
    std::printf("consumer: ok\n");
    return 0;
}
