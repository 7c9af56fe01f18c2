// The form objects of a paragraph's text: the check box (57), the circle text (58), the input line
// (59) and the fill graphics (60, LLFillGraphics.h).
//
// One implementation, CLLFormObject, serves all four. A paragraph or a form group makes the object
// and lists it among its text elements. It carries a bounding rectangle, a field name, the
// decoration of a frame (four border sides, shadow, fill pattern, background colour, round
// corners) and its neighbours in the page's tab order. The three fields (check box, circle text,
// input line) also cover a letter range of the physical page (one entry of the page's range list)
// and know their neighbours in their group chain; the fill graphics has neither.
//
// The tab and group neighbours are stored as given, all 64 bits, and never checked; a getter gives
// a non-null one back with its slot part set to the slot the file is open under now.
//
// While it is locked, the object holds the paragraph above it open (through form groups, which hold
// it as well, at most 64 levels, never an object twice); an object with no paragraph above it cannot
// be opened (L_ERROR_OBJID "Bad localId"). The walks over field codes, cross references and word
// infos run on the paragraph's cursors, cut down to the field's letters and relative to its first
// letter.
//
// Stored record after the base part, one layout at every file version:
//   fields: u32 range id, rect, next tab, prev tab, name (u32 count + 16-bit units), four border
//           sides, shadow, pattern, u32 background colour, round corner, next and prev in group;
//   fill graphics: the same without the range id and the group chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "logical/LLTextLine.h"

class CLPPhysicalPage;

class CLLFormObject : public CVantuObject {
public:
    ~CLLFormObject() override;

    void OnOpen() override;
    void OnClose() override;
    // Gives the letter range back to the page quietly (a deletion of the paragraph must not stop on
    // it), then deletes the object.
    void Delete() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    int32_t OpenForm();
    int32_t CloseForm();
    // Refuses a read-only file, a file without its physical page and an object whose parent is gone
    // before anything changes; then gives the letter range back and deletes the object.
    void DeleteForm();

    // Checks the new range on the page first: a refused range leaves the old one as it was.
    void SetRange(_LS_COUNTRANGE range);
    // (0, 0) and "Null Range Id" recorded for a field without a range; (-1, -1) for a fill graphics.
    void GetRange(_LS_COUNTRANGE* range);
    void SetBoundingRect(tagRECT rect);
    void GetBoundingRect(tagRECT* rect);

    void InitLFieldCodeIterator();
    void NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
    void InitLCrossRefIterator();
    void NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef);
    void InitPWordInfoIterator();
    void NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range);

    void SetFieldName(const VWCHAR* name);
    void GetFieldName(const VWCHAR** name);
    // Each side whose style is not L_LS_NOSET replaces the stored one.
    void SetBorder(_LS_BORDER border);
    void GetBorder(_LS_BORDER* border);
    void SetShadow(_LS_SHADOW shadow);
    void GetShadow(_LS_SHADOW* shadow);
    void SetPattern(_LS_PATTERN pattern);
    void GetPattern(_LS_PATTERN* pattern);
    void SetRoundCorner(_LS_ROUNDCORNER corner);
    void GetRoundCorner(_LS_ROUNDCORNER* corner);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetNextTab(_LS_OBJID id);
    void GetNextTab(_LS_OBJID* id);
    void SetPrevTab(_LS_OBJID id);
    void GetPrevTab(_LS_OBJID* id);
    void SetNext(_LS_OBJID id);
    void GetNext(_LS_OBJID* id);
    void SetPrev(_LS_OBJID id);
    void GetPrev(_LS_OBJID* id);

    // The letters of the field's range / their number (empty and 0 for a fill graphics).
    void GetText(std::u16string& text);
    void GetTextLength(uint32_t* length);

    // For tests and the form group.
    bool Lettered() const { return m_lettered; }
    bool HeldParagraph(uint32_t& paraId, int& depth) const;
    uint32_t RangeId() const { return m_rangeId; }

