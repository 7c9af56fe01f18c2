// Empties, writes and reads back lists of full identifiers, keeping entries and zero padding in
// balance.
#define VANTU_UNIT "LObjIdList"

#include "core/LObjIdList.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/VantuObjList.h"

// The shared list operations are in LLocalIdList.cpp (one template for both lists).

void CLObjIdList::Clear() {
    // Three entries removed with a spare count of 2 leave 5, so the stored count stays the same.
    V_GUARD_LIST({ m_spareCount += EraseAll(); });
}

void WriteObjIdList(CLObjData& buffer, const CLObjIdList& list) {
    ObjIdCodec codec;
    if (CVantuObjList* table = list.GetTable()) codec.ownerSlot = table->GetSlot();
    buffer.WriteSpareList(codec, list.GetCount(), list.GetSpareCount(),
                          [&](auto&& emit) { list.ForEach(emit); });
}

bool ReadObjIdList(CLObjData& buffer, CLObjIdList& list) {
    uint32_t spare = list.GetSpareCount();
    bool more = buffer.ReadSpareList(ObjIdCodec{}, spare, [&](_LS_OBJID id) { list.Add(id); });
    // Set last, because each Add above changes the list's own spare count.
    list.SetSpareCount(spare);
    return more;
}
