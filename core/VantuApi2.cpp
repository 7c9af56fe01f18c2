#include "VantuTypes.h"
extern "C" VANTU_API void L_GetVantuVersion(uint32_t* version) {
    if (version) *version = L_VANTU_VERSION;
}
