// The page's style sheet through its exported functions: the logical page's paragraph style,
// character style and font lists, the three families' fields and refusals, their dumps, and their
// records at every file version (through real files, byte by byte, and damaged).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "LogPageTest.h"
#include "VantuDump.h"
#include "VantuLogStyles.h"
#include "codec/LObjData.h"
#include "logical/LLCharStyle.h"
#include "logical/LLFont.h"
#include "logical/LLParaStyle.h"
#include "support/Failures.h"

namespace {

using namespace lptest;
using Bytes = std::vector<uint8_t>;

// Every object of a new file starts its record with the header words and two empty lists.
constexpr size_t kBase = 32;
// Read as an unsigned number this is the largest version there is, yet kVersions gives it the same
// 40 and 100 byte layouts as 0x1000. A plain comparison such as "version >= 0x1001" would put it
// at the wrong end, so the tests carry it as a case of its own.
constexpr uint32_t kOldest = 0xFFFFFFFFu;

// The casts let a test pass numbers without checking them against the enumerations, as in Tab(200,
// 7, 7), which the delete test needs to show that only the position counts.
_LS_TAB Tab(int32_t position, uint32_t alignment = 0, uint32_t leader = 0) {
    return _LS_TAB{position, static_cast<_LE_ALIGNMENT>(alignment), static_cast<_LE_LEADINGCHAR>(leader)};
}

// Reads exactly `count` entries and keeps their order, so comparing the result checks sorting and
// number at once. A null pointer with count 0 gives an empty vector and is never read.
std::vector<int32_t> Positions(const _LS_TAB* tabs, int32_t count) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < count; ++i) out.push_back(tabs[i].position);
    return out;
}

// Copies the bytes instead of casting the pointer because `at` need not be a multiple of four: the
// font record has its family at offset 14. There is no range check, so callers assert the record's
// size first.
uint32_t Word(const Bytes& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Sets all twelve fields that have a mask bit (0x1 to 0x800) and adds 0x1000, a bit with no field,
// to show that such bits survive. Scale 800, direction 2 and variant 9 differ from the 1000, 0 and
// 0 that older layouts give back, so a lost field can't pass for a kept one.
_LS_CHARATTR FullCharFormat() {
    _LS_CHARATTR a{};
    a.set = 0xFFF | 0x1000;
    a.size = 1200;
    a.style = static_cast<_LE_FONTSTYLE>(3);
    a.under = static_cast<_LE_UNDERLINE>(2);
    a.strike = static_cast<_LE_STRIKETHROUGH>(1);
    a.subSuper = static_cast<_LE_SUPERSCRIPT>(3);
    a.fColor = 0x112233;
    a.bColor = 0x445566;
    a.lang = 17;
    a.spacing = -20;
    a.scale = 800;
    a.direction = static_cast<_LE_TEXTDIRECTION>(2);
    a.variant = 9;
    return a;
}

// The helpers work on `lpg` and `hdr` from the base class, so a test has to call NewPage before it
// uses them. Identifiers stay usable across Reopen, and the tests rely on that to read an object
// back from the file under the identifier it was created with.
class Styles : public LogPageTest {
protected:
    // Comes back open once, with a lock count of 1, like the results of the two helpers below.
    // Tests that need a closed object have to close it themselves.
    _LS_OBJID AddParaStyle() { return L_LPGAddLParaStyle(lpg); }
    _LS_OBJID AddCharStyle() { return L_LPGAddLCharStyle(lpg); }
    _LS_OBJID AddFont() { return L_LPGAddLFont(lpg); }

    // T has to be the object's real class: the cast yields a null pointer for any other, and the
    // result is dereferenced at once. It gives access to state that the exported getters hide,
    // such as a value whose mask bit is clear.
    template <class T> T& Obj(_LS_OBJID id) { return *dynamic_cast<T*>(Object(VantuIdLocal(id))); }
    // Tells whether the object changed since the last save. Creating or preparing an object can
    // set the flag too, so tests call Settle first and then know that it stems from the call they
    // check.
    bool Modified(_LS_OBJID id) {
        return (Table()->GetStatus(VantuIdLocal(id)) & CVantuObjList::kModified) != 0;
    }
    // Saving clears the modified flags, which is what the tests use it for. The ASSERT leaves only
    // this helper when it fails, not the test that called it.
    void Settle() { ASSERT_EQ(L_SaveVantuSession(hdr), L_OK); }

    // The object's record at `version` after the base part.
    Bytes Stored(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        // The version has to be set before Write: the object is handed nothing but the buffer, so
        // this is where it learns which layout to produce.
        buf.SetVersion(version);
        object.Write(buf);
        EXPECT_GE(buf.GetLength(), kBase);
        // Dropping the base part makes offset 0 the class's own first field, so the byte tests can
        // use offsets from the start of each layout.
        return Bytes(buf.GetData() + kBase, buf.GetData() + buf.GetLength());
    }
    // Keeps the base part, unlike Stored, because the constructor that Load calls reads a record
    // from its very beginning.
    Bytes Whole(CVantuObject& object, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        object.Write(buf);
        return Bytes(buf.GetData(), buf.GetData() + buf.GetLength());
    }
    // Builds a T from the whole record `bytes` at `version`; the failure, or code 0.
    template <class T> vtest::Caught Load(uint32_t type, const Bytes& bytes, uint32_t version) {
        // Type, version and data are all put on the record before the constructor sees it. The
        // object lives only inside the lambda, so success leaves nothing behind, and a thrown
        // failure becomes a value that can be compared. With empty `bytes` the data pointer may be
        // null and the size is 0; the damage test starts with that case.
        CLObjData record;
        record.SetVersion(version);
        record.SetType(type);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return vtest::Catch([&] { T loaded(Table(), record); });
    }
    // The buffer is zeroed, and the result runs to the first zero byte. Text beyond `size` would
    // be missing from it, so the default leaves ample room for tests that compare the whole dump.
    std::string DumpOf(CVantuObject& object, size_t size = 4096) {
        std::vector<char> text(size, 0);
        object.Dump(text.data(), text.size());
        return text.data();
    }
    std::u16string NameOf(RECERR (*get)(_LS_OBJID, const VWCHAR**), _LS_OBJID id) {
        const VWCHAR* name = nullptr;
        EXPECT_EQ(get(id, &name), L_OK);
        // The marker keeps a null pointer apart from an empty name. A new style is expected to
        // return an empty string, and without this check a null would reach the string
        // constructor, which must not be given one.
        return name ? std::u16string(name) : u"<null>";
    }
};

// ---- the logical page's lists -----------------------------------------------------------------------

struct ListApi {
    // Serves as the trace text and, in the list test, as the file name, so the entries have to
    // differ from each other.
    const char* what;
    // The functions from `add` to `count` take the logical page's identifier, while `close`,
    // `remove` and `save` take the member's. Several neighbours share one signature (next and
    // prev, or the last three), so rows filled in the wrong order would still compile.
    _LS_OBJID (*add)(_LS_OBJID);
    RECERR (*create)(_LS_OBJID, L_ITERATOR*);
    RECERR (*destroy)(_LS_OBJID, L_ITERATOR);
    RECERR (*init)(_LS_OBJID, L_ITERATOR, int32_t);
    RECERR (*next)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*prev)(_LS_OBJID, _LS_OBJID*, L_ITERATOR);
    RECERR (*count)(_LS_OBJID, int32_t*);
    RECERR (*close)(_LS_OBJID);
    RECERR (*remove)(_LS_OBJID);
    RECERR (*save)(_LS_OBJID);
    L_OBJTYPE type;
};

// One row per family, in the field order of ListApi. The list test runs the same steps over each
// row, which holds the three families to identical list behaviour.
const ListApi kLists[] = {
    {"paragraph styles", L_LPGAddLParaStyle, L_LPGCreateLParaStyleIterator, L_LPGDeleteLParaStyleIterator,
     L_LPGInitLParaStyleIterator, L_LPGNextLParaStyleId, L_LPGPrevLParaStyleId, L_LPGGetNumberOfLParaStyle,
     L_LPSCloseLParaStyle, L_LPSDeleteLParaStyle, L_LPSSave, OBJTYP_LPARASTYLE},
    {"character styles", L_LPGAddLCharStyle, L_LPGCreateLCharStyleIterator, L_LPGDeleteLCharStyleIterator,
     L_LPGInitLCharStyleIterator, L_LPGNextLCharStyleId, L_LPGPrevLCharStyleId, L_LPGGetNumberOfLCharStyle,
     L_LCSCloseLCharStyle, L_LCSDeleteLCharStyle, L_LCSSave, OBJTYP_LCHARSTYLE},
    {"fonts", L_LPGAddLFont, L_LPGCreateLFontIterator, L_LPGDeleteLFontIterator, L_LPGInitLFontIterator,
     L_LPGNextLFontId, L_LPGPrevLFontId, L_LPGGetNumberOfLFont, L_LFCloseLFont, L_LFDeleteLFont, L_LFSave,
     OBJTYP_LFONT},
};

