/*
 * Draws classic batches from the one global drawing list, so lengths and characters share a single
 * sequence of values. prepare must run first: it takes the plan and copies each position's step.
 * fillSlots then reads those copies and never goes back to the class draws.
 */
#include "generator/engines/classic_engine.h"

void ClassicEngine::prepare(PoolPlan& plan) {
    if (draws_.follow(plan)) [[unlikely]] {
        // The copied steps belong to the earlier plan's draws, which follow has just marked for
        // remaking.
        positionsMade_ = false;
    }
    if (!positionsMade_) [[unlikely]] {
        makePositions();
    }
}

ClassicDraw& ClassicEngine::classDraw(char classLetter) {
    return draws_.of(classLetter);
}

void ClassicEngine::makePositions() {
    const PoolPlan::Positions& kinds = draws_.plan().positions();
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        positions_[j] = draws_.ofKind(kinds[j]).step;
    }
    positionsMade_ = true;
}

void ClassicEngine::reset() {
    resetDrawingList();
}

int16_t ClassicEngine::drawLength() {
    return randomIndex(classDraw('X'), drawingList);
}

[[gnu::noinline]] void ClassicEngine::fillSlots(PasswordSlot* slots, int count, int length) {
    if (length <= 0) {
        return; // the slots stay empty and nothing is drawn
    }
    DrawingList list = drawingList; // in registers while the batch is drawn
    const auto draw = [&list](const ClassicStep& step) { return drawCharacter(step, list); };
    if (draws_.plan().anyRule()) {
        fillPasswords<true>(positions_.data(), slots, count, length, draw);
    } else {
        fillPasswords<false>(positions_.data(), slots, count, length, draw);
    }
    // Without this the next batch would start from the old state and repeat these values.
    drawingList = list;
}

ClassicEngine& classicEngine() {
    static ClassicEngine engine;
    return engine;
}
