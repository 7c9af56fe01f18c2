// Implements a page object that keeps its letters, word infos, text ranges and offset anchors in
// four sub-objects, which the shared object table owns and the page names by local id. While the
// page is locked it holds a direct pointer to each sub-object, or only a counted lock on one not
// built yet; OnOpen takes these locks and OnClose gives them back. Methods reach a sub-object
// through Use, which borrows the held pointer or fetches and locks the object for that one call.
// Changes to the letters go through range checks first, then to the letter array, and inserts and
// deletes then move the text ranges and anchors to match. Reading and writing of the record share
// one field order, and a separate check runs the same reader without making a page.
#define VANTU_UNIT "LPPhysicalPage"

#include "physical/LPPhysicalPage.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Defaults.h"
#include "blocks/Fields.h"
#include "blocks/LLetterArray.h"
#include "blocks/LRangeList.h"
#include "blocks/LWordInfoList.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeaderParts.h"
#include "core/ObjectFactory.h"
#include "core/VantuMgr.h"
#include "core/HeldLock.h"
#include "core/VantuObjList.h"
#include "physical/LPZone.h"

namespace {

// Rotation is stored from this version on, the alternatives from the second.
constexpr uint32_t kVersionRotation = 0x1001;
constexpr uint32_t kVersionAlternatives = 0x1030;
// The alternatives are stored as a u32 count and 2 bytes each: the most a record holds beside the
// object's part.
constexpr uint64_t kMaxAlternatives = vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, sizeof(uint16_t));

constexpr uint16_t kTab = 9;
// These texts go with two error codes: bad letter positions raise L_ERROR_PARAMETER with the first
// text, while a bad new text range or anchor raises L_ERROR_RANGE with the second.
constexpr const char kWrongRange[] = "Wrong range";
constexpr const char kOutOfRange[] = "Too small or big value";
constexpr const char kBadLocalId[] = "Bad localId";
constexpr const char kNullArgument[] = "Null pointer argument";

// The object type of each sub-object, in the page's order.
constexpr uint32_t kSubTypes[] = {OBJTYP_LETTERARRAY, OBJTYP_WORDINFOLIST, OBJTYP_RANGELIST,
                                  OBJTYP_OFFSETLIST};

// Turns a missing manager into an internal error, so callers can use the reference without a null
// test.
CVantuManager& Manager() {
    if (!g_pVantuManager) V_RAISE(L_FERROR_INTERNAL, "", 0);
    return *g_pVantuManager;
}

// Registers a new sub-object of the page and hands its id out; the table owns it from then on.
template <class T> uint32_t Register(CVantuObjList& table, std::unique_ptr<T> object) {
    // The unique_ptr still owns the object during NewId, so a failed registration frees it here.
    // Only after NewId has returned does release() leave it to the table; the other order would
    // leak it on failure.
    uint32_t id = table.NewId(object.get());
    object.release();
    return id;
}

// Used while another exception is already on its way: a second failure from Unlock must not
// replace the first, so it is swallowed. CLError is thrown as a pointer, hence the Erase in the
// handler.
void Unlocked(CVantuObjList* table, uint32_t id) noexcept {
    try {
        table->Unlock(id);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

} // namespace

// ---- sub-objects for one call -----------------------------------------------------------------------

template <class T, int Which> class CLPPhysicalPage::Use {
public:
    // There are three outcomes. A held pointer is borrowed without a lock, a sub-object that has
    // an id but is not held is fetched and locked, and an id of 0 leaves the object null. Only the
    // second one sets m_fetched, and so only that one is unlocked at the end.
    explicit Use(const CLPPhysicalPage& page) : m_page(page) {
        if (CVantuObject* held = page.Held(Which)) {
            m_object = static_cast<T*>(held);
        } else if (page.SubId(Which) != 0) {
            m_object = static_cast<T*>(page.FetchSub(Which));
            m_fetched = page.SubId(Which);
        }
    }
    ~Use() {
        // ReleaseSub lets no exception out, so this can also run while an error unwinds the
        // calling method.
        if (m_fetched) m_page.ReleaseSub(m_fetched);
    }
    // A copy would carry the same m_fetched and give the one lock back twice.
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    // Lets a method treat an absent sub-object as empty, for example as a letter count of 0.
    // Methods that can't work without it call Need instead.
    explicit operator bool() const { return m_object != nullptr; }
    // The object, or "Bad localId" for a page without it.
    T& Need() const {
        if (!m_object) V_RAISE(L_ERROR_OBJID, kBadLocalId, m_page.GetObjId());
        return *m_object;
    }

private:
    const CLPPhysicalPage& m_page;
    T* m_object = nullptr;
    // The id to unlock in the destructor; 0 means that no lock was taken here.
    uint32_t m_fetched = 0;
};

// ---- construction -------------------------------------------------------------------------------------

CLPPhysicalPage::CLPPhysicalPage(CVantuObjList* table, uint32_t parentLocalId, int32_t letterCount,
                                 const _LS_LETTER* letters)
    : CVantuObject(table, OBJTYP_PPHYSICALPAGE, parentLocalId), m_pageSize(vantu::DefaultPageSize()),
      m_margin(vantu::DefaultMargin()), m_zones(table), m_images(table), m_ruleLines(table), m_fonts(table),
      m_frames(table) {
    V_GUARD(GetObjId(), {
        if (!table) V_RAISE(L_FERROR_INTERNAL, "", 0);
        // Refused before anything is made: no sub-object may be left behind by a bad argument.
        if (letterCount < 0) V_RAISE(L_FERROR_INTERNAL, "", 0);
        if (letterCount > 0 && !letters) V_RAISE(L_ERROR_PARAMETER, kNullArgument, 0);
        V_REQUIRE_RECORD_ROOM(uint64_t(letterCount), CLLetterArray::MaxLetters(table->GetVersion()),
                              "letters", 0);
        // The sub-objects are made with parent 0: the page has no id yet, SetId gives it to them.
        try {
            auto array = std::make_unique<CLLetterArray>(table, 0, letterCount, letters);
            // The raw pointer is taken before the move empties the unique_ptr. It goes into m_held
            // only after Register has succeeded, so a failed registration leaves no pointer to a
            // freed object. The three sub-objects below follow the same steps.
            CVantuObject* held = array.get();
            m_letterArrayId = Register(*table, std::move(array));
            // The slot is filled at once because SetId reaches the sub-objects through m_held and
            // skips empty slots; without it they would keep parent 0.
            m_held[kLetterSub] = held;
            auto words = std::make_unique<CLWordInfoList>(table, 0);
            held = words.get();
            m_wordInfoListId = Register(*table, std::move(words));
            m_held[kWordSub] = held;
            auto ranges = std::make_unique<CLRangeList>(table, 0);
            held = ranges.get();
            m_rangeListId = Register(*table, std::move(ranges));
            m_held[kRangeSub] = held;
            auto offsets = std::make_unique<CLOffsetList>(table, 0);
            held = offsets.get();
            m_offsetListId = Register(*table, std::move(offsets));
            m_held[kOffsetSub] = held;
        } catch (...) {
            // A half-made page leaves nothing in the table.
            DiscardSubObjects();
            throw;
        }
    });
}

// One reader serves both the loading constructor and CheckRecord, so the check walks the record
// exactly as loading does. The order of the calls is the stored format and must match Write: note
// that the range list id comes before the word info list id, unlike the order of the sub-object
// slots. The id is passed as a callable, so it is worked out only when an error needs it.
template <class Page, class Id> void CLPPhysicalPage::ReadFields(CLObjData& record, Page& page, const Id& id) {
    record.ReadLocalId(page.m_letterArrayId);
    record.ReadPageSize(page.m_pageSize);
    record.ReadMargin(page.m_margin);
    ReadLocalIdList(record, page.m_zones);
    ReadLocalIdList(record, page.m_images);
    record.ReadLocalId(page.m_rangeListId);
    record.ReadLocalId(page.m_wordInfoListId);
    record.ReadLocalId(page.m_offsetListId);
    ReadLocalIdList(record, page.m_ruleLines);
    ReadLocalIdList(record, page.m_fonts);
    ReadLocalIdList(record, page.m_frames);
    // Records of an earlier version end before these fields, and the members then keep their
    // initial values. A record of version 0x1001 has a rotation but no alternatives count, since
    // 0x1001 is below 0x1030.
    if (record.AtLeast(kVersionRotation)) record.ReadRotation(page.m_rotation);
    if (record.AtLeast(kVersionAlternatives)) {
        // The size test below multiplies in 64 bits: a count of 0x80000000 doubled in 32 bits
        // would wrap to 0 and pass. A count of 5 needs 10 remaining bytes.
        uint32_t n = 0;
        record.ReadU32(n);
        // The count comes from the file: it must fit in what is left before anything is made.
        if (uint64_t{n} * 2 > record.GetRemaining()) V_RAISE(L_FERROR_FILEFORMAT, "Data Length", id());
        page.m_alternatives.resize(n);
        for (uint32_t i = 0; i < n; ++i) record.ReadU16(page.m_alternatives[i]);
    }
}

// Reads on from where the base constructor left the record. Only the ids of the sub-objects are
// taken, none is fetched, so an id that names nothing usable shows up at the first lock or use and
// not here.
CLPPhysicalPage::CLPPhysicalPage(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_PPHYSICALPAGE, record), m_zones(table), m_images(table), m_ruleLines(table),
      m_fonts(table), m_frames(table) {
    V_GUARD(GetObjId(), { ReadFields(record, *this, [this] { return GetObjId(); }); });
}

namespace {

// A physical page's stored fields as its check reads them: nothing is kept.
struct PassedPage {
    // The member names repeat those of CLPPhysicalPage because ReadFields reaches either type
    // through the same template; a field added to the reader is needed in both.
    uint32_t m_letterArrayId = 0;
    _LS_PAGESIZE m_pageSize{};
    _LS_MARGIN m_margin{};
    vantu::PassedIdList m_zones;
    vantu::PassedIdList m_images;
    uint32_t m_rangeListId = 0;
    uint32_t m_wordInfoListId = 0;
    uint32_t m_offsetListId = 0;
    vantu::PassedIdList m_ruleLines;
    vantu::PassedIdList m_fonts;
    vantu::PassedIdList m_frames;
    _LE_ROTATION m_rotation{};
    // Stands in for the page's vector, so it has to offer the resize and the indexing that
    // ReadFields uses.
    vantu::PassedArray<uint16_t> m_alternatives;
};

} // namespace

// Reads the stored fields into a throwaway PassedPage, so a bad record raises the same errors as
// loading would, such as an alternatives count larger than the bytes left. It is registered with
// the factory beside the loader.
void CLPPhysicalPage::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, kObjType, record, [&] {
        PassedPage page;
        ReadFields(record, page, [&] { return RecordObjId(table, record); });
    });
}

