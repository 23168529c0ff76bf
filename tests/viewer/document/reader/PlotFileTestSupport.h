// What the plot-file reader's tests share: small files made by the shared writer, the one way
// to patch their bytes, and reading bytes with the code the reader throws.
#pragma once

#include "viewer/document/reader/CPlotFileData.h"
#include "viewer/document/reader/EPltBinaryException.h"
#include "viewer/document/reader/PlotFileReader.h"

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

/// Node values of a grid with `lines` lines per axis, x fastest: base + i + 10 j + 100 k.
inline std::vector<float> NodeValues(int nx, int ny, int nz, float base)
{
    std::vector<float> values;
    for (int k = 0; k < nz; ++k)
        for (int j = 0; j < ny; ++j)
            for (int i = 0; i < nx; ++i)
                values.push_back(base + static_cast<float>(i + 10 * j + 100 * k));
    return values;
}

/// A component record of a file type in grid `gridId`, box of one cell, no counts.
inline TPlotComponentRecord Component(std::int32_t fileType, std::int32_t gridId,
                                      const char* name = "a")
{
    TPlotComponentRecord record;
    record.fileType = fileType;
    record.gridId = gridId;
    record.name = name;
    return record;
}

/// A model parameter of a kind (0 real, 1 integer, 2 vector, 3 text).
inline TPlotModelParam Param(const char* name, const char* quantity, std::int32_t kind)
{
    TPlotModelParam param;
    param.name = name;
    param.quantity = quantity;
    param.kind = kind;
    return param;
}

/// One scalar "T" with surface values, one grid of 3 x 3 x 4 lines (id 1), no components, one
/// step at time 0.5 with T's field.
inline TPlotFileModel SmallModel()
{
    TPlotFileModel model;
    model.variables.push_back({"T", "Temperature [K]", 7, 0, 3, {0, 0, 0}});
    TPlotGrid grid;
    grid.id = 1;
    grid.axes = {std::vector<float>{0.0f, 0.5f, 1.0f}, std::vector<float>{0.0f, 1.0f, 2.0f},
                 std::vector<float>{0.0f, 1.0f, 2.0f, 3.0f}};
    model.grids.push_back(grid);
    TPlotStep step;
    step.time = 0.5f;
    step.fields.push_back({1, {{1, NodeValues(3, 3, 4, 300.0f)}}});
    model.steps.push_back(step);
    return model;
}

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
