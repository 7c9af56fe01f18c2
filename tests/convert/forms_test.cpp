// Converting form objects: form groups with their elements at any depth, the tab order and group
// chain across groups and fields, and the elements without letters that old files can hold.
#include "ConvertTest.h"

#include <cstring>
#include <functional>
#include <map>

#include "VantuDefaults.h"

namespace cvtest {
namespace {

constexpr uint32_t kFormVersions[] = {0xFFFFFFFFu, 0x1000, 0x100F, 0x1010, 0x2000, L_VANTU_VERSION};

class ConvertFormsTest : public ConvertTest {
protected:
    // A page of 20 letters whose one paragraph holds a check box, a form group and a text line.
    // The outer group holds a text line, a text line without letters, a nested group, a circled
    // text, a fill graphics field and a rule line; the nested group holds a check box, an input
    // line and a third, empty group. Every form object is named after itself.
    void BuildForms(const std::string& name, uint32_t version) {
        hdr = vtest::NewPageAt(W(name), version);
        ASSERT_NE(hdr, 0u);
        std::vector<_LS_LETTER> letters(20);
        for (size_t i = 0; i < letters.size(); ++i) letters[i].code = static_cast<uint16_t>('a' + i);
        Made(L_PGAddPhysicalPage(hdr, 20, letters.data()));
        const _LS_OBJID logical = Made(L_PGAddLogicalPage(hdr));
        const _LS_OBJID para = Made(L_LAAddLPara(Made(L_LPGAddLArea(logical))));
        ASSERT_NE(para, 0u) << LastMessage();
        CK(L_LPSetTextRegion(para, _LS_COUNTRANGE{0, 20}));

        const _LS_OBJID cb0 = Made(L_LPAddLCheckBox(para));
        CK(L_LCBSetFieldName(cb0, u"cb0"));
        CK(L_LCBSetRange(cb0, _LS_COUNTRANGE{0, 1}));
        outer = Made(L_LPAddLFormGroup(para));
        const _LS_OBJID tail = Made(L_LPAddLTextLine(para));
        CK(L_LTLSetRange(tail, _LS_COUNTRANGE{16, 20}));

        CK(L_LFGSetFieldName(outer, u"outer"));
        CK(L_LFGSetBoundingRect(outer, tagRECT{1, 2, 300, 400}));
        CK(L_LFGSetFormType(outer, L_FOT_MULTILINE));
        _LS_BORDER border{};
        for (_LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
            *side = _LS_LINEATTR{L_LS_NOSET, 9, 9};
        border.left = _LS_LINEATTR{static_cast<_LE_LINESTYLE>(3), 5, 0x123};
        CK(L_LFGSetBorder(outer, border));
        CK(L_LFGSetShadow(outer, _LS_SHADOW{static_cast<_LE_RECTCORNER>(2), 7}));
        CK(L_LFGSetPattern(outer, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(1), 0x445566}));
        CK(L_LFGSetRoundCorner(outer, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(3), 40}));
        CK(L_LFGSetBackgroundColor(outer, 0xC0FFEE));
        const _LS_OBJID line = Made(L_LFGAddLTextLine(outer));
        CK(L_LTLSetRange(line, _LS_COUNTRANGE{2, 4}));
        CK(L_LTLSetBoundingRect(line, tagRECT{5, 6, 7, 8}));
        Made(L_LFGAddLTextLine(outer)); // without letters
        const _LS_OBJID inner = Made(L_LFGAddLFormGroup(outer));
        const _LS_OBJID ct = Made(L_LFGAddLCircleText(outer));
        CK(L_LCTSetFieldName(ct, u"ct"));
        CK(L_LCTSetRange(ct, _LS_COUNTRANGE{6, 8}));
        CK(L_LCTSetBoundingRect(ct, tagRECT{10, 11, 12, 13}));
        const _LS_OBJID fg = Made(L_LFGAddLFillGraphics(outer));
        CK(L_LFGRSetFieldName(fg, u"fg"));
        CK(L_LFGRSetBackgroundColor(fg, 0x777));
        Made(L_LFGAddLRuleLine(outer));

