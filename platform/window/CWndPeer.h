// CWndPeer: the back end's side of one window or control. The layer's CWnd objects talk to
// peers only; the headless host and the wxWidgets back end derive their peers from it. Simple
// values (text, check, position, focus) live in the back end; item collections (list rows,
// columns, tree nodes) live here, so both back ends share their rules, and the back end only
// mirrors them through the On... hooks.
#pragma once

#include "platform/CString.h"
#include "platform/paint/CFont.h"
#include "platform/window/WindowMessages.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class CDC;
class CImageList;
class CWnd;

/// The kinds of windows a template or the layer creates.
enum class EWndKind
{
    Dialog,
    Static,
    Frame,
    GroupBox,
    Edit,
    Button,
    CheckBox,
    RadioButton,
    ComboBox,
    ListBox,
    ListView,
    TreeView,
    Tab,
    Spin,
    Slider,
    Progress,
    Custom,
    /// A table of text cells with a current cell; its rows and columns are the list rows and
    /// columns below (row i's texts are its cells).
    Grid,
};

/// Whether the layer paints a window of this kind and style itself (an owner-drawn button or
/// list box): a back end gives it a plain window instead of the toolkit's control.
inline bool IsOwnerDrawnWindow(EWndKind kind, DWORD style)
{
    return (kind == EWndKind::Button && (style & BS_TYPEMASK) == BS_OWNERDRAW) ||
           (kind == EWndKind::ListBox && (style & LBS_OWNERDRAWVARIABLE) != 0);
}

/// How one grid or list cell shows its text when not as the control does: its own text
/// colour, its own background, its own font.
struct CCellLook
{
    bool hasTextColor = false;
    COLORREF textColor = 0;
    bool hasFont = false;
    LOGFONT font{};
    bool hasBackColor = false;
    COLORREF backColor = 0;

    bool IsPlain() const { return !hasTextColor && !hasFont && !hasBackColor; }
};

/// One row of a list box, combo box, tab control or list view.
struct CListRow
{
    std::vector<CString> texts;
    /// Grids: the looks of the row's cells, by column (cells past the end look as the grid).
    std::vector<CCellLook> looks;
    /// List views: the colours of the whole row; a cell's own look goes over them.
    CCellLook rowLook;
    DWORD_PTR data = 0;
    int image = -1;
    UINT state = 0;
};

struct CListColumn
{
    CString text;
    int format = LVCFMT_LEFT;
    int width = 0;
};

/// One node of a tree view; its address is the item's HTREEITEM.
struct CTreeNode
{
    CString text;
    int image = 0;
    int selectedImage = 0;
    LPARAM data = 0;
    bool expanded = false;
    /// The item's selected state bit. The caret is always selected when it becomes the caret;
    /// other items carry the bit only in trees that select several items.
    bool selected = false;
    /// The state image (0: none), the overlay (0: none; 1 up: the image list's overlays),
    /// bold text, and the drop-target highlight.
    int stateImage = 0;
    int overlay = 0;
    bool bold = false;
    bool dropHighlighted = false;
    CTreeNode* parent = nullptr;
    std::vector<std::unique_ptr<CTreeNode>> children;
};

/// A node a tree shows, and how deep it lies (0: a root).
struct CShownNode
{
    CTreeNode* node = nullptr;
    int depth = 0;
};

class CWndPeer
{
public:
    CWndPeer(EWndKind kind, int id, DWORD style, CWndPeer* parent);
    virtual ~CWndPeer();
    CWndPeer(const CWndPeer&) = delete;
    CWndPeer& operator=(const CWndPeer&) = delete;

    EWndKind GetKind() const { return m_kind; }
    int GetId() const { return m_id; }
    DWORD GetStyle() const { return m_style; }
    /// Changes the style bits and lets the back end follow them.
    void SetStyle(DWORD style);
    CWndPeer* GetParent() const { return m_parent; }
    HWND GetHandle() const { return reinterpret_cast<HWND>(const_cast<CWndPeer*>(this)); }
    /// The live peer of a handle; null for a destroyed or unknown handle.
    static CWndPeer* FromHandle(HWND hWnd);

