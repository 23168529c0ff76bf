// CUndoFile: records appended one after the other, truncation that forgets records without
// shortening the file (also for negative counts), reset, and reading a record back after the file
// was read elsewhere. That offsets are not limited to 32 bits is checked beside the class.
#include "foundation/CUndoFile.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class CUndoFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = m_testFolder.Path();
        m_path = (m_dir / "~undo-0.dat").string();
        ASSERT_TRUE(m_undo.Open(m_path.c_str()));
    }
    void TearDown() override { m_undo.Close(); }

    void Append(const std::string& text) { m_undo.Append(text.data(), text.size()); }

    std::string Record(int index)
    {
        const auto length = static_cast<std::size_t>(m_undo.SeekToRecord(index));
        std::string text(length, '\0');
        EXPECT_EQ(m_undo.GetFile().Read(text.data(), static_cast<unsigned int>(length)), length);
        return text;
    }

    TempFolder m_testFolder{"undofile"};
    fs::path m_dir;
    std::string m_path;
    CUndoFile m_undo;
};

TEST_F(CUndoFileTest, RecordsFollowEachOther)
{
    Append("first");
    Append("second record");
    Append("");
    Append("4th");
    ASSERT_EQ(m_undo.GetCount(), 4);
    EXPECT_EQ(m_undo.GetStart(0), 0u);
    EXPECT_EQ(m_undo.GetStart(1), 5u);
    EXPECT_EQ(m_undo.GetStart(2), 18u);
    EXPECT_EQ(m_undo.GetStart(3), 18u);
    EXPECT_EQ(m_undo.GetEnd(), 21u);
    EXPECT_EQ(Record(1), "second record");
    EXPECT_EQ(Record(2), "");
    // Reading moved the file: the next record still goes after the last one.
    Append("fifth");
    EXPECT_EQ(m_undo.GetStart(4), 21u);
    EXPECT_EQ(Record(4), "fifth");
    EXPECT_EQ(Record(0), "first");
}

TEST_F(CUndoFileTest, TruncateKeepsTheFirstRecords)
{
    const struct
    {
        int count;
        int kept;
        std::uint64_t end;
    } cases[] = {{3, 3, 9}, {5, 3, 9}, {2, 2, 6}, {0, 0, 0}, {-4, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.count);
        m_undo.Reset();
        Append("aaa");
        Append("bbb");
        Append("ccc");
        const auto size = fs::file_size(m_path);
        m_undo.Truncate(c.count);
        EXPECT_EQ(m_undo.GetCount(), c.kept);
        EXPECT_EQ(m_undo.GetEnd(), c.end);
        EXPECT_EQ(m_undo.GetFile().GetPosition(), c.end);
        // The file keeps its bytes; the next record writes over the forgotten ones.
        EXPECT_EQ(fs::file_size(m_path), size);
        Append("z");
        EXPECT_EQ(m_undo.GetStart(c.kept), c.end);
        EXPECT_EQ(Record(c.kept), "z");
    }
}

TEST_F(CUndoFileTest, ResetForgetsEverythingButTheBytes)
{
    Append("one");
    Append("two");
    m_undo.Reset();
    EXPECT_EQ(m_undo.GetCount(), 0);
    EXPECT_EQ(m_undo.GetEnd(), 0u);
    EXPECT_EQ(m_undo.GetFile().GetPosition(), 0u);
    EXPECT_EQ(fs::file_size(m_path), 6u);
    Append("x");
    EXPECT_EQ(Record(0), "x");
}

TEST_F(CUndoFileTest, OpeningEmptiesAnExistingFile)
{
    Append("old history");
    m_undo.Close();
    ASSERT_TRUE(m_undo.Open(m_path.c_str()));
    EXPECT_EQ(m_undo.GetCount(), 0);
    EXPECT_EQ(fs::file_size(m_path), 0u);
}
} // namespace
