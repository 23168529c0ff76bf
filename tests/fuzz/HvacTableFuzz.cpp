// Fuzz target: the readers of the HVAC import's tables. The input is read as a blocks table and
// as an openings table; whatever it gives, every number read is finite.
#include "tests/fuzz/FuzzSupport.h"

#include "exchange/model/HvacTableReader.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (fuzz::IsTooLarge(size))
        return 0;
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("hvac-fuzz-" + std::to_string(getpid()) + ".csv");
    fuzz::WriteInputFile(path, data, size);
    std::vector<HvacBlockRecord> blocks;
    (void)ReadHvacBlocks(path.c_str(), blocks);
    for (const HvacBlockRecord& r : blocks)
        for (const double v : {r.x, r.y, r.z, r.sizeX, r.sizeY, r.sizeZ, r.density,
                               r.heatCapacity, r.conductivity, r.power, r.emissivity,
                               r.floorResistance, r.floorTemperature})
            if (!std::isfinite(v))
                __builtin_trap();
    std::vector<HvacOpeningRecord> openings;
    (void)ReadHvacOpenings(path.c_str(), openings);
    for (const HvacOpeningRecord& r : openings)
        for (const double v :
             {r.x, r.y, r.z, r.sizeX, r.sizeY, r.sizeZ, r.vx, r.vy, r.vz, r.temperature})
            if (!std::isfinite(v))
                __builtin_trap();
    std::filesystem::remove(path);
    return 0;
}
