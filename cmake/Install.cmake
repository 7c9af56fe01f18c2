# What `cmake --install` puts under the prefix, for other projects to build against:
#   lib/libvantumgr.so.8.197 (soname libvantumgr.so.8) and the kernel library libtesmo.so.1.0.0
#   include/vantumgr/      the library's public headers (Vantu*.h)
#   include/tesmo/         the kernel's public headers (image handles, IMG_INFO, their functions)
#   lib/cmake/vantumgr/    the CMake package: find_package(vantumgr) gives vantumgr::vantumgr,
#                          which brings vantumgr::tesmo along
#   lib/pkgconfig/         vantumgr.pc and tesmo.pc
include(CMakePackageConfigHelpers)

set(VANTU_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/vantumgr)

install(TARGETS vantumgr tesmo_stub EXPORT vantumgrTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/vantumgr
  COMPONENT development FILES_MATCHING PATTERN "*.h")
install(FILES ${CMAKE_SOURCE_DIR}/platform/tesmo/include/tesmo/tesmo.h
  ${CMAKE_SOURCE_DIR}/platform/tesmo/include/tesmo/image.h ${CMAKE_SOURCE_DIR}/platform/tesmo/include/tesmo/geometry.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/tesmo COMPONENT development)

install(EXPORT vantumgrTargets NAMESPACE vantumgr:: DESTINATION ${VANTU_CMAKE_DIR} COMPONENT development)
configure_package_config_file(${CMAKE_SOURCE_DIR}/cmake/vantumgrConfig.cmake.in
  ${CMAKE_BINARY_DIR}/cmake/vantumgrConfig.cmake INSTALL_DESTINATION ${VANTU_CMAKE_DIR})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/cmake/vantumgrConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/cmake/vantumgrConfig.cmake ${CMAKE_BINARY_DIR}/cmake/vantumgrConfigVersion.cmake
  DESTINATION ${VANTU_CMAKE_DIR} COMPONENT development)

# The pkg-config files name their folders relative to their own, so the installed tree may be
# moved or installed under another prefix than the one configured.
file(RELATIVE_PATH VANTU_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" VANTU_PC_TO_PREFIX "${VANTU_PC_TO_PREFIX}")
set(VANTU_PC_PREFIX "\${pcfiledir}/${VANTU_PC_TO_PREFIX}")
get_target_property(TESMO_VERSION tesmo_stub VERSION)
foreach(pc vantumgr tesmo)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/${pc}.pc.in ${CMAKE_BINARY_DIR}/cmake/${pc}.pc @ONLY)
  install(FILES ${CMAKE_BINARY_DIR}/cmake/${pc}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig
    COMPONENT development)
endforeach()
