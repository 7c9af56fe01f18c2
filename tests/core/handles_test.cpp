// Caller-given pointers and handles across the whole exported interface: every iterator handle is
// looked up before it is used (deleting included), and every out-argument a result must be written
// through is refused when null. One table per concern, over every export it applies to, driven on a
// set of files that holds an object of each family.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "VantuDefaults.h"
#include "VantuDiagnostics.h"
#include "VantuDocParts.h"
#include "VantuDocStyles.h"
#include "VantuDocument.h"
#include "VantuDump.h"
#include "VantuLogArea.h"
#include "VantuLogForms.h"
#include "VantuLogLayout.h"
#include "VantuLogOrder.h"
#include "VantuLogPage.h"
#include "VantuLogPara.h"
#include "VantuLogParaContent.h"
#include "VantuLogPicture.h"
#include "VantuLogStyles.h"
#include "VantuLogTable.h"
#include "VantuObjects.h"
#include "VantuOutBox.h"
#include "VantuOutPara.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuOutTable.h"
#include "VantuOutput.h"
#include "VantuPage.h"
#include "VantuPhysImages.h"
#include "VantuPhysLists.h"
#include "VantuPhysPage.h"
#include "VantuPhysZones.h"
#include "VantuStorage.h"
#include "VantuStream.h"
#include "support/ApiWalk.h"
#include "support/SeedFiles.h"
#include "support/TestSupport.h"

namespace {

// A storage with its logical and output documents and a rich page file, both open for writing,
// filled up so that every family has at least one object; one identifier per object type.
class Zoo {
public:
    // The order of the steps matters. The seed files must exist before they are opened, and the
    // first Collect must run before Fill, which asks Of for the section and the logical page it
    // builds on. The second Collect then picks up what Fill added. Since entries are added with
    // emplace, the identifiers found by the first pass stay as they were.
    Zoo() {
        vtest::WriteOutputStorage(m_dir.wfile("s.qzt"), L_VANTU_VERSION, 1);
        vtest::WriteRichPage(m_dir.wfile("p.qzt"), L_VANTU_VERSION, u"ab cd");
        m_storage = L_OpenVantuStorage(m_dir.wfile("s.qzt").c_str(), 0);
        m_page = L_OpenVantuPage(m_dir.wfile("p.qzt").c_str(), 0);
        Collect();
        Fill();
        Collect();
    }
    // The body runs before the members are destroyed, so both files are closed while the temporary
    // folder is still there. The storage is closed without saving, because what Fill added is
    // needed only in memory. The results are ignored, as a destructor has no way to fail the suite
    // cleanly.
    ~Zoo() {
        L_CloseVantuStorageNoSave(m_storage);
        L_CloseVantuPage(m_page);
    }
    // The object owns two open handles and closes them when it is destroyed; a copy would close
    // the same two a second time.
    Zoo(const Zoo&) = delete;
    Zoo& operator=(const Zoo&) = delete;

    // An object of the type, 0 when the files hold none.
    _LS_OBJID Of(L_OBJTYPE type) const {
        // Uses find and not operator[], which would insert an entry with identifier 0 for a
        // missing type and so make All offer an object that does not exist.
        auto it = m_byType.find(type);
        return it == m_byType.end() ? 0 : it->second;
    }
    // Iteration follows the numeric order of the types and not the order in which objects were
    // found, so a search through this map tries the candidates in the same order on each run.
    const std::map<L_OBJTYPE, _LS_OBJID>& All() const { return m_byType; }

private:
    // Walks the storage first and the page second. Where both hold an object of the same type,
    // emplace keeps the one already present, so the storage's object wins. Within one walk the
    // first object of a type wins in the same way. Running this twice is harmless for that reason:
    // it can add types but not replace identifiers.
    void Collect() {
        for (_LS_OBJID header : {m_storage, m_page}) {
            // A fresh list for each header. The options hold a pointer to it and not a copy, so
            // the list has to stay alive until the walk has returned.
            std::vector<_LS_OBJID> found;
            vtest::WalkOptions options;
            options.found = &found;
            vtest::WalkOpenFile(header, options);
            for (_LS_OBJID id : found) m_byType.emplace(L_GetObjType(id), id);
        }
    }
    // Objects no walk from the headers reaches.
    void Record(_LS_OBJID id) {
        // Takes the result of a create call directly: 0, the answer for an object that could not
        // be made, is dropped here and does not end up in the map as a candidate. A type that is
        // already known keeps its earlier object.
        if (id) m_byType.emplace(L_GetObjType(id), id);
    }
    // The families the seed files leave out.
    void Fill() {
        // Starts at 0 so that a lookup that writes nothing leaves a plain "no object" and not an
        // undefined value to be passed on to the add functions.
        _LS_OBJID doc = 0, out = 0;
        const VWCHAR* name = nullptr;
        L_SGetLogicalDocument(m_storage, &doc);
        L_SGetOutputDocument(m_storage, &out, &name);
        // The braced list works with auto only because these functions share one signature; a
        // function with a further parameter has to be called on its own. The new identifiers are
        // dropped here, since the second Collect finds the objects by walking the files.
        for (auto add : {L_DDAddDParaStyle, L_DDAddDCharStyle, L_DDAddHdr, L_DDAddDGroupAttr, L_DDAddDParaAttr,
                         L_DDAddDFont, L_DDAddDCollection})
            add(doc);
        // Comes from the first Collect. If the seed storage held no section this would be 0, and
        // the paragraph and the header below would have nothing to be added to.
        const _LS_OBJID section = Of(OBJTYP_OSECTION);
        L_OSAddPar(section);
        // Recorded by hand because the walk does not lead to this object; without it the map could
        // lack a header object, and the rows that need one would find no holder.
        Record(L_OSCreateHdr(section, 2));
        // The root of the logical objects below: the area hangs on this page, and the paragraph,
        // the table and the picture hang on the area. Each parent must be made before its
        // children, because the child's create call takes the parent's identifier.
        const _LS_OBJID lpg = Of(OBJTYP_LLOGICALPAGE);
        const _LS_OBJID area = L_LPGAddLArea(lpg);
        const _LS_OBJID para = L_LAAddLPara(area);
        const _LS_OBJID table = L_LAAddLTable(area);
        // One value serves both calls below. Each gets a pointer to this single number, so neither
        // may be told to read more than one size from it.
        const uint32_t size = 100;
        L_LTAddRows(table, 1, &size);
        L_LTAddCols(table, 1, &size);
        _LS_OBJID cell = 0;
        // Asked for only after a row and a column were added, so that there is a cell at row 0,
        // column 0. The identifier comes back through an out-argument that starts at 0; if nothing
        // is written, Record ignores it.
        L_LTGetLCell(table, 0, 0, &cell);
        Record(cell);
        L_LAAddLPic(area);
        // The same pattern as for the document above: functions with one signature, called for
        // their effect on the page. The objects are left for the second Collect to find.
        for (auto add : {L_LPGAddLColumn, L_LPGAddLMultiColumn, L_LPGAddLRuleLine, L_LPGAddLFramed,
                         L_LPGAddLCollection, L_LPGAddLParaStyle, L_LPGAddLCharStyle, L_LPGAddLFont})
            add(lpg);
        // The inner call yields the article and the outer one puts a group into it, so that one
        // line provides a holder for the article's list and one for the group's.
        L_LARTAddLGroup(L_LPGAddLArticle(lpg));
        // Text elements of several kinds go into one paragraph, so that each kind gets an
        // identifier of its own in the map. The form getters are tested against these: a getter of
        // one kind refuses the others by type until its own comes up.
        for (auto add : {L_LPAddLTextLine, L_LPAddLFormGroup, L_LPAddLCheckBox, L_LPAddLCircleText,
                         L_LPAddLInputLine, L_LPAddLFillGraphics, L_LPAddLCrossRef})
            add(para);
        // Stands outside the loop because it takes a range as its second argument. The range is
        // empty, starting at 0 with nothing in it or ending where it starts, as the paragraph was
        // just created and no text was put into it here.
        L_LPAddLFieldCode(para, _LS_COUNTRANGE{0, 0});
    }

