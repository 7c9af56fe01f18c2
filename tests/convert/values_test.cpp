// Converting what areas and cells hold, value by value: the paragraph's formats, sparse value and
// shape; the picture's image link and image values; the table's kind, alignment, shape and link to
// its physical table; the cell's margin, alignments and leaders. And the layout containers with
// their shapes, borders, colours and links to physical rule lines.
#include "ConvertTest.h"

namespace cvtest {
namespace {

// Write stores known values in a page, and Summary turns what a page holds into text, so that an
// old page and its conversion can be compared as two strings. Summary does not check its calls: a
// value that cannot be read shows as its zero start value. Therefore the test also looks for some
// of the written values in the old text.
class ConvertValuesTest : public ConvertTest {
protected:
    // The rich page (its physical page has an image and a zone with a table) with a second image,
    // and an area holding a paragraph, a picture of the second image and a table of the zone's physical
    // table.
    void Write(const std::string& name, uint32_t version) {
        // The page is written in the wanted version first and then opened again, so the objects
        // below are added to a file that already has that version.
        vtest::WriteRichPage(W(name), version, u"Values of every kind");
        const _LS_OBJID h = L_OpenVantuPage(W(name).c_str(), 0);
        ASSERT_NE(h, 0u);
        _LS_OBJID page = 0, logical = 0;
        CK(L_PGGetPhysicalPage(h, &page));
        CK(L_PGGetLogicalPage(h, &logical));
        const _LS_OBJID second = L_PPGAddPImage(page);
        ASSERT_NE(second, 0u) << LastMessage();
        CK(L_PISetFileImage(second, u"second.bmp", 2));
        // The picture below is linked to the second of the two images. A link that fell back to
        // the first image would then show as position 0 instead of 1.
        const std::vector<_LS_OBJID> images = Ids(L_PPGInitPImageIterator, L_PPGNextPImageId, page);
        ASSERT_EQ(images.size(), 2u);
        _LS_OBJID ptable = 0;
        // Takes the table of the first zone that has one. Once it is found, the remaining zones
        // are passed over.
        for (_LS_OBJID zone : Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page))
            if (!ptable) L_PZGetPTableId(zone, &ptable);
        ASSERT_NE(ptable, 0u);
        const _LS_OBJID area = L_LPGAddLArea(logical);
        ASSERT_NE(area, 0u) << LastMessage();
        tagRECT rect{10, 20, 300, 400};
        tagRECT rects[2] = {{10, 20, 100, 200}, {100, 200, 300, 400}};
        // The shape only points to the rectangles, so the array has to live until the last call
        // that is given this shape. The bound 10,20,300,400 encloses both rectangles.
        const _LS_SHAPE shape{rect, 2, rects};

        const _LS_OBJID para = L_LAAddLPara(area);
        ASSERT_NE(para, 0u);
        CK(L_LPSetTextRegion(para, _LS_COUNTRANGE{0, 6}));
        _LS_PARATTR format{};
        format.set = 0x1F;
        format.alignment = L_ALIGN_CENTERED;
        // A negative indent shows whether the sign survives the conversion.
        format.firstLineIndent = -120;
        format.leftIndent = 240;
        format.rightIndent = 360;
        format.spaceBefore = 40;
        format.spaceAfter = 80;
        CK(L_LPSetOrigParFormat(para, format));
        // The original and the current format differ in this one value, 240 against 480. If the
        // conversion mixed up the two or stored one of them twice, the summary would change.
        format.leftIndent = 480;
        CK(L_LPSetParFormat(para, format));
        CK(L_LPSetSparse(para, 3));
        CK(L_LPSetShape(para, shape));

        const _LS_OBJID picture = L_LAAddLPic(area);
        ASSERT_NE(picture, 0u);
        // The part of the image has one rectangle, while the picture's own shape set below has
        // two, so the two shapes cannot be exchanged unnoticed.
        CK(L_LPISetImage(picture, images[1], _LS_SHAPE{rects[1], 1, &rects[1]}));
        CK(L_LPISetType(picture, L_PIC_HALFTONE));
        CK(L_LPISetDpi(picture, 600));
        CK(L_LPISetPixelDepth(picture, 8, 1));
        CK(L_LPISetEmbedded(picture, 1));
        // Two different numbers, so that exchanging page and zone would show.
        CK(L_LPISetAppIds(picture, 17, 23));
        CK(L_LPISetShape(picture, shape));

