# Common settings for the project's own targets: warnings as errors, the source root
# on the include path (headers are included as "platform/Handle.h"), sanitizers.
function(zellport_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
endfunction()

if(ZELLPORT_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# The switch ids as compile definitions, for the targets that recognise the switch.
function(zellport_switch_ids target)
  target_compile_definitions(${target} PRIVATE
    ZELLPORT_SWITCH_VID=${ZELLPORT_SWITCH_VID}
    ZELLPORT_SWITCH_HUB_PID=${ZELLPORT_SWITCH_HUB_PID}
    ZELLPORT_SWITCH_CONTROLLER_PID=${ZELLPORT_SWITCH_CONTROLLER_PID})
endfunction()
