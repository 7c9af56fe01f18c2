// Keeps an ordered list of object identifiers and turns the objects behind them into one running
// text with offsets from 0. Each numbered iterator entry has two independent cursors: one for
// stepping over plain identifiers, one for the text walk. The walk opens an object, holds it and
// its two pages, asks the installed range function for its letters and reads text runs from the
// logical page. ResetTextIterator starts the walk, then OpenNextTextlike or NextTextRun moves it
// on; the getters describe the object opened last. The range functions and text run services are
// process-wide and must be installed before an object with text is reached.
#define VANTU_UNIT "LTextlikeList"

#include "blocks/LTextlikeList.h"

#include <utility>

#include "codec/ErrorUtil.h"
#include "codec/FirstFailure.h"
#include "codec/LObjData.h"
#include "core/LPageHdr.h"
#include "core/LogOnly.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"

// The identifiers live in the object-identifier list underneath; the two cursors of every iterator
// entry are cursors registered with it, so its removal rule keeps them off every identifier that
// leaves, whichever path takes it out.

namespace vantu {

namespace {

constexpr uint32_t kFirstRangeType = OBJTYP_LFORMGROUP; // 56 to 59, with 26 and 31
constexpr size_t kEntryStep = 16;

// Shared by every list. A null slot makes OpenNext fail with "No text services" when it meets an
// object of that type.
TextlikeRangeFn g_ranges[4 + 2] = {}; // 26, 31, 56, 57, 58, 59
TextRunServices g_runs;

// Maps a type to its index in g_ranges: 26 gives 0, 31 gives 1, and 58 gives 2 + (58 - 56) = 4.
// Any other type gives -1, which must not be used as an index.
int RangeSlot(uint32_t type) {
    if (type == OBJTYP_LPARA) return 0;
    if (type == OBJTYP_LTEXTLINE) return 1;
    if (type >= kFirstRangeType && type <= OBJTYP_LINPUTLINE)
        return 2 + static_cast<int>(type - kFirstRangeType);
    return -1;
}

} // namespace

// Returns the function installed before, so that a caller can put it back. Null can mean an empty
// slot or a type that takes no range function; in the second case nothing is stored.
TextlikeRangeFn SetTextlikeRange(uint32_t type, TextlikeRangeFn range) {
    int slot = RangeSlot(type);
    return slot < 0 ? nullptr : std::exchange(g_ranges[slot], range);
}

// Swaps the whole set at once. A run still open is later released through the set installed at
// that moment, not the one that created it, so swap only while no walk has a run open.
TextRunServices SetTextRunServices(const TextRunServices& services) {
    return std::exchange(g_runs, services);
}

} // namespace vantu

namespace {

// These identifiers stand for a character and have no object to hold: OpenNext neither locks them
// nor looks up their pages.
bool IsConstant(uint32_t type) { return type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE; }

// Runs one step of a release, keeping the first failure and dropping the later ones. A first
// failure that is no CLError becomes the list failure at once.
template <class F> void Attempt(vantu::FirstFailure& failures, F&& step) {
    failures.Run(step);
    if (!failures.TakeOther()) return;
    // Raised and caught on the spot only to obtain a CLError that the failure record can keep.
    try {
        V_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, 0);
    } catch (CLError* e) {
        failures.Keep(e);
    }
}

[[noreturn]] void NoServices(_LS_OBJID id, int line) {
    ::vantu::Raise(L_FERROR_INTERNAL, "No text services", id, VANTU_UNIT, line);
}

// A set with even one empty function counts as none. ReleaseTextRun does not come through here, so
// that cleaning up never fails for want of services.
const vantu::TextRunServices& Runs(_LS_OBJID id, int line) {
    const vantu::TextRunServices& s = vantu::g_runs;
    if (!s.create || !s.initInRange || !s.setEndOfTextRun || !s.setEndOfTextRunBeforeMakeUp || !s.next ||
        !s.release)
        NoServices(id, line);
    return s;
}

// Offsets wrap instead of overflowing: letter ranges come from the objects and are not checked.
int32_t Offset(int32_t start, int32_t length) {
    // For example 2147483647 and 1 give -2147483648, where a signed addition would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(length));
}

} // namespace

