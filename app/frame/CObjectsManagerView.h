// CObjectsManagerView: the tree of the objects manager. It lists the open objects library, the
// project objects, three fixed groups of settings rows, the model and a group of the model's
// mates, each row with a composed image (kind icon and selection marker, with an overlay for
// disabled, locked or drifted rows) and a composed state image (appearance, selection tick box,
// notes page). Choosing a row makes its node current; clicks on the parts of the images toggle
// what they show; labels are edited in place; nodes are dragged onto groups as one undoable
// edit; the tree follows the document through its update hints. The view is the first stage of
// the command route while the objects manager is shown.
#pragma once

#include "foundation/IUpdateListener.h"
#include "foundation/ObjRefHolder.h"

#include "ui/CLayeredImageList.h"

#include "platform/window/CImageList.h"
#include "platform/window/CTreeCtrl.h"

#include <map>
#include <vector>

class CGroupObj;
class CGroupObjDummy;
class CNodeObj;
class CSorvikDoc;
class IFrameApp;
struct TMenuNode;

class CObjectsManagerView : public CTreeCtrl, public IUpdateListener
{
    DECLARE_DYNAMIC(CObjectsManagerView)

public:
    /// Row kinds of the fixed rows (GetRowKind); model nodes are kNodeRow.
    enum ERowKind
    {
        kNodeRow = -1,
        kGlobalSettingsRow = 0,
        kSolverSettingsRow = 1,
        kGridSettingsRow = 2,
        kMatesGroupRow = 3,
        kMateRow = 4,
        kMateMemberRow = 5,
    };

    // Images of the normal list: three overlays, then every kind icon with and without the
    // selected-item marker.
    static constexpr int kOverlayCount = 3;
    static constexpr int kKindIcons = 85;
    static constexpr CSize kImageSize{30, 16};
    static constexpr CSize kStateImageSize{43, 16};
    static constexpr UINT kOverlayBitmap = 166;
    static constexpr UINT kKindBitmap = 169;
    static constexpr UINT kMarkerBitmap = 164;
    static constexpr UINT kAppearanceBitmap = 302;
    static constexpr UINT kTickBitmap = 163;
    static constexpr UINT kNotesBitmap = 168;
    /// Appearance states of the state image's first layer.
    enum EAppearance
    {
        kWireframe = 0,
        kTypeColour = 1,
        kCustomLook = 2,
        kHiddenLook = 3,
    };
    /// Overlays of a row (0: none).
    static constexpr int kOverlayDisabled = 1;
    static constexpr int kOverlayLocked = 2;
    static constexpr int kOverlayNotAligned = 3;
    /// The drag's scrolling timer.
    static constexpr UINT_PTR kDragTimer = 6292;
    static constexpr UINT kDragTimerPeriod = 50;
    /// The flags every fixed row carries: no rename, drag, drop, disable, lock overlay.
    static constexpr std::uint32_t kFixedRowFlags = 0x1DFE0;
    /// The menu resource of the view's two pop-ups.
    static constexpr UINT kMenuId = 110;

    explicit CObjectsManagerView(IFrameApp& app);
    ~CObjectsManagerView() override;

    /// Takes over a tree window: its styles, the two image lists, the first filling, and the
    /// application's update listeners. FALSE when the window is not a tree.
    [[nodiscard]] BOOL AttachTree(HWND tree);
    /// Leaves the application's listeners (before the window goes).
    void Detach();

    /// The image of a row: 3 + icon + 85 x marker.
    static int ItemImage(int icon, bool selectedMarker);
    /// The state image: 1 + appearance + 6 x selected + 12 x notes.
    static int StateImage(int appearance, bool selected, bool hasNotes);
    /// The kind of a fixed row; kNodeRow for every other node (and null).
    static int GetRowKind(const CNodeObj* node);
    /// The value of a fixed row (page, mate index, member and mate); -1 for model nodes.
    static int GetRowValue(const CNodeObj* node);
    /// The part of a composed image under a point in it: the layer's slot, or -1.
    int HitImageLayer(bool stateImage, CPoint inImage) const;

    /// The row the tree chose last (may be a fixed row); null when none.
    CNodeObj* GetCurrentRow() const { return m_pCurrentRow; }
    CSorvikDoc* GetDocument() const { return m_pDocument; }
    HTREEITEM GetMatesItem() const { return m_hMatesItem; }
    CGroupObj* GetMatesGroup() const;
    const std::vector<ObjRefHolder<CGroupObjDummy>>& GetSettingsGroups() const
    {
        return m_settingsGroups;
    }
    /// The stored node path of a mate or mate-member row; empty for other rows.
    CString GetRowPath(const CNodeObj* node) const;
    bool IsDragging() const { return m_bDragging != 0; }
    CNodeObj* GetDropTarget() const { return m_pDropTarget; }
    /// The item whose data is the node; null when it has no row.
    HTREEITEM FindItem(const CNodeObj* node) const;
    CNodeObj* NodeOf(HTREEITEM item) const;

