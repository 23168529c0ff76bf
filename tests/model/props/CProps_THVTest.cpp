// CProps_THV: defaults, the effective values of via patches on a board (worked out by hand),
// patches whose holes have no area, material rows, the board reached through a PCB object when
// the size changes, accessors and parameters, equality and copies, and the archive forms of
// every schema (hand-built bytes) with their errors.
#include "model/props/CProps_THV.h"

#include "model/ActiveDocument.h"
#include "model/tree/CCompObj.h"
#include "model/shapes/CGeom_Box.h"
#include "model/tree/CGroupObj.h"
#include "model/props/PropsKindTable.h"
#include "model/props/ThermalViaEffectiveProps.h"

#include "objects/pcb/CNewPcbBoardGrp.h"
#include "objects/pcb/CNewPcbObj.h"
#include "objects/pcb/CPcbBoardAccess.h"

#include "tests/model/FakePropsDialogs.h"
#include "tests/model/KindTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace
{
using namespace props_bytes;
using namespace kind_test;

// NaN compares false with every number, itself included, so cases built on it show which branch a
// size check, a largest-value search or a comparison takes when no ordering holds.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

/// Effective values as the set holds them.
struct TExpected
{
    // One number stands for both x and y, since ExpectEffective compares axes 0 and 1 with it. A
    // patch has the same value along both even when the board's own x and y differ.
    double inPlane;
    double throughPlane;
    double density;
    double heatCapacity;
};

// Checks the five effective values of a set. The temperature is not among them, so tests that care
// about it check it themselves.
void ExpectEffective(const CProps_THV& via, const TExpected& expected)
{
    // The tolerance is relative, because the values run from about 0.03 to 9000: a wanted 1278.6
    // allows about 1.3e-9, a wanted 0.25 about 2.5e-13. A wanted value of 0 would allow no
    // difference at all.
    const auto near = [](double actual, double wanted)
    { EXPECT_NEAR(actual, wanted, std::abs(wanted) * 1e-12) << "wanted " << wanted; };
    near(via.GetEffectiveConductivity(0), expected.inPlane);
    near(via.GetEffectiveConductivity(1), expected.inPlane);
    near(via.GetEffectiveConductivity(2), expected.throughPlane);
    near(via.GetEffectiveDensity(), expected.density);
    near(via.GetEffectiveHeatCapacity(), expected.heatCapacity);
}

// Builds board values in one expression for the case tables. A temperature left out becomes -1,
// which ComputeEffectiveProps takes as "no temperature given", so the set keeps its own.
TPcbBoardProps Board(double kx, double ky, double kz, double density, double heatCapacity,
                     double temperature = -1.0)
{
    TPcbBoardProps board;
    board.conductivity[0] = kx;
    board.conductivity[1] = ky;
    board.conductivity[2] = kz;
    board.density = density;
    board.heatCapacity = heatCapacity;
    board.initialTemperature = temperature;
    return board;
}

// Shared board with equal conductivity along x, y and z. It cannot show which board axis a rule
// reads; the cases that need this use a board of 0.5, 0.4 and 0.2 instead.
const TPcbBoardProps kFr4 = Board(0.3, 0.3, 0.3, 1200.0, 880.0);

TEST(CProps_THVTest, Defaults)
{
    // Made through the factory and not by the constructor, so the test also covers that PROPS_THV
    // yields this class. The holder owns the object and `via` only borrows it.
    const ObjRefHolder<CModelProps> made(CreateModelProps(PROPS_THV));
    const auto* via = DynamicDowncast<CProps_THV>(made.Get());
    ASSERT_NE(via, nullptr);
    EXPECT_EQ(via->GetTypeCode(), 22);
    EXPECT_EQ(via->GetViaDiameter(), 0.0003048);
    EXPECT_EQ(via->GetPlatingThickness(), 2.54e-5);
    EXPECT_EQ(via->GetViaCount(), 100);
    EXPECT_EQ(via->GetPlatingMaterial(), 0);
    EXPECT_EQ(via->GetFillMaterial(), 0);
    EXPECT_EQ(via->GetFillPercent(), 0.0);
    EXPECT_EQ(via->GetPlatingConductivity(), 398.085);
    EXPECT_EQ(via->GetPlatingDensity(), 9000.784);
    EXPECT_EQ(via->GetPlatingHeatCapacity(), 385.0217);
    EXPECT_EQ(via->GetFillConductivity(), 0.0);
    EXPECT_EQ(via->GetFillDensity(), 0.0);
    EXPECT_EQ(via->GetFillHeatCapacity(), 0.0);
    // A fresh set has not been computed for a board yet: its effective values equal the plating's,
    // the same result ComputeEffectiveProps gives without a board.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_EQ(via->GetEffectiveConductivity(axis), 398.085) << axis;
    EXPECT_EQ(via->GetEffectiveDensity(), 9000.784);
    EXPECT_EQ(via->GetEffectiveHeatCapacity(), 385.0217);
    EXPECT_EQ(via->GetInitialTemperature(), 293.15);

    EXPECT_FALSE(via->IsConducting());
    EXPECT_FALSE(via->IsConductivityZero());
    EXPECT_TRUE(via->HasPropertiesDialog());
    EXPECT_TRUE(via->ControlsSize());
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_TRUE(via->IsSizeFixed(axis));
    EXPECT_EQ(via->GetMaxTableSize(), 1);
    for (int index = 0; index <= 9; ++index)
        EXPECT_FALSE(via->IsObjFuncSupported(index)) << index;
}

// Pins the rows that ComputeEffectiveProps copies from. In both tables row 2 is the custom one; it
// repeats the numbers of row 1, yet choosing it leaves a set's own values alone, as
// MaterialRowsOverwriteOnlyTableValues checks. An index outside the table gives null, so callers
// must test the pointer.
TEST(CProps_THVTest, MaterialTables)
{
    const struct
    {
        const TViaMaterial* row;
        unsigned int nameId;
        double conductivity;
        double density;
        double heatCapacity;
    } rows[] = {
        {GetViaPlatingMaterial(0), 1373, 398.085, 9000.784, 385.0217},
        {GetViaPlatingMaterial(1), 1374, 83.0, 8000.0, 400.0},
        {GetViaPlatingMaterial(2), 1715, 83.0, 8000.0, 400.0},
        {GetViaFillMaterial(0), 1371, 0.0, 0.0, 0.0},
        {GetViaFillMaterial(1), 1372, 57.1166, 16885.07, 167.479},
        {GetViaFillMaterial(2), 1715, 57.1166, 16885.07, 167.479},
    };
    for (const auto& r : rows)
    {
        ASSERT_NE(r.row, nullptr);
        SCOPED_TRACE(r.nameId);
        EXPECT_EQ(r.row->nameId, r.nameId);
        EXPECT_EQ(r.row->conductivity, r.conductivity);
        EXPECT_EQ(r.row->density, r.density);
        EXPECT_EQ(r.row->heatCapacity, r.heatCapacity);
    }
    EXPECT_EQ(GetViaPlatingMaterial(-1), nullptr);
    EXPECT_EQ(GetViaPlatingMaterial(3), nullptr);
    EXPECT_EQ(GetViaFillMaterial(3), nullptr);
}

// Trace of "defaults", where 100 holes cover 5.067 % of the patch: 1.548 % plating, 3.519 % core,
// the rest board. Through the plane these shares weight the conductivities: 0.01548 * 398.085 +
// 0.03519 * 0.0254 (air) + 0.94933 * 0.3 = 6.449. Density and specific heat use the same area
// shares, so the specific heat is not weighted by mass.
TEST(CProps_THVTest, EffectiveValuesOnBoard)
{
    // Expected values follow the rules by hand: areas of holes, plating, fill, air and board;
    // in the plane one row of sqrt(N) vias in series (plating, core, board) beside plain board.
    // The default patch lies well below the plating's 398: air in unfilled holes insulates.
    const struct
    {
        const char* name;
        // The areas count each via, while the row in the plane takes the whole part of the root.
        // Ten vias give rows of 3, so 3 * 0.3048 = 0.9144 mm of the width is holes, but ten holes
        // still enter the through-plane value.
        int viaCount;
        double platingThickness;
        int platingRow;
        int fillRow;
        // Share of the hole core that is filled; air takes the rest. At 50 percent with a fill of
        // 10, the core conducts 0.5 * 10 + 0.5 * 0.0254 = 5.0127, and this mixed value serves both
        // in the plane and through it.
        double fillPercent;
        // Heat in the row runs along the width, and the row's share of the patch is measured on
        // the length. For "defaults" ten vias span 3.048 mm of 12 mm: plating, air core and board
        // in series give 0.0924, the row's share is 0.254, and 0.254 * 0.0924 + 0.746 * 0.3 =
        // 0.2473.
        double width;
        double length;
        // The series path uses the board's x conductivity and the plain board beside it the y one.
        // In "half custom fill" the row gives 0.6936 with x = 0.5, its share is 3.048 / 20 =
        // 0.1524, and 0.1524 * 0.6936 + 0.8476 * 0.4 = 0.4447.
        TPcbBoardProps board;
        // When the holes need more room than the patch has, the board share is zero and the shares
        // refer to the hole area. In the 2 mm patch the plating then takes 1 - (5/6)^2 = 11/36,
        // and 11/36 * 398.085 + 25/36 * 0.0254 = 121.65.
        TExpected expected;
    } cases[] = {
        // clang-format off
        {"defaults", 100, 2.54e-5, 0, 0, 0.0, 0.012, 0.012, kFr4,
         {0.24727481549266714, 6.449134537379933, 1278.5940233425365, 876.8052638153443}},
        {"solder filled", 100, 2.54e-5, 0, 1, 100.0, 0.012, 0.012, kFr4,
         {0.3257884176411526, 8.45806078950848, 1872.703968141833, 847.264182595941}},
        {"half custom fill", 100, 2.54e-5, 1, kViaMaterialCustom, 50.0, 0.01, 0.02,
         Board(0.5, 0.4, 0.2, 1900.0, 1100.0),
         {0.44474975986440196, 1.2449498981566287, 1983.2165692921817, 1083.4179977465344}},
        {"ten vias, three per row", 10, 2.54e-5, 0, 1, 25.0, 0.005, 0.004, kFr4,
         {0.315019424517216, 5.088983592296688, 1363.5274868704996, 872.3823953275554}},
        {"patch smaller than a row", 100, 2.54e-5, 0, 0, 0.0, 0.002, 0.002, kFr4,
         {0.030479611046826383, 121.65472222222226, 2751.0728888888893, 816.951075}},
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_THV via;
        via.SetViaCount(c.viaCount);
        via.SetPlatingThickness(c.platingThickness);
        via.SetPlatingMaterial(c.platingRow);
        via.SetFillMaterial(c.fillRow);
        via.SetFillPercent(c.fillPercent);
        // Set for each case, but they count only where the fill row is custom: rows 0 and 1
        // replace them with table values during the computation.
        via.SetFillConductivity(10.0);
        via.SetFillDensity(5000.0);
        via.SetFillHeatCapacity(500.0);
        via.ComputeEffectiveProps(c.width, c.length, c.board);
        ExpectEffective(via, c.expected);
        EXPECT_EQ(via.GetInitialTemperature(), 293.15) << "the board's block is no solid block";
    }
}

// The three calls run on one set, so each starts from the temperature the last one left. Only a
// negative board temperature means "none": 310 is taken over, -1 leaves the 310 in place, and 0 is
// a real value that replaces it. A check for "greater than zero" would fail the last step.
TEST(CProps_THVTest, InitialTemperatureFromBoard)
{
    CProps_THV via;
    via.SetInitialTemperature(250.0);
    via.ComputeEffectiveProps(0.012, 0.012, Board(0.3, 0.3, 0.3, 1200.0, 880.0, 310.0));
    EXPECT_EQ(via.GetInitialTemperature(), 310.0);
    via.ComputeEffectiveProps(0.012, 0.012, Board(0.3, 0.3, 0.3, 1200.0, 880.0, -1.0));
    EXPECT_EQ(via.GetInitialTemperature(), 310.0);
    via.ComputeEffectiveProps(0.012, 0.012, Board(0.3, 0.3, 0.3, 1200.0, 880.0, 0.0));
    EXPECT_EQ(via.GetInitialTemperature(), 0.0);
}

TEST(CProps_THVTest, HolesWithoutArea)
{
    // Without hole area the hole core is air with no share: no 0/0, and the values stay those
    // of the parts that are there.
    const TPcbBoardProps board = Board(0.5, 0.4, 0.2, 1900.0, 1100.0);
    // In the plane, plain board gives 0.4, the board's y value, and not 0.5 or a mean of the two:
    // with no row of vias, only the board beside the row is left.
    const TExpected plainBoard = {0.4, 0.2, 1900.0, 1100.0};
    // Solid copper pins of 0.3048 mm, 100 of them, in a 12 mm square.
    const TExpected solidPins = {0.46856851419702994, 20.36113053207079, 2259.8020360255846,
                                 1063.7715147997585};
    const struct
    {
        const char* name;
        // A negative count acts as zero. Used as it is, it would give negative areas and the root
        // of a negative number.
        int viaCount;
        // Half the default diameter is 0.1524 mm. Thicker plating is held to that radius, so 0.2
        // mm gives the same solid pins and no hole core of negative radius.
        double platingThickness;
        TExpected expected;
    } cases[] = {
        {"no vias", 0, 2.54e-5, plainBoard},
        {"negative via count", -5, 2.54e-5, plainBoard},
        {"plating of the radius", 100, 0.0001524, solidPins},
        {"plating above the radius", 100, 0.0002, solidPins},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_THV via;
        via.SetViaCount(c.viaCount);
        via.SetPlatingThickness(c.platingThickness);
        // A fill is set although no case has a core to hold it. If its share leaked into the
        // result, the values would move away from plain board or solid copper.
        via.SetFillPercent(40.0);
        via.SetFillMaterial(1);
        via.ComputeEffectiveProps(0.012, 0.012, board);
        ExpectEffective(via, c.expected);
    }

    // A patch of no area on no vias takes the board's values.
    CProps_THV empty;
    // Both the patch area and the hole area are zero here, so dividing one by the other has no
    // answer; the board's values must come from a separate path.
    empty.SetViaCount(0);
    empty.ComputeEffectiveProps(0.0, 0.0, board);
    ExpectEffective(empty, plainBoard);
}

// ComputeEffectiveProps is what copies a known row into the set, with or without a board. The
// custom row and unknown rows, here 7 and -1, leave the numbers the user entered.
TEST(CProps_THVTest, MaterialRowsOverwriteOnlyTableValues)
{
    const struct
    {
        const char* name;
        int platingRow;
        int fillRow;
        double plating[3];
        double fill[3];
    } cases[] = {
        {"table rows", 1, 1, {83.0, 8000.0, 400.0}, {57.1166, 16885.07, 167.479}},
        {"pure copper, no fill", 0, 0, {398.085, 9000.784, 385.0217}, {0.0, 0.0, 0.0}},
        {"custom", kViaMaterialCustom, kViaMaterialCustom, {1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}},
        {"unknown rows count as custom", 7, -1, {1.0, 2.0, 3.0}, {4.0, 5.0, 6.0}},
    };
    for (const auto& c : cases)
    {
        for (const bool onBoard : {false, true})
        {
            SCOPED_TRACE(std::string(c.name) + (onBoard ? " on a board" : " without board"));
            CProps_THV via;
            via.SetPlatingMaterial(c.platingRow);
            via.SetFillMaterial(c.fillRow);
            // The single values are set after the rows and still end up as the table's, which
            // shows that the computation applies the row and not the setter of the row.
            via.SetPlatingConductivity(1.0);
            via.SetPlatingDensity(2.0);
            via.SetPlatingHeatCapacity(3.0);
            via.SetFillConductivity(4.0);
            via.SetFillDensity(5.0);
            via.SetFillHeatCapacity(6.0);
            if (onBoard)
                via.ComputeEffectiveProps(0.012, 0.012, kFr4);
            else
                via.ComputeEffectiveProps(0.012, 0.012, nullptr);
            EXPECT_EQ(via.GetPlatingConductivity(), c.plating[0]);
            EXPECT_EQ(via.GetPlatingDensity(), c.plating[1]);
            EXPECT_EQ(via.GetPlatingHeatCapacity(), c.plating[2]);
            EXPECT_EQ(via.GetFillConductivity(), c.fill[0]);
            EXPECT_EQ(via.GetFillDensity(), c.fill[1]);
            EXPECT_EQ(via.GetFillHeatCapacity(), c.fill[2]);
        }
    }
}

// Without board values there is nothing to mix, so the plating's values are taken directly and the
// via count plays no part. The temperature also goes back to the default, 330 to 293.15, unlike a
// board that gives no temperature, which leaves it alone.
TEST(CProps_THVTest, WithoutBoardTheValuesAreThePlatings)
{
    CProps_THV via;
    via.SetPlatingMaterial(kViaMaterialCustom);
    via.SetPlatingConductivity(200.0);
    via.SetPlatingDensity(7000.0);
    via.SetPlatingHeatCapacity(450.0);
    via.SetInitialTemperature(330.0);
    via.ComputeEffectiveProps(0.005, 0.007, nullptr);
    ExpectEffective(via, {200.0, 200.0, 7000.0, 450.0});
    EXPECT_EQ(via.GetInitialTemperature(), 293.15);
}

/// Board values for every board group it is asked about, or none.
class CFakeBoardPropsQuery : public IPcbBoardPropsQuery
{
public:
    // Fills `props` even when it answers false. A caller that used the values without looking at
    // the answer would get board results where the tests expect the plating's.
    bool GetBoardProps(const CNodeObj& boardGroup, TPcbBoardProps& props) const override
    {
        m_pAsked = &boardGroup;
        props = m_board;
        return m_bAnswers;
    }

    TPcbBoardProps m_board = kFr4;
    bool m_bAnswers = true;
    // Mutable because the query method is const. It borrows the group last asked about; null means
    // nobody asked since it was last cleared.
    mutable const CNodeObj* m_pAsked = nullptr;
};

// Walks through three states on one set: no query registered, a query that answers, and a query
// that refuses. The last step must also replace the board values of the step before, so a failed
// query may not simply leave the old result.
TEST(CProps_THVTest, BoardValuesFromTheBoardGroup)
{
    const ObjRefHolder<CGroupObj> boardGroup(new CGroupObj);
    const TExpected onFr4 = {0.24727481549266714, 6.449134537379933, 1278.5940233425365,
                             876.8052638153443};
    const TExpected plating = {398.085, 398.085, 9000.784, 385.0217};

    CProps_THV via;
    via.ComputeEffectiveProps(0.012, 0.012, boardGroup.Get());
    ExpectEffective(via, plating);

    CFakeBoardPropsQuery query;
    // Declared after the query, so it is destroyed first and the registration ends while the query
    // still exists. Keep this order in the other tests that register a local object.
    const TScopedRegistration<IPcbBoardPropsQuery> registration(query);
    via.ComputeEffectiveProps(0.012, 0.012, boardGroup.Get());
    EXPECT_EQ(query.m_pAsked, boardGroup.Get());
    ExpectEffective(via, onFr4);

    query.m_bAnswers = false;
    via.ComputeEffectiveProps(0.012, 0.012, boardGroup.Get());
    ExpectEffective(via, plating);
}

// ApplySize changes the box as soon as one requested side reaches the minimum, and raises the
// other sides to it. If no side reaches it, the box keeps its old size. NaN counts as below the
// minimum, since NaN >= min is false.
TEST(CProps_THVTest, MinimumSizeAndApplySize)
{
    const double min = GetMinObjectSize();
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    CProps_THV via;
    ASSERT_TRUE(via.GetMinimumSize(x, y, z));
    EXPECT_EQ(x, min);
    EXPECT_EQ(y, min);
    EXPECT_EQ(z, min);

    const TPoint3D before = {0.01, 0.02, 0.003};
    const struct
    {
        const char* name;
        TPoint3D requested;
        TPoint3D result;
    } cases[] = {
        {"all at or above the minimum", {0.004, min, 0.002}, {0.004, min, 0.002}},
        {"x below", {min / 2, 0.005, 0.001}, {min, 0.005, 0.001}},
        {"x not a number", {kNaN, 0.005, 0.001}, {min, 0.005, 0.001}},
        {"only z reaches", {-1.0, 0.0, 0.001}, {min, min, 0.001}},
        {"all below: nothing", {0.0, -1.0, min / 2}, before},
        {"none a number: nothing", {kNaN, kNaN, kNaN}, before},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGeom_Box box;
        box.SetSize(before);
        via.ApplySize(c.requested, nullptr, &box);
        TPoint3D size;
        box.GetSize(size);
        EXPECT_EQ(size.x, c.result.x);
        EXPECT_EQ(size.y, c.result.y);
        EXPECT_EQ(size.z, c.result.z);
    }
    // With no box there is nothing to resize; the call must simply return.
    via.ApplySize({0.01, 0.01, 0.01}, nullptr, nullptr);
}

// Drives the whole path: SetSize on a component reaches its property set, which finds the board
// group through the PCB object, queries the board values and recomputes.
TEST(CProps_THVTest, NewSizeInsidePcbRecomputes)
{
    CPcbBoardAccess access;
    const TScopedRegistration<IPcbBoardAccess> accessRegistration(access);
    CFakeBoardPropsQuery query;
    const TScopedRegistration<IPcbBoardPropsQuery> queryRegistration(query);

    // The component sits in a group inside the PCB object, beside the board group.
    const ObjRefHolder<CNewPcbObj> pcb(new CNewPcbObj);
    // The raw pointers are handed to the tree and the component and are not deleted here; `pcb`
    // keeps the whole structure alive for the checks that follow.
    CGroupObj* vias = new CGroupObj;
    pcb->AddChild(vias);
    CCompObj* component = new CCompObj;
    vias->AddChild(component);
    component->SetGeometry(new CGeom_Box);
    CProps_THV* via = new CProps_THV;
    component->SetProps(via);

    // Comes after the geometry, the property set and the place in the tree are in order, because
    // this call sets off the recomputation. The 12 mm square gives the "defaults" numbers; the
    // thickness of 1.6 mm does not enter them.
    component->SetSize({0.012, 0.012, 0.0016});
    // The fake answers for any group it is given, so only this pointer shows that the board group
    // was asked about and not the group holding the component.
    EXPECT_EQ(query.m_pAsked, pcb->GetBoardGroup());
    ExpectEffective(
        *via, {0.24727481549266714, 6.449134537379933, 1278.5940233425365, 876.8052638153443});
    EXPECT_EQ(component->GetSize().x, 0.012);

    // Outside a PCB object the values stay as they are.
    CCompObj loose;
    loose.SetGeometry(new CGeom_Box);
    CProps_THV* looseVia = new CProps_THV;
    loose.SetProps(looseVia);
    // Cleared so that the null check below speaks for the loose component and not for the call
    // before it.
    query.m_pAsked = nullptr;
    loose.SetSize({0.012, 0.012, 0.0016});
    EXPECT_EQ(query.m_pAsked, nullptr);
    EXPECT_EQ(looseVia->GetEffectiveConductivity(0), 398.085);
}

TEST(CProps_THVTest, Accessors)
{
    CProps_THV via;
    TObjRef<IScalarProp> scalar;
    ASSERT_TRUE(via.GetTemperatureProp(scalar));
    scalar->Set(280.0);
    EXPECT_EQ(via.GetInitialTemperature(), 280.0);
    ASSERT_TRUE(via.GetDensityProp(scalar));
    scalar->Set(3000.0);
    EXPECT_EQ(via.GetEffectiveDensity(), 3000.0);
    // The answer is false, yet the accessor is filled in. `scalar` still held the density
    // accessor, so the write of 600 that arrives in the specific heat is what proves it was
    // replaced.
    EXPECT_FALSE(via.GetHeatCapacityProp(scalar));
    ASSERT_TRUE(scalar) << "handed out all the same";
    scalar->Set(600.0);
    EXPECT_EQ(via.GetEffectiveHeatCapacity(), 600.0);
    TObjRef<IScalarPropConst> constant;
    EXPECT_FALSE(static_cast<const CProps_THV&>(via).GetHeatCapacityProp(constant));
    ASSERT_TRUE(constant);
    EXPECT_EQ(constant->Get(), 600.0);
    EXPECT_FALSE(via.GetThicknessProp(scalar));
    EXPECT_FALSE(HasEmissivityProp(via));
    EXPECT_FALSE(HasHeatPowerProp(via));

    const struct
    {
        const char* name;
        double k[3];
        bool smallest;
        // The answer tells whether a usable value was found, not whether `k` was filled: with
        // three zeros the smallest search answers false but still hands out an accessor reading 0.
        bool answer;
        double value;
    } cases[] = {
        {"largest", {1.0, 2.0, 3.0}, false, true, 3.0},
        {"smallest", {1.0, 2.0, 3.0}, true, true, 1.0},
        {"smallest skips zero", {0.0, 2.0, 0.5}, true, true, 0.5},
        {"all zero, smallest", {0.0, 0.0, 0.0}, true, false, 0.0},
        {"x not a number, largest", {kNaN, 2.0, 1.0}, false, true, 2.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int axis = 0; axis < 3; ++axis)
            via.SetEffectiveConductivity(axis, c.k[axis]);
        TObjRef<IScalarPropConst> k;
        EXPECT_EQ(static_cast<const CProps_THV&>(via).GetConductivityProp(k, c.smallest), c.answer);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->Get(), c.value);
    }
    TObjRef<IScalarProp> k;
    // The last case left NaN, 2 and 1, so these two writes make it 1, 2 and 5. The accessor writes
    // to the axis it picked, here z.
    via.SetEffectiveConductivity(0, 1.0);
    via.SetEffectiveConductivity(2, 5.0);
    ASSERT_TRUE(via.GetConductivityProp(k, false));
    k->Set(9.0);
    EXPECT_EQ(via.GetEffectiveConductivity(2), 9.0) << "z was the largest";
}

