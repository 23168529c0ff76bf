// The box-pass builders: rectangles become plates and boxes become box elements. Most kinds
// keep their own (solver) copy of the property set; the compact kinds (cooling pipes, heat
// pipes, resistor models, thermal vias, cold plates) become solid blocks with values derived
// from their parameters, and a fluid region becomes one region box per block plus wall plates.
#include "grid/elements/ElementBuilders.h"

#include "grid/approximation/CApproxFragment.h"
#include "grid/approximation/CGridNode.h"
#include "grid/elements/CSolvElemsContainer.h"
#include "grid/lines/CSolverGrid.h"

#include "check/CPreprocGrid.h"
#include "check/CPreprocObj.h"
#include "document/IProgramLog.h"
#include "model/props/CProps_CLP.h"
#include "model/props/CProps_CPL.h"
#include "model/props/CProps_HPP.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/CProps_THV.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/TRegistry.h"

#include <algorithm>
#include <cmath>

namespace
{
/// A solid block from the defaults of a new one, of the type, owned by the element.
ObjRefHolder<CProps_SBL> NewSolid(int type)
{
    ObjRefHolder<CProps_SBL> solid(new CProps_SBL);
    solid->SetType(type);
    return solid;
}

/// The extent of the fragment's cells along a global axis.
double Extent(CGridNode* const (&nodes)[6], int axis)
{
    // The node array is laid out as low and high node per axis, so axis 1 reads nodes[3] minus
    // nodes[2]. The callers here use the result as a length or as a factor of a divisor, which is
    // why a zero cross-section has to be tested before use.
    return nodes[2 * axis + 1]->m_coordinate - nodes[2 * axis]->m_coordinate;
}

/// A value the builder must divide by is not positive: the component makes no element, and
/// the session log says why.
void LogSkipped(const CPreprocObj& object, const char* what)
{
    // An object without a component is still reported, with an empty name in the quotes.
    const CCompObj* component = object.GetComponent();
    CString text;
    text.Format("Solver elements: \"%s\" makes no element: %s is not positive.\n",
                component ? component->GetName().GetString() : "", what);
    TRegistry<IProgramLog>::Get().AppendSessionLog(text);
}

/// The element of a whole fragment: a plate (normal axis >= 0) or a box.
CSolvElem& AppendWhole(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                       CModelProps* props, CGridNode* const (&nodes)[6], bool plate,
                       int normalAxis)
{
    // The normal axis matters for plates alone; BuildWholeFragment passes -1 for a box, and the
    // box branch does not read it.
    if (plate)
        return block.AddElement(
            std::make_unique<CSolvElemPlate>(&fragment, props, nodes, normalAxis));
    return block.AddElement(std::make_unique<CSolvElemBox>(&fragment, props, nodes));
}

/// The rule of rectangles and of the kinds without a rule of their own: heat-carrying sets
/// take the fragment's share and a heat-source companion; other sets share 1, except a flow
/// source's plates, which share the flow.
void BuildWholeFragment(CSolvElemsContainer& block, CApproxFragmentObj& fragment, bool plate)
{
    // GetFragmentNodes fills this array as a low and high node for each global axis. When it
    // returns false the nodes are not used and the fragment adds nothing to the block.
    CGridNode* nodes[6];
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    if (!component || !component->GetProps() || !GetFragmentNodes(fragment, nodes))
        return;
    const CModelProps& props = *component->GetProps();
    const int normalAxis = plate ? fragment.GetPlanarNormalAxis() : -1;
    if (HasHeatPowerProp(props))
    {
        // The companion is made from the clone rather than from the component's own set, so both
        // elements start from the values cloned with this fragment's volume fraction. The element
        // itself goes into the block before its companion.
        ObjRefHolder<CModelProps> clone =
            CloneForElement(*object, fragment.GetVolumeFraction());
        AppendWhole(block, fragment, clone.Get(), nodes, plate, normalAxis);
        AddHeatSourceCompanion(block, fragment, *clone, nodes);
        return;
    }
    // A flow source drawn as a rectangle and cut in pieces passes each plate its own part: a
    // fragment with a volume fraction of 0.25 is cloned with 0.25. The same set on a box is cloned
    // with 1.
    const double share = plate && props.IsFlowSource() ? fragment.GetVolumeFraction() : 1.0;
    const ObjRefHolder<CModelProps> clone = CloneForElement(*object, share);
    AppendWhole(block, fragment, clone.Get(), nodes, plate, normalAxis);
}

/// A companion box with the set's own heat source when the set carries heat.
void AddOwnHeatSource(CSolvElemsContainer& block, CApproxFragmentObj& fragment,
                      CModelProps& props, CGridNode* const (&nodes)[6])
{
    // The extra box lies on the same six nodes as the solid its caller has just added, so the heat
    // enters exactly the cells of that solid.
    if (!HasHeatPowerProp(props))
        return;
    // Both the return value and the holder are tested, because a set may carry a heat power
    // property and still hand out no heat source; then no box is added.
    ObjRefHolder<CProps_HSx> heatSource;
    if (props.GetHeatSourceProps(heatSource) && heatSource)
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, heatSource.Get(), nodes));
}

