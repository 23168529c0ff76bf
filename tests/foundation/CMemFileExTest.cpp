// CMemFileEx: growth by whole steps, content kept across growth, rewinding that keeps and
// reuses the block (the undo snapshots' use), archives written into it, and detached blocks.
#include "foundation/CMemFileEx.h"

#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace
{
// Values count up from seed one byte at a time and wrap from 255 to 0, so Pattern(10, 200) gives
// 200 to 209, while 3000 bytes repeat the cycle.
std::vector<std::uint8_t> Pattern(std::size_t size, std::uint8_t seed)
{
    std::vector<std::uint8_t> bytes(size);
    std::iota(bytes.begin(), bytes.end(), seed);
    return bytes;
}

TEST(CMemFileExTest, GrowsByWholeStepsAndKeepsTheContent)
{
    const struct
    {
        unsigned int step;
        std::vector<std::size_t> writes;
        // Expected size is the total written, rounded up to a multiple of step: 100 + 1000 = 1100
        // bytes need five steps of 256, or 1280. A write that exactly fills a step adds none.
        std::size_t bufferSize;
    } cases[] = {
        {256, {1}, 256},
        {256, {256}, 256},
        {256, {256, 1}, 512},
        {256, {100, 1000}, 1280},
        {4096, {5000, 5000, 5000}, 16384},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.step);
        CMemFileEx file(c.step);
        std::vector<std::uint8_t> written;
        for (const std::size_t size : c.writes)
        {
            // Seeding with the count so far lets each part carry on where the last one stopped, so
            // a part lost or put at the wrong offset shows up in the comparison.
            const std::vector<std::uint8_t> part =
                Pattern(size, static_cast<std::uint8_t>(written.size()));
            file.Write(part.data(), static_cast<unsigned int>(part.size()));
            written.insert(written.end(), part.begin(), part.end());
        }
        EXPECT_EQ(file.GetBufferSize(), c.bufferSize);
        // Fatal on a mismatch, because the next check reads written.size() bytes straight from the
        // block.
        ASSERT_EQ(file.GetLength(), written.size());
        EXPECT_EQ(
            std::vector<std::uint8_t>(file.GetBufferPtr(), file.GetBufferPtr() + written.size()),
            written);
    }
}

TEST(CMemFileExTest, RewindKeepsTheBlockForTheNextSnapshot)
{
    CMemFileEx file(0xA00000);
    const std::vector<std::uint8_t> first = Pattern(3000, 1);
    file.Write(first.data(), static_cast<unsigned int>(first.size()));
    const std::uint8_t* block = file.GetBufferPtr();

    std::uint8_t* rewound = file.Rewind();
    EXPECT_EQ(rewound, block);
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(file.GetBufferSize(), 0xA00000u);
    // The block still holds the snapshot for the caller to copy.
    EXPECT_EQ(std::vector<std::uint8_t>(rewound, rewound + first.size()), first);

    const std::vector<std::uint8_t> second = Pattern(10, 200);
    // This write starts at position 0 and covers only the first 10 of the 3000 old bytes; the
    // length is then 10.
    file.Write(second.data(), static_cast<unsigned int>(second.size()));
    EXPECT_EQ(file.GetBufferPtr(), block);
    EXPECT_EQ(file.GetLength(), second.size());
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + second.size()), second);
}

TEST(CMemFileExTest, RewindOfAnEmptyFileGivesNoBlock)
{
    CMemFileEx file(256);
    // The step given to the constructor allocates nothing by itself; there is no block until
    // something is written.
    EXPECT_EQ(file.Rewind(), nullptr);
    EXPECT_EQ(file.GetLength(), 0u);
}

TEST(CMemFileExTest, CarriesAnArchiveSnapshot)
{
    CMemFileEx file(64);
    {
        // The archive buffers its output, so it is closed and destroyed before the file's length
        // and block are used.
        CArchive ar(&file, CArchive::store);
        for (int i = 0; i < 100; ++i)
            ar << i << 0.5 * i;
        ar.Close();
    }
    // Taken before Rewind, which sets the length to 0.
    const auto length = static_cast<std::size_t>(file.GetLength());
    // Each pass stores a 4-byte int and an 8-byte double.
    EXPECT_EQ(length, 100u * 12u);
    const std::uint8_t* block = file.Rewind();
    std::vector<std::uint8_t> copy(block, block + length);

    CMemFileEx reader(64);
    reader.Write(copy.data(), static_cast<unsigned int>(copy.size()));
    // Writing leaves the position at the end, where the loading archive would find nothing to
    // read.
    reader.SeekToBegin();
    CArchive ar(&reader, CArchive::load);
    for (int i = 0; i < 100; ++i)
    {
        int value = -1;
        double half = -1;
        ar >> value >> half;
        ASSERT_EQ(value, i);
        ASSERT_EQ(half, 0.5 * i);
    }
}

TEST(CMemFileExTest, DetachedBlockIsTheCallersAndFreedWithFreeBlock)
{
    CMemFileEx file(256);
    const std::vector<std::uint8_t> data = Pattern(300, 7);
    file.Write(data.data(), static_cast<unsigned int>(data.size()));
    // Ownership passes to the caller here: the file forgets the block, and its length drops to 0.
    std::uint8_t* block = file.Detach();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + data.size()), data);
    EXPECT_EQ(file.GetLength(), 0u);
    CMemFileEx::FreeBlock(block);
    CMemFileEx::FreeBlock(nullptr);
}
} // namespace
