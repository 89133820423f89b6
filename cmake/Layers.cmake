# The layers and what each may include: the one table of them (docs/ARCHITECTURE.md shows it).
# velmora_layer(<folder> [INCLUDES <layer>...] [NO_SYSTEM <regex>...])
#   <folder>   a folder of the source tree; its files, and those of its subfolders that are no
#              layer of their own, belong to the layer.
#   INCLUDES   the layers whose headers its files may include, besides its own; "x/*" names x
#              and every layer below x/.
#   INCLUDES is also what its targets may link of our own: a layer's targets link only its own
#              and those of the layers its row allows (checked when CMake configures,
#              velmora_check_layer_links in cmake/Checks.cmake; tests and benchmarks may link any).
#   NO_SYSTEM  system headers it may not include, as regular expressions on the <...> name.
# The build checks every #include of every .cpp and .h of a layer before it compiles the layer's
# targets (cmake/CheckLayer.cmake), and fails naming the file, the header and the rule.

# The headers of the window, GL, sound, font and picture libraries: only platform/ and the
# engine modules above it reach them, and SDL and the Windows API only platform/ does.
set(sdl "^SDL" "^windows\\.h$")
set(window_side "^SDL" "^windows\\.h$" "^GL/" "^AL/" "^libopenmpt/" "^sndfile" "^png\\.h$" "^jpeglib\\.h$"
    "^ft2build\\.h$" "^fontconfig/")

velmora_layer(app INCLUDES scene/* game engine/* platform/* NO_SYSTEM ${sdl})
velmora_layer(tools INCLUDES scene/* game engine/* platform/* NO_SYSTEM ${sdl})
# The data-folder search, which the simulator shares with the game: the asset list and no window.
velmora_layer(scene/data INCLUDES scene game engine/types platform/system NO_SYSTEM ${window_side})
velmora_layer(scene INCLUDES game engine/gl engine/extra engine/extra/gl engine/math platform/window NO_SYSTEM ${sdl})
velmora_layer(game INCLUDES engine/types engine/math engine/extra NO_SYSTEM ${window_side})
velmora_layer(engine/audio INCLUDES engine/types platform/audio NO_SYSTEM ${sdl})
velmora_layer(engine/extra/gl INCLUDES engine/extra engine/gl engine/math engine/types NO_SYSTEM ${sdl})
velmora_layer(engine/extra INCLUDES engine/math engine/types NO_SYSTEM ${window_side})
velmora_layer(engine/gl INCLUDES engine/graph engine/model engine/math engine/types platform/window
              NO_SYSTEM ${sdl})
velmora_layer(engine/model INCLUDES engine/graph engine/math engine/types NO_SYSTEM ${sdl})
velmora_layer(engine/graph INCLUDES engine/math engine/types platform/canvas platform/system NO_SYSTEM ${sdl})
velmora_layer(engine/math INCLUDES engine/types NO_SYSTEM ${window_side})
velmora_layer(engine/types NO_SYSTEM ${window_side})
velmora_layer(platform/system INCLUDES platform)
velmora_layer(platform/window INCLUDES platform)
velmora_layer(platform/canvas INCLUDES platform)
velmora_layer(platform/audio INCLUDES platform)
# platform/ itself: what its three libraries share (StderrCatch.h).
velmora_layer(platform)
unset(sdl)
unset(window_side)
