#include "generator/password_batch.h"

#include "generator/batch_painting.h"
#include "generator/batch_plan.h"
#include "generator/default_pools.h"
#include "generator/drawing_list.h"
#include "generator/optional_reseed_dialog.h"
#include "generator/password_profile.h"
#include "shell/shell_state.h"

#include <algorithm>
#include <cstdint>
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

// The characters of a password, as the uniqueness test asks for them: for each character the
// number of the last password it went into. A new record needs no clearing; only a wrap of the
// count, once in four billion passwords, clears the table. Only the newest record is whole, so
// each is used while no other is made.
class PasswordCharacters {
  public:
    // The numbers of the next count records (count at most 8), taken at once: the first.
    static uint32_t takeNumbers(uint32_t count) {
        if (count_ > UINT32_MAX - count) {
            lastPasswordOf_.fill(0);
            count_ = 0;
        }
        const uint32_t first = count_ + 1;
        count_ += count;
        return first;
    }
    // A new record with a number taken for it.
    explicit PasswordCharacters(uint32_t number) : mark_(number) {}
    PasswordCharacters() : PasswordCharacters(takeNumbers(1)) {}
    explicit PasswordCharacters(std::string_view text) : PasswordCharacters() {
        for (const char ch : text) {
            add(ch);
        }
    }
    bool holds(char ch) const { return lastPasswordOf_[static_cast<uint8_t>(ch)] == mark_; }
    void add(char ch) const { lastPasswordOf_[static_cast<uint8_t>(ch)] = mark_; }

  private:
    static inline uint32_t count_ = 0;
    static inline std::array<uint32_t, 256> lastPasswordOf_{};
    uint32_t mark_;
};

// acceptCharacter for a class's prepared draw and the characters of the password so far.
[[gnu::always_inline]] inline int16_t acceptCharacter(const DrawStep& step, char ch,
                                                      const PasswordCharacters& sofar) {
    // subjectToUniqueness(ch, classLetter), prepared with the class's draw.
    if (!step.underUniqueness(ch)) {
        return 1;
    }
    return sofar.holds(ch) ? -1 : 1;
}

// Whether some character of the class's pool could still be appended; a validated profile
// always leaves one.
[[gnu::noinline]] bool someCharacterAcceptable(const DrawStep& step,
                                               const PasswordCharacters& sofar) {
    const std::string& pool = step.draw->pool;
    return std::any_of(pool.begin(), pool.end(),
                       [&](char ch) { return acceptCharacter(step, ch, sofar) == 1; });
}

// Whether a drawn character may be appended: acceptCharacter with the uniqueness test drawn
// with it.
[[gnu::always_inline]] inline bool accepted(DrawnCharacter drawn, const PasswordCharacters& sofar) {
    return !drawn.underUniqueness || !sofar.holds(drawn.ch);
}

// Draws again while the character breaks a uniqueness rule. After many refusals in a row it
// makes sure that the pool still holds an acceptable character at all: a profile taken
// unvalidated from a file may not, and the password then keeps the repeat instead of hanging.
[[gnu::always_inline]] inline char redrawUntilAccepted(const DrawStep& step, DrawnCharacter drawn,
                                                       const PasswordCharacters& sofar,
                                                       DrawRun& run) {
    constexpr int kAttemptsBeforeCheck = 64;
    for (int attempts = 0; !accepted(drawn, sofar); ++attempts) {
        if (attempts == kAttemptsBeforeCheck && !someCharacterAcceptable(step, sofar))
            [[unlikely]] {
            break;
        }
        drawn = drawForPassword(step, run);
    }
    return drawn.ch;
}

