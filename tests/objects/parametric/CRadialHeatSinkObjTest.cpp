// The radial heat sink: its stack against hand computations, the power shared by volume, the
// fin gap at and beyond its limits, resizing along z, the design-study parameters and the
// archive form.
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "objects/parametric/CRadialHeatSinkLayout.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "model/props/CProps_SBL.h"

#include "platform/CArchiveException.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{
// Positions add up a handful of decimal fractions that binary doubles cannot hold exactly, so
// lengths are compared with this slack rather than for equality.
constexpr double kLenTol = 1e-12;

// Makes a sink with default values. SetDefaults also builds the parts, so they can be examined
// without a Regenerate.
ObjRefHolder<CRadialHeatSinkObj> MakeRadial()
{
    ObjRefHolder<CRadialHeatSinkObj> sink(new CRadialHeatSinkObj);
    sink->SetName("Radial");
    sink->SetDefaults(nullptr);
    return sink;
}

// Gives the sink's live layout. Values written through it reach the parts only at the next
// Regenerate, while GetFinGap works from the current values.
CRadialHeatSinkLayout& Layout(CRadialHeatSinkObj& sink)
{
    return *sink.GetRadialLayout();
}
} // namespace

TEST(CRadialHeatSinkObjTest, DefaultsStackSixFinsOnTheContactPost)
{
    ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
    const CRadialHeatSinkLayout& layout = Layout(*sink);
    // The gap is what the post and fins leave of the height, shared among the spaces between fins:
    // (0.1 - 0.01 - 6 x 0.006) / 5 = 0.0108.
    EXPECT_NEAR(layout.GetFinGap(), 0.0108, kLenTol);
    const auto* material = dynamic_cast<const CProps_SBL*>(layout.MaterialProps.Get());
    ASSERT_NE(material, nullptr);
    EXPECT_DOUBLE_EQ(material->GetDensity().GetIndependentValue(), 2698.0);

    const std::vector<TChildRecord> parts = GeneratedChildren(*sink);
    // One contact post, six fins and five post segments. The order is fixed: fin k is at index 1 +
    // 2k and the segment above it at 2 + 2k, which the loops below rely on.
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_EQ(GeneratedNames(*sink),
              (std::vector<std::string>{"ContactPost", "Pin - 1", "CenterPost - 1", "Pin - 2",
                                        "CenterPost - 2", "Pin - 3", "CenterPost - 3", "Pin - 4",
                                        "CenterPost - 4", "Pin - 5", "CenterPost - 5",
                                        "Pin - 6"}));
    // The contact post centred under the fins: 0.06 across, 0.01 high.
    EXPECT_NEAR(parts[0].box.min.x, 0.03, kLenTol);
    EXPECT_NEAR(parts[0].box.max.x, 0.09, kLenTol);
    EXPECT_NEAR(parts[0].box.max.z, 0.01, kLenTol);
    // Each fin starts one fin thickness and one gap above the last, 0.006 + 0.0108 = 0.0168. The
    // sixth starts at 0.094 and ends at the full height of 0.1.
    const double finBottoms[] = {0.01, 0.0268, 0.0436, 0.0604, 0.0772, 0.094};
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        const TChildRecord& fin = parts[1 + 2 * k];
        EXPECT_NEAR(fin.box.min.z, finBottoms[k], kLenTol);
        EXPECT_NEAR(fin.box.max.z - fin.box.min.z, 0.006, kLenTol);
        EXPECT_NEAR(fin.box.max.x - fin.box.min.x, 0.12, kLenTol);
        // The top fin carries no segment, and index 2 + 2k would run past the twelve parts.
        if (k == 5)
            continue;
        const TChildRecord& post = parts[2 + 2 * k];
        EXPECT_NEAR(post.box.min.z, finBottoms[k] + 0.006, kLenTol);
        EXPECT_NEAR(post.box.max.z - post.box.min.z, 0.0108, kLenTol);
        // A segment 0.03 across, centred under fins 0.12 across, starts at (0.12 - 0.03) / 2 =
        // 0.045.
        EXPECT_NEAR(post.box.min.x, 0.045, kLenTol);
    }
    EXPECT_NEAR(sink->GetSize().z, 0.1, kLenTol);
    // Every part has its own copy of the material.
    for (const TChildRecord& part : parts)
        EXPECT_NE(part.props, layout.MaterialProps.Get());
}

