#pragma once
// The characters a class draws from once the pool filters have had their say.
#include <string>

// classPool(letter) under the current profile, less the excluded characters
// (excluded_characters.h), less the characters that a filter in force leaves out (the
// look-alikes while they are left out). A pool keeps the look-alikes when it would otherwise be
// left empty, or, for a class under a uniqueness rule, with fewer characters than the password
// has positions of that class, so that the rule still holds; the excluded ones never come back.
std::string drawingPool(char letter);
