// The LED: its block and heat for a constant and a tabulated voltage (the probe at the
// junction driving the heat), the efficiency at and beyond its limits, sizes, and the archive
// form old and new.
#include "objects/parametric/CLedLayout.h"
#include "objects/parametric/CLedObj.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "model/props/CDependentPropObjImpl.h"
#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/shapes/CCompGeom.h"

#include "foundation/CPieceLinearFunc.h"

#include "platform/CArchiveException.h"

#include "tests/check/SessionLogRecorder.h"
#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Makes an LED with default values. Tests that go on to write into the layout must call Regenerate
// before they look at the children.
ObjRefHolder<CLedObj> MakeLed()
{
    ObjRefHolder<CLedObj> led(new CLedObj);
    led->SetName("LED-1");
    led->SetDefaults(nullptr);
    return led;
}

// Gives the LED's live layout, not a copy, so writes through it change the LED. The reference must
// not outlive the LED.
CLedLayout& Layout(CLedObj& led)
{
    return *led.GetLedLayout();
}

/// A voltage table over temperature.
ObjRefHolder<CPieceLinearFunc> VoltageTable()
{
    // The voltage falls from 3.0 to 2.0 over 100 degrees, so the two ends stay distinguishable
    // after scaling.
    Array<CPieceLinearFunc::TPoint> points;
    points.Add({273.15, 3.0});
    points.Add({373.15, 2.0});
    return ObjRefHolder<CPieceLinearFunc>(new CPieceLinearFunc(std::move(points)));
}

// Gives the layout a table and then switches to it. The switch is separate from the table:
// clearing the dependent flag later is enough to return to the constant voltage.
void MakeTabulated(CLedLayout& layout)
{
    const ObjRefHolder<CPieceLinearFunc> table = VoltageTable();
    layout.ForwardVoltage.SetDependenceFunc(table.Get());
    layout.ForwardVoltage.SetDependent(true);
}

/// The block (the last generated child) and its heat source.
CProps_HSx* HeatSource(CLedObj& led, CProps_RES** resistor = nullptr)
{
    // With a tabulated voltage a probe comes before the block, so the block is found from the end.
    // At least one child must have been generated, which the tests assert or set up first.
    CCompObj* block = led.GetChild(led.GetGeneratedCount() - 1)->AsCompObj();
    auto* res = block ? dynamic_cast<CProps_RES*>(block->GetProps()) : nullptr;
    if (resistor)
        *resistor = res;
    ObjRefHolder<CProps_HSx> source;
    // The returned pointer holds no reference of its own, so it is used only while the LED and its
    // block still stand. Null means that the block has no resistor properties or no heat source.
    return res && res->GetHeatSourceProps(source) ? source.Get() : nullptr;
}
} // namespace

// The heat is the electrical power less the share leaving as light: voltage x current x (1 -
// efficiency / 100).
TEST(CLedObjTest, ConstantVoltageGivesOneBlockWithItsHeat)
{
    struct Case
    {
        const char* what;
        double efficiency;
        double current;
        double voltage;
        double heat;
    };
    // At 140 % the light share is taken as 1 and the heat is 0; at -20 % it is taken as 0 and the
    // full 2 V x 0.2 A = 0.4 becomes heat.
    const Case cases[] = {
        {"defaults: 2 V x 0.2 A x 0.75", 25.0, 0.2, 2.0, 0.3},
        {"all light: no heat", 100.0, 0.2, 2.0, 0.0},
        {"no light: all heat", 0.0, 0.35, 3.1, 0.35 * 3.1},
        // Set in memory beyond the limits: taken at the nearer one, never a negative heat.
        {"above 100 %", 140.0, 0.2, 2.0, 0.0},
        {"below 0 %", -20.0, 0.2, 2.0, 0.4},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CLedObj> led = MakeLed();
        CLedLayout& layout = Layout(*led);
        layout.Efficiency = c.efficiency;
        layout.ForwardCurrent = c.current;
        layout.ForwardVoltage.SetIndependentValue(c.voltage);
        led->Regenerate();
        // Asserted before the children are indexed. A constant voltage needs no temperature, so no
        // probe may appear beside the block.
        ASSERT_EQ(led->GetGeneratedCount(), 1);
        const std::vector<TChildRecord> parts = GeneratedChildren(*led);
        EXPECT_EQ(parts[0].name, "LED-1");
        EXPECT_EQ(GeomCodeOf(led->GetChild(0)), GEOM_BOX);
        EXPECT_NEAR(parts[0].box.max.x, 0.003, 1e-15);
        EXPECT_NEAR(parts[0].box.max.z, 0.003, 1e-15);
        CProps_RES* resistor = nullptr;
        CProps_HSx* source = HeatSource(*led, &resistor);
        // HeatSource fills in the resistor on the way to the source, so a source that is not null
        // also means that the resistor can be used below.
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(resistor->GetModelType(), RESISTOR_MODEL_NETWORK);
        EXPECT_DOUBLE_EQ(resistor->GetResistanceJB(), 20.0);
        EXPECT_DOUBLE_EQ(resistor->GetResistanceJC(), 20.0);
        EXPECT_DOUBLE_EQ(resistor->GetResistanceJS(), 0.0);
        EXPECT_EQ(source->GetMode(), HEAT_SOURCE_CONSTANT);
        EXPECT_NEAR(parts[0].power, c.heat, 1e-15);
        EXPECT_GE(parts[0].power, 0.0);
    }
}

