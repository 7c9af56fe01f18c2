// The output section (type 47): the unit of page layout of an output document, which makes it and
// keeps it in its section list.
//
// Besides its content list and box list (LOContainer.h; a section's content list also takes flow
// boxes) it carries the page setup: page size, margins, text columns with the line between them,
// the section start, the positions of headers and footers, six header/footer slots (first, odd
// and even page, for headers and for footers), grid values, double-sided printing, the name of the
// file it is exported to, background colour, first page number, text direction and two line
// numbering records.
//
// Header and footer slots hold local ids of header/footer objects (type 42) whose parent is this
// section; a slot is set only to such an object (or emptied). An object a slot lets go of is
// deleted once no slot at all names it any more; a slot naming an object that is gone is simply
// replaced. When a header/footer object leaves the section (its own deletion or save) every slot
// naming it is emptied. Deleting the section deletes its header/footer objects with its content.
//
// Columns. Without stored sizes a section has one column as wide as the page minus both margins,
// computed when asked. Equal columns are computed once, in 64-bit arithmetic: a result that does
// not fit the page or a 32-bit value is refused ("too big column size"); a single equal column
// stores no sizes.
//
// Stored record after the base part: content list, box list, margins, i32 column count and the
// columns, line between columns, page size, u32 section start, i32 header and footer positions, the
// six slots (first, odd, even header; first, odd, even footer), u32 different first page, i32 grid
// count and the grids, u32 double side, the output file name (16-bit from version 0x2000, UTF-8
// below and for 0xFFFFFFFF), u32 background; from 0x1010 u32 start page number and text direction;
// from 0x1020 the line numbering (12 bytes) and its output form (68 bytes). Counts are checked
// against what the record holds before anything is allocated.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "VantuRecords.h"
#include "output/LOContainer.h"

namespace vantu {
class ObjectFactory;
}

class CLOSection : public CLOContainer {
public:
    static constexpr uint32_t kObjType = 47;
    static constexpr uint32_t kHdrFooterType = 42;

    CLOSection(CVantuObjList* table, uint32_t parentLocalId);
    CLOSection(CVantuObjList* table, CLObjData& record);
    ~CLOSection() override;

    void Dump(char* buffer, size_t size) override;
    // 42: every slot naming the object is emptied; the rest as every output container.
    void RemoveChild(uint32_t childType, uint32_t childLocalId) override;
    void DeleteChildren() override;
    void Write(CLObjData& buffer) override;

    int32_t OpenSection();
    int32_t CloseSection();
    void DeleteSection();
    void Save();
    void InsertThisFlowBox(_LS_OBJID after) { InsertThisContent(after); }

    void SetStartProperty(_LE_SECTIONSTART value);
    void GetStartProperty(_LE_SECTIONSTART* value);
    void SetHdrPosition(int32_t value);
    void GetHdrPosition(int32_t* value);
    void SetFooterPosition(int32_t value);
    void GetFooterPosition(int32_t* value);

    // ---- headers and footers ----------------------------------------------------------------------
    enum class Slots { kHeader = 0, kFooter = 3 };
    // A new header/footer object made by `make`, opened once for the caller and put into the slots
    // of `which` (0: none). The first-page slot is refused while the section has no different first
    // page; a refused creation leaves no object behind.
    _LS_OBJID CreateHdrFooter(Slots kind, uint32_t which, vantu::ChildList::Make make);
    // `which`: 1 first page, 2 odd pages, 4 even pages (other bits ignored); a null object empties.
    void SetHdrFooter(Slots kind, uint32_t which, _LS_OBJID object);
    // `which` must be exactly 1, 2 or 4.
    void GetHdrFooter(Slots kind, uint32_t which, _LS_OBJID* object);
    void SetDifferentHdrFooterFirstPage(uint32_t flag);
    void IsDifferentHdrFooterFirstPage(uint32_t* flag);
    void IsDifferentHdrFooterOddEvenPage(uint32_t* flag);

    // ---- page setup -----------------------------------------------------------------------------------
    void SetPageSize(_LS_PAGESIZE value);
    void GetPageSize(_LS_PAGESIZE* value);
    void SetColumns(int32_t count, const _LS_COLUMNSIZE* columns);
    void SetEqualTextColumns(int32_t count, int32_t width);
    void GetColumns(int32_t* count, const _LS_COLUMNSIZE** columns);
    void SetMargins(_LS_MARGIN value);
    void GetMargins(_LS_MARGIN* value);
    void SetLineType(_LS_LINEATTR value);
    void GetLineType(_LS_LINEATTR* value);
    // The values copied; a negative count is "negative number of grid", more values than a record
    // holds beside its object's part and their i32 count "too many grid values for one record ...".
    static constexpr uint64_t kMaxGrids =
        vantu::RecordEntriesMax(vantu::kRecordBaseBytes + 4, sizeof(int32_t));
    void SetGrid(const int32_t* values, int32_t count);
    void GetGrid(const int32_t** values, int32_t* count);
    void SetDoubleSide(uint32_t value);
    void GetDoubleSide(uint32_t* value);
    void SetOutputFileName(const VWCHAR* name);
    void GetOutputFileName(const VWCHAR** name);
    void SetBackgroundColor(uint32_t value);
    void GetBackgroundColor(uint32_t* value);
    void SetStartPageNumber(uint32_t value);
    void GetStartPageNumber(uint32_t* value);
    void SetTextDirection(_LE_TEXTDIRECTION value);
    void GetTextDirection(_LE_TEXTDIRECTION* value);
    void SetLineNumbering(_LS_LINENUMBERINGATTR value);
    void GetLineNumbering(_LS_LINENUMBERINGATTR* value);
    void SetOLineNumbering(_LS_OLINENUMBERINGATTR value);
    void GetOLineNumbering(_LS_OLINENUMBERINGATTR* value);

private:
    int64_t AvailableWidth() const;
    // Deletes the header/footer object `local` when it exists and no slot names it.
    void DropIfUnnamed(uint32_t local);

    _LS_MARGIN m_margins{};
    std::vector<_LS_COLUMNSIZE> m_columns;
    _LS_LINEATTR m_lineBetweenColumns{};
    _LS_PAGESIZE m_pageSize{};
    _LE_SECTIONSTART m_sectionStart{};
    int32_t m_headerPosition = 360;
    int32_t m_footerPosition = 360;
    // First, odd, even header; first, odd, even footer.
    std::array<uint32_t, 6> m_slots{};
    uint32_t m_differentFirstPage = 0;
    std::vector<int32_t> m_grids;
    uint32_t m_doubleSide = 0;
    std::u16string m_outputFileName;
    uint32_t m_backgroundColor = 0xFF000002u;
    uint32_t m_startPageNumber = 0;
    _LE_TEXTDIRECTION m_textDirection{};
    _LS_LINENUMBERINGATTR m_lineNumbering{};
    _LS_OLINENUMBERINGATTR m_oLineNumbering{};
};

// Registers the class of type 47 with the object factory.
void RegisterSectionClasses(vantu::ObjectFactory& factory);
