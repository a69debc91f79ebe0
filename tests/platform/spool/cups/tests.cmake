# The CUPS backend against a private scheduler that each test starts (Debian: cups).
add_executable(cups_spool_tests
  ${CMAKE_CURRENT_LIST_DIR}/PrivateCupsd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostileServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsSpoolerTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsBoundsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExchangeWatchdogTest.cpp
)
zellport_target(cups_spool_tests)
find_package(Cups REQUIRED)
target_link_libraries(cups_spool_tests PRIVATE ZellportSpoolCups Cups::Cups GTest::gtest_main)
gtest_discover_tests(cups_spool_tests PROPERTIES LABELS cups TIMEOUT 60)

# The program's printing rules on the same kind of scheduler.
if(TARGET zellport_app AND TARGET ZellportSim)
  add_executable(cups_program_tests
    ${CMAKE_SOURCE_DIR}/tests/app/AppTestMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PrivateCupsd.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CupsProgramTest.cpp
  )
  zellport_target(cups_program_tests)
  target_include_directories(cups_program_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(cups_program_tests PRIVATE zellport_app ZellportSim ZellportSpoolCups Cups::Cups
    Qt6::Test GTest::gtest)
  gtest_discover_tests(cups_program_tests
    PROPERTIES LABELS cups TIMEOUT 60 ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 30)
endif()
