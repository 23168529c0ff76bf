// The radial heat sink's dialog: fin stack, contact post, grid minimums and the material.
#include "dialogs/parametric/CRadialHeatSinkDlg.h"

#include "objects/parametric/CRadialHeatSinkLayout.h"
#include "objects/parametric/CRadialHeatSinkObj.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Edits a radial heat sink by exchanging the controls directly with the working layout, so
// validation reads its numbers from there. The material set is the exception: it is held in
// m_props from OnInitDialog on, edited through its own dialog and put back by WriteWorkingCopy.
// The contact post's check box governs whether its two sizes can be edited and whether they are
// checked.
constexpr unsigned int kStackTooHighId = 1309;
constexpr int kMinFins = 1;
constexpr int kMaxFins = 1000;
} // namespace

IMPLEMENT_DYNAMIC(CRadialHeatSinkDlg, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CRadialHeatSinkDlg, CParametricDlgBase)
    ON_BN_CLICKED(CRadialHeatSinkDlg::IDC_CONTACT_POST, OnContactPost)
    ON_BN_CLICKED(CRadialHeatSinkDlg::IDC_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CRadialHeatSinkDlg::CRadialHeatSinkDlg(CRadialHeatSinkObj* object, IModelDocument* document,
                                       CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
}

CRadialHeatSinkDlg::~CRadialHeatSinkDlg() = default;

CRadialHeatSinkLayout* CRadialHeatSinkDlg::Working() const
{
    return dynamic_cast<CRadialHeatSinkLayout*>(GetWorkingLayout());
}

BOOL CRadialHeatSinkDlg::OnInitDialog()
{
    for (const int id : {11044, 11023, 11024, 11046, 11018, 11019})
        BindLabel(id, kQuantityLength);
    // The spin control is optional: if it cannot be subclassed, the count is still typed into its
    // field.
    if (m_spin.SubclassDlgItem(IDC_FIN_SPIN, this))
    {
        m_spin.SetBuddy(GetDlgItem(IDC_FIN_COUNT));
        m_spin.SetRange32(kMinFins, kMaxFins);
    }
    // Must come before the base call, because DoDataExchange fills only the name while there is no
    // working layout.
    TakeWorkingCopy();
    // Shares the working layout's set rather than copying it, so edits to the set show in both.
    if (CRadialHeatSinkLayout* layout = Working())
        m_props = layout->MaterialProps;
    CParametricDlgBase::OnInitDialog();
    // Reads the check box, so it has to follow the exchange that sets it.
    ApplyContactPostState();
    return TRUE;
}

void CRadialHeatSinkDlg::DoDataExchange(CDataExchange* pDX)
{
    CRadialHeatSinkLayout* layout = Working();
    DDX_Text(pDX, IDC_NAME, m_strName);
    if (!layout)
        return;
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_FIN_COUNT, layout->FinCount);
    DDX_UnitDouble(pDX, IDC_HEIGHT, layout->Height, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_FIN_DIAMETER, layout->FinDiameter, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_FIN_THICKNESS, layout->FinThickness, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_POST_DIAMETER, layout->CenterPostDiameter, units, kQuantityLength,
                   false);
    DDX_Check(pDX, IDC_CONTACT_POST, layout->ContactPost);
    DDX_UnitDouble(pDX, IDC_CONTACT_DIAMETER, layout->ContactPostDiameter, units,
                   kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_CONTACT_HEIGHT, layout->ContactPostHeight, units, kQuantityLength,
                   false);
    DDX_Text(pDX, IDC_CELLS_BETWEEN, layout->CellsBetweenFins);
    DDX_Text(pDX, IDC_CELLS_ALONG, layout->CellsAlongDiameter);
}

void CRadialHeatSinkDlg::ApplyContactPostState()
{
    // A click changes the button but not the layout, so the button is read and the layout brought
    // into step here.
    const bool post = IsDlgButtonChecked(IDC_CONTACT_POST) == BST_CHECKED;
    if (CRadialHeatSinkLayout* layout = Working())
        layout->ContactPost = post ? 1 : 0;
    EnableDlgItem(GetSafeHwnd(), IDC_CONTACT_DIAMETER, post);
    EnableDlgItem(GetSafeHwnd(), IDC_CONTACT_HEIGHT, post);
}

void CRadialHeatSinkDlg::OnContactPost()
{
    ApplyContactPostState();
}

void CRadialHeatSinkDlg::OnProperties()
{
    // Typed values are stored first; otherwise the UpdateData(FALSE) at the end would overwrite
    // them with the old ones.
    if (!UpdateData(TRUE) || !m_props)
        return;
    // The document is held under its editing interface, hence the cast; without one the active
    // document serves.
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    // The set is the working copy's: Cancel must rebuild from the saved one.
    if (m_props->EditPropertiesDialog(nullptr, document ? document : GetActiveSorvikDoc(), this))
        SetLayoutApplied();
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

BOOL CRadialHeatSinkDlg::ValidateData()
{
    const CRadialHeatSinkLayout* layout = Working();
    if (!layout)
        return FALSE;
    // An integer count, tested here directly; the lengths below go through RequirePositive.
    if (layout->FinCount <= 0)
        return Refuse(IDC_FIN_COUNT, kGreaterThanZeroId);
    if (!RequirePositive(layout->Height, IDC_HEIGHT) ||
        !RequirePositive(layout->FinDiameter, IDC_FIN_DIAMETER) ||
        !RequirePositive(layout->FinThickness, IDC_FIN_THICKNESS) ||
        !RequirePositive(layout->CenterPostDiameter, IDC_POST_DIAMETER))
        return FALSE;
    // With the post off its two size fields are disabled, so a zero left in them must not block
    // the dialog.
    const bool post = layout->ContactPost != 0;
    if (post && (!RequirePositive(layout->ContactPostDiameter, IDC_CONTACT_DIAMETER) ||
                 !RequirePositive(layout->ContactPostHeight, IDC_CONTACT_HEIGHT)))
        return FALSE;
    // The grid minimums reach the grid generator whatever the post switch: both are checked.
    if (layout->CellsBetweenFins <= 0)
        return Refuse(IDC_CELLS_BETWEEN, kGreaterThanZeroId);
    if (layout->CellsAlongDiameter <= 0)
        return Refuse(IDC_CELLS_ALONG, kGreaterThanZeroId);
    // A gap of exactly 0 passes, while a negative or NaN one is refused. The gap is no single
    // field's value, so the focus goes to the name.
    if (!(layout->GetFinGap() >= 0.0))
        return Refuse(IDC_NAME, kStackTooHighId);
    const CUnitsTable* units = GetUnitsTable();
    // Compares two diameters already known to be positive.
    if (!ValidateLessOrEqual(layout->CenterPostDiameter, layout->FinDiameter, units,
                             kQuantityLength, this, IDC_POST_DIAMETER, false))
        return FALSE;
    // The contact post is held to the same fin diameter, but only while it is switched on.
    if (post && !ValidateLessOrEqual(layout->ContactPostDiameter, layout->FinDiameter, units,
                                     kQuantityLength, this, IDC_CONTACT_DIAMETER, false))
        return FALSE;
    return TRUE;
}

void CRadialHeatSinkDlg::WriteWorkingCopy()
{
    if (CRadialHeatSinkLayout* layout = Working())
        layout->MaterialProps = m_props;
}

void CRadialHeatSinkDlg::PostNcDestroy()
{
    // The set is released before the base call, since a modeless dialog may delete itself there
    // and its members must not be touched afterwards.
    m_props.Clear();
    CParametricDlgBase::PostNcDestroy();
}
