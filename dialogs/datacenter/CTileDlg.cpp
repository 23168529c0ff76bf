// The tile's dialog.
#include "dialogs/datacenter/CTileDlg.h"

#include "dialogs/datacenter/DataCenterDialogIds.h"

#include "ui/CColorButton.h"
#include "ui/NumericExchange.h"

#include "dialogs/properties/RangeValidation.h"

#include "objects/datacenter/CRoomSettings.h"
#include "objects/datacenter/CTile.h"
#include "objects/datacenter/CTileLayout.h"

#include "document/CSorvikDoc.h"

#include "foundation/dialogs/DialogUtils.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

using namespace dc;

// Edits one tile in a single window, with the dialog's fields standing between the working layout
// and the controls. LoadPages fills the fields from the layout, DoDataExchange moves them to and
// from the controls, and SavePages puts them back into the layout. The tile type decides which
// controls are enabled and which values are checked, while the room's floor and ceiling settings
// can override the stored placement. Clicks update just the field concerned and then the enabling.
IMPLEMENT_DYNAMIC(CTileDlg, CCoolMdlDlgBase)

BEGIN_MESSAGE_MAP(CTileDlg, CCoolMdlDlgBase)
    ON_BN_CLICKED(dc::IDC_TILE_SOLID, OnTypeClicked)
    ON_BN_CLICKED(dc::IDC_TILE_PERFORATED, OnTypeClicked)
    ON_BN_CLICKED(dc::IDC_TILE_CUTOUT, OnTypeClicked)
    ON_BN_CLICKED(dc::IDC_TILE_CUSTOM, OnTypeClicked)
    ON_BN_CLICKED(dc::IDC_TILE_MISSING, OnTypeClicked)
    ON_BN_CLICKED(dc::IDC_TILE_FLOOR, OnPlacementClicked)
    ON_BN_CLICKED(dc::IDC_TILE_CEILING, OnPlacementClicked)
    ON_BN_CLICKED(dc::IDC_TILE_DAMPER, OnDamperClicked)
    ON_MESSAGE(CDependentPropEdit::kCheckChangedMessage, OnCurveChanged)
END_MESSAGE_MAP()

namespace
{
int g_nTilePage = 0;

} // namespace

// The two zeros stand where the rack dialog passes its tab control and page frame, since this
// dialog adds no pages. The flow binder and the unit labels are only told their control ids here;
// the window they belong to does not exist yet.
CTileDlg::CTileDlg(CTile* object, IModelDocument* document, CWnd* parent, bool libraryView)
    : CCoolMdlDlgBase(kTileTemplate, object, document, parent, libraryView,
                      CCoolMdlLayout::EQUIPMENT_TILE, 0, 0)
{
    m_flow.Attach(this, IDC_TILE_FLOW, IDC_TILE_CURVE, document, kUnitFlowRate, 1);
    m_flow.EnableTable(static_cast<int>(IDS_TILE_CURVE_TITLE), static_cast<int>(IDS_TILE_CURVE_Q),
                       static_cast<int>(IDS_TILE_CURVE_DP), kUnitPressure, true);
    // The binder works on its own value, not on the layout's curve. LoadPages copies the curve in
    // and SavePages copies it out, so flow edits do not reach the layout before saving.
    m_flow.m_pProp = &m_flow.m_value;
    m_labels.Add(IDC_TILE_FLOW_LABEL, kUnitFlowRate);
    m_labels.Add(IDC_TILE_DROP_LABEL, kUnitPressure);
    m_labels.Add(IDC_TILE_AREA_LABEL, kUnitArea);
}

CTileDlg::~CTileDlg() = default;

int& CTileDlg::RememberedPage()
{
    return g_nTilePage;
}

// False if either layout is missing or is not a tile layout, so such a case is treated as a
// change.
bool CTileDlg::IsWorkingSameAsInitial() const
{
    const auto* working = dynamic_cast<const CTileLayout*>(GetWorkingLayout());
    const auto* initial = dynamic_cast<const CTileLayout*>(GetInitialLayout());
    return working && initial && working->IsSameAs(*initial);
}

