#pragma once
// Which generator draws the batches: the classic one of the program, seeded from the
// millisecond counter, or the system's random generator.
enum class RandomSource { classic, system };

// The source of the next batches. Until one is selected it is the classic generator; the
// window and tarvelin-gen select the system's unless told to draw with the classic one (the
// key Random of [Quorrel], --random).
void selectRandomSource(RandomSource source);
RandomSource currentRandomSource();
