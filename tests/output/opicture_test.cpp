// Output pictures through the exported functions: a new picture's values, the set bits of its
// layout values, its record at every file version, its image reference and size, and the cuts made
// from a real image file in a page of the storage (resolution rules, files, pixel areas, kernel
// failures with everything taken given back, the image cache), with the kernel's counters back to
// zero after every test.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "OutTest.h"
#include "VantuOutPicture.h"
#include "VantuOutSection.h"
#include "VantuPage.h"
#include "VantuPhysLists.h"
#include "codec/LObjData.h"
#include "core/VantuObject.h"
#include "output/LOPicture.h"
#include "support/Failures.h"
#include "support/ImageSupport.h"
#include "tesmo/image.h"
#include "tesmo/tesmo.h"

namespace {

namespace tt = tesmo::test;
using otest::LastCode;
using otest::LastMessage;

// As an argument of a cut it means "take the picture's value", and as the picture's own DPI it
// means the resolution of the image. It is also the pixel depth of a new picture.
constexpr uint32_t kOwn = 0xFFFFFFFFu;
// The filler colour of a new picture, and the one read back from files too old to store it. The
// cuts below also pass it as their filler argument.
constexpr uint32_t kFiller = 0xFF000002u;
// 60 dpi: one pixel is 24 twips.
constexpr int32_t kTw = 24;

using vtest::Pattern;

// Shared base of the picture tests. A test calls NewPicture first and then, if it needs real
// pixels, WithImage, which depends on the storage and picture made before.
class OutPictures : public otest::OutTest {
protected:
    void SetUp() override {
        OutTest::SetUp();
        tt::ResetImages();
        tt::Reset();
    }
    void TearDown() override {
        // The storage goes first, with the images held on its behalf. What the kernel still holds
        // after that has been leaked by the code under test.
        OutTest::TearDown();
        vtest::ExpectKernelHoldsNothing();
        EXPECT_TRUE(tt::SIDRestored());
    }

    // A storage with an output document, a section and a picture in it.
    void NewPicture(uint32_t version = L_VANTU_VERSION) {
        // The version is that of the file, so a test can write records in an older layout.
        NewStorage(version);
        section = L_ODAddSection(out);
        ASSERT_NE(section, 0u) << LastMessage();
        picture = L_OSAddPicture(section);
        ASSERT_NE(picture, 0u) << LastMessage();
    }

    // An 8-bit grey image file of w by h pixels with the pattern (the test palette when asked).
    std::u16string ImageFile(int32_t w, int32_t h, int32_t dpi, bool palette = false) {
        // Byte i of the palette is i * 7 (mod 256).
        std::vector<uint8_t> colours(768);
        for (int i = 0; i < 768; ++i) colours[i] = static_cast<uint8_t>(i * 7);
        // The counter gives each image a file name of its own, so a second image in one test does
        // not overwrite the first.
        const std::u16string path = dir.wfile("image" + std::to_string(++files) + ".bmp");
        vtest::SavePatternImage(path, w, h, dpi, 8, palette ? colours.data() : nullptr);
        return path;
    }

    // A physical image in the storage's virtual page showing a new image file, and the picture
    // showing all of it. The kernel's log and counters start afresh.
    void WithImage(int32_t w, int32_t h, int32_t dpi, bool palette = false) {
        // The page lives in a file of its own, v.qzt. The image then hangs below a physical page
        // of that virtual page, which is the parent that the cuts look for.
        const _LS_OBJID header = L_SAddNewVirtualPage(storage, dir.wfile("v.qzt").c_str());
        ASSERT_NE(header, 0u) << LastMessage();
        const _LS_OBJID page = L_PGAddPhysicalPage(header, 0, nullptr);
        ASSERT_NE(page, 0u) << LastMessage();
        image = L_PPGAddPImage(page);
        ASSERT_NE(image, 0u) << LastMessage();
        ASSERT_EQ(L_PISetFileImage(image, ImageFile(w, h, dpi, palette).c_str(), 0), L_OK);
        // Shapes are in twips, 1440 to the inch: 60 pixels at 60 dpi are 60 * 1440 / 60 = 1440
        // twips. Multiplying before dividing keeps the whole-number division from losing the
        // fraction early.
        whole = _LS_SHAPE{tagRECT{0, 0, w * 1440 / dpi, h * 1440 / dpi}, 0, nullptr};
        ASSERT_EQ(L_OPISetImage(picture, image, whole), L_OK);
        // The work of setting up is wiped from the log, so tests can count the calls of their own
        // cuts exactly.
        tt::ResetImages();
        tt::Reset();
    }

    // The picture's identifier after a reopen: the same local id in the output document's new slot.
    _LS_OBJID Rebased(_LS_OBJID id) const {
        // The low 16 bits hold the slot. They are replaced by that of the storage now open, and
        // the page and local parts stay.
        return (id & ~static_cast<_LS_OBJID>(0xFFFF)) | VantuIdSlot(storage);
    }
    // Counts the holds on any object by its full id. The tests compare the number before and after
    // a call to see that nothing stays open.
    int32_t Locks(_LS_OBJID id) const { return g_pVantuManager->GetLockCount(id); }
    static std::vector<tt::ImageCall> CallsOf(const std::string& f) { return vtest::KernelCalls(f); }

