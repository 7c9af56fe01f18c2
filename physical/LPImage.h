// The image of a physical page (object type 6): where the page image comes from and a copy of its
// description.
//
// An image is either a file image, named by a path kept relative to the page file and the index
// of the image inside that file, or the caller's own page image, named by an application page id
// (not 0) and reached through the image-block callbacks; with an application page id the name is
// not used. The object keeps a copy of the image's description (IMG_INFO, of which the first 34
// bytes are used). Images are children of the physical page, which creates them and lists them.
//
// At run time an image may be held (acquired from the manager's image cache, the callbacks or the
// kernel) with a reference count, and so may a second copy for recognition; neither is stored.
// While either is held the image's key (name, index, application page id) cannot change
// (L_ERROR_PARAMETER): the held image must go back under the key it was taken with.
//
// A new image: empty name, index 0, application page id 0, a description of zeros, nothing held.
//
// Stored record after the base part (a layout from version T applies when the file version is T
// or later and not 0xFFFFFFFF, which counts as the oldest):
//   the name: a 16-bit string from 0x2000, before that an 8-bit string holding it in UTF-8;
//   u32 index; u32 application page id;
//   from 0x1011 the description in 26 bytes: Size.cx, Size.cy, DPI.cx, DPI.cy (i32 each),
//   BytesPerLine (u32), the palette word (u32), BitsPerPixel (u16);
//   from 0x1002 to 0x1010 an older form of 22 bytes without the palette word; nothing below 0x1002.
// An image of a file with the older form loads with a description of zeros (the kernel is asked
// for it), and keeps the 22 bytes it read so that saving the file writes them back unchanged,
// unless a new description was set. Bytes after the last field are not read.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// pointer is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "tesmo/image.h"

namespace vantu::img {
// How a shape cut treats the rectangles it turned into image pixels. `AsComputed` hands them to the
// kernel as the conversion leaves them, also when clipping left one reversed or outside the image
// (the kernel then refuses); the image's and zones' own cuts have always done so. `InsideImage`
// drops every rectangle that lies wholly outside the image, keeps the others inside it (never
// reversed), refuses a cut with nothing left and a cut larger than the kernel makes, both with
// L_ERROR_PARAMETER before the kernel is asked to cut.
enum class Clip { AsComputed, InsideImage };
} // namespace vantu::img

