# Runs the program headless twice from fresh data, drawing every frame and only the last one, and
# checks that both write the same picture.
foreach(mode every final)
  file(REMOVE_RECURSE ${WORK}/${mode}-data)
  execute_process(COMMAND ${PROGRAM} --headless --frames 120 --seed 7 --draw ${mode}
                          --data-dir ${WORK}/${mode}-data --screenshot ${WORK}/${mode}.png
                  RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The run with --draw ${mode} failed (${result})")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/every.png ${WORK}/final.png RESULT_VARIABLE differ)
if(NOT differ EQUAL 0)
  message(FATAL_ERROR "Drawing only the last frame gave another picture than drawing every frame")
endif()