    _LS_OBJID section = 0;
    _LS_OBJID picture = 0;
    _LS_OBJID image = 0;
    // The shape that covers the entire image, with a bound and no rectangles.
    _LS_SHAPE whole{};
    int files = 0;
};

// ---- values ------------------------------------------------------------------------------------------

TEST_F(OutPictures, ANewPictureHasTheDefaultValuesAndNoBitSet) {
    // The outputs start with values other than the defaults, so a getter that writes nothing does
    // not pass unnoticed.
    NewPicture();
    _LS_OBJID id = 1;
    _LS_SHAPE shape{tagRECT{1, 1, 1, 1}, 5, nullptr};
    ASSERT_EQ(L_OPIGetImage(picture, &id, &shape), L_OK);
    EXPECT_EQ(id, 0u);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
    uint32_t u = 0, palette = 9;
    // An unset depth comes back as 0xFFFFFFFF with a palette flag of 0.
    ASSERT_EQ(L_OPIGetPixelDepth(picture, &u, &palette), L_OK);
    EXPECT_EQ(u, kOwn);
    EXPECT_EQ(palette, 0u);
    ASSERT_EQ(L_OPIGetDpi(picture, &u), L_OK);
    EXPECT_EQ(u, 300u);
    ASSERT_EQ(L_OPIGetEmbedded(picture, &u), L_OK);
    EXPECT_EQ(u, 1u);
    ASSERT_EQ(L_OPIGetFillerColor(picture, &u), L_OK);
    EXPECT_EQ(u, kFiller);
    tagSIZE size{7, 7};
    // The size is that of the shape's bound, which is empty until an image is set.
    ASSERT_EQ(L_OPIGetSize(picture, &size), L_OK);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 0);

    uint32_t set = 9;
    _LE_ALIGNMENT alignment{};
    ASSERT_EQ(L_OPIGetAlignment(picture, &alignment, &set), L_OK);
    // The value alone does not tell whether anyone chose it: the alignment reads as left, but its
    // set flag is 0.
    EXPECT_EQ(alignment, L_ALIGN_LEFT);
    EXPECT_EQ(set, 0u);
    using Getter = RECERR (*)(_LS_OBJID, int32_t*, uint32_t*);
    for (Getter get : {L_OPIGetLeftIndent, L_OPIGetRightIndent, L_OPIGetSpaceBefore, L_OPIGetSpaceAfter}) {
        int32_t v = 0;
        set = 9;
        ASSERT_EQ(get(picture, &v, &set), L_OK);
        EXPECT_EQ(v, 720);
        EXPECT_EQ(set, 0u);
    }
    _LS_PAGINATION pagination{};
    ASSERT_EQ(L_OPIGetPagination(picture, &pagination, nullptr), L_OK) << "isSet may be null";
    EXPECT_EQ(pagination.start, L_SP_CONTINUE);
    EXPECT_EQ(pagination.flag1, 0u);
    EXPECT_EQ(pagination.flag2, 0u);
}

