// The group-to-resistor converter: the start-up scan, the controls of the resistor types and
// the conversion into one resistor block placed where the group was.
#include "dialogs/editing/CGroupToResistorDlg.h"

#include "dialogs/editing/CNodeWalker.h"
#include "document/CSorvikDoc.h"

#include "ui/NumericExchange.h"

#include "model/props/CProps_HSx.h"
#include "model/props/CProps_RES.h"
#include "model/shapes/CCompGeom.h"
#include "model/tree/CCompObj.h"
#include "model/tree/CGroupObj.h"
#include "model/tree/NodeTree.h"

#include "foundation/CTransform.h"
#include "foundation/TBox3D.h"
#include "foundation/UpdateHints.h"
#include "foundation/dialogs/DialogUtils.h"

#include "platform/CStringTable.h"
#include "platform/IUiService.h"
#include "platform/window/CDataExchange.h"
#include "platform/window/DDX.h"

namespace
{
/// The controls the resistor type turns on and off.
constexpr int kTypeControls[] = {11297, 11298, 11299, 11293, 11294,
                                 11295, 11290, 11292, 11289, 11291};
constexpr int kCoolingControls[] = {11293, 11294, 11295};
constexpr int kResistanceEdits[] = {CGroupToResistorDlg::IDC_R_BOARD,
                                    CGroupToResistorDlg::IDC_R_CASE};
/// Significant digits of the resistances shown.
constexpr int kResistanceDigits = 2;
constexpr int kAxisX = 0;
constexpr int kAxisY = 1;
/// The property code of a resistor model.
constexpr int kResistorCode = 21;

/// A quarter-turn step of a side table: the local axis, the turns and the local shift.
struct TSideTurn
{
    int axis;
    int turns;
    TPoint3D shift;
};

// The turn comes before the shift, so the shift runs along the axes as they lie after the turn;
// swapping the two calls would move the box elsewhere. A row with no turns has no shift either and
// leaves the placement as it was.
void ApplyTurn(CTransform& placement, const TSideTurn& turn)
{
    if (turn.turns == 0)
        return;
    placement.RotateQuarterTurns(turn.axis, turn.turns);
    placement.Translate(turn.shift);
}
} // namespace

BEGIN_MESSAGE_MAP(CGroupToResistorDlg, CEditToolDlgBase)
    ON_CONTROL_RANGE(BN_CLICKED, 11297, 11299, OnTypeClicked)
END_MESSAGE_MAP()

CGroupToResistorDlg::CGroupToResistorDlg(CSorvikDoc& document, CWnd* parent)
    : CEditToolDlgBase(kTemplate, document, parent, RememberedRect())
{
}

// One rectangle serves every converter: it is made on the first call and outlives each dialog, and
// the constructor hands it to the base class by reference.
CRect& CGroupToResistorDlg::RememberedRect()
{
    static CRect rect;
    return rect;
}

CGroupToResistorDlg::~CGroupToResistorDlg() = default;

void CGroupToResistorDlg::TurnTopSideUp(CTransform& placement, int topSide, const TPoint3D& size)
{
    // The row is picked by the side number, +x first and -z last. For +x, three quarter turns
    // about y bring local x up to +z; for +y a single turn about x does it, and +z needs none. A
    // number outside 0 to 5 leaves the placement unturned.
    const TSideTurn turns[] = {
        {kAxisY, 3, {-size.z, 0.0, 0.0}},
        {kAxisY, 1, {-size.z, 0.0, 0.0}},
        {kAxisX, 1, {0.0, -size.z, 0.0}},
        {kAxisX, 3, {0.0, -size.z, 0.0}},
        {kAxisX, 0, {}},
        {kAxisY, 2, {-size.x, 0.0, -size.z}},
    };
    if (topSide >= 0 && topSide < 6)
        ApplyTurn(placement, turns[topSide]);
}

