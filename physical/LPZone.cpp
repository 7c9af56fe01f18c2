// Implements the page zone and the two helpers that anchored objects share: a hold that finds and
// locks the physical page, and a pair of offset keys whose positions only that page can resolve. A
// range call on a zone goes to its anchor pair, which opens the page through the hold, works on
// the page's keys, marks the zone modified after a change and then releases the hold. Loading and
// checking a record share one field reader, whose order and version thresholds Write repeats, so a
// stored field must be changed in both places. Zone and table are tied in both directions: the
// zone deletes its table, and that deletion comes back through RemoveChild to clear the field.
#define VANTU_UNIT "LPZone"

#include "physical/LPZone.h"

#include <cstring>
#include <memory>
#include <set>
#include <typeinfo>

#include "VantuDump.h"
#include "VantuNames.h"
#include "blocks/Fields.h"
#include "blocks/TextFormat.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LPageHdr.h"
#include "core/ObjectFactory.h"
#include "core/VantuObjList.h"
#include "physical/LPCell.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPTable.h"
#include "physical/LPWordInfo.h"

namespace {

// One text serves every way of missing the page. In OpenParent the identifier raised with it tells
// the cases apart: 0 when there is no parent or it is gone, the parent's own id when it names
// something other than a page.
constexpr const char kNoParent[] = "Parent PhysicalPage not exist";

// Stored from these versions on.
constexpr uint32_t kVersionLogicalObject = 0x1001;
constexpr uint32_t kVersionRodNumbers = 0x1003;
constexpr uint32_t kVersionTextDirection = 0x1010;
constexpr uint32_t kVersionEngineSettings = 0x1030;
constexpr uint32_t kVersionZoneName = 0x2004;
// Files up to this version stored "no app zone id" as 0 or below.
constexpr uint32_t kLastVersionOldAppZoneId = 0x100F;

// A cell reaches its page in three steps; more than this means a damaged chain of parents.
constexpr int kMaxParentSteps = 8;

// ---- the page's anchors ---------------------------------------------------------------------------

// The page's own anchor operations; each refuses a read-only file first.
int32_t LetterCount(CLPPhysicalPage& page) { return static_cast<int32_t>(page.GetNumberOfLetters(nullptr)); }
void RemoveOffset(CLPPhysicalPage& page, uint32_t key) { page.RemoveOffset(key); }
// No out pointer is passed; the position comes back as the return value. Replace also calls this
// just for its failure on a key the page does not hold.
int32_t GetOffsetPos(CLPPhysicalPage& page, uint32_t key) { return page.GetOffsetPos(key, nullptr); }

// True when the object is a physical page. The exact class answers at once; only a class derived
// from it needs the full cast.
bool IsPhysicalPage(CVantuObject* object) {
    // typeid on a dereferenced null pointer throws std::bad_typeid, so callers test the pointer
    // before they come here.
    return typeid(*object) == typeid(CLPPhysicalPage) || dynamic_cast<CLPPhysicalPage*>(object) != nullptr;
}

} // namespace

