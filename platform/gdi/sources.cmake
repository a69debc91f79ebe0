# ZellportGdi: the view's drawing layer over QPainter and QImage (static, Qt).
if(TARGET Qt6::Gui)
  add_library(ZellportGdi STATIC
    ${CMAKE_CURRENT_LIST_DIR}/Bitmap.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BmpDecoder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoxFilter.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContextBlit.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContextKeyed.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContextShapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DeviceContextText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/FontMapping.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PictureCache.cpp
  )
  zellport_target(ZellportGdi)
  # The pictures themselves are embedded by res/bitmaps (target ZellportBitmaps).
  target_link_libraries(ZellportGdi PUBLIC Qt6::Gui ZellportBitmaps)
endif()
