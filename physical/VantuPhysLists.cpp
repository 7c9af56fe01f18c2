// Turns flat C calls into method calls on objects that a caller knows only by id. The id comes in
// first, V_OBJ or V_ID names the class and supplies the object under the name o, and the method
// does the work; V_OBJ yields a RECERR, V_ID an object id. Nothing is stored here, so the lists,
// their order and the iterators' positions are kept behind the classes. A list is walked by
// creating an iterator, choosing its starting end, stepping with Next or Prev and deleting it,
// with the same page or frame id passed throughout.
#define VANTU_UNIT "VantuPhysPage"
// The exported functions of the physical page's child lists and of rule lines, fonts, frames and
// images: one line each on the exported-call protocol, naming the class and the one method it calls.

#include "VantuPhysLists.h"
#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "physical/LPFont.h"
#include "physical/LPFrame.h"
#include "physical/LPImage.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPRuleLine.h"

using Page = CLPPhysicalPage;

extern "C" {

// ---- the page's child lists ----------------------------------------------------------------------
_LS_OBJID L_PPGAddPZone(_LS_OBJID page) { return V_ID(Page, page, o.AddPZone()); }
// Shares its parameter list with L_PPGInsertThisPZone but returns an id where that one returns a
// RECERR, so the two cannot stand in for each other. The place is named by another zone's id, not
// by an index.
_LS_OBJID L_PPGInsertPZone(_LS_OBJID page, _LS_OBJID after) { return V_ID(Page, page, o.InsertPZone(after)); }
// Only a status comes back: there is no out parameter, so no id can reach the caller through this
// call.
RECERR L_PPGInsertThisPZone(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.InsertThisPZone(after));
}
// The return value is taken by the status, so the new iterator is written through a pointer. The
// later calls take it by value, and the caller has to keep it between them.
RECERR L_PPGCreatePZoneIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.CreatePZoneIterator(it));
}
// Since the handle arrives by value, the caller's variable still holds the old value after this
// call; the caller has to drop it.
RECERR L_PPGDeletePZoneIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.DeletePZoneIterator(it));
}
// The starting end is chosen here and not at creation, so one iterator can serve a forward and a
// backward walk.
RECERR L_PPGInitPZoneIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.InitPZoneIterator(it, fromEnd));
}
// The out id stands before the iterator, while Init takes the iterator first. With the return
// value used for the status, the end of the list can show only in that status or in the id
// written.
RECERR L_PPGNextPZoneId(_LS_OBJID page, _LS_OBJID* zone, L_ITERATOR it) {
    return V_OBJ(Page, page, o.NextPZoneId(zone, it));
}
RECERR L_PPGPrevPZoneId(_LS_OBJID page, _LS_OBJID* zone, L_ITERATOR it) {
    return V_OBJ(Page, page, o.PrevPZoneId(zone, it));
}
// Both zones are named by id, with no position given. Of the page's lists here, zones and frames
// have insert and order calls; images, rule lines and fonts have Add alone.
RECERR L_PPGChangePZoneOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Page, page, o.ChangePZoneOrder(first, second));
}
// The count is a signed int32_t, unlike the uint32_t of L_PFRGetNumberOfPFrame. The pointer goes
// straight to the method, so the type has to be changed on both sides together.
RECERR L_PPGGetNumberOfPZone(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.GetNumberOfPZone(count));
}
// Needs no zone ids. The other child kinds have no such call here and are deleted one at a time by
// a function that takes the child's own id, such as L_PRLDeletePRuleLine.
RECERR L_PPGDeleteAllPZone(_LS_OBJID page) { return V_OBJ(Page, page, o.DeleteAllPZone()); }

_LS_OBJID L_PPGAddPImage(_LS_OBJID page) { return V_ID(Page, page, o.AddPImage()); }
// Every child kind has its own iterator calls, yet all share the type L_ITERATOR. The compiler
// therefore accepts an image iterator in a zone call, and callers must keep them apart.
RECERR L_PPGCreatePImageIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.CreatePImageIterator(it));
}
RECERR L_PPGDeletePImageIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.DeletePImageIterator(it));
}
RECERR L_PPGInitPImageIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.InitPImageIterator(it, fromEnd));
}
// The iterator is passed by value, so a step has to be recorded behind the handle, not in the
// caller's variable. Two copies of one handle therefore share one position.
RECERR L_PPGNextPImageId(_LS_OBJID page, _LS_OBJID* image, L_ITERATOR it) {
    return V_OBJ(Page, page, o.NextPImageId(image, it));
}
RECERR L_PPGPrevPImageId(_LS_OBJID page, _LS_OBJID* image, L_ITERATOR it) {
    return V_OBJ(Page, page, o.PrevPImageId(image, it));
}
RECERR L_PPGGetNumberOfPImage(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.GetNumberOfPImage(count));
}

