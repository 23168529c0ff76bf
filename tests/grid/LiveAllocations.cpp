// The grid test program's global allocation functions: malloc and free with a count of the
// blocks in use.
#include "tests/grid/LiveAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
// Each form of operator new below takes its block from Allocate and each form of operator delete
// returns it through Release, so one atomic counter follows the blocks in use across threads. It
// counts blocks, not bytes, and direct calls of malloc do not enter it.
std::atomic<std::int64_t> g_live{0};

void* Allocate(std::size_t size, std::size_t alignment = 0)
{
    // malloc may answer a size of 0 with null, which would pass for a failure here.
    if (size == 0)
        size = 1;
    void* block = nullptr;
    if (alignment > alignof(std::max_align_t))
    {
        // On failure the pointer's value is not to be relied on, so it is set back to null.
        if (posix_memalign(&block, alignment, size) != 0)
            block = nullptr;
    }
    else
    {
        block = std::malloc(size);
    }
    if (block)
        ++g_live;
    return block;
}

void Release(void* block) noexcept
{
    // Deleting null is legal and no count was taken for it.
    if (!block)
        return;
    --g_live;
    // free takes blocks of malloc and posix_memalign alike, so no delete form has to pass its
    // alignment on.
    std::free(block);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment = 0)
{
    if (void* block = Allocate(size, alignment))
        return block;
    throw std::bad_alloc();
}
} // namespace

std::int64_t LiveAllocations()
{
    return g_live.load();
}

void* operator new(std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new[](std::size_t size)
{
    return AllocateOrThrow(size);
}
void* operator new(std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return AllocateOrThrow(size, static_cast<std::size_t>(alignment));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return Allocate(size);
}
void operator delete(void* block) noexcept
{
    Release(block);
}
void operator delete[](void* block) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    Release(block);
}