        const _LS_OBJID table = L_LAAddLTable(area);
        ASSERT_NE(table, 0u);
        const uint32_t sizes[2] = {100, 200};
        // Two rows and two columns give the four cells that Summary later reads.
        CK(L_LTSetRows(table, 2, sizes));
        CK(L_LTSetCols(table, 2, sizes));
        CK(L_LTAddPTable(table, ptable));
        CK(L_LTSetRenderTable(table, L_RT_TABLE));
        CK(L_LTSetAlignment(table, L_ALIGN_RIGHT));
        CK(L_LTSetTableType(table, L_TT_TABLEOFCONTENTS));
        CK(L_LTSetShape(table, shape));
        _LS_OBJID cell = 0;
        // Only this one cell, off the table's diagonal, gets values. If they arrived in another
        // cell, for example with row and column exchanged, the summary's cell lines would differ.
        CK(L_LTGetLCell(table, 1, 0, &cell));
        CK(L_LCSetInnerMargin(cell, _LS_MARGIN{1, 2, 3, 4}));
        CK(L_LCSetVertAlignment(cell, L_VALIGN_BOTTOM));
        CK(L_LCSetLeftLeader(cell, L_LEADER_DOTTED));
        CK(L_LCSetRightLeader(cell, L_LEADER_SINGLE_LINE));
        CK(L_LCSetAlignment(cell, L_ALIGN_RIGHT));
        // Marked for new recognition: the zones, and with them the physical table, are copied, not
        // rebuilt from the areas, at every version.
        CK(L_PGSetPageState(h, 0x1));
        L_CloseVantuPage(h);
    }

