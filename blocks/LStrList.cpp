#define VANTU_UNIT "LStrList"

#include "blocks/LStrList.h"

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

namespace {

std::u16string_view CutAtZero(std::u16string_view text) {
    size_t zero = text.find(u'\0');
    return zero == std::u16string_view::npos ? text : text.substr(0, zero);
}

} // namespace

// A fresh list counts as standing at the end.
CLStrList::CLStrList() = default;

CLStrList::~CLStrList() = default;

void CLStrList::Clear() { V_GUARD_LIST(m_entries.clear(); m_cursor = kEnd;); }

void CLStrList::Add(const VWCHAR* text) {
    if (text == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
    Add(std::u16string_view(text));
}

void CLStrList::Add(std::u16string_view text) {
    V_GUARD_LIST({
        // Room for two at once: most lists get a word or two, and the second costs no move then.
        if (m_entries.capacity() == 0) m_entries.reserve(2);
        m_entries.emplace_back(CutAtZero(text));
    });
}

void CLStrList::Remove(const VWCHAR* text) {
    if (text == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
    Remove(std::u16string_view(text));
}

void CLStrList::Remove(std::u16string_view text) {
    V_GUARD_LIST({
        std::u16string_view sought = CutAtZero(text);
        // The entry under the walk goes first, so a walk that stands on a later copy of a
        // duplicate removes that copy.
        if (m_cursor == kEnd || m_entries[m_cursor] != sought) {
            m_cursor = 0;
            while (m_cursor < m_entries.size() && m_entries[m_cursor] != sought) ++m_cursor;
            m_cursor = At(m_cursor);
        }
        if (m_cursor == kEnd) V_RAISE(L_ERROR_OBJID, "String not found", 0);
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(m_cursor));
        m_cursor = At(m_cursor);
    });
}

void CLStrList::InitIterator() { m_cursor = At(0); }

int32_t CLStrList::Next(std::u16string& out) {
    return V_GUARD_LIST({
        if (m_cursor == kEnd) return 0;
        out = m_entries[m_cursor];
        m_cursor = At(m_cursor + 1);
        return 1;
    });
}

void CLStrList::Write(CLObjData& buffer) {
    V_GUARD_LIST({
        buffer.WriteStringList(GetCount(), [&](auto&& emit) {
            // Straight from the entries; the walk ends at the end, as a walk over them would.
            m_cursor = kEnd;
            for (const std::u16string& text : m_entries) emit(text);
        });
    });
}

bool CLStrList::Read(CLObjData& buffer) {
    return V_GUARD_LIST({
        bool more =
            buffer.ReadStringList([&](uint32_t count) { m_entries.reserve(m_entries.size() + count); },
                                  [&](std::u16string&& text) {
                                      // The string read is kept as it is (cut at a zero unit like any added
                                      // one).
                                      const size_t zero = text.find(u'\0');
                                      if (zero != std::u16string::npos) text.resize(zero);
                                      m_entries.push_back(std::move(text));
                                  });
        InitIterator();
        return more;
    });
}
