// The shape constructor dialogs' common frame: name, property set, unit labels, Apply enabled
// by a change, and the end of the document's constructor edit.
#include "dialogs/properties/CConstructorDlgBase.h"

#include "dialogs/properties/CConstructorCommands.h"

#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "foundation/dialogs/CUnitLabel.h"
#include "foundation/dialogs/DialogUtils.h"

#include "model/ActiveDocument.h"
#include "model/props/CModelProps.h"
#include "model/tree/CGroupObj.h"

#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
// Runs a constructor dialog on a group that already stands in the document's tree. Apply goes from
// OnApplyButton through the base class to ApplyData, which names the group, calls the derived
// Build and sets m_bBuilt; that flag decides whether the button is disabled again. The edit ends
// through EndObjectEdit, or through PostNcDestroy when the window goes without it, and both lead
// to CConstructorCommands.
constexpr unsigned int kGreaterThanZeroId = 476;

CSorvikDoc* DocumentOrActive(CSorvikDoc* document)
{
    // The cast gives null when no document is active or it is of another type, so m_pDoc can be
    // null and is tested before use.
    return document ? document : dynamic_cast<CSorvikDoc*>(GetActiveSorvikDoc());
}
} // namespace

IMPLEMENT_DYNAMIC(CConstructorDlgBase, CPropDlgBase)

BEGIN_MESSAGE_MAP(CConstructorDlgBase, CPropDlgBase)
    ON_COMMAND(CPropDlgBase::kApplyCommand, OnApplyButton)
    ON_BN_CLICKED(CConstructorDlgBase::kPropertiesButton, OnProperties)
    ON_BN_CLICKED(CConstructorDlgBase::kInclinedPropertiesButton, OnProperties)
    ON_BN_CLICKED(CConstructorDlgBase::IDC_CIRCULAR, OnShape)
    ON_BN_CLICKED(CConstructorDlgBase::IDC_ELLIPTIC, OnShape)
    ON_EN_CHANGE(CConstructorDlgBase::IDC_X, OnXChanged)
END_MESSAGE_MAP()

CConstructorDlgBase::CConstructorDlgBase(UINT templateId, CGroupObj* group, CSorvikDoc* document,
                                         CWnd* parent, int propsCode)
    : CPropDlgBase(templateId, DocumentOrActive(document), parent), m_pGroup(group),
      m_pDoc(DocumentOrActive(document)), m_nPropsCode(propsCode)
{
}

CConstructorDlgBase::~CConstructorDlgBase() = default;

BOOL CConstructorDlgBase::OnInitDialog()
{
    BindUnitLabels();
    // Read before the base initialisation, so that the first exchange can show the group's name.
    if (m_pGroup)
        m_strName = m_pGroup->GetName();
    CPropDlgBase::OnInitDialog();
    // Reads the radio buttons, so it follows the base initialisation; for a circle it also copies
    // X to Y before the first build.
    ApplyEnableRules();
    // The group shows the dialog's values from the start.
    OnApplyButton();
    return TRUE;
}

void CConstructorDlgBase::BindLabel(int id, int quantity)
{
    auto label = std::make_unique<CUnitLabel>();
    // A label that does not bind is destroyed here, so m_labels holds bound ones only.
    if (label->Bind(this, id, quantity, GetUnitsTable(), this))
        m_labels.push_back(std::move(label));
}

void CConstructorDlgBase::UpdateUnitLabels()
{
    for (const auto& label : m_labels)
        if (label->GetSafeHwnd())
            label->UpdateUnit();
}

void CConstructorDlgBase::ApplyData()
{
    if (!m_pGroup)
        return;
    m_pGroup->SetName(m_strName);
    Build(*m_pGroup);
    // Set last: it stays false without a group or when Build throws.
    m_bBuilt = true;
}

CModelProps* CConstructorDlgBase::EnsurePartProps()
{
    // Created on first need and then reused, so changes made in OnProperties carry over to later
    // builds.
    if (!m_props)
        m_props = ObjRefHolder<CModelProps>(CreateModelProps(m_nPropsCode));
    return m_props.Get();
}

BOOL CConstructorDlgBase::Refuse(int controlId, unsigned int messageId)
{
    (void)AfxMessageBox(messageId, MB_OK | MB_ICONERROR);
    // Takes the user back to the refused field once the message is closed.
    if (CWnd* item = GetDlgItem(controlId))
        GotoDlgCtrl(item);
    return FALSE;
}

