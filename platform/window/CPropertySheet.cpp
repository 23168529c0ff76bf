// CPropertySheet: the frame template, page activation and the OK / Apply / Cancel protocol.
#include "platform/window/CPropertySheet.h"

#include "platform/window/CPropertyPage.h"
#include "platform/window/CTabCtrl.h"

#include <algorithm>

namespace
{
// Runs a set of pages inside one dialog, as tabs or as a wizard. GetDialogTemplate builds the
// frame, OnInitDialog creates the page windows, and page changes end in ActivatePage, which does
// not ask the old page to let go; callers do that first where it is needed. OK and Cancel raise
// m_nButtonDepth while pages run, EndDialog sets m_bEnded, and FinishButton destroys a modeless
// window when the depth is back at zero. A page's index in m_pages also serves as its tab index.
struct TSheetButton
{
    int id;
    const char* text;
    bool show;
};

/// The sheet's buttons along the bottom, in order; `defaultId` is the default button.
void AddButtons(CDialogTemplate& frame, std::initializer_list<TSheetButton> buttons, int defaultId)
{
    int column = 0;
    for (const TSheetButton& b : buttons)
    {
        CControlTemplate button;
        button.id = b.id;
        button.kind = EWndKind::Button;
        button.text = b.text;
        // A button with show false is still created, just without WS_VISIBLE, so that
        // ShowWizardButtons can find Finish by id and show it later.
        button.style = WS_CHILD | WS_TABSTOP | (b.show ? WS_VISIBLE : 0) |
                       (b.id == defaultId ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        button.column = column++;
        frame.m_buttons.push_back(button);
    }
}
} // namespace

IMPLEMENT_DYNAMIC(CPropertySheet, CDialog)

BEGIN_MESSAGE_MAP(CPropertySheet, CDialog)
    ON_COMMAND(ID_APPLY_NOW, OnApplyNow)
    ON_COMMAND(ID_WIZBACK, OnWizardBack)
    ON_COMMAND(ID_WIZNEXT, OnWizardNext)
    ON_COMMAND(ID_WIZFINISH, OnWizardFinish)
    ON_NOTIFY(TCN_SELCHANGING, AFX_IDC_TAB_CONTROL, OnTabChanging)
    ON_NOTIFY(TCN_SELCHANGE, AFX_IDC_TAB_CONTROL, OnTabChanged)
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet(const CString& caption, CWnd* pParentWnd, UINT iSelectPage)
    : CDialog(0, pParentWnd), m_strCaption(caption), m_nStartPage(iSelectPage)
{
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Null and a page already in the list are ignored, so a page has one index at most.
    if (!pPage || GetPageIndex(pPage) >= 0)
        return;
    pPage->m_pSheet = this;
    m_pages.push_back(pPage);
    // Without a window the page is just recorded; OnInitDialog creates it when the sheet opens.
    if (!m_hWnd)
        return;
    // A page added to an open sheet gets its window and tab at once.
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
    if (pPage->Create(pPage->GetTemplateId(), this))
    {
        const int index = tab->InsertItem(GetPageCount() - 1, pPage->GetCaption());
        tab->AttachPage(index, pPage);
        if (index != m_nActive)
            pPage->ShowWindow(SW_HIDE);
    }
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    CPropertyPage* page = m_pages[static_cast<size_t>(nPage)];
    if (m_hWnd)
    {
        if (nPage == m_nActive)
        {
            // Cleared first so that ActivatePage sees no old page to hide. The leaving page is not
            // asked through OnKillActive.
            m_nActive = -1;
            // The neighbour is chosen while the leaving page is still in the list, so the old
            // numbering applies. Removing active page 0 activates 1, which the decrement at the
            // end turns into 0; removing active page 2 activates 1, which stays 1.
            if (GetPageCount() > 1)
                ActivatePage(nPage == 0 ? 1 : nPage - 1);
        }
        if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL)))
            tab->DeleteItem(nPage);
        page->DestroyWindow();
    }
    page->m_pSheet = nullptr;
    m_pages.erase(m_pages.begin() + nPage);
    if (m_nActive > nPage)
        --m_nActive;
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    return nPage >= 0 && nPage < GetPageCount() ? m_pages[static_cast<size_t>(nPage)] : nullptr;
}

