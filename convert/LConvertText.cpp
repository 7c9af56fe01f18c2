// The content of areas and cells: paragraphs with their text elements, field codes and cross
// references; pictures; logical tables with their cells; the form objects and their chains.
#define VANTU_UNIT "LConverter"

#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogPicture.h"
#include "VantuLogTable.h"
#include "VantuStorage.h"
#include "convert/ConvertCalls.h"
#include "convert/LConverter.h"
#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"

namespace vantu::convert {

// The exported functions of one form-object family, so that one copy serves check boxes,
// circled-text fields, input lines, fill graphics and form groups. What a family lacks is null:
// fill graphics and groups have no group chain and no letter range, only groups a form type.
struct FormFamily {
    // The macros below fill these members by position, so their order must match the macros
    // exactly. Many neighbours have the same signature: swapping getNext and getPrev would still
    // compile and would reverse the copied chains.
    RECERR (*getNext)(_LS_OBJID, _LS_OBJID*);
    RECERR (*getPrev)(_LS_OBJID, _LS_OBJID*);
    RECERR (*getNextTab)(_LS_OBJID, _LS_OBJID*);
    RECERR (*getPrevTab)(_LS_OBJID, _LS_OBJID*);
    RECERR (*setNext)(_LS_OBJID, _LS_OBJID);
    RECERR (*setPrev)(_LS_OBJID, _LS_OBJID);
    RECERR (*setNextTab)(_LS_OBJID, _LS_OBJID);
    RECERR (*setPrevTab)(_LS_OBJID, _LS_OBJID);
    // A getter and its setter are null together. CopyFormObject tests only the getter before using
    // both.
    RECERR (*getRange)(_LS_OBJID, _LS_COUNTRANGE*);
    RECERR (*setRange)(_LS_OBJID, _LS_COUNTRANGE);
    RECERR (*getRect)(_LS_OBJID, tagRECT*);
    RECERR (*setRect)(_LS_OBJID, tagRECT);
    RECERR (*getName)(_LS_OBJID, const VWCHAR**);
    RECERR (*setName)(_LS_OBJID, const VWCHAR*);
    RECERR (*getBorder)(_LS_OBJID, _LS_BORDER*);
    RECERR (*setBorder)(_LS_OBJID, _LS_BORDER);
    RECERR (*getShadow)(_LS_OBJID, _LS_SHADOW*);
    RECERR (*setShadow)(_LS_OBJID, _LS_SHADOW);
    RECERR (*getPattern)(_LS_OBJID, _LS_PATTERN*);
    RECERR (*setPattern)(_LS_OBJID, _LS_PATTERN);
    RECERR (*getCorner)(_LS_OBJID, _LS_ROUNDCORNER*);
    RECERR (*setCorner)(_LS_OBJID, _LS_ROUNDCORNER);
    RECERR (*getBackground)(_LS_OBJID, uint32_t*);
    RECERR (*setBackground)(_LS_OBJID, uint32_t);
    // The new object, made in a paragraph or in a form group.
    _LS_OBJID (*addToPara)(_LS_OBJID);
    // Which of the two create functions applies depends on the holder, not on the family, so
    // ElementHolder picks one by a member pointer.
    _LS_OBJID (*addToGroup)(_LS_OBJID);
    // These two default to null so that the macros can leave them out; kFormGroup fills them in
    // afterwards.
    RECERR (*getFormType)(_LS_OBJID, _LE_FORMTYPE*) = nullptr;
    RECERR (*setFormType)(_LS_OBJID, _LE_FORMTYPE) = nullptr;
};

// What holds text elements: a paragraph or a form group. Its walk and the create functions the
// copy of each element uses.
struct ElementHolder {
    RECERR (*init)(_LS_OBJID, L_ITERATOR, int32_t);
    RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_OBJTYPE*, L_ITERATOR);
    _LS_OBJID (*addTextLine)(_LS_OBJID);
    // A pointer to a member of FormFamily, which joins holder and family. For a check box in a
    // form group, kCheckBox.*addForm reads addToGroup and gives L_LFGAddLCheckBox; in a paragraph
    // it reads addToPara and gives L_LPAddLCheckBox.
    _LS_OBJID (*FormFamily::*addForm)(_LS_OBJID);
};

