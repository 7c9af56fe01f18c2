// The string list: strings cut at their first zero unit, removal that prefers the entry under the
// walk, the walk itself, and the stored form (including a save that leaves the walk at the end).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VantuError.h"
#include "blocks/LStrList.h"
#include "codec/LObjData.h"
#include "support/Failures.h"

namespace {

using Strings = std::vector<std::u16string>;

template <class F> void ExpectError(F&& f, RECERR code, const char* message) {
    vtest::ExpectError(std::forward<F>(f), code, message, "LStrList");
}

// Every string from the first one; leaves the walk at the end.
Strings All(CLStrList& list) {
    Strings out;
    list.InitIterator();
    std::u16string s;
    while (list.Next(s)) out.push_back(s);
    return out;
}

// The rest of the walk from where it stands.
Strings Rest(CLStrList& list) {
    Strings out;
    std::u16string s;
    while (list.Next(s)) out.push_back(s);
    return out;
}

TEST(StrList, AddCutsAtTheFirstZeroUnit) {
    CLStrList list;
    const char16_t withZero[] = {u'a', u'b', 0, u'c', 0};
    list.Add(std::u16string_view(withZero, 4));
    list.Add(withZero);
    list.Add(u"");
    EXPECT_EQ(All(list), (Strings{u"ab", u"ab", u""}));
    EXPECT_EQ(list.GetCount(), 3u);
}

TEST(StrList, FreshAndClearedListsWalkNothing) {
    CLStrList fresh;
    fresh.Add(u"x");
    std::u16string out = u"untouched";
    EXPECT_EQ(fresh.Next(out), 0); // never initialised: stands at the end
    EXPECT_EQ(out, u"untouched");

    CLStrList list;
    list.Add(u"a");
    list.Add(u"b");
    list.InitIterator();
    list.Clear();
    EXPECT_EQ(list.Next(out), 0);
    EXPECT_EQ(list.GetCount(), 0u);
    EXPECT_EQ(out, u"untouched");
}

TEST(StrList, AddDoesNotMoveTheWalk) {
    CLStrList list;
    list.Add(u"a");
    list.InitIterator();
    list.Add(u"b");
    EXPECT_EQ(Rest(list), (Strings{u"a", u"b"}));
}

TEST(StrList, RemovePrefersTheEntryUnderTheWalk) {
    struct Case {
        const char* name;
        int stepsBeforeRemove; // -1: no InitIterator at all
        Strings left;
        Strings restAfter; // what the walk yields after the removal
    } cases[] = {
        {"walk on the second copy removes it", 2, {u"A", u"B"}, {}},
        {"walk on B searches from the start", 1, {u"B", u"A"}, {u"B", u"A"}},
        {"walk never started removes the first copy", -1, {u"B", u"A"}, {u"B", u"A"}},
        {"walk at the end removes the first copy", 3, {u"B", u"A"}, {u"B", u"A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLStrList list;
        for (auto s : {u"A", u"B", u"A"}) list.Add(s);
        if (c.stepsBeforeRemove >= 0) {
            list.InitIterator();
            std::u16string s;
            for (int i = 0; i < c.stepsBeforeRemove; ++i) list.Next(s);
        }
        list.Remove(u"A");
        EXPECT_EQ(Rest(list), c.restAfter);
        EXPECT_EQ(All(list), c.left);
    }
}

TEST(StrList, RemoveLeavesTheWalkOnTheFollowingEntry) {
    CLStrList list;
    for (auto s : {u"a", u"b", u"c"}) list.Add(s);
    list.Remove(u"b");
    EXPECT_EQ(Rest(list), (Strings{u"c"}));
    list.Remove(u"c");
    EXPECT_EQ(Rest(list), Strings{});
    EXPECT_EQ(All(list), (Strings{u"a"}));
}

TEST(StrList, RemoveOfAMissingStringFailsAndLeavesTheWalkAtTheEnd) {
    CLStrList list;
    for (auto s : {u"a", u"ab"}) list.Add(s);
    list.InitIterator();
    ExpectError([&] { list.Remove(u"b"); }, L_ERROR_OBJID, "String not found");
    ExpectError([&] { list.Remove(u"abc"); }, L_ERROR_OBJID, "String not found");
    std::u16string s;
    EXPECT_EQ(list.Next(s), 0);
    EXPECT_EQ(All(list), (Strings{u"a", u"ab"}));
    // Comparison is by length and units: "a" must not match the prefix of "ab".
    list.Remove(u"ab");
    EXPECT_EQ(All(list), (Strings{u"a"}));
}

TEST(StrList, LongStringsAndManyEntriesKeepTheirUnitsAndOrder) {
    // Strings of every size class: empty, short, longer than a few words, and longer than 65535
    // units, so that no length is cut to 16 bits anywhere.
    const std::u16string huge(70000, u'h');
    const std::u16string longer(300, u'l');
    Strings added;
    CLStrList list;
    for (int i = 0; i < 40; ++i) {
        const std::u16string s = i % 10 == 3 ? longer
                                 : i == 17   ? huge
                                             : std::u16string(static_cast<size_t>(i % 7), u'a' + i % 26);
        list.Add(s);
        added.push_back(s);
    }
    EXPECT_EQ(list.GetCount(), 40u);
    EXPECT_EQ(All(list), added);

    // Removal in the middle keeps the walk on the next entry, also after the huge one.
    list.Remove(huge);
    EXPECT_EQ(Rest(list), Strings(added.begin() + 18, added.end()));
    added.erase(added.begin() + 17);
    EXPECT_EQ(All(list), added);

    CLObjData buf;
    list.Write(buf);
    CLStrList back;
    back.Read(buf);
    EXPECT_EQ(Rest(back), added);
    EXPECT_EQ(back.GetCount(), 39u);
}

TEST(StrList, NullTextIsRefused) {
    CLStrList list;
    ExpectError([&] { list.Add(static_cast<const VWCHAR*>(nullptr)); }, L_ERROR_PARAMETER, "");
    ExpectError([&] { list.Remove(static_cast<const VWCHAR*>(nullptr)); }, L_ERROR_PARAMETER, "");
    EXPECT_EQ(list.GetCount(), 0u);
}

TEST(StrListStored, RoundTripKeepsOrderEmptyStringsAndDuplicates) {
    CLStrList list;
    for (auto s : {u"b", u"", u"b", u"\u00e9\u4e2d"}) list.Add(s);
    CLObjData buf;
    list.Write(buf);
    const uint8_t expected[] = {4, 0, 0, 0, 1,   0, 0, 0, 'b', 0, 0,    0, 0,    0,
                                1, 0, 0, 0, 'b', 0, 2, 0, 0,   0, 0xe9, 0, 0x2d, 0x4e};
    ASSERT_EQ(buf.GetLength(), sizeof expected);
    EXPECT_EQ(0, memcmp(buf.GetData(), expected, sizeof expected));

    // The list was never walked: the save left its cursor at the end.
    std::u16string s;
    EXPECT_EQ(list.Next(s), 0);
    // A save between two steps leaves the walk where it was.
    list.InitIterator();
    ASSERT_EQ(list.Next(s), 1);
    CLObjData again;
    list.Write(again);
    ASSERT_EQ(list.Next(s), 1);
    EXPECT_EQ(s, u"");

    CLStrList back;
    EXPECT_FALSE(back.Read(buf));
    // A fresh load stands at its first string.
    EXPECT_EQ(Rest(back), (Strings{u"b", u"", u"b", u"\u00e9\u4e2d"}));
}

TEST(StrListStored, EmptyListAndDamagedForms) {
    CLStrList empty;
    CLObjData buf;
    empty.Write(buf);
    ASSERT_EQ(buf.GetLength(), 4u);
    CLStrList back;
    EXPECT_FALSE(back.Read(buf));
    EXPECT_EQ(back.GetCount(), 0u);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        RECERR code;
        const char* message;
    } cases[] = {
        {"count without strings", {2, 0, 0, 0}, L_FERROR_FILEFORMAT, "Data Length"},
        {"string cut short", {1, 0, 0, 0, 3, 0, 0, 0, 'a', 0}, L_FERROR_INTERNAL, "Object Data Length"},
        {"second string missing", {2, 0, 0, 0, 1, 0, 0, 0, 'a', 0}, L_FERROR_FILEFORMAT, "Data Length"},
        {"huge count", {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, L_FERROR_FILEFORMAT, "Data Length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CLObjData damaged;
        damaged.SetData(c.bytes.data(), static_cast<uint32_t>(c.bytes.size()));
        CLStrList list;
        try {
            list.Read(damaged);
            ADD_FAILURE() << "no error";
        } catch (CLError* e) {
            EXPECT_EQ(e->GetErrorId(), c.code);
            EXPECT_STREQ(e->GetErrorString(), c.message);
            e->Erase();
        }
    }
}

} // namespace