namespace vantu {

// ---- holding the page -------------------------------------------------------------------------------

PageHold::~PageHold() {
    // After Release the page pointer is null and nothing is left to do. A page still set here
    // means that the operation was left early, usually by a raised error, and an unlock failure is
    // swallowed because an exception leaving a destructor ends the program.
    if (!m_page || !m_locked) return;
    try {
        m_table->Unlock(m_localId);
    } catch (CLError* e) {
        // Errors travel as pointers, so the end of the handler destroys nothing by itself; the
        // catching code has to call Erase.
        e->Erase();
    } catch (...) {
    }
}

void PageHold::Release() {
    if (!m_page) return;
    // The pointer is cleared before the unlock: if Unlock raises, the destructor finds no page and
    // does not give the same lock back twice.
    m_page = nullptr;
    if (m_locked) m_table->Unlock(m_localId);
}

// Takes over a lock the caller already has, or with `locked` false merely borrows the page. An
// earlier hold is overwritten without being unlocked, so a PageHold must not be opened again
// before Release.
void PageHold::Hold(CVantuObjList* table, uint32_t localId, CVantuObject* object, bool locked) {
    m_table = table;
    m_localId = localId;
    // The cast checks nothing; the class or the stored type has to be established before Hold is
    // called.
    m_page = static_cast<CLPPhysicalPage*>(object);
    m_locked = locked;
}

void PageHold::OpenParent(CVantuObject& child) {
    CVantuObjList* table = child.GetOwner();
    const uint32_t parent = child.GetParentId();
    if (parent == 0 || !table) V_RAISE(L_ERROR_OBJID, kNoParent, 0);
    // A page in memory that is locked already (its caller holds it open) is used as it is: nothing
    // lets it go while the call runs, and a lock of the hold's own would only lock the page's lists
    // once more and give them back again. Its entry answers the type as well.
    const CVantuObjList::Entry* held = table->FindEntry(parent);
    // A page in memory with a lock count of 0 does not qualify, because nothing would keep it
    // there during the call. It takes the longer way below and gets a lock through GetObject.
    if (held && held->type == OBJTYP_PPHYSICALPAGE && held->object && held->status != CVantuObjList::kDeleted &&
        held->lockCount > 0 && IsPhysicalPage(held->object)) {
        // With `locked` false neither Release nor the destructor unlocks, so a page that had a
        // lock count of 2 on entry still has 2 afterwards.
        Hold(table, parent, held->object, false);
        return;
    }
    // The type is asked first: a damaged record may name any object, whose hooks must not run here.
    const L_OBJTYPE type = table->GetObjType(parent);
    // An id that names no object passes this test on purpose, to reach the branch below that
    // clears the parent. An id of another type raises here and the child keeps its parent id.
    if (type != OBJTYP_PPHYSICALPAGE && type != OBJTYP_NOOBJ)
        V_RAISE(L_ERROR_OBJID, kNoParent, child.GetParentObjId());
    CVantuObject* object = type == OBJTYP_NOOBJ ? nullptr : table->GetObject(parent);
    if (!object) {
        // With the parent id cleared, the next call fails at the first test of this method without
        // searching the list again.
        child.SetParentId(0);
        V_RAISE(L_ERROR_OBJID, kNoParent, 0);
    }
    // The entry's type said page but the object's class does not agree. GetObject has locked the
    // object and no hold owns that lock yet, so it is given back by hand before the error is
    // raised.
    if (!IsPhysicalPage(object)) {
        table->Unlock(parent);
        V_RAISE(L_ERROR_OBJID, kNoParent, child.GetParentObjId());
    }
    Hold(table, parent, object);
}

void PageHold::OpenAbove(CVantuObject& child) {
    CVantuObjList* table = child.GetOwner();
    const _LS_OBJID named = child.GetParentObjId();
    if (!table) V_RAISE(L_ERROR_OBJID, kNoParent, named);
    // The set starts with the child itself, so a chain that leads back to it stops as surely as
    // one that loops further up.
    std::set<uint32_t> seen{child.GetLocalId()};
    uint32_t id = child.GetParentId();
    // For example, cell 12 in table 9 in zone 5 on page 2 looks at 9, 5 and 2 in steps 0, 1 and 2
    // and ends with only page 2 locked by the walk. A damaged chain 12, 9, 12 stops at step 1,
    // because 12 is already in the set.
    for (int step = 0; step < kMaxParentSteps; ++step) {
        if (id == 0 || !seen.insert(id).second) break;
        CVantuObject* object = table->GetObject(id);
        if (!object) break;
        if (object->GetType() == OBJTYP_PPHYSICALPAGE && IsPhysicalPage(object)) {
            Hold(table, id, object);
            return;
        }
        // The next id is read while the object is still locked; after the unlock the pointer must
        // not be used.
        const uint32_t next = object->GetParentId();
        table->Unlock(id);
        id = next;
    }
    // Every break arrives here with no lock left over: either the current id was never opened, or
    // the object before it has been unlocked.
    V_RAISE(L_ERROR_OBJID, kNoParent, named);
}

void PageHold::OpenOfFile(CVantuObject& object) {
    CVantuObjList* table = object.GetOwner();
    // An object without a list and a list without a header both give 0 here and so end in the same
    // error below.
    const uint32_t headerId = table ? table->GetHeaderLocalId() : 0;
    CVantuObject* header = headerId ? OpenTyped(*table, headerId, OBJTYP_PAGEHDR) : nullptr;
    if (!header) V_RAISE(L_ERROR_OBJID, kNoParent, 0);
    uint32_t pageId = 0;
    {
        // The scope gives the header's lock back before the page is opened, also when
        // GetPhysicalPage raises.
        HeldLock<uint32_t> unlock(*table, headerId);
        // Only the local part of the page's identifier is used, so the page is looked up in the
        // list of the object's own file.
        pageId = VantuIdLocal(static_cast<CLPageHeader*>(header)->GetPhysicalPage());
    }
    if (pageId == 0) V_RAISE(L_ERROR_OBJID, kNoParent, 0);
    CVantuObject* page = OpenTyped(*table, pageId, OBJTYP_PPHYSICALPAGE);
    if (!page) V_RAISE(L_ERROR_OBJID, kNoParent, table->MakeObjId(pageId));
    Hold(table, pageId, page);
}

// ---- anchor pairs -----------------------------------------------------------------------------------

void AnchorPair::Replace(CLPPhysicalPage& page, _LS_COUNTRANGE range, uint32_t wordInfoLocalId) {
    // Everything that can refuse the call is tested before the first anchor changes: the writable
    // file and both positions, then the old anchors. Without old anchors the page's pair of new ones
    // makes the first two checks itself, in that order.
    if (IsSet()) {
        page.CheckWritable();
        const int32_t count = LetterCount(page);
        // On a page of 100 letters the positions 0 and 100 pass, while -1 and 101 are refused. The
        // two are not compared with each other.
        for (int32_t position : {range.first, range.last})
            if (position < 0 || position > count)
                V_RAISE(L_ERROR_RANGE, "Too small or big value", page.GetObjId());
        // The positions are thrown away; the calls matter for their failure. A stale key first
        // noticed in Remove would raise after the new keys had been stored, leaving the
        // replacement half done.
        if (begin != 0) GetOffsetPos(page, begin);
        if (end != 0) GetOffsetPos(page, end);
    }

    // Both new anchors at once, or none: the object keeps the ones it had.
    const std::pair<uint32_t, uint32_t> made = page.AddOffsetPair(range, wordInfoLocalId);
    // The old keys move to a local pair because Remove clears the keys of the pair it works on;
    // called on this pair, it would remove the new anchors.
    AnchorPair old{begin, end};
    begin = made.first;
    end = made.second;
    old.Remove(page);
}

void AnchorPair::Read(CLPPhysicalPage& page, _LS_COUNTRANGE* out) const {
    // The result is built in a local and stored last, so a failing lookup leaves `*out` untouched.
    // A pair with only its end set, at position 40, reads {-1, 40}.
    _LS_COUNTRANGE range{-1, -1};
    if (begin != 0) range.first = GetOffsetPos(page, begin);
    if (end != 0) range.last = GetOffsetPos(page, end);
    *out = range;
}

void AnchorPair::Remove(CLPPhysicalPage& page) {
    if (begin != 0) {
        RemoveOffset(page, begin);
        // Each key is cleared as soon as its own anchor is gone. If removing the second one
        // raises, a repeated call does not try the first again.
        begin = 0;
    }
    if (end != 0) {
        RemoveOffset(page, end);
        end = 0;
    }
}

void AnchorPair::Discard(CLPPhysicalPage& page) noexcept {
    for (uint32_t* key : {&begin, &end}) {
        if (*key == 0) continue;
        // Each key has its own try block, so a failure on the begin anchor does not keep the end
        // anchor from being removed. Both keys are 0 afterwards whatever happened.
        try {
            RemoveOffset(page, *key);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
        *key = 0;
    }
}

namespace {
void OpenPageOf(PageHold& page, CVantuObject& holder, AnchorPair::Reach reach) {
    if (reach == AnchorPair::kAbove)
        page.OpenAbove(holder);
    else
        page.OpenParent(holder);
}
} // namespace

void AnchorPair::ReplaceOn(CVantuObject& holder, Reach reach, _LS_COUNTRANGE range) {
    PageHold page;
    OpenPageOf(page, holder, reach);
    // No word info id goes along, so the page's word-info list would not learn the new keys. A
    // word info therefore calls Replace itself with its local id.
    Replace(*page, range);
    holder.MarkModified();
    // Releasing explicitly lets an unlock failure reach the caller; the destructor would swallow
    // it.
    page.Release();
}

void AnchorPair::ReadOn(CVantuObject& holder, Reach reach, _LS_COUNTRANGE* out) const {
    RequireArg(out, holder.GetObjId());
    PageHold page;
    OpenPageOf(page, holder, reach);
    Read(*page, out);
    page.Release();
}

void AnchorPair::RemoveOn(CVantuObject& holder, Reach reach) {
    PageHold page;
    OpenPageOf(page, holder, reach);
    Remove(*page);
    holder.MarkModified();
    page.Release();
}

} // namespace vantu

// ---- the zone ---------------------------------------------------------------------------------------

CLPZone::CLPZone(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_PZONE, parentLocalId) {}

// The record is read strictly in sequence and nothing in it tags a field. Leaving one out or
// swapping two of different size shifts everything read after it.
template <class Zone> void CLPZone::ReadFields(CLObjData& record, Zone& zone) {
    const uint32_t version = record.GetVersion();
    record.ReadZoneType(zone.m_zoneType);
    zone.m_shape.Read(record);
    record.ReadLocalId(zone.m_image);
    record.ReadOffsetId(zone.m_anchors.begin);
    record.ReadOffsetId(zone.m_anchors.end);
    record.ReadLocalId(zone.m_table);
    record.ReadLanguage(zone.m_language);
    record.ReadZoneOrigin(zone.m_origin);
    record.ReadColor(zone.m_backgroundColor);
    vantu::LoadZoneFilter(record, zone.m_filter);
    // The value is read unsigned and then taken as signed, so a stored 0xFFFFFFFF becomes -1 at
    // any version. A stored 0 becomes -1 in a file of version 0x100F but stays 0 in one of version
    // 0x1010.
    uint32_t appZoneId = 0;
    record.ReadAppId(appZoneId);
    zone.m_appZoneId = static_cast<int32_t>(appZoneId);
    // Compared as a plain number: a file of version 0xFFFFFFFF keeps its stored value.
    if (version <= kLastVersionOldAppZoneId && zone.m_appZoneId <= 0) zone.m_appZoneId = -1;
    // The thresholds rise in stored order, so a record simply ends after the last group its
    // version holds. Version 0x1010 reads up to the text direction and has neither engine settings
    // nor zone name.
    if (record.AtLeast(kVersionLogicalObject)) record.ReadLocalId(zone.m_logicalObject);
    if (record.AtLeast(kVersionRodNumbers)) {
        record.ReadU32(zone.m_rodNumber);
        record.ReadU32(zone.m_sectionNumber);
        // The record holds only true or false: a value of 5 set in memory is written as true and
        // loads again as 1.
        bool whole = false;
        record.ReadBool(whole);
        zone.m_wholePara = whole ? 1 : 0;
    }
    if (record.AtLeast(kVersionTextDirection)) record.ReadTextDirection(zone.m_textDirection);
    if (record.AtLeast(kVersionEngineSettings)) {
        record.ReadU32(zone.m_controlBits);
        record.ReadFillingMethod(zone.m_fillingMethod);
        record.ReadRecognitionModule(zone.m_recognitionModule);
        vantu::ReadText(record, zone.m_userDictionarySection);
    }
    if (record.AtLeast(kVersionZoneName)) vantu::ReadText(record, zone.m_zoneName);
}

CLPZone::CLPZone(CVantuObjList* table, CLObjData& record) : CVantuObject(table, OBJTYP_PZONE, record) {
    // The member initialisers have run by now, so fields that the record's version lacks keep the
    // new-zone values. If reading raises, the zone's destructor does not run, but no zone image
    // exists yet that it would have to free.
    V_GUARD(GetObjId(), { ReadFields(record, *this); });
}

namespace {

// A zone's stored fields as its check reads them: nothing is kept.
struct PassedZone {
    // One template fills this struct and the zone, so a field added to the reader without a member
    // of the same name here does not compile. The starting values differ from a new zone's, which
    // is harmless because the struct is dropped after the read.
    _LE_ZONETYPE m_zoneType{};
    vantu::PassedShape m_shape;
    uint32_t m_image = 0;
    vantu::AnchorPair m_anchors;
    uint32_t m_table = 0;
    LANGUAGES m_language{};
    _LE_ZONEORIGIN m_origin{};
    uint32_t m_backgroundColor = 0;
    uint32_t m_filter = 0;
    int32_t m_appZoneId = 0;
    uint32_t m_logicalObject = 0;
    uint32_t m_rodNumber = 0;
    uint32_t m_sectionNumber = 0;
    uint32_t m_wholePara = 0;
    _LE_TEXTDIRECTION m_textDirection{};
    uint32_t m_controlBits = 0;
    uint32_t m_fillingMethod = 0;
    uint32_t m_recognitionModule = 0;
    vantu::PassedText m_userDictionarySection;
    vantu::PassedText m_zoneName;
};

} // namespace

void CLPZone::CheckRecord(CVantuObjList& table, CLObjData& record) {
    CheckStored(VANTU_UNIT, __LINE__, table, kObjType, record, [&] {
        PassedZone zone;
        ReadFields(record, zone);
    });
}

CLPZone::~CLPZone() { FreeZoneImage(); }

int32_t CLPZone::OpenPZone() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLPZone::ClosePZone() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

void CLPZone::DeletePZone() {
    // The anchors go first, while the zone still exists to name its page. If the page cannot be
    // opened, the error leaves before Delete and the zone stays.
    V_GUARD(GetObjId(), {
        m_anchors.RemoveOn(*this, vantu::AnchorPair::kParent);
        // The zone is destroyed here: nothing of it is touched afterwards.
        Delete();
    });
}

// These lines supply the Set and Get pairs that the class declares for its plain values. Fields
// that need more work, such as shapes, identifiers, ranges and names, have their methods written
// out below.
V_FIELD(CLPZone, Type, _LE_ZONETYPE, m_zoneType)
V_FIELD(CLPZone, Origin, _LE_ZONEORIGIN, m_origin)
V_FIELD(CLPZone, Language, LANGUAGES, m_language)
V_FIELD(CLPZone, BackgroundColor, uint32_t, m_backgroundColor)
V_FIELD(CLPZone, AppZoneId, int32_t, m_appZoneId)
V_FIELD(CLPZone, RODNumber, uint32_t, m_rodNumber)
V_FIELD(CLPZone, SectionNumber, uint32_t, m_sectionNumber)
V_FIELD(CLPZone, WholePara, uint32_t, m_wholePara)
V_FIELD(CLPZone, TextDirection, _LE_TEXTDIRECTION, m_textDirection)
V_FIELD(CLPZone, Filter, uint32_t, m_filter)
V_FIELD(CLPZone, ControlBits, uint32_t, m_controlBits)
V_FIELD(CLPZone, FillingMethod, uint32_t, m_fillingMethod)
V_FIELD(CLPZone, RecognitionModule, uint32_t, m_recognitionModule)

void CLPZone::SetShape(_LS_SHAPE shape) {
    // The write check comes before the shape is touched, and the zone is marked modified only once
    // Set has succeeded.
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_shape.Set(shape, GetObjId());
        MarkModified();
    });
}

