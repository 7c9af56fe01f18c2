// What a paragraph holds besides its text, through the exported functions: text elements, field
// codes, cross references, word infos and links, and the text lines, cross references and field
// codes themselves, at every file version and through real files.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuDiagnostics.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogPara.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "blocks/LTextlikeList.h"
#include "codec/LObjData.h"
#include "core/LogCapture.h"
#include "core/VantuPtr.h"
#include "logical/LLCrossRef.h"
#include "logical/LLFieldCode.h"
#include "logical/LLPara.h"
#include "logical/LLTextLine.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

constexpr uint32_t kOld = 0x1001;     // anchors instead of text ranges
constexpr uint32_t kNoParam = 0x1005; // before the field code's parameter
// As an unsigned number this is the largest version, yet the tests expect the oldest layout for
// it, so versions cannot be ordered by a plain comparison.
constexpr uint32_t kOldest = 0xFFFFFFFFu;

// Fixture that wraps the exported functions. The helpers check the return code themselves and hand
// back the value, so a test can compare results directly. Make sets `area` and `para`; a later
// Make in the same test replaces them.
class Content : public LogPageTest {
protected:
    // A page of the text with an area holding one paragraph over [first, last), closed again.
    void Make(const std::u16string& text, int32_t first, int32_t last, uint32_t version = L_VANTU_VERSION) {
        // The running number gives each page of a test its own file, which the loops over versions
        // rely on.
        NewPage(text, "c" + std::to_string(files++) + ".qzt", version);
        area = L_LPGAddLArea(lpg);
        para = AddPara(first, last);
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
    }
    _LS_OBJID AddPara(int32_t first, int32_t last) {
        const _LS_OBJID p = L_LAAddLPara(area);
        EXPECT_NE(p, 0u) << LastMessage();
        // Closed before the region is set: the exported functions work by id, and tests that count
        // locks start from a paragraph nobody holds open.
        EXPECT_EQ(L_LPCloseLPara(p), L_OK);
        EXPECT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        return p;
    }
    uint32_t Bits(int32_t position) {
        uint32_t bits = 0;
        EXPECT_EQ(L_PPGGetMakeUpBits(ppg, position, &bits), L_OK);
        return bits;
    }
    // A snapshot of the marks of the whole page. Comparing two of them shows that a refused call
    // touched no letter.
    std::vector<uint32_t> AllBits() {
        std::vector<uint32_t> bits;
        for (int32_t i = 0; i < LetterCount(); ++i) bits.push_back(Bits(i));
        return bits;
    }
    // The number of text ranges on the page. A range left behind or dropped too early shows up as
    // a difference.
    size_t Ranges() { return RangeList().GetCount(); }
    // Starts from {-9, -9}, which no test expects, so a call that reports success without writing
    // the range is noticed. CodeRange and LineRange do the same.
    _LS_COUNTRANGE CrossRange(_LS_OBJID x) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_LCRGetRange(x, &r), L_OK) << LastMessage();
        return r;
    }
    _LS_COUNTRANGE CodeRange(_LS_OBJID f) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_LFCGetRange(f, &r), L_OK) << LastMessage();
        return r;
    }
    _LS_COUNTRANGE LineRange(_LS_OBJID l) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_LTLGetRange(l, &r), L_OK) << LastMessage();
        return r;
    }
    uint32_t ParaCounter(_LS_OBJID p) {
        uint32_t n = 99;
        EXPECT_EQ(L_LPGetCrossRefCounter(p, &n), L_OK);
        return n;
    }
    int32_t CodeCounter(_LS_OBJID f) {
        int32_t n = 99;
        EXPECT_EQ(L_LFCGetCrossRefCounter(f, &n), L_OK);
        return n;
    }
    // The walk of a list from its first entry with the paragraph's own cursor: (id, type).
    std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> Elements(_LS_OBJID p) {
        std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> out;
        // A null iterator means the paragraph's own cursor. The last argument picks the end to
        // start from: 0 for walking forward, 1 for walking back.
        EXPECT_EQ(L_LPInitTextElementIterator(p, nullptr, 0), L_OK);
        // The end of a list is no error: the call returns L_OK with id 0. The bound of 100 keeps a
        // list that runs in a circle from hanging the test.
        for (int guard = 0; guard < 100; ++guard) {
            // Preset to 7, so that the end of the walk is recognised by a 0 the call really wrote.
            _LS_OBJID id = 7;
            L_OBJTYPE type = static_cast<L_OBJTYPE>(7);
            EXPECT_EQ(L_LPNextTextElement(p, &id, &type, nullptr), L_OK);
            if (id == 0) {
                EXPECT_EQ(type, 0);
                break;
            }
            out.emplace_back(id, type);
        }
        return out;
    }
    using Walked = std::vector<std::pair<_LS_OBJID, _LS_COUNTRANGE>>;
    Walked FieldCodes(_LS_OBJID p) {
        Walked out;
        EXPECT_EQ(L_LPInitLFieldCodeIterator(p, nullptr, 0), L_OK);
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID id = 7;
            _LS_COUNTRANGE r{-9, -9};
            EXPECT_EQ(L_LPNextLFieldCode(p, &r, &id, nullptr), L_OK) << LastMessage();
            if (id == 0) {
                // At the end the range is written too, as {-1, -1}. The ranges before it count
                // from the start of the paragraph and not of the page.
                EXPECT_EQ(r, (_LS_COUNTRANGE{-1, -1}));
                break;
            }
            out.emplace_back(id, r);
        }
        return out;
    }
    // Shared walk for what lies on a text line. These functions take no iterator handle, so the
    // line's own cursor is used, and two walks of one kind over the same line would disturb each
    // other.
    template <class Init, class Next> Walked LineWalk(_LS_OBJID line, Init init, Next next) {
        Walked out;
        EXPECT_EQ(init(line), L_OK) << LastMessage();
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID id = 7;
            _LS_COUNTRANGE r{-9, -9};
            EXPECT_EQ(next(line, &r, &id), L_OK) << LastMessage();
            if (id == 0) break;
            out.emplace_back(id, r);
        }
        return out;
    }
    Walked LineCodes(_LS_OBJID line) {
        return LineWalk(line, L_LTLInitLFieldCodeIterator, L_LTLNextLFieldCode);
    }
    Walked LineRefs(_LS_OBJID line) {
        return LineWalk(line, L_LTLInitLCrossRefIterator, L_LTLNextLCrossRefId);
    }
    // Goes through the global manager with the full identifier, so it also works for tests that do
    // not touch the page's table.
    int32_t Locks(_LS_OBJID id) { return g_pVantuManager->GetLockCount(id); }

    int files = 0;
    _LS_OBJID area = 0;
    _LS_OBJID para = 0;
};

// ---- text elements ------------------------------------------------------------------------------------

