// The module's table of ordinals, through which the program binds its imports.
#include "platform/module.h"
#include "recvault/recvault.h"

// The rows hold plain address constants, so the table is filled in when the module is mapped,
// before any code runs: a caller that copies the table at load time (a program that refers to it
// directly) sees the same rows as the loader.
extern "C" {

extern const ModuleExport QuorrelExportTable[];

const ModuleExport QuorrelExportTable[] = {
    {1, "WEP", reinterpret_cast<FARPROC>(&WEP)},
    {2, "REORGINDEXFILE", reinterpret_cast<FARPROC>(&REORGINDEXFILE)},
    {3, "CREATEINDEXFILE", reinterpret_cast<FARPROC>(&CREATEINDEXFILE)},
    {4, "CREATEFILE", reinterpret_cast<FARPROC>(&CREATEFILE)},
    {5, "CFILE", reinterpret_cast<FARPROC>(&CFILE)},
    {6, "DELETEINDEXFILE", reinterpret_cast<FARPROC>(&DELETEINDEXFILE)},
    {7, "DELETEFILE", reinterpret_cast<FARPROC>(&DELETEFILE)},
    {8, "RECREATEINDEXFILE", reinterpret_cast<FARPROC>(&RECREATEINDEXFILE)},
    {9, "OPENINDEXFILE", reinterpret_cast<FARPROC>(&OPENINDEXFILE)},
    {10, "OPENSEQFILE", reinterpret_cast<FARPROC>(&OPENSEQFILE)},
    {11, "CLOSEINDEXFILE", reinterpret_cast<FARPROC>(&CLOSEINDEXFILE)},
    {12, "CLOSEFILE", reinterpret_cast<FARPROC>(&CLOSEFILE)},
    {13, "READINDEXFILE", reinterpret_cast<FARPROC>(&READINDEXFILE)},
    {14, "READFILE", reinterpret_cast<FARPROC>(&READFILE)},
    {15, "WRITEINDEXFILE", reinterpret_cast<FARPROC>(&WRITEINDEXFILE)},
    {16, "WRITEFILE", reinterpret_cast<FARPROC>(&WRITEFILE)},
    {17, "POSITIONINDEXFILE", reinterpret_cast<FARPROC>(&POSITIONINDEXFILE)},
    {18, "CHANGEDIR", reinterpret_cast<FARPROC>(&CHANGEDIR)},
    {19, "GETDRIVENR", reinterpret_cast<FARPROC>(&GETDRIVENR)},
    {20, "GETDRIVELETTER", reinterpret_cast<FARPROC>(&GETDRIVELETTER)},
    {21, "RECVAULTINITVARIABLES", reinterpret_cast<FARPROC>(&RECVAULTINITVARIABLES)},
    {0, nullptr, nullptr},
};

} // extern "C"
