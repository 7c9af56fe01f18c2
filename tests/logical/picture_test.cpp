// The picture object through the exported functions: the frame of all 38 functions, a new picture's
// values, every field set, read back and kept through a saved and reopened file at every version
// whose layout differs, the stored record byte by byte, damaged records, the dump, a read-only file,
// the object's life in its parent's list, and its cross-reference counter.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PictureTest.h"
#include "VantuLogArea.h"
#include "VantuDump.h"
#include "VantuNames.h"
#include "VantuStream.h"
#include "codec/LObjData.h"
#include "core/LogCapture.h"
#include "core/VantuPtr.h"
#include "support/Failures.h"
#include "support/RecordSupport.h"

namespace {

using namespace pictest;
using lptest::LastCode;
using lptest::LastMessage;
using PagePtr = CVantuTypedPtr<CLLLogicalPage>;
using Bytes = std::vector<uint8_t>;

// Appends the value low byte first, as the record stores it: 0x00123456 becomes 56 34 12 00.
// Shifting, instead of copying memory, keeps the expected bytes independent of the machine's byte
// order.
void Le32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Left, top, right, bottom, 16 bytes in all. The cast keeps the bits of a negative side, so -9
// becomes F7 FF FF FF.
void LeRect(Bytes& b, const tagRECT& r) {
    for (int32_t v : {r.left, r.top, r.right, r.bottom}) Le32(b, static_cast<uint32_t>(v));
}

// Every value of a picture, as the getters give it.
struct Values {
    _LS_OBJID image = 0;
    std::vector<int32_t> imageShape; // bound, count, rectangles
    // Type and alignment are enums in the interface but plain numbers here, so a value outside the
    // enum, such as 99, can be compared and printed like the rest.
    uint32_t type = 0, dpi = 0, depth = 0, counter = 0, appPage = 0, appZone = 0, alignment = 0, filler = 0;
    int32_t palette = 0, embedded = 0, left = 0, right = 0, before = 0, after = 0;
    std::vector<int32_t> shape;
    // Compares every member, so a new one takes part as soon as it is declared. Read and the
    // printing below have to be extended by hand, and NewValues and AllSet where its value is not
    // 0.
    bool operator==(const Values&) const = default;
};

// GoogleTest uses this to print both sides of a failed comparison; without it the output would be
// raw bytes. std::dec sets the stream back after the filler, or the shapes would come out in hex.
std::ostream& operator<<(std::ostream& os, const Values& v) {
    os << "{image " << v.image << ", type " << v.type << ", dpi " << v.dpi << ", depth " << v.depth << "/"
       << v.palette << ", embedded " << v.embedded << ", counter " << v.counter << ", app " << v.appPage
       << "/" << v.appZone << ", alignment " << v.alignment << ", indents " << v.left << "/" << v.right
       << ", spaces " << v.before << "/" << v.after << ", filler " << std::hex << v.filler << std::dec
       << ", shapes";
    for (int32_t x : v.imageShape) os << " " << x;
    os << " |";
    for (int32_t x : v.shape) os << " " << x;
    return os << "}";
}

// Lays a shape out as the four sides of the bound, the count, then four numbers for each
// rectangle, so shapes compare by content and not by the address of their arrays. A count of 0 or
// below gives five numbers, and a negative count stays visible.
std::vector<int32_t> Flat(const _LS_SHAPE& s) {
    std::vector<int32_t> out{s.bound.left, s.bound.top, s.bound.right, s.bound.bottom, s.count};
    if (s.count > 0 && s.rects)
        for (int32_t i = 0; i < s.count; ++i)
            for (int32_t v : {s.rects[i].left, s.rects[i].top, s.rects[i].right, s.rects[i].bottom})
                out.push_back(v);
    return out;
}

// Collects the values through the exported getters. It uses EXPECT because ASSERT needs a function
// that returns void, so one failing getter does not stop the others from being read.
Values Read(_LS_OBJID p) {
    Values v;
    _LS_SHAPE s{};
    EXPECT_EQ(L_LPIGetImage(p, &v.image, &s), L_OK) << LastMessage();
    if (s.count <= 0) {
        EXPECT_EQ(s.rects, nullptr);
    }
    // Flattened before `s` is filled again below with the picture's second shape.
    v.imageShape = Flat(s);
    _LE_PICTYPE type{};
    _LE_ALIGNMENT alignment{};
    EXPECT_EQ(L_LPIGetType(p, &type), L_OK);
    EXPECT_EQ(L_LPIGetDpi(p, &v.dpi), L_OK);
    EXPECT_EQ(L_LPIGetPixelDepth(p, &v.depth, &v.palette), L_OK);
    EXPECT_EQ(L_LPIGetEmbedded(p, &v.embedded), L_OK);
    EXPECT_EQ(L_LPIGetCrossRefCounter(p, &v.counter), L_OK);
    EXPECT_EQ(L_LPIGetAppIds(p, &v.appPage, &v.appZone), L_OK);
    EXPECT_EQ(L_LPIGetShape(p, &s), L_OK);
    if (s.count <= 0) {
        EXPECT_EQ(s.rects, nullptr);
    }
    v.shape = Flat(s);
    EXPECT_EQ(L_LPIGetAlignment(p, &alignment), L_OK);
    EXPECT_EQ(L_LPIGetLeftIndent(p, &v.left), L_OK);
    EXPECT_EQ(L_LPIGetRightIndent(p, &v.right), L_OK);
    EXPECT_EQ(L_LPIGetSpaceBefore(p, &v.before), L_OK);
    EXPECT_EQ(L_LPIGetSpaceAfter(p, &v.after), L_OK);
    EXPECT_EQ(L_LPIGetFillerColor(p, &v.filler), L_OK);
    v.type = type;
    v.alignment = alignment;
    return v;
}

// What a picture holds before anything is set. The alignment, the indents and spaces of 720 twips
// (half an inch) and the filler are also what a load puts in for fields that an older record
// lacks. A depth of 0xFFFFFFFF leaves the depth to the image. The ids, the counter and the palette
// flag stay at the zeros of Values.
Values NewValues() {
    Values v;
    v.imageShape = {0, 0, 0, 0, 0};
    v.shape = {0, 0, 0, 0, 0};
    v.type = L_PIC_GRAY;
    v.depth = 0xFFFFFFFFu;
    v.dpi = 300;
    v.embedded = 1;
    v.alignment = L_ALIGN_LEFT;
    v.left = v.right = v.before = v.after = 720;
    v.filler = 0xFF000002u;
    return v;
}

// Every function of the family with harmless arguments, by name; `out` gives each a place to write.
struct Call {
    const char* name;
    // Marks the functions that change a field and so must be refused in a read-only file. Opening,
    // closing, deleting and L_LPISave are not marked, so the read-only test leaves them out.
    bool setter;
    std::function<RECERR(_LS_OBJID)> run;
};

// The lambdas run after this function has returned, so the places they write to are static and the
// file name is captured by value. The places are shared between the calls and hold whatever the
// last one wrote.
std::vector<Call> AllCalls(const std::u16string& file) {
    static _LS_OBJID id;
    static _LS_SHAPE shape;
    static tagSIZE size;
    static IMG_INFO info;
    static HIMAGE cut;
    static void* pixels;
    static const uint8_t* palette;
    static uint32_t u;
    static int32_t i;
    static _LE_PICTYPE type;
    static _LE_ALIGNMENT alignment;
    // Static as well: the lambdas copy `one`, but the copy still points to this rectangle.
    static tagRECT rect{0, 0, 10, 10};
    const _LS_SHAPE one{tagRECT{0, 0, 10, 10}, 1, &rect};
    return {
        {"L_LPIOpenLPicture", false, [](_LS_OBJID p) { return L_LPIOpenLPicture(p); }},
        {"L_LPICloseLPicture", false, [](_LS_OBJID p) { return L_LPICloseLPicture(p); }},
        {"L_LPIDeleteLPicture", false, [](_LS_OBJID p) { return L_LPIDeleteLPicture(p); }},
        {"L_LPISave", false, [](_LS_OBJID p) { return L_LPISave(p); }},
        {"L_LPISetImage", true, [one](_LS_OBJID p) { return L_LPISetImage(p, 0, one); }},
        {"L_LPIGetImage", false, [](_LS_OBJID p) { return L_LPIGetImage(p, &id, &shape); }},
        {"L_LPIGetSize", false, [](_LS_OBJID p) { return L_LPIGetSize(p, &size); }},
        {"L_LPISaveToFile", false,
         [file](_LS_OBJID p) {
             return L_LPISaveToFile(p, file.c_str(), IMG_FILE_BMP, kOwn, kOwn, 0, kFiller);
         }},
        {"L_LPIGetImgInfo", false, [](_LS_OBJID p) { return L_LPIGetImgInfo(p, &info); }},
        {"L_LPIGetHImg", false, [](_LS_OBJID p) { return L_LPIGetHImg(p, &cut, kOwn, kOwn, 0, kFiller); }},
        {"L_LPIGetImgArea", false,
         [](_LS_OBJID p) {
             return L_LPIGetImgArea(p, &info, &pixels, &palette, kOwn, kOwn, 0, 0, 0, 0, kFiller);
         }},
        {"L_LPIFreeImgArea", false, [](_LS_OBJID p) { return L_LPIFreeImgArea(p, nullptr); }},
        {"L_LPIModifiedImageOutside", false, [](_LS_OBJID p) { return L_LPIModifiedImageOutside(p); }},
        {"L_LPISetType", true, [](_LS_OBJID p) { return L_LPISetType(p, L_PIC_LOGO); }},
        {"L_LPIGetType", false, [](_LS_OBJID p) { return L_LPIGetType(p, &type); }},
        {"L_LPISetDpi", true, [](_LS_OBJID p) { return L_LPISetDpi(p, 96); }},
        {"L_LPIGetDpi", false, [](_LS_OBJID p) { return L_LPIGetDpi(p, &u); }},
        {"L_LPISetPixelDepth", true, [](_LS_OBJID p) { return L_LPISetPixelDepth(p, 24, 0); }},
        {"L_LPIGetPixelDepth", false, [](_LS_OBJID p) { return L_LPIGetPixelDepth(p, &u, &i); }},
        {"L_LPISetEmbedded", true, [](_LS_OBJID p) { return L_LPISetEmbedded(p, 0); }},
        {"L_LPIGetEmbedded", false, [](_LS_OBJID p) { return L_LPIGetEmbedded(p, &i); }},
        {"L_LPIGetCrossRefCounter", false, [](_LS_OBJID p) { return L_LPIGetCrossRefCounter(p, &u); }},
        {"L_LPISetAppIds", true, [](_LS_OBJID p) { return L_LPISetAppIds(p, 1, 2); }},
        {"L_LPIGetAppIds", false, [](_LS_OBJID p) { return L_LPIGetAppIds(p, &u, &u); }},
        {"L_LPISetShape", true, [one](_LS_OBJID p) { return L_LPISetShape(p, one); }},
        {"L_LPIGetShape", false, [](_LS_OBJID p) { return L_LPIGetShape(p, &shape); }},
        {"L_LPISetAlignment", true, [](_LS_OBJID p) { return L_LPISetAlignment(p, L_ALIGN_RIGHT); }},
        {"L_LPIGetAlignment", false, [](_LS_OBJID p) { return L_LPIGetAlignment(p, &alignment); }},
        {"L_LPISetRightIndent", true, [](_LS_OBJID p) { return L_LPISetRightIndent(p, 5); }},
        {"L_LPIGetRightIndent", false, [](_LS_OBJID p) { return L_LPIGetRightIndent(p, &i); }},
        {"L_LPISetLeftIndent", true, [](_LS_OBJID p) { return L_LPISetLeftIndent(p, 5); }},
        {"L_LPIGetLeftIndent", false, [](_LS_OBJID p) { return L_LPIGetLeftIndent(p, &i); }},
        {"L_LPISetSpaceBefore", true, [](_LS_OBJID p) { return L_LPISetSpaceBefore(p, 5); }},
        {"L_LPIGetSpaceBefore", false, [](_LS_OBJID p) { return L_LPIGetSpaceBefore(p, &i); }},
        {"L_LPISetSpaceAfter", true, [](_LS_OBJID p) { return L_LPISetSpaceAfter(p, 5); }},
        {"L_LPIGetSpaceAfter", false, [](_LS_OBJID p) { return L_LPIGetSpaceAfter(p, &i); }},
        {"L_LPISetFillerColor", true, [](_LS_OBJID p) { return L_LPISetFillerColor(p, 0x00FF00); }},
        {"L_LPIGetFillerColor", false, [](_LS_OBJID p) { return L_LPIGetFillerColor(p, &u); }},
    };
}

class Picture : public PictureTest {
protected:
    // The record of a picture in a saved file, read through the raw stream: its body and its dump.
    using Raw = vtest::RawRecord;
    // Reads the file and not the open object, so callers close the page first and the picture's
    // last state is what they find.
    Raw RawRecord(const std::string& name, uint32_t localId) {
        return vtest::ReadRawRecord(dir.wfile(name), localId, OBJTYP_LPICTURE);
    }
    // A picture loaded from a record body of `version`: the failure, or {0, ""}.
    vtest::Caught Load(const Bytes& body, uint32_t version) {
        // Puts the bytes into a record as if they came from a file. The local id is arbitrary; the
        // version matters, because it tells the constructor which fields to expect.
        CLObjData record;
        record.SetVersion(version);
        record.SetType(OBJTYP_LPICTURE);
        record.SetLocalId(77);
        record.SetData(body.data(), static_cast<uint32_t>(body.size()));
        // The constructor does the parsing, and Catch turns a failure into a value, so a loop can
        // try many damaged bodies. The table is that of the page open at the moment, so one has to
        // be open.
        return vtest::Catch([&] { CLLPicture loaded(Table(), record); });
    }
    // Sets every field to a value of its own.
    void SetAll(_LS_OBJID p, _LS_OBJID img) {
        // The values differ from the defaults, and neighbouring fields differ from each other, so
        // a field lost or swapped on the way to the file and back shows up. AllSet states the same
        // values and has to change along with them.
        static tagRECT imageRects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
        static tagRECT rects[1] = {{-9, -8, 70, 60}};
        ASSERT_EQ(L_LPISetImage(p, img, _LS_SHAPE{tagRECT{10, 20, 300, 400}, 2, imageRects}), L_OK);
        ASSERT_EQ(L_LPISetType(p, L_PIC_LOGO), L_OK);
        ASSERT_EQ(L_LPISetDpi(p, 96), L_OK);
        // The palette flag is 0 because a flag that is set would turn the depth into 8.
        ASSERT_EQ(L_LPISetPixelDepth(p, 24, 0), L_OK);
        ASSERT_EQ(L_LPISetEmbedded(p, 0), L_OK);
        ASSERT_EQ(L_LPISetAppIds(p, 0xA1, 0xB2), L_OK);
        ASSERT_EQ(L_LPISetShape(p, _LS_SHAPE{tagRECT{-9, -8, 70, 60}, 1, rects}), L_OK);
        ASSERT_EQ(L_LPISetAlignment(p, L_ALIGN_RIGHT), L_OK);
        ASSERT_EQ(L_LPISetLeftIndent(p, -11), L_OK);
        ASSERT_EQ(L_LPISetRightIndent(p, 12), L_OK);
        ASSERT_EQ(L_LPISetSpaceBefore(p, 13), L_OK);
        ASSERT_EQ(L_LPISetSpaceAfter(p, 14), L_OK);
        ASSERT_EQ(L_LPISetFillerColor(p, 0x00123456), L_OK);
    }
    // Palette flag, embedded and counter are left out because they are 0: SetAll stores 0 in the
    // first two, and none of the setters reaches the counter.
    Values AllSet(_LS_OBJID img) {
        Values v;
        v.image = img;
        v.imageShape = {10, 20, 300, 400, 2, 1, 2, 3, 4, 5, 6, 7, 8};
        v.type = L_PIC_LOGO;
        v.dpi = 96;
        v.depth = 24;
        v.appPage = 0xA1;
        v.appZone = 0xB2;
        v.shape = {-9, -8, 70, 60, 1, -9, -8, 70, 60};
        v.alignment = L_ALIGN_RIGHT;
        v.left = -11;
        v.right = 12;
        v.before = 13;
        v.after = 14;
        v.filler = 0x00123456;
        return v;
    }
    // The picture's id is built anew from its local part, the part that is stored in the file.
    // Other ids a test holds are left as they are. A flag of 1 opens the file read-only.
    void Reopen(uint32_t flags = 0) {
        LogPageTest::Reopen(flags);
        picture = Table()->MakeObjId(VantuIdLocal(picture));
    }
};

// ---- the frame ------------------------------------------------------------------------------------

TEST_F(Picture, EveryFunctionRunsTheFrame) {
    // The functions share their first checks: the library must be initialised, the id must name an
    // object, and the object must be a picture. Each step below gets one check further.
    const std::vector<Call> calls = AllCalls(dir.wfile("x.bmp"));
    // Pins the length of the table, so an entry lost from AllCalls does not quietly leave a
    // function untested.
    ASSERT_EQ(calls.size(), 38u);
    // Not initialised: nothing is done at all.
    while (g_pVantuManager) L_QuitVantu();
    // The id looks well formed, with local id 7, but nothing is open. L_ERROR_MUSTINIT instead of
    // L_ERROR_OBJID shows that the state of the library is looked at before the id.
    for (const Call& c : calls) EXPECT_EQ(c.run(0x0000000700010001ull), L_ERROR_MUSTINIT) << c.name;
    // The rest of the test needs the library running again.
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    NewPage(u"ab");
    const _LS_OBJID img = PageImage(u"");
    for (const Call& c : calls) {
        SCOPED_TRACE(c.name);
        // The ids tried are 0, which has a message of its own, a local id without an object, and
        // real objects of three other kinds. The functions that delete or cut are run on those
        // objects too, so the kind has to be checked before anything is done to them.
        EXPECT_EQ(c.run(0), L_ERROR_OBJID);
        EXPECT_EQ(LastMessage(), "L_NULL_ID");
        EXPECT_EQ(c.run(Table()->MakeObjId(999)), L_ERROR_OBJID);
        for (_LS_OBJID other : {lpg, ppg, img}) EXPECT_EQ(c.run(other), L_ERROR_OBJTYPE);
    }
}

// The picture has no image, yet L_LPIGetHImg and L_LPISaveToFile answer with L_ERROR_PARAMETER:
// the pointers are checked before the image is looked for.
TEST_F(Picture, ANullOutPointerIsRefusedAndNothingIsWritten) {
    NewPage(u"");
    picture = NewPicture();
    // Marks for the getters with two outputs. When one pointer is null the other output must stay
    // at 5, so both pointers have to be tested before the first write.
    uint32_t u = 5;
    int32_t i = 5;
    const std::vector<std::pair<const char*, std::function<RECERR()>>> calls = {
        {"GetImage id",
         [&] {
             _LS_SHAPE s;
             return L_LPIGetImage(picture, nullptr, &s);
         }},
        {"GetImage shape",
         [&] {
             _LS_OBJID id;
             return L_LPIGetImage(picture, &id, nullptr);
         }},
        {"GetSize", [&] { return L_LPIGetSize(picture, nullptr); }},
        {"GetType", [&] { return L_LPIGetType(picture, nullptr); }},
        {"GetDpi", [&] { return L_LPIGetDpi(picture, nullptr); }},
        {"GetPixelDepth depth", [&] { return L_LPIGetPixelDepth(picture, nullptr, &i); }},
        {"GetPixelDepth palette", [&] { return L_LPIGetPixelDepth(picture, &u, nullptr); }},
        {"GetEmbedded", [&] { return L_LPIGetEmbedded(picture, nullptr); }},
        {"GetCrossRefCounter", [&] { return L_LPIGetCrossRefCounter(picture, nullptr); }},
        {"GetAppIds page", [&] { return L_LPIGetAppIds(picture, nullptr, &u); }},
        {"GetAppIds zone", [&] { return L_LPIGetAppIds(picture, &u, nullptr); }},
        {"GetShape", [&] { return L_LPIGetShape(picture, nullptr); }},
        {"GetAlignment", [&] { return L_LPIGetAlignment(picture, nullptr); }},
        {"GetRightIndent", [&] { return L_LPIGetRightIndent(picture, nullptr); }},
        {"GetLeftIndent", [&] { return L_LPIGetLeftIndent(picture, nullptr); }},
        {"GetSpaceBefore", [&] { return L_LPIGetSpaceBefore(picture, nullptr); }},
        {"GetSpaceAfter", [&] { return L_LPIGetSpaceAfter(picture, nullptr); }},
        {"GetFillerColor", [&] { return L_LPIGetFillerColor(picture, nullptr); }},
        {"GetHImg", [&] { return L_LPIGetHImg(picture, nullptr, kOwn, kOwn, 0, kFiller); }},
        {"SaveToFile",
         [&] { return L_LPISaveToFile(picture, nullptr, IMG_FILE_BMP, kOwn, kOwn, 0, kFiller); }},
    };
    for (const auto& [name, call] : calls) {
        EXPECT_EQ(call(), L_ERROR_PARAMETER) << name;
        EXPECT_EQ(LastMessage(), "Null pointer argument") << name;
    }
    EXPECT_EQ(u, 5u);
    EXPECT_EQ(i, 5);
}

// ---- values -----------------------------------------------------------------------------------------

TEST_F(Picture, ANewPictureHasItsDefaults) {
    NewPage(u"");
    picture = NewPicture();
    EXPECT_EQ(Read(picture), NewValues());
    // A shape set with a count of 0 or below holds no rectangles and hands back a null array.
    EXPECT_EQ(L_LPISetShape(picture, _LS_SHAPE{tagRECT{1, 2, 3, 4}, -3, nullptr}), L_OK);
    _LS_SHAPE s{};
    ASSERT_EQ(L_LPIGetShape(picture, &s), L_OK);
    // The negative count is stored as it stands and not turned into 0, so code that follows
    // `rects` has to test for a count above 0, not for one other than 0.
    EXPECT_EQ(s.count, -3);
    EXPECT_EQ(s.rects, nullptr);
}

TEST_F(Picture, ValuesAreStoredAsGivenExceptTheDepthsPaletteAndNegativeSpaces) {
    NewPage(u"");
    picture = NewPicture();
    struct Depth {
        uint32_t depth;
        int32_t palette;
        uint32_t readDepth;
        int32_t readPalette;
    };
    // A palette flag other than 0 wins over the depth and reads back as 8 with flag 1, so 24 with
    // 1 and 1 with -5 end alike. 0xFFFFFFF8 is -8 as a signed number and means the palette form
    // even without the flag. With flag 0, 24 and kOwn stay as given.
    for (const Depth& d : {Depth{24, 1, 8, 1}, Depth{0xFFFFFFF8u, 0, 8, 1}, Depth{24, 0, 24, 0},
                           Depth{kOwn, 0, kOwn, 0}, Depth{1, -5, 8, 1}}) {
        ASSERT_EQ(L_LPISetPixelDepth(picture, d.depth, d.palette), L_OK);
        uint32_t depth = 0;
        int32_t palette = 7;
        ASSERT_EQ(L_LPIGetPixelDepth(picture, &depth, &palette), L_OK);
        EXPECT_EQ(depth, d.readDepth) << d.depth << "/" << d.palette;
        EXPECT_EQ(palette, d.readPalette) << d.depth << "/" << d.palette;
    }
    // Any value is kept where no rule says otherwise, reserved ones included.
    ASSERT_EQ(L_LPISetType(picture, static_cast<_LE_PICTYPE>(99)), L_OK);
    // Reads back as 5, so the flag is kept as a number and not narrowed to 0 or 1; code that reads
    // it has to test for non-zero.
    ASSERT_EQ(L_LPISetEmbedded(picture, 5), L_OK);
    ASSERT_EQ(L_LPISetFillerColor(picture, kNoColour), L_OK);
    // Indents may be negative, unlike the spaces below.
    ASSERT_EQ(L_LPISetLeftIndent(picture, -1), L_OK);
    Values v = Read(picture);
    EXPECT_EQ(v.type, 99u);
    EXPECT_EQ(v.embedded, 5);
    EXPECT_EQ(v.filler, kNoColour);
    EXPECT_EQ(v.left, -1);

    // Negative spaces are refused and the old value stays.
    EXPECT_EQ(L_LPISetSpaceBefore(picture, -1), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative space befor");
    EXPECT_EQ(L_LPISetSpaceAfter(picture, INT_MIN), L_ERROR_PARAMETER);
    EXPECT_EQ(LastMessage(), "negative space after");
    // 0 is the lowest space accepted. The space after the picture was refused INT_MIN and still
    // reads 720 below.
    EXPECT_EQ(L_LPISetSpaceBefore(picture, 0), L_OK);
    v = Read(picture);
    EXPECT_EQ(v.before, 0);
    EXPECT_EQ(v.after, 720);

    // Shapes are copied: the caller's array may change afterwards. A count above 0 without an array
    // is refused and the old shape stays.
    tagRECT rects[2] = {{1, 1, 2, 2}, {3, 3, 4, 4}};
    // Both shapes are set from one array, which is changed right after; the old numbers can then
    // come only from copies.
    ASSERT_EQ(L_LPISetShape(picture, _LS_SHAPE{tagRECT{0, 0, 9, 9}, 2, rects}), L_OK);
    ASSERT_EQ(L_LPISetImage(picture, 0, _LS_SHAPE{tagRECT{0, 0, 8, 8}, 1, rects}), L_OK);
    rects[0] = tagRECT{7, 7, 7, 7};
    EXPECT_EQ(L_LPISetShape(picture, _LS_SHAPE{tagRECT{5, 5, 5, 5}, 3, nullptr}), L_ERROR_PARAMETER);
    // The id is a real one, but the shape is bad. Both are taken or neither, so the picture cannot
    // end up with a new image under an old shape.
    EXPECT_EQ(L_LPISetImage(picture, lpg, _LS_SHAPE{tagRECT{5, 5, 5, 5}, 1, nullptr}), L_ERROR_PARAMETER);
    v = Read(picture);
    EXPECT_EQ(v.shape, (std::vector<int32_t>{0, 0, 9, 9, 2, 1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(v.imageShape, (std::vector<int32_t>{0, 0, 8, 8, 1, 1, 1, 2, 2}));
    EXPECT_EQ(v.image, 0u) << "the refused image was not taken either";
}

// The upper 32 bits of an id are the local id, the lower 32 tell the open file and page. The mask
// below keeps the upper half of `img` and puts other numbers into the lower; the id that comes
// back has the picture's own lower half again.
TEST_F(Picture, TheImageIsKeptByItsLocalIdInThePicturesOwnFile) {
    NewPage(u"");
    picture = NewPicture();
    const _LS_OBJID img = PageImage(u"");
    // Another slot and page: only the local part is kept, and it comes back with the picture's own.
    const _LS_OBJID foreign = (img & 0xFFFFFFFF00000000ull) | 0x0003'0009ull;
    ASSERT_EQ(L_LPISetImage(picture, foreign, _LS_SHAPE{}), L_OK);
    _LS_OBJID got = 0;
    _LS_SHAPE s{};
    ASSERT_EQ(L_LPIGetImage(picture, &got, &s), L_OK);
    EXPECT_EQ(got, img);
    // Nothing is asked of the identifier: any local id is kept, also one of no object.
    ASSERT_EQ(L_LPISetImage(picture, Table()->MakeObjId(4242), _LS_SHAPE{}), L_OK);
    // No object has local id 4242. Such an id is found out later, by the calls that need the image
    // or ask for the size.
    ASSERT_EQ(L_LPIGetImage(picture, &got, &s), L_OK);
    EXPECT_EQ(got, Table()->MakeObjId(4242));
}

// ---- the stored record ---------------------------------------------------------------------------------

// Each version whose layout differs: what survives a save and a reopen, and what the record holds.
TEST_F(Picture, RecordsOfEveryVersionKeepWhatTheirLayoutHolds) {
    struct Case {
        uint32_t version;
        // Whether the record holds the alignment, indents and spaces; `filler` tells whether the
        // filler colour follows them.
        bool layout;
        bool filler;
    } cases[] = {{L_VANTU_VERSION, true, true}, {0x1012, true, true},  {0x1011, true, false},
                 {0x1010, true, false},         {0x1001, true, false}, {0x1000, false, false},
                 {0xFFFFFFFF, false, false}};
    // The versions stand on both sides of each change: 0x1000 and 0x1001 for the alignment,
    // indents and spaces, 0x1011 and 0x1012 for the filler. 0xFFFFFFFF takes the shortest layout,
    // although as an unsigned number it is above the rest.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        const std::string name = "v" + std::to_string(c.version) + ".qzt";
        NewPage(u"", name, c.version);
        picture = NewPicture(VantuIdLocal(lpg));
        const _LS_OBJID img = PageImage(u"");
        SetAll(picture, img);
        // The counter is stored as well.
        {
            // The counter is moved through the object itself, as no setter reaches it. The block
            // ends the pointer's life before the page is reopened.
            CVantuTypedPtr<CLLPicture> p(picture);
            p->AddCrossRef();
            p->AddCrossRef();
        }
        Values expected = AllSet(img);
        expected.counter = 2;
        EXPECT_EQ(Read(picture), expected) << "all of it in memory, whatever the version";
        Reopen();
        // What the version has no room for is lost in the save without an error, and the load puts
        // in the defaults of a new picture.
        if (!c.layout) {
            expected.alignment = L_ALIGN_LEFT;
            expected.left = expected.right = expected.before = expected.after = 720;
        }
        if (!c.filler) expected.filler = 0xFF000002u;
        EXPECT_EQ(Read(picture), expected);

        // The record, byte by byte.
        L_CloseVantuPage(hdr);
        Bytes fields;
        // The image takes 4 bytes, its local id alone; the file and page parts of an id are not
        // stored.
        Le32(fields, VantuIdLocal(img));
        LeRect(fields, tagRECT{10, 20, 300, 400});
        Le32(fields, 2);
        for (const tagRECT& r : {tagRECT{1, 2, 3, 4}, tagRECT{5, 6, 7, 8}}) LeRect(fields, r);
        // Type, depth, resolution, embedded, counter, application page and zone, in this order: 7
        // * 4 = 28 bytes, the 28 in the offsets further down.
        for (uint32_t v : {uint32_t{L_PIC_LOGO}, 24u, 96u, 0u, 2u, 0xA1u, 0xB2u}) Le32(fields, v);
        LeRect(fields, tagRECT{-9, -8, 70, 60});
        Le32(fields, 1);
        LeRect(fields, tagRECT{-9, -8, 70, 60});
        if (c.layout)
            for (uint32_t v : {uint32_t{L_ALIGN_RIGHT}, static_cast<uint32_t>(-11), 12u, 13u, 14u})
                Le32(fields, v);
        if (c.filler) Le32(fields, 0x00123456);
        const Raw raw = RawRecord(name, VantuIdLocal(picture));
        // Asserted first, because a shorter body would make the subtraction below step in front of
        // its start. In the longest layout the fields take 144 bytes.
        ASSERT_GE(raw.body.size(), fields.size());
        const Bytes tail(raw.body.end() - static_cast<long>(fields.size()), raw.body.end());
        EXPECT_EQ(tail, fields);
        // Before the fields the two empty base lists, each a count of 2 spares and the spares: the
        // user-defined ids of 4 bytes, the object references of 8.
        const size_t base = raw.body.size() - fields.size();
        Bytes lists;
        // The count of 4 bytes and 2 * 4 bytes of ids make 12. The next count ends at 16, and 2 *
        // 8 bytes of references bring the lists to 32.
        Le32(lists, 2);
        lists.resize(12, 0);
        Le32(lists, 2);
        lists.resize(32, 0);
        EXPECT_EQ(Bytes(raw.body.begin(), raw.body.begin() + static_cast<long>(base)), lists);
        // Every line of the dump whatever the version.
        EXPECT_NE(raw.dump.find("Filler Color: "), std::string::npos);
        EXPECT_NE(raw.dump.find("SpaceAfter: "), std::string::npos);

        // A record cut anywhere fails cleanly; bytes after the last field are not read.
        NewPage(u"", "load" + name, c.version);
        // The whole body has to load, or the failures below would say nothing about the cutting.
        EXPECT_EQ(Load(raw.body, c.version), vtest::Caught{});
        Bytes longer = raw.body;
        longer.push_back(0xEE);
        EXPECT_EQ(Load(longer, c.version).code, 0);
        // Tries every length from 0 to one byte short, so the body is cut within the base lists,
        // between two fields and in the middle of one. Fields missing at the end are not filled
        // with defaults here: the version decides that, not the length.
        for (size_t n = 0; n < raw.body.size(); ++n) {
            SCOPED_TRACE(n);
            EXPECT_NE(Load(Bytes(raw.body.begin(), raw.body.begin() + static_cast<long>(n)), c.version).code,
                      0);
        }
        // Counts of rectangles beyond the record are refused before anything is allocated.
        for (size_t at : {base + 4 + 16, base + 4 + 20 + 32 + 28 + 16}) {
            // The two offsets are those of the rectangle counts, taken from the end of the base
            // lists. The image id and the first bound take 4 + 16 = 20 bytes. The second count
            // stands at 4 + 20 + 32 + 28 + 16 = 100, past the id, the first bound with its count,
            // two rectangles, seven numbers and the second bound.
            Bytes bad = raw.body;
            // The bytes FF FF FF 7F read as 2147483647, the largest positive count. At 16 bytes a
            // rectangle that is almost 32 GiB, far more than the record holds.
            for (size_t k = 0; k < 4; ++k) bad[at + k] = k == 3 ? 0x7F : 0xFF;
            EXPECT_EQ(Load(bad, c.version), (vtest::Caught{L_FERROR_INTERNAL, "Object Data Length", 0}))
                << at;
        }
        // Closes the page made for the loads; the one the record came from was closed before its
        // file was read.
        L_CloseVantuPage(hdr);
    }
}

// The picture is new, so the expected text is made of the defaults, compared as a whole: a field
// missing, added or out of order fails the test.
TEST_F(Picture, TheDumpShowsEveryFieldInBoundedText) {
    NewPage(u"");
    picture = NewPicture();
    Reopen();
    L_CloseVantuPage(hdr);
    const Raw raw = RawRecord(path, VantuIdLocal(picture));
    std::string expected = "********** CLLPicture **********\n";
    expected += "LocalId: " + std::to_string(VantuIdLocal(picture)) + "\n";
    expected += "Image Id: 0\nImageShape: ";
    char text[128] = "";
    size_t left = sizeof text;
    // The text of a shape comes from the library's own helper, so the test fixes where it stands
    // in the dump but not how a shape is written.
    L_AddShapeStr(text, &left, _LS_SHAPE{});
    expected += std::string(text) + "\n";
    expected += std::string("Picture Type: ") + L_GetPicTypeName(L_PIC_GRAY) + "\n";
    // The depth prints as a signed number, so 0xFFFFFFFF shows as -1; the embedded flag prints as
    // a word.
    expected += "Pixel Depth: -1\nDPI: 300\nEmbedded: TRUE\nCross Reference Counter: 0\n";
    expected += "Application Page Id: 0\nApplication Zone Id: 0\nShape: " + std::string(text) + "\n";
    expected += "Version 0x1001\n\n";
    expected += std::string("Alignment: ") + L_GetAlignmentName(L_ALIGN_LEFT) + "\n";
    expected +=
        "LeftIndent: 720\nRightIndent: 720\nSpaceBefore: 720\nSpaceAfter: 720\nFiller Color: ff000002\n";
    EXPECT_EQ(raw.dump, expected);

    // The palette depth prints as -8; a short buffer holds a prefix and never more.
    ASSERT_EQ(L_InitVantu(nullptr), L_OK);
    NewPage(u"", "d2.qzt");
    picture = NewPicture();
    ASSERT_EQ(L_LPISetPixelDepth(picture, 8, 1), L_OK);
    std::vector<char> big(4096, '\0');
    {
        CVantuTypedPtr<CLLPicture> p(picture);
        p->Dump(big.data(), big.size());
        EXPECT_NE(std::string(big.data()).find("Pixel Depth: -8\n"), std::string::npos);
        for (size_t size : {1u, 81u, 100u, 200u, 300u}) {
            // The 16 extra bytes of '#' behind the size given to Dump are a fence: a write past
            // `size` would change one of them.
            std::vector<char> small(size + 16, '#');
            small[0] = '\0';
            p->Dump(small.data(), size);
            const std::string got(small.data());
            // Strictly less, because the closing zero needs a byte inside `size`: at 100 there is
            // room for 99 characters, at 1 for none.
            EXPECT_LT(got.size(), size) << size;
            // The short text must be the beginning of the full one: it is cut off at its end, and
            // nothing is left out in the middle.
            EXPECT_EQ(std::string(big.data()).compare(0, got.size(), got), 0) << size;
            for (size_t k = size; k < small.size(); ++k) ASSERT_EQ(small[k], '#') << size;
        }
    }
}

// ---- a read-only file -------------------------------------------------------------------------------------

TEST_F(Picture, AReadOnlyFileRefusesEveryChangeAndServesEverythingElse) {
    PageWithImage(30, 30);
    SetAll(picture, image);
    // The depth and the image shape from SetAll are replaced by the image's own depth and a bare
    // bound of 480 twips, which the cut below uses. The resolution stays at 96.
    ASSERT_EQ(L_LPISetPixelDepth(picture, kOwn, 0), L_OK);
    ASSERT_EQ(L_LPISetImage(picture, image, _LS_SHAPE{tagRECT{0, 0, 480, 480}, 0, nullptr}), L_OK);
    const Values before = Read(picture);
    Reopen(1);
    EXPECT_EQ(Read(picture), before);
    // The setters get arguments that a writable file accepts, so the refusal comes from the file
    // and not from the arguments.
    for (const Call& c : AllCalls(dir.wfile("ro.bmp"))) {
        if (!c.setter) continue;
        EXPECT_EQ(c.run(picture), L_ERROR_READONLY) << c.name;
        EXPECT_EQ(LastMessage(), "Can't Modify object") << c.name;
    }
    EXPECT_EQ(L_LPISetSpaceBefore(picture, -1), L_ERROR_READONLY) << "the file is refused first";
    EXPECT_EQ(Read(picture), before);
    // The image functions read: they work.
    HIMAGE cut = nullptr;
    ASSERT_EQ(L_LPIGetHImg(picture, &cut, kOwn, kOwn, 0, kFiller), L_OK) << LastMessage();
    EXPECT_EQ(InfoOf(cut).Size.cx, 32) << "480 twips at the picture's 96 dpi";
    EXPECT_EQ(kRecFreeImg(cut), TESMO_OK);
    IMG_INFO info{};
    EXPECT_EQ(L_LPIGetImgInfo(picture, &info), L_OK);
    tagSIZE size{};
    EXPECT_EQ(L_LPIGetSize(picture, &size), L_OK);
    EXPECT_EQ(size.cx, 480);
    // Cross references still count, in memory.
    CVantuTypedPtr<CLLPicture> p(picture);
    // Goes through the object and so past the check that stops the setters. SetAll does not touch
    // the counter, so it rises from 0 to 1.
    p->AddCrossRef();
    uint32_t counter = 0;
    ASSERT_EQ(L_LPIGetCrossRefCounter(picture, &counter), L_OK);
    EXPECT_EQ(counter, 1u);
}

// ---- life in the parent's list ----------------------------------------------------------------------------

TEST_F(Picture, OpenCloseDeleteAndCut) {
    NewPage(u"");
    _LS_OBJID a = 0, b = 0;
    {
        // The page pointer lives in a block of its own, so it is gone before the lock counts of
        // the pictures are looked at.
        PagePtr page(lpg);
        a = page->Articles().Add<CLLPicture>();
        b = page->Articles().Add<CLLPicture>();
    }
    ASSERT_NE(a, 0u);
    // The count goes from 1 to 2 with the opening, then to 1 and 0 with two closes. A third close
    // still returns L_OK and does not take it below 0.
    EXPECT_EQ(Locks(a), 1) << "a new picture comes back held open once";
    EXPECT_EQ(L_LPIOpenLPicture(a), L_OK);
    EXPECT_EQ(Locks(a), 2);
    EXPECT_EQ(L_LPICloseLPicture(a), L_OK);
    EXPECT_EQ(L_LPICloseLPicture(a), L_OK);
    EXPECT_EQ(Locks(a), 0);
    EXPECT_EQ(L_LPICloseLPicture(a), L_OK) << "nobody holds it: nothing happens";
    EXPECT_EQ(Locks(a), 0);

    // Cut: out of the list, parked, still in the file.
    ASSERT_EQ(L_LPISave(b), L_OK);
    {
        // Whatever its name suggests, L_LPISave takes the picture out of its parent's list; the
        // other picture stays where it was.
        PagePtr page(lpg);
        EXPECT_FALSE(page->ArticleList().Contains(VantuIdLocal(b)));
        EXPECT_TRUE(page->ArticleList().Contains(VantuIdLocal(a)));
    }
    // The same id comes back, so the picture was moved and not copied.
    _LS_OBJID parked = 0;
    ASSERT_EQ(L_GetFromScratch(hdr, &parked), L_OK);
    EXPECT_EQ(parked, b);
    EXPECT_TRUE(L_IsValidObj(b));

    // Delete: out of the list and out of the file; the image it showed stays.
    const _LS_OBJID img = PageImage(u"");
    // A picture refers to its image and does not own it, so deleting the picture must not reach
    // the image.
    ASSERT_EQ(L_LPISetImage(a, img, _LS_SHAPE{}), L_OK);
    ASSERT_EQ(L_LPIDeleteLPicture(a), L_OK);
    EXPECT_FALSE(L_IsValidObj(a));
    EXPECT_TRUE(L_IsValidObj(img));
    {
        PagePtr page(lpg);
        EXPECT_FALSE(page->ArticleList().Contains(VantuIdLocal(a)));
    }
    uint32_t dpi = 0;
    // The id of a deleted picture fails like one that has no object in the table.
    EXPECT_EQ(L_LPIGetDpi(a, &dpi), L_ERROR_OBJID);

    // A picture whose parent is gone cannot be taken out of it.
    const _LS_OBJID orphan = NewPicture(4243);
    // No object has local id 4243. The parent is looked up before the picture is touched, so after
    // either refusal the picture is still whole and valid.
    EXPECT_EQ(L_LPIDeleteLPicture(orphan), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Parent PhysicalPage not exist");
    EXPECT_EQ(L_LPISave(orphan), L_ERROR_OBJID);
    EXPECT_TRUE(L_IsValidObj(orphan));
}

TEST_F(Picture, AnAreaMakesListsCutsAndDeletesItsPictures) {
    NewPage(u"");
    const _LS_OBJID area = L_LPGAddLArea(lpg);
    ASSERT_NE(area, 0u) << LastMessage();
    // Starts the iterator anew at each call, so it can be used after each change to the list. The
    // end is a child id of 0 with L_OK; `child` is set to 0 in every round, so an id from the
    // round before cannot keep the loop going.
    auto walk = [&] {
        std::vector<std::pair<_LS_OBJID, L_OBJTYPE>> out;
        EXPECT_EQ(L_LAInitLParlikeIterator(area, nullptr, 0), L_OK);
        for (;;) {
            _LS_OBJID child = 0;
            L_OBJTYPE type{};
            EXPECT_EQ(L_LANextLParlikeId(area, &child, &type, nullptr), L_OK);
            if (!child) break;
            out.emplace_back(child, type);
        }
        return out;
    };
    using Walk = std::vector<std::pair<_LS_OBJID, L_OBJTYPE>>;
    const _LS_OBJID para = L_LAAddLPara(area);
    const _LS_OBJID last = L_LAAddLPic(area);
    // A sibling of 0 puts the picture first, a listed sibling puts it right after that one, and
    // L_LAAddLPic puts it at the end. The paragraph and `last` are there already; `first` goes in
    // front and `middle` behind the paragraph.
    const _LS_OBJID first = L_LAInsertLPic(area, 0);
    const _LS_OBJID middle = L_LAInsertLPic(area, para);
    ASSERT_NE(last, 0u) << LastMessage();
    ASSERT_NE(first, 0u);
    ASSERT_NE(middle, 0u);
    EXPECT_EQ(walk(), (Walk{{first, OBJTYP_LPICTURE},
                            {para, OBJTYP_LPARA},
                            {middle, OBJTYP_LPICTURE},
                            {last, OBJTYP_LPICTURE}}));
    for (_LS_OBJID p : {first, middle, last}) {
        EXPECT_EQ(Locks(p), 1) << "held open once by its making";
        EXPECT_EQ(L_LPICloseLPicture(p), L_OK);
        EXPECT_EQ(Read(p), NewValues());
    }
    // A sibling that is not listed is refused and nothing is made.
    const uint32_t maxId = Table()->GetMaxId();
    // The logical page is a real object but not in this area's list. The highest id is compared
    // too, since a picture made and then thrown away could have used up a number. Failure shows as
    // an id of 0, with the cause in the message.
    EXPECT_EQ(L_LAInsertLPic(area, lpg), 0u);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(Table()->GetMaxId(), maxId);
    EXPECT_EQ(L_LAAddLPic(0), 0u);
    EXPECT_EQ(L_LAAddLPic(lpg), 0u) << "a logical page is no area";

    // Cut and pasted back elsewhere; a cut picture can be neither deleted nor cut again.
    ASSERT_EQ(L_LPISave(first), L_OK);
    // The cut has taken the picture off the list, and both calls need to find it there.
    // L_LAInsertThisLPic then puts the same object back, here behind `last`, under its old id.
    EXPECT_EQ(L_LPIDeleteLPicture(first), L_ERROR_OBJID);
    EXPECT_EQ(LastMessage(), "Id not Search");
    EXPECT_EQ(L_LPISave(first), L_ERROR_OBJID);
    EXPECT_EQ(L_LAInsertThisLPic(area, last), L_OK) << LastMessage();
    EXPECT_EQ(walk(), (Walk{{para, OBJTYP_LPARA},
                            {middle, OBJTYP_LPICTURE},
                            {last, OBJTYP_LPICTURE},
                            {first, OBJTYP_LPICTURE}}));

    // Kept through the file; deleting one takes it out of the list.
    ASSERT_EQ(L_LPISetDpi(middle, 72), L_OK);
    // The resolution of 72 set just before differs from the default 300, so finding it afterwards
    // shows that the picture itself was stored and not just its place in the list.
    Reopen();
    EXPECT_EQ(walk(), (Walk{{para, OBJTYP_LPARA},
                            {middle, OBJTYP_LPICTURE},
                            {last, OBJTYP_LPICTURE},
                            {first, OBJTYP_LPICTURE}}));
    uint32_t dpi = 0;
    ASSERT_EQ(L_LPIGetDpi(middle, &dpi), L_OK);
    EXPECT_EQ(dpi, 72u);
    ASSERT_EQ(L_LPIDeleteLPicture(middle), L_OK);
    EXPECT_FALSE(L_IsValidObj(middle));
    EXPECT_EQ(walk(), (Walk{{para, OBJTYP_LPARA}, {last, OBJTYP_LPICTURE}, {first, OBJTYP_LPICTURE}}));
    // The area owns its pictures: deleting it deletes them.
    ASSERT_EQ(L_LADeleteLArea(area), L_OK) << LastMessage();
    EXPECT_FALSE(L_IsValidObj(last));
    EXPECT_FALSE(L_IsValidObj(first));
}

// ---- cross references
// ----------------------------------------------------------------------------------------

TEST_F(Picture, TheCrossReferenceCounterIsStoredAndNeverGoesBelowZero) {
    NewPage(u"");
    picture = NewPicture();
    // After this the picture comes from the file with no other change waiting to be written. A
    // counter that moved without marking the object as changed would then be lost at the next
    // reopening.
    Reopen();
    auto counter = [&] {
        // 99 is a value the counter does not reach here, so an output left unwritten cannot pass
        // for a count.
        uint32_t n = 99;
        EXPECT_EQ(L_LPIGetCrossRefCounter(picture, &n), L_OK);
        return n;
    };
    {
        CVantuTypedPtr<CLLPicture> p(picture);
        p->AddCrossRef();
        p->AddCrossRef();
        p->ReleaseCrossRef();
    }
    EXPECT_EQ(counter(), 1u);
    // Only the counter changed: it reaches the file all the same.
    Reopen();
    EXPECT_EQ(counter(), 1u);
    std::vector<std::string> logged;
    // The capture fills `logged` by reference, so it has to be switched off before that vector
    // goes out of scope. An ASSERT between here and there could return early and leave it in
    // place.
    vantu::test::SetLogCapture([&](const char* line) { logged.emplace_back(line); });
    {
        CVantuTypedPtr<CLLPicture> p(picture);
        // The first release takes the counter from 1 to 0. The second finds 0 and must leave it
        // there; an unsigned counter would otherwise wrap to 4294967295.
        p->ReleaseCrossRef();
        p->ReleaseCrossRef();
    }
    vantu::test::SetLogCapture(nullptr);
    EXPECT_EQ(counter(), 0u) << "a release without an add is ignored";
    bool noted = false;
    // Other lines may be logged in the same block, so one that matches is enough.
    for (const std::string& line : logged)
        noted = noted || line.find("Cross reference counter below 0") != std::string::npos;
    EXPECT_TRUE(noted);
    // The 0 has to be stored as well, in place of the 1 that the file held before.
    Reopen();
    EXPECT_EQ(counter(), 0u);
}

} // namespace