// Takes nothing but the page, so the line's attributes and end points have to follow through
// L_PRLSetLineAttr and L_PRLSetPosition, using the id returned here.
_LS_OBJID L_PPGAddPRuleLine(_LS_OBJID page) { return V_ID(Page, page, o.AddPRuleLine()); }
RECERR L_PPGCreatePRuleLineIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.CreatePRuleLineIterator(it));
}
RECERR L_PPGDeletePRuleLineIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.DeletePRuleLineIterator(it));
}
RECERR L_PPGInitPRuleLineIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.InitPRuleLineIterator(it, fromEnd));
}
RECERR L_PPGNextPRuleLineId(_LS_OBJID page, _LS_OBJID* ruleLine, L_ITERATOR it) {
    return V_OBJ(Page, page, o.NextPRuleLineId(ruleLine, it));
}
RECERR L_PPGPrevPRuleLineId(_LS_OBJID page, _LS_OBJID* ruleLine, L_ITERATOR it) {
    return V_OBJ(Page, page, o.PrevPRuleLineId(ruleLine, it));
}
RECERR L_PPGGetNumberOfPRuleLine(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.GetNumberOfPRuleLine(count));
}

// The font likewise gets its record, name and scale afterwards, through the L_PF setters.
_LS_OBJID L_PPGAddPFont(_LS_OBJID page) { return V_ID(Page, page, o.AddPFont()); }
RECERR L_PPGCreatePFontIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.CreatePFontIterator(it));
}
RECERR L_PPGDeletePFontIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.DeletePFontIterator(it));
}
RECERR L_PPGInitPFontIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.InitPFontIterator(it, fromEnd));
}
RECERR L_PPGNextPFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR it) {
    return V_OBJ(Page, page, o.NextPFontId(font, it));
}
RECERR L_PPGPrevPFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR it) {
    return V_OBJ(Page, page, o.PrevPFontId(font, it));
}
RECERR L_PPGGetNumberOfPFont(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.GetNumberOfPFont(count));
}

// Adds a frame on the page itself; L_PFRAddPFrame makes the same request of a frame, which is how
// frames come to hold frames.
_LS_OBJID L_PPGAddPFrame(_LS_OBJID page) { return V_ID(Page, page, o.AddPFrame()); }
_LS_OBJID L_PPGInsertPFrame(_LS_OBJID page, _LS_OBJID after) {
    return V_ID(Page, page, o.InsertPFrame(after));
}
RECERR L_PPGInsertThisPFrame(_LS_OBJID page, _LS_OBJID after) {
    return V_OBJ(Page, page, o.InsertThisPFrame(after));
}
RECERR L_PPGCreatePFrameIterator(_LS_OBJID page, L_ITERATOR* it) {
    return V_OBJ(Page, page, o.CreatePFrameIterator(it));
}
RECERR L_PPGDeletePFrameIterator(_LS_OBJID page, L_ITERATOR it) {
    return V_OBJ(Page, page, o.DeletePFrameIterator(it));
}
RECERR L_PPGInitPFrameIterator(_LS_OBJID page, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(Page, page, o.InitPFrameIterator(it, fromEnd));
}
RECERR L_PPGNextPFrameId(_LS_OBJID page, _LS_OBJID* frame, L_ITERATOR it) {
    return V_OBJ(Page, page, o.NextPFrameId(frame, it));
}
RECERR L_PPGPrevPFrameId(_LS_OBJID page, _LS_OBJID* frame, L_ITERATOR it) {
    return V_OBJ(Page, page, o.PrevPFrameId(frame, it));
}
RECERR L_PPGChangePFrameOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(Page, page, o.ChangePFrameOrder(first, second));
}
RECERR L_PPGGetNumberOfPFrame(_LS_OBJID page, int32_t* count) {
    return V_OBJ(Page, page, o.GetNumberOfPFrame(count));
}

