// Drive numbers and letters, and moving to a directory in the DOS view of the file system.
#include "platform/path.h"
#include "recvault/library_state.h"
#include "recvault/recvault.h"

extern "C" {

int16_t GETDRIVENR(const char* path) {
    // 0 for a path that does not begin with a letter: drive selection ignores it.
    if (path == nullptr) {
        return 0;
    }
    const char first = path[0];
    for (int16_t number = 1; number <= 26; ++number) {
        const char upper = static_cast<char>('A' + number - 1);
        const char lower = static_cast<char>('a' + number - 1);
        if (first == upper || first == lower) {
            return number;
        }
    }
    return 0;
}

char* GETDRIVELETTER(int16_t number, char* out) {
    out[0] = '\0';
    out[0] = (number >= 1 && number <= 25) ? static_cast<char>('A' + number - 1) : 'Z';
    out[1] = '\0';
    return out;
}

int16_t CHANGEDIR(const char* path) {
    if (path == nullptr) {
        return recvault::fail(recvault::kDirectoryError);
    }
    // The drive comes first: setting a drive's directory does not make that drive current.
    // A failed selection is silent and leaves the current drive as it was. Only a path that
    // names its drive ("D:...") selects one; a relative path such as "keys" stays on the
    // current drive rather than moving to drive K.
    if (path[0] != '\0' && path[1] == ':') {
        platform::selectDrive(GETDRIVENR(path));
    }
    if (platform::setCurrentDirectory(path) != 0) {
        return recvault::fail(recvault::kDirectoryError);
    }
    return 0;
}

} // extern "C"
