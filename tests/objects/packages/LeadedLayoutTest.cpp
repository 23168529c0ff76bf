// The leaded package layouts (DIP, QFP, TO-220 family) against hand computations: where each
// lead lies and which number it carries, how the QFP shares its leads among the sides, the
// row initialisers' units, the compact builds through the real resistor-network solver, and
// the older stored forms.
#include "objects/packages/CChipObj.h"
#include "objects/packages/CChipObjLayout_Dip.h"
#include "objects/packages/CChipObjLayout_Qfp.h"
#include "objects/packages/CChipObjLayout_TO2.h"
#include "objects/packages/PackageParts.h"

#include "tests/objects/packages/PackageTestHost.h"

#include "model/props/CModelProps.h"
#include "model/props/CProps_PLT.h"
#include "model/props/IScalarProp.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"

#include "tests/platform/ArchiveBytes.h"
#include "tests/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{

// An absolute tolerance in metres, far below the smallest lengths used here. It absorbs only the
// rounding of sums and unit conversions, so a misplaced lead or a wrong conversion factor still
// fails.
constexpr double kTol = 1e-12;

/// The parts by name.
std::map<std::string, TPackagePart> ByName(const std::vector<TPackagePart>& parts)
{
    // If two parts shared a name, the later one would replace the earlier, so the map can't show
    // duplicates. The part counts are therefore checked on the vector or on the generated
    // children. Looking up an absent name with at() throws and fails the test.
    std::map<std::string, TPackagePart> named;
    for (const TPackagePart& part : parts)
        named[part.name.GetString()] = part;
    return named;
}

// Checks the axes one by one, so a failure shows which coordinate is off. Callers looping over a
// table set a SCOPED_TRACE first, because the line numbers reported here are the same for every
// caller.
void ExpectPoint(const TPoint3D& actual, const TPoint3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, kTol);
    EXPECT_NEAR(actual.y, expected.y, kTol);
    EXPECT_NEAR(actual.z, expected.z, kTol);
}

// Gives null when the set is of another kind, which the loading test relies on to detect a wrongly
// typed set. The pointer is borrowed from the holder, so the layout must outlive it.
const CProps_SBL* Solid(const ObjRefHolder<CModelProps>& props)
{
    return dynamic_cast<const CProps_SBL*>(props.Get());
}

