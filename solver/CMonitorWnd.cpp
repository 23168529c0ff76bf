// The monitor window: its layout, the choice and replacement of its view, the view selector,
// the redraw command, its caption and what it leaves behind when it goes.
#include "solver/CMonitorWnd.h"

#include "solver/CMonitorProbeView.h"
#include "solver/CMonitorSteadyView.h"
#include "solver/CMonitorTransientView.h"
#include "solver/run/CMonitorData.h"

#include "foundation/CommandIds.h"

#include "platform/CMutex.h"
#include "platform/CStringTable.h"
#include "platform/window/CDialogTemplate.h"
#include "platform/window/CWinApp.h"
#include "platform/window/WindowMessages.h"

#include <algorithm>

namespace
{
/// The view buttons, left to right, with their string ids ("prompt\nshort text").
constexpr UINT kButtonIds[] = {ID_MONITOR_COPY, ID_MONITOR_PAN, ID_MONITOR_ZOOM, ID_MONITOR_RESET};
/// The selector's entries: "Convergence", "Temperature", "Pressure", "Velocity", each with
/// the variable it shows.
constexpr struct
{
    UINT text;
    int variable;
} kSelectorEntries[] = {{953, -1}, {949, 0}, {950, 1}, {951, 2}};

// Takes the part after the first line break, so "Copy the values\nCopy" gives "Copy". A string
// without a break is returned whole.
CString ShortText(UINT id)
{
    const CString text = LoadResString(id);
    const int split = text.Find('\n');
    return split >= 0 ? text.Mid(split + 1) : text;
}

// Lays the window out as a grid of two rows. The pane spans all six columns of row 0 and takes the
// extra height. Row 1 holds the four buttons in columns 0 to 3 and the selector in column 4.
// Column 5 is empty and takes the extra width, which keeps the controls together at the left.
CDialogTemplate MakeTemplate()
{
    CDialogTemplate tpl;
    tpl.m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    tpl.m_grid.columns = 6;
    tpl.m_grid.growColumns = {5};
    tpl.m_grid.growRows = {0};
    CControlTemplate pane;
    pane.id = static_cast<int>(CMonitorWnd::kPaneId);
    pane.kind = EWndKind::Custom;
    pane.style = WS_CHILD | WS_VISIBLE;
    pane.columnSpan = 6;
    pane.fillWidth = true;
    pane.fillHeight = true;
    pane.size = CSize(160, 120);
    tpl.m_controls.push_back(pane);
    int column = 0;
    for (const UINT id : kButtonIds)
    {
        CControlTemplate button;
        button.id = static_cast<int>(id);
        button.kind = EWndKind::Button;
        button.text = ShortText(id);
        button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
        button.row = 1;
        button.column = column++;
        tpl.m_controls.push_back(button);
    }
    CControlTemplate selector;
    selector.id = static_cast<int>(ID_MONITOR_COMBO);
    selector.kind = EWndKind::ComboBox;
    selector.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST;
    selector.row = 1;
    selector.column = column;
    selector.size = CSize(70, 0);
    tpl.m_controls.push_back(selector);
    return tpl;
}
} // namespace

BEGIN_MESSAGE_MAP(CMonitorWnd, CDialog)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_COMMAND(ID_MONITOR_REDRAW, OnRedraw)
    ON_CBN_SELCHANGE(ID_MONITOR_COMBO, OnSelectorChange)
END_MESSAGE_MAP()

CMonitorWnd::CMonitorWnd(IMonitorWndOwner& owner) : m_owner(owner)
{
}

// DestroyWindow calls the owner to store the placement, so the owner must outlive this object.
CMonitorWnd::~CMonitorWnd()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

// The window keeps the feed rather than the data and asks it at each use, so callers have to
// expect null.
CMonitorData* CMonitorWnd::GetData() const
{
    return m_pFeed ? m_pFeed->GetData() : nullptr;
}

