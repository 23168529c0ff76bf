// Solar heat loads on element faces.
#include "grid/elements/SolarLoads.h"

#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElem.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_EWP.h"
#include "model/props/CProps_HS2.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_PVR.h"
#include "model/props/CProps_SBL.h"
#include "model/props/IScalarProp.h"
#include "model/props/PropsKindTable.h"

#include <cmath>
#include <memory>

namespace
{
// In watts. AddBlockLoads keeps a load strictly above this value, so a product that is not a
// number is dropped as well.
constexpr double kSmallestLoad = 1e-5;

/// The absorptivity of an element that takes sunlight; false when it takes none.
bool Absorptivity(const CSolvElem& element, double& alpha)
{
    // The tests run from cheap to costly, and the casts below rely on the type code matching the
    // class of the set. alpha is written on the last step, so a caller may use it after true.
    const CModelProps* props = element.GetProps();
    if (!props || element.IsCutShape() || element.IsSurface() || !element.GetObject())
        return false;
    TObjRef<IScalarPropConst> absorptivity;
    if (!props->GetSolarAbsorptivityProp(absorptivity) || !absorptivity)
        return false;
    // For these kinds the absorptivity counts in one mode of the set; kinds not listed take
    // sunlight as soon as they have the property.
    switch (props->GetTypeCode())
    {
    case PROPS_SBL:
        if (static_cast<const CProps_SBL*>(props)->GetType() != 1)
            return false;
        break;
    case PROPS_PVR:
        if (static_cast<const CProps_PVR*>(props)->Values().thermalType != 1)
            return false;
        break;
    case PROPS_PLT:
        if (static_cast<const CProps_PLT*>(props)->GetType() != 1)
            return false;
        break;
    case PROPS_EWP:
    {
        const CProps_EWP::TValues& v = static_cast<const CProps_EWP*>(props)->Values();
        // A face held at a fixed temperature gains nothing from a load, and a zero flux or zero
        // power source is passed over too.
        if (v.m_nHeatMode == CProps_EWP::TYPE_FIXED_TEMPERATURE ||
            (v.m_nHeatMode == CProps_EWP::TYPE_HEAT_FLUX && v.m_heatFlux.IsZero()) ||
            (v.m_nHeatMode == CProps_EWP::TYPE_HEAT_POWER && v.m_power.IsZero()))
            return false;
        break;
    }
    default:
        break;
    }
    alpha = absorptivity->Get();
    return std::isfinite(alpha);
}

// Walks element, axis, side and grid cell in that order, and tests sunlight at the centre of each
// face cell. Shadows come from elements of this same block.
void AddBlockLoads(CSolvElemsContainer& block, const TPoint3D& sun, double flux)
{
    // The elements present now; loads added below neither take nor cast shadows.
    const std::size_t count = block.m_elements.size();
    for (std::size_t e = 0; e < count; ++e)
    {
        CSolvElem& element = *block.m_elements[e];
        double alpha = 0.0;
        if (!Absorptivity(element, alpha))
            continue;
        double own = 0.0;
        // own stays 0 when the call leaves it alone. A value within 0 to 1 is the share let
        // through: 0.3 leaves 0.7 of the sunlight for the load, while a value outside that range
        // counts as 0.
        PropsInterceptsRadiation(element.GetProps(), own);
        const double phi = own >= 0.0 && own <= 1.0 ? own : 0.0;
        const TBox3D box = element.GetBox();
        CGridNode* nodes[6];
        for (int face = 0; face < 6; ++face)
            nodes[face] = element.GetNode(face);
        for (int axis = 0; axis < 3; ++axis)
        {
            // Sunlight parallel to a face brings no power, and the negated test also skips a
            // component that is not a number.
            if (!(std::fabs(sun[axis]) > 0.0))
                continue;
            // p is the lower and q the higher of the two axes in the face: axis 1 gives p = 0 and
            // q = 3 - 1 - 0 = 2.
            const int p = (axis + 1) % 3 < (axis + 2) % 3 ? (axis + 1) % 3 : (axis + 2) % 3;
            const int q = 3 - axis - p;
            for (int side = 0; side < 2; ++side)
            {
                // A face of a plate is one face, lit from either side.
                if (side == 1 && nodes[2 * axis] == nodes[2 * axis + 1])
                    continue;
                CGridNode* plane = nodes[2 * axis + side];
                if (!plane)
                    continue;
                // Node indices bound the cells, so nodes 4 to 7 give cells 4, 5 and 6; equal
                // indices give no cell and no load.
                const int p0 = nodes[2 * p]->m_nIndex, p1 = nodes[2 * p + 1]->m_nIndex;
                const int q0 = nodes[2 * q]->m_nIndex, q1 = nodes[2 * q + 1]->m_nIndex;
                const auto& lineP = block.m_pGrid->GetAxis(p);
                const auto& lineQ = block.m_pGrid->GetAxis(q);
                for (int i = p0; i < p1; ++i)
                    for (int j = q0; j < q1; ++j)
                    {
                        const double pl = lineP.GetCoordinate(i), ph = lineP.GetCoordinate(i + 1);
                        const double ql = lineQ.GetCoordinate(j), qh = lineQ.GetCoordinate(j + 1);
                        TPoint3D origin;
                        origin[axis] = plane->m_coordinate;
                        origin[p] = (pl + ph) / 2.0;
                        origin[q] = (ql + qh) / 2.0;
                        // Facing away from the sun.
                        if (origin.RayHitsBox(sun, box, true))
                            continue;
                        // Partly transparent elements in the path multiply: 0.5 and 0.4 leave 0.2.
                        // One opaque element ends the search.
                        double transmission = 1.0;
                        bool shaded = false;
                        for (std::size_t o = 0; o < count && !shaded; ++o)
                        {
                            const CSolvElem& other = *block.m_elements[o];
                            if (o == e || other.IsCutShape() || other.IsSurface())
                                continue;
                            // The start value lies outside 0 to 1, so an element that intercepts
                            // without giving a share counts as opaque.
                            double x = -1.0;
                            if (!PropsInterceptsRadiation(other.GetProps(), x) ||
                                !origin.RayHitsBox(sun, other.GetBox(), false))
                                continue;
                            if (x >= 0.0 && x <= 1.0)
                                transmission *= x;
                            else
                                shaded = true;
                        }
                        if (shaded)
                            continue;
                        // The sun component across the face projects the cell area: 0.6 * 1000
                        // W/m² * 0.01 m² * alpha 0.5 gives 3 W when nothing shades it and phi is
                        // 0. The vector must have unit length, since its length scales the power.
                        const double power = std::fabs(sun[axis]) * flux * (ph - pl) * (qh - ql) *
                                             alpha * transmission * (1.0 - phi);
                        if (!(power > kSmallestLoad))
                            continue;
                        CGridNode* load[6];
                        // The same node at both ends makes the box flat, lying in the lit face.
                        load[2 * axis] = load[2 * axis + 1] = plane;
                        load[2 * p] = &lineP.GetAt(i);
                        load[2 * p + 1] = &lineP.GetAt(i + 1);
                        load[2 * q] = &lineQ.GetAt(j);
                        load[2 * q + 1] = &lineQ.GetAt(j + 1);
                        ObjRefHolder<CModelProps> heat(new CProps_HS2(power));
                        CSolvElem& added = block.AddElement(
                            std::make_unique<CSolvElemBox>(element.GetSource(), heat.Get(), load));
                        // RemoveTemporaryElements finds the load by this mark; without it the
                        // loads of successive runs would pile up.
                        added.m_nTemporaryLoad = 1;
                    }
            }
        }
    }
}
} // namespace

void RemoveTemporaryElements(CSolvElemsContainer& block)
{
    // Runs from the back, so an erase shifts just the elements already visited.
    for (std::size_t i = block.m_elements.size(); i-- > 0;)
        if (block.m_elements[i]->m_nTemporaryLoad)
            block.m_elements.erase(block.m_elements.begin() + static_cast<std::ptrdiff_t>(i));
    for (const auto& child : block.m_children)
        RemoveTemporaryElements(*child);
}

void AddSolarLoads(CSolvElemsContainer& block, const TPoint3D& sun, double flux)
{
    // A block without a grid gets no loads of its own, but its children are still visited.
    if (block.m_pGrid && std::isfinite(flux) && std::isfinite(sun.x) && std::isfinite(sun.y) &&
        std::isfinite(sun.z))
        AddBlockLoads(block, sun, flux);
    for (const auto& child : block.m_children)
        AddSolarLoads(*child, sun, flux);
}
