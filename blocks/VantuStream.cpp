// Raw stream inspection: the exported functions and the walks over one table's file.
//
// The walks step over the file with the file layer's raw readers and keep their positions and the
// record read last in the table's raw-inspection state, so a stream has one set of positions
// whoever reads it. Every read is bounded by the file layer; the walk itself also refuses to step
// past the block area or out of the 32-bit offsets, so a damaged file ends the walk with an error
// instead of looping or reading into the index.
#define VANTU_UNIT "VantuStreamAPI"

#include "VantuStream.h"

#include <memory>
#include <string>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/Protocol.h"
#include "core/VantuFile.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "core/VantuObject.h"
#include "korvi/korvi.h"

namespace {

// Failures of the walks are reported as failures of the stream's table.
constexpr const char kTableUnit[] = "VantuObjList";

#define RAW_GUARD(...)                                                                                       \
    ::vantu::Guard(kTableUnit, __LINE__, (_LS_OBJID)0, ::vantu::kListFailure, [&]() { __VA_ARGS__ })
#define RAW_RAISE(code, message) ::vantu::Raise((code), (message), (_LS_OBJID)0, kTableUnit, __LINE__)

template <class T, class V> void Put(T* out, V value) {
    if (out) *out = static_cast<T>(value);
}

// The raw walks of one table's file. A view: the state lives in the table.
class CVantuRawStream {
public:
    explicit CVantuRawStream(CVantuObjList& table)
        : m_file(table.GetFile()), m_table(table), m_state(table.GetRawState()) {}

    void GetStreamHdr(uint32_t* objectsStart, uint32_t* indexOffset, uint32_t* headerLocalId) {
        RAW_GUARD({ m_file.GetStreamHdr(objectsStart, indexOffset, headerLocalId); });
    }

    void InitStreamIterator() {
        RAW_GUARD({
            uint32_t objectsStart = 0, indexOffset = 0;
            m_file.GetStreamHdr(&objectsStart, &indexOffset, nullptr);
            ObjectPos() = objectsStart;
            End() = indexOffset;
            IndexPos() = Advance(indexOffset, CVantuFile::kIndexHeaderSize);
        });
    }

    void NextObj(uint32_t* type, size_t* length, uint32_t* localId, uint32_t* parentLocalId,
                 uint32_t* found) {
        RAW_GUARD({
            if (ObjectPos() >= End()) {
                Put(found, 0);
                return;
            }
            Put(found, 1);
            CLObjData& record = m_state.record;
            uint64_t size = 0;
            try {
                uint32_t offset = ObjectPos();
                m_file.ReadRecord(record, &offset, &size);
                // The next block must start inside the block area; anything else is a damaged
                // length (the reader bounds it by the file, which may be longer than the blocks).
                const uint64_t next = uint64_t{ObjectPos()} + CVantuFile::kBlockHeadSize + size;
                if (next > End()) RAW_RAISE(L_ERROR_FILE_READ, "Bad File Format");
                ObjectPos() = static_cast<uint32_t>(next);
            } catch (...) {
                Put(found, 0);
                throw;
            }
            Put(type, record.GetType());
            Put(length, size);
            Put(localId, record.GetLocalId());
            Put(parentLocalId, record.GetParentId());
        });
    }

    void ObjBinData(const void** body) {
        RAW_GUARD({ Put(body, static_cast<const void*>(m_state.record.GetData())); });
    }

    void ObjStrData(char* buffer, size_t size) {
        RAW_GUARD({
            // The buffer's first byte is written below: there must be one.
            if (!buffer) RAW_RAISE(L_ERROR_PARAMETER, "Null pointer argument");
            if (size == 0) RAW_RAISE(L_ERROR_PARAMETER, "Empty buffer");
            // Built from a copy of the record, so every call reads it from its start and a repeated
            // call gives the same text.
            const CLObjData& current = m_state.record;
            CLObjData copy;
            copy.SetType(current.GetType());
            copy.SetLocalId(current.GetLocalId());
            copy.SetParentId(current.GetParentId());
            copy.SetVersion(current.GetVersion());
            copy.SetData(current.GetData(), current.GetLength());
            std::unique_ptr<CVantuObject> object(m_table.CreateObject(copy));
            buffer[0] = 0;
            object->Dump(buffer, size);
        });
    }

    void GetIndexTableHdr(uint32_t* recordCount, uint32_t* freeCount, uint32_t* maxId) {
        RAW_GUARD({ m_file.ReadIndexHeader(recordCount, freeCount, maxId); });
    }

    void NextIndex(uint32_t* localId, uint32_t* type, uint32_t* offset, size_t* size) {
        RAW_GUARD({
            uint32_t l = 0, t = 0, o = 0;
            uint64_t s = 0;
            const uint32_t next = Advance(IndexPos(), CVantuFile::kIndexEntrySize);
            m_file.ReadIndexEntry(IndexPos(), &l, &t, &o, &s);
            IndexPos() = next;
            Put(localId, l);
            Put(type, t);
            Put(offset, o);
            Put(size, s);
        });
    }

