// CGSPageBase: OK, Cancel and the sibling query of the global settings pages.
#include "dialogs/editing/CGSPageBase.h"

#include "dialogs/editing/CGlobalSettingsDlg.h"
#include "dialogs/editing/ExpertKey.h"

#include "document/CGlobalSettings.h"
#include "document/CSorvikDoc.h"

#include "ui/IDialogServices.h"
#include "platform/CUserException.h"
#include "platform/window/CDataExchange.h"

IMPLEMENT_DYNAMIC(CGSPageBase, CPropertyPage)

BEGIN_MESSAGE_MAP(CGSPageBase, CPropertyPage)
ON_MESSAGE(PSM_QUERYSIBLINGS, OnQuerySiblings)
END_MESSAGE_MAP()

CGSPageBase::CGSPageBase(UINT nIDTemplate, CGlobalSettings* settings, CGlobalSettingsDlg* sheet)
    : CPropertyPage(nIDTemplate), m_pSettings(settings), m_pGSSheet(sheet),
      m_pUnits(TRegistry<IDialogServices>::Get().GetUnitsTable())
{
}

void CGSPageBase::OnOK()
{
    // The change is one undoable edit whose snapshot holds the settings as the sheet found
    // them: what the pages applied live (the sun) is taken back first and stored again with
    // the rest from the fields. An OK that changed nothing leaves no step.
    CSorvikDoc* document = m_pGSSheet->GetDocument();
    RevertLive();
    QuerySiblings(kQueryCancel, 0);
    const CGlobalSettings opened = *m_pSettings;
    if (document)
        document->BeginUndoableEdit();
    // A page that fails here has shown why; the others still store.
    (void)StoreSettings();
    QuerySiblings(kQueryStore, 0);
    if (document)
        document->EndUndoableEdit(m_pSettings->IsEqual(opened) ? 0 : 1);
    m_pGSSheet->EndDialog(IDOK);
}

void CGSPageBase::OnCancel()
{
    QuerySiblings(kQueryCancel, 0);
    RevertLive();
    m_pGSSheet->EndDialog(IDCANCEL);
}

LRESULT CGSPageBase::OnQuerySiblings(WPARAM wParam, LPARAM /*lParam*/)
{
    if (wParam == kQueryStore)
        (void)StoreSettings();
    else if (wParam == kQueryCancel)
        RevertLive();
    return 0;
}

bool CGSPageBase::IsExpertKey(const MSG* pMsg)
{
    return IsExpertKeyMessage(pMsg);
}

void CGSPageBase::FailAtFocus(CDataExchange* pDX) const
{
    CWnd* focus = CWnd::GetFocus();
    if (focus && focus->GetParent() == this)
        (void)pDX->PrepareEditCtrl(focus->GetDlgCtrlID());
    else if (focus && IsChild(focus))
        throw CUserException(); // a field of an embedded panel, focused by its own check
    pDX->Fail();
}