void CGroupToResistorDlg::PlaceResistor(CTransform& placement, int topSide, const TPoint3D& size)
{
    // These turns undo those of TurnTopSideUp, and each shift brings the turned box back to the
    // corner it started from. With +x on top, a 10 x 20 x 30 group measures 30 x 20 x 10. The
    // block is shifted by -30 along its own x and turned once about y, so its x extent covers 0 to
    // 30 in z and its z extent 0 to 10 in x: the group's space again, with the block's top facing
    // +x.
    const TSideTurn turns[] = {
        {kAxisY, 1, {-size.x, 0.0, 0.0}},
        {kAxisY, 3, {0.0, 0.0, -size.z}},
        {kAxisX, 3, {0.0, -size.y, 0.0}},
        {kAxisX, 1, {0.0, 0.0, -size.z}},
        {kAxisX, 0, {}},
        {kAxisY, 2, {-size.x, 0.0, -size.z}},
    };
    if (topSide >= 0 && topSide < 6)
        ApplyTurn(placement, turns[topSide]);
}

BOOL CGroupToResistorDlg::OnInitDialog()
{
    (void)m_boardLabel.Bind(this, IDC_R_BOARD_LABEL, kQuantity, GetUnitsTable(), this);
    (void)m_caseLabel.Bind(this, IDC_R_CASE_LABEL, kQuantity, GetUnitsTable(), this);
    m_boardLabel.UpdateUnit();
    m_caseLabel.UpdateUnit();
    m_nTopSide = kTopPlusZ;
    m_nType = kTypeOrvo;
    m_nConvection = 0;
    m_nHeatSink = 0;
    m_junctionBoard = 0.0;
    m_junctionCase = 0.0;
    CNodeObj* const current = GetDocument().GetCurrentObject();
    m_pGroup = current ? current->AsGroupObj() : nullptr;
    if (!CheckGroup())
    {
        // Refused before it shows: the window goes, and the command's opener, seeing no
        // window, runs the document's close operation.
        DestroyWindow();
        return FALSE;
    }
    // The thinnest direction is proposed as the vertical one, always with its positive side up. An
    // extent of 10 x 20 x 2 gives axis 2, hence side 4, which is kTopPlusZ. This has to come
    // before the base class initialises the dialog, so that the radio buttons show it.
    TBox3D box;
    m_pGroup->GetBoundingBox(box, m_pGroup->GetTransform());
    m_nTopSide = 2 * box.GetSize().GetMinorAxis();
    RestorePosition();
    CEditToolDlgBase::OnInitDialog();
    ApplyType();
    return TRUE;
}

bool CGroupToResistorDlg::CheckGroup()
{
    // With no group the walk is skipped, and the last test refuses the conversion. One powered
    // component is the most that passes, since the block has a single heat source.
    CNodeWalker walker;
    if (m_pGroup)
    {
        NodeTraversalSetup setup;
        setup.processor = &walker;
        setup.visitGroups = true;
        (void)TraverseNodeTree(setup, m_pGroup);
    }
    if (walker.AnyFlag())
    {
        (void)AfxMessageBox(FillFormat(LoadResString(IDS_PROHIBITED), walker.GetProhibitedNames()),
                            MB_OK);
        return false;
    }
    if (walker.GetPoweredCount() >= 2)
    {
        (void)AfxMessageBox(LoadResString(IDS_SEVERAL_POWERED), MB_OK);
        return false;
    }
    // The sum is kept for Convert, which gives it to the solver's walk and to the new block's heat
    // source.
    m_totalPower = walker.GetTotalPower();
    if (m_totalPower == 0.0 || !m_pGroup)
    {
        (void)AfxMessageBox(LoadResString(IDS_NO_POWER), MB_OK);
        return false;
    }
    return true;
}

