#pragma once
// The classic generator of the program, the drawing list: one 32-bit state, stepped as below and
// seeded from the low 16 bits of the millisecond counter. The same seed and the same profile
// always give the same passwords.
#include <cstdint>

struct DrawingList {
    uint32_t state = 1; // draws before any reset follow the sequence of seed 1
};

extern DrawingList drawingList;
// The seed of the last reset; only freshSeed changes it.
extern uint16_t lastSeed;

void setSeed(uint16_t seed);
// One step of the generator's state, modulo 2^32.
constexpr uint32_t kStepFactor = 214013u;
constexpr uint32_t kStepIncrement = 2531011u;
constexpr uint32_t stepState(uint32_t state) {
    return state * kStepFactor + kStepIncrement;
}
// The generator value of a state: 0 to 32767.
constexpr int16_t valueOf(uint32_t state) {
    return static_cast<int16_t>((state >> 16) & 0x7FFFu);
}

// Advances the state and returns a value from 0 to 32767. A run of draws passes a copy of
// drawingList, which stays in registers while the run lasts, and puts it back at its end.
inline int16_t nextValue(DrawingList& list = drawingList) {
    list.state = stepState(list.state);
    return valueOf(list.state);
}
// A seed from the low 16 bits of the millisecond counter, different from lastSeed; polls the
// counter until it moves on, or, with a wait installed, waits before each read again.
uint16_t freshSeed();
// What freshSeed does while the counter still gives lastSeed, before it reads it again: a
// program that has no window to keep answering, such as tarvelin-gen, sleeps to the counter's
// next value instead of polling. None (the default, and the window's) polls.
using SeedWait = void (*)();
void setSeedWait(SeedWait wait);
// setSeed(freshSeed()).
void resetDrawingList();
