// What saves cut off by a crash leave in the program directory, and which of it is the store's
// own to clear.
#include "profiles/profile_index.h"

#include "platform/file.h"
#include "platform/path.h"

#include <cstring>
#include <set>

namespace {
// "PW" + six digits + ".TMP" in any case: the temporary file of a save.
bool isTemporaryName(std::string_view name) {
    if (name.size() != 12) {
        return false;
    }
    std::string asProfile(name.substr(0, 8));
    asProfile += ".QRL";
    const std::string_view tail = name.substr(8);
    const auto same = [](std::string_view a, std::string_view b) {
        for (std::size_t i = 0; i < a.size(); ++i) {
            const char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
            if (x != b[i]) {
                return false;
            }
        }
        return true;
    };
    return profileFileNumber(asProfile) > 0 && same(tail, ".TMP");
}
} // namespace

void clearStoreLeftovers(int16_t handle) {
    // The numbers every entry names, marked ones included, in any case. When the index cannot
    // be read no profile file is known to be unnamed, and none goes.
    std::set<int32_t> named;
    const bool known = readIndexRecords(handle, [&](int32_t, const ProfileIndexRecord& record) {
        named.insert(profileFileNumber(std::string_view(
            record.fileName.data(), strnlen(record.fileName.data(), record.fileName.size()))));
        return true;
    });
    for (const std::string& name : platform::namesInDirectory(".")) {
        // A temporary file is written, flushed and renamed while the lock is held, so one that
        // is there now belongs to a save that was cut off. An empty profile file that no entry
        // names is a new name reserved by a Save as that never got its file.
        const int32_t number = profileFileNumber(name);
        const bool temporary = isTemporaryName(name);
        if (!temporary && (!known || number <= 0 || named.count(number) != 0)) {
            continue;
        }
        // Only regular files: a link is no file of the store's, and its target is not touched.
        long long size = -1;
        if (platform::nameKind(name.c_str(), &size) != platform::NameKind::regularFile ||
            (!temporary && size != 0)) {
            continue;
        }
        // Removal is housekeeping: a failure changes nothing and is not told.
        platform::deleteFile(name.c_str());
    }
}
