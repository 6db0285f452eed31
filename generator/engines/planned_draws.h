#pragma once
// An engine's draws of each kind of class letter, made from the current pool plan when first
// asked for and made again after the plan changes.
#include "generator/rules/pool_plan.h"

#include <array>
#include <cstdint>

// Draw has a member `prepared`; prepare(draw, rules) makes it from a class's rules.
template <class Draw, void (*prepare)(Draw&, const ClassRules&)> class PlannedDraws {
  public:
    // Takes the plan (the current one); true when it differs from the one taken before, every
    // draw being then to be made again.
    bool follow(PoolPlan& plan) {
        plan_ = &plan;
        if (made_ && madeFor_ == plan_->generation()) [[likely]] {
            return false;
        }
        for (Draw& draw : draws_) {
            draw.prepared = false;
        }
        madeFor_ = plan_->generation();
        made_ = true;
        return true;
    }
    PoolPlan& plan() const { return *plan_; }
    // The draw of a class letter.
    Draw& of(char classLetter) {
        Draw& draw = draws_[classIndex(classLetter)];
        if (!draw.prepared) {
            prepare(draw, plan_->classRules(classLetter));
        }
        return draw;
    }
    // The draw of a kind that the plan's positions name.
    Draw& ofKind(std::size_t kind) {
        Draw& draw = draws_[kind];
        if (!draw.prepared) {
            prepare(draw, plan_->rulesOfKind(kind));
        }
        return draw;
    }

  private:
    PoolPlan* plan_ = nullptr;
    uint32_t madeFor_ = 0; // the plan's generation the draws fit
    bool made_ = false;
    std::array<Draw, kClassKinds> draws_;
};
