// CDialog: creation from templates, the modal loop, and the default OK and Cancel.
#include "platform/window/CDialog.h"

#include "platform/window/CDialogTemplate.h"
#include "platform/window/CWinApp.h"
#include "platform/window/CWndPeer.h"
#include "platform/window/IWindowHost.h"

#include <vector>

// Builds a dialog window from a template, initialises its controls and runs it either modeless or
// in the host's modal loop. Create and DoModal both go through CreateFromTemplate, which fills the
// controls and then sends WM_INITDIALOG, so OnInitDialog runs before either returns. OnOK and
// OnCancel finish through EndDialog, which records the result and, if the modal loop is running,
// stops it. The modal flags tie these together and must be set before creation, because a handler
// may end the dialog while it is still being initialised.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnIdOk)
ON_COMMAND(IDCANCEL, OnIdCancel)
ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
ON_MESSAGE(WM_NEXTDLGCTL, HandleNextDlgCtl)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd)
    : m_nIDTemplate(nIDTemplate), m_pParentWnd(pParentWnd)
{
}

// Both a missing template and a malformed one are reported to the user here, so callers only turn
// the null into their own failure value.
const CDialogTemplate* CDialog::GetDialogTemplate()
{
    try
    {
        const CDialogTemplate* tpl = CDialogTemplate::Find(m_nIDTemplate);
        if (!tpl)
            AfxMessageBox(FormatString("The dialog template %u is missing.", m_nIDTemplate),
                          MB_ICONERROR);
        return tpl;
    }
    catch (const CTemplateError& e)
    {
        AfxMessageBox(e.what(), MB_ICONERROR);
        return nullptr;
    }
}

namespace
{
/// Puts the template's list texts into combo and list boxes and gives spin buttons that
/// ask for it the control before them as buddy.
void InitControls(CWndPeer& dialog)
{
    std::vector<CWndPeer*> controls;
    dialog.CollectControls(controls);
    CWndPeer* previous = nullptr;
    for (CWndPeer* control : controls)
    {
        if (control->GetKind() == EWndKind::Spin && (control->GetStyle() & UDS_AUTOBUDDY) &&
            previous)
            control->SetBuddy(previous);
        // Updated for every control, so the buddy is whatever directly precedes the spin button in
        // collection order.
        previous = control;
    }
}
} // namespace

BOOL CDialog::CreateFromTemplate(const CDialogTemplate& tpl, CWnd* pParentWnd)
{
    // One object holds one window at a time; a dialog that was only hidden still has its handle
    // and is refused here.
    if (m_hWnd)
        return FALSE;
    const bool child = tpl.IsChild() || m_bChildWindow;
    CWnd* parent = pParentWnd ? pParentWnd : m_pParentWnd;
    // Only a top-level dialog falls back to the main window; a child without a parent peer fails
    // below.
    if (!parent && !child)
        parent = AfxGetMainWnd();
    m_pParentWnd = parent;
    CWndPeer* parentPeer = parent ? parent->GetPeer() : nullptr;
    if (child && !parentPeer)
        return FALSE;
    std::unique_ptr<CWndPeer> peer =
        TRegistry<IWindowHost>::Get().CreateDialogWindow(tpl, parentPeer, child);
    if (!peer)
        return FALSE;
    AttachOwnedPeer(std::move(peer));
    // Lists are filled and buddies set before WM_INITDIALOG, so OnInitDialog can already select
    // rows.
    for (const CControlTemplate* c : tpl.AllControls())
    {
        if (c->items.empty())
            continue;
        if (CWndPeer* control = GetPeer()->FindChild(c->id))
        {
            for (const CString& item : c->items)
                control->InsertRow(-1, item);
        }
    }
    InitControls(*GetPeer());
    // Kept in a local because a WM_INITDIALOG handler may destroy the window, after which m_hWnd
    // can no longer identify it.
    const HWND self = m_hWnd;
    SendMessage(WM_INITDIALOG);
    if (!IsWindow(self))
        return FALSE;
    if ((tpl.m_style & WS_VISIBLE) && !m_bModal)
        ShowWindow(SW_SHOW);
    return TRUE;
}

LRESULT CDialog::HandleInitDialog(WPARAM wParam, LPARAM lParam)
{
    (void)wParam;
    (void)lParam;
    const HWND self = m_hWnd;
    const BOOL setFocus = OnInitDialog();
    // FALSE from OnInitDialog means the handler has placed the focus itself, so the default is
    // skipped.
    if (!setFocus || !IsWindow(self))
        return setFocus;
    // The default focus: the first control that can take it.
    for (HWND h : GetControls())
    {
        CWndPeer* peer = CWndPeer::FromHandle(h);
        if (peer && (peer->GetStyle() & WS_TABSTOP) && peer->IsEnabled() && peer->IsVisible())
        {
            GotoDlgCtrl(peer->GetWnd());
            break;
        }
    }
    return setFocus;
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    m_nIDTemplate = nIDTemplate;
    const CDialogTemplate* tpl = GetDialogTemplate();
    return tpl ? CreateFromTemplate(*tpl, pParentWnd) : FALSE;
}

