# The browser build's faces, cut down at build time to the characters the
# window draws and a user may type (cmake/subset_font.py, with Debian's
# python3-fonttools): about a tenth of the whole faces, which would
# otherwise make up a good part of the download.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
execute_process(COMMAND ${Python3_EXECUTABLE} -c "import fontTools.subset"
                RESULT_VARIABLE renvik_fonttools_missing OUTPUT_QUIET ERROR_QUIET)
if(renvik_fonttools_missing)
  message(FATAL_ERROR "Python's fontTools is missing: install python3-fonttools")
endif()

# The subset of each face in OUT_DIR, under a family name of its own
# ("Liberation Sans" becomes "Renvik Sans"), as the faces' licence asks of a
# modified copy; the program maps the original name to it. Sets OUT_VAR to
# the files made.
function(renvik_font_subsets out_var out_dir)
  set(made)
  foreach(face IN LISTS ARGN)
    get_filename_component(name ${face} NAME)
    # LiberationSans-Bold.ttf: family "Liberation Sans", file RenvikSans-Bold.ttf.
    string(REGEX REPLACE "^Liberation([A-Za-z]+)-.*" "Renvik \\1" family ${name})
    string(REPLACE "Liberation" "Renvik" out_name ${name})
    set(out ${out_dir}/${out_name})
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/subset_font.py ${face} ${out} ${family}
      DEPENDS ${face} ${PROJECT_SOURCE_DIR}/cmake/subset_font.py
      COMMENT "Cutting ${name} down to the characters the window uses"
      VERBATIM)
    list(APPEND made ${out})
  endforeach()
  set(${out_var} ${made} PARENT_SCOPE)
endfunction()
