# layer-rows.cmake -- prints the rows of the layer table (cmake/Layers.cmake) for
# scripts/check-map.sh, one a line: "<folder>|<INCLUDES, space-separated>|<kind>", where kind
# says what NO_SYSTEM forbids: "window-side" (the GL headers among them), "sdl" (SDL and
# <windows.h>), "none", or "other" (a list the map has no words for).
#   cmake -DROOT=<source tree> -P scripts/lib/layer-rows.cmake
cmake_minimum_required(VERSION 3.25)
function(velmora_layer folder)
  cmake_parse_arguments(ARG "" "" "INCLUDES;NO_SYSTEM" ${ARGN})
  if("^GL/" IN_LIST ARG_NO_SYSTEM)
    set(kind window-side)
  elseif("^SDL" IN_LIST ARG_NO_SYSTEM)
    set(kind sdl)
  elseif(NOT ARG_NO_SYSTEM)
    set(kind none)
  else()
    set(kind other)
  endif()
  string(JOIN " " includes ${ARG_INCLUDES})
  message(NOTICE "${folder}|${includes}|${kind}")
endfunction()
include(${ROOT}/cmake/Layers.cmake)
