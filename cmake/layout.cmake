# The installed layout: the launcher and tarvelin-gen in bin/, the program tarvelin, which the
# launcher starts, in libexec/quorrel/, the private shared libraries in
# lib/<multiarch>/quorrel/ (lib/quorrel/ where the compiler names no multiarch folder), the
# shared files under share/. The programs find the libraries through their RPATH, and the module
# loader finds librecvault.so, from the programs' own folder.
include(GNUInstallDirs)
if(CMAKE_LIBRARY_ARCHITECTURE)
  set(QUORREL_PRIVATE_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE}/quorrel)
else()
  set(QUORREL_PRIVATE_LIBDIR lib/quorrel)
endif()
file(RELATIVE_PATH QUORREL_MODULE_DIR_FROM_PROGRAM /prefix/${CMAKE_INSTALL_BINDIR}
     /prefix/${QUORREL_PRIVATE_LIBDIR})
set(QUORREL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/quorrel)
# The program's own data (the manual the launcher copies), which a system may not strip as it may
# strip the documentation folder.
set(QUORREL_DATADIR ${CMAKE_INSTALL_DATAROOTDIR}/quorrel)
# The program's private folder, which only the launcher starts it from.
set(QUORREL_PROGRAM_DIR ${CMAKE_INSTALL_LIBEXECDIR}/quorrel)
file(RELATIVE_PATH QUORREL_MODULE_DIR_FROM_PRIVATE_PROGRAM /prefix/${QUORREL_PROGRAM_DIR}
     /prefix/${QUORREL_PRIVATE_LIBDIR})
