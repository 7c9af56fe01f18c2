// A font of a physical page (object type 11): the font's measured properties as recognition saw
// them (a 56-byte physical font record), its name and a scale.
//
// Fonts are children of the physical page, which creates them and lists them. The object stores
// and returns the values; it computes nothing from them. A new font: the record all zero, an empty
// name, scale 1000.
//
// Stored record after the base part: the physical font in the layout of the file's version
// (vantu::StorePFont / LoadPFont: 56 bytes from 0x2005, 52 from 0x2002, 48 from 0x1030, else 44;
// an older layout drops fields and loads them as 0, and the 44-byte one loads the last field as
// 0xFFFFFFFF), then from 0x1002 the name (16-bit string) and the u32 scale. Below 0x1002 neither is
// stored: such a font loads with an empty name and the scale 1000, and a name or scale set on it
// lives in memory only. The 56-byte layout is the record exactly as held, padding included.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null pointer
// is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/FontFace.h"
#include "core/VantuObject.h"

class CLPFont : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PFONT;

    // A new font under the page `parentLocalId`; the caller gives it its id, locks it and lists it.
    CLPFont(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPFont(CVantuObjList* table, CLObjData& record);
    ~CLPFont() override;

    int32_t OpenPFont();
    int32_t ClosePFont();
    // Takes the font out of its page's list and out of the table.
    void DeletePFont();
    // Takes the font out of its page's list and parks its identifier.
    void Save();

    // All 56 bytes as given.
    void SetPFont(_LS_PFONT font);
    void GetPFont(_LS_PFONT* font);
    // An empty name empties the stored one. The getter hands out a terminated copy in the calling
    // thread's result buffer.
    void SetFontName(const VWCHAR* name);
    void GetFontName(const VWCHAR** name);
    void SetScale(uint32_t scale);
    void GetScale(uint32_t* scale);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    const _LS_PFONT& PFont() const { return m_font; }
    const std::u16string& Name() const { return m_face.name; }

private:
    _LS_PFONT m_font;
    vantu::FontName m_face;
    uint32_t m_scale = 1000;
};