namespace {

// The members every form object has, from the rectangle on, and its two create functions.
#define V_FORM_LOOKS(P, Kind)                                                                                \
    L_##P##GetBoundingRect, L_##P##SetBoundingRect, L_##P##GetFieldName, L_##P##SetFieldName,                \
        L_##P##GetBorder, L_##P##SetBorder, L_##P##GetShadow, L_##P##SetShadow, L_##P##GetPattern,           \
        L_##P##SetPattern, L_##P##GetRoundCorner, L_##P##SetRoundCorner, L_##P##GetBackgroundColor,          \
        L_##P##SetBackgroundColor, L_LPAdd##Kind, L_LFGAdd##Kind
// A form field: both chains and a letter range.
#define V_FORM_FIELD(P, Kind)                                                                                \
    FormFamily {                                                                                             \
        L_##P##GetNext, L_##P##GetPrev, L_##P##GetNextTab, L_##P##GetPrevTab, L_##P##SetNext,                \
            L_##P##SetPrev, L_##P##SetNextTab, L_##P##SetPrevTab, L_##P##GetRange, L_##P##SetRange,          \
            V_FORM_LOOKS(P, Kind)                                                                            \
    }

// Fill graphics and form groups: the tab order only.
#define V_TAB_ONLY(P, Kind)                                                                                  \
    FormFamily {                                                                                             \
        nullptr, nullptr, L_##P##GetNextTab, L_##P##GetPrevTab, nullptr, nullptr, L_##P##SetNextTab,         \
            L_##P##SetPrevTab, nullptr, nullptr, V_FORM_LOOKS(P, Kind)                                       \
    }

// The first macro argument is the prefix of the access functions, the second the ending of the
// create functions: LCB gives L_LCBGetNext and LCheckBox gives L_LPAddLCheckBox.
const FormFamily kCheckBox = V_FORM_FIELD(LCB, LCheckBox);
const FormFamily kCircleText = V_FORM_FIELD(LCT, LCircleText);
const FormFamily kInputLine = V_FORM_FIELD(LIL, LInputLine);
const FormFamily kFillGraphics = V_TAB_ONLY(LFGR, LFillGraphics);
// Starts as a family with tab order only and gets the form type functions added. The lambda lets
// the object be completed before it becomes const.
const FormFamily kFormGroup = [] {
    FormFamily group = V_TAB_ONLY(LFG, LFormGroup);
    group.getFormType = L_LFGGetFormType;
    group.setFormType = L_LFGSetFormType;
    return group;
}();

#undef V_TAB_ONLY
#undef V_FORM_FIELD
#undef V_FORM_LOOKS

const ElementHolder kParaHolder{L_LPInitTextElementIterator, L_LPNextTextElement, L_LPAddLTextLine,
                                &FormFamily::addToPara};
const ElementHolder kGroupHolder{L_LFGInitTextElementIterator, L_LFGNextTextElement, L_LFGAddLTextLine,
                                 &FormFamily::addToGroup};

// The family of a form object by its type; null for every other type.
const FormFamily* FamilyOf(L_OBJTYPE type) {
    // Serves two callers: CopyTextElements uses it to choose how an element is copied, and FixLink
    // to find the setters of an object of which it has only the id.
    switch (type) {
    case OBJTYP_LFORMGROUP:
        return &kFormGroup;
    case OBJTYP_LCHECKBOX:
        return &kCheckBox;
    case OBJTYP_LCIRCLETEXT:
        return &kCircleText;
    case OBJTYP_LINPUTLINE:
        return &kInputLine;
    case OBJTYP_LFILLGRAPHICS:
        return &kFillGraphics;
    default:
        return nullptr;
    }
}

} // namespace

// ---- paragraphs -------------------------------------------------------------------------------------