BOOL CTileDlg::OnInitDialog()
{
    if (m_pObject)
        m_strName = m_pObject->GetName();
    m_flow.BuildMessageMap();
    (void)AddCmdTarget(&m_flow);
    m_labels.Bind(this, GetUnitsTable(), this);
    m_pColor = std::make_unique<CColorButton>();
    // If the template has no such button the pointer is dropped, and a null pointer tells
    // DoDataExchange to skip the colour and keep the loaded value.
    if (!m_pColor->SubclassDlgItem(IDC_COLOR, this))
        m_pColor.reset();
    CCoolMdlDlgBase::OnInitDialog();
    // The type is read back from the radio buttons, so that the enabling below follows what the
    // window shows.
    m_nType = GetRadioIndex(GetSafeHwnd(), IDC_TILE_SOLID);
    UpdateEnabling();
    m_flow.ShowTableButton(m_flow.m_value.IsDependent() ? TRUE : FALSE);
    const CRoomSettings* room = FindRoomSettings(m_pModelDocument);
    // A choice of placement needs both a raised floor and a drop ceiling. With one or neither,
    // both buttons are disabled, matching the placement LoadPages has forced.
    if (room && (!room->RaisedFloor || !room->DropCeiling))
    {
        EnableDlgItem(GetSafeHwnd(), IDC_TILE_FLOOR, false);
        EnableDlgItem(GetSafeHwnd(), IDC_TILE_CEILING, false);
    }
    return TRUE;
}

void CTileDlg::LoadPages()
{
    auto* layout = dynamic_cast<CTileLayout*>(GetWorkingLayout());
    if (!layout)
        return;
    m_nType = layout->TileType;
    m_nPlacement = layout->Placement;
    m_percentOpen = layout->PercentOpen;
    m_damperPercentOpen = layout->DamperPercentOpen;
    m_bDamper = layout->Damper ? 1 : 0;
    m_pressureDrop = layout->PressureDrop;
    m_cutoutArea = layout->TileCutoutArea;
    m_color = layout->Color;
    m_flow.m_value.Assign(layout->FlowCurve);
    // The stored placement survives only if the room has both a floor and a ceiling. A raised
    // floor alone gives floor, a drop ceiling alone gives ceiling, and neither gives -1, which
    // selects no button. Without room settings the stored value also stays.
    if (const CRoomSettings* room = FindRoomSettings(m_pModelDocument))
    {
        if (!room->DropCeiling)
            m_nPlacement = room->RaisedFloor ? CTileLayout::PLACEMENT_FLOOR : -1;
        else if (!room->RaisedFloor)
            m_nPlacement = CTileLayout::PLACEMENT_CEILING;
    }
}

void CTileDlg::SavePages()
{
    auto* layout = dynamic_cast<CTileLayout*>(GetWorkingLayout());
    if (!layout)
        return;
    layout->TileType = m_nType;
    layout->Placement = m_nPlacement;
    layout->PercentOpen = m_percentOpen;
    layout->DamperPercentOpen = m_damperPercentOpen;
    layout->Damper = m_bDamper != 0;
    layout->PressureDrop = m_pressureDrop;
    layout->TileCutoutArea = m_cutoutArea;
    layout->Color = m_color;
    layout->FlowCurve.Assign(m_flow.m_value);
    // The plain flow rate is stored beside the curve and taken from the same value, so the two
    // must be written together.
    layout->FlowRate = m_flow.m_value.GetIndependentValue();
}

void CTileDlg::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_TILE_NAME, m_strName);
    DDX_Radio(pDX, IDC_TILE_SOLID, m_nType);
    DDX_Double(pDX, IDC_TILE_OPEN, m_percentOpen, false);
    DDX_Double(pDX, IDC_TILE_DAMPER_OPEN, m_damperPercentOpen, false);
    DDX_Check(pDX, IDC_TILE_DAMPER, m_bDamper);
    DDX_UnitDouble(pDX, IDC_TILE_AREA, m_cutoutArea, units, kUnitArea, true);
    // The flow binder reports a refused entry by its result rather than through the exchange
    // object, so the failure has to be passed on here.
    if (!m_flow.Exchange(pDX->m_bSaveAndValidate))
        pDX->Fail();
    DDX_UnitDouble(pDX, IDC_TILE_DROP, m_pressureDrop, units, kUnitPressure, false);
    DDX_Radio(pDX, IDC_TILE_FLOOR, m_nPlacement);
    if (m_pColor)
    {
        if (pDX->m_bSaveAndValidate)
            m_color = m_pColor->GetColor();
        else
            m_pColor->SetColor(m_color);
    }
}