TEST_F(OutPictures, LayoutSettersSetTheirBitsAndSpacesAreNeverNegative) {
    NewPicture();
    // Each setter sets its own bit only; DPI, depth, embedded and filler set none.
    ASSERT_EQ(L_OPISetDpi(picture, 150), L_OK);
    // Both values are changed first, and the left indent must still count as not set afterwards.
    // These two setters have no set bit that could be mixed up with the layout ones.
    ASSERT_EQ(L_OPISetFillerColor(picture, 0x123456), L_OK);
    uint32_t set = 9;
    int32_t v = 0;
    ASSERT_EQ(L_OPIGetLeftIndent(picture, &v, &set), L_OK);
    EXPECT_EQ(set, 0u);
    // Indents may be negative, unlike the two spaces tested below.
    ASSERT_EQ(L_OPISetLeftIndent(picture, -360), L_OK) << "any indent is taken";
    ASSERT_EQ(L_OPIGetLeftIndent(picture, &v, &set), L_OK);
    EXPECT_EQ(v, -360);
    EXPECT_EQ(set, 1u);
    // The bit just set belongs to the left indent alone, so the right one still reads as not set.
    ASSERT_EQ(L_OPIGetRightIndent(picture, &v, &set), L_OK);
    EXPECT_EQ(set, 0u);

    struct Case {
        const char* name;
        RECERR (*set)(_LS_OBJID, int32_t);
        RECERR (*get)(_LS_OBJID, int32_t*, uint32_t*);
        const char* refusal;
    };
    const Case cases[] = {
        {"space before", L_OPISetSpaceBefore, L_OPIGetSpaceBefore, "negative space befor"},
        {"space after", L_OPISetSpaceAfter, L_OPIGetSpaceAfter, "negative space after"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refused call comes while the value is still the default 720 with its bit clear, so
        // both can be checked for being left alone.
        EXPECT_EQ(c.set(picture, -1), L_ERROR_PARAMETER);
        EXPECT_EQ(LastMessage(), c.refusal);
        ASSERT_EQ(c.get(picture, &v, &set), L_OK);
        EXPECT_EQ(v, 720) << "a refused value changes nothing";
        EXPECT_EQ(set, 0u) << "nor the bit";
        // Zero is the smallest value allowed. It counts as set, which is why the flag is needed
        // beside the value.
        ASSERT_EQ(c.set(picture, 0), L_OK);
        ASSERT_EQ(c.get(picture, &v, &set), L_OK);
        EXPECT_EQ(v, 0);
        EXPECT_EQ(set, 1u);
    }

    // Pixel depth: a palette flag stores 8 bits with a palette, whatever the depth.
    struct Depth {
        uint32_t depth, palette, readDepth, readPalette;
    };
    // 0xFFFFFFF8 is -8 as a signed number and reads back as 8 bits with a palette, although the
    // flag passed is 0. A depth of 24 with the flag reads back as 8 with a palette too, so the 24
    // is lost.
    for (const Depth& d :
         {Depth{24, 1, 8, 1}, Depth{24, 0, 24, 0}, Depth{0xFFFFFFF8u, 0, 8, 1}, Depth{1, 0, 1, 0}}) {
        ASSERT_EQ(L_OPISetPixelDepth(picture, d.depth, d.palette), L_OK);
        uint32_t depth = 0, palette = 0;
        ASSERT_EQ(L_OPIGetPixelDepth(picture, &depth, &palette), L_OK);
        EXPECT_EQ(depth, d.readDepth) << d.depth << "/" << d.palette;
        EXPECT_EQ(palette, d.readPalette) << d.depth << "/" << d.palette;
    }
    EXPECT_EQ(L_OPIGetDpi(picture, nullptr), L_ERROR_PARAMETER);
}

TEST_F(OutPictures, TheRecordKeepsEveryValueAndOldFilesLackTheFillerColour) {
    // Runs the same picture through the current version, 0x1012 and 0x1011. The last two stand on
    // either side of the change that added the filler colour.
    for (uint32_t version : {static_cast<uint32_t>(L_VANTU_VERSION), 0x1012u, 0x1011u}) {
        SCOPED_TRACE(version);
        NewPicture(version);
        tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        // Puts the local number 42 into the high half, the page 0xFFFE into the next 16 bits and
        // the slot into the lowest 16. Only the slot may differ after the reopen.
        const _LS_OBJID imageId =
            (static_cast<_LS_OBJID>(42) << 32) | (0xFFFEull << 16) | VantuIdSlot(storage);
        ASSERT_EQ(L_OPISetImage(picture, imageId, _LS_SHAPE{tagRECT{1, 2, 70, 80}, 2, rects}), L_OK);
        ASSERT_EQ(L_OPISetPixelDepth(picture, 24, 1), L_OK);
        ASSERT_EQ(L_OPISetDpi(picture, 96), L_OK);
        ASSERT_EQ(L_OPISetEmbedded(picture, 0), L_OK);
        ASSERT_EQ(L_OPISetAlignment(picture, static_cast<_LE_ALIGNMENT>(3)), L_OK);
        ASSERT_EQ(L_OPISetRightIndent(picture, 11), L_OK);
        ASSERT_EQ(L_OPISetSpaceAfter(picture, 13), L_OK);
        ASSERT_EQ(L_OPISetPagination(picture, _LS_PAGINATION{static_cast<_LE_STARTPAR>(1), 1, 0}), L_OK);
        ASSERT_EQ(L_OPISetFillerColor(picture, 0x00ABCDEF), L_OK);
        // Reopened read-only, so the same objects serve for reading the values back and for the
        // refusals at the end.
        Reopen(1);
        const _LS_OBJID p = Rebased(picture);

        _LS_OBJID id = 0;
        _LS_SHAPE shape{};
        ASSERT_EQ(L_OPIGetImage(p, &id, &shape), L_OK) << LastMessage();
        EXPECT_EQ(id, Rebased(imageId)) << "the image id with the file's slot";
        EXPECT_EQ(shape.bound.right, 70);
        ASSERT_EQ(shape.count, 2);
        EXPECT_EQ(shape.rects[1].bottom, 8);
        uint32_t depth = 0, palette = 0, u = 0, set = 0;
        ASSERT_EQ(L_OPIGetPixelDepth(p, &depth, &palette), L_OK);
        EXPECT_EQ(depth, 8u);
        EXPECT_EQ(palette, 1u);
        ASSERT_EQ(L_OPIGetDpi(p, &u), L_OK);
        EXPECT_EQ(u, 96u);
        ASSERT_EQ(L_OPIGetEmbedded(p, &u), L_OK);
        EXPECT_EQ(u, 0u);
        _LE_ALIGNMENT alignment{};
        ASSERT_EQ(L_OPIGetAlignment(p, &alignment, &set), L_OK);
        EXPECT_EQ(alignment, 3);
        EXPECT_EQ(set, 1u) << "the set bits are stored";
        int32_t v = 0;
        ASSERT_EQ(L_OPIGetRightIndent(p, &v, &set), L_OK);
        EXPECT_EQ(v, 11);
        EXPECT_EQ(set, 1u);
        ASSERT_EQ(L_OPIGetLeftIndent(p, &v, &set), L_OK);
        // The left indent was never set, and its bit must not come back set from the file. The
        // bits around it, of alignment and right indent, do.
        EXPECT_EQ(set, 0u);
        ASSERT_EQ(L_OPIGetSpaceAfter(p, &v, &set), L_OK);
        EXPECT_EQ(v, 13);
        _LS_PAGINATION pagination{};
        ASSERT_EQ(L_OPIGetPagination(p, &pagination, &set), L_OK);
        EXPECT_EQ(pagination.start, 1);
        EXPECT_EQ(pagination.flag1, 1u);
        EXPECT_EQ(set, 1u);
        ASSERT_EQ(L_OPIGetFillerColor(p, &u), L_OK);
        // A file of version 0x1011 has no place for the colour. The value set before the reopen is
        // lost there, and the picture falls back to the default.
        EXPECT_EQ(u, version >= 0x1012u ? 0x00ABCDEFu : kFiller);

        // A read-only file refuses every setter and keeps the values.
        EXPECT_EQ(L_OPISetDpi(p, 1), L_ERROR_READONLY);
        EXPECT_EQ(LastMessage(), "Can't Modify object");
        EXPECT_EQ(L_OPISetAlignment(p, L_ALIGN_LEFT), L_ERROR_READONLY);
        // A space of -1 would be refused on a writable file too, but with L_ERROR_PARAMETER. The
        // code tells which check came first.
        EXPECT_EQ(L_OPISetSpaceBefore(p, -1), L_ERROR_READONLY) << "the write check comes first";
        EXPECT_EQ(L_OPISetImage(p, 0, _LS_SHAPE{}), L_ERROR_READONLY);
        ASSERT_EQ(L_OPIGetDpi(p, &u), L_OK);
        EXPECT_EQ(u, 96u);
        ASSERT_EQ(L_CloseVantuStorage(storage), L_OK);
        // The handle is cleared after the close, so that nothing later takes it for an open
        // storage. The next round makes a new one.
        storage = 0;
    }
}

// Pins the stored order and width of the fields, which files already written depend on. A field
// moved or widened fails here even if reading and writing still agree with each other.
TEST_F(OutPictures, TheRecordIsLaidOutFieldByField) {
    NewPicture();
    const _LS_OBJID imageId = 0x0000000700FFFE05ull;
    ASSERT_EQ(L_OPISetImage(picture, imageId, _LS_SHAPE{tagRECT{1, 2, 3, 4}, 0, nullptr}), L_OK);
    ASSERT_EQ(L_OPISetFillerColor(picture, 0x01020304), L_OK);
    // GetObject takes a lock that must be given back with Unlock, which is done right after the
    // record has been written.
    auto* object = OutTable()->GetObject(VantuIdLocal(picture));
    ASSERT_NE(object, nullptr);
    CLObjData record;
    object->Write(record);
    OutTable()->Unlock(VantuIdLocal(picture));
    // The fields follow the base part: 8 + 20 + 5 * 4 + 4 * 4 + 12 + 4 bytes.
    const std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetLength());
    // The base part in front may have any length, so the fields are found by counting 80 bytes
    // back from the end. This works only because the shape has no rectangles, each of which would
    // add 16 bytes.
    ASSERT_GE(bytes.size(), 80u);
    const uint8_t* tail = bytes.data() + bytes.size() - 80;
    uint64_t id = 0;
    std::memcpy(&id, tail, 8);
    EXPECT_EQ(id, imageId) << "the image id as held";
    // The 72 bytes after the id are 18 words: bound 0 to 3, count 4, depth 5, DPI 6, embedded 7,
    // set mask 8, alignment 9, indents and spaces 10 to 13, pagination 14 to 16, filler colour 17.
    int32_t words[18];
    // Copied rather than cast, because the bytes need not be aligned for 32-bit words.
    std::memcpy(words, tail + 8, sizeof words);
    EXPECT_EQ(words[0], 1) << "bound";
    EXPECT_EQ(words[3], 4);
    EXPECT_EQ(words[4], 0) << "count";
    EXPECT_EQ(static_cast<uint32_t>(words[5]), kOwn) << "pixel depth";
    EXPECT_EQ(words[6], 300) << "dpi";
    EXPECT_EQ(words[7], 1) << "embedded";
    EXPECT_EQ(words[8], 0) << "set mask";
    EXPECT_EQ(words[9], 1) << "alignment";
    EXPECT_EQ(words[10], 720);
    EXPECT_EQ(words[13], 720) << "space after";
    EXPECT_EQ(words[14], 2) << "pagination start";
    EXPECT_EQ(words[17], 0x01020304) << "filler colour, last";
}

