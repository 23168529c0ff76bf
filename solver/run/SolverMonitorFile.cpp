// The reader of the solver's monitor records.
#include "solver/run/SolverMonitorFile.h"

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
std::int32_t ReadInt(const std::uint8_t* p)
{
    const std::uint32_t value = static_cast<std::uint32_t>(p[0]) |
                                static_cast<std::uint32_t>(p[1]) << 8 |
                                static_cast<std::uint32_t>(p[2]) << 16 |
                                static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(value);
}

float ReadFloat(const std::uint8_t* p)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(ReadInt(p));
    float value = 0.0F;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace

TSolverMonitorPass ParseSolverMonitorRecords(
    std::span<const std::uint8_t> bytes,
    const std::function<void(const TSolverMonitorRecord&)>& onRecord)
{
    TSolverMonitorPass pass;
    std::size_t at = 0;
    TSolverMonitorRecord record;
    while (at < bytes.size())
    {
        const std::size_t left = bytes.size() - at;
        const std::uint8_t* p = bytes.data() + at;
        // The flag counts as soon as it is there, even when the rest of its record is not.
        if (left >= 8)
            pass.lastTemperatureFlag = ReadInt(p + 4) != 0 ? 1 : 0;
        if (left < kMonitorRecordHead)
            break;
        const std::int32_t count = ReadInt(p + 28);
        const std::size_t entriesLeft = (left - kMonitorRecordHead) / kMonitorProbeEntry;
        // A negative count, or one the file cannot hold, is damage: nothing is allocated for it.
        if (count < 0 || static_cast<std::size_t>(count) > entriesLeft)
            break;
        record.iteration = ReadInt(p);
        record.temperatureFlag = pass.lastTemperatureFlag;
        for (std::size_t i = 0; i < record.residuals.size(); ++i)
        {
            const float value = ReadFloat(p + 8 + 4 * i);
            record.residuals[i] = std::isfinite(value) ? value : 0.0F;
        }
        record.values.resize(3 * static_cast<std::size_t>(count));
        for (std::size_t j = 0; j < static_cast<std::size_t>(count); ++j)
        {
            const std::uint8_t* entry = p + kMonitorRecordHead + kMonitorProbeEntry * j;
            for (std::size_t k = 0; k < 3; ++k)
                record.values[3 * j + k] = ReadFloat(entry + 4 + 4 * k);
        }
        at += kMonitorRecordHead + kMonitorProbeEntry * static_cast<std::size_t>(count);
        ++pass.records;
        onRecord(record);
    }
    return pass;
}

TSolverMonitorPass ReadSolverMonitorRecords(
    const CString& path, const std::function<void(const TSolverMonitorRecord&)>& onRecord)
{
    std::ifstream file(path.GetString(), std::ios::binary);
    if (!file)
        return {};
    // The solver may be appending: what is there now is read, a part record is left for later.
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                          std::istreambuf_iterator<char>());
    return ParseSolverMonitorRecords(bytes, onRecord);
}
