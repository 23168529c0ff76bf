// The fan kinds: the blower's parts and scroll mesh against hand computations, lengths that
// cannot make a scroll, the axial fan with and without hub and shroud, the crossflow fan's
// panels and its resizing by named parts, the power parameter, copies, the after-load fan
// update and the archive forms, old schemas from hand-built bytes.
#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"
#include "objects/parametric/CCrossflowFanLayout.h"
#include "objects/parametric/CCrossflowFanObj.h"
#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/CFanHubShroudObj.h"

#include "tests/objects/parametric/ParametricKindTestSupport.h"

#include "document/CFanUpdater.h"

#include "model/props/CProps_FAN.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "tests/model/ObjectArchiveBytes.h"
#include "tests/platform/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace
{
constexpr double kFanLenTol = 1e-12;

ObjRefHolder<CBlowerObj> MakeTestBlower(bool zMin, bool zMax)
{
    ObjRefHolder<CBlowerObj> blower(new CBlowerObj);
    blower->SetName("Blower");
    blower->GetBlowerLayout()->InletAtZMin = zMin;
    blower->GetBlowerLayout()->InletAtZMax = zMax;
    blower->SetDefaults(nullptr);
    return blower;
}

std::string FanBoxName(int i)
{
    char text[8];
    std::snprintf(text, sizeof text, "C%03d", i);
    return text;
}

void ExpectFanBox(const TBox3D& box, const TPoint3D& min, const TPoint3D& max)
{
    for (int k = 0; k < 3; ++k)
    {
        EXPECT_NEAR(box.min[k], min[k], kFanLenTol) << "axis " << k;
        EXPECT_NEAR(box.max[k], max[k], kFanLenTol) << "axis " << k;
    }
}

/// Shoelace area of a closed ring.
double FanRingArea(const std::vector<TPoint2D>& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i)
    {
        const TPoint2D& a = ring[i];
        const TPoint2D& b = ring[(i + 1) % ring.size()];
        sum += a.x * b.y - a.y * b.x;
    }
    return 0.5 * sum;
}

/// The signed area of the triangle's projection on xy.
double FanXYArea(const TImportTriangle& t)
{
    const TPoint3D& a = t.points[0];
    const TPoint3D& b = t.points[1];
    const TPoint3D& c = t.points[2];
    return 0.5 * ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
}
} // namespace

TEST(CBlowerObjTest, PartsWithOneAndTwoInlets)
{
    // Defaults: L 0.24, W 0.2, d 0.1, H 0.07, T 0.1; t = 0.01, h = 0.06, g = sqrt(pi) 0.05,
    // v = (W - g) / 2.
    const double g = std::sqrt(std::numbers::pi * 0.01 / 4);
    const double v = (0.2 - g) / 2;
    struct Case
    {
        bool zMin;
        bool zMax;
        std::vector<std::string> gauges;
        int boxes;
    };
    for (const Case& c :
         {Case{false, true, {"pGaugeMax"}, 9}, Case{true, true, {"pGaugeMin", "pGaugeMax"}, 12},
          Case{true, false, {"pGaugeMin"}, 9}, Case{false, false, {}, 6}})
    {
        SCOPED_TRACE(testing::Message() << c.zMin << c.zMax);
        ObjRefHolder<CBlowerObj> blower = MakeTestBlower(c.zMin, c.zMax);
        std::vector<std::string> expected{"Blower"};
        expected.insert(expected.end(), c.gauges.begin(), c.gauges.end());
        for (int i = 0; i < c.boxes; ++i)
            expected.push_back(FanBoxName(i));
        expected.push_back("Fan");
        EXPECT_EQ(GeneratedNames(*blower), expected);

        const std::vector<TChildRecord> parts = GeneratedChildren(*blower);
        ExpectFanBox(parts[0].box, {0, 0, 0}, {0.24, 0.2, 0.1});
        EXPECT_TRUE(blower->GetChild(0)->HasFlags(NODE_PATH_HIDDEN));
        for (std::size_t i = 0; i < c.gauges.size(); ++i)
        {
            const double z = c.gauges[i] == "pGaugeMin" ? 0.01 : 0.09;
            ExpectFanBox(parts[1 + i].box, {v, v, z}, {v + g, v + g, z});
            EXPECT_EQ(parts[1 + i].props->GetTypeCode(), 13);
        }
        // The fan stands in the plane x = L - t across the outlet, on the layout's own set.
        const TChildRecord& fan = parts.back();
        ExpectFanBox(fan.box, {0.23, 0.13, 0.01}, {0.23, 0.19, 0.09});
        EXPECT_EQ(fan.props, blower->GetBlowerLayout()->FanProps.Get());
        const Array<CString>& names = blower->GetFanProps()->Values().m_gauges;
        ASSERT_EQ(names.GetCount(), static_cast<int>(c.gauges.size()));
        for (int i = 0; i < names.GetCount(); ++i)
            EXPECT_EQ(std::string(names[i].str()), c.gauges[static_cast<std::size_t>(i)]);
        // The boxes together with the inlet squares fill the housing shell exactly.
        double volume = 0.0;
        for (const TChildRecord& part : parts)
            if (part.name.size() == 4 && part.name[0] == 'C')
                volume += part.box.GetSize().x * part.box.GetSize().y * part.box.GetSize().z;
        const double shell = 2 * 0.24 * 0.01 * 0.08 + 0.01 * 0.18 * 0.08 + 0.01 * 0.12 * 0.08 +
                             2 * 0.24 * 0.2 * 0.01;
        const double holes = (c.zMin + c.zMax) * g * g * 0.01;
        EXPECT_NEAR(volume, shell - holes, 1e-15);
    }
}

