// The form objects of a paragraph (check boxes, circle texts, input lines, fill graphics) through
// their exported functions, as one table over the four families, at every file version and
// through real files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuDefaults.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "codec/LObjData.h"
#include "core/VantuPtr.h"
#include "logical/LLFillGraphics.h"
#include "logical/LLFormField.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using lptest::LastCode;
using lptest::LastMessage;
using lptest::LogPageTest;

using Id = _LS_OBJID;
using RangeFn = RECERR (*)(Id, _LS_COUNTRANGE);
using RangeOutFn = RECERR (*)(Id, _LS_COUNTRANGE*);
using IdFn = RECERR (*)(Id, Id);
using IdOutFn = RECERR (*)(Id, Id*);
using WalkFn = RECERR (*)(Id, _LS_COUNTRANGE*, Id*);

// One family's exported functions; the letter and group functions are null for the fill graphics.
struct Family {
    const char* name;
    uint32_t type;
    Id (*add)(Id);
    Id (*insert)(Id, Id);
    RECERR (*open)(Id);
    RECERR (*close)(Id);
    RECERR (*del)(Id);
    RECERR (*setRect)(Id, tagRECT);
    RECERR (*getRect)(Id, tagRECT*);
    RECERR (*setName)(Id, const VWCHAR*);
    RECERR (*getName)(Id, const VWCHAR**);
    RECERR (*setBorder)(Id, _LS_BORDER);
    RECERR (*getBorder)(Id, _LS_BORDER*);
    RECERR (*setShadow)(Id, _LS_SHADOW);
    RECERR (*getShadow)(Id, _LS_SHADOW*);
    RECERR (*setPattern)(Id, _LS_PATTERN);
    RECERR (*getPattern)(Id, _LS_PATTERN*);
    RECERR (*setCorner)(Id, _LS_ROUNDCORNER);
    RECERR (*getCorner)(Id, _LS_ROUNDCORNER*);
    RECERR (*setBg)(Id, uint32_t);
    RECERR (*getBg)(Id, uint32_t*);
    IdFn setNextTab;
    IdOutFn getNextTab;
    IdFn setPrevTab;
    IdOutFn getPrevTab;
    // Fields only (the fill graphics have none).
    RangeFn setRange = nullptr;
    RangeOutFn getRange = nullptr;
    RECERR (*initCodes)(Id) = nullptr;
    WalkFn nextCode = nullptr;
    RECERR (*initRefs)(Id) = nullptr;
    WalkFn nextRef = nullptr;
    RECERR (*initWords)(Id) = nullptr;
    RECERR (*nextWord)(Id, Id*, _LS_COUNTRANGE*) = nullptr;
    IdFn setNext = nullptr;
    IdOutFn getNext = nullptr;
    IdFn setPrev = nullptr;
    IdOutFn getPrev = nullptr;
};

#define FIELD_FAMILY(Code, Word, type)                                                                       \
    Family {                                                                                                 \
#Code, type, L_LPAdd##Word, L_LPInsert##Word, L_##Code##Open##Word, L_##Code##Close##Word,           \
            L_##Code##Delete##Word, L_##Code##SetBoundingRect, L_##Code##GetBoundingRect,                    \
            L_##Code##SetFieldName, L_##Code##GetFieldName, L_##Code##SetBorder, L_##Code##GetBorder,        \
            L_##Code##SetShadow, L_##Code##GetShadow, L_##Code##SetPattern, L_##Code##GetPattern,            \
            L_##Code##SetRoundCorner, L_##Code##GetRoundCorner, L_##Code##SetBackgroundColor,                \
            L_##Code##GetBackgroundColor, L_##Code##SetNextTab, L_##Code##GetNextTab, L_##Code##SetPrevTab,  \
            L_##Code##GetPrevTab
#define FIELD_LETTERS(Code)                                                                                  \
    L_##Code##SetRange, L_##Code##GetRange, L_##Code##InitLFieldCodeIterator, L_##Code##NextLFieldCode,      \
        L_##Code##InitLCrossRefIterator, L_##Code##NextLCrossRefId, L_##Code##InitPWordInfoIterator,         \
        L_##Code##NextPWordInfoId, L_##Code##SetNext, L_##Code##GetNext, L_##Code##SetPrev,                  \
        L_##Code##GetPrev                                                                                    \
    }

const Family kFamilies[] = {FIELD_FAMILY(LCB, LCheckBox, OBJTYP_LCHECKBOX),         FIELD_LETTERS(LCB),
                            FIELD_FAMILY(LCT, LCircleText, OBJTYP_LCIRCLETEXT),     FIELD_LETTERS(LCT),
                            FIELD_FAMILY(LIL, LInputLine, OBJTYP_LINPUTLINE),       FIELD_LETTERS(LIL),
                            FIELD_FAMILY(LFGR, LFillGraphics, OBJTYP_LFILLGRAPHICS)},
};

