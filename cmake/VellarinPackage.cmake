# What a Debian package carries besides the programs and their manual pages
# (installed where they are built), and the package rules.
include(GNUInstallDirs)

# The licence as the package's copyright file, and the change log, both
# where Debian's tools look for them (by package name, not project name).
set(VELLARIN_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/vellarin)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${VELLARIN_DOC_DIR} RENAME copyright)
if(VELLARIN_GZIP)
  set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
  add_custom_command(
    OUTPUT ${changelog}
    COMMAND ${VELLARIN_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/changelog > ${changelog}
    DEPENDS ${PROJECT_SOURCE_DIR}/packaging/changelog
    COMMENT "Compressing the change log")
  add_custom_target(changelog ALL DEPENDS ${changelog})
  install(FILES ${changelog} DESTINATION ${VELLARIN_DOC_DIR})
endif()

set(CPACK_PACKAGE_NAME vellarin)
set(CPACK_PACKAGE_VENDOR "Vellarin")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "street finder for the Greater Vancouver street atlas")
set(CPACK_PACKAGE_DESCRIPTION
  "Vellarin looks up streets in the printed street atlas of the Greater\n\
Vancouver region. Type the start of a street name, narrow it by street\n\
type, compass direction and community, and it lists every matching street\n\
of its built-in index with the atlas page, the grid square and the\n\
community.")
set(CPACK_PACKAGE_CONTACT "The Vellarin developers <dev@vellarin.invalid>")
set(CPACK_PACKAGE_INSTALL_DIRECTORY vellarin)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