// Types 10, 11 and 12 read the effective conductivity along x, y and z, so 11 gives 2.5. They are
// read-only and also report as unsupported: GetParamValue can succeed where IsParamSupported says
// no.
TEST(CProps_THVTest, Parameters)
{
    CProps_THV via;
    via.SetEffectiveConductivity(0, 1.5);
    via.SetEffectiveConductivity(1, 2.5);
    via.SetEffectiveConductivity(2, 3.5);
    const double expected[] = {1.5, 2.5, 3.5};
    for (int type = 0; type <= 14; ++type)
    {
        SCOPED_TRACE(type);
        EXPECT_FALSE(via.IsParamSupported(type));
        EXPECT_FALSE(via.SetParamValue(type, 1.0));
        double value = 0.0;
        const bool conductivity = type >= 10 && type <= 12;
        EXPECT_EQ(via.GetParamValue(type, value), conductivity);
        if (conductivity)
        {
            EXPECT_EQ(value, expected[type - 10]);
        }
    }
    // The loop tried to write 1.0 to each type; x still at 1.5 shows that the refused write to
    // type 10 changed nothing.
    EXPECT_EQ(via.GetEffectiveConductivity(0), 1.5);
}

TEST(CProps_THVTest, Dialogs)
{
    CFakePropsDialogs dialogs;
    const TScopedRegistration<IPropsDialogs> registration(dialogs);
    CProps_THV via;
    EXPECT_FALSE(via.EditPropertiesDialog(nullptr, nullptr, nullptr));
    EXPECT_EQ(dialogs.m_pProps, nullptr) << "the modal dialog needs the int of the other call";
    EXPECT_TRUE(via.EditPropertiesDialogWith(nullptr, nullptr, nullptr, 3));
    EXPECT_EQ(dialogs.m_pProps, &via);
    EXPECT_EQ(via.CreatePropertiesDialog(nullptr, nullptr, nullptr), dialogs.m_pWindow);
}

