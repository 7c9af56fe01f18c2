// What the logical document's children (styles, paragraph attributes, fonts, headers and footers,
// group attributes, collections) share beyond the field helpers of blocks/Fields.h: their lists of
// references to objects anywhere in the storage, the one-line definitions of their paragraph-format
// changes (on blocks/ParaFormatOps.h), their names and the dump lines that Fields.h has no form for.
//
// Every helper works for one holder object and runs inside the holder's own guard, which stamps
// a failure with the holder's unit; none of them holds a lock of the holder (the caller's typed
// pointer does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "VantuDump.h"
#include "VantuTypes.h"
#include "blocks/Fields.h"
#include "blocks/MaskedFormat.h"
#include "blocks/ParaFormatOps.h"
#include "core/LObjIdList.h"
#include "core/VantuObject.h"

namespace vantu {

// The styles store their state from this file version on.
inline constexpr uint32_t kVersionStyleState = 0x1001;

// The operations on a list of full identifiers that an object keeps as references only, to objects
// that may lie in any file of the storage: the page styles a document style stands for, the page
// fonts of a document font, the logical pages of a header or footer, the members of a collection.
// (vantu::RefList of ChildList.h is its counterpart for local ids of the holder's own file.)
// Deleting the holder deletes none of the objects named; duplicates and identifiers of any type
// are kept.
//
//   - Changes refuse a read-only file first and mark the holder modified after the change; a
//     failure of the list (L_ERROR_OBJID "Id not Search", L_ERROR_PARAMETER "Object was deleted")
//     changes nothing more and marks nothing.
//   - Create, delete, init, next and prev warn "Object Not Opend" when the caller has not opened
//     the holder; a null out pointer given to CreateIterator makes nothing and gives no warning.
//     The count and the membership test never warn.
//   - Entries of vanished objects drop out when they are stepped over or counted.
class ObjRefList {
public:
    ObjRefList(CVantuObject& holder, CLObjIdList& list) : m_holder(holder), m_list(list) {}

    // Appends id; with refuseNull a null id is L_ERROR_PARAMETER "NULL_ID not allowed".
    void Add(_LS_OBJID id, bool refuseNull = false);
    // Puts id right after `after`, or first for a null `after`; refuseNull as for Add.
    void Insert(_LS_OBJID after, _LS_OBJID id, bool refuseNull = false);
    // Takes the first entry of id out (matched on page and local id).
    void Remove(_LS_OBJID id);
    void ChangeOrder(_LS_OBJID first, _LS_OBJID second);

    void CreateIterator(L_ITERATOR* handle);
    void DeleteIterator(L_ITERATOR handle);
    void InitIterator(L_ITERATOR handle, int32_t fromEnd);
    // The identifier at the cursor (null at the end) through `id`; 1 while one is given, else 0.
    uint32_t Next(_LS_OBJID* id, L_ITERATOR handle);
    uint32_t Prev(_LS_OBJID* id, L_ITERATOR handle);
    // Drops the entries of vanished objects, then gives the number left through `count` too.
    uint32_t Count(uint32_t* count);
    // True at the first entry equal to id in all 64 bits (entries carry the slot of the holder's
    // table). With `purge`, the walk drops the vanished entries it passes; without, it looks at
    // every entry as it stands.
    bool Holds(_LS_OBJID id, bool purge);

private:
    uint32_t Step(_LS_OBJID* id, L_ITERATOR handle, bool forward);