// ---- construction -------------------------------------------------------------------------------

CLTextlikeList::CLTextlikeList(CVantuObjList* table) : CIdList(table) {}

CLTextlikeList::~CLTextlikeList() {
    // Entries still in use here were never given to DeleteIterator. Their locks are returned while
    // the list underneath still exists, and failures are only logged because a destructor must not
    // throw.
    for (IterEntry& e : m_iterators) {
        if (!e.inUse) continue;
        try {
            ReleaseAll(e);
        } catch (CLError* err) {
            vantu::LogOnly(VANTU_UNIT, __LINE__, err->GetErrorString(), err->GetErrorId(), err->GetObjId());
            err->Erase();
        } catch (...) {
            vantu::LogOnly(VANTU_UNIT, __LINE__, "", L_FERROR_INTERNAL, 0);
        }
        vantu::LogOnly(VANTU_UNIT, __LINE__, "Don't delete Iterator", L_ERROR_CALL, 0);
        // The cursors go with the entry, so the list underneath has no leak of its own to report.
        CIdList::DeleteIterator(e.idCursor);
        CIdList::DeleteIterator(e.textCursor);
        e.inUse = false;
    }
}

// ---- the identifiers ----------------------------------------------------------------------------

void CLTextlikeList::Add(_LS_OBJID id) {
    V_GUARD_LIST({
        m_entries.push_back(id);
        AfterAdd();
    });
}

// An afterId of 0 puts the new identifier at the front.
void CLTextlikeList::InsertAfter(_LS_OBJID afterId, _LS_OBJID id) {
    V_GUARD_LIST({
        if (afterId == 0) {
            m_entries.push_front(id);
            AfterAdd();
            return;
        }
        Pos after = Find(afterId);
        if (after == m_entries.end()) V_RAISE(L_ERROR_OBJID, "Id not found", afterId);
        if (!IsLive(*after)) {
            // The vanished identifier leaves the list before the failure is raised, so this call
            // changes the list even though it fails and inserts nothing.
            Erase(after);
            V_RAISE(L_ERROR_PARAMETER, "Object was deleted", afterId);
        }
        m_entries.insert(std::next(after), id);
        AfterAdd();
    });
}

// Exchanges the two values in place and moves no position: in A, B, C, changing A and C gives C,
// B, A. A cursor therefore keeps its place and finds the other identifier there.
void CLTextlikeList::ChangeOrder(_LS_OBJID id1, _LS_OBJID id2) {
    V_GUARD_LIST({
        Pos first = Find(id1);
        if (first == m_entries.end()) V_RAISE(L_ERROR_OBJID, "Id not found", id1);
        if (!IsLive(*first)) {
            Erase(first);
            V_RAISE(L_ERROR_PARAMETER, "Object was deleted", id1);
        }
        Pos second = Find(id2);
        if (second == m_entries.end()) V_RAISE(L_ERROR_OBJID, "Id not found", id2);
        if (!IsLive(*second)) V_RAISE(L_ERROR_PARAMETER, "Object was deleted", id2);
        *first = id2;
        *second = id1;
    });
}

// Drops every identifier that is no longer live before counting, so the call can shrink the list.
// The next position is taken before Erase, which makes the current one unusable.
uint32_t CLTextlikeList::GetCount() {
    return V_GUARD_LIST({
        for (Pos p = m_entries.begin(); p != m_entries.end();) {
            Pos next = std::next(p);
            if (!IsLive(*p)) Erase(p);
            p = next;
        }
        return static_cast<uint32_t>(m_entries.size());
    });
}

// Gives 0 when there is no table or no such object. The list itself is left as it is, vanished
// identifiers included.
void CLTextlikeList::GetFirstLParaId(_LS_OBJID& id) {
    V_GUARD_LIST({
        id = 0;
        if (!m_table) return;
        for (const _LS_OBJID stored : m_entries) {
            const _LS_OBJID out = vantu::ObjIdTraits::Output(m_table, stored);
            if (m_table->GetObjType(out) == OBJTYP_LPARA) {
                id = out;
                return;
            }
        }
    });
}

// ---- iterator entries ---------------------------------------------------------------------------