TEST(CBlowerObjTest, FourthWallLeftOutWhenTheOutletTakesTheWholeEnd)
{
    ObjRefHolder<CBlowerObj> blower = MakeTestBlower(false, true);
    blower->GetBlowerLayout()->OutletHeight = 0.19; // h = W - 2t
    blower->Regenerate();
    const std::vector<std::string> names = GeneratedNames(*blower);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[2], "C000");
    EXPECT_EQ(names[9], "C007");
    EXPECT_EQ(names[10], "Fan");
}

TEST(CBlowerObjTest, ScrollMeshCoversTheScrollLessTheInlet)
{
    struct Case
    {
        const char* what;
        double L, W, d, H;
        int contourPoints;
    };
    for (const Case& c : {Case{"defaults", 0.24, 0.2, 0.1, 0.07, 63},
                          Case{"width equals length", 0.2, 0.2, 0.1, 0.07, 62},
                          Case{"outlet above the radius", 0.24, 0.2, 0.06, 0.15, 62}})
    {
        SCOPED_TRACE(c.what);
        CBlowerObjLayout layout;
        layout.Length = c.L;
        layout.Width = c.W;
        layout.InletDiameter = c.d;
        layout.OutletHeight = c.H;
        layout.BuildRenderMesh();
        std::vector<TPoint2D> contour;
        std::vector<TPoint2D> circle;
        layout.GetOutline(contour, circle);
        ASSERT_EQ(static_cast<int>(contour.size()), c.contourPoints);
        // The arc ends at y = W - H when it is shortened.
        if (c.H >= c.W / 2)
        {
            EXPECT_NEAR(contour[59].y, c.W - c.H, 1e-12);
        }

        // The caps come first, a top and a bottom record per triangle of the scroll.
        const int n = static_cast<int>(contour.size() + circle.size());
        ASSERT_GE(static_cast<int>(layout.Triangles.size()), 2 * n);
        double top = 0.0;
        double bottom = 0.0;
        for (int i = 0; i < 2 * n; ++i)
        {
            const TImportTriangle& t = layout.Triangles[static_cast<std::size_t>(i)];
            EXPECT_EQ(t.kind, 2);
            if (i % 2 == 0)
            {
                EXPECT_DOUBLE_EQ(t.points[0].z, 0.1);
                EXPECT_GT(FanXYArea(t), 0.0) << i;
                EXPECT_NEAR(t.normal.z, 1.0, 1e-12);
                top += FanXYArea(t);
            }
            else
            {
                EXPECT_DOUBLE_EQ(t.points[0].z, 0.0);
                EXPECT_NEAR(t.normal.z, -1.0, 1e-12);
                bottom -= FanXYArea(t);
            }
        }
        const double expected = FanRingArea(contour) - FanRingArea(circle);
        EXPECT_NEAR(top, expected, 1e-13);
        EXPECT_NEAR(bottom, expected, 1e-13);
        // Side walls (two per contour edge), the inlet wall, both caps; contour and inlet edges
        // with the three outlet corners.
        const std::size_t nc = contour.size();
        EXPECT_EQ(layout.Triangles.size(), 2 * n + 2 * nc + 2 * 60 + 2 * 60);
        EXPECT_EQ(layout.Edges.size(), 2 * 60 + 2 * nc + 3);

        CBlowerObjLayout again(layout);
        again.BuildRenderMesh();
        EXPECT_TRUE(again.IsEqual(layout));
    }

    // The defaults by hand: a 270 degree arc of 59 chords about the centre, the quadrant and
    // outlet box beside it, less the 60-gon of the inlet.
    const double r = 0.1;
    const double chord = 270.0 / 59 * std::numbers::pi / 180;
    const double arc = 59 * 0.5 * r * r * std::sin(chord);
    const double rest =
        FanRingArea({{r, r}, {0.2, 0.1}, {0.2, 0.13}, {0.24, 0.13}, {0.24, 0.2}, {0.1, 0.2}});
    const double inlet = 0.5 * 60 * 0.05 * 0.05 * std::sin(std::numbers::pi / 30);
    CBlowerObjLayout defaults;
    double top = 0.0;
    for (int i = 0; i < 2 * 123; i += 2)
        top += FanXYArea(defaults.Triangles[static_cast<std::size_t>(i)]);
    EXPECT_NEAR(top, arc + rest - inlet, 1e-13);
}

