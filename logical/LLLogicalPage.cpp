// Keeps the logical side of one page: lists of areas, articles, styles, fonts and collections,
// plus the text runs that carry the formatting of its letters. The letters themselves belong to
// the physical page, so letter edits go there first and the runs are adjusted afterwards. OnOpen
// locks the runs and the physical page and caches pointers to them, OnClose gives one lock of each
// back, and letter, formatting and walking calls fail with L_ERROR_OBJID when the object they need
// is not held. Formatting splits the runs at the range, changes the runs inside and merges equal
// neighbours. Reading goes through iterator slots of the runs, either the page's own slot or one
// the caller created.
#define VANTU_UNIT "LLLogicalPage"

#include "logical/LLLogicalPage.h"

#include <cstring>
#include <memory>

#include "VantuDump.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/HeldLock.h"
#include "core/LPageHdr.h"
#include "core/LogOnly.h"
#include "core/ObjectFactory.h"
#include "core/PlainField.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "logical/LTextRanges.h"
#include "logical/LTextRun.h"
#include "physical/LPPhysicalPage.h"

namespace {

// The ideal page size, displacement and page number are stored from this version on.
constexpr uint32_t kVersionIdealPage = 0x1010;
constexpr const char kNullArgument[] = "Null pointer argument";

using vantu::HeldLock;
using vantu::OpenTyped;
using vantu::StillHeld;
using vantu::UnlockQuietly;

} // namespace

// ---- construction ------------------------------------------------------------------------------------

CLLLogicalPage::CLLLogicalPage(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LLOGICALPAGE, parentLocalId), m_pageSize(vantu::DefaultPageSize()),
      m_margin(vantu::DefaultMargin()), m_areaLike(table), m_framed(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_fonts(table), m_collections(table) {
    // The unique_ptr owns the new runs until the table has given them an id; if NewId throws, they
    // are freed here. After release() the table owns them and the page knows them by
    // m_textRangesId alone.
    V_GUARD(GetObjId(), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // Parent 0 for now: the page has no id yet, SetId gives it to the runs.
        auto runs = std::make_unique<CLTextRanges>(table, 0);
        m_textRangesId = table->NewId(runs.get());
        runs.release();
    });
}

// One reader serves two targets: the page itself when loading, and PassedPage when a record is
// merely checked. Both must have members of the same names, and the order here must stay that of
// Write, because the record carries no field tags to find a field by.
template <class Page> void CLLLogicalPage::ReadFields(CLObjData& record, Page& page) {
    record.ReadPageSize(page.m_pageSize);
    record.ReadMargin(page.m_margin);
    ReadLocalIdList(record, page.m_areaLike);
    ReadLocalIdList(record, page.m_framed);
    ReadLocalIdList(record, page.m_articles);
    ReadLocalIdList(record, page.m_paraStyles);
    ReadLocalIdList(record, page.m_charStyles);
    ReadLocalIdList(record, page.m_fonts);
    record.ReadLocalId(page.m_textRangesId);
    ReadLocalIdList(record, page.m_collections);
    // Older records end after the collections. Reading on regardless would run past their end, so
    // the version decides.
    if (record.AtLeast(kVersionIdealPage)) {
        record.ReadPageSize(page.m_idealPageSize);
        record.ReadPosition(page.m_displacement);
        record.ReadI32(page.m_pageNumber);
    } else {
        // For an older record the page's own size stands in as the ideal size, so a page of 600 by
        // 800 also reports 600 by 800 there. The displacement and the page number keep the values
        // they were initialised with.
        page.m_idealPageSize = page.m_pageSize;
    }
}

CLLLogicalPage::CLLLogicalPage(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LLOGICALPAGE, record), m_areaLike(table), m_framed(table), m_articles(table),
      m_paraStyles(table), m_charStyles(table), m_fonts(table), m_collections(table) {
    // Makes no runs object, unlike the constructor for a new page: the record names the existing
    // one, and it is first opened in OnOpen.
    V_GUARD(GetObjId(), { ReadFields(record, *this); });
}

namespace {

// A logical page's stored fields as its check reads them: nothing is kept.
struct PassedPage {
    // The member names have to match those of CLLLogicalPage, since ReadFields reaches both by
    // name. A field added to the stored form needs its counterpart here, or the check no longer
    // compiles.
    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    vantu::PassedIdList m_areaLike;
    vantu::PassedIdList m_framed;
    vantu::PassedIdList m_articles;
    vantu::PassedIdList m_paraStyles;
    vantu::PassedIdList m_charStyles;
    vantu::PassedIdList m_fonts;
    uint32_t m_textRangesId = 0;
    vantu::PassedIdList m_collections;
    _LS_PAGESIZE m_idealPageSize{};
    _LS_POSITION m_displacement{};
    int32_t m_pageNumber = 0;
};

} // namespace

// Runs the same ReadFields as the load constructor into a throwaway target, so the check and the
// load walk a record in the same way and no page object is built for it.
void CLLLogicalPage::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, kObjType, record, [&] {
        PassedPage page;
        ReadFields(record, page);
    });
}

CLLLogicalPage::~CLLLogicalPage() = default;

// Completes what the constructor had to leave open. A new page's runs have parent 0; when the page
// receives id 7, they get parent 7 and are marked modified. If the parent is already right, the
// method returns before SetModified, so giving a page its id again does not dirty unchanged runs.
void CLLLogicalPage::SetId(uint32_t localId) {
    V_GUARD(GetObjId(), {
        CVantuObject::SetId(localId);
        if (!m_owner || m_textRangesId == 0) return;
        const CVantuObjList::Entry* e = m_owner->FindEntry(m_textRangesId);
        if (!e || !e->object || e->status == CVantuObjList::kDeleted || e->object->GetParentId() == localId)
            return;
        e->object->SetParentId(localId);
        m_owner->SetModified(m_textRangesId);
    });
}

