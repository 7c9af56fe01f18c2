#define VANTU_UNIT "VantuObjList"

#include "core/VantuObjList.h"
#include "core/VantuMgr.h"

void VantuDestroyTable(CVantuObjList* table) { delete table; }
