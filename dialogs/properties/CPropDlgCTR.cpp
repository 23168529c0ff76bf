// The contact resistance's dialog: ways, panels, conversion and material pick.
#include "dialogs/properties/CPropDlgCTR.h"

#include "dialogs/properties/IPropDialogHost.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IGlobalSettings.h"
#include "model/IModelDocument.h"
#include "model/materials/BuiltInMaterialRows.h"
#include "model/materials/CMaterialSolid.h"
#include "model/props/CProps_CTR.h"
#include "model/props/PropsKindTable.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "platform/window/DDX.h"

#include <cmath>

using namespace thermal;

// Edits a contact resistance given in one of four ways, with one panel per way stacked in the same
// place. The panels hold the values being edited, and m_nWay says which panel is visible. A click
// on a radio button reads and checks the panels, lets ConvertWay translate the old way's value
// into the new one, and then swaps panels; a failure on the way puts the old button back.
// ApplyData stores the way together with the values of the panels.
IMPLEMENT_DYNAMIC(CPropDlgCTR, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgCTR, CPropDlgBase)
    ON_BN_CLICKED(CPropDlgCTR::IDC_LEADS, OnWayChange)
    ON_BN_CLICKED(CPropDlgCTR::IDC_INTERFACE, OnWayChange)
    ON_BN_CLICKED(CPropDlgCTR::IDC_RESISTIVITY_WAY, OnWayChange)
    ON_BN_CLICKED(CPropDlgCTR::IDC_AIR_GAP, OnWayChange)
    ON_BN_CLICKED(thermal::IDC_MATERIAL, OnMaterial)
END_MESSAGE_MAP()

namespace
{
// Property number under which OnMaterial reads the picked solid's conductivity.
constexpr int kPropConductivity = 2;
/// String id of the refusal of leads that would need a negative conductivity.
constexpr UINT IDS_LEADS_BELOW_ZERO = 1816;

// Relies on the CONTACT_ values being consecutive from leads to air gap. It also turns down the -1
// that DDX_Radio gives when no button is checked.
bool IsValidWay(int way)
{
    return way >= CONTACT_LEADS && way <= CONTACT_AIR_GAP;
}

bool HasMaterial(int way)
{
    return way == CONTACT_LEADS || way == CONTACT_INTERFACE_MATERIAL;
}

/// `numerator / divisor`, or nothing when the divisor is 0 or the quotient is no finite
/// number: a layer never gets an infinite or undefined value from a switch of ways.
bool Divide(double numerator, double divisor, double& quotient)
{
    if (divisor == 0.0)
        return false;
    const double result = numerator / divisor;
    if (!std::isfinite(result))
        return false;
    // Written only on success, so ConvertWay can pass a field of `values` directly and have it
    // keep its old number when the division fails.
    quotient = result;
    return true;
}
} // namespace