const Family& Fields(size_t i) { return kFamilies[i]; }
const Family& FillGraphics() { return kFamilies[3]; }

constexpr uint32_t kVersions[] = {L_VANTU_VERSION, 0x1001, 0xFFFFFFFFu};

_LS_LINEATTR Line(uint32_t style, int32_t width, uint32_t color) {
    return _LS_LINEATTR{static_cast<_LE_LINESTYLE>(style), width, color};
}

bool Same(const _LS_LINEATTR& a, const _LS_LINEATTR& b) {
    return a.style == b.style && a.width == b.width && a.color == b.color;
}

class Forms : public LogPageTest {
protected:
    // A page of `letters` letters with an area holding one paragraph over [first, last), closed.
    void Make(int32_t letters, int32_t first, int32_t last, uint32_t version = L_VANTU_VERSION) {
        NewPage(std::u16string(static_cast<size_t>(letters), u'a'), "f" + std::to_string(files++) + ".qzt",
                version);
        area = L_LPGAddLArea(lpg);
        para = AddPara(first, last);
        ASSERT_EQ(L_LACloseLArea(area), L_OK);
    }
    Id AddPara(int32_t first, int32_t last) {
        const Id p = L_LAAddLPara(area);
        EXPECT_NE(p, 0u) << LastMessage();
        EXPECT_EQ(L_LPCloseLPara(p), L_OK);
        EXPECT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        return p;
    }
    // A new object of the family in the paragraph, closed again.
    Id Add(const Family& f, Id p) {
        const Id id = f.add(p);
        EXPECT_NE(id, 0u) << f.name << " " << LastMessage();
        EXPECT_EQ(f.close(id), L_OK);
        return id;
    }
    int32_t Locks(Id id) { return g_pVantuManager->GetLockCount(id); }
    size_t Ranges() { return RangeList().GetCount(); }
    _LS_COUNTRANGE Range(const Family& f, Id id) {
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(f.getRange(id, &r), L_OK) << LastMessage();
        return r;
    }
    using Walked = std::vector<std::pair<Id, _LS_COUNTRANGE>>;
    Walked Walk(Id id, RECERR (*init)(Id), WalkFn next) {
        Walked out;
        EXPECT_EQ(init(id), L_OK) << LastMessage();
        for (int guard = 0; guard < 100; ++guard) {
            Id got = 7;
            _LS_COUNTRANGE r{-9, -9};
            EXPECT_EQ(next(id, &r, &got), L_OK) << LastMessage();
            if (got == 0) break;
            out.emplace_back(got, r);
        }
        return out;
    }
    Id Neighbour(IdOutFn get, Id id) {
        Id out = 7;
        EXPECT_EQ(get(id, &out), L_OK) << LastMessage();
        return out;
    }
    template <class T> std::string Dump(Id id) {
        std::vector<char> text(4096, '\0');
        CVantuTypedPtr<T>(id)->Dump(text.data(), text.size());
        return std::string(text.data());
    }

    int files = 0;
    Id area = 0;
    Id para = 0;
};

