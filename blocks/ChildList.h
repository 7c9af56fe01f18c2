// The lists through which a container keeps other objects of its own file: written once for every
// container (the physical page and its frames; the logical page, areas, framed boxes, columns,
// multi-columns, articles, groups, collections, logical rule lines and the paragraph's lists).
//
// vantu::ChildList is an owning list: the container (the holder) made its children, is their
// parent, and deletes them when it is deleted. vantu::RefList is a list of references: it names
// objects that others own and never makes, re-parents or deletes them. Both are light views over
// a CLLocalIdList field of the holder, made anew for each call; they keep no state of their own.
//
// How a family uses them (a column that holds areas and rule lines):
//
//     class CLLColumn : public CVantuObject {
//     public:
//         // The unit names the source file that the last-error record shows for the list's failures.
//         vantu::ChildList Areas() { return vantu::ChildList(*this, m_areas, "LLColumn", vantu::kLogical); }
//         void RemoveChild(uint32_t, uint32_t localId) override { Areas().RemoveChild(localId); }
//         void DeleteChildren() override { Areas().DeleteOwned(); }
//         void ResetLinks() override { Areas().ResetLinks(); }
//         ...
//     private:
//         CLLocalIdList m_areas{m_owner};
//     };
//
//     // The exports, one line each (the typed pointer holds the column for the call):
//     _LS_OBJID L_LCOLAddLArea(_LS_OBJID c) { return V_ID(CLLColumn, c, o.Areas().Add<CLLArea>()); }
//     _LS_OBJID L_LCOLInsertLArea(_LS_OBJID c, _LS_OBJID after) {
//         return V_ID(CLLColumn, c, o.Areas().Insert<CLLArea>(after)); }
//     RECERR L_LCOLInsertThisLArea(_LS_OBJID c, _LS_OBJID after) {
//         return V_OBJ(CLLColumn, c, o.Areas().InsertParked(after)); }
//     RECERR L_LCOLNextLAreaId(_LS_OBJID c, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR it) {
//         return V_OBJ(CLLColumn, c, o.Areas().Next(id, type, it)); }
//     RECERR L_LCOLGetNumberOfLArea(_LS_OBJID c, uint32_t* n) {
//         return V_OBJ(CLLColumn, c, o.Areas().Count(n)); }
//
// A class T that Add<T> / Insert<T> make needs the new-object constructor T(CVantuObjList*, u32
// parentLocalId) and must be registered with the object factory (its load form).
//
// The rules every list keeps (the callers' typed pointer holds the holder for the call; the lists
// take no lock of the holder):
//   - Changes refuse a read-only file first (L_ERROR_READONLY "Can't Modify object") and mark the
//     holder modified afterwards. Walks and counts drop the entries of vanished objects without
//     marking anything.
//   - Siblings, the two sides of an exchange and removed children are matched by their local id
//     alone (bits 32-63); slot and page of those identifiers are not examined.
//   - A new child is made with the holder's table and the holder as its parent, entered in the
//     table, locked once (it stays open for the caller) and listed. The sibling of an insert is
//     tested before anything is made ("Id not Search"; a sibling whose object is gone loses its
//     entry, "Object was deleted"), so a refused insert leaves no object behind.
//   - Insert-this takes the table's parked identifier. It must name an object of the holder's own
//     file and page ("Bad Page id."), which must exist (L_FERROR_INTERNAL, empty message) and be
//     neither the holder nor one of its ancestors (L_ERROR_PARAMETER: an object can never become
//     its own ancestor; nothing changes). The object's type is not asked: any parked object of the
//     file goes into any list, and whoever uses an entry later checks its type. Under the logical
//     rule (kLogical) every refusal after the parked identifier was taken parks it again, so a cut
//     object is never lost; the physical lists (kPhysical) keep their older rule, under which the
//     identifier is consumed by the attempt.
//   - The iterator operations record the warning L_WARNING_NOTOPENED "Object Not Opend" when the
//     caller has not opened the holder (fewer than two locks) and go on; creating with a null
//     out-pointer does nothing at all. A null handle is the list's own cursor; a handle this list
//     did not hand out, or one deleted already, is L_ERROR_PARAMETER. At the end a step gives the
//     null identifier (and type 0); stepping back from the first entry reaches the end.
//   - A null out-pointer where a result must be written is L_ERROR_PARAMETER, nothing done.
//   - Failures pass on stamped with the unit given to the list; anything else becomes
//     L_FERROR_INTERNAL with the holder's identifier.
#pragma once

#include <cstdint>
#include <functional>

#include "VantuTypes.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

namespace vantu {

// What an insert-this does with the parked identifier when it refuses.
enum class PasteRule {
    kPhysical, // the attempt consumes it
    kLogical,  // a refusal parks it again
};
inline constexpr PasteRule kPhysical = PasteRule::kPhysical;
inline constexpr PasteRule kLogical = PasteRule::kLogical;

// Decides, for an entry of a list, whether the holder's walk acts on it: DeleteOwned deletes it,
// ResetLinks descends into it. Holder and child are both loaded and locked while it runs.
using EntryFilter = bool (*)(const CVantuObject& holder, const CVantuObject& child);

// What owning and reference lists share: walking, exchanging, counting.
class ListCore {
public:
    ListCore(CVantuObject& holder, CLLocalIdList& list, const char* unit, PasteRule rule)
        : m_holder(holder), m_list(list), m_unit(unit ? unit : "ChildList"), m_rule(rule) {}

