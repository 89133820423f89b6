# The build's checks that nothing is left out in silence and that the layers keep to their rows:
# velmora_check_tree runs them once every folder is configured.
include(${CMAKE_CURRENT_LIST_DIR}/LayerOf.cmake)

# velmora_layer(<folder> [INCLUDES <layer>...] [NO_SYSTEM <regex>...])
# One row of the layer table (cmake/Layers.cmake says what the arguments mean).
function(velmora_layer folder)
  cmake_parse_arguments(ARG "" "" "INCLUDES;NO_SYSTEM" ${ARGN})
  if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${folder})
    message(FATAL_ERROR "the layer table (cmake/Layers.cmake) names ${folder}/, which is no folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY VELMORA_LAYERS ${folder})
  set_property(GLOBAL PROPERTY VELMORA_LAYER_INCLUDES_${folder} "${ARG_INCLUDES}")
  set_property(GLOBAL PROPERTY VELMORA_LAYER_NO_SYSTEM_${folder} "${ARG_NO_SYSTEM}")
endfunction()

# velmora_check_listed(<folder> <folders>...)
# Fails the configuration, naming it, when a folder directly below <folder> is not among
# <folders> (paths from the source root): a list kept by hand that must name them all.
function(velmora_check_listed parent)
  file(GLOB dirs LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${parent}/*)
  file(RELATIVE_PATH list_file ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_LIST_FILE})
  foreach(dir ${dirs})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${dir} AND NOT dir IN_LIST ARGN)
      message(FATAL_ERROR "${dir}/ is not in the module list of ${list_file}: add it there, after "
                          "the modules it links")
    endif()
  endforeach()
endfunction()

# velmora_check_tree()
# Called last by the top-level CMakeLists.txt: nothing of the tree is left out of the build
# (velmora_check_nothing_left_out), every link between our own targets keeps to the layer table
# (velmora_check_layer_links), and every layer's includes are checked before it compiles
# (velmora_add_layer_checks).
function(velmora_check_tree)
  velmora_configured_dirs(${PROJECT_SOURCE_DIR} dirs)
  velmora_tree_targets("${dirs}" targets)
  velmora_check_nothing_left_out("${dirs}" "${targets}")
  get_property(layers GLOBAL PROPERTY VELMORA_LAYERS)
  velmora_check_layer_links("${layers}" "${targets}")
  velmora_add_layer_checks("${layers}" "${targets}")
endfunction()

# Every folder the configuration went through, from <dir> down.
function(velmora_configured_dirs dir out)
  set(all ${dir})
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub ${subs})
    velmora_configured_dirs(${sub} below)
    list(APPEND all ${below})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# Every target the folders <dirs> define.
function(velmora_tree_targets dirs out)
  set(targets "")
  foreach(dir ${dirs})
    get_property(dir_targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${dir_targets})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The folders of the source tree the build reads: every top-level folder but hidden ones and
# build folders, and without those the options leave out.
function(velmora_tree_folders out)
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
  set(skip "")
  if(NOT VELMORA_TESTS)
    list(APPEND skip tests)
  endif()
  if(NOT VELMORA_BENCH)
    list(APPEND skip bench)
  endif()
  if(NOT VELMORA_FUZZ)
    list(APPEND skip fuzz)
  endif()
  set(folders "")
  foreach(entry ${entries})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${entry} AND NOT entry MATCHES "^(\\.|build)"
       AND NOT EXISTS ${PROJECT_SOURCE_DIR}/${entry}/CMakeCache.txt
       AND NOT ${PROJECT_SOURCE_DIR}/${entry} STREQUAL PROJECT_BINARY_DIR AND NOT entry IN_LIST skip)
      list(APPEND folders ${entry})
    endif()
  endforeach()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# velmora_check_nothing_left_out(<dirs> <targets>)
# Fails the configuration naming every CMakeLists.txt the configuration never reached and every
# .cpp file that no target compiles (a folder left out of its parent's list, a test file not
# listed in its folder's CMakeLists.txt); the file lists are read again at each build, so a new
# file is seen. The files of the other systems' folders (a system folder this build does not
# compile, cmake/System.cmake) are compiled by their own builds.
function(velmora_check_nothing_left_out dirs targets)
  velmora_tree_folders(folders)
  set(patterns "")
  foreach(folder ${folders})
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c
                         ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)
  endforeach()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})

  set(used "")
  foreach(target ${targets})
    get_target_property(sources ${target} SOURCES)
    get_target_property(target_dir ${target} SOURCE_DIR)
    foreach(source ${sources})
      if(NOT source MATCHES "^\\$<")
        get_filename_component(source ${source} ABSOLUTE BASE_DIR ${target_dir})
        list(APPEND used ${source})
      endif()
    endforeach()
  endforeach()

  set(other_systems ${VELMORA_ALL_SYSTEM_FOLDERS})
  list(REMOVE_ITEM other_systems ${VELMORA_SYSTEM_FOLDERS})
  string(JOIN "|" other_systems ${other_systems})
  set(errors "")
  foreach(file ${files})
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${file})
    get_filename_component(dir ${file} DIRECTORY)
    if(other_systems AND rel MATCHES "/(${other_systems})/[^/]*$")
      continue()
    endif()
    if(file MATCHES "/CMakeLists\\.txt$")
      if(NOT dir IN_LIST dirs)
        list(APPEND errors "${rel} is never read: its folder is in no list of its parent's CMakeLists.txt")
      endif()
    elseif(NOT file IN_LIST used)
      file(RELATIVE_PATH reldir ${PROJECT_SOURCE_DIR} ${dir})
      list(APPEND errors "${rel} is compiled by no target: list it in ${reldir}/CMakeLists.txt")
    endif()
  endforeach()
  if(errors)
    string(JOIN "\n  " text ${errors})
    message(FATAL_ERROR "Files the build would leave out:\n  ${text}")
  endif()
endfunction()

# velmora_layer_allowed(<layer> <layers> <variable>)
# Sets <variable> to the layers <layer>'s row lets it include, as layer names: "x/*" is x and
# every layer below it.
function(velmora_layer_allowed layer layers out)
  get_property(includes GLOBAL PROPERTY VELMORA_LAYER_INCLUDES_${layer})
  set(allowed "")
  foreach(entry ${includes})
    if(entry MATCHES "^(.*)/\\*$")
      set(base ${CMAKE_MATCH_1})
      foreach(other ${layers})
        if(other STREQUAL base OR other MATCHES "^${base}/")
          list(APPEND allowed ${other})
        endif()
      endforeach()
    elseif(entry IN_LIST layers)
      list(APPEND allowed ${entry})
    else()
      message(FATAL_ERROR "the layer table (cmake/Layers.cmake) lets ${layer}/ include ${entry}, which is no layer")
    endif()
  endforeach()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

# velmora_target_layer(<target> <layers> <variable>): the layer of the folder that defines
# <target>, "" when it is in no layer (tests, benchmarks, fuzz targets).
function(velmora_target_layer target layers out)
  get_target_property(target_dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${target_dir})
  velmora_layer_of("${rel}/" "${layers}" layer)
  set(${out} "${layer}" PARENT_SCOPE)
endfunction()

# velmora_link_items(<target> <variable>): the targets and libraries <target> links itself, for
# its own use and for those that link it; $<LINK_ONLY:x> and similar wrappers as the library
# inside. Shared with the headless check (cmake/Headless.cmake).
function(velmora_link_items target out)
  set(deps "")
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    get_target_property(direct ${target} LINK_LIBRARIES)
    if(direct)
      list(APPEND deps ${direct})
    endif()
  endif()
  get_target_property(iface ${target} INTERFACE_LINK_LIBRARIES)
  if(iface)
    list(APPEND deps ${iface})
  endif()
  list(TRANSFORM deps REPLACE "^\\$<[A-Z_]+:(.*)>$" "\\1")
  set(${out} ${deps} PARENT_SCOPE)
endfunction()

# velmora_direct_links(<target> <variable>): what <target> links itself (velmora_link_items),
# with what our interface targets (which compile nothing and only gather others) gather in
# their place.
function(velmora_direct_links target out)
  velmora_link_items(${target} deps)
  set(links "")
  foreach(dep ${deps})
    if(TARGET ${dep})
      get_target_property(imported ${dep} IMPORTED)
      get_target_property(dep_type ${dep} TYPE)
      if(NOT imported AND dep_type STREQUAL "INTERFACE_LIBRARY")
        velmora_direct_links(${dep} gathered)
        list(APPEND links ${gathered})
        continue()
      endif()
    endif()
    list(APPEND links ${dep})
  endforeach()
  list(REMOVE_DUPLICATES links)
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# velmora_check_layer_links(<layers> <targets>)
# The layer table's graph on the link lines: fails the configuration naming every target of a
# layer that links one of our targets of a layer its row does not allow (the same row the
# includes keep to). Targets of no layer (tests, benchmarks) may link any.
function(velmora_check_layer_links layers targets)
  set(errors "")
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    velmora_target_layer(${target} "${layers}" layer)
    if(NOT layer)
      continue()
    endif()
    velmora_layer_allowed(${layer} "${layers}" allowed)
    velmora_direct_links(${target} links)
    foreach(dep ${links})
      if(NOT dep IN_LIST targets)
        continue()
      endif()
      velmora_target_layer(${dep} "${layers}" dep_layer)
      if(NOT dep_layer STREQUAL layer AND NOT dep_layer IN_LIST allowed)
        list(APPEND errors "${target} (${layer}/) links ${dep} of ${dep_layer}/, which its row does not allow")
      endif()
    endforeach()
  endforeach()
  if(errors)
    string(JOIN "\n  " text ${errors})
    message(FATAL_ERROR "Links the layer table (cmake/Layers.cmake) does not allow:\n  ${text}")
  endif()
endfunction()

# velmora_add_layer_checks(<layers> <targets>)
# Gives every layer of the layer table its include check (cmake/CheckLayer.cmake), its stamp
# depending on the layer's files, run before any of the layer's targets compiles.
function(velmora_add_layer_checks layers targets)
  foreach(layer ${layers})
    get_property(no_system GLOBAL PROPERTY VELMORA_LAYER_NO_SYSTEM_${layer})
    velmora_layer_allowed(${layer} "${layers}" allowed)
    # The layer's files: those below its folder that no deeper layer holds.
    file(GLOB_RECURSE found RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS
         ${PROJECT_SOURCE_DIR}/${layer}/*.cpp ${PROJECT_SOURCE_DIR}/${layer}/*.h)
    set(own "")
    foreach(file ${found})
      velmora_layer_of(${file} "${layers}" deepest)
      if(deepest STREQUAL layer)
        list(APPEND own ${file})
      endif()
    endforeach()
    set(names "")
    foreach(name ${layer} ${allowed})
      list(APPEND names "${name}/")
    endforeach()
    string(JOIN ", " rule_includes ${names})
    set(rule_includes "${layer}/ may include only ${rule_includes}")
    string(JOIN " " rule_system ${no_system})
    set(rule_system "${layer}/ may include no system header matching ${rule_system}")
    string(REPLACE "/" "_" name ${layer})
    set(args ${PROJECT_BINARY_DIR}/layers/${name}.cmake)
    set(stamp ${PROJECT_BINARY_DIR}/layers/${name}.checked)
    file(CONFIGURE OUTPUT ${args} CONTENT [[
set(LAYER "@layer@")
set(ALLOWED "@allowed@")
set(LAYERS "@layers@")
set(NO_SYSTEM [=[@no_system@]=])
set(FILES "@own@")
set(SOURCE_DIR "@PROJECT_SOURCE_DIR@")
set(STAMP "@stamp@")
set(RULE_INCLUDES "@rule_includes@")
set(RULE_SYSTEM [=[@rule_system@]=])
]] @ONLY)
    list(TRANSFORM own PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE depends)
    add_custom_command(OUTPUT ${stamp}
      COMMAND ${CMAKE_COMMAND} -DARGS=${args} -P ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
      DEPENDS ${depends} ${args} ${PROJECT_SOURCE_DIR}/cmake/CheckLayer.cmake
      COMMENT "Checking the includes of ${layer}/ against the layer table"
      VERBATIM)
    add_custom_target(layer_check_${name} ALL DEPENDS ${stamp})
    # Before anything in the layer's folder compiles.
    foreach(target ${targets})
      get_target_property(type ${target} TYPE)
      get_target_property(target_dir ${target} SOURCE_DIR)
      file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${target_dir})
      if(NOT type STREQUAL "INTERFACE_LIBRARY" AND (rel STREQUAL layer OR rel MATCHES "^${layer}/"))
        add_dependencies(${target} layer_check_${name})
      endif()
    endforeach()
  endforeach()
endfunction()
