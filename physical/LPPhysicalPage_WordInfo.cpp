#define VANTU_UNIT "LPPhysicalPage"

// The physical page's word infos: adding them and walking or counting them through the page's
// word-info list. The list is used as the page holds it, or fetched for the length of the call.

#include <memory>

#include "blocks/LWordInfoList.h"
#include "codec/ErrorUtil.h"
#include "core/VantuObjList.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPWordInfo.h"
#include "physical/LPZone.h"

namespace {

// Gives back the lock of a sub-object that was fetched for the length of one call.
struct Unlocker {
    CVantuObjList* table;
    uint32_t id = 0;
    ~Unlocker() {
        if (id == 0) return;
        try {
            table->Unlock(id);
        } catch (CLError* e) {
            e->Erase();
        } catch (...) {
        }
    }
};

} // namespace

_LS_OBJID CLPPhysicalPage::AddPWordInfo() {
    return V_GUARD_SELF({
        CheckWritable();
        // The list is looked up before the word info is made, so that a page without one is refused
        // without leaving a word info behind.
        CLWordInfoList* words = GetWordInfoList();
        Unlocker give{m_owner};
        if (!words) {
            if (m_wordInfoListId == 0) V_RAISE(L_ERROR_OBJID, "Bad localId", GetObjId());
            words = static_cast<CLWordInfoList*>(FetchSub(kWordSub));
            give.id = m_wordInfoListId;
        }
        CVantuObjList& table = *m_owner;
        auto made = std::make_unique<CLPWordInfo>(m_owner, m_localId);
        const uint32_t id = table.NewId(made.get());
        made.release(); // the table holds it now
        try {
            table.Lock(id);
            words->Add(id);
        } catch (...) {
            // A word info that never entered the list would be unreachable: it goes again.
            try {
                table.DeleteObject(id);
            } catch (CLError* e) {
                e->Erase();
            } catch (...) {
            }
            throw;
        }
        return table.MakeObjId(id);
    });
}

void CLPPhysicalPage::InitPWordInfoIterator(const _LS_COUNTRANGE* filter) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        if (m_wordInfoListId == 0) return;
        CLWordInfoList* words = GetWordInfoList();
        Unlocker give{m_owner};
        if (!words) {
            words = static_cast<CLWordInfoList*>(FetchSub(kWordSub));
            give.id = m_wordInfoListId;
        }
        if (filter && (filter->first != 0 || filter->last != 0))
            words->InitIteratorInRange(*filter);
        else
            words->InitIterator();
    });
}

void CLPPhysicalPage::NextPWordInfoId(_LS_OBJID* wordInfo, _LS_COUNTRANGE* range) {
    V_GUARD(GetObjId(), {
        WarnIfNotOpened();
        vantu::RequireArg(wordInfo, GetObjId());
        *wordInfo = 0;
        if (m_wordInfoListId == 0) return;
        CLWordInfoList* words = GetWordInfoList();
        Unlocker give{m_owner};
        if (!words) {
            words = static_cast<CLWordInfoList*>(FetchSub(kWordSub));
            give.id = m_wordInfoListId;
        }
        uint32_t id = 0;
        if (words->Next(&id, range) == 1) *wordInfo = m_owner->MakeObjId(id);
    });
}

uint32_t CLPPhysicalPage::GetNumberOfPWordInfo(uint32_t* count) {
    return V_GUARD(GetObjId(), {
        vantu::RequireArg(count, GetObjId());
        *count = 0;
        if (m_wordInfoListId == 0) return uint32_t{0};
        CLWordInfoList* words = GetWordInfoList();
        Unlocker give{m_owner};
        if (!words) {
            words = static_cast<CLWordInfoList*>(FetchSub(kWordSub));
            give.id = m_wordInfoListId;
        }
        *count = words->GetCount();
        return *count;
    });
}
