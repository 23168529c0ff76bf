// The thermoelectric cooler's dialog.
#include "dialogs/properties/CPropDlgTEC.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/PickLibraryObject.h"

#include "ui/IObjectEditDocument.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/library/CObjLib.h"
#include "model/props/CProps_TEC.h"
#include "model/props/PropsKindTable.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CContainerObj.h"

#include "platform/window/CDataExchange.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

// Copies a cooler's values from its property set into three page panels, lets the user edit them
// there, and writes them back in ApplyData. The panels' own members are the working copy, so
// LoadFromProps serves both the edited set at construction and a cooler picked from the library.
// Data exchange runs through the tab adaptor, which gets its pages in OnInitDialog. A library pick
// changes the component's size and name at once, while the property values wait for ApplyData;
// RevertData therefore undoes the two separately.
IMPLEMENT_DYNAMIC(CPropDlgTEC, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgTEC, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgTEC::IDC_LIBRARY, OnLibrary)
END_MESSAGE_MAP()

namespace
{
constexpr int kPageCount = 3;
// The order is shared with the page arrays in OnInitDialog and ValidateData and with the
// remembered index, so all must change together.
constexpr const char* kPageTitles[kPageCount] = {"Requirements", "TEC Settings",
                                                 "TEC Elements"};

/// The page shown when the dialog's data were last saved, for the next opening.
int g_nRememberedPage = 0;

int ClampPage(int page)
{
    // Page -1, as when no tab is current, becomes 0, and 5 would become 2.
    return std::clamp(page, 0, kPageCount - 1);
}
} // namespace

