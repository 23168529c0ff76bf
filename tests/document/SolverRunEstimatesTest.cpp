// The resource check's arithmetic: the memory factor of every solver pair and precision, the
// memory estimate's truncations, the extra elements the global settings ask for, and which
// result files count with which size.
#include "document/SolverRunEstimates.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/DiskUsageByDrive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Table-driven checks of four functions that share no state: the memory factor, the memory
// estimate, the request for extra elements and the result-file sizes. Each test walks the rows of
// a local table and names the row in a trace, so a failure shows which case broke. The estimate
// takes its factor as an argument; its rows pass factors from the first table as plain numbers, so
// the two tests fail independently.
TEST(SolverRunEstimatesTest, MemoryFactorOfEverySolverPairAndPrecision)
{
    const struct
    {
        int pressure;
        int temperature;
        double single;
        double dual;
    } cases[] = {
        {0, 0, 1.0, 1.87},
        {0, 1, 1.97, 2.73},
        {1, 0, 3.05, 3.88},
        {1, 1, 3.47, 4.54},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pressure << "/" << c.temperature);
        // The last argument selects double precision.
        EXPECT_DOUBLE_EQ(GetSolverMemoryFactor(c.pressure, c.temperature, false), c.single);
        EXPECT_DOUBLE_EQ(GetSolverMemoryFactor(c.pressure, c.temperature, true), c.dual);
    }
}

TEST(SolverRunEstimatesTest, MemoryEstimateTruncatesTheViewFactorsAndTheProduct)
{
    const struct
    {
        const char* name;
        long long surfaces;
        long long elements;
        double factor;
        long long expected;
    } cases[] = {
        {"no grid blocks", 0, 0, 4.54, 0},
        // 100 x 100 x 1.52e-5 = 0.152: truncated to 0 before the factor.
        {"few surfaces count nothing", 100, 10, 1.0, 10},
        // 1000^2 x 1.52e-5 = 15.2 -> 15; (15 + 7) x 4.54 = 99.88 -> 99.
        {"double precision, fast solvers", 1000, 7, 4.54, 99},
        // 10 x 1.87 = 18.7 -> 18.
        {"product truncated", 0, 10, 1.87, 18},
        // 20000^2 x 1.52e-5 = 6080; x 3.47 = 21097.6 -> 21097.
        {"many surfaces", 20000, 0, 3.47, 21097},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EstimateSolverMemoryMiB(c.surfaces, c.elements, c.factor), c.expected);
    }
}

