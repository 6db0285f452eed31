#pragma once
// File handles over POSIX descriptors, file attributes, delete and rename.
// Paths are code page 1252 bytes in the DOS form (see path.h); "\" separates.
#include "platform/types.h"
#include <string>

struct stat;

struct OFSTRUCT {
    BYTE cBytes;
    BYTE fFixedDisk;
    WORD nErrCode;
    BYTE reserved[4];
    char szPathName[128];
};

HFILE _lopen(const char* path, int16_t mode);      // OF_READ, OF_WRITE, OF_READWRITE; never creates
HFILE _lclose(HFILE file);                         // 0, or HFILE_ERROR
UINT _lread(HFILE file, void* buffer, UINT count); // (UINT)-1 on failure
UINT _lwrite(HFILE file, const void* buffer, UINT count);     // (UINT)-1 on failure
LONG _llseek(HFILE file, LONG offset, int16_t origin);        // -1 on failure
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style); // OF_CREATE creates or empties

namespace platform {
// What a name stands for, without following a link; `failed` when the check itself failed (an
// error other than "not found"), so that nothing may be assumed about the name.
// With `size`, a regular file's size is stored there.
enum class NameKind { missing, regularFile, otherFile, failed };
NameKind nameKind(const char* path, long long* size = nullptr);
// -1 when nothing of that name is there, else its DOS attribute byte. A symbolic link counts
// as a file of its own (it is not followed), so a name taken by a link is taken.
int16_t fileAttributes(const char* path);
// True when the name is a regular file itself (not a link to one).
bool isRegularFile(const char* path);
int16_t deleteFile(const char* path); // 0 or -1; a link is removed, never its target
// Replaces `to` atomically, then flushes the directory so the new name survives a crash: 0;
// -1 when nothing was renamed; 1 when the rename took place but the directory could not be
// flushed.
int16_t renameFile(const char* from, const char* to);
// Flushes a written file to disk; 0 or -1.
int16_t flushFile(HFILE file);
// Flushes the directory that holds `path` (the entries made or removed in it); 0 or -1.
int16_t flushDirectoryOf(const char* path);
// Creates a file that must be new (a link or any other file of that name is refused), open for
// writing, readable by its owner only; HFILE_ERROR when it cannot be made.
HFILE createNewFile(const char* path);
// Takes an exclusive lock on an open file, so that copies of the program that share a folder
// (two sessions, a home folder on the network) change it one at a time. The lock is the file
// system's own (flock, which Linux carries over NFS as a lock of the server's), is held until
// the handle is closed, and is waited for up to `waitMilliseconds` while another handle holds
// it. 0 when it is held and `path` still names the file; 1 when it is held but `path` names
// another file now (it was replaced meanwhile: close the handle and open the new file); -1 when
// it could not be had.
int16_t lockFile(HFILE file, const char* path, int32_t waitMilliseconds);
// Reads or writes up to `count` bytes in one go through the same checks as _lread and _lwrite:
// the count done (short at the end of a file, or when the disk took no more), or -1.
long readBlock(HFILE file, void* buffer, unsigned long count);
long writeBlock(HFILE file, const void* buffer, unsigned long count);

// The one seam of the file work, for tests: every open, read, write, flush, close and fstat of
// a descriptor, every existence check, rename, link and remove of a file, every change of an open
// file's permissions and every flush of a directory that the file handles above, the library
// over them, the store and the INI writer make goes through the installed layer, which a test may
// make fail, cut short or end the process at, or only watch. Each default does the real thing,
// so a layer overrides only the calls it is about. Paths are host paths; results are those of
// the system calls (-1 with errno set for a failure).
struct FileLayer {
    virtual ~FileLayer() = default;
    // Opens as open(2) does, retrying after signals: the descriptor, or -1.
    virtual int open(const char* path, int flags, unsigned mode);
    // Reads up to `count` bytes, fewer only at the end of the file: the count read (0 at the
    // end), or -1 when a read failed, also after some bytes came.
    virtual long read(int fd, void* buffer, unsigned long count);
    // Writes all it can: the count written (short when the disk took no more), or -1.
    virtual long write(int fd, const void* buffer, unsigned long count);
    // Flushes a written file to disk: 0, or -1.
    virtual int flush(int fd);
    // Closes a descriptor: 0, or -1 (a buffered write may be lost). The descriptor is released
    // either way, as the kernel does, so a failed close is never retried.
    virtual int close(int fd);
    virtual int fstat(int fd, struct stat* status);
    // Renames; with replace false an existing `to` makes it fail. 0, or -1.
    virtual int rename(const char* from, const char* to, bool replace);
    // Removes a file (a link itself): 0, or -1.
    virtual int remove(const char* path);
    // Flushes a directory's entries (names made, renamed or removed in it) to disk: 0, or -1.
    virtual int flushDirectory(const char* directory);
    // The status of a name, a link not followed (lstat): the existence check. 0, or -1.
    virtual int status(const char* path, struct stat* result);
    // Renames only when no file has the name `to` (renameat2 with RENAME_NOREPLACE): 0, or -1.
    virtual int renameNoReplace(const char* from, const char* to);
    // Gives a file a second name (a hard link): 0, or -1.
    virtual int link(const char* from, const char* to);
    // Sets the permissions of an open file (fchmod): 0, or -1.
    virtual int changeMode(int fd, unsigned mode);
};
// Installs a file layer (nullptr restores the real one); returns the previous one.
FileLayer* setFileLayer(FileLayer* layer);
// The installed layer.
FileLayer& fileLayer();
// Flushes the directory holding the host path through the installed layer; 0 or -1.
int flushHostDirectory(const std::string& hostPath);

// The seam's first names, from when it covered writes only; kept until every user has moved.
using WriteLayer = FileLayer;
inline WriteLayer* setWriteLayer(WriteLayer* layer) {
    return setFileLayer(layer);
}
inline WriteLayer& writeLayer() {
    return fileLayer();
}
inline long layeredWrite(int fd, const void* buffer, unsigned long count) {
    return fileLayer().write(fd, buffer, count);
}
} // namespace platform
