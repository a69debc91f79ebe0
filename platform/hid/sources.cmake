# Our own HID report descriptor parser and the hidraw backend.
target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ItemReader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DescriptorParser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Parser.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Device.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreparsedData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UsageValue.cpp
)
target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/linux/SystemDeviceIo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/HidrawDevice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/linux/HidrawAccess.cpp
)
