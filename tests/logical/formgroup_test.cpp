// Form groups of a paragraph through their exported functions: their fields and records at every
// file version, their elements, the range, text and walks computed from those elements (nested
// groups included), the locks they hold, their deletion, and damaged files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <algorithm>
#include <string>
#include <unistd.h>
#include <vector>

#include "LogPageTest.h"
#include "VantuDefaults.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuObjects.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "codec/LObjData.h"
#include "blocks/LTextlikeList.h"
#include "core/VantuPtr.h"
#include "logical/LLFormGroup.h"
#include "support/ApiWalk.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

using Id = _LS_OBJID;
using Walked = std::vector<std::pair<Id, _LS_COUNTRANGE>>;
using Elems = std::vector<std::pair<Id, L_OBJTYPE>>;

// The current version, 0x1001 as an early one, and the largest 32-bit number. The tests that loop
// over them expect the same fields and the same record layout for each.
constexpr uint32_t kVersions[] = {L_VANTU_VERSION, 0x1001, 0xFFFFFFFFu};

_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}

bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}

// The three walks of a group, as one table.
struct WalkKind {
    const char* name;
    RECERR (*init)(Id);
    // Range first for every kind here; the word-info walk is adapted below.
    RECERR (*next)(Id, _LS_COUNTRANGE*, Id*);
};

// L_LFGNextPWordInfoId takes the id pointer before the range pointer, the reverse of the other
// two. Swapping them here lets Walk and the loops over kWalks treat the three alike.
RECERR NextWord(Id group, _LS_COUNTRANGE* range, Id* id) { return L_LFGNextPWordInfoId(group, id, range); }

// Some tests pick a walk by its index, 0 for field codes, 1 for cross references and 2 for word
// infos, so the order of the entries is part of what they expect.
const WalkKind kWalks[] = {{"codes", L_LFGInitLFieldCodeIterator, L_LFGNextLFieldCode},
                           {"refs", L_LFGInitLCrossRefIterator, L_LFGNextLCrossRefId},
                           {"words", L_LFGInitPWordInfoIterator, NextWord}};

