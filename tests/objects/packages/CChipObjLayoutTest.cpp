// IC packages: the BGA build against hand computations (ball rings, mixes), the two-resistor
// and DELPHI builds, the package parameters, the stored forms (current and older, damaged
// counts refused) and the compact model's file, arguments and runs of the real resistor-network
// solver and of fake programs that fail.
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_Bga.h"
#include "objects/packages/CChipObjLayout_DEL.h"
#include "objects/packages/CChipObjLayout_RES.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/CCompactModel.h"
#include "objects/packages/PackageParts.h"

#include "tests/objects/packages/PackageTestHost.h"

#include "document/IProgressRunner.h"
#include "document/IUndoHost.h"

#include "model/ActiveDocument.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_RNT.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CProcess.h"
#include "platform/IUiService.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <set>
#include <string>
#include <utility>

namespace
{

// The package must hold a BGA layout, as the result of the cast is dereferenced without a check.
// The reference points to the package's own layout, so writing through it changes the package,
// though its parts follow only after Regenerate.
CChipObjLayout_Bga& Bga(CChipObj& package)
{
    return *dynamic_cast<CChipObjLayout_Bga*>(package.GetLayout());
}

/// The numbers of the balls in placement order that lie on each position, as "x,y" keys.
std::vector<std::pair<double, double>> BallCorners(const CChipObjLayout_Bga& layout)
{
    // Placement order is kept, and pairs of doubles have an ordering, so the result can go
    // straight into a std::set to find positions used twice.
    std::vector<std::pair<double, double>> corners;
    for (const TPoint3D& p : layout.BallPositions())
        corners.push_back({p.x, p.y});
    return corners;
}

TEST(CChipObjLayout_BgaTest, DefaultPackageBuildsItsPartsAndFourRings)
{
    const ObjRefHolder<CChipObj> package = MakePackage(2);
    // The balls count as one generated part because they are gathered in a group. Later tests
    // address the parts by this order: 2 is the substrate, 3 the via block and 6 the balls.
    ASSERT_EQ(package->GetGeneratedCount(), 7);
    const char* names[] = {"Mold", "Die", "Substrate", "Via", "Attach", "Balls Mask", "Balls"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(package->GetChild(i)->GetName(), names[i]);
    const CGroupObj* balls = package->GetChild(6)->AsGroupObj();
    ASSERT_NE(balls, nullptr);
    // On a 20 x 20 matrix the outer rings hold 76, 68, 60 and 52 balls, and together these four
    // make 256.
    EXPECT_EQ(balls->GetChildCount(), 256);
    // The names count from one while the children count from zero.
    EXPECT_EQ(balls->GetChild(255)->GetName(), "Ball 256");
    EXPECT_NEAR(Bga(*package).Thickness, 0.00292, 1e-15);
    EXPECT_NEAR(package->GetSize().z, 0.00292, 1e-15);
    EXPECT_EQ(package->GetKindNameId(), 4914);
    EXPECT_NEAR(package->GetSize().x, 0.027, 1e-15);
    ObjRefHolder<CChipObj> inserted(new CChipObj);
    inserted->SetLayoutKind(2);
    inserted->SetDefaults(nullptr);
    // This package has not been regenerated by the test, so the size must already come from
    // SetLayoutKind followed by SetDefaults.
    EXPECT_NEAR(inserted->GetSize().x, 0.027, 1e-15);
}

TEST(CChipObjLayout_BgaTest, BallsFillRingsFromTheOutsideEachPositionOnce)
{
    // The last column is what fits, not what is asked for. A 3 x 6 matrix has an outer ring of 14
    // and a single column of 4 inside it, making 18. A 1 x 4 column asked for 10 balls takes 4,
    // and a 4 x 4 matrix asked for 100 takes 12 + 4 = 16.
    const struct
    {
        const char* name;
        int across, along, count;
        std::size_t placed;
    } cases[] = {
        {"four full rings", 20, 20, 256, 256},
        {"part of the fourth ring", 20, 20, 250, 250},
        {"3 x 3 with its centre", 3, 3, 9, 9},
        {"3 x 3 without its centre", 3, 3, 8, 8},
        {"one row", 5, 1, 5, 5},
        {"one column", 1, 4, 10, 4},
        {"ring one wide inside", 3, 6, 18, 18},
        {"more balls than positions", 4, 4, 100, 16},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CChipObjLayout_Bga layout;
        layout.BallsAcross = c.across;
        layout.BallsAlong = c.along;
        layout.BallCount = c.count;
        const auto corners = BallCorners(layout);
        EXPECT_EQ(corners.size(), c.placed);
        // The set drops repeated positions, so equal sizes mean that no two balls share a place.
        // This guards the corners of a ring and the matrices one ball wide, where opposite sides
        // of a ring coincide.
        const std::set<std::pair<double, double>> distinct(corners.begin(), corners.end());
        EXPECT_EQ(distinct.size(), corners.size());
    }
    // The first ring's first ball is one step along x from the matrix corner; the ring's corner
    // comes last; balls 205 to 250 lie on the fourth ring.
    CChipObjLayout_Bga layout;
    // The first three rings take 76 + 68 + 60 = 204 balls, which leaves 46 for the fourth ring
    // with its 52 places.
    layout.BallCount = 250;
    const auto p = layout.BallPositions();
    const double q = layout.BallPitch;
    // The matrix is centred on the package. It spans 19 pitches plus one ball diameter, and half
    // of what remains is the margin. The positions are the lower corners of the balls and not
    // their centres.
    const double x0 = (layout.Width - 19 * q - layout.BallDiameter) / 2;
    EXPECT_NEAR(p[0].x, x0 + q, 1e-15);
    EXPECT_NEAR(p[0].y, x0, 1e-15);
    // Index 75 is the 76th ball, the last one of the outer ring.
    EXPECT_NEAR(p[75].x, x0, 1e-15);
    EXPECT_NEAR(p[75].y, x0, 1e-15);
    for (int i = 204; i < 250; ++i)
    {
        // Turns a position back into its column and row; rounding removes the floating-point error
        // left by the division.
        const double ix = std::round((p[i].x - x0) / q);
        const double iy = std::round((p[i].y - x0) / q);
        // The distance to the nearest edge of the matrix is the ring's number counted from zero,
        // so 3 means the fourth ring.
        const double ring = std::min({ix, iy, 19 - ix, 19 - iy});
        EXPECT_EQ(ring, 3) << i;
    }
    // The 3 x 3 matrix's ninth ball is the centre.
    layout.BallsAcross = layout.BallsAlong = 3;
    layout.BallCount = 9;
    const auto small = layout.BallPositions();
    // The same centring as for the large matrix, now with two pitches between the outer balls. The
    // centre lies one pitch further in along both axes.
    const double c0 = (layout.Width - 2 * q - layout.BallDiameter) / 2;
    EXPECT_NEAR(small[8].x, c0 + q, 1e-15);
    EXPECT_NEAR(small[8].y, c0 + q, 1e-15);
}

TEST(CChipObjLayout_BgaTest, MixesFollowTheHandComputation)
{
    CChipObjLayout_Bga layout;
    const double ks = 0.3, kt = 398.085, kb = 49.82;
    // The two trace layers of 0.000038 take 0.000076 of the substrate's thickness of 0.0004.
    const double s = 0.0004, t = 2 * 0.000038;
    // A trace layer is a quarter copper and three quarters substrate by area: (75 * 0.3 + 25 *
    // 398.085) / 100 is about 99.75.
    const double kl = (75 * ks + 25 * kt) * 0.01;
    // Along the board the layers conduct side by side, so their conductivities are averaged by
    // thickness. The result is about 19.2, carried almost entirely by the copper.
    const double inPlane = ((s - t) * ks + t * kl) / s;
    // Through the board the heat crosses one layer after the other, so the resistances add up. The
    // result is about 0.37, barely above the plain substrate's 0.3.
    const double kz = kl * ks * s / ((s - t) * kl + t * ks);
    CChipObjLayout_Bga::TMixes mix = layout.ComputeMixes();
    EXPECT_DOUBLE_EQ(mix.traceLayer, kl);
    EXPECT_DOUBLE_EQ(mix.inPlane, inPlane);
    EXPECT_DOUBLE_EQ(mix.throughPlane, kz);
    // No vias: the via block conducts as the substrate.
    EXPECT_DOUBLE_EQ(mix.via, kz);
    // A ball is modelled as a block of its diameter in plan and 0.8 of it in height.
    const double db = 0.0009, h = 0.8 * db;
    // The block's conductivity averages the sphere and the air around it by volume. The sphere
    // fills pi / 4.8, about 65 percent, which gives roughly 32.6.
    const double vb = std::numbers::pi * db * db * db / 6, va = db * db * h - vb;
    EXPECT_DOUBLE_EQ(mix.balls, (kb * vb + 0.026 * va) / (va + vb));

    layout.ViaCount = 100;
    layout.ViaDiameter = 0.0003;
    layout.ViaPlating = 0.00002;
    // The radius of the open hole is what the plating leaves of the drill radius: 0.00015 -
    // 0.00002 = 0.00013.
    const double r = 0.00015 - 0.00002;
    const double holes = 100 * std::numbers::pi * r * r;
    // The area of a ring of thickness p inside a diameter d is pi * p * (d - p), here multiplied
    // by the 100 vias.
    const double plating = 100 * std::numbers::pi * 0.00002 * (0.0003 - 0.00002);
    const double area = 0.009 * 0.009;
    mix = layout.ComputeMixes();
    // Copper, air and the remaining substrate lie side by side in the via block and are averaged
    // by area. With these numbers the copper lifts the result from about 0.37 to about 9.0.
    EXPECT_DOUBLE_EQ(mix.via, (plating * kt + holes * 0.026 + (area - plating - holes) * kz) / area);
    // Plating that fills the hole: no air, no copper counted.
    layout.ViaPlating = 0.00015;
    EXPECT_DOUBLE_EQ(layout.ComputeMixes().via, kz);

    // The built parts carry the mixes.
    const ObjRefHolder<CChipObj> package = MakePackage(2);
    // Reads a part's conductivity along one axis, with 0 and 1 in the plane of the board and 2
    // through it. The child must be a single object with solid properties, so the ball group at
    // index 6 cannot be read this way.
    auto conductivity = [&](int child, int axis)
    {
        return dynamic_cast<const CProps_SBL*>(package->GetChild(child)->AsCompObj()->GetProps())
            ->GetConductivity(axis);
    };
    EXPECT_DOUBLE_EQ(conductivity(2, 0), inPlane);
    EXPECT_DOUBLE_EQ(conductivity(2, 2), kz);
    EXPECT_DOUBLE_EQ(conductivity(3, 2), kz);
    const CNodeObj* ball = package->GetChild(6)->AsGroupObj()->GetChild(0);
    EXPECT_DOUBLE_EQ(dynamic_cast<const CProps_SBL*>(ball->AsCompObj()->GetProps())->GetConductivity(1),
                     (kb * vb + 0.026 * va) / (va + vb));
}

TEST(CChipObjTest, TwoResistorPackageAndItsParameters)
{
    const ObjRefHolder<CChipObj> package = MakePackage(0);
    ASSERT_EQ(package->GetGeneratedCount(), 1);
    const CCompObj* block = package->GetChild(0)->AsCompObj();
    EXPECT_EQ(block->GetName(), "U1");
    EXPECT_EQ(package->GetSize(), (TPoint3D{0.04, 0.04, 0.003}));
    EXPECT_EQ(dynamic_cast<const CProps_RES*>(block->GetProps())->GetNetworkType(), 5);
    EXPECT_EQ(package->GetCaptionId(), 1606u);

    EXPECT_TRUE(package->SetParamValue(PARAM_SIZE_X, 0.05));
    // The block has taken the new size although the test does not call Regenerate; SetParamValue
    // brings the parts up to date itself.
    EXPECT_DOUBLE_EQ(package->GetChild(0)->GetSize().x, 0.05);
    // Zero and negative sizes are refused by the return value, and the size in force stays, as the
    // check on y shows.
    EXPECT_FALSE(package->SetParamValue(PARAM_SIZE_X, 0.0));
    EXPECT_FALSE(package->SetParamValue(PARAM_SIZE_Y, -1.0));
    EXPECT_DOUBLE_EQ(package->GetSize().y, 0.04);

    // A study moves on only when the package took the power.
    EXPECT_TRUE(package->SetParamValue(CChipObj::kParamPower, 2.5));
    double power = 0.0;
    EXPECT_TRUE(package->GetParamValue(CChipObj::kParamPower, power));
    EXPECT_DOUBLE_EQ(power, 2.5);
    const ObjRefHolder<CChipObj> bga = MakePackage(2);
    // The BGA package offers no size parameter, while the power parameter below works for it as it
    // does for the two-resistor package.
    EXPECT_FALSE(bga->IsParamSupported(PARAM_SIZE_X));
    EXPECT_TRUE(bga->SetParamValue(CChipObj::kParamPower, 4.0));
    EXPECT_TRUE(bga->GetParamValue(CChipObj::kParamPower, power));
    EXPECT_DOUBLE_EQ(power, 4.0);

    // A clone owns its own resistor set.
    ObjRefHolder<CObjLayout> copy(package->GetLayout()->Clone());
    // The copy's value is changed and the original is read afterwards. If both shared one resistor
    // set, the original would show 9.0 in place of its 5.0.
    dynamic_cast<CChipObjLayout_RES&>(*copy).GetResistorProps()->SetResistanceJC(9.0);
    EXPECT_EQ(dynamic_cast<CChipObjLayout_RES*>(package->GetLayout())->GetResistorProps()
                  ->GetResistanceJC(),
              5.0);
}

TEST(CChipObjTest, DelphiPackageCarriesItsNetwork)
{
    ObjRefHolder<CChipObj> package(new CChipObj(0));
    package->SetLayout(new CChipObjLayout_DEL);
    // Taken after SetLayout, because the package was constructed with another layout that the call
    // replaces; an earlier reference would point to the old one.
    auto& layout = dynamic_cast<CChipObjLayout_DEL&>(*package->GetLayout());
    package->SetDefaults(nullptr);
    // A record holds two node numbers and the resistance between them. Adding one changes the
    // layout alone; the network on the block is built from the list by the next Regenerate.
    layout.Resistors.Add({4, 5, 1.5});
    layout.Resistors.Add({4, 1, 7.25});
    package->Regenerate();
    ASSERT_EQ(package->GetGeneratedCount(), 1);
    EXPECT_EQ(package->GetChild(0)->GetName(), "Resistors Network");
    const auto* network =
        dynamic_cast<const CProps_RNT*>(package->GetChild(0)->AsCompObj()->GetProps());
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->GetResistors().GetCount(), 2);
    EXPECT_TRUE(package->HasFlags(NODE_NO_DISASSEMBLE));
    EXPECT_EQ(package->GetSize(), (TPoint3D{0.027, 0.027, 0.003}));
    EXPECT_EQ(layout.GetNodeNames().size(), 7u);

    // An axis below three times the smallest object size keeps its value; the others follow.
    const double least = 3 * GetMinObjectSize();
    package->SetSize({0.5 * least, 0.03, 2 * least});
    EXPECT_EQ(package->GetSize(), (TPoint3D{0.027, 0.03, 2 * least}));
    // The generated block must follow the package's size at once, including the axis that kept its
    // old value.
    EXPECT_EQ(package->GetChild(0)->GetSize(), (TPoint3D{0.027, 0.03, 2 * least}));

    layout.CompactFlag = 1;
    package->Regenerate();
    // For this layout the compact flag leaves no part at all, so the network block of the earlier
    // build has to be removed and not just left alone.
    EXPECT_EQ(package->GetGeneratedCount(), 0);

    // The order of the resistors counts.
    CChipObjLayout_DEL swapped(layout);
    // Swapping inside the copy leaves the original list in its order, so the two layouts differ in
    // nothing but the order of their resistors.
    std::swap(swapped.Resistors[0], swapped.Resistors[1]);
    EXPECT_FALSE(swapped.IsEqual(layout));
    EXPECT_TRUE(CChipObjLayout_DEL(layout).IsEqual(layout));
}

TEST(CChipObjTest, EachPackageTypeGetsItsLayoutAndANewPackageOnlyTheFourItMakes)
{
    // A change of type reaches every one of the six types (the compact models included); a new
    // package makes the two-resistor layout in place of the two it never starts as.
    const struct
    {
        int type;
        int newPackageType;
    } cases[] = {{0, 0}, {1, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        // The holder releases the new layout at the end of each pass, as no package takes it over
        // here.
        const ObjRefHolder<CChipObjLayout> made(CChipObj::NewLayoutOfType(c.type));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetType(), c.type);

        ObjRefHolder<CChipObj> package(new CChipObj(0));
        package->SetLayoutKind(c.type);
        package->SetDefaults(nullptr);
        ASSERT_NE(package->GetChipLayout(), nullptr);
        // SetLayoutKind accepts types 1 and 5 as they are. The replacement by type 0 happens only
        // in the constructor, which is checked further down.
        EXPECT_EQ(package->GetChipLayout()->GetType(), c.type);
        package->Regenerate();
        EXPECT_GT(package->GetSize().x, 0.0);

        const ObjRefHolder<CChipObj> fresh(new CChipObj(c.type));
        EXPECT_EQ(fresh->GetChipLayout()->GetType(), c.newPackageType);
    }
    for (int type : {-1, 6, 99})
    {
        SCOPED_TRACE(type);
        // Outside 0 to 5 there is no layout to make and the result is null. SetLayoutKind must
        // then keep the layout it has, here the one of type 2, and not leave the package without
        // any.
        EXPECT_EQ(CChipObj::NewLayoutOfType(type), nullptr);
        ObjRefHolder<CChipObj> package(new CChipObj(2));
        package->SetLayoutKind(type);
        EXPECT_EQ(package->GetChipLayout()->GetType(), 2);
    }
}

Bytes StorePackage(CChipObj& package)
{
    // Writing through WriteObject stores the class information along with the data, which
    // ReadObject needs in order to create the object again.
    return StoreBytes([&](CArchive& ar) { ar.WriteObject(&package); });
}

ObjRefHolder<CChipObj> LoadPackage(const Bytes& bytes)
{
    // The holder stays empty until ReadObject has returned. If the bytes are damaged, the
    // archive's exception passes through to the caller, and the tests for refused counts depend on
    // that.
    ObjRefHolder<CChipObj> package;
    LoadBytes(bytes, [&](CArchive& ar)
              { package.Assign(static_cast<CChipObj*>(ar.ReadObject(RUNTIME_CLASS(CChipObj)))); });
    return package;
}

TEST(CChipObjTest, EveryLayoutSavesReopensAndSavesTheSameBytes)
{
    for (int type : {0, 1, 2, 3, 4, 5})
    {
        SCOPED_TRACE(type);
        // A new package does not start as type 1 or 5, so these two begin as type 0 and have their
        // layout replaced below.
        ObjRefHolder<CChipObj> package = MakePackage(type == 1 || type == 5 ? 0 : type);
        if (type == 1)
        {
            package->SetLayout(new CChipObjLayout_DEL);
            package->SetDefaults(nullptr);
            dynamic_cast<CChipObjLayout_DEL&>(*package->GetLayout()).Resistors.Add({4, 5, 2.0});
            package->Regenerate();
        }
        if (type == 5)
        {
            package->SetLayout(new CChipObjLayout_TO2);
            package->SetDefaults(nullptr);
        }
        ASSERT_EQ(package->GetChipLayout()->GetType(), type);
        auto* layout = dynamic_cast<CChipObjLayout*>(package->GetLayout());
        // Values unlike the defaults are needed here: a compact answer or variant lost in saving
        // or loading would otherwise go unnoticed.
        layout->Compact.SetResults(3.5, 7.25);
        layout->CompactVariant = 2;
        const Bytes first = StorePackage(*package);
        const ObjRefHolder<CChipObj> back = LoadPackage(first);
        ASSERT_NE(back, nullptr);
        EXPECT_TRUE(back->GetLayout()->IsEqual(*package->GetLayout()));
        EXPECT_EQ(back->GetGeneratedCount(), package->GetGeneratedCount());
        // Comparing the bytes of a second save also covers stored fields that IsEqual might not
        // look at.
        EXPECT_EQ(StorePackage(*back), first);
    }
}

TEST(CChipObjLayoutTest, OlderFormsLoad)
{
    // A DELPHI layout of the first form: a base part of schema 0 (no variant, no compact model)
    // and no bound power after the resistors.
    const Bytes bytes = CByteBuilder()
                            .NewClass("CChipObjLayout_DEL", 0)
                            .NewClass("CChipObjLayout", 0)
                            .NewClass("CObjLayout", 0)
                            .String("D1")
                            .Doubles({0.03, 0.02, 0.004})
                            .Int(0)
                            .Int(1)
                            .Int(1)
                            .Doubles({0.1, 0.2, 0.3, 0.4})
                            .Word(0)
                            .Doubles({0.5, 300.0})
                            .Append(Byte(0))
                            .Double(1.75)
                            .Word(0)
                            .Int(1)
                            .Int(4)
                            .Int(6)
                            .Double(2.5)
                            .Get();
    // The layout is read through its base class; the class name in the bytes decides which type is
    // created, and the cast below checks it.
    ObjRefHolder<CObjLayout> read;
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar)
                        { read.Assign(static_cast<CObjLayout*>(ar.ReadObject(RUNTIME_CLASS(CObjLayout)))); }),
              0u);
    const auto* layout = dynamic_cast<const CChipObjLayout_DEL*>(read.Get());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Name, "D1");
    EXPECT_DOUBLE_EQ(layout->Length, 0.03);
    EXPECT_DOUBLE_EQ(layout->Width, 0.02);
    // These bytes hold no variant, so 1 is the value the loader has to supply for the older form.
    EXPECT_EQ(layout->CompactVariant, 1);
    EXPECT_EQ(layout->Convection, 1);
    EXPECT_FALSE(layout->Compact.IsValid());
    // Without a stored compact model the resistances stay at their starting value of 1.0 and are
    // marked as not valid.
    EXPECT_DOUBLE_EQ(layout->Compact.GetJunctionBoard(), 1.0);
    EXPECT_DOUBLE_EQ(layout->InitialTemperature, 300.0);
    ASSERT_EQ(layout->Resistors.GetCount(), 1);
    // The end of the bytes read back: a count of one, the nodes 4 and 6, and the resistance 2.5.
    EXPECT_EQ(layout->Resistors[0], (TResistorRecord{4, 6, 2.5}));
    // The old form has a single power of 1.75. The bound power takes over that value but is not in
    // force.
    EXPECT_DOUBLE_EQ(layout->BoundPower.GetIndependentValue(), 1.75);
    EXPECT_FALSE(layout->BoundPowerInForce);

    // A compact model's valid byte of 2 reads as set.
    CCompactModel model;
    // Besides the flag, this fixes the order in the stream: the board resistance first, then the
    // case resistance. Any byte other than zero has to count as true.
    LoadBytes(Cat({Byte(2), Dbl(4.0), Dbl(6.0)}), [&](CArchive& ar) { model.Serialize(ar); });
    EXPECT_TRUE(model.IsValid());
    EXPECT_DOUBLE_EQ(model.GetJunctionBoard(), 4.0);
    EXPECT_DOUBLE_EQ(model.GetJunctionCase(), 6.0);
}

