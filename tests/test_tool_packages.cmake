# Every package that cmake/VellarinTestTools.cmake tells a user to install
# is one that scripts/install-deps.sh installs with its test group, so that
# the script's test group is all the tests need.
#
#   cmake -DSOURCE_DIR=<source tree> -P test_tool_packages.cmake
cmake_minimum_required(VERSION 3.20)
include(${SOURCE_DIR}/cmake/VellarinTestTools.cmake)
file(READ ${SOURCE_DIR}/scripts/install-deps.sh script)
# The groups the test group is made of: run_packages=( ... ) and test_packages=( ... ).
set(installed)
foreach(group run_packages test_packages)
  # From the opening line to the first line that is a lone ")".
  string(FIND "${script}" "\n${group}=(\n" start)
  if(start EQUAL -1)
    message(FATAL_ERROR "scripts/install-deps.sh: no ${group}=( ... ) list")
  endif()
  string(SUBSTRING "${script}" ${start} -1 list)
  string(FIND "${list}" "\n)" end)
  string(SUBSTRING "${list}" 0 ${end} list)
  string(REPLACE "${group}=(" "" list "${list}")
  # Without the comments, one package a word.
  string(REGEX REPLACE "#[^\n]*" "" words "${list}")
  string(REGEX REPLACE "[ \t\n]+" ";" words "${words}")
  list(APPEND installed ${words})
endforeach()
set(missing)
foreach(entry IN LISTS VELLARIN_TEST_TOOL_PACKAGES)
  string(REGEX REPLACE "^[^=]*=" "" package "${entry}")
  if(NOT package IN_LIST installed)
    list(APPEND missing "${entry}")
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "cmake/VellarinTestTools.cmake names packages that scripts/install-deps.sh test does not "
                      "install: ${missing}")
endif()
list(LENGTH VELLARIN_TEST_TOOL_PACKAGES count)
message("all ${count} test tools' packages are in scripts/install-deps.sh's test group")
