// Test hook: the log emits nothing, so tests that need to see a formatted line install a capture
// that receives every line the manager's log formats (the dummy log still formats nothing).
#pragma once

#include <functional>

namespace vantu::test {
using LogCapture = std::function<void(const char* line)>;
void SetLogCapture(LogCapture capture);
} // namespace vantu::test
