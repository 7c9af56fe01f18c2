#define VANTU_UNIT "StyleName"

#include "logical/StyleName.h"

#include "core/ErrorUtil.h"
#include "core/VantuMgr.h"

namespace vantu {

namespace {
constexpr const char kNullArgument[] = "Null pointer argument";
}

void AssignName(std::u16string& name, const VWCHAR* text, _LS_OBJID holder) {
    if (!text) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    name.assign(text);
}

void NameToResultBuffer(const std::u16string& name, const VWCHAR** out, _LS_OBJID holder) {
    if (!out) V_RAISE(L_ERROR_PARAMETER, kNullArgument, holder);
    g_pVantuManager->ResetResultBuffer();
    *out = g_pVantuManager->AppendWStringToResultBuffer(name.c_str());
}

} // namespace vantu
