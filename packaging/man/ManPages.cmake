# The man pages, made at build time by help2man from each program's own --help and
# --version, with the sections --help does not hold from packaging/man/NAME.h2m: the
# usage, the commands and the exit codes have one source, the program.
find_program(ZELLPORT_HELP2MAN help2man)
if(NOT ZELLPORT_HELP2MAN)
  message(WARNING "help2man not found (scripts/install-deps installs it): no man pages")
  return()
endif()

set(_man_pages)
foreach(program Zellport zellportctl zellport-sim)
  if(NOT TARGET ${program})
    continue()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/man/${program}.1)
  set(include ${CMAKE_CURRENT_LIST_DIR}/${program}.h2m)
  add_custom_command(OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/man
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${ZELLPORT_SANITIZER_ENVIRONMENT}
            ${ZELLPORT_HELP2MAN} --no-info --section=1 --include=${include} --output=${page}
            $<TARGET_FILE:${program}>
    DEPENDS ${program} ${include}
    COMMENT "Man page of ${program}"
    VERBATIM)
  list(APPEND _man_pages ${page})
endforeach()
add_custom_target(zellport_man_pages ALL DEPENDS ${_man_pages})
install(FILES ${_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
