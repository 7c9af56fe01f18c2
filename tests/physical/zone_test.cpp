// Zones of the physical page: a new zone's values, every field set, read back and refused on a
// read-only file, the record at every file version (through real files and byte by byte), the old
// filter and app zone id conversions, damaged records, letter ranges across letter edits, shapes,
// names, the zone's table and the zone's deletion.
#include <functional>
#include <memory>

#include "PhysPageTest.h"
#include "VantuPhysZones.h"
#include "codec/LObjData.h"
#include "physical/LPTable.h"
#include "physical/LPZone.h"

namespace {

using namespace ptest;

// Zone identifiers are only good while their file stays open, so tests that reopen a file pass the
// old identifier through In first. Each identifier from AddZone carries one lock on the zone,
// which a test gives back with L_PZClosePZone before it closes the page and reads the file again.
class Zones : public PhysPageTest {
protected:
    // A zone made as the page's zone list makes one: registered, entered in the list, left open
    // once for the caller.
    _LS_OBJID AddZone(_LS_OBJID page) {
        CVantuObjList* table = TableOf(page);
        PagePtr p(page);
        auto zone = std::make_unique<CLPZone>(table, VantuIdLocal(page));
        // The unique_ptr keeps ownership until NewId has returned, so a throw there still frees
        // the zone. Releasing it earlier would leak the zone, and not releasing it would destroy
        // an object the table has registered.
        const uint32_t id = table->NewId(zone.get());
        zone.release();
        // This is the caller's lock, the one that makes the count 1 in
        // CloseGivesBackOnlyTheCallersLock.
        table->Lock(id);
        p->ZoneList().Add(id);
        return table->MakeObjId(id);
    }
    // The zone must still exist in its table, because the pointer is dereferenced at once. Tests
    // use this to reach methods that have no L_PZ call, such as Write, SetParentId and
    // RemoveChild.
    CLPZone& Zone(_LS_OBJID zone) { return *Sub<CLPZone>(zone, VantuIdLocal(zone)); }
    // The same local id in the table of another identifier (a file opened again gets a new slot).
    _LS_OBJID In(_LS_OBJID anyInFile, _LS_OBJID id) {
        return TableOf(anyInFile)->MakeObjId(VantuIdLocal(id));
    }
    _LS_COUNTRANGE Range(_LS_OBJID zone) {
        // The start value -9 is neither a letter position nor the -1 of a zone without a range, so
        // a getter that reports success but writes nothing is noticed.
        _LS_COUNTRANGE r{-9, -9};
        EXPECT_EQ(L_PZGetRange(zone, &r), L_OK) << LastError();
        return r;
    }
    // A zone's range lives in the page's offset list as two anchors. Tests compare this count
    // before and after a call to see whether anchors were added, replaced or left behind.
    size_t AnchorCount(_LS_OBJID page) {
        PagePtr p(page);
        return p->GetOffsetList()->GetCount();
    }
};

// The order of the ends matters: {2, 5} and {5, 2} are different ranges here, as they are for the
// zone.
bool Same(_LS_COUNTRANGE a, _LS_COUNTRANGE b) { return a.first == b.first && a.last == b.last; }

// The 32-bit fields of a zone: setter, getter and a value other than the new zone's.
struct Field {
    const char* name;
    std::function<RECERR(_LS_OBJID, uint32_t)> set;
    std::function<RECERR(_LS_OBJID, uint32_t*)> get;
    uint32_t fresh;   // the new zone's value
    uint32_t value;   // a value to set
    uint32_t version; // stored from this file version on (0: always)
};

// Wraps a typed setter so that enum, signed and unsigned fields fit one table. The cast keeps the
// bits: 0xFFFFFFFF reaches the signed app zone id as -1.
template <class T> std::function<RECERR(_LS_OBJID, uint32_t)> Setter(RECERR (*f)(_LS_OBJID, T)) {
    return [f](_LS_OBJID id, uint32_t v) { return f(id, static_cast<T>(v)); };
}
// The counterpart of Setter: the typed value goes through a local T and is widened afterwards, so
// no uint32_t pointer is ever passed as a pointer to another type.
template <class T> std::function<RECERR(_LS_OBJID, uint32_t*)> Getter(RECERR (*f)(_LS_OBJID, T*)) {
    return [f](_LS_OBJID id, uint32_t* v) {
        // Zeroed because the value is copied out whatever the return code is; after a failed call
        // that wrote nothing, the caller gets 0.
        T t{};
        RECERR rc = f(id, &t);
        *v = static_cast<uint32_t>(t);
        return rc;
    };
}

// In each row the value to set differs from the fresh one, otherwise a lost field would look like
// a kept one. Two rows depend on the old conversions. Layouts before 0x1030 do have a filter word,
// but 0x2F has no old form and returns as 31, the same as the fresh value. App zone id 77 is
// positive, so versions below 0x1010 do not turn it into -1.
std::vector<Field> Fields() {
    return {
        {"Type", Setter(L_PZSetType), Getter(L_PZGetType), L_ZONE_TEXT, L_ZONE_FORM, 0},
        {"Origin", Setter(L_PZSetOrigin), Getter(L_PZGetOrigin), L_ZO_AUTODETECT, L_ZO_MANUAL, 0},
        {"Language", Setter(L_PZSetLanguage), Getter(L_PZGetLanguage), LANG_NO, 0x0C, 0},
        {"BackgroundColor", Setter(L_PZSetBackgroundColor), Getter(L_PZGetBackgroundColor), 0xFF000002u,
         0x123456, 0},
        {"AppZoneId", Setter(L_PZSetAppZoneId), Getter(L_PZGetAppZoneId), 0xFFFFFFFFu, 77, 0},
        {"RODNumber", Setter(L_PZSetRODNumber), Getter(L_PZGetRODNumber), 0, 5, 0x1003},
        {"SectionNumber", Setter(L_PZSetSectionNumber), Getter(L_PZGetSectionNumber), 0, 6, 0x1003},
        {"WholePara", Setter(L_PZSetWholePara), Getter(L_PZGetWholePara), 0, 1, 0x1003},
        {"TextDirection", Setter(L_PZSetTextDirection), Getter(L_PZGetTextDirection), L_TD_DEFAULT,
         L_TD_RIGHT2LEFT, 0x1010},
        {"Filter", Setter(L_PZSetFilter), Getter(L_PZGetFilter), 31, 0x2F, 0x1030},
        {"ControlBits", Setter(L_PZSetControlBits), Getter(L_PZGetControlBits), 0, 0x80000001u, 0x1030},
        {"FillingMethod", Setter(L_PZSetFillingMethod), Getter(L_PZGetFillingMethod), 0, 3, 0x1030},
        {"RecognitionModule", Setter(L_PZSetRecognitionModule), Getter(L_PZGetRecognitionModule), 0, 9,
         0x1030},
    };
}

std::u16string Name(RECERR (*get)(_LS_OBJID, const VWCHAR**), _LS_OBJID zone) {
    const VWCHAR* name = nullptr;
    EXPECT_EQ(get(zone, &name), L_OK);
    // A null name shows up as a text of its own, so it cannot pass for the empty name that a new
    // zone must return. The result is a copy and stays valid when the zone's name changes.
    return name ? std::u16string(name) : u"<null>";
}

TEST_F(Zones, ANewZoneHasTheNewZoneValues) {
    _LS_OBJID page = NewPage(Text(u"abc"));
    _LS_OBJID zone = AddZone(page);
    for (const Field& f : Fields()) {
        SCOPED_TRACE(f.name);
        uint32_t v = 0xDEAD;
        EXPECT_EQ(f.get(zone, &v), L_OK);
        EXPECT_EQ(v, f.fresh);
    }
    EXPECT_TRUE(Same(Range(zone), {-1, -1}));
    tagRECT dummy{};
    // The shape starts with a count of 5 and a real pointer, and the identifiers below start at
    // 99, so the zeros expected afterwards must have been written by the getters.
    _LS_SHAPE shape{{1, 1, 1, 1}, 5, &dummy};
    EXPECT_EQ(L_PZGetShape(zone, &shape), L_OK);
    EXPECT_EQ(shape.count, 0);
    EXPECT_EQ(shape.rects, nullptr);
    for (auto get : {L_PZGetPImageId, L_PZGetPTableId, L_PZGetLObjId}) {
        _LS_OBJID id = 99;
        EXPECT_EQ(get(zone, &id), L_OK);
        EXPECT_EQ(id, 0u);
    }
    EXPECT_EQ(Name(L_PZGetZoneName, zone), u"");
    EXPECT_EQ(Name(L_PZGetUserDictionarySectionName, zone), u"");
    // Bad identifiers and null out-arguments.
    uint32_t v = 0;
    // The page is a valid, existing object, so this reaches the check of the object's type and not
    // the check of whether the identifier exists.
    EXPECT_EQ(L_PZGetFilter(page, &v), L_ERROR_OBJTYPE);
    EXPECT_EQ(L_PZGetFilter(zone, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PZGetRange(zone, nullptr), L_ERROR_PARAMETER);
    EXPECT_EQ(L_PZSetZoneName(zone, nullptr), L_ERROR_PARAMETER);
}

TEST_F(Zones, FieldsAreKeptAndARefusedChangeLeavesThemOnAReadOnlyFile) {
    _LS_OBJID page = NewPage(Text(u"abcdef"), L_VANTU_VERSION, "z.qzt");
    _LS_OBJID zone = AddZone(page);
    for (const Field& f : Fields()) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(f.set(zone, f.value), L_OK);
        uint32_t v = 0;
        EXPECT_EQ(f.get(zone, &v), L_OK);
        EXPECT_EQ(v, f.value);
    }
    // Only the local id of an image or logical object is kept, in the zone's own file.
    EXPECT_EQ(L_PZSetPImageId(zone, VantuMakeId(7, 9, 42)), L_OK);
    EXPECT_EQ(L_PZSetLObjId(zone, VantuMakeId(3, 4, 43)), L_OK);
    _LS_OBJID id = 0;
    EXPECT_EQ(L_PZGetPImageId(zone, &id), L_OK);
    EXPECT_EQ(id, TableOf(zone)->MakeObjId(42));
    EXPECT_EQ(L_PZGetLObjId(zone, &id), L_OK);
    EXPECT_EQ(id, TableOf(zone)->MakeObjId(43));
    EXPECT_EQ(L_PZSetZoneName(zone, u"Name"), L_OK);
    EXPECT_EQ(L_PZSetUserDictionarySectionName(zone, u"Section"), L_OK);
    EXPECT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{1, 4}), L_OK);
    // The zone's lock from AddZone is given back before the page is closed; the second half of the
    // test then reads everything from the file.
    EXPECT_EQ(L_PZClosePZone(zone), L_OK);
    ClosePage(page);

    // The 1 opens the file read-only, which is what makes the setters below answer
    // L_ERROR_READONLY.
    _LS_OBJID header = OpenFile("z.qzt", 1);
    zone = In(header, zone);
    for (const Field& f : Fields()) {
        SCOPED_TRACE(f.name);
        // The fresh value differs from the stored one, so a setter that reported the refusal but
        // changed the field anyway would be caught by the read that follows.
        EXPECT_EQ(f.set(zone, f.fresh), L_ERROR_READONLY);
        uint32_t v = 0;
        EXPECT_EQ(f.get(zone, &v), L_OK);
        EXPECT_EQ(v, f.value);
    }
    // The last refused setter recorded this failure; the successful getter after it does not clear
    // it.
    EXPECT_EQ(LastError(), (Failure{L_ERROR_READONLY, "Can't Modify object"}));
    EXPECT_EQ(L_PZSetZoneName(zone, u""), L_ERROR_READONLY);
    EXPECT_EQ(Name(L_PZGetZoneName, zone), u"Name");
    EXPECT_EQ(Name(L_PZGetUserDictionarySectionName, zone), u"Section");
    EXPECT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{0, 0}), L_ERROR_READONLY);
    EXPECT_TRUE(Same(Range(zone), {1, 4}));
    // L_PZAddPTable returns an identifier and no error code, so a refusal is seen as 0.
    EXPECT_EQ(L_PZAddPTable(zone), 0u);
    EXPECT_EQ(L_PZDeletePZone(zone), L_ERROR_READONLY);
    EXPECT_NE(Sub<CLPZone>(zone, VantuIdLocal(zone)), nullptr);
    CloseFile(header);
}

