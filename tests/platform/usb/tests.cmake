# The Linux sysfs backends of the USB host and the device database, and the text
# conversions they share with the topology library.
if(NOT TARGET zellport_usb_fixtures)
  return()
endif()
add_executable(usb_backend_tests
  ${CMAKE_CURRENT_LIST_DIR}/SysfsHostTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SysfsDeviceDatabaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextEncodingTest.cpp
)
zellport_target(usb_backend_tests)
target_link_libraries(usb_backend_tests PRIVATE ZellportPlatform zellport_usb_fixtures GTest::gtest_main)
gtest_discover_tests(usb_backend_tests)