    // The values above as the page's last area reads them; links as positions in the physical
    // page's lists.
    static std::string Summary(_LS_OBJID header) {
        std::ostringstream out;
        _LS_OBJID page = 0, logical = 0;
        L_PGGetPhysicalPage(header, &page);
        L_PGGetLogicalPage(header, &logical);
        const std::vector<_LS_OBJID> images = Ids(L_PPGInitPImageIterator, L_PPGNextPImageId, page);
        // Zones without a table are left out, so a position counts tables and not zones.
        std::vector<_LS_OBJID> ptables;
        for (_LS_OBJID zone : Ids(L_PPGInitPZoneIterator, L_PPGNextPZoneId, page)) {
            _LS_OBJID t = 0;
            L_PZGetPTableId(zone, &t);
            if (t) ptables.push_back(t);
        }
        // Turns a link into its place in a list: with the images A and B, a link to B gives "1". A
        // zero link gives "none" and an identifier missing from the list gives "unknown", so a
        // lost link and a wrong one read differently.
        auto position = [](const std::vector<_LS_OBJID>& list, _LS_OBJID id) {
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i] == id) return std::to_string(i);
            return std::string(id ? "unknown" : "none");
        };
        // Writes the bound, the count and then each rectangle, as in
        // "(10,20,300,400)2(10,20,100,200)(100,200,300,400)". Without a rectangle array, only the
        // bound and the count are written.
        auto shape = [&](const _LS_SHAPE& s) {
            std::string text = Rect(s.bound) + std::to_string(s.count);
            for (int32_t i = 0; s.rects && i < s.count; ++i) text += Rect(s.rects[i]);
            return text;
        };
        const std::vector<Typed> areas = Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical);
        if (areas.empty()) return "no area";
        // Write adds its area at the end, so the last area is the one that holds the values.
        for (const Typed& child : Children(L_LAInitLParlikeIterator, L_LANextLParlikeId, areas.back().id)) {
            const _LS_OBJID id = child.id;
            _LS_SHAPE s{};
            if (child.type == OBJTYP_LPARA) {
                // Round 0 reads the original format and round 1 the current one. After the
                // alignment, round 0 gives -120,240,360,40,80 and round 1 gives 480 in place of
                // 240.
                for (int which = 0; which < 2; ++which) {
                    _LS_PARATTR f{};
                    if (which == 0)
                        L_LPGetOrigParFormat(id, &f);
                    else
                        L_LPGetParFormat(id, &f, 0);
                    out << "format" << which << ':' << f.set << ',' << f.alignment << ',' << f.firstLineIndent
                        << ',' << f.leftIndent << ',' << f.rightIndent << ',' << f.spaceBefore << ','
                        << f.spaceAfter << ',' << f.tabCount << ' ';
                }
                uint32_t sparse = 0;
                L_LPGetSparse(id, &sparse);
                L_LPGetShape(id, &s);
                out << "sparse" << sparse << ' ' << shape(s) << '\n';
            } else if (child.type == OBJTYP_LPICTURE) {
                _LS_OBJID image = 0;
                L_LPIGetImage(id, &image, &s);
                // The part of the image has to be written now, because the same variable is filled
                // again with the picture's own shape further down.
                out << "image " << position(images, image) << ' ' << shape(s);
                _LE_PICTYPE type{};
                uint32_t dpi = 0, depth = 0, appPage = 0, appZone = 0;
                int32_t palette = 0, embedded = 0;
                L_LPIGetType(id, &type);
                L_LPIGetDpi(id, &dpi);
                L_LPIGetPixelDepth(id, &depth, &palette);
                L_LPIGetEmbedded(id, &embedded);
                L_LPIGetAppIds(id, &appPage, &appZone);
                L_LPIGetShape(id, &s);
                out << " type" << type << " dpi" << dpi << " depth" << depth << '/' << palette << " embedded"
                    << embedded << " app" << appPage << '/' << appZone << ' ' << shape(s) << '\n';
            } else if (child.type == OBJTYP_LTABLE) {
                L_LTInitPTableIterator(id, nullptr, 0);
                // Ends at an error or at a zero identifier. The limit of ten keeps the test from
                // hanging if the iterator does not come to an end.
                for (int i = 0; i < 10; ++i) {
                    _LS_OBJID t = 0;
                    if (L_LTNextPTable(id, &t, nullptr) < 0 || !t) break;
                    out << "ptable " << position(ptables, t) << ' ';
                }
                _LE_RENDERTABLETYPE render{};
                _LE_ALIGNMENT alignment{};
                _LE_TABLETYPE type{};
                L_LTGetRenderTable(id, &render);
                L_LTGetAlignment(id, &alignment);
                L_LTGetTableType(id, &type);
                L_LTGetShape(id, &s);
                out << "render" << render << " align" << alignment << " type" << type << ' ' << shape(s)
                    << '\n';
                // The bounds match the two rows and two columns set by Write. The untouched cells
                // are read too, so a value that turns up in the wrong one is noticed.
                for (uint32_t r = 0; r < 2; ++r)
                    for (uint32_t c = 0; c < 2; ++c) {
                        _LS_OBJID cell = 0;
                        L_LTGetLCellInGrid(id, r, c, &cell);
                        _LS_MARGIN margin{};
                        _LE_VERTALIGNMENT vertical{};
                        _LE_LEADINGCHAR left{}, right{};
                        _LE_ALIGNMENT cellAlignment{};
                        L_LCGetInnerMargin(cell, &margin);
                        L_LCGetVertAlignment(cell, &vertical);
                        L_LCGetLeftLeader(cell, &left);
                        L_LCGetRightLeader(cell, &right);
                        L_LCGetAlignment(cell, &cellAlignment);
                        out << "cell" << r << c << ' ' << Raw(margin) << ' ' << vertical << left << right
                            << cellAlignment << '\n';
                    }
            }
        }
        return out.str();
    }
};

