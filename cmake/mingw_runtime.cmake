# Where the MinGW runtime DLLs are: GCC's C++ and support libraries, the stack
# protector's libssp, and the POSIX threads Qt and libstdc++ are built on.
# Sets RENVIK_MINGW_RUNTIME_DLLS (full paths) and RENVIK_MINGW_RUNTIME_DIRS.
set(RENVIK_MINGW_RUNTIME_DLLS)
set(RENVIK_MINGW_RUNTIME_DIRS)
foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libssp-0.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE path OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${path}" OR NOT EXISTS "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
  endif()
  file(REAL_PATH "${path}" path)
  list(APPEND RENVIK_MINGW_RUNTIME_DLLS ${path})
  get_filename_component(dir ${path} DIRECTORY)
  list(APPEND RENVIK_MINGW_RUNTIME_DIRS ${dir})
endforeach()
list(REMOVE_DUPLICATES RENVIK_MINGW_RUNTIME_DIRS)
