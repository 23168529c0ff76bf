// TPointerIndexMap: the storing archive's map from the addresses of classes and objects
// already written to their indexes. One flat table with open addressing: an archive of a large
// model enters hundreds of thousands of objects, and a node-based map spends more time
// allocating, rehashing and chasing its nodes than the archive spends writing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TPointerIndexMap
{
public:
    /// The index entered for `key` (null is a key like any other), or null when there is none.
    /// The pointer is valid until the next Set or Clear.
    const std::uint32_t* Find(const void* key) const
    {
        if (m_slots.empty())
            return nullptr;
        for (std::size_t i = SlotOf(key);; i = (i + 1) & m_mask)
        {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return &slot.index;
            if (slot.key == kEmpty)
                return nullptr;
        }
    }
    /// Enters `key` with `index`, or gives an entered key its new index.
    void Set(const void* key, std::uint32_t index);
    /// Number of keys entered.
    std::size_t GetCount() const { return m_count; }
    void Clear();

private:
    struct Slot
    {
        const void* key;
        std::uint32_t index;
    };
    /// Marks a free slot: all ones, the address of no object and no placeholder (placeholders
    /// are small integers).
    static inline const void* const kEmpty = reinterpret_cast<const void*>(~std::uintptr_t(0));

    std::size_t SlotOf(const void* key) const
    {
        // Fibonacci hashing: the high bits of the product mix every bit of the key, whether
        // the keys are heap addresses a few bytes apart or small integers.
        const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    void Grow();

    std::vector<Slot> m_slots;
    std::size_t m_mask = 0;
    unsigned int m_shift = 63;
    std::size_t m_count = 0;
};
