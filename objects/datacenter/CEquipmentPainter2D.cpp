// Painting data-centre equipment in the 2-D views.
#include "objects/datacenter/CEquipmentPainter2D.h"

#include "objects/datacenter/CCRAC.h"
#include "objects/datacenter/CCoolDevice.h"
#include "objects/datacenter/CCoolDeviceLayout.h"
#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/EquipmentDrawing.h"

#include "views/CDrawContext2D.h"
#include "views/T2DViewPlacement.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"

#include <vector>

namespace
{
/// Length of the direction an arrow is scaled by, in equipment depths (the shaft is 0.05 of
/// it).
constexpr double kArrowDepths = 8.0;

void PaintRack(const CRack& rack, CDrawContext2D& context, const T2DViewPlacement& item)
{
    const CRackLayout* layout = rack.GetRackLayout();
    if (!layout)
        return;
    const TPoint3D s = rack.GetSize();
    context.Rectangle(item.box);
    for (const CRackLayout::TFace& face : CRackLayout::GetFaces())
    {
        if (!(layout->FlowConfig & face.bit))
            continue;
        if (item.IsAlongDepth(face.axis))
        {
            for (const double top : layout->GetEntryTops())
            {
                context.MoveTo(item.toView.TransformPoint(TPoint3D{0, top, 0}));
                context.LineTo(item.toView.TransformPoint(TPoint3D{s.x, top, 0}));
            }
            continue;
        }
        TPoint3D at{0.5 * s.x, 0.5 * s.y, 0.5 * s.z};
        at[face.axis] = face.far ? s[face.axis] : 0.0;
        // Into the rack on a face air enters by, out of it on one it leaves by.
        const double outward = face.far ? 1.0 : -1.0;
        TPoint3D tip = at;
        tip[face.axis] += (face.from ? -outward : outward) * kArrowDepths * s.z;
        const TPoint3D from = item.toView.TransformPoint(at);
        const TPoint3D to = item.toView.TransformPoint(tip);
        context.DrawArrow(from, TPoint3D{to.x - from.x, to.y - from.y, to.z - from.z}, !face.from);
    }
}
/// A device of the box family: its box, and an arrow inside it at each opening on a face the
/// view does not look at, pointing the way the air moves. Those of the other families show
/// their side profile where the view looks along their width, else their box; neither has
/// arrows or a cross. Whether the cross follows.
bool PaintCoolDevice(const CCoolDevice& device, CDrawContext2D& context,
                     const T2DViewPlacement& item)
{
    const CCoolDeviceLayout* layout = device.GetDeviceLayout();
    if (!layout)
        return false;
    const TPoint3D s = device.GetSize();
    if (layout->GetFamily() != CCoolDeviceLayout::FAMILY_BOX)
    {
        if (!item.IsAlongDepth(0))
        {
            context.Rectangle(item.box);
            return false;
        }
        std::vector<TPoint3D> points = CCoolDevice::GetSideProfile2D(layout->Model, s);
        for (TPoint3D& p : points)
            p = item.toView.TransformPoint(p);
        context.Polygon(static_cast<int>(points.size()), points.data());
        return false;
    }
    context.Rectangle(item.box);
    for (const Array<CFlow>* list : {&layout->Inlets, &layout->Outlets})
        for (const CFlow& opening : *list)
        {
            const int axis = opening.GetFaceAxis();
            if (axis < 0 || item.IsAlongDepth(axis))
                continue;
            const bool inlet = list == &layout->Inlets;
            const TBox3D box = opening.GetFaceBox(s);
            TPoint3D at{0.5 * (box.min.x + box.max.x), 0.5 * (box.min.y + box.max.y),
                        0.5 * (box.min.z + box.max.z)};
            const bool far = opening.Side % 2 != 0;
            at[axis] = far ? s[axis] : 0.0;
            // Into the device at an inlet, out of it at an outlet.
            TPoint3D tip = at;
            tip[axis] += ((far == inlet) ? -1.0 : 1.0) * kArrowDepths * s.z;
            const TPoint3D from = item.toView.TransformPoint(at);
            const TPoint3D to = item.toView.TransformPoint(tip);
            context.DrawArrow(from, TPoint3D{to.x - from.x, to.y - from.y, to.z - from.z}, inlet);
        }
    return true;
}
} // namespace

void CEquipmentPainter2D::Paint2D(const CCoolMdl& equipment, CDrawContext2D& context,
                                  const T2DViewPlacement& item)
{
    if (!context.hdc)
        return;
    bool cross = true;
    if (const auto* rack = dynamic_cast<const CRack*>(&equipment))
        PaintRack(*rack, context, item);
    else if (const auto* device = dynamic_cast<const CCoolDevice*>(&equipment))
        cross = PaintCoolDevice(*device, context, item);
    else if (dynamic_cast<const CCRAC*>(&equipment))
        context.Rectangle(item.box);
    if (cross)
        DrawFailureCross2D(equipment, context, item);
}

void CEquipmentPainter2D::DrawFailureCross2D(const CCoolMdl& equipment, CDrawContext2D& context,
                                             const T2DViewPlacement& item)
{
    TPoint3D ends[4];
    if (!context.hdc || !item.IsAlongDepth(1) || !GetFailureCross(equipment, ends))
        return;
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* previous = context.hdc->SelectObject(&red);
    for (int i = 0; i < 4; i += 2)
    {
        context.MoveTo(item.toView.TransformPoint(ends[i]));
        context.LineTo(item.toView.TransformPoint(ends[i + 1]));
    }
    context.hdc->SelectObject(previous);
}
