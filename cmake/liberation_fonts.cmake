# The Liberation faces the window uses (regular and bold sans, regular mono),
# from Debian's fonts-liberation2, under the SIL Open Font License, for the
# builds that carry them. Debian 12 keeps them in liberation2/; from Debian 13
# fonts-liberation2 only pulls in fonts-liberation, which has the same 2.x
# faces in liberation/. Sets RENVIK_LIBERATION_FONTS (the three files),
# renvik_font_dir, renvik_font_package and renvik_font_copyright.
set(renvik_font_dir "")
foreach(dir /usr/share/fonts/truetype/liberation2 /usr/share/fonts/truetype/liberation)
  if(NOT renvik_font_dir AND EXISTS ${dir}/LiberationSans-Regular.ttf)
    set(renvik_font_dir ${dir})
    get_filename_component(renvik_font_package ${dir} NAME)
    set(renvik_font_copyright /usr/share/doc/fonts-${renvik_font_package}/copyright)
  endif()
endforeach()
set(RENVIK_LIBERATION_FONTS)
foreach(face LiberationSans-Regular LiberationSans-Bold LiberationMono-Regular)
  if(NOT renvik_font_dir OR NOT EXISTS ${renvik_font_dir}/${face}.ttf)
    message(FATAL_ERROR "${face}.ttf is missing: install fonts-liberation2")
  endif()
  list(APPEND RENVIK_LIBERATION_FONTS ${renvik_font_dir}/${face}.ttf)
endforeach()
