#pragma once
// Which generator the drawing list draws from: the classic one of the program, seeded from the
// millisecond counter, or the system's random generator.
enum class RandomSource { classic, system };

// The drawing list's source; classic by default.
void selectRandomSource(RandomSource source);
RandomSource currentRandomSource();
