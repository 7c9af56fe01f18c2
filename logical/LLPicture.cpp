// Holds the stored values of a picture on a logical page and moves them between memory, the file
// record and the caller. The record constructor fills the fields through ReadFields, and Write
// puts them out again in the same order behind the base part, so the two must change together.
// Setters refuse a read-only file before touching a field and mark the picture modified
// afterwards, while the cross-reference counter also moves in a read-only file.
#define VANTU_UNIT "LLPicture"

#include "logical/LLPicture.h"

#include "VantuNames.h"
#include "blocks/Fields.h"
#include "blocks/SpaceFields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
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

// The base constructor takes its part of the record first, which leaves the record standing at the
// image id for ReadFields. The member initialisers have run by then, so a field the record lacks
// already holds its new-picture value.
CLLPicture::CLLPicture(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LPICTURE, record) {
    V_GUARD(GetObjId(), { ReadFields(record); });
}

CLLPicture::~CLLPicture() = default;

// Fields are found by position alone, so the sequence and widths must equal those in Write; a
// swapped or extra read would shift what follows. A new field belongs at the end behind its own
// version test, so that older records still load.
void CLLPicture::ReadFields(CLObjData& record) {
    record.ReadLocalId(m_imageId);
    m_imageShape.Read(record);
    record.ReadPicType(m_picType);
    record.ReadU32(m_depth);
    record.ReadU32(m_dpi);
    // The caller's 32-bit value, kept as it was given (no boolean is made of it).
    uint32_t embedded = 1;
    record.ReadU32(embedded);
    record.ReadU32(m_crossRefs);
    record.ReadAppId(m_appPageId);
    record.ReadAppId(m_appZoneId);
    m_shape.Read(record);
    // The cast keeps the bit pattern: a stored 0xFFFFFFFF becomes -1 here, and Write casts it back
    // to 0xFFFFFFFF.
    m_embedded = static_cast<int32_t>(embedded);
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
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteLocalId(m_imageId);
        m_imageShape.Write(buffer);
        buffer.WritePicType(m_picType);
        buffer.WriteU32(m_depth);
        buffer.WriteU32(m_dpi);
        buffer.WriteU32(static_cast<uint32_t>(m_embedded));
        buffer.WriteU32(m_crossRefs);
        buffer.WriteAppId(m_appPageId);
        buffer.WriteAppId(m_appZoneId);
        m_shape.Write(buffer);
        if (buffer.AtLeast(kVersionLayout)) {
            // At an older version ReadFields makes the same test and would not consume these
            // bytes, so they must not be written. A layout change made in such a file is lost once
            // the picture is loaded again.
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
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLPicture::CloseLPicture() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLLPicture::DeleteLPicture() {
    // The picture is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLPicture::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- values ----------------------------------------------------------------------------------------------

V_FIELD(CLLPicture, Type, _LE_PICTYPE, m_picType)
V_FIELD(CLLPicture, Dpi, uint32_t, m_dpi)
V_FIELD(CLLPicture, Embedded, int32_t, m_embedded)
V_FIELD(CLLPicture, Alignment, _LE_ALIGNMENT, m_alignment)
V_FIELD(CLLPicture, LeftIndent, int32_t, m_leftIndent)
V_FIELD(CLLPicture, RightIndent, int32_t, m_rightIndent)
V_FIELD(CLLPicture, FillerColor, uint32_t, m_filler)

void CLLPicture::SetPixelDepth(uint32_t depth, int32_t palette) {
    // A non-zero palette flag wins over the depth: (24, 1) stores 0xFFFFFFF8 and the 24 is
    // dropped, so GetPixelDepth later hands back 8 with flag 1. With flag 0 the depth is stored as
    // given, so (0xFFFFFFF8, 0) ends up as the same palette value.
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_depth, palette != 0 ? kPaletteDepth : depth); });
}

void CLLPicture::GetPixelDepth(uint32_t* depth, int32_t* palette) {
    // Both pointers are checked before either is written, so a null palette leaves *depth as it
    // was.
    V_GUARD(GetObjId(), {
        vantu::RequireArg(depth, GetObjId());
        vantu::RequireArg(palette, GetObjId());
        uint32_t flag = 0;
        vantu::img::StoredDepth(m_depth, depth, &flag);
        *palette = static_cast<int32_t>(flag);
    });
}

void CLLPicture::GetCrossRefCounter(uint32_t* counter) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_crossRefs, counter); });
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
    // A shape that Set refuses ends the call before MarkModified, so a failed change does not mark
    // the picture for saving.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLLPicture::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

V_SPACE_FIELDS(CLLPicture, m_spaceBefore, m_spaceAfter)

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
            // Leaves before the decrement, which on an unsigned 0 would give 0xFFFFFFFF, and
            // before the modified mark, as nothing changed.
            return;
        }
        --m_crossRefs;
        if (!m_owner->IsReadOnly()) MarkModified();
    });
}

// ---- dump ----------------------------------------------------------------------------------------------

void CLLPicture::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    // Values appear as stored, not as the getters give them: a palette picture shows its depth as
    // 0xFFFFFFF8 rather than 8, and the image id is the bare local one.
    out.Banner("CLLPicture")
        .UInt("LocalId: ", m_localId)
        .UInt("Image Id: ", m_imageId)
        .Shape("ImageShape: ", m_imageShape.View())
        .Name("Picture Type: ", L_GetPicTypeName(m_picType))
        .UInt("Pixel Depth: ", m_depth)
        .UInt("DPI: ", m_dpi)
        .Bool("Embedded: ", static_cast<uint32_t>(m_embedded))
        .UInt("Cross Reference Counter: ", m_crossRefs)
        .UInt("Application Page Id: ", m_appPageId)
        .UInt("Application Zone Id: ", m_appZoneId)
        .Shape("Shape: ", m_shape.View())
        // Every line is written whatever the file's version.
        .Text("Version 0x1001\n\n")
        .Name("Alignment: ", L_GetAlignmentName(m_alignment))
        .Int("LeftIndent: ", m_leftIndent)
        .Int("RightIndent: ", m_rightIndent)
        .Int("SpaceBefore: ", m_spaceBefore)
        .Int("SpaceAfter: ", m_spaceAfter)
        .Color("Filler Color: ", m_filler);
}

namespace vantu {

void RegisterLogicalPictureClasses(ObjectFactory& factory) {
    // Ties the object type to the record constructor, so that a stored picture can be rebuilt from
    // its type number.
    factory.Register(OBJTYP_LPICTURE, {LoadObject<CLLPicture>, nullptr});
}

} // namespace vantu