// Each part gets the fraction of the material's power that its volume is of the whole stack, so
// the parts must add up to the full 10 W.
TEST(CRadialHeatSinkObjTest, HeatPowerIsSharedByVolume)
{
    ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
    CRadialHeatSinkLayout& layout = Layout(*sink);
    // A heat-source material of 10 W.
    layout.MaterialProps.Assign(CreateModelProps(2));
    TObjRef<IDependentProp> power;
    // The property belongs to the layout's own material, so setting it changes what the next
    // rebuild shares out.
    ASSERT_TRUE(layout.MaterialProps->GetHeatPowerProp(power));
    power->SetIndependentValue(10.0);
    sink->Regenerate();

    // By hand: contact post pi/4 0.06^2 0.01, fins 6 pi/4 0.12^2 0.006, posts 5 pi/4 0.03^2
    // 0.0108.
    const double q = std::numbers::pi / 4;
    const double vc = q * 0.0036 * 0.01;
    const double vf = q * 0.0144 * 0.006;
    const double vp = q * 0.0009 * 0.0108;
    // The factor pi/4 cancels in the shares. In units of 1e-5 the volumes are 3.6 for the contact
    // post, 8.64 for a fin and 0.972 for a segment, 60.3 in all, so a fin gets 10 x 8.64 / 60.3 =
    // 1.433.
    const double v = vc + 6 * vf + 5 * vp;
    double total = 0.0;
    for (const TChildRecord& part : GeneratedChildren(*sink))
    {
        SCOPED_TRACE(part.name);
        // The search for "Pin" starts and ends at position 0, so it tests only the beginning of
        // the name. What is left are the centre post segments.
        const double expected = part.name == "ContactPost"       ? 10 * vc / v
                                : part.name.rfind("Pin", 0) == 0 ? 10 * vf / v
                                                                 : 10 * vp / v;
        EXPECT_NEAR(part.power, expected, 1e-9);
        total += part.power;
    }
    EXPECT_NEAR(total, 10.0, 1e-9);
    // These numbers are fixed by hand, so a mistake in the volumes above cannot agree with itself
    // unnoticed.
    EXPECT_NEAR(10 * vf / v, 1.433, 5e-4);
    EXPECT_NEAR(10 * vc / v, 0.597, 5e-4);
    EXPECT_NEAR(10 * vp / v, 0.161, 5e-4);
    // The material itself keeps the whole power through a rebuild.
    sink->Regenerate();
    // If a part's share were written back to the material, the second rebuild would share out only
    // that fraction.
    EXPECT_DOUBLE_EQ(power->GetIndependentValue(), 10.0);
}

