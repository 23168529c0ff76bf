// The automatic values of solver task keys.
#include "document/SolverAutoValues.h"

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/tree/CPackageObj.h"

#include "foundation/TPoint3D.h"

#include <algorithm>

namespace
{
/// The largest automatic CurNum.
constexpr long long kMaxAutoCurNum = 20;
} // namespace

// Halves the cell count along one axis, or takes a sixth of the sum (half the mean) when the fans
// share no axis; integer division drops the rest. With cells {40, 30, 10}, fans along axis 0 give
// 20, fans without a common axis 80 / 6 = 13, and no fans with gravity along axis 2 give 5. A
// count of 50 would give 25 and is cut to 20.
double ComputeAutoCurNum(const std::array<long long, 3>& cells, int activeFans, int fanAxis,
                         const TPoint3D& gravity)
{
    long long value = 0;
    if (activeFans <= 0)
        value = cells[static_cast<std::size_t>(gravity.GetMajorAxis())] / 2;
    else if (fanAxis >= 0 && fanAxis < 3)
        value = cells[static_cast<std::size_t>(fanAxis)] / 2;
    else
        value = (cells[0] + cells[1] + cells[2]) / 6;
    return static_cast<double>(std::min(value, kMaxAutoCurNum));
}

double GetAutoCurNum(CSorvikDoc& doc)
{
    // Without a grids part the counts stay 0, and so does the result.
    std::array<long long, 3> cells = {0, 0, 0};
    if (const auto* grids = dynamic_cast<const IGridsPart*>(doc.GetGridsPart()))
        cells = grids->CountGridCells();
    int fanAxis = -1;
    int fans = 0;
    if (IPreprocModelData* preproc = doc.GetPackagePreproc())
    {
        // The rebuild comes before the fans are counted, so the count rests on the current package
        // root; this is why the document is not const here.
        preproc->Rebuild(doc.GetPackageRoot());
        fans = preproc->GetActiveFans(fanAxis);
    }
    TPoint3D gravity;
    if (const CGlobalSettings* settings = doc.GetGlobalSettingsObject())
        gravity = TPoint3D{settings->fGVector0, settings->fGVector1, settings->fGVector2};
    return ComputeAutoCurNum(cells, fans, fanAxis, gravity);
}

double GetAutoHtcRefTemperature(const CSorvikDoc& doc)
{
    const CGlobalSettings* settings = doc.GetGlobalSettingsObject();
    const double temperature = settings ? settings->fTemperature : 0.0;
    // 20 gives 19, while 0.5 gives -0.5 and so 0. Missing settings count as temperature 0 and also
    // end at 0.
    const double value = temperature - 1.0;
    return value > 0.0 ? value : 0.0;
}

double GetAutoHeatPrecision(const CSorvikDoc& doc)
{
    const CSolverSettings* settings = doc.GetSolverSettings();
    return settings ? settings->fConvergPrec : 0.0;
}
