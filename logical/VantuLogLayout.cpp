// The exported functions of the framed box, column, multi-column and logical rule line families, and
// the logical page's functions that place them in its lists. Each is one line on the class method or
// on the container's list (blocks/ChildList.h).
#define VANTU_UNIT "VantuLogPage"

#include "VantuLogLayout.h"

#include "core/OpenClose.h"
#include "core/Protocol.h"
#include "core/VantuPtr.h"
#include "logical/LLColumn.h"
#include "logical/LLFramed.h"
#include "logical/LLLogicalPage.h"
#include "logical/LLMultiColumn.h"
#include "logical/LLRuleLine.h"

#include "logical/LLArea.h"

using Framed = CLLFramed;
using Column = CLLColumn;
using MultiColumn = CLLMultiColumn;
using RuleLine = CLLRuleLine;
using Page = CLLLogicalPage;
using Id = _LS_OBJID;
using It = L_ITERATOR;

extern "C" {

// ---- framed boxes ---------------------------------------------------------------------------------

V_OPEN_CLOSE_WITH(Framed, LFR, LFramed, Open, Close)
RECERR L_LFRDeleteLFramed(Id f) { return V_OBJ(Framed, f, o.DeleteBox()); }
RECERR L_LFRSave(Id f) { return V_OBJ(Framed, f, o.Save()); }

RECERR L_LFRSetShape(Id f, _LS_SHAPE shape) { return V_OBJ(Framed, f, o.SetShape(shape)); }
RECERR L_LFRGetShape(Id f, _LS_SHAPE* shape) { return V_OBJ(Framed, f, o.GetShape(shape)); }
RECERR L_LFRSetOriginalShape(Id f, _LS_SHAPE shape) { return V_OBJ(Framed, f, o.SetOriginalShape(shape)); }
RECERR L_LFRGetOriginalShape(Id f, _LS_SHAPE* shape) { return V_OBJ(Framed, f, o.GetOriginalShape(shape)); }
RECERR L_LFRSetBorder(Id f, _LS_BORDER border) { return V_OBJ(Framed, f, o.SetBorder(border)); }
RECERR L_LFRGetBorder(Id f, _LS_BORDER* border) { return V_OBJ(Framed, f, o.GetBorder(border)); }
RECERR L_LFRSetBackgroundColor(Id f, uint32_t color) { return V_OBJ(Framed, f, o.SetBackgroundColor(color)); }
RECERR L_LFRGetBackgroundColor(Id f, uint32_t* color) {
    return V_OBJ(Framed, f, o.GetBackgroundColor(color));
}

Id L_LFRAddLArea(Id f) { return V_ID(Framed, f, o.Children().Add<CLLArea>()); }
Id L_LFRInsertLArea(Id f, Id after) { return V_ID(Framed, f, o.Children().Insert<CLLArea>(after)); }
Id L_LFRAddLColumn(Id f) { return V_ID(Framed, f, o.Children().Add<Column>()); }
Id L_LFRAddLMultiColumn(Id f) { return V_ID(Framed, f, o.Children().Add<MultiColumn>()); }
Id L_LFRAddLRuleLine(Id f) { return V_ID(Framed, f, o.Children().Add<RuleLine>()); }
Id L_LFRAddLFramed(Id f) { return V_ID(Framed, f, o.Children().Add<Framed>()); }
Id L_LFRInsertLColumn(Id f, Id after) { return V_ID(Framed, f, o.Children().Insert<Column>(after)); }
Id L_LFRInsertLMultiColumn(Id f, Id after) {
    return V_ID(Framed, f, o.Children().Insert<MultiColumn>(after));
}
Id L_LFRInsertLRuleLine(Id f, Id after) { return V_ID(Framed, f, o.Children().Insert<RuleLine>(after)); }
Id L_LFRInsertLFramed(Id f, Id after) { return V_ID(Framed, f, o.Children().Insert<Framed>(after)); }
// The five are one operation: the parked object's type is not asked.
RECERR L_LFRInsertThisLArea(Id f, Id after) { return V_OBJ(Framed, f, o.Children().InsertParked(after)); }
RECERR L_LFRInsertThisLColumn(Id f, Id after) { return V_OBJ(Framed, f, o.Children().InsertParked(after)); }
RECERR L_LFRInsertThisLMultiColumn(Id f, Id after) {
    return V_OBJ(Framed, f, o.Children().InsertParked(after));
}
RECERR L_LFRInsertThisLRuleLine(Id f, Id after) { return V_OBJ(Framed, f, o.Children().InsertParked(after)); }
RECERR L_LFRInsertThisLFramed(Id f, Id after) { return V_OBJ(Framed, f, o.Children().InsertParked(after)); }

RECERR L_LFRCreateLArealikeIterator(Id f, It* it) {
    return V_OBJ(Framed, f, o.Children().CreateIterator(it));
}
RECERR L_LFRDeleteLArealikeIterator(Id f, It it) { return V_OBJ(Framed, f, o.Children().DeleteIterator(it)); }
RECERR L_LFRInitLArealikeIterator(Id f, It it, int32_t fromEnd) {
    return V_OBJ(Framed, f, o.Children().InitIterator(it, fromEnd));
}
RECERR L_LFRNextLArealikeId(Id f, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(Framed, f, o.Children().Next(child, type, it));
}
RECERR L_LFRPrevLArealikeId(Id f, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(Framed, f, o.Children().Prev(child, type, it));
}
RECERR L_LFRChangeLArealikeOrder(Id f, Id first, Id second) {
    return V_OBJ(Framed, f, o.Children().ChangeOrder(first, second));
}
RECERR L_LFRGetNumberOfLArealike(Id f, uint32_t* count) {
    return V_OBJ(Framed, f, o.Children().Count(count));
}

RECERR L_LFRSetAnchor(Id f, _LS_ANCHOR anchor) { return V_OBJ(Framed, f, o.SetAnchor(anchor)); }
RECERR L_LFRGetAnchor(Id f, _LS_ANCHOR* anchor) { return V_OBJ(Framed, f, o.GetAnchor(anchor)); }
RECERR L_LFRSetDistanceFromText(Id f, _LS_MARGIN distance) {
    return V_OBJ(Framed, f, o.SetDistanceFromText(distance));
}
RECERR L_LFRGetDistanceFromText(Id f, _LS_MARGIN* distance) {
    return V_OBJ(Framed, f, o.GetDistanceFromText(distance));
}
RECERR L_LFRSetShadow(Id f, _LS_SHADOW shadow) { return V_OBJ(Framed, f, o.SetShadow(shadow)); }
RECERR L_LFRGetShadow(Id f, _LS_SHADOW* shadow) { return V_OBJ(Framed, f, o.GetShadow(shadow)); }
RECERR L_LFRSetPattern(Id f, _LS_PATTERN pattern) { return V_OBJ(Framed, f, o.SetPattern(pattern)); }
RECERR L_LFRGetPattern(Id f, _LS_PATTERN* pattern) { return V_OBJ(Framed, f, o.GetPattern(pattern)); }
RECERR L_LFRSetRoundCorner(Id f, _LS_ROUNDCORNER corner) {
    return V_OBJ(Framed, f, o.SetRoundCorner(corner));
}
RECERR L_LFRGetRoundCorner(Id f, _LS_ROUNDCORNER* corner) {
    return V_OBJ(Framed, f, o.GetRoundCorner(corner));
}
RECERR L_LFRSetFrameType(Id f, _LE_FRAMETYPE type) { return V_OBJ(Framed, f, o.SetFrameType(type)); }
RECERR L_LFRGetFrameType(Id f, _LE_FRAMETYPE* type) { return V_OBJ(Framed, f, o.GetFrameType(type)); }
RECERR L_LFRSetTextDirection(Id f, _LE_TEXTDIRECTION direction) {
    return V_OBJ(Framed, f, o.SetTextDirection(direction));
}
RECERR L_LFRGetTextDirection(Id f, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(Framed, f, o.GetTextDirection(direction));
}

// ---- columns --------------------------------------------------------------------------------------

V_OPEN_CLOSE_WITH(Column, LCOL, LColumn, Open, Close)
RECERR L_LCOLDeleteLColumn(Id c) { return V_OBJ(Column, c, o.DeleteBox()); }
RECERR L_LCOLSave(Id c) { return V_OBJ(Column, c, o.Save()); }
RECERR L_LCOLSetShape(Id c, _LS_SHAPE shape) { return V_OBJ(Column, c, o.SetShape(shape)); }
RECERR L_LCOLGetShape(Id c, _LS_SHAPE* shape) { return V_OBJ(Column, c, o.GetShape(shape)); }
RECERR L_LCOLSetOriginalShape(Id c, _LS_SHAPE shape) { return V_OBJ(Column, c, o.SetOriginalShape(shape)); }
RECERR L_LCOLGetOriginalShape(Id c, _LS_SHAPE* shape) { return V_OBJ(Column, c, o.GetOriginalShape(shape)); }
Id L_LCOLAddLArea(Id c) { return V_ID(Column, c, o.Children().Add<CLLArea>()); }
Id L_LCOLInsertLArea(Id c, Id after) { return V_ID(Column, c, o.Children().Insert<CLLArea>(after)); }
RECERR L_LCOLInsertThisLArea(Id c, Id after) { return V_OBJ(Column, c, o.Children().InsertParked(after)); }
Id L_LCOLAddLRuleLine(Id c) { return V_ID(Column, c, o.Children().Add<RuleLine>()); }
Id L_LCOLInsertLRuleLine(Id c, Id after) { return V_ID(Column, c, o.Children().Insert<RuleLine>(after)); }
RECERR L_LCOLInsertThisLRuleLine(Id c, Id after) {
    return V_OBJ(Column, c, o.Children().InsertParked(after));
}
RECERR L_LCOLCreateLAreaIterator(Id c, It* it) { return V_OBJ(Column, c, o.Children().CreateIterator(it)); }
RECERR L_LCOLDeleteLAreaIterator(Id c, It it) { return V_OBJ(Column, c, o.Children().DeleteIterator(it)); }
RECERR L_LCOLInitLAreaIterator(Id c, It it, int32_t fromEnd) {
    return V_OBJ(Column, c, o.Children().InitIterator(it, fromEnd));
}
RECERR L_LCOLNextLAreaId(Id c, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(Column, c, o.Children().Next(child, type, it));
}
RECERR L_LCOLPrevLAreaId(Id c, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(Column, c, o.Children().Prev(child, type, it));
}
RECERR L_LCOLChangeLAreaOrder(Id c, Id first, Id second) {
    return V_OBJ(Column, c, o.Children().ChangeOrder(first, second));
}
RECERR L_LCOLGetNumberOfLArea(Id c, uint32_t* count) { return V_OBJ(Column, c, o.Children().Count(count)); }

// ---- multi-columns --------------------------------------------------------------------------------

V_OPEN_CLOSE_WITH(MultiColumn, LMCOL, LMultiColumn, Open, Close)
RECERR L_LMCOLDeleteLMultiColumn(Id m) { return V_OBJ(MultiColumn, m, o.DeleteBox()); }
RECERR L_LMCOLSave(Id m) { return V_OBJ(MultiColumn, m, o.Save()); }
RECERR L_LMCOLSetShape(Id m, _LS_SHAPE shape) { return V_OBJ(MultiColumn, m, o.SetShape(shape)); }
RECERR L_LMCOLGetShape(Id m, _LS_SHAPE* shape) { return V_OBJ(MultiColumn, m, o.GetShape(shape)); }
RECERR L_LMCOLSetOriginalShape(Id m, _LS_SHAPE shape) {
    return V_OBJ(MultiColumn, m, o.SetOriginalShape(shape));
}
RECERR L_LMCOLGetOriginalShape(Id m, _LS_SHAPE* shape) {
    return V_OBJ(MultiColumn, m, o.GetOriginalShape(shape));
}
Id L_LMCOLAddLColumn(Id m) { return V_ID(MultiColumn, m, o.Children().Add<Column>()); }
Id L_LMCOLInsertLColumn(Id m, Id after) { return V_ID(MultiColumn, m, o.Children().Insert<Column>(after)); }
RECERR L_LMCOLInsertThisLColumn(Id m, Id after) {
    return V_OBJ(MultiColumn, m, o.Children().InsertParked(after));
}
Id L_LMCOLAddLRuleLine(Id m) { return V_ID(MultiColumn, m, o.Children().Add<RuleLine>()); }
Id L_LMCOLInsertLRuleLine(Id m, Id after) {
    return V_ID(MultiColumn, m, o.Children().Insert<RuleLine>(after));
}
RECERR L_LMCOLInsertThisLRuleLine(Id m, Id after) {
    return V_OBJ(MultiColumn, m, o.Children().InsertParked(after));
}
RECERR L_LMCOLCreateLArealikeIterator(Id m, It* it) {
    return V_OBJ(MultiColumn, m, o.Children().CreateIterator(it));
}
RECERR L_LMCOLDeleteLArealikeIterator(Id m, It it) {
    return V_OBJ(MultiColumn, m, o.Children().DeleteIterator(it));
}
RECERR L_LMCOLInitLArealikeIterator(Id m, It it, int32_t fromEnd) {
    return V_OBJ(MultiColumn, m, o.Children().InitIterator(it, fromEnd));
}
RECERR L_LMCOLNextLArealikeId(Id m, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(MultiColumn, m, o.Children().Next(child, type, it));
}
RECERR L_LMCOLPrevLArealikeId(Id m, Id* child, L_OBJTYPE* type, It it) {
    return V_OBJ(MultiColumn, m, o.Children().Prev(child, type, it));
}
RECERR L_LMCOLChangeLArealikeOrder(Id m, Id first, Id second) {
    return V_OBJ(MultiColumn, m, o.Children().ChangeOrder(first, second));
}
RECERR L_LMCOLGetNumberOfLArealike(Id m, uint32_t* count) {
    return V_OBJ(MultiColumn, m, o.Children().Count(count));
}
RECERR L_LMCOLSetTextDirection(Id m, _LE_TEXTDIRECTION direction) {
    return V_OBJ(MultiColumn, m, o.SetTextDirection(direction));
}
RECERR L_LMCOLGetTextDirection(Id m, _LE_TEXTDIRECTION* direction) {
    return V_OBJ(MultiColumn, m, o.GetTextDirection(direction));
}

// ---- logical rule lines ---------------------------------------------------------------------------

V_OPEN_CLOSE(RuleLine, LRL, LRuleLine)
RECERR L_LRLDeleteLRuleLine(Id r) { return V_OBJ(RuleLine, r, o.DeleteLRuleLine()); }
RECERR L_LRLSave(Id r) { return V_OBJ(RuleLine, r, o.Save()); }
RECERR L_LRLAddPRuleLine(Id r, Id pRuleLine) { return V_OBJ(RuleLine, r, o.PRuleLines().AddRef(pRuleLine)); }
RECERR L_LRLCreatePRuleLineIterator(Id r, It* it) {
    return V_OBJ(RuleLine, r, o.PRuleLines().CreateIterator(it));
}
RECERR L_LRLDeletePRuleLineIterator(Id r, It it) {
    return V_OBJ(RuleLine, r, o.PRuleLines().DeleteIterator(it));
}
RECERR L_LRLInitPRuleLineIterator(Id r, It it, int32_t fromEnd) {
    return V_OBJ(RuleLine, r, o.PRuleLines().InitIterator(it, fromEnd));
}
RECERR L_LRLNextPRuleLine(Id r, Id* pRuleLine, It it) {
    return V_OBJ(RuleLine, r, o.PRuleLines().Next(pRuleLine, it));
}
RECERR L_LRLPrevPRuleLine(Id r, Id* pRuleLine, It it) {
    return V_OBJ(RuleLine, r, o.PRuleLines().Prev(pRuleLine, it));
}
RECERR L_LRLGetNumberOfPRuleLine(Id r, uint32_t* count) {
    return V_OBJ(RuleLine, r, o.PRuleLines().Count(count));
}
RECERR L_LRLSetLineAttr(Id r, _LS_LINEATTR line) { return V_OBJ(RuleLine, r, o.SetLineAttr(line)); }
RECERR L_LRLGetLineAttr(Id r, _LS_LINEATTR* line) { return V_OBJ(RuleLine, r, o.GetLineAttr(line)); }
RECERR L_LRLSetPosition(Id r, _LS_POSITION start, _LS_POSITION end) {
    return V_OBJ(RuleLine, r, o.SetPosition(start, end));
}
RECERR L_LRLGetPosition(Id r, _LS_POSITION* start, _LS_POSITION* end) {
    return V_OBJ(RuleLine, r, o.GetPosition(start, end));
}
RECERR L_LRLSetAnchor(Id r, _LS_ANCHOR anchor) { return V_OBJ(RuleLine, r, o.SetAnchor(anchor)); }
RECERR L_LRLGetAnchor(Id r, _LS_ANCHOR* anchor) { return V_OBJ(RuleLine, r, o.GetAnchor(anchor)); }
RECERR L_LRLSetStatus(Id r, uint32_t status) { return V_OBJ(RuleLine, r, o.SetStatus(status)); }
RECERR L_LRLGetStatus(Id r, uint32_t* status) { return V_OBJ(RuleLine, r, o.GetStatus(status)); }

// ---- the logical page's lists -----------------------------------------------------------------------

Id L_LPGAddLColumn(Id p) { return V_ID(Page, p, o.Arealike().Add<Column>()); }
Id L_LPGInsertLColumn(Id p, Id after) { return V_ID(Page, p, o.Arealike().Insert<Column>(after)); }
Id L_LPGAddLMultiColumn(Id p) { return V_ID(Page, p, o.Arealike().Add<MultiColumn>()); }
Id L_LPGInsertLMultiColumn(Id p, Id after) { return V_ID(Page, p, o.Arealike().Insert<MultiColumn>(after)); }
Id L_LPGAddLRuleLine(Id p) { return V_ID(Page, p, o.Arealike().Add<RuleLine>()); }
Id L_LPGInsertLRuleLine(Id p, Id after) { return V_ID(Page, p, o.Arealike().Insert<RuleLine>(after)); }
Id L_LPGAddLFramed(Id p) { return V_ID(Page, p, o.Arealike().Add<Framed>()); }
Id L_LPGInsertLFramed(Id p, Id after) { return V_ID(Page, p, o.Arealike().Insert<Framed>(after)); }

Id L_LPGAddExtraLFramed(Id p) { return V_ID(Page, p, o.ExtraFramed().Add<Framed>()); }
Id L_LPGInsertExtraLFramed(Id p, Id after) { return V_ID(Page, p, o.ExtraFramed().Insert<Framed>(after)); }
RECERR L_LPGInsertThisExtraLFramed(Id p, Id after) {
    return V_OBJ(Page, p, o.ExtraFramed().InsertParked(after));
}
RECERR L_LPGCreateExtraLFramedIterator(Id p, It* it) {
    return V_OBJ(Page, p, o.ExtraFramed().CreateIterator(it));
}
RECERR L_LPGDeleteExtraLFramedIterator(Id p, It it) {
    return V_OBJ(Page, p, o.ExtraFramed().DeleteIterator(it));
}
RECERR L_LPGInitExtraLFramedIterator(Id p, It it, int32_t fromEnd) {
    return V_OBJ(Page, p, o.ExtraFramed().InitIterator(it, fromEnd));
}
RECERR L_LPGNextExtraLFramedId(Id p, Id* framed, It it) {
    return V_OBJ(Page, p, o.ExtraFramed().Next(framed, it));
}
RECERR L_LPGPrevExtraLFramedId(Id p, Id* framed, It it) {
    return V_OBJ(Page, p, o.ExtraFramed().Prev(framed, it));
}
RECERR L_LPGChangeExtraLFramedOrder(Id p, Id first, Id second) {
    return V_OBJ(Page, p, o.ExtraFramed().ChangeOrder(first, second));
}
RECERR L_LPGGetNumberOfExtraLFramed(Id p, int32_t* count) {
    return V_OBJ(Page, p, o.ExtraFramed().Count(count));
}

} // extern "C"