void CMonitorWnd::SetData(CMonitorData* data)
{
    m_pFeed = data ? data->GetFeed() : nullptr;
}

// Creates the window once; a call while it exists just succeeds. CreateIndirect runs OnInitDialog,
// which subclasses the controls and attaches the data before the window is placed and shown.
BOOL CMonitorWnd::CreateMonitor(CWnd* parent)
{
    if (GetSafeHwnd())
        return TRUE;
    // Views left over from an earlier window are deleted here, before a new one is built.
    m_retired.clear();
    if (!CreateIndirect(MakeTemplate(), parent))
        return FALSE;
    m_nViewKind = kViewEmpty;
    UpdateTitle();
    // UpdateTitle destroys the window when its data is not the owner's current data, so the handle
    // has to be tested again.
    if (!GetSafeHwnd())
        return FALSE;
    const WINDOWPLACEMENT placement = m_owner.GetMonitorPlacement();
    // A length of 0 means that no placement was stored; DestroyWindow sets the length when it
    // stores one.
    if (placement.length != 0)
    {
        const auto& r = placement.rcNormalPosition;
        MoveWindow(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    else
    {
        // First shown: at the right of the main window's client area, below its menu bar and
        // tool bars, so that the Solver menu stays within reach during a run.
        CRect place(0, 0, kDefaultSize, kDefaultSize);
        if (CWnd* main = AfxGetMainWnd(); main && main != this && main->GetSafeHwnd())
        {
            CRect client;
            main->GetClientRect(&client);
            main->ClientToScreen(&client);
            // In a narrow main window the right-aligned position would lie left of the client
            // area, so it is held at the client's left edge.
            const int left = std::max(client.left, client.right - kDefaultSize - kDefaultMargin);
            const int top = client.top + kDefaultMargin;
            place = CRect(left, top, left + kDefaultSize, top + kDefaultSize);
        }
        MoveWindow(place.left, place.top, place.Width(), place.Height());
    }
    ShowWindow(SW_SHOW);
    return TRUE;
}

BOOL CMonitorWnd::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (!m_viewSelector.SubclassDlgItem(ID_MONITOR_COMBO, this))
        return FALSE;
    m_viewSelector.ResetContent();
    for (const auto& entry : kSelectorEntries)
    {
        const int index = m_viewSelector.AddString(LoadResString(entry.text));
        // The variable travels with the entry, and -1 survives the cast to DWORD_PTR and back to
        // int. SyncViewSelector also relies on the entries' order: index equals variable plus 1.
        m_viewSelector.SetItemData(index, static_cast<DWORD_PTR>(entry.variable));
    }
    m_viewSelector.SetCurSel(0);

    CWnd* pane = GetDlgItem(static_cast<int>(kPaneId));
    // An empty view takes the pane at once, because SwitchView needs an existing view to replace.
    m_pView = MakeView(kViewEmpty);
    if (!pane || !m_pView->SubclassWindow(pane->GetSafeHwnd()))
        return FALSE;
    m_pCurrentView = m_pView.get();
    m_nViewKind = kViewEmpty;
    m_nVariable = -1;
    ShowToolBar(false);

    SetData(m_owner.GetCurrentMonitorData());
    // From here the data can post to this window; DestroyWindow detaches it again.
    if (CMonitorData* data = GetData())
        data->AttachWindow(this);
    return TRUE;
}

// Builds a view that has no window yet; the caller must subclass the pane with it. An unknown kind
// gives the empty view.
std::unique_ptr<CMonitorView> CMonitorWnd::MakeView(int kind) const
{
    std::unique_ptr<CMonitorView> view;
    switch (kind)
    {
    case kViewInitial:
        view = std::make_unique<CMonitorInitialView>();
        break;
    case kViewSteady:
        view = std::make_unique<CMonitorSteadyView>();
        break;
    case kViewTransient:
        view = std::make_unique<CMonitorTransientView>();
        break;
    case kViewProbe:
        view = std::make_unique<CMonitorProbeView>();
        break;
    default:
        view = std::make_unique<CMonitorEmptyView>();
        break;
    }
    view->SetFrame(const_cast<CMonitorWnd*>(this));
    view->SetReverseWheel(m_owner.IsWheelReversed());
    return view;
}

// Decides by order: no data or no log gives the empty view, then initialising wins over a chosen
// variable, and a chosen variable wins over the kind of run. The mutex is released on return, so
// callers can lock it again for reading.
int CMonitorWnd::ChooseViewKind(const CMonitorData* data, int variable)
{
    if (!data)
        return kViewEmpty;
    CSingleLock lock(&data->GetMutex(), true);
    const int last = data->GetLastLogKind();
    // Before the first run there is no log: the data starts out initialising, but nothing
    // is being initialised yet.
    if (last == 0)
        return kViewEmpty;
    if (data->IsInitialising())
        return kViewInitial;
    if (variable != -1)
        return kViewProbe;
    return last == 1 ? kViewSteady : kViewTransient;
}

// Hands the pane's window from the present view object to a new one. Returns true only if a new
// view took over. It can run inside the old view's paint handler, which is why the old object is
// parked in m_retired instead of being deleted.
bool CMonitorWnd::SwitchView(int kind, int variable)
{
    // Views other than the probe view show no variable, so -1 is stored for them. Without this, a
    // variable chosen during initialisation would never compare equal below and each paint would
    // build a new view.
    if (kind <= kViewTransient)
        variable = -1;
    if (kind == m_nViewKind && variable == m_nVariable)
    {
        SyncViewSelector();
        return false;
    }
    CWnd* pane = GetDlgItem(static_cast<int>(kPaneId));
    if (!pane || !m_pView)
        return false;
    m_nViewKind = kind;
    std::unique_ptr<CMonitorView> view = MakeView(kind);
    view->SetVariable(variable);
    m_nVariable = variable;
    // The old view may be the one whose paint asked for the switch: it gives up the pane
    // now and is deleted at the next switch, when it is no longer at work.
    m_retired.clear();
    const HWND handle = pane->GetSafeHwnd();
    // The old view must clean up while it still has the window, and must let go of the handle
    // before the new view can take it.
    m_pView->OnLeavePane();
    m_pView->UnsubclassWindow();
    if (!view->SubclassWindow(handle))
    {
        (void)m_pView->SubclassWindow(handle);
        return false;
    }
    m_retired.push_back(std::move(m_pView));
    m_pView = std::move(view);
    m_pCurrentView = m_pView.get();
    m_pCurrentView->UpdateProbeList(true, nullptr, true, true);
    ShowToolBar(kind >= kViewSteady);
    // The new view learns its size.
    CRect client;
    m_pCurrentView->GetClientRect(&client);
    // The pane itself keeps its handle, so Windows need not send a size message to the new object.
    // The size is read after ShowToolBar, whose relayout may have changed it.
    m_pCurrentView->SendMessage(
        WM_SIZE, SIZE_RESTORED,
        MAKELPARAM(static_cast<UINT>(client.Width()), static_cast<UINT>(client.Height())));
    SyncViewSelector();
    InvalidateView();
    return true;
}

void CMonitorWnd::SyncViewSelector()
{
    // The flag is set during OnRedraw alone. A switch that comes from a paint or from the user's
    // own choice leaves the selector as it stands.
    if (!m_nSyncingSelector || !m_viewSelector.GetSafeHwnd())
        return;
    const int current = m_viewSelector.GetCurSel();
    if (m_nViewKind == kViewProbe || current == 0)
    {
        // Variable -1 is entry 0, "Convergence", and variable 2 is entry 3, "Velocity".
        const int wanted = m_nVariable + 1;
        if (current != wanted && wanted < m_viewSelector.GetCount())
            m_viewSelector.SetCurSel(wanted);
    }
    else
        m_viewSelector.SetCurSel(0);
}

// Reads the button's own style bit, which is right even while the parent window is still hidden,
// as in OnInitDialog. The first button stands for the whole row, since ShowToolBar changes them
// together.
bool CMonitorWnd::IsToolBarShown() const
{
    const CWnd* button = GetDlgItem(static_cast<int>(kButtonIds[0]));
    return button && (button->GetStyle() & WS_VISIBLE) != 0;
}

void CMonitorWnd::ShowToolBar(bool show)
{
    // Returning early when nothing changes spares a relayout at each switch between views that
    // both have the tool bar.
    if (!GetSafeHwnd() || IsToolBarShown() == show)
        return;
    for (const UINT id : kButtonIds)
        if (CWnd* button = GetDlgItem(static_cast<int>(id)))
            button->ShowWindow(show ? SW_SHOW : SW_HIDE);
    m_viewSelector.ShowWindow(show ? SW_SHOW : SW_HIDE);
    Relayout();
}

void CMonitorWnd::InvalidateView()
{
    if (m_pCurrentView && m_pCurrentView->GetSafeHwnd())
        m_pCurrentView->Invalidate(TRUE);
}

// Called by a view at the start of its paint. It first switches to the view that fits the data's
// present state, so a run that leaves initialisation changes the display at the next paint.
CMonitorData* CMonitorWnd::GetMonitorData(CMonitorView* view)
{
    CMonitorData* data = GetData();
    if (!data || !view || !GetSafeHwnd())
        return nullptr;
    SwitchView(ChooseViewKind(data, view->GetVariable()), view->GetVariable());
    // After a switch the asking view is no longer the current one and gets null, which tells it to
    // stop painting.
    return view == m_pCurrentView ? data : nullptr;
}

void CMonitorWnd::OnRedraw()
{
    CMonitorData* running = m_owner.GetRunningMonitorData();
    if (!running || !GetSafeHwnd())
        return;
    SetData(running);
    // The variable comes from the user's last choice, not from m_nVariable, which falls back to -1
    // when the initial view takes over. This is how a redraw brings a chosen probe plot back once
    // the run has started.
    int variable = -1;
    if (m_nSelectorIndex >= 0 && m_nSelectorIndex < m_viewSelector.GetCount())
        variable = static_cast<int>(m_viewSelector.GetItemData(m_nSelectorIndex));
    // Lets SwitchView move the selector to match the view, even when the view itself does not
    // change.
    m_nSyncingSelector = 1;
    SwitchView(ChooseViewKind(running, variable), variable);
    m_nSyncingSelector = 0;
    InvalidateView();
}

void CMonitorWnd::OnSelectorChange()
{
    m_owner.CountCommandUse(ID_MONITOR_COMBO);
    // Remembered even if the view cannot follow yet. Choosing "Temperature" during initialisation
    // leaves the initial view up, and OnRedraw uses the stored index later.
    m_nSelectorIndex = m_viewSelector.GetCurSel();
    const int variable =
        m_nSelectorIndex >= 0 ? static_cast<int>(m_viewSelector.GetItemData(m_nSelectorIndex)) : -1;
    if (variable == m_nVariable)
        return;
    SwitchView(ChooseViewKind(GetData(), variable), variable);
    InvalidateView();
}

// Sets the caption, and closes the window if the owner's current data is no longer the data shown.
// Callers must therefore check the handle afterwards, as CreateMonitor does.
void CMonitorWnd::UpdateTitle()
{
    if (!GetSafeHwnd())
        return;
    const CString caption = LoadResString(kCaptionId) + " - " + m_owner.GetMonitorCaptionName();
    // Setting the caption only when it differs avoids repainting the title bar for nothing.
    if (GetWindowText() != caption)
        SetWindowText(caption);
    CMonitorData* current = m_owner.GetCurrentMonitorData();
    if (current != GetData())
    {
        m_owner.ClearMonitorShown();
        DestroyWindow();
    }
}

void CMonitorWnd::SetCaseTitle(const CString& text)
{
    if (GetSafeHwnd())
        SetWindowText(LoadResString(kCaptionId) + " - " + text);
}

void CMonitorWnd::UpdateProbeList(CNodeObj* node, bool rebuild, bool redraw)
{
    if (!m_pCurrentView)
        return;
    // A rebuild concerns the whole list, so the node is not passed on. The redraw flag also tells
    // the view whether to adjust its legend.
    if (rebuild)
        m_pCurrentView->UpdateProbeList(true, nullptr, false, redraw);
    else
        m_pCurrentView->UpdateProbeList(false, node, false, redraw);
    if (redraw)
        InvalidateView();
}

void CMonitorWnd::RefreshProbes()
{
    if (m_pCurrentView)
        m_pCurrentView->RefreshProbes();
}

void CMonitorWnd::ReplaceProbe(CNodeObj* oldNode, CNodeObj* newNode)
{
    if (m_pCurrentView)
        m_pCurrentView->ReplaceProbe(oldNode, newNode);
}

void CMonitorWnd::AddProbe(CNodeObj* node)
{
    if (m_pCurrentView)
        m_pCurrentView->AddProbe(node);
}

void CMonitorWnd::OnUpdate(const void* sender, std::uint64_t hints, CObject* object)
{
    (void)sender;
    (void)object;
    // Other hint bits are ignored: 0x41 repaints, 0x3F does not.
    if ((hints & 0x40) && GetSafeHwnd())
        Invalidate(TRUE);
}

BOOL CMonitorWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The view commands belong to the view shown.
    if (m_pCurrentView && m_pCurrentView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CMonitorWnd::OnClose()
{
    m_owner.ClearMonitorShown();
    DestroyWindow();
}

void CMonitorWnd::OnCancel()
{
    // Escape does not close a frame window.
}

// Left empty because the dialog's default would close the window on Enter.
void CMonitorWnd::OnOK()
{
}

void CMonitorWnd::OnSize(UINT type, int cx, int cy)
{
    (void)type;
    (void)cx;
    (void)cy;
    // The views place their drawing by the client size, so the whole view is repainted, not just
    // the uncovered strip.
    InvalidateView();
}

// Undoes what CreateMonitor and OnInitDialog set up, while the handles still exist, and leaves the
// object ready for another CreateMonitor. A second call returns FALSE without touching the stored
// placement.
BOOL CMonitorWnd::DestroyWindow()
{
    if (!GetSafeHwnd())
        return FALSE;
    // The data no longer posts to this window: the data worked on and, should it differ,
    // the current document's.
    for (CMonitorData* data : {GetData(), m_owner.GetCurrentMonitorData()})
        if (data && data->GetWindow() == this)
            data->AttachWindow(nullptr);
    CRect rect;
    // Screen coordinates of the outer frame, which CreateMonitor later passes back to MoveWindow.
    GetWindowRect(&rect);
    WINDOWPLACEMENT placement;
    placement.length = sizeof(WINDOWPLACEMENT);
    placement.showCmd = static_cast<unsigned int>(SW_SHOWNORMAL);
    placement.rcNormalPosition = {rect.left, rect.top, rect.right, rect.bottom};
    m_owner.SetMonitorPlacement(placement);
    if (m_pView)
    {
        m_pView->OnLeavePane();
        if (m_pView->GetSafeHwnd())
            m_pView->UnsubclassWindow();
        // The view object is kept until the next CreateMonitor or this object's end.
        m_retired.push_back(std::move(m_pView));
    }
    m_pCurrentView = nullptr;
    // The selector must be free of its handle, or the next OnInitDialog could not subclass the new
    // combo box.
    if (m_viewSelector.GetSafeHwnd())
        m_viewSelector.UnsubclassWindow();
    // Dropped only now, because the detaching loop above still needed GetData.
    m_pFeed.reset();
    m_nViewKind = kViewEmpty;
    m_nVariable = -1;
    m_nSelectorIndex = -1;
    m_nSyncingSelector = 0;
    return CDialog::DestroyWindow();
}
