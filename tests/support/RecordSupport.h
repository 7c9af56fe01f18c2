// Helpers for tests of stored records.
#pragma once

class CLObjData;

namespace vtest {

// Makes a written record readable from its start.
void Rewind(CLObjData& buf);

} // namespace vtest
