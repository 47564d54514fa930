# vellarin_install_man(<page>): installs the manual page <page> (a file
# named <name>.<section>) as share/man/man<section>/<name>.<section>.gz,
# compressed as Debian wants it: gzip -9n, no name or time stamp, so that the
# same source always gives the same bytes. Without gzip it is installed as is.
include(GNUInstallDirs)
find_program(VELLARIN_GZIP gzip)

function(vellarin_install_man page)
  get_filename_component(name ${page} NAME)
  string(REGEX MATCH "[1-9]$" section ${name})
  if(NOT section)
    message(FATAL_ERROR "${page}: a manual page's name ends with its section, as in vellarin.1")
  endif()
  if(VELLARIN_GZIP)
    set(dir ${CMAKE_BINARY_DIR}/man)
    set(out ${dir}/${name}.gz)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${VELLARIN_GZIP} -9nc ${page} > ${out}
      DEPENDS ${page}
      COMMENT "Compressing the manual page ${name}")
    add_custom_target(man-${name} ALL DEPENDS ${out})
  else()
    set(out ${page})
  endif()
  install(FILES ${out} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endfunction()