// ---- holding the runs and the physical page ----------------------------------------------------------

void CLLLogicalPage::OnOpen() {
    // Takes one lock on the runs and, if there is a live one, one on the physical page. The
    // counters go up only after both opens have succeeded, so a failure on the way leaves the
    // page's own bookkeeping as it was.
    V_GUARD_SELF({
        if (!m_owner) return;
        CVantuObjList& table = *m_owner;
        if (m_physicalPageId == 0) {
            // The physical page's id is not part of the stored record, so it is looked up through
            // the page header. Once found it is kept; while it is 0, each further open asks the
            // header again, which lets a physical page added later be picked up.
            const uint32_t headerId = table.GetHeaderLocalId();
            if (headerId == 0) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
            CVantuObject* header = table.GetObject(headerId);
            if (!header) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
            // The cast is valid for this type alone. With a header object of another type the id
            // stays 0 and the page opens without letters.
            if (header->GetType() == OBJTYP_PAGEHDR)
                m_physicalPageId = VantuIdLocal(static_cast<CLPageHeader*>(header)->GetPhysicalPage());
            // Gives back the lock that GetObject took on the header; nothing of the header is kept
            // beyond its physical page id.
            table.Unlock(headerId);
        }
        CVantuObject* runs =
            OpenTyped(table, m_textRangesId, OBJTYP_TEXTRANGES, m_runsLocks > 0 ? m_textRanges : nullptr);
        if (!runs) V_RAISE(L_ERROR_OBJID, "Bad localId", table.MakeObjId(m_textRangesId));
        CVantuObject* page = nullptr;
        // A header without a physical page (yet): the page has no letters, and nothing else is held.
        // A physical page deleted (or replaced by its header) since it was last held is not held
        // either: the page still opens and closes, and every use of the letters is refused.
        try {
            // Two outcomes without a page must be told apart: not live means there is nothing to
            // hold and the open goes on, while live but not opened is an error.
            bool live = false;
            page = vantu::OpenIfLive(table, m_physicalPageId, OBJTYP_PPHYSICALPAGE,
                                     m_pageLocks > 0 ? m_physicalPage : nullptr, live);
            if (live && !page) V_RAISE(L_ERROR_OBJID, "Bad localId", table.MakeObjId(m_physicalPageId));
        } catch (...) {
            // A failed open holds nothing.
            UnlockQuietly(*m_owner, m_textRangesId);
            // The lock on the runs was already taken but not yet counted in m_runsLocks, so
            // OnClose would never return it; it has to go back here before the error passes on.
            throw;
        }
        // A runs object other than the one last held was loaded anew: the slots went with the old
        // one, and so did the locks on it.
        if (runs != m_runsSeen) {
            m_ownIterator = -1;
            m_runsLocks = 0;
            // Remembering the object seen last is what reveals a reload at the next open.
            // m_textRanges cannot serve for that, because it is cleared with the last close while
            // an iterator slot may still be valid.
            m_runsSeen = runs;
        }
        m_textRanges = static_cast<CLTextRanges*>(runs);
        ++m_runsLocks;
        if (page) {
            // A different object under the same id means the counted locks belonged to the former
            // one. Counting starts again, so that this open leaves the count at 1.
            if (page != m_physicalPage) m_pageLocks = 0;
            m_physicalPage = static_cast<CLPPhysicalPage*>(page);
            ++m_pageLocks;
        }
    });
}

// Tells whether both cached pointers may still be used without opening again. A page opened
// without a physical page answers false here, even though its runs are held.
bool CLLLogicalPage::HoldsStill() const {
    if (!m_owner || m_physicalPageId == 0 || m_runsLocks < 1 || !m_textRanges || m_textRanges != m_runsSeen ||
        m_pageLocks < 1 || !m_physicalPage)
        return false;
    // The order matters: the table confirms that the cached pointer is still the held object
    // before any method is called through it. Asked the other way round, HoldsStill could run on
    // an object that has been unloaded.
    if (!vantu::StillHeld(m_owner, m_textRangesId, m_textRanges) || !m_textRanges->HoldsStill() ||
        !vantu::StillHeld(m_owner, m_physicalPageId, m_physicalPage))
        return false;
    // The runs answered for their physical page already, which is nearly always this one.
    return m_textRanges->HeldPhysicalPage() == m_physicalPage || m_physicalPage->HoldsStill();
}

// Undoes one OnOpen. After two opens the count is 2: the first close lowers it to 1 and keeps the
// pointer, the second lowers it to 0 and clears it. The runs and the physical page are handled
// separately, since a page may hold the first without the second.
void CLLLogicalPage::OnClose() {
    V_GUARD_SELF({
        // Each entry is found once: the check that it is still held and the unlock use it.
        if (CVantuObjList::Entry* runs =
                vantu::HeldEntry(m_owner, m_runsLocks, m_textRangesId, m_textRanges)) {
            // The reference stays while a lock is left; the object may be unloaded with the last one.
            if (--m_runsLocks == 0) m_textRanges = nullptr;
            // Count and pointer are settled before this call, so the page never keeps a pointer to
            // an object that this unlock unloads.
            m_owner->UnlockEntry(*runs);
        } else {
            // No held entry matches, so there is no lock left to give back. The count is reset
            // rather than lowered, as an old count would be added to by the next open.
            m_runsLocks = 0;
            m_textRanges = nullptr;
        }
        CVantuObjList::Entry* page = vantu::HeldEntry(m_owner, m_pageLocks, m_physicalPageId, m_physicalPage);
        if (page) {
            if (--m_pageLocks == 0) m_physicalPage = nullptr;
            // The same order as for the runs: m_physicalPage is already cleared when the last
            // unlock happens.
            m_owner->UnlockEntry(*page);
        } else {
            m_pageLocks = 0;
            m_physicalPage = nullptr;
        }
    });
}

