// The children of a physical page: its child lists (L_PPG), rule lines (L_PRL), fonts (L_PF),
// frames (L_PFR) and images (L_PI).
//
// Every function takes the identifier of the object it works on first and returns L_OK or the code
// of the failure; L_ERROR_MUSTINIT while the library is not initialised. The functions that create
// an object (the add and insert functions) return its identifier instead, left open once (close it
// when done), and 0 on every failure; L_GetLastError gives the reason. An identifier that names no
// object is L_ERROR_OBJID, one of another kind of object L_ERROR_OBJTYPE. A null out-argument or
// string is L_ERROR_PARAMETER. The functions that change an object refuse a read-only file with
// L_ERROR_READONLY and change nothing. Open adds one lock to the object; close gives back one lock
// taken by open (a close without a matching open does nothing). Strings and arrays handed back lie
// in the calling thread's result buffer and stay valid until that thread's next call that returns
// data.
//
// Child lists. The page keeps five ordered lists: zones, images, rule lines, fonts and frames; a
// frame keeps the list of the frames nested directly in it. Children are made only through these
// lists and are deleted with their page (or frame). Walking a list: create an iterator (or pass a
// null handle to use the list's own one, shared by every caller that passes null), init it on the
// first or (fromEnd non-zero) the last child, then call next or prev until they give the null
// identifier; delete the iterator when done. Children deleted meanwhile are skipped and not
// counted. Walking a page or frame that you have not opened works, and leaves the warning
// L_WARNING_NOTOPENED as the last error. A handle that the list did not hand out, or one deleted
// already, is L_ERROR_PARAMETER. A sibling given to an insert function that is not in the list is
// L_ERROR_OBJID; one whose object is gone is L_ERROR_PARAMETER (its entry is dropped).
//
// Cut and paste. The save functions (L_PRLSave, L_PFSave, L_PFRSave, L_PISave) take an object out
// of its parent's list and park its identifier in its file; the insert-this functions put the
// parked object into a list of the same page file, whatever its kind, and L_GetFromScratch takes it
// out instead. Either clears the parked identifier, also when the insert then fails: nothing parked
// or an object of another file is L_ERROR_OBJID, and an object that would become its own ancestor
// (a frame put into itself or into a frame nested in it) is L_ERROR_PARAMETER.
//
// Line attributes: a style L_LS_NOSET given to a rule line or a frame border keeps the line it is
// given for.
#pragma once

#include "VantuEnums.h"
#include "VantuError.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

// The kernel library's image description (its first 34 bytes are used); callers take its
// definition from the kernel library's header.
struct IMG_INFO;

