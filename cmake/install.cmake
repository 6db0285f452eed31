# What `cmake --install` puts where (see cmake/layout.cmake); the Debian package (debian/)
# holds exactly this. Tests, benchmarks and the build's own tools are not installed.
set(_generated ${CMAKE_BINARY_DIR}/install)

# The programs find libplatform.so in the private library folder; the libraries find each other
# beside themselves.
set_target_properties(tarvelin tarvelin-gen PROPERTIES
  INSTALL_RPATH "$ORIGIN/${QUORREL_MODULE_DIR_FROM_PROGRAM}")
# Relocations read-only after loading, as Debian's hardening asks.
foreach(_target tarvelin tarvelin-gen platform recvault)
  target_link_options(${_target} PRIVATE -Wl,-z,relro,-z,now)
endforeach()
install(TARGETS tarvelin tarvelin-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS platform recvault LIBRARY DESTINATION ${QUORREL_PRIVATE_LIBDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The launcher, twice: in the build tree beside the built program and manual (scripts/run.sh
# starts it), and for the installed tree, where the manual lies in the program's data folder.
set(QUORREL_MANUAL_FROM_LAUNCHER tarvelin.wri)
configure_file(${PROJECT_SOURCE_DIR}/resources/launcher/quorrel.in ${CMAKE_BINARY_DIR}/bin/quorrel
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
file(RELATIVE_PATH QUORREL_MANUAL_FROM_LAUNCHER /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${QUORREL_DATADIR}/tarvelin.wri)
configure_file(${PROJECT_SOURCE_DIR}/resources/launcher/quorrel.in ${_generated}/quorrel @ONLY)
install(PROGRAMS ${_generated}/quorrel DESTINATION ${CMAKE_INSTALL_BINDIR})

# Desktop entry, AppStream data and icons.
install(FILES ${PROJECT_SOURCE_DIR}/resources/desktop/org.quorrel.Quorrel.desktop
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
configure_file(${PROJECT_SOURCE_DIR}/resources/desktop/org.quorrel.Quorrel.metainfo.xml.in
  ${_generated}/org.quorrel.Quorrel.metainfo.xml @ONLY)
install(FILES ${_generated}/org.quorrel.Quorrel.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/metainfo)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/resources/icons/
  DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor)

# Manual pages, compressed as Debian keeps them; `man tarvelin` finds the program's page.
foreach(_page quorrel tarvelin-gen)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${_page}.1.in ${_generated}/${_page}.1 @ONLY)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${_generated}/${_page}.1
    OUTPUT_FILE ${_generated}/${_page}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${_generated}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(CREATE_LINK quorrel.1.gz ${_generated}/tarvelin.1.gz SYMBOLIC)
install(FILES ${_generated}/tarvelin.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# The user manual (as the build writes it) in the data folder, where the launcher finds it, and
# a link to it beside the licence and the README.
install(FILES ${CMAKE_BINARY_DIR}/bin/tarvelin.wri DESTINATION ${QUORREL_DATADIR})
file(RELATIVE_PATH _manual_from_doc /prefix/${QUORREL_DOCDIR} /prefix/${QUORREL_DATADIR}/tarvelin.wri)
file(CREATE_LINK ${_manual_from_doc} ${_generated}/tarvelin.wri SYMBOLIC)
install(FILES ${_generated}/tarvelin.wri ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUORREL_DOCDIR})
