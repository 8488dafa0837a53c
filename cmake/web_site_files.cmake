# Copies the site's files into SITE, writes the service worker from WORKER
# with the list of them and the build (VERSION and their hash), writes the
# build into the page, and puts .br and .gz copies beside the large ones. Run
# by cmake/web_site.cmake.
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
set(names)
set(hashes)
# The page's progress bar counts the program's bytes against its size.
foreach(file ${FILES})
  if(file MATCHES "/renvik[.]wasm$")
    file(SIZE ${file} RENVIK_WASM_BYTES)
  endif()
endforeach()
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  file(SHA256 ${file} hash)
  list(APPEND hashes ${hash})
  list(APPEND names "\"${name}\"")
endforeach()
# The page is asked for as "./" as well as by name.
list(APPEND names "\"./\"")
string(SHA256 build "${hashes}")
string(SUBSTRING ${build} 0 12 build)
set(RENVIK_WEB_BUILD "${VERSION}-${build}")
foreach(file ${FILES})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "index.html")
    configure_file(${file} ${SITE}/${name} @ONLY)
  else()
    file(COPY_FILE ${file} ${SITE}/${name})
  endif()
endforeach()
list(JOIN names ", " RENVIK_WEB_FILES)
configure_file(${WORKER} ${SITE}/sw.js @ONLY)

# Static hosts serve these in place of the file when the browser accepts them.
file(GLOB served ${SITE}/*)
foreach(file ${served})
  file(SIZE ${file} size)
  # PNG is compressed already.
  if(size GREATER 8192 AND NOT file MATCHES "[.]png$")
    execute_process(COMMAND ${BROTLI} --best --keep --force ${file} COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${GZIP} --best --keep --force --no-name ${file} COMMAND_ERROR_IS_FATAL ANY)
  endif()
endforeach()
