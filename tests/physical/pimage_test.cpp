// The stored part of a physical page's image: where the image comes from (a file image or the
// caller's page image), its description, the refusals, its dump and its record at every file version
// (byte by byte, through real files and damaged), with the old description of old files kept.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PhysPageTest.h"
#include "VantuPhysLists.h"
#include "codec/LObjData.h"
#include "physical/LPImage.h"
#include "tesmo/image.h"

namespace {

using namespace ptest;

using Bytes = std::vector<uint8_t>;

void Le32(Bytes& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void Le16(Bytes& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

constexpr size_t kBase = 32;

IMG_INFO Info(int32_t cx, int32_t cy, uint16_t bits, uint32_t palette = 0) {
    IMG_INFO info;
    std::memset(&info, 0, sizeof info);
    info.Size = tagSIZE{cx, cy};
    info.DPI = tagSIZE{300, 200};
    info.BytesPerLine = static_cast<uint32_t>((cx * bits + 31) / 32 * 4);
    info.IsPalette = palette;
    info.BitsPerPixel = bits;
    for (int i = 0; i < 8; ++i) info.Reserved[i] = static_cast<uint8_t>(0xA0 + i);
    return info;
}

class PImage : public PhysPageTest {
protected:
    _LS_OBJID NewImage(_LS_OBJID page) {
        const _LS_OBJID image = L_PPGAddPImage(page);
        EXPECT_NE(image, 0u);
        TableOf(image)->Unlock(VantuIdLocal(image));
        return image;
    }
    CLPImage& Obj(_LS_OBJID id) { return *dynamic_cast<CLPImage*>(EntryOf(id, VantuIdLocal(id))->object); }
    Bytes Stored(_LS_OBJID id, uint32_t version) {
        CLObjData buf;
        buf.SetVersion(version);
        Obj(id).Write(buf);
        return Bytes(buf.GetData() + kBase, buf.GetData() + buf.GetLength());
    }
    Failure Load(_LS_OBJID near, const Bytes& bytes, uint32_t version) {
        CLObjData record;
        record.SetVersion(version);
        record.SetType(OBJTYP_PIMAGE);
        record.SetLocalId(77);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Catch([&] { CLPImage loaded(TableOf(near), record); });
    }
    std::u16string FullPath(_LS_OBJID image, uint32_t* index = nullptr) {
        const VWCHAR* path = nullptr;
        uint32_t i = 99;
        EXPECT_EQ(L_PIGetFileImage(image, &path, &i), L_OK);
        if (index) *index = i;
        return path ? std::u16string(path) : u"<null>";
    }
};

TEST_F(PImage, ANewImageHasNoSourceAndGivesAConstantEmptyPath) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    // Something of this thread in the result buffer, which the empty path leaves alone.
    const _LS_OBJID font = L_PPGAddPFont(page);
    ASSERT_EQ(L_PFSetFontName(font, u"kept"), L_OK);
    const VWCHAR* kept = nullptr;
    ASSERT_EQ(L_PFGetFontName(font, &kept), L_OK);
    uint32_t index = 7;
    EXPECT_EQ(FullPath(image, &index), u"");
    EXPECT_EQ(index, 0u);
    EXPECT_EQ(std::u16string(kept), u"kept");
    int32_t app = 5;
    EXPECT_EQ(L_PIGetAppPageId(image, &app), L_OK);
    EXPECT_EQ(app, 0);
    const IMG_INFO zero{};
    EXPECT_EQ(std::memcmp(&Obj(image).StoredInfo(), &zero, CLPImage::kInfoBytes), 0);
    EXPECT_FALSE(Obj(image).IsHeld());
    TableOf(font)->Unlock(VantuIdLocal(font));
    ClosePage(page);
}

TEST_F(PImage, TheSourceAndTheDescriptionAreKept) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    const std::u16string path = dir.wfile("scans/page1.tif");
    EXPECT_EQ(L_PISetFileImage(image, path.c_str(), 3), L_OK);
    // Kept relative to the page file, handed back full.
    EXPECT_EQ(Obj(image).GetImageName(), u"scans/page1.tif");
    uint32_t index = 0;
    EXPECT_EQ(FullPath(image, &index), path);
    EXPECT_EQ(index, 3u);
    EXPECT_EQ(L_PISetAppPageId(image, -12), L_OK);
    int32_t app = 0;
    EXPECT_EQ(L_PIGetAppPageId(image, &app), L_OK);
    EXPECT_EQ(app, -12);
    const IMG_INFO info = Info(640, 480, 8, 1);
    EXPECT_EQ(L_PISetImageInfo(image, info), L_OK);
    EXPECT_EQ(std::memcmp(&Obj(image).StoredInfo(), &info, CLPImage::kInfoBytes), 0);
    for (RECERR rc : {L_PISetFileImage(image, nullptr, 0), L_PIGetAppPageId(image, nullptr)})
        EXPECT_EQ(rc, L_ERROR_PARAMETER);
    const VWCHAR* p = nullptr;
    EXPECT_EQ(L_PIGetFileImage(image, &p, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PIGetFileImage(image, nullptr, &index), L_ERROR_PARAMETER);
    ClosePage(page);
}

TEST_F(PImage, TheKeyOfAHeldImageCannotChange) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    ASSERT_EQ(L_PISetFileImage(image, dir.wfile("a.bmp").c_str(), 0), L_OK);
    for (bool ocr : {false, true}) {
        SCOPED_TRACE(ocr);
        CLPImage::Hold& hold = ocr ? Obj(image).OcrHold() : Obj(image).ImageHold();
        hold.count = 1;
        EXPECT_EQ(L_PISetFileImage(image, dir.wfile("b.bmp").c_str(), 1), L_ERROR_PARAMETER);
        EXPECT_EQ(L_PISetAppPageId(image, 4), L_ERROR_PARAMETER);
        EXPECT_EQ(Obj(image).GetImageName(), u"a.bmp");
        EXPECT_EQ(Obj(image).GetImageIndex(), 0u);
        EXPECT_EQ(Obj(image).GetAppPageIdValue(), 0);
        // The description is no key.
        EXPECT_EQ(L_PISetImageInfo(image, Info(1, 1, 1)), L_OK);
        hold.count = 0;
    }
    EXPECT_EQ(L_PISetAppPageId(image, 4), L_OK);
    ClosePage(page);
}

TEST_F(PImage, OpenCloseSaveAndDelete) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID a = NewImage(page), b = NewImage(page);
    EXPECT_EQ(L_PICloseImage(a), L_OK);
    EXPECT_EQ(TableOf(a)->GetLockCount(VantuIdLocal(a)), 0);
    EXPECT_EQ(L_PIOpenImage(a), L_OK);
    EXPECT_EQ(TableOf(a)->GetLockCount(VantuIdLocal(a)), 1);
    EXPECT_EQ(L_PICloseImage(a), L_OK);
    EXPECT_EQ(L_PISave(a), L_OK);
    int32_t n = 0;
    EXPECT_EQ(L_PPGGetNumberOfPImage(page, &n), L_OK);
    EXPECT_EQ(n, 1);
    _LS_OBJID parked = 0;
    EXPECT_EQ(L_GetFromScratch(page, &parked), L_OK);
    EXPECT_EQ(parked, a);
    EXPECT_EQ(L_PIDeleteImage(b), L_OK);
    EXPECT_FALSE(TableOf(b)->Exists(VantuIdLocal(b)));
    EXPECT_EQ(L_PPGGetNumberOfPImage(page, &n), L_OK);
    EXPECT_EQ(n, 0);
    EXPECT_EQ(L_PISetAppPageId(page, 1), L_ERROR_OBJTYPE);
    ClosePage(page);
}

