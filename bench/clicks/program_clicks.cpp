// tarvelin with the click driver inside: the program's own entry and loop, clicked on the safe.
#include "app/entry.h"
#include "bench/clicks/click_driver.h"
#include "generator/batch/password_batch.h"
#include "platform/instance.h"
#include "platform/message.h"
#include "resources/program_resources.h"

namespace {
PasswordBatch lastSeen{};

// Nothing waits in the program's queue (the peek lets the toolkit run, as the loop does).
bool idle() {
    MSG msg{};
    return PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) == FALSE;
}

bool drewNewBatch() {
    const bool changed = passwordBatch != lastSeen;
    lastSeen = passwordBatch;
    return changed;
}
} // namespace

int main(int argc, char** argv) {
    useBatchCheck(drewNewBatch);
    useIdleCheck(idle);
    registerProgramResources();
    return platform::runProgram(argc, argv, "TARVELIN", WinMain);
}