CLTextlikeList::IterEntry& CLTextlikeList::Use(int32_t index) {
    // Shares the checks of the const form; the cast is allowed because the list is not const here.
    return const_cast<IterEntry&>(std::as_const(*this).Use(index));
}

// Refuses a freed entry as well as an index out of range. It cannot detect an old index whose
// entry has since been given to a new iterator.
const CLTextlikeList::IterEntry& CLTextlikeList::Use(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_iterators.size() ||
        !m_iterators[static_cast<size_t>(index)].inUse)
        V_RAISE(L_ERROR_PARAMETER, "Unknown iterator", 0);
    return m_iterators[static_cast<size_t>(index)];
}

// Takes the lowest free entry, so indexes are reused; with 16 entries all in use the table grows
// to 32 and the new index is 16. Only the identifier cursor is initialised here: call
// ResetTextIterator before a text walk.
void CLTextlikeList::CreateIterator(int32_t& index) {
    V_GUARD_LIST({
        size_t at = 0;
        while (at < m_iterators.size() && m_iterators[at].inUse) ++at;
        if (at == m_iterators.size()) {
            // Keeps every index within int32_t, the type callers receive.
            if (m_iterators.size() + vantu::kEntryStep > static_cast<size_t>(INT32_MAX))
                V_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, 0);
            // Done before any cursor is created, so a failed allocation leaves no cursor behind.
            m_iterators.resize(m_iterators.size() + vantu::kEntryStep);
        }
        L_ITERATOR idCursor = nullptr, textCursor = nullptr;
        CIdList::CreateIterator(&idCursor);
        try {
            CIdList::CreateIterator(&textCursor);
        } catch (...) {
            // The first cursor is not in an entry yet, so nothing else would ever delete it.
            CIdList::DeleteIterator(idCursor);
            throw;
        }
        IterEntry& e = m_iterators[at];
        e = IterEntry{};
        e.idCursor = idCursor;
        e.textCursor = textCursor;
        e.inUse = true;
        CIdList::InitIterator(idCursor, false);
        index = static_cast<int32_t>(at);
    });
}

// An unknown or already freed index is ignored here, whereas the other calls on an entry raise
// "Unknown iterator".
void CLTextlikeList::DeleteIterator(int32_t index) {
    V_GUARD_LIST({
        if (index < 0 || static_cast<size_t>(index) >= m_iterators.size()) return;
        IterEntry& e = m_iterators[static_cast<size_t>(index)];
        if (!e.inUse) return;
        // The entry is freed whatever the releases meet; the first failure is reported after.
        vantu::FirstFailure failure;
        Attempt(failure, [&] { ReleaseAll(e); });
        CIdList::DeleteIterator(e.idCursor);
        CIdList::DeleteIterator(e.textCursor);
        e = IterEntry{};
        failure.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
    });
}

// Restarts only the walk done by Next; a text walk on the same entry keeps its place.
void CLTextlikeList::InitIterator(int32_t index) {
    V_GUARD_LIST({ CIdList::InitIterator(Use(index).idCursor, false); });
}

bool CLTextlikeList::Next(_LS_OBJID& id, int32_t index) {
    return V_GUARD_LIST({ return Step(id, Use(index).idCursor, true, true); });
}

// ---- holding objects ----------------------------------------------------------------------------