TEST(CChipObjLayoutTest, OlderBgaFormsLoadIntoTheSets)
{
    // Schemas 0 and 1 stored conductivities and the die power in place of the sets; their base
    // part here is of schema 1 (a compact model, no variant).
    for (const std::uint16_t schema : {0, 1})
    {
        SCOPED_TRACE(schema);
        // The bytes up to the schema check are the same for both schemas, apart from the schema
        // number itself. Each value has to stand exactly where the loader expects it, since the
        // format carries no field names.
        CByteBuilder b;
        b.NewClass("CChipObjLayout_Bga", schema)
            .NewClass("CChipObjLayout", 1)
            .NewClass("CObjLayout", 0)
            .String("B1")
            .Doubles({0.03, 0.025, 0.004})
            .Int(1)
            .Int(0)
            .Int(1)
            .Append(Byte(1))
            .Doubles({2.0, 3.0})
            .Doubles({0.002, 0.8, 0.85, 300.0, 0.0005, 0.35})
            .Int(4)
            .Doubles({0.00003, 30.0, 390.0})
            .Int(10)
            .Doubles({0.0003, 0.00002})
            .Int(100)
            .Int(10)
            .Int(10)
            .Doubles({0.001, 0.0006, 50.0, 0.00004, 0.25, 0.005, 0.006, 0.0003})
            .Append(Byte(0))
            .Double(140.0)
            .Word(0)
            .Append(Byte(0))
            .Double(2.5)
            .Word(0)
            .Doubles({0.00005, 1.1})
            .Word(0);
        // Schema 1 goes on with the die's heat source. It begins with the mode 2 and a bound power
        // of 3.0, the two values in which the results for the schemas differ below.
        if (schema == 1)
        {
            b.Append(Byte(2)).Append(Byte(0)).Double(3.0).Word(0).Word(0).Word(0).Double(0.0).Int(0);
            b.Append(Byte(1));
        }
        ObjRefHolder<CObjLayout> read;
        EXPECT_EQ(LoadBytes(b.Get(),
                            [&](CArchive& ar)
                            {
                                read.Assign(static_cast<CObjLayout*>(
                                    ar.ReadObject(RUNTIME_CLASS(CObjLayout))));
                            }),
                  0u);
        const auto* layout = dynamic_cast<const CChipObjLayout_Bga*>(read.Get());
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->Name, "B1");
        // The outer size the base part read stays.
        EXPECT_EQ(layout->Length, 0.03);
        EXPECT_EQ(layout->Width, 0.025);
        EXPECT_EQ(layout->CompactFlag, 1);
        // A base part of schema 1 stores no variant, so the loader has to fall back to 1 here as
        // well.
        EXPECT_EQ(layout->CompactVariant, 1);
        EXPECT_EQ(layout->HeatSink, 1);
        EXPECT_TRUE(layout->Compact.IsValid());
        EXPECT_EQ(layout->Compact.GetJunctionCase(), 3.0);
        EXPECT_EQ(layout->TraceLayers, 4);
        EXPECT_EQ(layout->ViaCount, 10);
        EXPECT_EQ(layout->BallCount, 100);
        EXPECT_EQ(layout->DieLength, 0.006);
        EXPECT_EQ(layout->AttachThickness, 0.00005);
        // Gives null for a set that is not solid properties. The checks below dereference the
        // result, so they depend on the loader having created each set.
        auto solid = [](const ObjRefHolder<CModelProps>& props)
        { return dynamic_cast<const CProps_SBL*>(props.Get()); };
        // An old form stored one conductivity per material, which has to apply along all axes. The
        // checks therefore read different axes for different materials.
        EXPECT_EQ(solid(layout->MoldProps)->GetConductivity(2), 0.8);
        EXPECT_EQ(solid(layout->MoldProps)->GetEmissivity(), 0.85);
        EXPECT_EQ(solid(layout->MoldProps)->GetInitialTemperature(), 300.0);
        EXPECT_EQ(solid(layout->SubstrateProps)->GetConductivity(0), 0.35);
        EXPECT_EQ(solid(layout->TraceProps)->GetConductivity(1), 390.0);
        EXPECT_EQ(solid(layout->BallProps)->GetConductivity(2), 50.0);
        EXPECT_EQ(solid(layout->AttachProps)->GetConductivity(0), 1.1);
        const CProps_SBL* die = solid(layout->DieProps);
        // The die's conductivity goes into a table, and the stored constant becomes the table's
        // value that depends on nothing.
        EXPECT_EQ(die->GetConductivityTable().GetIndependentValue(), 140.0);
        EXPECT_EQ(die->GetHeatSource().GetTimePower().GetIndependentValue(), 2.5);
        // Schema 0 bound the power to no node: the bound value is the power itself.
        EXPECT_EQ(die->GetHeatSource().GetTemperaturePower().GetIndependentValue(),
                  schema == 1 ? 3.0 : 2.5);
        EXPECT_EQ(die->GetHeatSource().GetMode() == 2, schema == 1);
    }
}

