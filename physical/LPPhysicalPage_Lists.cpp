#define VANTU_UNIT "LPPhysicalPage"
// The physical page's five child lists: zones, images, rule lines, fonts and frames. Every list
// works through vantu::ChildList; the zone list also deletes all its members at once.

#include "codec/ErrorUtil.h"
#include "core/VantuObjList.h"
#include "physical/LPFont.h"
#include "physical/LPFrame.h"
#include "physical/LPImage.h"
#include "physical/LPPhysicalPage.h"
#include "physical/LPRuleLine.h"
#include "physical/LPZone.h"

namespace {

using vantu::ChildList;

template <class T> constexpr ChildList::Make kMake = ChildList::MakeChild<T>;

// A member of the zone list whose lock this walk took, given back when its deletion fails.
void GiveBack(CVantuObjList& table, uint32_t localId) noexcept {
    try {
        if (table.Exists(localId)) table.Unlock(localId);
    } catch (CLError* e) {
        e->Erase();
    } catch (...) {
    }
}

} // namespace

// The operations every list has, each one line over the list's ChildList.
#define VANTU_PAGE_CHILD_LIST(Kind, list, Class)                                                             \
    _LS_OBJID CLPPhysicalPage::AddP##Kind() {                                                                \
        return V_GUARD(GetObjId(), { return ChildList(*this, list).AddNew(kMake<Class>); });                 \
    }                                                                                                        \
    void CLPPhysicalPage::CreateP##Kind##Iterator(L_ITERATOR* handle) {                                      \
        V_GUARD(GetObjId(), { ChildList(*this, list).CreateIterator(handle); });                             \
    }                                                                                                        \
    void CLPPhysicalPage::DeleteP##Kind##Iterator(L_ITERATOR handle) {                                       \
        V_GUARD(GetObjId(), { ChildList(*this, list).DeleteIterator(handle); });                             \
    }                                                                                                        \
    void CLPPhysicalPage::InitP##Kind##Iterator(L_ITERATOR handle, int32_t fromEnd) {                        \
        V_GUARD(GetObjId(), { ChildList(*this, list).InitIterator(handle, fromEnd); });                      \
    }                                                                                                        \
    _LS_OBJID CLPPhysicalPage::NextP##Kind##Id(_LS_OBJID* child, L_ITERATOR handle) {                        \
        return V_GUARD(GetObjId(), { return ChildList(*this, list).Next(child, handle); });                  \
    }                                                                                                        \
    _LS_OBJID CLPPhysicalPage::PrevP##Kind##Id(_LS_OBJID* child, L_ITERATOR handle) {                        \
        return V_GUARD(GetObjId(), { return ChildList(*this, list).Prev(child, handle); });                  \
    }                                                                                                        \
    void CLPPhysicalPage::GetNumberOfP##Kind(int32_t* count) {                                               \
        V_GUARD(GetObjId(), { ChildList(*this, list).Count(count); });                                       \
    }

// And the ones of the zone and frame lists alone.
#define VANTU_PAGE_ORDERED_LIST(Kind, list, Class)                                                           \
    _LS_OBJID CLPPhysicalPage::InsertP##Kind(_LS_OBJID after) {                                              \
        return V_GUARD(GetObjId(), { return ChildList(*this, list).InsertNew(kMake<Class>, after); });       \
    }                                                                                                        \
    void CLPPhysicalPage::InsertThisP##Kind(_LS_OBJID after) {                                               \
        V_GUARD(GetObjId(), { ChildList(*this, list).InsertParked(after); });                                \
    }                                                                                                        \
    void CLPPhysicalPage::ChangeP##Kind##Order(_LS_OBJID first, _LS_OBJID second) {                          \
        V_GUARD(GetObjId(), { ChildList(*this, list).ChangeOrder(first, second); });                         \
    }

VANTU_PAGE_CHILD_LIST(Zone, m_zones, CLPZone)
VANTU_PAGE_ORDERED_LIST(Zone, m_zones, CLPZone)
VANTU_PAGE_CHILD_LIST(Image, m_images, CLPImage)
VANTU_PAGE_CHILD_LIST(RuleLine, m_ruleLines, CLPRuleLine)
VANTU_PAGE_CHILD_LIST(Font, m_fonts, CLPFont)
VANTU_PAGE_CHILD_LIST(Frame, m_frames, CLPFrame)
VANTU_PAGE_ORDERED_LIST(Frame, m_frames, CLPFrame)

#undef VANTU_PAGE_CHILD_LIST
#undef VANTU_PAGE_ORDERED_LIST

void CLPPhysicalPage::DeleteAllPZone() {
    V_GUARD(GetObjId(), {
        if (!m_owner) V_RAISE(L_FERROR_INTERNAL, "", GetObjId());
        CVantuObjList& table = *m_owner;
        // A cursor of its own: each deletion takes its zone's entry out of the list, and the cursor
        // then already stands on the next one. It goes again on every way out.
        L_ITERATOR cursor = nullptr;
        m_zones.CreateIterator(&cursor);
        struct DropCursor {
            CLLocalIdList& list;
            L_ITERATOR cursor;
            ~DropCursor() {
                try {
                    list.DeleteIterator(cursor);
                } catch (CLError* e) {
                    e->Erase();
                } catch (...) {
                }
            }
        } drop{m_zones, cursor};
        m_zones.InitIterator(cursor, false);
        uint32_t local = 0;
        while (m_zones.NextId(local, cursor)) {
            if (local == 0) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", 0);
            CVantuObject* object = table.GetObject(local);
            if (!object) V_RAISE(L_ERROR_OBJID, "Parent PhysicalPage not exist", table.MakeObjId(local));
            try {
                if (auto* zone = dynamic_cast<CLPZone*>(object)) {
                    zone->DeletePZone();
                } else if (local == m_localId || local == m_parentId ||
                           IsNeverListed(table.GetObjType(local))) {
                    // A damaged list that names the page, its header or a stored list that an
                    // object uses through a pointer: the entry goes, the object stays.
                    CheckWritable();
                    m_zones.Remove(local);
                    GiveBack(table, local);
                } else {
                    // Another kind of object that an insert-this put into the zone list: it goes as
                    // a member of this list (the page's RemoveChild would look for it in the list
                    // of its own type).
                    CheckWritable();
                    m_zones.Remove(local);
                    object->DeleteChildren();
                    table.DeleteObject(local);
                }
            } catch (...) {
                GiveBack(table, local);
                throw;
            }
        }
        MarkModified();
    });
}
