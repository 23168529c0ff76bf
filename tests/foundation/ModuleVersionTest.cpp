// Module and file versions: the packed word of a fixed file info, the version text with and
// without its leading blank, and the versions of files by name (known modules that exist,
// other files, missing files) and of the running program.
#include "foundation/ModuleVersion.h"

#include "tests/platform/TempFolder.h"

#include "platform/Version.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace
{
// Major goes to bits 24-31, minor to bits 16-23 and build to the low 16, so 5, 55, 500 gives
// 0x053701F4. Nothing is masked: a minor above 255 or a build above 65535 would spill into the
// field above it.
constexpr std::uint32_t Packed(unsigned major, unsigned minor, unsigned build)
{
    return major << 24 | minor << 16 | build;
}

// The major is padded with a blank to two columns in the field form only. The minor has at least
// two digits and the build at least four, so 65535 widens the text instead of being cut.
TEST(ModuleVersionTest, VersionTexts)
{
    const struct
    {
        std::uint32_t packed;
        const char* field;
        const char* text;
    } cases[] = {
        {Packed(5, 55, 500), " 5.55.0500", "5.55.0500"},
        {Packed(10, 2, 7), "10.02.0007", "10.02.0007"},
        {Packed(21, 0, 100), "21.00.0100", "21.00.0100"},
        {Packed(0, 0, 0), " 0.00.0000", "0.00.0000"},
        {Packed(7, 0, 35), " 7.00.0035", "7.00.0035"},
        {Packed(1, 2, 65535), " 1.02.65535", "1.02.65535"},
        {kNoVersion, " 0.00.0000", "0.00.0000"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatVersionField(c.packed), c.field);
        EXPECT_EQ(FormatVersion(c.packed), c.text);
    }
}

TEST(ModuleVersionTest, PackingLeavesTheThirdFieldOut)
{
    VS_FIXEDFILEINFO info;
    // The high word holds the major and the low word the minor: 0x0005 is 5 and 0x0037 is 55.
    info.dwFileVersionMS = 0x0005'0037; // 5.55
    info.dwFileVersionLS = 0x0003'01F4; // .3.500
    EXPECT_EQ(PackFileVersion(info), Packed(5, 55, 500));
    // 0x0105 keeps 0x05 and 0x0237 keeps 0x37, so the packed word equals the one before.
    info.dwFileVersionMS = 0x0105'0237; // only the low 8 bits of major and minor
    EXPECT_EQ(PackFileVersion(info), Packed(5, 55, 500));
}

TEST(ModuleVersionTest, RunningProgramHasTheCompiledInVersion)
{
    EXPECT_EQ(GetModuleVersion(nullptr), kProgramVersion);
    // The literal ties the test to one release: a change of kProgramVersion needs a change here
    // too.
    EXPECT_EQ(FormatVersion(GetModuleVersion(nullptr)), "21.00.0100");
}

class ModuleVersionFilesTest : public ::testing::Test
{
protected:
    void SetUp() override { m_dir = m_testFolder.Path(); }
    void TearDown() override {}
    // The temporary stream closes at the end of its statement, so the file is complete on disk
    // before its path is returned.
    std::string MakeFile(const char* name) const
    {
        const fs::path path = m_dir / name;
        std::ofstream(path) << "x";
        return path.string();
    }

    TempFolder m_testFolder{"modversion"};
    fs::path m_dir;
};

TEST_F(ModuleVersionFilesTest, FilesOfKnownModulesCarryTheProgramVersion)
{
    const struct
    {
        const char* name;
        bool create;
        std::uint32_t version;
    } cases[] = {
        {"Solver", true, kProgramVersion},       {"Solver8", true, kProgramVersion},
        {"rnetcalc.exe", true, kProgramVersion}, {"QUENVALE", true, kProgramVersion},
        {"Solver.dat", true, kNoVersion},        {"notes.txt", true, kNoVersion},
        {"unknown", true, kNoVersion},           {"sorvik", false, kNoVersion},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = c.create ? MakeFile(c.name) : (m_dir / c.name).string();
        VS_FIXEDFILEINFO info;
        // A marker value: it must survive a lookup that finds no version, and be overwritten by
        // one that succeeds.
        info.dwFileVersionMS = 0xDEAD;
        EXPECT_EQ(GetFileVersion(path.c_str(), &info), c.version);
        EXPECT_EQ(GetModuleVersion(path.c_str()), c.version);
        if (c.version == kNoVersion)
        {
            EXPECT_EQ(info.dwFileVersionMS, 0xDEADu) << "the info was written";
        }
        else
        {
            EXPECT_EQ(PackFileVersion(info), c.version);
            // The signature that marks a valid VS_FIXEDFILEINFO.
            EXPECT_EQ(info.dwSignature, 0xFEEF04BDu);
        }
    }
    EXPECT_EQ(GetFileVersion(nullptr), kNoVersion);
    EXPECT_EQ(GetFileVersion(""), kNoVersion);
    EXPECT_EQ(GetFileVersion(m_dir.c_str()), kNoVersion) << "a folder";
}

TEST_F(ModuleVersionFilesTest, RegisteredModulesTakeTheirOwnVersion)
{
    // The lookup below finds this entry although the file's name differs in case and has another
    // extension. The third field, 2, shows up only in the high word of dwFileVersionLS; 77 is 0x4D
    // in the low word.
    RegisterModuleVersion("KeslData.dll", 3, 14, 2, 77);
    const std::string path = MakeFile("kesldata.so");
    VS_FIXEDFILEINFO info;
    EXPECT_EQ(GetFileVersion(path.c_str(), &info), Packed(3, 14, 77));
    EXPECT_EQ(info.dwFileVersionLS, 0x0002'004Du);
    EXPECT_EQ(FormatVersion(GetFileVersion(path.c_str())), "3.14.0077");
}
} // namespace
