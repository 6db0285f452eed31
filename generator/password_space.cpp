#include "generator/password_space.h"

#include "generator/batch_plan.h"
#include "generator/look_alikes.h"
#include "generator/password_batch.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

PasswordCount& PasswordCount::operator+=(const PasswordCount& other) {
    uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        const uint64_t sum = uint64_t{limbs_[i]} + other.limbs_[i] + carry;
        limbs_[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
    return *this;
}

PasswordCount& PasswordCount::operator*=(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
        const uint64_t product = uint64_t{limb} * factor + carry;
        limb = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    return *this;
}

std::optional<uint64_t> PasswordCount::toUint64() const {
    if (std::any_of(limbs_.begin() + 2, limbs_.end(), [](uint32_t l) { return l != 0; })) {
        return std::nullopt;
    }
    return (uint64_t{limbs_[1]} << 32) | limbs_[0];
}

double PasswordCount::log2() const {
    std::size_t top = limbs_.size();
    while (top > 0 && limbs_[top - 1] == 0) {
        --top;
    }
    if (top == 0) {
        return 0.0;
    }
    // The top three limbs hold at least 65 significant bits, more than a double keeps.
    double value = 0.0;
    const std::size_t low = top >= 3 ? top - 3 : 0;
    for (std::size_t i = top; i-- > low;) {
        value = value * 4294967296.0 + limbs_[i];
    }
    return std::log2(value) + 32.0 * static_cast<double>(low);
}

namespace {
// The rules that generation applies are functions of the current profile; while the count
// runs, the profile asked about is the current one.
class ProfileInUse {
  public:
    explicit ProfileInUse(const PasswordProfile& profile) : kept_(passwordProfile) {
        passwordProfile = profile;
    }
    ~ProfileInUse() { passwordProfile = kept_; }
    ProfileInUse(const ProfileInUse&) = delete;
    ProfileInUse& operator=(const ProfileInUse&) = delete;

  private:
    PasswordProfile kept_;
};

// What one class offers at a position, in terms of groups: the characters that fall under a
// uniqueness rule somewhere in the password are grouped by where they may be drawn and where
// they may not repeat; the others are simply counted.
struct ClassOffer {
    uint32_t poolSize = 0;     // different characters of the pool
    uint32_t free = 0;         // characters of the pool that no rule of the password covers
    std::vector<bool> inPool;  // per group
    std::vector<bool> covered; // per group: may not repeat at this class
};

struct Counting {
    std::vector<uint32_t> groupSize;
    std::vector<ClassOffer> classes; // by index into letters
    std::vector<char> letters;
};

Counting prepare(const std::vector<char>& positionLetters) {
    Counting c;
    for (const char letter : positionLetters) {
        if (std::find(c.letters.begin(), c.letters.end(), letter) == c.letters.end()) {
            c.letters.push_back(letter);
        }
    }
    // For each byte: a signature of (in pool, covered) over the classes present.
    const std::size_t k = c.letters.size();
    std::map<std::vector<bool>, std::size_t> groupOf;
    std::vector<std::vector<bool>> signatures;
    std::vector<std::array<bool, 256>> inPool(k);
    for (std::size_t i = 0; i < k; ++i) {
        inPool[i].fill(false);
        for (const char ch : drawingPool(c.letters[i])) {
            inPool[i][static_cast<unsigned char>(ch)] = true;
        }
    }
    c.classes.resize(k);
    for (int b = 1; b < 256; ++b) {
        std::vector<bool> signature(2 * k);
        bool coveredSomewhere = false;
        for (std::size_t i = 0; i < k; ++i) {
            const bool in = inPool[i][static_cast<std::size_t>(b)];
            const bool covered = in && subjectToUniqueness(static_cast<char>(b), c.letters[i]) == 1;
            signature[2 * i] = in;
            signature[2 * i + 1] = covered;
            coveredSomewhere = coveredSomewhere || covered;
            c.classes[i].poolSize += in ? 1 : 0;
        }
        if (!coveredSomewhere) {
            for (std::size_t i = 0; i < k; ++i) {
                c.classes[i].free += inPool[i][static_cast<std::size_t>(b)] ? 1 : 0;
            }
            continue;
        }
        const auto [at, added] = groupOf.emplace(signature, c.groupSize.size());
        if (added) {
            c.groupSize.push_back(0);
            signatures.push_back(signature);
        }
        ++c.groupSize[at->second];
    }
    for (std::size_t i = 0; i < k; ++i) {
        for (const std::vector<bool>& signature : signatures) {
            c.classes[i].inPool.push_back(signature[2 * i]);
            c.classes[i].covered.push_back(signature[2 * i + 1]);
        }
    }
    return c;
}

// How many characters of each group the password holds so far (one byte a group), and in how
// many ways.
using Holdings = std::string;
using Ways = std::map<Holdings, PasswordCount>;

// The ways after one more position of the class.
Ways step(const Counting& c, const ClassOffer& offer, const Ways& before) {
    Ways after;
    for (const auto& [held, ways] : before) {
        // A character that may be appended: a free one, a group character not yet used, or a
        // used one of a group that may repeat here.
        uint32_t acceptable = offer.free;
        for (std::size_t g = 0; g < held.size(); ++g) {
            if (offer.inPool[g]) {
                acceptable += offer.covered[g] ? c.groupSize[g] - static_cast<uint8_t>(held[g])
                                               : c.groupSize[g];
            }
        }
        if (acceptable == 0) {
            // Nothing may be appended: the redraws give up and keep a repeat, any character of
            // the pool, all of them already in the password.
            PasswordCount w = ways;
            w *= offer.poolSize;
            after[held] += w;
            continue;
        }
        PasswordCount same = ways; // the password's set of group characters stays
        same *= offer.free;
        for (std::size_t g = 0; g < held.size(); ++g) {
            const auto have = static_cast<uint8_t>(held[g]);
            if (!offer.inPool[g]) {
                continue;
            }
            if (!offer.covered[g] && have > 0) {
                PasswordCount repeat = ways;
                repeat *= have;
                same += repeat;
            }
            if (have < c.groupSize[g]) {
                Holdings more = held;
                more[g] = static_cast<char>(have + 1);
                PasswordCount fresh = ways;
                fresh *= c.groupSize[g] - have;
                after[more] += fresh;
            }
        }
        after[held] += same;
    }
    return after;
}

PasswordCount total(const Ways& ways) {
    PasswordCount sum;
    for (const auto& entry : ways) {
        sum += entry.second;
    }
    return sum;
}
} // namespace

PasswordCount countPasswords(const PasswordProfile& profile) {
    const ProfileInUse inUse(profile);
    const PasswordProfile& p = passwordProfile;
    // The positions as generateBatch fills them; under createMethod 1 every length from 1 to
    // passwordLength (1 when that is below 1), cut to a slot's 25 characters.
    std::vector<char> letters;
    int32_t shortest = 0;
    if (p.createMethod == 1 || p.createMethod == 2) {
        const int32_t length = p.createMethod == 1 ? std::max<int32_t>(p.passwordLength, 1)
                                                   : std::max<int32_t>(p.passwordLength, 0);
        letters.assign(static_cast<std::size_t>(std::min<int32_t>(length, kMaxPasswordLength)),
                       'Y');
        shortest = p.createMethod == 1 ? 1 : static_cast<int32_t>(letters.size());
    } else {
        const std::string_view mask = profileTextView(p.passwordMask);
        for (std::size_t j = 0; j < std::min<std::size_t>(mask.size(), kMaxPasswordLength); ++j) {
            letters.push_back(drawingLetter(mask[j]));
        }
        shortest = static_cast<int32_t>(letters.size());
    }

    const Counting c = prepare(letters);
    Ways ways;
    ways[Holdings(c.groupSize.size(), '\0')] = PasswordCount(1);
    PasswordCount count = shortest == 0 ? PasswordCount(1) : PasswordCount();
    for (std::size_t j = 0; j < letters.size(); ++j) {
        const auto at = std::find(c.letters.begin(), c.letters.end(), letters[j]);
        ways = step(c, c.classes[static_cast<std::size_t>(at - c.letters.begin())], ways);
        if (static_cast<int32_t>(j + 1) >= shortest) {
            count += total(ways); // passwords of this length
        }
    }
    return count;
}