// Make or MakeText builds a page and leaves the ids of its area, paragraph and group in the
// members below. The ids hold while that page stays open: after Reopen the tests put new ones
// together from the slot of hdr, page 0 and the old local id, since the slot belongs to the opened
// file.
class FormGroups : public LogPageTest {
protected:
    // A page of `letters` letters with an area holding one paragraph over [first, last) and a group
    // in it, all closed.
    void Make(int32_t letters, int32_t first, int32_t last, uint32_t version = L_VANTU_VERSION) {
        // The counter gives each page its own file name, which lets one test call Make or MakeText
        // many times, as the loops over versions and cases do.
        NewPage(std::u16string(static_cast<size_t>(letters), u'a'), "g" + std::to_string(files++) + ".qzt",
                version);
        MakeIn(first, last);
    }
    void MakeText(const std::u16string& text, uint32_t version = L_VANTU_VERSION) {
        NewPage(text, "g" + std::to_string(files++) + ".qzt", version);
        MakeIn(0, static_cast<int32_t>(text.size()));
    }
    // Builds from the outside in, because each add needs the id of its holder: the area in the
    // page, the paragraph in the area, the group in the paragraph. Each is closed again here, so
    // that the lock counts the tests take do not include these opens. An ASSERT that fails leaves
    // just this helper, not the test that called it.
    void MakeIn(int32_t first, int32_t last) {
        area = L_LPGAddLArea(lpg);
        para = L_LAAddLPara(area);
        ASSERT_NE(para, 0u) << LastMessage();
        ASSERT_EQ(L_LPCloseLPara(para), L_OK);
        ASSERT_EQ(L_LPSetTextRegion(para, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
        group = L_LPAddLFormGroup(para);
        ASSERT_NE(group, 0u) << LastMessage();
        ASSERT_EQ(L_LFGCloseLFormGroup(group), L_OK);
    }
    // A new element made by `add` in `holder`, closed again.
    Id Add(Id (*add)(Id), Id holder) {
        const Id id = add(holder);
        EXPECT_NE(id, 0u) << LastMessage();
        // Each kind has its own close function, so the type of the new object picks it. An element
        // that stayed open would make the close of the page report an error, as the test that
        // leaves a text line open shows.
        const L_OBJTYPE type = L_GetObjType(id);
        if (type == OBJTYP_LTEXTLINE) {
            EXPECT_EQ(L_LTLCloseLTextLine(id), L_OK);
        }
        if (type == OBJTYP_LFORMGROUP) {
            EXPECT_EQ(L_LFGCloseLFormGroup(id), L_OK);
        }
        if (type == OBJTYP_LCHECKBOX) {
            EXPECT_EQ(L_LCBCloseLCheckBox(id), L_OK);
        }
        if (type == OBJTYP_LCIRCLETEXT) {
            EXPECT_EQ(L_LCTCloseLCircleText(id), L_OK);
        }
        if (type == OBJTYP_LINPUTLINE) {
            EXPECT_EQ(L_LILCloseLInputLine(id), L_OK);
        }
        if (type == OBJTYP_LFILLGRAPHICS) {
            EXPECT_EQ(L_LFGRCloseLFillGraphics(id), L_OK);
        }
        if (type == OBJTYP_LRULELINE) {
            EXPECT_EQ(L_LRLCloseLRuleLine(id), L_OK);
        }
        return id;
    }
    Id LineIn(Id holder, int32_t first, int32_t last) {
        const Id line = Add(L_LFGAddLTextLine, holder);
        EXPECT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        return line;
    }
    Elems Elements(Id g, bool back = false) {
        Elems out;
        EXPECT_EQ(L_LFGInitTextElementIterator(g, nullptr, back ? 1 : 0), L_OK);
        // Stops after 50 steps, so an iteration that did not end would fail the comparison instead
        // of hanging the test. A list of more than 50 elements would be cut short here.
        for (int guard = 0; guard < 50; ++guard) {
            // Both outputs start with values that differ from the end mark. The end is therefore
            // recognised just when the call has really written a null id, and the type must then
            // have been written as 0 as well.
            Id id = 7;
            L_OBJTYPE type = OBJTYP_LPARA;
            EXPECT_EQ((back ? L_LFGPrevTextElement : L_LFGNextTextElement)(g, &id, &type, nullptr), L_OK);
            if (id == 0) {
                EXPECT_EQ(type, 0u);
                break;
            }
            out.emplace_back(id, type);
        }
        return out;
    }
    _LS_COUNTRANGE Range(Id g) {
        // Starts at (-9, -9) because (-1, -1) is a real answer, the one a group without letters
        // gives. A call that wrote nothing would stand out.
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_LFGGetRange(g, &r), L_OK) << LastMessage();
        return r;
    }
    std::pair<std::u16string, uint32_t> Text(Id g) {
        CVantuTypedPtr<CLLFormGroup> p(g);
        // Text and length start with leftovers. For an empty group the tests expect an empty text
        // and 0, so both methods must overwrite what they are given and neither append to it nor
        // leave it.
        std::u16string text = u"old";
        uint32_t n = 99;
        p->GetText(text);
        p->GetTextLength(&n);
        return {text, n};
    }
    // Collects a whole walk: start it, then step until the null id. The end comes with an ordinary
    // L_OK and not with an error code, so the id is what tells it from an item.
    Walked Walk(Id g, const WalkKind& kind) {
        Walked out;
        EXPECT_EQ(kind.init(g), L_OK) << LastMessage();
        for (int guard = 0; guard < 50; ++guard) {
            Id got = 7;
            _LS_COUNTRANGE r{-9, -9};
            EXPECT_EQ(kind.next(g, &r, &got), L_OK) << LastMessage();
            if (got == 0) break;
            out.emplace_back(got, r);
        }
        return out;
    }
    int32_t Locks(Id id) { return g_pVantuManager->GetLockCount(id); }
    // Counts the text ranges held at the moment, for the tests that check that deleted elements
    // give theirs back. Inside this class the name hides lptest::Ranges, which must be written
    // with its namespace.
    size_t Ranges() { return RangeList().GetCount(); }

    int files = 0;
    Id area = 0;
    Id para = 0;
    Id group = 0;
};

TEST_F(FormGroups, NewGroupsHoldTheirDefaultsAndEveryFieldSurvivesAReopenAtEveryVersion) {
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        Make(20, 0, 20, version);
        _LS_BORDER border{};
        ASSERT_EQ(L_LFGGetBorder(group, &border), L_OK);
        for (const _LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
            EXPECT_TRUE(Same(*side, Line(L_LS_NO, 20, 0x80000000u)));
        // Starts with values other than the defaults, so a getter that returned L_OK without
        // writing would be noticed. The form type and the tab id below are prepared in the same
        // way.
        _LS_SHADOW shadow{static_cast<_LE_RECTCORNER>(3), 3};
        ASSERT_EQ(L_LFGGetShadow(group, &shadow), L_OK);
        EXPECT_EQ(shadow.corner, 0u);
        EXPECT_EQ(shadow.size, 0);
        _LS_PATTERN pattern{};
        ASSERT_EQ(L_LFGGetPattern(group, &pattern), L_OK);
        EXPECT_EQ(pattern.type, L_P_NONE);
        EXPECT_EQ(pattern.color, 0xFF000002u);
        uint32_t bg = 0;
        ASSERT_EQ(L_LFGGetBackgroundColor(group, &bg), L_OK);
        EXPECT_EQ(bg, 0xFF000002u);
        _LE_FORMTYPE type = L_FOT_COMB;
        ASSERT_EQ(L_LFGGetFormType(group, &type), L_OK);
        EXPECT_EQ(type, L_FOT_NONE);
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_LFGGetFieldName(group, &name), L_OK);
        EXPECT_EQ(std::u16string(name), u"");
        Id tab = 7;
        ASSERT_EQ(L_LFGGetNextTab(group, &tab), L_OK);
        EXPECT_EQ(tab, 0u);
        uint32_t count = 9;
        ASSERT_EQ(L_LFGGetNumberOfTextElement(group, &count), L_OK);
        EXPECT_EQ(count, 0u);

        ASSERT_EQ(L_LFGSetBoundingRect(group, tagRECT{1, 2, 3, 4}), L_OK);
        ASSERT_EQ(L_LFGSetFieldName(group, u"area"), L_OK);
        // The top side is given as L_LS_NOSET with width 1 and colour 1. The setter must skip that
        // side as a whole, so the default line of width 20 is still there after the reopen, while
        // the other three sides take their new values.
        ASSERT_EQ(L_LFGSetBorder(group, _LS_BORDER{Line(L_LS_NOSET, 1, 1), Line(L_LS_SIMPLE, 30, 0x11),
                                                   Line(L_LS_SIMPLE, 31, 0x12), Line(L_LS_SIMPLE, 32, 0x13)}),
                  L_OK);
        ASSERT_EQ(L_LFGSetShadow(group, _LS_SHADOW{static_cast<_LE_RECTCORNER>(2), 5}), L_OK);
        ASSERT_EQ(L_LFGSetPattern(group, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(3), 0x44}), L_OK);
        ASSERT_EQ(L_LFGSetRoundCorner(group, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(6), 7}), L_OK);
        ASSERT_EQ(L_LFGSetBackgroundColor(group, 0x55), L_OK);
        ASSERT_EQ(L_LFGSetFormType(group, static_cast<_LE_FORMTYPE>(77)), L_OK) << "any value is taken";
        // Neighbours are stored unchecked; the generic setter routes a group here.
        ASSERT_EQ(L_LSetNextTab(group, VantuMakeId(5, 3, 9999)), L_OK);
        // The 5 is an arbitrary slot. What is kept of a neighbour is its page and local id; on
        // reading, the slot of the open file is filled in, so that (5, 0, 12) comes back as local
        // id 12 on page 0 in the slot of hdr.
        ASSERT_EQ(L_LSetPrevTab(group, VantuMakeId(5, 0, 12)), L_OK);
        const Id line = LineIn(group, 2, 6);
        const Id inner = Add(L_LFGAddLFormGroup, group);
        Reopen();
        const uint16_t slot = VantuIdSlot(hdr);
        const Id g = VantuMakeId(slot, 0, VantuIdLocal(group));
        tagRECT rect{};
        ASSERT_EQ(L_LFGGetBoundingRect(g, &rect), L_OK) << LastMessage();
        EXPECT_EQ(rect.bottom, 4);
        ASSERT_EQ(L_LFGGetFieldName(g, &name), L_OK);
        EXPECT_EQ(std::u16string(name), u"area");
        ASSERT_EQ(L_LFGGetBorder(g, &border), L_OK);
        EXPECT_TRUE(Same(border.top, Line(L_LS_NO, 20, 0x80000000u))) << "a side given as not set stays";
        EXPECT_TRUE(Same(border.right, Line(L_LS_SIMPLE, 32, 0x13)));
        ASSERT_EQ(L_LFGGetShadow(g, &shadow), L_OK);
        EXPECT_EQ(shadow.size, 5);
        ASSERT_EQ(L_LFGGetPattern(g, &pattern), L_OK);
        EXPECT_EQ(pattern.color, 0x44u);
        _LS_ROUNDCORNER corner{};
        ASSERT_EQ(L_LFGGetRoundCorner(g, &corner), L_OK);
        EXPECT_EQ(corner.radius, 7);
        ASSERT_EQ(L_LFGGetBackgroundColor(g, &bg), L_OK);
        EXPECT_EQ(bg, 0x55u);
        ASSERT_EQ(L_LFGGetFormType(g, &type), L_OK);
        EXPECT_EQ(static_cast<uint32_t>(type), 77u);
        ASSERT_EQ(L_LFGGetNextTab(g, &tab), L_OK);
        EXPECT_EQ(tab, VantuMakeId(slot, 3, 9999)) << "the slot is completed, the page kept";
        ASSERT_EQ(L_LFGGetPrevTab(g, &tab), L_OK);
        EXPECT_EQ(tab, VantuMakeId(slot, 0, 12));
        EXPECT_EQ(Elements(g), (Elems{{VantuMakeId(slot, 0, VantuIdLocal(line)), OBJTYP_LTEXTLINE},
                                      {VantuMakeId(slot, 0, VantuIdLocal(inner)), OBJTYP_LFORMGROUP}}));
        EXPECT_EQ(Range(g), (_LS_COUNTRANGE{2, 6}));
        ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(FormGroups, RecordsFollowTheirLayoutAndDamagedOnesAreRefused) {
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        Make(10, 0, 10, version);
        ASSERT_EQ(L_LFGSetBoundingRect(group, tagRECT{1, 2, 3, 4}), L_OK);
        ASSERT_EQ(L_LFGSetFieldName(group, u"ab"), L_OK);
        ASSERT_EQ(L_LFGSetNextTab(group, VantuMakeId(0, 0, 21)), L_OK);
        ASSERT_EQ(L_LFGSetBackgroundColor(group, 0x66), L_OK);
        ASSERT_EQ(L_LFGSetFormType(group, L_FOT_MULTILINE), L_OK);
        const Id a = Add(L_LFGAddLCheckBox, group);
        const Id b = Add(L_LFGAddLFillGraphics, group);
        CLObjData buf;
        buf.SetVersion(version);
        CVantuTypedPtr<CLLFormGroup>(group)->Write(buf);
        const std::vector<uint32_t> w = vtest::Words(buf, 32);
        // Rect, two tab ids, the name (count and two units), four sides, shadow, pattern, colour,
        // round corner, form type, then the element list: count (elements and spares) and ids.
        ASSERT_EQ(w.size(), 29u + 1 + 1 + 2);
        // Four words of rectangle come first, then page and local id of the next tab (0 and 21)
        // and of the previous one (0 and 0). The name follows with its count 2 and the units
        // 0x0061 and 0x0062 packed into one word, the first unit in the low half.
        EXPECT_EQ(std::vector<uint32_t>(w.begin(), w.begin() + 10),
                  (std::vector<uint32_t>{1, 2, 3, 4, 0, 21, 0, 0, 2, 0x00620061u}));
        EXPECT_EQ(std::vector<uint32_t>(w.begin() + 10, w.begin() + 13),
                  (std::vector<uint32_t>{static_cast<uint32_t>(L_LS_NO), 20, 0x80000000u}));
        // The positions follow from the sizes: 10 words up to the end of the name, four sides of 3
        // words make 22, shadow and pattern with 2 each make 26. So the colour is word 26, the
        // round corner 27 and 28, the form type 29, the element count 30, and the ids begin at 31.
        // A name of more than two units would shift them all.
        EXPECT_EQ(w[26], 0x66u);
        EXPECT_EQ(w[29], static_cast<uint32_t>(L_FOT_MULTILINE));
        EXPECT_EQ(std::vector<uint32_t>(w.begin() + 30, w.end()),
                  (std::vector<uint32_t>{2, VantuIdLocal(a), VantuIdLocal(b)}));
        // Every cut record is refused cleanly, and so are counts longer than the record.
        auto refused = [&](const std::vector<uint32_t>& words, size_t keep) {
            // Builds a record from the first words and runs the constructor that loads a group
            // from it. Code 0 means that nothing was thrown, so the record was accepted.
            CLObjData cut;
            cut.SetVersion(version);
            vtest::FreshRecord(cut, OBJTYP_LFORMGROUP, 77,
                               std::vector<uint32_t>(words.begin(), words.begin() + keep));
            return vtest::Catch([&] { CLLFormGroup o(Table(), cut); });
        };
        // Lengths 0 to 30 end before the element count, which is word 30, so each of these records
        // lacks at least that count.
        for (size_t keep = 0; keep < 31; ++keep) {
            const RECERR code = refused(w, keep).code;
            EXPECT_TRUE(code == L_FERROR_INTERNAL || code == L_FERROR_FILEFORMAT) << keep;
        }
        // Word 8 is the count of the name and word 30 the count of the element list. Each is
        // raised alone to a number far beyond the 33 words there are and close to the top of the
        // signed 32-bit range, where a size computed from it could overflow.
        for (size_t at : {size_t{8}, size_t{30}}) {
            std::vector<uint32_t> huge = w;
            huge[at] = 0x7FFFFFF0u;
            EXPECT_NE(refused(huge, huge.size()).code, 0) << at;
        }
        // The same words unchanged are accepted, which shows that the refusals above come from the
        // damage and not from the way the record is built.
        EXPECT_EQ(refused(w, w.size()).code, 0);
        ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(FormGroups, ElementsOfEveryKindAreMadeInPlaceIteratedAndExchanged) {
    Make(10, 0, 10);
    struct Kind {
        Id (*add)(Id);
        Id (*insert)(Id, Id);
        L_OBJTYPE type;
    };
    const Kind kinds[] = {{L_LFGAddLTextLine, L_LFGInsertLTextLine, OBJTYP_LTEXTLINE},
                          {L_LFGAddLFormGroup, L_LFGInsertLFormGroup, OBJTYP_LFORMGROUP},
                          {L_LFGAddLCheckBox, L_LFGInsertLCheckBox, OBJTYP_LCHECKBOX},
                          {L_LFGAddLCircleText, L_LFGInsertLCircleText, OBJTYP_LCIRCLETEXT},
                          {L_LFGAddLInputLine, L_LFGInsertLInputLine, OBJTYP_LINPUTLINE},
                          {L_LFGAddLFillGraphics, L_LFGInsertLFillGraphics, OBJTYP_LFILLGRAPHICS},
                          {L_LFGAddLRuleLine, L_LFGInsertLRuleLine, OBJTYP_LRULELINE}};
    Elems expected;
    // For each kind one element goes to the end, one to the front (insert with 0) and one behind
    // the element just added. After two kinds A and B the list reads B first, A first, A added, A
    // after, B added, B after, and expected grows in the same way.
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.type);
        const Id added = k.add(group);
        ASSERT_NE(added, 0u) << LastMessage();
        EXPECT_EQ(Locks(added), 1) << "a new element comes back open";
        EXPECT_EQ(VantuIdSlot(added), VantuIdSlot(group));
        EXPECT_EQ(VantuIdPage(added), VantuIdPage(group));
        EXPECT_EQ(L_GetObjType(added), k.type);
        const Id first = k.insert(group, 0);
        ASSERT_NE(first, 0u) << LastMessage();
        expected.insert(expected.begin(), {first, k.type});
        expected.emplace_back(added, k.type);
        const Id after = k.insert(group, added);
        ASSERT_NE(after, 0u) << LastMessage();
        expected.emplace_back(after, k.type);
        // The three new elements are still open. Unlocking through the slot table needs nothing
        // but the id, so the table of kinds can do without a close function for each kind.
        for (Id id : {added, first, after})
            g_pVantuManager->GetSlotTable(VantuIdSlot(id))->Unlock(VantuIdLocal(id));
    }
    EXPECT_EQ(Elements(group), expected);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED) << "the caller iterates a group it did not open";
    EXPECT_EQ(LastMessage(), "Object Not Opend");
    Elems back(expected.rbegin(), expected.rend());
    EXPECT_EQ(Elements(group, true), back);
    uint32_t count = 0;
    ASSERT_EQ(L_LFGGetNumberOfTextElement(group, &count), L_OK);
    EXPECT_EQ(count, expected.size());

    // A registered iterator; handles the group did not hand out are refused.
    ASSERT_EQ(L_LFGOpenLFormGroup(group), L_OK);
    // The iterations before have left the warning about a group that is not open as the last
    // error. It has to go first, or the check for L_OK below would see the old one.
    ASSERT_EQ(L_DeleteLastError(), L_OK);
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_LFGCreateTextElementIterator(group, &it), L_OK);
    ASSERT_EQ(L_LFGInitTextElementIterator(group, it, 0), L_OK);
    Id id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_LFGNextTextElement(group, &id, &type, it), L_OK);
    EXPECT_EQ(id, expected[0].first);
    EXPECT_EQ(LastCode(), L_OK) << "no warning once the caller opened the group";
    // The address of a local int is a valid pointer, but none that the group gave out. The call
    // must refuse it by looking for the handle among those it knows, not by testing for null.
    int bogus = 0;
    EXPECT_EQ(L_LFGNextTextElement(group, &id, &type, &bogus), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGDeleteTextElementIterator(group, it), L_OK);
    EXPECT_EQ(L_LFGDeleteTextElementIterator(group, it), L_ERROR_PARAMETER) << "deleted already";
    EXPECT_EQ(L_LFGCreateTextElementIterator(group, nullptr), L_OK);
    ASSERT_EQ(L_LFGCloseLFormGroup(group), L_OK);

    // Exchange; ids that name no element, or an element of another file or page, change nothing.
    ASSERT_EQ(L_LFGChangeTextElementOrder(group, expected[0].first, expected.back().first), L_OK);
    std::swap(expected[0], expected.back());
    EXPECT_EQ(Elements(group), expected);
    // One flipped bit turns the id of a listed element into one that the group must refuse, both
    // as a partner for the exchange and as the place for an insert.
    const Id elsewhere = expected[1].first ^ (Id{1} << 16);
    EXPECT_EQ(L_LFGChangeTextElementOrder(group, elsewhere, expected[2].first), L_ERROR_OBJID);
    EXPECT_EQ(L_LFGInsertLTextLine(group, elsewhere), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_OBJID);
    // The paragraph is a real object of the file, just not an element of this group. Comparing the
    // number of table entries before and after shows whether the refused insert has left a new
    // check box in the table.
    const size_t objects = Table()->GetEntryCount();
    EXPECT_EQ(L_LFGInsertLCheckBox(group, para), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Table()->GetEntryCount(), objects) << "a refused insert leaves no object behind";
    EXPECT_EQ(Elements(group), expected);
}