TEST(CProps_THVTest, EqualityAndCopies)
{
    using Change = void (*)(CProps_THV&);
    const struct
    {
        const char* name;
        Change change;
        bool equal;
    } cases[] = {
        {"via diameter", [](CProps_THV& v) { v.SetViaDiameter(0.0004); }, false},
        {"plating thickness", [](CProps_THV& v) { v.SetPlatingThickness(3e-5); }, false},
        {"via count", [](CProps_THV& v) { v.SetViaCount(64); }, false},
        {"plating conductivity", [](CProps_THV& v) { v.SetPlatingConductivity(1); }, false},
        {"plating density", [](CProps_THV& v) { v.SetPlatingDensity(1); }, false},
        {"plating specific heat", [](CProps_THV& v) { v.SetPlatingHeatCapacity(1); }, false},
        {"plating row", [](CProps_THV& v) { v.SetPlatingMaterial(1); }, false},
        {"fill conductivity", [](CProps_THV& v) { v.SetFillConductivity(1); }, false},
        {"fill density", [](CProps_THV& v) { v.SetFillDensity(1); }, false},
        {"fill specific heat", [](CProps_THV& v) { v.SetFillHeatCapacity(1); }, false},
        {"fill percent", [](CProps_THV& v) { v.SetFillPercent(10); }, false},
        {"fill row", [](CProps_THV& v) { v.SetFillMaterial(2); }, false},
        {"effective x", [](CProps_THV& v) { v.SetEffectiveConductivity(0, 1); }, false},
        {"effective z", [](CProps_THV& v) { v.SetEffectiveConductivity(2, 1); }, false},
        {"effective density", [](CProps_THV& v) { v.SetEffectiveDensity(1); }, false},
        {"initial temperature", [](CProps_THV& v) { v.SetInitialTemperature(300); }, false},
        // Its accessor answers false, so the comparison passes it by.
        {"effective specific heat", [](CProps_THV& v) { v.SetEffectiveHeatCapacity(1); }, true},
    };
    const CProps_THV reference;
    EXPECT_TRUE(reference.IsEqual(CProps_THV()));
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CProps_THV changed;
        c.change(changed);
        EXPECT_EQ(reference.IsEqual(changed), c.equal);
        // Checked both ways round so that equality cannot depend on which set is asked.
        EXPECT_EQ(changed.IsEqual(reference), c.equal);
    }

    CProps_THV nan;
    // Members are compared by value, so a set holding NaN is not even equal to itself. Code that
    // uses IsEqual to detect a change will see one each time.
    nan.SetFillPercent(kNaN);
    EXPECT_FALSE(nan.IsEqual(nan));
    const ObjRefHolder<CModelProps> other(CreateModelProps(PROPS_TEC));
    EXPECT_FALSE(reference.IsEqual(*other));

    // Copies take every member as it is, with no recomputation.
    CProps_THV source;
    // Row 1 with a conductivity of 5 does not match the table's 83, and a count of -3 would act as
    // zero in a computation. A copy that recomputed or tidied its members would lose these values.
    source.SetPlatingMaterial(1);
    source.SetPlatingConductivity(5.0);
    source.SetEffectiveHeatCapacity(12.0);
    source.SetViaCount(-3);
    const ObjRefHolder<CModelProps> clone(source.Clone());
    const auto* cloned = DynamicDowncast<CProps_THV>(clone.Get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_NE(cloned, &source);
    EXPECT_TRUE(cloned->IsEqual(source));
    EXPECT_EQ(cloned->GetPlatingConductivity(), 5.0);
    // Needs its own check, because IsEqual passes over the effective specific heat.
    EXPECT_EQ(cloned->GetEffectiveHeatCapacity(), 12.0);
    CProps_THV copy;
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.IsEqual(source));
    EXPECT_EQ(copy.GetEffectiveHeatCapacity(), 12.0);
    copy.CopyFrom(*other);
    EXPECT_TRUE(copy.IsEqual(source)) << "another kind copies nothing";
}

