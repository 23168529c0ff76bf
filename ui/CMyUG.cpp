// CMyUG: notifications forwarded to the dialog's sink; cells edited in place.
#include "ui/CMyUG.h"

#include "platform/Cp1252.h"

#include <string>

IMPLEMENT_DYNAMIC(CMyUG, CGridCtrl)

BEGIN_MESSAGE_MAP(CMyUG, CGridCtrl)
    ON_WM_GETDLGCODE()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace
{
/// The UTF-8 text of one typed character.
CString Utf8Of(UINT ch)
{
    std::string out;
    AppendUtf8(out, static_cast<char32_t>(ch));
    return CString(out);
}
} // namespace

CMyUG::CMyUG() = default;

CMyUG::~CMyUG() = default;

void CMyUG::OnClick(const CGridClick& click)
{
    if (m_pHelper)
        m_pHelper->OnClick(click);
}

void CMyUG::OnDoubleClick(const CGridClick& click)
{
    if (m_pHelper)
        m_pHelper->OnDoubleClick(click);
}

void CMyUG::OnGridKeyDown(UINT* vcKey)
{
    if (!m_pHelper)
        return;
    if (*vcKey == VK_TAB)
    {
        if (GetKeyState(VK_SHIFT) < 0)
            m_pHelper->OnTabBackward();
        else
            m_pHelper->OnTabForward();
        return;
    }
    m_pHelper->OnKeyDown(vcKey);
}

void CMyUG::OnCharDown(UINT* vcKey)
{
    if (m_pHelper)
        m_pHelper->OnCharDown(vcKey);
}

void CMyUG::OnCellChange(const CGridCellChange& change)
{
    if (m_pHelper)
        m_pHelper->OnCellChange(change);
}

UINT CMyUG::OnGetDlgCode()
{
    const UINT wanted = DLGC_WANTARROWS | DLGC_WANTALLKEYS;
    // An in-place editor of a cell wants every key; so does the grid itself.
    CWnd* focus = CWnd::GetFocus();
    if (focus && focus != this && IsChild(focus))
        return wanted;
    return CGridCtrl::OnGetDlgCode() | wanted;
}

void CMyUG::OnDestroy()
{
    // The editor goes with the grid's children; what it holds is dropped, not committed.
    m_pEditor = nullptr;
}

BOOL CMyUG::StartEdit(UINT key)
{
    CRect cell;
    if (m_pEditor || !GetCellRect(GetCurrentCol(), GetCurrentRow(), &cell))
        return FALSE;
    CInPlaceTextBox* editor = CInPlaceTextBox::CreateInCell(this, cell, this, kEditorId);
    if (!editor)
        return FALSE;
    m_pEditor = editor;
    m_editCol = GetCurrentCol();
    m_editRow = GetCurrentRow();
    // Focus first: an entry that gets the focus may select all it holds.
    editor->SetFocus();
    if (key >= 0x20 && key != 0x7F)
    {
        const CString typed = Utf8Of(key);
        editor->SetWindowText(typed);
        editor->SetSel(typed.GetLength(), typed.GetLength());
    }
    else
    {
        editor->SetWindowText(QuickGetText(m_editCol, m_editRow));
        editor->SetSel(0, -1);
    }
    return TRUE;
}

BOOL CMyUG::OnEditEnd(int reason, CInPlaceTextBox* editor, int keyFlags)
{
    (void)keyFlags;
    // A focus change this grid makes while it ends an edit reaches the editor again; the
    // outer call closes it.
    if (editor != m_pEditor)
        return FALSE;
    const bool cancelled = reason == kEditEndEscape;
    const CString text = editor->GetWindowText();
    if (!OnEditFinish(m_editCol, m_editRow, text, cancelled ? TRUE : FALSE))
        return FALSE;
    m_pEditor = nullptr;
    if (!cancelled)
        QuickSetText(m_editCol, m_editRow, text);
    if (reason == kEditEndFocusLost)
        return TRUE;
    // The keys that end an edit go on as the grid's: Up and Down move, Tab leaves the grid.
    const HWND self = m_hWnd;
    SetFocus();
    if (IsWindow(self) && reason == kEditEndTab)
    {
        UINT key = static_cast<UINT>(editor->GetLastKey());
        OnGridKeyDown(&key);
        if (IsWindow(self) && key != 0 && key != VK_TAB)
            MoveByKey(key);
    }
    return TRUE;
}