class CLPImage : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PIMAGE;
    // The bytes of IMG_INFO that the library reads and stores.
    static constexpr size_t kInfoBytes = 34;
    // The older stored form of the description.
    static constexpr size_t kOldInfoBytes = 22;

    // A held image: the kernel handle, the value handed out with it and the references on it.
    struct Hold {
        HIMAGE image = nullptr;
        uint64_t value = 0;
        int32_t count = 0;
    };

    // A new image under the page `parentLocalId`; the caller gives it its id, locks it and lists it.
    CLPImage(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPImage(CVantuObjList* table, CLObjData& record);
    ~CLPImage() override;

    int32_t OpenImage();
    int32_t CloseImage();
    // Takes the image out of its page's list and out of the table.
    void DeleteImage();
    // Takes the image out of its page's list and parks its identifier.
    void Save();

    // Keeps `path` relative to the page file (empty when it cannot be made relative) and the index.
    void SetFileImage(const VWCHAR* path, uint32_t index);
    // With a name: the full path in the calling thread's result buffer and the index. Without one:
    // a constant empty string and index 0, the result buffer untouched.
    void GetFileImage(const VWCHAR** path, uint32_t* index);
    void SetAppPageId(int32_t appPageId);
    void GetAppPageId(int32_t* appPageId);
    // Keeps the first 34 bytes of the description (the record stores 26 of them).
    void SetImageInfo(IMG_INFO info);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the image operations, the debugging aids and tests.
    const std::u16string& GetImageName() const { return m_name; }
    uint32_t GetImageIndex() const { return m_index; }
    int32_t GetAppPageIdValue() const { return m_appPageId; }
    const IMG_INFO& StoredInfo() const { return m_info; }
    Hold& ImageHold() { return m_held; }
    Hold& OcrHold() { return m_ocr; }
    bool IsHeld() const { return m_held.count > 0 || m_ocr.count > 0 || m_held.image || m_ocr.image; }

    // ---- the held image and its pixels (LPImage_Runtime.cpp) -------------------------------------
    // Acquire adds one reference: a held image is shared, else it is taken from the manager (the
    // image cache, then the callbacks or the kernel). The image may be null when nobody supplied
    // one; the pixel operations then fail as the kernel would on a null handle. Release takes one
    // reference; the last one parks the image in the manager's cache, which owns it from then on.
    // An image with neither an application page id nor a name is L_ERROR_IMAGE "Isn't image".
    void AcquireImage();
    void ReleaseImage();
    // The stored description, or the kernel's when the stored size is 0 by 0.
    void GetImgInfo(IMG_INFO* info);
    // One reference more for the caller, who gives it back with ReleaseHImg.
    void GetHImg(HIMAGE* image);
    void ReleaseHImg();
    // The copy for recognition: the callbacks' (operation 0) or the file image converted to 1 bit
    // per pixel; reference-counted on its own and never cached.
    void GetOCRHImg(HIMAGE* image);
    void ReleaseOCRHImg();
    // The image changed behind the library's back: every reference still held is given back (each
    // logged "Have to call Release") and the cached copy is dropped, so the next use loads anew.
    void ModifiedImageOutside();
    // The cached page image of this image leaves the manager's image cache; an image without an
    // application page id or a name is L_ERROR_IMAGE "Isn't image".
    void DropFromImageCache();

    // Cuts, files and pixel areas. Lengths are twips, turned into pixels at the image's resolution;
    // a resolution or bits per pixel of 0xFFFFFFFF take the image's own. Images handed out are the
    // caller's (kRecFreeImg), pixel areas too (FreeImgArea); a palette lies in the calling thread's
    // result buffer. A kernel failure is L_FERROR_ZORVEX naming the call.
    void GetShapeHImg(HIMAGE* image, const _LS_SHAPE* shape, uint32_t resolution, uint32_t bitsPerPixel,
                      uint32_t palette, uint32_t colour, IMAGEINDEX index,
                      vantu::img::Clip clip = vantu::img::Clip::AsComputed);
    void SaveShapeToFile(const VWCHAR* path, uint32_t format, const _LS_SHAPE* shape, uint32_t resolution,
                         uint32_t bitsPerPixel, uint32_t palette, uint32_t colour, IMAGEINDEX index,
                         vantu::img::Clip clip = vantu::img::Clip::AsComputed);
    void GetTransformRegionInfo(IMG_INFO* info, const _LS_SHAPE* shape, uint32_t resolution,
                                uint32_t bitsPerPixel, uint32_t palette,
                                vantu::img::Clip clip = vantu::img::Clip::AsComputed);
    void GetRectHImg(HIMAGE* image, tagRECT rect, uint32_t resolution, uint32_t bitsPerPixel,
                     uint32_t palette);
    void SaveRectToFile(const VWCHAR* path, uint32_t format, tagRECT rect, uint32_t resolution,
                        uint32_t bitsPerPixel, uint32_t palette);
    void GetRectImgArea(IMG_INFO* info, void** pixels, void** paletteOut, tagRECT rect, uint32_t resolution,
                        uint32_t bitsPerPixel, uint32_t palette, uint32_t format1, uint32_t format2,
                        uint32_t format3);
    void GetImgArea(IMG_INFO* info, void** pixels, void** paletteOut, uint32_t format1, uint32_t format2,
                    uint32_t format3);
    void FreeImgArea(void* pixels);
    void SaveToFile(const VWCHAR* path, uint32_t format);

private:
    // Gives back whatever is still held (the destructor, ModifiedImageOutside).
    void FreeImageHandles();
    void LogHaveToRelease() const noexcept;
    // Refuses a change of the key while the image or its recognition copy is held.
    void CheckKeyFree() const;
    void WriteInfo(CLObjData& buffer) const;
    void ReadInfo(CLObjData& buffer);

    std::u16string m_name;
    uint32_t m_index = 0;
    int32_t m_appPageId = 0;
    IMG_INFO m_info{};
    // The older form as read, written back while no new description was set.
    std::optional<std::array<uint8_t, kOldInfoBytes>> m_oldInfo;
    Hold m_held;
    Hold m_ocr;
};

