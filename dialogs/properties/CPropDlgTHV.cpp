// The thermal via patch's dialog.
#include "dialogs/properties/CPropDlgTHV.h"

#include "dialogs/properties/CPropPanelCTR.h"
#include "dialogs/properties/ThermalDialogIds.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/IModelDocument.h"
#include "model/IPcbBoardAccess.h"
#include "model/props/CProps_THV.h"
#include "model/props/ThermalViaEffectiveProps.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>
#include <utility>

using namespace thermal;

// Edits a patch of vias: their size, count, plating and fill, from which the set computes
// effective properties over the patch's area. The numbers live in members that the data exchange
// fills, while the two material choices live only in the combo boxes, whose index is the
// material's row number. A material change updates its conductivity field and then goes through
// RefreshMaterials, which also asks the live set to recompute. ValidateData relies on the
// exchanged members and ApplyData on their having passed it; RevertData puts the saved set back.
IMPLEMENT_DYNAMIC(CPropDlgTHV, CPropDlgBase)

BEGIN_MESSAGE_MAP(CPropDlgTHV, CPropDlgBase)
    ON_CBN_SELCHANGE(CPropDlgTHV::IDC_PLATING, OnPlatingChange)
    ON_CBN_SELCHANGE(CPropDlgTHV::IDC_FILL, OnFillChange)
END_MESSAGE_MAP()

namespace
{
constexpr UINT IDS_NOT_ABOVE_ONE = 1304;
constexpr UINT IDS_VIAS_EXCEED_AREA = 1782;
constexpr UINT IDS_IMPORTED_COUNT = 1789;

// Entry i is the control and unit kind for m_labels[i], so the table needs at least as many
// entries as that array.
constexpr std::pair<int, int> kLabels[] = {{11102, kUnitLength},
                                           {11104, kUnitLength},
                                           {11356, kUnitThermalConductivity},
                                           {11358, kUnitThermalConductivity}};

/// The board group of the PCB object the node lies in; null outside one.
const CNodeObj* FindBoardGroup(const CNodeObj* node)
{
    // The search starts at the parent and stops at the nearest PCB object above the node.
    for (CNodeObj* parent = node ? node->GetParent() : nullptr; parent;
         parent = parent->GetParent())
        if (CNewPcbObj* pcb = parent->AsNewPcbObj())
            return TRegistry<IPcbBoardAccess>::Get().GetBoardGroup(pcb);
    return nullptr;
}

/// How many vias of the diameter fit in rows and columns over the patch. A diameter that
/// divides a side exactly counts its last via even where the quotient falls a rounding error
/// short of the whole number.
double FittingVias(double width, double length, double diameter)
{
    const auto across = [diameter](double side)
    {
        // In doubles 0.3 / 0.1 gives just under 3, and a plain floor would lose a via. The
        // tolerance lifts it to 3, while 2.5 still gives 2. It grows with the quotient, as the
        // rounding error does.
        const double quotient = side / diameter;
        return std::floor(quotient + 1e-9 * std::max(1.0, quotient));
    };
    return across(length) * across(width);
}

void FillMaterialCombo(CComboBox& combo, const TViaMaterial* (*row)(int), int selected)
{
    combo.ResetContent();
    // InsertString keeps the given position even in a sorted combo, where AddString would not. The
    // handlers and ApplyData depend on index and row being equal.
    for (int i = 0; i < kViaMaterialRows; ++i)
        combo.InsertString(i, LoadResString(row(i)->nameId));
    // A stored row outside the table is shown as the custom material.
    combo.SetCurSel(selected >= 0 && selected < kViaMaterialRows ? selected : kViaMaterialCustom);
}
} // namespace

