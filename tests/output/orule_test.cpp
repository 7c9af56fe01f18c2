// Output rule lines through the exported functions: a new rule line's values, the setters (a line
// with no style changes nothing), the record at every file version, the paragraph kept in the
// section's box list (read and set through the section, saved with it, refused in a read-only file
// and for a rule line cut from the list), and the rule line's life in its section.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OutTest.h"
#include "VantuNames.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "codec/LObjData.h"
#include "core/VantuObject.h"
#include "output/LORuleLine.h"
#include "support/Failures.h"

namespace {

using otest::LastCode;
using otest::LastMessage;

// Fixture for one storage with one section and one rule line in it. NewRuleLine fills both ids and
// the tests then work through them. The ids keep the value they had at creation, so after a Reopen
// they have to go through Rebased before they are used again.
class OutRuleLines : public otest::OutTest {
protected:
    // Takes the local number of a paragraph, not a full id; 0 passes the null id, so the rule line
    // starts without one. It has to return void, because the ASSERT macros return from the
    // function they stand in.
    void NewRuleLine(uint32_t version = L_VANTU_VERSION, uint32_t relativeTo = 0) {
        NewStorage(version);
        section = L_ODAddSection(out);
        ASSERT_NE(section, 0u) << LastMessage();
        rule = L_OSAddRuleLine(section, relativeTo != 0 ? Para(relativeTo) : 0);
        ASSERT_NE(rule, 0u) << LastMessage();
    }
    // An identifier of the output document's file that names nothing in particular.
    _LS_OBJID Para(uint32_t local) const { return OutTable()->MakeObjId(local); }
    // Swaps the low 16 bits, the storage slot, for the slot of the storage open now and keeps the
    // rest. With slot 2, 0x0000004D000300EE becomes 0x0000004D00030002.
    _LS_OBJID Rebased(_LS_OBJID id) const {
        return (id & ~static_cast<_LS_OBJID>(0xFFFF)) | VantuIdSlot(storage);
    }
    int32_t Locks(_LS_OBJID id) const { return g_pVantuManager->GetLockCount(id); }
    // Starts from 1 so that a 0 in the result was really written by the call. A rule line without
    // a paragraph still gives L_OK, with the null id.
    _LS_OBJID RelativeTo(_LS_OBJID r) {
        _LS_OBJID p = 1;
        EXPECT_EQ(L_ORLGetRelativeToParId(r, &p), L_OK) << LastMessage();
        return p;
    }
    // The 99 shows up in the comparison if the call leaves the count unwritten.
    uint32_t RuleLines() {
        uint32_t n = 99;
        EXPECT_EQ(L_OSGetNumberOfRuleLine(section, &n), L_OK);
        return n;
    }

    _LS_OBJID section = 0;
    _LS_OBJID rule = 0;
};

TEST_F(OutRuleLines, ANewRuleLineHasTheDefaultValues) {
    NewRuleLine();
    _LS_LINEATTR line{};
    ASSERT_EQ(L_ORLGetLineAttr(rule, &line), L_OK);
    EXPECT_EQ(line.style, L_LS_NOSET);
    EXPECT_EQ(line.width, 20);
    EXPECT_EQ(line.color, 0x80000000u);
    // The out values here and below start as something other than the expected default, so a
    // getter that returns L_OK without writing is noticed.
    _LE_DIRECTION direction = static_cast<_LE_DIRECTION>(7);
    ASSERT_EQ(L_ORLGetDirection(rule, &direction), L_OK);
    EXPECT_EQ(direction, L_D_VERTICAL);
    _LS_POSITION position{1, 1};
    _LS_RELATIVETO relativeTo{static_cast<_LE_RELATIVE>(5), static_cast<_LE_RELATIVE>(5)};
    ASSERT_EQ(L_ORLGetPosition(rule, &position, &relativeTo), L_OK);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.y, 0);
    EXPECT_EQ(relativeTo.first, L_RELTO_MARGIN);
    EXPECT_EQ(relativeTo.second, L_RELTO_MARGIN);
    uint32_t length = 9;
    ASSERT_EQ(L_ORLGetLength(rule, &length), L_OK);
    EXPECT_EQ(length, 0u);
    ASSERT_EQ(L_ORLGetAbsPosition(rule, &position), L_OK);
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(RelativeTo(rule), 0u);
    EXPECT_EQ(L_ORLGetLength(rule, nullptr), L_ERROR_PARAMETER);
    // The section is an existing object, so the refusal is about its type and not about an id that
    // leads nowhere.
    EXPECT_EQ(L_ORLOpenRuleLine(section), L_ERROR_OBJTYPE);
    EXPECT_STREQ(L_GetObjTypeName(static_cast<L_OBJTYPE>(46)), "Unknown Type");
}

