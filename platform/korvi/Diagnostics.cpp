// The diagnostics module table. No module is ever created here, so every entry stays null and
// the store's log formats nothing.
#include "korvi/korvi.h"

ILogManager* g_ILogManager = nullptr;
void* g_RecLogModules[16] = {};

int KorviCreateModule(int n) { return n >= 0 && n < 16 ? 0 : -1; }
