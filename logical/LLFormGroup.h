// A form group of a paragraph's text (object type 56): the pieces of one form area, kept in one
// ordered list of text elements that the group owns: text lines, check boxes, circle texts, input
// lines, fill graphics, logical rule lines and further (nested) form groups.
//
// The group carries what a form object without letters carries (bounding rectangle, field name,
// frame decoration, neighbours in the page's tab order; see LLFormField.h, whose implementation it
// shares, including holding its paragraph open while it is locked) and a form type, stored as given.
// It owns no letters: its range, its text and its text length are computed from its elements, and
// its walks over field codes, cross references and word infos run through the walks of the text
// lines it holds, descending into nested groups. These hide the form object's operations of the same
// names, which do not apply to a group.
//
// What each element gives:
//   text line           its range, text and length; its own walk of each kind
//   nested group        the same, computed the same way, with the nested group's own walk positions
//   check box, circle   its range, text and length; nothing in a walk
//     text, input line
//   fill graphics       passed over by range, text and length; nothing in a walk
//   tab, new line       L_FERROR_INTERNAL "Bad Textlike Type" for range, text and length; nothing in
//                       a walk
//   rule line, other    L_FERROR_INTERNAL "Bad Textlike Type" for everything computed. A rule line
//                       can be added like the others, but every computation that reaches it fails
//                       and a walk stays on it until the walk is started again.
// The range is the first letter of the first element that gives one and the last letter of the last;
// elements whose range has a negative end (no letters) are passed over; (-1, -1) when none gives one.
//
// The three walks and element iteration with a null handle all move the list's own cursor: a caller
// runs one of them at a time. Walk positions are kept in memory only; a reloaded group has no walk
// under way. Groups nest at most 64 deep below their paragraph (a deeper one is neither made nor
// opened: L_ERROR_OBJID "Bad localId"), and are followed to that depth; a damaged file whose groups
// list one another in a loop is refused with L_FERROR_INTERNAL, never followed for ever.
//
// Identifiers given to insert (`after`) and to exchange must name objects of the group's own file
// and page (else L_ERROR_OBJID "Id not Search", nothing changed). Insert-this takes any parked object
// of the file except the group and its ancestors; a refused one stays parked.
//
// Stored record after the base part, one layout at every file version: rect, next tab, prev tab (8
// bytes each, as given), name (u32 count + 16-bit units), four border sides, shadow, pattern, u32
// background colour, round corner, u32 form type, the element list (local-id list with spares).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "blocks/ChildList.h"
#include "core/LLocalIdList.h"
#include "logical/LLFormField.h"

class CLLFormGroup : public CLLFormObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_LFORMGROUP;

    // A new group under `parentLocalId` (a paragraph or form group): the form object's defaults,
    // form type L_FOT_NONE, no elements.
    CLLFormGroup(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLLFormGroup(CVantuObjList* table, CLObjData& record);
    ~CLLFormGroup() override;

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;

    int32_t OpenLFormGroup() { return OpenForm(); }
    int32_t CloseLFormGroup() { return CloseForm(); }
    // Refuses a read-only file, a file without its physical page and a group whose parent is gone
    // before anything changes; then deletes the elements and the group.
    void DeleteLFormGroup();

    // A new element of `type` (31 text line, 56 group, 57-60 form objects, 29 rule line) at the end /
    // right after `after` (first for a null `after`), open once for the caller.
    _LS_OBJID AddElement(uint32_t type);
    _LS_OBJID InsertElement(uint32_t type, _LS_OBJID after);
    // The parked object right after `after` (first for a null `after`), whatever its type.
    void InsertThisElement(_LS_OBJID after);

    void CreateTextElementIterator(L_ITERATOR* handle);
    void DeleteTextElementIterator(L_ITERATOR handle);
    void InitTextElementIterator(L_ITERATOR handle, int32_t fromEnd);
    void NextTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    void PrevTextElement(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    void ChangeTextElementOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfTextElement(uint32_t* count);

    void InitLFieldCodeIterator();
    void NextLFieldCode(_LS_COUNTRANGE* range, _LS_OBJID* fieldCode);
    void InitLCrossRefIterator();
    void NextLCrossRefId(_LS_COUNTRANGE* range, _LS_OBJID* crossRef);
    void InitPWordInfoIterator();
    void NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range);
    // The same walks by kind, for a holder that places the items in a text of its own: the range
    // counts from the first letter of the text line that holds the item, and `lineFirst` (when not
    // null) receives that letter's place on the page, so the range can be moved to the group's text.
    void InitWalk(vantu::ParaWalk walk);
    void NextWalk(vantu::ParaWalk walk, _LS_COUNTRANGE* range, _LS_OBJID* id, int32_t* lineFirst = nullptr);

    void SetFormType(_LE_FORMTYPE type);
    void GetFormType(_LE_FORMTYPE* type);

    // Computed from the elements (see above).
    void GetRange(_LS_COUNTRANGE* range);
    void GetText(std::u16string& text);
    void GetTextLength(uint32_t* length);

    // The owning list of the elements, for the paragraph-side walks and tests.
    vantu::ChildList Elements();

private:
    using Walk = vantu::ParaWalk;
    void CheckOwnFile(_LS_OBJID id) const;
    // The type the table records for an element; "Bad localId" when its object is gone.
    uint32_t ElementType(uint32_t localId) const;
    uint32_t& Position(Walk walk) { return m_walkAt[static_cast<int>(walk)]; }
    // Starts the walk of the element `localId`; false when the element yields nothing in walks.
    void StartOn(Walk walk, uint32_t localId);
    // The element's next item of the walk into the outputs; false when it gives none.
    bool StepOn(Walk walk, uint32_t localId, _LS_COUNTRANGE* range, _LS_OBJID* id, int32_t* lineFirst);
    // Calls `each(type, object)` for every element in list order, the element held open for the call.
    template <class Each> void ForEachElement(Each&& each);

    _LE_FORMTYPE m_formType = L_FOT_NONE;
    CLLocalIdList m_elements{m_owner};
    // Not stored: the element each walk stands on (0: no walk under way).
    uint32_t m_walkAt[3] = {0, 0, 0};
};

namespace vantu {
class ObjectFactory;
// Registers the class for loading and as the paragraph's maker of form groups.
void RegisterLogicalFormGroupClasses(ObjectFactory& factory);
} // namespace vantu
