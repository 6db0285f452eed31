#include "generator/batch_plan.h"

#include "generator/drawing_list.h"
#include "generator/excluded_characters.h"
#include "generator/look_alikes.h"
#include "generator/password_batch.h"
#include "generator/password_profile.h"
#include "platform/secret_wipe.h"

#include <algorithm>
#include <cstring>

namespace {
// Whether the short form gives the classic arithmetic's result for every generator value, by
// bound; found once for each bound, since it depends on nothing else.
enum class Form : uint8_t { unknown, isShort, table };
Form& formOf(int32_t bound) {
    static std::vector<Form> forms(kGeneratorValues, Form::unknown);
    return forms[static_cast<std::size_t>(std::clamp<int32_t>(bound, 0, kGeneratorValues - 1))];
}

// Whether the short form gives scaleToRange's result for every generator value. Both are
// monotone in r (the single-precision quotient too, since division rounds monotonically), so
// they agree everywhere when the classic arithmetic gives the short form's result at both ends
// of each run of values that the short form maps to one result.
bool shortFormHolds(const ClassDraw& draw, int32_t bound) {
    const uint64_t n = static_cast<uint64_t>(draw.size);
    const uint64_t m = draw.multiplier;
    const auto classic = [bound](int64_t r) {
        return static_cast<uint64_t>(scaleToRange(static_cast<int16_t>(r), bound) - 1);
    };
    for (int64_t r = 0; r < kGeneratorValues;) {
        const uint64_t result = std::min((static_cast<uint64_t>(r) * m) >> 32, n - 1);
        int64_t last = kGeneratorValues - 1;
        if (result + 1 < n) { // the run ends before the first value reaching result + 1
            const uint64_t next = (((result + 1) << 32) + m - 1) / m;
            last = std::min<int64_t>(last, static_cast<int64_t>(next) - 1);
        }
        if (classic(r) != result || classic(last) != result) {
            return false;
        }
        r = last + 1;
    }
    return true;
}

// The classic draw of a class with results first to first + size - 1: the short form when
// it gives scaleToRange's result for every generator value, else the table of all of them.
void prepareClassicDraw(ClassDraw& draw, int32_t bound) {
    const auto n = static_cast<uint64_t>(draw.size);
    draw.picks.resize(static_cast<std::size_t>(n) + 1);
    for (std::size_t i = 0; i < draw.picks.size(); ++i) {
        draw.picks[i] = static_cast<int16_t>(std::min<uint64_t>(i, n - 1) + draw.first);
    }
    draw.multiplier = ((n << 32) + 32766u) / 32767u;
    Form& form = formOf(bound);
    if (form == Form::unknown) {
        form = shortFormHolds(draw, bound) ? Form::isShort : Form::table;
    }
    if (form == Form::table) {
        draw.multiplier = uint64_t{1} << 32;
        draw.picks.resize(kGeneratorValues);
        for (int32_t r = 0; r < kGeneratorValues; ++r) {
            draw.picks[static_cast<std::size_t>(r)] =
                static_cast<int16_t>(scaleToRange(static_cast<int16_t>(r), bound) - 1 + draw.first);
        }
    }
}

// The uniqueness rules come first in a class's table, a byte for each character.
constexpr std::size_t kRules = 256;

// The character of each pick, pool[pick], for a class with a pool.
void prepareCharacters(ClassDraw& draw) {
    const char* pool = draw.pool.data(); // a class with a pool counts its picks from 0
    for (std::size_t i = 0; i < draw.picks.size(); ++i) {
        draw.table[kRules + i] = static_cast<uint8_t>(pool[draw.picks[i]]); // inside the pool
    }
}

void prepareClassDraw(ClassDraw& draw, char classLetter) {
    if (classLetter == 'X') {
        // A length from 1 to passwordLength; a bound below 1 always gives 1, as the classic
        // arithmetic does.
        const int32_t bound = passwordProfile.passwordLength;
        draw.pool.clear();
        draw.size = std::max<int32_t>(bound, 1);
        draw.first = 1;
        prepareClassicDraw(draw, bound);
        draw.table.assign(kRules + draw.picks.size(), 0);
    } else {
        // The pool a batch draws from is taken here, once per profile and look-alike setting.
        draw.pool = drawingPool(classLetter);
        if (draw.pool.empty()) {
            draw.pool.push_back('\0'); // never from the default pools; a zero ends the password
        }
        draw.size = static_cast<int32_t>(draw.pool.size());
        draw.first = 0;
        prepareClassicDraw(draw, draw.size);
        draw.table.resize(kRules + draw.picks.size());
        prepareCharacters(draw);
    }
    for (int ch = 0; ch < 256; ++ch) {
        draw.table[static_cast<std::size_t>(ch)] =
            static_cast<uint8_t>(subjectToUniqueness(static_cast<char>(ch), classLetter));
    }
    draw.dice = SystemDice(static_cast<uint32_t>(draw.size));
    std::vector<uint32_t> faces;
    for (const char ch : draw.pool) {
        const auto byte = static_cast<uint8_t>(ch);
        faces.push_back(byte | (draw.table[byte] == 1 ? kUnderUniqueness : 0));
    }
    draw.characters = SystemDice(std::move(faces));
    draw.step = {draw.table.data(), draw.multiplier, &draw};
    draw.prepared = true;
}

constexpr std::size_t classIndex(char classLetter) {
    switch (classLetter) {
    case 'C':
        return 0;
    case 'V':
        return 1;
    case 'D':
        return 2;
    case 'O':
        return 3;
    case 'Y':
        return 4;
    case 'X':
        return 5;
    default:
        return 6;
    }
}
} // namespace

