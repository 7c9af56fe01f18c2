// Image files: opening and recognising them, loading an image by its number, saving an image by
// writing a replacement beside the file and renaming it over the old one.
#include "ImageCore.h"

#include "korvi/korvi.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tesmo::detail;

namespace {

// Larger files are no page image this kernel could hold.
constexpr uint64_t kMaxFileBytes = IMG_MAX_BYTES + (1u << 20);

enum Kind { kUnknown, kBmp, kPng, kTiff };

// The length is tested before the bytes it covers, so a short or empty buffer ends as kUnknown.
// The same test serves the 8 bytes of ReadHead and the whole file of ReadWhole.
Kind KindOf(const uint8_t* head, size_t n) {
    static const uint8_t png[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= 2 && head[0] == 'B' && head[1] == 'M') return kBmp;
    if (n >= 8 && std::memcmp(head, png, 8) == 0) return kPng;
    // The number after the two letters is stored in the byte order they announce: II has the low
    // byte first (42, 0), MM the high byte first (0, 42). 43 marks BigTIFF.
    if (n >= 4 && ((head[0] == 'I' && head[1] == 'I' && (head[2] == 42 || head[2] == 43) && head[3] == 0) ||
                   (head[0] == 'M' && head[1] == 'M' && head[2] == 0 && (head[3] == 42 || head[3] == 43))))
        return kTiff;
    return kUnknown;
}

std::string Narrow(const char16_t* path) { return korvi::Utf16ToUtf8(std::u16string(path)); }

// The whole file, up to kMaxFileBytes.
int ReadWhole(const std::string& path, std::vector<uint8_t>* bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return TESMO_ERR_FILE;
    struct stat st {};
    int rc = TESMO_OK;
    // The check is made on the open descriptor, not on the path, so it describes the very file
    // that is read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        rc = TESMO_ERR_FILE;
    } else if (static_cast<uint64_t>(st.st_size) > kMaxFileBytes) {
        rc = TESMO_ERR_MEMORY;
    } else {
        try {
            bytes->resize(static_cast<size_t>(st.st_size));
            size_t done = 0;
            // read may hand over fewer bytes than asked, so the loop goes on from `done`; a call
            // broken off by a signal is repeated.
            while (done < bytes->size()) {
                ssize_t got = ::read(fd, bytes->data() + done, bytes->size() - done);
                if (got < 0 && errno == EINTR) continue;
                if (got <= 0) break;
                done += static_cast<size_t>(got);
            }
            bytes->resize(done); // a file that shrank while read is judged by what was there
        } catch (...) {
            ::close(fd);
            // The descriptor has no owner object, so it is closed by hand before the exception
            // travels on to Call::Run.
            throw;
        }
    }
    ::close(fd);
    return rc;
}

// The first bytes of a regular file, to tell its format.
int ReadHead(const std::string& path, uint8_t* head, size_t* got) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return TESMO_ERR_FILE;
    struct stat st {};
    int rc = (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) ? TESMO_OK : TESMO_ERR_FILE;
    *got = 0;
    // Eight bytes cover the longest signature KindOf tests. A shorter file ends the loop early
    // with its length in *got and still counts as a success.
    while (rc == TESMO_OK && *got < 8) {
        ssize_t n = ::read(fd, head + *got, 8 - *got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        *got += static_cast<size_t>(n);
    }
    ::close(fd);
    return rc;
}

bool WriteAll(int fd, const uint8_t* data, size_t n) {
    while (n > 0) {
        ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        data += put;
        n -= static_cast<size_t>(put);
    }
    return true;
}

// The file is opened again by name because its writer, which may be libtiff, has closed its own
// descriptor by now.
bool SyncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A rename is a change of the folder, so the folder must be synced too before the new name is sure
// to survive a power cut. No result is returned, as the file is already in place.
void SyncFolder(const std::string& path) {
    size_t slash = path.rfind('/');
    // "a/b.tif" gives "a", "b.tif" gives "." and "/b.tif" gives "/".
    std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string TempBeside(const std::string& path) {
    // The temporary shares the target's folder because rename cannot cross file systems. The
    // process id tells processes apart and the serial tells calls apart: x.tif may become
    // x.tif.tmp812_0, then x.tif.tmp812_1.
    static std::atomic<unsigned> serial{0};
    return path + ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial++);
}

