// CRangeView: the palette window's children, their layout and how the view follows the
// document and the user's choices.
#include "viewer/views/palette/CRangeView.h"

#include "viewer/document/CPlot3DDoc.h"

#include "viewer/fields/CPlotSection.h"
#include "viewer/fields/CSVarDescriptor.h"
#include "viewer/reader/CPlotFileData.h"
#include "viewer/settings/CPaletteTable.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/WindowUtils.h"

#include "platform/paint/SysColor.h"
#include "platform/window/CClientDC.h"
#include "platform/window/CPaintDC.h"

#include <algorithm>
#include <cmath>

// Ties a slider, a colour bar, a combo box and a unit label to one current variable. Hints from
// the document come in through OnUpdate, the user's choices through OnVariableSelected and
// OnRangeChanged. A new variable from either side goes through ChangeVariable, which sets the
// ranges again by UpdateRanges and tells the other views. Slider and bar hold display units, so
// values are converted on the way in and back again before the document stores them. CreateView
// registers with the document last, so that hints meet a complete view.
BEGIN_MESSAGE_MAP(CRangeView, CWnd)
    ON_WM_SIZE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_RANGECHANGED, OnRangeChanged)
    ON_CBN_SELCHANGE(CRangeView::kVariableListId, OnVariableSelected)
END_MESSAGE_MAP()

CRangeView::CRangeView(CPlot3DDoc& doc, CUnitsTable& units, const CPaletteTable* palettes,
                       CFont* labelFont)
    : m_doc(doc), m_units(units), m_palettes(palettes), m_labelFont(labelFont)
{
}

CRangeView::~CRangeView()
{
    // The document's pointer is cleared only when it still names this view: another view may have
    // registered since, and after a failed CreateView this one is not registered.
    if (m_registered && m_doc.GetRangeView() == this)
        m_doc.SetRangeView(nullptr);
    // The window goes here because the base destructor runs only after the child controls and the
    // font, which are members, have been destroyed.
    if (GetSafeHwnd())
        DestroyWindow();
}

// A child that cannot be made ends the call with m_registered still false; the window made so far
// then stays until the destructor takes it down.
BOOL CRangeView::CreateView(CWnd* parent, const CRect& rect, UINT id)
{
    if (!Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, rect, parent, id))
        return FALSE;
    // The children start without a size; the OnSize call at the end places them.
    const CRect none(0, 0, 0, 0);
    if (!m_slider.Create(this, none, kSliderId) || !m_bar.Create(this, none, kBarId))
        return FALSE;
    m_slider.SetLabelFont(m_labelFont);
    m_bar.SetLabelFont(m_labelFont);
    m_bar.SetPaletteColors(m_palettes ? m_palettes->GetCurrentPalette() : nullptr);

    if (!m_variables.Create(WS_CHILD | WS_VISIBLE | WS_DISABLED | WS_VSCROLL | CBS_DROPDOWNLIST,
                            none, this, kVariableListId))
        return FALSE;
    (void)m_listFont.CreateStockObject(ANSI_VAR_FONT);
    m_variables.SetFont(&m_listFont);
    m_variable = nullptr;
    if (!m_separator.CreateControl(EWndKind::Frame, CString(),
                                   WS_CHILD | WS_VISIBLE | SS_ETCHEDFRAME, none, this,
                                   kSeparatorId))
        return FALSE;
    if (!m_unitLabel.CreateControl(EWndKind::Static, CString(), WS_CHILD | WS_VISIBLE | SS_CENTER,
                                   none, this, kUnitLabelId))
        return FALSE;
    m_unitLabel.SetFont(&m_listFont);
    {
        // The text height holds for the font selected into the context, so the list font is
        // selected for the measurement and the old one put back before the context is released.
        CClientDC dc(&m_unitLabel);
        CFont* old = dc.SelectObject(&m_listFont);
        TEXTMETRIC metrics;
        if (dc.GetTextMetrics(&metrics))
            m_textHeight = metrics.tmHeight;
        dc.SelectObject(old);
    }
    if (!m_unitLabel.Bind(this, kUnitLabelId, 0, &m_units, this, true))
        return FALSE;

    m_doc.SetRangeView(this);
    m_registered = true;
    CRect client;
    GetClientRect(&client);
    // A WM_SIZE that came while the window was being made returned early for want of the combo
    // box, so the first layout is run by hand.
    OnSize(0, client.Width(), client.Height());
    OnUpdate(nullptr, CPlot3DDoc::hintDocument);
    return TRUE;
}

// ---- Layout and painting -----------------------------------------------------------------------

