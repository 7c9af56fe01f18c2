// Converting the content of a logical page: styles and their links, layout containers, paragraphs
// with their text elements, field codes and cross references, form chains, pictures, tables,
// articles and their groups, and the character runs; with the values the converter fixes.
#include "ConvertTest.h"

namespace cvtest {
namespace {

class ConvertContentTest : public ConvertTest {
protected:
    void SetUp() override {
        ConvertTest::SetUp();
        Build();
    }

    template <class F> static _LS_OBJID Add(F add, _LS_OBJID parent) {
        const _LS_OBJID id = add(parent);
        EXPECT_NE(id, 0u) << LastMessage();
        return id;
    }

    // The old page, written at 0x100F, the last version whose text lines hold their letters as
    // offsets: a line without letters then reads as unset.
    void Build() {
        hdr = vtest::NewPageAt(W("old.qzt"), 0x100F);
        ASSERT_NE(hdr, 0u);
        std::vector<_LS_LETTER> letters(12);
        for (size_t i = 0; i < letters.size(); ++i) letters[i].code = static_cast<uint16_t>('a' + i);
        ASSERT_NE(L_PGAddPhysicalPage(hdr, 12, letters.data()), 0u);
        logical = L_PGAddLogicalPage(hdr);
        ASSERT_NE(logical, 0u);

        font = Add(L_LPGAddLFont, logical);
        CK(L_LFSetFontName(font, u"Sans"));
        charStyle = Add(L_LPGAddLCharStyle, logical);
        CK(L_LCSSetLFontId(charStyle, font));
        CK(L_LCSSetStyleName(charStyle, u"strong"));
        paraStyle = Add(L_LPGAddLParaStyle, logical);
        CK(L_LPSSetLCharStyle(paraStyle, charStyle));

        area = Add(L_LPGAddLArea, logical);
        _LS_BORDER border{};
        for (_LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
            *side = _LS_LINEATTR{L_LS_NOSET, 5, 7};
        border.top = _LS_LINEATTR{static_cast<_LE_LINESTYLE>(3), 5, 7};
        CK(L_LASetBorder(area, border));
        CK(L_LASetAnchor(area, _LS_ANCHOR{static_cast<_LE_FLOWTYPE>(1), 0}));
        CK(L_LAGetBorder(area, &oldBorder));

        para = Add(L_LAAddLPara, area);
        CK(L_LPSetTextRegion(para, _LS_COUNTRANGE{0, 12}));
        CK(L_LPSetLParaStyle(para, paraStyle));
        const _LS_OBJID line1 = Add(L_LPAddLTextLine, para);
        CK(L_LTLSetRange(line1, _LS_COUNTRANGE{0, 4}));
        Add(L_LPAddLTextLine, para); // no letters: cannot be copied
        for (_LS_OBJID& box : boxes) box = Add(L_LPAddLCheckBox, para);
        for (int i = 0; i < 3; ++i) CK(L_LCBSetRange(boxes[i], _LS_COUNTRANGE{4 + i, 5 + i}));
        // Tab order and group chain 0 -> 1 -> 2, with matching backward links.
        for (int i = 0; i < 2; ++i) {
            CK(L_LCBSetNextTab(boxes[i], boxes[i + 1]));
            CK(L_LCBSetPrevTab(boxes[i + 1], boxes[i]));
            CK(L_LCBSetNext(boxes[i], boxes[i + 1]));
            CK(L_LCBSetPrev(boxes[i + 1], boxes[i]));
        }
        CK(L_LCBSetFieldName(boxes[1], u"agree"));
        const _LS_OBJID graphics = Add(L_LPAddLFillGraphics, para);
        CK(L_LFGRSetFieldName(graphics, u"signature"));
        const _LS_OBJID line3 = Add(L_LPAddLTextLine, para);
        CK(L_LTLSetRange(line3, _LS_COUNTRANGE{8, 12}));
        const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 2});
        ASSERT_NE(code, 0u) << LastMessage();
        const _LS_OBJID ref = Add(L_LPAddLCrossRef, para);
        CK(L_LCRSetURL(ref, u"http://example.org/"));
        CK(L_LCRSetRange(ref, _LS_COUNTRANGE{2, 3}));
        CK(L_LCRSetObjectId(ref, para));