TEST_F(FormGroups, InsertThisTakesAnyParkedObjectOfTheFileAndKeepsARefusedOneParked) {
    Make(10, 0, 10);
    const Id box = Add(L_LFGAddLCheckBox, group);
    const Id other = L_LAAddLPara(area);
    ASSERT_EQ(L_LPCloseLPara(other), L_OK);
    // Another paragraph moves in through the check box's insert-this: the type is not asked.
    ASSERT_EQ(L_LPSave(other), L_OK) << LastMessage();
    ASSERT_EQ(L_LFGInsertThisLCheckBox(group, 0), L_OK) << LastMessage();
    EXPECT_EQ(Scratch(), 0u);
    EXPECT_EQ(Elements(group), (Elems{{other, OBJTYP_LPARA}, {box, OBJTYP_LCHECKBOX}}));
    Id parent = 0;
    ASSERT_EQ(L_LOGetParentId(other, &parent), L_OK);
    EXPECT_EQ(VantuIdLocal(parent), VantuIdLocal(group));
    // Refusals keep the object parked and the list as it was: a sibling not listed, the group's own
    // paragraph (its ancestor), an object of another page.
    const Id inner = Add(L_LFGAddLFormGroup, group);
    // Saving the paragraph takes it out of the group's list and parks it again, which is why the
    // last check of this test no longer finds it directly in the group.
    ASSERT_EQ(L_LPSave(other), L_OK);
    EXPECT_EQ(L_LFGInsertThisLTextLine(inner, para), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Scratch(), other) << "still parked";
    // Parked by hand for the next insert. Position 0 names no sibling, so the insert into the
    // empty inner group works where the one that named para was refused.
    Table()->PutIdToScratch(other);
    ASSERT_EQ(L_LFGInsertThisLRuleLine(inner, 0), L_OK) << LastMessage();
    EXPECT_EQ(Elements(inner), (Elems{{other, OBJTYP_LPARA}}));
    // With para parked, inserting it into inner would place it beneath its own descendant and
    // close a loop of parents. It goes back into the area afterwards, since the group used in the
    // rest of the test hangs below it.
    ASSERT_EQ(L_LPSave(para), L_OK);
    EXPECT_EQ(L_LFGInsertThisLFormGroup(inner, 0), L_ERROR_PARAMETER) << "the paragraph is above the group";
    ASSERT_EQ(L_LAInsertThisLPara(area, 0), L_OK) << "still parked";
    // Slot and local id are those of the existing check box; just the page number, 5, is another.
    // The refusal shows that the page is compared and that a matching local id is not enough.
    const Id foreign = VantuMakeId(VantuIdSlot(hdr), 5, VantuIdLocal(box));
    Table()->PutIdToScratch(foreign);
    EXPECT_EQ(L_LFGInsertThisLTextLine(group, 0), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Bad Page id.");
    EXPECT_EQ(Scratch(), foreign);
    EXPECT_EQ(Elements(group), (Elems{{box, OBJTYP_LCHECKBOX}, {inner, OBJTYP_LFORMGROUP}}));
}

TEST_F(FormGroups, RangeTextAndLengthComeFromTheElementsInListOrder) {
    struct Case {
        const char* name;
        // Elements in order: 'l' text line over its range, 'c' check box over its range, 'f' fill
        // graphics, 'g' nested group holding one text line over its range.
        std::string kinds;
        std::vector<_LS_COUNTRANGE> ranges;
        // The first bound comes from the first element with letters and the last bound from the
        // last such element, in list order. For lines over [6, 8) and [1, 3) this gives (6, 3),
        // with first above last, and the text is gh followed by bc, four letters.
        _LS_COUNTRANGE range;
        std::u16string text;
    };
    const Case cases[] = {
        {"empty", "", {}, {-1, -1}, u""},
        {"fill graphics only", "ff", {{}, {}}, {-1, -1}, u""},
        {"line then fill", "lf", {{5, 9}, {}}, {5, 9}, u"fghi"},
        {"fill then line", "fl", {{}, {5, 9}}, {5, 9}, u"fghi"},
        {"line then box", "lc", {{5, 9}, {9, 12}}, {5, 12}, u"fghijkl"},
        {"line then nested", "lg", {{0, 2}, {2, 3}}, {0, 3}, u"abc"},
        {"no minimum is formed", "ll", {{6, 8}, {1, 3}}, {6, 3}, u"ghbc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeText(u"abcdefghijklmn");
        for (size_t i = 0; i < c.kinds.size(); ++i) {
            // For fill graphics the entry is an unused filler that keeps the ranges at the same
            // index as the kinds.
            const _LS_COUNTRANGE r = c.ranges[i];
            if (c.kinds[i] == 'l') LineIn(group, r.first, r.last);
            if (c.kinds[i] == 'f') Add(L_LFGAddLFillGraphics, group);
            if (c.kinds[i] == 'c') {
                ASSERT_EQ(L_LCBSetRange(Add(L_LFGAddLCheckBox, group), r), L_OK);
            }
            if (c.kinds[i] == 'g') LineIn(Add(L_LFGAddLFormGroup, group), r.first, r.last);
        }
        EXPECT_EQ(Range(group), c.range);
        EXPECT_EQ(Text(group), std::make_pair(c.text, static_cast<uint32_t>(c.text.size())));
        ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(FormGroups, ElementsWithoutLettersDoNotCutTheRange) {
    // In files before 0x1010 a line without a range has (-1, -1): it must not end the group's range.
    MakeText(u"abcdefghij", 0x1001);
    LineIn(group, 2, 5);
    // This line has no letters and stands last in the list. If the last bound were taken from it,
    // the group would report (2, -1) and not (2, 5).
    Add(L_LFGAddLTextLine, group);
    EXPECT_EQ(Range(group), (_LS_COUNTRANGE{2, 5}));
    Add(L_LFGAddLFormGroup, group);
    EXPECT_EQ(Range(group), (_LS_COUNTRANGE{2, 5})) << "an empty nested group gives no range";
}

TEST_F(FormGroups, WalksRunThroughTheTextLinesAndNestedGroupsInOrder) {
    // Paragraph [0, 40): field codes, cross references and word infos relative to it.
    Make(60, 0, 40);
    const Id a = L_LPAddLFieldCode(para, _LS_COUNTRANGE{2, 4});
    const Id b = L_LPAddLFieldCode(para, _LS_COUNTRANGE{5, 7});
    const Id c = L_LPAddLFieldCode(para, _LS_COUNTRANGE{22, 24});
    std::vector<Id> refs;
    for (_LS_COUNTRANGE r : {_LS_COUNTRANGE{1, 3}, _LS_COUNTRANGE{21, 23}}) {
        refs.push_back(L_LPAddLCrossRef(para));
        ASSERT_EQ(L_LCRSetRange(refs.back(), r), L_OK);
    }
    // Word infos are added to ppg and not to the paragraph. The walk of a group must still find
    // them by the letters its lines cover: [25, 27) lies in the nested line over [20, 30).
    const Id w1 = L_PPGAddPWordInfo(ppg);
    const Id w2 = L_PPGAddPWordInfo(ppg);
    ASSERT_EQ(L_PWISetRange(w1, _LS_COUNTRANGE{3, 5}), L_OK);
    ASSERT_EQ(L_PWISetRange(w2, _LS_COUNTRANGE{25, 27}), L_OK);
    // A check box, an empty nested group, a line over [0, 10), a nested group with a line over
    // [20, 30), a fill graphics.
    ASSERT_EQ(L_LCBSetRange(Add(L_LFGAddLCheckBox, group), _LS_COUNTRANGE{2, 8}), L_OK);
    Add(L_LFGAddLFormGroup, group);
    LineIn(group, 0, 10);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    LineIn(inner, 20, 30);
    Add(L_LFGAddLFillGraphics, group);
    // The code at [22, 24) is found through the line over [20, 30) and comes out as 22 - 20 = 2 to
    // 24 - 20 = 4. The check box over [2, 8) covers letters with codes too, yet adds nothing: each
    // code is expected once, from a text line.
    const Walked codes{{a, {2, 4}}, {b, {5, 7}}, {c, {2, 4}}};
    const Walked crossRefs{{refs[0], {1, 3}}, {refs[1], {1, 3}}};
    const Walked words{{w1, {3, 5}}, {w2, {5, 7}}};
    EXPECT_EQ(Walk(group, kWalks[0]), codes) << "ranges relative to the line that holds them";
    EXPECT_EQ(Walk(group, kWalks[1]), crossRefs);
    EXPECT_EQ(Walk(group, kWalks[2]), words);
    // An ended walk keeps giving the null id; a nested group walks by itself too.
    Id got = 7;
    _LS_COUNTRANGE r{-9, -9};
    EXPECT_EQ(L_LFGNextLFieldCode(group, &r, &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(r.first, -9) << "the range is written only with an item";
    EXPECT_EQ(Walk(inner, kWalks[0]), (Walked{{c, {2, 4}}}));
    // Next before any start gives nothing.
    const Id fresh = Add(L_LPAddLFormGroup, para);
    LineIn(fresh, 0, 10);
    EXPECT_EQ(L_LFGNextLCrossRefId(fresh, &r, &got), L_OK);
    EXPECT_EQ(got, 0u);
}

TEST_F(FormGroups, ARuleLineOrConstantWhereLettersAreNeededIsABadTextlikeType) {
    Make(20, 0, 20);
    LineIn(group, 0, 5);
    const Id rule = Add(L_LFGAddLRuleLine, group);
    ASSERT_NE(rule, 0u);
    _LS_COUNTRANGE r{-9, -9};
    EXPECT_EQ(L_LFGGetRange(group, &r), L_FERROR_INTERNAL);
    EXPECT_EQ(LastMessage(), "Bad Textlike Type");
    EXPECT_EQ(r.first, -9) << "nothing written";
    // The text methods are called on the object itself, where a failure is thrown, while the
    // exported functions return it as a code. One pointer holds the group for both calls.
    CVantuTypedPtr<CLLFormGroup> held(group);
    std::u16string text;
    EXPECT_EQ(vtest::Catch([&] { held->GetText(text); }).message, "Bad Textlike Type");
    uint32_t n = 0;
    EXPECT_EQ(vtest::Catch([&] { held->GetTextLength(&n); }).message, "Bad Textlike Type");
    // A walk fails when it reaches the rule line, and again on every later step until restarted.
    for (const WalkKind& kind : kWalks) {
        SCOPED_TRACE(kind.name);
        // The start succeeds because the first element is a text line. That line has no items, so
        // the first step already moves on to the rule line and fails; the second step shows that
        // the failure did not push the cursor past it.
        ASSERT_EQ(kind.init(group), L_OK);
        Id got = 7;
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(kind.next(group, &r, &got), L_FERROR_INTERNAL);
            EXPECT_EQ(LastMessage(), "Bad Textlike Type");
        }
    }
    // First in the list: the start fails at once. A tab constant is no letter-bearing element either.
    const Id other = Add(L_LPAddLFormGroup, para);
    Add(L_LFGAddLRuleLine, other);
    for (const WalkKind& kind : kWalks) EXPECT_EQ(kind.init(other), L_FERROR_INTERNAL) << kind.name;
    const Id constants = Add(L_LPAddLFormGroup, para);
    {
        CVantuTypedPtr<CLLFormGroup> p(constants);
        // Puts a raw entry straight into the list, without the add functions, which make an object
        // for what they list. The range then fails on the entry while the walks skip it, so the
        // two do not follow one rule here.
        p->Elements().List().Add(0xFFFFFFFFu);
    }
    EXPECT_EQ(L_LFGGetRange(constants, &r), L_FERROR_INTERNAL);
    EXPECT_EQ(Walk(constants, kWalks[0]), Walked{}) << "walks pass a constant over";
}

TEST_F(FormGroups, EveryLockOfAGroupHoldsItsParagraphNotTheOuterGroup) {
    Make(10, 0, 10);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    const int32_t paraLocks = Locks(para);
    const int32_t outerLocks = Locks(group);
    EXPECT_EQ(L_LFGCloseLFormGroup(inner), L_OK) << "a close without an open changes nothing";
    EXPECT_EQ(Locks(inner), 0);
    ASSERT_EQ(L_LFGOpenLFormGroup(inner), L_OK);
    ASSERT_EQ(L_LFGOpenLFormGroup(inner), L_OK);
    EXPECT_EQ(Locks(inner), 2);
    // Two opens of the inner group add two locks to the paragraph and none to the group around it.
    // Closing must mirror this exactly, or the paragraph would stay locked after its groups are
    // closed.
    EXPECT_EQ(Locks(para), paraLocks + 2);
    EXPECT_EQ(Locks(group), outerLocks);
    ASSERT_EQ(L_LFGCloseLFormGroup(inner), L_OK);
    ASSERT_EQ(L_LFGCloseLFormGroup(inner), L_OK);
    EXPECT_EQ(Locks(inner), 0);
    EXPECT_EQ(Locks(para), paraLocks);
    EXPECT_EQ(Locks(group), outerLocks);
    // After walks and computations nothing stays locked.
    LineIn(inner, 1, 4);
    Walk(group, kWalks[1]);
    Range(group);
    EXPECT_EQ(Locks(inner), 0);
    EXPECT_EQ(Locks(para), paraLocks);
}

TEST_F(FormGroups, DeletingAGroupDeletesItsElementsAndGivesTheirRangesBack) {
    Make(20, 0, 20);
    const size_t before = Ranges();
    const Id line = LineIn(group, 1, 4);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    const Id deep = LineIn(inner, 5, 8);
    const Id box = Add(L_LFGAddLCheckBox, inner);
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{9, 10}), L_OK);
    // One range each for the line, the nested line and the check box. Deleting the inner group
    // gives back two of them; deleting the paragraph gives back the remaining one and the
    // paragraph's own, which ends at before - 1.
    EXPECT_EQ(Ranges(), before + 3);
    const int32_t paraLocks = Locks(para);
    ASSERT_EQ(L_LFGDeleteLFormGroup(inner), L_OK) << LastMessage();
    EXPECT_EQ(Locks(para), paraLocks) << "the deleted objects hold no lock of the paragraph";
    for (Id id : {inner, deep, box}) EXPECT_EQ(L_GetObjType(id), OBJTYP_NOOBJ);
    EXPECT_EQ(Ranges(), before + 1);
    EXPECT_EQ(Elements(group), (Elems{{line, OBJTYP_LTEXTLINE}}));
    // A paragraph deleted with its groups deletes what they hold.
    Add(L_LFGAddLFormGroup, group);
    ASSERT_EQ(L_LPDeleteLPara(para), L_OK) << LastMessage();
    EXPECT_EQ(L_GetObjType(group), OBJTYP_NOOBJ);
    EXPECT_EQ(L_GetObjType(line), OBJTYP_NOOBJ);
    EXPECT_EQ(Ranges(), before - 1) << "the paragraph's own range went back as well";
}

TEST_F(FormGroups, BadCallsAreRefusedCleanly) {
    Make(10, 0, 10);
    const Id line = LineIn(group, 1, 3);
    tagRECT rect{9, 9, 9, 9};
    EXPECT_EQ(L_LFGGetBoundingRect(0, &rect), L_ERROR_OBJID);
    // The id names a real object of another type. The call must find that out before it writes its
    // output, so left still holds 9 afterwards.
    EXPECT_EQ(L_LFGGetBoundingRect(line, &rect), L_ERROR_OBJTYPE);
    EXPECT_EQ(rect.left, 9);
    EXPECT_EQ(L_LFGGetRange(group, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGSetFieldName(group, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGGetNumberOfTextElement(group, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGNextTextElement(group, nullptr, nullptr, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGNextPWordInfoId(group, nullptr, nullptr), L_ERROR_PARAMETER);

    // A delete that cannot finish (the parent is gone in a damaged file) changes nothing.
    ASSERT_EQ(L_LFGOpenLFormGroup(group), L_OK);
    {
        CVantuTypedPtr<CLLFormGroup> o(group);
        // No object has the local id 9999 here, so the group has lost its parent. The deletion has
        // to notice this before it removes the first element, because the elements must still be
        // there after the refusal.
        o->SetParentId(9999);
    }
    EXPECT_EQ(L_LFGDeleteLFormGroup(group), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
    EXPECT_EQ(L_GetObjType(line), OBJTYP_LTEXTLINE) << "the elements stay";
    {
        CVantuTypedPtr<CLLFormGroup> o(group);
        // The true parent is put back before the close, because closing a group also gives back
        // the lock that its open took on the paragraph.
        o->SetParentId(VantuIdLocal(para));
    }
    ASSERT_EQ(L_LFGCloseLFormGroup(group), L_OK);

    // Read-only: every change is refused, the add functions give 0 and leave the code behind.
    Reopen(1);
    const Id g = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(group));
    EXPECT_EQ(L_LFGAddLCheckBox(g), 0u);
    EXPECT_EQ(LastCode(), L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
    EXPECT_EQ(L_LFGInsertLTextLine(g, 0), 0u);
    EXPECT_EQ(L_LFGSetFormType(g, L_FOT_COMB), L_ERROR_READONLY);
    EXPECT_EQ(L_LFGSetBorder(g, _LS_BORDER{}), L_ERROR_READONLY);
    EXPECT_EQ(L_LFGInsertThisLTextLine(g, 0), L_ERROR_READONLY);
    EXPECT_EQ(L_LFGDeleteLFormGroup(g), L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
    EXPECT_EQ(Range(g), (_LS_COUNTRANGE{1, 3})) << "reading works";
    ASSERT_EQ(ClosePage(), L_OK) << LastMessage();

    while (g_pVantuManager) L_QuitVantu();
    EXPECT_EQ(L_LFGGetRange(g, nullptr), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LFGOpenLFormGroup(g), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LFGAddLTextLine(g), 0u);
    EXPECT_EQ(L_LFGInsertLRuleLine(g, 0), 0u);
}

TEST_F(FormGroups, GroupsThatListEachOtherInALoopAreRefusedNotFollowed) {
    Make(10, 0, 10);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    LineIn(inner, 1, 3);
    // A damaged file: the inner group lists the outer one again.
    {
        CVantuTypedPtr<CLLFormGroup> o(inner);
        // The list holds local ids, without slot and page. Adding to it directly avoids the insert
        // functions, which refuse an ancestor, and MarkModified is there so that the changed list
        // reaches the file when the page is closed.
        o->Elements().List().Add(VantuIdLocal(group));
        o->MarkModified();
    }
    Reopen();
    const Id g = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(group));
    _LS_COUNTRANGE r{};
    EXPECT_EQ(L_LFGGetRange(g, &r), L_FERROR_INTERNAL);
    for (const WalkKind& kind : kWalks) {
        // The start succeeds because the line over [1, 3) comes before the entry that leads back
        // to the outer group. The failure must then come within five steps, which also ends the
        // loop if a walk kept going round.
        ASSERT_EQ(kind.init(g), L_OK) << kind.name;
        Id got = 0;
        RECERR code = L_OK;
        for (int i = 0; i < 5 && code == L_OK; ++i) code = kind.next(g, &r, &got);
        EXPECT_EQ(code, L_FERROR_INTERNAL) << kind.name;
    }
    {
        CVantuTypedPtr<CLLFormGroup> p(g);
        std::u16string text;
        EXPECT_EQ(vtest::Catch([&] { p->GetText(text); }).code, L_FERROR_INTERNAL);
    }
    EXPECT_EQ(L_LFGDeleteLFormGroup(g), L_FERROR_INTERNAL) << "the deletion walk is refused as well";
    // A lock left over here would also show when the page is closed below, since that close
    // reports objects that are still open.
    EXPECT_EQ(Locks(g), 0) << "the refused deletion gives back what it opened";
    EXPECT_EQ(Locks(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(para))), 0);
    ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
}

TEST_F(FormGroups, EveryChangedByteOfAGroupsRecordGivesACleanAnswer) {
    Make(12, 0, 12);
    ASSERT_EQ(L_LFGSetFieldName(group, u"outer"), L_OK);
    LineIn(group, 1, 4);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    LineIn(inner, 5, 9);
    ASSERT_EQ(L_LCBSetRange(Add(L_LFGAddLCheckBox, inner), _LS_COUNTRANGE{9, 11}), L_OK);
    Add(L_LFGAddLRuleLine, group);
    ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
    std::ifstream in(dir.file(path), std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string bytes = read.str();
    ASSERT_FALSE(bytes.empty());
    // Every variant is saved in turn: in memory when the machine has a memory file system.
    std::string work =
        std::string(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/vantu-groups-XXXXXX";
    ASSERT_NE(mkdtemp(work.data()), nullptr);
    struct Remove {
        std::string path;
        // Runs when the test function returns, also through a failing ASSERT, so the directory
        // with the saved variants does not stay behind.
        ~Remove() { std::filesystem::remove_all(path); }
    } remove{work};
    ASSERT_TRUE(vtest::WalkUntrustedBytes(bytes, work)) << "the sound file itself, every round";
    // The bytes of the groups' records, as the file's index places them.
    std::vector<std::pair<size_t, size_t>> records;
    const Id stream = L_OpenVantuStream(dir.wfile(path).c_str());
    ASSERT_NE(stream, 0u);
    uint32_t count = 0, free = 0, maxId = 0;
    ASSERT_EQ(L_InitStreamIterator(stream), L_OK);
    ASSERT_EQ(L_GetIndexTableHdr(stream, &count, &free, &maxId), L_OK);
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t local = 0, type = 0, offset = 0;
        size_t size = 0;
        ASSERT_EQ(L_NextIndex(stream, &local, &type, &offset, &size), L_OK);
        // The end is cut to the size of the file, so that a size taken from the index cannot lead
        // the loop below past the bytes that were read.
        if (type == OBJTYP_LFORMGROUP) records.emplace_back(offset, std::min(bytes.size(), offset + size));
    }
    ASSERT_EQ(L_CloseVantuStream(stream), L_OK);
    ASSERT_EQ(records.size(), 2u);
    for (const auto& [begin, end] : records) {
        ASSERT_GE(end - begin, 120u) << "the whole record, from its rectangle to its elements";
        for (size_t at = begin; at < end; ++at) {
            std::string variant = bytes;
            // One bit per byte, chosen by the position: byte 130 has bit 130 % 8 = 2 changed, an
            // XOR with 0x04. Neighbouring bytes thus get different bits, and each variant differs
            // from the original bytes in a single bit while the length stays the same.
            variant[at] = static_cast<char>(static_cast<uint8_t>(variant[at]) ^ (1u << (at % 8)));
            ASSERT_TRUE(vtest::WalkUntrustedBytes(variant, work, vtest::Rounds{false, false, false})) << at;
            // Checked after each variant, so that a file left open is tied to the byte that caused
            // it and does not add up over the loop.
            ASSERT_EQ(vtest::OpenFileCount(), 0) << at;
        }
    }
}

TEST_F(FormGroups, TheTextWalkOfOutputParagraphsReadsAGroupOverItsRange) {
    MakeText(u"abcdefghij");
    LineIn(group, 2, 5);
    LineIn(Add(L_LFGAddLFormGroup, group), 5, 8);
    CLTextlikeList list(Table());
    list.Add(group);
    const std::vector<_LS_COUNTRANGE> runs = lptest::TextRuns(list);
    // The line over [2, 5) and the nested one over [5, 8) join without a gap to six letters. They
    // come out as one run counted from 0, not from the group's first letter at 2.
    EXPECT_EQ(runs, lptest::Ranges({{0, 6}})) << "the letters [2, 8) from the group's elements";
}

TEST_F(FormGroups, DumpsNameWhatTheGroupHolds) {
    Make(10, 0, 10);
    const Id line = Add(L_LFGAddLTextLine, group);
    ASSERT_EQ(L_LFGSetRoundCorner(group, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(5), 40}), L_OK);
    ASSERT_EQ(L_LFGSetFieldName(group, u"nm"), L_OK);
    ASSERT_EQ(L_LFGSetFormType(group, L_FOT_COMB), L_OK);
    std::vector<char> text(4096, '\0');
    CVantuTypedPtr<CLLFormGroup>(group)->Dump(text.data(), text.size());
    const std::string d(text.data());
    const std::string lines[] = {"********** CLLFormGroup **********\n",
                                 "LocalId: " + std::to_string(VantuIdLocal(group)) + "\n",
                                 "Field Name: nm\n",
                                 "Border: (",
                                 "RoundCorner: |L_RC_TOPLEFT|L_RC_BOTTOMLEFT, 40\n",
                                 "Next Tab Id: ",
                                 "Prev Tab Id: ",
                                 "FormType: L_FOT_COMB\n",
                                 "Text Line List: {" + std::to_string(VantuIdLocal(line))};
    // Each piece must occur somewhere in the dump; their order is not checked. The corner value 5
    // is expected as two flags, top left and bottom left, with the radius 40 after them.
    for (const std::string& line_ : lines) EXPECT_NE(d.find(line_), std::string::npos) << line_ << "\n" << d;
    EXPECT_EQ(d.find("Text Range Id"), std::string::npos);
    EXPECT_EQ(d.find("group"), std::string::npos) << "no group chain";
    EXPECT_EQ(L_Dump(group), L_OK);
}

} // namespace
namespace {

TEST_F(FormGroups, GroupsNestToTheLimitWithTheSameBoundForMakingAndOpeningAgain) {
    // Each level opens through the one above: a climb that passed every group again would take
    // time doubling with each level, and this test would not end.
    Make(10, 0, 10);
    const Id code = L_LPAddLFieldCode(para, _LS_COUNTRANGE{3, 5});
    std::vector<Id> chain{group};
    // The guard lies above the nesting limit, so a missing refusal would end in a chain of the
    // wrong length and not in an endless loop.
    for (int guard = 0; guard < 100; ++guard) {
        const Id made = L_LFGAddLFormGroup(chain.back());
        if (made == 0) {
            EXPECT_EQ(LastCode(), L_ERROR_OBJID);
            EXPECT_EQ(LastMessage(), "Bad localId");
            uint32_t n = 9;
            EXPECT_EQ(L_LFGGetNumberOfTextElement(chain.back(), &n), L_OK);
            EXPECT_EQ(n, 0u) << "a refused group is not listed";
            break;
        }
        ASSERT_EQ(L_LFGCloseLFormGroup(made), L_OK);
        chain.push_back(made);
    }
    // The chain holds the first group and 64 more, each inside the one before. The last has 64
    // groups above it, so whatever went into it would have 65 and is refused. The group before it
    // can still take the text line.
    ASSERT_EQ(chain.size(), 65u) << "64 groups may stand between an object and its paragraph";
    EXPECT_EQ(L_LFGAddLTextLine(chain.back()), 0u) << "nor may a text line stand deeper";
    const Id line = LineIn(chain[chain.size() - 2], 2, 7);
    Reopen();
    const uint16_t slot = VantuIdSlot(hdr);
    const Id top = VantuMakeId(slot, 0, VantuIdLocal(group));
    EXPECT_EQ(Range(top), (_LS_COUNTRANGE{2, 7}));
    // The code over [3, 5) lies in the line over [2, 7) and is reported relative to it: 3 - 2 = 1
    // to 5 - 2 = 3. The walk starts at the top group and has to go down through 63 nested groups
    // to reach that line.
    EXPECT_EQ(Walk(top, kWalks[0]), (Walked{{VantuMakeId(slot, 0, VantuIdLocal(code)), {1, 3}}}));
    EXPECT_EQ(Range(VantuMakeId(slot, 0, VantuIdLocal(chain.back()))), (_LS_COUNTRANGE{-1, -1}))
        << "the deepest group opens again";
    _LS_COUNTRANGE r{};
    EXPECT_EQ(L_LTLGetRange(VantuMakeId(slot, 0, VantuIdLocal(line)), &r), L_OK) << LastMessage();
    EXPECT_EQ(Locks(top), 0);
}

} // namespace

TEST_F(FormGroups, PagesHoldingFormGroupsCloseWithoutAFailureAndKeepWhatTheyHold) {
    struct Case {
        const char* name;
        bool reopened; // closed once and opened again before the look
        bool opened;   // the groups opened and closed by the caller around the look
        bool walked;   // walks, ranges and the interface walk over the file
    };
    const Case cases[] = {{"as made", false, false, false},        {"as made, opened", false, true, false},
                          {"as made, walked", false, true, true},  {"reopened", true, false, false},
                          {"reopened, opened", true, true, false}, {"reopened, walked", true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Nested groups with text lines, fields with letters and fill graphics at two levels.
        Make(20, 0, 20);
        const Id inner = Add(L_LFGAddLFormGroup, group);
        LineIn(inner, 5, 8);
        ASSERT_EQ(L_LCBSetRange(Add(L_LFGAddLCheckBox, inner), _LS_COUNTRANGE{8, 10}), L_OK);
        Add(L_LFGAddLFillGraphics, inner);
        Add(L_LFGAddLFormGroup, inner);
        LineIn(group, 1, 4);
        ASSERT_EQ(L_LILSetRange(Add(L_LFGAddLInputLine, group), _LS_COUNTRANGE{12, 14}), L_OK);
        Add(L_LFGAddLFillGraphics, group);
        // Taken before the page is closed or reopened, for comparison later. The list is the inner
        // group, the line over [1, 4), the input line over [12, 14) and a fill graphics. The range
        // is therefore (5, 14): 5 from the first line of the inner group and 14 from the input
        // line, while the lower 1 in between does not count.
        const _LS_COUNTRANGE range = Range(group);
        const size_t count = Elements(group).size();
        Id g = group, in = inner;
        if (c.reopened) {
            ASSERT_EQ(ClosePage(), L_OK) << LastMessage();
            Reopen();
            g = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(group));
            in = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(inner));
        }
        // Holds both groups open across the walks and the range check, the outer one first, and
        // closes them in reverse order. The close of the page must then succeed just as it does
        // when the caller has opened nothing.
        if (c.opened) {
            ASSERT_EQ(L_LFGOpenLFormGroup(g), L_OK);
            ASSERT_EQ(L_LFGOpenLFormGroup(in), L_OK);
        }
        if (c.walked) {
            for (const WalkKind& kind : kWalks) Walk(g, kind);
            Range(in);
            vtest::WalkOpenFile(hdr);
        }
        EXPECT_EQ(Range(g), range);
        if (c.opened) {
            ASSERT_EQ(L_LFGCloseLFormGroup(in), L_OK);
            ASSERT_EQ(L_LFGCloseLFormGroup(g), L_OK);
        }
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
        // Nothing was lost by the close.
        Reopen(1);
        g = VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(group));
        EXPECT_EQ(Range(g), range);
        EXPECT_EQ(Elements(g).size(), count);
        EXPECT_EQ(L_CloseVantuPage(hdr), L_OK) << LastMessage();
    }
    // An element the caller left open is reported by the close, and the page is saved all the same.
    Make(20, 0, 20);
    // Made through the exported function and not through Add, so the line stays open until the
    // page is closed. The range set on it must still reach the file, which the reopened page shows
    // with (2, 6).
    const Id line = L_LFGAddLTextLine(group);
    ASSERT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{2, 6}), L_OK);
    EXPECT_EQ(ClosePage(), L_ERROR_OBJID);
    Reopen(1);
    EXPECT_EQ(Range(VantuMakeId(VantuIdSlot(hdr), 0, VantuIdLocal(group))), (_LS_COUNTRANGE{2, 6}));
    EXPECT_EQ(L_CloseVantuPage(hdr), L_OK);
}

TEST_F(FormGroups, AFailureOnARuleLineIsTheLastErrorItsCallLeaves) {
    // A text line without letters records "Null Range Id" whenever its range is read, inside a
    // group's computation too: the failure that follows must replace it as the last error.
    Make(20, 0, 20);
    // The blank line stands first in the list, so a computation over the group meets it, and
    // records its message, before it gets to the rule line inside the nested group.
    const Id blank = Add(L_LFGAddLTextLine, group);
    LineIn(group, 0, 5);
    const Id inner = Add(L_LFGAddLFormGroup, group);
    Add(L_LFGAddLTextLine, inner);
    Add(L_LFGAddLRuleLine, inner);
    // In this group the rule line is the first element. The start of a walk already fails on it,
    // which the three start entries of the table below need.
    const Id first = Add(L_LPAddLFormGroup, para);
    Add(L_LFGAddLRuleLine, first);
    _LS_COUNTRANGE r{};
    Id got = 0;
    struct Call {
        const char* name;
        // Run before the last error is set: a walk step needs its walk started (the three walks
        // share the list's cursor, so each is started right before its step).
        RECERR (*start)(Id);
        std::function<RECERR()> run;
    };
    const Call calls[] = {
        {"range", nullptr, [&] { return L_LFGGetRange(group, &r); }},
        {"range of the nested group", nullptr, [&] { return L_LFGGetRange(inner, &r); }},
        {"range, rule line first", nullptr, [&] { return L_LFGGetRange(first, &r); }},
        {"code walk start", nullptr, [&] { return L_LFGInitLFieldCodeIterator(first); }},
        {"reference walk start", nullptr, [&] { return L_LFGInitLCrossRefIterator(first); }},
        {"word walk start", nullptr, [&] { return L_LFGInitPWordInfoIterator(first); }},
        {"code walk step", L_LFGInitLFieldCodeIterator, [&] { return L_LFGNextLFieldCode(group, &r, &got); }},
        {"reference walk step", L_LFGInitLCrossRefIterator,
         [&] { return L_LFGNextLCrossRefId(group, &r, &got); }},
        {"word walk step", L_LFGInitPWordInfoIterator, [&] { return L_LFGNextPWordInfoId(group, &got, &r); }},
    };
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name);
        if (call.start) {
            ASSERT_EQ(call.start(group), L_OK);
        }
        _LS_COUNTRANGE none{};
        // Sets the last error to a known, different message: the call returns L_OK and still
        // leaves that text behind. The checks after the run can then pass just when the failing
        // call has written its own code and message.
        ASSERT_EQ(L_LTLGetRange(blank, &none), L_OK);
        ASSERT_EQ(LastMessage(), "Null Range Id");
        EXPECT_EQ(call.run(), L_FERROR_INTERNAL);
        EXPECT_EQ(LastCode(), L_FERROR_INTERNAL);
        EXPECT_EQ(LastMessage(), "Bad Textlike Type");
    }
    // A failure in the middle of nested groups must still release each object opened on the way.
    // One that stayed open would make this close return an error.
    EXPECT_EQ(ClosePage(), L_OK) << LastMessage() << ": the failures leave nothing open";
}