void CLOldFormatConverter::CopyLPara(_LS_OBJID oldId, _LS_OBJID newId) {
    // The id is recorded before anything else is copied, so that whatever is copied below can
    // already look up the new paragraph.
    MapId(oldId, newId);
    CopyValue(L_LPGetTextRegion, L_LPSetTextRegion, oldId, newId);
    CopyValue(L_LPGetOrigParFormat, L_LPSetOrigParFormat, oldId, newId);
    _LS_PARATTR format{};
    Ck(L_LPGetParFormat(oldId, &format, 0));
    Ck(L_LPSetParFormat(newId, format));
    CopyLink(*this, L_LPGetLParaStyle, L_LPSetLParaStyle, oldId, newId);
    // Depth 0 stands for the paragraph itself, so a form group directly in it is copied at depth
    // 1.
    CopyTextElements(kParaHolder, oldId, newId, 0);

    struct Placed {
        _LS_COUNTRANGE range;
        _LS_OBJID id;
    };
    // The range is kept with each field code because the new one is created with it. The whole
    // list is read before the first copy is made, and a zero id ends it.
    std::vector<Placed> codes;
    Ck(L_LPInitLFieldCodeIterator(oldId, nullptr, 0));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        Placed p{{0, 0}, 0};
        Ck(L_LPNextLFieldCode(oldId, &p.range, &p.id, nullptr));
        if (!p.id) break;
        codes.push_back(p);
    }
    // A field code that cannot be made or copied is taken out again, and the rest of the paragraph
    // still converts.
    for (const Placed& code : codes)
        CopyLeavingOut([&] { return L_LPAddLFieldCode(newId, code.range); },
                       [&](_LS_OBJID made) { CopyLFieldCode(code.id, made); }, L_LFCDeleteLFieldCode);
    // Here only the ids are kept. A cross reference is created without a range, and CopyLCrossRef
    // reads the range from the old object.
    std::vector<_LS_OBJID> refs;
    Ck(L_LPInitLCrossRefIterator(oldId, nullptr, 0));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        _LS_COUNTRANGE range{};
        _LS_OBJID id = 0;
        Ck(L_LPNextLCrossRefId(oldId, &range, &id, nullptr));
        if (!id) break;
        refs.push_back(id);
    }
    for (_LS_OBJID ref : refs)
        CopyLeavingOut([&] { return L_LPAddLCrossRef(newId); },
                       [&](_LS_OBJID made) { CopyLCrossRef(ref, made); }, L_LCRDeleteLCrossRef);

    CopyLink(*this, L_LPGetDParaAttrId, L_LPSetDParaAttrId, oldId, newId);
    CopyValue(L_LPGetSparse, L_LPSetSparse, oldId, newId);
    CopyShape(L_LPGetShape, L_LPSetShape, oldId, newId);
}

void CLOldFormatConverter::CopyTextElements(const ElementHolder& holder, _LS_OBJID oldHolder,
                                            _LS_OBJID newHolder, int depth) {
    for (const Child& child : TypedList(holder.init, holder.next, oldHolder)) {
        if (child.type == OBJTYP_LTEXTLINE) {
            // The line is made outside CopyLeavingOut, so a failure to create it goes on to the
            // caller and is not swallowed. Only a failure while filling or releasing it leaves the
            // line out.
            const _LS_OBJID made = Made(holder.addTextLine(newHolder));
            CopyLeavingOut([&] { return made; }, [&](_LS_OBJID line) { CopyLTextLine(child.id, line); },
                           L_LTLDeleteLTextLine);
        } else if (child.type == OBJTYP_LFORMGROUP) {
            // Groups need a branch of their own ahead of the general one. FamilyOf knows them too,
            // but CopyFormObject alone would copy the group's looks and links without its content
            // and without the checks on nesting.
            CopyChild(newHolder, kFormGroup.*holder.addForm,
                      [&](_LS_OBJID made) { CopyLFormGroup(child.id, made, depth + 1); });
        } else if (const FormFamily* family = FamilyOf(child.type)) {
            // The family supplies both the create function for this holder and the functions that
            // copy the object's properties.
            CopyChild(newHolder, family->*holder.addForm,
                      [&](_LS_OBJID made) { CopyFormObject(*family, child.id, made); });
        }
        // Everything else (rule lines of a group among them) has no copy.
    }
}

void CLOldFormatConverter::CopyLFormGroup(_LS_OBJID oldId, _LS_OBJID newId, int depth) {
    // A group that holds itself or one of its ancestors, or is listed in two places, or nesting
    // deeper than any form, comes only from a damaged file: copying it again would never end.
    CheckDepth(depth);
    // A new id already on record means that this group was copied before or is being copied now.
    // If A holds B and B holds A, then A and B are recorded on the way down, and the second visit
    // to A ends here.
    if (GetNewId(oldId)) Refuse(L_FERROR_FILEFORMAT, "Form group listed twice", oldId);
    // This records the group's id, so it must come before its content is walked; otherwise the
    // test above would not notice a group inside itself.
    CopyFormObject(kFormGroup, oldId, newId);
    CopyTextElements(kGroupHolder, oldId, newId, depth);
}

