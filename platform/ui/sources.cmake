# The Qt-based stand-ins for the window system's services. Kept out of the Qt-free
# libZellportPlatform in a target of their own.
if(TARGET Qt6::Widgets AND TARGET Qt6::Network)
  add_library(ZellportUi STATIC
    ${CMAKE_CURRENT_LIST_DIR}/MessageBox.cpp
    ${CMAKE_CURRENT_LIST_DIR}/ProcessLaunch.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpOpener.cpp
    ${CMAKE_CURRENT_LIST_DIR}/HelpWindow.cpp
    ${CMAKE_CURRENT_LIST_DIR}/SingleInstance.cpp)
  zellport_target(ZellportUi)
  target_link_libraries(ZellportUi PUBLIC Qt6::Widgets Qt6::Network PRIVATE ZellportStrings ZellportPlatform)
  # Where the installed program finds the installed manual, as the install rules lay it.
  include(GNUInstallDirs)
  file(RELATIVE_PATH _manual_from_bin "/${CMAKE_INSTALL_BINDIR}" "/${CMAKE_INSTALL_DATADIR}/zellport/help")
  target_compile_definitions(ZellportUi PRIVATE ZELLPORT_MANUAL_FROM_BIN="${_manual_from_bin}")
endif()
