# The spooler interface's backend for a computer without a spooler.
target_sources(ZellportPlatform PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NoSpooler.cpp
)
# The CUPS backend, a library of its own.
include(${CMAKE_CURRENT_LIST_DIR}/cups/sources.cmake)