// Gives back every counted lock at once, for use before the runs are deleted. The count drops
// before each unlock, so the loops end whatever the table answers.
void CLLLogicalPage::ReleaseHeld() noexcept {
    while (m_runsLocks > 0) {
        --m_runsLocks;
        // Asked anew in each round, because an unlock in the round before may have let the object
        // go.
        if (StillHeld(m_owner, m_textRangesId, m_textRanges)) UnlockQuietly(*m_owner, m_textRangesId);
    }
    while (m_pageLocks > 0) {
        --m_pageLocks;
        if (StillHeld(m_owner, m_physicalPageId, m_physicalPage)) UnlockQuietly(*m_owner, m_physicalPageId);
    }
    // Cleared only after the loops, which compare the table's object with these pointers.
    m_textRanges = nullptr;
    m_physicalPage = nullptr;
}

// Every use of the runs goes through here, so the cached pointer is checked against the table each
// time. The page has to be open; otherwise the call ends in L_ERROR_OBJID and no reference is
// returned.
CLTextRanges& CLLLogicalPage::TextRanges() {
    if (StillHeld(m_owner, m_textRangesId, m_textRanges)) return *m_textRanges;
    V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner ? m_owner->MakeObjId(m_textRangesId) : 0);
}

// The counterpart for the letters. It also refuses when the page is open but has no live physical
// page, which is how letter calls fail on such a page.
CLPPhysicalPage& CLLLogicalPage::PhysicalPage() {
    if (StillHeld(m_owner, m_physicalPageId, m_physicalPage)) return *m_physicalPage;
    V_RAISE(L_ERROR_OBJID, "Bad localId", m_owner ? m_owner->MakeObjId(m_physicalPageId) : 0);
}

// ---- children --------------------------------------------------------------------------------------

void CLLLogicalPage::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    // Works in two steps: the child's type picks the list where it is expected, and if it is not
    // there the other lists are searched. For example, an article standing in the collection list
    // is first missed in m_articles, then found and removed from m_collections.
    V_GUARD(GetObjId(), {
        CheckWritable();
        CLLocalIdList* own = nullptr;
        switch (childType) {
        // These four kinds share one list, which keeps their common order on the page.
        case OBJTYP_LAREA:
        case OBJTYP_LCOLUMN:
        case OBJTYP_LMULTICOLUMN:
        case OBJTYP_LRULELINE:
            own = &m_areaLike;
            break;
        case OBJTYP_LFRAMED:
            // A framed object can stand in either of two lists, so its type alone does not settle
            // it. If m_framed does not have it, the area list is assumed, and a failed removal is
            // then reported from there.
            own = m_framed.Contains(childLocalId) ? &m_framed : &m_areaLike;
            break;
        case OBJTYP_LARTICLE:
            own = &m_articles;
            break;
        case OBJTYP_LCHARSTYLE:
            own = &m_charStyles;
            break;
        case OBJTYP_LCOLLECTION:
            own = &m_collections;
            break;
        case OBJTYP_LFONT:
            own = &m_fonts;
            break;
        case OBJTYP_LPARASTYLE:
            own = &m_paraStyles;
            break;
        default:
            break;
        }
        // Insert-this does not ask the type, so a child may stand in another kind's list: it is
        // looked for there too, or it could never leave the page (nor be deleted).
        if (!own || !own->Contains(childLocalId)) {
            for (CLLocalIdList* list : {&m_areaLike, &m_framed, &m_articles, &m_paraStyles, &m_charStyles,
                                        &m_fonts, &m_collections}) {
                // The expected list was searched just before and is skipped. The first hit ends
                // the search, so one call removes an entry from one list.
                if (list != own && list->Contains(childLocalId)) {
                    own = list;
                    break;
                }
            }
        }
        // A listed type that no list holds fails "Id not Search" in its own list; other types
        // remove nothing.
        if (own) own->Remove(childLocalId);
        MarkModified();
    });
}

// Goes through the four lists of content. The style and font lists and the text runs are not
// touched here.
void CLLLogicalPage::ResetLinks() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        Arealike().ResetLinks();
        ExtraFramed().ResetLinks();
        Articles().ResetLinks();
        Collections().ResetLinks();
        MarkModified();
    });
}

// Does nothing when the runs are already gone, so deleting the page's children a second time is
// harmless. The order is fixed: empty the runs, return all locks, then delete the object.
void CLLLogicalPage::DeleteTextRanges() {
    if (!m_owner || m_textRangesId == 0 || !m_owner->Exists(m_textRangesId)) return;
    // The runs' ranges would otherwise stay in the range list and be shifted with every edit for ever.
    if (CVantuObject* runs = OpenTyped(*m_owner, m_textRangesId, OBJTYP_TEXTRANGES)) {
        // Returns the lock just taken when the block ends, also when DeleteAllRuns throws. It
        // comes on top of the locks counted by the page, which ReleaseHeld returns.
        HeldLock unlock(*m_owner, m_textRangesId);
        static_cast<CLTextRanges*>(runs)->DeleteAllRuns();
    }
    // Returns the locks on the physical page as well, so from here on letter calls on this page
    // are refused until it is opened again.
    ReleaseHeld();
    // The slot lived in the runs object that is about to go. Keeping its number could address a
    // foreign slot in another one.
    m_ownIterator = -1;
    m_owner->DeleteObject(m_textRangesId);
}