TEST_F(ConvertValuesTest, ParagraphPictureTableAndCellValuesArriveUnchanged) {
    for (uint32_t version : {0xFFFFFFFFu, 0x1000u, 0x100Fu, 0x2002u, L_VANTU_VERSION}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        // The number is written in decimal, so 0x1000 gives "old4096.qzt". Each version gets its
        // own pair of files and does not meet those of another round.
        const std::string old = "old" + std::to_string(version) + ".qzt";
        const std::string made = "new" + std::to_string(version) + ".qzt";
        Write(old, version);
        // A failed ASSERT inside Write leaves only Write, so the test has to ask and stop by
        // itself.
        if (HasFatalFailure()) return;
        const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 1);
        ASSERT_NE(h, 0u);
        const std::string oldSummary = Summary(h);
        CK(L_CloseVantuPage(h));
        // The old page reads what was written, links included.
        EXPECT_NE(oldSummary.find(
                      "image 1 (100,200,300,400)1(100,200,300,400) type2 dpi600 depth8/1 embedded1 app17/23"),
                  std::string::npos)
            << oldSummary;
        // The table links to the first physical table in the list, hence position 0. The text
        // sought stops before the alignment's number, which is left to the comparison of the
        // summaries.
        EXPECT_NE(oldSummary.find("ptable 0 render1 align"), std::string::npos) << oldSummary;
        EXPECT_NE(oldSummary.find("sparse3 (10,20,300,400)2(10,20,100,200)(100,200,300,400)"),
                  std::string::npos)
            << oldSummary;

        const _LS_OBJID converted = ConvertPage(old, made);
        ASSERT_NE(converted, 0u) << LastMessage();
        CK(L_CloseVantuPage(converted));
        // The new page is closed and opened again first, so the summary is that of the saved file
        // and not of the page still in memory.
        const _LS_OBJID reopened = L_OpenVantuPage(W(made).c_str(), 1);
        ASSERT_NE(reopened, 0u);
        EXPECT_EQ(Summary(reopened), oldSummary);
        CK(L_CloseVantuPage(reopened));
    }
}