        picture = Add(L_LAAddLPic, area);
        CK(L_LPISetAlignment(picture, L_ALIGN_CENTERED));
        CK(L_LPISetLeftIndent(picture, 100));
        CK(L_LPISetSpaceBefore(picture, 50));
        CK(L_LPISetDpi(picture, 300));

        // A 3 x 3 table whose top-left cell spans two rows and two columns.
        table = Add(L_LAAddLTable, area);
        const uint32_t sizes[3] = {10, 20, 30};
        CK(L_LTSetRows(table, 3, sizes));
        CK(L_LTSetCols(table, 3, sizes));
        const _LS_OBJID merged = L_LTMergeLCells(table, _LS_COUNTRANGE{0, 1}, _LS_COUNTRANGE{0, 1});
        ASSERT_NE(merged, 0u) << LastMessage();
        CK(L_LCSetBackgroundColor(merged, 0xABC));
        const _LS_OBJID cellPara = Add(L_LCAddLPara, merged);
        CK(L_LPSetTextRegion(cellPara, _LS_COUNTRANGE{0, 1}));
        CK(L_LTSetLeftIndent(table, 400));

        const _LS_OBJID framed = Add(L_LPGAddLFramed, logical);
        const _LS_OBJID inner = Add(L_LFRAddLFramed, framed);
        Add(L_LFRAddLArea, inner);
        const _LS_OBJID column = Add(L_LPGAddLColumn, logical);
        Add(L_LCOLAddLArea, column);
        const _LS_OBJID multi = Add(L_LPGAddLMultiColumn, logical);
        Add(L_LMCOLAddLColumn, multi);
        Add(L_LPGAddLRuleLine, logical);

        // An article: a body group holding only a paragraph, a caption whose nested group is a
        // page footer, an empty title, and a nested article with a header group.
        const _LS_OBJID article = Add(L_LPGAddLArticle, logical);
        auto group = [&](_LS_OBJID (*add)(_LS_OBJID), _LS_OBJID parent, uint32_t type) {
            const _LS_OBJID g = Add(add, parent);
            EXPECT_EQ(L_LGSetType(g, type), L_OK);
            return g;
        };
        const _LS_OBJID body = group(L_LARTAddLGroup, article, L_GT_BODY);
        CK(L_LGAddLParaId(body, para));
        const _LS_OBJID caption = group(L_LARTAddLGroup, article, L_GT_CAPTION);
        group(L_LGAddLGroup, caption, L_GT_PG_FOOTER);
        group(L_LARTAddLGroup, article, L_GT_TITLE);
        const _LS_OBJID nested = Add(L_LARTAddLArticle, article);
        group(L_LARTAddLGroup, nested, L_GT_HEADER);

        // A scale of 0 without its set bit, as records of older layouts, which have no scale, read.
        _LS_CHARATTR bold{};
        bold.set = 0x4;
        bold.style = L_FS_BOLD;
        bold.size = 1000;
        CK(L_LPGSetCharFormat(logical, _LS_COUNTRANGE{0, 3}, bold));
        CK(L_LPGSetLCharStyle(logical, _LS_COUNTRANGE{3, 6}, charStyle));
        // Closing saves everything; the objects left open are only reported.
        L_CloseVantuPage(hdr);
        hdr = 0;

        converted = ConvertPage("old.qzt", "new.qzt");
        ASSERT_NE(converted, 0u) << LastMessage();
        CK(L_PGGetLogicalPage(converted, &newLogical));
    }

    _LS_OBJID Only(const std::vector<Typed>& children, L_OBJTYPE type, size_t index = 0) {
        size_t seen = 0;
        for (const Typed& c : children)
            if (c.type == type && seen++ == index) return c.id;
        return 0;
    }

