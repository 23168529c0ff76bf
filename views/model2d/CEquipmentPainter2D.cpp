// Painting data-centre equipment in the 2-D views.
#include "views/model2d/CEquipmentPainter2D.h"

#include "views/model2d/C2DDrawItem.h"
#include "views/model2d/CDrawContext2D.h"

#include "objects/datacenter/CRack.h"
#include "objects/datacenter/CRackLayout.h"
#include "objects/datacenter/EquipmentDrawing.h"

#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"

namespace
{
/// Length of the direction an arrow is scaled by, in rack depths (the shaft is 0.05 of it).
constexpr double kArrowDepths = 8.0;

// Outlines the rack and marks each face that its flow configuration names. A face whose axis runs
// along the view's depth shows the heights of its entries as lines; one seen edge-on gets an
// arrow. Without a layout nothing is drawn, not even the outline.
void PaintRack(const CRack& rack, CDrawContext2D& context, const C2DDrawItem& item)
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
                context.MoveTo(item.toView.TransformPoint(TPoint3D(0, top, 0)));
                context.LineTo(item.toView.TransformPoint(TPoint3D(s.x, top, 0)));
            }
            continue;
        }
        TPoint3D at(0.5 * s.x, 0.5 * s.y, 0.5 * s.z);
        // Starts at the rack's centre and moves to the face along one axis. For a size of (0.6, 2,
        // 1), the far face on axis 2 gives (0.3, 1, 1).
        at[face.axis] = face.far ? s[face.axis] : 0.0;
        // Into the rack on a face air enters by, out of it on one it leaves by.
        const double outward = face.far ? 1.0 : -1.0;
        TPoint3D tip = at;
        tip[face.axis] += (face.from ? -outward : outward) * kArrowDepths * s.z;
        // Both ends are transformed as points and then subtracted, so the view's translation
        // cancels and only the direction is left.
        const TPoint3D from = item.toView.TransformPoint(at);
        const TPoint3D to = item.toView.TransformPoint(tip);
        context.DrawArrow(from, TPoint3D(to.x - from.x, to.y - from.y, to.z - from.z),
                          !face.from);
    }
}
} // namespace

void CEquipmentPainter2D::Paint2D(const CCoolMdl& equipment, CDrawContext2D& context,
                                  const C2DDrawItem& item)
{
    if (!context.hdc)
        return;
    if (const auto* rack = dynamic_cast<const CRack*>(&equipment))
        PaintRack(*rack, context, item);
    // Drawn after the rack so that it lies on top, and for other kinds of equipment too.
    DrawFailureCross2D(equipment, context, item);
}

void CEquipmentPainter2D::DrawFailureCross2D(const CCoolMdl& equipment, CDrawContext2D& context,
                                             const C2DDrawItem& item)
{
    TPoint3D ends[4];
    // The cross appears only where local axis 1 runs along the view's depth, and only if the
    // equipment supplies one.
    if (!context.hdc || !item.IsAlongDepth(1) || !GetFailureCross(equipment, ends))
        return;
    CPen red(PS_SOLID, 2, RGB(255, 0, 0));
    CPen* previous = context.hdc->SelectObject(&red);
    // The four ends are two pairs, one for each stroke.
    for (int i = 0; i < 4; i += 2)
    {
        context.MoveTo(item.toView.TransformPoint(ends[i]));
        context.LineTo(item.toView.TransformPoint(ends[i + 1]));
    }
    // The earlier pen goes back before the red one leaves scope, so the device context is not left
    // with a destroyed pen.
    context.hdc->SelectObject(previous);
}
