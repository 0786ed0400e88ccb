include(GNUInstallDirs)
# One self-contained tree: the program and its data folders side by side.
set(SELENARA_INSTALL_DIR ${CMAKE_INSTALL_LIBDIR}/selenara)
install(TARGETS selenara RUNTIME DESTINATION ${SELENARA_INSTALL_DIR})
install(DIRECTORY data maps images phase DESTINATION ${SELENARA_INSTALL_DIR}
        PATTERN "README*" EXCLUDE)
