// A zone of a physical page (object type 5): one typed region of the recognised page with its
// outline, the page image it lies on, the range of page letters recognised in it, an optional
// table, and the recognition settings that applied to it.
//
// Zones are children of the physical page and stand in its zone list; the page creates them and
// deletes them. A zone keeps its letter range as two offset anchors of its page, so the range
// follows every letter edit of the page. It owns at most one table (CLPTable, whose parent it is),
// which it creates and deletes. It only names its page image and its logical object: it never
// creates, deletes or validates either.
//
// Fields of a new zone: type L_ZONE_TEXT, empty shape, no image, no anchors, no table, language
// LANG_NO, origin L_ZO_AUTODETECT, background 0xFF000002, app zone id -1, no logical object, ROD
// number, section number and whole para 0, text direction L_TD_DEFAULT, character filter 31,
// control bits, filling method and recognition module 0, both names empty. The enumerations and
// the engine's values are stored as given, never validated.
//
// Stored record after the base part, little-endian (a threshold T applies when the file version is
// T or later and not 0xFFFFFFFF, which counts as the oldest):
//   u32 type; shape; u32 image id; u32 begin key; u32 end key; u32 table id; u32 language;
//   u32 origin; u32 background colour;
//   u32 character filter (from 0x1030 as held, before in its old form: 33 is stored as 0 and 0
//       as 1; an old 0 loads as 33, an old 1 or 2 as 0, any other old value as the default 31);
//   i32 app zone id (in files of version 0x100F and below, 0xFFFFFFFF not included, a stored value
//       of 0 or less loads as -1);
//   from 0x1001: u32 logical object id;  from 0x1003: u32 ROD number, u32 section number,
//   u32 whole para;  from 0x1010: u32 text direction;  from 0x1030: u32 control bits, u32 filling
//   method, u32 recognition module, the user dictionary section name;  from 0x2004: the zone
//   name. A field the record's version does not hold loads with the new-zone value; a zone of an
//   old file is written back in that old layout, so what the layout cannot hold is not kept.
//
// Letter ranges: SetRange checks the writable file and both positions (0 to the page's letter
// count) before anything changes, so a refused range leaves the zone with its old anchors. A
// zone without anchors reads {-1, -1}. An anchored operation opens the parent page for its length;
// a parent that no longer exists is L_ERROR_OBJID "Parent PhysicalPage not exist" (the zone then
// forgets its parent in memory).
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first; a null
// pointer where a value must be read or written is L_ERROR_PARAMETER. Failures pass on stamped with
// this unit; anything else becomes L_FERROR_INTERNAL.
//
// The same file holds what the page's anchored children (zones, cells, word infos) and the table
// share: the shape line of their dumps and the handling of a pair of page anchors (namespace vantu
// below).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "VantuDiagnostics.h"
#include "blocks/Fields.h"
#include "core/VantuObject.h"

class CLPImage;
class CLPPhysicalPage;
struct IMG_INFO;

namespace vantu {
class ObjectFactory;

// The physical page that an anchored object works on, held open (one lock) for one operation and
// given back on every way out.
class PageHold {
public:
    PageHold() = default;
    ~PageHold();
    PageHold(const PageHold&) = delete;
    PageHold& operator=(const PageHold&) = delete;

    CLPPhysicalPage& operator*() const { return *m_page; }
    CLPPhysicalPage* operator->() const { return m_page; }
    // Gives the lock back now; a failure is passed on.
    void Release();

    // The object's parent, which must be a physical page. A parent id of 0, an id that names no
    // object (the object then forgets its parent, in memory only) or one that names no physical
    // page fails with L_ERROR_OBJID "Parent PhysicalPage not exist".
    void OpenParent(CVantuObject& child);
    // The first physical page on the object's chain of parents (a cell: table, zone, page). The
    // walk stops after a few steps or at an id met before, so that a damaged file cannot make it
    // loop; every failure is L_ERROR_OBJID "Parent PhysicalPage not exist" naming the object's
    // parent.
    void OpenAbove(CVantuObject& child);
    // The physical page that the page header of the object's file names (the objects of a
    // paragraph's text: text lines, cross references, field codes). No header, a header that names
    // no page or a page that cannot be opened fails with L_ERROR_OBJID "Parent PhysicalPage not
    // exist".
    void OpenOfFile(CVantuObject& object);

private:
    void Hold(CVantuObjList* table, uint32_t localId, CVantuObject* object, bool locked = true);

