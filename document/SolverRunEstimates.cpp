// The resource check's arithmetic.
#include "document/SolverRunEstimates.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/DiskUsageByDrive.h"

#include "foundation/TPoint3D.h"

#include <cmath>

TSolverElementsRequest MakeSolverElementsRequest(const CGlobalSettings* settings)
{
    TSolverElementsRequest request;
    if (!settings || !settings->bEnableHeatTransfer)
        return request;
    // A NaN flux is not 0: the comparison below is false for it.
    if (settings->bSolarEnabled && !(settings->fSolarHeatFlux == 0.0))
    {
        TPoint3D sun;
        settings->GetSolarVector(sun);
        const double length = std::sqrt(sun.x * sun.x + sun.y * sun.y + sun.z * sun.z);
        // Guards the division: a zero vector has no direction, so the request then carries neither
        // load nor flux. A vector (0, 3, 4) has length 5 and is handed on as (0, 0.6, 0.8).
        if (length > 0.0)
        {
            request.solarLoad = true;
            request.solarDirection = {sun.x / length, sun.y / length, sun.z / length};
            request.solarFlux = settings->fSolarHeatFlux;
        }
    }
    // Set apart from the solar branch, so radiation surfaces are requested even when the sun is
    // off or has no direction.
    request.radiationSurfaces = settings->bEnableRadiation && settings->nRadiationModel == 1;
    return request;
}

double GetSolverMemoryFactor(int pressureSolver, int temperatureSolver, bool doublePrecision)
{
    // [pressure fast][temperature fast][double precision]
    static constexpr double kFactors[2][2][2] = {{{1.0, 1.87}, {1.97, 2.73}},
                                                 {{3.05, 3.88}, {3.47, 4.54}}};
    // Comparing with 0 keeps the indices at 0 or 1 whatever the solver codes are. Pressure 1,
    // temperature 0 and double precision pick 3.88.
    return kFactors[pressureSolver != 0][temperatureSolver != 0][doublePrecision];
}

// Truncates twice: 1000 surfaces give 15.2, cut to 15; with 100 MiB of elements the base is 115,
// and a factor of 1.87 makes 215.05, returned as 215.
long long EstimateSolverMemoryMiB(long long radiationSurfaces, long long elementMemoryMiB,
                                  double factor)
{
    // The count is squared as a double, since a large one could overflow the integer type.
    const double viewFactors = static_cast<double>(radiationSurfaces) *
                               static_cast<double>(radiationSurfaces) * 1.52e-5;
    const long long base = static_cast<long long>(viewFactors) + elementMemoryMiB;
    return static_cast<long long>(static_cast<double>(base) * factor);
}

// The plot file grows with the nodes, the field file and the listing with the cells. 1,010,000
// cells make 70.7, entered as 70, for the field file and 262.6, entered as 262, for the listing; a
// small grid of 10,000 cells enters 0 for the field file.
void AddResultFileEstimates(const CSolverSettings& settings, long long nodes, long long cells,
                            DiskUsageByDrive& usage)
{
    CString path;
    if (settings.bSaveRestart)
    {
        settings.GetFieldFilePath(path);
        usage.AddFile(path.GetString(), static_cast<long long>(static_cast<double>(cells) * 7e-5));
    }
    if (settings.bSavePlot)
    {
        settings.GetPlotFilePath(path);
        usage.AddFile(path.GetString(), static_cast<long long>(static_cast<double>(nodes) * 7e-5));
    }
    // A listing of planes is small: only a volume listing counts.
    if (settings.bSaveListing && settings.nListingType == 0)
    {
        settings.GetListingFilePath(path);
        usage.AddFile(path.GetString(),
                      static_cast<long long>(static_cast<double>(cells) * 2.6e-4));
    }
}
