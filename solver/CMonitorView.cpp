// The monitor views' shared state, and the empty and initial views.
#include "solver/CMonitorView.h"

#include "solver/CMonitorWnd.h"
#include "solver/MonitorPlotParts.h"
#include "solver/run/CMonitorData.h"

#include "common/looks/IColorLookupTable.h"

#include "platform/CStringTable.h"
#include "platform/paint/CBitmap.h"
#include "platform/paint/CDC.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>

// Gives derived views their colours and texts once, at construction, and a guarded way to the
// monitor data. A paint handler first calls GetMonitorData, which may make the frame put another
// view in this one's place, then checks that it still has a window, and only then opens its paint
// context. The probe notifications do nothing here apart from RefreshProbes, which repaints, so
// views without probes can receive them all.
CMonitorView::CMonitorView(int variable)
{
    const IColorLookupTable& colors = TRegistry<const IColorLookupTable>::Get();
    for (std::size_t i = 0; i < m_colors.size(); ++i)
        m_colors[i] = colors.GetColor(kColorIds[i]);
    // Slots with id 0 stay empty for a derived constructor to fill, as the transient view does
    // with its formats.
    for (std::size_t i = 0; i < m_texts.size(); ++i)
        if (kTextIds[i] != 0)
            m_texts[i] = LoadResString(kTextIds[i]);
    SetVariable(variable);
}

void CMonitorView::SetVariable(int variable)
{
    // The three names have consecutive string ids, so variable 1 loads string 950. Other values,
    // not just -1, give an empty title.
    m_nVariable = variable;
    m_title = variable >= 0 && variable <= 2 ? LoadResString(949 + static_cast<unsigned>(variable))
                                             : CString();
}

void CMonitorView::UpdateProbeList(bool rebuild, CNodeObj* node, bool recheckAxis,
                                   bool adjustLegend)
{
    (void)rebuild;
    (void)node;
    (void)recheckAxis;
    (void)adjustLegend;
}

void CMonitorView::RefreshProbes()
{
    if (GetSafeHwnd())
        Invalidate(TRUE);
}

void CMonitorView::ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode)
{
    (void)oldNode;
    (void)newNode;
}

void CMonitorView::AddProbe(CNodeObj* node)
{
    (void)node;
}

// The result must be fetched before painting starts, since the call can unsubclass this view. Null
// also comes back when no frame is set.
CMonitorData* CMonitorView::GetMonitorData()
{
    return m_pFrame ? m_pFrame->GetMonitorData(this) : nullptr;
}

// ---- Empty view ----------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMonitorEmptyView, CMonitorView)
    ON_WM_PAINT()
END_MESSAGE_MAP()

void CMonitorEmptyView::Draw(CDC& dc, const CRect& client) const
{
    dc.FillSolidRect(client, GetColor(kColorBackground));
}

void CMonitorEmptyView::OnPaint()
{
    const bool hasData = GetMonitorData() != nullptr;
    if (!GetSafeHwnd())
        return;
    // Opened before the data test so that the update region is validated even if nothing is drawn.
    CPaintDC dc(this);
    if (!hasData)
        return;
    CRect client;
    GetClientRect(&client);
    Draw(dc, client);
}

// ---- Initial view --------------------------------------------------------------------------

BEGIN_MESSAGE_MAP(CMonitorInitialView, CMonitorView)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CMonitorInitialView::CMonitorInitialView() : CMonitorView(-1)
{
    SetText(kTextInitializing, LoadResString(kTextIds[kTextInitializing]));
}

CString CMonitorInitialView::FormatProgress(double fraction) const
{
    CString text;
    // The loaded text serves as the format and receives a percentage: a fraction of 0.375 is
    // passed as 37.5.
    text.Format(GetText(kTextInitializing).GetString(), fraction * 100.0);
    return text;
}

void CMonitorInitialView::Draw(CDC& dc, const CRect& client, double fraction) const
{
    dc.FillSolidRect(client, GetColor(kColorBackground));
    const UINT oldAlign = dc.SetTextAlign(TA_CENTER | TA_BASELINE);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    const COLORREF oldColor = dc.SetTextColor(GetColor(kColorAxisText));
    // With the alignment set above, the point is the middle of the text's baseline: (200, 150) in
    // a 400 x 300 client at the origin.
    dc.TextOut((client.left + client.right) / 2, (client.top + client.bottom) / 2,
               FormatProgress(fraction));
    dc.SetTextColor(oldColor);
    dc.SetBkMode(oldMode);
    dc.SetTextAlign(oldAlign);
}

BOOL CMonitorInitialView::OnEraseBkgnd(CDC* dc)
{
    (void)dc;
    return TRUE;
}

void CMonitorInitialView::OnPaint()
{
    CMonitorData* data = GetMonitorData();
    if (!GetSafeHwnd())
        return;
    CPaintDC dc(this);
    if (!data)
        return;
    double fraction = 0.0;
    {
        // The lock covers the read alone, so a slow paint does not hold up the thread that writes
        // the data.
        CSingleLock lock(&data->GetMutex(), true);
        fraction = data->GetInitFraction();
    }
    CRect client;
    GetClientRect(&client);
    // A paint context starts with the system font, so the view's own font is selected, and taken
    // out again before the context goes.
    CFont* old = dc.SelectObject(GetFont());
    Draw(dc, client, fraction);
    if (old)
        dc.SelectObject(old);
}

bool CMonitorView::DrawBuffered(CDC& dc, const std::function<void(CDC&, const CRect&)>& draw)
{
    // The callback may capture the caller's locals by reference, as the transient view's does, so
    // it must not be kept beyond this call.
    return PaintBuffered(*this, dc, GetFont(), draw);
}