// Writes the file through a temporary beside it: `fill` writes the temporary (which holds a copy
// of the old file first when `keepOld`), then it is synced and renamed over the file.
int Replace(const std::string& path, bool keepOld, const std::function<int(const std::string&, bool)>& fill) {
    // `path` itself is not touched before the rename, so a failure at an earlier step leaves the
    // old file as it was.
    std::string temp = TempBeside(path);
    bool hadOld = false;
    if (keepOld) {
        std::vector<uint8_t> old;
        int rc = ReadWhole(path, &old);
        if (rc == TESMO_OK) {
            // `fill` is given this flag, not `keepOld`: with no old file to copy, the temporary
            // does not exist yet and `fill` has to start it.
            hadOld = true;
            int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (fd < 0) return TESMO_ERR_FILE;
            bool ok = WriteAll(fd, old.data(), old.size());
            ::close(fd);
            if (!ok) {
                ::unlink(temp.c_str());
                return TESMO_ERR_FILE;
            }
        } else if (::access(path.c_str(), F_OK) == 0) {
            return rc; // there is a file, and it cannot be read
        }
    }
    int rc = TESMO_ERR_FILE;
    try {
        rc = fill(temp, hadOld);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }
    // The data is synced before the rename; the other way round, a crash could leave the name
    // pointing at a file whose contents never reached the disk. A failed sync skips the rename.
    if (rc == TESMO_OK && (!SyncFile(temp) || ::rename(temp.c_str(), path.c_str()) != 0)) rc = TESMO_ERR_FILE;
    if (rc != TESMO_OK) {
        ::unlink(temp.c_str());
        return rc;
    }
    SyncFolder(path);
    return TESMO_OK;
}

int WriteBytes(const std::string& temp, const std::vector<uint8_t>& bytes) {
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return TESMO_ERR_FILE;
    bool ok = WriteAll(fd, bytes.data(), bytes.size());
    // close stands first so that it runs even after a failed write. Its own result counts because
    // some file systems report a write error there.
    ok = (::close(fd) == 0) && ok;
    return ok ? TESMO_OK : TESMO_ERR_FILE;
}

} // namespace

int kRecSetImgConvMode(KSID sid, int mode) {
    Call c("kRecSetImgConvMode");
    c.Sid(sid);
    c.rec.number = static_cast<uint32_t>(mode);
    return c.Run([&]() -> int {
        ChangeSettings(sid, [&](Settings& s) { s.imgConvMode = mode; });
        return TESMO_OK;
    });
}

int kRecOpenImgFileW(const char16_t* path, HIMGFILE* file, int reserved, int mode) {
    Call c("kRecOpenImgFileW");
    if (path) c.rec.path = path;
    c.rec.values[0] = static_cast<uint32_t>(reserved);
    c.rec.values[1] = static_cast<uint32_t>(mode);
    // Cleared ahead of Run, so the caller finds null even when an armed failure keeps the body
    // from running.
    if (file) *file = nullptr;
    return c.Run([&]() -> int {
        if (!path || !file) return TESMO_ERR_PARAMETER;
        if (!*path) return TESMO_ERR_FILE;
        std::string narrow = Narrow(path);
        std::unique_ptr<IMGFILE> f(new IMGFILE);
        f->path = path;
        uint8_t head[8] = {};
        size_t got = 0;
        // The head is read first so that a large file of an unknown format is refused without
        // being loaded.
        if (int rc = ReadHead(narrow, head, &got)) return rc;
        Kind kind = KindOf(head, got);
        if ((kind == kPng && !PngAvailable()) || (kind == kTiff && !TiffAvailable()))
            return TESMO_ERR_UNSUPPORTED;
        if (kind != kUnknown) {
            if (int rc = ReadWhole(narrow, &f->bytes)) return rc;
            kind = KindOf(f->bytes.data(), f->bytes.size()); // the file may have changed since
        }
        switch (kind) {
        case kBmp:
            f->format = IMG_FILE_BMP;
            f->count = 1;
            break;
        case kPng:
            f->format = IMG_FILE_PNG;
            f->count = 1;
            break;
        case kTiff:
            f->format = IMG_FILE_TIFF;
            // libtiff keeps pointing into f->bytes, so that vector must not change while the
            // handle is open.
            if (int rc = TiffOpen(f->bytes.data(), f->bytes.size(), &f->tiff, &f->count)) return rc;
            break;
        default:
            return TESMO_ERR_FORMAT;
        }
        try {
            Images().files.insert(f.get());
        } catch (...) {
            // The unique_ptr frees the record but knows nothing of the libtiff handle in it. For
            // BMP and PNG the handle is null and TiffClose does nothing.
            TiffClose(f->tiff);
            throw;
        }
        *file = f.release();
        c.rec.handle = *file;
        return TESMO_OK;
    });
}

