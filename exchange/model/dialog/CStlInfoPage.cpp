// The import window's body panel and its empty stand-in.
#include "exchange/model/dialog/CStlInfoPage.h"

#include "exchange/model/CStlImportData.h"
#include "exchange/model/ImportToModel.h"
#include "exchange/model/StlExport.h"
#include "exchange/model/dialog/CStlImportWnd.h"

#include "ui/NumericExchange.h"

#include "document/CSorvikDoc.h"

#include "foundation/CUnitsTable.h"
#include "foundation/dialogs/DialogUtils.h"

#include "document/CSorvikDoc.h"

#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

#include <cfloat>

// Carries import settings between one body and a dialog page. FillFromBody loads a body into the
// members and controls, the handlers then change only the page's own values and raise m_changed,
// and ApplyTo reads the controls back, checks them and writes the body. Property sets are the
// exception: OnEditProps edits those of the selected bodies directly. Steps and extents are held
// in SI, while a body's bounds are in the window's import unit. The second, simpler page only
// shows a line of text.
IMPLEMENT_DYNAMIC(CStlInfoPage, CDlgPanelBase)

BEGIN_MESSAGE_MAP(CStlInfoPage, CDlgPanelBase)
    ON_CBN_SELCHANGE(CStlInfoPage::IDC_TYPE, OnTypeChange)
    ON_BN_CLICKED(CStlInfoPage::IDC_AUTO_X, OnAutoX)
    ON_BN_CLICKED(CStlInfoPage::IDC_AUTO_X + 1, OnAutoY)
    ON_BN_CLICKED(CStlInfoPage::IDC_AUTO_X + 2, OnAutoZ)
    ON_BN_CLICKED(CStlInfoPage::IDC_COLOR, OnColor)
    ON_BN_CLICKED(CStlInfoPage::IDC_EDIT_PROPS, OnEditProps)
END_MESSAGE_MAP()

CStlInfoPage::CStlInfoPage(CStlImportWnd* window) : m_window(window)
{
    m_nIDTemplate = kTemplate;
}

CStlInfoPage::~CStlInfoPage() = default;

BOOL CStlInfoPage::CreateInfoPage(CWnd* host, int placeholderId, CUnitsTable* units)
{
    // Set before the page is made, because OnInitDialog binds the unit labels to this table. With
    // null the table already held stays in use.
    if (units)
        m_pUnitsTable = units;
    return CreateOverControl(kTemplate, placeholderId, host);
}

BOOL CStlInfoPage::OnInitDialog()
{
    if (m_color.SubclassDlgItem(IDC_COLOR, this))
        m_color.SetColorPtr(CColorButton::GetSharedCustomColors());
    for (std::size_t k = 0; k < m_labels.size(); ++k)
        (void)m_labels[k].Bind(this, IDC_LABEL_X + static_cast<int>(k), kStlLengthQuantity,
                               m_pUnitsTable, this);
    (void)m_typeCombo.SubclassDlgItem(IDC_TYPE, this);
    // Only the kinds this program can make are offered; the item data is the type.
    for (int type = 0; type < kStlImportTypeCount; ++type)
    {
        if (!IsStlImportTypeOffered(type))
            continue;
        const int item = m_typeCombo.AddString(kStlImportTypes[type].name);
        m_typeCombo.SetItemData(item, static_cast<DWORD_PTR>(type));
    }
    // This sets m_type to 0 whatever it held, so a body's type must be filled in after the page
    // exists.
    SelectType(0);
    UpdateUnitLabels();
    CDlgPanelBase::OnInitDialog();
    for (std::size_t k = 0; k < m_auto.size(); ++k)
        CheckDlgButton(IDC_AUTO_X + static_cast<int>(k), m_auto[k] ? BST_CHECKED : BST_UNCHECKED);
    ApplyTypeEnabling();
    // Cleared last, since filling the controls is not a user's edit.
    m_changed = false;
    return TRUE;
}

void CStlInfoPage::UpdateUnitLabels()
{
    for (CUnitLabel& label : m_labels)
        if (label.GetSafeHwnd())
            label.UpdateUnit();
}