TEST_F(Forms, NewObjectsHoldTheirDefaultsAndEveryFieldSurvivesAReopenAtEveryVersion) {
    for (uint32_t version : kVersions) {
        Make(20, 0, 20, version);
        std::vector<Id> ids;
        for (const Family& f : kFamilies) {
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(version));
            const Id id = Add(f, para);
            ids.push_back(id);
            _LS_BORDER border{};
            ASSERT_EQ(f.getBorder(id, &border), L_OK);
            for (const _LS_LINEATTR* side : {&border.top, &border.bottom, &border.left, &border.right})
                EXPECT_TRUE(Same(*side, Line(L_LS_NO, 20, 0x80000000u)));
            _LS_PATTERN pattern{};
            ASSERT_EQ(f.getPattern(id, &pattern), L_OK);
            EXPECT_EQ(pattern.type, L_P_NONE);
            EXPECT_EQ(pattern.color, 0xFF000002u);
            uint32_t bg = 0;
            ASSERT_EQ(f.getBg(id, &bg), L_OK);
            EXPECT_EQ(bg, 0xFF000002u);
            EXPECT_EQ(Neighbour(f.getNextTab, id), 0u);
            EXPECT_EQ(Neighbour(f.getPrevTab, id), 0u);
            const VWCHAR* name = nullptr;
            ASSERT_EQ(f.getName(id, &name), L_OK);
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(name[0], 0);
            if (f.setRange) {
                EXPECT_EQ(Range(f, id), (_LS_COUNTRANGE{0, 0}));
                EXPECT_EQ(LastCode(), L_ERROR_RANGE);
                EXPECT_EQ(LastMessage(), "Null Range Id");
                EXPECT_EQ(Neighbour(f.getNext, id), 0u);
            }
            // Everything set.
            ASSERT_EQ(f.setRect(id, tagRECT{1, 2, 3, 4}), L_OK);
            ASSERT_EQ(f.setName(id, u"box"), L_OK);
            ASSERT_EQ(f.setBorder(id, _LS_BORDER{Line(L_LS_NOSET, 1, 1), Line(L_LS_SIMPLE, 30, 0x11),
                                                 Line(L_LS_SIMPLE, 31, 0x12), Line(L_LS_SIMPLE, 32, 0x13)}),
                      L_OK);
            ASSERT_EQ(f.setShadow(id, _LS_SHADOW{static_cast<_LE_RECTCORNER>(2), 5}), L_OK);
            ASSERT_EQ(f.setPattern(id, _LS_PATTERN{static_cast<_LE_PATTERNTYPE>(3), 0x44}), L_OK);
            ASSERT_EQ(f.setCorner(id, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(6), 7}), L_OK);
            ASSERT_EQ(f.setBg(id, 0x55), L_OK);
            // Neighbours are stored unchecked: any page part and slot, an object that does not exist.
            ASSERT_EQ(f.setNextTab(id, VantuMakeId(0x77, 3, 9999)), L_OK);
            ASSERT_EQ(f.setPrevTab(id, 0), L_OK);
            if (f.setRange) {
                ASSERT_EQ(f.setRange(id, _LS_COUNTRANGE{3, 8}), L_OK) << LastMessage();
                ASSERT_EQ(f.setNext(id, VantuMakeId(0x77, 0, 12)), L_OK);
                ASSERT_EQ(f.setPrev(id, VantuMakeId(0x77, 0, 13)), L_OK);
            }
        }
        Reopen();
        const uint16_t slot = VantuIdSlot(hdr);
        for (size_t i = 0; i < ids.size(); ++i) {
            const Family& f = kFamilies[i];
            const Id id = VantuMakeId(slot, 0, VantuIdLocal(ids[i]));
            SCOPED_TRACE(std::string(f.name) + " " + std::to_string(version));
            tagRECT rect{};
            ASSERT_EQ(f.getRect(id, &rect), L_OK) << LastMessage();
            EXPECT_EQ(rect.right, 3);
            EXPECT_EQ(rect.bottom, 4);
            const VWCHAR* name = nullptr;
            ASSERT_EQ(f.getName(id, &name), L_OK);
            EXPECT_EQ(std::u16string(name), u"box");
            _LS_BORDER border{};
            ASSERT_EQ(f.getBorder(id, &border), L_OK);
            EXPECT_TRUE(Same(border.top, Line(L_LS_NO, 20, 0x80000000u))) << "a side given as not set stays";
            EXPECT_TRUE(Same(border.right, Line(L_LS_SIMPLE, 32, 0x13)));
            _LS_SHADOW shadow{};
            ASSERT_EQ(f.getShadow(id, &shadow), L_OK);
            EXPECT_EQ(shadow.size, 5);
            _LS_PATTERN pattern{};
            ASSERT_EQ(f.getPattern(id, &pattern), L_OK);
            EXPECT_EQ(pattern.color, 0x44u);
            _LS_ROUNDCORNER corner{};
            ASSERT_EQ(f.getCorner(id, &corner), L_OK);
            EXPECT_EQ(corner.radius, 7);
            uint32_t bg = 0;
            ASSERT_EQ(f.getBg(id, &bg), L_OK);
            EXPECT_EQ(bg, 0x55u);
            EXPECT_EQ(Neighbour(f.getNextTab, id), VantuMakeId(slot, 3, 9999)) << "the slot is completed";
            EXPECT_EQ(Neighbour(f.getPrevTab, id), 0u) << "a null neighbour stays null";
            if (f.setRange) {
                EXPECT_EQ(Range(f, id), (_LS_COUNTRANGE{3, 8}));
                EXPECT_EQ(Neighbour(f.getNext, id), VantuMakeId(slot, 0, 12));
                EXPECT_EQ(Neighbour(f.getPrev, id), VantuMakeId(slot, 0, 13));
            }
        }
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Forms, RecordsFollowTheirLayoutAndDamagedOnesAreRefused) {
    for (uint32_t version : kVersions) {
        SCOPED_TRACE(version);
        Make(10, 0, 10, version);
        const Id box = Add(Fields(0), para);
        const Id graphics = Add(FillGraphics(), para);
        for (const Family* f : {&Fields(0), &FillGraphics()}) {
            const Id id = f == &FillGraphics() ? graphics : box;
            ASSERT_EQ(f->setRect(id, tagRECT{1, 2, 3, 4}), L_OK);
            ASSERT_EQ(f->setName(id, u"ab"), L_OK);
            ASSERT_EQ(f->setNextTab(id, VantuMakeId(0, 0, 21)), L_OK);
            ASSERT_EQ(f->setBg(id, 0x66), L_OK);
        }
        ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{1, 2}), L_OK);
        ASSERT_EQ(L_LCBSetPrev(box, VantuMakeId(0, 0, 31)), L_OK);
        auto words = [&](auto ptr) {
            CLObjData buf;
            buf.SetVersion(version);
            ptr->Write(buf);
            return vtest::Words(buf, 32);
        };
        const std::vector<uint32_t> b = words(CVantuTypedPtr<CLLCheckBox>(box));
        const std::vector<uint32_t> g = words(CVantuTypedPtr<CLLFillGraphics>(graphics));
        // Range id, rect, two tab ids, the name of two units (4 + 4 bytes), four sides, shadow,
        // pattern, colour, round corner, group chain; the fill graphics without range and chain.
        ASSERT_EQ(b.size() * 4, 4 + 16 + 16 + 8 + 48 + 8 + 8 + 4 + 8 + 16u);
        ASSERT_EQ(g.size() * 4, b.size() * 4 - 4 - 16);
        EXPECT_NE(b[0], 0u) << "the range id";
        EXPECT_EQ(std::vector<uint32_t>(b.begin() + 1, b.begin() + 11),
                  (std::vector<uint32_t>{1, 2, 3, 4, 0, 21, 0, 0, 2, 0x00620061u}));
        EXPECT_EQ(std::vector<uint32_t>(b.begin() + 11, b.begin() + 14),
                  (std::vector<uint32_t>{static_cast<uint32_t>(L_LS_NO), 20, 0x80000000u}));
        EXPECT_EQ(b[27], 0x66u);
        EXPECT_EQ(std::vector<uint32_t>(b.end() - 4, b.end()), (std::vector<uint32_t>{0, 0, 0, 31}));
        EXPECT_EQ(std::vector<uint32_t>(g.begin(), g.begin() + 10),
                  (std::vector<uint32_t>{1, 2, 3, 4, 0, 21, 0, 0, 2, 0x00620061u}));
        EXPECT_EQ(g[26], 0x66u);
        // Every cut record is refused cleanly, and so is a name longer than its record.
        auto refused = [&](uint32_t type, const std::vector<uint32_t>& w, size_t keep) {
            CLObjData cut;
            cut.SetVersion(version);
            vtest::FreshRecord(cut, type, 77, std::vector<uint32_t>(w.begin(), w.begin() + keep));
            return vtest::Catch([&] {
                if (type == OBJTYP_LCHECKBOX)
                    CLLCheckBox o(Table(), cut);
                else
                    CLLFillGraphics o(Table(), cut);
            });
        };
        for (size_t keep = 0; keep < g.size(); ++keep) {
            const auto failure = refused(OBJTYP_LFILLGRAPHICS, g, keep);
            EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
        }
        for (size_t keep = 0; keep < b.size(); ++keep) {
            const auto failure = refused(OBJTYP_LCHECKBOX, b, keep);
            EXPECT_TRUE(failure.code == L_FERROR_INTERNAL || failure.code == L_FERROR_FILEFORMAT) << keep;
        }
        std::vector<uint32_t> huge = g;
        huge[8] = 0x7FFFFFF0u;
        EXPECT_NE(refused(OBJTYP_LFILLGRAPHICS, huge, huge.size()).code, 0);
        EXPECT_EQ(ClosePage(), L_OK) << LastMessage();
    }
}

