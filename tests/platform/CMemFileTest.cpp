// CMemFile: growth by whole steps, attached and detached buffers, seeking, length changes and
// the allocator hooks.
#include "platform/CMemFile.h"

#include "platform/CFileException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Counts the calls of the allocator hooks; frees its block itself, as a subclass must.
class CCountingMemFile : public CMemFile
{
public:
    using CMemFile::CMemFile;
    ~CCountingMemFile() override { Close(); }

    int allocs = 0;
    int reallocs = 0;
    int frees = 0;

protected:
    std::uint8_t* Alloc(std::size_t bytes) override
    {
        ++allocs;
        return CMemFile::Alloc(bytes);
    }
    std::uint8_t* Realloc(std::uint8_t* block, std::size_t bytes) override
    {
        ++reallocs;
        return CMemFile::Realloc(block, bytes);
    }
    void Free(std::uint8_t* block) override
    {
        ++frees;
        CMemFile::Free(block);
    }
};

std::string Content(CMemFile& file)
{
    const std::uint8_t* p = file.GetBufferPtr();
    return p ? std::string(reinterpret_cast<const char*>(p), file.GetLength()) : std::string();
}
} // namespace

TEST(CMemFileTest, GrowsByWholeSteps)
{
    const struct
    {
        unsigned int write;
        std::size_t bufferSize;
    } steps[] = {{1, 16}, {15, 16}, {1, 32}, {40, 64}, {0, 64}, {16, 80}};
    CCountingMemFile file(16);
    std::size_t length = 0;
    const std::vector<char> data(64, 'z');
    for (const auto& s : steps)
    {
        SCOPED_TRACE(length);
        file.Write(data.data(), s.write);
        length += s.write;
        EXPECT_EQ(file.GetLength(), length);
        EXPECT_EQ(file.GetBufferSize(), s.bufferSize);
    }
    EXPECT_EQ(file.allocs, 1);
    EXPECT_EQ(file.reallocs, 3);
    file.Close();
    EXPECT_EQ(file.frees, 1);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFileTest, ReadSeekAndLength)
{
    CMemFile file(8);
    file.Write("hello world", 11);
    EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
    char buf[16] = {};
    EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(file.Read(buf, sizeof buf), 0u);

    // Past the end: reading gives nothing; a write leaves zeros in the gap.
    EXPECT_EQ(file.Seek(3, CFile::current), 14u);
    EXPECT_EQ(file.Read(buf, 1), 0u);
    file.Write("!", 1);
    EXPECT_EQ(Content(file), std::string("hello world\0\0\0!", 15));

    file.SetLength(5);
    EXPECT_EQ(file.GetPosition(), 5u);
    file.SetLength(7);
    EXPECT_EQ(Content(file), std::string("hello\0\0", 7));

    try
    {
        file.Seek(-8, CFile::end);
        ADD_FAILURE() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::badSeek);
    }
}

TEST(CMemFileTest, AttachedBufferIsTheContent)
{
    char text[] = "0123456789";
    CMemFile file(reinterpret_cast<std::uint8_t*>(text), 10);
    EXPECT_EQ(file.GetLength(), 10u);
    char buf[4] = {};
    EXPECT_EQ(file.Read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf), "012");
    // Written in place, and it cannot grow past the buffer.
    file.Write("ab", 2);
    EXPECT_EQ(std::string(text), "012ab56789");
    file.SeekToEnd();
    try
    {
        file.Write("x", 1);
        ADD_FAILURE() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
    }
    EXPECT_EQ(file.Detach(), reinterpret_cast<std::uint8_t*>(text));
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFileTest, AttachedGrowableBufferStaysTheCallers)
{
    std::uint8_t own[4] = {'-', '-', '-', '-'};
    CCountingMemFile file;
    file.Attach(own, sizeof own, 8);
    EXPECT_EQ(file.GetLength(), 0u);
    file.Write("abc", 3);
    EXPECT_EQ(file.GetBufferPtr(), own);
    file.Write("defg", 4);
    // Outgrown: the content moved to a block of the file's own; the caller's is untouched
    // past what was written into it.
    EXPECT_NE(file.GetBufferPtr(), own);
    EXPECT_EQ(file.GetBufferSize(), 12u);
    EXPECT_EQ(Content(file), "abcdefg");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(own), 4), "abc-");
    EXPECT_EQ(file.allocs, 1);
    EXPECT_EQ(file.reallocs, 0);
    const std::uint64_t length = file.GetLength();
    std::uint8_t* block = file.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(block), length), "abcdefg");
    std::free(block);
    EXPECT_EQ(file.frees, 0);
}

TEST(CMemFileTest, DetachHandsOverTheBlock)
{
    CCountingMemFile file(4);
    file.Write("data", 4);
    std::uint8_t* block = file.Detach();
    EXPECT_EQ(std::memcmp(block, "data", 4), 0);
    EXPECT_EQ(file.GetBufferPtr(), nullptr);
    // The file starts again with a fresh block and keeps its growth step.
    file.Write("more", 4);
    EXPECT_EQ(Content(file), "more");
    EXPECT_EQ(file.GetBufferSize(), 4u);
    std::free(block);
    file.Close();
    EXPECT_EQ(file.frees, 1);
}