TEST_F(Zones, EveryFileVersionKeepsTheFieldsItsLayoutHolds) {
    // The versions stand on both sides of the layout changes: 0x1000 and 0x1001 for the logical
    // object, 0x100F and 0x1010 for the text direction, 0x1020 and 0x1030 for the filter group,
    // 0x2003 and 0x2004 for the zone name.
    const uint32_t versions[] = {0xFFFFFFFFu, 0x1000, 0x1001, 0x1003, 0x100F,         0x1010,
                                 0x1020,      0x1030, 0x2003, 0x2004, L_VANTU_VERSION};
    for (uint32_t version : versions) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        const std::string name = "v" + std::to_string(version) + ".qzt";
        _LS_OBJID page = NewPage(Text(u"abcdefgh"), version, name);
        _LS_OBJID zone = AddZone(page);
        for (const Field& f : Fields()) ASSERT_EQ(f.set(zone, f.value), L_OK) << f.name;
        ASSERT_EQ(L_PZSetLObjId(zone, TableOf(zone)->MakeObjId(17)), L_OK);
        ASSERT_EQ(L_PZSetPImageId(zone, TableOf(zone)->MakeObjId(18)), L_OK);
        ASSERT_EQ(L_PZSetUserDictionarySectionName(zone, u"dict"), L_OK);
        ASSERT_EQ(L_PZSetZoneName(zone, u"zone"), L_OK);
        ASSERT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{2, 6}), L_OK);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        ClosePage(page);

        _LS_OBJID header = OpenFile(name);
        zone = In(header, zone);
        // 0xFFFFFFFF marks the oldest layout although it is the largest unsigned number. A plain
        // comparison with a threshold would take such a file for the newest.
        const bool isOldest = version == 0xFFFFFFFFu;
        // Tells whether this version's layout has a field that came in at the threshold. With
        // version 0x100F, holds(0x1003) is true and holds(0x1010) is false; threshold 0 holds even
        // for the oldest layout.
        auto holds = [&](uint32_t threshold) {
            return threshold == 0 || (!isOldest && version >= threshold);
        };
        for (const Field& f : Fields()) {
            SCOPED_TRACE(f.name);
            uint32_t v = 0;
            EXPECT_EQ(f.get(zone, &v), L_OK);
            // A field the layout lacks must come back with the new zone's value and not with 0:
            // the text direction of a 0x100F file reads L_TD_DEFAULT.
            EXPECT_EQ(v, holds(f.version) ? f.value : f.fresh);
        }
        _LS_OBJID id = 0;
        EXPECT_EQ(L_PZGetLObjId(zone, &id), L_OK);
        EXPECT_EQ(VantuIdLocal(id), holds(0x1001) ? 17u : 0u);
        EXPECT_EQ(L_PZGetPImageId(zone, &id), L_OK);
        EXPECT_EQ(VantuIdLocal(id), 18u);
        EXPECT_EQ(Name(L_PZGetUserDictionarySectionName, zone), holds(0x1030) ? u"dict" : u"");
        EXPECT_EQ(Name(L_PZGetZoneName, zone), holds(0x2004) ? u"zone" : u"");
        // The range is stored as a begin and an end key, not as positions, so getting {2, 6} back
        // also shows that the keys still find their anchors in the reopened page.
        EXPECT_TRUE(Same(Range(zone), {2, 6}));
        CloseFile(header);
    }
}