// An element without letters (a text line, field code or cross reference whose old range is unset,
// as the offset anchors of files before 0x1010 read when they name no letter) must not make the
// whole file unconvertible: when making, copying or releasing the new element fails, the element
// is taken out of the new holder again and the walk goes on as if nothing happened; the last
// error stays as it was.
template <class Make, class Copy>
void CLOldFormatConverter::CopyLeavingOut(Make make, Copy copy, RECERR (*remove)(_LS_OBJID)) {
    // The last error is saved before the first step, as a failing step may replace it. Message and
    // file name are copied into strings because the pointers belong to the manager, whose error is
    // deleted below.
    CVantuManager& m = *g_pVantuManager;
    const char* message = nullptr;
    const char* file = nullptr;
    _LS_OBJID errorId = 0;
    uint32_t line = 0;
    const RECERR code = m.GetLastError(&message, &errorId, &file, &line, nullptr);
    const std::string savedMessage = message ? message : "";
    const std::string savedFile = file ? file : "";
    bool failed = false;
    _LS_OBJID made = 0;
    // Runs one step and turns whatever it throws into the failed flag. A CLError arrives as a
    // pointer and is disposed of with Erase; other exceptions are swallowed as well.
    auto attempt = [&](auto step) {
        try {
            step();
        } catch (CLError* e) {
            e->Erase();
            failed = true;
        } catch (...) {
            failed = true;
        }
    };
    attempt([&] {
        // The id is stored before the copy starts, so that a copy that throws still leaves the new
        // element known for release and removal.
        made = Made(make());
        copy(made);
    });
    // Releasing is an attempt of its own, so the hold is given back even when the copy failed. If
    // making failed, there is no id and nothing to release or remove.
    if (made) attempt([&] { Release(made); });
    // After a full success the error state is not touched.
    if (!failed) return;
    // The result of the removal is not checked, so failing to remove does not stop the conversion.
    // It runs before the error is deleted, so an error it records is wiped too.
    if (made) remove(made);
    m.DeleteLastError();
    // An error is set again only if there was one before; code 0 leaves the manager without an
    // error.
    if (code != 0) m.SetLastError(code, savedMessage.c_str(), errorId, savedFile.c_str(), line);
}

void CLOldFormatConverter::CopyLTextLine(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // When the old line has no valid range, this is the step that can fail, and CopyLeavingOut
    // then drops the line.
    CopyValue(L_LTLGetRange, L_LTLSetRange, oldId, newId);
    CopyValue(L_LTLGetBoundingRect, L_LTLSetBoundingRect, oldId, newId);
}

void CLOldFormatConverter::CopyLFieldCode(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_LFCGetType, L_LFCSetType, oldId, newId);
    // The new code was already created with the range found in the paragraph's walk; this sets it
    // again from the object itself.
    CopyValue(L_LFCGetRange, L_LFCSetRange, oldId, newId);
}

void CLOldFormatConverter::CopyLCrossRef(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_LCRGetRange, L_LCRSetRange, oldId, newId);
    CopyText(L_LCRGetURL, L_LCRSetURL, oldId, newId);
}

// ---- form objects ------------------------------------------------------------------------------------

void CLOldFormatConverter::CopyFormObject(const FormFamily& f, _LS_OBJID oldId, _LS_OBJID newId) {
    // The object must be on record before its links are handled. Objects copied later find it
    // through the map and complete the links that cannot be set yet.
    MapId(oldId, newId);
    // Reads one old link and passes it on with two flags: tab selects the tab order instead of the
    // group chain, next the direction. Families without a group chain have null getters and skip
    // it.
    auto fix = [&](RECERR (*get)(_LS_OBJID, _LS_OBJID*), bool tab, bool next) {
        if (!get) return;
        _LS_OBJID link = 0;
        Ck(get(oldId, &link));
        FixLink(oldId, link, newId, tab, next);
    };
    // Take A followed by B. While A is copied, B has no new id and the link is skipped. When B is
    // copied, its previous link leads to the new A, and FixLink then sets both B to A and A to B.
    // The order in which the objects are copied therefore does not matter.
    fix(f.getNext, false, true);
    fix(f.getPrev, false, false);
    fix(f.getNextTab, true, true);
    fix(f.getPrevTab, true, false);
    // The range and the form type are the properties that some families lack; the others are
    // present in every family and need no test.
    if (f.getRange) CopyValue(f.getRange, f.setRange, oldId, newId);
    CopyValue(f.getRect, f.setRect, oldId, newId);
    if (f.getFormType) CopyValue(f.getFormType, f.setFormType, oldId, newId);
    CopyText(f.getName, f.setName, oldId, newId);
    CopyValue(f.getBorder, f.setBorder, oldId, newId);
    CopyValue(f.getShadow, f.setShadow, oldId, newId);
    CopyValue(f.getPattern, f.setPattern, oldId, newId);
    CopyValue(f.getCorner, f.setCorner, oldId, newId);
    CopyValue(f.getBackground, f.setBackground, oldId, newId);
}