TEST_F(Styles, EachListAddsWalksDeletesAndCutsItsMembersAndKeepsThemInTheFile) {
    for (const ListApi& api : kLists) {
        SCOPED_TRACE(api.what);
        // A file for each family keeps the counts apart: the page starts with none of its members,
        // so the final 1 can only come from the three adds below.
        NewPage(u"abc", std::string(api.what) + ".qzt");
        // The three declarators are evaluated from left to right, so a, b and c are also the order
        // in the list. The forward walk below depends on it.
        _LS_OBJID a = api.add(lpg), b = api.add(lpg), c = api.add(lpg);
        ASSERT_NE(a, 0u);
        ASSERT_NE(c, 0u);
        EXPECT_EQ(L_GetObjType(a), api.type);
        EXPECT_EQ(VantuIdSlot(a), VantuIdSlot(lpg));
        // Each add left one lock, and this gives it back, so the walks, the delete, the cut and
        // the reopening below deal with closed members.
        for (_LS_OBJID id : {a, b, c}) EXPECT_EQ(api.close(id), L_OK);

        // Forward with a registered iterator, backward with the list's own cursor.
        L_ITERATOR it = nullptr;
        ASSERT_EQ(api.create(lpg, &it), L_OK);
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(api.init(lpg, it, 0), L_OK);
        std::vector<_LS_OBJID> seen;
        // The walk ends on a failure or on identifier 0, whichever comes first, so the loop tests
        // both. The same variable then serves the backward walk and the check after Reopen.
        _LS_OBJID id = 1;
        while (api.next(lpg, &id, it) == L_OK && id) seen.push_back(id);
        EXPECT_EQ(seen, (std::vector<_LS_OBJID>{a, b, c}));
        EXPECT_EQ(api.destroy(lpg, it), L_OK);
        // A null iterator selects the list's own cursor. The last argument chooses the end to
        // start from: 0 puts the cursor before the first member, 1 behind the last, which is why
        // prev gives c first.
        EXPECT_EQ(api.init(lpg, nullptr, 1), L_OK);
        seen.clear();
        while (api.prev(lpg, &id, nullptr) == L_OK && id) seen.push_back(id);
        EXPECT_EQ(seen, (std::vector<_LS_OBJID>{c, b, a}));
        // A null place for the new iterator is accepted, in contrast to the null count further
        // down, which is an L_ERROR_PARAMETER.
        EXPECT_EQ(api.create(lpg, nullptr), L_OK);

        // A delete leaves list and file; a cut leaves the list and parks the member.
        EXPECT_EQ(api.remove(b), L_OK);
        EXPECT_EQ(L_GetObjType(b), 0u);
        EXPECT_EQ(api.save(c), L_OK);
        _LS_OBJID parked = 0;
        EXPECT_EQ(L_GetFromScratch(hdr, &parked), L_OK);
        EXPECT_EQ(parked, c);
        // Starting at -1 shows up a call that reports success without writing. The expected 1 is
        // the three members less the deleted b and the cut c.
        int32_t n = -1;
        EXPECT_EQ(api.count(lpg, &n), L_OK);
        EXPECT_EQ(n, 1);

        // From here on the answers come from the file. The list must still hold just a, and c must
        // still exist as an object although it is on no list.
        Reopen();
        EXPECT_EQ(api.count(lpg, &n), L_OK);
        EXPECT_EQ(n, 1);
        EXPECT_EQ(api.init(lpg, nullptr, 0), L_OK);
        EXPECT_EQ(api.next(lpg, &id, nullptr), L_OK);
        EXPECT_EQ(id, a);
        EXPECT_EQ(L_GetObjType(a), api.type) << "the member loads from its record";
        EXPECT_EQ(L_GetObjType(c), api.type) << "a cut member stays in the file";
        EXPECT_EQ(api.count(0, &n), L_ERROR_OBJID);
        EXPECT_EQ(api.count(lpg, nullptr), L_ERROR_PARAMETER);
        // The next round calls NewPage for another file, so this one is closed first.
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Styles, OpenAddsALockAndCloseGivesBackOnlyWhatWasOpened) {
    NewPage(u"abc");
    struct Api {
        const char* what;
        _LS_OBJID id;
        RECERR (*open)(_LS_OBJID);
        RECERR (*close)(_LS_OBJID);
    };
    // The add calls run while this array is being filled, so NewPage has to come before it. Each
    // row therefore starts with an object that is already open once.
    const Api apis[] = {
        {"paragraph style", AddParaStyle(), L_LPSOpenLParaStyle, L_LPSCloseLParaStyle},
        {"character style", AddCharStyle(), L_LCSOpenLCharStyle, L_LCSCloseLCharStyle},
        {"font", AddFont(), L_LFOpenLFont, L_LFCloseLFont},
    };
    for (const Api& a : apis) {
        SCOPED_TRACE(a.what);
        const uint32_t local = VantuIdLocal(a.id);
        EXPECT_EQ(Table()->GetLockCount(local), 1) << "a new member comes back open once";
        EXPECT_EQ(a.open(a.id), L_OK);
        EXPECT_EQ(Table()->GetLockCount(local), 2);
        // The count goes from 1 to 2 by the open, then to 1 and 0 by two closes. The further close
        // must stop at 0: a count of -1 would swallow the next open.
        EXPECT_EQ(a.close(a.id), L_OK);
        EXPECT_EQ(a.close(a.id), L_OK);
        EXPECT_EQ(Table()->GetLockCount(local), 0);
        EXPECT_EQ(a.close(a.id), L_OK) << "a close without an open does nothing";
        EXPECT_EQ(Table()->GetLockCount(local), 0);
    }
}

TEST_F(Styles, DeletingTheLogicalPageDeletesItsStyleSheet) {
    NewPage(u"abc");
    // One member of each family, to check that the delete reaches all three lists and not only the
    // first.
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    EXPECT_EQ(L_LPGDeleteLLogicalPage(lpg), L_OK);
    for (_LS_OBJID id : {ps, cs, f}) EXPECT_EQ(L_GetObjType(id), 0u);
}

TEST_F(Styles, FamiliesRefuseIdentifiersOfOtherTypes) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    uint32_t u = 0;
    // A live object of the wrong family gives L_ERROR_OBJTYPE, while identifier 0, which names no
    // object, gives L_ERROR_OBJID. The calls cover a wrong type for each of the three families.
    EXPECT_EQ(L_LCSGetFontStyle(ps, &u, nullptr), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LFGetFamily(cs, &u), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LPSInitTabIterator(f), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_LPSInitTabIterator(0), L_ERROR_OBJID);
    // This has to come last, since the calls after it are refused whatever their arguments. The
    // getter can report L_ERROR_MUSTINIT; the add returns an identifier and can only show the
    // refusal as 0.
    L_QuitVantu();
    EXPECT_EQ(L_LFGetFamily(f, &u), L_ERROR_MUSTINIT);
    EXPECT_EQ(L_LPGAddLFont(lpg), 0u);
}

// ---- character styles ---------------------------------------------------------------------------------

TEST_F(Styles, ANewCharacterStyleSetsNothing) {
    NewPage(u"abc");
    _LS_OBJID cs = AddCharStyle();
    _LS_CHARATTR f{};
    ASSERT_EQ(L_LCSGetCharFormat(cs, &f), L_OK);
    _LS_CHARATTR d = vantu::DefaultCharFormat();
    EXPECT_TRUE(SameFormat(f, d));
    // These literals hold the defaults themselves. Comparing with DefaultCharFormat alone would
    // still pass if the function and the new style changed together.
    EXPECT_EQ(f.set, 0u);
    EXPECT_EQ(f.subSuper, 1);
    EXPECT_EQ(f.bColor, 0xFF000002u);
    // For a field that isn't set the getter succeeds, reports 0 through `isSet` and leaves the
    // caller's variable alone, so 77 must survive.
    int32_t size = 77;
    uint32_t isSet = 9;
    EXPECT_EQ(L_LCSGetFontSize(cs, &size, &isSet), L_OK);
    EXPECT_EQ(size, 77);
    EXPECT_EQ(isSet, 0u);
    // The font link has no mask bit and so no set flag: here the getter does write, and 0 stands
    // for no font.
    _LS_OBJID font = 5;
    EXPECT_EQ(L_LCSGetLFontId(cs, &font), L_OK);
    EXPECT_EQ(font, 0u);
    EXPECT_EQ(NameOf(L_LCSGetStyleName, cs), u"");
}

// One field of the character style as its exported pair sees it.
struct CharFieldApi {
    const char* what;
    // The field's bit in the format's mask. The test gives each field a new style, so the whole
    // mask must equal this one bit after the set.
    uint32_t bit;
    std::function<RECERR(_LS_OBJID, int32_t)> set;
    std::function<RECERR(_LS_OBJID, int32_t*, uint32_t*)> get;
    // A value the setter must take. None equals -12345, the marker the test uses to see whether a
    // getter wrote anything.
    int32_t good;
    int32_t lowest; // the smallest value taken; INT32_MIN when any is
};

