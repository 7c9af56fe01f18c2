#include "blocks/FontFace.h"

#include "blocks/Fields.h"
#include "blocks/TextFormat.h"

namespace vantu {

void FontName::SetName(CVantuObject& holder, const VWCHAR* text) {
    holder.CheckWritable();
    AssignName(name, text, holder.GetObjId());
    holder.MarkModified();
}

void FontName::GetName(const CVantuObject& holder, const VWCHAR** out) const {
    NameToResultBuffer(name, out, holder.GetObjId());
}

_LS_FONTATTR FontFace::Attributes(const VWCHAR* text) const {
    _LS_FONTATTR attr{};
    attr.name = text;
    attr.family = static_cast<_LE_FONTFAMILY>(family);
    attr.pitch = static_cast<_LE_FONTPITCH>(pitch);
    return attr;
}

void FontFace::SetAttr(CVantuObject& holder, const _LS_FONTATTR& attr) {
    holder.CheckWritable();
    std::u16string taken;
    AssignName(taken, attr.name, holder.GetObjId());
    family = static_cast<uint32_t>(attr.family);
    pitch = static_cast<uint32_t>(attr.pitch);
    name.swap(taken);
    holder.MarkModified();
}

void FontFace::GetAttr(const CVantuObject& holder, _LS_FONTATTR* out) const {
    RequireArg(out, holder.GetObjId());
    const VWCHAR* copy = nullptr;
    NameToResultBuffer(name, &copy, holder.GetObjId());
    *out = Attributes(copy);
}

void FontFace::Store(CLObjData& buffer) const { StoreFontAttr(buffer, name, Attributes(nullptr)); }

void FontFace::Load(CLObjData& buffer) {
    _LS_FONTATTR read{};
    LoadFontAttr(buffer, name, read);
    family = static_cast<uint32_t>(read.family);
    pitch = static_cast<uint32_t>(read.pitch);
}

} // namespace vantu
