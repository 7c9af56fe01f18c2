// The changes and the tab walk of a paragraph format with its tabs, for every object that keeps one:
// a page paragraph style, a paragraph (its original and its current format), a document paragraph
// style and a paragraph attribute.
//
// Every change refuses a read-only file first, checks its values before it changes anything (a
// refused value is L_ERROR_PARAMETER naming the holder) and marks the holder modified after the
// change. Adding, deleting and clearing tabs leave the mask alone; replacing them all sets bit 0x400
// unless the holder keeps that bit to its whole-format changes (TabsBit). The tab walk warns
// "Object Not Opend" when the caller has not opened the holder.
//
// The helpers run inside the holder's own guard, which stamps a failure with the holder's unit;
// none of them takes a lock of the holder (the caller's typed pointer does).
#pragma once

#include <cstdint>

#include "VantuRecords.h"
#include "blocks/MaskedFormat.h"
#include "core/VantuObject.h"

namespace vantu {

class ParaFormatOps {
public:
    // Whether SetTabs also sets bit 0x400 (a page paragraph style changes that bit only through its
    // whole-format setter and ClearBits).
    enum class TabsBit { kSetWithTabs, kLeftAlone };
    // What NextTab does first when the caller both has not opened the holder and gives no found
    // flag: warn and then refuse (the document's holders), or refuse without a warning (the page's).
    enum class NextTabOrder { kWarnFirst, kArgFirst };

    ParaFormatOps(CVantuObject& holder, CLParaFormat& format, TabsBit tabsBit = TabsBit::kSetWithTabs,
                  NextTabOrder order = NextTabOrder::kWarnFirst)
        : m_holder(holder), m_format(format), m_tabsBit(tabsBit), m_order(order) {}

    template <class M, class V> void Set(const ParField<M>& field, const V& value) {
        m_holder.CheckWritable();
        m_format.Set(field, value, m_holder.GetObjId());
        m_holder.MarkModified();
    }
    // Replaces the tabs by a sorted copy (and sets bit 0x400 as TabsBit says).
    void SetTabs(const _LS_TAB* tabs, int32_t count);
    void SetParFormat(const _LS_PARATTR& format);
    void ClearBits(uint32_t bits);
    void AddTab(const _LS_TAB& tab);
    // Removes the first tab at tab.position; without one, only the warning "Tab Not Found" and no
    // modified mark.
    void DeleteTab(const _LS_TAB& tab);
    void DeleteAllTabs();
    void InitTabIterator();
    void NextTab(_LS_TAB* tab, uint32_t* found);

private:
    CVantuObject& m_holder;
    CLParaFormat& m_format;
    TabsBit m_tabsBit;
    NextTabOrder m_order;
};

} // namespace vantu