// Gives the component's set as TProps, or null when the object, the component or a set of that
// class is absent. A result that is not null therefore proves that the fragment has an object,
// which is why the builders dereference GetObject() without another test.
template <class TProps> TProps* PropsOf(const CApproxFragmentObj& fragment)
{
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    return component ? DynamicDowncast<TProps>(component->GetProps()) : nullptr;
}
} // namespace

// Rectangles are not told apart by kind as boxes are: one plate is made, with its normal taken
// from the fragment, plus a companion when the set carries heat.
void BuildRectElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    BuildWholeFragment(block, fragment, true);
}

// Chooses the builder by the kind stored in the object. The compact builders then check the class
// of the actual set through PropsOf, so an object whose kind and set disagree yields no element
// instead of a wrong cast. The fluid region builder checks only that a set is there.
void BuildBoxElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    const CPreprocObj* object = fragment.GetObject();
    if (!object)
        return;
    switch (object->m_nKind)
    {
    case PROPS_CLP:
        BuildCoolingPipeElements(block, fragment);
        break;
    case PROPS_RES:
        BuildResistorElements(block, fragment);
        break;
    case PROPS_THV:
        BuildThermalViaElements(block, fragment);
        break;
    case PROPS_RGN:
        BuildFluidRegionElements(block, fragment);
        break;
    case PROPS_HPP:
        BuildHeatPipeElements(block, fragment);
        break;
    case PROPS_CPL:
        BuildColdPlateElements(block, fragment);
        break;
    default:
        BuildWholeFragment(block, fragment, false);
        break;
    }
}

// Turns the plate's resistivity into one resistance by dividing by the largest face of the object.
// For a box of 2 x 3 x 0.5 the faces are 6, 1.5 and 1, so the area is 6, and a resistivity of
// 0.012 becomes a resistance of 0.002.
void BuildColdPlateElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    const CProps_CPL* coldPlate = PropsOf<CProps_CPL>(fragment);
    if (!coldPlate || !GetFragmentNodes(fragment, nodes))
        return;
    // The size is that of the whole object, not of the fragment, so each fragment of a plate cut
    // by the grid gets the same resistance.
    const TPoint3D& size = fragment.GetObject()->m_size;
    const double area = std::max({size.x * size.y, size.y * size.z, size.x * size.z});
    // The test is written as a negated comparison so that a NaN area is refused as well as zero
    // and negative ones.
    if (!(area > 0.0))
    {
        LogSkipped(*fragment.GetObject(), "the largest face area");
        return;
    }
    ObjRefHolder<CProps_SBL> solid = NewSolid(SOLID_COLD_PLATE);
    solid->SetCoolingResistance(coldPlate->GetThermalResistivity() / area);
    solid->SetCoolantFlowRate(coldPlate->GetCoolantFlowRate());
    solid->SetCoolantTemperature(coldPlate->GetCoolantTemperature());
    // The density and heat capacity stored in this solid are those of the coolant, not of the
    // plate's own material.
    solid->GetDensity().SetIndependentValue(coldPlate->GetCoolantDensity());
    solid->GetHeatCapacity().SetIndependentValue(coldPlate->GetCoolantHeatCapacity());
    block.AddElement(std::make_unique<CSolvElemBox>(&fragment, solid.Get(), nodes));
}