TEST_F(Content, ANewParagraphHoldsNothingAndLinksNowhere) {
    Make(u"abcdef", 1, 4);
    uint32_t n = 9;
    // The three functions share one signature, so one loop can check them. `n` is set back to 9 by
    // nothing after the first round; the first call has to replace it.
    for (auto count : {L_LPGetNumberOfTextElement, L_LPGetNumberOfLFieldCode, L_LPGetNumberOfLCrossRef}) {
        EXPECT_EQ(count(para, &n), L_OK);
        EXPECT_EQ(n, 0u);
    }
    EXPECT_TRUE(Elements(para).empty());
    EXPECT_TRUE(FieldCodes(para).empty());
    _LS_OBJID link = 9;
    for (auto get : {L_LPGetDParaAttrId, L_LPGetNextLPara, L_LPGetPrevLPara}) {
        EXPECT_EQ(get(para, &link), L_OK);
        EXPECT_EQ(link, 0u);
    }
    int32_t top = 0, bottom = 0;
    EXPECT_EQ(L_LPGetPixelRange(para, &top, &bottom), L_OK);
    EXPECT_EQ(top, -1);
    EXPECT_EQ(bottom, -1);
    // Both results are optional; a caller may ask for one bound or none.
    EXPECT_EQ(L_LPGetPixelRange(para, nullptr, nullptr), L_OK);
    EXPECT_EQ(L_LPIsFormInPara(para, &n), L_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(ParaCounter(para), 0u);
    _LS_DROPCAP drop{};
    drop.Distance = 123;
    uint32_t isSet = 9;
    // The final 1 asks the paragraph style as well, but this paragraph has none linked, so the
    // drop cap stays unset.
    EXPECT_EQ(L_LPGetDropCap(para, &drop, &isSet, 1), L_OK);
    EXPECT_EQ(isSet, 0u);
    EXPECT_EQ(drop.Distance, 123) << "nothing found, the record is untouched";
    _LS_SHAPE shape{};
    EXPECT_EQ(L_LPGetShape(para, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
}

// A stand-in form object: the paragraph makes it through the maker its family installs.
class StandInCheckBox : public CVantuObject {
public:
    // The constructor takes the table and the parent's id, the form ChildList::MakeChild needs in
    // order to build the object.
    StandInCheckBox(CVantuObjList* table, uint32_t parent) : CVantuObject(table, OBJTYP_LCHECKBOX, parent) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

TEST_F(Content, TextElementsKeepTheirOrderTypesAndCount) {
    Make(u"abcdef", 0, 6);
    // The form group family installs its class: the paragraph makes groups, open for the caller.
    const _LS_OBJID group = L_LPAddLFormGroup(para);
    ASSERT_NE(group, 0u) << LastMessage();
    EXPECT_EQ(L_GetObjType(group), OBJTYP_LFORMGROUP);
    EXPECT_EQ(Locks(group), 1);
    // A sibling of 0 puts the new element in front, so the second group comes out first in the
    // walk.
    const _LS_OBJID first = L_LPInsertLFormGroup(para, 0);
    ASSERT_NE(first, 0u) << LastMessage();
    using E = std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>;
    EXPECT_EQ(Elements(para), (E{{first, OBJTYP_LFORMGROUP}, {group, OBJTYP_LFORMGROUP}}));
    for (_LS_OBJID g : {group, first}) {
        EXPECT_EQ(L_LFGCloseLFormGroup(g), L_OK);
        // Both groups are removed again, so the lists expected further down start from an empty
        // paragraph.
        EXPECT_EQ(L_LFGDeleteLFormGroup(g), L_OK) << LastMessage();
    }
    const _LS_OBJID a = L_LPAddLTextLine(para);
    const _LS_OBJID b = L_LPAddLTextLine(para);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_EQ(Locks(a), 1) << "a new child comes back open";
    EXPECT_EQ(L_LTLCloseLTextLine(a), L_OK);
    EXPECT_EQ(L_LTLCloseLTextLine(b), L_OK);
    const auto saved =
        vantu::SetTextElementMaker(OBJTYP_LCHECKBOX, vantu::ChildList::MakeChild<StandInCheckBox>);
    const _LS_OBJID box = L_LPInsertLCheckBox(para, 0);
    vantu::SetTextElementMaker(OBJTYP_LCHECKBOX, saved);
    ASSERT_NE(box, 0u) << LastMessage();
    EXPECT_EQ(Elements(para), (E{{box, OBJTYP_LCHECKBOX}, {a, OBJTYP_LTEXTLINE}, {b, OBJTYP_LTEXTLINE}}));
    uint32_t form = 0;
    // The check box is what makes the answer 1; text lines alone do not count as forms.
    EXPECT_EQ(L_LPIsFormInPara(para, &form), L_OK);
    EXPECT_EQ(form, 1u);

    // Insert after a sibling; a sibling not listed makes nothing.
    const _LS_OBJID c = L_LPInsertLTextLine(para, a);
    ASSERT_NE(c, 0u);
    const size_t objects = Table()->GetEntryCount();
    // The logical page has a valid id but is no element of this paragraph, so it cannot serve as
    // the place to insert after.
    EXPECT_EQ(L_LPInsertLTextLine(para, lpg), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Table()->GetEntryCount(), objects) << "a refused insert leaves no object behind";
    // The two named elements change places and the others stay: box, a, c, b becomes b, a, c, box.
    EXPECT_EQ(L_LPChangeTextElementOrder(para, box, b), L_OK);
    EXPECT_EQ(
        Elements(para),
        (E{{b, OBJTYP_LTEXTLINE}, {a, OBJTYP_LTEXTLINE}, {c, OBJTYP_LTEXTLINE}, {box, OBJTYP_LCHECKBOX}}));
    // Walking back from the end; and a deleted element leaves the list.
    EXPECT_EQ(L_LTLDeleteLTextLine(a), L_OK);
    // Starts behind the last element. The list is now b, c, box, since deleting `a` through its
    // own family also took it out of the paragraph.
    EXPECT_EQ(L_LPInitTextElementIterator(para, nullptr, 1), L_OK);
    std::vector<_LS_OBJID> back;
    // The 1 only lets the loop start; from then on the call sets the id, and 0 ends it.
    for (_LS_OBJID id = 1; id != 0;) {
        L_OBJTYPE type{};
        EXPECT_EQ(L_LPPrevTextElement(para, &id, &type, nullptr), L_OK);
        if (id) back.push_back(id);
    }
    EXPECT_EQ(back, (std::vector<_LS_OBJID>{box, c, b}));
    uint32_t n = 0;
    EXPECT_EQ(L_LPGetNumberOfTextElement(para, &n), L_OK);
    EXPECT_EQ(n, 3u);
}

TEST_F(Content, IteratorsWarnOnAParagraphNotOpenedAndRefuseUnknownHandles) {
    Make(u"abc", 0, 3);
    EXPECT_EQ(L_LPCreateTextElementIterator(para, nullptr), L_OK);
    // Clears the last error, so that the next check of LastCode speaks of the call directly before
    // it.
    EXPECT_EQ(L_DeleteLastError(), L_OK);
    L_ITERATOR it = nullptr;
    EXPECT_EQ(L_LPCreateLCrossRefIterator(para, &it), L_OK);
    // The call succeeded and the handle is usable; the warning is left only as the last error. A
    // caller that looks at the return code alone does not see it.
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    // The handle belongs to the cross references. The refusal must leave it intact, because it is
    // used again below.
    EXPECT_EQ(L_LPDeleteLFieldCodeIterator(para, it), L_ERROR_PARAMETER) << "a handle of another list";
    EXPECT_EQ(L_LPOpenLPara(para), L_OK);
    EXPECT_EQ(L_DeleteLastError(), L_OK);
    EXPECT_EQ(L_LPInitLCrossRefIterator(para, it, 1), L_OK);
    _LS_OBJID id = 5;
    _LS_COUNTRANGE r{};
    // Walking back over an empty list ends at once, with success and id 0.
    EXPECT_EQ(L_LPPrevLCrossRefId(para, &r, &id, it), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(LastCode(), L_OK) << "no warning once the caller opened the paragraph";
    EXPECT_EQ(L_LPDeleteLCrossRefIterator(para, it), L_OK);
    EXPECT_EQ(L_LPCloseLPara(para), L_OK);
}

TEST_F(Content, InsertThisTakesAnyParkedObjectButNeverTheParagraphItselfAndKeepsItParkedOnRefusal) {
    Make(u"abcdef", 0, 3);
    const _LS_OBJID other = AddPara(3, 6);
    // The line goes wherever `other` goes, which the deletion at the end of the test checks.
    const _LS_OBJID line = L_LPAddLTextLine(other);
    ASSERT_EQ(L_LTLCloseLTextLine(line), L_OK);
    // Nothing parked.
    EXPECT_EQ(L_LPInsertThisLTextLine(para, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    // The paragraph itself is refused and stays parked: its area takes it back.
    ASSERT_EQ(L_LPSave(para), L_OK);
    // L_LPSave took `para` out of its area and parked it. Inserting means taking whatever is
    // parked, here the receiving paragraph itself, which would become its own parent.
    EXPECT_EQ(L_LPInsertThisLFormGroup(para, 0), L_ERROR_PARAMETER);
    // Succeeds only if the refusal above left the paragraph parked, so this is a check as well as
    // a repair.
    ASSERT_EQ(L_LAInsertThisLPara(area, 0), L_OK);
    // Another paragraph (with its line) goes in, whatever the name of the function.
    ASSERT_EQ(L_LPSave(other), L_OK);
    EXPECT_EQ(L_LPInsertThisLFillGraphics(para, 0), L_OK) << LastMessage();
    // An accepted insertion empties the parking place.
    EXPECT_EQ(Scratch(), 0u);
    using E = std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>;
    // The object keeps its own type in the list; the name of the function that inserted it plays
    // no part.
    EXPECT_EQ(Elements(para), (E{{other, OBJTYP_LPARA}}));
    uint32_t form = 9;
    EXPECT_EQ(L_LPIsFormInPara(para, &form), L_OK);
    EXPECT_EQ(form, 0u);
    // Now `para` is above `other`: `other` cannot take it in.
    ASSERT_EQ(L_LPSave(para), L_OK);
    // Accepting this would close a circle of parents, with each of the two paragraphs above the
    // other.
    EXPECT_EQ(L_LPInsertThisLTextLine(other, 0), L_ERROR_PARAMETER);
    ASSERT_EQ(L_LAInsertThisLPara(area, 0), L_OK);
    // A bad sibling parks it again too; a paragraph among the text elements can leave them.
    ASSERT_EQ(L_LPSave(other), L_OK) << LastMessage();
    EXPECT_TRUE(Elements(para).empty());
    // The page's id is no sibling in the list. The object had to leave the parking place to be
    // tried, so the refusal must put it back, and the next insertion depends on that.
    EXPECT_EQ(L_LPInsertThisLTextLine(para, lpg), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    ASSERT_EQ(L_LPInsertThisLTextLine(para, 0), L_OK);
    // The paragraph with a paragraph among its text elements is deleted whole.
    EXPECT_EQ(L_LPDeleteLPara(para), L_OK) << LastMessage();
    EXPECT_FALSE(L_IsValidObj(other));
    EXPECT_FALSE(L_IsValidObj(line));
}

// ---- field codes and cross references ----------------------------------------------------------------

TEST_F(Content, AFieldCodeOverAParagraphRangeMarksItsEndsAndWalksRelative) {
    // The paragraph starts at letter 100, so page positions and positions in the paragraph cannot
    // be mistaken for each other.
    std::u16string text(120, u'x');
    Make(text, 100, 110);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{2, 5});
    ASSERT_NE(code, 0u) << LastMessage();
    // The range was given from the start of the paragraph, {2, 5}, and is read back in page
    // positions: 100 + 2 and 100 + 5.
    EXPECT_EQ(CodeRange(code), (_LS_COUNTRANGE{102, 105}));
    EXPECT_EQ(Bits(102), 0x800u);
    // The end is exclusive, so the closing mark sits on letter 104 and not on 105. Letters between
    // the two ends carry none.
    EXPECT_EQ(Bits(104), 0x1000u);
    EXPECT_EQ(Bits(103), 0u);
    EXPECT_EQ(FieldCodes(para), (Walked{{code, {2, 5}}}));
    uint32_t type = 9;
    int32_t param = 9;
    EXPECT_EQ(L_LFCGetType(code, &type), L_OK);
    EXPECT_EQ(L_LFCGetIntParam1(code, &param), L_OK);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(param, 0);
    EXPECT_EQ(CodeCounter(code), 0);
    EXPECT_EQ(L_LFCSetType(code, static_cast<_LE_FIELDCODETYPE>(7)), L_OK);
    EXPECT_EQ(L_LFCGetType(code, &type), L_OK);
    EXPECT_EQ(type, 7u);
    // A field code starting before the paragraph walks with a negative first.
    ASSERT_EQ(L_LFCSetRange(code, _LS_COUNTRANGE{98, 101}), L_OK);
    // L_LFCSetRange takes page positions, unlike L_LPAddLFieldCode. With the paragraph at 100,
    // {98, 101} becomes {-2, 1}; this walk does not clamp to the paragraph.
    EXPECT_EQ(FieldCodes(para), (Walked{{code, {-2, 1}}}));
    EXPECT_EQ(Bits(102) | Bits(104), 0u) << "the old range's marks went with it";
    EXPECT_EQ(Bits(98), 0x800u);
    EXPECT_EQ(Bits(100), 0x1000u);
    EXPECT_EQ(L_LFCCloseLFieldCode(code), L_OK);
}

TEST_F(Content, RefusedRangesChangeNothing) {
    Make(u"abcdefghij", 2, 8);
    const size_t ranges = Ranges();
    const size_t objects = Table()->GetEntryCount();
    // Outside the page; reversed.
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{5, 11}, _LS_COUNTRANGE{-3, 1}, _LS_COUNTRANGE{4, 3}}) {
        // These count from the paragraph's start at 2, so {5, 11} means 7 to 13 on a page of ten
        // letters, and {-3, 1} begins at -1. The function returns an id, so refusal shows as 0 and
        // the reason is found in LastCode.
        EXPECT_EQ(L_LPAddLFieldCode(para, bad), 0u);
        EXPECT_EQ(LastCode(), L_ERROR_RANGE) << bad;
    }
    EXPECT_EQ(Table()->GetEntryCount(), objects) << "no field code is left behind";
    EXPECT_EQ(Ranges(), ranges);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    // Covers page letters 3 and 4. The cross reference set next covers 4 and 5, so letter 4
    // carries marks of both kinds.
    const _LS_OBJID f = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 3});
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{4, 6}), L_OK);
    const std::vector<uint32_t> bits = AllBits();
    const size_t held = Ranges();
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 11}, _LS_COUNTRANGE{-1, 2}, _LS_COUNTRANGE{6, 5}}) {
        EXPECT_EQ(L_LCRSetRange(x, bad), L_ERROR_RANGE);
        EXPECT_EQ(L_LFCSetRange(f, bad), L_ERROR_RANGE);
        // A new line is made each round, yet the number of ranges must stay the same: a line
        // brings no range until one is set successfully.
        EXPECT_EQ(L_LTLSetRange(L_LPAddLTextLine(para), bad), L_ERROR_RANGE);
    }
    EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{4, 6}));
    EXPECT_EQ(CodeRange(f), (_LS_COUNTRANGE{3, 5}));
    EXPECT_EQ(AllBits(), bits);
    EXPECT_EQ(Ranges(), held);
    // An empty range is kept without marks, and gives none back.
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{7, 7}), L_OK);
    EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{7, 7}));
    EXPECT_EQ(Bits(4), 0x1000u) << "the field code's mark stays";
    EXPECT_EQ(Bits(5) | Bits(6) | Bits(7), 0u);
    ASSERT_EQ(L_LCRDeleteLCrossRef(x), L_OK);
    // Deleting a reference with an empty range must not clear marks on letters that belong to
    // others.
    EXPECT_EQ(Bits(3), 0x800u);
}

