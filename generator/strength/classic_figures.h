#pragma once
// What the classic generator's passwords are worth, found exactly: it starts every sequence
// from one of 65,536 seeds, so every batch is one of 65,536, and drawing the batch of each seed
// gives every password's count of seeds. Per line of the batch, the Shannon entropy over the
// seeds and the most likely password's -log2(count / 65,536); the figures are those of the
// weakest line.
#include "generator/rules/password_profile.h"
#include "platform/secret_memory.h"

#include <cstdint>

struct ClassicFigures {
    double shannonBits = 0.0;    // the lowest of the lines' entropies
    double mostLikelyBits = 0.0; // the lowest of the lines' most likely passwords
};

// Under reseedPolicy 2 each password starts from a seed of its own: the figures are those of one
// password drawn right after a reseed. Under every other policy they are those of the batch
// drawn right after a reseed, line by line. The pools are those drawn from now (look-alike
// characters left out or not).
ClassicFigures classicFigures(const PasswordProfile& profile);

// The classic generator's batch from a seed, as generateBatch draws it right after resetting
// to that seed (under reseedPolicy 2 and 3, each line from a seed of its own: seed, seed + 1,
// ...), without the dialog and the painting; for tests. Lines end at their first zero.
void drawClassicBatch(const PasswordProfile& profile, uint16_t seed, platform::SecretText lines[8]);