    _LS_OBJID hdr = 0, logical = 0, font = 0, charStyle = 0, paraStyle = 0, area = 0, para = 0, picture = 0,
              table = 0;
    _LS_OBJID boxes[3] = {};
    _LS_OBJID converted = 0, newLogical = 0;
    _LS_BORDER oldBorder{};
};

TEST_F(ConvertContentTest, StylesLinkToTheCopiesOfTheirFontsAndStyles) {
    const std::vector<_LS_OBJID> fonts = Ids(L_LPGInitLFontIterator, L_LPGNextLFontId, newLogical);
    const std::vector<_LS_OBJID> chars = Ids(L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, newLogical);
    const std::vector<_LS_OBJID> paras = Ids(L_LPGInitLParaStyleIterator, L_LPGNextLParaStyleId, newLogical);
    ASSERT_EQ(fonts.size(), 1u);
    ASSERT_EQ(chars.size(), 1u);
    ASSERT_EQ(paras.size(), 1u);
    _LS_OBJID link = 0;
    CK(L_LCSGetLFontId(chars[0], &link));
    EXPECT_EQ(link, fonts[0]);
    CK(L_LPSGetLCharStyle(paras[0], &link));
    EXPECT_EQ(link, chars[0]);
    const VWCHAR* name = nullptr;
    CK(L_LCSGetStyleName(chars[0], &name));
    EXPECT_EQ(Str(name), "strong");
}

TEST_F(ConvertContentTest, AreasGetAFixedAnchorAndKeepTheirBorder) {
    const std::vector<Typed> children = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical);
    std::vector<L_OBJTYPE> types;
    for (const Typed& c : children) types.push_back(c.type);
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{OBJTYP_LAREA, OBJTYP_LFRAMED, OBJTYP_LCOLUMN,
                                             OBJTYP_LMULTICOLUMN, OBJTYP_LRULELINE}));
    const _LS_OBJID newArea = children[0].id;
    _LS_BORDER border{};
    CK(L_LAGetBorder(newArea, &border));
    EXPECT_EQ(Raw(border), Raw(oldBorder));
    EXPECT_EQ(border.top.width, 5);
    _LS_ANCHOR anchor{};
    CK(L_LAGetAnchor(newArea, &anchor));
    EXPECT_EQ(anchor.type, L_FLOW_FIXED);
    const _LS_OBJID anchoredTo = anchor.object; // the record is packed
    EXPECT_EQ(anchoredTo, 0u);
    // Nested framed keep their nesting.
    const std::vector<Typed> inFramed =
        Children(L_LFRInitLArealikeIterator, L_LFRNextLArealikeId, children[1].id);
    ASSERT_EQ(inFramed.size(), 1u);
    EXPECT_EQ(inFramed[0].type, OBJTYP_LFRAMED);
    EXPECT_EQ(Children(L_LFRInitLArealikeIterator, L_LFRNextLArealikeId, inFramed[0].id).size(), 1u);
}

TEST_F(ConvertContentTest, AParagraphKeepsItsElementsInOrderAndDropsAnUncopiableTextLine) {
    const _LS_OBJID newArea = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical)[0].id;
    const std::vector<Typed> content = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, newArea);
    ASSERT_EQ(content.size(), 3u);
    const _LS_OBJID newPara = content[0].id;
    std::vector<L_OBJTYPE> types;
    for (const Typed& e : Children(L_LPInitTextElementIterator, L_LPNextTextElement, newPara))
        types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{OBJTYP_LTEXTLINE, OBJTYP_LCHECKBOX, OBJTYP_LCHECKBOX,
                                             OBJTYP_LCHECKBOX, OBJTYP_LFILLGRAPHICS, OBJTYP_LTEXTLINE}));
    _LS_OBJID style = 0;
    CK(L_LPGetLParaStyle(newPara, &style));
    EXPECT_EQ(style, Ids(L_LPGInitLParaStyleIterator, L_LPGNextLParaStyleId, newLogical)[0]);
    // In page mode no paragraph has a document paragraph attribute.
    _LS_OBJID attr = 1;
    CK(L_LPGetDParaAttrId(newPara, &attr));
    EXPECT_EQ(attr, 0u);

    // The field code lands at the same letters; the cross reference keeps letters and URL only.
    L_LPInitLFieldCodeIterator(newPara, nullptr, 0);
    _LS_COUNTRANGE range{};
    _LS_OBJID code = 0;
    CK(L_LPNextLFieldCode(newPara, &range, &code, nullptr));
    ASSERT_NE(code, 0u);
    EXPECT_EQ(Range(range), "[1,2]");
    L_LPInitLCrossRefIterator(newPara, nullptr, 0);
    _LS_OBJID ref = 0;
    CK(L_LPNextLCrossRefId(newPara, &range, &ref, nullptr));
    ASSERT_NE(ref, 0u);
    const VWCHAR* url = nullptr;
    CK(L_LCRGetURL(ref, &url));
    EXPECT_EQ(Str(url), "http://example.org/");
    _LS_OBJID target = 1;
    CK(L_LCRGetObjectId(ref, &target));
    EXPECT_EQ(target, 0u);
}

