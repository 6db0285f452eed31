#pragma once
// The exports of the module RECVAULT (librecvault.so). Every failure is shown to the user in a
// message box owned by the set-up owner and captioned with the set-up caption, and returned as
// -1. Texts are zero-terminated code page 1252 strings.
#include "platform/types.h"

// One index record as it crosses WRITEINDEXFILE: 44 bytes, passed by value.
struct RecVaultRecord {
    char bytes[44];
};
static_assert(sizeof(RecVaultRecord) == 44);

extern "C" {
int16_t WEP(int16_t exitCode);                                                 // ordinal 1
int16_t REORGINDEXFILE();                                                      // 2
int16_t CREATEINDEXFILE(const char* path);                                     // 3
int16_t CREATEFILE(const char* path);                                          // 4
int16_t CFILE(const char* path);                                               // 5
int16_t DELETEINDEXFILE(const char* path);                                     // 6
int16_t DELETEFILE(const char* path);                                          // 7
int16_t RECREATEINDEXFILE(const char* path);                                   // 8
int16_t OPENINDEXFILE(const char* path, int16_t mode);                         // 9
int16_t OPENSEQFILE(const char* path, int16_t mode);                           // 10
int16_t CLOSEINDEXFILE(int16_t handle);                                        // 11
int16_t CLOSEFILE(int16_t handle);                                             // 12
int16_t READINDEXFILE(int16_t handle, void* buffer, uint16_t count);           // 13
int16_t READFILE(int16_t handle, void* buffer, uint16_t count);                // 14
int16_t WRITEINDEXFILE(int16_t handle, RecVaultRecord record, uint16_t count); // 15
int16_t WRITEFILE(int16_t handle, const void* buffer, uint16_t count);         // 16
int32_t POSITIONINDEXFILE(int16_t handle, int32_t offset, int16_t origin);     // 17
int16_t CHANGEDIR(const char* path);                                           // 18
int16_t GETDRIVENR(const char* path);                                          // 19
char* GETDRIVELETTER(int16_t number, char* out);                               // 20
void RECVAULTINITVARIABLES(HWND owner, int16_t reserved, const char* directory,
                           const char* caption); // 21
}