/// The position of `pattern` in `bytes`.
std::size_t Find(const Bytes& bytes, const Bytes& pattern)
{
    // Finds the first match only, so a caller has to pass a pattern long enough to be
    // unmistakable. A missing pattern gives npos, which the callers rule out before they write at
    // the position.
    const auto at = std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end());
    return at == bytes.end() ? std::string::npos : static_cast<std::size_t>(at - bytes.begin());
}

TEST(CChipObjLayoutTest, CountsThatDoNotFitAreRefused)
{
    // A network of one resistor whose count claims a million.
    ObjRefHolder<CChipObj> delphi(new CChipObj(0));
    delphi->SetLayout(new CChipObjLayout_DEL);
    delphi->SetDefaults(nullptr);
    dynamic_cast<CChipObjLayout_DEL&>(*delphi->GetLayout()).Resistors.Add({4, 5, 3.0});
    Bytes bytes = StorePackage(*delphi);
    // The count of 1 alone could match many places in the bytes. Searching for it together with
    // the record that follows it, the nodes 4 and 5 and the value 3.0, pins down the right one.
    std::size_t at = Find(bytes, Cat({Int(1), Int(4), Int(5), Dbl(3.0)}));
    ASSERT_NE(at, std::string::npos);
    const Bytes million = Int(1000000);
    // Overwrites the count in place and leaves the rest as it was, so the archive holds one record
    // where a million are announced.
    std::copy(million.begin(), million.end(), bytes.begin() + at);
    // The load has to end with an archive error. Believing the count would mean making room for a
    // million records or reading past the end of the data.
    EXPECT_NE(ArchiveFailure([&] { (void)LoadPackage(bytes); }), CArchiveException::none);

    // A ball matrix that no package has, and a negative ball count.
    ObjRefHolder<CChipObj> bga = MakePackage(2);
    const Bytes good = StorePackage(*bga);
    // The three numbers are stored in this order: ball count, balls across, balls along. Searching
    // for all of them finds the start of the group.
    at = Find(good, Cat({Int(256), Int(20), Int(20)}));
    ASSERT_NE(at, std::string::npos);
    // A matrix of 100000 x 100000 has 10^10 positions, more than a 32-bit integer can hold. The
    // second set keeps the matrix valid and makes only the count negative, so each check is
    // exercised by itself.
    for (const Bytes& counts : {Cat({Int(256), Int(100000), Int(100000)}),
                                Cat({Int(-1), Int(20), Int(20)})})
    {
        // Each case starts from the intact bytes, so the damage of one does not carry over to the
        // next.
        Bytes bad = good;
        std::copy(counts.begin(), counts.end(), bad.begin() + at);
        EXPECT_NE(ArchiveFailure([&] { (void)LoadPackage(bad); }), CArchiveException::none);
    }
}