        CK(L_LFGSetFieldName(inner, u"inner"));
        CK(L_LFGSetFormType(inner, L_FOT_COMB));
        const _LS_OBJID cb1 = Made(L_LFGAddLCheckBox(inner));
        CK(L_LCBSetFieldName(cb1, u"cb1"));
        CK(L_LCBSetRange(cb1, _LS_COUNTRANGE{8, 10}));
        CK(L_LCBSetShadow(cb1, _LS_SHADOW{static_cast<_LE_RECTCORNER>(1), 3}));
        const _LS_OBJID il = Made(L_LFGAddLInputLine(inner));
        CK(L_LILSetFieldName(il, u"il"));
        CK(L_LILSetRange(il, _LS_COUNTRANGE{10, 12}));
        CK(L_LILSetPattern(il, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(2), 0x99}));
        const _LS_OBJID deepest = Made(L_LFGAddLFormGroup(inner));
        CK(L_LFGSetFieldName(deepest, u"deepest"));

        // The tab order runs through groups and fields in another order than the copy walks them
        // ("deepest" is copied before "ct" and "fg"); the group chain joins fields of two groups.
        const std::vector<_LS_OBJID> tabs = {cb0, outer, inner, cb1, il, ct, fg, deepest};
        for (size_t i = 0; i + 1 < tabs.size(); ++i) {
            CK(L_LSetNextTab(tabs[i], tabs[i + 1]));
            CK(L_LSetPrevTab(tabs[i + 1], tabs[i]));
        }
        CK(L_LCBSetNext(cb1, il));
        CK(L_LILSetPrev(il, cb1));
        CK(L_LILSetNext(il, ct));
        CK(L_LCTSetPrev(ct, il));
        CloseMade();
        CK(L_CloseVantuPage(hdr));
        hdr = 0;
    }

    // An object an add gave back open, to be closed by CloseMade.
    _LS_OBJID Made(_LS_OBJID id) {
        EXPECT_NE(id, 0u) << LastMessage();
        if (id) made.push_back(id);
        return id;
    }
    // Closes what the adds left open, the last made first, so that the page file closes cleanly.
    void CloseMade() {
        for (auto it = made.rbegin(); it != made.rend(); ++it) {
            const _LS_OBJID id = *it;
            switch (L_GetObjType(id)) {
            case OBJTYP_PPHYSICALPAGE:
                CK(L_PPGCloseLPhysicalPage(id));
                break;
            case OBJTYP_LLOGICALPAGE:
                CK(L_LPGCloseLLogicalPage(id));
                break;
            case OBJTYP_LAREA:
                CK(L_LACloseLArea(id));
                break;
            case OBJTYP_LPARA:
                CK(L_LPCloseLPara(id));
                break;
            case OBJTYP_LFORMGROUP:
                CK(L_LFGCloseLFormGroup(id));
                break;
            case OBJTYP_LTEXTLINE:
                CK(L_LTLCloseLTextLine(id));
                break;
            case OBJTYP_LCHECKBOX:
                CK(L_LCBCloseLCheckBox(id));
                break;
            case OBJTYP_LCIRCLETEXT:
                CK(L_LCTCloseLCircleText(id));
                break;
            case OBJTYP_LINPUTLINE:
                CK(L_LILCloseLInputLine(id));
                break;
            case OBJTYP_LFILLGRAPHICS:
                CK(L_LFGRCloseLFillGraphics(id));
                break;
            case OBJTYP_LRULELINE:
                CK(L_LRLCloseLRuleLine(id));
                break;
            default:
                ADD_FAILURE() << "no close for type " << L_GetObjType(id);
            }
        }
        made.clear();
    }