TEST(CBlowerObjTest, MeshComparisonHasItsTolerance)
{
    CBlowerObjLayout a;
    CBlowerObjLayout b(a);
    b.Triangles[5].points[1].x += 5e-7;
    EXPECT_TRUE(a.IsEqual(b));
    b.Triangles[5].points[1].x += 1e-6;
    EXPECT_FALSE(a.IsEqual(b));
    CBlowerObjLayout c(a);
    c.Edges.pop_back();
    EXPECT_FALSE(a.IsEqual(c));
    CBlowerObjLayout e(a);
    e.Edges[0].hidden = true;
    EXPECT_TRUE(a.IsEqual(e));
}

TEST(CBlowerObjTest, LengthsThatCannotMakeAScrollGiveNoMesh)
{
    struct Case
    {
        const char* what;
        double L, W, d, H, T;
    };
    for (const Case& c : {Case{"outlet above the width", 0.24, 0.2, 0.1, 0.25, 0.1},
                          Case{"inlet as wide as the scroll", 0.24, 0.2, 0.2, 0.07, 0.1},
                          Case{"inlet wider than the scroll", 0.24, 0.2, 0.3, 0.07, 0.1},
                          Case{"zero thickness", 0.24, 0.2, 0.1, 0.07, 0.0},
                          Case{"negative width", 0.24, -0.2, 0.1, 0.07, 0.1},
                          Case{"no length", 0.0, 0.2, 0.1, 0.07, 0.1},
                          Case{"short housing cuts the inlet", 0.13, 0.2, 0.1, 0.07, 0.1},
                          Case{"not a number", 0.24, std::nan(""), 0.1, 0.07, 0.1}})
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CBlowerObj> blower = MakeTestBlower(true, true);
        CBlowerObjLayout& layout = *blower->GetBlowerLayout();
        layout.Length = c.L;
        layout.Width = c.W;
        layout.InletDiameter = c.d;
        layout.OutletHeight = c.H;
        layout.Thickness = c.T;
        blower->Regenerate();
        EXPECT_TRUE(layout.Triangles.empty());
        EXPECT_TRUE(layout.Edges.empty());
        EXPECT_EQ(blower->GetFacetCount(), 0);
        // Every part built has a size of its own: no box without volume.
        for (const TChildRecord& part : GeneratedChildren(*blower))
            if (part.name.size() == 4 && part.name[0] == 'C')
            {
                const TPoint3D size = part.box.GetSize();
                EXPECT_TRUE(size.x > 0 && size.y > 0 && size.z > 0) << part.name;
            }
        // A copy and a stored form read back do not bring a mesh either.
        const ObjRefHolder<CBlowerObj> copy(static_cast<CBlowerObj*>(blower->Clone()));
        EXPECT_EQ(copy->GetFacetCount(), 0);
        const ObjRefHolder<CBlowerObjLayout> read =
            LoadObject<CBlowerObjLayout>(StoreObject(&layout));
        ASSERT_TRUE(read);
        EXPECT_TRUE(read->Triangles.empty());
    }
}

