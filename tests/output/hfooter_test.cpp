// Output headers and footers through their exports: what the section's create functions make,
// the record with its box list at every file version, the content and box-list walks and pastes,
// the relative-to services the children use, and what a deletion takes with it.
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>

#include "BoxTest.h"
#include "support/ApiWalk.h"

namespace {

using otest::Ids;
using otest::LastCode;
using otest::LastMessage;
using otest::Para;
using otest::Picture;
using otest::Table;
using otest::Types;

// Drives output headers and footers through the exported calls and checks the results by reading
// lists, slots, locks and raw records back. Each test builds a fresh document with NewSection,
// creates a header or footer in the section, fills it, and then walks, reopens, pastes or deletes.
// A header holds two separate lists: the content list of paragraphs, pictures and tables, and the
// box list of boxes and rule lines, each with an optional anchor paragraph. The tests share the
// fixture's storage and section, so the section id is read again after a reopen before the slots
// are asked.
class HdrFooters : public otest::BoxTest {
protected:
    Ids Content(_LS_OBJID hf, bool fromEnd = false, Types* types = nullptr) {
        return HdrFooterContent(hf, fromEnd, types);
    }
    // With 0 for par the walk covers the whole box list; with a paragraph it covers only the
    // entries anchored to it.
    Ids Entries(_LS_OBJID hf, _LS_OBJID par, Types* types = nullptr) {
        return HdrFooterEntries(hf, par, types);
    }
};

// ---- made by the section ----------------------------------------------------------------------------------

TEST_F(HdrFooters, TheSectionCreatesThemIntoItsSlots) {
    NewSection();
    // The second argument is a set of slot bits: 6 is 2 + 4, so one header fills both of those
    // slots while slot 1 stays empty.
    const _LS_OBJID h = L_OSCreateHdr(section, 6);
    ASSERT_NE(h, 0u) << LastMessage();
    EXPECT_EQ(L_GetObjType(h), OBJTYP_OHDRFOOTER);
    EXPECT_EQ(Parent(h), section);
    EXPECT_EQ(Locks(h), 1) << "opened once for the caller";
    EXPECT_EQ(Hdr(section, 2), h);
    EXPECT_EQ(Hdr(section, 4), h);
    EXPECT_EQ(Hdr(section, 1), 0u);

    // The first-page slot needs a different first page; a refused creation makes nothing.
    EXPECT_EQ(L_OSCreateHdr(section, 7), 0u);
    EXPECT_EQ(LastMessage(), "No different first header");
    EXPECT_EQ(L_OSCreateFooter(section, 1), 0u);
    EXPECT_EQ(LastMessage(), "No different first footer");
    const _LS_OBJID loose = L_OSCreateFooter(section, 0);
    ASSERT_NE(loose, 0u) << "a footer that no slot names";
    // Two creations failed between h and this footer, so consecutive local ids prove that the
    // refusal comes before an identifier is drawn.
    EXPECT_EQ(VantuIdLocal(loose), VantuIdLocal(h) + 1) << "the refused ones used up no identifier";
    EXPECT_EQ(Footer(section, 2), 0u);
    // The same footer mask 1 that was refused above is accepted once this setting is on.
    ASSERT_EQ(L_OSSetDifferentHdrFooterFirstPage(section, 1), L_OK);
    const _LS_OBJID first = L_OSCreateFooter(section, 1);
    ASSERT_NE(first, 0u);
    EXPECT_EQ(Footer(section, 1), first);

    // A new header for the odd pages replaces the first only there.
    const _LS_OBJID odd = L_OSCreateHdr(section, 2);
    EXPECT_EQ(Hdr(section, 2), odd);
    EXPECT_EQ(Hdr(section, 4), h);
    // Slot 4 still names the old header, so taking slot 2 away from it must not delete it.
    EXPECT_TRUE(Exists(h));
    // The test never sets this flag itself; it reads 1 once slots 2 and 4 hold different headers.
    uint32_t flag = 0;
    ASSERT_EQ(L_OSIsDifferentHdrFooterOddEvenPage(section, &flag), L_OK);
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(L_OSCreateHdr(out, 2), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJTYPE);
}

// ---- the record -----------------------------------------------------------------------------------------

TEST_F(HdrFooters, ContentAndBoxListSurviveAReopenAtEveryVersion) {
    for (uint32_t version : {uint32_t(L_VANTU_VERSION), 0x1010u, 0x1001u, 0x1000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        NewSection(version);
        const _LS_OBJID h = L_OSCreateHdr(section, 2);
        ASSERT_NE(h, 0u);
        const _LS_OBJID p = Add<Para>(h), pic = Add<Picture>(h);
        // Two entries are anchored to p and one has no anchor, so the reopen has to bring back
        // both sorts.
        const _LS_OBJID box = L_OHFAddBox(h, p), rule = AddRuleLine(h, p), free = L_OHFInsertBox(h, box, 0);
        ASSERT_NE(box, 0u);
        ASSERT_NE(free, 0u);
        ASSERT_EQ(L_OBSetFlags(box, 5), L_OK);

        Reopen();
        // The header is looked up through the section's slot rather than by its old id, which
        // checks that the slot was stored too.
        section = FirstSection();
        const _LS_OBJID again = Hdr(section, 2);
        ASSERT_EQ(again, h);
        EXPECT_EQ(Content(h), (Ids{p, pic}));
        Types types;
        // The unanchored box was inserted after the first box yet comes last: the box list is kept
        // by identifier, and the sibling given to an insert is only a hint.
        EXPECT_EQ(Entries(h, 0, &types), (Ids{box, rule, free}));
        EXPECT_EQ(types, (Types{40, 46, 40}));
        EXPECT_EQ(Entries(h, p), (Ids{box, rule})) << "the anchors are kept";
        _LS_OBJID anchor = 0;
        ASSERT_EQ(L_OBGetRelativeToParId(box, &anchor), L_OK);
        EXPECT_EQ(anchor, p);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(HdrFooters, TheRecordHoldsTheContentListFirstAndOldRecordsLoadWithoutABoxList) {
    NewSection();
    const _LS_OBJID h = L_OSCreateHdr(section, 2);
    const _LS_OBJID p = Add<Para>(h);
    const _LS_OBJID box = L_OHFAddBox(h, p);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    // Serialises the live object into a record in memory, so the bytes can be compared and cut
    // without touching the file.
    Object(h).Write(written);
    const std::vector<uint8_t> body(written.GetData(), written.GetData() + written.GetLength());
    // Base lists (two empty lists of count 2 spare entries each are not assumed: the content list
    // is found by its one live id), then the box list.
    std::vector<uint8_t> tail;
    // Appends a 32-bit value with its low byte first, so 0x102 becomes 02 01 00 00.
    auto word = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k) tail.push_back(uint8_t(v >> (8 * k)));
    };
    // The content list: one id, no spare entry left after an add on a new list of two spares less one.
    const CLLocalIdList& content = Object<CLOHdrFooter>(h).ContentList();
    // The leading count covers used and spare places together, and spare places are written out as
    // zeros. Both lists follow this, so the expected bytes depend on the spare counts read from
    // the live object.
    word(content.GetCount() + content.GetSpareCount());
    word(VantuIdLocal(p));
    for (uint32_t i = 0; i < content.GetSpareCount(); ++i) word(0);
    const CLBoxList& boxes = Object<CLOHdrFooter>(h).BoxList();
    word(boxes.GetCount() + boxes.GetSpareCount());
    // A box-list entry takes three words, the entry's id, its anchor and a third that is 0 here,
    // against a single word in the content list. The ids are local ones, without the file's slot.
    word(VantuIdLocal(box)), word(VantuIdLocal(p)), word(0);
    for (uint32_t i = 0; i < boxes.GetSpareCount(); ++i) word(0), word(0), word(0);
    // Keeps the subtraction below from reaching before the start of the body when the record is
    // shorter than expected.
    ASSERT_GE(body.size(), tail.size());
    EXPECT_EQ(std::vector<uint8_t>(body.end() - long(tail.size()), body.end()), tail);

    // Builds a header object straight from bytes, so that shortened records can be tried without
    // writing a damaged file. A failure in the constructor reaches the caller as an exception.
    auto load = [&](const std::vector<uint8_t>& bytes, uint32_t version = L_VANTU_VERSION) {
        CLObjData record;
        record.SetVersion(version);
        record.SetType(42);
        record.SetLocalId(99);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return std::make_unique<CLOHdrFooter>(OutTable(), record);
    };
    // Ending after the content list, as older files write it: an empty box list.
    const size_t boxListAt = body.size() - 4 * (1 + 3 * (boxes.GetCount() + boxes.GetSpareCount()));
    // The cut falls exactly before the box list's count word. A missing list means an empty one,
    // while a list that starts and then breaks off is an error, as the loop below checks.
    auto old = load(std::vector<uint8_t>(body.begin(), body.begin() + long(boxListAt)));
    EXPECT_EQ(old->ContentList().GetCount(), 1u);
    EXPECT_EQ(old->BoxList().GetCount(), 0u);
    EXPECT_EQ(load(body)->BoxList().GetCount(), 1u);
    // Cut inside the box list: the list's own failure, never a crash.
    for (size_t n = boxListAt + 1; n < body.size(); ++n)
        EXPECT_NE(
            vtest::Catch([&] { load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))); }).code, 0)
            << n;

    const std::string text = Dump(h);
    EXPECT_EQ(text, "********** CLOHdrFooter **********\nLocalId: " + std::to_string(VantuIdLocal(h)) +
                        "\nParagraphlike List: {" + std::to_string(VantuIdLocal(p)) + ",}\n")
        << "no box-list line";
}

