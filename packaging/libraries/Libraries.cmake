# The three libraries as a Linux system has them: the full version in the file name,
# the major version in the SONAME, a pkg-config file each and a CMake package whose
# imported targets are Zellport::USBZellport, Zellport::ZellportHID and
# Zellport::ZellportPlatform. Both describe the installed tree relative to themselves,
# so a prefix given at install time (cmake --install --prefix) stays right.
include(CMakePackageConfigHelpers)

set(_zellport_libraries ZellportPlatform USBZellport ZellportHID)
set(_zellport_cmake_dir "${CMAKE_INSTALL_LIBDIR}/cmake/Zellport")
set(_zellport_pkgconfig_dir "${CMAKE_INSTALL_LIBDIR}/pkgconfig")

foreach(library ${_zellport_libraries})
  set_target_properties(${library} PROPERTIES
    VERSION ${PROJECT_VERSION}
    SOVERSION ${PROJECT_VERSION_MAJOR}
    INSTALL_RPATH "$ORIGIN")
  # The public headers are included by their own names ("USBZellport.h").
  target_include_directories(${library} INTERFACE $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/zellport>)
endforeach()
install(TARGETS ${_zellport_libraries} EXPORT ZellportTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT libraries NAMELINK_COMPONENT development)
install(FILES
  "${CMAKE_SOURCE_DIR}/usbtopo/USBZellport.h"
  "${CMAKE_SOURCE_DIR}/hubctl/ZellportHID.h"
  "${CMAKE_SOURCE_DIR}/platform/ZellportHandles.h"
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/zellport COMPONENT development)

install(EXPORT ZellportTargets NAMESPACE Zellport:: FILE ZellportTargets.cmake
  DESTINATION ${_zellport_cmake_dir} COMPONENT development)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/ZellportConfig.cmake.in
  ${CMAKE_CURRENT_BINARY_DIR}/ZellportConfig.cmake INSTALL_DESTINATION ${_zellport_cmake_dir})
write_basic_package_version_file(${CMAKE_CURRENT_BINARY_DIR}/ZellportConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/ZellportConfig.cmake ${CMAKE_CURRENT_BINARY_DIR}/ZellportConfigVersion.cmake
  DESTINATION ${_zellport_cmake_dir} COMPONENT development)

# pkg-config: the prefix is found from the file's own folder.
file(RELATIVE_PATH ZELLPORT_PC_TO_PREFIX "/${_zellport_pkgconfig_dir}" "/")
string(REGEX REPLACE "/$" "" ZELLPORT_PC_TO_PREFIX "${ZELLPORT_PC_TO_PREFIX}")
set(ZELLPORT_PC_USBZellport_SUMMARY "Finds the USB sharing switch's hub and tells what sits on its ports")
set(ZELLPORT_PC_USBZellport_REQUIRES "ZellportPlatform")
set(ZELLPORT_PC_ZellportHID_SUMMARY "Reads and writes the USB sharing switch's values through its controller")
set(ZELLPORT_PC_ZellportHID_REQUIRES "ZellportPlatform")
set(ZELLPORT_PC_ZellportPlatform_SUMMARY "The handles the Zellport libraries hand out, and ZellportCloseHandle")
set(ZELLPORT_PC_ZellportPlatform_REQUIRES "")
foreach(library ${_zellport_libraries})
  set(ZELLPORT_PC_NAME ${library})
  set(ZELLPORT_PC_SUMMARY "${ZELLPORT_PC_${library}_SUMMARY}")
  set(ZELLPORT_PC_REQUIRES "${ZELLPORT_PC_${library}_REQUIRES}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/library.pc.in ${CMAKE_CURRENT_BINARY_DIR}/${library}.pc @ONLY)
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/${library}.pc DESTINATION ${_zellport_pkgconfig_dir} COMPONENT development)
endforeach()