TEST_F(Forms, ARangeIsReplacedWholeAndARefusedOneKeepsTheOld) {
    Make(10, 0, 10);
    for (size_t i = 0; i < 3; ++i) {
        const Family& f = Fields(i);
        SCOPED_TRACE(f.name);
        const Id id = Add(f, para);
        const size_t before = Ranges();
        ASSERT_EQ(f.setRange(id, _LS_COUNTRANGE{2, 5}), L_OK);
        ASSERT_EQ(f.setRange(id, _LS_COUNTRANGE{4, 9}), L_OK);
        EXPECT_EQ(Ranges(), before + 1) << "the old entry went back to the page";
        for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{5, 3}, _LS_COUNTRANGE{-1, 4}, _LS_COUNTRANGE{0, 11}}) {
            EXPECT_EQ(f.setRange(id, bad), L_ERROR_RANGE);
            EXPECT_EQ(LastMessage(), "Too small or big value");
            EXPECT_EQ(Range(f, id), (_LS_COUNTRANGE{4, 9})) << "the field keeps its range";
        }
        EXPECT_EQ(Ranges(), before + 1);
        ASSERT_EQ(f.del(id), L_OK) << LastMessage();
        EXPECT_EQ(Ranges(), before) << "a deleted field gives its range back";
        EXPECT_EQ(L_GetObjType(id), OBJTYP_NOOBJ);
    }
    // A paragraph deleted with its fields gives their ranges back too.
    const size_t before = Ranges();
    const Id kept = Add(Fields(1), para);
    ASSERT_EQ(L_LCTSetRange(kept, _LS_COUNTRANGE{1, 2}), L_OK);
    EXPECT_EQ(Ranges(), before + 1);
    ASSERT_EQ(L_LPDeleteLPara(para), L_OK) << LastMessage();
    EXPECT_EQ(Ranges(), before - 1) << "the paragraph's own range and the field's went back";
    EXPECT_EQ(L_GetObjType(kept), OBJTYP_NOOBJ);
}