TEST_F(Zones, OldFiltersAndOldAppZoneIdsAreConverted) {
    // Versions below 0x1010 turn an app zone id of 0 or less into -1 and keep positive ones: at
    // 0x100F, 0 and -3 both return as -1 while 7 stays 7. From 0x1010 on, 0 and -5 survive. The
    // oldest marker 0xFFFFFFFF keeps its 0 as well. Filters 33, 0 and 31 survive the old form;
    // 0x1234 is tried only at the current version, which stores the word as it is.
    struct Case {
        uint32_t version;
        uint32_t filter, filterBack;
        int32_t appZoneId, appZoneIdBack;
    } cases[] = {
        {0x1020, 33, 33, 0, 0},  {0x1020, 0, 0, 7, 7},      {0x1020, 31, 31, -5, -5},
        {0x100F, 33, 33, 0, -1}, {0x100F, 0, 0, -3, -1},    {0x100F, 31, 31, 7, 7},
        {0x1010, 33, 33, 0, 0},  {0xFFFFFFFFu, 0, 0, 0, 0}, {L_VANTU_VERSION, 0x1234, 0x1234, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version << " filter " << c.filter << " app "
                                        << std::dec << c.appZoneId);
        // The files are numbered, not named by version, because several cases share one version.
        const std::string name = "f" + std::to_string(n++) + ".qzt";
        _LS_OBJID page = NewPage({}, c.version, name);
        _LS_OBJID zone = AddZone(page);
        ASSERT_EQ(L_PZSetFilter(zone, c.filter), L_OK);
        ASSERT_EQ(L_PZSetAppZoneId(zone, c.appZoneId), L_OK);
        EXPECT_EQ(L_PZClosePZone(zone), L_OK);
        ClosePage(page);
        _LS_OBJID header = OpenFile(name);
        zone = In(header, zone);
        uint32_t filter = 0;
        int32_t appZoneId = 0;
        EXPECT_EQ(L_PZGetFilter(zone, &filter), L_OK);
        EXPECT_EQ(L_PZGetAppZoneId(zone, &appZoneId), L_OK);
        EXPECT_EQ(filter, c.filterBack);
        EXPECT_EQ(appZoneId, c.appZoneIdBack);
        CloseFile(header);
    }
}