TEST_F(Content, CrossReferenceMarksComeAndGoWithItsRangeAndOtherBitsStay) {
    Make(u"abcdefghijklmnopqrstuvwxyz", 0, 26);
    // Bits set beforehand by someone else. Marks have to be added and removed bit by bit; writing
    // whole values would lose them.
    ASSERT_EQ(L_PPGSetMakeUpBits(ppg, 10, 0x5), L_OK);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_NE(x, 0u);
    EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{0, 0}));
    // A reference without a range still answers with success and {0, 0}; the message tells this
    // apart from a range that was set to {0, 0}.
    EXPECT_EQ(LastMessage(), "Null Range Id");
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{10, 15}), L_OK);
    // The opening mark 0x2000 joined to the 0x5 that was there. The closing mark is on letter 14,
    // the last one before the exclusive end.
    EXPECT_EQ(Bits(10), 0x2005u);
    EXPECT_EQ(Bits(14), 0x4000u);
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{20, 25}), L_OK);
    EXPECT_EQ(Bits(10), 0x5u) << "the old marks are taken off";
    EXPECT_EQ(Bits(14), 0u);
    EXPECT_EQ(Bits(20), 0x2000u);
    EXPECT_EQ(Bits(24), 0x4000u);
    const size_t held = Ranges();
    ASSERT_EQ(L_LCRDeleteLCrossRef(x), L_OK);
    EXPECT_EQ(Bits(20) | Bits(24), 0u);
    EXPECT_EQ(Bits(10), 0x5u);
    // The move from 10 to 20 kept one range in use, so the deletion lowers the count by exactly
    // one.
    EXPECT_EQ(Ranges(), held - 1);
    uint32_t n = 9;
    EXPECT_EQ(L_LPGetNumberOfLCrossRef(para, &n), L_OK);
    EXPECT_EQ(n, 0u);
}

