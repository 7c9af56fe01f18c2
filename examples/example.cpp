#include <cstdio>
#include "VantuTypes.h"
extern "C" void L_GetVantuVersion(uint32_t*);
int main() { uint32_t v = 0; L_GetVantuVersion(&v); std::printf("version 0x%x\n", v); }
