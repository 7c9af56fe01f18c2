// A paragraph style of the logical document (object type 39): one paragraph format with its own
// tab stops, the document character style that goes with it, the list of page paragraph styles
// (of the storage's pages) that it stands for, a style name and a state.
//
// It lives in the storage file as a child of the logical document, which creates it and lists
// it. A document paragraph attribute names one style and falls back on its fields. The page-style
// list holds references only, duplicates allowed; the character style is named by local id in the
// same file. The state (_LE_STYLESTATE) is stored as given.
//
// New style: no page styles, no character style, the default paragraph format (mask 0, no tabs),
// an empty name, state 0, the tab cursor on the first tab.
//
// Stored record after the base part: the page-style list (object-identifier list form); u32
// character style; the paragraph format in the layout of the file's version (140 bytes and the
// tabs from 0x1010, 136 with an 8-byte line spacing from 0x1003, 104 with the old 28-byte bullets
// from 0x1001, 100 with old bullets and a 16-byte drop cap below; TextFormat.h); the name (16-bit
// string); from 0x1001 the u32 state (older records load with state 0). Old bullets are saved
// with the text kind that their texts match, so an untouched old style keeps its bullet texts.
//
// The paragraph-format getters report a field only while its mask bit is set; they never fall
// back on anything. The tab getters hand out copies in the calling thread's result buffer.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; refused
// values ("negative space befor", "negative space after", "negative number of tab") and null
// pointers are L_ERROR_PARAMETER naming the style, nothing changed. Failures pass on stamped with
// this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"
#include "document/LDChildParts.h"

class CLDParaStyle : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DPARASTYLE;

    // A new style under the logical document; the caller gives it its id, locks it and lists it.
    CLDParaStyle(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory; counts that the record cannot hold are refused
    // before anything is allocated.
    CLDParaStyle(CVantuObjList* table, CLObjData& record);
    ~CLDParaStyle() override;

    int32_t OpenDParaStyle();
    int32_t CloseDParaStyle();
    void DeleteDParaStyle();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    // ---- page paragraph styles ----
    void AddLParaStyle(_LS_OBJID style);
    void DeleteLParStyleId(_LS_OBJID style);
    void CreateLParaStyleIterator(L_ITERATOR* handle);
    void DeleteLParaStyleIterator(L_ITERATOR handle);
    void InitLParaStyleIterator(L_ITERATOR handle, int32_t fromEnd);
    uint32_t NextLParaStyleId(_LS_OBJID* style, L_ITERATOR handle);
    uint32_t PrevLParaStyleId(_LS_OBJID* style, L_ITERATOR handle);
    uint32_t GetNumberOfLParaStyle(uint32_t* count);

    // ---- the character style ----
    // Keeps the local id only; no type or existence test.
    void SetDCharStyle(_LS_OBJID style);
    // A local id that names nothing in the file is cleared first (in memory); the identifier in
    // the style's own table, null for none.
    void GetDCharStyle(_LS_OBJID* style);

    // ---- the paragraph format ----
    void GetAlignment(_LE_ALIGNMENT* value, int32_t* isSet) const;
    void GetFirstLineIndent(int32_t* value, int32_t* isSet) const;
    void GetLeftIndent(int32_t* value, int32_t* isSet) const;
    void GetRightIndent(int32_t* value, int32_t* isSet) const;
    void GetSpaceBefore(int32_t* value, int32_t* isSet) const;
    void GetSpaceAfter(int32_t* value, int32_t* isSet) const;
    void GetLineSpacing(_LS_LINESPACING* value, int32_t* isSet) const;
    void GetBullets(_LS_BULLETS* value, int32_t* isSet) const;
    void GetPagination(_LS_PAGINATION* value, int32_t* isSet) const;
    void GetDropCap(_LS_DROPCAP* value, int32_t* isSet) const;
    void GetTabs(_LS_TAB** tabs, int32_t* count) const;
    // Mask and every field, set or not; the tabs as GetTabs gives them.
    void GetParFormat(_LS_PARATTR* format) const;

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

    // One field of the format as its getter reports it (for the fallback of paragraph
    // attributes).
    template <class M, class V>
    void GetFormatField(const vantu::ParField<M>& field, V* value, int32_t* isSet) const {
        m_format.Get(field, value, isSet, GetObjId());
    }

    // ---- name and state ----
    void SetStyleName(const VWCHAR* name);
    void GetStyleName(const VWCHAR** name);
    void SetState(uint32_t state);
    void GetState(uint32_t* state);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For tests.
    const CLParaFormat& Format() const { return m_format; }
    CLObjIdList& LParaStyleList() { return m_lstyles; }
    uint32_t StoredDCharStyle() const { return m_dcharStyle; }

private:
    vantu::ObjRefList Styles() { return vantu::ObjRefList(*this, m_lstyles); }
    vantu::ParaFormatOps Ops() { return vantu::ParaFormatOps(*this, m_format); }

    CLObjIdList m_lstyles;
    uint32_t m_dcharStyle = 0;
    CLParaFormat m_format;
    std::u16string m_name;
    uint32_t m_state = 0;
};
