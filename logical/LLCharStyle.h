// A character style of a logical page (object type 16): a named character format, and the page font
// that goes with it.
//
// The logical page creates its character styles and lists them; text runs, paragraph styles and the
// document's character styles name them by local id. The format has a mask of set fields (the
// rules of MaskedFormat.h): a new style has mask 0 and the values of the default character format.
// The font is the local id of a page font of the same file, 0 for none, stored as given and never
// checked (it may name no object, or one that is not a font).
//
// Stored record after the base part: the character format in the layout of the file's version
// (52 bytes from 0x2001, 48 from 0x1010, 44 from 0x1002, else and for 0xFFFFFFFF 40; the older
// layouts store the mask without the direction bit, and the 40-byte one also without the scale
// bit, while the loader takes the mask as stored and gives the fields a layout lacks the variant
// 0, the direction 0 and, from 40 bytes, the scale 1000); u32 font local id; the name (16-bit
// string).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// pointer where a value is read or written is L_ERROR_PARAMETER. Refused sizes and scales carry
// the null identifier. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the style's identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
} // namespace vantu

class CLLCharStyle : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCHARSTYLE;

    // A new style under the logical page `parentLocalId`; the page gives it its id, locks it and
    // lists it.
    CLLCharStyle(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLCharStyle(CVantuObjList* table, CLObjData& record);
    ~CLLCharStyle() override;

    int32_t OpenLCharStyle();
    int32_t CloseLCharStyle();
    // Takes the style out of its page's list and out of the table.
    void DeleteLCharStyle();
    // Takes the style out of its page's list and parks its identifier.
    void Save();

    void SetCharFormat(_LS_CHARATTR format);
    void ClearCharFormatSetBits(uint32_t bits);
    void GetCharFormat(_LS_CHARATTR* format);

    void SetFontSize(int32_t size);
    void SetFontStyle(uint32_t style);
    void SetUnderline(uint32_t underline);
    void SetStrikethrough(uint32_t strikethrough);
    void SetSubSuperScript(uint32_t subSuper);
    void SetForegroundColor(uint32_t color);
    void SetBackgroundColor(uint32_t color);
    void SetLanguage(uint32_t language);
    void SetCharSpacing(int32_t spacing);
    void SetFontScale(int32_t scale);
    void SetTextDirection(uint32_t direction);
    void SetFontVariant(uint32_t variant);

    void GetFontSize(int32_t* size, uint32_t* isSet);
    void GetFontStyle(uint32_t* style, uint32_t* isSet);
    void GetUnderline(uint32_t* underline, uint32_t* isSet);
    void GetStrikethrough(uint32_t* strikethrough, uint32_t* isSet);
    void GetSubSuperScript(uint32_t* subSuper, uint32_t* isSet);
    void GetForegroundColor(uint32_t* color, uint32_t* isSet);
    void GetBackgroundColor(uint32_t* color, uint32_t* isSet);
    void GetLanguage(uint32_t* language, uint32_t* isSet);
    void GetCharSpacing(int32_t* spacing, uint32_t* isSet);
    void GetFontScale(int32_t* scale, uint32_t* isSet);
    void GetTextDirection(uint32_t* direction, uint32_t* isSet);
    void GetFontVariant(uint32_t* variant, uint32_t* isSet);

    // Keeps only the local part of the identifier; the getter gives it on the style's own page
    // (null for 0), without looking whether it still exists.
    void SetLFontId(_LS_OBJID font);
    void GetLFontId(_LS_OBJID* font);
    // An empty name empties the stored one. The getter hands out a terminated copy in the calling
    // thread's result buffer.
    void SetStyleName(const VWCHAR* name);
    void GetStyleName(const VWCHAR** name);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the paragraph's format resolution and for tests.
    const _LS_CHARATTR& Format() const { return m_format; }
    uint32_t FontLocalId() const { return m_fontId; }
    const std::u16string& Name() const { return m_name; }

private:
    template <class M, class V> void SetField(const vantu::CharField<M>& field, V value);
    template <class M, class V> void GetField(const vantu::CharField<M>& field, V* value, uint32_t* isSet);

    _LS_CHARATTR m_format;
    uint32_t m_fontId = 0;
    std::u16string m_name;
};

// Registers the load forms of the page's style sheet (types 16, 21 and 27) with the object factory.
void RegisterLogicalStyleClasses(vantu::ObjectFactory& factory);
