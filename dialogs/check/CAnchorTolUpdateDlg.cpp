// The zone tolerance proposal of the closely spaced fixes.
#include "dialogs/check/CAnchorTolUpdateDlg.h"

#include "dialogs/check/ModelCheckIds.h"

#include "foundation/CUnitsTable.h"
#include "foundation/TQuantityDef.h"
#include "foundation/TUnitDef.h"

#include "platform/CStringTable.h"
#include "platform/window/DDX.h"

#include <cstdio>

// Lists the zones with their three spacings in the display unit and asks whether components may be
// joined. The constructor keeps only a reference to the zones, so the caller's vector must outlive
// DoModal. OnInitDialog fills the list once, and DoDataExchange moves m_nDoNotJoin between the
// check box and the member. Nothing is written to the document here:
// CModelErrorsCSpcPage::OnFixAll reads the choice after OK and applies the tolerances itself.
CAnchorTolUpdateDlg::CAnchorTolUpdateDlg(
    const std::vector<CModelErrorsCSpcPage::CZoneEntry>& zones, CSorvikDoc& document,
    const CUnitsTable* units, int doNotJoin, CWnd* parent)
    : CDialog(mc::IDD_ANCHOR_TOLERANCES, parent),
      m_zones(zones),
      m_document(document),
      m_pUnits(units),
      m_nDoNotJoin(doNotJoin)
{
}

BOOL CAnchorTolUpdateDlg::OnInitDialog()
{
    (void)m_list.SubclassDlgItem(mc::IDC_ZONE_LIST, this);
    (void)m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    (void)m_list.InsertColumn(0, LoadResStringOr(mc::IDS_GRID_ZONE, "Grid Zone"), LVCFMT_LEFT, 85);
    (void)m_list.InsertColumn(
        1, LoadResStringOr(mc::IDS_ANCHOR_TOLERANCES, "Anchor Grid Tolerances"), LVCFMT_LEFT, 170);
    // The unit name falls back to "m" without a table, quantity or selected unit; without a table
    // the spacings also stay in metres.
    const TQuantityDef* quantity = m_pUnits ? m_pUnits->GetQuantity(mc::kLengthQuantity) : nullptr;
    const TUnitDef* unit = quantity ? quantity->GetSelectedUnit() : nullptr;
    const CString unitName = unit ? unit->GetName() : CString("m");
    for (size_t i = 0; i < m_zones.size(); ++i)
    {
        const auto& zone = m_zones[i];
        double shown[3];
        for (int axis = 0; axis < 3; ++axis)
            shown[axis] = m_pUnits ? m_pUnits->ToDisplay(mc::kLengthQuantity,
                                                         zone.spacing[static_cast<size_t>(axis)], true)
                                   : zone.spacing[static_cast<size_t>(axis)];
        char text[256];
        // With millimetres selected, spacings of 0.003, 0 and 0 metres read "(3, 0, 0) mm".
        std::snprintf(text, sizeof text, "(%-.10g, %-.10g, %-.10g) %s", shown[0], shown[1],
                      shown[2], unitName.GetString());
        const int row = m_list.InsertItem(static_cast<int>(i), zone.name);
        (void)m_list.SetItemText(row, 1, CString(text));
    }
    return CDialog::OnInitDialog();
}

void CAnchorTolUpdateDlg::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, mc::IDC_DO_NOT_JOIN, m_nDoNotJoin);
}