void CGroupToResistorDlg::DoDataExchange(CDataExchange* pDX)
{
    CEditToolDlgBase::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_TOP_FIRST, m_nTopSide);
    // The radio group counts from 0 and the types from 1, so kTypeJedec (2) is button 1. With no
    // button chosen the index falls outside 0 to 2 and the type stays as it was.
    int typeIndex = m_nType - 1;
    DDX_Radio(pDX, IDC_TYPE_FIRST, typeIndex);
    if (typeIndex >= 0 && typeIndex < 3)
        m_nType = typeIndex + 1;
    DDX_Radio(pDX, IDC_FORCED, m_nConvection);
    DDX_Check(pDX, IDC_HEAT_SINK, m_nHeatSink);
    // Under kTypeOrvo the two edits are blank, and reading them as numbers would fail the
    // exchange. The type is settled above, so a save already goes by the newly chosen one.
    if (m_nType != kTypeOrvo)
    {
        // A failing field throws out of the exchange: the precision comes back all the same.
        const struct TPrecision
        {
            int previous = SetNumberPrecision(kResistanceDigits);
            ~TPrecision() { (void)SetNumberPrecision(previous); }
        } precision;
        DDX_UnitDouble(pDX, IDC_R_BOARD, m_junctionBoard, GetUnitsTable(), kQuantity, true);
        DDX_UnitDouble(pDX, IDC_R_CASE, m_junctionCase, GetUnitsTable(), kQuantity, true);
    }
}

// Only the radio group is read here, not the whole dialog, so a half-typed resistance cannot stop
// a change of type.
void CGroupToResistorDlg::OnTypeClicked(UINT /*id*/)
{
    const int index = GetRadioIndex(GetSafeHwnd(), IDC_TYPE_FIRST);
    if (index >= 0)
        m_nType = index + 1;
    ApplyType();
}

void CGroupToResistorDlg::ApplyType()
{
    const HWND dialog = GetSafeHwnd();
    // Everything is enabled first and the type then takes away what it does not use, so the
    // outcome does not depend on the type chosen before.
    for (const int id : kTypeControls)
        EnableDlgItem(dialog, id, true);
    if (m_nType == kTypeOrvo)
    {
        for (const int id : kResistanceEdits)
        {
            EnableDlgItem(dialog, id, false);
            SetDlgItemText(id, CString());
        }
        return;
    }
    for (const int id : kCoolingControls)
        EnableDlgItem(dialog, id, false);
    // Only typed resistances are the user's to write.
    const bool readOnly = m_nType != kTypeCustom;
    for (const int id : kResistanceEdits)
        if (CWnd* edit = GetDlgItem(id))
            edit->ModifyStyle(readOnly ? 0 : ES_READONLY, readOnly ? ES_READONLY : 0);
    // After kTypeOrvo both edits are blank, so they get 0 and the next exchange has numbers to
    // read. If the board edit already holds a number, both keep their contents.
    double value = 0.0;
    if (!GetDlgItemDouble(this, IDC_R_BOARD, value, true))
        for (const int id : kResistanceEdits)
            SetDlgItemDouble(this, id, 0.0);
}

// The edits are read into the members before the unit changes; OnUnitsChanged then writes the same
// values back under the new labels.
void CGroupToResistorDlg::OnUnitsChanging()
{
    (void)UpdateData(TRUE);
}

void CGroupToResistorDlg::OnUnitsChanged()
{
    m_boardLabel.UpdateUnit();
    m_caseLabel.UpdateUnit();
    (void)UpdateData(FALSE);
}

void CGroupToResistorDlg::OnOK()
{
    // A resistance that does not read keeps the dialog open for the user to mend it.
    if (!UpdateData(TRUE))
        return;
    (void)Convert();
    // The dialog closes whether or not Convert made a block.
    Finish(IDOK);
}

void CGroupToResistorDlg::OnCancel()
{
    Finish(IDCANCEL);
}

void CGroupToResistorDlg::CloseThroughDocument()
{
    GetDocument().GetWindows().CloseTool(EEditTool::groupToResistor);
}