// Any negative imported count is kept as -1. The board group is looked up once here, and null is
// passed on when the node is null or outside a PCB object.
CPropDlgTHV::CPropDlgTHV(CProps_THV& props, CCompObj* node, IModelDocument* document,
                         CWnd* parent, int importedCount)
    : CPropDlgBase(kTemplate, dynamic_cast<IObjectEditDocument*>(document), parent),
      m_props(props), m_saved(props), m_pNode(node), m_pBoardGroup(FindBoardGroup(node)),
      m_diameter(props.GetViaDiameter()), m_platingThickness(props.GetPlatingThickness()),
      m_platingConductivity(props.GetPlatingConductivity()),
      m_fillConductivity(props.GetFillConductivity()), m_percentFilled(props.GetFillPercent()),
      m_nViaCount(props.GetViaCount()), m_nImportedCount(importedCount < 0 ? -1 : importedCount)
{
}

CPropDlgTHV::~CPropDlgTHV() = default;

BOOL CPropDlgTHV::OnInitDialog()
{
    for (std::size_t i = 0; i < m_labels.size(); ++i)
        m_labels[i].Bind(this, kLabels[i].first, kLabels[i].second, GetUnitsTable(), this);
    (void)m_plating.SubclassDlgItem(IDC_PLATING, this);
    (void)m_fill.SubclassDlgItem(IDC_FILL, this);
    FillMaterialCombo(m_plating, &GetViaPlatingMaterial, m_props.GetPlatingMaterial());
    FillMaterialCombo(m_fill, &GetViaFillMaterial, m_props.GetFillMaterial());
    CPropDlgBase::OnInitDialog();
    // Placed after the base initialisation so that the formatted text is the last thing written to
    // the disabled count box.
    if (IsImported())
    {
        EnableDlgItem(GetSafeHwnd(), IDC_COUNT, false);
        CString text;
        text.Format(LoadResString(IDS_IMPORTED_COUNT).GetString(), m_nImportedCount);
        SetDlgItemText(IDC_COUNT, text);
    }
    RefreshMaterials();
    return TRUE;
}

void CPropDlgTHV::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    // For an imported patch the box holds a message, not a number to parse. m_nViaCount then keeps
    // the set's own count, which ApplyData writes back unchanged.
    if (!IsImported())
        DDX_Text(pDX, IDC_COUNT, m_nViaCount);
    DDX_UnitDouble(pDX, IDC_DIAMETER, m_diameter, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_PLATING_THICKNESS, m_platingThickness, units, kUnitLength, false);
    DDX_UnitDouble(pDX, IDC_PLATING_CONDUCTIVITY, m_platingConductivity, units,
                   kUnitThermalConductivity, false);
    DDX_UnitDouble(pDX, IDC_FILL_CONDUCTIVITY, m_fillConductivity, units,
                   kUnitThermalConductivity, false);
    DDX_Double(pDX, IDC_PERCENT, m_percentFilled, false);
}

void CPropDlgTHV::RefreshMaterials()
{
    // A conductivity can be typed only for the custom material; for the others it comes from the
    // material's row.
    EnableDlgItem(GetSafeHwnd(), IDC_PLATING_CONDUCTIVITY,
                  m_plating.GetCurSel() == kViaMaterialCustom);
    EnableDlgItem(GetSafeHwnd(), IDC_FILL_CONDUCTIVITY, m_fill.GetCurSel() == kViaMaterialCustom);
    if (m_pNode)
    {
        const TPoint3D size = m_pNode->GetSize();
        m_props.ComputeEffectiveProps(size.x, size.y, m_pBoardGroup);
    }
}

void CPropDlgTHV::OnPlatingChange()
{
    // Choosing the custom material keeps the current number in the field as a starting value for
    // editing.
    if (const TViaMaterial* row = GetViaPlatingMaterial(m_plating.GetCurSel());
        row && m_plating.GetCurSel() != kViaMaterialCustom)
    {
        m_platingConductivity = row->conductivity;
        SetDlgItemUnitDouble(this, IDC_PLATING_CONDUCTIVITY, m_platingConductivity,
                             GetUnitsTable(), kUnitThermalConductivity);
    }
    RefreshMaterials();
}

