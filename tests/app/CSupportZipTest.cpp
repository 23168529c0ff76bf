// CSupportZip: entries under their file names, numbered copies and replaced ones, extraction
// that writes a whole file or nothing, and a damaged package that is refused and left as it
// was.
#include "AppTestSupport.h"

#include "app/CSupportZip.h"

#include "tests/app/SupportZipTestSupport.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace
{
namespace fs = std::filesystem;

class CSupportZipTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = m_testFolder.Path();
        m_package = m_folder / "Fan-support.zip";
    }

    // A file of the test's folder with the given contents.
    CString MakeFile(const std::string& name, const std::string& bytes)
    {
        WriteTextFile(m_folder / name, bytes);
        return (m_folder / name).c_str();
    }
    std::vector<std::string> Entries() { return ReadSupportZipEntries(m_package); }
    // The entry's bytes, extracted into a folder of their own.
    std::string EntryText(const std::string& name)
    {
        return ReadSupportZipEntry(m_package, m_folder / "out", name);
    }

    TempFolder m_testFolder{"support-zip"};
    fs::path m_folder;
    fs::path m_package;
};

TEST_F(CSupportZipTest, NumberedNamesGoBeforeTheExtension)
{
    const struct
    {
        const char* name;
        int number;
        const char* expected;
    } cases[] = {
        {"Fan.hcc", 2, "Fan-2.hcc"}, {"Fan.v2.hcc", 3, "Fan.v2-3.hcc"}, {"Fan", 2, "Fan-2"},
        {".hcc", 2, "-2.hcc"},       {"Fan.hcc", 1000, "Fan-1000.hcc"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSupportZip::MakeNumberedName(c.name, c.number), c.expected);
    }
}

TEST_F(CSupportZipTest, NumberedCopiesKeepEveryRunAndPlainAddsReplace)
{
    fs::create_directories(m_folder / "run");
    const CString copy = MakeFile("run/Fan.hcc", "first run");
    CSupportZip zip(m_package.c_str());
    ASSERT_TRUE(zip.Add(copy, true)) << zip.GetCause();
    WriteTextFile(copy.GetString(), "second run");
    ASSERT_TRUE(zip.Add(copy, true));
    WriteTextFile(copy.GetString(), "third run");
    ASSERT_TRUE(zip.Add(copy, true));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"Fan.hcc", "Fan-2.hcc", "Fan-3.hcc"}));
    EXPECT_EQ(EntryText("Fan.hcc"), "first run");
    EXPECT_EQ(EntryText("Fan-3.hcc"), "third run");
    // The numbered copy is taken straight from the file: nothing is copied on disk, so a
    // file of the numbered name beside it is never overwritten.
    EXPECT_FALSE(fs::exists(m_folder / "run" / "Fan-2.hcc"));

    const CString log = MakeFile("Fan.log", "old");
    ASSERT_TRUE(zip.Add(log, false));
    WriteTextFile(log.GetString(), "new");
    ASSERT_TRUE(zip.Add(log, false));
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"Fan.hcc", "Fan-2.hcc", "Fan-3.hcc", "Fan.log"}));
    EXPECT_EQ(EntryText("Fan.log"), "new");
}

TEST_F(CSupportZipTest, ExtractionFindsOnlyTheExactName)
{
    CSupportZip zip(m_package.c_str());
    const CString target = (m_folder / "Fan.log").c_str();
    EXPECT_EQ(zip.Extract(target), CSupportZip::EExtract::absent); // no package yet
    ASSERT_TRUE(zip.Add(MakeFile("Fan.log", "lines\n"), false));
    fs::remove(m_folder / "Fan.log");
    EXPECT_EQ(zip.Extract((m_folder / "fan.log").c_str()), CSupportZip::EExtract::absent);
    EXPECT_FALSE(fs::exists(m_folder / "fan.log"));
    WriteTextFile(m_folder / "Fan.log", "to be replaced");
    EXPECT_EQ(zip.Extract(target), CSupportZip::EExtract::extracted);
    EXPECT_EQ(ReadTextFile(m_folder / "Fan.log"), "lines\n");
}

TEST_F(CSupportZipTest, DamagedPackageIsRefusedAndLeftAsItWas)
{
    const std::string garbage = "PK\x03\x04 this is not a zip file at all";
    for (const std::string& bytes : {garbage, std::string(200, '\0')})
    {
        WriteTextFile(m_package, bytes);
        CSupportZip zip(m_package.c_str());
        const CString file = MakeFile("Fan.log", "keep me");
        EXPECT_FALSE(zip.Add(file, false));
        EXPECT_FALSE(zip.GetCause().IsEmpty());
        EXPECT_EQ(zip.Extract(file), CSupportZip::EExtract::failed);
        EXPECT_EQ(ReadTextFile(m_package), bytes);
        EXPECT_EQ(ReadTextFile(file.GetString()), "keep me");
    }
}

TEST_F(CSupportZipTest, EntryWithBadDataWritesNothing)
{
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += "2024-01-02 03:04:05\tline " + std::to_string(i * 7919) + "\n";
    CSupportZip zip(m_package.c_str());
    ASSERT_TRUE(zip.Add(MakeFile("Fan.log", text), false));
    // Spoil a byte in the middle of the entry's compressed data.
    std::string bytes = ReadTextFile(m_package);
    ASSERT_GT(bytes.size(), 200u);
    bytes[bytes.size() / 3] = static_cast<char>(bytes[bytes.size() / 3] ^ 0x5A);
    WriteTextFile(m_package, bytes);

    WriteTextFile(m_folder / "Fan.log", "already here");
    EXPECT_EQ(zip.Extract((m_folder / "Fan.log").c_str()), CSupportZip::EExtract::failed);
    EXPECT_EQ(ReadTextFile(m_folder / "Fan.log"), "already here");
    // No temporary file is left behind either.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(m_folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Fan-support.zip", "Fan.log"}));
}

TEST_F(CSupportZipTest, MissingFileIsNotAdded)
{
    CSupportZip zip(m_package.c_str());
    EXPECT_FALSE(zip.Add((m_folder / "none.hcc").c_str(), true));
    EXPECT_FALSE(fs::exists(m_package));
}
} // namespace
