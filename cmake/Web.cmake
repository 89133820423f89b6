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
