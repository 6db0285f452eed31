#pragma once
// A table of objects reached by 16-bit handles that reuses its slots for a long session.
//
// A handle holds a slot index in its low SlotBits bits and the slot's generation above them.
// The generation of a slot counts up each time the slot is taken, from 1 and never 0, so a
// handle is never 0 and never below 1 << SlotBits (small integers name nothing). Slots are
// taken in turn round the whole table, not the lowest free one first, so a freed slot waits
// for all the others before it is taken again, and a handle value comes back only after
// every slot has gone round all its generations: some 64,000 handles later. Until then a
// stale handle names nothing, and never a newer object. The last slot is left out, so that
// 0xFFFF (HWND_TOPMOST) is no handle.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

template <typename T, unsigned SlotBits> class HandleTable {
    static_assert(SlotBits >= 2 && SlotBits <= 14);

  public:
    static constexpr uint16_t slotCount = static_cast<uint16_t>((1u << SlotBits) - 1u);
    static constexpr uint16_t lastGeneration = static_cast<uint16_t>((1u << (16 - SlotBits)) - 1u);

    // Stores the object and returns its handle, or 0 when every slot is taken.
    uint16_t add(T object) {
        // Room for every slot at once, so that an object never moves while it lives.
        if (slots_.capacity() < slotCount)
            slots_.reserve(slotCount);
        for (uint16_t tried = 0; tried < slotCount; ++tried) {
            const uint16_t index = cursor_;
            cursor_ = static_cast<uint16_t>((cursor_ + 1u) % slotCount);
            if (index >= slots_.size())
                slots_.resize(index + 1u);
            Slot& slot = slots_[index];
            if (slot.object)
                continue;
            slot.generation = static_cast<uint16_t>(
                slot.generation >= lastGeneration ? 1u : slot.generation + 1u);
            slot.object.emplace(std::move(object));
            ++live_;
            return handleOf(index, slot.generation);
        }
        return 0;
    }

    // The object of a live handle, or nullptr (0, a stale handle, any other number). The
    // address stays good until the object is removed.
    T* find(uint16_t handle) {
        Slot* slot = slotOf(handle);
        return slot ? &*slot->object : nullptr;
    }
    const T* find(uint16_t handle) const { return const_cast<HandleTable*>(this)->find(handle); }

    // Ends the object of a live handle; false when the handle names none.
    bool remove(uint16_t handle) {
        Slot* slot = slotOf(handle);
        if (!slot)
            return false;
        slot->object.reset();
        --live_;
        return true;
    }

    std::size_t size() const { return live_; }

    // Calls f(handle, object) for every live object, in slot order.
    template <typename F> void forEach(F&& f) {
        for (std::size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].object)
                f(handleOf(static_cast<uint16_t>(i), slots_[i].generation), *slots_[i].object);
    }

  private:
    struct Slot {
        std::optional<T> object;
        uint16_t generation = 0;
    };

    static uint16_t handleOf(uint16_t index, uint16_t generation) {
        return static_cast<uint16_t>((generation << SlotBits) | index);
    }

    Slot* slotOf(uint16_t handle) {
        const uint16_t index = static_cast<uint16_t>(handle & slotCount);
        const uint16_t generation = static_cast<uint16_t>(handle >> SlotBits);
        if (generation == 0 || index >= slots_.size())
            return nullptr;
        Slot& slot = slots_[index];
        return slot.object && slot.generation == generation ? &slot : nullptr;
    }

    std::vector<Slot> slots_;
    uint16_t cursor_ = 0;
    std::size_t live_ = 0;
};

} // namespace platform