TEST(CBlowerObjTest, KeepsTheBodyLookAndCopiesUseTheirOwnFanSet)
{
    ObjRefHolder<CBlowerObj> blower = MakeTestBlower(false, true);
    CCompObj* body = blower->GetChild(0)->AsCompObj();
    ASSERT_NE(body, nullptr);
    CVisualProps* look = body->GetVisualProps();
    body->ModifyFlags(NODE_WIREFRAME, NODE_CUSTOM_LOOK);
    blower->Regenerate();
    body = blower->GetChild(0)->AsCompObj();
    EXPECT_EQ(body->GetVisualProps(), look);
    EXPECT_TRUE(body->HasFlags(NODE_WIREFRAME));
    EXPECT_FALSE(body->HasFlags(NODE_CUSTOM_LOOK));

    const ObjRefHolder<CBlowerObj> copy(static_cast<CBlowerObj*>(blower->Clone()));
    const CCompObj* fan = copy->GetChild(copy->GetGeneratedCount() - 1)->AsCompObj();
    EXPECT_EQ(fan->GetProps(), copy->GetBlowerLayout()->FanProps.Get());
    EXPECT_NE(fan->GetProps(), blower->GetBlowerLayout()->FanProps.Get());
    EXPECT_TRUE(copy->GetBlowerLayout()->IsEqual(*blower->GetBlowerLayout()));
}

TEST(CBlowerObjTest, PowerIsTheOnlyStudyParameter)
{
    ObjRefHolder<CBlowerObj> blower = MakeTestBlower(false, true);
    EXPECT_TRUE(blower->IsParamSupported(CProps_FAN::kParamPower));
    EXPECT_FALSE(blower->IsParamSupported(PARAM_POS_X));
    EXPECT_FALSE(blower->IsParamSupported(PARAM_ENABLED));
    double value = -1;
    EXPECT_FALSE(blower->SetParamValue(PARAM_POS_X, 0.5));
    const CNodeObj* before = blower->GetChild(1);
    ASSERT_TRUE(blower->SetParamValue(CProps_FAN::kParamPower, 3.5));
    EXPECT_NE(blower->GetChild(1), before); // rebuilt
    ASSERT_TRUE(blower->GetParamValue(CProps_FAN::kParamPower, value));
    EXPECT_DOUBLE_EQ(value, 3.5);
    EXPECT_EQ(blower->GetImageIndex(), 66);
    blower->GetFanProps()->Values().m_bFailed = 1;
    EXPECT_EQ(blower->GetImageIndex(), 63);
}

