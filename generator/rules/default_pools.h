#pragma once
// The eight default character pools. A class with an empty own string draws from one of them,
// and the uniqueness and validation rules use them as reference sets. The pound sign is the
// single byte 0xA3; the other characters hold one space.
#include <string_view>

inline constexpr std::string_view poolAllUpper =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-\xA3 <>*,.;:";
inline constexpr std::string_view poolAllMixed =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-\xA3 <>*,.;:"
    "abcdefghijklmnopqrstuvwxyz";
inline constexpr std::string_view poolConsonantsUpper = "BCDFGHJKLMNPQRSTVWXZ";
inline constexpr std::string_view poolConsonantsMixed = "BCDFGHJKLMNPQRSTVWXZbcdfghjklmnpqrstvwxz";
inline constexpr std::string_view poolVowelsUpper = "AEIOUY";
inline constexpr std::string_view poolVowelsMixed = "AEIOUYaeiouy";
inline constexpr std::string_view poolDigits = "0123456789";
inline constexpr std::string_view poolOther = "!@#$%&/()=?+-\xA3 <>*,.;:";

static_assert(poolAllUpper.size() == 58);
static_assert(poolAllMixed.size() == 84);
static_assert(poolConsonantsUpper.size() == 20);
static_assert(poolConsonantsMixed.size() == 40);
static_assert(poolVowelsUpper.size() == 6);
static_assert(poolVowelsMixed.size() == 12);
static_assert(poolDigits.size() == 10);
static_assert(poolOther.size() == 22);