extern "C" {

// ---- the page's zones --------------------------------------------------------------------------
// A new zone at the end / right after `after` (first for the null identifier).
VANTU_API _LS_OBJID L_PPGAddPZone(_LS_OBJID page);
VANTU_API _LS_OBJID L_PPGInsertPZone(_LS_OBJID page, _LS_OBJID after);
// The parked object right after `after` (first for the null identifier).
VANTU_API RECERR L_PPGInsertThisPZone(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_PPGCreatePZoneIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_PPGDeletePZoneIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_PPGInitPZoneIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PPGNextPZoneId(_LS_OBJID page, _LS_OBJID* zone, L_ITERATOR iterator);
VANTU_API RECERR L_PPGPrevPZoneId(_LS_OBJID page, _LS_OBJID* zone, L_ITERATOR iterator);
// The two zones exchange their places.
VANTU_API RECERR L_PPGChangePZoneOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_PPGGetNumberOfPZone(_LS_OBJID page, int32_t* count);
// Deletes every zone with its range and table; the page's other children stay.
VANTU_API RECERR L_PPGDeleteAllPZone(_LS_OBJID page);

// ---- the page's images, rule lines and fonts (appended only) ---------------------------------------
// The page's images: a new one at the end (no insert), the walk, the count.
VANTU_API _LS_OBJID L_PPGAddPImage(_LS_OBJID page);
VANTU_API RECERR L_PPGCreatePImageIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_PPGDeletePImageIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_PPGInitPImageIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PPGNextPImageId(_LS_OBJID page, _LS_OBJID* image, L_ITERATOR iterator);
VANTU_API RECERR L_PPGPrevPImageId(_LS_OBJID page, _LS_OBJID* image, L_ITERATOR iterator);
VANTU_API RECERR L_PPGGetNumberOfPImage(_LS_OBJID page, int32_t* count);
// The page's rule lines, as its images.
VANTU_API _LS_OBJID L_PPGAddPRuleLine(_LS_OBJID page);
VANTU_API RECERR L_PPGCreatePRuleLineIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_PPGDeletePRuleLineIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_PPGInitPRuleLineIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PPGNextPRuleLineId(_LS_OBJID page, _LS_OBJID* ruleLine, L_ITERATOR iterator);
VANTU_API RECERR L_PPGPrevPRuleLineId(_LS_OBJID page, _LS_OBJID* ruleLine, L_ITERATOR iterator);
VANTU_API RECERR L_PPGGetNumberOfPRuleLine(_LS_OBJID page, int32_t* count);
// The page's fonts, as its images.
VANTU_API _LS_OBJID L_PPGAddPFont(_LS_OBJID page);
VANTU_API RECERR L_PPGCreatePFontIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_PPGDeletePFontIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_PPGInitPFontIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PPGNextPFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR iterator);
VANTU_API RECERR L_PPGPrevPFontId(_LS_OBJID page, _LS_OBJID* font, L_ITERATOR iterator);
VANTU_API RECERR L_PPGGetNumberOfPFont(_LS_OBJID page, int32_t* count);

// ---- the page's frames -------------------------------------------------------------------------------
// The page's frames: a new one at the end or right after `after` (first for the null identifier),
// the parked object put back after `after`, the walk, the exchange of two frames, the count.
VANTU_API _LS_OBJID L_PPGAddPFrame(_LS_OBJID page);
VANTU_API _LS_OBJID L_PPGInsertPFrame(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_PPGInsertThisPFrame(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_PPGCreatePFrameIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_PPGDeletePFrameIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_PPGInitPFrameIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PPGNextPFrameId(_LS_OBJID page, _LS_OBJID* frame, L_ITERATOR iterator);
VANTU_API RECERR L_PPGPrevPFrameId(_LS_OBJID page, _LS_OBJID* frame, L_ITERATOR iterator);
VANTU_API RECERR L_PPGChangePFrameOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_PPGGetNumberOfPFrame(_LS_OBJID page, int32_t* count);

// ---- rule lines ----------------------------------------------------------------------------------------
// A new rule line: line {L_LS_NOSET, 20, 0x80000000}, all points (0, 0), status 0. The values are
// stored as given; the original and the current pair of points are independent of each other.
VANTU_API RECERR L_PRLOpenPRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_PRLClosePRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_PRLDeletePRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_PRLSave(_LS_OBJID ruleLine);
// Style L_LS_NOSET changes nothing (and succeeds on a read-only file too).
VANTU_API RECERR L_PRLSetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR line);
VANTU_API RECERR L_PRLGetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR* line);
VANTU_API RECERR L_PRLSetOrigPosition(_LS_OBJID ruleLine, _LS_POSITION start, _LS_POSITION end);
VANTU_API RECERR L_PRLGetOrigPosition(_LS_OBJID ruleLine, _LS_POSITION* start, _LS_POSITION* end);
VANTU_API RECERR L_PRLSetPosition(_LS_OBJID ruleLine, _LS_POSITION start, _LS_POSITION end);
VANTU_API RECERR L_PRLGetPosition(_LS_OBJID ruleLine, _LS_POSITION* start, _LS_POSITION* end);
VANTU_API RECERR L_PRLSetStatus(_LS_OBJID ruleLine, uint32_t status);
VANTU_API RECERR L_PRLGetStatus(_LS_OBJID ruleLine, uint32_t* status);

// ---- fonts -----------------------------------------------------------------------------------------------
// A new font: the record all zero, an empty name, scale 1000. Files older than version 0x1002 keep
// neither name nor scale, and older layouts of the record drop some of its carried fields.
VANTU_API RECERR L_PFOpenPFont(_LS_OBJID font);
VANTU_API RECERR L_PFClosePFont(_LS_OBJID font);
VANTU_API RECERR L_PFDeletePFont(_LS_OBJID font);
VANTU_API RECERR L_PFSave(_LS_OBJID font);
// All 56 bytes as given.
VANTU_API RECERR L_PFSetPFont(_LS_OBJID font, _LS_PFONT record);
VANTU_API RECERR L_PFGetPFont(_LS_OBJID font, _LS_PFONT* record);
// An empty name empties it.
VANTU_API RECERR L_PFSetFontName(_LS_OBJID font, const VWCHAR* name);
VANTU_API RECERR L_PFGetFontName(_LS_OBJID font, const VWCHAR** name);
VANTU_API RECERR L_PFSetScale(_LS_OBJID font, uint32_t scale);
VANTU_API RECERR L_PFGetScale(_LS_OBJID font, uint32_t* scale);

// ---- frames
// ------------------------------------------------------------------------------------------------- A new
// frame: empty shape, four lines {L_LS_NOSET, 20, 0x80000000}, background 0xFF000002, type L_FT_FRAME, no
// nested frames. Deleting a frame deletes the frames nested in it; a frame cut with L_PFRSave keeps them.
VANTU_API RECERR L_PFROpenPFrame(_LS_OBJID frame);
VANTU_API RECERR L_PFRClosePFrame(_LS_OBJID frame);
VANTU_API RECERR L_PFRDeletePFrame(_LS_OBJID frame);
VANTU_API RECERR L_PFRSave(_LS_OBJID frame);
// A copy of `count` rectangles is kept for a count of 1 or more; the rectangles handed back are
// null for none.
VANTU_API RECERR L_PFRSetShape(_LS_OBJID frame, _LS_SHAPE shape);
VANTU_API RECERR L_PFRGetShape(_LS_OBJID frame, _LS_SHAPE* shape);
// Top, bottom, left, right; a side with style L_LS_NOSET keeps the frame's side (use L_LS_NO for a
// side without a line).
VANTU_API RECERR L_PFRSetBorder(_LS_OBJID frame, _LS_BORDER border);
VANTU_API RECERR L_PFRGetBorder(_LS_OBJID frame, _LS_BORDER* border);
VANTU_API RECERR L_PFRSetBackgroundColor(_LS_OBJID frame, uint32_t color);
VANTU_API RECERR L_PFRGetBackgroundColor(_LS_OBJID frame, uint32_t* color);
// Any value is stored (_LE_FRAMETYPE names 0 to 3).
VANTU_API RECERR L_PFRSetFrameType(_LS_OBJID frame, uint32_t type);
VANTU_API RECERR L_PFRGetFrameType(_LS_OBJID frame, uint32_t* type);
// The nested frames, as the page's frame list.
VANTU_API _LS_OBJID L_PFRAddPFrame(_LS_OBJID frame);
VANTU_API _LS_OBJID L_PFRInsertPFrame(_LS_OBJID frame, _LS_OBJID after);
VANTU_API RECERR L_PFRInsertThisPFrame(_LS_OBJID frame, _LS_OBJID after);
VANTU_API RECERR L_PFRCreatePFrameIterator(_LS_OBJID frame, L_ITERATOR* iterator);
VANTU_API RECERR L_PFRDeletePFrameIterator(_LS_OBJID frame, L_ITERATOR iterator);
VANTU_API RECERR L_PFRInitPFrameIterator(_LS_OBJID frame, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_PFRNextPFrameId(_LS_OBJID frame, _LS_OBJID* child, L_ITERATOR iterator);
VANTU_API RECERR L_PFRPrevPFrameId(_LS_OBJID frame, _LS_OBJID* child, L_ITERATOR iterator);
VANTU_API RECERR L_PFRChangePFrameOrder(_LS_OBJID frame, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_PFRGetNumberOfPFrame(_LS_OBJID frame, uint32_t* count);

// ---- images
// --------------------------------------------------------------------------------------------------- A file
// image (a path and the index of the image in that file) or the caller's page image (an application page id
// other than 0, served by the image-block callbacks; the path is then not used). A new image has neither.
// While the image is held its path, index and application page id cannot change (L_ERROR_PARAMETER).
VANTU_API RECERR L_PIOpenImage(_LS_OBJID image);
VANTU_API RECERR L_PICloseImage(_LS_OBJID image);
VANTU_API RECERR L_PIDeleteImage(_LS_OBJID image);
VANTU_API RECERR L_PISave(_LS_OBJID image);
// The path is kept relative to the page file and handed back full; an image without a path gives
// an empty string and index 0.
VANTU_API RECERR L_PISetFileImage(_LS_OBJID image, const VWCHAR* path, uint32_t index);
VANTU_API RECERR L_PIGetFileImage(_LS_OBJID image, const VWCHAR** path, uint32_t* index);
VANTU_API RECERR L_PISetAppPageId(_LS_OBJID image, int32_t appPageId);
VANTU_API RECERR L_PIGetAppPageId(_LS_OBJID image, int32_t* appPageId);
// The image's description as the caller knows it.
VANTU_API RECERR L_PISetImageInfo(_LS_OBJID image, IMG_INFO info);

} // extern "C"
