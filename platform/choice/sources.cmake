# ZellportBackendChoice: picks the simulator or the Linux backends at start-up. A
# static library of its own, so only the programs pull the simulator in.
add_library(ZellportBackendChoice STATIC
  ${CMAKE_CURRENT_LIST_DIR}/BackendChoice.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UdevEventSource.cpp
)
zellport_target(ZellportBackendChoice)
find_package(PkgConfig REQUIRED)
pkg_check_modules(ZELLPORT_CHOICE_LIBUDEV REQUIRED IMPORTED_TARGET libudev)
# ZellportSim is defined later (sim/); target names resolve when the build is generated.
target_link_libraries(ZellportBackendChoice PUBLIC ZellportPlatform ZellportSim
  PRIVATE PkgConfig::ZELLPORT_CHOICE_LIBUDEV)