TEST_F(Content, TargetsCountTheCrossReferencesThatPointAtThem) {
    Make(u"abcdefghij", 0, 10);
    const _LS_OBJID other = AddPara(0, 5);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 2});
    const _LS_OBJID line = L_LPAddLTextLine(para);
    const _LS_OBJID pic = L_LAAddLPic(area);
    ASSERT_NE(pic, 0u);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    const _LS_OBJID y = L_LPAddLCrossRef(para);
    _LS_OBJID target = 9;
    EXPECT_EQ(L_LCRGetObjectId(x, &target), L_OK);
    EXPECT_EQ(target, 0u);
    ASSERT_EQ(L_LCRSetObjectId(x, code), L_OK);
    ASSERT_EQ(L_LCRSetObjectId(y, code), L_OK);
    // Each target keeps the number of references that point at it, and both x and y do so now.
    EXPECT_EQ(CodeCounter(code), 2);
    // Moving a reference releases the old target and takes the new one: the field code goes from 2
    // to 1, the other paragraph from 0 to 1.
    ASSERT_EQ(L_LCRSetObjectId(x, other), L_OK);
    EXPECT_EQ(CodeCounter(code), 1);
    EXPECT_EQ(ParaCounter(other), 1u);
    ASSERT_EQ(L_LCRSetObjectId(x, other), L_OK) << "the same target again";
    EXPECT_EQ(ParaCounter(other), 1u);
    // Another kind of object, or none, is refused and nothing changes.
    for (_LS_OBJID bad : {area, line, _LS_OBJID{0}, lpg}) {
        // In this test a field code, a paragraph and a picture are accepted. The kind must be
        // checked before the old target is released, or a refusal would lower its count.
        EXPECT_EQ(L_LCRSetObjectId(x, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "Bad obj Type");
    }
    EXPECT_EQ(L_LCRGetObjectId(x, &target), L_OK);
    EXPECT_EQ(target, other);
    EXPECT_EQ(ParaCounter(other), 1u);
    ASSERT_EQ(L_LCRSetObjectId(x, pic), L_OK);
    uint32_t picCount = 0;
    EXPECT_EQ(L_LPIGetCrossRefCounter(pic, &picCount), L_OK);
    EXPECT_EQ(picCount, 1u);
    EXPECT_EQ(ParaCounter(other), 0u);
    // Deleting a reference releases its target, so the count goes from 1 to 0.
    ASSERT_EQ(L_LCRDeleteLCrossRef(y), L_OK);
    EXPECT_EQ(CodeCounter(code), 0);
    // A vanished target is passed over when the cross reference moves on.
    ASSERT_EQ(L_LCRSetObjectId(x, other), L_OK);
    // A target may be deleted while it is still pointed at. The reference is not told, so code
    // that follows it must expect an id without an object.
    ASSERT_EQ(L_LPDeleteLPara(other), L_OK);
    EXPECT_EQ(L_LCRGetObjectId(x, &target), L_OK);
    EXPECT_EQ(target, other) << "the vanished identifier stays until the target changes";
    ASSERT_EQ(L_LCRSetObjectId(x, code), L_OK);
    EXPECT_EQ(CodeCounter(code), 1);
    // A field code released more often than it was taken stays at 0.
    std::vector<std::string> logged;
    // The capture writes into the local vector, so it has to be taken off again before the test
    // ends.
    vantu::test::SetLogCapture([&](const char* line) { logged.emplace_back(line); });
    {
        CVantuTypedPtr<CLLFieldCode> f(code);
        // x was the one reference counted, so the first release goes from 1 to 0 in silence and
        // the second finds 0 already.
        f->ReleaseCrossRef();
        f->ReleaseCrossRef();
    }
    vantu::test::SetLogCapture(nullptr);
    EXPECT_EQ(CodeCounter(code), 0);
    size_t below = 0;
    // Each matching line adds 1, as the comparison gives a bool.
    for (const std::string& line : logged)
        below += line.find("Cross reference counter below 0") != std::string::npos;
    EXPECT_EQ(below, 1u) << "the release at 0 is logged, the one before is not";
    // Deleting the field code leaves the cross reference's target; it is passed over later.
    ASSERT_EQ(L_LFCDeleteLFieldCode(code), L_OK);
    // Neither the missing field code nor the count lost with it may stop the deletion of x.
    EXPECT_EQ(L_LCRDeleteLCrossRef(x), L_OK);
}

TEST_F(Content, CountersAndTargetsSurviveReopeningUnderAnotherSlot) {
    Make(u"abcdefghij", 0, 10);
    const _LS_OBJID other = AddPara(0, 5);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 2});
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    const _LS_OBJID y = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetObjectId(x, code), L_OK);
    ASSERT_EQ(L_LCRSetObjectId(y, other), L_OK);
    static const VWCHAR kUrl[] = u"https://example.org/a";
    ASSERT_EQ(L_LCRSetURL(x, kUrl), L_OK);
    // Another file takes the slot, so that the page comes back in another one.
    const uint16_t before = VantuIdSlot(hdr);
    L_CloseVantuPage(hdr);
    // The new page occupies the slot that was just given up. The assertion below makes sure of it,
    // since with the same slot the test would prove nothing.
    const _LS_OBJID blocker = L_NewVantuPage(dir.wfile("blocker.qzt").c_str(), 0);
    ASSERT_NE(blocker, 0u);
    hdr = L_OpenVantuPage(dir.wfile(path).c_str(), 0);
    ASSERT_NE(hdr, 0u);
    ASSERT_NE(VantuIdSlot(hdr), before);
    // Translates an id from before the reopen: page and local part stay, and the slot is the one
    // the file has now.
    auto here = [&](_LS_OBJID id) {
        return VantuMakeId(VantuIdSlot(hdr), VantuIdPage(id), VantuIdLocal(id));
    };
    EXPECT_EQ(CodeCounter(here(code)), 1);
    EXPECT_EQ(ParaCounter(here(other)), 1u);
    _LS_OBJID target = 0;
    EXPECT_EQ(L_LCRGetObjectId(here(x), &target), L_OK);
    // The stored target cannot carry the old slot; it is completed with the slot of the page it is
    // read from.
    EXPECT_EQ(target, here(code));
    const VWCHAR* url = nullptr;
    EXPECT_EQ(L_LCRGetURL(here(x), &url), L_OK);
    EXPECT_EQ(std::u16string(url), kUrl);
    ASSERT_EQ(L_LCRDeleteLCrossRef(here(x)), L_OK);
    // The release also has to find its target through the new slot.
    EXPECT_EQ(CodeCounter(here(code)), 0);
    ASSERT_EQ(L_LCRSetObjectId(here(y), here(code)), L_OK);
    EXPECT_EQ(ParaCounter(here(other)), 0u);
    EXPECT_EQ(CodeCounter(here(code)), 1);
    L_CloseVantuPage(blocker);
}

TEST_F(Content, DeletingAParagraphTakesItsChildrenRangesMarksAndCountsAway) {
    Make(u"abcdefghij", 0, 10);
    const _LS_OBJID other = AddPara(0, 5);
    const size_t ranges = Ranges();
    const _LS_OBJID line = L_LPAddLTextLine(para);
    ASSERT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{0, 4}), L_OK);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 3});
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{5, 8}), L_OK);
    ASSERT_EQ(L_LCRSetObjectId(x, other), L_OK);
    // One range each for the line, the field code and the cross reference; the new objects
    // themselves are not counted here.
    ASSERT_EQ(Ranges(), ranges + 3);
    ASSERT_EQ(L_LPDeleteLPara(para), L_OK) << LastMessage();
    for (_LS_OBJID gone : {line, code, x}) EXPECT_FALSE(L_IsValidObj(gone));
    EXPECT_EQ(Ranges(), ranges - 1) << "the paragraph's own range and its children's ranges are gone";
    // The field code had marked letters 1 and 2, the cross reference 5 and 7.
    EXPECT_EQ(AllBits(), std::vector<uint32_t>(10, 0u));
    // The children are deleted as if one by one, so the cross reference also releases its target
    // in the other paragraph.
    EXPECT_EQ(ParaCounter(other), 0u);
}

