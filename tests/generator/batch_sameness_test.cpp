// Batch generation against a plain reference written here the simple way: a search of the
// password for every uniqueness test, the single-precision step for every draw, the pools
// looked up for every character. Over many profiles of every method, with every flag, random
// lengths and masks and every reseed policy, both give the same batches and leave the
// generator in the same state.
#include "generator/batch/password_batch.h"
#include "generator/engines/classic_draws.h"
#include "generator/engines/drawing_list.h"
#include "generator/rules/password_profile.h"
#include "platform/clock.h"
#include "tests/support/generator/single_draws.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {
constexpr std::string_view kAllUpper =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-\xA3 <>*,.;:";
constexpr std::string_view kAllMixed =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890!@#$%&/()=?+-\xA3 <>*,.;:abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kConsonantsMixed = "BCDFGHJKLMNPQRSTVWXZbcdfghjklmnpqrstvwxz";
constexpr std::string_view kVowelsMixed = "AEIOUYaeiouy";
constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kOther = "!@#$%&/()=?+-\xA3 <>*,.;:";

class Reference {
  public:
    explicit Reference(const PasswordProfile& profile) : p_(profile) {}
    uint32_t state = 1;
    uint16_t lastSeed = 0;
    std::array<std::string, kBatchSlots> batch;

    void generate() {
        batch = {};
        if (p_.reseedPolicy == 1) {
            reset();
        }
        int length = 0;
        if (p_.createMethod == 2) {
            length = p_.passwordLength;
        } else if (p_.createMethod != 1) {
            length = static_cast<int>(text(p_.passwordMask).size());
        }
        length = std::clamp(length, 0, static_cast<int>(kMaxPasswordLength));
        for (int i = 0; i < kBatchSlots; ++i) {
            if (p_.reseedPolicy == 2 || p_.reseedPolicy == 3) {
                reset();
            }
            if (p_.createMethod == 1) {
                length = std::min(scale(next(), p_.passwordLength), int{kMaxPasswordLength});
            }
            for (int j = 0; j < length; ++j) {
                char letter = 'Y';
                if (p_.createMethod != 1 && p_.createMethod != 2) {
                    letter = p_.passwordMask[static_cast<std::size_t>(j)];
                }
                letter = letter == 'X' ? 'Y' : letter;
                char c = draw(letter);
                const bool anyFlag = p_.uniqueAll == 1 || p_.uniqueConsonants == 1 ||
                                     p_.uniqueVowels == 1 || p_.uniqueDigits == 1 ||
                                     p_.uniqueOther == 1;
                for (int attempts = 0; anyFlag && refused(letter, c, batch[i]); ++attempts) {
                    if (attempts == 64 && noneAcceptable(letter, batch[i])) {
                        break;
                    }
                    c = draw(letter);
                }
                batch[i] += c;
            }
        }
    }

