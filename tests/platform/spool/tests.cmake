include(${CMAKE_CURRENT_LIST_DIR}/cups/tests.cmake)
