# What `cmake --install` puts into a prefix: the shared library with its
# SONAME links, the relocatable object, the public header, a pkg-config file
# and a CMake package (find_package(zavrofiscal) gives the imported targets
# zavrofiscal::zavrofiscal and zavrofiscal::object).
include(CMakePackageConfigHelpers)

set(ZAVRO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/zavrofiscal)

install(TARGETS zavrofiscal EXPORT zavrofiscalTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${ZAVRO_OBJECT_FILE} DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/zavrofiscal.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})

# The pkg-config file finds its prefix from its own place, so the installed
# tree can be moved.
file(RELATIVE_PATH ZAVRO_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
string(REGEX REPLACE "/$" "" ZAVRO_PC_TO_PREFIX "${ZAVRO_PC_TO_PREFIX}")
configure_file(${PROJECT_SOURCE_DIR}/cmake/zavrofiscal.pc.in ${PROJECT_BINARY_DIR}/zavrofiscal.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/zavrofiscal.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

install(EXPORT zavrofiscalTargets NAMESPACE zavrofiscal:: DESTINATION ${ZAVRO_CMAKE_DIR})
configure_package_config_file(${PROJECT_SOURCE_DIR}/cmake/zavrofiscalConfig.cmake.in
  ${PROJECT_BINARY_DIR}/zavrofiscalConfig.cmake INSTALL_DESTINATION ${ZAVRO_CMAKE_DIR}
  PATH_VARS CMAKE_INSTALL_LIBDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/zavrofiscalConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/zavrofiscalConfig.cmake ${PROJECT_BINARY_DIR}/zavrofiscalConfigVersion.cmake
  DESTINATION ${ZAVRO_CMAKE_DIR})