// Types that are not offered have no row, so row and type numbers can differ: with type 1 left
// out, type 2 may sit in row 1. The row is therefore found by its item data. A type without a row
// leaves the combo blank, but m_type still holds it, so ApplyTo hands it back unchanged.
void CStlInfoPage::SelectType(int type)
{
    m_type = type;
    if (!m_typeCombo.GetSafeHwnd())
        return;
    int chosen = -1;
    for (int i = 0; i < m_typeCombo.GetCount(); ++i)
        if (static_cast<int>(m_typeCombo.GetItemData(i)) == type)
            chosen = i;
    m_typeCombo.SetCurSel(chosen);
}

bool CStlInfoPage::IsDetailed() const
{
    // Relies on the detailed types having consecutive numbers; a type numbered between these two
    // counts as detailed.
    return m_type >= kStlDetailedSolid && m_type <= kStlDetailedPcb;
}

void CStlInfoPage::ApplyTypeEnabling()
{
    const HWND page = GetSafeHwnd();
    if (!page)
        return;
    EnableDlgItem(page, IDC_EDIT_PROPS, m_type != kStlDetailedPcb && m_type != kStlLed);
    const bool detailed = IsDetailed();
    for (int k = 0; k < 3; ++k)
    {
        EnableDlgItem(page, IDC_AUTO_X + k, detailed);
        EnableDlgItem(page, IDC_LABEL_X + k, detailed);
        // A step can be typed only when the type uses steps and its axis is not automatic. m_auto
        // must therefore be up to date before this runs.
        EnableDlgItem(page, IDC_STEP_X + k, detailed && !m_auto[static_cast<std::size_t>(k)]);
    }
}

void CStlInfoPage::DoDataExchange(CDataExchange* pDX)
{
    for (int k = 0; k < 3; ++k)
    {
        const auto i = static_cast<std::size_t>(k);
        DDX_Check(pDX, IDC_AUTO_X + k, m_auto[i]);
        DDX_UnitDouble(pDX, IDC_STEP_X + k, m_steps[i], m_pUnitsTable, kStlLengthQuantity, false);
    }
}

void CStlInfoPage::FillFromBody(const CStlObject& body)
{
    m_type = body.m_importType;
    m_color.SetColor(static_cast<COLORREF>(body.m_color));
    const CUnitsTable* units = m_window ? &m_window->GetImportUnits() : m_pUnitsTable;
    const int unit = m_window ? m_window->GetUnitIndex() : 0;
    // Bounds with the minimum above the maximum mean a body without extent. It gets 0 instead of a
    // negative length, and so an automatic step of 0.
    const bool empty = body.m_min[0] > body.m_max[0];
    for (std::size_t k = 0; k < 3; ++k)
    {
        m_auto[k] = body.m_autoStep[k];
        const double extent = empty ? 0.0 : body.m_max[k] - body.m_min[k];
        // The bounds are plain numbers in the import unit. With millimetres, an extent of 250
        // becomes 0.25 m here and gives an automatic step of 0.0025 m on the next line.
        m_extents[k] = units ? units->FromUnit(kStlLengthQuantity, unit, extent, true) : extent;
        m_steps[k] = m_auto[k] ? kAutoShare * m_extents[k] : body.m_steps[k];
    }
    SelectType(m_type);
    // Must follow the loop, because DoDataExchange copies m_auto and m_steps into the controls.
    if (GetSafeHwnd())
        UpdateData(FALSE);
    ApplyTypeEnabling();
    m_changed = false;
}

void CStlInfoPage::OnTypeChange()
{
    const int item = m_typeCombo.GetCurSel();
    if (item >= 0)
        m_type = static_cast<int>(m_typeCombo.GetItemData(item));
    m_changed = true;
    ApplyTypeEnabling();
}

