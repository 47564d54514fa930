# The Windows program: its resources (icon, version information, manifest and
# the toolkit's own resources), the GUI subsystem and where it is installed.

function(vellarin_windows_program target)
  set(VELLARIN_RES_DIR ${PROJECT_SOURCE_DIR}/res)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/vellarin.rc.in ${rc} @ONLY)
  # Compiled on their own: windres takes the toolkit's include folders (for
  # wx/msw/wx.rc) but none of the C++ compiler's options.
  add_library(${target}_resources OBJECT ${rc})
  target_include_directories(${target}_resources PRIVATE ${wxWidgets_INCLUDE_DIRS})
  target_link_libraries(${target} PRIVATE ${target}_resources)
  # windres reads the icon and manifest while compiling the script.
  set_property(SOURCE ${rc} APPEND PROPERTY OBJECT_DEPENDS
    ${PROJECT_SOURCE_DIR}/res/vellarin.ico ${PROJECT_SOURCE_DIR}/res/windows/vellarin.manifest)
  # A window program: no console opens when it starts.
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)

  # The installer and the zip hold the program at their top, with the licence.
  install(TARGETS ${target} RUNTIME DESTINATION .)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
endfunction()

# ---- vellarin-lookup.exe ------------------------------------------------------
# The terminal tool (src/lookup), a console program: in the installer and the
# zip beside vellarin.exe, with its PowerShell completion script when the
# build made one. The installer puts this folder on the user's PATH
# (cmake/nsis/NSIS.template.in), so that a new terminal runs it by name.
function(vellarin_windows_lookup target completion_script)
  install(TARGETS ${target} RUNTIME DESTINATION .)
  if(completion_script)
    install(FILES ${completion_script} DESTINATION .)
  endif()
endfunction()