void CLLLogicalPage::DeleteChildren() {
    // The runs stay held until the seven lists have been emptied; DeleteTextRanges then drops the
    // locks and the cached pointers.
    V_GUARD(GetObjId(), {
        CheckWritable();
        for (vantu::ChildList list :
             {Arealike(), ExtraFramed(), Articles(), ParaStyles(), CharStyles(), Fonts(), Collections()})
            list.DeleteOwned();
        DeleteTextRanges();
        MarkModified();
    });
}

// ---- the page object --------------------------------------------------------------------------------

void CLLLogicalPage::OpenLLogicalPage() {
    // Locks the page object itself in the table. The runs and the physical page are held
    // separately, by OnOpen.
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_owner->Lock(m_localId);
    });
}

void CLLLogicalPage::CloseLLogicalPage() {
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_owner->Unlock(m_localId);
    });
}

void CLLLogicalPage::DeleteLLogicalPage() {
    V_GUARD(GetObjId(), { Delete(); });
}

void CLLLogicalPage::Save() {
    // Detaching comes first, so that the parent no longer lists the page by the time it is parked.
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        Detach();
        m_owner->PutToScratch(m_localId);
    });
}

V_FIELD(CLLLogicalPage, PageSize, _LS_PAGESIZE, m_pageSize)

void CLLLogicalPage::SetMargin(_LS_MARGIN margin) {
    // An error here does not mean that nothing changed. With top -5 and bottom 10, the page stores
    // top 0 and bottom 10, is marked modified, and then raises L_ERROR_PARAMETER.
    V_GUARD(GetObjId(), {
        CheckWritable();
        const bool negative = margin.top < 0 || margin.bottom < 0 || margin.right < 0 || margin.left < 0;
        // Stored clamped and marked modified before the refusal: callers rely on the stored margin.
        m_margin.top = margin.top < 0 ? 0 : margin.top;
        m_margin.bottom = margin.bottom < 0 ? 0 : margin.bottom;
        m_margin.right = margin.right < 0 ? 0 : margin.right;
        m_margin.left = margin.left < 0 ? 0 : margin.left;
        MarkModified();
        if (negative) V_RAISE(L_ERROR_PARAMETER, "negative margins", GetObjId());
    });
}

V_GETTER(CLLLogicalPage, Margin, _LS_MARGIN, m_margin)

V_FIELD(CLLLogicalPage, LogicalPageSize, _LS_PAGESIZE, m_idealPageSize)

void CLLLogicalPage::SetDisplacement(int32_t x, int32_t y) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_displacement = _LS_POSITION{x, y};
        MarkModified();
    });
}

void CLLLogicalPage::GetDisplacement(int32_t* x, int32_t* y) const {
    // Both pointers are checked before either is written, so a refused call leaves the caller's
    // values untouched.
    V_GUARD(GetObjId(), {
        if (!x || !y) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *x = m_displacement.x;
        *y = m_displacement.y;
    });
}

V_FIELD(CLLLogicalPage, PageNumber, int32_t, m_pageNumber)

// ---- letters ------------------------------------------------------------------------------------------
// The physical page checks and marks everything; the runs follow only after it succeeded.

void CLLLogicalPage::SetMakeUpBits(int32_t position, uint32_t bits) {
    // The runs are not told, since make-up bits change neither the number of letters nor their
    // positions.
    V_GUARD(GetObjId(), { PhysicalPage().SetMakeUpBits(position, bits); });
}

// Inserting after the last letter is an append and must take that path, because AddLetters also
// extends the runs. With 10 letters, position 9 or more appends, while position 8 is a real
// insertion. On an empty page the limit is -1, so position 0 appends as well. A position beyond
// the end is thus accepted as an append, not refused.
void CLLLogicalPage::InsertAfterLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        const int64_t c = PhysicalPage().GetNumberOfLetters(nullptr);
        if (static_cast<int64_t>(position) >= c - 1)
            AddLetters(letters, count);
        else
            PhysicalPage().InsertAfterLetters(position, letters, count);
    });
}

// The limit is one higher than for inserting after: with 10 letters, position 10 or more appends,
// while position 9 still inserts before the last letter.
void CLLLogicalPage::InsertBeforeLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        const int64_t c = PhysicalPage().GetNumberOfLetters(nullptr);
        if (static_cast<int64_t>(position) >= c)
            AddLetters(letters, count);
        else
            PhysicalPage().InsertBeforeLetters(position, letters, count);
    });
}

// The physical page goes first because the runs are then extended to its new letter count. If it
// refuses the letters, the error leaves before the runs are changed.
void CLLLogicalPage::AddLetters(const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        PhysicalPage().AddLetters(letters, count);
        TextRanges().ExtendToLetterCount();
    });
}

// The runs get the same range as the physical page, and only once the letters are gone, since runs
// become empty through that deletion.
void CLLLogicalPage::DeleteLetters(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        PhysicalPage().DeleteLetters(range);
        TextRanges().RemoveEmptyRuns(range);
    });
}

// Letters are replaced in place, so their count stays the same and the runs need no adjustment.
void CLLLogicalPage::ModifyLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), { PhysicalPage().ModifyLetters(position, letters, count); });
}

