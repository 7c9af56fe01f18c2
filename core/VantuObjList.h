// The object table of one open file. (Grows into the full table: identifiers, loading, locking,
// saving and closing.)
#pragma once

#include "VantuTypes.h"

class CVantuObjList {
public:
    virtual ~CVantuObjList() = default;
};