TEST_F(Content, ResetLinksClearsTheLinksAndTheTargets) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID other = AddPara(0, 3);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetObjectId(x, other), L_OK);
    ASSERT_EQ(L_LPSetNextLPara(para, other), L_OK);
    ASSERT_EQ(L_LPSetPrevLPara(para, other), L_OK);
    ASSERT_EQ(L_LPSetDParaAttrId(para, lpg), L_OK);
    {
        CVantuTypedPtr<CLLPara> p(para);
        // Done on the object, inside a scope that gives the lock back. The links are simply set to
        // null without visiting what they point at, which is why the target's counter stays at 1.
        p->ResetLinks();
    }
    _LS_OBJID id = 9;
    for (auto get : {L_LPGetNextLPara, L_LPGetPrevLPara, L_LPGetDParaAttrId}) {
        EXPECT_EQ(get(para, &id), L_OK);
        EXPECT_EQ(id, 0u);
    }
    EXPECT_EQ(L_LCRGetObjectId(x, &id), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(ParaCounter(other), 1u) << "a reset leaves the counters";
}

// ---- links and values -----------------------------------------------------------------------------------

TEST_F(Content, LinksComeBackWholeAndVanishWithTheirObjects) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID other = AddPara(0, 3);
    ASSERT_EQ(L_LPSetNextLPara(para, other), L_OK);
    ASSERT_EQ(L_LPSetDParaAttrId(para, other), L_OK);
    {
        CVantuTypedPtr<CLLPara> p(para);
        EXPECT_EQ(VantuIdPage(p->Next()), 0u) << "a link into the own page is kept with page 0";
    }
    _LS_OBJID id = 0;
    EXPECT_EQ(L_LPGetNextLPara(para, &id), L_OK);
    // The getter fills slot and page in again, so the caller gets the same full id it passed in.
    EXPECT_EQ(id, other);
    Reopen();
    EXPECT_EQ(L_LPGetNextLPara(para, &id), L_OK);
    EXPECT_EQ(id, other);
    ASSERT_EQ(L_LPDeleteLPara(other), L_OK);
    for (auto get : {L_LPGetNextLPara, L_LPGetDParaAttrId}) {
        // A link to a deleted paragraph reads as 0, unlike a cross reference's target, which keeps
        // the vanished id until it is changed.
        EXPECT_EQ(get(para, &id), L_OK);
        EXPECT_EQ(id, 0u);
    }
}

TEST_F(Content, ValuesRoundTripThroughFilesAtEveryVersion) {
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    struct Case {
        uint32_t version;
        // Tells which values the version's record has room for. The others are accepted by the
        // setters but come back as defaults after the reopen.
        bool textShape, pixels;
    } cases[] = {
        {L_VANTU_VERSION, true, true}, {0x1010, true, false}, {kOld, false, false}, {kOldest, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Make(u"abcdef", 0, 6, c.version);
        ASSERT_EQ(L_LPSetSparse(para, 3), L_OK);
        ASSERT_EQ(L_LPSetShape(para, _LS_SHAPE{{0, 0, 9, 9}, 2, rects}), L_OK);
        ASSERT_EQ(L_LPSetTextShape(para, _LS_SHAPE{{1, 1, 8, 8}, 1, rects + 1}), L_OK);
        ASSERT_EQ(L_LPSetPixelRange(para, 11, 22), L_OK);
        _LS_DROPCAP drop{};
        drop.Distance = 144;
        ASSERT_EQ(L_LPSetDropCap(para, drop), L_OK);
        Reopen();
        uint32_t sparse = 0;
        EXPECT_EQ(L_LPGetSparse(para, &sparse), L_OK);
        EXPECT_EQ(sparse, 3u);
        _LS_SHAPE shape{};
        EXPECT_EQ(L_LPGetShape(para, &shape), L_OK);
        ASSERT_EQ(shape.count, 2);
        EXPECT_EQ(shape.rects[1].bottom, 8);
        EXPECT_EQ(L_LPGetTextShape(para, &shape), L_OK);
        // `shape` still holds the two rectangles from before, so the 0 expected for older files
        // must really be written by the call.
        EXPECT_EQ(shape.count, c.textShape ? 1 : 0);
        int32_t top = 0;
        EXPECT_EQ(L_LPGetPixelRange(para, &top, nullptr), L_OK);
        // A file without pixel bounds gives the -1 of a new paragraph.
        EXPECT_EQ(top, c.pixels ? 11 : -1);
        uint32_t isSet = 0;
        drop = _LS_DROPCAP{};
        // The final 0 leaves the paragraph style out, so isSet speaks of the paragraph's own drop
        // cap.
        EXPECT_EQ(L_LPGetDropCap(para, &drop, &isSet, 0), L_OK);
        EXPECT_EQ(isSet, 1u);
        EXPECT_EQ(drop.Distance, 144);
        // Closes the page before the next round makes another one.
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Content, AFileOpenedReadOnlyRefusesEveryChange) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID line = L_LPAddLTextLine(para);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 2});
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{2, 4}), L_OK);
    ASSERT_EQ(L_LCRSetObjectId(x, code), L_OK);
    // The argument 1 opens the file for reading only. The ids stay usable, so the calls below fail
    // for this reason and not for a bad id.
    Reopen(1);
    const std::vector<uint32_t> bits = AllBits();
    const _LS_SHAPE shape{};
    // The first two entries return an id, the rest an error code. The loop below tells them apart
    // by position, so a further function that returns an id belongs at the front and the limit of
    // 2 must follow.
    const std::vector<RECERR> results = {
        static_cast<RECERR>(L_LPAddLTextLine(para)),
        static_cast<RECERR>(L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 1})),
        L_LPInsertThisLTextLine(para, 0),
        L_LPChangeTextElementOrder(para, line, line),
        L_LPSetSparse(para, 1),
        L_LPSetShape(para, shape),
        L_LPSetPixelRange(para, 1, 2),
        L_LPSetNextLPara(para, 0),
        L_LPSetDropCap(para, _LS_DROPCAP{}),
        L_LTLSetRange(line, _LS_COUNTRANGE{0, 1}),
        L_LTLSetShadow(line, _LS_SHADOW{}),
        L_LTLDeleteLTextLine(line),
        L_LCRSetRange(x, _LS_COUNTRANGE{0, 1}),
        L_LCRSetObjectId(x, para),
        L_LCRSetURL(x, u"u"),
        L_LCRDeleteLCrossRef(x),
        L_LFCSetType(code, L_FC_PAGENUMBER),
        L_LFCSetIntParam1(code, 1),
        L_LFCDeleteLFieldCode(code),
    };
    for (size_t i = 0; i < results.size(); ++i) {
        if (i < 2)
            EXPECT_EQ(results[i], 0) << i;
        else
            EXPECT_EQ(results[i], L_ERROR_READONLY) << i;
    }
    EXPECT_EQ(AllBits(), bits);
    // x was to be aimed at the paragraph; the refusal has to come before either counter is
    // touched.
    EXPECT_EQ(CodeCounter(code), 1);
    EXPECT_EQ(ParaCounter(para), 0u);
}

TEST_F(Content, EveryFamilyKeepsTheCallProtocol) {
    Make(u"abc", 0, 3);
    const _LS_OBJID line = L_LPAddLTextLine(para);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    _LS_COUNTRANGE r{};
    _LS_OBJID id = 0;
    // Each family checks the object's type before it reads it, even though a text line and a
    // paragraph both have a text range.
    EXPECT_EQ(L_LTLGetRange(para, &r), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LCRGetRange(line, &r), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LFCGetRange(x, &r), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LPNextLFieldCode(line, &r, &id, nullptr), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LTLGetRange(0, &r), L_ERROR_OBJID);
    EXPECT_EQ(L_LTLGetRange(line, nullptr), L_ERROR_PARAMETER);
    // Close only what the caller opened.
    EXPECT_EQ(Locks(line), 1);
    EXPECT_EQ(L_LTLCloseLTextLine(line), L_OK);
    // The second close also reports success but takes nothing away, so the count stays at 0 and
    // does not go below.
    EXPECT_EQ(L_LTLCloseLTextLine(line), L_OK);
    EXPECT_EQ(Locks(line), 0);
    EXPECT_EQ(L_LCROpenLCrossRef(x), L_OK);
    // One lock is left from the creation of x, the other comes from the open call.
    EXPECT_EQ(Locks(x), 2);
    L_QuitVantu();
    // After the library is shut down this check comes first; the ids are no longer looked at.
    // Functions that return an id answer 0.
    EXPECT_EQ(L_LTLGetRange(line, &r), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LCRGetRange(x, &r), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LPAddLTextLine(para), 0u);
}

