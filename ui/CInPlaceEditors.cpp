// In-place cell editors: end keys, focus loss and the common end-of-edit rule.
#include "ui/CInPlaceEditors.h"

#include "platform/window/CDialog.h"
#include "platform/window/IWindowHost.h"

BEGIN_MESSAGE_MAP(CInPlaceTextBox, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CInPlaceComboBox, CComboBox)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
    ON_CONTROL_REFLECT_EX(CBN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CDialogCallButton, CButton)
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
    ON_WM_KEYDOWN()
    ON_WM_KILLFOCUS()
    ON_WM_GETDLGCODE()
END_MESSAGE_MAP()

namespace
{
/// The common end of an edit: with no listener, or one that agrees, the editor forgets its
/// listener and destroys its window, which deletes the object. FALSE leaves it open and
/// unchanged. While the listener is being asked, and from the moment the editor goes, further
/// ends are ignored: the focus loss when the listener moves the focus away, and the one that
/// hiding the editor causes when it still has the focus (the listener left it there), would
/// otherwise destroy the editor a second time under the first call.
template <class Editor, class Listener, class Ask>
void EndInPlaceEdit(Editor& editor, Listener*& listener, bool& ending, Ask ask)
{
    if (ending)
        return;
    ending = true;
    if (listener && !ask(*listener))
    {
        ending = false;
        return;
    }
    listener = nullptr;
    editor.DestroyWindow();
}
} // namespace

// ---- Edit box ------------------------------------------------------------------------------

CInPlaceTextBox* CInPlaceTextBox::CreateInCell(CWnd* pParent, const CRect& rect,
                                               ICompletionListener* pListener, UINT nID)
{
    auto* box = new CInPlaceTextBox;
    box->m_pListener = pListener;
    if (!box->Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, rect, pParent, nID))
    {
        delete box;
        return nullptr;
    }
    return box;
}

CInPlaceTextBox::~CInPlaceTextBox() = default;

void CInPlaceTextBox::PostNcDestroy()
{
    delete this;
}

UINT CInPlaceTextBox::OnGetDlgCode()
{
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void CInPlaceTextBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    m_nLastKey = static_cast<int>(nChar);
    m_nLastKeyFlags = static_cast<int>(nFlags);
    if (m_bAccepting)
    {
        switch (nChar)
        {
        case VK_TAB:
        case VK_UP:
        case VK_DOWN:
            EndEdit(kEditEndTab);
            return;
        case VK_RETURN:
            EndEdit(kEditEndEnter);
            return;
        case VK_ESCAPE:
            EndEdit(kEditEndEscape);
            return;
        default:
            break;
        }
    }
    Default();
}

void CInPlaceTextBox::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    if (m_bAccepting)
        EndEdit(kEditEndFocusLost);
}

void CInPlaceTextBox::EndEdit(int reason)
{
    EndInPlaceEdit(*this, m_pListener, m_bEnding,
                   [&](ICompletionListener& listener)
                   { return listener.OnEditEnd(reason, this, m_nLastKeyFlags); });
}

// ---- Drop-down list ------------------------------------------------------------------------

CInPlaceComboBox* CInPlaceComboBox::CreateInCell(CWnd* pParent, const CRect& rect,
                                                 ICompletionListener* pListener)
{
    auto* combo = new CInPlaceComboBox;
    combo->m_pListener = pListener;
    if (!combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST, rect, pParent, 1))
    {
        delete combo;
        return nullptr;
    }
    combo->m_droppedRect = rect;
    pParent->ClientToScreen(&combo->m_droppedRect);
    return combo;
}

CInPlaceComboBox::~CInPlaceComboBox() = default;

void CInPlaceComboBox::PostNcDestroy()
{
    delete this;
}

UINT CInPlaceComboBox::OnGetDlgCode()
{
    return DLGC_WANTARROWS | DLGC_WANTALLKEYS;
}

void CInPlaceComboBox::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    m_nSelection = GetCurSel();
    switch (nChar)
    {
    case VK_TAB:
        EndEdit(kEditEndTab);
        return;
    case VK_RETURN:
        EndEdit(kEditEndEnter);
        return;
    case VK_ESCAPE:
        EndEdit(kEditEndEscape);
        return;
    default:
        Default();
        return;
    }
}

void CInPlaceComboBox::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    m_nSelection = GetCurSel();
    EndEdit(kEditEndFocusLost);
}

BOOL CInPlaceComboBox::OnCloseUp()
{
    // Only a list closed on an item ends the edit: the pointer is then over the box or its
    // list. A list closed by a click elsewhere waits for the focus to leave.
    CPoint cursor;
    GetCursorPos(&cursor);
    CRect box;
    GetWindowRect(&box);
    if (box.PtInRect(cursor) || m_droppedRect.PtInRect(cursor))
    {
        m_nSelection = GetCurSel();
        EndEdit(kEditEndEnter);
    }
    return TRUE;
}

void CInPlaceComboBox::EndEdit(int reason)
{
    EndInPlaceEdit(*this, m_pListener, m_bEnding,
                   [&](ICompletionListener& listener) { return listener.OnEditEnd(reason, this); });
}

// ---- Dialog-call button --------------------------------------------------------------------

CDialogCallButton* CDialogCallButton::CreateInCell(CWnd* pParent, const CRect& rect,
                                                   ICompletionListener* pListener, CDialog* pDialog)
{
    auto* button = new CDialogCallButton;
    button->m_pListener = pListener;
    button->m_pDialog = pDialog;
    if (!button->Create("...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, rect, pParent,
                        static_cast<UINT>(kControlId)))
    {
        delete button;
        return nullptr;
    }
    return button;
}

CDialogCallButton::~CDialogCallButton() = default;

void CDialogCallButton::PostNcDestroy()
{
    delete this;
}

UINT CDialogCallButton::OnGetDlgCode()
{
    return DLGC_WANTALLKEYS;
}

BOOL CDialogCallButton::OnClicked()
{
    m_bDialogOpen = TRUE;
    m_nDialogResult = m_pDialog ? static_cast<int>(m_pDialog->DoModal()) : IDCANCEL;
    m_bDialogOpen = FALSE;
    EndEdit(kEditEndEscape);
    return TRUE;
}

void CDialogCallButton::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    (void)nRepCnt;
    (void)nFlags;
    if (nChar == VK_TAB || nChar == VK_ESCAPE)
    {
        EndEdit(kEditEndFocusLost);
        return;
    }
    Default();
}

void CDialogCallButton::OnKillFocus(CWnd* pNewWnd)
{
    (void)pNewWnd;
    // The open dialog takes the focus itself.
    if (!m_bDialogOpen)
        EndEdit(kEditEndFocusLost);
}

void CDialogCallButton::EndEdit(int reason)
{
    EndInPlaceEdit(*this, m_pListener, m_bEnding,
                   [&](ICompletionListener& listener) { return listener.OnEditEnd(reason, this); });
}
