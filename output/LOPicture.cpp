#define VANTU_UNIT "LOPicture"

#include "output/LOPicture.h"

#include "VantuDump.h"
#include "VantuError.h"
#include "VantuNames.h"
#include "core/HeldLock.h"
#include "codec/LObjData.h"
#include "codec/ErrorUtil.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "physical/LPImage.h"

namespace {

// The filler colour is stored from this version on.
constexpr uint32_t kVersionFiller = 0x1012;

// The messages of a picture whose image cannot be had.
constexpr const char kImageMissing[] = "Image not exist";
constexpr const char kPageImageMissing[] = "Parent PhysicalPage not exist";

// The image index GetHImg cuts from.
constexpr IMAGEINDEX kHImgIndex = IMG_SLOT_WORK;

// The object an identifier names, with one lock in its own table; null when it cannot be had (a
// page that cannot be found included: the picture's id is the file's word).
CVantuObject* OpenAny(CVantuObjList& table, _LS_OBJID id) {
    if (id == 0) return nullptr;
    try {
        return table.GetObject(id);
    } catch (CLError* e) {
        e->Erase();
        return nullptr;
    }
}

} // namespace

CLOPicture::CLOPicture(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_OPIC, parentLocalId) {}

CLOPicture::CLOPicture(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_OPIC, record) {
    V_GUARD(GetObjId(), {
        uint32_t start = 0;
        record.ReadObjId(m_imageId);
        m_shape.Read(record);
        record.ReadU32(m_depth);
        record.ReadU32(m_dpi);
        // Stored for the caller as it was given, not interpreted.
        record.ReadU32(m_embedded);
        record.ReadU32(m_setMask);
        record.ReadAlignment(m_alignment);
        record.ReadI32(m_leftIndent);
        record.ReadI32(m_rightIndent);
        record.ReadI32(m_spaceBefore);
        record.ReadI32(m_spaceAfter);
        record.ReadU32(start);
        record.ReadU32(m_pagination.flag1);
        record.ReadU32(m_pagination.flag2);
        m_pagination.start = static_cast<_LE_STARTPAR>(start);
        if (record.AtLeast(kVersionFiller)) record.ReadColor(m_filler);
    });
}

CLOPicture::~CLOPicture() = default;

void CLOPicture::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        buffer.WriteObjId(m_imageId);
        m_shape.Write(buffer);
        buffer.WriteU32(m_depth);
        buffer.WriteU32(m_dpi);
        buffer.WriteU32(m_embedded);
        buffer.WriteU32(m_setMask);
        buffer.WriteAlignment(m_alignment);
        buffer.WriteI32(m_leftIndent);
        buffer.WriteI32(m_rightIndent);
        buffer.WriteI32(m_spaceBefore);
        buffer.WriteI32(m_spaceAfter);
        buffer.WriteU32(static_cast<uint32_t>(m_pagination.start));
        buffer.WriteU32(m_pagination.flag1);
        buffer.WriteU32(m_pagination.flag2);
        if (buffer.AtLeast(kVersionFiller)) buffer.WriteColor(m_filler);
    });
}

// ---- life ---------------------------------------------------------------------------------------------

int32_t CLOPicture::OpenPicture() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLOPicture::ClosePicture() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLOPicture::DeletePicture() {
    // The picture is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLOPicture::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

// ---- the image reference --------------------------------------------------------------------------------

_LS_OBJID CLOPicture::ImageId() const {
    // The slot of the file as it is open now: the stored slot is that of an earlier session.
    return m_imageId == 0 ? 0 : (m_imageId & ~static_cast<_LS_OBJID>(0xFFFF)) | m_owner->GetSlot();
}

void CLOPicture::SetImage(_LS_OBJID image, _LS_SHAPE shape) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        // A negative count is no shape's: it is kept as no rectangles at all.
        if (shape.count < 0) shape.count = 0;
        // The shape first: it refuses a null array before anything changed.
        m_shape.Set(shape, GetObjId());
        m_imageId = image;
        MarkModified();
    });
}

void CLOPicture::GetImage(_LS_OBJID* image, _LS_SHAPE* shape) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        vantu::RequireArg(shape, GetObjId());
        m_shape.Get(shape, GetObjId());
        *image = ImageId();
    });
}