// ---- text lines ---------------------------------------------------------------------------------------

TEST_F(Content, ATextLineHoldsItsParagraphWhileLockedAndNeedsOneAboveIt) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID line = L_LPAddLTextLine(para);
    ASSERT_EQ(L_LTLCloseLTextLine(line), L_OK);
    const int32_t paraLocks = Locks(para);
    {
        CVantuTypedPtr<CLLTextLine> l(line);
        // A typed pointer locks the line together with the paragraph above it, so the paragraph
        // cannot be unloaded while the line is being used.
        EXPECT_EQ(Locks(para), paraLocks + 1);
        EXPECT_EQ(l->HeldParaId(), para);
    }
    EXPECT_EQ(Locks(para), paraLocks);
    EXPECT_EQ(L_LTLOpenLTextLine(line), L_OK);
    // Opening through the exported function locks the line alone, which is a difference to the
    // typed pointer above.
    EXPECT_EQ(Locks(para), paraLocks) << "the caller's own lock does not keep the paragraph";
    EXPECT_EQ(L_LTLCloseLTextLine(line), L_OK);
    EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    // A damaged parent chain: the line's parent is an area, or the line itself.
    for (bool self : {false, true}) {
        Make(u"abcdef", 0, 6);
        const _LS_OBJID broken = L_LPAddLTextLine(para);
        ASSERT_EQ(L_LTLCloseLTextLine(broken), L_OK);
        {
            CVantuTypedPtr<CLLTextLine> l(broken);
            // Writes the damage into the object itself. With the line as its own parent, a search
            // upwards that does not look out for circles would not come to an end.
            l->SetParentId(self ? VantuIdLocal(broken) : VantuIdLocal(area));
            l->MarkModified();
        }
        // The wrong parent takes effect when the line is loaded anew, so the page has to go
        // through the file first.
        Reopen();
        _LS_COUNTRANGE r{};
        EXPECT_EQ(L_LTLGetRange(broken, &r), L_ERROR_OBJID) << self;
        EXPECT_EQ(LastMessage(), "Bad localId");
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Content, TextLineDecorationAndItsRecordAtEveryVersion) {
    struct Case {
        uint32_t version;
        // The size in bytes of the line's own part. New layout: range id, reserved word, rectangle
        // 4, four sides of 3, shadow 2, pattern 2, colour 1, corner 2, together 25 words. Old
        // layout: two anchors and the rectangle, 6 words.
        size_t tail;
        bool decorated;
        _LS_COUNTRANGE fresh;
    } cases[] = {{L_VANTU_VERSION, 100, true, {0, 0}},
                 {0x1010, 100, true, {0, 0}},
                 {0x100F, 24, false, {-1, -1}},
                 {kOldest, 24, false, {-1, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Make(u"abcdefgh", 0, 8, c.version);
        const _LS_OBJID line = L_LPAddLTextLine(para);
        // A line without a range reads as {0, 0} where ranges are stored by id and as {-1, -1}
        // where they are stored as anchors.
        EXPECT_EQ(LineRange(line), c.fresh);
        _LS_BORDER border{};
        EXPECT_EQ(L_LTLGetBorder(line, &border), L_OK);
        EXPECT_EQ(border.left.style, L_LS_NO);
        EXPECT_EQ(border.left.width, 20);
        _LS_PATTERN pattern{};
        EXPECT_EQ(L_LTLGetPattern(line, &pattern), L_OK);
        EXPECT_EQ(pattern.type, L_P_NONE);
        EXPECT_EQ(pattern.color, 0xFF000002u);
        // Each side given as L_LS_NOSET keeps its value.
        _LS_BORDER given = border;
        given.top = _LS_LINEATTR{L_LS_SIMPLE, 40, 0x123456};
        given.bottom.style = L_LS_NOSET;
        // The 99 must be ignored along with the style; the width of 20 is looked for after the
        // reopen.
        given.bottom.width = 99;
        ASSERT_EQ(L_LTLSetBorder(line, given), L_OK);
        ASSERT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{2, 5}), L_OK);
        ASSERT_EQ(L_LTLSetBoundingRect(line, tagRECT{1, 2, 3, 4}), L_OK);
        ASSERT_EQ(L_LTLSetShadow(line, _LS_SHADOW{static_cast<_LE_RECTCORNER>(2), 5}), L_OK);
        ASSERT_EQ(L_LTLSetPattern(line, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(3), 7}), L_OK);
        ASSERT_EQ(L_LTLSetBackgroundColor(line, 0x42), L_OK);
        ASSERT_EQ(L_LTLSetRoundCorner(line, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 9}), L_OK);
        CLObjData buf;
        // The buffer's version decides which layout Write produces, so it is set before writing,
        // and again on the buffers that are read below.
        buf.SetVersion(c.version);
        {
            CVantuTypedPtr<CLLTextLine> l(line);
            l->Write(buf);
        }
        const std::vector<uint32_t> words = vtest::Words(buf, 32);
        ASSERT_EQ(words.size() * 4, c.tail);
        if (c.decorated) {
            EXPECT_NE(words[0], 0u) << "the range id";
            EXPECT_EQ(words[1], 0u) << "the reserved word";
            // The rectangle comes first, then the sides as style, width and colour, beginning with
            // the top one.
            EXPECT_EQ(std::vector<uint32_t>(words.begin() + 2, words.begin() + 9),
                      (std::vector<uint32_t>{1, 2, 3, 4, static_cast<uint32_t>(L_LS_SIMPLE), 40, 0x123456}));
            // Index 18 follows 2 leading words, 4 of the rectangle and 12 of the border. From here
            // on come shadow, pattern, background colour and round corner.
            EXPECT_EQ(std::vector<uint32_t>(words.begin() + 18, words.end()),
                      (std::vector<uint32_t>{2, 5, 3, 7, 0x42, 5, 9}));
        } else {
            EXPECT_NE(words[0], 0u) << "begin anchor";
            EXPECT_NE(words[1], 0u) << "end anchor";
            EXPECT_EQ(std::vector<uint32_t>(words.begin() + 2, words.end()),
                      (std::vector<uint32_t>{1, 2, 3, 4}));
        }
        // Damaged: every cut of the record is refused cleanly.
        for (size_t keep = 0; keep < words.size(); ++keep) {
            CLObjData cut;
            cut.SetVersion(c.version);
            vtest::FreshRecord(cut, OBJTYP_LTEXTLINE, 77,
                               std::vector<uint32_t>(words.begin(), words.begin() + keep));
            const auto failure = vtest::Catch([&] { CLLTextLine l(Table(), cut); });
            EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
        }
        Reopen();
        EXPECT_EQ(LineRange(line), (_LS_COUNTRANGE{2, 5}));
        EXPECT_EQ(L_LTLGetBorder(line, &border), L_OK);
        // The old layout has no place for the decoration, so the border is back at its default
        // width of 20. The bounding rectangle is part of both layouts and survives.
        EXPECT_EQ(border.top.width, c.decorated ? 40 : 20);
        EXPECT_EQ(border.bottom.width, 20);
        uint32_t color = 0;
        EXPECT_EQ(L_LTLGetBackgroundColor(line, &color), L_OK);
        EXPECT_EQ(color, c.decorated ? 0x42u : 0xFF000002u);
        tagRECT rect{};
        EXPECT_EQ(L_LTLGetBoundingRect(line, &rect), L_OK);
        EXPECT_EQ(rect.bottom, 4);
        _LS_ROUNDCORNER corner{};
        EXPECT_EQ(L_LTLGetRoundCorner(line, &corner), L_OK);
        EXPECT_EQ(corner.radius, c.decorated ? 9 : 0);
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Content, OldFilesKeepRangesAsAnchorsThatFollowTheLetters) {
    for (uint32_t version : {kOld, kOldest}) {
        SCOPED_TRACE(version);
        Make(u"abcdefghij", 0, 10, version);
        const _LS_OBJID line = L_LPAddLTextLine(para);
        const _LS_OBJID x = L_LPAddLCrossRef(para);
        EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{-1, -1}));
        const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{6, 8});
        ASSERT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{0, 5}), L_OK);
        ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{3, 5}), L_OK);
        ASSERT_EQ(L_LFCSetIntParam1(code, 42), L_OK);
        const std::vector<_LS_LETTER> two = lptest::Text(u"XY");
        // The anchors hang on letters and not on numbers: two letters put in front move {0, 5} to
        // {2, 7}, {3, 5} to {5, 7} and {6, 8} to {8, 10}.
        ASSERT_EQ(L_PPGInsertBeforeLetters(ppg, 0, two.data(), 2), L_OK);
        EXPECT_EQ(LineRange(line), (_LS_COUNTRANGE{2, 7}));
        EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{5, 7}));
        EXPECT_EQ(CodeRange(code), (_LS_COUNTRANGE{8, 10}));
        uint32_t length = 0;
        {
            CVantuTypedPtr<CLLTextLine> l(line);
            l->GetTextLength(&length);
            std::u16string text;
            l->GetText(text);
            // The range has moved, but the line still covers the same five letters.
            EXPECT_EQ(text, u"abcde");
        }
        EXPECT_EQ(length, 5u);
        Reopen();
        EXPECT_EQ(CrossRange(x), (_LS_COUNTRANGE{5, 7}));
        EXPECT_EQ(CodeRange(code), (_LS_COUNTRANGE{8, 10}));
        int32_t param = 9;
        EXPECT_EQ(L_LFCGetIntParam1(code, &param), L_OK);
        EXPECT_EQ(param, 0) << "a file this old keeps no parameter";
        ASSERT_EQ(L_LFCDeleteLFieldCode(code), L_OK);
        // The marks moved along with their letters, so they must be removed at 8 and 9, not where
        // they were first set.
        EXPECT_EQ(Bits(8) | Bits(9), 0u);
        ASSERT_EQ(L_LCRDeleteLCrossRef(x), L_OK);
        EXPECT_EQ(Bits(5) | Bits(6), 0u);
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Content, FieldCodeAndCrossReferenceRecordsRoundTripAndRefuseDamage) {
    struct Case {
        uint32_t version;
        bool ranged, param;
    } cases[] = {{L_VANTU_VERSION, true, true},
                 {0x100F, false, true},
                 {kNoParam, false, false},
                 {kOldest, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        Make(u"abcdefghij", 0, 10, c.version);
        const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{1, 3});
        const _LS_OBJID x = L_LPAddLCrossRef(para);
        ASSERT_EQ(L_LFCSetType(code, L_FC_REFERENCED), L_OK);
        ASSERT_EQ(L_LFCSetIntParam1(code, -7), L_OK);
        ASSERT_EQ(L_LCRSetObjectId(x, code), L_OK);
        ASSERT_EQ(L_LCRSetURL(x, u"ab"), L_OK);
        CLObjData fc, xr;
        fc.SetVersion(c.version);
        xr.SetVersion(c.version);
        {
            CVantuTypedPtr<CLLFieldCode> f(code);
            f->Write(fc);
            CVantuTypedPtr<CLLCrossRef> r(x);
            r->Write(xr);
        }
        const std::vector<uint32_t> fw = vtest::Words(fc, 32);
        const std::vector<uint32_t> xw = vtest::Words(xr, 32);
        // The range takes one word as an id and two as a pair of anchors, which shifts the fields
        // behind it.
        const size_t range = c.ranged ? 1 : 2;
        // Type, range, counter and, where the version has it, the parameter. The newest layout and
        // the two oldest both come to 4 words with different contents, so the size does not tell
        // them apart.
        ASSERT_EQ(fw.size(), 1 + range + 1 + (c.param ? 1 : 0));
        EXPECT_EQ(fw[0], static_cast<uint32_t>(L_FC_REFERENCED));
        EXPECT_EQ(fw[1 + range], 1u) << "the counter";
        if (c.param) {
            EXPECT_EQ(fw.back(), static_cast<uint32_t>(-7));
        }
        // Range ids, the target as 8 bytes, the URL as a count and units (two units: one word).
        ASSERT_EQ(xw.size(), range + 2 + 1 + 1);
        // The target is held without a slot: the local id is in the second of its two words. That
        // lets it survive a reopen in another slot.
        EXPECT_EQ(xw[range + 1], VantuIdLocal(code));
        EXPECT_EQ(xw[range + 2], 2u);
        // Two 16-bit units share one word, the first in the lower half: 0x0061 is 'a', 0x0062 is
        // 'b'. No terminating zero is stored.
        EXPECT_EQ(xw[range + 3], 0x00620061u);
        // Cuts inside the range, the target, the length and the text must each make the
        // constructor throw; a half-read object must not result.
        for (size_t keep = 0; keep < xw.size(); ++keep) {
            CLObjData cut;
            cut.SetVersion(c.version);
            vtest::FreshRecord(cut, OBJTYP_LCROSSREF, 77,
                               std::vector<uint32_t>(xw.begin(), xw.begin() + keep));
            const auto failure = vtest::Catch([&] { CLLCrossRef r(Table(), cut); });
            EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
        }
        for (size_t keep = 0; keep < fw.size(); ++keep) {
            CLObjData cut;
            cut.SetVersion(c.version);
            vtest::FreshRecord(cut, OBJTYP_LFIELDCODE, 77,
                               std::vector<uint32_t>(fw.begin(), fw.begin() + keep));
            const auto failure = vtest::Catch([&] { CLLFieldCode f(Table(), cut); });
            EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
        }
        // A URL longer than its record.
        std::vector<uint32_t> bad = xw;
        // At two bytes a unit this asks for 0xFFFFFFE0 bytes, which is negative as a signed 32-bit
        // number. The length has to be checked against what the record still holds.
        bad[range + 2] = 0x7FFFFFF0u;
        CLObjData rec;
        rec.SetVersion(c.version);
        vtest::FreshRecord(rec, OBJTYP_LCROSSREF, 77, bad);
        EXPECT_NE(vtest::Catch([&] { CLLCrossRef r(Table(), rec); }).code, 0);
        Reopen();
        uint32_t type = 0;
        int32_t param = 9;
        EXPECT_EQ(L_LFCGetType(code, &type), L_OK);
        EXPECT_EQ(type, static_cast<uint32_t>(L_FC_REFERENCED));
        EXPECT_EQ(L_LFCGetIntParam1(code, &param), L_OK);
        EXPECT_EQ(param, c.param ? -7 : 0);
        EXPECT_EQ(CodeCounter(code), 1);
        EXPECT_EQ(CodeRange(code), (_LS_COUNTRANGE{1, 3}));
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Content, LineWalksGiveWhatLiesOnTheLineRelativeToIt) {
    // Paragraph [10, 30) of the page; lines [10, 20) and [20, 30).
    Make(std::u16string(40, u'x'), 10, 30);
    const _LS_OBJID first = L_LPAddLTextLine(para);
    const _LS_OBJID second = L_LPAddLTextLine(para);
    ASSERT_EQ(L_LTLSetRange(first, _LS_COUNTRANGE{10, 20}), L_OK);
    ASSERT_EQ(L_LTLSetRange(second, _LS_COUNTRANGE{20, 30}), L_OK);
    // Paragraph-relative: one on the first line, one across both, one on the second.
    const _LS_OBJID a = L_LPAddLFieldCode(para, _LS_COUNTRANGE{2, 4});
    const _LS_OBJID across = L_LPAddLFieldCode(para, _LS_COUNTRANGE{8, 13});
    const _LS_OBJID c = L_LPAddLFieldCode(para, _LS_COUNTRANGE{15, 17});
    ASSERT_NE(c, 0u);
    EXPECT_EQ(LineCodes(first), (Walked{{a, {2, 4}}}))
        << "the code across the lines ends the first line's walk";
    // The code that began on the first line is cut at the start of this one: 18 to 23 becomes 20
    // to 23, which is {0, 3} on the line.
    EXPECT_EQ(LineCodes(second), (Walked{{across, {0, 3}}, {c, {5, 7}}}));
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetRange(x, _LS_COUNTRANGE{18, 23}), L_OK);
    const _LS_OBJID y = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetRange(y, _LS_COUNTRANGE{25, 26}), L_OK);
    // Here the walks differ: a cross reference that runs over the end is given with its part on
    // the line, 18 to 20, where a field code in the same place is left out.
    EXPECT_EQ(LineRefs(first), (Walked{{x, {8, 10}}})) << "cut at the line's end";
    EXPECT_EQ(LineRefs(second), (Walked{{x, {0, 3}}, {y, {5, 6}}}));
    // Word infos of the page over the paragraph and over the lines.
    const _LS_OBJID w1 = L_PPGAddPWordInfo(ppg);
    const _LS_OBJID w2 = L_PPGAddPWordInfo(ppg);
    ASSERT_EQ(L_PWISetRange(w1, _LS_COUNTRANGE{5, 12}), L_OK);
    ASSERT_EQ(L_PWISetRange(w2, _LS_COUNTRANGE{22, 24}), L_OK);
    EXPECT_EQ(L_LPInitPWordInfoIterator(para), L_OK);
    std::vector<std::pair<_LS_OBJID, _LS_COUNTRANGE>> words;
    for (int guard = 0; guard < 10; ++guard) {
        _LS_OBJID id = 0;
        _LS_COUNTRANGE r{-9, -9};
        // The word info functions take the id before the range, the other way round from the field
        // code and cross reference walks.
        EXPECT_EQ(L_LPNextPWordInfoId(para, &id, &r), L_OK);
        if (!id) break;
        words.emplace_back(id, r);
    }
    // 5 to 12 begins before the paragraph and is cut to 10 to 12, giving {0, 2}. 22 to 24 lies
    // inside and gives {12, 14}.
    EXPECT_EQ(words, (Walked{{w1, {0, 2}}, {w2, {12, 14}}})) << "made relative and clamped to the paragraph";
    auto lineWords = [&](_LS_OBJID line) {
        // The lambda puts the two results into the order LineWalk passes them.
        return LineWalk(line, L_LTLInitPWordInfoIterator, [](_LS_OBJID l, _LS_COUNTRANGE* r, _LS_OBJID* id) {
            return L_LTLNextPWordInfoId(l, id, r);
        });
    };
    // The first word is cut at the line's start, which is also the paragraph's. The second lies at
    // 22 on the page, two letters into its line.
    EXPECT_EQ(lineWords(first), (Walked{{w1, {0, 2}}}));
    EXPECT_EQ(lineWords(second), (Walked{{w2, {2, 4}}}));
}

