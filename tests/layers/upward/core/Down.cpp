// The core using what lies below it: nothing to report here.
#include "codec/LObjData.h"
#include "korvi/korvi.h"
  #  include "core/VantuObject.h"
