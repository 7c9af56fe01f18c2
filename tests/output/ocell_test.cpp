// Output cells through their exports: a new cell's values, the formats and their checks, the
// content walks, pastes and what they refuse, the record at every file version it names and the
// dump.
#include <string>
#include <vector>

#include "OTableTest.h"
#include "blocks/Fields.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using otest::Ids;
using otest::LastCode;
using otest::LastMessage;
using otest::Rows;

// A test has to call NewCells, or fill the members itself as the version test does, before it uses
// table or cells; until then table is 0 and cells is empty. The storage, its output document and
// the section come from the base fixture.
class OCells : public otest::TableTest {
protected:
    // A 3 x 2 table of the section and its six cells, row by row.
    void NewCells() {
        // The section comes first, since after a reopen the table is found again by walking the
        // section's content.
        NewSection();
        table = NewTable(3, 2);
        Picture(table, &cells);
        // A failed ASSERT leaves just this method, not the test that called it; the test goes on,
        // so its later use of cells relies on this count.
        ASSERT_EQ(cells.size(), 6u);
    }
    _LS_OBJID table = 0;
    Ids cells;
};

// Turns the raw type numbers the walks report into the enum; below, 44 is what a paragraph reports
// and 45 what a picture reports.
L_OBJTYPE T(uint32_t type) { return static_cast<L_OBJTYPE>(type); }

