// The scan of a group for its conversion to a resistor block.
#include "dialogs/editing/CNodeWalker.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_SBL.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/NodeFlags.h"
#include "objects/packages/CCompactModel.h"

#include "foundation/TBox3D.h"

#include <cmath>

namespace
{
// Sorts the components met on a tree walk into those that can join a compact model and those that
// block the conversion. Process picks by type code and shape, then sets an entry of m_flags or
// hands the component to TakePart. The conversion needs two walks: one without a model to sum the
// power, then one with the model and that total, so that each box can carry its share. The
// position of a name in this table is its flag number, and for many kinds also the property type
// code, so the order must not change.
constexpr const char* kFlagNames[CNodeWalker::kFlagCount] = {
    "Solid Block",
    "Poros Volume Resistance",
    "Heat Source",
    "Plate",
    "Planar Porous Resistance",
    "Fan",
    "Heat Source (2D)",
    "Enclosure Wall Patch",
    "Enclosure Vent",
    "Enclosure Fan",
    "Enclosure Open",
    "Enclosure Symmetry Wall",
    "Cutout",
    "Gauge",
    "Cooling Pipe",
    "Submodel",
    "Flow Source",
    "Monitor Probe",
    "Contact Resistance",
    "Enclosure Cyclic boundary conditions",
    "Thermo Electric Cooler",
    "Resistor Model",
    "Thermal Via",
    "Fluid Region",
    "Resistors Network",
    "Empty",
    "Heat Pipe",
    "Cold Plate",
    "PCM Block",
    "Specified Temperature Plate",
    "ColdPlate Plate",
    "Baffle",
    "Specified Temperature Solid Block",
    "ColdPlate Solid Block",
    "Cylinder",
    "Prism",
    "Tetrahedron",
    "Pyramid",
    "Cap",
    "Inclined Block",
};

// Property codes and shapes the scan tells apart.
constexpr int kSolidBlock = 0;
constexpr int kPlate = 3;
constexpr int kRectangle = 0;
constexpr int kBaffle = 2;
constexpr int kBox = 1;
/// Thermal models of blocks and plates.
constexpr int kSpecifiedTemperature = 0;
constexpr int kConjugate = 1;
constexpr int kColdPlate = 2;

/// The power of a heat source: its independent value; a block's counts as 1 W when it follows
/// a function or table.
double PowerOf(const CProps_HSx& source, bool dependentCountsAsOne)
{
    const CDependentPropImpl& power = source.GetPowerInUse();
    // Blocks pass true and plates pass false, so a plate whose power is dependent still
    // contributes its independent value.
    if (power.IsDependent() && dependentCountsAsOne)
        return 1.0;
    return power.GetIndependentValue();
}
} // namespace

const char* CNodeWalker::GetFlagName(int flag)
{
    return flag >= 0 && flag < kFlagCount ? kFlagNames[flag] : "";
}

bool CNodeWalker::AnyFlag() const
{
    for (std::uint8_t flag : m_flags)
        if (flag)
            return true;
    return false;
}

CString CNodeWalker::GetProhibitedNames() const
{
    std::string names;
    // With flags 5 and 7 set the result is "Fan, Enclosure Wall Patch"; with none set it is empty.
    for (int flag = 0; flag < kFlagCount; ++flag)
        if (m_flags[flag])
            names += std::string(names.empty() ? "" : ", ") + kFlagNames[flag];
    return CString(names.c_str());
}