TEST_F(Forms, TextAndLengthComeFromTheFieldsLetters) {
    NewPage(u"abcdefghij");
    area = L_LPGAddLArea(lpg);
    para = AddPara(0, 10);
    const Id line = Add(Fields(2), para);
    const Id graphics = Add(FillGraphics(), para);
    ASSERT_EQ(L_LILSetRange(line, _LS_COUNTRANGE{2, 6}), L_OK);
    auto text = [](auto ptr) {
        std::u16string t = u"old";
        uint32_t n = 99;
        ptr->GetText(t);
        ptr->GetTextLength(&n);
        return std::make_pair(t, n);
    };
    EXPECT_EQ(text(CVantuTypedPtr<CLLInputLine>(line)), std::make_pair(std::u16string(u"cdef"), 4u));
    EXPECT_EQ(text(CVantuTypedPtr<CLLFillGraphics>(graphics)), std::make_pair(std::u16string(), 0u));
}

TEST_F(Forms, WalksGiveWhatLiesInTheFieldRelativeToIt) {
    // Paragraph [100, 200); fields over [120, 130).
    Make(220, 100, 200);
    // Field codes are given relative to the paragraph: [110, 125), [122, 126), [128, 140), [125, 130).
    const Id a = L_LPAddLFieldCode(para, _LS_COUNTRANGE{10, 25});
    const Id b = L_LPAddLFieldCode(para, _LS_COUNTRANGE{22, 26});
    const Id c = L_LPAddLFieldCode(para, _LS_COUNTRANGE{28, 40});
    const Id d = L_LPAddLFieldCode(para, _LS_COUNTRANGE{25, 30});
    ASSERT_NE(c, 0u) << LastMessage();
    std::vector<Id> refs;
    for (_LS_COUNTRANGE r : {_LS_COUNTRANGE{110, 125}, _LS_COUNTRANGE{122, 126}, _LS_COUNTRANGE{128, 140}}) {
        const Id x = L_LPAddLCrossRef(para);
        ASSERT_EQ(L_LCRSetRange(x, r), L_OK);
        refs.push_back(x);
    }
    const Id w1 = L_PPGAddPWordInfo(ppg);
    const Id w2 = L_PPGAddPWordInfo(ppg);
    ASSERT_EQ(L_PWISetRange(w1, _LS_COUNTRANGE{121, 123}), L_OK);
    ASSERT_EQ(L_PWISetRange(w2, _LS_COUNTRANGE{150, 152}), L_OK);
    for (size_t i = 0; i < 3; ++i) {
        const Family& f = Fields(i);
        SCOPED_TRACE(f.name);
        const Id id = Add(f, para);
        ASSERT_EQ(f.setRange(id, _LS_COUNTRANGE{120, 130}), L_OK);
        // A code that runs past the field's end ends the walk; the one after it is not reached.
        EXPECT_EQ(Walk(id, f.initCodes, f.nextCode), (Walked{{a, {0, 5}}, {b, {2, 6}}}));
        EXPECT_EQ(Walk(id, f.initRefs, f.nextRef),
                  (Walked{{refs[0], {0, 5}}, {refs[1], {2, 6}}, {refs[2], {8, 10}}}));
        Walked words;
        ASSERT_EQ(f.initWords(id), L_OK);
        for (int guard = 0; guard < 10; ++guard) {
            Id w = 0;
            _LS_COUNTRANGE r{-9, -9};
            ASSERT_EQ(f.nextWord(id, &w, &r), L_OK) << LastMessage();
            if (!w) break;
            words.emplace_back(w, r);
        }
        EXPECT_EQ(words, (Walked{{w1, {1, 3}}}));
    }
    // A code ending exactly at the field's end is still given.
    const Id box = Add(Fields(0), para);
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{124, 130}), L_OK);
    const Walked codes = Walk(box, L_LCBInitLFieldCodeIterator, L_LCBNextLFieldCode);
    EXPECT_EQ(codes, (Walked{{a, {0, 1}}, {b, {0, 2}}})) << "c ends past the field and stops it before d";
    (void)d;
}