// The sub-objects are not deleted here: the table owns them and they outlive this C++ object.
// DeleteChildren and DiscardSubObjects are the ways to remove them.
CLPPhysicalPage::~CLPPhysicalPage() = default;

// Removes whatever sub-objects exist and forgets them, for a page whose construction failed or
// that is given up by the header. It handles a half-made page, because slots not reached yet still
// have id 0. A failed delete is swallowed so that the remaining ones still get their turn.
void CLPPhysicalPage::DiscardSubObjects() noexcept {
    for (int which = 0; which < kSubCount; ++which) {
        uint32_t& id = SubId(which);
        // Cleared before the delete, and also when there is nothing to delete, so no slot is left
        // pointing at an object the table has freed.
        m_held[which] = nullptr;
        m_unbuilt &= static_cast<uint8_t>(~Bit(which));
        if (id == 0 || !m_owner) continue;
        try {
            m_owner->DeleteObject(id);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        // Reached after a swallowed failure too. SubId returned a reference, so this clears the
        // page's own field and a second call finds nothing to do.
        id = 0;
    }
}

// ---- sub-objects ----------------------------------------------------------------------------------------

uint32_t& CLPPhysicalPage::SubId(int which) {
    switch (which) {
    case kLetterSub:
        return m_letterArrayId;
    case kWordSub:
        return m_wordInfoListId;
    case kRangeSub:
        return m_rangeListId;
    // kOffsetSub arrives here, as would a number outside the four.
    default:
        return m_offsetListId;
    }
}

// Returns the sub-object with one lock taken on it, which the caller gives back through
// ReleaseSub. It raises instead of returning null.
CVantuObject* CLPPhysicalPage::FetchSub(int which) const {
    const uint32_t id = SubId(which);
    // Worked out ahead of the tests because each error below names the sub-object's id, not the
    // page's; without a table there is none to make, hence 0.
    const _LS_OBJID objId = m_owner ? m_owner->MakeObjId(id) : 0;
    // The type is asked first: a damaged record may name the page itself or any other object,
    // whose hooks must not run here.
    if (!m_owner || id == m_localId || m_owner->GetObjType(id) != kSubTypes[which])
        V_RAISE(L_ERROR_OBJID, kBadLocalId, objId);
    CVantuObject* object = m_owner->GetObject(id);
    if (!object) V_RAISE(L_ERROR_OBJID, kBadLocalId, objId);
    return object;
}

// Unlock returns the locks still left, so true means that this was the last one. A failed unlock
// also counts as the last.
bool CLPPhysicalPage::ReleaseSub(uint32_t id) const noexcept {
    try {
        return m_owner->Unlock(id) == 0;
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    return true;
}

// Tries to count a lock on a sub-object that the table has not built yet, so that opening a page
// need not build all four. True means the lock is counted and the slot stays without a pointer;
// false means the caller has to lock a real object through FetchSub.
bool CLPPhysicalPage::LockUnbuilt(int which) {
    const uint32_t id = SubId(which);
    // Only an entry of the sub-object's own type is counted: FetchSub refuses any other. The
    // sub-objects take no lock hooks of their own, so a lock needs no object to run them on.
    if (!m_owner || id == m_localId || !m_owner->LockUnbuilt(id, kSubTypes[which])) {
        // FetchSub takes the lock: what the page counted before is an object's lock from now on.
        m_unbuilt &= static_cast<uint8_t>(~Bit(which));
        return false;
    }
    // From here on the bit says that the page's lock sits on an entry without an object.
    // BuildHeld, OnClose and HoldsStill depend on it matching the table.
    m_unbuilt |= Bit(which);
    return true;
}

// Gives back one counted lock for each bit set in subs, so 5 means slots 0 and 2. A bit in
// m_unbuilt stays set while the entry still carries locks, unless last says the page is done with
// it.
void CLPPhysicalPage::UnlockUnbuilt(uint8_t subs, bool last) const noexcept {
    for (int which = 0; which < kSubCount; ++which) {
        if (!(subs & Bit(which))) continue;
        // Preset to true so that a failed unlock is treated as no locks left and the bit is
        // cleared.
        bool none = true;
        try {
            none = m_owner->UnlockUnbuilt(SubId(which)) == 0;
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        if (none || last) m_unbuilt &= static_cast<uint8_t>(~Bit(which));
    }
}

// Moves a sub-object from counted to held: the lock count stays the same and only the page's
// bookkeeping changes, from a bit in m_unbuilt to a pointer in m_held.
CVantuObject* CLPPhysicalPage::BuildHeld(int which) const {
    // The page's locks are on the entry already: the object is built without another lock. A
    // damaged record fails here, on the first use, as the lock that built it would have failed.
    CVantuObject* object = m_owner->Resident(SubId(which));
    // On null both the slot and the bit stay as they were, so the counted lock is still given back
    // later.
    if (object) {
        m_held[which] = object;
        m_unbuilt &= static_cast<uint8_t>(~Bit(which));
    }
    return object;
}

// This accessor and the three after it lend the held pointer without taking a lock, and unlike Use
// they don't fetch a sub-object the page isn't holding. Test for null, and don't keep the pointer
// beyond the page's lock, as OnClose empties the slots.
CLOffsetList* CLPPhysicalPage::GetOffsetList() { return static_cast<CLOffsetList*>(Held(kOffsetSub)); }
CLLetterArray* CLPPhysicalPage::GetLetterArray() const {
    return static_cast<CLLetterArray*>(Held(kLetterSub));
}
CLWordInfoList* CLPPhysicalPage::GetWordInfoList() const {
    return static_cast<CLWordInfoList*>(Held(kWordSub));
}
CLRangeList* CLPPhysicalPage::GetRangeList() const { return static_cast<CLRangeList*>(Held(kRangeSub)); }

// Fetches the array for the moment if the page doesn't hold it, so the count is right on an
// unlocked page too. LetterCount below looks only at the held array and gives 0 when there is
// none; checks before a change therefore use this one.
int32_t CLPPhysicalPage::LetterCountNow() const {
    Use<CLLetterArray, kLetterSub> array(*this);
    return array ? array->GetNumberOfLetters() : 0;
}

// The pointer to const picks the const GetLetters, as the other reading methods do with
// std::as_const. The writable overload is left to calls that change letters.
const _LS_LETTER* CLPPhysicalPage::Letters() const {
    const CLLetterArray* array = GetLetterArray();
    return array ? array->GetLetters() : nullptr;
}

int32_t CLPPhysicalPage::LetterCount() const {
    const CLLetterArray* array = GetLetterArray();
    return array ? array->GetNumberOfLetters() : 0;
}

// The limit depends on the table's version, since that decides how many letters fit in one record.
uint64_t CLPPhysicalPage::MaxLetters() const {
    return CLLetterArray::MaxLetters(m_owner->GetVersion());
}

// ---- hooks ------------------------------------------------------------------------------------------------

bool CLPPhysicalPage::HoldsStill() const {
    if (!m_owner) return false;
    // Tells whether locking again would find all four as the page last saw them. A filled slot
    // must still match its table entry, an empty slot with an id must still carry a counted lock,
    // and an empty slot with id 0 has nothing to verify.
    for (int which = 0; which < kSubCount; ++which) {
        const uint32_t id = SubId(which);
        if (m_held[which]) {
            if (id == 0 || !vantu::StillHeld(m_owner, id, m_held[which])) return false;
        } else if (id != 0) {
            // Counted while not built, as OnOpen would count it again (CountUnbuilt's terms).
            const CVantuObjList::Entry* e = m_owner->FindEntry(id);
            // A non-null e->object means that the sub-object has been built meanwhile, so it no
            // longer counts as unbuilt even if the page's bit is still set.
            if (!(m_unbuilt & Bit(which)) || !m_owner->IsCached() || !e || e->status == CVantuObjList::kDeleted ||
                e->object || e->type != kSubTypes[which] || e->lockCount < 1)
                return false;
        }
    }
    return true;
}

// RelockRow works from the front and returns how many slots it dealt with; the loop takes over at
// that index. Suppose it returns 2, having relocked slot 0 and counted slot 1, and fetching slot 2
// raises: slot 0 is unlocked through taken, slot 1 through counted, and all pointers and bits go
// back to what they were. The page's lock thus succeeds for all four or changes nothing.
void CLPPhysicalPage::OnOpen() {
    V_GUARD_SELF({
        // The common case first, in one call to the table: each sub-object is still held from an
        // earlier lock and is locked again as it is, its pointer unchanged, or is still not built and
        // its lock is counted again.
        const uint32_t ids[kSubCount] = {SubId(kLetterSub), SubId(kWordSub), SubId(kRangeSub), SubId(kOffsetSub)};
        const uint8_t unbuiltBefore = m_unbuilt;
        uint8_t counted = 0;
        const int relocked = m_owner ? m_owner->RelockRow(ids, m_held, kSubTypes, kSubCount, counted) : 0;
        m_unbuilt |= counted;
        if (relocked == kSubCount) return;
        uint32_t taken[kSubCount] = {};
        for (int which = 0; which < relocked; ++which)
            if (m_held[which]) taken[which] = SubId(which);
        CVantuObject* before[kSubCount];
        std::copy(std::begin(m_held), std::end(m_held), before);
        try {
            // Each slot tries the cheapest way first: relock the known pointer, then count a lock
            // on an unbuilt entry, and only then fetch the object.
            for (int which = relocked; which < kSubCount; ++which) {
                const uint32_t id = SubId(which);
                if (id == 0) {
                    m_held[which] = nullptr;
                    continue;
                }
                // A sub-object still held from an earlier lock is locked again as it is.
                CVantuObject* again = m_owner && before[which] ? m_owner->Relock(id, before[which]) : nullptr;
                // One not built yet stays so: its lock is counted, and Held builds it when used.
                if (!again && LockUnbuilt(which)) {
                    // An old pointer may have gone stale, which is why Relock refused it; it must
                    // not stay beside the bit that marks the slot as unbuilt.
                    m_held[which] = nullptr;
                    counted |= Bit(which);
                    continue;
                }
                m_held[which] = again ? again : FetchSub(which);
                // Noted only after the lock exists. If FetchSub raises, this slot stays 0 and the
                // cleanup doesn't unlock something it never locked.
                taken[which] = id;
            }
        } catch (...) {
            // The lock of the page fails: the locks taken for it go back, and so do the pointers.
            for (int which = 0; which < kSubCount; ++which) {
                if (taken[which]) ReleaseSub(taken[which]);
                m_held[which] = before[which];
            }
            UnlockUnbuilt(counted, false);
            // Has to follow UnlockUnbuilt, which clears bits itself; restoring first would lose
            // bits that were set before this call.
            m_unbuilt = unbuiltBefore;
            throw;
        }
    });
}

void CLPPhysicalPage::OnClose() {
    // The page's last lock goes: it no longer holds pointers that an uncached table may free. The
    // table calls this hook for a live entry only, whose lock count is still the one before.
    const CVantuObjList::Entry* own = m_owner ? m_owner->FindEntry(m_localId) : nullptr;
    // With a lock count of 2 this is false and the page keeps its pointers for the remaining lock.
    // A missing or deleted entry counts as the last lock, so pointers are dropped when in doubt.
    const bool lastLock = !own || own->status == CVantuObjList::kDeleted || own->lockCount <= 1;
    if (!m_owner) return;
    // The order must be that of m_held and kSubTypes, because RelockRow and UnlockRow match ids,
    // pointers and bits by index.
    const uint32_t ids[kSubCount] = {SubId(kLetterSub), SubId(kWordSub), SubId(kRangeSub), SubId(kOffsetSub)};
    // One call to the table for all four, as OnOpen takes them: a held sub-object gives back a lock
    // of its own, one not built yet a counted one.
    const uint8_t none = m_owner->UnlockRow(ids, m_held, m_unbuilt, kSubCount);
    // A sub-object left without locks, or every one after the page's last lock, is no longer held.
    const uint8_t drop = lastLock ? static_cast<uint8_t>((1u << kSubCount) - 1) : none;
    // The page has other locks and each sub-object does too, so all pointers and bits stay valid.
    if (!drop) return;
    // After the last lock drop is (1 << 4) - 1 = 15 and all four slots are emptied. Otherwise it
    // holds only the slots that ran out of locks: 2 would empty slot 1 and leave the rest.
    for (int which = 0; which < kSubCount; ++which)
        if (drop & Bit(which)) m_held[which] = nullptr;
    m_unbuilt &= static_cast<uint8_t>(~drop);
}

// Completes construction: the sub-objects were registered with parent 0 and get the page's id as
// soon as it is known. They are marked modified so that the new parent is saved with them.
void CLPPhysicalPage::SetId(uint32_t localId) {
    V_GUARD(GetObjId(), {
        CVantuObject::SetId(localId);
        for (int which = 0; which < kSubCount; ++which) {
            CVantuObject* sub = m_held[which];
            if (!sub) continue;
            sub->SetParentId(localId);
            sub->MarkModified();
        }
    });
}

// Takes a child out of the page's bookkeeping without deleting it. Zones, images, rule lines,
// fonts and frames sit in id lists of the page itself, while word infos are listed in a
// sub-object, hence the two switches. A type that neither knows changes no list, but the page is
// still marked modified.
void CLPPhysicalPage::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CLLocalIdList* own = nullptr;
        switch (childType) {
        case OBJTYP_PZONE: own = &m_zones; break;
        case OBJTYP_PIMAGE: own = &m_images; break;
        case OBJTYP_PRULELINE: own = &m_ruleLines; break;
        case OBJTYP_PFONT: own = &m_fonts; break;
        case OBJTYP_PFRAME: own = &m_frames; break;
        default: break;
        }
        if (own) {
            // An insert-this may have put a child into another kind's list (a frame pasted into
            // the zones): take that child out of the list that holds it, or it could never be
            // saved or deleted again. Only a real child of this type is looked for elsewhere.
            auto holds = [childLocalId](const CLLocalIdList& list) {
                bool found = false;
                list.ForEach([&](uint32_t id) { found = found || id == childLocalId; });
                return found;
            };
            if (!holds(*own) && m_owner->GetObjType(childLocalId) == childType) {
                for (CLLocalIdList* list : {&m_zones, &m_images, &m_ruleLines, &m_fonts, &m_frames}) {
                    if (holds(*list)) {
                        own = list;
                        break;
                    }
                }
            }
            // If no list holds the child, own is still the list of its own kind and the removal is
            // asked of that one.
            own->Remove(childLocalId);
        }
        switch (childType) {
        case OBJTYP_PWORDINFO: {
            Use<CLWordInfoList, kWordSub> words(*this);
            // A page without a word info list has no entry to take out, so the missing sub-object
            // is not an error here.
            if (words) words->Remove(childLocalId);
            break;
        }
        default:
            break;
        }
        MarkModified();
    });
}

