// A font of the logical document (object type 34): a face name with its family and pitch, and
// the list of page fonts (logical fonts of the storage's pages) that it stands for.
//
// It lives in the storage file as a child of the logical document, which creates it, lists it
// and asks it whether it stands for a given page font (IsLFont). A document character style names
// its font by local id. The page-font list holds references only, duplicates allowed. Family and
// pitch are stored as given. A new font is named "Arial", with family 0, pitch 0 and no page
// fonts.
//
// Stored record after the base part, the same in every file version: the name (16-bit string),
// u32 family, u32 pitch (the font-attribute form), then the page-font list (object-identifier
// list form).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null name
// or out pointer is L_ERROR_PARAMETER, nothing changed. Failures pass on stamped with this unit;
// anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/FontFace.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDFont : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DFONT;

    // A new font under the logical document; the caller gives it its id, locks it and lists it.
    CLDFont(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; a name or list count that the record cannot hold
    // is refused before anything is allocated.
    CLDFont(CVantuObjList* table, CLObjData& record);
    ~CLDFont() override;

    int32_t OpenDFont();
    int32_t CloseDFont();
    void DeleteDFont();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    // An empty name empties the stored one. The getters hand out a terminated copy of the name in
    // the calling thread's result buffer.
    void SetFontName(const VWCHAR* name);
    void GetFontName(const VWCHAR** name);
    void SetFamily(uint32_t family);
    void GetFamily(uint32_t* family);
    void SetPitch(uint32_t pitch);
    void GetPitch(uint32_t* pitch);
    void SetAttr(_LS_FONTATTR attr);
    void GetAttr(_LS_FONTATTR* attr);

    void AddLFont(_LS_OBJID font);
    void DeleteLFontId(_LS_OBJID font);
    void CreateLFontIterator(L_ITERATOR* handle);
    void DeleteLFontIterator(L_ITERATOR handle);
    void InitLFontIterator(L_ITERATOR handle, int32_t fromEnd);
    uint32_t NextLFontId(_LS_OBJID* font, L_ITERATOR handle);
    uint32_t PrevLFontId(_LS_OBJID* font, L_ITERATOR handle);
    uint32_t GetNumberOfLFont(uint32_t* count);
    // 1 when an entry equals `font` in all 64 bits, else 0. It looks at the entries as they stand:
    // it neither tests nor drops entries of vanished page fonts.
    uint32_t IsLFont(_LS_OBJID font);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    const std::u16string& Name() const { return m_face.name; }
    CLObjIdList& LFontList() { return m_fonts; }

private:
    vantu::ObjRefList Fonts() { return vantu::ObjRefList(*this, m_fonts); }

    vantu::FontFace m_face;
    CLObjIdList m_fonts;
};
