include(GNUInstallDirs)

# The program on the PATH, its data where the system keeps shared data; the program finds
# bin/../share/selenara when its own folder holds no data (widgets/program_folder.cpp).
set(SELENARA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/selenara)
set(SELENARA_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/selenara)
install(TARGETS selenara RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY data maps images phase DESTINATION ${SELENARA_DATA_DIR}
        PATTERN "README*" EXCLUDE PATTERN "SOURCES" EXCLUDE)
install(FILES packaging/io.example.Selenara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/selenara.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 48 64 128 256)
  install(FILES packaging/icons/selenara-${size}.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          RENAME selenara.png)
endforeach()
install(FILES packaging/io.example.Selenara.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# Debian wants compressed, reproducible (no name, no time stamp) changelog and manual page.
find_program(SELENARA_GZIP gzip REQUIRED)
function(selenara_gzip source output)
  add_custom_command(OUTPUT ${output}
    COMMAND ${SELENARA_GZIP} -9nc ${source} > ${output}
    DEPENDS ${source} VERBATIM)
endfunction()
selenara_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_target(selenara_package_docs ALL DEPENDS ${CMAKE_BINARY_DIR}/changelog.gz)
install(FILES packaging/copyright ${CMAKE_BINARY_DIR}/changelog.gz DESTINATION ${SELENARA_DOC_DIR})
selenara_gzip(${CMAKE_SOURCE_DIR}/packaging/selenara.1 ${CMAKE_BINARY_DIR}/selenara.1.gz)
add_custom_target(selenara_manual_page ALL DEPENDS ${CMAKE_BINARY_DIR}/selenara.1.gz)
install(FILES ${CMAKE_BINARY_DIR}/selenara.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_PACKAGE_NAME selenara)
set(CPACK_PACKAGE_VENDOR "Skyward Goods")
set(CPACK_PACKAGE_CONTACT "Skyward Goods <support@skyward-goods.example>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Moon viewer for amateur observers")
# The summary is the synopsis line; this is the extended description under it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Selenara is a point-and-click map of the Moon's near side: hovering names the
feature under the cursor, a click shows its facts, a close-up picture with a
description and its regional map. Overlays show the names of the maria, a
latitude and longitude chart and the landing sites of lunar craft.
.
A control panel gives the Moon's age, distance and phase for any date and the
times of moonrise and moonset for the observer's place. Tonight shows the Moon
as it stands in the observer's sky, relit for the instant, with the features on
the terminator. A database window lists craters, maria, mountains and lunar
missions. An observing log keeps what was seen, with the Moon's figures worked
out for each night, and programmes of features to work through.")
set(CPACK_GENERATOR DEB)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Library dependencies come from the binary (dpkg-shlibdeps); these are loaded at run time.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The observing log is an SQLite file opened through Qt SQL's driver plugin.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2, libqt6sql6-sqlite")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
