# velmora_layer_of(<path> <layers> <out>): the layer a path of the source tree belongs to, the
# deepest of the folders in the list <layers> above it, or "" when none is. Shared by the
# configuration (cmake/Checks.cmake) and the build's include check (cmake/CheckLayer.cmake).
function(velmora_layer_of path layers out)
  set(best "")
  foreach(layer ${layers})
    string(LENGTH "${layer}" len)
    string(LENGTH "${best}" best_len)
    if(path MATCHES "^${layer}/" AND len GREATER best_len)
      set(best ${layer})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()
