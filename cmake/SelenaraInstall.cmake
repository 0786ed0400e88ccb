include(GNUInstallDirs)

# One self-contained tree: the program and its data folders side by side, reached through a
# link on the PATH. The program resolves its own folder through the link.
set(SELENARA_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/selenara)
install(TARGETS selenara RUNTIME DESTINATION ${SELENARA_INSTALL_DIR})
install(DIRECTORY data maps images phase DESTINATION ${SELENARA_INSTALL_DIR}
        PATTERN "README*" EXCLUDE)
install(CODE "
  file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
  file(CREATE_LINK ../${SELENARA_INSTALL_DIR}/selenara
       \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/selenara\" SYMBOLIC)
")
install(FILES packaging/selenara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/selenara.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES packaging/io.example.Selenara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The manual page, compressed as Debian wants it: best compression, no name or time stamp.
set(SELENARA_MAN_PAGE ${CMAKE_BINARY_DIR}/man/selenara.1.gz)
add_custom_command(OUTPUT ${SELENARA_MAN_PAGE}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/packaging/selenara.1
          ${CMAKE_BINARY_DIR}/man/selenara.1
  COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/selenara.1
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/selenara.1
  VERBATIM)
add_custom_target(selenara_man_page ALL DEPENDS ${SELENARA_MAN_PAGE})
install(FILES ${SELENARA_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME selenara)
set(CPACK_PACKAGE_VENDOR "Skyward Goods")
set(CPACK_PACKAGE_CONTACT "Skyward Goods <support@skyward-goods.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Moon viewer for amateur observers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6widgets6 (>= 6.2), libqt6printsupport6 (>= 6.2), libqt6gui6 (>= 6.2), liberfa1, fonts-liberation2")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
