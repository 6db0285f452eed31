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

struct DrawStep;
class BatchPlan;
// Batches drawn one after another, each the batch generateBatch would draw, for a caller such
// as tarvelin-gen that changes neither the profile, the generator's settings nor
// passwordBatch while the series lasts: what generateBatch looks up for every batch is looked
// up once, when the series starts.
class BatchSeries {
  public:
    BatchSeries();
    // The next batch, into passwordBatch.
    void next();
    // The length that every password of the series is drawn with (1 to 25; a character drawn
    // from an empty pool may still end one sooner), or 0 when each batch or password has its
    // own.
    int32_t drawnLength() const { return oneRun_ ? length_ : 0; }

  private:
    BatchPlan* plan_ = nullptr;
    const DrawStep* positions_ = nullptr;
    int32_t length_ = 0;
    bool oneRun_ = false;  // each batch is one run of draws
    bool reset_ = false;   // after a reset of the drawing list
    bool unique_ = false;  // under a uniqueness rule
    bool cleared_ = false; // the slots hold zeros past the length
};
// 1 when ch may be appended to the slot's password, -1 when it repeats a character already
// there and falls under a uniqueness flag.
int16_t acceptCharacter(char classLetter, char ch, int16_t slot);
// 1 when ch falls under a uniqueness flag set for the class, else 0.
int16_t subjectToUniqueness(char ch, char classLetter);
// 1 when the string holds the byte ch, else 0.
int16_t containsChar(std::string_view text, char ch);
