// CTreeItemProbe: one hit test of the tree view per question.
#include "foundation/dialogs/CTreeItemProbe.h"

#include "platform/window/CTreeCtrl.h"

CTreeItemProbe::CTreeItemProbe(HWND tree, HTREEITEM item, UINT flag)
    : m_tree(tree), m_item(item), m_flag(flag)
{
}

bool CTreeItemProbe::Test(int x, int y) const
{
    const auto* tree = DynamicDowncast<CTreeCtrl>(CWnd::FromHandle(m_tree));
    if (!tree || !m_item)
        return false;
    UINT flags = 0;
    return tree->HitTest(CPoint(x, y), &flags) == m_item && (flags & m_flag) != 0;
}
