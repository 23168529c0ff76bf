// The tile object: its placement rule and the library row setter.
#include "objects/datacenter/CTile.h"

#include "model/IReportWriter.h"
#include "model/ReportRows.h"

#include "objects/datacenter/CTileLayout.h"

// A tile node keeps its parameters in a layout object and answers placement, library and report
// calls from it. The constructor hands a fresh CTileLayout to the base, and the methods that need
// tile fields fetch it through GetTileLayout and test the result for null. Setting a library row
// only changes fields; the tile's part is made when the layout's Build runs.
IMPLEMENT_SERIAL(CTile, CCoolMdl, VERSIONABLE_SCHEMA | 0)

namespace
{
/// Flow rate of a custom tile made from a library row, m³/s.
constexpr double kLibraryCustomFlow = 0.32;
/// Pressure drop per unit of the row's loss coefficient, Pa.
constexpr double kLibraryPressurePerLoss = 0.6;
} // namespace

CTile::CTile() : CCoolMdl(new CTileLayout)
{
}

CNodeObj* CTile::Clone() const
{
    return new CTile(*this);
}

void CTile::Serialize(CArchive& ar)
{
    CCoolMdl::Serialize(ar);
}

CTileLayout* CTile::GetTileLayout() const
{
    // Null when the node has no layout or one of another class.
    return dynamic_cast<CTileLayout*>(GetLayout());
}

int CTile::GetPlacementMode() const
{
    const CTileLayout* layout = GetTileLayout();
    return layout ? layout->Placement : PLACE_ANYWHERE;
}

void CTile::SetFromLibraryRow(const CString& name, double cutoutArea, double percentOpen,
                              double damperPercentOpen, double lossCoefficient)
{
    SetName(name);
    CTileLayout* layout = GetTileLayout();
    if (!layout)
        return;
    // The order of the tests decides which value wins: a row with both a percent open and a cutout
    // area becomes perforated, and its area is ignored.
    if (percentOpen > 0.0)
    {
        layout->TileType = CTileLayout::TILE_PERFORATED;
        layout->PercentOpen = percentOpen;
        if (damperPercentOpen > 0.0)
        {
            layout->DamperPercentOpen = damperPercentOpen;
            layout->Damper = true;
        }
    }
    else if (cutoutArea > 0.0)
    {
        layout->TileCutoutArea = cutoutArea;
        layout->TileType = CTileLayout::TILE_CUTOUT;
    }
    else if (lossCoefficient > 0.0)
    {
        layout->TileType = CTileLayout::TILE_CUSTOM;
        layout->FlowCurve.SetIndependentValue(kLibraryCustomFlow);
        // A loss coefficient of 50 gives 50 * 0.6 = 30 Pa at the fixed 0.32 m³/s.
        layout->PressureDrop = lossCoefficient * kLibraryPressurePerLoss;
    }
}

void CTile::WriteReport(IReportWriter* writer, IModelDocument* /*document*/)
{
    using namespace ReportRow;
    const CTileLayout* layout = GetTileLayout();
    // Tested before BeginSection, so an early return leaves no section open.
    if (!writer || !layout)
        return;
    IReportWriter& w = *writer;
    w.BeginSection(kProperties);
    Enum(w, kTileType, layout->TileType);
    // Any nonzero placement is reported as 1.
    Enum(w, kPlacement, layout->Placement != 0 ? 1 : 0);
    switch (layout->TileType)
    {
    case CTileLayout::TILE_PERFORATED:
        Real(w, kPercentOpen, layout->PercentOpen);
        Bool(w, kDamper, layout->Damper);
        if (layout->Damper)
            Real(w, kDamperPercentOpen, layout->DamperPercentOpen);
        break;
    case CTileLayout::TILE_CUTOUT:
        Real(w, kArea, layout->TileCutoutArea);
        break;
    case CTileLayout::TILE_CUSTOM:
        Real(w, kFlowRate, layout->FlowCurve.GetIndependentValue());
        Real(w, kPressureDrop, layout->PressureDrop);
        break;
    // Solid and missing tiles have no further rows.
    default:
        break;
    }
    w.EndSection();
}