// Brings getters for different value types to one signature. The exported function writes through
// a V pointer into an int32_t, so this works only for types of the same four byte width.
template <class V>
std::function<RECERR(_LS_OBJID, int32_t*, uint32_t*)> Getter(RECERR (*g)(_LS_OBJID, V*, uint32_t*)) {
    return [g](_LS_OBJID id, int32_t* v, uint32_t* s) { return g(id, reinterpret_cast<V*>(v), s); };
}
// Passes the number on by value with a cast, so enumerations and unsigned fields can share the
// int32_t interface of the table.
template <class V> std::function<RECERR(_LS_OBJID, int32_t)> Setter(RECERR (*s)(_LS_OBJID, V)) {
    return [s](_LS_OBJID id, int32_t v) { return s(id, static_cast<V>(v)); };
}

const std::vector<CharFieldApi>& CharFields() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. For scale the good value equals the lowest one, which tests the accepted side of the
    // limit; size has 1 as its limit too, but uses 9000.
    static const std::vector<CharFieldApi> fields = {
        {"size", 0x1, Setter(L_LCSSetFontSize), Getter(L_LCSGetFontSize), 9000, 1},
        {"style", 0x2, Setter(L_LCSSetFontStyle), Getter(L_LCSGetFontStyle), 3, INT32_MIN},
        {"underline", 0x4, Setter(L_LCSSetUnderline), Getter(L_LCSGetUnderline), 2, INT32_MIN},
        {"strikethrough", 0x8, Setter(L_LCSSetStrikethrough), Getter(L_LCSGetStrikethrough), 1, INT32_MIN},
        {"sub/superscript", 0x10, Setter(L_LCSSetSubSuperScript), Getter(L_LCSGetSubSuperScript), 3,
         INT32_MIN},
        {"foreground", 0x20, Setter(L_LCSSetForegroundColor), Getter(L_LCSGetForegroundColor), 0x123456,
         INT32_MIN},
        {"background", 0x40, Setter(L_LCSSetBackgroundColor), Getter(L_LCSGetBackgroundColor), 0x654321,
         INT32_MIN},
        {"language", 0x80, Setter(L_LCSSetLanguage), Getter(L_LCSGetLanguage), 12, INT32_MIN},
        {"spacing", 0x100, Setter(L_LCSSetCharSpacing), Getter(L_LCSGetCharSpacing), -40, INT32_MIN},
        {"scale", 0x200, Setter(L_LCSSetFontScale), Getter(L_LCSGetFontScale), 1, 1},
        {"direction", 0x400, Setter(L_LCSSetTextDirection), Getter(L_LCSGetTextDirection), 4, INT32_MIN},
        {"variant", 0x800, Setter(L_LCSSetFontVariant), Getter(L_LCSGetFontVariant), 77, INT32_MIN},
    };
    return fields;
}

TEST_F(Styles, EachCharacterFieldSetsItsBitAndOnlySizeAndScaleRefuseValues) {
    NewPage(u"abc");
    for (const CharFieldApi& f : CharFields()) {
        SCOPED_TRACE(f.what);
        _LS_OBJID cs = AddCharStyle();
        int32_t value = -12345;
        uint32_t isSet = 7;
        // The guard also protects the subtraction below, because INT32_MIN - 1 would overflow. For
        // size and scale the limit is 1, so the refused values are 0 and -5, and zero gets the
        // same message as a negative number.
        if (f.lowest != INT32_MIN) {
            for (int32_t bad : {f.lowest - 1, -5}) {
                EXPECT_EQ(f.set(cs, bad), L_ERROR_PARAMETER);
                const char* message = nullptr;
                // Starts at 1 so that the expected 0 has to be written by the call. The spaces of
                // a paragraph style behave differently: their refusal names the style.
                _LS_OBJID where = 1;
                L_GetLastError(&message, &where, nullptr, nullptr, nullptr);
                EXPECT_STREQ(message, f.bit == 0x1 ? "negative font size after" : "negative font scale");
                EXPECT_EQ(where, 0u) << "a refused size or scale names no object";
            }
            // Read from the object itself, so a value stored without its bit would be noticed too:
            // size must still be the default 1000.
            EXPECT_EQ(Obj<CLLCharStyle>(cs).Format().set, 0u);
            EXPECT_EQ(Obj<CLLCharStyle>(cs).Format().size, 1000);
        }
        Settle();
        EXPECT_EQ(f.set(cs, f.good), L_OK);
        EXPECT_TRUE(Modified(cs));
        EXPECT_EQ(Obj<CLLCharStyle>(cs).Format().set, f.bit);
        EXPECT_EQ(f.get(cs, &value, &isSet), L_OK);
        EXPECT_EQ(value, f.good);
        EXPECT_EQ(isSet, 1u);
        // The set flag is optional and may be null; the place for the value is not.
        EXPECT_EQ(f.get(cs, &value, nullptr), L_OK);
        EXPECT_EQ(f.get(cs, nullptr, &isSet), L_ERROR_PARAMETER);

        // Clearing the bit hides the value but keeps it.
        EXPECT_EQ(L_LCSClearCharFormatSetBits(cs, f.bit), L_OK);
        // Put back to the marker, since the variable still holds the good value from the read
        // above and an unwanted write of it would go unseen.
        value = -12345;
        EXPECT_EQ(f.get(cs, &value, &isSet), L_OK);
        EXPECT_EQ(value, -12345);
        EXPECT_EQ(isSet, 0u);
        _LS_CHARATTR whole{};
        EXPECT_EQ(L_LCSGetCharFormat(cs, &whole), L_OK);
        EXPECT_EQ(whole.set, 0u);
    }
    // The two getters differ for a cleared bit: the field's own getter withholds the value, the
    // whole format returns 9000 with the bit off. Setting the bit again would therefore bring back
    // the old value.
    _LS_OBJID cs = AddCharStyle();
    EXPECT_EQ(L_LCSSetFontSize(cs, 9000), L_OK);
    EXPECT_EQ(L_LCSClearCharFormatSetBits(cs, 0x1), L_OK);
    _LS_CHARATTR whole{};
    EXPECT_EQ(L_LCSGetCharFormat(cs, &whole), L_OK);
    EXPECT_EQ(whole.size, 9000);
}

TEST_F(Styles, SetCharFormatMergesFlaggedFieldsAndARefusalChangesNothing) {
    NewPage(u"abc");
    _LS_OBJID cs = AddCharStyle();
    ASSERT_EQ(L_LCSSetUnderline(cs, static_cast<_LE_UNDERLINE>(1)), L_OK);
    _LS_CHARATTR given = FullCharFormat();
    // 0x201 flags size and scale. Size 12000 is acceptable and comes first, scale 0 is not, so the
    // test fails if fields are copied as they are checked: everything has to be checked before
    // anything is stored.
    given.set = 0x201;
    given.size = 12000;
    given.scale = 0;
    Settle();
    EXPECT_EQ(L_LCSSetCharFormat(cs, given), L_ERROR_PARAMETER);
    _LS_CHARATTR f{};
    EXPECT_EQ(L_LCSGetCharFormat(cs, &f), L_OK);
    EXPECT_EQ(f.set, 0x4u) << "the refused format left no bit behind";
    EXPECT_EQ(f.size, 1000);
    EXPECT_FALSE(Modified(cs));

    // Unflagged fields are neither checked nor copied; bits without a field are kept.
    given.set = 0x1000 | 0x800;
    given.size = 0;
    EXPECT_EQ(L_LCSSetCharFormat(cs, given), L_OK);
    EXPECT_EQ(L_LCSGetCharFormat(cs, &f), L_OK);
    // The merge adds bits and removes none: 0x4 from the underline set at the start, plus 0x800
    // and 0x1000 from the given mask, makes 0x1804. Size 0 would have been refused with its bit,
    // but without it the stored 1000 stays.
    EXPECT_EQ(f.set, 0x1804u);
    EXPECT_EQ(f.size, 1000);
    EXPECT_EQ(f.variant, 9u);
    EXPECT_EQ(f.under, 1);

    // A mask of 0 changes no field but still counts as a change.
    Settle();
    given.set = 0;
    EXPECT_EQ(L_LCSSetCharFormat(cs, given), L_OK);
    EXPECT_TRUE(Modified(cs));
}

TEST_F(Styles, TheFontLinkKeepsOnlyTheLocalPartAndIsNotLookedUp) {
    NewPage(u"abc");
    _LS_OBJID cs = AddCharStyle();
    // An identifier is made of slot, page and local number. This one points to a different slot
    // and page, and no object 4321 was created, so it tests both claims of the test at once.
    const _LS_OBJID elsewhere = VantuMakeId(9, 4, 4321);
    EXPECT_EQ(L_LCSSetLFontId(cs, elsewhere), L_OK);
    _LS_OBJID font = 0;
    EXPECT_EQ(L_LCSGetLFontId(cs, &font), L_OK);
    // The getter rebuilds the identifier from the style's own slot and page and the stored local
    // number, so the 9 and 4 that were given are gone.
    EXPECT_EQ(font, VantuMakeId(VantuIdSlot(cs), VantuIdPage(cs), 4321));
    EXPECT_EQ(L_LCSSetLFontId(cs, lpg), L_OK) << "an object of another type is taken";
    EXPECT_EQ(L_LCSGetLFontId(cs, &font), L_OK);
    EXPECT_EQ(font, lpg);
    // Zero must stay zero. Joining the style's slot and page to local number 0 would give an
    // identifier that isn't 0 and looks like a link.
    EXPECT_EQ(L_LCSSetLFontId(cs, 0), L_OK);
    EXPECT_EQ(L_LCSGetLFontId(cs, &font), L_OK);
    EXPECT_EQ(font, 0u);
    EXPECT_EQ(L_LCSGetLFontId(cs, nullptr), L_ERROR_PARAMETER);
}