int CPropertySheet::GetPageIndex(const CPropertyPage* pPage) const
{
    // A null or unknown page gives -1, which SetActivePage and RemovePage reject as out of range.
    auto it = std::find(m_pages.begin(), m_pages.end(), pPage);
    return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    // Before the window exists the start page stands in for the active one; a start index past the
    // end gives null.
    if (m_hWnd)
        return GetPage(m_nActive);
    return GetPage(static_cast<int>(m_nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    return m_hWnd ? m_nActive : static_cast<int>(m_nStartPage);
}

const CDialogTemplate* CPropertySheet::GetDialogTemplate()
{
    // Rebuilt from nothing on each call, so the title, wizard flag and modeless flags in force now
    // are used and the controls are not added twice. The returned pointer leads to this member and
    // its contents change with the next call.
    m_frame = CDialogTemplate();
    m_frame.m_id = 0;
    m_frame.m_caption = m_strCaption;
    m_frame.m_style = WS_POPUP | WS_CAPTION | WS_SYSMENU;
    m_frame.m_grid.growColumns = {0};
    m_frame.m_grid.growRows = {0};
    CControlTemplate tab;
    tab.id = AFX_IDC_TAB_CONTROL;
    tab.kind = EWndKind::Tab;
    tab.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (IsWizardMode() ? TCS_PAGESONLY : 0);
    tab.fillWidth = tab.fillHeight = true;
    m_frame.m_controls.push_back(tab);
    // A wizard gets its own row of buttons with Finish hidden at first. Otherwise a modal sheet
    // gets OK, Cancel, Apply and Help, and a modeless one gets the row just when
    // m_bModelessButtons is set, with Apply and Help hidden.
    if (IsWizardMode())
        AddButtons(m_frame,
                   {{ID_WIZBACK, "< &Back", true},
                    {ID_WIZNEXT, "&Next >", true},
                    {ID_WIZFINISH, "&Finish", false},
                    {IDCANCEL, "Cancel", true},
                    {IDHELP, "Help", (m_psh.dwFlags & PSH_HASHELP) != 0}},
                   ID_WIZNEXT);
    else if (!m_bModeless || m_bModelessButtons)
        AddButtons(m_frame,
                   {{IDOK, "OK", true},
                    {IDCANCEL, "Cancel", true},
                    {ID_APPLY_NOW, "&Apply", !m_bModeless && !(m_psh.dwFlags & PSH_NOAPPLYNOW)},
                    {IDHELP, "Help", !m_bModeless && (m_psh.dwFlags & PSH_HASHELP) != 0}},
                   IDOK);
    return &m_frame;
}

BOOL CPropertySheet::CreateSheet(CWnd* pParentWnd, BOOL bWithButtons)
{
    // The flags must be set before GetDialogTemplate runs, since it picks the buttons from them.
    m_bModeless = true;
    m_bModelessButtons = bWithButtons != FALSE;
    m_bEnded = false;
    const CDialogTemplate* tpl = GetDialogTemplate();
    if (!tpl)
        return FALSE;
    // The template made for this sheet is shown, whichever one that is: a sheet with
    // controls of its own builds a template apart from the frame's, and one made hidden held
    // its command open with nothing on the screen.
    CDialogTemplate shown = *tpl;
    shown.m_style |= WS_VISIBLE;
    return CreateIndirect(shown, pParentWnd);
}

BOOL CPropertySheet::OnInitDialog()
{
    // Left over from an earlier run, a true m_bEnded would stop the loops in Apply and OnCancel
    // before the first page.
    m_bEnded = false;
    m_nButtonDepth = 0;
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
    for (int i = 0; i < GetPageCount(); ++i)
    {
        CPropertyPage* page = m_pages[static_cast<size_t>(i)];
        // Each run starts with the page counted as not shown, even if an earlier run showed it;
        // Apply, OnCancel and QuerySiblings depend on this.
        page->m_bFirstSetActive = true;
        if (!page->Create(page->GetTemplateId(), this))
            continue;
        tab->InsertItem(i, page->GetCaption());
        tab->AttachPage(i, page);
        page->ShowWindow(SW_HIDE);
    }
    if (CWnd* apply = GetDlgItem(ID_APPLY_NOW))
        apply->EnableWindow(FALSE);
    ShowWizardButtons();
    // No page is active yet, so ActivatePage must not take an index from an earlier run for the
    // old page.
    m_nActive = -1;
    // The start index is held to the last page: with 3 pages and a start of 7, page 2 opens.
    if (GetPageCount() > 0)
        ActivatePage(std::min(static_cast<int>(m_nStartPage), GetPageCount() - 1));
    Relayout();
    return TRUE;
}

void CPropertySheet::ActivatePage(int nPage)
{
    CPropertyPage* page = GetPage(nPage);
    // A page whose window could not be created is refused here, and the current page stays active.
    if (!page || !page->m_hWnd)
        return;
    if (CPropertyPage* old = GetPage(m_nActive); old && old != page)
        old->ShowWindow(SW_HIDE);
    // Set before OnSetActive, so a page calling back into the sheet from there already finds
    // itself active.
    m_nActive = nPage;
    if (auto* tab = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL)))
        tab->SetCurSel(nPage);
    page->ShowWindow(SW_SHOW);
    page->OnSetActive();
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return FALSE;
    // With no window yet the choice is kept as the start page, which OnInitDialog activates.
    if (!m_hWnd)
    {
        m_nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    // Choosing the page already active succeeds without saving or validating its fields.
    if (nPage == m_nActive)
        return TRUE;
    if (CPropertyPage* current = GetPage(m_nActive); current && !current->OnKillActive())
        return FALSE;
    ActivatePage(nPage);
    return TRUE;
}

void CPropertySheet::OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    // A TRUE result makes the tab control keep its current tab, so a page whose fields do not
    // validate stays in front.
    CPropertyPage* current = GetPage(m_nActive);
    *pResult = current && !current->OnKillActive() ? TRUE : FALSE;
}