BOOL CDialog::CreateIndirect(const CDialogTemplate& tpl, CWnd* pParentWnd)
{
    return CreateFromTemplate(tpl, pParentWnd);
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    const CDialogTemplate* tpl = GetDialogTemplate();
    if (!tpl)
        return -1;
    // Set before creation, since OnInitDialog may call EndDialog, which reads m_bModal to choose
    // between recording a modal end and hiding the window.
    m_bModal = TRUE;
    m_bModalEnded = false;
    m_nModalResult = -1;
    if (!CreateFromTemplate(*tpl, m_pParentWnd))
    {
        m_bModal = FALSE;
        // If initialisation ended the dialog and also destroyed its window, the result given to
        // EndDialog is still returned; a plain creation failure gives -1.
        return m_bModalEnded ? m_nModalResult : -1;
    }
    // An EndDialog(IDOK) inside OnInitDialog skips the loop altogether, and DoModal returns IDOK.
    if (!m_bModalEnded && GetPeer())
    {
        m_bInModalLoop = true;
        const int result = TRegistry<IWindowHost>::Get().RunModalLoop(*GetPeer());
        m_bInModalLoop = false;
        // The loop's own result counts only when it stopped without EndDialog.
        if (!m_bModalEnded)
            m_nModalResult = result;
    }
    DestroyWindow();
    m_bModal = FALSE;
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult)
{
    m_nModalResult = nResult;
    if (m_bModal)
    {
        m_bModalEnded = true;
        // The window is not destroyed here; DoModal does that once the loop has returned.
        if (m_bInModalLoop && GetPeer())
            TRegistry<IWindowHost>::Get().EndModalLoop(*GetPeer(), nResult);
        return;
    }
    // A modeless dialog is only hidden, so its window and control contents live on until it is
    // destroyed.
    ShowWindow(SW_HIDE);
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // When the exchange fails the dialog stays open and no result is recorded.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL CDialog::MoveOntoControl(CWnd* pHost, int nPlaceholderID)
{
    CWnd* placeholder = pHost ? pHost->GetDlgItem(nPlaceholderID) : nullptr;
    if (!placeholder || !GetPeer())
        return FALSE;
    TRegistry<IWindowHost>::Get().PlaceOver(*GetPeer(), *placeholder->GetPeer());
    return TRUE;
}

void CDialog::Relayout()
{
    if (CWndPeer* peer = GetPeer())
        TRegistry<IWindowHost>::Get().Relayout(*peer);
}

// Moves the focus in one of two ways: with a nonzero low word in lParam, wParam is the handle of
// the control to focus; otherwise wParam 0 means the next tab stop and any other value the
// previous one.
LRESULT CDialog::HandleNextDlgCtl(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(lParam))
    {
        GotoDlgCtrl(CWnd::FromHandle(reinterpret_cast<HWND>(wParam)));
        return 0;
    }
    CWndPeer* peer = GetPeer();
    if (!peer)
        return 0;
    std::vector<CWndPeer*> controls;
    peer->CollectControls(controls);
    std::vector<CWnd*> stops;
    // Where the focus is: on the stop `at`, or (`onStop` false) before the stop `at`.
    int at = -1;
    bool onStop = false;
    CWnd* focus = CWnd::GetFocus();
    for (CWndPeer* control : controls)
    {
        CWnd* wnd = control->GetWnd();
        if (!wnd)
            continue;
        const bool stop =
            (control->GetStyle() & WS_TABSTOP) && control->IsVisible() && control->IsEnabled();
        // The control that has the focus, or the innermost one that holds it (a grid with
        // its cell editor, not the group box around both): the last in depth-first order.
        if (focus && (focus->GetSafeHwnd() == control->GetHandle() || wnd->IsChild(focus)))
        {
            // The size before the push is this control's own index if it is a stop, or else the
            // index of the first stop after it.
            at = static_cast<int>(stops.size());
            onStop = stop;
        }
        if (stop)
            stops.push_back(wnd);
    }
    if (stops.empty())
        return 0;
    const int n = static_cast<int>(stops.size());
    int next = 0;
    // Both directions wrap. With 4 stops and the focus on stop 3, next is (3 + 1) % 4 = 0; from
    // stop 0, previous is (0 - 1 + 4) % 4 = 3. With the focus between stops 1 and 2, at is 2, so
    // next gives 2 and previous gives 1. If no control holds the focus, the move starts at the
    // first or last stop.
    if (at < 0)
        next = wParam == 0 ? 0 : n - 1;
    else if (wParam == 0)
        next = (onStop ? at + 1 : at) % n;
    else
        next = (at - 1 + n) % n;
    GotoDlgCtrl(stops[static_cast<std::size_t>(next)]);
    return 0;
}
