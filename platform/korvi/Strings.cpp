// 16-bit string helpers and bounded formatting. 16-bit text is char16_t throughout; the
// formatting helpers format narrow (UTF-8) text and widen it.
#include "korvi/korvi.h"

#include <cstdio>
#include <string>
#include <vector>

size_t nsWCrt_wcslen(const char16_t* s) { return s ? std::char_traits<char16_t>::length(s) : 0; }

// Same contract as wcsncpy: at most count units, the rest of dest filled with 0, and no terminator
// when src has count units or more.
char16_t* nsWCrt_wcsncpy(char16_t* dest, const char16_t* src, size_t count) {
    if (!dest) return dest;
    size_t i = 0;
    if (src)
        for (; i < count && src[i]; ++i) dest[i] = src[i];
    for (; i < count; ++i) dest[i] = 0;
    return dest;
}

int nsWCrt_swprintf(char16_t* buffer, size_t count, const char* format, ...) {
    if (!buffer || count == 0) return -1;
    buffer[0] = 0;
    if (!format) return -1;
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (needed < 0) {
        va_end(args);
        return -1;
    }
    std::vector<char> narrow(static_cast<size_t>(needed) + 1);
    std::vsnprintf(narrow.data(), narrow.size(), format, args);
    va_end(args);
    std::u16string wide = korvi::Utf8ToUtf16(std::string(narrow.data(), static_cast<size_t>(needed)));
    // Like swprintf, output that does not fit is an error; what fits is kept, terminated.
    size_t n = wide.size() < count ? wide.size() : count - 1;
    std::char_traits<char16_t>::copy(buffer, wide.data(), n);
    buffer[n] = 0;
    return wide.size() < count ? static_cast<int>(n) : -1;
}

char16_t* wcscpy_r(char16_t* dest, size_t count, const char16_t* src) {
    if (!dest || count == 0) return dest;
    size_t i = 0;
    if (src)
        for (; i + 1 < count && src[i]; ++i) dest[i] = src[i];
    dest[i] = 0;
    return dest;
}

int vsprintf_r(char* buffer, size_t count, const char* format, va_list args) {
    if (!buffer || count == 0) return 0;
    buffer[0] = 0;
    if (!format) return 0;
    int n = std::vsnprintf(buffer, count, format, args);
    if (n < 0) {
        buffer[0] = 0;
        return 0;
    }
    return static_cast<size_t>(n) < count ? n : static_cast<int>(count - 1);
}
