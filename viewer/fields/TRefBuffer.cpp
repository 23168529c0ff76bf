// TRefBuffer: reference-counted storage of doubles or bytes.
#include "viewer/fields/TRefBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

namespace
{
// Buffers of a field's size are filled once, right after they are made: in pages of 4 KiB
// each first write is a page fault, which costs more than the value it writes. Buffers from
// this size on are aligned to and advised as huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
} // namespace

TRefBuffer::TRefBuffer(std::int64_t count, std::int64_t words) : m_count(count)
{
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(double);
    if (bytes < kHugePage)
    {
        m_words = new double[static_cast<std::size_t>(words)];
        return;
    }
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    m_words = static_cast<double*>(std::aligned_alloc(kHugePage, rounded));
    if (!m_words)
        throw std::bad_alloc();
    m_huge = true;
    (void)::madvise(m_words, rounded, MADV_HUGEPAGE);
}

TRefBuffer::~TRefBuffer()
{
    if (m_huge)
        std::free(m_words);
    else
        delete[] m_words;
}

TRefBuffer* TRefBuffer::Create(std::int64_t n)
{
    if (n < 0)
        throw std::length_error("TRefBuffer: negative size");
    return new TRefBuffer(n, n > 0 ? n : 1);
}

TRefBuffer* TRefBuffer::CreateBytes(std::int64_t n)
{
    if (n < 0)
        throw std::length_error("TRefBuffer: negative size");
    const std::int64_t words = (n + static_cast<std::int64_t>(sizeof(double)) - 1) /
                               static_cast<std::int64_t>(sizeof(double));
    return new TRefBuffer(n, words > 0 ? words : 1);
}

void TRefBuffer::Release()
{
    if (--m_refs <= 0)
        delete this;
}
