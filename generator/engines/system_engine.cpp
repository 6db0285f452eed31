#include "generator/engines/system_engine.h"

#include "platform/secret_wipe.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
const auto drawSystem = [](const SystemStep& step) { return drawCharacter(step); };

// The passwords of the fixed length from the stream: each comes whole, and under a rule a
// character that repeats one before it is drawn again from its class's die until accepted,
// just as a draw of the character alone would be.
template <bool kUnique>
[[gnu::always_inline]] inline void fillWhole(SystemPasswordStream& stream,
                                             const SystemStep* positions, PasswordSlot* slots,
                                             int count, int length) {
    const uint32_t firstNumber =
        kUnique ? PasswordCharacters::takeNumbers(static_cast<uint32_t>(count)) : 0;
    for (int slot = 0; slot < count; ++slot) {
        char* text = slots[slot].data();
        const char* const password = stream.next();
        std::memcpy(text, password, kSlotSize);
        if (!kUnique) {
            continue;
        }
        // Read from the stream's copy, which no store has just written.
        const PasswordCharacters sofar(firstNumber + static_cast<uint32_t>(slot));
        for (int j = 0; j < length; ++j) {
            const SystemStep& step = positions[j];
            char ch = password[j];
            const RuleCover cover = step.rules->cover;
            const DrawnCharacter drawn{
                ch, cover == RuleCover::whole ||
                        (cover == RuleCover::some && step.rules->underUniqueness(ch))};
            if (acceptCharacter(drawn, sofar) != 1) [[unlikely]] {
                ch = redrawUntilAccepted(drawn, sofar, *step.rules,
                                         [&] { return drawCharacter(step); });
                text[j] = ch;
            }
            sofar.add(ch);
        }
    }
}