TEST(CBlowerObjTest, ArchiveFormRebuildsTheMesh)
{
    ObjRefHolder<CBlowerObj> blower = MakeTestBlower(true, false);
    blower->GetBlowerLayout()->Length = 0.3;
    blower->Regenerate();
    const Bytes stored = StoreObject(blower.Get());
    const ObjRefHolder<CBlowerObj> read = LoadObject<CBlowerObj>(stored);
    ASSERT_TRUE(read);
    ASSERT_NE(read->GetBlowerLayout(), nullptr);
    EXPECT_TRUE(read->GetBlowerLayout()->IsEqual(*blower->GetBlowerLayout()));
    EXPECT_EQ(StoreObject(read.Get()), stored);

    // By hand: the five lengths, the flags as bytes, no fan set.
    CByteBuilder bytes;
    bytes.NewClass("CBlowerObjLayout", 0).NewClass("CObjLayout", 0);
    bytes.Doubles({0.3, 0.2, 0.1, 0.05, 0.08});
    const std::uint8_t flags[] = {1, 1};
    bytes.Raw(flags, 2).Word(0);
    const ObjRefHolder<CBlowerObjLayout> old = LoadObject<CBlowerObjLayout>(bytes.Get());
    ASSERT_TRUE(old);
    EXPECT_DOUBLE_EQ(old->Length, 0.3);
    EXPECT_DOUBLE_EQ(old->Thickness, 0.08);
    EXPECT_TRUE(old->InletAtZMin);
    EXPECT_TRUE(old->InletAtZMax);
    EXPECT_EQ(old->FanProps.Get(), nullptr);
    EXPECT_FALSE(old->Triangles.empty());
}

TEST(CFanHubShroudObjTest, FanWithAndWithoutHubAndShroud)
{
    struct Case
    {
        const char* what;
        double hub, depth, angle;
        int inclined;
        std::vector<std::string> names;
        TPoint3D fanMin, fanMax;
    };
    const double a = 0.5;
    for (const Case& c : {Case{"defaults", 0, 0, 0, 0, {"Fan"}, {0, 0, 0}, {0.1, 0.1, 0}},
                          Case{"hub and shroud",
                               0.04,
                               0.02,
                               0,
                               0,
                               {"Fan", "Shroud", "Hub"},
                               {0, 0, 0.01},
                               {0.1, 0.1, 0.01}},
                          Case{"inclined ignores hub and shroud",
                               0.04,
                               0.02,
                               a,
                               1,
                               {"Fan"},
                               {0, 0, 0},
                               {0.1, 0.1 * std::cos(a), 0.1 * std::sin(a)}}})
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CFanHubShroudObj> fan(new CFanHubShroudObj);
        fan->SetDefaults(nullptr);
        CFanHubShroudLayout& layout = *fan->GetFanLayout();
        layout.HubDiameter = c.hub;
        layout.ShroudDepth = c.depth;
        layout.Angle = c.angle;
        layout.Inclined = c.inclined;
        fan->Regenerate();
        EXPECT_EQ(GeneratedNames(*fan), c.names);
        const std::vector<TChildRecord> parts = GeneratedChildren(*fan);
        ExpectFanBox(parts[0].box, c.fanMin, c.fanMax);
        EXPECT_EQ(parts[0].props, layout.FanProps.Get());
        if (c.names.size() == 3)
        {
            ExpectFanBox(parts[2].box, {0.03, 0.03, 0.01}, {0.07, 0.07, 0.01});
            EXPECT_NE(parts[2].props, layout.HubProps.Get());
            const auto* shroud = dynamic_cast<const CGroupObj*>(fan->GetChild(1));
            ASSERT_NE(shroud, nullptr);
            const std::vector<std::pair<const char*, std::pair<TPoint3D, TPoint3D>>> walls = {
                {"x-min", {{0, 0, 0}, {0, 0.1, 0.02}}},
                {"x-max", {{0.1, 0, 0}, {0.1, 0.1, 0.02}}},
                {"y-min", {{0, 0, 0}, {0.1, 0, 0.02}}},
                {"y-max", {{0, 0.1, 0}, {0.1, 0.1, 0.02}}}};
            ASSERT_EQ(shroud->GetChildCount(), 4);
            for (int i = 0; i < 4; ++i)
            {
                const CNodeObj* wall = shroud->GetChild(i);
                EXPECT_EQ(wall->GetName(), CString(walls[i].first));
                TBox3D box;
                wall->GetBoundingBox(box, wall->GetTransform());
                ExpectFanBox(box, walls[i].second.first, walls[i].second.second);
                EXPECT_NE(wall->AsCompObj()->GetProps(), layout.ShroudProps.Get());
            }
        }
    }
}

