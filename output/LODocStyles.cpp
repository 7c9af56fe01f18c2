#define VANTU_UNIT "LODocStyles"

#include "output/LODocStyles.h"

#include "blocks/HeldLock.h"
#include "blocks/LLocalIdList.h"
#include "blocks/LObjData.h"
#include "blocks/LObjIdList.h"
#include "core/ErrorUtil.h"
#include "core/VantuObjList.h"
#include "document/LDLogicalDocument.h"

namespace vantu {
namespace {

// The logical document keeps its record after the base part as it was read: the page list and the
// article list (identifier lists), then the paragraph style list and the character style list
// (local-id lists), then lists and parts that are not needed here. The copies are read from those
// bytes; their cursors and purges stay in the copy, which is never written.
class KeptRecordStyles final : public DocumentStyleLists {
public:
    KeptRecordStyles(CVantuObjList& storage, uint32_t docLocalId)
        : m_storage(storage), m_doc(docLocalId), m_para(&storage), m_char(&storage) {
        CVantuObject* object = OpenTyped(storage, docLocalId, OBJTYP_DLOGICALDOCUMENT);
        if (!object) V_RAISE(L_ERROR_OBJID, "Bad localId", storage.MakeObjId(docLocalId));
        HeldLock<uint32_t> hold(storage, docLocalId);
        const std::vector<uint8_t>& body = static_cast<CLDLogicalDocument*>(object)->GetKeptBody();
        if (body.empty()) return; // a new document: every list is empty
        CLObjData record;
        record.SetVersion(storage.GetVersion());
        record.SetData(body.data(), static_cast<uint32_t>(body.size()));
        CLObjIdList pages(nullptr), articles(nullptr);
        ReadObjIdList(record, pages);
        ReadObjIdList(record, articles);
        ReadLocalIdList(record, m_para);
        ReadLocalIdList(record, m_char);
    }

    void CreateIterator(Kind kind, L_ITERATOR* handle) override {
        if (!handle) return;
        Warn();
        List(kind).CreateIterator(handle);
    }
    void DeleteIterator(Kind kind, L_ITERATOR handle) override {
        Warn();
        List(kind).DeleteIterator(handle);
    }
    void InitIterator(Kind kind, L_ITERATOR handle, int32_t fromEnd) override {
        Warn();
        List(kind).InitIterator(handle, fromEnd != 0);
    }
    _LS_OBJID Next(Kind kind, L_ITERATOR handle) override { return Step(kind, handle, true); }
    _LS_OBJID Prev(Kind kind, L_ITERATOR handle) override { return Step(kind, handle, false); }
    uint32_t Count(Kind kind) override { return List(kind).GetNumberOfIds(); }

private:
    CLLocalIdList& List(Kind kind) { return kind == Kind::kChar ? m_char : m_para; }

    _LS_OBJID Step(Kind kind, L_ITERATOR handle, bool forward) {
        Warn();
        uint32_t local = 0;
        const bool found = forward ? List(kind).NextId(local, handle) : List(kind).PrevId(local, handle);
        return found ? m_storage.MakeObjId(local) : 0;
    }

    // The document's own not-opened warning, as its list operations give it.
    void Warn() {
        CVantuObject* object = OpenTyped(m_storage, m_doc, OBJTYP_DLOGICALDOCUMENT);
        if (!object) V_RAISE(L_ERROR_OBJID, "Bad localId", m_storage.MakeObjId(m_doc));
        HeldLock<uint32_t> hold(m_storage, m_doc);
        // Our own look holds it once more than the callers do.
        if (m_storage.GetLockCount(m_doc) < 3) {
            (new CLError(L_WARNING_NOTOPENED, "Object Not Opend", object->GetObjId(), VANTU_UNIT, __LINE__,
                         g_pVantuManager))
                ->Erase();
        }
    }

    CVantuObjList& m_storage;
    uint32_t m_doc;
    CLLocalIdList m_para;
    CLLocalIdList m_char;
};

} // namespace

std::unique_ptr<DocumentStyleLists> OpenDocumentStyles(CVantuObjList& storage, uint32_t docLocalId) {
    return V_GUARD(storage.MakeObjId(docLocalId), {
        return std::unique_ptr<DocumentStyleLists>(new KeptRecordStyles(storage, docLocalId));
    });
}

} // namespace vantu