void CPropDlgTHV::OnFillChange()
{
    if (const TViaMaterial* row = GetViaFillMaterial(m_fill.GetCurSel());
        row && m_fill.GetCurSel() != kViaMaterialCustom)
    {
        m_fillConductivity = row->conductivity;
        SetDlgItemUnitDouble(this, IDC_FILL_CONDUCTIVITY, m_fillConductivity, GetUnitsTable(),
                             kUnitThermalConductivity);
    }
    RefreshMaterials();
}

BOOL CPropDlgTHV::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Checked first because FittingVias divides by the diameter.
    if (!ValidateGreater(m_diameter, 0.0, units, kUnitLength, this, IDC_DIAMETER, false))
        return FALSE;
    if (!IsImported())
    {
        // The smallest count accepted is 2.
        if (m_nViaCount <= 1)
        {
            ReportErrorAndFocus(this, IDS_NOT_ABOVE_ONE, IDC_COUNT);
            return FALSE;
        }
        if (m_pNode)
        {
            const TPoint3D size = m_pNode->GetSize();
            // On a 10 by 5 patch with diameter 2, 5 times 2 vias fit, so 10 pass and 11 are
            // refused. Without a node there is no area to check against.
            if (FittingVias(size.x, size.y, m_diameter) < m_nViaCount)
            {
                ReportErrorAndFocus(this, IDS_VIAS_EXCEED_AREA, IDC_COUNT);
                return FALSE;
            }
        }
    }
    if (!ValidateGreater(m_platingThickness, 0.0, units, kUnitLength, this,
                         IDC_PLATING_THICKNESS, false) ||
        !ValidateGreater(m_platingConductivity, 0.0, units, kUnitThermalConductivity, this,
                         IDC_PLATING_CONDUCTIVITY, false))
        return FALSE;
    if (!ValidateGreaterOrEqual(m_percentFilled, 0.0, nullptr, 0, this, IDC_PERCENT, false) ||
        !ValidateLessOrEqual(m_percentFilled, 100.0, nullptr, 0, this, IDC_PERCENT, false))
        return FALSE;
    // The fill's conductivity matters only when there is fill and its value was typed; at 0
    // percent it is not checked.
    if (m_percentFilled > 0.0 && m_fill.GetCurSel() == kViaMaterialCustom)
        return ValidateGreater(m_fillConductivity, 0.0, units, kUnitThermalConductivity, this,
                               IDC_FILL_CONDUCTIVITY, false);
    return TRUE;
}

void CPropDlgTHV::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        label.UpdateUnit();
}

void CPropDlgTHV::ApplyData()
{
    m_props.SetViaDiameter(m_diameter);
    m_props.SetPlatingThickness(m_platingThickness);
    m_props.SetViaCount(m_nViaCount);
    m_props.SetFillPercent(m_percentFilled);
    const int plating = m_plating.GetCurSel();
    // With nothing selected GetCurSel gives -1, and the stored material stays.
    if (plating >= 0 && plating < kViaMaterialRows)
        m_props.SetPlatingMaterial(plating);
    // The typed conductivity is stored only for the custom material; for a listed one only the row
    // number is passed on.
    if (plating == kViaMaterialCustom)
        m_props.SetPlatingConductivity(m_platingConductivity);
    const int fill = m_fill.GetCurSel();
    if (fill >= 0 && fill < kViaMaterialRows)
        m_props.SetFillMaterial(fill);
    if (fill == kViaMaterialCustom)
        m_props.SetFillConductivity(m_fillConductivity);
    // Comes last so that the effective properties are computed from the values just stored.
    if (m_pNode)
    {
        const TPoint3D size = m_pNode->GetSize();
        m_props.ComputeEffectiveProps(size.x, size.y, m_pBoardGroup);
    }
}

void CPropDlgTHV::RevertData()
{
    // Restores without asking IsApplied, because RefreshMaterials calls ComputeEffectiveProps on
    // the live set from opening onwards, before any Apply.
    m_saved.Restore();
}