// Deletes an object the page refers to, but only if the table agrees about its type. An id of 0,
// the page's own id or an entry of another type is passed over, so a damaged reference can't
// delete a foreign object.
void CLPPhysicalPage::DeleteOwned(uint32_t localId, uint32_t type) {
    if (localId == 0 || localId == m_localId || m_owner->GetObjType(localId) != type) return;
    CVantuObject* object = m_owner->GetObject(localId);
    if (!object) return;
    try {
        // Its Delete takes it out of the table, and the lock with it.
        object->Delete();
    } catch (...) {
        // The object survived its failed Delete and still has the lock from GetObject, which would
        // otherwise stay for good.
        Unlocked(m_owner, localId);
        throw;
    }
}

// The id is cleared only after DeleteOwned has returned, so after an error the page still names
// its sub-object. If DeleteOwned passed over an id of the wrong type, the page merely forgets that
// id.
void CLPPhysicalPage::DeleteSub(int which) {
    uint32_t& id = SubId(which);
    if (id == 0) return;
    DeleteOwned(id, kSubTypes[which]);
    id = 0;
    m_held[which] = nullptr;
    m_unbuilt &= static_cast<uint8_t>(~Bit(which));
}

void CLPPhysicalPage::DeleteWordInfos() {
    std::vector<uint32_t> ids;
    {
        // The inner block ends this Use before the first Delete, so a lock it took is back by the
        // time the list starts to change.
        Use<CLWordInfoList, kWordSub> words(*this);
        if (!words) return;
        // Every entry goes, anchored or not; the ids are taken first because each Delete takes its
        // entry out of the list.
        words->InitIterator();
        CLWordInfoList::Entry entry{};
        while (words->NextEntry(&entry)) ids.push_back(entry.id);
    }
    for (uint32_t id : ids) DeleteOwned(id, OBJTYP_PWORDINFO);
}

