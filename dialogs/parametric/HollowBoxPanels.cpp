// The hollow box's pages: the wall kinds with their sets, the Size page and the wall pages.
#include "dialogs/parametric/HollowBoxPanels.h"

#include "dialogs/parametric/CHollowBoxDlg.h"

#include "objects/parametric/CHollowBoxLayout.h"
#include "objects/parametric/LayoutParts.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/parametric/CParametricObj.h"
#include "model/props/CModelProps.h"
#include "model/props/PropsKindTable.h"

#include "platform/window/CComboBox.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <algorithm>
#include <cmath>

// ---- Shared ----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHollowBoxPanel, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CHollowBoxPanel, CDlgPanelBase)
    ON_CBN_SELCHANGE(CHollowBoxPanel::IDC_KIND, OnKindChanged)
    ON_BN_CLICKED(CHollowBoxPanel::IDC_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CHollowBoxPanel::CHollowBoxPanel(UINT templateId, CHollowBoxDlg* dialog)
    : m_pDialog(dialog), m_nTemplate(templateId)
{
}

// Defined here because m_labels owns CUnitLabel objects through unique_ptr and the header only
// forward declares that class; destroying them needs the complete type included above.
CHollowBoxPanel::~CHollowBoxPanel() = default;

// Must run before Load and Store, which do nothing to the layout while m_pLayout is null. The
// three pointers are kept as plain pointers, so what they point to has to outlive the page's use
// of them. A second call replaces all eight sets and so drops what was edited in the old ones.
void CHollowBoxPanel::Attach(CHollowBoxLayout* layout, CParametricObj* object,
                             IModelDocument* document)
{
    m_pLayout = layout;
    m_pObject = object;
    m_pDocument = document;
    for (int i = 0; i < kKindCount; ++i)
        m_sets[i] = NewLayoutProps(kKindCodes[i], document);
}

BOOL CHollowBoxPanel::OnInitDialog()
{
    if (auto* combo = static_cast<CComboBox*>(GetDlgItem(IDC_KIND)))
    {
        // The combo is filled before the base class's OnInitDialog, so that the entries exist by
        // the time m_kind is used to select one. The rest of the class takes the row itself as the
        // index into kKindCodes and m_sets, so the rows must stay in this order; a sorted combo
        // box would pair kinds with the wrong sets.
        combo->ResetContent();
        for (int i = 0; i < kKindCount; ++i)
            (void)combo->SetItemData(combo->AddString(LoadKindName(kKindCodes[i])),
                                     static_cast<DWORD_PTR>(i));
    }
    CDlgPanelBase::OnInitDialog();
    BindLabel(IDC_THICKNESS_LABEL);
    UpdateUnitLabels();
    return TRUE;
}

void CHollowBoxPanel::BindLabel(int id)
{
    // The size's caption is a group box.
    if (m_groups.Bind(*this, id, kQuantityLength, GetUnitsTable()))
        return;
    // A label that fails to bind is not kept: it is destroyed on return, and UpdateUnitLabels
    // never sees it.
    auto label = std::make_unique<CUnitLabel>();
    if (label->Bind(this, id, kQuantityLength, GetUnitsTable(), GetHostListener()))
        m_labels.push_back(std::move(label));
}

void CHollowBoxPanel::UpdateUnitLabels()
{
    m_groups.Update();
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

void CHollowBoxPanel::DoDataExchange(CDataExchange* pDX)
{
    DDX_CBIndex(pDX, IDC_KIND, m_kind);
    DDX_UnitDouble(pDX, IDC_THICKNESS, m_thickness, GetUnitsTable(), kQuantityLength, false);
}

// Starts from no selection, so a null set or a kind the page does not offer leaves m_kind at -1,
// while the thickness is loaded in either case. A set with type code 12 is found at position 5 of
// kKindCodes, which makes m_kind 5 and puts the set into m_sets[5].
void CHollowBoxPanel::LoadWall(const ObjRefHolder<CModelProps>& props, double thickness)
{
    m_thickness = thickness;
    m_kind = -1;
    if (!props)
        return;
    const int* code = std::find(std::begin(kKindCodes), std::end(kKindCodes),
                                props->GetTypeCode());
    if (code == std::end(kKindCodes))
        return;
    m_kind = static_cast<int>(code - std::begin(kKindCodes));
    // Takes the place of the new set made in Attach, so Properties... opens on the wall's present
    // set; the other seven kinds keep theirs.
    m_sets[m_kind] = props;
}

// With no kind selected props is left as it was, so a wall whose kind the page cannot show keeps
// its set through a load and a store. The thickness is written regardless.
void CHollowBoxPanel::StoreWall(ObjRefHolder<CModelProps>& props, double& thickness) const
{
    thickness = m_thickness;
    if (m_kind >= 0 && m_kind < kKindCount)
        props = m_sets[m_kind];
}

void CHollowBoxPanel::ApplyKindRules()
{
    // While the selection change is being handled m_kind still holds the old row, so the combo box
    // is asked directly; the member serves only before the window exists. No selection gives
    // CB_ERR, which is -1, and props is then null and all three controls are disabled.
    const int kind = GetSafeHwnd() ? static_cast<int>(SendDlgItemMessage(IDC_KIND, CB_GETCURSEL))
                                   : m_kind;
    const CModelProps* props = kind >= 0 && kind < kKindCount ? m_sets[kind].Get() : nullptr;
    const bool dialog = props && props->HasPropertiesDialog();
    const bool thickness =
        props && (!IsPlanarKind(props->GetTypeCode()) || HasThicknessProp(*props));
    EnableDlgItem(GetSafeHwnd(), IDC_PROPERTIES, dialog);
    EnableDlgItem(GetSafeHwnd(), IDC_THICKNESS, thickness);
    EnableDlgItem(GetSafeHwnd(), IDC_THICKNESS_LABEL, thickness);
}

// Enabling here ignores the selected kind: it also turns on Properties... for a kind without a
// dialog. ApplyKindRules has to run afterwards to narrow that down.
void CHollowBoxPanel::EnableWallControls(bool enable)
{
    for (const int id : {IDC_KIND, IDC_KIND_LABEL, IDC_PROPERTIES, IDC_THICKNESS,
                         IDC_THICKNESS_LABEL})
        EnableDlgItem(GetSafeHwnd(), id, enable);
}

void CHollowBoxPanel::OnKindChanged()
{
    ApplyKindRules();
}

void CHollowBoxPanel::OnProperties()
{
    // The controls are read first, so that m_kind is the row now selected and a typed thickness
    // survives the UpdateData(FALSE) below. Input that cannot be read stops the command before the
    // dialog opens.
    if (!UpdateData(TRUE) || m_kind < 0 || m_kind >= kKindCount || !m_sets[m_kind])
        return;
    (void)m_sets[m_kind]->EditPropertiesDialog(
        nullptr, m_pDocument ? m_pDocument : GetActiveSorvikDoc(), this);
    // Captions and fields are refreshed together, so that the numbers and the units beside them
    // agree if the units were changed meanwhile.
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

BOOL CHollowBoxPanel::ValidateThickness(double limit)
{
    const CUnitsTable* units = GetUnitsTable();
    return ValidateGreater(m_thickness, 0.0, units, kQuantityLength, this, IDC_THICKNESS,
                           false) &&
           ValidateLess(m_thickness, limit, units, kQuantityLength, this, IDC_THICKNESS, false);
}

// ---- Size ------------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHollowBoxBase, CHollowBoxPanel)

BEGIN_MESSAGE_MAP(CPropPanelHollowBoxBase, CHollowBoxPanel)
    ON_BN_CLICKED(CPropPanelHollowBoxBase::IDC_SAME, OnSides)
    ON_BN_CLICKED(CPropPanelHollowBoxBase::IDC_CUSTOM, OnSides)
    ON_CONTROL_RANGE(BN_CLICKED, CPropPanelHollowBoxBase::IDC_WALL_FIRST,
                     CPropPanelHollowBoxBase::IDC_WALL_FIRST + 5, OnWall)
END_MESSAGE_MAP()

CPropPanelHollowBoxBase::CPropPanelHollowBoxBase(CHollowBoxDlg* dialog)
    : CHollowBoxPanel(kTemplate, dialog)
{
}

BOOL CPropPanelHollowBoxBase::OnInitDialog()
{
    CHollowBoxPanel::OnInitDialog();
    BindLabel(IDC_SIZE_LABEL);
    // The base class has already updated its labels, but the size caption was not bound then, so a
    // second update is needed to include it.
    UpdateUnitLabels();
    return TRUE;
}

void CPropPanelHollowBoxBase::Load()
{
    if (m_pObject)
        m_strName = m_pObject->GetName();
    if (!m_pLayout)
        return;
    for (int i = 0; i < 6; ++i)
        m_walls[i] = (m_pLayout->Walls & CHollowBoxLayout::WallBit(i)) != 0 ? 1 : 0;
    m_size = m_pLayout->Size;
    // The radio index runs opposite to the flag: SameWalls 1 becomes index 0, and any other value
    // loads as custom sides, index 1.
    m_nSides = m_pLayout->SameWalls == 1 ? 0 : 1;
    LoadWall(m_pLayout->WallProps[CHollowBoxLayout::kCommon],
             m_pLayout->WallThickness[CHollowBoxLayout::kCommon]);
}

void CPropPanelHollowBoxBase::Store()
{
    if (m_pObject)
        m_pObject->SetName(m_strName);
    if (!m_pLayout)
        return;
    // The mask is rebuilt from nothing, so a cleared check box removes its wall. With only boxes 0
    // and 3 checked, it ends as WallBit(0) | WallBit(3).
    m_pLayout->Walls = 0;
    for (int i = 0; i < 6; ++i)
        if (m_walls[i] != 0)
            m_pLayout->Walls |= CHollowBoxLayout::WallBit(i);
    m_pLayout->Size = m_size;
    m_pLayout->SameWalls = m_nSides == 0 ? 1 : 0;
    // The common wall is stored even when custom sides are chosen, so its kind and thickness are
    // kept for a later switch back.
    StoreWall(m_pLayout->WallProps[CHollowBoxLayout::kCommon],
              m_pLayout->WallThickness[CHollowBoxLayout::kCommon]);
}

void CPropPanelHollowBoxBase::DoDataExchange(CDataExchange* pDX)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_NAME, m_strName);
    // The six check boxes are reached by counting up from IDC_WALL_FIRST, so their ids must stay
    // consecutive and in wall order.
    for (int i = 0; i < 6; ++i)
        DDX_Check(pDX, IDC_WALL_FIRST + i, m_walls[i]);
    DDX_UnitDouble(pDX, IDC_SIZE_X, m_size.x, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_SIZE_Y, m_size.y, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_SIZE_Z, m_size.z, units, kQuantityLength, false);
    // DDX_Radio numbers the buttons from the one given, which must start its group in the
    // template; IDC_CUSTOM has to follow it to be index 1.
    DDX_Radio(pDX, IDC_SAME, m_nSides);
    CHollowBoxPanel::DoDataExchange(pDX);
}

BOOL CPropPanelHollowBoxBase::ValidateData()
{
    const CUnitsTable* units = GetUnitsTable();
    const int ids[3] = {IDC_SIZE_X, IDC_SIZE_Y, IDC_SIZE_Z};
    for (int axis = 0; axis < 3; ++axis)
    {
        if (!ValidateGreater(m_size[axis], 0.0, units, kQuantityLength, this, ids[axis], false))
            return FALSE;
    }
    // With custom sides the thickness shown here is not the one in use; each wall page checks its
    // own.
    if (m_nSides != 0)
        return TRUE;
    // The common wall has to fit along the shortest side: a box of 0.3 by 0.2 by 0.1 needs a
    // thickness below 0.1.
    return ValidateThickness(
        std::min({std::abs(m_size.x), std::abs(m_size.y), std::abs(m_size.z)}));
}

bool CPropPanelHollowBoxBase::IsSameChecked() const
{
    // The button is read rather than m_nSides, which lags behind a click until the next data
    // exchange.
    return GetSafeHwnd() ? IsDlgButtonChecked(IDC_SAME) == BST_CHECKED : m_nSides == 0;
}

bool CPropPanelHollowBoxBase::IsWallChecked(int wall) const
{
    return GetSafeHwnd() ? IsDlgButtonChecked(IDC_WALL_FIRST + wall) == BST_CHECKED
                         : m_walls[wall] != 0;
}

void CPropPanelHollowBoxBase::OnSides()
{
    if (m_pDialog)
        m_pDialog->ApplyRadioRules();
}

void CPropPanelHollowBoxBase::OnWall(UINT id)
{
    // The id is turned back into a wall index: 10499 - 10497 gives wall 2.
    if (m_pDialog)
        m_pDialog->ApplyWallRule(static_cast<int>(id) - IDC_WALL_FIRST);
}

// ---- Walls -----------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CPropPanelHollowBoxSide, CHollowBoxPanel)

CPropPanelHollowBoxSide::CPropPanelHollowBoxSide(CHollowBoxDlg* dialog, int side)
    : CHollowBoxPanel(kTemplate, dialog), m_nSide(side)
{
}

// Works on slot m_nSide of the same two layout arrays in which the Size page uses slot kCommon, so
// the pages do not overwrite each other's wall.
void CPropPanelHollowBoxSide::Load()
{
    if (m_pLayout)
        LoadWall(m_pLayout->WallProps[m_nSide], m_pLayout->WallThickness[m_nSide]);
}

void CPropPanelHollowBoxSide::Store()
{
    if (m_pLayout)
        StoreWall(m_pLayout->WallProps[m_nSide], m_pLayout->WallThickness[m_nSide]);
}

BOOL CPropPanelHollowBoxSide::ValidateData()
{
    if (GetSafeHwnd() && !IsDlgItemEnabled(GetSafeHwnd(), IDC_THICKNESS))
        return TRUE;
    const int axis = CHollowBoxLayout::WallAxis(m_nSide);
    // The limit comes from the Size page's own values, not from the layout, so a size just entered
    // counts before it is stored; that page's data must have been exchanged first. Without a
    // dialog the limit is 0, and no thickness passes.
    return ValidateThickness(m_pDialog ? m_pDialog->GetSizePage().m_size[axis] : 0.0);
}
