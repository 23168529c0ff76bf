// Property dialog base: the OK / Apply / Cancel / Units protocol, modeless creation and
// self-deletion.
#include "dialogs/properties/CPropDlgBase.h"

#include "ui/IDialogServices.h"
#include "ui/IObjectEditDocument.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"

namespace
{
/// The active document, when it takes object edits.
IObjectEditDocument* ActiveEditDocument()
{
    return dynamic_cast<IObjectEditDocument*>(GetActiveSorvikDoc());
}
} // namespace

IMPLEMENT_DYNAMIC(CPropDlgBase, CUtilDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgBase, CUtilDlgBase)
    ON_COMMAND(CPropDlgBase::kUnitsCommand, OnUnits)
    ON_COMMAND(CPropDlgBase::kApplyCommand, OnApply)
END_MESSAGE_MAP()

CPropDlgBase::CPropDlgBase(UINT nIDTemplate, IObjectEditDocument* pDocument, CWnd* pParentWnd)
    : CUtilDlgBase(nIDTemplate, pParentWnd),
      m_pDocument(pDocument ? pDocument : ActiveEditDocument())
{
}

CPropDlgBase::~CPropDlgBase() = default;

BOOL CPropDlgBase::CreateModeless()
{
    if (GetSafeHwnd() || m_bCreating)
        return FALSE;
    // Marked before the window exists, so that its initialisation already sees a modeless
    // dialog.
    m_bModeless = TRUE;
    m_bCreating = true;
    const BOOL created = Create(m_nIDTemplate, m_pParentWnd) && GetSafeHwnd();
    m_bCreating = false;
    if (!created)
    {
        m_bModeless = FALSE;
        if (GetSafeHwnd())
            DestroyWindow();
        return FALSE;
    }
    // A modeless dialog is shown whatever its template says: one made hidden would hold the
    // document's edit open with nothing on the screen to end it.
    ShowWindow(SW_SHOW);
    return TRUE;
}

void CPropDlgBase::PostNcDestroy()
{
    if (m_bModeless && !m_bCreating)
        delete this;
}

BOOL CPropDlgBase::OnInitDialog()
{
    UpdateUnitLabels();
    return CUtilDlgBase::OnInitDialog();
}

BOOL CPropDlgBase::AcceptData()
{
    // A field that fails has shown its message and has the focus.
    if (!UpdateData(TRUE))
        return FALSE;
    if (!ValidateData())
        return FALSE;
    ApplyData();
    if (m_pDocument)
        m_pDocument->ApplyToSelectedObjects();
    return TRUE;
}

void CPropDlgBase::NotifyObjectEdited()
{
    if (m_pDocument)
        m_pDocument->NotifyUpdate(nullptr, kHintPropertiesApplied, nullptr);
}

void CPropDlgBase::OnOK()
{
    if (!AcceptData())
        return;
    if (!m_bModeless)
    {
        EndDialog(IDOK);
        return;
    }
    NotifyObjectEdited();
    m_bApplied = TRUE;
    EndObjectEdit(TRUE);
    DestroyWindow();
}

void CPropDlgBase::OnApply()
{
    if (!AcceptData())
        return;
    NotifyObjectEdited();
    m_bApplied = TRUE;
}

void CPropDlgBase::OnCancel()
{
    if (m_pDocument)
        m_pDocument->RevertSelectedObjects();
    RevertData();
    if (!m_bModeless)
    {
        EndDialog(IDCANCEL);
        return;
    }
    // The views show the state after the revert of what Apply pushed.
    if (m_bApplied)
        NotifyObjectEdited();
    EndObjectEdit(FALSE);
    DestroyWindow();
}

void CPropDlgBase::OnUnits()
{
    // Saved in the old units whatever it gives: a field that does not read keeps its value.
    (void)UpdateData(TRUE);
    if (!TRegistry<IDialogServices>::Get().RunUnitsSetup(this))
        return;
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CPropDlgBase::EndObjectEdit(BOOL commit)
{
    if (m_pDocument)
        m_pDocument->EndCurrentObjectEdit(commit);
}

void CPropDlgBase::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CPropDlgBase::OnUnitsChanged()
{
    TRegistry<IDialogServices>::Get().OnUnitsChanged();
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}
