// The rack object: its size rules and the library row setter.
#include "objects/datacenter/CRack.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/datacenter/CRackLayout.h"

#include "platform/CStringTable.h"

// Gives a rack its size, library and report behaviour on top of a CRackLayout, which holds the
// dimensions, duct and door settings and server entries. The constructor hands that layout to
// CCoolMdl, and the methods here fetch it back through GetRackLayout. Without a layout of that
// type the setters and the report stop early and the size is empty. SetSize ends by regenerating
// the rack; SetFromLibraryRow makes no such call itself.
IMPLEMENT_SERIAL(CRack, CCoolMdl, VERSIONABLE_SCHEMA | 0)

CRack::CRack() : CCoolMdl(new CRackLayout)
{
    SetLabel(LoadResStringOr(kKindNameId, "Rack"));
}

CNodeObj* CRack::Clone() const
{
    return new CRack(*this);
}

void CRack::Serialize(CArchive& ar)
{
    CCoolMdl::Serialize(ar);
}

CRackLayout* CRack::GetRackLayout() const
{
    return dynamic_cast<CRackLayout*>(GetLayout());
}

void CRack::SetSize(const TPoint3D& size)
{
    CRackLayout* layout = GetRackLayout();
    if (!layout)
        return;
    double x = 0.0, y = 0.0, z = 0.0;
    // A height below the layout's minimum is ignored, not raised to it: with a minimum of 2.0,
    // asking for 1.8 keeps the present height. The rack is regenerated either way.
    if (layout->GetMinSize(x, y, z) && size.y >= y)
        layout->Height = size.y;
    Regenerate();
}

TPoint3D CRack::GetSize() const
{
    const CRackLayout* layout = GetRackLayout();
    if (!layout)
        return {};
    return {layout->Width, layout->Height, layout->GetTotalDepth()};
}

void CRack::SetFromLibraryRow(const CString& name, double width, double depth, double height,
                              int flowConfig, double flowRate, double heatLoad,
                              double maxInletTempC, double ductA, double ductB, double ductC,
                              double ductD)
{
    SetName(name);
    CRackLayout* layout = GetRackLayout();
    if (!layout)
        return;
    layout->Width = width;
    layout->Depth = depth;
    layout->Height = height;
    layout->FlowConfig = flowConfig;
    layout->DuctA = ductA;
    layout->DuctB = ductB;
    layout->DuctC = ductC;
    layout->DuctD = ductD;
    // The row carries no duct height, so one left from earlier settings is cleared.
    layout->DuctHeight = 0.0;
    // A positive first duct dimension is what marks a library rack as having an exhaust duct.
    layout->ExhaustDuct = ductA > 0.0;
    layout->MaxInletTemp = maxInletTempC + 273.15;
    // Earlier entries must go, or their flow and heat would add to the row's in the report totals.
    layout->Servers.RemoveAll();
    RackServer whole;
    whole.Type = RackServer::TYPE_WHOLE_RACK;
    // A flow of 0 in the row means that none was given.
    whole.FlowGiven = flowRate != 0.0 ? 1 : 0;
    whole.Height = height;
    whole.FlowRate = flowRate;
    whole.HeatLoad = heatLoad;
    layout->Servers.Add(whole);
}

void CRack::WriteReport(IReportWriter* writer, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    const CRackLayout* layout = GetRackLayout();
    if (!writer || !layout)
        return;
    IReportWriter& w = *writer;
    w.BeginSection(kProperties);
    Enum(w, kState, layout->TurnedOff ? 1 : 0);
    if (!layout->TurnedOff)
    {
        Real(w, kMaxInletTemperature, layout->MaxInletTemp);
        Bool(w, kRearDoor, layout->RearDoor);
        if (layout->RearDoor)
        {
            Real(w, kHeatRemoval, layout->HeatRemoval);
            Real(w, kRearDoorThickness, layout->RearDoorThickness);
        }
        Bool(w, kExhaustDuct, layout->ExhaustDuct);
        if (layout->ExhaustDuct)
        {
            const double ducts[4] = {layout->DuctA, layout->DuctB, layout->DuctC, layout->DuctD};
            // The row ids count up from kDuctA, so the ids of the four duct dimensions must stay
            // consecutive and in this order.
            for (int i = 0; i < 4; ++i)
                Real(w, kDuctA + i, ducts[i]);
            Real(w, kDuctHeight, layout->DuctHeight);
        }
        Real(w, kCutoutArea, layout->CableCutout ? layout->CutoutArea : 0.0);
        double flow = 0.0;
        double heat = 0.0;
        w.BeginTable(kServers);
        for (int i = 0; i < layout->Servers.GetSize(); ++i)
        {
            const auto& server = layout->Servers[i];
            w.WriteEnum(server.Type, nullptr);
            w.WriteDouble(server.Height);
            w.WriteDouble(server.FlowRate);
            w.WriteDouble(server.HeatLoad);
            w.NextRow();
            flow += server.FlowRate;
            heat += server.HeatLoad;
        }
        w.EndTable();
        w.BeginSection(kTotal);
        Real(w, kFlowRate, flow);
        Real(w, kHeatLoad, heat);
        w.EndSection();
    }
    // Closes the properties section on both paths; the total section above is nested inside it.
    w.EndSection();
}
