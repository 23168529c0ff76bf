// CPropDlgBase: the base of the object property dialogs, which run modal on their creator's
// stack or modeless on their own. A modeless one is made by CreateModeless and owns itself
// from then on: destroying its window deletes it.
#pragma once

#include "platform/window/CDialogEx.h"

class CPropDlgBase : public CDialogEx
{
    DECLARE_DYNAMIC(CPropDlgBase)

public:
    CPropDlgBase(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    ~CPropDlgBase() override;

    /// Creates the dialog's window from its template under its parent, as a modeless dialog
    /// that deletes itself when its window is destroyed. False when the window could not be
    /// made (or already exists): the dialog then stays the caller's, to delete.
    [[nodiscard]] BOOL CreateModeless();
    /// Whether CreateModeless made the dialog's window.
    BOOL IsModeless() const { return m_bModeless; }

protected:
    void PostNcDestroy() override;

private:
    BOOL m_bModeless = FALSE;
    /// Set while CreateModeless runs: a window destroyed during its own creation (its
    /// initialisation failed) must not delete the object that CreateModeless still works on and
    /// hands back to the caller as not created.
    bool m_bCreating = false;
};
