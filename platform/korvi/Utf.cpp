// UTF-8 <-> UTF-16 conversion. Invalid input never stops a conversion: each maximal ill-formed
// subsequence of UTF-8 and each unpaired surrogate of UTF-16 becomes one U+FFFD.
#include "korvi/korvi.h"

#include <cstring>

namespace {

// Converts text between UTF-8 and UTF-16 by way of code points: DecodeUtf8 checks the bytes and
// passes each code point beyond ASCII to AppendUtf16, while EncodeUtf8 joins surrogate pairs and
// passes each code point to AppendUtf8. The entry points at the end only supply a pointer and a
// length. No state is kept between calls, so a character split across two calls is replaced in
// both instead of joined.
constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        // U+1F600 leaves 0xF600 here: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
        // 0x200, give 0xDE00.
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// Does not check `cp`: the caller must already have replaced lone surrogates, which would
// otherwise be written as three ill-formed bytes.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::u16string DecodeUtf8(const unsigned char* s, size_t n) {
    std::u16string out;
    // Enough for the whole result, since no sequence yields more UTF-16 units than it has bytes.
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned char c = s[i];
        if (c < 0x80) {
            out.push_back(c);
            ++i;
            continue;
        }
        size_t need;
        char32_t cp;
        // The allowed range of the second byte excludes overlong forms, surrogates and values
        // above U+10FFFF, so that a bad lead byte and its followers are replaced as one unit.
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            cp = c & 0x0F;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            cp = c & 0x07;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            // Stray followers (0x80 to 0xBF), 0xC0 and 0xC1 (overlong forms only) and 0xF5 upwards
            // cannot start a character.
            out.push_back(static_cast<char16_t>(kReplacement));
            ++i;
            continue;
        }
        size_t k = 1;
        bool ok = true;
        for (; k <= need; ++k) {
            if (i + k >= n) {
                ok = false;
                break;
            }
            unsigned char b = s[i + k];
            if (b < lo || b > hi) {
                ok = false;
                break;
            }
            // Only the second byte has a narrowed range; later ones may be any follower.
            lo = 0x80;
            hi = 0xBF;
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(static_cast<char16_t>(kReplacement));
            // The byte that failed is not skipped, as it may start a character: E2 82 41 stops
            // with k = 2, giving U+FFFD and then "A".
            i += k; // the lead byte and the valid followers seen so far
            continue;
        }
        AppendUtf16(out, cp);
        i += need + 1;
    }
    return out;
}

std::string EncodeUtf8(const char16_t* s, size_t n) {
    std::string out;
    // Only a starting size: one unit can take up to three bytes.
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        char32_t u = s[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

} // namespace

Utf8toUtf16::Utf8toUtf16(const char* utf8) {
    // The text ends at the first NUL, unlike in korvi::Utf8ToUtf16, which converts embedded NULs
    // too.
    if (utf8) m_text = DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8), std::strlen(utf8));
}

Utf8Str Utf8Str::ctorwide(const char16_t* wide) {
    Utf8Str result;
    if (wide) result.m_text = EncodeUtf8(wide, std::char_traits<char16_t>::length(wide));
    return result;
}

namespace korvi {

std::u16string Utf8ToUtf16(const std::string& utf8) {
    return DecodeUtf8(reinterpret_cast<const unsigned char*>(utf8.data()), utf8.size());
}

std::string Utf16ToUtf8(const std::u16string& text) { return EncodeUtf8(text.data(), text.size()); }

} // namespace korvi
