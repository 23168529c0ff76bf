// CWxPeer: a window of the wxWidgets back end. One class serves every control kind: it owns
// no widget (the dialog's widget tree does) but binds the widget's events, mirrors the
// layer's rows, columns and nodes into it, and reports what the user does to the layer.
#pragma once

#include "platform/window/CWndPeer.h"

#include <wx/event.h>
#include <wx/treebase.h>

#include <memory>
#include <unordered_map>

typedef struct _cairo cairo_t;

class CWxHost;
class wxImageList;
class wxPaintEvent;
class wxWindow;

class CWxPeer : public CWndPeer, public wxEvtHandler
{
public:
    CWxPeer(CWxHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent, wxWindow* window);
    ~CWxPeer() override;

    wxWindow* GetWindow() const { return m_window; }
    /// The window children are made in (a group box's box, a dialog's own window).
    wxWindow* GetContainer() const { return m_window; }

    void DestroyNative() override;
    CString GetText() const override;
    void SetText(const CString& text) override;
    void Enable(bool enable) override;
    bool IsEnabled() const override;
    void Show(bool show) override;
    bool IsVisible() const override;
    void SetFocus() override;
    bool HasFocus() const override;
    CRect GetRect() const override;
    void SetRect(const CRect& rect) override;
    CSize GetClientSize() const override;
    CPoint ClientToScreen(CPoint point) const override;
    void Invalidate() override;
    void SetBackgroundColor(COLORREF color) override;
    void Update() override;
    bool AttachPaintSurface(CDC& dc) override;
    void SetRedraw(bool redraw) override;
    void OnStyleChanged(DWORD oldStyle) override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    void SetLimitText(int limit) override;
    int GetCheck() const override;
    void SetCheck(int check) override;
    void SetRange(int low, int high) override;
    void GetRange(int& low, int& high) const override;
    void SetPos(int pos) override;
    int GetPos() const override;
    int GetTopIndex() const override;
    void SetTopIndex(int index) override;
    void EnsureVisible(int index) override;
    void ShowSortIndicator(int column, bool ascending) override;
    bool GetRowRect(int index, CRect& rect) const override;
    int GetCountPerPage() const override;
    CTreeNode* HitTestNode(CPoint point, UINT& flags) const override;

    /// Puts a page window into a tab control at a tab.
    void AttachPage(int index, wxWindow* page);

protected:
    LOGFONT GetDefaultFont() override;
    void OnFontChanged() override;
    void OnRowsReset() override;
    void OnRowInserted(int index) override;
    void OnRowDeleted(int index) override;
    void OnRowChanged(int index) override;
    void OnSelectionChanged() override;
    void OnColumnsChanged() override;
    void OnImageListChanged(int which) override;
    void OnNodeInserted(CTreeNode* node) override;
    void OnNodeDeleting(CTreeNode* node) override;
    void OnNodeChanged(CTreeNode* node) override;
    void OnNodeSelected(CTreeNode* node) override;
    void OnNodeExpanded(CTreeNode* node) override;

private:
    void BindEvents();
    void OnPaintEvent(wxPaintEvent& event);
    void InsertNativeRow(int index);
    void FillListRow(int index);
    void InsertNativeNode(CTreeNode* node);
    void ForgetNodes(CTreeNode* node);
    CTreeNode* NodeOf(const wxTreeItemId& id) const;
    void Forget(wxWindowDestroyEvent& event);

    CWxHost& m_host;
    wxWindow* m_window;
    /// Set while the back end itself changes the widget, so its events are not the user's.
    int m_pushing = 0;
    int m_frozen = 0;
    int m_low = 0;
    int m_high = 100;
    std::unordered_map<const CTreeNode*, wxTreeItemId> m_nodes;
    /// Visibility of a page inside a book, which the book itself does not change.
    bool m_pageShown = true;
    /// The toolkit's Cairo context while the window's WM_PAINT runs.
    cairo_t* m_paintContext = nullptr;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