TEST_F(OCells, ACellOfTheFillCoversItsSlotWithTheValuesOfANewCell) {
    NewCells();
    // The cells are listed row by row with two columns, so index 5 is row 5 / 2 = 2 and column 5 %
    // 2 = 1, which the two ranges below confirm.
    const _LS_OBJID c = cells[5];
    _LS_COUNTRANGE r{}, k{};
    ASSERT_EQ(L_OCGetRowRange(c, &r), L_OK);
    ASSERT_EQ(L_OCGetColRange(c, &k), L_OK);
    EXPECT_EQ(r.first, 2);
    EXPECT_EQ(r.last, 2);
    EXPECT_EQ(k.first, 1);
    EXPECT_EQ(k.last, 1);
    // Starts at 7 so that the 0 expected below must have been written by the call. The paragraph
    // count further down does the same.
    int32_t merged = 7;
    ASSERT_EQ(L_OCIsMerged(c, &merged), L_OK);
    EXPECT_EQ(merged, 0);
    uint32_t color = 0;
    ASSERT_EQ(L_OCGetBackgroundColor(c, &color), L_OK);
    EXPECT_EQ(color, 0xFF000002u);
    // Each margin starts at 1, so a call that wrote nothing would give a sum of 4 and not 0.
    _LS_MARGIN m{1, 1, 1, 1};
    ASSERT_EQ(L_OCGetInnerMargins(c, &m), L_OK);
    EXPECT_EQ(m.top + m.bottom + m.left + m.right, 0);
    _LE_VERTALIGNMENT v{};
    ASSERT_EQ(L_OCGetVertAlignment(c, &v), L_OK);
    EXPECT_EQ(v, L_VALIGN_TOP);
    _LE_LEADINGCHAR l{};
    ASSERT_EQ(L_OCGetLeftLeader(c, &l), L_OK);
    EXPECT_EQ(l, L_LEADER_NOT);
    ASSERT_EQ(L_OCGetRightLeader(c, &l), L_OK);
    EXPECT_EQ(l, L_LEADER_NOT);
    _LE_CELLTYPE type{};
    // A cell without a format must still hand out a pointer that is not null, as the string below
    // is built from it without a test.
    const VWCHAR* format = nullptr;
    ASSERT_EQ(L_OCGetType(c, &type, &format), L_OK);
    EXPECT_EQ(type, L_CELLTYP_TEXT);
    EXPECT_EQ(std::u16string(format), u"");
    _LE_ALIGNMENT a{};
    ASSERT_EQ(L_OCGetAlignment(c, &a), L_OK);
    EXPECT_EQ(a, L_ALIGN_LEFT);
    _LE_TEXTDIRECTION d{};
    ASSERT_EQ(L_OCGetTextDirection(c, &d), L_OK);
    EXPECT_EQ(d, L_TD_DEFAULT);
    uint32_t n = 7;
    ASSERT_EQ(L_OCGetNumberOfParPic(c, &n), L_OK);
    EXPECT_EQ(n, 0u);
    EXPECT_EQ(Parent(c), table);
    // The object type is tested in both directions: a cell getter refuses a table's id, and a
    // table getter refuses a cell's id.
    EXPECT_EQ(L_OCGetRowRange(c, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OCGetRowRange(table, &r), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_OTGetLeftIndent(c, &merged), L_ERROR_OBJTYPE);
}

TEST_F(OCells, FormatsAreStoredAsGivenExceptNegativeMarginsAndAReadOnlyFileRefusesThem) {
    NewCells();
    const _LS_OBJID c = cells[0];
    ASSERT_EQ(L_OCSetBackgroundColor(c, 0x00ABCDEF), L_OK);
    ASSERT_EQ(L_OCSetInnerMargins(c, _LS_MARGIN{1, 2, 3, 4}), L_OK);
    // The record's order is top, bottom, right, left: {1, 2, 3, 4} reads back with left 4 here and
    // right 3 in the reopen test. The refused values are therefore negative in left, top and
    // bottom in turn.
    for (const _LS_MARGIN bad : {_LS_MARGIN{0, 0, 0, -1}, _LS_MARGIN{-1, 0, 0, 0}, _LS_MARGIN{0, -5, 0, 0}}) {
        EXPECT_EQ(L_OCSetInnerMargins(c, bad), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), "negative margins");
    }
    _LS_MARGIN m{};
    ASSERT_EQ(L_OCGetInnerMargins(c, &m), L_OK);
    EXPECT_EQ(m.top, 1);
    EXPECT_EQ(m.left, 4) << "the old margins stay";
    ASSERT_EQ(L_OCSetVertAlignment(c, static_cast<_LE_VERTALIGNMENT>(9)), L_OK) << "values are not tested";
    ASSERT_EQ(L_OCSetLeftLeader(c, static_cast<_LE_LEADINGCHAR>(2)), L_OK);
    ASSERT_EQ(L_OCSetRightLeader(c, static_cast<_LE_LEADINGCHAR>(3)), L_OK);
    ASSERT_EQ(L_OCSetAlignment(c, static_cast<_LE_ALIGNMENT>(4)), L_OK);
    ASSERT_EQ(L_OCSetTextDirection(c, static_cast<_LE_TEXTDIRECTION>(1)), L_OK);
    struct TypeCase {
        const VWCHAR* format;
        std::u16string kept;
    };
    // The text ends at its first zero unit, so of these five units the cell keeps "#0" and drops
    // the x behind the zero.
    const VWCHAR cut[] = {u'#', u'0', 0, u'x', 0};
    // The same cell takes all five formats in turn, so each must replace the last one whole. A
    // null format is accepted too, and must clear the "%" set just before it.
    for (const TypeCase& t : {TypeCase{u"#,##0.00", u"#,##0.00"}, TypeCase{cut, u"#0"}, TypeCase{u"", u""},
                              TypeCase{u"%", u"%"}, TypeCase{nullptr, u""}}) {
        ASSERT_EQ(L_OCSetType(c, L_CELLTYP_NUMBER, t.format), L_OK);
        _LE_CELLTYPE type{};
        const VWCHAR* format = nullptr;
        ASSERT_EQ(L_OCGetType(c, &type, &format), L_OK);
        EXPECT_EQ(type, L_CELLTYP_NUMBER);
        EXPECT_EQ(std::u16string(format), t.kept);
    }
    // The last case left the cell without a format, so one is set again for the check after the
    // reopen.
    ASSERT_EQ(L_OCSetType(c, L_CELLTYP_NUMBER, u"0.0"), L_OK);
    OutTable()->Unlock(VantuIdLocal(table));
    OutTable()->Unlock(VantuIdLocal(section));

    // Opened this way the file is read-only: the setters below are refused while the getters still
    // answer.
    Reopen(1);
    const _LS_OBJID s = FirstSection();
    L_OBJTYPE type{};
    ASSERT_EQ(L_OSInitParPicTableIterator(s, nullptr, 0), L_OK);
    ASSERT_EQ(L_OSNextParPicTableId(s, &table, &type, nullptr), L_OK);
    _LS_OBJID c2 = 0;
    ASSERT_EQ(L_OTGetCell(table, 0, 0, &c2), L_OK);
    // The checks below go on using c, which is right as long as the reopened table gives its first
    // cell the same id as before.
    ASSERT_EQ(c2, c);
    // The list is built before the loop body runs, so all ten calls are made before the first
    // comparison. The last two get arguments that a writable file would have to judge, such as a
    // paste with nothing parked, so the read-only test has to come first.
    for (RECERR rc : {L_OCSetBackgroundColor(c, 1), L_OCSetInnerMargins(c, _LS_MARGIN{}),
                      L_OCSetVertAlignment(c, L_VALIGN_TOP), L_OCSetLeftLeader(c, L_LEADER_NOT),
                      L_OCSetRightLeader(c, L_LEADER_NOT), L_OCSetType(c, L_CELLTYP_TEXT, u""),
                      L_OCSetAlignment(c, L_ALIGN_LEFT), L_OCSetTextDirection(c, L_TD_DEFAULT),
                      L_OCChangeParPicOrder(c, 0, 0), L_OCInsertThisPar(c, 0)})
        EXPECT_EQ(rc, L_ERROR_READONLY);
    // The values stored before the reopen are still there, so the refused calls changed nothing.
    uint32_t color = 0;
    ASSERT_EQ(L_OCGetBackgroundColor(c, &color), L_OK);
    EXPECT_EQ(color, 0x00ABCDEFu);
    _LE_LEADINGCHAR l{};
    ASSERT_EQ(L_OCGetRightLeader(c, &l), L_OK);
    EXPECT_EQ(uint32_t(l), 3u);
    const VWCHAR* format = nullptr;
    _LE_CELLTYPE ct{};
    ASSERT_EQ(L_OCGetType(c, &ct, &format), L_OK);
    EXPECT_EQ(std::u16string(format), u"0.0");
}

