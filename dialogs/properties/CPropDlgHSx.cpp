// The heat source dialog.
#include "dialogs/properties/CPropDlgHSx.h"

#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/IObjectEditDocument.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_HSx.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/CDataExchange.h"

using namespace thermal;

// Lets the user edit a heat source's power by handing nearly all the work to a CPowerEditor. The
// editor is loaded from the component's heat source in the constructor and does the data exchange
// with the controls. ApplyData then copies the editor's heat source over the component's, so until
// that moment the component keeps its old values.
IMPLEMENT_DYNAMIC(CPropDlgHSx, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgHSx, CPropDlgBase)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCheckChanged)
END_MESSAGE_MAP()

CPropDlgHSx::CPropDlgHSx(CProps_HSx& heatSource, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_heatSource(heatSource), m_saved(heatSource), m_editor(*this, document, true),
      m_bHeatTransfer(TThermalSettings::Read(document).heatTransfer)
{
    m_editor.Load(heatSource);
}

CPropDlgHSx::~CPropDlgHSx() = default;

BOOL CPropDlgHSx::OnInitDialog()
{
    m_label.Bind(this, IDC_POWER_LABEL, kUnitPower, GetUnitsTable(), this);
    m_editor.SetUp();
    SetWindowText(LoadKindName(m_heatSource.GetTypeCode()));
    CPropDlgBase::OnInitDialog();
    for (const int id : {IDC_POWER_LABEL, IDC_POWER, IDC_POWER_TABLE})
        if (CWnd* item = GetDlgItem(id))
            item->EnableWindow(m_bHeatTransfer ? TRUE : FALSE);
    m_editor.Switch(true);
    (void)UpdateData(FALSE);
    m_editor.SetUpTypeButton();
    return TRUE;
}

void CPropDlgHSx::DoDataExchange(CDataExchange* pDX)
{
    // Fail aborts the running UpdateData, so input the editor refuses makes that call return
    // FALSE.
    if (!m_editor.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
}

LRESULT CPropDlgHSx::OnCheckChanged(WPARAM wParam, LPARAM)
{
    m_editor.OnCheckNotice(wParam);
    return 0;
}

void CPropDlgHSx::UpdateUnitLabels()
{
    m_label.UpdateUnit();
}

void CPropDlgHSx::ApplyData()
{
    // The power must be stored in the editor's heat source before the copy below. In the reverse
    // order the component would receive the power from before this edit.
    m_editor.StorePower(CPowerEditor::EConstantRule::Symmetric);
    m_heatSource.CopyFrom(m_editor.GetHeatSource());
}

void CPropDlgHSx::RevertData()
{
    if (IsApplied())
        m_saved.Restore();
}
