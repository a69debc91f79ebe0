# The drawing layer: resampling, keyed composition, text, shapes, the embedded pictures.
if(TARGET ZellportGdi)
  add_executable(gdi_tests
    ${CMAKE_CURRENT_LIST_DIR}/GuiTestMain.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BoxFilterTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BmpDecoderTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/BitmapResourcesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyedCompositionTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TextDrawingTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ShapesAndBlitsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DenseSurfaceTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ClippedDrawingTest.cpp
  )
  zellport_target(gdi_tests)
  target_link_libraries(gdi_tests PRIVATE ZellportGdi GTest::gtest)
  gtest_discover_tests(gdi_tests PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

if(TARGET zellport-bitmap-painter)
  add_test(NAME bitmap_painter_output_is_committed
           COMMAND ${CMAKE_COMMAND} -DPAINTER=$<TARGET_FILE:zellport-bitmap-painter>
                   -DCOMMITTED=${CMAKE_SOURCE_DIR}/res/bitmaps -DOUT=${CMAKE_CURRENT_BINARY_DIR}/painted
                   -P ${CMAKE_CURRENT_LIST_DIR}/CompareBitmaps.cmake)
endif()
