# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix threads, which
# Qt's std::thread and std::mutex use). Used for Renvik and for the Qt it links.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_VERSION 10.0)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(RENVIK_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${RENVIK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${RENVIK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${RENVIK_MINGW_TRIPLET}-windres)

# Look for headers, libraries and packages only in the target's trees, and for
# programs only on the host. The Qt prefix is added by the caller through
# CMAKE_PREFIX_PATH, which these modes search under as well.
set(CMAKE_FIND_ROOT_PATH /usr/${RENVIK_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
