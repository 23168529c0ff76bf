// CPropertySheetWithControls: a property sheet with its own buttons along the bottom.
#include "ui/CPropertySheetWithControls.h"

#include "platform/CStringTable.h"

// Collects button ids and captions through AddButtons, puts them into a copy of the sheet's dialog
// template in GetDialogTemplate, and in OnInitDialog ties the resulting windows to CButton objects
// and places them. AddButtons and SetButtonSize therefore have to run before the sheet opens. The
// three vectors run in parallel: index i means the same button in each, and m_nButtons is their
// common length.
IMPLEMENT_DYNAMIC(CPropertySheetWithControls, CPropertySheet)

CPropertySheetWithControls::CPropertySheetWithControls(UINT nIDCaption, CWnd* pParentWnd,
                                                       UINT iSelectPage)
    : CPropertySheet(LoadResString(nIDCaption), pParentWnd, iSelectPage)
{
}

CPropertySheetWithControls::CPropertySheetWithControls(const CString& caption, CWnd* pParentWnd,
                                                       UINT iSelectPage)
    : CPropertySheet(caption, pParentWnd, iSelectPage)
{
}

void CPropertySheetWithControls::AddButtons(int n, const int* ids, const char* const* captions)
{
    // A null array adds nothing. New buttons go behind those of earlier calls: calls with 2 and
    // then 3 ids give indexes 0 to 4.
    for (int i = 0; i < n && ids && captions; ++i)
    {
        m_buttons.push_back(std::make_unique<CButton>());
        m_ids.push_back(ids[i]);
        m_captions.push_back(captions[i]);
    }
    m_nButtons = static_cast<int>(m_buttons.size());
}

void CPropertySheetWithControls::SetButtonSize(int width, int height, int spacing)
{
    m_nButtonWidth = width;
    m_nButtonHeight = height;
    m_nSpacing = spacing;
}

CButton* CPropertySheetWithControls::GetButton(int i) const
{
    return i >= 0 && i < m_nButtons ? m_buttons[static_cast<std::size_t>(i)].get() : nullptr;
}

const CDialogTemplate* CPropertySheetWithControls::GetDialogTemplate()
{
    const CDialogTemplate* sheet = CPropertySheet::GetDialogTemplate();
    if (!sheet)
        return nullptr;
    // Copying into a member leaves the base template unchanged and keeps the returned pointer
    // valid after the call. Each call starts again from the base, so the buttons are not added
    // twice.
    m_withButtons = *sheet;
    // Left to right in the row, so the last one added comes first and button 0 ends rightmost.
    int column = static_cast<int>(m_withButtons.m_buttons.size());
    for (int i = m_nButtons - 1; i >= 0; --i)
    {
        CControlTemplate button;
        button.id = m_ids[static_cast<std::size_t>(i)];
        button.kind = EWndKind::Button;
        button.text = m_captions[static_cast<std::size_t>(i)];
        button.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        // With 3 buttons in the base template and 2 of ours, button 1 gets column 3 and button 0
        // column 4.
        button.column = column++;
        m_withButtons.m_buttons.push_back(button);
    }
    return &m_withButtons;
}

BOOL CPropertySheetWithControls::OnInitDialog()
{
    CPropertySheet::OnInitDialog();
    if (!IsModal())
    {
        // A modeless sheet has no row of standard buttons: make room for ours.
        CRect window;
        GetWindowRect(&window);
        // With the default sizes the window grows by 14 + 8 + 23 - 6 = 39 pixels.
        window.bottom += m_nMargin + m_nSpacing + m_nButtonHeight - 6;
        MoveWindow(window);
    }
    else
    {
        for (const int id :
             {static_cast<int>(IDOK), static_cast<int>(IDCANCEL), ID_APPLY_NOW, IDHELP})
        {
            if (CWnd* button = GetDlgItem(id))
                button->ShowWindow(SW_HIDE);
        }
    }
    // Read after the resize above, so that the row lines up with the new bottom edge.
    CRect client;
    GetClientRect(&client);
    for (int i = 0; i < m_nButtons; ++i)
    {
        CButton& button = *m_buttons[static_cast<std::size_t>(i)];
        if (!button.GetSafeHwnd())
            button.SubclassDlgItem(static_cast<UINT>(m_ids[static_cast<std::size_t>(i)]), this);
        // With the default sizes and a client area 400 wide, button 0 spans x 311 to 386 and
        // button 1 spans 228 to 303.
        const int right = client.right - m_nMargin - i * (m_nButtonWidth + m_nSpacing);
        const int bottom = client.bottom - m_nMargin;
        button.MoveWindow(right - m_nButtonWidth, bottom - m_nButtonHeight, m_nButtonWidth,
                          m_nButtonHeight);
    }
    return TRUE;
}
