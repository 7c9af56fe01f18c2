// A character style of the logical document (object type 32): one character format for the whole
// storage, the list of page character styles (of the storage's pages) that it stands for, the
// document font it uses, a style name and a state.
//
// It lives in the storage file as a child of the logical document, which creates it, lists it and
// asks it whether it stands for a given page character style (IsLCharStyle). A document paragraph
// style names its character style by local id. The page-style list holds references only,
// duplicates allowed; the font is named by local id in the same file. The state (_LE_STYLESTATE)
// is stored as given.
//
// New style: no page styles, the default character format (mask 0, size 1000, subSuper 1, the
// reserved colours, language 0xFFFFFFFF, scale 1000), no font, an empty name, state 0.
//
// Stored record after the base part: the page-style list (object-identifier list form); the
// character format in the layout of the file's version (52 bytes from 0x2001, 48 without the
// variant from 0x1010, 44 without the direction from 0x1002, 40 without the scale below; the
// shorter layouts store the mask without the scale bit and load the missing fields as scale 1000,
// direction 0, variant 0; TextFormat.h); u32 font; the name (16-bit string); from 0x1001 the u32
// state (older records load with state 0).
//
// The per-field getters report a field only while its mask bit is set; GetCharFormat copies the
// whole format, set or not. Nothing falls back on anything.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a size or
// scale below 1 ("negative font size after", "negative font scale") is L_ERROR_PARAMETER without
// an identifier, and a null pointer L_ERROR_PARAMETER naming the style; nothing changes then.
// Failures pass on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDCharStyle : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DCHARSTYLE;

    // A new style under the logical document; the caller gives it its id, locks it and lists it.
    CLDCharStyle(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; counts that the record cannot hold are refused
    // before anything is allocated.
    CLDCharStyle(CVantuObjList* table, CLObjData& record);
    ~CLDCharStyle() override;

    int32_t OpenDCharStyle();
    int32_t CloseDCharStyle();
    void DeleteDCharStyle();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    // ---- page character styles ----
    void AddLCharStyle(_LS_OBJID style);
    void DeleteLCharStyleId(_LS_OBJID style);
    void CreateLCharStyleIterator(L_ITERATOR* handle);
    void DeleteLCharStyleIterator(L_ITERATOR handle);
    void InitLCharStyleIterator(L_ITERATOR handle, int32_t fromEnd);
    uint32_t NextLCharStyleId(_LS_OBJID* style, L_ITERATOR handle);
    uint32_t PrevLCharStyleId(_LS_OBJID* style, L_ITERATOR handle);
    uint32_t GetNumberOfLCharStyle(uint32_t* count);
    // found = 1 at the first entry equal to `style` in all 64 bits, else 0; the walk drops the
    // entries of vanished page styles it passes.
    void IsLCharStyle(_LS_OBJID style, uint32_t* found);

    // ---- the character format ----
    void SetCharFormat(_LS_CHARATTR format);
    void ClearCharFormatSetBits(uint32_t bits);
    void GetCharFormat(_LS_CHARATTR* format) const;

    void SetFontSize(int32_t value);
    void SetFontStyle(_LE_FONTSTYLE value);
    void SetUnderline(_LE_UNDERLINE value);
    void SetStrikethrough(_LE_STRIKETHROUGH value);
    void SetSubSuperScript(_LE_SUPERSCRIPT value);
    void SetForegroundColor(uint32_t value);
    void SetBackgroundColor(uint32_t value);
    void SetLanguage(LANGUAGES value);
    void SetCharSpacing(int32_t value);
    void SetFontScale(int32_t value);
    void SetTextDirection(_LE_TEXTDIRECTION value);
    void SetFontVariant(uint32_t value);

    void GetFontSize(int32_t* value, int32_t* isSet) const;
    void GetFontStyle(_LE_FONTSTYLE* value, int32_t* isSet) const;
    void GetUnderline(_LE_UNDERLINE* value, int32_t* isSet) const;
    void GetStrikethrough(_LE_STRIKETHROUGH* value, int32_t* isSet) const;
    void GetSubSuperScript(_LE_SUPERSCRIPT* value, int32_t* isSet) const;
    void GetForegroundColor(uint32_t* value, int32_t* isSet) const;
    void GetBackgroundColor(uint32_t* value, int32_t* isSet) const;
    void GetLanguage(LANGUAGES* value, int32_t* isSet) const;
    void GetCharSpacing(int32_t* value, int32_t* isSet) const;
    void GetFontScale(int32_t* value, int32_t* isSet) const;
    void GetTextDirection(_LE_TEXTDIRECTION* value, int32_t* isSet) const;
    void GetFontVariant(uint32_t* value, int32_t* isSet) const;

    // ---- font, name and state ----
    // Keeps the local id only; no type or existence test.
    void SetFontId(_LS_OBJID font);
    // The identifier of the stored local id in the style's own table (null for none), whether the
    // font exists or not; `unused` is neither read nor written.
    void GetFontId(_LS_OBJID* font, void* unused) const;
    void SetStyleName(const VWCHAR* name);
    void GetStyleName(const VWCHAR** name);
    void SetState(uint32_t state);
    void GetState(uint32_t* state);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    CLObjIdList& LCharStyleList() { return m_lstyles; }

private:
    vantu::ObjRefList Styles() { return vantu::ObjRefList(*this, m_lstyles); }
    template <class M, class V> void SetMasked(const vantu::CharField<M>& field, V value);
    template <class M, class V>
    void GetMasked(const vantu::CharField<M>& field, V* value, int32_t* isSet) const;

    CLObjIdList m_lstyles;
    _LS_CHARATTR m_format;
    uint32_t m_font = 0;
    std::u16string m_name;
    uint32_t m_state = 0;
};
