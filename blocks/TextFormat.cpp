#define VANTU_UNIT "TextFormat"

#include "blocks/TextFormat.h"

namespace vantu {

uint32_t CharAttrBytes(uint32_t version) {
    if (VersionAtLeast(version, kVersionCharAttr52)) return 52;
    if (VersionAtLeast(version, kVersionCharAttr48)) return 48;
    if (VersionAtLeast(version, kVersionCharAttr44)) return 44;
    return 40;
}

uint32_t ParAttrFixedBytes(uint32_t version) {
    if (VersionAtLeast(version, kVersionParAttr140)) return 140;
    if (VersionAtLeast(version, kVersionParAttr136)) return 136;
    if (VersionAtLeast(version, kVersionParAttr104)) return 104;
    return 100;
}

uint32_t PFontBytes(uint32_t version) {
    if (VersionAtLeast(version, kVersionPFont56)) return 56;
    if (VersionAtLeast(version, kVersionPFont52)) return 52;
    if (VersionAtLeast(version, kVersionPFont48)) return 48;
    return 44;
}

uint32_t CharBitsHeld(uint32_t version) {
    switch (CharAttrBytes(version)) {
    case 52:
        return ~0u;
    case 48:
        return ~kCharVariant;
    case 44:
        return ~(kCharVariant | kCharDirection);
    default:
        return ~(kCharVariant | kCharDirection | kCharScale);
    }
}

void StoreCharAttr(CLObjData& buf, const _LS_CHARATTR& attr) {
    uint32_t bytes = CharAttrBytes(buf.GetVersion());
    if (bytes == 52) {
        buf.WriteCharAttr(attr);
        return;
    }
    // Files of these versions know no scale: without the bit, an old reader keeps its default.
    _LS_CHARATTR stored = attr;
    stored.set &= ~kCharScale;
    if (bytes == 48)
        buf.WriteCharAttr48(stored);
    else if (bytes == 44)
        buf.WriteCharAttr44(stored);
    else
        buf.WriteCharAttr40(stored);
}

void StoreStyleCharAttr(CLObjData& buf, const _LS_CHARATTR& attr) {
    uint32_t bytes = CharAttrBytes(buf.GetVersion());
    if (bytes == 52) {
        buf.WriteCharAttr(attr);
        return;
    }
    _LS_CHARATTR stored = attr;
    stored.set &= ~kCharDirection;
    if (bytes == 48)
        buf.WriteCharAttr48(stored);
    else if (bytes == 44)
        buf.WriteCharAttr44(stored);
    else {
        stored.set &= ~kCharScale;
        buf.WriteCharAttr40(stored);
    }
}

bool LoadCharAttr(CLObjData& buf, _LS_CHARATTR& attr) {
    switch (CharAttrBytes(buf.GetVersion())) {
    case 52:
        return buf.ReadCharAttr(attr);
    case 48: {
        bool more = buf.ReadCharAttr48(attr);
        attr.variant = 0;
        return more;
    }
    case 44: {
        bool more = buf.ReadCharAttr44(attr);
        attr.direction = static_cast<_LE_TEXTDIRECTION>(0);
        attr.variant = 0;
        return more;
    }
    default: {
        bool more = buf.ReadCharAttr40(attr);
        attr.scale = 1000;
        attr.direction = static_cast<_LE_TEXTDIRECTION>(0);
        attr.variant = 0;
        return more;
    }
    }
}

void StoreParAttr(CLObjData& buf, const _LS_PARATTR& attr) {
    switch (ParAttrFixedBytes(buf.GetVersion())) {
    case 140:
        buf.WriteParAttr(attr);
        break;
    case 136:
        buf.WriteParAttr136(attr);
        break;
    case 104:
        buf.WriteParAttr104(attr);
        break;
    default:
        buf.WriteParAttr100(attr);
        break;
    }
}

bool LoadParAttr(CLObjData& buf, _LS_PARATTR& attr) {
    switch (ParAttrFixedBytes(buf.GetVersion())) {
    case 140:
        return buf.ReadParAttr(attr);
    case 136: {
        bool more = buf.ReadParAttr136(attr);
        attr.lineSpacing.value2 = 0;
        return more;
    }
    case 104:
        return buf.ReadParAttr104(attr);
    default: {
        bool more = buf.ReadParAttr100(attr);
        attr.dropCap.FontSize = 100;
        return more;
    }
    }
}

void StorePFont(CLObjData& buf, const _LS_PFONT& font) {
    switch (PFontBytes(buf.GetVersion())) {
    case 56:
        buf.WritePFont(font);
        break;
    case 52:
        buf.WritePFont52(font);
        break;
    case 48:
        buf.WritePFont48(font);
        break;
    default:
        buf.WritePFont44(font);
        break;
    }
}

bool LoadPFont(CLObjData& buf, _LS_PFONT& font) {
    bool more = false;
    switch (PFontBytes(buf.GetVersion())) {
    case 56:
        return buf.ReadPFont(font);
    case 52:
        more = buf.ReadPFont52(font);
        font.aux4 = 0;
        return more;
    case 48:
        more = buf.ReadPFont48(font);
        font.aux1 = 0;
        font.aux2 = 0;
        font.aux4 = 0;
        return more;
    default:
        more = buf.ReadPFont44(font);
        font.aux1 = 0;
        font.aux2 = 0;
        font.aux4 = 0;
        font.aux6 = 0xFFFFFFFFu;
        return more;
    }
}

void StoreFontAttr(CLObjData& buf, const std::u16string& name, const _LS_FONTATTR& attr) {
    buf.WriteWString(name);
    buf.WriteFontAttr(attr);
}

bool LoadFontAttr(CLObjData& buf, std::u16string& name, _LS_FONTATTR& attr) {
    std::u16string read;
    buf.ReadWString(read);
    bool more = buf.ReadFontAttr(attr);
    name = std::move(read);
    return more;
}

void StoreBorder(CLObjData& buf, const _LS_BORDER& border) {
    buf.WriteLineAttr(border.top);
    buf.WriteLineAttr(border.bottom);
    buf.WriteLineAttr(border.left);
    buf.WriteLineAttr(border.right);
}

bool LoadBorder(CLObjData& buf, _LS_BORDER& border) {
    _LS_BORDER read{};
    buf.ReadLineAttr(read.top);
    buf.ReadLineAttr(read.bottom);
    buf.ReadLineAttr(read.left);
    bool more = buf.ReadLineAttr(read.right);
    border = read;
    return more;
}

void ConvertOldFilter(uint32_t oldForm, uint32_t& filter) {
    switch (oldForm) {
    case 0:
        filter = 33;
        break;
    case 1:
    case 2:
        filter = 0;
        break;
    default:
        break;
    }
}

uint32_t ConvertToOldFilter(uint32_t filter) {
    switch (filter) {
    case 33:
        return 0;
    case 0:
        return 1;
    default:
        return filter;
    }
}

void StoreZoneFilter(CLObjData& buf, uint32_t filter) {
    if (buf.AtLeast(kVersionZoneFilter))
        buf.WriteU32(filter);
    else
        buf.WriteOldFilter(ConvertToOldFilter(filter));
}

bool LoadZoneFilter(CLObjData& buf, uint32_t& filter) {
    if (buf.AtLeast(kVersionZoneFilter)) return buf.ReadU32(filter);
    uint32_t oldForm = 0;
    bool more = buf.ReadOldFilter(oldForm);
    ConvertOldFilter(oldForm, filter);
    return more;
}

} // namespace vantu