TEST_F(Forms, AnObjectHoldsItsParagraphOpenWhileItIsOpen) {
    Make(10, 0, 10);
    for (const Family& f : kFamilies) {
        SCOPED_TRACE(f.name);
        const Id id = Add(f, para);
        EXPECT_EQ(Locks(id), 0);
        const int32_t paraLocks = Locks(para);
        EXPECT_EQ(f.close(id), L_OK) << "a close without an open changes nothing";
        EXPECT_EQ(Locks(id), 0);
        ASSERT_EQ(f.open(id), L_OK);
        ASSERT_EQ(f.open(id), L_OK);
        EXPECT_EQ(Locks(id), 2);
        EXPECT_EQ(Locks(para), paraLocks + 2) << "every lock of the object holds one of its paragraph";
        EXPECT_EQ(f.close(id), L_OK);
        EXPECT_EQ(f.close(id), L_OK);
        EXPECT_EQ(f.close(id), L_OK);
        EXPECT_EQ(Locks(id), 0);
        EXPECT_EQ(Locks(para), paraLocks);
    }
}

TEST_F(Forms, ATabChainAcrossParagraphsIsWalkedBothWays) {
    Make(30, 0, 30);
    const Id second = AddPara(0, 30);
    const Id third = AddPara(0, 30);
    // One object of each family, spread over three paragraphs, linked through the generic setters.
    const std::vector<Id> chain = {Add(kFamilies[0], para), Add(kFamilies[1], second),
                                   Add(kFamilies[2], third), Add(kFamilies[3], second)};
    for (size_t i = 0; i + 1 < chain.size(); ++i) {
        ASSERT_EQ(L_LSetNextTab(chain[i], chain[i + 1]), L_OK) << LastMessage();
        ASSERT_EQ(L_LSetPrevTab(chain[i + 1], chain[i]), L_OK) << LastMessage();
    }
    Reopen();
    auto family = [&](Id id) -> const Family& {
        const L_OBJTYPE type = L_GetObjType(id);
        for (const Family& f : kFamilies)
            if (f.type == static_cast<uint32_t>(type)) return f;
        ADD_FAILURE() << "no form at " << id;
        return kFamilies[0];
    };
    const uint16_t slot = VantuIdSlot(hdr);
    std::vector<Id> forward, backward;
    for (Id at = VantuMakeId(slot, 0, VantuIdLocal(chain.front())); at && forward.size() < 10;
         at = Neighbour(family(at).getNextTab, at))
        forward.push_back(VantuIdLocal(at));
    for (Id at = VantuMakeId(slot, 0, VantuIdLocal(chain.back())); at && backward.size() < 10;
         at = Neighbour(family(at).getPrevTab, at))
        backward.push_back(VantuIdLocal(at));
    std::vector<Id> locals;
    for (Id id : chain) locals.push_back(VantuIdLocal(id));
    EXPECT_EQ(forward, locals);
    EXPECT_EQ(backward, std::vector<Id>(locals.rbegin(), locals.rend()));
}