// The order matters: the word infos are found through the word info list, so DeleteWordInfos has
// to run before that list is deleted. Calling this again while it is still running raises an
// internal error instead of starting a second pass over lists that are being emptied.
void CLPPhysicalPage::DeleteChildren() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        if (m_deleting) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        m_deleting = true;
        struct Reset {
            // The reference lets the destructor clear m_deleting on an exception as well. Without
            // that, one failed delete would make each later attempt fail as re-entered.
            bool& flag;
            ~Reset() { flag = false; }
        } reset{m_deleting};
        m_zones.DeleteAll();
        m_images.DeleteAll();
        m_ruleLines.DeleteAll();
        DeleteWordInfos();
        m_fonts.DeleteAll();
        m_frames.DeleteAll();
        DeleteSub(kRangeSub);
        DeleteSub(kWordSub);
        DeleteSub(kOffsetSub);
        DeleteSub(kLetterSub);
        MarkModified();
    });
}

// The mirror of ReadFields: the same fields in the same order and behind the same version tests. A
// change on one side needs the same change on the other, or each field after it is read from the
// wrong place.
void CLPPhysicalPage::Write(CLObjData& buffer) {
    V_GUARD_SELF({ WriteBase(buffer); });
    // The page's own fields fail only for want of memory.
    V_GUARD_MEMORY_SELF({
        buffer.WriteLocalId(m_letterArrayId);
        buffer.WritePageSize(m_pageSize);
        buffer.WriteMargin(m_margin);
        WriteLocalIdList(buffer, m_zones);
        WriteLocalIdList(buffer, m_images);
        buffer.WriteLocalId(m_rangeListId);
        buffer.WriteLocalId(m_wordInfoListId);
        buffer.WriteLocalId(m_offsetListId);
        WriteLocalIdList(buffer, m_ruleLines);
        WriteLocalIdList(buffer, m_fonts);
        WriteLocalIdList(buffer, m_frames);
        if (buffer.AtLeast(kVersionRotation)) buffer.WriteRotation(m_rotation);
        if (buffer.AtLeast(kVersionAlternatives)) {
            // The count goes ahead of the values because the reader sizes its array from it. Three
            // alternatives take 4 + 3 * 2 = 10 bytes; an empty list still writes its count of 0.
            buffer.WriteU32(static_cast<uint32_t>(m_alternatives.size()));
            for (uint16_t v : m_alternatives) buffer.WriteU16(v);
        }
    });
}