// The record's bytes after the base part: the field order and the old filter form.
TEST_F(Zones, TheRecordHasTheLayoutOfItsVersion) {
    _LS_OBJID page = NewPage(Text(u"abcdef"));
    _LS_OBJID zone = AddZone(page);
    CLPZone& z = Zone(zone);
    // Two rectangles give the shape its 52 bytes: 16 for the bound, 4 for the count and 2 times
    // 16. The word offsets checked further down hold only for this count.
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_EQ(L_PZSetShape(zone, _LS_SHAPE{{10, 20, 30, 40}, 2, rects}), L_OK);
    ASSERT_EQ(L_PZSetType(zone, L_ZONE_TABLE), L_OK);
    ASSERT_EQ(L_PZSetFilter(zone, 33), L_OK);
    // Without a range the two key words could not be expected to differ from 0.
    ASSERT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{1, 3}), L_OK);
    ASSERT_EQ(L_PZSetZoneName(zone, u"ab"), L_OK);

    // The lengths add up by version. The 92 bytes grow by 4 for the logical object and 12 for ROD
    // number, section number and whole-paragraph flag, giving 108 at 0x1003. The text direction
    // makes 112. Control bits, filling method and recognition module add 12 and the empty
    // dictionary section name 4, giving 128 at 0x1030. The zone name "ab" adds 8, a length word
    // and two 2-byte units, giving 136.
    struct Case {
        uint32_t version;
        uint32_t filterWord; // as stored
        uint32_t length;     // of the zone's own fields
    } cases[] = {
        // type 4, shape 52, image 4, keys 8, table 4, language 4, origin 4, colour 4, filter 4, app 4
        {0x1000, 0, 92},
        {0x1003, 0, 92 + 4 + 12},
        {0x1020, 0, 92 + 4 + 12 + 4},
        {0x1030, 33, 92 + 4 + 12 + 4 + 12 + 4},
        {0x2005, 33, 92 + 4 + 12 + 4 + 12 + 4 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.version);
        CLObjData base, record;
        base.SetVersion(c.version);
        record.SetVersion(c.version);
        // The base part is also written alone, at the same version, because its length is needed
        // to find where the zone's own fields begin.
        z.WriteBase(base);
        z.Write(record);
        ASSERT_EQ(record.GetLength(), base.GetLength() + c.length);
        const uint8_t* d = record.GetData() + base.GetLength();
        auto word = [&](uint32_t at) {
            uint32_t v;
            // The word is copied out since the data has no guaranteed alignment for a 32-bit read
            // at this address.
            std::memcpy(&v, d + at, 4);
            return v;
        };
        EXPECT_EQ(word(0), L_ZONE_TABLE);
        EXPECT_EQ(word(4), 10u); // bound.left
        EXPECT_EQ(word(20), 2u); // rectangle count
        EXPECT_EQ(word(24), 1u); // first rectangle
        EXPECT_EQ(word(56), 0u); // image
        EXPECT_NE(word(60), 0u); // begin key
        EXPECT_NE(word(64), 0u); // end key
        EXPECT_EQ(word(68), 0u); // table
        EXPECT_EQ(word(72), LANG_NO);
        EXPECT_EQ(word(80), 0xFF000002u);
        // Filter 33 is stored as 0 in the old form and as 33 from 0x1030 on.
        EXPECT_EQ(word(84), c.filterWord);
        EXPECT_EQ(word(88), 0xFFFFFFFFu); // app zone id -1
        if (c.version >= 0x2004) {
            // The zone name is the last field, so its length word lies 8 bytes before the end: at
            // 128 of the 136 bytes.
            EXPECT_EQ(word(c.length - 8), 2u); // zone name: two units
        }

        // Read back at the same version, the zone writes the same bytes.
        CLObjData again;
        again.SetVersion(c.version);
        // Type, local id and parent id are handed over separately from the bytes, so that the
        // loaded zone starts from the same identity as the one that was written.
        again.SetType(record.GetType());
        again.SetLocalId(record.GetLocalId());
        again.SetParentId(record.GetParentId());
        again.SetData(record.GetData(), record.GetLength());
        // This zone is built straight from the record and never registered in the table, so it
        // does not disturb the original, which has the same local id.
        CLPZone loaded(TableOf(zone), again);
        CLObjData rewritten;
        rewritten.SetVersion(c.version);
        loaded.Write(rewritten);
        ASSERT_EQ(rewritten.GetLength(), record.GetLength());
        EXPECT_EQ(std::memcmp(rewritten.GetData(), record.GetData(), record.GetLength()), 0);
    }

    // An old record holding the old filter 2 loads with filter 0; an unknown old value with 31.
    for (auto [stored, expected] :
         {std::pair{2u, 0u}, std::pair{1u, 0u}, std::pair{0u, 33u}, std::pair{9u, 31u}}) {
        // Each round writes a fresh 0x1020 record and overwrites just its filter word, at offset
        // 84 behind the base part. Setters could not produce these records, as 2 and 9 are stored
        // forms and not filters that were set. A stored 0 means 33, 1 and 2 both mean 0, and 9
        // falls back to 31.
        CLObjData base, record;
        base.SetVersion(0x1020);
        record.SetVersion(0x1020);
        z.WriteBase(base);
        z.Write(record);
        std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetLength());
        std::memcpy(&bytes[base.GetLength() + 84], &stored, 4);
        CLObjData patched;
        patched.SetVersion(0x1020);
        patched.SetType(OBJTYP_PZONE);
        patched.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
        CLPZone loaded(TableOf(zone), patched);
        uint32_t filter = 0;
        loaded.GetFilter(&filter);
        EXPECT_EQ(filter, expected) << stored;
    }
}