// Two rectangles are stored, so that the cuts and the false counts also hit the part of the record
// whose length varies.
TEST_F(OutPictures, DamagedOrCutRecordsFailCleanly) {
    NewPicture();
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_EQ(L_OPISetImage(picture, 0, _LS_SHAPE{tagRECT{0, 0, 9, 9}, 2, rects}), L_OK);
    CLObjData written;
    CVantuObject* object = OutTable()->GetObject(VantuIdLocal(picture));
    ASSERT_NE(object, nullptr);
    object->Write(written);
    OutTable()->Unlock(VantuIdLocal(picture));
    const std::vector<uint8_t> body(written.GetData(), written.GetData() + written.GetLength());
    // Makes a record by hand and loads a picture from it, with any failure returned as a value.
    // Code 0 means a load without error.
    auto load = [&](const std::vector<uint8_t>& bytes) {
        CLObjData record;
        record.SetType(OBJTYP_OPIC);
        record.SetLocalId(99);
        record.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return vtest::Catch([&] { CLOPicture loaded(OutTable(), record); });
    };
    // The whole record has to load, or the failures below would prove nothing about the damage.
    EXPECT_EQ(load(body), vtest::Caught{});
    // Each shorter length is tried, from an empty record to one that lacks its last byte.
    for (size_t n = 0; n < body.size(); ++n)
        EXPECT_NE(load(std::vector<uint8_t>(body.begin(), body.begin() + long(n))).code, 0) << n;
    // The rectangle count stands after the image id and the bound.
    const size_t count = body.size() - 80 - 2 * sizeof(tagRECT) + 8 + 16;
    ASSERT_EQ(body[count], 2);
    // A count of 3 asks for 16 bytes more than were written, so the fields behind run out before
    // the record is complete. 0x10000 rectangles would need 1048576 bytes, and 0x7FFFFFFF times 16
    // no longer fits into 32 bits.
    for (uint32_t bad : {0x7FFFFFFFu, 0x10000u, 3u}) {
        std::vector<uint8_t> bytes = body;
        std::memcpy(&bytes[count], &bad, 4);
        EXPECT_NE(load(bytes).code, 0) << bad;
    }
}

