#pragma once
// The system's engine: the system's random words, the dice of each class, the stream of whole
// passwords of a fixed length, and the draws among the characters a password has not taken.
#include "generator/engines/batch_engine.h"
#include "generator/engines/planned_draws.h"
#include "generator/engines/system_draws.h"
#include "generator/engines/system_stream.h"
#include "generator/rules/pool_plan.h"

#include <array>
#include <optional>
#include <string>

// A position of a password drawn among the characters its group has not taken yet. Where every
// uniqueness rule covers a position's pool whole or not at all, the covered pools are equal or
// share no character (and hold none twice), and no other position draws one of theirs, the
// positions with one covered pool are a group whose characters are all different: each draws
// at once among those still free, as drawing again after a repeat would end. The group keeps
// its pool's characters in some order, those its password has taken first; the stream gives
// the place among the rest.
struct DistinctDraw {
    char* free = nullptr; // its group's characters; none for a position under no rule
    uint8_t before = 0;   // how many of its group's positions come before it
};

class SystemEngine final : public BatchEngine {
  public:
    void prepare(PoolPlan& plan) override;
    void reset() override {} // the system's generator takes no seed and never waits
    int16_t drawLength() override;
    void fillSlots(PasswordSlot* slots, int count, int length) override;
    void wipeHandedOut() override;

    // The draw of a class letter for the profile last prepared.
    SystemDraw& classDraw(char classLetter);

  private:
    void forget();
    void makePositions();
    // The draws of whole passwords of the fixed length, one position after another; nullptr
    // when each password draws its own length. Where distinctDraws_ serve, the stream gives
    // each covered position's rank among its free characters.
    SystemPasswordStream* stream();
    bool planDistinctDraws(std::size_t length);
    void fillFromStream(PasswordSlot* slots, int count, int length);

    PlannedDraws<SystemDraw, prepareSystemDraw> draws_;
    std::array<SystemStep, kMaxPasswordLength> positions_{};
    bool positionsMade_ = false;
    std::optional<SystemPasswordStream> stream_; // made when first asked for
    bool streamMade_ = false;
    std::array<DistinctDraw, kMaxPasswordLength> distinctDraws_{};
    std::string groupCharacters_; // the groups' characters, one group after another
    bool distinct_ = false;
};

SystemEngine& systemEngine();