// With a table the heat depends on the junction temperature, which is known only while solving.
// The block's power is therefore a function bound to a probe node instead of a fixed number.
TEST(CLedObjTest, TabulatedVoltageAddsTheJunctionProbeThatDrivesTheHeat)
{
    ObjRefHolder<CLedObj> led = MakeLed();
    MakeTabulated(Layout(*led));
    led->Regenerate();
    ASSERT_EQ(led->GetGeneratedCount(), 2);
    const std::vector<TChildRecord> parts = GeneratedChildren(*led);
    EXPECT_EQ(parts[0].name, "Monitor Probe");
    EXPECT_EQ(parts[1].name, "LED-1");
    const CNodeObj* probe = led->GetChild(0);
    EXPECT_EQ(GeomCodeOf(probe), GEOM_POINT);
    // The probe sits at the middle of the default block, half of 0.003 along each axis.
    const TPoint3D at = probe->GetTransform().GetTranslation();
    EXPECT_NEAR(at.x, 0.0015, 1e-15);
    EXPECT_NEAR(at.y, 0.0015, 1e-15);
    EXPECT_NEAR(at.z, 0.0015, 1e-15);

    CProps_HSx* source = HeatSource(*led);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetMode(), HEAT_SOURCE_TEMPERATURE);
    const CDependentPropObjImpl& power = source->GetTemperaturePower();
    EXPECT_TRUE(power.IsDependent());
    // The argument comes from a node plus a constant. With the constant at 0, the table is read at
    // the probe's own temperature.
    EXPECT_EQ(power.GetArgumentMode(), CDependentPropObjImpl::kNodeAndConstant);
    EXPECT_EQ(power.GetConstC(), 0.0);
    EXPECT_EQ(power.GetBoundNode(0), probe);
    // The voltage table scaled by (1 - 0.25) x 0.2 = 0.15; the layout's own table unchanged.
    ASSERT_NE(power.GetFunc(), nullptr);
    ASSERT_EQ(power.GetFunc()->GetCount(), 2);
    EXPECT_DOUBLE_EQ(power.GetFunc()->GetPoints()[0].argument, 273.15);
    // 3.0 x 0.15 = 0.45 at the first point and 2.0 x 0.15 = 0.3 at the second; the temperatures
    // are not scaled.
    EXPECT_DOUBLE_EQ(power.GetFunc()->GetPoints()[0].value, 0.45);
    EXPECT_DOUBLE_EQ(power.GetFunc()->GetPoints()[1].value, 0.3);
    // The scaling must work on a copy. Scaled in place, the voltages would shrink again at each
    // rebuild.
    EXPECT_DOUBLE_EQ(Layout(*led).ForwardVoltage.GetFunc()->GetPoints()[0].value, 3.0);

    // Back to a constant: the probe goes.
    Layout(*led).ForwardVoltage.SetDependent(false);
    led->Regenerate();
    EXPECT_EQ(GeneratedNames(*led), std::vector<std::string>{"LED-1"});
}