/// A set as the newest form stores it.
CProps_THV StoredVia()
{
    CProps_THV via;
    via.SetViaDiameter(0.0005);
    via.SetPlatingThickness(3e-5);
    via.SetPlatingConductivity(200.0);
    via.SetFillConductivity(20.0);
    via.SetEffectiveConductivity(0, 0.5);
    via.SetEffectiveConductivity(1, 0.6);
    via.SetEffectiveConductivity(2, 7.0);
    via.SetEffectiveDensity(1500.0);
    via.SetEffectiveHeatCapacity(870.0);
    via.SetInitialTemperature(305.0);
    via.SetPlatingDensity(8500.0);
    via.SetPlatingHeatCapacity(390.0);
    via.SetFillDensity(9000.0);
    via.SetFillHeatCapacity(200.0);
    via.SetViaCount(49);
    via.SetFillPercent(30.0);
    via.SetPlatingMaterial(kViaMaterialCustom);
    via.SetFillMaterial(1);
    return via;
}

// Builds the newest form by hand, so a change in the order of the stored members fails the test
// even if reading and writing change together. The schema and the base class name can be varied to
// make archives that must be refused.
Bytes NewestBytes(std::uint16_t schema = 2, const char* base = "CModelProps")
{
    const Bytes head = Cat({NewClass("CProps_THV", schema), NewClass(base, 0)});
    const Bytes doubles = Cat({Dbl(0.0005), Dbl(3e-5), Dbl(200.0), Dbl(20.0), Dbl(0.5), Dbl(0.6),
                               Dbl(7.0), Dbl(1500.0), Dbl(870.0), Dbl(305.0), Dbl(8500.0),
                               Dbl(390.0), Dbl(9000.0), Dbl(200.0)});
    // Via count, fill percent, plating row and fill row come last, after the fourteen doubles. The
    // 2 is the custom row.
    return Cat({head, doubles, Int(49), Dbl(30.0), Int(2), Int(1)});
}