// The layout containers: a logical rule line over a physical one, a framed holding a column with
// an area, a multi-column holding a column and a rule line, and an extra framed.
class ConvertLayoutTest : public ConvertTest {
protected:
    // Builds the containers in several depths: the framed holds a column, which holds an area,
    // while the multi-column holds a column and a rule line side by side. A fault in any level
    // then changes the summary.
    void Write(const std::string& name, uint32_t version) {
        vtest::WriteRichPage(W(name), version, u"Layout of every kind");
        const _LS_OBJID h = L_OpenVantuPage(W(name).c_str(), 0);
        ASSERT_NE(h, 0u);
        _LS_OBJID page = 0, logical = 0;
        CK(L_PGGetPhysicalPage(h, &page));
        CK(L_PGGetLogicalPage(h, &logical));
        const std::vector<_LS_OBJID> lines = Ids(L_PPGInitPRuleLineIterator, L_PPGNextPRuleLineId, page);
        ASSERT_FALSE(lines.empty());
        // Shape and original shape get different numbers, so a conversion that exchanged them or
        // copied one over the other would show.
        tagRECT rect{5, 6, 70, 80}, original{1, 2, 3, 4};
        const _LS_SHAPE shape{rect, 1, &rect}, originalShape{original, 1, &original};

        const _LS_OBJID rule = L_LPGAddLRuleLine(logical);
        ASSERT_NE(rule, 0u) << LastMessage();
        // The link goes to the last physical rule line, which Container writes as "linelast".
        CK(L_LRLAddPRuleLine(rule, lines.back()));
        CK(L_LRLSetLineAttr(rule, _LS_LINEATTR{static_cast<_LE_LINESTYLE>(4), 30, 0x112233}));
        CK(L_LRLSetPosition(rule, _LS_POSITION{10, 20}, _LS_POSITION{500, 20}));
        // This rule line gets status 5 and the one inside the multi-column gets 9, so the two stay
        // distinguishable.
        CK(L_LRLSetStatus(rule, 5));

        const _LS_OBJID framed = L_LPGAddLFramed(logical);
        ASSERT_NE(framed, 0u);
        CK(L_LFRSetShape(framed, shape));
        CK(L_LFRSetOriginalShape(framed, originalShape));
        _LS_BORDER border{};
        // All four sides get the same attributes first, and then the bottom alone is replaced. An
        // exchange of the bottom with another side is therefore visible.
        for (_LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
            *side = _LS_LINEATTR{L_LS_NOSET, 20, 0x80000000};
        border.bottom = _LS_LINEATTR{static_cast<_LE_LINESTYLE>(3), 15, 0x445566};
        CK(L_LFRSetBorder(framed, border));
        CK(L_LFRSetBackgroundColor(framed, 0xABCDEF));
        const _LS_OBJID column = L_LFRAddLColumn(framed);
        ASSERT_NE(column, 0u);
        CK(L_LCOLSetShape(column, shape));
        CK(L_LCOLSetOriginalShape(column, originalShape));
        ASSERT_NE(L_LCOLAddLArea(column), 0u);

        const _LS_OBJID multi = L_LPGAddLMultiColumn(logical);
        ASSERT_NE(multi, 0u);
        CK(L_LMCOLSetShape(multi, shape));
        CK(L_LMCOLSetOriginalShape(multi, originalShape));
        ASSERT_NE(L_LMCOLAddLColumn(multi), 0u);
        // This rule line gets no physical line, so the summary also covers one without a link.
        const _LS_OBJID inner = L_LMCOLAddLRuleLine(multi);
        ASSERT_NE(inner, 0u);
        CK(L_LRLSetStatus(inner, 9));

        // The extra framed is kept in a list of its own, apart from the areas, which is why
        // Summary has to read it separately.
        const _LS_OBJID extra = L_LPGAddExtraLFramed(logical);
        ASSERT_NE(extra, 0u);
        CK(L_LFRSetBackgroundColor(extra, 0x123));
        L_CloseVantuPage(h);
    }

    // Writes one object on a line of its own, indented by its depth, and then calls itself for the
    // children. The framed stands at depth 0, its column at 1 and the area in it at 2, so an
    // object that moved to another parent changes the text.
    static void Container(std::ostream& out, const Typed& c, const std::vector<_LS_OBJID>& lines, int depth) {
        // The framed, the column and the multi-column have matching pairs of calls, so the pair is
        // passed in. The result is the two bounds with their counts, such as
        // "(5,6,70,80)1(1,2,3,4)1".
        auto shapes = [&](RECERR (*get)(_LS_OBJID, _LS_SHAPE*), RECERR (*original)(_LS_OBJID, _LS_SHAPE*)) {
            _LS_SHAPE s{};
            get(c.id, &s);
            out << Rect(s.bound) << s.count;
            original(c.id, &s);
            out << Rect(s.bound) << s.count;
        };
        out << std::string(size_t(depth), ' ') << c.type << ' ';
        std::vector<Typed> children;
        switch (c.type) {
        case OBJTYP_LRULELINE: {
            L_LRLInitPRuleLineIterator(c.id, nullptr, 0);
            for (int i = 0; i < 10; ++i) {
                _LS_OBJID line = 0;
                if (L_LRLNextPRuleLine(c.id, &line, nullptr) < 0 || !line) break;
                // Says only whether the link names the page's last rule line, because the
                // identifier itself may differ between the old and the new page.
                out << "line" << (line == lines.back() ? "last" : "other") << ' ';
            }
            _LS_LINEATTR attr{};
            _LS_POSITION start{}, end{};
            uint32_t status = 0;
            L_LRLGetLineAttr(c.id, &attr);
            L_LRLGetPosition(c.id, &start, &end);
            L_LRLGetStatus(c.id, &status);
            out << Raw(attr) << Raw(start) << Raw(end) << status;
            break;
        }
        case OBJTYP_LFRAMED: {
            shapes(L_LFRGetShape, L_LFRGetOriginalShape);
            _LS_BORDER border{};
            uint32_t colour = 0;
            L_LFRGetBorder(c.id, &border);
            L_LFRGetBackgroundColor(c.id, &colour);
            out << Raw(border) << colour;
            // The children are only collected here. They are written after the switch, once this
            // object's line has ended.
            children = Children(L_LFRInitLArealikeIterator, L_LFRNextLArealikeId, c.id);
            break;
        }
        case OBJTYP_LCOLUMN:
            shapes(L_LCOLGetShape, L_LCOLGetOriginalShape);
            children = Children(L_LCOLInitLAreaIterator, L_LCOLNextLAreaId, c.id);
            break;
        case OBJTYP_LMULTICOLUMN:
            shapes(L_LMCOLGetShape, L_LMCOLGetOriginalShape);
            children = Children(L_LMCOLInitLArealikeIterator, L_LMCOLNextLArealikeId, c.id);
            break;
        // An area, for example, gives just its type. Its list of children stays empty, which ends
        // the recursion.
        default:
            break;
        }
        out << '\n';
        for (const Typed& child : children) Container(out, child, lines, depth + 1);
    }

    static std::string Summary(_LS_OBJID header) {
        std::ostringstream out;
        _LS_OBJID page = 0, logical = 0;
        L_PGGetPhysicalPage(header, &page);
        L_PGGetLogicalPage(header, &logical);
        const std::vector<_LS_OBJID> lines = Ids(L_PPGInitPRuleLineIterator, L_PPGNextPRuleLineId, page);
        for (const Typed& c : Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical))
            Container(out, c, lines, 0);
        out << "extra\n";
        // This iterator yields bare identifiers, so the type that Container chooses by is supplied
        // here.
        for (_LS_OBJID framed : Ids(L_LPGInitExtraLFramedIterator, L_LPGNextExtraLFramedId, logical))
            Container(out, Typed{framed, OBJTYP_LFRAMED}, lines, 0);
        return out.str();
    }
};

