// Paths relative to a stored file and back. The work is done on UTF-8 with '/' separators and
// purely lexically: nothing needs to exist, and symbolic links are not resolved. Only the test of
// two paths for one file asks the system.
#include "korvi/korvi.h"

#include <sys/stat.h>
#include <unistd.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <string>
#include <string_view>
#include <vector>

namespace {

using Parts = std::vector<std::string>;

// Components of an absolute form of `path` with "", "." and ".." resolved (".." at the root
// stays at the root). A relative path is taken from the working folder. False on failure.
bool Normalise(const std::string& path, Parts& parts) {
    parts.clear();
    std::string full = path;
    if (full.empty() || full[0] != '/') {
        std::string cwd(4096, '\0');
        if (!getcwd(cwd.data(), cwd.size())) return false;
        cwd.resize(cwd.find('\0'));
        full = cwd + "/" + full;
    }
    size_t i = 0;
    while (i < full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(std::move(part));
        }
        i = j + 1;
    }
    return true;
}

std::string Join(const Parts& parts) {
    if (parts.empty()) return "/";
    std::string out;
    for (const std::string& p : parts) out += "/" + p;
    return out;
}

// The folder that holds the file `base` ("/a/b/x" and "/a/b/" both give /a/b).
bool FolderOf(const std::string& base, Parts& parts) {
    if (base.empty()) return false;
    size_t slash = base.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : base.substr(0, slash);
    return Normalise(folder, parts);
}

// True when `path` is made of plain components only: none empty, ".", "..", no zero unit and no
// surrogate (which the UTF-8 round trip could change). The first unit is not looked at when it
// is the leading slash of an absolute path.
// True when no unit of the n at p is a zero unit, a '/' or a surrogate half: the units are one
// component, plain unless it is "." or "..". Eight units are tested at a time where SSE2 is at hand.
bool OneComponent(const char16_t* p, size_t n) {
    size_t i = 0;
#if defined(__SSE2__)
    if (n >= 8) {
        const __m128i slash = _mm_set1_epi16(u'/'), high = _mm_set1_epi16(static_cast<short>(0xF800)),
                      surrogate = _mm_set1_epi16(static_cast<short>(0xD800)), zero = _mm_setzero_si128();
        auto stops = [&](const char16_t* at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
            const __m128i hit = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, zero), _mm_cmpeq_epi16(v, slash)),
                                             _mm_cmpeq_epi16(_mm_and_si128(v, high), surrogate));
            return _mm_movemask_epi8(hit) != 0;
        };
        for (; i + 8 <= n; i += 8)
            if (stops(p + i)) return false;
        // The last units once more, in the eight that end with them.
        return i == n || !stops(p + n - 8);
    }
#endif
    for (; i < n; ++i)
        if (p[i] == 0 || p[i] == u'/' || (p[i] & 0xF800) == 0xD800) return false;
    return true;
}

bool IsPlain(std::u16string_view path) {
    if (OneComponent(path.data(), path.size()))
        return !path.empty() && !(path.size() <= 2 && path[0] == u'.' && (path.size() == 1 || path[1] == u'.'));
    // One pass; a component ends at each '/' and at the end. Units above '/' are letters, digits and
    // the like, which only a surrogate among them spoils.
    auto component = [](const char16_t* first, const char16_t* last) {
        const size_t length = static_cast<size_t>(last - first);
        return length != 0 && !(length <= 2 && first[0] == u'.' && (length == 1 || first[1] == u'.'));
    };
    const char16_t* const end = path.data() + path.size();
    const char16_t* start = path.data();
    for (const char16_t* p = start; p != end; ++p) {
        const char16_t c = *p;
        if (c > u'/') {
            if ((c & 0xF800) == 0xD800) return false;
        } else if (c == u'/') {
            if (!component(start, p)) return false;
            start = p + 1;
        } else if (c == 0) {
            return false;
        }
    }
    return component(start, end);
}