int kRecLoadImg(KSID sid, HIMGFILE file, HIMAGE* out, uint32_t number) {
    Call c("kRecLoadImg");
    c.Sid(sid);
    c.rec.handle = file;
    c.rec.number = number;
    if (out) *out = nullptr;
    return c.Run([&]() -> int {
        // The handle is looked up in the registry before it is dereferenced, so one that was
        // already closed yields an error code.
        if (!file || !Images().files.count(file)) return TESMO_ERR_HANDLE;
        if (!out) return TESMO_ERR_PARAMETER;
        uint32_t n = number == IMG_NUMBER_DEFAULT ? 0 : number;
        // Numbers run from 0 to count - 1; a BMP or PNG file has a count of 1 and so accepts 0 or
        // IMG_NUMBER_DEFAULT.
        if (n >= file->count) return TESMO_ERR_INDEX;
        CImage* image = nullptr;
        int rc = file->format == IMG_FILE_BMP   ? BmpLoad(file->bytes.data(), file->bytes.size(), &image)
                 : file->format == IMG_FILE_PNG ? PngLoad(file->bytes.data(), file->bytes.size(), &image)
                                                : TiffLoad(file->tiff, n, &image);
        if (rc) return rc;
        try {
            image->fromFile = true;
            image->originPath = file->path;
            image->originNumber = n;
        } catch (...) {
            // Copying the path can run out of memory, and at this point no page holds the image
            // yet.
            DropImage(image);
            throw;
        }
        *out = NewPage(image);
        return TESMO_OK;
    });
}

int kRecCloseImgFile(HIMGFILE file) {
    Call c("kRecCloseImgFile");
    c.rec.handle = file;
    return c.Run([&]() -> int {
        if (!file || !Images().files.erase(file)) return TESMO_ERR_HANDLE;
        // The libtiff handle goes before the record, because it reads from the record's bytes.
        TiffClose(file->tiff);
        delete file;
        return TESMO_OK;
    });
}

int kRecSaveImgFW(KSID sid, const char16_t* path, uint32_t format, HIMAGE image, IMAGEINDEX index, int mode) {
    Call c("kRecSaveImgFW");
    c.Sid(sid);
    if (path) c.rec.path = path;
    c.rec.number = format;
    c.rec.handle = image;
    c.rec.index = index;
    c.rec.mode = mode;
    return c.Run([&]() -> int {
        int rc = 0;
        const CImage* src = SlotImage(image, index, &rc);
        if (!src) return rc;
        if (!path || (mode != IMG_SAVE_REPLACE && mode != IMG_SAVE_APPEND)) return TESMO_ERR_PARAMETER;
        if (format != IMG_FILE_BMP && format != IMG_FILE_PNG && format != IMG_FILE_TIFF)
            return TESMO_ERR_PARAMETER;
        if (mode == IMG_SAVE_APPEND && format != IMG_FILE_TIFF) return TESMO_ERR_PARAMETER;
        if (!tesmo::test::FormatAvailable(format)) return TESMO_ERR_UNSUPPORTED;
        if (!*path) return TESMO_ERR_FILE;
        std::string narrow = Narrow(path);
        if (format == IMG_FILE_TIFF) {
            // Appending to a path with no file arrives here as append == false and writes a new
            // one-page file.
            return Replace(narrow, mode == IMG_SAVE_APPEND, [&](const std::string& temp, bool append) {
                return TiffSave(*src, temp, append);
            });
        }
        std::vector<uint8_t> bytes;
        // Encoding into memory comes first, so an image that cannot be encoded fails before a
        // temporary is created.
        rc = format == IMG_FILE_BMP ? BmpSave(*src, &bytes) : PngSave(*src, &bytes);
        if (rc) return rc;
        return Replace(narrow, false, [&](const std::string& temp, bool) { return WriteBytes(temp, bytes); });
    });
}
