#define VANTU_UNIT "LPFont"

#include "physical/LPFont.h"

#include <cstring>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/LObjData.h"
#include "blocks/TextFormat.h"
#include "core/ErrorUtil.h"
#include "core/VantuMgr.h"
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
            record.ReadWString(m_name);
            record.ReadU32(m_scale);
        }
    });
}

CLPFont::~CLPFont() = default;

int32_t CLPFont::OpenPFont() {
    return V_GUARD(GetObjId(), { return m_owner->Lock(m_localId); });
}

int32_t CLPFont::ClosePFont() {
    return V_GUARD(GetObjId(), { return m_owner->Unlock(m_localId); });
}

void CLPFont::DeletePFont() {
    // The font is destroyed by its Delete: nothing of it is touched afterwards.
    V_GUARD(GetObjId(), { Delete(); });
}

void CLPFont::Save() {
    V_GUARD(GetObjId(), {
        Detach();
        m_owner->PutToScratch(m_localId);
    });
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

void CLPFont::SetFontName(const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::RequireArg(name, GetObjId());
        m_name.assign(name);
        MarkModified();
    });
}

void CLPFont::GetFontName(const VWCHAR** name) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(name, GetObjId());
        if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        g_pVantuManager->ResetResultBuffer();
        *name = g_pVantuManager->AppendWStringToResultBuffer(m_name.c_str());
    });
}

void CLPFont::SetScale(uint32_t scale) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_scale = scale;
        MarkModified();
    });
}

void CLPFont::GetScale(uint32_t* scale) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(scale, GetObjId());
        *scale = m_scale;
    });
}

void CLPFont::Write(CLObjData& buffer) {
    V_GUARD(GetObjId(), {
        WriteBase(buffer);
        if (vantu::PFontBytes(buffer.GetVersion()) == kHeldLayout)
            buffer.Append(&m_font, kHeldLayout);
        else
            vantu::StorePFont(buffer, m_font);
        if (buffer.AtLeast(kVersionNameAndScale)) {
            buffer.WriteWString(m_name);
            buffer.WriteU32(m_scale);
        }
    });
}

void CLPFont::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    size_t remaining = size - strnlen(buffer, size);
    char* b = buffer;
    size_t* r = &remaining;
    auto line = [&](const char* label, uint32_t value) {
        L_AddStr(b, label, r);
        L_AddUIntStr(b, value, r);
        L_AddStr(b, "\n", r);
    };
    auto color = [&](const char* label, uint32_t value) {
        L_AddStr(b, label, r);
        L_AddColorStr(b, value, r);
        L_AddStr(b, "\n", r);
    };
    auto flag = [&](const char* label, uint32_t value) {
        L_AddStr(b, label, r);
        L_AddBoolStr(b, value != 0, r);
        L_AddStr(b, "\n", r);
    };
    L_AddStr(b, "********** CLPFont **********\n", r);
    line("LocalId: ", m_localId);
    line("Small Caps: ", m_font.smallCaps);
    line("Number of High Letter: ", m_font.highCount);
    line("High letter Size: ", m_font.highSize);
    line("Number of Low letters: ", m_font.lowCount);
    line("Low letter size: ", m_font.lowSize);
    line("Style: ", m_font.style);
    color("Background Color: ", m_font.bColor);
    color("Foreground Color: ", m_font.fColor);
    line("Slant (italicness): ", m_font.slant);
    line("Boldness: ", m_font.boldness);
    flag("Underline: ", m_font.underline);
    flag("Strikethrough: ", m_font.strikethrough);
    L_AddStr(b, "Sub Super Script: ", r);
    L_AddStr(b, L_GetSuperScriptName(static_cast<uint32_t>(m_font.subSuper)), r);
    L_AddStr(b, "\n", r);
    L_AddStr(b, "Font Name: ", r);
    L_AddWString(b, m_name, r);
    L_AddStr(b, "\n", r);
    line("Font Scale: ", m_scale);
}
