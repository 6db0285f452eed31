#include "generator/batch_plan.h"

#include "generator/look_alikes.h"
#include "generator/password_profile.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {
void prepareClass(ClassPlan& plan, char letter) {
    preparePoolDraw(plan.draw, drawingPool(letter));
    for (int ch = 0; ch < 256; ++ch) {
        plan.underUniqueness[static_cast<std::size_t>(ch)] =
            static_cast<uint8_t>(subjectToUniqueness(static_cast<char>(ch), letter));
    }
}

void makePlan(BatchPlan& plan) {
    const PasswordProfile& p = passwordProfile;
    plan.drawsLength = p.createMethod == 1;
    int32_t length = 0;
    if (plan.drawsLength) {
        prepareLengthDraw(plan.length, p.passwordLength, kMaxPasswordLength);
        length = kMaxPasswordLength;
    } else if (p.createMethod == 2) {
        length = p.passwordLength;
    } else {
        length = static_cast<int32_t>(profileTextView(p.passwordMask).size());
    }
    length = std::clamp<int32_t>(length, 0, kMaxPasswordLength);
    plan.fixedLength = static_cast<int16_t>(length);

    std::vector<char> letters;
    std::array<uint8_t, kMaxPasswordLength> classOf{};
    plan.classes.clear();
    for (int32_t j = 0; j < length; ++j) {
        const bool mask = p.createMethod != 1 && p.createMethod != 2;
        const char letter = mask ? drawingLetter(p.passwordMask[static_cast<std::size_t>(j)]) : 'Y';
        auto known = std::find(letters.begin(), letters.end(), letter);
        if (known == letters.end()) {
            letters.push_back(letter);
            prepareClass(plan.classes.emplace_back(), letter);
            known = letters.end() - 1;
        }
        classOf[static_cast<std::size_t>(j)] = static_cast<uint8_t>(known - letters.begin());
    }
    // Pointers only once the classes have stopped moving. Only a class with some character
    // under a rule has its draws checked; with no flag set no class has one.
    for (int32_t j = 0; j < length; ++j) {
        const ClassPlan& c = plan.classes[classOf[static_cast<std::size_t>(j)]];
        const bool unique = std::any_of(c.underUniqueness.begin(), c.underUniqueness.end(),
                                        [](uint8_t under) { return under != 0; });
        plan.positions[static_cast<std::size_t>(j)] = {DrawHandle(c.draw),
                                                       unique ? &c.underUniqueness : nullptr};
    }
}
} // namespace

const BatchPlan& currentBatchPlan() {
    static std::unique_ptr<BatchPlan> plan;
    // The bytes of the profile the plan was made for. Equal bytes are an equal profile; a
    // difference only in padding merely makes the plan once more.
    static std::array<unsigned char, sizeof(PasswordProfile)> madeFor{};
    static bool madeLeavingOut = false; // and whether it left out the look-alikes
    if (!plan || std::memcmp(madeFor.data(), &passwordProfile, sizeof passwordProfile) != 0 ||
        madeLeavingOut != lookAlikesLeftOut()) {
        if (!plan) {
            plan = std::make_unique<BatchPlan>();
        }
        makePlan(*plan);
        std::memcpy(madeFor.data(), &passwordProfile, sizeof passwordProfile);
        madeLeavingOut = lookAlikesLeftOut();
    }
    return *plan;
}
