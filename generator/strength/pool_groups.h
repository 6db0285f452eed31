#pragma once
// The positions of a password as generation fills them, and the characters of their pools in
// groups, for counting passwords and weighing them without listing them: characters that
// fall under a uniqueness rule somewhere in the password are grouped so that all characters of
// a group are alike at every position (as often in each class's pool, and under a rule at the
// same classes); the others are only counted.
#include "generator/rules/password_profile.h"

#include <cstdint>
#include <string>
#include <vector>

// While it lives, the profile asked about is the current one, which the pools and rules read.
class ProfileInUse {
  public:
    explicit ProfileInUse(const PasswordProfile& profile) : kept_(passwordProfile) {
        passwordProfile = profile;
    }
    ~ProfileInUse() { passwordProfile = kept_; }
    ProfileInUse(const ProfileInUse&) = delete;
    ProfileInUse& operator=(const ProfileInUse&) = delete;

  private:
    PasswordProfile kept_;
};

// The drawing letter of every position of the longest password, and the lengths drawn:
// every length from shortest to letters.size(), each with its chance.
struct PasswordShape {
    std::vector<char> letters;
    std::size_t shortest = 0;
    std::vector<double> lengthChance; // by length, 0 to letters.size()
};
// The shape under the current profile (under createMethod 1 every length from 1 to
// passwordLength is equally likely, those above 25 cut to 25).
PasswordShape passwordShape();

// What one class offers at a position. A character's weight is the number of its places in
// the drawing pool: a character written twice is drawn twice as often.
struct ClassOffer {
    uint32_t poolSize = 0;    // different characters of the pool
    uint32_t poolWeight = 0;  // places of the pool
    uint32_t maxWeight = 0;   // the weight of its most frequent character
    double poolWeightLog = 0; // the sum of w log2 w over its characters
    uint32_t free = 0;        // characters that no rule of the password covers
    uint32_t freeWeight = 0;  // their weights, summed
    uint32_t maxFreeWeight = 0;
    double freeWeightLog = 0;     // the sum of w log2 w over them
    std::vector<uint32_t> weight; // per group: the weight of each of its characters, 0: none
    std::vector<bool> covered;    // per group: may not repeat at this class
};

struct PoolGroups {
    std::vector<uint32_t> groupSize;
    std::vector<ClassOffer> classes;  // by index into letters
    std::vector<char> letters;        // the different drawing letters
    std::vector<std::size_t> classOf; // per position: index into classes
};

// The groups of the current profile's drawing pools for the positions' letters.
PoolGroups groupPools(const std::vector<char>& positionLetters);

// How many characters of each group a password holds so far, one byte a group.
using Holdings = std::string;
