// CObjectsManagerView: the viewer's objects-manager tree. Every item carries its node; items
// are rebuilt from the nodes' names, flags and appearance whenever the document announces a
// change, and the document's current object and the tree's selection follow each other.
// Clicks tick, hide and show; the keys delete, rename, walk, find and close; the commands,
// also offered by the view's context menu, delete or clear, group streamlines, set the
// appearance, rename, make streamlines and results tables and fit the 3-D view. Every change of
// the result goes through the document.
#pragma once

#include "viewer/commands/ViewerCommandIds.h"
#include "viewer/document/IPlotUpdateReceiver.h"

#include "ui/CLayeredImageList.h"

#include "platform/window/CImageList.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/CTreeCtrl.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class CObjManGroup;
class CObjManNode;
class CObjManTable;
class CPlot3DDoc;
class CUnitsTable;

namespace quenvale
{

class CObjectsManagerView : public CTreeCtrl, public IPlotUpdateReceiver
{
    DECLARE_DYNAMIC(CObjectsManagerView)

public:
    static constexpr UINT kFitObjectCaret = 1356;
    // Pictures: the state strip (tick boxes) and the three layers of an item's picture.
    static constexpr UINT kStateBitmap = 342;
    static constexpr UINT kMarkerBitmap = 343;
    static constexpr UINT kKindBitmap = 344;
    static constexpr UINT kActiveBitmap = 345;
    static constexpr CSize kImageSize{48, 16};
    static constexpr int kStateImageWidth = 18;
    static constexpr int kIndent = 45;
    // Texts.
    static constexpr UINT kAssembleRefused = 179;
    static constexpr UINT kAskClear = 331;
    static constexpr UINT kAskRemove = 334;
    /// The last appearance item's text, and its text for a rack while the 3-D view shows "T".
    static constexpr UINT kVariableMaxText = 458;
    static constexpr UINT kRackInletText = 459;
    /// The context menus' resource and the view's pop-up in it.
    static constexpr const char* kContextMenus = "quenvale/menus/171-context.json";
    static constexpr const char* kContextPopup = "Object Manager View";
    /// The update hint a rename sends: tables, mark-ups, XY plots and the names.
    static constexpr std::uint32_t kRenameHint = 0xC0400010;

    /// An item as a node makes it.
    struct TItemRecord
    {
        CString text;
        CObjManNode* node = nullptr;
        int image = 0;
        int selectedImage = 0;
        int stateImage = 1;
        bool expanded = false;
        bool selected = false;
    };
    struct TCommandState
    {
        bool enabled = false;
        bool checked = false;
        /// The menu text where it depends on the node (the delete item's).
        CString text;
    };

    explicit CObjectsManagerView(CPlot3DDoc& doc);
    ~CObjectsManagerView() override;

    /// Takes over a tree window: styles, image lists, indent, the first filling; the view
    /// joins the document's views. FALSE when the window is not a tree.
    [[nodiscard]] BOOL AttachTree(HWND tree);
    /// Leaves the document's views (before the window goes).
    void Detach();

    /// The document's hints (see the reactions in the source).
    void OnUpdate(IPlotUpdateReceiver* sender, std::uint32_t hint) override;

    TItemRecord MakeItem(CObjManNode* node) const;
    /// Writes what differs from the item's present text, pictures and state.
    void ApplyItem(const TItemRecord& record, HTREEITEM item);
    void UpdateItem(HTREEITEM item, CObjManNode* node, bool recurse);
    /// Makes the children of `parent` match `nodes`: kept items updated, new ones inserted in
    /// place, items of vanished nodes deleted.
    void SyncChildren(HTREEITEM parent, const std::vector<CObjManNode*>& nodes, bool recurse);
    /// The top level as the document's seven root groups, recursively.
    void RefreshAll();
    /// Refreshes the subtree of one root group (all items when it has none); false then.
    bool RefreshGroup(CObjManGroup* group);
    int GetRefillCount() const { return m_refills; }

    HTREEITEM FindItem(const CObjManNode* node) const;
    CObjManNode* NodeOf(HTREEITEM item) const;
    HTREEITEM GetTargetItem() const { return m_target; }
    void SetTargetItem(HTREEITEM item) { m_target = item; }
    int GetUpdatingCount() const { return m_updating; }

