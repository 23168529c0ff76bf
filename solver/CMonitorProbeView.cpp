// The plot of a monitored variable: its list of objects, ranges, drawing, navigation, copy
// as text, and its legend with the rows, the scroll bar, the tip and the mouse.
#include "solver/CMonitorProbeView.h"

#include "solver/CMonitorWnd.h"
#include "solver/MonitorPlotParts.h"
#include "solver/run/CIterationLogBase.h"
#include "solver/run/CMonitorData.h"

#include "document/CSorvikDoc.h"

#include "model/ActiveDocument.h"
#include "model/props/CModelProps.h"
#include "model/props/CProps_MPO.h"
#include "model/props/CProps_RES.h"
#include "model/props/CProps_SBL.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CUnitsTable.h"
#include "foundation/CommandIds.h"
#include "foundation/TQuantityDef.h"
#include "foundation/ValueScale.h"
#include "foundation/dialogs/CMonitorProbeTip.h"
#include "foundation/dialogs/ClipboardUtils.h"

#include "ui/IDialogServices.h"

#include "platform/CMutex.h"
#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/paint/CPen.h"
#include "platform/window/CCmdUI.h"
#include "platform/window/CPaintDC.h"
#include "platform/window/CWinApp.h"
#include "platform/window/IWindowHost.h"
#include "platform/window/ResourceCursors.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

namespace
{
/// String id of the text of a value that a record does not hold.
constexpr UINT kUndefinedTextId = 1221;
/// Kinds of property sets that have a curve.
constexpr int kBlockPropsCode = 0;
// These codes decide which static_cast GetCurveStyle makes, so each must stay matched to its
// class.
constexpr int kProbePropsCode = 17;
constexpr int kResistorPropsCode = 21;

// Null for a null node, for a node that is no component and for a component without properties, so
// callers need a single test.
const CModelProps* ProbeProps(const CNodeObj* node)
{
    const CCompObj* component = node ? node->AsCompObj() : nullptr;
    return component ? component->GetProps() : nullptr;
}

/// The x of a record: its iteration, or its model time on the time axis.
template <class TRecord> double RecordX(const TRecord& record, int axisKind)
{
    // Decided at compile time: a record type without a time member yields its iteration even when
    // the time axis is asked for.
    if constexpr (requires { record.time; })
        return axisKind == 1 ? record.time : record.iteration;
    else
        return record.iteration;
}

/// Calls `visit` (log index, record index, x) for every record of the log.
template <class TVisit> void ForEachRecord(const CIterationLogBase& log, int axisKind, TVisit visit)
{
    // The index passed on is the position in the log, not the iteration number, and it is what
    // GetRecordValues expects. A log of neither type gives no calls.
    if (const auto* steady = dynamic_cast<const CIterationLogSteady*>(&log))
    {
        for (std::size_t i = 0; i < steady->records.size(); ++i)
            visit(static_cast<int>(i), RecordX(steady->records[i], axisKind));
    }
    else if (const auto* transient = dynamic_cast<const CIterationLogTransient*>(&log))
    {
        for (std::size_t i = 0; i < transient->records.size(); ++i)
            visit(static_cast<int>(i), RecordX(transient->records[i], axisKind));
    }
}

/// The x of the log's first record; false when it has none.
bool FirstRecordX(const CIterationLogBase& log, int axisKind, double& x)
{
    // x is left untouched when the log is empty, so callers must look at the result first.
    bool found = false;
    ForEachRecord(log, axisKind,
                  [&](int index, double at)
                  {
                      if (index == 0)
                      {
                          x = at;
                          found = true;
                      }
                  });
    return found;
}

/// Value `variable` of the probe at `local` in a record's values; false when missing.
bool RecordValue(const std::vector<float>* values, int local, int variable, double& value)
{
    // Each probe has three values in a row, one per variable: local 2 with variable 1 is element
    // 7. A local of -1, used for a probe absent from the log, is turned away before `at` is used.
    const std::size_t at = 3 * static_cast<std::size_t>(local) + static_cast<std::size_t>(variable);
    if (!values || local < 0 || at >= values->size())
        return false;
    value = (*values)[at];
    return true;
}

// Gives six significant digits and drops trailing zeros, as %g does.
CString FormatGeneral(double value)
{
    CString text;
    text.Format("%g", value);
    return text;
}
} // namespace

// ---- Legend's scroll bar -----------------------------------------------------------------------

/// A narrow child whose own vertical bar is the legend's: its messages go to the legend.
class CMonitorProbeLegend::CRowScrollBar : public CWnd
{
public:
    explicit CRowScrollBar(CMonitorProbeLegend& legend) : m_legend(legend) {}
    void OnVScroll(UINT code, UINT pos, CWnd* scrollBar)
    {
        (void)scrollBar;
        // A window's own scroll bar reports to that window and not to its parent, so the message
        // has to be handed on.
        m_legend.Scroll(code, static_cast<int>(pos));
    }

protected:
    DECLARE_MESSAGE_MAP()

private:
    // The legend owns this child, so the reference stays valid for the child's whole life.
    CMonitorProbeLegend& m_legend;
};

BEGIN_MESSAGE_MAP(CMonitorProbeLegend::CRowScrollBar, CWnd)
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

// ---- Legend ---------------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMonitorProbeLegend, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SETCURSOR()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_WM_VSCROLL()
END_MESSAGE_MAP()

CMonitorProbeLegend::CMonitorProbeLegend(CMonitorProbeView& view)
    : m_view(view), m_pTip(std::make_unique<CMonitorProbeTip>()),
      m_pScrollBar(std::make_unique<CRowScrollBar>(*this))
{
}

CMonitorProbeLegend::~CMonitorProbeLegend()
{
    // Done here because a base class destructor no longer reaches this class's DestroyWindow,
    // which also removes the tip and the scroll bar.
    if (GetSafeHwnd())
        DestroyWindow();
}

// Calling it again with a window in place changes nothing. Only the failure of the legend's own
// window counts; the tip and the bar are tested for a window wherever they are used.
BOOL CMonitorProbeLegend::CreateLegend(const CRect& rect)
{
    if (GetSafeHwnd())
        return TRUE;
    if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_BORDER, rect, &m_view, 0))
        return FALSE;
    SetFont(m_view.GetFont(), FALSE);
    (void)m_pTip->CreateTip(this);
    const int barWidth = std::max(1, GetSystemMetrics(SM_CXVSCROLL));
    (void)m_pScrollBar->Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL,
                               CRect(kWidth - barWidth, 56, kWidth, kExpandedHeight), this,
                               kScrollBarId);
    // ResetRows may have run before the bar had a window, when UpdateScrollBar does nothing, so
    // the range is applied now.
    UpdateScrollBar();
    return TRUE;
}

