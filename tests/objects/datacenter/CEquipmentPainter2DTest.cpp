// Data-centre equipment in the 2-D views: the failure cross of a rack that is turned off shows
// in a view along the rack's height only, and the arrows of its air faces point into the rack
// on the faces air enters by and out of it on those it leaves by.
#include "objects/datacenter/CEquipmentPainter2D.h"

#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"

#include "views/CDrawContext2D.h"
#include "views/T2DViewPlacement.h"

#include "tests/platform/paint/PaintTestCanvas.h"

#include <gtest/gtest.h>

namespace equipment_painter_test
{
constexpr int kCanvas = 200;
const COLORREF kRed = RGB(255, 0, 0);

struct TPainted
{
    std::unique_ptr<PaintTestCanvas> canvas;
    CDrawContext2D context;
};

/// Paints the rack into a fresh canvas showing view coordinates -2..2, the rack placed into the
/// view by `toView`; returns the canvas and the context that maps view points to pixels.
std::unique_ptr<TPainted> Paint(const CCoolMdl& rack, const CTransform& toView)
{
    auto painted = std::make_unique<TPainted>();
    painted->canvas = std::make_unique<PaintTestCanvas>(kCanvas, kCanvas);
    CDrawContext2D& context = painted->context;
    context.SetDeviceRect(CRect(0, 0, kCanvas, kCanvas));
    context.SetWorldBox(TBox2D(TPoint2D(-2, -2), TPoint2D(2, 2)));
    context.hdc = &painted->canvas->dc();
    T2DViewPlacement item;
    item.toView = toView;
    item.box.SetCorners(toView.TransformPoint(TPoint3D(0, 0, 0)),
                        toView.TransformPoint(rack.GetSize()));
    CEquipmentPainter2D().Paint2D(rack, context, item);
    context.hdc = nullptr;
    return painted;
}

bool IsDark(COLORREF c)
{
    return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
}

ObjRefHolder<CCoolDevice> Device(int model)
{
    ObjRefHolder<CCoolDevice> device(new CCoolDevice);
    device->GetDeviceLayout()->Model = model;
    device->GetDeviceLayout()->ResetToModel();
    return device;
}

COLORREF At(const TPainted& painted, const CTransform& toView, const TPoint3D& local)
{
    const TPoint3D v = toView.TransformPoint(local);
    return painted.canvas->At(painted.context.ToDeviceX(v.x), painted.context.ToDeviceY(v.y));
}

CTransform Turned(int axis, int turns)
{
    CTransform transform;
    if (axis >= 0)
        transform.RotateQuarterTurns(axis, turns);
    return transform;
}
} // namespace equipment_painter_test

using namespace equipment_painter_test;

TEST(CEquipmentPainter2DTest, FailureCrossOnlyInAViewAlongTheHeight)
{
    ObjRefHolder<CRack> rack(new CRack);
    rack->GetRackLayout()->TurnedOff = true;
    const TPoint3D s = rack->GetSize();
    struct Case
    {
        const char* title;
        CTransform toView;
        bool cross;
    };
    // A quarter turn about x brings the rack's height to the view's depth.
    for (const Case& test : {Case{"top", Turned(0, 1), true}, Case{"front", Turned(-1, 0), false},
                             Case{"side", Turned(1, 1), false}})
    {
        SCOPED_TRACE(test.title);
        const auto painted = Paint(*rack, test.toView);
        // Where the two strokes cross, and a quarter along one of them.
        for (const TPoint3D& p :
             {TPoint3D(0.5 * s.x, s.y, 0.5 * s.z), TPoint3D(0.375 * s.x, s.y, 0.375 * s.z)})
            EXPECT_EQ(At(*painted, test.toView, p) == kRed, test.cross);
    }
    rack->GetRackLayout()->TurnedOff = false;
    EXPECT_NE(At(*Paint(*rack, Turned(0, 1)), Turned(0, 1), TPoint3D(0.5 * s.x, s.y, 0.5 * s.z)),
              kRed);
}