TEST(CLedObjTest, SizeLivesInTheLayout)
{
    ObjRefHolder<CLedObj> led = MakeLed();
    // No Regenerate follows, so SetSize must both write the layout and rebuild the block.
    led->SetSize({0.005, 0.002, 0.001});
    EXPECT_TRUE(Layout(*led).Size == (TPoint3D{0.005, 0.002, 0.001}));
    EXPECT_NEAR(GeneratedChildren(*led)[0].box.max.x, 0.005, 1e-15);
    EXPECT_TRUE(led->IsSizeValid({0.001, 0.001, 0.001}));
    // A size of zero is refused just like a negative one, and one bad axis is enough to refuse the
    // whole size.
    EXPECT_FALSE(led->IsSizeValid({0.001, 0.0, 0.001}));
    EXPECT_FALSE(led->IsSizeValid({-0.001, 0.001, 0.001}));
}

TEST(CLedObjTest, ArchiveFormAndTheOlderSchema)
{
    // Both forms of the voltage are stored, since a table adds an object to the archive and a
    // probe to the children.
    for (const bool tabulated : {false, true})
    {
        SCOPED_TRACE(tabulated);
        ObjRefHolder<CLedObj> led = MakeLed();
        Layout(*led).RJunctionSide = 7.0;
        Layout(*led).ModelKind = 1;
        if (tabulated)
            MakeTabulated(Layout(*led));
        led->Regenerate();
        const Bytes stored = StoreObject(led.Get());
        const ObjRefHolder<CLedObj> read = LoadObject<CLedObj>(stored);
        ASSERT_TRUE(read);
        ASSERT_NE(read->GetLedLayout(), nullptr);
        EXPECT_TRUE(read->GetLedLayout()->IsEqual(Layout(*led)));
        // Regenerate is not called on the loaded LED, so its parts must be in place once loading
        // ends.
        EXPECT_EQ(GeneratedNames(*read), GeneratedNames(*led));
        EXPECT_EQ(StoreObject(read.Get()), stored);
    }

    // Schema 0 has no junction-to-side resistance: no side path. Efficiencies outside 0 to
    // 100 % are taken at the nearer limit and said in the session log.
    struct Case
    {
        unsigned int schema;
        double efficiency;
        double taken;
        // 1e10 is so large a resistance that practically no heat takes this path.
        double side;
        bool logged;
    };
    const Case cases[] = {
        {0, 30.0, 30.0, 1e10, false},
        {1, 30.0, 30.0, 4.0, false},
        {1, 150.0, 100.0, 4.0, true},
        {0, -5.0, 0.0, 1e10, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.schema << " " << c.efficiency);
        CSessionLogRecorder log;
        CByteBuilder bytes;
        bytes.NewClass("CLedLayout", static_cast<std::uint16_t>(c.schema))
            .NewClass("CObjLayout", 0);
        const std::uint8_t constant = 0;
        // The values follow in reading order: the size, the model kind, then three doubles of
        // which the second is the junction-to-case resistance and the third the current.
        bytes.Doubles({0.004, 0.005, 0.002}).Int(1).Doubles({10.0, 12.0, 0.35});
        // The voltage takes up a byte of 0, the constant 2.8 and a zero word; the efficiency comes
        // right after it.
        bytes.Raw(&constant, 1).Double(2.8).Word(0).Double(c.efficiency);
        // The side resistance is the last value and belongs to schema 1 only. Written for schema
        // 0, it would be left over after the layout has been read.
        if (c.schema >= 1)
            bytes.Double(4.0);
        const ObjRefHolder<CLedLayout> old = LoadObject<CLedLayout>(bytes.Get());
        ASSERT_TRUE(old);
        EXPECT_TRUE(old->Size == (TPoint3D{0.004, 0.005, 0.002}));
        EXPECT_EQ(old->ModelKind, 1);
        EXPECT_DOUBLE_EQ(old->RJunctionCase, 12.0);
        EXPECT_DOUBLE_EQ(old->ForwardCurrent, 0.35);
        EXPECT_DOUBLE_EQ(old->ForwardVoltage.GetIndependentValue(), 2.8);
        EXPECT_DOUBLE_EQ(old->Efficiency, c.taken);
        EXPECT_DOUBLE_EQ(old->RJunctionSide, c.side);
        // An efficiency within the limits must load silently; one outside them gives exactly one
        // line.
        EXPECT_EQ(log.lines.size(), c.logged ? 1u : 0u);
    }

    CByteBuilder wrong;
    // The schema number is valid, so the failure can come only from the class in the base's place.
    wrong.NewClass("CLedLayout", 1).NewClass("CGroupObj", 0);
    EXPECT_EQ(ReadFailure<CLedLayout>(wrong.Get()), CArchiveException::badClass);
}