TEST_F(Zones, ADamagedRecordIsRefusedCleanly) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    ASSERT_EQ(L_PZSetZoneName(zone, u"name"), L_OK);
    CLObjData record;
    Zone(zone).Write(record);
    const std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetLength());
    // Every cut of the record, and a rectangle count far beyond the data.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        CLObjData damaged;
        damaged.SetType(OBJTYP_PZONE);
        damaged.SetData(bytes.data(), static_cast<uint32_t>(cut));
        RECERR code = Catch([&] { CLPZone z(TableOf(zone), damaged); }).code;
        EXPECT_TRUE(code == L_FERROR_INTERNAL || code == L_FERROR_FILEFORMAT) << cut;
    }
    CLObjData base;
    Zone(zone).WriteBase(base);
    std::vector<uint8_t> huge = bytes;
    // Besides lying far beyond the data, this count overflows a 32-bit size: 0x7FFFFFFF times 16
    // bytes is 0x7FFFFFFF0, of which 32 bits keep 0xFFFFFFF0. The count word sits at offset 20,
    // after the type (4) and the bound (16).
    const uint32_t count = 0x7FFFFFFF;
    std::memcpy(&huge[base.GetLength() + 20], &count, 4);
    CLObjData damaged;
    damaged.SetType(OBJTYP_PZONE);
    damaged.SetData(huge.data(), static_cast<uint32_t>(huge.size()));
    EXPECT_NE(Catch([&] { CLPZone z(TableOf(zone), damaged); }).code, 0);
}

