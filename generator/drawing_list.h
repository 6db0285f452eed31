#pragma once
// The one random generator of the program and the draws built on it. The same seed and the
// same profile always give the same passwords. Behind the same draws sits a second source, the
// system's random generator, chosen with selectRandomSource; callers never ask which one draws.
#include "generator/random_source.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

struct DrawingList {
    uint32_t state = 1; // draws before any reset follow the sequence of seed 1
};

extern DrawingList drawingList;
// The seed of the last reset; only freshSeed changes it.
extern uint16_t lastSeed;
// The source the draws come from; selectRandomSource sets it.
extern RandomSource drawingSource;

void setSeed(uint16_t seed);
// Advances the state and returns a value from 0 to 32767.
inline int16_t nextValue() {
    drawingList.state = drawingList.state * 214013u + 2531011u; // modulo 2^32
    return static_cast<int16_t>((drawingList.state >> 16) & 0x7FFFu);
}
// A seed from the low 16 bits of the millisecond counter, different from lastSeed; polls the
// counter until it moves on.
uint16_t freshSeed();
// setSeed(freshSeed()) for the classic source. The system's generator takes no seed, so under
// it a reset leaves the classic state and lastSeed alone and never waits for the clock.
void resetDrawingList();
// Steps 3 to 6 of a draw: the generator value r (0 to 32767) as a number from 1 to n.
int32_t scaleToRange(int16_t r, int32_t n);
// A uniform number from 0 to n - 1 (n at least 1) from the system's random generator, by
// rejection sampling: no value is more likely than another.
uint32_t systemIndex(uint32_t n);
// For "X" a length from 1 to passwordLength; for any other letter an index into
// classPool(classLetter). Takes exactly one value of the classic generator, or one uniform
// draw of the system's.
int16_t randomIndex(char classLetter);
// Draws one character of the class into buffer[0], a zero into buffer[1]; returns buffer.
char* drawCharacter(char classLetter, char buffer[2]);

// A draw prepared once for many: its outcomes, each equally likely under the system's
// generator, and how the classic draw picks one for the generator value r: picks[(r *
// multiplier) >> 32]. For most sizes n the multiplier is n * 2^32 / 32767 rounded up and the
// picks are the outcomes and the last one again (r = 32767 gives n). Where the single-precision
// step decides otherwise (n a multiple of 31 or 151, for example) the multiplier is 2^32 and
// the picks are a table of the outcome for each of the 32,768 generator values. Which of the
// two serves is settled by comparing every generator value with the classic draw's own
// arithmetic when the draw is prepared.
inline constexpr int32_t kGeneratorValues = 32768;
struct PreparedDraw {
    std::vector<uint8_t> outcomes;
    std::vector<uint8_t> picks;
    uint64_t multiplier = 0;
};
// The draw of one character of pool, as drawCharacter makes it for a class of that pool.
void preparePoolDraw(PreparedDraw& draw, std::string_view pool);
// The length draw of randomIndex("X") for a passwordLength of n, cut to at most limit.
void prepareLengthDraw(PreparedDraw& draw, int32_t n, uint8_t limit);

// A prepared draw with what the classic draw reads held at hand, for draws made often.
struct DrawHandle {
    DrawHandle() = default;
    explicit DrawHandle(const PreparedDraw& d)
        : picks(d.picks.data()), multiplier(d.multiplier), draw(&d) {}
    const uint8_t* picks = nullptr;
    uint64_t multiplier = 0;
    const PreparedDraw* draw = nullptr;
};

// A run of draws from prepared draws, such as one password: it holds the drawing list's state
// while it lasts and gives it back when it ends, so nothing else may draw meanwhile. Each draw
// takes one generator value, or one uniform draw of the system's generator.
class DrawRun {
  public:
    DrawRun() : state_(drawingList.state), source_(drawingSource) {}
    ~DrawRun() { drawingList.state = state_; }
    DrawRun(const DrawRun&) = delete;
    DrawRun& operator=(const DrawRun&) = delete;

    uint8_t draw(const PreparedDraw& d) { return draw(DrawHandle(d)); }
    uint8_t draw(const DrawHandle& d) {
        if (source_ == RandomSource::classic) {
            state_ = state_ * 214013u + 2531011u; // the step of nextValue
            const uint64_t r = (state_ >> 16) & 0x7FFFu;
            return d.picks[(r * d.multiplier) >> 32];
        }
        return d.draw->outcomes.data()[systemIndex(static_cast<uint32_t>(d.draw->outcomes.size()))];
    }

  private:
    uint32_t state_;
    RandomSource source_;
};
