// The CRAC object: its picture in the tree, the room's duct choice, the library row setter,
// and its drawing as a box in the views with its shell for the solver.
#include "objects/datacenter/CCRAC.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"
#include "objects/datacenter/CFlow.h"

#include "objects/datacenter/CCRACLayout.h"
#include "objects/datacenter/EquipmentDrawing.h"
#include "objects/datacenter/IEquipmentPainter.h"

#include "platform/CStringTable.h"

#include <GL/gl.h>

#include <algorithm>

// Puts a cooling unit into the model tree as a thin object around its CCRACLayout, which holds the
// numbers. The setters write into that layout, and the report, tree picture and drawing read from
// it. No method here calls Build, so a changed value reaches the generated parts only when the
// layout is built again. The layout is looked up by a cast on each call and may be null: then
// drawing does nothing and the facet and edge queries describe an empty shell.
IMPLEMENT_SERIAL(CCRAC, CCoolMdl, VERSIONABLE_SCHEMA | 0)

namespace
{
/// The library's rows describe at most this many inlet and outlet pairs.
constexpr int kMaxLibraryOpenings = 4;
} // namespace

CCRAC::CCRAC() : CCoolMdl(new CCRACLayout)
{
    SetLabel(LoadResStringOr(kKindNameId, "CRAC"));
}

CNodeObj* CCRAC::Clone() const
{
    return new CCRAC(*this);
}

void CCRAC::Serialize(CArchive& ar)
{
    CCoolMdl::Serialize(ar);
}

CCRACLayout* CCRAC::GetCRACLayout() const
{
    return dynamic_cast<CCRACLayout*>(GetLayout());
}

int CCRAC::GetImageIndex() const
{
    const CCRACLayout* layout = GetCRACLayout();
    return layout && layout->TurnedOff ? kImageIndexTurnedOff : kImageIndex;
}

void CCRAC::SetDuctToCeiling(bool ductToCeiling)
{
    if (CCRACLayout* layout = GetCRACLayout())
        layout->DuctToCeiling = ductToCeiling;
}

void CCRAC::SetFromLibraryRow(const CString& name, double flowRate, double alpha, double width,
                              double depth, double height, double returnTemp, double supplyTemp,
                              double rise, int count, double b, double a, double c, const double* d)
{
    // The name is set before the layout is looked up, so it changes even when there is no layout
    // to fill.
    SetName(name);
    CCRACLayout* layout = GetCRACLayout();
    if (!layout)
        return;
    layout->Width = width;
    layout->Depth = depth;
    layout->Height = height;
    layout->FlowRate = flowRate;
    layout->Alpha = alpha;
    layout->ReturnTemp = returnTemp;
    layout->SupplyTemp = supplyTemp;
    layout->SupplyRisePer5K = rise;
    // The row says nothing of these switches, so they are put back here; a duct or constant supply
    // chosen earlier would otherwise survive. Fields not written here, such as the colour, keep
    // their values.
    layout->UseOperatingPoint = true;
    layout->TurnedOff = false;
    layout->ConstantSupply = false;
    layout->ThermostaticControl = false;
    layout->TurningVanes = false;
    layout->DuctToCeiling = false;
    layout->DuctHeight = 0.0;
    layout->Inlets.RemoveAll();
    layout->Outlets.RemoveAll();
    // A null d gives no openings, and count is held to 0..4: a count of 6 makes four pairs from
    // d[0] to d[3], a negative one makes none.
    const int n = d ? std::clamp(count, 0, kMaxLibraryOpenings) : 0;
    for (int i = 0; i < n; ++i)
    {
        // CFlow takes the sizes in the order d, c, b, a, while this method receives them as b, a,
        // c, d.
        layout->Inlets.Add(CFlow(CFlow::KIND_INLET, CFlow::SIDE_TOP, d[i], c, b, a));
        layout->Outlets.Add(CFlow(CFlow::KIND_OUTLET, CFlow::SIDE_BOTTOM, d[i], c, b, a));
    }
}

void CCRAC::Render3D(const TDrawEntry& /*entry*/, IBoxFacePainter* painter)
{
    if (!GetCRACLayout())
        return;
    TPoint3D s = GetSize();
    // The lift is taken off the height, so the top stays at the unit's true height: with a lift of
    // 1 mm, a 1.93 m unit is drawn from 0.001 to 1.93.
    s.y -= kShellLift;
    glPushMatrix();
    glTranslated(0.0, kShellLift, 0.0);
    DrawBoxShell3D(s, painter);
    glPopMatrix();
}

void CCRAC::Render3DEdges(const TDrawEntry& /*entry*/)
{
    if (!GetCRACLayout())
        return;
    TPoint3D s = GetSize();
    s.y -= kShellLift;
    glPushMatrix();
    glTranslated(0.0, kShellLift, 0.0);
    DrawBoxShellEdges3D(s);
    DrawFailureCross3D(*this);
    glPopMatrix();
}

void CCRAC::Render2D(CDrawContext2D& context, const T2DViewPlacement& item,
                     const CTransform& /*viewTransform*/)
{
    if (GetCRACLayout())
        TRegistry<IEquipmentPainter>::Get().Paint2D(*this, context, item);
}

int CCRAC::GetFacetCount() const
{
    return GetCRACLayout() ? kBoxShellTriangles : 0;
}

bool CCRAC::GetFacet(int index, SurfaceFacet& facet) const
{
    // The facets use the full size without the lift, which belongs to the 3-D views only.
    return GetCRACLayout() && GetBoxShellTriangle(GetSize(), index, facet);
}

int CCRAC::GetEdgeCount() const
{
    return GetCRACLayout() ? kBoxShellEdges : 0;
}

bool CCRAC::GetEdge(int index, SurfaceEdge& edge) const
{
    return GetCRACLayout() && GetBoxShellEdge(GetSize(), index, edge);
}

namespace
{
void WriteOpenings(IReportWriter& writer, int table, const Array<CFlow>& openings)
{
    writer.BeginTable(table);
    for (int i = 0; i < openings.GetSize(); ++i)
    {
        const CFlow& opening = openings[i];
        writer.WriteEnum(opening.Side, nullptr);
        writer.WriteDouble(opening.A);
        writer.WriteDouble(opening.B);
        writer.WriteDouble(opening.C);
        writer.WriteDouble(opening.D);
        writer.NextRow();
    }
    writer.EndTable();
}
} // namespace

void CCRAC::WriteReport(IReportWriter* writer, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    const CCRACLayout* layout = GetCRACLayout();
    if (!writer || !layout)
        return;
    IReportWriter& w = *writer;
    w.BeginSection(kProperties);
    Enum(w, kState, layout->TurnedOff ? 1 : 0);
    // A unit that is off reports its state but no flow, angle or supply rows.
    if (!layout->TurnedOff)
    {
        Real(w, kFlowRate, layout->FlowRate);
        Real(w, kAlpha, layout->Alpha);
        WriteSupplyRows(w, *layout);
    }
    // A unit turned off still lists its openings.
    WriteOpenings(w, kInlets, layout->Inlets);
    WriteOpenings(w, kOutlets, layout->Outlets);
    w.EndSection();
}
