// The blower fan's dialog: housing lengths, inlets and the fan operating block.
#include "dialogs/parametric/CBlowerObjDlg.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/PickLibraryObject.h"

#include "objects/parametric/CBlowerObj.h"
#include "objects/parametric/CBlowerObjLayout.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/library/CObjLib.h"
#include "model/props/CProps_FAN.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/CEdit.h"
#include "platform/window/DDX.h"

#include <filesystem>

// Edits a blower's housing and fan through two stores: the lengths and inlet flags sit in members
// of the dialog, the fan's operating values in `m_block`. OnInitDialog fills both from the working
// copy, DoDataExchange moves them to and from the controls, ValidateData checks them and
// WriteWorkingCopy puts them back into the layout. The block must be attached before the base
// initialisation, since the exchange goes through it. Picking a blower from the library refills
// both stores and applies them at once.
IMPLEMENT_DYNAMIC(CBlowerObjDlg, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CBlowerObjDlg, CParametricDlgBase)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_FAILED, OnFailedFan)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_FLOW_RATE, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_VELOCITY, OnFlowSpec)
    ON_BN_CLICKED(CFanOperatingBlock::IDC_SPEC_RESTART, OnFlowSpec)
    ON_BN_CLICKED(CBlowerObjDlg::IDC_LIBRARY, OnLibrary)
    ON_EN_CHANGE(CFanOperatingBlock::IDC_VELOCITY, OnVelocityChange)
END_MESSAGE_MAP()

namespace
{
/// While the blower's fan has failed, only its flow input radios are locked with the rows.
constexpr int kBlowerFailedIds[] = {CFanOperatingBlock::IDC_SPEC_FLOW_RATE,
                                    CFanOperatingBlock::IDC_SPEC_VELOCITY, -1};
} // namespace

CBlowerObjDlg::CBlowerObjDlg(CBlowerObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent), m_block(document)
{
}

CBlowerObjDlg::~CBlowerObjDlg() = default;

CString CBlowerObjDlg::GetLibraryPath()
{
    const CString folder = TRegistry<IPropDialogHost>::Get().GetLibraryFolder();
    if (folder.IsEmpty())
        return CString();
    // An empty result stands for no library folder; OnInitDialog then leaves the library button
    // disabled.
    return CString((std::filesystem::path(folder.GetString()) / kLibraryFileName).string());
}

CBlowerObjLayout* CBlowerObjDlg::Working() const
{
    // Null without a working copy or when it is of another kind, so callers test the result.
    return dynamic_cast<CBlowerObjLayout*>(GetWorkingLayout());
}

BOOL CBlowerObjDlg::OnInitDialog()
{
    TakeWorkingCopy();
    CBlowerObjLayout* layout = Working();
    m_pFanProps = layout ? layout->GetFanProps() : nullptr;
    if (layout)
    {
        m_dLength = layout->Length;
        m_dWidth = layout->Width;
        m_dInletDiameter = layout->InletDiameter;
        m_dOutletHeight = layout->OutletHeight;
        m_dThickness = layout->Thickness;
        m_bInletZMin = layout->InletAtZMin ? 1 : 0;
        m_bInletZMax = layout->InletAtZMax ? 1 : 0;
    }
    // A blower read from a file without a fan set edits a set of its own.
    if (layout && !m_pFanProps)
    {
        layout->FanProps = ObjRefHolder<CModelProps>(CreateModelProps(5));
        // Fetched again because the layout holds the new set; `m_pFanProps` is a plain pointer
        // into the working copy and owns nothing.
        m_pFanProps = layout->GetFanProps();
    }
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    if (m_pFanProps)
    {
        // The area passed is that of the outlet, height times thickness: 0.05 by 0.02 gives 0.001.
        // OnVelocityChange forms the same product from the edits.
        m_block.Attach(*this, document, *m_pFanProps, m_dOutletHeight * m_dThickness, 0);
        m_block.InitControls(*this, *m_pFanProps, true);
    }
    for (const int id : {11448, 11447, 11452, 11450, 11453})
        BindLabel(id, kQuantityLength);
    // The turbulence label's unit comes from the block's settings, so it is bound after Attach.
    BindLabel(CFanOperatingBlock::IDC_TURBULENCE_LABEL, m_block.Settings().TurbulenceUnit());
    BindLabel(CFanOperatingBlock::IDC_FLOW_RATE_LABEL, 28);
    BindLabel(CFanOperatingBlock::IDC_VELOCITY_LABEL, 25);
    BindLabel(CFanOperatingBlock::IDC_POWER_LABEL, 14);
    CParametricDlgBase::OnInitDialog();
    // With an error code is_regular_file answers false for a path it cannot examine instead of
    // throwing.
    std::error_code error;
    const CString library = GetLibraryPath();
    EnableDlgItem(GetSafeHwnd(), IDC_LIBRARY,
                  !library.IsEmpty() &&
                      std::filesystem::is_regular_file(library.GetString(), error) &&
                      TRegistry<IPropDialogHost>::Get().HasObjectPicker());
    UpdateControls();
    return TRUE;
}

void CBlowerObjDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_UnitDouble(pDX, IDC_LENGTH, m_dLength, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_WIDTH, m_dWidth, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_OUTLET_HEIGHT, m_dOutletHeight, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_INLET_DIAMETER, m_dInletDiameter, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_dThickness, units, kQuantityLength, false);
    DDX_Check(pDX, IDC_INLET_ZMIN, m_bInletZMin);
    DDX_Check(pDX, IDC_INLET_ZMAX, m_bInletZMax);
    // Fail aborts the exchange when the block cannot take its values, so UpdateData reports
    // failure.
    if (m_pFanProps && !m_block.Exchange(pDX, units))
        pDX->Fail();
}

