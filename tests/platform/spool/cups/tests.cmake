# The CUPS backend against a private scheduler that each test starts (Debian: cups).
add_executable(cups_spool_tests
  ${CMAKE_CURRENT_LIST_DIR}/PrivateCupsd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsSpoolerTest.cpp
)
zellport_target(cups_spool_tests)
find_package(Cups REQUIRED)
target_link_libraries(cups_spool_tests PRIVATE ZellportSpoolCups Cups::Cups GTest::gtest_main)
gtest_discover_tests(cups_spool_tests PROPERTIES LABELS cups TIMEOUT 60)
