#include "tests/support/generator/single_draws.h"

#include "generator/batch/password_batch.h"
#include "generator/engines/classic_engine.h"
#include "generator/engines/random_source.h"
#include "generator/engines/system_engine.h"

#include <cstring>
#include <string_view>

namespace {
bool classic() {
    return currentRandomSource() == RandomSource::classic;
}
} // namespace

int16_t randomIndex(char classLetter) {
    if (classic()) {
        ClassicEngine& engine = classicEngine();
        engine.prepare(currentPoolPlan());
        return randomIndex(engine.classDraw(classLetter), drawingList);
    }
    SystemEngine& engine = systemEngine();
    engine.prepare(currentPoolPlan());
    return randomIndex(engine.classDraw(classLetter));
}

char* drawCharacter(char classLetter, char buffer[2]) {
    const char letter = classLetter == 'X' ? 'Y' : classLetter;
    if (classic()) {
        ClassicEngine& engine = classicEngine();
        engine.prepare(currentPoolPlan());
        buffer[0] = drawCharacter(engine.classDraw(letter).step, drawingList).ch;
    } else {
        SystemEngine& engine = systemEngine();
        engine.prepare(currentPoolPlan());
        const SystemStep step{&engine.classDraw(letter), nullptr};
        buffer[0] = drawCharacter(step).ch;
    }
    buffer[1] = '\0';
    return buffer;
}

int16_t acceptCharacter(char classLetter, char ch, int16_t slot) {
    if (subjectToUniqueness(ch, classLetter) != 1) {
        return 1;
    }
    if (slot < 0 || slot >= kBatchSlots) {
        return 1;
    }
    const PasswordSlot& text = passwordBatch[static_cast<std::size_t>(slot)];
    const std::string_view sofar(text.data(), strnlen(text.data(), kMaxPasswordLength));
    return containsChar(sofar, ch) == 1 ? -1 : 1;
}
