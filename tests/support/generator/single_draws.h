#pragma once
// The draws one at a time by class letter, as the program's rules state them, for tests: each
// takes one draw of the engine of the selected source, from drawingList for the classic one,
// and leaves the generator where that draw leaves it.
#include <cstdint>

// For "X" a length from 1 to passwordLength; for any other letter an index into its pool.
int16_t randomIndex(char classLetter);
// One character of the class into buffer[0], a zero into buffer[1]; returns buffer. "X" is the
// length draw; as a character class (a mask read from a file) it stands for the whole password.
char* drawCharacter(char classLetter, char buffer[2]);
// 1 when ch may be appended to the password of passwordBatch's slot, -1 when it repeats a
// character already there and falls under a uniqueness flag.
int16_t acceptCharacter(char classLetter, char ch, int16_t slot);
