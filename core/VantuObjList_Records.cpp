// The records of the object table's file: the class of a record's type and the build of its
// object, the one way a record read from the file enters an index and its check at opening (here
// or ahead, in a read-ahead), and the index and the records that the file writes.
#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList_Internal.h"

#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/ObjectFactory.h"

namespace {

// The load form of a record's type; the types that name no object and those without a class here
// (unknown ones among them) are refused alike. Inline: the opening asks it for every record.
[[gnu::always_inline]] inline const vantu::ObjectClass& ClassOf(uint32_t type, uint32_t local) {
    if (type == OBJTYP_NOOBJ) V_RAISE(L_ERROR_OBJTYPE, "OBJTYP_NOOBJ", LocalErr(local));
    if (type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) V_RAISE(L_ERROR_OBJTYPE, "Impossible!!", 0);
    // The factory is asked once: the opening looks up the class of every record of a page.
    static const vantu::ObjectFactory& factory = vantu::ObjectFactory::Get();
    const vantu::ObjectClass& cls = factory.Class(type);
    if (!cls.load) V_RAISE(L_ERROR_OBJTYPE, "", LocalErr(local));
    return cls;
}

// Runs the build of a record, or its check, as the table builds: a failure of the record passes on
// stamped with this unit, anything else is a memory failure of the record.
template <class F> decltype(auto) AsBuild(uint32_t local, F&& build) {
    return vantu::GuardMemory(
        VANTU_UNIT, __LINE__, [&] { return LocalErr(local); }, std::forward<F>(build));
}

} // namespace

// ---- the factory ------------------------------------------------------------------------------------------

CVantuObject* CVantuObjList::CreateObject(CLObjData& record) {
    const uint32_t type = record.GetType();
    const uint32_t local = record.GetLocalId();
    Note("Create ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), local);
    const vantu::ObjectLoader load = ClassOf(type, local).load;
    return AsBuild(local, [&] { return load(*this, record); });
}

// ---- the file layer's side
// ----------------------------------------------------------------------------------------

void CVantuObjList::DropIndex() noexcept {
    for (auto& [id, e] : m_index) delete e.object;
    m_index.clear();
    m_waiting = 0;
    m_cursor = m_index.end();
    m_useCount = 0;
}

void CVantuObjList::ClearIndex() {
    V_GUARD_LIST({
        for (auto& [id, e] : m_index) {
            Note("May be Error%u Lock: %d", id, e.lockCount);
            delete e.object;
            e.object = nullptr;
        }
        m_index.clear();
        m_waiting = 0;
        m_cursor = m_index.end();
        m_useCount = 0;
    });
}

template <bool kQuiet, class Make>
[[gnu::always_inline]] inline CVantuObjList::Entry*
CVantuObjList::Admit(Index& index, Admission admission, uint32_t localId, uint32_t type, uint32_t offset,
                     uint32_t size, Make&& make) {
    auto refuse = [&](RECERR code, const char* message) -> Entry* {
        if constexpr (!kQuiet) V_RAISE(code, message, LocalErr(localId));
        return nullptr;
    };
    // Ids that no table ever hands out cannot be in a sound file.
    if (localId == 0 || localId >= kIdLimit) return refuse(L_FERROR_FILEFORMAT, "");
    const uint32_t status = admission == Admission::kIndexed ? kLive : kLive | kInMemory;
    const bool scanned = admission == Admission::kScanned;
    auto entry = [&](CVantuObject* object) {
        return Entry{localId, type, object, offset, status, size, 0, scanned, scanned && !object};
    };
    if constexpr (std::is_null_pointer_v<std::remove_cvref_t<Make>>) {
        auto [it, inserted] = index.try_emplace(localId, entry(nullptr));
        return inserted ? &it->second : refuse(L_ERROR_OBJID, "Duplicated Object Id");
    } else {
        // Nothing is made of a record whose id is entered already.
        if (index.count(localId)) return refuse(L_ERROR_OBJID, "Duplicated Object Id");
        std::unique_ptr<CVantuObject> object = make();
        auto [it, inserted] = index.try_emplace(localId, entry(object.get()));
        object.release();
        return inserted ? &it->second : refuse(L_ERROR_OBJID, "Duplicated Object Id");
    }
}

void CVantuObjList::InsertIndexRecord(uint32_t localId, uint32_t type, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
        Admit<false>(m_index, Admission::kIndexed, localId, type, offset, size, nullptr);
    });
}