    /// A click at a client point with the keys held: the target, then the tick, hide or range
    /// tick it asks for; the tree then selects as it does.
    void OnClickAt(CPoint point, bool ctrl, bool shift);
    void OnDoubleClickAt(CPoint point);
    /// The key handling of the view; false for a key the tree handles itself.
    bool OnKey(UINT key);

    bool RunCommand(UINT id);
    TCommandState GetCommandState(UINT id) const;
    /// Whether RunCommand runs `id` (the other commands of the menu go to the main window).
    static bool IsViewCommand(UINT id);
    /// The view's context menu for the target item: the resource's pop-up with each item's
    /// state and text, and one entry per results table after the new-table item.
    std::vector<CMenuItemInfo> BuildContextMenu() const;
    /// The context menu at a client point (its item becomes the target) or, from the keyboard,
    /// at the selected item's label; nothing without a target. The chosen command runs.
    void ShowContextMenu(CPoint point, bool fromKeyboard);
    /// The units the dialogs the view opens show their values in (the program's table; not
    /// owned); null takes the document's built-in table.
    void SetUnitsTable(CUnitsTable* units) { m_units = units; }
    /// How the main window's commands are run later, as its menu would (unset: sent to the
    /// framework's main window when there is one).
    void SetMainCommandPoster(std::function<void(UINT)> post)
    {
        m_postMainCommand = std::move(post);
    }
    /// Closes the frame the view lives in (Escape); unset, Escape does nothing.
    void SetFrameCloser(std::function<void()> close) { m_closeFrame = std::move(close); }
    /// Told when the view gets the keyboard.
    void SetFocusListener(std::function<void()> listener) { m_focusListener = std::move(listener); }
    /// Told true when a label edit starts and false when it ends: the program sets its own
    /// shortcut keys aside meanwhile, so that they reach the edit box. (Not told when the view
    /// goes during an edit.)
    void SetLabelEditListener(std::function<void(bool)> listener)
    {
        m_labelEditListener = std::move(listener);
    }
    bool IsEditingLabel() const { return m_editingLabel; }

protected:
    BOOL OnSelChanged(NMHDR* header, LRESULT* result);
    BOOL OnItemExpanded(NMHDR* header, LRESULT* result);
    BOOL OnBeginLabelEdit(NMHDR* header, LRESULT* result);
    BOOL OnEndLabelEdit(NMHDR* header, LRESULT* result);
    BOOL OnDblClk(NMHDR* header, LRESULT* result);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnRButtonDown(UINT flags, CPoint point);
    void OnRButtonUp(UINT flags, CPoint point);
    void OnSetFocus(CWnd* previous);

    DECLARE_MESSAGE_MAP()

private:
    struct TUpdating;
    void CreateImageLists();
    /// The node of a target command (the target item's) or a caret command (the selection's).
    CObjManNode* CommandNode(UINT id) const;
    /// The children a group shows (none for a group shown as one item).
    static std::vector<CObjManNode*> ShownChildren(CObjManNode* node);
    void TickRange(HTREEITEM clicked);
    bool DeleteNode(CObjManNode* node);
    bool Assemble();
    bool Disassemble(CObjManNode* node);
    void ForgetTarget(HTREEITEM item);
    /// Runs a command of the main window, as its menu would.
    void PostMainCommand(UINT id);
    void SetEditingLabel(bool editing);
    /// The n-th child of "Tables" when it is a table; null otherwise.
    CObjManTable* TableAt(int index) const;

    CPlot3DDoc& m_doc;
    CUnitsTable* m_units = nullptr;
    std::function<void(UINT)> m_postMainCommand;
    std::function<void()> m_closeFrame;
    std::function<void()> m_focusListener;
    std::function<void(bool)> m_labelEditListener;
    bool m_editingLabel = false;
    CImageList m_images;
    CImageList m_stateImages;
    CLayeredImageList m_layers;
    HTREEITEM m_target = nullptr;
    int m_updating = 0;
    int m_refills = 0;
    bool m_listening = false;
};

} // namespace quenvale
