#pragma once
// The batch of eight passwords shown in the main window, and its generation.
#include <array>
#include <cstdint>
#include <string_view>

constexpr int16_t kBatchSlots = 8;
constexpr int16_t kMaxPasswordLength = 25;
constexpr std::size_t kSlotSize = 26; // at most 25 characters and a zero

// Slot 0 is the top line; written only by generateBatch.
using PasswordBatch = std::array<std::array<char, kSlotSize>, kBatchSlots>;
extern PasswordBatch passwordBatch;

// Fills passwordBatch from passwordProfile. Under reseed policy 3 it runs "VALGFRITT" before
// each password and paints each line as it is finished.
void generateBatch();
// 1 when ch may be appended to the slot's password, -1 when it repeats a character already
// there and falls under a uniqueness flag.
int16_t acceptCharacter(char classLetter, char ch, int16_t slot);
// 1 when ch falls under a uniqueness flag set for the class, else 0.
int16_t subjectToUniqueness(char ch, char classLetter);
// 1 when the string holds the byte ch, else 0.
int16_t containsChar(std::string_view text, char ch);