    // The form content of every paragraph of the page's first area, each form object with all its
    // values and its links given by the name of the object they lead to.
    static std::string FormSummary(_LS_OBJID header) {
        _LS_OBJID logical = 0;
        L_PGGetLogicalPage(header, &logical);
        const _LS_OBJID area = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical).at(0).id;
        std::map<_LS_OBJID, std::string> names;
        std::vector<std::pair<Typed, int>> all;
        std::function<void(const std::vector<Typed>&, int)> collect = [&](const std::vector<Typed>& list,
                                                                          int depth) {
            for (const Typed& e : list) {
                all.push_back({e, depth});
                const VWCHAR* name = nullptr;
                switch (e.type) {
                case OBJTYP_LFORMGROUP:
                    L_LFGGetFieldName(e.id, &name);
                    names[e.id] = Str(name); // before the walk below reuses the result buffer
                    name = nullptr;
                    collect(Children(L_LFGInitTextElementIterator, L_LFGNextTextElement, e.id), depth + 1);
                    break;
                case OBJTYP_LCHECKBOX:
                    L_LCBGetFieldName(e.id, &name);
                    break;
                case OBJTYP_LCIRCLETEXT:
                    L_LCTGetFieldName(e.id, &name);
                    break;
                case OBJTYP_LINPUTLINE:
                    L_LILGetFieldName(e.id, &name);
                    break;
                case OBJTYP_LFILLGRAPHICS:
                    L_LFGRGetFieldName(e.id, &name);
                    break;
                default:
                    break;
                }
                if (name) names[e.id] = Str(name);
            }
        };
        for (const Typed& p : Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area))
            collect(Children(L_LPInitTextElementIterator, L_LPNextTextElement, p.id), 0);

        std::ostringstream out;
        auto link = [&](RECERR (*get)(_LS_OBJID, _LS_OBJID*), _LS_OBJID of) {
            _LS_OBJID to = 0;
            if (get(of, &to) < 0) return std::string("error");
            if (!to) return std::string("-");
            return names.count(to) ? names[to] : std::string("unknown");
        };
        for (const auto& [e, depth] : all) {
            out << std::string(size_t(depth), ' ') << e.type << ' ';
            _LS_COUNTRANGE range{};
            tagRECT rect{};
            _LS_BORDER border{};
            _LS_SHADOW shadow{};
            _LS_PATTERN pattern{};
            _LS_ROUNDCORNER corner{};
            uint32_t colour = 0;
#define LOOKS(P)                                                                                             \
    L_##P##GetBoundingRect(e.id, &rect);                                                                     \
    L_##P##GetBorder(e.id, &border);                                                                         \
    L_##P##GetShadow(e.id, &shadow);                                                                         \
    L_##P##GetPattern(e.id, &pattern);                                                                       \
    L_##P##GetRoundCorner(e.id, &corner);                                                                    \
    L_##P##GetBackgroundColor(e.id, &colour);                                                                \
    out << names[e.id] << Rect(rect) << Raw(border) << Raw(shadow) << Raw(pattern) << Raw(corner) << colour  \
        << " tab " << link(L_##P##GetNextTab, e.id) << '/' << link(L_##P##GetPrevTab, e.id)
#define FIELD(P)                                                                                             \
    LOOKS(P);                                                                                                \
    L_##P##GetRange(e.id, &range);                                                                           \
    out << " chain " << link(L_##P##GetNext, e.id) << '/' << link(L_##P##GetPrev, e.id) << Range(range)
            switch (e.type) {
            case OBJTYP_LFORMGROUP: {
                LOOKS(LFG);
                _LE_FORMTYPE type{};
                L_LFGGetFormType(e.id, &type);
                out << " type" << type;
                break;
            }
            case OBJTYP_LCHECKBOX:
                FIELD(LCB);
                break;
            case OBJTYP_LCIRCLETEXT:
                FIELD(LCT);
                break;
            case OBJTYP_LINPUTLINE:
                FIELD(LIL);
                break;
            case OBJTYP_LFILLGRAPHICS:
                LOOKS(LFGR);
                break;
            case OBJTYP_LTEXTLINE:
                L_LTLGetRange(e.id, &range);
                L_LTLGetBoundingRect(e.id, &rect);
                out << Range(range) << Rect(rect);
                break;
            default:
                break;
            }
#undef FIELD
#undef LOOKS
            out << '\n';
        }
        return out.str();
    }

    // The summary without the lines of `type` (and, for text lines, only those without letters).
    static std::string Without(const std::string& summary, const std::string& start) {
        std::istringstream in(summary);
        std::string kept, line;
        while (std::getline(in, line))
            if (line.find(start) == std::string::npos) kept += line + '\n';
        return kept;
    }

    _LS_OBJID hdr = 0, outer = 0;
    std::vector<_LS_OBJID> made;
};