TEST_F(OutPictures, TheDumpPrintsTheSignedDepthAndTheSetMask) {
    NewPicture();
    // The buffer is zeroed and larger than the text expected, so it can be read as a C string.
    std::vector<char> text(4096, '\0');
    auto* object = OutTable()->GetObject(VantuIdLocal(picture));
    ASSERT_NE(object, nullptr);
    object->Dump(text.data(), text.size());
    OutTable()->Unlock(VantuIdLocal(picture));
    const std::string dump(text.data());
    // The depth 0xFFFFFFFF is printed as a signed number, hence -1. The other pieces are the
    // defaults of a new picture, and the spelling has to match the dump letter for letter.
    for (const char* piece : {"********** CLOPicture **********\n", "PixelDepth: -1\n", "DPI: 300\n",
                              "Emgedded: TRUE\n", "Set: 0\n", "LeftIndent: 720\n", "Filler Color: "})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece << "\n" << dump;
}

// ---- the image reference --------------------------------------------------------------------------------

TEST_F(OutPictures, TheShapeIsCopiedAndAVanishedImageIsForgotten) {
    // Covers what the picture owns and what it only refers to: the rectangles are its own copy,
    // while the image is just an id that can stop leading anywhere.
    NewPicture();
    WithImage(60, 60, 60);
    tagRECT rects[2] = {{0, 0, 10, 10}, {20, 20, 30, 30}};
    ASSERT_EQ(L_OPISetImage(picture, image, _LS_SHAPE{tagRECT{0, 0, 300, 200}, 2, rects}), L_OK);
    rects[0].right = 999; // the picture keeps its own copy
    _LS_OBJID id = 0;
    _LS_SHAPE shape{};
    ASSERT_EQ(L_OPIGetImage(picture, &id, &shape), L_OK);
    EXPECT_EQ(id, image);
    ASSERT_EQ(shape.count, 2);
    EXPECT_EQ(shape.rects[0].right, 10);
    EXPECT_EQ(shape.rects[1].left, 20);
    // One rectangle is announced without an array. The call must fail before it drops the old
    // shape, which the count of 2 confirms below.
    EXPECT_EQ(L_OPISetImage(picture, image, _LS_SHAPE{tagRECT{}, 1, nullptr}), L_ERROR_PARAMETER)
        << "rectangles to copy and no array";
    ASSERT_EQ(L_OPIGetImage(picture, &id, &shape), L_OK);
    EXPECT_EQ(shape.count, 2) << "nothing changed";
    // A negative count is accepted, unlike the missing array. The array passed with it is ignored.
    ASSERT_EQ(L_OPISetImage(picture, image, _LS_SHAPE{tagRECT{0, 0, 300, 200}, -3, rects}), L_OK);
    ASSERT_EQ(L_OPIGetImage(picture, &id, &shape), L_OK);
    EXPECT_EQ(shape.count, 0) << "a negative count is no rectangles";
    EXPECT_EQ(shape.rects, nullptr);

    tagSIZE size{};
    ASSERT_EQ(L_OPIGetSize(picture, &size), L_OK);
    EXPECT_EQ(size.cx, 300);
    EXPECT_EQ(size.cy, 200);
    ASSERT_EQ(L_PIDeleteImage(image), L_OK);
    // The size is asked for before the image id, while the picture may still hold the id of the
    // deleted image. It comes from the bound and needs no image.
    ASSERT_EQ(L_OPIGetSize(picture, &size), L_OK);
    EXPECT_EQ(size.cx, 300) << "the size is the shape's, image or not";
    ASSERT_EQ(L_OPIGetImage(picture, &id, &shape), L_OK);
    EXPECT_EQ(id, 0u) << "the vanished image is forgotten";
}

// ---- cuts -------------------------------------------------------------------------------------------------