void CTileDlg::UpdateEnabling()
{
    // Each list ends with -1, which must stay last when ids are added. The damper's opening has
    // its own list because it needs two conditions: a perforated type and a ticked damper.
    // Switching from perforated to solid disables it although the tick itself is kept.
    const HWND dialog = GetSafeHwnd();
    static const int kDamper[] = {IDC_TILE_DAMPER_OPEN, IDC_TILE_DAMPER_OPEN_LABEL, -1};
    static const int kPerforated[] = {IDC_TILE_OPEN, IDC_TILE_OPEN_LABEL, IDC_TILE_DAMPER, -1};
    static const int kCustom[] = {IDC_TILE_FLOW, IDC_TILE_FLOW_LABEL, IDC_TILE_DROP,
                                  IDC_TILE_DROP_LABEL, IDC_TILE_CURVE, -1};
    static const int kCutout[] = {IDC_TILE_AREA, IDC_TILE_AREA_LABEL, -1};
    const bool perforated = m_nType == CTileLayout::TILE_PERFORATED;
    EnableDlgItems(dialog, kDamper, perforated && m_bDamper != 0);
    EnableDlgItems(dialog, kPerforated, perforated);
    EnableDlgItems(dialog, kCustom, m_nType == CTileLayout::TILE_CUSTOM);
    EnableDlgItems(dialog, kCutout, m_nType == CTileLayout::TILE_CUTOUT);
}

void CTileDlg::OnTypeClicked()
{
    // Reads the one radio group instead of exchanging the whole dialog, so a half-typed number
    // elsewhere does not raise an error on a click.
    m_nType = GetRadioIndex(GetSafeHwnd(), IDC_TILE_SOLID);
    UpdateEnabling();
}

void CTileDlg::OnPlacementClicked()
{
    m_nPlacement = GetRadioIndex(GetSafeHwnd(), IDC_TILE_FLOOR);
    UpdateEnabling();
}

void CTileDlg::OnDamperClicked()
{
    m_bDamper = IsDlgButtonChecked(IDC_TILE_DAMPER) == BST_CHECKED ? 1 : 0;
    UpdateEnabling();
}

LRESULT CTileDlg::OnCurveChanged(WPARAM, LPARAM)
{
    (void)m_flow.Exchange(TRUE);
    // A flow curve carries its own pressure drops, so the single drop field is enabled just for a
    // single flow value. ValidateData makes the same distinction.
    const bool single = !m_flow.m_value.IsDependent();
    EnableDlgItem(GetSafeHwnd(), IDC_TILE_DROP, single);
    EnableDlgItem(GetSafeHwnd(), IDC_TILE_DROP_LABEL, single);
    return 0;
}

BOOL CTileDlg::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    // Values are checked only if the chosen type uses them; solid and missing tiles pass at once.
    // The checks are joined so that the first failure stops the rest: a perforated tile at 150
    // percent is refused before its damper is looked at.
    switch (m_nType)
    {
    case CTileLayout::TILE_PERFORATED:
        return ValidateRangeWithUnits(m_percentOpen, 0.0, 100.0, nullptr, kUnitNone, this,
                                      IDC_TILE_OPEN, false) &&
               (!m_bDamper || ValidateRangeWithUnits(m_damperPercentOpen, 0.0, 100.0, nullptr,
                                                     kUnitNone, this, IDC_TILE_DAMPER_OPEN,
                                                     false));
    case CTileLayout::TILE_CUTOUT:
        return ValidateGreater(m_cutoutArea, 0.0, units, kUnitArea, this, IDC_TILE_AREA, false);
    case CTileLayout::TILE_CUSTOM:
        if (m_flow.m_value.IsDependent())
            return ValidateGreater(m_flow.GetSmallestValue(), 0.0, units, kUnitFlowRate, this,
                                   IDC_TILE_FLOW, false);
        return ValidateGreater(m_flow.m_value.GetIndependentValue(), 0.0, units, kUnitFlowRate,
                               this, IDC_TILE_FLOW, false) &&
               ValidateGreater(m_pressureDrop, 0.0, units, kUnitPressure, this, IDC_TILE_DROP,
                               false);
    default:
        return TRUE;
    }
}

void CTileDlg::UpdateUnitLabels()
{
    m_labels.Update();
}

// LoadPages does not set the name, so it is taken from the argument. The fields must be loaded
// before they are sent to the controls, and the room's placement rule is applied to the library
// tile as well.
void CTileDlg::TakeLibraryItem(const CString& name)
{
    m_strName = name;
    LoadPages();
    (void)UpdateData(FALSE);
    UpdateEnabling();
}
