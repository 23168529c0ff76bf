// CFile: opening modes, reading and writing at positions, lengths, the file's names, and the
// exceptions of missing files, folders and misuse.
#include "platform/CFile.h"

#include "tests/platform/TempFolder.h"

#include "platform/CFileException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace
{
// Gives each test a folder of its own. The helpers use standard streams, not CFile, so what a test
// prepares or checks does not depend on the class under test.
class CFileTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = m_testFolder.Path(); }

    std::string PathOf(const char* name) const { return (m_dir / name).string(); }

    void WriteText(const char* name, const std::string& text) const
    {
        std::ofstream(PathOf(name), std::ios::binary) << text;
    }
    std::string ReadText(const char* name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        // The empty braces make a default iterator, which marks the end of the stream; a file that
        // cannot be opened therefore reads as an empty string.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder m_testFolder{"cfile"};
    std::filesystem::path m_dir;
};
} // namespace

TEST_F(CFileTest, OpenFailures)
{
    WriteText("plain", "x");
    std::filesystem::create_directories(m_dir / "folder");
    // Each row is tried three ways: Open with an error object, Open without one, and the throwing
    // constructor. The folder row matters because a plain read-only open() succeeds on a folder
    // under Linux, yet EISDIR is expected here.
    const struct
    {
        std::string path;
        unsigned int flags;
        int cause;
        long osError;
    } cases[] = {
        {PathOf("missing.hcc"), CFile::modeRead, CFileException::fileNotFound, ENOENT},
        {PathOf("nofolder/new.hcc"), CFile::modeCreate | CFile::modeWrite,
         CFileException::fileNotFound, ENOENT},
        {PathOf("plain/inside"), CFile::modeRead, CFileException::badPath, ENOTDIR},
        {PathOf("folder"), CFile::modeRead, CFileException::accessDenied, EISDIR},
        {"", CFile::modeRead, CFileException::fileNotFound, ENOENT},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags, &error));
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        EXPECT_EQ(error.m_cause, c.cause);
        EXPECT_EQ(error.m_lOsError, c.osError);
        EXPECT_EQ(error.m_strFileName, CString(c.path));
        EXPECT_FALSE(file.Open(c.path.c_str(), c.flags)); // no error object wanted
        try
        {
            CFile thrown(c.path.c_str(), c.flags);
            ADD_FAILURE() << "no exception";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_EQ(e.m_strFileName, CString(c.path));
        }
    }
}

TEST_F(CFileTest, ReadWriteSeekAndLength)
{
    const std::string path = PathOf("data.bin");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite);
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetLength(), 10u);
    EXPECT_EQ(file.GetPosition(), 10u);
    // Four back from position 10 is 6, which leaves "6789" to read.
    EXPECT_EQ(file.Seek(-4, CFile::current), 6u);
    char buf[8] = {};
    // Eight bytes are asked for and four remain, so a short count is the normal result near the
    // end. The zeros already in buf terminate the text for the next check.
    EXPECT_EQ(file.Read(buf, 8), 4u);
    EXPECT_EQ(std::string(buf), "6789");
    // At the end of the file a read returns 0 instead of throwing.
    EXPECT_EQ(file.Read(buf, 8), 0u);
    file.SeekToBegin();
    // Overwrites in place, giving "ab23456789", so the length is still 10 when the end is sought.
    file.Write("ab", 2);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    // Cuts the content to "ab23", which is what the final check finds.
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    // Lengths past 4 GiB are 64-bit.
    file.SetLength(0x100000010ull);
    // This is 4 GiB plus 16 bytes; a length cut to 32 bits would come back as 16.
    EXPECT_EQ(file.GetLength(), 0x100000010ull);
    EXPECT_EQ(file.Seek(0x100000000ll, CFile::begin), 0x100000000ull);
    file.SetLength(4);
    file.Flush();
    file.Close();
    EXPECT_EQ(file.m_hFile, CFile::hFileNull);
    EXPECT_EQ(ReadText("data.bin"), "ab23");
}

TEST_F(CFileTest, CreateTruncatesUnlessToldNotTo)
{
    WriteText("keep.txt", "old content");
    {
        CFile file(PathOf("keep.txt").c_str(),
                   CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
        // The 11 bytes of "old content" survived the opening. Writing then starts at position 0,
        // so just the first three bytes change.
        EXPECT_EQ(file.GetLength(), 11u);
        file.Write("OLD", 3);
    }
    EXPECT_EQ(ReadText("keep.txt"), "OLD content");
    {
        CFile file(PathOf("keep.txt").c_str(), CFile::modeCreate | CFile::modeWrite);
        // Checked before any write: the opening itself empties the file.
        EXPECT_EQ(file.GetLength(), 0u);
    }
    EXPECT_EQ(ReadText("keep.txt"), "");
}

TEST_F(CFileTest, Names)
{
    WriteText("Model.v2.hcc", "");
    const std::filesystem::path previous = std::filesystem::current_path();
    // The file is opened by a relative name while the test folder is current, and the old folder
    // is restored before the checks. The expected path is absolute and without "./", so it must
    // not depend on the folder that is current when it is asked for.
    std::filesystem::current_path(m_dir);
    CFile file("./Model.v2.hcc", CFile::modeRead | CFile::shareDenyWrite);
    std::filesystem::current_path(previous);
    EXPECT_EQ(file.GetFilePath(), CString(PathOf("Model.v2.hcc")));
    EXPECT_EQ(file.GetFileName(), "Model.v2.hcc");
    // Just the last extension is dropped; the earlier dot stays in the title.
    EXPECT_EQ(file.GetFileTitle(), "Model.v2");

    // Paths written on Windows are split at backslashes too.
    const struct
    {
        const char* path;
        const char* name;
        const char* title;
    } cases[] = {
        {"C:\\Projects\\Rack 1.hcc", "Rack 1.hcc", "Rack 1"},
        {"/tmp/noext", "noext", "noext"},
        {"/tmp/.hidden", ".hidden", ".hidden"},
        {"", "", ""},
    };
    // These names are set without opening anything, so the files need not exist. A leading dot
    // does not start an extension: ".hidden" is its own title.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        CFile named;
        named.SetFilePath(c.path);
        EXPECT_EQ(named.GetFileName(), c.name);
        EXPECT_EQ(named.GetFileTitle(), c.title);
    }
}

TEST_F(CFileTest, MisuseThrows)
{
    WriteText("ro.txt", "abc");
    CFile readOnly(PathOf("ro.txt").c_str(), CFile::modeRead);
    // Never opened, so its handle is null from the start.
    CFile closed;
    const struct
    {
        const char* name;
        // Holding the calls as functions lets one loop check the cause of each; they capture the
        // two files above by reference.
        std::function<void()> act;
        int cause;
    } cases[] = {
        {"write to a file opened for reading", [&] { readOnly.Write("x", 1); },
         CFileException::accessDenied},
        {"seek before the start", [&] { readOnly.Seek(-1, CFile::begin); },
         CFileException::badSeek},
        {"read a closed file",
         [&]
         {
             char c;
             closed.Read(&c, 1);
         },
         CFileException::invalidFile},
        {"length of a closed file", [&] { closed.GetLength(); }, CFileException::invalidFile},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            c.act();
            ADD_FAILURE() << "no exception";
        }
        catch (const CFileException& e)
        {
            EXPECT_EQ(e.m_cause, c.cause);
            EXPECT_NE(std::string(e.what()), "");
        }
    }
    // The refused write left the content as it was.
    EXPECT_EQ(ReadText("ro.txt"), "abc");
}
