target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProfileDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrivateProfile.cpp)
