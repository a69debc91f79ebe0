# Common settings for the project's own targets: warnings as errors, the source root
# on the include path while building (headers are included as "platform/Handle.h"), sanitizers.
function(zellport_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC $<BUILD_INTERFACE:${CMAKE_SOURCE_DIR}>)
endfunction()

if(ZELLPORT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
if(ZELLPORT_THREAD_SANITIZE)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()

# What a test that runs a real program needs in its environment so that leaks inside
# third-party libraries (and only those) are not reported; scripts/test sets the same
# for every test.
set(ZELLPORT_LSAN_SUPPRESSIONS "${CMAKE_SOURCE_DIR}/tests/sanitizers/third-party-leaks.supp")
set(ZELLPORT_SANITIZER_ENVIRONMENT "LSAN_OPTIONS=suppressions=${ZELLPORT_LSAN_SUPPRESSIONS}")

# The switch ids as compile definitions, for the targets that recognise the switch.
function(zellport_switch_ids target)
  target_compile_definitions(${target} PRIVATE
    ZELLPORT_SWITCH_VID=${ZELLPORT_SWITCH_VID}
    ZELLPORT_SWITCH_HUB_PID=${ZELLPORT_SWITCH_HUB_PID}
    ZELLPORT_SWITCH_CONTROLLER_PID=${ZELLPORT_SWITCH_CONTROLLER_PID})
endfunction()

# Adds every immediate subfolder of the current folder that has a build file, so each
# part can bring its own tests, benchmarks or resources without editing a shared list.
function(zellport_add_subfolders)
  file(GLOB _entries LIST_DIRECTORIES true RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*")
  list(SORT _entries)
  foreach(entry ${_entries})
    if(IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${entry}" AND EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${entry}/CMakeLists.txt")
      add_subdirectory(${entry})
    endif()
  endforeach()
endfunction()

# The project version for the programs' --version: "ZellportVersion.h".
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZellportVersion.h.in ${CMAKE_BINARY_DIR}/generated/ZellportVersion.h @ONLY)
add_library(ZellportVersion INTERFACE)
target_include_directories(ZellportVersion INTERFACE ${CMAKE_BINARY_DIR}/generated)