    CVantuObjList* m_table = nullptr;
    uint32_t m_localId = 0;
    CLPPhysicalPage* m_page = nullptr;
    bool m_locked = false; // the hold took a lock of its own, which it gives back
};

// The label of the shape line in the dumps of zones, tables, cells and word infos.
inline constexpr char kShapeDumpLabel[] =
    "Shape ((top,left,bottom,right),numberOfRect[{(top,left,bottom,right)}],): \n";

// The two offset anchors that stand for an object's letter range {begin, end}; key 0 means none.
// Every operation works on the page the caller holds open.
struct AnchorPair {
    uint32_t begin = 0;
    uint32_t end = 0;

    bool IsSet() const { return begin != 0 || end != 0; }
    // Replaces the anchors by new ones at range.first and range.last. The writable file, both
    // positions (0 to the page's letter count; first above last is accepted) and the old anchors
    // are checked first; with a word info's local id the page's word-info list records the new keys
    // once they exist, before the old anchors go. Any failure leaves the object's keys, the page's
    // anchors and its list as they were.
    void Replace(CLPPhysicalPage& page, _LS_COUNTRANGE range, uint32_t wordInfoLocalId = 0);
    // {-1, -1}, then the position of each anchor that is set.
    void Read(CLPPhysicalPage& page, _LS_COUNTRANGE* out) const;
    // Removes the anchors that are set from the page and clears their keys.
    void Remove(CLPPhysicalPage& page);
    // As Remove, for an object that goes away anyway: anchors the page does not hold are skipped
    // and nothing is raised.
    void Discard(CLPPhysicalPage& page) noexcept;

    // The same for the object `holder` that keeps the anchors, on its page held open for the call:
    // its parent (kParent: zones, word infos) or the first page above it (kAbove: cells). A change
    // marks the holder modified; ReadOn refuses a null `out` before it looks for the page.
    enum Reach { kParent, kAbove };
    void ReplaceOn(CVantuObject& holder, Reach reach, _LS_COUNTRANGE range);
    void ReadOn(CVantuObject& holder, Reach reach, _LS_COUNTRANGE* out) const;
    void RemoveOn(CVantuObject& holder, Reach reach);
};

} // namespace vantu

class CLPZone : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PZONE;

    // A new zone under the page `parentLocalId` with the new-zone values; the caller gives it its
    // id, locks it and enters it in the page's zone list.
    CLPZone(CVantuObjList* table, uint32_t parentLocalId);
    // The load form used by the object factory.
    CLPZone(CVantuObjList* table, CLObjData& record);
    // The factory's check: the load form's reader with sinks that keep nothing.
    static void CheckRecord(CVantuObjList& table, CLObjData& record);
    ~CLPZone() override;

    int32_t OpenPZone();
    int32_t ClosePZone();
    // Releases the zone's anchors, then deletes the zone with its table (its image and logical
    // object stay); the zone is gone afterwards.
    void DeletePZone();

    void SetType(_LE_ZONETYPE type);
    void GetType(_LE_ZONETYPE* type);
    void SetOrigin(_LE_ZONEORIGIN origin);
    void GetOrigin(_LE_ZONEORIGIN* origin);
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    // Only the local-id part of the identifier is kept; the object is neither opened nor checked.
    void SetPImageId(_LS_OBJID image);
    _LS_OBJID GetPImageId(_LS_OBJID* image);
    void SetRange(_LS_COUNTRANGE range);
    void GetRange(_LS_COUNTRANGE* range);
    // A new table for the zone, left open once; a table the zone had is deleted first (its cells
    // stay in the file).
    _LS_OBJID AddPTable();
    _LS_OBJID GetPTableId(_LS_OBJID* table);
    void SetLanguage(LANGUAGES language);
    void GetLanguage(LANGUAGES* language);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetAppZoneId(int32_t appZoneId);
    void GetAppZoneId(int32_t* appZoneId);
    void SetLObjId(_LS_OBJID logicalObject);
    _LS_OBJID GetLObjId(_LS_OBJID* logicalObject);
    void SetRODNumber(uint32_t number);
    void GetRODNumber(uint32_t* number);
    void SetSectionNumber(uint32_t number);
    void GetSectionNumber(uint32_t* number);
    void SetWholePara(uint32_t wholePara);
    void GetWholePara(uint32_t* wholePara);
    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);
    void SetFilter(uint32_t filter);
    void GetFilter(uint32_t* filter);
    void SetControlBits(uint32_t bits);
    void GetControlBits(uint32_t* bits);
    void SetFillingMethod(uint32_t method);
    void GetFillingMethod(uint32_t* method);
    void SetRecognitionModule(uint32_t module);
    void GetRecognitionModule(uint32_t* module);
    // An empty string empties the name; the zone is marked modified either way. The getters hand
    // out a terminated copy in the calling thread's result buffer.
    void SetUserDictionarySectionName(const VWCHAR* name);
    void GetUserDictionarySectionName(const VWCHAR** name);
    void SetZoneName(const VWCHAR* name);
    void GetZoneName(const VWCHAR** name);

    // The zone's table leaves it (its deletion or cut): the table field is cleared. Another id is
    // L_FERROR_INTERNAL "Wrong Table Id" and changes nothing.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    // Deletes the zone's table, when it has one.
    void DeleteChildren() override;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    // For the page, the debugging aids and tests.
    uint32_t GetTableLocalId() const { return m_table; }
    const vantu::AnchorPair& Anchors() const { return m_anchors; }

    // ---- the zone's region of its page image (LPZone_Image.cpp) -----------------------------------
    // GetImgInfo, SaveToFile and GetImgArea work on the zone image: the cut of the zone's bounding
    // rectangle at the page image's own resolution and pixel form, made by the first of them and
    // kept until the zone object is destroyed, so later changes of the shape or the image do not
    // change it. GetHImg, GetShapeHImg and SaveShapeToFile cut the page image afresh each time. A
    // zone without an image, or whose image no longer exists, is L_ERROR_OBJID "Image not exist"
    // (the image field is then cleared in memory). The `unused` values play no part.
    void GetImgInfo(IMG_INFO* info);
    void SaveToFile(const VWCHAR* path, uint32_t format, uint32_t unused, uint32_t bitsPerPixel,
                    uint32_t palette);
    void GetImgArea(IMG_INFO* info, void** pixels, void** paletteOut, uint32_t unused, uint32_t bitsPerPixel,
                    uint32_t palette, uint32_t format1, uint32_t format2, uint32_t format3);
    void FreeImgArea(void* pixels);
    void GetHImg(HIMAGE* image, uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette);
    void GetShapeHImg(HIMAGE* image, uint32_t resolution, uint32_t bitsPerPixel, uint32_t palette,
                      uint32_t colour);
    void SaveShapeToFile(const VWCHAR* path, uint32_t format, uint32_t resolution, uint32_t bitsPerPixel,
                         uint32_t palette, uint32_t colour);
    HIMAGE ZoneImage() const { return m_zoneImage; }