    // Declared before the other members and so destroyed after them. More important, it outlives
    // the destructor's body, in which the files inside the folder are closed.
    vtest::TempDir m_dir;
    _LS_OBJID m_storage = 0, m_page = 0;
    // The identifiers belong to the two open files and mean nothing once these are closed, so no
    // caller may keep one beyond the life of the zoo.
    std::map<L_OBJTYPE, _LS_OBJID> m_byType;
};

// The tests of the suite share one zoo, because building it means writing, opening and filling two
// files. A test therefore has to leave it as it found it: it deletes the iterators it creates, and
// it must not remove or close an object that a later test looks up by type.
class Handles : public ::testing::Test {
protected:
    // The library is initialised before the zoo is built, since the constructor already calls into
    // it. ASSERT_EQ returns from this function on failure, so after a failed initialisation no zoo
    // is built and the pointer stays null.
    static void SetUpTestSuite() {
        ASSERT_EQ(L_InitVantu(nullptr), L_OK);
        zoo = new Zoo;
    }
    // The reverse of the set-up: the zoo's destructor still closes files through the library, so
    // it has to run before L_QuitVantu. Deleting a null pointer does nothing, which covers a
    // set-up that stopped early.
    static void TearDownTestSuite() {
        delete zoo;
        zoo = nullptr;
        L_QuitVantu();
    }
    // A pointer and not a static object, because a static object would be constructed before main,
    // when L_InitVantu has not been called yet.
    static Zoo* zoo;
};
Zoo* Handles::zoo = nullptr;

// ---- iterator handles ------------------------------------------------------------------------------

using CreateFn = RECERR (*)(_LS_OBJID, L_ITERATOR*);
using DeleteFn = RECERR (*)(_LS_OBJID, L_ITERATOR);

// One list of handles: its create and delete functions and the type of object that holds it (the
// object functions take any object; a zone stands in).
struct HandleList {
    // Used only in messages. It is the delete function's exported name, so a failure in the loop
    // over the whole table points straight to the function to look at.
    const char* name;
    // Writes the new handle through its second argument; the handle is then registered with the
    // holder's list until the matching delete.
    CreateFn create;
    // Takes the handle by value, so the caller's variable still holds the old value after a
    // delete. The test relies on this when it passes a deleted handle again.
    DeleteFn destroy;
    // A type and not an identifier: the table is built before the zoo exists, and the test turns
    // the type into an object with zoo->Of when it runs.
    L_OBJTYPE holder;
};

// Builds one row from three tokens, so the name and the two functions cannot drift apart. LIST(LT,
// PTable, LTABLE) becomes "L_LTDeletePTableIterator", L_LTCreatePTableIterator,
// L_LTDeletePTableIterator and OBJTYP_LTABLE. A create or delete function that is not declared
// stops the build.
#define LIST(family, list, type)                                                                        \
    HandleList {                                                                                        \
        "L_" #family "Delete" #list "Iterator", L_##family##Create##list##Iterator,                     \
            L_##family##Delete##list##Iterator, OBJTYP_##type                                           \
    }

// Each row is also the foreign list of the row before it, so reordering the table changes which
// pairs are tested. Where two neighbours name the same holder type, as the PPG rows do, both
// handles come from the same object. Those pairs show that a handle is tied to its list and not
// just to its object.
const HandleList kHandleLists[] = {
        LIST(DHF, LLogicalPage, DHDRFOOTER),
        LIST(DCOLL, LCollectionlike, DCOLLECTION),
        LIST(DCS, LCharStyle, DCHARSTYLE),
        LIST(DPS, LParaStyle, DPARASTYLE),
        LIST(DF, LFont, DFONT),
        LIST(DD, LArticle, DLOGICALDOCUMENT),
        LIST(DD, DParaStyle, DLOGICALDOCUMENT),
        LIST(DD, DCharStyle, DLOGICALDOCUMENT),
        LIST(DD, DHdrFooter, DLOGICALDOCUMENT),
        LIST(DD, DGroupAttr, DLOGICALDOCUMENT),
        LIST(DD, DParaAttr, DLOGICALDOCUMENT),
        LIST(DD, DFont, DLOGICALDOCUMENT),
        LIST(DD, DCollection, DLOGICALDOCUMENT),
        LIST(LA, LParlike, LAREA),
        LIST(LFG, TextElement, LFORMGROUP),
        LIST(LFR, LArealike, LFRAMED),
        LIST(LCOL, LArea, LCOLUMN),
        LIST(LMCOL, LArealike, LMULTICOLUMN),
        LIST(LRL, PRuleLine, LRULELINE),
        LIST(LPG, ExtraLFramed, LLOGICALPAGE),
        LIST(LART, LGrouplike, LARTICLE),
        LIST(LG, LGrouplike, LGROUP),
        LIST(LCOLL, LGroup, LCOLLECTION),
        LIST(LPG, Article, LLOGICALPAGE),
        LIST(LPG, LCollection, LLOGICALPAGE),
        LIST(LPG, Arealike, LLOGICALPAGE),
        LIST(LP, TextElement, LPARA),
        LIST(LP, LFieldCode, LPARA),
        LIST(LP, LCrossRef, LPARA),
        LIST(LPG, LParaStyle, LLOGICALPAGE),
        LIST(LPG, LCharStyle, LLOGICALPAGE),
        LIST(LPG, LFont, LLOGICALPAGE),
        LIST(LT, PTable, LTABLE),
        LIST(LC, LParalike, LCELL),
        LIST(LO, ObjRef, PZONE),
        LIST(LO, UserDefined, PZONE),
        LIST(OB, ParPicTable, OBOX),
        LIST(OHF, ParPic, OHDRFOOTER),
        LIST(OHF, BoxRuleLine, OHDRFOOTER),
        LIST(OS, ParPicTable, OSECTION),
        LIST(OS, BoxRuleLine, OSECTION),
        LIST(OC, ParPic, OCELL),
        LIST(OD, Section, OUTPUTDOCUMENT),
        LIST(OD, DParaAttr, OUTPUTDOCUMENT),
        LIST(OD, CharStyle, OUTPUTDOCUMENT),
        LIST(OD, ParStyle, OUTPUTDOCUMENT),
        LIST(PPG, PZone, PPHYSICALPAGE),
        LIST(PPG, PImage, PPHYSICALPAGE),
        LIST(PPG, PRuleLine, PPHYSICALPAGE),
        LIST(PPG, PFont, PPHYSICALPAGE),
        LIST(PPG, PFrame, PPHYSICALPAGE),
        LIST(PFR, PFrame, PFRAME),
};
#undef LIST

// For each row the test makes two handles in the list and deletes one, then makes a third in the
// next row's list. Four handles that the list must not accept are offered to its delete function,
// and each has to give L_ERROR_PARAMETER both as the result and in the error record. The deletes
// at the end show that the real handles survived the refusals.
TEST_F(Handles, EveryDeleteRefusesAHandleItsListDidNotHandOut) {
    // Ties the table to a fixed number, so a row that is lost or added by accident stops the test.
    // Whoever adds a list has to raise the number along with it.
    ASSERT_EQ(std::size(kHandleLists), 52u) << "every delete-iterator export";
    // Gives the address of a real variable. Unlike the made-up value it points to readable memory,
    // so a delete that looked at the memory to judge a handle would not crash here but could go
    // wrong quietly; the lookup has to refuse both.
    int somewhere = 0;
    const size_t n = std::size(kHandleLists);
    for (size_t i = 0; i < n; ++i) {
        // With 52 rows, i = 0 is paired with row 1 and i = 51 with row 52 % 52 = 0, so no index
        // runs past the end and no row is paired with itself.
        const HandleList& list = kHandleLists[i];
        // The neighbour's list is another family's, or (for the two lists any object has) the
        // object's other list.
        const HandleList& other = kHandleLists[(i + 1) % n];
        const _LS_OBJID holder = zoo->Of(list.holder), otherHolder = zoo->Of(other.holder);
        // A holder of 0 means that the zoo has no object of this type. Stopping here names the gap
        // in the zoo, where going on would show up as a puzzling failure of the create call.
        ASSERT_NE(holder, 0u) << list.name;
        L_ITERATOR mine = nullptr, deleted = nullptr, foreign = nullptr;
        // The handle that stays and the handle to be deleted exist side by side before the delete.
        // Made afterwards, the one that stays could be given the freed address, and offering the
        // deleted handle would then rightly succeed and remove it.
        ASSERT_EQ(list.create(holder, &mine), L_OK) << list.name;
        ASSERT_EQ(list.create(holder, &deleted), L_OK) << list.name;
        ASSERT_EQ(list.destroy(holder, deleted), L_OK) << list.name;
        // Made after the delete above, so it may reuse the deleted handle's address. That does no
        // harm to the check: whichever of the two the value stands for, it is not in the list
        // under test and has to be refused.
        ASSERT_EQ(other.create(otherHolder, &foreign), L_OK) << other.name;
        // Four ways of being wrong: a number that was never an address handed out, the address of
        // something else, a handle that was valid once, and one that is valid now but elsewhere.
        // The last is the strictest, since a single register of live handles without regard to the
        // list would accept it. The literal needs 39 bits, so the braces accept it only where
        // uintptr_t is wider than 32 bits.
        const std::pair<const char*, L_ITERATOR> strangers[] = {
            {"made up", reinterpret_cast<L_ITERATOR>(uintptr_t{0x5A5A5A5A5A})},
            {"an address", &somewhere},
            {"deleted", deleted},
            {"another list's", foreign},
        };
        for (auto [what, handle] : strangers) {
            // Without this, the L_ERROR_PARAMETER recorded for one stranger would still be there
            // for the next, and a refusal that forgot to record its error would pass unnoticed.
            L_DeleteLastError();
            EXPECT_EQ(list.destroy(holder, handle), L_ERROR_PARAMETER) << list.name << ": " << what;
            // All five out-arguments may be null here; the call then serves just to return the
            // code of the last error.
            EXPECT_EQ(L_GetLastError(nullptr, nullptr, nullptr, nullptr, nullptr), L_ERROR_PARAMETER)
                << list.name << ": " << what;
        }
        // The refusals freed nothing: both real handles are still registered, once.
        EXPECT_EQ(other.destroy(otherHolder, foreign), L_OK) << other.name;
        // This delete must succeed, which shows that the four refusals left the live handle in its
        // list. The next line repeats it with the same value and must fail, so deleting is what
        // removes the handle. After both, the object's list is as the test found it.
        EXPECT_EQ(list.destroy(holder, mine), L_OK) << list.name;
        EXPECT_EQ(list.destroy(holder, mine), L_ERROR_PARAMETER) << list.name << ": twice";
    }
}


// ---- null out-arguments ----------------------------------------------------------------------------

// An out-argument: a pointer through which the function writes (a pointer to a pointer included,
// `const T**` too); `void*` arguments are handles or opaque inputs.
template <class T> constexpr bool kIsOut = [] {
    // Decided from the type alone. For uint32_t* the answer is true; for const VWCHAR* it is
    // false, as the text is only read; for const VWCHAR** it is true again, because the pointer
    // that gets written is not itself const. A void* gives false, and so does whatever is passed
    // by value.
    if constexpr (std::is_pointer_v<T>) {
        using P = std::remove_pointer_t<T>;
        // Looks at the constness of what is pointed to directly and no deeper, which is what lets
        // a pointer to a pointer to const text count as an output.
        return !std::is_const_v<P> && !std::is_void_v<P>;
    }
    return false;
}();

// Zeroed room for every pointer argument of a call, larger than any record.
struct Scratch {
    // Argument j gets the whole of bytes[j], so two pointers of one call never share memory. There
    // is room for argument positions 0 to 15; a function with a pointer further back would need
    // more rows. A row of 16384 bytes is a multiple of 64, so each row keeps the 64-byte alignment
    // of the first.
    alignas(64) unsigned char bytes[16][16384];
    void Clear() { std::memset(bytes, 0, sizeof bytes); }
};
// Global because it takes 16 * 16384 = 262144 bytes, a lot for a stack frame. It is shared by all
// calls, so the rows can be run only one after the other and not from several threads.
Scratch g_scratch;

// The value of argument j: the holder first, null for the out-argument under test, zeroed room for
// every other pointer (empty texts, zero records), null for handles and 0 for every number.
template <class T> T Arg(size_t j, size_t nullAt, _LS_OBJID holder) {
    // Picks the value at compile time from the parameter's type, and at run time only from its
    // position. The branches have to be if constexpr: a cast to a pointer would not compile for a
    // struct passed by value, nor T{} in place of the holder do what is wanted.
    if constexpr (std::is_pointer_v<T>) {
        // The const is stripped first so that const void* is treated like void*. Both are passed
        // as null, since a zeroed buffer is no valid handle and its address would be refused for a
        // reason of its own.
        if constexpr (std::is_void_v<std::remove_cv_t<std::remove_pointer_t<T>>>)
            return nullptr;
        else
            return j == nullAt ? nullptr : reinterpret_cast<T>(g_scratch.bytes[j]);
    } else if constexpr (std::is_same_v<T, _LS_OBJID>) {
        // The holder goes only to position 0. An identifier further back gets 0, so a function
        // that needs a second object sees none; the null pointer is then expected to be refused
        // all the same.
        return j == 0 ? holder : 0;
    } else {
        // Value-initialisation, which gives 0 for numbers, false for flags, the zero value for
        // enumerations and zeroed members for simple structs.
        return T{};
    }
}

// Shares the type of real result codes, so it has to differ from the codes the test compares with,
// L_ERROR_PARAMETER and L_ERROR_OBJTYPE. The test exempts it in the branch for functions that take
// no object, since there is no result there that could show a refusal.
constexpr RECERR kNoResult = 1; // a function without a result code ran

// One export with out-arguments: which they are, which of them may be null, and a call with one of
// them null.
struct OutRow {
    // The exported function's name as written in the table, used in failure messages.
    const char* name;
    // Positions among all parameters, counted from 0, and not among the outputs alone. For a
    // getter with an object, a value and a flag the list is 1, 2. MakeRow fills it from the types,
    // so it cannot disagree with the declaration.
    std::vector<size_t> outs;
    // Uses the same counting as outs. A position listed here is still called with null, so the
    // function has to cope with it; only the result code is left unchecked. A number that is not
    // in outs has no effect, since the test goes through outs.
    std::vector<size_t> mayBeNull;
    // True when parameter 0 is an object identifier. It decides whether the test makes a single
    // call or searches the zoo for a fitting object.
    bool takesObject = false;
    // Hides the function's own signature, so that functions with different parameters fit into one
    // vector. The first argument is passed on only if the function takes an object.
    std::function<RECERR(_LS_OBJID holder, size_t nullAt)> call = nullptr;
};

// The index sequence gives each parameter type its position, and the two packs expand side by
// side. For a function (object, uint32_t*, bool*) with nullAt = 2 the call becomes f(holder,
// bytes[1], nullptr), so exactly one output is null and a refusal can be traced to it.
template <class R, class... A, size_t... I>
RECERR CallWithNull(R (*f)(A...), _LS_OBJID holder, size_t nullAt, std::index_sequence<I...>) {
    // Cleared before each call, because the same rows serve as inputs too. What an earlier
    // function wrote there would otherwise reach the next one as a text or a record that is no
    // longer empty.
    g_scratch.Clear();
    // Has to be chosen at compile time: returning the value of a void function as a RECERR would
    // not compile.
    if constexpr (std::is_void_v<R>) {
        f(Arg<A>(I, nullAt, holder)...);
        return kNoResult;
    } else {
        return f(Arg<A>(I, nullAt, holder)...);
    }
}

// The parameter types are deduced from the function pointer, so the table lists names and not
// signatures. When a declaration gains an output, its row follows by itself at the next build, and
// the new output is tested as one that must not be null until it is listed as an exception.
template <class R, class... A> OutRow MakeRow(const char* name, R (*f)(A...), std::vector<size_t> mayBeNull = {}) {
    // The two members not named here take the defaults given in the struct and are set further
    // down, once the types have been looked at.
    OutRow row{name, {}, std::move(mayBeNull)};
    // The extra false at the end keeps the array from being empty for a function without
    // parameters, as an array of size zero is not allowed. The loop below stops at sizeof...(A)
    // and so never reads it.
    constexpr bool outs[] = {kIsOut<A>..., false};
    for (size_t j = 0; j < sizeof...(A); ++j)
        if (outs[j]) row.outs.push_back(j);
    // Guarded because the first element of an empty tuple does not exist and naming it would stop
    // the build. Without parameters the flag keeps its default, false.
    if constexpr (sizeof...(A) > 0)
        row.takesObject = std::is_same_v<std::tuple_element_t<0, std::tuple<A...>>, _LS_OBJID>;
    // Captures the function pointer by value, so the stored call stays valid after MakeRow has
    // returned. The parameter types are fixed in the lambda's body, which is how the type-erased
    // call still knows how to build its arguments.
    row.call = [f](_LS_OBJID holder, size_t nullAt) {
        return CallWithNull(f, holder, nullAt, std::index_sequence_for<A...>{});
    };
    return row;
}
// Turns the function's name into the text of the row. The ## before __VA_ARGS__ removes the comma
// when no list is given, as in Row(L_DCSGetState). A list such as {1, 2} is split at its comma by
// the preprocessor, which does not group by braces, and __VA_ARGS__ puts it together again.
#define Row(f, ...) MakeRow(#f, f, ##__VA_ARGS__)

// Every export with an out-argument. The second column lists the out-arguments (counted from 0) that
// may be null as documented: the isSet flags of field getters, the handle pointer of a create
// function, the outs of the last-error record and of the raw stream walk, and a few more.
const std::vector<OutRow>& OutRows() {
    // Built once, at the first call, and then handed out by reference. The numbers are parameter
    // positions with the object as 0, so {2} on L_DCSGetFontSize means the third parameter; its
    // output at position 1 must still be refused. A row whose function has no output would add
    // nothing to the test, and only the count at the end of the test could reveal it.
    static const std::vector<OutRow> rows = {
        // VantuDefaults.h
        Row(L_GetDefaultCharFormat),
        Row(L_GetDefaultParaFormat),
        Row(L_GetDefMargin),
        Row(L_GetDefLineAttr),
        Row(L_GetDefPageSize),
        Row(L_GetDefLetter),
        Row(L_GetDefPFont),
        Row(L_GetDefLineNumberingAttr),
        Row(L_GetDefOLineNumberingAttr),
        Row(L_GetDefCharFormat),
        Row(L_GetDefParaFormat),
        Row(L_GetDefFontAttr),
        Row(L_Bullets2Str),
        Row(L_Bullets2Letters),
        Row(L_ConvertOCRZoneType2VantuZoneType),
        Row(L_ConvertVantuZoneType2OcrZoneType),
        // VantuDiagnostics.h
        Row(L_Recommend8bitCodePage),
        // VantuDocParts.h
        Row(L_DHFGetType),
        Row(L_DHFCreateLLogicalPageIterator, {1}),
        Row(L_DHFNextLLogicalPageId),
        Row(L_DHFPrevLLogicalPageId),
        Row(L_DHFGetNumberOfLLogicalPage),
        Row(L_DHFGetLArticleId),
        Row(L_DHFGetWhereVisible),
        Row(L_DHFGetShape),
        Row(L_DGGetType),
        Row(L_DGGetLevel),
        Row(L_DCOLLGetType),
        Row(L_DCOLLCreateLCollectionlikeIterator, {1}),
        Row(L_DCOLLNextLCollectionlikeId),
        Row(L_DCOLLPrevLCollectionlikeId),
        Row(L_DCOLLGetNumberOfLCollectionlike),
        // VantuDocStyles.h
        Row(L_DCSCreateLCharStyleIterator, {1}),
        Row(L_DCSNextLCharStyleId),
        Row(L_DCSPrevLCharStyleId),
        Row(L_DCSGetNumberOfLCharStyle),
        Row(L_DCSIsLCharStyle),
        Row(L_DCSGetCharFormat),
        Row(L_DCSGetFontSize, {2}),
        Row(L_DCSGetFontStyle, {2}),
        Row(L_DCSGetUnderline, {2}),
        Row(L_DCSGetStrikethrough, {2}),
        Row(L_DCSGetSubSuperScript, {2}),
        Row(L_DCSGetForegroundColor, {2}),
        Row(L_DCSGetBackgroundColor, {2}),
        Row(L_DCSGetLanguage, {2}),
        Row(L_DCSGetCharSpacing, {2}),
        Row(L_DCSGetFontScale, {2}),
        Row(L_DCSGetTextDirection, {2}),
        Row(L_DCSGetFontVariant, {2}),
        Row(L_DCSGetFontId),
        Row(L_DCSGetStyleName),
        Row(L_DCSGetState),
        Row(L_DPSCreateLParaStyleIterator, {1}),
        Row(L_DPSNextLParaStyleId),
        Row(L_DPSPrevLParaStyleId),
        Row(L_DPSGetNumberOfLParaStyle),
        Row(L_DPSGetDCharStyle),
        Row(L_DPSGetAlignment, {2}),
        Row(L_DPSGetRightIndent, {2}),
        Row(L_DPSGetLeftIndent, {2}),
        Row(L_DPSGetFirstLineIndent, {2}),
        Row(L_DPSGetSpaceBefore, {2}),
        Row(L_DPSGetSpaceAfter, {2}),
        Row(L_DPSGetLineSpacing, {2}),
        Row(L_DPSGetPagination, {2}),
        Row(L_DPSGetBullets, {2}),
        Row(L_DPSGetDropCap, {2}),
        Row(L_DPSGetTabs),
        Row(L_DPSGetParFormat),
        Row(L_DPSNextTab),
        Row(L_DPSGetStyleName),
        Row(L_DPSGetState),
        Row(L_DPGetDParaStyleId),
        Row(L_DPGetAlignment, {2}),
        Row(L_DPGetRightIndent, {2}),
        Row(L_DPGetLeftIndent, {2}),
        Row(L_DPGetFirstLineIndent, {2}),
        Row(L_DPGetSpaceBefore, {2}),
        Row(L_DPGetSpaceAfter, {2}),
        Row(L_DPGetLineSpacing, {2}),
        Row(L_DPGetPagination, {2}),
        Row(L_DPGetBullets, {2}),
        Row(L_DPGetDropCap, {2}),
        Row(L_DPGetTabs),
        Row(L_DPGetParFormat),
        Row(L_DPNextTab),
        Row(L_DFGetFontName),
        Row(L_DFGetFamily),
        Row(L_DFGetPitch),
        Row(L_DFGetAttr),
        Row(L_DFCreateLFontIterator, {1}),
        Row(L_DFNextLFontId),
        Row(L_DFPrevLFontId),
        Row(L_DFGetNumberOfLFont),
        // VantuDocument.h
        Row(L_DDGetIDoc),
        Row(L_DDGetLanguages),
        Row(L_DDCreateLArticleIterator, {1}),
        Row(L_DDNextLArticleId),
        Row(L_DDPrevLArticleId),
        Row(L_DDNextNoCheckLArticleId),
        Row(L_DDPrevNoCheckLArticleId),
        Row(L_DDGetNumberOfLArticle),
        Row(L_DDCreateDParaStyleIterator, {1}),
        Row(L_DDNextDParaStyleId),
        Row(L_DDPrevDParaStyleId),
        Row(L_DDGetNumberOfDParaStyle),
        Row(L_DDCreateDCharStyleIterator, {1}),
        Row(L_DDNextDCharStyleId),
        Row(L_DDPrevDCharStyleId),
        Row(L_DDGetNumberOfCharStyle),
        Row(L_DDCreateDHdrFooterIterator, {1}),
        Row(L_DDNextDHdrFooterId),
        Row(L_DDPrevDHdrFooterId),
        Row(L_DDGetNumberOfHdrFooter),
        Row(L_DDCreateDGroupAttrIterator, {1}),
        Row(L_DDNextDGroupAttrId),
        Row(L_DDPrevDGroupAttrId),
        Row(L_DDGetNumberOfDGroupAttr),
        Row(L_DDCreateDParaAttrIterator, {1}),
        Row(L_DDNextDParaAttrId),
        Row(L_DDPrevDParaAttrId),
        Row(L_DDGetNumberOfDParaAttr),
        Row(L_DDCreateDFontIterator, {1}),
        Row(L_DDNextDFontId),
        Row(L_DDPrevDFontId),
        Row(L_DDGetNumberOfDFont),
        Row(L_DDCreateDCollectionIterator, {1}),
        Row(L_DDNextDCollectionId),
        Row(L_DDPrevDCollectionId),
        Row(L_DDGetNumberOfDCollection),
        Row(L_DDSearchDCharStyle),
        Row(L_DDNextPage),
        Row(L_DDGetNumberOfPage),
        // VantuDump.h
        Row(L_AddStr),
        Row(L_AddWStr),
        Row(L_AddIntStr),
        Row(L_AddUIntStr),
        Row(L_AddHexUIntStr),
        Row(L_AddColorStr),
        Row(L_AddBoolStr),
        Row(L_AddPageSizeStr),
        Row(L_AddMarginStr),
        Row(L_AddRectStr),
        Row(L_AddPositionStr),
        Row(L_AddCountRangeStr),
        Row(L_AddColumnSizeStr),
        Row(L_AddSize),
        Row(L_AddRoundCornerStr),
        Row(L_AddShadowStr),
        Row(L_AddPatternStr),
        Row(L_AddLineAttrStr),
        Row(L_AddRelativeToStr),
        Row(L_AddObjIdStr),
        Row(L_AddAnchorStr),
        Row(L_AddShapeStr),
        Row(L_AddLineSpaceingStr),
        Row(L_AddPaginationStr),
        Row(L_AddDropCap),
        Row(L_AddTabStr),
        Row(L_AddFontAttrStr),
        Row(L_AddBulletsStr),
        Row(L_AddPFontStr),
        Row(L_AddCharAttrStr),
        Row(L_AddParAttrStr),
        Row(L_AddLetterStr),
        Row(L_AddLetterStrIdx),
        // VantuLogArea.h
        Row(L_LACreateLParlikeIterator, {1}),
        Row(L_LANextLParlikeId),
        Row(L_LAPrevLParlikeId),
        Row(L_LAGetNumberOfLParlike),
        Row(L_LAGetType),
        Row(L_LAGetShape),
        Row(L_LAGetOriginalShape),
        Row(L_LAGetAnchor),
        Row(L_LAGetBackgroundColor),
        Row(L_LAGetDistanceFromText),
        Row(L_LAGetFlags),
        Row(L_LAGetBorder),
        Row(L_LAGetShadow),
        Row(L_LAGetPattern),
        Row(L_LAGetRoundCorner),
        Row(L_LAGetTextDirection),
        Row(L_LAGetLineNumbering),
        // VantuLogForms.h
        Row(L_LCBGetRange),
        Row(L_LCBGetBoundingRect),
        Row(L_LCBNextLFieldCode),
        Row(L_LCBNextLCrossRefId),
        Row(L_LCBNextPWordInfoId),
        Row(L_LCBGetFieldName),
        Row(L_LCBGetBorder),
        Row(L_LCBGetShadow),
        Row(L_LCBGetPattern),
        Row(L_LCBGetRoundCorner),
        Row(L_LCBGetBackgroundColor),
        Row(L_LCBGetNextTab),
        Row(L_LCBGetPrevTab),
        Row(L_LCBGetNext),
        Row(L_LCBGetPrev),
        Row(L_LCTGetRange),
        Row(L_LCTGetBoundingRect),
        Row(L_LCTNextLFieldCode),
        Row(L_LCTNextLCrossRefId),
        Row(L_LCTNextPWordInfoId),
        Row(L_LCTGetFieldName),
        Row(L_LCTGetBorder),
        Row(L_LCTGetShadow),
        Row(L_LCTGetPattern),
        Row(L_LCTGetRoundCorner),
        Row(L_LCTGetBackgroundColor),
        Row(L_LCTGetNextTab),
        Row(L_LCTGetPrevTab),
        Row(L_LCTGetNext),
        Row(L_LCTGetPrev),
        Row(L_LILGetRange),
        Row(L_LILGetBoundingRect),
        Row(L_LILNextLFieldCode),
        Row(L_LILNextLCrossRefId),
        Row(L_LILNextPWordInfoId),
        Row(L_LILGetFieldName),
        Row(L_LILGetBorder),
        Row(L_LILGetShadow),
        Row(L_LILGetPattern),
        Row(L_LILGetRoundCorner),
        Row(L_LILGetBackgroundColor),
        Row(L_LILGetNextTab),
        Row(L_LILGetPrevTab),
        Row(L_LILGetNext),
        Row(L_LILGetPrev),
        Row(L_LFGRGetBoundingRect),
        Row(L_LFGRGetFieldName),
        Row(L_LFGRGetBorder),
        Row(L_LFGRGetShadow),
        Row(L_LFGRGetPattern),
        Row(L_LFGRGetRoundCorner),
        Row(L_LFGRGetBackgroundColor),
        Row(L_LFGRGetNextTab),
        Row(L_LFGRGetPrevTab),
        Row(L_LFGCreateTextElementIterator, {1}),
        Row(L_LFGNextTextElement),
        Row(L_LFGPrevTextElement),
        Row(L_LFGGetNumberOfTextElement),
        Row(L_LFGNextLFieldCode),
        Row(L_LFGNextLCrossRefId),
        Row(L_LFGNextPWordInfoId),
        Row(L_LFGGetBoundingRect),
        Row(L_LFGGetFieldName),
        Row(L_LFGGetBorder),
        Row(L_LFGGetShadow),
        Row(L_LFGGetPattern),
        Row(L_LFGGetRoundCorner),
        Row(L_LFGGetBackgroundColor),
        Row(L_LFGGetNextTab),
        Row(L_LFGGetPrevTab),
        Row(L_LFGGetFormType),
        Row(L_LFGGetRange),
        // VantuLogLayout.h
        Row(L_LFRGetShape),
        Row(L_LFRGetOriginalShape),
        Row(L_LFRGetBorder),
        Row(L_LFRGetBackgroundColor),
        Row(L_LFRCreateLArealikeIterator, {1}),
        Row(L_LFRNextLArealikeId),
        Row(L_LFRPrevLArealikeId),
        Row(L_LFRGetNumberOfLArealike),
        Row(L_LFRGetAnchor),
        Row(L_LFRGetDistanceFromText),
        Row(L_LFRGetShadow),
        Row(L_LFRGetPattern),
        Row(L_LFRGetRoundCorner),
        Row(L_LFRGetFrameType),
        Row(L_LFRGetTextDirection),
        Row(L_LCOLGetShape),
        Row(L_LCOLGetOriginalShape),
        Row(L_LCOLCreateLAreaIterator, {1}),
        Row(L_LCOLNextLAreaId),
        Row(L_LCOLPrevLAreaId),
        Row(L_LCOLGetNumberOfLArea),
        Row(L_LMCOLGetShape),
        Row(L_LMCOLGetOriginalShape),
        Row(L_LMCOLCreateLArealikeIterator, {1}),
        Row(L_LMCOLNextLArealikeId),
        Row(L_LMCOLPrevLArealikeId),
        Row(L_LMCOLGetNumberOfLArealike),
        Row(L_LMCOLGetTextDirection),
        Row(L_LRLCreatePRuleLineIterator, {1}),
        Row(L_LRLNextPRuleLine),
        Row(L_LRLPrevPRuleLine),
        Row(L_LRLGetNumberOfPRuleLine),
        Row(L_LRLGetLineAttr),
        Row(L_LRLGetPosition),
        Row(L_LRLGetAnchor),
        Row(L_LRLGetStatus),
        Row(L_LPGCreateExtraLFramedIterator, {1}),
        Row(L_LPGNextExtraLFramedId),
        Row(L_LPGPrevExtraLFramedId),
        Row(L_LPGGetNumberOfExtraLFramed),
        // VantuLogOrder.h
        Row(L_LARTCreateLGrouplikeIterator, {1}),
        Row(L_LARTNextLGrouplikeId),
        Row(L_LARTPrevLGrouplikeId),
        Row(L_LARTGetNumberOfLGrouplike),
        Row(L_LARTGetNextLArticle),
        Row(L_LARTGetPrevLArticle),
        Row(L_LGGetType),
        Row(L_LGGetLevel),
        Row(L_LGCreateLGrouplikeIterator, {1}),
        Row(L_LGNextLGrouplikeId),
        Row(L_LGPrevLGrouplikeId),
        Row(L_LGGetNumberOfLGrouplike),
        Row(L_LGGetDocGroupAttrId),
        Row(L_LGGetNextLGroup),
        Row(L_LGGetPrevLGroup),
        Row(L_LCOLLCreateLGroupIterator, {1}),
        Row(L_LCOLLNextLGroupId),
        Row(L_LCOLLPrevLGroupId),
        Row(L_LCOLLGetNumberOfLGroup),
        Row(L_LCOLLGetType),
        Row(L_LPGCreateArticleIterator, {1}),
        Row(L_LPGNextArticleId),
        Row(L_LPGPrevArticleId),
        Row(L_LPGGetNumberOfArticle),
        Row(L_LPGCreateLCollectionIterator, {1}),
        Row(L_LPGNextLCollectionId),
        Row(L_LPGPrevLCollectionId),
        Row(L_LPGGetNumberOfLCollection),
        // VantuLogPage.h
        Row(L_LPGGetPageSize),
        Row(L_LPGGetMargin),
        Row(L_LPGGetLogicalPageSize),
        Row(L_LPGGetDisplacement),
        Row(L_LPGGetPageNumber),
        Row(L_LPGNextTextRun),
        Row(L_LPGGetTextRunText),
        Row(L_LPGGetTextRunFormat),
        Row(L_LPGGetTextRunFontId),
        Row(L_LPGGetTextRunLCharStyle),
        Row(L_LPGGetTextRunFontSize, {2}),
        Row(L_LPGGetTextRunFontStyle, {2}),
        Row(L_LPGGetTextRunUnderline, {2}),
        Row(L_LPGGetTextRunStrikethrough, {2}),
        Row(L_LPGGetTextRunForegroundColor, {2}),
        Row(L_LPGGetTextRunBackgroundColor, {2}),
        Row(L_LPGGetTextRunSubSuperScript, {2}),
        Row(L_LPGGetTextRunLanguage, {2}),
        Row(L_LPGGetTextRunCharSpacing, {2}),
        Row(L_LPGGetTextRunFontScale, {2}),
        Row(L_LPGGetTextRunTextDirection, {2}),
        Row(L_LPGGetTextRunFontVariant, {2}),
        Row(L_LPGGetTextRunMakeUpBits),
        Row(L_LPGGetTextRunFirstMakeUpBits),
        Row(L_LPGCreateArealikeIterator, {1}),
        Row(L_LPGNextArealikeId),
        Row(L_LPGPrevArealikeId),
        Row(L_LPGGetNumberOfArealike),
        // VantuLogPara.h
        Row(L_LPGetTextRegion),
        Row(L_LPGetText),
        Row(L_LPGetTextPart),
        Row(L_LPGetLetters),
        Row(L_LPNextTextRun),
        Row(L_LPGetTextRunText),
        Row(L_LPGetTextRunFormat),
        Row(L_LPGetTextRunFontSize, {2}),
        Row(L_LPGetTextRunFontStyle, {2}),
        Row(L_LPGetTextRunUnderline, {2}),
        Row(L_LPGetTextRunStrikethrough, {2}),
        Row(L_LPGetTextRunForegroundColor, {2}),
        Row(L_LPGetTextRunBackgroundColor, {2}),
        Row(L_LPGetTextRunSubSuperScript, {2}),
        Row(L_LPGetTextRunLanguage, {2}),
        Row(L_LPGetTextRunCharSpacing, {2}),
        Row(L_LPGetTextRunFontScale, {2}),
        Row(L_LPGetTextRunTextDirection, {2}),
        Row(L_LPGetTextRunFontVariant, {2}),
        Row(L_LPGetTextRunLFontId),
        Row(L_LPGetTextRunLCharStyle),
        Row(L_LPGetTextRunDCharStyle),
        Row(L_LPGetTextRunDCharFormat),
        Row(L_LPGetTextRunDFontId),
        Row(L_LPGetTextRunDFontAttr),
        Row(L_LPGetTextRunMakeUpBits),
        Row(L_LPGetTextRunFirstMakeUpBits),
        Row(L_LPGetOrigParFormat),
        Row(L_LPGetParFormat),
        Row(L_LPGetDParaFormat),
        Row(L_LPGetAlignment, {2}),
        Row(L_LPGetFirstLineIndent, {2}),
        Row(L_LPGetLeftIndent, {2}),
        Row(L_LPGetRightIndent, {2}),
        Row(L_LPGetSpaceBefore, {2}),
        Row(L_LPGetSpaceAfter, {2}),
        Row(L_LPGetLineSpacing, {2}),
        Row(L_LPGetBullets, {2}),
        Row(L_LPGetPagination, {2}),
        Row(L_LPGetOrigTabs),
        Row(L_LPGetTabs),
        Row(L_LPNextTab),
        Row(L_LPGetLParaStyle),
        // VantuLogParaContent.h
        Row(L_LPCreateTextElementIterator, {1}),
        Row(L_LPNextTextElement),
        Row(L_LPPrevTextElement),
        Row(L_LPGetNumberOfTextElement),
        Row(L_LPIsFormInPara),
        Row(L_LPCreateLFieldCodeIterator, {1}),
        Row(L_LPNextLFieldCode),
        Row(L_LPPrevLFieldCode),
        Row(L_LPGetNumberOfLFieldCode),
        Row(L_LPCreateLCrossRefIterator, {1}),
        Row(L_LPNextLCrossRefId),
        Row(L_LPPrevLCrossRefId),
        Row(L_LPGetNumberOfLCrossRef),
        Row(L_LPNextPWordInfoId),
        Row(L_LPGetDParaAttrId),
        Row(L_LPGetNextLPara),
        Row(L_LPGetPrevLPara),
        Row(L_LPGetDropCap, {2}),
        Row(L_LPGetCrossRefCounter),
        Row(L_LPGetSparse),
        Row(L_LPGetShape),
        Row(L_LPGetTextShape),
        Row(L_LPGetPixelRange, {1, 2}),
        Row(L_LTLGetRange),
        Row(L_LTLGetBoundingRect),
        Row(L_LTLNextLFieldCode),
        Row(L_LTLNextLCrossRefId),
        Row(L_LTLNextPWordInfoId),
        Row(L_LTLGetBorder),
        Row(L_LTLGetShadow),
        Row(L_LTLGetPattern),
        Row(L_LTLGetRoundCorner),
        Row(L_LTLGetBackgroundColor),
        Row(L_LCRGetRange),
        Row(L_LCRGetObjectId),
        Row(L_LCRGetURL),
        Row(L_LFCGetType),
        Row(L_LFCGetRange),
        Row(L_LFCGetCrossRefCounter),
        Row(L_LFCGetIntParam1),
        // VantuLogPicture.h
        Row(L_LPIGetImage),
        Row(L_LPIGetSize),
        Row(L_LPIGetImgInfo),
        Row(L_LPIGetHImg),
        Row(L_LPIGetImgArea),
        Row(L_LPIGetType),
        Row(L_LPIGetDpi),
        Row(L_LPIGetPixelDepth),
        Row(L_LPIGetEmbedded),
        Row(L_LPIGetCrossRefCounter),
        Row(L_LPIGetAppIds),
        Row(L_LPIGetShape),
        Row(L_LPIGetAlignment),
        Row(L_LPIGetRightIndent),
        Row(L_LPIGetLeftIndent),
        Row(L_LPIGetSpaceBefore),
        Row(L_LPIGetSpaceAfter),
        Row(L_LPIGetFillerColor),
        // VantuLogStyles.h
        Row(L_LPGCreateLParaStyleIterator, {1}),
        Row(L_LPGNextLParaStyleId),
        Row(L_LPGPrevLParaStyleId),
        Row(L_LPGGetNumberOfLParaStyle),
        Row(L_LPGCreateLCharStyleIterator, {1}),
        Row(L_LPGNextLCharStyleId),
        Row(L_LPGPrevLCharStyleId),
        Row(L_LPGGetNumberOfLCharStyle),
        Row(L_LPGCreateLFontIterator, {1}),
        Row(L_LPGNextLFontId),
        Row(L_LPGPrevLFontId),
        Row(L_LPGGetNumberOfLFont),
        Row(L_LPSGetParFormat),
        Row(L_LPSGetAlignment, {2}),
        Row(L_LPSGetFirstLineIndent, {2}),
        Row(L_LPSGetLeftIndent, {2}),
        Row(L_LPSGetRightIndent, {2}),
        Row(L_LPSGetSpaceBefore, {2}),
        Row(L_LPSGetSpaceAfter, {2}),
        Row(L_LPSGetLineSpacing, {2}),
        Row(L_LPSGetBullets, {2}),
        Row(L_LPSGetPagination, {2}),
        Row(L_LPSGetDropCap, {2}),
        Row(L_LPSGetTabs),
        Row(L_LPSNextTab),
        Row(L_LPSGetLCharStyle),
        Row(L_LPSGetStyleName),
        Row(L_LCSGetCharFormat),
        Row(L_LCSGetFontSize, {2}),
        Row(L_LCSGetFontStyle, {2}),
        Row(L_LCSGetUnderline, {2}),
        Row(L_LCSGetStrikethrough, {2}),
        Row(L_LCSGetSubSuperScript, {2}),
        Row(L_LCSGetForegroundColor, {2}),
        Row(L_LCSGetBackgroundColor, {2}),
        Row(L_LCSGetLanguage, {2}),
        Row(L_LCSGetCharSpacing, {2}),
        Row(L_LCSGetFontScale, {2}),
        Row(L_LCSGetTextDirection, {2}),
        Row(L_LCSGetFontVariant, {2}),
        Row(L_LCSGetLFontId),
        Row(L_LCSGetStyleName),
        Row(L_LFGetFontName),
        Row(L_LFGetFamily),
        Row(L_LFGetPitch),
        Row(L_LFGetAttr),
        // VantuLogTable.h
        Row(L_LTGetRows),
        Row(L_LTGetCols),
        Row(L_LTGetRowColNumber),
        Row(L_LTGetBorderStyle),
        Row(L_LTGetLCell),
        Row(L_LTGetLCellInGrid),
        Row(L_LTNextLCell),
        Row(L_LTGetNextLTable),
        Row(L_LTGetPrevLTable),
        Row(L_LTGetNextTab),
        Row(L_LTGetPrevTab),
        Row(L_LTCreatePTableIterator, {1}),
        Row(L_LTNextPTable),
        Row(L_LTPrevPTable),
        Row(L_LTGetNumberOfPTable),
        Row(L_LTGetRenderTable),
        Row(L_LTGetAlignment),
        Row(L_LTGetCrossRefCounter),
        Row(L_LTGetTableType),
        Row(L_LTGetShape),
        Row(L_LTGetRightIndent),
        Row(L_LTGetLeftIndent),
        Row(L_LTGetSpaceBefore),
        Row(L_LTGetSpaceAfter),
        Row(L_LCGetRowRange),
        Row(L_LCGetColRange),
        Row(L_LCIsMerged),
        Row(L_LCGetBackgroundColor),
        Row(L_LCCreateLParalikeIterator, {1}),
        Row(L_LCNextLParalikeId),
        Row(L_LCPrevLParalikeId),
        Row(L_LCGetNumberOfLParalike),
        Row(L_LCGetInnerMargin),
        Row(L_LCGetVertAlignment),
        Row(L_LCGetLeftLeader),
        Row(L_LCGetRightLeader),
        Row(L_LCGetType),
        Row(L_LCGetAlignment),
        Row(L_LCGetTextDirection),
        // VantuObjects.h
        Row(L_LOGetParentId),
        Row(L_LOCreateObjRefIterator, {1}),
        Row(L_LONextObjRefId),
        Row(L_LOPrevObjRefId),
        Row(L_LOGetNumberOfObjRef),
        Row(L_LOCreateUserDefinedIterator, {1}),
        Row(L_LONextUserDefinedId),
        Row(L_LOPrevUserDefinedId),
        Row(L_LOGetNumberOfUserDefined),
        Row(L_LUDGetBinData),
        // VantuOutBox.h
        Row(L_OBCreateParPicTableIterator, {1}),
        Row(L_OBNextParPicTableId),
        Row(L_OBPrevParPicTableId),
        Row(L_OBGetNumberOfParPicTable),
        Row(L_OBGetInternalMargins),
        Row(L_OBGetBorder),
        Row(L_OBGetBackgroundColor),
        Row(L_OBGetPosition),
        Row(L_OBGetSize),
        Row(L_OBGetWrapping),
        Row(L_OBGetDistanceFromText),
        Row(L_OBGetColumns),
        Row(L_OBGetLineType),
        Row(L_OBGetRelativeToParId),
        Row(L_OBNextBoxId),
        Row(L_OBPrevBoxId),
        Row(L_OBGetAbsPosition),
        Row(L_OBGetColorBehind),
        Row(L_OBGetFlags),
        Row(L_OBGetShadow),
        Row(L_OBGetPattern),
        Row(L_OBGetRoundCorner),
        Row(L_OBGetTextDirection),
        Row(L_OHFCreateParPicIterator, {1}),
        Row(L_OHFNextParPicId),
        Row(L_OHFPrevParPicId),
        Row(L_OHFGetNumberOfParPic),
        Row(L_OHFCreateBoxRuleLineIterator, {1}),
        Row(L_OHFNextBoxId),
        Row(L_OHFPrevBoxId),
        Row(L_OHFNextHeadBoxId),
        Row(L_OHFNextRuleLineId),
        Row(L_OHFPrevRuleLineId),
        Row(L_OHFNextBoxRuleLineId),
        Row(L_OHFPrevBoxRuleLineId),
        Row(L_OHFGetNumberOfBox),
        Row(L_OHFGetNumberOfRuleLine),
        Row(L_OHFGetNumberOfBoxRuleLine),
        // VantuOutPara.h
        Row(L_OPNextTextlikeId),
        Row(L_OPGetNumberOfTextlike),
        Row(L_OPGetDParaAttrId),
        Row(L_OPNextRelativeId),
        Row(L_OPGetNumberOfRelative),
        Row(L_OPNextFieldCode),
        Row(L_OPNextCrossRefId),
        Row(L_OPNextWordInfoId),
        Row(L_OPIsFormInPara),
        Row(L_OPGetText),
        Row(L_OPGetTextLength),
        Row(L_OPNextTextRun),
        Row(L_OPGetTextRunText),
        Row(L_OPGetTextRunFormat),
        Row(L_OPGetTextRunFontId),
        Row(L_OPGetTextRunFontSize, {2}),
        Row(L_OPGetTextRunFontStyle, {2}),
        Row(L_OPGetTextRunUnderline, {2}),
        Row(L_OPGetTextRunStrikethrough, {2}),
        Row(L_OPGetTextRunForegroundColor, {2}),
        Row(L_OPGetTextRunBackgroundColor, {2}),
        Row(L_OPGetTextRunSubSuperScript, {2}),
        Row(L_OPGetTextRunLanguage, {2}),
        Row(L_OPGetTextRunCharSpacing, {2}),
        Row(L_OPGetTextRunFontScale, {2}),
        Row(L_OPGetTextRunTextDirection, {2}),
        Row(L_OPGetTextRunFontVariant, {2}),
        Row(L_OPGetTextRunCharStyle),
        Row(L_OPGetTextRunMakeUpBits),
        Row(L_OPGetTextRunFirstMakeUpBits),
        Row(L_OPGetParFormat),
        Row(L_OPGetTabs),
        Row(L_OPNextTab),
        Row(L_OPGetAlignment, {2}),
        Row(L_OPGetRightIndent, {2}),
        Row(L_OPGetLeftIndent, {2}),
        Row(L_OPGetFirstLineIndent, {2}),
        Row(L_OPGetSpaceBefore, {2}),
        Row(L_OPGetSpaceAfter, {2}),
        Row(L_OPGetLineSpacing, {2}),
        Row(L_OPGetPagination, {2}),
        Row(L_OPGetBullets, {2}),
        Row(L_OPGetDropCap, {2}),
        Row(L_OPGetParStyle),
        // VantuOutPicture.h
        Row(L_OPIGetImage),
        Row(L_OPIGetSize),
        Row(L_OPIGetImgInfo),
        Row(L_OPIGetHImg),
        Row(L_OPIGetImgArea, {3}),
        Row(L_OPIGetDpi),
        Row(L_OPIGetPixelDepth),
        Row(L_OPIGetEmbedded),
        Row(L_OPIGetFillerColor),
        Row(L_OPIGetAlignment, {2}),
        Row(L_OPIGetLeftIndent, {2}),
        Row(L_OPIGetRightIndent, {2}),
        Row(L_OPIGetSpaceBefore, {2}),
        Row(L_OPIGetSpaceAfter, {2}),
        Row(L_OPIGetPagination, {2}),
        Row(L_ORLGetLineAttr),
        Row(L_ORLGetDirection),
        Row(L_ORLGetPosition),
        Row(L_ORLGetLength),
        Row(L_ORLGetAbsPosition),
        Row(L_ORLGetRelativeToParId),
        // VantuOutSection.h
        Row(L_OSCreateParPicTableIterator, {1}),
        Row(L_OSNextParPicTableId),
        Row(L_OSPrevParPicTableId),
        Row(L_OSGetNumberOfParPicTable),
        Row(L_OSCreateBoxRuleLineIterator, {1}),
        Row(L_OSNextBoxId),
        Row(L_OSPrevBoxId),
        Row(L_OSNextHeadBoxId),
        Row(L_OSNextRuleLineId),
        Row(L_OSPrevRuleLineId),
        Row(L_OSNextBoxRuleLineId),
        Row(L_OSPrevBoxRuleLineId),
        Row(L_OSGetNumberOfBox),
        Row(L_OSGetNumberOfRuleLine),
        Row(L_OSGetNumberOfBoxRuleLine),
        Row(L_OSGetStartProperty),
        Row(L_OSGetHdrPosition),
        Row(L_OSGetFooterPosition),
        Row(L_OSGetHdr),
        Row(L_OSGetFooter),
        Row(L_OSIsDifferentHdrFooterFirstPage),
        Row(L_OSIsDifferentHdrFooterOddEvenPage),
        Row(L_OSGetPageSize),
        Row(L_OSGetColumns),
        Row(L_OSGetMargins),
        Row(L_OSGetLineType),
        Row(L_OSGetGrid),
        Row(L_OSGetDoubleSide),
        Row(L_OSGetOutputFileName),
        Row(L_OSGetBackgroundColor),
        Row(L_OSGetStartPageNumber),
        Row(L_OSGetTextDirection),
        Row(L_OSGetLineNumbering),
        Row(L_OSGetOLineNumbering),
        // VantuOutTable.h
        Row(L_OTGetRows),
        Row(L_OTGetCols),
        Row(L_OTGetRowColNumber),
        Row(L_OTGetBorderStyle),
        Row(L_OTGetCell),
        Row(L_OTGetCellInGrid),
        Row(L_OTNextCell),
        Row(L_OTNextRelativeId),
        Row(L_OTGetNumberOfRelative),
        Row(L_OTGetLeftIndent),
        Row(L_OTGetRightIndent),
        Row(L_OTGetSpaceBefore),
        Row(L_OTGetSpaceAfter),
        Row(L_OTGetAlignment),
        Row(L_OTGetPagination, {2}),
        Row(L_OCGetRowRange),
        Row(L_OCGetColRange),
        Row(L_OCIsMerged),
        Row(L_OCGetBackgroundColor),
        Row(L_OCCreateParPicIterator, {1}),
        Row(L_OCNextParPicId),
        Row(L_OCPrevParPicId),
        Row(L_OCGetNumberOfParPic),
        Row(L_OCGetInnerMargins),
        Row(L_OCGetVertAlignment),
        Row(L_OCGetLeftLeader),
        Row(L_OCGetRightLeader),
        Row(L_OCGetType),
        Row(L_OCGetAlignment),
        Row(L_OCGetTextDirection),
        // VantuOutput.h
        Row(L_ODGetVersion),
        Row(L_ODCreateSectionIterator, {1}),
        Row(L_ODNextSectionId),
        Row(L_ODPrevSectionId),
        Row(L_ODGetNumberOfSection),
        Row(L_ODCreateDParaAttrIterator, {1}),
        Row(L_ODNextDParaAttrId),
        Row(L_ODPrevDParaAttrId),
        Row(L_ODGetNumberOfDParaAttr),
        Row(L_ODGetForcedCharFormat),
        Row(L_ODGetForcedFontId),
        Row(L_ODGetForcedParFormat),
        Row(L_ODGetForcedTabs),
        Row(L_ODGetForcedDropCap, {2}),
        Row(L_ODGetDefaultTab),
        Row(L_ODCreateCharStyleIterator, {1}),
        Row(L_ODNextCharStyleId),
        Row(L_ODPrevCharStyleId),
        Row(L_ODGetNumberOfCharStyle),
        Row(L_ODCreateParStyleIterator, {1}),
        Row(L_ODNextParStyleId),
        Row(L_ODPrevParStyleId),
        Row(L_ODGetNumberOfParStyle),
        Row(L_ODGetIsWordInfo),
        Row(L_ODGetIsCrossRef),
        Row(L_ODGetIsFieldCode),
        Row(L_ODGetIsCharStyle),
        Row(L_ODGetIsParaStyle),
        Row(L_ODGetDefCodePage),
        // VantuPage.h
        Row(L_PGGetPhysicalPage),
        Row(L_PGGetLogicalPage),
        Row(L_PGGetVersion),
        Row(L_PGGetStatistics),
        Row(L_PGGetPageState),
        Row(L_PGIsBlankPage),
        Row(L_PGIsCompletedPage),
        Row(L_PGGetLanguages),
        Row(L_PGGetBackgroundColor),
        Row(L_PGGetLangGroup),
        Row(L_PGGetTextDirection),
        // VantuPhysImages.h
        Row(L_PIGetImgInfo),
        Row(L_PIGetHImg),
        Row(L_PIGetOCRHImg),
        Row(L_PIGetImgArea, {3}),
        Row(L_PIGetRectHImg),
        Row(L_PIGetRectImgArea, {3}),
        Row(L_PIGetShapeHImg),
        Row(L_PZGetImgInfo),
        Row(L_PZGetImgArea, {3}),
        Row(L_PZGetHImg),
        Row(L_PZGetShapeHImg),
        // VantuPhysLists.h
        Row(L_PPGCreatePZoneIterator, {1}),
        Row(L_PPGNextPZoneId),
        Row(L_PPGPrevPZoneId),
        Row(L_PPGGetNumberOfPZone),
        Row(L_PPGCreatePImageIterator, {1}),
        Row(L_PPGNextPImageId),
        Row(L_PPGPrevPImageId),
        Row(L_PPGGetNumberOfPImage),
        Row(L_PPGCreatePRuleLineIterator, {1}),
        Row(L_PPGNextPRuleLineId),
        Row(L_PPGPrevPRuleLineId),
        Row(L_PPGGetNumberOfPRuleLine),
        Row(L_PPGCreatePFontIterator, {1}),
        Row(L_PPGNextPFontId),
        Row(L_PPGPrevPFontId),
        Row(L_PPGGetNumberOfPFont),
        Row(L_PPGCreatePFrameIterator, {1}),
        Row(L_PPGNextPFrameId),
        Row(L_PPGPrevPFrameId),
        Row(L_PPGGetNumberOfPFrame),
        Row(L_PRLGetLineAttr),
        Row(L_PRLGetOrigPosition),
        Row(L_PRLGetPosition),
        Row(L_PRLGetStatus),
        Row(L_PFGetPFont),
        Row(L_PFGetFontName),
        Row(L_PFGetScale),
        Row(L_PFRGetShape),
        Row(L_PFRGetBorder),
        Row(L_PFRGetBackgroundColor),
        Row(L_PFRGetFrameType),
        Row(L_PFRCreatePFrameIterator, {1}),
        Row(L_PFRNextPFrameId),
        Row(L_PFRPrevPFrameId),
        Row(L_PFRGetNumberOfPFrame),
        Row(L_PIGetFileImage),
        Row(L_PIGetAppPageId),
        // VantuPhysPage.h
        Row(L_PPGGetPageSize),
        Row(L_PPGGetMargin),
        Row(L_PPGGetRotation),
        Row(L_PPGGetAlternatives),
        Row(L_PPGGetLetters),
        Row(L_PPGGetNumberOfLetters),
        Row(L_PPGGetLettersRange),
        Row(L_PPGGetMakeUpBits),
        // VantuPhysZones.h
        Row(L_PZGetType),
        Row(L_PZGetOrigin),
        Row(L_PZGetShape),
        Row(L_PZGetPImageId),
        Row(L_PZGetRange),
        Row(L_PZGetPTableId),
        Row(L_PZGetLanguage),
        Row(L_PZGetBackgroundColor),
        Row(L_PZGetAppZoneId),
        Row(L_PZGetLObjId),
        Row(L_PZGetRODNumber),
        Row(L_PZGetSectionNumber),
        Row(L_PZGetWholePara),
        Row(L_PZGetTextDirection),
        Row(L_PZGetFilter),
        Row(L_PZGetControlBits),
        Row(L_PZGetFillingMethod),
        Row(L_PZGetRecognitionModule),
        Row(L_PZGetUserDictionarySectionName),
        Row(L_PZGetZoneName),
        Row(L_PTGetRows),
        Row(L_PTGetCols),
        Row(L_PTGetRowColNumber),
        Row(L_PTGetPCell),
        Row(L_PTGetPCellInGrid),
        Row(L_PTNextPCell),
        Row(L_PTGetBorderStyle),
        Row(L_PTGetShape),
        Row(L_PTGetTableType),
        Row(L_PCGetShape),
        Row(L_PCGetRowRange),
        Row(L_PCGetColRange),
        Row(L_PCIsMerged),
        Row(L_PCGetBackgroundColor),
        Row(L_PCGetTextDirection),
        Row(L_PCGetRange),
        Row(L_PPGNextPWordInfoId, {2}),
        Row(L_PPGGetNumberOfPWordInfo),
        Row(L_PWIGetShape),
        Row(L_PWINextAlternativeWord),
        Row(L_PWIGetNumberOfAlternativeWord),
        Row(L_PWIGetRange),
        Row(L_PWIGetFlags),
        // VantuStorage.h
        Row(L_GetVantuVersion),
        Row(L_GetLastError, {0, 1, 2, 3, 4}),
        Row(L_GetVantuStoragePath),
        Row(L_GetFromScratch),
        Row(L_SGetLogicalDocument),
        Row(L_SGetOutputDocument),
        Row(L_SGetVirtualPage),
        Row(L_SGetVersion),
        // VantuStream.h
        Row(L_GetStreamHdr, {1, 2, 3}),
        Row(L_NextObj, {1, 2, 3, 4, 5}),
        Row(L_ObjBinData, {1}),
        Row(L_ObjStrData),
        Row(L_GetIndexTableHdr, {1, 2, 3}),
        Row(L_NextIndex, {1, 2, 3, 4}),
        Row(L_NextDeletedObj, {1, 2}),
    };
    // Safe to return by reference because the vector is static and lives until the program ends.
    return rows;
}
#undef Row

// Goes through each output of each row and calls the function with just that output null.
// Functions without an object are called once. For the others the zoo's objects are tried until
// one is not refused for its type, because the table does not say which family a function belongs
// to.
TEST_F(Handles, EveryNullOutArgumentIsRefused) {
    // Counts pairs of function and output, not functions: a getter with a value and a flag adds 2.
    // Calls whose result is not checked are counted as well.
    size_t checked = 0;
    for (const OutRow& row : OutRows()) {
        for (size_t at : row.outs) {
            // Looks for the parameter position itself. For L_GetLastError the positions 0 to 4 are
            // all listed, so none of its calls is held to a result code, while for L_OPIGetImgArea
            // only position 3 is exempt.
            const bool mayBeNull =
                std::find(row.mayBeNull.begin(), row.mayBeNull.end(), at) != row.mayBeNull.end();
            if (!row.takesObject) {
                // The 0 is never seen by the function, as its first parameter is not an object
                // identifier.
                const RECERR rc = row.call(0, at);
                // Three outcomes: a function without a result has nothing to compare, an output
                // that may be null is free to give another code, and for the rest
                // L_ERROR_PARAMETER is required. In the first two cases the call still shows that
                // the function returns from a null pointer without crashing.
                if (!mayBeNull && rc != kNoResult) { EXPECT_EQ(rc, L_ERROR_PARAMETER) << row.name << " out " << at; }
                ++checked;
                continue;
            }
            // The object of the function's family: the first one not refused for its type.
            bool ran = false;
            // Objects come in the order of their types. A function that checks the object first
            // answers L_ERROR_OBJTYPE until its own family comes up. One that checks the pointer
            // first answers L_ERROR_PARAMETER on the very first object, and the search ends there.
            for (auto [type, id] : zoo->All()) {
                const RECERR rc = row.call(id, at);
                // This is the only code that continues the search. Any other result, a wrong one
                // included, counts as the function's answer and is judged below, so a failure is
                // not hidden by a later object.
                if (rc == L_ERROR_OBJTYPE) continue;
                // The type is part of the message because the table does not name it; it tells
                // which object the search had reached when the answer came.
                if (!mayBeNull) { EXPECT_EQ(rc, L_ERROR_PARAMETER) << row.name << " out " << at << " on type " << type; }
                ran = true;
                // One object is enough. Going on would only bring further refusals for the type,
                // or repeat the same check on an object the function accepts too.
                break;
            }
            // Fails when each object was refused for its type, which means that the zoo holds none
            // the function accepts. The remedy is then to add such an object in Zoo::Fill, since
            // otherwise the null check of this function would not have been reached.
            EXPECT_TRUE(ran) << row.name << ": no object of its family";
            ++checked;
        }
    }
    // Guards against a table that quietly tests less than it seems to. If kIsOut stopped
    // recognising a kind of pointer, or many rows were dropped, the loops would still pass with
    // fewer calls; at least 851 pairs are required here. The bound is a lower one, so new rows do
    // not disturb it.
    EXPECT_GT(checked, 850u);
    // The one out-argument the table cannot tell from a handle: it is typed void*.
    EXPECT_EQ(L_PGGetPlenkGuid(zoo->Of(OBJTYP_PAGEHDR), nullptr), L_ERROR_PARAMETER);
}

} // namespace
