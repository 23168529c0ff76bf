// CTreeItemProbe: tests whether a point of a tree view lies on one item's icon (or state
// icon), by the tree view's own hit test; the probe behind finding an icon's edges.
#pragma once

#include "foundation/IPointProbe.h"

#include "platform/window/WindowMessages.h"

class CTreeItemProbe final : public IPointProbe
{
public:
    /// flag: TVHT_ONITEMICON or TVHT_ONITEMSTATEICON.
    CTreeItemProbe(HWND tree, HTREEITEM item, UINT flag);

    /// True when a hit test at the point finds the item and the flag.
    bool Test(int x, int y) const override;

private:
    HWND m_tree;
    HTREEITEM m_item;
    UINT m_flag;
};
