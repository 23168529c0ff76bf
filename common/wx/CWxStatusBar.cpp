// CWxStatusBar: a status line on a wxStatusBar.
#include "common/wx/CWxStatusBar.h"

#include "common/IStatusLineContent.h"

#include "platform/wx/WxText.h"

#include "platform/paint/CDC.h"

#include <wx/dcclient.h>
#include <wx/graphics.h>

// Shows text panes as ordinary status bar fields and lays a child window over the one pane the
// status line draws itself. GetDrawnPane decides which pane that is, so text, refresh and
// placement all ask it. Double clicks on either window end in DoubleClickPane. The bar keeps only
// a reference to the line, which must outlive it.
CWxStatusBar::CWxStatusBar(wxWindow* parent, const IStatusLineContent& line, int panes,
                           int minHeight, std::function<void(UINT)> sendCommand)
    : wxStatusBar(parent, wxID_ANY), m_line(line), m_sendCommand(std::move(sendCommand))
{
    SetFieldsCount(panes);
    SetMinHeight(minHeight);
    m_iconPane = new wxWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxFULL_REPAINT_ON_RESIZE);
    m_iconPane->Bind(wxEVT_PAINT, &CWxStatusBar::OnPaintIconPane, this);
    // Mouse events do not travel up to the parent window, so the child has to report double clicks
    // on its pane itself.
    m_iconPane->Bind(wxEVT_LEFT_DCLICK,
                     [this](wxMouseEvent&) { DoubleClickPane(m_line.GetDrawnPane()); });
    Bind(wxEVT_LEFT_DCLICK, &CWxStatusBar::OnDoubleClick, this);
    Bind(wxEVT_SIZE,
         [this](wxSizeEvent& event)
         {
             // Skipping lets the toolkit's own size handling run as well.
             event.Skip();
             PlaceIconPane();
         });
}

void CWxStatusBar::SetPaneWidths(const std::vector<int>& widths)
{
    // The toolkit expects as many widths as there are fields, so the count is set first.
    if (static_cast<int>(widths.size()) != GetFieldsCount())
        SetFieldsCount(static_cast<int>(widths.size()));
    SetStatusWidths(static_cast<int>(widths.size()), widths.data());
    PlaceIconPane();
}

void CWxStatusBar::SetPaneText(int pane, const CString& text)
{
    // The drawn pane takes no text from here; it is repainted and the line draws its present
    // content.
    if (pane == m_line.GetDrawnPane())
    {
        RefreshPane(pane);
        return;
    }
    SetStatusText(ToWx(text), pane);
    // Paints at once, so the text shows even while the caller is busy and no events are handled.
    Update();
}

void CWxStatusBar::RefreshPane(int pane)
{
    if (pane == m_line.GetDrawnPane())
    {
        m_iconPane->Refresh();
        m_iconPane->Update();
    }
}

void CWxStatusBar::PlaceIconPane()
{
    const int pane = m_line.GetDrawnPane();
    // A negative index means that the line draws no pane itself.
    if (pane < 0)
    {
        m_iconPane->Hide();
        return;
    }
    wxRect field;
    if (GetFieldsCount() <= pane || !GetFieldRect(pane, field))
        return;
    // Before the bar has its height (the window manager sizes the frame late) the field
    // is smaller than the bar's borders; the toolkit takes no negative size.
    if (field.width <= 0 || field.height <= 0)
    {
        m_iconPane->Hide();
        return;
    }
    m_iconPane->SetSize(field);
    m_iconPane->Show();
}

void CWxStatusBar::OnPaintIconPane(wxPaintEvent&)
{
    wxPaintDC paint(m_iconPane);
    wxGraphicsContext* graphics = paint.GetGraphicsContext();
    auto* context = graphics ? static_cast<cairo_t*>(graphics->GetNativeContext()) : nullptr;
    if (!context)
        return;
    const wxSize size = m_iconPane->GetClientSize();
    const CRect rect(0, 0, size.x, size.y);
    CDC dc;
    if (!dc.AttachContext(context, rect))
        return;
    m_line.PaintDrawnPane(dc, rect);
    // The cairo context belongs to the paint DC, so it is detached before that goes out of scope.
    dc.DetachContext();
}

void CWxStatusBar::OnDoubleClick(wxMouseEvent& event)
{
    for (int pane = 0; pane < GetFieldsCount(); ++pane)
    {
        wxRect field;
        if (GetFieldRect(pane, field) && field.Contains(event.GetPosition()))
        {
            DoubleClickPane(pane);
            return;
        }
    }
    // A click outside every field is passed on to the toolkit.
    event.Skip();
}

void CWxStatusBar::DoubleClickPane(int pane)
{
    // Command 0 means that the pane has none.
    if (const UINT command = m_line.GetPaneCommand(pane); command != 0 && m_sendCommand)
        m_sendCommand(command);
}
