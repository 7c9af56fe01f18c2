#define VANTU_UNIT "LLCrossRef"

#include "logical/LLCrossRef.h"

#include "VantuDump.h"
#include "blocks/Fields.h"
#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LogOnly.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPZone.h"

namespace {

constexpr char kBadType[] = "Bad obj Type";
constexpr char kMissing[] = "Parent PhysicalPage not exist";

bool IsTargetType(uint32_t type) {
    return type == OBJTYP_LFIELDCODE || type == OBJTYP_LPARA || type == OBJTYP_LPICTURE ||
           type == OBJTYP_LTABLE;
}

// A target held open for one step: loaded through the manager (it may lie on another page of the
// storage) and given back on every way out.
class Target {
public:
    explicit Target(_LS_OBJID id) : m_id(id) {
        CVantuManager* manager = g_pVantuManager;
        if (manager) m_object = manager->GetObject(id);
        if (!m_object) V_RAISE(L_ERROR_OBJID, kMissing, id);
        m_table = m_object->GetOwner();
    }
    ~Target() {
        if (m_table) vantu::UnlockQuietly(*m_table, m_id);
    }
    Target(const Target&) = delete;
    Target& operator=(const Target&) = delete;
    CVantuObject& operator*() const { return *m_object; }

private:
    _LS_OBJID m_id;
    CVantuObject* m_object = nullptr;
    CVantuObjList* m_table = nullptr;
};

uint32_t TypeOf(_LS_OBJID id) {
    CVantuManager* manager = g_pVantuManager;
    return id == 0 || !manager ? 0u : static_cast<uint32_t>(manager->GetObjType(id));
}

} // namespace

CLLCrossRef::CLLCrossRef(CVantuObjList* table, uint32_t parentLocalId)
    : CVantuObject(table, OBJTYP_LCROSSREF, parentLocalId) {}

CLLCrossRef::CLLCrossRef(CVantuObjList* table, CLObjData& record)
    : CVantuObject(table, OBJTYP_LCROSSREF, record) {
    V_GUARD(GetObjId(), {
        m_span.Read(record);
        record.ReadObjId(m_target);
        record.ReadWString(m_url);
    });
}

CLLCrossRef::~CLLCrossRef() = default;

void CLLCrossRef::Write(CLObjData& buffer) {
    V_GUARD_SELF({
        WriteBase(buffer);
        m_span.Write(buffer);
        buffer.WriteObjId(m_target);
        buffer.WriteWString(m_url);
    });
}

_LS_OBJID CLLCrossRef::Lookup(_LS_OBJID id) const {
    if (id == 0 || !m_owner) return id;
    return (id & ~static_cast<_LS_OBJID>(0xFFFF)) | m_owner->GetSlot();
}

int32_t CLLCrossRef::OpenLCrossRef() {
    return V_GUARD(GetObjId(), { return vantu::OpenObject(*this); });
}

int32_t CLLCrossRef::CloseLCrossRef() {
    return V_GUARD(GetObjId(), { return vantu::CloseObject(*this); });
}

// ---- the target ---------------------------------------------------------------------------------------

void CLLCrossRef::ReleaseTarget() {
    const _LS_OBJID held = Lookup(m_target);
    const uint32_t type = TypeOf(held);
    if (type == 0) return; // none, or an object that no longer exists
    if (!IsTargetType(type)) V_RAISE(L_ERROR_PARAMETER, kBadType, GetObjId());
    Target target(held);
    (*target).ReleaseCrossRef();
}

void CLLCrossRef::SetObjectId(_LS_OBJID target) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        const _LS_OBJID lookup = Lookup(target);
        if (!IsTargetType(TypeOf(lookup))) V_RAISE(L_ERROR_PARAMETER, kBadType, GetObjId());
        // The new target is loaded first, and the held one's type checked, so that a refusal leaves
        // every counter where it was.
        Target next(lookup);
        const uint32_t heldType = TypeOf(Lookup(m_target));
        if (heldType != 0 && !IsTargetType(heldType)) V_RAISE(L_ERROR_PARAMETER, kBadType, GetObjId());
        ReleaseTarget();
        m_target = target;
        (*next).AddCrossRef();
        MarkModified();
    });
}

void CLLCrossRef::GetObjectId(_LS_OBJID* target) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(target, GetObjId());
        *target = Lookup(m_target);
    });
}

void CLLCrossRef::ResetLinks() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        m_target = 0;
        MarkModified();
    });
}

// ---- URL ----------------------------------------------------------------------------------------------

void CLLCrossRef::SetURL(const VWCHAR* url) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::AssignName(m_url, url, GetObjId());
        MarkModified();
    });
}

void CLLCrossRef::GetURL(const VWCHAR** url) {
    V_GUARD(GetObjId(), { vantu::NameToResultBuffer(m_url, url, GetObjId()); });
}

// ---- range ----------------------------------------------------------------------------------------------

void CLLCrossRef::SetRange(_LS_COUNTRANGE range) {
    V_GUARD(GetObjId(), {
        CheckWritable();
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Set(*this, *page, range, kMarks);
    });
}

void CLLCrossRef::GetRange(_LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        vantu::RequireArg(range, GetObjId());
        *range = _LS_COUNTRANGE{-1, -1};
        vantu::PageHold page;
        page.OpenOfFile(*this);
        m_span.Get(*this, *page, range);
    });
}

// ---- deletion -------------------------------------------------------------------------------------------

void CLLCrossRef::CleanUp(bool quiet) {
    vantu::CleanUpStep(quiet, VANTU_UNIT, GetObjId(), [&] {
        if (!m_span.IsSet()) {
            ReleaseTarget();
            m_target = 0;
            return;
        }
        // The page is found before the target lets go: a refusal leaves its counter as it was.
        vantu::PageHold page;
        page.OpenOfFile(*this);
        ReleaseTarget();
        m_target = 0;
        m_span.Clear(*this, *page, kMarks, quiet);
    });
}

void CLLCrossRef::DeleteLCrossRef() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CleanUp(false);
        Delete();
    });
}

void CLLCrossRef::Delete() {
    V_GUARD(GetObjId(), {
        CheckWritable();
        CleanUp(true);
        CVantuObject::Delete();
    });
}

void CLLCrossRef::Dump(char* buffer, size_t size) {
    vantu::DumpOut out(buffer, size);
    if (!out.Ok()) return;
    out.Banner("CLLCrossRef").UInt("LocalId: ", m_localId);
    if (vantu::LetterSpan::Ranged(*this))
        out.UInt("Text Range Id: ", m_span.rangeId);
    else
        out.UInt("Begin Offset ", m_span.anchors.begin).UInt("End Offset: ", m_span.anchors.end);
    out.ObjId("Object Id: ", m_target).Text("URL: ");
    L_AddWString(out.Buffer(), m_url, out.Remaining());
    out.Text("\n");
}