bool CLTextlikeList::Hold(Held& held, _LS_OBJID id) {
    // Leaves two locks on the object, one from GetObject and one from Lock, which Release returns
    // as a pair. The target must be empty, since it is overwritten without being released. False
    // means a zero identifier or no object, and the caller picks the error.
    if (id == 0) return false;
    CVantuObject* object = m_table->GetObject(id);
    if (!object) return false;
    try {
        m_table->Lock(id);
    } catch (...) {
        // Returns the lock taken by GetObject. A failure here is dropped so that the failure of
        // Lock is the one reported.
        try {
            m_table->Unlock(id);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        throw;
    }
    held.object = object;
    held.id = id;
    return true;
}

void CLTextlikeList::Release(Held& held) {
    if (!held.object) return;
    // The holder is emptied before the unlocks, so a failing unlock cannot lead to the same object
    // being released again later.
    const _LS_OBJID id = std::exchange(held, Held{}).id;
    m_table->Unlock(id);
    m_table->Unlock(id);
}

// Needs the logical page still held, because the run belongs to it. The stored index becomes -1
// first, so a run is released at most once.
void CLTextlikeList::ReleaseTextRun(IterEntry& e) {
    const int32_t iterator = std::exchange(e.textRunIterator, -1);
    if (iterator < 0 || !e.logicalPage.object) return;
    if (vantu::g_runs.release) vantu::g_runs.release(*e.logicalPage.object, iterator);
}

// The run goes before the page it lives on; the other way round ReleaseTextRun would find no page
// and skip the release.
void CLTextlikeList::ReleaseLogicalPage(IterEntry& e) {
    vantu::FirstFailure failure;
    Attempt(failure, [&] { ReleaseTextRun(e); });
    Attempt(failure, [&] { Release(e.logicalPage); });
    failure.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
}

// Every step runs even if an earlier one failed, and the offsets are back at 0 before the first
// failure is raised.
void CLTextlikeList::ReleaseAll(IterEntry& e) {
    vantu::FirstFailure failure;
    Attempt(failure, [&] { ReleaseLogicalPage(e); });
    Attempt(failure, [&] { Release(e.physicalPage); });
    Attempt(failure, [&] { Release(e.textlike); });
    e.current = 0;
    e.textStart = 0;
    e.textEnd = 0;
    e.type = 0;
    failure.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
}

// Finds the pages through the header object of the page list that the identifier's page part
// selects. Both holders must be empty on entry.
void CLTextlikeList::HoldPages(IterEntry& e, _LS_OBJID id) {
    CVantuObjList* pages = m_table->GetPageList(VantuIdPage(id));
    const uint32_t headerId = pages ? pages->GetHeaderLocalId() : 0;
    if (headerId == 0) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", id);
    CVantuObject* opened = pages->GetObject(headerId);
    auto* header = dynamic_cast<CLPageHeader*>(opened);
    if (!header) {
        // An object of another type was still opened, so its lock has to be returned before
        // raising.
        if (opened) pages->Unlock(headerId);
        V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", id);
    }
    e.physicalPageId = header->GetPhysicalPage();
    e.logicalPageId = header->GetLogicalPage();
    // The header is given back only after its pages are held, so the page's table is not let go
    // (and perhaps closed) between the two.
    vantu::FirstFailure failure;
    // If only the logical page fails, the physical one stays held in the entry. The next object
    // that is no constant finds no logical page and so releases both before trying again.
    Attempt(failure, [&] {
        if (!Hold(e.physicalPage, e.physicalPageId)) V_RAISE(L_ERROR_OBJID, "Bad localId", e.physicalPageId);
        if (!Hold(e.logicalPage, e.logicalPageId)) V_RAISE(L_ERROR_OBJID, "Bad localId", e.logicalPageId);
    });
    Attempt(failure, [&] { pages->Unlock(headerId); });
    failure.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
}

// ---- the text walk ------------------------------------------------------------------------------

void CLTextlikeList::ResetTextIterator(int32_t index) {
    // The cursor is set back before the releases, so the walk starts over even when one of them
    // fails.
    V_GUARD_LIST({
        IterEntry& e = Use(index);
        CIdList::InitIterator(e.textCursor, false);
        ReleaseAll(e);
    });
}

// The run's index is stored as soon as it exists, so a failure in the later calls still lets
// ReleaseTextRun find it. The end conditions are set on the page each time a run starts.
void CLTextlikeList::StartTextRun(IterEntry& e) {
    const vantu::TextRunServices& runs = Runs(e.current, __LINE__);
    CVantuObject& page = *e.logicalPage.object;
    e.textRunIterator = runs.create(page);
    runs.initInRange(page, e.textRunIterator, e.range);
    runs.setEndOfTextRun(page, m_endOfRunBits, m_endOfRunAtTab);
    runs.setEndOfTextRunBeforeMakeUp(page, m_endBeforeMakeUpBits);
}

// Opens the next object and places it after the previous one. From 0, a paragraph with range {10,
// 15} takes 0 to 5, a tab 5 to 6 and a text line with range {0, 3} 6 to 9. At the end of the list
// everything is released, but the text offsets keep their last values.
bool CLTextlikeList::OpenNext(IterEntry& e) {
    _LS_OBJID id = 0;
    // The step drops the vanished identifiers it meets (when there is a table) and moves past the
    // one it yields, so a failure below leaves the cursor after the identifier concerned.
    if (!Step(id, e.textCursor, true, true)) {
        vantu::FirstFailure failure;
        Attempt(failure, [&] { Release(e.textlike); });
        e.current = 0;
        e.type = 0;
        e.range = {-1, -1};
        Attempt(failure, [&] { Release(e.physicalPage); });
        Attempt(failure, [&] { ReleaseLogicalPage(e); });
        failure.Rethrow(VANTU_UNIT, __LINE__, L_FERROR_INTERNAL, ::vantu::kListFailure);
        return false;
    }
    if (!m_table) V_RAISE(L_FERROR_INTERNAL, "No object list", id);

    e.type = m_table->GetObjType(id);
    const bool constant = IsConstant(e.type);
    // Pages are kept only when they are held and belong to the page of the object before.
    const bool samePage = e.logicalPage.object && VantuIdPage(id) == VantuIdPage(e.current);
    if (!constant && !samePage) {
        Release(e.textlike);
        Release(e.physicalPage);
        ReleaseLogicalPage(e);
        HoldPages(e, id);
    }
    e.current = id;
    // Needed for constants and for objects on the same page, which skip the block above; after
    // that block it does nothing.
    Release(e.textlike);
    if (!constant && !Hold(e.textlike, id)) V_RAISE(L_ERROR_OBJID, "Textlike not exist", id);

    switch (e.type) {
    case OBJTYP_CONST_TAB:
    case OBJTYP_CONST_NEWLINE:
        // The pages stay held across a constant; only the run ends. Its letter range becomes
        // empty, yet it takes one place in the text.
        ReleaseTextRun(e);
        e.range.first = e.range.last;
        e.textStart = e.textEnd;
        e.textEnd = Offset(e.textEnd, 1);
        break;
    case OBJTYP_LPARA:
    case OBJTYP_LTEXTLINE:
    case OBJTYP_LFORMGROUP:
    case OBJTYP_LCHECKBOX:
    case OBJTYP_LCIRCLETEXT:
    case OBJTYP_LINPUTLINE: {
        ReleaseTextRun(e);
        // Each type listed in these cases must have a slot in RangeSlot, or the index would be -1.
        const vantu::TextlikeRangeFn rangeOf = vantu::g_ranges[vantu::RangeSlot(e.type)];
        if (!rangeOf) NoServices(id, __LINE__);
        e.range = rangeOf(*e.textlike.object);
        e.textStart = e.textEnd;
        e.textEnd = Offset(e.textStart, e.range.last - e.range.first);
        StartTextRun(e);
        break;
    }
    // Fill graphics take no room in the text: start and end become equal, and the following object
    // begins at the same offset.
    case OBJTYP_LFILLGRAPHICS:
        ReleaseTextRun(e);
        e.textStart = e.textEnd;
        break;
    default:
        ReleaseTextRun(e);
        break;
    }
    return true;
}

bool CLTextlikeList::OpenNextTextlike(int32_t index) {
    return V_GUARD_LIST({ return OpenNext(Use(index)); });
}

// Yields the next run in text offsets. Found is 0 only at the end of the list; a tab or newline
// gives 1 with an empty range. A five-letter paragraph, a tab and a three-letter line, each object
// one run, yield {0, 5}, {5, 5} and {6, 9}.
void CLTextlikeList::NextTextRun(_LS_COUNTRANGE& range, uint32_t& found, int32_t index) {
    V_GUARD_LIST({
        IterEntry& e = Use(index);
        if (!e.logicalPage.object) {
            if (!OpenNext(e)) {
                found = 0;
                return;
            }
            // Without a logical page after a successful step, the object is a constant met before
            // any page was held, since other objects hold their pages or raise.
            if (!e.logicalPage.object) {
                found = 1;
                range = {e.textStart, e.textStart};
                return;
            }
        }
        found = 1;
        for (;;) {
            _LS_COUNTRANGE piece{0, 0};
            // The index is -1 after a constant or fill graphics, which leads straight on to the
            // next object.
            if (e.textRunIterator >= 0 && e.logicalPage.object &&
                Runs(e.current, __LINE__).next(*e.logicalPage.object, e.textRunIterator, piece)) {
                // Only the length of the piece counts: a piece {12, 15} at text start 2 becomes
                // {2, 5}.
                const int32_t n = static_cast<int32_t>(static_cast<uint32_t>(piece.last) -
                                                       static_cast<uint32_t>(piece.first));
                range = {e.textStart, Offset(e.textStart, n)};
                e.textStart = range.last;
                return;
            }
            if (!OpenNext(e)) {
                found = 0;
                return;
            }
            // Other objects go round the loop again to fetch their first run, so one without runs
            // is passed over silently.
            if (IsConstant(e.type)) {
                found = 1;
                range = {e.textStart, e.textStart};
                return;
            }
        }
    });
}

// Applies to every iterator of the list, but only from the next object whose run is started; a run
// already open keeps its conditions.
void CLTextlikeList::SetEndOfTextRun(uint32_t makeUpBits, uint32_t atTab) {
    m_endOfRunBits = makeUpBits;
    m_endOfRunAtTab = atTab;
}

void CLTextlikeList::SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits) { m_endBeforeMakeUpBits = makeUpBits; }

