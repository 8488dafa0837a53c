# The program's icon in PNG, rendered from data/renvik.svg at build time: the
# program then needs no SVG plugin, and the window manager and the browser
# each get their sizes ready-made.
include_guard(GLOBAL)
find_program(RENVIK_RSVG_CONVERT rsvg-convert REQUIRED)

# Renders the icon into PNG as a SIZE px square. With PAGE, the square sits in
# the middle of a PAGE px square filled with BACKGROUND.
function(renvik_render_icon png size)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PAGE;BACKGROUND;COMMENT" "")
  set(svg ${PROJECT_SOURCE_DIR}/data/renvik.svg)
  set(placing)
  if(arg_PAGE)
    math(EXPR margin "(${arg_PAGE} - ${size}) / 2")
    set(placing --page-width ${arg_PAGE} --page-height ${arg_PAGE} --left ${margin} --top ${margin}
                --background-color ${arg_BACKGROUND})
  endif()
  get_filename_component(dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${RENVIK_RSVG_CONVERT} --width ${size} --height ${size} ${placing} --output ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "${arg_COMMENT}"
    VERBATIM)
endfunction()