TEST_F(OutPictures, CutsTakeThePicturesValuesForTheReservedArguments) {
    NewPicture();
    WithImage(60, 60, 60);
    // Pixels {10, 20} to {30, 40} of the image.
    const _LS_SHAPE region{tagRECT{10 * kTw, 20 * kTw, 30 * kTw, 40 * kTw}, 0, nullptr};
    ASSERT_EQ(L_OPISetImage(picture, image, region), L_OK);
    // Replaces the 300 of a new picture. The cut then keeps the 60 dpi of the image, and its
    // pixels can be compared one to one.
    ASSERT_EQ(L_OPISetDpi(picture, kOwn), L_OK);
    // Taken before the first cut and compared after it, so a hold the cut forgets to give back
    // shows up.
    const int32_t locks = Locks(image);

    // The cut image belongs to the caller, who frees it with kRecFreeImg.
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_OPIGetHImg(picture, &cut), L_OK) << LastMessage();
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(vtest::ImageInfo(cut).Size.cx, 20) << "the picture's DPI 0xFFFFFFFF is the image's own";
    for (auto [x, y] : {std::pair{0, 0}, {19, 0}, {7, 13}, {19, 19}})
        EXPECT_EQ(vtest::ImagePixel(cut, x, y), Pattern(10 + x, 20 + y)) << x << "," << y;
    EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    EXPECT_EQ(Locks(image), locks) << "the image is opened for the call only";

    // What reaches the kernel's cut for each way of asking.
    ASSERT_EQ(L_OPISetDpi(picture, 30), L_OK);
    // Kept as 8 bits with a palette, whatever the 24 says. The first case below relies on this.
    ASSERT_EQ(L_OPISetPixelDepth(picture, 24, 1), L_OK);
    ASSERT_EQ(L_OPISetFillerColor(picture, 0x404040), L_OK);
    struct Case {
        const char* name;
        uint32_t dpi, depth, palette;
        int32_t width;
        bool withPalette;
        int bits;
    };
    // The region is 480 twips wide, a third of an inch: 10 pixels at the picture's 30 dpi, 20 at
    // 60 and 5 at 15. A flag passed along with kOwn as the depth has no effect.
    const Case cases[] = {
        {"the picture's DPI and depth: 8 bits with a palette, the flag passed ignored", kOwn, kOwn, 0, 10,
         true, 8},
        {"the caller's DPI and depth with the caller's flag", 60, 24, 0, 20, false, 24},
        {"the caller's depth with a palette flag", 15, 8, 1, 5, true, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log is emptied for each case, so the counts below belong to a single cut.
        tt::ResetImages();
        IMG_INFO info{};
        void* area = nullptr;
        ASSERT_EQ(L_OPIGetImgArea(picture, &info, &area, nullptr, c.dpi, c.depth, c.palette, 0, 0, 0, kFiller,
                                  IMG_SLOT_WORK),
                  L_OK)
            << LastMessage();
        EXPECT_EQ(info.Size.cx, c.width);
        // Cuts with a palette go through a kernel function of their own. Exactly one of the two
        // kinds may be called for each cut.
        EXPECT_EQ(CallsOf("kRecTransformImgPalette").size(), c.withPalette ? 1u : 0u);
        if (!c.withPalette) {
            ASSERT_EQ(CallsOf("kRecTransformImg").size(), 1u);
            EXPECT_EQ(CallsOf("kRecTransformImg")[0].bitsPerPixel, c.bits);
        }
        EXPECT_TRUE(CallsOf("kRecGetImgPalette").empty()) << "no palette asked, none read";
        ASSERT_EQ(L_OPIFreeImgArea(picture, area), L_OK);
    }
    // A pointer that never came from the kernel is refused with an error and is not freed.
    EXPECT_EQ(L_OPIFreeImgArea(picture, reinterpret_cast<void*>(0x10)), L_FERROR_ZORVEX);
    EXPECT_EQ(LastMessage(), "RecFreeImgArea");
}

// The image file gets the test palette here, so that a palette read back can be recognised by its
// bytes.
TEST_F(OutPictures, FilesAndPalettesOfCuts) {
    NewPicture();
    WithImage(60, 60, 60, true);
    ASSERT_EQ(L_OPISetDpi(picture, 30), L_OK);
    const std::u16string path = dir.wfile("cut.bmp");
    ASSERT_EQ(L_OPISaveToFile(picture, path.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller, IMG_SLOT_WORK),
              L_OK)
        << LastMessage();
    ASSERT_EQ(CallsOf("kRecSaveImgFW").size(), 1u);
    HIMGFILE file = nullptr;
    HIMAGE loaded = nullptr;
    ASSERT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), TESMO_OK);
    ASSERT_EQ(kRecLoadImg(kGetSID(), file, &loaded, IMG_NUMBER_DEFAULT), TESMO_OK);
    // The file is closed before the next save writes to the same path. The loaded image stays
    // valid without it.
    kRecCloseImgFile(file);
    // 60 pixels at 60 dpi are one inch, which gives 30 pixels at the picture's 30 dpi. The second
    // save passes 60 and so keeps all 60.
    EXPECT_EQ(vtest::ImageInfo(loaded).Size.cx, 30) << "the picture's DPI";
    kRecFreeImg(loaded);
    ASSERT_EQ(L_OPISaveToFile(picture, path.c_str(), IMG_FILE_BMP, 60, kOwn, 0, kFiller, IMG_SLOT_WORK),
              L_OK);
    ASSERT_EQ(kRecOpenImgFileW(path.c_str(), &file, 0, 46), TESMO_OK);
    ASSERT_EQ(kRecLoadImg(kGetSID(), file, &loaded, IMG_NUMBER_DEFAULT), TESMO_OK);
    kRecCloseImgFile(file);
    EXPECT_EQ(vtest::ImageInfo(loaded).Size.cx, 60) << "the caller's DPI";
    kRecFreeImg(loaded);

    // The image's own form has a palette: the area comes with a copy of it, or with none for 24 bits.
    for (uint32_t depth : {kOwn, 24u}) {
        IMG_INFO info{};
        void* area = nullptr;
        // Starts as a pointer that is not null, so the 24-bit case shows that the call itself
        // clears it.
        const uint8_t* palette = reinterpret_cast<const uint8_t*>(1);
        ASSERT_EQ(
            L_OPIGetImgArea(picture, &info, &area, &palette, kOwn, depth, 0, 0, 0, 0, kFiller, IMG_SLOT_WORK),
            L_OK)
            << LastMessage();
        if (depth == kOwn) {
            ASSERT_NE(palette, nullptr);
            // Byte 3 of the test palette is 3 * 7 = 21.
            EXPECT_EQ(palette[3], 21) << "the image file's palette";
        } else {
            EXPECT_EQ(palette, nullptr);
        }
        ASSERT_EQ(L_OPIFreeImgArea(picture, area), L_OK);
    }
    IMG_INFO info{};
    // The values are those of the picture as it would be cut, at 30 dpi, and not those of the
    // image file with its 60 pixels.
    ASSERT_EQ(L_OPIGetImgInfo(picture, &info), L_OK) << LastMessage();
    EXPECT_EQ(info.Size.cx, 30);
    EXPECT_EQ(info.BitsPerPixel, 8);
}

