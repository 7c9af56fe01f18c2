// The field helpers every object family uses: plain stored fields, owned shapes, stored
// references, the decoration block of containers, the record's version rule, the text dump and the
// life operations of an object (open, close, save).
//
// Plain stored fields use the getter and setter pair of core/PlainField.h (V_FIELD and its halves,
// SetField, GetField, RequireArg); this header brings them in with the rest.
//
// Version rule: a field that exists from file version T on is written and read only when
// VersionAtLeast(version, T) (record.AtLeast(T)); 0xFFFFFFFF counts as the oldest. A loader gives a
// field its record lacks the value a new object of the class gets, unless the class names another.
//
// Stored references come in two kinds:
//   - page-relative (anchors of areas, framed boxes and rule lines, a paragraph's previous and next
//     paragraph): StorePageRelative keeps the page part as 0 when it is the holder's page; the
//     slot is kept as given. ReadPageRelative completes a non-null identifier with the holder's slot
//     (and page for a page part of 0), and an identifier whose object is gone comes back null and
//     is cleared in the holder, without marking it modified.
//   - whole (previous and next article or group, a group's document attribute, a cross reference's
//     target, a paragraph's document attribute): stored as given; ReadWhole gives it back with the
//     holder's slot when it is not null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "VantuRecords.h"
#include "VantuTypes.h"
#include "codec/LObjData.h"
#include "core/PlainField.h"
#include "core/VantuObject.h"

class CLLocalIdList;

namespace vantu {

// ---- names ------------------------------------------------------------------------------------------
// A name is stored as a u32 count and 2 bytes a unit: the most units a record holds beside the
// object's part.
inline constexpr uint64_t kMaxNameUnits = RecordEntriesMax(kRecordBaseBytes + 4, sizeof(VWCHAR));
// Copies the zero-terminated text (an empty one empties the name); a null text is
// L_ERROR_PARAMETER naming the holder and is never read, a longer one than kMaxNameUnits "too many
// name units for one record ...". The caller checks writability first.
void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID owner);
// Empties the calling thread's result buffer and hands out a terminated copy of the text there,
// valid until the thread's next such call; a null out pointer is L_ERROR_PARAMETER.
void NameToResultBuffer(const std::u16string& text, const VWCHAR** out, _LS_OBJID owner);
// The same for a text that holds no zero unit, handed out whole without being measured.
void PlainTextToResultBuffer(const std::u16string& text, const VWCHAR** out, _LS_OBJID owner);

// ---- owned shapes -------------------------------------------------------------------------------------
// How a shape's getter hands its rectangles out.
enum class ShapeOut {
    // For a count of 1 or more the calling thread's result buffer is emptied and the rectangles
    // copied into it; otherwise the array pointer is null and the buffer is left alone (containers'
    // shape, the paragraph's shapes).
    kNullWhenEmpty,
    // The buffer is always emptied and the array pointer is its position, with the rectangles
    // copied in for a count of 1 or more (containers' original shape).
    kBufferAlways,
};

// A shape that owns its rectangles: the bounding rectangle, the count and, for a count of 1 or
// more, that many rectangles. A count of 0 or less holds no rectangles, and no getter ever copies
// any for it (the count itself is kept and given back as it is).
class OwnedShape {
public:
    // Stored as the bounding rectangle, the i32 count and 16 bytes a rectangle: beside the
    // object's part a record holds no more than kMaxRects of them.
    static constexpr uint64_t kMaxRects =
        RecordEntriesMax(kRecordBaseBytes + sizeof(tagRECT) + 4, sizeof(tagRECT));
    // Takes the bound and the count as given and a copy of the rectangles when the count is 1 or
    // more; a null array with rectangles to copy is L_ERROR_PARAMETER, more rectangles than
    // kMaxRects "too many shape rectangles for one record ...", nothing changed.
    void Set(const _LS_SHAPE& shape, _LS_OBJID owner);
    void Get(_LS_SHAPE* out, _LS_OBJID owner, ShapeOut how = ShapeOut::kNullWhenEmpty) const;
    // The shape with its array pointing at the object's own copy (for dumps and tests).
    _LS_SHAPE View() const;
    void Write(CLObjData& buffer) const;
    bool Read(CLObjData& buffer);

private:
    tagRECT m_bound{};
    int32_t m_count = 0;
    std::vector<tagRECT> m_rects;
};