void CVantuObjList::AddLoadedObject(CLObjData& record, uint32_t offset, uint32_t size) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        Admit<false>(m_index, Admission::kBuilt, localId, record.GetType(), offset, size, [&] {
            std::unique_ptr<CVantuObject> object(CreateObject(record));
            Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
            return object;
        });
    });
}

void CVantuObjList::AddScannedRecord(CLObjData& record, uint32_t offset, uint32_t size, bool checked) {
    V_GUARD_LIST({
        const uint32_t localId = record.GetLocalId();
        const uint32_t type = record.GetType();
        const Entry* entry = Admit<false>(m_index, Admission::kScanned, localId, type, offset, size, [&] {
            // Refused at opening as the build would refuse it: a type without a class here, and a
            // record its class cannot read. A storage's header and its logical document are built
            // straight after the opening anyway (every use of a storage starts with them): their
            // build here is their check, and they are kept. Neither needs anything else of the
            // table (each reads its record; the header installs the page table and the child
            // records, the document shares its page entries with the block area the scan holds),
            // so the rest not being indexed yet does not matter.
            std::unique_ptr<CVantuObject> built;
            if (m_file.GetStoredHeaderType() == OBJTYP_STORAGEHDR &&
                ((type == OBJTYP_STORAGEHDR && localId == m_file.GetHeaderLocalId()) ||
                 type == OBJTYP_DLOGICALDOCUMENT))
                built.reset(CreateObject(record));
            else if (const vantu::ObjectClass& cls = ClassOf(type, localId); !checked || !cls.check)
                CheckRecord(cls, record);
            Note("Insert ObjId: (%d,%d,%u)", static_cast<int>(m_slot), static_cast<int>(m_page), localId);
            return built;
        });
        m_waiting += entry->waiting;
    });
}

void CVantuObjList::CheckRecord(const vantu::ObjectClass& cls, CLObjData& record) {
    // Every record of a file that opens can be built: a damaged one refuses the opening with the
    // failure of its build, and nothing is kept of the table. A class with a check of its own runs
    // its reader over the record without building anything; any other object is built from the
    // record's bytes and let go at once (it is built again, from the kept block area, when it is
    // first asked for).
    if (const vantu::ObjectChecker check = cls.check) {
        AsBuild(record.GetLocalId(), [&] { check(*this, record); });
        return;
    }
    std::unique_ptr<CVantuObject> built(CreateObject(record));
}

namespace {
// The table the checks ahead run with. A check uses its table only to name the record in a failure
// (MakeObjId, which reads nothing that changes), and a failure ahead is dropped: one table, made
// under the section and never changed, serves every thread.
CVantuObjList* g_aheadTable = nullptr;
} // namespace

void CVantuObjList::PrepareAheadChecks() {
    if (!g_aheadTable) g_aheadTable = new CVantuObjList();
}