// Lets one kernel function after another fail, which stops the same call at different stages.
// Whatever was taken up to that point has to be given back each time.
TEST_F(OutPictures, KernelFailuresGiveBackEverythingTheCallTook) {
    NewPicture();
    WithImage(40, 40, 60);
    const int32_t locks = Locks(image);
    struct Case {
        const char* function;
        const char* message;
    };
    for (const Case& c :
         {Case{"kRecSetImgFormat", "RecSetImgFormat"}, Case{"kRecGetImgArea", "RecGetImgArea"},
          Case{"kRecFreeImg", "CRecFreeImg"}, Case{"kRecTransformImg", "RecSaveImg"}}) {
        SCOPED_TRACE(c.function);
        tt::ResetImages();
        ASSERT_TRUE(tt::FailCall(c.function));
        IMG_INFO info{};
        // Starts as a pointer that is not null, so the call has to clear it on failure. A caller
        // then cannot free an area that no longer exists.
        void* area = reinterpret_cast<void*>(1);
        EXPECT_EQ(
            L_OPIGetImgArea(picture, &info, &area, nullptr, kOwn, kOwn, 0, 0, 0, 0, kFiller, IMG_SLOT_WORK),
            L_FERROR_ZORVEX);
        EXPECT_EQ(LastMessage(), c.message);
        EXPECT_EQ(area, nullptr) << "an area made is freed again";
        EXPECT_EQ(Locks(image), locks);
        EXPECT_EQ(tt::LiveSettingsCollections(), 0);
        EXPECT_TRUE(tt::SIDRestored());
        // When the freeing itself fails, the kernel still holds the image and the call can do no
        // more. The test frees it, or the check after the test would report it.
        if (std::string(c.function) == "kRecFreeImg") vtest::FreeImagesTheKernelKept();
        EXPECT_EQ(tt::LiveAreas(), 0);
    }
    // An image index the page image has no image at: the kernel refuses the cut.
    {
        IMG_INFO info{};
        void* area = nullptr;
        EXPECT_EQ(L_OPIGetImgArea(picture, &info, &area, nullptr, kOwn, kOwn, 0, 0, 0, 0, kFiller, 99),
                  L_FERROR_ZORVEX);
        EXPECT_EQ(area, nullptr);
        EXPECT_EQ(
            L_OPISaveToFile(picture, dir.wfile("x.bmp").c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller, -1),
            L_FERROR_ZORVEX);
        EXPECT_EQ(Locks(image), locks);
    }
    // A palette that cannot be read, on an image with one.
    ASSERT_EQ(L_OPISetPixelDepth(picture, 8, 1), L_OK);
    ASSERT_TRUE(tt::FailCall("kRecGetImgPalette"));
    IMG_INFO info{};
    void* area = nullptr;
    const uint8_t* palette = nullptr;
    EXPECT_EQ(
        L_OPIGetImgArea(picture, &info, &area, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller, IMG_SLOT_WORK),
        L_FERROR_ZORVEX);
    EXPECT_EQ(LastMessage(), "RecGetImgPalette");
    // A failed palette read fails the whole call. The caller gets no area without the palette it
    // asked for.
    EXPECT_EQ(area, nullptr);
}

