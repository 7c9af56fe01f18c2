// A paragraph style of a logical page (object type 27): a named paragraph format with its tabs, and
// the page character style that goes with it.
//
// The logical page creates its paragraph styles and lists them; paragraphs name them by local id
// and take from them the fields and tabs they do not set themselves. The format has a mask of set
// fields (the rules of MaskedFormat.h): a new style has mask 0 and the values of the default
// paragraph format, no tabs. The character style is the local id of a page character style of the
// same file, 0 for none, stored as given; reading it forgets a link whose object no longer exists.
//
// Tabs are kept by CLTabArray (ascending by position, a stable order, one cursor per style). The
// tab operations change the tabs and never the mask: bit 0x400 changes only through SetParFormat
// and ClearParFormatSetBits, and GetParFormat hands out the tabs only while it is set (GetTabs
// always does).
//
// Stored record after the base part: the paragraph format with its tabs in the layout of the
// file's version (140 bytes and the tabs from 0x1010, 136 from 0x1003, 104 from 0x1001, else and
// for 0xFFFFFFFF 100; TextFormat.h says what the older layouts drop), loaded with the tabs in their
// stored order; u32 character style local id; the name (16-bit string).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// pointer where a value is read or written is L_ERROR_PARAMETER. Refused values carry the style's
// identifier. Walking the tabs of a style the caller has not opened records the warning "Object Not
// Opend" and goes on. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL with the style's identifier.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "blocks/ParaFormatOps.h"
#include "core/VantuObject.h"

class CLLParaStyle : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LPARASTYLE;

    // A new style under the logical page `parentLocalId`; the page gives it its id, locks it and
    // lists it.
    CLLParaStyle(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLParaStyle(CVantuObjList* table, CLObjData& record);
    ~CLLParaStyle() override;

    int32_t OpenLParaStyle();
    int32_t CloseLParaStyle();
    // Takes the style out of its page's list and out of the table.
    void DeleteLParaStyle();
    // Takes the style out of its page's list and parks its identifier.
    void Save();

    void SetParFormat(_LS_PARATTR format);
    void ClearParFormatSetBits(uint32_t bits);
    void GetParFormat(_LS_PARATTR* format);

    void SetAlignment(uint32_t alignment);
    void SetFirstLineIndent(int32_t indent);
    void SetLeftIndent(int32_t indent);
    void SetRightIndent(int32_t indent);
    void SetSpaceBefore(int32_t space);
    void SetSpaceAfter(int32_t space);
    void SetLineSpacing(_LS_LINESPACING spacing);
    void SetBullets(_LS_BULLETS bullets);
    void SetPagination(_LS_PAGINATION pagination);
    void SetDropCap(_LS_DROPCAP dropCap);

    void GetAlignment(_LE_ALIGNMENT* alignment, uint32_t* isSet);
    void GetFirstLineIndent(int32_t* indent, uint32_t* isSet);
    void GetLeftIndent(int32_t* indent, uint32_t* isSet);
    void GetRightIndent(int32_t* indent, uint32_t* isSet);
    void GetSpaceBefore(int32_t* space, uint32_t* isSet);
    void GetSpaceAfter(int32_t* space, uint32_t* isSet);
    void GetLineSpacing(_LS_LINESPACING* spacing, uint32_t* isSet);
    void GetBullets(_LS_BULLETS* bullets, uint32_t* isSet);
    void GetPagination(_LS_PAGINATION* pagination, uint32_t* isSet);
    void GetDropCap(_LS_DROPCAP* dropCap, uint32_t* isSet);

    void SetTabs(const _LS_TAB* tabs, int32_t count);
    void GetTabs(_LS_TAB** tabs, int32_t* count);
    void AddTab(_LS_TAB tab);
    // No tab at the position: the warning "Tab Not Found", and the call succeeds.
    void DeleteTab(_LS_TAB tab);
    void DeleteAllTabs();
    void InitTabIterator();
    void NextTab(_LS_TAB* tab, uint32_t* found);

    // Keeps only the local part of the identifier (0 unlinks).
    void SetLCharStyle(_LS_OBJID charStyle);
    // The linked style on the style's own page; null when none is linked or its object no longer
    // exists, in which case the link is forgotten (in memory: the style is not marked modified).
    void GetLCharStyle(_LS_OBJID* charStyle);
    void SetStyleName(const VWCHAR* name);
    void GetStyleName(const VWCHAR** name);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the paragraph's format resolution and for tests.
    const CLParaFormat& Format() const { return m_format; }
    uint32_t CharStyleLocalId() const { return m_charStyle; }
    const std::u16string& Name() const { return m_name; }

private:
    // A page style keeps bit 0x400 to its whole-format changes, and a walk without a found flag is
    // refused before the not-opened warning.
    vantu::ParaFormatOps Ops() {
        return vantu::ParaFormatOps(*this, m_format, vantu::ParaFormatOps::TabsBit::kLeftAlone,
                                    vantu::ParaFormatOps::NextTabOrder::kArgFirst);
    }
    template <class M, class V> void SetField(const vantu::ParField<M>& field, V value);
    template <class M, class V> void GetField(const vantu::ParField<M>& field, V* value, uint32_t* isSet);

    CLParaFormat m_format;
    uint32_t m_charStyle = 0;
    std::u16string m_name;
};
