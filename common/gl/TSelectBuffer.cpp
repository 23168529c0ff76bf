// TSelectBuffer: doubling within the cap, and the hit records.
#include "common/gl/TSelectBuffer.h"

#include <algorithm>

TSelectBuffer::TSelectBuffer(int initialSize, int capSize)
    : m_nInitial(std::max(1, std::min(initialSize, capSize))), m_nSize(m_nInitial),
      m_nCap(std::max(m_nInitial, capSize))
{
}

std::vector<THitRecord> TSelectBuffer::Run(const TPass& pass)
{
    for (;;)
    {
        m_buffer.assign(static_cast<std::size_t>(m_nSize), 0);
        const int hits = pass(m_buffer.data(), m_nSize);
        if (hits >= 0)
            return Parse(m_buffer.data(), m_nSize, hits);
        // Doubling on past the cap would ask for ever larger buffers on every later pass:
        // the size stays at the cap and this pass gives nothing.
        if (m_nSize >= m_nCap)
            return {};
        m_nSize = std::min(m_nSize * 2, m_nCap);
    }
}

std::vector<THitRecord> TSelectBuffer::Parse(const std::uint32_t* buffer, int size, int hits)
{
    std::vector<THitRecord> records;
    std::size_t at = 0;
    const auto end = static_cast<std::size_t>(std::max(size, 0));
    for (int hit = 0; hit < hits; ++hit)
    {
        if (at + 3 > end)
            break;
        const std::uint32_t count = buffer[at];
        if (count > end - at - 3)
            break;
        THitRecord record;
        record.minDepth = buffer[at + 1];
        record.maxDepth = buffer[at + 2];
        record.names.assign(buffer + at + 3, buffer + at + 3 + count);
        records.push_back(std::move(record));
        at += 3 + count;
    }
    return records;
}
