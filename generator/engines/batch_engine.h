#pragma once
// One engine per generator behind one interface that a batch draws through: the batch picks the
// engine of the selected source once, then asks it for resets, lengths and passwords, and never
// asks which generator draws.
#include "generator/rules/password_rules.h"
#include "generator/rules/pool_plan.h"

#include <cstdint>

class BatchEngine {
  public:
    // Makes the engine's draws fit the plan of passwordProfile and the pool filters as they are
    // now (currentPoolPlan()): a look-up when nothing has changed. The calls below draw for the
    // plan last prepared.
    virtual void prepare(PoolPlan& plan) = 0;
    // The reset of the drawing list before a batch or a password: the classic engine reseeds
    // from the clock (resetDrawingList); the system's generator takes no seed.
    virtual void reset() = 0;
    // randomIndex("X"): a length from 1 to passwordLength.
    virtual int16_t drawLength() = 0;
    // Draws count passwords of length characters into the slots, one after the other; a
    // length of 0 or less draws nothing.
    virtual void fillSlots(PasswordSlot* slots, int count, int length) = 0;
    // Wipes whatever the engine still holds of the passwords it has handed out, for a batch
    // that another engine draws.
    virtual void wipeHandedOut() = 0;

  protected:
    ~BatchEngine() = default;
};
