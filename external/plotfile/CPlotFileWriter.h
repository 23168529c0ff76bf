// CPlotFileWriter: writes a plot file, the solver's binary results file, from its contents:
// little-endian 32-bit integers and floats, strings padded to four bytes, the sections one
// after the other. The file goes to a temporary name and takes its own only when whole.
#pragma once

#include "external/plotfile/TPlotFileModel.h"

#include <string>

class CPlotFileWriter
{
public:
    /// The magic of every plot file, and the byte-order word (01 02 03 04 on disk).
    static constexpr char kMagic[8] = {'Q', 'u', 'e', 'n', 'v', 'a', 'l', 'e'};
    static constexpr std::int32_t kByteOrder = 0x04030201;
    static constexpr std::int32_t kCurrentVersion = 14;

    /// The file's bytes.
    static std::string Encode(const TPlotFileModel& model);
    /// Writes the file at `path` through a replacement; false with the system's reason in
    /// `cause` when it cannot be written (a file already there is kept then).
    [[nodiscard]] static bool Write(const std::string& path, const TPlotFileModel& model,
                                    std::string& cause);
};