// The saved values, size and name are taken here, before a pick or an Apply can change them.
// m_settings must stay declared ahead of the panels in the class, because members are initialised
// in declaration order and two panels receive it.
CPropDlgTEC::CPropDlgTEC(CProps_TEC& props, CCompObj* node, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pNode(node),
      m_settings(TThermalSettings::Read(document)), m_main(document, m_settings),
      m_elements(document, m_settings)
{
    if (node)
    {
        m_originalSize = node->GetSize();
        m_strOriginalName = node->GetName();
    }
    LoadFromProps(props);
}

CPropDlgTEC::~CPropDlgTEC() = default;

CString CPropDlgTEC::GetLibraryPath()
{
    const CString folder = TRegistry<IPropDialogHost>::Get().GetLibraryFolder();
    // An empty result, not the bare file name, which would otherwise be looked up in the current
    // directory.
    if (folder.IsEmpty())
        return CString();
    return CString((std::filesystem::path(folder.GetString()) / kLibraryFileName).string());
}

int CPropDlgTEC::GetRememberedPage()
{
    return ClampPage(g_nRememberedPage);
}

void CPropDlgTEC::LoadFromProps(CProps_TEC& props)
{
    m_main.m_nCouples = props.GetCouplesCount();
    m_main.m_gFactor = props.GetGFactor();
    m_main.m_resistivity.m_value.Assign(props.GetResistivity());
    m_main.m_seebeck.m_value.Assign(props.GetSeebeck());
    // Without advanced radiation the page holds the emissivity as enabled whatever the set says;
    // ApplyData does not write that forced value back.
    m_main.m_bEmissivityEnabled =
        !m_settings.advancedRadiation || props.IsEmissivityEnabled() ? 1 : 0;
    m_main.m_emissivity = props.GetEmissivity();
    m_main.m_maxCurrent = props.GetMaxCurrent();
    m_main.m_solarAbsorptivity = props.GetSolarAbsorptivity();
    m_elements.m_conductivity.m_value.Assign(props.GetCouplesConductivity());
    m_elements.m_density = props.GetCouplesDensity();
    m_elements.m_heatCapacity = props.GetCouplesHeatCapacity();
    // The mode is held to 0 to 2, so a stored 7 opens as 2, and applying then stores 2.
    m_model.m_nMode = std::clamp(props.GetDriveType(), 0, 2);
    m_model.m_coldSideTemperature = props.GetColdSideTemperature();
    m_model.m_current = props.GetCurrent();
    m_model.m_voltage = props.GetVoltage();
}

BOOL CPropDlgTEC::OnInitDialog()
{
    SetWindowText(LoadKindName(PROPS_TEC));
    (void)m_model.CreatePanel(CPropPanelTEC_Model::kTemplate, this);
    (void)m_main.CreatePanel(CPropPanelTEC_Main::kTemplate, this);
    (void)m_elements.CreatePanel(CPropPanelTEC_Elements::kTemplate, this);
    CPropDlgBase::OnInitDialog();
    if (m_tabs.SubclassDlgItem(IDC_TABS, this))
    {
        m_adaptor.Attach(&m_tabs, this, IDC_PAGE_PLACE, FALSE);
        CDialog* pages[kPageCount] = {&m_model, &m_main, &m_elements};
        // A panel whose window was not created gets no tab, so tab numbers match array positions
        // only when all three are there.
        for (int i = 0; i < kPageCount; ++i)
            if (pages[i]->GetSafeHwnd())
                m_adaptor.AddPage(kPageTitles[i], pages[i]);
        m_adaptor.SelectPage(GetRememberedPage());
    }
    (void)UpdateData(FALSE);
    // With the error_code overload a file system failure does not throw; it counts as no library
    // and leaves the button disabled.
    std::error_code error;
    const CString library = GetLibraryPath();
    const bool present = !library.IsEmpty() &&
                         std::filesystem::is_regular_file(library.GetString(), error);
    EnableDlgItem(GetSafeHwnd(), IDC_LIBRARY,
                  present && TRegistry<IPropDialogHost>::Get().HasObjectPicker());
    return TRUE;
}

void CPropDlgTEC::DoDataExchange(CDataExchange* pDX)
{
    m_adaptor.DoDataExchange(pDX, TRUE);
    // An exchange without pages leaves the remembered page alone.
    if (pDX->m_bSaveAndValidate && m_adaptor.GetPageCount() > 0)
        g_nRememberedPage = ClampPage(m_adaptor.GetCurrentPage());
}

BOOL CPropDlgTEC::ValidateData()
{
    const int shown = m_adaptor.GetCurrentPage();
    CDlgPanelBase* pages[kPageCount] = {&m_model, &m_main, &m_elements};
    for (int i = 0; i < kPageCount; ++i)
    {
        // Pages are switched only when none is missing. If the second were absent, index 1 would
        // bring up the third page while the second panel was being checked.
        if (m_adaptor.GetPageCount() == kPageCount)
            m_adaptor.SelectPage(i);
        if (!pages[i]->ValidateData())
            return FALSE;
    }
    if (shown >= 0)
        m_adaptor.SelectPage(shown);
    return TRUE;
}

void CPropDlgTEC::UpdateUnitLabels()
{
    m_model.UpdateUnitLabels();
    m_main.UpdateUnitLabels();
    m_elements.UpdateUnitLabels();
}

void CPropDlgTEC::ApplyData()
{
    m_props.SetCouplesCount(m_main.m_nCouples);
    m_props.SetGFactor(m_main.m_gFactor);
    m_props.GetResistivity().Assign(m_main.m_resistivity.m_value);
    m_props.GetSeebeck().Assign(m_main.m_seebeck.m_value);
    // Written only when the setting applies, so the set's own switch survives editing without
    // advanced radiation.
    if (m_settings.advancedRadiation)
        m_props.SetEmissivityEnabled(m_main.m_bEmissivityEnabled != 0);
    m_props.SetEmissivity(m_main.m_emissivity);
    m_props.SetSolarAbsorptivity(m_main.m_solarAbsorptivity);
    m_props.SetMaxCurrent(m_main.m_maxCurrent);
    m_props.GetCouplesConductivity().Assign(m_elements.m_conductivity.m_value);
    m_props.SetCouplesDensity(m_elements.m_density);
    m_props.SetCouplesHeatCapacity(m_elements.m_heatCapacity);
    m_props.SetDriveType(m_model.m_nMode);
    m_props.SetColdSideTemperature(m_model.m_coldSideTemperature);
    m_props.SetCurrent(m_model.m_current);
    m_props.SetVoltage(m_model.m_voltage);
}

void CPropDlgTEC::RevertData()
{
    // Done even without an Apply, because OnLibrary changes the component directly.
    if (m_pNode)
    {
        m_pNode->SetSize(m_originalSize);
        m_pNode->SetName(m_strOriginalName);
    }
    if (IsApplied())
        m_saved.Restore();
}

void CPropDlgTEC::OnLibrary()
{
    CObjLib library(nullptr);
    auto* cooler = dynamic_cast<CCompObj*>(PickLibraryObject(library, GetLibraryPath(), this));
    auto* props = cooler ? dynamic_cast<CProps_TEC*>(cooler->GetProps()) : nullptr;
    // A cancelled pick and an object that is not a cooler both end here, with the pages and the
    // component untouched.
    if (!props)
        return;
    LoadFromProps(*props);
    (void)UpdateData(FALSE);
    if (m_pNode)
    {
        m_pNode->SetSize(cooler->GetSize());
        m_pNode->SetName(cooler->GetName());
    }
    m_model.UpdateMode();
}
