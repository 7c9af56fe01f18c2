// Output paragraphs through their exports: the record, the element list and its walk, the text and
// the run walk, the relative walk and the field-code, cross-reference and word-info walks.
#include <cstring>
#include <string>
#include <vector>

#include "OParaTest.h"
#include "VantuLogForms.h"
#include "blocks/ChildList.h"
#include "codec/LObjData.h"
#include "core/ObjectFactory.h"
#include "core/VantuObject.h"
#include "output/LOPara.h"
#include "output/LOSection.h"
#include "support/Failures.h"
#include "tesmo/tesmo.h"

namespace {

using optest::LastCode;
using optest::LastMessage;
using optest::OParaTest;

using Paras = OParaTest;

// The type is kept as a plain number so that expectations can mix OBJTYP values with the bare
// numbers 54 and 55. The defaulted comparison lets whole lists be compared in one EXPECT_EQ.
struct Element {
    _LS_OBJID id;
    uint32_t type;
    bool operator==(const Element&) const = default;
};

// Starts the walk afresh with its Init, so the list begins at the first element wherever an
// earlier walk of the same paragraph stood. It leaves the paragraph's walk at its end.
std::vector<Element> Elements(_LS_OBJID p) {
    std::vector<Element> out;
    EXPECT_EQ(L_OPInitTextlikeIterator(p), L_OK);
    // The bound stops a walk that never reports its end. Such a walk would return 100 entries,
    // which no expected list here has.
    for (int guard = 0; guard < 100; ++guard) {
        // All three outputs start at 7, so an output the call leaves alone shows up: the third
        // must come back as 0 on each step, and id and type must both be 0 at the end.
        _LS_OBJID id = 7;
        L_OBJTYPE type = static_cast<L_OBJTYPE>(7);
        uint32_t third = 7;
        EXPECT_EQ(L_OPNextTextlikeId(p, &id, &type, &third), L_OK) << LastMessage();
        EXPECT_EQ(third, 0u);
        if (id == 0) {
            EXPECT_EQ(type, 0);
            break;
        }
        out.push_back({id, static_cast<uint32_t>(type)});
    }
    return out;
}

// Checks the stored bytes rather than what the getters say. The record is written straight from
// the resident object, with the version set first as for a current file.
TEST_F(Paras, ANewParagraphIsStoredAsAnEmptyListAndANullAttribute) {
    const _LS_OBJID p = NewPar();
    CVantuObject* object = OutTable()->Resident(VantuIdLocal(p));
    CLObjData record;
    record.SetVersion(L_VANTU_VERSION);
    object->Write(record);
    // After the base part (header and two empty lists): count 2, two spare ids, the attribute id.
    const uint8_t* data = static_cast<const uint8_t*>(record.GetData());
    const size_t n = record.GetLength();
    // Without this check the pointer data + n - 28 could fall in front of the record.
    ASSERT_GE(n, 28u);
    // 28 bytes are 4 for the count, 2 * 8 for the spare ids and 8 for the attribute id. Only the
    // first byte is given, and the rest are zero: a little-endian count of 2, then empty ids.
    const uint8_t tail[28] = {2};
    EXPECT_EQ(std::memcmp(data + n - 28, tail, 28), 0);

    // The buffer starts zeroed, and its size is passed on, so that the text can be read as a C
    // string afterwards.
    char dump[512] = {};
    object->Dump(dump, sizeof dump);
    EXPECT_NE(std::string(dump).find("********** CLOPara **********\n"), std::string::npos) << dump;
    EXPECT_NE(std::string(dump).find("Paragraphlike List: "), std::string::npos);
    EXPECT_NE(std::string(dump).find("DParaAttr: "), std::string::npos);
}

// The paragraph is found again through the document, its section and the section's content list,
// not through the old id. That way the lists that lead to the paragraph are tested together with
// its own record.
TEST_F(Paras, ElementsAndTheAttributeSurviveAReopen) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = NewPar();
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_NE(attr, 0u) << LastMessage();
    ASSERT_EQ(L_OPAddLPara(p, lparas[0]), L_OK);
    ASSERT_EQ(L_OPAddConstTab(p), L_OK);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    Reopen();
    _LS_OBJID s = 0;
    ASSERT_EQ(L_ODInitSectionIterator(out, nullptr, 0), L_OK);
    ASSERT_EQ(L_ODNextSectionId(out, &s, nullptr), L_OK);
    _LS_OBJID q = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(s, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(s, &q, &type, nullptr), L_OK);
    ASSERT_EQ(type, OBJTYP_OPARA);
    // The tab has no object on a page. It must come back from the stored list alone, as the fourth
    // unit after the three letters.
    EXPECT_EQ(Text(q), u"abc\t");
    _LS_OBJID a = 0;
    ASSERT_EQ(L_OPGetDParaAttrId(q, &a), L_OK);
    // Just the local parts are compared, because an identifier also carries the slot of its table,
    // which a reopen may change.
    EXPECT_EQ(VantuIdLocal(a), VantuIdLocal(attr));
}

