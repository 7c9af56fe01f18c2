// The runs object itself: its record in every layout byte for byte, damaged records, its dump, the
// first run made on demand, preparing a range, and the operations no exported function reaches.
#include <memory>

#include "LogPageTest.h"
#include "VantuDump.h"
#include "codec/LObjData.h"
#include "support/Failures.h"

namespace {

using namespace lptest;
using vtest::Failure;

// Exercises the object that holds a page's character runs from both sides: page calls such as
// L_LPGSetFontSize build the runs, then the tests inspect the object through Runs(). Record writes
// the live runs to bytes in the layout of a chosen file version, and Load turns such bytes, whole
// or altered, into a second object beside the page's own. Walk tests take an iterator handle from
// the runs object, position it, step it and give it back. The page handles come from the base
// fixture and point at whatever NewPage or Reopen set up last, so each test starts by making its
// own page.
class TextRuns : public LogPageTest {
protected:
    // Copies four bytes in the machine's own byte order, so the offset need not be aligned.
    // Nothing checks the bounds: at + 4 must not exceed the size, which is why callers assert the
    // record's length first.
    static uint32_t U32At(const std::vector<uint8_t>& bytes, size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    }
    std::vector<uint8_t> Record(uint32_t version) {
        CLObjData buffer;
        // The version is set before Write because it decides how many format words each entry
        // gets.
        buffer.SetVersion(version);
        Runs().Write(buffer);
        // The bytes are copied out because the buffer ends with this call.
        return std::vector<uint8_t>(buffer.GetData(), buffer.GetData() + buffer.GetLength());
    }
    // A runs object loaded from `bytes` in the page's table at `version`.
    std::unique_ptr<CVantuObject> Load(const std::vector<uint8_t>& bytes, uint32_t version) {
        CLObjData record;
        // Must be the version the bytes were written at. With another one the reader would expect
        // a different number of format words and take the ids that follow for format, or the
        // reverse.
        record.SetVersion(version);
        record.SetType(OBJTYP_TEXTRANGES);
        record.SetLocalId(Runs().GetLocalId());
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return std::unique_ptr<CVantuObject>(Table()->CreateObject(record));
    }
    // A format with all twelve low bits of the mask set and a value in each of the twelve fields
    // behind it. Scale 800, direction 2 and variant 9 differ from the 1000, 0 and 0 that a shorter
    // layout falls back to, so a lost field shows. The negative spacing checks that the sign
    // survives storage as an unsigned word.
    static _LS_CHARATTR Full() {
        _LS_CHARATTR f{};
        f.set = 0xFFF;
        f.size = 1200;
        f.style = L_FS_BOLD;
        f.under = static_cast<_LE_UNDERLINE>(1);
        f.strike = static_cast<_LE_STRIKETHROUGH>(1);
        f.subSuper = static_cast<_LE_SUPERSCRIPT>(2);
        f.fColor = 0x111111;
        f.bColor = 0x222222;
        f.lang = 5;
        f.spacing = -4;
        f.scale = 800;
        f.direction = static_cast<_LE_TEXTDIRECTION>(2);
        f.variant = 9;
        return f;
    }
};

TEST_F(TextRuns, EachRunIsStoredInTheFormatLayoutOfTheFileVersion) {
    NewPage(u"abcdef");
    // This call and the next two cover the same letters, so the page ends with just two runs, {0,
    // 4} and {4, 6}, and the first carries format, style and font together.
    ASSERT_EQ(L_LPGSetCharFormat(lpg, _LS_COUNTRANGE{0, 4}, Full()), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{0, 4}, Table()->MakeObjId(21)), L_OK);
    ASSERT_EQ(L_LPGSetLFontId(lpg, _LS_COUNTRANGE{0, 4}, Table()->MakeObjId(22)), L_OK);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    const std::vector<RunView> runs = RunList();
    ASSERT_EQ(runs.size(), 2u);
    const uint32_t firstId = Runs().GetFirstRun()->GetRangeId();
    const uint32_t secondId = Runs().GetFirstRun()->GetNext()->GetRangeId();
    // The versions sit on both sides of each change of layout: 0x2001 adds the 13th word, 0x1010
    // the 12th and 0x1002 the 11th. The all-ones version takes the shortest layout, although a
    // plain unsigned comparison would rank it newest.
    struct Case {
        uint32_t version;
        uint32_t words; // format words stored
    } cases[] = {{L_VANTU_VERSION, 13}, {0x2001, 13}, {0x2000, 12}, {0x1010, 12},
                 {0x100F, 11},          {0x1002, 11}, {0x1001, 10}, {0xFFFFFFFF, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        const std::vector<uint8_t> bytes = Record(c.version);
        // An entry is the range id, the format words, then the style and font ids. With 13 words
        // that is 4 + 52 + 8 = 64 bytes, so two entries make a record of 32 + 128 + 4 = 164; with
        // 10 words an entry has 52 bytes and the record 140.
        const size_t entry = 4 + 4 * c.words + 8;
        ASSERT_EQ(bytes.size(), 32 + 2 * entry + 4) << "base part, two entries, the end mark";
        const _LS_CHARATTR f = Full();
        // Bit 0x200, which marks the scale as set, is kept only in the 13-word layout. Shorter
        // ones store 0xFFF as 0xDFF, even those with 11 or 12 words that still hold the scale
        // itself.
        const uint32_t mask = c.words == 13 ? f.set : (f.set & ~0x200u);
        const uint32_t words[13] = {mask,
                                    static_cast<uint32_t>(f.size),
                                    f.style,
                                    f.under,
                                    f.strike,
                                    f.subSuper,
                                    f.fColor,
                                    f.bColor,
                                    f.lang,
                                    static_cast<uint32_t>(f.spacing),
                                    static_cast<uint32_t>(f.scale),
                                    f.direction,
                                    f.variant};
        EXPECT_EQ(U32At(bytes, 32), firstId);
        for (uint32_t w = 0; w < c.words; ++w) EXPECT_EQ(U32At(bytes, 36 + 4 * w), words[w]) << "word " << w;
        EXPECT_EQ(U32At(bytes, 36 + 4 * c.words), 21u) << "the style comes before the font";
        EXPECT_EQ(U32At(bytes, 40 + 4 * c.words), 22u);
        EXPECT_EQ(U32At(bytes, 32 + entry), secondId);
        // A range id of zero where the next entry would begin ends the list.
        EXPECT_EQ(U32At(bytes, bytes.size() - 4), 0u);

        // Read back, the fields the layout lacks are completed; written again, the bytes are the same.
        std::unique_ptr<CVantuObject> loaded = Load(bytes, c.version);
        auto* back = static_cast<CLTextRanges*>(loaded.get());
        ASSERT_EQ(back->GetRunCount(), 2u);
        const _LS_CHARATTR g = back->GetFirstRun()->Format();
        EXPECT_EQ(g.set, mask);
        EXPECT_EQ(g.size, f.size);
        EXPECT_EQ(g.spacing, f.spacing);
        // The fields drop off from the end: a record with 12 words lacks only the variant, one
        // with 11 also the direction, and one with 10 also the scale, which then reads as 1000 and
        // not 0.
        EXPECT_EQ(g.scale, c.words >= 11 ? f.scale : 1000);
        EXPECT_EQ(g.direction, c.words >= 12 ? f.direction : 0u);
        EXPECT_EQ(g.variant, c.words == 13 ? f.variant : 0u);
        uint32_t id = 0;
        back->GetFirstRun()->GetLCharStyle(&id);
        EXPECT_EQ(id, 21u);
        back->GetFirstRun()->GetLFontId(&id);
        EXPECT_EQ(id, 22u);
        CLObjData again;
        again.SetVersion(c.version);
        back->Write(again);
        // Holds for short layouts too, since the loaded mask has already lost bit 0x200 and the
        // completed fields have no word to be written to.
        EXPECT_EQ(std::vector<uint8_t>(again.GetData(), again.GetData() + again.GetLength()), bytes);
    }
}

TEST_F(TextRuns, OldFilesLoseTheScaleBitOrTheScale) {
    struct Case {
        uint32_t version;
        int32_t scale;
        uint32_t set;
    } cases[] = {{L_VANTU_VERSION, 800, 0x200}, {0x1010, 800, 0}, {0x1001, 1000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        // The version goes into the file name in decimal, 0x1010 giving s4112.qzt, so each case
        // works on its own file.
        NewPage(u"abc", "s" + std::to_string(c.version) + ".qzt", c.version);
        ASSERT_EQ(L_LPGSetFontScale(lpg, _LS_COUNTRANGE{0, 3}, 800), L_OK);
        // The expectations are about what the file kept, so the page has to be read back from it:
        // at 0x1010 the scale 800 returns without its bit, at 0x1001 neither returns.
        Reopen();
        const std::vector<RunView> runs = RunList();
        ASSERT_EQ(runs.size(), 1u);
        EXPECT_EQ(runs[0].format.scale, c.scale);
        EXPECT_EQ(runs[0].format.set, c.set);
    }
}

TEST_F(TextRuns, ADamagedRecordFailsCleanly) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 6}, 1100), L_OK);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    const std::vector<uint8_t> whole = Record(L_VANTU_VERSION);
    // One run in the current layout: 32 for the base part, 64 for the entry and 4 for the end
    // mark. The cut lengths below are offsets into this record.
    ASSERT_EQ(whole.size(), 100u);
    // Cut after a field of the entry: the record ends where more must follow.
    struct Case {
        // The id ends at 36, the format at 88, the style at 92 and the font at 96. A cut on one of
        // these gives the file format error; a cut inside a field, such as 34, 60 or 98, gives the
        // internal one, and so does 32, where not even the first id is present.
        size_t length;
        RECERR code;
        const char* message;
    } cases[] = {
        {32, L_FERROR_INTERNAL, "Object Data Length"}, {34, L_FERROR_INTERNAL, "Object Data Length"},
        {36, L_FERROR_FILEFORMAT, "Data Length"},      {60, L_FERROR_INTERNAL, "Object Data Length"},
        {88, L_FERROR_FILEFORMAT, "Data Length"},      {92, L_FERROR_FILEFORMAT, "Data Length"},
        {96, L_FERROR_FILEFORMAT, "Data Length"},      {98, L_FERROR_INTERNAL, "Object Data Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length));
        auto [code, message] = Failure([&] { Load(cut, L_VANTU_VERSION); });
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(message, c.message);
    }
    // Every other cut fails too, and bytes after the end mark are not read.
    for (size_t n = 32; n < whole.size(); ++n) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(Failure([&] { Load(cut, L_VANTU_VERSION); }).first, L_OK) << n;
    }
    std::vector<uint8_t> longer = whole;
    longer.insert(longer.end(), {1, 2, 3, 4, 5, 6, 7, 8});
    // Declared outside the lambda so that the loaded object outlives the call and its runs can be
    // counted.
    std::unique_ptr<CVantuObject> loaded;
    EXPECT_EQ(Failure([&] { loaded = Load(longer, L_VANTU_VERSION); }).first, L_OK);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(static_cast<CLTextRanges*>(loaded.get())->GetRunCount(), 1u);
    // A record of another type is refused by the base part.
    CLObjData record;
    record.SetType(OBJTYP_RANGELIST);
    record.SetData(whole.data(), static_cast<uint32_t>(whole.size()));
    // The constructor is called directly because Load always stamps the text range type. The bytes
    // are a valid record, so only the type can cause the refusal.
    EXPECT_EQ(Failure([&] { CLTextRanges bad(Table(), record); }).first, L_ERROR_OBJTYPE);

    // A stored run whose range the page does not have is refused when it is reached, not followed.
    std::vector<uint8_t> stray = whole;
    // Changes one byte of the first entry's range id. The id stays nonzero, so it is not taken for
    // the end mark, and loading succeeds because the range is looked up only when a walk reaches
    // the run.
    stray[32] = 0x77;
    loaded = Load(stray, L_VANTU_VERSION);
    auto* runs = static_cast<CLTextRanges*>(loaded.get());
    runs->OnOpen();
    int32_t h = -1;
    runs->CreateIterator(&h);
    runs->InitIterator(h);
    CLTextRun* run = nullptr;
    auto [code, message] = Failure([&] { runs->NextTextRun(&run, h); });
    EXPECT_EQ(code, L_ERROR_RANGE);
    EXPECT_EQ(message, "Not found");
    runs->OnClose();
}