TEST(CChipObjLayout_DipTest, DefaultPackageBuildsBodyAndTwoRowsOfLeads)
{
    const ObjRefHolder<CChipObj> package = MakePackage(3);
    // Six body parts plus two boxes for each of the 16 leads. The body parts come first, so the
    // leads start at child 6 and the last one is child 6 + 32 - 1 = 37.
    ASSERT_EQ(package->GetGeneratedCount(), 6 + 32);
    const char* names[] = {"Mold", "Leadframe", "Die", "Paddle", "Attach", "Air gap",
                           "Lead up 1", "Lead down 1", "Lead up 2"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(package->GetChild(i)->GetName(), names[i]);
    EXPECT_EQ(package->GetChild(37)->GetName(), "Lead down 16");
    EXPECT_EQ(package->GetKindNameId(), 4915);
    EXPECT_NEAR(package->GetSize().x, 0.007874, kTol);
    EXPECT_NEAR(package->GetSize().y, 0.01905, kTol);
    // The package height is the air gap plus the mold: 0.000381 + 0.003302 = 0.003683.
    EXPECT_NEAR(package->GetSize().z, 0.003683, kTol);
    // The attach and the air gap are thin plates.
    EXPECT_NE(dynamic_cast<const CProps_PLT*>(package->GetChild(5)->AsCompObj()->GetProps()),
              nullptr);

    const auto& layout = dynamic_cast<const CChipObjLayout_Dip&>(*package->GetLayout());
    // k_lead 398.085 and k_mold 0.7 mixed 45 : 55.
    EXPECT_NEAR(layout.LeadframeConductivity(), 0.45 * 398.085 + 0.55 * 0.7, 1e-12);
    const auto parts = ByName(layout.MakeParts());
    // The strip left on each side of the mold for the leads: (0.007874 - 0.00635) / 2 = 0.000762.
    const double c = (0.007874 - 0.00635) / 2;
    // The height of the die's lower corner, measured from the bottom of the package: 0.000381 of
    // air gap plus half the mold, 0.001651, less 0.000254, which gives 0.001778. The leads'
    // horizontal pieces lie at this same height.
    const double u = 0.000381 + 0.003302 / 2 - 0.000508 / 2;
    ExpectPoint(parts.at("Mold").corner, {c, 0, 0});
    ExpectPoint(parts.at("Mold").size, {0.00635, 0.01905, 0.003683});
    // Die and paddle are centred over the whole footprint in x and y. The paddle's corner lies
    // 0.0001905 below the die's.
    ExpectPoint(parts.at("Die").corner,
                {(0.007874 - 0.0020828) / 2, (0.01905 - 0.0020828) / 2, u});
    ExpectPoint(parts.at("Paddle").corner,
                {(0.007874 - 0.003048) / 2, (0.01905 - 0.00381) / 2, u - 0.0001905});
    ExpectPoint(parts.at("Air gap").size, {0.00635, 0.01905, 0.000381});
    EXPECT_EQ(parts.at("Attach").kind, 3);
    EXPECT_EQ(parts.at("Die").powerShare, 1.0);
}

// The first row holds count / 2 leads, rounded down, and the second row the rest. Lead n is in the
// first row at place n - 1 while n <= count / 2, and otherwise in the second row at place n -
// count / 2 - 1. With 15 leads, lead 8 is therefore at place 0 of the second row.
TEST(CChipObjLayout_DipTest, LeadsAreNumberedAlongTheFirstRowThenTheSecond)
{
    const double pitch = 0.00254, width = 0.0004572, length = 0.01905, w = 0.007874;
    const double c = (w - 0.00635) / 2;
    const double u = 0.000381 + 0.003302 / 2 - 0.000508 / 2;
    const struct
    {
        const char* name;
        int count;
        int lead;       ///< a lead to look at (0: none)
        // The second row runs in the same direction as the first, not back again: of 16 leads,
        // lead 9 lies at the same y as lead 1, not opposite lead 8.
        bool firstSide; ///< on the side x = 0
        int rowIndex;   ///< its place in its row
    } cases[] = {
        {"even count, first row", 16, 8, true, 7},
        {"even count, second row faces lead 1", 16, 9, false, 0},
        {"odd count, second row one longer", 15, 8, false, 0},
        {"odd count, last lead", 15, 15, false, 7},
        {"one lead on the second side", 1, 1, false, 0},
        {"no leads", 0, 0, false, 0},
    };
    for (const auto& t : cases)
    {
        SCOPED_TRACE(t.name);
        CChipObjLayout_Dip layout;
        layout.LeadCount = t.count;
        const std::vector<TPackagePart> all = layout.MakeParts();
        // Counted on the vector, before names can merge in the map. A count of zero must still
        // leave the six body parts.
        ASSERT_EQ(all.size(), 6u + 2u * t.count);
        // The empty case has no lead to look up, so it ends once the count is checked.
        if (!t.lead)
            continue;
        const auto parts = ByName(all);
        const int half = t.count / 2;
        // Both rows start at the y that centres the first row, so leads with the same place face
        // each other even when the count is odd. For 16 leads the row spans 7 * 0.00254 +
        // 0.0004572 = 0.0182372 and starts at 0.0004064, which puts lead 8 at 0.0181864.
        const double y = (length - ((half - 1) * pitch + width)) / 2 + t.rowIndex * pitch;
        const std::string n = std::to_string(t.lead);
        // The upper piece bridges the strip between the package edge and the mold, so on the
        // second side it starts at w - c = 0.007112.
        ExpectPoint(parts.at("Lead up " + n).corner, {t.firstSide ? 0.0 : w - c, y, u});
        ExpectPoint(parts.at("Lead up " + n).size, {c, width, 0.0003048});
        // The lower piece is the vertical leg, from the bottom up to height u. It lies flush with
        // the outer edge, hence the start at w - 0.0003048 on the second side.
        ExpectPoint(parts.at("Lead down " + n).corner,
                    {t.firstSide ? 0.0 : w - 0.0003048, y, 0.0});
        ExpectPoint(parts.at("Lead down " + n).size, {0.0003048, width, u});
    }
}

// Numbers run down the side x = 0 (1 to 11), along y = 0 with rising x (12 to 22), up the far x
// side (23 to 33) and back along the far y side (34 to 44).
TEST(CChipObjLayout_QfpTest, LeadsGoRoundTheBodyCounterClockwise)
{
    const ObjRefHolder<CChipObj> package = MakePackage(4);
    // Each of the 44 leads is built from three boxes, so 132 boxes follow the six body parts.
    ASSERT_EQ(package->GetGeneratedCount(), 6 + 132);
    EXPECT_NEAR(package->GetSize().z, 0.00225, kTol);
    EXPECT_EQ(package->GetKindNameId(), 4921);
    // Building order isn't numbering order. The first lead built is number 11, at the low-y end of
    // the side x = 0, so the checks below find the leads by name instead of by index.
    EXPECT_EQ(package->GetChild(6)->GetName(), "Lead 11 (1)");

    const auto& layout = dynamic_cast<const CChipObjLayout_Qfp&>(*package->GetLayout());
    const auto parts = ByName(layout.MakeParts());
    const double e = 0.0016, f = 0.01, p = 0.0008, t = 0.00018;
    // Eleven leads span 10 * 0.0008 + 0.0004 = 0.0084 of the 0.01 body, which leaves 0.0008 at
    // either end. The last lead of a side then starts at 0.0024 + 0.008 = 0.0104.
    const double first = e + (f - (10 * p + 0.0004)) / 2; // 0.0024 on every side
    const double last = first + 10 * p;
    // As in the DIP, the height of the horizontal pieces: 0.00025 + 0.001 - 0.00025 = 0.001.
    const double u = 0.00025 + 0.002 / 2 - 0.0005 / 2;
    // The feet (segment 2) of the corner leads of each side.
    const struct
    {
        int lead;
        // A foot takes the outer half of the lead length. On the far sides it starts at 1.5 * e +
        // f = 0.0124 and ends at the package edge, 2 * e + f = 0.0132.
        TPoint3D foot;
    } feet[] = {
        {1, {0, last, 0}},           {11, {0, first, 0}},         {12, {first, 0, 0}},
        {22, {last, 0, 0}},          {23, {1.5 * e + f, first, 0}}, {33, {1.5 * e + f, last, 0}},
        {34, {last, 1.5 * e + f, 0}}, {44, {first, 1.5 * e + f, 0}},
    };
    for (const auto& foot : feet)
    {
        SCOPED_TRACE(foot.lead);
        ExpectPoint(parts.at("Lead " + std::to_string(foot.lead) + " (2)").corner, foot.foot);
    }
    // Segment 1 is the horizontal piece at height u and covers the inner half of the lead length,
    // so on the side x = 0 it starts at e / 2 = 0.0008.
    ExpectPoint(parts.at("Lead 1 (1)").corner, {e / 2, last, u});
    ExpectPoint(parts.at("Lead 1 (3)").size, {t, 0.0004, u});
    // Segment 3 is the upright joining the other two. On the far sides it stands just inside the
    // foot, at 0.0124 - 0.00018 = 0.01222. Its thickness lies along x for the leads on the x sides
    // and along y for those on the y sides.
    ExpectPoint(parts.at("Lead 23 (3)").corner, {1.5 * e + f - t, first, 0});
    ExpectPoint(parts.at("Lead 44 (3)").corner, {first, 1.5 * e + f - t, 0});
    ExpectPoint(parts.at("Lead 12 (3)").size, {0.0004, t, u});
    ExpectPoint(parts.at("Mold").corner, {e, e, 0});
    ExpectPoint(parts.at("Mold").size, {f, f, 0.00225});
}

TEST(CChipObjLayout_QfpTest, SidesShareTheLeadsByBodyShape)
{
    const struct
    {
        const char* name;
        double bodyWidth, bodyLength;
        int count;
        // Both numbers are per side, and two opposite sides share each of them. For the oblong
        // body 8 + 14 = 22 is half of 44, so every lead is placed. The square body gives count / 4
        // to each side and drops the remainder, so 45 leads are built as 44. With 4 leads on the
        // oblong body, all of them go to the long sides.
        int alongX, alongY;
    } cases[] = {
        {"square", 0.01, 0.01, 44, 11, 11},
        {"oblong", 0.01, 0.014, 44, 8, 14},
        {"square, too few for a side", 0.01, 0.01, 2, 0, 0},
        {"square, not a multiple of four", 0.01, 0.01, 45, 11, 11},
        {"oblong, too few for the short sides", 0.01, 0.014, 4, 0, 2},
        {"no leads", 0.01, 0.014, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        CChipObjLayout_Qfp layout;
        // Width and Length are overall sizes with the leads included, so the lead length is added
        // at both ends to get the body size the case asks for.
        layout.Width = c.bodyWidth + 2 * layout.LeadLength;
        layout.Length = c.bodyLength + 2 * layout.LeadLength;
        layout.LeadCount = c.count;
        const CChipObjLayout_Qfp::TLeadSides sides = layout.GetLeadSides();
        EXPECT_EQ(sides.alongX, c.alongX);
        EXPECT_EQ(sides.alongY, c.alongY);
        // Three boxes per lead and two sides per direction: the 45-lead case gives 6 + 3 * 2 * 22
        // = 138 parts, the same as 44 leads.
        EXPECT_EQ(layout.MakeParts().size(), 6u + 3u * 2u * (c.alongX + c.alongY));
    }
}

TEST(CChipObjLayout_TO2Test, PartsInOrderAndTheLeadRowCentred)
{
    // The package starts as another type and is then given this layout. SetDefaults follows
    // SetLayout because the generated children and sizes checked below must belong to the new
    // layout.
    ObjRefHolder<CChipObj> package = MakePackage(0);
    package->SetLayout(new CChipObjLayout_TO2);
    package->SetDefaults(nullptr);
    ASSERT_EQ(package->GetGeneratedCount(), 12);
    const char* names[] = {"Mold",      "Seating Plane", "Leadframe",   "Die",
                           "Paddle",    "Attach",        "Lead up 1",   "Lead down 1",
                           "Lead up 2", "Lead down 2",   "Lead up 3",   "Lead down 3"};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(package->GetChild(i)->GetName(), names[i]);
    EXPECT_EQ(package->GetKindNameId(), 5046);
    EXPECT_EQ(package->GetSize(), (TPoint3D{0.01, 0.0215, 0.0045}));

    const auto& layout = dynamic_cast<const CChipObjLayout_TO2&>(*package->GetLayout());
    // All leads leave on one side, so the mold starts at y = 0.0055 and the leads fill the space
    // from 0 up to it.
    EXPECT_NEAR(layout.MoldFront(), 0.0055, kTol);
    const auto parts = ByName(layout.MakeParts());
    // The paddle's corner lies at 0.0013 and the die's 0.0005 above it, at 0.0018. The leads'
    // horizontal pieces share the die's height.
    const double z1 = 0.0013 + 0.0005;
    ExpectPoint(parts.at("Mold").corner, {0, 0.0055, 0});
    ExpectPoint(parts.at("Seating Plane").corner, {0, 0.0075, 0});
    ExpectPoint(parts.at("Paddle").corner, {0.002, 0.0055 + 0.002, 0.0013});
    ExpectPoint(parts.at("Die").corner, {0.0025, 0.0055 + 0.0025, z1});
    // Three leads span 2 * 0.00254 + 0.0015 = 0.00658 of the 0.01 width, so the row starts at
    // (0.01 - 0.00658) / 2 = 0.00171.
    ExpectPoint(parts.at("Lead up 1").corner, {0.00171, 0, z1});
    ExpectPoint(parts.at("Lead up 1").size, {0.0015, 0.0055, 0.0004});
    ExpectPoint(parts.at("Lead down 3").corner, {0.00171 + 2 * 0.00254, 0, 0});
    ExpectPoint(parts.at("Lead down 3").size, {0.0015, 0.0004, z1});
    // This equals a 25 : 75 mix of the two conductivities used in the DIP test: 0.25 * 398.085 +
    // 0.75 * 0.7 = 100.04625.
    EXPECT_NEAR(layout.LeadframeConductivity(), 100.04625, 1e-9);
    EXPECT_NEAR(layout.JunctionSideResistance(), 8.3152, 1e-4);
    // Half the sum of width and length over the footprint area, divided by a conductivity averaged
    // by thickness: 0.0045 of mold at 0.7 and 0.0004 of leadframe at 100.04625. The literal 8.3152
    // above checks the same result independently of the formula.
    EXPECT_NEAR(layout.JunctionSideResistance(),
                (0.0315 / 2) / (0.01 * 0.0215) * 0.0049 / (0.0045 * 0.7 + 0.0004 * 100.04625),
                1e-12);

    // No lead for a count of zero or below.
    CChipObjLayout_TO2 none;
    none.LeadCount = -2;
    EXPECT_EQ(none.MakeParts().size(), 6u);
}

TEST(PackageRowsTest, SmallBodiesStopRadiating)
{
    // The body's largest extent against the threshold: DIP length, QFP body, TO-220 width.
    CChipObjLayout_Dip dip;
    // Only the body counts for the QFP. With a threshold of 0.0101 its 0.01 body is small,
    // although the package with its leads measures 0.0132.
    CChipObjLayout_Qfp qfp;
    CChipObjLayout_TO2 to;
    const struct
    {
        const char* name;
        CChipObjLayout* layout;
        double extent;
    } cases[] = {{"DIP", &dip, 0.01905}, {"QFP", &qfp, 0.01}, {"TO-220", &to, 0.01}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One percent to either side of the extent, so that picking another dimension or reversing
        // the comparison shows up.
        const double above = c.extent * 1.01, below = c.extent * 0.99;
        EXPECT_TRUE(c.layout->IsSmallRadiatingBody(&above));
        EXPECT_FALSE(c.layout->IsSmallRadiatingBody(&below));
        // A null threshold means there is no limit, so no body counts as small.
        EXPECT_FALSE(c.layout->IsSmallRadiatingBody(nullptr));
        // The order matters, since switching off removes the emissivity from the layout's own set.
        // The call that must change nothing comes first; after the second, the body no longer
        // counts as a small radiating one even under the higher threshold. The initial temperature
        // must survive the removal.
        c.layout->SwitchOffSmallBodyRadiation(&below);
        EXPECT_TRUE(HasEmissivityProp(*c.layout->GetBodyProps()));
        c.layout->SwitchOffSmallBodyRadiation(&above);
        EXPECT_FALSE(HasEmissivityProp(*c.layout->GetBodyProps()));
        EXPECT_FALSE(c.layout->IsSmallRadiatingBody(&above));
        TObjRef<IScalarProp> temperature;
        EXPECT_TRUE(c.layout->GetInitialTemperatureProp(temperature));
    }
}

TEST(PackageRowsTest, RowInitialisersConvertTheirUnits)
{
    CChipObjLayout_Dip dip;
    // DIP rows are in mils, thousandths of an inch: 310 * 0.0000254 = 0.007874.
    dip.InitFromRow("PDIP8-300", 310, 250, 365, 130, 8, 100);
    EXPECT_EQ(dip.Name, "PDIP8-300");
    EXPECT_NEAR(dip.Width, 0.007874, kTol);
    EXPECT_NEAR(dip.MoldWidth, 0.00635, kTol);
    EXPECT_NEAR(dip.DipLength, 0.009271, kTol);
    EXPECT_NEAR(dip.LeadPitch, 0.00254, kTol);
    EXPECT_EQ(dip.LeadCount, 8);

    CChipObjLayout_Qfp qfp;
    // QFP rows are in millimetres and give the body size. The last value is what both leads
    // together add to it: 10 + 3.2 = 13.2 overall and 3.2 / 2 = 1.6 per lead.
    qfp.InitFromRow("QFP44-10mm-.8mm-3.2", 10, 10, 2.0, 44, 0.32, 0.8, 3.2);
    EXPECT_NEAR(qfp.Width, 0.0132, kTol);
    EXPECT_NEAR(qfp.Length, 0.0132, kTol);
    EXPECT_NEAR(qfp.LeadLength, 0.0016, kTol);
    EXPECT_NEAR(qfp.LeadWidth, 0.00032, kTol);
    // The same object is filled again, so values left from the first row would show: 28 + 2.6 =
    // 30.6 overall and 1.3 per lead.
    qfp.InitFromRow("QFP256-28mm-.4mm-2.6", 28, 28, 3.37, 256, 0.16, 0.4, 2.6);
    EXPECT_NEAR(qfp.Width, 0.0306, kTol);
    EXPECT_NEAR(qfp.LeadLength, 0.0013, kTol);

    const struct
    {
        const char* name;
        double width;
        // Edges of the square paddle and die, in metres. The paddle is 0.6 of the package width in
        // both rows, while the die is 0.4 of it for the 6.5 mm row (2.6 mm) and 0.5 for the 10 mm
        // row (5 mm).
        double paddle, die;
    } to[] = {{"TO-252", 6.5, 0.0039, 0.0026}, {"TO-220 3 pins", 10.0, 0.006, 0.005}};
    for (const auto& row : to)
    {
        SCOPED_TRACE(row.name);
        CChipObjLayout_TO2 layout;
        layout.InitFromRow(row.name, 10.0, row.width, 6.0, 2.3, 4.0, 5.0, 0.5, 2.5, 2, 0.8, 0.5,
                           4.6);
        EXPECT_NEAR(layout.PackageWidth, row.width * 0.001, kTol);
        EXPECT_NEAR(layout.Length, 0.01, kTol);
        EXPECT_DOUBLE_EQ(layout.PaddleWidth, row.paddle);
        EXPECT_DOUBLE_EQ(layout.PaddleLength, row.paddle);
        EXPECT_DOUBLE_EQ(layout.DieWidth, row.die);
        EXPECT_DOUBLE_EQ(layout.DieLength, row.die);
        EXPECT_EQ(layout.LeadCount, 2);
    }
}

TEST(PackageCompactTest, LeadedPackagesBecomeOneResistorBlock)
{
    CPackageTestHost host;
    host.UseProgramFile(RNETCALC_PROGRAM);
    // DIP with variant 0 through the real solver: the boxes of every part went to it.
    ObjRefHolder<CChipObj> dip = MakePackage(3);
    auto& dipLayout = dynamic_cast<CChipObjLayout_Dip&>(*dip->GetLayout());
    dipLayout.CompactFlag = 1;
    dipLayout.CompactVariant = 0;
    // The flag and the variant are plain fields, so the package keeps its detailed parts until it
    // is regenerated.
    dip->Regenerate();
    EXPECT_EQ(host.messages, 0);
    ASSERT_EQ(dip->GetGeneratedCount(), 1);
    // The solver's input file opens with the number of boxes: 6 + 32 = 38 here, and 6 + 2 * 3 = 12
    // for the TO-220 below.
    EXPECT_EQ(ReadTextFile(host.Path("input.sb")).substr(0, 4), "38\r\n");
    const auto* resistor = dynamic_cast<const CProps_RES*>(dip->GetChild(0)->AsCompObj()->GetProps());
    ASSERT_NE(resistor, nullptr);
    EXPECT_TRUE(dipLayout.Compact.IsValid());
    EXPECT_GT(resistor->GetResistanceJB(), 0.0);
    EXPECT_NE(resistor->GetResistanceJB(), 1.0);
    EXPECT_EQ(resistor->GetResistanceJC(), dipLayout.Compact.GetJunctionCase());
    // Type 4 goes with a side resistance that is worked out, type 5 with one fixed at 1e10, as in
    // the two builds below.
    EXPECT_EQ(resistor->GetNetworkType(), 4);
    const double w = 0.007874, l = 0.01905, t = 0.0003048, m = 0.003302;
    const double kf = 0.45 * 398.085 + 0.55 * 0.7;
    // The same side formula as for the TO-220, with the DIP's sizes and its 45 : 55 leadframe mix.
    // It comes to about 5.676.
    EXPECT_NEAR(resistor->GetResistanceJS(), (w + l) / 2 / (w * l) * (t + m) / (t * kf + m * 0.7),
                1e-9);
    // The single block takes the full height of the package, air gap included, so replacing the
    // parts doesn't change the outer size.
    EXPECT_NEAR(dip->GetSize().z, 0.003683, kTol);
    EXPECT_EQ(dip->GetChild(0)->GetSize(), dip->GetSize());
    EXPECT_EQ(dip->GetChild(0)->GetName(), "U1");

    // TO-220 with variant 2: a run, no side path.
    ObjRefHolder<CChipObj> to = MakePackage(0);
    to->SetLayout(new CChipObjLayout_TO2);
    to->SetDefaults(nullptr);
    auto& toLayout = dynamic_cast<CChipObjLayout_TO2&>(*to->GetLayout());
    toLayout.CompactFlag = 1;
    toLayout.CompactVariant = 2;
    to->Regenerate();
    EXPECT_EQ(ReadTextFile(host.Path("input.sb")).substr(0, 4), "12\r\n");
    const auto* toBlock = dynamic_cast<const CProps_RES*>(to->GetChild(0)->AsCompObj()->GetProps());
    ASSERT_NE(toBlock, nullptr);
    EXPECT_TRUE(toLayout.Compact.IsValid());
    EXPECT_EQ(toBlock->GetNetworkType(), 5);
    // A resistance this large lets practically no heat through, which is how a block without a
    // side path is expressed.
    EXPECT_EQ(toBlock->GetResistanceJS(), 1e10);
    EXPECT_EQ(toBlock->GetEmissivity(), 0.9);

    // QFP "Custom 2R": no run at all (a failing program would say so), the set resistances.
    host.UseProgram("exit 1");
    ObjRefHolder<CChipObj> qfp = MakePackage(4);
    auto& qfpLayout = dynamic_cast<CChipObjLayout_Qfp&>(*qfp->GetLayout());
    qfpLayout.CompactFlag = 1;
    qfpLayout.CompactVariant = 3;
    // The resistances and the die's power are set before regenerating, because the block takes its
    // values from the layout at that moment. The first result becomes the JB value and the second
    // the JC value.
    qfpLayout.Compact.SetResults(2.0, 3.0);
    dynamic_cast<CProps_SBL&>(*qfpLayout.DieProps).GetHeatSource().SetPower(1.5);
    qfp->Regenerate();
    EXPECT_EQ(host.messages, 0);
    ASSERT_EQ(qfp->GetGeneratedCount(), 1);
    const auto* custom = dynamic_cast<const CProps_RES*>(qfp->GetChild(0)->AsCompObj()->GetProps());
    EXPECT_EQ(custom->GetResistanceJB(), 2.0);
    EXPECT_EQ(custom->GetResistanceJC(), 3.0);
    EXPECT_EQ(custom->GetResistanceJS(), 1e10);
    EXPECT_EQ(custom->GetNetworkType(), 5);
    EXPECT_EQ(custom->GetHeatSource().GetTimePower().GetIndependentValue(), 1.5);
    EXPECT_NEAR(qfp->GetChild(0)->GetSize().z, 0.00225, kTol);
}

/// The body of an older form (schema 0 or 1) of one of the leaded layouts, with a base part of
/// schema 1. Conductivities: mold 0.8, seating plane 370, lead 390, paddle 380, die 140;
/// power 2.5 (bound 3.0 in schema 1, in force); lead count 7.
Bytes OldLeadedForm(const std::string& className, std::uint16_t schema)
{
    CByteBuilder b;
    // The class headers nest from the derived class to its base, and the base data comes before
    // the derived data. In the three sizes the length stands before the width, which is why the
    // test expects Length 0.03 and Width 0.025.
    b.NewClass(className, schema)
        .NewClass("CChipObjLayout", 1)
        .NewClass("CObjLayout", 0)
        .String("P1")
        .Doubles({0.03, 0.025, 0.004})
        .Int(0)
        .Int(0)
        .Int(0)
        .Append(Byte(0))
        .Doubles({1.0, 1.0});
    // Emissivity, conductivity and initial temperature, in that order.
    auto mold = [&] { b.Doubles({0.85, 0.8, 300.0}); };
    auto die = [&]
    {
        b.Doubles({0.004, 0.005, 0.0003});
        b.Append(Byte(0)).Double(140.0).Word(0);
        b.Append(Byte(0)).Double(2.5).Word(0);
    };
    // Only the QFP form stores a lead length, between the count and the lead sizes. The last value
    // of each row is a conductivity: 390 for the leads and 2.2 for the attach, with the paddle's
    // 380 two places earlier.
    auto leads = [&](bool withLength)
    {
        b.Int(7);
        if (withLength)
            b.Double(0.0011);
        b.Doubles({0.0003, 0.0002, 0.001, 390.0});
        b.Doubles({0.003, 0.0035, 0.0002, 380.0, 0.00003, 2.2});
    };
    if (className == "CChipObjLayout_Dip")
    {
        b.Doubles({0.006, 0.02, 0.003});
        mold();
        die();
        // The air gap comes straight before the lead data. The TO-220 form has none and stores a
        // seating plane block between mold and die instead.
        b.Double(0.0004);
        leads(false);
    }
    else if (className == "CChipObjLayout_Qfp")
    {
        b.Double(0.002);
        mold();
        die();
        b.Double(0.0003);
        leads(true);
    }
    else
    {
        b.Doubles({0.0095, 0.009, 0.0044});
        mold();
        b.Doubles({0.009, 0.012, 0.0012, 0.0021, 370.0});
        die();
        leads(false);
    }
    b.Word(0);
    // Schema 1 appends a second description of the power, holding the bound 3.0. Schema 0 ends
    // before it, so a reader has to go by the schema to know whether these bytes follow.
    if (schema == 1)
        b.Append(Byte(2)).Append(Byte(0)).Double(3.0).Word(0).Word(0).Word(0).Double(0.0).Int(0)
            .Append(Byte(1));
    return b.Get();
}

TEST(PackageCompactTest, OlderLeadedFormsLoadIntoTheSets)
{
    for (const char* className : {"CChipObjLayout_Dip", "CChipObjLayout_Qfp", "CChipObjLayout_TO2"})
    {
        for (const std::uint16_t schema : {0, 1})
        {
            SCOPED_TRACE(std::string(className) + " schema " + std::to_string(schema));
            ObjRefHolder<CObjLayout> read;
            // The object is asked for by its base class, and the class name stored in the bytes
            // decides which layout is created. Values are compared exactly below because stored
            // doubles come back bit for bit.
            ASSERT_EQ(LoadBytes(OldLeadedForm(className, schema),
                                [&](CArchive& ar)
                                {
                                    read.Assign(static_cast<CObjLayout*>(
                                        ar.ReadObject(RUNTIME_CLASS(CObjLayout))));
                                }),
                      0u);
            const auto* layout = dynamic_cast<const CChipObjLayout*>(read.Get());
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(layout->Name, "P1");
            EXPECT_EQ(layout->Width, 0.025);
            EXPECT_EQ(layout->Length, 0.03);
            const CProps_SBL* moldSet = nullptr;
            const CProps_SBL* leadSet = nullptr;
            const CProps_SBL* paddleSet = nullptr;
            const CProps_SBL* dieSet = nullptr;
            int leads = 0;
            double attach = 0.0;
            // Each layout class declares these sets itself, so they are collected per class here
            // and the common checks follow once. The last branch casts to a reference, which
            // throws if the object is none of the three.
            if (const auto* dip = dynamic_cast<const CChipObjLayout_Dip*>(layout))
            {
                moldSet = Solid(dip->MoldProps), leadSet = Solid(dip->LeadProps);
                paddleSet = Solid(dip->PaddleProps), dieSet = Solid(dip->DieProps);
                leads = dip->LeadCount, attach = dip->AttachConductivity;
                EXPECT_EQ(dip->DipLength, 0.02);
                EXPECT_EQ(dip->AirGap, 0.0004);
            }
            else if (const auto* qfp = dynamic_cast<const CChipObjLayout_Qfp*>(layout))
            {
                moldSet = Solid(qfp->MoldProps), leadSet = Solid(qfp->LeadProps);
                paddleSet = Solid(qfp->PaddleProps), dieSet = Solid(qfp->DieProps);
                leads = qfp->LeadCount, attach = qfp->AttachConductivity;
                EXPECT_EQ(qfp->LeadLength, 0.0011);
                EXPECT_EQ(qfp->AirGap, 0.0003);
            }
            else
            {
                const auto& to = dynamic_cast<const CChipObjLayout_TO2&>(*layout);
                moldSet = Solid(to.MoldProps), leadSet = Solid(to.LeadProps);
                paddleSet = Solid(to.PaddleProps), dieSet = Solid(to.DieProps);
                leads = to.LeadCount, attach = to.AttachConductivity;
                EXPECT_EQ(to.MoldGap, 0.0021);
                EXPECT_EQ(Solid(to.SeatingProps)->GetConductivity(1), 370.0);
                // The table's copper keeps its density and heat capacity.
                EXPECT_EQ(Solid(to.SeatingProps)->GetDensity().GetIndependentValue(), 9000.784);
            }
            ASSERT_TRUE(moldSet && leadSet && paddleSet && dieSet);
            EXPECT_EQ(leads, 7);
            EXPECT_EQ(attach, 2.2);
            EXPECT_EQ(moldSet->GetConductivity(2), 0.8);
            EXPECT_EQ(moldSet->GetEmissivity(), 0.85);
            EXPECT_EQ(moldSet->GetInitialTemperature(), 300.0);
            // The old form has no density for the mold, so this value can't come from the bytes
            // and must already be in the set that the stored numbers are written into.
            EXPECT_EQ(moldSet->GetDensity().GetIndependentValue(), 1780.0);
            EXPECT_EQ(leadSet->GetConductivity(0), 390.0);
            EXPECT_EQ(paddleSet->GetConductivity(2), 380.0);
            EXPECT_EQ(dieSet->GetConductivityTable().GetIndependentValue(), 140.0);
            EXPECT_EQ(dieSet->GetHeatSource().GetTimePower().GetIndependentValue(), 2.5);
            // Without a stored bound the temperature power reads the same as the plain power, 2.5.
            // With schema 1 it is the bound, 3.0, and the mode changes to 2.
            EXPECT_EQ(dieSet->GetHeatSource().GetTemperaturePower().GetIndependentValue(),
                      schema == 1 ? 3.0 : 2.5);
            EXPECT_EQ(dieSet->GetHeatSource().GetMode() == 2, schema == 1);
        }
    }
}

TEST(PackageCompactTest, DamagedLeadCountsAreRefused)
{
    // The lead count follows the air gap in both forms.
    const struct
    {
        int type;
        double airGap;
        int count;
    } cases[] = {{3, 0.000381, 16}, {4, 0.00025, 44}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.type);
        ObjRefHolder<CChipObj> package = MakePackage(c.type);
        const Bytes good = StoreBytes([&](CArchive& ar) { ar.WriteObject(package.Get()); });
        // A bare 16 or 44 could turn up elsewhere in the bytes, so the search uses the air gap and
        // the count together: eight bytes of double followed by four of integer.
        const Bytes needle = Cat({Dbl(c.airGap), Int(c.count)});
        const auto at = std::search(good.begin(), good.end(), needle.begin(), needle.end());
        // Without a match there is no place to patch, and the copy below would write past the end
        // of the buffer.
        ASSERT_NE(at, good.end());
        for (const std::int32_t bad : {-1, 5000000})
        {
            Bytes bytes = good;
            const Bytes value = Int(bad);
            // The offset of 8 skips the air gap, so only the four bytes of the count change and
            // the rest of the archive stays valid.
            std::copy(value.begin(), value.end(), bytes.begin() + (at - good.begin()) + 8);
            // Any archive error will do; what matters is that a negative or a huge count stops the
            // load.
            EXPECT_NE(ArchiveFailure(
                          [&]
                          {
                              ObjRefHolder<CChipObj> read;
                              LoadBytes(bytes,
                                        [&](CArchive& ar)
                                        {
                                            read.Assign(static_cast<CChipObj*>(
                                                ar.ReadObject(RUNTIME_CLASS(CChipObj))));
                                        });
                          }),
                      CArchiveException::none);
        }
    }
}

} // namespace
