# The library, its header, a CMake package and a pkg-config file. The installed tree may be moved.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/tesmark)
install(TARGETS tesmark EXPORT tesmark INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES include/tesmark.h TYPE INCLUDE)

install(EXPORT tesmark NAMESPACE tesmark:: FILE tesmarkConfig.cmake DESTINATION ${package_dir})
write_basic_package_version_file(tesmarkConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tesmarkConfigVersion.cmake DESTINATION ${package_dir})

file(RELATIVE_PATH pc_to_include ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_FULL_INCLUDEDIR})
configure_file(cmake/tesmark.pc.in tesmark.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/tesmark.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
