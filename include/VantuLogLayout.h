// The layout containers of a logical page: framed boxes (the L_LFR family), columns (L_LCOL),
// multi-columns (L_LMCOL) and logical rule lines (L_LRL), and the logical page's functions that
// place them in its lists.
//
// Containment. The logical page's area-like list and its extra framed list hold the top-level
// containers. A framed box holds areas, columns, multi-columns, rule lines and further framed
// boxes; a multi-column holds columns and rule lines; a column holds areas and rule lines. Each
// container owns its children: deleting it deletes them, depth first. A logical rule line only
// refers to physical rule lines of the same page, which it never deletes.
//
// Children. The Add functions make a new child at the end, the Insert functions right after the
// sibling `after` (first when `after` is null); both return the child's identifier, opened once
// for the caller, or 0 on any failure (a refused sibling leaves no child behind). The InsertThis
// functions put back the object that a family's save function parked (L_GetFromScratch): it must
// lie in the container's own page file (L_ERROR_OBJID "Bad Page id."), and it may not be the
// container or one of the container's ancestors (L_ERROR_PARAMETER). Its type is not asked,
// whatever the function's name says. A refused paste changes nothing and leaves the object parked,
// so that it can be put elsewhere. Siblings and the two children of a change of order are matched
// by their local identifier alone.
//
// Walking. Create an iterator, initialise it at the first child (fromEnd 0) or the last, and step
// with Next or Prev until the identifier 0; the step functions give each child's object type too
// (0 at the end). A null iterator stands for the container's own. Delete every iterator you
// created; a handle this container did not hand out is L_ERROR_PARAMETER. Walking a container
// that you have not opened records the warning L_WARNING_NOTOPENED and goes on. Children that no
// longer exist are skipped and not counted.
//
// Every function takes the object's identifier first and returns L_OK or the failure's code
// (L_ERROR_MUSTINIT while the library is not initialised). Changes refuse a read-only file with
// L_ERROR_READONLY and change nothing; a null pointer where a result must be written is
// L_ERROR_PARAMETER. Shapes handed back point into the calling thread's result buffer, valid until
// that thread's next call that hands back data.
#pragma once

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuTypes.h"