TEST(CCompactModelTest, WritesTheBoxListAndTheArguments)
{
    CCompactModel model;
    model.AddBoxIso({0, 0, 0.00112}, {0.0125, 0.027, 0.0018}, 148.21, 0, 1.0);
    model.AddBox({1e-05, 0, 0}, {1, 2, 3}, {0.5, 0.5, 0.25}, 3, 0.0);
    // The format is the number of boxes and then, for each box, SOLID, its kind, the corner, the
    // size, three conductivities and the last argument, one value to a line with CR LF. AddBoxIso
    // writes its single conductivity three times; AddBox keeps the three it is given.
    EXPECT_EQ(CCompactModel::FormatInput(model.GetBoxes()),
              "2\r\nSOLID\r\n0\r\n0\r\n0\r\n0.00112\r\n0.0125\r\n0.027\r\n0.0018\r\n148.21\r\n"
              "148.21\r\n148.21\r\n1\r\nSOLID\r\n3\r\n1e-05\r\n0\r\n0\r\n1\r\n2\r\n3\r\n0.5\r\n"
              "0.5\r\n0.25\r\n0\r\n");
    // An empty list still writes its count, so the program has a number to read.
    EXPECT_EQ(CCompactModel::FormatInput({}), "0\r\n");

    // The paths contain spaces on purpose. Each argument is a separate entry of the list, so a
    // path must arrive whole and without quotation marks. The file names are appended directly,
    // hence the slash at the end of the folder.
    const TCompactRunSetup setup{"/opt/my tools/rnetcalc", "/tmp/run folder/", 1000};
    // Variant 0 passes 50 with a heat sink and 10 without, variant 1 passes 80 and 15. Convection
    // adds -sr after that. Variant 2 adds neither, even with both switches on.
    const struct
    {
        int variant, heatSink, convection;
        std::vector<std::string> tail;
    } cases[] = {
        {0, 1, 1, {"-qtop:50", "-sr"}}, {1, 1, 0, {"-qtop:80"}}, {1, 0, 0, {"-qtop:15"}},
        {0, 0, 1, {"-qtop:10", "-sr"}}, {2, 1, 1, {}},
    };
    for (const auto& c : cases)
    {
        const TProcessStart start = CCompactModel::MakeStart(setup, c.variant, c.heatSink, c.convection);
        EXPECT_EQ(start.program, "/opt/my tools/rnetcalc");
        EXPECT_EQ(start.workingFolder, "/tmp/run folder/");
        std::vector<std::string> args;
        for (const CString& a : start.arguments)
            args.push_back(a.GetString());
        std::vector<std::string> expected = {"-inp:/tmp/run folder/input.sb",
                                             "-out:/tmp/run folder/resistance.dat"};
        // The two file arguments come first for every variant, and the order is part of the
        // comparison.
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(args, expected) << c.variant;
    }
}

