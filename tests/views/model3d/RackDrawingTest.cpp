// A rack in the 3-D views, through what its drawing emits in GL's feedback mode: the red
// failure cross on the top face of a rack that is turned off only, and one arrow per face its
// air enters or leaves by.
#include "objects/datacenter/CRack.h"

#include "objects/datacenter/CRackLayout.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"

#include "views/model3d/TDrawEntry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace rack_drawing_test
{
class RackDrawingTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        s_picture = new CGLTestPicture;
        ASSERT_TRUE(s_picture->Create(16, 16));
    }
    static void TearDownTestSuite()
    {
        delete s_picture;
        s_picture = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_picture->Surface().MakeCurrent()); }

    /// The red lines of the rack's outline pass, and all its lines.
    static void Outline(CRack& rack, int& red, int& lines, double& redHeight)
    {
        TDrawEntry entry{};
        red = lines = 0;
        redHeight = 0.0;
        for (const TFbPrimitive& p : GLRecordFeedback([&] { rack.Render3DEdges(entry); }))
        {
            if (p.kind != TFbPrimitive::Line)
                continue;
            ++lines;
            const auto& c = p.vertices[0].color;
            if (c[0] > 0.99 && c[1] < 0.01 && c[2] < 0.01)
            {
                ++red;
                redHeight = p.vertices[0].pos[1];
            }
        }
    }

    static CGLTestPicture* s_picture;
};
CGLTestPicture* RackDrawingTest::s_picture = nullptr;
} // namespace rack_drawing_test

using namespace rack_drawing_test;

TEST_F(RackDrawingTest, FailureCrossOnTheTopOfATurnedOffRack)
{
    ObjRefHolder<CRack> rack(new CRack);
    int red = 0, lines = 0;
    double height = 0.0;
    Outline(*rack, red, lines, height);
    EXPECT_EQ(red, 0);
    const int plain = lines;
    rack->GetRackLayout()->TurnedOff = true;
    Outline(*rack, red, lines, height);
    EXPECT_EQ(red, 2);
    EXPECT_EQ(lines, plain + 2);
    // On the top face, lifted with the rest of the rack.
    EXPECT_NEAR(height, rack->GetSize().y + 0.001, 1e-4);
}

TEST_F(RackDrawingTest, OneArrowPerAirFace)
{
    ObjRefHolder<CRack> rack(new CRack);
    int red = 0, base = 0;
    double height = 0.0;
    rack->GetRackLayout()->FlowConfig = 0;
    Outline(*rack, red, base, height);
    // Three strokes an arrow: the shaft and two barbs.
    struct Case
    {
        std::int32_t flow;
        int arrows;
    };
    for (const Case& test : {Case{0x21, 2}, Case{0x41, 2}, Case{0x0F | 0xF0, 8}})
    {
        SCOPED_TRACE(test.flow);
        rack->GetRackLayout()->FlowConfig = test.flow;
        int lines = 0;
        Outline(*rack, red, lines, height);
        EXPECT_EQ(lines - base, 3 * test.arrows);
    }
}
