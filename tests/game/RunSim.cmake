# Runs velmora-sim once: cmake -DSIM=... -DNAMES=... -DSEED=... -DTICKS=... -DOUT=... [-DRUN=...]
# [-DEXPECTED=...] -P RunSim.cmake. RUN is what runs the program (the Windows build's Wine), its
# words joined by "|". Fails unless the simulator exits with 0 and prints a line for each of the
# eight players, and, with EXPECTED, unless the printout after its first line (which names the
# names file) is that file's text. To record a new one after a change of the game's rules:
#   velmora-sim --names <build>/tests/game/sim/data/StarNames.txt --seed 1905 --ticks 1000000 |
#     tail -n +2 > tests/game/SimMillion1905.txt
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
if(EXPECTED)
  string(FIND "${text}" "\n" end)
  math(EXPR end "${end} + 1")
  string(SUBSTRING "${text}" ${end} -1 printed)
  file(READ ${EXPECTED} expected)
  if(NOT printed STREQUAL expected)
    message(FATAL_ERROR "the printout differs from ${EXPECTED}: the game went another way (${OUT})")
  endif()
endif()
