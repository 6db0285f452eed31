/*
 * Builds a class's two dice, one for numbers and one for pool characters.
 */
#include "generator/engines/system_draws.h"

#include <utility>
#include <vector>

void prepareSystemDraw(SystemDraw& draw, const ClassRules& rules) {
    draw.first = rules.first;
    draw.dice = SystemDice(static_cast<uint32_t>(rules.size));
    std::vector<uint32_t> faces;
    for (const char ch : rules.pool) {
        const auto byte = static_cast<uint8_t>(ch);
        // A covered 'A' (0x41) becomes 0x141, so one roll gives both character and rule.
        faces.push_back(byte | (rules.underRule[byte] == 1 ? kUnderUniqueness : 0));
    }
    draw.characters = SystemDice(std::move(faces));
    draw.prepared = true;
}