BOOL CMonitorProbeLegend::DestroyWindow()
{
    // The tip goes before the legend.
    if (m_pTip->GetSafeHwnd())
        m_pTip->DestroyWindow();
    if (m_pScrollBar->GetSafeHwnd())
        m_pScrollBar->DestroyWindow();
    // OnMouseMove may have taken the capture, and it has to be given back while the window still
    // exists.
    if (GetCapture() == this)
        ReleaseCapture();
    return GetSafeHwnd() ? CWnd::DestroyWindow() : FALSE;
}

// Sets the number of rows and returns to the top; the rows themselves come with the next paint of
// the view, through FillLegend. Until then the count and m_rows can differ, which is why RowAt and
// Draw test both.
void CMonitorProbeLegend::ResetRows(int count)
{
    m_nRowCount = std::max(0, count);
    m_nFirstRow = 0;
    // Without rows this is -1, so that loops up to the last row do not run and RowAt finds
    // nothing.
    m_nLastRow = std::min(m_nRowCount, kVisibleRows) - 1;
    UpdateScrollBar();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Lowers the count only. The entry leaves m_rows when the view next fills the legend.
void CMonitorProbeLegend::RemoveRow()
{
    m_nRowCount = std::max(0, m_nRowCount - 1);
    m_nFirstRow = 0;
    m_nLastRow = std::min(m_nRowCount, kVisibleRows) - 1;
    // The tip may show the row that went.
    m_pTip->Reset();
    HideTip();
    UpdateScrollBar();
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

// Tells the bar the row count and page size, and puts the thumb at the top.
void CMonitorProbeLegend::UpdateScrollBar()
{
    if (!m_pScrollBar->GetSafeHwnd())
        return;
    SCROLLINFO info;
    // SIF_DISABLENOSCROLL keeps the bar in sight, greyed, when all rows fit; otherwise Windows
    // would hide it.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    // The range ends at the last row's index. With the page set, Windows stops the thumb at nMax -
    // nPage + 1, which equals the row count less kVisibleRows, the limit Scroll accepts.
    info.nMax = m_nRowCount > 0 ? m_nRowCount - 1 : 0;
    info.nPage = static_cast<UINT>(m_nRowCount > 0 ? std::min(m_nRowCount, kVisibleRows) : 0);
    info.nPos = 0;
    m_pScrollBar->SetScrollInfo(SB_VERT, info);
    m_pScrollBar->EnableWindow(IsScrollEnabled() ? TRUE : FALSE);
}

// Works out a new first row and applies it only if it differs. Line and page steps are refused
// when they would leave the list, so the last row shown never passes the end.
void CMonitorProbeLegend::Scroll(UINT code, int pos)
{
    int first = m_nFirstRow;
    switch (code)
    {
    case SB_LINEUP:
        if (first > 0)
            --first;
        break;
    case SB_LINEDOWN:
        if (m_nLastRow < m_nRowCount - 1)
            ++first;
        break;
    case SB_PAGEUP:
        // A page is a whole kVisibleRows or nothing; a shorter remainder is covered by line steps
        // or the thumb.
        if (first - kVisibleRows >= 0)
            first -= kVisibleRows;
        break;
    case SB_PAGEDOWN:
        if (m_nLastRow + kVisibleRows <= m_nRowCount - 1)
            first += kVisibleRows;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        // With fewer rows than fit, the upper limit is negative and each position is refused.
        if (pos >= 0 && pos <= m_nRowCount - kVisibleRows)
            first = pos;
        break;
    default:
        break;
    }
    if (first != m_nFirstRow)
    {
        m_nFirstRow = first;
        // A full page is certain here: the first row can only change when there are more rows than
        // fit.
        m_nLastRow = first + kVisibleRows - 1;
        if (m_pScrollBar->GetSafeHwnd())
        {
            // Just the position is sent, leaving range and page alone. Windows does not move the
            // thumb by itself, so without this it would spring back.
            SCROLLINFO info;
            info.fMask = SIF_POS;
            info.nPos = first;
            m_pScrollBar->SetScrollInfo(SB_VERT, info);
        }
    }
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CMonitorProbeLegend::OnVScroll(UINT code, UINT pos, CWnd* scrollBar)
{
    (void)scrollBar;
    Scroll(code, static_cast<int>(pos));
}

// Gives the index into the whole list, not the place on screen: a point in the third band with
// m_nFirstRow at 5 gives 7. The x coordinate is not looked at; callers test it themselves.
int CMonitorProbeLegend::RowAt(CPoint point) const
{
    if (m_bCollapsed || point.y < kRowsTop)
        return -1;
    const int row = (point.y - kRowsTop) / kRowHeight + m_nFirstRow;
    // m_nLastRow and m_rows are set at different times, so a row has to lie within both.
    if (row > m_nLastRow || row >= static_cast<int>(m_rows.size()))
        return -1;
    return row;
}

// The row must come from RowAt, as the index is not tested here. The result says whether the node
// sits in the tree, even if no document was there to select it in.
bool CMonitorProbeLegend::SelectRow(int row)
{
    CNodeObj* node = m_rows[static_cast<std::size_t>(row)].node;
    // A node without a parent is outside the model tree and cannot become the current object.
    if (!node || !node->GetParent())
        return false;
    if (auto* document = dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc()))
        document->SetCurrentObject(node, true, true, true);
    return true;
}

void CMonitorProbeLegend::OnLButtonDown(UINT flags, CPoint point)
{
    (void)flags;
    if (point.y >= 0 && point.y <= kCollapsedHeight)
    {
        // Switched before the window is moved, because GetHeight answers for the state that holds
        // now.
        m_bCollapsed = !m_bCollapsed;
        HideTip();
        if (GetSafeHwnd())
        {
            CRect rect;
            GetWindowRect(&rect);
            // MoveWindow on a child expects the parent's coordinates, while GetWindowRect gives
            // screen ones.
            if (CWnd* parent = GetParent())
                parent->ScreenToClient(&rect);
            MoveWindow(rect.left, rect.top, rect.Width(), GetHeight());
            Invalidate(FALSE);
        }
        return;
    }
    const int row = RowAt(point);
    if (row < 0)
        return;
    // From here to the right a click selects the object; to the left of it lies the check box.
    if (point.x > kNameLeft - 1)
    {
        (void)SelectRow(row);
        return;
    }
    // The check box shows or hides the curve.
    TRow& shown = m_rows[static_cast<std::size_t>(row)];
    // The flag belongs to the data, so it is changed there and then read back under the mutex. The
    // row therefore shows what the data holds, and not a guess made here.
    if (CMonitorData* data = m_view.GetShownData())
    {
        data->ToggleProbeShown(shown.node);
        CSingleLock lock(&data->GetMutex(), true);
        shown.shown = data->IsProbeShown(shown.node);
    }
    // Both windows change: the curve in the view and the tick in the legend.
    if (m_view.GetSafeHwnd())
        m_view.Invalidate(FALSE);
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CMonitorProbeLegend::OnLButtonDblClk(UINT flags, CPoint point)
{
    (void)flags;
    const int row = RowAt(point);
    if (row < 0 || point.x <= kNameLeft - 1)
        return;
    // The properties command works on the current object, so the selection has to succeed first.
    if (!SelectRow(row))
        return;
    // Posted rather than sent, so that this mouse handler returns before the command runs.
    if (CWnd* main = AfxGetMainWnd())
        main->PostMessage(WM_COMMAND, ID_EDIT_PROPERTIES, 0);
}

void CMonitorProbeLegend::HideTip()
{
    if (m_pTip->GetSafeHwnd())
        m_pTip->ShowWindow(SW_HIDE);
}

// Shows the full path of the name under the pointer. The mouse is captured while it is over the
// rows, because otherwise no move would arrive after it left and the tip would stay up.
void CMonitorProbeLegend::OnMouseMove(UINT flags, CPoint point)
{
    (void)flags;
    const bool inside = point.x <= kNameLeft + kNameWidth - 1 && point.y >= kRowsTop &&
                        point.y <= kExpandedHeight - 1 && point.x >= 0;
    if (!inside || m_bCollapsed)
    {
        if (GetSafeHwnd() && GetCapture() == this)
            ReleaseCapture();
        HideTip();
        return;
    }
    if (GetSafeHwnd() && GetCapture() != this)
        SetCapture();
    const int row = RowAt(point);
    // Over a check box or below the last row the tip is hidden, but the capture stays, since the
    // pointer is still inside.
    if (row < 0 || point.x < kNameLeft || point.x > kNameLeft + kNameWidth - 2)
    {
        HideTip();
        return;
    }
    const TRow& shown = m_rows[static_cast<std::size_t>(row)];
    // Text and position are worked out only when the row changes, not on each move.
    if (m_pTip->m_nItem != row)
    {
        HideTip();
        const auto* document = dynamic_cast<const CSorvikDoc*>(GetActiveSorvikDoc());
        const CNodeObj* root = document ? document->GetModelRoot() : nullptr;
        m_pTip->m_strText = shown.node ? GetNodePath(shown.node, root, true) : shown.name;
        m_pTip->m_nItem = row;
        // The lower edge of the band under the pointer: in the second visible band the division
        // gives 1, so y is kRowsTop + 2 * kRowHeight.
        CPoint origin(kNameLeft - 1,
                      kRowsTop + kRowHeight + kRowHeight * ((point.y - kRowsTop) / kRowHeight));
        if (GetSafeHwnd())
            ClientToScreen(&origin);
        m_pTip->m_ptOrigin = origin;
    }
    if (m_pTip->GetSafeHwnd())
    {
        // SW_SHOWNA shows the tip without activating it, so the keyboard focus stays where it was.
        m_pTip->ShowWindow(SW_SHOWNA);
        m_pTip->Invalidate(TRUE);
    }
}

BOOL CMonitorProbeLegend::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    // Draw fills the whole client area, so erasing first would only flicker.
    return TRUE;
}

BOOL CMonitorProbeLegend::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message)
{
    (void)wnd;
    (void)hitTest;
    (void)message;
    SetCursor(LoadResourceCursor(CMonitorView::kCursorDefault));
    // TRUE ends the handling, or the default would set the cursor again.
    return TRUE;
}

// Tries ever shorter beginnings of the name with three dots until one fits, so the result is the
// longest that does. "Abcdef" is tried as "Abcde...", then "Abcd...", and so on.
CString CMonitorProbeLegend::ShortenName(CDC& dc, const CString& name, int width)
{
    if (dc.GetTextExtent(name).cx <= width)
        return name;
    const std::string text = name.GetString();
    // The body first sees one byte less than the full length, so text[length] is always a valid
    // byte: the first one that is cut off.
    for (std::size_t length = text.size(); length-- > 0;)
    {
        // Whole characters only: a cut never splits a UTF-8 sequence.
        if (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            continue;
        const CString candidate = CString(text.substr(0, length).c_str()) + "...";
        if (dc.GetTextExtent(candidate).cx < width + 1)
            return candidate;
    }
    // Reached when not even the dots fit; they are returned all the same, so a shortened name is
    // never empty.
    return "...";
}

// Paints from the header and rows that the view copied in, never from the monitor data itself.
// Folded, it stops after the strip.
void CMonitorProbeLegend::Draw(CDC& dc, int w, int h) const
{
    using V = CMonitorView;
    dc.FillSolidRect(CRect(0, 0, w, h), m_view.GetColor(V::kColorLegendStrip));
    DrawLegendFold(dc, w, m_bCollapsed, m_view.GetColor(V::kColorLegendFold));
    if (m_bCollapsed)
        return;
    {
        CPenScope pen(dc, PS_SOLID, m_view.GetColor(V::kColorLegendRules));
        dc.MoveTo(0, 12);
        dc.LineTo(kWidth, 12);
    }
    dc.FillSolidRect(CRect(0, 13, w, h), m_view.GetColor(V::kColorLegendBody));
    // Transparent text leaves the fill behind it visible; the old mode is put back at the end.
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    auto text = [&](const CString& shown, int left, int right, int top, int bottom, V::EColor color)
    {
        dc.SetTextColor(m_view.GetColor(color));
        CRect cell(left, top, right, bottom);
        dc.DrawText(shown, &cell, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    };
    auto rule = [&](int y)
    {
        CPenScope pen(dc, PS_SOLID, m_view.GetColor(V::kColorLegendRules));
        dc.MoveTo(5, y);
        dc.LineTo(w - 5, y);
    };

    // Header: the current iteration or model time.
    if (m_header.axisKind == 1)
    {
        CString label;
        // The text resource serves as the format string, so it has to take exactly one string, the
        // unit.
        label.Format(m_view.GetText(V::kTextModelTime).GetString(), m_header.timeUnit.GetString());
        text(label, 6, 156, 17, 36, V::kColorLegendLabels);
        text(":", 158, w, 17, 36, V::kColorLegendLabels);
        text(FormatMonitorValue("%.6g", m_header.current), 165, w, 17, 36, V::kColorLegendValues);
    }
    else
    {
        text(m_view.GetText(V::kTextIterationNumber), 6, 136, 17, 36, V::kColorLegendLabels);
        text(":", 136, w, 17, 36, V::kColorLegendLabels);
        // The header keeps time and iteration in the same double, hence the cast for the whole
        // number.
        text(FormatMonitorInt("%d", static_cast<int>(m_header.current)), 145, w, 17, 36,
             V::kColorLegendValues);
    }
    rule(34);

    // The variable and its unit.
    {
        const CString& label = m_view.GetText(V::kTextVariable);
        // x moves on by the measured width of each piece, so long labels or titles push the rest
        // to the right.
        int x = 6;
        text(label, x, w, 38, 57, V::kColorLegendLabels);
        x += dc.GetTextExtent(label).cx + 5;
        text(":", x, w, 38, 57, V::kColorLegendLabels);
        x += dc.GetTextExtent(":").cx + 10;
        text(m_view.GetTitle(), x, w, 38, 57, V::kColorLegendValues);
        x += dc.GetTextExtent(m_view.GetTitle()).cx + 10;
        text("(" + m_header.valueUnit + ")", x, w, 38, 57, V::kColorLegendValues);
    }
    rule(56);

    // The visible rows.
    const COLORREF labels = m_view.GetColor(V::kColorLegendLabels);
    // Bounded by m_rows as well, which may be shorter than the row count until the view fills it.
    for (int row = m_nFirstRow; row <= m_nLastRow && row < static_cast<int>(m_rows.size()); ++row)
    {
        const TRow& shown = m_rows[static_cast<std::size_t>(row)];
        // The line stays blank but keeps its place, so that the rows below still match what RowAt
        // returns for a click.
        if (!shown.styled)
            continue;
        // Counted from the first visible row. The step must stay kRowHeight, the one RowAt divides
        // by.
        const int top = 62 + kRowHeight * (row - m_nFirstRow);
        // The check box: ticked while the curve is shown.
        {
            CPenScope pen(dc, PS_SOLID, labels);
            dc.FillSolidRect(CRect(6, top, 22, top + 16), RGB(255, 255, 255));
            // LineTo leaves out its end point, so the frame runs back to its start to close the
            // last corner.
            dc.MoveTo(6, top);
            dc.LineTo(21, top);
            dc.LineTo(21, top + 15);
            dc.LineTo(6, top + 15);
            dc.LineTo(6, top);
            if (shown.shown)
            {
                // Two passes one pixel apart make the tick two pixels thick.
                for (const int dy : {0, 1})
                {
                    dc.MoveTo(9, top + 7 + dy);
                    dc.LineTo(12, top + 10 + dy);
                    dc.LineTo(18, top + 4 + dy);
                }
            }
        }
        dc.SetTextColor(labels);
        CRect name(kNameLeft, top, kNameLeft + kNameWidth, top + 16);
        dc.DrawText(ShortenName(dc, shown.name), &name, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        {
            // A sample of the curve in its own style and colour, drawn on two neighbouring lines
            // to be easier to see.
            CPenScope pen(dc, shown.style.penStyle, shown.style.color);
            for (const int y : {top + 7, top + 8})
            {
                dc.MoveTo(117, y);
                dc.LineTo(145, y);
            }
        }
        text(FormatMonitorValue("%2.3e", shown.value), 151, w, top, top + 16,
             V::kColorLegendValues);
    }
    dc.SetBkMode(oldMode);
}

void CMonitorProbeLegend::OnPaint()
{
    // No lock is needed for this paint, because Draw reads only copies held by the legend and the
    // view's texts and colours.
    CPaintDC dc(this);
    (void)PaintBuffered(*this, dc, m_view.GetFont(),
                        [this](CDC& memory, const CRect& client)
                        { Draw(memory, client.Width(), client.Height()); });
}

// ---- View ---------------------------------------------------------------------------------------

CMonitorProbeView::CMonitorProbeView() : m_pLegend(std::make_unique<CMonitorProbeLegend>(*this))
{
    // Without the dialog services there is no units table here; the conversions test the pointer
    // and then show stored values under SI names.
    if (TRegistry<IDialogServices>::IsRegistered())
        m_pUnits = TRegistry<IDialogServices>::Get().GetUnitsTable();
}

CMonitorProbeView::~CMonitorProbeView()
{
    // Removed ahead of the view's own window, since the legend refers back to the view.
    if (m_pLegend && m_pLegend->GetSafeHwnd())
        m_pLegend->DestroyWindow();
}

CWnd& CMonitorProbeView::GetLegendWnd()
{
    return *m_pLegend;
}

// ---- The probe list ---------------------------------------------------------------------------

bool CMonitorProbeView::GetCurveStyle(const CNodeObj* node, TProbeCurveStyle& style)
{
    // Says how an object's curve looks and which variables it has. False means no curve:
    // DrawCurves skips the object, and the legend leaves its row blank.
    const CModelProps* props = ProbeProps(node);
    if (!props)
        return false;
    switch (props->GetTypeCode())
    {
    case kProbePropsCode:
    {
        // The type code alone vouches for this cast; nothing else checks the class.
        const auto& probe = static_cast<const CProps_MPO&>(*props);
        style.penStyle = probe.GetCurveStyle();
        style.color = static_cast<COLORREF>(probe.GetCurveColor());
        style.variables = probe.GetMonitoredVariables();
        return true;
    }
    case kBlockPropsCode:
    {
        const auto& block = static_cast<const CProps_SBL&>(*props);
        // A block has a curve only while this flag is set, and then for temperature alone, in a
        // solid line.
        if (block.GetExtraFlag() == 0)
            return false;
        style.penStyle = PS_SOLID;
        style.color = static_cast<COLORREF>(block.GetExtraCode());
        style.variables = CProps_MPO::MONITOR_TEMPERATURE;
        return true;
    }
    case kResistorPropsCode:
    {
        const auto& resistor = static_cast<const CProps_RES&>(*props);
        // As with the block, a resistor whose model type is 0 has no curve.
        if (resistor.GetModelType() == 0)
            return false;
        style.penStyle = PS_SOLID;
        style.color = static_cast<COLORREF>(resistor.GetExtraCode());
        style.variables = CProps_MPO::MONITOR_TEMPERATURE;
        return true;
    }
    default:
        return false;
    }
}

// Collects the objects that monitor this view's variable, in the order in which they first appear
// in the data. The mutex is held throughout, because the data's lists are walked in place.
void CMonitorProbeView::RebuildProbeList(const CMonitorData& data, bool recheckAxis)
{
    CSingleLock lock(&data.GetMutex(), true);
    if (recheckAxis)
    {
        const int kind = data.GetLastLogKind();
        // Log kind 1 gives the iteration axis 0, kind 2 the time axis 1, anything else -1. The
        // drawing code tests for 1 only, so -1 is drawn as iterations.
        m_nAxisKind = kind == 1 ? 0 : kind == 2 ? 1 : -1;
    }
    m_probes.clear();
    const int variable = GetVariable();
    for (CNodeObj* node : data.GetProbes())
    {
        const CModelProps* props = ProbeProps(node);
        // Null entries of lost objects drop out here too. The range test also keeps the shift
        // below within the three variables.
        if (!props || variable < 0 || variable > 2)
            continue;
        const int kind = props->GetTypeCode();
        bool take = false;
        // Each variable has one bit: variable 1 is taken when bit value 2 is set.
        if (kind == kProbePropsCode)
            take = (static_cast<const CProps_MPO*>(props)->GetMonitoredVariables() &
                    (1 << variable)) != 0;
        else if (kind == kBlockPropsCode || kind == kResistorPropsCode)
            take = variable == 0;
        // The data lists its objects once per run, so an object monitored in three runs comes up
        // three times but gets a single row and curve.
        if (take && std::find(m_probes.begin(), m_probes.end(), node) == m_probes.end())
            m_probes.push_back(node);
    }
    m_pLegend->ResetRows(static_cast<int>(m_probes.size()));
}

// Either rebuilds the whole list, ignoring `node`, or removes one object. The pointer is only
// compared and never followed.
void CMonitorProbeView::UpdateProbeList(bool rebuild, CNodeObj* node, bool recheckAxis,
                                        bool adjustLegend)
{
    if (rebuild)
    {
        if (const CMonitorData* data = m_pFrame ? m_pFrame->GetData() : nullptr)
            RebuildProbeList(*data, recheckAxis);
        return;
    }
    const auto last = std::find(m_probes.rbegin(), m_probes.rend(), node);
    if (last == m_probes.rend())
        return;
    // base() of a reverse iterator points one element further on, so the next one's base is the
    // element found. In {A, B, A} the search for A removes index 2.
    m_probes.erase(std::next(last).base());
    // When this is skipped, the legend keeps its old row count until RefreshProbes or a rebuild
    // resets it.
    if (adjustLegend)
        m_pLegend->RemoveRow();
}

void CMonitorProbeView::RefreshProbes()
{
    m_pLegend->ResetRows(static_cast<int>(m_probes.size()));
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

// The new object takes over the old one's position, so the row order stays. An unknown old object
// changes nothing.
void CMonitorProbeView::ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode)
{
    const auto last = std::find(m_probes.rbegin(), m_probes.rend(), oldNode);
    if (last != m_probes.rend())
        *last = newNode;
}

void CMonitorProbeView::AddProbe(CNodeObj* node)
{
    // Neither looks for duplicates nor tells the legend; RefreshProbes brings the row count up to
    // date afterwards.
    m_probes.push_back(node);
}

// ---- Units ------------------------------------------------------------------------------------

int CMonitorProbeView::ValueQuantity() const
{
    switch (GetVariable())
    {
    case 1:
        return kPressureQuantity;
    case 2:
        return kVelocityQuantity;
    // Variable 0 ends up here.
    default:
        return kTemperatureQuantity;
    }
}

// The value ranges and ValuePixel work in the shown unit, so every stored value has to pass
// through here before it is compared or drawn.
double CMonitorProbeView::ToShownValue(double value) const
{
    return m_pUnits ? m_pUnits->ToDisplay(ValueQuantity(), value, false) : value;
}

// Unlike values, times stay in seconds in the x range and in XPixel; they are converted only for
// labels, the legend and copied text.
double CMonitorProbeView::ToShownTime(double seconds) const
{
    return m_pUnits ? m_pUnits->ToDisplay(kTimeQuantity, seconds, false) : seconds;
}

namespace
{
// The fallback serves whenever the table, the quantity or the selected unit is missing.
CString UnitName(const CUnitsTable* units, int quantity, const char* fallback)
{
    const TQuantityDef* definition = units ? units->GetQuantity(quantity) : nullptr;
    const TUnitDef* unit = definition ? definition->GetSelectedUnit() : nullptr;
    return unit ? unit->GetName() : CString(fallback);
}
} // namespace

CString CMonitorProbeView::GetValueUnitName() const
{
    // In the order of the variable numbers; the clamp below keeps the index inside.
    static const char* const kSiUnits[] = {"K", "Pa", "m/s"};
    const int variable = std::clamp(GetVariable(), 0, 2);
    return UnitName(m_pUnits, ValueQuantity(), kSiUnits[variable]);
}

CString CMonitorProbeView::GetTimeUnitName() const
{
    return UnitName(m_pUnits, kTimeQuantity, "sec");
}

// ---- Ranges and drawing -------------------------------------------------------------------------

int CMonitorProbeView::XPixel(double x) const
{
    // With 0 to 200 visible on a plot at left 85 and 400 wide, x = 50 gives pixel 185. Points
    // outside the visible range land outside the plot, and the caller has to clip or skip them.
    const double span = m_visXMax - m_visXMin;
    // Written as a negation so that a NaN span is caught as well as zero.
    if (!(span > 0.0))
        return m_plot.left;
    return m_plot.left + static_cast<int>(m_plot.Width() * (x - m_visXMin) / span);
}

int CMonitorProbeView::ValuePixel(double value) const
{
    const double span = m_visValMax - m_visValMin;
    if (!(span > 0.0))
        return m_plot.bottom;
    // Pixels grow downwards, so larger values are taken off the bottom edge.
    return m_plot.bottom - static_cast<int>(m_plot.Height() * (value - m_visValMin) / span);
}

// Sets the full ranges, then the visible part. The x range follows the newest log and the value
// range spans all logs; with no records in the newest log, the full ranges of an earlier paint
// stay. m_plot must already be set.
void CMonitorProbeView::ComputeRanges(const CMonitorData& data, const CSorvikDoc* document)
{
    const int logs = data.GetLogCount();
    const CIterationLogBase* newest = logs > 0 ? data.GetLog(logs - 1) : nullptr;
    if (newest && newest->GetCount() > 0)
    {
        if (const auto* transient = dynamic_cast<const CIterationLogTransient*>(newest))
        {
            double end = document ? data.GetTransientEndTime(document) : 0.0;
            // Without a document, or with an end time that is not positive, the end stored in the
            // log is used.
            if (!(end > 0.0))
                end = transient->endTime;
            // The axis never stops short of the data: an end of 10 with a last record at 12 gives
            // 12.
            end = std::max(end, transient->records.back().time);
            m_fullXMin = 0.0;
            m_fullXMax = end > 0.0 ? end : 1.0;
            m_smallestStep = CMonitorData::GetSmallestTimeStep(*transient);
        }
        else if (const auto* steady = dynamic_cast<const CIterationLogSteady*>(newest))
        {
            // The axis leaves room for the planned iterations after the earlier run. With 100
            // planned, a previous end at 250 and a first record at 251, the two estimates are 350
            // and 351, and the larger counts.
            const double planned = steady->maxIterations;
            double full = planned;
            if (logs > 1)
            {
                int before = 0;
                const CIterationLogBase* previous = data.GetLog(logs - 2);
                // False leaves the plan alone as the estimate.
                if (previous && previous->GetLastIteration(before))
                    full = planned + before;
            }
            full = std::max(full, planned + steady->records.front().iteration);
            m_fullXMin = 0.0;
            m_fullXMax = std::max(full, 1.0);
            m_smallestStep = 0.0;
        }

        const int variable = std::clamp(GetVariable(), 0, 2);
        // Started the wrong way round, so that any real value replaces both; if none does, low
        // stays above high and the range falls back to zero.
        double low = DBL_MAX;
        double high = -DBL_MAX;
        for (int i = 0; i < logs; ++i)
        {
            const CIterationLogBase& log = *data.GetLog(i);
            low = std::min(low, CMonitorData::GetProbeValueMin(log, variable));
            high = std::max(high, CMonitorData::GetProbeValueMax(log, variable));
        }
        if (low > high)
            low = high = 0.0;
        low = ToShownValue(low);
        high = ToShownValue(high);
        // A flat curve needs some height to divide by. A constant 300 is widened to 270..330, and
        // the margin below makes it 267..333; a constant 0 becomes 0..1 and then -0.05..1.05.
        if (low == high)
        {
            if (low != 0.0)
            {
                // A tenth of the value either side; for a negative value the same band, so
                // that the range never comes out upside down.
                const double tenth = 0.1 * std::fabs(low);
                low -= tenth;
                high += tenth;
            }
            else
                high = 1.0;
        }
        const double margin = 0.05 * (high - low);
        m_fullValMin = low - margin;
        m_fullValMax = high + margin;
    }
    // Dragging and the wheel are refused while there is nothing to navigate: no log, no records or
    // no objects.
    m_nNoNavigation = !newest || newest->GetCount() == 0 || m_probes.empty() ? 1 : 0;

    // Done once after a resize and before the window is used, since its pixels still refer to the
    // old plot rectangle.
    if (m_nResized)
    {
        RescaleViewWindow(m_window, m_prevPlot, m_plot);
        m_nResized = 0;
    }
    // Automatic fit, or a window never set, shows everything. Otherwise the window is kept and the
    // ranges are derived from it, so a zoomed view covers the same share of the axes as a running
    // solution lengthens them.
    if (m_nAutoFit || m_window.IsRectEmpty())
    {
        m_visXMin = m_fullXMin;
        m_visXMax = m_fullXMax;
        m_visValMin = m_fullValMin;
        m_visValMax = m_fullValMax;
        m_window = m_plot;
        m_prevPlot = m_plot;
    }
    else
        RecomputeVisible();
}

// The window's share of the plot becomes the visible share of the full ranges. Plot top 30 and
// height 400, window 130 to 230 and full values 0 to 100 give a maximum of 75 and a minimum of 50.
void CMonitorProbeView::RecomputeVisible()
{
    const double height = std::max(1, m_plot.Height());
    const double width = std::max(1, m_plot.Width());
    const double values = m_fullValMax - m_fullValMin;
    m_visValMax = m_fullValMax - (m_window.top - m_plot.top) / height * values;
    m_visValMin = m_fullValMax - (m_window.bottom - m_plot.top) / height * values;
    const double xs = m_fullXMax - m_fullXMin;
    m_visXMin = m_fullXMin + (m_window.left - m_plot.left) / width * xs;
    m_visXMax = m_fullXMin + (m_window.right - m_plot.left) / width * xs;
}

// Copies what the legend shows, so that it can later paint without the data. The caller holds the
// data's mutex.
void CMonitorProbeView::FillLegend(const CMonitorData& data)
{
    const int logs = data.GetLogCount();
    const CIterationLogBase* newest = logs > 0 ? data.GetLog(logs - 1) : nullptr;
    CMonitorProbeLegend::THeader header;
    header.axisKind = m_nAxisKind == 1 ? 1 : 0;
    header.timeUnit = GetTimeUnitName();
    header.valueUnit = GetValueUnitName();
    if (const auto* transient = dynamic_cast<const CIterationLogTransient*>(newest))
    {
        if (!transient->records.empty())
            header.current = header.axisKind == 1 ? ToShownTime(transient->records.back().time)
                                                  : transient->records.back().iteration;
    }
    else if (const auto* steady = dynamic_cast<const CIterationLogSteady*>(newest))
    {
        if (!steady->records.empty())
            header.current = steady->records.back().iteration;
    }
    m_pLegend->SetHeader(header);

    std::vector<CMonitorProbeLegend::TRow> rows;
    rows.reserve(m_probes.size());
    const int variable = std::clamp(GetVariable(), 0, 2);
    // Rows are built in the order of m_probes, so a row number is also a position in that list.
    for (CNodeObj* node : m_probes)
    {
        CMonitorProbeLegend::TRow row;
        row.node = node;
        row.name = node ? node->GetName() : CString();
        row.styled = GetCurveStyle(node, row.style);
        row.shown = data.IsProbeShown(node);
        double value = 0.0;
        // An object without a value yet shows 0.
        row.value = data.GetProbeValue(node, variable, value) ? ToShownValue(value) : 0.0;
        rows.push_back(row);
    }
    m_pLegend->SetRows(std::move(rows));
}

void CMonitorProbeView::Draw(CDC& dc, const CRect& client, const CMonitorData& data,
                             const CSorvikDoc* document)
{
    // Comes before the early returns, so the legend stays current even when the plot is too small
    // or empty.
    FillLegend(data);
    m_client = client;
    dc.FillSolidRect(client, GetColor(kColorBackground));
    // A fixed word replaces an empty title, so that the height is always measured on real text.
    const int h = dc.GetTextExtent(GetTitle().IsEmpty() ? CString("Temperature") : GetTitle()).cy;
    // The margins grow with the font: a text height of 16 gives 30 above and 53 below, where the
    // tick labels and the caption go.
    m_margins = CRect(85, h + 14, 30, 2 * h + 21);
    m_plot = CRect(client.left + m_margins.left, client.top + m_margins.top,
                   client.right - m_margins.right, client.bottom - m_margins.bottom);
    if (m_plot.Width() < 2 || m_plot.Height() < 2)
        return;
    // The order matters: the ranges need m_plot, and the scroll bars and all drawing need the
    // window that this call settles.
    ComputeRanges(data, document);
    UpdateScrollBars();
    const int logs = data.GetLogCount();
    const CIterationLogBase* newest = logs > 0 ? data.GetLog(logs - 1) : nullptr;
    if (!newest || newest->GetCount() == 0)
        return;
    {
        // Zoomed curves run past the plot and are cut off here, one pixel outside its edge so that
        // a line on the border stays visible. The clip must be lifted before the axes are drawn,
        // as they lie outside it.
        const int saved = dc.SaveDC();
        CRect clip = m_plot;
        clip.InflateRect(1, 1);
        dc.IntersectClipRect(clip);
        DrawCurves(dc, data);
        dc.RestoreDC(saved);
    }
    if (m_probes.empty())
        return;
    DrawAxes(dc, h);
    DrawRunMarkers(dc, data);
}

// Draws one line per object and run, so runs are not joined to each other.
void CMonitorProbeView::DrawCurves(CDC& dc, const CMonitorData& data) const
{
    const int variable = std::clamp(GetVariable(), 0, 2);
    const int axis = m_nAxisKind == 1 ? 1 : 0;
    for (const CNodeObj* node : m_probes)
    {
        TProbeCurveStyle style;
        if (!node || !data.IsProbeShown(node) || !GetCurveStyle(node, style))
            continue;
        CPenScope pen(dc, style.penStyle, style.color);
        for (int i = 0; i < data.GetLogCount(); ++i)
        {
            int global = 0;
            int local = 0;
            // An object can have a different place in each run, or none, so its position is looked
            // up for every log.
            if (!data.FindProbe(i, node, global, local))
                continue;
            const CIterationLogBase& log = *data.GetLog(i);
            bool started = false;
            ForEachRecord(log, axis,
                          [&](int index, double x)
                          {
                              double value = 0.0;
                              // A record without the value is passed over, and the line goes
                              // straight on to the next one that has it.
                              if (!RecordValue(log.GetRecordValues(index), local, variable, value))
                                  return;
                              const CPoint point(XPixel(x), ValuePixel(ToShownValue(value)));
                              if (!started)
                              {
                                  dc.MoveTo(point);
                                  // A lone point still shows as a dot.
                                  dc.SetPixel(point.x, point.y, style.color);
                                  started = true;
                              }
                              else
                                  dc.LineTo(point);
                          });
        }
    }
}

void CMonitorProbeView::DrawAxes(CDC& dc, int textHeight) const
{
    const CRect& p = m_plot;
    // The strips left and right of the plot are painted over after the curves, which tidies the
    // extra pixel of the clip.
    dc.FillSolidRect(CRect(m_client.left, m_client.top, p.left, m_client.bottom),
                     GetColor(kColorBackground));
    dc.FillSolidRect(CRect(p.right, m_client.top, m_client.right, m_client.bottom),
                     GetColor(kColorBackground));
    CPenScope pen(dc, PS_SOLID, GetColor(kColorAxes));
    const COLORREF oldColor = dc.SetTextColor(GetColor(kColorAxisText));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.MoveTo(p.left, p.top);
    // Both axes run 5 pixels past their common corner.
    dc.LineTo(p.left, p.bottom + 5);
    dc.MoveTo(p.left - 5, p.bottom);
    dc.LineTo(p.right, p.bottom);
    dc.TextOut(5, 7, GetTitle());
    dc.TextOut(5 + dc.GetTextExtent(GetTitle()).cx + 10, 7, "(" + GetValueUnitName() + ")");
    CString caption = GetText(kTextIterations);
    if (m_nAxisKind == 1)
        caption.Format(GetText(kTextModelTime).GetString(), GetTimeUnitName().GetString());
    dc.TextOut((p.right - p.left) / 2, p.bottom + textHeight + 14, caption);

    TScaleStyle values;
    values.lineWidth = 1;
    values.minorLength = 5;
    values.minorWidth = 1;
    values.majorLength = 10;
    values.majorWidth = 1;
    values.flags = 0x53A;
    values.lineColour = GetColor(kColorAxes);
    values.textColour = GetColor(kColorAxisText);
    values.digits = 4;
    // The visible values are already in the shown unit, so they go to the scale as they are.
    DrawVertScale(dc, p.bottom, p.top, p.left, m_visValMin, m_visValMax,
                  NiceScaleStep(m_visValMin, m_visValMax, p.Height(), 5), 5, values);

    if (m_nAxisKind == 1)
    {
        TScaleStyle times = values;
        times.flags = 0x4BA;
        times.digits = 3;
        // The visible times are still in seconds and are converted for the scale.
        const double first = ToShownTime(m_visXMin);
        const double last = ToShownTime(m_visXMax);
        DrawHorzScale(dc, p.left, p.right, p.bottom, first, last,
                      NiceScaleStep(first, last, p.Width(), 10), 5, times);
    }
    else
    {
        // Ticks stand at whole iterations. The small allowance absorbs rounding: 3.0000000001
        // still counts as 3, where a plain ceil would give 4.
        const int min = static_cast<int>(std::ceil(m_visXMin - 1e-9));
        const int max = static_cast<int>(std::floor(m_visXMax + 1e-9));
        // Between two iterations, such as 3.2 to 3.8, min is 4 and max is 3; the larger of the two
        // keeps the range from running backwards.
        DrawIterationTicks(
            dc, p, min, std::max(min, max), [this](double iteration) { return XPixel(iteration); },
            true);
    }
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

// Marks where each restart begins. The first run needs no mark, so the loop starts at the second.
void CMonitorProbeView::DrawRunMarkers(CDC& dc, const CMonitorData& data) const
{
    const int logs = data.GetLogCount();
    if (logs < 2)
        return;
    const int axis = m_nAxisKind == 1 ? 1 : 0;
    CPenScope pen(dc, PS_SOLID, GetColor(kColorRestart));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GetColor(kColorRestart));
    for (int i = 1; i < logs; ++i)
    {
        double x = 0.0;
        // No clip is set at this point, so this test is what keeps the lines inside the plot. A
        // run without records has no start to mark.
        if (!FirstRecordX(*data.GetLog(i), axis, x) || x < m_visXMin || x > m_visXMax)
            continue;
        const int at = XPixel(x);
        dc.MoveTo(at, m_plot.top);
        dc.LineTo(at, m_plot.bottom);
        const CString label = axis == 1 ? FormatMonitorValue("%6.3g", ToShownTime(x))
                                        : FormatMonitorInt("%i", static_cast<int>(x));
        dc.TextOut(at + 2, m_plot.top, label);
    }
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
}

// Builds tab-separated text with one block per run: a heading, a line of column names, then one
// line per record. Without logs or objects it is empty, and the copy command then does nothing.
CString CMonitorProbeView::BuildCopyText(const CMonitorData& data) const
{
    const int logs = data.GetLogCount();
    if (logs == 0 || m_probes.empty())
        return CString();
    const int variable = std::clamp(GetVariable(), 0, 2);
    const int axis = m_nAxisKind == 1 ? 1 : 0;
    const std::string undefined = LoadResString(kUndefinedTextId).GetString();
    // Curves hidden in the legend are left out of the copy too.
    std::vector<const CNodeObj*> shown;
    for (const CNodeObj* node : m_probes)
        if (node && data.IsProbeShown(node))
            shown.push_back(node);
    std::string text;
    for (int n = 1; n <= logs; ++n)
    {
        text += std::string(GetText(kTextRestartNumber).GetString()) + ' ' + std::to_string(n) +
                '\t' + GetTitle().GetString() + " (" + GetValueUnitName().GetString() + ")\r\n";
        const CIterationLogBase& log = *data.GetLog(n - 1);
        // A run with at most one record contributes its heading only.
        if (log.GetCount() <= 1)
            continue;
        if (axis == 1)
            text += std::string(GetText(kTextModelTimeLower).GetString()) + " (" +
                    GetTimeUnitName().GetString() + ")\t";
        else
            text += std::string(GetText(kTextIteration).GetString()) + '\t';
        std::vector<int> locals;
        for (const CNodeObj* node : shown)
        {
            text += std::string(node->GetName().GetString()) + '\t';
            int global = 0;
            int local = -1;
            // An object absent from this run keeps its column with -1 as its place, and its cells
            // get the text for undefined values, so the columns stay aligned.
            if (!data.FindProbe(n - 1, node, global, local))
                local = -1;
            locals.push_back(local);
        }
        text += "\r\n";
        ForEachRecord(
            log, axis,
            [&](int index, double x)
            {
                // Eight significant digits for x, more than the values get, so that close time
                // steps remain distinct.
                text += FormatMonitorValue("%.8g", axis == 1 ? ToShownTime(x) : x).GetString();
                text += '\t';
                const std::vector<float>* values = log.GetRecordValues(index);
                for (const int local : locals)
                {
                    double value = 0.0;
                    if (RecordValue(values, local, variable, value))
                        text += FormatGeneral(ToShownValue(value)).GetString();
                    else
                        text += undefined;
                    text += '\t';
                }
                text += "\r\n";
            });
        text += "\r\n";
    }
    text += "\r\n";
    return CString(text.c_str());
}

// ---- Navigation -----------------------------------------------------------------------------

void CMonitorProbeView::SetAnchor(CPoint point)
{
    m_anchor = point;
    m_anchorFx = static_cast<double>(point.x - m_plot.left) / std::max(1, m_plot.Width());
    m_anchorFy = static_cast<double>(point.y - m_plot.top) / std::max(1, m_plot.Height());
    m_anchorValue = m_visValMax - m_anchorFy * (m_visValMax - m_visValMin);
    m_anchorX = m_visXMin + m_anchorFx * (m_visXMax - m_visXMin);
    m_savedXMin = m_visXMin;
    m_savedXMax = m_visXMax;
    m_savedValMin = m_visValMin;
    m_savedValMax = m_visValMax;
}

// One notch stands for a drag over 2% of the plot: 400 by 300 pixels give 8 and -6, and both signs
// zoom in. In a very small plot the cast can give 0, which the zoom ignores.
CSize CMonitorProbeView::WheelDisplacement(int delta) const
{
    const double turn = delta / static_cast<double>(WHEEL_DELTA);
    return CSize(static_cast<int>(m_plot.Width() * 0.02 * turn),
                 static_cast<int>(m_plot.Height() * -0.02 * turn));
}

double CMonitorProbeView::XUnitPixels() const
{
    // On the time axis the unit is the smallest time step of the newest log.
    const double unit = m_nAxisKind == 1 ? m_smallestStep : 1.0;
    const double span = m_visXMax - m_visXMin;
    return span > 0.0 ? m_plot.Width() * unit / span : m_plot.Width();
}

// Dragging up zooms in and down zooms out, around the anchor's value. All results are kept in
// locals until they pass the tests, so a refused step changes nothing.
void CMonitorProbeView::ZoomValues(int dy)
{
    if (dy == 0 || (dy < 0 && m_window.Height() <= 1))
        return;
    // 50 pixels change the span by a factor of e: about 2.72 downwards, 0.37 upwards.
    const double k = std::exp(dy / 50.0);
    const double a = m_anchorValue;
    // Both distances from the anchor shrink alike, so its value stays under the pointer. Anchor 75
    // in 0..100 with a factor of 0.37 gives about 47 to 84. The clamp stops at the full range.
    const double newMin = std::clamp(a - (a - m_savedValMin) * k, m_fullValMin, m_fullValMax);
    const double newMax = std::clamp(a + (m_savedValMax - a) * k, m_fullValMin, m_fullValMax);
    const double full = m_fullValMax - m_fullValMin;
    if (!(full > 0.0))
        return;
    const double height = m_plot.Height();
    CRect window = m_window;
    window.top = std::clamp(m_plot.top + static_cast<int>((m_fullValMax - newMax) / full * height),
                            m_plot.top, m_plot.bottom);
    window.bottom =
        std::clamp(m_plot.top + static_cast<int>((m_fullValMax - newMin) / full * height),
                   m_plot.top, m_plot.bottom);
    // A span of a hundredth of the full range or less is refused.
    if (window.top >= window.bottom || newMax <= newMin || newMax - newMin <= full / 100.0)
        return;
    // The window is stored along with the ranges because the next paint derives the ranges from it
    // again.
    m_window = window;
    m_visValMin = newMin;
    m_visValMax = newMax;
    Redraw();
}

void CMonitorProbeView::ZoomX(int dx)
{
    if (dx == 0 || (dx > 0 && m_window.Width() < 2))
        return;
    // The sign is opposite to that of the values: dragging right zooms in.
    const double k = std::exp(-dx / 50.0);
    const double a = m_anchorX;
    const double newMin = std::clamp(a - (a - m_savedXMin) * k, m_fullXMin, m_fullXMax);
    const double newMax = std::clamp(a + (m_savedXMax - a) * k, m_fullXMin, m_fullXMax);
    const double unit = m_nAxisKind == 1 ? m_smallestStep : 1.0;
    // More than two iterations or smallest time steps must stay visible.
    if (newMax <= newMin || newMax - newMin <= 2.0 * unit)
        return;
    // Certainly above zero, as both limits lie within the full range and differ, so the divisions
    // below hold.
    const double full = m_fullXMax - m_fullXMin;
    m_visXMin = newMin;
    m_visXMax = newMax;
    SetWindowX((newMin - m_fullXMin) / full, (newMax - m_fullXMin) / full);
    Redraw();
}

CSize CMonitorProbeView::GetLegendSize() const
{
    // The height follows the fold, so PlaceLegend has to ask again each time.
    return CSize(CMonitorProbeLegend::kWidth, m_pLegend->GetHeight());
}

// ---- Messages and commands ------------------------------------------------------------------

void CMonitorProbeView::DrawPlot(CDC& dc, const CRect& client, const CMonitorData& data)
{
    // Another kind of document gives null here, and ComputeRanges then relies on the end time
    // stored in the log.
    Draw(dc, client, data, dynamic_cast<const CSorvikDoc*>(GetActiveSorvikDoc()));
}

void CMonitorProbeView::ShowLegend()
{
    // The rows were renewed by the paint that has just ended, so an existing legend must be drawn
    // again.
    if (m_pLegend->GetSafeHwnd())
        m_pLegend->Invalidate(FALSE);
    else
    {
        // The legend is created at the first paint, and its rectangle must be worked out before it
        // is passed on.
        PlaceLegend();
        (void)m_pLegend->CreateLegend(m_legendRect);
    }
}
