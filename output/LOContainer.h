// What the output containers share: a section, a box and an output header/footer each keep a
// content list (paragraphs, pictures, tables and, for a section, flow boxes, in reading order) and
// a box list (positioned boxes and rule lines, each placed relative to a paragraph, LBoxList.h).
//
// The content list is an owning vantu::ChildList. Adding a kind of child is one line in the
// family: `_LS_OBJID AddPar() { return AddContent<CLOPara>(); }`. A paste (insert-this) takes only
// the kinds the container lists (a section: 40, 44, 45, 48; the others: 44, 45, 48) and never an
// object that stands above the container.
//
// The box list. New children are made with the container as parent, opened once for the caller
// and entered with their relative-to paragraph; a paste takes a box (40) or rule line (46) and
// enters it as the kind the call names. Walks over the box list have two modes, chosen by the last
// InitBoxRuleLineIterator of the container (whatever iterator it was given):
//   - over all entries (no paragraph): from the cursor, the next (previous) entry of the kind asked
//     for, the cursor moving past it;
//   - restricted to a paragraph: the container keeps the entry the next call hands out; each call
//     hands it out and prepares the following entry of the kind relative to the same paragraph.
//     A prepared entry that left the list in between is not handed out: the walk ends there.
// The iterator operations record the warning "Object Not Opend" when the caller has not opened the
// container, and go on.
//
// Deleting the container deletes everything it lists, rule lines included, each through its own
// Delete: nothing stays behind in the file with a parent that is gone.
#pragma once

#include <cstdint>
#include <vector>

#include "VantuRecords.h"
#include "VantuTypes.h"
#include "blocks/ChildList.h"
#include "blocks/LBoxList.h"
#include "codec/LObjData.h"
#include "core/LLocalIdList.h"
#include "core/VantuObject.h"

class CLOContainer : public CVantuObject {
public:
    static constexpr uint32_t kBoxType = 40;
    static constexpr uint32_t kParaType = 44;
    static constexpr uint32_t kPictureType = 45;
    static constexpr uint32_t kRuleLineType = 46;
    static constexpr uint32_t kTableType = 48;
    static constexpr uint64_t kContentTypes = vantu::ListCore::TypeBit(kParaType) |
                                              vantu::ListCore::TypeBit(kPictureType) |
                                              vantu::ListCore::TypeBit(kTableType);

    // ---- the content list ---------------------------------------------------------------------------
    vantu::ChildList Content() { return vantu::ChildList(*this, m_content, m_unit); }
    template <class T> _LS_OBJID AddContent() { return Content().Add<T>(); }
    template <class T> _LS_OBJID InsertContent(_LS_OBJID after) { return Content().Insert<T>(after); }
    // The parked object after `after` (first for a null one), when it is a kind this container lists.
    void InsertThisContent(_LS_OBJID after);

    // ---- the box list ---------------------------------------------------------------------------------
    // A new box (ruleLine false) or rule line made by `make`, relative to `relativeToPar` (null: none).
    _LS_OBJID NewInBoxList(vantu::ChildList::Make make, bool ruleLine, _LS_OBJID relativeToPar);
    template <class T> _LS_OBJID AddToBoxList(_LS_OBJID relativeToPar) {
        return NewInBoxList(vantu::ChildList::MakeChild<T>, T::kObjType == kRuleLineType, relativeToPar);
    }
    // The parked box or rule line, entered as the kind named; `after` is only a position hint.
    void InsertThisBoxEntry(_LS_OBJID after, _LS_OBJID relativeToPar, bool ruleLine);

    enum class Kind { kBox, kRuleLine, kEither };
    void CreateBoxRuleLineIterator(L_ITERATOR* handle);
    void DeleteBoxRuleLineIterator(L_ITERATOR handle);
    void InitBoxRuleLineIterator(_LS_OBJID relativeToPar, L_ITERATOR handle, int32_t fromEnd);
    // The next (previous) entry of the walk; `type` (40 or 46) only for kEither, may be null.
    void StepBoxList(Kind kind, bool forward, _LS_OBJID* id, L_OBJTYPE* type, L_ITERATOR handle);
    void NextHeadBoxId(_LS_OBJID* id, L_ITERATOR handle);
    void ChangeBoxRuleLineOrder(_LS_OBJID first, _LS_OBJID second);
    void GetNumberOfBoxEntries(Kind kind, uint32_t* count);