TEST_F(Paras, DamagedOrCutRecordsFailCleanly) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    // The record takes the attribute id without looking it up, so a made-up id will do. Its bytes
    // are all non-zero, which sets the end of the record apart from empty entries.
    ASSERT_EQ(L_OPSetDParaAttrId(p, 0x5A5A5A5A5A5A5A5Aull), L_OK);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    OutTable()->Resident(VantuIdLocal(p))->Write(written);
    const std::vector<uint8_t> body(written.GetData(), written.GetData() + written.GetLength());
    // Builds a record as if it had been read from a file and constructs a paragraph from it. Any
    // failure is caught and handed back as a value, and code 0 means that the load went through.
    auto load = [&](const std::vector<uint8_t>& bytes) {
        CLObjData record;
        record.SetVersion(L_VANTU_VERSION);
        record.SetType(OBJTYP_OPARA);
        record.SetLocalId(99);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return vtest::Catch([&] { CLOPara loaded(OutTable(), record); });
    };
    // The undamaged bytes must load first. Otherwise the failures below could come from the way
    // the record is built and not from the damage.
    EXPECT_EQ(load(body), vtest::Caught{});
    // Tries every shorter length, from no bytes at all to one byte missing, so that each field is
    // cut at its start and in its middle.
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
    // The list: count 2 (the element and the one spare entry the add left), 16 bytes, then the
    // attribute id.
    const size_t list = body.size() - 8 - 4 - 16;
    // Proves that the offset counted back from the end (8 + 16 + 4 = 28 bytes) really hits the
    // count, before bytes around it are overwritten.
    ASSERT_EQ(body[list], 2);
    // The first two counts ask for far more than the record holds, and 0xFFFFFFFF is also -1 when
    // read as signed. The count 3 is the close case: three ids take 24 bytes, which are the 16 of
    // the list and the 8 of the attribute id, so nothing is left for the attribute.
    for (uint32_t bad : {0x7FFFFFFFu, 0xFFFFFFFFu, 3u}) {
        std::vector<uint8_t> bytes = body;
        std::memcpy(&bytes[list], &bad, 4);
        EXPECT_NE(load(bytes).code, 0) << bad;
    }
    // A live entry after a spare one.
    std::vector<uint8_t> bytes = body;
    // Clears the first entry and puts the live id into the second, 8 bytes further on. Spare
    // entries may stand only behind the live ones, and the loader refuses the record by name of
    // that rule.
    std::memset(&bytes[list + 4], 0, 8);
    std::memcpy(&bytes[list + 4 + 8], &lparas[0], 8);
    EXPECT_EQ(load(bytes).message, "Empty Item is in the list.");
}

// Two walks are left unfinished on purpose, a run walk standing on its first run and a field-code
// walk just started. The close has to succeed although neither was walked to its end.
TEST_F(Paras, AStorageClosesWhileAWalkHoldsItsPages) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0], kTab});
    StepTo(p, 0);
    ASSERT_EQ(L_OPInitFieldCodeIterator(p), L_OK);
    // The output document closes before the pages its walks hold.
    ASSERT_EQ(L_CloseVantuStorage(storage), L_OK) << LastMessage();
    storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
    ASSERT_NE(storage, 0u) << LastMessage();
    const VWCHAR* name = nullptr;
    ASSERT_EQ(L_SGetOutputDocument(storage, &out, &name), L_OK);
    // The id from before the close is used again, so the reopened document must have been given
    // the same slot. The text is then read from freshly opened pages.
    EXPECT_EQ(Text(p), u"abc\t");
}

