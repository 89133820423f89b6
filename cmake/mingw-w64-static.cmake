# mingw-w64-static.cmake -- read after CMake's platform settings for MinGW
# (CMAKE_USER_MAKE_RULES_OVERRIDE of cmake/mingw-w64-x86_64.cmake): libraries are found as
# their static archives only.
set(CMAKE_FIND_LIBRARY_SUFFIXES .a)