TEST_F(TextRuns, TheDumpListsEveryRunWithItsRangeFormatAndStyle) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1100), L_OK);
    ASSERT_EQ(L_LPGSetLCharStyle(lpg, _LS_COUNTRANGE{0, 2}, Table()->MakeObjId(31)), L_OK);
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    CLTextRanges& runs = Runs();
    // The heading is spelled out, but the lines below it are built from the runs' own getters and
    // L_AddCharAttrStr. The comparison therefore checks order and separators, not the wording of a
    // format.
    std::string expected =
        "********** CLTextRanges **********\nLocalId: 7\n"
        "Text Runs (RangeId, (set,size,style,under,strike,subSuper,fColor,bColor,lang,spacing), "
        "CharStyleId):\n";
    for (const CLTextRun* run = runs.GetFirstRun(); run; run = run->GetNext()) {
        char format[512] = "";
        size_t left = sizeof format;
        L_AddCharAttrStr(format, &left, run->Format());
        uint32_t style = 0;
        run->GetLCharStyle(&style);
        expected += std::to_string(run->GetRangeId()) + " , " + format + " , " + std::to_string(style) + "\n";
    }
    char text[2048] = "";
    runs.Dump(text, sizeof text);
    EXPECT_EQ(std::string(text), expected);
    // Pins the style id itself; without it a getter that returned 0 would satisfy both the dump
    // and the expected text.
    EXPECT_NE(expected.find(" , 31\n"), std::string::npos);
}

