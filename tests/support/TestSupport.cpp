/*
 * Implements the folder helpers, which undo their changes on destruction, and the conversions
 * between UTF-8 and UTF-16.
 */
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vtest {

TempDir::TempDir() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string, which then
    // holds the real path.
    std::string tmpl = (std::filesystem::temp_directory_path() / "vantu-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl;
}

TempDir::~TempDir() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// The old folder is recorded before the change. If the change throws, the destructor does not run
// and the working folder is as before.
WorkingFolder::WorkingFolder(const std::string& folder) : m_before(std::filesystem::current_path().string()) {
    Change(folder);
}

WorkingFolder::~WorkingFolder() {
    std::error_code ec;
    std::filesystem::current_path(m_before, ec);
}

void WorkingFolder::Change(const std::string& folder) { std::filesystem::current_path(folder); }

LinkedFolders::LinkedFolders(const TempDir& dir, const std::string& name, const std::string& bytes)
    : real(dir.file("real")), via(dir.file("via")), other(dir.file("other")), link(dir.file("link.qzt")) {
    // The folder must exist before the file can be written through its path.
    std::filesystem::create_directories(real);
    std::filesystem::create_directories(other);
    std::filesystem::create_directory_symlink(real, via);
    std::ofstream(real + "/" + name, std::ios::binary) << bytes;
    std::filesystem::create_symlink(real + "/" + name, link);
}

std::u16string TempDir::wfile(const std::string& name) const { return U16(file(name)); }

// The lead byte gives the sequence length, and each following byte adds six bits. Input should be
// well-formed UTF-8.
std::u16string U16(const std::string& s) {
    std::u16string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp;
        size_t n;
        if (c < 0x80) { cp = c; n = 1; }
        else if ((c >> 5) == 6) { cp = c & 0x1F; n = 2; }
        else if ((c >> 4) == 14) { cp = c & 0x0F; n = 3; }
        else { cp = c & 0x07; n = 4; }
        // A sequence cut off by the end of the string keeps the bits read so far.
        for (size_t k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, giving the pair D83D DE00.
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string U8(const std::u16string& w) {
    std::string out;
    for (size_t i = 0; i < w.size(); ++i) {
        char32_t cp = w[i];
        // Only a high unit followed by a low one is joined; a lone surrogate is encoded as three
        // bytes.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < w.size() && w[i + 1] >= 0xDC00 && w[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (w[i + 1] - 0xDC00);
            ++i;
        }
        if (cp < 0x80) out.push_back(static_cast<char>(cp));
        else if (cp < 0x800) { out.push_back(static_cast<char>(0xC0 | (cp >> 6))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        else if (cp < 0x10000) { out.push_back(static_cast<char>(0xE0 | (cp >> 12))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
        else { out.push_back(static_cast<char>(0xF0 | (cp >> 18))); out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F))); out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F))); out.push_back(static_cast<char>(0x80 | (cp & 0x3F))); }
    }
    return out;
}

} // namespace vtest
