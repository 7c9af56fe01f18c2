// Helpers shared by the tests: temporary folders and 16-bit text.
#pragma once

#include <string>

namespace vtest {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // Path of a file inside the folder, as UTF-8 and as 16-bit text.
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::u16string wfile(const std::string& name) const;

private:
    std::string m_path;
};

// Makes `folder` the working folder for the life of the object; the one before comes back at its
// end.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& folder);
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;
    void Change(const std::string& folder);

private:
    std::string m_before;
};

// Inside `dir`: real/ holding the file `name` with `bytes` in it, via/ a link to real/, other/ a
// plain folder, and link.qzt a link to the file.
struct LinkedFolders {
    LinkedFolders(const TempDir& dir, const std::string& name, const std::string& bytes);
    std::string real, via, other, link;
};

std::u16string U16(const std::string& utf8);
std::string U8(const std::u16string& text);

} // namespace vtest
