// A small module for the module loader's tests: three exports and an exit procedure that
// reports its calls to a counter the test hands in.
#include "platform/module.h"

namespace {

int* exitCalls = nullptr;
int16_t* lastExitCode = nullptr;

int16_t WEP(int16_t code) {
    if (exitCalls)
        ++*exitCalls;
    if (lastExitCode)
        *lastExitCode = code;
    return 1;
}

void WATCHEXIT(int* calls, int16_t* code) {
    exitCalls = calls;
    lastExitCode = code;
}

int16_t TWICE(int16_t value) {
    return static_cast<int16_t>(value * 2);
}

} // namespace

extern "C" const ModuleExport QuorrelExportTable[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(&WEP)},
    {2, "WATCHEXIT", reinterpret_cast<FARPROC>(&WATCHEXIT)},
    {7, "TWICE", reinterpret_cast<FARPROC>(&TWICE)},
    {0, nullptr, nullptr},
};
