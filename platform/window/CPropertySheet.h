// CPropertySheet: a dialog with a tab per page and OK, Cancel, Apply (and Help) along the
// bottom. Changing the page asks the current page to let go first; OK and Apply ask every
// page that was shown to apply, Cancel to reset.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

#include <vector>

class CPropertyPage;

inline constexpr DWORD PSH_NOAPPLYNOW = 0x0080;
inline constexpr DWORD PSH_HASHELP = 0x0200;
/// The tab control of a sheet.
inline constexpr int AFX_IDC_TAB_CONTROL = 0x3020;
inline constexpr int PSBTN_OK = 1;
inline constexpr int PSBTN_CANCEL = 2;
inline constexpr int PSBTN_APPLYNOW = 3;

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
    /// Presses OK, Cancel or Apply (PSBTN_...).
    BOOL PressButton(int nButton);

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

    DECLARE_MESSAGE_MAP()

private:
    void ActivatePage(int nPage);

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
};
