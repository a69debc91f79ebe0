add_executable(profile_tests
  ${CMAKE_CURRENT_LIST_DIR}/PrivateProfileTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileSafetyTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemVersionTest.cpp)
zellport_target(profile_tests)
target_link_libraries(profile_tests PRIVATE ZellportPlatform GTest::gtest_main)
gtest_discover_tests(profile_tests)
