# The USB host and device database interfaces' Linux backends (sysfs, usbfs, udev hwdb).
target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TextEncoding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/SysfsFiles.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/SysfsTree.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/DescriptorsFile.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/UsbDeviceNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/AttributeStrings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/SysfsHub.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/SysfsHost.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/UdevHardwareDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/SysfsDeviceDatabase.cpp
)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELLPORT_LIBUDEV REQUIRED IMPORTED_TARGET libudev)
target_link_libraries(ZellportPlatform PRIVATE PkgConfig::ZELLPORT_LIBUDEV)
