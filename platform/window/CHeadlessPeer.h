// CHeadlessPeer: a window of the headless host; it keeps every value a control shows. List
// and tree views lay their rows out on a fixed nominal grid, so hit tests and item rectangles
// give the same answers on every machine.
#pragma once

#include "platform/window/CSliderCtrl.h"
#include "platform/window/CWndPeer.h"

#include <vector>

class CBitmap;
class CHeadlessHost;

class CHeadlessPeer : public CWndPeer, public ISliderMarks
{
public:
    CHeadlessPeer(CHeadlessHost& host, EWndKind kind, int id, DWORD style, CWndPeer* parent);
    ~CHeadlessPeer() override;

    CString GetText() const override { return m_text; }
    void SetText(const CString& text) override;
    void Enable(bool enable) override { m_enabled = enable; }
    bool IsEnabled() const override { return m_enabled; }
    void Show(bool show) override { m_visible = show; }
    bool IsVisible() const override { return m_visible; }
    void SetFocus() override;
    bool HasFocus() const override;
    CRect GetRect() const override { return m_rect; }
    /// A plain child window whose size changes gets WM_SIZE, as it would on a screen.
    void SetRect(const CRect& rect) override;
    CSize GetClientSize() const override { return m_rect.Size(); }
    CPoint ClientToScreen(CPoint point) const override;
    void SetSel(int start, int end) override;
    void GetSel(int& start, int& end) const override;
    int GetCheck() const override { return m_check; }
    void SetCheck(int check) override { m_check = check; }
    void SetRange(int low, int high) override;
    void GetRange(int& low, int& high) const override;
    void SetPos(int pos) override { m_pos = pos; }
    int GetPos() const override { return m_pos; }
    // Sliders' ticks and thumb, held for the tests.
    void SetThumbLength(int pixels) override { m_thumbLength = pixels; }
    int GetThumbLength() const override { return m_thumbLength; }
    void ClearTics() override { m_tics.clear(); }
    void SetTic(int pos) override { m_tics.push_back(pos); }
    std::vector<int> GetTics() const override { return m_tics; }

    /// List view rows (in every view style): kListRowHeight pixels high, or the small
    /// images' height and 2 when more, below a header of kListHeaderHeight (none with
    /// LVS_NOCOLUMNHEADER), from the top index down, as wide as the columns together.
    bool GetRowRect(int index, CRect& rect) const override;
    int GetCountPerPage() const override;
    /// Tree rows: the shown nodes from the top, each as high as the tallest image (at least
    /// kTreeRowHeight). A node of depth d starts kTreeIndent * d pixels in (one indent more
    /// with TVS_LINESATROOT), the last indent being its button when it has children; then
    /// come the state image (when the tree has a state image list), the image (when it has a
    /// normal one) and the label, kTreeCharWidth pixels a byte plus kTreeCharWidth.
    CTreeNode* HitTestNode(CPoint point, UINT& flags) const override;
    bool GetNodeRect(const CTreeNode* node, bool textOnly, CRect& rect) const override;
    int GetNodeHeight() const override { return TreeRowHeight(); }
    /// Rows scroll one at a time; sideways a line is kTreeCharWidth pixels. Neither goes past
    /// the content.
    void ScrollTree(int bar, int lines) override;
    int GetTreeScrollPos(int bar) const override { return bar == SB_VERT ? m_treeTop : m_treeLeft; }
    /// Grid cells: a heading row kGridHeadingHeight high on top and a side heading
    /// kGridSideWidth wide at the left (or the sizes the grid was given), then rows
    /// kGridRowHeight high and columns as wide as their width (kGridColumnWidth when none was
    /// given). Nothing scrolls.
    bool GetCellRect(int col, int row, CRect& rect) const override;
    bool HitTestCell(CPoint point, int& col, int& row) const override;
    void CaptureMouse() override;
    void ReleaseMouse() override;

    static constexpr int kListRowHeight = 18;
    static constexpr int kListHeaderHeight = 20;
    static constexpr int kTreeRowHeight = 16;
    static constexpr int kTreeIndent = 19;
    static constexpr int kTreeCharWidth = 6;
    static constexpr int kGridHeadingHeight = 20;
    static constexpr int kGridSideWidth = 30;
    static constexpr int kGridRowHeight = 20;
    static constexpr int kGridColumnWidth = 75;

    /// Whether the window is in its redraw-off state (WM_SETREDRAW FALSE).
    bool IsRedrawOff() const { return m_redrawOff; }
    void SetRedraw(bool redraw) override { m_redrawOff = !redraw; }

    /// Nothing is on a screen: an invalidated window stays so until the host renders it.
    void Invalidate() override { m_invalid = true; }
    /// Whether the window asked to be painted again since it was last rendered.
    bool IsInvalidated() const { return m_invalid; }
    /// While the host renders the window, its WM_PAINT draws into this bitmap.
    void SetPaintTarget(CBitmap* bitmap);
    bool AttachPaintSurface(CDC& dc) override;

private:
    /// Where a shown tree node lies: its row's top, and the right ends of its indent, state
    /// image, image and label.
    struct CTreeRow
    {
        CTreeNode* node = nullptr;
        int top = 0;
        int indentEnd = 0;
        int stateEnd = 0;
        int imageEnd = 0;
        int labelEnd = 0;
    };
    std::vector<CTreeRow> LayOutTreeRows() const;
    int TreeRowHeight() const;
    int ListRowHeight() const;
    int ListHeaderHeight() const;
    int GridTopHeading() const;

    CHeadlessHost& m_host;
    CString m_text;
    bool m_enabled;
    bool m_visible;
    bool m_redrawOff = false;
    bool m_invalid = false;
    CBitmap* m_paintTarget = nullptr;
    CRect m_rect;
    int m_check = 0;
    int m_low = 0;
    int m_high = 100;
    int m_pos = 0;
    int m_thumbLength = 0;
    std::vector<int> m_tics;
    int m_selStart = 0;
    int m_selEnd = 0;
    int m_treeTop = 0;
    int m_treeLeft = 0;
};