void CLOldFormatConverter::FixLink(_LS_OBJID holderOld, _LS_OBJID oldLink, _LS_OBJID self, bool tab,
                                   bool next) {
    // No new id means that the target is not copied yet, or is not copied at all. The first case
    // is made good from the target's side later.
    const _LS_OBJID target = GetNewId(NormalizeOld(holderOld, oldLink));
    if (!target) return;
    // Sets one link of a new form object by its family; other types are left alone.
    auto set = [&](_LS_OBJID object, bool setNext, _LS_OBJID value) {
        // The family is looked up for each object, because a chain may join different kinds, such
        // as a check box and an input line, and each needs its own setter.
        const FormFamily* family = FamilyOf(L_GetObjType(object));
        if (!family) return;
        RECERR(*setter)
        (_LS_OBJID, _LS_OBJID) = tab ? (setNext ? family->setNextTab : family->setPrevTab)
                                     : (setNext ? family->setNext : family->setPrev);
        // The setter is null when the family has no such chain, as with the group chain of fill
        // graphics; the link is then left out.
        if (setter) Ck(setter(object, value));
    };
    // self -> target in the direction of the old link, and target -> self the other way.
    set(self, next, target);
    set(target, !next, self);
}

// ---- pictures, tables, cells ----------------------------------------------------------------------------

void CLOldFormatConverter::CopyLPicture(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    _LS_OBJID image = 0;
    _LS_SHAPE imageShape{};
    Ck(L_LPIGetImage(oldId, &image, &imageShape));
    // The shape is held across the calls that follow, up to its use in the new picture.
    const HeldShape held(imageShape);
    // The image was recorded by CopyPImage while the physical page was copied, which is why that
    // page has to come first.
    Ck(L_LPISetImage(newId, GetNewId(image), held.shape));
    CopyValue(L_LPIGetType, L_LPISetType, oldId, newId);
    CopyValue(L_LPIGetDpi, L_LPISetDpi, oldId, newId);
    uint32_t depth = 0;
    int32_t palette = 0;
    Ck(L_LPIGetPixelDepth(oldId, &depth, &palette));
    Ck(L_LPISetPixelDepth(newId, depth, palette));
    CopyValue(L_LPIGetEmbedded, L_LPISetEmbedded, oldId, newId);
    uint32_t appPage = 0, appZone = 0;
    Ck(L_LPIGetAppIds(oldId, &appPage, &appZone));
    Ck(L_LPISetAppIds(newId, appPage, appZone));
    CopyShape(L_LPIGetShape, L_LPISetShape, oldId, newId);
    // Alignment, indents and spacing are set to fixed values and not read from the old picture.
    Ck(L_LPISetAlignment(newId, L_ALIGN_LEFT));
    Ck(L_LPISetRightIndent(newId, 0));
    Ck(L_LPISetLeftIndent(newId, 0));
    Ck(L_LPISetSpaceBefore(newId, 0));
    Ck(L_LPISetSpaceAfter(newId, 0));
}

