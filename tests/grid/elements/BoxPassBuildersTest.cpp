// The box pass over real models: each compact kind becomes the solid the solver sees, with
// the values its parameters give, along the global axes its placement gives.
#include "grid/elements/ElementBuilders.h"

#include "tests/grid/elements/ElementTreeTestSupport.h"

#include "grid/approximation/CGridNode.h"

#include "grid/lines/CObjectGrid.h"

#include "check/CPreprocObj.h"

#include "model/props/CProps_CLP.h"
#include "model/props/CProps_CPL.h"
#include "model/props/CProps_HPP.h"
#include "model/props/CProps_PLT.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/CInteriorObj.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace
{
/// Local x along global y (pointing down it), local y along global x, local z along z.
const TAxesOrientation kTurnedXY = {{{1, 1}, {0, -1}, {2, 1}}};
/// Local z along global -y, local y along global z.
const TAxesOrientation kZDownY = {{{0, 1}, {2, -1}, {1, 1}}};
// In these tables entry i belongs to global axis i and holds the local axis lying along it, then
// the sign. Entry 1 of kTurnedXY is {0, -1}, so global y runs against local x. The
// value-initialized orientation serves as the unturned one.
const TAxesOrientation kIdentity{};

/// The elements of the component in the package's block.
std::vector<const CSolvElem*> ElementsOf(const CSolvElemsContainer& block, const CCompObj* c)
{
    // The pointers stay owned by the block, so the result may be used while the tree lives. Block
    // order is kept, and the checks depend on it: they read the solid at index 0 and the end
    // plates after it.
    std::vector<const CSolvElem*> out;
    for (const auto& element : block.m_elements)
        if (element->GetComponent() == c)
            out.push_back(element.get());
    return out;
}

// Throws on a wrong props class instead of using ASSERT, because a fatal gtest assertion needs a
// function returning void and this one returns a reference. GoogleTest reports the exception as a
// failure.
const CProps_SBL& SolidOf(const CSolvElem& element)
{
    const auto* solid = DynamicDowncast<CProps_SBL>(element.GetProps());
    if (!solid)
        throw std::runtime_error("not a solid block");
    return *solid;
}

// One row of the table: what to create, how to fill it, and how to judge the result. The two
// callbacks outlive the helper that made them, so they capture their values by copy.
struct TBoxPassCase
{
    const char* name;
    int kind;
    // Measured along the local axes, before the orientation is applied.
    TPoint3D size;
    TAxesOrientation orientation;
    /// Sets the component's values before the build.
    std::function<void(CModelProps&)> setUp;
    /// Checks the elements of the component.
    std::function<void(const std::vector<const CSolvElem*>&)> check;
};

// Arguments are along the global axes x, y, z, whatever way the component was turned. The
// tolerance is relative for large values and still leaves 1e-9 for an expected zero: for 2000 it
// is about 2e-6.
void ExpectConductivity(const CSolvElem& element, double x, double y, double z)
{
    const CProps_SBL& solid = SolidOf(element);
    EXPECT_NEAR(solid.GetConductivity(0), x, 1e-9 * (1 + std::fabs(x)));
    EXPECT_NEAR(solid.GetConductivity(1), y, 1e-9 * (1 + std::fabs(y)));
    EXPECT_NEAR(solid.GetConductivity(2), z, 1e-9 * (1 + std::fabs(z)));
    EXPECT_EQ(solid.GetType(), SOLID_CONDUCTING);
}

// The pipe's axis is its longest side, and its conductivity there is length / (cross-section x
// resistance): 0.1 / (0.01 x 0.01) / 0.5 = 2000. With sides 0.1, 0.1, 0.01 the lower axis wins and
// the wider section gives 0.1 / (0.1 x 0.01) / 0.5 = 200. Across the axis the value depends on the
// material type alone, and type 7 gives the same as type 2.
TBoxPassCase HeatPipe(const char* name, int type, const TPoint3D& size,
                      const TAxesOrientation& orientation, double kx, double ky, double kz)
{
    return {name, PROPS_HPP, size, orientation,
            [type](CModelProps& props)
            {
                // The static_cast has no run-time check; it holds because the row's kind is
                // PROPS_HPP, from which the component is created. The other helpers pair kind and
                // class in the same way.
                auto& pipe = static_cast<CProps_HPP&>(props);
                pipe.SetThermalResistance(0.5);
                pipe.SetPipeMaterial(type);
            },
            [=](const std::vector<const CSolvElem*>& elements)
            {
                ASSERT_EQ(elements.size(), 1u);
                ExpectConductivity(*elements[0], kx, ky, kz);
            }};
}

// A body model conducts its own 7.0 on the three axes; a network model conducts along the turned
// local z and has zero across it. The networks 3, 4 and 5 must arrive as resistor types 4, 5 and
// 3.
TBoxPassCase Resistor(const char* name, int model, int network, const TAxesOrientation& o,
                      int resistorType, int orientation, double kx, double ky, double kz)
{
    return {name, PROPS_RES, {0.02, 0.03, 0.004}, o,
            [=](CModelProps& props)
            {
                auto& resistor = static_cast<CProps_RES&>(props);
                resistor.SetModelType(model);
                resistor.SetNetworkType(network);
                resistor.SetBodyConductivity(7.0);
                resistor.SetResistanceJB(2.0);
                resistor.SetResistanceJC(3.0);
                resistor.SetResistanceJS(4.0);
                resistor.SetDensity(1500.0);
                resistor.SetHeatCapacity(900.0);
                resistor.SetInitialTemperature(300.0);
            },
            [=](const std::vector<const CSolvElem*>& elements)
            {
                // A resistor may yield further elements; the solid has to be the first one.
                ASSERT_GE(elements.size(), 1u);
                const CProps_SBL& solid = SolidOf(*elements[0]);
                ExpectConductivity(*elements[0], kx, ky, kz);
                EXPECT_EQ(solid.GetResistorType(), resistorType);
                // The orientation is a signed, one-based global axis that points against local z.
                // Unturned, this is -z, hence -3; with local z down global y it is +y, hence 2.
                EXPECT_EQ(solid.GetResistorOrientation(), orientation);
                // Exact comparison is right from here on, since these values are handed over
                // without arithmetic.
                EXPECT_EQ(solid.GetResistanceJB(), 2.0);
                EXPECT_EQ(solid.GetResistanceJC(), 3.0);
                EXPECT_EQ(solid.GetResistanceJS(), 4.0);
                EXPECT_EQ(solid.GetDensity().GetIndependentValue(), 1500.0);
                EXPECT_EQ(solid.GetHeatCapacity().GetIndependentValue(), 900.0);
                EXPECT_EQ(solid.GetInitialTemperature(), 300.0);
            }};
}

/// A cooling pipe 0.02 x 0.04 x 0.1 (local), whose solid's axial conductivity is
/// 0.1 x 1000 x 4000 x 2e-5 / (0.02 x 0.04) = 10000.
TBoxPassCase CoolingPipe(const char* name, bool inletOn, bool outletOn,
                         const TAxesOrientation& o, int axialAxis,
                         std::vector<std::pair<double, double>> plates)
{
    // Inlet and outlet temperatures are set in every case, even with their switches off, so a
    // plate that appears without its switch shows up in the element count.
    return {name, PROPS_CLP, {0.02, 0.04, 0.1}, o,
            [=](CModelProps& props)
            {
                auto& pipe = static_cast<CProps_CLP&>(props);
                pipe.SetDensity(1000.0);
                pipe.SetHeatCapacity(4000.0);
                pipe.SetFlowRate(2e-5);
                pipe.SetConductivity(0.5);
                pipe.SetInletTemperature(280.0);
                pipe.SetOutletTemperature(330.0);
                pipe.SetInletTemperatureOn(inletOn);
                pipe.SetOutletTemperatureOn(outletOn);
            },
            [=](const std::vector<const CSolvElem*>& elements)
            {
                // One solid plus one plate for an end whose temperature is fixed, the inlet's
                // before the outlet's. Being fatal, this check also protects the indexing below.
                ASSERT_EQ(elements.size(), 1 + plates.size());
                // Across the flow the pipe keeps the plain conductivity 0.5; the flow's
                // contribution replaces it on the axial axis.
                double k[3] = {0.5, 0.5, 0.5};
                k[axialAxis] = 10000.0;
                ExpectConductivity(*elements[0], k[0], k[1], k[2]);
                for (std::size_t i = 0; i < plates.size(); ++i)
                {
                    SCOPED_TRACE(i);
                    const CSolvElem& plate = *elements[1 + i];
                    EXPECT_EQ(plate.GetNormalAxis(), axialAxis);
                    // Nodes 2a and 2a + 1 are the low and high faces on axis a. A plate has no
                    // thickness, so both must be the same node object, not just two at equal
                    // coordinates.
                    EXPECT_EQ(plate.GetNode(2 * axialAxis), plate.GetNode(2 * axialAxis + 1));
                    // The inlet is at the local low z end. Unturned, this is 0.3 and the outlet
                    // 0.3 + 0.1 = 0.4; with local z pointing down global y the two change places.
                    EXPECT_NEAR(plate.GetNode(2 * axialAxis)->m_coordinate, plates[i].first,
                                1e-12);
                    const auto* set = DynamicDowncast<CProps_PLT>(plate.GetProps());
                    ASSERT_NE(set, nullptr);
                    EXPECT_EQ(set->GetType(), SOLID_FIXED_TEMPERATURE);
                    EXPECT_EQ(set->GetFixedTemperature().GetIndependentValue(), plates[i].second);
                }
            }};
}
} // namespace