// ---- rule lines -------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPRuleLine, PRL, PRuleLine)
RECERR L_PRLDeletePRuleLine(_LS_OBJID rl) { return V_OBJ(CLPRuleLine, rl, o.DeletePRuleLine()); }
// Carries no data of its own, so what is to be saved has to be set on the object before this call.
RECERR L_PRLSave(_LS_OBJID rl) { return V_OBJ(CLPRuleLine, rl, o.Save()); }
// The struct is copied into the call, so the caller may change or reuse its own copy as soon as
// this returns.
RECERR L_PRLSetLineAttr(_LS_OBJID rl, _LS_LINEATTR line) {
    return V_OBJ(CLPRuleLine, rl, o.SetLineAttr(line));
}
RECERR L_PRLGetLineAttr(_LS_OBJID rl, _LS_LINEATTR* line) {
    return V_OBJ(CLPRuleLine, rl, o.GetLineAttr(line));
}
// Both ends travel together. To move one end, read the pair with L_PRLGetOrigPosition, change one
// and pass both back.
RECERR L_PRLSetOrigPosition(_LS_OBJID rl, _LS_POSITION start, _LS_POSITION end) {
    return V_OBJ(CLPRuleLine, rl, o.SetOrigPosition(start, end));
}
RECERR L_PRLGetOrigPosition(_LS_OBJID rl, _LS_POSITION* start, _LS_POSITION* end) {
    return V_OBJ(CLPRuleLine, rl, o.GetOrigPosition(start, end));
}
// A separate pair from the Orig one, served by its own methods; this call makes no request about
// the other.
RECERR L_PRLSetPosition(_LS_OBJID rl, _LS_POSITION start, _LS_POSITION end) {
    return V_OBJ(CLPRuleLine, rl, o.SetPosition(start, end));
}
RECERR L_PRLGetPosition(_LS_OBJID rl, _LS_POSITION* start, _LS_POSITION* end) {
    return V_OBJ(CLPRuleLine, rl, o.GetPosition(start, end));
}
// Hands over the whole word, so a caller that wants to keep part of the old status has to read it
// first.
RECERR L_PRLSetStatus(_LS_OBJID rl, uint32_t status) { return V_OBJ(CLPRuleLine, rl, o.SetStatus(status)); }
RECERR L_PRLGetStatus(_LS_OBJID rl, uint32_t* status) { return V_OBJ(CLPRuleLine, rl, o.GetStatus(status)); }

// ---- fonts --------------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPFont, PF, PFont)
RECERR L_PFDeletePFont(_LS_OBJID font) { return V_OBJ(CLPFont, font, o.DeletePFont()); }
RECERR L_PFSave(_LS_OBJID font) { return V_OBJ(CLPFont, font, o.Save()); }
// Passes the font's record whole, while the name and the scale also have setters of their own.
RECERR L_PFSetPFont(_LS_OBJID font, _LS_PFONT record) { return V_OBJ(CLPFont, font, o.SetPFont(record)); }
RECERR L_PFGetPFont(_LS_OBJID font, _LS_PFONT* record) { return V_OBJ(CLPFont, font, o.GetPFont(record)); }
RECERR L_PFSetFontName(_LS_OBJID font, const VWCHAR* name) {
    return V_OBJ(CLPFont, font, o.SetFontName(name));
}
// Gives out a pointer instead of filling a caller's buffer, so no length is passed. The text is
// const, and how long it stays valid is up to CLPFont.
RECERR L_PFGetFontName(_LS_OBJID font, const VWCHAR** name) {
    return V_OBJ(CLPFont, font, o.GetFontName(name));
}
RECERR L_PFSetScale(_LS_OBJID font, uint32_t scale) { return V_OBJ(CLPFont, font, o.SetScale(scale)); }
RECERR L_PFGetScale(_LS_OBJID font, uint32_t* scale) { return V_OBJ(CLPFont, font, o.GetScale(scale)); }

