// CUndoFilePair: where records land over the two files as the history grows past its levels
// (the roles swap and the oldest half goes at once), the redo history dropped by an append
// after stepping back, and finding a record by its position over both files.
#include "foundation/CUndoFilePair.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr const char* kNames[2] = {"~pair-0.dat", "~pair-1.dat"};

class CUndoFilePairTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_pair.Open(CString(m_temp / ""), kNames)); }
    void TearDown() override { m_pair.Close(); }

    /// Record `n` holds the text of its number.
    int Append(int position, int n, int levels)
    {
        const std::string text = std::to_string(n);
        return m_pair.Append(position, text.data(), text.size(), levels);
    }
    /// The numbers of the records over both files, oldest first.
    std::vector<int> Records()
    {
        std::vector<int> numbers;
        for (int i = 0; i < m_pair.GetCount(); ++i)
        {
            CUndoFile* file = m_pair.SeekToRecord(i);
            EXPECT_NE(file, nullptr);
            if (!file)
                break;
            const int record = i < m_pair.GetFile(0).GetCount()
                                   ? i
                                   : i - m_pair.GetFile(0).GetCount();
            std::string text(static_cast<std::size_t>(file->GetLength(record)), '\0');
            file->GetFile().Read(text.data(), static_cast<unsigned int>(text.size()));
            numbers.push_back(std::stoi(text));
        }
        return numbers;
    }

    TempFolder m_temp;
    CUndoFilePair m_pair;
};

TEST_F(CUndoFilePairTest, HistoryKeepsBetweenOneAndTwoTimesItsLevels)
{
    struct Case
    {
        int levels;
        int appends;
        int older;
        int newer;
        std::vector<int> records;
    };
    const Case cases[] = {
        {2, 1, 1, 0, {1}},
        {2, 2, 2, 0, {1, 2}},
        {2, 3, 2, 1, {1, 2, 3}},
        {2, 4, 2, 2, {1, 2, 3, 4}},
        {2, 5, 2, 1, {3, 4, 5}},
        {2, 7, 2, 1, {5, 6, 7}},
        {3, 7, 3, 1, {4, 5, 6, 7}},
        {1, 3, 1, 1, {2, 3}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.levels << " levels, " << c.appends << " appends");
        m_pair.Reset();
        int position = 0;
        for (int n = 1; n <= c.appends; ++n)
            position = Append(position, n, c.levels);
        EXPECT_EQ(m_pair.GetFile(0).GetCount(), c.older);
        EXPECT_EQ(m_pair.GetFile(1).GetCount(), c.newer);
        EXPECT_EQ(position, c.older + c.newer);
        EXPECT_EQ(Records(), c.records);
    }
}

TEST_F(CUndoFilePairTest, AppendAfterSteppingBackDropsTheRecordsFromThere)
{
    int position = 0;
    for (int n = 1; n <= 4; ++n)
        position = Append(position, n, 2);
    // Back into the older file: the newer one empties.
    EXPECT_EQ(Append(1, 10, 2), 2);
    EXPECT_EQ(Records(), (std::vector<int>{1, 10}));
    // Back inside the newer file.
    position = Append(2, 11, 2);
    position = Append(position, 12, 2);
    EXPECT_EQ(Append(3, 13, 2), 4);
    EXPECT_EQ(Records(), (std::vector<int>{1, 10, 11, 13}));
}

TEST_F(CUndoFilePairTest, PositionsOutsideTheHistoryHaveNoRecord)
{
    EXPECT_EQ(m_pair.SeekToRecord(0), nullptr);
    Append(0, 1, 2);
    EXPECT_NE(m_pair.SeekToRecord(0), nullptr);
    EXPECT_EQ(m_pair.SeekToRecord(1), nullptr);
    EXPECT_EQ(m_pair.SeekToRecord(-1), nullptr);
}

TEST_F(CUndoFilePairTest, NoFolderNoFiles)
{
    CUndoFilePair pair;
    EXPECT_FALSE(pair.Open(CString(), kNames));
    EXPECT_FALSE(pair.IsOpen());
    EXPECT_EQ(pair.SeekToRecord(0), nullptr);
}
} // namespace
