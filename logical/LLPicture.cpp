#define VANTU_UNIT "LLPicture"

#include "logical/LLPicture.h"

#include <cxxabi.h>

#include <cstring>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/LObjData.h"
#include "core/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"

namespace {

// The layout values from this version on, the filler colour from the second.
constexpr uint32_t kVersionLayout = 0x1001;
constexpr uint32_t kVersionFiller = 0x1012;

} // namespace

CLLPicture::CLLPicture(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LPICTURE, parentLocalId) {}

CLLPicture::CLLPicture(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_LPICTURE, record) {
    V_GUARD(GetObjId(), { ReadFields(record); });
}

CLLPicture::~CLLPicture() = default;

void CLLPicture::ReadFields(CLObjData& record) {
    bool embedded = true;
    record.ReadLocalId(m_imageId);
    m_imageShape.Read(record);
    record.ReadPicType(m_picType);
    record.ReadU32(m_depth);
    record.ReadU32(m_dpi);
    record.ReadBool(embedded);
    record.ReadU32(m_crossRefs);
    record.ReadAppId(m_appPageId);
    record.ReadAppId(m_appZoneId);
    m_shape.Read(record);
    m_embedded = embedded ? 1 : 0;
    if (record.AtLeast(kVersionLayout)) {
        record.ReadAlignment(m_alignment);
        record.ReadI32(m_leftIndent);
        record.ReadI32(m_rightIndent);
        record.ReadI32(m_spaceBefore);
        record.ReadI32(m_spaceAfter);
    }
    if (record.AtLeast(kVersionFiller)) record.ReadColor(m_filler);
}

void CLLPicture::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteLocalId(m_imageId);
        m_imageShape.Write(buffer);
        buffer.WritePicType(m_picType);
        buffer.WriteU32(m_depth);
        buffer.WriteU32(m_dpi);
        buffer.WriteBool(m_embedded != 0);
        buffer.WriteU32(m_crossRefs);
        buffer.WriteAppId(m_appPageId);
        buffer.WriteAppId(m_appZoneId);
        m_shape.Write(buffer);
        if (buffer.AtLeast(kVersionLayout)) {
            buffer.WriteAlignment(m_alignment);
            buffer.WriteI32(m_leftIndent);
            buffer.WriteI32(m_rightIndent);
            buffer.WriteI32(m_spaceBefore);
            buffer.WriteI32(m_spaceAfter);
        }
        if (buffer.AtLeast(kVersionFiller)) buffer.WriteColor(m_filler);
    });
}

// ---- life ---------------------------------------------------------------------------------------------

int32_t CLLPicture::OpenLPicture() {
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLLPicture::CloseLPicture() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
}

void CLLPicture::DeleteLPicture() {
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLPicture::Save() {
    V_GUARD(GetObjId(), {
        Detach();
        m_owner->PutToScratch(m_localId);
    });
}

// ---- values ----------------------------------------------------------------------------------------------

namespace {

template <class T> void Store(CVantuObject& object, T& field, const T& value) {
    object.CheckWritable();
    field = value;
    object.MarkModified();
}

template <class T> void Give(const CVantuObject& object, const T& field, T* out) {
    vantu::RequireArg(out, object.GetObjId());
    *out = field;
}

} // namespace

#define PIC_FIELD(Name, Type, member)                                                                        \
    void CLLPicture::Set##Name(Type value) {                                                                 \
        V_GUARD(GetObjId(), { Store(*this, member, value); });                                               \
    }                                                                                                        \
    void CLLPicture::Get##Name(Type* out) {                                                                  \
        V_GUARD(GetObjId(), { Give(*this, member, out); });                                                  \
    }

PIC_FIELD(Type, _LE_PICTYPE, m_picType)
PIC_FIELD(Dpi, uint32_t, m_dpi)
PIC_FIELD(Embedded, int32_t, m_embedded)
PIC_FIELD(Alignment, _LE_ALIGNMENT, m_alignment)
PIC_FIELD(LeftIndent, int32_t, m_leftIndent)
PIC_FIELD(RightIndent, int32_t, m_rightIndent)
PIC_FIELD(FillerColor, uint32_t, m_filler)

void CLLPicture::SetPixelDepth(uint32_t depth, int32_t palette) {
    V_GUARD(GetObjId(), { Store(*this, m_depth, palette != 0 ? kPaletteDepth : depth); });
}

void CLLPicture::GetPixelDepth(uint32_t* depth, int32_t* palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(depth, GetObjId());
        vantu::RequireArg(palette, GetObjId());
        uint32_t flag = 0;
        StoredDepth(depth, &flag);
        *palette = static_cast<int32_t>(flag);
    });
}