protected:
    // `banner`: the class named in the dump; `lettered`: a field with letters and a group chain.
    CLLFormObject(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* banner,
                  bool lettered);
    CLLFormObject(CVantuObjList* table, uint32_t type, CLObjData& record, const char* banner, bool lettered);

private:
    using Walk = vantu::ParaWalk;
    CLLPara& Para();
    void Climb();
    void Next(Walk walk, _LS_COUNTRANGE* range, _LS_OBJID* id);
    void Init(Walk walk);
    void GiveRangeBack(CLPPhysicalPage& page, bool quiet);
    _LS_OBJID Completed(_LS_OBJID stored) const;

    const char* m_banner;
    bool m_lettered;
    uint32_t m_rangeId = 0;
    tagRECT m_rect{};
    _LS_OBJID m_nextTab = 0;
    _LS_OBJID m_prevTab = 0;
    std::u16string m_name;
    _LS_BORDER m_border;
    _LS_SHADOW m_shadow{};
    _LS_PATTERN m_pattern{L_P_NONE, 0xFF000002u};
    uint32_t m_backgroundColor = 0xFF000002u;
    _LS_ROUNDCORNER m_roundCorner{};
    _LS_OBJID m_nextInGroup = 0;
    _LS_OBJID m_prevInGroup = 0;
    // Not stored.
    uint32_t m_paraId = 0;
    CVantuObject* m_para = nullptr;
    // The form groups between the object and its paragraph, as the climb found them.
    int m_depth = 0;
    // The locks of the paragraph this object holds: one for each of its own.
    int32_t m_paraLocks = 0;
    bool m_climbing = false;
};

// One class per object type, for the factory and the typed pointers; `Banner` names it in dumps.
template <uint32_t Type, bool HasLetters> class CLLFormOf : public CLLFormObject {
public:
    static constexpr uint32_t kObjType = Type;
    CLLFormOf(CVantuObjList* table, uint32_t parentLocalId, const char* banner)
        : CLLFormObject(table, Type, parentLocalId, banner, HasLetters) {}
    CLLFormOf(CVantuObjList* table, CLObjData& record, const char* banner)
        : CLLFormObject(table, Type, record, banner, HasLetters) {}
};

class CLLCheckBox : public CLLFormOf<OBJTYP_LCHECKBOX, true> {
public:
    CLLCheckBox(CVantuObjList* table, uint32_t parentLocalId)
        : CLLFormOf(table, parentLocalId, "CLLCheckBox") {}
    CLLCheckBox(CVantuObjList* table, CLObjData& record) : CLLFormOf(table, record, "CLLCheckBox") {}
};

class CLLCircleText : public CLLFormOf<OBJTYP_LCIRCLETEXT, true> {
public:
    CLLCircleText(CVantuObjList* table, uint32_t parentLocalId)
        : CLLFormOf(table, parentLocalId, "CLLCircleText") {}
    CLLCircleText(CVantuObjList* table, CLObjData& record) : CLLFormOf(table, record, "CLLCircleText") {}
};

class CLLInputLine : public CLLFormOf<OBJTYP_LINPUTLINE, true> {
public:
    CLLInputLine(CVantuObjList* table, uint32_t parentLocalId)
        : CLLFormOf(table, parentLocalId, "CLLInputLine") {}
    CLLInputLine(CVantuObjList* table, CLObjData& record) : CLLFormOf(table, record, "CLLInputLine") {}
};

namespace vantu {
class ObjectFactory;
// The paragraph a form object (a form group above all) holds while it is locked, and the number of
// form groups between the object and that paragraph; false for another object or when it holds none.
bool HeldParagraphOf(const CVantuObject& object, uint32_t& paraId, int& depth);
// Registers the four classes for loading.
void RegisterLogicalFormClasses(ObjectFactory& factory);
} // namespace vantu
