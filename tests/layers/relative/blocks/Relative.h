// A building block that names headers by paths from its own folder: the layer check must take each
// where it leads, name the includes of logical/ and output/, the one out of the source root and the
// one into tests/, and pass the others.
#include "../logical/LLPara.h"
#include "../core/VantuObject.h"
#include "./Sibling.h"
#include "core/../output/LOPara.h"
#include "../codec/../blocks/Sibling.h"
#include "../../Outside.h"
#include "../tests/Helper.h"
