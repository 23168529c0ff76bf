// What the support package's tests share: reading back the package a test made, its entries'
// names and an entry's bytes.
#pragma once

#include "app/CSupportZip.h"

#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

/// The package's entry names in its order; a package that cannot be read fails the test.
inline std::vector<std::string> ReadSupportZipEntries(const std::filesystem::path& package)
{
    CSupportZip zip(package.c_str());
    std::vector<std::string> names;
    EXPECT_TRUE(zip.ReadEntryNames(names)) << zip.GetCause();
    return names;
}

/// The bytes of the package's entry `name`, extracted into `folder` (made when missing).
inline std::string ReadSupportZipEntry(const std::filesystem::path& package,
                                       const std::filesystem::path& folder, const std::string& name)
{
    std::filesystem::create_directories(folder);
    CSupportZip zip(package.c_str());
    EXPECT_EQ(zip.Extract((folder / name).c_str()), CSupportZip::EExtract::extracted)
        << zip.GetCause();
    return ReadTextFile(folder / name);
}
