#define VANTU_UNIT "LODocStyles"

#include "output/LODocStyles.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"
#include "core/HeldLock.h"
#include "core/LLocalIdList.h"
#include "core/LObjIdList.h"
#include "core/VantuMgr.h"
#include "core/VantuObjList.h"
#include "document/LDLogicalDocument.h"

namespace vantu {
namespace {

// The lists are the logical document's own, reached through the document at every call (it is
// opened by local id and held only for the call); their cursors are the document's.
class LiveDocumentStyles final : public DocumentStyleLists {
public:
    LiveDocumentStyles(CVantuObjList& storage, uint32_t docLocalId) : m_storage(storage), m_doc(docLocalId) {
        WithList(Kind::kChar, [](CLLocalIdList&) {});
    }

    void CreateIterator(Kind kind, L_ITERATOR* handle) override {
        if (!handle) return;
        WithList(kind, [&](CLLocalIdList& list) {
            Warn();
            list.CreateIterator(handle);
        });
    }
    void DeleteIterator(Kind kind, L_ITERATOR handle) override {
        WithList(kind, [&](CLLocalIdList& list) {
            Warn();
            list.DeleteIterator(handle);
        });
    }
    void InitIterator(Kind kind, L_ITERATOR handle, int32_t fromEnd) override {
        WithList(kind, [&](CLLocalIdList& list) {
            Warn();
            list.InitIterator(handle, fromEnd != 0);
        });
    }
    _LS_OBJID Next(Kind kind, L_ITERATOR handle) override { return Step(kind, handle, true); }
    _LS_OBJID Prev(Kind kind, L_ITERATOR handle) override { return Step(kind, handle, false); }
    uint32_t Count(Kind kind) override {
        uint32_t count = 0;
        WithList(kind, [&](CLLocalIdList& list) { count = list.GetNumberOfIds(); });
        return count;
    }

private:
    // Opens the document for the call, runs `use` on the list and gives the document back.
    template <class Use> void WithList(Kind kind, Use&& use) {
        CVantuObject* object = OpenTyped(m_storage, m_doc, OBJTYP_DLOGICALDOCUMENT);
        if (!object) V_RAISE(L_ERROR_OBJID, "Bad localId", m_storage.MakeObjId(m_doc));
        HeldLock<uint32_t> hold(m_storage, m_doc);
        auto* document = static_cast<CLDLogicalDocument*>(object);
        m_object = object;
        use(kind == Kind::kChar ? document->CharStyles() : document->ParaStyles());
    }

    _LS_OBJID Step(Kind kind, L_ITERATOR handle, bool forward) {
        _LS_OBJID id = 0;
        WithList(kind, [&](CLLocalIdList& list) {
            Warn();
            uint32_t local = 0;
            const bool found = forward ? list.NextId(local, handle) : list.PrevId(local, handle);
            id = found ? m_storage.MakeObjId(local) : 0;
        });
        return id;
    }

    // The document's own not-opened warning, as its list operations give it; called while the
    // call holds the document once more than the callers do.
    void Warn() {
        if (m_storage.GetLockCount(m_doc) < 3) {
            (new CLError(L_WARNING_NOTOPENED, "Object Not Opend", m_object->GetObjId(), VANTU_UNIT, __LINE__,
                         g_pVantuManager))
                ->Erase();
        }
    }

    CVantuObjList& m_storage;
    uint32_t m_doc;
    CVantuObject* m_object = nullptr;
};

} // namespace

std::unique_ptr<DocumentStyleLists> OpenDocumentStyles(CVantuObjList& storage, uint32_t docLocalId) {
    return V_GUARD(storage.MakeObjId(docLocalId), {
        return std::unique_ptr<DocumentStyleLists>(new LiveDocumentStyles(storage, docLocalId));
    });
}

} // namespace vantu
