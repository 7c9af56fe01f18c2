// What the logical page tests share: a page file with a physical page and its logical page made
// through the exported functions, letters from text, and a look at the runs as the object holds them.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "VantuLogPage.h"
#include "VantuPage.h"
#include "VantuPhysPage.h"
#include "VantuStorage.h"
#include "blocks/Defaults.h"
#include "blocks/LTextlikeList.h"
#include "blocks/LRangeList.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LLLogicalPage.h"
#include "logical/LTextRanges.h"
#include "logical/LTextRun.h"
#include "physical/LPPhysicalPage.h"
#include "support/Failures.h"
#include "support/TestSupport.h"

namespace lptest {

inline std::vector<_LS_LETTER> Text(const std::u16string& text, uint32_t makeUp = 0) {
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

using vtest::LastCode;
using vtest::LastMessage;

// One run as the runs object holds it.
struct RunView {
    _LS_COUNTRANGE range;
    _LS_CHARATTR format;
    uint32_t font;
    uint32_t style;
};

inline bool SameFormat(const _LS_CHARATTR& a, const _LS_CHARATTR& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class LogPageTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(L_InitVantu(nullptr), L_OK); }
    void TearDown() override {
        while (g_pVantuManager) L_QuitVantu();
    }

    // A new page file of `version` with a physical page of the letters and its logical page, which
    // the page header leaves open once.
    void NewPage(const std::u16string& text, const std::string& name = "p.qzt",
                 uint32_t version = L_VANTU_VERSION, uint32_t makeUp = 0) {
        NewPageOf(Text(text, makeUp), name, version);
    }
    void NewPageOf(const std::vector<_LS_LETTER>& letters, const std::string& name = "p.qzt",
                   uint32_t version = L_VANTU_VERSION) {
        path = name;
        hdr = L_NewVantuPage(dir.wfile(name).c_str(), 0);
        ASSERT_NE(hdr, 0u) << LastMessage();
        if (version != L_VANTU_VERSION) Table()->GetFile().SetVersion(version);
        ppg = L_PGAddPhysicalPage(hdr, static_cast<int32_t>(letters.size()),
                                  letters.empty() ? nullptr : letters.data());
        ASSERT_NE(ppg, 0u) << LastMessage();
        lpg = L_PGAddLogicalPage(hdr);
        ASSERT_NE(lpg, 0u) << LastMessage();
    }
    // Saves and closes the page file, then opens it again (read-only with flags 1).
    void Reopen(uint32_t flags = 0) {
        L_CloseVantuPage(hdr);
        hdr = L_OpenVantuPage(dir.wfile(path).c_str(), flags);
        ASSERT_NE(hdr, 0u) << LastMessage();
        ASSERT_EQ(L_PGGetLogicalPage(hdr, &lpg), L_OK);
        ASSERT_EQ(L_PGGetPhysicalPage(hdr, &ppg), L_OK);
    }

    // Closes the page file after giving back the physical and logical pages NewPage leaves open
    // (after a reopen these closes change nothing): whatever else stays open is the test's own,
    // and the close reports it.
    RECERR ClosePage() {
        L_PPGCloseLPhysicalPage(ppg);
        L_LPGCloseLLogicalPage(lpg);
        return L_CloseVantuPage(hdr);
    }

    CVantuObjList* Table() const { return g_pVantuManager->GetSlotTable(VantuIdSlot(hdr)); }
    CVantuObject* Object(uint32_t localId) const { return Table()->Resident(localId); }
    CLLLogicalPage& Logical() const { return *static_cast<CLLLogicalPage*>(Object(VantuIdLocal(lpg))); }
    CLTextRanges& Runs() const { return *static_cast<CLTextRanges*>(Object(Logical().GetTextRangesId())); }
    CLRangeList& RangeList() const {
        return *static_cast<CLRangeList*>(
            Object(static_cast<CLPPhysicalPage*>(Object(VantuIdLocal(ppg)))->GetRangeListId()));
    }
    int32_t LetterCount() const {
        uint32_t n = 0;
        EXPECT_EQ(L_PPGGetNumberOfLetters(ppg, &n), L_OK);
        return static_cast<int32_t>(n);
    }
    std::u16string PageText() const {
        const _LS_LETTER* letters = nullptr;
        uint32_t n = 0;
        EXPECT_EQ(L_PPGGetLetters(ppg, &letters, &n), L_OK);
        std::u16string text;
        for (uint32_t i = 0; i < n; ++i) text += static_cast<char16_t>(letters[i].code);
        return text;
    }

    // The runs in order, read while the logical page is opened for the look.
    std::vector<RunView> RunList() {
        std::vector<RunView> runs;
        EXPECT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
        for (const CLTextRun* run = Runs().GetFirstRun(); run; run = run->GetNext()) {
            RunView v{};
            v.range = run->Range();
            v.format = run->Format();
            run->GetLFontId(&v.font);
            run->GetLCharStyle(&v.style);
            runs.push_back(v);
        }
        EXPECT_EQ(L_LPGCloseLLogicalPage(lpg), L_OK);
        return runs;
    }
    // What the page file parked last (L_GetFromScratch); 9 stays when the call writes nothing.
    _LS_OBJID Scratch() {
        _LS_OBJID parked = 9;
        EXPECT_EQ(L_GetFromScratch(hdr, &parked), L_OK);
        return parked;
    }
    std::vector<_LS_COUNTRANGE> RunRanges() {
        std::vector<_LS_COUNTRANGE> ranges;
        for (const RunView& v : RunList()) ranges.push_back(v.range);
        return ranges;
    }
    // The pieces of a walk of the page's own iterator, from its current state to the end.
    std::vector<_LS_COUNTRANGE> Pieces() {
        std::vector<_LS_COUNTRANGE> pieces;
        for (int guard = 0; guard < 100000; ++guard) {
            _LS_COUNTRANGE r{-2, -2};
            uint32_t found = 7;
            EXPECT_EQ(L_LPGNextTextRun(lpg, &r, &found), L_OK);
            if (!found) {
                EXPECT_EQ(r.first, -1);
                EXPECT_EQ(r.last, -1);
                break;
            }
            pieces.push_back(r);
        }
        return pieces;
    }

    vtest::TempDir dir;
    std::string path;
    _LS_OBJID hdr = 0;
    _LS_OBJID ppg = 0;
    _LS_OBJID lpg = 0;
};

inline std::vector<_LS_COUNTRANGE> Ranges(std::initializer_list<std::pair<int32_t, int32_t>> list) {
    std::vector<_LS_COUNTRANGE> out;
    for (auto [a, b] : list) out.push_back(_LS_COUNTRANGE{a, b});
    return out;
}

// The runs a text walk of `list` reads, from a fresh iterator to the end (at most 20: a walk that
// does not end stops there).
inline std::vector<_LS_COUNTRANGE> TextRuns(CLTextlikeList& list) {
    int32_t index = -1;
    list.CreateIterator(index);
    list.ResetTextIterator(index);
    std::vector<_LS_COUNTRANGE> runs;
    for (int guard = 0; guard < 20; ++guard) {
        _LS_COUNTRANGE r{-9, -9};
        uint32_t found = 9;
        list.NextTextRun(r, found, index);
        if (!found) break;
        runs.push_back(r);
    }
    list.DeleteIterator(index);
    return runs;
}

} // namespace lptest

inline bool operator==(const _LS_COUNTRANGE& a, const _LS_COUNTRANGE& b) {
    return a.first == b.first && a.last == b.last;
}
inline std::ostream& operator<<(std::ostream& os, const _LS_COUNTRANGE& r) {
    return os << "{" << r.first << ", " << r.last << "}";
}
