// TSelectBuffer: the growable buffer of a GL selection pass and the reading of its hit
// records. The buffer doubles after every overflow and keeps the size it reached, so a dense
// model pays the growth once; it never grows past its cap, and a pass that still overflows at
// the cap gives no hits.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

/// One hit record: its depth range (as GL stores it, unsigned) and its names, outermost first.
struct THitRecord
{
    std::uint32_t minDepth = 0;
    std::uint32_t maxDepth = 0;
    std::vector<std::uint32_t> names;
};

class TSelectBuffer
{
public:
    TSelectBuffer(int initialSize, int capSize);

    /// Entries the next pass gets.
    int GetSize() const { return m_nSize; }
    int GetCap() const { return m_nCap; }
    /// Back to the size given at construction.
    void Reset() { m_nSize = m_nInitial; }

    /// The selection pass: draws into `buffer` of `size` entries and answers the hit count
    /// (negative when the buffer overflowed).
    using TPass = std::function<int(std::uint32_t* buffer, int size)>;
    /// Runs the pass, doubling the buffer after each overflow while it stays within the cap.
    /// The hit records of the pass that fitted; empty when it overflowed at the cap.
    std::vector<THitRecord> Run(const TPass& pass);

    /// The records of `hits` hits in the first `size` entries; a record running past the end
    /// ends the reading.
    static std::vector<THitRecord> Parse(const std::uint32_t* buffer, int size, int hits);

private:
    int m_nInitial;
    int m_nSize;
    int m_nCap;
    std::vector<std::uint32_t> m_buffer;
};
