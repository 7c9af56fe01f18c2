// Exposes areas to callers as C-linkage functions: V_OBJ or V_ID turns the area id into an object,
// `o`, and a call on it does the work. The child operations go one step further through Parlike(),
// the area's list, while the attributes are set and read on the area itself. No argument is
// checked and no state is kept here, so bad ids, null out pointers and bad values are left to the
// macros and the methods called. V_ID serves the calls that return an object id, V_OBJ those that
// return a RECERR.
#define VANTU_UNIT "VantuLogPage"
// The exported functions of the areas: one line each on the exported-call protocol, naming the
// class and the one method it calls. The paragraph-like list's Add and Insert name the class they
// make; every other list operation is the same for any kind it holds.

#include "VantuLogArea.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLArea.h"
#include "logical/LLPara.h"

using Area = CLLArea;

extern "C" {

// ---- the area -----------------------------------------------------------------------------------------
V_OPEN_CLOSE(Area, LA, LArea)
RECERR L_LADeleteLArea(_LS_OBJID area) { return V_OBJ(Area, area, o.DeleteLArea()); }
RECERR L_LASave(_LS_OBJID area) { return V_OBJ(Area, area, o.Save()); }

// The template argument fixes the class, so Add and Insert make paragraphs only; the InsertThis
// calls below make no object and hand over a parked one.
_LS_OBJID L_LAAddLPara(_LS_OBJID area) { return V_ID(Area, area, o.Parlike().Add<CLLPara>()); }
_LS_OBJID L_LAInsertLPara(_LS_OBJID area, _LS_OBJID after) {
    return V_ID(Area, area, o.Parlike().Insert<CLLPara>(after));
}
// The call names the place but not the object to insert, which must therefore have been parked
// beforehand.
RECERR L_LAInsertThisLPara(_LS_OBJID area, _LS_OBJID after) {
    return V_OBJ(Area, area, o.Parlike().InsertParked(after));
}
// The body is the same as for a paragraph: the kind in the function's name is neither passed on
// nor compared here, and the same holds for the table call.
RECERR L_LAInsertThisLPic(_LS_OBJID area, _LS_OBJID after) {
    return V_OBJ(Area, area, o.Parlike().InsertParked(after));
}
RECERR L_LAInsertThisLTable(_LS_OBJID area, _LS_OBJID after) {
    return V_OBJ(Area, area, o.Parlike().InsertParked(after));
}
// The handle comes back through `it`, and the calls below take it by value. It belongs with this
// area's list and goes back through the delete call.
RECERR L_LACreateLParlikeIterator(_LS_OBJID area, L_ITERATOR* it) {
    return V_OBJ(Area, area, o.Parlike().CreateIterator(it));
}
RECERR L_LADeleteLParlikeIterator(_LS_OBJID area, L_ITERATOR it) {
    return V_OBJ(Area, area, o.Parlike().DeleteIterator(it));
}
RECERR L_LAInitLParlikeIterator(_LS_OBJID area, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Area, area, o.Parlike().InitIterator(it, fromEnd));
}
RECERR L_LANextLParlikeId(_LS_OBJID area, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it) {
    // The commas are protected by the call's parentheses and stay within one macro argument. A
    // comma between template angle brackets would not be.
    return V_OBJ(Area, area, o.Parlike().Next(child, type, it));
}
RECERR L_LAPrevLParlikeId(_LS_OBJID area, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR it) {
    return V_OBJ(Area, area, o.Parlike().Prev(child, type, it));
}
RECERR L_LAChangeLParlikeOrder(_LS_OBJID area, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Area, area, o.Parlike().ChangeOrder(first, second));
}
RECERR L_LAGetNumberOfLParlike(_LS_OBJID area, uint32_t* count) {
    return V_OBJ(Area, area, o.Parlike().Count(count));
}