// What the image operations of images and zones share (LPImage_Runtime.cpp). `owner`, `unit` and
// `line` name the object and the place that a failure is reported for.
namespace vantu::img {

// The kernel calls whose failures are reported, each with its own log text and message.
enum class KernelCall {
    GetImgInfo,
    SaveImg,
    SetImgFormat,
    GetImgArea,
    GetImgPalette,
    TransformImg,
    TransformRegion,
    FreeImg,
    FreeArea,
    SetImgConvMode,
    LoadImg,
    CreateSettings,
};

// A kernel result other than 0 is logged (L_ERROR_QVF) and raised as L_FERROR_ZORVEX.
void Check(int rc, KernelCall call, _LS_OBJID owner, const char* unit, int line);
// A null handle is never given to the kernel: it fails as the call it was meant for would.
void RequireHandle(HIMAGE image, KernelCall call, _LS_OBJID owner, const char* unit, int line);

// Bits per pixel 0xFFFFFFFF becomes the image's own, and the palette flag then follows the image.
void ChooseForm(const IMG_INFO& info, uint32_t* bitsPerPixel, uint32_t* palette);
bool UsesPalette(uint32_t bitsPerPixel, uint32_t palette);
// kRecTransformImgPalette or kRecTransformImg (bits per pixel as 16 bits) into *out.
void Transform(HIMAGE source, IMAGEINDEX index, const tagRECT& rect, const tagSIZE& size,
               uint32_t bitsPerPixel, uint32_t palette, HIMAGE* out, _LS_OBJID owner, const char* unit,
               int line);
// The 768-byte palette of a slot copied into the calling thread's result buffer.
void* CopyPalette(HIMAGE source, IMAGEINDEX index, _LS_OBJID owner, const char* unit, int line);

// A kernel image owned for the length of an operation: freed on every way out unless taken.
class TempImage {
public:
    TempImage() = default;
    explicit TempImage(HIMAGE image) : m_image(image) {}
    ~TempImage();
    TempImage(const TempImage&) = delete;
    TempImage& operator=(const TempImage&) = delete;

    HIMAGE* Out() { return &m_image; }
    HIMAGE Get() const { return m_image; }
    HIMAGE Take();
    // Frees it now, reporting a kernel failure.
    void Free(_LS_OBJID owner, const char* unit, int line);

private:
    HIMAGE m_image = nullptr;
};

// A physical image held open (one lock in its table) for one operation; the lock goes back on every
// way out.
class ImageLock {
public:
    ImageLock(CVantuObjList* table, CLPImage& image) : m_table(table), m_image(&image) {}
    ~ImageLock();
    ImageLock(const ImageLock&) = delete;
    ImageLock& operator=(const ImageLock&) = delete;

    CLPImage* operator->() const { return m_image; }
    // Gives the lock back now; a failure passes on.
    void Release();

private:
    CVantuObjList* m_table;
    CLPImage* m_image;
};

// `object` (as GetObject gave it, with its lock; may be null) when it is a physical image; any other
// object's lock is given back and null returned, so that nothing else is ever taken for an image.
CLPImage* ImageOrRelease(CVantuObjList& table, CVantuObject* object);

// A pixel area handed to the caller, freed again (and the caller's pointer nulled) when the
// operation fails after it was made.
class AreaGuard {
public:
    explicit AreaGuard(void** pixels) : m_pixels(pixels) {}
    ~AreaGuard();
    AreaGuard(const AreaGuard&) = delete;
    AreaGuard& operator=(const AreaGuard&) = delete;
    void Keep() { m_pixels = nullptr; }

private:
    void** m_pixels;
};

} // namespace vantu::img
