#pragma once
// How much one password is worth as the system's random generator draws it: each accepted
// character is equally likely among the places of the pool it may still take (the class's
// pool, less the characters under a rule that the password already holds), each random length
// as likely as the next, worked out exactly by the chain rule over the draws.
#include "generator/rules/password_profile.h"

struct PasswordEntropy {
    double shannonBits = 0.0;    // the Shannon entropy of one password
    double mostLikelyBits = 0.0; // -log2 of the chance of the likeliest password
};

PasswordEntropy passwordEntropy(const PasswordProfile& profile);
