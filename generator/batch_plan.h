#pragma once
// What the draws and the uniqueness test need of the current profile, made once per profile
// instead of once per character: for each class its pool, how a generator value picks an index
// of it, and which characters fall under a uniqueness rule. randomIndex, drawCharacter and
// acceptCharacter each have a prepared form that works from a class's draw; the forms that
// take a class letter look the draw up and call it.
#include "generator/password_batch.h"
#include "generator/system_dice.h"
#include "generator/system_stream.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Positions of a mask that draw alike share a class letter: "X" draws as "Y", and every letter
// outside "C", "V", "D", "O" and "Y" draws from the whole-password pool with no uniqueness rule,
// as "Z".
constexpr char drawingLetter(char maskLetter) {
    switch (maskLetter) {
    case 'C':
    case 'V':
    case 'D':
    case 'O':
    case 'Y':
        return maskLetter;
    case 'X':
        return 'Y';
    default:
        return 'Z';
    }
}

// The values of the classic generator, 0 to 32767.
constexpr int32_t kGeneratorValues = 32768;

// A class's character as its system die rolls it: the byte, with this bit set when the class's
// uniqueness rule covers it.
constexpr uint32_t kUnderUniqueness = 0x100;

struct ClassDraw;

// A position of a password drawn among the characters its group has not taken yet. Where every
// uniqueness rule covers a position's pool whole or not at all, the covered pools are equal or
// share no character (and hold none twice), and no other position draws one of theirs, the
// positions with one covered pool are a group whose characters are all different: each draws
// at once among those still free, as drawing again after a repeat would end. The group keeps
// its pool's characters in some order, those its password has taken first; the system's stream
// gives the place among the rest.
struct DistinctDraw {
    char* free = nullptr; // its group's characters; none for a position under no rule
    uint8_t before = 0;   // how many of its group's positions come before it
};

// How much of a position's pool falls under a uniqueness rule: a character drawn at a position
// covered whole or not at all needs no look-up to tell.
enum class RuleCover : uint8_t { none, some, whole };

// What a draw of a class reads, gathered in one small block: the batch loop keeps one for each
// position of the password, so that a draw follows one pointer at most, never through the
// class's containers. The class's table holds, for each byte ch, subjectToUniqueness(ch,
// letter), and after them the character of each of the class's picks: one small block, so
// that a draw and its uniqueness test read from one pointer and stay in the nearest cache.
struct DrawStep {
    const uint8_t* table = nullptr;
    uint64_t multiplier = 0;   // the class's, as below
    ClassDraw* draw = nullptr; // the class's draw itself

    char character(uint16_t r) const {
        return static_cast<char>(table[256 + ((static_cast<uint64_t>(r) * multiplier) >> 32)]);
    }
    // character(r) for the value r of a state of the classic generator, read in place: bits 16
    // to 30 of the state are r * 2^16.
    char characterOfState(uint32_t state) const {
        const uint64_t shifted = state & 0x7FFF0000u;
        return static_cast<char>(table[256 + ((shifted * multiplier) >> 48)]);
    }
    bool underUniqueness(char ch) const { return table[static_cast<uint8_t>(ch)] == 1; }
};

// The draw of one class letter. The classic generator's value r (0 to 32767) gives the result
// picks[(r * multiplier) >> 32]. For most sizes n the multiplier is n * 2^32 / 32767 rounded
// up and picks holds the results in order and the last one again (r = 32767 gives n). Where
// the single-precision step decides otherwise (n a multiple of 31 or 151, for example) the
// multiplier is 2^32 and picks holds the result for each of the 32,768 values. Which of the two
// serves is settled by comparing the two with the classic draw's own arithmetic at both ends of
// every run of values that give one result. A class with a pool also holds, for each pick, the
// character pool[pick] itself (for "X" a zero), so that drawing a character takes one
// multiplication and one look-up.
struct ClassDraw {
    bool prepared = false;
    std::string pool;  // the characters the class draws from; for "X" none
    int32_t size = 1;  // the number of results: the pool's size, or the length bound
    int16_t first = 0; // the smallest result: 1 for the length draw "X", else 0
    std::vector<int16_t> picks;
    uint64_t multiplier = 0;
    std::vector<uint8_t> table; // the characters and the uniqueness rules, as DrawStep reads them
    SystemDice dice;            // the system's generator: a number from 0 to size - 1
    SystemDice characters;      // and a character of the pool as a face (see kUnderUniqueness)
    DrawStep step;              // the above as one draw reads it
};

// The class draws of one profile: one for each kind of class letter ("C", "V", "D", "O",
// "Y", the length draw "X", and the rest of the letters together), each prepared when it is
// first asked for.
class BatchPlan {
  public:
    ClassDraw& classDraw(char classLetter);
    // The class draw of each position of a password: random characters draw as "Y", the
    // positions of a mask as their letters do.
    using Positions = std::array<DrawStep, kMaxPasswordLength>;
    const Positions& positions() {
        if (!positionsMade_) [[unlikely]] {
            makePositions();
        }
        return positions_;
    }
    // How much of each position's pool a uniqueness rule covers.
    const std::array<RuleCover, kMaxPasswordLength>& covers() {
        positions();
        return covers_;
    }
    // The length of every password of a batch (at most 25), or 0 when each draws its own.
    int32_t fixedLength() {
        positions();
        return fixedLength_;
    }
    // The system's draws of whole passwords of the fixed length, one position after another;
    // nullptr when each password draws its own length. Where distinctDraws() gives the
    // positions, the stream gives each covered position's rank among its free characters.
    SystemPasswordStream* systemStream() {
        if (!stream_) [[unlikely]] {
            makeStream();
        }
        return stream_ ? &*stream_ : nullptr;
    }
    // The positions drawn among their groups' free characters, after systemStream(); nullptr
    // when the rules do not allow it.
    const DistinctDraw* distinctDraws() const {
        return distinct_ ? distinctDraws_.data() : nullptr;
    }
    void forget();

  private:
    void makePositions();
    void makeStream();
    bool planDistinctDraws(std::size_t length);

    std::array<ClassDraw, 7> classes_;
    Positions positions_{};
    std::array<RuleCover, kMaxPasswordLength> covers_{};
    int32_t fixedLength_ = 0;
    bool positionsMade_ = false;
    std::optional<SystemPasswordStream> stream_; // made when first asked for
    std::array<DistinctDraw, kMaxPasswordLength> distinctDraws_{};
    std::string groupCharacters_; // the groups' characters, one group after another
    bool distinct_ = false;
};

// The plan of passwordProfile as it is now; its draws are prepared again whenever the profile
// has changed.
BatchPlan& currentBatchPlan();

// The class's draw for the profile as it is now.
inline ClassDraw& classDraw(char classLetter) {
    return currentBatchPlan().classDraw(classLetter);
}
