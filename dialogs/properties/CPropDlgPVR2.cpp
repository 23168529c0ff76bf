// The porous volume resistance's tabbed dialog.
#include "dialogs/properties/CPropDlgPVR2.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"
#include "dialogs/properties/ThermalSettings.h"

#include "ui/IObjectEditDocument.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_PVR.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"

#include "platform/CStringTable.h"
#include "platform/window/CDataExchange.h"

#include <algorithm>

// Edits a porous volume's property set through three tab panels, and resizes the linked component
// when a library filter is chosen. OnInitDialog creates the panels and hands them to the tab
// adaptor; ValidateData walks the tabs, ApplyData lets the panels write and then sets the size,
// and RevertData undoes both. The flow model ticked on the first tab drives the other two panels
// through OnFlowModelChanged. The constructor records the starting emissivity, its switch and the
// component's size, which later serve the change notices and the undo.
IMPLEMENT_DYNAMIC(CPropDlgPVR2, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgPVR2, CPropDlgBase)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
    ON_MESSAGE(CMultiPageAdaptor::kPageChangedMessage, OnPageShown)
END_MESSAGE_MAP()

namespace
{
constexpr int kPageCount = 3;
// Titles in tab order. They must line up with kPageModel, kPageFlow and kPageHeat (0, 1, 2) and
// with the panel arrays in OnInitDialog and ValidateData.
constexpr UINT kPageTitleIds[kPageCount] = {1445, 1446, 1447};

/// The tab shown when a porous volume dialog's data were last saved, for the next opening.
int PvrLastTab = 0;

// Brings any number into the range of tabs: -1 becomes 0 and 7 becomes 2.
int ClampTab(int tab)
{
    return std::clamp(tab, 0, kPageCount - 1);
}
} // namespace

CPropDlgPVR2::CPropDlgPVR2(CProps_PVR& props, CCompObj* component, IModelDocument* document,
                           CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pComponent(component), m_pModelDocument(document),
      m_model(props, *this), m_dynamic(props, document), m_heat(props, document, *this)
{
    if (component)
        m_originalSize = component->GetSize();
    const TThermalSettings settings = TThermalSettings::Read(document);
    m_initialEmissivity = props.Values().emissivity;
    // Without advanced radiation the switch counts as on, whatever the set holds, so
    // EmissivityChanged then compares against 1.
    m_bInitialEmissivityEnabled =
        !settings.advancedRadiation || props.Values().emissivityEnabled ? 1 : 0;
}

CPropDlgPVR2::~CPropDlgPVR2() = default;

int CPropDlgPVR2::GetLastTab()
{
    return ClampTab(PvrLastTab);
}

BOOL CPropDlgPVR2::OnInitDialog()
{
    SetWindowText(LoadKindName(PROPS_PVR));
    // The chain stops at the first panel that cannot be created. In that case no page is added
    // below, and DoDataExchange leaves the remembered tab alone.
    m_bPanelsCreated = m_model.CreatePanel(CPropPanelPVR2_Model::kTemplate, this) &&
                       m_dynamic.CreatePanel(CPropPanelPVR2_Dynamic::kTemplate, this) &&
                       m_heat.CreatePanel(CPropPanelPVR2_Heat::kTemplate, this);
    CPropDlgBase::OnInitDialog();
    if (m_bPanelsCreated && m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, TRUE);
        CDialog* pages[kPageCount] = {&m_model, &m_dynamic, &m_heat};
        for (int i = 0; i < kPageCount; ++i)
            m_adaptor.AddPage(LoadResString(kPageTitleIds[i]), pages[i]);
        m_adaptor.SelectPage(GetLastTab());
    }
    (void)UpdateData(FALSE);
    UpdateMaterialButton();
    return TRUE;
}

void CPropDlgPVR2::DoDataExchange(CDataExchange* pDX)
{
    m_adaptor.DoDataExchange(pDX, TRUE);
    // Any saving exchange that gets here records the tab, even if validation fails afterwards or
    // the dialog is cancelled.
    if (pDX->m_bSaveAndValidate && m_adaptor.GetPageCount() > 0)
        PvrLastTab = ClampTab(m_adaptor.GetCurrentPage());
}

BOOL CPropDlgPVR2::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    CPropPanelPVR2* pages[kPageCount] = {&m_model, &m_dynamic, &m_heat};
    for (int i = 0; i < kPageCount; ++i)
    {
        // The tab is shown before the check, so that a failing field is focused where the
        // user sees it and the tab stays on it.
        if (m_adaptor.GetPageCount() == kPageCount)
            m_adaptor.SelectPage(i);
        if (!pages[i]->ValidateData())
        {
            // The loop may have moved to another tab, and the button's state depends on the
            // current one.
            UpdateMaterialButton();
            return FALSE;
        }
    }
    // The loop ended on the heat tab, so the user is taken back to the tab that was open before
    // the check.
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    return TRUE;
}