// ---- names (all three families) ------------------------------------------------------------------------

TEST_F(Styles, NamesAreCopiedToTheirTerminatorAndANullNameIsRefused) {
    NewPage(u"abc");
    struct Api {
        const char* what;
        _LS_OBJID id;
        RECERR (*set)(_LS_OBJID, const VWCHAR*);
        RECERR (*get)(_LS_OBJID, const VWCHAR**);
        std::u16string fresh;
    };
    const Api apis[] = {
        {"paragraph style", AddParaStyle(), L_LPSSetStyleName, L_LPSGetStyleName, u""},
        {"character style", AddCharStyle(), L_LCSSetStyleName, L_LCSGetStyleName, u""},
        {"font", AddFont(), L_LFSetFontName, L_LFGetFontName, u"Arial"},
    };
    for (const Api& a : apis) {
        SCOPED_TRACE(a.what);
        EXPECT_EQ(NameOf(a.get, a.id), a.fresh);
        // The characters behind the inner zero must not be copied, and the array lets the test
        // compare addresses: the name returned has to lie in other memory than the one passed in.
        const VWCHAR given[] = {u'H', u'e', u'a', u'd', 0, u'x', 0};
        EXPECT_EQ(a.set(a.id, given), L_OK);
        const VWCHAR* first = nullptr;
        EXPECT_EQ(a.get(a.id, &first), L_OK);
        EXPECT_EQ(std::u16string(first), u"Head");
        EXPECT_NE(first, given);
        EXPECT_EQ(a.set(a.id, nullptr), L_ERROR_PARAMETER);
        // The refused null must not clear the name on its way out, so the old one is still
        // expected.
        EXPECT_EQ(NameOf(a.get, a.id), u"Head");
        EXPECT_EQ(a.get(a.id, nullptr), L_ERROR_PARAMETER);
        Settle();
        EXPECT_EQ(a.set(a.id, u""), L_OK);
        EXPECT_TRUE(Modified(a.id)) << "an empty name is a change";
        EXPECT_EQ(NameOf(a.get, a.id), u"");
    }
}

// ---- paragraph styles ----------------------------------------------------------------------------------

TEST_F(Styles, ANewParagraphStyleSetsNothing) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle();
    _LS_PARATTR f{};
    // A pointer that is not null and must never be followed. The getter has to overwrite it with
    // null, or the comparison below fails, since it covers the pointer as well as the numbers.
    f.tabs = reinterpret_cast<_LS_TAB*>(1);
    ASSERT_EQ(L_LPSGetParFormat(ps, &f), L_OK);
    _LS_PARATTR d = vantu::DefaultParaFormat();
    EXPECT_EQ(std::memcmp(&f, &d, sizeof f), 0);
    // No paragraph default: the 9 has to come back unchanged, because the getter doesn't write a
    // field whose bit is clear.
    _LE_ALIGNMENT alignment = static_cast<_LE_ALIGNMENT>(9);
    uint32_t isSet = 4;
    EXPECT_EQ(L_LPSGetAlignment(ps, &alignment, &isSet), L_OK);
    EXPECT_EQ(alignment, 9);
    EXPECT_EQ(isSet, 0u);
    _LS_OBJID cs = 3;
    EXPECT_EQ(L_LPSGetLCharStyle(ps, &cs), L_OK);
    EXPECT_EQ(cs, 0u);
    // The tab getter has no set flag and always fills both places here: an empty set is a null
    // pointer with count 0, not an untouched variable.
    _LS_TAB* tabs = reinterpret_cast<_LS_TAB*>(1);
    int32_t n = -1;
    EXPECT_EQ(L_LPSGetTabs(ps, &tabs, &n), L_OK);
    EXPECT_EQ(tabs, nullptr);
    EXPECT_EQ(n, 0);
}

TEST_F(Styles, EachParagraphFieldSetsItsBitAndOnlySpacesRefuseValues) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle();
    uint32_t isSet = 0;
    struct IntField {
        const char* what;
        uint32_t bit;
        RECERR (*set)(_LS_OBJID, int32_t);
        RECERR (*get)(_LS_OBJID, int32_t*, uint32_t*);
        // Null for the three indents, which take negative values. For the two spaces it is the
        // exact message recorded by the library; the comparison is letter by letter, so the
        // spelling in the table has to follow the library's.
        const char* refusal;
    };
    const IntField ints[] = {
        {"first line", 0x2, L_LPSSetFirstLineIndent, L_LPSGetFirstLineIndent, nullptr},
        {"left", 0x4, L_LPSSetLeftIndent, L_LPSGetLeftIndent, nullptr},
        {"right", 0x8, L_LPSSetRightIndent, L_LPSGetRightIndent, nullptr},
        {"before", 0x10, L_LPSSetSpaceBefore, L_LPSGetSpaceBefore, "negative space befor"},
        {"after", 0x20, L_LPSSetSpaceAfter, L_LPSGetSpaceAfter, "negative space after"},
    };
    uint32_t mask = 0;
    for (const IntField& f : ints) {
        SCOPED_TRACE(f.what);
        int32_t v = 55;
        if (f.refusal) {
            EXPECT_EQ(f.set(ps, -1), L_ERROR_PARAMETER);
            const char* message = nullptr;
            _LS_OBJID where = 0;
            L_GetLastError(&message, &where, nullptr, nullptr, nullptr);
            EXPECT_STREQ(message, f.refusal);
            // Unlike a refused font size or scale, which reports 0, a refused space reports the
            // style it was meant for.
            EXPECT_EQ(where, ps);
            EXPECT_EQ(f.get(ps, &v, &isSet), L_OK);
            EXPECT_EQ(isSet, 0u);
            // Zero is the smallest space allowed, so the pair -1 and 0 tests both sides of the
            // limit.
            EXPECT_EQ(f.set(ps, 0), L_OK);
        } else {
            EXPECT_EQ(f.set(ps, -300), L_OK);
        }
        // All fields go to the same style, so the bits add up: 0x2, 0x4, 0x8, 0x10 and 0x20 make
        // 0x3E. The five setters after the loop bring in 0x3C1, for a mask of 0x3FF; the tab bit
        // 0x400 is not among them.
        mask |= f.bit;
        EXPECT_EQ(f.get(ps, &v, &isSet), L_OK);
        EXPECT_EQ(v, f.refusal ? 0 : -300);
        EXPECT_EQ(isSet, 1u);
    }
    EXPECT_EQ(L_LPSSetAlignment(ps, static_cast<_LE_ALIGNMENT>(3)), L_OK);
    _LS_LINESPACING spacing{static_cast<_LE_LINESPACINGTYPE>(2), 240, 360};
    EXPECT_EQ(L_LPSSetLineSpacing(ps, spacing), L_OK);
    _LS_BULLETS bullets{};
    bullets.character = u'*';
    bullets.prefix[0] = u'(';
    EXPECT_EQ(L_LPSSetBullets(ps, bullets), L_OK);
    EXPECT_EQ(L_LPSSetPagination(ps, _LS_PAGINATION{static_cast<_LE_STARTPAR>(1), 1, 1}), L_OK);
    const _LS_DROPCAP drop{static_cast<_LE_DROPCAPTYPE>(1), -2, -3, -4, -5};
    EXPECT_EQ(L_LPSSetDropCap(ps, drop), L_OK) << "any drop cap is taken";
    EXPECT_EQ(Obj<CLLParaStyle>(ps).Format().Mask(), mask | 0x1 | 0x40 | 0x80 | 0x100 | 0x200);

    _LS_LINESPACING s2{};
    _LS_BULLETS b2{};
    _LS_PAGINATION p2{};
    _LS_DROPCAP d2{};
    _LE_ALIGNMENT a2{};
    EXPECT_EQ(L_LPSGetAlignment(ps, &a2, nullptr), L_OK);
    EXPECT_EQ(a2, 3);
    EXPECT_EQ(L_LPSGetLineSpacing(ps, &s2, &isSet), L_OK);
    EXPECT_EQ(s2.value2, 360);
    EXPECT_EQ(L_LPSGetBullets(ps, &b2, &isSet), L_OK);
    EXPECT_EQ(b2.prefix[0], u'(');
    EXPECT_EQ(L_LPSGetPagination(ps, &p2, &isSet), L_OK);
    EXPECT_EQ(p2.flag2, 1u);
    EXPECT_EQ(L_LPSGetDropCap(ps, &d2, &isSet), L_OK);
    EXPECT_EQ(std::memcmp(&d2, &drop, sizeof drop), 0);
    EXPECT_EQ(isSet, 1u);
    EXPECT_EQ(L_LPSGetDropCap(ps, nullptr, &isSet), L_ERROR_PARAMETER);

    // 0x10000 was never set, and clearing it must do no harm. After that the getter leaves the
    // zeroed `d2` alone, while the object still holds the distance -3 behind the cleared bit.
    EXPECT_EQ(L_LPSClearParFormatSetBits(ps, 0x200 | 0x10000), L_OK);
    d2 = _LS_DROPCAP{};
    EXPECT_EQ(L_LPSGetDropCap(ps, &d2, &isSet), L_OK);
    EXPECT_EQ(isSet, 0u);
    EXPECT_EQ(d2.Distance, 0);
    EXPECT_EQ(Obj<CLLParaStyle>(ps).Format().Fields().dropCap.Distance, -3) << "the value stays";
}