TEST_F(Zones, ATableFieldNamingAnotherObjectDeletesNothing) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    CLObjData base, record;
    Zone(zone).WriteBase(base);
    Zone(zone).Write(record);
    std::vector<uint8_t> bytes(record.GetData(), record.GetData() + record.GetLength());
    const uint32_t pageId = VantuIdLocal(page);
    // Offset 36 is the type (4), a shape without rectangles (20), the image (4) and the two keys
    // (8). In the layout test the same field is at 68 because of its two rectangles.
    std::memcpy(&bytes[base.GetLength() + 36], &pageId, 4); // the table field, after an empty shape
    CLObjData damaged;
    damaged.SetType(OBJTYP_PZONE);
    damaged.SetLocalId(VantuIdLocal(zone));
    damaged.SetParentId(pageId);
    damaged.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CLPZone loaded(TableOf(zone), damaged);
    // Loading accepts the foreign id as it stands; the object's type matters only when the zone is
    // about to delete its table.
    ASSERT_EQ(loaded.GetTableLocalId(), pageId);
    // Deleting the children clears the field without an error but must spare the page, which is
    // not a table.
    EXPECT_EQ(Catch([&] { loaded.DeleteChildren(); }).code, 0);
    EXPECT_EQ(loaded.GetTableLocalId(), 0u);
    EXPECT_TRUE(TableOf(page)->Exists(pageId));
    std::memcpy(&bytes[base.GetLength() + 36], &pageId, 4);
    damaged.SetData(bytes.data(), static_cast<uint32_t>(bytes.size()));
    CLPZone again(TableOf(zone), damaged);
    _LS_OBJID table = 0;
    // Adding a table replaces the one the zone names, so this is the second path on which the page
    // could be deleted by mistake.
    EXPECT_EQ(Catch([&] { table = again.AddPTable(); }).code, 0);
    EXPECT_EQ(L_GetObjType(table), OBJTYP_PTABLE);
    EXPECT_TRUE(TableOf(page)->Exists(pageId));
}

TEST_F(Zones, TheRangeFollowsLetterEditsAndARefusedRangeKeepsTheOldOne) {
    _LS_OBJID page = NewPage(Text(u"0123456789"));
    _LS_OBJID zone = AddZone(page);
    const size_t anchors = AnchorCount(page);
    ASSERT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{2, 5}), L_OK);
    EXPECT_EQ(AnchorCount(page), anchors + 2);
    const std::vector<_LS_LETTER> three = Text(u"abc");
    // The insertion is exactly at the range's start, and that anchor moves along with its letter:
    // 2 and 5 become 5 and 8, so the new letters stay outside the range.
    ASSERT_EQ(L_PPGInsertBeforeLetters(page, 2, three.data(), 3), L_OK);
    EXPECT_TRUE(Same(Range(zone), {5, 8}));
    // The end of a deleted range is exclusive. {0, 3} removes three letters, which moves 5 and 8
    // back to 2 and 5 and leaves the page with ten letters again.
    ASSERT_EQ(L_PPGDeleteLetters(page, _LS_COUNTRANGE{0, 3}), L_OK);
    EXPECT_TRUE(Same(Range(zone), {2, 5}));

    // Positions from 0 to the letter count, in either order; a new range replaces both anchors.
    EXPECT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{5, 2}), L_OK);
    EXPECT_TRUE(Same(Range(zone), {5, 2}));
    EXPECT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{0, 10}), L_OK);
    EXPECT_EQ(AnchorCount(page), anchors + 2);
    // With ten letters, 10 is the last valid position and 11 is one too many, even for an empty
    // range. -1 is refused as input although it is what the getter returns for a zone without a
    // range.
    for (_LS_COUNTRANGE bad : {_LS_COUNTRANGE{0, 11}, _LS_COUNTRANGE{-1, 3}, _LS_COUNTRANGE{11, 11}}) {
        EXPECT_EQ(L_PZSetRange(zone, bad), L_ERROR_RANGE);
        EXPECT_EQ(LastError(), (Failure{L_ERROR_RANGE, "Too small or big value"}));
        EXPECT_TRUE(Same(Range(zone), {0, 10}));
        // The count and the old range are both intact, so a refused call neither drops the old
        // anchors nor leaves half of a new pair.
        EXPECT_EQ(AnchorCount(page), anchors + 2);
    }
    // The six letters 4 to 9 go. The end anchor at 10 falls back to 4, where the deletion began,
    // and the start at 0 does not move.
    ASSERT_EQ(L_PPGDeleteLetters(page, _LS_COUNTRANGE{4, 10}), L_OK);
    EXPECT_TRUE(Same(Range(zone), {0, 4}));
}

TEST_F(Zones, AZoneWithoutItsPageCannotReachItsLetters) {
    _LS_OBJID page = NewPage(Text(u"abc"));
    _LS_OBJID zone = AddZone(page);
    const Failure noPage{L_ERROR_OBJID, "Parent PhysicalPage not exist"};
    // A parent that is no physical page, and no parent at all.
    Zone(zone).SetParentId(VantuIdLocal(zone));
    _LS_COUNTRANGE r{};
    EXPECT_EQ(L_PZGetRange(zone, &r), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), noPage);
    Zone(zone).SetParentId(0);
    EXPECT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{0, 1}), L_ERROR_OBJID);
    EXPECT_EQ(LastError(), noPage);
    // A parent id that names nothing is forgotten.
    Zone(zone).SetParentId(999);
    EXPECT_EQ(L_PZDeletePZone(zone), L_ERROR_OBJID);
    // The refused deletion leaves the zone in its table, so it can still be asked for its parent,
    // which is now 0 instead of 999.
    EXPECT_EQ(Zone(zone).GetParentId(), 0u);
}

