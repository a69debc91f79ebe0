target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SystemVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrivateFolder.cpp)