void CLOPicture::GetSize(tagSIZE* size) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(size, GetObjId());
        // Forgotten in memory only: the stored picture keeps what the file says.
        if (m_imageId != 0 && !m_owner->Exists(ImageId())) m_imageId = 0;
        const tagRECT bound = m_shape.View().bound;
        // Wide arithmetic: the difference of two lengths may not fit 32 bits; it is kept modulo 2^32.
        size->cx =
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(bound.right) - bound.left));
        size->cy =
            static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(bound.bottom) - bound.top));
    });
}

// ---- cut values -------------------------------------------------------------------------------------------

V_FIELD(CLOPicture, Dpi, uint32_t, m_dpi)
V_FIELD(CLOPicture, Embedded, uint32_t, m_embedded)
V_FIELD(CLOPicture, FillerColor, uint32_t, m_filler)

void CLOPicture::SetPixelDepth(uint32_t depth, uint32_t palette) {
    V_GUARD(GetObjId(),
            { vantu::SetField(*this, m_depth, palette != 0 ? vantu::img::kPaletteDepth : depth); });
}

void CLOPicture::GetPixelDepth(uint32_t* depth, uint32_t* palette) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(depth, GetObjId());
        vantu::RequireArg(palette, GetObjId());
        vantu::img::StoredDepth(m_depth, depth, palette);
    });
}

// ---- layout values
// ------------------------------------------------------------------------------------------

template <class T> void CLOPicture::SetLayout(T& field, const T& value, uint32_t bit) {
    CheckWritable();
    field = value;
    m_setMask |= bit;
    MarkModified();
}

template <class T> void CLOPicture::GetLayout(const T& field, T* out, uint32_t* isSet, uint32_t bit) {
    vantu::RequireArg(out, GetObjId());
    *out = field;
    if (isSet) *isSet = (m_setMask & bit) != 0 ? 1 : 0;
}

// The setter and getter of one layout value with its bit.
#define V_LAYOUT(Name, Type, member, bit)                                                                    \
    void CLOPicture::Set##Name(Type value) {                                                                 \
        V_GUARD(GetObjId(), { SetLayout(member, value, bit); });                                             \
    }                                                                                                        \
    void CLOPicture::Get##Name(Type* out, uint32_t* isSet) {                                                 \
        V_GUARD(GetObjId(), { GetLayout(member, out, isSet, bit); });                                        \
    }

V_LAYOUT(Alignment, _LE_ALIGNMENT, m_alignment, kSetAlignment)
V_LAYOUT(LeftIndent, int32_t, m_leftIndent, kSetLeftIndent)
V_LAYOUT(RightIndent, int32_t, m_rightIndent, kSetRightIndent)
V_LAYOUT(Pagination, _LS_PAGINATION, m_pagination, kSetPagination)

void CLOPicture::SetSpaceBefore(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space befor", GetObjId());
        SetLayout(m_spaceBefore, space, kSetSpaceBefore);
    });
}

void CLOPicture::GetSpaceBefore(int32_t* space, uint32_t* isSet) {
    V_GUARD(GetObjId(), { GetLayout(m_spaceBefore, space, isSet, kSetSpaceBefore); });
}

void CLOPicture::SetSpaceAfter(int32_t space) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (space < 0) V_RAISE(L_ERROR_PARAMETER, "negative space after", GetObjId());
        SetLayout(m_spaceAfter, space, kSetSpaceAfter);
    });
}

void CLOPicture::GetSpaceAfter(int32_t* space, uint32_t* isSet) {
    V_GUARD(GetObjId(), { GetLayout(m_spaceAfter, space, isSet, kSetSpaceAfter); });
}

// ---- image operations
// ---------------------------------------------------------------------------------------