// Type, flags, background colour and text direction are all plain uint32_t values, so an entry
// wired to the wrong one of these methods would still compile.
RECERR L_LASetType(_LS_OBJID area, uint32_t type) { return V_OBJ(Area, area, o.SetType(type)); }
RECERR L_LAGetType(_LS_OBJID area, uint32_t* type) { return V_OBJ(Area, area, o.GetType(type)); }
RECERR L_LASetShape(_LS_OBJID area, _LS_SHAPE shape) { return V_OBJ(Area, area, o.SetShape(shape)); }
RECERR L_LAGetShape(_LS_OBJID area, _LS_SHAPE* shape) { return V_OBJ(Area, area, o.GetShape(shape)); }
// Shape and original shape are two attributes of the same record type; only the method name keeps
// them apart.
RECERR L_LASetOriginalShape(_LS_OBJID area, _LS_SHAPE shape) {
    return V_OBJ(Area, area, o.SetOriginalShape(shape));
}
RECERR L_LAGetOriginalShape(_LS_OBJID area, _LS_SHAPE* shape) {
    return V_OBJ(Area, area, o.GetOriginalShape(shape));
}
RECERR L_LASetAnchor(_LS_OBJID area, _LS_ANCHOR anchor) { return V_OBJ(Area, area, o.SetAnchor(anchor)); }
RECERR L_LAGetAnchor(_LS_OBJID area, _LS_ANCHOR* anchor) { return V_OBJ(Area, area, o.GetAnchor(anchor)); }
RECERR L_LASetBackgroundColor(_LS_OBJID area, uint32_t color) {
    return V_OBJ(Area, area, o.SetBackgroundColor(color));
}
RECERR L_LAGetBackgroundColor(_LS_OBJID area, uint32_t* color) {
    return V_OBJ(Area, area, o.GetBackgroundColor(color));
}
// Records go in by value and whole. To change one member, a caller reads the record, edits its
// copy and sets it again.
RECERR L_LASetDistanceFromText(_LS_OBJID area, _LS_MARGIN distance) {
    return V_OBJ(Area, area, o.SetDistanceFromText(distance));
}
RECERR L_LAGetDistanceFromText(_LS_OBJID area, _LS_MARGIN* distance) {
    return V_OBJ(Area, area, o.GetDistanceFromText(distance));
}
RECERR L_LASetFlags(_LS_OBJID area, uint32_t flags) { return V_OBJ(Area, area, o.SetFlags(flags)); }
RECERR L_LAGetFlags(_LS_OBJID area, uint32_t* flags) { return V_OBJ(Area, area, o.GetFlags(flags)); }
RECERR L_LASetBorder(_LS_OBJID area, _LS_BORDER border) { return V_OBJ(Area, area, o.SetBorder(border)); }
RECERR L_LAGetBorder(_LS_OBJID area, _LS_BORDER* border) { return V_OBJ(Area, area, o.GetBorder(border)); }
RECERR L_LASetShadow(_LS_OBJID area, _LS_SHADOW shadow) { return V_OBJ(Area, area, o.SetShadow(shadow)); }
RECERR L_LAGetShadow(_LS_OBJID area, _LS_SHADOW* shadow) { return V_OBJ(Area, area, o.GetShadow(shadow)); }
RECERR L_LASetPattern(_LS_OBJID area, _LS_PATTERN pattern) {
    return V_OBJ(Area, area, o.SetPattern(pattern));
}
RECERR L_LAGetPattern(_LS_OBJID area, _LS_PATTERN* pattern) {
    return V_OBJ(Area, area, o.GetPattern(pattern));
}
RECERR L_LASetRoundCorner(_LS_OBJID area, _LS_ROUNDCORNER corner) {
    return V_OBJ(Area, area, o.SetRoundCorner(corner));
}
RECERR L_LAGetRoundCorner(_LS_OBJID area, _LS_ROUNDCORNER* corner) {
    return V_OBJ(Area, area, o.GetRoundCorner(corner));
}
RECERR L_LASetTextDirection(_LS_OBJID area, uint32_t direction) {
    return V_OBJ(Area, area, o.SetTextDirection(direction));
}
RECERR L_LAGetTextDirection(_LS_OBJID area, uint32_t* direction) {
    return V_OBJ(Area, area, o.GetTextDirection(direction));
}
// The numbering record follows the same pattern as the other attributes: a copy going in, a
// caller's record filled coming out.
RECERR L_LASetLineNumbering(_LS_OBJID area, _LS_LINENUMBERINGATTR numbering) {
    return V_OBJ(Area, area, o.SetLineNumbering(numbering));
}
RECERR L_LAGetLineNumbering(_LS_OBJID area, _LS_LINENUMBERINGATTR* numbering) {
    return V_OBJ(Area, area, o.GetLineNumbering(numbering));
}

} // extern "C"
