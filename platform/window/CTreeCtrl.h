// CTreeCtrl: a tree view of labelled items with images, item data, expansion and one
// selected item. An HTREEITEM names a node of the peer's tree and is checked before use.
#pragma once

#include "platform/window/CWnd.h"

class CImageList;

inline constexpr int TVSIL_NORMAL = 0;
inline constexpr int TVSIL_STATE = 2;
inline constexpr UINT TVIS_FOCUSED = 0x0001;
inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
/// Bits 8 to 11 of an item's state: its overlay (0 none); bits 12 to 15: its state image.
inline constexpr UINT TVIS_OVERLAYMASK = 0x0F00;
inline constexpr UINT TVIS_STATEIMAGEMASK = 0xF000;
constexpr UINT INDEXTOOVERLAYMASK(UINT index)
{
    return index << 8;
}
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

class CTreeCtrl : public CWnd
{
    DECLARE_DYNAMIC(CTreeCtrl)

public:
    HTREEITEM InsertItem(const CString& text, HTREEITEM hParent = TVI_ROOT,
                         HTREEITEM hInsertAfter = TVI_LAST);
    HTREEITEM InsertItem(const CString& text, int nImage, int nSelectedImage,
                         HTREEITEM hParent = TVI_ROOT, HTREEITEM hInsertAfter = TVI_LAST);
    BOOL DeleteItem(HTREEITEM hItem);
    BOOL DeleteAllItems();
    UINT GetCount() const;
    /// How far (pixels) children lie to the right of their parent.
    void SetIndent(UINT nIndent);
    UINT GetIndent() const;

    HTREEITEM GetRootItem() const;
    HTREEITEM GetChildItem(HTREEITEM hItem) const;
    HTREEITEM GetNextSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevSiblingItem(HTREEITEM hItem) const;
    HTREEITEM GetParentItem(HTREEITEM hItem) const;
    /// TVGN_ROOT, TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_CHILD, TVGN_CARET,
    /// TVGN_FIRSTVISIBLE, TVGN_NEXTVISIBLE or TVGN_PREVIOUSVISIBLE.
    HTREEITEM GetNextItem(HTREEITEM hItem, UINT nCode) const;
    /// The shown item after (before) the item in display order: the items of expanded
    /// branches only. Null at the end, and for an item that is not shown.
    HTREEITEM GetNextVisibleItem(HTREEITEM hItem) const;
    HTREEITEM GetPrevVisibleItem(HTREEITEM hItem) const;
    /// The first item in display order (the tree's first root).
    HTREEITEM GetFirstVisibleItem() const;
    BOOL ItemHasChildren(HTREEITEM hItem) const;

    CString GetItemText(HTREEITEM hItem) const;
    BOOL SetItemText(HTREEITEM hItem, const CString& text);
    BOOL GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const;
    BOOL SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage);
    DWORD_PTR GetItemData(HTREEITEM hItem) const;
    BOOL SetItemData(HTREEITEM hItem, DWORD_PTR data);
    /// TVIS_SELECTED, TVIS_EXPANDED, TVIS_BOLD, TVIS_DROPHILITED, the overlay and the state
    /// image (indexes up to 15 in these bits) under the mask.
    UINT GetItemState(HTREEITEM hItem, UINT nStateMask) const;
    /// Sets the bits under the mask: TVIS_SELECTED (the item's own bit; the caret stays),
    /// TVIS_EXPANDED, TVIS_BOLD, TVIS_DROPHILITED, the overlay and the state image. Sends no
    /// notification.
    BOOL SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask);
    /// The item's state image by index, beyond the 15 that the state bits hold (0: none).
    BOOL SetItemStateImage(HTREEITEM hItem, int nStateImage);
    int GetItemStateImage(HTREEITEM hItem) const;
    /// Gives the drop-target highlight to the item alone (null: to none).
    BOOL SelectDropTarget(HTREEITEM hItem);
    HTREEITEM GetDropHilightItem() const;
    /// Starts editing the item's label (TVN_BEGINLABELEDIT may refuse: FALSE).
    BOOL EditLabel(HTREEITEM hItem);
    /// Ends the label edit under way: with bCancel the old label stays; otherwise the text
    /// typed so far is offered through TVN_ENDLABELEDIT. FALSE when none was under way.
    BOOL EndEditLabelNow(BOOL bCancel);
    /// The item whose label is being edited; null when none.
    HTREEITEM GetEditedItem() const;
    /// The item's row (bTextOnly: its label) in client coordinates; FALSE when not shown.
    BOOL GetItemRect(HTREEITEM hItem, CRect* rect, BOOL bTextOnly) const;
    /// The height of a row in pixels.
    int GetItemHeight() const;

    HTREEITEM GetSelectedItem() const;
    /// Selects the item (null: none) with TVN_SELCHANGING and TVN_SELCHANGED, as the control
    /// does; FALSE when the parent refused.
    BOOL SelectItem(HTREEITEM hItem);
    /// TVGN_CARET: as SelectItem; other codes are not supported (FALSE).
    BOOL Select(HTREEITEM hItem, UINT nCode);
    /// TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; sends no notification.
    BOOL Expand(HTREEITEM hItem, UINT nCode);
    BOOL EnsureVisible(HTREEITEM hItem);
    /// Sorts the children of the item (TVI_ROOT: the top level) by label, ignoring case.
    BOOL SortChildren(HTREEITEM hItem);
    /// The item at a client point, null when none; *pFlags gets the TVHT_ bits of where the
    /// point lies.
    HTREEITEM HitTest(CPoint pt, UINT* pFlags = nullptr) const;

    CImageList* SetImageList(CImageList* pImageList, int nImageListType);
    CImageList* GetImageList(int nImageListType) const;

private:
    CTreeNode* Node(HTREEITEM hItem) const;
    CTreeNode* ParentNode(HTREEITEM hParent) const;
};