// Solar load needs heat transfer, the sun, a flux other than 0 and a direction. Radiation surfaces
// need heat transfer, radiation and model 1; models 0 and 2 ask for none.
TEST(SolverRunEstimatesTest, ExtraElementsFollowTheGlobalSettings)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* name;
        int heat;
        int solar;
        double flux;
        int radiation;
        int model;
        bool gravity;
        bool solarLoad;
        bool surfaces;
    } cases[] = {
        {"sun and advanced radiation", 1, 1, 500.0, 1, 1, true, true, true},
        {"no heat transfer: nothing", 0, 1, 500.0, 1, 1, true, false, false},
        {"sun off", 1, 0, 500.0, 0, 1, true, false, false},
        {"no flux", 1, 1, 0.0, 0, 1, true, false, false},
        {"a NaN flux is not 0", 1, 1, nan, 0, 1, true, true, false},
        {"no sun direction without gravity", 1, 1, 500.0, 0, 1, false, false, false},
        {"fast radiation model", 1, 0, 0.0, 1, 0, true, false, false},
        {"no radiation model", 1, 0, 0.0, 1, 2, true, false, false},
        {"radiation off", 1, 0, 0.0, 0, 1, true, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Fresh settings for each row, so a gravity vector zeroed in one does not reach the next.
        CGlobalSettings settings(nullptr);
        settings.bEnableHeatTransfer = c.heat;
        settings.bSolarEnabled = c.solar;
        settings.fSolarHeatFlux = c.flux;
        settings.bEnableRadiation = c.radiation;
        settings.nRadiationModel = c.model;
        // The other rows keep the gravity a new settings object starts with, which is enough to
        // give a sun direction.
        if (!c.gravity)
            settings.fGVector0 = settings.fGVector1 = settings.fGVector2 = 0.0;
        // Must follow the gravity change and precede the request: the direction is worked out here
        // from the gravity vector, and the request reads the result.
        settings.UpdateSolarVector();
        const TSolverElementsRequest request = MakeSolverElementsRequest(&settings);
        EXPECT_EQ(request.solarLoad, c.solarLoad);
        EXPECT_EQ(request.radiationSurfaces, c.surfaces);
        // Flux and direction are checked only where a solar load is asked for.
        if (request.solarLoad)
        {
            const auto& d = request.solarDirection;
            // The squared length is 1 when the direction is a unit vector.
            EXPECT_NEAR(d[0] * d[0] + d[1] * d[1] + d[2] * d[2], 1.0, 1e-12);
            // NaN is unequal even to itself, so the NaN row needs its own test; other fluxes must
            // come through exactly.
            EXPECT_TRUE(std::isnan(c.flux) ? std::isnan(request.solarFlux)
                                           : request.solarFlux == c.flux);
        }
    }
    // Null settings are accepted and ask for nothing.
    const TSolverElementsRequest none = MakeSolverElementsRequest(nullptr);
    EXPECT_FALSE(none.solarLoad);
    EXPECT_FALSE(none.radiationSurfaces);
}

TEST(SolverRunEstimatesTest, ResultFilesCountBySettingWithTheirSizes)
{
    // Every result file on one drive, so that the entry's total shows what counted.
    const struct
    {
        const char* name;
        int restart;
        int plot;
        int listing;
        int listingType;
        // -1 stands for no drive entry at all, as distinct from an entry whose estimate is 0.
        long long expected;
    } cases[] = {
        // Field: 123456 cells x 7e-5 = 8.64 -> 8; plot: 234567 nodes x 7e-5 = 16.42 -> 16;
        // volume listing: 123456 x 2.6e-4 = 32.1 -> 32.
        {"all three", 1, 1, 1, 0, 8 + 16 + 32},
        {"field file only", 1, 0, 0, 0, 8},
        {"plot file only", 0, 1, 0, 0, 16},
        {"volume listing only", 0, 0, 1, 0, 32},
        {"a listing of planes counts nothing", 0, 0, 1, 1, -1},
        {"nothing saved", 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CSolverSettings settings(nullptr);
        settings.bSaveRestart = c.restart;
        settings.bSavePlot = c.plot;
        settings.bSaveListing = c.listing;
        settings.nListingType = c.listingType;
        // All three paths are set in every row, so the save flags and the listing type alone
        // decide what counts.
        settings.SetFieldFile("D:\\run\\a.fld");
        settings.SetPlotFile("D:\\run\\a.plt");
        settings.SetListingFile("D:\\run\\a.lst");
        DiskUsageByDrive usage;
        // Nodes come before cells. Swapped, the field file would count 16 and the plot file 8.
        AddResultFileEstimates(settings, 234567, 123456, usage);
        if (c.expected < 0)
        {
            EXPECT_TRUE(usage.GetEntries().empty());
            continue;
        }
        // Stops the test here if there is no entry, since the next lines index the first one.
        ASSERT_EQ(usage.GetEntries().size(), 1u);
        // The root is reported with a forward slash although the paths use backslashes.
        EXPECT_EQ(usage.GetEntries()[0].root, "D:/");
        // Each file is truncated before adding: 8 + 16 + 32 = 56, where the untruncated sum,
        // 57.16, would give 57.
        EXPECT_EQ(usage.GetEntries()[0].estimate, c.expected);
    }
}