TEST_F(Forms, BadCallsAreRefusedCleanly) {
    Make(10, 0, 10);
    std::vector<Id> ids;
    for (const Family& f : kFamilies) ids.push_back(Add(f, para));
    for (size_t i = 0; i < 4; ++i) {
        const Family& f = kFamilies[i];
        SCOPED_TRACE(f.name);
        tagRECT rect{9, 9, 9, 9};
        EXPECT_EQ(f.getRect(0, &rect), L_ERROR_OBJID);
        EXPECT_EQ(f.getRect(ids[(i + 1) % 4], &rect), L_ERROR_OBJTYPE) << "another family's object";
        EXPECT_EQ(f.getRect(para, &rect), L_ERROR_OBJTYPE);
        EXPECT_EQ(rect.left, 9) << "a refused call writes nothing";
        EXPECT_EQ(f.getRect(ids[i], nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(f.getName(ids[i], nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(f.setName(ids[i], nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(f.getNextTab(ids[i], nullptr), L_ERROR_PARAMETER);
        EXPECT_EQ(f.getBorder(ids[i], nullptr), L_ERROR_PARAMETER);
        if (f.setRange) {
            EXPECT_EQ(f.getRange(ids[i], nullptr), L_ERROR_PARAMETER);
            Id id = 0;
            EXPECT_EQ(f.nextCode(ids[i], nullptr, &id), L_ERROR_PARAMETER);
            EXPECT_EQ(f.nextWord(ids[i], nullptr, nullptr), L_ERROR_PARAMETER);
        }
    }
    // Generic tab setters route by type; a type without a tab order is refused.
    EXPECT_EQ(L_LSetNextTab(para, ids[0]), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LSetNextTab(ids[3], ids[0]), L_OK);
    EXPECT_EQ(Neighbour(L_LFGRGetNextTab, ids[3]), ids[0]);

    // A file opened read-only refuses every change and the delete, while opens, closes and gets work.
    ASSERT_EQ(L_LCBSetRange(ids[0], _LS_COUNTRANGE{1, 2}), L_OK);
    const size_t ranges = Ranges();
    Reopen(1);
    const uint16_t slot = VantuIdSlot(hdr);
    for (size_t i = 0; i < 4; ++i) {
        const Family& f = kFamilies[i];
        SCOPED_TRACE(f.name);
        const Id id = VantuMakeId(slot, 0, VantuIdLocal(ids[i]));
        EXPECT_EQ(f.setRect(id, tagRECT{}), L_ERROR_READONLY);
        EXPECT_EQ(f.setName(id, u"x"), L_ERROR_READONLY);
        EXPECT_EQ(f.setBorder(id, _LS_BORDER{}), L_ERROR_READONLY);
        EXPECT_EQ(f.setBg(id, 1), L_ERROR_READONLY);
        EXPECT_EQ(f.setNextTab(id, 1), L_ERROR_READONLY);
        EXPECT_EQ(f.del(id), L_ERROR_READONLY);
        EXPECT_EQ(LastMessage(), i == 0 ? "Can't Modify object" : "Cant Modify object")
            << "the range list refuses a field with a range, the modified mark one without";
        if (f.setRange) {
            EXPECT_EQ(f.setRange(id, _LS_COUNTRANGE{0, 1}), L_ERROR_READONLY);
            EXPECT_EQ(f.setNext(id, 1), L_ERROR_READONLY);
        }
        EXPECT_EQ(f.open(id), L_OK);
        EXPECT_EQ(f.close(id), L_OK);
        tagRECT rect{};
        EXPECT_EQ(f.getRect(id, &rect), L_OK);
        EXPECT_EQ(L_GetObjType(id), static_cast<L_OBJTYPE>(f.type)) << "still there";
    }
    EXPECT_EQ(Ranges(), ranges);
    EXPECT_EQ(Range(Fields(0), VantuMakeId(slot, 0, VantuIdLocal(ids[0]))), (_LS_COUNTRANGE{1, 2}));
    EXPECT_EQ(ClosePage(), L_OK) << LastMessage();

    // Before the library is initialised nothing is read or written.
    while (g_pVantuManager) L_QuitVantu();
    for (const Family& f : kFamilies) {
        tagRECT rect{9, 9, 9, 9};
        EXPECT_EQ(f.getRect(ids[0], &rect), L_ERROR_MUSTINIT);
        EXPECT_EQ(rect.left, 9);
        EXPECT_EQ(f.open(ids[0]), L_ERROR_MUSTINIT);
        EXPECT_EQ(f.add(para), 0u);
    }
}

TEST_F(Forms, InsertPlacesTheObjectAfterItsSibling) {
    Make(10, 0, 10);
    const Id first = Add(kFamilies[0], para);
    const Id last = Add(kFamilies[1], para);
    for (const Family& f : kFamilies) {
        const Id id = f.insert(para, first);
        ASSERT_NE(id, 0u) << LastMessage();
        EXPECT_EQ(L_GetObjType(id), static_cast<L_OBJTYPE>(f.type));
        EXPECT_EQ(f.close(id), L_OK);
    }
    uint32_t count = 0;
    ASSERT_EQ(L_LPGetNumberOfTextElement(para, &count), L_OK);
    EXPECT_EQ(count, 6u);
    uint32_t form = 0;
    ASSERT_EQ(L_LPIsFormInPara(para, &form), L_OK);
    EXPECT_EQ(form, 1u);
    (void)last;
}

TEST_F(Forms, DumpsNameWhatTheObjectsHold) {
    Make(10, 0, 10);
    const Id box = Add(kFamilies[0], para);
    const Id graphics = Add(FillGraphics(), para);
    ASSERT_EQ(L_LCBSetRoundCorner(box, _LS_ROUNDCORNER{static_cast<_LE_RECTCORNER>(1), 3}), L_OK);
    ASSERT_EQ(L_LCBSetFieldName(box, u"nm"), L_OK);
    const std::string b = Dump<CLLCheckBox>(box);
    for (const char* line : {"********** CLLCheckBox **********\n", "Text Range Id: 0\n", "Field Name: nm\n",
                             "Border: (", "RoundCorner: |L_RC_TOPLEFT, 3\n",
                             "Next Tab Id: ", "Prev Tab Id: ", "Next Id in group: ", "Prev Id In group: "})
        EXPECT_NE(b.find(line), std::string::npos) << line << "\n" << b;
    const std::string g = Dump<CLLFillGraphics>(graphics);
    EXPECT_NE(g.find("********** CLLFillGraphics **********\n"), std::string::npos) << g;
    EXPECT_NE(g.find("RoundCorner: L_RC_NONE, 0\n"), std::string::npos) << g;
    EXPECT_EQ(g.find("Text Range Id"), std::string::npos);
    EXPECT_EQ(g.find("group"), std::string::npos);
    EXPECT_EQ(L_Dump(graphics), L_OK);
}

} // namespace

namespace {

TEST_F(Forms, ADeleteThatCannotFinishChangesNothing) {
    Make(10, 0, 10);
    const Id box = Add(kFamilies[0], para);
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{2, 4}), L_OK);
    const size_t ranges = Ranges();
    // A parent that is gone (a damaged file) while the field is held open: the delete is refused
    // before the range goes back.
    ASSERT_EQ(L_LCBOpenLCheckBox(box), L_OK);
    {
        CVantuTypedPtr<CLLCheckBox> o(box);
        o->SetParentId(9999);
    }
    EXPECT_EQ(L_LCBDeleteLCheckBox(box), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
    EXPECT_EQ(Ranges(), ranges);
    EXPECT_EQ(Range(kFamilies[0], box), (_LS_COUNTRANGE{2, 4})) << "the field keeps its range";
    {
        CVantuTypedPtr<CLLCheckBox> o(box);
        o->SetParentId(VantuIdLocal(para));
    }
    EXPECT_EQ(L_LCBCloseLCheckBox(box), L_OK);
    EXPECT_EQ(L_LCBDeleteLCheckBox(box), L_OK) << LastMessage();
    EXPECT_EQ(Ranges(), ranges - 1);
}

TEST_F(Forms, AnObjectWithoutAParagraphAboveItCannotBeOpened) {
    Make(10, 0, 10);
    const Id box = Add(kFamilies[0], para);
    const Id graphics = Add(FillGraphics(), para);
    const Id other = Add(kFamilies[1], para);
    // Damaged parents: the area (not a paragraph or form group), the object itself, nothing.
    const uint32_t parents[] = {VantuIdLocal(area), VantuIdLocal(box), 0};
    const Id ids[] = {box, graphics, other};
    for (size_t i = 0; i < 3; ++i) {
        CVantuObjList* table = Table();
        CVantuObject* o = table->GetObject(VantuIdLocal(ids[i]));
        ASSERT_NE(o, nullptr);
        o->SetParentId(parents[i]);
        o->MarkModified();
        table->Unlock(VantuIdLocal(ids[i]));
    }
    Reopen();
    const uint16_t slot = VantuIdSlot(hdr);
    tagRECT rect{};
    for (Id id : ids) {
        const Id now = VantuMakeId(slot, 0, VantuIdLocal(id));
        const L_OBJTYPE type = L_GetObjType(now);
        RECERR code = L_OK;
        if (type == OBJTYP_LCHECKBOX) code = L_LCBGetBoundingRect(now, &rect);
        if (type == OBJTYP_LFILLGRAPHICS) code = L_LFGRGetBoundingRect(now, &rect);
        if (type == OBJTYP_LCIRCLETEXT) code = L_LCTGetBoundingRect(now, &rect);
        EXPECT_EQ(code, L_ERROR_OBJID) << type;
        EXPECT_EQ(LastMessage(), "Bad localId");
        EXPECT_EQ(g_pVantuManager->GetLockCount(now), 0);
    }
}

} // namespace
