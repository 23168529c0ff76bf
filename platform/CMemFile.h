// CMemFile: a file held in one block of memory that grows by a fixed step. The block comes from
// the virtual Alloc/Realloc/Free hooks, so a subclass can take its memory from elsewhere; a
// caller's buffer can be attached for reading (or writing in place) and detached again.
#pragma once

#include "platform/CFile.h"

#include <cstddef>
#include <cstdint>

class CMemFile : public CFile
{
    DECLARE_DYNAMIC(CMemFile)

public:
    /// An empty file whose block grows by `growBytes` at a time.
    explicit CMemFile(unsigned int growBytes = 1024);
    /// A file over the caller's buffer (see Attach).
    CMemFile(std::uint8_t* buffer, unsigned int bufferSize, unsigned int growBytes = 0);
    /// Frees a block the file allocated itself. A subclass with its own allocator must call
    /// Close in its own destructor: from here the base class's Free would be called.
    ~CMemFile() override;

    /// Uses the caller's buffer, which stays the caller's: the file never frees or reallocates
    /// it. With `growBytes` 0 the buffer is the file's content and the file cannot grow past
    /// it; otherwise the file starts empty, is written in place, and when it outgrows the
    /// buffer continues in a block of its own (which Detach then hands out).
    void Attach(std::uint8_t* buffer, unsigned int bufferSize, unsigned int growBytes = 0);
    /// Gives up the block and returns it. A block the file allocated becomes the caller's, to be
    /// freed with std::free (or the subclass's own Free). Take GetLength first: the file is
    /// empty afterwards.
    std::uint8_t* Detach();

    /// Start of the block holding the file's content (null before anything was written).
    std::uint8_t* GetBufferPtr() { return m_lpBuffer; }
    const std::uint8_t* GetBufferPtr() const { return m_lpBuffer; }
    /// Size of the block, at least the file's length.
    std::size_t GetBufferSize() const { return m_nBufferSize; }

    unsigned int Read(void* buffer, unsigned int count) override;
    void Write(const void* buffer, unsigned int count) override;
    std::uint64_t Seek(std::int64_t offset, unsigned int from) override;
    std::uint64_t GetLength() const override { return m_nFileSize; }
    void SetLength(std::uint64_t newLength) override;
    std::uint64_t GetPosition() const override { return m_nPosition; }
    void Flush() override {}
    /// Frees a block the file allocated itself and empties the file; the growth step stays.
    void Close() override;
    void Abort() override { Close(); }

protected:
    virtual std::uint8_t* Alloc(std::size_t bytes);
    /// Grows or shrinks a block; null (the old block kept) when no memory is to be had.
    virtual std::uint8_t* Realloc(std::uint8_t* block, std::size_t bytes);
    virtual std::uint8_t* Memcpy(std::uint8_t* target, const std::uint8_t* source,
                                 std::size_t bytes);
    virtual void Free(std::uint8_t* block);
    /// Makes the block at least `newLength` bytes, growing it by whole growth steps.
    virtual void GrowFile(std::size_t newLength);

    std::size_t m_nGrowBytes = 0;
    std::size_t m_nPosition = 0;
    std::size_t m_nBufferSize = 0;
    std::size_t m_nFileSize = 0;
    std::uint8_t* m_lpBuffer = nullptr;
    /// True when the block is the file's own and is freed by it.
    bool m_bAutoDelete = true;
};
