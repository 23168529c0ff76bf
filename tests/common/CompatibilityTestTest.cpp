// The compatibility test: the verdict on a table of versions, the version texts, and the
// declared version read from a component-data library or missing.
#include "common/CompatibilityTest.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CompatibilityTest, VerdictOnVersions)
{
    struct TCase
    {
        std::uint32_t compatible;
        std::uint32_t system;
        int verdict;
    };
    const TCase cases[] = {
        {kDefaultCompatibleVersion, 0x60003, 0},              // 6.3 without the library
        {kDefaultCompatibleVersion, 0xA0000, kSystemTooNew},  // 10.0 without it
        {kDefaultCompatibleVersion, 0x60004, kSystemTooNew},  // one minor version newer
        {kDefaultCompatibleVersion, 0x50002, 0},              // older systems run
        {0xA0000, 0xA0000, 0},                                // a library declaring 10.0
        {kDefaultCompatibleVersion, 0, 0},                    // no version: always passes
        {0x80000000u, 0x7FFFFFFFu, 0},                        // unsigned comparison
        {0x7FFFFFFFu, 0x80000000u, kSystemTooNew},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << std::hex << c.compatible << " / " << c.system);
        EXPECT_EQ(CompareSystemCompatibility(c.compatible, c.system), c.verdict);
    }
}

TEST(CompatibilityTest, SystemVersionTexts)
{
    struct TCase
    {
        const char* text;
        std::uint32_t version;
    };
    const TCase cases[] = {
        {"2.36", 0x20024},         {"6.3", 0x60003},       {"10.0.19041", 0xA0000},
        {"6.18.44-fc", 0x60012},   {"65535.65535", 0xFFFFFFFFu},
        {"65536.1", 0},            {"1.65536", 0},         {"6", 0},
        {"6.", 0},                 {".3", 0},              {"", 0},
        {"a.b", 0},                {nullptr, 0},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        EXPECT_EQ(ParseSystemVersion(c.text), c.version);
    }
}

TEST(CompatibilityTest, DeclaredVersionOfTheLibrary)
{
    // Missing library, and a library without the entry: the default.
    EXPECT_EQ(ReadDeclaredCompatibleVersion("libSorvikNoSuchLibrary.so"),
              kDefaultCompatibleVersion);
    EXPECT_EQ(ReadDeclaredCompatibleVersion("libm.so.6"), kDefaultCompatibleVersion);
    EXPECT_EQ(ReadDeclaredCompatibleVersion(nullptr), kDefaultCompatibleVersion);
    // A library that declares 10.0.
    EXPECT_EQ(ReadDeclaredCompatibleVersion(SORVIK_TEST_ZUVDATA), 0xA0000u);
}

TEST(CompatibilityTest, ThisSystemRuns)
{
    // The C library's version is known and far below 6.3: the programs run here without the
    // component-data library.
    const std::uint32_t system = GetSystemLibraryVersion();
    EXPECT_GT(system, 0u);
    EXPECT_EQ(CheckSystemCompatibility("libSorvikNoSuchLibrary.so"), 0);
    EXPECT_EQ(CheckSystemCompatibility(SORVIK_TEST_ZUVDATA), 0);
}