    // Rebuilding (also reached through the update hints).
    void FillTree();
    void RebuildMatesGroup();
    void RefreshItems(HTREEITEM first);
    /// Sets the item's text, images, overlay, state image and bold look from its node.
    void FillItem(HTREEITEM item, CNodeObj* node);

    void OnUpdate(const void* sender, std::uint64_t hints, CObject* object) override;

    /// Own commands, then the document's, then the application's.
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    /// F2 starts editing the caret's label; TRUE when taken.
    BOOL PreTranslateKeyDown(UINT key);

    // Input, reachable from tests as the control's notices would bring it.
    /// A left click at a client point with the keys held (before the selection moves).
    void OnClickAt(CPoint point, bool ctrl, bool shift);
    void OnDoubleClickAt(CPoint point);
    void OnRightClickAt(CPoint point);
    /// The drag of an item begins (the control's begin-drag notice).
    void BeginDrag(HTREEITEM item);
    /// Where the dragged node would go with the pointer at `point`: 0 refused, 1 copied,
    /// 2 moved; the drop highlight and cursor follow.
    int TrackDrag(CPoint point, bool ctrl);
    /// The button went up at `point`: performs the drop (or closes the edit brackets).
    void EndDrag(CPoint point, bool ctrl);
    /// The drag ends without a drop (cancel mode, capture lost).
    void CancelDrag();
    /// Whether the main frame's accelerators are set aside (a label is being edited).
    bool AreAcceleratorsTaken() const { return m_bAcceleratorsTaken; }
    /// The page a settings sheet opens with, as a double click on its row left it.
    static int GetSettingsStartPage(int kind);

protected:
    BOOL OnSelChanging(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnItemExpanded(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnBeginLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnEndLabelEdit(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnDblClk(NMHDR* pNMHDR, LRESULT* pResult);
    BOOL OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnTimer(UINT_PTR nIDEvent);
    void OnCancelMode();
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);

    void OnDelete();
    void OnRename();
    /// Delete and Rename: a mate row takes them itself, any other row as the document says.
    void OnUpdateRowEdit(CCmdUI* pCmdUI);
    void OnMates();
    void OnUpdateMates(CCmdUI* pCmdUI);
    void OnCollapseBelow();
    void OnLibraryMenu();
    void OnUpdateLibraryMenu(CCmdUI* pCmdUI);
    void OnNoMenu();
    DECLARE_MESSAGE_MAP()

private:
    void CreateImageLists();
    void CreateSettingsRows();
    HTREEITEM InsertNodeItems(CNodeObj* node, HTREEITEM parent);
    void SetDocument(CSorvikDoc* document);
    /// Whether the node is the anchor or a member of some mate.
    bool IsMated(const CNodeObj* node) const;
    /// Posts a command to the view (it runs after the selection has moved).
    void Post(UINT command);
    /// Every visible item between the two, both included, in display order.
    std::vector<HTREEITEM> VisibleRange(HTREEITEM from, HTREEITEM to) const;
    /// Shows one of the view's pop-ups (sub-menu of resource 110) at a screen point.
    void TrackMenu(const TMenuNode& popup, CPoint screen, bool rightAligned);
    void FinishDrag();
    void CloseDragEdit();
    /// A node is being destroyed: nothing of the view may point at it any more.
    void ForgetNode(const CObject* node);

    IFrameApp& m_app;
    CSorvikDoc* m_pDocument = nullptr;
    CNodeObj* m_pCurrentRow = nullptr;
    int m_bUpdating = 0;
    /// Set while a row chosen in the tree is made current: the document's notice then does
    /// not move the caret.
    int m_bChoosing = 0;
    int m_bDragging = 0;
    CNodeObj* m_pDragNode = nullptr;
    CNodeObj* m_pDropTarget = nullptr;
    CPoint m_lastPoint;
    bool m_bDragLibraryStep = false;
    bool m_bAcceleratorsTaken = false;
    CImageList m_images;
    CLayeredImageList m_layeredImages;
    CImageList m_stateImages;
    CLayeredImageList m_layeredStateImages;
    std::vector<ObjRefHolder<CGroupObjDummy>> m_settingsGroups;
    ObjRefHolder<CGroupObjDummy> m_pMatesGroup;
    HTREEITEM m_hMatesItem = nullptr;
    std::map<const CNodeObj*, CString> m_rowPaths;
    bool m_bListening = false;
};
