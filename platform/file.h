#pragma once
// File handles over POSIX descriptors, file attributes, delete and rename.
// Paths are code page 1252 bytes in the DOS form (see path.h); "\" separates.
#include "platform/types.h"

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};

HFILE _lopen(const char* path, int16_t mode);   // OF_READ, OF_WRITE, OF_READWRITE; never creates
HFILE _lcreat(const char* path, int16_t attribute);
HFILE _lclose(HFILE file);                      // 0, or HFILE_ERROR
UINT _lread(HFILE file, void* buffer, UINT count);           // (UINT)-1 on failure
UINT _lwrite(HFILE file, const void* buffer, UINT count);    // (UINT)-1 on failure
LONG _llseek(HFILE file, LONG offset, int16_t origin);       // -1 on failure
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style); // OF_CREATE creates or empties

namespace platform {
// -1 when the file does not exist, else its DOS attribute byte.
int16_t fileAttributes(const char* path);
int16_t deleteFile(const char* path);                 // 0 or -1
int16_t renameFile(const char* from, const char* to);  // 0 or -1; replaces `to` atomically
// Flushes a written file to disk; 0 or -1.
int16_t flushFile(HFILE file);

// A seam for tests: every write goes through this layer, which may fail or cut short.
struct WriteLayer {
    virtual ~WriteLayer() = default;
    // Returns the number of bytes written, or -1 for a failure.
    virtual long write(int fd, const void* buffer, unsigned long count) = 0;
};
// Installs a write layer (nullptr restores the real one); returns the previous one.
WriteLayer* setWriteLayer(WriteLayer* layer);
// Writes through the installed layer: for the layer's own file writers (the INI writer).
long layeredWrite(int fd, const void* buffer, unsigned long count);
} // namespace platform