TEST_F(ConvertContentTest, FormChainsRunInTheOldDirection) {
    const _LS_OBJID newArea = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical)[0].id;
    const _LS_OBJID newPara = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, newArea)[0].id;
    const std::vector<Typed> elements = Children(L_LPInitTextElementIterator, L_LPNextTextElement, newPara);
    const _LS_OBJID b[3] = {elements[1].id, elements[2].id, elements[3].id};
    struct Link {
        RECERR (*get)(_LS_OBJID, _LS_OBJID*);
        const char* name;
        bool forward;
    };
    for (const Link& link :
         {Link{L_LCBGetNextTab, "next tab", true}, Link{L_LCBGetPrevTab, "prev tab", false},
          Link{L_LCBGetNext, "next", true}, Link{L_LCBGetPrev, "prev", false}}) {
        SCOPED_TRACE(link.name);
        for (int i = 0; i < 3; ++i) {
            _LS_OBJID got = 1;
            CK(link.get(b[i], &got));
            const int want = link.forward ? i + 1 : i - 1;
            EXPECT_EQ(got, want >= 0 && want < 3 ? b[want] : 0u) << i;
        }
    }
    const VWCHAR* name = nullptr;
    CK(L_LCBGetFieldName(b[1], &name));
    EXPECT_EQ(Str(name), "agree");
    CK(L_LFGRGetFieldName(elements[4].id, &name));
    EXPECT_EQ(Str(name), "signature");
}

TEST_F(ConvertContentTest, PicturesAndTablesGetLeftAlignmentAndNoIndents) {
    const _LS_OBJID newArea = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical)[0].id;
    const std::vector<Typed> content = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, newArea);
    const _LS_OBJID newPicture = content[1].id, newTable = content[2].id;
    _LE_ALIGNMENT alignment{};
    CK(L_LPIGetAlignment(newPicture, &alignment));
    EXPECT_EQ(alignment, L_ALIGN_LEFT);
    int32_t value = -1;
    for (auto get : {L_LPIGetLeftIndent, L_LPIGetRightIndent, L_LPIGetSpaceBefore, L_LPIGetSpaceAfter}) {
        CK(get(newPicture, &value));
        EXPECT_EQ(value, 0);
    }
    uint32_t dpi = 0;
    CK(L_LPIGetDpi(newPicture, &dpi));
    EXPECT_EQ(dpi, 300u);
    for (auto get : {L_LTGetLeftIndent, L_LTGetRightIndent, L_LTGetSpaceBefore, L_LTGetSpaceAfter}) {
        CK(get(newTable, &value));
        EXPECT_EQ(value, 0);
    }
}

TEST_F(ConvertContentTest, AMergedCellIsMergedAgainWithItsContent) {
    const _LS_OBJID newArea = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical)[0].id;
    const _LS_OBJID newTable = Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, newArea)[2].id;
    _LS_OBJID topLeft = 0, covered = 1;
    CK(L_LTGetLCellInGrid(newTable, 0, 0, &topLeft));
    CK(L_LTGetLCellInGrid(newTable, 1, 1, &covered));
    ASSERT_NE(topLeft, 0u);
    EXPECT_EQ(covered, 0u);
    _LS_COUNTRANGE rows{}, cols{};
    CK(L_LCGetRowRange(topLeft, &rows));
    CK(L_LCGetColRange(topLeft, &cols));
    EXPECT_EQ(Range(rows), "[0,1]");
    EXPECT_EQ(Range(cols), "[0,1]");
    uint32_t colour = 0;
    CK(L_LCGetBackgroundColor(topLeft, &colour));
    EXPECT_EQ(colour, 0xABCu);
    EXPECT_EQ(Children(L_LCInitLParalikeIterator, L_LCNextLParalikeId, topLeft).size(), 1u);
    for (auto [r, c] : {std::pair{0u, 2u}, std::pair{2u, 0u}, std::pair{2u, 2u}}) {
        _LS_OBJID cell = 0;
        CK(L_LTGetLCellInGrid(newTable, r, c, &cell));
        EXPECT_NE(cell, 0u);
        CK(L_LCGetRowRange(cell, &rows));
        EXPECT_EQ(rows.first, rows.last);
    }
}

