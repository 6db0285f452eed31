#pragma once
// The number of different passwords a profile can give, counted exactly: every method, random
// lengths, own and default pools, and every uniqueness rule with the redraws it causes.
#include "generator/rules/password_profile.h"

#include <array>
#include <cstdint>

// A count of up to 256 bits: a password of 25 characters from 255 different ones, for each of
// 25 lengths, stays below 2^206.
class PasswordCount {
  public:
    PasswordCount() = default;
    explicit PasswordCount(uint32_t value) { limbs_[0] = value; }

    PasswordCount& operator+=(const PasswordCount& other);
    // other no larger than this count.
    PasswordCount& operator-=(const PasswordCount& other);
    PasswordCount& operator*=(uint32_t factor);
    bool operator==(const PasswordCount&) const = default;

    // log2 of the count; 0 for a count of 0 or 1.
    double log2() const;

  private:
    std::array<uint32_t, 8> limbs_{}; // least significant first
};

// The different passwords the profile can give. A password is a string: two draws that give
// the same characters count once.
PasswordCount countPasswords(const PasswordProfile& profile);