// Prints the stored fields for diagnosis, showing sub-objects by id only, so nothing is fetched or
// locked.
void CLPPhysicalPage::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLPPhysicalPage")
        .UInt("localId: ", m_localId)
        .UInt("LetterId: ", m_letterArrayId)
        .Text("PageSize (width, height): ");
    // The L_Add functions write into the same buffer and update the same remaining size as out, so
    // they can be mixed with its chained calls.
    L_AddPageSizeStr(out.Buffer(), m_pageSize, out.Remaining());
    out.Text("\n")
        .Margin("Margin (top, bottom, right, left): ", m_margin)
        .IdList("ZoneLocalIdList: ", m_zones)
        .IdList("ImageLocalIdList: ", m_images)
        .UInt("TextRangeId: ", m_rangeListId)
        .UInt("WordInfoListId: ", m_wordInfoListId)
        .UInt("OffsetListId: ", m_offsetListId)
        .IdList("RuleLineLocalIdList: ", m_ruleLines)
        .IdList("FontLocalIdList: ", m_fonts)
        .IdList("PFrameIdList: ", m_frames)
        .Name("Rotation: ", L_GetRotationName(m_rotation))
        .Text("Alternatives (");
    L_AddIntStr(out.Buffer(), static_cast<int32_t>(m_alternatives.size()), out.Remaining());
    out.Text("): ");
    // Stops as soon as the buffer is full, so a long list doesn't run on without room to print.
    // Each entry is its index, a # and the value in hex.
    for (size_t i = 0; i < m_alternatives.size() && *out.Remaining() > 0; ++i) {
        L_AddIntStr(out.Buffer(), static_cast<int32_t>(i), out.Remaining());
        out.Text("#");
        L_AddHexUIntStr(out.Buffer(), m_alternatives[i], out.Remaining());
        out.Text(";");
    }
    out.Text("\n");
}

// ---- the page object ------------------------------------------------------------------------------------

int32_t CLPPhysicalPage::OpenLPhysicalPage() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPPhysicalPage::CloseLPhysicalPage() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPPhysicalPage::DeleteLPhysicalPage() {
    V_GUARD(GetObjId(), { Delete(); });
}

// These two fields are stored without a test of their value. The margin has hand-written accessors
// below because its setter must also check the distances.
V_FIELD(CLPPhysicalPage, PageSize, _LS_PAGESIZE, m_pageSize)
V_FIELD(CLPPhysicalPage, Rotation, _LE_ROTATION, m_rotation)

void CLPPhysicalPage::SetMargin(_LS_MARGIN margin) {
    V_GUARD(GetObjId(), {
        // The read-only refusal comes first, whatever the margin.
        CheckWritable();
        vantu::CheckDistance(margin, GetObjId());
        vantu::SetField(*this, m_margin, margin);
    });
}

void CLPPhysicalPage::GetMargin(_LS_MARGIN* margin) {
    V_GUARD(GetObjId(), { vantu::GetField(*this, m_margin, margin); });
}

// Replaces the whole list; a count of 0 empties it, and then values may be null. The upper limit
// is the number that still fits in the page's record, so it is enforced here and not left to the
// save.
void CLPPhysicalPage::SetAlternatives(const uint16_t* values, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (count < 0) V_RAISE(L_ERROR_PARAMETER, "Negative alternatives number", GetObjId());
        if (count > 0 && !values) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        V_REQUIRE_RECORD_ROOM(uint64_t(count), kMaxAlternatives, "alternatives", GetObjId());
        // The copy is made before the old values go, so a failure keeps them.
        std::vector<uint16_t> copy(values, values + count);
        m_alternatives.swap(copy);
        MarkModified();
    });
}