TEST(BoxPassBuildersTest, CompactKindsBecomeTheSolidsTheirParametersGive)
{
    CGridFactoryScope factory;
    // The component's low corner after placement lies at 0.3 on every axis.
    const TBoxPassCase cases[] = {
        HeatPipe("heat pipe, copper", 0, {0.1, 0.01, 0.01}, kIdentity, 2000, 198.1, 198.1),
        HeatPipe("heat pipe, aluminium", 1, {0.1, 0.01, 0.01}, kIdentity, 2000, 102.5, 102.5),
        HeatPipe("heat pipe, steel", 2, {0.1, 0.01, 0.01}, kIdentity, 2000, 11.3, 11.3),
        HeatPipe("heat pipe, another type", 7, {0.1, 0.01, 0.01}, kIdentity, 2000, 11.3, 11.3),
        HeatPipe("heat pipe turned: its axis along global y", 0, {0.1, 0.01, 0.01}, kTurnedXY,
                 198.1, 2000, 198.1),
        HeatPipe("heat pipe along local z turned to y", 1, {0.01, 0.02, 0.1}, kZDownY, 102.5,
                 0.1 / (0.01 * 0.02) / 0.5, 102.5),
        HeatPipe("two equal longest sides: the lower axis", 0, {0.1, 0.1, 0.01}, kIdentity, 200,
                 198.1, 198.1),
        {"cold plate", PROPS_CPL, {0.1, 0.05, 0.01}, kIdentity,
         [](CModelProps& props)
         {
             auto& plate = static_cast<CProps_CPL&>(props);
             plate.SetThermalResistivity(0.0008);
             plate.SetCoolantFlowRate(0.0002);
             plate.SetCoolantTemperature(290.0);
             plate.SetCoolantDensity(990.0);
             plate.SetCoolantHeatCapacity(4100.0);
         },
         [](const std::vector<const CSolvElem*>& elements)
         {
             ASSERT_EQ(elements.size(), 1u);
             const CProps_SBL& solid = SolidOf(*elements[0]);
             EXPECT_EQ(solid.GetType(), SOLID_COLD_PLATE);
             // The resistivity is divided by the area of the 0.1 x 0.05 face: 0.0008 / 0.005 =
             // 0.16.
             EXPECT_NEAR(solid.GetCoolingResistance(), 0.16, 1e-12);
             EXPECT_EQ(solid.GetCoolantFlowRate(), 0.0002);
             EXPECT_EQ(solid.GetCoolantTemperature(), 290.0);
             EXPECT_EQ(solid.GetDensity().GetIndependentValue(), 990.0);
             EXPECT_EQ(solid.GetHeatCapacity().GetIndependentValue(), 4100.0);
         }},
        Resistor("resistor body: its conductivity on every axis", RESISTOR_MODEL_BODY, 5,
                 kIdentity, 3, -3, 7, 7, 7),
        Resistor("resistor network 3", RESISTOR_MODEL_NETWORK, 3, kIdentity, 4, -3, 0, 0, 30),
        Resistor("resistor network 4", RESISTOR_MODEL_NETWORK, 4, kIdentity, 5, -3, 0, 0, 30),
        Resistor("resistor network 5", RESISTOR_MODEL_NETWORK, 5, kIdentity, 3, -3, 0, 0, 30),
        Resistor("resistor with local z down global y", RESISTOR_MODEL_NETWORK, 3, kZDownY, 4, 2,
                 0, 30, 0),
        CoolingPipe("cooling pipe, no end fixed", false, false, kIdentity, 2, {}),
        CoolingPipe("cooling pipe, both ends fixed", true, true, kIdentity, 2,
                    {{0.3, 280.0}, {0.4, 330.0}}),
        CoolingPipe("cooling pipe, only the outlet", false, true, kIdentity, 2, {{0.4, 330.0}}),
        CoolingPipe("cooling pipe with local z down global y: the inlet at the high end", true,
                    true, kZDownY, 1, {{0.4, 280.0}, {0.3, 330.0}}),
        CoolingPipe("cooling pipe down y, only the inlet", true, false, kZDownY, 1,
                    {{0.4, 280.0}}),
    };
    for (const TBoxPassCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh package per case keeps one component's grid lines from dividing the next one's
        // solid.
        ObjRefHolder<CPackageObj> package(new CPackageObj);
        package->Build({1.0, 1.0, 1.0});
        ObjRefHolder<CCompObj> component = CreateComponent(c.kind, GEOM_BOX);
        ASSERT_TRUE(component);
        component->GetGeometry()->SetSize(c.size);
        // The values must be in place before the element tree is constructed, because the solids
        // are made from them there.
        c.setUp(*component->GetProps());
        // Place the turned box so that its global low corner is (0.3, 0.3, 0.3).
        CTransform placement({0, 0, 0}, c.orientation);
        TBox3D box;
        // Turning about the origin can move the box to negative coordinates, so its bounds are
        // taken first and the shift follows from them. For the cooling pipe under kZDownY the low
        // corner is (0, -0.1, 0), so the shift is (0.3, 0.4, 0.3); the local origin, and the inlet
        // with it, lands at y = 0.4.
        placement.TransformBox(TBox3D({0, 0, 0}, c.size), box);
        placement.SetTranslation(TPoint3D(0.3, 0.3, 0.3) - box.min);
        component->SetTransform(placement);
        package->GetInterior()->AddChild(component.Get());

        // Constructing the tree runs the build. The elements passed to the check belong to it, so
        // the check has to run inside this scope.
        CElementTree tree(*package);
        c.check(ElementsOf(tree.Package(), component.Get()));
    }
}