ClassDraw& BatchPlan::classDraw(char classLetter) {
    ClassDraw& draw = classes_[classIndex(classLetter)];
    if (!draw.prepared) {
        prepareClassDraw(draw, classLetter);
    }
    return draw;
}

void BatchPlan::makePositions() {
    const PasswordProfile& p = passwordProfile;
    const bool mask = p.createMethod != 1 && p.createMethod != 2;
    const std::size_t length = mask ? profileTextView(p.passwordMask).size() : positions_.size();
    positions_.fill({});
    covers_.fill(RuleCover::none);
    for (std::size_t j = 0; j < length; ++j) {
        const ClassDraw& draw = classDraw(mask ? drawingLetter(p.passwordMask[j]) : 'Y');
        positions_[j] = draw.step;
        const auto under = [&](char ch) { return draw.step.underUniqueness(ch); };
        if (std::all_of(draw.pool.begin(), draw.pool.end(), under)) {
            covers_[j] = RuleCover::whole;
        } else if (std::any_of(draw.pool.begin(), draw.pool.end(), under)) {
            covers_[j] = RuleCover::some;
        }
    }
    fixedLength_ = 0; // createMethod 1 draws each password's length
    if (p.createMethod == 2) {
        fixedLength_ = std::clamp<int32_t>(p.passwordLength, 0, kMaxPasswordLength);
    } else if (mask) {
        fixedLength_ = std::min<int32_t>(static_cast<int32_t>(length), kMaxPasswordLength);
    }
    positionsMade_ = true;
}

namespace {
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

bool BatchPlan::planDistinctDraws(std::size_t length) {
    distinctDraws_.fill({});
    std::array<bool, kMaxPasswordLength> covered{};
    std::array<std::size_t, kMaxPasswordLength> groupOf{}; // the first position of its group
    std::array<uint8_t, kMaxPasswordLength> members{};     // of the group a position starts
    bool anyCovered = false;
    for (std::size_t j = 0; j < length; ++j) {
        const std::string& pool = positions_[j].draw->pool;
        if (covers_[j] == RuleCover::some) {
            return false;
        }
        covered[j] = covers_[j] == RuleCover::whole;
        anyCovered = anyCovered || covered[j];
        groupOf[j] = j;
        for (std::size_t i = 0; i < j; ++i) {
            const std::string& other = positions_[i].draw->pool;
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
            groupCharacters_ += positions_[j].draw->pool;
        }
    }
    for (std::size_t j = 0; j < length; ++j) {
        if (covered[j]) {
            distinctDraws_[j].free = groupCharacters_.data() + start[groupOf[j]];
        }
    }
    return anyCovered;
}

void BatchPlan::makeStream() {
    const auto length = static_cast<std::size_t>(fixedLength());
    if (length == 0) {
        return;
    }
    distinct_ = planDistinctDraws(length);
    std::vector<std::string> pools;
    for (std::size_t j = 0; j < length; ++j) {
        const std::string& pool = positions_[j].draw->pool;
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
}

void BatchPlan::forget() {
    for (ClassDraw& draw : classes_) {
        draw.prepared = false;
    }
    positionsMade_ = false;
    stream_.reset();                        // its passwords are wiped
    platform::wipeSecret(groupCharacters_); // the order holds the last password's picks
    distinct_ = false;
}

namespace {
BatchPlan plan;
// The bytes of the profile the plan was made for. Equal bytes are an equal profile; a
// difference only in padding merely prepares the draws once more.
std::array<unsigned char, sizeof(PasswordProfile)> madeFor{};
bool made = false;
bool madeLeavingOut = false; // and whether it left out the look-alikes
uint32_t madeExcluding = 0;  // and the characters left out
} // namespace

BatchPlan& currentBatchPlan() {
    if (std::memcmp(madeFor.data(), &passwordProfile, sizeof passwordProfile) != 0 || !made ||
        madeLeavingOut != lookAlikesLeftOut() || madeExcluding != exclusionVersion()) [[unlikely]] {
        plan.forget();
        std::memcpy(madeFor.data(), &passwordProfile, sizeof passwordProfile);
        madeLeavingOut = lookAlikesLeftOut();
        madeExcluding = exclusionVersion();
        made = true;
    }
    return plan;
}
