// A cell of an output table (object type 41): a table cell (blocks/TableCell.h) whose content is
// the output paragraphs, pictures and tables laid out in it, in reading order.
//
// Only its table makes a cell (the fill of a complete grid and every merge); no exported function
// creates, deletes, cuts or moves one or changes its ranges. An insert-this takes the parked object
// of the same output document when it is a paragraph (44), a picture (45) or a table (48) and does
// not stand above the cell; the attempt consumes the parked identifier, also when it is refused.
#pragma once

#include <cstdint>

#include "blocks/TableCell.h"

class CLOCell : public CLTableCell {
public:
    static constexpr uint32_t kObjType = OBJTYP_OCELL;
    static constexpr uint64_t kContentTypes =
        vantu::ListCore::TypeBit(44) | vantu::ListCore::TypeBit(45) | vantu::ListCore::TypeBit(48);
    static constexpr Kind kKind{kObjType, "LOCell", "CLOCell", vantu::kPhysical, kContentTypes};

    // A new cell of the table `parentLocalId` covering the given rows and columns.
    CLOCell(CVantuObjList* table, uint32_t parentLocalId, _LS_COUNTRANGE rows, _LS_COUNTRANGE cols)
        : CLTableCell(table, kKind, parentLocalId, rows, cols) {}
    // The load form used by the object factory.
    CLOCell(CVantuObjList* table, CLObjData& record) : CLTableCell(table, kKind, record) {}
};
