target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProfileDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileLock.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileTarget.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProfileWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PrivateProfile.cpp)