TEST_F(OutRuleLines, TheRecordKeepsEveryValueAndOldFilesLackThePlacement) {
    // The versions stand on both sides of the change in the record: 0x1001 already carries the
    // relative-to pair and the absolute position, 0x1000 does not.
    for (uint32_t version : {static_cast<uint32_t>(L_VANTU_VERSION), 0x1001u, 0x1000u}) {
        SCOPED_TRACE(version);
        NewRuleLine(version);
        // A line without style changes nothing; with one, all three values are taken.
        ASSERT_EQ(L_ORLSetLineAttr(rule, _LS_LINEATTR{L_LS_NOSET, 99, 0x123}), L_OK);
        _LS_LINEATTR line{};
        ASSERT_EQ(L_ORLGetLineAttr(rule, &line), L_OK);
        EXPECT_EQ(line.width, 20);
        ASSERT_EQ(L_ORLSetLineAttr(rule, _LS_LINEATTR{L_LS_SIMPLE, 40, 0x00FF00}), L_OK);
        ASSERT_EQ(L_ORLSetDirection(rule, L_D_HORIZONTAL), L_OK);
        // Values outside the named ones are stored as given.
        ASSERT_EQ(L_ORLSetPosition(rule, _LS_POSITION{-5, 700},
                                   _LS_RELATIVETO{L_RELTO_PARAGRAPH, static_cast<_LE_RELATIVE>(9)}),
                  L_OK);
        ASSERT_EQ(L_ORLSetLength(rule, 4000), L_OK);
        ASSERT_EQ(L_ORLSetAbsPosition(rule, _LS_POSITION{11, 12}), L_OK);
        // The argument 1 brings the file back read-only, which the refusals further down depend
        // on. The values read from here on come from the saved record.
        Reopen(1);
        const _LS_OBJID r = Rebased(rule);

        ASSERT_EQ(L_ORLGetLineAttr(r, &line), L_OK) << LastMessage();
        EXPECT_EQ(line.style, L_LS_SIMPLE);
        EXPECT_EQ(line.width, 40);
        EXPECT_EQ(line.color, 0x00FF00u);
        _LE_DIRECTION direction{};
        ASSERT_EQ(L_ORLGetDirection(r, &direction), L_OK);
        EXPECT_EQ(direction, L_D_HORIZONTAL);
        _LS_POSITION position{};
        _LS_RELATIVETO relativeTo{};
        ASSERT_EQ(L_ORLGetPosition(r, &position, &relativeTo), L_OK);
        EXPECT_EQ(position.x, -5);
        EXPECT_EQ(position.y, 700);
        // At 0x1000 the setters above still return L_OK, but what they set is not in the record:
        // the absolute position 11, 12 reads back as 0, 0 and the relative-to pair as its
        // defaults. Line, direction, position and length survive at every version tested.
        const bool placed = version >= 0x1001u;
        EXPECT_EQ(relativeTo.first, placed ? L_RELTO_PARAGRAPH : L_RELTO_MARGIN);
        EXPECT_EQ(relativeTo.second, placed ? 9 : 0);
        uint32_t length = 0;
        ASSERT_EQ(L_ORLGetLength(r, &length), L_OK);
        EXPECT_EQ(length, 4000u);
        ASSERT_EQ(L_ORLGetAbsPosition(r, &position), L_OK);
        EXPECT_EQ(position.x, placed ? 11 : 0);
        EXPECT_EQ(position.y, placed ? 12 : 0);

        // A read-only file refuses every change, except the line without style, which is none.
        EXPECT_EQ(L_ORLSetLineAttr(r, _LS_LINEATTR{L_LS_NOSET, 1, 1}), L_OK);
        // Same call as the one before except for the style, so the style is looked at before the
        // read-only state is.
        EXPECT_EQ(L_ORLSetLineAttr(r, _LS_LINEATTR{L_LS_SIMPLE, 1, 1}), L_ERROR_READONLY);
        EXPECT_EQ(LastMessage(), "Can't Modify object");
        EXPECT_EQ(L_ORLSetDirection(r, L_D_VERTICAL), L_ERROR_READONLY);
        EXPECT_EQ(L_ORLSetPosition(r, _LS_POSITION{}, _LS_RELATIVETO{}), L_ERROR_READONLY);
        EXPECT_EQ(L_ORLSetLength(r, 1), L_ERROR_READONLY);
        EXPECT_EQ(L_ORLSetAbsPosition(r, _LS_POSITION{}), L_ERROR_READONLY);
        EXPECT_EQ(L_ORLSetRelativeToParId(r, Para(7)), L_ERROR_READONLY);
        // The refused call asked for 1; the old 4000 shows that nothing was changed before the
        // error.
        ASSERT_EQ(L_ORLGetLength(r, &length), L_OK);
        EXPECT_EQ(length, 4000u);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
        storage = 0;
    }
}

