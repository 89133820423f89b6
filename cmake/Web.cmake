# Web.cmake -- the emscripten settings of the web build's programs (cmake/systems/web.cmake
# reads this file): how a program's WebAssembly module and its JavaScript loader are made.

# Every program: its heap grows as it needs (the galaxy's ships and the message log are not
# counted beforehand), and a program that returns from main ends, with main's status, its
# output flushed.
add_link_options(-sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# velmora_web_node_program(<target>): a program for Node.js that reads and writes the machine's
# own files (NODERAWFS: its file system is the machine's, its working folder Node's), as the
# build and the checks run it: node --no-experimental-fetch <target>.js ARG...
function(velmora_web_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sENVIRONMENT=node)
endfunction()

# libopenmpt refuses a file that is no module by throwing inside itself: every program is built
# with exceptions that can be caught (scripts/web-deps.sh builds libopenmpt so).
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# velmora_web_page_program(<target> <data folder>): the page's program (dist/web/index.html
# loads it): WebGL 2 only (the shader path's GL ES 3.0), the data folder as the page's data file
# (<target>.data, downloaded before the program starts; its root is the program's working
# folder), SDL's sound resumed by the page's first click or key. The page starts the program
# (callMain) on that click; its file system (FS) is the page's to look at, as the browser check
# does.
function(velmora_web_page_program target data)
  # The JavaScript functions SDL's sound calls by name, from a file (the build tools would quote
  # their "$" again).
  set(functions ${CMAKE_CURRENT_BINARY_DIR}/${target}-functions.json)
  file(WRITE ${functions} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
  target_link_options(
    ${target} PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sEXIT_RUNTIME=0
    "SHELL:--preload-file ${data}@/" "SHELL:--exclude-file ${data}/.generated" "SHELL:--exclude-file ${data}/icons"
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${functions}
    "-sEXPORTED_RUNTIME_METHODS=[\"callMain\",\"FS\"]" -sINVOKE_RUN=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${data}/.generated)
endfunction()
