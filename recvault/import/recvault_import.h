#pragma once
// The program's imports of RECVAULT, bound by ordinal when the program starts. The calls have
// the exports' names and arguments; before binding (or when it failed) each one returns -1.
#include "recvault/recvault.h"

namespace rv {
// Loads RECVAULT and binds ordinals 2, 4, 7, 9 to 18 and 21; true when every one was found.
bool bindRecvault();
// Unloads the module; the loader calls its WEP.
void unbindRecvault();
bool recvaultBound();

int16_t REORGINDEXFILE();
int16_t CREATEFILE(const char* path);
int16_t DELETEFILE(const char* path);
int16_t OPENINDEXFILE(const char* path, int16_t mode);
int16_t OPENSEQFILE(const char* path, int16_t mode);
int16_t CLOSEINDEXFILE(int16_t handle);
int16_t CLOSEFILE(int16_t handle);
int16_t READINDEXFILE(int16_t handle, void* buffer, uint16_t count);
int16_t READFILE(int16_t handle, void* buffer, uint16_t count);
int16_t WRITEINDEXFILE(int16_t handle, RecVaultRecord record, uint16_t count);
int16_t WRITEFILE(int16_t handle, const void* buffer, uint16_t count);
int32_t POSITIONINDEXFILE(int16_t handle, int32_t offset, int16_t origin);
int16_t CHANGEDIR(const char* path);
void RECVAULTINITVARIABLES(HWND owner, int16_t reserved, const char* directory,
                           const char* caption);
} // namespace rv