bool ToBuffer(const std::u16string& text, char16_t* buffer, size_t size) {
    if (!buffer || size == 0) return false;
    if (text.empty() || text.size() + 1 > size) {
        buffer[0] = 0;
        return false;
    }
    std::char_traits<char16_t>::copy(buffer, text.data(), text.size());
    buffer[text.size()] = 0;
    return true;
}

} // namespace

std::u16string CFMUtil::RelativePath(const std::u16string& base, const std::u16string& full) {
    if (full.empty()) return {};
    Parts from, to;
    if (!FolderOf(korvi::Utf16ToUtf8(base), from) || !Normalise(korvi::Utf16ToUtf8(full), to)) return {};
    size_t common = 0;
    while (common < from.size() && common < to.size() && from[common] == to[common]) ++common;
    std::string out;
    for (size_t i = common; i < from.size(); ++i) out += out.empty() ? ".." : "/..";
    for (size_t i = common; i < to.size(); ++i) {
        if (!out.empty()) out += "/";
        out += to[i];
    }
    return korvi::Utf8ToUtf16(out.empty() ? "." : out);
}

std::u16string CFMUtil::FullPathFromRelative(const std::u16string& base, const std::u16string& relative) {
    if (relative.empty()) return {};
    // The common case, a plain name beside a plain absolute file (a storage's pages), needs no
    // normalising: it is the base's folder and the name, which the long way gives as well.
    if (std::u16string folder; IsPlainName(relative) && PlainFolderOf(base, folder))
        return folder + u'/' + relative;
    std::string rel = korvi::Utf16ToUtf8(relative);
    Parts parts;
    if (rel[0] == '/') {
        if (!Normalise(rel, parts)) return {};
        return korvi::Utf8ToUtf16(Join(parts));
    }
    if (!FolderOf(korvi::Utf16ToUtf8(base), parts)) return {};
    if (!Normalise(Join(parts) + "/" + rel, parts)) return {};
    return korvi::Utf8ToUtf16(Join(parts));
}

bool CFMUtil::PlainFolderOf(std::u16string_view base, std::u16string& folder) {
    if (base.empty() || base[0] != u'/') return false;
    const std::u16string_view found = base.substr(0, base.rfind(u'/'));
    if (!found.empty() && !IsPlain(found.substr(1))) return false;
    folder.assign(found);
    return true;
}

bool CFMUtil::IsPlainName(std::u16string_view relative) {
    return !relative.empty() && relative[0] != u'/' && IsPlain(relative);
}

bool CFMUtil::NameOneFile(std::u16string_view a, std::u16string_view b) {
    const size_t slashA = a.rfind(u'/'), slashB = b.rfind(u'/');
    const std::u16string_view nameA = slashA == std::u16string_view::npos ? a : a.substr(slashA + 1);
    const std::u16string_view nameB = slashB == std::u16string_view::npos ? b : b.substr(slashB + 1);
    if (nameA.empty() || nameA != nameB) return false;
    // The folders as written: the system resolves them as an open of the file would.
    const auto folder = [](std::u16string_view path, size_t slash) {
        if (slash == std::u16string_view::npos) return std::string(".");
        if (slash == 0) return std::string("/");
        return korvi::Utf16ToUtf8(std::u16string(path.substr(0, slash)));
    };
    struct stat folderA, folderB;
    return ::stat(folder(a, slashA).c_str(), &folderA) == 0 &&
           ::stat(folder(b, slashB).c_str(), &folderB) == 0 && folderA.st_dev == folderB.st_dev &&
           folderA.st_ino == folderB.st_ino;
}

bool CFMUtil::GetRelativePath(const char16_t* base, const char16_t* full, char16_t* buffer, size_t size) {
    if (!base || !full) return ToBuffer(std::u16string(), buffer, size);
    return ToBuffer(RelativePath(base, full), buffer, size);
}

bool CFMUtil::GetFullPathFromRelative(const char16_t* base, const char16_t* relative, char16_t* buffer,
                                      size_t size) {
    if (!base || !relative) return ToBuffer(std::u16string(), buffer, size);
    return ToBuffer(FullPathFromRelative(base, relative), buffer, size);
}