TEST_F(OutRuleLines, TheParagraphIsKeptInTheSectionsBoxList) {
    NewRuleLine(L_VANTU_VERSION, 500);
    EXPECT_EQ(RelativeTo(rule), Para(500)) << "the paragraph given to the add";
    const int32_t sectionLocks = Locks(section);
    // Only the local part counts: another slot and page are not kept.
    const _LS_OBJID elsewhere = (static_cast<_LS_OBJID>(77) << 32) | (0x0003ull << 16) | 0x00EEu;
    // The id has local part 77, page 3 and slot 0xEE. It comes back as Para(77), rebuilt with the
    // page and slot of the output document's own table.
    ASSERT_EQ(L_ORLSetRelativeToParId(rule, elsewhere), L_OK) << LastMessage();
    EXPECT_EQ(RelativeTo(rule), Para(77));
    EXPECT_EQ(Locks(section), sectionLocks) << "the section is held for the call only";
    uint32_t count = 0;
    // The init call picks the paragraph to walk, and the next call then hands out the rule lines
    // placed relative to it.
    ASSERT_EQ(L_OSInitBoxRuleLineIterator(section, Para(77), 0, 0), L_OK);
    _LS_OBJID next = 0;
    ASSERT_EQ(L_OSNextRuleLineId(section, &next, 0), L_OK);
    EXPECT_EQ(next, rule) << "the section walks it as placed relative to the paragraph";
    (void)count;

    // The change is the section's and is saved with it, also when nothing else changed there.
    Reopen();
    _LS_OBJID r = Rebased(rule);
    EXPECT_EQ(RelativeTo(r), Rebased(Para(77)));
    // This is the only change between the two reopens, so 88 comes back only if the set by itself
    // gets the section saved.
    ASSERT_EQ(L_ORLSetRelativeToParId(r, Rebased(Para(88))), L_OK);
    Reopen();
    r = Rebased(rule);
    section = Rebased(section);
    EXPECT_EQ(RelativeTo(r), Rebased(Para(88)));
    ASSERT_EQ(L_ORLSetRelativeToParId(r, 0), L_OK);
    EXPECT_EQ(RelativeTo(r), 0u) << "the null id removes it";

    // A section nobody holds open: the warning is recorded and the call goes on.
    ASSERT_EQ(L_DeleteLastError(), L_OK);
    ASSERT_EQ(Locks(section), 0);
    EXPECT_EQ(RelativeTo(r), 0u);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    EXPECT_EQ(Locks(section), 0);

    // Cut from the box list: no paragraph, and none can be set until it is pasted again.
    ASSERT_EQ(L_OSOpenSection(section), L_OK);
    // This call does the cut. Afterwards the getter still succeeds with the null id, while the
    // setter fails because there is no box list entry to hold the paragraph.
    ASSERT_EQ(L_ORLSave(r), L_OK);
    EXPECT_EQ(RelativeTo(r), 0u);
    EXPECT_EQ(L_ORLSetRelativeToParId(r, Para(3)), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Can't find obj in boxList");
    // No rule line id is passed: the one cut before goes back in under its old id, now with
    // paragraph 4.
    ASSERT_EQ(L_OSInsertThisRuleLine(section, 0, Para(4)), L_OK) << LastMessage();
    EXPECT_EQ(RelativeTo(r), Para(4));
    ASSERT_EQ(L_OSCloseSection(section), L_OK);
}

TEST_F(OutRuleLines, RuleLinesLiveInTheBoxListOfTheirSection) {
    NewRuleLine();
    EXPECT_EQ(Locks(rule), 1) << "a new rule line comes back held open once";
    const _LS_OBJID second = L_OSInsertRuleLine(section, rule, 0);
    ASSERT_NE(second, 0u) << LastMessage();
    EXPECT_EQ(RuleLines(), 2u);
    // Opens are counted: 1 from the add, 2 after this, then 0 after two closes. A third close
    // stays at 0 and does not go negative.
    EXPECT_EQ(L_ORLOpenRuleLine(rule), L_OK);
    EXPECT_EQ(Locks(rule), 2);
    ASSERT_EQ(L_ORLCloseRuleLine(rule), L_OK);
    ASSERT_EQ(L_ORLCloseRuleLine(rule), L_OK);
    EXPECT_EQ(Locks(rule), 0);
    ASSERT_EQ(L_ORLCloseRuleLine(rule), L_OK) << "a close without a hold does nothing";
    EXPECT_EQ(Locks(rule), 0);

    ASSERT_EQ(L_ORLDeleteRuleLine(rule), L_OK) << LastMessage();
    EXPECT_EQ(RuleLines(), 1u);
    // Type 0 is the answer for an id whose object no longer exists.
    EXPECT_EQ(L_GetObjType(rule), 0);
    // A rule line whose section is gone has no one to ask.
    ASSERT_EQ(L_OSDeleteSection(section), L_OK);
    EXPECT_EQ(L_GetObjType(second), 0) << "deleting the section deletes its rule lines";
}

TEST_F(OutRuleLines, CutRecordsFailCleanly) {
    for (uint32_t version : {static_cast<uint32_t>(L_VANTU_VERSION), 0x1000u}) {
        SCOPED_TRACE(version);
        NewRuleLine(version);
        CLObjData written;
        written.SetVersion(version);
        // GetObject holds the object until the matching Unlock, so the two must stay paired around
        // the write.
        CVantuObject* object = OutTable()->GetObject(VantuIdLocal(rule));
        ASSERT_NE(object, nullptr);
        object->Write(written);
        OutTable()->Unlock(VantuIdLocal(rule));
        const std::vector<uint8_t> body(written.GetData(), written.GetData() + written.GetLength());
        // Builds a record from the given bytes and lets the constructor read it. The version must
        // be the one the bytes were written with, since it decides which fields are expected. The
        // result has code 0 if nothing was thrown.
        auto load = [&](const std::vector<uint8_t>& bytes) {
            CLObjData record;
            record.SetVersion(version);
            record.SetType(CLORuleLine::kObjType);
            record.SetLocalId(99);
            record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
            return vtest::Catch([&] { CLORuleLine loaded(OutTable(), record); });
        };
        // The whole body has to load first, otherwise the failures in the loop would prove nothing
        // about the cut.
        EXPECT_EQ(load(body), vtest::Caught{});
        // Tries every shorter length, from the empty record to one byte missing, so a cut inside a
        // field is covered as well as one between fields.
        for (size_t n = 0; n < body.size(); ++n)
            EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
        storage = 0;
    }
}

TEST_F(OutRuleLines, TheDumpNamesEveryField) {
    NewRuleLine();
    ASSERT_EQ(L_ORLSetLength(rule, 321), L_OK);
    std::vector<char> text(4096, '\0');
    CVantuObject* object = OutTable()->GetObject(VantuIdLocal(rule));
    ASSERT_NE(object, nullptr);
    object->Dump(text.data(), text.size());
    OutTable()->Unlock(VantuIdLocal(rule));
    const std::string dump(text.data());
    // Only the length is checked with its value; for the others the label is enough. The pieces
    // must match the dump letter for letter, spelling included.
    for (const char* piece : {"********** CLORuleLine **********\n", "Line Attr: ", "Direction: ",
                              "Relative To: ", "Position: ", "Length: 321\n", "Absulute Position: "})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
}

} // namespace
