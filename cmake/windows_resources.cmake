# The Windows resources of the program: an .ico made from the SVG, the
# version information and the application manifest.
include(${CMAKE_CURRENT_LIST_DIR}/icons.cmake)
find_program(RENVIK_ICOTOOL icotool REQUIRED)  # Debian's icoutils

function(renvik_add_windows_resources target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
  set(pngs)
  # 256 px goes in as PNG, as Windows Vista and later read it; the rest as
  # bitmaps, which every reader of .ico files understands.
  set(ico_args)
  foreach(size 16 24 32 48 64 128 256)
    set(png ${dir}/icon-${size}.png)
    renvik_render_icon(${png} ${size} COMMENT "Rendering the ${size} px Windows icon")
    list(APPEND pngs ${png})
    if(size EQUAL 256)
      list(APPEND ico_args --raw=${png})
    else()
      list(APPEND ico_args ${png})
    endif()
  endforeach()
  set(RENVIK_ICO ${dir}/renvik.ico)
  add_custom_command(
    OUTPUT ${RENVIK_ICO}
    COMMAND ${RENVIK_ICOTOOL} --create --output=${RENVIK_ICO} ${ico_args}
    DEPENDS ${pngs}
    COMMENT "Making the Windows icon from the SVG"
    VERBATIM)

  set(RENVIK_VERSION_QUAD ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.0.0)
  set(RENVIK_VERSION_COMMAS ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},0,0)
  set(RENVIK_MANIFEST ${dir}/renvik.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/renvik.manifest.in ${RENVIK_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/data/windows/renvik.rc.in ${dir}/renvik.rc @ONLY)
  # windres does not see that the .rc includes the icon and the manifest.
  set_source_files_properties(${dir}/renvik.rc PROPERTIES
    OBJECT_DEPENDS "${RENVIK_ICO};${RENVIK_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/renvik.rc)
endfunction()
