#include "generator/batch/password_batch.h"

#include "generator/batch/batch_display.h"
#include "generator/engines/engine_choice.h"
#include "generator/rules/pool_plan.h"
#include "shell/shell_state.h"

#include <algorithm>

PasswordBatch passwordBatch{};

namespace {
// Without a reset, a dialog or a length of its own before each password, a batch is one run
// of draws.
bool oneRunOfDraws(const PasswordProfile& p) {
    return p.reseedPolicy != 2 && p.reseedPolicy != 3 && p.createMethod != 1;
}

// The engine of the selected source; the one that drew the batch before, when it was another,
// first wipes what it keeps of that batch's passwords.
BatchEngine& pickEngine() {
    static BatchEngine* last = nullptr;
    BatchEngine& engine = batchEngine(currentRandomSource());
    if (last != nullptr && last != &engine) {
        last->wipeHandedOut();
    }
    last = &engine;
    return engine;
}
} // namespace

void generateBatch() {
    const PasswordProfile& p = passwordProfile;
    for (auto& slot : passwordBatch) {
        slot.fill('\0');
    }
    BatchEngine& engine = pickEngine();
    if (p.reseedPolicy == 1) {
        engine.reset();
    }
    if (p.reseedPolicy == 3) {
        clearPasswordArea(mainWindow, 0);
    }
    PoolPlan* plan = &currentPoolPlan();
    engine.prepare(*plan);
    int32_t length = plan->fixedLength();
    if (oneRunOfDraws(p)) {
        engine.fillSlots(passwordBatch.data(), kBatchSlots, length);
        return;
    }
    for (int16_t i = 0; i < kBatchSlots; ++i) {
        if (p.reseedPolicy == 3) {
            runModalDialog("VALGFRITT", PROCVALGFRITT);
            plan = &currentPoolPlan(); // whatever ran meanwhile, the draws fit the profile
            engine.prepare(*plan);
            engine.reset();
        }
        if (p.reseedPolicy == 2) {
            engine.reset();
        }
        if (p.createMethod == 1) {
            length = std::min<int32_t>(engine.drawLength(), kMaxPasswordLength);
        }
        engine.fillSlots(passwordBatch.data() + i, 1, length);
        if (p.reseedPolicy == 3) {
            paintPasswordLine(mainWindow, 0, i);
        }
    }
}

BatchSeries::BatchSeries() {
    const PasswordProfile& p = passwordProfile;
    oneRun_ = oneRunOfDraws(p);
    if (oneRun_) {
        engine_ = &pickEngine();
        PoolPlan& plan = currentPoolPlan();
        engine_->prepare(plan);
        length_ = plan.fixedLength();
        reset_ = p.reseedPolicy == 1;
    }
}

void BatchSeries::next() {
    if (!oneRun_) {
        generateBatch();
        return;
    }
    // Every batch writes the same length into every slot, so the zeros after it stay.
    if (!cleared_) {
        for (auto& slot : passwordBatch) {
            slot.fill('\0');
        }
        cleared_ = true;
    }
    if (reset_) {
        engine_->reset();
    }
    engine_->fillSlots(passwordBatch.data(), kBatchSlots, length_);
}
