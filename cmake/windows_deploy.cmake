# What the Windows program needs beside renvik.exe, installed into the top of
# the install folder (the installer's and the zip's layout): the Qt DLLs and
# platform plugin it loads, the MinGW runtime, the fonts the window is laid out
# for, and the notices of everything shipped. The list of DLLs comes from the
# import tables of renvik.exe and of the Qt DLLs and plugin (there is no
# windeployqt on a Linux host); the windows_files test checks it.
# No style plugin: the window draws with its own Fusion-based style.

# Qt's Core, Gui and Widgets, and the windows platform plugin, which Qt looks
# for in platforms/ beside the program.
foreach(qt_target Qt6::Core Qt6::Gui Qt6::Widgets)
  install(FILES $<TARGET_FILE:${qt_target}> DESTINATION .)
endforeach()
include(${CMAKE_CURRENT_LIST_DIR}/qt_platform_plugin.cmake)
renvik_find_qt_plugin(QWindowsIntegrationPlugin)
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)

# The MinGW runtime, without the debugging symbols Debian leaves in libstdc++
# (most of its 24 MB).
include(${CMAKE_CURRENT_LIST_DIR}/mingw_runtime.cmake)
set(renvik_runtime_dir ${PROJECT_BINARY_DIR}/mingw-runtime)
set(renvik_stripped_runtime)
foreach(dll ${RENVIK_MINGW_RUNTIME_DLLS})
  get_filename_component(name ${dll} NAME)
  add_custom_command(
    OUTPUT ${renvik_runtime_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${renvik_runtime_dir}
    COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${renvik_runtime_dir}/${name} ${dll}
    DEPENDS ${dll}
    VERBATIM)
  list(APPEND renvik_stripped_runtime ${renvik_runtime_dir}/${name})
endforeach()
add_custom_target(renvik_mingw_runtime ALL DEPENDS ${renvik_stripped_runtime})
install(FILES ${renvik_stripped_runtime} DESTINATION .)

# The Liberation faces the window uses.
include(${CMAKE_CURRENT_LIST_DIR}/liberation_fonts.cmake)
install(FILES ${RENVIK_LIBERATION_FONTS} DESTINATION fonts)

# The notices. Qt's source version is the one the Qt prefix was built from.
set(renvik_qt_prefix "${QT6_INSTALL_PREFIX}")
if(NOT renvik_qt_prefix)
  get_filename_component(renvik_qt_prefix "${Qt6_DIR}/../../.." ABSOLUTE)
endif()
set(RENVIK_QT_SOURCE "qt6-base ${Qt6_VERSION}")
if(EXISTS ${renvik_qt_prefix}/qt-source-version)
  file(STRINGS ${renvik_qt_prefix}/qt-source-version RENVIK_QT_SOURCE LIMIT_COUNT 1)
endif()
set(RENVIK_QT_CONFIGURE_OPTIONS "(not recorded)")
if(EXISTS ${renvik_qt_prefix}/qt-configure-options)
  file(READ ${renvik_qt_prefix}/qt-configure-options RENVIK_QT_CONFIGURE_OPTIONS)
endif()
string(REPLACE " " ";" renvik_qt_source_words "${RENVIK_QT_SOURCE}")
list(GET renvik_qt_source_words 0 RENVIK_QT_SOURCE_PACKAGE)
list(GET renvik_qt_source_words -1 RENVIK_QT_SOURCE_VERSION)

set(renvik_notices_dir ${PROJECT_BINARY_DIR}/notices)
configure_file(${PROJECT_SOURCE_DIR}/data/windows/NOTICES.txt.in ${renvik_notices_dir}/NOTICES.txt @ONLY)

# Windows readers expect CR LF and a .txt name.
function(renvik_windows_text source name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${renvik_notices_dir}/${name} "${text}")
endfunction()
renvik_windows_text(${renvik_notices_dir}/NOTICES.txt NOTICES.txt)
renvik_windows_text(${PROJECT_SOURCE_DIR}/data/copyright COPYRIGHT.txt)
renvik_windows_text(/usr/share/common-licenses/LGPL-3 LGPL-3.txt)
renvik_windows_text(/usr/share/common-licenses/GPL-3 GPL-3.txt)
renvik_windows_text(${renvik_font_copyright} OFL-Liberation.txt)
renvik_windows_text(/usr/share/doc/gcc-mingw-w64-base/copyright GCC-runtime.txt)
renvik_windows_text(/usr/share/doc/mingw-w64-common/copyright MinGW-w64-runtime.txt)
set(renvik_notice_files NOTICES.txt COPYRIGHT.txt LGPL-3.txt GPL-3.txt OFL-Liberation.txt
    GCC-runtime.txt MinGW-w64-runtime.txt)
list(TRANSFORM renvik_notice_files PREPEND ${renvik_notices_dir}/)
install(FILES ${renvik_notice_files} DESTINATION licences)

# The installer's licence page: the program's copyright, then the notices.
file(READ ${renvik_notices_dir}/COPYRIGHT.txt renvik_copyright_text)
file(READ ${renvik_notices_dir}/NOTICES.txt renvik_notices_text)
file(WRITE ${renvik_notices_dir}/licence-page.txt "${renvik_copyright_text}\r\n${renvik_notices_text}")
set(RENVIK_LICENCE_PAGE ${renvik_notices_dir}/licence-page.txt )