TEST_F(ConvertFormsTest, FormGroupsOfEveryVersionConvertWithTheirElementsAndLinks) {
    for (uint32_t version : kFormVersions) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        const std::string old = "forms" + std::to_string(version) + ".qzt";
        const std::string made = "new" + std::to_string(version) + ".qzt";
        BuildForms(old, version);
        if (HasFatalFailure()) return;
        const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 1);
        ASSERT_NE(h, 0u);
        const std::string oldSummary = FormSummary(h);
        CK(L_CloseVantuPage(h));
        // The fixture holds what it should: the unset line reads as unset only before 0x1010.
        ASSERT_NE(oldSummary.find(std::to_string(OBJTYP_LRULELINE) + " "), std::string::npos);
        const bool anchored = version == 0xFFFFFFFFu || version < 0x1010;
        EXPECT_EQ(oldSummary.find(std::to_string(OBJTYP_LTEXTLINE) + " [-1,-1]") != std::string::npos,
                  anchored);

        const std::string before = Bytes(F(old));
        const _LS_OBJID converted = ConvertPage(old, made);
        ASSERT_NE(converted, 0u) << LastMessage();
        CK(L_CloseVantuPage(converted));
        EXPECT_EQ(Bytes(F(old)), before);

        const _LS_OBJID reopened = L_OpenVantuPage(W(made).c_str(), 1);
        ASSERT_NE(reopened, 0u);
        const std::string newSummary = FormSummary(reopened);
        // Rule lines of a group and text lines without letters have no copy; everything else is
        // there, at the same depth, in the same order, with the same values and links.
        EXPECT_EQ(newSummary, Without(Without(oldSummary, std::to_string(OBJTYP_LRULELINE) + " "),
                                      std::to_string(OBJTYP_LTEXTLINE) + " [-1,-1]"));
        vtest::WalkOpenFile(reopened);
        CK(L_CloseVantuPage(reopened));
    }
}

TEST_F(ConvertFormsTest, TheTabOrderRunsThroughTheCopiedGroupsInTheOldDirection) {
    BuildForms("old.qzt", 0x100F);
    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    const std::string summary = FormSummary(converted);
    // Spelled out once, independently of the old page's reading.
    for (const char* expected :
         {"cb0(0,0,0,0)", "outer(1,2,300,400)", "inner(0,0,0,0)", "deepest(0,0,0,0)"}) {
        EXPECT_NE(summary.find(expected), std::string::npos) << expected << '\n' << summary;
    }
    for (const char* tab : {"cb0(0,0,0,0)", " tab outer/-", " tab inner/cb0", " tab cb1/outer",
                            " tab il/inner", " tab ct/cb1", " tab fg/il", " tab deepest/ct", " tab -/fg"})
        EXPECT_NE(summary.find(tab), std::string::npos) << tab << '\n' << summary;
    for (const char* chain : {" chain il/-[8,10]", " chain ct/cb1[10,12]", " chain -/il[6,8]"})
        EXPECT_NE(summary.find(chain), std::string::npos) << chain << '\n' << summary;
    EXPECT_NE(summary.find("outer(1,2,300,400)"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" type2"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" type1"), std::string::npos) << summary;
    // The old group holds a rule line, which a group's letter range refuses; its copy has none and
    // spans the letters of its text line and fields, nested ones included.
    _LS_OBJID logical = 0;
    CK(L_PGGetLogicalPage(converted, &logical));
    const _LS_OBJID area = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical).at(0).id;
    const _LS_OBJID para = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area).at(0).id;
    const std::vector<Typed> elements = Children(L_LPInitTextElementIterator, L_LPNextTextElement, para);
    ASSERT_EQ(elements.size(), 3u);
    ASSERT_EQ(elements[1].type, OBJTYP_LFORMGROUP);
    _LS_COUNTRANGE range{};
    CK(L_LFGGetRange(elements[1].id, &range));
    EXPECT_EQ(Range(range), "[2,8]");
    CK(L_CloseVantuPage(converted));
}

TEST_F(ConvertFormsTest, ATabLinkToAnObjectWithoutCopyBecomesNull) {
    const _LS_OBJID h = vtest::NewPageAt(W("old.qzt"), 0x100F);
    std::vector<_LS_LETTER> letters(4);
    for (auto& l : letters) l.code = 'x';
    Made(L_PGAddPhysicalPage(h, 4, letters.data()));
    const _LS_OBJID para = Made(L_LAAddLPara(Made(L_LPGAddLArea(Made(L_PGAddLogicalPage(h))))));
    ASSERT_NE(para, 0u);
    const _LS_OBJID group = Made(L_LPAddLFormGroup(para));
    const _LS_OBJID box = Made(L_LFGAddLCheckBox(group));
    // Links are stored as given: these name objects that the file does not hold.
    const _LS_OBJID nowhere = (box & 0xFFFFFFFFull) | (uint64_t(0x7FFF) << 32);
    CK(L_LFGSetNextTab(group, nowhere));
    CK(L_LCBSetPrevTab(box, nowhere));
    CK(L_LCBSetNext(box, nowhere));
    CloseMade();
    CK(L_CloseVantuPage(h));

    const _LS_OBJID converted = ConvertPage("old.qzt", "new.qzt");
    ASSERT_NE(converted, 0u) << LastMessage();
    const std::string summary = FormSummary(converted);
    EXPECT_NE(summary.find(" tab -/- type0"), std::string::npos) << summary;
    EXPECT_NE(summary.find(" tab -/- chain -/-[0,0]"), std::string::npos) << summary;
    CK(L_CloseVantuPage(converted));
}