// A gap above zero puts a segment between each pair of fins, a gap of exactly zero leaves the
// segments out, and a negative gap leaves nothing to build. Without fins nothing is built although
// the gap reads zero.
TEST(CRadialHeatSinkObjTest, FinGapDecidesWhatIsBuilt)
{
    struct Case
    {
        const char* what;
        int fins;
        double thickness;
        int post;
        double gap;
        /// -1: nothing is built.
        int parts;
    };
    // Five fins of 0.018 take the 0.09 left by the post, so the gap is 0 and there are 1 + 5
    // parts. Without the post the gap is (0.1 - 0.036 - 0.024) / 5 = 0.008, with 6 + 5 parts. Fins
    // of 0.02 need 0.12 where 0.09 is left, so the gap is -0.006.
    const Case cases[] = {
        {"one fin has no gap and no post segment", 1, 0.006, 1, 0.0, 2},
        {"fins fill the height exactly", 5, 0.018, 1, 0.0, 6},
        {"no contact post: the whole height for the fins", 6, 0.01, 0, 0.008, 11},
        {"fins taller than the height", 6, 0.02, 1, -0.006, -1},
        {"no fins", 0, 0.006, 1, 0.0, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
        CRadialHeatSinkLayout& layout = Layout(*sink);
        layout.FinCount = c.fins;
        layout.FinThickness = c.thickness;
        layout.ContactPost = c.post;
        sink->Regenerate();
        EXPECT_NEAR(layout.GetFinGap(), c.gap, kLenTol);
        EXPECT_EQ(sink->GetGeneratedCount(), c.parts < 0 ? 0 : c.parts);
        // In these cases the height can be changed exactly when the stack can be built; the width
        // stays fixed by the diameters.
        EXPECT_EQ(layout.IsAxisResizable(2), c.parts >= 0);
        EXPECT_FALSE(layout.IsAxisResizable(0));
    }
}

TEST(CRadialHeatSinkObjTest, ResizingAlongZSpreadsTheFins)
{
    ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
    // The 0.5 along x and y is there to be ignored: only the height follows a resize.
    sink->SetSize({0.5, 0.5, 0.2});
    // dz = 0.1 over five gaps: f = 0.02, fin k moves by k f, every post grows by f.
    const std::vector<TChildRecord> parts = GeneratedChildren(*sink);
    ASSERT_EQ(parts.size(), 12u);
    EXPECT_NEAR(parts[0].box.max.z, 0.01, kLenTol);
    for (int k = 0; k < 6; ++k)
    {
        SCOPED_TRACE(k);
        // 0.0168 is the old spacing and 0.02 the growth of each gap. The top fin thus starts at
        // 0.01 + 5 x 0.0368 = 0.194 and still ends at the new height of 0.2.
        EXPECT_NEAR(parts[1 + 2 * k].box.min.z, 0.01 + k * (0.0168 + 0.02), kLenTol);
        EXPECT_NEAR(parts[1 + 2 * k].box.max.z - parts[1 + 2 * k].box.min.z, 0.006, kLenTol);
        if (k < 5)
        {
            EXPECT_NEAR(parts[2 + 2 * k].box.max.z - parts[2 + 2 * k].box.min.z, 0.0308, kLenTol);
        }
    }
    EXPECT_NEAR(Layout(*sink).Height, 0.2, kLenTol);
    EXPECT_NEAR(Layout(*sink).GetFinGap(), 0.0308, kLenTol);
    // Nothing but z changes, and a height below the minimum is ignored.
    EXPECT_NEAR(Layout(*sink).FinDiameter, 0.12, kLenTol);
    double mx = 0, my = 0, mz = 0;
    Layout(*sink).GetMinSize(mx, my, mz);
    // Just under the minimum height, so a limit that is slightly too low would show.
    sink->SetSize({0.1, 0.1, mz * 0.99});
    EXPECT_NEAR(Layout(*sink).Height, 0.2, kLenTol);

    // One fin: nothing to spread.
    Layout(*sink).FinCount = 1;
    sink->Regenerate();
    sink->SetSize({0.1, 0.1, 0.3});
    // With a single fin there is no gap to take up the extra 0.1, so the height stays at 0.2
    // although 0.3 was asked for.
    EXPECT_NEAR(Layout(*sink).Height, 0.2, kLenTol);
}

// A refused value must leave the layout and the parts as they were, which is why each case lists
// all three counts and not only the one it sets.
TEST(CRadialHeatSinkObjTest, DesignStudyParameters)
{
    struct Case
    {
        int type;
        double value;
        bool accepted;
        int fins;
        int between;
        int along;
    };
    // Values are cut to whole numbers, so 3.7 becomes 3, while 0.5 becomes 0 and is refused.
    // Twenty fins and the post would need 20 x 0.006 + 0.01 = 0.13.
    const Case cases[] = {
        {46, 8.0, true, 8, 2, 8},
        {46, 0.5, false, 6, 2, 8},
        // Eight fins of 0.006 and the post need 0.058; twenty do not fit into 0.1.
        {46, 20.0, false, 6, 2, 8},
        {47, 3.7, true, 6, 3, 8},
        {47, 0.0, false, 6, 2, 8},
        {48, 12.0, true, 6, 2, 12},
        {48, -1.0, false, 6, 2, 8},
        {49, 1.0, false, 6, 2, 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.type << " = " << c.value);
        ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
        EXPECT_EQ(sink->SetParamValue(c.type, c.value), c.accepted);
        EXPECT_EQ(Layout(*sink).FinCount, c.fins);
        EXPECT_EQ(Layout(*sink).CellsBetweenFins, c.between);
        EXPECT_EQ(Layout(*sink).CellsAlongDiameter, c.along);
        // Contact post, n fins and n - 1 segments: 16 parts for eight fins, 12 for six.
        // SetParamValue rebuilds by itself, as no Regenerate follows it.
        EXPECT_EQ(sink->GetGeneratedCount(), 1 + 2 * c.fins - 1);
        double read = 0.0;
        // Reading depends on the type alone, so it works even after a refused value; type 49 can
        // be neither set nor read.
        EXPECT_EQ(sink->GetParamValue(c.type, read), c.type != 49);
    }
}

TEST(CRadialHeatSinkObjTest, ArchiveFormAndTheOlderSchema)
{
    ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
    // Differs from the 2 that an older layout gets on loading, so a count lost on the way would be
    // noticed.
    Layout(*sink).CellsBetweenFins = 5;
    const Bytes stored = StoreObject(sink.Get());
    const ObjRefHolder<CRadialHeatSinkObj> read = LoadObject<CRadialHeatSinkObj>(stored);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetRadialLayout(), nullptr);
    EXPECT_TRUE(read->GetRadialLayout()->IsEqual(Layout(*sink)));
    EXPECT_EQ(read->GetGeneratedCount(), 12);
    EXPECT_EQ(StoreObject(read.Get()), stored);

    // Schema 0 of the layout, by hand: no cell counts, which become 2 and 8.
    CByteBuilder bytes;
    bytes.NewClass("CRadialHeatSinkLayout", 0).NewClass("CObjLayout", 0).Word(0);
    // The order is the fin count, three doubles with the fin thickness in the middle, an integer
    // of 0, and three doubles ending with the height. The archive ends there, so nothing may be
    // read for the cell counts.
    bytes.Int(3).Doubles({0.1, 0.004, 0.02}).Int(0).Doubles({0.0, 0.0, 0.05});
    const ObjRefHolder<CRadialHeatSinkLayout> old = LoadObject<CRadialHeatSinkLayout>(bytes.Get());
    ASSERT_TRUE(old);
    EXPECT_EQ(old->FinCount, 3);
    EXPECT_DOUBLE_EQ(old->Height, 0.05);
    EXPECT_EQ(old->CellsBetweenFins, 2);
    EXPECT_EQ(old->CellsAlongDiameter, 8);
    // No contact post takes up height here, so the gap is (0.05 - 0.012) / 2 = 0.019.
    EXPECT_NEAR(old->GetFinGap(), (0.05 - 3 * 0.004) / 2, kLenTol);

    // Another class where the base tag belongs.
    CByteBuilder wrong;
    wrong.NewClass("CRadialHeatSinkLayout", 1).NewClass("CGroupObj", 0);
    EXPECT_EQ(ReadFailure<CRadialHeatSinkLayout>(wrong.Get()), CArchiveException::badClass);
}

TEST(CRadialHeatSinkObjTest, FinCellRuleCarriesTheGap)
{
    ObjRefHolder<CRadialHeatSinkObj> sink = MakeRadial();
    TFinCellRule rule;
    // Asserted because the checks below read the rule that this call fills in. The rule's gap is
    // derived from the layout's current values and must match GetFinGap.
    ASSERT_TRUE(Layout(*sink).GetFinCellRule(rule));
    EXPECT_NEAR(rule.finGap, 0.0108, kLenTol);
    EXPECT_DOUBLE_EQ(rule.finDiameter, 0.12);
    EXPECT_EQ(rule.cellsBetweenFins, 2);
    EXPECT_EQ(rule.cellsAlongDiameter, 8);
}