TEST(CCompactModelTest, RunsInThePrivateFolderAndReadsBoardThenCase)
{
    CPackageTestHost host;
    // The answer goes to the program's current folder under its plain name: only a run in the
    // private folder leaves it where it is read. The box list must be there too.
    host.UseProgram("test -f input.sb || exit 9\necho 4.5 6.25 > resistance.dat");
    CCompactModel model;
    model.AddBoxIso({0, 0, 0}, {1, 1, 1}, 1.0, 0, 1.0);
    CString message;
    // The first argument is the variant, followed by the heat sink and convection switches. The
    // script does not look at its arguments, so they have no bearing on the result here.
    ASSERT_TRUE(model.RunSolver(1, 0, 0, message)) << message.GetString();
    EXPECT_TRUE(model.IsValid());
    EXPECT_EQ(model.GetJunctionBoard(), 4.5);
    EXPECT_EQ(model.GetJunctionCase(), 6.25);
    // The box list is still in the folder after the run and begins with the count of one box.
    EXPECT_EQ(ReadTextFile(host.Path("input.sb")).substr(0, 3), "1\r\n");
    // A box added after the run: the answer is no longer this make-up's, the values stay.
    model.AddBoxIso({0, 0, 0}, {1, 1, 1}, 1.0, 0, 0.0);
    EXPECT_FALSE(model.IsValid());
    EXPECT_EQ(model.GetJunctionBoard(), 4.5);
    // A copy carries the answer, not the boxes.
    model.SetResults(1.5, 2.5);
    const CCompactModel copy(model);
    // The source still holds the box added above while the copy has none, so equality is decided
    // by the answer and not by the boxes.
    EXPECT_TRUE(copy.IsEqual(model));
    EXPECT_TRUE(copy.GetBoxes().empty());
}