TEST_F(ConvertFormsTest, AFormGroupThatListsItsOwnAncestorFailsCleanly) {
    // The innermost group gets one element, whose entry is then made to name the outer group: the
    // element list is the end of the group's record (count, entries, spare zero entries).
    hdr = 0;
    BuildForms("old.qzt", L_VANTU_VERSION);
    _LS_OBJID deepest = 0;
    {
        const _LS_OBJID h = L_OpenVantuPage(W("old.qzt").c_str(), 0);
        _LS_OBJID logical = 0;
        CK(L_PGGetLogicalPage(h, &logical));
        const _LS_OBJID area = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical).at(0).id;
        const _LS_OBJID para = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area).at(0).id;
        ASSERT_EQ(Children(L_LPInitTextElementIterator, L_LPNextTextElement, para).at(1).id, outer);
        const _LS_OBJID inner = Children(L_LFGInitTextElementIterator, L_LFGNextTextElement, outer).at(2).id;
        deepest = Children(L_LFGInitTextElementIterator, L_LFGNextTextElement, inner).at(2).id;
        ASSERT_NE(Made(L_LFGAddLTextLine(deepest)), 0u);
        CloseMade();
        CK(L_CloseVantuPage(h));
    }
    std::string bytes = Bytes(F("old.qzt"));
    auto word = [&](size_t at) {
        uint32_t w = 0;
        std::memcpy(&w, bytes.data() + at, 4);
        return w;
    };
    bool patched = false;
    for (size_t at = 24; at + 16 <= word(20); at += 8 + size_t(word(at + 4))) {
        if (word(at) != OBJTYP_LFORMGROUP || word(at + 8) != VantuIdLocal(deepest)) continue;
        const size_t entry = at + 8 + word(at + 4) - 8;
        ASSERT_EQ(word(entry - 4), 2u) << "one entry and one spare";
        ASSERT_EQ(word(entry + 4), 0u);
        const uint32_t outerLocal = VantuIdLocal(outer);
        std::memcpy(bytes.data() + entry, &outerLocal, 4);
        patched = true;
    }
    ASSERT_TRUE(patched);
    std::ofstream(F("old.qzt"), std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_EQ(ConvertPage("old.qzt", "new.qzt"), 0u);
    EXPECT_EQ(LastCode(), L_FERROR_FILEFORMAT) << LastMessage();
    EXPECT_EQ(vtest::OpenFileCount(), 0);
    EXPECT_FALSE(Exists(F("new.qzt")));
}

