// The names of the page's styles and fonts: 16-bit texts that callers set and read back.
//
// A name is taken up to its first zero unit; an empty text leaves an empty name. A null text is
// L_ERROR_PARAMETER naming `holder` and is never read, and neither is a null out pointer written.
#pragma once

#include <string>

#include "VantuTypes.h"

namespace vantu {

void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID holder);
// Empties the calling thread's result buffer and hands out a terminated copy of the name there.
void NameToResultBuffer(const std::u16string& name, const VWCHAR** out, _LS_OBJID holder);

} // namespace vantu