void CBlowerObjDlg::UpdateControls()
{
    m_block.UpdateControls(*this, kBlowerFailedIds);
}

BOOL CBlowerObjDlg::ValidateData()
{
    // Every length above 0 first: a zero outlet or thickness would leave the fan no area.
    if (!RequirePositive(m_dLength, IDC_LENGTH) || !RequirePositive(m_dWidth, IDC_WIDTH) ||
        !RequirePositive(m_dInletDiameter, IDC_INLET_DIAMETER) ||
        !RequirePositive(m_dOutletHeight, IDC_OUTLET_HEIGHT) ||
        !RequirePositive(m_dThickness, IDC_THICKNESS))
        return FALSE;
    // An outlet as high as the housing is wide still passes; only a larger one is refused.
    if (m_dOutletHeight > m_dWidth)
    {
        (void)AfxMessageBox(kOutletAboveWidthId, MB_OK | MB_ICONWARNING);
        if (CWnd* item = GetDlgItem(IDC_OUTLET_HEIGHT))
        {
            GotoDlgCtrl(item);
            // The whole text is selected so that the next keystroke replaces the refused value.
            if (auto* edit = dynamic_cast<CEdit*>(item))
                edit->SetSel(0, -1);
        }
        return FALSE;
    }
    // One inlet side is enough, and both may be open.
    if (!m_bInletZMin && !m_bInletZMax)
    {
        (void)AfxMessageBox(kNoInletId, MB_OK | MB_ICONWARNING);
        if (CWnd* item = GetDlgItem(IDC_INLET_ZMIN))
            GotoDlgCtrl(item);
        return FALSE;
    }
    // The conditional covers the whole `||` expression: without a fan set the answer is TRUE,
    // otherwise the block decides.
    return !m_pFanProps || m_block.Validate(*this, GetUnitsTable()) ? TRUE : FALSE;
}

// Without a blower layout nothing is written. The block writes into `m_pFanProps`, which belongs
// to that same working copy.
void CBlowerObjDlg::WriteWorkingCopy()
{
    CBlowerObjLayout* layout = Working();
    if (!layout)
        return;
    layout->Length = m_dLength;
    layout->Width = m_dWidth;
    layout->InletDiameter = m_dInletDiameter;
    layout->OutletHeight = m_dOutletHeight;
    layout->Thickness = m_dThickness;
    layout->InletAtZMin = m_bInletZMin != 0;
    layout->InletAtZMax = m_bInletZMax != 0;
    if (m_pFanProps)
        m_block.Write(*m_pFanProps);
}

void CBlowerObjDlg::OnFailedFan()
{
    m_block.TakeFailed(*this);
    UpdateControls();
}

void CBlowerObjDlg::OnFlowSpec()
{
    // The controls are refreshed only when the block reports that it took the choice.
    if (m_block.TakeFlowSpec(*this))
        UpdateControls();
}

void CBlowerObjDlg::OnVelocityChange()
{
    const CUnitsTable* units = GetUnitsTable();
    double height = 0.0;
    double thickness = 0.0;
    // Read from the edits, since `m_dOutletHeight` and `m_dThickness` hold only what the last
    // exchange left. If either edit cannot be read there is no area, and the block is left alone.
    if (!GetDlgItemUnitDouble(this, IDC_OUTLET_HEIGHT, height, units, kQuantityLength, false) ||
        !GetDlgItemUnitDouble(this, IDC_THICKNESS, thickness, units, kQuantityLength, false))
        return;
    m_block.OnVelocityChange(*this, height * thickness, units);
}

void CBlowerObjDlg::OnLibrary()
{
    // A library that does not open changes nothing; only a blower fills the dialog.
    CObjLib library(nullptr);
    // The cast gives null for any other kind of object as well as for no pick. `library` stays
    // alive to the end of the method because the picked blower is read until then.
    const auto* blower =
        dynamic_cast<const CBlowerObj*>(PickLibraryObject(library, GetLibraryPath(), this));
    const CBlowerObjLayout* source = blower ? blower->GetBlowerLayout() : nullptr;
    const CProps_FAN* fan = source ? source->GetFanProps() : nullptr;
    if (!source || !m_pFanProps)
        return;
    // A blower without a fan set still gives its lengths; the flow and power edits then keep their
    // values.
    if (fan)
    {
        m_block.m_flowEdit.m_value.Assign(fan->Values().m_flowDp);
        // The edit is pointed at its own value, not at the picked blower's set, so it does not
        // depend on `library` once this method returns.
        m_block.m_flowEdit.m_pProp = &m_block.m_flowEdit.m_value;
        m_block.m_powerEdit.m_value.Assign(fan->GetPower());
        m_block.m_powerEdit.m_pProp = &m_block.m_powerEdit.m_value;
    }
    m_block.m_nFlowSpec = 0;
    m_dLength = source->Length;
    m_dWidth = source->Width;
    m_dThickness = source->Thickness;
    m_dOutletHeight = source->OutletHeight;
    m_dInletDiameter = source->InletDiameter;
    (void)UpdateData(FALSE);
    UpdateControls();
    // `blower` cannot be null here: `source` was found through it.
    m_strName = blower->GetName();
    OnApply();
}
