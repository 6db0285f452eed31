# The build that scripts/check-dead-code.sh reads: every function in a section of its own, and
# the programs and the shared libraries linked so that the linker drops, and names, every
# function that nothing of theirs reaches. Each link also writes a map, which tells the archive
# members the link took in at all.
if(QUORREL_DEAD_CODE_CHECK)
  target_compile_options(quorrel_common INTERFACE -ffunction-sections)
  foreach(_target tarvelin tarvelin-gen platform recvault)
    target_link_options(${_target} PRIVATE -Wl,--gc-sections,--print-gc-sections
      -Wl,-Map=${CMAKE_BINARY_DIR}/dead-code/${_target}.map)
  endforeach()
  file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/dead-code)
endif()