TEST_F(Zones, ShapesKeepTheirOwnRectangles) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    tagRECT rects[2] = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    ASSERT_EQ(L_PZSetShape(zone, _LS_SHAPE{{0, 0, 9, 9}, 2, rects}), L_OK);
    rects[0].left = 100; // the zone has its own copy
    _LS_SHAPE back{};
    ASSERT_EQ(L_PZGetShape(zone, &back), L_OK);
    ASSERT_EQ(back.count, 2);
    ASSERT_NE(back.rects, nullptr);
    EXPECT_EQ(back.rects[0].left, 1);
    EXPECT_EQ(back.rects[1].bottom, 8);
    EXPECT_EQ(back.bound.right, 9);
    // A count of 0 or below is stored as given, but no rectangles are kept, even though a valid
    // array was passed.
    for (int32_t count : {0, -3}) {
        SCOPED_TRACE(count);
        ASSERT_EQ(L_PZSetShape(zone, _LS_SHAPE{{1, 1, 2, 2}, count, rects}), L_OK);
        ASSERT_EQ(L_PZGetShape(zone, &back), L_OK);
        EXPECT_EQ(back.count, count);
        EXPECT_EQ(back.rects, nullptr);
    }
    // Rectangles to copy from a null array: refused, the shape stays.
    EXPECT_EQ(L_PZSetShape(zone, _LS_SHAPE{{0, 0, 1, 1}, 2, nullptr}), L_ERROR_PARAMETER);
    ASSERT_EQ(L_PZGetShape(zone, &back), L_OK);
    // The right edge 2 comes from the last shape of the loop above; the refused shape would have
    // left 1.
    EXPECT_EQ(back.bound.right, 2);
}

TEST_F(Zones, NamesAreCopiedAndEmptied) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    CVantuObjList* table = TableOf(zone);
    // The name is read up to the first zero unit, so only the seven letters of "Invoice" are kept.
    ASSERT_EQ(L_PZSetZoneName(zone, u"Invoice\0hidden"), L_OK);
    EXPECT_EQ(Name(L_PZGetZoneName, zone), u"Invoice");
    // Saving first clears the modified mark left by the earlier calls. Otherwise the check below
    // would pass whether or not the empty name sets it.
    table->SaveAll();
    // The empty name marks the zone modified like any other.
    ASSERT_EQ(L_PZSetZoneName(zone, u""), L_OK);
    EXPECT_EQ(Name(L_PZGetZoneName, zone), u"");
    EXPECT_NE(table->GetStatus(VantuIdLocal(zone)) & CVantuObjList::kModified, 0u);
    ASSERT_EQ(L_PZSetUserDictionarySectionName(zone, u"medical"), L_OK);
    EXPECT_EQ(Name(L_PZGetUserDictionarySectionName, zone), u"medical");
}

TEST_F(Zones, AZoneHoldsOneTable) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    _LS_OBJID table = L_PZAddPTable(zone);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(L_GetObjType(table), OBJTYP_PTABLE);
    _LS_OBJID held = 0;
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, table);
    // The new table comes back open, with one lock that belongs to the caller.
    EXPECT_EQ(TableOf(table)->GetLockCount(VantuIdLocal(table)), 1);

    // A second table takes the first one's place; the first goes, and the second is deleted cleanly.
    const uint32_t sizes[] = {10, 20};
    ASSERT_EQ(L_PTSetRows(table, 2, sizes), L_OK);
    ASSERT_EQ(L_PTSetCols(table, 2, sizes), L_OK);
    _LS_OBJID cell = 0;
    // The cell is fetched while its table still exists, because its identifier is needed
    // afterwards to show that it outlives the table.
    ASSERT_EQ(L_PTGetPCell(table, 0, 0, &cell), L_OK);
    _LS_OBJID second = L_PZAddPTable(zone);
    ASSERT_NE(second, 0u);
    EXPECT_NE(second, table);
    EXPECT_FALSE(TableOf(table)->Exists(VantuIdLocal(table)));
    EXPECT_TRUE(TableOf(cell)->Exists(VantuIdLocal(cell))); // the cells of a deleted table stay
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, second);
    // Deleting the table through its own call must also clear the zone's field, or the zone would
    // go on naming a deleted object.
    EXPECT_EQ(L_PTDeletePTable(second), L_OK);
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, 0u);

    // Only the zone's own table may leave it.
    EXPECT_EQ(Catch([&] { Zone(zone).RemoveChild(OBJTYP_PTABLE, 12345); }),
              (Failure{L_FERROR_INTERNAL, "Wrong Table Id"}));
    _LS_OBJID third = L_PZAddPTable(zone);
    EXPECT_EQ(Catch([&] { Zone(zone).RemoveChild(OBJTYP_PTABLE, VantuIdLocal(third) + 1); }).code,
              L_FERROR_INTERNAL);
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, third);
    // Cut: the zone forgets the table, which is parked.
    EXPECT_EQ(L_PTSave(third), L_OK);
    EXPECT_EQ(L_PZGetPTableId(zone, &held), L_OK);
    EXPECT_EQ(held, 0u);
    _LS_OBJID parked = 0;
    EXPECT_EQ(L_GetFromScratch(zone, &parked), L_OK);
    EXPECT_EQ(parked, third);
}