TEST_F(OutPictures, APictureWithoutAPhysicalImageFailsEveryCut) {
    NewPicture();
    // None; then the id of an object that is no physical image (the section); then a gone page.
    const _LS_OBJID gone = (static_cast<_LS_OBJID>(5) << 32) | (0x0009ull << 16) | VantuIdSlot(storage);
    for (_LS_OBJID id : {static_cast<_LS_OBJID>(0), section, gone}) {
        SCOPED_TRACE(id);
        // The setter takes any id without checking it, so the fault shows only when a cut needs
        // the image.
        ASSERT_EQ(L_OPISetImage(picture, id, _LS_SHAPE{tagRECT{0, 0, 100, 100}, 0, nullptr}), L_OK);
        // For the second id the section itself is opened to see what it is. Its lock count shows
        // whether that hold was given back.
        const int32_t locks = Locks(section);
        EXPECT_EQ(L_OPISaveToFile(picture, dir.wfile("x.bmp").c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller,
                                  IMG_SLOT_WORK),
                  L_ERROR_OBJID);
        // The code is the same for all the cuts, but saving to a file reports the missing image
        // and the others the missing page.
        EXPECT_EQ(LastMessage(), "Image not exist");
        IMG_INFO info{};
        EXPECT_EQ(L_OPIGetImgInfo(picture, &info), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
        // Again a pointer that is not null, so the failed call must set it to null itself.
        HIMAGE cut = reinterpret_cast<HIMAGE>(1);
        EXPECT_EQ(L_OPIGetHImg(picture, &cut), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
        EXPECT_EQ(cut, nullptr);
        void* area = nullptr;
        EXPECT_EQ(
            L_OPIGetImgArea(picture, &info, &area, nullptr, kOwn, kOwn, 0, 0, 0, 0, kFiller, IMG_SLOT_WORK),
            L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
        // Dropping is no failure when there is no image, because nothing of it can be in the
        // cache.
        EXPECT_EQ(L_OPIDropFromCache(picture), L_OK) << "nothing to drop";
        EXPECT_EQ(Locks(section), locks) << "what was opened for a look is given back";
    }
    EXPECT_EQ(tt::LiveSettingsCollections(), 0);
}

// Freeing the cut does not free the page image it was made from. That one stays in the cache until
// it is dropped, so later cuts need not read the file again.
TEST_F(OutPictures, DroppingFromTheCacheMakesTheNextCutReadTheImageAgain) {
    NewPicture();
    WithImage(40, 40, 60);
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_OPIGetHImg(picture, &cut), L_OK) << LastMessage();
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
    const size_t cached = g_pVantuManager->GetImageCache().Size();
    ASSERT_GE(cached, 1u) << "the released page image is kept";
    const int32_t locks = Locks(image);
    ASSERT_EQ(L_OPIDropFromCache(picture), L_OK) << LastMessage();
    // Exactly one entry goes, the page image of this picture.
    EXPECT_EQ(g_pVantuManager->GetImageCache().Size(), cached - 1);
    EXPECT_EQ(Locks(image), locks);
    // Counts the loads up to now. The next cut has to add exactly one, since its page image is no
    // longer cached.
    const int loads = tt::ImageLoads();
    ASSERT_EQ(L_OPIGetHImg(picture, &cut), L_OK);
    ASSERT_EQ(kRecFreeImg(cut), TESMO_OK);
    EXPECT_EQ(tt::ImageLoads(), loads + 1);
}

// ---- in the section ---------------------------------------------------------------------------------------

TEST_F(OutPictures, PicturesLiveInTheContentListOfTheirSection) {
    NewPicture();
    // With 0 as the place the new picture goes to the front, before the one from NewPicture.
    const _LS_OBJID first = L_OSInsertPicture(section, 0);
    ASSERT_NE(first, 0u) << LastMessage();
    EXPECT_EQ(Locks(first), 1) << "a new picture comes back held open once";
    // The id names no object in the section, so there is no place to insert behind. The function
    // returns an id, and 0 is its failure.
    EXPECT_EQ(L_OSInsertPicture(section, Rebased(static_cast<_LS_OBJID>(999) << 32 | 0xFFFFull << 16)), 0u);
    // Walks the section's content list afresh on each call and returns the ids in order. The loop
    // ends only with the id 0 that marks the end of the walk.
    auto order = [&] {
        std::vector<_LS_OBJID> ids;
        EXPECT_EQ(L_OSInitParPicTableIterator(section, 0, 0), L_OK);
        for (;;) {
            _LS_OBJID id = 0;
            L_OBJTYPE type{};
            EXPECT_EQ(L_OSNextParPicTableId(section, &id, &type, 0), L_OK);
            if (id == 0) break;
            EXPECT_EQ(type, OBJTYP_OPIC);
            ids.push_back(id);
        }
        return ids;
    };
    EXPECT_EQ(order(), (std::vector<_LS_OBJID>{first, picture}));

    // Closing the creation hold; a close without a hold does nothing.
    ASSERT_EQ(L_OPIClosePicture(first), L_OK);
    EXPECT_EQ(Locks(first), 0);
    // The second close finds no hold. It succeeds and leaves the count at 0 instead of taking it
    // below.
    ASSERT_EQ(L_OPIClosePicture(first), L_OK);
    EXPECT_EQ(Locks(first), 0);

    // Cut and pasted back after the other picture.
    ASSERT_EQ(L_OPISave(first), L_OK);
    EXPECT_EQ(order(), (std::vector<_LS_OBJID>{picture}));
    ASSERT_EQ(L_OSInsertThisPicture(section, picture), L_OK) << LastMessage();
    EXPECT_EQ(order(), (std::vector<_LS_OBJID>{picture, first}));
    ASSERT_EQ(L_OPIDeletePicture(first), L_OK);
    EXPECT_EQ(order(), (std::vector<_LS_OBJID>{picture}));
    // Once the picture is deleted, its id has no type any more, which is reported as 0.
    EXPECT_EQ(L_GetObjType(first), 0);
    EXPECT_EQ(L_OPIOpenPicture(section), L_ERROR_OBJTYPE);
}

} // namespace
