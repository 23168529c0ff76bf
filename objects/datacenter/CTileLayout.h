// CTileLayout: the parameters of one floor or ceiling tile (solid, perforated with an optional
// damper, with a cable cutout, of a custom flow characteristic, or missing) and the build that
// makes its single flat part and moves the tile to the floor or ceiling level of the room.
#pragma once

#include "objects/datacenter/CCoolMdlLayout.h"

#include "model/props/CDependentPropImpl.h"

#include <cstdint>

class CTileLayout : public CCoolMdlLayout
{
    DECLARE_SERIAL(CTileLayout)

public:
    static constexpr unsigned int kSchema = 1;

    enum ETileType : std::int32_t
    {
        TILE_SOLID = 0,
        TILE_PERFORATED = 1,
        TILE_CUTOUT = 2,
        TILE_CUSTOM = 3,
        TILE_MISSING = 4,
    };
    enum EPlacement : std::int32_t
    {
        PLACEMENT_FLOOR = 0,
        PLACEMENT_CEILING = 1,
    };
    /// Edge of a new tile when there is no room to take it from, m.
    static constexpr double kDefaultTileSize = 0.6096;
    /// Pressure drop of a perforated tile at its flow rate, Pa.
    static constexpr double kPerforatedPressureDrop = 24.90889;
    /// Thickness of a tile's resistance, m.
    static constexpr double kResistanceThickness = 0.05;

    /// The defaults of a new tile, square at the active document's tile size.
    CTileLayout();
    CTileLayout(const CTileLayout& other) = default;
    ~CTileLayout() override = default;

    /// The equipment base part under its class tag, then the tile's fields; a tile of the
    /// first form lies on the floor.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void Build(CParametricObj* owner) override;
    /// Width and depth; a tile has no height.
    bool IsSizeAxisEditable(int axis) const override { return axis == 0 || axis == 2; }
    int GetEquipmentType() const override { return EQUIPMENT_TILE; }

    /// Every field equal (doubles exactly), the flow curve included.
    bool IsSameAs(const CTileLayout& other) const;

    /// The share of its flow a damper open `percentOpen` percent lets through: the table's
    /// value at its points, straight between them, none below 20 % (where the table drops to
    /// nothing) and none outside -1 to 101.
    static double DamperFactor(double percentOpen);
    /// The flow rate of a perforated tile `percentOpen` percent open, m³/s.
    static double PerforatedFlowRate(double percentOpen);

    std::int32_t TileType = TILE_PERFORATED;
    /// Percent.
    double PercentOpen = 25.0;
    double DamperPercentOpen = 100.0;
    bool Damper = false;
    /// m².
    double TileCutoutArea = 0.016129;
    /// Pressure drop of a custom tile at its flow rate, Pa.
    double PressureDrop = kPerforatedPressureDrop;
    /// Flow rate of a custom tile, m³/s, constant or over the pressure drop.
    CDependentPropImpl FlowCurve{0.5403798};
    std::int32_t Placement = PLACEMENT_FLOOR;
};