// Fills the slots from first up to last with passwords of length characters, the class draw
// of each position given.
[[gnu::always_inline]] inline void fillSlots(const DrawStep* positions, int first, int last,
                                             int length, bool unique, DrawRun& run) {
    const uint32_t firstNumber =
        unique ? PasswordCharacters::takeNumbers(static_cast<uint32_t>(last - first)) : 0;
    for (int slot = first; slot < last; ++slot) {
        const PasswordCharacters sofar(firstNumber + static_cast<uint32_t>(slot - first));
        char* text = passwordBatch.data()[slot].data(); // slot is below kBatchSlots: no check
        for (int j = 0; j < length; ++j) {
            const DrawStep& step = positions[j];
            const DrawnCharacter drawn = drawForPassword(step, run);
            char ch = drawn.ch;
            if (unique) {
                if (!accepted(drawn, sofar)) [[unlikely]] {
                    ch = redrawUntilAccepted(step, drawn, sofar, run);
                }
                sofar.add(ch); // without a rule nothing asks what the password holds
            }
            text[j] = ch;
        }
    }
}

// fillSlots for the system's passwords of the plan's fixed length: each comes whole from the
// stream, and under a rule a character that repeats one before it is drawn again from its
// class's die until accepted, just as a draw of the character alone would be.
[[gnu::always_inline]] inline void fillFromStream(SystemPasswordStream& stream,
                                                  const DrawStep* positions,
                                                  const RuleCover* covers, int first, int last,
                                                  int length, bool unique, DrawRun& run) {
    const uint32_t firstNumber =
        unique ? PasswordCharacters::takeNumbers(static_cast<uint32_t>(last - first)) : 0;
    for (int slot = first; slot < last; ++slot) {
        char* text = passwordBatch.data()[slot].data(); // slot is below kBatchSlots: no check
        const char* const password = stream.next();
        std::memcpy(text, password, kSlotSize);
        if (!unique) {
            continue;
        }
        // Read from the stream's copy, which no store has just written.
        const PasswordCharacters sofar(firstNumber + static_cast<uint32_t>(slot - first));
        for (int j = 0; j < length; ++j) {
            const DrawStep& step = positions[j];
            char ch = password[j];
            const RuleCover cover = covers[j];
            const DrawnCharacter drawn{ch, cover == RuleCover::whole || (cover == RuleCover::some &&
                                                                         step.underUniqueness(ch))};
            if (!accepted(drawn, sofar)) [[unlikely]] {
                ch = redrawUntilAccepted(step, drawn, sofar, run);
                text[j] = ch;
            }
            sofar.add(ch);
        }
    }
}

// fillSlots for the system's passwords of the plan's fixed length where its positions are
// drawn among their groups' free characters: a covered position's place r among the characters
// its password has not taken picks one, which then changes places with the first of those; in
// whatever order a group holds its characters, the picks are an even draw among the ordered
// choices of different characters. Nothing branches on what was drawn.
void fillDistinct(SystemPasswordStream& stream, const DistinctDraw* draws, int first, int last,
                  int length) {
    for (int slot = first; slot < last; ++slot) {
        char* text = passwordBatch.data()[slot].data(); // slot is below kBatchSlots: no check
        const char* const drawn = stream.next();
        for (int j = 0; j < length; ++j) {
            const DistinctDraw& draw = draws[j];
            if (draw.free == nullptr) {
                text[j] = drawn[j]; // the character itself
                continue;
            }
            char* const taken = draw.free + draw.before; // the first character not taken
            char* const picked = taken + static_cast<uint8_t>(drawn[j]);
            const char ch = *picked;
            *picked = *taken;
            *taken = ch;
            text[j] = ch;
        }
    }
}

// The system's passwords of the plan's fixed length, from its stream: a function of its own,
// which leaves the classic loops as they were.
[[gnu::noinline]] void fillFromSystemStream(BatchPlan& plan, const DrawStep* positions, int first,
                                            int last, int length, bool unique) {
    SystemPasswordStream& stream = *plan.systemStream(); // there is a fixed length
    stream.wipeHandedOut();                              // the passwords this batch replaces
    DrawRun run;
    if (const DistinctDraw* draws = plan.distinctDraws()) {
        fillDistinct(stream, draws, first, last, length);
    } else if (unique) {
        fillFromStream(stream, positions, plan.covers().data(), first, last, length, true, run);
    } else {
        fillFromStream(stream, positions, nullptr, first, last, length, false, run);
    }
}