void CLOldFormatConverter::CopyLTable(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // A count without an array gives zeros, so the grid keeps its dimensions. Unlike in
    // CopyPTable, the sizes are set even when there are none, as null with count 0.
    auto sizes = [&](RECERR (*get)(_LS_OBJID, uint32_t*, const uint32_t**)) {
        uint32_t count = 0;
        const uint32_t* values = nullptr;
        Ck(get(oldId, &count, &values));
        return values && count ? std::vector<uint32_t>(values, values + count)
                               : std::vector<uint32_t>(count, 0);
    };
    const std::vector<uint32_t> rowSizes = sizes(L_LTGetRows);
    Ck(L_LTSetRows(newId, static_cast<uint32_t>(rowSizes.size()),
                   rowSizes.empty() ? nullptr : rowSizes.data()));
    const std::vector<uint32_t> colSizes = sizes(L_LTGetCols);
    Ck(L_LTSetCols(newId, static_cast<uint32_t>(colSizes.size()),
                   colSizes.empty() ? nullptr : colSizes.data()));
    const uint32_t rows = static_cast<uint32_t>(rowSizes.size());
    const uint32_t cols = static_cast<uint32_t>(colSizes.size());
    auto cellAt = [&](uint32_t r, uint32_t c) {
        _LS_OBJID cell = 0;
        Ck(L_LTGetLCellInGrid(oldId, r, c, &cell));
        return cell;
    };
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < cols; ++c) {
            // The border is copied before the test for a cell, so slots without one keep theirs.
            _LS_BORDER border{};
            Ck(L_LTGetBorderStyle(oldId, r, c, &border));
            const _LS_COUNTRANGE rr{static_cast<int32_t>(r), static_cast<int32_t>(r)};
            const _LS_COUNTRANGE cr{static_cast<int32_t>(c), static_cast<int32_t>(c)};
            Ck(L_LTSetBorderStyle(newId, rr, cr, OneSlotBorder(border)));
            const _LS_OBJID cell = cellAt(r, c);
            if (!cell) continue;
            // The merge comes before the content, so that paragraphs and pictures go into the
            // merged cell. As with physical tables, the merged cell carries a hold to release and
            // the fetched one is left as it is.
            if (StartsMergedArea(cellAt, r, c, rows, cols, cell)) {
                _LS_COUNTRANGE cellRows{}, cellCols{};
                Ck(L_LCGetRowRange(cell, &cellRows));
                Ck(L_LCGetColRange(cell, &cellCols));
                const _LS_OBJID made = Made(L_LTMergeLCells(newId, cellRows, cellCols));
                CopyLCell(cell, made);
                Release(made);
            } else {
                _LS_OBJID made = 0;
                Ck(L_LTGetLCell(newId, r, c, &made));
                CopyLCell(cell, made);
            }
        }
    // Ties the new logical table to the new physical ones by the ids CopyPTable recorded.
    for (_LS_OBJID table : IdList(L_LTInitPTableIterator, L_LTNextPTable, oldId))
        Ck(L_LTAddPTable(newId, GetNewId(table)));
    CopyValue(L_LTGetRenderTable, L_LTSetRenderTable, oldId, newId);
    CopyValue(L_LTGetAlignment, L_LTSetAlignment, oldId, newId);
    CopyValue(L_LTGetTableType, L_LTSetTableType, oldId, newId);
    CopyShape(L_LTGetShape, L_LTSetShape, oldId, newId);
    // Indents and spacing are fixed at 0, while the alignment, unlike that of pictures, is taken
    // over from the old table.
    Ck(L_LTSetRightIndent(newId, 0));
    Ck(L_LTSetLeftIndent(newId, 0));
    Ck(L_LTSetSpaceBefore(newId, 0));
    Ck(L_LTSetSpaceAfter(newId, 0));
}

void CLOldFormatConverter::CopyLCell(_LS_OBJID oldId, _LS_OBJID newId) {
    // CopyLTable calls this for cells of both branches, and the new cell must already exist.
    MapId(oldId, newId);
    CopyValue(L_LCGetBackgroundColor, L_LCSetBackgroundColor, oldId, newId);
    // Paragraphs and pictures are copied in the order of the old cell. Content of another type is
    // passed over without an error.
    for (const Child& child : TypedList(L_LCInitLParalikeIterator, L_LCNextLParalikeId, oldId)) {
        if (child.type == OBJTYP_LPARA)
            CopyChild(newId, L_LCAddLPara, [&](_LS_OBJID made) { CopyLPara(child.id, made); });
        else if (child.type == OBJTYP_LPICTURE)
            CopyChild(newId, L_LCAddLPicture, [&](_LS_OBJID made) { CopyLPicture(child.id, made); });
    }
    CopyValue(L_LCGetInnerMargin, L_LCSetInnerMargin, oldId, newId);
    CopyValue(L_LCGetVertAlignment, L_LCSetVertAlignment, oldId, newId);
    CopyValue(L_LCGetLeftLeader, L_LCSetLeftLeader, oldId, newId);
    CopyValue(L_LCGetRightLeader, L_LCSetRightLeader, oldId, newId);
    CopyValue(L_LCGetAlignment, L_LCSetAlignment, oldId, newId);
}

} // namespace vantu::convert
