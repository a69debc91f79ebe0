# The CUPS backend of the spooler: a static library of its own, so that only the
# programs that choose it link libcups.
find_package(Cups REQUIRED)
add_library(ZellportSpoolCups STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CupsIpp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsExchangeWatchdog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsPrinterRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsSpooler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsPrinter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsChangeWatch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsBusWake.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CupsUserDefault.cpp
)
zellport_target(ZellportSpoolCups)
# libdbus for the server's push over the system bus (its D-Bus notifier).
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELLPORT_DBUS REQUIRED IMPORTED_TARGET dbus-1)
target_link_libraries(ZellportSpoolCups PUBLIC ZellportPlatform PRIVATE Cups::Cups PkgConfig::ZELLPORT_DBUS)
