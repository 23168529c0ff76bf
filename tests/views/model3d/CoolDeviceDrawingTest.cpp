// A cooling device in the 3-D views, through what its drawing emits in GL's feedback mode: the
// shell's triangles of the profile families with the chamfer and the neck's bottom under the
// looks of their faces, the outline's lines, the arrows of the box family's openings out to
// twice the arrow unit, and the failure cross of the box family only.
#include "objects/datacenter/CCoolDevice.h"

#include "objects/datacenter/CCoolDeviceLayout.h"

#include "tests/common/gl/GLFeedback.h"
#include "tests/platform/gl/GLTestPicture.h"

#include "views/model3d/TDrawEntry.h"

#include "common/gl/IBoxFacePainter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace cool_device_drawing_test
{
/// Counts the faces it is asked to begin, by face index.
class CFaceCounter : public IBoxFacePainter
{
public:
    void BeginFace(int face) override { ++begun[face]; }
    void EndFace(int /*face*/) override {}
    void Vertex(int /*face*/, const TPoint3D& /*corner*/) override { ++vertices; }

    std::map<int, int> begun;
    int vertices = 0;
};

ObjRefHolder<CCoolDevice> Device(int model)
{
    ObjRefHolder<CCoolDevice> device(new CCoolDevice);
    device->GetDeviceLayout()->Model = model;
    device->GetDeviceLayout()->ResetToModel();
    return device;
}

class CoolDeviceDrawingTest : public ::testing::Test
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

    static std::vector<TFbPrimitive> Lines(CCoolDevice& device)
    {
        TDrawEntry entry{};
        std::vector<TFbPrimitive> lines;
        for (const TFbPrimitive& p : GLRecordFeedback([&] { device.Render3DEdges(entry); }))
            if (p.kind == TFbPrimitive::Line)
                lines.push_back(p);
        return lines;
    }

    static int RedLines(const std::vector<TFbPrimitive>& lines)
    {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [](const TFbPrimitive& p)
                                              {
                                                  const auto& c = p.vertices[0].color;
                                                  return c[0] > 0.99 && c[1] < 0.01;
                                              }));
    }

    static CGLTestPicture* s_picture;
};
CGLTestPicture* CoolDeviceDrawingTest::s_picture = nullptr;
} // namespace cool_device_drawing_test

using namespace cool_device_drawing_test;

TEST_F(CoolDeviceDrawingTest, ProfileShellsPutTheFamilyPictureOnItsFace)
{
    struct Case
    {
        int model;
        int triangles;
        int pictureFace;
    };
    for (const Case& test : {Case{13, 20, 5}, Case{15, 44, 2}})
    {
        SCOPED_TRACE(test.model);
        ObjRefHolder<CCoolDevice> device = Device(test.model);
        CFaceCounter painter;
        TDrawEntry entry{};
        int polygons = 0;
        for (const TFbPrimitive& p : GLRecordFeedback([&] { device->Render3D(entry, &painter); }))
            polygons += p.kind == TFbPrimitive::Polygon ? 1 : 0;
        EXPECT_EQ(polygons, test.triangles);
        EXPECT_EQ(painter.vertices, 3 * test.triangles);
        EXPECT_EQ(painter.begun,
                  (std::map<int, int>{{0, test.triangles - 2}, {test.pictureFace, 2}}));
        // The outline: every edge once, no cross even when failed.
        device->GetDeviceLayout()->TurnedOff = true;
        const std::vector<TFbPrimitive> lines = Lines(*device);
        EXPECT_EQ(static_cast<int>(lines.size()), device->GetEdgeCount());
        EXPECT_EQ(RedLines(lines), 0);
    }
}

TEST_F(CoolDeviceDrawingTest, BoxFamilyArrowsReachTwiceTheUnitOutsideTheirFaces)
{
    // Without a document the unit is 0.008 of the device's largest extent.
    ObjRefHolder<CCoolDevice> device = Device(2);
    const TPoint3D s = device->GetSize();
    const double unit = 0.008 * s.y;
    double minZ = 1e9;
    double maxZ = -1e9;
    const std::vector<TFbPrimitive> lines = Lines(*device);
    for (const TFbPrimitive& p : lines)
        for (const TFbVertex& v : p.vertices)
        {
            minZ = std::min(minZ, v.pos[2]);
            maxZ = std::max(maxZ, v.pos[2]);
        }
    // The inlet's arrow on the rear comes from 2 units behind it; the outlet's leaves the front
    // to 2 units before it.
    EXPECT_NEAR(minZ, -2 * unit, 1e-4);
    EXPECT_NEAR(maxZ, s.z + 2 * unit, 1e-4);
    EXPECT_EQ(RedLines(lines), 0);
    device->GetDeviceLayout()->TurnedOff = true;
    EXPECT_EQ(RedLines(Lines(*device)), 2);
}