TEST_F(Zones, DeletingAZoneTakesItsAnchorsAndTable) {
    _LS_OBJID page = NewPage(Text(u"abcdef"));
    _LS_OBJID kept = AddZone(page);
    _LS_OBJID zone = AddZone(page);
    // Counted after both zones exist and before any range is set, so the deletion must bring the
    // count back to exactly this value.
    const size_t anchors = AnchorCount(page);
    ASSERT_EQ(L_PZSetRange(zone, _LS_COUNTRANGE{1, 4}), L_OK);
    // The image field names the other zone on purpose. A deletion that followed this reference as
    // it follows the table would take that zone too.
    ASSERT_EQ(L_PZSetPImageId(zone, TableOf(zone)->MakeObjId(VantuIdLocal(kept))), L_OK);
    _LS_OBJID table = L_PZAddPTable(zone);
    ASSERT_NE(table, 0u);
    EXPECT_EQ(L_PTClosePTable(table), L_OK);
    uint32_t zones = 0;
    {
        // The block closes this hold on the page before the zone is deleted; only the number is
        // needed later.
        PagePtr p(page);
        zones = p->ZoneList().GetCount();
    }

    EXPECT_EQ(L_PZDeletePZone(zone), L_OK) << LastError();
    EXPECT_FALSE(TableOf(page)->Exists(VantuIdLocal(zone)));
    EXPECT_FALSE(TableOf(page)->Exists(VantuIdLocal(table)));
    EXPECT_TRUE(TableOf(page)->Exists(VantuIdLocal(kept))); // what it only named stays
    EXPECT_EQ(AnchorCount(page), anchors);
    // From here on the page stays open, so the second deletion also has to update the list while
    // someone else holds the page.
    PagePtr p(page);
    EXPECT_EQ(p->ZoneList().GetCount(), zones - 1);
    // A zone without anchors goes as well.
    EXPECT_EQ(L_PZDeletePZone(kept), L_OK);
    EXPECT_EQ(p->ZoneList().GetCount(), zones - 2);
}

TEST_F(Zones, CloseGivesBackOnlyTheCallersLock) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    CVantuObjList* table = TableOf(zone);
    const uint32_t local = VantuIdLocal(zone);
    EXPECT_EQ(table->GetLockCount(local), 1);
    EXPECT_EQ(L_PZOpenPZone(zone), L_OK);
    // Opening adds a lock to the one from AddZone, so it takes two closes to reach 0.
    EXPECT_EQ(table->GetLockCount(local), 2);
    EXPECT_EQ(L_PZClosePZone(zone), L_OK);
    EXPECT_EQ(L_PZClosePZone(zone), L_OK);
    EXPECT_EQ(table->GetLockCount(local), 0);
    // Not held by the caller: the call's own lock is the only one, and close does nothing.
    EXPECT_EQ(L_PZClosePZone(zone), L_OK);
    // The count stays at 0 and does not go negative after one close too many.
    EXPECT_EQ(table->GetLockCount(local), 0);
}

TEST_F(Zones, TheDumpNamesEveryField) {
    _LS_OBJID page = NewPage();
    _LS_OBJID zone = AddZone(page);
    ASSERT_EQ(L_PZSetType(zone, L_ZONE_GRAPHICS), L_OK);
    // The filter is dumped in hexadecimal, so 0x2F appears as 2f, while the app zone id is dumped
    // as a signed number and shows -1.
    ASSERT_EQ(L_PZSetFilter(zone, 0x2F), L_OK);
    ASSERT_EQ(L_PZSetZoneName(zone, u"Z1"), L_OK);
    // The buffer starts zeroed and is larger than the dump, so the text can be read as a C string.
    std::vector<char> text(4096, 0);
    Zone(zone).Dump(text.data(), text.size());
    const std::string dump(text.data());
    for (const char* piece :
         {"********** CLPZone **********\n", "Zone type: L_ZONE_GRAPHICS\n", "AppZoneId: -1\n",
          "Version 0x1001\n\n", "CHR_FILTER: 2f\n", "Zone origin: L_ZO_AUTODETECT\n", "Zone Name: Z1\n",
          "Background Color: ff000002\n"})
        EXPECT_NE(dump.find(piece), std::string::npos) << piece;
    // A buffer too small for the whole dump holds a prefix.
    std::vector<char> small(120, 0);
    Zone(zone).Dump(small.data(), small.size());
    // Searching backwards from position 0 can match only at the start, so the result 0 means the
    // full dump begins with the short one. The short text must end with a zero inside its 120
    // bytes for this to work.
    EXPECT_EQ(dump.rfind(small.data(), 0), 0u);
}

} // namespace
