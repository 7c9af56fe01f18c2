// A building block that reaches up into a family: the layer check must name this line.
#include "logical/LLPara.h"
#include "core/VantuObject.h"
#include <sys/types.h>