// Tidies the runs alone and deletes no letters; the physical page need not be held for it.
void CLLLogicalPage::RemoveEmptyTextRuns(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), { TextRanges().RemoveEmptyRuns(range); });
}

// ---- formatting ------------------------------------------------------------------------------------------

template <class Change> void CLLLogicalPage::FormatRange(_LS_COUNTRANGE range, Change&& change) {
    // All formatting setters pass through here. Take a run over letters 0 to 10 (end excluded) and
    // the range 4 to 8: the split gives 0-4, 4-8 and 8-10, the change is applied to 4-8, and the
    // merges then join neighbours whose formats are equal. The page must be open, and a read-only
    // file is refused before a slot is taken or a run is split.
    V_GUARD(GetObjId(), {
        CLTextRanges& runs = TextRanges();
        runs.CheckWritable();
        int32_t slot = -1;
        runs.CreateIterator(&slot);
        struct FreeSlot {
            // A slot taken for one formatting call must not outlive it, so a destructor frees it
            // on the normal path and on a throw alike.
            CLTextRanges& runs;
            int32_t slot;
            ~FreeSlot() {
                try {
                    // Nothing may leave the destructor: a second exception while the first one
                    // unwinds would end the program. CLError arrives as a pointer, so it is erased
                    // here instead of being dropped.
                    runs.DeleteIterator(slot);
                } catch (CLError* e) {
                    e->Erase();
                } catch (...) {
                }
            }
        } freeSlot{runs, slot};
        runs.SplitRunsAtRange(range, slot);
        // The runs inside the range follow each other from the slot's run on; each merges with the
        // one before it as soon as it is changed, so the list stays as short as the formats allow.
        CLTextRun* run = nullptr;
        CLTextRun* last = nullptr;
        while (runs.NextRunInRange(&run, slot) == 1) {
            // The split before guarantees that this run lies wholly inside the range; without it,
            // letters outside would be formatted too.
            change(*run);
            // The merge may join this run into the one before it, so the returned run is used from
            // here on and not the old pointer. The last run is kept because its right neighbour,
            // just outside the range, may now have the same format; in the example that is 8-10.
            last = run->MergeWithPrev();
        }
        if (last) last->MergeWithNext();
        runs.MarkModified();
    });
}

// Runs store the local part of an identifier, so the page part is dropped here.
// GetTextRunLCharStyle puts it back with this table's MakeObjId, which means a style of another
// page would come back as one of this page.
void CLLLogicalPage::SetLCharStyle(_LS_COUNTRANGE range, _LS_OBJID style) {
    FormatRange(range, [&](CLTextRun& r) { r.SetLCharStyle(VantuIdLocal(style)); });
}

void CLLLogicalPage::SetCharFormat(_LS_COUNTRANGE range, _LS_CHARATTR format) {
    FormatRange(range, [&](CLTextRun& r) { r.SetCharFormat(format); });
}

void CLLLogicalPage::ClearCharFormatSetBits(_LS_COUNTRANGE range, uint32_t bits) {
    FormatRange(range, [&](CLTextRun& r) { r.ClearCharFormatSetBits(bits); });
}

// Takes the local part alone, as for the character style.
void CLLLogicalPage::SetLFontId(_LS_COUNTRANGE range, _LS_OBJID font) {
    FormatRange(range, [&](CLTextRun& r) { r.SetLFontId(VantuIdLocal(font)); });
}

void CLLLogicalPage::SetFontSize(_LS_COUNTRANGE range, int32_t size) {
    FormatRange(range, [&](CLTextRun& r) { r.SetFontSize(size); });
}

void CLLLogicalPage::SetFontStyle(_LS_COUNTRANGE range, uint32_t style, uint32_t replace) {
    FormatRange(range, [&](CLTextRun& r) { r.SetFontStyle(style, replace); });
}

void CLLLogicalPage::SetUnderline(_LS_COUNTRANGE range, uint32_t underline) {
    FormatRange(range, [&](CLTextRun& r) { r.SetUnderline(underline); });
}

void CLLLogicalPage::SetForegroundColor(_LS_COUNTRANGE range, uint32_t color) {
    FormatRange(range, [&](CLTextRun& r) { r.SetForegroundColor(color); });
}

void CLLLogicalPage::SetBackgroundColor(_LS_COUNTRANGE range, uint32_t color) {
    FormatRange(range, [&](CLTextRun& r) { r.SetBackgroundColor(color); });
}

void CLLLogicalPage::SetStrikethrough(_LS_COUNTRANGE range, uint32_t strikethrough) {
    FormatRange(range, [&](CLTextRun& r) { r.SetStrikethrough(strikethrough); });
}

void CLLLogicalPage::SetSubSuperScript(_LS_COUNTRANGE range, uint32_t subSuper) {
    FormatRange(range, [&](CLTextRun& r) { r.SetSubSuperScript(subSuper); });
}

void CLLLogicalPage::SetLanguage(_LS_COUNTRANGE range, uint32_t language) {
    FormatRange(range, [&](CLTextRun& r) { r.SetLanguage(language); });
}

void CLLLogicalPage::SetCharSpacing(_LS_COUNTRANGE range, int32_t spacing) {
    FormatRange(range, [&](CLTextRun& r) { r.SetCharSpacing(spacing); });
}

void CLLLogicalPage::SetFontScale(_LS_COUNTRANGE range, int32_t scale) {
    FormatRange(range, [&](CLTextRun& r) { r.SetFontScale(scale); });
}

void CLLLogicalPage::SetTextDirection(_LS_COUNTRANGE range, uint32_t direction) {
    FormatRange(range, [&](CLTextRun& r) { r.SetTextDirection(direction); });
}

