// CToolbarsDlg: one row per toolbar of the main frame, a check box that shows or hides it
// and a button that opens its configuration. Rows beyond the last toolbar are left out and
// the dialog is shorter by their height.
#pragma once

#include "platform/window/CDialog.h"
#include "platform/window/CDialogTemplate.h"

class IToolBarSet;

class CToolbarsDlg : public CDialog
{
public:
    /// The toolbars are not owned and must outlive the dialog.
    explicit CToolbarsDlg(IToolBarSet& toolbars, CWnd* pParentWnd = nullptr);

    /// The rows in use: the toolbars, at most 16.
    int GetRowCount() const;

protected:
    /// The dialog's template without the rows beyond the last toolbar, so the separator and
    /// Close sit below the last row used and the dialog is no taller than its rows.
    const CDialogTemplate* GetDialogTemplate() override;
    BOOL OnInitDialog() override;
    void OnToolbarCheck(UINT id);
    void OnConfigure(UINT id);
    DECLARE_MESSAGE_MAP()

private:
    IToolBarSet& m_toolbars;
    CDialogTemplate m_template;
};
