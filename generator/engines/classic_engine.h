#pragma once
// The classic engine: the drawing list's state, nextValue, the picks of each class and the
// clock seeding, bit-exact with the classic program.
#include "generator/engines/batch_engine.h"
#include "generator/engines/classic_draws.h"
#include "generator/engines/planned_draws.h"
#include "generator/rules/pool_plan.h"

#include <array>

class ClassicEngine final : public BatchEngine {
  public:
    void prepare(PoolPlan& plan) override;
    void reset() override;
    int16_t drawLength() override;
    void fillSlots(PasswordSlot* slots, int count, int length) override;
    void wipeHandedOut() override {} // it keeps no passwords

    // The draw of a class letter for the profile last prepared.
    ClassicDraw& classDraw(char classLetter);

  private:
    void makePositions();

    PlannedDraws<ClassicDraw, prepareClassicDraw> draws_;
    std::array<ClassicStep, kMaxPasswordLength> positions_{};
    bool positionsMade_ = false;
};

ClassicEngine& classicEngine();
