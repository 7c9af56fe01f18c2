// A file one folder down its layer: "../../" leaves the layer from here and "../" stays in it; a
// path found from this folder is taken from it, not from the source root.
#include "../../core/VantuObject.h"
#include "../tesmo/image.h"
#include "include/korvi/korvi.h"
