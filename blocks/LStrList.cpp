#define VANTU_UNIT "LStrList"

#include "blocks/LStrList.h"

#include <algorithm>
#include <stdexcept>

#include "codec/ErrorUtil.h"
#include "codec/LObjData.h"

namespace {

// The units a list takes when it first needs a block of its own: room for a few words.
constexpr size_t kFirstBlock = 32;

std::u16string_view CutAtZero(std::u16string_view text) {
    size_t zero = text.find(u'\0');
    return zero == std::u16string_view::npos ? text : text.substr(0, zero);
}

} // namespace

// A fresh list counts as standing at the end.
CLStrList::CLStrList() = default;

CLStrList::~CLStrList() = default;

void CLStrList::Clear() { V_GUARD_LIST(m_units.clear(); m_count = 0; m_cursor = kEnd;); }

void CLStrList::Append(std::u16string_view cut) {
    if (cut.size() > 0xFFFFFFFFu || m_count == 0xFFFFFFFFu) throw std::length_error("string list");
    // The room is made first, so that nothing after it can fail halfway through the entry. A list
    // that outgrows the string's own room takes enough for a few words at once.
    const size_t need = m_units.size() + kCountUnits + cut.size();
    if (need > m_units.capacity()) m_units.reserve(std::max(need, kFirstBlock));
    const uint32_t length = static_cast<uint32_t>(cut.size());
    m_units.push_back(static_cast<char16_t>(length & 0xFFFFu));
    m_units.push_back(static_cast<char16_t>(length >> 16));
    m_units.append(cut);
    ++m_count;
}

void CLStrList::Add(const VWCHAR* text) {
    if (text == nullptr) V_RAISE(L_ERROR_PARAMETER, "", 0);
    // A terminated text holds no zero unit before its end: there is nothing to cut.
    const std::u16string_view cut(text);
    V_REQUIRE_RECORD_ROOM(uint64_t{m_units.size()} + kCountUnits + cut.size(), kMaxUnits, "string units", 0);
    V_GUARD_LIST({ Append(cut); });
}

void CLStrList::Add(std::u16string_view text) {
    V_GUARD_LIST({ Append(CutAtZero(text)); });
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
        if (m_cursor == kEnd || EntryAt(m_cursor) != sought) {
            m_cursor = 0;
            while (m_cursor < m_units.size() && EntryAt(m_cursor) != sought) m_cursor = NextAt(m_cursor);
            m_cursor = At(m_cursor);
        }
        if (m_cursor == kEnd) V_RAISE(L_ERROR_OBJID, "String not found", 0);
        m_units.erase(m_cursor, NextAt(m_cursor) - m_cursor);
        --m_count;
        m_cursor = At(m_cursor);
    });
}

void CLStrList::InitIterator() { m_cursor = At(0); }

int32_t CLStrList::Next(std::u16string& out) {
    return V_GUARD_LIST({
        if (m_cursor == kEnd) return 0;
        out.assign(EntryAt(m_cursor));
        m_cursor = At(NextAt(m_cursor));
        return 1;
    });
}

void CLStrList::Write(CLObjData& buffer) {
    V_GUARD_LIST({
        buffer.WriteStringList(GetCount(), [&](auto&& emit) {
            // Straight from the entries: a save between two steps of the walk leaves it in place.
            for (size_t at = 0; at < m_units.size(); at = NextAt(at)) emit(EntryAt(at));
        });
    });
}

bool CLStrList::Read(CLObjData& buffer) {
    return V_GUARD_LIST({
        bool more = buffer.ReadStringList(
            // Every string takes its count and its units.
            [&](uint32_t count) {
                m_units.reserve(m_units.size() + kCountUnits * static_cast<size_t>(count));
            },
            // The string read is kept as it is (cut at a zero unit like any added one).
            [&](std::u16string&& text) { Append(CutAtZero(text)); });
        InitIterator();
        return more;
    });
}
