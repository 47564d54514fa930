# The tools the tests and the benchmarks need, each with the Debian package
# that brings it (all in the test group of scripts/install-deps.sh). Every
# find of a test tool goes through here, so that a missing one stops the
# configure with the package to install, not with CMake's own message.

# Each tool (a program, a CMake package, a Python module) and its package;
# tests/test_tool_packages.cmake checks that install-deps.sh installs them.
set(VELLARIN_TEST_TOOL_PACKAGES
  GTest=libgtest-dev benchmark=libbenchmark-dev Python3=python3 pyatspi=python3-pyatspi X11=libx11-dev
  bash=bash zsh=zsh fish=fish shellcheck=shellcheck man=man-db groff=groff-base
  Xvfb=xvfb xdotool=xdotool file=file dbus-run-session=dbus-bin openbox=openbox xprop=x11-utils)

# vellarin_test_tool_package(<tool> <variable>): the package of <tool>.
function(vellarin_test_tool_package tool variable)
  foreach(entry IN LISTS VELLARIN_TEST_TOOL_PACKAGES)
    if(entry MATCHES "^${tool}=(.*)$")
      set(${variable} ${CMAKE_MATCH_1} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "vellarin_test_tool_package: no package is known for ${tool}; add it to ${CMAKE_CURRENT_FUNCTION_LIST_FILE}")
endfunction()

# vellarin_missing_test_tool(<tool> <what>): stops the configure.
function(vellarin_missing_test_tool tool what)
  vellarin_test_tool_package(${tool} package)
  message(FATAL_ERROR "The tests and benchmarks need ${what}, which was not found: install the Debian "
                      "package ${package} (scripts/install-deps.sh test installs all they need), or configure "
                      "without them (-DBUILD_TESTING=OFF -DVELLARIN_BUILD_BENCH=OFF).")
endfunction()

# vellarin_find_test_program(<variable> <program>): find_program(<variable>
# <program>) that stops the configure when the program is missing.
function(vellarin_find_test_program variable program)
  find_program(${variable} ${program})
  if(NOT ${variable})
    vellarin_missing_test_tool(${program} "the program ${program}")
  endif()
endfunction()

# vellarin_find_test_package(<package> [find_package arguments...]):
# find_package(<package> ...) that stops the configure when it is not found.
macro(vellarin_find_test_package name)
  find_package(${name} ${ARGN})
  if(NOT ${name}_FOUND)
    vellarin_missing_test_tool(${name} "the CMake package ${name}")
  endif()
endmacro()

# vellarin_find_python_module(<python> <module>): stops the configure
# unless the Python interpreter <python> imports <module>.
function(vellarin_find_python_module python module)
  execute_process(COMMAND ${python} -c "import ${module}" RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    vellarin_missing_test_tool(${module} "the Python module ${module} in ${python}")
  endif()
endfunction()