void CLPZone::GetShape(_LS_SHAPE* shape) {
    V_GUARD(GetObjId(), { m_shape.Get(shape, GetObjId()); });
}

void CLPZone::SetPImageId(_LS_OBJID image) {
    // The file part of the identifier is dropped, so GetPImageId later answers with an identifier
    // of the zone's own file, whatever file the given one belonged to.
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_image, VantuIdLocal(image)); });
}

_LS_OBJID CLPZone::GetPImageId(_LS_OBJID* image) { return GiveId(m_image, image); }

void CLPZone::SetLObjId(_LS_OBJID logicalObject) {
    V_GUARD(GetObjId(), { vantu::SetField(*this, m_logicalObject, VantuIdLocal(logicalObject)); });
}

_LS_OBJID CLPZone::GetLObjId(_LS_OBJID* logicalObject) { return GiveId(m_logicalObject, logicalObject); }

void CLPZone::SetRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), { m_anchors.ReplaceOn(*this, vantu::AnchorPair::kParent, range); });
}

void CLPZone::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), { m_anchors.ReadOn(*this, vantu::AnchorPair::kParent, range); });
}

// The old table must be gone before m_table takes the new id, because RemoveChild refuses any id
// but the one in the field. The unique_ptr frees the new table if NewId raises; after release the
// object list owns it. The final Lock is the caller's, who has to close the table.
_LS_OBJID CLPZone::AddPTable() {
    return V_GUARD(GetObjId(), {
        CheckWritable();
        CVantuObjList& table = *m_owner;
        // A zone holds one table: the one it had goes first, so that it is not left in the file as
        // a child the zone no longer knows. Its Delete clears the table field through RemoveChild.
        if (CVantuObject* old = OpenTable())
            old->Delete();
        else
            m_table = 0;
        auto made = std::make_unique<CLPTable>(m_owner, m_localId);
        const uint32_t id = table.NewId(made.get());
        made.release(); // the table holds it now
        m_table = id;
        table.Lock(id);
        MarkModified();
        return table.MakeObjId(id);
    });
}

