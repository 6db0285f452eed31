# The passphrases' words: the EFF large word list (7,776 words, CC BY 3.0), as Debian's package
# diceware ships it. It is read at configure time, checked against its known SHA-256 and
# written into the build tree as a C++ table, so the program carries it and the source tree
# holds no copy.
set(QUORREL_WORD_LIST /usr/lib/python3/dist-packages/diceware/wordlists/wordlist_en_eff.txt
    CACHE FILEPATH "The EFF large word list (Debian package diceware)")
set(_word_list_sha256 addd35536511597a02fa0a9ff1e5284677b8883b83e986e43f15a3db996b903e)

# quorrel_word_list(OUT): writes OUT, the source of passphraseWord() (passphrase_words.h).
function(quorrel_word_list out)
  if(NOT EXISTS ${QUORREL_WORD_LIST})
    message(FATAL_ERROR "The EFF large word list is missing (${QUORREL_WORD_LIST}): install "
                        "Debian's package diceware (scripts/install-deps.sh does).")
  endif()
  file(SHA256 ${QUORREL_WORD_LIST} _sha256)
  if(NOT _sha256 STREQUAL _word_list_sha256)
    message(FATAL_ERROR "${QUORREL_WORD_LIST} is not the EFF large word list this build "
                        "expects: its SHA-256 is ${_sha256}, not ${_word_list_sha256}.")
  endif()
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${QUORREL_WORD_LIST})
  file(READ ${QUORREL_WORD_LIST} _lines)
  # Each line is five dice and the word after a tab; the checksum has fixed the rest.
  string(REGEX REPLACE "[1-6][1-6][1-6][1-6][1-6]\t([a-z-]+)\n" "    \"\\1\",\n" _words "${_lines}")
  file(WRITE ${out}.tmp
    "// Generated from the EFF large word list (${QUORREL_WORD_LIST}); do not edit.\n"
    "// The list is by the Electronic Frontier Foundation, under CC BY 3.0.\n"
    "#include \"generator/engines/passphrase_words.h\"\n\n"
    "namespace {\n"
    "// Every word fits 9 characters and its zero.\n"
    "const char kWords[kPassphraseWordCount][10] = {\n${_words}};\n"
    "} // namespace\n\n"
    "std::string_view passphraseWord(std::size_t index) { return kWords[index]; }\n")
  file(COPY_FILE ${out}.tmp ${out} ONLY_IF_DIFFERENT)
endfunction()