    // A null pointer creates nothing and gives no warning.
    void CreateIterator(L_ITERATOR* handle);
    void DeleteIterator(L_ITERATOR handle);
    void InitIterator(L_ITERATOR handle, int32_t fromEnd);
    // The entry at the cursor (0 at the end), stored through `id` and returned; the cursor steps on.
    _LS_OBJID Next(_LS_OBJID* id, L_ITERATOR handle);
    _LS_OBJID Prev(_LS_OBJID* id, L_ITERATOR handle);
    // The same with the object type the table records for the entry (0 at the end).
    _LS_OBJID Next(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    _LS_OBJID Prev(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    // The two entries exchange their places; the same one twice changes nothing.
    void ChangeOrder(_LS_OBJID first, _LS_OBJID second);
    // The entries whose objects still exist (the others are dropped); no warning, no read-only test.
    uint32_t Count();
    void Count(uint32_t* count);
    void Count(int32_t* count);
    // Takes the local id out of the list whatever the child's type ("Id not Search" when it is not
    // there) and marks the holder modified: the RemoveChild of a container with one list.
    void RemoveChild(uint32_t localId);

    // The set of object types a paste accepts: one bit per type (types run from 0 to 63).
    static constexpr uint64_t TypeBit(uint32_t type) { return type < 64 ? uint64_t{1} << type : 0; }
    static constexpr uint64_t kAnyType = ~uint64_t{0};
    // The paste every insert-this shares: takes the parked identifier, checks it as described
    // above (with a type outside `types` refused as L_ERROR_OBJTYPE "Bad Object Type"), calls
    // `enter` with its local id to list it (a throw there lists nothing), then re-parents it.
    void PasteParked(uint64_t types, const std::function<void(uint32_t)>& enter);

    CLLocalIdList& List() const { return m_list; }
    CVantuObject& Holder() const { return m_holder; }
    const char* Unit() const { return m_unit; }

protected:
    CVantuObjList& Table() const;
    _LS_OBJID Step(_LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle, bool forward, bool typed);

    CVantuObject& m_holder;
    CLLocalIdList& m_list;
    const char* m_unit;
    PasteRule m_rule;
};

// The owning child list.
class ChildList : public ListCore {
public:
    // Makes a new child of the given class with the table and the parent's local id.
    using Make = CVantuObject* (*)(CVantuObjList* table, uint32_t parentLocalId);
    template <class T> static CVantuObject* MakeChild(CVantuObjList* table, uint32_t parentLocalId) {
        return new T(table, parentLocalId);
    }

    ChildList(CVantuObject& holder, CLLocalIdList& list, const char* unit = nullptr,
              PasteRule rule = kPhysical)
        : ListCore(holder, list, unit, rule) {}

    // A new child of class T at the end / right after `after` (first for a null `after`); its
    // identifier.
    template <class T> _LS_OBJID Add() { return AddNew(MakeChild<T>); }
    template <class T> _LS_OBJID Insert(_LS_OBJID after) { return InsertNew(MakeChild<T>, after); }
    _LS_OBJID AddNew(Make make);
    _LS_OBJID InsertNew(Make make, _LS_OBJID after);
    // The parked object right after `after`, or first for a null `after`. With `onlyType`, an
    // object of another type is refused (L_ERROR_OBJTYPE "Bad Object Type") before it is listed:
    // for lists whose walks hand their entries out as that one kind.
    void InsertParked(_LS_OBJID after, uint32_t onlyType = 0);
    // The same for a list that holds several kinds: `types` is a set of TypeBit values.
    void InsertParkedOf(_LS_OBJID after, uint64_t types);

    // The holder's DeleteChildren: every entry that exists (and that `keep` accepts, when given) is
    // deleted through its own Delete, in list order; entries that cannot be loaded are skipped; the
    // list is emptied and the holder marked modified. A damaged file whose lists lead back to a
    // holder whose walk is running fails with L_FERROR_INTERNAL instead of recursing for ever.
    void DeleteOwned(EntryFilter keep = nullptr);
    // The holder's ResetLinks walk: a private cursor (freed on every way out) runs each child's
    // ResetLinks (children that `into` refuses are passed over). A local id of 0 is logged
    // (L_FERROR_INTERNAL, the holder's identifier) and ends the walk; a child that cannot be loaded
    // is logged with its identifier and skipped; log entries never become the last error. The
    // holder is marked modified. A holder with fields of its own to clear does so before the walk.
    void ResetLinks(EntryFilter into = nullptr);

private:
    _LS_OBJID NewChild(Make make, bool append, uint32_t afterLocalId);
};

// The reference list: ids of objects of the holder's file that others own. Nothing is opened or
// re-parented; the identifier's type, existence, slot and page are not tested here (a family that
// must restrict what it lists checks before it calls). There is no insert-this.
class RefList : public ListCore {
public:
    RefList(CVantuObject& holder, CLLocalIdList& list, const char* unit = nullptr)
        : ListCore(holder, list, unit, kLogical) {}

    void AddRef(_LS_OBJID id);
    // Right after `after`, first for a null `after`.
    void InsertRef(_LS_OBJID after, _LS_OBJID id);
    void RemoveRef(_LS_OBJID id);
};

// Makes a new child with `make` in the holder's table under the holder, enters it (next local id)
// and locks it once; `then` runs with its local id (to list or name it). When the lock or `then`
// fails, the child leaves the table again and the failure passes on. Returns the local id. The
// holder's read-only test and modified mark are the caller's.
uint32_t EnterNewChild(CVantuObject& holder, ChildList::Make make, const std::function<void(uint32_t)>& then);

// True when `candidate` is `start` or stands on the chain of parents above it. The walk stops at
// an id it met before, so a damaged file with a loop of parents cannot keep it going.
bool IsSelfOrAncestor(CVantuObjList& table, uint32_t candidate, uint32_t start);

} // namespace vantu