CPropDlgCTR::CPropDlgCTR(CProps_CTR& props, CCompObj* component, IModelDocument* document,
                         CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pComponent(component), m_pModelDocument(document)
{
}

CPropDlgCTR::~CPropDlgCTR() = default;

// Works in two steps: the first switch reduces the old way to k, the conductivity of a uniform
// layer that conducts equally well, and the second expresses k in the new way's terms. Only the
// target way's field is written.
bool CPropDlgCTR::ConvertWay(int from, int to, TContactValues& values, double thickness,
                             double fluidConductivity, double area)
{
    if (from == to || to == CONTACT_AIR_GAP || !IsValidWay(from) || !IsValidWay(to))
        return true;
    const double kf = fluidConductivity;
    double k = 0.0;
    switch (from)
    {
    case CONTACT_LEADS:
        // Leads at least as large as the surface cover it fully, so k is their own conductivity.
        // Otherwise leads and fluid share the surface in proportion to area: with leads of 10 on
        // 25 of 100 area units and fluid of 2, (10 - 2) * 25 / 100 + 2 gives k = 4.
        if (area <= values.leadArea)
            k = values.leadConductivity;
        else if (!Divide((values.leadConductivity - kf) * values.leadArea, area, k))
            return true;
        else
            k += kf;
        break;
    case CONTACT_INTERFACE_MATERIAL:
        k = values.interfaceConductivity;
        break;
    case CONTACT_SPECIFIED_RESISTIVITY:
        // Resistivity is thickness over conductivity: a thickness of 0.002 with a resistivity of
        // 0.001 gives k = 2.
        if (!Divide(thickness, values.resistivity, k))
            return true;
        break;
    default:
        // Only the air gap gets here, where the fluid alone fills the layer.
        k = kf;
        break;
    }
    switch (to)
    {
    case CONTACT_LEADS:
        // The inverse of the sharing above: k = 4 with fluid 2 and leads on 25 of 100 gives (4 -
        // 2) * 100 / 25 + 2 = 10 again. With k = 1 the result would be -4 + 2 = -2, which is
        // refused. A lead area of 0 makes Divide fail, and the lead conductivity stays.
        if (area <= values.leadArea)
            values.leadConductivity = k;
        else if (double kl = 0.0; Divide((k - kf) * area, values.leadArea, kl))
        {
            if (kl + kf < 0.0)
                return false;
            values.leadConductivity = kl + kf;
        }
        break;
    case CONTACT_INTERFACE_MATERIAL:
        values.interfaceConductivity = k;
        break;
    case CONTACT_SPECIFIED_RESISTIVITY:
        (void)Divide(thickness, k, values.resistivity);
        break;
    default:
        break;
    }
    return true;
}

// Any way that is not one of the first three yields the air gap panel, so the result is always a
// valid reference.
CDlgPanelBase& CPropDlgCTR::GetPanel(int way)
{
    switch (way)
    {
    case CONTACT_LEADS:
        return m_leads;
    case CONTACT_INTERFACE_MATERIAL:
        return m_interface;
    case CONTACT_SPECIFIED_RESISTIVITY:
        return m_resistivity;
    default:
        return m_airGap;
    }
}

TContactValues CPropDlgCTR::GetValues() const
{
    return {m_leads.m_area, m_leads.m_conductivity, m_interface.m_conductivity,
            m_resistivity.m_resistivity};
}

// Changes the panels' members only; the edit fields follow at the next UpdateData(FALSE).
void CPropDlgCTR::SetValues(const TContactValues& values)
{
    m_leads.m_area = values.leadArea;
    m_leads.m_conductivity = values.leadConductivity;
    m_interface.m_conductivity = values.interfaceConductivity;
    m_resistivity.m_resistivity = values.resistivity;
}

BOOL CPropDlgCTR::OnInitDialog()
{
    SetWindowText(LoadKindName(PROPS_CTR));
    (void)m_leads.CreateOverControl(CPropPanelCTR_Leads::kTemplate, IDC_PANEL_PLACE, this);
    (void)m_interface.CreateOverControl(CPropPanelCTR_Interface::kTemplate, IDC_PANEL_PLACE,
                                        this);
    (void)m_resistivity.CreateOverControl(CPropPanelCTR_Res::kTemplate, IDC_PANEL_PLACE, this);
    (void)m_airGap.CreateOverControl(CPropPanelCTR_Air::kTemplate, IDC_PANEL_PLACE, this);
    // A way outside the four (a damaged file) shows the leads; OK stores that.
    m_nWay = IsValidWay(m_props.GetContactType()) ? m_props.GetContactType() : CONTACT_LEADS;
    // The panels exist and hold their values before the base initialisation, so that an exchange
    // made there finds both.
    SetValues({m_props.GetLeadArea(), m_props.GetLeadConductivity(),
               m_props.GetInterfaceConductivity(), m_props.GetResistivity()});
    CPropDlgBase::OnInitDialog();
    ShowWay();
    return TRUE;
}

void CPropDlgCTR::DoDataExchange(CDataExchange* pDX)
{
    // DDX_Radio works with the button's position in its group, while the rest of the class
    // compares m_nWay with CONTACT_ values. The order of the buttons must therefore match those
    // constants.
    DDX_Radio(pDX, IDC_LEADS, m_nWay);
    // The air gap is left out because it has no value to exchange. Hidden panels are exchanged
    // too.
    for (CDlgPanelBase* panel : {static_cast<CDlgPanelBase*>(&m_leads),
                                 static_cast<CDlgPanelBase*>(&m_interface),
                                 static_cast<CDlgPanelBase*>(&m_resistivity)})
        if (panel->GetSafeHwnd())
            DDX_Panel(pDX, *panel);
}

void CPropDlgCTR::ShowWay()
{
    for (int way = CONTACT_LEADS; way <= CONTACT_AIR_GAP; ++way)
    {
        CDlgPanelBase& panel = GetPanel(way);
        if (panel.GetSafeHwnd())
            panel.ShowWindow(way == m_nWay ? SW_SHOW : SW_HIDE);
    }
    // The button needs both a way that has a conductivity to pick and a host that offers a picker.
    EnableDlgItem(GetSafeHwnd(), IDC_MATERIAL,
                  HasMaterial(m_nWay) && TRegistry<IPropDialogHost>::Get().HasMaterialPicker());
}

void CPropDlgCTR::OnWayChange()
{
    // Must be taken before UpdateData(TRUE), which overwrites m_nWay with the button just clicked.
    const int old = m_nWay;
    if (!UpdateData(TRUE) || !ValidateData() || !IsValidWay(m_nWay))
    {
        // Member and button go back together; otherwise the button would name one way while the
        // other way's panel is still visible.
        m_nWay = old;
        SetRadioIndex(GetSafeHwnd(), IDC_LEADS, old);
        return;
    }
    // Without a component, its geometry or the global settings there is nothing to convert with.
    // The way still changes, and the new panel shows the value it already had.
    if (m_pComponent && m_pComponent->GetGeometry())
    {
        const IGlobalSettings* settings =
            m_pModelDocument ? m_pModelDocument->GetGlobalSettings() : nullptr;
        if (settings)
        {
            // ConvertWay works on a copy, which reaches the panels only when it succeeds.
            TContactValues values = GetValues();
            if (!ConvertWay(old, m_nWay, values, m_props.GetThickness(),
                            settings->GetFluidConductivity(),
                            m_pComponent->GetGeometry()->GetSurfaceArea()))
            {
                (void)AfxMessageBox(IDS_LEADS_BELOW_ZERO, MB_OK | MB_ICONERROR);
                m_nWay = old;
                SetRadioIndex(GetSafeHwnd(), IDC_LEADS, old);
                return;
            }
            SetValues(values);
        }
    }
    // Refreshing this one panel is enough, since the conversion alters no value of another way.
    CDlgPanelBase& panel = GetPanel(m_nWay);
    if (panel.GetSafeHwnd())
        (void)panel.UpdateData(FALSE);
    ShowWay();
}

BOOL CPropDlgCTR::ValidateData()
{
    return m_leads.ValidateData() && m_interface.ValidateData() &&
           m_resistivity.ValidateData() && m_airGap.ValidateData();
}

void CPropDlgCTR::UpdateUnitLabels()
{
    m_leads.UpdateUnitLabels();
    m_interface.UpdateUnitLabels();
    m_resistivity.UpdateUnitLabels();
}

// Stores the values of the ways not chosen as well, so they are there again when the user later
// switches back.
void CPropDlgCTR::ApplyData()
{
    if (IsValidWay(m_nWay))
        m_props.SetContactType(m_nWay);
    m_props.SetLeadArea(m_leads.m_area);
    m_props.SetLeadConductivity(m_leads.m_conductivity);
    m_props.SetInterfaceConductivity(m_interface.m_conductivity);
    m_props.SetResistivity(m_resistivity.m_resistivity);
}

void CPropDlgCTR::RevertData()
{
    if (IsApplied())
        m_saved.Restore();
}

void CPropDlgCTR::OnMaterial()
{
    if (!HasMaterial(m_nWay) || !UpdateData(TRUE) || !ValidateData())
        return;
    // Bound after UpdateData(TRUE) so that it follows the way just read. It refers to the panel's
    // own member, so the second UpdateData(TRUE) refills it from the edit field; the picked value
    // has to be written after that and before UpdateData(FALSE).
    double& conductivity =
        m_nWay == CONTACT_LEADS ? m_leads.m_conductivity : m_interface.m_conductivity;
    CMaterialSolid solid;
    solid.Init(CString(), conductivity, conductivity, conductivity, 0.0, 0.0,
               kMaterialCategoryOthers);
    if (!TRegistry<IPropDialogHost>::Get().PickMaterial(solid, this))
        return;
    (void)UpdateData(TRUE);
    (void)solid.GetDoubleProperty(kPropConductivity, &conductivity);
    (void)UpdateData(FALSE);
}
