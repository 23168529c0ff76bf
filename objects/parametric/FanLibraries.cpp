// The library blowers and axial fans: sizes, fan curves and powers of our own.
#include "objects/parametric/FanLibraries.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"

#include "model/props/CProps_FAN.h"
#include "model/tree/CContainerObj.h"

#include "foundation/Array.h"
#include "foundation/CPieceLinearFunc.h"

namespace
{
/// A straight fan curve from the free flow (no pressure drop) to the shut-off pressure.
void SetLinearCurve(CProps_FAN& fan, double freeFlow, double shutOffPressure, double power)
{
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({0.0, freeFlow});
    // The middle point lies above the straight line between the ends: half the shut-off pressure
    // leaves 60% of the free flow, not 50%. For the 40x40 fan the points are (0, 0.0045), (20,
    // 0.0027) and (40, 0), added in rising order of pressure, the curve's input.
    points.Add({0.5 * shutOffPressure, 0.6 * freeFlow});
    points.Add({shutOffPressure, 0.0});
    const ObjRefHolder<CPieceLinearFunc> curve(new CPieceLinearFunc(std::move(points)));
    fan.Values().m_flowDp.SetIndependentValue(freeFlow);
    fan.Values().m_flowDp.SetDependenceFunc(curve.Get());
    fan.Values().m_nFlowType = CProps_FANx::FLOW_SPEC_CURVE;
    fan.GetPower().SetIndependentValue(power);
}

// One row of the table below. The rows are filled by position, so the fields must keep this order;
// two swapped doubles would still compile.
struct TLibraryBlower
{
    const char* name;
    double length, width, inletDiameter, outletHeight, thickness;
    double freeFlow, shutOffPressure, power;
};

constexpr TLibraryBlower kBlowers[] = {
    {"Blower 51x51x15", 0.051, 0.051, 0.026, 0.02, 0.015, 0.0025, 280.0, 1.2},
    {"Blower 76x76x25", 0.076, 0.076, 0.04, 0.03, 0.025, 0.006, 420.0, 3.0},
    {"Blower 120x120x32", 0.125, 0.12, 0.062, 0.045, 0.032, 0.016, 600.0, 7.5},
};

struct TLibraryAxialFan
{
    const char* name;
    double size, hubDiameter, shroudDepth;
    double freeFlow, shutOffPressure, power;
};

constexpr TLibraryAxialFan kAxialFans[] = {
    {"Axial Fan 40x40", 0.04, 0.018, 0.01, 0.0045, 40.0, 0.8},
    {"Axial Fan 80x80", 0.08, 0.036, 0.025, 0.017, 60.0, 2.0},
    {"Axial Fan 120x120", 0.12, 0.05, 0.025, 0.045, 90.0, 4.5},
};
} // namespace

void AddLibraryBlowers(CContainerObj& content)
{
    for (const TLibraryBlower& row : kBlowers)
    {
        ObjRefHolder<CBlowerObj> blower(new CBlowerObj);
        // The new object must come with its own kind of layout, since the reference is taken
        // without a test.
        CBlowerObjLayout& layout = *blower->GetBlowerLayout();
        layout.Length = row.length;
        layout.Width = row.width;
        layout.InletDiameter = row.inletDiameter;
        layout.OutletHeight = row.outletHeight;
        layout.Thickness = row.thickness;
        // A layout without a fan set still gives a library entry, just one without curve and
        // power.
        if (CProps_FAN* fan = layout.GetFanProps())
            SetLinearCurve(*fan, row.freeFlow, row.shutOffPressure, row.power);
        blower->SetName(row.name);
        // The parts are built once the sizes and fan values are in the layout; built earlier, they
        // would follow the constructor's values.
        blower->Regenerate();
        content.AddChild(blower.Get());
    }
}

void AddLibraryAxialFans(CContainerObj& content)
{
    for (const TLibraryAxialFan& row : kAxialFans)
    {
        ObjRefHolder<CFanHubShroudObj> fan(new CFanHubShroudObj);
        // The defaults come first, so that the row's sizes, curve and power overwrite them and not
        // the reverse.
        fan->SetDefaults(nullptr);
        CFanHubShroudLayout& layout = *fan->GetFanLayout();
        layout.FanSizeX = row.size;
        layout.FanSizeY = row.size;
        layout.HubDiameter = row.hubDiameter;
        layout.ShroudDepth = row.shroudDepth;
        if (CProps_FAN* props = layout.GetFanProps())
            SetLinearCurve(*props, row.freeFlow, row.shutOffPressure, row.power);
        fan->SetName(row.name);
        fan->Regenerate();
        content.AddChild(fan.Get());
    }
}
