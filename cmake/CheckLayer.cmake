# cmake -DARGS=<file> -P CheckLayer.cmake: checks every #include of one layer's files against its
# row of the layer table (cmake/Layers.cmake). <file>, written by velmora_check_tree, sets LAYER,
# ALLOWED (the layers it may include), LAYERS (every layer), NO_SYSTEM, FILES (relative to
# SOURCE_DIR), SOURCE_DIR, STAMP, RULE_INCLUDES and RULE_SYSTEM (the row in words). Fails
# naming every file that breaks the row, the header it includes and the rule; writes STAMP when
# none does.
cmake_minimum_required(VERSION 3.25)
include(${ARGS})
include(${CMAKE_CURRENT_LIST_DIR}/LayerOf.cmake)

set(errors "")
foreach(file ${FILES})
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      continue()
    endif()
    set(name ${CMAKE_MATCH_2})
    # A header of the source tree: beside the file (quoted only) or from the root.
    set(path "")
    if(CMAKE_MATCH_1 STREQUAL "\"" AND EXISTS ${SOURCE_DIR}/${dir}/${name})
      get_filename_component(abs ${SOURCE_DIR}/${dir}/${name} ABSOLUTE)
      file(RELATIVE_PATH path ${SOURCE_DIR} ${abs})
    elseif(name MATCHES "/" AND EXISTS ${SOURCE_DIR}/${name})
      get_filename_component(abs ${SOURCE_DIR}/${name} ABSOLUTE)
      file(RELATIVE_PATH path ${SOURCE_DIR} ${abs})
    endif()
    if(path)
      velmora_layer_of(${path} "${LAYERS}" layer)
      if(NOT layer STREQUAL LAYER AND NOT layer IN_LIST ALLOWED)
        list(APPEND errors "${file} includes ${path}: ${RULE_INCLUDES}")
      endif()
      continue()
    endif()
    foreach(pattern ${NO_SYSTEM})
      if(name MATCHES "${pattern}")
        list(APPEND errors "${file} includes <${name}>: ${RULE_SYSTEM}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(errors)
  string(JOIN "\n  " text ${errors})
  message(FATAL_ERROR "Layer rule broken (the layer table is cmake/Layers.cmake):\n  ${text}")
endif()
file(TOUCH ${STAMP})