void CLLPicture::GetCrossRefCounter(uint32_t* counter) {
    V_GUARD(GetObjId(), { Give(*this, m_crossRefs, counter); });
}

void CLLPicture::SetAppIds(uint32_t appPageId, uint32_t appZoneId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_appPageId = appPageId;
        m_appZoneId = appZoneId;
        MarkModified();
    });
}

void CLLPicture::GetAppIds(uint32_t* appPageId, uint32_t* appZoneId) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(appPageId, GetObjId());
        vantu::RequireArg(appZoneId, GetObjId());
        *appPageId = m_appPageId;
        *appZoneId = m_appZoneId;
    });
}

void CLLPicture::SetShape(_LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLPicture::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

void CLLPicture::SetSpaceBefore(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space befor", GetObjId());
        Store(*this, m_spaceBefore, space);
    });
}

void CLLPicture::GetSpaceBefore(int32_t* space) {
    V_GUARD(GetObjId(), { Give(*this, m_spaceBefore, space); });
}

void CLLPicture::SetSpaceAfter(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space after", GetObjId());
        Store(*this, m_spaceAfter, space);
    });
}

void CLLPicture::GetSpaceAfter(int32_t* space) {
    V_GUARD(GetObjId(), { Give(*this, m_spaceAfter, space); });
}

// ---- cross references ------------------------------------------------------------------------------

// The count is a stored field: it is marked for saving whenever the file can take it, and it never
// wraps below 0 (a release without an add is a caller's slip, logged and otherwise ignored).
void CLLPicture::AddCrossRef() {
    V_GUARD(GetObjId(), {
        ++m_crossRefs;
        if (!m_owner->IsReadOnly()) MarkModified();
    });
}

void CLLPicture::ReleaseCrossRef() {
    V_GUARD(GetObjId(), {
        if (m_crossRefs == 0) {
            if (g_pVantuManager)
                if (CLLog* log = g_pVantuManager->GetLog())
                    log->NewError("TRV", VANTU_UNIT, __LINE__, "Cross reference counter below 0",
                                  L_FERROR_INTERNAL, GetObjId(), 2);
            return;
        }
        --m_crossRefs;
        if (!m_owner->IsReadOnly()) MarkModified();
    });
}

// ---- dump ----------------------------------------------------------------------------------------------

void CLLPicture::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    char* b = buffer;
    size_t* r = &remaining;
    auto uintLine = [&](const char* label, uint32_t value) {
        L_AddStr(b, label, r);
        L_AddUIntStr(b, value, r);
        L_AddStr(b, "\n", r);
    };
    auto intLine = [&](const char* label, int32_t value) {
        L_AddStr(b, label, r);
        L_AddIntStr(b, value, r);
        L_AddStr(b, "\n", r);
    };
    auto textLine = [&](const char* label, const char* value) {
        L_AddStr(b, label, r);
        L_AddStr(b, value, r);
        L_AddStr(b, "\n", r);
    };
    auto shapeLine = [&](const char* label, const vantu::OwnedShape& shape) {
        L_AddStr(b, label, r);
        L_AddShapeStr(b, r, shape.View());
        L_AddStr(b, "\n", r);
    };
    L_AddStr(b, "********** CLLPicture **********\n", r);
    uintLine("LocalId: ", m_localId);
    uintLine("Image Id: ", m_imageId);
    shapeLine("ImageShape: ", m_imageShape);
    textLine("Picture Type: ", L_GetPicTypeName(m_picType));
    uintLine("Pixel Depth: ", m_depth);
    uintLine("DPI: ", m_dpi);
    L_AddStr(b, "Embedded: ", r);
    L_AddBoolStr(b, m_embedded, r);
    L_AddStr(b, "\n", r);
    uintLine("Cross Reference Counter: ", m_crossRefs);
    uintLine("Application Page Id: ", m_appPageId);
    uintLine("Application Zone Id: ", m_appZoneId);
    shapeLine("Shape: ", m_shape);
    // Every line is written whatever the file's version.
    L_AddStr(b, "Version 0x1001\n\n", r);
    textLine("Alignment: ", L_GetAlignmentName(m_alignment));
    intLine("LeftIndent: ", m_leftIndent);
    intLine("RightIndent: ", m_rightIndent);
    intLine("SpaceBefore: ", m_spaceBefore);
    intLine("SpaceAfter: ", m_spaceAfter);
    L_AddStr(b, "Filler Color: ", r);
    L_AddColorStr(b, m_filler, r);
    L_AddStr(b, "\n", r);
}

namespace vantu {

void RegisterLogicalPictureClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_LPICTURE, {LoadObject<CLLPicture>, nullptr});
}

} // namespace vantu
