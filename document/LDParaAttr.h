// A paragraph attribute of the logical document (object type 38): one paragraph format with its
// own tab stops, based on one document paragraph style. A page paragraph names its attribute; its
// document format resolves from the attribute to the attribute's style.
//
// It lives in the storage file as a child of the logical document, which creates it and lists
// it. The style is named by a full identifier, stored unchanged (no type or existence test).
//
// Fallback: a getter asked to inherit reports a field that the attribute does not set from the
// style, one step only. A style that no longer exists is forgotten (in memory, unmarked) when a
// getter or GetDParaStyleId looks for it; an identifier that names an object of another type gives
// nothing to inherit.
//
// New attribute: no style, the default paragraph format (mask 0, no tabs), the tab cursor on the
// first tab.
//
// Stored record after the base part: the style as 8 bytes, as held (as a u32 local id in files of
// version 0xFFFFFFFF, which load it as an identifier of the attribute's own file); the paragraph
// format in the layout of the file's version (as for the document paragraph style).
//
// Tabs: GetTabs hands out a copy of the attribute's own tabs. GetParFormat fills a record whose tab
// pointer may point at the attribute's own array (valid until its tabs change): for use inside the
// library only. Callers outside get GetParFormatCopy, whose tabs are always a copy in the calling
// thread's result buffer.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; refused values
// and null pointers are L_ERROR_PARAMETER naming the attribute, nothing changed. Failures pass on
// stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDParaStyle;

class CLDParaAttr : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DPARAATTR;

    // A new attribute under the logical document; the caller gives it its id, locks it and lists
    // it.
    CLDParaAttr(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; counts that the record cannot hold are refused
    // before anything is allocated.
    CLDParaAttr(CVantuObjList* table, CLObjData& record);
    ~CLDParaAttr() override;

    int32_t OpenDParaAttr();
    int32_t CloseDParaAttr();
    void DeleteDParaAttr();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    void SetDParaStyleId(_LS_OBJID style);
    // 0 when the style no longer exists (and it is forgotten); otherwise the identifier with the
    // slot of the attribute's own table.
    void GetDParaStyleId(_LS_OBJID* style);

    // With inherit, a field the attribute does not set comes from its style when the style sets it.
    void GetAlignment(_LE_ALIGNMENT* value, int32_t* isSet, int32_t inherit);
    void GetFirstLineIndent(int32_t* value, int32_t* isSet, int32_t inherit);
    void GetLeftIndent(int32_t* value, int32_t* isSet, int32_t inherit);
    void GetRightIndent(int32_t* value, int32_t* isSet, int32_t inherit);
    void GetSpaceBefore(int32_t* value, int32_t* isSet, int32_t inherit);
    void GetSpaceAfter(int32_t* value, int32_t* isSet, int32_t inherit);
    void GetLineSpacing(_LS_LINESPACING* value, int32_t* isSet, int32_t inherit);
    void GetBullets(_LS_BULLETS* value, int32_t* isSet, int32_t inherit);
    void GetPagination(_LS_PAGINATION* value, int32_t* isSet, int32_t inherit);
    void GetDropCap(_LS_DROPCAP* value, int32_t* isSet, int32_t inherit);
    // The attribute's own tabs, whatever the mask says and without fallback.
    void GetTabs(_LS_TAB** tabs, int32_t* count) const;
    // The whole format: mask and every field of the attribute; with inherit (and not every field
    // set) each field the attribute does not set is the style's, and the style's bit joins the
    // mask. Bit 0x800 is never taken from the style. Tabs: see above.
    void GetParFormat(_LS_PARATTR* format, int32_t inherit);
    void GetParFormatCopy(_LS_PARATTR* format, int32_t inherit);

    void SetAlignment(_LE_ALIGNMENT value);
    void SetFirstLineIndent(int32_t value);
    void SetLeftIndent(int32_t value);
    void SetRightIndent(int32_t value);
    void SetSpaceBefore(int32_t value);
    void SetSpaceAfter(int32_t value);
    void SetLineSpacing(_LS_LINESPACING value);
    void SetBullets(_LS_BULLETS value);
    void SetPagination(_LS_PAGINATION value);
    void SetDropCap(_LS_DROPCAP value);
    void SetTabs(const _LS_TAB* tabs, int32_t count);
    void SetParFormat(_LS_PARATTR format);
    void ClearParFormatSetBits(uint32_t bits);
    void AddTab(_LS_TAB tab);
    void DeleteTab(_LS_TAB tab);
    void DeleteAllTabs();
    void InitTabIterator();
    void NextTab(_LS_TAB* tab, uint32_t* found);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    const CLParaFormat& Format() const { return m_format; }
    _LS_OBJID StoredDParaStyle() const { return m_style; }

private:
    vantu::ParaFormatOps Ops() { return vantu::ParaFormatOps(*this, m_format); }
    // The style held open for one look, or null: none named, gone (then forgotten) or not a style.
    class StyleHold;
    template <class M, class V>
    void GetInherited(const vantu::ParField<M>& field, V* value, int32_t* isSet, int32_t inherit);

    _LS_OBJID m_style = 0;
    CLParaFormat m_format;
};
