#include "generator/password_batch.h"

#include "shell/shell_state.h"
#include "generator/batch_painting.h"
#include "generator/default_pools.h"
#include "generator/drawing_list.h"
#include "generator/optional_reseed_dialog.h"
#include "generator/password_profile.h"

#include <algorithm>
#include <cstring>

PasswordBatch passwordBatch{};

namespace {
bool flagSet(int16_t flag) {
    return flag == 1;
}

bool anyUniqueness(const PasswordProfile& p) {
    return flagSet(p.uniqueAll) || flagSet(p.uniqueConsonants) || flagSet(p.uniqueVowels) ||
           flagSet(p.uniqueDigits) || flagSet(p.uniqueOther);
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
bool someCharacterAcceptable(char classLetter, int16_t slot) {
    for (const char c : classPool(classLetter)) {
        if (acceptCharacter(classLetter, c, slot) == 1) {
            return true;
        }
    }
    return false;
}

// Draws again while the character breaks a uniqueness rule. After many refusals in a row it
// makes sure that the pool still holds an acceptable character at all: a profile taken
// unvalidated from a file may not, and the password then keeps the repeat instead of hanging.
void redrawUntilAccepted(char classLetter, int16_t slot, char drawn[2]) {
    constexpr int kAttemptsBeforeCheck = 64;
    for (int attempts = 0; acceptCharacter(classLetter, drawn[0], slot) != 1; ++attempts) {
        if (attempts == kAttemptsBeforeCheck && !someCharacterAcceptable(classLetter, slot)) {
            return;
        }
        drawCharacter(classLetter, drawn);
    }
}

// The number of positions of a password made by the fixed-length methods; 0 for method 1,
// which draws its length per password. Lengths past a slot's 25 characters are cut there.
int16_t fixedLength(const PasswordProfile& p) {
    int32_t length = 0;
    if (p.createMethod == 2) {
        length = p.passwordLength;
    } else if (p.createMethod != 1) {
        length = static_cast<int32_t>(profileTextView(p.passwordMask).size());
    }
    return static_cast<int16_t>(std::clamp<int32_t>(length, 0, kMaxPasswordLength));
}

char positionClass(const PasswordProfile& p, int16_t position) {
    if (p.createMethod == 1 || p.createMethod == 2) {
        return 'Y';
    }
    return p.passwordMask[static_cast<std::size_t>(position)];
}

void fillSlot(int16_t slot, int16_t length) {
    const PasswordProfile& p = passwordProfile;
    const bool unique = anyUniqueness(p);
    auto& out = passwordBatch[static_cast<std::size_t>(slot)];
    out.fill('\0');
    char drawn[2] = {};
    for (int16_t j = 0; j < length; ++j) {
        char classLetter = positionClass(p, j);
        if (classLetter == 'X') {
            classLetter = 'Y'; // see drawCharacter
        }
        drawCharacter(classLetter, drawn);
        if (unique) {
            redrawUntilAccepted(classLetter, slot, drawn);
        }
        out[static_cast<std::size_t>(j)] = drawn[0];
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
    int16_t length = fixedLength(p);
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
        if (p.createMethod == 1) {
            length = std::min(randomIndex('X'), kMaxPasswordLength);
        }
        fillSlot(i, length);
        if (p.reseedPolicy == 3) {
            paintPasswordLine(mainWindow, 0, i);
        }
    }
}
