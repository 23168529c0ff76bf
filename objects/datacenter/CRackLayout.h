// CRackLayout: the parameters of a server rack (its box, what is mounted in it from bottom to
// top, the faces its air enters and leaves by, an exhaust duct, a rear-door heat exchanger and
// a cable cutout) and the build that turns them into the rack's shell, body, flow sources,
// open-slot cut-outs, duct walls and cutout.
#pragma once

#include "objects/datacenter/CCoolMdlLayout.h"

#include "foundation/Array.h"

#include <cstdint>
#include <span>
#include <vector>

/// One entry of a rack's list, from bottom to top.
struct RackServer
{
    enum EType : std::int32_t
    {
        TYPE_SERVER = 0,
        TYPE_OPEN = 1,
        TYPE_BLANKING_PANEL = 2,
        TYPE_WHOLE_RACK = 3,
    };
    static constexpr double kDefaultTempRise = 11.1111;

    std::int32_t Type = TYPE_SERVER;
    /// 1: the flow rate was entered and the rise follows; 0: the other way round.
    std::int32_t FlowGiven = 0;
    /// m.
    double Height = 0.0;
    /// m³/s.
    double FlowRate = 0.0;
    /// K.
    double TempRise = kDefaultTempRise;
    /// W.
    double HeatLoad = 0.0;
};

class CRackLayout : public CCoolMdlLayout
{
    DECLARE_SERIAL(CRackLayout)

public:
    static constexpr unsigned int kSchema = 3;
    /// The entry's own version in the stored list.
    static constexpr std::int32_t kServerVersion = 11;

    /// The faces air enters by (From) and leaves by (To).
    enum EFlowBits : std::int32_t
    {
        FROM_FRONT = 1,
        FROM_REAR = 2,
        FROM_TOP = 4,
        FROM_BOTTOM = 8,
        TO_FRONT = 16,
        TO_REAR = 32,
        TO_TOP = 64,
        TO_BOTTOM = 128,
    };
    static constexpr std::int32_t kFrontToRear = FROM_FRONT | TO_REAR;
    /// Height of the bands a whole-rack entry is split into, m.
    static constexpr double kBandHeight = 0.3048;
    /// Most bands a whole-rack entry is split into; a taller rack gets taller bands.
    static constexpr int kMaxBands = 64;
    /// Temperature of the air the inlets take in, K.
    static constexpr double kInletTemp = 297.15;

    /// The defaults of a new rack: one whole-rack entry, front to rear, no flow.
    CRackLayout();
    CRackLayout(const CRackLayout& other) = default;
    ~CRackLayout() override = default;

    /// The equipment base part under its class tag, then the rack's fields; reads schemas 0
    /// to 3 and entries with and without their version.
    void Serialize(CArchive& ar) override;
    CObjLayout* Clone() const override;
    void Build(CParametricObj* owner) override;
    /// Only the height may be edited.
    bool IsSizeAxisEditable(int axis) const override { return axis == 1; }
    int GetEquipmentType() const override { return EQUIPMENT_RACK; }
    /// A rack, with every entry's type, heat load and flow rate.
    void GetCheckFacts(TLayoutCheckFacts& facts) const override;

    /// A face the air may enter or leave by, as the views draw it.
    struct TFace
    {
        std::int32_t bit;
        /// Axis of the face's normal: 1 (top, bottom) or 2 (front, rear).
        int axis;
        /// The face lies at the far end of its axis (front, top).
        bool far;
        /// Air enters by it.
        bool from;
    };
    /// The eight faces in the order of their bits.
    static std::span<const TFace> GetFaces();
    /// The heights of the tops of the entries other than whole-rack ones, from the bottom.
    std::vector<double> GetEntryTops() const;

    /// Every field and every entry equal (doubles exactly).
    bool IsSameAs(const CRackLayout& other) const;
    /// Depth with the rear door's thickness when the door is installed.
    double GetTotalDepth() const;
    /// The share of the heat that the rack gives to the room: 1 without a rear door, else what
    /// the door leaves, never below 0.
    double GetHeatFactor() const;

    /// Exhaust duct: size along z (A) and x (B), offset from the rear face (C) and from the
    /// right face (D), height above the rack top; m.
    double DuctA = 0.0;
    double DuctB = 0.0;
    double DuctC = 0.0;
    double DuctD = 0.0;
    double DuctHeight = 0.3048;
    bool ExhaustDuct = false;
    /// K, reported only.
    double MaxInletTemp = 297.0388888;
    std::int32_t FlowConfig = kFrontToRear;
    bool RearDoor = false;
    /// Percent of the heat the rear door removes.
    double HeatRemoval = 70.0;
    /// m.
    double RearDoorThickness = 0.14224;
    bool CableCutout = false;
    /// m².
    double CutoutArea = 0.064516;
    double CutoutPercentOpen = 20.0;
    Array<RackServer> Servers;
};
