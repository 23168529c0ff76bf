// The case of the tests that stop a run: its air is driven and it never converges, so that
// only the stop request ends it, and a run stopped some iterations in cannot have settled.
#pragma once

#include "document/CGlobalSettings.h"
#include "document/CSolverSettings.h"
#include "document/CSorvikDoc.h"

#include "grid/lines/CObjectGrid.h"

#include "model/props/CProps_SBL.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CPackageObj.h"

/// The iterations a flow case makes before a test asks it to stop: past the first ones,
/// which set the residuals' scales, so that a case whose air stood still would have
/// converged by then.
inline constexpr int kIterationsBeforeStop = 10;

/// Makes the document's case a flow case driven by `block`, a solid block of its model: the
/// block, low in the middle of the package, heats the air, which the new project's gravity
/// lifts. The convergence precision is one never reached, on a coarse grid (eight cells an
/// axis) so that the iterations come quickly.
inline void MakeDrivenFlowCase(CSorvikDoc& doc, CCompObj& block)
{
    // A block of no size has no cells to heat.
    const TPoint3D package = doc.GetPackageRoot()->GetSize();
    block.GetGeometry()->SetSize(package * 0.2);
    block.SetTransform(
        CTransform(TPoint3D(0.4 * package[0], 0.1 * package[1], 0.4 * package[2]), {}));
    static_cast<CProps_SBL*>(block.GetProps())->GetHeatSource().SetPower(10.0);
    doc.GetSolverSettings()->fConvergPrec = 1e-20;
    if (auto* grid = dynamic_cast<CObjectGrid*>(doc.GetModelRoot()->GetObjectGrid());
        grid && grid->HasZoneSettings())
    {
        grid->GetSettings().NodesDistrib.Data[0].CellSize = 8;
    }
    doc.GetGlobalSettingsObject()->bEnableFlow = 1;
}