TEST_F(TextRuns, TheFirstRunIsMadeOnDemandOverAllLetters) {
    // A page without letters never gets a run.
    NewPage(u"");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    ASSERT_EQ(L_LPGInitTextRunIteratorInRange(lpg, _LS_COUNTRANGE{0, 4}), L_OK);
    // With no letters to cover, the call succeeds and changes nothing.
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 4}, 1100), L_OK);
    EXPECT_EQ(Runs().GetRunCount(), 0u);
    EXPECT_EQ(Pieces(), Ranges({}));
    // Letters without a run get one at the first start of a walk.
    std::vector<_LS_LETTER> letters = Text(std::u16string(100, u'x'));
    ASSERT_EQ(L_PPGAddLetters(ppg, letters.data(), 100), L_OK);
    EXPECT_EQ(Runs().GetRunCount(), 0u);
    ASSERT_EQ(L_LPGInitTextRunIterator(lpg), L_OK);
    EXPECT_EQ(RunRanges(), Ranges({{0, 100}}));
    EXPECT_TRUE(SameFormat(RunList()[0].format, vantu::DefaultCharFormat()));
    EXPECT_EQ(Pieces(), Ranges({{0, 100}}));

    // A read-only page cannot make it: the start fails, and the new slot it took ends at once.
    NewPage(u"", "ro.qzt");
    // No walk is started before the page is reopened, so the letters are stored without a run and
    // the first start has to make one.
    ASSERT_EQ(L_PPGAddLetters(ppg, letters.data(), 5), L_OK);
    Reopen(1);
    EXPECT_EQ(L_LPGInitTextRunIterator(lpg), L_ERROR_READONLY);
    EXPECT_EQ(LastMessage(), "Can't Modify object");
    EXPECT_GE(Logical().GetOwnTextRunIterator(), 0);
    EXPECT_EQ(Pieces(), Ranges({}));
}

