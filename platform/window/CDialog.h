// CDialog: a dialog made from a template, modal (DoModal until EndDialog) or modeless
// (Create, DestroyWindow, PostNcDestroy). OnInitDialog loads the fields; OK saves and
// validates them and ends the dialog only when every field passed.
#pragma once

#include "platform/window/CWnd.h"

class CDialogTemplate;

using INT_PTR = std::intptr_t;

class CDialog : public CWnd
{
    DECLARE_DYNAMIC(CDialog)

public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

    /// Runs the dialog; returns the value given to EndDialog, or -1 when the dialog could not
    /// be made (no such template, or a template that does not read).
    virtual INT_PTR DoModal();
    /// Makes a modeless dialog (a child dialog when its template has the child style).
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    /// As Create, from a template made in code.
    BOOL CreateIndirect(const CDialogTemplate& tpl, CWnd* pParentWnd = nullptr);
    /// Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int nResult);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    UINT GetTemplateId() const { return m_nIDTemplate; }
    BOOL IsModal() const { return m_bModal; }
    /// Puts this child dialog where a placeholder control of its host is, and hides the
    /// placeholder; FALSE when the host has no such control.
    BOOL MoveOntoControl(CWnd* pHost, int nPlaceholderID);
    /// Lays the dialog out again after controls were shown, hidden or resized.
    void Relayout();

protected:
    /// The template the window is made from; the default finds m_nIDTemplate.
    virtual const CDialogTemplate* GetDialogTemplate();
    LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    /// WM_NEXTDLGCTL: with a non-zero LOWORD(lParam) the focus goes to the control whose
    /// handle wParam is; otherwise to the next (wParam 0) or previous tab stop of the dialog
    /// that is shown and enabled, around the end.
    LRESULT HandleNextDlgCtl(WPARAM wParam, LPARAM lParam);
    void OnIdOk() { OnOK(); }
    void OnIdCancel() { OnCancel(); }

    UINT m_nIDTemplate = 0;
    CWnd* m_pParentWnd = nullptr;
    /// Makes the window a child of its parent whatever the template says (pages).
    bool m_bChildWindow = false;

    DECLARE_MESSAGE_MAP()

private:
    BOOL CreateFromTemplate(const CDialogTemplate& tpl, CWnd* pParentWnd);

    BOOL m_bModal = FALSE;
    bool m_bInModalLoop = false;
    bool m_bModalEnded = false;
    int m_nModalResult = -1;
};