TEST(CFanHubShroudObjTest, ResizingMovesTheFarWallsAndTheHub)
{
    ObjRefHolder<CFanHubShroudObj> fan(new CFanHubShroudObj);
    fan->SetDefaults(nullptr);
    fan->GetFanLayout()->HubDiameter = 0.04;
    fan->GetFanLayout()->ShroudDepth = 0.02;
    fan->Regenerate();
    fan->SetSize({0.12, 0.1, 0.5});
    const auto* shroud = dynamic_cast<const CGroupObj*>(fan->GetChild(1));
    auto box = [](const CNodeObj* node)
    {
        TBox3D b;
        node->GetBoundingBox(b, node->GetTransform());
        return b;
    };
    ExpectFanBox(box(shroud->FindChildByName("x-max")), {0.12, 0, 0}, {0.12, 0.1, 0.02});
    ExpectFanBox(box(shroud->FindChildByName("y-min")), {0, 0, 0}, {0.12, 0, 0.02});
    ExpectFanBox(box(shroud->FindChildByName("y-max")), {0, 0.1, 0}, {0.12, 0.1, 0.02});
    ExpectFanBox(box(fan->GetChild(2)), {0.04, 0.03, 0.01}, {0.08, 0.07, 0.01});
    ExpectFanBox(box(fan->GetChild(0)), {0, 0, 0.01}, {0.12, 0.1, 0.01});
    EXPECT_DOUBLE_EQ(fan->GetFanLayout()->FanSizeX, 0.12);
    // Below the hub diameter on y: that axis stays, x is still treated.
    fan->SetSize({0.15, 0.03, 0});
    EXPECT_DOUBLE_EQ(fan->GetFanLayout()->FanSizeX, 0.15);
    EXPECT_DOUBLE_EQ(fan->GetFanLayout()->FanSizeY, 0.1);
    ExpectFanBox(box(fan->GetChild(0)), {0, 0, 0.01}, {0.15, 0.1, 0.01});
    EXPECT_DOUBLE_EQ(fan->GetFanLayout()->GetFlowArea(),
                     0.15 * 0.1 - std::numbers::pi * 0.02 * 0.02);
}

TEST(CFanHubShroudObjTest, OlderSchemasAndTheArchiveForm)
{
    ObjRefHolder<CFanHubShroudObj> fan(new CFanHubShroudObj);
    fan->SetDefaults(nullptr);
    fan->GetFanLayout()->ShroudDepth = 0.03;
    fan->Regenerate();
    const Bytes stored = StoreObject(fan.Get());
    const ObjRefHolder<CFanHubShroudObj> read = LoadObject<CFanHubShroudObj>(stored);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetFanLayout()->IsEqual(*fan->GetFanLayout()));
    EXPECT_EQ(StoreObject(read.Get()), stored);

    struct Case
    {
        std::uint16_t schema;
        double angle;
        double expectedAngle;
        int inclined;
    };
    for (const Case& c :
         {Case{0, 0.3, 0.0, 0}, Case{1, 0.3, 0.3, 1}, Case{1, 0.0, 0.0, 0}, Case{2, 0.3, 0.3, 0}})
    {
        SCOPED_TRACE(c.schema);
        CByteBuilder bytes;
        bytes.NewClass("CFanHubShroudLayout", c.schema).NewClass("CObjLayout", 0);
        bytes.Word(0).Word(0).Word(0).Doubles({0.2, 0.1, 0.05, 0.01});
        if (c.schema >= 1)
            bytes.Double(c.angle);
        if (c.schema >= 2)
            bytes.Int(0);
        const ObjRefHolder<CFanHubShroudLayout> old = LoadObject<CFanHubShroudLayout>(bytes.Get());
        ASSERT_TRUE(old);
        EXPECT_DOUBLE_EQ(old->FanSizeX, 0.2);
        EXPECT_DOUBLE_EQ(old->ShroudDepth, 0.01);
        EXPECT_DOUBLE_EQ(old->Angle, c.expectedAngle);
        EXPECT_EQ(old->Inclined, c.inclined);
    }
}