void CLLLogicalPage::SetFontVariant(_LS_COUNTRANGE range, uint32_t variant) {
    FormatRange(range, [&](CLTextRun& r) { r.SetFontVariant(variant); });
}

// ---- walking the runs -----------------------------------------------------------------------------------

CLTextRanges& CLLLogicalPage::RenewOwnIterator() {
    // Each start of a walk with the page's own iterator takes a fresh slot, so nothing of an
    // earlier walk carries over.
    WarnIfNotOpened();
    CLTextRanges& runs = TextRanges();
    // The number alone does not prove that the slot still exists, so the runs are asked before it
    // is deleted.
    if (m_ownIterator >= 0 && runs.IsIteratorInUse(m_ownIterator)) runs.DeleteIterator(m_ownIterator);
    // Set before the new slot is asked for: if CreateIterator throws, the page is left without an
    // iterator and not with the number of a freed one.
    m_ownIterator = -1;
    runs.CreateIterator(&m_ownIterator);
    return runs;
}

// Starts a walk over the runs with the page's own slot. NextTextRun without a handle then moves
// it, and the getters without a handle read the piece it stands on. A second call abandons the
// walk under way.
void CLLLogicalPage::InitTextRunIterator() {
    V_GUARD(GetObjId(), {
        CLTextRanges& runs = RenewOwnIterator();
        runs.InitIterator(m_ownIterator);
    });
}

void CLLLogicalPage::InitTextRunIteratorInRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        CLTextRanges& runs = RenewOwnIterator();
        runs.InitIteratorInRange(range, m_ownIterator);
    });
}

// Sets up a slot the caller already has from CreateTextRunIterator. The page's own iterator is not
// renewed, so both walks can go on side by side.
void CLLLogicalPage::InitTextRunIteratorInRange(_LS_COUNTRANGE range, int32_t handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        TextRanges().InitIteratorInRange(range, handle);
    });
}

// The caller keeps the handle and gives it back with DeleteTextRunIterator; the page does not
// record it. Nested walks need such handles, as the page has a single iterator of its own.
void CLLLogicalPage::CreateTextRunIterator(int32_t* handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        TextRanges().CreateIterator(handle);
    });
}

void CLLLogicalPage::DeleteTextRunIterator(int32_t handle) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        TextRanges().DeleteIterator(handle);
    });
}

// No handle is passed, so the setting goes to the runs object and not to one particular walk.
void CLLLogicalPage::SetEndOfTextRun(uint32_t makeUpBits, uint32_t stopAfterTab) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        TextRanges().SetEndOfTextRun(makeUpBits, stopAfterTab);
    });
}

void CLLLogicalPage::SetEndOfTextRunBeforeMakeUp(uint32_t makeUpBits) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        TextRanges().SetEndOfTextRunBeforeMakeUp(makeUpBits);
    });
}

// The pointers are checked here although the overload checks them too, because the branch without
// a slot writes through them itself.
void CLLLogicalPage::NextTextRun(_LS_COUNTRANGE* range, uint32_t* found) {
    V_GUARD(GetObjId(), {
        if (!range || !found) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        // The own iterator before its first initialisation has no slot: the walk is over at once.
        if (m_ownIterator < 0) {
            WarnIfNotOpened();
            *range = _LS_COUNTRANGE{-1, -1};
            *found = 0;
            return;
        }
        NextTextRun(range, found, m_ownIterator);
    });
}

// Advances first and reads the range afterwards, so the walk must be initialised but not
// positioned by the caller. The usual loop calls this until found is 0; the range is then -1 to
// -1, which no real piece has.
void CLLLogicalPage::NextTextRun(_LS_COUNTRANGE* range, uint32_t* found, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!range || !found) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        WarnIfNotOpened();
        CLTextRanges& runs = TextRanges();
        if (runs.NextTextRun(nullptr, handle)) {
            // The range belongs to the piece just reached. Its end is excluded: a piece from 5 to
            // 9 holds letters 5, 6, 7 and 8.
            runs.GetTextRunRange(range, handle);
            *found = 1;
        } else {
            *range = _LS_COUNTRANGE{-1, -1};
            *found = 0;
        }
    });
}

// Common ground of the getters: gives the run the slot stands on and the piece of it that the walk
// returned. Without a current run it returns null and a range of -1 to -1, and each caller decides
// whether that is an error.
CLTextRun* CLLLogicalPage::CurrentRun(int32_t handle, _LS_COUNTRANGE* piece) {
    *piece = _LS_COUNTRANGE{-1, -1};
    CLTextRanges& runs = TextRanges();
    CLTextRun* run = nullptr;
    runs.GetCurrentRun(&run, handle);
    if (run) runs.GetTextRunRange(piece, handle);
    return run;
}

// Without a started walk or a current run, *text is left as it was and no error is raised, so the
// caller should give it a starting value.
void CLLLogicalPage::GetTextRunText(const VWCHAR** text) {
    V_GUARD(GetObjId(), {
        if (!text) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (m_ownIterator >= 0) GetTextRunText(text, m_ownIterator);
    });
}

void CLLLogicalPage::GetTextRunText(const VWCHAR** text, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!text) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        _LS_COUNTRANGE piece;
        if (CLTextRun* run = CurrentRun(handle, &piece)) run->GetText(piece, text);
    });
}

// As with the text, *format keeps its old content when there is no current run.
void CLLLogicalPage::GetTextRunFormat(_LS_CHARATTR* format) {
    V_GUARD(GetObjId(), {
        if (!format) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (m_ownIterator >= 0) GetTextRunFormat(format, m_ownIterator);
    });
}

