// The axial fan node: its archive form, resizing in place by named parts, its dialogs and the
// power parameter.
#include "objects/parametric/CFanHubShroudObj.h"

#include "objects/parametric/CFanHubShroudLayout.h"
#include "objects/parametric/FanParts.h"
#include "objects/parametric/LayoutParts.h"

#include "model/props/CProps_FAN.h"
#include "model/tree/CGroupObj.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

// Presents the axial fan layout as a tree node and resizes it in x and y without a rebuild.
// SetSize looks up the shroud group, hub and fan under the node and the walls under the shroud
// group, shifts or stretches them by the change, and stores the new size in the layout afterwards.
// It relies on the part names that the layout's Build assigns.
IMPLEMENT_SERIAL(CFanHubShroudObj, CFanKindObj, VERSIONABLE_SCHEMA | CFanHubShroudObj::kSchema)

namespace
{

CNodeObj* FindPart(const CGroupObj* group, unsigned int nameId)
{
    return group ? group->FindChildByName(LoadResString(nameId)) : nullptr;
}
} // namespace

CFanHubShroudObj::CFanHubShroudObj()
    : CFanKindObj(new CFanHubShroudLayout, kImageIndex, kFailedImageIndex)
{
}

CNodeObj* CFanHubShroudObj::Clone() const
{
    return new CFanHubShroudObj(*this);
}

void CFanHubShroudObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
}

CFanHubShroudLayout* CFanHubShroudObj::GetFanLayout() const
{
    return dynamic_cast<CFanHubShroudLayout*>(GetLayout());
}

CProps_FAN* CFanHubShroudObj::GetFanProps() const
{
    const CFanHubShroudLayout* layout = GetFanLayout();
    return layout ? layout->GetFanProps() : nullptr;
}

void CFanHubShroudObj::SetSize(const TPoint3D& size)
{
    CFanHubShroudLayout* layout = GetFanLayout();
    if (!layout)
        return;
    auto* shroud = dynamic_cast<CGroupObj*>(FindPart(this, kShroudPartNameId));
    CNodeObj* hub = FindPart(this, kHubPartNameId);
    CNodeObj* fan = FindPart(this, kFanPartNameId);
    double mx = 0.0;
    double my = 0.0;
    double mz = 0.0;
    layout->GetMinSize(mx, my, mz);
    // Walls are handled only when the group exists and the layout has depth, matching Build, which
    // makes no shroud at zero depth.
    const bool walls = shroud && layout->ShroudDepth > 0.0;

    if (size.x >= mx)
    {
        const double d = size.x - layout->FanSizeX;
        if (walls)
        {
            CNodeObj* xMax = FindPart(shroud, kXMaxWallNameId);
            if (!xMax)
                return;
            // Build turned this wall three quarter turns about y, so its own -z points along the
            // fan's +x and a positive d moves it outwards.
            MovePartLocal(xMax, {0.0, 0.0, -d});
        }
        // Half the change keeps the disc centred: going from 0.1 to 0.14 with a 0.04 hub moves its
        // corner from 0.03 to 0.05.
        if (hub && layout->HubDiameter > 0.0)
            MovePartLocal(hub, {d / 2, 0.0, 0.0});
        if (walls)
        {
            GrowPart(FindPart(shroud, kYMinWallNameId), 0, d);
            GrowPart(FindPart(shroud, kYMaxWallNameId), 0, d);
        }
        GrowPart(fan, 0, d);
        // Updated after the parts, as d is the difference from the old value.
        layout->FanSizeX = size.x;
    }
    if (size.y >= my)
    {
        const double d = size.y - layout->FanSizeY;
        if (walls)
        {
            CNodeObj* yMax = FindPart(shroud, kYMaxWallNameId);
            if (!yMax)
                return;
            // One quarter turn about x makes this wall's own -z point along the fan's +y.
            MovePartLocal(yMax, {0.0, 0.0, -d});
        }
        if (hub)
            MovePartLocal(hub, {0.0, d / 2, 0.0});
        if (walls)
        {
            GrowPart(FindPart(shroud, kXMinWallNameId), 1, d);
            GrowPart(FindPart(shroud, kXMaxWallNameId), 1, d);
        }
        GrowPart(fan, 1, d);
        layout->FanSizeY = size.y;
    }
}