int CNodeWalker::Process(const NodeTraversal& record)
{
    CCompObj* const component = record.node ? record.node->AsCompObj() : nullptr;
    // Only the component's own disabled flag counts, not those of the groups above it.
    if (!component || component->HasFlags(NODE_DISABLED) || !component->GetProps())
        return 1;
    const int code = component->GetProps()->GetTypeCode();
    // -1 matches none of the shape codes tested below, so a plate or block without geometry
    // neither takes part nor sets a flag.
    const int shape = component->GetGeometry() ? component->GetGeometry()->GetGeomCode() : -1;
    switch (code)
    {
    case kPlate:
    {
        const auto* plate = dynamic_cast<const CProps_PLT*>(component->GetProps());
        if (shape == kBaffle)
            m_flags[31] = 1;
        else if (shape == kRectangle && plate)
        {
            if (plate->GetType() == kSpecifiedTemperature)
                m_flags[29] = 1;
            else if (plate->GetType() == kColdPlate)
                m_flags[30] = 1;
            else if (plate->GetType() == kConjugate)
            {
                const double k[3] = {plate->GetConductivity(0), plate->GetConductivity(1),
                                     plate->GetConductivity(2)};
                // The thickness travels separately because TakePart adds it to the bounding box of
                // the flat rectangle.
                TakePart(record, PowerOf(plate->GetHeatSource(), false), true,
                         plate->GetThickness(), k);
            }
        }
        break;
    }
    case kSolidBlock:
    {
        const auto* block = dynamic_cast<const CProps_SBL*>(component->GetProps());
        if (shape == kBox && block)
        {
            if (block->GetType() == kSpecifiedTemperature)
                m_flags[32] = 1;
            else if (block->GetType() == kColdPlate)
                m_flags[33] = 1;
            else if (block->GetType() == kConjugate)
            {
                const double k[3] = {block->GetConductivity(0), block->GetConductivity(1),
                                     block->GetConductivity(2)};
                // The 0.0 is a filler: TakePart reads the thickness for plates only.
                TakePart(record, PowerOf(block->GetHeatSource(), true), false, 0.0, k);
            }
        }
        else
        {
            // Cylinder, prism, tetrahedron, pyramid, cap, inclined block.
            const struct
            {
                int shape;
                int flag;
            } refused[] = {{3, 34}, {5, 35}, {6, 36}, {7, 37}, {8, 38}, {11, 39}};
            // Each shape maps to its own flag, for example shape 11 to flag 39, "Inclined Block".
            // A shape that is not in the table sets nothing.
            for (const auto& r : refused)
                if (shape == r.shape)
                    m_flags[r.flag] = 1;
        }
        break;
    }
    // These three kinds neither take part nor refuse the conversion, so their names do not turn up
    // in GetProhibitedNames.
    case 13: // gauge
    case 17: // monitor probe
    case 18: // contact resistance
        break;
    default:
        // Here the type code itself is the flag number: code 5 sets the flag named "Fan". The
        // range test keeps an unknown code from writing outside m_flags.
        if (code >= 0 && code < kFlagCount)
            m_flags[code] = 1;
        break;
    }
    return 1;
}

void CNodeWalker::TakePart(const NodeTraversal& record, double power, bool plate,
                           double thickness, const double (&conductivity)[3])
{
    // Counted before the model is looked at, so both walks count powered components. The magnitude
    // is compared, so a negative power counts as well.
    if (std::abs(power) > kNoPower)
        ++m_powered;
    if (!m_model)
    {
        // Only the scan adds to the total. During the conversion m_totalPower is the fixed divisor
        // for the shares below and must not change between components.
        m_totalPower += power;
        return;
    }
    TBox3D box;
    record.node->GetBoundingBox(box, record.transform);
    const TPoint3D corner = box.min;
    TPoint3D size = box.GetSize();
    int kind = 0;
    if (plate)
    {
        // The local axis that the placement turns onto the global z axis.
        int axis = 2;
        for (int k = 0; k < 3; ++k)
            if (record.transform.GetLocalAxis(k) == 2)
                axis = k;
        // A block keeps kind 0 and a plate gets 1, 2 or 3. If GetLocalAxis(0) is 2, axis is 0, the
        // kind is 1 and the thickness is added to the x size. The corner stays at box.min, so a
        // positive thickness extends the box toward larger coordinates.
        kind = 1 + axis;
        size[axis] += thickness;
    }
    // The last argument is the share of the total: 2 W out of 8 W gives 0.25. A total of zero
    // gives every box a share of 0 instead of a division by zero.
    m_model->AddBox(corner, size, TPoint3D{conductivity[0], conductivity[1], conductivity[2]},
                    kind, m_totalPower != 0.0 ? power / m_totalPower : 0.0);
}
