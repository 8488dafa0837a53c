# The browser build's site, in build-web/site/: Renvik's own page, Qt's
# loader, renvik.js and renvik.wasm, the icons, the manifest and the service
# worker, with .br and .gz copies of the large files for static hosting.

# What the program's link adds to Qt's. No eval or new Function anywhere, so
# that the page's policy can forbid them; exceptions as compiled
# (renvik_target_defaults); and the whole program's wasm optimised for size
# as Qt's code is compiled (-Oz, past MinSizeRel's -Os).
target_link_options(renvik PRIVATE -sDYNAMIC_EXECUTION=0 -Oz)
# A test build that shows where a memory fault happens (preset web-memcheck):
# emscripten checks every load and store against the heap (SAFE_HEAP) and its
# runtime's own calls (ASSERTIONS=2), and the functions keep their names for
# the stack a fault prints. Larger and slower, so never the site that is
# served, nor what CI builds by default.
option(RENVIK_WEB_MEMCHECK "Check every memory access of the browser build and keep its functions' names" OFF)
if(RENVIK_WEB_MEMCHECK)
  target_link_options(renvik PRIVATE -sSAFE_HEAP=1 -sASSERTIONS=2 --profiling-funcs)
endif()
# The static Qt's wasm platform plugin, linked in and registered at start.
include(${CMAKE_CURRENT_LIST_DIR}/qt_platform_plugin.cmake)
renvik_find_qt_plugin(QWasmIntegrationPlugin)
target_link_libraries(renvik PRIVATE Qt6::QWasmIntegrationPlugin Qt6::QWasmIntegrationPlugin_init)

find_program(RENVIK_BROTLI brotli REQUIRED)
find_program(RENVIK_GZIP gzip REQUIRED)

# Only the site's own files, and what WebAssembly needs to compile them; the
# one inline style is Qt's, allowed by its hash (written by tools/qt-wasm.sh),
# and the window frame's icons are data: images.
set(renvik_qt_prefix "${QT6_INSTALL_PREFIX}")
if(NOT renvik_qt_prefix)
  get_filename_component(renvik_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
endif()
if(NOT EXISTS ${renvik_qt_prefix}/screen-style.csp)
  message(FATAL_ERROR "${renvik_qt_prefix} has no screen-style.csp: build Qt with tools/qt-wasm.sh")
endif()
file(STRINGS ${renvik_qt_prefix}/screen-style.csp renvik_qt_style_hash LIMIT_COUNT 1)
set(RENVIK_WEB_CSP
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' ${renvik_qt_style_hash}; img-src 'self' data:; object-src 'none'; base-uri 'none'; form-action 'none'")

# Filled in as the site is assembled, once the program is linked.
set(RENVIK_WASM_BYTES "@RENVIK_WASM_BYTES@")
set(renvik_site ${PROJECT_BINARY_DIR}/site)
set(renvik_web_generated ${PROJECT_BINARY_DIR}/web)
# The page names the build, known only once the site's files are: it is
# written into the page with the service worker (web_site_files.cmake).
set(RENVIK_WEB_BUILD "@RENVIK_WEB_BUILD@")
configure_file(${PROJECT_SOURCE_DIR}/data/web/index.html.in ${renvik_web_generated}/index.html @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/data/web/manifest.webmanifest.in
               ${renvik_web_generated}/manifest.webmanifest @ONLY)

include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
set(renvik_web_icons)
foreach(size 192 512)
  set(png ${renvik_web_generated}/icon-${size}.png)
  renvik_render_icon(${png} ${size} COMMENT "Rendering the ${size} px page icon")
  list(APPEND renvik_web_icons ${png})
endforeach()
# The icon a launcher may cut to its own shape: the picture within the
# middle circle (radius 0.4 of the side) that every shape keeps, on its own
# blue to the edges.
set(png ${renvik_web_generated}/icon-maskable-512.png)
renvik_render_icon(${png} 360 PAGE 512 BACKGROUND "#2c5f8f" COMMENT "Rendering the maskable page icon")
list(APPEND renvik_web_icons ${png})

# The files as served, in the service worker's list; the worker itself is
# written last, with the build (the version and the hash of the others).
set(renvik_site_inputs
    ${renvik_web_generated}/index.html
    ${renvik_web_generated}/manifest.webmanifest
    ${PROJECT_SOURCE_DIR}/data/web/page.css
    ${PROJECT_SOURCE_DIR}/data/web/page.js
    ${PROJECT_SOURCE_DIR}/data/web/progress.js
    ${PROJECT_SOURCE_DIR}/data/web/screen.js
    ${PROJECT_SOURCE_DIR}/data/web/window.css
    ${renvik_web_icons})
# What the program's link writes, which the target stands for.
set(renvik_program_files
    $<TARGET_FILE_DIR:renvik>/renvik.js
    $<TARGET_FILE_DIR:renvik>/renvik.wasm
    $<TARGET_FILE_DIR:renvik>/qtloader.js)
add_custom_command(
  OUTPUT ${renvik_site}/sw.js
  COMMAND ${CMAKE_COMMAND} -DSITE=${renvik_site} "-DFILES=${renvik_site_inputs};${renvik_program_files}"
          -DWORKER=${PROJECT_SOURCE_DIR}/data/web/sw.js.in -DVERSION=${PROJECT_VERSION}
          -DBROTLI=${RENVIK_BROTLI} -DGZIP=${RENVIK_GZIP}
          -P ${CMAKE_CURRENT_LIST_DIR}/web_site_files.cmake
  DEPENDS renvik ${renvik_site_inputs} ${PROJECT_SOURCE_DIR}/data/web/sw.js.in
          ${CMAKE_CURRENT_LIST_DIR}/web_site_files.cmake
  COMMENT "Assembling the site in ${renvik_site}"
  VERBATIM)
add_custom_target(renvik_site ALL DEPENDS ${renvik_site}/sw.js)
