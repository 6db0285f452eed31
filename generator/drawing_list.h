#pragma once
// The one random generator of the program and the draws built on it. The same seed and the
// same profile always give the same passwords.
#include <cstdint>

struct DrawingList {
    uint32_t state = 1; // draws before any reset follow the sequence of seed 1
};

extern DrawingList drawingList;
// The seed of the last reset; only freshSeed changes it.
extern uint16_t lastSeed;

void setSeed(uint16_t seed);
// Advances the state and returns a value from 0 to 32767.
int16_t nextValue();
// A seed from the low 16 bits of the millisecond counter, different from lastSeed; polls the
// counter until it moves on.
uint16_t freshSeed();
// setSeed(freshSeed()).
void resetDrawingList();
// Steps 3 to 6 of a draw: the generator value r (0 to 32767) as a number from 1 to n.
int32_t scaleToRange(int16_t r, int32_t n);
// For "X" a length from 1 to passwordLength; for any other letter an index into
// classPool(classLetter). Takes exactly one value of the generator.
int16_t randomIndex(char classLetter);
// Draws one character of the class into buffer[0], a zero into buffer[1]; returns buffer.
char* drawCharacter(char classLetter, char buffer[2]);