TEST_F(Styles, SetParFormatTakesFlaggedFieldsAndARefusalChangesNothing) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle();
    const _LS_TAB old[] = {Tab(10)};
    ASSERT_EQ(L_LPSSetTabs(ps, old, 1), L_OK);
    _LS_PARATTR g = vantu::DefaultParaFormat();
    // 0x11 flags alignment and space before. The alignment is fine and the space of -1 is not, so
    // an alignment stored before the refusal would show up below.
    g.set = 0x11;
    g.alignment = static_cast<_LE_ALIGNMENT>(3);
    g.spaceBefore = -1;
    Settle();
    EXPECT_EQ(L_LPSSetParFormat(ps, g), L_ERROR_PARAMETER);
    // Out of order, and with two tabs at 100 whose alignments 1 and 2 show whether equal positions
    // keep the order in which they were given.
    const _LS_TAB tabs[] = {Tab(300), Tab(100, 1), Tab(200), Tab(100, 2)};
    g.set = 0x401;
    g.tabs = const_cast<_LS_TAB*>(tabs);
    // With the tab bit set, a negative count is refused, and so is a null array with a count above
    // 0. Both attempts must leave the earlier tab at 10 in place.
    g.tabCount = -1;
    EXPECT_EQ(L_LPSSetParFormat(ps, g), L_ERROR_PARAMETER);
    g.tabCount = 2;
    g.tabs = nullptr;
    EXPECT_EQ(L_LPSSetParFormat(ps, g), L_ERROR_PARAMETER);
    EXPECT_EQ(Obj<CLLParaStyle>(ps).Format().Mask(), 0u);
    EXPECT_EQ(Obj<CLLParaStyle>(ps).Format().Fields().alignment, L_ALIGN_LEFT);
    EXPECT_EQ(Obj<CLLParaStyle>(ps).Format().Tabs().Count(), 1);
    EXPECT_FALSE(Modified(ps));

    // With bit 0x400 the tabs are replaced by a sorted copy and both getters give them.
    g.set = 0x401 | 0x800;
    g.tabs = const_cast<_LS_TAB*>(tabs);
    g.tabCount = 4;
    g.leftIndent = -9; // not flagged
    EXPECT_EQ(L_LPSSetParFormat(ps, g), L_OK);
    _LS_PARATTR out{};
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    // 0x401 and the bit without a field, 0x800, make 0xC01. The left indent is still the default
    // 720, because its -9 came without a flag.
    EXPECT_EQ(out.set, 0xC01u);
    EXPECT_EQ(out.leftIndent, 720);
    EXPECT_EQ(Positions(out.tabs, out.tabCount), (std::vector<int32_t>{100, 100, 200, 300}));
    EXPECT_EQ(out.tabs[0].alignment, 1);
    EXPECT_EQ(out.tabs[1].alignment, 2);
    EXPECT_NE(out.tabs, tabs);
    EXPECT_EQ(L_LPSGetParFormat(ps, nullptr), L_ERROR_PARAMETER);
}

TEST_F(Styles, TabsChangeWithoutTheMaskAndTheWholeFormatShowsThemOnlyWithItsBit) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle();
    const _LS_TAB given[] = {Tab(2000), Tab(3000), Tab(1000)};
    EXPECT_EQ(L_LPSSetTabs(ps, given, 3), L_OK);
    EXPECT_EQ(L_LPSAddTab(ps, Tab(1500)), L_OK);
    _LS_TAB* tabs = nullptr;
    int32_t n = 0;
    EXPECT_EQ(L_LPSGetTabs(ps, &tabs, &n), L_OK);
    // SetTabs sorts what it is given, and AddTab puts 1500 in its place between 1000 and 2000
    // instead of appending it.
    EXPECT_EQ(Positions(tabs, n), (std::vector<int32_t>{1000, 1500, 2000, 3000}));
    _LS_PARATTR out{};
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    // The tabs are there, as GetTabs has just shown, but the whole format leaves them out while
    // bit 0x400 is clear.
    EXPECT_EQ(out.set & 0x400, 0u);
    EXPECT_EQ(out.tabs, nullptr);
    EXPECT_EQ(out.tabCount, 0);

    // The bit comes only with the whole format; then an empty tab set gives no tabs with the bit.
    _LS_PARATTR g = vantu::DefaultParaFormat();
    g.set = 0x400;
    EXPECT_EQ(L_LPSSetParFormat(ps, g), L_OK);
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    EXPECT_EQ(out.set, 0x400u);
    EXPECT_EQ(out.tabs, nullptr);
    EXPECT_EQ(out.tabCount, 0);
    EXPECT_EQ(L_LPSSetTabs(ps, given, 3), L_OK);
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    EXPECT_EQ(out.tabCount, 3);
    EXPECT_EQ(L_LPSDeleteAllTabs(ps), L_OK);
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    EXPECT_EQ(out.set, 0x400u) << "deleting the tabs keeps the bit";
    // Now the other way round: the bit goes, three tabs are stored, and the whole format again
    // reports none.
    EXPECT_EQ(L_LPSClearParFormatSetBits(ps, 0x400), L_OK);
    EXPECT_EQ(L_LPSSetTabs(ps, given, 3), L_OK);
    EXPECT_EQ(L_LPSGetParFormat(ps, &out), L_OK);
    EXPECT_EQ(out.tabCount, 0);

    // Refusals keep the tabs.
    EXPECT_EQ(L_LPSSetTabs(ps, given, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPSSetTabs(ps, nullptr, 2), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LPSGetTabs(ps, &tabs, &n), L_OK);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(L_LPSGetTabs(ps, nullptr, &n), L_ERROR_PARAMETER);
    // A null array is allowed when the count is 0 and empties the set; only null with tabs
    // announced is refused.
    EXPECT_EQ(L_LPSSetTabs(ps, nullptr, 0), L_OK);
    EXPECT_EQ(L_LPSGetTabs(ps, &tabs, &n), L_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(tabs, nullptr);
}

TEST_F(Styles, DeleteTabRemovesByPositionOrWarnsAndTheCursorWalksOnce) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle();
    const _LS_TAB given[] = {Tab(100), Tab(200, 1), Tab(200, 2), Tab(300)};
    ASSERT_EQ(L_LPSSetTabs(ps, given, 4), L_OK);
    // Clears the recorded error, so that the L_OK read after the delete speaks for that call and
    // not for an earlier one.
    L_DeleteLastError();
    // Alignment and leader 7 match no tab, so only the position can have found it. One tab is
    // removed per call, the first of the two at 200; the walk below still meets the one with
    // alignment 2.
    EXPECT_EQ(L_LPSDeleteTab(ps, Tab(200, 7, 7)), L_OK);
    EXPECT_EQ(LastCode(), L_OK);
    Settle();
    // A missing tab is a success with a recorded warning. Callers that look only at the return
    // value can't tell it from a delete that took place.
    EXPECT_EQ(L_LPSDeleteTab(ps, Tab(250)), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTFOUND);
    EXPECT_EQ(LastMessage(), "Tab Not Found");
    EXPECT_FALSE(Modified(ps)) << "a missing tab changes nothing";

    EXPECT_EQ(L_LPSInitTabIterator(ps), L_OK);
    std::vector<std::pair<int32_t, int>> seen;
    _LS_TAB t = Tab(-1);
    uint32_t found = 0;
    while (L_LPSNextTab(ps, &t, &found) == L_OK && found) seen.push_back({t.position, int(t.alignment)});
    EXPECT_EQ(seen, (std::vector<std::pair<int32_t, int>>{{100, 0}, {200, 2}, {300, 0}}));
    EXPECT_EQ(t.position, 300) << "the miss leaves the tab untouched";
    EXPECT_EQ(L_LPSNextTab(ps, &t, nullptr), L_ERROR_PARAMETER);

    // The style is open once (as the page's Add left it): no warning. Closed, the walk warns and
    // still works.
    EXPECT_EQ(L_LPSCloseLParaStyle(ps), L_OK);
    L_DeleteLastError();
    EXPECT_EQ(L_LPSInitTabIterator(ps), L_OK);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    L_DeleteLastError();
    // The iterator was set to the start again above, so the walk returns 100 once more and leaves
    // the cursor behind it.
    EXPECT_EQ(L_LPSNextTab(ps, &t, &found), L_OK);
    EXPECT_EQ(found, 1u);
    EXPECT_EQ(t.position, 100);
    EXPECT_EQ(LastCode(), L_WARNING_NOTOPENED);
    // A warning never hides an error recorded before it.
    EXPECT_EQ(L_LPSSetSpaceAfter(ps, -1), L_ERROR_PARAMETER);
    // There is no tab at 1, so this delete has a "not found" warning to record, and the earlier
    // error must win over it.
    EXPECT_EQ(L_LPSDeleteTab(ps, Tab(1)), L_OK);
    EXPECT_EQ(LastCode(), L_ERROR_PARAMETER);
    // Deleting all tabs rewinds the cursor; the cursor is kept in memory only.
    EXPECT_EQ(L_LPSDeleteAllTabs(ps), L_OK);
    EXPECT_EQ(L_LPSNextTab(ps, &t, &found), L_OK);
    EXPECT_EQ(found, 0u);
}

