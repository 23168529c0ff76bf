// The local triad dialog.
#include "dialogs/editing/CLocalAxesDlg.h"

#include "document/CSorvikDoc.h"
#include "document/DocumentParts.h"

#include "model/parametric/CObjLayout.h"
#include "model/parametric/CParametricObj.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"

#include "foundation/UpdateHints.h"

#include "platform/CObject.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
constexpr int kBoxShape = 1;
/// What the views hear after the axes of objects were turned.
constexpr std::uint64_t kHintTriadChanged = kHintTreeChanged | kHintMoving;

/// A box: a component of box shape, an IC package of the two-resistor kind or an LED.
bool HasBoxTriad(const CNodeObj& node)
{
    // For a component the shape alone decides, and one without geometry is no box. The class tests
    // below are reached only by other nodes.
    if (const CCompObj* component = node.AsCompObj())
        return component->GetGeometry() && component->GetGeometry()->GetGeomCode() == kBoxShape;
    if (IsNodeOfClass(&node, "CLedObj"))
        return true;
    if (!IsNodeOfClass(&node, "CChipObj"))
        return false;
    // The layout class is looked up by name. If no such class is registered, or the package has no
    // layout, the answer is false.
    const CParametricObj* package = node.AsParametricObj();
    const CRuntimeClass* twoResistor = CRuntimeClass::FromName("CChipObjLayout_RES");
    return package && package->GetLayout() && twoResistor &&
           package->GetLayout()->IsKindOf(twoResistor);
}
} // namespace

BEGIN_MESSAGE_MAP(CLocalAxesDlg, CDialog)
    ON_BN_CLICKED(IDC_NONE, OnChoice)
    ON_BN_CLICKED(IDC_TURN_XY, OnChoice)
    ON_BN_CLICKED(IDC_TURN_YZ, OnChoice)
    ON_BN_CLICKED(IDC_REVERSE_X, OnChoice)
    ON_BN_CLICKED(IDC_REVERSE_Y, OnChoice)
    ON_BN_CLICKED(IDC_REVERSE_Z, OnChoice)
    ON_BN_CLICKED(IDC_PREVIEW, OnChoice)
END_MESSAGE_MAP()

CLocalAxesDlg::CLocalAxesDlg(CSorvikDoc& document, CWnd* parent,
                             const std::vector<CNodeObj*>* nodes)
    : CDialog(IDD, parent), m_document(document)
{
    // A list that is passed in is used even when empty; the current object stands in only when
    // there is no list.
    if (nodes)
        m_nodes = *nodes;
    else if (CNodeObj* current = document.GetCurrentObject())
        m_nodes.push_back(current);
    // Sizes and placements are saved at the same index as their node. They are the starting point
    // of every later change and what Cancel goes back to, so the three vectors must stay in step.
    for (const CNodeObj* node : m_nodes)
    {
        m_sizes.push_back(node->GetSize());
        m_placements.push_back(node->GetTransform());
    }
}

BOOL CLocalAxesDlg::OnInitDialog()
{
    return CDialog::OnInitDialog();
}

void CLocalAxesDlg::DoDataExchange(CDataExchange* pDX)
{
    DDX_Check(pDX, IDC_PREVIEW, m_bPreview);
    // The radio group runs in the order of the choices: None first.
    static constexpr int kRadios[] = {IDC_NONE,      IDC_TURN_XY,   IDC_TURN_YZ,
                                      IDC_REVERSE_X, IDC_REVERSE_Y, IDC_REVERSE_Z};
    if (pDX->m_bSaveAndValidate)
    {
        for (int i = 0; i < 6; ++i)
            if (IsDlgButtonChecked(kRadios[i]) == BST_CHECKED)
                m_nChoice = i;
        return;
    }
    for (int i = 0; i < 6; ++i)
        CheckDlgButton(kRadios[i], i == m_nChoice ? BST_CHECKED : BST_UNCHECKED);
}

void CLocalAxesDlg::ApplyTransform()
{
    bool any = false;
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
    {
        CNodeObj* node = m_nodes[i];
        if (!node || !HasBoxTriad(*node))
            continue;
        any = true;
        const TPoint3D& size = m_sizes[i];
        // Each run starts from the saved state, so trying several choices in turn does not add
        // them up, and None simply restores the object.
        node->SetTransform(m_placements[i]);
        node->SetSize(size);
        CTransform& placement = node->GetTransform();
        switch (m_nChoice)
        {
        case kTurnXY:
            // The extents move round with the axes, so the box keeps its space. A size of (2, 3,
            // 5) becomes (5, 2, 3) here and (3, 5, 2) for the YZ turn.
            node->SetSize(TPoint3D(size.z, size.x, size.y));
            placement.ApplyTurnXY();
            break;
        case kTurnYZ:
            node->SetSize(TPoint3D(size.y, size.z, size.x));
            placement.ApplyTurnYZ();
            break;
        case kReverseX:
            // A half turn about z reverses x and y together, which keeps the triad right-handed.
            // For a size of (2, 3, 5) the shift of (-2, -3, 0) along the reversed axes puts the
            // box back where it was. The other two reversals do the same about x and y.
            placement.RotateQuarterTurns(2, 2);
            placement.Translate(TPoint3D(-size.x, -size.y, 0.0));
            break;
        case kReverseY:
            placement.RotateQuarterTurns(0, 2);
            placement.Translate(TPoint3D(0.0, -size.y, -size.z));
            break;
        case kReverseZ:
            placement.RotateQuarterTurns(1, 2);
            placement.Translate(TPoint3D(-size.x, 0.0, -size.z));
            break;
        default:
            break;
        }
    }
    // The views hear once, after all objects are done, and not at all when none was a box.
    if (any)
        m_document.NotifyUpdate(nullptr, kHintTriadChanged, nullptr);
}

// With Preview off the choice is only stored. The Preview box itself also comes here, so ticking
// it shows the current choice at once.
void CLocalAxesDlg::OnChoice()
{
    (void)UpdateData(TRUE);
    if (m_bPreview)
        ApplyTransform();
}

void CLocalAxesDlg::OnOK()
{
    (void)UpdateData(TRUE);
    // Repeating a previewed choice does no harm, because it starts again from the saved state.
    ApplyTransform();
    EndDialog(IDOK);
}

void CLocalAxesDlg::OnCancel()
{
    // None makes ApplyTransform put back the saved sizes and placements, which takes away whatever
    // a preview left in the model.
    m_nChoice = kNone;
    ApplyTransform();
    EndDialog(IDCANCEL);
}
