// What the output paragraph tests share: a storage with its logical document and output document,
// a page of the storage with letters and a logical page whose one area holds logical paragraphs
// over given letter ranges, and a section with output paragraphs.
#pragma once

#include <string>
#include <vector>

#include "OutTest.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuLogArea.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogStyles.h"
#include "VantuOutPara.h"
#include "VantuOutSection.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"

namespace optest {

using otest::LastCode;
using otest::LastMessage;

inline std::vector<_LS_LETTER> Letters(const std::u16string& text, uint32_t makeUp = 0) {
    std::vector<_LS_LETTER> letters;
    for (char16_t c : text) {
        _LS_LETTER l{};
        l.code = static_cast<uint16_t>(c);
        l.makeUp = makeUp;
        l.rect = tagRECT{1, 2, 3, 4};
        letters.push_back(l);
    }
    return letters;
}

struct RunText {
    int32_t first, last;
    std::u16string text;
    bool operator==(const RunText&) const = default;
};

class OParaTest : public otest::OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        NewStorage();
        section = L_ODAddSection(out);
        ASSERT_NE(section, 0u) << LastMessage();
    }

    // A page of the storage with the letters, and logical paragraphs over the ranges.
    void Page(const std::u16string& text, std::vector<std::pair<int32_t, int32_t>> regions) {
        PageOf(Letters(text), regions);
    }
    void PageOf(const std::vector<_LS_LETTER>& letters, std::vector<std::pair<int32_t, int32_t>> regions) {
        hdr = L_SAddNewVirtualPage(storage, dir.wfile("v.qzt").c_str());
        ASSERT_NE(hdr, 0u) << LastMessage();
        ppg = L_PGAddPhysicalPage(hdr, static_cast<int32_t>(letters.size()), letters.data());
        ASSERT_NE(ppg, 0u) << LastMessage();
        lpg = L_PGAddLogicalPage(hdr);
        ASSERT_NE(lpg, 0u) << LastMessage();
        area = L_LPGAddLArea(lpg);
        ASSERT_NE(area, 0u) << LastMessage();
        for (auto [first, last] : regions) {
            const _LS_OBJID p = L_LAAddLPara(area);
            ASSERT_NE(p, 0u) << LastMessage();
            ASSERT_EQ(L_LPCloseLPara(p), L_OK);
            ASSERT_EQ(L_LPSetTextRegion(p, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
            lparas.push_back(p);
        }
    }
    // A text line of the paragraph over the page letters [first, last).
    _LS_OBJID TextLine(_LS_OBJID lpara, int32_t first, int32_t last) {
        const _LS_OBJID line = L_LPAddLTextLine(lpara);
        EXPECT_NE(line, 0u) << LastMessage();
        EXPECT_EQ(L_LTLSetRange(line, _LS_COUNTRANGE{first, last}), L_OK) << LastMessage();
        EXPECT_EQ(L_LTLCloseLTextLine(line), L_OK);
        return line;
    }
    // A new output paragraph of the section, closed again (a caller that is done with it).
    _LS_OBJID NewPar() {
        const _LS_OBJID p = L_OSAddPar(section);
        EXPECT_NE(p, 0u) << LastMessage();
        EXPECT_EQ(L_OPClosePar(p), L_OK);
        return p;
    }
    _LS_OBJID ParOf(std::initializer_list<_LS_OBJID> elements) {
        const _LS_OBJID p = NewPar();
        for (_LS_OBJID e : elements) EXPECT_EQ(L_OPAddLPara(p, e), L_OK) << LastMessage();
        return p;
    }
    static std::u16string Text(_LS_OBJID p) {
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_OPGetText(p, &text), L_OK) << LastMessage();
        return text ? std::u16string(text) : u"<null>";
    }
    // Every run of a new walk with its text.
    static std::vector<RunText> Runs(_LS_OBJID p) {
        std::vector<RunText> runs;
        EXPECT_EQ(L_OPInitTextRunIterator(p), L_OK);
        for (int guard = 0; guard < 1000; ++guard) {
            _LS_COUNTRANGE r{-7, -7};
            uint32_t found = 9;
            EXPECT_EQ(L_OPNextTextRun(p, &r, &found), L_OK) << LastMessage();
            if (!found) break;
            const VWCHAR* text = nullptr;
            EXPECT_EQ(L_OPGetTextRunText(p, &text), L_OK) << LastMessage();
            runs.push_back({r.first, r.last, text ? std::u16string(text) : u"<null>"});
        }
        return runs;
    }
    // Moves the run walk to its run number `n` (from a new start).
    static void StepTo(_LS_OBJID p, int n) {
        ASSERT_EQ(L_OPInitTextRunIterator(p), L_OK);
        for (int i = 0; i <= n; ++i) {
            _LS_COUNTRANGE r{};
            uint32_t found = 0;
            ASSERT_EQ(L_OPNextTextRun(p, &r, &found), L_OK) << LastMessage();
            ASSERT_EQ(found, 1u);
        }
    }

    static constexpr _LS_OBJID kTab = _LS_OBJID{0xFFFFFFFFu} << 32;
    static constexpr _LS_OBJID kNewLine = _LS_OBJID{0xFFFFFFFEu} << 32;

    _LS_OBJID section = 0;
    _LS_OBJID hdr = 0, ppg = 0, lpg = 0, area = 0;
    std::vector<_LS_OBJID> lparas;
};

} // namespace optest