TEST_F(Styles, TheCharacterStyleLinkIsForgottenOnceItsStyleIsGone) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle();
    EXPECT_EQ(L_LPSSetLCharStyle(ps, cs), L_OK);
    _LS_OBJID got = 0;
    EXPECT_EQ(L_LPSGetLCharStyle(ps, &got), L_OK);
    EXPECT_EQ(got, cs);
    EXPECT_EQ(L_LCSDeleteLCharStyle(cs), L_OK);
    // Saved after the delete but before the getter runs, so a modified flag seen later could only
    // come from the getter's dropping of the link.
    Settle();
    EXPECT_EQ(L_LPSGetLCharStyle(ps, &got), L_OK);
    EXPECT_EQ(got, 0u);
    EXPECT_FALSE(Modified(ps)) << "forgetting is no change of its own";
    // The dump shows the stored number, so a 0 here means that the getter really cleared the link
    // and did not merely answer 0.
    EXPECT_NE(DumpOf(Obj<CLLParaStyle>(ps)).find("\nCharacter Style Id: 0\n"), std::string::npos);
    EXPECT_EQ(L_LPSSetLCharStyle(ps, VantuMakeId(3, 3, 999)), L_OK);
    // Read directly from the object, because the exported getter would find no object 999 and
    // forget the link before it could be compared.
    EXPECT_EQ(Obj<CLLParaStyle>(ps).CharStyleLocalId(), 999u);
    EXPECT_EQ(L_LPSGetLCharStyle(ps, nullptr), L_ERROR_PARAMETER);
}

// ---- fonts ----------------------------------------------------------------------------------------------

TEST_F(Styles, FontAttributesCarryTheFontsOneNameAndAnyFamilyOrPitch) {
    NewPage(u"abc");
    _LS_OBJID f = AddFont();
    _LS_FONTATTR a{};
    EXPECT_EQ(L_LFGetAttr(f, &a), L_OK);
    EXPECT_EQ(std::u16string(a.name), u"Arial");
    EXPECT_EQ(a.family, 0u);
    EXPECT_EQ(a.pitch, 0u);

    const VWCHAR given[] = u"Garamond Premier";
    // The attributes are replaced together, and the name is copied: the pointer that comes back
    // must differ from `given`.
    EXPECT_EQ(
        L_LFSetAttr(f, _LS_FONTATTR{given, static_cast<_LE_FONTFAMILY>(3), static_cast<_LE_FONTPITCH>(2)}),
        L_OK);
    EXPECT_EQ(L_LFGetAttr(f, &a), L_OK);
    EXPECT_EQ(std::u16string(a.name), u"Garamond Premier");
    EXPECT_NE(a.name, given);
    EXPECT_EQ(a.family, 3u);
    EXPECT_EQ(a.pitch, 2u);
    EXPECT_EQ(NameOf(L_LFGetFontName, f), u"Garamond Premier");

    // Neither number is checked against the enumeration; 9 and 7 come back as they were stored.
    EXPECT_EQ(L_LFSetFamily(f, static_cast<_LE_FONTFAMILY>(9)), L_OK);
    EXPECT_EQ(L_LFSetPitch(f, static_cast<_LE_FONTPITCH>(7)), L_OK);
    uint32_t family = 0, pitch = 0;
    EXPECT_EQ(L_LFGetFamily(f, &family), L_OK);
    EXPECT_EQ(L_LFGetPitch(f, &pitch), L_OK);
    EXPECT_EQ(family, 9u);
    EXPECT_EQ(pitch, 7u);
    // There is one name, whichever function sets it, so the attributes must show it too.
    EXPECT_EQ(L_LFSetFontName(f, u"Times"), L_OK);
    EXPECT_EQ(L_LFGetAttr(f, &a), L_OK);
    EXPECT_EQ(std::u16string(a.name), u"Times");

    // A null name refuses the whole change.
    EXPECT_EQ(
        L_LFSetAttr(f, _LS_FONTATTR{nullptr, static_cast<_LE_FONTFAMILY>(1), static_cast<_LE_FONTPITCH>(1)}),
        L_ERROR_PARAMETER);
    // The refused attributes held family 1. Finding 9 shows that the name was checked before
    // family or pitch was stored.
    EXPECT_EQ(L_LFGetFamily(f, &family), L_OK);
    EXPECT_EQ(family, 9u);
    EXPECT_EQ(L_LFGetAttr(f, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_LFGetFamily(f, nullptr), L_ERROR_PARAMETER);
}

// ---- dumps ---------------------------------------------------------------------------------------------

TEST_F(Styles, DumpsShowEveryFieldUnderTheirLabels) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    ASSERT_EQ(L_LCSSetCharFormat(cs, FullCharFormat()), L_OK);
    ASSERT_EQ(L_LCSSetLFontId(cs, f), L_OK);
    // The last letter is outside ASCII, to test the conversion: the dump is expected to hold it as
    // the single byte 0xE9.
    ASSERT_EQ(L_LCSSetStyleName(cs, u"Emph\u00e9"), L_OK);
    ASSERT_EQ(L_LPSSetLCharStyle(ps, cs), L_OK);
    ASSERT_EQ(L_LPSSetStyleName(ps, u"Body"), L_OK);
    ASSERT_EQ(L_LFSetFamily(f, static_cast<_LE_FONTFAMILY>(9)), L_OK);

    // The expected attribute text comes from the library's own formatter. The test thus checks the
    // dump's labels, their order and the values around that text, but not how the formatter writes
    // it.
    char attr[1024] = {0};
    size_t room = sizeof attr;
    L_AddCharAttrStr(attr, &room, FullCharFormat());
    EXPECT_EQ(DumpOf(Obj<CLLCharStyle>(cs)),
              "********** CLLCharStyle **********\nLocalId: " + std::to_string(VantuIdLocal(cs)) +
                  "\nChar Attr: " + attr + "\nFont Id: " + std::to_string(VantuIdLocal(f)) +
                  "\nStyle Name: Emph\xe9\n");

    std::string para = DumpOf(Obj<CLLParaStyle>(ps));
    // Searching backwards from position 0 can only match at the very start, so the result 0 means
    // that the dump begins with this text.
    EXPECT_EQ(para.rfind("********** CLLParaStyle **********\nLocalId: " + std::to_string(VantuIdLocal(ps)) +
                             "\nParagraph Attribute: ",
                         0),
              0u);
    EXPECT_NE(para.find("\nCharacter Style Id: " + std::to_string(VantuIdLocal(cs)) + "\nStyle Name: Body\n"),
              std::string::npos);

    std::string font = DumpOf(Obj<CLLFont>(f));
    EXPECT_EQ(font.rfind("********** CLLFont **********\nLocalId: " + std::to_string(VantuIdLocal(f)) +
                             "\nFont Attributes: (Unknown Type",
                         0),
              0u);
    EXPECT_NE(font.find("Arial)\n"), std::string::npos);

    // A small buffer is filled, never overrun.
    std::vector<char> small(48, 0);
    // The mark sits at index 48, just behind the room Dump is told about, so a write of even one
    // byte too many would replace it. A length below 48 proves that the terminator fits inside the
    // buffer as well.
    small.push_back('#');
    Obj<CLLCharStyle>(cs).Dump(small.data(), 48);
    EXPECT_EQ(small.back(), '#');
    EXPECT_LT(std::strlen(small.data()), 48u);
}

// ---- read-only files ------------------------------------------------------------------------------------

