// CPropertySheet: a dialog with a tab per page and OK, Cancel, Apply (and Help) along the
// bottom. Changing the page asks the current page to let go first; OK and Apply ask every
// page that was shown to apply, Cancel to reset. In wizard mode the pages show one after
// another without tabs, and Back, Next, Finish and Cancel lead through them.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include <vector>

class CPropertyPage;

inline constexpr DWORD PSH_WIZARD = 0x0020;
inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;
/// The tab control of a sheet.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_CANCEL = 2;
inline constexpr int PSBTN_APPLYNOW = 3;
inline constexpr int PSBTN_BACK = 4;
inline constexpr int PSBTN_NEXT = 5;
inline constexpr int PSBTN_FINISH = 6;
/// The wizard's buttons (SetWizardButtons): Back enabled, Next enabled, Finish shown in place of
/// Next and enabled, or shown disabled.
inline constexpr DWORD PSWIZB_BACK = 0x0001;
inline constexpr DWORD PSWIZB_NEXT = 0x0002;
inline constexpr DWORD PSWIZB_FINISH = 0x0004;
inline constexpr DWORD PSWIZB_DISABLEDFINISH = 0x0008;
/// The wizard's button ids; DoModal returns ID_WIZFINISH when the wizard was finished.
inline constexpr int ID_WIZBACK = 0x3023;
inline constexpr int ID_WIZNEXT = 0x3024;
inline constexpr int ID_WIZFINISH = 0x3025;

struct PROPSHEETHEADER
{
    DWORD dwFlags = 0;
};

class CPropertySheet : public CDialog
{
    DECLARE_DYNAMIC(CPropertySheet)

public:
    explicit CPropertySheet(const CString& caption = CString(), CWnd* pParentWnd = nullptr,
                            UINT iSelectPage = 0);

    /// Adds a page (not owned; it must live as long as the sheet).
    void AddPage(CPropertyPage* pPage);
    void RemovePage(int nPage);
    int GetPageCount() const { return static_cast<int>(m_pages.size()); }
    CPropertyPage* GetPage(int nPage) const;
    int GetPageIndex(const CPropertyPage* pPage) const;
    CPropertyPage* GetActivePage() const;
    int GetActiveIndex() const;
    /// Makes a page active; FALSE when the current page refuses to let go.
    BOOL SetActivePage(int nPage);
    BOOL SetActivePage(CPropertyPage* pPage) { return SetActivePage(GetPageIndex(pPage)); }
    void SetTitle(const CString& caption) { m_strCaption = caption; }
    /// Presses OK, Cancel, Apply, Back, Next or Finish (PSBTN_...).
    BOOL PressButton(int nButton);

    /// Makes the sheet a wizard (before it is created).
    void SetWizardMode() { m_psh.dwFlags |= PSH_WIZARD; }
    bool IsWizardMode() const { return (m_psh.dwFlags & PSH_WIZARD) != 0; }
    /// Which of Back, Next and Finish the wizard offers (PSWIZB_...); the pages set it as they
    /// become active.
    void SetWizardButtons(DWORD dwFlags);
    DWORD GetWizardButtons() const { return m_wizardButtons; }

    /// Makes a modeless sheet, which has no standard buttons unless `bWithButtons` asks for OK
    /// and Cancel; its pages then end it as they end a modal sheet.
    BOOL CreateSheet(CWnd* pParentWnd = nullptr, BOOL bWithButtons = FALSE);
    BOOL IsModelessSheet() const { return m_bModeless; }
    /// Ends the sheet: a modal one leaves its loop with the result; a modeless one destroys its
    /// window, once the OK or Cancel being handled is over (a page may end the sheet from
    /// inside it). Pages that have not been asked yet are not asked any more.
    void EndDialog(int nResult);
    /// Sends PSM_QUERYSIBLINGS with the two values to every page that has been shown, except
    /// `pSender`, in page order, and returns the first non-zero answer (0 when none answers).
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam, const CPropertyPage* pSender = nullptr);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    /// Applies every page that was shown; FALSE when one refused.
    BOOL Apply();
    void UpdateApplyButton();

    PROPSHEETHEADER m_psh;

protected:
    const CDialogTemplate* GetDialogTemplate() override;
    void OnApplyNow();
    void OnTabChanging(NMHDR* pNMHDR, LRESULT* pResult);
    void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    /// Back: the page's OnWizardBack chooses the page (the previous one for 0, none for -1, else
    /// the page of that template id); the page is not asked to let go.
    void OnWizardBack();
    /// Next: the page must let go (its fields validate), then OnWizardNext chooses the page as
    /// Back does, the next one for 0.
    void OnWizardNext();
    /// Finish: the page's OnWizardFinish decides; TRUE ends the wizard with ID_WIZFINISH.
    void OnWizardFinish();

    DECLARE_MESSAGE_MAP()

private:
    void ActivatePage(int nPage);
    /// The page to show for a wizard page's answer: `fallback` for 0, -1 for -1, else the
    /// index of the page made from that template.
    int WizardTarget(LRESULT answer, int fallback) const;
    void ShowWizardButtons();

    std::vector<CPropertyPage*> m_pages;
    CString m_strCaption;
    UINT m_nStartPage = 0;
    int m_nActive = -1;
    void FinishButton();
    bool m_bModeless = false;
    bool m_bModelessButtons = false;
    /// Set by EndDialog; the OK or Cancel in progress stops asking pages.
    bool m_bEnded = false;
    /// How deep inside OK or Cancel handling the sheet is.
    int m_nButtonDepth = 0;
    CDialogTemplate m_frame;
    DWORD m_wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
};
