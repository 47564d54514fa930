# wxWidgets for the program, its window tests and its benchmarks: one
# INTERFACE target, vellarin_wx, carries the find, the compile flags and the
# libraries. On a GTK port it carries GTK as well, which the program's few
# theme adjustments and the start-up probe call directly; other ports (wxMSW)
# neither look GTK up nor link it, and VELLARIN_WX_GTK tells which it is.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base adv)

add_library(vellarin_wx INTERFACE)
target_include_directories(vellarin_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(vellarin_wx INTERFACE ${wxWidgets_DEFINITIONS}
  $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(vellarin_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(vellarin_wx INTERFACE ${wxWidgets_LIBRARIES})

if("${wxWidgets_DEFINITIONS};${wxWidgets_CXX_FLAGS}" MATCHES "__WXGTK__")
  set(VELLARIN_WX_GTK ON)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)
  target_link_libraries(vellarin_wx INTERFACE PkgConfig::GTK3)
else()
  set(VELLARIN_WX_GTK OFF)
endif()
