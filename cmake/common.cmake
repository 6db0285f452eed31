# The settings every target of the project shares.
add_library(quorrel_common INTERFACE)
target_compile_features(quorrel_common INTERFACE cxx_std_20)
set(CMAKE_CXX_EXTENSIONS OFF)
target_compile_options(quorrel_common INTERFACE -Wall -Wextra -Wpedantic)
if(QUORREL_WERROR)
  target_compile_options(quorrel_common INTERFACE -Werror)
endif()
target_compile_definitions(quorrel_common INTERFACE _GLIBCXX_ASSERTIONS)
target_include_directories(quorrel_common INTERFACE ${PROJECT_SOURCE_DIR})
# Hardening of the shipped code: a stack protector everywhere, and the checked forms of the C
# library's string and memory functions where the code is optimised (they need it). Flags given
# from outside (a distribution's build flags) choose their own level, which is kept. The
# sanitizer and fuzzer builds check memory themselves and leave both out.
if(NOT QUORREL_SANITIZE AND NOT QUORREL_FUZZ)
  target_compile_options(quorrel_common INTERFACE -fstack-protector-strong)
  if(NOT "${CMAKE_CXX_FLAGS} ${CMAKE_C_FLAGS}" MATCHES "_FORTIFY_SOURCE")
    target_compile_options(quorrel_common INTERFACE
      "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
endif()
if(QUORREL_SANITIZE)
  target_compile_options(quorrel_common INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorrel_common INTERFACE -fsanitize=address,undefined)
endif()
if(QUORREL_FUZZ)
  # The project's libraries are instrumented for the fuzzers; the fuzzers themselves link the
  # libFuzzer driver (tests/fuzz).
  target_compile_options(quorrel_common INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorrel_common INTERFACE -fsanitize=address,undefined)
endif()

# quorrel_sources(VAR DIR): the .cpp files of one folder, without its tests.
function(quorrel_sources var dir)
  file(GLOB _srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  set(${var} ${_srcs} PARENT_SCOPE)
endfunction()

# quorrel_library(NAME TYPE DIR [LIBS ...]): a library made of the .cpp files of DIR.
# A folder without sources yet gives an INTERFACE target, so dependents still configure.
function(quorrel_library name type dir)
  cmake_parse_arguments(Q "" "" "LIBS" ${ARGN})
  quorrel_sources(_srcs ${dir})
  if(_srcs)
    add_library(${name} ${type} ${_srcs})
    target_link_libraries(${name} PUBLIC quorrel_common ${Q_LIBS})
  else()
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE quorrel_common ${Q_LIBS})
  endif()
endfunction()
