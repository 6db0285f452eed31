#pragma once
// Modules: LoadLibrary("RECVAULT") loads librecvault.so from the program's own directory, or
// from the private library folder of the installed tree; GetProcAddress looks up an ordinal in the
// module's export table; FreeLibrary calls the module's WEP.
#include "platform/types.h"

#include <string>

HMODULE LoadLibrary(const char* moduleName); // below 32 on failure, as on Windows
FARPROC GetProcAddress(HMODULE module, uint16_t ordinal);
void FreeLibrary(HMODULE module);
// Why the last LoadLibrary of this thread failed, in the loader's words ("" after a success).
std::string moduleLoadFailure();

// A module's export table: one row an ordinal; the module exports it as the C symbol
// "QuorrelExportTable", terminated by a row with ordinal 0.
struct ModuleExport {
    uint16_t ordinal;
    const char* name;
    FARPROC function;
};
