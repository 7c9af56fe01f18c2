// Kernel services used by the store: session ids, settings collections, code pages and language
// information. Image functions are declared in image.h (added with the image library).
#pragma once

#include <cstdint>

typedef uint32_t KSID;

KSID kGetSID();
void kSetSID(KSID sid);
int kRecCreateSettingsCollection(KSID base, KSID* out);
int kRecDeleteSettingsCollection(KSID sid);