  private:
    static std::string_view text(const auto& field) {
        return std::string_view(field.data(), strnlen(field.data(), field.size() - 1));
    }
    int16_t next() {
        state = state * 214013u + 2531011u;
        return static_cast<int16_t>((state >> 16) & 0x7FFF);
    }
    static int scale(int16_t r, int n) {
        const float q = static_cast<float>(r) / 32767.0f;
        int k = static_cast<int>(static_cast<double>(n) * static_cast<double>(q)) + 1;
        return std::max(std::min(k, n), 1);
    }
    void reset() {
        uint16_t seed = static_cast<uint16_t>(GetTickCount() & 0xFFFF);
        while (seed == lastSeed) {
            seed = static_cast<uint16_t>(GetTickCount() & 0xFFFF);
        }
        lastSeed = seed;
        state = seed;
    }
    std::string_view pool(char letter) const {
        const bool mixed = p_.separateCase != 0;
        std::string_view own;
        std::string_view fallback;
        if (letter == 'C') {
            own = text(p_.consonants);
            fallback = mixed ? kConsonantsMixed : kConsonantsMixed.substr(0, 20);
        } else if (letter == 'V') {
            own = text(p_.vowels);
            fallback = mixed ? kVowelsMixed : kVowelsMixed.substr(0, 6);
        } else if (letter == 'D') {
            own = text(p_.digits);
            fallback = kDigits;
        } else if (letter == 'O') {
            own = text(p_.otherChars);
            fallback = kOther;
        } else {
            own = text(p_.validChars);
            fallback = mixed ? kAllMixed : kAllUpper;
        }
        return own.empty() ? fallback : own;
    }
    char draw(char letter) {
        const std::string_view from = pool(letter);
        return from[static_cast<std::size_t>(scale(next(), static_cast<int>(from.size())) - 1)];
    }
    bool refused(char letter, char c, const std::string& sofar) const {
        const bool all = p_.uniqueAll == 1;
        std::string_view reference;
        if (letter == 'Y' && all) {
            reference = kAllMixed;
        } else if (letter == 'C' && (all || p_.uniqueConsonants == 1)) {
            reference = kConsonantsMixed;
        } else if (letter == 'V' && (all || p_.uniqueVowels == 1)) {
            reference = kVowelsMixed;
        } else if (letter == 'D' && (all || p_.uniqueDigits == 1)) {
            reference = kDigits;
        } else if (letter == 'O' && (all || p_.uniqueOther == 1)) {
            reference = kOther;
        }
        return reference.find(c) != std::string_view::npos && sofar.find(c) != std::string::npos;
    }
    bool noneAcceptable(char letter, const std::string& sofar) const {
        const std::string_view from = pool(letter);
        return std::all_of(from.begin(), from.end(),
                           [&](char c) { return refused(letter, c, sofar); });
    }
    const PasswordProfile& p_;
};

// Characters from every pool and some from none, the pound sign and a byte above it included.
const std::string kAlphabet = std::string(kAllMixed) + "\xE9\xFF";

std::string randomText(std::mt19937& random, std::size_t most) {
    std::string s;
    const std::size_t n = random() % (most + 1);
    // Small pools from a few characters, so that uniqueness rules bite and even run dry.
    const std::size_t span = 2 + random() % (kAlphabet.size() - 1);
    const std::size_t from = random() % (kAlphabet.size() - span + 1);
    for (std::size_t i = 0; i < n; ++i) {
        s += kAlphabet[from + random() % span];
    }
    return s;
}

void randomProfile(std::mt19937& random, PasswordProfile& p) {
    const int16_t methods[] = {1, 2, 3, 3, 0, 7};
    p.createMethod = methods[random() % 6];
    const int16_t lengths[] = {-3, 0, 1, 7, 25, 26, 40};
    p.passwordLength =
        random() % 3 == 0 ? lengths[random() % 7] : static_cast<int16_t>(1 + random() % 25);
    p.separateCase = static_cast<int16_t>(random() % 3);
    for (int16_t* flag :
         {&p.uniqueAll, &p.uniqueConsonants, &p.uniqueVowels, &p.uniqueDigits, &p.uniqueOther}) {
        *flag = static_cast<int16_t>(random() % 5 == 0 ? 2 : random() % 2);
    }
    const int16_t policies[] = {1, 2, 3, 0, 9};
    p.reseedPolicy = policies[random() % 5];
    std::string mask;
    for (std::size_t i = random() % 26; i > 0; --i) {
        mask += "CVDOCVDOXYZc"[random() % 12];
    }
    setProfileText(p.passwordMask, mask);
    setProfileText(p.validChars, random() % 4 == 0 ? "" : randomText(random, 150));
    if (random() % 6 == 0) {
        // Sizes where the single-precision step decides some draws.
        const std::size_t sizes[] = {31, 62, 93, 124};
        setProfileText(p.validChars, kAlphabet.substr(random() % 2, sizes[random() % 4]));
    }
    setProfileText(p.consonants, random() % 4 == 0 ? "" : randomText(random, 50));
    setProfileText(p.vowels, random() % 4 == 0 ? "" : randomText(random, 25));
    setProfileText(p.digits, random() % 4 == 0 ? "" : randomText(random, 10));
    setProfileText(p.otherChars, random() % 4 == 0 ? "" : randomText(random, 25));
}