    // ---- what boxes, rule lines, paragraphs and tables ask their container (bare local ids) -------
    void SetRelativeToParId(uint32_t id, uint32_t paragraph);
    void GetRelativeToParId(uint32_t id, uint32_t* paragraph);
    void InitRelativeIterator(uint32_t paragraph, uint32_t* first, L_ITERATOR handle);
    void NextRelativeId(uint32_t id, uint32_t* next, uint32_t* type, L_ITERATOR handle);
    void GetNumberOfRelative(uint32_t paragraph, uint32_t* count);

    // 40: the content list when it holds the id, else the box list; 44, 45, 48: the content list;
    // 46: the box list; other types: nothing. The container is marked modified.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;

    const CLLocalIdList& ContentList() const { return m_content; }
    const CLBoxList& BoxList() const { return m_boxes; }

protected:
    // `contentTypes`: the kinds the content list takes in by a paste.
    CLOContainer(CVantuObjList* table, uint32_t type, uint32_t parentLocalId, const char* unit,
                 uint64_t contentTypes);
    CLOContainer(CVantuObjList* table, uint32_t type, CLObjData& record, const char* unit,
                 uint64_t contentTypes);

    CLLocalIdList m_content;
    CLBoxList m_boxes;

private:
    const char* m_unit;
    uint64_t m_contentTypes;
    // The restricted walk: its paragraph (0: the walk covers every entry) and the entry the next
    // call hands out. Never stored.
    uint32_t m_walkParaId = 0;
    uint32_t m_walkCurrentId = 0;
};

// Text columns of a section or a box: sizes stored as given, or none, which stands for one column
// of the whole available width (a section's page or a box's width less the two margins).
namespace vantu {

// The stored columns: an i32 count, 8 bytes a column, then the line between the columns. A record
// holds them beside its object's part, so no section or box has more than kMaxColumns columns.
inline constexpr uint64_t kColumnBytes = sizeof(_LS_COLUMNSIZE);
inline constexpr uint64_t kMaxColumns =
    RecordEntriesMax(kRecordBaseBytes + 4 + sizeof(_LS_LINEATTR), kColumnBytes);

// Sizes as given (`count` of them, copied), the last one with no space after; 0 drops them. A
// negative count is "negative number of column", a null array for a positive count
// L_ERROR_PARAMETER, more than kMaxColumns "too many columns for one record ..."; nothing changes
// then. The holder's read-only test and mark are done here.
void SetColumnSizes(CVantuObject& holder, std::vector<_LS_COLUMNSIZE>& columns, int32_t count,
                    const _LS_COLUMNSIZE* given);
// `count` columns of `width` spread over `available`, the spaces equal and the last column taking
// what the division leaves. Computed in 64-bit arithmetic: "negative column number" for a count
// below 1, "too big column size" when the columns do not fit, when there are more of them than
// `available` has units (whatever the width), or when a size leaves the 32-bit range; past those,
// more than kMaxColumns is "too many columns for one record ...", as a caller sets the width. A
// single column is the implicit one: no sizes are stored for it.
void SetEqualColumns(CVantuObject& holder, std::vector<_LS_COLUMNSIZE>& columns, int64_t available,
                     int32_t count, int32_t width);
// A copy of the sizes in the calling thread's result buffer; without sizes one column
// {available, 0} ("too big column size" when `available` leaves the 32-bit range).
void GetColumnSizes(const CVantuObject& holder, const std::vector<_LS_COLUMNSIZE>& columns, int64_t available,
                    int32_t* count, const _LS_COLUMNSIZE** out);

} // namespace vantu
