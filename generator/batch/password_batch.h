#pragma once
// The batch of eight passwords shown in the main window, and its generation.
#include "generator/rules/password_rules.h"

#include <array>
#include <cstdint>

constexpr int16_t kBatchSlots = 8;

// Slot 0 is the top line; written only by generateBatch.
using PasswordBatch = std::array<PasswordSlot, kBatchSlots>;
extern PasswordBatch passwordBatch;

// Fills passwordBatch from passwordProfile with the engine of the selected source. Under reseed
// policy 3 it runs "VALGFRITT" before each password and paints each line as it is finished.
void generateBatch();

class BatchEngine;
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
    BatchEngine* engine_ = nullptr;
    int32_t length_ = 0;
    bool oneRun_ = false;  // each batch is one run of draws
    bool reset_ = false;   // after a reset of the drawing list
    bool cleared_ = false; // the slots hold zeros past the length
};
