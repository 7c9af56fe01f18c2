// The face of a font object: its name, which the fonts of a physical page, of a logical page and of
// the logical document all keep, and the family and pitch that the latter two keep beside it (the
// font-attribute record _LS_FONTATTR).
//
// Family and pitch are stored as given, unchecked. An empty name empties the stored one; the getters
// hand out a terminated copy of the name in the calling thread's result buffer. Changes refuse a
// read-only file with L_ERROR_READONLY "Can't Modify object" first and mark the holder modified
// after; a null name or out pointer is L_ERROR_PARAMETER naming the holder, nothing changed.
//
// The helpers run inside the holder's own guard; a class's .cpp defines its font functions with one
// line (V_FONT_NAME, V_FONT_FACE below), which run under the class's unit.
#pragma once

#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "core/PlainField.h"
#include "core/VantuObject.h"

class CLObjData;

namespace vantu {

struct FontName {
    std::u16string name;

    void SetName(CVantuObject& holder, const VWCHAR* text);
    void GetName(const CVantuObject& holder, const VWCHAR** out) const;
};

struct FontFace : FontName {
    uint32_t family = 0;
    uint32_t pitch = 0;

    explicit FontFace(std::u16string initial = {}) { name = std::move(initial); }

    // The record with its name pointing at `text` (valid while that text lives).
    _LS_FONTATTR Attributes(const VWCHAR* text) const;
    // Name, family and pitch in one change; a refused name leaves family and pitch as they were.
    void SetAttr(CVantuObject& holder, const _LS_FONTATTR& attr);
    // The record with a copy of the name in the result buffer.
    void GetAttr(const CVantuObject& holder, _LS_FONTATTR* out) const;

    // The stored form, the same at every file version: the name (16-bit string), u32 family, u32
    // pitch. A load that fails leaves the name as it was.
    void Store(CLObjData& buffer) const;
    void Load(CLObjData& buffer);
};

} // namespace vantu

// SetFontName and GetFontName of a class that keeps a FontName (or FontFace) in `face`.
#define V_FONT_NAME(Class, face)                                                                             \
    void Class::SetFontName(const VWCHAR* name) {                                                            \
        V_GUARD(GetObjId(), { face.SetName(*this, name); });                                                 \
    }                                                                                                        \
    void Class::GetFontName(const VWCHAR** name) {                                                           \
        V_GUARD(GetObjId(), { face.GetName(*this, name); });                                                 \
    }

// The whole font face of a class that keeps a FontFace in `face`: the name, Set/GetFamily,
// Set/GetPitch and Set/GetAttr.
#define V_FONT_FACE(Class, face)                                                                             \
    V_FONT_NAME(Class, face)                                                                                 \
    V_FIELD(Class, Family, uint32_t, face.family)                                                            \
    V_FIELD(Class, Pitch, uint32_t, face.pitch)                                                              \
    void Class::SetAttr(_LS_FONTATTR attr) {                                                                 \
        V_GUARD(GetObjId(), { face.SetAttr(*this, attr); });                                                 \
    }                                                                                                        \
    void Class::GetAttr(_LS_FONTATTR* attr) {                                                                \
        V_GUARD(GetObjId(), { face.GetAttr(*this, attr); });                                                 \
    }