TEST_F(Content, DumpsNameWhatTheObjectsHold) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID line = L_LPAddLTextLine(para);
    ASSERT_EQ(L_LTLSetRoundCorner(line, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 3}), L_OK);
    const _LS_OBJID code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 2});
    ASSERT_EQ(L_LFCSetType(code, static_cast<_LE_FIELDCODETYPE>(7)), L_OK);
    const _LS_OBJID x = L_LPAddLCrossRef(para);
    ASSERT_EQ(L_LCRSetURL(x, u"u"), L_OK);
    auto dump = [&](auto ptr) {
        // The buffer is filled with zeros, so the text ends at the first zero behind what Dump
        // wrote. The pointer passed in keeps the object locked until the lambda returns.
        std::vector<char> text(4096, '\0');
        ptr->Dump(text.data(), text.size());
        return std::string(text.data());
    };
    const std::string l = dump(CVantuTypedPtr<CLLTextLine>(line));
    EXPECT_NE(l.find("********** CLLTextLine **********\n"), std::string::npos);
    EXPECT_NE(l.find("Text Range Id: "), std::string::npos);
    EXPECT_NE(l.find("RoundCorner: |"), std::string::npos) << l;
    EXPECT_NE(l.find("Border: ("), std::string::npos);
    const std::string f = dump(CVantuTypedPtr<CLLFieldCode>(code));
    // Type 7 can be stored but has no name in the dump, so the fallback text appears.
    EXPECT_NE(f.find("Field Code Type: Unknown Type\n"), std::string::npos) << f;
    EXPECT_NE(f.find("IntParam1: 0\n"), std::string::npos) << f;
    const std::string r = dump(CVantuTypedPtr<CLLCrossRef>(x));
    EXPECT_NE(r.find("URL: u\n"), std::string::npos) << r;
    const std::string p = dump(CVantuTypedPtr<CLLPara>(para));
    for (const char* label : {"Text Line List: ", "Field Code List: ", "Cross Reference List: ",
                              "textShape: ", "pixBottom: -1\n"})
        EXPECT_NE(p.find(label), std::string::npos) << label << p;
    EXPECT_EQ(L_Dump(line), L_OK);
}

} // namespace