    /// The object that receives this window's messages: the one that subclassed it, else a
    /// plain object of the control's class made on first use.
    CWnd* GetWnd();
    /// Hands over the window object the peer made for itself when it is `wnd`, so that the
    /// object outlives the peer while it destroys itself; null for any other object.
    std::unique_ptr<CWnd> ReleaseDefaultWnd(const CWnd* wnd);
    CWnd* GetSubclass() const { return m_pSubclass; }
    void SetSubclass(CWnd* wnd)
    {
        m_pSubclass = wnd;
        OnSubclassed();
    }

    // ---- Default handling --------------------------------------------------------------
    /// A handler asks for the control's own handling of the message being dispatched (the
    /// toolkit's, after the layer's handler returns). Back ends that dispatch input clear the
    /// request before they send and read it afterwards.
    void RequestDefault() { m_defaultRequested = true; }
    bool TakeDefaultRequest()
    {
        const bool requested = m_defaultRequested;
        m_defaultRequested = false;
        return requested;
    }

    // ---- Mouse capture -------------------------------------------------------------------
    /// Sends every mouse message to this window until released, wherever the pointer is.
    virtual void CaptureMouse() {}
    virtual void ReleaseMouse() {}

    // ---- Own scroll bars ----------------------------------------------------------------
    /// Sets the fields of the bar (SB_HORZ, SB_VERT) that the mask names; the position is kept
    /// within min .. max - page + 1. A back end shows the bar after it.
    void SetScrollInfo(int bar, const SCROLLINFO& info, bool redraw);
    /// Fills the fields the mask names; false for a bar other than SB_HORZ and SB_VERT.
    bool GetScrollInfo(int bar, SCROLLINFO& info) const;
    /// Whether the bar is shown: a non-empty range, or SIF_DISABLENOSCROLL (shown disabled).
    bool IsScrollBarShown(int bar) const;
    /// The user dragged the thumb to pos (SB_THUMBTRACK's track position).
    void SetScrollTrackPos(int bar, int pos);
    /// Greys out the arrows of the bar (SB_HORZ, SB_VERT, SB_BOTH) that `arrows` names
    /// (ESB_DISABLE_LTUP, ESB_DISABLE_RTDN, ESB_DISABLE_BOTH) and gives the others back
    /// (ESB_ENABLE_BOTH: all), whatever the range; the range and position stay. False when no
    /// bar changed.
    bool EnableScrollBar(int bar, UINT arrows);
    /// The arrows of the bar that EnableScrollBar greyed out (ESB_...).
    UINT GetScrollBarDisabledArrows(int bar) const;
    /// Whether the bar takes input: a range that is not empty and no arrow greyed out.
    bool IsScrollBarEnabled(int bar) const;

    // ---- Children ------------------------------------------------------------------------
    /// Child windows in creation (template) order, including child dialogs.
    const std::vector<CWndPeer*>& GetChildren() const { return m_children; }
    /// The child with this id, searched depth first through group boxes; null when none.
    CWndPeer* FindChild(int id) const;
    /// Takes ownership of a control made by the back end for this window.
    CWndPeer* AdoptChild(std::unique_ptr<CWndPeer> child);
    /// Moves this window, with its children, into `parent` (its ownership goes along); its
    /// place stays in the new parent's client coordinates. False for no parent, the same
    /// parent or itself.
    bool SetParentPeer(CWndPeer* parent);
    /// Destroys a control this window owns; false when it owns no such control.
    bool DestroyOwnedChild(CWndPeer* child);
    /// Every control below this window, depth first, in template order (not child dialogs).
    void CollectControls(std::vector<CWndPeer*>& out) const;

