// Stores pages and reads them back through the exported interface.
#include <cstdio>

#include "VantuStorage.h"

int main() {
    uint32_t version = 0;
    L_GetVantuVersion(&version);
    std::printf("libvantumgr file version 0x%x\n", version);

    RECERR rc = L_InitVantu(nullptr);
    if (rc != L_OK) {
        std::printf("L_InitVantu failed: %d\n", static_cast<int>(rc));
        return 1;
    }
    const char* message = nullptr;
    RECERR last = L_GetLastError(&message, nullptr, nullptr, nullptr, nullptr);
    std::printf("last error: %d \"%s\"\n", static_cast<int>(last), message ? message : "");
    rc = L_QuitVantu();
    std::printf("shut down: %d\n", static_cast<int>(rc));
    return rc == L_OK ? 0 : 1;
}