// The caller gets a pointer into the manager's result buffer, not into the page. It lasts only
// until a later call resets that buffer, as many getters here do first. An empty list gives null
// and 0.
void CLPPhysicalPage::GetAlternatives(const uint16_t** values, uint32_t* count) {
    V_GUARD(GetObjId(), {
        if (!values || !count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        CVantuManager& m = Manager();
        m.ResetResultBuffer();
        const uint16_t* copy = nullptr;
        if (!m_alternatives.empty())
            copy = static_cast<const uint16_t*>(
                m.AppendToResultBuffer(m_alternatives.data(), uint64_t{2} * m_alternatives.size()));
        *values = copy;
        *count = static_cast<uint32_t>(m_alternatives.size());
    });
}

// ---- letters ----------------------------------------------------------------------------------------------

void CLPPhysicalPage::WrongRange(int line) const {
    ::vantu::Raise(L_ERROR_PARAMETER, kWrongRange, GetObjId(), VANTU_UNIT, line);
}

// Valid positions run from 0 to count - 1. A page without a letter array passes count 0, so each
// position is refused and callers can use the array afterwards without a null test.
void CLPPhysicalPage::CheckPosition(int32_t position, int32_t count) const {
    if (position < 0 || position >= count) WrongRange(__LINE__);
}

// total is the number of letters the page will have after the change, not the number handed in:
// adding 10 to 90 letters is checked as 100. It is 64 bits wide so that the sum itself can't
// overflow.
void CLPPhysicalPage::CheckLetters(const _LS_LETTER* letters, int32_t count, int64_t total) const {
    if (count > 0 && !letters) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
    V_REQUIRE_RECORD_ROOM(uint64_t(total), MaxLetters(), "letters", GetObjId());
}

// The common end of all inserts; callers have already checked position, count and record room.
// rangeAt and anchorAt are separate because ranges and anchors can need different shift points,
// and kNoShift leaves that kind alone.
void CLPPhysicalPage::Insert(int32_t at, const _LS_LETTER* letters, int32_t count, int32_t rangeAt,
                             int32_t anchorAt) {
    // Every sub-object that takes part is found before the first change.
    Use<CLLetterArray, kLetterSub> array(*this);
    Use<CLRangeList, kRangeSub> ranges(*this);
    Use<CLOffsetList, kOffsetSub> offsets(*this);
    // The letter array is required and a page without it raises before anything changes. The range
    // and anchor lists are optional, and what is missing is skipped.
    CLLetterArray& target = array.Need();
    target.InsertLetters(at, letters, count);
    const uint32_t n = static_cast<uint32_t>(count);
    if (rangeAt != kNoShift && ranges) ranges->ShiftAfterInsert(rangeAt, n);
    if (anchorAt != kNoShift && offsets) offsets->ShiftAfterInsert(anchorAt, n);
    MarkModified();
}

namespace {
// A letter count after adding `n` letters must still be a 32-bit count.
bool Fits(int32_t count, int32_t n) {
    // Adds in 64 bits: 2147483647 + 1 gives 2147483648, which is over the limit and refused, where
    // a 32-bit sum would overflow.
    return static_cast<int64_t>(count) + n <= std::numeric_limits<int32_t>::max();
}
} // namespace

// Positions run from -1, which inserts before the first letter, to the letter count, which
// appends. On a page of 5 letters, 4 and 5 both insert at index 5, but 4 extends a range [0, 5)
// and 5 leaves it alone.
void CLPPhysicalPage::InsertAfterLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const int32_t letterCount = LetterCountNow();
        if (position < -1 || count <= 0 || position > letterCount || !Fits(letterCount, count))
            WrongRange(__LINE__);
        CheckLetters(letters, count, int64_t{letterCount} + count);
        if (position == letterCount) {
            // An append: the new letters join no range and move no anchor.
            Insert(letterCount, letters, count, kNoShift, kNoShift);
        } else {
            // After letter a: ranges with a bound above a take them in, and anchors on a or beyond
            // move by the count.
            const int32_t a = position;
            // For position 1 and two letters, the insert is at index 2 with shift point 1, so an
            // anchor at 3 moves to 5. For position -1 the insert is at index 0 with shift point
            // -1.
            Insert(a + 1, letters, count, a, a);
        }
    });
}

// The shift point is the position itself, which decides whether a neighbouring range grows.
// Inserting before 3 leaves a range [0, 3) as it is, while InsertAfterLetters at 2 puts the
// letters at the same index but takes them into that range.
void CLPPhysicalPage::InsertBeforeLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const int32_t c = LetterCountNow();
        if (position < 0 || count <= 0 || position > c || !Fits(c, count)) WrongRange(__LINE__);
        CheckLetters(letters, count, int64_t{c} + count);
        // On a page without letters every empty range [0, 0) takes the new letters in.
        Insert(position, letters, count, position == 0 && c == 0 ? -1 : position, position);
    });
}

// Appends without shifting anything. On a page without letters an empty range [0, 0) therefore
// stays empty, unlike with InsertBeforeLetters at 0.
void CLPPhysicalPage::AddLetters(const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const int32_t c = LetterCountNow();
        if (count <= 0 || !Fits(c, count)) WrongRange(__LINE__);
        CheckLetters(letters, count, int64_t{c} + count);
        Insert(c, letters, count, kNoShift, kNoShift);
    });
}

// The range excludes last: on 5 letters [2, 4) removes letters 2 and 3. An empty range such as [2,
// 2) is accepted, but first must be below the count, so [5, 5) is refused. All three sub-objects
// are found before the first change, then ranges and anchors are adjusted by the range just
// removed.
void CLPPhysicalPage::DeleteLetters(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Use<CLLetterArray, kLetterSub> array(*this);
        Use<CLRangeList, kRangeSub> ranges(*this);
        Use<CLOffsetList, kOffsetSub> offsets(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (range.first < 0 || range.first > range.last || range.first >= c || range.last > c)
            WrongRange(__LINE__);
        array.Need().DeleteLetters(range);
        if (ranges) ranges->AdjustAfterDelete(range);
        if (offsets) offsets->AdjustAfterDelete(range);
        MarkModified();
    });
}

// Overwrites letters in place. The letter count stays the same, so ranges and anchors need no
// adjusting. The end is computed in 64 bits to keep a large count from wrapping past the test, and
// memmove allows the source to overlap the page's own letters. Position must name an existing
// letter even when count is 0.
void CLPPhysicalPage::ModifyLetters(int32_t position, const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (position < 0 || position >= c || count < 0 || static_cast<int64_t>(position) + count > c)
            WrongRange(__LINE__);
        CheckLetters(letters, count, c);
        if (count > 0)
            std::memmove(array->GetLetters() + position, letters,
                         sizeof(_LS_LETTER) * static_cast<size_t>(count));
        array->LettersChanged();
    });
}

// Replaces all letters with a private copy. The copy is complete before the array is touched, so
// the caller may pass letters that belong to the array being replaced. If the array refuses it,
// the unique_ptr frees the copy; after success release() leaves it to the array.
void CLPPhysicalPage::SetLetters(const _LS_LETTER* letters, int32_t count) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (count < 0) V_RAISE(L_ERROR_PARAMETER, "Negative letter number", GetObjId());
        CheckLetters(letters, count, count);
        Use<CLLetterArray, kLetterSub> array(*this);
        CLLetterArray& target = array.Need();
        std::unique_ptr<_LS_LETTER[]> copy;
        if (count > 0) {
            copy.reset(new _LS_LETTER[static_cast<size_t>(count)]);
            std::memcpy(copy.get(), letters, sizeof(_LS_LETTER) * static_cast<size_t>(count));
        }
        // The array takes the copy only when it succeeds.
        target.SetLetters(copy.get(), count);
        copy.release();
        MarkModified();
    });
}