// fillSlots with the source and whether any rule applies fixed for each copy of its loop, so
// that no draw tests them. The draws run from drawingList's state and leave it there. Without
// a rule the system's passwords of the plan's fixed length come whole from its stream.
[[gnu::noinline]] void fillSlotsFast(BatchPlan& plan, const DrawStep* positions, int first,
                                     int last, int length, bool unique) {
    if (length <= 0) {
        return; // the slots stay empty and nothing is drawn
    }
    if (drawingSource != RandomSource::classic && length == plan.fixedLength()) {
        fillFromSystemStream(plan, positions, first, last, length, unique);
        return;
    }
    DrawRun run;
    const bool classic = run.source == RandomSource::classic;
    if (classic && unique) {
        fillSlots(positions, first, last, length, true, run);
    } else if (classic) {
        fillSlots(positions, first, last, length, false, run);
    } else if (unique) {
        fillSlots(positions, first, last, length, true, run);
    } else {
        fillSlots(positions, first, last, length, false, run);
    }
    drawingList = run.list;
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
    return acceptCharacter(classDraw(classLetter).step, ch, PasswordCharacters(slotText(slot)));
}

namespace {
bool anyUniquenessRule(const PasswordProfile& p) {
    return flagSet(p.uniqueAll) || flagSet(p.uniqueConsonants) || flagSet(p.uniqueVowels) ||
           flagSet(p.uniqueDigits) || flagSet(p.uniqueOther);
}

// Without a reset, a dialog or a length of its own before each password, a batch is one run
// of draws.
bool oneRunOfDraws(const PasswordProfile& p) {
    return p.reseedPolicy != 2 && p.reseedPolicy != 3 && p.createMethod != 1;
}
} // namespace

void generateBatch() {
    const PasswordProfile& p = passwordProfile;
    for (auto& slot : passwordBatch) {
        slot.fill('\0');
    }
    if (p.reseedPolicy == 1) {
        resetDrawingList();
    }
    const bool unique = anyUniquenessRule(p);
    if (p.reseedPolicy == 3) {
        clearPasswordArea(mainWindow, 0);
    }
    BatchPlan* plan = &currentBatchPlan();
    const DrawStep* positions = plan->positions().data();
    int32_t length = plan->fixedLength();
    if (oneRunOfDraws(p)) {
        fillSlotsFast(*plan, positions, 0, kBatchSlots, length, unique);
        return;
    }
    for (int16_t i = 0; i < kBatchSlots; ++i) {
        if (p.reseedPolicy == 3) {
            runModalDialog("VALGFRITT", PROCVALGFRITT);
            plan = &currentBatchPlan(); // whatever ran meanwhile, the draws fit the profile
            positions = plan->positions().data();
            resetDrawingList();
        }
        if (p.reseedPolicy == 2) {
            resetDrawingList();
        }
        if (p.createMethod == 1) {
            length = std::min<int32_t>(randomIndex('X'), kMaxPasswordLength);
        }
        fillSlotsFast(*plan, positions, i, i + 1, length, unique);
        if (p.reseedPolicy == 3) {
            paintPasswordLine(mainWindow, 0, i);
        }
    }
}

BatchSeries::BatchSeries() {
    const PasswordProfile& p = passwordProfile;
    oneRun_ = oneRunOfDraws(p);
    if (oneRun_) {
        BatchPlan& plan = currentBatchPlan();
        plan_ = &plan;
        positions_ = plan.positions().data();
        length_ = plan.fixedLength();
        reset_ = p.reseedPolicy == 1;
        unique_ = anyUniquenessRule(p);
    }
}

void BatchSeries::next() {
    if (!oneRun_) {
        generateBatch();
        return;
    }
    // Every batch writes the same length into every slot, so the zeros after it stay.
    if (!cleared_) {
        for (auto& slot : passwordBatch) {
            slot.fill('\0');
        }
        cleared_ = true;
    }
    if (reset_) {
        resetDrawingList();
    }
    fillSlotsFast(*plan_, positions_, 0, kBatchSlots, length_, unique_);
}