TEST_F(Styles, EveryChangeIsRefusedInAReadOnlyFileAndTheGettersStillWork) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    const _LS_TAB one[] = {Tab(5)};
    ASSERT_EQ(L_LPSSetTabs(ps, one, 1), L_OK);
    // The argument 1 opens the file read-only. The styles and the tab have to be made before this,
    // since nothing can be added afterwards.
    Reopen(1);
    const _LS_PARATTR pf = vantu::DefaultParaFormat();
    const _LS_CHARATTR cf = vantu::DefaultCharFormat();
    // Some calls also carry a bad value, such as space before -1 and font size 0. They must still
    // give L_ERROR_READONLY, so the read-only check has to come before the check of the value. The
    // last entry turns the identifier 0 of a refused add into that code to fit the common
    // signature.
    const std::vector<std::pair<const char*, std::function<RECERR()>>> changes = {
        {"LPSSetParFormat", [&] { return L_LPSSetParFormat(ps, pf); }},
        {"LPSClearParFormatSetBits", [&] { return L_LPSClearParFormatSetBits(ps, 1); }},
        {"LPSSetAlignment", [&] { return L_LPSSetAlignment(ps, L_ALIGN_LEFT); }},
        {"LPSSetSpaceBefore", [&] { return L_LPSSetSpaceBefore(ps, -1); }},
        {"LPSSetDropCap", [&] { return L_LPSSetDropCap(ps, pf.dropCap); }},
        {"LPSSetTabs", [&] { return L_LPSSetTabs(ps, one, 1); }},
        {"LPSAddTab", [&] { return L_LPSAddTab(ps, one[0]); }},
        {"LPSDeleteTab", [&] { return L_LPSDeleteTab(ps, one[0]); }},
        {"LPSDeleteAllTabs", [&] { return L_LPSDeleteAllTabs(ps); }},
        {"LPSSetLCharStyle", [&] { return L_LPSSetLCharStyle(ps, cs); }},
        {"LPSSetStyleName", [&] { return L_LPSSetStyleName(ps, u"x"); }},
        {"LPSDeleteLParaStyle", [&] { return L_LPSDeleteLParaStyle(ps); }},
        {"LCSSetCharFormat", [&] { return L_LCSSetCharFormat(cs, cf); }},
        {"LCSClearCharFormatSetBits", [&] { return L_LCSClearCharFormatSetBits(cs, 1); }},
        {"LCSSetFontSize", [&] { return L_LCSSetFontSize(cs, 0); }},
        {"LCSSetFontVariant", [&] { return L_LCSSetFontVariant(cs, 1); }},
        {"LCSSetLFontId", [&] { return L_LCSSetLFontId(cs, f); }},
        {"LCSSetStyleName", [&] { return L_LCSSetStyleName(cs, u"x"); }},
        {"LCSSave", [&] { return L_LCSSave(cs); }},
        {"LFSetFontName", [&] { return L_LFSetFontName(f, u"x"); }},
        {"LFSetFamily", [&] { return L_LFSetFamily(f, static_cast<_LE_FONTFAMILY>(1)); }},
        {"LFSetPitch", [&] { return L_LFSetPitch(f, static_cast<_LE_FONTPITCH>(1)); }},
        {"LFSetAttr",
         [&] {
             return L_LFSetAttr(f, _LS_FONTATTR{u"x", {}, {}});
         }},
        {"LPGAddLFont", [&] { return L_LPGAddLFont(lpg) == 0 ? L_ERROR_READONLY : L_OK; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_EQ(change(), L_ERROR_READONLY);
    }
    // The tab and the count prove two things: the getters answer in a read-only file, and none of
    // the refused changes left a trace.
    _LS_TAB* tabs = nullptr;
    int32_t n = 0;
    EXPECT_EQ(L_LPSGetTabs(ps, &tabs, &n), L_OK);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(NameOf(L_LFGetFontName, f), u"Arial");
    int32_t count = 0;
    EXPECT_EQ(L_LPGGetNumberOfLParaStyle(lpg, &count), L_OK);
    EXPECT_EQ(count, 1);
}

// ---- records at every file version ------------------------------------------------------------------

struct VersionCase {
    uint32_t version;
    // Size of the character format in the record. 52 bytes are the mask and twelve fields of four
    // bytes; 48 lacks the variant, 44 the direction too, and 40 also the scale.
    uint32_t charBytes; // 52, 48, 44, 40
    // Size of the paragraph format up to and including the tab count, which is its last word. The
    // tabs follow with 12 bytes each.
    uint32_t parBytes;  // 140, 136, 104, 100 (tab count included)
};

// Layouts change between neighbours in this table, so both sides of each change are tested. Going
// from 0x100F to 0x1010, for example, the character format grows from 44 to 48 bytes and the
// paragraph format from 136 to 140.
const VersionCase kVersions[] = {
    {0x2005, 52, 140}, {0x2001, 52, 140}, {0x2000, 48, 140}, {0x1010, 48, 140}, {0x100F, 44, 136},
    {0x1003, 44, 136}, {0x1002, 44, 104}, {0x1001, 40, 104}, {0x1000, 40, 100}, {kOldest, 40, 100},
};

TEST_F(Styles, RecordsRoundTripThroughFilesOfEveryVersion) {
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(v.version);
        NewPage(u"abc", "v" + std::to_string(v.version) + ".qzt", v.version);
        _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
        ASSERT_EQ(L_LCSSetCharFormat(cs, FullCharFormat()), L_OK);
        ASSERT_EQ(L_LCSSetLFontId(cs, f), L_OK);
        ASSERT_EQ(L_LCSSetStyleName(cs, u"Strong"), L_OK);

        _LS_PARATTR g = vantu::DefaultParaFormat();
        const _LS_TAB tabs[] = {Tab(900, 1, 2), Tab(100, 3, 1), Tab(500)};
        // 0x7FF flags all the paragraph fields including the tabs, and 0x800 has no field. All of
        // them must come back as 0xFFF in every layout.
        g.set = 0x7FF | 0x800;
        g.alignment = static_cast<_LE_ALIGNMENT>(2);
        g.firstLineIndent = -10;
        g.spaceAfter = 33;
        g.lineSpacing = {static_cast<_LE_LINESPACINGTYPE>(2), 240, 360};
        g.bullets.character = u'*';
        g.bullets.type = static_cast<_LE_BULLETSTYPE>(2);
        g.bullets.prefix[0] = u'(';
        g.bullets.suffix[0] = u')';
        g.bullets.level = 2;
        g.bullets.number = 5;
        g.pagination = {static_cast<_LE_STARTPAR>(1), 1, 0};
        g.dropCap = {static_cast<_LE_DROPCAPTYPE>(1), 3, 200, 1, 1000};
        g.tabs = const_cast<_LS_TAB*>(tabs);
        g.tabCount = 3;
        ASSERT_EQ(L_LPSSetParFormat(ps, g), L_OK);
        ASSERT_EQ(L_LPSSetLCharStyle(ps, cs), L_OK);
        ASSERT_EQ(L_LPSSetStyleName(ps, u"Body"), L_OK);
        ASSERT_EQ(L_LFSetAttr(f, _LS_FONTATTR{u"Courier", static_cast<_LE_FONTFAMILY>(3),
                                              static_cast<_LE_FONTPITCH>(1)}),
                  L_OK);
        Reopen();

        // Character style: the layout's fields, its mask rule, and the fields it lacks filled in.
        _LS_CHARATTR c{};
        ASSERT_EQ(L_LCSGetCharFormat(cs, &c), L_OK);
        _LS_CHARATTR want = FullCharFormat();
        // Every layout without the variant clears 0x400 in the mask, and the shortest also clears
        // 0x200. The full mask 0x1FFF thus comes back as 0x1BFF from 48 or 44 bytes and as 0x19FF
        // from 40. Bits and values follow separate rules: at 48 bytes the direction's value is
        // still kept.
        if (v.charBytes < 52) {
            want.set &= ~0x400u;
            want.variant = 0;
        }
        if (v.charBytes < 48) want.direction = static_cast<_LE_TEXTDIRECTION>(0);
        if (v.charBytes < 44) {
            want.set &= ~0x200u;
            want.scale = 1000;
        }
        EXPECT_TRUE(SameFormat(c, want)) << std::hex << c.set << " " << c.scale << " " << c.variant;
        _LS_OBJID font = 0;
        EXPECT_EQ(L_LCSGetLFontId(cs, &font), L_OK);
        EXPECT_EQ(font, f);
        EXPECT_EQ(NameOf(L_LCSGetStyleName, cs), u"Strong");

        // Paragraph style: what each paragraph layout keeps.
        _LS_PARATTR p{};
        ASSERT_EQ(L_LPSGetParFormat(ps, &p), L_OK);
        EXPECT_EQ(p.set, 0xFFFu);
        EXPECT_EQ(p.alignment, 2);
        EXPECT_EQ(p.firstLineIndent, -10);
        EXPECT_EQ(p.spaceAfter, 33);
        EXPECT_EQ(p.lineSpacing.value1, 240);
        // Only the 136 byte layout loses the second line spacing value. The older ones of 104 and
        // 100 bytes keep it, so this can't be written as a "smaller than" test.
        EXPECT_EQ(p.lineSpacing.value2, v.parBytes == 136 ? 0 : 360);
        if (v.parBytes >= 136) {
            EXPECT_EQ(p.bullets.character, u'*');
            EXPECT_EQ(p.bullets.prefix[0], u'(');
            EXPECT_EQ(p.bullets.number, 5);
        } else {
            // The old bullets keep type, space and level; their texts are stored as the text kind
            // that matches them, so "(" and ")" come back as they were given.
            EXPECT_EQ(p.bullets.character, 0x2022);
            EXPECT_EQ(p.bullets.type, 2);
            EXPECT_EQ(p.bullets.level, 2);
            EXPECT_EQ(p.bullets.number, 1);
            EXPECT_EQ(p.bullets.prefix[0], u'(');
            EXPECT_EQ(p.bullets.suffix[0], u')');
            EXPECT_EQ(p.bullets.separator[0], 0);
        }
        EXPECT_EQ(p.pagination.flag1, 1u);
        EXPECT_EQ(p.dropCap.Distance, 200);
        // The shortest layout has no room for the drop cap's font size, and 100 is filled in on
        // loading. That it equals the layout's size of 100 bytes is a coincidence.
        EXPECT_EQ(p.dropCap.FontSize, v.parBytes == 100 ? 100 : 1000);
        EXPECT_EQ(Positions(p.tabs, p.tabCount), (std::vector<int32_t>{100, 500, 900}));
        EXPECT_EQ(p.tabs[2].leader, 2);
        _LS_OBJID linked = 0;
        EXPECT_EQ(L_LPSGetLCharStyle(ps, &linked), L_OK);
        EXPECT_EQ(linked, cs);
        EXPECT_EQ(NameOf(L_LPSGetStyleName, ps), u"Body");

        // Font: the same record at every version.
        _LS_FONTATTR a{};
        ASSERT_EQ(L_LFGetAttr(f, &a), L_OK);
        EXPECT_EQ(std::u16string(a.name), u"Courier");
        EXPECT_EQ(a.family, 3u);
        EXPECT_EQ(a.pitch, 1u);

        // Written back in the file's own layout: the same bytes again.
        EXPECT_EQ(Table()->GetFile().GetVersion(), v.version);
        const Bytes before = Whole(Obj<CLLCharStyle>(cs), v.version);
        // Changes the style so that its record is written anew. In the short layouts the variant
        // was lost on the first load, and setting it again must neither lengthen the record nor
        // survive the second reopening.
        EXPECT_EQ(L_LCSSetFontVariant(cs, 9), L_OK);
        Reopen();
        c = {};
        ASSERT_EQ(L_LCSGetCharFormat(cs, &c), L_OK);
        EXPECT_EQ(c.variant, v.charBytes == 52 ? 9u : 0u);
        EXPECT_EQ(Whole(Obj<CLLCharStyle>(cs), v.version).size(), before.size());
        L_CloseVantuPage(hdr);
    }
}