// Makes one solid block that conducts strongly along the pipe, and up to two plates of fixed
// temperature at its ends. The pipe runs along the object's local z axis, which may lie on any
// global axis, so every conductivity is set through the mapped axes.
void BuildCoolingPipeElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    const CProps_CLP* pipe = PropsOf<CProps_CLP>(fragment);
    if (!pipe || !GetFragmentNodes(fragment, nodes))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    const int ax = GlobalAxisOf(object, 0);
    const int ay = GlobalAxisOf(object, 1);
    const int az = GlobalAxisOf(object, 2);
    // The extents are those of the cells the fragment occupies, not the object's nominal size,
    // because the conduction has to fit the volume the solver sees.
    const double crossSection = Extent(nodes, ax) * Extent(nodes, ay);
    if (!(crossSection > 0.0))
    {
        LogSkipped(object, "the cross-section of its cells");
        return;
    }
    ObjRefHolder<CProps_SBL> solid = NewSolid(SOLID_CONDUCTING);
    // Across the pipe its own conductivity holds. Along it k is chosen so that k * area / length
    // equals density * heat capacity * flow rate. With length 2, density 1000, heat capacity 4000,
    // flow rate 0.0001 and cross-section 0.01, k is 2 * 400 / 0.01 = 80000, and 80000 * 0.01 / 2
    // gives back 400.
    solid->SetConductivity(ax, pipe->GetConductivity());
    solid->SetConductivity(ay, pipe->GetConductivity());
    // The heat the coolant carries, as an equivalent conduction over the fragment.
    solid->SetConductivity(az, Extent(nodes, az) * pipe->GetDensity() * pipe->GetHeatCapacity() *
                                   pipe->GetFlowRate() / crossSection);
    block.AddElement(std::make_unique<CSolvElemBox>(&fragment, solid.Get(), nodes));

    // The inlet end is the low end of the local z axis.
    CGridNode* ends[2] = {nodes[2 * az], nodes[2 * az + 1]};
    // Nodes are ordered by global coordinate, so when local z runs against the global axis its low
    // end is the high node. After the swap index 0 means the inlet in ends, fixed and temperature
    // alike, which the loop below relies on.
    if (GlobalSignOf(object, 2) < 0)
        std::swap(ends[0], ends[1]);
    const bool fixed[2] = {pipe->GetInletTemperatureOn() != 0,
                           pipe->GetOutletTemperatureOn() != 0};
    const double temperature[2] = {pipe->GetInletTemperature(), pipe->GetOutletTemperature()};
    for (int end = 0; end < 2; ++end)
    {
        // An end whose temperature is not switched on gets no plate, so a pipe adds one to three
        // elements in all.
        if (!fixed[end])
            continue;
        // Each end needs a property set of its own, since the two temperatures can differ.
        ObjRefHolder<CProps_PLT> plate(new CProps_PLT);
        plate->SetType(SOLID_FIXED_TEMPERATURE);
        plate->GetFixedTemperature().SetIndependentValue(temperature[end]);
        CGridNode* plateNodes[6];
        std::copy(std::begin(nodes), std::end(nodes), plateNodes);
        // Giving both z entries the same node makes the element flat at that end; the other four
        // nodes keep the full cross-section of the fragment.
        plateNodes[2 * az] = ends[end];
        plateNodes[2 * az + 1] = ends[end];
        block.AddElement(std::make_unique<CSolvElemPlate>(&fragment, plate.Get(), plateNodes, az));
    }
}

// Replaces the pipe by a solid that has the given total resistance along its length and a
// tabulated conductivity across it. The calculation uses the object's own size and local axes;
// only the final values are moved to global axes.
void BuildHeatPipeElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    const CProps_HPP* pipe = PropsOf<CProps_HPP>(fragment);
    if (!pipe || !GetFragmentNodes(fragment, nodes))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    const double size[3] = {object.m_size.x, object.m_size.y, object.m_size.z};
    // The pipe runs along its longest side; of equal sides the lower axis.
    int major = 0;
    // The comparison is strict, so a later axis wins only when it is longer: sizes 5, 5, 2 give
    // axis 0 and sizes 2, 5, 5 give axis 1.
    for (int k = 1; k < 3; ++k)
        if (size[k] > size[major])
            major = k;
    const int other1 = (major + 1) % 3;
    const int other2 = (major + 2) % 3;
    // From R = L / (k * A) follows k = L / (A * R). A pipe 0.1 long with sides 0.01 and 0.005 and
    // a resistance of 0.2 has the denominator 0.00001 and thus k = 10000.
    const double denominator = size[other1] * size[other2] * pipe->GetThermalResistance();
    if (!(denominator > 0.0))
    {
        LogSkipped(object, "the cross-section times the thermal resistance");
        return;
    }
    const int type = pipe->GetPipeMaterial();
    // Materials 0 and 1 have entries of their own and every other value uses entry 2, so an
    // unexpected number such as 7 or -1 cannot index outside the table.
    const double across = kHeatPipeCrossConductivity[type == 0 || type == 1 ? type : 2];
    ObjRefHolder<CProps_SBL> solid = NewSolid(SOLID_CONDUCTING);
    solid->SetConductivity(GlobalAxisOf(object, major), size[major] / denominator);
    solid->SetConductivity(GlobalAxisOf(object, other1), across);
    solid->SetConductivity(GlobalAxisOf(object, other2), across);
    block.AddElement(std::make_unique<CSolvElemBox>(&fragment, solid.Get(), nodes));
}

void BuildResistorElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    CProps_RES* resistor = PropsOf<CProps_RES>(fragment);
    if (!resistor || !GetFragmentNodes(fragment, nodes))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    // The resistor's local z axis decides both the conducting direction of the network models and
    // the signed orientation set below. One is added to the axis because axis 0 could not carry a
    // sign: local z along global z gives -3, and local z against global x gives 1.
    const int az = GlobalAxisOf(object, 2);
    ObjRefHolder<CProps_SBL> solid = NewSolid(SOLID_CONDUCTING);
    if (resistor->GetModelType() != RESISTOR_MODEL_BODY)
    {
        // All three directions are cleared first and then the z direction is set. In the reverse
        // order the clearing call would wipe out the one conductivity these models need.
        solid->SetConductivity(0.0, 0.0, 0.0);
        solid->SetConductivity(az, kResistorNetworkConductivity);
    }
    else
    {
        // The body model conducts equally in all directions, so the axis mapping plays no part in
        // its conductivity.
        const double k = resistor->GetBodyConductivity();
        solid->SetConductivity(k, k, k);
    }
    const int network = resistor->GetNetworkType();
    // Network type 3 becomes 4, type 4 becomes 5, and every other type becomes 3.
    solid->SetResistorType(network == 3 ? 4 : network == 4 ? 5 : 3);
    // A signed axis number, negative when the local z axis points along the global axis.
    solid->SetResistorOrientation((az + 1) * -GlobalSignOf(object, 2));
    solid->SetResistanceJB(resistor->GetResistanceJB());
    solid->SetResistanceJC(resistor->GetResistanceJC());
    solid->SetResistanceJS(resistor->GetResistanceJS());
    solid->SetInitialTemperature(resistor->GetInitialTemperature());
    solid->GetDensity().SetIndependentValue(resistor->GetDensity());
    solid->GetHeatCapacity().SetIndependentValue(resistor->GetHeatCapacity());
    block.AddElement(std::make_unique<CSolvElemBox>(&fragment, solid.Get(), nodes));
    // The solid carries no heat power of its own from this builder; the power comes as a second
    // box over the same nodes, added after the solid.
    AddOwnHeatSource(block, fragment, *resistor, nodes);
}

void BuildThermalViaElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    CProps_THV* via = PropsOf<CProps_THV>(fragment);
    if (!via || !GetFragmentNodes(fragment, nodes))
        return;
    const CPreprocObj& object = *fragment.GetObject();
    ObjRefHolder<CProps_SBL> solid = NewSolid(SOLID_CONDUCTING);
    // The effective conductivities belong to the via's local axes, while the solid stores them by
    // global axis. Without the mapping a turned via would conduct best in the wrong direction.
    for (int k = 0; k < 3; ++k)
        solid->SetConductivity(GlobalAxisOf(object, k), via->GetEffectiveConductivity(k));
    solid->GetDensity().SetIndependentValue(via->GetEffectiveDensity());
    solid->GetHeatCapacity().SetIndependentValue(via->GetEffectiveHeatCapacity());
    solid->SetInitialTemperature(via->GetInitialTemperature());
    block.AddElement(std::make_unique<CSolvElemBox>(&fragment, solid.Get(), nodes));
    AddOwnHeatSource(block, fragment, *via, nodes);
}