_LS_OBJID CLPZone::GetPTableId(_LS_OBJID* tableId) { return GiveId(m_table, tableId); }

// Serves the getters for image, logical object and table. The named object is not opened here, so
// the answer does not prove that it still exists.
_LS_OBJID CLPZone::GiveId(uint32_t localId, _LS_OBJID* out) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(out, GetObjId());
        *out = m_owner->MakeObjId(localId);
        return *out;
    });
}

// `field` must be a member of this same zone, since the write check and the modified mark apply to
// this object.
void CLPZone::SetName(std::u16string& field, const VWCHAR* name) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(field, name, GetObjId());
        MarkModified();
    });
}

void CLPZone::GetName(const std::u16string& field, const VWCHAR** name) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(field, name, GetObjId()); });
}

void CLPZone::SetUserDictionarySectionName(const VWCHAR* name) { SetName(m_userDictionarySection, name); }
void CLPZone::GetUserDictionarySectionName(const VWCHAR** name) { GetName(m_userDictionarySection, name); }
void CLPZone::SetZoneName(const VWCHAR* name) { SetName(m_zoneName, name); }
void CLPZone::GetZoneName(const VWCHAR** name) { GetName(m_zoneName, name); }

CVantuObject* CLPZone::OpenTable() {
    // Only a table is deleted as the zone's table: a damaged record may name any other object.
    if (m_table == 0 || m_owner->GetObjType(m_table) != OBJTYP_PTABLE) return nullptr;
    return m_owner->GetObject(m_table);
}

