// Driving a dialog's tree control on the headless host as a user would: finding items by their
// labels, and a drag from one item dropped on another with the dialog's own mouse messages.
#pragma once

#include "platform/window/CTreeCtrl.h"
#include "platform/window/CWnd.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

/// The labels of an item's children.
inline std::vector<std::string> TreeChildren(const CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<std::string> texts;
    for (HTREEITEM item = tree.GetChildItem(parent); item; item = tree.GetNextSiblingItem(item))
        texts.emplace_back(tree.GetItemText(item).GetString());
    return texts;
}

/// The child of `parent` (TVI_ROOT: the roots) with the label; null for none.
inline HTREEITEM TreeChild(const CTreeCtrl& tree, HTREEITEM parent, const char* text)
{
    for (HTREEITEM item = parent == TVI_ROOT ? tree.GetRootItem() : tree.GetChildItem(parent);
         item; item = tree.GetNextSiblingItem(item))
        if (tree.GetItemText(item) == text)
            return item;
    return nullptr;
}

/// The item at a path of labels from the roots; null when one is missing.
inline HTREEITEM TreePath(const CTreeCtrl& tree, std::initializer_list<const char*> labels)
{
    HTREEITEM item = TVI_ROOT;
    for (const char* label : labels)
    {
        item = TreeChild(tree, item, label);
        if (!item)
            return nullptr;
    }
    return item;
}

/// The tree tells the dialog that a drag of the item began.
inline void BeginTreeDrag(CWnd& dialog, CTreeCtrl& tree, int treeId, HTREEITEM item)
{
    NMTREEVIEW info;
    info.hdr.hwndFrom = tree.GetSafeHwnd();
    info.hdr.idFrom = static_cast<UINT_PTR>(treeId);
    info.hdr.code = TVN_BEGINDRAG;
    info.itemNew.hItem = item;
    dialog.SendMessage(WM_NOTIFY, static_cast<WPARAM>(treeId), reinterpret_cast<LPARAM>(&info));
}

/// The pointer moves over the item's label and the button goes up there, with `keys` held.
inline void DropOnTreeItem(CWnd& dialog, CTreeCtrl& tree, HTREEITEM item, UINT keys)
{
    tree.EnsureVisible(item);
    CRect rect;
    ASSERT_TRUE(tree.GetItemRect(item, &rect, TRUE));
    CPoint point = rect.CenterPoint();
    tree.ClientToScreen(&point);
    dialog.ScreenToClient(&point);
    const LPARAM where = MAKELPARAM(static_cast<UINT>(point.x), static_cast<UINT>(point.y));
    dialog.SendMessage(WM_MOUSEMOVE, keys | MK_LBUTTON, where);
    dialog.SendMessage(WM_LBUTTONUP, keys, where);
}
