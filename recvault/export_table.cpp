// The module's table of ordinals, through which the program binds its imports.
#include "platform/module.h"
#include "recvault/recvault_exports.h"

// The rows hold plain address constants, so the table is filled in when the module is mapped,
// before any code runs: a caller that copies the table at load time (a program that refers to it
// directly) sees the same rows as the loader.
extern "C" {

extern const ModuleExport QuorrelExportTable[];

#define RECVAULT_EXPORT_ROW(ordinal, function)                                                     \
    {ordinal, #function, reinterpret_cast<FARPROC>(&function)},
const ModuleExport QuorrelExportTable[] = {
    RECVAULT_EXPORTS(RECVAULT_EXPORT_ROW){0, nullptr, nullptr},
};
#undef RECVAULT_EXPORT_ROW

} // extern "C"