// The id alone decides; `childType` is not looked at. This runs in the middle of AddPTable and
// DeleteChildren, called back from the table's Delete, so both find the field cleared when Delete
// returns.
void CLPZone::RemoveChild(uint32_t childType, uint32_t childLocalId) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        if (childLocalId != m_table) V_RAISE(L_FERROR_INTERNAL, "Wrong Table Id", GetObjId());
        m_table = 0;
        MarkModified();
    });
}

// The test for a table comes before the write check, so a zone without one passes through
// unchanged and raises nothing here.
void CLPZone::DeleteChildren() {
    V_GUARD(GetObjId(), {
        if (m_table == 0) return;
        CheckWritable();
        // The table's Delete clears the field through RemoveChild; a table that is gone already
        // leaves nothing to delete.
        if (CVantuObject* table = OpenTable())
            table->Delete();
        else
            m_table = 0;
        MarkModified();
    });
}

// The order and the thresholds have to match ReadFields exactly. AtLeast is asked of the buffer,
// so the version being written decides which groups go out, not the values the zone holds.
void CLPZone::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        buffer.WriteZoneType(m_zoneType);
        m_shape.Write(buffer);
        buffer.WriteLocalId(m_image);
        buffer.WriteOffsetId(m_anchors.begin);
        buffer.WriteOffsetId(m_anchors.end);
        buffer.WriteLocalId(m_table);
        buffer.WriteLanguage(m_language);
        buffer.WriteZoneOrigin(m_origin);
        buffer.WriteColor(m_backgroundColor);
        vantu::StoreZoneFilter(buffer, m_filter);
        buffer.WriteAppId(static_cast<uint32_t>(m_appZoneId));
        if (buffer.AtLeast(kVersionLogicalObject)) buffer.WriteLocalId(m_logicalObject);
        if (buffer.AtLeast(kVersionRodNumbers)) {
            buffer.WriteU32(m_rodNumber);
            buffer.WriteU32(m_sectionNumber);
            buffer.WriteBool(m_wholePara != 0);
        }
        if (buffer.AtLeast(kVersionTextDirection)) buffer.WriteTextDirection(m_textDirection);
        if (buffer.AtLeast(kVersionEngineSettings)) {
            buffer.WriteU32(m_controlBits);
            buffer.WriteFillingMethod(m_fillingMethod);
            buffer.WriteRecognitionModule(m_recognitionModule);
            buffer.WriteWString(m_userDictionarySection);
        }
        if (buffer.AtLeast(kVersionZoneName)) buffer.WriteWString(m_zoneName);
    });
}

