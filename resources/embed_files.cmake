# resources_embed(OUT FILE...): writes OUT, a C++ source that holds the bytes of every FILE as
# a constant array, listed by resources::embeddedFiles() under the file's name. Runs at configure
# time; a change to any FILE configures again.
function(resources_embed out)
  set(_arrays "")
  set(_entries "")
  set(_n 0)
  foreach(f ${ARGN})
    get_filename_component(_name ${f} NAME)
    file(READ ${f} _hex HEX)
    string(LENGTH "${_hex}" _len)
    math(EXPR _size "${_len} / 2")
    # Two hex digits a byte, 32 bytes a line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," _bytes "${_hex}")
    string(REGEX REPLACE "((0x..,){32})" "\\1\n    " _bytes "${_bytes}")
    string(APPEND _arrays "const unsigned char file${_n}[${_size}] = {\n    ${_bytes}\n};\n")
    string(APPEND _entries "    {\"${_name}\", file${_n}},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${f})
    math(EXPR _n "${_n} + 1")
  endforeach()
  if(_n EQUAL 0)
    set(_table "std::span<const resources::EmbeddedFile> files;\n")
  else()
    set(_table "const resources::EmbeddedFile files[] = {\n${_entries}};\n")
  endif()
  file(WRITE ${out}.tmp
    "// Generated from the files in resources/bitmaps; do not edit.\n"
    "#include \"resources/embedded_files.h\"\n\n"
    "namespace {\n${_arrays}${_table}} // namespace\n\n"
    "std::span<const resources::EmbeddedFile> resources::embeddedFiles() { return files; }\n")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
endfunction()
