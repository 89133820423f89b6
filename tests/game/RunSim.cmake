# Runs velmora-sim once: cmake -DSIM=... -DNAMES=... -DSEED=... -DTICKS=... -DOUT=... [-DRUN=...]
# -P RunSim.cmake. RUN is what runs the program (the Windows build's Wine), its words joined by
# "|". Fails unless the simulator exits with 0 and prints a line for each of the eight players.
file(REMOVE ${OUT})
string(REPLACE "|" ";" run "${RUN}")
execute_process(COMMAND ${run} ${SIM} --names ${NAMES} --seed ${SEED} --ticks ${TICKS}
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