TEST_F(PImage, AReadOnlyFileRefusesEveryChange) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    ClosePage(page);
    _LS_OBJID header = OpenFile("p.qzt", 1);
    const Failure refused{L_ERROR_READONLY, "Can't Modify object"};
    EXPECT_EQ(L_PISetFileImage(image, u"x.bmp", 1), L_ERROR_READONLY);
    EXPECT_EQ(LastError(), refused);
    EXPECT_EQ(L_PISetAppPageId(image, 1), L_ERROR_READONLY);
    EXPECT_EQ(LastError(), refused);
    EXPECT_EQ(L_PISetImageInfo(image, Info(2, 2, 1)), L_ERROR_READONLY);
    EXPECT_EQ(LastError(), refused);
    EXPECT_EQ(FullPath(image), u"");
    CloseFile(header);
}

TEST_F(PImage, TheRecordTakesTheLayoutOfItsFileVersion) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    ASSERT_EQ(L_PISetFileImage(image, dir.wfile("b\xc3\xa4.bmp").c_str(), 0x0A0B0C0D), L_OK);
    ASSERT_EQ(L_PISetAppPageId(image, -2), L_OK);
    const IMG_INFO info = Info(100, 50, 24, 7);
    ASSERT_EQ(L_PISetImageInfo(image, info), L_OK);
    Bytes wide, narrow, common, full, old;
    Le32(wide, 6);
    for (char16_t u : std::u16string(u"b\u00e4.bmp")) Le16(wide, u);
    Le32(narrow, 7); // UTF-8 bytes
    for (char c : std::string("b\xc3\xa4.bmp")) narrow.push_back(static_cast<uint8_t>(c));
    Le32(common, 0x0A0B0C0D);
    Le32(common, static_cast<uint32_t>(-2));
    for (uint32_t v : {100u, 50u, 300u, 200u, info.BytesPerLine}) Le32(old, v);
    full = old;
    Le32(full, 7);
    Le16(full, 24);
    Le16(old, 24);
    auto cat = [](std::initializer_list<const Bytes*> parts) {
        Bytes out;
        for (const Bytes* p : parts) out.insert(out.end(), p->begin(), p->end());
        return out;
    };
    struct Case {
        uint32_t version;
        Bytes expected;
    } cases[] = {
        {0x2005, cat({&wide, &common, &full})},   {0x2000, cat({&wide, &common, &full})},
        {0x1FFF, cat({&narrow, &common, &full})}, {0x1011, cat({&narrow, &common, &full})},
        {0x1010, cat({&narrow, &common, &old})},  {0x1002, cat({&narrow, &common, &old})},
        {0x1001, cat({&narrow, &common})},        {0xFFFFFFFF, cat({&narrow, &common})},
    };
    ASSERT_EQ(full.size(), 26u);
    ASSERT_EQ(old.size(), 22u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Stored(image, c.version), c.expected);
        // Every cut of the record fails cleanly; bytes after the last field are not read.
        CLObjData buf;
        buf.SetVersion(c.version);
        Obj(image).Write(buf);
        const Bytes whole(buf.GetData(), buf.GetData() + buf.GetLength());
        EXPECT_EQ(Load(image, whole, c.version).code, 0);
        Bytes longer = whole;
        longer.push_back(0xEE);
        EXPECT_EQ(Load(image, longer, c.version).code, 0);
        for (size_t n = 0; n < whole.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_NE(Load(image, Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), c.version).code,
                      0);
        }
    }
    // A name length beyond the record is refused before anything is allocated.
    CLObjData buf;
    Obj(image).Write(buf);
    Bytes bad(buf.GetData(), buf.GetData() + buf.GetLength());
    for (int i = 0; i < 4; ++i) bad[kBase + i] = 0xFF;
    EXPECT_NE(Load(image, bad, L_VANTU_VERSION).code, 0);
    ClosePage(page);
}