TEST(CCrossflowFanObjTest, PanelsFromTheLengths)
{
    struct Case
    {
        const char* what;
        double l8;
        std::vector<std::string> names;
    };
    for (const Case& c :
         {Case{"defaults",
               0.0,
               {"Fan", "Sidepanel-Left", "Sidepanel-Right", "Frontpanel", "Backpanel",
                "Bottompanel"}},
          Case{"inlet beside the fan takes the front",
               0.05,
               {"Fan", "Sidepanel-Left", "Sidepanel-Right", "Backpanel", "Bottompanel"}}})
    {
        SCOPED_TRACE(c.what);
        ObjRefHolder<CCrossflowFanObj> fan(new CCrossflowFanObj);
        fan->SetDefaults(nullptr);
        fan->GetCrossflowLayout()->L8 = c.l8;
        fan->Regenerate();
        EXPECT_EQ(GeneratedNames(*fan), c.names);
        const CCrossflowFanLayout& layout = *fan->GetCrossflowLayout();
        EXPECT_EQ(layout.TopPanelMissing, 1);
        EXPECT_EQ(layout.FrontPanelMissing, c.l8 > 0 ? 1 : 0);
        const std::vector<TChildRecord> parts = GeneratedChildren(*fan);
        // L1 = 0.27 between a left panel of 0.02 and a right one of 0.01.
        ExpectFanBox(parts[0].box, {0.02, 0, 0.1}, {0.29, 0.05, 0.1});
        EXPECT_EQ(parts[0].props, layout.FanProps.Get());
        ExpectFanBox(parts[1].box, {0, 0, 0}, {0.02, 0.1, 0.1});
        ExpectFanBox(parts[2].box, {0.29, 0, 0}, {0.3, 0.1, 0.1});
        EXPECT_NE(parts[1].props, layout.SideProps.Get());
        ExpectFanBox(parts.back().box, {0.02, 0, 0}, {0.29, 0, 0.1});
        if (c.l8 == 0)
            ExpectFanBox(parts[3].box, {0.02, 0.05, 0.1}, {0.29, 0.1, 0.1});
    }
}

TEST(CCrossflowFanObjTest, ResizingByNamedParts)
{
    ObjRefHolder<CCrossflowFanObj> fan(new CCrossflowFanObj);
    fan->SetDefaults(nullptr);
    fan->GetCrossflowLayout()->L8 = 0.05; // no front panel: the L8 inlet takes y growth
    fan->Regenerate();
    fan->SetSize({0.35, 0.12, 0.1});
    const CCrossflowFanLayout& layout = *fan->GetCrossflowLayout();
    EXPECT_NEAR(layout.L8, 0.07, kFanLenTol);
    EXPECT_NEAR(layout.GetL1(), 0.32, kFanLenTol);
    EXPECT_EQ(layout.Size, (TPoint3D{0.35, 0.12, 0.1}));
    auto box = [&](const char* name)
    {
        const CNodeObj* node = fan->FindChildByName(name);
        TBox3D b;
        node->GetBoundingBox(b, node->GetTransform());
        return b;
    };
    ExpectFanBox(box("Sidepanel-Right"), {0.34, 0, 0}, {0.35, 0.12, 0.1});
    ExpectFanBox(box("Fan"), {0.02, 0, 0.1}, {0.34, 0.05, 0.1});
    ExpectFanBox(box("Backpanel"), {0.02, 0, 0}, {0.34, 0.12, 0});
    // z grows the side panels and the bottom; without a top panel the L9 inlet widens.
    fan->SetSize({0.001, 0.12, 0.13});
    EXPECT_NEAR(layout.Size.x, 0.35, kFanLenTol); // below the minimum: unchanged
    EXPECT_NEAR(layout.L9, 0.13, kFanLenTol);
    ExpectFanBox(box("Fan"), {0.02, 0, 0.13}, {0.34, 0.05, 0.13});
    ExpectFanBox(box("Sidepanel-Left"), {0, 0, 0}, {0.02, 0.12, 0.13});
    ExpectFanBox(box("Bottompanel"), {0.02, 0, 0}, {0.34, 0, 0.13});
    // What the resize gives is what a rebuild of the new lengths gives.
    const std::vector<TChildRecord> resized = GeneratedChildren(*fan);
    fan->Regenerate();
    const std::vector<TChildRecord> rebuilt = GeneratedChildren(*fan);
    ASSERT_EQ(resized.size(), rebuilt.size());
    for (std::size_t i = 0; i < resized.size(); ++i)
        ExpectFanBox(resized[i].box, rebuilt[i].box.min, rebuilt[i].box.max);

    EXPECT_EQ(fan->GetImageIndex(), 44);
    fan->GetFanProps()->Values().m_bFailed = 1;
    EXPECT_EQ(fan->GetImageIndex(), 64);
}