TEST_F(ConvertLayoutTest, LayoutContainersKeepTheirValuesAndTheirRuleLinesLinks) {
    for (uint32_t version : {0xFFFFFFFFu, 0x1004u, L_VANTU_VERSION}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        const std::string old = "old" + std::to_string(version) + ".qzt";
        const std::string made = "new" + std::to_string(version) + ".qzt";
        Write(old, version);
        if (HasFatalFailure()) return;
        const _LS_OBJID h = L_OpenVantuPage(W(old).c_str(), 1);
        ASSERT_NE(h, 0u);
        const std::string oldSummary = Summary(h);
        CK(L_CloseVantuPage(h));
        // Proves that the old page really has the link to the last physical line, since two
        // summaries without it would also be equal.
        EXPECT_NE(oldSummary.find("linelast "), std::string::npos) << oldSummary;
        EXPECT_NE(oldSummary.find("(5,6,70,80)1(1,2,3,4)1"), std::string::npos) << oldSummary;

        const _LS_OBJID converted = ConvertPage(old, made);
        ASSERT_NE(converted, 0u) << LastMessage();
        CK(L_CloseVantuPage(converted));
        const _LS_OBJID reopened = L_OpenVantuPage(W(made).c_str(), 1);
        ASSERT_NE(reopened, 0u);
        EXPECT_EQ(Summary(reopened), oldSummary);
        // Rule lines and framed are fixed where they stand.
        _LS_OBJID logical = 0;
        CK(L_PGGetLogicalPage(reopened, &logical));
        // Walks only the page's top level. The rule line inside the multi-column and the extra
        // framed are not reached by this check.
        for (const Typed& c : Children(L_LPGInitArealikeIterator, L_LPGNextArealikeId, logical)) {
            _LS_ANCHOR anchor{};
            if (c.type == OBJTYP_LRULELINE)
                CK(L_LRLGetAnchor(c.id, &anchor));
            else if (c.type == OBJTYP_LFRAMED)
                CK(L_LFRGetAnchor(c.id, &anchor));
            else
                continue;
            EXPECT_EQ(anchor.type, L_FLOW_FIXED) << c.type;
            const _LS_OBJID to = anchor.object;
            // An object fixed on the page is tied to no other object, so the anchor has to name
            // none.
            EXPECT_EQ(to, 0u);
        }
        CK(L_CloseVantuPage(reopened));
    }
}

} // namespace
} // namespace cvtest