// Adds the region's volume once per block, then walls for every fragment. The volume and the walls
// are separate because the solver region must be one box even when the grid cuts the object into
// several fragments, whereas each fragment knows only its own faces.
void BuildFluidRegionElements(CSolvElemsContainer& block, CApproxFragmentObj& fragment)
{
    CGridNode* nodes[6];
    const CPreprocObj* object = fragment.GetObject();
    const CCompObj* component = object ? object->GetComponent() : nullptr;
    if (!component || !component->GetProps() || !GetFragmentNodes(fragment, nodes))
        return;

    // One region box per object and block, over all of the object's fragments.
    auto& handled = block.m_regionComponents;
    // The list lives in the block, so it is shared by all calls for that block. The first fragment
    // with valid nodes makes the box for the component; later fragments find the component here
    // and go straight to the walls.
    if (std::find(handled.begin(), handled.end(), component) == handled.end())
    {
        // Over the object's fragments in this block only: the pieces in other zones lie on
        // other grids' lines, which mean nothing here.
        CGridNode* bounds[6];
        std::copy(std::begin(nodes), std::end(nodes), bounds);
        // With no zone or no group there are no siblings to look through, and the region box keeps
        // the extent of this fragment alone.
        const CApproxFragmentZone* zone = block.m_pGrid ? block.m_pGrid->m_pZone : nullptr;
        if (fragment.m_pGroup && zone)
            for (const auto& other : zone->GetObjectFragments())
            {
                CGridNode* otherNodes[6];
                // Fragments belong together when they share the group. Lost ones and those without
                // nodes are left out, and the node lookup comes last in the condition, so
                // otherNodes is read only after it was filled.
                if (other->m_pGroup != fragment.m_pGroup || other->m_bLost ||
                    !GetFragmentNodes(*other, otherNodes))
                    continue;
                for (int axis = 0; axis < 3; ++axis)
                {
                    // The node itself is taken over, not only its coordinate, so the box still
                    // ends on real grid nodes. Fragments over x from 0 to 2 and from 2 to 5
                    // together give a box from 0 to 5.
                    if (otherNodes[2 * axis]->m_coordinate < bounds[2 * axis]->m_coordinate)
                        bounds[2 * axis] = otherNodes[2 * axis];
                    if (otherNodes[2 * axis + 1]->m_coordinate >
                        bounds[2 * axis + 1]->m_coordinate)
                        bounds[2 * axis + 1] = otherNodes[2 * axis + 1];
                }
            }
        // The region box is given the component's own set, not a clone as in BuildWholeFragment.
        block.AddElement(std::make_unique<CSolvElemBox>(&fragment, component->GetProps(), bounds));
        handled.push_back(component);
    }

    // One wall set is made per call and shared by all plates of this fragment.
    ObjRefHolder<CProps_PLT> wall(new CProps_PLT);
    wall->SetConductivity(kRegionWallConductivity, kRegionWallConductivity,
                          kRegionWallConductivity);
    const CSolverGrid* grid = block.m_pGrid;
    const CPreprocGrid* record =
        grid && grid->m_pZone ? grid->m_pZone->GetRecord() : nullptr;
    const bool package = record && record->IsPackage();
    for (int local = 0; local < 3; ++local)
    {
        // The walls are made in the order of the object's local axes, so for a turned object the
        // order of elements in the block follows the object and not the grid.
        const int axis = GlobalAxisOf(*object, local);
        // The face at the local end side first.
        const int endSide = GlobalSignOf(*object, local) > 0 ? 1 : 0;
        // Side 1 is the high global side. With a positive sign the sides run 1, 0; with a negative
        // sign they run 0, 1.
        for (const int side : {endSide, 1 - endSide})
        {
            CGridNode* face = nodes[2 * axis + side];
            const double c = face->m_coordinate;
            const bool onBox = std::fabs(c - object->m_box.min[axis]) <= kRegionWallTolerance ||
                               std::fabs(c - object->m_box.max[axis]) <= kRegionWallTolerance;
            // Only faces on the outside of the object become walls. If a region from 0 to 5 is cut
            // at 2, the fragment from 0 to 2 gets a wall at 0 but none at 2, where the fluid
            // continues into its neighbour.
            if (!onBox)
                continue;
            if (package && grid)
            {
                const CGridNodesArray& lines = grid->GetAxis(axis);
                // In a package grid, faces at coordinate 0 or on the last line of the axis get no
                // wall. The comparison is exact, unlike the tolerance above, because the
                // coordinate is read from a grid node and not computed.
                if (c == 0.0 || (lines.GetCount() > 0 &&
                                 c == lines.GetCoordinate(lines.GetCount() - 1)))
                    continue;
            }
            CGridNode* plateNodes[6];
            std::copy(std::begin(nodes), std::end(nodes), plateNodes);
            // Both entries of the normal axis become the same node, which gives the plate no
            // thickness while it still spans the fragment on the other two axes.
            plateNodes[2 * axis] = face;
            plateNodes[2 * axis + 1] = face;
            block.AddElement(
                std::make_unique<CSolvElemPlate>(&fragment, wall.Get(), plateNodes, axis));
        }
    }
}
