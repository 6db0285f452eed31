# What `cmake --install` puts where (see cmake/layout.cmake); the Debian package (debian/)
# holds exactly this. Tests, benchmarks and the build's own tools are not installed.
set(_generated ${CMAKE_BINARY_DIR}/install)
file(MAKE_DIRECTORY ${_generated})

# The programs find libplatform.so in the private library folder; the libraries find each other
# beside themselves.
set_target_properties(tarvelin-gen PROPERTIES
  INSTALL_RPATH "$ORIGIN/${QUORREL_MODULE_DIR_FROM_PROGRAM}")
set_target_properties(tarvelin PROPERTIES
  INSTALL_RPATH "$ORIGIN/${QUORREL_MODULE_DIR_FROM_PRIVATE_PROGRAM}")
# Relocations read-only after loading, as Debian's hardening asks.
foreach(_target tarvelin tarvelin-gen platform recvault)
  target_link_options(${_target} PRIVATE -Wl,-z,relro,-z,now)
endforeach()
install(TARGETS tarvelin-gen RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# quorrel-gen is tarvelin-gen under the name the desktop's users know the program by, so that
# quor<Tab> finds it: a link beside it, with an alias manual page and the same completion.
file(CREATE_LINK tarvelin-gen ${_generated}/quorrel-gen SYMBOLIC)
install(FILES ${_generated}/quorrel-gen DESTINATION ${CMAKE_INSTALL_BINDIR})
# tarvelin takes the folder it starts in as its program directory: users start the launcher.
install(TARGETS tarvelin RUNTIME DESTINATION ${QUORREL_PROGRAM_DIR})
install(TARGETS platform recvault LIBRARY DESTINATION ${QUORREL_PRIVATE_LIBDIR}
  PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

# The launcher, twice: in the build tree beside the built program and manual (scripts/run.sh
# starts it), and for the installed tree, where the manual lies in the program's data folder.
set(QUORREL_PROGRAM_FROM_LAUNCHER tarvelin)
set(QUORREL_MANUAL_FROM_LAUNCHER tarvelin.wri)
configure_file(${PROJECT_SOURCE_DIR}/resources/launcher/quorrel.in ${CMAKE_BINARY_DIR}/bin/quorrel
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)
file(RELATIVE_PATH QUORREL_PROGRAM_FROM_LAUNCHER /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${QUORREL_PROGRAM_DIR}/tarvelin)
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

# Manual pages, compressed as Debian keeps them.
foreach(_page quorrel tarvelin-gen)
  configure_file(${PROJECT_SOURCE_DIR}/resources/man/${_page}.1.in ${_generated}/${_page}.1 @ONLY)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${_generated}/${_page}.1
    OUTPUT_FILE ${_generated}/${_page}.1.gz COMMAND_ERROR_IS_FATAL ANY)
  install(FILES ${_generated}/${_page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
file(WRITE ${_generated}/quorrel-gen.1 ".so man1/tarvelin-gen.1\n")
execute_process(COMMAND gzip -9nc INPUT_FILE ${_generated}/quorrel-gen.1
  OUTPUT_FILE ${_generated}/quorrel-gen.1.gz COMMAND_ERROR_IS_FATAL ANY)
install(FILES ${_generated}/quorrel-gen.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# Completion of tarvelin-gen's command line, in the folder bash-completion loads it from (as
# its pkg-config file names it, under the install prefix).
find_package(PkgConfig QUIET)
set(_completions ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
if(PKG_CONFIG_FOUND)
  pkg_get_variable(_found_completions bash-completion completionsdir)
  pkg_get_variable(_completions_prefix bash-completion prefix)
  if(_found_completions AND _completions_prefix)
    file(RELATIVE_PATH _completions ${_completions_prefix} ${_found_completions})
  endif()
endif()
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/tarvelin-gen DESTINATION ${_completions})
# bash-completion loads a command's completion from the file of its name.
file(CREATE_LINK tarvelin-gen ${_generated}/completion-quorrel-gen SYMBOLIC)
install(FILES ${_generated}/completion-quorrel-gen DESTINATION ${_completions}
  RENAME quorrel-gen)

# The user manual (as the build writes it) in the data folder, where the launcher finds it, and
# a link to it beside the licence and the README.
install(FILES ${CMAKE_BINARY_DIR}/bin/tarvelin.wri DESTINATION ${QUORREL_DATADIR})
file(RELATIVE_PATH _manual_from_doc /prefix/${QUORREL_DOCDIR} /prefix/${QUORREL_DATADIR}/tarvelin.wri)
file(CREATE_LINK ${_manual_from_doc} ${_generated}/tarvelin.wri SYMBOLIC)
install(FILES ${_generated}/tarvelin.wri ${PROJECT_SOURCE_DIR}/LICENSE
  ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${QUORREL_DOCDIR})
