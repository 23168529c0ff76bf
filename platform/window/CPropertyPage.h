// CPropertyPage: one page of a property sheet, a child dialog made from its template. The
// sheet asks a page to let go before another becomes active (OnKillActive: the fields must
// validate), and tells every page to apply on OK and Apply.
#pragma once

#include "platform/window/CDialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog
{
    DECLARE_DYNAMIC(CPropertyPage)

public:
    CPropertyPage() { m_bChildWindow = true; }
    explicit CPropertyPage(UINT nIDTemplate, UINT nIDCaption = 0);

    /// The page becomes active; loads the fields on every activation but the first (the
    /// first load is OnInitDialog's). FALSE keeps the page from becoming active.
    virtual BOOL OnSetActive();
    /// The page is asked to let go; the default saves and validates the fields.
    virtual BOOL OnKillActive();
    /// OK or Apply: the default calls OnOK; FALSE keeps the sheet open.
    virtual BOOL OnApply();
    /// Cancel: the default calls OnCancel.
    virtual void OnReset();
    /// Cancel was pressed; FALSE keeps the sheet open.
    virtual BOOL OnQueryCancel() { return TRUE; }
    void OnOK() override {}
    void OnCancel() override {}

    // Wizard pages. Back and Next answer 0 for the previous or next page, -1 to stay, or the
    // template id of the page to show; Finish answers TRUE to end the wizard.
    virtual LRESULT OnWizardBack() { return 0; }
    virtual LRESULT OnWizardNext() { return 0; }
    virtual BOOL OnWizardFinish() { return TRUE; }

    /// Marks the page changed, which enables the sheet's Apply button.
    void SetModified(BOOL bChanged = TRUE);
    BOOL IsModified() const { return m_bModified; }
    /// The caption on the page's tab: the template's caption unless one was set.
    CString GetCaption();
    void SetCaption(const CString& caption) { m_strCaption = caption; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    /// Asks the sheet's other shown pages (PSM_QUERYSIBLINGS); the first non-zero answer.
    LRESULT QuerySiblings(WPARAM wParam, LPARAM lParam);
    /// Whether the page has been shown (only shown pages apply, reset and answer siblings).
    bool WasShown() const { return m_hWnd != nullptr && !m_bFirstSetActive; }

private:
    friend class CPropertySheet;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bModified = FALSE;
    bool m_bFirstSetActive = true;
    CString m_strCaption;
};