extern "C" {

// ---- framed boxes ---------------------------------------------------------------------------------
// A new framed box: empty shapes, four sides {L_LS_NOSET, 20, 0x80000000}, background 0xFF000002,
// no anchor, distance 0, no shadow, pattern {L_P_NONE, 0xFF000002}, no round corner, L_FT_FRAME,
// L_TD_DEFAULT. Files older than 0x1001 keep no distance from text, files older than 0x1010 no
// shadow, pattern, round corner, frame type or text direction.
VANTU_API RECERR L_LFROpenLFramed(_LS_OBJID framed);
VANTU_API RECERR L_LFRCloseLFramed(_LS_OBJID framed);
VANTU_API RECERR L_LFRDeleteLFramed(_LS_OBJID framed);
// Takes the box out of its parent's list (its children stay with it) and parks its identifier.
VANTU_API RECERR L_LFRSave(_LS_OBJID framed);

// GetShape gives a null rectangle pointer when the shape has no rectangles; GetOriginalShape
// always points into the emptied result buffer.
VANTU_API RECERR L_LFRSetShape(_LS_OBJID framed, _LS_SHAPE shape);
VANTU_API RECERR L_LFRGetShape(_LS_OBJID framed, _LS_SHAPE* shape);
VANTU_API RECERR L_LFRSetOriginalShape(_LS_OBJID framed, _LS_SHAPE shape);
VANTU_API RECERR L_LFRGetOriginalShape(_LS_OBJID framed, _LS_SHAPE* shape);
// A side given with style L_LS_NOSET keeps the box's side.
VANTU_API RECERR L_LFRSetBorder(_LS_OBJID framed, _LS_BORDER border);
VANTU_API RECERR L_LFRGetBorder(_LS_OBJID framed, _LS_BORDER* border);
VANTU_API RECERR L_LFRSetBackgroundColor(_LS_OBJID framed, uint32_t color);
VANTU_API RECERR L_LFRGetBackgroundColor(_LS_OBJID framed, uint32_t* color);

// The box's children: a new area, column, multi-column, rule line or framed box at the end or
// after `after` (open once; 0 on failure), and the parked object put back after `after`.
VANTU_API _LS_OBJID L_LFRAddLArea(_LS_OBJID framed);
VANTU_API _LS_OBJID L_LFRAddLColumn(_LS_OBJID framed);
VANTU_API _LS_OBJID L_LFRAddLMultiColumn(_LS_OBJID framed);
VANTU_API _LS_OBJID L_LFRAddLRuleLine(_LS_OBJID framed);
VANTU_API _LS_OBJID L_LFRAddLFramed(_LS_OBJID framed);
VANTU_API _LS_OBJID L_LFRInsertLArea(_LS_OBJID framed, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFRInsertLColumn(_LS_OBJID framed, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFRInsertLMultiColumn(_LS_OBJID framed, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFRInsertLRuleLine(_LS_OBJID framed, _LS_OBJID after);
VANTU_API _LS_OBJID L_LFRInsertLFramed(_LS_OBJID framed, _LS_OBJID after);
VANTU_API RECERR L_LFRInsertThisLArea(_LS_OBJID framed, _LS_OBJID after);
VANTU_API RECERR L_LFRInsertThisLColumn(_LS_OBJID framed, _LS_OBJID after);
VANTU_API RECERR L_LFRInsertThisLMultiColumn(_LS_OBJID framed, _LS_OBJID after);
VANTU_API RECERR L_LFRInsertThisLRuleLine(_LS_OBJID framed, _LS_OBJID after);
VANTU_API RECERR L_LFRInsertThisLFramed(_LS_OBJID framed, _LS_OBJID after);

// Walks the box's children in order, each with its object type (0 and 0 at the end); exchanges the
// places of two children; counts the children that still exist.
VANTU_API RECERR L_LFRCreateLArealikeIterator(_LS_OBJID framed, L_ITERATOR* iterator);
VANTU_API RECERR L_LFRDeleteLArealikeIterator(_LS_OBJID framed, L_ITERATOR iterator);
VANTU_API RECERR L_LFRInitLArealikeIterator(_LS_OBJID framed, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LFRNextLArealikeId(_LS_OBJID framed, _LS_OBJID* child, L_OBJTYPE* type,
                                      L_ITERATOR iterator);
VANTU_API RECERR L_LFRPrevLArealikeId(_LS_OBJID framed, _LS_OBJID* child, L_OBJTYPE* type,
                                      L_ITERATOR iterator);
VANTU_API RECERR L_LFRChangeLArealikeOrder(_LS_OBJID framed, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LFRGetNumberOfLArealike(_LS_OBJID framed, uint32_t* count);

// The anchor's object is kept relative to the box's page; once that object no longer exists the
// anchor gives the null identifier (its flow type stays).
VANTU_API RECERR L_LFRSetAnchor(_LS_OBJID framed, _LS_ANCHOR anchor);
VANTU_API RECERR L_LFRGetAnchor(_LS_OBJID framed, _LS_ANCHOR* anchor);
// A negative side is refused with L_ERROR_PARAMETER "negative margins"; the old distance stays.
VANTU_API RECERR L_LFRSetDistanceFromText(_LS_OBJID framed, _LS_MARGIN distance);
VANTU_API RECERR L_LFRGetDistanceFromText(_LS_OBJID framed, _LS_MARGIN* distance);
VANTU_API RECERR L_LFRSetShadow(_LS_OBJID framed, _LS_SHADOW shadow);
VANTU_API RECERR L_LFRGetShadow(_LS_OBJID framed, _LS_SHADOW* shadow);
VANTU_API RECERR L_LFRSetPattern(_LS_OBJID framed, _LS_PATTERN pattern);
VANTU_API RECERR L_LFRGetPattern(_LS_OBJID framed, _LS_PATTERN* pattern);
VANTU_API RECERR L_LFRSetRoundCorner(_LS_OBJID framed, _LS_ROUNDCORNER corner);
VANTU_API RECERR L_LFRGetRoundCorner(_LS_OBJID framed, _LS_ROUNDCORNER* corner);
VANTU_API RECERR L_LFRSetFrameType(_LS_OBJID framed, _LE_FRAMETYPE type);
VANTU_API RECERR L_LFRGetFrameType(_LS_OBJID framed, _LE_FRAMETYPE* type);
VANTU_API RECERR L_LFRSetTextDirection(_LS_OBJID framed, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_LFRGetTextDirection(_LS_OBJID framed, _LE_TEXTDIRECTION* direction);

// ---- columns --------------------------------------------------------------------------------------
// A column holds areas and rule lines. Its record is the same in every file version.
VANTU_API RECERR L_LCOLOpenLColumn(_LS_OBJID column);
VANTU_API RECERR L_LCOLCloseLColumn(_LS_OBJID column);
VANTU_API RECERR L_LCOLDeleteLColumn(_LS_OBJID column);
VANTU_API RECERR L_LCOLSave(_LS_OBJID column);
VANTU_API RECERR L_LCOLSetShape(_LS_OBJID column, _LS_SHAPE shape);
VANTU_API RECERR L_LCOLGetShape(_LS_OBJID column, _LS_SHAPE* shape);
VANTU_API RECERR L_LCOLSetOriginalShape(_LS_OBJID column, _LS_SHAPE shape);
VANTU_API RECERR L_LCOLGetOriginalShape(_LS_OBJID column, _LS_SHAPE* shape);
VANTU_API _LS_OBJID L_LCOLAddLArea(_LS_OBJID column);
VANTU_API _LS_OBJID L_LCOLInsertLArea(_LS_OBJID column, _LS_OBJID after);
VANTU_API RECERR L_LCOLInsertThisLArea(_LS_OBJID column, _LS_OBJID after);
VANTU_API _LS_OBJID L_LCOLAddLRuleLine(_LS_OBJID column);
VANTU_API _LS_OBJID L_LCOLInsertLRuleLine(_LS_OBJID column, _LS_OBJID after);
VANTU_API RECERR L_LCOLInsertThisLRuleLine(_LS_OBJID column, _LS_OBJID after);
VANTU_API RECERR L_LCOLCreateLAreaIterator(_LS_OBJID column, L_ITERATOR* iterator);
VANTU_API RECERR L_LCOLDeleteLAreaIterator(_LS_OBJID column, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLInitLAreaIterator(_LS_OBJID column, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LCOLNextLAreaId(_LS_OBJID column, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLPrevLAreaId(_LS_OBJID column, _LS_OBJID* child, L_OBJTYPE* type, L_ITERATOR iterator);
VANTU_API RECERR L_LCOLChangeLAreaOrder(_LS_OBJID column, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LCOLGetNumberOfLArea(_LS_OBJID column, uint32_t* count);

// ---- multi-columns --------------------------------------------------------------------------------
// A multi-column holds columns and rule lines, with one text direction (any value is stored; files
// older than 0x1010 keep none and read back L_TD_DEFAULT).
VANTU_API RECERR L_LMCOLOpenLMultiColumn(_LS_OBJID multiColumn);
VANTU_API RECERR L_LMCOLCloseLMultiColumn(_LS_OBJID multiColumn);
VANTU_API RECERR L_LMCOLDeleteLMultiColumn(_LS_OBJID multiColumn);
VANTU_API RECERR L_LMCOLSave(_LS_OBJID multiColumn);
VANTU_API RECERR L_LMCOLSetShape(_LS_OBJID multiColumn, _LS_SHAPE shape);
VANTU_API RECERR L_LMCOLGetShape(_LS_OBJID multiColumn, _LS_SHAPE* shape);
VANTU_API RECERR L_LMCOLSetOriginalShape(_LS_OBJID multiColumn, _LS_SHAPE shape);
VANTU_API RECERR L_LMCOLGetOriginalShape(_LS_OBJID multiColumn, _LS_SHAPE* shape);
VANTU_API _LS_OBJID L_LMCOLAddLColumn(_LS_OBJID multiColumn);
VANTU_API _LS_OBJID L_LMCOLInsertLColumn(_LS_OBJID multiColumn, _LS_OBJID after);
VANTU_API RECERR L_LMCOLInsertThisLColumn(_LS_OBJID multiColumn, _LS_OBJID after);
VANTU_API _LS_OBJID L_LMCOLAddLRuleLine(_LS_OBJID multiColumn);
VANTU_API _LS_OBJID L_LMCOLInsertLRuleLine(_LS_OBJID multiColumn, _LS_OBJID after);
VANTU_API RECERR L_LMCOLInsertThisLRuleLine(_LS_OBJID multiColumn, _LS_OBJID after);
VANTU_API RECERR L_LMCOLCreateLArealikeIterator(_LS_OBJID multiColumn, L_ITERATOR* iterator);
VANTU_API RECERR L_LMCOLDeleteLArealikeIterator(_LS_OBJID multiColumn, L_ITERATOR iterator);
VANTU_API RECERR L_LMCOLInitLArealikeIterator(_LS_OBJID multiColumn, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LMCOLNextLArealikeId(_LS_OBJID multiColumn, _LS_OBJID* child, L_OBJTYPE* type,
                                        L_ITERATOR iterator);
VANTU_API RECERR L_LMCOLPrevLArealikeId(_LS_OBJID multiColumn, _LS_OBJID* child, L_OBJTYPE* type,
                                        L_ITERATOR iterator);
VANTU_API RECERR L_LMCOLChangeLArealikeOrder(_LS_OBJID multiColumn, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LMCOLGetNumberOfLArealike(_LS_OBJID multiColumn, uint32_t* count);
VANTU_API RECERR L_LMCOLSetTextDirection(_LS_OBJID multiColumn, _LE_TEXTDIRECTION direction);
VANTU_API RECERR L_LMCOLGetTextDirection(_LS_OBJID multiColumn, _LE_TEXTDIRECTION* direction);

// ---- logical rule lines ---------------------------------------------------------------------------
// A new rule line: line {L_LS_NOSET, 20, 0x80000000}, start and end (0, 0), no anchor, status 0,
// no physical rule lines. Its record is the same in every file version.
VANTU_API RECERR L_LRLOpenLRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_LRLCloseLRuleLine(_LS_OBJID ruleLine);
// Deletes the rule line alone: the physical rule lines it names stay with the physical page.
VANTU_API RECERR L_LRLDeleteLRuleLine(_LS_OBJID ruleLine);
VANTU_API RECERR L_LRLSave(_LS_OBJID ruleLine);
// Names a physical rule line of the same page file (by its local identifier; it may be named twice).
VANTU_API RECERR L_LRLAddPRuleLine(_LS_OBJID ruleLine, _LS_OBJID pRuleLine);
VANTU_API RECERR L_LRLCreatePRuleLineIterator(_LS_OBJID ruleLine, L_ITERATOR* iterator);
VANTU_API RECERR L_LRLDeletePRuleLineIterator(_LS_OBJID ruleLine, L_ITERATOR iterator);
VANTU_API RECERR L_LRLInitPRuleLineIterator(_LS_OBJID ruleLine, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LRLNextPRuleLine(_LS_OBJID ruleLine, _LS_OBJID* pRuleLine, L_ITERATOR iterator);
VANTU_API RECERR L_LRLPrevPRuleLine(_LS_OBJID ruleLine, _LS_OBJID* pRuleLine, L_ITERATOR iterator);
VANTU_API RECERR L_LRLGetNumberOfPRuleLine(_LS_OBJID ruleLine, uint32_t* count);
// A line given with style L_LS_NOSET changes nothing and succeeds, even on a read-only file.
VANTU_API RECERR L_LRLSetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR line);
VANTU_API RECERR L_LRLGetLineAttr(_LS_OBJID ruleLine, _LS_LINEATTR* line);
VANTU_API RECERR L_LRLSetPosition(_LS_OBJID ruleLine, _LS_POSITION start, _LS_POSITION end);
VANTU_API RECERR L_LRLGetPosition(_LS_OBJID ruleLine, _LS_POSITION* start, _LS_POSITION* end);
// Kept relative to the rule line's page, as the framed box's anchor.
VANTU_API RECERR L_LRLSetAnchor(_LS_OBJID ruleLine, _LS_ANCHOR anchor);
VANTU_API RECERR L_LRLGetAnchor(_LS_OBJID ruleLine, _LS_ANCHOR* anchor);
VANTU_API RECERR L_LRLSetStatus(_LS_OBJID ruleLine, uint32_t status);
VANTU_API RECERR L_LRLGetStatus(_LS_OBJID ruleLine, uint32_t* status);

// ---- the logical page's lists ---------------------------------------------------------------------
// New columns, multi-columns, rule lines and framed boxes in the page's area-like list (the area's
// own functions and the list's iterators are in VantuLogPage.h).
VANTU_API _LS_OBJID L_LPGAddLColumn(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLColumn(_LS_OBJID page, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPGAddLMultiColumn(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLMultiColumn(_LS_OBJID page, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPGAddLRuleLine(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLRuleLine(_LS_OBJID page, _LS_OBJID after);
VANTU_API _LS_OBJID L_LPGAddLFramed(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertLFramed(_LS_OBJID page, _LS_OBJID after);

// The page's extra framed list: framed boxes kept apart from the area-like list. Its steps give
// identifiers only; a box deleted or saved leaves this list when it stands here.
VANTU_API _LS_OBJID L_LPGAddExtraLFramed(_LS_OBJID page);
VANTU_API _LS_OBJID L_LPGInsertExtraLFramed(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGInsertThisExtraLFramed(_LS_OBJID page, _LS_OBJID after);
VANTU_API RECERR L_LPGCreateExtraLFramedIterator(_LS_OBJID page, L_ITERATOR* iterator);
VANTU_API RECERR L_LPGDeleteExtraLFramedIterator(_LS_OBJID page, L_ITERATOR iterator);
VANTU_API RECERR L_LPGInitExtraLFramedIterator(_LS_OBJID page, L_ITERATOR iterator, int32_t fromEnd);
VANTU_API RECERR L_LPGNextExtraLFramedId(_LS_OBJID page, _LS_OBJID* framed, L_ITERATOR iterator);
VANTU_API RECERR L_LPGPrevExtraLFramedId(_LS_OBJID page, _LS_OBJID* framed, L_ITERATOR iterator);
VANTU_API RECERR L_LPGChangeExtraLFramedOrder(_LS_OBJID page, _LS_OBJID first, _LS_OBJID second);
VANTU_API RECERR L_LPGGetNumberOfExtraLFramed(_LS_OBJID page, int32_t* count);

} // extern "C"