    // ---- Notifications to the layer -------------------------------------------------------
    /// Sends WM_COMMAND with this control's id and the code to the parent window.
    void NotifyCommand(UINT code);
    /// Fills the header and sends WM_NOTIFY to the parent; returns the handler's result.
    LRESULT NotifyParent(NMHDR& header, UINT code);
    /// Sends a message to this window's own object.
    LRESULT SendToWnd(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    /// Offers a key message meant for this window to the pre-translation filters of the window
    /// and its parents (CWnd::WalkPreTranslateTree); true when one consumed it, and the window
    /// must not get it. Back ends call it before they dispatch a key.
    bool PreTranslate(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- Window state (back end) ---------------------------------------------------------
    virtual void DestroyNative() {}
    virtual CString GetText() const = 0;
    virtual void SetText(const CString& text) = 0;
    virtual void Enable(bool enable) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Show(bool show) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetFocus() = 0;
    virtual bool HasFocus() const = 0;
    /// Position in the parent's client area (a top-level window: on the screen).
    virtual CRect GetRect() const = 0;
    virtual void SetRect(const CRect& rect) = 0;
    virtual CSize GetClientSize() const = 0;
    virtual CPoint ClientToScreen(CPoint point) const = 0;
    /// Asks for the whole window to be painted again.
    virtual void Invalidate() {}
    /// Paints what was invalidated now, instead of when the back end gets round to it.
    virtual void Update() {}
    virtual void SetRedraw(bool redraw) { (void)redraw; }
    /// Fills the window's background (and shows through its children) with `color`.
    virtual void SetBackgroundColor(COLORREF color)
    {
        m_backgroundColor = color;
        m_hasBackgroundColor = true;
    }
    /// The colour SetBackgroundColor gave; false while the window has the system's.
    bool GetBackgroundColor(COLORREF& color) const
    {
        color = m_backgroundColor;
        return m_hasBackgroundColor;
    }
    virtual void OnStyleChanged(DWORD oldStyle) { (void)oldStyle; }
    /// The tip the window shows while the pointer rests on it (empty: none), at most
    /// maxWidth pixels wide (0: no limit).
    virtual void SetToolTip(const CString& text, int maxWidth)
    {
        m_toolTip = text;
        (void)maxWidth;
    }
    const CString& GetToolTip() const { return m_toolTip; }
    /// The bar's values changed: the back end shows them.
    virtual void OnScrollInfoChanged(int bar, bool redraw)
    {
        (void)bar;
        (void)redraw;
    }

    // ---- Button pictures -----------------------------------------------------------------
    /// What a native button shows in place of its caption: rows from the top, each pixel
    /// 0xAARRGGBB (alpha 0: the button's face shows through). No pixels: the caption.
    struct TButtonImage
    {
        int width = 0;
        int height = 0;
        std::vector<std::uint32_t> pixels;
    };
    void SetButtonImage(TButtonImage image)
    {
        m_buttonImage = std::move(image);
        OnButtonImageChanged();
    }
    const TButtonImage& GetButtonImage() const { return m_buttonImage; }
    /// The picture changed: the back end shows it, or the caption when there is none.
    virtual void OnButtonImageChanged() {}

    // ---- Painting and fonts ------------------------------------------------------------
    /// Points the device context at what this window is being painted on, with the client
    /// rectangle as its bounds; false when the window is not being painted (WM_PAINT is not
    /// running for it), since a window is drawn on only then.
    virtual bool AttachPaintSurface(CDC& dc)
    {
        (void)dc;
        return false;
    }
    /// The window's font: the one set for it, else the one it started with (its dialog's).
    CFont& GetFont();
    /// Gives the window a font of its own (a copy of the description).
    void SetFont(const LOGFONT& font);

    // Edits.
    virtual void SetSel(int start, int end) = 0;
    virtual void GetSel(int& start, int& end) const = 0;
    virtual void SetLimitText(int limit) { m_limitText = limit; }
    int GetLimitText() const { return m_limitText; }

    // Buttons, check boxes and radio buttons.
    virtual int GetCheck() const = 0;
    virtual void SetCheck(int check) = 0;

    /// Extended styles (list views).
    DWORD GetExStyle() const { return m_exStyle; }
    void SetExStyle(DWORD style) { m_exStyle = style; }

    // Spin buttons, sliders and progress bars.
    virtual void SetRange(int low, int high) = 0;
    virtual void GetRange(int& low, int& high) const = 0;
    virtual void SetPos(int pos) = 0;
    virtual int GetPos() const = 0;
    /// Sliders: a tick mark every `freq` steps of the range (0: none), and the steps a page key
    /// or a click beside the thumb moves it.
    virtual void SetTickFrequency(int freq) { m_tickFrequency = freq; }
    int GetTickFrequency() const { return m_tickFrequency; }
    virtual void SetPageSize(int size) { m_pageSize = size; }
    int GetPageSize() const { return m_pageSize; }
    /// pos held within the range, whichever way round its ends were given.
    int ClampToRange(int pos) const;

    // ---- Rows of list boxes, combo boxes, tabs and list views ----------------------------
    int GetRowCount() const { return static_cast<int>(m_rows.size()); }
    bool IsRow(int index) const { return index >= 0 && index < GetRowCount(); }
    const CListRow& GetRow(int index) const { return m_rows.at(static_cast<size_t>(index)); }
    /// Inserts at index (-1 or past the end: appends); returns the index.
    int InsertRow(int index, const CString& text);
    bool DeleteRow(int index);
    void DeleteAllRows();
    CString GetRowText(int index, int column = 0) const;
    /// Grids: the look of a cell (its row exists); false for a bad row or column.
    bool SetCellLook(int column, int row, const CCellLook& look);
    /// The cell's own look, or null when it looks as the grid.
    const CCellLook* GetCellLook(int column, int row) const;
    /// List views: the colours of a whole row; false for a bad row.
    bool SetRowLook(int row, const CCellLook& look);
    /// The row's own look, or null when it looks as the list.
    const CCellLook* GetRowLook(int row) const;
    bool SetRowText(int index, int column, const CString& text);
    bool SetRowData(int index, DWORD_PTR data);
    bool SetRowImage(int index, int image);
    /// Sets the state bits under the mask; returns false for a bad index.
    bool SetRowState(int index, UINT state, UINT mask);
    /// Puts the rows in the given order (new position i takes old row order[i]).
    void ReorderRows(const std::vector<int>& order);
    /// The row after `start` (-1: from the top, wrapping round) whose text begins with the text
    /// (exact: equals it), ignoring case; -1 when none.
    int FindRow(int start, const CString& text, bool exact) const;
    /// Where a sorted list puts a new text: after the rows that sort before or equal to it.
    int SortedIndexFor(const CString& text) const;
    /// The single selection: the first selected row, or -1.
    int GetCurSel() const;
    /// Selects one row (or none with -1), clearing the others; false for a bad index.
    bool SetCurSel(int index);
    virtual int GetTopIndex() const { return m_topIndex; }
    virtual void SetTopIndex(int index) { m_topIndex = index; }
    virtual void EnsureVisible(int index) { (void)index; }
    /// The bounds of a list view row in client coordinates; false for a row not laid out.
    virtual bool GetRowRect(int index, CRect& rect) const
    {
        (void)index;
        (void)rect;
        return false;
    }
    /// How many whole rows a list view shows at once.
    virtual int GetCountPerPage() const { return 0; }
    /// Starts editing a list view row's label: LVN_BEGINLABELEDIT may refuse (false). The
    /// back end shows its edit box; the headless one keeps the row until EndRowLabelEdit.
    virtual bool BeginRowLabelEdit(int index);
    /// Ends the row label edit under way, as the user does: `text` null cancels.
    /// LVN_ENDLABELEDIT decides whether the new label stays. False when none was under way.
    virtual bool EndRowLabelEdit(const CString* text);
    /// The row whose label is being edited; -1 when none.
    int GetEditedRow() const { return m_editedRow; }

    // Columns of list views.
    int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
    const CListColumn& GetColumn(int index) const
    {
        return m_columns.at(static_cast<size_t>(index));
    }
    int InsertColumn(int index, const CListColumn& column);
    bool DeleteColumn(int index);
    bool SetColumnWidth(int index, int width);
    virtual void ShowSortIndicator(int column, bool ascending)
    {
        (void)column;
        (void)ascending;
    }

    // Image lists of list and tree views (not owned); which: 0 normal, 1 small, 2 state.
    void SetImageList(CImageList* images, int which);
    CImageList* GetImageList(int which) const;

    // ---- Cells of grids (rows and columns as above) -------------------------------------
    /// Where a cell lies in the grid's client area; false for a cell that does not exist.
    virtual bool GetCellRect(int col, int row, CRect& rect) const
    {
        (void)col;
        (void)row;
        (void)rect;
        return false;
    }
    /// The cell at a client point; false when the point is on no cell (headings, empty space).
    virtual bool HitTestCell(CPoint point, int& col, int& row) const
    {
        (void)point;
        (void)col;
        (void)row;
        return false;
    }
    /// The layer moved the current cell (-1, -1: none); the back end shows it.
    virtual void OnCurrentCellMoved(int col, int row)
    {
        (void)col;
        (void)row;
    }
    /// The height of a grid's top heading and the width of its side heading, in pixels; -1
    /// (the start) leaves the back end's own. 0 shows no heading.
    void SetGridHeadings(int topHeight, int sideWidth)
    {
        m_gridTopHeading = topHeight;
        m_gridSideHeading = sideWidth;
        OnGridHeadingsChanged();
    }
    int GetGridTopHeading() const { return m_gridTopHeading; }
    int GetGridSideHeading() const { return m_gridSideHeading; }

    // ---- Size of top-level windows -------------------------------------------------------
    /// The least size (window, pixels) to which the user may make a top-level window; a
    /// smaller window grows to it. (0, 0): no limit of the window's own.
    virtual void SetMinTrackSize(CSize size) { m_minTrackSize = size; }
    CSize GetMinTrackSize() const { return m_minTrackSize; }

    // ---- Files dropped from the desktop --------------------------------------------------
    /// Whether the window takes files dropped on it; a back end starts or stops taking them.
    virtual void SetAcceptFiles(bool accept) { m_acceptFiles = accept; }
    bool IsAcceptingFiles() const { return m_acceptFiles; }
    /// The user dropped files on the window: a window that accepts files gets WM_DROPFILES
    /// with the paths. False (nothing sent) when it does not accept them or none came.
    bool UserDropFiles(const std::vector<CString>& paths);

    // ---- Nodes of tree views -------------------------------------------------------------
    CTreeNode& GetTreeRoot() { return m_treeRoot; }
    const CTreeNode& GetTreeRoot() const { return m_treeRoot; }
    /// Inserts under parent (the root for null) after the sibling `after` (null: last;
    /// TVI_FIRST / TVI_LAST / TVI_SORT accepted).
    CTreeNode* InsertNode(CTreeNode* parent, HTREEITEM after, const CString& text, int image,
                          int selectedImage);
    void DeleteNode(CTreeNode* node);
    void NodeChanged(CTreeNode* node) { OnNodeChanged(node); }
    /// True when the node belongs to this tree (handles from elsewhere are refused).
    bool IsNode(const CTreeNode* node) const;
    CTreeNode* GetSelectedNode() const { return m_selectedNode; }
    /// Makes a node (or none) the caret and shows it; reports nothing. As the control does, the
    /// old caret loses its selected bit and the new one gets it.
    void SelectNode(CTreeNode* node);
    /// Sets or clears a node's selected bit alone (the caret stays where it is).
    void SetNodeSelected(CTreeNode* node, bool selected);
    /// The shown nodes (the roots and the children of expanded nodes) in display order, with
    /// their depths.
    std::vector<CShownNode> GetShownNodes() const;
    /// Where a shown node lies in the client area: its whole row, or with textOnly its label;
    /// false for a node that is not shown.
    virtual bool GetNodeRect(const CTreeNode* node, bool textOnly, CRect& rect) const
    {
        (void)node;
        (void)textOnly;
        (void)rect;
        return false;
    }
    /// The height of one tree row in pixels.
    virtual int GetNodeHeight() const { return 16; }
    /// How far (pixels) a node's children lie to the right of it.
    virtual void SetIndent(int indent) { m_indent = indent; }
    int GetIndent() const { return m_indent; }
    /// Scrolls a tree by lines (SB_VERT: rows, SB_HORZ: a few pixels); negative: up or left.
    virtual void ScrollTree(int bar, int lines)
    {
        (void)bar;
        (void)lines;
    }
    /// How far a tree is scrolled: SB_VERT in rows, SB_HORZ in pixels.
    virtual int GetTreeScrollPos(int bar) const
    {
        (void)bar;
        return 0;
    }
    void ExpandNode(CTreeNode* node, bool expand);
    /// Starts editing the node's label: TVN_BEGINLABELEDIT may refuse (false). The back end
    /// shows its edit box; the headless one keeps the node until EndNodeLabelEdit.
    virtual bool BeginNodeLabelEdit(CTreeNode* node);
    /// Ends the label edit under way, as the user does: `text` null cancels. TVN_ENDLABELEDIT
    /// decides whether the new label stays. False when no edit was under way.
    virtual bool EndNodeLabelEdit(const CString* text);
    /// The node whose label is being edited; null when none.
    CTreeNode* GetEditedNode() const { return m_editedNode; }
    /// The node at a point of the client area, with where on it the point lies (TVHT_ bits);
    /// null when the point is on no node.
    virtual CTreeNode* HitTestNode(CPoint point, UINT& flags) const
    {
        (void)point;
        flags = TVHT_NOWHERE;
        return nullptr;
    }

    /// Selects a node and sends TVN_SELCHANGING (which may refuse) and TVN_SELCHANGED, as a
    /// tree does for the user and for the program alike; false when refused.
    bool ChangeSelectedNode(CTreeNode* node, UINT action);

    /// Expands or collapses a node as the user does: TVN_ITEMEXPANDING first (the control
    /// itself, then the parent, may refuse with a nonzero answer), then TVN_ITEMEXPANDED.
    /// False when refused.
    /// Back ends call these when the user changed the selection or expansion; they update
    /// the model and send the notifications the control sends. False when the parent refused
    /// the change (a tab whose page will not let go); the back end then shows the old state.
    bool UserSelectRow(int index, bool additive = false);
    bool UserExpandNode(CTreeNode* node, bool expand);
    /// The spin button's buddy window (by handle, so a destroyed buddy is noticed).
    CWndPeer* GetBuddy() const { return FromHandle(m_buddy); }
    void SetBuddy(CWndPeer* buddy) { m_buddy = buddy ? buddy->GetHandle() : nullptr; }
    /// True for a spin button with UDS_SETBUDDYINT and a live buddy that shows its position.
    bool HasBuddyInt() const { return (m_style & UDS_SETBUDDYINT) && GetBuddy(); }
    /// The integer the buddy shows (the user may have typed it); none without such a buddy
    /// or when its text is not an integer that fits an int.
    std::optional<int> GetBuddyInt() const;
    /// Shows pos in the buddy when there is one that shows the position.
    void SetBuddyInt(int pos);
    /// The user pressed a spin arrow (delta +1 up, -1 down): UDN_DELTAPOS may refuse; the
    /// position moves within the range (wrapping with UDS_WRAP), the buddy shows it with
    /// UDS_SETBUDDYINT, and the parent gets WM_VSCROLL (WM_HSCROLL with UDS_HORZ).
    void UserSpin(int delta);
    /// The user moved a slider to pos: the parent gets WM_HSCROLL (WM_VSCROLL when vertical)
    /// with SB_THUMBTRACK, then SB_ENDSCROLL.
    void UserSlide(int pos);
    /// A click on a button: check boxes toggle, radio buttons check themselves and clear
    /// the others of their group; then BN_CLICKED goes to the parent.
    void UserClick();
    /// The radio buttons of this button's group: from the nearest WS_GROUP control at or
    /// before it to the next WS_GROUP control, in template order.
    std::vector<CWndPeer*> GetRadioGroup();

protected:
    /// The font of a window that was given none: its parent's, and at the top the dialog
    /// font of the layer (8 points, the standard dialog face). Back ends answer the font
    /// their widget shows.
    virtual LOGFONT GetDefaultFont();
    /// The window's font was set: the back end shows its text in it.
    virtual void OnFontChanged() {}
    /// An object subclassed the window (or let it go): the back end may ask it what it wants.
    virtual void OnSubclassed() {}
    /// The window has a new parent (SetParentPeer): a back end moves its native window.
    virtual void OnParentChanged() {}

    // Hooks through which a back end mirrors the collections.
    virtual void OnRowsReset() {}
    virtual void OnRowInserted(int index) { (void)index; }
    virtual void OnRowDeleted(int index) { (void)index; }
    virtual void OnRowChanged(int index) { (void)index; }
    virtual void OnSelectionChanged() {}
    virtual void OnColumnsChanged() {}
    virtual void OnGridHeadingsChanged() {}
    virtual void OnImageListChanged(int which) { (void)which; }
    virtual void OnNodeInserted(CTreeNode* node) { (void)node; }
    virtual void OnNodeDeleting(CTreeNode* node) { (void)node; }
    virtual void OnNodeChanged(CTreeNode* node) { (void)node; }
    virtual void OnNodeSelected(CTreeNode* node) { (void)node; }
    /// A node's selected bit changed on its own.
    virtual void OnNodeStateChanged(CTreeNode* node) { (void)node; }
    virtual void OnNodeExpanded(CTreeNode* node) { (void)node; }

private:
    COLORREF m_backgroundColor = 0;
    bool m_hasBackgroundColor = false;
    struct TScrollBarState
    {
        SCROLLINFO info;
        bool disableNoScroll = false;
        UINT disabledArrows = ESB_ENABLE_BOTH;
    };
    TScrollBarState m_scrollBars[2];
    TButtonImage m_buttonImage;
    CString m_toolTip;
    void ForgetSelection(CTreeNode* node);

protected:
    void SetEditedNode(CTreeNode* node) { m_editedNode = node; }
    /// The notifications of a label edit, whichever back end shows the edit. Begin: false when
    /// the node is no node of this tree, another edit is under way, or TVN_BEGINLABELEDIT
    /// refuses; else the node is the edited one. End: the node is no longer edited, and
    /// TVN_ENDLABELEDIT with the new text (null: cancelled) decides whether it stays; true
    /// when it does, the node then holding it.
    bool NotifyLabelEditBegin(CTreeNode* node);
    bool NotifyLabelEditEnd(CTreeNode* node, const CString* text);
    /// The same for list view rows, with LVN_BEGINLABELEDIT and LVN_ENDLABELEDIT.
    bool NotifyRowLabelEditBegin(int index);
    bool NotifyRowLabelEditEnd(int index, const CString* text);
    void SetEditedRow(int index) { m_editedRow = index; }

private:
    void ForgetNodes(const CTreeNode* node);

    EWndKind m_kind;
    int m_id;
    DWORD m_style;
    CWndPeer* m_parent;
    CWnd* m_pSubclass = nullptr;
    std::unique_ptr<CWnd> m_pDefaultWnd;
    std::vector<CWndPeer*> m_children;
    std::vector<std::unique_ptr<CWndPeer>> m_ownedChildren;
    int m_limitText = 0;
    int m_tickFrequency = 0;
    int m_indent = 19;
    /// A slider's page: a fifth of its first range of 0 to 100.
    int m_pageSize = 20;
    bool m_defaultRequested = false;
    DWORD m_exStyle = 0;
    HWND m_buddy = nullptr;
    std::vector<CListRow> m_rows;
    std::vector<CListColumn> m_columns;
    int m_gridTopHeading = -1;
    int m_gridSideHeading = -1;
    CSize m_minTrackSize{0, 0};
    bool m_acceptFiles = false;
    int m_topIndex = 0;
    CImageList* m_imageLists[3] = {nullptr, nullptr, nullptr};
    CTreeNode m_treeRoot;
    /// Nodes that exist: a handle is checked here before it is followed.
    std::unordered_set<const CTreeNode*> m_liveNodes;
    CTreeNode* m_selectedNode = nullptr;
    CTreeNode* m_editedNode = nullptr;
    /// The list view row being renamed; follows insertions and deletions, -1 when none.
    int m_editedRow = -1;
    /// Made on first use from the default font, or set.
    std::unique_ptr<CFont> m_font;
};

/// True while the handle names a live window.
BOOL IsWindow(HWND hWnd);
