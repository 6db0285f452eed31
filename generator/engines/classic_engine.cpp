#include "generator/engines/classic_engine.h"

namespace {
// Fills the slots with passwords of length characters, the step of each position given, the
// uniqueness rules fixed for each copy of the loop so that no draw tests them. The draws run
// from the list's state and leave it there.
template <bool kUnique>
[[gnu::always_inline]] inline void fillPasswords(const ClassicStep* positions, PasswordSlot* slots,
                                                 int count, int length, DrawingList& list) {
    const uint32_t firstNumber =
        kUnique ? PasswordCharacters::takeNumbers(static_cast<uint32_t>(count)) : 0;
    for (int slot = 0; slot < count; ++slot) {
        const PasswordCharacters sofar(firstNumber + static_cast<uint32_t>(slot));
        char* text = slots[slot].data();
        for (int j = 0; j < length; ++j) {
            const ClassicStep& step = positions[j];
            const DrawnCharacter drawn = drawCharacter(step, list);
            char ch = drawn.ch;
            if (kUnique) {
                if (acceptCharacter(drawn, sofar) != 1) [[unlikely]] {
                    ch = redrawUntilAccepted(drawn, sofar, *step.rules,
                                             [&] { return drawCharacter(step, list); });
                }
                sofar.add(ch); // without a rule nothing asks what the password holds
            }
            text[j] = ch;
        }
    }
}
} // namespace

void ClassicEngine::prepare() {
    plan_ = &currentPoolPlan();
    if (!made_ || madeFor_ != plan_->generation()) [[unlikely]] {
        for (ClassicDraw& draw : classes_) {
            draw.prepared = false;
        }
        positionsMade_ = false;
        madeFor_ = plan_->generation();
        made_ = true;
    }
    if (!positionsMade_) [[unlikely]] {
        makePositions();
    }
}

ClassicDraw& ClassicEngine::classDraw(char classLetter) {
    ClassicDraw& draw = classes_[classIndex(classLetter)];
    if (!draw.prepared) {
        prepareClassicDraw(draw, plan_->classRules(classLetter));
    }
    return draw;
}

void ClassicEngine::makePositions() {
    const PoolPlan::Positions& kinds = plan_->positions();
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        ClassicDraw& draw = classes_[kinds[j]];
        if (!draw.prepared) {
            prepareClassicDraw(draw, plan_->rulesOfKind(kinds[j]));
        }
        positions_[j] = draw.step;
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
    if (plan_->anyRule()) {
        fillPasswords<true>(positions_.data(), slots, count, length, list);
    } else {
        fillPasswords<false>(positions_.data(), slots, count, length, list);
    }
    drawingList = list;
}

ClassicEngine& classicEngine() {
    static ClassicEngine engine;
    return engine;
}
