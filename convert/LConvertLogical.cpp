// The logical page: geometry, fonts and styles, layout containers, articles with their groups,
// and the character formatting of the letters.
#define VANTU_UNIT "LConverter"

#include "VantuLogArea.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPage.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuLogTable.h"
#include "VantuPage.h"
#include "convert/ConvertCalls.h"
#include "convert/LConverter.h"
#include "codec/ErrorUtil.h"

namespace vantu::convert {

namespace {

// Every copied area, framed and logical rule line is anchored fixed, to nothing.
constexpr _LS_ANCHOR kFixedAnchor{L_FLOW_FIXED, 0};

// The group kinds of the document header and footer.
bool IsHeaderKind(uint32_t type) {
    // The three codes are treated alike. IsBodyGroup tests them before the footer codes, and a
    // code in neither set is judged by what the group contains.
    return type == L_GT_HEADER || type == L_GT_DOC_HEADER || type == L_GT_PG_HEADER;
}
bool IsFooterKind(uint32_t type) {
    return type == L_GT_FOOTER || type == L_GT_DOC_FOOTER || type == L_GT_PG_FOOTER;
}

// The arealike children a container of `parentType` can make.
struct ArealikeMakers {
    _LS_OBJID (*area)(_LS_OBJID);
    _LS_OBJID (*column)(_LS_OBJID);
    _LS_OBJID (*framed)(_LS_OBJID);
    _LS_OBJID (*multiColumn)(_LS_OBJID);
    _LS_OBJID (*ruleLine)(_LS_OBJID);
};

// A null maker means that the container cannot create that kind of child; CopyArealike tests for
// it and leaves such a child out. An unknown parent type gets five null makers, so nothing is
// created under it.
ArealikeMakers MakersOf(L_OBJTYPE parentType) {
    switch (parentType) {
    case OBJTYP_LLOGICALPAGE:
        return {L_LPGAddLArea, L_LPGAddLColumn, L_LPGAddLFramed, L_LPGAddLMultiColumn, L_LPGAddLRuleLine};
    case OBJTYP_LFRAMED:
        return {L_LFRAddLArea, L_LFRAddLColumn, L_LFRAddLFramed, L_LFRAddLMultiColumn, L_LFRAddLRuleLine};
    case OBJTYP_LCOLUMN:
        // A column makes areas and rule lines only. With the multi-column's limits below, this
        // bounds how deep columns can nest.
        return {L_LCOLAddLArea, nullptr, nullptr, nullptr, L_LCOLAddLRuleLine};
    case OBJTYP_LMULTICOLUMN:
        return {nullptr, L_LMCOLAddLColumn, nullptr, nullptr, L_LMCOLAddLRuleLine};
    default:
        return {};
    }
}

// Returns a finished list, so a caller can recurse into the children without keeping the
// container's cursor in use. A type that is no container gives an empty list, which ends the
// recursion there.
std::vector<Child> ArealikeChildren(_LS_OBJID container, L_OBJTYPE type) {
    switch (type) {
    case OBJTYP_LLOGICALPAGE:
        return TypedList(L_LPGInitArealikeIterator, L_LPGNextArealikeId, container);
    case OBJTYP_LFRAMED:
        return TypedList(L_LFRInitLArealikeIterator, L_LFRNextLArealikeId, container);
    case OBJTYP_LCOLUMN:
        return TypedList(L_LCOLInitLAreaIterator, L_LCOLNextLAreaId, container);
    case OBJTYP_LMULTICOLUMN:
        return TypedList(L_LMCOLInitLArealikeIterator, L_LMCOLNextLArealikeId, container);
    default:
        return {};
    }
}

} // namespace

// ---- areas for the zone rebuild --------------------------------------------------------------------

void CLOldFormatConverter::CollectAreas(_LS_OBJID oldHeader, IdMap& areas) {
    // The argument is a page header, and the logical page is reached through it. Without a logical
    // page the map is left as it was.
    _LS_OBJID page = 0;
    Ck(L_PGGetLogicalPage(oldHeader, &page));
    if (!page) return;
    CollectContainerAreas(page, OBJTYP_LLOGICALPAGE, areas, 1);
}

void CLOldFormatConverter::CollectContainerAreas(_LS_OBJID container, L_OBJTYPE type, IdMap& areas,
                                                 int depth) {
    // Checked before the children are read. The page counts as depth 1, a framed on it as 2 and a
    // column inside that framed as 3.
    CheckDepth(depth);
    for (const Child& child : ArealikeChildren(container, type)) {
        if (child.type == OBJTYP_LAREA) {
            // The area's old identifier is the key and 0 stands where a new identifier would go,
            // as no copy is made in this walk.
            areas.emplace(child.id, 0);
            continue;
        }
        // What each container may hold: a column holds areas, a multi-column columns, the page
        // and a framed any of them.
        const bool nested =
            type == OBJTYP_LMULTICOLUMN
                ? child.type == OBJTYP_LCOLUMN
                : (type != OBJTYP_LCOLUMN && (child.type == OBJTYP_LCOLUMN || child.type == OBJTYP_LFRAMED ||
                                              child.type == OBJTYP_LMULTICOLUMN));
        // Children that are neither areas nor allowed containers, such as rule lines, are passed
        // over.
        if (nested) CollectContainerAreas(child.id, child.type, areas, depth + 1);
    }
}

// ---- the page ------------------------------------------------------------------------------------------

void CLOldFormatConverter::CopyLogicalPage(_LS_OBJID oldPage, _LS_OBJID newPage) {
    // A page without a logical page leaves the new one untouched and unmapped. Otherwise the order
    // is fixed: styles first, then the layout, which creates the paragraphs, pictures and tables,
    // then the articles, whose groups refer to them, and finally the text runs.
    if (!oldPage) return;
    MapId(oldPage, newPage);
    CopyValue(L_LPGGetPageSize, L_LPGSetPageSize, oldPage, newPage);
    CopyValue(L_LPGGetMargin, L_LPGSetMargin, oldPage, newPage);
    // Fonts, then character styles, then paragraph styles: each is in the map before the next
    // looks it up.
    for (_LS_OBJID old : IdList(L_LPGInitLFontIterator, L_LPGNextLFontId, oldPage))
        CopyChild(newPage, L_LPGAddLFont, [&](_LS_OBJID made) { CopyLFont(old, made); });
    for (_LS_OBJID old : IdList(L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, oldPage))
        CopyChild(newPage, L_LPGAddLCharStyle, [&](_LS_OBJID made) { CopyLCharStyle(old, made); });
    for (_LS_OBJID old : IdList(L_LPGInitLParaStyleIterator, L_LPGNextLParaStyleId, oldPage))
        CopyChild(newPage, L_LPGAddLParaStyle, [&](_LS_OBJID made) { CopyLParaStyle(old, made); });

    // The layout goes before the articles because CopyLGroup looks up paragraphs, pictures and
    // tables that are mapped while the areas are copied.
    for (const Child& child : ArealikeChildren(oldPage, OBJTYP_LLOGICALPAGE))
        CopyArealike(child.id, child.type, newPage, OBJTYP_LLOGICALPAGE, 1);
    // Extra framed objects are not among the arealike children, so they have their own walk and
    // create call, but share CopyLFramed and start at depth 1.
    for (_LS_OBJID old : IdList(L_LPGInitExtraLFramedIterator, L_LPGNextExtraLFramedId, oldPage))
        CopyChild(newPage, L_LPGAddExtraLFramed, [&](_LS_OBJID made) { CopyLFramed(old, made, 1); });

    // Each new article gets exactly three groups at level 0, even when one of them stays empty.
    // The old groups are then sorted in below them.
    for (_LS_OBJID old : IdList(L_LPGInitArticleIterator, L_LPGNextArticleId, oldPage)) {
        const _LS_OBJID article = Made(L_LPGAddLArticle(newPage));
        MapId(old, article);
        // The group is returned with its create lock still held; the caller releases it after the
        // old groups have been added.
        auto group = [&](uint32_t type) {
            const _LS_OBJID made = Made(L_LARTAddLGroup(article));
            Ck(L_LGSetType(made, type));
            Ck(L_LGSetLevel(made, 0));
            return made;
        };
        const _LS_OBJID header = group(L_GT_DOC_HEADER);
        const _LS_OBJID body = group(L_GT_BODY);
        const _LS_OBJID footer = group(L_GT_DOC_FOOTER);
        // The parameters run body, header, footer, while the groups are created header, body,
        // footer. All are plain identifiers, so the compiler would not notice a swap.
        CopyArticleGroups(old, body, header, footer, 1);
        Release(header);
        Release(body);
        Release(footer);
        Release(article);
    }
    // Runs last on the page because every run looks up a character style and a font, which must
    // both be in the map.
    CopyTextRuns(oldPage, newPage);
}

void CLOldFormatConverter::CopyTextRuns(_LS_OBJID oldPage, _LS_OBJID newPage) {
    // A piece ends only where a stored run ends.
    Ck(L_LPGInitTextRunIterator(oldPage));
    // Both settings are made on the old page after its iterator is started and before the first
    // run is fetched, so they hold for the whole walk.
    Ck(L_LPGSetEndOfTextRun(oldPage, 0, 0));
    Ck(L_LPGSetEndOfTextRunBeforeMakeUp(oldPage, 0));
    for (size_t n = 0; n < kMaxEntries; ++n) {
        // The range read from the old page is used unchanged on the new one, so the letters must
        // already stand at the same positions there.
        _LS_COUNTRANGE range{};
        uint32_t found = 0;
        Ck(L_LPGNextTextRun(oldPage, &range, &found));
        // The found flag ends the walk, not an empty range. The loop's bound of 16,777,216 pieces
        // stops it if the flag never drops to 0.
        if (!found) break;
        _LS_OBJID style = 0, font = 0;
        _LS_CHARATTR format{};
        // These three getters take the page but no range: they answer for the run that
        // L_LPGNextTextRun has just returned, so they must stay between two steps of the iterator.
        Ck(L_LPGGetTextRunLCharStyle(oldPage, &style));
        Ck(L_LPGGetTextRunFontId(oldPage, &font));
        Ck(L_LPGGetTextRunFormat(oldPage, &format));
        // Only a stored 0 is replaced: 0 becomes 1000, while 850 stays 850.
        if (format.scale == 0) format.scale = 1000;
        // The style is set first and the font and format after it, so the values read from the run
        // itself are the last ones written to the range.
        Ck(L_LPGSetLCharStyle(newPage, range, GetNewId(style)));
        Ck(L_LPGSetLFontId(newPage, range, GetNewId(font)));
        Ck(L_LPGSetCharFormat(newPage, range, format));
    }
}

// The mapping made here serves the page's character styles and text runs, and later the document
// font's list in CopyLogicalDocument.
void CLOldFormatConverter::CopyLFont(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyText(L_LFGetFontName, L_LFSetFontName, oldId, newId);
    CopyValue(L_LFGetFamily, L_LFSetFamily, oldId, newId);
    CopyValue(L_LFGetPitch, L_LFSetPitch, oldId, newId);
    CopyValue(L_LFGetAttr, L_LFSetAttr, oldId, newId);
}

void CLOldFormatConverter::CopyLCharStyle(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyValue(L_LCSGetCharFormat, L_LCSSetCharFormat, oldId, newId);
    // Resolves because CopyLogicalPage finishes all fonts of the page before its first character
    // style.
    CopyLink(*this, L_LCSGetLFontId, L_LCSSetLFontId, oldId, newId);
    CopyText(L_LCSGetStyleName, L_LCSSetStyleName, oldId, newId);
}

void CLOldFormatConverter::CopyLParaStyle(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // Needs the page's character styles in the map, so paragraph styles are the last of the three
    // kinds.
    CopyLink(*this, L_LPSGetLCharStyle, L_LPSSetLCharStyle, oldId, newId);
    CopyValue(L_LPSGetParFormat, L_LPSSetParFormat, oldId, newId);
    CopyText(L_LPSGetStyleName, L_LPSSetStyleName, oldId, newId);
}

// ---- layout containers -------------------------------------------------------------------------------

void CLOldFormatConverter::CopyArealike(_LS_OBJID oldChild, L_OBJTYPE type, _LS_OBJID newParent,
                                        L_OBJTYPE parentType, int depth) {
    // Checked before anything is created, so a nesting that is too deep leaves no empty child at
    // this level.
    CheckDepth(depth);
    const ArealikeMakers makers = MakersOf(parentType);
    switch (type) {
    case OBJTYP_LAREA:
        // When the parent has no maker the child is dropped without an error. A framed listed
        // under a column, for example, finds a null maker and nothing is added.
        if (makers.area)
            CopyChild(newParent, makers.area, [&](_LS_OBJID made) { CopyLArea(oldChild, made); });
        break;
    case OBJTYP_LCOLUMN:
        if (makers.column)
            CopyChild(newParent, makers.column, [&](_LS_OBJID made) { CopyLColumn(oldChild, made); });
        break;
    // Only framed objects can hold their own kind, so only this branch passes the depth on. Each
    // framed level adds two: a framed met at depth 1 is copied at 2 and its children are handled
    // at 3.
    case OBJTYP_LFRAMED:
        if (makers.framed)
            CopyChild(newParent, makers.framed,
                      [&](_LS_OBJID made) { CopyLFramed(oldChild, made, depth + 1); });
        break;
    // No depth is passed: a multi-column makes only columns and rule lines, and a column only
    // areas and rule lines, so this branch ends by itself.
    case OBJTYP_LMULTICOLUMN:
        if (makers.multiColumn)
            CopyChild(newParent, makers.multiColumn,
                      [&](_LS_OBJID made) { CopyLMultiColumn(oldChild, made); });
        break;
    case OBJTYP_LRULELINE:
        if (makers.ruleLine)
            CopyChild(newParent, makers.ruleLine, [&](_LS_OBJID made) { CopyLRuleLine(oldChild, made); });
        break;
    default:
        break;
    }
}

void CLOldFormatConverter::CopyLArea(_LS_OBJID oldId, _LS_OBJID newId) {
    // Copying an area also creates its paragraphs, pictures and tables, in their stored order. The
    // groups of the articles refer to these copies later and create none of their own.
    MapId(oldId, newId);
    CopyValue(L_LAGetType, L_LASetType, oldId, newId);
    CopyShape(L_LAGetShape, L_LASetShape, oldId, newId);
    CopyShape(L_LAGetOriginalShape, L_LASetOriginalShape, oldId, newId);
    for (const Child& child : TypedList(L_LAInitLParlikeIterator, L_LANextLParlikeId, oldId)) {
        if (child.type == OBJTYP_LPARA)
            CopyChild(newId, L_LAAddLPara, [&](_LS_OBJID made) { CopyLPara(child.id, made); });
        else if (child.type == OBJTYP_LPICTURE)
            CopyChild(newId, L_LAAddLPic, [&](_LS_OBJID made) { CopyLPicture(child.id, made); });
        else if (child.type == OBJTYP_LTABLE)
            CopyChild(newId, L_LAAddLTable, [&](_LS_OBJID made) { CopyLTable(child.id, made); });
    }
    // The old anchor is not read; the fixed one is stored whatever the old area had.
    Ck(L_LASetAnchor(newId, kFixedAnchor));
    CopyValue(L_LAGetBackgroundColor, L_LASetBackgroundColor, oldId, newId);
    // The area's setter keeps sides given as "not set": store "no line" so all four sides land.
    _LS_BORDER border{};
    // With an unset left side and three drawn ones, only the left side's style changes to L_LS_NO;
    // the other three go over as read.
    Ck(L_LAGetBorder(oldId, &border));
    for (_LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
        if (side->style == L_LS_NOSET) side->style = L_LS_NO;
    Ck(L_LASetBorder(newId, border));
}

void CLOldFormatConverter::CopyLColumn(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyShape(L_LCOLGetShape, L_LCOLSetShape, oldId, newId);
    CopyShape(L_LCOLGetOriginalShape, L_LCOLSetOriginalShape, oldId, newId);
    // Starting again at 1 is enough, since a column can make no further container.
    for (const Child& child : ArealikeChildren(oldId, OBJTYP_LCOLUMN))
        CopyArealike(child.id, child.type, newId, OBJTYP_LCOLUMN, 1);
}

void CLOldFormatConverter::CopyLMultiColumn(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    CopyShape(L_LMCOLGetShape, L_LMCOLSetShape, oldId, newId);
    CopyShape(L_LMCOLGetOriginalShape, L_LMCOLSetOriginalShape, oldId, newId);
    // The children that can be made are columns and rule lines, and those columns hold no
    // containers, so the count may restart at 1 here too.
    for (const Child& child : ArealikeChildren(oldId, OBJTYP_LMULTICOLUMN))
        CopyArealike(child.id, child.type, newId, OBJTYP_LMULTICOLUMN, 1);
}

void CLOldFormatConverter::CopyLRuleLine(_LS_OBJID oldId, _LS_OBJID newId) {
    MapId(oldId, newId);
    // The physical rule lines are looked up, not created, so they must have been copied and mapped
    // before the logical page.
    for (_LS_OBJID line : IdList(L_LRLInitPRuleLineIterator, L_LRLNextPRuleLine, oldId))
        Ck(L_LRLAddPRuleLine(newId, GetNewId(line)));
    CopyValue(L_LRLGetLineAttr, L_LRLSetLineAttr, oldId, newId);
    // Start and end come from one getter and go to one setter, a pair that CopyValue cannot carry.
    _LS_POSITION start{}, end{};
    Ck(L_LRLGetPosition(oldId, &start, &end));
    Ck(L_LRLSetPosition(newId, start, end));
    Ck(L_LRLSetAnchor(newId, kFixedAnchor));
    CopyValue(L_LRLGetStatus, L_LRLSetStatus, oldId, newId);
}

void CLOldFormatConverter::CopyLFramed(_LS_OBJID oldId, _LS_OBJID newId, int depth) {
    // Reached from CopyArealike for nested framed objects and straight from CopyLogicalPage for
    // the extra ones, so the depth is checked here as well.
    CheckDepth(depth);
    MapId(oldId, newId);
    CopyShape(L_LFRGetShape, L_LFRSetShape, oldId, newId);
    CopyShape(L_LFRGetOriginalShape, L_LFRSetOriginalShape, oldId, newId);
    CopyValue(L_LFRGetBorder, L_LFRSetBorder, oldId, newId);
    CopyValue(L_LFRGetBackgroundColor, L_LFRSetBackgroundColor, oldId, newId);
    // The recursion goes through CopyArealike, which comes back here for a framed inside this one.
    // The depth is raised on both sides, so a framed that contains itself ends in a refusal.
    for (const Child& child : ArealikeChildren(oldId, OBJTYP_LFRAMED))
        CopyArealike(child.id, child.type, newId, OBJTYP_LFRAMED, depth + 1);
    Ck(L_LFRSetAnchor(newId, kFixedAnchor));
}

// ---- articles and groups ------------------------------------------------------------------------------

void CLOldFormatConverter::CopyArticleGroups(_LS_OBJID oldArticle, _LS_OBJID body, _LS_OBJID header,
                                             _LS_OBJID footer, int depth) {
    CheckDepth(depth);
    // Groups of no header or footer kind that are not body text join the header group unless a
    // footer kind met earlier in this walk says otherwise.
    uint32_t inFooter = 0;
    // Nested articles recurse with the same three target groups but with a footer flag of their
    // own that starts at 0. Only the groups are carried over from them; the nested article itself
    // is not mapped.
    for (const Child& child : TypedList(L_LARTInitLGrouplikeIterator, L_LARTNextLGrouplikeId, oldArticle)) {
        if (child.type == OBJTYP_LARTICLE) {
            // Nested articles are flattened into the three groups of the new article.
            CopyArticleGroups(child.id, body, header, footer, depth + 1);
        } else if (child.type == OBJTYP_LGROUP) {
            // Has to run before the parent is chosen, because it also sets inFooter. It finishes
            // its walk of the group before CopyLGroup starts another on the same object's cursor.
            const bool isBody = IsBodyGroup(child.id, inFooter, depth + 1);
            // The flag counts only for groups that are not body text. A group holding a header
            // kind and then a footer kind leaves it at 1 and goes under the footer; in the reverse
            // order it goes under the header.
            const _LS_OBJID parent = isBody ? body : (inFooter ? footer : header);
            CopyChild(parent, L_LGAddLGroup, [&](_LS_OBJID made) { CopyLGroup(child.id, made, depth + 1); });
        }
    }
}

// Only reads the old group and copies nothing. Besides the answer it reports through `footer`
// which kind was met last; each path that returns false has set it, either here or in a nested
// call.
bool CLOldFormatConverter::IsBodyGroup(_LS_OBJID oldGroup, uint32_t& footer, int depth) {
    CheckDepth(depth);
    uint32_t type = 0;
    Ck(L_LGGetType(oldGroup, &type));
    if (IsHeaderKind(type)) {
        footer = 0;
        return false;
    }
    if (IsFooterKind(type)) {
        footer = 1;
        return false;
    }
    // Decided by the type alone: nested groups are not looked at and the footer flag keeps its
    // value.
    if (type == L_GT_AREA) return true;
    // A group of any other kind is body text unless a nested group says otherwise: a group that
    // holds only paragraphs, pictures or tables is body text.
    bool anyNested = false;
    bool body = false;
    for (const Child& child : TypedList(L_LGInitLGrouplikeIterator, L_LGNextLGrouplikeId, oldGroup)) {
        if (child.type != OBJTYP_LGROUP) continue;
        anyNested = true;
        // The loop goes on after a body group is found, so one body group among several headers is
        // enough to make the whole group body text.
        if (IsBodyGroup(child.id, footer, depth + 1)) body = true;
    }
    // No nested group gives true, a single nested header group gives false, and a header group
    // beside an L_GT_AREA group gives true.
    return !anyNested || body;
}

// Copies the subtree as it stands. Sorting into body, header and footer happens only for the
// groups directly under an article, so a header group nested in a body group stays inside it.
void CLOldFormatConverter::CopyLGroup(_LS_OBJID oldId, _LS_OBJID newId, int depth) {
    CheckDepth(depth);
    MapId(oldId, newId);
    CopyValue(L_LGGetType, L_LGSetType, oldId, newId);
    // The stored level is kept as it was; only the three groups created by CopyLogicalPage are
    // given level 0.
    CopyValue(L_LGGetLevel, L_LGSetLevel, oldId, newId);
    for (const Child& child : TypedList(L_LGInitLGrouplikeIterator, L_LGNextLGrouplikeId, oldId)) {
        switch (child.type) {
        case OBJTYP_LGROUP:
            CopyChild(newId, L_LGAddLGroup, [&](_LS_OBJID made) { CopyLGroup(child.id, made, depth + 1); });
            break;
        case OBJTYP_LPARA:
            // Paragraphs, pictures and tables are attached by identifier, not copied again: the
            // area owns the copy and the group only refers to it. This is why the layout has to be
            // complete before the articles.
            Ck(L_LGAddLParaId(newId, GetNewId(child.id)));
            break;
        case OBJTYP_LPICTURE:
            Ck(L_LGAddLPictureId(newId, GetNewId(child.id)));
            break;
        case OBJTYP_LTABLE:
            Ck(L_LGAddLTableId(newId, GetNewId(child.id)));
            break;
        // Entries of other types are left out of the new group without an error.
        default:
            break;
        }
    }
}

} // namespace vantu::convert
