// Copies names between callers' texts and stored strings, checking the caller's pointer before the
// string or the result buffer is touched.
#define VANTU_UNIT "StyleName"

#include "logical/StyleName.h"

#include "blocks/Fields.h"
#include "core/ErrorUtil.h"
#include "core/VantuMgr.h"

namespace vantu {

void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID holder) {
    RequireArg(text, holder);
    name.assign(text);
}

void NameToResultBuffer(const std::u16string& name, const VWCHAR** out, _LS_OBJID holder) {
    RequireArg(out, holder);
    g_pVantuManager->ResetResultBuffer();
    *out = g_pVantuManager->AppendWStringToResultBuffer(name.c_str());
}

} // namespace vantu
