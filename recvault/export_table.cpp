// The module's table of ordinals, through which the program binds its imports.
#include "platform/module.h"
#include "recvault/recvault.h"

namespace {

template <typename Function> FARPROC entry(Function* function) {
    return reinterpret_cast<FARPROC>(function);
}

} // namespace

extern "C" {

extern const ModuleExport QuorrelExportTable[];

const ModuleExport QuorrelExportTable[] = {
    {1, "WEP", entry(&WEP)},
    {2, "REORGINDEXFILE", entry(&REORGINDEXFILE)},
    {3, "CREATEINDEXFILE", entry(&CREATEINDEXFILE)},
    {4, "CREATEFILE", entry(&CREATEFILE)},
    {5, "CFILE", entry(&CFILE)},
    {6, "DELETEINDEXFILE", entry(&DELETEINDEXFILE)},
    {7, "DELETEFILE", entry(&DELETEFILE)},
    {8, "RECREATEINDEXFILE", entry(&RECREATEINDEXFILE)},
    {9, "OPENINDEXFILE", entry(&OPENINDEXFILE)},
    {10, "OPENSEQFILE", entry(&OPENSEQFILE)},
    {11, "CLOSEINDEXFILE", entry(&CLOSEINDEXFILE)},
    {12, "CLOSEFILE", entry(&CLOSEFILE)},
    {13, "READINDEXFILE", entry(&READINDEXFILE)},
    {14, "READFILE", entry(&READFILE)},
    {15, "WRITEINDEXFILE", entry(&WRITEINDEXFILE)},
    {16, "WRITEFILE", entry(&WRITEFILE)},
    {17, "POSITIONINDEXFILE", entry(&POSITIONINDEXFILE)},
    {18, "CHANGEDIR", entry(&CHANGEDIR)},
    {19, "GETDRIVENR", entry(&GETDRIVENR)},
    {20, "GETDRIVELETTER", entry(&GETDRIVELETTER)},
    {21, "RECVAULTINITVARIABLES", entry(&RECVAULTINITVARIABLES)},
    {0, nullptr, nullptr},
};

} // extern "C"