void CPropDlgPVR2::UpdateUnitLabels()
{
    m_model.UpdateUnitLabels();
    m_dynamic.UpdateUnitLabels();
    m_heat.UpdateUnitLabels();
}

void CPropDlgPVR2::ApplyData()
{
    // The panels write first, because the resize below reads the type, the flow axis and the
    // thickness they have just stored.
    m_model.ApplyData();
    m_dynamic.ApplyData();
    m_heat.ApplyData();
    // A library filter is as thick as the library says, along the main flow.
    if (m_pComponent && m_props.Values().type == CProps_PVR::TYPE_LIBRARY_FILTER)
    {
        double thickness = kDefaultFilterThickness;
        // The default is set again on failure, so nothing the call may have left in the variable
        // is used.
        if (!m_dynamic.GetFilterThickness(thickness))
            thickness = kDefaultFilterThickness;
        TPoint3D size = m_pComponent->GetSize();
        // The flow axis picks one extent to overwrite: axis 1 with a thickness of 0.0254 changes y
        // and leaves x and z. An axis out of range is clamped, so 5 changes z.
        double* sizes[3] = {&size.x, &size.y, &size.z};
        *sizes[std::clamp(m_props.Values().libFlowAxis, 0, 2)] = thickness;
        m_pComponent->SetSize(size);
    }
}

void CPropDlgPVR2::RevertData()
{
    if (!IsApplied())
        return;
    // The saved set does not cover the component, so its size is put back separately, whatever the
    // flow model.
    m_saved.Restore();
    if (m_pComponent)
        m_pComponent->SetSize(m_originalSize);
}

bool CPropDlgPVR2::EmissivityChanged() const
{
    return m_heat.GetEmissivity() != m_initialEmissivity ||
           m_heat.GetEmissivityEnabled() != m_bInitialEmissivityEnabled;
}

bool CPropDlgPVR2::ReshapesComponent() const
{
    // Judged by the type held in the set, not by the button ticked on the first tab, so a new
    // choice counts only after ApplyData.
    return m_pComponent && m_props.Values().type != CProps_PVR::TYPE_COEFFICIENTS;
}

void CPropDlgPVR2::EndObjectEdit(BOOL commit)
{
    if (commit && ReshapesComponent())
        SendObjectEditHints(m_pModelDocument, m_pComponent, kHintMoved);
    // Whatever the flow model: the radiation surfaces depend on the emissivity alone.
    if (commit && EmissivityChanged())
        TRegistry<IPropDialogHost>::Get().UpdateAll(kHintElementsStale);
    CPropDlgBase::EndObjectEdit(commit);
}

std::uint64_t CPropDlgPVR2::GetObjectEditHints() const
{
    // The same two conditions as in EndObjectEdit, merged into one mask; both bits may be set
    // together.
    return (ReshapesComponent() ? kHintMoved : 0) | (EmissivityChanged() ? kHintElementsStale : 0);
}

void CPropDlgPVR2::OnFlowModelChanged()
{
    const int model = GetFlowModel();
    m_dynamic.SelectPanel(model, true);
    m_heat.SelectPanel(model, true);
    UpdateMaterialButton();
}

void CPropDlgPVR2::SetMaterialButton(bool enabled)
{
    // Panels can ask for this while the dialog is still being set up; until they all exist the
    // request is dropped, and OnInitDialog sets the button at its end.
    if (!m_bPanelsCreated || !GetSafeHwnd())
        return;
    EnableDlgItem(GetSafeHwnd(), thermal::IDC_MATERIAL,
                  enabled && TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
}

void CPropDlgPVR2::UpdateMaterialButton()
{
    SetMaterialButton(m_adaptor.GetCurrentPage() == kPageHeat && m_heat.IsConjugateCurrent());
}

LRESULT CPropDlgPVR2::OnPageShown(WPARAM wParam, LPARAM)
{
    // wParam carries the index of the page now shown.
    if (static_cast<int>(wParam) == kPageFlow)
        m_dynamic.GetCustomFilterPanel().UpdateModeControls();
    UpdateMaterialButton();
    return 0;
}

void CPropDlgPVR2::OnMaterial()
{
    m_heat.OnMaterial();
}