// Handles one axis, 0 to 2, which is also the offset from the X control's ID. Ticking the box
// recomputes the step from the extent of the last body filled in and shows it. Clearing it leaves
// the automatic value in the edit as a starting point for the user.
void CStlInfoPage::OnAutoStep(int axis)
{
    const auto i = static_cast<std::size_t>(axis);
    const int automatic = IsDlgButtonChecked(IDC_AUTO_X + axis) == BST_CHECKED ? 1 : 0;
    if (automatic != m_auto[i])
        m_changed = true;
    m_auto[i] = automatic;
    EnableDlgItem(GetSafeHwnd(), IDC_STEP_X + axis, IsDetailed() && !automatic);
    if (!automatic)
        return;
    m_steps[i] = kAutoShare * m_extents[i];
    SetDlgItemUnitDouble(this, IDC_STEP_X + axis, m_steps[i], m_pUnitsTable, kStlLengthQuantity);
}

void CStlInfoPage::OnColor()
{
    // Raised before the window is told, because the window commits the panel during that call.
    m_changed = true;
    if (m_window)
        m_window->OnPanelColorChanged();
}

void CStlInfoPage::OnEditProps()
{
    if (!m_window)
        return;
    const std::vector<CStlObject*> bodies = m_window->GetSelectedBodies();
    if (bodies.empty())
        return;
    // Bodies stored with different import types are not edited together. The stored types are
    // compared, not the one chosen in the combo.
    for (const CStlObject* body : bodies)
        if (body->m_importType != bodies.front()->m_importType)
            return;
    // The set belongs to the type shown in the panel, which may not have been applied to the
    // bodies yet. The first body's set is edited in place and then serves as the pattern for the
    // others.
    CModelProps* props = bodies.front()->GetTypeProps(m_type);
    if (!props || !props->EditPropertiesDialog(nullptr, m_window->GetDocument(), this))
        return;
    // Runs only after the dialog is confirmed. The pointer test keeps the set from being copied
    // onto itself.
    for (CStlObject* body : bodies)
        if (CModelProps* other = body->GetTypeProps(m_type); other && other != props)
            other->CopyFrom(*props);
    m_changed = true;
}

// Only steps the user typed are checked. Automatic ones are derived from the extent, and types
// that are not detailed have their step controls disabled.
BOOL CStlInfoPage::ValidateData()
{
    if (!IsDetailed())
        return TRUE;
    for (int k = 0; k < 3; ++k)
    {
        const auto i = static_cast<std::size_t>(k);
        if (!m_auto[i] && !ValidateGreater(m_steps[i], kSmallestStep, m_pUnitsTable,
                                           kStlLengthQuantity, this, IDC_STEP_X + k, false))
            return FALSE;
    }
    return TRUE;
}

// Reading and checking both come before the first write, so a refusal leaves the body untouched.
// Without a window the members are used as last filled.
bool CStlInfoPage::ApplyTo(CStlObject& body)
{
    if (GetSafeHwnd() && !UpdateData(TRUE))
        return false;
    if (!ValidateData())
        return false;
    body.m_importType = m_type;
    body.m_color = static_cast<std::uint32_t>(m_color.GetColor());
    for (std::size_t k = 0; k < 3; ++k)
    {
        body.m_autoStep[k] = m_auto[k];
        // An automatic axis changes only its flag; the step stored in the body stays as it was.
        if (!m_auto[k])
            body.m_steps[k] = m_steps[k];
    }
    return true;
}

IMPLEMENT_DYNAMIC(CStlDummyInfoPage, CDlgPanelBase)

CStlDummyInfoPage::CStlDummyInfoPage()
{
    m_nIDTemplate = kTemplate;
}

CStlDummyInfoPage::~CStlDummyInfoPage() = default;

BOOL CStlDummyInfoPage::CreateEmptyPanel(CWnd* host, int placeholderId)
{
    return CreateOverControl(kTemplate, placeholderId, host);
}

void CStlDummyInfoPage::SetEmptyPanelText(const CString& text)
{
    // Text given before the panel is created is dropped, so it has to be set afterwards.
    if (!GetSafeHwnd())
        return;
    SetDlgItemText(IDC_TEXT, text);
    Invalidate();
}

CString CStlDummyInfoPage::GetEmptyPanelText() const
{
    return GetSafeHwnd() ? GetDlgItemText(IDC_TEXT) : CString();
}
