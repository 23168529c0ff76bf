// What the plot-file reader's tests share: small files made by the shared writer, the one way
// to patch their bytes, and reading bytes with the code the reader throws.
#pragma once

#include "viewer/reader/CPlotFileData.h"
#include "viewer/reader/EPltBinaryException.h"
#include "viewer/reader/PlotFileReader.h"

#include "tests/viewer/reader/PlotFileSamples.h"

#include "external/plotfile/CPlotFileWriter.h"

#include "platform/CArchive.h"
#include "platform/CArchiveException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace plotfile_test
{

/// The little-endian bytes of an int32.
inline std::string Int(std::int32_t value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

/// Replaces the one occurrence of `from` in `bytes` by `to` (the test fails on none or more).
inline std::string Patch(std::string bytes, const std::string& from, const std::string& to)
{
    const std::size_t at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "pattern not found";
    if (at == std::string::npos)
        return bytes;
    EXPECT_EQ(bytes.find(from, at + 1), std::string::npos) << "pattern found twice";
    return bytes.replace(at, from.size(), to);
}

/// What reading some bytes gave: 0 success, an EPltBinaryException code, or -1 for the
/// archive's end-of-file error.
inline int ReadBytes(CPlotFileData& data, const std::string& bytes)
{
    std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
    CMemFile file(copy.data(), static_cast<unsigned int>(copy.size()));
    CArchive archive(&file, CArchive::load);
    data.Clear();
    try
    {
        ReadPlotFile(data, archive);
        return 0;
    }
    catch (EPltBinaryException code)
    {
        return code;
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        return -1;
    }
}

} // namespace plotfile_test