void CPropertySheet::OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult)
{
    (void)pNMHDR;
    *pResult = 0;
    auto* tab = static_cast<CTabCtrl*>(GetDlgItem(AFX_IDC_TAB_CONTROL));
    // The old page already agreed in OnTabChanging, so it is not asked a second time here.
    if (tab)
        ActivatePage(tab->GetCurSel());
}

BOOL CPropertySheet::Apply()
{
    // The active page validates before any page applies, so bad input there leaves all pages
    // unapplied.
    if (CPropertyPage* current = GetPage(m_nActive); current && !current->OnKillActive())
        return FALSE;
    // A page may end the sheet from its OnOK; the pages after it are then not asked.
    for (std::size_t i = 0; i < m_pages.size() && !m_bEnded; ++i)
    {
        CPropertyPage* page = m_pages[i];
        // A page never shown in this run is skipped. When a page refuses, those before it have
        // already applied and are not undone.
        if (page->m_hWnd && !page->m_bFirstSetActive && !page->OnApply())
        {
            // This goes through OnKillActive of the current page again, and the refusing page
            // comes forward if that agrees.
            SetActivePage(page);
            return FALSE;
        }
    }
    // The default OnApply clears the page's modified flag without telling the sheet, so the button
    // is brought up to date here.
    UpdateApplyButton();
    return TRUE;
}

void CPropertySheet::OnOK()
{
    // While the depth is above zero, EndDialog called from a page leaves a modeless window
    // standing, so the loop in Apply does not lose its sheet.
    ++m_nButtonDepth;
    // If a page has already ended the sheet, its result stands and is not replaced by IDOK.
    if (Apply() && !m_bEnded)
        EndDialog(IDOK);
    FinishButton();
}

// Pairs with the increment in OnOK and OnCancel. When one handler runs inside another the depth
// goes from 2 to 1 and the window stays; the outer call brings it to 0 and destroys it. Callers
// must not touch the sheet afterwards.
void CPropertySheet::FinishButton()
{
    // The window goes last: a modeless sheet may delete itself on the way.
    if (--m_nButtonDepth == 0 && m_bEnded && m_bModeless && m_hWnd)
        DestroyWindow();
}

void CPropertySheet::EndDialog(int nResult)
{
    // Set for modal and modeless sheets alike, since the page loops test it to stop early.
    m_bEnded = true;
    if (!m_bModeless)
    {
        CDialog::EndDialog(nResult);
        return;
    }
    // Inside OK or Cancel the depth is not zero, and FinishButton does the destroying instead.
    if (m_nButtonDepth == 0 && m_hWnd)
        DestroyWindow();
}

LRESULT CPropertySheet::QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* pSender)
{
    // A copy: an answer may remove pages.
    const std::vector<CPropertyPage*> pages = m_pages;
    for (CPropertyPage* page : pages)
    {
        if (page == pSender || !page->WasShown())
            continue;
        if (const LRESULT answer = page->SendMessage(PSM_QUERYSIBLINGS, wParam, lParam))
            return answer;
    }
    return 0;
}

void CPropertySheet::OnApplyNow()
{
    Apply();
}

void CPropertySheet::OnCancel()
{
    // All pages that have a window are asked before any is reset, so a refusal leaves every page
    // as it was. Pages not yet shown are asked too.
    for (CPropertyPage* page : m_pages)
    {
        if (page->m_hWnd && !page->OnQueryCancel())
            return;
    }
    ++m_nButtonDepth;
    for (std::size_t i = 0; i < m_pages.size() && !m_bEnded; ++i)
    {
        CPropertyPage* page = m_pages[i];
        // Resetting, unlike asking, is limited to pages shown in this run.
        if (page->m_hWnd && !page->m_bFirstSetActive)
            page->OnReset();
    }
    // A page may have ended the sheet from OnReset; its result is then kept.
    if (!m_bEnded)
        EndDialog(IDCANCEL);
    FinishButton();
}