TEST(CEquipmentPainter2DTest, ArrowsPointIntoTheRackOnInletFaces)
{
    ObjRefHolder<CRack> rack(new CRack);
    const TPoint3D s = rack->GetSize();
    const CTransform side = Turned(1, 1);
    struct Case
    {
        std::int32_t flow;
        /// Dark pixels in front of the front face (z beyond the depth) and behind the rear.
        bool beforeFront;
        bool behindRear;
    };
    // An inlet arrow ends at its face from outside; an outlet arrow starts at its face and
    // leaves: either way the arrow lies outside the rack, on the side of its face.
    for (const Case& test : {Case{CRackLayout::FROM_FRONT | CRackLayout::TO_REAR, true, true},
                             Case{CRackLayout::FROM_FRONT | CRackLayout::TO_TOP, true, false},
                             Case{CRackLayout::FROM_REAR | CRackLayout::TO_TOP, false, true}})
    {
        SCOPED_TRACE(test.flow);
        rack->GetRackLayout()->FlowConfig = test.flow;
        const auto painted = Paint(*rack, side);
        auto dark = [&](double z)
        {
            const COLORREF c = At(*painted, side, TPoint3D(0.5 * s.x, 0.5 * s.y, z));
            return GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
        };
        EXPECT_EQ(dark(s.z + 0.1 * s.z), test.beforeFront);
        EXPECT_EQ(dark(-0.1 * s.z), test.behindRear);
    }
}

TEST(CEquipmentPainter2DTest, CoolingDeviceArrowsOnlyForFacesTheViewDoesNotLookAt)
{
    // Model 2 breathes through its whole rear and front faces; seen from above, each arrow
    // lies inside the device, 0.4 of its depth long, from the face it belongs to.
    ObjRefHolder<CCoolDevice> device = Device(2);
    const TPoint3D s = device->GetSize();
    const CTransform top = Turned(0, 1);
    auto shafts = [&](const TPainted& painted)
    {
        return std::pair{IsDark(At(painted, top, TPoint3D(0.5 * s.x, s.y, 0.2 * s.z))),
                         IsDark(At(painted, top, TPoint3D(0.5 * s.x, s.y, 0.8 * s.z)))};
    };
    EXPECT_EQ(shafts(*Paint(*device, top)), std::pair(true, true));
    // The same openings on the top and bottom faces point along the view: no arrows.
    CCoolDeviceLayout& l = *device->GetDeviceLayout();
    l.Inlets[0].Side = CFlow::SIDE_TOP;
    l.Outlets[0].Side = CFlow::SIDE_BOTTOM;
    l.Inlets[0].A = l.Outlets[0].A = s.z;
    EXPECT_EQ(shafts(*Paint(*device, top)), std::pair(false, false));
}

TEST(CEquipmentPainter2DTest, ProfileFamiliesShowTheirSideAlongTheirWidth)
{
    const ObjRefHolder<CCoolDevice> neck = Device(15);
    neck->GetDeviceLayout()->TurnedOff = true;
    const TPoint3D s = neck->GetSize();
    const CTransform side = Turned(1, 1);
    const auto painted = Paint(*neck, side);
    // The neck's bottom edge is drawn; the box's bottom corner beside it is not.
    EXPECT_TRUE(IsDark(At(*painted, side, TPoint3D(0, 0, 0.5 * s.z))));
    EXPECT_FALSE(IsDark(At(*painted, side, TPoint3D(0, 0, 0.1 * s.z))));
    // Seen from above it is its box, without the failure cross.
    const CTransform top = Turned(0, 1);
    const auto above = Paint(*neck, top);
    EXPECT_TRUE(IsDark(At(*above, top, TPoint3D(0.5 * s.x, s.y, 0))));
    EXPECT_NE(At(*above, top, TPoint3D(0.5 * s.x, s.y, 0.5 * s.z)), kRed);
    // A failed device of the box family shows the cross.
    const ObjRefHolder<CCoolDevice> box = Device(0);
    box->GetDeviceLayout()->TurnedOff = true;
    const TPoint3D b = box->GetSize();
    EXPECT_EQ(At(*Paint(*box, top), top, TPoint3D(0.5 * b.x, b.y, 0.5 * b.z)), kRed);
}
