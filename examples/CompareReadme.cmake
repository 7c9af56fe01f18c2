# Fails unless the lines of SOURCE between its "--- README: begin" and "--- README: end" markers
# stand in README exactly as they are in the file (they are indented by four spaces there, which
# makes them a code block in the README).
file(READ "${SOURCE}" source)
file(READ "${README}" readme)
string(FIND "${source}" "// --- README: begin\n" begin)
string(FIND "${source}" "    // --- README: end" end)
if(begin EQUAL -1 OR end EQUAL -1 OR end LESS begin)
  message(FATAL_ERROR "${SOURCE} has no README block")
endif()
math(EXPR begin "${begin} + 21")
math(EXPR length "${end} - ${begin}")
string(SUBSTRING "${source}" ${begin} ${length} block)
string(FIND "${readme}" "${block}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md does not show the block of ${SOURCE} as it is:\n${block}")
endif()