void CLPZone::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    auto wide = [&](const char* label, const std::u16string& text) {
        out.Text(label);
        // The room left is asked anew for each append because earlier text has used part of it;
        // passing the full size would let the text run past the end of the buffer.
        L_AddWStr(out.Buffer(), text.c_str(), out.Remaining());
        out.Text("\n");
    };
    out.Banner("CLPZone").UInt("LocalId: ", m_localId).Name("Zone type: ", L_GetZoneTypeName(m_zoneType));
    out.Shape(vantu::kShapeDumpLabel, m_shape.View());
    out.UInt("ImageId: ", m_image)
        .UInt("beginOffsetId: ", m_anchors.begin)
        .UInt("endOffsetId: ", m_anchors.end)
        .UInt("TableId: ", m_table)
        .Name("Language: ", L_GetLanguageName(m_language))
        .Name("Zone origin: ", L_GetZoneOriginName(m_origin))
        .Color("Background Color: ", m_backgroundColor)
        .Int("AppZoneId: ", m_appZoneId);
    // The version headings are fixed labels. The fields under them are printed for a file of any
    // version, so a zone from an old file shows the new-zone values for what its record lacked.
    out.Text("Version 0x1001\n\n").UInt("Logical Obj Id: ", m_logicalObject);
    out.Text("Version 0x1003\n\n")
        .UInt("RODNumber: ", m_rodNumber)
        .UInt("SectionNumber: ", m_sectionNumber)
        .Bool("WholePara: ", m_wholePara != 0)
        .Name("Text Direction: ", L_GetTextDirectionName(m_textDirection))
        .Text("CHR_FILTER: ");
    L_AddHexUIntStr(out.Buffer(), m_filter, out.Remaining());
    // Filling method and recognition module are held unsigned but printed signed, so 0xFFFFFFFF
    // appears as -1.
    out.Text("\n")
        .UInt("Control Bits: ", m_controlBits)
        .Int("FILLINGMETHOD: ", static_cast<int32_t>(m_fillingMethod))
        .Int("RECOGNITIONMODULE: ", static_cast<int32_t>(m_recognitionModule));
    wide("User Dictionary Section Name: ", m_userDictionarySection);
    wide("Zone Name: ", m_zoneName);
}

void RegisterPhysicalZoneClasses(vantu::ObjectFactory& factory) {
    // The third entry is the check that reads a record without building its object. Zones and word
    // infos have one; tables and cells are registered with their load form alone.
    factory.Register(OBJTYP_PZONE, {vantu::LoadObject<CLPZone>, nullptr, CLPZone::CheckRecord});
    factory.Register(OBJTYP_PTABLE, {vantu::LoadObject<CLPTable>, nullptr});
    factory.Register(OBJTYP_PCELL, {vantu::LoadObject<CLPCell>, nullptr});
    factory.Register(OBJTYP_PWORDINFO, {vantu::LoadObject<CLPWordInfo>, nullptr, CLPWordInfo::CheckRecord});
}