TEST_F(PImage, ImagesOfEveryVersionReadBackWhatTheirLayoutHolds) {
    const IMG_INFO info = Info(33, 44, 1);
    struct Case {
        uint32_t version;
        bool info;
    } cases[] = {{0x2005, true},  {0x1030, true},  {0x1011, true},
                 {0x1008, false}, {0x1001, false}, {0xFFFFFFFF, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "i" + std::to_string(c.version) + ".qzt";
        _LS_OBJID page = NewPage({}, c.version, name);
        const _LS_OBJID image = NewImage(page);
        ASSERT_EQ(L_PISetFileImage(image,
                                   dir.wfile("sub/\xc3\xbc"
                                             "ber.tif")
                                       .c_str(),
                                   2),
                  L_OK);
        ASSERT_EQ(L_PISetAppPageId(image, 17), L_OK);
        ASSERT_EQ(L_PISetImageInfo(image, info), L_OK);
        ClosePage(page);
        _LS_OBJID header = OpenFile(name);
        EXPECT_EQ(Obj(image).GetImageName(), u"sub/\u00fcber.tif");
        EXPECT_EQ(Obj(image).GetImageIndex(), 2u);
        EXPECT_EQ(Obj(image).GetAppPageIdValue(), 17);
        IMG_INFO expected{};
        if (c.info) {
            expected = info;
            std::memset(expected.Reserved, 0, sizeof expected.Reserved);
        }
        EXPECT_EQ(std::memcmp(&Obj(image).StoredInfo(), &expected, CLPImage::kInfoBytes), 0);
        CloseFile(header);
    }
}

TEST_F(PImage, AnOldFileKeepsTheDescriptionItCannotShow) {
    _LS_OBJID page = NewPage({}, 0x1008, "old.qzt");
    const _LS_OBJID image = NewImage(page);
    const IMG_INFO info = Info(200, 100, 8);
    ASSERT_EQ(L_PISetImageInfo(image, info), L_OK);
    const Bytes written = Stored(image, 0x1008);
    ClosePage(page);
    // Loaded with a description of zeros, but saved with the 22 bytes it read.
    _LS_OBJID header = OpenFile("old.qzt");
    const IMG_INFO zero{};
    EXPECT_EQ(std::memcmp(&Obj(image).StoredInfo(), &zero, CLPImage::kInfoBytes), 0);
    ASSERT_EQ(L_PISetAppPageId(image, 5), L_OK);
    Bytes again = Stored(image, 0x1008);
    ASSERT_EQ(again.size(), written.size());
    EXPECT_EQ(Bytes(again.end() - 22, again.end()), Bytes(written.end() - 22, written.end()));
    CloseFile(header);
    header = OpenFile("old.qzt");
    again = Stored(image, 0x1008);
    EXPECT_EQ(Bytes(again.end() - 22, again.end()), Bytes(written.end() - 22, written.end()));
    // A description of its own replaces them.
    const IMG_INFO other = Info(7, 9, 24);
    ASSERT_EQ(L_PISetImageInfo(image, other), L_OK);
    Bytes fresh;
    for (uint32_t v : {7u, 9u, 300u, 200u, other.BytesPerLine}) Le32(fresh, v);
    Le16(fresh, 24);
    again = Stored(image, 0x1008);
    EXPECT_EQ(Bytes(again.end() - 22, again.end()), fresh);
    CloseFile(header);
}

TEST_F(PImage, TheDumpShowsTheStoredFields) {
    _LS_OBJID page = NewPage();
    const _LS_OBJID image = NewImage(page);
    ASSERT_EQ(L_PISetFileImage(image, dir.wfile("x.bmp").c_str(), 4), L_OK);
    ASSERT_EQ(L_PISetAppPageId(image, -1), L_OK);
    ASSERT_EQ(L_PISetImageInfo(image, Info(640, 480, 1, 1)), L_OK);
    std::vector<char> text(1024, 0);
    Obj(image).Dump(text.data(), text.size());
    EXPECT_EQ(std::string(text.data()),
              "********** CLPImage **********\nlocalId: " + std::to_string(VantuIdLocal(image)) +
                  "\nImageName: x.bmp | 4\nAppPageId: -1\nImage Info\nSize: 640 , 480\n"
                  "DPI: 300 , 200\nBytesPerLine: 80\nBitsPerPixel: 1\n");
    ClosePage(page);
}

} // namespace
