// The text a dump appends to: the caller's buffer and its remaining count, under the rules of
// VantuDump.h. Every exported dump function wraps the buffer in one DumpText, which finds the end
// of the existing text once (and only when something is appended), so a composite dump costs the
// length of what it appends, however many pieces it has. The text and scalar pieces the core's own
// dumps use are made here (DumpText.cpp); the records and lists of the layers above are made with
// the same class (blocks/VantuDump.cpp).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "VantuTypes.h"
#include "korvi/korvi.h"

namespace vantu {

class DumpText {
public:
    // A fixed piece goes in only while more than this much room is left: no fixed piece is longer,
    // so a dump never has to measure a piece against the room first.
    static constexpr size_t kReserve = 80;
    // Every formatted piece is built here first; the longest (a letter line) stays well below it.
    static constexpr size_t kPieceArea = 256;

    DumpText(char* dst, size_t* remaining) : m_dst(remaining ? dst : nullptr), m_remaining(remaining) {}

    // A fixed piece, a number or a caller's 8-bit text, under the reserve rule.
    void Piece(const char* text, size_t length) {
        size_t n = 0;
        char* at = Claim(length, n);
        if (!at) return;
        std::memmove(at, text, n); // the caller's text may lie inside the buffer itself
        Commit(n);
    }
    void Piece(const char* text) { Piece(text, std::strlen(text)); }

    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3))) {
        if (!m_dst) return;
        if (*m_remaining <= kReserve) {
            *m_remaining = 0;
            return;
        }
        char area[kPieceArea];
        va_list args;
        va_start(args, format);
        vsprintf_r(area, sizeof area, format, args);
        va_end(args);
        // A "%c" of 0 ends the piece there, as it ends the formatted text.
        Piece(area, std::strlen(area));
    }

    void Int(int32_t value) { Printf("%d", value); }
    // Unsigned fields print with "%d" too: 2^31 and above come out negative.
    void Int(uint32_t value) { Printf("%d", static_cast<int32_t>(value)); }
    void Hex(uint32_t value) { Printf("%x", value); }
    void Bool(uint32_t value) { Piece(value ? "TRUE" : "FALSE"); }

    // A record's fields in parentheses, apart by `separator`; every field and every separator is a
    // piece of its own, so the reserve rule cuts the record where it cuts separate pieces.
    struct AsHex {
        uint32_t value;
    };
    struct AsBool {
        uint32_t value;
    };
    template <class First, class... Rest> void Fields(const char* separator, First first, Rest... rest) {
        Piece("(");
        Field(first);
        ((Piece(separator), Field(rest)), ...);
        Piece(")");
    }

    // Each 16-bit unit narrowed to its low byte, under the reserve rule. The text ends at the first
    // unit whose low byte is 0.
    void LowBytes(const char16_t* text, size_t units) {
        size_t length = 0;
        while (length < units && (text[length] & 0xFF) != 0) ++length;
        size_t n = 0;
        char* at = Claim(length, n);
        if (!at) return;
        for (size_t i = 0; i < n; ++i) at[i] = static_cast<char>(text[i] & 0xFF);
        Commit(n);
    }

    // A 16-bit text in UTF-8, under the fit rule: whole or not at all, no reserve.
    void Utf8(const VWCHAR* text) {
        if (!m_dst) return;
        try {
            const Utf8Str utf8 = Utf8Str::ctorwide(text);
            Fitted(utf8.c_str(), utf8.length());
        } catch (...) {
            // The conversion could not get its memory: the text is left out, as when it does not fit.
        }
    }

private:
    void Field(const char* name) { Piece(name); }
    void Field(int32_t value) { Int(value); }
    void Field(uint32_t value) { Int(value); }
    void Field(AsHex hex) { Hex(hex.value); }
    void Field(AsBool flag) { Bool(flag.value); }

    // The remaining count is read as a signed 32-bit number, so a count of 2^31 or more admits no
    // text; the comparison itself is made in 64 bits so no length can wrap it.
    void Fitted(const char* text, size_t length) {
        const int32_t left = static_cast<int32_t>(static_cast<uint32_t>(*m_remaining));
        if (left <= 0 || length >= static_cast<uint64_t>(left)) return;
        char* at = End();
        std::memcpy(at, text, length);
        *m_remaining -= length;
        Commit(length);
    }

    // The reserve rule: where a piece of `length` characters goes and how many of them (n), with
    // the count already taken off; null when the piece is refused.
    char* Claim(size_t length, size_t& n) {
        if (!m_dst) return nullptr;
        const size_t left = *m_remaining;
        if (left <= kReserve) {
            *m_remaining = 0;
            return nullptr;
        }
        n = length < left ? length : left - 1; // the terminator always keeps its place
        *m_remaining = left - n;
        return End();
    }

    char* End() {
        if (!m_end) m_end = m_dst + std::strlen(m_dst);
        return m_end;
    }

    void Commit(size_t n) {
        m_end += n;
        *m_end = '\0';
    }

    char* m_dst;
    size_t* m_remaining;
    char* m_end = nullptr;
};

// An identifier as "(slot,page,local)".
inline void DumpObjId(DumpText& out, _LS_OBJID id) {
    out.Fields(",", static_cast<int32_t>(VantuIdSlot(id)), static_cast<int32_t>(VantuIdPage(id)),
               VantuIdLocal(id));
}

} // namespace vantu