// Hands out the letters without copying them: Share keeps the array alive for the result buffer,
// and the result lasts until that buffer is reset. A page without letters gives null and 0.
void CLPPhysicalPage::GetLetters(const _LS_LETTER** letters, uint32_t* count) {
    V_GUARD(GetObjId(), {
        if (!letters || !count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        Use<CLLetterArray, kLetterSub> array(*this);
        CVantuManager& m = Manager();
        m.ResetResultBuffer();
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        // The array itself is handed out, shared: it is copied only if it changes while shared.
        const CLLetterArray* source = array.get();
        *letters = c > 0 ? m.ShareLettersInResultBuffer(source->Share(), source->GetLetters(), c) : nullptr;
        *count = static_cast<uint32_t>(c);
    });
}

uint32_t CLPPhysicalPage::GetNumberOfLetters(uint32_t* count) const {
    return V_GUARD(GetObjId(), {
        const uint32_t c = static_cast<uint32_t>(LetterCountNow());
        if (count) *count = c;
        return c;
    });
}

// An empty range is answered first, with null and 0, before its bounds are looked at and without
// resetting the result buffer, so an earlier result stays usable. Otherwise the whole array is
// shared and the pointer is moved: [2, 5) gives 3 letters starting at index 2.
void CLPPhysicalPage::GetLettersRange(_LS_COUNTRANGE range, const _LS_LETTER** letters, uint32_t* count) {
    V_GUARD(GetObjId(), {
        if (!letters || !count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        if (range.first == range.last) {
            *letters = nullptr;
            *count = 0;
            return;
        }
        CVantuManager& m = Manager();
        m.ResetResultBuffer();
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (range.first < 0 || range.first > range.last || range.first >= c || range.last > c)
            WrongRange(__LINE__);
        const int32_t n = range.last - range.first;
        const CLLetterArray* source = array.get();
        *letters = m.ShareLettersInResultBuffer(source->Share(), source->GetLetters() + range.first, n);
        *count = static_cast<uint32_t>(n);
    });
}

// Replaces all the bits of one letter. CheckPosition has to come before the array is used, as it
// is what refuses a page without one.
void CLPPhysicalPage::SetMakeUpBits(int32_t position, uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Use<CLLetterArray, kLetterSub> array(*this);
        CheckPosition(position, array ? array->GetNumberOfLetters() : 0);
        array->GetLetters()[position].makeUp = bits;
        array->LettersChanged();
    });
}

// Keeps the bits already there: adding 0x4 to 0x1 gives 0x5, where SetMakeUpBits would leave 0x4.
void CLPPhysicalPage::AddMakeUpBits(int32_t position, uint32_t bits) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Use<CLLetterArray, kLetterSub> array(*this);
        CheckPosition(position, array ? array->GetNumberOfLetters() : 0);
        array->GetLetters()[position].makeUp |= bits;
        array->LettersChanged();
    });
}

// The position is tested before the output pointer, so a call wrong in both ways reports the range
// error.
void CLPPhysicalPage::GetMakeUpBits(int32_t position, uint32_t* bits) const {
    V_GUARD(GetObjId(), {
        Use<CLLetterArray, kLetterSub> array(*this);
        CheckPosition(position, array ? array->GetNumberOfLetters() : 0);
        if (!bits) V_RAISE(L_ERROR_PARAMETER, kNullArgument, GetObjId());
        *bits = std::as_const(*array.get()).GetLetters()[position].makeUp;
    });
}

// Gives each letter in the range the same rectangle. Empty ranges are accepted, even one at the
// end such as [5, 5) on 5 letters, and return before the array is marked as changed.
void CLPPhysicalPage::SetRect(_LS_COUNTRANGE range, tagRECT rect, const int16_t* baseline) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (range.first < 0 || range.first > range.last || range.last > c) WrongRange(__LINE__);
        if (range.first == range.last) return;
        _LS_LETTER* letters = array->GetLetters();
        for (int32_t i = range.first; i < range.last; ++i) {
            letters[i].rect = rect;
            // A null baseline leaves each letter with the baseline it has.
            if (baseline) letters[i].baseline = *baseline;
        }
        array->LettersChanged();
    });
}

// ---- text ranges and offset anchors ---------------------------------------------------------------------

uint32_t CLPPhysicalPage::AddTextRange(_LS_COUNTRANGE range) {
    // A range may end at the letter count, and may be empty there: on 5 letters both [0, 5) and
    // [5, 5) are accepted. The id returned is what the split, merge, get and delete calls take.
    return V_GUARD_MEMORY_SELF({
        CheckWritable();
        Use<CLRangeList, kRangeSub> ranges(*this);
        const int32_t c = LetterCountNow();
        if (range.first < 0 || range.first > range.last || range.last > c)
            V_RAISE(L_ERROR_RANGE, kOutOfRange, GetObjId());
        return ranges.Need().Add(range);
    });
}

uint32_t CLPPhysicalPage::SplitTextRange(uint32_t id, int32_t position) {
    return V_GUARD(GetObjId(), {
        Use<CLRangeList, kRangeSub> ranges(*this);
        return ranges.Need().Split(id, position);
    });
}

uint32_t CLPPhysicalPage::MergeTextRanges(uint32_t first, uint32_t second) {
    return V_GUARD(GetObjId(), {
        Use<CLRangeList, kRangeSub> ranges(*this);
        return ranges.Need().Merge(first, second);
    });
}

void CLPPhysicalPage::GetTextRange(uint32_t id, _LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        Use<CLRangeList, kRangeSub> ranges(*this);
        ranges.Need().Get(id, range);
    });
}

void CLPPhysicalPage::DeleteTextRange(uint32_t id) {
    V_GUARD_MEMORY(GetObjId(), {
        CheckWritable();
        Use<CLRangeList, kRangeSub> ranges(*this);
        ranges.Need().Delete(id);
    });
}

// An anchor stands between letters, so the letter count itself is a valid position: 5 letters
// allow 0 to 5.
uint32_t CLPPhysicalPage::AddOffset(int32_t position) {
    return V_GUARD_MEMORY_SELF({
        CheckWritable();
        Use<CLOffsetList, kOffsetSub> offsets(*this);
        if (position < 0 || position > LetterCountNow()) V_RAISE(L_ERROR_RANGE, kOutOfRange, GetObjId());
        return offsets.Need().Add(position);
    });
}