TEST(BatchSameness, BatchesAndGeneratorStateMatchThePlainReference) {
    std::mt19937 random(8128);
    resetToDefaultProfile();
    lastSeed = 0;
    Reference reference(passwordProfile);
    DWORD clock = 1;
    for (int round = 0; round < 1500; ++round) {
        // The first rounds keep the default profile; later ones change it before each run of
        // batches, at times in one field only.
        if (round >= 10) {
            if (random() % 3 == 0) {
                passwordProfile.uniqueOther = static_cast<int16_t>(1 - passwordProfile.uniqueOther);
            } else {
                randomProfile(random, passwordProfile);
            }
        }
        SCOPED_TRACE(round);
        for (int b = 0; b < 3; ++b) {
            clock += static_cast<DWORD>(random() % 70000);
            platform::setTickSource(platform::steppingClock(clock));
            generateBatch();
            platform::setTickSource(platform::steppingClock(clock));
            reference.generate();
            platform::setTickSource({});
            for (int i = 0; i < kBatchSlots; ++i) {
                ASSERT_EQ(std::string(passwordBatch[static_cast<std::size_t>(i)].data()),
                          reference.batch[static_cast<std::size_t>(i)])
                    << "slot " << i;
            }
            ASSERT_EQ(drawingList.state, reference.state);
            ASSERT_EQ(lastSeed, reference.lastSeed);
        }
    }
}

// A series of batches, which looks the profile up once, against generateBatch for each batch:
// the same batches and the same generator state, for every kind of profile.
TEST(BatchSameness, ASeriesDrawsTheBatchesOfGenerateBatch) {
    std::mt19937 random(496);
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        resetToDefaultProfile();
        if (round > 0) {
            randomProfile(random, passwordProfile);
            passwordProfile.reseedPolicy = random() % 2 == 0 ? 1 : 2; // no dialog
        }
        const DWORD clock = static_cast<DWORD>(random() % 70000);
        const uint32_t state = static_cast<uint32_t>(random());
        const auto drawSix = [&](const auto& draw) {
            platform::setTickSource(platform::steppingClock(clock));
            drawingList.state = state;
            lastSeed = 0;
            std::vector<std::string> out;
            for (int b = 0; b < 6; ++b) {
                draw();
                for (const auto& slot : passwordBatch) {
                    out.emplace_back(slot.data(), slot.size()); // every byte of the slot
                }
            }
            out.push_back(std::to_string(drawingList.state) + " " + std::to_string(lastSeed));
            platform::setTickSource({});
            return out;
        };
        const std::vector<std::string> each = drawSix(generateBatch);
        // A series starts after a batch of another length, whose bytes must not show.
        setProfileText(passwordBatch[0], std::string(25, 'q'));
        std::optional<BatchSeries> series;
        const std::vector<std::string> inSeries = drawSix([&] {
            if (!series) {
                series.emplace();
            }
            series->next();
        });
        ASSERT_EQ(inSeries, each);
    }
}

// The draws one by one, as other callers use them, against the same reference arithmetic.
TEST(BatchSameness, SingleDrawsFollowTheSameSequence) {
    resetToDefaultProfile();
    setSeed(777);
    uint32_t state = 777;
    for (int i = 0; i < 20000; ++i) {
        const char letter = "CVDOYX"[i % 6];
        const int16_t r = [&] {
            state = state * 214013u + 2531011u;
            return static_cast<int16_t>((state >> 16) & 0x7FFF);
        }();
        const int32_t n = letter == 'X' ? passwordProfile.passwordLength
                                        : static_cast<int32_t>(classPool(letter).size());
        const int32_t k = scaleToRange(r, n);
        ASSERT_EQ(randomIndex(letter), letter == 'X' ? k : k - 1);
    }
    EXPECT_EQ(drawingList.state, state);
}
} // namespace
