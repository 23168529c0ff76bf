// Memory file over anonymous memory mappings.
#include "foundation/CMemFileEx.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstring>

IMPLEMENT_DYNAMIC(CMemFileEx, CMemFile)

namespace
{
// Each mapping starts with its own length, so that a block can be released and copied from
// without the file's bookkeeping (Detach hands blocks out). 16 bytes keep the block aligned.
constexpr std::size_t kHeader = 16;

std::uint8_t* Base(std::uint8_t* block)
{
    return block - kHeader;
}

std::size_t MappedLength(std::uint8_t* block)
{
    std::size_t length = 0;
    std::memcpy(&length, Base(block), sizeof(length));
    return length;
}
} // namespace

CMemFileEx::CMemFileEx(unsigned int growBytes) : CMemFile(growBytes)
{
}

CMemFileEx::~CMemFileEx()
{
    // From the base's destructor the base's Free would be called on our mapping.
    if (GetBufferPtr())
        Close();
}

std::uint8_t* CMemFileEx::Rewind()
{
    m_nFileSize = 0;
    m_nPosition = 0;
    return m_lpBuffer;
}

void CMemFileEx::FreeBlock(std::uint8_t* block)
{
    if (block)
        munmap(Base(block), MappedLength(block));
}

std::uint8_t* CMemFileEx::Alloc(std::size_t bytes)
{
    if (bytes > SIZE_MAX - kHeader)
        return nullptr;
    const std::size_t length = bytes + kHeader;
    void* base = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (base == MAP_FAILED)
        return nullptr;
    std::memcpy(base, &length, sizeof(length));
    return static_cast<std::uint8_t*>(base) + kHeader;
}

std::uint8_t* CMemFileEx::Realloc(std::uint8_t* block, std::size_t bytes)
{
    if (!block)
        return Alloc(bytes);
    std::uint8_t* grown = Alloc(bytes);
    if (!grown)
        return nullptr;
    std::memcpy(grown, block, std::min(MappedLength(block) - kHeader, bytes));
    FreeBlock(block);
    return grown;
}

void CMemFileEx::Free(std::uint8_t* block)
{
    FreeBlock(block);
}