TEST_F(Paras, TheSevenAddsAndInsertsListAnyIdentifierAsPassed) {
    Page(u"abcdef", {{0, 3}, {3, 6}});
    const _LS_OBJID p = NewPar();
    const _LS_OBJID a = lparas[0], b = lparas[1];
    // Every kind of add and insert takes any identifier: their names only say what is meant.
    using Add = RECERR (*)(_LS_OBJID, _LS_OBJID);
    using Insert = RECERR (*)(_LS_OBJID, _LS_OBJID, _LS_OBJID);
    // Each function appends the same identifier once, so the list ends up holding a seven times.
    // Duplicates are allowed and counted one by one.
    for (Add add : {L_OPAddLPara, L_OPAddLTextLine, L_OPAddLFormGroup, L_OPAddLCheckBox, L_OPAddLCircleText,
                    L_OPAddLInputLine, L_OPAddLFillGraphics})
        ASSERT_EQ(add(p, a), L_OK) << LastMessage();
    uint32_t count = 0;
    ASSERT_EQ(L_OPGetNumberOfTextlike(p, &count), L_OK);
    EXPECT_EQ(count, 7u);
    // A place of 0 means the front, so each insert goes before the one made just before it. The
    // list is now seven times b and then seven times a.
    for (Insert insert : {L_OPInsertLPara, L_OPInsertLTextLine, L_OPInsertLFormGroup, L_OPInsertLCheckBox,
                          L_OPInsertLCircleText, L_OPInsertLInputLine, L_OPInsertLFillGraphics})
        ASSERT_EQ(insert(p, 0, b), L_OK) << LastMessage();
    ASSERT_EQ(L_OPInsertConstTab(p, 0), L_OK);
    ASSERT_EQ(L_OPAddConstNewLine(p), L_OK);
    // A place other than 0 means behind that element, and with duplicates its first entry counts.
    // The list becomes tab at 0, b at 1 to 7, a at 8, new line at 9, a at 10 to 15 and new line at
    // 16, 17 entries in all.
    ASSERT_EQ(L_OPInsertConstNewLine(p, a), L_OK);
    const std::vector<Element> got = Elements(p);
    ASSERT_EQ(got.size(), 17u);
    EXPECT_EQ(got.front(), (Element{kTab, 54}));
    // The type comes from the object behind the id, not from the function that listed it. Entries
    // added as check boxes or input lines are reported as logical paragraphs here too.
    EXPECT_EQ(got[1], (Element{b, OBJTYP_LPARA}));
    EXPECT_EQ(got[8], (Element{a, OBJTYP_LPARA}));
    EXPECT_EQ(got[9], (Element{kNewLine, 55})) << "after the first place of a";
    EXPECT_EQ(got.back(), (Element{kNewLine, 55}));
    // An identifier the list does not hold.
    EXPECT_EQ(L_OPInsertLPara(p, VantuMakeId(VantuIdSlot(a), VantuIdPage(a), 999), a), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not found");
    // The exchange acts on the first place of each.
    ASSERT_EQ(L_OPChangeTextlikeOrder(p, kTab, a), L_OK) << LastMessage();
    EXPECT_EQ(Elements(p)[0], (Element{a, OBJTYP_LPARA}));
}

// The logical paragraph itself is deleted, and the output paragraph is never told. Walk, count and
// text must each notice by themselves that the listed id no longer leads to an object.
TEST_F(Paras, AVanishedElementLeavesTheWalkAndTheCount) {
    Page(u"abcdef", {{0, 3}, {3, 6}});
    const _LS_OBJID p = ParOf({lparas[0], lparas[1]});
    ASSERT_EQ(L_OPAddConstTab(p), L_OK);
    ASSERT_EQ(L_LPDeleteLPara(lparas[0]), L_OK) << LastMessage();
    EXPECT_EQ(Elements(p), (std::vector<Element>{{lparas[1], OBJTYP_LPARA}, {kTab, 54}}));
    uint32_t count = 0;
    ASSERT_EQ(L_OPGetNumberOfTextlike(p, &count), L_OK);
    EXPECT_EQ(count, 2u);
    EXPECT_EQ(Text(p), u"def\t");
    ASSERT_EQ(L_LPDeleteLPara(lparas[1]), L_OK);
    // A deleted place gets another answer than one that was never listed: L_ERROR_PARAMETER with
    // "Object was deleted", against L_ERROR_OBJID with "Id not found".
    EXPECT_EQ(L_OPInsertConstTab(p, lparas[1]), L_ERROR_PARAMETER) << "its place is gone";
    EXPECT_EQ(LastMessage(), "Object was deleted");
}

// A step without its Init is no error. It returns L_OK and reports the end, so a caller's loop
// stops at once even if it forgot to start the walk.
TEST_F(Paras, WalksBeforeTheirInitReportTheEnd) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    _LS_OBJID id = 5;
    L_OBJTYPE type = static_cast<L_OBJTYPE>(5);
    uint32_t third = 5;
    ASSERT_EQ(L_OPNextTextlikeId(p, &id, &type, &third), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(type, 0);
    _LS_COUNTRANGE r{3, 4};
    uint32_t found = 5;
    ASSERT_EQ(L_OPNextTextRun(p, &r, &found), L_OK);
    EXPECT_EQ(found, 0u);
    // The range is not touched when no walk was started. A walk that ran to its end writes -1 into
    // both fields instead.
    EXPECT_EQ(r.first, 3) << "left as it was";
    id = 5;
    ASSERT_EQ(L_OPNextFieldCode(p, &r, &id), L_OK);
    EXPECT_EQ(id, 0u);
    id = 5;
    ASSERT_EQ(L_OPNextRelativeId(p, &id), L_OK);
    EXPECT_EQ(id, 0u);
}

// The getters for the current run work only between a step that found a run and the step that ends
// the walk. The three calls of the lambda cover the states outside that span.
TEST_F(Paras, TheCurrentRunGettersWithoutARunAreACallOutOfOrder) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    auto expectRefused = [&](const char* when) {
        SCOPED_TRACE(when);
        const VWCHAR* text = nullptr;
        EXPECT_EQ(L_OPGetTextRunText(p, &text), L_ERROR_CALL);
        EXPECT_EQ(text, nullptr);
        // The value 77 marks the outputs. A refused getter must leave them as they were, so a
        // caller keeps its old values.
        uint32_t bits = 77, isSet = 77;
        EXPECT_EQ(L_OPGetTextRunMakeUpBits(p, &bits), L_ERROR_CALL);
        EXPECT_EQ(L_OPGetTextRunFirstMakeUpBits(p, &bits), L_ERROR_CALL);
        EXPECT_EQ(bits, 77u);
        int32_t size = 77;
        EXPECT_EQ(L_OPGetTextRunFontSize(p, &size, &isSet, 0), L_ERROR_CALL);
        EXPECT_EQ(size, 77);
        EXPECT_EQ(isSet, 77u);
        _LS_CHARATTR f{};
        EXPECT_EQ(L_OPGetTextRunFormat(p, &f, 0), L_ERROR_CALL);
        _LS_OBJID id = 77;
        EXPECT_EQ(L_OPGetTextRunFontId(p, &id, 0), L_ERROR_CALL);
        EXPECT_EQ(L_OPGetTextRunCharStyle(p, &id), L_ERROR_CALL);
        EXPECT_EQ(id, 77u);
    };
    expectRefused("never started");
    ASSERT_EQ(L_OPInitTextRunIterator(p), L_OK);
    // Init alone does not select a run. The first run becomes the current one with the first step.
    expectRefused("started, no run yet");
    _LS_COUNTRANGE r{};
    uint32_t found = 0;
    ASSERT_EQ(L_OPNextTextRun(p, &r, &found), L_OK);
    ASSERT_EQ(found, 1u);
    // The one element gives one run, so the second step ends the walk. That step sets the range to
    // -1 and -1 and also takes the current run away.
    ASSERT_EQ(L_OPNextTextRun(p, &r, &found), L_OK);
    ASSERT_EQ(found, 0u);
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.last, -1);
    expectRefused("ended");
}

