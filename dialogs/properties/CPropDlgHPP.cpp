// The heat pipe's dialog.
#include "dialogs/properties/CPropDlgHPP.h"

#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "model/IModelDocument.h"
#include "model/props/CProps_HPP.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/DDX.h"

using namespace thermal;

// Edits a heat pipe's thermal resistance and pipe material through the dialog's own copies. The
// constructor takes both values from the property set, data exchange moves them between the
// controls and those copies, and ApplyData alone writes them back. A snapshot made in the
// constructor lets RevertData undo an earlier Apply.
IMPLEMENT_DYNAMIC(CPropDlgHPP, CPropDlgBase)

namespace
{
constexpr int IDC_RESISTANCE_LABEL = 11344;
constexpr int kMaterialCount = 3;
} // namespace

CPropDlgHPP::CPropDlgHPP(CProps_HPP& props, IModelDocument* document, CWnd* parent)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_resistance(props.GetThermalResistance()),
      m_nMaterial(props.GetPipeMaterial())
{
}

CPropDlgHPP::~CPropDlgHPP() = default;

BOOL CPropDlgHPP::OnInitDialog()
{
    SetWindowText(LoadKindName(PROPS_HPP));
    m_label.Bind(this, IDC_RESISTANCE_LABEL, kUnitThermalResistance, GetUnitsTable(), this);
    // A material outside the list (a damaged file) shows the first; OK stores that.
    if (m_nMaterial < 0 || m_nMaterial >= kMaterialCount)
        m_nMaterial = 0;
    return CPropDlgBase::OnInitDialog();
}

void CPropDlgHPP::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_MATERIAL_COMBO, m_nMaterial);
    DDX_UnitDouble(pDX, IDC_RESISTANCE, m_resistance, GetUnitsTable(), kUnitThermalResistance,
                   false);
}

BOOL CPropDlgHPP::ValidateData()
{
    return ValidateGreater(m_resistance, 0.0, GetUnitsTable(), kUnitThermalResistance, this,
                           IDC_RESISTANCE, false);
}

void CPropDlgHPP::UpdateUnitLabels()
{
    m_label.UpdateUnit();
}

void CPropDlgHPP::ApplyData()
{
    // A combo without a selection gives the index -1. Such an index leaves the stored material as
    // it was, while the resistance is still written.
    if (m_nMaterial >= 0 && m_nMaterial < kMaterialCount)
        m_props.SetPipeMaterial(m_nMaterial);
    m_props.SetThermalResistance(m_resistance);
}

void CPropDlgHPP::RevertData()
{
    // Before the first Apply the set has not been written by this dialog, so there is nothing to
    // put back.
    if (IsApplied())
        m_saved.Restore();
}
