#include "generator/password_batch.h"

#include "generator/batch_painting.h"
#include "generator/batch_plan.h"
#include "generator/default_pools.h"
#include "generator/drawing_list.h"
#include "generator/optional_reseed_dialog.h"
#include "generator/password_profile.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cstring>

PasswordBatch passwordBatch{};

namespace {
bool flagSet(int16_t flag) {
    return flag == 1;
}

std::string_view slotText(int16_t slot) {
    if (slot < 0 || slot >= kBatchSlots) {
        return {};
    }
    const auto& s = passwordBatch[static_cast<std::size_t>(slot)];
    return std::string_view(s.data(), strnlen(s.data(), kMaxPasswordLength));
}

// Whether some character of the class's pool could still be appended; a validated profile
// always leaves one.
bool someCharacterAcceptable(const ClassPlan& c, const CharSet& used) {
    return std::any_of(c.draw.outcomes.begin(), c.draw.outcomes.end(),
                       [&](uint8_t ch) { return !c.underUniqueness.bothHave(used, ch); });
}

// Draws one character of the position's class, and again while it breaks a uniqueness rule.
// After many refusals in a row it makes sure that the pool still holds an acceptable
// character at all: a profile taken unvalidated from a file may not, and the password then
// keeps the repeat instead of hanging.
uint8_t drawAccepted(DrawRun& run, const ClassPlan& c, const CharSet& used) {
    constexpr int kAttemptsBeforeCheck = 64;
    uint8_t ch = run.draw(c.draw);
    for (int attempts = 0; c.underUniqueness.bothHave(used, ch); ++attempts) {
        if (attempts == kAttemptsBeforeCheck && !someCharacterAcceptable(c, used)) {
            break;
        }
        ch = run.draw(c.draw);
    }
    return ch;
}

void fillSlot(DrawRun& run, const BatchPlan& plan, int16_t slot, int16_t length) {
    auto& text = passwordBatch[static_cast<std::size_t>(slot)];
    text.fill('\0');
    CharSet used; // the characters of the password so far
    for (int16_t j = 0; j < length; ++j) {
        const ClassPlan& c = *plan.positions[static_cast<std::size_t>(j)];
        const uint8_t ch = c.unique ? drawAccepted(run, c, used) : run.draw(c.draw);
        used.add(ch);
        text[static_cast<std::size_t>(j)] = static_cast<char>(ch);
    }
}
} // namespace

int16_t containsChar(std::string_view text, char ch) {
    return text.find(ch) != std::string_view::npos ? 1 : 0;
}

int16_t subjectToUniqueness(char ch, char classLetter) {
    const PasswordProfile& p = passwordProfile;
    const bool all = flagSet(p.uniqueAll);
    switch (classLetter) {
    case 'C':
        return (all || flagSet(p.uniqueConsonants)) ? containsChar(poolConsonantsMixed, ch) : 0;
    case 'V':
        return (all || flagSet(p.uniqueVowels)) ? containsChar(poolVowelsMixed, ch) : 0;
    case 'D':
        return (all || flagSet(p.uniqueDigits)) ? containsChar(poolDigits, ch) : 0;
    case 'O':
        return (all || flagSet(p.uniqueOther)) ? containsChar(poolOther, ch) : 0;
    case 'Y':
        return all ? containsChar(poolAllMixed, ch) : 0;
    default:
        return 0;
    }
}

int16_t acceptCharacter(char classLetter, char ch, int16_t slot) {
    if (subjectToUniqueness(ch, classLetter) != 1) {
        return 1;
    }
    return containsChar(slotText(slot), ch) == 1 ? -1 : 1;
}

void generateBatch() {
    const PasswordProfile& p = passwordProfile;
    for (auto& slot : passwordBatch) {
        slot.fill('\0');
    }
    if (p.reseedPolicy == 1) {
        resetDrawingList();
    }
    const BatchPlan& plan = currentBatchPlan();
    int16_t length = plan.fixedLength;
    if (p.reseedPolicy == 3) {
        clearPasswordArea(mainWindow, 0);
    }
    for (int16_t i = 0; i < kBatchSlots; ++i) {
        if (p.reseedPolicy == 3) {
            runModalDialog("VALGFRITT", PROCVALGFRITT);
            resetDrawingList();
        }
        if (p.reseedPolicy == 2) {
            resetDrawingList();
        }
        {
            DrawRun run;
            if (plan.drawsLength) {
                length = run.draw(plan.length);
            }
            fillSlot(run, plan, i, length);
        }
        if (p.reseedPolicy == 3) {
            paintPasswordLine(mainWindow, 0, i);
        }
    }
}