vantu::readahead::Outcome CVantuObjList::CheckAhead(CLObjData& record) noexcept {
    using vantu::readahead::Outcome;
    static const vantu::ObjectFactory& factory = vantu::ObjectFactory::Get();
    const vantu::ObjectClass& cls = factory.Class(record.GetType());
    if (!cls.load || !cls.check || !g_aheadTable) return Outcome::kNotChecked;
    try {
        cls.check(*g_aheadTable, record);
        return Outcome::kPassed;
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
    return Outcome::kFailed;
}

// The records of a page file's block area, entered ahead as the scan enters them.
struct CVantuObjList::ScannedAhead final : vantu::readahead::PreparedIndex {
    Index index;
    std::vector<uint32_t> found;     // their local ids, in file order
    std::vector<uint32_t> unchecked; // the offsets of the blocks whose records are built to check them
};

bool CVantuObjList::IndexAhead(std::unique_ptr<vantu::readahead::PreparedIndex>& index, const CLObjData& record,
                               uint32_t offset, uint32_t size, bool passed) noexcept {
    try {
        if (!index) index = std::make_unique<ScannedAhead>();
        auto& ahead = static_cast<ScannedAhead&>(*index);
        const uint32_t localId = record.GetLocalId();
        const uint32_t type = record.GetType();
        // What AddScannedRecord refuses of the type (a record that passed its check has a class that
        // loads); its ids are Admit's to refuse.
        if (type == OBJTYP_NOOBJ || type == OBJTYP_CONST_TAB || type == OBJTYP_CONST_NEWLINE) return false;
        // A page header's build, its check, reads nothing but its record: it may run after the
        // records behind it are entered. Any other class's build the scan runs where it meets it.
        if (!passed && type != OBJTYP_PAGEHDR) return false;
        if (!Admit<true>(ahead.index, Admission::kScanned, localId, type, offset, size, nullptr))
            return false;
        ahead.found.push_back(localId);
        if (!passed) ahead.unchecked.push_back(offset);
        return true;
    } catch (...) {
        return false;
    }
}

bool CVantuObjList::AdoptScanned(vantu::readahead::PreparedIndex& index, std::vector<uint32_t>& found,
                                 std::vector<uint32_t>& unchecked) {
    // A storage's scan builds its header and document as it meets them, and a log that formats
    // notes every record entered: those tables enter their records one by one.
    if (m_file.GetStoredHeaderType() == OBJTYP_STORAGEHDR || FormattingLog()) return false;
    auto* ahead = dynamic_cast<ScannedAhead*>(&index);
    if (!ahead || !m_index.AdoptDense(ahead->index)) return false;
    m_waiting = static_cast<uint32_t>(m_index.size());
    m_cursor = m_index.end();
    found = std::move(ahead->found);
    unchecked = std::move(ahead->unchecked);
    return true;
}

void CVantuObjList::CheckScannedRecord(CLObjData& record) {
    V_GUARD_LIST({ CheckRecord(ClassOf(record.GetType(), record.GetLocalId()), record); });
}

void CVantuObjList::GetIndexEntries(std::vector<VantuIndexEntry>& entries) {
    V_GUARD_LIST({
        entries.clear();
        entries.reserve(m_index.size());
        for (const auto& [id, e] : m_index)
            if (e.status != kDeleted) entries.push_back(VantuIndexEntry{id, e.type, e.offset, e.size});
    });
}

bool CVantuObjList::GetIndexEntry(uint32_t localId, VantuIndexEntry& entry) {
    Note("%s%u", "Obj Info Id: ", localId);
    entry = VantuIndexEntry{};
    const Entry* e = FindEntry(localId);
    if (!e) {
        Note("%s%u", "Not Found LocalId: ", localId);
        return false;
    }
    if (e->status == kDeleted) {
        Note("%s%u", "Object is Deleted: ", localId);
        return false;
    }
    entry = VantuIndexEntry{localId, e->type, e->offset, e->size};
    return true;
}

void CVantuObjList::ResetRecordCursor() { m_cursor = m_index.begin(); }

bool CVantuObjList::NextRecord(CLObjData& record) {
    return V_GUARD_LIST({
        while (m_cursor != m_index.end() &&
               (m_cursor->second.status == kDeleted || (!m_cursor->second.object && !m_cache)))
            ++m_cursor;
        if (m_cursor == m_index.end()) return false;
        Entry& e = m_cursor->second;
        ++m_cursor;
        const uint32_t version = record.GetVersion();
        if (!e.object) {
            // A record nobody asked for and nobody changed is written as it was read: a rewrite
            // never stands or falls with an object that was never built.
            record.Reset();
            uint64_t size = 0;
            ReadEntryRecord(e, record, &size);
            return true;
        }
        record.Reset();
        record.SetVersion(version);
        e.object->Write(record);
        return true;
    });
}

void CVantuObjList::SetRecordPlace(uint32_t localId, uint32_t offset, uint32_t size) {
    auto it = m_index.find(localId);
    if (it == m_index.end()) V_RAISE(L_FERROR_INTERNAL, ::vantu::kListFailure, LocalErr(localId));
    if (it->second.status == kDeleted) V_RAISE(L_FERROR_INTERNAL, "It is deleted", LocalErr(localId));
    it->second.offset = offset;
    it->second.size = size;
    it->second.stored = false;
}

CVantuObjList::RawState& CVantuObjList::GetRawState() {
    if (!m_raw) m_raw = std::make_unique<RawState>();
    return *m_raw;
}