/// An old form with a via array of `countX` by `countY`.
Bytes OldBytes(std::uint16_t schema, std::int32_t countX, std::int32_t countY)
{
    // Between the plating thickness and the two counts stand two doubles, 0.001 and 0.002, that
    // the newest form no longer has. They must be read past to reach the counts.
    Bytes bytes = Cat({NewClass("CProps_THV", schema), NewClass("CModelProps", 0), Dbl(0.0005),
                       Dbl(3e-5), Dbl(0.001), Dbl(0.002), Int(countX), Int(countY), Dbl(200.0),
                       Dbl(20.0), Dbl(0.5), Dbl(0.6), Dbl(7.0)});
    // Schema 0 ends after the three effective conductivities; these seven doubles came with schema
    // 1.
    if (schema >= 1)
        bytes = Cat({bytes, Dbl(1500.0), Dbl(870.0), Dbl(305.0), Dbl(8500.0), Dbl(390.0),
                     Dbl(9000.0), Dbl(200.0)});
    return bytes;
}

// Reading must give back what was stored without computing anything. The expected sets for the old
// forms start from StoredVia and change only what those forms lack or hold differently.
TEST(CProps_THVTest, ArchiveForms)
{
    const CProps_THV stored = StoredVia();
    EXPECT_EQ(StoreProps(stored), NewestBytes());
    const ObjRefHolder<CProps_THV> newest = ReadProps<CProps_THV>(NewestBytes());
    ASSERT_TRUE(newest);
    EXPECT_TRUE(newest->IsEqual(stored));
    EXPECT_EQ(newest->GetEffectiveHeatCapacity(), 870.0) << "stored values are not recomputed";
    EXPECT_EQ(newest->GetFillConductivity(), 20.0) << "the fill row is not applied on reading";

    // Schema 1: the via array's counts multiply; no fill, both materials custom.
    CProps_THV schema1 = StoredVia();
    schema1.SetViaCount(120);
    schema1.SetFillPercent(0.0);
    // Custom rows keep the stored material numbers: with a table row, the next computation would
    // overwrite the plating conductivity of 200 that was read.
    schema1.SetFillMaterial(kViaMaterialCustom);
    const ObjRefHolder<CProps_THV> read1 = ReadProps<CProps_THV>(OldBytes(1, 12, 10));
    ASSERT_TRUE(read1);
    EXPECT_EQ(read1->GetViaCount(), 120);
    EXPECT_EQ(read1->GetPlatingMaterial(), kViaMaterialCustom);
    EXPECT_EQ(read1->GetFillMaterial(), kViaMaterialCustom);
    EXPECT_TRUE(read1->IsEqual(schema1));
    EXPECT_EQ(read1->GetEffectiveHeatCapacity(), 870.0);

    // Schema 0 also lacks the densities, specific heats and initial temperature.
    CProps_THV schema0 = schema1;
    // A via array of 0 by 7 gives 0 vias and is still a valid archive; only negative or too large
    // arrays are refused.
    schema0.SetViaCount(0);
    schema0.SetInitialTemperature(293.15);
    schema0.SetPlatingDensity(9000.784);
    schema0.SetEffectiveDensity(9000.784);
    schema0.SetPlatingHeatCapacity(385.0217);
    schema0.SetFillDensity(0.0);
    schema0.SetFillHeatCapacity(0.0);
    const ObjRefHolder<CProps_THV> read0 = ReadProps<CProps_THV>(OldBytes(0, 0, 7));
    ASSERT_TRUE(read0);
    EXPECT_TRUE(read0->IsEqual(schema0));
    // Checked apart from IsEqual, which skips this member. Schema 0 has no value for it, so it
    // stays at the default.
    EXPECT_EQ(read0->GetEffectiveHeatCapacity(), 385.0217);
    EXPECT_EQ(read0->GetEffectiveConductivity(2), 7.0);
}