namespace {

// The text walk of an output paragraph reads paragraphs and text lines through their ranges and
// the logical page's runs.
TEST_F(Content, TheTextWalkReadsParagraphsAndTextLines) {
    Make(u"abcdefghij", 2, 6);
    const _LS_OBJID line = L_LPAddLTextLine(para);
    // The line's range lies outside that of its paragraph. Its letters must therefore come from
    // the line's own range and not from the paragraph's.
    ASSERT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{7, 10}), L_OK);
    ASSERT_EQ(L_LTLCloseLTextLine(line), L_OK);
    CLTextlikeList list(Table());
    list.Add(para);
    // The list takes both kinds of object by id and has to look up how to read each.
    list.Add(line);
    const std::vector<_LS_COUNTRANGE> runs = lptest::TextRuns(list);
    // Running offsets: the paragraph's four letters, then the line's three.
    EXPECT_EQ(runs, lptest::Ranges({{0, 4}, {4, 7}}));
}

} // namespace

namespace {

TEST_F(Content, AnUnsetDropCapFallsBackOnTheParagraphStyleOnlyWhenAsked) {
    Make(u"abcdef", 0, 6);
    const _LS_OBJID style = L_LPGAddLParaStyle(lpg);
    ASSERT_NE(style, 0u);
    _LS_DROPCAP styled{};
    styled.Distance = 77;
    ASSERT_EQ(L_LPSSetDropCap(style, styled), L_OK);
    ASSERT_EQ(L_LPSCloseLParaStyle(style), L_OK);
    {
        // Linked as the paragraph-style functions link it: by its local id.
        CVantuTypedPtr<CLLPara> p(para);
        p->SetParaStyleId(VantuIdLocal(style));
    }
    _LS_DROPCAP drop{};
    drop.Distance = 5;
    uint32_t isSet = 9;
    EXPECT_EQ(L_LPGetDropCap(para, &drop, &isSet, 0), L_OK);
    // With 0 as the last argument the linked style is not asked, and the 5 in the caller's record
    // stays as it was.
    EXPECT_EQ(isSet, 0u);
    EXPECT_EQ(drop.Distance, 5);
    // The flag is optional, so a caller that wants just the value may pass null.
    EXPECT_EQ(L_LPGetDropCap(para, &drop, nullptr, 1), L_OK);
    EXPECT_EQ(drop.Distance, 77);
    // The paragraph's own drop cap wins.
    _LS_DROPCAP own{};
    own.Distance = 12;
    ASSERT_EQ(L_LPSetDropCap(para, own), L_OK);
    EXPECT_EQ(L_LPGetDropCap(para, &drop, &isSet, 1), L_OK);
    EXPECT_EQ(drop.Distance, 12);
    EXPECT_EQ(isSet, 1u);
    // A style that is gone is forgotten; an object of another kind in its place is not read.
    Make(u"abcdef", 0, 6);
    const _LS_OBJID gone = L_LPGAddLParaStyle(lpg);
    ASSERT_EQ(L_LPSSetDropCap(gone, styled), L_OK);
    for (uint32_t link : {VantuIdLocal(area), VantuIdLocal(gone)}) {
        {
            CVantuTypedPtr<CLLPara> p(para);
            // The first round links an area, an existing object of the wrong kind; the second
            // links a real style.
            p->SetParaStyleId(link);
        }
        if (link == VantuIdLocal(gone)) {
            // Deleted after it was linked, so the paragraph is left with the id of an object that
            // no longer exists.
            ASSERT_EQ(L_LPSDeleteLParaStyle(gone), L_OK);
        }
        drop = _LS_DROPCAP{};
        EXPECT_EQ(L_LPGetDropCap(para, &drop, &isSet, 1), L_OK);
        EXPECT_EQ(isSet, 0u);
        EXPECT_EQ(drop.Distance, 0);
        CVantuTypedPtr<CLLPara> p(para);
        // The dead link has been cleared to 0, while the link to the area stays as it was and is
        // merely not read as a style.
        EXPECT_EQ(p->GetParaStyleId(), link == VantuIdLocal(area) ? link : 0u);
    }
}

} // namespace
