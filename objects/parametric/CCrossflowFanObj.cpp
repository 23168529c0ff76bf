// The crossflow fan node: its archive form, resizing in place by named parts, its dialogs and
// the power parameter.
#include "objects/parametric/CCrossflowFanObj.h"

#include "objects/parametric/CCrossflowFanLayout.h"
#include "objects/parametric/FanParts.h"
#include "objects/parametric/LayoutParts.h"

#include "model/props/CProps_FAN.h"

#include "platform/CArchive.h"
#include "platform/CStringTable.h"

// Wraps a crossflow fan layout as a tree node and resizes it without rebuilding its parts. SetSize
// finds the parts by name, moves or stretches them by the change on each axis, then writes the new
// size into the layout, so that parts and layout change together. The typed layout getter yields
// null for a layout of another kind, and its callers test for that.
IMPLEMENT_SERIAL(CCrossflowFanObj, CFanKindObj, VERSIONABLE_SCHEMA | CCrossflowFanObj::kSchema)

CCrossflowFanObj::CCrossflowFanObj()
    : CFanKindObj(new CCrossflowFanLayout, kImageIndex, kFailedImageIndex)
{
}

CNodeObj* CCrossflowFanObj::Clone() const
{
    return new CCrossflowFanObj(*this);
}

void CCrossflowFanObj::Serialize(CArchive& ar)
{
    SerializeParametricPart(ar, kSchema, 0);
}

CCrossflowFanLayout* CCrossflowFanObj::GetCrossflowLayout() const
{
    return dynamic_cast<CCrossflowFanLayout*>(GetLayout());
}

CProps_FAN* CCrossflowFanObj::GetFanProps() const
{
    const CCrossflowFanLayout* layout = GetCrossflowLayout();
    return layout ? layout->GetFanProps() : nullptr;
}

void CCrossflowFanObj::SetSize(const TPoint3D& size)
{
    CCrossflowFanLayout* layout = GetCrossflowLayout();
    if (!layout)
        return;
    auto find = [&](unsigned int nameId) { return FindChildByName(LoadResString(nameId)); };
    // A panel flagged as missing is not looked up, so its pointer stays null and the branches
    // below give the growth to an inlet length instead.
    CNodeObj* front = layout->FrontPanelMissing ? nullptr : find(kFrontPanelNameId);
    CNodeObj* back = layout->BackPanelMissing ? nullptr : find(kBackPanelNameId);
    CNodeObj* top = layout->TopPanelMissing ? nullptr : find(kTopPanelNameId);
    CNodeObj* fan = find(kFanPartNameId);
    CNodeObj* bottom = find(kBottomPanelNameId);
    double mx = 0.0;
    double my = 0.0;
    double mz = 0.0;
    layout->GetMinSize(mx, my, mz);

    // An axis below its minimum is skipped on its own; the others can still change.
    if (size.x >= mx)
    {
        const double d = size.x - layout->Size.x;
        CNodeObj* right = find(kRightPanelNameId);
        if (!right)
            return;
        MovePartLocal(right, {0.0, 0.0, -d});
        // L3 and L4 stay fixed, so GetL1 takes the whole change: with the default lengths, going
        // from 0.3 to 0.35 makes d 0.05 and L1 grows from 0.24 to 0.29.
        for (CNodeObj* part : {fan, front, back, bottom, top})
            GrowPart(part, 0, d);
        // Stored after the parts are changed, because d is measured against the old value.
        layout->Size.x = size.x;
    }
    if (size.y >= my)
    {
        const double d = size.y - layout->Size.y;
        MovePartLocal(top, {0.0, 0.0, -d});
        CNodeObj* left = find(kLeftPanelNameId);
        CNodeObj* right = find(kRightPanelNameId);
        if (!left || !right)
            return;
        GrowPart(left, 1, d);
        GrowPart(right, 1, d);
        if (front)
            GrowPart(front, 1, d);
        else
            layout->L8 += d;
        // With the back panel missing, growing y from 0.1 to 0.12 adds 0.02 to L7.
        if (back)
            GrowPart(back, 1, d);
        else
            layout->L7 += d;
        layout->Size.y = size.y;
    }
    if (size.z >= mz)
    {
        const double d = size.z - layout->Size.z;
        MovePartLocal(front, {0.0, 0.0, d});
        MovePartLocal(fan, {0.0, 0.0, d});
        CNodeObj* left = find(kLeftPanelNameId);
        if (!left)
            return;
        // For the side panels, axis 0 follows the box's z and axis 1 its y.
        GrowPart(left, 0, d);
        CNodeObj* right = find(kRightPanelNameId);
        if (!right)
            return;
        GrowPart(right, 0, d);
        GrowPart(bottom, 1, d);
        if (top)
            GrowPart(top, 1, d);
        else
            layout->L9 += d;
        layout->Size.z = size.z;
    }
}
