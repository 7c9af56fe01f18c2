#define VANTU_UNIT "LLCell"

#include "logical/LLCell.h"

void CLLCell::ResetLinks() { Parlike().ResetLinks(); }