void CPropertySheet::UpdateApplyButton()
{
    // Wizards and modeless sheets without buttons have no Apply button, so there is nothing to
    // update.
    CWnd* apply = GetDlgItem(ID_APPLY_NOW);
    if (!apply)
        return;
    // One changed page is enough, so clearing the flag of one page does not disable Apply while
    // another is still modified.
    const bool modified = std::any_of(m_pages.begin(), m_pages.end(),
                                      [](const CPropertyPage* p) { return p->IsModified(); });
    apply->EnableWindow(modified ? TRUE : FALSE);
}

// Sends the same command a click would, so the normal handlers run. It does not look at whether
// the button is enabled or visible, and TRUE means the command was sent, not that the pages
// agreed.
BOOL CPropertySheet::PressButton(int nButton)
{
    switch (nButton)
    {
    case PSBTN_OK:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
        return TRUE;
    case PSBTN_CANCEL:
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
        return TRUE;
    case PSBTN_APPLYNOW:
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_APPLY_NOW, BN_CLICKED));
        return TRUE;
    case PSBTN_BACK:
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZBACK, BN_CLICKED));
        return TRUE;
    case PSBTN_NEXT:
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED));
        return TRUE;
    case PSBTN_FINISH:
        SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZFINISH, BN_CLICKED));
        return TRUE;
    default:
        return FALSE;
    }
}

void CPropertySheet::SetWizardButtons(DWORD dwFlags)
{
    // Stored even without a window, so flags set before the sheet opens take effect when
    // OnInitDialog calls ShowWizardButtons.
    m_wizardButtons = dwFlags;
    ShowWizardButtons();
}

void CPropertySheet::ShowWizardButtons()
{
    if (!m_hWnd || !IsWizardMode())
        return;
    // Either Finish flag puts Finish in place of Next. PSWIZB_BACK | PSWIZB_FINISH (0x0005)
    // enables Back and Finish and hides Next; PSWIZB_BACK | PSWIZB_DISABLEDFINISH (0x0009) shows
    // Finish greyed.
    const bool finish = (m_wizardButtons & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
    if (CWnd* back = GetDlgItem(ID_WIZBACK))
        back->EnableWindow((m_wizardButtons & PSWIZB_BACK) ? TRUE : FALSE);
    if (CWnd* next = GetDlgItem(ID_WIZNEXT))
    {
        next->ShowWindow(finish ? SW_HIDE : SW_SHOW);
        next->EnableWindow((m_wizardButtons & PSWIZB_NEXT) ? TRUE : FALSE);
    }
    if (CWnd* done = GetDlgItem(ID_WIZFINISH))
    {
        done->ShowWindow(finish ? SW_SHOW : SW_HIDE);
        done->EnableWindow((m_wizardButtons & PSWIZB_FINISH) ? TRUE : FALSE);
    }
    // Showing and hiding buttons changes the row, so the frame is laid out again.
    Relayout();
}

int CPropertySheet::WizardTarget(LRESULT answer, int fallback) const
{
    if (answer == -1)
        return -1;
    // A fallback outside the list means stay: on the last of 3 pages Next passes 3, and the result
    // is -1.
    if (answer == 0)
        return fallback >= 0 && fallback < GetPageCount() ? fallback : -1;
    // The first page with the template id wins; an id that no page has also ends in -1.
    for (int i = 0; i < GetPageCount(); ++i)
        if (static_cast<LRESULT>(m_pages[static_cast<size_t>(i)]->GetTemplateId()) == answer)
            return i;
    return -1;
}

void CPropertySheet::OnWizardBack()
{
    CPropertyPage* page = GetPage(m_nActive);
    if (!page)
        return;
    const int target = WizardTarget(page->OnWizardBack(), m_nActive - 1);
    // An answer naming the current page does nothing, so its OnSetActive does not run again.
    if (target >= 0 && target != m_nActive)
        ActivatePage(target);
}

void CPropertySheet::OnWizardNext()
{
    CPropertyPage* page = GetPage(m_nActive);
    // Letting go comes first, so with the default OnKillActive the fields are saved before
    // OnWizardNext chooses the page.
    if (!page || !page->OnKillActive())
        return;
    const int target = WizardTarget(page->OnWizardNext(), m_nActive + 1);
    if (target >= 0 && target != m_nActive)
        ActivatePage(target);
}

void CPropertySheet::OnWizardFinish()
{
    CPropertyPage* page = GetPage(m_nActive);
    // Neither OnKillActive nor OnApply runs on this path, so a page that needs its field values
    // must save them in OnWizardFinish.
    if (page && !page->OnWizardFinish())
        return;
    EndDialog(ID_WIZFINISH);
}
