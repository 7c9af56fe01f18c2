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

private:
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