// Each kind of damage must raise its own cause. The array of 65536 by 65536 has 2^32 vias, which a
// 32-bit count cannot hold; cut down to 32 bits it would read as 0 vias, so the product has to be
// checked before it is stored.
TEST(CProps_THVTest, DamagedOrNewerArchives)
{
    // Takes bytes off the end; `count` must not exceed the size, or the subtraction wraps round.
    // One byte breaks the last integer, eight remove a whole double.
    const auto cutShort = [](Bytes bytes, std::size_t count)
    {
        bytes.resize(bytes.size() - count);
        return bytes;
    };
    const struct
    {
        const char* name;
        Bytes bytes;
        int cause;
    } cases[] = {
        {"newer schema", NewestBytes(3), CArchiveException::badSchema},
        {"other base class", NewestBytes(2, "CProps_TEC"), CArchiveException::badClass},
        {"cut short", cutShort(NewestBytes(), 1), CArchiveException::endOfFile},
        {"old form cut short", cutShort(OldBytes(1, 2, 2), 8), CArchiveException::endOfFile},
        {"via array too large", OldBytes(1, 65536, 65536), CArchiveException::genericException},
        {"negative via array", OldBytes(0, -2, 3), CArchiveException::genericException},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadFailure<CProps_THV>(c.bytes), c.cause);
    }

    // A set read over with a damaged body keeps what it held.
    const Bytes newest = cutShort(NewestBytes(), 4);
    // Serialize is called directly on an existing set, so the class record that normally leads to
    // creating the object is left out; the body starts with the record of the base class.
    const Bytes body(newest.begin() + static_cast<long>(NewClass("CProps_THV", 2).size()),
                     newest.end());
    CProps_THV via;
    via.SetViaCount(9);
    const auto read = [&](CArchive& ar) { via.Serialize(ar); };
    EXPECT_THROW(Load(body, read, false), CArchiveException);
    EXPECT_EQ(via.GetViaCount(), 9);
    EXPECT_EQ(via.GetViaDiameter(), 0.0003048);
}
} // namespace
