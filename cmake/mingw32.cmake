# Windows with Debian's mingw-w64 (posix thread model), tested under Wine. BRAVIK_ARCH picks the
# architecture: i686, the product, or x86_64, the same sources for machines that run only 64-bit
# programs.
set(BRAVIK_ARCH i686 CACHE STRING "Windows architecture: i686 or x86_64")
set_property(CACHE BRAVIK_ARCH PROPERTY STRINGS i686 x86_64)
if(NOT BRAVIK_ARCH MATCHES "^(i686|x86_64)$")
    message(FATAL_ERROR "BRAVIK_ARCH must be i686 or x86_64, not ${BRAVIK_ARCH}")
endif()

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR ${BRAVIK_ARCH})

set(BRAVIK_TRIPLE ${BRAVIK_ARCH}-w64-mingw32)
set(CMAKE_C_COMPILER ${BRAVIK_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BRAVIK_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${BRAVIK_TRIPLE}-windres)
set(CMAKE_AR ${BRAVIK_TRIPLE}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${BRAVIK_TRIPLE}-ranlib CACHE FILEPATH "")

# Cross-built dependencies live in a prefix outside the tree (scripts/deps.sh prints it).
if(NOT BRAVIK_DEPS_PREFIX AND DEFINED ENV{BRAVIK_DEPS_PREFIX})
    set(BRAVIK_DEPS_PREFIX $ENV{BRAVIK_DEPS_PREFIX})
endif()
set(CMAKE_FIND_ROOT_PATH /usr/${BRAVIK_TRIPLE} ${BRAVIK_DEPS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Dependency builds read these too; pass them on to try_compile projects.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES BRAVIK_DEPS_PREFIX BRAVIK_ARCH)
