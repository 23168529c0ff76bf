// The imported body's dialog: name, property set, colour and approximation steps.
#include "dialogs/parametric/CImportObjDlg.h"

#include "objects/parametric/CImportObj.h"
#include "objects/parametric/CImportObjLayout.h"

#include "ui/IObjectEditDocument.h"
#include "ui/NumericExchange.h"

#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/IModelDocument.h"
#include "model/props/CModelProps.h"
#include "model/tree/CGroupObj.h"

#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
constexpr WPARAM kKeyH = 72;
constexpr WPARAM kKeypad8 = 104;
} // namespace

IMPLEMENT_DYNAMIC(CImportObjDlg, CParametricDlgBase)

BEGIN_MESSAGE_MAP(CImportObjDlg, CParametricDlgBase)
    ON_BN_CLICKED(CImportObjDlg::IDC_AUTO_X, OnAutoX)
    ON_BN_CLICKED(CImportObjDlg::IDC_AUTO_X + 1, OnAutoY)
    ON_BN_CLICKED(CImportObjDlg::IDC_AUTO_X + 2, OnAutoZ)
    ON_BN_CLICKED(CImportObjDlg::IDC_COLOR, OnColor)
    ON_BN_CLICKED(CImportObjDlg::IDC_EDIT_PROPS, OnEditProperties)
END_MESSAGE_MAP()

CImportObjDlg::CImportObjDlg(CImportObj* object, IModelDocument* document, CWnd* parent)
    : CParametricDlgBase(kTemplate, object, document, parent)
{
}

CImportObjDlg::~CImportObjDlg() = default;

CImportObjLayout* CImportObjDlg::Working() const
{
    return dynamic_cast<CImportObjLayout*>(GetWorkingLayout());
}

BOOL CImportObjDlg::OnInitDialog()
{
    // The label ids of the three axes are consecutive, as are those of the check boxes and step
    // edits, so base id plus axis finds the control.
    for (int k = 0; k < 3; ++k)
        BindLabel(IDC_STEP_LABEL_X + k, kQuantityLength);
    TakeWorkingCopy();
    auto* object = dynamic_cast<CImportObj*>(GetObject());
    // Starting values for when the object is no imported body. They equal the lower limit, so a
    // fixed step left at this value does not pass ValidateData.
    TPoint3D steps(kSmallestStep, kSmallestStep, kSmallestStep);
    if (object)
        object->GetApproxGridSteps(steps);
    for (int k = 0; k < 3; ++k)
        m_steps[k] = steps[k];
    if (m_color.SubclassDlgItem(IDC_COLOR, this))
    {
        // The button is given no outside colour variable; WriteWorkingCopy reads the chosen colour
        // back with GetColor.
        m_color.SetColorPtr(nullptr);
        if (const CImportObjLayout* layout = Working())
            m_color.SetColor(static_cast<COLORREF>(layout->Color));
    }
    // A board's bodies take the board's set.
    const CNodeObj* parent = object ? object->GetParent() : nullptr;
    // The class is compared by its name as text, so a group type derived from it with a runtime
    // class of its own would not match.
    if (parent && parent->GetRuntimeClass() &&
        CString(parent->GetRuntimeClass()->m_lpszClassName) == "CNewPcbBoardGrp")
        EnableDlgItem(GetSafeHwnd(), IDC_EDIT_PROPS, false);
    CParametricDlgBase::OnInitDialog();
    // Comes after the base initialisation because the rule reads the check boxes, which must
    // already show the layout's flags.
    for (int k = 0; k < 3; ++k)
        ApplyAutoRule(k);
    return TRUE;
}

void CImportObjDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IDC_NAME, m_strName);
    CImportObjLayout* layout = Working();
    // Without a layout only the name is exchanged.
    if (!layout)
        return;
    const CUnitsTable* units = GetUnitsTable();
    for (int k = 0; k < 3; ++k)
    {
        // The flags are exchanged directly with the working layout, while the steps stay in
        // m_steps until WriteWorkingCopy.
        DDX_Check(pDX, IDC_AUTO_X + k, layout->AutoSteps[k]);
        DDX_UnitDouble(pDX, IDC_STEP_X + k, m_steps[k], units, kQuantityLength, false);
    }
}

// Brings one axis in line with its check box. For Y, axis 1, it reads control 11533, and enables
// or disables edit 11536.
void CImportObjDlg::ApplyAutoRule(int axis)
{
    CImportObjLayout* layout = Working();
    if (!layout)
        return;
    const int automatic = IsDlgButtonChecked(IDC_AUTO_X + axis) == BST_CHECKED ? 1 : 0;
    // The layout is marked only on a real change, so the calls from OnInitDialog leave it unmarked
    // while the boxes agree with the flags.
    if (layout->AutoSteps[axis] != automatic)
    {
        layout->AutoSteps[axis] = automatic;
        SetLayoutApplied();
    }
    EnableDlgItem(GetSafeHwnd(), IDC_STEP_X + axis, automatic == 0);
    if (!automatic)
        return;
    TPoint3D steps;
    if (auto* object = dynamic_cast<CImportObj*>(GetObject()))
        object->GetApproxGridSteps(steps);
    // Replaces a typed step with the one the object reports, so clearing the box later starts from
    // the automatic value.
    m_steps[axis] = steps[axis];
    SetDlgItemUnitDouble(this, IDC_STEP_X + axis, m_steps[axis], GetUnitsTable(), kQuantityLength);
}

void CImportObjDlg::OnColor()
{
    // Only marks the layout as changed; the colour itself reaches it in WriteWorkingCopy.
    SetLayoutApplied();
}

void CImportObjDlg::OnEditProperties()
{
    CImportObjLayout* layout = Working();
    if (!layout || !layout->Props)
        return;
    IModelDocument* document = dynamic_cast<IModelDocument*>(GetDocument());
    // The property set belongs to the working layout, so a confirmed edit has to mark that layout.
    // The active document stands in when the dialog's own is no model document.
    if (layout->Props->EditPropertiesDialog(nullptr, document ? document : GetActiveSorvikDoc(),
                                            this))
        SetLayoutApplied();
}

BOOL CImportObjDlg::ValidateData()
{
    const CImportObjLayout* layout = Working();
    if (!layout)
        return FALSE;
    // Automatic axes are skipped, since their steps come from the object and cannot be typed.
    for (int k = 0; k < 3; ++k)
        if (!layout->AutoSteps[k] &&
            !ValidateGreater(m_steps[k], kSmallestStep, GetUnitsTable(), kQuantityLength, this,
                             IDC_STEP_X + k, false))
            return FALSE;
    return TRUE;
}

void CImportObjDlg::WriteWorkingCopy()
{
    CImportObjLayout* layout = Working();
    if (!layout)
        return;
    // If the button was never attached to its control, it holds no colour from the layout, so the
    // stored colour is left alone.
    if (m_color.GetSafeHwnd())
        layout->Color = static_cast<int>(m_color.GetColor());
    // For an automatic axis m_steps holds the automatic value; copying it would overwrite the last
    // fixed step kept in the layout.
    for (int k = 0; k < 3; ++k)
        if (!layout->AutoSteps[k])
            layout->Steps[k] = m_steps[k];
}

BOOL CImportObjDlg::PreTranslateMessage(MSG* pMsg)
{
    // Swallows Ctrl+Shift+H and Ctrl+Shift+keypad 8: returning TRUE reports the message as
    // handled, so the dialog's controls don't receive it. GetKeyState is negative while a key is
    // held down.
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == kKeyH || pMsg->wParam == kKeypad8) &&
        GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0)
        return TRUE;
    return CParametricDlgBase::PreTranslateMessage(pMsg);
}
