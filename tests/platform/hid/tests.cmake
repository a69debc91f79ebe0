# Parser and hidraw backend tests.
add_executable(hid_platform_tests
  ${CMAKE_CURRENT_LIST_DIR}/PpDataDump.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParserCorpusTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParserItemsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParsedDescriptorTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FakeHidrawKernel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HidrawAccessTest.cpp
)
zellport_target(hid_platform_tests)
target_compile_definitions(hid_platform_tests PRIVATE ZELLPORT_SHARED_FIXTURES="${ZELLPORT_SHARED_FIXTURES}")
target_link_libraries(hid_platform_tests PRIVATE ZellportPlatform GTest::gtest_main)
gtest_discover_tests(hid_platform_tests)