private:
    void MakeZoneImage();
    // The zone's image with one lock more; see the image operations above for its failures.
    CLPImage& OpenPImage();
    // A copy of the zone image in the chosen pixel form, into *out.
    void ConvertZoneImage(HIMAGE* out, uint32_t bitsPerPixel, uint32_t palette);
    // Frees the zone image; a failure is logged and recorded, never raised.
    void FreeZoneImage() noexcept;
    // The identifier of a local id of the zone's file, also stored through `out` (not null).
    _LS_OBJID GiveId(uint32_t localId, _LS_OBJID* out);
    void SetName(std::u16string& field, const VWCHAR* name);
    void GetName(const std::u16string& field, const VWCHAR** name);
    // The zone's table with one lock more, null when the field names no table.
    CVantuObject* OpenTable();

    // The fields behind the base part, in their stored order, read into the zone by the load form
    // and into sinks by the check (`Zone` names its fields as the zone does).
    template <class Zone> static void ReadFields(CLObjData& record, Zone& zone);

    _LE_ZONETYPE m_zoneType = L_ZONE_TEXT;
    vantu::OwnedShape m_shape;
    uint32_t m_image = 0;
    vantu::AnchorPair m_anchors;
    uint32_t m_table = 0;
    LANGUAGES m_language = LANG_NO;
    _LE_ZONEORIGIN m_origin = L_ZO_AUTODETECT;
    uint32_t m_backgroundColor = 0xFF000002u;
    int32_t m_appZoneId = -1;
    uint32_t m_logicalObject = 0;
    uint32_t m_rodNumber = 0;
    uint32_t m_sectionNumber = 0;
    uint32_t m_wholePara = 0;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
    uint32_t m_filter = 31;
    uint32_t m_controlBits = 0;
    uint32_t m_fillingMethod = 0;
    uint32_t m_recognitionModule = 0;
    std::u16string m_userDictionarySection;
    std::u16string m_zoneName;
    HIMAGE m_zoneImage = nullptr; // not stored
};

// Registers the load forms of the zone, table, cell and word info (types 5, 7, 8, 10).
void RegisterPhysicalZoneClasses(vantu::ObjectFactory& factory);