TEST_F(OCells, TheContentWalksGoBothWaysAndDropWhatIsGone) {
    NewCells();
    const _LS_OBJID c = cells[2];
    // The declarators run from left to right, so the children are appended in the order p1, p2,
    // pic, which the walks below expect.
    const _LS_OBJID p1 = AddToCell<otest::Para>(c), p2 = AddToCell<otest::Para>(c),
                    pic = AddToCell<otest::Pic>(c);
    EXPECT_EQ(OutTable()->GetLockCount(p1), 1) << "a new child is open";
    std::vector<L_OBJTYPE> types;
    EXPECT_EQ(Content(c, false, &types), (Ids{p1, p2, pic}));
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{T(44), T(44), T(45)}));
    types.clear();
    EXPECT_EQ(Content(c, true, &types), (Ids{pic, p2, p1}));
    EXPECT_EQ(types, (std::vector<L_OBJTYPE>{T(45), T(44), T(44)}));
    uint32_t n = 0;
    ASSERT_EQ(L_OCGetNumberOfParPic(c, &n), L_OK);
    EXPECT_EQ(n, 3u);

    // A handle of its own walks beside the cell's cursor; an unknown one is refused.
    L_ITERATOR it = nullptr;
    ASSERT_EQ(L_OCCreateParPicIterator(c, &it), L_OK);
    ASSERT_NE(it, nullptr);
    // The last argument picks the end to start from: 0 the front, 1 the back. The handle is set to
    // the front and the cell's own cursor, named by null, to the back; if they shared a position,
    // the Next below could not give p1.
    ASSERT_EQ(L_OCInitParPicIterator(c, it, 0), L_OK);
    ASSERT_EQ(L_OCInitParPicIterator(c, nullptr, 1), L_OK);
    _LS_OBJID id = 0;
    L_OBJTYPE type{};
    ASSERT_EQ(L_OCNextParPicId(c, &id, &type, it), L_OK);
    EXPECT_EQ(id, p1);
    ASSERT_EQ(L_OCPrevParPicId(c, &id, &type, nullptr), L_OK);
    EXPECT_EQ(id, pic);
    ASSERT_EQ(L_OCDeleteParPicIterator(c, it), L_OK);
    // The handle's old value is passed on purpose: once deleted, it has to be recognised as
    // unknown.
    EXPECT_EQ(L_OCNextParPicId(c, &id, &type, it), L_ERROR_PARAMETER);
    EXPECT_EQ(L_OCCreateParPicIterator(c, nullptr), L_OK) << "nothing to create";
    // A null handle is allowed and means the cell's own cursor, but the place for the type is
    // required.
    EXPECT_EQ(L_OCNextParPicId(c, &id, nullptr, nullptr), L_ERROR_PARAMETER);

    ASSERT_EQ(L_OCChangeParPicOrder(c, p1, pic), L_OK);
    // The two named entries change places: {p1, p2, pic} becomes {pic, p2, p1}. Moving p1 behind
    // pic would have given {p2, pic, p1} instead.
    EXPECT_EQ(Content(c), (Ids{pic, p2, p1}));
    EXPECT_EQ(L_OCChangeParPicOrder(c, p1, cells[0]), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");

    // A walk over a cell nobody opened still gives every entry, and says so.
    L_DeleteLastError();
    // The last error is cleared before each of the two walks, so the code read afterwards belongs
    // to that walk. The warning does not shorten the walk; it disappears once the cell is open.
    EXPECT_EQ(Content(c).size(), 3u);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    ASSERT_EQ(L_OCOpenCell(c), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(Content(c).size(), 3u);
    EXPECT_EQ(LastCode(), L_OK);

    // The object is deleted through the object table and not through a call on the cell, so the
    // cell finds out when its list is next asked for.
    OutTable()->DeleteObject(VantuIdLocal(p2));
    ASSERT_EQ(L_OCGetNumberOfParPic(c, &n), L_OK);
    EXPECT_EQ(n, 2u) << "an entry whose object is gone is dropped";
    EXPECT_EQ(Content(c), (Ids{pic, p1}));
    // Gives back the one open taken by L_OCOpenCell above, which brings the lock count back to 0.
    ASSERT_EQ(L_OCCloseCell(c), L_OK);
    EXPECT_EQ(OutTable()->GetLockCount(c), 0);
}

TEST_F(OCells, APasteTakesAParagraphPictureOrTableOfTheFileAndUsesTheParkedIdUp) {
    NewCells();
    const _LS_OBJID c = cells[1];
    const _LS_OBJID p1 = AddToCell<otest::Para>(c), p2 = AddToCell<otest::Para>(c);
    // SaveObject cuts the paragraph out of its cell and parks its id in the scratch, from where
    // the next paste takes it.
    vantu::SaveObject(Object<CVantuObject>(p1));
    EXPECT_EQ(Content(c), (Ids{p2})) << "a cut child leaves the list";
    // An anchor of 0 pastes at the front, so p1 lands before p2. With an entry's id as the anchor,
    // the pasted object goes directly behind that entry.
    ASSERT_EQ(L_OCInsertThisPar(c, 0), L_OK) << LastMessage();
    EXPECT_EQ(Content(c), (Ids{p1, p2}));
    EXPECT_EQ(Parent(p1), c);
    EXPECT_EQ(L_OCInsertThisPar(c, 0), L_ERROR_OBJID) << "the scratch is empty";
    EXPECT_EQ(LastMessage(), "Bad Page id.");

    // A paragraph of another cell goes in after a given entry, through either name.
    const _LS_OBJID moved = AddToCell<otest::Para>(cells[4]);
    vantu::SaveObject(Object<CVantuObject>(moved));
    ASSERT_EQ(L_OCInsertThisPicture(c, p1), L_OK) << LastMessage();
    EXPECT_EQ(Content(c), (Ids{p1, moved, p2}));
    EXPECT_EQ(Content(cells[4]), Ids{});

    // One parked id that the paste must refuse, with the code it answers.
    struct Refused {
        const char* what;
        _LS_OBJID parked;
        RECERR code;
    };
    const _LS_OBJID other = NewTable(1, 1);
    // The cell's own table fails with a parameter error and not a type error: tables are allowed
    // as content, as the paste of another table below shows, but not the one that holds the cell.
    // The last id names a local number that has no object behind it.
    const Refused refused[] = {
        {"a section", section, L_ERROR_OBJTYPE},
        {"the cell's own table", table, L_ERROR_PARAMETER},
        {"the cell itself", c, L_ERROR_OBJTYPE},
        {"nothing at all", VantuMakeId(VantuIdSlot(c), L_PAGE_OUTPUTDOC, 9999), L_FERROR_INTERNAL},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        // Parks the bare local id without cutting anything, which also allows an id that has no
        // object.
        OutTable()->PutToScratch(VantuIdLocal(r.parked));
        EXPECT_EQ(L_OCInsertThisPar(c, 0), r.code);
        _LS_OBJID left = 7;
        ASSERT_EQ(L_GetFromScratch(c, &left), L_OK);
        EXPECT_EQ(left, 0u) << "used up by the attempt";
        EXPECT_EQ(Content(c), (Ids{p1, moved, p2})) << "nothing listed";
    }
    // L_OTSave parks the table for the paste, as SaveObject did for the paragraphs.
    ASSERT_EQ(L_OTSave(other), L_OK);
    ASSERT_EQ(L_OCInsertThisPar(c, p2), L_OK) << "a table is content too";
    EXPECT_EQ(Content(c), (Ids{p1, moved, p2, other}));
    EXPECT_EQ(Parent(other), c);

    // A child that leaves the cell takes its entry with it.
    ASSERT_EQ(L_OTDeleteTable(other), L_OK);
    EXPECT_EQ(Content(c), (Ids{p1, moved, p2}));
}

TEST_F(OCells, EveryFieldSurvivesAReopenAndTheTextDirectionNeedsItsVersion) {
    for (uint32_t version : {uint32_t(L_VANTU_VERSION), 0x1010u, 0x100Fu, 0xFFFFFFFFu}) {
        SCOPED_TRACE(version);
        // The direction is kept at 0x1010 and not at 0x100F. 0xFFFFFFFF counts as lacking it
        // although it is the largest number, so an unsigned comparison of versions would not
        // describe the rule.
        const bool hasDirection = version != 0x100Fu && version != 0xFFFFFFFFu;
        NewSection(version);
        table = NewTable(1, 2);
        // Drops the ids of the round before, so that cells[1] belongs to this round's table.
        cells.clear();
        Picture(table, &cells);
        const _LS_OBJID cell = cells[1], par = AddToCell<otest::Para>(cell);
        ASSERT_EQ(L_OCSetBackgroundColor(cell, 5), L_OK);
        ASSERT_EQ(L_OCSetInnerMargins(cell, _LS_MARGIN{1, 2, 3, 4}), L_OK);
        ASSERT_EQ(L_OCSetVertAlignment(cell, static_cast<_LE_VERTALIGNMENT>(2)), L_OK);
        ASSERT_EQ(L_OCSetLeftLeader(cell, static_cast<_LE_LEADINGCHAR>(1)), L_OK);
        ASSERT_EQ(L_OCSetRightLeader(cell, static_cast<_LE_LEADINGCHAR>(2)), L_OK);
        ASSERT_EQ(L_OCSetType(cell, L_CELLTYP_NUMBER, u"0%"), L_OK);
        ASSERT_EQ(L_OCSetAlignment(cell, static_cast<_LE_ALIGNMENT>(3)), L_OK);
        ASSERT_EQ(L_OCSetTextDirection(cell, static_cast<_LE_TEXTDIRECTION>(1)), L_OK);
        // No object is unlocked or saved by hand here, so closing the storage has to bring the
        // changes into the file.
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
        storage = L_OpenVantuStorage(dir.wfile("s.qzt").c_str(), 0);
        ASSERT_NE(storage, 0u);
        const VWCHAR* name = nullptr;
        ASSERT_EQ(L_SGetOutputDocument(storage, &out, &name), L_OK);
        // An id carries the slot of its open document, which may differ after a reopen. It is
        // therefore put together again from the new slot and the old local number, as is the
        // paragraph's below.
        const _LS_OBJID c = VantuMakeId(VantuIdSlot(out), L_PAGE_OUTPUTDOC, VantuIdLocal(cells[1]));
        EXPECT_EQ(Content(c), (Ids{VantuMakeId(VantuIdSlot(out), L_PAGE_OUTPUTDOC, VantuIdLocal(par))}));
        _LS_COUNTRANGE k{};
        ASSERT_EQ(L_OCGetColRange(c, &k), L_OK);
        EXPECT_EQ(k.first, 1);
        uint32_t color = 0;
        ASSERT_EQ(L_OCGetBackgroundColor(c, &color), L_OK);
        EXPECT_EQ(color, 5u);
        _LS_MARGIN m{};
        ASSERT_EQ(L_OCGetInnerMargins(c, &m), L_OK);
        EXPECT_EQ(m.right, 3);
        _LE_VERTALIGNMENT v{};
        ASSERT_EQ(L_OCGetVertAlignment(c, &v), L_OK);
        EXPECT_EQ(uint32_t(v), 2u);
        _LE_LEADINGCHAR l{};
        ASSERT_EQ(L_OCGetRightLeader(c, &l), L_OK);
        EXPECT_EQ(uint32_t(l), 2u);
        _LE_CELLTYPE type{};
        const VWCHAR* format = nullptr;
        ASSERT_EQ(L_OCGetType(c, &type, &format), L_OK);
        EXPECT_EQ(type, L_CELLTYP_NUMBER);
        EXPECT_EQ(std::u16string(format), u"0%");
        _LE_ALIGNMENT a{};
        ASSERT_EQ(L_OCGetAlignment(c, &a), L_OK);
        EXPECT_EQ(uint32_t(a), 3u);
        _LE_TEXTDIRECTION d{};
        ASSERT_EQ(L_OCGetTextDirection(c, &d), L_OK);
        // The setter accepted the direction at each version; where the record has no place for it,
        // it comes back as 0.
        EXPECT_EQ(uint32_t(d), hasDirection ? 1u : 0u);
        // The record ends in the layout of its file's version.
        CLObjData written;
        written.SetVersion(version);
        Object<CLOCell>(c).Write(written);
        const std::vector<uint32_t> words = vtest::Words(written, 0);
        // The cell type, the format (two units in one word), the alignment, then the direction.
        ASSERT_GE(words.size(), 6u);
        // With a direction the last five words are type, 2, format, 3, 1, so the type is at size -
        // 5. Without it the last four are type, 2, format, 3, and each position moves one word
        // towards the end.
        EXPECT_EQ(words[words.size() - (hasDirection ? 5 : 4)], L_CELLTYP_NUMBER);
        EXPECT_EQ(words[words.size() - (hasDirection ? 4 : 3)], 2u) << "two units";
        // The first unit fills the low half of the word: '0' is 0x30 and '%' is 0x25, which gives
        // 0x00250030.
        EXPECT_EQ(words[words.size() - (hasDirection ? 3 : 2)], uint32_t('0') | uint32_t('%') << 16);
        EXPECT_EQ(words[words.size() - (hasDirection ? 2 : 1)], 3u) << "the alignment";
        if (hasDirection) {
            EXPECT_EQ(words.back(), 1u) << "the text direction";
        }
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
    }
}

TEST_F(OCells, DamagedRecordsFailCleanly) {
    NewCells();
    // The format and the paragraph give the record parts of variable length, so the cuts do not
    // meet fixed fields alone.
    ASSERT_EQ(L_OCSetType(cells[0], L_CELLTYP_NUMBER, u"abc"), L_OK);
    AddToCell<otest::Para>(cells[0]);
    CLObjData written;
    written.SetVersion(L_VANTU_VERSION);
    Object<CLOCell>(cells[0]).Write(written);
    // Reading must start at the front, not where the writing stopped.
    vtest::Rewind(written);
    // The uncut record is the control: as it loads without an error, the failures below come from
    // the missing bytes.
    EXPECT_EQ(vtest::Catch([&] { CLOCell loaded(OutTable(), written); }).code, 0) << "the whole record reads";
    // Cuts 1, 4, 7 and so on up to 58 bytes off the end, 20 lengths in all. The step of 3 makes
    // the cuts fall at all four offsets within a four-byte word. The record has to be longer than
    // 58 bytes for the subtraction below to hold.
    for (uint32_t cut = 1; cut < 60; cut += 3) {
        CLObjData shorter;
        shorter.SetVersion(L_VANTU_VERSION);
        // Type and local id are copied, so the length of the data is the one thing that differs
        // from the record that loaded.
        shorter.SetType(written.GetType());
        shorter.SetLocalId(written.GetLocalId());
        shorter.SetData(written.GetData(), written.GetLength() - cut);
        EXPECT_NE(vtest::Catch([&] { CLOCell loaded(OutTable(), shorter); }).code, 0) << cut;
    }
}

TEST_F(OCells, TheDumpShowsEveryFieldInItsOwnWords) {
    NewCells();
    const _LS_OBJID c = cells[3];
    ASSERT_EQ(L_OCSetType(c, L_CELLTYP_NUMBER, u"0.0"), L_OK);
    std::string text(8192, '\0');
    Object<CLOCell>(c).Dump(text.data(), text.size());
    // Cuts the string at the first zero, so the unused rest of the buffer is neither searched nor
    // printed when a check fails.
    text = text.c_str();
    // A position of 0 means that the dump starts with this text, not merely that it contains it.
    EXPECT_EQ(text.find("********** CLOCell **********\nLocalId: " + std::to_string(VantuIdLocal(c)) +
                        "\nRow Range: "),
              0u)
        << text;
    // The pieces are searched letter by letter as the dump spells them. Neither their order nor
    // their values are tested, apart from the format set above.
    for (const char* piece :
         {"\nColumn Range: ", "Backgound Color: ", "Paragraphlike List: ", "Inner Margins: ",
          "Vertical Alignment: ", "Left leader Char: ", "Right leader Char: ", "Type of Cell: ",
          " format: 0.0", "Alignment: ", "Text Direction: "})
        EXPECT_NE(text.find(piece), std::string::npos) << piece << "\n" << text;
}

} // namespace
