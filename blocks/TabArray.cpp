#define VANTU_UNIT "TabArray"

#include "blocks/TabArray.h"

#include <algorithm>

#include "codec/ErrorUtil.h"
#include "core/VantuMgr.h"

namespace {

constexpr const char kNullArgument[] = "Null pointer argument";

bool ByPosition(const _LS_TAB& a, const _LS_TAB& b) { return a.position < b.position; }

} // namespace

void CLTabArray::CheckSet(const _LS_TAB* tabs, int32_t count, _LS_OBJID holder) {
    if (count < 0) V_RAISE(L_ERROR_PARAMETER, "negative number of tab", holder);
    if (count > 0 && !tabs) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    V_REQUIRE_RECORD_ROOM(uint64_t(count), kMaxTabs, "tabs", holder);
}

void CLTabArray::Set(const _LS_TAB* tabs, int32_t count, _LS_OBJID holder) {
    CheckSet(tabs, count, holder);
    V_GUARD(holder, {
        std::vector<_LS_TAB> copy(tabs, tabs + count);
        std::stable_sort(copy.begin(), copy.end(), ByPosition);
        m_tabs.swap(copy);
    });
}

void CLTabArray::Add(const _LS_TAB& tab) {
    V_GUARD_LIST({
        auto at = std::upper_bound(m_tabs.begin(), m_tabs.end(), tab, ByPosition);
        m_tabs.insert(at, tab);
    });
}

bool CLTabArray::Delete(const _LS_TAB& tab, _LS_OBJID holder) {
    auto at = std::find_if(m_tabs.begin(), m_tabs.end(),
                           [&](const _LS_TAB& t) { return t.position == tab.position; });
    if (at != m_tabs.end()) {
        m_tabs.erase(at);
        return true;
    }
    // A warning is recorded and logged when it is made; the call goes on.
    (new CLError(L_WARNING_NOTFOUND, "Tab Not Found", holder, VANTU_UNIT, __LINE__, g_pVantuManager))
        ->Erase();
    return false;
}

void CLTabArray::Clear() {
    m_tabs.clear();
    m_cursor = 0;
}

void CLTabArray::Adopt(_LS_TAB* loaded, int32_t count) {
    std::vector<_LS_TAB> taken;
    try {
        if (loaded && count > 0) taken.assign(loaded, loaded + count);
    } catch (...) {
        delete[] loaded;
        V_RAISE(L_FERROR_MEMORY, "Not Enough Memory", 0);
    }
    delete[] loaded;
    m_tabs.swap(taken);
    m_cursor = 0;
}

bool CLTabArray::Next(_LS_TAB* tab, _LS_OBJID holder) {
    if (!tab) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    if (m_cursor < 0 || m_cursor >= Count()) return false;
    *tab = m_tabs[static_cast<size_t>(m_cursor)];
    ++m_cursor;
    return true;
}

_LS_TAB* CLTabArray::ToResultBuffer() const {
    if (m_tabs.empty()) return nullptr;
    g_pVantuManager->ResetResultBuffer();
    return static_cast<_LS_TAB*>(
        g_pVantuManager->AppendToResultBuffer(m_tabs.data(), uint64_t(m_tabs.size()) * sizeof(_LS_TAB)));
}

void CLTabArray::CopyOut(_LS_TAB** tabs, int32_t* count, _LS_OBJID holder) const {
    if (!tabs || !count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    _LS_TAB* copy = ToResultBuffer();
    *count = Count();
    *tabs = copy;
}

void CLTabArray::CopyOut(_LS_TAB** tabs, uint32_t* count, _LS_OBJID holder) const {
    if (!count) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    int32_t n = 0;
    CopyOut(tabs, &n, holder);
    *count = static_cast<uint32_t>(n);
}