void CRangeView::OnSize(UINT /*type*/, int width, int height)
{
    if (width <= 0 || height <= 0 || !m_variables.GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int w = client.Width();
    int listHeight = m_textHeight;
    {
        CClientDC dc(&m_variables);
        CFont* old = dc.SelectObject(&m_listFont);
        TEXTMETRIC metrics;
        if (dc.GetTextMetrics(&metrics))
            listHeight = metrics.tmHeight;
        dc.SelectObject(old);
    }
    // The layout goes from the bottom up: list, separator and unit label take their own heights,
    // and the bar and slider share what is left above them.
    m_variables.SetWindowPos(nullptr, client.left + 2, client.bottom - listHeight - 6, w - 4,
                             listHeight, SWP_SHOWWINDOW | SWP_NOZORDER);
    // The combo box may settle on another height than the one asked for, so its real height is
    // read back and the parts above are placed from that.
    CRect listClient;
    m_variables.GetClientRect(&listClient);
    const int c = listClient.Height();
    // A box taller than its font (the desktop's own combo boxes) still ends above the margin.
    if (c != listHeight)
        m_variables.SetWindowPos(nullptr, client.left + 2, client.bottom - c - 6, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER);
    const int separatorBottom = client.bottom - c - 6;
    m_separator.MoveWindow(client.left, separatorBottom - 2, w, 2);
    const int labelTop = separatorBottom - 2 - m_textHeight;
    m_unitLabel.MoveWindow(client.left, labelTop, w, m_textHeight);
    // Bar (55), gap (5) and slider (50) form a block 110 wide that is centred: for w = 200, x is
    // 45, the bar spans 45 to 100 and the slider 105 to 155.
    const int x = static_cast<int>((w - 110) * 0.5 + 0.5);
    // In a very low window bottom stops at 5, so the height bottom - 5 becomes 0 and not negative.
    const int bottom = std::max(5, labelTop - 5);
    m_bar.MoveWindow(x, 5, 55, bottom - 5);
    m_slider.MoveWindow(x + 60, 5, 50, bottom - 5);
}

void CRangeView::OnPaint()
{
    // Constructing CPaintDC validates the window; without it WM_PAINT would keep coming.
    CPaintDC dc(this);
    OnDraw(&dc);
}

void CRangeView::OnDraw(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(client, GetSysColor(COLOR_BTNFACE));
}

BOOL CRangeView::OnEraseBkgnd(CDC* /*dc*/)
{
    // OnDraw fills the whole client area, so an erase before it would only add flicker.
    return TRUE;
}

void CRangeView::OnLButtonDown(UINT flags, CPoint point)
{
    ForwardMouseToParent(this, WM_LBUTTONDOWN, flags, point.x, point.y);
}

// ---- Variables and ranges ----------------------------------------------------------------------

CSVarDescriptor* CRangeView::GetShownVariable() const
{
    return m_variable ? m_variable : m_doc.GetVariablePart().GetCurrentScalarVariable();
}

void CRangeView::ChangeVariable(CSVarDescriptor* variable)
{
    // An unchanged variable ends here, before the notification, so a hint that leads back with the
    // same variable does not start another round.
    if (variable == m_variable)
        return;
    // Stored before the two calls below: UpdateRanges reads it, and a view that answers the hint
    // must already find the new variable here.
    m_variable = variable;
    UpdateRanges();
    m_doc.NotifyViews(this, CPlot3DDoc::hintRangeViewVariable);
}

void CRangeView::SetVariable(CSVarDescriptor* variable)
{
    ChangeVariable(variable ? variable : m_doc.GetVariablePart().GetCurrentScalarVariable());
}

void CRangeView::SetMarkerValue(double value)
{
    // Without a variable there is no unit kind to convert with, so the value is dropped.
    if (m_variable)
        m_bar.SetMarkerValue(m_units.ToDisplay(m_variable->m_unitKind, value, false));
}

void CRangeView::UpdateRanges()
{
    if (m_variable)
    {
        const int k = m_variable->m_unitKind;
        const double domainLow = m_units.ToDisplay(k, m_variable->m_domainMin, false);
        const double domainHigh = m_units.ToDisplay(k, m_variable->m_domainMax, false);
        const double paletteLow = m_units.ToDisplay(k, m_variable->m_paletteMin, false);
        const double paletteHigh = m_units.ToDisplay(k, m_variable->m_paletteMax, false);
        // Limits come before the range, because SetRange snaps to the limits in force: with old
        // limits of 0 to 1, a palette range of 20 to 80 would be lost.
        m_slider.SetLimits(domainLow, domainHigh);
        m_slider.SetRange(paletteLow, paletteHigh);
    }
    else
    {
        m_slider.SetLimits(0, 1);
        m_slider.SetRange(0, 1);
    }
    // The bar takes the slider's values, not the palette's, because the slider snaps them to pixel
    // rows; so both show the same range.
    m_bar.SetRange(m_slider.GetLow(), m_slider.GetHigh());
    m_bar.SetMarkerValue(m_slider.GetLow());
    SelectVariableInCombo();
}

void CRangeView::SelectVariableInCombo()
{
    if (!m_variables.GetSafeHwnd())
        return;
    const CSVarDescriptor* shown = GetShownVariable();
    if (!shown)
        return;
    // The search from -1 covers the whole list. A name that is not found gives -1, which SetCurSel
    // takes as no selection.
    m_variables.SetCurSel(m_variables.FindStringExact(-1, shown->m_name));
    if (m_unitLabel.GetSafeHwnd())
        m_unitLabel.SetQuantity(shown->m_unitKind);
}

void CRangeView::RefillVariables()
{
    if (!m_variables.GetSafeHwnd())
        return;
    m_variables.SetRedraw(FALSE);
    m_variables.ResetContent();
    int count = 0;
    for (const auto& variable : m_doc.GetData().m_scalars)
    {
        m_variables.AddString(variable->m_name);
        ++count;
    }
    m_variables.SetRedraw(TRUE);
    if (count == 0)
    {
        // With no variables the slider opens to its full limits and the list is greyed.
        m_slider.SetRange(m_slider.GetLimitLow(), m_slider.GetLimitHigh());
        m_variables.EnableWindow(FALSE);
        m_variables.Invalidate();
        return;
    }
    CRect list;
    m_variables.GetWindowRect(&list);
    CRect listClient;
    m_variables.GetClientRect(&listClient);
    // The height set on a drop-down list is that of the opened list, so it grows with the entries:
    // 6 variables at a client height of 20 ask for 120.
    m_variables.SetWindowPos(nullptr, 0, 0, list.Width(), count * listClient.Height(),
                             SWP_NOMOVE | SWP_NOZORDER);
    m_variables.EnableWindow(TRUE);
    SelectVariableInCombo();
}

void CRangeView::OnVariableSelected()
{
    const int selected = m_variables.GetCurSel();
    if (selected < 0)
        return;
    CString name;
    m_variables.GetLBText(selected, name);
    if (m_variable && name == m_variable->m_name)
        return;
    // The list holds only names, so the variable is looked up again by name; of two with the same
    // name the first is taken.
    for (const auto& variable : m_doc.GetData().m_scalars)
        if (variable->m_name == name)
        {
            ChangeVariable(variable.get());
            return;
        }
}

LRESULT CRangeView::OnRangeChanged(WPARAM /*wParam*/, LPARAM lParam)
{
    // The legend follows the slider at once, also while it is dragged; the document hears
    // of the range only when the user lets go.
    m_bar.SetRange(m_slider.GetLow(), m_slider.GetHigh());
    // Messages sent while the thumb is still dragged stop after the bar's update; without a
    // variable there is nothing to store either.
    if (lParam == RANGECHANGED_FINAL && m_variable)
    {
        const int k = m_variable->m_unitKind;
        m_doc.GetVariablePart().SetVariablePaletteRange(
            m_variable, m_units.FromDisplay(k, m_slider.GetLow(), false),
            m_units.FromDisplay(k, m_slider.GetHigh(), false));
    }
    return 0;
}

void CRangeView::OnUnitsChanged()
{
    // The hint comes back to this view too, where OnUpdate converts the ranges with the new units.
    m_doc.NotifyViews(nullptr, CPlot3DDoc::hintUnits);
    m_unitLabel.UpdateUnit();
}

void CRangeView::OnUpdate(IPlotUpdateReceiver* /*sender*/, std::uint32_t hint)
{
    if (hint & CPlot3DDoc::hintDocument)
    {
        // The pointer belongs to the previous result, whose variables may be gone. Clearing it
        // also makes ChangeVariable below see a change.
        m_variable = nullptr;
        // A new or reloaded result brings its own variables.
        RefillVariables();
    }
    if (hint & (CPlot3DDoc::hintDocument | CPlot3DDoc::hintColouring))
    {
        m_bar.SetPaletteColors(m_palettes ? m_palettes->GetCurrentPalette() : nullptr);
        m_bar.RefreshPalette();
    }
    if (hint & (CPlot3DDoc::hintDocument | CPlot3DDoc::hintCurrentSection))
    {
        if (const CPlotSection* section = m_doc.GetCurrentSection())
        {
            CSVarDescriptor* variable = section->GetScalarVariable();
            ChangeVariable(variable ? variable
                                    : m_doc.GetVariablePart().GetCurrentScalarVariable());
        }
    }
    if (hint & (CPlot3DDoc::hintDocument | CPlot3DDoc::hintUnits |
                CPlot3DDoc::hintShownVariableRange | CPlot3DDoc::hintVariableRange))
    {
        // Needed even after ChangeVariable: the range or the units can change while the variable
        // stays the same, and then ChangeVariable returns early.
        UpdateRanges();
        if (GetSafeHwnd())
            Invalidate(FALSE);
    }
}