TEST_F(ConvertContentTest, ArticleGroupsAreDistributedIntoHeaderBodyAndFooter) {
    const std::vector<_LS_OBJID> articles = Ids(L_LPGInitArticleIterator, L_LPGNextArticleId, newLogical);
    ASSERT_EQ(articles.size(), 1u) << "the nested article has no copy";
    const std::vector<Typed> groups =
        Children(L_LARTInitLGrouplikeIterator, L_LARTNextLGrouplikeId, articles[0]);
    ASSERT_EQ(groups.size(), 3u);
    std::vector<uint32_t> kinds;
    std::vector<std::vector<uint32_t>> members;
    for (const Typed& g : groups) {
        uint32_t type = 0;
        CK(L_LGGetType(g.id, &type));
        kinds.push_back(type);
        std::vector<uint32_t> inside;
        for (const Typed& m : Children(L_LGInitLGrouplikeIterator, L_LGNextLGrouplikeId, g.id)) {
            uint32_t t = 0;
            L_LGGetType(m.id, &t);
            inside.push_back(t);
        }
        members.push_back(inside);
    }
    EXPECT_EQ(kinds, (std::vector<uint32_t>{L_GT_DOC_HEADER, L_GT_BODY, L_GT_DOC_FOOTER}));
    // Body text stays body text even when it holds only paragraphs.
    EXPECT_EQ(members[0], (std::vector<uint32_t>{L_GT_HEADER}));
    EXPECT_EQ(members[1], (std::vector<uint32_t>{L_GT_BODY, L_GT_TITLE}));
    EXPECT_EQ(members[2], (std::vector<uint32_t>{L_GT_CAPTION}));
    // The body group's paragraph reference names the copy of the paragraph.
    const _LS_OBJID body = Children(L_LGInitLGrouplikeIterator, L_LGNextLGrouplikeId, groups[1].id)[0].id;
    const std::vector<Typed> refs = Children(L_LGInitLGrouplikeIterator, L_LGNextLGrouplikeId, body);
    ASSERT_EQ(refs.size(), 1u);
    const _LS_OBJID newArea = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, newLogical)[0].id;
    EXPECT_EQ(refs[0].id, Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, newArea)[0].id);
}

TEST_F(ConvertContentTest, RunsKeepTheirFormatsAndAScaleOfZeroBecomesTheDefault) {
    L_LPGInitTextRunIterator(newLogical);
    L_LPGSetEndOfTextRun(newLogical, 0, 0);
    L_LPGSetEndOfTextRunBeforeMakeUp(newLogical, 0);
    _LS_COUNTRANGE range{};
    uint32_t found = 0;
    CK(L_LPGNextTextRun(newLogical, &range, &found));
    ASSERT_TRUE(found);
    EXPECT_EQ(range.first, 0);
    _LS_CHARATTR format{};
    CK(L_LPGGetTextRunFormat(newLogical, &format));
    EXPECT_EQ(format.scale, 1000);
    bool styled = false;
    for (int i = 0; i < 20 && found; ++i) {
        _LS_OBJID style = 0;
        CK(L_LPGGetTextRunLCharStyle(newLogical, &style));
        if (style) {
            EXPECT_EQ(style, Ids(L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, newLogical)[0]);
            styled = true;
        }
        CK(L_LPGNextTextRun(newLogical, &range, &found));
    }
    EXPECT_TRUE(styled);
}

} // namespace
} // namespace cvtest