TEST_F(Styles, RecordsHoldTheirFieldsInTheirLayoutsByteForByte) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    ASSERT_EQ(L_LCSSetCharFormat(cs, FullCharFormat()), L_OK);
    ASSERT_EQ(L_LCSSetLFontId(cs, f), L_OK);
    ASSERT_EQ(L_LCSSetStyleName(cs, u"Ab"), L_OK);
    const _LS_CHARATTR full = FullCharFormat();
    uint32_t fields[13];
    // Views the format as thirteen words, which relies on its members being four bytes each and
    // lying in the order of the record.
    std::memcpy(fields, &full, sizeof fields);
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(v.version);
        const Bytes b = Stored(Obj<CLLCharStyle>(cs), v.version);
        // Behind the format come the font's local number, the name's length and two characters of
        // two bytes each, so the newest record has 52 + 12 = 64 bytes.
        ASSERT_EQ(b.size(), v.charBytes + 4 + 4 + 4);
        uint32_t mask = full.set;
        if (v.charBytes < 52) mask &= ~0x400u;
        if (v.charBytes == 40) mask &= ~0x200u;
        EXPECT_EQ(Word(b, 0), mask);
        // Starts at 1 because word 0 is the mask, which older layouts change and which was
        // compared above. A shorter layout is a plain cut at the end: the fields it has stay at
        // the same offsets.
        for (uint32_t i = 1; i < v.charBytes / 4; ++i) EXPECT_EQ(Word(b, 4 * i), fields[i]) << i;
        EXPECT_EQ(Word(b, v.charBytes), VantuIdLocal(f));
        EXPECT_EQ(Word(b, v.charBytes + 4), 2u);
        // The lower half holds the first character, which fixes the byte order of the text as
        // little-endian.
        EXPECT_EQ(Word(b, v.charBytes + 8), uint32_t(u'A') | uint32_t(u'b') << 16);
    }

    const _LS_TAB tabs[] = {Tab(7, 1, 2)};
    ASSERT_EQ(L_LPSSetTabs(ps, tabs, 1), L_OK);
    ASSERT_EQ(L_LPSSetSpaceBefore(ps, 44), L_OK);
    ASSERT_EQ(L_LPSSetLCharStyle(ps, cs), L_OK);
    for (const VersionCase& v : kVersions) {
        SCOPED_TRACE(v.version);
        const Bytes b = Stored(Obj<CLLParaStyle>(ps), v.version);
        // One tab of 12 bytes, the character style's local number and the length of the empty name
        // follow the format, so the newest record has 140 + 20 = 160 bytes.
        ASSERT_EQ(b.size(), v.parBytes + 12 + 4 + 4);
        // Only the space before is flagged. The tab was set without bit 0x400, and still the count
        // below is 1: the record holds the tabs whatever the mask says.
        EXPECT_EQ(Word(b, 0), 0x10u);
        EXPECT_EQ(Word(b, 4), 1u) << "alignment";
        EXPECT_EQ(Word(b, 20), 44u) << "space before";
        EXPECT_EQ(Word(b, v.parBytes - 4), 1u) << "tab count";
        EXPECT_EQ(Word(b, v.parBytes), 7u);
        EXPECT_EQ(Word(b, v.parBytes + 8), 2u);
        EXPECT_EQ(Word(b, v.parBytes + 12), VantuIdLocal(cs));
        EXPECT_EQ(Word(b, v.parBytes + 16), 0u) << "empty name";
    }

    ASSERT_EQ(L_LFSetFamily(f, static_cast<_LE_FONTFAMILY>(4)), L_OK);
    for (const VersionCase& v : kVersions) {
        const Bytes b = Stored(Obj<CLLFont>(f), v.version);
        // The name's length, five characters of two bytes for "Arial", family and pitch make 22
        // bytes. The odd length puts the family at offset 14, off any four byte boundary.
        ASSERT_EQ(b.size(), 4u + 10 + 4 + 4);
        EXPECT_EQ(Word(b, 0), 5u);
        EXPECT_EQ(b[4], 'A');
        EXPECT_EQ(Word(b, 14), 4u);
        EXPECT_EQ(Word(b, 18), 0u);
    }
}

TEST_F(Styles, DamagedRecordsFailCleanly) {
    NewPage(u"abc");
    _LS_OBJID ps = AddParaStyle(), cs = AddCharStyle(), f = AddFont();
    const _LS_TAB tabs[] = {Tab(7), Tab(8)};
    ASSERT_EQ(L_LPSSetTabs(ps, tabs, 2), L_OK);
    ASSERT_EQ(L_LPSSetStyleName(ps, u"P"), L_OK);
    ASSERT_EQ(L_LCSSetStyleName(cs, u"C"), L_OK);
    struct Case {
        const char* what;
        CVantuObject* object;
        uint32_t type;
        std::function<vtest::Caught(const Bytes&, uint32_t)> load;
    };
    // The rows point to the live objects and capture the fixture, so both have to outlive the
    // loops. `load` hides the class behind one signature, as Load is a template and can't be
    // stored itself.
    const Case cases[] = {
        {"paragraph style", &Obj<CLLParaStyle>(ps), OBJTYP_LPARASTYLE,
         [&](const Bytes& b, uint32_t v) { return Load<CLLParaStyle>(OBJTYP_LPARASTYLE, b, v); }},
        {"character style", &Obj<CLLCharStyle>(cs), OBJTYP_LCHARSTYLE,
         [&](const Bytes& b, uint32_t v) { return Load<CLLCharStyle>(OBJTYP_LCHARSTYLE, b, v); }},
        {"font", &Obj<CLLFont>(f), OBJTYP_LFONT,
         [&](const Bytes& b, uint32_t v) { return Load<CLLFont>(OBJTYP_LFONT, b, v); }},
    };
    for (const Case& c : cases) {
        // Newest, middle and oldest: 52, 44 and 40 bytes for character formats, 140, 136 and 100
        // for paragraph formats.
        for (uint32_t version : {0x2005u, 0x1003u, kOldest}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(version));
            const Bytes whole = Whole(*c.object, version);
            // The unharmed record has to load first; otherwise the failures expected below would
            // prove nothing about the damage.
            EXPECT_EQ(c.load(whole, version).code, 0);
            // Cuts the record at each length from 0 to one byte short of the whole. No field is
            // optional at the end, so each of these must fail with a negative code.
            for (size_t n = 0; n < whole.size(); ++n)
                EXPECT_LT(c.load(Bytes(whole.begin(), whole.begin() + long(n)), version).code, 0) << n;
            // Every word of the record replaced by a huge value: a value is taken, a count that
            // claims more than the record holds is refused; never a crash or a giant allocation.
            for (size_t i = kBase; i + 4 <= whole.size(); i += 2) {
                // A new copy each time keeps the damage to a single place. The loop moves by two
                // bytes because a name of odd length shifts the fields behind it, and it starts
                // after the base part, which stays intact.
                Bytes bad = whole;
                // Positive as a signed number too, so a check for negative counts alone won't stop
                // it. Taken as a tab count, at 12 bytes a tab, the size no longer fits in 32 bits,
                // which also puts the size calculation to the test.
                const uint32_t big = 0x7FFFFFF0u;
                std::memcpy(bad.data() + i, &big, 4);
                const vtest::Caught got = c.load(bad, version);
                EXPECT_TRUE(got.code == 0 || got.code == L_FERROR_FILEFORMAT || got.code == L_FERROR_INTERNAL)
                    << i << " " << std::hex << got.code;
            }
        }
    }
}

} // namespace
