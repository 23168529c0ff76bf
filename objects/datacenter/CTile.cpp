// The tile object: its placement rule and the library row setter.
#include "objects/datacenter/CTile.h"

#include "objects/datacenter/CTileLayout.h"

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
        layout->PressureDrop = lossCoefficient * kLibraryPressurePerLoss;
    }
}