// Makes both anchors or none. Both positions are tested before the first one is added, and a later
// failure, including one while listing them for the word info, takes back what was made. A word
// info id of 0 skips the listing.
std::pair<uint32_t, uint32_t> CLPPhysicalPage::AddOffsetPair(_LS_COUNTRANGE range, uint32_t wordInfoLocalId) {
    return V_GUARD_MEMORY_SELF({
        CheckWritable();
        const int32_t count = LetterCountNow();
        for (int32_t position : {range.first, range.last})
            if (position < 0 || position > count) V_RAISE(L_ERROR_RANGE, kOutOfRange, GetObjId());
        Use<CLOffsetList, kOffsetSub> offsets(*this);
        CLOffsetList& list = offsets.Need();
        uint32_t keys[2] = {};
        try {
            // Each key is stored as soon as its anchor exists. If the second Add raises, keys[0]
            // is set and keys[1] is still 0, which tells the handler's pair what there is to
            // discard.
            keys[0] = list.Add(range.first);
            keys[1] = list.Add(range.last);
            if (wordInfoLocalId != 0) ListWordInfoOffsets(wordInfoLocalId, keys[0], keys[1]);
        } catch (...) {
            // The anchors made for the call go again.
            vantu::AnchorPair{keys[0], keys[1]}.Discard(*this);
            throw;
        }
        return std::make_pair(keys[0], keys[1]);
    });
}

void CLPPhysicalPage::RemoveOffset(uint32_t key) {
    V_GUARD_MEMORY(GetObjId(), {
        CheckWritable();
        Use<CLOffsetList, kOffsetSub> offsets(*this);
        offsets.Need().Remove(key);
    });
}

int32_t CLPPhysicalPage::GetOffsetPos(uint32_t key, int32_t* position) {
    return V_GUARD_MEMORY(GetObjId(), {
        Use<CLOffsetList, kOffsetSub> offsets(*this);
        const int32_t at = offsets.Need().Get(key);
        if (position) *position = at;
        return at;
    });
}

void CLPPhysicalPage::SetPWordInfoOffsets(uint32_t wordInfoLocalId, uint32_t beginKey, uint32_t endKey) {
    V_GUARD_MEMORY_SELF({
        CheckWritable();
        ListWordInfoOffsets(wordInfoLocalId, beginKey, endKey);
    });
}

// A page without a word info list returns quietly, so AddOffsetPair still keeps its two anchors in
// that case. Callers have already checked that the page is writable.
void CLPPhysicalPage::ListWordInfoOffsets(uint32_t wordInfoLocalId, uint32_t beginKey, uint32_t endKey) {
    if (m_wordInfoListId == 0) return;
    Use<CLWordInfoList, kWordSub> words(*this);
    words.Need().SetRange(wordInfoLocalId, beginKey, endKey);
}

// ---- text services ----------------------------------------------------------------------------------------

const VWCHAR* CLPPhysicalPage::GetText(_LS_COUNTRANGE range) {
    // Copies the letter codes into the result buffer with a closing zero: [1, 4) gives 3 codes and
    // the zero, 8 bytes in all. The start must be below the letter count, so [5, 5) on 5 letters
    // is refused although it is empty.
    return V_GUARD(GetObjId(), {
        CVantuManager& m = Manager();
        m.ResetResultBuffer();
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (range.last < range.first || range.first < 0 || range.last < 0 || range.first >= c ||
            range.last > c)
            WrongRange(__LINE__);
        if (range.first == range.last) {
            // Only noted: an empty stretch of text is a normal answer to give.
            if (CLLog* log = m.GetLog())
                log->NewError("TRV", VANTU_UNIT, __LINE__, kWrongRange, L_ERROR_PARAMETER, GetObjId(), 2);
            // An empty range inside the text gives a pointer to a lone terminator, not null, so
            // the caller can read it like other results.
            static const VWCHAR empty[] = {0};
            return static_cast<const VWCHAR*>(m.AppendToResultBuffer(empty, sizeof empty));
        }
        const _LS_LETTER* letters = std::as_const(*array.get()).GetLetters();
        std::u16string text;
        text.reserve(static_cast<size_t>(range.last - range.first) + 1);
        for (int32_t i = range.first; i < range.last; ++i)
            text.push_back(static_cast<VWCHAR>(letters[i].code));
        text.push_back(0);
        return static_cast<const VWCHAR*>(m.AppendToResultBuffer(text.data(), uint64_t{2} * text.size()));
    });
}

// Looks for the first letter from start, and before limit, that has at least one bit of mask. A
// negative start means 0 and limit is clamped to the letter count. A result of 0 means none, with
// found set to the letter count.
uint32_t CLPPhysicalPage::FindNextMakeUp(int32_t start, uint32_t mask, int32_t* found, int32_t limit) const {
    return V_GUARD(GetObjId(), {
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        const int32_t end = std::clamp(limit, 0, c);
        if (found) *found = c;
        if (start >= c || mask == 0 || end == 0) return uint32_t{0};
        const _LS_LETTER* letters = std::as_const(*array.get()).GetLetters();
        for (int32_t i = std::max(start, 0); i < end; ++i) {
            if (letters[i].makeUp & mask) {
                if (found) *found = i;
                // Returns the letter's whole value and not just the matching bits: mask 0x2 on a
                // letter with 0x6 gives 0x6.
                return letters[i].makeUp;
            }
        }
        return uint32_t{0};
    });
}

// Returns the index of the tab, or the letter count if there is none before limit: with 10
// letters, a tab at 5 and limit 3 the answer is 10, not 3. A start equal to the count finds
// nothing, but one beyond it raises, unlike in FindNextMakeUp.
int32_t CLPPhysicalPage::FindNextTab(int32_t start, int32_t* found, int32_t limit) const {
    return V_GUARD(GetObjId(), {
        Use<CLLetterArray, kLetterSub> array(*this);
        const int32_t c = array ? array->GetNumberOfLetters() : 0;
        if (start > c) WrongRange(__LINE__);
        int32_t at = c;
        const int32_t end = std::clamp(limit, 0, c);
        if (start < c) {
            const _LS_LETTER* letters = std::as_const(*array.get()).GetLetters();
            for (int32_t i = std::max(start, 0); i < end; ++i) {
                if (letters[i].code == kTab) {
                    at = i;
                    break;
                }
            }
        }
        if (found) *found = at;
        return at;
    });
}

// Must run before pages are loaded through the factory or made by the page header.
void RegisterPhysicalPageClasses(vantu::ObjectFactory& factory) {
    factory.Register(OBJTYP_PPHYSICALPAGE, {vantu::LoadObject<CLPPhysicalPage>, nullptr, CLPPhysicalPage::CheckRecord});
    // The page header makes its physical page through these.
    vantu::HeaderParts parts = vantu::GetHeaderParts();
    // Only two entries of the copied parts are replaced before they are set again, so what others
    // have installed there is kept. The new page is returned as a plain pointer, and the caller
    // has to take it over.
    parts.newPhysicalPage = [](CVantuObjList& table, uint32_t parent, int32_t count,
                               const _LS_LETTER* letters) -> CVantuObject* {
        return new CLPPhysicalPage(&table, parent, count, letters);
    };
    // The cast is unchecked, so the object must be a page made by newPhysicalPage.
    // DiscardSubObjects swallows its errors, which fits the noexcept here.
    parts.physicalPageDiscard = [](CVantuObject& page) noexcept {
        static_cast<CLPPhysicalPage&>(page).DiscardSubObjects();
    };
    vantu::SetHeaderParts(parts);
}
