// A cell of a physical table (object type 8): the block of grid slots it covers, its outline on
// the page, its background colour, its text direction and the range of page letters it holds.
//
// Only its table makes cells: one per slot when the grid is completed, one per merge. The cell's
// parent is its table, whose parent is a zone, whose parent is the physical page; the cell goes up
// that chain to keep its letter range as two offset anchors of the page, which follow every letter
// edit of the page. A chain that does not reach a page within a few steps (a damaged file) is
// L_ERROR_OBJID "Parent PhysicalPage not exist". SetRange checks the writable file and both
// positions (0 to the letter count) before anything changes, so a refused range keeps the old one.
// A cell without anchors reads {-1, -1}. The row and column ranges are inclusive; a cell is merged
// when it covers more than one slot.
//
// Stored record after the base part: shape; row range; column range; u32 background colour; from
// 0x1010 u32 text direction; from 0x1030 u32 begin key and u32 end key (thresholds never apply to
// 0xFFFFFFFF). A cell of an older file loads with L_TD_DEFAULT and no anchors, and is written back
// in its old layout.
//
// Changes refuse a read-only file with L_ERROR_READONLY "Can't Modify object" first. Failures pass
// on stamped with this unit; anything else becomes L_FERROR_INTERNAL.
#pragma once

#include <cstddef>
#include <cstdint>

#include "VantuEnums.h"
#include "VantuRecords.h"
#include "core/VantuObject.h"
#include "physical/LPZone.h"

class CLPCell : public CVantuObject {
public:
    static constexpr uint32_t kObjType = OBJTYP_PCELL;

    // A new cell of the table `parentLocalId` covering the given slots: empty shape, background 0,
    // L_TD_DEFAULT, no anchors.
    CLPCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols);
    // The load form used by the object factory.
    CLPCell(CVantuObjList* table, CLObjData& record);
    ~CLPCell() override;

    int32_t OpenPCell();
    int32_t ClosePCell();
    void SetShape(_LS_SHAPE shape);
    void GetShape(_LS_SHAPE* shape);
    void GetRowRange(_LS_COUNTRANGE* rows);
    void GetColRange(_LS_COUNTRANGE* cols);
    void SetRowRange(_LS_COUNTRANGE rows);
    void SetColRange(_LS_COUNTRANGE cols);
    void IsMerged(uint32_t* merged);
    void SetBackgroundColor(uint32_t color);
    void GetBackgroundColor(uint32_t* color);
    void SetTextDirection(_LE_TEXTDIRECTION direction);
    void GetTextDirection(_LE_TEXTDIRECTION* direction);
    void SetRange(_LS_COUNTRANGE range);
    void GetRange(_LS_COUNTRANGE* range);

    // Releases the cell's anchors before it is deleted.
    void DeleteChildren() override;
    // For a cell that its table replaces: gives whatever anchors the page still holds back and
    // clears the keys; never fails (a cell cut off from its page keeps nothing to give back).
    void DiscardAnchors() noexcept;
    void Dump(char* buffer, size_t size) override;
    void Write(CLObjData& buffer) override;

    const vantu::AnchorPair& Anchors() const { return m_anchors; }

private:
    vantu::OwnedShape m_shape;
    _LS_COUNTRANGE m_rows{};
    _LS_COUNTRANGE m_cols{};
    uint32_t m_backgroundColor = 0;
    _LE_TEXTDIRECTION m_textDirection = L_TD_DEFAULT;
    vantu::AnchorPair m_anchors;
};