BOOL CConstructorDlgBase::RequirePositive(double value, int controlId)
{
    // Zero is refused, and so is a NaN, for which the comparison is false.
    return value > 0.0 ? TRUE : Refuse(controlId, kGreaterThanZeroId);
}

void CConstructorDlgBase::EnableApply(bool enable)
{
    EnableDlgItem(GetSafeHwnd(), kApplyCommand, enable);
}

void CConstructorDlgBase::OnChanged()
{
    EnableApply(true);
}

void CConstructorDlgBase::ExchangeRoundFields(CDataExchange* pDX, int& shape, int& segmentIndex,
                                              double& x, double& y, double& height)
{
    const CUnitsTable* units = GetUnitsTable();
    DDX_Text(pDX, IDC_ROUND_NAME, m_strName);
    DDX_Radio(pDX, IDC_CIRCULAR, shape);
    DDX_CBIndex(pDX, IDC_ROUND_SEGMENTS, segmentIndex);
    DDX_UnitDouble(pDX, IDC_X, x, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_Y, y, units, kQuantityLength, false);
    DDX_UnitDouble(pDX, IDC_ROUND_HEIGHT, height, units, kQuantityLength, false);
}

void CConstructorDlgBase::ExchangeQuadrants(CDataExchange* pDX, int (&quadrants)[4])
{
    for (int i = 0; i < 4; ++i)
        DDX_Check(pDX, IDC_ROUND_QUADRANT0 + i, quadrants[i]);
}

BOOL CConstructorDlgBase::ValidateRoundFields(double x, double y, double height)
{
    // Stops at the first refusal, so X 0.1, Y 0 and height -1 give one message, for Y.
    return RequirePositive(x, IDC_X) && RequirePositive(y, IDC_Y) &&
           RequirePositive(height, IDC_ROUND_HEIGHT);
}

void CConstructorDlgBase::ApplyCircularRule()
{
    // Anything but a checked elliptic button counts as circular, also when neither button is
    // checked.
    const bool circular = IsDlgButtonChecked(IDC_ELLIPTIC) != BST_CHECKED;
    EnableDlgItem(GetSafeHwnd(), IDC_Y, !circular);
    // Copies the text, not the value: both fields use the same unit, so no rounding comes between
    // them.
    if (circular)
        SetDlgItemText(IDC_Y, GetDlgItemText(IDC_X));
}

void CConstructorDlgBase::OnShape()
{
    // The rule runs first, so Y already matches X when the change is handled.
    ApplyCircularRule();
    OnDimensionChanged();
}

void CConstructorDlgBase::OnXChanged()
{
    // Y is disabled for a circle, so it has to follow here: typing 0.25 into X puts 0.25 into Y.
    if (IsDlgButtonChecked(IDC_ELLIPTIC) != BST_CHECKED)
        SetDlgItemText(IDC_Y, GetDlgItemText(IDC_X));
    OnDimensionChanged();
}

void CConstructorDlgBase::OnApplyButton()
{
    // Reset first, otherwise a flag left by an earlier build would disable Apply after a refused
    // field.
    m_bBuilt = false;
    CPropDlgBase::OnApply();
    // Disabled again once the group shows the fields; a refused field keeps it enabled.
    if (m_bBuilt)
        EnableApply(false);
}

void CConstructorDlgBase::OnProperties()
{
    // Takes in the typed values first; the closing UpdateData(FALSE) would otherwise overwrite
    // them with older ones.
    if (!UpdateData(TRUE))
        return;
    CModelProps* props = EnsurePartProps();
    // Accepted properties only enable Apply; the group is rebuilt when it is pressed.
    if (props && props->EditPropertiesDialog(nullptr, m_pDoc, this))
        EnableApply(true);
    Invalidate();
    UpdateUnitLabels();
    (void)UpdateData(FALSE);
}

void CConstructorDlgBase::EndObjectEdit(BOOL commit)
{
    if (m_pDoc)
        CConstructorCommands::EndEdit(*m_pDoc, commit);
}

// After a regular end the document has already dropped its dialog pointer and ForgetDialog does
// nothing; an edit still open is committed.
void CConstructorDlgBase::PostNcDestroy()
{
    // The document must not keep pointing at a dialog about to be deleted.
    if (IsModeless() && m_pDoc)
        CConstructorCommands::ForgetDialog(*m_pDoc, this);
    CPropDlgBase::PostNcDestroy();
}
