// TRefBuffer: reference-counted storage of doubles or bytes.
#include "viewer/fields/TRefBuffer.h"

#include <sys/mman.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace
{
// Buffers of a field's size are filled once, right after they are made: in pages of 4 KiB
// each first write is a page fault, which costs more than the value it writes. Buffers from
// this size on are aligned to and advised as huge pages.
constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Large blocks given back are kept for the next buffer of the same rounded size: loading a
// file again, or the next time step of the same grids, then writes into pages already mapped
// instead of having the kernel fault in and zero every page of a fresh block. The kept blocks
// never exceed this many bytes in all; the oldest go first.
constexpr std::size_t kKeptBytesLimit = std::size_t{512} << 20;

struct TKeptBlocks
{
    std::mutex lock;
    std::vector<std::pair<void*, std::size_t>> blocks; // oldest first
    std::size_t bytes = 0;
};

TKeptBlocks& KeptBlocks()
{
    static TKeptBlocks* const kept = new TKeptBlocks; // never destroyed: used until exit
    return *kept;
}

void* TakeKeptBlock(std::size_t rounded)
{
    TKeptBlocks& kept = KeptBlocks();
    std::lock_guard<std::mutex> guard(kept.lock);
    for (auto it = kept.blocks.rbegin(); it != kept.blocks.rend(); ++it)
    {
        if (it->second != rounded)
            continue;
        void* block = it->first;
        kept.bytes -= rounded;
        kept.blocks.erase(std::next(it).base());
        return block;
    }
    return nullptr;
}

void KeepOrFreeBlock(void* block, std::size_t rounded)
{
    if (rounded > kKeptBytesLimit)
    {
        std::free(block);
        return;
    }
    std::vector<void*> dropped;
    {
        TKeptBlocks& kept = KeptBlocks();
        std::lock_guard<std::mutex> guard(kept.lock);
        while (kept.bytes + rounded > kKeptBytesLimit)
        {
            dropped.push_back(kept.blocks.front().first);
            kept.bytes -= kept.blocks.front().second;
            kept.blocks.erase(kept.blocks.begin());
        }
        kept.blocks.emplace_back(block, rounded);
        kept.bytes += rounded;
    }
    for (void* old : dropped)
        std::free(old);
}

std::size_t RoundToHugePages(std::size_t bytes)
{
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}
} // namespace

TRefBuffer::TRefBuffer(std::int64_t count, std::int64_t words)
    : m_count(count), m_wordCount(words)
{
    const std::size_t bytes = static_cast<std::size_t>(words) * sizeof(double);
    if (bytes < kHugePage)
    {
        m_words = new double[static_cast<std::size_t>(words)];
        return;
    }
    const std::size_t rounded = RoundToHugePages(bytes);
    m_huge = true;
    m_words = static_cast<double*>(TakeKeptBlock(rounded));
    if (m_words)
        return;
    m_words = static_cast<double*>(std::aligned_alloc(kHugePage, rounded));
    if (!m_words)
    {
        // Blocks kept for reuse of another size may be what stands in the way.
        ReleaseKeptBlocks();
        m_words = static_cast<double*>(std::aligned_alloc(kHugePage, rounded));
    }
    if (!m_words)
        throw std::bad_alloc();
    (void)::madvise(m_words, rounded, MADV_HUGEPAGE);
}

TRefBuffer::~TRefBuffer()
{
    if (m_huge)
        KeepOrFreeBlock(m_words, RoundToHugePages(static_cast<std::size_t>(m_wordCount) *
                                                  sizeof(double)));
    else
        delete[] m_words;
}

std::size_t TRefBuffer::ReleaseKeptBlocks()
{
    std::vector<std::pair<void*, std::size_t>> blocks;
    {
        TKeptBlocks& kept = KeptBlocks();
        std::lock_guard<std::mutex> guard(kept.lock);
        blocks.swap(kept.blocks);
        kept.bytes = 0;
    }
    std::size_t bytes = 0;
    for (const auto& [block, size] : blocks)
    {
        std::free(block);
        bytes += size;
    }
    return bytes;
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