TEST(BoxPassBuildersTest, AFluidRegionGetsOneBoxPerBlockAndWallsOnItsOwnFaces)
{
    CGridFactoryScope factory;
    ObjRefHolder<CPackageObj> package(new CPackageObj);
    package->Build({1.0, 1.0, 1.0});
    CGroupObj& interior = *package->GetInterior();
    ObjRefHolder<CGroupObj> zone(new CGroupObj);
    // Children of the zone are positioned relative to this shift of 0.5 on each axis.
    zone->SetTransform(CTransform({0.5, 0.5, 0.5}, {}));
    interior.AddChild(zone.Get());
    // The zone needs its own grid before the tree is built; this is what gives it a child block
    // with separate lines.
    ASSERT_NE(CreateObjectGrid(zone.Get(), GRID_ZONE), nullptr);
    auto add = [](CGroupObj& parent, int kind, const TPoint3D& at, const TPoint3D& size)
    {
        ObjRefHolder<CCompObj> component = CreateComponent(kind, GEOM_BOX);
        component->GetGeometry()->SetSize(size);
        component->SetTransform(CTransform(at, {}));
        parent.AddChild(component.Get());
        // The local holder lets go on return, so the raw pointer relies on the parent's list
        // keeping the component alive.
        return component.Get();
    };
    // In global coordinates this block fills 0.5 to 0.8 on each axis, so the region from 0.3 to
    // 0.7 overlaps it in 0.5 to 0.7.
    add(*zone, PROPS_NUL, {0, 0, 0}, {0.3, 0.3, 0.3});
    // Cut by the zone into three slabs outside it and one piece inside.
    const CCompObj* split = add(interior, PROPS_RGN, {0.3, 0.3, 0.3}, {0.4, 0.4, 0.4});
    // In the package's corner: no walls on the package's own faces at 0.
    const CCompObj* corner = add(interior, PROPS_RGN, {0, 0, 0.1}, {0.2, 0.2, 0.2});

    CElementTree tree(*package);
    struct TCase
    {
        const char* name;
        const CSolvElemsContainer& block;
        const CCompObj* region;
        double low;
        double high;
        std::size_t plates;
    };
    // A piece gets walls where it touches the region's own faces, not at the cuts. The first slab
    // has five such faces, the second four and the third three, 12 in all; the piece in the zone
    // has the three high ones. The corner region loses its low x and low y walls to the package's
    // boundary, leaving 6 - 2 = 4.
    const TCase cases[] = {
        {"split region, package block", tree.Package(), split, 0.3, 0.7, 5 + 4 + 3},
        {"split region, zone block", *tree.Package().m_children.at(0), split, 0.5, 0.7, 3},
        {"region in the package's corner", tree.Package(), corner, 0.0, 0.2, 4},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        const CSolverGrid& grid = *c.block.m_pGrid;
        std::vector<const CSolvElem*> boxes;
        std::size_t plates = 0;
        for (const CSolvElem* element : ElementsOf(c.block, c.region))
        {
            // Every node is one of this block's own lines.
            for (int face = 0; face < 6; ++face)
            {
                const CGridNode* node = element->GetNode(face);
                ASSERT_NE(node, nullptr);
                const CGridNodesArray& axis = grid.GetAxis(face / 2);
                ASSERT_LT(node->m_nIndex, axis.GetCount());
                // Comparing addresses rather than coordinates catches an element tied to an equal
                // line of the other block's grid. The index check before it keeps GetAt within
                // range.
                EXPECT_EQ(&axis.GetAt(node->m_nIndex), node);
            }
            // A negative normal axis marks a box; anything else here is a wall plate.
            if (element->GetNormalAxis() < 0)
            {
                boxes.push_back(element);
                // The fluid box shares the region's props object, unlike the compact kinds, which
                // are given a solid of their own.
                EXPECT_EQ(element->GetProps(), c.region->GetProps());
                continue;
            }
            ++plates;
            const int axis = element->GetNormalAxis();
            const double at = element->GetNode(2 * axis)->m_coordinate;
            // This is the box of the whole region, not of the slab or piece, so a wall standing on
            // the zone's cut at 0.5 fails the test below.
            const TBox3D regionBox = element->GetObject()->m_box;
            EXPECT_TRUE(std::fabs(at - regionBox.min[axis]) < 1e-9 ||
                        std::fabs(at - regionBox.max[axis]) < 1e-9)
                << "wall at " << at << " on axis " << axis;
            EXPECT_NE(at, 0.0);
        }
        // Although three slabs surround the zone, the package block holds a single box for the
        // region, spanning it whole from 0.3 to 0.7. The slabs show in the walls alone.
        ASSERT_EQ(boxes.size(), 1u);
        if (c.region == corner)
        {
            // The corner region spans 0.1 to 0.3 on z.
            EXPECT_NEAR(boxes[0]->GetBox().min.z, 0.1, 1e-12);
        }
        else
        {
            const TBox3D box = boxes[0]->GetBox();
            EXPECT_NEAR(box.min.x, c.low, 1e-12);
            EXPECT_NEAR(box.min.y, c.low, 1e-12);
            EXPECT_NEAR(box.max.z, c.high, 1e-12);
        }
        EXPECT_EQ(plates, c.plates);
    }
}
