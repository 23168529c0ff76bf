// The flat address-to-index table of the storing archive.
#include "platform/TPointerIndexMap.h"

namespace
{
// First table size; the table doubles whenever it would become more than half full.
constexpr std::size_t kFirstSize = 64;
} // namespace

// Fills and grows an open-addressing table whose size is a power of two, so masking with m_mask
// wraps a probe round the end. Set makes room before it probes, which keeps free slots in the
// table to end the search for an absent key.
void TPointerIndexMap::Set(const void* key, std::uint32_t index)
{
    // Of 64 slots, 32 fill up; the next call doubles the table, even to re-index a known key.
    if ((m_count + 1) * 2 > m_slots.size())
        Grow();
    for (std::size_t i = SlotOf(key);; i = (i + 1) & m_mask)
    {
        Slot& slot = m_slots[i];
        if (slot.key == key)
        {
            slot.index = index;
            return;
        }
        if (slot.key == kEmpty)
        {
            slot = {key, index};
            ++m_count;
            return;
        }
    }
}

void TPointerIndexMap::Clear()
{
    m_slots.clear();
    m_mask = 0;
    m_shift = 63;
    m_count = 0;
}

void TPointerIndexMap::Grow()
{
    const std::size_t size = m_slots.empty() ? kFirstSize : m_slots.size() * 2;
    std::vector<Slot> old(size, Slot{kEmpty, 0});
    old.swap(m_slots);
    m_mask = size - 1;
    // Becomes 64 minus log2(size): 58 for 64 slots, leaving a six-bit slot number.
    m_shift = 64;
    for (std::size_t s = size; s > 1; s >>= 1)
        --m_shift;
    for (const Slot& slot : old)
    {
        if (slot.key == kEmpty)
            continue;
        std::size_t i = SlotOf(slot.key);
        while (m_slots[i].key != kEmpty)
            i = (i + 1) & m_mask;
        m_slots[i] = slot;
    }
}
