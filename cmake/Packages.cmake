# Packages.cmake -- the third-party libraries, found once for the whole tree. Included after the
# system's settings (cmake/System.cmake): the toolchain file of a cross build has already told
# the finds where to look (the Windows build: its prefix, static archives only), and the
# system's settings then adjust what was found (velmora_system_packages: on Windows, SDL
# without SDL2main), before any module links it.
# A build without the window side (VELMORA_WINDOW_SIDE, cmake/System.cmake) looks for none of them.
if(VELMORA_WINDOW_SIDE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET GLOBAL sdl2)
  pkg_check_modules(FONTS REQUIRED IMPORTED_TARGET GLOBAL fontconfig freetype2)
  pkg_check_modules(OPENMPT REQUIRED IMPORTED_TARGET GLOBAL libopenmpt)
  pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET GLOBAL sndfile)
  find_package(PNG REQUIRED)
  find_package(JPEG REQUIRED)
  find_package(Threads REQUIRED)
endif()
velmora_system_packages()

# The tests' and benchmarks' own: GoogleTest (the benchmarks build their scenes with the tests'
# support libraries), Google Benchmark, and what the tests of the system folders need
# (VELMORA_SYSTEM_TEST_PACKAGES of the system's settings).
if(VELMORA_TESTS OR VELMORA_BENCH)
  find_package(GTest REQUIRED)
endif()
if(VELMORA_BENCH)
  find_package(benchmark REQUIRED)
endif()
if(VELMORA_TESTS)
  foreach(package ${VELMORA_SYSTEM_TEST_PACKAGES})
    find_package(${package} REQUIRED)
  endforeach()
endif()
