# Packages of the Windows build, made on Linux: `cpack -G NSIS` an installer,
# `cpack -G ZIP` a plain zip of the program (and its licence).
set(CPACK_PACKAGE_NAME vellarin)
set(CPACK_PACKAGE_VENDOR "Vellarin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Street finder for the Greater Vancouver street atlas")
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-win64)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Vellarin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Vellarin)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR NSIS ZIP)
# The build keeps its debugging information; the packages do not need it.
set(CPACK_STRIP_FILES ON)

# The installer comes from our own script (cmake/nsis/NSIS.template.in): it
# installs for the current user only, into their local programs folder,
# without asking for administrator rights.
list(PREPEND CMAKE_MODULE_PATH ${PROJECT_SOURCE_DIR}/cmake/nsis)
set(CPACK_NSIS_DISPLAY_NAME Vellarin)
set(CPACK_NSIS_PACKAGE_NAME "Vellarin ${PROJECT_VERSION}")
set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/res/vellarin.ico)
set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/res/vellarin.ico)
set(CPACK_NSIS_INSTALLED_ICON_NAME vellarin.exe)
include(CPack)
