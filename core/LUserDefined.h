// User-defined data: one block of opaque bytes that a caller attaches to any stored object.
//
// The object (type 3) is a child of the object it is attached to; the holder's user-defined
// operations create it (CVantuObject::AddUserDefined, InsertUserDefined). The library never looks
// into the bytes: it keeps them, saves them with the file and hands back copies.
//
// The data is one contiguous block of exactly the held size, or none; a size of 0 always means no
// data. Set, append and clear refuse a read-only file with L_ERROR_READONLY "Can't Modify object"
// and change nothing, and mark the object modified after the change. A failure (a null byte
// pointer with a non-zero count: L_ERROR_PARAMETER; a total of 2^31 bytes or more, or no memory:
// L_FERROR_INTERNAL) leaves the data as it was.
//
// Stored record body, after the base part of every record: u32 size, then the size bytes. The same
// in every file version.
#pragma once

#include <cstdint>
#include <memory>

#include "core/VantuObject.h"

namespace vantu {
class ObjectFactory;
}

class CLUserDefined : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_USERDEFINED;

    // A new, empty object whose parent is `parentLocalId` in `table`.
    CLUserDefined(CVantuObjList* table, uint32_t parentLocalId);
    // The load form: the base part (a record of another type fails "Bad object Type"), then the
    // size and the bytes. A size beyond the record fails with "Object Data Length" before anything
    // is allocated.
    CLUserDefined(CVantuObjList* table, CLObjData& record);
    ~CLUserDefined() override;

    // One lock more in the table; returns the new lock count.
    int32_t OpenUserDefined();
    // One lock less.
    void CloseUserDefined();
    // Replaces the data with a copy of n bytes (n = 0: no data).
    void SetBinData(const void* bytes, uint32_t n);
    // Appends a copy of n bytes to the data.
    void AppendBinData(const void* bytes, uint32_t n);
    void ClearBinData();
    // A copy of the data in the calling thread's result buffer and its size, or null and 0 without
    // data. The copy stays valid until the thread's next call that returns data.
    void GetBinData(void** bytes, uint32_t* n);

    uint32_t GetSize() const { return m_size; }
    const uint8_t* GetData() const { return m_data.get(); }

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    uint32_t m_size = 0;
    std::unique_ptr<uint8_t[]> m_data;
};

// Registers the class of type 3 with the object factory.
void RegisterUserDefinedClasses(vantu::ObjectFactory& factory);