vantu::img::PictureCut CLOPicture::Cut() {
    return vantu::img::PictureCut{
        GetObjId(), VANTU_UNIT, m_shape.View(), m_dpi, m_depth, m_filler, [this](const char* missing) {
            const _LS_OBJID id = ImageId();
            if (id == 0) V_RAISE(L_ERROR_OBJID, missing, 0);
            // The stored id is the caller's word: anything but a physical image is treated as no image.
            CVantuObject* object = OpenAny(*m_owner, id);
            CLPImage* image = object ? vantu::img::ImageOrRelease(*object->GetOwner(), object) : nullptr;
            if (!image) V_RAISE(L_ERROR_OBJID, missing, id);
            return image;
        }};
}

void CLOPicture::SaveToFile(const VWCHAR* path, uint32_t format, uint32_t dpi, uint32_t depth,
                            uint32_t palette, uint32_t colour, IMAGEINDEX index) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(path, GetObjId());
        const vantu::img::PictureCut cut = Cut();
        cut.SaveToFile(path, format, cut.Resolve(dpi, depth, palette, colour), index, kImageMissing);
    });
}

void CLOPicture::GetImgInfo(IMG_INFO* info) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        Cut().GetImgInfo(info, kPageImageMissing);
    });
}

void CLOPicture::GetHImg(HIMAGE* image) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(image, GetObjId());
        const vantu::img::PictureCut cut = Cut();
        // Always white around the shape's rectangles: the filler colour is not this call's.
        cut.GetHImg(image, cut.Own(vantu::img::kFillerColour), kHImgIndex, kPageImageMissing);
    });
}

void CLOPicture::GetImgArea(IMG_INFO* info, void** area, const uint8_t** palette, uint32_t dpi,
                            uint32_t depth, uint32_t paletteFlag, uint32_t format1, uint32_t format2,
                            uint32_t format3, uint32_t colour, IMAGEINDEX index) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(info, GetObjId());
        vantu::RequireArg(area, GetObjId());
        // A failed call hands out no area.
        *area = nullptr;
        const vantu::img::PictureCut cut = Cut();
        cut.GetImgArea(info, area, palette, cut.Resolve(dpi, depth, paletteFlag, colour), format1, format2,
                       format3, index, kPageImageMissing);
    });
}

void CLOPicture::FreeImgArea(void* area) {
    V_GUARD(GetObjId(), {
        vantu::img::Check(kRecFree(area), vantu::img::KernelCall::FreeArea, GetObjId(), VANTU_UNIT, __LINE__);
    });
}

void CLOPicture::DropFromCache() {
    V_GUARD(GetObjId(), {
        CVantuObject* object = OpenAny(*m_owner, ImageId());
        if (!object) return;
        CVantuObjList& table = *object->GetOwner();
        vantu::HeldLock<uint32_t> held(table, object->GetLocalId());
        auto* image = object->GetType() == OBJTYP_PIMAGE ? dynamic_cast<CLPImage*>(object) : nullptr;
        // An image that names no page image has nothing in the cache.
        if (image && (image->GetAppPageIdValue() != 0 || !image->GetImageName().empty()))
            image->DropFromImageCache();
    });
}

// ---- dump ----------------------------------------------------------------------------------------------

void CLOPicture::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLOPicture")
        .UInt("LocalId: ", m_localId)
        .ObjId("Image Id: ", m_imageId)
        .Shape("ImageShape: ", m_shape.View())
        .Int("PixelDepth: ", static_cast<int32_t>(m_depth))
        .UInt("DPI: ", m_dpi)
        .Bool("Emgedded: ", m_embedded)
        .Text("Set: ");
    L_AddHexUIntStr(out.Buffer(), m_setMask, out.Remaining());
    out.Text("\n")
        .Name("Alignment: ", L_GetAlignmentName(m_alignment))
        .Int("LeftIndent: ", m_leftIndent)
        .Int("RightIndent: ", m_rightIndent)
        .Int("SpaceBefore: ", m_spaceBefore)
        .Int("SpaceAfter: ", m_spaceAfter)
        .Text("Pagination: ");
    L_AddPaginationStr(out.Buffer(), m_pagination, out.Remaining());
    out.Text("\n").Color("Filler Color: ", m_filler);
}

namespace vantu {

void RegisterOutputPictureClasses(ObjectFactory& factory) {
    factory.Register(OBJTYP_OPIC, {LoadObject<CLOPicture>, nullptr});
}

} // namespace vantu