void CLLLogicalPage::GetTextRunFormat(_LS_CHARATTR* format, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!format) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        _LS_COUNTRANGE piece;
        if (CLTextRun* run = CurrentRun(handle, &piece)) run->GetCharFormat(format);
    });
}

// The result is cleared first, so here 0 stands for no current run, unlike the text and format
// getters that leave the value alone.
void CLLLogicalPage::GetTextRunFontId(_LS_OBJID* font) {
    V_GUARD(GetObjId(), {
        if (!font) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *font = 0;
        if (m_ownIterator >= 0) GetTextRunFontId(font, m_ownIterator);
    });
}

void CLLLogicalPage::GetTextRunFontId(_LS_OBJID* font, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!font) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *font = 0;
        _LS_COUNTRANGE piece;
        if (CLTextRun* run = CurrentRun(handle, &piece)) {
            uint32_t id = 0;
            // The run yields a local id; the table turns it into a whole identifier of this page
            // for the caller.
            run->GetLFontId(&id);
            *font = m_owner ? m_owner->MakeObjId(id) : 0;
        }
    });
}

void CLLLogicalPage::GetTextRunLCharStyle(_LS_OBJID* style) {
    V_GUARD(GetObjId(), {
        if (!style) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *style = 0;
        if (m_ownIterator >= 0) GetTextRunLCharStyle(style, m_ownIterator);
    });
}

void CLLLogicalPage::GetTextRunLCharStyle(_LS_OBJID* style, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!style) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *style = 0;
        _LS_COUNTRANGE piece;
        if (CLTextRun* run = CurrentRun(handle, &piece)) {
            uint32_t id = 0;
            run->GetLCharStyle(&id);
            *style = m_owner ? m_owner->MakeObjId(id) : 0;
        }
    });
}

// Shared body of the single-attribute getters. The flag returned by the run's getter goes to
// isSet, which may be null. Without a current run the flag is 0 and *value is not written, so
// isSet is what tells a fresh value from an old one. The own parameter separates an unstarted page
// iterator, which counts as no run, from a negative handle given by the caller, which is passed on
// to the runs to judge.
template <class T, class Getter>
void CLLLogicalPage::GetField(T* value, int32_t handle, bool own, uint32_t* isSet, Getter getter) {
    V_GUARD(GetObjId(), {
        if (!value) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        uint32_t flag = 0;
        _LS_COUNTRANGE piece;
        // The own iterator before its first initialisation reads as a walk without a current run.
        if (!(own && handle < 0))
            if (CLTextRun* run = CurrentRun(handle, &piece)) flag = (run->*getter)(value);
        if (isSet) *isSet = flag;
    });
}

// Makes two methods per attribute, one for the page's own iterator and one for a caller's handle.
// They differ in the slot and in the own argument passed to GetField.
#define VANTU_LPG_FIELD_GETTER(Name, Type, RunGetter)                                                        \
    void CLLLogicalPage::Name(Type* value, uint32_t* isSet) {                                                \
        GetField(value, m_ownIterator, true, isSet, &CLTextRun::RunGetter);                                  \
    }                                                                                                        \
    void CLLLogicalPage::Name(Type* value, int32_t handle, uint32_t* isSet) {                                \
        GetField(value, handle, false, isSet, &CLTextRun::RunGetter);                                        \
    }

// The type must be the one the run's getter writes through its pointer, as GetField passes the
// caller's pointer straight on.
VANTU_LPG_FIELD_GETTER(GetTextRunFontSize, int32_t, GetFontSize)
VANTU_LPG_FIELD_GETTER(GetTextRunFontStyle, uint32_t, GetFontStyle)
VANTU_LPG_FIELD_GETTER(GetTextRunUnderline, uint32_t, GetUnderline)
VANTU_LPG_FIELD_GETTER(GetTextRunStrikethrough, uint32_t, GetStrikethrough)
VANTU_LPG_FIELD_GETTER(GetTextRunSubSuperScript, uint32_t, GetSubSuperScript)
VANTU_LPG_FIELD_GETTER(GetTextRunForegroundColor, uint32_t, GetForegroundColor)
VANTU_LPG_FIELD_GETTER(GetTextRunBackgroundColor, uint32_t, GetBackgroundColor)
VANTU_LPG_FIELD_GETTER(GetTextRunLanguage, uint32_t, GetLanguage)
VANTU_LPG_FIELD_GETTER(GetTextRunCharSpacing, int32_t, GetCharSpacing)
VANTU_LPG_FIELD_GETTER(GetTextRunFontScale, int32_t, GetFontScale)
VANTU_LPG_FIELD_GETTER(GetTextRunTextDirection, uint32_t, GetTextDirection)
VANTU_LPG_FIELD_GETTER(GetTextRunFontVariant, uint32_t, GetFontVariant)

#undef VANTU_LPG_FIELD_GETTER

void CLLLogicalPage::GetTextRunMakeUpBits(uint32_t* bits) {
    // Stricter than the other getters: without a started walk this raises L_FERROR_INTERNAL
    // instead of leaving the value alone.
    V_GUARD(GetObjId(), {
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (m_ownIterator < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        GetTextRunMakeUpBits(bits, m_ownIterator);
    });
}

// Gives the bits of the last letter of the current piece. For a piece from 5 to 9 that is letter
// 8, since the end is excluded. The runs supply the piece and the physical page the bits, so both
// must be held.
void CLLLogicalPage::GetTextRunMakeUpBits(uint32_t* bits, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        _LS_COUNTRANGE piece;
        if (!CurrentRun(handle, &piece)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        // An empty piece has no last letter: nothing is written.
        if (piece.first != piece.last) PhysicalPage().GetMakeUpBits(piece.last - 1, bits);
    });
}

