// CMemFileEx: a memory file whose blocks are whole mappings of anonymous virtual memory, so
// that a large file that is written, rewound and written again (the document's undo snapshots)
// keeps one block and gives it back to the system in one piece when it is closed.
#pragma once

#include "platform/CMemFile.h"

#include <cstddef>
#include <cstdint>

class CMemFileEx : public CMemFile
{
    DECLARE_DYNAMIC(CMemFileEx)

public:
    /// An empty file whose block grows by `growBytes` at a time.
    explicit CMemFileEx(unsigned int growBytes);
    /// Releases the block with this class's own Free.
    ~CMemFileEx() override;

    /// Sets the length and the position to 0 and returns the block, which stays allocated and
    /// is written over by the next writes.
    std::uint8_t* Rewind();

    /// Releases a block that Detach handed out.
    static void FreeBlock(std::uint8_t* block);

protected:
    /// A new mapping of `bytes` bytes; null when the system has none to give.
    std::uint8_t* Alloc(std::size_t bytes) override;
    /// A new mapping of `bytes` bytes holding the start of the old block (as much as fits);
    /// then the old block is released. Null, with the old block kept, when there is no memory.
    std::uint8_t* Realloc(std::uint8_t* block, std::size_t bytes) override;
    void Free(std::uint8_t* block) override;
};