// Follows a paragraph through its holds, the scratch and its deletion. The lock count is read from
// the table directly, since the exported calls do not show it.
TEST_F(Paras, LifeOpenCloseDeleteAndSave) {
    const _LS_OBJID p = NewPar();
    auto locks = [&] { return OutTable()->GetLockCount(VantuIdLocal(p)); };
    EXPECT_EQ(L_OPClosePar(p), L_OK) << "not opened: nothing to release";
    // A close without a hold returns L_OK but must not push the count below zero, or the next open
    // would not hold the paragraph.
    EXPECT_EQ(locks(), 0);
    ASSERT_EQ(L_OPOpenPar(p), L_OK);
    EXPECT_EQ(locks(), 1);
    ASSERT_EQ(L_OPClosePar(p), L_OK);
    EXPECT_EQ(locks(), 0);

    // Saving cuts the paragraph out of its section and parks it in the storage's scratch. The
    // section then counts 0, while the id stays the same.
    ASSERT_EQ(L_OPSave(p), L_OK);
    uint32_t count = 9;
    ASSERT_EQ(L_OSGetNumberOfParPicTable(section, &count), L_OK);
    EXPECT_EQ(count, 0u);
    _LS_OBJID parked = 0;
    // Fetching the parked id also empties the scratch. The paste that follows therefore finds
    // nothing and fails with L_ERROR_OBJID.
    ASSERT_EQ(L_GetFromScratch(storage, &parked), L_OK);
    EXPECT_EQ(parked, p);
    ASSERT_EQ(L_OSInsertThisPar(section, 0), L_ERROR_OBJID) << "the scratch was emptied";

    const _LS_OBJID q = NewPar();
    // With 0 as the place the new paragraph goes to the front, before q, which was there first.
    const _LS_OBJID r = L_OSInsertPar(section, 0);
    ASSERT_NE(r, 0u);
    ASSERT_EQ(L_OPClosePar(r), L_OK);
    _LS_OBJID first = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(section, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(section, &first, &type, nullptr), L_OK);
    EXPECT_EQ(first, r) << "an insert after nothing goes first";
    ASSERT_EQ(L_OPDeletePar(q), L_OK);
    ASSERT_EQ(L_OSGetNumberOfParPicTable(section, &count), L_OK);
    EXPECT_EQ(count, 1u);
    EXPECT_FALSE(OutTable()->Exists(VantuIdLocal(q)));
}