// ---- the state of an entry ----------------------------------------------------------------------

bool CLTextlikeList::IsConstTab(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).type == OBJTYP_CONST_TAB; });
}
bool CLTextlikeList::IsConstNewLine(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).type == OBJTYP_CONST_NEWLINE; });
}
uint32_t CLTextlikeList::GetObjType(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).type; });
}
// The pointer is borrowed from the entry, which may unlock the object at the next step, reset or
// delete. It is null for a constant, though the pages may still be held then.
CVantuObject* CLTextlikeList::GetTextlike(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).textlike.object; });
}
CVantuObject* CLTextlikeList::GetPhysicalPage(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).physicalPage.object; });
}
CVantuObject* CLTextlikeList::GetLogicalPage(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).logicalPage.object; });
}
void CLTextlikeList::GetRange(_LS_COUNTRANGE& range, int32_t index) const {
    V_GUARD_LIST({ range = Use(index).range; });
}
int32_t CLTextlikeList::GetTextRunIterator(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).textRunIterator; });
}
// NextTextRun moves this on to the end of each run it yields, so it is the start of the object
// only until its first run is read.
int32_t CLTextlikeList::GetTextStart(int32_t index) const {
    return V_GUARD_LIST({ return Use(index).textStart; });
}
// The text cursor already stands after the opened object, so reaching the end means that nothing
// follows it.
bool CLTextlikeList::IsLastTextlike(int32_t index) {
    return V_GUARD_LIST({ return Resolve(Use(index).textCursor).pos == m_entries.end(); });
}
// False for a constant just opened, whose end lies one past its start; true for fill graphics and
// for a freshly reset entry.
bool CLTextlikeList::IsAtTextlikeEnd(int32_t index) const {
    return V_GUARD_LIST({
        const IterEntry& e = Use(index);
        return e.textStart == e.textEnd;
    });
}

// ---- stored form --------------------------------------------------------------------------------

void WriteTextlikeList(CLObjData& buffer, CLTextlikeList& list) {
    // Must come before the writing: it drops vanished identifiers, so that the count given matches
    // what ForEach emits.
    const uint32_t live = list.GetCount();
    ObjIdCodec codec;
    if (CVantuObjList* table = list.GetTable()) codec.ownerSlot = table->GetSlot();
    buffer.WriteSpareList(codec, live, list.GetSpareCount(), [&](auto&& emit) { list.ForEach(emit); });
}

bool ReadTextlikeList(CLObjData& buffer, CLTextlikeList& list) {
    // Starts from the list's own spare count and is stored back after the read. The identifiers
    // read are appended to those already in the list.
    uint32_t spare = list.GetSpareCount();
    bool more = buffer.ReadSpareList(
        ObjIdCodec{}, spare, [&](_LS_OBJID id) { list.Add(id); }, SpareOrder::Last);
    list.SetSpareCount(spare);
    return more;
}