// ---- the lists --------------------------------------------------------------------------------------------

TEST_F(HdrFooters, ContentWalksBothWaysAndPastesTakeContentKindsOnly) {
    NewSection();
    const _LS_OBJID h = L_OSCreateHdr(section, 2);
    EXPECT_EQ(Content(h), Ids{});
    EXPECT_EQ(Content(h, true), Ids{});
    const _LS_OBJID a = Add<Para>(h), b = Add<Table>(h), c = Add<Picture>(h);
    Types types;
    EXPECT_EQ(Content(h, true, &types), (Ids{c, b, a}));
    EXPECT_EQ(types, (Types{45, 48, 44}));
    EXPECT_EQ(Content(h), (Ids{a, b, c}));
    // The two named entries change places and b between them stays put.
    ASSERT_EQ(L_OHFChangeParPicOrder(h, a, c), L_OK);
    EXPECT_EQ(Content(h), (Ids{c, b, a}));
    uint32_t n = 0;
    ASSERT_EQ(L_OHFGetNumberOfParPic(h, &n), L_OK);
    EXPECT_EQ(n, 3u);
    L_ITERATOR it = nullptr;
    // A null result pointer is accepted and answered with L_OK.
    EXPECT_EQ(L_OHFCreateParPicIterator(h, nullptr), L_OK);
    ASSERT_EQ(L_OHFCreateParPicIterator(h, &it), L_OK);
    ASSERT_NE(it, nullptr);
    ASSERT_EQ(L_OHFDeleteParPicIterator(h, it), L_OK);

    // Nothing has been parked yet, so the paste fails for want of an object and not because of its
    // kind.
    EXPECT_EQ(L_OHFInsertThisPar(h, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    const _LS_OBJID moved = Add<Para>(section);
    Cut(moved);
    // The parked object is a paragraph although the table call is used: a content paste goes by
    // the kind of the parked object, not by its own name. The new entry lands directly after the
    // sibling b.
    ASSERT_EQ(L_OHFInsertThisTable(h, b), L_OK);
    EXPECT_EQ(Parent(moved), h);
    EXPECT_EQ(Content(h), (Ids{c, b, moved, a}));
    // Boxes, sections and the header/footer itself are refused.
    const _LS_OBJID box = L_OHFAddBox(h, 0);
    // Each object is parked anew inside the loop, because a paste refused for its kind still
    // empties the scratch.
    for (_LS_OBJID parked : {box, section, h}) {
        SCOPED_TRACE(parked);
        OutTable()->PutToScratch(VantuIdLocal(parked));
        EXPECT_EQ(L_OHFInsertThisPicture(h, 0), L_ERROR_OBJTYPE);
    }
    EXPECT_EQ(Content(h), (Ids{c, b, moved, a}));

    // Read-only: the lists refuse changes and still walk.
    Reopen(1);
    section = FirstSection();
    // Calls that make an object report failure as 0 and leave the reason in the last error, while
    // the order change returns its code directly.
    EXPECT_EQ(L_OHFAddBox(h, 0), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_READONLY);
    EXPECT_EQ(L_OHFChangeParPicOrder(h, a, c), L_ERROR_READONLY);
    EXPECT_EQ(Content(h), (Ids{c, b, moved, a}));
}

TEST_F(HdrFooters, TheBoxListCountsWalksAndAnswersTheChildren) {
    NewSection();
    const _LS_OBJID h = L_OSCreateHdr(section, 2);
    // No paragraph with local id 900 or 901 is made here. The box list only compares anchor
    // numbers, so invented ids are enough to test the filtering.
    const _LS_OBJID p = VantuMakeId(VantuIdSlot(h), L_PAGE_OUTPUTDOC, 900);
    const _LS_OBJID q = VantuMakeId(VantuIdSlot(h), L_PAGE_OUTPUTDOC, 901);
    const _LS_OBJID b1 = L_OHFAddBox(h, 0), r1 = AddRuleLine(h, 0);
    uint32_t n = 0;
    ASSERT_EQ(L_OHFGetNumberOfBox(h, &n), L_OK);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(L_OHFGetNumberOfRuleLine(h, &n), L_OK);
    EXPECT_EQ(n, 1u);
    ASSERT_EQ(L_OHFGetNumberOfBoxRuleLine(h, &n), L_OK);
    EXPECT_EQ(n, 2u);
    Types types;
    EXPECT_EQ(Entries(h, 0, &types), (Ids{b1, r1}));
    EXPECT_EQ(types, (Types{40, 46}));
    // Preset to a value other than 0, so the check fails if the call leaves the variable alone.
    _LS_OBJID anchor = 7;
    ASSERT_EQ(L_OBGetRelativeToParId(b1, &anchor), L_OK);
    EXPECT_EQ(anchor, 0u);

    // Restricted to a paragraph: boxes and rule lines of that paragraph only, in order.
    const _LS_OBJID b2 = L_OHFAddBox(h, p), r2 = AddRuleLine(h, p), b3 = L_OHFAddBox(h, q),
                    b4 = L_OHFAddBox(h, p);
    // With a paragraph named, the forward walk still starts at that paragraph's first entry
    // although the last argument is 1.
    ASSERT_EQ(L_OHFInitBoxRuleLineIterator(h, p, nullptr, 1), L_OK);
    Ids boxes;
    // The starting 1 only gets the loop going; the walk signals its end by storing 0 and still
    // returning L_OK.
    for (_LS_OBJID id = 1; id != 0;) {
        ASSERT_EQ(L_OHFNextBoxId(h, &id, nullptr), L_OK);
        if (id) boxes.push_back(id);
    }
    EXPECT_EQ(boxes, (Ids{b2, b4}));
    ASSERT_EQ(L_OHFInitBoxRuleLineIterator(h, p, nullptr, 0), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_OHFNextRuleLineId(h, &id, nullptr), L_OK);
    EXPECT_EQ(id, r2);
    // r1 has no anchor, so r2 is the only rule line of p and the second step already ends the
    // walk.
    ASSERT_EQ(L_OHFNextRuleLineId(h, &id, nullptr), L_OK);
    EXPECT_EQ(id, 0u);
    // Over every entry: the head-box walk skips rule lines, Prev runs from the end.
    ASSERT_EQ(L_OHFInitBoxRuleLineIterator(h, 0, nullptr, 0), L_OK);
    Ids heads;
    for (id = 1; id != 0;) {
        ASSERT_EQ(L_OHFNextHeadBoxId(h, &id, nullptr), L_OK);
        if (id) heads.push_back(id);
    }
    EXPECT_EQ(heads, (Ids{b1, b2, b3, b4}));
    // The list is b1, r1, b2, r2, b3, b4, and the different Prev calls move one shared position.
    // The first passes b4 and b3 to reach r2, the next takes b2, and the last skips r1 to reach
    // b1.
    ASSERT_EQ(L_OHFInitBoxRuleLineIterator(h, 0, nullptr, 1), L_OK);
    ASSERT_EQ(L_OHFPrevRuleLineId(h, &id, nullptr), L_OK);
    EXPECT_EQ(id, r2);
    L_OBJTYPE type{};
    ASSERT_EQ(L_OHFPrevBoxRuleLineId(h, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, b2);
    EXPECT_EQ(uint32_t(type), 40u);
    ASSERT_EQ(L_OHFPrevBoxId(h, &id, nullptr), L_OK);
    EXPECT_EQ(id, b1) << "the rule line before it passed over";
    // Both ids must be in the box list, which the section is not. An accepted call leaves the
    // order by identifier as it was, as the listing after the deletions shows.
    EXPECT_EQ(L_OHFChangeBoxRuleLineOrder(h, b1, r2), L_OK);
    EXPECT_EQ(L_OHFChangeBoxRuleLineOrder(h, b1, section), L_ERROR_OBJID);
    L_ITERATOR it = nullptr;
    EXPECT_EQ(L_OHFCreateBoxRuleLineIterator(h, nullptr), L_OK);
    ASSERT_EQ(L_OHFCreateBoxRuleLineIterator(h, &it), L_OK);
    ASSERT_EQ(L_OHFDeleteBoxRuleLineIterator(h, it), L_OK);

    // What the children ask: the same answers a section gives.
    CLOHdrFooter& hf = Object<CLOHdrFooter>(h);
    hf.GetNumberOfRelative(900, &n);
    // These are b2, r2 and b4; b3 is anchored to q.
    EXPECT_EQ(n, 3u);
    uint32_t first = 0, next = 0, kind = 0;
    hf.InitRelativeIterator(900, &first, nullptr);
    EXPECT_EQ(first, VantuIdLocal(b2));
    hf.NextRelativeId(first, &next, &kind, nullptr);
    EXPECT_EQ(next, VantuIdLocal(r2));
    EXPECT_EQ(kind, 46u);
    // Changing the anchor on the box must also change the entry in the header's list, which raises
    // the count for p from 3 to 4.
    ASSERT_EQ(L_OBSetRelativeToParId(b3, p), L_OK);
    hf.GetNumberOfRelative(900, &n);
    EXPECT_EQ(n, 4u);

    // A box or rule line deleted by itself leaves the list.
    ASSERT_EQ(L_OBDeleteBox(b2), L_OK);
    Object(r1).Delete();
    EXPECT_EQ(Entries(h, 0), (Ids{b1, r2, b3, b4}));

    // Pastes: a box or rule line, entered as the kind named.
    ASSERT_EQ(L_OBSave(b4), L_OK);
    ASSERT_EQ(L_OHFInsertThisRuleLine(h, 0, q), L_OK);
    ASSERT_EQ(L_OHFGetNumberOfRuleLine(h, &n), L_OK);
    EXPECT_EQ(n, 2u);
    const _LS_OBJID para = Add<Para>(h);
    Cut(para);
    // The first call finds a paragraph and refuses its kind, but uses up the parked object, so the
    // same call then fails with a different code.
    EXPECT_EQ(L_OHFInsertThisBox(h, 0, 0), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OHFInsertThisBox(h, 0, 0), L_ERROR_OBJID) << "the scratch was taken";
}

TEST_F(HdrFooters, OnlyTheWalksWarnWhenNotOpened) {
    NewSection();
    const _LS_OBJID h = L_OSCreateHdr(section, 2);
    const _LS_OBJID p = Add<Para>(h);
    // Creating the header leaves it open once for the caller, so that lock has to go before the
    // unopened state can be tested.
    ASSERT_EQ(L_OHFCloseHdrFooter(h), L_OK); // the creation lock
    ASSERT_EQ(Locks(h), 0);
    struct Case {
        const char* name;
        std::function<RECERR()> call;
        bool warns;
    };
    uint32_t n = 0;
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    const Case cases[] = {
        {"count", [&] { return L_OHFGetNumberOfParPic(h, &n); }, false},
        {"box count", [&] { return L_OHFGetNumberOfBox(h, &n); }, false},
        {"init", [&] { return L_OHFInitParPicIterator(h, nullptr, 0); }, true},
        {"next", [&] { return L_OHFNextParPicId(h, &id, &type, nullptr); }, true},
        {"box init", [&] { return L_OHFInitBoxRuleLineIterator(h, 0, nullptr, 0); }, true},
        {"box next", [&] { return L_OHFNextBoxId(h, &id, nullptr); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The warning shows only in the last error, as the calls themselves return L_OK. Clearing
        // it first keeps one case's warning from being counted for the next.
        L_DeleteLastError();
        EXPECT_EQ(c.call(), L_OK);
        EXPECT_EQ(LastCode(), c.warns ? L_WARNING_NOTOPENED : L_OK);
    }
    // The same walk with the header open must leave no warning and still deliver the paragraph.
    ASSERT_EQ(L_OHFOpenHdrFooter(h), L_OK);
    L_DeleteLastError();
    ASSERT_EQ(L_OHFInitParPicIterator(h, nullptr, 0), L_OK);
    ASSERT_EQ(L_OHFNextParPicId(h, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, p);
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_OHFCloseHdrFooter(h), L_OK);
    EXPECT_EQ(L_OHFCloseHdrFooter(h), L_OK);
    EXPECT_EQ(Locks(h), 0) << "closing an unopened one changes nothing";
}

// ---- deletion and cut -------------------------------------------------------------------------------------

TEST_F(HdrFooters, ADeletedHeaderTakesEverythingItHoldsAndLeavesTheSlots) {
    NewSection();
    const _LS_OBJID h = L_OSCreateHdr(section, 6);
    const _LS_OBJID p = Add<Para>(h), t = Add<Table>(h);
    const _LS_OBJID box = L_OHFAddBox(h, p), rule = AddRuleLine(h, p);
    // This paragraph lies two levels down, in a box of the header, so the deletion has to go
    // through the box's own content as well.
    const _LS_OBJID inner = Add<Para>(box);
    ASSERT_EQ(L_OHFDeleteHdrFooter(h), L_OK);
    for (_LS_OBJID gone : {h, p, t, box, rule, inner}) EXPECT_FALSE(Exists(gone)) << gone;
    EXPECT_EQ(Hdr(section, 2), 0u);
    EXPECT_EQ(Hdr(section, 4), 0u);
    EXPECT_EQ(L_OHFOpenHdrFooter(h), L_ERROR_OBJID);

    // A cut header/footer is parked (it leaves its slots) and no list takes it back.
    const _LS_OBJID f = L_OSCreateFooter(section, 2);
    ASSERT_EQ(L_OHFSave(f), L_OK);
    EXPECT_EQ(Footer(section, 2), 0u);
    _LS_OBJID parked = 0;
    ASSERT_EQ(L_GetFromScratch(f, &parked), L_OK);
    EXPECT_EQ(parked, f);
    // Parked by hand so that the section's paste has a footer to refuse; the refusal must leave
    // the object itself in place.
    OutTable()->PutToScratch(VantuIdLocal(f));
    EXPECT_EQ(L_OSInsertThisPar(section, 0), L_ERROR_OBJTYPE);
    EXPECT_TRUE(Exists(f));

    // A deleted section takes its headers and footers with what they hold.
    const _LS_OBJID g = L_OSCreateFooter(section, 4);
    const _LS_OBJID gp = Add<Para>(g);
    ASSERT_EQ(L_OSDeleteSection(section), L_OK);
    EXPECT_FALSE(Exists(g));
    EXPECT_FALSE(Exists(gp));
}

} // namespace

namespace {

// Every changed byte and every truncation of an output document with boxes and headers/footers
// in it gives a clean answer to the raw stream walk, which builds each record's object to dump it.
TEST_F(HdrFooters, DamagedRecordsOfBoxesAndHeadersGiveCleanAnswers) {
    NewSection(0x1010);
    const _LS_OBJID h = L_OSCreateHdr(section, 2);
    const _LS_OBJID p = Add<Para>(h);
    const _LS_OBJID box = L_OHFAddBox(h, p), flow = L_OSAddFlowBox(section);
    AddRuleLine(h, p);
    // Columns and a link to a second box put more varied data into the file, so the damage below
    // also strikes those fields.
    const _LS_COLUMNSIZE cols[] = {{100, 5}, {200, 0}};
    ASSERT_EQ(L_OBSetColumns(box, 2, cols), L_OK);
    ASSERT_EQ(L_OBSetNextBoxId(box, flow), L_OK);
    Add<Para>(flow);
    // The storage is closed before its file is read, so the bytes are those of the finished
    // document.
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    std::ifstream in(dir.file("o.qzt"), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards against an empty or tiny file, with which the loop below would pass while testing
    // next to nothing.
    ASSERT_GT(bytes.size(), 100u);
    const std::string path = dir.file("damaged.qzt");
    auto walk = [&](const std::string& variant) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before the walk opens it. A named stream would still be open at that point.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << variant;
        vtest::WalkStream(vtest::U16(path));
    };
    walk(bytes);
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string variant = bytes;
        // Flips one bit per byte, and which one moves with the position: byte 10 has bit 2
        // flipped, since 10 % 8 is 2. That reaches every bit position without trying eight
        // variants of each byte.
        variant[at] = static_cast<char>(static_cast<uint8_t>(variant[at]) ^ (1u << (at % 8)));
        walk(variant);
        // The prefixes run from the empty file up to one byte short of the whole. The walk's
        // result is not compared; it has to return without crashing.
        walk(bytes.substr(0, at));
    }
    // A walk that gives up halfway must still close its file, and one forgotten close among all
    // the variants would show here.
    EXPECT_EQ(vtest::OpenFileCount(), 0);
}

} // namespace
