// CMultiTree: a tree in which several items can be selected at once, with the mouse and key
// conventions of file lists (click, Ctrl+click, Shift+click, Shift+arrows, a rubber band over
// empty space). The caret stays the tree's single current item; the multiple selection is each
// item's selected bit, and every change of it reaches the parent as the tree's own selection
// notifications, so owners need nothing new.
#pragma once

#include "platform/window/CTreeCtrl.h"

#include <set>
#include <vector>

class CMultiTree : public CTreeCtrl
{
    DECLARE_DYNAMIC(CMultiTree)

public:
    CMultiTree();
    ~CMultiTree() override;

    /// Returns the previous setting. Switching off keeps only the caret selected.
    BOOL EnableMultiSelect(BOOL bMultiSelect);
    BOOL IsMultiSelect() const { return m_bMultiSelect; }
    /// Whether the tree is sending one of its own notifications to the parent now.
    BOOL IsNotifying() const { return m_bNotifying; }
    /// Whether the band hits an item on its label (TRUE) or on its whole row (FALSE).
    void SetBandUsesLabelRects(BOOL bLabel) { m_bBandLabelRects = bLabel; }
    /// The fixed end of Shift ranges; null when none.
    HTREEITEM GetAnchor() const { return m_hAnchor; }
    /// The rubber band in client coordinates while one is drawn; empty otherwise.
    CRect GetBandRect() const { return m_bandRect; }

    /// The first selected item in display order, or null.
    HTREEITEM GetFirstSelected() const;
    UINT GetSelectedCount() const;
    /// Empties the list and appends the selected items in display order.
    void GetSelectedList(std::vector<HTREEITEM>& list) const;
    /// Makes the item (null: none) the caret.
    BOOL SelectCaret(HTREEITEM hItem);
    /// Sets the item's TVIS_FOCUSED (being the caret) and TVIS_SELECTED bits under the mask;
    /// a selection change asks the parent first (TVN_SELCHANGING, which may refuse: FALSE)
    /// and tells it afterwards (TVN_SELCHANGED).
    BOOL SetItemSelection(HTREEITEM hItem, UINT nState, UINT nStateMask);
    /// Selects or deselects every shown item but the skipped one.
    void SelectAll(BOOL bSelect, HTREEITEM hSkip = nullptr);
    /// Selects the shown items from one end to the other; with bClearOutside the items before
    /// and after the range are deselected.
    void SelectRange(HTREEITEM hFirst, HTREEITEM hLast, BOOL bClearOutside);

    /// How far (pixels, each way) the pointer moves before a press becomes a drag or a band.
    static constexpr int kDragDistance = 4;
    /// The timer that keeps the band moving while the pointer is outside.
    static constexpr UINT_PTR kBandTimer = 1;
    static constexpr UINT kBandTimerPeriod = 75;

protected:
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnTimer(UINT_PTR nIDEvent);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnSetFocus(CWnd* pOldWnd);
    void OnKillFocus(CWnd* pNewWnd);
    void OnCancelMode();
    BOOL OnItemExpanding(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    /// What a pressed button is doing: nothing, waiting to tell a click from a drag, or
    /// drawing the band (before and after it moved far enough to start).
    enum class ETrack
    {
        None,
        Press,
        Band,
    };

    void ButtonDown(bool left, UINT nFlags, CPoint point);
    void ButtonUp(bool left);
    void BeginBand(bool left, UINT nFlags, CPoint point);
    void UpdateBand(CPoint point);
    /// Stops the band's timer, forgets the band and the remembered selection, and has the
    /// band's picture removed.
    void ClearBand();
    void EndBand();
    void EndTracking();
    /// The tree's own handling of a key: Up and Down move the caret (Ctrl scrolls instead);
    /// other keys are the control's.
    void TreeKey(UINT nChar, bool ctrl);
    void DeselectDescendants(HTREEITEM hItem, bool& caretAmong);
    bool IsSelected(HTREEITEM hItem) const;
    /// Sends a notification of the tree's own to the parent; returns the answer.
    LRESULT Notify(NMHDR& header, UINT code);
    std::vector<HTREEITEM> VisibleItems() const;

    BOOL m_bMultiSelect = TRUE;
    HTREEITEM m_hAnchor = nullptr;
    BOOL m_bNotifying = FALSE;
    BOOL m_bBandLabelRects = FALSE;

    ETrack m_track = ETrack::None;
    bool m_trackLeft = true;
    UINT m_trackFlags = 0;
    CPoint m_pressPoint;
    HTREEITEM m_hPressItem = nullptr;
    /// The band: started (moved far enough), last pointer, scroll positions at the press,
    /// and the selection remembered when Ctrl or Shift was down.
    bool m_bandStarted = false;
    CPoint m_bandPoint;
    int m_bandScrollX = 0;
    int m_bandScrollY = 0;
    std::set<HTREEITEM> m_remembered;
    CRect m_bandRect;
};
