# Installing and packaging. What ships: the module and the DBU checker, the demo (xqset-demo, the
# sample data in share/xqset, the siblings' stand-in in lib/xqset), the manual pages, the
# copyright file and the changelog. The other tools stay in the build tree.
include(GNUInstallDirs)

# The release date, the one time (seconds since 1970, UTC) that the manual pages and the
# changelog give in their own forms.
set(ENV{SOURCE_DATE_EPOCH} ${XQ_RELEASE_TIME})
string(TIMESTAMP XQ_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP XQ_RELEASE_TIME_RFC2822 "%a, %d %b %Y %H:%M:%S +0000" UTC)
unset(ENV{SOURCE_DATE_EPOCH})

set(xq_packaging ${CMAKE_BINARY_DIR}/packaging)
set(xq_shipped_files)

# The manual pages with the version and the date filled in, compressed as the distribution
# wants them (gzip -9n: no name and no time in the file).
file(GLOB xq_manual_pages CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/docs/man/*.1)
foreach(page ${xq_manual_pages})
  get_filename_component(page_name ${page} NAME)
  configure_file(${page} ${xq_packaging}/man/${page_name} @ONLY)
  add_custom_command(OUTPUT ${xq_packaging}/man/${page_name}.gz
    COMMAND gzip -9nkf ${xq_packaging}/man/${page_name}
    DEPENDS ${xq_packaging}/man/${page_name}
    COMMENT "Compressing the manual page ${page_name}")
  list(APPEND xq_shipped_files ${xq_packaging}/man/${page_name}.gz)
endforeach()

# The changelog of a native package and the machine-readable copyright file, whose licence
# terms are those of LICENSE, one blank before each line and "." for an empty one.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${xq_packaging}/changelog @ONLY)
add_custom_command(OUTPUT ${xq_packaging}/changelog.gz
  COMMAND gzip -9nkf ${xq_packaging}/changelog
  DEPENDS ${xq_packaging}/changelog
  COMMENT "Compressing the changelog")
list(APPEND xq_shipped_files ${xq_packaging}/changelog.gz)
file(READ ${CMAKE_SOURCE_DIR}/LICENSE xq_licence)
string(FIND "${xq_licence}" "Permission is hereby granted" xq_terms_start)
string(SUBSTRING "${xq_licence}" ${xq_terms_start} -1 XQ_LICENCE_TERMS)
string(STRIP "${XQ_LICENCE_TERMS}" XQ_LICENCE_TERMS)
string(REPLACE "\n\n" "\n.\n" XQ_LICENCE_TERMS "${XQ_LICENCE_TERMS}")
string(REPLACE "\n" "\n " XQ_LICENCE_TERMS " ${XQ_LICENCE_TERMS}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${xq_packaging}/copyright @ONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)

configure_file(${CMAKE_SOURCE_DIR}/tools/xqset-demo.in ${xq_packaging}/xqset-demo @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# Beside the stand-in, the module under its name, as the stand-in starts it from its own directory.
file(CREATE_LINK ../../${CMAKE_INSTALL_BINDIR}/xqset ${xq_packaging}/xqset SYMBOLIC)
file(CREATE_LINK XQINFO.EXE ${xq_packaging}/XQ3.EXE SYMBOLIC)

add_custom_target(xq_shipped ALL DEPENDS xqset xqdbu sibling_menu ${xq_shipped_files})

install(TARGETS xqset xqdbu RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS ${xq_packaging}/xqset-demo DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:sibling_menu> DESTINATION lib/xqset RENAME XQINFO.EXE)
install(FILES ${xq_packaging}/XQ3.EXE ${xq_packaging}/xqset DESTINATION lib/xqset)
install(FILES ${CMAKE_SOURCE_DIR}/demo/XQ.HND ${CMAKE_SOURCE_DIR}/demo/XQ.DBU DESTINATION ${CMAKE_INSTALL_DATADIR}/xqset)
foreach(page ${xq_manual_pages})
  get_filename_component(page_name ${page} NAME)
  install(FILES ${xq_packaging}/man/${page_name}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
install(FILES ${xq_packaging}/copyright ${xq_packaging}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The programs installed stripped, without the compiler's notes (.comment) either.
install(CODE "
  foreach(program ${CMAKE_INSTALL_BINDIR}/xqset ${CMAKE_INSTALL_BINDIR}/xqdbu lib/xqset/XQINFO.EXE)
    execute_process(COMMAND ${CMAKE_STRIP} --remove-section=.comment --remove-section=.note
                            \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/\${program}\" COMMAND_ERROR_IS_FATAL ANY)
  endforeach()")

# A Debian package of exactly what is installed: cmake --build build --target package. It builds
# only what ships (xq_shipped), not the tests and tools the build's default target holds.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME xqset)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "settings and information module of the tablet drawing system")
set(CPACK_PACKAGE_DESCRIPTION
  "xqset runs the symbol information, database units, tablet scaling and\n\
cursor settings of the drawing system on an 80 x 25 terminal, started by\n\
its sibling programs. xqdbu checks the database units file XQ.DBU, and\n\
xqset-demo tries the module on a copy of the sample data.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${XQ_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# The dependencies follow what the programs really link (dpkg-shlibdeps reads them), so linking
# a library statically or dynamically needs no change here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CMAKE_SKIP_PACKAGE_ALL_DEPENDENCY ON)
set(CPACK_INSTALL_COMMANDS "${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target xq_shipped")
include(CPack)