// The passwords of the fixed length where their positions are drawn among their groups' free
// characters: a covered position's place r among the characters its password has not taken
// picks one, which then changes places with the first of those; in whatever order a group holds
// its characters, the picks are an even draw among the ordered choices of different characters.
// Nothing branches on what was drawn.
void fillDistinct(SystemPasswordStream& stream, const DistinctDraw* draws, PasswordSlot* slots,
                  int count, int length) {
    for (int slot = 0; slot < count; ++slot) {
        char* text = slots[slot].data();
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

bool shareACharacter(const std::string& a, const std::string& b) {
    return std::any_of(a.begin(), a.end(),
                       [&](char ch) { return b.find(ch) != std::string::npos; });
}

bool holdsACharacterTwice(const std::string& pool) {
    std::array<bool, 256> seen{};
    for (const char ch : pool) {
        bool& once = seen[static_cast<uint8_t>(ch)];
        if (once) {
            return true;
        }
        once = true;
    }
    return false;
}
} // namespace

void SystemEngine::prepare(PoolPlan& plan) {
    if (draws_.follow(plan)) [[unlikely]] {
        forget();
    }
    if (!positionsMade_) [[unlikely]] {
        makePositions();
    }
}

void SystemEngine::forget() {
    positionsMade_ = false;
    stream_.reset(); // its passwords are wiped
    streamMade_ = false;
    platform::wipeSecret(groupCharacters_); // the order holds the last password's picks
    distinct_ = false;
}

SystemDraw& SystemEngine::classDraw(char classLetter) {
    return draws_.of(classLetter);
}

void SystemEngine::makePositions() {
    const PoolPlan::Positions& kinds = draws_.plan().positions();
    for (std::size_t j = 0; j < kinds.size(); ++j) {
        positions_[j] = {&draws_.ofKind(kinds[j]), &draws_.plan().rulesOfKind(kinds[j])};
    }
    positionsMade_ = true;
}

int16_t SystemEngine::drawLength() {
    return randomIndex(classDraw('X'));
}

bool SystemEngine::planDistinctDraws(std::size_t length) {
    distinctDraws_.fill({});
    std::array<bool, kMaxPasswordLength> covered{};
    std::array<std::size_t, kMaxPasswordLength> groupOf{}; // the first position of its group
    std::array<uint8_t, kMaxPasswordLength> members{};     // of the group a position starts
    bool anyCovered = false;
    for (std::size_t j = 0; j < length; ++j) {
        const std::string& pool = positions_[j].rules->pool;
        const RuleCover cover = positions_[j].rules->cover;
        if (cover == RuleCover::some) {
            return false;
        }
        covered[j] = cover == RuleCover::whole;
        anyCovered = anyCovered || covered[j];
        groupOf[j] = j;
        for (std::size_t i = 0; i < j; ++i) {
            const std::string& other = positions_[i].rules->pool;
            if (covered[j] && covered[i] && other == pool) {
                groupOf[j] = groupOf[i];
                break;
            }
            if ((covered[j] || covered[i]) && shareACharacter(other, pool)) {
                return false;
            }
        }
        if (!covered[j]) {
            continue;
        }
        if (holdsACharacterTwice(pool)) {
            return false;
        }
        distinctDraws_[j].before = members[groupOf[j]]++;
        if (members[groupOf[j]] > pool.size()) {
            return false; // more positions than characters: the rules cannot all hold
        }
    }
    // Each group's characters after those of the groups that start before it.
    platform::wipeSecret(groupCharacters_);
    std::array<std::size_t, kMaxPasswordLength> start{};
    for (std::size_t j = 0; j < length; ++j) {
        if (members[j] > 0) {
            start[j] = groupCharacters_.size();
            groupCharacters_ += positions_[j].rules->pool;
        }
    }
    for (std::size_t j = 0; j < length; ++j) {
        if (covered[j]) {
            distinctDraws_[j].free = groupCharacters_.data() + start[groupOf[j]];
        }
    }
    return anyCovered;
}

SystemPasswordStream* SystemEngine::stream() {
    if (streamMade_) [[likely]] {
        return stream_ ? &*stream_ : nullptr;
    }
    streamMade_ = true;
    const auto length = static_cast<std::size_t>(draws_.plan().fixedLength());
    if (length == 0) {
        return nullptr;
    }
    distinct_ = planDistinctDraws(length);
    std::vector<std::string> pools;
    for (std::size_t j = 0; j < length; ++j) {
        const std::string& pool = positions_[j].rules->pool;
        if (distinct_ && distinctDraws_[j].free != nullptr) {
            // The ranks among the characters still free.
            std::string ranks;
            for (std::size_t r = 0; r < pool.size() - distinctDraws_[j].before; ++r) {
                ranks.push_back(static_cast<char>(r));
            }
            pools.push_back(ranks);
        } else {
            pools.push_back(pool);
        }
    }
    stream_.emplace(pools);
    return &*stream_;
}

// The system's passwords of the plan's fixed length come from its stream, in a function of
// their own; other lengths roll a die for each character.
[[gnu::noinline]] void SystemEngine::fillFromStream(PasswordSlot* slots, int count, int length) {
    SystemPasswordStream& whole = *stream(); // there is a fixed length
    whole.wipeHandedOut();                   // the passwords this batch replaces
    if (distinct_) {
        fillDistinct(whole, distinctDraws_.data(), slots, count, length);
    } else if (draws_.plan().anyRule()) {
        fillWhole<true>(whole, positions_.data(), slots, count, length);
    } else {
        fillWhole<false>(whole, positions_.data(), slots, count, length);
    }
}

[[gnu::noinline]] void SystemEngine::fillSlots(PasswordSlot* slots, int count, int length) {
    if (length <= 0) {
        return; // the slots stay empty and nothing is drawn
    }
    if (length == draws_.plan().fixedLength()) {
        fillFromStream(slots, count, length);
    } else if (draws_.plan().anyRule()) {
        fillPasswords<true>(positions_.data(), slots, count, length, drawSystem);
    } else {
        fillPasswords<false>(positions_.data(), slots, count, length, drawSystem);
    }
}

void SystemEngine::wipeHandedOut() {
    if (stream_) {
        stream_->wipeHandedOut();
    }
}

SystemEngine& systemEngine() {
    static SystemEngine engine;
    return engine;
}
