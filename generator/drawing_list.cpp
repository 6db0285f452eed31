#include "generator/drawing_list.h"

#include "generator/password_profile.h"
#include "platform/clock.h"

DrawingList drawingList{};
uint16_t lastSeed = 0;

void setSeed(uint16_t seed) {
    drawingList.state = seed;
}

int16_t nextValue() {
    drawingList.state = drawingList.state * 214013u + 2531011u; // modulo 2^32
    return static_cast<int16_t>((drawingList.state >> 16) & 0x7FFFu);
}

uint16_t freshSeed() {
    uint16_t seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    while (seed == lastSeed) {
        seed = static_cast<uint16_t>(GetTickCount() & 0xFFFFu);
    }
    lastSeed = seed;
    return seed;
}

void resetDrawingList() {
    setSeed(freshSeed());
}

int32_t scaleToRange(int16_t r, int32_t n) {
    // The quotient is rounded once to single precision; that rounding decides some results
    // (r = 1057 with n = 31 gives 1, not 2). The product with n is exact in double.
    const float q = static_cast<float>(r) / 32767.0f;
    const double p = static_cast<double>(n) * static_cast<double>(q);
    int32_t k = static_cast<int32_t>(p) + 1;
    if (k > n) {
        k = n;
    }
    if (k < 1) {
        k = 1;
    }
    return k;
}

int16_t randomIndex(char classLetter) {
    const int16_t r = nextValue();
    if (classLetter == 'X') {
        return static_cast<int16_t>(scaleToRange(r, passwordProfile.passwordLength));
    }
    const auto n = static_cast<int32_t>(classPool(classLetter).size());
    return static_cast<int16_t>(scaleToRange(r, n) - 1);
}

char* drawCharacter(char classLetter, char buffer[2]) {
    // "X" is the length draw; as a character class (a mask read from a file) it stands for the
    // whole password, so the index always lies inside the pool it is read from.
    const char letter = classLetter == 'X' ? 'Y' : classLetter;
    const int16_t i = randomIndex(letter);
    buffer[0] = classPool(letter)[static_cast<std::size_t>(i)];
    buffer[1] = '\0';
    return buffer;
}
