// An image description of a page entry in the document info; failures carry the logical
// document's unit, as they belong to it.
#define VANTU_UNIT "LDLogicalDocument"

#include "document/LImageInfo.h"

#include <cstring>

#include "blocks/Fields.h"
#include "codec/LObjData.h"
#include "core/LPageTable.h"
#include "document/DocInfoOperation.h"
#include "document/LDLogicalDocument.h"
#include "document/LPageInfo.h"

using vantu::docinfo::Guarded;
using vantu::docinfo::LockDocument;
using vantu::docinfo::Operation;
using vantu::docinfo::UnlockDocument;

namespace {

// The image description as stored: the first 26 bytes field by field (size, resolution, bytes per
// line, palette flag, bits per pixel).
void WriteInfo(CLObjData& buffer, const IMG_INFO& info, bool withPalette) {
    buffer.WriteSize(info.Size);
    buffer.WriteSize(info.DPI);
    buffer.WriteU32(info.BytesPerLine);
    if (withPalette) buffer.WriteU32(info.IsPalette);
    buffer.WriteU16(info.BitsPerPixel);
    if (withPalette) buffer.WriteU32(0);
}

} // namespace

uint32_t CLImageInfo::Lock() {
    return Operation([&](CVantuManager&) {
        const uint32_t count = LockDocument(*m_document);
        m_page->AddHold();
        return count;
    });
}

uint32_t CLImageInfo::Unlock() {
    return Operation([&](CVantuManager&) {
        CVantuObjList* table = m_document->GetOwner();
        const uint32_t localId = m_document->GetLocalId();
        // May free this image with its removed entry.
        m_page->ReleaseHold();
        return UnlockDocument(table, localId);
    });
}

void CLImageInfo::SetName(const VWCHAR* name) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(name, 0);
        Guarded(*m_document);
        vantu::AssignName(m_name, name, 0);
    });
}

void CLImageInfo::GetName(const VWCHAR** name) {
    Operation([&](CVantuManager&) { vantu::NameToResultBuffer(m_name, name, 0); });
}

void CLImageInfo::SetInfo(IMG_INFO info) {
    Operation([&](CVantuManager&) {
        Guarded(*m_document);
        std::memcpy(&m_info, &info, 34);
    });
}

void CLImageInfo::GetInfo(IMG_INFO* info) {
    Operation([&](CVantuManager&) {
        vantu::RequireArg(info, 0);
        std::memcpy(info, &m_info, 34);
    });
}

void CLImageInfo::Load(CLObjData& record) {
    ReadStoredName(record, m_name);
    if (record.AtLeast(0x1011)) {
        uint32_t zeros = 0;
        record.ReadSize(m_info.Size);
        record.ReadSize(m_info.DPI);
        record.ReadU32(m_info.BytesPerLine);
        record.ReadU32(m_info.IsPalette);
        record.ReadU16(m_info.BitsPerPixel);
        record.ReadU32(zeros);
        std::memset(m_info.Reserved, 0, sizeof m_info.Reserved);
    } else {
        record.ReadSize(m_info.Size);
        record.ReadSize(m_info.DPI);
        record.ReadU32(m_info.BytesPerLine);
        record.ReadU16(m_info.BitsPerPixel);
    }
}

void CLImageInfo::Save(CLObjData& buffer) const {
    WriteStoredName(buffer, m_name);
    WriteInfo(buffer, m_info, buffer.AtLeast(0x1011));
}
