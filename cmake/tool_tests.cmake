# Which tests may skip, and the tests that need programs a machine may lack.
#
# A test that lacks a tool is found out here, at configure time, and named
# with the Debian package to install. Where RENVIK_REQUIRE_TOOLS is off (a
# developer's machine), such a test skips; where it is on (CI, the sanitizer
# build, Windows and web builds), everything has been installed, so the same
# test fails, with its message shown by ctest --output-on-failure. Tests
# whose labels are in RENVIK_MAY_SKIP_LABELS skip either way: a CI machine may
# lack what they need.

# The labels of what a CI machine may lack: a Wayland compositor that starts,
# and the one clang-format version the tree is formatted with (the format
# label's other tests, the linters, use tools every release has). The
# Windows step adds "windows" where the release's archive has no Wine.
set(RENVIK_MAY_SKIP_LABELS "wayland;clang-format" CACHE STRING
    "Labels whose tests may skip even with RENVIK_REQUIRE_TOOLS on")

# Whether a test with these labels may skip, by the policy above.
#   renvik_may_skip(<out variable> <labels>)
function(renvik_may_skip out labels)
  set(may_skip ON)
  if(RENVIK_REQUIRE_TOOLS)
    set(may_skip OFF)
  endif()
  foreach(label IN LISTS labels)
    if(label IN_LIST RENVIK_MAY_SKIP_LABELS)
      set(may_skip ON)
    endif()
  endforeach()
  set(${out} ${may_skip} PARENT_SCOPE)
endfunction()

# Lets the tests given skip (exit 77, as the test scripts exit when something
# they need is missing) where the policy allows it; elsewhere 77 fails.
#   renvik_skip_policy(<test>...)
function(renvik_skip_policy)
  foreach(test IN LISTS ARGN)
    get_test_property(${test} LABELS labels)
    renvik_may_skip(may_skip "${labels}")
    if(may_skip)
      set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
    endif()
  endforeach()
endfunction()

# The Debian packages of the tools given (<program>:<package>, or
# <file>:<package> for a file given by its absolute path) that this machine
# lacks, in the order first met.
#   renvik_missing_packages(<out variable> <tool>...)
function(renvik_missing_packages out)
  set(missing "")
  foreach(tool IN LISTS ARGN)
    string(REGEX REPLACE ":[^:]*$" "" program "${tool}")
    string(REGEX REPLACE "^.*:" "" package "${tool}")
    if(IS_ABSOLUTE "${program}")
      set(found NO)
      if(EXISTS "${program}")
        set(found YES)
      endif()
    else()
      string(MAKE_C_IDENTIFIER "RENVIK_TOOL_${program}" variable)
      # Where the tests look: the PATH alone.
      find_program(${variable} ${program} NO_PACKAGE_ROOT_PATH NO_CMAKE_PATH
                   NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
      mark_as_advanced(${variable})
      set(found ${${variable}})
    endif()
    if(NOT found AND NOT package IN_LIST missing)
      list(APPEND missing ${package})
    endif()
  endforeach()
  set(${out} ${missing} PARENT_SCOPE)
endfunction()

# A command that stands in for a test whose tools are missing: it names the
# packages, then skips or fails as the policy has it.
#   renvik_missing_tools_command(<out variable> <test> <labels> <package>...)
function(renvik_missing_tools_command out test labels)
  list(JOIN ARGN " " packages)
  renvik_may_skip(may_skip "${labels}")
  if(may_skip)
    set(outcome skip)
  else()
    set(outcome fail)
  endif()
  set(${out} bash ${PROJECT_SOURCE_DIR}/tests/missing_tools.sh ${outcome} ${ARGN} PARENT_SCOPE)
  message(STATUS "${test} will ${outcome}: it needs the Debian package(s) ${packages}")
endfunction()

# Adds a test that needs programs a machine may lack (see above). TOOLS are
# <program>:<package> or <file>:<package>; MISSING names packages the caller
# already found missing. DISPLAY runs it on an X display of its own with a
# screen of that size, and server options after it ("1024x768 -noreset").
#   renvik_add_tool_test(<name> LABELS <label>... [TIMEOUT <s>] [DISPLAY <WxH>]
#     [TOOLS <tool>:<package>...] [MISSING <package>...]
#     [ENVIRONMENT <VAR=value>...] COMMAND <command>...)
function(renvik_add_tool_test name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "TIMEOUT;DISPLAY" "LABELS;TOOLS;MISSING;ENVIRONMENT;COMMAND")
  if(NOT arg_LABELS)
    message(FATAL_ERROR "renvik_add_tool_test(${name}): every test needs a label")
  endif()
  set(tools ${arg_TOOLS})
  set(runner bash ${PROJECT_SOURCE_DIR}/tests/run_with_tools.sh)
  if(arg_DISPLAY)
    list(APPEND tools Xvfb:xvfb)
    list(APPEND runner --display ${arg_DISPLAY})
  endif()
  renvik_missing_packages(missing ${tools})
  list(APPEND missing ${arg_MISSING})
  list(REMOVE_DUPLICATES missing)
  if(missing)
    renvik_missing_tools_command(command ${name} "${arg_LABELS}" ${missing})
    add_test(NAME ${name} COMMAND ${command})
  else()
    add_test(NAME ${name} COMMAND ${runner} -- ${arg_COMMAND})
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${arg_LABELS}")
  renvik_skip_policy(${name})
  if(arg_TIMEOUT)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${arg_TIMEOUT})
  endif()
  if(arg_ENVIRONMENT)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${arg_ENVIRONMENT}")
  endif()
endfunction()
