// The store's files as DOS finds them: a folder copied from a FAT disk holds them in any case.
#include "profiles/profile_index.h"

#include "platform/path.h"

std::optional<std::string> storeFileName(const char* name, const char* refusal) {
    std::optional<std::string> found = platform::nameAsFound(name);
    if (!found) {
        showStoreMessage(refusal);
    }
    return found;
}