// The sinks of a record's check for the fields its load form keeps in an OwnedShape or a text:
// the same readers' checks, nothing kept.
struct PassedShape {
    bool Read(CLObjData& buffer) { return buffer.PassShape(); }
};
struct PassedText {};
inline bool ReadText(CLObjData& buffer, std::u16string& text) { return buffer.ReadWString(text); }
inline bool ReadText(CLObjData& buffer, PassedText&) { return buffer.PassWString(); }
// A list of local ids as ReadLocalIdList reads it, kept nowhere.
struct PassedIdList {};
inline bool ReadLocalIdList(CLObjData& buffer, PassedIdList&) {
    uint32_t spare = 0;
    return buffer.ReadSpareList(LocalIdCodec{}, spare, KeepNothing{});
}
// A stored array read entry by entry into `at(i)` once its size is taken, kept nowhere.
template <class Entry> struct PassedArray {
    Entry passed{};
    void resize(size_t) {}
    Entry& operator[](size_t) { return passed; }
};

// ---- stored references --------------------------------------------------------------------------------
_LS_OBJID StorePageRelative(const CVantuObject& holder, _LS_OBJID id);
// `stored` must be an aligned variable: the identifier of a packed record (_LS_ANCHOR) is copied
// out, passed, and written back.
_LS_OBJID ReadPageRelative(const CVantuObject& holder, _LS_OBJID& stored);
_LS_OBJID ReadWhole(const CVantuObject& holder, _LS_OBJID stored);

// ---- the decoration block (areas, framed boxes) --------------------------------------------------------
// Each side given with a style other than L_LS_NOSET replaces the stored side (style, width and
// colour together); a side given with L_LS_NOSET keeps the stored one.
void MergeBorder(_LS_BORDER& stored, const _LS_BORDER& given);
// A negative side is L_ERROR_PARAMETER "negative margins" (nothing is stored by the caller then).
void CheckDistance(const _LS_MARGIN& distance, _LS_OBJID owner);

// ---- text dumps -----------------------------------------------------------------------------------------
// Appends to a dump: the text already in the buffer stays, and every piece follows the dump
// functions' rule for the room left.
class DumpOut {
public:
    DumpOut(char* buffer, size_t size);
    bool Ok() const { return m_buffer != nullptr; }
    // "********** <name> **********" and a new line.
    DumpOut& Banner(const char* className);
    DumpOut& Text(const char* text);
    // The label, the value and a new line.
    DumpOut& UInt(const char* label, uint32_t value);
    DumpOut& Int(const char* label, int32_t value);
    DumpOut& Name(const char* label, const char* name);
    DumpOut& Color(const char* label, uint32_t color);
    DumpOut& Bool(const char* label, uint32_t value);
    DumpOut& Margin(const char* label, const _LS_MARGIN& margin);
    DumpOut& Shape(const char* label, const _LS_SHAPE& shape);
    DumpOut& Anchor(const char* label, const _LS_ANCHOR& anchor);
    DumpOut& IdList(const char* label, const CLLocalIdList& list);
    DumpOut& ObjId(const char* label, _LS_OBJID id);
    // "Label: (top , bottom , left , right" without a closing parenthesis, then a new line.
    DumpOut& BorderOpen(const char* label, const _LS_BORDER& border);
    // For each set bit of 1, 2, 4, 8: "|" and the corner's name; the name of 0 when none is set;
    // then ", " and the radius; then a new line.
    DumpOut& RoundCorner(const char* label, const _LS_ROUNDCORNER& corner);
    // The corner's name, ", ", the size.
    DumpOut& Shadow(const char* label, const _LS_SHADOW& shadow);
    // The pattern type's name, ", ", the colour.
    DumpOut& Pattern(const char* label, const _LS_PATTERN& pattern);
    char*& Buffer() { return m_buffer; }
    size_t* Remaining() { return &m_remaining; }

private:
    char* m_buffer;
    size_t m_remaining;
};

// ---- object life ------------------------------------------------------------------------------------------
// One lock more / less through the object's table; the new lock count.
int32_t OpenObject(CVantuObject& object);
int32_t CloseObject(CVantuObject& object);
// Takes the object out of its parent's list (its children stay with it) and parks its identifier
// for an insert-this or L_GetFromScratch. A read-only file refuses it first (L_ERROR_READONLY).
void SaveObject(CVantuObject& object);

} // namespace vantu