bool CGroupToResistorDlg::Convert()
{
    // The block goes in beside the group, so a group without a parent cannot be converted. Past
    // this point an undoable edit is open, and each way out has to end it: with 0 when nothing was
    // converted, with 1 after the insertion.
    if (!m_pGroup || !m_pGroup->GetParent())
        return false;
    CSorvikDoc& document = GetDocument();
    document.BeginUndoableEdit();
    // Two boxes are measured: b0 in the group's own axes, whose corner later places the block, and
    // b1 with the chosen side up, whose size becomes the block's size.
    TBox3D b0;
    m_pGroup->GetBoundingBox(b0, CTransform());
    const TPoint3D s0 = b0.GetSize();
    CTransform measure;
    TurnTopSideUp(measure, m_nTopSide, s0);
    TBox3D b1;
    m_pGroup->GetBoundingBox(b1, measure);
    const TPoint3D s1 = b1.GetSize();

    // Typed resistances are used as they are. For the other types the solver's results replace
    // these local copies, and the members stay untouched.
    double junctionBoard = m_junctionBoard;
    double junctionCase = m_junctionCase;
    if (m_nType != kTypeCustom)
    {
        // This walk starts from the measuring placement, so the parts are met with the chosen side
        // up, and it passes the compact model to the walker. It must finish before the solver
        // runs.
        CNodeWalker walker(&m_compactModel, m_totalPower);
        NodeTraversalSetup setup;
        setup.processor = &walker;
        setup.visitGroups = true;
        (void)TraverseNodeTreeFrom(setup, m_pGroup, measure);
        CString message;
        // A failed run converts nothing: its stale or initial values are no answer.
        if (!m_compactModel.RunSolver(m_nType, m_nHeatSink, m_nConvection, message))
        {
            document.EndUndoableEdit(0);
            (void)AfxMessageBox(message, MB_OK | MB_ICONERROR);
            return false;
        }
        junctionBoard = m_compactModel.GetJunctionBoard();
        junctionCase = m_compactModel.GetJunctionCase();
    }

    ObjRefHolder<CModelProps> created(CreateModelProps(kResistorCode));
    auto* props = dynamic_cast<CProps_RES*>(created.Get());
    if (!props)
    {
        document.EndUndoableEdit(0);
        return false;
    }
    props->ApplyDocumentSettings(&document);
    props->SetModelType(RESISTOR_MODEL_NETWORK);
    props->SetResistanceJB(junctionBoard);
    props->SetResistanceJC(junctionCase);
    props->SetResistanceJS(CProps_RES::kNoPathResistance);
    props->GetHeatSource().SetPower(m_totalPower);
    props->SetNetworkType(m_nType == kTypeOrvo ? 3 : 5);

    // The order counts: first the group's placement, then the move to its box corner, then the
    // turn. PlaceResistor works from a corner at the origin, so without the middle step a group
    // whose box starts at (5, 0, 0) would get its block 5 too low in x.
    CTransform placement = m_pGroup->GetTransform();
    placement.Translate(b0.min);
    PlaceResistor(placement, m_nTopSide, s1);

    ObjRefHolder<CCompObj> block = CreateComponentWithProps(props, GEOM_BOX, false);
    block->SetName(m_pGroup->GetName() + kNameSuffix);
    block->SetSize(s1);
    block->SetTransform(placement);
    CGroupObj* const parent = m_pGroup->GetParent();
    // The index is taken while the group still holds that place, so the block gets it. The group
    // stays in the tree, disabled, and its heat is now carried by the block.
    InsertChild(parent, parent->IndexOfChild(m_pGroup), block.Get(), true);
    document.SetNodeDisabled(m_pGroup, true);
    document.EndUndoableEdit(1);
    // The converter closes after this: the edit it held open ends here, or the document
    // would refuse the new block as current object.
    document.SetObjectEditOpen(false);
    (void)document.SetCurrentObject(block.Get(), true, true, true);
    document.SetModifiedFlag(TRUE);
    document.NotifyUpdate(nullptr, kHintTreeChanged, nullptr);
    return true;
}
