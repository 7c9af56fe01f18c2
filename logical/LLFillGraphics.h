// The fill graphics of a form (object type 60): a graphic area of the form, with the frame
// decoration and the tab order of the form fields but no letters, no group chain and no walks
// (see LLFormField.h, which implements it with the fields).
#pragma once

#include "logical/LLFormField.h"

class CLLFillGraphics : public CLLFormOf<OBJTYP_LFILLGRAPHICS, false> {
public:
    CLLFillGraphics(CVantuObjList* table, uint32_t parentLocalId)
        : CLLFormOf(table, parentLocalId, "CLLFillGraphics") {}
    CLLFillGraphics(CVantuObjList* table, CLObjData& record) : CLLFormOf(table, record, "CLLFillGraphics") {}
};
