# Installing and packaging: the module and the DBU checker with their manual pages. The demo's
# sibling stand-ins and the other tools stay in the build tree.
include(GNUInstallDirs)

install(TARGETS xqset xqdbu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_SOURCE_DIR}/docs/man/xqset.1 ${CMAKE_SOURCE_DIR}/docs/man/xqdbu.1
  DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# A Debian package of exactly what is installed: cmake --build build --target package
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xqset)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings and information module of the tablet drawing system")
set(CPACK_PACKAGE_DESCRIPTION
  "xqset runs the symbol information, database units, tablet scaling and\n\
cursor settings of the drawing system on an 80 x 25 terminal, started by\n\
its sibling programs. xqdbu checks the database units file XQ.DBU.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "xqset maintainers <maintainers@xqset.invalid>")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies follow what the programs really link (dpkg-shlibdeps reads them), so linking
# a library statically or dynamically needs no change here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
