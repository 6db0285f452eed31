#pragma once
// The formats of the profile store, byte for byte, shared by the store and the command-line
// tool: the index PWINDEX.INS of 44-byte records, the profile files PWnnnnnn.QRL of seven
// 256-byte records, and the INI key of the file-name counter.
#include "generator/rules/password_profile.h"
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Names of the store's files, used without a directory after CHANGEDIR(programDirectory).
inline constexpr const char* profileIndexName = "PWINDEX.INS";
inline constexpr const char* iniSection = "TARVELIN";
inline constexpr const char* iniCounterKey = "Unique";

// A profile file is seven records of 256 bytes.
inline constexpr uint16_t profileRecordSize = 256;
inline constexpr uint16_t profileRecordCount = 7;
inline constexpr uint16_t profileFileSize = profileRecordSize * profileRecordCount; // 1792

// One entry of PWINDEX.INS: 44 bytes, no padding. A first byte of 0 marks it deleted.
struct ProfileIndexRecord {
    std::array<char, 31> entryName; // at most 30 characters and a zero
    std::array<char, 13> fileName;  // "PW" + six digits + ".QRL" and a zero
};
static_assert(sizeof(ProfileIndexRecord) == 44);
inline constexpr uint16_t indexRecordSize = 44;
// The list dialogs name their lines by a signed 16-bit line number, so they can address the
// records 0 to 32767 only: the lists show no more, and Save as does not grow the index beyond.
inline constexpr int32_t listableEntries = 32768;

// True for a name of the form "PW" + six digits + ".QRL" (capitals as written).
bool isProfileFileName(std::string_view name);
// The number of a name of that form in any case ("pw000042.qrl" gives 42); -1 for any other name.
int32_t profileFileNumber(std::string_view name);
// Appends value in decimal, with leading zeros up to width characters.
void appendZeroPadded(std::string& text, int16_t value, int16_t width);
// The text cut from record at start: at most count bytes and at most capacity - 1, ended by
// the first zero byte among them.
std::string extractField(std::span<const char> record, int16_t start, int16_t count,
                         int16_t capacity);
// The decimal value of text: blanks and tabs skipped, one optional sign, digits up to the
// first other character; no digits give 0.
int32_t decimalValue(std::string_view text);

// The pure file format, shared by the store and the command-line tool.
using ProfileFileBytes = std::array<char, profileFileSize>;
// The seven records of the profile, each text followed by zero bytes up to 256.
ProfileFileBytes encodeProfileFile(const PasswordProfile& profile);
// Decodes the bytes of a profile file; false (profile untouched) when they are damaged: fewer
// than 1792 bytes, a record without its zero, a text longer than its field, a method no
// generation has, or settings the option rules refuse.
bool decodeProfileFile(std::span<const char> bytes, PasswordProfile& profile);
