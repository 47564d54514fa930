# Plants one include in a copy of the source tree and runs the include check
# on the copy; the check's report and its exit status are this script's.
#
#   cmake -DPYTHON=<python3> -DSOURCE_DIR=<clone> -DWORK_DIR=<scratch folder>
#         -DFILE=<file under the clone> -DINCLUDE=<the #include line> -P include_probe.cmake
foreach(variable PYTHON SOURCE_DIR WORK_DIR FILE INCLUDE)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "include_probe.cmake: ${variable} is not set")
  endif()
endforeach()
if(NOT EXISTS ${SOURCE_DIR}/${FILE})
  message(FATAL_ERROR "include_probe.cmake: no ${FILE} in ${SOURCE_DIR} to plant the include in")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src DESTINATION ${WORK_DIR})
file(APPEND ${WORK_DIR}/${FILE} "${INCLUDE}\n")
execute_process(COMMAND ${PYTHON} ${SOURCE_DIR}/scripts/check-includes.py ${WORK_DIR}
  RESULT_VARIABLE status)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT status EQUAL 0)
  message(FATAL_ERROR "include_probe.cmake: the check refused the tree (status ${status})")
endif()