// Files before 0x1010 keep the letters of field codes and cross references as two offset anchors;
// an element whose anchors name no letter reads as unset, which the new element's range refuses.
// Such an element is left out, as a text line without letters is, instead of making the whole
// file unconvertible.
class ConvertUnletteredTest : public ConvertTest {
protected:
    // Clears both anchors of the field code `code` in the saved page file at `path`: its record
    // ends with type, begin anchor, end anchor, counter and (from 0x1006) the integer parameter.
    void ClearFieldCodeAnchors(const std::string& path, _LS_OBJID code, uint32_t version) {
        std::string bytes = Bytes(path);
        auto word = [&](size_t at) {
            uint32_t w = 0;
            std::memcpy(&w, bytes.data() + at, 4);
            return w;
        };
        uint32_t indexAt = word(20);
        bool found = false;
        for (size_t at = 24; at + 16 <= indexAt; at += 8 + size_t(word(at + 4))) {
            if (word(at) != OBJTYP_LFIELDCODE || word(at + 8) != VantuIdLocal(code)) continue;
            const size_t end = at + 8 + word(at + 4);
            const size_t begin = end - ((version != 0xFFFFFFFFu && version >= 0x1006) ? 16 : 12);
            ASSERT_NE(word(begin), 0u) << "not the anchors";
            std::memset(bytes.data() + begin, 0, 8);
            found = true;
        }
        ASSERT_TRUE(found);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
};

TEST_F(ConvertUnletteredTest, FieldCodesAndCrossReferencesWithoutLettersAreLeftOut) {
    for (uint32_t version : {0xFFFFFFFFu, 0x1000u, 0x100Fu}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        const std::string old = "old" + std::to_string(version) + ".qzt";
        const std::string made = "new" + std::to_string(version) + ".qzt";
        const _LS_OBJID hdr = vtest::NewPageAt(W(old), version);
        ASSERT_NE(hdr, 0u);
        std::vector<_LS_LETTER> letters(12);
        for (size_t i = 0; i < letters.size(); ++i) letters[i].code = static_cast<uint16_t>('a' + i);
        ASSERT_NE(L_PGAddPhysicalPage(hdr, 12, letters.data()), 0u);
        const _LS_OBJID para = L_LAAddLPara(L_LPGAddLArea(L_PGAddLogicalPage(hdr)));
        CK(L_LPSetTextRegion(para, _LS_COUNTRANGE{0, 12}));
        const _LS_OBJID kept = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 2});
        const _LS_OBJID lost = L_LPAddLFieldCode(para, _LS_COUNTRANGE{3, 4});
        ASSERT_NE(kept, 0u) << LastMessage();
        ASSERT_NE(lost, 0u) << LastMessage();
        CK(L_LFCSetType(kept, static_cast<_LE_FIELDCODETYPE>(2)));
        ASSERT_NE(L_LPAddLCrossRef(para), 0u); // never given letters
        const _LS_OBJID ref = L_LPAddLCrossRef(para);
        CK(L_LCRSetRange(ref, _LS_COUNTRANGE{5, 7}));
        CK(L_LCRSetURL(ref, u"http://example.org/"));
        const _LS_OBJID line = L_LPAddLTextLine(para);
        CK(L_LTLSetRange(line, _LS_COUNTRANGE{0, 12}));
        L_CloseVantuPage(hdr);
        ClearFieldCodeAnchors(F(old), lost, version);
        if (HasFatalFailure()) return;
        {
            const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 1);
            _LS_COUNTRANGE range{};
            CK(L_LFCGetRange(lost, &range));
            EXPECT_EQ(Range(range), "[-1,-1]") << "the old file holds what the test is about";
            L_CloseVantuPage(h);
        }

        const _LS_OBJID converted = ConvertPage(old, made);
        ASSERT_NE(converted, 0u) << LastMessage();
        _LS_OBJID logical = 0;
        CK(L_PGGetLogicalPage(converted, &logical));
        const _LS_OBJID area = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical).at(0).id;
        const _LS_OBJID newPara = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, area).at(0).id;
        std::vector<std::string> codes;
        L_LPInitLFieldCodeIterator(newPara, nullptr, 0);
        for (int i = 0; i < 10; ++i) {
            _LS_COUNTRANGE range{};
            _LS_OBJID code = 0;
            CK(L_LPNextLFieldCode(newPara, &range, &code, nullptr));
            if (!code) break;
            uint32_t type = 0;
            CK(L_LFCGetType(code, &type));
            codes.push_back(Range(range) + std::to_string(type));
        }
        EXPECT_EQ(codes, (std::vector<std::string>{"[1,2]2"}));
        std::vector<std::string> refs;
        L_LPInitLCrossRefIterator(newPara, nullptr, 0);
        for (int i = 0; i < 10; ++i) {
            _LS_COUNTRANGE range{};
            _LS_OBJID id = 0;
            CK(L_LPNextLCrossRefId(newPara, &range, &id, nullptr));
            if (!id) break;
            const VWCHAR* url = nullptr;
            CK(L_LCRGetURL(id, &url));
            refs.push_back(Range(range) + Str(url));
        }
        EXPECT_EQ(refs, (std::vector<std::string>{"[5,7]http://example.org/"}));
        // The rest of the paragraph is there.
        const std::vector<Typed> elements =
            Children(L_LPInitTextElementIterator, L_LPNextTextElement, newPara);
        ASSERT_EQ(elements.size(), 1u);
        _LS_COUNTRANGE range{};
        CK(L_LTLGetRange(elements[0].id, &range));
        EXPECT_EQ(Range(range), "[0,12]");
        CK(L_CloseVantuPage(converted));
        // What was left out left nothing behind in the new file.
        const _LS_OBJID reopened = L_OpenVantuPage(W(made).c_str(), 1);
        ASSERT_NE(reopened, 0u);
        vtest::WalkOpenFile(reopened);
        CK(L_CloseVantuPage(reopened));
    }
}

} // namespace
} // namespace cvtest
