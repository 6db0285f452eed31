/*
 * Collects qualifying passwords from repeated draws in a local batch, since each draw reuses
 * passwordBatch, then copies them back.
 */
#include "generator/batch/every_kind_batch.h"

#include "generator/batch/password_batch.h"
#include "platform/secret_wipe.h"

#include <cstring>
#include <string_view>

void drawEveryKindBatch(CharacterKinds kinds, const std::function<void()>& draw) {
    PasswordBatch kept{};
    std::size_t filled = 0;
    // Ends only when kept is full, so draw() must be able to yield qualifying passwords.
    while (filled < kept.size()) {
        draw();
        for (auto& slot : passwordBatch) {
            const std::string_view password(slot.data(), strnlen(slot.data(), kMaxPasswordLength));
            // With six kept and three matches in this draw, the third is dropped.
            if (filled < kept.size() && holdsEveryKind(password, kinds)) {
                kept[filled++] = slot;
            }
        }
    }
    passwordBatch = kept;
    platform::wipeSecret(kept.data(), sizeof kept);
}