void CLLLogicalPage::GetTextRunFirstMakeUpBits(uint32_t* bits) {
    V_GUARD(GetObjId(), {
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (m_ownIterator < 0) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        GetTextRunFirstMakeUpBits(bits, m_ownIterator);
    });
}

// Asks for the first letter of the piece instead, letter 5 in a piece from 5 to 9.
void CLLLogicalPage::GetTextRunFirstMakeUpBits(uint32_t* bits, int32_t handle) {
    V_GUARD(GetObjId(), {
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        _LS_COUNTRANGE piece;
        if (!CurrentRun(handle, &piece)) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        PhysicalPage().GetMakeUpBits(piece.first, bits);
    });
}

// ---- stored form and dump -------------------------------------------------------------------------------

void CLLLogicalPage::Write(CLObjData& buffer) {
    // The field order must match ReadFields step for step. The physical page's id is not written,
    // because OnOpen finds it again through the header.
    V_GUARD_SELF({ WriteBase(buffer); });
    // The page's own fields fail only for want of memory.
    V_GUARD_MEMORY_SELF({
        buffer.WritePageSize(m_pageSize);
        buffer.WriteMargin(m_margin);
        WriteLocalIdList(buffer, m_areaLike);
        WriteLocalIdList(buffer, m_framed);
        WriteLocalIdList(buffer, m_articles);
        WriteLocalIdList(buffer, m_paraStyles);
        WriteLocalIdList(buffer, m_charStyles);
        WriteLocalIdList(buffer, m_fonts);
        buffer.WriteLocalId(m_textRangesId);
        WriteLocalIdList(buffer, m_collections);
        if (buffer.AtLeast(kVersionIdealPage)) {
            // These three are left out for an older target version, where ReadFields does not
            // expect them. A page saved that way comes back with its page size as ideal size.
            buffer.WritePageSize(m_idealPageSize);
            buffer.WritePosition(m_displacement);
            buffer.WriteI32(m_pageNumber);
        }
    });
}

void CLLLogicalPage::Dump(char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    // The dump is appended to text already in the buffer, which must therefore start out
    // terminated. With a size of 100 and 30 characters present, 70 remain; if no terminator lies
    // within the size, nothing remains.
    size_t remaining = size - strnlen(buffer, size);
    auto line = [&](const char* label) { L_AddStr(buffer, label, &remaining); };
    auto end = [&] { L_AddStr(buffer, "\n", &remaining); };
    line("********** CLLLogicalPage **********\n");
    line("LocalId: ");
    L_AddUIntStr(buffer, m_localId, &remaining);
    end();
    line("PageSize (width, height): ");
    L_AddPageSizeStr(buffer, m_pageSize, &remaining);
    end();
    line("Margin (top, bottom, right, left): ");
    L_AddMarginStr(buffer, m_margin, &remaining);
    end();
    // The table holds references to the page's lists, so none is copied. The collections are
    // printed separately, after the runs id, which keeps the order of the stored record.
    const struct {
        const char* label;
        const CLLocalIdList& list;
    } lists[] = {
        {"Arealike list: ", m_areaLike},          {"Framed List: ", m_framed},
        {"Article List: ", m_articles},           {"Paragraph Style List: ", m_paraStyles},
        {"Character Style List: ", m_charStyles}, {"Font list: ", m_fonts},
    };
    for (const auto& l : lists) {
        line(l.label);
        L_AddLocalIdListStr(buffer, l.list, &remaining);
        end();
    }
    line("Text Ranges Id: ");
    L_AddUIntStr(buffer, m_textRangesId, &remaining);
    end();
    line("Collection List: ");
    L_AddLocalIdListStr(buffer, m_collections, &remaining);
    end();
    line("Ideal PageSize (width, height): ");
    L_AddPageSizeStr(buffer, m_idealPageSize, &remaining);
    end();
    line("Displacement of the ideal containment of page(x,y)): ");
    L_AddPositionStr(buffer, m_displacement, &remaining);
    end();
    line("Page numberLocalId: ");
    L_AddIntStr(buffer, m_pageNumber, &remaining);
    end();
}

void RegisterLogicalPageClasses(vantu::ObjectFactory& factory) {
    // Gives the factory the load constructor and the record check for this type; both end in
    // ReadFields.
    factory.Register(OBJTYP_LLOGICALPAGE, {vantu::LoadObject<CLLLogicalPage>, nullptr, CLLLogicalPage::CheckRecord});
    // A page cannot be opened without its runs object, so the runs' classes are registered
    // together with it.
    RegisterTextRangesClasses(factory);
    // The page header makes its logical page through these.
    vantu::HeaderParts parts = vantu::GetHeaderParts();
    // The current parts are fetched, three are filled in and the whole is set again, so entries
    // other modules have set are kept.
    parts.newLogicalPage = [](CVantuObjList& table, uint32_t parent) -> CVantuObject* {
        // The page returned here has no id yet; its runs get their parent once SetId is called.
        return new CLLLogicalPage(&table, parent);
    };
    parts.logicalPageRanges = [](CVantuObject& page) noexcept {
        return static_cast<CLLLogicalPage&>(page).GetTextRangesId();
    };
    parts.logicalPageStart = [](CVantuObject& page) {
        // Needs an opened page, since starting the walk uses the held runs and raises an error
        // otherwise.
        static_cast<CLLLogicalPage&>(page).InitTextRunIterator();
    };
    vantu::SetHeaderParts(parts);
}