TEST_F(TextRuns, PreparingARangeSplitsOnlyAtItsBoundsAndStandsOnItsFirstRun) {
    NewPage(u"abcdefghij");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    CLTextRanges& runs = Runs();
    int32_t h = -1;
    runs.CreateIterator(&h);
    // The cases build on each other on one page, so each list still holds the cuts made before.
    // The empty range {5, 5} cuts once and stands on the run that begins there, {8, 40} cuts at 8
    // alone as the page ends at 10, and {20, 30} cuts nothing and stands on the last run.
    struct Case {
        _LS_COUNTRANGE range;
        std::vector<_LS_COUNTRANGE> after;
        _LS_COUNTRANGE current;
    } cases[] = {
        {{0, 10}, Ranges({{0, 10}}), {0, 10}},
        {{3, 7}, Ranges({{0, 3}, {3, 7}, {7, 10}}), {3, 7}},
        {{5, 5}, Ranges({{0, 3}, {3, 5}, {5, 7}, {7, 10}}), {5, 7}},
        {{8, 40}, Ranges({{0, 3}, {3, 5}, {5, 7}, {7, 8}, {8, 10}}), {8, 10}},
        {{20, 30}, Ranges({{0, 3}, {3, 5}, {5, 7}, {7, 8}, {8, 10}}), {8, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.range);
        runs.SplitRunsAtRange(c.range, h);
        EXPECT_EQ(RunRanges(), c.after);
        CLTextRun* current = nullptr;
        ASSERT_EQ(runs.GetCurrentRun(&current, h), 1);
        EXPECT_EQ(current->Range(), c.current);
    }
    EXPECT_EQ(Failure([&] { runs.SplitRunsAtRange(_LS_COUNTRANGE{-1, 3}, h); }).first, L_FERROR_INTERNAL);
    // The negative start is refused before any cut, so the five runs remain.
    EXPECT_EQ(RunRanges().size(), 5u);
    // The runs of a prepared range are handed out in order, each told whether it lies inside.
    runs.SplitRunsAtRange(_LS_COUNTRANGE{3, 7}, h);
    std::vector<std::pair<_LS_COUNTRANGE, int32_t>> handed;
    CLTextRun* run = nullptr;
    // The loop ends on a null run, not on the first 0, so the runs behind the range are handed out
    // as well: {3, 5} and {5, 7} with 1, then {7, 8} with 0 and {8, 10}.
    for (int32_t inside = runs.NextRunInRange(&run, h); run; inside = runs.NextRunInRange(&run, h))
        handed.push_back({run->Range(), inside});
    ASSERT_EQ(handed.size(), 4u);
    EXPECT_EQ(handed[0], (std::pair{_LS_COUNTRANGE{3, 5}, 1}));
    EXPECT_EQ(handed[1], (std::pair{_LS_COUNTRANGE{5, 7}, 1}));
    EXPECT_EQ(handed[2], (std::pair{_LS_COUNTRANGE{7, 8}, 0}));
    runs.DeleteIterator(h);
}

TEST_F(TextRuns, TheSeldomUsedOperationsWork) {
    NewPage(u"abcdef");
    ASSERT_EQ(L_LPGOpenLLogicalPage(lpg), L_OK);
    ASSERT_EQ(L_LPGSetFontSize(lpg, _LS_COUNTRANGE{0, 2}, 1100), L_OK);
    CLTextRanges& runs = Runs();
    EXPECT_EQ(runs.GetFirstRangeId(), runs.GetFirstRun()->GetRangeId());
    int32_t h = -1;
    runs.CreateIterator(&h);
    runs.RewindIterator(h);
    CLTextRun* first = runs.StepIterator(h);
    CLTextRun* second = runs.StepIterator(h);
    EXPECT_EQ(first, runs.GetFirstRun());
    EXPECT_EQ(second, first->GetNext());
    EXPECT_EQ(runs.StepIterator(h), nullptr);
    // Stepping past the end keeps giving null and does not wrap round to the first run.
    EXPECT_EQ(runs.StepIterator(h), nullptr);
    // A run appended after the last one, over any letters the page has.
    runs.AppendRun(_LS_COUNTRANGE{6, 6});
    EXPECT_EQ(RunRanges(), Ranges({{0, 2}, {2, 6}, {6, 6}}));
    EXPECT_EQ(Failure([&] { runs.AppendRun(_LS_COUNTRANGE{6, 9}); }).second, "Too small or big value");
    EXPECT_EQ(runs.GetRunCount(), 3u);
    // Only {6, 6} is empty, so the count falls from 3 to 2, although the range passed lies at the
    // other end of the page.
    runs.RemoveEmptyRuns(_LS_COUNTRANGE{0, 0});
    EXPECT_EQ(runs.GetRunCount(), 2u);
    runs.DeleteIterator(h);
}

} // namespace
