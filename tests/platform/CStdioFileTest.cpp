// CStdioFile: text lines with either line end, the last line without one, and bytes that are
// not changed on the way.
#include "platform/CStdioFile.h"

#include "tests/platform/TempFolder.h"

#include "platform/CFileException.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
// Works on real files in a temporary folder that belongs to the fixture, so each test starts with
// an empty one. ReadLines writes a text and reads it back as lines for the table test; the other
// tests open their own files to check positions, lengths and failures.
class CStdioFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = m_testFolder.Path(); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    std::vector<std::string> ReadLines(const std::string& content)
    {
        const std::string path = PathOf("lines.txt");
        {
            CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
            file.WriteString(content.c_str());
            // Closed before the second opening, so that buffered bytes are in the file when it is
            // read.
            file.Close();
        }
        CStdioFile file(path.c_str(), CFile::modeRead | CFile::typeText);
        std::vector<std::string> lines;
        // Starts non-empty so the check after the loop proves that the failing ReadString clears
        // the line, even for an empty file where no line was read.
        CString line("stale");
        while (file.ReadString(line))
            lines.push_back(line.str());
        EXPECT_TRUE(line.IsEmpty());
        return lines;
    }

    TempFolder m_testFolder{"cstdiofile"};
    std::filesystem::path m_dir;
};
} // namespace

TEST_F(CStdioFileTest, ReadsLines)
{
    using Lines = std::vector<std::string>;
    const std::string longLine(1000, 'L');
    // A line end closes a line and does not open another: "\n" is one empty line, "a\n" is one
    // line, and an empty file has none.
    const struct
    {
        std::string content;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"\n", {""}},
        {"one\r\ntwo\n\nlast", {"one", "two", "", "last"}},
        {"a\n", {"a"}},
        {"a\rb\r\n", {"a\rb"}}, // only a "\r" before the "\n" belongs to the line end
        {"20°C\n" + longLine + "\n", {"20°C", longLine}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.content.substr(0, 20));
        EXPECT_EQ(ReadLines(c.content), c.lines);
    }
}

TEST_F(CStdioFileTest, MixesLinesWithSeekingAndLength)
{
    const std::string path = PathOf("mixed.txt");
    CStdioFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.WriteString("first\nsecond\n");
    // Six bytes for "first\n" and seven for "second\n".
    EXPECT_EQ(file.GetLength(), 13u);
    file.SeekToBegin();
    CString line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "first");
    // The position follows the lines handed out, not how far the stream has read ahead.
    EXPECT_EQ(file.GetPosition(), 6u);
    // A C stream open for both reading and writing needs a reposition when switching between them,
    // here and again before the next read.
    file.Seek(0, CFile::end);
    file.WriteString("third\n");
    file.Seek(6, CFile::begin);
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "second");
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "third");
    EXPECT_FALSE(file.ReadString(line));
    file.Close();
    EXPECT_EQ(file.m_pStream, nullptr);
    // The 13 bytes from before plus six for "third\n".
    EXPECT_EQ(std::filesystem::file_size(path), 19u);
}

TEST_F(CStdioFileTest, MissingFileAndClosedFile)
{
    CStdioFile file;
    CFileException error;
    // Given an error object, Open reports failure by returning false and filling it in, while
    // reading from the unopened file below throws.
    EXPECT_FALSE(file.Open(PathOf("missing.txt").c_str(), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
    EXPECT_EQ(error.m_strFileName, CString(PathOf("missing.txt")));
    CString line;
    try
    {
        static_cast<void>(file.ReadString(line));
        ADD_FAILURE() << "no exception";
    }
    catch (const CFileException& e)
    {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }
}
