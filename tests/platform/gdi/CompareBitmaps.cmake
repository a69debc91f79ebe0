# Runs the bitmap painter into OUT and fails unless every picture it draws is byte for
# byte the committed one in COMMITTED: the embedded files must be the painter's output.
execute_process(COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ${PAINTER} --out ${OUT}
                RESULT_VARIABLE painted)
if(NOT painted EQUAL 0)
  message(FATAL_ERROR "the bitmap painter failed (${painted})")
endif()
file(GLOB drawn RELATIVE ${OUT} ${OUT}/*.bmp)
list(LENGTH drawn count)
if(NOT count EQUAL 36)
  message(FATAL_ERROR "the painter drew ${count} pictures, not 36")
endif()
foreach(name ${drawn})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(FATAL_ERROR "res/bitmaps/${name} is not what the painter draws; regenerate it")
  endif()
endforeach()