// Starting a walk on a paragraph that is not held open succeeds, and the warning is left as the
// last error only. A caller that looks at the return code alone does not see it.
TEST_F(Paras, WalksOfAParagraphTheCallerHasNotOpenedWarnAndGoOn) {
    const _LS_OBJID p = NewPar();
    using Call = RECERR (*)(_LS_OBJID);
    for (Call call : {L_OPInitTextlikeIterator, L_OPInitTextRunIterator, L_OPInitRelativeIterator}) {
        // The last error is cleared before each call, so the warning read afterwards must come
        // from this call and not from the round before.
        L_DeleteLastError();
        EXPECT_EQ(call(p), L_OK);
        EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
        EXPECT_EQ(LastMessage(), "Object Not Opend");
    }
    // With a hold taken, the same call leaves no warning.
    ASSERT_EQ(L_OPOpenPar(p), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(L_OPInitTextlikeIterator(p), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
    ASSERT_EQ(L_OPClosePar(p), L_OK);
}

// Builds a paragraph with an element and an attribute in a writable file, then reopens the file
// read-only and tries the changes. The paragraph is looked up again through the lists of the
// reopened document.
TEST_F(Paras, AReadOnlyFileRefusesEveryChange) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    ASSERT_EQ(L_OPSetDParaAttrId(p, attr), L_OK);
    Reopen(1);
    _LS_OBJID s = 0, q = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_ODInitSectionIterator(out, nullptr, 0), L_OK);
    ASSERT_EQ(L_ODNextSectionId(out, &s, nullptr), L_OK);
    ASSERT_EQ(L_OSInitParPicTableIterator(s, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(s, &q, &type, nullptr), L_OK);
    const _LS_OBJID e = lparas[0];
    // The calls run while the list is being built, so all of them have been tried before the first
    // code is compared. The names only label a failure.
    const std::vector<std::pair<const char*, RECERR>> cases = {
        {"AddLPara", L_OPAddLPara(q, e)},
        {"AddLFillGraphics", L_OPAddLFillGraphics(q, e)},
        {"InsertLTextLine", L_OPInsertLTextLine(q, 0, e)},
        {"AddConstTab", L_OPAddConstTab(q)},
        {"InsertConstNewLine", L_OPInsertConstNewLine(q, 0)},
        {"ChangeTextlikeOrder", L_OPChangeTextlikeOrder(q, e, e)},
        {"SetDParaAttrId", L_OPSetDParaAttrId(q, 0)},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(code, L_ERROR_READONLY) << name;
    // A refusal must come before any change. The element count and the attribute are therefore
    // read back after all the attempts.
    uint32_t count = 0;
    ASSERT_EQ(L_OPGetNumberOfTextlike(q, &count), L_OK);
    EXPECT_EQ(count, 1u);
    _LS_OBJID a = 0;
    ASSERT_EQ(L_OPGetDParaAttrId(q, &a), L_OK);
    EXPECT_EQ(VantuIdLocal(a), VantuIdLocal(attr)) << "the old attribute stays";
}

TEST_F(Paras, TheAttributeIdIsGivenInTheTablesSlotAndZeroOnceItsObjectIsGone) {
    const _LS_OBJID p = NewPar();
    const _LS_OBJID attr = L_ODAddDParaAttr(out);
    // Stored as given: another slot comes back in this table's slot.
    ASSERT_EQ(L_OPSetDParaAttrId(p, (attr & ~_LS_OBJID{0xFFFF}) | 77), L_OK);
    // The low 16 bits of an id are its slot. The id stored above has slot 77 in place of the real
    // one, and the getter puts the table's own slot back, so the result equals attr.
    _LS_OBJID a = 0;
    ASSERT_EQ(L_OPGetDParaAttrId(p, &a), L_OK);
    EXPECT_EQ(a, attr);
    ASSERT_EQ(L_DPDeleteDParaAttr(attr), L_OK) << LastMessage();
    // Reads twice, with the output set to 9 each time. The second read must give 0 as the first
    // did, whatever the first left in the paragraph.
    for (int i = 0; i < 2; ++i) {
        a = 9;
        ASSERT_EQ(L_OPGetDParaAttrId(p, &a), L_OK);
        EXPECT_EQ(a, 0u);
    }
}

// The paragraph itself is valid, so the null pointer is the only reason for a refusal. The walk
// steps are refused as well although no walk was started, which with good pointers would give
// L_OK.
TEST_F(Paras, NullOutPointersAreRefused) {
    const _LS_OBJID p = NewPar();
    const std::vector<std::pair<const char*, RECERR>> cases = {
        {"GetText", L_OPGetText(p, nullptr)},
        {"GetTextLength", L_OPGetTextLength(p, nullptr)},
        {"GetNumberOfTextlike", L_OPGetNumberOfTextlike(p, nullptr)},
        {"GetDParaAttrId", L_OPGetDParaAttrId(p, nullptr)},
        {"NextTextlikeId", L_OPNextTextlikeId(p, nullptr, nullptr, nullptr)},
        {"GetParFormat", L_OPGetParFormat(p, nullptr, 0)},
        {"GetAlignment", L_OPGetAlignment(p, nullptr, nullptr, 0)},
        {"GetTabs", L_OPGetTabs(p, nullptr, nullptr)},
        {"NextTab", L_OPNextTab(p, nullptr, nullptr)},
        {"GetParStyle", L_OPGetParStyle(p, nullptr)},
        {"GetNumberOfRelative", L_OPGetNumberOfRelative(p, nullptr)},
        {"NextRelativeId", L_OPNextRelativeId(p, nullptr)},
        {"NextFieldCode", L_OPNextFieldCode(p, nullptr, nullptr)},
        {"IsFormInPara", L_OPIsFormInPara(p, nullptr)},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(code, L_ERROR_PARAMETER) << name;
}

// Shows the order of the checks. A section passed with a null pointer fails for its type and not
// for the pointer, so the object is checked before the outputs.
TEST_F(Paras, EveryFunctionNeedsTheLibraryAndAParagraph) {
    const _LS_OBJID p = NewPar();
    EXPECT_EQ(L_OPGetText(section, nullptr), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OPOpenPar(0), L_ERROR_OBJID);
    while (g_pVantuManager) L_QuitVantu();
    // The manager is gone now. The same paragraph and null pointer give L_ERROR_MUSTINIT, so the
    // library is checked before everything else.
    EXPECT_EQ(L_OPOpenPar(p), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_OPGetParStyle(p, nullptr), L_ERROR_MUSTINIT);
    // This function returns an id instead of a code, so its failure is the id 0.
    EXPECT_EQ(L_OSAddPar(section), 0u);
}

// ---- text and runs -------------------------------------------------------------------------------------

using RunText = optest::RunText;
using RunList = std::vector<RunText>;

// An empty list is a normal state: the text is an empty string and not an error, the length 0, and
// the run walk ends with its first step.
TEST_F(Paras, AnEmptyParagraphHasNoTextAndNoRun) {
    const _LS_OBJID p = NewPar();
    EXPECT_EQ(Text(p), u"");
    uint32_t n = 9;
    ASSERT_EQ(L_OPGetTextLength(p, &n), L_OK);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(L_OPInitTextRunIterator(p), L_OK);
    _LS_COUNTRANGE r{4, 4};
    uint32_t found = 9;
    ASSERT_EQ(L_OPNextTextRun(p, &r, &found), L_OK);
    EXPECT_EQ(found, 0u);
    EXPECT_EQ(r.first, 4) << "no logical page was open: the range stays";
}

TEST_F(Paras, TextAndRunsJoinTheElementsInListOrder) {
    // Page letters: "ab\n" "cd" "x" "yz\n"
    Page(u"ab\ncdxyz\n", {{0, 3}, {3, 5}, {5, 6}, {6, 9}});
    const _LS_OBJID ab = lparas[0], cd = lparas[1], x = lparas[2], yz = lparas[3];
    // Text and runs are listed apart because they can differ for the same letters. With a tab
    // between ab and cd the whole text keeps the new line of ab, while the run's own text shows a
    // space there.
    struct Case {
        const char* name;
        std::vector<_LS_OBJID> elements;
        std::u16string text;
        RunList runs;
    };
    // Ranges count units of the joined text, with the end left out. A constant takes one unit but
    // has an empty range: the tab before x is {0, 0}, and x follows at {1, 2}.
    const std::vector<Case> cases = {
        {"a trailing new line runs on into the next letters",
         {ab, cd},
         u"ab cd",
         {{0, 3, u"ab "}, {3, 5, u"cd"}}},
        {"a tab is one unit and an empty run", {kTab, x}, u"\tx", {{0, 0, u"\t"}, {1, 2, u"x"}}},
        {"a constant new line before letters", {kNewLine, x}, u" x", {{0, 0, u"\n"}, {1, 2, u"x"}}},
        {"a new line before a constant stays", {yz, kNewLine}, u"yz\n\n", {{0, 3, u"yz "}, {3, 3, u"\n"}}},
        {"the last element's new line stays", {cd, yz}, u"cdyz\n", {{0, 2, u"cd"}, {2, 5, u"yz\n"}}},
        {"a tab in between keeps the new line",
         {ab, kTab, cd},
         u"ab\n\tcd",
         {{0, 3, u"ab "}, {3, 3, u"\t"}, {4, 6, u"cd"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const _LS_OBJID p = NewPar();
        // Constants go in through the same function as logical paragraphs, since an add takes any
        // identifier.
        for (_LS_OBJID e : c.elements) ASSERT_EQ(L_OPAddLPara(p, e), L_OK);
        EXPECT_EQ(Text(p), c.text);
        uint32_t n = 0;
        ASSERT_EQ(L_OPGetTextLength(p, &n), L_OK);
        EXPECT_EQ(n, c.text.size());
        EXPECT_EQ(Runs(p), c.runs);
    }
}

// The text line covers letters 5 and 6 of the paragraph, f and g, and the check box letter 1, b.
// They come in the order of the list and not of the page, which gives "fgb".
TEST_F(Paras, TextLinesAndFormFieldsGiveTheirOwnLetters) {
    Page(u"abcdefgh", {{0, 8}});
    const _LS_OBJID line = TextLine(lparas[0], 5, 7);
    const _LS_OBJID box = L_LPAddLCheckBox(lparas[0]);
    ASSERT_NE(box, 0u) << LastMessage();
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{1, 2}), L_OK) << LastMessage();
    const _LS_OBJID fill = L_LPAddLFillGraphics(lparas[0]);
    ASSERT_NE(fill, 0u) << LastMessage();
    const _LS_OBJID p = NewPar();
    ASSERT_EQ(L_OPAddLTextLine(p, line), L_OK);
    ASSERT_EQ(L_OPAddLFillGraphics(p, fill), L_OK);
    ASSERT_EQ(L_OPAddLCheckBox(p, box), L_OK);
    EXPECT_EQ(Text(p), u"fgb") << LastMessage();
    // The fill graphics between the two take no unit either, so the check box starts at 2, right
    // behind the text line.
    EXPECT_EQ(Runs(p), (RunList{{0, 2, u"fg"}, {2, 3, u"b"}})) << "fill graphics give no run";
    uint32_t isForm = 9;
    ASSERT_EQ(L_OPIsFormInPara(p, &isForm), L_OK);
    EXPECT_EQ(isForm, 1u);
    const _LS_OBJID q = ParOf({lparas[0]});
    ASSERT_EQ(L_OPIsFormInPara(q, &isForm), L_OK);
    EXPECT_EQ(isForm, 0u) << "form objects inside a logical paragraph are not looked at";
}

TEST_F(Paras, AnUnreadableLetterComesBackAsTheRejectedCharacter) {
    // The literal is split after the escape because a hex escape takes in every hex digit that
    // follows. Written in one piece, the b would become part of the character's number.
    Page(u"a\xFFFD"
         u"b",
         {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    const std::u16string expected = std::u16string(u"a") + ChrGetRejected() + u"b";
    EXPECT_EQ(Text(p), expected);
    EXPECT_EQ(Runs(p), (RunList{{0, 3, expected}}));
}

// Only the outer letters carry bits, so the two getters can be told apart: one answers for the
// last letter of the run, the other for the first.
TEST_F(Paras, MakeUpBitsOfRunsAndConstants) {
    std::vector<_LS_LETTER> letters = optest::Letters(u"abc");
    letters[0].makeUp = 0x10;
    letters[2].makeUp = 0x20;
    PageOf(letters, {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    ASSERT_EQ(L_OPAddConstTab(p), L_OK);
    ASSERT_EQ(L_OPAddConstNewLine(p), L_OK);
    struct Want {
        uint32_t last, first;
    };
    // One entry for each run in list order: the three letters, the tab, the new line. The tab has
    // no bits, and the new line has 2 as its last bits but 0 as its first.
    const std::vector<Want> want = {{0x20, 0x10}, {0, 0}, {2, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        StepTo(p, static_cast<int>(i));
        uint32_t last = 77, first = 77;
        ASSERT_EQ(L_OPGetTextRunMakeUpBits(p, &last), L_OK) << LastMessage();
        ASSERT_EQ(L_OPGetTextRunFirstMakeUpBits(p, &first), L_OK);
        EXPECT_EQ(last, want[i].last);
        EXPECT_EQ(first, want[i].first);
    }
}

// The letters are a, tab, b, c, d, and the mark 0x40 is on c at index 3. Each rule cuts the same
// five letters at another place.
TEST_F(Paras, EndRulesCutRunsAfterTabsAndMarkedLetters) {
    std::vector<_LS_LETTER> letters = optest::Letters(u"a\tbcd");
    letters[3].makeUp = 0x40;
    PageOf(letters, {{0, 5}});
    const _LS_OBJID p = ParOf({lparas[0]});
    ASSERT_EQ(L_OPOpenPar(p), L_OK);
    EXPECT_EQ(Runs(p), (RunList{{0, 5, u"a\tbcd"}}));
    // The last argument switches on the cut after a tab, so the first run ends at 2.
    ASSERT_EQ(L_OPSetEndOfTextRun(p, 0, 1), L_OK);
    EXPECT_EQ(Runs(p), (RunList{{0, 2, u"a\t"}, {2, 5, u"bcd"}}));
    // Setting the rule again replaces the old one. The tab no longer cuts, and the run now ends
    // behind the marked c, at 4.
    ASSERT_EQ(L_OPSetEndOfTextRun(p, 0x40, 0), L_OK);
    EXPECT_EQ(Runs(p), (RunList{{0, 4, u"a\tbc"}, {4, 5, u"d"}}));
    // The rule for the cut behind a letter is cleared first, so that only the one for the cut
    // before it acts. The same mark then cuts at 3 instead of 4.
    ASSERT_EQ(L_OPSetEndOfTextRun(p, 0, 0), L_OK);
    ASSERT_EQ(L_OPSetEndOfTextRunBeforeMakeUp(p, 0x40), L_OK);
    EXPECT_EQ(Runs(p), (RunList{{0, 3, u"a\tb"}, {3, 5, u"cd"}}));
    ASSERT_EQ(L_OPClosePar(p), L_OK);
}

// ---- relative, field-code, cross-reference and word-info walks -------------------------------------------

template <uint32_t Type> class StandIn : public CVantuObject {
public:
    // One constructor makes a new object under a parent, the other loads one from a record. Both
    // pass the type number of the template on to the base.
    StandIn(CVantuObjList* table, uint32_t parent) : CVantuObject(table, Type, parent) {}
    StandIn(CVantuObjList* table, CLObjData& record) : CVantuObject(table, Type, record) {}
    // The base part is all there is to store, as the class adds no fields.
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

class ParaWalks : public OParaTest {
protected:
    void SetUp() override {
        OParaTest::SetUp();
        auto& f = vantu::ObjectFactory::Get();
        // Register hands back the class it replaces. It is kept so that the factory, which all
        // tests share, can be put back afterwards.
        saved[0] = f.Register(40, {vantu::LoadObject<StandIn<40>>, nullptr});
        saved[1] = f.Register(46, {vantu::LoadObject<StandIn<46>>, nullptr});
    }
    void TearDown() override {
        auto& f = vantu::ObjectFactory::Get();
        f.Register(40, saved[0]);
        f.Register(46, saved[1]);
        OParaTest::TearDown();
    }
    CLOSection& Section() {
        return *static_cast<CLOSection*>(OutTable()->Resident(VantuIdLocal(section)));
    }
    // Makes a box or rule line in the section's box list, placed relative to the given paragraph;
    // 0 stands for no paragraph. The type, 46 or 40, has to match the ruleLine flag.
    _LS_OBJID Placed(bool ruleLine, _LS_OBJID par) {
        const _LS_OBJID id = Section().NewInBoxList(ruleLine ? vantu::ChildList::MakeChild<StandIn<46>>
                                                             : vantu::ChildList::MakeChild<StandIn<40>>,
                                                    ruleLine, par);
        // The new object comes back locked. The lock is given back here, because the tests need
        // the id only.
        OutTable()->Unlock(VantuIdLocal(id));
        return id;
    }
    // Starts the walk afresh and collects ids until the 0 that ends it, with a bound against a
    // walk that never ends.
    std::vector<_LS_OBJID> Relatives(_LS_OBJID p) {
        std::vector<_LS_OBJID> out;
        EXPECT_EQ(L_OPInitRelativeIterator(p), L_OK) << LastMessage();
        for (int guard = 0; guard < 100; ++guard) {
            _LS_OBJID id = 0;
            EXPECT_EQ(L_OPNextRelativeId(p, &id), L_OK) << LastMessage();
            if (!id) break;
            out.push_back(id);
        }
        return out;
    }
    vantu::ObjectClass saved[2];
};

// All four objects stand in the one box list of the section. Each paragraph must see only those
// that name it, in list order, so p skips the box that belongs to q.
TEST_F(ParaWalks, TheRelativeWalkGivesWhatIsPlacedRelativeToTheParagraph) {
    const _LS_OBJID p = NewPar(), q = NewPar();
    const _LS_OBJID box1 = Placed(false, p);
    const _LS_OBJID rule = Placed(true, p);
    const _LS_OBJID other = Placed(false, q);
    const _LS_OBJID box2 = Placed(false, p);
    ASSERT_EQ(L_OSOpenSection(section), L_OK);
    EXPECT_EQ(Relatives(p), (std::vector<_LS_OBJID>{box1, rule, box2}));
    EXPECT_EQ(Relatives(q), (std::vector<_LS_OBJID>{other}));
    uint32_t count = 0;
    ASSERT_EQ(L_OPGetNumberOfRelative(p, &count), L_OK);
    EXPECT_EQ(count, 3u);
    // Two paragraphs' walks over one box list keep their own places.
    ASSERT_EQ(L_OPInitRelativeIterator(p), L_OK);
    ASSERT_EQ(L_OPInitRelativeIterator(q), L_OK);
    _LS_OBJID id = 0;
    ASSERT_EQ(L_OPNextRelativeId(p, &id), L_OK);
    EXPECT_EQ(id, box1);
    ASSERT_EQ(L_OPNextRelativeId(q, &id), L_OK);
    EXPECT_EQ(id, other);
    ASSERT_EQ(L_OPNextRelativeId(p, &id), L_OK);
    EXPECT_EQ(id, rule);
    ASSERT_EQ(L_OSCloseSection(section), L_OK);
}

// The objects placed relative to a paragraph are listed in its section. A paragraph inside a box
// has the box as its parent, so the walk must climb from parent to parent until it reaches the
// section.
TEST_F(ParaWalks, AParagraphInABoxClimbsToTheSection) {
    const _LS_OBJID box = Placed(false, 0);
    // A paragraph whose parent is the box, as a box's content list makes it.
    CVantuObject& boxObject = *OutTable()->Resident(VantuIdLocal(box));
    const uint32_t local =
        vantu::EnterNewChild(boxObject, vantu::ChildList::MakeChild<CLOPara>, [](uint32_t) {});
    const _LS_OBJID p = OutTable()->MakeObjId(local);
    // The child was entered with a lock of its own, which is given back as soon as its full id is
    // known.
    OutTable()->Unlock(local);
    const _LS_OBJID rule = Placed(true, p);
    EXPECT_EQ(Relatives(p), (std::vector<_LS_OBJID>{rule}));
    // A box whose parent chain comes back on itself ends the climb with an error, not a loop.
    boxObject.SetParentId(VantuIdLocal(box));
    _LS_OBJID id = 0;
    // The walk was started while the chain was still good, and the step fails all the same, so the
    // climb is not done by Init alone.
    EXPECT_EQ(L_OPNextRelativeId(p, &id), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Section not exist");
    uint32_t count = 9;
    EXPECT_EQ(L_OPGetNumberOfRelative(p, &count), L_ERROR_OBJID);
    // Puts the real parent back, so that the teardown meets a sound tree.
    boxObject.SetParentId(VantuIdLocal(section));
}

// Items are stored with ranges inside their logical paragraph and must come out counted in the
// output paragraph's text. This takes the lengths of the elements in front into account.
TEST_F(ParaWalks, FieldCodesAndCrossReferencesComeInTheParagraphsText) {
    Page(u"0123456789abcdef", {{0, 16}});
    const _LS_OBJID code1 = L_LPAddLFieldCode(lparas[0], _LS_COUNTRANGE{0, 4});
    const _LS_OBJID code2 = L_LPAddLFieldCode(lparas[0], _LS_COUNTRANGE{10, 12});
    ASSERT_NE(code1, 0u) << LastMessage();
    ASSERT_NE(code2, 0u) << LastMessage();
    const _LS_OBJID ref = L_LPAddLCrossRef(lparas[0]);
    ASSERT_NE(ref, 0u) << LastMessage();
    ASSERT_EQ(L_LCRSetRange(ref, _LS_COUNTRANGE{2, 3}), L_OK) << LastMessage();
    const _LS_OBJID box = L_LPAddLCheckBox(lparas[0]);
    ASSERT_EQ(L_LCBSetRange(box, _LS_COUNTRANGE{5, 6}), L_OK);

    const _LS_OBJID p = NewPar();
    ASSERT_EQ(L_OPAddLCheckBox(p, box), L_OK);
    ASSERT_EQ(L_OPAddConstTab(p), L_OK);
    ASSERT_EQ(L_OPAddLPara(p, lparas[0]), L_OK);
    // The check box takes one unit, the tab another: the paragraph's text starts at 2.
    using Init = RECERR (*)(_LS_OBJID);
    using Next = RECERR (*)(_LS_OBJID, _LS_COUNTRANGE*, _LS_OBJID*);
    // Serves the two walks whose steps take the range before the id. The word-info step takes them
    // the other way round and does not fit this type.
    auto walk = [&](Init init, Next next) {
        std::vector<std::pair<_LS_OBJID, _LS_COUNTRANGE>> items;
        EXPECT_EQ(init(p), L_OK) << LastMessage();
        for (int guard = 0; guard < 20; ++guard) {
            _LS_COUNTRANGE r{};
            _LS_OBJID id = 5;
            EXPECT_EQ(next(p, &r, &id), L_OK) << LastMessage();
            if (!id) break;
            // An id whose local part is 0 is recorded as plain 0, so it cannot pass for a real
            // object in the checks.
            items.push_back({VantuIdLocal(id) == 0 ? 0 : id, r});
        }
        return items;
    };
    auto codes = walk(L_OPInitFieldCodeIterator, L_OPNextFieldCode);
    ASSERT_EQ(codes.size(), 2u);
    EXPECT_EQ(VantuIdLocal(codes[0].first), VantuIdLocal(code1));
    // The paragraph's text starts at 2, so the stored range 0 to 4 becomes 2 to 6, and 10 to 12
    // becomes 12 to 14.
    EXPECT_EQ(codes[0].second.first, 2);
    EXPECT_EQ(codes[0].second.last, 6);
    EXPECT_EQ(codes[1].second.first, 12);
    EXPECT_EQ(codes[1].second.last, 14);
    auto refs = walk(L_OPInitCrossRefIterator, L_OPNextCrossRefId);
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(VantuIdLocal(refs[0].first), VantuIdLocal(ref));
    // The reference starts at 2 inside its paragraph, and 2 + 2 gives 4.
    EXPECT_EQ(refs[0].second.first, 4);

    // A text line gives the field codes inside it, counted from its own first letter.
    const _LS_OBJID line = TextLine(lparas[0], 9, 14);
    const _LS_OBJID q = NewPar();
    ASSERT_EQ(L_OPAddConstNewLine(q), L_OK);
    ASSERT_EQ(L_OPAddLTextLine(q, line), L_OK);
    ASSERT_EQ(L_OPInitFieldCodeIterator(q), L_OK) << LastMessage();
    _LS_COUNTRANGE r{};
    _LS_OBJID id = 0;
    ASSERT_EQ(L_OPNextFieldCode(q, &r, &id), L_OK) << LastMessage();
    EXPECT_EQ(VantuIdLocal(id), VantuIdLocal(code2));
    // The code starts 1 behind the line's first letter (10 - 9), and the new line in front takes
    // one unit, which gives 2. Its end is 12 - 9 + 1 = 4.
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 4);
    ASSERT_EQ(L_OPNextFieldCode(q, &r, &id), L_OK);
    EXPECT_EQ(id, 0u);

    // Switched off in the output document, a walk gives nothing at once.
    ASSERT_EQ(L_ODSetIsFieldCode(out, 0), L_OK);
    EXPECT_TRUE(walk(L_OPInitFieldCodeIterator, L_OPNextFieldCode).empty());
    EXPECT_EQ(walk(L_OPInitCrossRefIterator, L_OPNextCrossRefId).size(), 1u)
        << "each walk has its own switch";
}

// The walk must pass over both a logical paragraph and a constant without failing. This step takes
// the id before the range, unlike the field-code and cross-reference steps.
TEST_F(ParaWalks, TheWordInfoWalkAsksFormFieldsAndHasItsOwnSwitch) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({lparas[0]});
    ASSERT_EQ(L_OPAddConstNewLine(p), L_OK);
    ASSERT_EQ(L_OPInitWordInfoIterator(p), L_OK) << LastMessage();
    _LS_OBJID id = 5;
    _LS_COUNTRANGE r{};
    ASSERT_EQ(L_OPNextWordInfoId(p, &id, &r), L_OK) << LastMessage();
    EXPECT_EQ(id, 0u) << "the page has no word infos";
    // The switch is turned off without a new Init, and the next step still returns L_OK with id 0.
    ASSERT_EQ(L_ODSetIsWordInfo(out, 0), L_OK);
    id = 5;
    ASSERT_EQ(L_OPNextWordInfoId(p, &id, &r), L_OK);
    EXPECT_EQ(id, 0u);
}

// The add accepts any identifier, so the wrong kind is found only when a walk has to look inside
// the element. Init already fails, because it opens the first one.
TEST_F(ParaWalks, AnElementOfAnotherKindFailsTheWalks) {
    Page(u"abc", {{0, 3}});
    const _LS_OBJID p = ParOf({area});
    EXPECT_EQ(L_OPInitFieldCodeIterator(p), L_FERROR_INTERNAL);
    EXPECT_EQ(LastMessage(), "Bad Textlike Type");
    // An empty paragraph has no element that could be of the wrong kind, so the same kind of walk
    // starts well and ends at once.
    const _LS_OBJID empty = NewPar();
    uint32_t isForm = 9;
    ASSERT_EQ(L_OPIsFormInPara(empty, &isForm), L_OK);
    EXPECT_EQ(isForm, 0u);
    ASSERT_EQ(L_OPInitCrossRefIterator(empty), L_OK);
    _LS_OBJID id = 5;
    _LS_COUNTRANGE r{};
    ASSERT_EQ(L_OPNextCrossRefId(empty, &r, &id), L_OK);
    EXPECT_EQ(id, 0u);
}

} // namespace