// ---- frames -------------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPFrame, PFR, PFrame)
RECERR L_PFRDeletePFrame(_LS_OBJID frame) { return V_OBJ(CLPFrame, frame, o.DeletePFrame()); }
RECERR L_PFRSave(_LS_OBJID frame) { return V_OBJ(CLPFrame, frame, o.Save()); }
RECERR L_PFRSetShape(_LS_OBJID frame, _LS_SHAPE shape) { return V_OBJ(CLPFrame, frame, o.SetShape(shape)); }
RECERR L_PFRGetShape(_LS_OBJID frame, _LS_SHAPE* shape) { return V_OBJ(CLPFrame, frame, o.GetShape(shape)); }
RECERR L_PFRSetBorder(_LS_OBJID frame, _LS_BORDER border) {
    return V_OBJ(CLPFrame, frame, o.SetBorder(border));
}
RECERR L_PFRGetBorder(_LS_OBJID frame, _LS_BORDER* border) {
    return V_OBJ(CLPFrame, frame, o.GetBorder(border));
}
RECERR L_PFRSetBackgroundColor(_LS_OBJID frame, uint32_t color) {
    return V_OBJ(CLPFrame, frame, o.SetBackgroundColor(color));
}
RECERR L_PFRGetBackgroundColor(_LS_OBJID frame, uint32_t* color) {
    return V_OBJ(CLPFrame, frame, o.GetBackgroundColor(color));
}
RECERR L_PFRSetFrameType(_LS_OBJID frame, uint32_t type) {
    return V_OBJ(CLPFrame, frame, o.SetFrameType(type));
}
RECERR L_PFRGetFrameType(_LS_OBJID frame, uint32_t* type) {
    return V_OBJ(CLPFrame, frame, o.GetFrameType(type));
}
_LS_OBJID L_PFRAddPFrame(_LS_OBJID frame) { return V_ID(CLPFrame, frame, o.AddPFrame()); }
// Here `after` goes to the frame's own method, not to the page's as in L_PPGInsertPFrame.
_LS_OBJID L_PFRInsertPFrame(_LS_OBJID frame, _LS_OBJID after) {
    return V_ID(CLPFrame, frame, o.InsertPFrame(after));
}
RECERR L_PFRInsertThisPFrame(_LS_OBJID frame, _LS_OBJID after) {
    return V_OBJ(CLPFrame, frame, o.InsertThisPFrame(after));
}
RECERR L_PFRCreatePFrameIterator(_LS_OBJID frame, L_ITERATOR* it) {
    return V_OBJ(CLPFrame, frame, o.CreatePFrameIterator(it));
}
RECERR L_PFRDeletePFrameIterator(_LS_OBJID frame, L_ITERATOR it) {
    return V_OBJ(CLPFrame, frame, o.DeletePFrameIterator(it));
}
RECERR L_PFRInitPFrameIterator(_LS_OBJID frame, L_ITERATOR it, int32_t fromEnd) {
    return V_OBJ(CLPFrame, frame, o.InitPFrameIterator(it, fromEnd));
}
// What is written to `child` is again a frame id, so the same calls can be made on it to go one
// level deeper.
RECERR L_PFRNextPFrameId(_LS_OBJID frame, _LS_OBJID* child, L_ITERATOR it) {
    return V_OBJ(CLPFrame, frame, o.NextPFrameId(child, it));
}
RECERR L_PFRPrevPFrameId(_LS_OBJID frame, _LS_OBJID* child, L_ITERATOR it) {
    return V_OBJ(CLPFrame, frame, o.PrevPFrameId(child, it));
}
RECERR L_PFRChangePFrameOrder(_LS_OBJID frame, _LS_OBJID first, _LS_OBJID second) {
    return V_OBJ(CLPFrame, frame, o.ChangePFrameOrder(first, second));
}
// Unsigned here, signed in L_PPGGetNumberOfPFrame: code that counts frames on both levels needs
// two variable types.
RECERR L_PFRGetNumberOfPFrame(_LS_OBJID frame, uint32_t* count) {
    return V_OBJ(CLPFrame, frame, o.GetNumberOfPFrame(count));
}

// ---- images -----------------------------------------------------------------------------------------------
V_OPEN_CLOSE(CLPImage, PI, Image)
RECERR L_PIDeleteImage(_LS_OBJID image) { return V_OBJ(CLPImage, image, o.DeleteImage()); }
RECERR L_PISave(_LS_OBJID image) { return V_OBJ(CLPImage, image, o.Save()); }
// Path and index are set as a pair, so changing the index alone means passing the path again.
RECERR L_PISetFileImage(_LS_OBJID image, const VWCHAR* path, uint32_t index) {
    return V_OBJ(CLPImage, image, o.SetFileImage(path, index));
}
RECERR L_PIGetFileImage(_LS_OBJID image, const VWCHAR** path, uint32_t* index) {
    return V_OBJ(CLPImage, image, o.GetFileImage(path, index));
}
// A plain int32_t, not an _LS_OBJID, so it is not to be passed where these functions expect an
// object's id.
RECERR L_PISetAppPageId(_LS_OBJID image, int32_t appPageId) {
    return V_OBJ(CLPImage, image, o.SetAppPageId(appPageId));
}
RECERR L_PIGetAppPageId(_LS_OBJID image, int32_t* appPageId) {
    return V_OBJ(CLPImage, image, o.GetAppPageId(appPageId));
}
RECERR L_PISetImageInfo(_LS_OBJID image, IMG_INFO info) {
    return V_OBJ(CLPImage, image, o.SetImageInfo(info));
}

} // extern "C"
