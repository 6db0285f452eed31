// What the system's generator hands out is not kept: a die wipes each number the moment it is
// handed out, and the stream wipes the passwords a batch has taken once the next batch starts.
#include "generator/engines/system_dice.h"
#include "generator/engines/system_stream.h"
#include "tests/support/memory_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(SecretDraws, ADieKeepsNoNumberItHandedOut) {
    std::vector<uint32_t> faces;
    for (char c = 'A'; c <= 'Z'; ++c) {
        faces.push_back(static_cast<unsigned char>(c));
    }
    SystemDice die(faces);
    // Twenty characters, a password as a random length draws it, and what follows them in the
    // same rolls.
    testing_support::MemoryScan scan;
    scan.minimumLength = 20;
    char password[21] = {};
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 20; ++i) {
            password[i] = static_cast<char>(die.next());
        }
        scan.add(password, "round " + std::to_string(round));
    }
    explicit_bzero(password, sizeof password);
    const auto found = scan.scan();
    EXPECT_TRUE(found.empty()) << found.size() << " found, the first as " << found[0].form << " in "
                               << found[0].region;
}

TEST(SecretDraws, TheStreamKeepsNoPasswordABatchHasTaken) {
    const std::vector<std::string> pools(12, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    SystemPasswordStream stream(pools);
    testing_support::MemoryScan scan;
    for (int batch = 0; batch < 30; ++batch) {
        stream.wipeHandedOut(); // as each batch starts
        for (int i = 0; i < 8; ++i) {
            scan.add(stream.next(), "batch " + std::to_string(batch));
        }
    }
    stream.wipeHandedOut(); // the last batch replaced in turn
    const auto found = scan.scan();
    EXPECT_TRUE(found.empty()) << found.size() << " found, the first in " << found[0].region;
}

} // namespace
