// Stand-ins for stored objects in tests of the tables and lists.
#pragma once

#include <cstdint>

#include "codec/LObjData.h"
#include "core/VantuObject.h"

namespace vtest {

// A stored object of type `Type` with nothing beyond the base part: a file's header object, or an
// object that is only there to be named.
template <uint32_t Type> class BareObject : public CVantuObject {
public:
    static constexpr uint32_t kObjType = Type;
    explicit BareObject(CVantuObjList* table, uint32_t parent = 0) : CVantuObject(table, Type, parent) {}
    BareObject(CVantuObjList* table, CLObjData& record) : CVantuObject(table, Type, record) {}
    void Write(CLObjData& buffer) override { WriteBase(buffer); }
};

} // namespace vtest
