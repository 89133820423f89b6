# Runs velmora-sim once: cmake -DSIM=... -DNAMES=... -DSEED=... -DTICKS=... -DOUT=... -P RunSim.cmake
# Fails unless the simulator exits with 0 and prints a line for each of the eight players.
file(REMOVE ${OUT})
execute_process(COMMAND ${SIM} --names ${NAMES} --seed ${SEED} --ticks ${TICKS}
  OUTPUT_FILE ${OUT} ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "velmora-sim failed (${rc}): ${err}")
endif()
file(READ ${OUT} text)
message("${text}")
foreach(p RANGE 7)
  if(NOT text MATCHES "player ${p}[^\n]*: ships [0-9]+, planets [0-9]+, population [0-9.]+\n")
    message(FATAL_ERROR "no line for player ${p}")
  endif()
endforeach()
