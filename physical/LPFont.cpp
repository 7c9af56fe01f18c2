#define VANTU_UNIT "LPFont"

#include "physical/LPFont.h"

#include <cstring>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"
#include "physical/LPZone.h"

namespace {

// The name and the scale are stored from this version on.
constexpr uint32_t kVersionNameAndScale = 0x1002;
constexpr uint32_t kNewScale = 1000;
// The current layout is the record as it is held.
constexpr uint32_t kHeldLayout = 56;
static_assert(sizeof(_LS_PFONT) == kHeldLayout);

} // namespace

CLPFont::CLPFont(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PFONT, parentLocalId) {
    const _LS_PFONT font = vantu::DefaultPFont();
    std::memcpy(&m_font, &font, sizeof m_font);
}

CLPFont::CLPFont(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_PFONT, record) {
    std::memset(&m_font, 0, sizeof m_font);
    V_GUARD(GetObjId(), {
        if (vantu::PFontBytes(record.GetVersion()) == kHeldLayout)
            record.Read(&m_font, kHeldLayout);
        else
            vantu::LoadPFont(record, m_font);
        m_scale = kNewScale;
        if (record.AtLeast(kVersionNameAndScale)) {
            record.ReadWString(m_face.name);
            record.ReadU32(m_scale);
        }
    });
}

CLPFont::~CLPFont() = default;

int32_t CLPFont::OpenPFont() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPFont::ClosePFont() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPFont::DeletePFont() {
    // The font is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPFont::Save() {
    V_GUARD(GetObjId(), { vantu::SaveObject(*this); });
}

void CLPFont::SetPFont(_LS_PFONT font) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        // Byte for byte: the carried fields and the padding too.
        std::memcpy(&m_font, &font, sizeof m_font);
        MarkModified();
    });
}

void CLPFont::GetPFont(_LS_PFONT* font) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(font, GetObjId());
        std::memcpy(font, &m_font, sizeof m_font);
    });
}

V_FONT_NAME(CLPFont, m_face)

V_FIELD(CLPFont, Scale, uint32_t, m_scale)

void CLPFont::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        if (vantu::PFontBytes(buffer.GetVersion()) == kHeldLayout)
            buffer.Append(&m_font, kHeldLayout);
        else
            vantu::StorePFont(buffer, m_font);
        if (buffer.AtLeast(kVersionNameAndScale)) {
            buffer.WriteWString(m_face.name);
            buffer.WriteU32(m_scale);
        }
    });
}

void CLPFont::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLPFont")
        .UInt("LocalId: ", m_localId)
        .UInt("Small Caps: ", m_font.smallCaps)
        .UInt("Number of High Letter: ", m_font.highCount)
        .UInt("High letter Size: ", m_font.highSize)
        .UInt("Number of Low letters: ", m_font.lowCount)
        .UInt("Low letter size: ", m_font.lowSize)
        .UInt("Style: ", m_font.style)
        .Color("Background Color: ", m_font.bColor)
        .Color("Foreground Color: ", m_font.fColor)
        .UInt("Slant (italicness): ", m_font.slant)
        .UInt("Boldness: ", m_font.boldness)
        .Bool("Underline: ", m_font.underline != 0)
        .Bool("Strikethrough: ", m_font.strikethrough != 0)
        .Name("Sub Super Script: ", L_GetSuperScriptName(static_cast<uint32_t>(m_font.subSuper)))
        .Text("Font Name: ");
    L_AddWString(out.Buffer(), m_face.name, out.Remaining());
    out.Text("\n").UInt("Font Scale: ", m_scale);
}