TEST(CCompactModelTest, FailedRunsKeepTheResistancesAndTellWhy)
{
    CPackageTestHost host;
    // Each script breaks one condition of a good run. The first writes two usable numbers, so its
    // exit code alone must make it fail. The negative value comes second, so both numbers have to
    // be checked before either is taken. With exec the sleep replaces the shell, and ending the
    // process ends the sleep itself.
    const struct
    {
        const char* name;
        std::string script;
    } cases[] = {
        {"non-zero exit", "echo 1 2 > \"$PWD/resistance.dat\"; exit 3"},
        {"writes nothing", "exit 0"},
        {"writes text", "echo none > \"$PWD/resistance.dat\""},
        {"writes NaN", "echo nan 2 > \"$PWD/resistance.dat\""},
        {"writes a negative value", "echo 2 -1 > \"$PWD/resistance.dat\""},
        {"outlives the limit", "exec sleep 30"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        host.UseProgram(c.script);
        // An answer of an earlier run lies in the folder.
        WriteTextFile(host.Path("resistance.dat"), "8 9\n");
        CCompactModel model;
        // Set before the box is added, because adding a box withdraws the validity. The run thus
        // starts with known values that are not valid, and a failure must leave both facts as they
        // are.
        model.SetResults(3.0, 4.0);
        model.AddBoxIso({0, 0, 0}, {1, 1, 1}, 1.0, 0, 1.0);
        TCompactRunSetup setup = CCompactModel::GetDefaultRunSetup();
        // Half a second is far below the 30 seconds of the last script, so the limit ends that
        // run, and the test does not have to wait for it.
        setup.timeLimitMs = 500;
        CString message;
        EXPECT_FALSE(model.RunSolver(setup, 1, 0, 0, message));
        EXPECT_FALSE(message.IsEmpty());
        EXPECT_FALSE(model.IsValid());
        // Still 3.0 and 4.0. A value of 8 or 9 would mean that the answer left in the folder had
        // been read as this run's own.
        EXPECT_DOUBLE_EQ(model.GetJunctionBoard(), 3.0);
        EXPECT_DOUBLE_EQ(model.GetJunctionCase(), 4.0);
        // A failed run uses up the boxes too, so the next build starts from an empty list and does
        // not add to the old one.
        EXPECT_TRUE(model.GetBoxes().empty());
    }
    // A program that is not there.
    setenv(CCompactModel::kProgramOverride, host.Path("missing").c_str(), 1);
    CCompactModel model;
    CString message;
    EXPECT_FALSE(model.RunSolver(1, 0, 0, message));
}

/// Runs the work at once and asks it to stop after `stopAfter` reports (never for -1).
class CStoppingRunner : public IProgressRunner, public IProgressReporter
{
public:
    // Calls the worker directly on the caller's thread and passes itself as the reporter, so when
    // Run returns the work is over and the counters can be read without any locking.
    void Run(const CString& title,
             const std::function<void(IProgressReporter& progress)>& worker) override
    {
        ++runs;
        this->title = title.GetString();
        worker(*this);
    }
    void ReportProgress(const CString&, int position) override
    {
        ++reports;
        lastPosition = position;
    }
    // Compares with the number of reports received so far. The counter is not reset between runs,
    // so reports of an earlier run count towards the limit as well.
    bool IsStopRequested() const override { return stopAfter >= 0 && reports >= stopAfter; }

    int runs = 0;
    int reports = 0;
    int stopAfter = -1;
    int lastPosition = -1;
    std::string title;
};

TEST(CCompactModelTest, RunWaitsBehindTheProgressDialogAndStopsWhenAsked)
{
    CPackageTestHost host;
    CStoppingRunner runner;
    // RunSolver is not given the runner; it finds it through this registration. The runner is
    // declared first so that it is destroyed last and outlives its registration.
    const TScopedRegistration<IProgressRunner> registration(runner);
    // A run that takes a while reports while it waits and ends with its answer.
    host.UseProgram("sleep 0.5; echo 2.5 7 > \"$PWD/resistance.dat\"");
    CCompactModel model;
    model.AddBoxIso({0, 0, 0}, {1, 1, 1}, 1.0, 0, 1.0);
    CString message;
    ASSERT_TRUE(model.RunSolver(1, 0, 0, message)) << message.GetString();
    EXPECT_EQ(runner.runs, 1);
    EXPECT_FALSE(runner.title.empty());
    // The script sleeps for half a second, long enough for the waiting loop to report at least
    // once before the answer is there.
    EXPECT_GT(runner.reports, 0);
    // The runner starts with a position of -1, so this also shows that a real position was
    // reported; together with the next line it has to be a percentage.
    EXPECT_GE(runner.lastPosition, 0);
    EXPECT_LE(runner.lastPosition, 100);
    EXPECT_DOUBLE_EQ(model.GetJunctionCase(), 7.0);

    // The user's stop ends the program: no answer, the earlier values kept, the reason told.
    host.UseProgram("exec sleep 30");
    // The reports of the first run are still counted, so with a limit of 1 the stop is already
    // requested when the second run begins to wait.
    runner.stopAfter = 1;
    model.SetResults(3.0, 4.0);
    model.AddBoxIso({0, 0, 0}, {1, 1, 1}, 1.0, 0, 1.0);
    EXPECT_FALSE(model.RunSolver(1, 0, 0, message));
    // The wording separates a stop by the user from the other failures, which leave a message as
    // well.
    EXPECT_NE(std::string(message.GetString()).find("stopped"), std::string::npos)
        << message.GetString();
    EXPECT_FALSE(model.IsValid());
    EXPECT_DOUBLE_EQ(model.GetJunctionBoard(), 3.0);
}

TEST(CCompactModelTest, CompactBgaTakesTheRealSolversAnswer)
{
    CPackageTestHost host;
    // The path of the solver comes from the build as a macro. The checks below test how its answer
    // is used and not particular values.
    host.UseProgramFile(RNETCALC_PROGRAM);
    ObjRefHolder<CChipObj> package = MakePackage(2);
    CChipObjLayout_Bga& layout = Bga(*package);
    // An 8 x 8 matrix with 64 balls is completely filled. Package and die are made smaller along
    // with it, so the parts still fit together.
    layout.BallsAcross = layout.BallsAlong = 8;
    layout.BallCount = 64;
    layout.Width = layout.Length = 0.012;
    layout.DieWidth = layout.DieLength = 0.005;
    // With this flag the build does not leave the seven parts in the package. It hands them to the
    // solver as boxes and creates one block that carries the resistances of the answer.
    layout.CompactFlag = 1;
    layout.CompactVariant = 0;
    package->Regenerate();
    // A run that succeeds must not show the user anything; this is also the base for the message
    // counts below.
    EXPECT_EQ(host.messages, 0);
    ASSERT_EQ(package->GetGeneratedCount(), 1);
    const auto* resistor =
        dynamic_cast<const CProps_RES*>(package->GetChild(0)->AsCompObj()->GetProps());
    ASSERT_NE(resistor, nullptr);
    EXPECT_TRUE(layout.Compact.IsValid());
    EXPECT_EQ(resistor->GetResistanceJB(), layout.Compact.GetJunctionBoard());
    EXPECT_EQ(resistor->GetResistanceJC(), layout.Compact.GetJunctionCase());
    EXPECT_GT(resistor->GetResistanceJB(), 0.0);
    // An untouched compact model holds 1.0, so any other value shows that the solver's answer
    // reached the block.
    EXPECT_NE(resistor->GetResistanceJB(), 1.0);
    EXPECT_EQ(resistor->GetNetworkType(), 4);
    // Variant 0 gives the block a finite third resistance. The custom variant at the end sets
    // exactly 1e10 there.
    EXPECT_LT(resistor->GetResistanceJS(), 1e10);
    EXPECT_EQ(package->GetChild(0)->GetName(), "U1");

    // A failing program: the user is told once, the last answer stays on the block.
    const double board = layout.Compact.GetJunctionBoard();
    // The program is replaced after a good run, so there is an earlier answer that the failing run
    // could lose.
    host.UseProgram("exit 1");
    package->Regenerate();
    EXPECT_EQ(host.messages, 1);
    EXPECT_FALSE(layout.Compact.IsValid());
    // The properties are fetched from the package again, because Regenerate may have replaced the
    // block that resistor belonged to.
    EXPECT_EQ(dynamic_cast<const CProps_RES*>(package->GetChild(0)->AsCompObj()->GetProps())
                  ->GetResistanceJB(),
              board);

    // The custom variant runs nothing and carries the set values.
    layout.CompactVariant = 3;
    // For this variant the two values come from the caller in place of a run: the board resistance
    // first, then the case resistance.
    layout.Compact.SetResults(2.0, 3.0);
    package->Regenerate();
    // The program in place still fails, so a run would have raised the count to 2. Staying at 1
    // shows that none was started.
    EXPECT_EQ(host.messages, 1);
    const auto* custom =
        dynamic_cast<const CProps_RES*>(package->GetChild(0)->AsCompObj()->GetProps());
    EXPECT_EQ(custom->GetResistanceJB(), 2.0);
    EXPECT_EQ(custom->GetResistanceJS(), 1e10);
}

} // namespace
