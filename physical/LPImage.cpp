#define VANTU_UNIT "LPImage"

#include "physical/LPImage.h"

#include <cstring>

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "korvi/korvi.h"
#include "physical/LPZone.h"

namespace {

// The name is a 16-bit string from this version on, UTF-8 before.
constexpr uint32_t kVersionWideName = 0x2000;
// The description with its palette word from this version on, the older form from the second.
constexpr uint32_t kVersionInfo = 0x1011;
constexpr uint32_t kVersionOldInfo = 0x1002;

static_assert(offsetof(IMG_INFO, BitsPerPixel) + sizeof(uint16_t) + 8 == CLPImage::kInfoBytes);

} // namespace

CLPImage::CLPImage(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PIMAGE, parentLocalId) {
    std::memset(&m_info, 0, sizeof m_info);
}

CLPImage::CLPImage(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_PIMAGE, record) {
    std::memset(&m_info, 0, sizeof m_info);
    V_GUARD(GetObjId(), {
        if (record.AtLeast(kVersionWideName)) {
            record.ReadWString(m_name);
        } else {
            std::string utf8;
            record.ReadString(utf8);
            m_name = korvi::Utf8ToUtf16(utf8);
        }
        record.ReadU32(m_index);
        uint32_t appPageId = 0;
        record.ReadAppId(appPageId);
        m_appPageId = static_cast<int32_t>(appPageId);
        ReadInfo(record);
    });
}

// The destructor gives back what is still held; it lives with the image operations.

void CLPImage::ReadInfo(CLObjData& record) {
    if (record.AtLeast(kVersionInfo)) {
        uint32_t palette = 0;
        record.ReadI32(m_info.Size.cx);
        record.ReadI32(m_info.Size.cy);
        record.ReadI32(m_info.DPI.cx);
        record.ReadI32(m_info.DPI.cy);
        record.ReadU32(m_info.BytesPerLine);
        record.ReadU32(palette);
        m_info.IsPalette = palette;
        record.ReadU16(m_info.BitsPerPixel);
    } else if (record.AtLeast(kVersionOldInfo)) {
        // Not taken as the description (the kernel is asked instead), but kept for the next save.
        std::array<uint8_t, kOldInfoBytes> old{};
        record.Read(old.data(), kOldInfoBytes);
        m_oldInfo = old;
    }
}

void CLPImage::WriteInfo(CLObjData& buffer) const {
    if (buffer.AtLeast(kVersionInfo)) {
        buffer.WriteI32(m_info.Size.cx);
        buffer.WriteI32(m_info.Size.cy);
        buffer.WriteI32(m_info.DPI.cx);
        buffer.WriteI32(m_info.DPI.cy);
        buffer.WriteU32(m_info.BytesPerLine);
        buffer.WriteU32(m_info.IsPalette);
        buffer.WriteU16(m_info.BitsPerPixel);
    } else if (buffer.AtLeast(kVersionOldInfo)) {
        if (m_oldInfo) {
            buffer.Append(m_oldInfo->data(), kOldInfoBytes);
            return;
        }
        buffer.WriteI32(m_info.Size.cx);
        buffer.WriteI32(m_info.Size.cy);
        buffer.WriteI32(m_info.DPI.cx);
        buffer.WriteI32(m_info.DPI.cy);
        buffer.WriteU32(m_info.BytesPerLine);
        buffer.WriteU16(m_info.BitsPerPixel);
    }
}

int32_t CLPImage::OpenImage() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPImage::CloseImage() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPImage::DeleteImage() {
    // The image is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPImage::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLPImage::CheckKeyFree() const {
    if (IsHeld()) V_RAISE(L_ERROR_PARAMETER, "Image is held", GetObjId());
}

void CLPImage::SetFileImage(const VWCHAR* path, uint32_t index) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::RequireArg(path, GetObjId());
        CheckKeyFree();
        // The relative form is made before anything changes.
        std::u16string relative = m_owner->GetRelativePath(path);
        m_name.swap(relative);
        m_index = index;
        MarkModified();
    });
}

void CLPImage::GetFileImage(const VWCHAR** path, uint32_t* index) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        vantu::RequireArg(index, GetObjId());
        static const VWCHAR empty[] = {0};
        if (m_name.empty()) {
            *path = empty;
            *index = 0;
            return;
        }
        const std::u16string full = m_owner->GetFullPath(m_name);
        if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        g_pVantuManager->ResetResultBuffer();
        *path = g_pVantuManager->AppendWStringToResultBuffer(full.c_str());
        *index = m_index;
    });
}

void CLPImage::SetAppPageId(int32_t appPageId) {
    V_GUARD(GetObjId(), {
        // The read-only refusal comes before the held-key one.
        CheckWritable();
        CheckKeyFree();
        vantu::SetField(*this, m_appPageId, appPageId);
    });
}

void CLPImage::GetAppPageId(int32_t* appPageId) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_appPageId, appPageId); });
}

void CLPImage::SetImageInfo(IMG_INFO info) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        std::memset(&m_info, 0, sizeof m_info);
        std::memcpy(&m_info, &info, kInfoBytes);
        // A description of its own replaces what an old file held.
        m_oldInfo.reset();
        MarkModified();
    });
}

void CLPImage::Write(CLObjData& buffer) {
    V_GUARD_SELF({ WriteBase(buffer); });
    // The image's own fields fail only for want of memory.
    V_GUARD_MEMORY_SELF({
        if (buffer.AtLeast(kVersionWideName)) {
            buffer.WriteWString(m_name);
        } else {
            buffer.WriteString(korvi::Utf16ToUtf8(m_name));
        }
        buffer.WriteU32(m_index);
        buffer.WriteAppId(static_cast<uint32_t>(m_appPageId));
        WriteInfo(buffer);
    });
}

void CLPImage::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    auto pair = [&](const char* label, int32_t first, int32_t second) {
        out.Text(label);
        L_AddIntStr(out.Buffer(), first, out.Remaining());
        out.Text(" , ");
        L_AddIntStr(out.Buffer(), second, out.Remaining());
        out.Text("\n");
    };
    out.Banner("CLPImage").UInt("localId: ", m_localId).Text("ImageName: ");
    L_AddWStr(out.Buffer(), m_name.c_str(), out.Remaining());
    out.Text(" | ");
    L_AddUIntStr(out.Buffer(), m_index, out.Remaining());
    out.Text("\n").Int("AppPageId: ", m_appPageId).Text("Image Info\n");
    pair("Size: ", m_info.Size.cx, m_info.Size.cy);
    pair("DPI: ", m_info.DPI.cx, m_info.DPI.cy);
    out.UInt("BytesPerLine: ", m_info.BytesPerLine).Int("BitsPerPixel: ", m_info.BitsPerPixel);
}