    CVantuObject& m_holder;
    CLObjIdList& m_list;
};

// The paragraph-format changes of a document style or attribute, defined in its .cpp with one line:
// each runs under the holder's unit (V_GUARD) through its ParaFormatOps (the holder's Ops()).
#define V_DOC_PAR_FORMAT_CHANGES(Class)                                                                      \
    void Class::SetAlignment(_LE_ALIGNMENT value) {                                                          \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kAlignment, value); });                           \
    }                                                                                                        \
    void Class::SetFirstLineIndent(int32_t value) {                                                          \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kFirstLineIndent, value); });                     \
    }                                                                                                        \
    void Class::SetLeftIndent(int32_t value) {                                                               \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kLeftIndent, value); });                          \
    }                                                                                                        \
    void Class::SetRightIndent(int32_t value) {                                                              \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kRightIndent, value); });                         \
    }                                                                                                        \
    void Class::SetSpaceBefore(int32_t value) {                                                              \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kSpaceBefore, value); });                         \
    }                                                                                                        \
    void Class::SetSpaceAfter(int32_t value) {                                                               \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kSpaceAfter, value); });                          \
    }                                                                                                        \
    void Class::SetLineSpacing(_LS_LINESPACING value) {                                                      \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kLineSpacing, value); });                         \
    }                                                                                                        \
    void Class::SetBullets(_LS_BULLETS value) {                                                              \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kBullets, value); });                             \
    }                                                                                                        \
    void Class::SetPagination(_LS_PAGINATION value) {                                                        \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kPagination, value); });                          \
    }                                                                                                        \
    void Class::SetDropCap(_LS_DROPCAP value) {                                                              \
        V_GUARD(GetObjId(), { Ops().Set(::vantu::parfield::kDropCap, value); });                             \
    }                                                                                                        \
    void Class::SetTabs(const _LS_TAB* tabs, int32_t count) {                                                \
        V_GUARD(GetObjId(), { Ops().SetTabs(tabs, count); });                                                \
    }                                                                                                        \
    void Class::SetParFormat(_LS_PARATTR format) {                                                           \
        V_GUARD(GetObjId(), { Ops().SetParFormat(format); });                                                \
    }                                                                                                        \
    void Class::ClearParFormatSetBits(uint32_t bits) {                                                       \
        V_GUARD(GetObjId(), { Ops().ClearBits(bits); });                                                     \
    }                                                                                                        \
    void Class::AddTab(_LS_TAB tab) {                                                                        \
        V_GUARD(GetObjId(), { Ops().AddTab(tab); });                                                         \
    }                                                                                                        \
    void Class::DeleteTab(_LS_TAB tab) {                                                                     \
        V_GUARD(GetObjId(), { Ops().DeleteTab(tab); });                                                      \
    }                                                                                                        \
    void Class::DeleteAllTabs() {                                                                            \
        V_GUARD(GetObjId(), { Ops().DeleteAllTabs(); });                                                     \
    }                                                                                                        \
    void Class::InitTabIterator() {                                                                          \
        V_GUARD(GetObjId(), { Ops().InitTabIterator(); });                                                   \
    }                                                                                                        \
    void Class::NextTab(_LS_TAB* tab, uint32_t* found) {                                                     \
        V_GUARD(GetObjId(), { Ops().NextTab(tab, found); });                                                 \
    }
// ---- which page character styles the document's character styles stand for -----------------------
// A counter that every change of that mapping raises (a document character style's list of page
// styles, the document's list of character styles); a kept search answer is good only while the
// counter stands where it stood when the answer was found.
uint64_t CharStyleEpoch();
void BumpCharStyleEpoch();

// ---- stored references ----------------------------------------------------------------------------
// A whole identifier the holder stores (ReadWhole of Fields.h) that must name a live object: one
// whose object is gone is cleared in the holder (in memory, not marked modified; the file keeps it
// until the next save) and comes back null.
_LS_OBJID ReadLiveWhole(const CVantuObject& holder, _LS_OBJID& stored);

// ---- dumps ----------------------------------------------------------------------------------------
// A line of a dump in a form DumpOut has no member for: the label, what add(buffer, remaining)
// appends, then "\n".
template <class F> void DumpLine(DumpOut& out, const char* label, F&& add) {
    out.Text(label);
    if (out.Ok()) add(out.Buffer(), out.Remaining());
    out.Text("\n");
}

} // namespace vantu

namespace vantu {
class ObjectFactory;
}

// Registers the load forms of the logical document's children with the object factory.
void RegisterDocumentChildClasses(vantu::ObjectFactory& factory);