TEST(CCrossflowFanObjTest, ArchiveFormAndPower)
{
    ObjRefHolder<CCrossflowFanObj> fan(new CCrossflowFanObj);
    fan->SetDefaults(nullptr);
    fan->GetCrossflowLayout()->L7 = 0.02;
    fan->Regenerate();
    const Bytes stored = StoreObject(fan.Get());
    const ObjRefHolder<CCrossflowFanObj> read = LoadObject<CCrossflowFanObj>(stored);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->GetCrossflowLayout()->IsEqual(*fan->GetCrossflowLayout()));
    EXPECT_EQ(StoreObject(read.Get()), stored);

    CByteBuilder bytes;
    bytes.NewClass("CCrossflowFanLayout", 0).NewClass("CObjLayout", 0);
    bytes.Word(0).Word(0).Word(0).Doubles({0.4, 0.2, 0.15, 0.03, 0.02, 0.06, 0.05, 0.01, 0.04});
    bytes.Int(0).Int(1).Int(0);
    const ObjRefHolder<CCrossflowFanLayout> old = LoadObject<CCrossflowFanLayout>(bytes.Get());
    ASSERT_TRUE(old);
    EXPECT_DOUBLE_EQ(old->L9, 0.05);
    EXPECT_DOUBLE_EQ(old->L7, 0.01);
    EXPECT_DOUBLE_EQ(old->L8, 0.04);
    EXPECT_EQ(old->FrontPanelMissing, 1);
    EXPECT_NEAR(old->GetL1(), 0.35, kFanLenTol);

    // Position is the object's; the power is the fan set's and rebuilds.
    EXPECT_TRUE(fan->IsParamSupported(PARAM_POS_X));
    EXPECT_TRUE(fan->IsParamSupported(CProps_FAN::kParamPower));
    EXPECT_FALSE(fan->IsParamSupported(CProps_FAN::kParamFlowRate));
    ASSERT_TRUE(fan->SetParamValue(CProps_FAN::kParamPower, 2.0));
    EXPECT_DOUBLE_EQ(fan->GetFanProps()->GetPower().GetIndependentValue(), 2.0);
}

TEST(FanKindsTest, AfterLoadUpdateScalesEachLayoutFanOnce)
{
    // The update visits the components: the fan part of each kind holds its layout's set
    // itself, so the layout's fan is scaled through it.
    ObjRefHolder<CBlowerObj> blower = MakeTestBlower(false, true);
    ObjRefHolder<CFanHubShroudObj> axial(new CFanHubShroudObj);
    axial->SetDefaults(nullptr);
    for (CProps_FAN* fan : {blower->GetFanProps(), axial->GetFanProps()})
    {
        fan->Values().m_flowDp.SetIndependentValue(0.02);
        fan->Values().m_flowDirection = {0.0, 0.0, 0.5};
    }
    ObjRefHolder<CGroupObj> root(new CGroupObj);
    root->AddChild(blower.Get());
    root->AddChild(axial.Get());
    CFanUpdater updater;
    NodeTraversalSetup setup;
    setup.processor = &updater;
    TraverseNodeTree(setup, root.Get());
    // The blower's fan part shares the layout's set: halved once, not twice.
    EXPECT_DOUBLE_EQ(blower->GetFanProps()->Values().m_flowDp.GetIndependentValue(), 0.01);
    EXPECT_DOUBLE_EQ(axial->GetFanProps()->Values().m_flowDp.GetIndependentValue(), 0.01);
}
