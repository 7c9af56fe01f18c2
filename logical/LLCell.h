// A cell of a logical table (object type 15): a table cell (blocks/TableCell.h) whose content is
// the paragraphs and pictures of the logical page, in reading order (the paragraph-like list).
//
// Its insert-this is type-blind and gives the parked identifier back when it refuses (the logical
// paste rule of vantu::ChildList).
#pragma once

#include <cstdint>

#include "blocks/TableCell.h"

namespace vantu {
class ObjectFactory;
}

class CLLCell : public CLTableCell {
public:
    static constexpr uint32_t kObjType = OBJTYP_LCELL;
    static constexpr Kind kKind{OBJTYP_LCELL, "LLCell", "CLLCell", vantu::kLogical,
                                vantu::ListCore::kAnyType};

    // A new cell of the table `parentLocalId` covering the given rows and columns; the table gives
    // it its id and its slot.
    CLLCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols)
        : CLTableCell(table, kKind, parentLocalId, rows, cols) {}
    // The load form used by the object factory.
    CLLCell(CVantuObjList* table, CLObjData& record) : CLTableCell(table, kKind, record) {}

    int32_t OpenLCell() { return OpenCell(); }
    int32_t CloseLCell() { return CloseCell(); }

    // ---- the paragraph-like list: paragraphs (26) and pictures (28) ---------------------------------
    vantu::ChildList Parlike() { return Content(); }
    void AddLParalikeId(uint32_t localId) { AddContentId(localId); }
    CLLocalIdList& ParlikeList() { return ContentList(); }

    void ResetLinks() override;
};

namespace vantu {
// Registers the load forms of the logical table and its cell.
void RegisterLogicalTableClasses(ObjectFactory& factory);
} // namespace vantu
