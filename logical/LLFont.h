// A font of a logical page (object type 21): a face name with a family and a pitch, the record
// _LS_FONTATTR that text runs and character styles name by the font's local id.
//
// The logical page creates its fonts and lists them. A new font is "Arial", family 0
// (L_FF_DONTCARE), pitch 0 (L_FP_DEFAULT); family and pitch are stored as given, unchecked. The font
// has one name: the name of the attributes it hands out is always a copy of its face name.
//
// Stored record after the base part, the same at every file version: the face name (16-bit
// string), u32 family, u32 pitch.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null text
// or out pointer is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else
// becomes L_FERROR_INTERNAL with the font's identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/FontFace.h"
#include "core/VantuObject.h"

class CLLFont : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LFONT;

    // A new font under the logical page `parentLocalId`; the page gives it its id, locks it and
    // lists it.
    CLLFont(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLFont(CVantuObjList* table, CLObjData& record);
    ~CLLFont() override;

    int32_t OpenLFont();
    int32_t CloseLFont();
    // Takes the font out of its page's list and out of the table.
    void DeleteLFont();
    // Takes the font out of its page's list and parks its identifier.
    void Save();

    // An empty name empties the stored one. The getters hand out a terminated copy of the name in
    // the calling thread's result buffer, which each of them empties first.
    void SetFontName(const VWCHAR* name);
    void GetFontName(const VWCHAR** name);
    void SetFamily(uint32_t family);
    void GetFamily(uint32_t* family);
    void SetPitch(uint32_t pitch);
    void GetPitch(uint32_t* pitch);
    // Family, pitch and name in one change; a null name is refused before anything changes.
    void SetAttr(_LS_FONTATTR attributes);
    void GetAttr(_LS_FONTATTR* attributes);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the paragraph's font resolution and for tests.
    const std::u16string& Name() const { return m_face.name; }
    uint32_t Family() const { return m_face.family; }
    uint32_t Pitch() const { return m_face.pitch; }

private:
    vantu::FontFace m_face;
};