    void NextDeletedObj(uint32_t* offset, size_t* size) {
        RAW_GUARD({
            uint32_t o = 0;
            uint64_t s = 0;
            const uint32_t next = Advance(IndexPos(), CVantuFile::kFreeEntrySize);
            m_file.ReadFreeEntry(IndexPos(), &o, &s);
            IndexPos() = next;
            Put(offset, o);
            Put(size, s);
        });
    }

private:
    uint32_t& ObjectPos() { return m_state.position[0]; }
    uint32_t& IndexPos() { return m_state.position[1]; }
    uint32_t& End() { return m_state.position[2]; }

    // An index position that would leave the 32-bit offsets can name nothing in the file.
    static uint32_t Advance(uint32_t position, uint32_t step) {
        const uint64_t next = uint64_t{position} + step;
        if (next > 0xFFFFFFFFu) RAW_RAISE(L_ERROR_FILE_READ, "Index stream");
        return static_cast<uint32_t>(next);
    }

    CVantuFile& m_file;
    CVantuObjList& m_table;
    CVantuObjList::RawState& m_state;
};

// The protocol of the reading functions: no trace; the null id is refused before the critical
// section is taken; then the slot's table (any table, also a storage's) is read under it.
template <class F> RECERR Reader(const char* function, int line, _LS_OBJID id, F&& read) {
    using vantu::proto::Trace;
    if (!g_pVantuManager) return L_ERROR_MUSTINIT;
    if (id == 0)
        return vantu::proto::Run<RECERR>(
            function, VANTU_UNIT, line, Trace::None, id, false,
            [&](CVantuManager&) -> RECERR { V_RAISE(L_ERROR_OBJID, "L_NULL_ID", 0); });
    return vantu::proto::Run<RECERR>(function, VANTU_UNIT, line, Trace::None, id, true,
                                     [&](CVantuManager& m) -> RECERR {
                                         CVantuObjList* table = m.GetSlotTable(VantuIdSlot(id));
                                         if (!table) V_RAISE(L_ERROR_OBJID, "Bad documentId", id);
                                         CVantuRawStream stream(*table);
                                         read(stream);
                                         return L_OK;
                                     });
}

// The open's trace line ends with the path.
void TracePath(CVantuManager& m, const VWCHAR* path) noexcept {
    try {
        CLLog* dummy = m.GetDummyLog();
        if (!dummy || !dummy->Formats()) return;
        dummy->Write("%s", korvi::Utf16ToUtf8(path ? std::u16string(path) : std::u16string()).c_str());
    } catch (...) {
    }
}

#define V_RAW(id, ...) Reader(__func__, __LINE__, (id), [&](CVantuRawStream& s) { __VA_ARGS__; })

} // namespace

extern "C" {

VANTU_API _LS_OBJID L_OpenVantuStream(const VWCHAR* path) {
    using vantu::proto::Trace;
    return vantu::proto::Run<_LS_OBJID>(__func__, VANTU_UNIT, __LINE__, Trace::NameColon, 0, true,
                                        [&](CVantuManager& m) -> _LS_OBJID {
                                            TracePath(m, path);
                                            return m.OpenVantuStream(path);
                                        });
}

VANTU_API RECERR L_CloseVantuStream(_LS_OBJID stream) {
    using vantu::proto::Trace;
    return vantu::proto::Run<RECERR>(__func__, VANTU_UNIT, __LINE__, Trace::NameOnly, 0, true,
                                     [&](CVantuManager& m) -> RECERR {
                                         m.CloseVantuStream(stream);
                                         return L_OK;
                                     });
}

VANTU_API RECERR L_GetStreamHdr(_LS_OBJID stream, uint32_t* objectsStart, uint32_t* indexOffset,
                                uint32_t* headerLocalId) {
    return V_RAW(stream, s.GetStreamHdr(objectsStart, indexOffset, headerLocalId));
}

VANTU_API RECERR L_InitStreamIterator(_LS_OBJID stream) { return V_RAW(stream, s.InitStreamIterator()); }

VANTU_API RECERR L_NextObj(_LS_OBJID stream, uint32_t* type, size_t* length, uint32_t* localId,
                           uint32_t* parentLocalId, uint32_t* found) {
    return V_RAW(stream, s.NextObj(type, length, localId, parentLocalId, found));
}

VANTU_API RECERR L_ObjBinData(_LS_OBJID stream, const void** body) {
    return V_RAW(stream, s.ObjBinData(body));
}

VANTU_API RECERR L_ObjStrData(_LS_OBJID stream, char* buffer, size_t size) {
    return V_RAW(stream, s.ObjStrData(buffer, size));
}

VANTU_API RECERR L_GetIndexTableHdr(_LS_OBJID stream, uint32_t* recordCount, uint32_t* freeCount,
                                    uint32_t* maxId) {
    return V_RAW(stream, s.GetIndexTableHdr(recordCount, freeCount, maxId));
}

VANTU_API RECERR L_NextIndex(_LS_OBJID stream, uint32_t* localId, uint32_t* type, uint32_t* offset,
                             size_t* size) {
    return V_RAW(stream, s.NextIndex(localId, type, offset, size));
}

VANTU_API RECERR L_NextDeletedObj(_LS_OBJID stream, uint32_t* offset, size_t* size) {
    return V_RAW(stream, s.NextDeletedObj(offset, size));
}

} // extern "C"
