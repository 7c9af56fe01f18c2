// A group attribute of the logical document (object type 35): a group type (_LE_GROUPTYPE,
// 0 L_GT_UNKNOWN to 19 L_GT_PG_FOOTER) and a level. It lives in the storage file as a child of
// the logical document, which creates it and lists it. Neither value is checked: any type and any
// level is stored as given. A new object holds type 0 and level 0.
//
// Stored record after the base part, the same in every file version: u32 group type, i32 level.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null out
// pointer is L_ERROR_PARAMETER. Failures pass on stamped with this unit; anything else becomes
// L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "core/VantuObject.h"

class CLDGroupAttr : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_DGROUPATTR;

    // A new group attribute under the logical document; the caller gives it its id, locks it and
    // lists it.
    CLDGroupAttr(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLDGroupAttr(CVantuObjList* table, CLObjData& record);
    ~CLDGroupAttr() override;

    int32_t OpenDGroupAttr();
    int32_t CloseDGroupAttr();
    void DeleteDGroupAttr();
    // Takes it out of the logical document's list and parks its identifier.
    void Save();

    void SetType(uint32_t type);
    void GetType(uint32_t* type);
    void SetLevel(int32_t level);
    void GetLevel(int32_t* level);

    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

private:
    uint32_t m_groupType = 0;
    int32_t m_level = 0;
};
