// Rectangles and sizes as the platform passes them, 32-bit signed. The kernel's image calls take
// them, and so do the records of the store that uses the kernel, which includes this header rather
// than defining its own.
#pragma once

#include <cstdint>

struct tagRECT {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
static_assert(sizeof(tagRECT) == 16);

struct tagSIZE {
    int32_t cx; // width
    int32_t cy; // height
};
static_assert(sizeof(tagSIZE) == 8);
